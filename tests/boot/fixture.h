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
#include "tests/common/test_disc.h"

// One traced call, with the number of queue entries there were when it ran.
struct TraceEvent {
    std::string name;
    s32 queued;
};
extern std::vector<TraceEvent> g_trace;
extern void (*g_main_demo_hook)();   // runs inside the attract stand-in

void trace(const std::string& name);

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        sceGsSyncVCallback(nullptr);
        kx_vclock_set_host_hook(nullptr);
        kx_vclock_reset();
        ee_memory_reset();
        kx_sif_reset();
        kx_cd_reset();
        kx_adxf_reset();
        kx_test_disc();
        kx_demohost_set_end_action(nullptr);
        Work_init();
        SystemWorkInit();
        ps2_work_init();
        PalSyncChgFlag = 0;
        soft_reset_init();
        Init_scheduler();
        init_init();
        g_trace.clear();
        g_main_demo_hook = nullptr;
    }
};
