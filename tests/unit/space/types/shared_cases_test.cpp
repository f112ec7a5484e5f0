// The attacks types 0x03, 0x05 and 0x07 share in space, one table of cases
// across the types each: the standing combo from the gun with a press in
// every window, the first melee hit without a press, the machine
// gun's bursts by trigger presses, the turning guns after a draw, the
// standing bazooka (type 0x07's from the saber through its change-over), the
// cracker's release at upper 19 and the throw with none left. Each case
// keeps its type's golden trace and frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

constexpr u32 kBazookaBit = 0x200000;   // type 0x07's bazooka part

// The updates at which the main weapon's rounds went down.
std::vector<u32> round_updates(const SpaceRun& r) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < r.snaps.size(); i++)
        if (r.snaps[i].rounds0 < r.snaps[i - 1].rounds0) out.push_back(r.snaps[i].update);
    return out;
}
// The type's trace prefix: "sp03", "sp05", "sp07".
std::string tag(s8 type) { return type == 0x03 ? "sp03" : type == 0x05 ? "sp05" : "sp07"; }

struct GunComboHit {
    s16 mot;
    f32 speed;
    f32 branch;   // the lower frame it follows from (0: the first hit)
};
struct GunComboCase {
    const char* name;
    s8 type;
    const PlAtckTable* table;
    f32 stow;           // the upper frame the gun is put away at (0: in the first change-over update)
    std::vector<GunComboHit> hits;
    u32 last;
    const char* frame;
};
class SpaceGunCombo : public ::testing::TestWithParam<GunComboCase> {};

// The standing combo from the gun with a press in every window: change-over
// motion 0 with the gun put away at its frame, the first hit from motion
// frame 3.0 and each further hit at its branch frame, each with its slide;
// the attack ends after the last hit.
TEST_P(SpaceGunCombo, ChainsEveryHit) {
    const GunComboCase c = GetParam();
    SpaceRun r(0, c.type);
    r.close = 4.0f;
    r.held = gun_until_attack();
    r.begin(r.settled(), c.table, 0);
    for (std::size_t i = 0; i + 1 < c.hits.size(); i++) r.combo_press(0, u8(4 + i));
    r.run(c.last, (std::string(c.name) + "_combo").c_str(), c.frame);
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    const Snap* away = r.first([](const Snap& s) { return at(s, 48, 0, 1) && s.hand == 0; });
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->melee, 1);
    if (c.stow == 0.0f) {
        EXPECT_EQ(away, xchg);
    } else {
        EXPECT_EQ(xchg->hand, 1);
        const Snap* before = r.at(away->update - 1);
        ASSERT_NE(before, nullptr);
        EXPECT_LT(before->key_u, c.stow);
        EXPECT_GE(away->key_u, c.stow);
        EXPECT_EQ(away->lit, 1);
    }
    const Snap* hit = nullptr;
    for (std::size_t i = 0; i < c.hits.size(); i++) {
        hit = r.first_step(0, u8(4 + i));
        ASSERT_NE(hit, nullptr) << c.name << " hit " << i + 1;
        EXPECT_EQ(hit->mot_l, c.hits[i].mot) << i;
        EXPECT_FLOAT_EQ(hit->speed, c.hits[i].speed) << i;
        if (i == 0 && c.stow == 0.0f) {
            EXPECT_FLOAT_EQ(hit->key_l, 3.0f);
        }
        if (c.hits[i].branch > 0.0f) r.expect_branch(hit, c.hits[i].branch);
    }
    EXPECT_EQ(r.first_step(0, u8(4 + c.hits.size())), nullptr);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Types, SpaceGunCombo,
    ::testing::Values(GunComboCase{"sp03", 0x03, &Sp03_Atck_Norm_Dat, 0.0f, {{2, 0.9f, 0.0f}, {3, 1.89f, 28.0f}}, 640,
                                   "sp03_combo_641"},
                      GunComboCase{"sp05",
                                   0x05,
                                   &Sp05_Atck_Norm_Dat,
                                   3.0f,
                                   {{2, 0.82f, 0.0f}, {3, 0.84f, 24.0f}, {4, 0.88f, 15.0f}},
                                   660,
                                   "sp05_combo_661"}),
    [](const auto& i) { return std::string(i.param.name); });

struct OneHitCase {
    const char* name;
    s8 type;
    const PlAtckTable* table;
    f32 close;
    bool from_gun;   // the gun in the hand until the attack (the change-over leads straight into the hit)
    u32 last;
};
class SpaceOneHit : public ::testing::TestWithParam<OneHitCase> {};

// The standing combo without a press: the first hit (lower motion 2) plays
// out and the attack ends. From the gun with the target in reach the hit
// follows the change-over directly.
TEST_P(SpaceOneHit, EndsAfterTheFirstHit) {
    const OneHitCase c = GetParam();
    SpaceRun r(0, c.type);
    r.close = c.close;
    if (c.from_gun) r.held = gun_until_attack();
    else r.held = no_gun;
    r.begin(r.settled(), c.table, 0);
    r.run(c.last);
    const Snap* hit1 = r.first_step(0, 4);
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(hit1->mot_l, 2);
    if (c.from_gun) {
        const Snap* prev = r.at(hit1->update - 1);
        ASSERT_NE(prev, nullptr);
        EXPECT_TRUE(at(*prev, 48, 0, 1));
    }
    EXPECT_EQ(r.first_step(0, 5), nullptr);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit1->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceOneHit,
                         ::testing::Values(OneHitCase{"sp03_saber", 0x03, &Sp03_Atck_Norm_Dat, 12.0f, false, 600},
                                           OneHitCase{"sp05_gun", 0x05, &Sp05_Atck_Norm_Dat, 4.0f, true, 560}),
                         [](const auto& i) { return std::string(i.param.name); });

struct BurstCase {
    const char* name;
    s8 type;
    int pressing;          // 0 a tap, 1 held, 2 a further press after the second round only
    std::size_t rounds;
    const char* row;       // every round's muzzle, row, light and vibration
    const char* golden;    // trace baseline, or null
    const char* frame;     // frame baseline, or null
};
class SpaceBurst : public ::testing::TestWithParam<BurstCase> {};

// The machine gun: two rounds 6 frames apart for a tap; five held; a press
// in the interval after the second round only gives four. Only the first
// round speaks; the burst's request count is cleared with every round.
TEST_P(SpaceBurst, Rounds) {
    const BurstCase c = GetParam();
    SpaceRun r(0, c.type);
    r.config.script = c.pressing == 1 ? "455+ 1 square\n" : "455 1 square\n";
    if (c.pressing == 2)
        r.presses.push_back({[](const PlWork* u) { return u->mode_u == 49 && u->act_u.phase == 4 && u->obj.timer[0] == 3; },
                             kPadShot});
    r.run(620, c.golden, c.frame);
    const auto fired = r.lines(tag(c.type) + " mg");
    ASSERT_EQ(fired.size(), c.rounds) << c.name;
    for (std::size_t i = 0; i < fired.size(); i++) {
        EXPECT_NE(fired[i].find(c.row), std::string::npos);
        EXPECT_NE(fired[i].find(i == 0 ? "voice 1" : "voice 0"), std::string::npos) << i;
    }
    const auto at = round_updates(r);
    ASSERT_EQ(at.size(), c.rounds);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 6u) << i;
    for (u32 n : at) EXPECT_EQ(r.at(n)->presses, 0);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_u != 49; }, at.back()), nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Presses, SpaceBurst,
    ::testing::Values(BurstCase{"sp03_tap", 0x03, 0, 2, "muzzle 12 row 7 light 0 vib 12", nullptr, nullptr},
                      BurstCase{"sp03_held", 0x03, 1, 5, "muzzle 12 row 7 light 0 vib 12", "sp03_burst_held", "sp03_burst_621"},
                      BurstCase{"sp03_second_interval", 0x03, 2, 4, "muzzle 12 row 7 light 0 vib 12", nullptr, nullptr},
                      BurstCase{"sp05_tap", 0x05, 0, 2, "muzzle 12 row 8 light 0 vib 12", "sp05_burst_tap", nullptr},
                      BurstCase{"sp05_held", 0x05, 1, 5, "muzzle 12 row 8 light 0 vib 12", "sp05_burst_held", "sp05_burst_621"}),
    [](const auto& i) { return std::string(i.param.name); });

struct TurnCase {
    const char* name;      // also the golden trace's
    s8 type;
    u8 loadout;
    const PlAtckTable* table;
    bool aims_twice;
    const char* shot;
};
class SpaceTurnGun : public ::testing::TestWithParam<TurnCase> {};

// The turning forms after a draw: the bazooka passes its turn step and plays
// its aimed pose twice before the shell; the machine gun fires after one.
// The gun is in the hand from the draw on, even before the aim.
TEST_P(SpaceTurnGun, AimsAfterTheDraw) {
    const TurnCase c = GetParam();
    SpaceRun r(c.loadout, c.type);
    r.close = 60.0f;
    r.held = no_gun;
    r.begin(r.settled(), c.table, 0, 3);
    r.run(600, c.name);
    const Snap* draw = r.first([](const Snap& s) { return at(s, 49, 2, 1); });
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->mot_u, 0);
    const Snap* turn = r.first([](const Snap& s) { return at(s, 49, 2, 2); });
    const Snap* shot = r.first([](const Snap& s) { return at(s, 49, 2, 3); });
    const Snap* fired = r.first([](const Snap& s) { return at(s, 49, 2, 4); });
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(fired, nullptr);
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
INSTANTIATE_TEST_SUITE_P(
    Loadouts, SpaceTurnGun,
    ::testing::Values(
        TurnCase{"sp03_turn_bazooka", 0x03, 1, &Sp03B_Atck_Mshl_Dat, true, "sp03 bazooka muzzle 13 row 1 light 1 vib 14"},
        TurnCase{"sp03_turn_machine", 0x03, 0, &Sp03_Atck_Mshl_Dat, false, "sp03 mg muzzle 12 row 7 light 0 vib 12"},
        TurnCase{"sp05_turn_bazooka", 0x05, 1, &Sp05B_Atck_Mshl_Dat, true, "sp05 bazooka muzzle 13 row 3 light 1 vib 14"},
        TurnCase{"sp05_turn_machine", 0x05, 0, &Sp05_Atck_Mshl_Dat, false, "sp05 mg muzzle 12 row 8 light 0 vib 12"}),
    [](const auto& i) { return std::string(i.param.name); });

struct BazookaCase {
    const char* name;      // also the golden trace's
    s8 type;
    u8 loadout;
    bool from_saber;       // the saber in the hand and the target 60 ahead (else the gun, no target placed)
    const char* fired;     // the shell's line
    s8 draw;               // the draw's upper motion (step 1), -1 none
    s16 aim_lo, aim_hi;    // the aimed pose's upper motions (step 3; step 2 too with a change-over)
    bool change_over;      // the bazooka part shown and in the hand from upper 5 of the change-over
};
class SpaceBazooka : public ::testing::TestWithParam<BazookaCase> {};

// The standing bazooka fires one shell (no machine-gun round) from its
// aimed pose and hands back at the shot's end.
TEST_P(SpaceBazooka, UpperFiresOnce) {
    const BazookaCase c = GetParam();
    SpaceRun r(c.loadout, c.type);
    if (c.from_saber) {
        r.close = 60.0f;
        r.held = no_gun;
        r.presses.push_back({r.settled(), kPadShot});
    } else {
        r.presses.push_back({idle, kPadShot});
    }
    r.run(600, c.name);
    const auto fired = r.lines(tag(c.type) + " bazooka");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NE(fired[0].find(c.fired), std::string::npos) << fired[0];
    EXPECT_TRUE(r.lines(tag(c.type) + " mg").empty());
    const Snap* aim = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 3; });
    ASSERT_NE(aim, nullptr);
    EXPECT_GE(aim->mot_u, c.aim_lo);
    EXPECT_LE(aim->mot_u, c.aim_hi);
    EXPECT_EQ(aim->hand, 1);
    if (c.draw >= 0) {
        const Snap* draw = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 1; });
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->mot_u, c.draw);
    }
    if (c.change_over) {
        const Snap* in_hand = r.first([](const Snap& s) { return s.mode_u == 49 && s.hand == 1; });
        ASSERT_NE(in_hand, nullptr);
        EXPECT_GE(in_hand->key_u, 5.0f);
        EXPECT_NE(in_hand->parts & kBazookaBit, 0u);
        const Snap* base = r.first([](const Snap& s) { return s.mode_u == 49 && s.step_u == 2; });
        ASSERT_NE(base, nullptr);
        EXPECT_GE(base->mot_u, c.aim_lo);
        EXPECT_LE(base->mot_u, c.aim_hi);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Types, SpaceBazooka,
    ::testing::Values(BazookaCase{"sp03_bazooka", 0x03, 1, false, "muzzle 13 row 1 light 1 vib 14", -1, 4, 6, false},
                      BazookaCase{"sp05_bazooka", 0x05, 1, true, "muzzle 13 row 3 light 1 vib 14 voice 1", 0, 4, 6, false},
                      BazookaCase{"sp07_bazooka", 0x07, 0, true, "muzzle 27 row 4 light 0 vib 14", -1, 2, 4, true}),
    [](const auto& i) { return std::string(i.param.name); });

struct CrackerCase {
    const char* name;
    s8 type;
    const PlAtckTable* table;
};
class SpaceCracker : public ::testing::TestWithParam<CrackerCase> {};

// The cracker leaves the hand on the update the upper channel passes 19.0
// (byte 16 of the type area); only then is it counted off.
TEST_P(SpaceCracker, ReleasesAt19) {
    const CrackerCase c = GetParam();
    SpaceRun r(0, c.type);
    r.begin(idle, c.table, 0);
    const std::string golden = tag(c.type) + "_cracker";
    r.run(560, golden.c_str(), (golden + "_561").c_str());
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
    ASSERT_EQ(r.lines(tag(c.type) + " cracker release voice 1").size(), 1u);
}

// With none left the throw ends at once with the click; nothing is thrown.
TEST_P(SpaceCracker, NoneLeftThrowsNothing) {
    const CrackerCase c = GetParam();
    SpaceRun r(0, c.type);
    r.held = [](PlWork* u) { u->weapon[1].rounds = 0; };
    r.begin(idle, c.table, 0);
    r.run(520);
    EXPECT_EQ(r.lines(tag(c.type) + " click").size(), 1u);
    EXPECT_EQ(r.first([](const Snap& s) { return at(s, 50, 0, 1); }), nullptr);
    EXPECT_TRUE(r.lines(tag(c.type) + " cracker release").empty());
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceCracker,
                         ::testing::Values(CrackerCase{"sp03", 0x03, &Sp03_Atck_Sshl_Dat},
                                           CrackerCase{"sp05", 0x05, &Sp05_Atck_Sshl_Dat}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
