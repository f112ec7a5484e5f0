// MaDamageSet: the guarded, plain and reacting hits, hit stop (never written
// into a shell), the fifth counted hit, and the slide and knock-back steps.
#include "heavy/brontar/ma_damage.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"
#include "unit/pl_damage.h"

namespace {

using b2::count;
using b2::Kit;

// Each test hits the kind 0x21 unit `u` by calling MaDamageSet directly, with the mech or a shell
// rooted in it as attacker. SetUp leaves `u`'s stagger alone, so a test sets it first: above 0 the
// hit is guarded, at 0 it reacts.
class Damage : public Kit {
protected:
    PlWork* u = nullptr;
    PlWork* mech = nullptr;
    void SetUp() override {
        Kit::SetUp();
        flat_floor();
        u = kind(0x21);
        u->obj.vital = u->obj.vital_max = 250;
        u->armor_max = 100;
        u->land_ang = 0x2000;
        mech = pl_work(1);
        mech->obj.pool = -1;
        mech->obj.kind = OBJ_MECH;
        // The mech is its own root, and a shell naming it as root leads the hit stop back to this
        // record.
        mech->obj.root = &mech->obj;
        mech->obj.team = 0;
        u->obj.team = 1;
        *row(1) = AtckRow{};
        row(1)->reaction = 0;   // a slide
        row(1)->hit_stop = 0;
        row(1)->push_power = 2;
        // The hit refers to row 1 rather than a snapshot of it: a test may edit the row afterwards
        // and the next MaDamageSet sees the change.
        hit(u, 1);
    }
};

TEST_F(Damage, HitStopIsAtLeastOneAndOnlyUnitRecordsTakeIt) {
    ObjWork shell{};
    shell.pool = 0;
    shell.kind = OBJ_SHELL;
    shell.atck_mask = 1;
    shell.root = &mech->obj;
    MaDamageSet(u, &shell);
    EXPECT_EQ(u->obj.hit_stop, 1);
    EXPECT_EQ(shell.hit_stop, 0);          // a shell's record has no such field
    EXPECT_EQ(mech->obj.hit_stop, 1);      // its unit root shares it (attack mask bit 0)
    mech->obj.hit_stop = 0;
    row(1)->hit_stop = 5;
    MaDamageSet(u, &mech->obj);
    EXPECT_EQ(mech->obj.hit_stop, 5);
}

TEST_F(Damage, NonReactingKindsVibrateAndResetGuardedOnesWithoutTheVibration) {
    PlWork* c = kind(0x20);
    c->armor_max = 40;
    c->obj.vital = 100;
    hit(c, 1);
    for (int guarded = 0; guarded < 2; guarded++) {
        // count() reads the collected lines, so without this the vibration of the unguarded pass
        // would be found again in the guarded one.
        b2::lines().clear();
        c->obj.stagger = guarded ? 10 : 0;
        c->obj.combo_count = 3;
        c->hit_window = c->hit_window2 = 9.0f;
        c->mode_l = 0;
        MaDamageSet(c, &mech->obj);
        EXPECT_EQ(count("VibReq player 0 pattern 6"), guarded ? 0 : 1) << guarded;
        // Guarded or not, stagger is refilled to armor_max (10 or 0 becomes 40), unlike kind 0x21,
        // whose guarded hit leaves it at 10.
        EXPECT_EQ(c->obj.stagger, 40);
        EXPECT_EQ(c->obj.combo_count, 0);
        EXPECT_EQ(c->hit_window, 0.0f);
        EXPECT_EQ(c->mode_l, 0);   // no reaction
    }
}

TEST_F(Damage, AGuardedHitOnKind21ChangesNothingMore) {
    u->obj.stagger = 10;
    u->obj.combo_count = 3;
    u->mode_l = 0;
    MaDamageSet(u, &mech->obj);
    EXPECT_EQ(count("pi_voice_set slot 0 event 17"), 1);
    EXPECT_EQ(u->obj.stagger, 10);
    EXPECT_EQ(u->obj.combo_count, 3);
    EXPECT_EQ(u->mode_l, 0);
    EXPECT_EQ(count("VibReq player 0 pattern 6"), 0);
}

TEST_F(Damage, SlideOnTheGroundKnockBackInTheAirAndTheFifthHitThrows) {
    struct Case {
        s8 air;
        s8 combo;
        u8 kind;
        s8 combo_after;
    };
    // The row asks for a slide, which only the first case gets. In the air it becomes a
    // knock-back, and so does a count of 5 on the ground, which also leaves the count at -1.
    for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{0, 5, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << "air " << int(c.air) << " combo " << int(c.combo));
        u->air_state = c.air;
        u->obj.combo_count = c.combo;
        // Each reacting hit refills stagger to 100, so without this reset the next case would be
        // guarded.
        u->obj.stagger = 0;
        u->obj.hit_off = 0;
        u->act_flags = 0x0203;
        MaDamageSet(u, &mech->obj);
        EXPECT_EQ(u->obj.dmg_kind, c.kind);
        EXPECT_EQ(u->obj.combo_count, c.combo_after);
        EXPECT_EQ(u->mode_l, 46);
        EXPECT_EQ(u->act, 32);
        // From 0x0203 the two busy bits are cleared, 0x0200 survives and 0x1000 is added, giving
        // 0x1200.
        EXPECT_EQ(u->act_flags & ~0x8, 0x1200);   // (0x8: thrown into the air)
        EXPECT_EQ(u->hit_window, 40.0f);
        EXPECT_EQ(u->obj.stagger, 100);
        if (c.combo == 5) {
            EXPECT_EQ(u->obj.hit_off, 0x80);
            EXPECT_EQ(u->invul_time, 2.0f);
        }
    }
}

TEST_F(Damage, ASlideEndsStandingAndAKnockBackLandsAndProtects) {
    u->obj.stagger = 0;
    MaDamageSet(u, &mech->obj);
    ASSERT_EQ(u->obj.dmg_kind, 0);
    const f32 start = u->obj.speed;
    // push_power 2 picks the table entry, and the slide starts at 1.7 times it over 32.
    EXPECT_FLOAT_EQ(start, 1.7f * zuri_pow_tbl[2] / 32.0f);
    int n = 0;
    // The cap of 400 turns a slide that never ends into a failure instead of a hang.
    while (u->mode_l == 46 && n < 400) {
        MaDamageL(u);
        n++;
        // The lower speed bound holds only while the slide lasts, so the update that leaves state
        // 46 is exempt.
        if (u->mode_l == 46) {
            EXPECT_GE(u->obj.speed, 0.41f * zuri_pow_tbl[2] / 32.0f - 1e-6f);
        }
    }
    EXPECT_LT(n, 400);
    EXPECT_EQ(u->mode_l, 0);

    // Knock-back: thrown, lands, slides out, 50 updates of protection.
    u->obj.stagger = 0;
    u->air_state = 1;
    u->obj.pos[1] = 0.0f;
    MaDamageSet(u, &mech->obj);
    ASSERT_EQ(u->obj.dmg_kind, 1);
    bool landed = false;
    for (n = 0; u->mode_l == 46 && n < 600; n++) {
        MaDamageL(u);
        if (u->mode_l != 46) break;
        EXPECT_EQ(u->obj.hit_off, 0x80);
        // Phase 2 is passed through before the state ends, so it has to be noted during the loop.
        landed |= u->act_l.phase == 2;
    }
    EXPECT_TRUE(landed);
    EXPECT_NE(u->mode_l, 46);
    EXPECT_EQ(u->invul_time, 50.0f);
    EXPECT_EQ(ma_work(u)->knock_timer, 12.0f);
}

// Stagger 50 would make this a guarded hit without reaction, but the vital of 0 takes precedence:
// state 47, not 46.
TEST_F(Damage, AHitAtVitalZeroStartsTheDeathEvenGuarded) {
    u->obj.stagger = 50;
    u->obj.vital = 0;
    MaDamageSet(u, &mech->obj);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->mode_l, 47);
}

}  // namespace
