// Unit type 0x0e: hooks, keyframe stepping and the seven melee families of
// lower slot 0 (three-hit combo, single strike, step attack, leap attack,
// jump attack, dash attack, turning strike), each run on the constants
// record of the unit's type.
#include <cmath>
#include <functional>

#include "engine/gmath.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0e_SetUp(PlWork* u) {
    for (s32 id : pl0e::kBoostIds) BoostSet(u, id);
}
// Only a starting value: the main-weapon families take the hand anew through take_aim before they
// add it to motion, muzzle and shell row numbers.
void Pl0e_Init(PlWork* u) { type_area_of<Pl0eArea>(u)->shot_aim = 1; }
void Pl0e_EffMoveBefore(PlWork*) {}
void Pl0e_EffMoveAfter(PlWork* u) { pl0e::trace_line(u); }
void Pl0e_DamageInit(PlWork*) {}

namespace pl0e {

void trace_line(PlWork* u) {
    if (!pl_type_trace_on) return;
    const Pl0eArea* a = type_area_of<Pl0eArea>(u);
    KX_TRACE("t%02x %d sub %u/%u combo %d aim %d t %.3f/%.3f rot %d vy %.4f ay %.7f pos %.3f %.3f %.3f ms %d "
             "count %d clock %.2f boost %d",
             u->cfg.unit_type, u->cfg.slot, u->act_l.sub, u8(u->act_l.flag), a->combo_presses, a->shot_aim,
             double(u->act_timer), double(u->act_timer2), u->obj.ang[1] & 0xffff, double(u->obj.vec[1]),
             double(u->obj.vec2[1]), double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]),
             u->obj.boost_count, u->obj.timer[0], double(u->act_clock), u->boost);
}

// ---- keyframes --------------------------------------------------------------------------------

void atck_param_set(PlWork* u, Pl0eArea* a, const PlKfRow* table) { pl_kf_set(u, &a->kf_table, table); }
void atck_param_inc(PlWork* u, Pl0eArea* a) { pl_kf_inc(u, a->kf_table, PlKfForm::kPerSegment); }
// act_timer holds the frame of the current row, so reaching it starts the next one. The closing
// row at 999 lies past the motions' ends, which leaves the last segment running until the family
// ends.
void step_keys(PlWork* u, Pl0eArea* a) {
    if (u->mot_l.key_time >= u->act_timer) atck_param_inc(u, a);
}

// The shared frame of the ground hits. The motion is advanced last, so callers that test key_time
// or the motion's status afterwards see this frame's state.
void face_and_move(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
}
// Presses add up over the window, so an early one is remembered until `to`, where the branch is
// decided. The count is not cleared here; chained_hit does that, or one press would carry through
// to the third hit.
bool combo_branch(PlWork* u, Pl0eArea* a, f32 from, f32 to) {
    a->combo_presses = s8(a->combo_presses + PlComboSwCk(u, 1, from, to, 1));
    return PlTime2CkL(u, to) && a->combo_presses != 0;
}

// Hands both halves back to footwork with the same blend. The whole-body shots end through it too.
void hit_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}

// The vertical speed that covers the rise in half the distance, held within kDashClimbMax either
// way. For a rise of 3 at distance 20 it gives 3 / 10 = 0.3 before the limit.
f32 dash_climb(f32 dy, f32 l) {
    const f32 rise = dy - kDashClimbAim;
    // Almost above or below the target the division would blow up, so only the sign of the rise
    // counts. The negated test also sends a NaN distance this way.
    if (!(l >= 0.001f)) return rise > 0.0f ? kDashClimbMax : rise < 0.0f ? -kDashClimbMax : 0.0f;
    const f32 v = rise / (l / 2.0f);
    if (std::fabs(v) > kDashClimbMax) return v > 0.0f ? kDashClimbMax : -kDashClimbMax;
    return v;
}

namespace {

constexpr f32 kTurnFrame = 7.0f, kStrikeRange = 15.0f, kStepRange = 11.25f, kTakeOff = 10.0f, kHop = 1.0f;
constexpr f32 kTurnStrikeFrames = 15.0f;
// Angles wrap at 0x10000, so 2048 is 1/32 of a full turn, or 11.25 degrees, per frame at rate 1.
constexpr s32 kTurnStrikeStep = 2048;

// A reference, because the handlers advance by incrementing it. The value indexes the family's
// phase table at the next dispatch, so a second increment in the same frame skips an entry.
u8& phase(PlWork* u) { return u->act_l.phase; }
// A melee motion of group 2; entries from 5 on by the type's shift.
void mot(PlWork* u, const Consts& c, s32 entry, s32 blend) {
    PlMotSetAll(u, MOT_MELEE, entry >= 5 ? entry + c.melee_shift : entry, blend, 0.0f);
}
void turn(PlWork* u) { PlMoveDirY(u, 0); }
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
constexpr auto touch = pl_common::touch_mark;
void air_move(PlWork* u) { Pl_RateXZ2(u, u->move_dir); }
// Clears the velocity vector only; speed and accel keep their values.
void stop_all(PlWork* u) { u->obj.vec[0] = u->obj.vec[1] = u->obj.vec[2] = 0.0f; }

// The start of a strike after the turn (`dashed` false) or the dash.
using Strike = void (*)(PlWork*, Pl0eArea*, const Consts&, bool dashed);

// `dashed` decides the voice: it sounds only when the strike follows a dash. given_hit is cleared
// so that a hit from an earlier strike does not count for this one.
void combo_first(PlWork* u, Pl0eArea* a, const Consts& c, bool dashed) {
    atck_param_set(u, a, norm_atck00_param);
    u->obj.given_hit = 0;
    if (dashed) voice(u);
    mot(u, c, 1, 0);
}
void single_first(PlWork* u, Pl0eArea* a, const Consts& c, bool dashed) {
    atck_param_set(u, a, norm_atck10_param);
    u->obj.given_hit = 0;
    if (dashed) voice(u);
    mot(u, c, 4, 0);
}
void step_first(PlWork* u, Pl0eArea* a, const Consts& c, bool dashed) {
    // act_timer2 was the dash budget until now; from here it is the take-off frame that
    // step_atck00_tame waits for, while act_timer serves the keyframes.
    u->act_timer2 = kTakeOff;
    atck_param_set(u, a, step_atck00_param);
    u->obj.given_hit = 0;
    if (dashed) voice(u);
    mot(u, c, 5, dashed ? 0 : 11);
}

// ---- the approach of the standing families ----------------------------------------------------

void norm_atck00_init(PlWork* u, Pl0eArea* a, const Consts& c) {
    phase(u)++;
    u->obj.speed = u->obj.accel = 0.0f;
    a->combo_presses = 0;
    // Until a strike loads its keyframes, act_timer is the frame limit of the turn.
    u->act_timer = kTurnFrame;
    mot(u, c, 0, 0);
}
// The turn toward the target until frame 7 or facing it; then the dash, or
// the strike at once when the target cannot be aimed at.
void turn_phase(PlWork* u, Pl0eArea* a, const Consts& c, Strike strike) {
    // The result is kept for the choice below: 1 leads to the dash, anything else straight to the
    // strike.
    const s32 seen = GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    if (u->mot_l.key_time < u->act_timer && u->target_dir != 0) return;
    phase(u)++;
    u->obj.speed = u->dash_speed;
    // The frames spent turning come off the dash budget: a dash_time of 30 and a turn that ends at
    // frame 4 leave 26.
    u->act_timer2 = u->dash_time - u->mot_l.key_time;
    if (seen == 1) return;
    // The second increment steps over the dash entry, so the tables of the families using this
    // helper must keep the turn, the dash and the strike at 1, 2 and 3.
    phase(u)++;
    strike(u, a, c, false);
}
// The dash: moving once the turn motion has passed frame 7, until the target
// is within `range` or the budget of lower frames is spent.
void dash_phase(PlWork* u, Pl0eArea* a, const Consts& c, f32 range, Strike strike) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // A turn that ended early, because the unit already faced the target, still plays up to frame
    // 7 standing. The budget below is spent during that time as well.
    if (u->mot_l.key_time >= u->act_timer) move(u);
    u->act_timer2 -= u->mot_l.rate;
    if (TargetLengthCk(u, range) != 1 && u->act_timer2 > 0.0f) return;
    phase(u)++;
    strike(u, a, c, true);
}

// ---- three-hit combo --------------------------------------------------------------------------

void norm_atck00_turn(PlWork* u, Pl0eArea* a, const Consts& c) { turn_phase(u, a, c, combo_first); }
void norm_atck00_dash(PlWork* u, Pl0eArea* a, const Consts& c) { dash_phase(u, a, c, kStrikeRange, combo_first); }
// A chained hit: presses over [from, to), the next hit at `to`, else the
// keyframes and the end with `blend`.
void chained_hit(PlWork* u, Pl0eArea* a, const Consts& c, f32 from, f32 to, const PlKfRow* next, s32 entry,
                 s32 blend) {
    face_and_move(u);
    // Tested before the motion's end, and it returns at once, so a chained hit cannot be cut off
    // by hit_end in the same frame. In the first hit a press at frame 12 is held and the second
    // hit starts at 20.
    if (combo_branch(u, a, from, to)) {
        phase(u)++;
        a->combo_presses = 0;
        atck_param_set(u, a, next);
        u->obj.given_hit = 0;
        mot(u, c, entry, 0);
        return;
    }
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, blend);
}
void norm_atck00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    chained_hit(u, a, c, 11.0f, 20.0f, norm_atck01_param, 2, 32);
}
void norm_atck01_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    // The third hit's keyframes come from the constants record, so a type can replace them without
    // a phase of its own.
    chained_hit(u, a, c, 12.0f, 23.0f, c.norm_atck02, 3, 32);
}
// The last hit of a family: no window, the end with blend 7.
void last_hit(PlWork* u, Pl0eArea* a) {
    face_and_move(u);
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, 7);
}
void norm_atck02_main(PlWork* u, Pl0eArea* a, const Consts&) { last_hit(u, a); }

// ---- single strike ----------------------------------------------------------------------------

void norm_atck10_turn(PlWork* u, Pl0eArea* a, const Consts& c) { turn_phase(u, a, c, single_first); }
void norm_atck10_dash(PlWork* u, Pl0eArea* a, const Consts& c) { dash_phase(u, a, c, kStrikeRange, single_first); }
void norm_atck10_phase(PlWork* u, Pl0eArea* a, const Consts& c) { c.norm_atck10_main(u, a, c); }
void norm_atck11_phase(PlWork* u, Pl0eArea* a, const Consts& c) {
    // The follow-up is optional; without one the phase just ends the strike. norm_atck10 shortens
    // its table by the same test, so both must agree.
    if (c.norm_atck11_main) c.norm_atck11_main(u, a, c);
    else hit_end(u, 7);
}

// ---- step attack ------------------------------------------------------------------------------

void step_atck00_turn(PlWork* u, Pl0eArea* a, const Consts& c) { turn_phase(u, a, c, step_first); }
void step_atck00_dash(PlWork* u, Pl0eArea* a, const Consts& c) { dash_phase(u, a, c, kStepRange, step_first); }
// The run-up: standing until frame 10, then running; the hop at frame 10.
void step_atck00_tame(PlWork* u, Pl0eArea* a, const Consts&) {
    face_and_move(u);
    step_keys(u, a);
    if (u->mot_l.key_time < u->act_timer2) return;
    phase(u)++;
    u->obj.vec[1] = kHop;
    PlJumpParaSet(u);
}
void step_atck00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    GetTargetDir(u);
    turn(u);
    air_move(u);
    PlMotMoveAll(u);
    // boost_count doubles as a flag here, rewritten each frame: 2 while rising, else 0, and raised
    // to 2 again on floor contact. The landing below needs it nonzero, so a motion that ends in
    // mid-fall waits for the floor.
    u->obj.boost_count = u->obj.vec[1] > 0.0f ? 2 : 0;
    step_keys(u, a);
    if (Ckpl_TouchDown2(u)) {
        u->obj.boost_count = 2;
        if (u->obj.vec[1] < 0.0f) u->obj.vec[1] -= u->gravity * u->mot_l.rate;
    }
    if (pl_common::space_fall(u, lower_ended(u))) return;
    if (!lower_ended(u) || u->obj.boost_count == 0) return;
    phase(u)++;
    u->obj.boost_count = 0;
    stop_all(u);
    PlLandParaSet(u);
    PlSmokeSet(u, u->obj.pos);
    mot(u, c, 6, 0);
}
void step_atck00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveAll(u);
    if (lower_ended(u)) hit_end(u, 11);
}

// ---- leap attack ------------------------------------------------------------------------------

void tame_atck00_turn(PlWork* u, Pl0eArea* a, const Consts& c) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // Like turn_phase, but with no dash and no test of whether the target can be aimed at: the
    // crouch follows in either case.
    if (u->mot_l.key_time < u->act_timer && u->target_dir != 0) return;
    phase(u)++;
    atck_param_set(u, a, tame_atck00_param);
    u->obj.given_hit = 0;
    mot(u, c, 7, 3);
}
// The crouch; at the take-off frame the arc onto the target (or onto the
// floor 40 ahead), planned over the flight time of the keyframes.
void tame_atck00_tame(PlWork* u, Pl0eArea* a, const Consts&) {
    face_and_move(u);
    if (u->mot_l.key_time < u->act_timer) return;
    phase(u)++;
    // Saves the take-off frame before the next row overwrites act_timer; the difference is the
    // flight time. With this table it is 26 - 8 = 18 frames.
    u->act_timer2 = u->act_timer;
    atck_param_inc(u, a);
    const f32 t = u->act_timer - u->act_timer2;
    u->act_timer2 = t;
    ObjWork& o = u->obj;
    // The row just entered holds the longest leap, 40 in this table.
    const f32 reach = a->kf_table[u->act_l.sub].value;
    // Without a target the huge distance exceeds the reach and so selects the floor ahead.
    f32 d = 999999.0f, h = 0.0f;
    if (has_target(u)) {
        d = pl_common::hdist(o.pos, u->lock_point);
        h = u->lock_point[1] - o.pos[1] - kLeapAim;
    }
    // A target 55 away is out of reach, so the leap goes 40 along the heading, and the height is
    // measured again from the floor at that spot, probed from the target's level.
    if (d > reach) {
        d = reach;
        const f32 p[4] = {o.pos[0] + reach * gSin(u->move_dir), o.pos[1] + h, o.pos[2] + reach * gCos(u->move_dir),
                          1.0f};
        h = GetFloorHit(p) - o.pos[1];
    }
    // A lower goal is planned as level. The flight then runs past the planned time, since only
    // touching the floor ends it.
    h = h < 0.0f ? 0.0f : h > kLeapMaxRise ? kLeapMaxRise : h;
    o.speed = d / t;
    o.vec2[1] = kLeapArc / (t * t);
    // Solves the frame-by-frame sum of tame_atck00_main for a net rise of h after t frames at rate
    // 1. With t = 18 the start speed is 17/2 of the arc's gravity plus h / 18; the gravity taken
    // off over the flight cancels the first part and leaves h.
    o.vec[1] = o.vec2[1] * (t - 1.0f) / 2.0f + h / t;
    voice(u);
    PlJumpParaSet(u);
    KX_TRACE("pl0e leap slot %d d %.4f h %.4f T %.0f speed %.6f vy %.6f ay %.7f", u->cfg.slot, double(d), double(h),
             double(t), double(o.speed), double(o.vec[1]), double(o.vec2[1]));
}
// The flight: the unit integrates its own arc, bending toward the target.
void tame_atck00_main(PlWork* u, Pl0eArea* a, const Consts&) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    ObjWork& o = u->obj;
    const f32 r = u->time_rate;
    o.pos[0] += o.speed * gSin(u->move_dir) * r;
    // The height moves by the old vertical speed before gravity is taken off below. The plan made
    // at take-off counts on this order; swapped, the arc would fall short of h.
    o.pos[1] += o.vec[1] * r;
    o.pos[2] += o.speed * gCos(u->move_dir) * r;
    o.vec[1] -= o.vec2[1] * r;
    if (pl_common::space_fall(u, lower_ended(u))) return;
    if (!Ckpl_TouchDown2(u)) return;
    phase(u)++;
    stop_all(u);
    // vec2[1] was this leap's own gravity and must not outlive the flight.
    o.vec2[1] = 0.0f;
    PlLandParaSet(u);
    PlSmokeSet(u, o.pos);
    // The landing, not the frame count, starts the next keyframe segment, so the slide after it
    // fits a flight that was shorter or longer than planned.
    atck_param_inc(u, a);
}
void tame_atck00_exit(PlWork* u, Pl0eArea* a, const Consts&) {
    move(u);
    PlMotMoveAll(u);
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, 3);
}

// ---- jump attack ------------------------------------------------------------------------------

constexpr f32 kJumpHold = 1.0f;

void jump_atck00_init(PlWork* u, Pl0eArea*, const Consts& c) {
    phase(u)++;
    air_move(u);
    touch(u);
    if (!has_target(u)) {
        // With no target the turn and the boost are skipped. The index must match
        // jump_atck00_main's place in the table.
        phase(u) = 3;
        // Brings the speed to zero in about 16 frames at rate 1: 1.6 gives -0.1 per frame.
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
    }
    mot(u, c, 8, 1);
    u->obj.given_hit = 0;
}
void jump_atck00_turn(PlWork* u, Pl0eArea*, const Consts&) { pl_common::jump_strike_turn(u, kJumpHold); }
void jump_atck00_bost(PlWork* u, Pl0eArea*, const Consts&) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch(u);
    // The motion is held at its first frame for the whole boost; jump_atck00_main plays the rest
    // as the strike.
    if (u->mot_l.key_time < kJumpHold) PlMotMoveAll(u);
    u->act_timer -= u->time_rate;
    // Only a result of 2 keeps the boost going, while dash_phase goes on for anything but 1, so
    // the two part ways on any other result.
    if (TargetLengthCk(u, kStrikeRange) == 2 && u->act_timer >= 0.0f) return;
    phase(u)++;
    // A quarter of the boost speed carries into the strike.
    u->obj.speed /= 4.0f;
    u->obj.accel = 0.0f;
    u->obj.vec[1] = 0.0f;
    voice(u);
}
void jump_atck00_main(PlWork* u, Pl0eArea*, const Consts&) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    air_move(u);
    PlMotMoveAll(u);
    if (lower_ended(u)) pl_common::to_fall(u, 8);
    else touch(u);
}

// ---- dash attack ------------------------------------------------------------------------------

void dash_atck00_init(PlWork* u, Pl0eArea*, const Consts& c) {
    phase(u)++;
    air_move(u);
    touch(u);
    // Positive on purpose: dash_atck00_wait subtracts the same amount. At speed 2 the mover adds
    // 0.2 and the phase takes 0.2 back; while the motion stands still, only the subtraction is
    // left.
    u->obj.accel = u->obj.speed / 10.0f;
    mot(u, c, 9, 2);
    u->obj.given_hit = 0;
}
// The braking: the air mover adds the drag at the motion's rate, the phase
// takes it back at the unit's, so the entry speed holds while the two agree.
void dash_atck00_wait(PlWork* u, Pl0eArea*, const Consts&) {
    GetTargetDir(u);
    PlMoveDirY(u, 2);
    air_move(u);
    PlMotMoveAll(u);
    touch(u);
    ObjWork& o = u->obj;
    o.speed -= o.accel * u->time_rate;
    if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
    if (u->mot_l.key_time < kDashBoostFrame) return;
    phase(u)++;
    o.boost_count = 2;
    u->act_timer = kDashBoostTime;
    o.speed = kDashBoostSpeed;
    o.accel = kDashDrag;
    o.vec[1] = 0.0f;
    // Climb or dive is fixed once, at the start of the boost, from the target's position at that
    // moment; without a target the boost stays level.
    if (has_target(u)) o.vec[1] = dash_climb(u->lock_point[1] - o.pos[1], pl_common::hdist(o.pos, u->lock_point));
    voice(u);
}
// The boost: level drift without gravity; once the motion has ended it
// burns the gauge until the time, the speed or the gauge runs out or the
// attack connects.
void dash_atck00_main(PlWork* u, Pl0eArea*, const Consts&) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    PlMotMoveAll(u);
    // The result is ignored, so touching the floor does not end the boost.
    Ckpl_TouchDown2(u);
    ObjWork& o = u->obj;
    o.boost_count = 2;
    // Until the motion has ended neither the gauge nor the timer runs, and a hit does not stop the
    // boost. given_hit keeps its value, so an early hit ends it at the first test below.
    if (!lower_ended(u)) return;
    Pl_BoostUse(u, kDashBoostCost);
    u->act_timer -= u->time_rate;
    if (u->act_timer >= 0.0f && o.speed > 0.0f && u->boost != 0 && o.given_hit == 0) return;
    phase(u)++;
    o.vec[1] = 0.0f;
    o.boost_count = 0;
    if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
    PlMotSetAll(u, MOT_COMMON, 23, 8, 0.0f);
}
void dash_atck00_fall(PlWork* u, Pl0eArea*, const Consts&) {
    air_move(u);
    const bool ended = PlMotMoveAll(u) != 0;
    // The drag can carry the speed below zero, which would move the unit backwards.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (pl_common::space_fall(u, ended)) return;
    if (PlLandCheck(u, 0) == 1) phase(u)++;
}
void dash_atck00_land(PlWork* u, Pl0eArea*, const Consts&) {
    air_move(u);
    PlMotMoveAll(u);
    if (lower_ended(u)) hit_end(u, 1);
}

// ---- turning strike ---------------------------------------------------------------------------

void turn_atck00_init(PlWork* u, Pl0eArea*, const Consts& c) {
    phase(u)++;
    air_move(u);
    touch(u);
    voice(u);
    u->obj.given_hit = 0;
    // Actions 6 and 7 share this family; the action picks the motion here and the direction of the
    // spin in turn_atck00_main.
    mot(u, c, u->act_l.action == 6 ? 10 : 11, 4);
}
void turn_atck00_main(PlWork* u, Pl0eArea*, const Consts&) {
    air_move(u);
    PlMotMoveAll(u);
    // The spin waits for the blend into the motion to finish and stops at frame 15.
    if (u->mot_l.blend == 0 && u->mot_l.key_time < kTurnStrikeFrames) {
        const s32 step = s32(f32(kTurnStrikeStep) * u->time_rate);
        // The mask wraps the angle: 0xff00 + 0x800 becomes 0x0700. Only the body's angle changes;
        // the drift still follows move_dir.
        u->obj.ang[1] = (u->obj.ang[1] + (u->act_l.action == 6 ? step : -step)) & 0xffff;
    }
    if (lower_ended(u)) pl_common::to_fall(u, 8);
    else touch(u);
}

// The index is the phase number, and the handlers advance by counting, so the order of the entries
// is the order of play.
const Phase norm_atck00_jmp[] = {norm_atck00_init, norm_atck00_turn, norm_atck00_dash,
                                 norm_atck00_main, norm_atck01_main, norm_atck02_main};
const Phase norm_atck10_jmp[] = {norm_atck00_init, norm_atck10_turn, norm_atck10_dash, norm_atck10_phase,
                                 norm_atck11_phase};
const Phase step_atck00_jmp[] = {norm_atck00_init, step_atck00_turn, step_atck00_dash,
                                 step_atck00_tame, step_atck00_main, step_atck00_exit};
// There is no dash entry, so the crouch sits at 2, where the turn's single increment leads.
const Phase tame_atck00_jmp[] = {norm_atck00_init, tame_atck00_turn, tame_atck00_tame, tame_atck00_main,
                                 tame_atck00_exit};
const Phase jump_atck00_jmp[] = {jump_atck00_init, jump_atck00_turn, jump_atck00_bost, jump_atck00_main};
const Phase dash_atck00_jmp[] = {dash_atck00_init, dash_atck00_wait, dash_atck00_main, dash_atck00_fall,
                                 dash_atck00_land};
const Phase turn_atck00_jmp[] = {turn_atck00_init, turn_atck00_main};

}  // namespace

// Outside the unnamed namespace because the constants record in the data tables points to it.
void norm_atck10_main(PlWork* u, Pl0eArea* a, const Consts&) { last_hit(u, a); }

#define KX_FAMILY(name, table) KX_PL_CONSTS_FAMILY(name, table, Pl0eArea, Consts, kLower, act_l)
KX_FAMILY(norm_atck00, norm_atck00_jmp)
KX_FAMILY(step_atck00, step_atck00_jmp)
KX_FAMILY(tame_atck00, tame_atck00_jmp)
KX_FAMILY(jump_atck00, jump_atck00_jmp)
KX_FAMILY(dash_atck00, dash_atck00_jmp)
KX_FAMILY(turn_atck00, turn_atck00_jmp)
#undef KX_FAMILY
// The single strike has a fifth phase only in a type with a follow-up.
void norm_atck10(PlWork* u, Pl0eArea* a, const Consts& c) {
    // This type has no follow-up, so its table has 4 entries and ends with the strike itself.
    const PlLevel<Phase> table = {norm_atck10_jmp, c.norm_atck11_main ? 5 : 4};
    pl_dispatch(u, PlHalf::kLower, "norm_atck10 phase", s8(u->act_l.phase), table, a, std::cref(c));
}

void norm_atck_slot(PlWork* u, const char* level, const Consts& c) {
    // Indexed by the lower action. The turning strike stands twice, at 6 and 7, for its two
    // directions.
    static const Phase fams[] = {norm_atck00, norm_atck10, step_atck00, tame_atck00,
                                 jump_atck00, dash_atck00, turn_atck00, turn_atck00};
    pl_dispatch(u, PlHalf::kLower, level, s8(u->act_l.action), pl_level(fams), type_area_of<Pl0eArea>(u),
                std::cref(c));
}

}  // namespace pl0e

// ---- type 0x0e's slot 0 -----------------------------------------------------------------------

void pl0eL_norm_atck(PlWork* u) { pl0e::norm_atck_slot(u, "pl0eL_norm_atck action", pl0e::kPl0e); }
