// Type 0x03's attacks in space end to end on stage 12: the melee families
// (the gun put away at once, the standing combo's first hit from frame 3
// after the change-over and its branch at 28, each family's hit), the machine
// gun's bursts by trigger presses, the turning bazooka's two aimed poses after
// a draw, and the cracker's release at upper 19. Each family's run is a
// golden trace; the combo, the burst and the cracker add a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/spacetype/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

// The updates at which the main weapon's rounds went down.
std::vector<u32> round_updates(const SpaceRun& r) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < r.snaps.size(); i++)
        if (r.snaps[i].rounds0 < r.snaps[i - 1].rounds0) out.push_back(r.snaps[i].update);
    return out;
}


// From the gun: the gun is away in the first change-over update; the first
// hit starts at motion frame 3.0 without blend, slides 0.9; a press in its
// window chains the second hit at lower 28 with 1.89.
TEST(SpaceType03, StandingComboFromTheGun) {
    SpaceRun r(0, 0x03);
    r.close = 4.0f;
    r.held = gun_until_attack();
    r.begin(r.settled(), &Sp03_Atck_Norm_Dat, 0);
    r.combo_press(0, 4);
    r.run(640, "sp03_combo", "sp03_combo_641");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    EXPECT_EQ(xchg->hand, 0);
    EXPECT_EQ(xchg->melee, 1);
    const Snap* hit1 = r.first_step(0, 4);
    const Snap* hit2 = r.first_step(0, 5);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_EQ(hit1->mot_l, 2);
    EXPECT_FLOAT_EQ(hit1->key_l, 3.0f);
    EXPECT_FLOAT_EQ(hit1->speed, 0.9f);
    EXPECT_EQ(hit2->mot_l, 3);
    EXPECT_FLOAT_EQ(hit2->speed, 1.89f);
    r.expect_branch(hit2, 28.0f);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit2->update), nullptr);
}

// Without a press the first hit plays out and the attack ends.
TEST(SpaceType03, StandingComboWithoutPressEndsAfterOneHit) {
    SpaceRun r(0, 0x03);
    r.close = 12.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp03_Atck_Norm_Dat, 0);
    r.run(600);
    const Snap* hit1 = r.first_step(0, 4);
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(r.first_step(0, 5), nullptr);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit1->update), nullptr);
}

struct MeleeCase {
    const char* name;
    s8 row;
    u8 family, hit_step;
    s16 mot;
    f32 speed;
};
class SpaceMelee03 : public ::testing::TestWithParam<MeleeCase> {};

// Each family reaches its own hit: the motion and the slide of its row.
TEST_P(SpaceMelee03, FamilyHits) {
    const MeleeCase c = GetParam();
    SpaceRun r(0, 0x03);
    // Within the melee search's reach (60 from the waist to the target's
    // shape) and beyond the strike's 18: the families turn and dash first.
    r.close = 40.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp03_Atck_Norm_Dat, c.row);
    r.run(600, (std::string("sp03_") + c.name).c_str());
    const Snap* hit = r.first_step(c.family, c.hit_step);
    ASSERT_NE(hit, nullptr) << c.name;
    EXPECT_EQ(hit->grp_l, MOT_MELEE);
    EXPECT_EQ(hit->mot_l, c.mot) << c.name;
    EXPECT_FLOAT_EQ(hit->speed, c.speed) << c.name;
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit->update), nullptr) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Families, SpaceMelee03,
                         ::testing::Values(MeleeCase{"jump00", 3, 1, 4, 6, 0.8f}, MeleeCase{"step00", 11, 2, 4, 4, 1.0f},
                                           MeleeCase{"step01", 12, 3, 4, 5, 1.0f}, MeleeCase{"revs00", 6, 4, 3, 7, 1.6f},
                                           MeleeCase{"boost00", 7, 5, 4, 8, 1.8f}),
                         [](const auto& i) { return std::string(i.param.name); });

// The boosting strike with no attack target strikes straight ahead at once
// at 1.8, braking over 56 updates, and never turns or dashes.
TEST(SpaceType03, BoostStrikeWithoutTargetStrikesAhead) {
    SpaceRun r(0, 0x03);
    r.held = no_gun;
    r.begin(idle, &Sp03_Atck_Norm_Dat, 7);
    r.run(560);
    const Snap* main = r.first_step(5, 4);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(r.first_step(5, 2), nullptr);
    EXPECT_EQ(r.first_step(5, 3), nullptr);
    EXPECT_EQ(main->mot_l, 8);
    EXPECT_FLOAT_EQ(main->speed, 1.8f);
    const Snap* next = r.at(main->update + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->speed, 1.8f - 1.8f / 56.0f, 1e-4f);
}

struct BurstCase {
    const char* name;
    int pressing;   // 0 a tap, 1 held, 2 a further press after the second round only
    std::size_t rounds;
};
class SpaceBurst03 : public ::testing::TestWithParam<BurstCase> {};

// The machine gun: two rounds 6 frames apart for a tap; five held; a press in
// the interval after the second round only gives four. Every round is bullet
// row 7 from muzzle 12; only the first speaks.
TEST_P(SpaceBurst03, Rounds) {
    const BurstCase c = GetParam();
    SpaceRun r(0, 0x03);
    r.config.script = c.pressing == 1 ? "455+ 1 square\n" : "455 1 square\n";
    if (c.pressing == 2)
        r.presses.push_back({[](const PlWork* u) { return u->mode_u == 49 && u->act_u.phase == 4 && u->obj.timer[0] == 3; },
                             kPadShot});
    r.run(620, c.pressing == 1 ? "sp03_burst_held" : nullptr, c.pressing == 1 ? "sp03_burst_621" : nullptr);
    const auto fired = r.lines("sp03 mg");
    ASSERT_EQ(fired.size(), c.rounds) << c.name;
    for (std::size_t i = 0; i < fired.size(); i++) {
        EXPECT_NE(fired[i].find("muzzle 12 row 7 light 0 vib 12"), std::string::npos);
        EXPECT_NE(fired[i].find(i == 0 ? "voice 1" : "voice 0"), std::string::npos) << i;
    }
    const auto at = round_updates(r);
    ASSERT_EQ(at.size(), c.rounds);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 6u) << i;
    // The burst's request count is cleared with every round.
    for (u32 n : at) EXPECT_EQ(r.at(n)->presses, 0);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_u != 49; }, at.back()), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Presses, SpaceBurst03,
                         ::testing::Values(BurstCase{"tap", 0, 2}, BurstCase{"held", 1, 5},
                                           BurstCase{"second_interval", 2, 4}),
                         [](const auto& i) { return std::string(i.param.name); });

struct TurnCase {
    const char* name;
    u8 loadout;
    bool aims_twice;
    const char* shot;
};
class SpaceTurnGun03 : public ::testing::TestWithParam<TurnCase> {};

// The turning forms after a draw: the bazooka passes its turn step and plays
// its aimed pose twice before the shell; the machine gun fires after one.
TEST_P(SpaceTurnGun03, AimsAfterTheDraw) {
    const TurnCase c = GetParam();
    SpaceRun r(c.loadout, 0x03);
    r.close = 60.0f;
    r.held = no_gun;
    r.begin(r.settled(), c.loadout == 1 ? &Sp03B_Atck_Mshl_Dat : &Sp03_Atck_Mshl_Dat, 0, 3);
    r.run(600, (std::string("sp03_turn_") + c.name).c_str());
    const Snap* draw = r.first([](const Snap& s) { return at(s, 49, 2, 1); });
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->mot_u, 0);
    const Snap* turn = r.first([](const Snap& s) { return at(s, 49, 2, 2); });
    const Snap* shot = r.first([](const Snap& s) { return at(s, 49, 2, 3); });
    const Snap* fired = r.first([](const Snap& s) { return at(s, 49, 2, 4); });
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(fired, nullptr);
    // The gun is in the hand from the draw on, even before the aim.
    EXPECT_EQ(shot->hand, 1);
    EXPECT_GE(shot->mot_u, 4);
    EXPECT_LE(shot->mot_u, 6);
    if (c.aims_twice) {
        ASSERT_NE(turn, nullptr);
        EXPECT_GE(turn->mot_u, 4);
        EXPECT_LE(turn->mot_u, 6);
        EXPECT_LT(turn->update, shot->update);
    } else {
        EXPECT_EQ(turn, nullptr);
    }
    EXPECT_GE(fired->mot_u, 7);
    EXPECT_LE(fired->mot_u, 9);
    const auto lines = r.lines(c.shot);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("voice 1"), std::string::npos);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, fired->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Loadouts, SpaceTurnGun03,
                         ::testing::Values(TurnCase{"bazooka", 1, true, "sp03 bazooka muzzle 13 row 1 light 1 vib 14"},
                                           TurnCase{"machine", 0, false, "sp03 mg muzzle 12 row 7 light 0 vib 12"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The standing bazooka fires one shell and hands back at the shot's end.
TEST(SpaceType03, UpperBazookaFiresOnce) {
    SpaceRun r(1, 0x03);
    r.presses.push_back({idle, kPadShot});
    r.run(600, "sp03_bazooka");
    EXPECT_EQ(r.lines("sp03 bazooka").size(), 1u);
    EXPECT_TRUE(r.lines("sp03 mg").empty());
    const Snap* aim = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 3; });
    ASSERT_NE(aim, nullptr);
    EXPECT_GE(aim->mot_u, 4);
    EXPECT_LE(aim->mot_u, 6);
}

// The cracker leaves the hand on the update the upper channel passes 19.0;
// only then is it counted off. With none left nothing is thrown.
TEST(SpaceType03, CrackerReleasesAt19) {
    SpaceRun r(0, 0x03);
    r.begin(idle, &Sp03_Atck_Sshl_Dat, 0);
    r.run(560, "sp03_cracker", "sp03_cracker_561");
    const Snap* start = r.first([](const Snap& s) { return at(s, 50, 0, 1); });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->mot_l, 16);
    EXPECT_EQ(start->area[16], 0);
    const Snap* out = r.first([](const Snap& s) { return s.area[16] == 1; }, start->update);
    ASSERT_NE(out, nullptr);
    const Snap* before = r.at(out->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->key_u, 19.0f);
    EXPECT_GE(out->key_u, 19.0f);
    EXPECT_EQ(before->rounds1, start->rounds1);
    EXPECT_EQ(out->rounds1, start->rounds1 - 1);
    ASSERT_EQ(r.lines("sp03 cracker release voice 1").size(), 1u);
}
TEST(SpaceType03, NoCrackerLeftThrowsNothing) {
    SpaceRun r(0, 0x03);
    r.held = [](PlWork* u) { u->weapon[1].rounds = 0; };
    r.begin(idle, &Sp03_Atck_Sshl_Dat, 0);
    r.run(520);
    EXPECT_EQ(r.lines("sp03 click").size(), 1u);
    EXPECT_EQ(r.first([](const Snap& s) { return at(s, 50, 0, 1); }), nullptr);
    EXPECT_TRUE(r.lines("sp03 cracker release").empty());
}

}  // namespace
