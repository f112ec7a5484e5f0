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
#include "services/battle_loaders.h"
#include "tools/lib/disc_brontar.h"
#include "tools/lib/floor_write.h"
#include "world/floor.h"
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

    // A flat floor at height 0 over 600 x 600 about the origin.
    static void flat_floor() {
        kxtools::FloorDesc d;
        d.origin_x = d.origin_z = -300.0f;
        d.nx = d.nz = 40;
        const float a = -300.0f, b = 300.0f;
        d.tris.push_back({{{a, 0.0f, a}, {a, 0.0f, b}, {b, 0.0f, a}}});
        d.tris.push_back({{{b, 0.0f, a}, {a, 0.0f, b}, {b, 0.0f, b}}});
        const std::vector<u8> file = kxtools::floor_write(d);
        std::memset(ee_ptr(kStageFloorArea), 0, file.size() + 64);
        std::memcpy(ee_ptr(kStageFloorArea), file.data(), file.size());
        StageHitInit(kStageFloorArea);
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
