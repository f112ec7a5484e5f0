// Unit type 0x0b: hooks and the saber families of lower slot 0: the
// three-hit combo, the rush, the three-hit step attack and the lunge on the
// ground, the jump strike and the boost strike in the air.
#include "world/set_parts.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl0b.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0b_SetUp(PlWork* u) {
    for (s32 flame = 71; flame <= 74; flame++) BoostSet(u, flame);
    Set05Set(u, 4);
    Shl00Set(&u->obj, &u->obj, 5);
}
void Pl0b_Init(PlWork* u) { u->glow_state = 1; }
// A request lives for the one update it was raised in.
void Pl0b_EffMoveBefore(PlWork* u) {
    Pl0bArea* a = pl0b::area(u);
    // Cleared before the unit's move: a shot family may raise a request during it, the pod reads
    // it in its own update after the units, and the next pass through here removes it.
    a->pod_fire_main = 0;
    a->pod_fire_sub = 0;
}
void Pl0b_EffMoveAfter(PlWork* u) {
    const Pl0bArea* a = pl0b::area(u);
    if (a->pod_broken) u->hand_model[0] = 1;
    // Whatever follows this return runs only with tracing on, so work the game depends on belongs
    // above it.
    if (!pl_type_trace_on) return;
    KX_TRACE("t0b %d req %d/%d broken %d hand %d/%d pod %d saber %u count %d/%d press %u t %.3f/%.3f clock %.2f "
             "vy %.4f ms %d pos %.3f %.3f %.3f",
             u->cfg.slot, a->pod_fire_main, a->pod_fire_sub, a->pod_broken, u->hand_model[0], u->weapon_in_hand,
             u->shield_pos, u->glow_state, u->obj.timer[0], u->obj.timer[1], u->obj.type, double(u->act_timer),
             double(u->act_timer2), double(u->act_clock), double(u->obj.vec[1]), u->obj.boost_count,
             double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]));
}
void Pl0b_DamageInit(PlWork*) {}

namespace pl0b {
namespace {

using Phase = void (*)(PlWork*);
// kRange decides when a strike may begin, kHomingRange when an aerial dash lets go of its held
// pose.
constexpr f32 kRange = 15.0f, kHomingRange = 25.0f;
constexpr f32 kTurnTime = 10.0f, kDashHold = 8.0f;

u8& phase(PlWork* u) { return u->act_l.phase; }
// The families borrow these object fields as counters and share them, so a strike that uses one
// has to reset it first; the values left by an earlier action mean nothing.
s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& count2(PlWork* u) { return u->obj.timer[1]; }
u8& press_count(PlWork* u) { return u->obj.type; }
void mot(PlWork* u, s32 entry, s32 blend = 0) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
// Either half finishing is enough here, while lower_ended waits for the legs alone.
bool ended(const PlWork* u) { return u->mot_u.status != 0 || u->mot_l.status != 0; }
// The length check gives 2 when the target is out of range and 1 when it is within. Lower results
// pass as well, so approach_init strikes on the spot for them, whereas approach_xchg sends them
// back to footwork.
bool in_range(PlWork* u, f32 r = kRange) { return TargetLengthCk(u, r) <= 1; }
bool crossed(const PlWork* u, f32 frame) { return PlTime2CkL(u, frame) != 0; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
using pl_common::plain_fall;
using pl_common::to_footwork;

void turn(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
}
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
bool step(PlWork* u) {
    PlMotMoveAll(u);
    return ended(u);
}
// Turn, move and step: the body of every strike phase.
bool swing(PlWork* u) {
    turn(u);
    move(u);
    return step(u);
}

// ---- the approach of the combo, the rush and the step attack ----------------------------------

enum : u8 { kInit, kXchg, kTurn, kDash, kMain, kAtck, kTerm };

// The combo, the rush and the step attack share phases 0 to 3 and differ there in this callback
// alone. Their tables must keep the order of the enum above, since the shared code sets phases by
// its names.
struct Approach {
    void (*strike)(PlWork*);
};
// The lunge uses this too. That works because kTurn and kRTurn are both 2; the two enums have to
// stay aligned at this value.
void to_turn(PlWork* u, f32 time = kTurnTime) {
    phase(u) = kTurn;
    u->act_timer = time;
    mot(u, 2);
}
// With the gun in hand the saber is drawn first. Otherwise the range decides: strike at once when
// near, turn and dash when far.
void approach_init(PlWork* u, const Approach& a) {
    u->obj.given_hit = 0;
    u->obj.accel = 0.0f;
    u->obj.speed = 0.0f;
    if (u->weapon_in_hand == 1) {
        phase(u) = kXchg;
        // Set after the reset above, which would otherwise wipe out the drift of the draw.
        u->obj.speed = kDrawDrift;
        mot(u, 0);
    } else if (in_range(u)) {
        a.strike(u);
    } else {
        to_turn(u);
    }
}
void approach_xchg(PlWork* u, const Approach& a) {
    if (!swing(u)) {
        if (crossed(u, 12.0f)) u->obj.speed = 0.0f;
        return;
    }
    // The range is measured after the draw, so a target that moved meanwhile is judged by where it
    // is now.
    switch (TargetLengthCk(u, kRange)) {
    case 2: return to_turn(u);
    case 1: return a.strike(u);
    default: return to_footwork(u, 0);
    }
}
// The turn plays the dash motion to its frame 4 and holds it there.
bool turn_phase(PlWork* u) {
    GetTargetDir(u);
    if (u->mot_l.key_time < 4.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    // Called before the result is tested, so the unit still turns on the update in which the time
    // runs out. At a rate of 1 the 10 frames end on the tenth update.
    const s32 facing = PlMoveDirY(u, 0);
    return facing || u->act_timer <= 0.0f;
}
void approach_turn(PlWork* u) {
    if (!turn_phase(u)) return;
    phase(u) = kDash;
    u->obj.speed = u->dash_speed;
    u->act_timer = u->dash_time;
    // The motion is not restarted: the dash carries on from the frame at which the turn held it,
    // at most about frame 4.
    u->act_timer2 = kDashHold;
}
// The dash pose holds at frame 9 for 8 frames.
void approach_dash(PlWork* u, const Approach& a) {
    turn(u);
    move(u);
    u->act_timer -= u->mot_l.rate;
    if (u->mot_l.key_time < 9.0f) {
        PlMotMoveAll(u);
    } else if (u->act_timer2 > 0.0f) {
        u->act_timer2 -= u->mot_l.rate;
    } else {
        PlMotMoveAll(u);
    }
    // From frame 4 at a rate of 1, five updates reach the hold at frame 9, eight are spent there
    // and ten more reach frame 19, so the dash stops moving after about 23 updates unless the
    // strike comes first.
    if (crossed(u, 19.0f)) u->obj.speed = 0.0f;
    // Running out of time strikes as well, even when the target is still out of range.
    if (in_range(u) || u->act_timer <= 0.0f) a.strike(u);
}
void strike_start(PlWork* u) {
    phase(u) = kMain;
    voice(u);
}

// ---- three-hit combo --------------------------------------------------------------------------

void norm00_strike(PlWork* u) {
    strike_start(u);
    count(u) = 0;
    u->obj.speed = 0.75f;
    mot(u, 3);
}
constexpr Approach kNorm00{norm00_strike};
void norm00_init(PlWork* u) { approach_init(u, kNorm00); }
void norm00_xchg(PlWork* u) { approach_xchg(u, kNorm00); }
void norm00_turn(PlWork* u) { approach_turn(u); }
void norm00_dash(PlWork* u) { approach_dash(u, kNorm00); }
// The press count starts again from zero, so the third hit needs a press of its own during the
// second.
void next_hit(PlWork* u, u8 next, s32 entry) {
    phase(u) = next;
    count(u) = 0;
    u->obj.given_hit = 0;
    mot(u, entry);
}
void presses(PlWork* u, f32 from, f32 to) { count(u) = s16(count(u) + PlComboSwCk(u, 0, from, to, 1)); }
void norm00_main(PlWork* u) {
    // Presses are gathered in frames 7 to 13 but acted on at frame 17, so an early press does not
    // cut the swing short.
    presses(u, 7.0f, 13.0f);
    if (swing(u)) return to_footwork(u, 6);
    // The speed falls from 0.75 to 0.12 for one frame before the branch. With a press the second
    // hit starts at that speed; without one the unit stops and the rest of the motion plays out.
    if (crossed(u, 16.0f)) u->obj.speed = 0.12f;
    if (!crossed(u, 17.0f)) return;
    if (count(u) != 0) next_hit(u, kAtck, 4);
    else u->obj.speed = 0.0f;
}
void norm00_atck(PlWork* u) {
    presses(u, 7.0f, 18.0f);
    if (swing(u)) return to_footwork(u, 6);
    if (crossed(u, 4.0f)) u->obj.speed = 0.5556f;
    if (crossed(u, 13.0f)) u->obj.speed = 0.0f;
    // The window closes at frame 18 and the branch follows at 21. Without a press the second hit
    // plays to its end and swing returns to footwork above.
    if (crossed(u, 21.0f) && count(u) != 0) next_hit(u, kTerm, 5);
}
void norm00_term(PlWork* u) {
    if (swing(u)) return to_footwork(u, 0);
    if (crossed(u, 1.0f)) u->obj.speed = 0.5f;
    if (crossed(u, 19.0f)) u->obj.speed = 0.0f;
}
const Phase atck_norm00_jmp[] = {norm00_init, norm00_xchg, norm00_turn, norm00_dash,
                                 norm00_main, norm00_atck, norm00_term};

// ---- rush -------------------------------------------------------------------------------------

constexpr s16 kRushCount = 8;
void move00_strike(PlWork* u) {
    strike_start(u);
    count(u) = kRushCount;
    // Starting at 1 makes the first toggle give 0, so the first repeat is motion 8.
    count2(u) = 1;
    press_count(u) = 0;
    mot(u, 6);
}
constexpr Approach kMove00{move00_strike};
void move00_init(PlWork* u) { approach_init(u, kMove00); }
void move00_xchg(PlWork* u) { approach_xchg(u, kMove00); }
void move00_turn(PlWork* u) { approach_turn(u); }
void move00_dash(PlWork* u) { approach_dash(u, kMove00); }
// Each press in a hit's window earns a repeat, up to seven; the repeats
// alternate motions 8 and 9.
void move00_main(PlWork* u) {
    press_count(u) = u8(press_count(u) + PlComboSwCk(u, 0, 4.0f, 20.0f, 1));
    // Unlike swing this does not call move, so the rush is struck on the spot, whatever speed the
    // dash left behind.
    turn(u);
    if (!step(u)) return;
    const bool pressed = press_count(u) != 0;
    // However many presses a window collects, they cost one count. Starting at 8, the first seven
    // pressed hits leave 7 down to 1 and each earns a repeat, motions 8, 9, 8 and so on; the
    // eighth reaches 0 and goes to the finisher.
    if (pressed) count(u)--;
    press_count(u) = 0;
    if (pressed && count(u) != 0) {
        count2(u) = s16(count2(u) ^ 1);
        u->obj.given_hit = 0;
        mot(u, 8 + count2(u));
        return;
    }
    // In this family's table kAtck is the last entry, move00_term, which plays the finisher.
    phase(u) = kAtck;
    mot(u, 7);
}
void move00_term(PlWork* u) {
    if (step(u)) to_footwork(u, 6);
}
const Phase atck_move00_jmp[] = {move00_init, move00_xchg, move00_turn, move00_dash, move00_main, move00_term};

// ---- step attack ------------------------------------------------------------------------------

// Action 3 plays motions 10, 11, 12; action 4 plays 10, 17, 18.
bool second_set(const PlWork* u) { return u->act_l.action == 4; }
void step00_strike(PlWork* u) {
    strike_start(u);
    count(u) = 0;
    u->obj.speed = 0.0f;
    mot(u, 10);
}
constexpr Approach kStep00{step00_strike};
void step00_init(PlWork* u) { approach_init(u, kStep00); }
void step00_xchg(PlWork* u) { approach_xchg(u, kStep00); }
void step00_turn(PlWork* u) { approach_turn(u); }
void step00_dash(PlWork* u) { approach_dash(u, kStep00); }
void step_next(PlWork* u, u8 next, f32 speed, s32 entry) {
    phase(u) = next;
    u->obj.speed = speed;
    u->obj.given_hit = 0;
    mot(u, entry);
}
// The three hits follow one another without a press: the end of each motion starts the next. This
// hit moves between frames 4 and 14 only, and step_next gives the second its speed of 0.4687.
void step00_main(PlWork* u) {
    if (swing(u)) return step_next(u, kAtck, 0.4687f, second_set(u) ? 17 : 11);
    if (crossed(u, 4.0f)) u->obj.speed = 0.5357f;
    if (crossed(u, 14.0f)) u->obj.speed = 0.0f;
}
void step00_atck(PlWork* u) {
    if (swing(u)) step_next(u, kTerm, 0.5294f, second_set(u) ? 18 : 12);
}
void step00_term(PlWork* u) {
    if (swing(u)) return to_footwork(u, 0);
    if (crossed(u, 17.0f)) u->obj.speed = 0.0f;
}
const Phase atck_step00_jmp[] = {step00_init, step00_xchg, step00_turn, step00_dash,
                                 step00_main, step00_atck, step00_term};

// ---- lunge ------------------------------------------------------------------------------------

enum : u8 { kRInit, kRXchg, kRTurn, kRMain };
// No range check here: with the saber already in hand the lunge goes through the turn even when
// the target is close.
void revs00_init(PlWork* u) {
    u->obj.given_hit = 0;
    u->obj.accel = 0.0f;
    u->obj.speed = 0.0f;
    if (u->weapon_in_hand == 1) {
        phase(u) = kRXchg;
        u->obj.speed = kDrawDrift;
        mot(u, 0);
    } else {
        to_turn(u);
    }
}
void revs00_xchg(PlWork* u) {
    turn(u);
    if (!step(u)) return;
    // The turn after a draw needs a target; without one the lunge is given up.
    if (!u->lock_target) return to_footwork(u, 0);
    to_turn(u);
}
void revs00_turn(PlWork* u) {
    if (!turn_phase(u)) return;
    phase(u) = kRMain;
    // This speed carries the unit until frame 20 of the lunge; the rest of the motion is played
    // standing.
    u->obj.speed = 1.5713f;
    voice(u);
    mot(u, 13);
}
void revs00_main(PlWork* u) {
    if (swing(u)) return to_footwork(u, 0);
    if (crossed(u, 20.0f)) u->obj.speed = 0.0f;
}
const Phase atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, revs00_main};

// ---- aerial strikes ---------------------------------------------------------------------------

// The air move under gravity (drift); on the floor the thrusters go quiet
// (touch_mark).
using pl_common::drift;
using pl_common::touch_mark;
// The homing dash holds the strike pose until the target is within 25 or
// the dash time is spent; true once the strike begins (upper frame 5
// crossed, or the target within 15).
bool homing_dash(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    u->act_timer -= u->mot_l.rate;
    // Out of range and with time left the motion does not advance, so the pose stays frozen and
    // the frame 5 test below cannot be met.
    if (in_range(u, kHomingRange) || u->act_timer < 0.0f) PlMotMoveAll(u);
    if (!PlTime2CkU(u, 5.0f) && !in_range(u)) return false;
    // kMain and kAMain are both 4, which is what lets this shared routine start the strike of both
    // aerial families.
    phase(u) = kMain;
    voice(u);
    // The strike keeps a quarter of the dash speed and sinks from here, with drift taking over in
    // the main phase.
    u->obj.speed /= 4.0f;
    u->obj.accel = 0.0f;
    u->obj.vec[1] = -0.5f;
    return true;
}

enum : u8 { kAInit, kAXchg, kATurn, kADash, kAMain, kATerm, kALand };

// Used when no dash was needed: speed and fall are left as they are, whereas homing_dash cuts them
// down.
void jump00_strike_now(PlWork* u) {
    phase(u) = kAMain;
    voice(u);
}
void jump00_init(PlWork* u) {
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kAXchg;
        mot(u, 1, 3);
        return;
    }
    if (in_range(u)) {
        jump00_strike_now(u);
    } else {
        phase(u) = kATurn;
        u->act_timer = kTurnTime;
    }
    // Set for both outcomes: the strike plays it through, the turn holds it at frame 4.
    mot(u, 14);
}
void jump00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    drift(u);
    if (!step(u)) return;
    // The same three-way choice as on the ground, except that giving up means falling.
    switch (TargetLengthCk(u, kRange)) {
    case 2:
        phase(u) = kATurn;
        u->act_timer = kTurnTime;
        return mot(u, 14);
    case 1:
        jump00_strike_now(u);
        return mot(u, 14);
    default: return plain_fall(u);
    }
}
void jump00_turn(PlWork* u) {
    GetTargetDir(u);
    if (u->mot_l.key_time < 4.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    const s32 facing = PlJumpDirY(u, 0);
    drift(u);
    if (!facing && u->act_timer > 0.0f) return;
    if (in_range(u)) {
        jump00_strike_now(u);
    } else {
        phase(u) = kADash;
        // The motion stands at about frame 4 when the turn has run that long, so once homing_dash
        // releases it the strike follows almost at once on crossing frame 5.
        u->act_timer = u->dash_time;
    }
}
void jump00_dash(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    homing_dash(u);
}
void jump00_main(PlWork* u) {
    drift(u);
    PlMotMoveAll(u);
    // After frame 23 a nonzero boost_count ends the strike early; otherwise it lasts until the
    // lower motion is over.
    if ((u->mot_l.key_time > 23.0f && u->obj.boost_count != 0) || lower_ended(u)) plain_fall(u);
}
const Phase atck_jump00_jmp[] = {jump00_init, jump00_xchg, jump00_turn, jump00_dash, jump00_main};

// A third of the pitch limit that type 0x0a's dash attack uses, so this dash follows height
// differences far less steeply.
constexpr s32 kBoostPitchLimit = 0x1000;
// The turn after a draw gets 5 frames instead of 10, as boost00_xchg has already been turning the
// unit.
constexpr f32 kBoostSpeed = 2.0f, kBoostRise = 3.0f, kBoostDashTime = 15.0f, kBoostTurnAfterDraw = 5.0f;
constexpr f32 kHopFrame = 14.0f, kHopSpeed = 0.5f, kHopAccel = -0.1f;
constexpr s8 kHopThrust = 8;

void boost00_to_turn(PlWork* u, f32 time) {
    phase(u) = kATurn;
    u->act_timer = time;
    mot(u, 15);
}
void boost00_init(PlWork* u) {
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kAXchg;
        mot(u, 1);
    } else {
        boost00_to_turn(u, kTurnTime);
    }
}
void boost00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlJumpDirY(u, 2);
    drift(u);
    if (!step(u)) return;
    if (u->lock_target) boost00_to_turn(u, kBoostTurnAfterDraw);
    else plain_fall(u);
}
// The motion is not advanced here, so motion 15 waits at its start through the turn and the held
// part of the dash. On release it still has to play up to frame 5 unless the target comes within
// 15.
void boost00_turn(PlWork* u) {
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    const s32 facing = PlJumpDirY(u, 2);
    drift(u);
    if (!facing && u->act_timer > 0.0f) return;
    phase(u) = kADash;
    u->act_timer = kBoostDashTime;
}
void boost00_dash(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, kBoostPitchLimit, kBoostSpeed, kBoostRise);
    homing_dash(u);
}
void boost00_main(PlWork* u) {
    drift(u);
    if (!step(u)) return;
    // The end of the strike leads to the recovery whether or not it hit.
    phase(u) = kATerm;
    u->obj.given_hit = 0;
    mot(u, 16);
}
// The recovery hops at lower frame 14 and waits for the landing.
void boost00_term(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    Pl_RateXZ2(u, u->move_dir);
    // While the motion runs, the floor is merely marked; PlLandCheck is asked after it has ended.
    // The hop at frame 14 therefore cannot end the phase early, and a unit still in the air stays
    // here until it lands.
    if (!step(u)) {
        touch_mark(u);
        if (crossed(u, kHopFrame)) {
            u->obj.vec[1] = kHopSpeed;
            u->obj.vec2[1] = kHopAccel;
            u->obj.boost_count = kHopThrust;
        }
        return;
    }
    if (PlLandCheck(u, 0)) phase(u) = kALand;
}
void boost00_land(PlWork* u) {
    PlMotMoveAll(u);
    if (lower_ended(u)) to_footwork(u, 0);
}
// Follows the kA enum through all seven phases; the jump strike's table stops after kAMain because
// that phase leaves by the fall.
const Phase atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash,
                                  boost00_main, boost00_term, boost00_land};

// Makes one routine per family that dispatches the lower half's phase through the family's table,
// with the name kept as text for the dispatcher.
#define KX_FAMILY(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table)); }
KX_FAMILY(atck_norm00, atck_norm00_jmp)
KX_FAMILY(atck_jump00, atck_jump00_jmp)
KX_FAMILY(atck_move00, atck_move00_jmp)
KX_FAMILY(atck_step00, atck_step00_jmp)
KX_FAMILY(atck_revs00, atck_revs00_jmp)
KX_FAMILY(atck_boost00, atck_boost00_jmp)
#undef KX_FAMILY

const Phase atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_move00, atck_step00,
                               atck_step00, atck_revs00, atck_boost00};

}  // namespace
}  // namespace pl0b

// The action comes from the attack table's rows: row 7 gives 6, the boost strike, while rows 11
// and 12 give 3 and 4, which both lead to the step attack. The order of atck_norm_jmp must match
// those numbers.
void pl0bL_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0bL_atck_norm action", s8(u->act_l.action), pl_level(pl0b::atck_norm_jmp));
}
