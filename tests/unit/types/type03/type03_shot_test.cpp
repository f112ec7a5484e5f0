// Type 0x03 in the duel on stage 0: the machine gun's bursts (tapped and
// held), the lower burst re-aiming without restarting its motion, the
// bazooka drawn from the melee weapon, and the cracker thrown standing, in
// the air and cut short by a landing. The held burst and the standing throw
// go into golden traces.
#include <set>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl03.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/muzzle_flash.h"
#include "world/work.h"

namespace {

using duel::Duel;
using duel::Snap;

std::size_t count(const Duel& d, const std::string& s) { return d.lines(s).size(); }
// The muzzles of the flashes the human's rounds spawned (each update's live
// flash works added).
void note_muzzles(std::set<s32>& seen) {
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
        if (w->alive && w->move == efct09_move && w->owner == &pl_work(0)->obj)
            seen.insert(family_of<Efct09Work>(w)->muzzle);
}
// The updates in which the main weapon's rounds went down.
std::vector<u32> round_updates(const Duel& d, bool sub = false) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < d.snaps.size(); i++) {
        const s16 a = sub ? d.snaps[i - 1].sub_rounds : d.snaps[i - 1].rounds;
        const s16 b = sub ? d.snaps[i].sub_rounds : d.snaps[i].rounds;
        if (b < a) out.push_back(d.snaps[i].update);
    }
    return out;
}

struct BurstCase {
    const char* script;
    std::size_t rounds;
    bool golden;
};
class MachineBurst : public ::testing::TestWithParam<BurstCase> {};

// A tap gives two rounds 6 frames apart, the button held five: Shl02Set row
// 6, light 0 and pad pattern 12 for each, the pilot's line on the first.
TEST_P(MachineBurst, TapTwoHeldFive) {
    const BurstCase c = GetParam();
    Duel d(0x03, 0, 40.0f);
    d.aim_trace = true;
    d.config.script = c.script;
    if (c.golden) {
        d.golden_frames({330}, "unit/types/type03", "type03_burst");
    }
    std::set<s32> muzzles;
    d.each_end = [&](u32) { note_muzzles(muzzles); };
    d.run(400);
    EXPECT_EQ(muzzles, std::set<s32>{12});
    const Snap* raise = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->grp_u, 3);
    EXPECT_EQ(raise->mot_u, 1);
    EXPECT_EQ(raise->grip, 1);
    const std::vector<u32> at = round_updates(d);
    ASSERT_EQ(at.size(), c.rounds);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 6u) << i;
    const Snap* fire = d.at(at[0]);
    EXPECT_EQ(fire->phase_u, 3);
    EXPECT_EQ(fire->mot_u, 5);   // the dummy ahead: side 0
    EXPECT_EQ(fire->combo, 4);
    EXPECT_EQ(count(d, "Shl02Set"), c.rounds);
    EXPECT_EQ(count(d, "Shl02Set type 0 row 6"), c.rounds);
    EXPECT_EQ(count(d, "light3 row 0 slot 0"), c.rounds);
    EXPECT_EQ(count(d, "VibReq player 0 pattern 12"), c.rounds);
    for (const Snap& s : d.snaps)
        if (s.mode_u == 49) { EXPECT_EQ(s.mode_l, 0) << s.update; }   // the legs keep their action
    EXPECT_EQ(d.snaps.back().mode_u, 0);
    if (c.golden && !harness_compare_trace(d.trace, "type03_burst", "unit/types/type03"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type03, MachineBurst,
                         ::testing::Values(BurstCase{"300 1 square\n", 2, false},
                                           BurstCase{"300-400 1 square\n", 5, true}));

// The whole-body burst (the shot's entry for a target behind): the dummy,
// locked on ahead, moved to a side during the burst re-aims it to the side's
// fire motion on both channels at the frame the playing one had reached.
TEST(Type03LowerBurst, ReAimsWithoutRestartingTheMotion) {
    Duel d(0x03, 0, 30.0f);
    // The lock-on takes no target out of its sight, so the behind entry is
    // started directly on the dummy ahead; the button is held.
    d.config.script = "300-420 1 square\n";
    bool moved = false;
    d.run(440, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 300) {
            u->atk_row = 0;
            PlAttackSet(u, Pl03_Atck_Mshl_Dat.entry[0], 3);
        }
        if (!moved && u->mode_l == 49 && u->act_l.phase == 3 && u->mot_u.key_time >= 2.0f) {
            moved = true;
            duel::place(30.0f, 0x4000);
        }
        // Out of sight the aim point is the held one: the dummy's.
        if (moved) {
            u->search_pos_hold = 1;
            for (int i = 0; i < 3; i++) u->search_pos[i] = pl_work(1)->obj.pos[i];
        }
    });
    const Snap* turn = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 1; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 3; });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(turn->act_l, 1);
    EXPECT_EQ(turn->grp_l, 0);
    EXPECT_EQ(turn->mot_l, 1);
    EXPECT_EQ(fire->mot_u, 5);
    EXPECT_EQ(fire->mot_l, 5);
    const Snap* re = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 3 && s.mot_u != 5; });
    ASSERT_NE(re, nullptr);
    const Snap* before = d.at(re->update - 1);
    EXPECT_EQ(re->mot_l, re->mot_u);
    EXPECT_EQ(re->aux, re->mot_u - 5);
    EXPECT_GT(re->key_u, before->key_u);   // carried on, not restarted
    EXPECT_GE(round_updates(d).size(), 3u);
    EXPECT_EQ(count(d, "Shl02Set type 0 row 6"), round_updates(d).size());
}

// The bazooka requested with the melee weapon out: the exchange draws the gun
// at upper frame 1, the aim motion plays twice (12 + side, 10 blend frames),
// one round of Shl05Set row 1 with light 1 and pad pattern 14.
TEST(Type03Bazooka, FromTheBladeDrawsAimsTwiceFiresOnce) {
    Duel d(0x03, 1, 40.0f);
    d.config.script = "300 1 square\n";
    std::set<s32> muzzles;
    d.each_end = [&](u32) { note_muzzles(muzzles); };
    d.run(420, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            u->weapon_in_hand = 0;
            u->weapon_set = 1;
        }
        if (u->mode_u == 49) u->lock_target = &pl_work(1)->obj;   // as the attack lock holds it
    });
    const Snap* xchg = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 4; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_u, 0);
    EXPECT_EQ(xchg->hand, 0);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 1; }, xchg->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->phase_u, 4);
    EXPECT_GE(drawn->key_u, 1.0f);
    EXPECT_LT(d.at(drawn->update - 1)->key_u, 1.0f);
    EXPECT_EQ(drawn->melee, 0);
    const Snap* aim1 = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    const Snap* aim2 = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(aim1, nullptr);
    ASSERT_NE(aim2, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(aim1->mot_u, 12);
    EXPECT_EQ(aim2->mot_u, 12);
    EXPECT_EQ(fire->mot_u, 15);
    EXPECT_EQ(round_updates(d).size(), 1u);
    EXPECT_EQ(count(d, "Shl05Set"), 1u);
    EXPECT_EQ(count(d, "Shl05Set type 0 row 1"), 1u);
    EXPECT_EQ(muzzles, std::set<s32>{13});
    EXPECT_EQ(count(d, "light3 row 1 slot 0"), 1u);
    EXPECT_EQ(count(d, "VibReq player 0 pattern 14"), 1u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

// The standing throw: the grenade made in the first frame, released (byte 16
// = 1) and paid at upper frame 19.
TEST(Type03Cracker, StandingThrowReleasesAt19) {
    Duel d(0x03, 0, 40.0f);
    d.aim_trace = true;
    d.config.script = "300 1 r1\n";
    d.run(400);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_l, 0);
    EXPECT_EQ(start->grp_u, 3);
    EXPECT_EQ(start->mot_u, 8);
    EXPECT_EQ(start->tp16, 0);
    const Snap* out = d.first([](const Snap& s) { return s.tp16 == 1; });
    ASSERT_NE(out, nullptr);
    EXPECT_GE(out->key_u, 19.0f);
    EXPECT_LT(d.at(out->update - 1)->key_u, 19.0f);
    EXPECT_EQ(round_updates(d, true), std::vector<u32>{out->update});
    EXPECT_EQ(count(d, "Shl07Set"), 1u);
    const Snap* end = d.first([](const Snap& s) { return s.mode_l != 50; }, start->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    if (!harness_compare_trace(d.trace, "type03_cracker", "unit/types/type03")) GTEST_SKIP() << "trace baseline written";
}

// In the air (types 0x03, 0x04 and 0x05 alike, each with its own motion):
// released with byte 16 = 2 at upper frame 9; a landing before frame 9 ends
// the throw holding the grenade, the round unspent.
struct AirCase {
    s8 type;
    s16 motion;
    f32 press_height;   // the sub request once the falling unit is below this height
    bool released;
};
class AirCracker : public ::testing::TestWithParam<AirCase> {};
TEST_P(AirCracker, ReleasedAt9UnlessItLandsFirst) {
    const AirCase c = GetParam();
    Duel d(c.type, 0, 40.0f);
    d.config.script = "300-390 1 cross\n";
    const f32 h = c.press_height;
    d.presses.push_back({[h](const PlWork* u) { return u->air_state && u->obj.vec[1] < 0.0f && u->obj.pos[1] < h; },
                         kPadShot | kPadMelee});
    d.run(520);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_l, 1);
    EXPECT_EQ(start->mot_u, c.motion);
    const Snap* out = d.first([](const Snap& s) { return s.tp16 != 0; });
    const Snap* land = d.first([](const Snap& s) { return s.mode_l == 50 && s.phase_l == 3; });
    if (c.released) {
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->tp16, 2);
        EXPECT_GE(out->key_u, 9.0f);
        EXPECT_LT(d.at(out->update - 1)->key_u, 9.0f);
        EXPECT_EQ(round_updates(d, true), std::vector<u32>{out->update});
    } else {
        EXPECT_EQ(out, nullptr);
        ASSERT_NE(land, nullptr);
        EXPECT_LT(d.at(land->update - 1)->key_u, 9.0f);
        EXPECT_TRUE(round_updates(d, true).empty());
    }
    EXPECT_EQ(count(d, "Shl07Set"), 1u);
    // The throw has handed back (a fall, a landing or footwork).
    EXPECT_NE(d.snaps.back().mode_l, 50);
}
INSTANTIATE_TEST_SUITE_P(Types03To05, AirCracker,
                         ::testing::Values(AirCase{0x03, 9, 1000.0f, true}, AirCase{0x03, 9, 9.0f, false},
                                           AirCase{0x04, 20, 1000.0f, true}, AirCase{0x04, 20, 9.0f, false},
                                           AirCase{0x05, 9, 1000.0f, true}, AirCase{0x05, 9, 9.0f, false}));

}  // namespace

namespace {

// The sub weapon's cells: the throw on the ground (rows 0, 1, 2, 11) and in
// the air (row 3); nothing while swimming (10), in an air dash, in the
// stance, on landing or in the melee-with-jump rows.
TEST(Type03Tables, CrackerCells) {
    for (int row = 0; row < kAtckSituations; row++)
        for (int col = 0; col < kAtckDirections; col++) {
            const PlAtckEntry& e = Pl03_Atck_Sshl_Dat.entry[row][col];
            const bool ground = row <= 2 || row == 11, air = row == 3;
            if (!ground && !air) {
                EXPECT_EQ(e.flags, kAtckEmpty) << row << "/" << col;
                continue;
            }
            EXPECT_EQ(e.act, air ? 7 : 0) << row;
            EXPECT_EQ(e.flags, 0x3) << row;
            EXPECT_EQ(e.mode_u, -2) << row;
            EXPECT_EQ(e.mode_l, 50) << row;
            EXPECT_EQ(e.action_l, air ? 1 : 0) << row;
        }
}

}  // namespace
