// Acts and their endings, and the single lower-body transition checks.
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_input.h"
#include "world/camera_work.h"

namespace {

using Acts = FrameTest;
using Checks = FrameTest;

TEST_F(Acts, ActTableEdges) {
    PlWork* u = mech(0);
    // No stance on type 0: nothing changes.
    u->act = 3;
    u->mode_u = u->mode_l = 3;
    EXPECT_EQ(PlActSetL(u, 10), 0);
    EXPECT_EQ(PlActSetU(u, 10), 0);
    EXPECT_EQ(u->act, 3);
    EXPECT_EQ(u->mode_u, 3);
    EXPECT_EQ(u->mode_l, 3);
    // The running mode goes on undisturbed; the damage act restarts.
    u->act_l.phase = 2;
    EXPECT_EQ(PlActSetL(u, 3), 1);
    EXPECT_EQ(u->act_l.phase, 2);
    EXPECT_EQ(PlActSetL(u, 48), 1);
    u->act_l.phase = 2;
    u->dash_spent = 1;
    EXPECT_EQ(PlActSetL(u, 48), 1);
    EXPECT_EQ(u->act_l.phase, 0);
    EXPECT_EQ(u->dash_spent, 0);
    EXPECT_EQ(u->mode_l, 46);
    // Stance on type 1: lower 52, no upper routine.
    PlWork* s = mech(1, 0x01);
    EXPECT_EQ(PlActSetL(s, 11), 1);
    EXPECT_EQ(PlActSetU(s, 11), 1);
    EXPECT_EQ(s->mode_u, kModeNone);
    EXPECT_EQ(s->mode_l, 52);
    // Run acts go to hover and to the second run.
    PlWork* h = mech(2, 0x07);
    PlActSetL(h, 2);
    EXPECT_EQ(h->mode_l, 30);
    PlWork* r = mech(3, 0x11);
    PlActSetL(r, 3);
    EXPECT_EQ(r->mode_l, 34);
}

TEST_F(Acts, FallKeepsAnUpperAttackEndsABothHalvesAttack) {
    PlWork* u = mech(0);
    // Both halves attacking: the hands come back through the damage hook.
    u->act_flags = 0x3 | 0x4 | 0x200;
    u->atk_hold = 0;
    u->hand_model[0] = 6;   // the second blade in the hand
    g_frame_trace.clear();
    PlSetFallL(u);
    EXPECT_EQ(u->hand_model[0], 1);   // put away by the damage hook
    EXPECT_EQ(u->act_flags, 0x200);
    EXPECT_EQ(u->atk_hold, 13);   // the fall blend (12) and one
    EXPECT_EQ(u->act, 23);
    EXPECT_EQ(u->act_param, 12);
    // Upper-only attack: it survives the fall, no hook.
    u = mech(1);
    u->act_flags = 0x1 | 0x4;
    g_frame_trace.clear();
    PlSetFallL(u);
    EXPECT_FALSE(traced("Pl00_DamageInit slot 1"));
    EXPECT_EQ(u->act_flags, 0x1);
    EXPECT_EQ(u->act, 23);
}

TEST_F(Acts, FootworkAndNormalState) {
    PlWork* u = mech(0);
    PlActSetL(u, 2);
    u->act_flags = 0x2 | 0x4 | 0x80 | 0x200 | 0x1000;
    u->obj.speed = 3.0f;
    u->move_kind = 2;
    PlSetFWorkL(u, 6);
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->mode_l, 0);
    EXPECT_EQ(u->act_flags, 0x2 | 0x200);
    EXPECT_EQ(u->foot_se_ok, 1);   // left the run
    EXPECT_EQ(u->obj.speed, 0.0f);
    EXPECT_EQ(u->move_kind, 0);
    u->act = 5;
    u->act_flags = 0xffff;
    PlSetStNormal(u);
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->act_flags, 0xcffc);
}

TEST_F(Checks, ContradictoryDoubleTapStartsNoStep) {
    struct Case {
        u32 taps;      // double-tap bits (right, left, down, up)
        u16 held;
        s32 result;
        s16 param;     // lever bits of the step
    } cases[] = {
        {0x1, kPadRight, 1, s16(kPadRight)},
        {0x9, kPadUp | kPadRight, 1, s16(kPadRight)},   // a diagonal steps sideways
        {0x8, kPadUp, 1, s16(kPadUp)},
        {0x3, kPadLeft | kPadRight, 0, 0},              // left and right together
        {0xc, kPadUp | kPadDown, 0, 0},
        {0x2, kPadRight, 0, 0},                         // the tapped direction is not held
    };
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        u->cmd = c.taps << 20;
        u->pad.held = c.held;
        u->act_param = 0;
        EXPECT_EQ(Ckpl_ToStep(u), c.result) << c.taps;
        EXPECT_EQ(u->act, c.result ? 16 : 0) << c.taps;
        EXPECT_EQ(u->act_param, c.param) << c.taps;
        EXPECT_EQ(u->cmd & kCmdDblTap, c.result ? 0u : c.taps << 20) << c.taps;
    }
    // The step refuses during an attack and its hold.
    PlWork* u = mech(0);
    u->cmd = 0x1u << 20;
    u->pad.held = kPadRight;
    u->atk_hold = 3;
    EXPECT_EQ(Ckpl_ToStep(u), 0);
}

TEST_F(Checks, BoostEndsOnReleaseOrEmptyGauge) {
    struct Case {
        s16 boost;
        u16 held;
        s32 result;
    } cases[] = {{100, kPadJump, 0}, {100, 0, 1}, {0, kPadJump, 1}};
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        PlActSetL(u, 6);
        u->air_state = 1;
        u->boost = c.boost;
        u->pad.held = c.held;
        u->obj.boost_count = 2;
        u->boost_delay = 40;
        EXPECT_EQ(Ckpl_BoostOff(u), c.result);
        EXPECT_EQ(u->act, c.result ? 7 : 6);
        EXPECT_EQ(u->obj.boost_count, c.result ? 0 : 2);
        EXPECT_EQ(u->boost_wait, c.result ? 40 : 0);
    }
    // A falling unit reboosts while jump is held and gauge is left.
    PlWork* u = mech(0);
    PlActSetL(u, 7);
    u->boost = 10;
    u->pad.held = kPadJump;
    EXPECT_EQ(Ckpl_BoostNew(u), 1);
    EXPECT_EQ(u->act, 9);
    // Reboost on a new press only.
    PlActSetL(u, 7);
    u->pad.press = 0;
    EXPECT_EQ(Ckpl_BoostOn(u), 0);
    u->pad.press = kPadJump;
    EXPECT_EQ(Ckpl_BoostOn(u), 1);
    EXPECT_EQ(u->act, 9);
}

TEST_F(Checks, AirDashEndsOnlySpentWithNeutralLever) {
    struct Case {
        s16 boost;
        s8 spent;
        u16 held;
        s32 result;
    } cases[] = {{100, 0, 0, 0}, {100, 1, kPadLeft, 0}, {100, 1, 0, 1}, {0, 0, kPadLeft, 1}};
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        PlActSetL(u, 20);
        u->boost = c.boost;
        u->dash_spent = c.spent;
        u->pad.held = c.held;
        EXPECT_EQ(Ckpl_ToAirDashEnd(u), c.result);
        EXPECT_EQ(u->act, c.result ? 21 : 20);
    }
}

TEST_F(Checks, FootingFollowsStepsAndStopsAtRises) {
    // Flat ground of the water stage: a rise beyond the step height stops a
    // moving unit at its old position; a drop beyond it starts a fall.
    PlWork* u = mech(0);
    const f32 floor = u->obj.pos[1];
    u->step_height = 4.0f;
    u->obj.old_pos[1] = floor - 4.0f;   // the floor rose by exactly the step
    EXPECT_EQ(Ckpl_Ashimoto(u), 0);
    EXPECT_EQ(u->obj.pos[1], floor);
    u->obj.old_pos[1] = floor - 4.01f;
    u->obj.pos[0] += 1.0f;
    const f32 x0 = u->obj.old_pos[0];
    EXPECT_EQ(Ckpl_Ashimoto(u), 0);
    EXPECT_EQ(u->obj.pos[0], x0);
    EXPECT_EQ(u->obj.pos[1], floor - 4.01f);
    u->obj.old_pos[1] = floor + 4.01f;
    EXPECT_EQ(Ckpl_Ashimoto(u), 1);
    EXPECT_EQ(u->edge_fall_timer, 30);
    EXPECT_EQ(u->act, 23);
    EXPECT_EQ(u->obj.pos[1], floor + 4.01f);
}

TEST_F(Checks, TouchDownLandsOnTheFloor) {
    PlWork* u = mech(0);
    const f32 floor = u->obj.pos[1];
    PlActSetL(u, 7);
    u->air_state = 2;
    u->act_flags = 0x8;
    u->obj.vec[1] = -2.0f;
    u->obj.speed = 1.0f;
    u->land_ang = 0x2000;
    u->obj.old_pos[1] = floor + 1.0f;
    u->obj.pos[1] = floor + 0.5f;
    EXPECT_EQ(Ckpl_TouchDown(u), 0);   // still above
    u->obj.pos[1] = floor - 0.5f;
    g_frame_trace.clear();
    EXPECT_EQ(Ckpl_TouchDown(u), 1);
    EXPECT_EQ(u->obj.pos[1], floor);
    EXPECT_EQ(u->act, 8);
    EXPECT_EQ(u->air_state, 0);
    EXPECT_EQ(u->act_flags & 0x8, 0);
    EXPECT_EQ(u->move_kind, 8);
    EXPECT_EQ(u->obj.vec[1], 0.0f);
    EXPECT_EQ(u->obj.boost_mask, 4);
    EXPECT_TRUE(traced("PlSmokeSet slot 0"));
}

TEST_F(Checks, StanceLeverTurnsTheCamera) {
    PlWork* u = mech(0, 0x01);
    struct CameraWork& c = ::CameraWork[0];
    c.pitch = 0x17f0;
    c.yaw = 0;
    u->obj.ang[1] = 0x8000;
    u->target_dir = 5;
    u->pad.held = kPadUp | kPadLeft;
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(Ckpl_ShootLever(u), 1);
    EXPECT_EQ(c.use.main.aim_pitch_rate, 0x60);
    EXPECT_EQ(c.use.main.aim_yaw_rate, 0x80);   // clamped
    EXPECT_EQ(c.pitch, 0x1800);
    EXPECT_EQ(c.yaw, 0x140);
    EXPECT_EQ(u->target_dir, 5);   // within the dead zone
    u->pad.held = kPadLeft;
    for (s32 i = 0; i < 6; i++) Ckpl_ShootLever(u);
    EXPECT_EQ(c.use.main.aim_pitch_rate, 0);
    EXPECT_EQ(u->target_dir, 0x440 - 0x400);
    u->act_flags = 0x1;
    EXPECT_EQ(Ckpl_ShootLever(u), 0);
    EXPECT_EQ(c.use.main.aim_yaw_rate, 0);
}

}  // namespace
