// Type 0x04's attacks in space end to end on stage 12: the gun put away at
// upper 3 of the change-over, the two-hit combo's first hit from frame 3
// with its branch at 24, the reverse combo's branch at 31, each family's
// hit, the machine gun's burst, the tank cannon 6 frames after its aim pose
// with the recoil's drift, the cannon special's elevation and its return to
// the stance, the stance's change-over with the gun already in hand, and the
// missile pod's volleys. Each family's run is a golden trace; the combo, the
// cannon and the pod add a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp04.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

// From the gun: change-over motion 0, the gun away at upper 3; the first hit
// from frame 3.0 (blend 3) at 0.82; a press in the window chains the second
// at lower 24 with 0.84.
TEST(SpaceType04, TwoHitComboFromTheGun) {
    SpaceRun r(0, 0x04);
    r.close = 4.0f;
    r.held = gun_until_attack();
    r.begin(r.settled(), &Sp04_Atck_Norm_Dat, 0);
    r.combo_press(0, 4);
    r.run(640, "sp04_combo", "sp04_combo_641");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    EXPECT_EQ(xchg->hand, 1);
    const Snap* away = r.first([](const Snap& s) { return at(s, 48, 0, 1) && s.hand == 0; });
    ASSERT_NE(away, nullptr);
    const Snap* before = r.at(away->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->key_u, 3.0f);
    EXPECT_GE(away->key_u, 3.0f);
    EXPECT_EQ(away->melee, 1);
    EXPECT_EQ(away->lit, 1);
    const Snap* hit1 = r.first_step(0, 4);
    const Snap* hit2 = r.first_step(0, 5);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    EXPECT_EQ(hit1->mot_l, 3);
    EXPECT_FLOAT_EQ(hit1->speed, 0.82f);
    EXPECT_EQ(hit2->mot_l, 4);
    EXPECT_FLOAT_EQ(hit2->speed, 0.84f);
    r.expect_branch(hit2, 24.0f);
}

struct MeleeCase {
    const char* name;
    s8 row;
    u8 family, hit_step;
    s16 mot;
    f32 speed;
    bool press;       // a combo press in the hit's window
    u8 second_step;   // the follow-up's step (0: none)
    s16 second_mot;
    f32 branch, second_speed;
};
class SpaceMelee04 : public ::testing::TestWithParam<MeleeCase> {};

// Each family reaches its own hit with its motion and slide; with a press the
// follow-up starts at its branch frame.
TEST_P(SpaceMelee04, FamilyHits) {
    const MeleeCase c = GetParam();
    SpaceRun r(0, 0x04);
    r.close = 40.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp04_Atck_Norm_Dat, c.row);
    if (c.press) r.combo_press(c.family, c.hit_step);
    r.run(620, (std::string("sp04_") + c.name).c_str());
    const Snap* hit = r.first_step(c.family, c.hit_step);
    ASSERT_NE(hit, nullptr) << c.name;
    EXPECT_EQ(hit->mot_l, c.mot) << c.name;
    EXPECT_FLOAT_EQ(hit->speed, c.speed) << c.name;
    if (c.second_step) {
        const Snap* second = r.first_step(c.family, c.second_step);
        ASSERT_NE(second, nullptr) << c.name;
        EXPECT_EQ(second->mot_l, c.second_mot);
        EXPECT_FLOAT_EQ(second->speed, c.second_speed);
        r.expect_branch(second, c.branch);
    }
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit->update), nullptr) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Families, SpaceMelee04,
    ::testing::Values(MeleeCase{"jump00", 3, 1, 4, 7, 0.84f, false, 0, 0, 0, 0},
                      MeleeCase{"step00", 11, 2, 4, 5, 0.9f, true, 5, 6, 23.0f, 0.82f},
                      // From its turn the hit starts after one coasting move of 0.42 braking over 32.
                      MeleeCase{"revs00", 6, 3, 3, 9, 0.42f * (1.0f - 1.0f / 32.0f), true, 4, 10, 31.0f, 1.0f},
                      MeleeCase{"boost00", 7, 4, 4, 11, 1.8f, false, 0, 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The machine gun held: five rounds 6 frames apart, bullet row 7 from muzzle 12.
TEST(SpaceType04, MachineGunHeldFiresFive) {
    SpaceRun r(0, 0x04);
    r.config.script = "455+ 1 square\n";
    r.run(620, "sp04_burst_held");
    const auto fired = r.lines("sp04 mg muzzle 12 row 7 light 0 vib 12");
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_NE(fired[0].find("voice 1"), std::string::npos);
    std::vector<u32> at;
    for (std::size_t i = 1; i < r.snaps.size(); i++)
        if (r.snaps[i].rounds0 < r.snaps[i - 1].rounds0) at.push_back(r.snaps[i].update);
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 6u);
}

// The tank cannon (loadout 2) with the gun in hand: the aim pose, 6 frames,
// then the shell (row 2, muzzle 14, light 2); the unit drifts back from
// -0.6727, 0.007558427 an update, and is at rest after 89.
TEST(SpaceType04, TankCannonFiresAfterTheAimAndDrifts) {
    SpaceRun r(2, 0x04);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        if (u->mode_l < 48) u->weapon_in_hand = 1;
    };
    r.begin(r.settled(), &Sp04S_Atck_Mshl_Dat, 0);
    r.run(660, "sp04_cannon", "sp04_cannon_661");
    const Snap* aim = r.first([](const Snap& s) { return at(s, 49, 0, 2); });
    const Snap* wait = r.first([](const Snap& s) { return at(s, 49, 0, 3); });
    const Snap* shot = r.first([](const Snap& s) { return at(s, 49, 0, 4); });
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(aim->mot_l, 4);
    EXPECT_EQ(shot->update - wait->update, 7u);   // the timer goes below 0 on the seventh update
    ASSERT_EQ(r.lines("sp04 cannon muzzle 14 row 2 light 2 vib 13").size(), 1u);
    EXPECT_NEAR(shot->speed, -0.6727f, 1e-4f);
    const Snap* next = r.at(shot->update + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->speed - shot->speed, 0.007558427f, 1e-5f);
    const Snap* rest = r.first([](const Snap& s) { return s.speed >= 0.0f; }, shot->update);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(f32(rest->update - shot->update), 89.0f, 1.0f);
}

// The special (row 4 of the cannon's table): the elevation moves at most
// 0x400 an update within +-0x2000, one shell, and the unit returns to the
// shooting stance (act 17).
TEST(SpaceType04, CannonSpecialAimsAndReturnsToTheStance) {
    SpaceRun r(2, 0x04);
    r.close = 60.0f;
    r.begin(r.settled(), &Sp04S_Atck_Mshl_Dat, 4);
    std::vector<s32> pitch;
    s32 act_after = -1;
    r.held = [&pitch, &act_after](PlWork* u) {
        if (u->mode_l == 51) pitch.push_back(u->chest_pitch);
        else if (!pitch.empty() && act_after < 0) act_after = u->act;
    };
    r.run(600, "sp04_special");
    ASSERT_GT(pitch.size(), 2u);
    for (std::size_t i = 1; i < pitch.size(); i++) {
        EXPECT_LE(pitch[i], 0x2000);
        EXPECT_GE(pitch[i], -0x2000);
    }
    const auto shot = r.first([](const Snap& s) { return at(s, 51, 0, 2); });
    ASSERT_NE(shot, nullptr);
    for (const Snap& s : r.snaps)
        if (at(s, 51, 0, 1)) {
            const Snap* prev = r.at(s.update - 1);
            if (prev && at(*prev, 51, 0, 1)) {
                EXPECT_LE(std::abs(s.pitch_chest - prev->pitch_chest), 0x400);
            }
        }
    EXPECT_EQ(r.lines("sp04 cannon").size(), 1u);
    EXPECT_EQ(act_after, 17);
}

// The stance's change-over with the gun in hand answers 1 at once and plays nothing.
TEST(SpaceType04, NicelyExchangeWithTheGunAnswersAtOnce) {
    SpaceRun r(0, 0x04);
    s32 answer = -1;
    s16 mot_before = -1, mot_after = -2;
    r.held = [&](PlWork* u) {
        if (answer >= 0 || u->mode_l >= 48) return;
        u->weapon_in_hand = 1;
        const u8 step = u->act_l.phase;
        u->act_l.phase = 0;
        mot_before = u->mot_l.motion;
        answer = Sp04_NicelyExchage(u);
        mot_after = u->mot_l.motion;
        u->act_l.phase = step;
    };
    r.run(455);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(mot_before, mot_after);
}

struct PodCase {
    const char* name;
    const char* script;   // the pod opens from 453 on; square is the main weapon
    s16 pods;             // missiles in the pod
    size_t missiles;
    bool click;
};
class SpacePod04 : public ::testing::TestWithParam<PodCase> {};

// Three missiles (rows 24 to 26, light 4); three more (27 to 29, light 3)
// only after a main-weapon press or hold during the first volley; an empty
// pod after the fourth clicks and ends.
TEST_P(SpacePod04, Volleys) {
    const PodCase c = GetParam();
    SpaceRun r(0, 0x04);
    r.config.units[0].sub_kind = 1;
    r.config.script = c.script;
    r.close = 60.0f;
    const s16 pods = c.pods;
    r.held = [pods](PlWork* u) {
        if (u->mode_l < 48 && u->weapon[1].rounds > pods) u->weapon[1].rounds = pods;
    };
    r.begin(r.settled(), &Sp04_Atck_Sshl_Dat, 0);
    r.run(700, c.click ? nullptr : (std::string("sp04_pod_") + c.name).c_str(),
          c.missiles == 6 ? "sp04_pod_701" : nullptr);
    const auto fired = r.lines("sp04 missile");
    ASSERT_EQ(fired.size(), c.missiles) << c.name;
    for (std::size_t i = 0; i < fired.size(); i++) {
        const std::string want = "muzzle " + std::to_string(15 + i) + " row " + std::to_string(24 + i) +
                                 " light " + (i < 3 ? "4" : "3");
        EXPECT_NE(fired[i].find(want), std::string::npos) << fired[i];
    }
    EXPECT_EQ(r.lines("sp04 click").size(), c.click ? 1u : 0u);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, 460), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Presses, SpacePod04,
                         ::testing::Values(PodCase{"no_press", "", 40, 3, false},
                                           PodCase{"held", "475+ 1 square\n", 40, 6, false},
                                           PodCase{"empty_after_four", "475+ 1 square\n", 4, 4, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
