// Type 0x05's attacks in space end to end on stage 12: a late press that
// does not chain, each family's hits and follow-ups, the boosting dash to 35,
// the leap (type 0x00's) toward its target or 50 ahead and a loadout past the
// two guns. Each family's run is a golden trace; the leap adds a frame. The
// three-hit combo from the gun (the gun put away at upper 3 of the
// change-over, the first hit from frame 3, branches at 24 and 15 with 0.82,
// 0.84, 0.88), the first hit without a press and the gun cases (the machine gun's bursts, bullet row 8; the
// bazooka, shell sub-kind 3; the turning forms; the cracker) are in
// shared_cases_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

f32 dist(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// A press after upper 20 of the first hit is outside its window: the hit
// plays out and the attack ends without the second.
TEST(SpaceType05, LatePressDoesNotChain) {
    SpaceRun r(0, 0x05);
    r.close = 4.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp05_Atck_Norm_Dat, 0);
    r.presses.push_back({[](const PlWork* u) { return in_step(u, 48, 0, 4) && u->mot_u.key_time >= 20.5f; }, kPadMelee});
    r.run(600);
    ASSERT_NE(r.first_step(0, 4), nullptr);
    ASSERT_TRUE(r.presses.back().done);
    EXPECT_EQ(r.first_step(0, 5), nullptr);
}

// An empty magazine at the first shot: the click, no round, the upper half
// handed back (standing) or the action ended (turning).
TEST(SpaceType05, EmptyGunClicks) {
    for (int turning = 0; turning < 2; turning++) {
        SpaceRun r(0, 0x05);
        r.close = 60.0f;
        r.held = [](PlWork* u) {
            u->weapon_in_hand = u->mode_l < 48 && u->mode_u < 48 ? 1 : u->weapon_in_hand;
            u->weapon[0].rounds = 0;
        };
        if (turning) r.begin(r.settled(), &Sp05_Atck_Mshl_Dat, 0, 3);
        else r.presses.push_back({r.settled(), kPadShot});
        r.run(560);
        EXPECT_EQ(r.lines("sp05 click").size(), 1u) << turning;
        EXPECT_TRUE(r.lines("sp05 mg").empty()) << turning;
        EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48 && s.mode_u < 48; }, 470), nullptr) << turning;
    }
}

struct MeleeCase {
    const char* name;
    s8 row;
    u8 family, hit_step;
    s16 mot;
    f32 speed;
    u8 second_step;   // the follow-up's step (a press is made in the hit's window)
    s16 second_mot;
    f32 branch, second_speed;
    f32 close;
};
class SpaceMelee05 : public ::testing::TestWithParam<MeleeCase> {};

// Each family reaches its own hit with its motion and slide; with a press the
// follow-up starts at its branch frame; the attack ends.
TEST_P(SpaceMelee05, FamilyHits) {
    const MeleeCase c = GetParam();
    SpaceRun r(0, 0x05);
    r.close = c.close;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp05_Atck_Norm_Dat, c.row);
    if (c.second_step) r.combo_press(c.family, c.hit_step);
    r.run(640, (std::string("sp05_") + c.name).c_str());
    const Snap* hit = r.first_step(c.family, c.hit_step);
    ASSERT_NE(hit, nullptr) << c.name;
    EXPECT_EQ(hit->grp_l, MOT_MELEE);
    EXPECT_EQ(hit->mot_l, c.mot) << c.name;
    // A hit started by a turn step has made that step's closing move (one braking step).
    EXPECT_NEAR(hit->speed, c.speed, c.speed / 32.0f * 1.2f) << c.name;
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
    Families, SpaceMelee05,
    ::testing::Values(MeleeCase{"jump00", 3, 1, 3, 7, 0.84f, 4, 8, 16.0f, 0.86f, 40.0f},
                      MeleeCase{"step00", 11, 2, 4, 5, 0.9f, 0, 0, 0, 0, 40.0f},
                      MeleeCase{"revs00", 6, 4, 3, 9, 0.42f, 4, 10, 31.0f, 1.0f, 40.0f},
                      MeleeCase{"boost00", 7, 5, 3, 11, 1.8f, 4, 12, 14.0f, 1.7f, 45.0f}),
    [](const auto& i) { return std::string(i.param.name); });

// The boosting attack's dash runs at 1.8 until the target is within 35 (it
// would run 20 frames otherwise) and the hit brakes over 56 updates.
TEST(SpaceType05, BoostDashStopsWithinThirtyFive) {
    SpaceRun r(0, 0x05);
    r.close = 45.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
    };
    std::vector<f32> apart;   // at the start of each update: the distance after the one before
    r.keep_lock = true;
    r.begin(r.settled(), &Sp05_Atck_Norm_Dat, 7);
    auto base = r.held;
    r.held = [&apart, base](PlWork* u) {
        base(u);
        apart.push_back(dist(u->obj.pos, pl_work(1)->obj.pos));
    };
    r.run(600);
    const Snap* dash = r.first_step(5, 2);
    const Snap* hit = r.first_step(5, 3);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(hit->update - dash->update, 20u);
    EXPECT_FLOAT_EQ(dash->speed, 1.8f);
    const std::size_t i = hit->update - kFlown + 1;   // the start of the next update
    ASSERT_LT(i, apart.size());
    EXPECT_LE(apart[i], 35.0f + 2.0f);
    EXPECT_GT(apart[i - 1], 35.0f - 2.0f);
    const Snap* next = r.at(hit->update + 1);
    ASSERT_NE(next, nullptr);
    // Braking over 56 updates at the unit's time step (a little over 1 here).
    EXPECT_LT(next->speed, hit->speed - hit->speed / 56.0f + 1e-4f);
    EXPECT_GT(next->speed, hit->speed - 1.2f * hit->speed / 56.0f);
}

// The boosting attack without a target hits at once straight ahead at 1.8
// and never turns or dashes.
TEST(SpaceType05, BoostWithoutTargetHitsAhead) {
    SpaceRun r(0, 0x05);
    r.held = no_gun;
    r.begin(idle, &Sp05_Atck_Norm_Dat, 7);
    r.run(560);
    const Snap* hit = r.first_step(5, 3);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(r.first_step(5, 1), nullptr);
    EXPECT_EQ(r.first_step(5, 2), nullptr);
    EXPECT_EQ(hit->mot_l, 11);
    EXPECT_FLOAT_EQ(hit->speed, 1.8f);
}

// The leap toward the target: motion 13 held at lower 2 through the turn,
// 25 frames of flight rising 2.25 less 0.15 an update, then the landing
// slides along the last displacement braking over 16 updates.
TEST(SpaceType05, LeapTowardTheTarget) {
    SpaceRun r(0, 0x05);
    r.close = 40.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp05_Atck_Norm_Dat, 8);
    r.run(600, "sp05_leap", "sp05_leap_601");
    const Snap* turn = r.first_step(3, 2);
    const Snap* flight = r.first_step(3, 3);
    const Snap* land = r.first_step(3, 4);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(turn->mot_l, 13);
    for (const Snap& s : r.snaps) {
        if (at(s, 48, 3, 2)) {
            EXPECT_LT(s.key_l, 3.0f);
        }
    }
    // 25 frames of flight at the unit's time step (a little over 1 here).
    EXPECT_GE(land->update - flight->update, 22u);
    EXPECT_LE(land->update - flight->update, 25u);
    const Snap* next = r.at(land->update + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_GT(land->speed, 0.0f);
    const f32 braked = (land->speed - next->speed) / land->speed;   // 1/16 of it an update, by the time step
    EXPECT_GT(braked, 1.0f / 16.0f - 1e-4f);
    EXPECT_LT(braked, 1.2f / 16.0f);
    // The first flight update rises about 2.25 - 0.15 along the unit's up axis.
    const Snap* lift = r.at(flight->update + 1);
    ASSERT_NE(lift, nullptr);
    f32 rise = 0.0f;
    for (int i = 0; i < 3; i++) rise += (lift->pos[i] - flight->pos[i]) * flight->up[i];
    EXPECT_GT(rise, 2.0f);
    EXPECT_LT(rise, 2.4f);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, land->update), nullptr);
}

// Without a target the leap keeps the point 50 ahead of where the unit faced
// when the flight began (the first four floats of the type area).
TEST(SpaceType05, LeapWithoutTargetGoesFiftyAhead) {
    SpaceRun r(0, 0x05);
    r.held = no_gun;
    r.begin(idle, &Sp05_Atck_Norm_Dat, 12);
    r.run(560);
    const Snap* flight = r.first_step(3, 3);
    ASSERT_NE(flight, nullptr);
    const Snap* turned = r.at(flight->update - 1);
    ASSERT_NE(turned, nullptr);
    f32 keep[4];
    std::memcpy(keep, flight->area, sizeof keep);
    // The point was taken in the update the flight began, before its move.
    for (int i = 0; i < 3; i++) EXPECT_NEAR(keep[i], turned->pos[i] + turned->front[i] * 50.0f, 0.2f) << i;
    EXPECT_FLOAT_EQ(keep[3], 1.0f);
}

// A loadout past the two guns runs loadout 0's machine gun.
TEST(SpaceType05, LoadoutPastTheGunsRunsTheMachineGun) {
    SpaceRun r(3, 0x05);
    r.config.script = "455 1 square\n";
    r.run(600);
    EXPECT_EQ(r.lines("sp05 mg muzzle 12 row 8").size(), 2u);
    EXPECT_TRUE(r.lines("sp05 bazooka").empty());
}

}  // namespace
