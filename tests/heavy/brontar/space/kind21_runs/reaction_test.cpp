// Space Brontars in a stage-12 battle: the entrances (type 7's boost presses,
// the types that run as type 15), the tumbling knock-back and its protection
// by hit count, a flier's pitch flight whose front lies along its flight's up,
// and a CPU kind 0x20 under the space Brontar AI.
#include <gtest/gtest.h>

#include <cmath>

#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

bool finite(const Snap& s) {
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(s.pos[i]) || !std::isfinite(s.mv[i]) || !std::isfinite(s.front[i]) ||
            !std::isfinite(s.mup[i]))
            return false;
    return true;
}

// Type 7 of kind 0x20: the boost is pressed every second update until the
// flight boost holds (action bit 0x40), and the entrance ends 30 updates
// after the unit came within 420.0 of the battle centre.
TEST(SpaceBrontarEntrance, TypeSevenPressesBoostUntilTheDashHolds) {
    SbRun r(0x20, false, "");
    r.pin_centre = true;
    r.run(560);
    EXPECT_EQ(r.at(2).app_mode, 7);
    const u32 held = r.first(2, [](const Snap& s) { return (s.flags & 0x40) != 0; });
    ASSERT_GT(held, 2u);
    for (u32 n = 2; n + 1 < held; n++)
        EXPECT_NE(r.at(n).pad & 0x80, r.at(n + 1).pad & 0x80) << "update " << n;
    const u32 near = r.first(2, [](const Snap& s) { return s.app_step == 3; });
    ASSERT_GT(near, held);
    EXPECT_EQ(r.first(2, [](const Snap& s) { return s.entry_done != 0; }), near + 30);
    for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;
}

// Entrance types other than 7 and 15, and type 7 for a kind without a space
// boost, would hold the opening for ever: they run as type 15 and end at once.
TEST(SpaceBrontarEntrance, OtherTypesRunAsTypeFifteen) {
    struct Case {
        s8 type, app;
        bool logged;
    };
    for (const Case c : {Case{0x20, 4, true}, Case{0x21, 3, true}, Case{0x27, 7, true}, Case{0x20, 15, false}}) {
        SbRun r(c.type, false, "");
        r.before.push_back({2, HarnessPoint::kUpdateStart, [c] {
                                pl_work(0)->cfg.app_mode = c.app;
                                pl_work(0)->app_kind = c.app;
                            }});
        r.run(40);
        EXPECT_EQ(r.at(2).entry_done, 1) << int(c.type) << " " << int(c.app);
        EXPECT_EQ(r.at(2).app_mode, 15);
        EXPECT_EQ(!r.with("space ma_appear_sub slot 0 entrance " + std::to_string(c.app) + " as 15").empty(),
                  c.logged);
        for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;
    }
}

// A knock-back of kind 0x21 started on update 600 with hit count `count`:
// 103 updates of tumbling flight, open to hits for a time that shrinks with
// the count, then braking to a stand with 50 updates of protection.
TEST(SpaceBrontarDamage, KnockBackFliesTumblesAndProtectsByHitCount) {
    struct Case {
        s16 count;
        u32 protected_from;   // the tick of the flight from which it is protected
    };
    constexpr u32 kHit = 600;
    for (const Case c : {Case{1, 77}, Case{2, 70}, Case{3, 55}, Case{4, 35}, Case{5, 1}}) {
        SbRun r(0x21, false, "");
        r.before.push_back({kHit, HarnessPoint::kUpdateStart, [c] {
                                PlWork* u = pl_work(0);
                                u->air_state = 1;   // in flight: a knock-back whatever the row
                                u->obj.stagger = 0;
                                u->obj.combo_count = c.count;
                                SpMaDamageSet(u, nullptr);
                            }});
        r.run(kHit + 400);
        if (c.count == 1) harness_compare_trace(r.trace, "knock1", spbrontar::kArea);
        const Snap& first = r.at(kHit);
        ASSERT_EQ(first.mode_l, 32);
        EXPECT_EQ(first.combo, c.count == 5 ? -1 : c.count);
        // Phase 0 for 103 ticks, at its start speed, the body turning.
        for (u32 k = 1; k < 103; k++) {
            const Snap& s = r.at(kHit + k - 1);
            ASSERT_EQ(s.phase_l, 0) << "tick " << k;
            EXPECT_EQ(s.speed, first.speed);
        }
        const Snap& rec = r.at(kHit + 102);
        EXPECT_EQ(rec.phase_l, 1);
        EXPECT_EQ(rec.lean_x, 0);
        EXPECT_EQ(rec.lean_z, 0);
        EXPECT_NE(r.at(kHit + 60).lean_x + r.at(kHit + 60).lean_z, 0) << "the tumble turns the body";
        u32 from = 0;
        for (u32 k = 1; k <= 103 && !from; k++)
            if (r.at(kHit + k - 1).invul == 2.0f) from = k;
        EXPECT_EQ(from, c.protected_from) << "count " << c.count;
        // Braking over 32 updates, then standing with 50 updates of protection.
        const u32 stand = r.first(kHit + 103, [](const Snap& s) { return s.mode_l == 0; });
        ASSERT_GT(stand, 0u);
        EXPECT_EQ(r.at(stand).invul, 50.0f);
        EXPECT_EQ(r.at(stand).lean_x, 0);
        EXPECT_EQ(r.at(stand - 1).speed, 0.0f);
        for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;
    }
}

// A flier pitching (lever up) while its front lies along the flight's up has
// no frame to turn in: it keeps its previous direction instead of NaN.
TEST(SpaceBrontarFlight, PitchFlightAlongTheUpKeepsItsDirection) {
    SbRun r(0x20, false, "560-900 1 up\n");
    r.pin_centre = true;
    for (u32 n = 600; n <= 900; n++)
        r.before.push_back({n, HarnessPoint::kUpdateStart, [] {
                                PlWork* u = pl_work(0);
                                for (int i = 0; i < 3; i++) u->move_vec2[i] = u->base_mat[2][i];
                            }});
    r.run(900);
    for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;
    u32 kept = 0;
    for (u32 n = 601; n <= 900; n++) {
        const Snap& s = r.at(n);
        if ((s.mode_l != 1 && s.mode_l != 2) || !(s.pad & 0x2000) || r.at(n - 1).mode_l != s.mode_l) continue;
        kept++;
        for (int i = 0; i < 3; i++) EXPECT_EQ(s.mv[i], r.at(n - 1).mv[i]) << "update " << n;
    }
    EXPECT_GT(kept, 10u);
}

// Kind 0x20 as a CPU unit under the space Brontar AI against the standing mech.
TEST(SpaceBrontarCpu, Kind20FliesUnderTheSpaceAi) {
    SbRun r(0x20, true, "");
    r.pin_centre = true;
    r.run(1200);
    const bool have = harness_compare_trace(r.trace, "cpu20", spbrontar::kArea);
    for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;
    EXPECT_GT(r.first(560, [](const Snap& s) { return s.mode_l == 1; }), 0u);
    EXPECT_GT(r.first(560, [](const Snap& s) { return s.mode_l == 2; }), 0u) << "the AI boosts";
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
