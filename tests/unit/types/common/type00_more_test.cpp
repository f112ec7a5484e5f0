// Type 0x00 in the duel on stage 0, the attacks beyond the standing combo:
// the stepping combo and the two-blade combo of a moving step, the rising
// and the landing slash, the air melee's dive, the air plunge, the boost
// dive, the air rifle, the hammer's knock-back and its landings in the air
// attack, and the campaign's lying start. The situation a row needs (a step,
// a landing, the window after getting up, an air dash) is held on the unit
// in the updates before the request, so that the attack selection picks the
// row itself.
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl00.h"
#include "unit/pl_act.h"
#include "battle/one_work.h"

namespace {

using duel::Duel;
using duel::Snap;

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }
bool in_family(const Snap& s, u8 action) { return s.mode_l == 48 && s.act_l == action; }

void blade_in_hand(PlWork* u) {
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
    u->glow_state = 1;
    u->part_bits &= ~kPl00GunBit;
}

using duel::aloft;

// A moving step: the step's byte set and the unit sliding.
void moving_step(PlWork* u) {
    u->move_kind = 9;
    u->step_guard = 1;
    if (u->obj.speed < 0.1f) u->obj.speed = 0.5f;
}

// ---- stepping combo ---------------------------------------------------------------------------

// A melee request in a moving step picks row 11. At 18 from the dummy the
// blade strikes from the init (reach 20); from the rifle, the same distance
// after the exchange is beyond the reach of 16: the unit turns first.
class StepCombo : public ::testing::TestWithParam<bool> {};
TEST_P(StepCombo, StrikesFromTheInitTurnsAfterTheExchange) {
    const bool blade = GetParam();
    Duel d(0x00, 0, 18.0f);
    d.config.script = "300 1 triangle\n";
    d.run(440, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord && blade) blade_in_hand(u);
        if (n <= duel::kRecord + 1 && u->mode_l != 48) moving_step(u);
    });
    EXPECT_EQ(d.lines("attack slot 0 kind 0 situation 11").size(), 1u);
    const Snap* start = d.first([](const Snap& s) { return in_family(s, 5); });
    ASSERT_NE(start, nullptr);
    const Snap* hit1 = d.first([](const Snap& s) { return melee(s, 5, 4); });
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 5, 2); });
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(hit1->mot_u, 14);
    if (blade) {
        EXPECT_EQ(hit1, start);   // the first hit in the init's update
        EXPECT_FLOAT_EQ(hit1->speed, 1.15f);
        EXPECT_EQ(turn, nullptr);
    } else {
        EXPECT_TRUE(melee(*start, 5, 1));
        ASSERT_NE(turn, nullptr);
        EXPECT_LT(turn->update, hit1->update);
        EXPECT_FLOAT_EQ(d.at(turn->update - 1)->key_u, 8.0f);   // the hand-over at upper 9
        EXPECT_EQ(turn->mot_u, 1);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    if (!blade && !harness_compare_trace(d.trace, "type00_step_combo", "unit/types/common"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type00, StepCombo, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "blade" : "rifle"); });

// ---- two-blade combo --------------------------------------------------------------------------

struct HandSnap {
    u32 update;
    u8 hand;
    u8 lit;
    u32 parts;
};

// Melee with jump in a moving step is row 12; with the shield lost the leap
// hands over to the two-blade combo. The second blade comes at lower 14;
// without a press it goes out at upper 15 and the hand returns at lower 31.
// A hit taken while it is lit puts it away and leaves the first blade lit.
class TwoBlade : public ::testing::TestWithParam<bool> {};
TEST_P(TwoBlade, SecondBladeInAndOut) {
    const bool hit = GetParam();
    Duel d(0x00, 0, 30.0f);
    d.config.script = "300 1 triangle+cross\n";
    std::vector<HandSnap> hs;
    bool cut = false;
    d.each_end = [&](u32 n) {
        const PlWork* u = pl_work(0);
        hs.push_back({n, u->hand_model[0], u->glow_state, u->part_bits});
    };
    d.run(440, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            blade_in_hand(u);
            pl00_private(u)->shield_lost = 1;   // as the destroyed shield sets it
        }
        if (n <= duel::kRecord + 1 && u->mode_l != 48) moving_step(u);
        if (hit && !cut && u->mode_l == 48 && (u->glow_state & 0x10)) {
            Pl00_DamageInit(u);   // the damage hook of a hit taken
            cut = true;
        }
    });
    EXPECT_EQ(d.lines("attack slot 0 kind 0 situation 12").size(), 1u);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 48; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_l, 6);
    EXPECT_EQ(start->mot_u, 17);
    auto hand_at = [&](u32 n) {
        for (const HandSnap& h : hs)
            if (h.update == n) return h;
        return HandSnap{};
    };
    const Snap* second = d.first([](const Snap& s) { return (s.lit & 0x10) != 0; });
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(melee(*second, 6, 3));
    EXPECT_LT(d.at(second->update - 1)->key_l, 14.0f);
    EXPECT_GE(second->key_l, 14.0f);
    EXPECT_EQ(second->lit, 0x11);
    EXPECT_EQ(hand_at(second->update).hand, 6);
    EXPECT_EQ(hand_at(second->update).parts & 0x100000u, 0u);
    if (hit) {
        ASSERT_TRUE(cut);
        const HandSnap& h = hand_at(second->update + 1);
        EXPECT_EQ(h.lit, 0x01);
        EXPECT_NE(h.hand, 6);
        EXPECT_NE(h.parts & 0x100000u, 0u);
        return;
    }
    const Snap* hit1 = d.first([](const Snap& s) { return melee(s, 6, 4); });
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(hit1->mot_u, 18);
    EXPECT_FLOAT_EQ(hit1->speed, 0.8133f);
    const Snap* out = d.first([](const Snap& s) { return melee(s, 6, 4) && !(s.lit & 0x10); });
    ASSERT_NE(out, nullptr);
    EXPECT_LT(d.at(out->update - 1)->key_u, 15.0f);
    EXPECT_GE(out->key_u, 15.0f);
    EXPECT_EQ(out->speed, 0.0f);
    EXPECT_EQ(out->lit, 0x01);
    EXPECT_EQ(hand_at(out->update).hand, 6);   // the hand waits for lower 31
    const HandSnap* back = nullptr;
    for (const HandSnap& h : hs)
        if (h.update > out->update && h.hand == 1) {
            back = &h;
            break;
        }
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(melee(*d.at(back->update), 6, 4));
    EXPECT_LT(d.at(back->update - 1)->key_l, 31.0f);
    EXPECT_GE(d.at(back->update)->key_l, 31.0f);
    EXPECT_NE(back->parts & 0x100000u, 0u);
    EXPECT_EQ(d.first([](const Snap& s) { return melee(s, 6, 5); }), nullptr);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    if (!harness_compare_trace(d.trace, "type00_two_blade", "unit/types/common")) GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type00, TwoBlade, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "cut_by_a_hit" : "no_press"); });

// ---- rising and landing slashes ---------------------------------------------------------------

// In the window after getting up a melee request is the rising slash (row
// 6): it strikes where it stands, also from the gun without a target.
class RisingSlash : public ::testing::TestWithParam<bool> {};
TEST_P(RisingSlash, StrikesWhereItStands) {
    const bool blade = GetParam();
    Duel d(0x00, 0, 12.0f);
    d.target = blade;
    d.config.script = "300 1 triangle\n";
    d.run(420, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord && blade) blade_in_hand(u);
        if (n <= duel::kRecord + 1 && u->mode_l != 48) u->wake_time = 10.0f;
    });
    EXPECT_EQ(d.lines("attack slot 0 kind 0 situation 6").size(), 1u);
    const Snap* start = d.first([](const Snap& s) { return in_family(s, 7); });
    ASSERT_NE(start, nullptr);
    const Snap* hit1 = d.first([](const Snap& s) { return melee(s, 7, 2); });
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(hit1->mot_u, 8);
    EXPECT_FLOAT_EQ(hit1->speed, 1.3264f);
    if (blade) {
        EXPECT_EQ(hit1, start);
    } else {
        EXPECT_FALSE(hit1->locked);
        EXPECT_FLOAT_EQ(d.at(hit1->update - 1)->key_u, 8.0f);   // the exchange hands over at upper 9
    }
    const Snap* slow = d.first([](const Snap& s) { return melee(s, 7, 2) && s.key_u >= 12.0f; });
    ASSERT_NE(slow, nullptr);
    EXPECT_FLOAT_EQ(slow->speed, 0.24f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, RisingSlash, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "blade" : "gun_no_target"); });

// A melee request while landing is the landing slash (row 9): the turn on
// the landing motion, the slash at 0.7222, the follow-through at 0.5926
// stopping at lower 27.
TEST(Type00LandingSlash, TurnSlashFollowThrough) {
    Duel d(0x00, 0, 12.0f);
    d.config.script = "300 1 triangle\n";
    d.run(420, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) blade_in_hand(u);
        if (n <= duel::kRecord + 1 && u->mode_l != 48) u->move_kind = 8;
    });
    EXPECT_EQ(d.lines("attack slot 0 kind 0 situation 9").size(), 1u);
    const Snap* turn = d.first([](const Snap& s) { return in_family(s, 4); });
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(melee(*turn, 4, 2));
    const Snap* slash = d.first([](const Snap& s) { return melee(s, 4, 3); });
    ASSERT_NE(slash, nullptr);
    EXPECT_LE(slash->update - turn->update, 11u);
    EXPECT_EQ(slash->mot_u, 7);
    EXPECT_FLOAT_EQ(slash->speed, 0.7222f);
    const Snap* follow = d.first([](const Snap& s) { return melee(s, 4, 4); });
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->mot_u, 16);
    EXPECT_FLOAT_EQ(follow->speed, 0.5926f);
    const Snap* stop = d.first([](const Snap& s) { return melee(s, 4, 4) && s.speed == 0.0f; });
    ASSERT_NE(stop, nullptr);
    EXPECT_LT(d.at(stop->update - 1)->key_l, 27.0f);
    EXPECT_GE(stop->key_l, 27.0f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
}

// ---- air melee --------------------------------------------------------------------------------

// A melee request in the air (row 3): the turn, then the dive. A dummy
// within 10 is swung at at once; one beyond 15 holds the dive's motion at
// its first frame until the dash time has run out.
class AirMelee : public ::testing::TestWithParam<bool> {};
TEST_P(AirMelee, SwingsAtOnceOrHoldsTheDive) {
    const bool near = GetParam();
    Duel d(0x00, 0, near ? 24.0f : 80.0f);
    d.config.script = "302 1 triangle\n";
    // The distance the dive's reach check reads: the two positions once the
    // units have moved, before the hit pass pushes their bodies apart.
    static std::vector<f32> moved;
    moved.assign(441, -1.0f);
    for (u32 n = duel::kRecord; n <= 440; n++)
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                      const f32* a = pl_work(0)->obj.pos;
                                      const f32* b = pl_work(1)->obj.pos;
                                      const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
                                      moved[n] = std::sqrt(dx * dx + dy * dy + dz * dz);
                                  }});
    d.run(440, [&](u32 n) {
        if (n != duel::kRecord) return;
        blade_in_hand(pl_work(0));
        aloft(pl_work(0), near ? 12.0f : 30.0f);
    });
    EXPECT_EQ(d.lines("attack slot 0 kind 0 situation 3").size(), 1u);
    const Snap* dive = d.first([](const Snap& s) { return melee(s, 1, 3); });
    const Snap* swing = d.first([](const Snap& s) { return melee(s, 1, 4); });
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->speed_y, 0.0f);
    if (near) {
        // Within 15 the motion steps every frame; the swing comes at upper 6
        // or once the dive has brought the unit within 10, long before the
        // dash time is out.
        for (std::size_t i = 1; i < d.snaps.size(); i++) {
            const Snap& a = d.snaps[i - 1];
            const Snap& b = d.snaps[i];
            if (melee(a, 1, 3) && melee(b, 1, 3) && a.dist < 15.0f) { EXPECT_GT(b.key_u, a.key_u) << b.update; }
        }
        ASSERT_GE(moved[swing->update], 0.0f);
        EXPECT_TRUE(swing->key_u >= 6.0f || moved[swing->update] < 10.0f)
            << "key " << swing->key_u << " distance " << moved[swing->update];
        // Not before: the update before the swing was still beyond both.
        const Snap* before = d.at(swing->update - 1);
        EXPECT_TRUE(before->key_u < 6.0f && moved[before->update] >= 10.0f);
        EXPECT_LT(swing->update - dive->update, 15u);
    } else {
        u32 held = 0;
        for (const Snap& s : d.snaps)
            if (melee(s, 1, 3) && s.key_u == 0.0f) held++;
        EXPECT_GE(held, 15u);   // the dash time of the air row
        EXPECT_GT(swing->dist, 15.0f);
    }
    EXPECT_NE(d.snaps.back().mode_l, 48);
}
INSTANTIATE_TEST_SUITE_P(Type00, AirMelee, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "within_10" : "beyond_15"); });

// ---- boost dive -------------------------------------------------------------------------------

// Melee in an air dash (row 7): the turn, the homing dive at 2.6 that ends
// within 23 of the target or after 22 frames, then the swing, braking at
// speed/80 and at speed/32 from the frame it connects (once), the motion
// held 4 frames at lower 25, the landing from lower 44.
TEST(Type00BoostDive, HomesSwingsBrakesAndLands) {
    Duel d(0x00, 0, 80.0f);
    d.config.script = "300-400 1 cross\n372 1 up\n375-385 1 up\n";
    d.presses.push_back({[](const PlWork* u) { return u->act >= 19 && u->act <= 21 && u->obj.speed > 0.5f; },
                         kPadMelee});
    std::vector<f32> accel;
    std::vector<u8> hit;
    d.each_end = [&](u32) {
        accel.push_back(pl_work(0)->obj.accel);
        hit.push_back(pl_work(0)->obj.given_hit);
    };
    d.golden_frames({400, 412}, "unit/types/common", "type00_boost_dive");
    d.run(520, [&](u32 n) {
        if (n == duel::kRecord) blade_in_hand(pl_work(0));
    });
    auto index = [&](const Snap* s) { return std::size_t(s - d.snaps.data()); };
    const Snap* turn = d.first([](const Snap& s) { return in_family(s, 8); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->atk_row, 7);
    EXPECT_EQ(turn->phase_l, 2);   // the blade in hand: no exchange
    const Snap* dive = d.first([](const Snap& s) { return melee(s, 8, 3); });
    const Snap* swing = d.first([](const Snap& s) { return melee(s, 8, 4); });
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(swing, nullptr);
    EXPECT_LE(swing->update - dive->update, 23u);   // 22 frames at most
    // The motion steps only below lower 7 while it turns and dives.
    for (const Snap* s = dive; s < swing; s++) EXPECT_LE(s->key_l, 7.0f) << s->update;
    // The swing: braking at speed/80, the climb cut to 0.4.
    const Snap& before = d.snaps[index(swing) - 1];
    EXPECT_NEAR(accel[index(swing)], -before.speed / 80.0f, 1e-5f);
    EXPECT_NEAR(swing->speed_y, before.speed_y * 0.4f, 1e-4f);
    EXPECT_EQ(swing->combo, 0);
    // The update after the swing connects (the hit pass runs after the
    // move) brakes at speed/32, once.
    std::size_t first_hit = 0;
    for (std::size_t i = index(swing); i < d.snaps.size() && melee(d.snaps[i], 8, 4); i++)
        if (hit[i]) {
            first_hit = i + 1;
            break;
        }
    ASSERT_NE(first_hit, 0u) << "the swing connects";
    EXPECT_EQ(d.snaps[first_hit - 1].aux, 0);
    EXPECT_EQ(d.snaps[first_hit].aux, 1);
    EXPECT_NEAR(accel[first_hit], -d.snaps[first_hit - 1].speed / 32.0f, 1e-5f);
    for (std::size_t i = first_hit; i < d.snaps.size() && melee(d.snaps[i], 8, 4) && d.snaps[i].speed > 0.0f; i++)
        EXPECT_EQ(accel[i], accel[first_hit]) << d.snaps[i].update;
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
    // Held 4 frames at lower 25, no turning from there on once it has hit.
    s32 at25 = 0;
    for (const Snap& s : d.snaps)
        if (melee(s, 8, 4) && s.key_l == 25.0f) at25++;
    EXPECT_EQ(at25, 5);
    const Snap* late = d.first([](const Snap& s) { return melee(s, 8, 4) && s.key_l >= 25.0f; });
    ASSERT_NE(late, nullptr);
    for (const Snap* s = late; melee(*s, 8, 4); s++) EXPECT_EQ(s->yaw, late->yaw) << s->update;
    // The landing from lower 44, then footwork.
    const Snap* land = d.first([](const Snap& s) { return melee(s, 8, 5); });
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->grp_l, 0);
    EXPECT_EQ(land->mot_l, 11);
    EXPECT_GE(d.snaps[index(land) - 1].key_l, 43.0f);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(land->air, 0);
    EXPECT_NE(d.snaps.back().mode_l, 48);
    if (!harness_compare_trace(d.trace, "type00_boost_dive", "unit/types/common")) GTEST_SKIP() << "trace baseline written";
}

// Melee with jump in the air (row 13), the air plunge: the turn 2/5, the
// homing dive until lower frame 23, the fall, and on touching down within 13
// of the dummy the landing blow 2/6 with every speed cleared, into footwork.
TEST(Type00AirPlunge, DivesFallsAndLandsWithTheBlow) {
    Duel d(0x00, 0, 40.0f);
    d.config.script = "302 1 r2\n";
    d.run(480, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            blade_in_hand(u);
            aloft(u, 40.0f);
        }
        if (u->mode_l == 48) duel::hold_lock();   // the attack lock holds the dummy
    });
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 2, 2); });
    const Snap* dive = d.first([](const Snap& s) { return melee(s, 2, 3); });
    const Snap* fall = d.first([](const Snap& s) { return melee(s, 2, 4); });
    const Snap* blow = d.first([](const Snap& s) { return melee(s, 2, 5); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(turn->atk_row, 13);
    EXPECT_EQ(turn->mot_l, 5);
    EXPECT_EQ(turn->speed, 0.0f);
    EXPECT_GT(d.at(dive->update + 1)->speed, 1.0f);   // the homing dive
    EXPECT_GE(fall->key_l, 23.0f);
    EXPECT_LT(d.at(fall->update - 1)->key_l, 23.0f);
    EXPECT_EQ(blow->mot_l, 6);
    EXPECT_EQ(blow->speed, 0.0f);
    EXPECT_EQ(blow->speed_y, 0.0f);
    EXPECT_EQ(blow->air, 0);
    EXPECT_LE(d.at(blow->update - 1)->dist, 13.0f + 3.0f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_LT(d.snaps.back().vital, d.snaps.front().vital);
}

// ---- air shots ---------------------------------------------------------------------------------

// The air rifle shot (the air row's entry for a target behind), lower-driven:
// the raise 3/1, the aim 3/(2 + v), one round with the fire motion
// 3/(5 + v); high up the shot ends in the fall, and a landing on the way
// stops the unit (no speed left) and the shot finishes on the ground, into
// footwork.
class AirRifle : public ::testing::TestWithParam<bool> {};
TEST_P(AirRifle, FiresOnceAndEndsInTheAirOrOnTheGround) {
    const bool lands = GetParam();
    Duel d(0x00, 0, 60.0f);
    d.run(420, [lands](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            aloft(u, lands ? 12.0f : 400.0f);
            u->obj.speed = 0.5f;
        }
        if (n == 300) u->obj.ang[1] = (u->obj.ang[1] - 0x8000) & 0xffff;
        if (n < 302) return;
        duel::hold_aim_behind();
        if (n == 302) {
            u->atk_row = 3;
            PlAttackSet(u, Pl00_Atck_Mshl_Dat.entry[3], 3);
        }
    });
    auto shot = [](const Snap& s) { return s.mode_u == -2 && s.grp_u == 3; };
    const Snap* raise = d.first([&](const Snap& s) { return shot(s) && s.mot_u == 1; });
    ASSERT_NE(raise, nullptr);
    EXPECT_NE(raise->air, 0);
    const Snap* aim = d.first([&](const Snap& s) { return shot(s) && s.mot_u >= 2 && s.mot_u <= 4; });
    const Snap* fire = d.first([&](const Snap& s) { return shot(s) && s.mot_u >= 5 && s.mot_u <= 7; });
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mot_u - aim->mot_u, 3);   // the same aim direction v
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    const Snap* end = d.first([&](const Snap& s) { return !shot(s); }, fire->update);
    ASSERT_NE(end, nullptr);
    if (lands) {
        const Snap* down = d.first([&](const Snap& s) { return shot(s) && s.air == 0; }, raise->update);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->speed, 0.0f);
        EXPECT_EQ(down->speed_y, 0.0f);
        EXPECT_EQ(end->mode_l, 0);
        EXPECT_EQ(end->air, 0);
    } else {
        EXPECT_NE(end->air, 0);
        EXPECT_EQ(end->mode_l, 23);   // the fall
    }
    EXPECT_EQ(d.snaps.back().rounds, fire->rounds);
}
INSTANTIATE_TEST_SUITE_P(Type00, AirRifle, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "landing" : "high_up"); });

// ---- hammer -----------------------------------------------------------------------------------

// A guard broken while the hammer spins on the ground (hitResult 0x20 and
// 0x40) slides the unit backwards at 1.7, slowing by 0.15 a frame.
TEST(Type00Hammer, BrokenGuardSlidesTheSpinBack) {
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300-360 1 square+cross\n";
    d.lock = false;
    u32 knocked = 0;
    std::vector<f32> speeds;
    std::vector<s32> yaw_of_move;
    f32 before[3] = {};
    d.run(380, [&](u32 n) {
        PlWork* u = pl_work(0);
        u->cfg.main_sel = 1;
        if (!knocked && u->mode_l == 49 && u->act_l.phase == 1 && u->act_l.sub == 1) {
            u->obj.hit_result = 0x60;   // as the hit system writes it for the frame
            knocked = n;
            for (int i = 0; i < 3; i++) before[i] = u->obj.pos[i];
        }
    });
    ASSERT_NE(knocked, 0u);
    const Snap* k = d.at(knocked);
    ASSERT_NE(k, nullptr);
    EXPECT_NEAR(k->speed, 1.7f - 0.15f, 1e-4f);
    const Snap* k2 = d.at(knocked + 1);
    EXPECT_NEAR(k2->speed, 1.7f - 0.30f, 1e-4f);
    // Backwards: away from the facing.
    const f32 dx = k->pos[0] - before[0], dz = k->pos[2] - before[2];
    const f32 fwd = dx * gSin(k->yaw) + dz * gCos(k->yaw);
    EXPECT_LT(fwd, -1.0f);
    const Snap* still = d.first([](const Snap& s) { return s.mode_l == 49 && s.speed == 0.0f; }, knocked);
    ASSERT_NE(still, nullptr);
    EXPECT_LE(still->update - knocked, 12u);
}

// Landings in the air attack: in the air spin the unit goes on as the ground
// spin with its sub-phase; in the air wind-up it throws and plays the ground
// throw from frame 27.
class HammerAirLanding : public ::testing::TestWithParam<bool> {};
TEST_P(HammerAirLanding, GoesOnAsTheGroundAttack) {
    const bool spin = GetParam();
    Duel d(0x00, 2, 40.0f);
    d.config.script = spin ? "302-400 1 square+cross\n" : "302 1 square\n";
    d.lock = false;
    d.run(460, [&](u32 n) {
        pl_work(0)->cfg.main_sel = 1;
        if (n == duel::kRecord) aloft(pl_work(0), 30.0f);
    });
    const Snap* air = d.first([](const Snap& s) { return s.mode_l == 49; });
    ASSERT_NE(air, nullptr);
    if (spin) {
        EXPECT_EQ(air->act_l, 3);
        const Snap* down = d.first([](const Snap& s) { return s.mode_l == 49 && s.act_l == 3 && s.phase_l == 7; });
        ASSERT_NE(down, nullptr);
        const Snap* ground = d.first([](const Snap& s) { return s.mode_l == 49 && s.act_l == 0 && s.phase_l == 1; },
                                     down->update);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->mot_l, 30);
    } else {
        EXPECT_EQ(air->act_l, 1);
        const Snap* down = d.first([](const Snap& s) { return s.mode_l == 49 && s.act_l == 1 && s.phase_l == 9; });
        ASSERT_NE(down, nullptr);
        // The ground throw's motion set at 27 (shown once its blend is over).
        const Snap* ground = d.first(
            [](const Snap& s) { return s.mode_l == 49 && s.act_l == 0 && s.phase_l == 4 && s.key_u > 0.0f; },
            down->update);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->mot_u, 25);
        EXPECT_EQ(ground->mot_l, 25);
        EXPECT_GE(ground->key_u, 27.0f);
        EXPECT_LT(ground->key_u, 29.0f);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, HammerAirLanding, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "spin" : "wind_up"); });

// ---- campaign lying start ---------------------------------------------------------------------

// Faction 1, mission 1: the CPU type-0x00 unit starts lying (reaction 13,
// damage motion 58) with the scripted lie of 2310 frames pending, out of
// the hit system; the clock runs down one a frame and at 0 the unit gets up
// into footwork and takes hits again. The run winds the clock on at update 320
// so that the get-up is reached in a short run.
TEST(Type00Campaign, LyingStartRunsDownAndGetsUp) {
    Duel d(0x00, 0, 40.0f);
    d.dummy_pilot = true;
    d.lock = false;
    d.config.game_kind = 2;
    d.config.calls.push_back({1, HarnessPoint::kSetUp, [] {
                                  OneWork.faction = 1;
                                  OneWork.mission_no = 1;
                              }});
    // The campaign's sortie gives the player's unit its vital; the duel skips
    // the sortie, so without this the player would count as beaten at the
    // first check and the battle would stop.
    d.config.calls.push_back({1, HarnessPoint::kUnitMove, [] {
                                  PlWork* u = pl_work(0);
                                  if (u->obj.vital <= 0) u->obj.vital = u->obj.vital_shown = u->obj.vital_max = 520;
                              }});
    constexpr u32 kWind = 320;
    constexpr f32 kLeft = 10.0f;
    struct Lie {
        s16 group, motion;
        s8 pending, mode_l;
        f32 timer;
        u8 hit_off;
    };
    std::vector<Lie> lie;
    d.each_end = [&](u32) {
        PlWork* t = pl_work(1);
        lie.push_back({t->mot_l.group, t->mot_l.motion, pl_head(t)->scripted_lie, t->mode_l, pl_head(t)->lie_timer,
                       t->obj.hit_off});
    };
    d.run(1000, [](u32 n) {
        if (n == kWind) pl_head(pl_work(1))->lie_timer = kLeft;
    });
    ASSERT_EQ(lie.size(), 1000u - duel::kRecord + 1);
    EXPECT_EQ(d.snaps.front().dmg, 13);
    EXPECT_EQ(Sys->result, 0);
    // Lying: the clock loses one each update.
    const u32 wound = kWind - duel::kRecord;   // the record of the update before the wind
    for (u32 i = 0; i < wound; i++) {
        SCOPED_TRACE(i);
        const Lie& l = lie[i];
        EXPECT_EQ(l.group, 4);
        EXPECT_EQ(l.motion, 58);
        EXPECT_EQ(l.pending, 1);
        EXPECT_EQ(l.hit_off, 1);
        EXPECT_LE(l.timer, 2310.0f);
        if (i > 0) { EXPECT_EQ(l.timer, lie[i - 1].timer - 1.0f); }
    }
    // Wound on: it runs out, the unit gets up and is back in the hit system.
    u32 up = 0;
    while (up < lie.size() && lie[up].pending) up++;
    ASSERT_LT(up, lie.size());
    EXPECT_GE(up, wound + u32(kLeft) - 1);
    EXPECT_EQ(lie[up].hit_off, 0);
    EXPECT_EQ(lie.back().pending, 0);
    EXPECT_NE(lie.back().mode_l, 46);
}

}  // namespace
