// Type 0x01's melee families in the duel on stage 0: the standing combo's
// window and branch, the jump attack's speed in row 7, the step attack's hop,
// the spin attack's half turns and the full-turn spin. The combo run goes
// into a golden trace.
#include <cmath>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl01.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }
s32 turned(s32 from, s32 to) { return s16(to - from); }

struct ComboCase {
    f32 press_at;   // upper frame of the first swing at which melee is pressed again
    bool second;    // the second swing follows
};
class Type01StandingCombo : public ::testing::TestWithParam<ComboCase> {};

// A dummy beyond the reach: the turn (at most 10 frames), the dash at 1.4,
// the first swing within reach; a press with the upper frame in [8, 18)
// gives the second swing at lower frame 38.
TEST_P(Type01StandingCombo, WindowDecidedAtLower38) {
    const ComboCase c = GetParam();
    Duel d(0x01, 0, 30.0f);
    d.config.script = "300 1 triangle\n";
    if (c.second) {
        d.golden_frames({330, 390}, "unit/types/type01", "type01_combo");
    }
    d.presses.push_back({[f = c.press_at](const PlWork* u) {
                             return u->mode_l == 48 && u->act_l.phase == 3 && u->mot_u.key_time >= f;
                         },
                         kPadMelee});
    d.run(440);
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 0, 1); });
    const Snap* dash = d.first([](const Snap& s) { return melee(s, 0, 2); });
    const Snap* swing = d.first([](const Snap& s) { return melee(s, 0, 3); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(turn->grp_l, 2);
    EXPECT_EQ(turn->mot_l, 0);
    EXPECT_LE(dash->update - turn->update, 11u);
    EXPECT_FLOAT_EQ(dash->speed, 1.4f);
    EXPECT_EQ(swing->mot_l, 1);
    EXPECT_LT(swing->dist, 16.0f + 1.4f);
    const Snap* at12 = d.first([](const Snap& s) { return melee(s, 0, 3) && s.key_l >= 12.0f; });
    ASSERT_NE(at12, nullptr);
    EXPECT_FLOAT_EQ(at12->speed, 0.4027f);
    const Snap* second = d.first([](const Snap& s) { return melee(s, 0, 4); });
    if (c.second) {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 2);
        EXPECT_FLOAT_EQ(second->speed, 0.3611f);
        EXPECT_EQ(second->combo, 0);
        const Snap* before = d.at(second->update - 1);
        EXPECT_LT(before->key_l, 38.0f);
        EXPECT_GE(before->key_l, 37.0f);
    } else {
        EXPECT_EQ(second, nullptr);
        const Snap* at38 = d.first([](const Snap& s) { return melee(s, 0, 3) && s.key_l >= 38.0f; });
        ASSERT_NE(at38, nullptr);
        EXPECT_EQ(at38->speed, 0.0f);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);   // the swing reached the dummy
    if (c.second && !harness_compare_trace(d.trace, "type01_combo", "unit/types/type01"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type01, Type01StandingCombo,
                         ::testing::Values(ComboCase{7.0f, false}, ComboCase{8.0f, true}, ComboCase{18.0f, false}));

// A jump attack chosen in row 7 (the air dash) that must turn before its dive
// divides its speed by 16 twice: 1/256 is left.
TEST(Type01Jump, RowSevenKeepsA256thOfItsSpeed) {
    Duel d(0x01, 0, 80.0f);
    // A jump, then an air dash (the lever tapped twice), and melee in the dash.
    d.config.script = "300-400 1 cross\n372 1 up\n375-385 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act >= 19 && u->act <= 21 && u->obj.speed > 0.5f; },
                         kPadMelee});
    d.run(480);
    const Snap* wait = d.first([](const Snap& s) { return melee(s, 1, 1); });
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->atk_row, 7);
    EXPECT_EQ(wait->grp_l, 0);
    EXPECT_EQ(wait->mot_l, 6);
    const f32 before = d.at(wait->update - 1)->speed;
    EXPECT_NEAR(wait->speed, before / 256.0f, before / 256.0f * 0.1f);
    const Snap* dive = d.first([](const Snap& s) { return melee(s, 1, 2); });
    ASSERT_NE(dive, nullptr);
    EXPECT_LE(dive->update - wait->update, 11u);
    const Snap* swing = d.first([](const Snap& s) { return melee(s, 1, 3); });
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->grp_l, 2);
    EXPECT_EQ(swing->mot_l, 3);
}

// The step attack (melee during a step): the first swing, the hop at lower
// frame 8 (0.5 ahead, 0.8024 up, thrusters for 27 frames); a press in the
// window [8, 20) gives the second swing at lower 33; then the landing.
TEST(Type01Step, HopsAtLowerEight) {
    Duel d(0x01, 0, 14.0f);
    d.config.script = "300 1 up\n302-316 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act == 17; }, kPadMelee});
    d.presses.push_back({[](const PlWork* u) { return u->mode_l == 48 && u->act_l.phase == 4 && u->mot_l.key_time >= 12.0f; },
                         kPadMelee});
    d.run(420);
    const Snap* first = d.first([](const Snap& s) { return melee(s, 2, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->atk_row, 11);
    EXPECT_EQ(first->grp_l, 2);
    EXPECT_EQ(first->mot_l, 6);
    const Snap* hop = d.first([](const Snap& s) { return melee(s, 2, 4); });
    ASSERT_NE(hop, nullptr);
    EXPECT_GE(hop->key_l, 8.0f);
    EXPECT_LT(d.at(hop->update - 1)->key_l, 8.0f);
    EXPECT_FLOAT_EQ(hop->speed, 0.5f);
    EXPECT_NEAR(hop->speed_y, 0.8024f, 1e-4f);
    EXPECT_EQ(hop->thrust, 27);
    EXPECT_GT(d.at(hop->update + 5)->pos[1], hop->pos[1]);
    const Snap* second = d.first([](const Snap& s) { return melee(s, 2, 5); });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mot_l, 7);
    EXPECT_LT(d.at(second->update - 1)->key_l, 33.0f);
    EXPECT_NEAR(second->speed, 1.0f / 12.0f, 1e-3f);
    const Snap* land = d.first([](const Snap& s) { return melee(s, 2, 6); });
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The spin attack (melee with jump on the ground): half a turn back in the 26
// frames from lower 18 to 44; a press in its window gives the second part,
// half a turn in the 24 frames from lower 2 to 26; it ends facing where the
// spin stopped.
TEST(Type01Spin, HalfTurnsIn26And24Frames) {
    Duel d(0x01, 0, 14.0f);
    d.config.script = "300 1 r2\n";
    d.presses.push_back({[](const PlWork* u) { return u->mode_l == 48 && u->act_l.phase == 2 && u->mot_l.key_time >= 20.0f; },
                         kPadMelee});
    d.run(460);
    auto at = [&](u8 phase, f32 frame) {
        return d.first([phase, frame](const Snap& s) { return melee(s, 3, phase) && s.key_l >= frame; });
    };
    const Snap *a18 = at(2, 18.0f), *a44 = at(2, 44.0f), *b2 = at(3, 2.0f), *b26 = at(3, 26.0f);
    ASSERT_NE(a18, nullptr);
    ASSERT_NE(a44, nullptr);
    ASSERT_NE(b2, nullptr);
    ASSERT_NE(b26, nullptr);
    EXPECT_EQ(a18->atk_row, 8);
    // 26 updates at 1260 (32768 / 26 truncated), 24 at 1365.
    EXPECT_EQ(turned(a18->yaw, a44->yaw), -26 * 1260);
    EXPECT_EQ(turned(b2->yaw, b26->yaw), s16(-24 * 1365));
    EXPECT_EQ(b2->mot_l, 9);
    const Snap& last = d.snaps.back();
    EXPECT_EQ(last.mode_l, 0);
    const Snap* end = d.first([](const Snap& s) { return s.mode_l == 0; }, b26->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->move_dir, end->yaw);
}

// The full-turn spin (melee on landing): a whole turn forward in 42 frames.
TEST(Type01Spin, FullTurnIn42Frames) {
    Duel d(0x01, 0, 14.0f);
    d.config.script = "300-330 1 cross\n";
    d.presses.push_back({[](const PlWork* u) { return u->act == 8; }, kPadMelee});
    d.run(520);
    const Snap* main = d.first([](const Snap& s) { return melee(s, 4, 2); });
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->atk_row, 9);
    EXPECT_EQ(main->mot_l, 10);
    const Snap* stop = d.first([](const Snap& s) { return melee(s, 4, 2) && s.key_l >= 42.0f; });
    ASSERT_NE(stop, nullptr);
    // From the swing's start to lower 42 the unit turns about once round.
    s32 total = 0;
    for (u32 n = main->update + 1; n <= stop->update; n++) total += s32(u16(d.at(n)->yaw - d.at(n - 1)->yaw));
    EXPECT_NEAR(total, 65536 - 2 * 1560, 3 * 1560);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

}  // namespace
