// A clean machine for each test: kernel, clock, console memory, the system
// records, the IOP and drive stand-ins and the start-up globals.
#pragma once
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "tests/common/test_disc.h"
#include <gtest/gtest.h>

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
