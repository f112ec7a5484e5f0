// Type 0x05's melee families in the duel on stage 0: the three-slash combo
// with its wait, dash and two branch frames, the step slash's dash, the
// spinning slash's press count, the diving strike's late landing and the
// air-dash rush that bounces off after its hit stop. The combo run goes into
// a golden trace with frame hashes.
#include <cmath>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl05.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

// The blade in hand from the first recorded update, so that the families
// start without the exchange.
void blade_in_hand(u32 n) {
    if (n != duel::kRecord) return;
    PlWork* u = pl_work(0);
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
    u->glow_state = 1;
}

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }
auto in_phase(u8 action, u8 phase) {
    return [action, phase](const Snap& s) { return melee(s, action, phase); };
}
// A melee press while the family is in `phase` and the upper frame has reached `from`.
duel::Press press_in(u8 action, u8 phase, f32 from) {
    return {[action, phase, from](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->mot_u.key_time >= from;
            },
            kPadMelee};
}

struct ComboCase {
    f32 press_at;   // upper frame of each slash at which melee is pressed again
    s32 slashes;    // the slashes that follow
};
class ThreeSlashes : public ::testing::TestWithParam<ComboCase> {};

// A dummy beyond 18: the turn (at most 8 frames), the dash at 1.4 for at most
// 25 frames, the first slash; a press below upper frame 20 brings the second
// slash at lower frame 24 and, pressed again, the third at lower frame 26.
TEST_P(ThreeSlashes, PressesBelowUpperTwentyDecideAtLowerTwentyFourAndTwentySix) {
    const ComboCase c = GetParam();
    Duel d(0x05, 0, 45.0f);
    d.config.script = "300 1 triangle\n";
    const bool golden = c.slashes == 3;
    if (golden) {
        d.golden_frames({345, 400}, "unit/types/type05", "type05_combo");
    }
    d.presses.push_back(press_in(0, 3, c.press_at));
    d.presses.push_back(press_in(0, 4, c.press_at));
    d.run(470);
    const Snap* wait = d.first(in_phase(0, 1));
    const Snap* dash = d.first(in_phase(0, 2));
    const Snap* first = d.first(in_phase(0, 3));
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(wait->grp_l, 2);
    EXPECT_EQ(wait->mot_l, 1);
    EXPECT_LE(dash->update - wait->update, 9u);
    EXPECT_FLOAT_EQ(dash->speed, 1.4f);
    EXPECT_LE(first->update - dash->update, 26u);
    EXPECT_EQ(first->mot_l, 2);
    EXPECT_FLOAT_EQ(first->speed, 0.5147f);
    EXPECT_LT(d.at(first->update - 1)->dist, 18.0f + 1.4f);
    const Snap* second = d.first(in_phase(0, 4));
    const Snap* third = d.first(in_phase(0, 5));
    if (c.slashes >= 2) {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 3);
        EXPECT_FLOAT_EQ(second->speed, 0.3462f);
        const Snap* before = d.at(second->update - 1);
        EXPECT_LT(before->key_l, 24.0f);
        EXPECT_GE(before->key_l, 23.0f);
    } else {
        EXPECT_EQ(second, nullptr);
    }
    if (c.slashes == 3) {
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->mot_l, 4);
        const Snap* before = d.at(third->update - 1);
        EXPECT_LT(before->key_l, 26.0f);
        EXPECT_GE(before->key_l, 25.0f);
        const Snap* late = d.first([](const Snap& s) { return melee(s, 0, 5) && s.key_l >= 59.0f; });
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->speed, 0.0f);
    } else {
        EXPECT_EQ(third, nullptr);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);   // the slashes reached the dummy
    if (golden && !harness_compare_trace(d.trace, "type05_combo", "unit/types/type05")) GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type05, ThreeSlashes,
                         ::testing::Values(ComboCase{10.0f, 3}, ComboCase{21.0f, 1}));

// The step slash (melee during a step): the turn, the dash at 0.88 that ends
// within 13 of the target or at lower frame 31 of the turn motion, then the
// slash.
TEST(Type05Step, DashesAtPointEightyEight) {
    Duel d(0x05, 0, 40.0f);
    d.config.script = "300 1 up\n302-316 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act == 17; }, kPadMelee});
    d.run(440);
    const Snap* dash = d.first(in_phase(5, 2));
    const Snap* slash = d.first(in_phase(5, 3));
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(dash->atk_row, 11);
    EXPECT_FLOAT_EQ(dash->speed, 0.88f);
    EXPECT_EQ(dash->mot_l, 1);
    const Snap* before = d.at(slash->update - 1);
    EXPECT_TRUE(before->dist < 13.0f + 0.88f || before->key_l >= 30.0f) << before->dist << " " << before->key_l;
    EXPECT_EQ(slash->mot_l, 5);
    EXPECT_FLOAT_EQ(slash->speed, 0.5147f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The spinning slash (melee on landing) without a target starts at a count
// of -1: both swings follow without a press, and with two; exactly one press
// brings the count to 0 and stops the combo after the first swing.
class SpinPresses : public ::testing::TestWithParam<int> {};
TEST_P(SpinPresses, SwingsTwiceUnlessExactlyOnePressLands) {
    const int presses = GetParam();
    Duel d(0x05, 0, 400.0f, 0x8000);   // far behind: no target
    d.lock = false;
    d.config.script = "300-330 1 cross\n";
    d.presses.push_back({[](const PlWork* u) { return u->act == 8; }, kPadMelee});
    for (int i = 0; i < presses; i++) d.presses.push_back(press_in(4, 2, 3.0f + 6.0f * f32(i)));
    d.run(480, blade_in_hand);
    const Snap* first = d.first(in_phase(4, 2));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->atk_row, 9);
    EXPECT_EQ(first->mot_l, 6);
    EXPECT_FLOAT_EQ(first->speed, 1.3264f);
    EXPECT_EQ(first->combo, -1);
    const Snap* second = d.first(in_phase(4, 3));
    if (presses == 1) {
        EXPECT_EQ(second, nullptr);
    } else {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 7);
        EXPECT_FLOAT_EQ(second->speed, 0.1154f);
        EXPECT_LT(d.at(second->update - 1)->key_l, 31.0f);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type05, SpinPresses, ::testing::Values(0, 1, 2));

// The diving strike (melee in a jump): the dive that comes within 10 of the
// target goes on in the air and lands only once its motion time has reached
// 23, with the landing strike.
TEST(Type05Dive, WithinTenLandsAfterTwentyThree) {
    Duel d(0x05, 0, 30.0f);
    d.config.script = "300-368 1 cross\n372 1 r2\n";
    d.run(460, blade_in_hand);
    const Snap* dive = d.first(in_phase(2, 2));
    const Snap* norm = d.first(in_phase(2, 3));
    const Snap* land = d.first(in_phase(2, 4));
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(norm, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(dive->atk_row, 13);
    EXPECT_EQ(dive->mot_l, 8);
    EXPECT_LT(norm->update, land->update);
    EXPECT_GE(d.at(land->update - 1)->key_l, 23.0f - 1.1f);
    EXPECT_LT(d.at(land->update - 1)->key_l, 23.0f);
    EXPECT_EQ(land->mot_l, 9);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(land->air, 0);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The leap (melee with jump on the ground) without a target: a flat arc to
// the floor 20 ahead along the goal, landing with the strike.
TEST(Type05Leap, WithoutATargetLeapsTwentyAhead) {
    Duel d(0x05, 0, 80.0f);
    d.lock = false;
    d.config.script = "300 1 r2\n";
    d.run(420, blade_in_hand);
    const Snap* leap = d.first(in_phase(3, 2));
    const Snap* land = d.first(in_phase(3, 3));
    ASSERT_NE(leap, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(leap->atk_row, 8);
    EXPECT_EQ(leap->mot_l, 8);
    const Snap* start = d.at(leap->update - 1);
    const f32 dx = land->pos[0] - start->pos[0], dz = land->pos[2] - start->pos[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 20.0f, 1.5f);
    EXPECT_NEAR(land->update - leap->update, 29u, 2u);
    EXPECT_EQ(land->mot_l, 9);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The rush (melee in an air dash): homing within an eighth of a turn; the
// swing connects, the unit holds still through its hit stop, then bounces up
// at 1.5 with no speed across, its goal turned half a turn.
TEST(Type05Rush, BouncesUpAfterTheHitStop) {
    Duel d(0x05, 0, 40.0f);
    d.config.script = "300-400 1 cross\n372 1 up\n375-385 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act >= 19 && u->act <= 21 && u->obj.speed > 0.5f; },
                         kPadMelee});
    // The dummy's reaction gives the attacker no hit stop here: the first
    // update after the swing connects starts four frames of it.
    std::vector<u8> stop(600, 0), given(600, 0);
    bool stopped = false;
    d.each_end = [&](u32 n) {
        PlWork* u = pl_work(0);
        if (u->obj.given_hit && !stopped && u->mode_l == 48 && u->act_l.phase == 2) {
            stopped = true;
            u->obj.hit_stop = 4;
        }
        stop[n] = u->obj.hit_stop;
        given[n] = u->obj.given_hit;
    };
    d.run(520, blade_in_hand);
    const Snap* rush = d.first(in_phase(6, 2));
    const Snap* bounce = d.first(in_phase(6, 3));
    ASSERT_NE(rush, nullptr);
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(rush->atk_row, 7);
    EXPECT_EQ(bounce->mot_l, 12);
    EXPECT_FLOAT_EQ(bounce->speed_y, 1.5f);
    EXPECT_EQ(bounce->speed, 0.0f);
    const Snap* before = d.at(bounce->update - 1);
    EXPECT_EQ(u16(bounce->move_dir - before->move_dir), 0x8000);
    EXPECT_EQ(stop[bounce->update], 0);
    EXPECT_GT(stop[bounce->update - 1], 0);
    // Between the hit and the bounce the unit held still through the stop.
    u32 hit = rush->update;
    while (hit < bounce->update && !given[hit]) hit++;
    EXPECT_GE(bounce->update - hit, 4u);
    for (u32 n = hit + 1; n < bounce->update; n++) {
        EXPECT_EQ(d.at(n)->speed, 0.0f) << n;
        EXPECT_EQ(d.at(n)->speed_y, 0.0f) << n;
        EXPECT_FLOAT_EQ(d.at(n)->pos[0], d.at(hit + 1)->pos[0]) << n;
    }
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
}

}  // namespace
