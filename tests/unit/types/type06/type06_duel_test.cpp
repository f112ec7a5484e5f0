// Type 0x06 in the duel on stage 0: the standing combo with its windows and
// branch frames, the rush, turning, step, jump and boost strikes, the whip
// driven through the type area (its follow-ups, tilt and the whip object's
// length), the machine gun bursts, the tables and the bounded
// dispatch of the type's levels.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl06.h"
#include "unit/pl_work.h"
#include "unit/pl_common.h"
#include "unit/pl_target.h"
#include "unit/pl_motion.h"

namespace {

using duel::Duel;

// What the type's own code leaves in the unit at the end of an update.
struct Rec : duel::BodyRec {
    s32 rot_y;
    u8 presses;
    s8 whip_state;
    f32 whip_tilt, arm;
    s8 in_hand;
    u8 melee, saber;
    s16 vital;
    s32 move_state;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    const Pl06Area* a = type_area_of<Pl06Area>(u);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.rot_y = u->obj.ang[1] & 0xffff;
    r.presses = u->obj.type;
    r.whip_state = a->whip_state;
    r.whip_tilt = a->whip_tilt;
    r.arm = u->hand_ofs[pl06::kWhipArm][pl06::kHeight];
    r.in_hand = u->weapon_in_hand;
    r.melee = u->weapon_set;
    r.saber = u->glow_state;
    r.vital = pl_work(1)->obj.vital;
    r.move_state = u->obj.boost_count;
    return r;
}

struct Type06Run : duel::RecRun<Rec> {
    Type06Run(f32 distance, s32 side = 0) : RecRun(0x06, distance, side, rec_of) {}
};

using duel::in;
using duel::calls_in;

// The human's attack target held on the dummy (its sight object is not
// built); `rise` lifts the aim point above the dummy.
using duel::hold_lock;

// Starts a melee family as attack selection does (for rows a scripted pad
// does not reach: after a knock-down, stepping, after a boost).
void enter_melee(PlWork* u, u8 action, s16 act, s8 mode = 48) { duel::enter_family(u, mode, action, act, 6); }


// A press given at the start of the update in which phase `phase` of melee
// action `action` shows upper frame `frame` (the window sees the frame the
// update starts on).
using duel::melee_press_at;
const Rec* end_after(const Type06Run& r, const Rec* from) {
    return r.first([](const Rec& x) { return x.mode_l != 48; }, from->update);
}

// ---- standing combo ---------------------------------------------------------------------------

struct ComboCase {
    f32 first_press;    // upper frame of the first hit the press lands on (0 none)
    f32 second_press;   // of the second hit
    int hits;
    s8 end_blend;
};
class Type06Combo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(Type06Combo, WindowsOnTheUpperFrameBranchesOnTheLower) {
    const ComboCase c = GetParam();
    Type06Run r(40.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first_press > 0.0f) r.d.presses.push_back(melee_press_at(0, 3, c.first_press));
    if (c.second_press > 0.0f) r.d.presses.push_back(melee_press_at(0, 4, c.second_press));
    r.d.run(500);
    // The gun was in hand: the swap draws the blade at upper frame 1.
    const Rec* drawn = r.first([](const Rec& x) { return in(x, 48, 0, 6) && x.melee == 1; });
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->key_u, 1.0f);
    EXPECT_EQ(drawn->in_hand, 0);
    EXPECT_EQ(drawn->saber, 1);
    // The dash ends within 18 of the dummy.
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.8f);
    EXPECT_GE(r.at(first->update - 1)->pos[0] * 0.0f + r.d.at(first->update - 1)->dist, 18.0f);
    EXPECT_LT(r.d.at(first->update)->dist, 18.0f + 1.8f);
    EXPECT_EQ(first->mot_l, 2);
    // Speeds of the first hit by lower frame.
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 0, 3)) continue;
        if (x.key_l >= 4.0f && x.key_l < 9.0f) { EXPECT_FLOAT_EQ(x.speed, 0.1453256f) << x.update; }
        if (x.key_l >= 9.0f && x.key_l < 15.0f) { EXPECT_FLOAT_EQ(x.speed, 0.485661f) << x.update; }
    }
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    if (second) {
        const Rec* before = r.at(second->update - 1);
        EXPECT_TRUE(in(*before, 48, 0, 3));
        EXPECT_FLOAT_EQ(before->key_l + 1.0f, 18.0f);   // taken as lower frame 18 was crossed
        EXPECT_EQ(second->mot_l, 3);
        EXPECT_EQ(second->count, 0);
        EXPECT_FLOAT_EQ(second->speed, 0.4f);
    }
    if (third) {
        const Rec* before = r.at(third->update - 1);
        EXPECT_TRUE(in(*before, 48, 0, 4));
        EXPECT_FLOAT_EQ(before->key_l + 1.0f, 17.0f);
        EXPECT_EQ(third->mot_l, 12);
        EXPECT_FLOAT_EQ(third->speed, 0.5134919f);
    }
    const Rec* end = end_after(r, first);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->blend_l, c.end_blend);
    EXPECT_LT(r.recs.back().vital, r.recs.front().vital);   // the blade reached the dummy
    if (c.first_press == 10.0f && c.second_press == 8.0f && !harness_compare_trace(r.d.trace, "type06_combo", "unit/types/type06"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type06, Type06Combo,
                         ::testing::Values(ComboCase{10.0f, 8.0f, 3, 10},    // inside both windows
                                           ComboCase{17.0f, 16.0f, 3, 10},   // on the windows' last frames
                                           ComboCase{18.0f, 0.0f, 1, 6},     // at the first window's end
                                           ComboCase{10.0f, 17.0f, 2, 12},   // at the second window's end
                                           ComboCase{0.0f, 0.0f, 1, 6}));

// Far from the dummy the dash runs out after its 31 frames.
TEST(Type06Combo, TheDashEndsAfterThirtyOneFrames) {
    Type06Run r(80.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.run(420, [](u32) { hold_lock(0.0f); });
    const s32 dashing = r.count_of([](const Rec& x) { return in(x, 48, 0, 2); });
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_GT(r.d.at(first->update)->dist, 18.0f);
    EXPECT_EQ(dashing, 31);
}

// No lock: the combo swings at once, straight ahead, and the swap ends the
// attack without a swing when no target is left.
TEST(Type06Combo, WithoutATargetTheSwapEndsTheAttack) {
    Type06Run r(40.0f);
    r.d.target = false;
    r.d.config.script = "300 1 triangle\n";
    r.d.run(360);
    const Rec* xchg = r.first([](const Rec& x) { return in(x, 48, 0, 6); });
    ASSERT_NE(xchg, nullptr);
    const Rec* end = end_after(r, xchg);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(in(*r.at(end->update - 1), 48, 0, 6));
    EXPECT_EQ(end->blend_l, 6);
    EXPECT_EQ(r.first([](const Rec& x) { return in(x, 48, 0, 3); }), nullptr);
}

// ---- rush, turning, step, jump and boost strikes ----------------------------------------------

// Melee with jump on the ground: the rush holds lower frame 11 for 8 frames
// at speed 2.0 with the dash loop on channel 3, and ends with a blend of 7.
TEST(Type06Melee, TheRushHoldsFrameElevenForEightFrames) {
    Type06Run r(60.0f);
    r.d.config.script = "300 1 r2\n";
    r.d.run(420);
    const s32 held = r.count_of([](const Rec& x) { return in(x, 48, 2, 2) && x.key_l == 11.0f; });
    EXPECT_EQ(held, 9);   // the update reaching 11, then 8 frames of hold
    for (const Rec& x : r.recs)
        if (in(x, 48, 2, 2) && x.key_l == 11.0f) { EXPECT_FLOAT_EQ(x.speed, 2.0f) << x.update; }
    const std::vector<std::string> loop = r.d.lines("pl06 loop");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_NE(loop[0].find("pl06 loop slot 0 loop 0 channel 3"), std::string::npos);
    const Rec* main = r.first([](const Rec& x) { return in(x, 48, 2, 2); });
    ASSERT_NE(main, nullptr);
    const Rec* end = end_after(r, main);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 7);
    if (!harness_compare_trace(r.d.trace, "type06_rush", "unit/types/type06")) GTEST_SKIP() << "trace baseline written";
}

// Families the pad reaches from rows a scripted duel does not stand in (after
// a knock-down, stepping, after a boost) are entered as attack selection
// enters them.
struct Entered {
    Type06Run r;
    u32 entered = 0;
    Entered(f32 distance, u8 action, s16 act, bool blade_out, u32 at = 300, bool air = false)
        : r(distance) {
        r.d.config.script = air ? "296 1 cross\n" : "";
        r.d.run(air ? 540 : 470, [this, action, act, blade_out, at, air](u32 n) {
            PlWork* u = pl_work(0);
            hold_lock(0.0f);
            if (n < at || entered || (air && (!u->air_state || u->obj.vec[1] > 0.5f))) return;
            if (blade_out) pl06::blade_draw(u);
            enter_melee(u, action, act);
            entered = n;
        });
    }
};

// The turning strike plays from frame 4, or from 0 after the swap.
TEST(Type06Melee, TheTurningStrikeStartsAtFrameFourOrZeroAfterASwap) {
    for (const bool blade_out : {true, false}) {
        Entered e(30.0f, 3, 0, blade_out);
        const Rec* strike = e.r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 3 && x.mot_l == 6 &&
                                                                 x.grp_l == 2; });
        ASSERT_NE(strike, nullptr) << blade_out;
        EXPECT_FLOAT_EQ(strike->key_l, blade_out ? 4.0f : 0.0f) << blade_out;
        const Rec* end = end_after(e.r, strike);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, 6);
        if (!blade_out && !harness_compare_trace(e.r.d.trace, "type06_turn", "unit/types/type06"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// The step combo's window is the upper frames [0, 15) of its first hit.
TEST(Type06Melee, TheStepComboWindowIsZeroToFifteen) {
    for (const f32 press : {14.0f, 15.0f}) {
        Type06Run r(12.0f);
        r.d.presses.push_back(melee_press_at(4, 3, press));
        r.d.run(470, [](u32 n) {
            PlWork* u = pl_work(0);
            hold_lock(0.0f);
            if (n == 300) {
                pl06::blade_draw(u);
                enter_melee(u, 4, 0);
            }
        });
        const bool second = r.first([](const Rec& x) { return in(x, 48, 4, 4); }) != nullptr;
        EXPECT_EQ(second, press < 15.0f) << press;
        const Rec* first = r.first([](const Rec& x) { return in(x, 48, 4, 3); });
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(end_after(r, first)->blend_l, second ? 5 : 12) << press;
        if (second && !harness_compare_trace(r.d.trace, "type06_step", "unit/types/type06"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// The boost strike that connects bounces off at a tenth of its speed with a
// vertical speed of 1.0; one that misses in the air falls at half speed.
TEST(Type06Melee, TheBoostStrikeBouncesOnAHitAndFallsOnAMiss) {
    for (const bool near : {true, false}) {
        Entered e(near ? 30.0f : 400.0f, 5, 7, true, 305, true);
        const Rec* strike = e.r.first([](const Rec& x) { return in(x, 48, 5, 3); });
        ASSERT_NE(strike, nullptr) << near;
        if (near) {
            const Rec* bounce = e.r.first([](const Rec& x) { return in(x, 48, 5, 4); });
            ASSERT_NE(bounce, nullptr);
            const Rec* before = e.r.at(bounce->update - 1);
            EXPECT_FLOAT_EQ(bounce->vel_y, 1.0f);
            EXPECT_NEAR(bounce->speed, before->speed * 0.1f, 0.05f);
            if (!harness_compare_trace(e.r.d.trace, "type06_boost", "unit/types/type06"))
                GTEST_SKIP() << "trace baseline written";
        } else {
            const Rec* fall = e.r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
            ASSERT_NE(fall, nullptr);
            // Ended on the floor it lands (blend 7); in the air it falls at half speed (blend 8).
            const Rec* before = e.r.at(fall->update - 1);
            if (fall->blend_l == 8) EXPECT_NEAR(fall->speed, before->speed / 2.0f, 0.05f);
            else EXPECT_EQ(fall->blend_l, 7);
        }
    }
}

// Jump and melee: the jump strike homes to within 10, keeps a quarter of
// its speed as it strikes, and ends early on touching down.
TEST(Type06Melee, TheJumpStrikeHomesAndFalls) {
    Type06Run r(40.0f);
    r.d.config.script = "296 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.vec[1] < 0.5f; }, kPadMelee});
    r.d.run(540, [](u32) { hold_lock(0.0f); });
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 1, 3); });
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->mot_l, 10);
    // The homing stops within 10 keeping a quarter of its speed, no climb.
    const Rec* before = r.at(strike->update - 1);
    EXPECT_NEAR(strike->speed, before->speed / 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(strike->vel_y, 0.0f);
    // Touching down, it ends as lower frame 13 passes, into the fall (which
    // lands it at once).
    const Rec* end = end_after(r, strike);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 23);
    EXPECT_FLOAT_EQ(end->key_l, 13.0f);
    EXPECT_LT(r.at(end->update - 1)->key_l, 13.0f);
    const Rec* landed = r.first([](const Rec& x) { return x.air == 0; }, end->update);
    ASSERT_NE(landed, nullptr);
    EXPECT_LE(landed->update, end->update + 1);
    if (!harness_compare_trace(r.d.trace, "type06_jump", "unit/types/type06")) GTEST_SKIP() << "trace baseline written";
}

// ---- whip -------------------------------------------------------------------------------------

// The dummy held `rise` above the floor, so that the lash tilts up to it.
void raise_dummy(f32 rise) {
    static f32 base = 0.0f;
    PlWork* d = pl_work(1);
    if (base == 0.0f) base = d->obj.pos[1];
    d->obj.pos[1] = d->obj.old_pos[1] = base + rise;
    d->obj.vec[1] = 0.0f;
}
bool lash(const Rec& x, u8 phase) { return in(x, 49, 0, phase); }
// Whip lengths the whip object logged, by update.
std::vector<f32> whip_lengths(const Type06Run& r, u32 from, u32 to) {
    std::vector<f32> out;
    for (u32 n = from; n <= to; n++) {
        f32 len = -1.0f;
        for (const std::string& l : harness_update_block(r.d.trace, n)) {
            const auto at = l.find("whip slot 0 step ");
            if (at != std::string::npos) len = std::strtof(l.c_str() + l.find(" len ") + 5, nullptr);
        }
        out.push_back(len);
    }
    return out;
}

struct WhipCase {
    u16 lever;      // held from the lash's upper frame 11 with a main weapon press (0 none)
    u8 follow;      // the phase that follows the lash: 2 recovery, 3 left, 4 right
    s8 state;       // whip_state of the follow-up
    s8 blend;       // the end's blend
    const char* name;
};
class Type06Whip : public ::testing::TestWithParam<WhipCase> {};

// A lash at a target above: tilt 2, the arm raised by 2 / 25 over upper
// frames 15 to 40 and lowered by 2 / 20 in the follow-up; the whip out
// (state 1) from upper frame 10 to the lash's end, then by the follow-up.
TEST_P(Type06Whip, TheLashDrivesTheWhipThroughTheTypeArea) {
    const WhipCase c = GetParam();
    const std::string name = c.name;
    Type06Run r(14.0f);
    r.d.config.script = "300 1 r1\n";
    if (c.lever) {
        r.d.config.script += std::string("315-420 1 ") + (c.lever == kPadLeft ? "left" : "right") + "\n";
        r.d.presses.push_back({[](const PlWork* u) { return u->mode_l == 49 && u->act_l.phase == 1 &&
                                                           u->mot_u.key_time >= 12.0f; },
                               kPadShot});
    }
    if (name == "ahead") {
        r.d.golden_frames({0}, "unit/types/type06", "type06_whip_tilt");
    }
    if (name == "right") {
        r.d.golden_frames({0}, "unit/types/type06", "type06_whip_right");
    }
    // The pictures are taken at fixed updates found by a first run.
    u32 picture = 0;
    {
        Type06Run probe(14.0f);
        probe.d.config.script = r.d.config.script;
        probe.d.presses = r.d.presses;
        probe.d.run(430, [](u32) { raise_dummy(8.0f); });
        const Rec* p = name == "right" ? probe.first([](const Rec& x) { return lash(x, 4) && x.key_u >= 20.0f; })
                                       : probe.first([](const Rec& x) { return lash(x, 1) && x.key_u >= 40.0f; });
        ASSERT_NE(p, nullptr);
        picture = p->update;
    }
    if (r.d.frames_at.size()) r.d.frames_at = {picture};
    r.d.run(430, [](u32) { raise_dummy(8.0f); });

    const Rec* start = r.first([](const Rec& x) { return lash(x, 1); });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->grp_u, 3);
    EXPECT_EQ(start->mot_u, 8);
    EXPECT_FLOAT_EQ(start->whip_tilt, 2.0f) << "locked " << r.d.at(start->update)->locked << " dummy y "
                                             << pl_work(1)->obj.pos[1] << " own y " << start->pos[1];
    EXPECT_FLOAT_EQ(start->speed, 0.59885f);
    f32 prev_arm = 0.0f;
    for (const Rec& x : r.recs) {
        if (!lash(x, 1)) continue;
        EXPECT_EQ(x.whip_state, x.key_u >= 10.0f ? 1 : 0) << x.update;
        // Raised in the updates that start on upper frames 15 to 40.
        const f32 seen = x.key_u - 1.0f;
        const f32 want = seen >= 15.0f && seen <= 40.0f && x.blend_u == 0 ? 2.0f / 25.0f : 0.0f;
        EXPECT_NEAR(x.arm - prev_arm, want, 1e-5f) << x.update;
        prev_arm = x.arm;
    }
    EXPECT_NEAR(prev_arm, 26.0f * 2.0f / 25.0f, 1e-4f);
    const Rec* follow = r.first([](const Rec& x) { return x.mode_l == 49 && x.phase_l != 1; }, start->update);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->phase_l, c.follow);
    EXPECT_EQ(follow->whip_state, c.state);   // the whip goes straight to the side, or back
    EXPECT_EQ(follow->sub_l, c.follow - 2);
    // The arm comes down by tilt / 20 to level, and the tilt is cleared.
    const Rec* level = r.first([](const Rec& x) { return x.whip_tilt == 0.0f; }, follow->update);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->arm, 0.0f);
    EXPECT_EQ(level->update - follow->update, 21u);   // 2.08 down by 0.1 per update
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, follow->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.blend);
    // The whip: out in the first update with the state set (length 0), then
    // by 2 per update (16, 18, held at 17), held while the state stays set,
    // pulled in by 0.875 from the update after the state is cleared.
    const Rec* out = r.first([](const Rec& x) { return x.whip_state != 0; });
    ASSERT_NE(out, nullptr);
    const std::vector<f32> len = whip_lengths(r, out->update, end->update);
    for (u32 k = 0; k < 10; k++) EXPECT_FLOAT_EQ(len[k], 2.0f * f32(k)) << k;
    EXPECT_FLOAT_EQ(len[10], 17.0f);
    const Rec* back = r.first([](const Rec& x) { return x.whip_state == 0; }, out->update);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(len[back->update - out->update], 17.0f);
    EXPECT_FLOAT_EQ(len[back->update - out->update + 1], 17.0f - 0.875f);
    if (name == "ahead" && !harness_compare_trace(r.d.trace, "type06_whip", "unit/types/type06"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type06, Type06Whip,
                         ::testing::Values(WhipCase{0, 2, 0, 6, "ahead"}, WhipCase{kPadLeft, 3, 2, 8, "left"},
                                           WhipCase{kPadRight, 4, 3, 12, "right"}));

// A lash without a target, or at a target that is not a unit record, reads
// no act flags: it keeps aiming (count stays 0) and the tilt is 0. A unit
// target whose act flags have bit 7 stops the aim (count 1).
TEST(Type06Whip, OnlyAUnitTargetStopsTheAim) {
    for (const int target : {0, 1, 2}) {   // none, not a unit, a unit with bit 7
        Type06Run r(target == 0 ? 400.0f : 14.0f);
        if (target == 2) r.d.each_end = [&r](u32 n) {
            pl_work(1)->act_flags |= 0x80;
            r.recs.push_back(rec_of(n));
        };
        r.d.lock = target != 0;
        r.d.config.script = "300 1 r1\n";
        static ObjWork other;
        r.d.run(360, [target](u32) {
            PlWork* u = pl_work(0);
            if (target == 0) {
                u->lock_target = nullptr;
                u->obj.target = u->obj.target2 = nullptr;
            }
            if (target == 1 && u->mode_l == 49) {
                other = {};
                other.kind = OBJ_SHELL;
                other.alive = 1;
                u->lock_target = &other;
            }
            if (target == 2) {
                pl_work(1)->act_flags |= 0x80;
                if (u->mode_l == 49) u->lock_target = &pl_work(1)->obj;
            }
        });
        const Rec* start = r.first([](const Rec& x) { return lash(x, 1); });
        ASSERT_NE(start, nullptr) << target;
        bool stopped = false;
        for (const Rec& x : r.recs)
            if (lash(x, 1)) stopped |= x.count == 1;
        EXPECT_EQ(stopped, target == 2) << target;
        if (target == 0) {
            EXPECT_EQ(start->whip_tilt, 0.0f);
        }
        // The whip comes out all the same.
        EXPECT_NE(r.first([](const Rec& x) { return x.whip_state == 1; }), nullptr) << target;
    }
}

// The air lash: a hop of 0.8 with the speed divided by 2.8, the whip out for
// upper frames [11, 18).
TEST(Type06Whip, TheAirLashHopsAndLashesFromElevenToEighteen) {
    Type06Run r(40.0f);
    r.d.config.script = "296 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.vec[1] < 0.5f && u->mode_l != 49; },
                           u16(kPadShot | kPadMelee)});
    r.d.run(540, [](u32) { hold_lock(0.0f); });
    const Rec* start = r.first([](const Rec& x) { return in(x, 49, 1, 1); });
    ASSERT_NE(start, nullptr);
    const Rec* before = r.at(start->update - 1);
    EXPECT_FLOAT_EQ(start->vel_y, 0.8f);   // the hop
    EXPECT_NEAR(start->speed, before->speed / 2.8f, 1e-4f);
    for (const Rec& x : r.recs)
        if (in(x, 49, 1, 1) && x.blend_u == 0) { EXPECT_EQ(x.whip_state, x.key_u >= 11.0f && x.key_u < 18.0f ? 1 : 0) << x.update; }
}

// ---- machine gun ------------------------------------------------------------------------------

// The bullets of a run: "muzzle M row R" per shot, in order.
std::vector<std::string> bullets(const Type06Run& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.d.lines("pl06 bullet slot 0 ")) out.push_back(l.substr(l.find("muzzle")));
    return out;
}
std::vector<std::string> first_bullets(int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; k++) out.push_back("muzzle " + std::to_string(21 + k) + " row " + std::to_string(9 + k));
    return out;
}

struct BurstCase {
    const char* script;
    bool press_after_second;
    int shots;
};
class Type06Burst : public ::testing::TestWithParam<BurstCase> {};

// From the upper body: a tap fires 2, a press in the interval after the 2nd
// makes 4, a hold 5; muzzles 21 to 25 and rows 9 to 13; each shot shakes the
// pad (pattern 12) and lights light 0; the first also plays voice 1.
TEST_P(Type06Burst, UpperBodyBurstsOfTwoFourAndFive) {
    const BurstCase c = GetParam();
    Type06Run r(40.0f);
    r.d.config.script = c.script;
    if (c.press_after_second)
        r.d.presses.push_back({[](const PlWork* u) { return u->mode_u == 50 && u->act_u.phase == 3 && u->obj.timer[0] == 3; },
                               kPadShot});
    r.d.run(420, [](u32) { hold_lock(0.0f); });
    EXPECT_EQ(bullets(r), first_bullets(c.shots));
    const Rec* first = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 3; });
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->mode_l, 50);   // the legs keep their own action
    const std::vector<std::string> calls = calls_in(r.d.trace, first->update, {"pl06 bullet", "pi_voice_set", "VibReq", "light3"});
    const std::vector<std::string> want = {"pl06 bullet slot 0 muzzle 21 row 9", "pi_voice_set slot 0 event 1",
                                           "VibReq player 0 pattern 12", "light3 row 0 slot 0"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(r.recs.back().rounds, r.recs.front().rounds - c.shots);
    if (c.shots == 5 && !harness_compare_trace(r.d.trace, "type06_burst", "unit/types/type06"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type06, Type06Burst,
                         ::testing::Values(BurstCase{"300 1 square\n", false, 2}, BurstCase{"300 1 square\n", true, 4},
                                           BurstCase{"300-400 1 square\n", false, 5}));

// With the aim point behind, the whole body turns and fires while the button
// is held, and ends in the first update without it.
TEST(Type06Burst, TheWholeBodyBurstEndsWithTheButton) {
    Type06Run r(40.0f, 0x8000);
    r.d.config.script = "300-345 1 square\n";
    r.d.run(420, [](u32 n) {
        hold_lock(0.0f);
        if (n == 301) enter_melee(pl_work(0), 1, 0, 50);   // column 3 of the ground rows
    });
    const Rec* fire = r.first([](const Rec& x) { return in(x, 50, 1, 3); });
    ASSERT_NE(fire, nullptr);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 50; }, fire->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 8);
    const duel::Snap* s = r.d.at(end->update);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cmd & 0x200, 0u);
    EXPECT_NE(r.d.at(end->update - 1)->cmd & 0x200, 0u);
    const std::vector<std::string> b = bullets(r);
    EXPECT_GE(b.size(), 1u);
    EXPECT_LE(b.size(), 5u);
    EXPECT_EQ(b, first_bullets(int(b.size())));
}

// An air burst that lands keeps firing and ends in footwork with a blend of 8.
TEST(Type06Burst, AnAirBurstLandsIntoFootwork) {
    Type06Run r(40.0f, 0x8000);
    r.d.config.script = "296 1 cross\n";
    r.d.config.script += "350-560 1 square\n";
    static bool entered;
    entered = false;
    r.d.run(560, [](u32) {
        hold_lock(0.0f);
        PlWork* u = pl_work(0);
        if (entered || !u->air_state || u->obj.vec[1] > 0.5f) return;
        enter_melee(u, 2, 7, 50);   // column 3 of the air rows
        entered = true;
    });
    const Rec* fire = r.first([](const Rec& x) { return in(x, 50, 2, 3); });
    ASSERT_NE(fire, nullptr);
    const Rec* landed = r.first([](const Rec& x) { return in(x, 50, 2, 3) && x.air == 0; }, fire->update);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 50; }, fire->update);
    ASSERT_NE(end, nullptr);
    if (landed) { EXPECT_EQ(end->blend_l, 8); }
}

// ---- tables and bounded dispatch --------------------------------------------------------------

// The attack tables: melee by row (all columns alike), the whip on the sub
// weapon table (lower slot 1, air rows action 1), the machine gun on the
// main weapon table (upper slot 2; column 3 the whole body in lower slot 2).
TEST(Type06Tables, AttackEntriesByRowAndColumn) {
    const s8 melee[14] = {0, 0, 0, 1, 0, 0, 3, 5, 2, 2, 1, 4, 2, 1};
    for (int row = 0; row < 14; row++) {
        const bool air = row == 3 || row == 7 || row == 10 || row == 13;
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl06_Atck_Norm_Dat.entry[row][col];
            EXPECT_EQ(n.act, air ? 7 : 0) << row;
            EXPECT_EQ(n.flags, 3);
            EXPECT_EQ(n.mode_u, -2);
            EXPECT_EQ(n.mode_l, 48);
            EXPECT_EQ(n.action_l, melee[row]) << row;
            const PlAtckEntry& w = Pl06_Atck_Sshl_Dat.entry[row][col];
            EXPECT_EQ(w.mode_l, 49);
            EXPECT_EQ(w.action_l, air ? 1 : 0) << row;
            const PlAtckEntry& g = Pl06_Atck_Mshl_Dat.entry[row][col];
            if (col == 3) {
                EXPECT_EQ(g.flags, 3);
                EXPECT_EQ(g.mode_u, -2);
                EXPECT_EQ(g.mode_l, 50);
                EXPECT_EQ(g.action_l, air ? 2 : 1) << row;
            } else {
                EXPECT_EQ(g.act, -1);
                EXPECT_EQ(g.flags, 1);
                EXPECT_EQ(g.mode_u, 50);
                EXPECT_EQ(g.action_u, 0);
                EXPECT_EQ(g.mode_l, -1);
            }
        }
    }
    // Lower slots 0 to 2 and the turns are the type's, the upper slot 2 the gun.
    EXPECT_EQ(Pl06L_jmp_tbl[0], &pl06L_atck_norm);
    EXPECT_EQ(Pl06L_jmp_tbl[1], &pl06L_atck_mshl);
    EXPECT_EQ(Pl06L_jmp_tbl[2], &pl06L_atck_sshl);
    EXPECT_EQ(Pl06U_jmp_tbl[2], &pl06U_atck_sshl);
    EXPECT_EQ(Pl06U_jmp_tbl[1], &plnmU_footwork);
    EXPECT_EQ(Pl06U_jmp_tbl[0], &plnmU_footwork);
}

// A byte outside its table ends the half in footwork with a log line.
struct LevelCase {
    const char* name;
    const char* line;
};
class Type06Levels : public ::testing::TestWithParam<LevelCase> {};
TEST_P(Type06Levels, OutOfRangeRunsFootworkAndLogs) {
    const LevelCase c = GetParam();
    const std::string name = c.name;
    Type06Run r(40.0f);
    r.d.config.script = name == "upper action"                            ? "300 1 square\n"
                        : name == "whip action" || name == "whip follow-up" ? "300 1 r1\n"
                                                                            : "300 1 triangle\n";
    u32 broken = 0;
    r.d.run(400, [&](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock(0.0f);
        if (broken) return;
        if (name == "upper action" && u->mode_u == 50) u->act_u.action = 3;
        else if (name == "whip action" && u->mode_l == 49) u->act_l.action = 2;
        else if (name == "whip follow-up" && u->mode_l == 49 && u->act_l.phase == 1) u->act_l.sub = 0x7f;
        else if (name != "upper action" && name != "whip action" && name != "whip follow-up" && u->mode_l == 48 &&
                 u->act_l.phase == 6) {
            if (name == "lower mode") u->mode_l = 70;
            if (name == "melee action") u->act_l.action = 6;
            if (name == "phase") u->act_l.phase = 0x80;
        } else {
            return;
        }
        broken = n;
    });
    ASSERT_NE(broken, 0u);
    if (name == "whip follow-up") {
        // Not a table index: an unknown follow-up recovers without one.
        EXPECT_NE(r.first([](const Rec& x) { return x.mode_l == 49 && x.phase_l == 2; }), nullptr);
        return;
    }
    bool logged = false;
    for (const std::string& l : harness_update_block(r.d.trace, broken)) logged |= l.find(c.line) != std::string::npos;
    EXPECT_TRUE(logged) << c.line;
    const Rec* after = r.at(broken);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(name == "upper action" ? after->mode_u : after->mode_l, 0);
    EXPECT_EQ(r.d.lines("level out of range").size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(
    Type06, Type06Levels,
    ::testing::Values(LevelCase{"lower mode", "level out of range slot 0 lower mode 70"},
                      LevelCase{"melee action", "level out of range slot 0 pl06L_atck_norm action 6 count 6"},
                      LevelCase{"phase", "level out of range slot 0 atck_norm00 phase -128 count 7"},
                      LevelCase{"upper action", "level out of range slot 0 pl06U_atck_sshl action 3 count 3"},
                      LevelCase{"whip action", "level out of range slot 0 pl06L_atck_mshl action 2 count 2"},
                      LevelCase{"whip follow-up", ""}));

}  // namespace
