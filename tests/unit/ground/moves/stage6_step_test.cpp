// Steps on stage 6's flat ground: the speed profile over the step motion,
// the freeze at the hold point held by the step's lever, the gauge it costs,
// and the side step circling a locked target; the row table's cells.
#include <cmath>

#include "tests/unit/ground/moves/stage6_fixture.h"
#include "unit/pl_init.h"
#include "unit/pl_common.h"

namespace {

constexpr f32 kX = 570.0f, kZ = 1300.0f;

f32 moved(const f32* a, const f32* b) { return std::hypot(b[0] - a[0], b[2] - a[2]); }

// A double tap of `lever` from footwork: press, release, press. The updates
// until the step (act 17) runs, the lever still held; -1 if it never does.
s32 tap_to_step(StageSix* t, PlWork* u, u16 lever) {
    t->run(u, 0, 2, "stand");
    t->run(u, lever, 1, "tap");
    t->run(u, 0, 1, "tap");
    for (s32 i = 0; i < 6; i++) {
        t->run(u, lever, 1, "tap");
        if (u->act == 17) return i;
    }
    return -1;
}

// One update of the step; the distance it moved and the motion time before it.
struct Frame {
    f32 dist;
    f32 time;
    f32 time_after;
    s32 act;
    s32 boost;
};
Frame step_once(StageSix* t, PlWork* u, u16 held) {
    f32 p[4];
    std::memcpy(p, u->obj.pos, sizeof p);
    const f32 time = u->mot_l.key_time;
    t->run(u, held, 1, "step");
    return {moved(p, u->obj.pos), time, u->mot_l.key_time, u->act, u->boost};
}

TEST_F(StageSix, StepAheadReleasedFollowsTheSpeedProfileAndNeverFreezes) {
    PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000);
    ASSERT_GE(tap_to_step(this, u, kPadUp), 0);
    EXPECT_EQ(u->move_kind, 9);
    EXPECT_EQ(u->step_guard, 1);
    EXPECT_EQ(u->mot_l.motion, 12);   // ahead: quadrant 0
    EXPECT_EQ(u->step_ang_y, 0x4000);
    // Lever released: 1.6 for the first two motion frames, 1.42 up to motion
    // time 25, then standing; the motion advances on every update (the
    // release is seen in the update after the freeze point, min hold 0).
    s32 fast = 0, slow = 0, still = 0, frozen = 0;
    for (s32 i = 0; i < 90 && u->act == 17; i++) {
        const Frame f = step_once(this, u, 0);
        if (f.time_after == f.time && u->act == 17) frozen++;
        if (f.time < 2.0f) {
            EXPECT_NEAR(f.dist, 1.6f, 1e-4f) << i;
            fast++;
        } else if (f.time < 25.0f) {
            EXPECT_NEAR(f.dist, 1.42f, 1e-4f) << i;
            slow++;
        } else {
            EXPECT_NEAR(f.dist, 0.0f, 1e-4f) << i;
            still++;
        }
        if (f.time_after >= 24.0f) {
            EXPECT_EQ(u->step_guard, 0) << i;
        }
    }
    EXPECT_EQ(fast, 2);
    EXPECT_EQ(slow, 23);
    EXPECT_GT(still, 0);
    EXPECT_EQ(frozen, 0);
    // The end, then footwork.
    EXPECT_EQ(u->act, 18);
    for (s32 i = 0; i < 10 && u->act == 18; i++) run(u, 0, 1, "end");
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->move_kind, 0);
    EXPECT_EQ(u->act_flags & 0x080, 0u);
    EXPECT_FLOAT_EQ(u->obj.speed, 0.0f);
    if (!harness_compare_trace(trace, "stage6_step", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSix, StepAheadHeldFreezesAtElevenAndPaysTheGauge) {
    PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000);
    ASSERT_GE(tap_to_step(this, u, kPadUp), 0);
    // Up to the freeze point.
    Frame f{};
    for (s32 i = 0; i < 20 && u->mot_l.key_time < 11.0f; i++) f = step_once(this, u, kPadUp);
    ASSERT_FLOAT_EQ(u->mot_l.key_time, 11.0f);
    // Max hold 15 counts down from the update that reached the freeze point:
    // the time stands at 11 through 13 more updates (the 14th releases it, the
    // 15th update of the hold) at 1.42 a frame, each paying
    // the step's 80 (the ground refill, which runs on during a step, set
    // aside so the cost shows alone).
    u->boost_regen = 0;
    s32 held = 0;
    for (s32 i = 0; i < 30; i++) {
        const s32 before = u->boost;
        f = step_once(this, u, kPadUp);
        if (f.time_after != 11.0f) break;
        held++;
        EXPECT_NEAR(f.dist, 1.42f, 1e-4f) << i;
        EXPECT_EQ(before - f.boost, 80) << i;
    }
    EXPECT_EQ(held, 13);
    EXPECT_FLOAT_EQ(u->mot_l.key_time, 12.0f);
}

TEST_F(StageSix, AnEmptyGaugeNeitherGoesBelowZeroNorCutsTheStep) {
    PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000);
    ASSERT_GE(tap_to_step(this, u, kPadUp), 0);
    u->boost = 100;
    u->boost_regen = 0;   // the ground refill set aside
    s32 steps = 0;
    for (s32 i = 0; i < 40 && u->act == 17; i++) {
        step_once(this, u, kPadUp);
        EXPECT_GE(u->boost, 0);
        steps++;
    }
    EXPECT_EQ(u->boost, 0);
    EXPECT_GT(steps, 25);   // the held step runs its whole course
}

// A side step with a locked target moves at an angle off the camera yaw
// that depends on the distance: 0x3c00 below stepNear, stepAngMid below
// stepMid, stepAngFar beyond.
TEST_F(StageSix, ASideStepCirclesALockedTargetByItsDistance) {
    const struct {
        f32 dist;
        s32 off;
    } cases[] = {{30.0f, 0x3c00}, {100.0f, s32(65536.0f * 70.0f / 360.0f)}, {300.0f, s32(65536.0f * 80.0f / 360.0f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dist);
        PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000);
        PlWork* t = mech(1, 0, 1, 0, kX + c.dist, kZ);
        // Locked once the step runs (footwork's free aim drops a lock with no
        // lock-on candidate behind it).
        ASSERT_GE(tap_to_step(this, u, kPadLeft), 0);
        u->lock_target = &t->obj;
        std::memcpy(u->lock_point, t->obj.pos, sizeof u->lock_point);
        step_once(this, u, kPadLeft);
        EXPECT_EQ(u->move_dir, (u->cam_yaw + c.off) & 0xffff);
        // Lever right: the other way round.
        PlWork* r = unit_at(kX, 0.0f, kZ, 0x4000);
        ASSERT_GE(tap_to_step(this, r, kPadRight), 0);
        r->lock_target = &t->obj;
        std::memcpy(r->lock_point, t->obj.pos, sizeof r->lock_point);
        step_once(this, r, kPadRight);
        EXPECT_EQ(r->move_dir, (r->cam_yaw - c.off) & 0xffff);
    }
}

TEST(StepTables, RowsOfTheStep) {
    // Type 0x00 ahead and back; 0x07's glide-out by quadrant; 0x0c's blends.
    const PlStepPara& a = PlStepParaTbl[0][0];
    EXPECT_EQ(a.t1, 2);
    EXPECT_EQ(a.t4, 25);
    EXPECT_EQ(a.hold_at, 11);
    EXPECT_EQ(a.max_hold, 15);
    EXPECT_FLOAT_EQ(a.sp[0], 1.6f);
    EXPECT_FLOAT_EQ(a.sp[1], 1.42f);
    EXPECT_FLOAT_EQ(PlStepParaTbl[0][2].sp[0], 1.52f);
    EXPECT_EQ(PlStepParaTbl[0][2].guard, 19);
    const s8 glide[4] = {5, 3, 4, 3};
    for (int q = 0; q < 4; q++) {
        EXPECT_EQ(PlStepParaTbl[7][q].end_blend, glide[q]);
        EXPECT_EQ(PlStepParaTbl[8][q].end_blend, glide[q]);
    }
    EXPECT_EQ(PlStepParaTbl[0x0c][0].blend, 6);
    EXPECT_EQ(PlStepParaTbl[0x0e][0].min_hold, 5);
    EXPECT_FLOAT_EQ(PlStepParaTbl[0x11][1].sp[3], 1.042f);
    EXPECT_EQ(plnm_step_smoke[0x0c], 0xff);
    EXPECT_EQ(plnm_step_smoke[0x10], 0x0f);
    EXPECT_EQ(plnm_step_smoke[0x00], 0);
}

// Each type's circling distances and angles reach the unit at its set-up.
TEST_F(StageSix, CirclingDistancesAndAnglesByType) {
    const struct {
        u8 type;
        f32 near, mid, ang_mid, ang_far;
    } cases[] = {{0x00, 40, 200, 70, 80}, {0x01, 45, 150, 85, 80}, {0x0c, 50, 100, 80, 75}};
    for (const auto& c : cases) {
        PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000, c.type);
        EXPECT_FLOAT_EQ(u->step_near, c.near) << int(c.type);
        EXPECT_FLOAT_EQ(u->step_mid, c.mid) << int(c.type);
        EXPECT_EQ(u->step_ang_mid, s16(s32(65536.0f * c.ang_mid / 360.0f))) << int(c.type);
        EXPECT_EQ(u->step_ang_far, s16(s32(65536.0f * c.ang_far / 360.0f))) << int(c.type);
    }
    // The wide circlers.
    const f32 t10[4] = {80, 200, 110, 90}, t11[4] = {90, 150, 120, 95}, t14[4] = {35, 200, 75, 85};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(PlStepData[0x10][i], t10[i]);
        EXPECT_FLOAT_EQ(PlStepData[0x11][i], t11[i]);
        EXPECT_FLOAT_EQ(PlStepData[0x14][i], t14[i]);
    }
}

}  // namespace
