// Type 0x00's attacks in space end to end through the battle-update harness
// on stage 12: the human unit of slot 0 flies in, then melee and shot presses
// are injected at chosen states, every update from then on is recorded, and
// the combo run goes into a golden trace with the attack-state columns.
#include <gtest/gtest.h>

#include "tests/unit/space/types/space_run.h"

namespace {

using namespace spacerun;

bool melee(const Snap& s, u8 family, u8 step) { return s.mode_l == 48 && s.act_l == family && s.step_l == step; }

}  // namespace

// From the gun: the change-over swaps at upper frame 5; without a target the
// draw plays out and ends. A second press strikes at once, presses inside the
// windows chain the second hit at lower frame 23 and the third at 38.
TEST(SpaceType00, PlainComboFromTheGun) {
    SpaceRun r(0);
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && u->weapon_in_hand == 1; }, kPadMelee});
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && u->weapon_in_hand == 0 && !(u->act_flags & 3); },
                         kPadMelee});
    r.presses.push_back({[](const PlWork* u) { return u->mode_l == 48 && u->act_l.phase == 4 && u->mot_u.key_time >= 8.0f; },
                         kPadMelee});
    r.presses.push_back({[](const PlWork* u) { return u->mode_l == 48 && u->act_l.phase == 5 && u->mot_u.key_time >= 8.0f; },
                         kPadMelee});
    r.run(620, "combo");
    ASSERT_NE(r.presses[0].at, 0u);

    const Snap* xchg = r.first([](const Snap& s) { return melee(s, 0, 1); });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    const Snap* swapped = r.saber_out(kSp00GunBit);
    ASSERT_NE(swapped, nullptr);
    ASSERT_NE(r.at(swapped->update - 1), nullptr);
    EXPECT_NE(r.at(swapped->update - 1)->parts & kSp00GunBit, 0u);

    const Snap* hit1 = r.first([](const Snap& s) { return melee(s, 0, 4); });
    const Snap* hit2 = r.first([](const Snap& s) { return melee(s, 0, 5); });
    const Snap* hit3 = r.first([](const Snap& s) { return melee(s, 0, 6); });
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    ASSERT_NE(hit3, nullptr);
    EXPECT_EQ(hit1->mot_l, 3);
    EXPECT_EQ(hit2->mot_l, 4);
    EXPECT_EQ(hit3->mot_l, 5);
    // The branch: in the update the lower channel passes 23 (38) the next hit starts.
    r.expect_branch(hit2, 23.0f);
    r.expect_branch(hit3, 38.0f);
    EXPECT_FLOAT_EQ(hit2->speed, 1.0f);
    const Snap* back = r.first([](const Snap& s) { return s.mode_l < 48; }, hit3->update);
    ASSERT_NE(back, nullptr);
}

struct WindowCase {
    f32 press_at;   // upper frame of hit 1 at which melee is pressed again
    bool second;
};
class SpaceWindow : public ::testing::TestWithParam<WindowCase> {};

// A request counts inside [2, 16) of the upper channel: 15 does, 16 does not, 1 does not.
TEST_P(SpaceWindow, OfHitOne) {
    const WindowCase c = GetParam();
    SpaceRun r(0);
    r.held = [](PlWork* u) {
        if (u->weapon_in_hand == 1 && u->mode_l < 48) u->weapon_in_hand = 0;
    };
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && u->weapon_in_hand == 0 && !(u->act_flags & 3); },
                         kPadMelee});
    r.presses.push_back({[f = c.press_at](const PlWork* u) {
                             return u->mode_l == 48 && u->act_l.phase == 4 && u->mot_u.key_time >= f;
                         },
                         kPadMelee});
    r.run(560);
    EXPECT_EQ(r.first([](const Snap& s) { return melee(s, 0, 5); }) != nullptr, c.second) << c.press_at;
}
INSTANTIATE_TEST_SUITE_P(Frames, SpaceWindow,
                         ::testing::Values(WindowCase{1.0f, false}, WindowCase{2.0f, true}, WindowCase{15.0f, true},
                                           WindowCase{16.0f, false}));

// The leap without a target: 25 updates, then 7.5 up the unit's own axis and
// 25 x |L| / 30 = 41.67 along its front (L = 50 ahead).
TEST(SpaceType00, LeapWithoutATarget) {
    SpaceRun r(0);
    r.held = [](PlWork* u) {
        if (u->weapon_in_hand == 1 && u->mode_l < 48) u->weapon_in_hand = 0;
    };
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && !(u->act_flags & 3); },
                         u16(kPadMelee | kPadJump)});
    r.run(560);
    const Snap* leap = r.first([](const Snap& s) { return melee(s, 4, 3); });
    ASSERT_NE(leap, nullptr);
    const Snap* end = r.first([](const Snap& s) { return melee(s, 4, 4); });
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update - leap->update, 25u);
    // The 25 updates after the set-up: up and front of the unit at the leap's start (no target: no yaw).
    const Snap* before = leap;
    f32 d[3];
    for (int i = 0; i < 3; i++) d[i] = end->pos[i] - before->pos[i];
    f32 up = 0, ahead = 0;
    for (int i = 0; i < 3; i++) {
        up += d[i] * before->up[i];
        ahead += d[i] * before->front[i];
    }
    EXPECT_NEAR(up, 7.5f, 0.05f);
    EXPECT_NEAR(ahead, 25.0f * 50.0f / 30.0f, 0.05f);
}

// A rifle shot with the gun in hand: raise, aim, recoil, hand-back; no target
// is needed once the gun is up.
TEST(SpaceType00, RifleShotStanding) {
    SpaceRun r(0);
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && u->mode_u < 48 && !(u->act_flags & 3); },
                         kPadShot});
    r.run(560);
    const Snap* base = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 2; });
    const Snap* aim = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 3; });
    const Snap* recoil = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 4; });
    ASSERT_NE(base, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(recoil, nullptr);
    EXPECT_EQ(base->mot_u, 1);
    EXPECT_EQ(aim->mot_u, 2);
    EXPECT_EQ(recoil->mot_u, 5);
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != 49; }, recoil->update);
    ASSERT_NE(back, nullptr);
    bool shell = false;
    for (const auto& l : r.trace)
        if (l.find("Shl01Set") != std::string::npos || l.find("MuzzleFlash") != std::string::npos) shell = true;
    (void)shell;
}

// The hammer without a hammer object: the answers come at once, so the throw
// launches (4 then 0 at once), the catch starts at once and the attack ends.
TEST(SpaceType00, HammerThrowWithoutAHammerObject) {
    SpaceRun r(2);
    // The set-up made a hammer object: it is taken away.
    r.held = [](PlWork* u) {
        Pl00Private* p = pl00_private(u);
        if (!p->hammer_obj) return;
        p->hammer_obj->owner = nullptr;
        p->hammer_obj = nullptr;
    };
    // The set-up made a hammer object: it is taken away.
    r.held = [](PlWork* u) {
        Pl00Private* p = pl00_private(u);
        if (!p->hammer_obj) return;
        p->hammer_obj->owner = nullptr;
        p->hammer_obj = nullptr;
    };
    r.presses.push_back({[](const PlWork* u) { return u->mode_l < 48 && !(u->act_flags & 3); }, kPadShot});
    r.run(600);
    const Snap* thr = r.first([](const Snap& s) { return s.mode_l == 49 && s.step_l == 4; });
    ASSERT_NE(thr, nullptr);
    EXPECT_EQ(thr->mot_l, 1);
    const Snap* pull = r.first([](const Snap& s) { return s.mode_l == 49 && s.step_l == 5; });
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->mot_l, 2);
    EXPECT_EQ(pull->hammer, 0);
    ASSERT_NE(r.at(pull->update + 1), nullptr);
    EXPECT_EQ(r.at(pull->update + 1)->combo, 1);   // the catch starts in the launch's next update
    EXPECT_EQ(r.at(pull->update + 1)->mot_u, 3);
    const Snap* done = r.first([](const Snap& s) { return s.mode_l < 48 && s.mode_u < 48; }, pull->update);
    ASSERT_NE(done, nullptr);
}
