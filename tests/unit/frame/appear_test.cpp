// Entry scripts, restart positions, obstacle areas and the entry register.
#include <cmath>

#include "engine/random.h"
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_gauge.h"
#include "unit/pl_move.h"

namespace {

using Appear = FrameTest;

// The index the next Rnd() & 7 gives, without using it up.
s32 next_rnd8() {
    // Rnd() moves Krnd0 and Krnd1 on, so both bytes go back before returning; otherwise the
    // restart code would draw the number after the one the test expects.
    const u8 a = Krnd0, b = Krnd1;
    const s32 r = Rnd() & 7;
    Krnd0 = a;
    Krnd1 = b;
    return r;
}

// The entry fields are set by hand instead of through pl_appear_init, so each kind runs alone from
// its own start point. pl_move then drives the script frame by frame until entry_done is set.
TEST_F(Appear, EveryScriptKindEntersOnTheTestFloorsButKindSeven) {
    struct Case {
        s8 kind;
        f32 x, height, z;
    } cases[] = {{0, 968, 0, 450},    {1, 768, 0, 455},   {2, 1168, 0, 455},   {3, 968, 400, 968},
                 {4, 1326, 10, 1326}, {5, 968, 0, 530},   {6, 868, 0, 530},    {9, 968, 0, 455},
                 {10, 1326, 10, 1326}, {15, 968, 0, 530}, {7, 968, 0, 530}};
    for (const Case& c : cases) {
        PlayerWorkInit();
        // The swimming entries are the amphibious types' (type 0 cannot swim).
        const u8 type = c.kind == 4 || c.kind == 10 ? 0x0c : 0;
        PlWork* u = mech(0, type, 0, 0, c.x, c.z);
        u->obj.pos[1] += c.height;
        u->obj.step = PLMV_APPEAR;
        u->entry_done = 0;
        u->pad_off = 1;
        u->app_kind = c.kind;
        u->app_step = 0;
        u->obj.ang[1] = 0x8000;
        if (c.kind == 2) AreaOverCheck(u, &u->entry_dist);
        if (c.kind == 3) u->obj.vec[1] = -3.5f;
        Sys->opening = 1;
        s32 frames = 0;
        // The limit of 900 frames ends the loop for kind 7, which leaves entry_done at 0, and
        // turns a stuck script of another kind into a failed check instead of a hang.
        while (!u->entry_done && frames < 900) {
            pl_move(u);
            frames++;
        }
        if (c.kind == 7) {
            EXPECT_EQ(u->entry_done, 0) << "kind 7 never enters";
            continue;
        }
        EXPECT_EQ(u->entry_done, 1) << "kind " << int(c.kind) << " step " << int(u->app_step);
        // Once the opening is over the driver moves on to the wait and the battle.
        Sys->opening = 0;
        pl_move(u);
        pl_move(u);
        EXPECT_EQ(u->obj.step, PLMV_MOVE) << int(c.kind);
    }
}

TEST_F(Appear, ARestartDropsFrom400AtMinus3Point5) {
    Sys2->game_kind = 0;
    PlWork* u = mech(0);
    u->first_app_done = 1;
    pl_appear_init(u);
    EXPECT_EQ(u->app_kind, 3);
    EXPECT_FLOAT_EQ(u->obj.vec[1], -3.5f);
    EXPECT_FLOAT_EQ(u->obj.pos[1] - GetFloorHit(u->obj.pos), 400.0f);
    EXPECT_EQ(u->pad_off, 1);
}

TEST_F(Appear, ARestartBesideTheWeakestTeammateSkipsTheLastIndex) {
    PlWork* u = mech(0);
    PlWork* strong = mech(1, 0, 0, 0, 700.0f, 700.0f);
    PlWork* weak = mech(2, 0, 0, 0, 968.0f, 968.0f);
    strong->obj.vital_shown = 300;
    weak->obj.vital_shown = 100;
    const s32 r = next_rnd8();
    // The last index is made equal to the coming draw, so the restart has to step on by one and
    // wrap: a draw of 2 gives 3, a draw of 7 gives 0.
    Sys->restart_index = s8(r);
    PlRestartPosSet(u);
    const s32 used = (r + 1) & 7;
    EXPECT_FLOAT_EQ(u->obj.pos[0], 968.0f + pl_res_pos_tbl[used][0]);
    EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f + pl_res_pos_tbl[used][1]);
    EXPECT_EQ(Sys->restart_index, used);
    EXPECT_FLOAT_EQ(u->obj.pos[1], 400.0f);
    EXPECT_EQ(u->app_kind, 3);
    // On equal vital the later slot is the teammate.
    strong->obj.vital_shown = 100;
    strong->obj.pos[0] = 1100.0f;
    strong->obj.pos[2] = 1100.0f;
    weak->obj.pos[0] = 800.0f;
    weak->obj.pos[2] = 800.0f;
    PlRestartPosSet(u);
    // This second draw is not predicted. The recorded index names the table point instead, and the
    // unit's offset from the later slot at (800, 800) has to match it.
    EXPECT_NEAR(std::fabs(u->obj.pos[0] - 800.0f) + std::fabs(u->obj.pos[2] - 800.0f),
                std::fabs(pl_res_pos_tbl[Sys->restart_index][0]) + std::fabs(pl_res_pos_tbl[Sys->restart_index][1]),
                0.01f);
}

TEST_F(Appear, WithoutATeammateOrAPointInTheFieldTheCentrePlus300) {
    for (bool mate_far : {false, true}) {
        PlayerWorkInit();
        PlWork* u = mech(0);
        if (mate_far) mech(1, 0, 0, 0, 2000.0f, 2000.0f);   // all eight points leave the field
        mech(3, 0, 1, 1, 968.0f, 968.0f);                    // the other team does not count
        Sys->restart_index = 5;
        // With a teammate every try draws first; the centre takes the next number.
        const u8 a = Krnd0, b = Krnd1;
        if (mate_far) Rnd();
        s32 r = Rnd() & 7;
        Krnd0 = a;
        Krnd1 = b;
        if (r == 5) r = 6;
        PlRestartPosSet(u);
        EXPECT_FLOAT_EQ(u->obj.pos[0], 968.0f + pl_res_pos_tbl[r][0]) << mate_far;
        EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f + pl_res_pos_tbl[r][1]) << mate_far;
        EXPECT_EQ(Sys->restart_index, 5) << "only a restart beside a teammate records its index";
        // Yaw has 65536 units to the turn with 0 along +z, hence x before z in atan2. A unit due
        // +x of the centre gets about -16384, which the mask turns into 0xc000, facing back along
        // -x.
        const s32 face = s32(std::atan2(968.0f - u->obj.pos[0], 968.0f - u->obj.pos[2]) * (65536.0f / 6.2831853f));
        EXPECT_EQ(u->obj.ang[1], face & 0xffff);
    }
}

TEST_F(Appear, ObstacleAreasMoveARestartPointOut) {
    struct Case {
        s8 stage;
        bool dome;
        f32 x, z, want_x, want_z;
    } cases[] = {
        {8, false, 1300, 570, 1300, 560},    // in two areas: out of the first only
        {5, false, 710, 830, 700, 830},      // nearest edge x low
        {5, false, 740, 838, 740, 842},      // nearest edge z high
        {10, false, 1000, 968, 1158, 968},   // radially onto the circle
        {10, false, 968, 968, 1158, 968},    // the centre itself: along +x
        {2, false, 983, 908, 983, 908},      // no obstacle object: no circle
        {2, true, 983, 1000, 983, 1188},
        {0, false, 968, 968, 968, 968},
    };
    for (const Case& c : cases) {
        Sys->stage_no = c.stage;
        Sys->dome_obj = c.dome ? &pl_work(4)->obj : nullptr;
        PlWork* u = mech(0, 0, 0, 0, c.x, c.z);
        u->obj.pos[0] = c.x;
        u->obj.pos[2] = c.z;
        pl_restart_pos_ck(u);
        EXPECT_FLOAT_EQ(u->obj.pos[0], c.want_x) << int(c.stage) << " " << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(u->obj.pos[2], c.want_z) << int(c.stage) << " " << c.x << "," << c.z;
        // At the circle's centre the radial direction has length zero, and normalising it would
        // give NaN. The case at (968, 968) on stage 10 covers this.
        EXPECT_FALSE(std::isnan(u->obj.pos[0]));
    }
    Sys->dome_obj = nullptr;
}

// The rectangle is x 0 to 20, z 0 to 100. At (5, 5) the low x and low z edges are both 5 away and
// x wins; at (10, 50) both x edges are 10 away and the low one wins.
TEST_F(Appear, TheRectanglePushTakesTheNearestEdgeXFirstLowFirst) {
    struct Case {
        f32 x, z, want_x, want_z;
    } cases[] = {{5, 5, 0, 5}, {15, 50, 20, 50}, {10, 2, 10, 0}, {10, 99, 10, 100}, {2, 2, 0, 2}, {10, 50, 0, 50}};
    for (const Case& c : cases) {
        f32 p[4] = {c.x, 0, c.z, 1};
        pl_res_p_ck_sub(p, 20, 0, 100, 0);   // the bounds are put in order
        EXPECT_FLOAT_EQ(p[0], c.want_x) << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(p[2], c.want_z) << c.x << "," << c.z;
    }
}

TEST_F(Appear, TheEntryRegisterPullsPointsOntoTheSquare) {
    Sys->stage_no = 0;
    Sys->entry_order = 0;
    Sys2->local_slot = 0;
    Sys2->pl_side[0] = 0;
    PlAppRndPosSet();
    PlWork* u = mech(0);
    // The slope worked out for point 3 below divides by x - 968, which is zero for this point, so
    // its expected position is given as plain numbers.
    PlKxAppSet(0, 0);   // point 0 of stage 0: x exactly 968
    EXPECT_EQ(AppDemoWork[0].present, 1);
    EXPECT_FLOAT_EQ(AppDemoWork[0].pos[0], 980.0f);
    EXPECT_FLOAT_EQ(AppDemoWork[0].pos[2], 530.0f);
    EXPECT_EQ(AppDemoWork[0].order_side, 0);
    u->cfg.slot = 0;
    PlKxAppSet(0, 3);   // point 3: (768, 455), below the field on z
    EXPECT_FLOAT_EQ(AppDemoWork[0].pos[2], 505.0f);
    // The point slides along its line to the centre (968, 968) until z reaches 505. Here m is
    // 2.565 and b is -1514.92, so x comes out near 787.49 instead of staying at 768.
    const f32 m = (455.0f - 968.0f) / (768.0f - 968.0f), b = 455.0f - m * 768.0f;
    EXPECT_FLOAT_EQ(AppDemoWork[0].pos[0], (505.0f - b) / m);
    EXPECT_EQ(AppDemoWork[0].order_side, 1);
    EXPECT_EQ(Sys->app_count[0], 2);
}

// The low three bits of 0x0d are 5, so both teams get row 5 of the table. The read positions start
// at 3 to show that they are put back to 0.
TEST_F(Appear, TheRoundsEntryOrderComesFromTheOrderBytesLowBits) {
    Sys->entry_order = 0x0d;
    AppRndPosPtr[0] = AppRndPosPtr[1] = 3;
    PlAppRndPosSet();
    for (s32 team = 0; team < 2; team++) {
        EXPECT_EQ(AppRndPosPtr[team], 0);
        for (s32 i = 0; i < kAppOrders; i++) EXPECT_EQ(AppRndPos[team][i], pl_app_rnd_tbl[5][i]);
    }
}

TEST_F(Appear, TheAutoPilotBringsAUnitBackAndGivesThePadBack) {
    PlWork* u = mech(0, 0, 0, 0, 968.0f + 480.0f + 35.0f, 968.0f);
    u->pad_off = 0;
    s32 frames = 0;
    // ck_counter is called once by itself so that the auto pilot is already on when the loop tests
    // it. The start is 35 past the border, and pl_move then has 600 frames to bring the unit back.
    ck_counter(u);
    ASSERT_EQ(u->auto_pilot, 1);
    while (u->auto_pilot && frames < 600) {
        pl_move(u);
        frames++;
    }
    EXPECT_EQ(u->auto_pilot, 0);
    EXPECT_EQ(u->pad_off, 0);
    EXPECT_EQ(pl_app_range_ck(u), 1);
}

}  // namespace
