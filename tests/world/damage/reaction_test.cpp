// The choices of PlDamageSet and PlDieSet and the timing of the breaks and of
// the over state, on unit records without motion packs (the motions started
// are not played; the end-to-end runs play them).
#include "tests/world/damage/damage_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_die.h"

namespace {

using dmgkit::find;
using dmgkit::Kit;

// Drives the reaction and death code without running a hit check first. hit() writes the result of
// a hit onto the victim, and PlDamageSet picks the reaction kind, the act and the modes from it.
// SetUp leaves such a hit ready, so a plain reaction needs just that one call. Death reuses the
// fixture with vital at 0, and its later tests step the break and over functions by hand, frame by
// frame.
class Reaction : public Kit {
protected:
    PlWork* a = nullptr;
    PlWork* v = nullptr;
    void SetUp() override {
        Kit::SetUp();
        a = unit(0, 0x00, 0, 0);
        v = unit(1, 0x03, 1, 1);
        plain_row(1, 100, 10);
        hit(0x01, 2);
    }
    // The unit holds a hit of row 1 on bone `part` with the given result bits.
    void hit(u8 bits, u8 part) {
        v->obj.hit_result = bits;
        v->obj.hit_part = part;
        // The record holds the row's address, so a test can still change row 1 after hit() and
        // PlDamageSet sees the change.
        v->obj.recv_row = atck_row_addr(kAtck, 1);
        v->obj.last_attacker = v->obj.last_attacker_root = &a->obj;
        // A counter above 0 would keep the reaction from starting, as the test with 5 shows.
        v->obj.stagger = 0;
    }
};

TEST_F(Reaction, AShieldHitBelowTheGuardStrengthChangesNothing) {
    hit(0x81, 2);
    row(1)->impact = 19;
    const PlWork before = *v;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(v->obj.dmg_kind, before.obj.dmg_kind);
    EXPECT_EQ(v->mode_l, before.mode_l);
    EXPECT_EQ(find(trace, "pi_voice_set"), "");
    row(1)->impact = 20;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(v->obj.dmg_kind, DMG_GGRD);
    EXPECT_EQ(v->act, kActDamage);
    EXPECT_EQ(v->mode_l, kModeDamage);
}

TEST_F(Reaction, AStaggerCounterAboveZeroOnlyPlaysVoiceSeventeen) {
    v->obj.stagger = 5;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(find(trace, "pi_voice_set"), "pi_voice_set slot 1 event 17");
    EXPECT_EQ(v->mode_l, 0);
    EXPECT_EQ(v->act_flags & 0x1000, 0);
}

TEST_F(Reaction, AHitDuringTheLockOnSwingResumesTheSearch) {
    v->cam_mode = 5;   // a lock-on swing runs: the search rests
    v->lock_on_sw = 1;
    v->search_pos_hold = 1;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(v->act, kActDamage);
    // The reaction takes the search out of its rest at once (the camera
    // finishes its swing); the aim hold is the attack's and is left to it.
    EXPECT_EQ(v->lock_on_sw, 0);
    EXPECT_EQ(v->cam_mode, 5);
    EXPECT_EQ(v->search_pos_hold, 1);
}

TEST_F(Reaction, AReactionStartsWithActFortyEightAndItsTimers) {
    v->cam_mode = 0;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(v->obj.dmg_kind, 0);
    EXPECT_EQ(v->act, kActDamage);
    EXPECT_EQ(v->mode_l, kModeDamage);
    EXPECT_EQ(v->mode_u, kModeNone);
    EXPECT_EQ(v->act_flags & 0x1000, 0x1000);
    EXPECT_EQ(v->hit_window, 40.0f);
    // While this timer runs, hit_check_set does not count impacts too weak to empty the stagger
    // counter. With the counter refilled to armor_max, small hits cannot stagger the unit again at
    // once.
    EXPECT_EQ(v->hit_window2, 40.0f);
    EXPECT_EQ(v->obj.stagger, v->armor_max);
    EXPECT_EQ(v->obj.hit_stop, 4);
    EXPECT_EQ(a->obj.hit_stop, 4);
    EXPECT_NE(find(trace, "pi_voice_set slot 1 event 9"), "");
    EXPECT_NE(find(trace, "VibReq player 1 pattern 2"), "");
    EXPECT_EQ(v->cam_mode, 1);
}

TEST_F(Reaction, HitStopFramesAreKeptOffAnAttackingShell) {
    ObjWork* shell = object(OBJ_SHELL, &a->obj, 0);
    shell->atck_mask = 0x81;
    PlDamageSet(v, shell);
    EXPECT_EQ(shell->hit_stop, 0);
    EXPECT_EQ(a->obj.hit_stop, 4);   // its root takes them
}

TEST_F(Reaction, TheFifthStaggeringHitLocksTheComboAndProtects) {
    v->obj.combo_count = 5;
    PlDamageSet(v, &a->obj);
    // -1 marks the count as locked. PlDamageL sets it back to 0 at the end of the reaction, as
    // checked below.
    EXPECT_EQ(v->obj.combo_count, -1);
    EXPECT_EQ(v->obj.dmg_kind, DMG_BUTT_HNM);
    EXPECT_EQ(v->obj.dmg_kind_prev, 0);
    EXPECT_EQ(v->obj.hit_off, 0x80);
    EXPECT_EQ(v->invul_time, 2.0f);
    // Over once the reaction has ended.
    v->act_flags = 0;
    v->obj.dmg_kind = DMG_VELK;
    v->act_timer = 0.5f;
    PlDamageL(v);
    EXPECT_EQ(v->obj.combo_count, 0);
}

TEST_F(Reaction, ASecondHitOnAStaggeringUnitKnocksItBack) {
    v->obj.dmg_kind = 6;
    // The window still runs, so this hit counts as the second of one stagger. Kind 6 gives way to
    // 1 and is not kept as the previous kind.
    v->hit_window = 10.0f;
    PlDamageSet(v, &a->obj);
    EXPECT_EQ(v->obj.dmg_kind, 1);
    EXPECT_EQ(v->obj.dmg_kind_prev, 0);
}

TEST_F(Reaction, HeavyTypesUseTheirOwnKindsAndTypeElevenTurns) {
    struct Case {
        u8 type;
        s8 air;
        u8 reaction;
        u8 want;
    } cases[] = {{0x10, 0, 0, 16}, {0x11, 0, 2, 17}, {0x12, 1, 0, 18}};
    // The expected kind equals the type number, 0x10 = 16 up to 0x12 = 18, although the cases
    // differ in air state and in the row's reaction.
    for (const Case& c : cases) {
        SetUp();
        v->cfg.unit_type = c.type;
        v->air_state = c.air;
        row(1)->reaction = c.reaction;
        PlDamageSet(v, &a->obj);
        EXPECT_EQ(v->obj.dmg_kind, c.want) << std::hex << int(c.type);
        TearDown();
    }
    SetUp();
    v->cfg.unit_type = 0x0b;
    v->weapon_in_hand = 0;
    v->obj.ang[1] = 0x1000;
    PlDamageSet(v, &a->obj);
    // The unit turns by a quarter: 0x1000 + 0x4000 = 0x5000.
    EXPECT_EQ(v->obj.ang[1], 0x5000);
}

class Death : public Reaction {
protected:
    void kill() {
        // Vital has to be 0 before the call, because the same hit on a living unit starts a
        // reaction instead.
        v->obj.vital = 0;
        PlDamageSet(v, &a->obj);
    }
};

TEST_F(Death, AKillStartsActFortyNineWithTheHitsClass) {
    kill();
    EXPECT_EQ(v->obj.dmg_kind, DMG_DEAD);
    EXPECT_EQ(v->obj.phase, PHASE_DIE);
    EXPECT_EQ(v->act, kActDie);
    EXPECT_EQ(v->mode_l, kModeDie);
    EXPECT_EQ(v->act_flags & 0x5000, 0x5000);
    EXPECT_EQ(v->obj.die_type, 0);                     // class 0, not deciding
    EXPECT_EQ(pl_head(v)->die_delay, 106.75f);
    EXPECT_EQ(v->obj.die_break_when, 2);
    EXPECT_NE(find(trace, "pi_voice_set slot 1 event 12"), "");
}

TEST_F(Death, ChoicesOfTheDeathType) {
    // Gauge 0 makes the kill a deciding one, 10 does not. Selector 4 then gives type 3, but the
    // airborne and lying cases get types 1 and 8 whatever their selector. The upper digit of
    // expl_break gives the halves: 1 and 2 are taken as they are and 4 becomes 3, while the heavy
    // type in the last row ends with 1 from a 2.
    struct Case {
        const char* what;
        s16 gauge;
        s8 air;
        u16 act_flags;
        u8 death_sel, expl_break, type;
        u8 want_type, want_breaks;
    } cases[] = {
        {"airborne always falls", 0, 1, 0, 5, 0x11, 0x03, 1, 1},
        {"a deciding kill with selector 4 (type 3)", 0, 0, 0, 4, 0x21, 0x03, 3, 2},
        {"a deciding kill of a lying unit", 0, 0, 0x2000, 4, 0x41, 0x03, 8, 3},
        {"break bits 4 become both halves", 10, 0, 0, 0, 0x40, 0x03, 0, 3},
        {"heavy types on the ground", 10, 0, 0, 0, 0x20, 0x10, 9, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Sys->gauge[1].gauge_now = c.gauge;
        v->air_state = c.air;
        v->act_flags = c.act_flags;
        v->cfg.unit_type = c.type;
        v->obj.hit_yaw = 0x0000;
        row(1)->death_sel = c.death_sel;
        row(1)->expl_break = c.expl_break;
        kill();
        EXPECT_EQ(v->obj.die_type, c.want_type) << c.what;
        EXPECT_EQ(u8(v->obj.die_break), c.want_breaks) << c.what;
        TearDown();
    }
    // Type 4 from a hit that does not come from the front plays type 2.
    SetUp();
    Sys->gauge[1].gauge_now = 0;
    // Selector 5 leads to type 4, as selector 4 led to 3. Yaw 0x4000 is a quarter turn away from
    // the front, so type 2 takes its place.
    row(1)->death_sel = 5;
    v->obj.hit_yaw = 0x4000;
    kill();
    EXPECT_EQ(v->obj.die_type, 2);
}

TEST_F(Death, BreaksGoOffByTheExplosionMode) {
    struct Case {
        u8 mode, type;
        f32 crash;
    } cases[] = {{2, 0, 10}, {2, 1, 17}, {2, 2, 111}, {2, 3, 10}, {2, 9, 10}};
    for (const Case& c : cases) {
        SetUp();
        v->part_bits = 0xffffffffu;
        v->obj.die_type = c.type;
        v->obj.die_break_when = s8(c.mode);
        v->obj.die_break = 3;
        // Far beyond the latest crash at clock 111, so the breaks in mode 2 must come from the
        // crash time of the death type and not from the delay.
        pl_head(v)->die_delay = 500.0f;
        for (f32 clock = 1; clock <= c.crash; clock += 1.0f) {
            pl_head(v)->die_clock = clock;
            const s32 r = die_break_check(v);
            EXPECT_EQ(r, clock < c.crash ? 0 : 2) << int(c.type) << " clock " << clock;
        }
        // The low bits are the halves still to break. Once broken they move up four places, 3 << 4
        // = 0x30, and the next call finds nothing left to do.
        EXPECT_EQ(u8(v->obj.die_break), 0x30);
        pl_head(v)->die_clock += 1.0f;
        EXPECT_EQ(die_break_check(v), 0);   // each half once
        TearDown();
    }
    SetUp();
    v->obj.die_break_when = 1;
    v->obj.die_break = 3;
    pl_head(v)->die_delay = 5.0f;
    // Mode 1 breaks on the first call and does not wait for the delay of 5.
    EXPECT_EQ(die_break_check(v), 1);
    EXPECT_EQ(die_break_check(v), 0);
    SetUp();
    v->obj.die_break_when = 4;
    v->obj.die_break = 3;
    pl_head(v)->die_delay = 3.0f;
    EXPECT_EQ(die_break_check(v), 0);
    EXPECT_EQ(die_break_check(v), 0);
    // Nothing but the calls happens between these checks, so die_break_check does the counting
    // itself, and a delay of 3 ends on the third call.
    EXPECT_EQ(die_break_check(v), 3);
}

TEST_F(Death, PartTwoIsHiddenWithoutDebrisAndHiddenEntriesThrowNone) {
    v->part_bits = 0xffffffffu;
    die_break_set(v, 0, 0);
    // Type 3's upper list: 11, 19, 20, hidden 21, the arms, 2.
    for (u32 p : {11u, 19u, 20u, 21u, 6u, 10u, 5u, 9u, 4u, 8u, 2u}) EXPECT_EQ(v->part_bits >> p & 1, 0u) << p;
    EXPECT_EQ(v->part_bits >> 12 & 1, 1u);
    int debris = 0;
    for (const auto& l : trace) debris += l.rfind("DieBreakSet", 0) == 0;
    // Eleven parts lose their bit, but part 2 and the hidden entry 21 throw nothing, which leaves
    // 9.
    EXPECT_EQ(debris, 9);
    for (const auto& l : trace) {
        EXPECT_NE(l, "DieBreakSet slot 1 kind 0 part 2");
        EXPECT_NE(l, "DieBreakSet slot 1 kind 0 part 21");
    }
}

TEST_F(Death, TheOverStateErasesAfterTheDelayAndThirtyFrames) {
    pl_head(v)->die_delay = 10.5f;
    v->obj.die_break = 0x30;
    die_over_set(v);
    EXPECT_EQ(v->obj.die_type, 11);
    EXPECT_EQ(v->part_bits, 0u);
    int frames = 0;
    // The limit of 500 makes the test fail instead of hang if the erase phase does not come.
    while (v->obj.phase != PHASE_ERASE && frames < 500) {
        die_over_mov(v);
        frames++;
    }
    // A delay of 10.5 needs 11 frames to run out, and one frame counts for both spans, so the unit
    // is erased on frame 40.
    EXPECT_EQ(frames, 11 + 30 - 1);
}

}  // namespace
