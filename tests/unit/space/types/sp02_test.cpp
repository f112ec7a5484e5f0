// Type 0x02's attacks in space end to end on stage 12: the two-hit combo
// from the gun (change-over, lunges, branch), the reverse combo's certain
// second hit, the rush's dash to 40, the dive's climb, wait and drop, and
// the vulcan's pairs. The combo run is a golden trace.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl02.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

// The saber in the hand from the start, so the melee families skip the change-over.
void saber(PlWork* u) {
    if (u->weapon_in_hand == 1 && u->mode_l < 48) u->weapon_in_hand = 0;
}


// From the gun: the change-over swaps at upper frame 5; the first hit lunges
// 0.89, a press in its window chains the second at lower 19 with 0.82.
TEST(SpaceType02, TwoHitComboFromTheGun) {
    SpaceRun r(0, 0x02);
    r.presses.push_back({[](const PlWork* u) { return idle(u) && u->weapon_in_hand == 1; }, kPadMelee});
    r.presses.push_back({[](const PlWork* u) { return idle(u) && u->weapon_in_hand == 0; }, kPadMelee});
    r.combo_press(0, 4);
    r.run(640, "sp02_combo");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    const Snap* swapped = r.saber_out(kPl02RifleBit);
    ASSERT_NE(swapped, nullptr);
    const Snap* hit1 = r.first_step(0, 4);
    const Snap* hit2 = r.first_step(0, 5);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_EQ(hit1->mot_l, 2);
    EXPECT_FLOAT_EQ(hit1->speed, 0.89f);
    EXPECT_EQ(hit2->mot_l, 3);
    EXPECT_FLOAT_EQ(hit2->speed, 0.82f);
    r.expect_branch(hit2, 19.0f);
}

// The reverse combo plays both hits without a request: the second at 19.
TEST(SpaceType02, ReverseComboPlaysBothHits) {
    SpaceRun r(0, 0x02);
    r.held = saber;
    r.begin(idle, &Sp02_Atck_Norm_Dat, 6);
    r.run(600);
    const Snap* hit1 = r.first_step(4, 3);
    const Snap* hit2 = r.first_step(4, 4);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_FLOAT_EQ(hit1->speed, 1.2f);
    EXPECT_EQ(hit2->mot_l, 8);
    EXPECT_FLOAT_EQ(hit2->speed, 1.1f);
    r.expect_branch(hit2, 19.0f);
}

// The rush dashes at 1.9 until the target is within 40 (or 20 frames pass),
// then strikes; the strike brakes at lower frame 25.
TEST(SpaceType02, RushDashesTo40) {
    SpaceRun r(0, 0x02);
    r.held = saber;
    f32 dist = -1.0f;
    r.begin(idle, &Sp02_Atck_Norm_Dat, 7);
    r.presses.push_back({[&dist](const PlWork* u) {
                             if (in_step(u, 48, 5, 4) && dist < 0.0f && u->lock_target) {
                                 const f32* p = u->lock_point;
                                 const f32 d[3] = {p[0] - u->obj.pos[0], p[1] - u->obj.pos[1], p[2] - u->obj.pos[2]};
                                 dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                             }
                             return false;
                         },
                         0});
    r.run(600);
    const Snap* dash = r.first_step(5, 3);
    const Snap* main = r.first_step(5, 4);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mot_l, 9);
    if (dash) {
        EXPECT_FLOAT_EQ(dash->speed, 1.9f);
        EXPECT_LE(main->update - dash->update, 20u);
        if (main->update - dash->update < 20u) {
            EXPECT_LE(dist, 40.0f + 2.0f);
        }
    }
    const Snap* braking = r.first([](const Snap& s) { return at(s, 48, 5, 4) && s.key_l >= 26.0f; });
    ASSERT_NE(braking, nullptr);
    EXPECT_LT(braking->speed, 1.9f);
}

// The dive with no target: it climbs toward 50 ahead and 40 up, waits 8
// updates, then drops along its own down axis for 10 updates (or until it hits).
TEST(SpaceType02, DiveClimbsWaitsAndDrops) {
    SpaceRun r(0, 0x02);
    r.held = saber;
    r.presses.push_back({idle, u16(kPadMelee | kPadJump)});
    r.run(600);
    const Snap* move = r.first_step(3, 2);
    const Snap* wait = r.first_step(3, 3);
    const Snap* drop = r.first_step(3, 4);
    const Snap* term = r.first_step(3, 5);
    ASSERT_NE(move, nullptr);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(move->mot_l, 10);
    EXPECT_LE(wait->update - move->update, 31u);
    EXPECT_EQ(drop->update - wait->update, 8u);
    EXPECT_FLOAT_EQ(drop->speed, 2.0f);
    if (!r.first([](const Snap& s) { return at(s, 48, 3, 4) && s.hit; })) EXPECT_EQ(term->update - drop->update, 10u);
    else EXPECT_LE(term->update - drop->update, 10u);
    // The drop runs along minus the up axis.
    const Snap* next = r.at(drop->update + 1);
    ASSERT_NE(next, nullptr);
    f32 d[3], l = 0.0f, along = 0.0f;
    for (int i = 0; i < 3; i++) {
        d[i] = next->pos[i] - drop->pos[i];
        l += d[i] * d[i];
        along -= d[i] * drop->up[i];
    }
    EXPECT_NEAR(along / std::sqrt(l), 1.0f, 0.05f);
    // The climb holds the motion at 14 until the wait.
    for (const Snap& s : r.snaps)
        if (at(s, 48, 3, 2)) {
            EXPECT_LT(s.key_l, 15.0f);
        }
}

struct VulcanCase {
    const char* name;
    const char* script;   // pad 1: square + triangle is the sub weapon
    size_t pairs;
};
class SpaceVulcan02 : public ::testing::TestWithParam<VulcanCase> {};

// The first pair follows 10 frames after the request; a second needs two
// go-on counts in the first interval, later ones one each (a request during
// the interval or the buttons held when the pair falls due); five at most. A
// press sets the sub-weapon bit in its own update and, buffered, in the next:
// the request's own echo is the first count, and a tap in the interval counts
// twice.
TEST_P(SpaceVulcan02, Pairs) {
    const VulcanCase c = GetParam();
    SpaceRun r(0, 0x02);
    r.config.script = c.script;
    r.run(540);
    const Snap* start = r.first([](const Snap& s) { return s.mode_u == 50; });
    ASSERT_NE(start, nullptr);
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != 50; }, start->update);
    ASSERT_NE(back, nullptr);
    size_t pairs = 0;
    for (const auto& l : r.lines("sp02 vulcan pair")) {
        EXPECT_NE(l.find("pl_vo 2"), std::string::npos);
        pairs++;
    }
    EXPECT_EQ(pairs, c.pairs) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Requests, SpaceVulcan02,
    ::testing::Values(VulcanCase{"tap", "455 1 square+triangle\n", 1},
                      VulcanCase{"held_from_the_tap", "455+ 1 square+triangle\n", 5},
                      VulcanCase{"two_taps", "455 1 square+triangle\n459 1 square+triangle\n", 2},
                      VulcanCase{"three_taps", "455 1 square+triangle\n458 1 square+triangle\n461 1 square+triangle\n", 2},
                      VulcanCase{"two_taps_held", "455-458 1 square+triangle\n460+ 1 square+triangle\n", 5}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
