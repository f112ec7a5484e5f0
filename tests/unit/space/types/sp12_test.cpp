// Type 0x12's attacks in space end to end on stage 12: the mouth beam from
// the upper body over the legs' motion (fired on the tenth update of its
// aim, the chest then at 0.9 of its angles, the head steered by the file
// meanwhile) and turning the whole body; the arm volleys of five beams from
// the arm on the target's side, only with five rounds; the arm launch at
// upper frame 10 with its direction code, the arm's bit cleared until its
// pod docks again, and beams from it after.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "unit/space/sp12.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

constexpr std::size_t kMask = offsetof(Pl12Area, hand_mask), kCmd = offsetof(Pl12Area, hand_launch);

// The upper mouth shot: ten aiming updates (the timer run down by 1.0), the
// beam on the tenth with the chest at 0.9 of the angles it reaches at 0
// (checked against the routine with t = 0 on the same pose), `face_ctrl` -1
// from the init to the end, the upper channel following the lower one.
TEST(SpaceType12, MouthFiresOnTheTenthUpdate) {
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    s32 full_yaw = 0, full_pitch = 0, shot_yaw = 0, shot_pitch = 0;
    int face_other = 0, face_seen = 0;   // updates into the shot with face_ctrl other than -1, and with it
    r.held = [&](PlWork* u) {
        if (u->mode_u == 48 && u->act_u.phase >= 1) (u->face_mode == -1 ? face_seen : face_other)++;
        if (u->mode_u == 48 && u->act_u.phase == 1 && u->act_clock <= 1.0f && !full_yaw) {
            // The angles at t = 0 on this update's pose, the routine's own values put back after.
            const s32 y = u->chest_yaw, p = u->chest_pitch;
            sp12_chest_dir(u, 0.0f, 10.0f);
            full_yaw = u->chest_yaw;
            full_pitch = u->chest_pitch;
            sp12_chest_dir(u, 1.0f, 10.0f);
            shot_yaw = u->chest_yaw;
            shot_pitch = u->chest_pitch;
            u->chest_yaw = y;
            u->chest_pitch = p;
        }
    };
    r.config.script = "455 1 triangle\n";
    r.run(560, "sp12_mouth", "sp12_mouth_561");
    const Snap* main = r.first([](const Snap& s) { return s.mode_u == 48 && s.step_u == 1; });
    const Snap* term = r.first([](const Snap& s) { return s.mode_u == 48 && s.step_u == 2; });
    ASSERT_NE(main, nullptr);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->update - main->update, 10u);   // init, then ten updates of aim
    const auto shots = r.lines("sp12 mouth muzzle 93 row 30 voice 1 sound 12");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(r.at(term->update - 1)->rounds1 - term->rounds1, 1);
    EXPECT_EQ(shot_yaw, s32(f32(full_yaw) * 0.9f));
    EXPECT_EQ(shot_pitch, -s32(f32(-full_pitch) * 0.9f));
    EXPECT_NE(full_yaw | full_pitch, 0);
    // The head is the file's from the init to the end of the term.
    EXPECT_EQ(face_other, 0);
    EXPECT_GE(face_seen, 49);
    // The upper channel plays the lower channel's motion.
    for (const Snap& s : r.snaps)
        if (s.mode_u == 48) {
            EXPECT_EQ(s.grp_u, s.grp_l) << s.update;
            EXPECT_EQ(s.mot_u, s.mot_l) << s.update;
        }
    // 40 frames of the unit's time step after the shot (the shot's own
    // slowing of the upper channel stretches them).
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != 48; }, term->update);
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->update - term->update, 40u);
    EXPECT_LE(back->update - term->update, 50u);
}

// The target behind: the whole body turns (at most 5 frames), aims over 10
// and fires, then hands back after 40.
TEST(SpaceType12, TurningMouth) {
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    r.held = lock_on_other;
    r.begin(r.settled(), &Sp12_Atck_Norm_Dat, 0, 3);
    r.run(560, "sp12_mouth_turn");
    const Snap* turn = r.first([](const Snap& s) { return at(s, 48, 2, 1); });
    const Snap* aim = r.first([](const Snap& s) { return at(s, 48, 2, 2); });
    const Snap* term = r.first([](const Snap& s) { return at(s, 48, 2, 3); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(term, nullptr);
    EXPECT_LE(aim->update - turn->update, 5u);
    EXPECT_EQ(term->update - aim->update, 10u);
    EXPECT_EQ(r.lines("sp12 mouth muzzle 93").size(), 1u);
    EXPECT_EQ(r.first([](const Snap& s) { return s.mode_u == 48; }), nullptr);
}

struct VolleyCase {
    const char* name;
    f32 side;       // unit 1's offset along unit 0's right axis (negative: the negative side)
    u8 mask;        // arms attached
    s16 rounds;     // main-weapon rounds at the press
    s32 arm;        // the arm that fires, -1 none
    std::size_t beams;
};
class SpaceVolley12 : public ::testing::TestWithParam<VolleyCase> {};

// Five beams of the chosen arm (muzzles 81 + i + 5h, rows 18 + i + 5h, light
// 1 + h) with five rounds or more; with fewer, none and the click.
TEST_P(SpaceVolley12, ArmBySideAndMask) {
    const VolleyCase c = GetParam();
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    bool placed = false;
    r.held = [&](PlWork* u) {
        if (placed) return;
        placed = true;
        PlWork* t = pl_work(1);
        for (int i = 0; i < 3; i++) t->obj.pos[i] += u->base_mat[0][i] * c.side;
        type_area_of<Pl12Area>(u)->hand_mask = c.mask;
        u->weapon[0].rounds = c.rounds;
    };
    r.config.script = "455 1 square\n";
    r.run(540, (std::string("sp12_volley_") + c.name).c_str());
    const auto volleys = r.lines("sp12 volley arm");
    ASSERT_EQ(volleys.size(), 1u) << c.name;
    if (c.beams) {
        const int h = c.arm;
        const std::string want = "sp12 volley arm " + std::to_string(h) + " muzzles " + std::to_string(81 + 5 * h) + "-" +
                                 std::to_string(85 + 5 * h) + " rows " + std::to_string(18 + 5 * h) + "-" +
                                 std::to_string(22 + 5 * h) + " fired 5 light " + std::to_string(1 + h);
        EXPECT_NE(volleys[0].find(want), std::string::npos) << volleys[0];
    } else {
        EXPECT_NE(volleys[0].find("empty rounds " + std::to_string(c.rounds)), std::string::npos);
    }
    // The rounds went down once, by the beams fired.
    std::vector<s32> drops;
    for (std::size_t i = 1; i < r.snaps.size(); i++)
        if (r.snaps[i].rounds0 < r.snaps[i - 1].rounds0) drops.push_back(r.snaps[i - 1].rounds0 - r.snaps[i].rounds0);
    EXPECT_EQ(drops, c.beams ? std::vector<s32>{5} : std::vector<s32>{});
}
INSTANTIATE_TEST_SUITE_P(Arms, SpaceVolley12,
                         ::testing::Values(VolleyCase{"negative_side_both", -20.0f, 3, 7, 1, 5},
                                           VolleyCase{"negative_side_arm0_only", -20.0f, 1, 7, 0, 5},
                                           VolleyCase{"positive_side_both", 20.0f, 3, 7, 0, 5},
                                           VolleyCase{"four_rounds", 20.0f, 3, 4, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The target behind: the whole body turns while the arm rises (at most 10
// frames), aims, fires its five beams and recoils, and hands back.
TEST(SpaceType12, TurningVolley) {
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    r.held = lock_on_other;
    r.begin(r.settled(), &Sp12_Atck_Mshl_Dat, 0, 3);
    r.run(560, "sp12_volley_turn");
    const Snap* raise = r.first([](const Snap& s) { return at(s, 49, 2, 1); });
    const Snap* aim = r.first([](const Snap& s) { return at(s, 49, 2, 2); });
    const Snap* recoil = r.first([](const Snap& s) { return at(s, 49, 2, 3); });
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(recoil, nullptr);
    EXPECT_EQ(raise->mot_l, 13);
    EXPECT_EQ(aim->mot_l, 0);
    EXPECT_EQ(recoil->grp_l, 3);
    const auto volleys = r.lines("sp12 volley arm");
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_NE(volleys[0].find("fired 5"), std::string::npos);
    EXPECT_EQ(r.first([](const Snap& s) { return s.mode_u >= 48; }), nullptr);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, recoil->update), nullptr);
}

struct LaunchCase {
    const char* name;
    const char* script;   // square+triangle is the sub weapon
    u8 code;
};
class SpaceLaunch12 : public ::testing::TestWithParam<LaunchCase> {};

// The launch at upper frame 10 clears the arm's bit and writes 0x10 | the
// direction code; the pod flies, docks (the bit back) and the arm fires a
// volley again.
TEST_P(SpaceLaunch12, CommandAndDock) {
    const LaunchCase c = GetParam();
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    r.config.script = c.script;
    // A volley once the launched arm is back.
    auto flown = std::make_shared<bool>(false);
    r.presses.push_back({[flown](const PlWork* u) {
                             const Pl12Area* a = type_area_of<Pl12Area>(const_cast<PlWork*>(u));
                             if (a->hand_launch[0] || a->hand_launch[1]) *flown = true;
                             return *flown && a->hand_mask == 3 && idle(u);
                         },
                         kPadShot});
    const bool main_run = std::string(c.name) == "left";
    r.run(main_run ? 900 : 560, main_run ? "sp12_launch" : nullptr, main_run ? "sp12_launch_901" : nullptr);
    const auto launches = r.lines("sp12 launch arm");
    ASSERT_EQ(launches.size(), 1u);
    const Snap* cmd = r.first([](const Snap& s) { return s.area[kCmd] || s.area[kCmd + 1]; });
    ASSERT_NE(cmd, nullptr);
    const int h = cmd->area[kCmd] ? 0 : 1;
    EXPECT_EQ(cmd->area[kCmd + h], 0x10 | c.code);
    EXPECT_EQ(cmd->area[kMask] & (1 << h), 0);
    const Snap* before = r.at(cmd->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->key_u, 10.0f);
    EXPECT_GE(cmd->key_u, 10.0f);
    if (!main_run) return;
    const Snap* docked = r.first([h](const Snap& s) { return (s.area[kMask] & (1 << h)) != 0; }, cmd->update);
    ASSERT_NE(docked, nullptr) << "the pod never docked";
    EXPECT_EQ(docked->area[kCmd + h], 0);
    ASSERT_NE(r.presses[0].at, 0u);
    const auto volleys = r.lines("sp12 volley arm");
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_NE(volleys[0].find("fired 5"), std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(Codes, SpaceLaunch12,
                         ::testing::Values(LaunchCase{"left", "455 1 square+triangle\n450-470 1 left\n", 1},
                                           LaunchCase{"right", "455 1 square+triangle\n450-470 1 right\n", 3},
                                           LaunchCase{"up", "455 1 square+triangle\n450-470 1 up\n", 0},
                                           LaunchCase{"none", "455 1 square+triangle\n", 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// With neither arm attached the type's after-move hook locks the main and
// the sub weapon (`attack_lock` 6): the beam and launch presses never start
// a family, the mouth still fires.
TEST(SpaceType12, NoArmLocksBeamsAndLaunch) {
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    int locked = 0, unlocked = 0;   // updates from the first press on with the lock 6, and without
    r.held = [&](PlWork* u) {
        if (u->mode_u < 48) type_area_of<Pl12Area>(u)->hand_mask = 0;
        if (r.now >= 455) (u->attack_lock == 6 ? locked : unlocked)++;
    };
    r.config.script = "455 1 square\n470 1 square+triangle\n490 1 triangle\n";
    r.run(560);
    EXPECT_EQ(unlocked, 0);
    EXPECT_GT(locked, 100);
    EXPECT_TRUE(r.lines("sp12 arm").empty());   // no beam or launch init ran
    EXPECT_TRUE(r.lines("sp12 volley").empty());
    EXPECT_TRUE(r.lines("sp12 launch").empty());
    EXPECT_EQ(r.first([](const Snap& s) { return s.mode_u == 49 || s.mode_u == 50 || s.mode_l == 49; }), nullptr);
    EXPECT_EQ(r.lines("sp12 mouth muzzle 93").size(), 1u);
}

struct NoArmCase {
    const char* name;
    const PlAtckEntry* cell;   // the table's own cell, entered past the lock
    u16 act;                   // the unit's act once the family ended (0: kept)
};
class SpaceNoArm12 : public ::testing::TestWithParam<NoArmCase> {};

// Entered with neither arm attached (the cell applied past the lock, as an
// arm launched between selection and the init would leave it), each beam and
// launch family looks for its arm, finds none and ends in the update it was
// entered: the upper forms hand back to the legs, the turning beam ends the
// whole body, the boosting beam falls. Nothing fires or launches.
TEST_P(SpaceNoArm12, EndsAtOnce) {
    const NoArmCase c = GetParam();
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        lock_on_other(u);
        if (u->mode_u < 48) type_area_of<Pl12Area>(u)->hand_mask = 0;
    };
    r.start(r.settled(), c.cell);
    r.run(480);
    ASSERT_NE(r.starts[0].at, 0u);
    const auto arms = r.lines("sp12 arm ");
    ASSERT_EQ(arms.size(), 1u) << c.name;   // the init ran once
    EXPECT_NE(arms[0].find("sp12 arm -1 mask 0"), std::string::npos) << arms[0];
    const Snap* in = r.at(r.starts[0].at);
    ASSERT_NE(in, nullptr);
    EXPECT_LT(in->mode_u, 48) << c.name;
    EXPECT_LT(in->mode_l, 48) << c.name;
    if (c.act) {
        EXPECT_EQ(in->act, c.act) << c.name;
    }
    EXPECT_TRUE(r.lines("sp12 volley").empty());
    EXPECT_TRUE(r.lines("sp12 launch").empty());
    EXPECT_EQ(r.first([](const Snap& s) { return s.mode_u >= 48 || s.mode_l >= 48; }, r.starts[0].at), nullptr);
    for (const Snap& s : r.snaps) EXPECT_EQ(s.area[kCmd] | s.area[kCmd + 1], 0) << s.update;
}
INSTANTIATE_TEST_SUITE_P(Families, SpaceNoArm12,
                         ::testing::Values(NoArmCase{"norm_beam", &Sp12_Atck_Mshl_Dat.entry[0][0], 0},
                                           NoArmCase{"bost_beam", &Sp12_Atck_Mshl_Dat.entry[7][0], 23},
                                           NoArmCase{"turn_beam", &Sp12_Atck_Mshl_Dat.entry[0][3], 0},
                                           NoArmCase{"norm_sshl", &Sp12_Atck_Sshl_Dat.entry[0][0], 0},
                                           NoArmCase{"bost_sshl", &Sp12_Atck_Sshl_Dat.entry[7][0], 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The boosting volley through the real selection: a forward boost by the
// pad (a rise, then a double tap behind in its end, the lever held), the
// target behind the start so that the boost faces it, and the main weapon
// pressed in the boost: situation 7's upper cell starts `bost_beam`, which
// raises (motions 6 + h), aims (8 + h) and fires its five beams while the
// legs boost on (act 11 throughout), then hands back to the boost.
TEST(SpaceType12, BoostingVolley) {
    SpaceRun r(0, 0x12);
    r.close = -60.0f;
    r.held = lock_on_other;
    r.config.script = "460-465 1 cross\n580 1 down\n583-720 1 down\n";
    r.presses.push_back({[](const PlWork* u) { return u->act == 11; }, kPadShot});
    r.run(700, "sp12_volley_boost");
    ASSERT_NE(r.presses[0].at, 0u);
    const Snap* raise = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 1; });
    const Snap* aim = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 2; });
    const Snap* recoil = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 3; });
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(recoil, nullptr);
    EXPECT_EQ(raise->update, r.presses[0].at);
    EXPECT_EQ(raise->act_u, 1);   // situation 7's upper action: the boosting family
    const int h = raise->area[offsetof(Pl12Area, shot_hand)];
    EXPECT_EQ(raise->mot_u, 6 + h);
    EXPECT_EQ(aim->mot_u, 8 + h);
    EXPECT_EQ(recoil->mot_u, 10 + h);
    for (const Snap& s : r.snaps)
        if (s.mode_u == 49) {
            EXPECT_EQ(s.act, 11) << s.update;
            EXPECT_EQ(s.mode_l, 11) << s.update;
            EXPECT_EQ(s.flags & 3, 1) << s.update;
        }
    const auto volleys = r.lines("sp12 volley arm");
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_NE(volleys[0].find("sp12 volley arm " + std::to_string(h)), std::string::npos) << volleys[0];
    EXPECT_NE(volleys[0].find("fired 5"), std::string::npos);
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != 49; }, recoil->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mode_u, 11);
}

// No attack cell selects `bost_mouth` (lower action 1 of the mouth family):
// entered by a hand-set cell, it raises with motion 7 of the hand group
// (blend 10), fires on the tenth update of its aim with the head in the
// boosting limits, holds the head 40 and hands the upper half back. It ends
// only the upper half: the legs stay in the mouth family (a cell of the
// tables would leave them to it again), so the run stops at the hand-back.
TEST(SpaceType12, BoostingMouthByHand) {
    SpaceRun r(0, 0x12);
    r.close = 60.0f;
    r.held = lock_on_other;
    static constexpr PlAtckEntry kBostMouth = {-1, 0x3, -2, 0, 48, 1};
    r.start(r.settled(), &kBostMouth);
    r.run(510, "sp12_mouth_boost");
    ASSERT_NE(r.starts[0].at, 0u);
    const Snap* main = r.first([](const Snap& s) { return s.mode_l == 48 && s.step_u == 1; });
    const Snap* term = r.first([](const Snap& s) { return s.mode_l == 48 && s.step_u == 2; });
    ASSERT_NE(main, nullptr);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(main->act_l, 1);
    EXPECT_EQ(main->mot_u, 7);
    EXPECT_EQ(term->update - main->update, 10u);
    EXPECT_EQ(r.lines("sp12 mouth muzzle 93 row 30 voice 1 sound 12").size(), 1u);
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != -2; }, term->update);
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->update - term->update, 40u);   // 40 frames, stretched by the shot's slowing
    EXPECT_LE(back->update - term->update, 50u);
    EXPECT_EQ(back->mode_u, 0);
    EXPECT_EQ(back->mode_l, 48);
}

}  // namespace
