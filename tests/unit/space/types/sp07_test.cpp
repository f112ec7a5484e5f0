// Types 0x07 and 0x08's attacks in space end to end on stage 12 (one file
// serves both): type 0x07 turns and dashes nothing, type 0x08 by its own
// rows; the 1-frame change-over puts the bazooka away at upper 4 and decides
// at upper 6; the jumping attack holds at lower 13 after a dash; the step
// follow-up needs a connected first hit; the boosting rush; the bazooka
// (shell sub-kind 4) empty and turning (standing: shared_cases_test.cpp); the sub-weapon shot after 20
// frames of chest turn (sub-kind 0 for type 0x07, 1 for 0x08) and its
// hand-back 30 updates later. Each family's run is a golden trace; the
// combo and the sub-weapon shot add a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

constexpr u32 kBazookaBit = 0x200000;

// With the bazooka in hand: change-over motion 0 (blend 1), the bazooka away
// when the upper channel passes 4, the first hit on the update it passes 6,
// from frame 6.0; presses chain the second hit at lower 20 and the third at 22.
TEST(SpaceType07, ThreeHitComboFromTheBazooka) {
    SpaceRun r(0, 0x07);
    r.close = 4.0f;
    r.held = [started = false](PlWork* u) mutable {
        if (u->mode_l >= 48 || u->mode_u >= 48) started = true;
        if (!started) {
            u->weapon_in_hand = 1;
            u->part_bits |= kBazookaBit;
        }
    };
    r.begin(r.settled(), &Sp07_Atck_Norm_Dat, 0);
    r.combo_press(0, 4);
    r.combo_press(0, 5);
    r.run(640, "sp07_combo", "sp07_combo_641");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    const Snap* away = r.first([](const Snap& s) { return at(s, 48, 0, 1) && s.hand == 0; });
    ASSERT_NE(away, nullptr);
    const Snap* before = r.at(away->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->key_u, 4.0f);
    EXPECT_GE(away->key_u, 4.0f);
    EXPECT_EQ(away->parts & kBazookaBit, 0u);
    EXPECT_NE(before->parts & kBazookaBit, 0u);
    EXPECT_EQ(away->lit, 1);
    const Snap* hit1 = r.first_step(0, 4);
    ASSERT_NE(hit1, nullptr);
    const Snap* decided = r.at(hit1->update - 1);
    ASSERT_NE(decided, nullptr);
    EXPECT_TRUE(at(*decided, 48, 0, 1));
    EXPECT_LT(decided->key_u, 6.0f);
    EXPECT_EQ(hit1->mot_l, 2);
    EXPECT_FLOAT_EQ(hit1->key_l, 6.0f);
    EXPECT_FLOAT_EQ(hit1->speed, 1.0f);
    const Snap* hit2 = r.first_step(0, 5);
    const Snap* hit3 = r.first_step(0, 6);
    ASSERT_NE(hit2, nullptr);
    ASSERT_NE(hit3, nullptr);
    EXPECT_EQ(hit2->mot_l, 3);
    EXPECT_EQ(hit3->mot_l, 4);
    r.expect_branch(hit2, 20.0f);
    r.expect_branch(hit3, 22.0f);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit3->update), nullptr);
}

// A change-over that finds no target at upper 6 decides nothing: the
// change-over plays to its end and the attack ends.
TEST(SpaceType07, ChangeOverWithoutTargetPlaysOut) {
    SpaceRun r(0, 0x07);
    r.held = [started = false](PlWork* u) mutable {
        if (u->mode_l >= 48 || u->mode_u >= 48) started = true;
        if (!started) u->weapon_in_hand = 1;
    };
    r.begin(idle, &Sp07_Atck_Norm_Dat, 0);
    r.run(540);
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(r.first_step(0, 4), nullptr);
    EXPECT_EQ(r.first_step(0, 2), nullptr);
    const Snap* over = r.first([](const Snap& s) { return s.mode_l < 48; }, xchg->update);
    ASSERT_NE(over, nullptr);
    const Snap* last = r.at(over->update - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->key_u, 6.0f);
}

struct TurnCase {
    const char* name;
    s8 type;
    f32 dash_speed;
};
class SpaceTurn07 : public ::testing::TestWithParam<TurnCase> {};

// The three-hit combo from afar: type 0x07 turns by nothing for its 10
// frames and its dash of speed 0 goes on to the hit in its first update;
// type 0x08 turns toward the target and dashes at 1.435.
TEST_P(SpaceTurn07, TurnAndDashByType) {
    const TurnCase c = GetParam();
    SpaceRun r(0, c.type);
    r.close = 40.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
        // The target off to the side, so that there is a turn to make.
        if (u->mode_l < 48) {
            PlWork* t = pl_work(1);
            for (int i = 0; i < 3; i++) t->obj.pos[i] = u->obj.pos[i] + u->base_mat[2][i] * 30.0f + u->base_mat[0][i] * 20.0f;
        }
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp07_Atck_Norm_Dat, 0);
    r.run(620, (std::string("sp07_turn_") + c.name).c_str());
    const Snap* turn = r.first_step(0, 2);
    const Snap* dash = r.first_step(0, 3);
    const Snap* hit = r.first_step(0, 4);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, c.dash_speed);
    const Snap* after_turn = r.at(dash->update - 1);
    ASSERT_NE(after_turn, nullptr);
    f32 turned = 0.0f;
    for (int i = 0; i < 3; i++) turned += std::abs(after_turn->front[i] - turn->front[i]);
    if (c.dash_speed == 0.0f) {
        EXPECT_EQ(hit->update - dash->update, 1u);
        EXPECT_NEAR(turned, 0.0f, 1e-4f);
        EXPECT_EQ(dash->update - turn->update, 11u);
    } else {
        EXPECT_GT(hit->update - dash->update, 1u);
        EXPECT_GT(turned, 0.01f);
    }
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceTurn07,
                         ::testing::Values(TurnCase{"t07", 0x07, 0.0f}, TurnCase{"t08", 0x08, 1.435f}),
                         [](const auto& i) { return std::string(i.param.name); });

struct HoldCase {
    const char* name;
    bool press;
    u32 held_updates;
};
class SpaceJump07 : public ::testing::TestWithParam<HoldCase> {};

// After a dash the jumping attack holds its pose at lower 13 for 5 updates
// unless the melee button was pressed in upper [5, 13); with the press its
// follow-up starts at lower 15.
TEST_P(SpaceJump07, HoldsAtThirteen) {
    const HoldCase c = GetParam();
    SpaceRun r(0, 0x08);
    r.close = 40.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp07_Atck_Norm_Dat, 3);
    if (c.press)
        r.presses.push_back({[](const PlWork* u) { return in_step(u, 48, 1, 4) && u->mot_u.key_time >= 6.0f; }, kPadMelee});
    r.run(620, (std::string("sp07_jump_") + c.name).c_str());
    ASSERT_NE(r.first_step(1, 3), nullptr);
    const Snap* hit = r.first_step(1, 4);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->mot_l, 5);
    u32 still = 0;
    for (const Snap& s : r.snaps) {
        const Snap* prev = r.at(s.update - 1);
        if (prev && at(s, 48, 1, 4) && at(*prev, 48, 1, 4) && prev->key_l >= 13.0f && s.key_l == prev->key_l) still++;
    }
    EXPECT_EQ(still, c.held_updates);
    const Snap* second = r.first_step(1, 5);
    if (c.press) {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 6);
        r.expect_branch(second, 15.0f);
    } else {
        EXPECT_EQ(second, nullptr);
    }
}
INSTANTIATE_TEST_SUITE_P(Presses, SpaceJump07,
                         ::testing::Values(HoldCase{"held", false, 5}, HoldCase{"pressed", true, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

struct StepCase {
    const char* name;
    f32 close;   // 0: no target
    bool follows;
};
class SpaceStep07 : public ::testing::TestWithParam<StepCase> {};

// The second step attack's follow-up (motion 10 at 1.8) starts at lower 19
// only when the first hit connected; at its lower 11 the unit flies along
// the chest's up axis at 1.8.
TEST_P(SpaceStep07, FollowUpNeedsAHit) {
    const StepCase c = GetParam();
    SpaceRun r(0, 0x08);
    r.close = c.close;
    const bool lock = c.close > 0.0f;
    r.held = [lock](PlWork* u) {
        no_gun(u);
        if (lock) lock_on_other(u);
    };
    r.keep_lock = true;
    r.begin(c.close > 0.0f ? r.settled() : std::function<bool(const PlWork*)>(idle), &Sp07_Atck_Norm_Dat, 12);
    r.run(600, (std::string("sp07_step01_") + c.name).c_str());
    const Snap* hit = r.first_step(3, 4);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->mot_l, 7);
    EXPECT_NEAR(hit->speed, 1.0f, 1.2f / 28.0f);   // braking over 28 updates
    const Snap* term = r.first_step(3, 5);
    if (!c.follows) {
        EXPECT_EQ(term, nullptr);
        return;
    }
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->mot_l, 10);
    r.expect_branch(term, 19.0f);
    const Snap* fly = r.first([](const Snap& s) { return at(s, 48, 3, 5) && s.key_l >= 11.0f; });
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->speed, 1.8f);
}
INSTANTIATE_TEST_SUITE_P(Targets, SpaceStep07,
                         ::testing::Values(StepCase{"hit", 6.0f, true}, StepCase{"no_target", 0.0f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The other families reach their hits: the long rushing strike at 1.8
// without braking, the boosting rush past its lower 38 into its last step.
TEST(SpaceType07, RushingStrikeAndBoostingRush) {
    for (int family : {2, 5}) {
        SpaceRun r(0, 0x08);
        r.close = 40.0f;
        r.held = [](PlWork* u) {
            no_gun(u);
            lock_on_other(u);
        };
        r.keep_lock = true;
        r.begin(r.settled(), &Sp07_Atck_Norm_Dat, family == 2 ? 11 : 7);
        r.run(640, family == 2 ? "sp07_step00" : "sp07_boost00");
        const Snap* hit = r.first_step(u8(family), 4);
        ASSERT_NE(hit, nullptr) << family;
        EXPECT_EQ(hit->mot_l, family == 2 ? 12 : 9);
        if (family == 2) {
            EXPECT_FLOAT_EQ(hit->speed, 1.8f);
        } else {
            const Snap* dash = r.first_step(5, 3);
            ASSERT_NE(dash, nullptr);
            EXPECT_FLOAT_EQ(dash->speed, 2.2f);
            const Snap* term = r.first_step(5, 5);
            ASSERT_NE(term, nullptr);
            r.expect_branch(term, 38.0f);
            // A connected hit brakes the rush by an eighth of its speed an update.
            const Snap* struck = r.first([](const Snap& s) { return s.mode_l == 48 && s.act_l == 5 && s.step_l >= 4 && s.hit; });
            ASSERT_NE(struck, nullptr);
            const Snap* next = r.at(struck->update + 1);
            const Snap* braked = r.at(struck->update + 2);
            ASSERT_NE(next, nullptr);
            ASSERT_NE(braked, nullptr);
            EXPECT_EQ(next->hit, 0);
            EXPECT_LT(braked->speed, next->speed * (1.0f - 1.0f / 8.0f) + 1e-3f);
            EXPECT_GT(braked->speed, next->speed * (1.0f - 1.25f / 8.0f));
        }
        EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit->update), nullptr) << family;
    }
}

// An empty bazooka: the click after the aimed pose, no shell, the upper half handed back.
TEST(SpaceType07, EmptyBazookaClicks) {
    SpaceRun r(0, 0x07);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        u->weapon[0].rounds = 0;
    };
    r.presses.push_back({r.settled(), kPadShot});
    r.run(600);
    EXPECT_EQ(r.lines("sp07 click").size(), 1u);
    EXPECT_TRUE(r.lines("sp07 bazooka").empty());
    const Snap* shot = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 3; });
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_u != 49; }, shot->update), nullptr);
}

// The turning bazooka (a target behind): the lower body plays motion 16 while
// it turns, the shell leaves, the lower body plays 17, and the action ends (16).
TEST(SpaceType07, TurningBazookaFires) {
    SpaceRun r(0, 0x08);
    r.close = 60.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp07_Atck_Mshl_Dat, 0, 3);
    r.run(620, "sp07_turn_bazooka");
    const Snap* turn = r.first([](const Snap& s) { return at(s, 49, 2, 1); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->mot_l, 16);
    ASSERT_EQ(r.lines("sp07 bazooka").size(), 1u);
    const Snap* fired = r.first([](const Snap& s) { return at(s, 49, 2, 4); });
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->mot_l, 17);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, fired->update), nullptr);
}

struct SubCase {
    const char* name;
    s8 type;
    bool target;
    bool empty;
};
class SpaceSub07 : public ::testing::TestWithParam<SubCase> {};

// The sub-weapon shot: 20 frames of chest turn, then the shell (sub-kind
// type - 7) or, empty, only the click; the upper half is handed back 30
// updates later. The chest turns toward a target (toward about half its
// limited heading) and stays at 0 without one.
TEST_P(SpaceSub07, ShotAfterTheChestTurn) {
    const SubCase c = GetParam();
    SpaceRun r(0, c.type);
    if (c.target) r.close = 60.0f;
    r.held = [c](PlWork* u) {
        if (c.target) lock_on_other(u);
        if (c.target && u->mode_u < 48) {
            PlWork* t = pl_work(1);
            for (int i = 0; i < 3; i++) t->obj.pos[i] = u->obj.pos[i] + u->base_mat[2][i] * 40.0f + u->base_mat[0][i] * 25.0f;
        }
        if (c.empty) u->weapon[1].rounds = 0;
    };
    r.keep_lock = true;
    r.begin(c.target ? r.settled() : std::function<bool(const PlWork*)>(idle), &Sp07_Atck_Sshl_Dat, 0);
    const bool golden = !c.empty;
    r.run(560, golden ? (std::string("sp07_sub_") + c.name).c_str() : nullptr,
          golden && c.target && c.type == 8 ? "sp07_sub_561" : nullptr);
    const Snap* aim = r.first([](const Snap& s) { return s.mode_u == 50 && s.step_u == 1; });
    const Snap* after = r.first([](const Snap& s) { return s.mode_u == 50 && s.step_u == 2; });
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->update - aim->update, 20u);
    const std::string kind = "kind " + std::to_string(c.type - 7);
    const auto shots = r.lines("sp07 sub shot");
    if (c.empty) {
        EXPECT_TRUE(shots.empty());
        EXPECT_EQ(r.lines("sp07 click").size(), 1u);
    } else {
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NE(shots[0].find(kind), std::string::npos) << shots[0];
    }
    const Snap* back = r.first([](const Snap& s) { return s.mode_u != 50; }, after->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->update - after->update, 30u);
    if (c.target) {
        EXPECT_NE(after->yaw_chest, 0);
        EXPECT_LE(std::abs(after->yaw_chest), 0x2000);
    } else {
        for (const Snap& s : r.snaps) {
            if (s.mode_u == 50) {
                EXPECT_EQ(s.yaw_chest, 0);
            }
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceSub07,
                         ::testing::Values(SubCase{"t07", 0x07, true, false}, SubCase{"t08", 0x08, true, false},
                                           SubCase{"no_target", 0x08, false, false},
                                           SubCase{"empty", 0x07, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
