// Hover, run2 and the turn actions on stage 6's floor: the driver runs a
// type 0x07 unit through hover begin, hover and hover end with its movement
// loop, a type 0x11 unit forward and backward through run2, and the turn on
// the spot glides a hovering unit to a stop. The driver runs go into golden
// traces.
#include "tests/unit/ground/hover_ride/stage6_fixture.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"
#include "unit/ground/pl_type.h"

namespace {

constexpr f32 kFlatX = 570.0f, kFlatZ = 1300.0f;

TEST_F(StageSixMech, HoverLoopAndGlideToStop) {
    PlWork* u = unit_at(0x07, kFlatX, kFlatZ, 0x4000);
    run(u, kPadUp, 1, "bgn");
    ASSERT_EQ(u->mode_l, 29);
    EXPECT_EQ(u->move_kind, 16);
    EXPECT_EQ(loop_se(u), 1);
    // Full speed after the row's 11 - 2 moving frames.
    EXPECT_FLOAT_EQ(u->obj.accel, 0.9f / 9.0f);
    run(u, kPadUp, 40, "hover");
    ASSERT_EQ(u->mode_l, 30);
    EXPECT_EQ(u->move_kind, 17);
    EXPECT_FLOAT_EQ(u->obj.speed, 0.9f);
    EXPECT_EQ(loop_se(u), 1);
    // Released: hover end glides to zero speed over 21 frames, the loop
    // keeping on while it runs.
    s32 stopped = -1, loop_off = -1;
    for (s32 i = 0; i < 120 && loop_off < 0; i++) {
        run(u, 0, 1, "end");
        if (i == 0) {
            ASSERT_EQ(u->mode_l, 31);
            EXPECT_EQ(u->move_kind, 18);
        }
        if (stopped < 0 && u->obj.speed <= 0.0f) stopped = i;
        if (loop_se(u) < 0) loop_off = i;
        if (loop_off < 0) {
            EXPECT_TRUE(u->mode_l == 31 || u->hover_hold == 1);
        }
    }
    EXPECT_EQ(stopped + 1, 21);   // updates of hover end, its first included
    ASSERT_GE(loop_off, 0);
    // Off in the first update that ran no hover action.
    EXPECT_EQ(u->mode_l, 0);
    EXPECT_EQ(u->hover_hold, 0);
    EXPECT_EQ(u->obj.speed, 0.0f);
    if (!harness_compare_trace(trace, "hover7", "unit/ground/hover_ride")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSixMech, HoverLeansWithTheLever) {
    PlWork* u = unit_at(0x07, kFlatX, kFlatZ, 0);
    u->act_u = {};
    struct Step {
        s32 octant;   // leverRel8
        s32 motion;   // upper motion afterwards
        s8 lean;      // lean state afterwards
        s8 blend;     // blend frames of a new lean, 0 none set
    };
    const Step steps[] = {
        {0x0000, 0, 0, 0},  {0x4000, 26, 1, 20}, {0x6000, 26, 1, 0},  {0x8000, 27, 2, 36}, {0xc000, 27, 2, 0},
        {0xe000, 28, 0, 20}, {0x2000, 28, 0, 0}, {0xa000, 27, 2, 20}, {0x4000, 26, 1, 36}, {0x0000, 28, 0, 20},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.octant);
        const f32 elapsed = u->mot_u.elapsed;
        u->target_octant = st.octant;
        plnmU_hover(u);
        EXPECT_EQ(u->mot_u.motion, st.motion);
        EXPECT_EQ(u->act_u.flag, st.lean);
        if (st.blend) {
            // Set this update, then advanced once.
            EXPECT_FLOAT_EQ(u->mot_u.elapsed, 1.0f);
            EXPECT_EQ(u->mot_u.blend, st.blend);
        } else {
            EXPECT_FLOAT_EQ(u->mot_u.elapsed, elapsed + 1.0f);
        }
    }
}

TEST_F(StageSixMech, Run2ReversesAtThreeEighthsOfATurn) {
    struct Case {
        s32 lever;      // leverRel
        s16 sel;        // actSel
        s32 turn;       // leverRel after the begin
    };
    const Case cases[] = {
        {0x6000, 1, -0x2000}, {0x5fff, 0, 0x5fff}, {-0x6000, 1, 0x2000}, {-0x5fff, 0, -0x5fff}, {0x8000, 1, 0},
    };
    for (const Case& c : cases) {
        PlWork* u = unit_at(0x11, kFlatX, kFlatZ, 0x1000);
        u->target_dir = c.lever;
        u->target_octant = ((c.lever + 0x1000) & 0xe000);
        u->act_l = {};
        plnmL_run2_bgn(u);
        SCOPED_TRACE(c.lever);
        EXPECT_EQ(u->act_sel, c.sel);
        EXPECT_EQ(u->target_dir, c.turn);
        EXPECT_EQ((u->act_flags & 0x100) != 0, c.sel == 1);
        // The drive heads for the lever either way.
        EXPECT_EQ(u->move_dir, (0x1000 + c.lever) & 0xffff);
        EXPECT_EQ(loop_se(u), 6);
        EXPECT_EQ(u->hover_hold, 2);
    }
}

TEST_F(StageSixMech, Run2DriveAndReverse) {
    // Ahead: forward drive, then run2 end; the loop stops in run2 end's first update.
    PlWork* u = unit_at(0x11, kFlatX, kFlatZ, 0x4000);
    run(u, kPadUp, 1, "fwd");
    ASSERT_EQ(u->mode_l, 32);
    EXPECT_EQ(u->act_sel, 0);
    run(u, kPadUp, 40, "fwd");
    EXPECT_EQ(u->mode_l, 33);
    EXPECT_FLOAT_EQ(u->obj.speed, 0.65f);
    EXPECT_GT(u->obj.pos[0], kFlatX + 15.0f);
    EXPECT_EQ(loop_se(u), 6);
    run(u, 0, 1, "fwdend");
    EXPECT_EQ(u->mode_l, 34);
    EXPECT_EQ(loop_se(u), -1);
    EXPECT_EQ(u->obj.speed, 0.0f);
    // Run2 end's motion plays out, then footwork.
    for (s32 i = 0; i < 300 && u->mode_l == 34; i++) run(u, 0, 1, "fwdend");
    EXPECT_EQ(u->mode_l, 0);
    EXPECT_EQ(u->move_kind, 0);
    // Straight back: the unit backs up facing ahead.
    u = unit_at(0x11, kFlatX, kFlatZ, 0x4000);
    run(u, kPadDown, 41, "back");
    EXPECT_EQ(u->mode_l, 33);
    EXPECT_EQ(u->act_sel, 1);
    EXPECT_NE(u->act_flags & 0x100, 0u);
    EXPECT_LT(u->obj.pos[0], kFlatX - 15.0f);
    EXPECT_NEAR(u->obj.pos[2], kFlatZ, 0.01f);
    EXPECT_EQ(u->obj.ang[1] & 0xffff, 0x4000);
    run(u, 0, 10, "backend");
    EXPECT_EQ(u->act_flags & 0x104, 0u);
    if (!harness_compare_trace(trace, "run2_11", "unit/ground/hover_ride")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSixMech, AfterMoveHooksStopTheLoopWhenIdle) {
    struct Case {
        u8 type;
        void (*hook)(PlWork*);
        s32 loop;
    };
    const Case cases[] = {{0x07, Pl07_EffMoveAfter, 1}, {0x08, Pl07_EffMoveAfter, 2}, {0x10, Pl10_EffMoveAfter, 4},
                          {0x11, Pl11_EffMoveAfter, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        PlWork* u = unit_at(c.type, kFlatX, kFlatZ, 0);
        CpSnd_pl_vo_loop_start(&u->obj, c.loop, 0);
        u->hover_hold = 2;
        c.hook(u);
        EXPECT_EQ(loop_se(u), c.loop);
        c.hook(u);
        EXPECT_EQ(loop_se(u), -1);
        EXPECT_EQ(u->hover_hold, 0);
        c.hook(u);
        EXPECT_EQ(u->hover_hold, 0);
    }
    // Type 0x11 in space leaves its count alone.
    PlWork* u = unit_at(0x11, kFlatX, kFlatZ, 0);
    u->in_space = 1;
    u->hover_hold = 1;
    Pl11_EffMoveAfter(u);
    EXPECT_EQ(u->hover_hold, 1);
}

TEST_F(StageSixMech, TurnOnTheSpot) {
    // A hovering type at 0.9 glides to a stop: 0.01 less each frame from the
    // second, at rest after 90; a walking type stops at once.
    PlWork* u = unit_at(0x07, kFlatX, kFlatZ, 0);
    u->cfg.drive_kind = PlTypeTable[0x07][1];
    u->obj.speed = 0.9f;
    u->mode_l = 54;
    u->act_l = {};
    platL_turn_norm(u);
    EXPECT_FLOAT_EQ(u->obj.speed, 0.9f);
    EXPECT_FLOAT_EQ(u->obj.accel, -0.01f);
    EXPECT_EQ(u->hover_hold, 2);
    s32 frames = 0;
    while (u->obj.speed > 1e-5f && frames < 200) {
        const f32 before = u->obj.speed;
        platL_turn_norm(u);
        frames++;
        if (u->obj.speed > 0.0f) {
            EXPECT_NEAR(before - u->obj.speed, 0.01f, 1e-5f);
        }
    }
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(u->act_l.phase, 2);
    u = unit_at(0x00, kFlatX, kFlatZ, 0);
    u->obj.speed = 0.7f;
    u->act_l = {};
    platL_turn_norm(u);
    EXPECT_EQ(u->obj.speed, 0.0f);
    EXPECT_EQ(u->obj.accel, 0.0f);
    // A turn asked for with the upper half synced ends at once in footwork.
    u = unit_at(0x00, kFlatX, kFlatZ, 0);
    u->mode_l = 54;
    u->mode_u = 54;
    u->upper_sync = 1;
    platL_turn_norm(u);
    EXPECT_EQ(u->upper_sync, 0);
    EXPECT_EQ(u->mode_l, 0);
    EXPECT_EQ(u->mode_u, 0);
    // Type 0x10's column 4 rate is 0: the legs play the turn, the yaw stays.
    u = unit_at(0x10, kFlatX, kFlatZ, 0x1234);
    u->cfg.drive_kind = PlTypeTable[0x10][1];
    u->act_l = {};
    for (s32 i = 0; i < 30; i++) platL_turn_norm(u);
    EXPECT_EQ(u->obj.ang[1] & 0xffff, 0x1234);
}

TEST_F(StageSixMech, TurnInTheAirLandsWithAllSpeedsZero) {
    PlWork* u = unit_at(0x00, kFlatX, kFlatZ, 0);
    u->obj.pos[1] += 3.0f;
    u->air_state = 2;
    u->obj.speed = 0.5f;
    u->obj.vec[1] = -1.0f;
    u->act_l = {};
    s32 landed = -1;
    for (s32 i = 0; i < 20 && landed < 0; i++) {
        platL_turn_jump(u);
        if (u->air_state == 0) landed = i;
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(u->obj.speed, 0.0f);
    EXPECT_EQ(u->obj.vec[1], 0.0f);
    EXPECT_EQ(u->obj.accel, 0.0f);
    const s32 phase = u->act_l.phase;
    platL_turn_jump(u);
    EXPECT_EQ(u->act_l.phase, phase);
}

}  // namespace
