// Type 0x01's attacks in space end to end on stage 12: the two-hit and step
// combos' branch frames and lunges, the spin combo's half turn, the rush's
// hold, the shoulder cannons after the raise and the turn (with the cannons'
// elevation stepping toward the target) and the stance shots alternating
// shoulders. The two-hit combo run is a golden trace.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp01.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

f32 angle_between(const f32* a, const f32* b) {
    f32 d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    d = d > 1.0f ? 1.0f : d < -1.0f ? -1.0f : d;
    return std::acos(d);
}
constexpr f32 kTurnRad = f32(0x618) * 6.28318531f / 65536.0f;

}  // namespace

// A press in the window of hit 1 chains hit 2 when the lower channel passes
// 22; the lunges are 0.8 then 1.0.
TEST(SpaceType01, TwoHitComboBranchesAt22) {
    SpaceRun r(0, 0x01);
    r.presses.push_back({idle, kPadMelee});
    r.combo_press(0, 3);
    r.run(620, "sp01_combo");
    const Snap* hit1 = r.first_step(0, 3);
    const Snap* hit2 = r.first_step(0, 4);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_EQ(hit1->mot_l, 1);
    EXPECT_FLOAT_EQ(hit1->speed, 0.8f);
    EXPECT_EQ(hit2->mot_l, 2);
    EXPECT_FLOAT_EQ(hit2->speed, 1.0f);
    r.expect_branch(hit2, 22.0f);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit2->update), nullptr);
}

// The step combo chains at 33 and clears the combo count with its second hit.
TEST(SpaceType01, StepComboBranchesAt33) {
    SpaceRun r(0, 0x01);
    r.begin(idle, &Sp01_Atck_Norm_Dat, 11);
    r.combo_press(2, 3);
    r.run(600);
    const Snap* hit1 = r.first_step(2, 3);
    const Snap* hit2 = r.first_step(2, 4);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_FLOAT_EQ(hit1->speed, 0.9f);
    EXPECT_EQ(hit2->mot_l, 5);
    EXPECT_FLOAT_EQ(hit2->speed, 1.2f);
    EXPECT_EQ(hit2->combo, 0);
    r.expect_branch(hit2, 33.0f);
}

// Without a second request the spin combo's hit plays on and turns the body
// 0x618 an update while the lower frame lies in [27, 48): 21 updates.
TEST(SpaceType01, SpinComboTurnsHalfAround) {
    SpaceRun r(0, 0x01);
    r.begin(idle, &Sp01_Atck_Norm_Dat, 6);
    r.run(600);
    const Snap* main = r.first_step(3, 2);
    ASSERT_NE(main, nullptr);
    int turns = 0;
    f32 total = 0.0f;
    for (const Snap& s : r.snaps) {
        if (s.update <= main->update || !at(s, 48, 3, 2)) continue;
        const Snap* prev = r.at(s.update - 1);
        const f32 a = angle_between(prev->front, s.front);
        if (s.key_l >= 27.0f && s.key_l < 48.0f) {
            EXPECT_NEAR(a, kTurnRad, 2e-3f) << s.update;
            turns++;
            total += a;
        } else {
            EXPECT_LT(a, 1e-3f) << s.update;
        }
    }
    EXPECT_EQ(turns, 21);
    EXPECT_NEAR(total, f32(0x7ff8) * 6.28318531f / 65536.0f, 0.02f);
    EXPECT_EQ(r.first_step(3, 3), nullptr);
}

// The rush holds its pose at frame 17 for 10 updates unless it has hit, which
// stops it dead.
TEST(SpaceType01, RushHoldsAt17UnlessItHits) {
    SpaceRun r(0, 0x01);
    r.begin(idle, &Sp01_Atck_Norm_Dat, 7);
    r.run(600);
    const Snap* main = r.first_step(4, 3);
    ASSERT_NE(main, nullptr);
    int held = 0;
    bool hit = false;
    for (const Snap& s : r.snaps) {
        if (s.update <= main->update || !at(s, 48, 4, 3)) continue;
        if (s.hit) {
            hit = true;
            EXPECT_FLOAT_EQ(s.speed, 0.0f);
        }
        if (r.at(s.update - 1)->key_l == s.key_l && s.key_l >= 17.0f) held++;
    }
    if (hit) EXPECT_LE(held, 10);
    else EXPECT_EQ(held, 10);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, main->update), nullptr);
}

// The cannons fire once the raise has ended and the body has turned (or 20
// frames passed): two shells, rows 0 and 1, light 0; the elevation steps by
// at most 0x400 an update and stays within -0x1000..0x4000.
TEST(SpaceType01, CannonsAfterTheRaiseAndTheTurn) {
    SpaceRun r(0, 0x01);
    r.presses.push_back({idle, u16(kPadMelee | kPadShot)});
    r.run(600);
    const Snap* init = r.first([](const Snap& s) { return at(s, 50, 0, 1); });
    const Snap* fired = r.first([](const Snap& s) { return at(s, 50, 0, 2); });
    ASSERT_NE(init, nullptr);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->mot_l, 17);
    const Snap* before = r.at(fired->update - 1);
    EXPECT_EQ(before->mot_l, 16);
    EXPECT_LE(fired->update - init->update, 21u);
    const auto volley = r.lines("sp01 cannons");
    ASSERT_EQ(volley.size(), 1u);
    EXPECT_NE(volley[0].find("cannons 11 light 0"), std::string::npos);
    const auto shells = r.lines("Shl0dSet");   // the space shell of the class
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_NE(shells[0].find("row 0"), std::string::npos);
    EXPECT_NE(shells[1].find("row 1"), std::string::npos);
    EXPECT_TRUE(r.lines("no cannon nodes").empty());
    EXPECT_NE(fired->pitch, 0);   // stepped toward the aim point from the pivot of nodes 20 and 22
    for (const Snap& s : r.snaps) {
        if (s.update == r.snaps.front().update) continue;
        // Between attacks the elevation relaxes toward the type's rest by the
        // common upper-body check, not by the aiming step.
        if (s.mode_l >= 48 && r.at(s.update - 1)->mode_l >= 48) {
            EXPECT_LE(std::abs(s.pitch - r.at(s.update - 1)->pitch), 0x400) << s.update;
        }
        EXPECT_GE(s.pitch, -0x1000);
        EXPECT_LE(s.pitch, 0x4000);
    }
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, fired->update), nullptr);
}

// From the shooting stance the sub weapon fires one cannon at a time, the
// shoulders alternating (muzzles 5, 6, 5); with an empty magazine the shot
// clicks and the side does not flip; each shot returns to the stance.
TEST(SpaceType01, StanceCannonsAlternateShoulders) {
    SpaceRun r(0, 0x01);
    s8 side = -1;
    int begun = 0;   // stance attacks entered so far
    s8 last_mode = 0;
    r.config.script = "440+ 1 circle\n";   // the stance button held
    r.held = [&](PlWork* u) {
        side = type_area_of<Sp01Private>(u)->cannon_side;
        if (u->mode_l == 51 && last_mode != 51) begun++;
        last_mode = u->mode_l;
    };
    auto ready = [](const PlWork* u) { return u->act == 17 && u->mode_l == 17 && !(u->act_flags & 3); };
    for (int i = 0; i < 3; i++)
        r.presses.push_back({[&, i](const PlWork* u) {
                                 if (!ready(u) || begun != i) return false;
                                 if (i == 2) const_cast<PlWork*>(u)->weapon[1].rounds = 0;
                                 return true;
                             },
                             u16(kPadMelee | kPadShot)});
    r.run(800);
    for (const Press& p : r.presses) ASSERT_NE(p.at, 0u);
    const auto shots = r.lines("sp01 stance cannon");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].find("muzzle 5 light 2"), std::string::npos);
    EXPECT_NE(shots[1].find("muzzle 6 light 3"), std::string::npos);
    EXPECT_EQ(r.lines("sp01 click").size(), 1u);
    EXPECT_EQ(side, 0);   // flipped twice, not by the click
    const Snap* last = r.at(800);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mode_l, 17);   // back in the stance
}
