// The unit driver on stage 6's floor: a held lever runs the unit up a step of
// exactly the step height, a step 0.01 higher stops it where it was, and a run
// off the ledge starts the fall with the edge timer. Each update's state goes
// into a golden trace.
#include <cstdio>

#include "tests/unit/ground/moves/stage6_fixture.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/unit_loaders.h"
#include "tools/lib/disc_motion.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_turn.h"

namespace {

using kxtools::FloorLandmarks;

TEST_F(StageSix, StepsAndLedge) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    // Toward +X onto the step 4.0 high: climbed.
    PlWork* u = unit_at(590.0f, g, 1050.0f, 0x4000);
    run(u, kPadUp, 40, "rise4");
    EXPECT_GT(u->obj.pos[0], 600.0f);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g + 4.0f);
    // Toward +X onto the step 4.01 high: held at its foot.
    u = unit_at(680.0f, g, 1050.0f, 0x4000);
    run(u, kPadUp, 40, "rise401");
    EXPECT_LT(u->obj.pos[0], 700.0f);
    EXPECT_GT(u->obj.pos[0], 690.0f);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g);
    // Off the ledge toward -X: 12.0 down onto the ramp's top, the fall starts
    // with the edge timer.
    u = unit_at(905.0f, g + 52.0f, 1180.0f, 0xc000);
    ASSERT_FLOAT_EQ(u->obj.pos[1], g + 52.0f);
    s32 fell = -1;
    for (s32 i = 0; i < 40 && fell < 0; i++) {
        run(u, kPadUp, 1, "ledge");
        if (u->act == 23) fell = i;
    }
    ASSERT_GE(fell, 0);
    EXPECT_EQ(u->edge_fall_timer, 30);
    EXPECT_LE(u->obj.pos[0], 890.0f);
    run(u, kPadUp, 30, "fall");
    if (!harness_compare_trace(trace, "stage6_steps", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSix, GroundMoveSlopeFactorAndStepTest) {
    const FloorLandmarks& L = kxtools::floor_landmarks();
    const f32 g = L.ground_y;
    // Flat ground: speed 1.0 moves exactly 1.0.
    PlWork* u = unit_at(570.0f, g, 1300.0f, 0x4000);
    u->obj.speed = 1.0f;
    Pl_RateXZ(u, 0x4000);
    EXPECT_NEAR(u->obj.pos[0], 571.0f, 1e-4f);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g);
    // Straight up the 45-degree ramp: about 0.71.
    u = unit_at(L.ramp45[0] + 10.0f, g + 10.0f, 1180.0f, 0x4000);
    ASSERT_NEAR(u->obj.pos[1], g + 10.0f, 1e-3f);
    u->obj.speed = 1.0f;
    Pl_RateXZ(u, 0x4000);
    EXPECT_NEAR(u->obj.pos[0] - (L.ramp45[0] + 10.0f), 0.7071f, 1e-3f);
    // A drop beyond the step keeps the height; a rise beyond it restores the position.
    u = unit_at(L.rise401[0] - 0.5f, g, 1050.0f, 0x4000);
    u->obj.speed = 1.0f;
    Pl_RateXZ(u, 0x4000);
    EXPECT_FLOAT_EQ(u->obj.pos[0], L.rise401[0] - 0.5f);
    u = unit_at(L.rise4[0] - 0.5f, g, 1050.0f, 0x4000);
    u->obj.speed = 1.0f;
    Pl_RateXZ(u, 0x4000);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g + 4.0f);
    u = unit_at(L.ledge[0] + 0.5f, g + 52.0f, 1180.0f, 0xc000);
    u->obj.speed = 1.0f;
    Pl_RateXZ(u, 0xc000);
    EXPECT_LT(u->obj.pos[0], L.ledge[0]);
    EXPECT_FLOAT_EQ(u->obj.pos[1], g + 52.0f);
}

TEST_F(StageSix, Turns) {
    PlWork* u = unit_at(570.0f, 2.0f, 1300.0f, 0);
    // A fixed fraction of what is left; a fifth during an upper attack.
    u->target_dir = 0x3000;
    u->roll_speed[0] = 1.0f / 30.0f;
    Roll_y_dist(u, 0);
    EXPECT_EQ(u->obj.ang[1], 0x3000 / 30);
    u->obj.ang[1] = 0;
    u->target_dir = 0x3000;
    u->act_flags = 0x1;
    Roll_y_dist(u, 0);
    EXPECT_EQ(u->obj.ang[1], s32(f32(0x3000 / 30) * 0.2f));
    // In n steps to the goal; n = 0 changes nothing.
    u->obj.ang[1] = 0x100;
    u->target_dir = 0x1000;
    u->obj.turn[1] = 7;
    DirAddInit(u, 0);
    EXPECT_EQ(u->obj.turn[1], 7);
    DirAddInit(u, 4);
    s32 steps = 1;
    while (!DirAddMove(u) && steps < 10) steps++;
    EXPECT_EQ(steps, 3);   // the last step snaps to the goal
    EXPECT_EQ(u->obj.ang[1], 0x1100);
    // The type's rate: 0xa00 per frame for type 0, column 0.
    u->obj.ang[1] = 0;
    u->target_dir = 0x1800;
    EXPECT_EQ(PlMoveDirY(u, 0), 0);
    EXPECT_EQ(u->obj.ang[1], 0xa00);
    EXPECT_EQ(PlMoveDirY(u, 0), 0);
    EXPECT_EQ(PlMoveDirY(u, 0), 1);
    EXPECT_EQ(u->obj.ang[1], 0x1800);
    // A zero rate never finishes.
    u->cfg.unit_type = 0x10;
    u->target_dir = 0x100;
    EXPECT_EQ(PlJumpDirY(u, 2), 0);
    EXPECT_EQ(u->target_dir, 0x100);
}

TEST_F(StageSix, BoostUseNeverBelowZero) {
    PlWork* u = unit_at(570.0f, 2.0f, 1300.0f, 0);
    u->boost_cost[2] = 80;
    u->boost = 50;
    Pl_BoostUse(u, 2);
    EXPECT_EQ(u->boost, 0);
    Pl_BoostUse(u, 2);
    EXPECT_EQ(u->boost, 0);
    // An amphibious unit under water pays only while swimming.
    u->cfg.aqua_type = 2;
    u->act_flags = 0x200;
    u->boost = 100;
    u->move_kind = 0;
    Pl_BoostUse(u, 2);
    EXPECT_EQ(u->boost, 100);
    u->move_kind = 14;
    Pl_BoostUse(u, 2);
    EXPECT_EQ(u->boost, 20);
}

}  // namespace
