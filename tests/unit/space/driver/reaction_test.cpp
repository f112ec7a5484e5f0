// The choices of SpDamageSet (guards, armour, the hit window, the fifth hit,
// directions, clashes) and of SpDieSet and the death's break timing, on
// space unit records without motion packs.
#include "tests/unit/space/driver/space_fixture.h"

namespace {

using dmgkit::find;

// The fixture holds one pending hit, with a as the attacker and v as the unit struck. SetUp only
// writes the hit onto v's record; each test then adjusts the record or row 1 and calls SpDamageSet
// itself, so any change made before that call takes part in the choice.
class SpReaction : public spkit::Space {
protected:
    PlWork* a = nullptr;
    PlWork* v = nullptr;
    void SetUp() override {
        Space::SetUp();
        a = sp_unit(0, 0x00, 0, 0);
        v = sp_unit(1, 0x00, 1, 1);
        plain_row(1, 100, 10);
        hit(0x01, 2);
    }
    // Puts a hit on v's record without processing it. It clears stagger, so a test that wants
    // armour has to set it after this call. The combo count, hit window and previous reaction kind
    // are left as they were.
    void hit(u8 bits, u8 part) {
        v->obj.hit_result = bits;
        v->obj.hit_part = part;
        v->obj.recv_row = atck_row_addr(kAtck, 1);
        v->obj.last_attacker = v->obj.last_attacker_root = &a->obj;
        v->obj.stagger = 0;
    }
};

// One hit and what it leaves: reaction kind (-1: no reaction), hit stop on both.
struct HitCase {
    const char* what;
    // In these cases 0x01 is a hit, 0x80 a guard, 0x20 a held guard and 0x10 a clash. 0x81
    // therefore breaks the guard at impact 20, while 0xa1 does not even at 30.
    u8 bits;
    u8 impact;
    s16 armor;
    s8 combo;
    f32 window;
    u8 prev_kind;
    u8 reaction;   // row byte 5
    s16 pitch;     // hitAngX
    // Expected dmg_kind; with -1 the test expects prev_kind to survive instead.
    int kind;
    int stop;
    int combo_after;
};

TEST_F(SpReaction, TheReactionTable) {
    const HitCase cases[] = {
        {"a guard hit alone changes nothing", 0x80, 30, 0, 0, 0, 0, 0, 0, -1, 0, 0},
        {"guarded below the guard limit: hit stop only", 0x81, 19, 0, 0, 0, 0, 0, 0, -1, 4, 0},
        {"guarded and held: hit stop only", 0xa1, 30, 0, 0, 0, 0, 0, 0, -1, 4, 0},
        {"guarded at the limit: the guard breaks", 0x81, 20, 0, 0, 0, 0, 0, 0, 10, 4, 0},
        {"armour absorbs the hit", 0x01, 10, 5, 0, 0, 0, 0, 0, -1, 4, 0},
        {"a plain slide", 0x01, 10, 0, 0, 0, 0, 0, 0, 0, 4, 0},
        {"the fifth hit knocks back", 0x01, 10, 0, 5, 0, 0, 0, 0, 1, 4, -1},
        {"a slide after kind 6 in the window turns odd", 0x01, 10, 0, 0, 20.0f, 6, 0, 0, 1, 4, 0},
        {"kind 6 outside the window stays a slide", 0x01, 10, 0, 0, 0, 6, 0, 0, 0, 4, 0},
        {"a knock-back", 0x01, 10, 0, 0, 0, 0, 0x02, 0, 1, 4, 0},
        {"a clash", 0x11, 10, 0, 0, 0, 0, 0, 0, 19, 16, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh record. The framework also calls SetUp before the body
        // and TearDown after it, so both must stand being run twice in a row.
        SetUp();
        hit(c.bits, 2);
        row(1)->impact = c.impact;
        row(1)->reaction = c.reaction;
        // Has to follow hit(), which zeroes stagger.
        v->obj.stagger = c.armor;
        v->obj.combo_count = c.combo;
        v->hit_window = c.window;
        v->obj.dmg_kind = c.prev_kind;
        v->obj.hit_pitch = c.pitch;
        SpDamageSet(v, &a->obj);
        if (c.kind < 0) {
            EXPECT_EQ(v->mode_l, 0);
            EXPECT_EQ(v->act_flags & 0x1000, 0);
            EXPECT_EQ(v->obj.dmg_kind, c.prev_kind);
        } else {
            EXPECT_EQ(v->obj.dmg_kind, c.kind);
            EXPECT_EQ(v->act, 48);
            EXPECT_EQ(v->mode_l, 46);
            EXPECT_EQ(v->mode_u, -2);
            EXPECT_EQ(v->act_flags & 0x1000, 0x1000);
            // A reaction restarts the window at 40 whatever was left of it, for example 20 in the
            // case that turns odd.
            EXPECT_EQ(v->hit_window, 40.0f);
        }
        EXPECT_EQ(v->obj.hit_stop, c.stop);
        EXPECT_EQ(a->obj.hit_stop, c.stop);
        EXPECT_EQ(v->obj.combo_count, c.combo_after);
        TearDown();
    }
}

TEST_F(SpReaction, ArmourPlaysVoiceSeventeenAndTheFifthHitProtects) {
    v->obj.stagger = 5;
    SpDamageSet(v, &a->obj);
    EXPECT_EQ(find(trace, "pi_voice_set"), "pi_voice_set slot 1 event 17");
    // Clears the armour left from the first half; otherwise the hit could be absorbed before the
    // combo count matters.
    hit(0x01, 2);
    v->obj.combo_count = 5;
    SpDamageSet(v, &a->obj);
    EXPECT_EQ(v->obj.hit_off, 0x80);
    EXPECT_EQ(v->invul_time, 2.0f);
}

// From behind-above (qX 3) a knock-back plays motion 21 whatever the yaw
// (its link row, motion - 17, is kept in comboCount); from ahead it follows qY.
TEST_F(SpReaction, FromBehindAboveAKnockBackIsMotionTwentyOne) {
    // The row is the motion less 17, so motion 21 gives 4. With pitch 0 the row equals the yaw's
    // quarter: 0 gives 2, 0x3000 gives 3 and -0x7000 gives 0.
    const struct {
        s16 pitch, yaw;
        int row;
    } cases[] = {{0x3000, 0, 4}, {0x3000, 0x3000, 4}, {0x3000, -0x5000, 4}, {0, 0, 2}, {0, 0x3000, 3}, {0, -0x7000, 0}};
    for (const auto& c : cases) {
        SetUp();
        v->obj.hit_pitch = c.pitch;
        v->obj.hit_yaw = c.yaw;
        row(1)->reaction = 0x02;
        SpDamageSet(v, &a->obj);
        EXPECT_EQ(v->obj.dmg_kind, 1);
        EXPECT_EQ(v->obj.timer[0], c.row) << c.pitch << " " << c.yaw;
        EXPECT_EQ(v->move_kind, 7);
        EXPECT_TRUE(v->act_flags & 0x08);
        TearDown();
    }
}

TEST_F(SpReaction, DirectionQuartersAndHalves) {
    // The pairs sit on both sides of each border, and a border value belongs to the quarter above
    // it. The results fit (a + 0xa000) taken as 16 bits and divided by 0x4000: -0x6000 gives
    // 0x4000, quarter 1, and 0x6000 wraps to 0, quarter 0. The half is 1 from -0x4000 up to
    // 0x3fff.
    const struct {
        s16 a;
        int q, h;
    } cases[] = {{-0x8000, 0, 0}, {-0x6001, 0, 0}, {-0x6000, 1, 0}, {-0x4000, 1, 1}, {-0x2001, 1, 1},
                 {-0x2000, 2, 1}, {0x1fff, 2, 1},  {0x2000, 3, 1},  {0x3fff, 3, 1},  {0x4000, 3, 0},
                 {0x5fff, 3, 0},  {0x6000, 0, 0},  {0x7fff, 0, 0}};
    for (const auto& c : cases) {
        v->obj.hit_yaw = c.a;
        EXPECT_EQ(SpDamageDirCalc(v, 1, 0), c.q) << c.a;
        EXPECT_EQ(SpDamageDirCalc(v, 1, 1), c.h) << c.a;
        EXPECT_EQ(SpDamageDirCalc(v, 1, 2), 0);
    }
}

// A knock-back whose follow-up motion stops before lower time 56 still gets
// up (without a motion pack every motion stops at once).
TEST_F(SpReaction, AKnockBackGetsUpWhenItsFollowUpStopsEarly) {
    row(1)->reaction = 0x02;
    SpDamageSet(v, &a->obj);
    ASSERT_EQ(v->obj.dmg_kind, 1);
    v->mot_l.status = 2;   // every motion stops at its end, long before 56
    // Six calls are the limit, so a knock-back that never ends fails the check below instead of
    // hanging.
    for (int i = 0; i < 6 && v->obj.dmg_kind == 1; i++) SpDamageL(v);
    EXPECT_EQ(v->obj.dmg_kind, 13);
    EXPECT_EQ(v->obj.hit_off, 0x80);
}

class SpDeath : public SpReaction {
protected:
    // A death goes through the same SpDamageSet as any hit; vital at 0 beforehand is what turns it
    // into one.
    void kill(u8 hit_kind, u8 breaks) {
        row(1)->hit_kind = hit_kind;
        row(1)->expl_break = breaks;
        v->obj.vital = 0;
        SpDamageSet(v, &a->obj);
    }
};

// Row byte 7 of 2 or 5 breaks the named halves on the first frame; other
// attacks break them 10 frames into the death.
TEST_F(SpDeath, BreakTimingByTheAttackClass) {
    for (u8 cls : {u8(2), u8(5), u8(0), u8(3)}) {
        SCOPED_TRACE(int(cls));
        SetUp();
        kill(cls, 0x10);
        EXPECT_EQ(v->obj.phase, PHASE_DIE);
        EXPECT_EQ(v->obj.dmg_kind, 14);
        EXPECT_EQ(v->mode_l, 47);
        // The ordinary count, used while the team's gauge is not empty; the last unit's test below
        // gets 183.
        EXPECT_EQ(v->act_clock, 106.75f);
        int frame = 0;
        while (!(v->obj.die_break & 0x10) && frame < 40) {
            frame++;
            // die_break_check is called directly here, so the test advances the timer itself. It
            // does so before the check, which makes the first frame see 1 and the tenth see 10.
            v->act_timer3 += 1.0f;
            space::die_break_check(v);
        }
        EXPECT_EQ(frame, cls == 2 || cls == 5 ? 1 : 10);
        // Only the half named in expl_break may go: 0x10 was asked for, so 0x20 stays clear.
        EXPECT_FALSE(v->obj.die_break & 0x20);
        TearDown();
    }
}

TEST_F(SpDeath, TheLastUnitCountsOneEightyThreeAndIsErasedThirtyFramesAfter) {
    // Must come before kill(), because the count is chosen there. Index 1 is v's team.
    Sys->gauge[1].gauge_now = 0;
    kill(0, 0);
    EXPECT_EQ(v->act_clock, 183.0f);
    space::die_over_set(v);
    EXPECT_EQ(v->part_bits, 0u);
    int frames = 0;
    while (v->obj.phase != PHASE_ERASE && frames < 400) {
        frames++;
        SpDieMov(v);
    }
    // The limit of 400 lies well above the expected 213 calls.
    EXPECT_EQ(frames, 183 + 30);
}

TEST_F(SpDeath, AnEscapeIsErasedOnItsSecondFrame) {
    kill(0, 0);
    // Set after kill() so that the death is already under way, with the action phase put back to 0
    // to begin the escape from its first step.
    v->obj.die_type = 12;
    v->act_l.phase = 0;
    SpDieMov(v);
    EXPECT_EQ(v->obj.phase, PHASE_DIE);
    SpDieMov(v);
    EXPECT_EQ(v->obj.phase, PHASE_ERASE);
    EXPECT_EQ(v->part_bits, 0u);
    EXPECT_EQ(find(trace, "PlBombSetPS2"), "");
}

}  // namespace
