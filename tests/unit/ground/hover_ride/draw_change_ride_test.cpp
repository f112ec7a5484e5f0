// A mech's draw routine, foot dust, the unit change and riding a battleship.
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "services/unit_model.h"
#include "tests/unit/ground/hover_ride/stage6_fixture.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_change.h"
#include "unit/pl_ride.h"
#include "unit/pl_trans.h"
#include "weapons/effects/effect.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

constexpr u32 kScratch = kBattleMotionArea + 4 * 0x40000;   // slot 4's pack room, unused here

s32 dust_count() {
    s32 n = 0;
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) n += (w->alive && w->number == 0x11) ? 1 : 0;
    return n;
}

TEST_F(StageSixMech, MechWithNoVisiblePartIsNotDrawn) {
    PlWork* u = unit_at(0x00, 968.0f, 968.0f, 0);
    // Model record 0 with a one-entry clipping list: part 0 decides bit 0.
    PlMdlWork& m = pl_mdl_work[0];
    m.model_record = pl_mdl_record(0);
    PlMdlTbl()[0].part_count = 1;
    PlMdlTbl()[0].clipping = kScratch;
    u8* entry = ee_ptr(kScratch);
    std::memset(entry, 0, 16);
    ee_st32(entry, u32(-1));
    ee_st64(entry + 8, 1);
    crr_view->eye[0] = crr_view->eye[1] = crr_view->eye[2] = 0.0f;
    crr_view->at[0] = crr_view->at[1] = 0.0f;
    crr_view->at[2] = 1.0f;
    std::memcpy(u->parts_mtx[0][3], u->obj.pos, 16);
    u->part_bits = 0;
    PlayerTrans(&u->obj);
    EXPECT_EQ(m.part_mask, 0u);
    EXPECT_FALSE(traced("WeaponMat slot 0"));
    u->part_bits = 1;
    PlayerTrans(&u->obj);
    EXPECT_EQ(m.part_mask, 1u);
    EXPECT_TRUE(traced("WeaponMat slot 0"));
    // A part behind the camera leaves the model undrawn.
    g_frame_trace.clear();
    crr_view->at[2] = -1.0f;
    PlayerTrans(&u->obj);
    EXPECT_EQ(m.part_mask, 0u);
    EXPECT_FALSE(traced("WeaponMat slot 0"));
}

TEST_F(StageSixMech, FootDustStaysOutOfShallowWater) {
    WorkInitAll();
    struct Case {
        u8 type;
        f32 x, y, z;
        bool under;   // flagged under water
        s32 dust;     // records spawned
    };
    const Case cases[] = {
        {0x00, 1100.0f, -1.0f, 900.0f, false, 0},   // both feet in the basin's shallows
        {0x00, 1100.0f, -1.0f, 900.0f, true, 2},    // under water: dust
        {0x00, 1040.0f, -1.0f, 860.0f, false, 2},   // the dry rectangle's corner
        {0x00, 1100.0f, 0.01f, 900.0f, false, 2},   // just above the water line
        {0x11, 1100.0f, -1.0f, 900.0f, false, 0},   // by position
        {0x11, 1000.0f, 2.0f, 800.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.x << " " << c.y);
        PlWork* u = unit_at(c.type, 968.0f, 968.0f, 0);
        u->obj.pos[0] = c.x;
        u->obj.pos[1] = c.y;
        u->obj.pos[2] = c.z;
        u->sole_height = 1.5f;
        for (s32 bone : {15, 18}) {
            u->parts_mtx[bone][3][0] = c.x;
            u->parts_mtx[bone][3][1] = c.y + 1.5f;
            u->parts_mtx[bone][3][2] = c.z;
        }
        u->act_flags = c.under ? 0x200 : 0;
        const s32 before = dust_count();
        PlSetFootSmoke2(u);
        EXPECT_EQ(dust_count() - before, c.dust);
    }
    // Type 0x12 puts its dust 4.0 behind itself.
    WorkInitAll();
    PlWork* u = unit_at(0x12, 968.0f, 968.0f, 0x4000);
    PlSetFootSmoke2(u);
    ObjWork* last = nullptr;
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
        if (w->alive && w->number == 0x11 && w->owner == &u->obj) last = w;
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->pos[0], 964.0f, 1e-3f);
    EXPECT_NEAR(last->pos[2], 968.0f, 1e-3f);
}

TEST_F(StageSixMech, UnitChangeKeepsTheBattleStatistics) {
    PlWork* u = unit_at(0x00, 968.0f, 968.0f, 0);
    u->kill_count[0][1] = 3;
    u->kill_count[1][5] = 2;
    u->loss_count = 4;
    u->shots = 77;
    u->res_kills = 9;
    u->act = 46;
    u->boost = 5;
    u->obj.vital = 0;
    u->obj.phase = PHASE_ERASE;
    u->cfg.cpu_pilot = 1;
    u->cfg.mission_role = 3;
    u->cfg.mission_entry = 2;
    u->cfg.variant = 0;
    PlNorikaeParaSet(u);
    EXPECT_EQ(u->kill_count[0][1], 3);
    EXPECT_EQ(u->kill_count[1][5], 2);
    EXPECT_EQ(u->loss_count, 4);
    EXPECT_EQ(u->shots, 77);
    EXPECT_EQ(u->res_kills, 9);
    EXPECT_EQ(u->cfg.cpu_pilot, 0);
    EXPECT_EQ(u->cfg.mission_role, 8);
    EXPECT_EQ(u->cfg.mission_entry, 0);
    EXPECT_EQ(u->cfg.unit_type, 0);
    EXPECT_EQ(u->pilot_voice, -1);
    EXPECT_EQ(u->obj.alive, 1);
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(u->obj.kind, OBJ_MECH);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);
    EXPECT_EQ(u->obj.vital, 520);
    EXPECT_EQ(u->obj.vital_max, 520);
    EXPECT_EQ(u->obj.vital_shown, 520);
    // A Brontar type: its own set-up and vitals.
    g_frame_trace.clear();
    u->cfg.unit_type = 0x26;
    u->cfg.variant = 2;
    PlNorikaeParaSet(u);
    EXPECT_EQ(u->cfg.opt_data, u32(22 + 0x26 - 0x20));   // the Brontar set-up ran
    EXPECT_EQ(u->obj.kind, OBJ_BRONTAR);
    EXPECT_EQ(u->obj.vital, 999);
    EXPECT_EQ(u->shots, 77);
}

TEST_F(StageSixMech, Type13DrawsItsGunBeforeTheStance) {
    PlWork* u = unit_at(0x13, 968.0f, 968.0f, 0);
    u->weapon_in_hand = 1;
    u->act_l = {};
    EXPECT_EQ(Pl13_NicelyExchage(u), 1);
    EXPECT_EQ(u->act_l.phase, 0);
    // Melee weapon out: the draw motion first with the draw signal to the
    // stowed-gun part, the gun in hand from its frame 4 on (the signal
    // cleared), done once the motion reports its end.
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
    EXPECT_EQ(Pl13_NicelyExchage(u), 0);
    EXPECT_EQ(u->act_l.phase, 1);
    EXPECT_EQ(u->weapon_in_hand, 0);
    EXPECT_EQ(u8(type_area_of<Pl13Area>(u)->stow_state), 0x81);
    s32 calls = 1;
    while (!Pl13_NicelyExchage(u) && calls < 400) {
        calls++;
        EXPECT_EQ(u->weapon_in_hand != 0, u->mot_u.key_time >= 4.0f);
        EXPECT_EQ(type_area_of<Pl13Area>(u)->stow_state == 0, u->weapon_in_hand != 0);
    }
    EXPECT_LT(calls, 400);
    EXPECT_EQ(u->weapon_in_hand, 1);
    EXPECT_EQ(u->weapon_set, 0);
    EXPECT_NE(u->mot_u.status, 0);
}

class Riding : public StageSixMech {
protected:
    // A battleship stand-in in slot 1 at `at`, turned by `yaw` this frame
    // from yaw 0 (its body matrix the turn about its position).
    PlWork* ship(const f32* from, const f32* to, s32 yaw_from, s32 yaw_to) {
        PlWork* s = pl_work(1);
        s->obj.alive = 1;
        s->obj.kind = OBJ_BATTLESHIP;
        s->obj.phase = PHASE_MAIN;
        std::memcpy(s->obj.old_pos, from, 16);
        std::memcpy(s->obj.pos, to, 16);
        s->prev_ang[0] = s->prev_ang[1] = s->prev_ang[2] = 0;
        s->prev_ang[1] = yaw_from;
        s->obj.ang[1] = yaw_to;
        // Its body frame: +Z ahead at yaw 0, +X ahead at yaw 0x4000.
        const f32 c = gCos(yaw_to), sn = gSin(yaw_to);
        f32 (*m)[4] = s->parts_mtx[0];
        std::memset(m, 0, 64);
        m[0][0] = c;
        m[0][2] = -sn;
        m[1][1] = 1.0f;
        m[2][0] = sn;
        m[2][2] = c;
        m[3][0] = to[0];
        m[3][1] = to[1];
        m[3][2] = to[2];
        m[3][3] = 1.0f;
        return s;
    }
};

TEST_F(Riding, RiderTurnsAndMovesWithTheShip) {
    const f32 at[4] = {1000.0f, 2.0f, 1000.0f, 1.0f};
    const f32 moved[4] = {1003.0f, 2.0f, 1000.0f, 1.0f};
    struct Case {
        const f32* to;
        s32 yaw;
        f32 x, z;   // where the rider standing 10 ahead of the ship ends
    } cases[] = {{at, 0x4000, 1010.0f, 1000.0f}, {moved, 0, 1003.0f, 1010.0f}, {at, 0x2000, 1007.071f, 1007.071f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        PlWork* s = ship(at, c.to, 0, c.yaw);
        PlWork* u = unit_at(0x00, 968.0f, 968.0f, 0x100);
        u->obj.pos[0] = 1000.0f;
        u->obj.pos[1] = 7.0f;
        u->obj.pos[2] = 1010.0f;
        u->obj.ride_flags = 1;
        u->obj.ride_obj = &s->obj;
        PlRideAdjust(u);
        EXPECT_NEAR(u->obj.pos[0], c.x, 1e-3f);
        EXPECT_NEAR(u->obj.pos[1], 7.0f, 1e-3f);
        EXPECT_NEAR(u->obj.pos[2], c.z, 1e-3f);
        EXPECT_EQ(u->obj.ang[1], 0x100 + c.yaw);
        EXPECT_NE(u->act_flags & 0x400, 0u);
        EXPECT_EQ(s->obj.ridden_by, 2);
    }
    // Not carried: no ride, a ship being erased, or a ridden record that is no unit.
    PlWork* s = ship(at, at, 0, 0x4000);
    PlWork* u = unit_at(0x00, 968.0f, 968.0f, 0);
    u->obj.pos[2] = 1010.0f;
    u->obj.ride_obj = &s->obj;
    PlRideAdjust(u);
    EXPECT_EQ(u->obj.ang[1], 0);
    u->obj.ride_flags = 1;
    s->obj.phase = PHASE_ERASE;
    PlRideAdjust(u);
    EXPECT_EQ(u->obj.ang[1], 0);
    s->obj.phase = PHASE_MAIN;
    s->obj.kind = OBJ_SHELL;
    PlRideAdjust(u);
    EXPECT_EQ(u->obj.ang[1], 0);
    EXPECT_EQ(u->act_flags & 0x400, 0u);
}

TEST_F(Riding, RiderOnATurningShipThroughTheDriver) {
    // The ship turns 0x200 a frame about (1000, 2, 1000); the rider stands
    // still 20 ahead of it; the floor code keeps the ride fields set.
    const f32 at[4] = {1000.0f, 2.0f, 1000.0f, 1.0f};
    PlWork* u = unit_at(0x00, 1000.0f, 1020.0f, 0);
    for (s32 i = 0; i < 32; i++) {
        const s32 from = i * 0x200;
        PlWork* s = ship(at, at, from, from + 0x200);
        s->obj.ang[1] = from + 0x200;
        u->obj.ride_flags = 1;
        u->obj.ride_count = 2;
        u->obj.ride_obj = &s->obj;
        run(u, 0, 1, "ride");
    }
    EXPECT_EQ(u->obj.ang[1] & 0xffff, 0x4000);
    EXPECT_NEAR(u->obj.pos[0], 1020.0f, 0.05f);
    EXPECT_NEAR(u->obj.pos[2], 1000.0f, 0.05f);
    if (!harness_compare_trace(trace, "ride", "unit/ground/hover_ride")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
