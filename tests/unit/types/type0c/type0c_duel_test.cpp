// Type 0x0c in the duel: the three-hit combo with its windows, branches,
// stops and blends, the dash's flames and sound; the two-swing combo's
// window; the jump, boost and step strikes; the main salvo and the sub
// weapon's pair from the upper body and with the whole body; the under-water
// strike and shots in stage 1's basin ending into swimming with the lever
// held; the tables.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0c.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"

namespace {

using duel::Duel;

struct Rec : duel::BodyRec {
    s8 flames, move_state;
    u8 hit;
    s16 vital;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.flames = u->obj.boost_mask;
    r.move_state = u->obj.boost_count;
    r.hit = u->obj.given_hit;
    r.vital = pl_work(1)->obj.vital;
    return r;
}

struct Type0cRun : duel::RecRun<Rec> {
    Type0cRun(f32 distance, s32 side = 0) : RecRun(0x0c, distance, side, rec_of) {}
};

using duel::in;
const Rec* end_after(const Type0cRun& r, const Rec* from, s8 mode) {
    return r.first([mode](const Rec& x) { return x.mode_l != mode; }, from->update);
}
using duel::calls_in;
using duel::hold_lock;
using duel::before_move;
void drop_lock() {
    PlWork* u = pl_work(0);
    u->lock_target = nullptr;
    u->obj.target = u->obj.target2 = nullptr;
}
// Starts a family as attack selection does, with the type's dash row.
void enter(PlWork* u, s8 mode, u8 action, s16 act) { duel::enter_family(u, mode, action, act, 0x0c); }
duel::Press melee_press_at(u8 action, u8 phase, u8 sub, f32 frame) {
    return {[action, phase, sub, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->act_l.sub == sub && u->mot_u.blend == 0 && u->mot_u.key_time >= frame;
            },
            kPadMelee};
}

// ---- three-hit combo --------------------------------------------------------------------------

struct ComboCase {
    f32 first, second;   // upper frame of the press in hit 0 and hit 1 (0 none)
    int hits;
    s8 end_blend;
};
class Type0cCombo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(Type0cCombo, WindowsOnTheUpperFrameBranchesAndStopsOnTheLower) {
    const ComboCase c = GetParam();
    Type0cRun r(60.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first > 0.0f) r.d.presses.push_back(melee_press_at(0, 3, 0, c.first));
    if (c.second > 0.0f) r.d.presses.push_back(melee_press_at(0, 3, 1, c.second));
    r.d.run(480, [](u32) { hold_lock(); });
    // The dash: flames 7, common sound 12, speed 1.6; it ends within 15.
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->flames, pl0c::kFlightFlames);
    EXPECT_FLOAT_EQ(dash->speed, 1.6f);
    EXPECT_EQ(dash->grp_l, 0);
    EXPECT_EQ(dash->mot_l, 12);
    EXPECT_EQ(calls_in(r.d.trace, dash->update, {"pl0c dash"}),
              std::vector<std::string>{"pl0c dash slot 0 sound 12"});
    for (const Rec& x : r.recs)
        if (in(x, 48, 0, 2) && x.update > dash->update) {
            EXPECT_EQ(x.move_state, 2) << x.update;
            EXPECT_LE(x.key_l, 4.0f) << x.update;   // the dash pose holds from frame 4
        }
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_LT(r.d.at(first->update)->dist, 15.0f + 1.6f);
    EXPECT_EQ(first->mot_l, 0);
    EXPECT_FLOAT_EQ(first->speed, 0.3147727f);
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 3) && x.sub_l == 1; });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 3) && x.sub_l == 2; });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    // Hit 0 stops at lower frame 44 when it runs to its end.
    if (!second)
        for (const Rec& x : r.recs)
            if (in(x, 48, 0, 3) && x.sub_l == 0 && x.blend_l == 0 && x.key_l >= 44.0f) { EXPECT_EQ(x.speed, 0.0f); }
    if (second) {
        const Rec* before = r.at(second->update - 1);
        EXPECT_FLOAT_EQ(before->key_l + 1.0f, 28.0f);
        EXPECT_EQ(second->mot_l, 4);
        EXPECT_EQ(second->blend_l, 2);
        EXPECT_FLOAT_EQ(second->speed, 0.5067273f);
    }
    if (third) {
        const Rec* before = r.at(third->update - 1);
        EXPECT_FLOAT_EQ(before->key_l + 1.0f, 12.0f);
        EXPECT_EQ(third->mot_l, 1);
        EXPECT_FLOAT_EQ(third->speed, 0.7357296f);
        for (const Rec& x : r.recs)
            if (in(x, 48, 0, 3) && x.sub_l == 2 && x.key_l >= 27.0f) { EXPECT_EQ(x.speed, 0.0f) << x.update; }
    }
    const Rec* end = end_after(r, first, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.end_blend);
    EXPECT_LT(r.recs.back().vital, r.recs.front().vital);   // the strikes reached the dummy
    if (c.hits == 3 && c.first == 10.0f && !harness_compare_trace(r.d.trace, "type0c_combo", "unit/types/type0c"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type0c, Type0cCombo,
                         ::testing::Values(ComboCase{10.0f, 2.0f, 3, 8},    // the windows' first frames
                                           ComboCase{27.0f, 11.0f, 3, 8},   // their last frames
                                           ComboCase{28.0f, 0.0f, 1, 9},    // at the first window's end
                                           ComboCase{12.0f, 12.0f, 2, 17},  // at the second window's end
                                           ComboCase{0.0f, 0.0f, 1, 9}));

// Within 15 when the turn completes (or without a target) hit 0 starts from
// the turn: no dash motion and no sound.
TEST(Type0cCombo, NearTheTargetTheDashIsSkipped) {
    for (const bool lock : {true, false}) {
        Type0cRun r(lock ? 10.0f : 400.0f);
        r.d.lock = lock;
        r.d.config.script = "300 1 triangle\n";
        before_move(r, 400, [lock](u32) {
            if (lock) hold_lock();
            else drop_lock();
        });
        r.d.run(400);
        const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
        ASSERT_NE(first, nullptr) << lock;
        EXPECT_TRUE(in(*r.at(first->update - 1), 48, 0, 1)) << lock;
        EXPECT_TRUE(r.d.lines("pl0c dash").empty()) << lock;
    }
}

// ---- two-swing combo --------------------------------------------------------------------------

// A press in the follow-through's upper frames [12, 41) gives the second
// swing at frame 41; the second swing's follow-through never gives a third.
TEST(Type0cSwing, TheSecondSwingOnlyOnAPressInTwelveToFortyOne) {
    for (const f32 press : {11.0f, 12.0f, 40.0f, 41.0f}) {
        Type0cRun r(12.0f);
        r.d.presses.push_back({[press](const PlWork* u) {
                                   return u->mode_l == 48 && u->act_l.action == 2 && u->act_l.phase == 4 &&
                                          u->mot_u.key_time >= press;
                               },
                               kPadMelee});
        r.d.presses.push_back({[](const PlWork* u) {
                                   return u->mode_l == 48 && u->act_l.action == 2 && u->act_l.phase == 6 &&
                                          u->mot_u.key_time >= 20.0f;
                               },
                               kPadMelee});
        r.d.run(520, [](u32 n) {
            hold_lock();
            if (n == 300) enter(pl_work(0), 48, 2, 0);
        });
        const Rec* swing = r.first([](const Rec& x) { return in(x, 48, 2, 3); });
        ASSERT_NE(swing, nullptr) << press;
        EXPECT_EQ(swing->mot_l, 2);
        EXPECT_FLOAT_EQ(swing->speed, 0.5625f);
        const Rec* follow = r.first([](const Rec& x) { return in(x, 48, 2, 4); });
        ASSERT_NE(follow, nullptr);
        EXPECT_GE(follow->key_u, 4.0f);
        EXPECT_FLOAT_EQ(follow->speed, 0.1762195f);
        const Rec* second = r.first([](const Rec& x) { return in(x, 48, 2, 5); });
        const bool want = press >= 12.0f && press < 41.0f;
        EXPECT_EQ(second != nullptr, want) << press;
        if (second) {
            EXPECT_EQ(second->mot_l, 3);
            EXPECT_EQ(second->blend_l, 2);
            EXPECT_GE(r.at(second->update - 1)->key_u, 41.0f);
        }
        // The follow-through stops at upper frame 86 and ends with blend 4.
        for (const Rec& x : r.recs)
            if ((in(x, 48, 2, 4) || in(x, 48, 2, 6)) && x.key_u >= 87.0f) { EXPECT_EQ(x.speed, 0.0f) << x.update; }
        const Rec* end = end_after(r, swing, 48);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, 4);
        EXPECT_TRUE(in(*r.at(end->update - 1), 48, 2, want ? 6 : 4)) << press;
    }
}

// ---- jump, boost and step strikes -------------------------------------------------------------

// Starts `action` at update 303, in the air after a lift of 30 at 300 when
// `air`, with or without the lock held.
struct Entered {
    Type0cRun r;
    Entered(f32 distance, u8 action, s16 act, bool air, bool lock = true) : r(distance) {
        r.d.lock = lock;
        before_move(r, 560, [action, act, air, lock](u32 n) {
            PlWork* u = pl_work(0);
            if (lock) hold_lock();
            else drop_lock();
            if (air && n == 300) {
                duel::aloft(u, 30.0f);
            }
            if (n == 303) enter(u, 48, action, act);
        });
        r.d.run(560);
    }
};

// The jump strike homes at 2.0/2.0 with flames 7, strikes within 8 (or at
// upper frame 26) braking by 1.5 over 16 updates, and falls with flames 4.
TEST(Type0cStrike, TheJumpStrikeHomesBrakesAndFalls) {
    Entered e(40.0f, 6, 7, true);
    const Rec* flight = e.r.first([](const Rec& x) { return in(x, 48, 6, 2); });
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->flames, 7);
    const Rec* term = e.r.first([](const Rec& x) { return in(x, 48, 6, 3); });
    ASSERT_NE(term, nullptr);
    const Rec* before = e.r.at(term->update - 1);
    EXPECT_NEAR(term->accel, -term->speed / 16.0f, 1e-4f);
    EXPECT_LT(term->speed, before->speed);
    const Rec* end = end_after(e.r, term, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->flames, 4);
    EXPECT_TRUE(in(*e.r.at(end->update - 1), 48, 6, 3));
    if (!harness_compare_trace(e.r.d.trace, "type0c_jump", "unit/types/type0c")) GTEST_SKIP() << "trace baseline written";
}

// The boost strike flies at 2.5 rising 1.0 until its hit stops the homing,
// brakes by 4 and ends with flames 4; without a target it flies straight.
TEST(Type0cStrike, TheBoostStrikeBrakesByFourOnItsHit) {
    for (const bool lock : {true, false}) {
        Entered e(lock ? 30.0f : 400.0f, 10, 7, true, lock);
        const Rec* main = e.r.first([](const Rec& x) { return in(x, 48, 10, 2); });
        ASSERT_NE(main, nullptr) << lock;
        if (!lock) { EXPECT_FLOAT_EQ(main->speed, 2.5f); }
        const Rec* done = e.r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 10 && x.phase_l >= 3; });
        ASSERT_NE(done, nullptr) << lock;
        EXPECT_EQ(done->flames, 4);
        EXPECT_NEAR(done->accel, -done->speed / 16.0f, 1e-4f);
        if (lock) {
            EXPECT_NE(done->hit, 0);
            EXPECT_LT(e.r.recs.back().vital, e.r.recs.front().vital);
        }
        ASSERT_NE(end_after(e.r, done, 48), nullptr);
    }
}

// The step strike: flames 7 as it begins, the crouch to upper frame 5, the
// flight, braking by 4 with flames 4 and the landing, blend 11.
TEST(Type0cStrike, TheStepStrikeFliesAndLands) {
    Entered e(30.0f, 5, 0, false);
    const Rec* turn = e.r.first([](const Rec& x) { return in(x, 48, 5, 1); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->flames, 7);
    const Rec* flight = e.r.first([](const Rec& x) { return in(x, 48, 5, 2) && x.sub_l == 1; });
    ASSERT_NE(flight, nullptr);
    EXPECT_GE(flight->key_u, 5.0f);
    const Rec* done = e.r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 5 && x.phase_l >= 3; });
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->flames, 4);
    const Rec* end = end_after(e.r, done, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 11);
}

// ---- shots ------------------------------------------------------------------------------------

// The main weapon on the ground (target outside the cone: the row's entry is
// the whole body in any case): the salvo at upper frame 16 with rows 0 and 1,
// flashes 30 and 31, voice 0, sound 3, light 1, then the pause of 20 after
// the motion, ending with blend 10. A picture at the salvo.
TEST(Type0cShot, TheMainSalvo) {
    Type0cRun r(60.0f);
    r.d.config.script = "300 1 square\n";
    u32 picture = 0;
    {
        Type0cRun probe(60.0f);
        probe.d.config.script = r.d.config.script;
        probe.d.run(360, [](u32) { hold_lock(); });
        const Rec* p = probe.first([](const Rec& x) { return in(x, 49, 1, 3); });
        ASSERT_NE(p, nullptr);
        picture = p->update;
    }
    r.d.golden_frames({picture}, "unit/types/type0c", "type0c_salvo");
    r.d.run(420, [](u32) { hold_lock(); });
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 1, 3); });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->grp_u, 3);
    EXPECT_EQ(fire->mot_u, 0);
    EXPECT_FLOAT_EQ(r.at(fire->update - 1)->key_u + 1.0f, 16.0f);
    EXPECT_FLOAT_EQ(fire->timer, 20.0f);
    EXPECT_EQ(fire->rounds, r.recs.front().rounds - 1);
    const std::vector<std::string> want = {"Shl08Set slot 0 row 0", "Shl08Set slot 0 row 1",
                                           "pi_voice_set slot 0 event 0", "light3 row 1 slot 0",
                                           "pl0c salvo slot 0 rows 0 1 flash 30 31 voice 0 sound 3 light 1 pause 20"};
    EXPECT_EQ(calls_in(r.d.trace, fire->update, {"Shl08Set slot", "pi_voice_set", "light3", "pl0c salvo"}), want);
    const Rec* end = end_after(r, fire, 49);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 10);
    if (!harness_compare_trace(r.d.trace, "type0c_salvo", "unit/types/type0c")) GTEST_SKIP() << "trace baseline written";
}

// The salvo in the air (action 2) from low enough that the unit touches
// down in the pause after the shot: the touch-down stops it (no speed left)
// and the shot goes on, its pause ending on the ground into footwork.
TEST(Type0cShot, TheAirSalvoLandsInItsPause) {
    Type0cRun r(60.0f);
    r.d.run(420, [](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock();
        if (n == 300) {
            duel::aloft(u, 30.0f);
        }
        if (n == 302) enter(u, 49, 2, 7);
    });
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 2, 3); });
    ASSERT_NE(fire, nullptr);
    EXPECT_NE(fire->air, 0);
    EXPECT_FLOAT_EQ(fire->timer, 20.0f);
    EXPECT_EQ(fire->rounds, r.recs.front().rounds - 1);
    const Rec* down = r.first([](const Rec& x) { return in(x, 49, 2, 3) && x.air == 0; }, fire->update);
    ASSERT_NE(down, nullptr) << "the unit touches down in the pause";
    EXPECT_EQ(down->speed, 0.0f);
    EXPECT_EQ(down->vel_y, 0.0f);
    const Rec* end = end_after(r, down, 49);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->mode_l, 0);
    EXPECT_EQ(end->air, 0);
}

// An empty main weapon plays the salvo motion with the click and no shell;
// without a pause the shot ends as the motion ends.
TEST(Type0cShot, AnEmptyMainWeaponClicks) {
    Type0cRun r(60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(400, [](u32 n) {
        hold_lock();
        if (n == 299) pl_work(0)->weapon[0].rounds = 0;
    });
    const Rec* fire = r.first([](const Rec& x) { return in(x, 49, 1, 3); });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->timer, 0.0f);
    EXPECT_EQ(calls_in(r.d.trace, fire->update, {"Shl08Set slot", "pl0c salvo"}),
              std::vector<std::string>{"pl0c salvo slot 0 empty"});
    EXPECT_TRUE(r.d.lines("Shl08Set").empty());
    const Rec* end = end_after(r, fire, 49);
    ASSERT_NE(end, nullptr);
    const Rec* last = r.at(end->update - 1);
    EXPECT_EQ(last->grp_u, 3);
    EXPECT_GT(last->key_u, 26.0f);   // the motion (28 frames) ran to its end, no pause after it
}

// The sub weapon: a target ahead (inside the cone) is shot from the upper body
// while the legs keep their action; two shells Shl1cSet(i, 0) with flashes 32
// and 33, vibration 14 each, voice 1; with one round left one shell.
TEST(Type0cShot, TheSubPairFromTheUpperBody) {
    for (const s16 left : {s16(0), s16(1)}) {
        Type0cRun r(60.0f);
        r.d.config.script = "300 1 r1\n";
        r.d.run(400, [left](u32 n) {
            hold_lock();
            if (n == 299 && left) pl_work(0)->weapon[1].rounds = left;
        });
        const Rec* fire = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 3; });
        ASSERT_NE(fire, nullptr) << left;
        EXPECT_NE(fire->mode_l, 50);
        std::vector<std::string> want = {"pl0c shell slot 0 index 0 mode 0 flash 32", "VibReq player 0 pattern 14"};
        if (!left) {
            want.push_back("pl0c shell slot 0 index 1 mode 0 flash 33");
            want.push_back("VibReq player 0 pattern 14");
        }
        std::vector<std::string> seen = calls_in(r.d.trace, fire->update, {"pl0c shell", "VibReq"});
        // The order is per shell: spawn, flash, vibration, log line.
        std::vector<std::string> sorted_want = want, sorted_seen = seen;
        std::sort(sorted_want.begin(), sorted_want.end());
        std::sort(sorted_seen.begin(), sorted_seen.end());
        EXPECT_EQ(sorted_seen, sorted_want) << left;
        EXPECT_EQ(calls_in(r.d.trace, fire->update, {"pi_voice_set"}),
                  std::vector<std::string>{"pi_voice_set slot 0 event 1"});
        const Rec* end = r.first([](const Rec& x) { return x.mode_u != 50; }, fire->update);
        ASSERT_NE(end, nullptr);
        if (!left && !harness_compare_trace(r.d.trace, "type0c_sub", "unit/types/type0c"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// ---- under water ------------------------------------------------------------------------------

// Stage 1's basin: the unit placed under water at update 300, the dummy 30
// ahead; `action` of `mode` entered at 303 with the lever held throughout.
// With `attack_lock` the family starts with the melee attack lock on the
// dummy (lock state 3), as attack selection takes it; without it the lock
// the run hands in after each move is dropped again by the next update's
// target search, the dummy lying outside the view (the basin placement
// turns the unit, not the camera), and the family finds no target.
struct Water {
    Type0cRun r;
    // The two units' distance once they have moved, before the hit pass
    // pushes their bodies apart (what the strike's reach checks read).
    std::vector<f32> moved = std::vector<f32>(601, -1.0f);
    Water(s8 mode, u8 action, bool lever, bool attack_lock = false) : r(30.0f) {
        r.d.config.stage = 1;
        r.d.config.script = lever ? "300-600 1 up\n" : "";
        before_move(r, 600, [this, mode, action, attack_lock](u32 n) {
            PlWork* u = pl_work(0);
            const f32* a = u->obj.pos;
            const f32* b = pl_work(1)->obj.pos;
            moved[n] = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
            if (n == 300) duel::place_in_basin(30.0f);
            hold_lock();
            if (n != 303) return;
            if (attack_lock) u->lock_state = 3;
            enter(u, mode, action, 7);
        });
        r.d.run(600);
    }
};

// Without a target the strike plays where the unit is: the blend of 30 into
// the swimming pose, flames 7, the strike (2, 5) with a voice line and the
// glide; with the lever held it ends swimming (act 26), without it in the
// fall.
TEST(Type0cWater, TheUnderWaterStrikeSwimsOnWithTheLever) {
    for (const bool lever : {true, false}) {
        Water w(48, 9, lever);
        const Rec* hokan = w.r.first([](const Rec& x) { return in(x, 48, 9, 1); });
        ASSERT_NE(hokan, nullptr);
        EXPECT_EQ(hokan->grp_l, 0);
        EXPECT_EQ(hokan->mot_l, 23);
        const Rec* strike = w.r.first([](const Rec& x) { return in(x, 48, 9, 4); });
        ASSERT_NE(strike, nullptr);
        EXPECT_EQ(strike->flames, 7);
        EXPECT_EQ(strike->grp_l, 2);
        EXPECT_EQ(strike->mot_l, 5);
        EXPECT_EQ(calls_in(w.r.d.trace, strike->update, {"pi_voice_set"}),
                  std::vector<std::string>{"pi_voice_set slot 0 event 2"});
        const Rec* end = end_after(w.r, strike, 48);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->act == 26, lever) << end->act;
        if (lever && !harness_compare_trace(w.r.d.trace, "type0c_aqua", "unit/types/type0c"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// With the dummy as its target the strike homes: after the swimming pose
// the turn (phase 2) hands over to the flight (phase 3) with the homing
// speeds 2.0 and 2.0 and 30 frames of flight; the strike motion waits at its
// first frame while the dummy is beyond 10 and flight time remains; the blow
// lands; past upper frame 26 or once the flight has brought the unit within
// 8 the strike (phase 4) brakes by 1.5 with a voice line, and with the lever
// held the unit swims on.
TEST(Type0cWater, TheUnderWaterStrikeHomesOnItsTarget) {
    Water w(48, 9, true, true);
    const Rec* hokan = w.r.first([](const Rec& x) { return in(x, 48, 9, 1); });
    ASSERT_NE(hokan, nullptr);
    EXPECT_EQ(hokan->mot_l, 23);
    const Rec* turn = w.r.first([](const Rec& x) { return in(x, 48, 9, 2); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->flames, 7);
    EXPECT_EQ(turn->grp_l, 2);
    EXPECT_EQ(turn->mot_l, 5);
    const Rec* flight = w.r.first([](const Rec& x) { return in(x, 48, 9, 3); });
    ASSERT_NE(flight, nullptr) << "the turn never handed over to the flight";
    EXPECT_FLOAT_EQ(flight->timer, 30.0f);
    EXPECT_FLOAT_EQ(flight->speed, 2.0f);   // level: the dummy at the unit's height
    EXPECT_FLOAT_EQ(flight->vel_y, 0.0f);
    for (const Rec& x : w.r.recs)
        if (in(x, 48, 9, 3) && x.timer > 0.0f) { EXPECT_EQ(x.key_u, 0.0f) << x.update; }
    EXPECT_NE(w.r.first([](const Rec& x) { return in(x, 48, 9, 3) && x.hit != 0; }), nullptr) << "no blow";
    EXPECT_LT(w.r.recs.back().vital, w.r.recs.front().vital);
    const Rec* strike = w.r.first([](const Rec& x) { return in(x, 48, 9, 4); });
    ASSERT_NE(strike, nullptr);
    const Rec* before = w.r.at(strike->update - 1);
    ASSERT_GE(w.moved[strike->update], 0.0f);
    EXPECT_TRUE(before->key_u < 26.0f && w.moved[before->update] >= 8.0f);
    EXPECT_TRUE(strike->key_u >= 26.0f || w.moved[strike->update] < 8.0f)
        << "key " << strike->key_u << " distance " << w.moved[strike->update];
    EXPECT_NEAR(strike->speed, before->speed / 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(strike->accel, -strike->speed / 16.0f);
    EXPECT_FLOAT_EQ(strike->vel_y, 0.0f);
    EXPECT_EQ(calls_in(w.r.d.trace, strike->update, {"pi_voice_set"}),
              std::vector<std::string>{"pi_voice_set slot 0 event 2"});
    const Rec* end = end_after(w.r, strike, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->act, 26);
    if (!harness_compare_trace(w.r.d.trace, "type0c_aqua_target", "unit/types/type0c"))
        GTEST_SKIP() << "trace baseline written";
}

// The under-water salvo fires at upper frame 1 and, with the lever held,
// ends into swimming; the sub pair there goes out with mode 1.
TEST(Type0cWater, TheUnderWaterShotsSwimOnWithTheLever) {
    {
        Water w(49, 3, true);
        const Rec* fire = w.r.first([](const Rec& x) { return in(x, 49, 3, 3); });
        ASSERT_NE(fire, nullptr);
        EXPECT_LT(w.r.at(fire->update - 1)->key_u, 1.0f);
        EXPECT_GE(fire->key_u, 1.0f);
        EXPECT_EQ(calls_in(w.r.d.trace, fire->update, {"Shl08Set slot"}).size(), 2u);
        const Rec* end = end_after(w.r, fire, 49);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->act, 26);
    }
    {
        Water w(50, 3, true);
        const Rec* fire = w.r.first([](const Rec& x) { return in(x, 50, 3, 4); });
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(calls_in(w.r.d.trace, fire->update, {"pl0c shell"}),
                  (std::vector<std::string>{"pl0c shell slot 0 index 0 mode 1 flash 32",
                                            "pl0c shell slot 0 index 1 mode 1 flash 33"}));
        EXPECT_EQ(fire->count, 20);
        const Rec* end = end_after(w.r, fire, 50);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->act, 26);
    }
}

// ---- tables -----------------------------------------------------------------------------------

TEST(Type0cTables, AttackEntriesByRowAndColumn) {
    const s8 melee[14] = {0, 0, 0, 6, 0, 0, 2, 10, 5, 2, 9, 2, 5, 6};
    for (int row = 0; row < 14; row++) {
        const bool air = row == 3 || row == 7 || row == 13, swim = row == 10;
        const s8 weapon = swim ? 3 : air ? 2 : 1;
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl0c_Atck_Norm_Dat.entry[row][col];
            EXPECT_EQ(n.act, air || swim ? 7 : 0) << row;
            EXPECT_EQ(n.flags, 3);
            EXPECT_EQ(n.mode_u, -2);
            EXPECT_EQ(n.mode_l, 48);
            EXPECT_EQ(n.action_l, melee[row]) << row;
            const PlAtckEntry& m = Pl0c_Atck_Mshl_Dat.entry[row][col];
            EXPECT_EQ(m.mode_l, 49);
            EXPECT_EQ(m.action_l, weapon) << row;
            const PlAtckEntry& s = Pl0c_Atck_Sshl_Dat.entry[row][col];
            if (!air && !swim && col < 2) {
                EXPECT_EQ(s.act, -1);
                EXPECT_EQ(s.flags, 1);
                EXPECT_EQ(s.mode_u, 50);
                EXPECT_EQ(s.action_u, 0);
                EXPECT_EQ(s.mode_l, -1);
            } else {
                EXPECT_EQ(s.flags, 3);
                EXPECT_EQ(s.mode_l, 50);
                EXPECT_EQ(s.action_l, weapon) << row << "/" << col;
            }
        }
    }
    EXPECT_EQ(Pl0cL_jmp_tbl[0], &pl0cL_atck_norm);
    EXPECT_EQ(Pl0cL_jmp_tbl[1], &pl0cL_atck_mshl);
    EXPECT_EQ(Pl0cL_jmp_tbl[2], &pl0cL_atck_sshl);
    EXPECT_EQ(Pl0cU_jmp_tbl[2], &pl0cU_atck_sshl);
    EXPECT_EQ(Pl0cL_jmp_tbl[6], &plnmL_footwork);   // no turn-in-place shot
    EXPECT_EQ(Pl0cL_jmp_tbl[7], &plnmL_footwork);
    EXPECT_EQ(Pl0cU_jmp_tbl[0], &plnmU_footwork);
}

}  // namespace
