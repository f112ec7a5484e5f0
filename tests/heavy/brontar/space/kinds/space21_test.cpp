// Kind 0x21 in space through the battle-update harness on stage 12: the
// space charge cut short by a target within 18.0, a descent steered with the
// lever ahead, the braked drift that never stops before its motion ends, and
// a life that starts facing world Z.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/sp_move.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr const char* kArea = "heavy/brontar/space/kinds";

f32 dist(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}
f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The mech of slot 1 at a distance along a row of the Brontar's base matrix,
// `side` along its X row.
void place_mech(f32 ahead, f32 side) {
    PlWork* u = pl_work(0);
    PlWork* m = pl_work(1);
    for (int i = 0; i < 3; i++)
        m->obj.pos[i] = m->obj.old_pos[i] = u->obj.pos[i] + ahead * u->base_mat[2][i] + side * u->base_mat[0][i];
}

// The charge (triangle on update 560) at the mech set 45.0 ahead: the dash at
// 1.1 an update reaches it long before its 31 updates run out, and the strike
// starts on the update that finds the mech within 18.0.
TEST(SpaceBrontar21Charge, ATargetWithinEighteenEndsTheDash) {
    SbRun r(0x21, false, "560 1 triangle\n");
    r.pin_centre = true;
    r.before.push_back({500, HarnessPoint::kUpdateStart, [] { place_mech(45.0f, 0.0f); }});
    std::vector<f32> gap;   // index n - 1: the distance to the mech after update n
    bool locked = false;
    for (u32 n = 1; n <= 700; n++)
        r.before.push_back({n, HarnessPoint::kUpdateEnd, [&gap, &locked, n] {
                                gap.push_back(dist(pl_work(0)->obj.pos, pl_work(1)->obj.pos));
                                if (n == 559) locked = pl_work(0)->lock_target == &pl_work(1)->obj;
                            }});
    r.run(700);
    ASSERT_TRUE(locked) << "the mech ahead is locked when the charge starts";
    const u32 c0 = r.first(560, [](const Snap& s) { return s.mode_u == 3; });
    ASSERT_GT(c0, 0u);
    ASSERT_LT(c0, 563u);
    const u32 dash = r.first(c0, [](const Snap& s) { return s.mode_u == 3 && s.phase_u == 2; });
    ASSERT_GT(dash, 0u);
    const u32 len = r.span(dash, [](const Snap& s) { return s.mode_u == 3 && s.phase_u == 2; });
    const u32 strike = dash + len;
    EXPECT_LT(len, 31u) << "the target ended the dash";
    EXPECT_EQ(r.at(strike).phase_u, 3);
    EXPECT_LT(gap.at(strike - 1), 18.0f) << "the strike starts within 18.0";
    EXPECT_GE(gap.at(strike - 2), 18.0f) << "and not before";
    EXPECT_EQ(r.with("sp21 charge strike slot 0").size(), 1u);
}

// A descent started with the lever back and boost, then steered with the
// lever ahead: the flight's up turns from straight down toward ahead and
// down; held back all along, it stays straight down (the back bit does not
// steer). The path ahead climbs less than the straight one falls.
TEST(SpaceBrontar21Descent, TheLeverAheadSteersTheDescent) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {{"back", "600-660 1 down+cross\n"},
                          {"steered", "600-605 1 down+cross\n606-660 1 up+cross\n"}};
    f32 ahead[2] = {};
    for (int c = 0; c < 2; c++) {
        SCOPED_TRACE(cases[c].name);
        SbRun r(0x21, false, cases[c].script);
        r.pin_centre = true;
        std::vector<std::array<f32, 6>> cam;   // camera up and forward after each update
        for (u32 n = 1; n <= 700; n++)
            r.before.push_back({n, HarnessPoint::kUpdateEnd, [&cam] {
                                    const auto* m = sp_cam_mtx(pl_work(0));
                                    cam.push_back({m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]});
                                }});
        if (c == 1) r.frames = {640};
        r.frame_name = "below";
        r.area = kArea;
        r.run(700);
        if (c == 1) harness_compare_trace(r.trace, "below", kArea);
        const u32 below = r.first(600, [](const Snap& s) { return s.mode_l == 19; });
        ASSERT_GT(below, 0u);
        ASSERT_LT(below, 620u);
        const u32 n = below + 30;
        ASSERT_EQ(r.at(n).mode_l, 19);
        const Snap& s = r.at(n);
        // The camera as the state saw it: the camera moves after the units.
        // Steered, ahead is the camera's of that update; held back, it is
        // the camera's the descent took its up from, on its first update:
        // the camera turns on its own while the unit falls (it lags behind,
        // then swings as the unit sinks below its target), and the held up
        // does not follow it.
        const u32 seen = (c == 0 ? below : n) - 2;
        const f32 up[3] = {cam[n - 2][0], cam[n - 2][1], cam[n - 2][2]};
        const f32 fwd[3] = {cam[seen][3], cam[seen][4], cam[seen][5]};
        const f32 len = std::sqrt(dot(s.mup, s.mup));
        ASSERT_GT(len, 0.0f);
        const f32 a = dot(s.mup, fwd) / len, d = -dot(s.mup, up) / len;
        ahead[c] = a;
        EXPECT_GT(d, 0.2f) << "the flight's up points down";
        if (c == 0) {
            // Held back: the flight's up stays as the descent set it.
            for (u32 k = below + 1; k <= n; k++)
                for (int i = 0; i < 3; i++) ASSERT_EQ(r.at(k).mup[i], r.at(below).mup[i]) << k;
            EXPECT_LT(std::fabs(a), 0.05f) << "held back, it is not steered";
            for (u32 k = below; k < n; k++) EXPECT_EQ(r.at(k).speed, 0.0f) << k;
        } else {
            EXPECT_GT(a, 0.3f) << "steered ahead";
        }
    }
    EXPECT_GT(ahead[1], ahead[0] + 0.3f);
}

// A slide from a hit without an attack row (power index 4): 1.7 braking by
// 0.085 an update, then held at 0.41 until the reaction motion ends.
TEST(SpaceBrontar21Damage, TheDriftNeverStopsBeforeItsMotionEnds) {
    constexpr u32 kHit = 600;
    SbRun r(0x21, false, "");
    r.pin_centre = true;
    r.before.push_back({kHit, HarnessPoint::kUpdateStart, [] {
                            PlWork* u = pl_work(0);
                            u->air_state = 0;
                            u->obj.stagger = 0;
                            u->obj.combo_count = 1;
                            SpMaDamageSet(u, nullptr);
                        }});
    r.run(kHit + 200);
    ASSERT_EQ(r.at(kHit).mode_l, 32);
    EXPECT_NEAR(r.at(kHit).speed, 1.7f - 0.085f, 1e-4f);
    const u32 len = r.span(kHit, [](const Snap& s) { return s.mode_l == 32; });
    ASSERT_GT(len, 20u);
    ASSERT_LT(len, 200u);
    u32 held = 0;
    for (u32 n = kHit; n < kHit + len; n++) {
        const Snap& s = r.at(n);
        EXPECT_GE(s.speed, 0.41f) << n;
        EXPECT_GE(dist(s.pos, r.at(n - 1).pos), 0.41f - 1e-3f) << "it drifts on update " << n;
        held += s.speed == 0.41f && s.accel == 0.0f;
    }
    EXPECT_GT(held, 5u) << "the speed settles at its minimum";
    EXPECT_EQ(r.at(kHit + len).mode_l, 0) << "standing once the motion ended";
}

// A life starts facing world Z with world Y up, whatever orientation the
// record held before: the record is rolled a quarter turn before the set-up,
// and the type-7 entrance from (968, 0, 668) then faces the battle centre
// straight along Z, upright.
TEST(SpaceBrontar21Life, ALifeStartsFacingWorldZ) {
    SbRun r(0x21, false, "");
    r.config.calls.push_back({1, HarnessPoint::kSetUp, [] {
                                  PlWork* u = pl_work(0);
                                  const f32 rolled[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
                                  std::memcpy(u->base_mat, rolled, sizeof rolled);
                              }});
    r.run(2);
    const Snap& s = r.at(1);
    EXPECT_EQ(s.pos[0], 968.0f);
    EXPECT_EQ(s.pos[2], 668.0f);
    EXPECT_NEAR(s.front[2], 1.0f, 1e-3f);
    EXPECT_NEAR(s.up[1], 1.0f, 1e-3f) << "upright, not rolled";
    EXPECT_NEAR(s.up[0], 0.0f, 1e-3f);
    EXPECT_FALSE(r.with("space ma_appear_init slot 0 type 7 at 968.000 0.000 668.000 front 0.0000 0.0000 1.0000").empty());
}

}  // namespace
