// Type 0x0e in the duel: the three-hit combo's windows, branches and blends;
// the single strike and the turning strikes set by hand; the step attack's
// hop; the leap's arc (near, far, high) with a frame mid-leap; the dash
// attack's boost, climb clamp, gauge cost and end on a hit, and its climb
// straight above the target; the beam from the hand on the target's side;
// the turn shot's legs; the standing burst; the swimming and under-water
// shots and the swimming burst in stage 1's basin; the tables.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0e.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"

namespace {

using duel::calls_in;
using duel::hold_lock;
using duel::in;

struct Rec : duel::BodyRec {
    f32 accel_y;
    s32 rot;
    s8 move_state, aim;
    u8 hit;
    s16 boost;
    f32 rate_u;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.accel_y = u->obj.vec2[1];
    r.rot = u->obj.ang[1] & 0xffff;
    r.move_state = u->obj.boost_count;
    r.aim = type_area_of<Pl0eArea>(u)->shot_aim;
    r.hit = u->obj.given_hit;
    r.boost = u->boost;
    r.rate_u = u->mot_u.rate;
    return r;
}

struct Type0eRun : duel::RecRun<Rec> {
    Type0eRun(f32 distance, s32 side = 0) : RecRun(0x0e, distance, side, rec_of) {}
};

using duel::end_after;
using duel::before_move;
void enter(PlWork* u, s8 mode, u8 action, s16 act) { duel::enter_family(u, mode, action, act, 0x0e); }
// An upper-body family entered as attack selection does.
void enter_upper(PlWork* u, s8 mode, u8 action) {
    u->mode_u = mode;
    u->act_u.action = action;
    u->act_u.phase = 0;
    u->act_flags = u16(u->act_flags | 0x1);
}
duel::Press melee_press_at(u8 phase, f32 frame) {
    return {[phase, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == 0 && u->act_l.phase == phase && u->mot_l.blend == 0 &&
                       u->mot_l.key_time >= frame;
            },
            kPadMelee};
}
// The lock held on the dummy's feet raised by `rise` (no body entry, so the
// point is not moved to the body's centre).
void hold_point(f32 rise) {
    hold_lock(rise);
    PlWork* u = pl_work(0);
    u->obj.target = u->obj.target2 = nullptr;
    u->lock_state = 0;   // the lock pass leaves the point alone
}
// Runs `action` of mode `mode` entered at update 303 with the point held.
void run_entered(Type0eRun& r, s8 mode, u8 action, s16 act, f32 rise = 0.0f, u32 last = 480) {
    before_move(r, last, [mode, action, act, rise](u32 n) {
        hold_point(rise);
        if (n == 303) enter(pl_work(0), mode, action, act);
    });
    r.d.run(last);
}

// ---- three-hit combo --------------------------------------------------------------------------

struct ComboCase {
    f32 first, second;   // lower frame of the press in hit 1 and hit 2 (0 none)
    int hits;
    s8 end_blend;
};
class Type0eCombo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(Type0eCombo, WindowsBranchesAndBlendsOnTheLowerFrame) {
    const ComboCase c = GetParam();
    Type0eRun r(60.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first > 0.0f) r.d.presses.push_back(melee_press_at(3, c.first));
    if (c.second > 0.0f) r.d.presses.push_back(melee_press_at(4, c.second));
    r.d.run(480, [](u32) { hold_lock(); });
    // The turn (2, 0), the dash at 1.8, the first hit within 15.
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    ASSERT_NE(dash, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.8f);
    EXPECT_EQ(dash->grp_l, 2);
    EXPECT_EQ(dash->mot_l, 0);
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mot_l, 1);
    EXPECT_FLOAT_EQ(first->speed, 10.128f / 13.0f);
    EXPECT_LT(r.d.at(first->update)->dist, 15.0f + 1.8f);
    EXPECT_EQ(calls_in(r.d.trace, first->update, {"pi_voice_set"}),
              std::vector<std::string>{"pi_voice_set slot 0 event 2"});
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    if (second) {
        // The branch as frame 20 is crossed.
        EXPECT_LT(r.at(second->update - 1)->key_l, 20.0f);
        EXPECT_EQ(second->mot_l, 2);
        EXPECT_FLOAT_EQ(second->speed, 15.712f / 16.0f);
    }
    if (third) {
        EXPECT_LT(r.at(third->update - 1)->key_l, 23.0f);
        EXPECT_EQ(third->mot_l, 3);
        EXPECT_FLOAT_EQ(third->speed, 0.2f);
        // The lunge: 15.66 over frames 14 to 25, then still.
        for (const Rec& x : r.recs)
            if (in(x, 48, 0, 5) && x.key_l >= 26.0f) { EXPECT_EQ(x.speed, 0.0f) << x.update; }
    }
    const Rec* end = end_after(r, first, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.end_blend);
    if (c.hits == 3 && !harness_compare_trace(r.d.trace, "type0e_combo", "unit/types/type0e"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Presses, Type0eCombo,
                         ::testing::Values(ComboCase{0.0f, 0.0f, 1, 32}, ComboCase{12.0f, 0.0f, 2, 32},
                                           ComboCase{12.0f, 14.0f, 3, 7}, ComboCase{21.0f, 0.0f, 1, 32}));

// ---- single strike and turning strikes set by hand ---------------------------------------------

TEST(Type0eMelee, SingleStrikeSetByHand) {
    Type0eRun r(10.0f);
    run_entered(r, 48, 1, 0);
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 1, 3); });
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->grp_l, 2);
    EXPECT_EQ(strike->mot_l, 4);
    EXPECT_FLOAT_EQ(strike->speed, 22.2769f / 22.0f);
    EXPECT_EQ(r.count_of([](const Rec& x) { return in(x, 48, 1, 4); }), 0);   // no follow-up for 0x0e
    const Rec* end = end_after(r, strike, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 7);
}

TEST(Type0eMelee, TurningStrikesTurnBy30720) {
    for (const u8 action : {u8(6), u8(7)}) {
        Type0eRun r(40.0f);
        run_entered(r, 48, action, 0);
        const Rec* start = r.first([action](const Rec& x) { return in(x, 48, action, 1); });
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->mot_l, action == 6 ? 10 : 11);
        const Rec* before = r.at(start->update - 1);
        const Rec* end = end_after(r, start, 48);
        ASSERT_NE(end, nullptr);
        const s32 turned = (r.at(end->update - 1)->rot - before->rot) & 0xffff;
        EXPECT_EQ(turned, action == 6 ? 30720 : 65536 - 30720) << int(action);
    }
}

TEST(Type0eMelee, StepAttackHops) {
    Type0eRun r(30.0f);
    run_entered(r, 48, 2, 0);
    const Rec* hop = r.first([](const Rec& x) { return in(x, 48, 2, 4); });
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(hop->mot_l, 5);
    EXPECT_GE(r.at(hop->update - 1)->key_l, 10.0f - 1.0f);
    const Rec* land = r.first([](const Rec& x) { return in(x, 48, 2, 5); });
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->mot_l, 6);
    f32 top = 0.0f;
    for (const Rec& x : r.recs)
        if (in(x, 48, 2, 4)) top = std::max(top, x.pos[1] - hop->pos[1]);
    EXPECT_GT(top, 0.5f);   // it left the ground
    const Rec* end = end_after(r, land, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 11);
}

// ---- leap attack ------------------------------------------------------------------------------

struct LeapCase {
    f32 distance;   // the dummy's distance
    f32 d;          // planned reach
};
// The plan the take-off traced: reach and height change.
void leap_plan(const std::vector<std::string>& trace, f32* d, f32* h) {
    for (const std::string& l : trace)
        if (l.find("pl0e leap") != std::string::npos) {
            std::sscanf(l.c_str() + l.find("pl0e leap"), "pl0e leap slot 0 d %f h %f", d, h);
            return;
        }
}
class Type0eLeap : public ::testing::TestWithParam<LeapCase> {};

TEST_P(Type0eLeap, PlansItsArcOverTheFlightTime) {
    const LeapCase c = GetParam();
    Type0eRun r(c.distance);
    if (c.distance == 20.0f) r.d.golden_frames({318}, "unit/types/type0e", "type0e_leap");
    run_entered(r, 48, 3, 0);
    f32 d = -1.0f, h = -1.0f;
    leap_plan(r.d.trace, &d, &h);
    EXPECT_FLOAT_EQ(d, c.d);
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 25.0f);
    const Rec* fly = r.first([](const Rec& x) { return in(x, 48, 3, 3); });
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->mot_l, 7);
    EXPECT_NEAR(fly->speed, c.d / 18.0f, 1e-4f);
    EXPECT_NEAR(fly->accel_y, 0.1407407f, 1e-6f);
    EXPECT_NEAR(fly->vel_y, 45.6f / 324.0f * 17.0f / 2.0f + h / 18.0f, 1e-4f);
    // The unit integrates its own arc: k updates into the flight it has
    // risen k vy - ay k (k - 1) / 2 (h after 18, unless the dummy's body is
    // met first), checked mid-flight.
    for (const u32 k : {6u, 9u}) {
        const Rec* x = r.at(fly->update + k);
        ASSERT_NE(x, nullptr);
        ASSERT_TRUE(in(*x, 48, 3, 3)) << k;
        const f32 rise = f32(k) * fly->vel_y - fly->accel_y * f32(k * (k - 1)) / 2.0f;
        EXPECT_NEAR(x->pos[1] - fly->pos[1], rise, 0.01f) << k;
    }
    const Rec* landed = r.first([](const Rec& x) { return in(x, 48, 3, 4); });
    ASSERT_NE(landed, nullptr);
    const f32 dx = landed->pos[0] - fly->pos[0], dz = landed->pos[2] - fly->pos[2];
    if (c.distance > 40.0f) {
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 40.0f, 0.5f);
    }
    const Rec* end = end_after(r, landed, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 3);
    if (c.distance == 20.0f && !harness_compare_trace(r.d.trace, "type0e_leap", "unit/types/type0e"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Targets, Type0eLeap,
                         ::testing::Values(LeapCase{20.0f, 20.0f}, LeapCase{100.0f, 40.0f}));

// ---- dash attack ------------------------------------------------------------------------------

TEST(Type0eDash, ClimbIsBoundedForEveryTargetPlace) {
    EXPECT_FLOAT_EQ(pl0e::dash_climb(0.0f, 100.0f), -0.2f);
    EXPECT_FLOAT_EQ(pl0e::dash_climb(-20.0f, 100.0f), -0.3f);
    EXPECT_FLOAT_EQ(pl0e::dash_climb(40.0f, 100.0f), 0.3f);
    // Straight above or below: no division by zero, no NaN.
    EXPECT_FLOAT_EQ(pl0e::dash_climb(30.0f, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(pl0e::dash_climb(-30.0f, 0.0f), -0.3f);
    EXPECT_FLOAT_EQ(pl0e::dash_climb(10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(pl0e::dash_climb(10.0f, 0.0005f), 0.0f);
}

TEST(Type0eDash, BoostsFromFrame6ClampedAndPaysTheGauge) {
    Type0eRun r(100.0f);
    run_entered(r, 48, 5, 7);
    const Rec* boost = r.first([](const Rec& x) { return in(x, 48, 5, 2); });
    ASSERT_NE(boost, nullptr);
    EXPECT_GE(boost->key_l, 6.0f);
    EXPECT_LT(r.at(boost->update - 1)->key_l, 6.0f);
    EXPECT_FLOAT_EQ(boost->speed, 2.0f);
    EXPECT_LE(std::fabs(boost->vel_y), 0.3f + 1e-6f);   // the climb clamped
    EXPECT_EQ(boost->move_state, 2);
    EXPECT_EQ(boost->grp_l, 2);
    EXPECT_EQ(boost->mot_l, 9);
    // Once the motion has ended the gauge pays cost 3 in each update.
    const Rec* paying = r.first([](const Rec& x) { return in(x, 48, 5, 2) && x.key_l >= 20.0f; });
    ASSERT_NE(paying, nullptr);
    const Rec* fall = r.first([](const Rec& x) { return in(x, 48, 5, 3); });
    ASSERT_NE(fall, nullptr);
    // Cost 70 in every update against the regrowth of 70: held below full.
    for (const Rec& x : r.recs)
        if (in(x, 48, 5, 2) && x.update >= paying->update) { EXPECT_EQ(x.boost, 4000 - 70) << x.update; }
    // The boost time: the motion's end plus 40 updates.
    EXPECT_EQ(fall->update - paying->update, 40u);
    EXPECT_EQ(fall->grp_l, 0);
    EXPECT_EQ(fall->mot_l, 23);
    const Rec* end = end_after(r, fall, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 1);
}

TEST(Type0eDash, EndsOnAHit) {
    Type0eRun r(100.0f);
    before_move(r, 480, [](u32 n) {
        hold_point(0.0f);
        PlWork* u = pl_work(0);
        if (n == 303) enter(u, 48, 5, 7);
        if (in(rec_of(n), 48, 5, 2) && u->mot_l.status && n >= 335) u->obj.given_hit = 1;
    });
    r.d.run(480);
    const Rec* fall = r.first([](const Rec& x) { return in(x, 48, 5, 3); });
    ASSERT_NE(fall, nullptr);
    EXPECT_LE(fall->update, 337u);
}

// The lock point held 30 straight above the unit, set once the units have
// moved. Lock state 3 (the attack lock) keeps the next update's target search
// from taking the lock again, and without a hit entry in `target` the dash
// does not move the point to the dummy's body beside the unit.
TEST(Type0eDash, TargetStraightAboveClimbsWithoutNaN) {
    Type0eRun r(0.0f);
    before_move(r, 400, [](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock();
        u->obj.target = u->obj.target2 = nullptr;
        u->lock_state = 3;
        for (int i = 0; i < 3; i++) u->lock_point[i] = u->obj.pos[i];
        u->lock_point[1] += 30.0f;
        if (n == 303) enter(u, 48, 5, 7);
    });
    r.d.run(400);
    const Rec* boost = r.first([](const Rec& x) { return in(x, 48, 5, 2); });
    ASSERT_NE(boost, nullptr);
    EXPECT_FLOAT_EQ(boost->vel_y, 0.3f);
    for (const Rec& x : r.recs)
        for (int i = 0; i < 3; i++) EXPECT_TRUE(std::isfinite(x.pos[i])) << x.update;
}

// ---- main weapon ------------------------------------------------------------------------------

// The dummy on the negative-yaw side: hand 1 aims (3, 1) and fires (3, 3),
// muzzle 55, beam row 6, light 1; on the other side hand 0.
TEST(Type0eBeam, TheHandOnTheTargetsSideFires) {
    for (const s32 side : {-0x1000, 0x1000}) {
        Type0eRun r(40.0f, side);
        r.d.config.script = "300 1 square\n";
        r.d.run(420, [](u32) { hold_lock(); });
        const Rec* aim = r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 0 && x.phase_u == 1; });
        ASSERT_NE(aim, nullptr);
        const s8 hand = aim->aim;
        EXPECT_EQ(hand, side < 0 ? 1 : 0) << side;
        EXPECT_EQ(aim->mot_u, hand);
        const Rec* fire = r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 0 && x.phase_u == 2; });
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->grp_u, 3);
        EXPECT_EQ(fire->mot_u, 2 + hand);
        const std::string beam = "pl0e beam slot 0 hand " + std::to_string(hand) + " flash " +
                                 std::to_string(54 + hand) + " row " + std::to_string(5 + hand) + " light " +
                                 std::to_string(hand);
        EXPECT_EQ(calls_in(r.d.trace, fire->update, {"pl0e beam"}), std::vector<std::string>{beam});
        EXPECT_EQ(fire->rounds, aim->rounds - 1);
        if (side < 0 && !harness_compare_trace(r.d.trace, "type0e_beam", "unit/types/type0e"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// The turn shot: the legs turn on the spot, then stand after 8 frames of the
// upper channel's elapsed time.
TEST(Type0eBeam, TurnShotLegsBackToStandingAfter8Frames) {
    Type0eRun r(40.0f, 0x8000);
    run_entered(r, 49, 1, 0);
    const Rec* turn = r.first([](const Rec& x) { return in(x, 49, 1, 1); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->grp_l, 0);
    EXPECT_EQ(turn->mot_l, 1);
    const Rec* stand = r.first([](const Rec& x) { return in(x, 49, 1, 1) && x.mot_l == 0; });
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->blend_l, 10);
    EXPECT_EQ(stand->update - turn->update, 8u);
}

// ---- sub weapon -------------------------------------------------------------------------------

TEST(Type0eBurst, SixBulletsMuzzles56To61Rows19To24) {
    Type0eRun r(40.0f);
    r.d.config.script = "300 1 r1\n";
    r.d.run(480, [](u32) { hold_lock(); });
    std::vector<std::string> shots;
    for (const std::string& l : r.d.trace)
        if (l.find("pl0e bullet") != std::string::npos) shots.push_back(l.substr(l.find("pl0e")));
    ASSERT_EQ(shots.size(), 6u);
    for (int n = 0; n < 6; n++)
        EXPECT_EQ(shots[n], "pl0e bullet slot 0 n " + std::to_string(n) + " flash " + std::to_string(56 + n) +
                                " row " + std::to_string(19 + n));
    const Rec* first = r.first([](const Rec& x) { return in(x, 50, 0, 2); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(calls_in(r.d.trace, first->update, {"pi_voice_set", "VibReq"}),
              (std::vector<std::string>{"pi_voice_set slot 0 event 1", "VibReq player 0 pattern 12"}));
    const Rec* end = r.first([](const Rec& x) { return in(x, 50, 0, 3); });
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mot_l, 6);
    EXPECT_EQ(first->sub_rounds - end->sub_rounds, 5);
    if (!harness_compare_trace(r.d.trace, "type0e_burst", "unit/types/type0e")) GTEST_SKIP() << "trace baseline written";
}

// A jump burst started in the air: landing ends it at once through the
// landing motion, no bullet after the touch-down, footwork with blend 5.
TEST(Type0eBurst, AJumpBurstLandingEndsWithBlend5) {
    for (const f32 height : {8.0f, 12.0f}) {
        Type0eRun r(40.0f);
        before_move(r, 420, [height](u32 n) {
            PlWork* u = pl_work(0);
            hold_lock();
            if (n == 303) {
                u->obj.pos[1] += height;
                u->obj.old_pos[1] = u->obj.pos[1];
                u->obj.speed = u->obj.vec[1] = 0.0f;
                u->air_state = 2;
                enter(u, 50, 1, 7);
            }
        });
        r.d.run(420);
        const Rec* landed = r.first([](const Rec& x) { return in(x, 50, 1, 4); });
        ASSERT_NE(landed, nullptr) << height;
        s32 before = 0, after = 0;
        for (const Rec& x : r.recs)
            if (x.update >= 303) {
                const s32 n = s32(calls_in(r.d.trace, x.update, {"pl0e bullet"}).size());
                (x.update < landed->update ? before : after) += n;
            }
        EXPECT_EQ(after, 0) << height;
        EXPECT_EQ(landed->speed, 0.0f);
        EXPECT_EQ(landed->vel_y, 0.0f);
        const Rec* end = end_after(r, landed, 50);
        ASSERT_NE(end, nullptr) << height;
        EXPECT_EQ(end->blend_l, 5) << height;
        EXPECT_LE(before, 6) << height;
    }
}

// ---- under water ------------------------------------------------------------------------------

// Stage 1's basin: the unit placed under water at update 300, the dummy 30
// ahead; the family entered at 303 with the lever held or not.
struct Water {
    Type0eRun r;
    Water(s8 mode, u8 action, bool upper, bool lever, bool dry = false) : r(30.0f) {
        r.d.config.stage = 1;
        r.d.config.script = lever ? "300-600 1 up\n" : "";
        before_move(r, 600, [mode, action, upper, dry](u32 n) {
            PlWork* u = pl_work(0);
            if (n == 300) duel::place_in_basin(30.0f);
            hold_lock();
            if (n == 303) {
                if (dry) u->weapon[0].rounds = 0;
                if (upper) enter_upper(u, mode, action);
                else enter(u, mode, action, 7);
            }
        });
        r.d.run(600);
    }
};

// The swimming shot: no fire motion, the beam as the lock ends with unit
// sound 2, an 18-frame hold, then the return motion.
TEST(Type0eWater, SwimmingShotFiresAsTheLockEndsAndHolds18) {
    Water w(49, 3, true, true);
    const Rec* lock = w.r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 3 && x.phase_u == 2; });
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->mot_u, 12 + lock->aim);
    const Rec* hold = w.r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 3 && x.phase_u == 3; });
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->mot_u, lock->mot_u);   // no firing motion
    EXPECT_EQ(calls_in(w.r.d.trace, hold->update, {"pl0e beam"}).size(), 1u);
    const Rec* back = w.r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 3 && x.phase_u == 4; });
    ASSERT_NE(back, nullptr);
    // 18 frames of the upper channel (its rate under water is below 1).
    f32 held = 0.0f;
    for (u32 n = hold->update + 1; n <= back->update; n++) held += w.r.at(n)->rate_u;
    EXPECT_GE(held, 18.0f - 1e-3f);
    EXPECT_LT(held - w.r.at(back->update)->rate_u, 18.0f - 1e-3f);
    EXPECT_EQ(back->mot_u, 10 + lock->aim);
    if (!harness_compare_trace(w.r.d.trace, "type0e_swim_shot", "unit/types/type0e"))
        GTEST_SKIP() << "trace baseline written";
}

// The under-water shot plays its firing motion, with a beam or, when
// empty, with the click alone, and ends by the lever (none: the fall).
TEST(Type0eWater, UnderWaterShotPlaysItsFireMotionEvenWhenEmpty) {
    for (const bool dry : {false, true}) {
        Water w(49, 4, false, false, dry);
        const Rec* hold = w.r.first([](const Rec& x) { return in(x, 49, 4, 1); });
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->grp_l, 0);
        EXPECT_EQ(hold->mot_l, 23);
        const Rec* fire = w.r.first([](const Rec& x) { return in(x, 49, 4, 2); });
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->grp_u, 3);
        EXPECT_EQ(fire->mot_u, 2 + fire->aim);
        EXPECT_EQ(calls_in(w.r.d.trace, fire->update, {"pl0e beam"}).size(), dry ? 0u : 1u);
        const Rec* end = end_after(w.r, fire, 49);
        ASSERT_NE(end, nullptr);
        EXPECT_NE(end->act, 26);   // no lever: not swimming on
    }
}

// The swimming burst: bullets 3 updates apart, the end 3 updates after the sixth.
TEST(Type0eWater, SwimmingBurstsThreeUpdatesApart) {
    Water w(50, 2, true, true);
    std::vector<u32> at;
    for (const Rec& x : w.r.recs)
        if (!calls_in(w.r.d.trace, x.update, {"pl0e bullet"}).empty()) at.push_back(x.update);
    ASSERT_EQ(at.size(), 6u);
    // 3 frames of the upper channel apart (at the rate under water).
    const f32 rate = w.r.at(at[0])->rate_u;
    const u32 apart = u32(std::ceil(3.0f / rate - 1e-4f));
    for (size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], apart);
    const Rec* last = w.r.at(at.back());
    const Rec* end = w.r.first([](const Rec& x) { return x.mode_u != 50; }, last->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update - last->update, apart);
}

// ---- tables -----------------------------------------------------------------------------------

TEST(Type0eTables, AttackEntriesByRowAndColumn) {
    const s8 melee[14] = {0, 0, 0, 4, 0, 0, 2, 5, 2, 3, 5, 3, 2, 4};
    for (int row = 0; row < 14; row++) {
        const bool air = row == 3 || row == 7 || row == 13, swim = row == 10;
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl0e_Atck_Norm_Dat.entry[row][col];
            EXPECT_EQ(n.act, melee[row] >= 4 ? 7 : 0) << row;
            EXPECT_EQ(n.flags, 3);
            EXPECT_EQ(n.mode_u, -2);
            EXPECT_EQ(n.mode_l, 48);
            EXPECT_EQ(n.action_l, melee[row]) << row;
            const PlAtckEntry& m = Pl0e_Atck_Mshl_Dat.entry[row][col];
            if (col != 3) {
                EXPECT_EQ(m.flags, 1);
                EXPECT_EQ(m.mode_u, 49);
                EXPECT_EQ(m.action_u, swim ? 3 : 0) << row;
            } else {
                EXPECT_EQ(m.mode_l, 49);
                EXPECT_EQ(m.action_l, swim ? 4 : air ? 2 : 1) << row;
                EXPECT_EQ(m.act, swim || air ? 7 : 0) << row;
            }
            const PlAtckEntry& s = Pl0e_Atck_Sshl_Dat.entry[row][col];
            if (swim) {
                EXPECT_EQ(s.mode_u, 50);
                EXPECT_EQ(s.action_u, 2);
                EXPECT_EQ(s.flags, 1);
            } else {
                EXPECT_EQ(s.mode_l, 50);
                EXPECT_EQ(s.action_l, air ? 1 : 0) << row;
                EXPECT_EQ(s.act, air ? 7 : 0) << row;
            }
        }
    }
    EXPECT_EQ(Pl0eL_jmp_tbl[0], &pl0eL_norm_atck);
    EXPECT_EQ(Pl0eL_jmp_tbl[1], &pl0eL_main_shot);
    EXPECT_EQ(Pl0eL_jmp_tbl[2], &pl0eL_sub_shot);
    EXPECT_EQ(Pl0eU_jmp_tbl[1], &pl0eU_main_shot);
    EXPECT_EQ(Pl0eU_jmp_tbl[2], &pl0eU_sub_shot);
    EXPECT_EQ(Pl0eL_jmp_tbl[6], &platL_turn_norm);
    EXPECT_EQ(Pl0eL_jmp_tbl[7], &platL_turn_jump);
    EXPECT_EQ(Pl0eU_jmp_tbl[0], &plnmU_footwork);
}

// Hit lists and event cameras by group-2 entry; every melee entry puts the
// weapon-in-hand byte to 0, the shot entries keep it.
TEST(Type0eTables, HitListsAndEventCamerasByEntry) {
    const PlMotList& g2 = Pl0e_Mot_Tbl.group[2];
    const PlMotList& g3 = Pl0e_Mot_Tbl.group[3];
    ASSERT_EQ(g2.count, 32);
    ASSERT_EQ(g3.count, 32);
    const u8 hit[12] = {0x80, 0, 1, 2, 3, 4, 0x80, 5, 6, 7, 8, 9};
    const u8 cam[12] = {0, 0, 0, 3, 1, 5, 0, 4, 1, 6, 0, 0};
    for (int n = 0; n < 12; n++) {
        EXPECT_EQ(g2.entry[n].hit_list, hit[n]) << n;
        EXPECT_EQ(g2.entry[n].ex_cam, cam[n]) << n;
        EXPECT_EQ(g2.entry[n].weapon_in_hand, 0) << n;
        EXPECT_EQ(g2.entry[n].motion_l, n);
    }
    for (int n = 0; n < 32; n++) EXPECT_EQ(g3.entry[n].weapon_in_hand, 2) << n;
}

}  // namespace
