// Type 0x04's weapons in the duel on stage 0: the machine gun's bursts, the
// bazooka, the heavy cannon on the ground, in the air and in the stance (its
// chest-pitch aim and decay), the missile pod's volleys, the grenade throw,
// and the round start's part bits and weapon parameters.
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl04.h"
#include "unit/pl_act.h"
#include "battle/one_work.h"
#include "engine/system_work.h"

namespace {

using duel::Duel;
using duel::Snap;

std::size_t count(const Duel& d, const std::string& s) { return d.lines(s).size(); }
// The updates at whose end a trace line with `s` was written.
std::vector<u32> updates_of(const Duel& d, const std::string& s) {
    std::vector<u32> out;
    u32 update = 0;
    for (const auto& l : d.trace) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        if (l.find(s) != std::string::npos) out.push_back(update);
    }
    return out;
}

// A burst: a tap fires exactly two bullets 6 frames apart; the shot held
// throughout fires five. Every bullet is row 7 of shell 0x02 with light 0.
struct BurstCase {
    const char* script;
    std::size_t bullets;
};
class MachineGunBurst : public ::testing::TestWithParam<BurstCase> {};
TEST_P(MachineGunBurst, TapTwoHeldFive) {
    const BurstCase c = GetParam();
    Duel d(0x04, 0, 40.0f);
    d.aim_trace = true;
    d.config.script = c.script;
    d.run(420);
    EXPECT_EQ(count(d, "Shl02Set"), c.bullets);
    EXPECT_EQ(count(d, "Shl02Set type 0 row 7"), c.bullets);
    EXPECT_EQ(count(d, "light3 row 0 slot 0"), c.bullets);
    EXPECT_EQ(d.snaps.back().rounds, 140 - s16(c.bullets));
    const Snap* first = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->grp_u, 3);
    EXPECT_EQ(first->mot_u, 5);   // fire, aim side 0
    EXPECT_EQ(first->combo, 4);
    EXPECT_EQ(first->mode_l, 0);  // the legs keep their own action
    // The interval: a bullet every 6 updates.
    for (u32 k = 1; k < c.bullets; k++) {
        const Snap* s = d.first([k](const Snap& x) { return x.rounds == 140 - s16(k + 1); });
        const Snap* p = d.first([k](const Snap& x) { return x.rounds == 140 - s16(k); });
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->update - p->update, 6u) << k;
    }
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}
INSTANTIATE_TEST_SUITE_P(Type04, MachineGunBurst,
                         ::testing::Values(BurstCase{"300 1 square\n", 2}, BurstCase{"300-420 1 square\n", 5}));

// The bazooka: one shell 0x05 row 2 with light 1 per request.
TEST(Type04Bazooka, OneRocketPerRequest) {
    Duel d(0x04, 1, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(400);
    EXPECT_EQ(count(d, "Shl05Set"), 1u);
    EXPECT_EQ(count(d, "Shl05Set type 0 row 2"), 1u);
    EXPECT_EQ(count(d, "light3 row 1 slot 0"), 1u);
    EXPECT_EQ(d.snaps.back().rounds, 14);
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mot_u, 11);
}

// The heavy cannon on the ground: aim 3/14, the delay, the shot (shell 0x03
// row 2, light 2), then the unit slides backwards at 0.3727 from lower frame
// 1 to 45 of 3/15 and ends in footwork facing as before.
TEST(Type04Cannon, GroundShotSlidesBack) {
    Duel d(0x04, 2, 40.0f);
    d.aim_trace = true;
    d.config.script = "300 1 square\n";
    d.run(440);
    EXPECT_EQ(count(d, "Shl03Set type 0 row 2"), 1u);
    EXPECT_EQ(count(d, "light3 row 2 slot 0"), 1u);
    const Snap* aim = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 1; });
    const Snap* shot = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 3; });
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(aim->mot_l, 14);
    EXPECT_EQ(shot->mot_l, 15);
    EXPECT_EQ(shot->move_dir, (shot->yaw + 0x8000) & 0xffff);
    for (const Snap& s : d.snaps) {
        if (s.update <= shot->update || s.mode_l != 49) continue;
        const bool sliding = s.key_l >= 1.0f && s.key_l < 45.0f;
        EXPECT_FLOAT_EQ(s.speed, sliding ? 0.3727f : 0.0f) << s.update;
    }
    EXPECT_GT(d.snaps.back().dist, 40.0f + 40.0f * 0.3727f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_EQ(d.snaps.back().move_dir, d.snaps.back().yaw);
}

// In the air the shot recoils along the cannon's line: speed cos(chestPitch)
// backwards and 1.5 sin(chestPitch) vertically (0.924 and 0.574 at 0x1000),
// at the pitch the aim has reached; the recovery plays at twice the rate.
TEST(Type04Cannon, AirShotRecoilsAlongThePitch) {
    Duel d(0x04, 2, 40.0f);
    d.aim_trace = true;
    d.config.script = "300-420 1 cross\n364 1 square\n";
    // The test's jumps are short: the unit is lifted as the air shot begins so
    // that it fires before landing.
    bool lifted = false;
    d.run(460, [&lifted](u32) {
        PlWork* u = pl_work(0);
        if (lifted || u->mode_l != 49 || u->act_l.action != 1) return;
        lifted = true;
        u->obj.pos[1] += 40.0f;
        u->obj.old_pos[1] += 40.0f;
    });
    const Snap* shot = d.first([](const Snap& s) { return s.mode_l == 49 && s.act_l == 1 && s.phase_l == 3; });
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->atk_row, 3);
    EXPECT_EQ(shot->mot_l, 17);
    EXPECT_EQ(count(d, "Shl03Set type 0 row 2"), 1u);
    const f32 pitch = f32(shot->chest_pitch) * 6.2831853f / 65536.0f;
    EXPECT_NE(shot->chest_pitch, 0);
    EXPECT_NEAR(shot->speed, std::cos(pitch), 2e-3f);
    EXPECT_NEAR(shot->speed_y, 1.5f * std::sin(pitch), 2e-3f);
    EXPECT_EQ(shot->move_dir, (shot->yaw + 0x8000) & 0xffff);
    const Snap* next = d.at(shot->update + 1);
    ASSERT_NE(next, nullptr);
    if (next->phase_l == 3) { EXPECT_NEAR(next->key_l - shot->key_l, 2.0f, 1e-3f); }
}

// The stance with the heavy cannon: the aim moves chestPitch at most 0x400 an
// update and never past 0x2000 either way; the shot (row 2, light 2) plays
// 3/18 and the pitch decays by 0.8 an update, truncated (0x2000 to 0x1999);
// the stance pose comes back with the attack bits down.
TEST(Type04Stance, CannonAimsFiresAndDecays) {
    Duel d(0x04, 2, 60.0f);
    d.aim_trace = true;
    d.lock = false;
    d.config.script = "300-600 1 circle\n420 1 square\n";
    d.golden_frames({430, 445}, "unit/types/type04", "type04_stance");
    bool forced = false;
    d.run(520, [&forced](u32) {
        PlWork* u = pl_work(0);
        u->cfg.main_sel = u->cfg.sub_sel = 1;
        if (!forced && u->mode_l == 51 && u->act_l.phase == 3) {
            forced = true;
            u->chest_pitch = 0x2000;
        }
    });
    const Snap* in = d.first([](const Snap& s) { return s.mode_l == 52; });
    const Snap* aim = d.first([](const Snap& s) { return s.mode_l == 51; });
    const Snap* shot = d.first([](const Snap& s) { return s.mode_l == 51 && s.phase_l == 3; });
    ASSERT_NE(in, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(in->act, 11);
    EXPECT_EQ(shot->mot_l, 18);
    EXPECT_EQ(count(d, "Shl03Set type 0 row 2"), 1u);
    EXPECT_EQ(count(d, "light3 row 2 slot 0"), 1u);
    bool moved = false;
    for (u32 n = aim->update + 1; n <= shot->update; n++) {
        const s32 step = d.at(n)->chest_pitch - d.at(n - 1)->chest_pitch;
        EXPECT_LE(std::abs(step), kPl04ChestStep) << n;
        EXPECT_LE(std::abs(d.at(n)->chest_pitch), kPl04ChestLimit) << n;
        moved |= step != 0;
    }
    EXPECT_TRUE(moved);
    ASSERT_TRUE(forced);
    EXPECT_EQ(d.at(shot->update + 1)->chest_pitch, 0x1999);
    EXPECT_EQ(d.at(shot->update + 2)->chest_pitch, 0x147a);
    const Snap* back = d.first([](const Snap& s) { return s.mode_l == 52; }, shot->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->act, 11);
    EXPECT_EQ(back->act_flags & 0x3, 0);
    EXPECT_EQ(back->mot_l, 16);
    if (!harness_compare_trace(d.trace, "type04_stance", "unit/types/type04")) GTEST_SKIP() << "trace baseline written";
}

// An empty cannon in the stance: the click and straight back to the stance
// pose (0/16, act 11, the attack bits down); the stance itself stays.
TEST(Type04Stance, AnEmptyCannonClicksAndKeepsTheStance) {
    Duel d(0x04, 2, 60.0f);
    d.lock = false;
    d.config.script = "300-600 1 circle\n420 1 square\n";
    d.run(500, [](u32 n) {
        PlWork* u = pl_work(0);
        u->cfg.main_sel = u->cfg.sub_sel = 1;
        if (n == duel::kRecord) u->weapon[0].rounds = 0;
    });
    const Snap* aim = d.first([](const Snap& s) { return s.mode_l == 51; });
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(count(d, "Shl03Set"), 0u);
    EXPECT_EQ(count(d, "se bank 1 sound 21 "), 1u);   // the click
    const Snap* back = d.first([](const Snap& s) { return s.mode_l == 52; }, aim->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->act, 11);
    EXPECT_EQ(back->act_flags & 0x3, 0);
    EXPECT_EQ(back->mot_l, 16);
    for (const Snap* s = back; s <= &d.snaps.back(); s++) EXPECT_EQ(s->mode_l, 52) << s->update;
}

// The missile pod with 4 missiles: 3 missiles (rows 27 to 29, light 3) 8
// frames apart once the raise has ended; with a target and the sub weapon held
// in the raise's window a second volley of 1 (row 24, light 4) follows and
// the empty pod does not click; without a target there is no second volley.
struct VolleyCase {
    bool target;
    std::size_t second;
};
class MissileVolley : public ::testing::TestWithParam<VolleyCase> {};
TEST_P(MissileVolley, ThreeThenOneWithATarget) {
    const VolleyCase c = GetParam();
    Duel d(0x04, 0, c.target ? 60.0f : 400.0f);
    d.config.units[0].sub_kind = 1;
    d.lock = c.target;
    d.config.script = "300-340 1 r1\n";
    d.run(460, [](u32 n) {
        PlWork* u = pl_work(0);
        // The missiles' blasts near the unit would cut the volley.
        u->invul_time = 60.0f;
        if (n == duel::kRecord) u->weapon[1].rounds = 4;
    });
    const Snap* raise = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->mot_l, 22);   // 21 + the gun in hand
    std::vector<u32> first;
    for (const char* row : {"row 27", "row 28", "row 29"}) {
        const auto at = updates_of(d, std::string("Shl1dSet type 0 ") + row);
        ASSERT_EQ(at.size(), 1u) << row;
        first.push_back(at[0]);
    }
    EXPECT_EQ(first[1] - first[0], 8u);
    EXPECT_EQ(first[2] - first[1], 8u);
    EXPECT_EQ(count(d, "light3 row 3 slot 0"), 3u);
    EXPECT_EQ(count(d, "Shl1dSet type 0 row 24"), c.second);
    EXPECT_EQ(count(d, "light3 row 4 slot 0"), c.second);
    EXPECT_EQ(d.snaps.back().sub_rounds, s16(4 - 3 - c.second));
    EXPECT_EQ(count(d, "se bank 1 sound 21 "), 0u);   // no empty click
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type04, MissileVolley, ::testing::Values(VolleyCase{true, 1}, VolleyCase{false, 0}));

// The grenade: spawned in the hand at the throw's start, released (byte 16 of
// the type area 1) and paid at upper frame 19.
TEST(Type04Grenade, ReleasedAndPaidAtUpper19) {
    Duel d(0x04, 0, 40.0f);
    d.config.script = "300 1 r1\n";
    d.run(400);
    EXPECT_EQ(count(d, "Shl07Set"), 1u);
    const Snap* thrown = d.first([](const Snap& s) { return s.tp16 == 1; });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->mot_u, 19);
    EXPECT_GE(thrown->key_u, 19.0f);
    EXPECT_LT(d.at(thrown->update - 1)->key_u, 19.0f);
    EXPECT_EQ(thrown->sub_rounds, 1);
    EXPECT_EQ(d.at(thrown->update - 1)->sub_rounds, 2);
}

// Round start: the pod parts only with the missiles, the rank ornament from
// pilot rank 9 outside the campaign; a missile unit reads weapon column 3
// whatever its main weapon (the bazooka set gets the machine gun's 140 and
// reload 600, and the pod's 6 with reload 360).
struct InitCase {
    u8 variant, sub;
    s8 rank;
    bool pod, ornament;
    s16 rounds, reload, sub_rounds, sub_reload;
};
class Type04Init : public ::testing::TestWithParam<InitCase> {};
TEST_P(Type04Init, PartsAndWeaponColumn) {
    const InitCase c = GetParam();
    Duel d(0x04, c.variant, 40.0f);
    d.config.units[0].sub_kind = c.sub;
    u32 parts = 0;
    PlWeaponWork main{}, sub{};
    d.each_end = [&](u32 n) {
        if (n != duel::kRecord) return;
        PlWork* u = pl_work(0);
        u->cfg.pilot_rank = c.rank;
        u->part_bits &= ~kPl04RankBit;
        Pl04_Init(u);
        parts = u->part_bits;
        main = u->weapon[0];
        sub = u->weapon[1];
    };
    d.run(duel::kRecord);
    EXPECT_EQ((parts & kPl04PodBits) == kPl04PodBits, c.pod);
    EXPECT_EQ((parts & kPl04PodBits) == 0, !c.pod);
    EXPECT_EQ((parts & kPl04RankBit) != 0, c.ornament);
    EXPECT_EQ(main.capacity, c.rounds);
    EXPECT_EQ(main.reload_step, c.reload);
    EXPECT_EQ(sub.capacity, c.sub_rounds);
    EXPECT_EQ(sub.reload_step, c.sub_reload);
}
INSTANTIATE_TEST_SUITE_P(Type04, Type04Init,
                         ::testing::Values(InitCase{0, 0, 8, false, false, 140, 600, 2, 240},
                                           InitCase{0, 1, 9, true, true, 140, 600, 6, 360},
                                           InitCase{1, 1, 3, true, false, 140, 600, 6, 360},
                                           InitCase{1, 0, 12, false, true, 15, 780, 2, 240},
                                           InitCase{2, 0, 0, false, false, 30, 600, 2, 240}));

// In the campaign from weapon level 3: the ornament on every unit, except
// in faction 0's mission 22, where the units of team 1 go without it and a
// CPU unit of team 1 starts with the blade drawn; below level 3 nothing.
struct CampaignInitCase {
    s8 level;
    s16 mission;
    u8 team, cpu;
    bool ornament, blade;
};
class Type04CampaignInit : public ::testing::TestWithParam<CampaignInitCase> {};
TEST_P(Type04CampaignInit, OrnamentAndDrawnBlade) {
    const CampaignInitCase c = GetParam();
    Duel d(0x04, 0, 40.0f);
    u32 parts = 0;
    s8 hand = -1, melee = -1, lit = -1;
    d.each_end = [&](u32 n) {
        if (n != duel::kRecord) return;
        PlWork* u = pl_work(0);
        const u8 kind = Sys2->game_kind, team = u->cfg.team, cpu = u->cfg.cpu_pilot;
        const s32 faction = OneWork.faction, mission = OneWork.mission_no;
        Sys2->game_kind = 2;
        OneWork.faction = 0;
        OneWork.mission_no = c.mission;
        u->cfg.weapon_level = c.level;
        u->cfg.pilot_rank = 12;   // the rank counts only outside the campaign
        u->cfg.team = c.team;
        u->cfg.cpu_pilot = c.cpu;
        u->part_bits &= ~kPl04RankBit;
        Pl04_Init(u);
        parts = u->part_bits;
        hand = u->weapon_in_hand;
        melee = s8(u->weapon_set);
        lit = s8(u->glow_state);
        Sys2->game_kind = kind;
        OneWork.faction = decltype(OneWork.faction)(faction);
        OneWork.mission_no = decltype(OneWork.mission_no)(mission);
        u->cfg.team = team;
        u->cfg.cpu_pilot = cpu;
    };
    d.run(duel::kRecord);
    EXPECT_EQ((parts & kPl04RankBit) != 0, c.ornament);
    EXPECT_EQ(hand, c.blade ? 0 : 1);
    EXPECT_EQ(melee, c.blade ? 1 : 0);
    EXPECT_EQ(lit, c.blade ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Type04, Type04CampaignInit,
                         ::testing::Values(CampaignInitCase{3, 22, 0, 0, true, false},
                                           CampaignInitCase{4, 22, 1, 1, false, true},
                                           CampaignInitCase{3, 22, 1, 0, false, false},
                                           CampaignInitCase{3, 5, 1, 1, true, false},
                                           CampaignInitCase{2, 5, 0, 0, false, false}));

// The damage hook makes the blade state follow the hand after a cut exchange.
TEST(Type04Hooks, DamageInitRepairsACutExchange) {
    PlWork u{};
    u.weapon_in_hand = 0;   // cut after the hand changed, before the blade lit
    u.weapon_set = 0;
    u.glow_state = 0;
    Pl04_DamageInit(&u);
    EXPECT_EQ(u.weapon_set, 1);
    EXPECT_EQ(u.glow_state, 1);
    u.weapon_in_hand = 1;
    Pl04_DamageInit(&u);
    EXPECT_EQ(u.weapon_set, 0);
    EXPECT_EQ(u.glow_state, 0);
}

}  // namespace
