// Type 0x0d in the duel: the arms stretched through the limb IK against the
// families' schedules (double thrust, leaping strike, punch combo, step
// thrusts, boost strike), the hands moving out along the forearms, growth
// stopping at a live set object, the arms drawn unstretched once no family
// shows them; the jump strike's flight and brake; the boost strike's rebound
// chaining into the jump strike; the head gun's burst from the standing body
// and the upper body, under water and empty; the hand shot; the tables.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0d.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"

namespace {

using duel::calls_in;
using duel::hold_lock;
using duel::in;

f32 dist3(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Rec : duel::BodyRec {
    f32 stretch2, stretch3, len_a, len_b;
    f32 reach2, reach3;   // hand of limb 2 / limb 3 from its shoulder
    s8 side_u, move_state, face;
    u8 hit;
    u32 parts;
    s8 hand;
    s16 vital;   // the dummy's
};
// The record of slot 0 at the end of the update (after the pose), with a
// trace line of the arms, hands, chest and head.
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    const Pl0dArea* a = pl0d::area(u);
    r.stretch2 = u->ik_stretch2;
    r.stretch3 = u->ik_stretch3;
    r.len_a = a->arm_len_a;
    r.len_b = a->arm_len_b;
    const f32* hand2 = u->parts_mtx[10][3];
    const f32* hand3 = u->parts_mtx[6][3];
    r.reach2 = dist3(hand2, u->parts_mtx[7][3]);
    r.reach3 = dist3(hand3, u->parts_mtx[3][3]);
    r.side_u = u->mot_u.mirror;
    r.move_state = u->obj.boost_count;
    r.face = u->face_mode;
    r.hit = u->obj.given_hit;
    r.parts = u->part_bits;
    r.hand = u->weapon_in_hand;
    r.vital = pl_work(1)->obj.vital;
    KX_TRACE("t0d %u stretch %.3f %.3f len %.3f %.3f hand2 %.3f %.3f %.3f hand3 %.3f %.3f %.3f chest %d %d head %d %d "
             "speed %.4f vy %.4f pos %.3f %.3f %.3f hit %02x face %d",
             n, double(r.stretch2), double(r.stretch3), double(r.len_a), double(r.len_b), double(hand2[0]),
             double(hand2[1]), double(hand2[2]), double(hand3[0]), double(hand3[1]), double(hand3[2]),
             u->chest_pitch, u->chest_yaw, u->head_x, u->head_y, double(r.speed), double(r.vel_y),
             double(r.pos[0]), double(r.pos[1]), double(r.pos[2]), r.hit, r.face);
    return r;
}

struct Type0dRun : duel::RecRun<Rec> {
    explicit Type0dRun(f32 distance, s32 side = 0) : RecRun(0x0d, distance, side, rec_of) {}
};

using duel::before_move;
void enter(PlWork* u, s8 mode, u8 action, s16 act) { duel::enter_family(u, mode, action, act, 0x0d); }

// A family entered at update 303 with the lock held (or dropped), in the air
// after a lift of `lift` at 300; `each`(n) runs before the move as well.
struct Entered {
    Type0dRun r;
    Entered(f32 distance, u8 action, s16 act, f32 lift = 0.0f, bool lock = true,
            std::function<void(u32)> each = {}, u32 last = 480, std::vector<u32> frames = {},
            const char* frames_name = nullptr)
        : r(distance) {
        r.d.lock = lock;
        before_move(r, last, [action, act, lift, lock, each](u32 n) {
            PlWork* u = pl_work(0);
            if (lock) {
                hold_lock();
            } else {
                u->lock_target = nullptr;
                u->obj.target = u->obj.target2 = nullptr;
            }
            if (lift > 0.0f && n == 300) {
                u->obj.pos[1] += lift;
                u->obj.old_pos[1] = u->obj.pos[1];
                PlSetFallL(u);
                PlSetFallU(u);
            }
            if (n == 303) enter(u, 48, action, act);
            if (each) each(n);
        });
        if (frames_name) r.d.golden_frames(frames, "unit/types/type0d", frames_name);
        r.d.run(last);
    }
};

// The update at which a family first shows both arms at least `len` out
// (for the pictures: found by a first run).
u32 arms_out_at(u8 action, f32 len) {
    Entered probe(12.0f, action, 0);
    const Rec* x = probe.r.first([len](const Rec& x) { return x.stretch2 >= len || x.stretch3 >= len; });
    return x ? x->update : 0;
}

// The family copies the lengths into the stretch before its phase runs, so
// every update of it draws the lengths the update before left; the first
// update after it draws the arms unstretched.
void expect_shown_then_dropped(const Type0dRun& r, u8 action, bool both) {
    const Rec* last = nullptr;
    for (const Rec& x : r.recs) {
        if (x.mode_l != 48 || x.act_l != action) continue;
        const Rec* b = r.at(x.update - 1);
        if (b && b->mode_l == 48 && b->act_l == action) {
            EXPECT_FLOAT_EQ(x.stretch2, b->len_a) << x.update;
            if (both) { EXPECT_FLOAT_EQ(x.stretch3, b->len_b) << x.update; }
        }
        if (!both) { EXPECT_EQ(x.stretch3, 0.0f) << x.update; }
        last = &x;
    }
    ASSERT_NE(last, nullptr);
    const Rec* after = r.at(last->update + 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->stretch2, 0.0f);
    EXPECT_EQ(after->stretch3, 0.0f);
}

// ---- norm00: both arms to 15 at 3.0 from upper frame 12 ---------------------------------------

TEST(Type0dArms, TheDoubleThrustStretchesBothArmsThroughTheIK) {
    const u32 picture = arms_out_at(0, 15.0f);
    ASSERT_NE(picture, 0u);
    Entered e(12.0f, 0, 0, 0.0f, true, {}, 480, {picture}, "type0d_norm00");
    const Type0dRun& r = e.r;
    const Rec* turn = r.first([](const Rec& x) { return in(x, 48, 0, 1); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->grp_l, 0);
    EXPECT_EQ(turn->mot_l, 12);
    EXPECT_EQ(turn->blend_l, 9);
    EXPECT_FLOAT_EQ(turn->speed, 0.3f);
    const Rec* main = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mot_l, 1);
    EXPECT_FLOAT_EQ(main->speed, 0.67228f);
    // Growth from frame 12 by 3.0 (normal speed) to 15, the lengths shown.
    f32 prev = 0.0f;
    const f32 rest2 = r.recs.front().reach2;
    const f32 rest3 = r.recs.front().reach3;
    bool reached = false;
    for (const Rec& x : r.recs) {
        if (!(x.mode_l == 48 && x.act_l == 0 && x.phase_l >= 2)) continue;
        if (x.phase_l == 2 && x.key_u < 12.0f) { EXPECT_EQ(x.len_a, 0.0f) << x.update; }
        if (x.phase_l == 2 && x.key_u >= 12.0f) {
            EXPECT_FLOAT_EQ(x.len_a, std::min(prev + 3.0f, 15.0f)) << x.update;
            EXPECT_FLOAT_EQ(x.len_b, x.len_a);
        }
        if (x.phase_l == 3) { EXPECT_LE(x.len_a, prev) << x.update; }   // shrinking at 2.5
        if (x.len_a >= 15.0f) {
            reached = true;
            // The hands are out along the forearms by nearly the stretch.
            EXPECT_GT(x.reach2 - rest2, 10.0f) << x.update;
            EXPECT_GT(x.reach3 - rest3, 10.0f) << x.update;
        }
        prev = x.len_a;
    }
    EXPECT_TRUE(reached);
    expect_shown_then_dropped(r, 0, true);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, main->update);
    ASSERT_NE(end, nullptr);
    EXPECT_GT(end->len_a + end->len_b, -5.0f);   // the lengths are kept in the area
    if (!harness_compare_trace(r.d.trace, "type0d_norm00", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// A strike that touched a live set object (hit 0x20 without 0x80) stops
// growing where it is; guarded (0x80) or with the object gone it grows on.
TEST(Type0dArms, GrowthStopsAtALiveSetObject) {
    static ObjWork set_obj{};
    struct Case {
        u8 hit;
        u8 alive, kind;
        bool stops;
    };
    for (const Case c : {Case{0x20, 1, OBJ_SET, true}, Case{0xa0, 1, OBJ_SET, false}, Case{0x20, 0, OBJ_SET, false},
                         Case{0x20, 1, OBJ_MECH, false}}) {
        SCOPED_TRACE(int(c.hit) * 1000 + c.alive * 100 + c.kind);
        set_obj.alive = c.alive;
        set_obj.kind = c.kind;
        // From upper frame 14 of the thrust on, the arms have met the object.
        Entered e(60.0f, 0, 0, 0.0f, true, [c](u32) {
            PlWork* u = pl_work(0);
            if (!(u->mode_l == 48 && u->act_l.action == 0 && u->act_l.phase == 2 && u->mot_u.key_time >= 14.0f))
                return;
            u->obj.given_hit = c.hit;
            u->obj.last_victim = &set_obj;
        });
        // Injected from the update after the first one ending at frame 14 or later.
        const Rec* met = e.r.first([](const Rec& x) { return in(x, 48, 0, 2) && x.key_u >= 14.0f; });
        ASSERT_NE(met, nullptr);
        const Rec* next = e.r.at(met->update + 1);
        ASSERT_NE(next, nullptr);
        if (c.stops) {
            for (const Rec& x : e.r.recs)
                if (in(x, 48, 0, 2) && x.update > met->update) { EXPECT_FLOAT_EQ(x.len_a, met->len_a) << x.update; }
            // The closing phase still pulls them back.
            f32 least = met->len_a;
            for (const Rec& x : e.r.recs)
                if (in(x, 48, 0, 3)) least = std::min(least, x.len_a);
            EXPECT_LT(least, met->len_a);
        } else {
            EXPECT_GT(next->len_a, met->len_a);
        }
    }
}

// ---- norm01: arm a to 8 at 1.6, the leap --------------------------------------------------------

TEST(Type0dArms, TheLeapingStrikeStretchesArmAAndLeaps) {
    Entered e(30.0f, 1, 0);
    const Type0dRun& r = e.r;
    const Rec* run_up = r.first([](const Rec& x) { return in(x, 48, 1, 2); });
    ASSERT_NE(run_up, nullptr);
    EXPECT_EQ(run_up->mot_l, 2);
    EXPECT_FLOAT_EQ(run_up->speed, 1.0f);
    const Rec* leap = r.first([](const Rec& x) { return in(x, 48, 1, 3); });
    ASSERT_NE(leap, nullptr);
    EXPECT_FLOAT_EQ(leap->vel_y, 1.0577f);
    EXPECT_GE(leap->key_u, 17.0f);
    EXPECT_EQ(calls_in(r.d.trace, leap->update, {"pl0d thruster"}),
              std::vector<std::string>{"pl0d thruster loop slot 0 entry 0 channel 3"});
    f32 prev = 0.0f;
    for (const Rec& x : r.recs) {
        if (!(x.mode_l == 48 && x.act_l == 1 && x.phase_l >= 2 && x.phase_l <= 3)) continue;
        EXPECT_EQ(x.len_b, 0.0f);
        if (x.key_u < 15.0f) { EXPECT_EQ(x.len_a, 0.0f) << x.update; }
        else if (x.key_u <= 23.0f) { EXPECT_FLOAT_EQ(x.len_a, std::min(prev + 1.6f, 8.0f)) << x.update; }
        else if (prev > 0.0f) { EXPECT_FLOAT_EQ(x.len_a, prev - 1.0f) << x.update; }
        prev = x.len_a;
    }
    // Under gravity x 1.5 the unit rises and comes down; the landing (2, 3).
    const Rec* land = r.first([](const Rec& x) { return in(x, 48, 1, 4); });
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->mot_l, 3);
    EXPECT_EQ(land->speed, 0.0f);
    EXPECT_EQ(land->air, 0);
    f32 top = 0.0f;
    for (const Rec& x : r.recs) top = std::max(top, x.pos[1] - r.recs.front().pos[1]);
    EXPECT_GT(top, 2.0f);
    expect_shown_then_dropped(r, 1, false);
    if (!harness_compare_trace(r.d.trace, "type0d_norm01", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// ---- renzoku00: the punches ---------------------------------------------------------------------

struct PunchCase {
    f32 first, second;   // upper frame of the press in punch 1 and punch 2 (-1 none)
    int punches;
    s8 end_blend;
};
class Type0dPunch : public ::testing::TestWithParam<PunchCase> {};

TEST_P(Type0dPunch, WindowsBranchesAndTheArmBySide) {
    const PunchCase c = GetParam();
    Type0dRun r(12.0f);
    auto press_at = [](u8 sub, f32 f) {
        return duel::Press{[sub, f](const PlWork* u) {
                               return u->mode_l == 48 && u->act_l.action == 4 && u->act_l.phase == 3 &&
                                      u->act_l.sub == sub && u->mot_u.key_time >= f;
                           },
                           kPadMelee};
    };
    if (c.first >= 0.0f) r.d.presses.push_back(press_at(0, c.first));
    if (c.second >= 0.0f) r.d.presses.push_back(press_at(1, c.second));
    before_move(r, 460, [](u32 n) {
        hold_lock();
        if (n == 303) enter(pl_work(0), 48, 4, 0);
    });
    r.d.run(460);
    const Rec* p1 = r.first([](const Rec& x) { return in(x, 48, 4, 3) && x.sub_l == 0; });
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->blend_l, 4);
    const Rec* p2 = r.first([](const Rec& x) { return in(x, 48, 4, 3) && x.sub_l == 1; });
    const Rec* p3 = r.first([](const Rec& x) { return in(x, 48, 4, 3) && x.sub_l == 2; });
    EXPECT_EQ(p2 != nullptr, c.punches >= 2);
    EXPECT_EQ(p3 != nullptr, c.punches >= 3);
    if (p2) {
        EXPECT_FLOAT_EQ(r.at(p2->update - 1)->key_u + 1.0f, 19.0f);
        EXPECT_EQ(p2->mot_l, p1->mot_l == 6 ? 7 : 9);
        EXPECT_EQ(p2->blend_l, 4);
        EXPECT_FLOAT_EQ(p2->speed, 0.51714f);
    }
    if (p3) {
        EXPECT_FLOAT_EQ(r.at(p3->update - 1)->key_u + 1.0f, 20.0f);
        EXPECT_EQ(p3->blend_l, 2);
        EXPECT_FLOAT_EQ(p3->speed, 0.8842857f);
    }
    // The punch's arm follows the side byte; the other one stays in.
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 4, 3) || x.sub_l == 2) continue;
        const f32 moving = x.side_u == 0 ? x.len_a : x.len_b, other = x.side_u == 0 ? x.len_b : x.len_a;
        EXPECT_LE(moving, x.sub_l == 0 ? 6.0f + 2.0f : 8.0f + 2.0f) << x.update;
        EXPECT_LE(other, 12.0f) << x.update;
        const Rec* b = r.at(x.update - 1);
        EXPECT_FLOAT_EQ(x.stretch2, b->len_a);
        EXPECT_FLOAT_EQ(x.stretch3, b->len_b);
    }
    const Rec* p1_peak = r.first([](const Rec& x) { return in(x, 48, 4, 3) && x.sub_l == 0 && x.key_u >= 16.0f; });
    ASSERT_NE(p1_peak, nullptr);
    EXPECT_GT(p1_peak->side_u == 0 ? p1_peak->len_a : p1_peak->len_b, 0.0f);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, p1->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.end_blend);
    if (c.punches == 3 && c.first == 0.0f && !harness_compare_trace(r.d.trace, "type0d_punch", "unit/types/type0d"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type0d, Type0dPunch,
                         ::testing::Values(PunchCase{0.0f, 0.0f, 3, 6},     // the windows' first frames
                                           PunchCase{18.0f, 19.0f, 3, 6},   // their last frames
                                           PunchCase{19.0f, -1.0f, 1, 15},  // at the first window's end
                                           PunchCase{5.0f, 20.0f, 2, 4},    // at the second window's end
                                           PunchCase{-1.0f, -1.0f, 1, 15}));

// The dash toward a target beyond 20 does not move before upper frame 7.
TEST(Type0dPunchDash, TheDashWaitsForFrameSevenAndEndsWithinTwenty) {
    Type0dRun r(60.0f);
    before_move(r, 420, [](u32 n) {
        hold_lock();
        if (n == 303) enter(pl_work(0), 48, 4, 0);
    });
    r.d.run(420);
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 4, 2); });
    ASSERT_NE(dash, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.7f);
    for (const Rec& x : r.recs)
        if (in(x, 48, 4, 2) && x.key_u < 7.0f) {
            const Rec* b = r.at(x.update - 1);
            EXPECT_FLOAT_EQ(x.pos[2], b->pos[2]) << x.update;
        }
    const Rec* p1 = r.first([](const Rec& x) { return in(x, 48, 4, 3); });
    ASSERT_NE(p1, nullptr);
    EXPECT_LT(r.d.at(p1->update)->dist, 20.0f + 1.7f);
}

// ---- step00: arm a to 6, then arm b to 9 --------------------------------------------------------

TEST(Type0dArms, TheStepThrustsStretchArmAThenArmB) {
    const u32 picture = arms_out_at(5, 9.0f);
    ASSERT_NE(picture, 0u);
    Entered e(12.0f, 5, 0, 0.0f, true, {}, 480, {picture}, "type0d_step00");
    const Type0dRun& r = e.r;
    const Rec* main = r.first([](const Rec& x) { return in(x, 48, 5, 2); });
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mot_l, 10);
    EXPECT_FLOAT_EQ(main->speed, 0.8f);
    f32 max_a = 0.0f, max_b = 0.0f;
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 5, 2)) continue;
        if (x.key_u < 31.0f) { EXPECT_EQ(x.len_b, 0.0f) << x.update; }
        if (x.key_u >= 31.0f) { EXPECT_EQ(x.len_a, 0.0f) << x.update; }   // back in before the second
        max_a = std::max(max_a, x.len_a);
        max_b = std::max(max_b, x.len_b);
    }
    EXPECT_FLOAT_EQ(max_a, 6.0f);
    EXPECT_FLOAT_EQ(max_b, 9.0f);
    // The hit bits clear as lower frame 31 passes.
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 5, 2) && x.key_l >= 31.0f; });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->hit, 0);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, main->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 3);
    expect_shown_then_dropped(r, 5, true);
    if (!harness_compare_trace(r.d.trace, "type0d_step00", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// ---- jump00 and boost00 -----------------------------------------------------------------------

// With the target beyond 20 the jump strike flies for 15 updates at 2.4,
// strikes braked to a third (/ 2.85) and falls; the arms stay in.
TEST(Type0dStrike, TheJumpStrikeFliesThenStrikesWhereItIs) {
    Entered e(120.0f, 2, 7, 30.0f);
    const Rec* flight = e.r.first([](const Rec& x) { return in(x, 48, 2, 2); });
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->grp_l, 0);
    EXPECT_EQ(flight->mot_l, 6);
    const Rec* strike = e.r.first([](const Rec& x) { return in(x, 48, 2, 3); });
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->mot_l, 4);
    EXPECT_EQ(strike->vel_y, 0.0f);
    const Rec* before = e.r.at(strike->update - 1);
    EXPECT_NEAR(strike->speed, before->speed / 2.85f, 0.05f);
    EXPECT_NEAR(f32(strike->update - flight->update), 15.0f, 1.0f);
    for (const Rec& x : e.r.recs) {
        EXPECT_EQ(x.stretch2, 0.0f);
        EXPECT_EQ(x.stretch3, 0.0f);
    }
    const Rec* end = e.r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
    ASSERT_NE(end, nullptr);
    if (!harness_compare_trace(e.r.d.trace, "type0d_jump00", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// The boost strike reaching the dummy rebounds at 0.0875 of its speed rising
// 0.8; a melee press in the rebound chains into the jump strike.
TEST(Type0dStrike, TheBoostStrikeReboundsAndChainsIntoTheJumpStrike) {
    Type0dRun r(30.0f);
    r.d.presses.push_back({[](const PlWork* u) {
                               return u->mode_l == 48 && u->act_l.action == 3 && u->act_l.phase == 5;
                           },
                           kPadMelee});
    before_move(r, 520, [](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock();
        if (n == 300) {
            duel::aloft(u, 20.0f);
        }
        if (n == 303) enter(u, 48, 3, 7);
    });
    r.d.run(520);
    const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 3, 3); });
    ASSERT_NE(strike, nullptr);
    const Rec* hit = r.first([](const Rec& x) { return in(x, 48, 3, 4); });
    ASSERT_NE(hit, nullptr);
    const Rec* before = r.at(hit->update - 1);
    EXPECT_FLOAT_EQ(hit->vel_y, 0.8f);
    EXPECT_NEAR(hit->speed, before->speed * 0.0875f, 0.02f);
    f32 peak = 0.0f;
    for (const Rec& x : r.recs)
        if (x.mode_l == 48 && x.act_l == 3) peak = std::max(peak, x.len_a);
    EXPECT_GT(peak, 0.0f);
    EXPECT_LE(peak, 12.0f + 3.0f);
    const Rec* rebound = r.first([](const Rec& x) { return in(x, 48, 3, 5); });
    ASSERT_NE(rebound, nullptr);
    EXPECT_EQ(rebound->len_a, 0.0f);
    const Rec* jump = r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 2; }, rebound->update);
    ASSERT_NE(jump, nullptr);
    EXPECT_LT(r.recs.back().vital, r.recs.front().vital);
    if (!harness_compare_trace(r.d.trace, "type0d_boost00", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// ---- head gun -----------------------------------------------------------------------------------

// Held from a stand: the aim (3, 0), the fire motion (3, 1), then 8 rounds
// one every sixth update from rows 15 to 18 with flashes 50 to 53, the head
// held straight; the close (3, 2) ending with blend 7.
TEST(Type0dHeadGun, AHeldBurstFiresEightRoundsInFortyThreeUpdates) {
    Type0dRun r(60.0f);
    r.d.config.script = "300-420 1 square\n";
    r.d.run(480, [](u32) { hold_lock(); });
    std::vector<u32> at;
    for (u32 n = duel::kRecord; n <= 480; n++)
        for (const std::string& l : calls_in(r.d.trace, n, {"pl0d head"})) {
            at.push_back(n);
            (void)l;
        }
    ASSERT_EQ(at.size(), 8u);
    EXPECT_EQ(at.back() - at.front(), 42u);
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 6u);
    for (std::size_t i = 0; i < at.size(); i++) {
        const int barrel = 4 - int(i % 4);
        const std::string want = "pl0d head slot 0 row " + std::to_string(19 - barrel) + " flash " +
                                 std::to_string(54 - barrel) + " sound 1 vib 12 light 0";
        EXPECT_EQ(calls_in(r.d.trace, at[i], {"pl0d head"}), std::vector<std::string>{want});
        EXPECT_EQ(calls_in(r.d.trace, at[i], {"VibReq", "light3"}),
                  (std::vector<std::string>{"VibReq player 0 pattern 12", "light3 row 0 slot 0"}));
        EXPECT_EQ(r.at(at[i])->face, 1);
    }
    const Rec* fire = r.at(at.front());
    EXPECT_EQ(fire->mode_u, 49);
    EXPECT_EQ(fire->phase_u, 3);
    EXPECT_EQ(fire->grp_u, 3);
    EXPECT_EQ(fire->mot_u, 1);
    EXPECT_EQ(r.recs.back().rounds, r.recs.front().rounds - 8);
    const Rec* close = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 4; });
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->mot_u, 2);
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 49; }, close->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 7);
    if (!harness_compare_trace(r.d.trace, "type0d_headgun", "unit/types/type0d")) GTEST_SKIP() << "trace baseline written";
}

// A unit that walks during a standing burst goes on firing from the upper
// body, which follows the legs' motion; when it stops, the standing aim
// (3, 0) starts again on both halves.
TEST(Type0dHeadGun, TheBurstFollowsTheLegsAsTheyStartAndStop) {
    Type0dRun r(60.0f);
    r.d.config.script = "300-470 1 square\n335-350 1 up\n";
    r.d.run(480, [](u32) { hold_lock(); });
    const Rec* stand = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 3; });
    ASSERT_NE(stand, nullptr);
    const Rec* walk = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 1; }, stand->update);
    ASSERT_NE(walk, nullptr);
    EXPECT_NE(walk->grp_l, 3);
    EXPECT_EQ(walk->grp_u, walk->grp_l);
    EXPECT_EQ(walk->mot_u, walk->mot_l);
    const Rec* again = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 2; }, walk->update);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->grp_l, 3);
    EXPECT_EQ(again->mot_l, 0);
    EXPECT_EQ(again->grp_u, 3);
    EXPECT_EQ(again->mot_u, 0);
    // The shots go on from the upper body while walking.
    bool walking_shot = false;
    for (u32 n = walk->update; n < again->update; n++) walking_shot |= !calls_in(r.d.trace, n, {"pl0d head"}).empty();
    EXPECT_TRUE(walking_shot);
    if (!harness_compare_trace(r.d.trace, "type0d_headgun_walk", "unit/types/type0d"))
        GTEST_SKIP() << "trace baseline written";
}

// An empty gun clicks 8 times and the burst ends as with rounds.
TEST(Type0dHeadGun, AnEmptyBurstClicksEightTimes) {
    Type0dRun r(60.0f);
    r.d.config.script = "300-420 1 square\n";
    r.d.run(480, [](u32 n) {
        hold_lock();
        if (n == 299) pl_work(0)->weapon[0].rounds = 0;
    });
    EXPECT_EQ(r.d.lines("pl0d head slot 0 empty").size(), 8u);
    EXPECT_TRUE(r.d.lines("pl0d head slot 0 row").empty());
}

// Releasing the button ends the burst at once.
TEST(Type0dHeadGun, ReleasingEndsTheBurst) {
    Type0dRun r(60.0f);
    r.d.config.script = "300-340 1 square\n";
    r.d.run(420, [](u32) { hold_lock(); });
    const auto shots = r.d.lines("pl0d head slot 0 row");
    EXPECT_GT(shots.size(), 0u);
    EXPECT_LT(shots.size(), 8u);
    const Rec* close = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 4; });
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(shots.size(), 2u);   // at 332 and 338
    EXPECT_LE(close->update, 343u);
}

// Under water (action 1) the gun fires from rows 124 to 127 without a
// shooting motion (the upper body keeps the motion it had) and ends with the
// upper body synchronised.
TEST(Type0dHeadGun, UnderWaterRowsWithoutAMotion) {
    Type0dRun r(60.0f);
    r.d.config.script = "300-420 1 square\n";
    before_move(r, 480, [](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock();
        if (n == 303) {
            u->mode_u = 49;
            u->act_u.action = 1;
            u->act_u.phase = 0;
        }
    });
    r.d.run(480);
    const auto shots = r.d.lines("pl0d head slot 0 row");
    ASSERT_EQ(shots.size(), 8u);
    for (std::size_t i = 0; i < shots.size(); i++)
        EXPECT_NE(shots[i].find("row " + std::to_string(128 - (4 - int(i % 4))) + " "), std::string::npos) << shots[i];
    const Rec* first = r.first([](const Rec& x) { return x.mode_u == 49 && x.act_u == 1; });
    ASSERT_NE(first, nullptr);
    for (const Rec& x : r.recs)
        if (x.mode_u == 49 && x.act_u == 1) {
            EXPECT_EQ(x.grp_u, first->grp_u) << x.update;
            EXPECT_EQ(x.mot_u, first->mot_u) << x.update;
        }
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 49; }, first->update);
    ASSERT_NE(end, nullptr);
}

// ---- hand shot ----------------------------------------------------------------------------------

// On the ground: the aim (3, 3), the shot Shl02Set row 14 with flash 49,
// voice 1, sound 2, vibration 13, light 1, the recoil (3, 4), the close, blend
// 3; empty: a click and the close at once.
TEST(Type0dHandShot, TheGroundHandShot) {
    for (const bool empty : {false, true}) {
        Type0dRun r(60.0f);
        r.d.config.script = "300 1 r1\n";
        r.d.run(420, [empty](u32 n) {
            hold_lock();
            if (n == 299 && empty) pl_work(0)->weapon[1].rounds = 0;
        });
        const Rec* aim = r.first([](const Rec& x) { return in(x, 50, 0, 1); });
        ASSERT_NE(aim, nullptr) << empty;
        EXPECT_EQ(aim->grp_l, 3);
        EXPECT_EQ(aim->mot_l, 3);
        const Rec* shot = r.first([](const Rec& x) { return x.mode_l == 50 && x.phase_l >= 2; });
        ASSERT_NE(shot, nullptr);
        if (!empty) {
            EXPECT_EQ(shot->phase_l, 2);
            EXPECT_EQ(shot->mot_l, 4);
            EXPECT_EQ(calls_in(r.d.trace, shot->update, {"pl0d hand", "pi_voice_set", "VibReq", "light3"}),
                      (std::vector<std::string>{"pi_voice_set slot 0 event 1", "VibReq player 0 pattern 13",
                                                "light3 row 1 slot 0",
                                                "pl0d hand slot 0 row 14 flash 49 voice 1 sound 2 vib 13 light 1"}));
            EXPECT_EQ(r.d.lines("Shl02Set type 0 row 14").size(), 1u);
        } else {
            EXPECT_EQ(shot->phase_l, 3);
            EXPECT_EQ(shot->mot_l, 5);
            EXPECT_EQ(r.d.lines("pl0d hand slot 0 empty").size(), 1u);
        }
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 50; }, shot->update);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, 3);
        if (!empty && !harness_compare_trace(r.d.trace, "type0d_hand", "unit/types/type0d"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// ---- hooks and tables ---------------------------------------------------------------------------

TEST(Type0dTables, AttackEntriesByRow) {
    const s8 melee[14] = {4, 4, 4, 2, 4, 4, 0, 3, 1, 0, 3, 5, 6, 2};
    for (int row = 0; row < 14; row++) {
        const bool air = row == 3 || row == 7 || row == 13, swim = row == 10;
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl0d_Atck_Norm_Dat.entry[row][col];
            EXPECT_EQ(n.act, air || swim ? 7 : 0) << row;
            EXPECT_EQ(n.flags, 3);
            EXPECT_EQ(n.mode_u, -2);
            EXPECT_EQ(n.mode_l, 48);
            EXPECT_EQ(n.action_l, melee[row]) << row;
            const PlAtckEntry& m = Pl0d_Atck_Mshl_Dat.entry[row][col];
            EXPECT_EQ(m.act, -1);
            EXPECT_EQ(m.flags, 1);
            if (row == 4) {
                EXPECT_EQ(m.mode_u, -2);
                EXPECT_EQ(m.mode_l, 51);
            } else {
                EXPECT_EQ(m.mode_u, 49);
                EXPECT_EQ(m.action_u, swim ? 1 : 0) << row;
                EXPECT_EQ(m.mode_l, -1);
            }
            const PlAtckEntry& s = Pl0d_Atck_Sshl_Dat.entry[row][col];
            EXPECT_EQ(s.act, air || swim ? 7 : 0);
            EXPECT_EQ(s.mode_u, -2);
            EXPECT_EQ(s.mode_l, 50);
            EXPECT_EQ(s.action_l, swim ? 2 : air ? 1 : 0) << row;
        }
    }
    EXPECT_EQ(Pl0dL_jmp_tbl[0], &pl0dL_atck_norm);
    EXPECT_EQ(Pl0dU_jmp_tbl[1], &pl0dU_atck_mshl);
    EXPECT_EQ(Pl0dL_jmp_tbl[2], &pl0dL_atck_sshl);
    EXPECT_EQ(Pl0dL_jmp_tbl[6], &plnmL_footwork);   // no turn slots
    EXPECT_EQ(Pl0dU_jmp_tbl[0], &plnmU_footwork);
}

// In play the bare parts (0x40, 0x400) show while the weapon byte the
// motions set is 0: the hand shot's motions hold the weapon, the melee's not.
TEST(Type0dTables, TheBarePartsFollowTheWeaponByte) {
    Type0dRun r(60.0f);
    r.d.config.script = "300 1 r1\n";
    before_move(r, 460, [](u32 n) {
        hold_lock();
        if (n == 380) enter(pl_work(0), 48, 0, 0);
    });
    r.d.run(460);
    bool held = false, bare = false;
    for (const Rec& x : r.recs) {
        EXPECT_EQ(x.parts & pl0d::kBareParts, x.hand == 0 ? pl0d::kBareParts : 0u) << x.update;
        if (x.mode_l == 50 && x.grp_l == 3) held |= x.hand == 1;
        if (x.mode_l == 48 && x.grp_l == 2) bare |= x.hand == 0;
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(bare);
}

}  // namespace
