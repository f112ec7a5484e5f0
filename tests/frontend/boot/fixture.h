// A started machine (modules, DMA queue, ordering tables, display) with the
// game records at their start values, and a trace of the draw passes and mode
// functions the game task calls: the test program replaces their stand-ins
// with versions that log a name each.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dma_queue.h"
#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/adxf.h"
#include "platform/cd.h"
#include "platform/demohost.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "services/sound_driver.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"

// One traced call, with the number of queue entries there were when it ran.
struct TraceEvent {
    std::string name;
    s32 queued;
};
extern std::vector<TraceEvent> g_trace;
extern void (*g_main_demo_hook)();   // runs inside the attract stand-in

void trace(const std::string& name);

class BootFixture : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The sound client keeps its semaphores across runs: make it connect
        // anew in this run's kernel.
        sdr_reset_for_tests();
        init_init();
        g_trace.clear();
        g_main_demo_hook = nullptr;
    }
};
