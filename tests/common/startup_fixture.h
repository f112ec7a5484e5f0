// A clean machine for each test: kernel, clock, console memory, the system
// records, the IOP and drive stand-ins and the start-up globals.
#pragma once
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "tests/common/test_disc.h"
#include <gtest/gtest.h>

#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/cd.h"
#include "platform/demohost.h"
#include "platform/iop_log.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "services/bgload.h"

class StartupFixture : public ::testing::Test {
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
        kx_adxt_reset();
        kx_test_disc();
        kx_demohost_set_end_action(nullptr);
        Work_init();
        SystemWorkInit();
        ps2_work_init();
        PalSyncChgFlag = 0;
        soft_reset_init();
        Init_scheduler();
    }
};

// The game task's start as the boot makes it: the main loop entered with
// the TV setting made (60 Hz unless `ntsc` is 0), then idle frames until the
// start-up loads are done.
inline void kx_task_start_loaded(bool ntsc = true) {
    init_task_setup();
    n_main_loop_start();
    Sys->ntsc = ntsc ? 1 : 0;
    PalSyncChgFlag = 1;
    while (BgLoadStatus()) {
        n_main_loop_frame([] {});
        Task_sleep(1);
    }
}
