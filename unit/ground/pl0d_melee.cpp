// Unit type 0x0d: hooks, the extending arms and the melee of lower slot 0:
// the double thrust and the leaping one-arm strike, the three-punch combo,
// the step thrusts and the stepping two-arm blow, the jump and boost strikes.
#include <cmath>

#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl0d.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_input.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0d_SetUp(PlWork* u) {
    for (s32 id : pl0d::kBoostIds) BoostSet(u, id);
}
void Pl0d_Init(PlWork*) {}
void Pl0d_DamageInit(PlWork*) {}
// The arms are drawn unstretched unless a family shows them this update; the
// head faces the target unless the head gun holds it straight.
void Pl0d_EffMoveBefore(PlWork* u) {
    u->ik_stretch2 = u->ik_stretch3 = 0.0f;
    u->face_mode = 0;
}
// While in play the bare parts follow the motion's weapon byte.
void Pl0d_EffMoveAfter(PlWork* u) {
    if (u->obj.phase != PHASE_MAIN) return;
    if (u->weapon_in_hand == 0) u->part_bits |= pl0d::kBareParts;
    else u->part_bits &= ~pl0d::kBareParts;
}

// ---- the arms ---------------------------------------------------------------------------------

namespace pl0d {

namespace {
// The strike touched a live set object (and was not guarded): the arm has met
// an obstacle.
bool at_obstacle(const PlWork* u) {
    // Needs bit 0x20 set and 0x80 clear, with a victim that is present and alive. If the strike
    // destroyed the object, `alive` fails and the arm goes on growing.
    const u8 h = u->obj.given_hit;
    const ObjWork* p = u->obj.last_victim;
    return (h & 0x20) && !(h & 0x80) && p && p->alive && p->kind == OBJ_SET;
}
}  // namespace

void arm_extend_sub(PlWork* u, Pl0dArea* a, s8 mask, f32 limit, f32 rate) {
    // Returns before either arm is looked at, so with both arms out an obstacle stops both.
    if (at_obstacle(u)) return;
    for (int i = 0; i < 2; i++) {
        if (!(mask & (1 << i))) continue;
        f32& len = i == 0 ? a->arm_len_a : a->arm_len_b;
        // The clamp comes one call late. With limit 8, rate 2 and motion rate 1.5 the length goes
        // 3, 6, 9, and only the next call sets it to 8.
        if (len < limit) len += rate * u->mot_u.rate;
        else len = limit;
    }
}

void arm_shrink_sub(PlWork* u, Pl0dArea* a, s8 mask, f32 rate) {
    for (int i = 0; i < 2; i++) {
        if (!(mask & (1 << i))) continue;
        f32& len = i == 0 ? a->arm_len_a : a->arm_len_b;
        // As in growing, the length may pass its bound for one update: in steps of 3 from 8 it
        // goes 5, 2, -1, then 0. The call must be repeated until then.
        if (len <= 0.0f) len = 0.0f;
        else len -= rate * u->mot_u.rate;
    }
}

void show_arms(PlWork* u, bool both) {
    // Without `both`, ik_stretch3 keeps the 0 set by Pl0d_EffMoveBefore. The leaping strike relies
    // on this, as its ready_init does not clear arm b's length.
    const Pl0dArea* a = area(u);
    u->ik_stretch2 = a->arm_len_a;
    if (both) u->ik_stretch3 = a->arm_len_b;
}

namespace {

using Phase = void (*)(PlWork*);
using pl_common::count_down;
using pl_common::land_stop;
using pl_common::to_fall;
using pl_common::to_footwork;
using pl_common::space_fall;
using pl_common::plain_fall;

u8& phase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
s8& move_state(PlWork* u) { return u->obj.boost_count; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
f32 frame(const PlWork* u) { return u->mot_u.key_time; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void melee(PlWork* u, s32 entry, s32 blend, f32 from = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, from); }
void common(PlWork* u, s32 entry, s32 blend, f32 from = 0.0f) { PlMotSetAll(u, MOT_COMMON, entry, blend, from); }
// A hit motion starts with the hit bits cleared.
void strike(PlWork* u, s32 entry, s32 blend) {
    // at_obstacle reads these bits, so one left from an earlier strike could stop the arms before
    // they start to grow.
    u->obj.given_hit = 0;
    melee(u, entry, blend);
}
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
void turn_to_target(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
}
void air_move(PlWork* u) { Pl_RateXZ2(u, u->move_dir); }
void ground_mark(PlWork* u) {
    if (Ckpl_TouchDown2(u)) move_state(u) = 2;
}
void arms_zero(PlWork* u) { area(u)->arm_len_a = area(u)->arm_len_b = 0.0f; }
void grow(PlWork* u, s8 mask, f32 limit, f32 rate) { arm_extend_sub(u, area(u), mask, limit, rate); }
void shrink(PlWork* u, s8 mask, f32 rate) { arm_shrink_sub(u, area(u), mask, rate); }
// The arm a punch moves: arm a on side 0, arm b otherwise.
s8 side_arm(const PlWork* u) { return u->mot_u.mirror == 0 ? kArmA : kArmB; }
bool in_span(f32 f, f32 from, f32 to) { return f >= from && f < to; }
// The thruster loop sound: loop entry 0 on loop channel 3.
void thruster_loop(PlWork* u) {
    CpSnd_pl_vo_loop_start(&u->obj, 0, 3);
    KX_TRACE("pl0d thruster loop slot %d entry 0 channel 3", u->cfg.slot);
}

// ---- norm00 and norm01: the single blows ------------------------------------------------------

constexpr s32 kReadyPose = 12, kReadyBlend = 9;
constexpr f32 kReadyFrom = 5.0f, kReadySpeed = 0.3f;

// Both blows and the step thrusts start from the ready pose, turning to the
// direction attack selection chose.
void ready_init(PlWork* u, bool both_arms) {
    phase(u) = 1;
    u->obj.speed = kReadySpeed;
    u->obj.given_hit = 0;
    area(u)->arm_len_a = 0.0f;
    if (both_arms) area(u)->arm_len_b = 0.0f;
    common(u, kReadyPose, kReadyBlend, kReadyFrom);
}
// The turn: true once it completes (there is no time limit).
bool ready_turn(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    return PlMoveDirY(u, 0) == 1;
}

void norm00_init(PlWork* u) { ready_init(u, true); }
void norm00_turn(PlWork* u) {
    if (!ready_turn(u)) return;
    phase(u) = 2;
    u->obj.speed = 0.67228f;
    strike(u, 1, 2);
    voice(u);
}
void norm00_main(PlWork* u) {
    PlMotMoveAll(u);
    Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkL(u, 25.0f)) u->obj.speed = 0.0f;
    if (frame(u) >= 26.0f) phase(u) = 3;
    // At motion rate 1 the arms gain 3 per update from frame 12: 15 at frame 16, then held until
    // frame 26. The last phase pulls them in by 2.5, so 6 updates bring them to 0.
    if (frame(u) >= 12.0f) grow(u, kArmsBoth, 15.0f, 3.0f);
    if (PlTime2CkL(u, 18.0f)) PlSetFootSmoke2(u);
}
void norm00_term(PlWork* u) {
    shrink(u, kArmsBoth, 2.5f);
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) end_both(u, 0);
}
const Phase atck_norm00_jmp[] = {norm00_init, norm00_turn, norm00_main, norm00_term};

void norm01_init(PlWork* u) { ready_init(u, false); }
void norm01_turn(PlWork* u) {
    if (!ready_turn(u)) return;
    phase(u) = 2;
    u->obj.speed = 1.0f;
    u->obj.accel = 0.0f;
    strike(u, 2, 2);
    voice(u);
}
void norm01_main0(PlWork* u) {
    move_state(u) = 2;
    turn_to_target(u);
    PlMotMoveAll(u);
    Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkL(u, 12.0f)) {
        u->obj.speed = 0.71963f;
        u->obj.accel = 0.0f;
    }
    if (frame(u) >= 17.0f) {
        phase(u) = 3;
        u->obj.vec[1] = 1.0577f;
        PlJumpParaSet(u);
        PlSetFootSmoke2(u);
        thruster_loop(u);
    }
    // Growth starts before the take-off and goes on in the next phase: at rate 1, frames 15 to 17
    // give 4.8 here, and frames 18 and 19 give the remaining 3.2 to reach 8.
    if (frame(u) >= 15.0f) grow(u, kArmA, 8.0f, 1.6f);
}
void norm01_main1(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 1.5f);
    const bool ended = PlMotMoveAll(u) != 0;
    if (frame(u) >= 15.0f && frame(u) <= 23.0f) grow(u, kArmA, 8.0f, 1.6f);
    if (frame(u) >= 24.0f) shrink(u, kArmA, 1.0f);
    move_state(u) = 2;
    if (space_fall(u, ended)) return;
    // The end of the motion does not by itself end this phase. It takes a touch-down, or
    // space_fall taking over above.
    if (!Ckpl_TouchDown2(u)) return;
    land_stop(u);
    PlLandParaSet(u);
    phase(u) = 4;
    melee(u, 3, 0);
    PlSmokeSet(u, u->obj.pos);
}
void norm01_term(PlWork* u) {
    if (PlMotMoveAll(u)) end_both(u, 0);
}
const Phase atck_norm01_jmp[] = {norm01_init, norm01_turn, norm01_main0, norm01_main1, norm01_term};

// ---- renzoku00: the three punches -------------------------------------------------------------

void first_punch(PlWork* u, s32 motion) {
    // Enters the combo at its main phase, where `sub` 0 selects the first punch. The count lives
    // in timer[0], which may hold an old value, so it must be cleared before punch_step adds to
    // it.
    phase(u) = 3;
    u->act_l.sub = 0;
    count(u) = 0;
    u->obj.speed = 0.0f;
    strike(u, motion, 4);
    voice(u);
}
void first_punch(PlWork* u) { first_punch(u, u->mot_u.mirror == 0 ? 6 : 8); }

void renzoku00_init(PlWork* u) {
    arms_zero(u);
    // With nothing to turn to or dash at, the turn and dash phases are skipped and the punch is
    // fixed to motion 6.
    if (!has_target(u)) return first_punch(u, 6);
    phase(u) = 1;
    u->obj.accel = u->obj.speed = 0.0f;
    melee(u, 0, 0);
    PlSetFootSmoke2(u);
}
void renzoku00_turn(PlWork* u) {
    PlMotMoveAll(u);
    // Waits until frame 7 at the longest, or less if the turn is finished sooner. From frame 7 on
    // the turn is not even called.
    if (u->mot_l.key_time < 7.0f && PlMoveDirY(u, 0) != 1) return;
    if (!has_target(u)) return first_punch(u);
    phase(u) = 2;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
void renzoku00_dash(PlWork* u) {
    turn_to_target(u);
    PlMotMoveAll(u);
    if (frame(u) >= 7.0f) {
        Pl_RateXZ(u, u->move_dir);
        move_state(u) = 2;
    }
    count_down(u);
    if (TargetLengthCk(u, 20.0f) == 1 || u->act_timer < 0.0f) first_punch(u);
}

// One row per `sub`. A press counted in the window is acted on only at the branch frame, which
// picks the next motion by the side of the current one.
struct Punch {
    f32 window_to;        // upper frames [0, window_to); 0: no window
    f32 branch;           // upper frame; 0: the last punch
    f32 next_speed;
    s32 next_side0, next_side1, next_blend;
    s32 end_blend;
};
// From motion 6 or 8 the branch gives 7 on side 0 and 9 otherwise; the next branch gives 11 or 12
// by the side then playing.
constexpr Punch kPunches[3] = {
    {19.0f, 19.0f, 0.51714f, 7, 9, 4, 15},
    {20.0f, 20.0f, 0.8842857f, 11, 12, 2, 4},
    {0.0f, 0.0f, 0.0f, 0, 0, 0, 6},
};
// The common frame of a punch: the combo count, the turn, the step; false
// once the motion ended and footwork took over.
bool punch_step(PlWork* u, const Punch& p) {
    if (p.window_to > 0.0f) count(u) = s16(count(u) + PlComboSwCk(u, 0, 0.0f, p.window_to, 1));
    turn_to_target(u);
    if (PlMotMoveAll(u)) {
        // Rows are told apart by address, so a copy of the first row would miss this; callers must
        // pass a reference into kPunches.
        if (&p == &kPunches[0]) area(u)->arm_len_a = 0.0f;
        // Footwork has taken over from here. The false result makes the caller stop, as speed or
        // motion changes after this would act on the next action.
        to_footwork(u, p.end_blend);
        return false;
    }
    Pl_RateXZ(u, u->move_dir);
    return true;
}
void punch_branch(PlWork* u, const Punch& p) {
    // One test at the branch frame, not a wait: without a counted press by then, the punch plays
    // out to footwork.
    if (!PlTime2CkU(u, p.branch) || count(u) == 0) return;
    u->act_l.sub++;
    count(u) = 0;
    u->obj.given_hit = 0;
    u->obj.speed = p.next_speed;
    melee(u, u->mot_u.mirror == 0 ? p.next_side0 : p.next_side1, p.next_blend);
}
void renzoku00_main00(PlWork* u) {
    const Punch& p = kPunches[0];
    if (!punch_step(u, p)) return;
    if (PlTime2CkL(u, 5.0f)) u->obj.speed = 0.54375f;
    if (PlTime2CkL(u, 22.0f)) u->obj.speed = 0.0f;
    // Frames 11, 12 and 13 at rate 1 bring an arm from 0 to 2, 4 and 6, and later ones keep it
    // there. A branch at frame 19 comes before the shrinking at 23, so the length is carried into
    // the second punch.
    if (in_span(frame(u), 11.0f, 17.0f)) grow(u, side_arm(u), 6.0f, 2.0f);
    if (frame(u) >= 23.0f) shrink(u, side_arm(u), 2.0f);
    punch_branch(u, p);
}
void renzoku00_main01(PlWork* u) {
    const Punch& p = kPunches[1];
    if (!punch_step(u, p)) return;
    if (PlTime2CkL(u, 28.0f)) u->obj.speed = 0.0f;
    if (in_span(frame(u), 10.0f, 16.0f)) grow(u, side_arm(u), 8.0f, 2.0f);
    if (frame(u) >= 16.0f) shrink(u, side_arm(u), 2.0f);
    punch_branch(u, p);
}
// The third punch, also the main phase of the two-arm blow.
void renzoku00_main02(PlWork* u) {
    if (!punch_step(u, kPunches[2])) return;
    if (PlTime2CkL(u, 28.0f)) u->obj.speed = 0.0f;
    if (PlTime2CkL(u, 21.0f)) PlSetFootSmoke2(u);
    if (PlTime2CkL(u, 17.0f)) thruster_loop(u);
    if (in_span(frame(u), 17.0f, 23.0f)) {
        grow(u, kArmsBoth, 12.0f, 2.0f);
        move_state(u) = 2;
    }
    if (frame(u) >= 28.0f) shrink(u, kArmsBoth, 2.0f);
}
const Phase renzoku00_main_jmp[] = {renzoku00_main00, renzoku00_main01, renzoku00_main02};
void renzoku00_main(PlWork* u) {
    // Only this phase draws the arms, so they stay unstretched during the turn and dash.
    show_arms(u, true);
    pl_dispatch(u, PlHalf::kLower, "renzoku00_main step", s8(u->act_l.sub), pl_level(renzoku00_main_jmp));
}
const Phase atck_renzoku00_jmp[] = {renzoku00_init, renzoku00_turn, renzoku00_dash, renzoku00_main};

// ---- step00 and step_s ------------------------------------------------------------------------

void step00_turn(PlWork* u) {
    if (!ready_turn(u)) return;
    phase(u) = 2;
    u->obj.speed = 0.8f;
    melee(u, 10, 2);
    voice(u);
}
void step00_main(PlWork* u) {
    if (PlMotMoveAll(u)) return end_both(u, 3);
    turn_to_target(u);
    Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkL(u, 15.0f)) {
        u->obj.speed = 0.602125f;
        PlSetFootSmoke2(u);
    }
    if (PlTime2CkL(u, 27.0f)) u->obj.speed = 0.0f;
    const f32 f = frame(u);
    // At rate 1 arm a is at 6 on frame 18 and back to 0 on frame 24.
    if (in_span(f, 17.0f, 21.0f)) grow(u, kArmA, 6.0f, 3.0f);
    if (f >= 21.0f) shrink(u, kArmA, 1.5f);
    // The second thrust may hit what the first one hit.
    if (PlTime2CkL(u, 31.0f)) u->obj.given_hit = 0;
    // The bits cleared at frame 31 matter here too: if the first thrust stopped at a set object,
    // arm b could not grow without it.
    if (in_span(f, 31.0f, 37.0f)) grow(u, kArmB, 9.0f, 4.5f);
    if (f >= 38.0f) shrink(u, kArmB, 2.25f);
    if (f < 22.0f) move_state(u) = 2;
}
const Phase atck_step00_jmp[] = {norm00_init, step00_turn, step00_main};

void step_s_turn(PlWork* u) {
    if (!ready_turn(u)) return;
    phase(u) = 2;
    count(u) = 0;
    u->obj.speed = 0.8842857f;
    // Takes the third punch's motion from frame 8; the timed events of renzoku00_main02, the first
    // at frame 17, are still ahead.
    melee(u, u->mot_u.mirror == 0 ? 11 : 12, 8, 8.0f);
    voice(u);
}
const Phase atck_step_s_jmp[] = {norm00_init, step_s_turn, renzoku00_main02};

// ---- jump00: the jump strike ------------------------------------------------------------------

constexpr s32 kRisePose = 6, kJumpStrike = 4;

// The unit landed (the landing motion started): the land phase, stopped.
bool landed(PlWork* u) {
    if (!PlLandCheck(u, 0)) return false;
    phase(u) = 4;
    land_stop(u);
    return true;
}
void jump_strike_now(PlWork* u, s32 blend) {
    phase(u) = 3;
    melee(u, kJumpStrike, blend);
    voice(u);
}
void jump00_init(PlWork* u) {
    air_move(u);
    if (landed(u)) return;
    u->obj.given_hit = 0;
    if (!has_target(u)) return jump_strike_now(u, 2);
    phase(u) = 1;
    u->act_timer = 10.0f;
    common(u, kRisePose, 18);
}
void jump00_main(PlWork* u) {
    air_move(u);
    if (landed(u)) return;
    PlMotMoveAll(u);
    GetTargetDir(u);
    count_down(u);
    if (PlJumpDirY(u, 0) != 1 && u->act_timer >= 0.0f) return;
    if (!has_target(u)) return jump_strike_now(u, 2);
    phase(u) = 2;
    u->act_timer = u->dash_time;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
void jump00_move(PlWork* u) {
    turn_to_target(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    count_down(u);
    if (TargetLengthCk(u, 20.0f) == 1 || u->act_timer < 0.0f) {
        // Sheds most of the dash speed for the strike: 5.7 would become 2. The vertical speed is
        // cleared as well, so the strike begins level.
        u->obj.speed /= 2.85f;
        u->obj.accel = 0.0f;
        u->obj.vec[1] = 0.0f;
        jump_strike_now(u, 0);
    }
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    // This comes last so that a landing in the same update replaces the strike phase 3 with the
    // land phase 4.
    landed(u);
}
void jump00_term(PlWork* u) {
    air_move(u);
    if (Ckpl_TouchDown2(u) && u->mot_l.key_time < 14.0f) move_state(u) = 2;
    if (PlMotMoveAll(u)) to_fall(u, 6);
}
void jump00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 6);
}
const Phase atck_jump00_jmp[] = {jump00_init, jump00_main, jump00_move, jump00_term, jump00_land};

// ---- boost00: the boost strike ----------------------------------------------------------------

constexpr f32 kBoostSpeed = 2.5f, kStrikeRange = 36.0f;
constexpr s32 kBoostLimit = 0x3000, kBoostStrike = 5;

// Runs by the motion's frame in both phases 3 and 4, so a hit that changes the phase does not
// restart the arms. Both ends count: frames 3 to 6 at rate 1 are four steps of 3, which gives 12.
void boost_arms(PlWork* u) {
    const f32 f = frame(u);
    if (f >= 3.0f && f <= 6.0f) grow(u, kArmsBoth, 12.0f, 3.0f);
    if (f >= 15.0f) shrink(u, kArmsBoth, 2.0f);
}
// The strike's end on the ground: the land phase with the landing smoke.
bool boost_land_here(PlWork* u) {
    if (!Ckpl_TouchDown2(u)) return false;
    phase(u) = 6;
    land_stop(u);
    PlSmokeSet(u, u->obj.pos);
    PlLandParaSet(u);
    return true;
}
void boost00_init(PlWork* u) {
    arms_zero(u);
    ground_mark(u);
    u->obj.given_hit = 0;
    phase(u) = 1;
    u->act_timer = 10.0f;
    common(u, kRisePose, 10);
}
void boost00_turn(PlWork* u) {
    ground_mark(u);
    PlMotMoveAll(u);
    if (PlJumpDirY(u, 2) != 1) {
        count_down(u);
        if (u->act_timer >= 0.0f) return;
    }
    phase(u) = 2;
    u->act_timer = 20.0f;
    PlBoostHoming(u, kBoostSpeed, kBoostSpeed);
    // The strike motion is set now, but boost00_main does not advance it, so it is held at its
    // start until phase 3.
    melee(u, kBoostStrike, 0);
}
void boost00_main(PlWork* u) {
    const bool live = GetTargetDir(u) != 0;
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, kBoostLimit, kBoostSpeed, kBoostSpeed);
    Pl_RateXZ3(u, u->obj.ang[1], 0.0f);
    ground_mark(u);
    // Without a live target the distance stays at the range, which counts as out of reach, so only
    // the timer ends the flight.
    f32 d = kStrikeRange;
    if (live) {
        const f32* p = u->obj.pos;
        const f32* t = u->lock_point;
        // Height counts: offsets of 20 on each axis give about 34.6 and start the strike, while
        // exactly 36 does not.
        d = std::sqrt((t[0] - p[0]) * (t[0] - p[0]) + (t[1] - p[1]) * (t[1] - p[1]) + (t[2] - p[2]) * (t[2] - p[2]));
    }
    if (d >= kStrikeRange) {
        count_down(u);
        if (u->act_timer >= 0.0f) return;
    }
    phase(u) = 3;
    u->obj.speed /= 2.0f;
    u->obj.vec[1] = 0.0f;
    voice(u);
}
void boost00_main1(PlWork* u) {
    boost_arms(u);
    move_state(u) = 2;
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    air_move(u);
    PlMotMoveAll(u);
    if (u->obj.given_hit != 0) {
        // The unit springs back up from what it hit.
        phase(u) = 4;
        // Keeps under a tenth of the forward speed, for example 1.25 to about 0.11, and sends the
        // unit up. given_hit stays set, but phase 4 does not test it, so this happens once.
        u->obj.speed *= 0.0875f;
        u->obj.vec[1] = 0.8f;
        return;
    }
    // The landing is tried only after the motion has ended, and boost_land_here then sets the
    // phase itself; getting past this line means the unit is still in the air.
    if (!upper_ended(u) || boost_land_here(u)) return;
    arms_zero(u);
    to_fall(u, 6);
}
void boost00_term(PlWork* u) {
    boost_arms(u);
    move_state(u) = 2;
    air_move(u);
    PlMotMoveAll(u);
    if (!upper_ended(u) || boost_land_here(u)) return;
    arms_zero(u);
    phase(u) = 5;
    common(u, kRisePose, 6);
}
void boost00_term1(PlWork* u) {
    air_move(u);
    const bool ended = PlMotMoveAll(u) != 0;
    if (u->in_space) {
        // No landing in space: the fall once the rise pose is over, a
        // melee press still chaining into the jump strike before it.
        if (ended) return plain_fall(u);
    } else if (PlLandCheck(u, 0)) {
        PlSetFallL(u);
        PlSetFallU(u);
        return;
    }
    if (!(u->cmd & 0x1)) return;
    // A melee press chains into the jump strike from the next update.
    u->act_l.action = 2;
    // Action 2 is atck_jump00 in atck_norm_jmp. Phase and sub must be 0 for it to begin at
    // jump00_init; the present phase 5 lies outside its table of five.
    u->act_l.phase = u->act_l.sub = 0;
}
void boost00_land(PlWork* u) {
    arms_zero(u);
    if (PlMotMoveAll(u)) to_footwork(u, 7);
}
const Phase atck_boost00_jmp[] = {boost00_init,  boost00_turn, boost00_main,
                                  boost00_main1, boost00_term, boost00_term1, boost00_land};

// ---- family routines --------------------------------------------------------------------------

#define KX_FAMILY(name, table, arms)                                                                   \
    void name(PlWork* u) {                                                                            \
        arms;                                                                                         \
        pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table));          \
    }
// The arms are shown before the phase handler runs, so the pose draws the lengths left by the
// previous update. The jump strike shows none, and the combo shows its own inside the main phase.
KX_FAMILY(atck_norm00, atck_norm00_jmp, show_arms(u, true))
KX_FAMILY(atck_norm01, atck_norm01_jmp, show_arms(u, false))
KX_FAMILY(atck_jump00, atck_jump00_jmp, (void)0)
KX_FAMILY(atck_boost00, atck_boost00_jmp, show_arms(u, true))
KX_FAMILY(atck_renzoku00, atck_renzoku00_jmp, (void)0)
KX_FAMILY(atck_step00, atck_step00_jmp, show_arms(u, true))
KX_FAMILY(atck_step_s, atck_step_s_jmp, show_arms(u, true))
#undef KX_FAMILY

const Phase atck_norm_jmp[] = {atck_norm00,    atck_norm01, atck_jump00, atck_boost00,
                               atck_renzoku00, atck_step00, atck_step_s};

}  // namespace
}  // namespace pl0d

// The action numbers are those of kMelee in pl0d_data.cpp, so the order of atck_norm_jmp must
// match them.
void pl0dL_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0dL_atck_norm action", s8(u->act_l.action), pl_level(pl0d::atck_norm_jmp));
}
