// Type 0x03's melee attacks in space end to end on stage 12 (each family's
// hit). Each family's run is a golden trace. The standing combo from the gun
// (the gun put away at once, the first hit from frame 3 after the
// change-over, its branch at 28), the first hit without a press and the gun
// cases (the machine gun's bursts, the turning guns, the bazooka, the
// cracker) are in shared_cases_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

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
