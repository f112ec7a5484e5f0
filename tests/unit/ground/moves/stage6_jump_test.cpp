// Jumps on stage 6's flat ground: the boost climbs on the gauge, the lever
// launches at the type's jump angle, release ends the boost, the reboost's
// first frame pays three times and the air dash waits, dashes and coasts.
#include <cmath>

#include "tests/unit/ground/moves/stage6_fixture.h"
#include "unit/pl_common.h"

namespace {

constexpr f32 kX = 570.0f, kZ = 1300.0f;

// Updates until the unit's act is `act`, at most `limit`; the updates taken.
s32 until_act(StageSix* t, PlWork* u, u16 held, s32 act, s32 limit, const char* tag) {
    for (s32 i = 0; i < limit; i++) {
        if (u->act == act) return i;
        t->run(u, held, 1, tag);
    }
    return u->act == act ? limit : -1;
}

TEST_F(StageSix, JumpWithoutLeverRisesOnePerBoostFrame) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    PlWork* u = unit_at(kX, g, kZ, 0x4000);
    ASSERT_GE(until_act(this, u, kPadJump, 6, 120, "crouch"), 0);
    // Every boost frame climbs exactly 1.0, straight up.
    for (s32 i = 0; i < 20; i++) {
        const f32 y = u->obj.pos[1];
        run(u, kPadJump, 1, "boost");
        ASSERT_EQ(u->act, 6) << i;
        EXPECT_FLOAT_EQ(u->obj.pos[1] - y, 1.0f) << i;
        EXPECT_FLOAT_EQ(u->obj.pos[0], kX) << i;
    }
    EXPECT_EQ(u->act_l.action, 2);   // no lever: straight to the steering
    EXPECT_EQ(u->move_kind, 7);
    EXPECT_EQ(u->obj.boost_count, 2);
    // Release: jump fall, then the landing motion 11 and footwork.
    run(u, 0, 1, "release");
    EXPECT_EQ(u->act, 7);
    ASSERT_GE(until_act(this, u, 0, 8, 200, "fall"), 0);
    EXPECT_EQ(u->mot_l.motion, 11);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g);
    EXPECT_EQ(u->act_flags & 0x8, 0u);
    ASSERT_GE(until_act(this, u, 0, 0, 200, "land"), 0);
    if (!harness_compare_trace(trace, "stage6_jump", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSix, JumpWithLeverLaunchesAtTheJumpAngle) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    PlWork* u = unit_at(kX, g, kZ, 0x4000);
    ASSERT_GE(until_act(this, u, kPadJump, 6, 120, "crouch"), 0);
    const f32 x0 = u->obj.pos[0];
    run(u, kPadJump | kPadUp, 1, "launch");
    // runSpeed + cos(78.75 degrees) x jumpPower.
    EXPECT_NEAR(u->obj.pos[0] - x0, 0.723f + std::cos(78.75f * 3.14159265f / 180.0f) * 1.76f, 1e-3f);
    EXPECT_NEAR(u->obj.pos[0] - x0, 1.066f, 1e-3f);
    for (s32 i = 0; i < 5; i++) {
        const f32 x = u->obj.pos[0];
        run(u, kPadJump | kPadUp, 1, "lever");
        EXPECT_NEAR(u->obj.pos[0] - x, 0.8f, 1e-4f) << i;   // held to maxAirSpeed
    }
    // An empty gauge ends the boost as a release does.
    u->boost = 0;
    run(u, kPadJump | kPadUp, 1, "empty");
    EXPECT_EQ(u->act, 7);
}

TEST_F(StageSix, ReboostFirstFrameCostsThreeTimes) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    PlWork* u = unit_at(kX, g, kZ, 0x4000);
    ASSERT_GE(until_act(this, u, kPadJump, 6, 120, "crouch"), 0);
    run(u, kPadJump, 10, "boost");
    run(u, 0, 3, "fall");
    ASSERT_EQ(u->act, 7);
    const s32 before = u->boost;
    run(u, kPadJump, 1, "press");   // the press starts the reboost in its frame
    ASSERT_EQ(u->act, 9);
    EXPECT_EQ(before - u->boost, 3 * u->boost_cost[0]);
    EXPECT_EQ(before - u->boost, 84);
    const s32 second = u->boost;
    run(u, kPadJump, 1, "reboost");
    EXPECT_EQ(second - u->boost, 28);
}

TEST_F(StageSix, AirDashWaitsDashesAndEndsSpentAndNeutral) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    PlWork* u = unit_at(kX, g, kZ, 0x4000);
    ASSERT_GE(until_act(this, u, kPadJump, 6, 120, "crouch"), 0);
    run(u, kPadJump, 30, "boost");
    run(u, 0, 2, "fall");
    ASSERT_EQ(u->act, 7);
    // A double tap ahead.
    run(u, kPadUp, 1, "tap");
    run(u, 0, 1, "tap");
    s32 n = 0;
    for (; n < 4 && u->act != 19; n++) run(u, kPadUp, 1, "tap");
    ASSERT_EQ(u->act, 19);
    const f32 sp = u->obj.speed;
    // The wait ahead: 8 frames at half speed and an eighth of gravity.
    s32 wait = 0;
    f32 vy = u->obj.vec[1];
    while (u->act == 19 && wait < 20) {
        run(u, kPadUp, 1, "wait");
        if (u->act == 19) {
            EXPECT_NEAR(u->obj.vec[1] - vy, u->gravity * 0.125f, 1e-5f) << wait;
            vy = u->obj.vec[1];
        }
        wait++;
    }
    EXPECT_EQ(wait + 1, 8);   // the entry frame and seven more
    EXPECT_LE(sp, 0.8f);
    ASSERT_EQ(u->act, 20);
    EXPECT_NEAR(u->obj.speed, 1.9f, 1e-5f);
    // The dash: 1.9 losing 0.005 a frame for its ten frames, then coasting.
    for (s32 i = 0; i < 12; i++) {
        const f32 x = u->obj.pos[0];
        const f32 s = u->obj.speed;
        run(u, kPadUp, 1, "dash");
        ASSERT_EQ(u->act, 20) << i;   // the lever is held: no end
        EXPECT_NEAR(u->obj.pos[0] - x, s, 1e-3f) << i;
    }
    EXPECT_EQ(u->dash_spent, 1);
    EXPECT_NEAR(u->obj.speed, 1.9f - 0.005f * 10.0f, 1e-4f);
    run(u, 0, 1, "neutral");
    EXPECT_EQ(u->act, 21);
    ASSERT_GE(until_act(this, u, 0, 8, 300, "end"), 0);
    if (!harness_compare_trace(trace, "stage6_air_dash", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
