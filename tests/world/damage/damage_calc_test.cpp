// The damage of a hit and the vital it takes: the worked example, the floor
// of 1, the team and knock-down divisions, the attackers that never take the
// last point outside the campaign, the empty gauge, the indices and the combo
// factors, with the index and combo clamps.
#include <cmath>

#include "tests/world/damage/damage_fixture.h"

namespace {

using dmgkit::Kit;

// Checks damage arithmetic and its effect on vital through direct calls, with no collision step.
// The fixture puts a human attacker in slot 0 on team 0, a CPU defender in slot 1 on team 1, and
// points the attacker's given_row at row 1 with damage 100. Tests change one or two inputs and
// compare with the baseline of 122. Later groups call DamageAdd, which needs last_attacker_root
// set first, and the direction, reaction and movement helpers on a single unit.
class DamageCalcTest : public Kit {
protected:
    PlWork* a = nullptr;
    PlWork* d = nullptr;
    void SetUp() override {
        Kit::SetUp();
        a = unit(0, 0x00, 0, 0);
        d = unit(1, 0x03, 1, 1);
        plain_row(1, 100);
        a->obj.given_row = atck_row_addr(kAtck, 1);
    }
    s32 calc() { return DamageCalc(&a->obj, &d->obj); }
};

TEST_F(DamageCalcTest, TheWorkedExampleGives122) { EXPECT_EQ(calc(), 122); }

// In whole numbers 1 * 13 / 32 is 0, so the expected 1 can only come from the floor.
TEST_F(DamageCalcTest, FactorsRoundingToZeroStillDealOne) {
    row(1)->damage = 1;
    a->obj.root_cpu = a->cfg.cpu_pilot = 1;
    a->cfg.unit_level = 31;      // CPU base attack 13/32
    EXPECT_EQ(calc(), 1);
}

TEST_F(DamageCalcTest, ATeammatesHitIsHalvedInFreeBattleAndAnEighthInTheCampaign) {
    d->obj.team = d->cfg.team = 0;
    EXPECT_EQ(calc(), 61);
    Sys2->game_kind = 2;
    d->obj.team = d->cfg.team = 1;
    // Measured afresh with the teams apart, since the campaign need not share the free-battle
    // figure of 122.
    const s32 other = calc();
    d->obj.team = d->cfg.team = 0;
    // From 16 up an eighth is at least 2, so the floor of 1 cannot hide a wrong division.
    ASSERT_GE(other, 16);
    EXPECT_EQ(calc(), other / 8);
}

// The teams still differ, so 122 / 2 = 61 comes from the 0x2000 flag alone.
TEST_F(DamageCalcTest, AKnockedDownMechTakesHalf) {
    d->act_flags = 0x2000;
    EXPECT_EQ(calc(), 61);
}

TEST_F(DamageCalcTest, TheComboScalesStaggeringHitsAndClampsPastTheTable) {
    // Flat factors: human at level 6, CPU type 3 at level 3, damage level 0.
    a->cfg.unit_level = 6;
    d->cfg.unit_level = 3;
    Sys->damage_level = 0;
    row(1)->damage = 128;
    // With damage 128 each value reads as a factor over 128: count 1 gives 100/128. Count 8 has
    // factor 0, and the floor turns it into 1.
    const s32 want[] = {128, 100, 80, 40, 20, 8, 4, 4, 1};
    for (s8 c = 0; c < 9; c++) {
        d->obj.combo_count = c;
        EXPECT_EQ(calc(), want[c]) << "combo " << int(c);
    }
    // A battleship's or Brontar's count is never reset: past 31 it is 0 too.
    d->obj.combo_count = 100;
    EXPECT_EQ(calc(), 1);
}

// The index runs from 0 at full to 31 at empty and reads keep_vital by slot, not obj.vital. A kept
// 600 of 500 would fall below 0 and is held there; a maximum of 0 gives 0 instead of a division.
TEST_F(DamageCalcTest, VitalIndexFromTheKeptVitalClampedToTheTable) {
    keep_vital[1] = 500;
    EXPECT_EQ(vital_index(d), 0);
    keep_vital[1] = 1;
    EXPECT_EQ(vital_index(d), 31);   // 32 - 0 lowered to 31
    keep_vital[1] = 600;             // kept above the maximum (tutorial, campaign)
    EXPECT_EQ(vital_index(d), 0);
    d->obj.vital_max = 0;
    EXPECT_EQ(vital_index(d), 0);
    Sys->gauge[1].gauge_now = 0;
    EXPECT_EQ(gauge_index(1), 31);
    Sys->gauge[1].gauge_full = 0;
    EXPECT_EQ(gauge_index(1), 0);
}

class DamageAddTest : public Kit {};

TEST_F(DamageAddTest, BattleshipsAndSmallEnemiesLeaveAMechAtOneOutsideTheCampaign) {
    PlWork* ship = unit(2, 0x32, 0, 1);
    ObjWork* enemy = object(OBJ_ENEMY, nullptr, 0);
    for (ObjWork* attacker : {&ship->obj, enemy}) {
        for (s8 kind : {1, 2}) {
            Sys2->game_kind = kind;
            // Calling unit() again restores the slot to 500 vital, so a pass does not inherit the
            // loss of the one before.
            PlWork* v = unit(1, 0x03, 1, 1);
            v->obj.vital = 50;
            v->obj.last_attacker_root = attacker;
            const s32 destroyed = DamageAdd(&v->obj, 100);
            EXPECT_EQ(destroyed, kind == 2 ? 1 : 0) << int(kind);
            EXPECT_EQ(v->obj.vital, kind == 2 ? 0 : 1) << int(kind);
            // unit() left 500 here, so 50 shows that DamageAdd stores the vital from before the
            // hit.
            EXPECT_EQ(v->obj.vital_shown, 50);
        }
    }
}

TEST_F(DamageAddTest, RefusedWithAnEmptyGaugeNoAttackerOrNoDamage) {
    PlWork* a = unit(0, 0x00, 0, 0);
    PlWork* v = unit(1, 0x03, 1, 1);
    v->obj.last_attacker_root = &a->obj;
    Sys->gauge[0].gauge_now = 0;
    EXPECT_EQ(DamageAdd(&v->obj, 100), 0);
    EXPECT_EQ(v->obj.vital, 500);
    // Refilled so that the next refusal is due to the zero damage alone.
    Sys->gauge[0].gauge_now = 1000;
    EXPECT_EQ(DamageAdd(&v->obj, 0), 0);
    v->obj.last_attacker_root = nullptr;
    EXPECT_EQ(DamageAdd(&v->obj, 100), 0);
    EXPECT_EQ(v->obj.vital, 500);
    v->obj.last_attacker_root = &a->obj;
    // 600 against 500 stops at 0 and does not go to -100; the return value 1 reports the
    // destruction.
    EXPECT_EQ(DamageAdd(&v->obj, 600), 1);
    EXPECT_EQ(v->obj.vital, 0);
}

TEST_F(DamageAddTest, ACampaignMissionTargetCountsForItsTeam) {
    Sys2->game_kind = 2;
    PlWork* a = unit(0, 0x00, 0, 0);
    PlWork* v = unit(1, 0x03, 1, 1);
    v->obj.last_attacker_root = &a->obj;
    v->obj.target_mark = 1;
    EXPECT_EQ(DamageAdd(&v->obj, 600), 1);
    // The count goes under the target's team, 1, and not under the attacker's, 0.
    EXPECT_EQ(OneWork.target_defeated[1], 1);
    EXPECT_EQ(OneWork.target_defeated[0], 0);
}

class DamageHelpers : public Kit {};

// Angles are 16-bit, 0x10000 to a turn. The four classes are quarters centred on the facing,
// changing at 0x2000, 0x6000, 0xa000 and 0xe000. The last argument picks four or two classes:
// 0x2000 and 0x5fff share quarter 3 but fall in different halves.
TEST_F(DamageHelpers, DirectionClasses) {
    PlWork* u = unit(0, 0x00, 0, 0);
    struct Case {
        s32 d;
        s32 four, two;
    } cases[] = {{0, 2, 1},      {0x1fff, 2, 1}, {0x2000, 3, 1}, {0x5fff, 3, 0}, {0x6000, 0, 0},
                 {0x8000, 0, 0}, {0xa000, 1, 0}, {0xdfff, 1, 1}, {0xe000, 2, 1}, {0xc001, 1, 1}};
    for (const Case& c : cases) {
        u->obj.ang[1] = 0x1234;
        // The sum wraps: 0x1234 + 0xe000 is stored as a negative s16, yet the difference from the
        // facing is still 0xe000 modulo a turn.
        u->obj.hit_yaw = s16(0x1234 + c.d);
        EXPECT_EQ(DamageDirCalc(u, 1, 0), c.four) << std::hex << c.d;
        EXPECT_EQ(DamageDirCalc(u, 1, 1), c.two) << std::hex << c.d;
    }
}

// The hit part alone gives 0, 4, 2 or 6. Row flags can replace that, as 0x04 turns part 14 from 6
// into 2, and act_flags 0x0008 acts on part 2 like reaction 2.
TEST_F(DamageHelpers, ReactionClassesByRowAndHitPart) {
    PlWork* u = unit(0, 0x00, 0, 0);
    AtckRow* r = plain_row(1, 10);
    struct Case {
        u8 part, reaction, flags;
        u16 act_flags;
        s32 want;
    } cases[] = {
        {2, 0, 0, 0, 0},         {2, 2, 0, 0, 1},        {1, 0, 0, 0, 4},        {5, 0, 0, 0, 2},
        {14, 0, 0, 0, 6},        {14, 0, 0x04, 0, 2},    {14, 0, 0x20, 0, 4},    {2, 0, 0x08 | 0x10, 0, 6},
        {14, 2, 0x01, 0, 0},     {2, 0, 0, 0x0008, 1},   {14, 2, 0, 0x2000, 8},
    };
    for (const Case& c : cases) {
        u->obj.hit_part = c.part;
        r->reaction = c.reaction;
        r->react_flags = c.flags;
        u->act_flags = c.act_flags;
        EXPECT_EQ(DamageSetSub(u, r), c.want) << int(c.part) << " " << int(c.reaction) << " " << int(c.flags);
    }
}

TEST_F(DamageHelpers, ASlideWithANormalAlongTheSideAxisRunsWhole) {
    PlWork* u = unit(0, 0x00, 0, 0);
    u->obj.ang[2] = 0x4000;   // the floor's up is the unit's side axis
    u->obj.hit_yaw = 0;
    u->obj.speed = 1.0f;
    u->obj.accel = -0.085f;
    DamageZuriRateMov(u);
    EXPECT_TRUE(std::isfinite(u->obj.pos[0]) && std::isfinite(u->obj.pos[2]));
    // The step uses the speed from before the deceleration: z advances by 1.0, then the speed
    // drops to 1.0 - 0.085 = 0.915.
    EXPECT_NEAR(u->obj.pos[2], 1.0f, 1e-5f);
    EXPECT_NEAR(u->obj.speed, 0.915f, 1e-5f);
}

TEST_F(DamageHelpers, AKnockBackWithPowerFourStartsAtPointSevenSixFiveTimesTheCosine) {
    PlWork* u = unit(0, 0x00, 0, 0);
    AtckRow* r = plain_row(1, 10);
    r->push_power = 4;
    u->obj.hit_pitch = -0x1000;
    DamageButtRateSet(u, r);
    // -0x1000 is -22.5 degrees, so the speed is about 0.707 and the vertical part about -0.293,
    // downwards.
    const f32 pitch = -0x1000 * 6.2831853f / 65536.0f;
    EXPECT_NEAR(u->obj.speed, 0.765f * std::cos(pitch), 1e-4f);
    EXPECT_NEAR(u->obj.vec[1], 0.765f * std::sin(pitch), 1e-4f);
}

}  // namespace
