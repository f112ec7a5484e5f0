// Type 0x03 in the duel on stage 0: the extra part of its set-up, the melee
// draw from the gun, the ground combo's window and branch frame, reach tests
// that ask for a live target, and the lunging combo's counted presses. The
// ground combo with its second strike goes into a golden trace and frames.
#include <string>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl03.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }

// The part of bit 21: by the campaign loadout level in the campaign, by the
// pilot's rank elsewhere. The hook runs on the live unit with each setting.
TEST(Type03Init, ExtraPartByLoadoutOrRank) {
    struct Case {
        s8 game_kind, loadout, rank;
        bool shown;
    };
    const Case cases[] = {{2, 2, 14, false}, {2, 3, 0, true}, {2, 4, 0, true}, {0, 4, 8, false},
                          {0, 0, 9, true},   {1, 0, 9, true}, {4, 3, 8, false}};
    Duel d(0x03, 0, 40.0f);
    std::vector<u32> parts;
    d.run(300, [&](u32 n) {
        if (n != duel::kRecord) return;
        PlWork* u = pl_work(0);
        const s8 kind = Sys2->game_kind;
        const u32 keep = u->part_bits;
        const u8 level = u8(u->cfg.weapon_level), rank = u8(u->cfg.pilot_rank);
        for (const Case& c : cases) {
            Sys2->game_kind = c.game_kind;
            u->cfg.weapon_level = c.loadout;
            u->cfg.pilot_rank = c.rank;
            u->part_bits = 0;
            Pl03_Init(u);
            parts.push_back(u->part_bits);
        }
        Sys2->game_kind = kind;
        u->cfg.weapon_level = s8(level);
        u->cfg.pilot_rank = s8(rank);
        u->part_bits = keep;
    });
    ASSERT_EQ(parts.size(), std::size(cases));
    for (std::size_t i = 0; i < parts.size(); i++)
        EXPECT_EQ(parts[i], cases[i].shown ? kPl03ExtraPartBit : 0u) << i;
}

struct ComboCase {
    f32 press_at;   // upper frame of the first strike at which melee is pressed again
    bool second;    // the second strike follows
    bool golden;    // the run goes into the golden trace and frames
};
class Type03GroundCombo : public ::testing::TestWithParam<ComboCase> {};

// From the gun: the hand changes in the first frame of the melee action, the
// exchange plays with 6 blend frames, then the first strike (the dummy is
// within 18). A press in the upper window [1, 12) gives the second strike at
// lower frame 27, the hit mask of the first kept.
TEST_P(Type03GroundCombo, WindowDecidedAtLower27) {
    const ComboCase c = GetParam();
    Duel d(0x03, 0, 10.0f);
    d.config.script = "300 1 triangle\n";
    if (c.golden) {
        d.golden_frames({330, 356}, "unit/types/type03", "type03_combo");
    }
    d.presses.push_back({[f = c.press_at](const PlWork* u) {
                             return u->mode_l == 48 && u->act_l.phase == 3 && u->mot_u.key_time >= f;
                         },
                         kPadMelee});
    std::vector<u8> hit_mask;
    d.each_end = [&](u32) { hit_mask.push_back(pl_work(0)->obj.given_hit); };
    d.run(420);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 48; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(d.at(start->update - 1)->hand, 1);
    EXPECT_TRUE(melee(*start, 0, 5));
    EXPECT_EQ(start->hand, 0);
    EXPECT_EQ(start->melee, 1);
    EXPECT_EQ(start->grp_u, 2);
    EXPECT_EQ(start->mot_u, 0);
    const Snap* first = d.first([](const Snap& s) { return melee(s, 0, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mot_l, 2);
    EXPECT_FLOAT_EQ(first->speed, 1.1667f);
    const Snap* second = d.first([](const Snap& s) { return melee(s, 0, 4); });
    if (c.second) {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 3);
        EXPECT_FLOAT_EQ(second->speed, 1.0455f);
        EXPECT_LT(d.at(second->update - 1)->key_l, 27.0f);
        EXPECT_EQ(second->combo, 0);
        // The mask of the first strike's hit stays for the second.
        const u8 before = hit_mask[d.at(second->update - 1)->update - duel::kRecord];
        EXPECT_NE(before, 0);
        EXPECT_EQ(hit_mask[second->update - duel::kRecord], before);
        if (c.golden && !harness_compare_trace(d.trace, "type03_combo", "unit/types/type03"))
            GTEST_SKIP() << "trace baseline written";
    } else {
        EXPECT_EQ(second, nullptr);
        const Snap* at27 = d.first([](const Snap& s) { return melee(s, 0, 3) && s.key_l >= 27.0f; });
        ASSERT_NE(at27, nullptr);
        EXPECT_EQ(at27->speed, 0.0f);
    }
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type03, Type03GroundCombo,
                         ::testing::Values(ComboCase{0.0f, false, false}, ComboCase{4.0f, true, true},
                                           ComboCase{11.0f, true, false}, ComboCase{12.0f, false, false}));

// A dead target is out of reach: the combo begun on a live target beyond 18
// turns and dashes; the target dying within reach during the dash does not
// end it, the dash runs to its time-out and only then strikes.
TEST(Type03Reach, DeadTargetMeansDashToTimeOut) {
    Duel d(0x03, 0, 40.0f);
    d.config.script = "300 1 triangle\n";
    bool killed = false;
    d.run(400, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) u->weapon_in_hand = 0;
        if (!killed && u->mode_l == 48 && u->act_l.phase == 2) {
            killed = true;
            duel::place(8.0f, 0);
        }
        if (killed) pl_work(1)->obj.phase = PHASE_DIE;
    });
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 0, 1); });
    const Snap* dash = d.first([](const Snap& s) { return melee(s, 0, 2); });
    const Snap* strike = d.first([](const Snap& s) { return melee(s, 0, 3); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(strike, nullptr);
    EXPECT_TRUE(turn->locked);
    EXPECT_EQ(turn->mot_l, 1);
    EXPECT_FLOAT_EQ(dash->speed, 1.48f);
    // 23 frames of dash: the strike comes when the timer falls below 0.
    EXPECT_EQ(strike->update - dash->update, 24u);
    EXPECT_LT(d.at(strike->update - 1)->dist, 18.0f);
}

struct LungeCase {
    bool target;
    int presses;   // melee presses added in the upper window [0, 20) of the first strike
    bool second;
};
class LungingCombo : public ::testing::TestWithParam<LungeCase> {};

// Melee with jump: without a target the count starts at -1 (two presses for
// the second strike), after a turn at 0 (one press); decided at lower 31.
// Without a target the strike starts in the update after the chord, whose
// melee request is still in the command word at upper frame 1: it is the
// first of the two presses, so one more gives the second strike. After the
// turn the chord's request has gone by.
TEST_P(LungingCombo, CountsPressesFromMinusOneWithoutATarget) {
    const LungeCase c = GetParam();
    // Without a target the dummy stands behind, out of sight.
    Duel d(0x03, 0, c.target ? 10.0f : 60.0f, c.target ? 0 : 0x8000);
    d.lock = c.target;
    d.config.script = "300 1 r2\n";
    for (int i = 0; i < c.presses; i++)
        d.presses.push_back({[f = 4.0f + 6.0f * f32(i)](const PlWork* u) {
                                 return u->mode_l == 48 && u->act_l.action == 2 && u->act_l.phase == 2 &&
                                        u->mot_u.key_time >= f;
                             },
                             kPadMelee});
    d.run(440, [](u32 n) {
        if (n == duel::kRecord) pl_work(0)->weapon_in_hand = 0;
    });
    const Snap* first = d.first([](const Snap& s) { return melee(s, 2, 2); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->atk_row, 8);
    EXPECT_EQ(first->mot_l, 5);
    EXPECT_FLOAT_EQ(first->speed, 1.3264f);
    EXPECT_EQ(d.first([](const Snap& s) { return melee(s, 2, 1); }) != nullptr, c.target);
    const Snap* second = d.first([](const Snap& s) { return melee(s, 2, 3); });
    EXPECT_EQ(second != nullptr, c.second);
    // The count at the branch frame: presses counted from -1 or from 0.
    const Snap* at31 = d.first([](const Snap& s) { return melee(s, 2, 2) && s.key_l >= 30.0f; });
    ASSERT_NE(at31, nullptr);
    EXPECT_EQ(at31->combo, c.presses);   // -1 + the chord + the added, or 0 + the added
    if (second) {
        EXPECT_EQ(second->mot_l, 6);
        EXPECT_LT(d.at(second->update - 1)->key_l, 31.0f);
        EXPECT_FLOAT_EQ(second->speed, 0.0f);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type03, LungingCombo,
                         ::testing::Values(LungeCase{false, 0, false}, LungeCase{false, 1, true},
                                           LungeCase{true, 1, true}, LungeCase{true, 0, false}));

}  // namespace
