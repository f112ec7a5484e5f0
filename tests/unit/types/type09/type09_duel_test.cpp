// Types 0x09 and 0x0a in the duel on stage 0: the three-hit combo with its
// windows, branches, blends and grip requests, the step attack and its
// follow-up, the spin, the ground strike, the spinning strike, the jump
// attack, the shots, the guard with a real blocked contact, the Init part
// bit, type 0x0a's own constants, hits and dash attack, and the set-up
// without the held-weapon part.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "world/set_parts.h"
#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl09.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/work.h"

namespace {

using duel::Duel;

struct Rec : duel::BodyRec {
    f32 rate;
    s32 rot_y, turn_y;
    s8 combo, grip;
    s32 kf;
    f32 recoil, decay, gtime;
    u8 guard, hitres, given, hit_stop;
    u8 hand_l, hand_r;
    u32 parts;
    s8 in_hand;
    u8 melee, saber;
    s32 move_state;
    u32 cmd;
    f32 dist;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    const Pl09Area* a = type_area_of<Pl09Area>(u);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.rate = u->mot_l.rate;
    r.rot_y = u->obj.ang[1] & 0xffff;
    r.turn_y = u->obj.turn[1];
    r.combo = a->combo_presses;
    r.grip = a->grip_req;
    r.kf = pl09::kf_table_index(a->kf_table);
    r.recoil = a->guard_recoil;
    r.decay = a->guard_recoil_decay;
    r.gtime = a->guard_time;
    r.guard = u->obj.defence_mask;
    r.hitres = u->obj.hit_result;
    r.given = u->obj.given_hit;
    r.hit_stop = u->obj.hit_stop;
    r.hand_l = u->hand_model[0];
    r.hand_r = u->hand_model[1];
    r.parts = u->part_bits;
    r.in_hand = u->weapon_in_hand;
    r.melee = u->weapon_set;
    r.saber = u->glow_state;
    r.move_state = u->obj.boost_count;
    r.cmd = u->cmd;
    r.dist = duel::flat_distance(u, pl_work(1));
    return r;
}

struct Duel09 : duel::RecRun<Rec> {
    Duel09(s8 type, f32 distance, s32 side = 0) : RecRun(type, distance, side, rec_of) {}
    void dump() const {
        if (!std::getenv("KX_DUEL_DUMP")) return;
        for (const Rec& x : recs)
            std::printf("%u m %d/%d a %u/%u/%u mot %d/%d %.1f b%d | %d/%d %.1f b%d sp %.4f ac %.3f vy %.3f t %.1f/%.1f "
                        "rot %d grip %02x c %d kf %d g %02x hr %02x gh %02x hs %u rc %.3f gt %.1f h %d/%d pb %x wih %d "
                        "air %d ms %d d %.2f\n",
                        x.update, x.mode_u, x.mode_l, x.act_l, x.phase_l, x.sub_l, x.grp_l, x.mot_l, double(x.key_l),
                        x.blend_l, x.grp_u, x.mot_u, double(x.key_u), x.blend_u, double(x.speed), double(x.accel),
                        double(x.vel_y), double(x.timer), double(x.timer2), x.rot_y, u8(x.grip), x.combo, x.kf,
                        x.guard, x.hitres, x.given, x.hit_stop, double(x.recoil), double(x.gtime), x.hand_l,
                        x.hand_r, x.parts, x.in_hand, x.air, x.move_state, double(x.dist));
    }
};

using duel::in;
const Rec* end_after(const Duel09& r, const Rec* from) {
    return r.first([](const Rec& x) { return x.mode_l < 48; }, from->update);
}

// The blade in hand (as a damage reaction leaves it) before the duel's
// scripts start.
void blade_out(PlWork* u) {
    u->weapon_in_hand = 0;
    if (u->cfg.unit_type == 0x09) Pl09_DamageInit(u);
    else Pl0a_DamageInit(u);
}
using duel::hold_lock;
// Starts a family as attack selection does (rows a scripted pad does not reach).
void enter(PlWork* u, s8 mode, u8 action, s16 act) { duel::enter_family(u, mode, action, act, u->cfg.unit_type); }
// A melee press at the start of the update in which melee action `action`
// phase `phase` starts on lower frame `frame` (the window sees the frame the
// update steps to).
duel::Press press_at(u8 action, u8 phase, f32 frame) {
    return {[action, phase, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->mot_l.key_time >= frame;
            },
            kPadMelee};
}

// ---- three-hit combo --------------------------------------------------------------------------

// With the blade out and the dummy within 18 the combo strikes at once from
// frame 2: windows [7, 14) and [7, 15), branches at 14 and 15, the grip to
// hand 1 at frame 7 of the second hit and back at 45 of the third, blends
// 12, 8 and 1 by the hit the combo ends in.
struct ComboCase {
    f32 first_press, second_press;   // lower frames of the presses (0 none)
    int hits;
    s8 end_blend;
};
class Type09Combo : public ::testing::TestWithParam<ComboCase> {};
TEST_P(Type09Combo, WindowsBranchesBlendsAndGrips) {
    const ComboCase c = GetParam();
    Duel09 r(0x09, 15.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first_press > 0.0f) r.d.presses.push_back(press_at(0, 4, c.first_press));
    if (c.second_press > 0.0f) r.d.presses.push_back(press_at(0, 5, c.second_press));
    r.d.run(420, [](u32 n) {
        if (n == 299) blade_out(pl_work(0));
    });
    r.dump();
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(in(*r.at(first->update - 1), 0, 0, 0) || r.at(first->update - 1)->mode_l != 48);   // no turn, no dash
    EXPECT_EQ(first->mot_l, 3);
    EXPECT_FLOAT_EQ(first->key_l, 2.0f);
    EXPECT_EQ(r.count_of([](const Rec& x) { return x.mode_l == 48 && x.phase_l >= 2 && x.phase_l <= 3; }), 0);
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 6); });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    if (second) {
        EXPECT_FLOAT_EQ(r.at(second->update - 1)->key_l + 1.0f, 14.0f);
        EXPECT_EQ(second->mot_l, 4);
        // Hand 1 from frame 7 of the second hit.
        for (const Rec& x : r.recs)
            if (in(x, 48, 0, 5)) {
                EXPECT_EQ(u8(x.grip), x.key_l >= 7.0f && x.key_l < 34.0f ? 0x12 : 0x05) << x.update;
            }
    }
    if (second && !third) {
        const Rec* back = r.first([](const Rec& x) { return in(x, 48, 0, 5) && x.key_l >= 34.0f; });
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->grip, 0x05);
        EXPECT_FLOAT_EQ(back->key_l, 34.0f);
    }
    if (third) {
        EXPECT_FLOAT_EQ(r.at(third->update - 1)->key_l + 1.0f, 15.0f);
        EXPECT_EQ(third->mot_l, 5);
        for (const Rec& x : r.recs)
            if (in(x, 48, 0, 6)) { EXPECT_EQ(u8(x.grip), x.key_l >= 45.0f ? 0x05 : 0x12) << x.update; }
    }
    const Rec* end = end_after(r, first);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.end_blend);
    EXPECT_EQ(end->grip, 0x05);
    EXPECT_LT(pl_work(1)->obj.vital, 10000);
    if (c.hits == 3 && c.first_press == 9.0f &&
        !harness_compare_trace(r.d.trace, "type09_combo", "unit/types/type09"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type09, Type09Combo,
                         ::testing::Values(ComboCase{9.0f, 9.0f, 3, 1},     // inside both windows
                                           ComboCase{12.0f, 13.0f, 3, 1},   // on the windows' last frames
                                           ComboCase{13.0f, 0.0f, 1, 12},   // at the first window's end
                                           ComboCase{9.0f, 14.0f, 2, 8},    // at the second window's end
                                           ComboCase{5.0f, 0.0f, 1, 12}));  // before the first window

// With the gun in hand the draw puts the blade out at lower frames 5 and 9,
// then the unit turns and dashes (1.7) into range.
TEST(Type09Combo, TheDrawTakesTheBladeOutAtFiveAndNine) {
    Duel09 r(0x09, 40.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.run(420);
    r.dump();
    const Rec* five = r.first([](const Rec& x) { return in(x, 48, 0, 1) && x.key_l >= 5.0f; });
    ASSERT_NE(five, nullptr);
    EXPECT_FLOAT_EQ(five->key_l, 5.0f);
    EXPECT_EQ(five->hand_l, 6);
    EXPECT_EQ(five->grip, 0x11);
    EXPECT_EQ(five->parts & kPl09HideBit, 0u);
    EXPECT_EQ(five->saber, 1);
    EXPECT_EQ(five->in_hand, 0);
    EXPECT_EQ(five->melee, 1);
    EXPECT_EQ(r.at(five->update - 1)->parts & kPl09HideBit, kPl09HideBit);
    const Rec* nine = r.first([](const Rec& x) { return in(x, 48, 0, 1) && x.key_l >= 9.0f; });
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->hand_r, 8);
    EXPECT_EQ(nine->grip, 0x09);
    const Rec* turn = r.first([](const Rec& x) { return in(x, 48, 0, 2); });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->grip, 0x05);
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(dash, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.7f);
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->dist, 18.0f + 1.7f);
}

// ---- the other melee families -----------------------------------------------------------------

struct Entered {
    Duel09 r;
    u32 entered = 0;
    Entered(s8 type, f32 distance, u8 action, s16 act, u32 last = 470, bool air = false) : r(type, distance) {
        r.d.config.script = air ? "296 1 cross\n" : "";
        r.d.run(last, [this, action, act, air](u32 n) {
            PlWork* u = pl_work(0);
            if (n == 299) blade_out(u);
            hold_lock();
            if (n < 300 || entered || (air && (!u->air_state || u->obj.vec[1] > 0.5f))) return;
            enter(u, 48, action, act);
            entered = n;
        });
        r.dump();
    }
};

// The step attack: (2, 7) from frame 12, window [13, 19) into the follow-up
// (2, 8), which moves by its keyframes to frame 45 and ends with blend 8.
TEST(Type09Melee, StepAttackWindowAndFollowUp) {
    for (const f32 press : {17.0f, 18.0f}) {
        Duel09 r(0x09, 12.0f);
        r.d.presses.push_back(press_at(1, 4, press));
        r.d.run(470, [](u32 n) {
            PlWork* u = pl_work(0);
            hold_lock();
            if (n == 299) blade_out(u);
            if (n == 300) enter(u, 48, 1, 0);
        });
        r.dump();
        const Rec* hit = r.first([](const Rec& x) { return in(x, 48, 1, 4); });
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->mot_l, 7);
        EXPECT_FLOAT_EQ(hit->key_l, 12.0f);
        const Rec* follow = r.first([](const Rec& x) { return in(x, 48, 1, 5); });
        EXPECT_EQ(follow != nullptr, press < 18.0f) << press;
        if (follow) {
            EXPECT_EQ(follow->mot_l, 8);
            EXPECT_FLOAT_EQ(r.at(follow->update - 1)->key_l + 1.0f, 19.0f);
            const Rec* last = r.first([](const Rec& x) { return in(x, 48, 1, 5) && x.key_l >= 45.0f; });
            ASSERT_NE(last, nullptr);
            EXPECT_FLOAT_EQ(last->speed, 0.0f);
            const Rec* mid = r.first([](const Rec& x) { return in(x, 48, 1, 5) && x.key_l >= 3.0f; });
            EXPECT_NEAR(mid->speed, 12.52514f / 9.0f, 1e-4f);
        }
        EXPECT_EQ(end_after(r, hit)->blend_l, 8);
    }
}

// The spin: (2, 9), 26 updates of -2520 (one turn less 16 units), 3.31
// over 70 frames, grip 0x12 until its end.
TEST(Type09Melee, SpinTurnsSixtyFiveThousandFiveHundredTwenty) {
    Entered e(0x09, 12.0f, 2, 0);
    const Rec* spin = e.r.first([](const Rec& x) { return in(x, 48, 2, 4); });
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->mot_l, 9);
    EXPECT_EQ(spin->turn_y, -2520);
    s32 turned = 0, updates = 0;
    for (const Rec& x : e.r.recs) {
        if (!in(x, 48, 2, 4) || x.update == spin->update) continue;
        const s32 d = ((x.rot_y - e.r.at(x.update - 1)->rot_y + 0x8000) & 0xffff) - 0x8000;
        if (d) {
            turned += d;
            updates++;
        }
        EXPECT_EQ(x.grip, 0x12);
        if (x.key_l < 70.0f) { EXPECT_NEAR(x.speed, 3.31f / 70.0f, 1e-5f); }
    }
    EXPECT_EQ(updates, 26);
    EXPECT_EQ(turned, -65520);
    const Rec* end = end_after(e.r, spin);
    EXPECT_EQ(end->grip, 0x05);
    EXPECT_EQ(end->blend_l, 8);
}

// The ground strike turns first even in range, then moves 9 over 14 frames
// (0.642857 per frame up to frame 14, then nothing).
TEST(Type09Melee, GroundStrikeNineOverFourteen) {
    Entered e(0x09, 12.0f, 3, 0);
    EXPECT_NE(e.r.first([](const Rec& x) { return in(x, 48, 3, 2); }), nullptr);
    const Rec* hit = e.r.first([](const Rec& x) { return in(x, 48, 3, 4); });
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->mot_l, 10);
    for (const Rec& x : e.r.recs)
        if (in(x, 48, 3, 4)) { EXPECT_FLOAT_EQ(x.speed, x.key_l < 14.0f ? 9.0f / 14.0f : 0.0f) << x.update; }
    EXPECT_NEAR(hit->speed, 9.0f / 14.0f, 1e-5f);
    EXPECT_EQ(end_after(e.r, hit)->blend_l, 8);
}

// The spinning strike: grip 0x2a, (2, 12) with blend 4; the unit stands
// still while the blend runs; 0x12 at frame 14.
TEST(Type09Melee, SpinningStrikeStillWhileBlending) {
    Entered e(0x09, 12.0f, 4, 0);
    const Rec* start = e.r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 4; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->grip, 0x2a);
    EXPECT_EQ(start->mot_l, 12);
    for (const Rec& x : e.r.recs) {
        if (!(x.mode_l == 48 && x.act_l == 4) || x.update == start->update) continue;
        const Rec* p = e.r.at(x.update - 1);
        if (x.blend_l != 0) { EXPECT_FLOAT_EQ(std::hypot(x.pos[0] - p->pos[0], x.pos[2] - p->pos[2]), 0.0f) << x.update; }
        if (x.key_l >= 14.0f && x.phase_l == 4) { EXPECT_EQ(x.grip, 0x12) << x.update; }
    }
    const Rec* end = end_after(e.r, start);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->grip, 0x05);
}

}  // namespace

namespace {

// ---- shots ------------------------------------------------------------------------------------

// The standing shot draws the gun at upper frame 5 (the part hidden, grip
// 0), aims and fires: flash 29, Shl01Set row 3 (type 0x0a: row 4), no
// vibration.
TEST(Type09Shot, DrawAimFireWithoutVibration) {
    for (const s8 type : {s8(0x09), s8(0x0a)}) {
        Duel09 r(type, 40.0f);
        r.d.config.script = "300 1 square\n";
        r.d.run(460, [](u32 n) {
            if (n == 299) blade_out(pl_work(0));
            hold_lock();
        });
        const Rec* drawn = r.first([](const Rec& x) { return x.in_hand == 1; });
        ASSERT_NE(drawn, nullptr) << int(type);
        EXPECT_GE(drawn->key_u, 5.0f);
        EXPECT_LT(drawn->key_u, 6.0f);
        EXPECT_EQ(drawn->grip, 0);
        EXPECT_EQ(drawn->parts & kPl09HideBit, kPl09HideBit);
        EXPECT_EQ(drawn->hand_r, 7);
        EXPECT_EQ(drawn->hand_l, 1);
        const std::vector<std::string> shells = r.d.lines("Shl01Set type 0");
        const std::vector<std::string> shots = r.d.lines("pl09 shot slot 0");
        ASSERT_EQ(shots.size(), 1u) << int(type);
        ASSERT_EQ(shells.size(), 1u) << int(type);
        EXPECT_NE(shots[0].find(type == 0x09 ? "muzzle 29 row 3" : "muzzle 29 row 4"), std::string::npos) << shots[0];
        EXPECT_NE(shells[0].find(type == 0x09 ? "row 3" : "row 4"), std::string::npos) << shells[0];
        EXPECT_TRUE(r.d.lines("VibReq player 0").empty()) << int(type);
        EXPECT_EQ(r.recs.back().rounds, r.recs.front().rounds - 1) << int(type);
        if (type == 0x09 && !harness_compare_trace(r.d.trace, "type09_shot", "unit/types/type09"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// ---- guard ------------------------------------------------------------------------------------

// A guard released at once lasts until guard_time reaches 60, held until 180.
TEST(Type09Guard, LastsSixtyReleasedAndOneEightyHeld) {
    for (const bool held : {false, true}) {
        Duel09 r(0x09, 30.0f);
        r.d.config.script = held ? "300 1 square+triangle\n301-560 1 triangle\n" : "300 1 square+triangle\n";
        r.d.run(560, [](u32 n) {
            if (n == 299) blade_out(pl_work(0));
        });
        r.dump();
        const Rec* start = r.first([](const Rec& x) { return x.mode_l == 50; });
        ASSERT_NE(start, nullptr) << held;
        EXPECT_EQ(start->guard & 0x04, 0x04);
        EXPECT_EQ(start->grip, 0x2a);
        EXPECT_EQ(start->mot_l, 14);
        EXPECT_FLOAT_EQ(start->key_l, 5.0f);
        const Rec* exit = r.first([](const Rec& x) { return x.mode_l == 50 && x.phase_l == 4; });
        ASSERT_NE(exit, nullptr) << held;
        EXPECT_EQ(exit->mot_l, 15);
        EXPECT_EQ(exit->guard & 0x04, 0);
        EXPECT_FLOAT_EQ(r.at(exit->update - 1)->gtime, held ? 180.0f : 60.0f);
        const Rec* end = end_after(r, exit);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->grip, 0x05);
        EXPECT_EQ(end->blend_l, 4);
    }
}

}  // namespace

namespace {

// A blocked hit: a type-0x0a dummy's dash attack (a heavy blow, impact 70)
// meets the guard's shield (the guard motion registers it; the guard bit of
// the defence mask makes the hit system mark it 0x20, the impact at or past
// the guard strength 0x40), which deals no damage and starts no reaction;
// from the next update the guarding unit slides back by 2.0 less 0.15 per
// update (times the update's rate: the blow's hit-stop slows the first
// ones), away from its facing. The frame is hashed while the guard is up.
TEST(Type09Guard, BlockedHitSlidesBack) {
    Duel09 r(0x09, 30.0f);
    r.d.config.units[1].type = 0x0a;
    r.d.config.script = "300 1 square+triangle\n301-560 1 triangle\n";
    r.d.golden_frames({340}, "unit/types/type09", "type09_guard");
    u32 fired = 0;
    s32 vital = 0;
    r.d.run(420, [&](u32 n) {
        PlWork* u = pl_work(0);
        PlWork* d = pl_work(1);
        if (n == 299) blade_out(u);
        if (fired) d->lock_target = &u->obj;
        if (fired || u->mode_l != 50 || u->act_l.phase != 3) return;
        // The dummy, a little aloft, starts its dash attack at the guarding unit.
        duel::aloft(d, 6.0f);
        d->lock_target = &u->obj;
        duel::enter_family(d, 48, 6, 7, 0x0a);
        fired = n;
        vital = u->obj.vital;
    });
    r.dump();
    ASSERT_NE(fired, 0u);
    const Rec* contact = r.first([](const Rec& x) { return x.hitres != 0; }, fired);
    ASSERT_NE(contact, nullptr) << "the dash never reached the guard";
    EXPECT_EQ(contact->hitres, 0xe1);   // hit, on a shield, the guard held, at the guard strength
    EXPECT_EQ(contact->mode_l, 50);
    EXPECT_EQ(contact->hit_stop, 10);   // the blow's own hit-stop, no reaction
    EXPECT_EQ(pl_work(0)->obj.vital, vital);
    const u32 blocked = contact->update + 1;
    const Rec* b = r.at(blocked);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mode_l, 50);
    EXPECT_FLOAT_EQ(b->recoil, 2.0f);
    EXPECT_FLOAT_EQ(b->decay, 0.15f);
    f32 expect = 2.0f;
    for (u32 n = blocked + 1; n < blocked + 20; n++) {
        const Rec* x = r.at(n);
        const Rec* p = r.at(n - 1);
        expect -= 0.15f;
        if (expect <= 0.0f) break;
        EXPECT_NEAR(x->recoil, expect, 1e-4f) << n;
        const f32 dx = x->pos[0] - p->pos[0], dz = x->pos[2] - p->pos[2];
        // The move is the slide times the update's rate (0.03 in the hit-stop).
        EXPECT_NEAR(std::hypot(dx, dz), expect * x->rate, 1e-3f) << n;
        EXPECT_LT(dx * std::sin(x->rot_y * 6.2831853f / 65536.0f) + dz * std::cos(x->rot_y * 6.2831853f / 65536.0f),
                  0.0f)
            << n;
    }
    EXPECT_FLOAT_EQ(r.at(blocked + 15)->recoil, 0.0f);
    if (!harness_compare_trace(r.d.trace, "type09_guard", "unit/types/type09")) GTEST_SKIP() << "trace baseline written";
}

// The jump attack (melee in the air, action 5) from the gun: the draw in the
// air 2/1 (hand 4 at lower 2, the blade at 3: hands 8 and 6, grip 0x11), the
// attack motion 2/13 started at frame 4 and held there through the turn and
// the homing boost (it steps only below frame 3), a quarter of the speed
// braking over 16 as it strikes, grip 5 and the fall at the end.
TEST(Type09Melee, TheJumpAttackDrawsInTheAirAndStrikes) {
    Duel09 r(0x09, 40.0f);
    r.d.config.script = "296 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.vec[1] < 0.5f; }, kPadMelee});
    r.d.run(540, [](u32) { hold_lock(0.0f); });
    r.dump();
    auto jump = [](u8 phase) { return [phase](const Rec& x) { return in(x, 48, 5, phase); }; };
    const Rec* xchg = r.first(jump(1));
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 1);
    const Rec* hand4 = r.first([](const Rec& x) { return x.hand_r == 4; }, xchg->update);
    const Rec* drawn = r.first([](const Rec& x) { return x.hand_r == 8; }, xchg->update);
    ASSERT_NE(hand4, nullptr);
    ASSERT_NE(drawn, nullptr);
    EXPECT_GE(hand4->key_l, 2.0f);
    EXPECT_GE(drawn->key_l, 3.0f);
    EXPECT_GT(drawn->update, hand4->update);
    EXPECT_EQ(drawn->hand_l, 6);
    EXPECT_EQ(drawn->grip, 0x11);
    EXPECT_EQ(drawn->in_hand, 0);
    const Rec* turn = r.first(jump(2));
    const Rec* strike = r.first(jump(4));
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(turn->mot_l, 13);
    for (const Rec* x = turn; x < strike; x++) EXPECT_LE(x->key_l, 4.0f) << x->update;
    const Rec* before = r.at(strike->update - 1);
    EXPECT_NEAR(strike->speed, before->speed / 4.0f, 1e-3f);
    EXPECT_NEAR(strike->accel, -strike->speed / 16.0f, 1e-4f);
    const Rec* end = end_after(r, strike);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->grip, 0x05);
}

// The air guard (the guard chord in the air, action 1): a blocked update
// (hit mark bit 5, here from a real contact: a type-0x0a dummy, put at the
// guarding unit's height, dashes at it and its heavy blow meets the guard's
// shield, 0xe1) takes 0.75 off the speed above 1 and 0.25 at or below, even
// below 0; the guard deals with the blow (no damage) and, held through the
// landing, switches to the landing phase at touch-down and ends into
// footwork after the landing motion.
TEST(Type09Guard, TheAirGuardLosesSpeedOnBlocksAndLandsIntoFootwork) {
    constexpr f32 kAbove = 6.0f;
    struct Case {
        f32 speed, distance;   // the slow unit nearer, so that the blow is still live when it arrives
    };
    for (const Case c : {Case{2.0f, 60.0f}, Case{0.8f, 60.0f}, Case{0.2f, 45.0f}}) {
        const f32 speed = c.speed;
        Duel09 r(0x09, c.distance);
        r.d.config.units[1].type = 0x0a;
        r.d.config.script = "300 1 square+triangle\n301-560 1 triangle\n";
        u32 fired = 0;
        s32 vital = 0;
        r.d.run(560, [&](u32 n) {
            PlWork* u = pl_work(0);
            PlWork* d = pl_work(1);
            if (n == 299) {
                blade_out(u);
                duel::aloft(u, 60.0f);
                u->move_dir = u->obj.ang[1];
                u->obj.speed = speed;
            }
            if (fired) d->lock_target = &u->obj;
            if (fired || u->mode_l != 50 || u->act_l.action != 1 || u->act_l.phase != 2) return;
            // The dummy, a little above the guarding unit, dashes at it.
            duel::aloft(d, u->obj.pos[1] + kAbove - d->obj.pos[1]);
            d->lock_target = &u->obj;
            d->lock_state = 3;   // the melee attack lock
            duel::enter_family(d, 48, 6, 7, 0x0a);
            fired = n;
            vital = u->obj.vital;
        });
        r.dump();
        ASSERT_NE(fired, 0u) << speed;
        const Rec* contact = r.first([](const Rec& x) { return x.hitres != 0; }, fired);
        ASSERT_NE(contact, nullptr) << speed << ": the dash never reached the guard";
        EXPECT_EQ(contact->hitres, 0xe1) << speed;
        EXPECT_EQ(contact->mode_l, 50);
        EXPECT_EQ(contact->act_l, 1);
        EXPECT_EQ(contact->air, r.at(fired)->air);
        EXPECT_EQ(pl_work(0)->obj.vital, vital) << speed;
        // The speed is lost in the update that reads the mark, once.
        const Rec* before = r.at(contact->update);
        const Rec* blocked = r.at(contact->update + 1);
        ASSERT_NE(blocked, nullptr);
        EXPECT_EQ(blocked->mode_l, 50);
        // The air guard keeps the speed it started with (the fall before it
        // took a little off) until the block.
        EXPECT_FLOAT_EQ(before->speed, r.at(fired)->speed) << speed;
        EXPECT_FLOAT_EQ(blocked->speed, before->speed - (before->speed > 1.0f ? 0.75f : 0.25f)) << speed;
        if (speed < 0.25f) { EXPECT_LT(blocked->speed, 0.0f); }   // as written, it may go below 0
        EXPECT_EQ(r.count_of([](const Rec& x) { return x.hitres != 0; }), 1) << speed;
        const Rec* land = r.first([](const Rec& x) { return x.mode_l == 50 && x.act_l == 1 && x.phase_l == 5; });
        ASSERT_NE(land, nullptr) << "held through the landing";
        EXPECT_GT(land->update, blocked->update);
        EXPECT_EQ(land->air, 0);
        EXPECT_EQ(land->speed, 0.0f);
        const Rec* end = end_after(r, land);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->mode_l, 0);
        EXPECT_EQ(end->blend_l, 4);
        if (speed == 2.0f && !harness_compare_trace(r.d.trace, "type09_air_guard", "unit/types/type09"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// Init sets part bit 22 by the campaign weapon level or by the pilot rank.
TEST(Type09Hooks, InitPartBitByLevelOrRank) {
    struct Case {
        s8 kind, level, rank;
        bool set;
    };
    for (const Case c : {Case{2, 3, 0, true}, Case{2, 2, 14, false}, Case{0, 4, 8, false}, Case{0, 0, 9, true}}) {
        PlWork u{};
        u.cfg.unit_type = 0x09;
        u.cfg.weapon_level = c.level;
        u.cfg.pilot_rank = c.rank;
        const s8 was = Sys2->game_kind;
        Sys2->game_kind = c.kind;
        Pl09_Init(&u);
        Sys2->game_kind = was;
        EXPECT_EQ((u.part_bits & kPl09RankBit) != 0, c.set) << int(c.kind) << " " << int(c.level) << " " << int(c.rank);
        u.part_bits = 0;
        Pl0a_Init(&u);
        EXPECT_EQ(u.part_bits, 0u);
    }
}

// With pool 0 full the held-weapon part is not made: the set-up makes no
// blade shells (which would ride on a missing carrier) and says so.
TEST(Type09Hooks, SetUpWithoutThePartMakesNoBlades) {
    for (const bool full : {false, true}) {
        HarnessConfig config;
        config.stage = 0;
        config.units[0] = {0x09, 0, 0, 0, 0};
        config.units[1] = {0x0a, 0, 0, 1, 1};
        std::vector<ObjWork*> taken;
        if (full)
            config.calls.push_back({1, HarnessPoint::kSetUp, [&taken] {
                                        while (ObjWork* w = PulWk(0)) taken.push_back(w);
                                    }});
        BattleHarness h;
        h.start(config);
        h.run_updates(3);
        const auto count = [&h](const char* what) {
            s32 n = 0;
            for (const std::string& l : h.trace) n += l.find(what) != std::string::npos ? 1 : 0;
            return n;
        };
        EXPECT_EQ(count("Shl00Set slot"), full ? 0 : 4) << full;
        EXPECT_EQ(count("failed: no blade shells"), full ? 2 : 0) << full;
        EXPECT_EQ(count("set03 slot 0 grip") > 0, !full) << full;
        h.stop();
        for (ObjWork* w : taken) PshWk(w);
    }
}

}  // namespace

namespace {

// ---- type 0x0a --------------------------------------------------------------------------------

// Type 0x0a's combo: second-hit window [9, 18) branching at 18 into a third
// hit that turns 15 x 4096 = 61440 without facing the target; blends 16, 10
// and 4; the weapon never leaves hand 0.
TEST(Type0aCombo, OwnWindowsBlendsAndTurningThirdHit) {
    struct Case {
        f32 first, second;
        int hits;
        s8 blend;
    };
    for (const Case c : {Case{9.0f, 16.0f, 3, 4}, Case{9.0f, 17.0f, 2, 10}, Case{13.0f, 0.0f, 1, 16}}) {
        Duel09 r(0x0a, 15.0f);
        r.d.config.script = "300 1 triangle\n";
        r.d.presses.push_back(press_at(0, 4, c.first));
        if (c.second > 0.0f) r.d.presses.push_back(press_at(0, 5, c.second));
        r.d.run(440, [](u32 n) {
            if (n == 299) blade_out(pl_work(0));
        });
        r.dump();
        const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
        ASSERT_NE(first, nullptr);
        const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
        const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 6); });
        EXPECT_EQ(second != nullptr, c.hits >= 2) << c.second;
        EXPECT_EQ(third != nullptr, c.hits >= 3) << c.second;
        for (const Rec& x : r.recs)
            if (x.mode_l == 48) { EXPECT_EQ(x.grip, 0x05) << x.update; }
        if (third) {
            const Rec* before = r.at(third->update - 1);
            EXPECT_LT(before->key_l, 18.0f);
            EXPECT_GE(before->key_l + before->rate, 18.0f);
            EXPECT_EQ(third->turn_y, 4096);
            // 4096 x rate in each update below frame 16 (15 x 4096 = 61440 at
            // rate 1), nothing after.
            s32 turned = 0, expect = 0;
            for (const Rec& x : r.recs)
                if (in(x, 48, 0, 6) && x.update > third->update) {
                    const s32 d = ((x.rot_y - r.at(x.update - 1)->rot_y + 0x8000) & 0xffff) - 0x8000;
                    EXPECT_EQ(d, x.key_l < 16.0f ? s32(4096.0f * x.rate) : 0) << x.update;
                    turned += d;
                    if (x.key_l < 16.0f) expect += s32(4096.0f * x.rate);
                }
            EXPECT_EQ(turned, expect);
            EXPECT_GT(turned, 0);
        }
        const Rec* end = end_after(r, first);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, c.blend) << c.second;
        if (c.hits == 3 && !harness_compare_trace(r.d.trace, "type0a_combo", "unit/types/type09"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// Type 0x0a's step attack: (2, 11) from frame 4, window [6, 12), the
// follow-up (2, 12) from 1.5 losing 0.02 per update, stopping at frame 20,
// the weapon spinning in hand 0 (0x29) from frame 4 to 36.
TEST(Type0aMelee, StepFollowUpBrakesAndSpinsTheWeapon) {
    Duel09 r(0x0a, 12.0f);
    r.d.presses.push_back(press_at(1, 4, 8.0f));
    r.d.run(460, [](u32 n) {
        PlWork* u = pl_work(0);
        hold_lock();
        if (n == 299) blade_out(u);
        if (n == 300) enter(u, 48, 1, 0);
    });
    r.dump();
    const Rec* hit = r.first([](const Rec& x) { return in(x, 48, 1, 4); });
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->mot_l, 11);
    EXPECT_FLOAT_EQ(hit->key_l, 4.0f);
    const Rec* follow = r.first([](const Rec& x) { return in(x, 48, 1, 5); });
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->mot_l, 12);
    EXPECT_FLOAT_EQ(follow->speed, 1.5f);
    EXPECT_FLOAT_EQ(follow->accel, -0.02f);
    f32 last = follow->speed;
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 1, 5) || x.update == follow->update) continue;
        EXPECT_GE(x.speed, 0.0f);
        if (x.key_l < 20.0f) EXPECT_NEAR(x.speed, last - 0.02f, 1e-4f) << x.update;
        else EXPECT_FLOAT_EQ(x.speed, 0.0f) << x.update;
        last = x.speed;
        EXPECT_EQ(u8(x.grip), x.key_l >= 4.0f && x.key_l < 36.0f ? 0x29 : 0x05) << x.update;
    }
    EXPECT_EQ(end_after(r, follow)->blend_l, 8);
}

// Row 7 of type 0x0a starts the dash attack (type 0x09's row 7: the jump
// attack), and row 4 column 3 the turning shot.
TEST(Type0aTables, OwnRowsWhereTheyDiffer) {
    EXPECT_EQ(Pl09_Atck_Norm_Dat.entry[7][0].action_l, 5);
    EXPECT_EQ(Pl0a_Atck_Norm_Dat.entry[7][0].action_l, 6);
    EXPECT_EQ(Pl09_Atck_Mshl_Dat.entry[4][3].action_l, 2);
    EXPECT_EQ(Pl0a_Atck_Mshl_Dat.entry[4][3].action_l, 1);
    EXPECT_EQ(Pl0a_Atck_Mshl_Dat.entry[4][3].act, 0);
    EXPECT_NE(&pl09::kPl0a, &pl09::kPl09);
    EXPECT_NE(pl09::kPl0a.norm_atck01_main, pl09::kPl09.norm_atck01_main);
    EXPECT_EQ(PlAtDat_Normal[0x0a], &Pl0a_Atck_Norm_Dat);
    EXPECT_EQ(Pl0aL_jmp_tbl[0], pl0aL_norm_atck);
    EXPECT_NE(Pl0aL_jmp_tbl[0], Pl09L_jmp_tbl[0]);
}

// The dash attack from a jump: turn at most 10 frames, a homing dash of at
// most 40 frames; the blow (the test disc's heavy dash blow, a hit-stop of 10
// updates) with a press in the hit-stop gives the second blow, otherwise the
// unit springs back at -1.0; vel_y 0.5 after the blow (0 on the class-flag
// stages).
TEST(Type0aDash, SecondBlowOrSpringBack) {
    for (const bool press : {true, false}) {
        for (const bool low_gravity_stage : {false, true}) {
            Duel09 r(0x0a, 30.0f);
            r.d.config.script = "296 1 cross\n";
            u32 entered = 0;
            r.d.run(480, [&](u32 n) {
                PlWork* u = pl_work(0);
                if (n == 299) blade_out(u);
                hold_lock();
                Sys->class_flag = low_gravity_stage ? 1 : 0;
                // Pressed once the blow has landed, while the hit-stop runs.
                if (press && u->mode_l == 48 && u->act_l.action == 6 && u->act_l.phase == 2 && u->obj.given_hit &&
                    u->obj.hit_stop > 1)
                    u->pad.press |= kPadMelee;
                if (n < 300 || entered || !u->air_state || u->obj.vec[1] > 0.5f) return;
                enter(u, 48, 6, 7);
                entered = n;
            });
            Sys->class_flag = 0;
            r.dump();
            const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 6, 2); });
            ASSERT_NE(dash, nullptr);
            const Rec* turn = r.first([](const Rec& x) { return in(x, 48, 6, 1); });
            ASSERT_NE(turn, nullptr);
            EXPECT_LE(dash->update - turn->update, 11u);
            EXPECT_EQ(dash->mot_l, 15);
            const Rec* blow = r.first([](const Rec& x) { return in(x, 48, 6, 2) && x.given != 0; });
            ASSERT_NE(blow, nullptr) << "the dash never struck";
            EXPECT_EQ(blow->hit_stop, 10);
            const Rec* after = r.first([](const Rec& x) { return in(x, 48, 6, 3) || in(x, 48, 6, 4); });
            ASSERT_NE(after, nullptr) << press;
            EXPECT_LE(after->update - dash->update, 41u);
            EXPECT_EQ(after->update, blow->update + 10);   // the family waits out the hit-stop
            EXPECT_EQ(in(*after, 48, 6, 3), press) << press;
            EXPECT_FLOAT_EQ(after->speed, press ? 1.0f : -1.0f);
            EXPECT_EQ(after->mot_l, press ? 14 : 16);
            EXPECT_FLOAT_EQ(after->vel_y, low_gravity_stage ? 0.0f : 0.5f);
            if (press && !low_gravity_stage && !harness_compare_trace(r.d.trace, "type0a_dash", "unit/types/type09"))
                GTEST_SKIP() << "trace baseline written";
        }
    }
}

// The dash homes on a target far below within +-0x3000 of pitch: the unit,
// 60 above the dummy and 15 before it, enters the dash attack as attack
// selection does (the melee attack lock, which the view-based search then
// leaves alone however steep the dummy lies); every dash update sets speed
// and vel_y from the pitch to the dummy (seen 5 below the unit's origin)
// clamped to the limit, so while the dummy lies steeper than 0x3000 the
// unit dives at exactly the limit, never steeper.
TEST(Type0aDash, HomingPitchHeldWithinTheLimit) {
    Duel09 r(0x0a, 15.0f);
    u32 entered = 0;
    // The pitch to the dummy once the units have moved in an update, which
    // the next update's move sees (the type's homing offset: the unit's
    // point 5 below its origin).
    std::vector<s32> pitch(401, 0);
    duel::before_move(r, 400, [&pitch](u32 n) {
        const PlWork* u = pl_work(0);
        const PlWork* d = pl_work(1);
        const f32 dx = d->obj.pos[0] - u->obj.pos[0], dz = d->obj.pos[2] - u->obj.pos[2];
        pitch[n] = s16(gArcTan2(d->obj.pos[1] - (u->obj.pos[1] - 5.0f), std::sqrt(dx * dx + dz * dz)));
    });
    r.d.run(400, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 299) {
            blade_out(u);
            duel::aloft(u, 60.0f);
        }
        hold_lock();
        if (n < 301 || entered || !u->air_state) return;
        u->lock_state = 3;   // the melee attack lock (AttackDirSet)
        enter(u, 48, 6, 7);
        entered = n;
    });
    r.dump();
    ASSERT_NE(entered, 0u);
    constexpr f32 kAirDash = 2.4f;   // type 0x0a's air dash row: speed and rise
    constexpr s32 kLimit = 0x3000;
    // The turn ends at once (the dummy lies straight ahead) with the plain
    // homing: the whole pitch, steeper than the limit.
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 6, 2); });
    ASSERT_NE(dash, nullptr);
    const s32 seen = pitch[dash->update - 1];
    ASSERT_LT(seen, -kLimit);
    EXPECT_FLOAT_EQ(dash->speed, kAirDash * gCos(seen));
    EXPECT_FLOAT_EQ(dash->vel_y, kAirDash * gSin(seen));
    // Each dash update until the blow lands: the pitch clamped to -0x3000.
    s32 clamped = 0;
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 6, 2) || x.update == dash->update || x.given != 0) continue;
        EXPECT_LT(pitch[x.update - 1], -kLimit) << x.update;
        EXPECT_FLOAT_EQ(x.speed, kAirDash * gCos(-kLimit)) << x.update;
        EXPECT_FLOAT_EQ(x.vel_y, kAirDash * gSin(-kLimit)) << x.update;
        EXPECT_EQ(x.move_state, 2) << x.update;
        clamped++;
    }
    EXPECT_GE(clamped, 10);
    // The dive reaches the dummy: the blow lands and the unit springs back.
    const Rec* blow = r.first([](const Rec& x) { return in(x, 48, 6, 2) && x.given != 0; });
    ASSERT_NE(blow, nullptr) << "the dive never struck";
    const Rec* after = r.first([](const Rec& x) { return in(x, 48, 6, 4); }, blow->update);
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->speed, -1.0f);
    if (!harness_compare_trace(r.d.trace, "type0a_dash_dive", "unit/types/type09")) GTEST_SKIP() << "trace baseline written";
}

// A press before the blow lands is not counted: held through the dash until
// the blow, the unit still springs back.
TEST(Type0aDash, APressBeforeTheBlowIsNotCounted) {
    Duel09 r(0x0a, 30.0f);
    r.d.config.script = "296 1 cross\n";
    u32 entered = 0;
    r.d.run(480, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 299) blade_out(u);
        hold_lock();
        if (u->mode_l == 48 && u->act_l.action == 6 && u->act_l.phase == 2 && !u->obj.given_hit)
            u->pad.press |= kPadMelee;
        if (n < 300 || entered || !u->air_state || u->obj.vec[1] > 0.5f) return;
        enter(u, 48, 6, 7);
        entered = n;
    });
    ASSERT_NE(r.first([](const Rec& x) { return in(x, 48, 6, 2) && x.given != 0; }), nullptr);
    const Rec* after = r.first([](const Rec& x) { return in(x, 48, 6, 3) || in(x, 48, 6, 4); });
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(in(*after, 48, 6, 4));
    EXPECT_FLOAT_EQ(after->speed, -1.0f);
}

}  // namespace
