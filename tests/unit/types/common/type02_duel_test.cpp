// Type 0x02 in the duel on stage 0: the ground combo from the rifle on a
// dummy beyond the combo's reach, the rifle standing, from the blade, on an
// empty gun and at a target behind, and the head guns held and tapped; the
// leaping slash, the air slash from an air dash, the air plunge, the air
// rifle finished standing, the rising slash by its row and the step slash's
// double turn. The combo run goes into a golden trace.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl02.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

bool melee_phase(const Snap& s, u8 phase) { return s.mode_l == 48 && s.act_l == 0 && s.phase_l == phase; }

struct ComboCase {
    f32 press_at;        // upper frame of the first slash at which melee is pressed again
    bool second;         // the second slash follows
};

class GroundCombo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(GroundCombo, FromTheRifleOnADummyBeyondReach) {
    const ComboCase c = GetParam();
    Duel d(0x02, 0, 20.0f);
    d.config.script = "300 1 triangle\n";
    d.presses.push_back({[f = c.press_at](const PlWork* u) {
                             return u->mode_l == 48 && u->act_l.phase == 4 && u->mot_u.key_time >= f;
                         },
                         kPadMelee});
    if (c.second) d.golden_frames({330, 345}, "unit/types/common", "type02_combo");
    d.run(420);

    // The exchange: the saber drawn in the update the upper frame reaches 6.
    const Snap* drawn = d.first([](const Snap& s) { return s.melee == 1; });
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(melee_phase(*drawn, 1));
    EXPECT_FLOAT_EQ(drawn->key_u, 6.0f);
    EXPECT_EQ(drawn->hand, 0);
    EXPECT_EQ(drawn->lit, 1);
    EXPECT_EQ(drawn->parts & kPl02RifleBit, 0u);
    EXPECT_NE(d.at(drawn->update - 1)->parts & kPl02RifleBit, 0u);

    // Beyond 16: the turn (at most 10 frames), the dash at the dash speed.
    const Snap* turn = d.first([](const Snap& s) { return melee_phase(s, 2); });
    const Snap* dash = d.first([](const Snap& s) { return melee_phase(s, 3); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    EXPECT_LE(dash->update - turn->update, 10u);
    EXPECT_FLOAT_EQ(dash->speed, 1.6f);
    const Snap* slash = d.first([](const Snap& s) { return melee_phase(s, 4); });
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->mot_l, 2);
    EXPECT_LT(slash->dist, 16.0f + 1.6f);

    const Snap* second = d.first([](const Snap& s) { return melee_phase(s, 5); });
    if (c.second) {
        ASSERT_NE(second, nullptr);
        const Snap* before = d.at(second->update - 1);
        EXPECT_LT(before->key_u, 19.0f);
        EXPECT_EQ(second->mot_u, 3);
        EXPECT_FLOAT_EQ(second->speed, 0.8333f);
        EXPECT_EQ(second->combo, 1);
    } else {
        EXPECT_EQ(second, nullptr);
        // Lower frame 19 on: the first slash plays out standing.
        for (const Snap& s : d.snaps)
            if (melee_phase(s, 4) && s.key_l >= 19.0f) { EXPECT_EQ(s.speed, 0.0f) << s.update; }
    }
    // The action ends in footwork with the blade out.
    const Snap& last = d.snaps.back();
    EXPECT_EQ(last.mode_l, 0);
    EXPECT_EQ(last.melee, 1);
    // The dummy is hit by the swing(s).
    EXPECT_LT(last.vital, d.snaps.front().vital);
    if (c.second && !harness_compare_trace(d.trace, "type02_combo", "unit/types/common"))
        GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Type02, GroundCombo, ::testing::Values(ComboCase{10.0f, true}, ComboCase{19.0f, false}));

// The upper shot while the lower half stands: raise, aim 2 + k, fire 5 + k;
// one round, the shell row 2, the light of kind 1.
TEST(Type02Rifle, StandingShotFiresOneRound) {
    Duel d(0x02, 0, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(380);
    const Snap* raise = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    const Snap* aim = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(raise->grp_u, 3);
    EXPECT_EQ(raise->mot_u, 1);
    EXPECT_EQ(aim->mot_u, 2);      // the dummy ahead: k = 0
    EXPECT_EQ(fire->mot_u, 5);
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(raise->mode_l, 0);   // the legs keep their action
    EXPECT_EQ(d.lines("light3 row 1 slot 0").size(), 1u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
    EXPECT_EQ(d.snaps.back().rounds, fire->rounds);
}

// An empty rifle clicks and hands the upper half back at once.
TEST(Type02Rifle, AnEmptyRifleClicksAndFiresNothing) {
    Duel d(0x02, 0, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(360, [](u32 n) {
        if (n == duel::kRecord) pl_work(0)->weapon[0].rounds = 0;
    });
    const Snap* aim = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(d.lines("light3 row 1").size(), 0u);
    const Snap* back = d.first([](const Snap& s) { return s.mode_u != 49; }, aim->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rounds, 0);
}

// From the blade the rifle goes out at once: the blade off in the shot's
// first update, the rifle in hand at upper 6; the aim at upper 11 only with
// a target (held here as the attack lock would hold it), else the action
// ends with the exchange motion.
class FromTheBlade : public ::testing::TestWithParam<bool> {};
TEST_P(FromTheBlade, TheRifleIsDrawnFirst) {
    const bool target = GetParam();
    Duel d(0x02, 0, 40.0f);
    d.target = target;
    d.config.script = "300 1 square\n";
    d.run(380, [target](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            u->weapon_in_hand = 0;
            u->weapon_set = 1;
            u->glow_state = 1;
            u->part_bits &= ~kPl02RifleBit;
        }
        if (target && u->mode_u == 49) u->lock_target = &pl_work(1)->obj;
    });
    const Snap* xchg = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 4; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->lit, 0);
    EXPECT_EQ(xchg->mot_u, 0);
    EXPECT_EQ(xchg->melee, 1);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 1; }, xchg->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->key_u, 6.0f);
    EXPECT_EQ(drawn->melee, 0);
    EXPECT_NE(drawn->parts & kPl02RifleBit, 0u);
    const Snap* aim = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    if (target) {
        ASSERT_NE(aim, nullptr);
        EXPECT_FLOAT_EQ(d.at(aim->update - 1)->key_u, 10.0f);
        EXPECT_NE(fire, nullptr);
    } else {
        EXPECT_EQ(aim, nullptr);
        EXPECT_EQ(fire, nullptr);
        const Snap* back = d.first([](const Snap& s) { return s.mode_u != 49; }, xchg->update);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->rounds, d.snaps.front().rounds);
    }
}
INSTANTIATE_TEST_SUITE_P(Type02Rifle, FromTheBlade, ::testing::Bool());

// The head guns: the chord held gives five volleys ten frames apart, a tap
// gives one.
struct BurstCase {
    const char* script;
    s16 volleys;
};
class HeadGuns : public ::testing::TestWithParam<BurstCase> {};
TEST_P(HeadGuns, VolleysByTheChord) {
    const BurstCase c = GetParam();
    Duel d(0x02, 0, 40.0f);
    d.config.script = c.script;
    d.run(400);
    const Snap* start = d.first([](const Snap& s) { return s.mode_u == 50; });
    ASSERT_NE(start, nullptr);
    std::vector<u32> shots;
    for (std::size_t i = 1; i < d.snaps.size(); i++)
        if (d.snaps[i].sub_rounds < d.snaps[i - 1].sub_rounds) {
            EXPECT_EQ(d.snaps[i - 1].sub_rounds - d.snaps[i].sub_rounds, 2);
            shots.push_back(d.snaps[i].update);
        }
    ASSERT_EQ(shots.size(), std::size_t(c.volleys));
    EXPECT_EQ(shots[0] - start->update, 10u);
    for (std::size_t i = 1; i < shots.size(); i++) EXPECT_EQ(shots[i] - shots[i - 1], 10u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}
INSTANTIATE_TEST_SUITE_P(Type02, HeadGuns,
                         ::testing::Values(BurstCase{"300-380 1 r1\n", 5}, BurstCase{"300 1 r1\n", 1}));

}  // namespace

namespace {

// The leaping slash (melee with jump on the ground) from the rifle: the
// exchange, the crouch, then a leap of at least 35.0 toward the target, 70
// percent of it in the 20 rising frames, the descent with the rest, the
// landing slash on touch-down.
struct LeapCase {
    f32 distance;
    f32 leap;   // the leap distance it takes
};
class LeapingSlash : public ::testing::TestWithParam<LeapCase> {};
TEST_P(LeapingSlash, CoversSeventyPercentRising) {
    const LeapCase c = GetParam();
    Duel d(0x02, 0, c.distance);
    d.config.script = "300 1 r2\n";
    d.run(500, [](u32) {
        PlWork* u = pl_work(0);
        const PlWork* t = pl_work(1);
        if (u->mode_l == 48) {   // the attack lock holds the dummy
            u->lock_target = const_cast<ObjWork*>(&t->obj);
            for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
        }
    });
    auto leap = [](u8 phase) { return [phase](const Snap& s) { return s.mode_l == 48 && s.act_l == 3 && s.phase_l == phase; }; };
    const Snap* crouch = d.first(leap(2));
    const Snap* rise = d.first(leap(3));
    const Snap* fall = d.first(leap(4));
    const Snap* land = d.first(leap(5));
    ASSERT_NE(crouch, nullptr);
    ASSERT_NE(rise, nullptr);
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(rise->mot_l, 4);
    EXPECT_NEAR(rise->speed, 0.7f * c.leap / 20.0f, 1e-3f);
    EXPECT_NEAR(fall->speed, 0.3f * c.leap / 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fall->speed_y, -0.8f);
    EXPECT_EQ(fall->update - rise->update, 21u);   // 20.0 frames counted down past 0
    EXPECT_EQ(land->mot_l, 5);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type02, LeapingSlash, ::testing::Values(LeapCase{50.0f, 50.0f}, LeapCase{20.0f, 35.0f}));

// ---- air melee --------------------------------------------------------------------------------

// The blade in hand (the rifle put away), as the exchange would leave it.
void blade_in_hand(PlWork* u) {
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
    u->glow_state = 1;
    u->part_bits &= ~kPl02RifleBit;
}

// Melee in an air dash (row 7): the air slash enters with a sixteenth of the
// dash's speed and climb.
TEST(Type02AirSlash, TheAirDashRowKeepsASixteenth) {
    Duel d(0x02, 0, 80.0f);
    // A jump, then an air dash (the lever tapped twice), and melee in the dash.
    d.config.script = "300-400 1 cross\n372 1 up\n375-385 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act >= 19 && u->act <= 21 && u->obj.speed > 0.5f; },
                         kPadMelee});
    d.run(480, [](u32 n) {
        if (n == duel::kRecord) blade_in_hand(pl_work(0));
    });
    const Snap* slash = d.first([](const Snap& s) { return s.mode_l == 48 && s.act_l == 1; });
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->atk_row, 7);
    const Snap* before = d.at(slash->update - 1);
    EXPECT_NEAR(slash->speed, before->speed / 16.0f, before->speed / 16.0f * 0.1f);
    EXPECT_EQ(slash->mot_l, 7);
    EXPECT_NE(d.snaps.back().mode_l, 48);
}

// Melee with jump in the air (row 13), the air plunge: the turn, a leap to a
// point 3.0 short of the dummy and 20.0 above it, its speeds steered by at
// most 0.3223 a frame up to 2.0343, the plunge at -1.6, the landing slash.
TEST(Type02AirPlunge, LeapsToThePointAbovePlungesAndSlashes) {
    Duel d(0x02, 0, 60.0f);
    d.config.script = "302 1 r2\n";
    std::vector<f32> dummy_y;
    d.each_end = [&](u32) { dummy_y.push_back(pl_work(1)->obj.pos[1]); };
    d.run(520, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            blade_in_hand(u);
            duel::aloft(u, 30.0f);
        }
        if (u->mode_l == 48) duel::hold_lock();   // the attack lock holds the dummy
    });
    auto plunge = [](u8 phase) { return [phase](const Snap& s) { return s.mode_l == 48 && s.act_l == 2 && s.phase_l == phase; }; };
    const Snap* turn = d.first(plunge(2));
    const Snap* leap = d.first(plunge(3));
    const Snap* dive = d.first(plunge(4));
    const Snap* land = d.first(plunge(5));
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(leap, nullptr);
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(turn->atk_row, 13);
    EXPECT_EQ(leap->mot_l, 4);
    EXPECT_NEAR(leap->speed, (d.at(leap->update - 1)->dist - 3.0f) / 34.0f, 0.02f);
    for (const Snap* s = leap + 1; s < dive; s++) {
        EXPECT_LE(std::fabs(s->speed - (s - 1)->speed), 0.3223f + 1e-4f) << s->update;
        EXPECT_LE(s->speed, 2.0343f) << s->update;
        EXPECT_LE(s->speed_y, 2.0343f) << s->update;
    }
    // The plunge starts within 6.0 of the point (3 short, 20 up) or when the time is out.
    const Snap& top = *(dive - 1);
    const f32 off = std::hypot(top.dist - 3.0f, top.pos[1] - (dummy_y[std::size_t(&top - d.snaps.data())] + 20.0f));
    EXPECT_TRUE(off < 6.0f || dive->update - leap->update >= 34u) << off;
    EXPECT_FLOAT_EQ(dive->speed_y, -1.6f);
    EXPECT_EQ(dive->speed, 0.0f);
    EXPECT_EQ(land->mot_l, 5);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(land->air, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The turning rifle shot (target behind), lower-driven on both channels: on
// the ground it turns, fires one round and hands back to footwork; in the air
// a landing in the middle of it stops all movement and the shot finishes
// standing, in footwork.
class TurnRifle02 : public ::testing::TestWithParam<bool> {};
TEST_P(TurnRifle02, FiresAndFinishesStanding) {
    const bool aloft = GetParam();
    Duel d(0x02, 0, 40.0f);
    d.run(420, [aloft](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 300) {
            u->obj.ang[1] = (u->obj.ang[1] - 0x8000) & 0xffff;
            if (aloft) {
                u->obj.pos[1] += 30.0f;
                u->obj.old_pos[1] = u->obj.pos[1];
                u->obj.speed = 0.6f;
                PlSetFallL(u);
                PlSetFallU(u);
            }
        }
        if (n < 302) return;
        duel::hold_aim_behind();
        if (n == 302) {
            u->atk_row = aloft ? 3 : 0;
            PlAttackSet(u, Pl02_Atck_Mshl_Dat.entry[u->atk_row], 3);
        }
    });
    auto shot = [](const Snap& s) { return s.mode_u == -2 && s.mode_l != 0 && s.grp_u == 3; };
    const Snap* start = d.first(shot);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->air != 0, aloft);
    const Snap* after = d.first([&](const Snap& s) { return !shot(s); }, start->update);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(d.snaps.back().rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(after->mode_l, 0);   // footwork, not the fall
    EXPECT_EQ(after->air, 0);
    // Turned round to the dummy, within an eighth of a turn.
    EXPECT_LT(std::abs(s32(s16(after->yaw - d.snaps.front().yaw))), 0x1000);
    if (!aloft) return;
    const Snap* landed = d.first([&](const Snap& s) { return shot(s) && s.air == 0; }, start->update);
    ASSERT_NE(landed, nullptr) << "the unit lands during the shot";
    EXPECT_EQ(landed->speed, 0.0f);
    EXPECT_EQ(landed->speed_y, 0.0f);
    for (const Snap* s = landed; shot(*s); s++) {
        EXPECT_EQ(s->air, 0) << s->update;
        EXPECT_FLOAT_EQ(s->pos[0], landed->pos[0]) << s->update;
        EXPECT_FLOAT_EQ(s->pos[2], landed->pos[2]) << s->update;
    }
}
INSTANTIATE_TEST_SUITE_P(Type02, TurnRifle02, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "in_the_air" : "on_the_ground"); });

// The rising slash (action 4): a press inside [6, 19) of the first slash
// chains the second one at lower 19 only when the family was started from
// the rising-attack row 6; from the landing row 9 it stays a single slash.
class RisingSlashRow : public ::testing::TestWithParam<s32> {};
TEST_P(RisingSlashRow, ChainsOnlyFromTheRisingRow) {
    const s32 row = GetParam();
    Duel d(0x02, 0, 14.0f);
    d.presses.push_back({[](const PlWork* u) {
                             return u->mode_l == 48 && u->act_l.action == 4 && u->act_l.phase == 3 &&
                                    u->mot_l.key_time >= 10.0f;
                         },
                         kPadMelee});
    d.run(420, [row](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) blade_in_hand(u);
        if (n == 302) {
            u->atk_row = s8(row);
            PlAttackSet(u, Pl02_Atck_Norm_Dat.entry[row], 0);
        }
    });
    auto slash = [](u8 phase) { return [phase](const Snap& s) { return s.mode_l == 48 && s.act_l == 4 && s.phase_l == phase; }; };
    const Snap* first = d.first(slash(3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mot_l, 6);
    EXPECT_FLOAT_EQ(first->speed, 1.1867f);
    const Snap* second = d.first(slash(4));
    if (row == 6) {
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->mot_l, 10);
        EXPECT_FLOAT_EQ(second->speed, 0.5227f);
        EXPECT_LT(d.at(second->update - 1)->key_l, 19.0f);
    } else {
        EXPECT_EQ(second, nullptr);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
}
INSTANTIATE_TEST_SUITE_P(Type02, RisingSlashRow, ::testing::Values(6, 9));

// The step slash's turn (action 5, phase 2) turns twice a frame: facing a
// dummy a quarter turn aside, its largest turn in one update is twice that
// of the rising slash's turn, which turns once.
TEST(Type02StepSlash, TurnsTwiceAFrame) {
    auto largest_turn = [](s32 action, s32 row) {
        Duel d(0x02, 0, 30.0f);
        d.run(340, [row](u32 n) {
            PlWork* u = pl_work(0);
            if (n == duel::kRecord) blade_in_hand(u);
            if (n == 300) u->obj.ang[1] = (u->obj.ang[1] - 0x4000) & 0xffff;
            if (n >= 300) duel::hold_lock();
            if (n == 302) {
                u->atk_row = s8(row);
                PlAttackSet(u, Pl02_Atck_Norm_Dat.entry[row], 0);
            }
        });
        s32 most = 0;
        for (std::size_t i = 1; i < d.snaps.size(); i++) {
            const Snap& a = d.snaps[i - 1];
            const Snap& b = d.snaps[i];
            if (b.mode_l != 48 || b.act_l != action || b.phase_l != 2 || a.phase_l != 2) continue;
            const s32 turn = std::abs(s32(s16(b.yaw - a.yaw)));
            most = std::max(most, turn);
        }
        return most;
    };
    const s32 once = largest_turn(4, 6);
    const s32 twice = largest_turn(5, 11);
    ASSERT_GT(once, 0);
    EXPECT_EQ(twice, 2 * once);
}

}  // namespace
