// Kinds 0x24 and 0x25 in space on a pad script through the battle-update
// harness on stage 12, against the type-0x00 mech of team 1 set ahead: the
// melee button starts 0x24's space melee (turn, dash, the strikes) or 0x25's
// space charge (turn, dash until 35.0, the strike); the shot button starts
// the space aimed shot, whose turn waits for the facing however long it
// takes, then 10 updates before the shot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/heavy/brontar/space/kind21_runs/space_run.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr const char* kArea = "heavy/brontar/space/kinds";

// The mech of slot 1 `ahead` along the Brontar's front.
void place_mech(f32 ahead) {
    PlWork* u = pl_work(0);
    PlWork* m = pl_work(1);
    for (int i = 0; i < 3; i++) m->obj.pos[i] = m->obj.old_pos[i] = u->obj.pos[i] + ahead * u->base_mat[2][i];
}

TEST(SpaceBrontar2425Attacks, MeleeOrChargeAndTheAimedShot) {
    struct Case {
        s8 kind;
        const char* name;
        const char* shot_line;   // the trace line of the aimed shot
        u8 dash_phase;           // the upper phase of the melee's dash
    };
    bool all = true;
    for (const Case c : {Case{0x24, "sp24", "ma24 aimed shot slot 0", 2}, Case{0x25, "sp25", "ma25 beam slot 0", 2}}) {
        SCOPED_TRACE(c.name);
        // The pads are live from update 225; left alone a flier drifts out of
        // the area and the auto-pilot takes the pad from about update 580.
        SbRun r(c.kind, false, "260 1 triangle\n420 1 square\n");
        r.pin_centre = true;
        for (u32 n = 240; n <= 520; n++)
            r.before.push_back({n, HarnessPoint::kUpdateEnd, [] { ASSERT_EQ(pl_work(0)->auto_pilot, 0); }});
        r.before.push_back({240, HarnessPoint::kUpdateStart, [] { place_mech(120.0f); }});
        bool locked[2] = {};
        r.before.push_back({259, HarnessPoint::kUpdateEnd, [&locked] { locked[0] = pl_work(0)->lock_target != nullptr; }});
        r.before.push_back({400, HarnessPoint::kUpdateStart, [] { place_mech(120.0f); }});
        r.before.push_back({419, HarnessPoint::kUpdateEnd, [&locked] { locked[1] = pl_work(0)->lock_target != nullptr; }});
        r.frames = {290};
        r.frame_name = c.name;
        r.area = kArea;
        r.run(520);
        all = harness_compare_trace(r.trace, c.name, kArea) && all;
        for (const Snap& s : r.snaps)
            for (int i = 0; i < 3; i++) ASSERT_TRUE(std::isfinite(s.pos[i])) << s.update;
        EXPECT_TRUE(locked[0]);
        EXPECT_TRUE(locked[1]);

        // The melee button: upper mode 3, its turn, its dash toward the mech,
        // then back to the space footwork.
        const u32 m0 = r.first(260, [](const Snap& s) { return s.mode_u == 3; });
        ASSERT_GT(m0, 0u);
        ASSERT_LT(m0, 264u);
        const u32 dash = r.first(m0, [c](const Snap& s) { return s.mode_u == 3 && s.phase_u == c.dash_phase; });
        ASSERT_GT(dash, 0u);
        EXPECT_LE(dash - m0, 11u) << "the turn is limited";
        const u32 m_end = r.first(dash, [](const Snap& s) { return s.mode_u != 3; });
        ASSERT_GT(m_end, 0u);
        ASSERT_LT(m_end, 400u);
        EXPECT_NE(r.at(m_end - 1).pos[2], r.at(m0).pos[2]) << "the melee moved the unit";

        // The shot button: upper mode 5; the turn (phase 1) until facing,
        // 10 updates of waiting (phase 2), the shot, then the recovery.
        const u32 s0 = r.first(420, [](const Snap& s) { return s.mode_u == 5; });
        ASSERT_GT(s0, 0u);
        ASSERT_LT(s0, 424u);
        const u32 turn = r.span(s0, [](const Snap& s) { return s.mode_u == 5 && s.phase_u == 1; });
        const u32 wait = r.span(s0 + turn, [](const Snap& s) { return s.mode_u == 5 && s.phase_u == 2; });
        EXPECT_GE(wait, 9u);
        EXPECT_LE(wait, 10u);
        EXPECT_EQ(r.at(s0 + turn + wait).phase_u, 3) << "fired";
        EXPECT_EQ(r.with(c.shot_line).size(), 1u);
        const u32 s_end = r.first(s0, [](const Snap& s) { return s.mode_u != 5; });
        ASSERT_GT(s_end, 0u);
    }
    if (!all) GTEST_SKIP() << "baseline written";
}

}  // namespace
