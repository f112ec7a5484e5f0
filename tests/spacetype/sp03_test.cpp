// Type 0x03's melee attacks in space end to end on stage 12 (the gun put
// away at once, the standing combo's first hit from frame 3 after the
// change-over and its branch at 28, each family's hit). Each family's run is
// a golden trace; the combo adds a frame. The first hit without a press and
// the gun cases (the machine gun's bursts, the turning guns, the bazooka, the
// cracker) are in shared_cases_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/spacetype/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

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

}  // namespace
