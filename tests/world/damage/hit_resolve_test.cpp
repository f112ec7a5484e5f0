// One touching pair becomes a hit: both hit records and the final-blow fields
// compared as bytes for the beam barrier, the clash, the guard that holds and
// the one that breaks, the final blow; then the stagger counter, the shared
// damage of mask 0x02, the battleship's stagger, and the unit fields kept off
// records that are not units.
#include "tests/world/damage/damage_fixture.h"

namespace {

using dmgkit::expect_tail;
using dmgkit::find;
using dmgkit::Kit;

// Feeds one attacker and one victim straight into hit_check_set and checks what the hit leaves on
// both records. In the byte tests snapshot() copies the records before the hit, expect_common()
// edits the copies, the test adds its own differences and expect_tail compares. Whatever is not
// edited in a copy is thereby expected to stay unchanged. Sounds and cues are looked up in trace,
// and the later tests check single fields instead.
class HitResolve : public Kit {
protected:
    PlWork* a = nullptr;
    PlWork* v = nullptr;
    HitEntry* ea = nullptr;
    ObjWork a0{}, v0{};
    u32 w_addr = 0;

    void SetUp() override {
        Kit::SetUp();
        a = unit(0, 0x00, 0, 0);
        v = unit(1, 0x03, 1, 1);
        v->obj.pos[2] = 10.0f;   // straight ahead: hit yaw and pitch 0
        a->obj.atck_serial = 77;
        plain_row(1, 100);
        w_addr = atck_row_addr(kAtck, 1);
        ea = entry(&a->obj, kHitAttack, 1, 0, 10, 5);
    }
    // Call this after the masks and old result bits are set, or those changes would look like the
    // work of the hit.
    void snapshot() {
        a0 = a->obj;
        v0 = v->obj;
    }
    // The records as every hit leaves them: the attacker's last hit, the
    // victim's received hit and its ring.
    void expect_common(u8 node) {
        // A plain hit's value. The byte tests overwrite it, so their own edits have to come after
        // expect_common.
        a0.given_hit = 0x01;
        a0.given_param = 1;
        a0.last_victim = a0.last_victim_root = &v->obj;
        a0.given_row = w_addr;
        v0.recv_param = 1;
        v0.last_attacker = v0.last_attacker_root = &a->obj;
        v0.recv_row = w_addr;
        v0.hit_part = node;
        // Holds for the first hit on a fresh victim: serial 77 goes into slot 0 and the index
        // moves on to 1.
        v0.atck_ring[0] = 77;
        v0.ring_index = 1;
    }
};

TEST_F(HitResolve, ABeamOnABeamBarrierDealsNothingAndShowsTheBarrierMark) {
    a->obj.atck_mask = 0x88;
    v->obj.defence_mask = 0xf8;
    HitEntry* ed = entry(&v->obj, kHitShield | kHitBody, 1, 0, 10, 8);
    snapshot();
    hit_check_set(ea, ed);
    expect_common(2);
    a0.given_hit = 0x01 | 0x80 | 0x40;
    // Vital, stagger and timers are not edited in v0, so the compare also shows that the barrier
    // let no damage or stagger through.
    v0.hit_result = 0xa1;
    expect_tail(a->obj, a0, "attacker");
    expect_tail(v->obj, v0, "victim");
    EXPECT_NE(find(trace, "SarnelHitSet"), "");
    EXPECT_NE(find(trace, "se bank 0 sound 4 "), "");     // the barrier owner's sound 4
    EXPECT_EQ(find(trace, "efct"), "");
    for (const auto& l : trace) EXPECT_EQ(l.find("sound 13 "), std::string::npos) << l;
}

TEST_F(HitResolve, AClashMarksBothSidesAndDealsNothing) {
    a->obj.atck_mask = 0x90;
    v->obj.defence_mask = 0xf0 | 0x10;
    HitEntry* ed = entry(&v->obj, kHitShield | kHitBody, 1, 0, 10, 8);
    snapshot();
    hit_check_set(ea, ed);
    expect_common(2);
    a0.given_hit = 0x81;
    a0.hit_result = 0x51;
    a0.recv_param = 0;
    a0.last_attacker = a0.last_attacker_root = &v->obj;
    a0.recv_row = w_addr;
    a0.hit_part = 0;
    a0.atck_ring[0] = 77;
    a0.ring_index = 1;
    // The attacker's counter is only reset to 0, while the victim's is reset and then loses the
    // impact: 0 - 10 = -10.
    a0.stagger = 0;
    a0.recover_timer = 80;
    a0.combo_count = 1;
    a0.hit_yaw = s16(0x8000);
    // As numbers -0.0f and 0.0f are equal, but their sign bits differ and a compare by bytes
    // notices it.
    for (int j = 0; j < 3; j++) a0.space_hit_vec[j] = -0.0f;
    v0.hit_result = 0x51;
    v0.stagger = -10;            // set to 0 by the clash, then the impact
    v0.recover_timer = 80;
    v0.combo_count = 1;
    expect_tail(a->obj, a0, "attacker");
    expect_tail(v->obj, v0, "victim");
    EXPECT_NE(find(trace, "se bank"), "");
}

TEST_F(HitResolve, AGuardOfTwentyHoldsImpactNineteenAndBreaksAtTwenty) {
    for (u8 impact : {19, 20}) {
        SetUp();
        row(1)->impact = impact;
        HitEntry* ed = entry(&v->obj, kHitShield, 1, 0, 10, 8);
        v->obj.hit_result = 0x6a;
        snapshot();
        hit_check_set(ea, ed);
        expect_common(2);
        a0.given_hit = 0x81;
        a0.damage_dealt = 122;
        // From the old bits 0x6a a guard that holds clears 0x60, keeps 0x0a and adds 0x81, which
        // gives 0x8b. A guard that breaks loses 0x0a as well and ends with 0x81 and 0x40, which is
        // 0xc1.
        v0.hit_result = impact == 19 ? 0x8b : 0xc1;
        // The damage is the same whether the guard holds or breaks: 500 - 122 = 378. vital_shown
        // stays at the value from before the hit.
        v0.vital = 378;
        v0.vital_shown = 500;
        expect_tail(a->obj, a0, "attacker");
        expect_tail(v->obj, v0, "victim");
        TearDown();
    }
}

TEST_F(HitResolve, TheStaggerCounterWithAndWithoutTheRecentDamageTimer) {
    // Without timer or flag the impact comes off at once: 30 - 10 = 20, and a counter at 0 or
    // below adds bit 0x40. With the timer running or act flag 0x1000 set, a hit too weak to empty
    // the counter is not counted: 20 against 10 stays 20, but against 25 gives -5. Flag 0x2000
    // leaves the counter at 5 even against 30.
    struct Case {
        f32 timer;
        u16 act_flags;
        s16 counter;
        u8 impact;
        s16 want_counter;
        u8 want_bits;
    } cases[] = {
        {0, 0, 30, 10, 20, 0x01},      {0, 0, 10, 10, 0, 0x41},      {40, 0, 20, 10, 20, 0x01},
        {40, 0, 20, 25, -5, 0x41},     {0, 0x1000, 20, 10, 20, 0x01}, {0, 0x1000, 20, 20, 0, 0x41},
        {0, 0x2000, 5, 30, 5, 0x01},
    };
    for (const Case& c : cases) {
        SetUp();
        row(1)->impact = c.impact;
        HitEntry* ed = entry(&v->obj, kHitDamage | kHitBody, 1, 0, 10, 8);
        v->hit_window2 = c.timer;
        v->act_flags = c.act_flags;
        v->obj.stagger = c.counter;
        hit_check_set(ea, ed);
        EXPECT_EQ(v->obj.stagger, c.want_counter) << c.timer << " " << c.counter << " " << int(c.impact);
        EXPECT_EQ(v->obj.hit_result, c.want_bits) << c.timer << " " << c.counter << " " << int(c.impact);
        EXPECT_EQ(v->obj.recover_timer, c.want_counter != c.counter ? 80 : 0);
        TearDown();
    }
}

TEST_F(HitResolve, MaskTwoSharesTheDamageOfAnEntryByItsHitCount) {
    a->obj.atck_mask = 0x82;
    HitEntry* ed = entry(&v->obj, kHitDamage | kHitBody, 1, 0, 10, 8);
    // The same entries are used for each hit, so the count grows and the share shrinks: 122, 122 /
    // 2 = 61, and 122 / 3 = 40 with the fraction dropped. Vital goes from 500 to 378, 317 and 277.
    const s16 want[] = {378, 317, 277};   // 122, 61, 40
    for (s16 w : want) {
        hit_check_set(ea, ed);
        EXPECT_EQ(v->obj.vital, w);
    }
}

TEST_F(HitResolve, TheFinalBlowWithItsCueOutsideTheCampaignAndOnAMissionTargetInside) {
    row(1)->hit_sound = 3;
    for (s8 kind : {1, 2}) {
        SetUp();
        row(1)->hit_sound = 3;
        Sys2->game_kind = kind;
        if (kind == 1) Sys->gauge[1].gauge_now = 75;   // this kill (type 3, CPU: 75) empties the gauge
        else v->obj.target_mark = 1;
        // Less than the 122 a plain hit deals, so this hit kills, and vital has to stop at 0
        // instead of going to -72.
        v->obj.vital = 50;
        v->obj.search_class = 15;   // a mech, as the unit set-up leaves it
        HitEntry* ed = entry(&v->obj, kHitDamage | kHitBody, 1, 0, 10, 8);
        SystemWork want = *Sys;
        want.finish_attacker = &a->obj;
        want.finish_unit = &v->obj;
        want.finish_sound = 15;
        hit_check_set(ea, ed);
        EXPECT_EQ(v->obj.vital, 0);
        EXPECT_EQ(std::memcmp(&Sys->finish_attacker, &want.finish_attacker, sizeof want.finish_attacker), 0);
        EXPECT_EQ(std::memcmp(&Sys->finish_unit, &want.finish_unit, sizeof want.finish_unit), 0);
        EXPECT_EQ(Sys->finish_sound, want.finish_sound);
        EXPECT_EQ(find(trace, "Set0aSet") != "", kind == 1) << int(kind);
        if (kind == 1) {
            EXPECT_EQ(find(trace, "Set0aSet"), "Set0aSet slot 1 kind 1");
        }
        EXPECT_EQ(a->kill_count[v->cfg.cpu_pilot ? 1 : 0][0], 1);   // the kill is credited
        EXPECT_EQ(v->loss_count, 1);
        TearDown();
    }
}

TEST_F(HitResolve, ABattleshipStaggersOnlyInTheCampaign) {
    for (s8 kind : {1, 2}) {
        SetUp();
        Sys2->game_kind = kind;
        v = unit(1, 0x32, 1, 1);
        v->obj.stagger = 10;
        row(1)->impact = 20;
        HitEntry* ed = entry(&v->obj, kHitDamage | kHitBody, 1, 0, 10, 8);
        hit_check_set(ea, ed);
        // In the campaign 10 - 20 = -10 and bit 0x40 is added. Outside it the counter is not
        // touched and the hit stays a plain 0x01.
        EXPECT_EQ(v->obj.stagger, kind == 2 ? -10 : 10);
        EXPECT_EQ(v->obj.hit_result, kind == 2 ? 0x41 : 0x01);
        TearDown();
    }
}

TEST_F(HitResolve, APartActingForItsRootIsHitOnceThroughTheRootsRing) {
    ObjWork* part = object(OBJ_SHELL, &v->obj, 1);
    part->atck_mask = 0x01;
    part->defence_mask = 0xf0;
    HitEntry* ed = entry(part, kHitDamage, 1, 0, 10, 8);
    ASSERT_EQ(hit_work_check(ea, ed), 1);
    hit_check_set(ea, ed);
    // The serial goes into the root's ring, and the filter has to look there for the part too, or
    // the next check would let the same attack through.
    EXPECT_EQ(v->obj.atck_ring[0], 77);
    EXPECT_EQ(hit_work_check(ea, ed), 0);   // the attack does not hit the part again
}

TEST_F(HitResolve, UnitFieldsStayOffRecordsThatAreNotUnits) {
    // A shell that clashes keeps its tail bytes where units keep stagger data.
    ObjWork* shell = object(OBJ_SHELL, &a->obj, 0);
    shell->atck_mask = 0x90;
    shell->atck_serial = 9;
    HitEntry* es = entry(shell, kHitAttack, 1, 0, 10, 5);
    v->obj.defence_mask = 0xf0 | 0x10;
    HitEntry* ed = entry(&v->obj, kHitShield | kHitBody, 1, 0, 10, 8);
    hit_check_set(es, ed);
    // These are the bits a unit attacker gets in a clash, but the timer of 80 and the combo count
    // of 1 that go with them there must not be written to a shell.
    EXPECT_EQ(shell->hit_result, 0x51);
    EXPECT_EQ(shell->stagger, 0);
    EXPECT_EQ(shell->recover_timer, 0);
    EXPECT_EQ(shell->combo_count, 0);
    // A campaign set object with its mission byte set records no final blow.
    SetUp();
    Sys2->game_kind = 2;
    ObjWork* set = object(OBJ_SET, nullptr, 1);
    set->defence_mask = 0xe0;
    set->vital = set->vital_max = 10;
    // The same mark gives a unit its final blow in the campaign. This target is no unit, so
    // finish_unit stays null although vital reaches 0.
    set->target_mark = 1;
    HitEntry* eb = entry(set, kHitDamage, 1, 0, 10, 8);
    a = unit(0, 0x00, 0, 0);
    a->obj.given_row = w_addr;
    HitEntry* ea2 = entry(&a->obj, kHitAttack, 1, 0, 10, 5);
    hit_check_set(ea2, eb);
    EXPECT_EQ(set->vital, 0);
    EXPECT_EQ(Sys->finish_unit, nullptr);
}

}  // namespace
