// The unit records for the tests of this folder: a cleared console, a mech in
// slot 0 of type 0x00, motion packs written into the battle motion region,
// the disc's models bound to model record 0, and one driver step.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "unit/pl_floor.h"
#include "engine/dbuff.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "tests/common/console_reset.h"
#include "tools/lib/disc_build.h"
#include "tools/lib/disc_motion.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/pose.h"

// Where the fixture packs go: the type's pack at the region's start, the
// damage pack 1 MB on.
constexpr u32 kTypePackAt = kBattleMotionArea;
constexpr u32 kDamagePackAt = kBattleMotionArea + 0x100000;
constexpr u32 kModelAt = 0x00F55800;

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        N_InitMatrix();
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);
    }

    // A ground mech of `type` in slot 0, motion channels at speed 1, weapon
    // out of hand (group 0 plays group 0).
    static PlWork* mech(u8 type = 0) {
        PlWork* u = pl_work(0);
        u->cfg.unit_type = type;
        u->obj.alive = 1;
        u->weapon_in_hand = 0;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
        u->part_count = PlPartsSuuOf(type);
        return u;
    }
    static s8 PlPartsSuuOf(u8 type) { return type == 0x11 || type == 0x12 ? 13 : 19; }

    static void write(u32 at, const std::vector<u8>& b) { std::memcpy(ee_ptr(at), b.data(), b.size()); }
    // Packs of file 0 only.
    static void type_pack(PlWork* u, std::vector<const MotionDesc*> motions) {
        MotionPackDesc p;
        p.files.push_back(std::move(motions));
        write(kTypePackAt, motion_pack_write(p));
        u->mot_pack = kTypePackAt;
    }
    static void damage_pack(PlWork* u, std::vector<const MotionDesc*> motions) {
        MotionPackDesc p;
        p.files.push_back(std::move(motions));
        write(kDamagePackAt, motion_pack_write(p));
        u->dmg_mot_pack = kDamagePackAt;
    }

    // One frame of the driver: the previous values, then a step of both channels.
    static s32 step(PlWork* u) {
        for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
            c->elapsed_prev = c->elapsed;
            c->key_time_prev = c->key_time;
        }
        return PlMotMoveAll(u);
    }
    // The pose of the frame on a flat floor.
    static void pose(PlWork* u) {
        PlTrnDataToWork(u);
        PlIKposToWorld(u);
        PlFloorCheck(u);
        PlMakeMat1(u);
        PlOptMakeMat(u);
    }

    // The disc's model of a unit type (team 0, variant 0) in model record 0,
    // bound to slot 0.
    static void disc_model(s32 type) {
        static std::vector<u8> bytes;
        for (const DiscEntry& f : test_disc_spec().files)
            if (f.file_no == pl_pzz_data_tbl[type][0]) bytes = f.make(0).entries[1].data;
        ASSERT_FALSE(bytes.empty());
        write(kModelAt, bytes);
        PlMdlRecord& r = PlMdlTbl()[0];
        std::memset(&r, 0, sizeof r);
        ASSERT_TRUE(cpPmfInitializeSUB(&r.model.info_a, r.model.parts_a, kModelAt, 0));
        pl_mdl_work[0].model_record = pl_mdl_tbl_addr(0);
    }

    // Key lists: constant over `length` frames, or the given keys.
    static void keys(MotionDesc& m, int track, int axis, std::vector<MotTrnKey> k) { m.trn[track][axis] = std::move(k); }
    static void akeys(MotionDesc& m, int track, int axis, std::vector<MotAngKey> k) { m.ang[track][axis] = std::move(k); }
    static MotionDesc constant(s32 length, f32 value = 0.0f) {
        MotionDesc m;
        for (int t = 0; t < 9; t++)
            for (int a = 0; a < 3; a++) {
                m.trn[t][a] = {{0, value}, {length, value}};
                m.ang[t][a] = {{0, 0}, {s16(length), 0}};
            }
        return m;
    }

    static void expect_near3(const f32* a, const f32* b, f32 tol, const char* what) {
        for (int i = 0; i < 3; i++) EXPECT_NEAR(a[i], b[i], tol) << what << " [" << i << "]";
    }
};
