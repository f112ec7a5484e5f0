// Stage 6's ramps and run begin: a touch-down on a floor steeper than the
// landing limit slides instead of landing (the 60-degree ramp always, the
// 45-degree ramp only while the edge timer runs, which lowers the limit), an
// air dash into the 60-degree ramp is deflected, and run begin blends into
// the run over 11 frames ahead and 19 behind, turning at a fifth of its rate
// under an upper attack when running backwards.
#include <cmath>

#include "tests/unit/ground/moves/stage6_fixture.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"

namespace {

using kxtools::FloorLandmarks;

// Updates until the unit's act is `act`, at most `limit`; the updates taken.
s32 until(StageSix* t, PlWork* u, u16 held, s32 act, s32 limit, const char* tag) {
    for (s32 i = 0; i < limit; i++) {
        if (u->act == act) return i;
        t->run(u, held, 1, tag);
    }
    return u->act == act ? limit : -1;
}

// A unit falling straight down 0.5 below the floor at the middle of `ramp`.
PlWork* sunk_on(StageSix* t, const f32* ramp) {
    const f32 x = 0.5f * (ramp[0] + ramp[1]), z = 0.5f * (ramp[2] + ramp[3]);
    PlWork* u = t->unit_at(x, 200.0f, z, 0x4000);
    const f32 top = u->obj.pos[1];
    u->obj.old_pos[1] = top + 1.0f;
    u->obj.pos[1] = top - 0.5f;
    u->obj.speed = 1.0f;
    u->obj.vec[1] = -1.0f;
    return u;
}

TEST_F(StageSix, TouchDownSlidesOnFloorsSteeperThanTheLandingLimit) {
    const FloorLandmarks& L = kxtools::floor_landmarks();
    struct Case {
        const char* name;
        const f32* ramp;
        s8 edge_timer;
        s32 lands;
    };
    const Case cases[] = {
        {"45 degrees", L.ramp45, 0, 1},
        {"45 degrees off an edge", L.ramp45, 30, 0},
        {"60 degrees", L.ramp60, 0, 0},
        {"60 degrees off an edge", L.ramp60, 30, 0},
    };
    for (const Case& c : cases) {
        PlWork* u = sunk_on(this, c.ramp);
        u->edge_fall_timer = c.edge_timer;
        const f32 y = u->obj.pos[1];
        EXPECT_EQ(Ckpl_TouchDown2(u), c.lands) << c.name;
        if (c.lands) {
            EXPECT_NEAR(u->obj.pos[1], y + 0.5f, 1e-3f) << c.name;
            EXPECT_FLOAT_EQ(u->obj.speed, 1.0f) << c.name;
        } else {
            // Pushed out along the floor's normal (up and toward -X, where the
            // ramps face), both speeds damped by 0.9.
            EXPECT_GT(u->obj.pos[1], y) << c.name;
            EXPECT_LT(u->obj.pos[0], 0.5f * (c.ramp[0] + c.ramp[1])) << c.name;
            EXPECT_FLOAT_EQ(u->obj.speed, 0.9f) << c.name;
            EXPECT_FLOAT_EQ(u->obj.vec[1], -0.9f) << c.name;
            EXPECT_EQ(u->obj.accel, 0.0f) << c.name;
        }
    }
}

TEST_F(StageSix, AnAirDashIntoTheSixtyDegreeRampIsDeflected) {
    const FloorLandmarks& L = kxtools::floor_landmarks();
    const f32 g = L.ground_y, z = 0.5f * (L.ramp60[2] + L.ramp60[3]);
    PlWork* u = unit_at(L.ramp60[0] - 40.0f, g, z, 0x4000);
    ASSERT_GE(until(this, u, kPadJump, 6, 120, "crouch"), 0);
    run(u, kPadJump, 8, "boost");
    run(u, 0, 2, "fall");
    ASSERT_EQ(u->act, 7);
    // A double tap toward the ramp (+X).
    run(u, kPadUp, 1, "tap");
    run(u, 0, 1, "tap");
    for (s32 n = 0; n < 4 && u->act != 19; n++) run(u, kPadUp, 1, "tap");
    ASSERT_EQ(u->act, 19);
    // Dash on until the ramp pushes back: the unit never lands on it, and the
    // update that meets it damps the speed.
    bool deflected = false;
    for (s32 i = 0; i < 60 && !deflected; i++) {
        const f32 s = u->obj.speed;
        run(u, kPadUp, 1, "dash");
        ASSERT_NE(u->act, 8) << i;
        const f32 floor_y = GetFloorHit(u->obj.pos);
        if (u->obj.pos[0] > L.ramp60[0] && u->obj.speed < s - 0.05f) {
            deflected = true;
            EXPECT_NEAR(u->obj.pos[1], floor_y, 0.5f);
        }
    }
    EXPECT_TRUE(deflected);
    EXPECT_LT(u->obj.pos[0], L.ramp60[1]);
    if (!harness_compare_trace(trace, "stage6_ramp60", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(StageSix, RunBeginBlendsElevenAheadNineteenBehind) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    struct Case {
        u16 lever;
        s8 blend;
        f32 turn_rate;
    };
    const Case cases[] = {{kPadUp, 11, 1.0f}, {kPadDown, 19, 0.2f}};
    for (const Case& c : cases) {
        PlWork* u = unit_at(570.0f, g, 1300.0f, 0x4000);
        run(u, 0, 2, "stand");
        ASSERT_GE(until(this, u, c.lever, 1, 4, "run begin"), 0);
        EXPECT_EQ(u->mot_l.motion, 1);
        EXPECT_EQ(u->mot_l.blend, c.blend);
        EXPECT_FLOAT_EQ(u->act_work3, c.turn_rate);
        // The blend ends in the run, not before.
        s32 n = 0;
        while (u->act == 1 && n < 40) {
            run(u, c.lever, 1, "run begin");
            n++;
        }
        EXPECT_EQ(u->act, 2);
        EXPECT_GE(n, c.blend - 1);
        EXPECT_LE(n, c.blend + 1);
    }
}

// Running backwards under an upper attack, run begin turns at 0.2 of the
// rate it turns at without one.
TEST_F(StageSix, RunBeginTurnsAtAFifthUnderAnUpperAttack) {
    const f32 g = kxtools::floor_landmarks().ground_y;
    s32 turned[2] = {0, 0};
    for (s32 attack = 0; attack < 2; attack++) {
        PlWork* u = unit_at(570.0f, g, 1300.0f, 0x4000);
        run(u, 0, 2, "stand");
        ASSERT_GE(until(this, u, kPadDown, 1, 4, "run begin"), 0);
        const s32 before = u->obj.ang[1] & 0xffff;
        if (attack) u->act_flags |= 0x001;
        plnmL_run_bgn(u);
        turned[attack] = s16((u->obj.ang[1] - before) & 0xffff);
    }
    ASSERT_NE(turned[0], 0);
    EXPECT_NEAR(f32(turned[1]) / f32(turned[0]), 0.2f, 0.01f);
}

}  // namespace
