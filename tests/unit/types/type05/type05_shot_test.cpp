// Type 0x05's weapons in the duel on stage 0: the machine-gun burst from the
// upper half (two bullets on a tap, five held, the click when a round runs
// out), the bazooka's single round after the exchange and two aims, and the
// cracker grenade released and paid at upper frame 19.
#include <string>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl05.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

std::size_t count(const Duel& d, const std::string& s) { return d.lines(s).size(); }

struct BurstCase {
    const char* script;
    s16 rounds;        // rounds in the magazine at the start
    std::size_t bullets;
    bool golden;
};
class MachineGun : public ::testing::TestWithParam<BurstCase> {};

// Row 8 of shell 0x02, 6 frames apart; the third bullet needs the weapon
// pressed again (or held) since the second. With one round the burst fires it
// and ends at the second bullet with the click.
TEST_P(MachineGun, BurstsByTheInput) {
    const BurstCase c = GetParam();
    Duel d(0x05, 0, 40.0f);
    d.aim_trace = true;
    d.config.script = c.script;
    if (c.golden) {
        d.golden_frames({330}, "unit/types/type05", "type05_burst");
    }
    d.run(420, [c](u32 n) {
        if (n == duel::kRecord) pl_work(0)->weapon[0].rounds = c.rounds;
    });
    EXPECT_EQ(count(d, "Shl02Set type"), c.bullets);
    EXPECT_EQ(count(d, "Shl02Set type 0 row 8"), c.bullets);
    EXPECT_EQ(count(d, "light3 row 0 slot 0"), c.bullets);
    EXPECT_EQ(count(d, "VibReq player 0 pattern 12"), c.bullets);
    EXPECT_EQ(count(d, "pi_voice_set slot 0 event 0"), c.bullets ? 1u : 0u);
    EXPECT_EQ(d.snaps.back().rounds, s16(c.rounds - s16(c.bullets)));
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->grp_u, 3);
    EXPECT_EQ(fire->mot_u, 5);   // the dummy ahead: side 0
    EXPECT_EQ(fire->grip, 1);
    // The bullets' updates: 6 frames apart (rate 1.1: six updates).
    std::vector<u32> at;
    for (const Snap& s : d.snaps)
        if (d.at(s.update - 1) && s.rounds < d.at(s.update - 1)->rounds) at.push_back(s.update);
    ASSERT_EQ(at.size(), c.bullets);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_NEAR(f32(at[i] - at[i - 1]), 6.0f, 0.5f) << i;
    EXPECT_EQ(d.snaps.back().mode_u, 0);
    if (c.golden && !harness_compare_trace(d.trace, "type05_burst", "unit/types/type05")) GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type05, MachineGun,
                         ::testing::Values(BurstCase{"300 1 square\n", 140, 2, false},
                                           BurstCase{"300-380 1 square\n", 140, 5, true},
                                           BurstCase{"300-380 1 square\n", 1, 1, false}));

// The bazooka: the raise, the aim motion 3/12, one round of row 3 of shell
// 0x05 with the fire motion 3/15, light 1 and vibration 14.
TEST(Type05Bazooka, FiresOneRoundOfRowThree) {
    Duel d(0x05, 1, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(400);
    EXPECT_EQ(count(d, "Shl05Set type"), 1u);
    EXPECT_EQ(count(d, "Shl05Set type 0 row 3"), 1u);
    EXPECT_EQ(count(d, "light3 row 1 slot 0"), 1u);
    EXPECT_EQ(count(d, "VibReq player 0 pattern 14"), 1u);
    EXPECT_EQ(count(d, "Shl02Set type"), 0u);
    const Snap* wait = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    const Snap* main = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(wait->mot_u, 1);
    EXPECT_EQ(main->mot_u, 12);
    EXPECT_EQ(fire->mot_u, 15);
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

// From the blade the bazooka goes out first: the exchange 3/0 puts the gun
// in the hand at upper frame 1; with a target the aim motion then plays
// twice (the exchange's wait and the aim, both 3/12) before the one round.
TEST(Type05Bazooka, FromTheBladeDrawsAtOneAndAimsTwice) {
    Duel d(0x05, 1, 40.0f);
    d.config.script = "302 1 square\n";
    d.run(420, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            u->weapon_in_hand = 0;
            u->weapon_set = 1;
            u->glow_state = 1;
        }
        if (u->mode_u == 49) duel::hold_lock();
    });
    const Snap* xchg = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 4; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_u, 0);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 1; }, xchg->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_GE(drawn->key_u, 1.0f);
    EXPECT_LT(d.at(drawn->update - 1)->key_u, 1.0f);
    u32 aims = 0;
    for (const Snap& s : d.snaps)
        if (s.mode_u == 49 && s.mot_u == 12 && s.key_u == 0.0f && d.at(s.update - 1)->key_u != 0.0f) aims++;
    EXPECT_EQ(aims, 2u);
    EXPECT_EQ(count(d, "Shl05Set type 0 row 3"), 1u);
    EXPECT_EQ(d.snaps.back().rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

// The grenade: made in the hand when the throw starts, released (throw byte
// 1) and paid at upper frame 19 of the ground throw.
TEST(Type05Cracker, ReleasedAndPaidAtUpperNineteen) {
    Duel d(0x05, 0, 40.0f);
    d.aim_trace = true;
    d.config.script = "300 1 r1\n";
    d.run(400);
    EXPECT_EQ(count(d, "Shl07Set type"), 1u);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->grp_u, 3);
    EXPECT_EQ(start->mot_u, 8);
    EXPECT_EQ(start->tp16, 0);
    const Snap* thrown = d.first([](const Snap& s) { return s.tp16 != 0; }, start->update);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->tp16, 1);
    EXPECT_GE(thrown->key_u, 19.0f);
    EXPECT_LT(d.at(thrown->update - 1)->key_u, 19.0f);
    EXPECT_EQ(thrown->sub_rounds, d.at(thrown->update - 1)->sub_rounds - 1);
    EXPECT_GE(count(d, "pi_voice_set slot 0 event 1"), 1u);
    // The throw ends in footwork once its motion ends.
    const Snap* end = d.first([](const Snap& s) { return s.mode_l != 50; }, thrown->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(d.at(end->update - 1)->mot_u, 8);
}

}  // namespace
