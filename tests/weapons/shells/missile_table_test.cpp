// Rockets, missiles and their flames off the battle: the table rows, the
// field and fuse ends, the launch turn, the fixed missile of type 0x0c and
// the exhaust flame's cycle.
#include "tests/weapons/shells/table_fixture.h"
#include "weapons/effects/missile_boost.h"

namespace {

using namespace shells_table;

class GuidedTable : public ShellTable {
protected:
    static void move_all() {
        WorkMove(kShellList);
        WorkMove(3);
    }
    static ObjWork* effect(u8 family) {
        for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
            if (w->alive && w->number == family) return w;
        return nullptr;
    }
    static ObjWork* shell(u8 family) {
        for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
            if (w->alive && w->number == family) return w;
        return nullptr;
    }
};

TEST_F(GuidedTable, TheTablesHoldTheirRows) {
    EXPECT_FLOAT_EQ(shl1d_param00_tbl[77].muzzle[0], 25.35f);
    EXPECT_FLOAT_EQ(shl1d_param00_tbl[72].muzzle[0], 4.72f);
    EXPECT_FLOAT_EQ(shl1d_param00_tbl[12].muzzle[0], 44.3876f);
    EXPECT_FLOAT_EQ(shl1d_param00_tbl[23].muzzle[1], -27.7994f);
    EXPECT_EQ(shl1d_param00_tbl[2].homing_frames, 200);
    EXPECT_EQ(shl1d_param01_tbl[2].homing_frames, 100);
    EXPECT_EQ(shl1d_param00_tbl[46].interval, 2);
    EXPECT_EQ(shl1d_param01_tbl[46].launch_turn, 0x100);
    EXPECT_EQ(shl1d_param00_tbl[70].hit_list, -1);
    EXPECT_EQ(shl1d_param01_tbl[70].hit_list, 42);
    EXPECT_EQ(shl1d_param00_tbl[53].interval, 4);
    EXPECT_FLOAT_EQ(shl1d_param00_tbl[51].speed, 3.0f);
    EXPECT_EQ(shl1d_param00_tbl[24].explosion, 10);
    EXPECT_EQ(shl1d_param00_tbl[27].bone, 23);
    EXPECT_EQ(shl05_param00_tbl[0].hit_list, 3);
    EXPECT_EQ(shl05_param01_tbl[0].hit_list, 4);
    EXPECT_FLOAT_EQ(shl05_param01_tbl[5].speed, 4.0f);
    // Rows outside the tables spawn nothing.
    EXPECT_EQ(Shl1dSet(&shooter->obj, 82), nullptr);
    EXPECT_EQ(Shl1dSet(&shooter->obj, -1), nullptr);
    EXPECT_EQ(Shl05Set(&shooter->obj, 6), nullptr);
    EXPECT_EQ(Shl1cSet(&shooter->obj, 2, 0), nullptr);
    EXPECT_EQ(MissileBoostSet(&shooter->obj, 7), nullptr);
}

// Rows 0-23 vanish at 288 and 1648 on the ground, the others at 8 and 1928,
// silently: no blast. Inside the field, where stage 0 has no floor under the
// point, a missile counts as on the floor and explodes (row 24: a blast).
TEST_F(GuidedTable, LeavingTheFieldEndsSilently) {
    struct Case {
        s32 row;
        f32 x;
        bool dies, blast;
    };
    // The muzzles: row 0 44.39 to the left of bone 0, row 24 1.90 to the
    // right of bone 20.
    for (const Case& c : {Case{0, 330.0f, true, false}, Case{0, 1000.0f, false, false}, Case{24, 4.0f, true, false},
                          Case{24, 1927.0f, true, false}, Case{24, 284.0f, true, true},
                          Case{24, 1000.0f, false, false}}) {
        WorkInitAll();
        HitInitAll();
        for (int bone : {0, 20}) identity(shooter->parts_mtx[bone], c.x, 40.0f, kZ);
        shooter->obj.target = nullptr;
        ObjWork* w = Shl1dSet(&shooter->obj, c.row);
        ASSERT_NE(w, nullptr);
        w->move(w);
        EXPECT_EQ(w->phase == PHASE_DIE, c.dies) << c.row << " " << c.x;
        EXPECT_EQ(shell(0x06) != nullptr, c.blast) << c.row << " " << c.x;
    }
}

// In space a missile explodes by its fuse, homing frames + 30 after launch.
TEST_F(GuidedTable, InSpaceTheFuseEndsTheMissile) {
    Sys->space_stage = 1;
    Sys->space_centre[0] = kX, Sys->space_centre[1] = kY, Sys->space_centre[2] = kZ;
    shooter->obj.target = nullptr;
    ObjWork* w = Shl1dSet(&shooter->obj, 24);
    ASSERT_NE(w, nullptr);
    int frames = 0;
    while (w->phase == PHASE_MAIN || frames == 0) {
        move_all();
        frames++;
        ASSERT_LT(frames, 400);
    }
    EXPECT_EQ(frames, 180);
    ObjWork* b = shell(0x06);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, 10);
    // A space rocket: the space row, and its countdown of homing frames + 30.
    WorkInitAll();
    ObjWork* r = Shl05Set(&shooter->obj, 0);
    move_all();
    EXPECT_EQ(guided_of(r)->fuse, 150 + 30 - 1);
}

// The launch turn: a target far off the launch line is turned toward by the
// limit only, once in yaw and once in pitch.
TEST_F(GuidedTable, TheLaunchTurnIsLimited) {
    aim_target_at(kX + 300.0f, kY + 300.0f, kZ + 1.0f);
    ObjWork* w = Shl05Set(&shooter->obj, 0);
    shooter->obj.target = shape;
    w->target = shape;
    move_all();
    // The hand shoots along +Z: a turn of 0x100 in each of yaw and pitch.
    const f32* y = guided_of(w)->launch[1];
    EXPECT_NEAR(std::atan2(y[0], y[2]), 0x100 * 2 * 3.14159265 / 65536.0, 1e-3);
    EXPECT_GT(y[1], 0.02f);
    EXPECT_LT(y[1], 0.03f);
}

// A rocket brought down explodes at once: its shapes freed, its blast of
// list 2 at scale 1.0, nothing drawn in that frame.
TEST_F(GuidedTable, ARocketBroughtDownExplodesAtOnce) {
    ObjWork* w = Shl05Set(&shooter->obj, 0);
    move_all();
    ASSERT_NE(w->hit_list, nullptr);
    w->hit_result = 0x01;
    w->trans_req = 0;
    move_all();
    EXPECT_EQ(w->phase, PHASE_DIE);
    EXPECT_EQ(w->hit_list, nullptr);
    EXPECT_EQ(w->trans_req, 0);
    ObjWork* b = shell(0x06);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, 2);
    EXPECT_FLOAT_EQ(shl06_scale(b), 1.0f);
    EXPECT_EQ(b->atck_mask, 0x44);
    EXPECT_NE(effect(0x0b), nullptr);   // the spark burst
}

// The fixed missile of type 0x0c: two launchers, no exhaust flame, a homing
// turn every fifth frame while its 150 frames last, a blast of list 1.
TEST_F(GuidedTable, TheFixedMissileHomesWithoutAFlame) {
    aim_target_at(kX + 200.0f, kY + 40.0f, kZ + 400.0f);
    ObjWork* a = Shl1cSet(&shooter->obj, 0, 0);
    ObjWork* b = Shl1cSet(&shooter->obj, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    move_all();
    EXPECT_EQ(effect(0x1d), nullptr);
    EXPECT_GT(a->pos[0], b->pos[0]);   // the launchers sit either side of bone 2
    std::vector<int> turns;
    f32 last[3] = {a->vec[0], a->vec[1], a->vec[2]};
    for (int f = 1; f < 160 && a->phase == PHASE_MAIN; f++) {
        move_all();
        if (std::fabs(a->vec[0] - last[0]) + std::fabs(a->vec[1] - last[1]) + std::fabs(a->vec[2] - last[2]) > 1e-5f)
            turns.push_back(f);
        std::memcpy(last, a->vec, sizeof last);
    }
    ASSERT_GT(turns.size(), 5u);
    for (std::size_t i = 0; i < turns.size(); i++) EXPECT_EQ(turns[i] % 5, 4) << turns[i];
    EXPECT_LT(turns.back(), 150);
}

// The exhaust flame: flame 1 starts 5 frames after flame 0; each flashes wide
// for three frames, narrows and stretches for seven and starts again, an
// 11-frame cycle; it ends one frame after its missile enters die.
TEST_F(GuidedTable, TheExhaustFlamesRunOutOfStep) {
    ObjWork* m = Shl1dSet(&shooter->obj, 24);
    move_all();
    ObjWork* e = effect(0x1d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 1);   // flame kind 0: size class 1
    std::vector<f32> h0, h1;
    for (int f = 0; f < 40; f++) {
        h0.push_back(efct1d_state(e, 0) == 1 ? efct1d_scale(e, 0)[1] : -1.0f);
        h1.push_back(efct1d_state(e, 1) == 1 ? efct1d_scale(e, 1)[1] : -1.0f);
        move_all();
    }
    EXPECT_GT(h0[0], 0.0f);
    EXPECT_LT(h1[4], 0.0f);
    EXPECT_GT(h1[5], 0.0f);
    for (int f = 0; f + 11 < 40; f++) EXPECT_NEAR(h0[std::size_t(f)], h0[std::size_t(f + 11)], 1e-4f) << f;
    for (int f = 5; f + 5 < 40; f++) EXPECT_NEAR(h1[std::size_t(f)], h0[std::size_t(f - 5)], 1e-4f) << f;
    // Wide flash: 0.2 + 3/30 = 0.3 long at its widest, then to 1.5.
    f32 hi = 0.0f;
    for (f32 v : h0) hi = std::fmax(hi, v);
    EXPECT_NEAR(hi, 0.2f + 3.0f / 30.0f + 7.0f * 6.0f / 35.0f, 1e-4f);
    m->hit_result = 1;   // brought down
    move_all();
    EXPECT_EQ(m->phase, PHASE_DIE);
    EXPECT_EQ(e->phase, PHASE_DIE);
}

}  // namespace
