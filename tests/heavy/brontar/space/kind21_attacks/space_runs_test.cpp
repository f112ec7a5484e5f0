// Space Brontar runs on a pad script through the battle-update harness: kind
// 0x21's four steps and tumble, the auto-pilot's start and hand-back, kind
// 0x29's space turning shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/system_work.h"
#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "world/pose.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

f32 centre_dist(const Snap& s) {
    const f32 d[3] = {s.pos[0] - 968.0f, s.pos[1], s.pos[2] - 968.0f};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// A double tap of each lever direction: a step each, 20 updates counted from
// the update its motion ended, then the step end; the side steps go opposite
// ways across the front and back steps' line.
TEST(SpaceBrontar21Runs, FourStepsOfTwentyUpdatesAfterTheirMotion) {
    struct Tap {
        u32 at;
        const char* lever;
    };
    const Tap taps[] = {{600, "right"}, {800, "left"}, {1000, "up"}, {1200, "down"}};
    std::string script;
    for (const Tap& t : taps)
        script += std::to_string(t.at) + "-" + std::to_string(t.at + 1) + " 1 " + t.lever + "\n" +
                  std::to_string(t.at + 3) + "-" + std::to_string(t.at + 4) + " 1 " + t.lever + "\n";
    SbRun r(0x21, false, script);
    r.pin_centre = true;
    r.run(1300);
    f32 way[4][3] = {};
    for (int i = 0; i < 4; i++) {
        const Tap& t = taps[i];
        SCOPED_TRACE(t.lever);
        const u32 step = r.first(t.at, [](const Snap& s) { return s.mode_l == 10; });
        ASSERT_GT(step, 0u);
        ASSERT_LT(step, t.at + 8);
        const u32 played = r.first(step, [](const Snap& s) { return s.mode_l == 10 && s.act_l == 2; });
        ASSERT_GT(played, 0u);
        EXPECT_EQ(r.first(played, [](const Snap& s) { return s.act_l == 4; }), played + 19);
        EXPECT_EQ(r.at(played + 20).mode_l, 11);
        for (u32 n = step; n < played + 20; n++) ASSERT_EQ(r.at(n).mode_l, 10) << n;
        for (int k = 0; k < 3; k++) way[i][k] = r.at(played).pos[k] - r.at(step - 1).pos[k];
        EXPECT_GT(std::sqrt(dot(way[i], way[i])), 5.0f);
    }
    const f32 side = std::sqrt(dot(way[0], way[0]) * dot(way[1], way[1]));
    const f32 line = std::sqrt(dot(way[2], way[2]) * dot(way[3], way[3]));
    EXPECT_LT(dot(way[0], way[1]), -0.9f * side) << "right and left go opposite ways";
    EXPECT_LT(dot(way[2], way[3]), -0.9f * line) << "forward and back go opposite ways";
    EXPECT_LT(std::fabs(dot(way[0], way[2])), 0.2f * std::sqrt(dot(way[0], way[0]) * dot(way[2], way[2])));
}

// The free area's edge lies 450.0 from the battle centre. Kind 0x20 left
// alone drifts outward after its entrance: 40.0 past the edge the pad stays
// the pilot's, 50.0 past it (as the update starts) the auto-pilot takes
// over; it flies the unit back and hands the pad back on the update after
// the one that found it within 420.0. (Kinds 0x21 and 0x29 take the mechs'
// auto-pilot.)
TEST(SpaceBrontar20Runs, AutoPilotStartsFiftyPastTheAreaAndHandsBackInside420) {
    SbRun r(0x20, false, "");
    r.pin_centre = true;
    r.run(900);
    const u32 start = r.first(200, [](const Snap& s) { return s.auto_pilot != 0; });
    ASSERT_GT(start, 202u);
    EXPECT_GE(centre_dist(r.at(start - 1)), 500.0f);
    EXPECT_LT(centre_dist(r.at(start - 2)), 500.0f);
    u32 past40 = 0;
    for (u32 n = 200; n < start; n++) past40 += centre_dist(r.at(n)) >= 490.0f;
    EXPECT_GE(past40, 3u) << "40.0 past the edge is not enough";
    EXPECT_EQ(r.with("space auto-pilot slot 0 mode 1 past").size(), 1u);
    const u32 found = r.first(start, [](const Snap& s) { return s.auto_step == 2; });
    ASSERT_GT(found, start);
    EXPECT_LE(centre_dist(r.at(found - 1)), 420.0f);
    EXPECT_GT(centre_dist(r.at(found - 2)), 420.0f);
    for (u32 n = start; n <= found; n++) ASSERT_NE(r.at(n).auto_pilot, 0) << n;
    EXPECT_EQ(r.at(found + 1).auto_pilot, 0) << "the pad comes back the update after";
    EXPECT_EQ(r.with("space auto-pilot slot 0 ends").size(), 1u);
}

}  // namespace

namespace {

// Kind 0x29 in space against the locked mech ahead: the main weapon starts
// the space turning shot (the aim zones have no Brontar rows, so any aim
// point off the exact front is a turning column); the turn ends facing the
// aim point within the 11 updates its 10.0 of motion time allow, then the
// search, the shot on the 17th main update and 70 updates of recovery, ended
// through the space setter. (A mech set aside or behind by hand drops the
// pilot's lock, and the aim point then lies ahead, so the turn's give-up is
// not reached in a run.)
TEST(SpaceBrontar29Runs, TurningShotTurnsSearchesFiresAndRecovers) {
    SbRun r(0x29, false, "600 1 square\n");
    r.pin_centre = true;
    bool locked = false;
    r.before.push_back({601, HarnessPoint::kUpdateEnd, [&locked] { locked = pl_work(0)->lock_target != nullptr; }});
    r.run(760);
    EXPECT_TRUE(locked) << "the mech ahead stays locked";
    const u32 s0 = r.first(600, [](const Snap& s) { return s.mode_u == 4; });
    ASSERT_GT(s0, 0u);
    ASSERT_LT(s0, 604u);
    EXPECT_EQ(r.at(s0).act_u, 1) << "the turning shot";
    EXPECT_EQ(r.at(s0).mode_l, -2);
    u32 turn = 0;
    while (r.at(s0 + turn).mode_u == 4 && r.at(s0 + turn).phase_u == 1) turn++;
    EXPECT_GE(turn, 1u);
    EXPECT_LE(turn, 11u);
    u32 main = s0 + turn;
    while (r.at(main).phase_u == 2) main++;
    EXPECT_LE(main - (s0 + turn), 16u);
    u32 fire = main;
    while (r.at(fire).phase_u == 3) fire++;
    EXPECT_EQ(fire - main, 17u) << "the shot on the 17th main update";
    u32 end = fire;
    while (r.at(end).mode_u == 4) end++;
    EXPECT_EQ(end - fire, 70u);
    EXPECT_EQ(r.at(end).mode_l, 0);
    EXPECT_EQ(r.with("ma29 beams slot 0").size() + r.with("ma29 click slot 0").size(), 1u);
}

}  // namespace

namespace {

// The knock-back's tumble turns the body in the pose: the leans are the
// record's body tilts, which the node-matrix builder applies to node 1.
TEST(SpaceBrontar21Runs, TheTumbleTiltsTheBodyNode) {
    constexpr u32 kHit = 600;
    SbRun r(0x21, false, "");
    r.pin_centre = true;
    r.before.push_back({kHit, HarnessPoint::kUpdateStart, [] {
                            PlWork* u = pl_work(0);
                            u->air_state = 1;
                            u->obj.stagger = 0;
                            u->obj.combo_count = 1;
                            SpMaDamageSet(u, nullptr);
                        }});
    f32 tilted = 0.0f;
    s32 lean = 0;
    r.before.push_back({kHit + 60, HarnessPoint::kUpdateEnd, [&tilted, &lean] {
                            PlWork* u = pl_work(0);
                            lean = u->tilt_z;
                            f32 with[3][3];
                            for (int i = 0; i < 3; i++)
                                for (int k = 0; k < 3; k++) with[i][k] = u->parts_mtx[1][i][k];
                            const s32 tx = u->tilt_x, tz = u->tilt_z;
                            u->tilt_x = u->tilt_z = 0;
                            MaMakeMat(u);
                            for (int i = 0; i < 3; i++)
                                for (int k = 0; k < 3; k++) tilted = std::max(tilted, std::fabs(with[i][k] - u->parts_mtx[1][i][k]));
                            u->tilt_x = tx;
                            u->tilt_z = tz;
                            MaMakeMat(u);
                        }});
    r.run(kHit + 70);
    ASSERT_EQ(r.at(kHit).mode_l, 32);
    EXPECT_NE(lean, 0) << "the tumble has banked the body (lean_z is tilt_z)";
    EXPECT_GT(tilted, 0.05f) << "node 1 carries the lean";
}

}  // namespace
