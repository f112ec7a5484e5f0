// A Brontar in unit slot 0 with its kind's motion pack from the test disc's
// builder written into the battle motion region.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_work.h"
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/unit_loaders.h"
#include "tests/common/console_reset.h"
#include "tools/lib/disc_brontar.h"
#include "unit/pl_work.h"

constexpr u32 kPackAt = kBattleMotionArea;

class BrontarTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        N_InitMatrix();
        std::memset(MaWorkTbl, 0, sizeof MaWorkTbl);
    }

    static s32 file_of(u8 type) { return kBrontarMotionFile[type - kBrontarFirst]; }
    static void write(u32 at, const std::vector<u8>& b) { std::memcpy(ee_ptr(at), b.data(), b.size()); }

    // A Brontar of `type` in slot 0 whose pack is the disc's (or `pack`).
    static PlWork* brontar(u8 type, const std::vector<u8>* pack = nullptr) {
        PlWork* u = pl_work(0);
        u->cfg.unit_type = type;
        u->obj.alive = 1;
        const s32 file = file_of(type);
        if (file || pack) {
            write(kPackAt, pack ? *pack : brontar_motion_pack(file));
            u->mot_pack = kPackAt;
        }
        MaMotBaseSet(u);
        return u;
    }
};
