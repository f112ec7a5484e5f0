// Brontar kind 0x21: hooks, turret and barrel aiming, the charges, the
// cannon shots, the stance shot and the stance hold.
#include "heavy/brontar/ma21.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_homing.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

const f32 ma21_cannon_vec[4] = {0.0f, 0.0f, 1.0f, 0.0f};

Ma21Scratch* ma21_scratch(PlWork* u) { return type_area_of<Ma21Scratch>(u); }

namespace {

// Elevation limits in units of 0x10000 to a full turn: -33.75 and 50.625 degrees.
constexpr s32 kPitchLo = -0x1800, kPitchHi = 0x2400;

// Wraps an angle into -0x8000 to 0x7fff, so a difference takes the short way round: 0xff00 becomes
// -0x100.
s32 s16of(s32 v) { return s16(v & 0xffff); }
s32& turret_yaw(PlWork* u) { return ma21_scratch(u)->turret_yaw; }
u8& action(PlWork* u) { return u->act_u.action; }
u8& phase(PlWork* u) { return u->act_u.phase; }
s16& timer0(PlWork* u) { return u->obj.timer[0]; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }

// Truncated 0.9 of an angle.
s32 decay(s32 a) { return s32(f32(a) * 0.9f); }

void flames_on(PlWork* u) { thrust_set(u, 4, 0, 0); }

// Starts the blow and brakes the unit to rest in about 20 frames; a charge at 1.1 loses 0.055 a
// frame. The braking is worked out from the current speed, so the caller must set the speed first.
void strike_start(PlWork* u) {
    u->obj.accel = -u->obj.speed / 20.0f;
    MaMotSet(u, 1, 0, 0, 0.0f);
    u->obj.given_hit = 0;
    PlHitSet(&u->obj, 0, 0x24);
}

// Braking can overshoot zero, which would drive the unit backwards. Clearing the acceleration as
// well keeps it at rest.
void speed_stop(PlWork* u) {
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}

// The target's point in a node's frame.
void local_to_node(PlWork* u, s32 node, f32* l) {
    // Only the node's axes are applied after its position is subtracted, so the result is an
    // offset from the node with its length kept in world scale.
    const f32* t = u->parts_mtx[node][3];
    const f32 d[4] = {u->lock_point[0] - t[0], u->lock_point[1] - t[1], u->lock_point[2] - t[2], 0.0f};
    CalcLocalVector(u->parts_mtx[node], d, l);
}

// Count-down and fire of every shot: 1 on the frame the shot went off.
s32 countdown_fire(PlWork* u, s16 term) {
    // The test comes before the decrement, so a timer of 16 waits through 16 calls and fires on
    // the 17th.
    if (timer0(u)-- != 0) return 0;
    // The phase moves on and the closing wait is set before the ammunition check, so an empty
    // weapon clicks once and still finishes the attack. It returns 0 then, and callers that add
    // recoil add none.
    phase(u)++;
    timer0(u) = term;
    ObjWork& o = u->obj;
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(&o);
        return 0;
    }
    pi_voice_set(&o, 0);
    Shl03Set(&o, 5);
    MuzzleFlashSet(&o, 0x6a);
    CpSnd_ma_vo(&o, 1);
    VibReq(u->cfg.slot, 13);
    cpEntryPlight3(0, u->cfg.slot);
    KX_TRACE("ma21 shot slot %d pitch %d", u->cfg.slot, u->cannon_elev);
    return 1;
}

// Pushes the unit opposite to its facing. Speed and braking share the cosine, so the slide lasts
// equally long at any elevation between the limits: 0.8 with -0.08 takes 10 frames. A rise of 0
// leaves the vertical speed alone; a negative one turns a raised barrel into a downward push.
void recoil(PlWork* u, f32 speed, f32 accel, f32 rise) {
    const f32 c = gCos(u->cannon_elev);
    u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
    u->obj.speed = speed * c;
    u->obj.accel = accel * c;
    if (rise != 0.0f) speed_y(u) = rise * gSin(u->cannon_elev);
}

// ---- charges ----

void atck_norm_gnd_init(PlWork* u) {
    ObjWork& o = u->obj;
    phase(u) = 1;
    o.speed = 1.1f;
    o.accel = 0.0f;
    o.given_hit = 0;
    flames_on(u);
    u->act_timer = 30.0f;
    MaMotSet(u, 0, 8, 5, 0.0f);
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    // Without a target there is nothing to run at, so the blow starts on the spot. It still brakes
    // from the 1.1 set above.
    if (!has_target(u)) {
        phase(u) = 2;
        strike_start(u);
        return;
    }
    pi_voice_set(&o, 2);
    CpSnd_pl_vo_loop_stop(&o, 0x12, 0);
    CpSnd_pl_vo_loop_start(&o, 0, 3);
}
// Steers at the target in each update and strikes when the range check at 17.0 falls below 2, or
// when the 30 frames are used up, so a target that keeps its distance cannot prolong the run.
void atck_norm_gnd_dash(PlWork* u) {
    MaMotMove(u);
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    u->act_timer -= u->time_rate;
    if (TargetLengthCk(u, 17.0f) < 2 || u->act_timer < 0.0f) {
        phase(u) = 2;
        strike_start(u);
        CpSnd_pl_vo_loop_stop(&u->obj, 0, 3);
    }
}
// Keeps steering while the blow plays; from key 10 on it goes over to the recovery motion.
void atck_norm_gnd_atck(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    speed_stop(u);
    MaMotMove(u);
    if (u->mot_l.key_time >= 10.0f) {
        phase(u) = 3;
        MaMotSet(u, 0, 0, 40, 0.0f);
    }
}
// No longer steers: the unit slides on along its last direction until the motion ends, then
// returns to normal.
void atck_norm_gnd_term(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    speed_stop(u);
    if (MaMotMove(u)) MaSetNormal(u, 15);
}
using Fn = void (*)(PlWork*);
const Fn atck_norm_gnd_jmp[4] = {atck_norm_gnd_init, atck_norm_gnd_dash, atck_norm_gnd_atck, atck_norm_gnd_term};

// Cancels the fall or climb and allows 10 frames of turning before the dash. Without a target,
// turn and dash are both skipped and the blow brakes from whatever speed the jump had.
void atck_norm_air_init(PlWork* u) {
    phase(u) = 1;
    u->obj.given_hit = 0;
    speed_y(u) = 0.0f;
    Pl_RateXZ2(u, u->move_dir);
    flames_on(u);
    MaMotMove(u);
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    u->act_timer = 10.0f;
    if (!has_target(u)) {
        phase(u) = 3;
        strike_start(u);
    }
}
void atck_norm_air_turn(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    MaMotMove(u);
    u->act_timer -= 1.0f;
    GetTargetDir(u);
    // Time running out counts as turned, so the charge goes on even when the facing is not
    // reached.
    if (PlJumpDirY(u, 0) || u->act_timer < 0.0f) {
        phase(u) = 2;
        MaMotSet(u, 0, 8, 5, 0.0f);
        u->act_timer = 30.0f;
        // The target is tested again because it may have been lost during the turn; the dash is
        // then skipped.
        if (!has_target(u)) {
            phase(u) = 3;
            strike_start(u);
        } else {
            pi_voice_set(&u->obj, 2);
        }
    }
}
// The counterpart of the ground dash with the same 17.0 range and 30 frame limit, but with
// PlBoostHoming added and the timer counted in whole updates.
void atck_norm_air_dash(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, 1.2f, 0.5f);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    MaMotMove(u);
    u->act_timer -= 1.0f;
    if (TargetLengthCk(u, 17.0f) < 2 || u->act_timer < 0.0f) {
        phase(u) = 3;
        strike_start(u);
    }
}
void atck_norm_air_atck(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    speed_stop(u);
    MaMotMove(u);
    if (u->mot_l.key_time >= 10.0f) {
        phase(u) = 4;
        MaMotSet(u, 0, 0, 40, 0.0f);
    }
}
void atck_norm_air_term(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    speed_stop(u);
    if (MaMotMove(u)) MaSetNormal(u, 4);
}
const Fn atck_norm_air_jmp[5] = {atck_norm_air_init, atck_norm_air_turn, atck_norm_air_dash, atck_norm_air_atck,
                                 atck_norm_air_term};

void ma21_atck_norm_init(PlWork* u);
// Runs the phase first and then renews the thrust hold and foot smoke, whichever phase is current.
void ma21_atck_norm_gnd(PlWork* u) {
    if (phase(u) < 4) atck_norm_gnd_jmp[phase(u)](u);
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
}
void ma21_atck_norm_air(PlWork* u) {
    if (phase(u) < 5) atck_norm_air_jmp[phase(u)](u);
    // In the air the thrust hold and smoke are renewed only in updates where the touch-down check
    // succeeds.
    if (Ckpl_TouchDown2(u)) {
        thrust_hold(u) = 2;
        PlSetFootSmoke(u);
    }
}
// Chooses ground or air once, from the state at the start, and runs the chosen charge in the same
// update. Later updates go by the stored action, so landing halfway does not switch to the ground
// charge.
void ma21_atck_norm_init(PlWork* u) {
    if (u->air_state) {
        action(u) = 2;
        ma21_atck_norm_air(u);
    } else {
        action(u) = 1;
        ma21_atck_norm_gnd(u);
    }
}
const Fn ma21_atck_norm_jmp[3] = {ma21_atck_norm_init, ma21_atck_norm_gnd, ma21_atck_norm_air};

// ---- cannon shots ----

void norm_mshl_init(PlWork* u) { phase(u) = 1; }
// Waits for the turret alone: cannon_turn_calc also returns 1 at its yaw limit or without a
// target, so neither case blocks the shot.
void norm_mshl_turn(PlWork* u) {
    cannon_dir_calc(u);
    if (cannon_turn_calc(u) == 1) {
        phase(u) = 2;
        timer0(u) = 16;
    }
}
void norm_mshl_search(PlWork* u) {
    cannon_turn_calc(u);
    --timer0(u);
    // On the ground 0 means aimed, the reverse of sp_cannon_dir_calc. The call stands outside the
    // condition so that the barrel also moves in the update where the time runs out.
    const bool aimed = cannon_dir_calc(u) == 0;
    if (timer0(u) <= 0 || aimed) {
        phase(u) = 3;
        timer0(u) = 16;
    }
}
// Aims on through the countdown. The result of the shot is not used, since this standing shot has
// no recoil; 70 updates of recovery follow.
void norm_mshl_main(PlWork* u) {
    cannon_turn_calc(u);
    cannon_dir_calc(u);
    countdown_fire(u, 70);
}
void norm_mshl_term(PlWork* u) {
    if (--timer0(u) <= 0) MaSetNormalU(u, 0);
}
const Fn norm_mshl_jmp[5] = {norm_mshl_init, norm_mshl_turn, norm_mshl_search, norm_mshl_main, norm_mshl_term};

// Turn and search of the body-turning shots.
void body_turn(PlWork* u) {
    // Here the body does the turning, not the turret. This state, body_search and body_main serve
    // the ground, air and stance shots, so their tables must keep turn at 1, search at 2 and
    // firing at 3.
    GetTargetDir2(u);
    if (PlJumpDirY(u, 1)) {
        phase(u) = 2;
        timer0(u) = 16;
    }
}
// Gives the barrel at most 16 updates to reach its pitch while the body keeps following the
// target; being aimed ends it sooner.
void body_search(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    --timer0(u);
    const bool aimed = cannon_dir_calc(u) == 0;
    if (timer0(u) <= 0 || aimed) {
        phase(u) = 3;
        timer0(u) = 16;
    }
}
// Passes on whether a shot went off, so that each caller can choose its own recoil.
s32 body_main(PlWork* u, s16 term) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    cannon_dir_calc(u);
    return countdown_fire(u, term);
}

// Brakes the run over about 30 frames while the body turns, so the shot can come before the unit
// stands still.
void turn_mshl_init(PlWork* u) {
    phase(u) = 1;
    u->obj.accel = -u->obj.speed / 30.0f;
    flames_on(u);
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    MaMotSet(u, 0, 0, 11, 0.0f);
}
// Recoil replaces speed and direction only when a shot went off. On an empty weapon the earlier
// braking simply goes on.
void turn_mshl_main(PlWork* u) {
    if (body_main(u, 70)) recoil(u, 0.8f, -0.08f, 0.0f);
}
void turn_mshl_term(PlWork* u) {
    if (--timer0(u) <= 0) MaSetNormal(u, 0);
}
const Fn turn_mshl_jmp[5] = {turn_mshl_init, body_turn, body_search, turn_mshl_main, turn_mshl_term};

// Unlike the ground version it leaves speed and acceleration alone, so the jump carries on during
// the aiming.
void air_mshl_init(PlWork* u) {
    phase(u) = 1;
    flames_on(u);
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    MaMotSet(u, 0, 0, 11, 0.0f);
}
// A softer push than on the ground that lasts twice as long, 0.4 / 0.02 = 20 frames, with a
// vertical part taken from the elevation.
void air_mshl_main(PlWork* u) {
    if (body_main(u, 70)) recoil(u, 0.4f, -0.02f, -0.5f);
}
void air_mshl_term(PlWork* u) {
    if (--timer0(u) <= 0) {
        u->obj.speed = u->obj.accel = 0.0f;
        MaSetNormal(u, 0);
    }
}
const Fn air_mshl_jmp[5] = {air_mshl_init, body_turn, body_search, air_mshl_main, air_mshl_term};

void norm_mshl(PlWork* u) {
    if (phase(u) < 5) norm_mshl_jmp[phase(u)](u);
}
// The phase runs before the movement, so recoil set by a shot already moves the unit in the same
// update. The turret yaw decays because the body has taken over the aiming, and any leftover yaw
// would add to it.
void turn_mshl(PlWork* u) {
    if (phase(u) < 5) turn_mshl_jmp[phase(u)](u);
    turret_yaw(u) = decay(turret_yaw(u));
    Pl_RateXZ(u, u->move_dir);
    speed_stop(u);
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
    MaMotMove(u);
}
void air_mshl(PlWork* u) {
    if (phase(u) < 5) air_mshl_jmp[phase(u)](u);
    turret_yaw(u) = decay(turret_yaw(u));
    MaMotMove(u);
    Pl_RateXZ2(u, u->move_dir);
    speed_stop(u);
    if (Ckpl_TouchDown2(u)) thrust_hold(u) = 2;
}
// Indexed by action: 0 uses the upper body alone, 1 turns the whole body on the ground, 2 does so
// in the air.
const Fn atck_mshl_jmp[3] = {norm_mshl, turn_mshl, air_mshl};

// ---- stance shot ----

void nicely_init(PlWork* u) {
    phase(u) = 1;
    flames_on(u);
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    MaMotSet(u, 0, 0, 11, 0.0f);
}
// Drops the result because the stance shot has no recoil, and recovers in 50 updates instead of
// 70.
void nicely_main(PlWork* u) { body_main(u, 50); }
// Puts both body halves into state 0x15 together. With bit 0x0001 clear, Ma21_EffMoveAfter lets
// the turret yaw decay.
void nicely_term(PlWork* u) {
    if (--timer0(u) > 0) return;
    u->act_flags &= ~0x0003;
    MaActSetU(u, 0x15);
    MaActSetL(u, 0x15);
}
const Fn nicely_jmp[5] = {nicely_init, body_turn, body_search, nicely_main, nicely_term};

// ---- space: the charge ----

void sp_strike_start(PlWork* u) {
    // Starts the blow without touching the acceleration, unlike strike_start.
    MaMotSet(u, 1, 0, 0, 0.0f);
    u->obj.given_hit = 0;
    PlHitSet(&u->obj, 0, 0x24);
}
void sp_rate(PlWork* u) { Sp_Rate_G(u, u->move_vec); }

void sp_atck_norm_init(PlWork* u) {
    ObjWork& o = u->obj;
    phase(u) = 1;
    o.given_hit = 0;
    u->act_timer = 10.0f;
    o.accel = -o.speed / 64.0f;
    sp_rate(u);
    flames_on(u);
    MaMotMove(u);
    if (!has_target(u)) {
        phase(u) = 3;
        strike_start(u);
    }
    CpSnd_pl_vo_loop_start(&o, 0, 3);
}
// Turns for at most 10 frames of motion time, then dashes along the unit's front rather than
// straight at the target, so an unfinished turn still gives a direction that matches the body.
void sp_atck_norm_turn(PlWork* u) {
    u->act_timer -= u->mot_l.rate;
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        SpGetPlFrontVector(u, u->move_vec);
        if (!has_target(u)) {
            phase(u) = 3;
            sp_strike_start(u);
        } else {
            ObjWork& o = u->obj;
            phase(u) = 2;
            u->act_timer = 30.0f;
            o.speed = 1.1f;
            o.accel = 0.0f;
            u->match_roll = 1;
            thrust_set(u, 4, 0, 4);
            MaMotSet(u, 0, 8, 5, 0.0f);
            pi_voice_set(&o, 2);
        }
    }
    // Comes after the choice above, so a new front vector and the dash speed of 1.1 count from
    // this update on.
    sp_rate(u);
    MaMotMove(u);
}
// Curves after the target while dashing and strikes when the range check at 18.0 falls below 2 or
// the 30 frames are over. The loop on channel 3 ends with the dash.
void sp_atck_norm_dash(PlWork* u) {
    MaMotMove(u);
    SpPlMoveVector(u, 0, 3);
    sp_rate(u);
    u->act_timer -= u->mot_l.rate;
    if (SpTargetLength(u, 18.0f) < 2 || u->act_timer < 0.0f) {
        phase(u) = 3;
        u->act_timer = 5.0f;
        timer0(u) = 0;
        flames_on(u);
        strike_start(u);
        CpSnd_pl_vo_loop_stop(&u->obj, 0, 3);
        KX_TRACE("sp21 charge strike slot %d", u->cfg.slot);
    }
}
void sp_atck_norm_atck(PlWork* u) {
    sp_rate(u);
    MaMotMove(u);
    if (u->mot_l.key_time >= 10.0f) {
        phase(u) = 4;
        MaMotSet(u, 0, 0, 40, 0.0f);
    }
}
void sp_atck_norm_term(PlWork* u) {
    sp_rate(u);
    if (MaMotMove(u)) SpMaSetNormal(u, 15);
}
const Fn sp_atck_norm_jmp[5] = {sp_atck_norm_init, sp_atck_norm_turn, sp_atck_norm_dash, sp_atck_norm_atck,
                                sp_atck_norm_term};

// ---- space: the cannon shots ----

// Count-down and fire of a space shot: the recoil drift starts on a shot
// that went off; the drift runs back along the barrel either way.
void sp_fire(PlWork* u, s16 term) {
    // A result of 0 can mean still counting or an empty weapon. The phase tells them apart,
    // because countdown_fire advances it in both final cases.
    const u8 before = phase(u);
    const s32 fired = countdown_fire(u, term);
    if (phase(u) == before) return;
    Ma21Scratch* s = ma21_scratch(u);
    if (fired) {
        // At 0.01 less per update the drift lasts 60 updates and covers about 18.3 units, which
        // fits into the 70 updates of recovery.
        s->recoil_speed = 0.6f;
        s->recoil_accel = -0.01f;
    }
    // Row 2 is the node's forward axis. It is copied once, so later movement of the barrel does
    // not bend the drift.
    const f32* z = u->parts_mtx[20][2];
    for (int i = 0; i < 3; i++) s->recoil_dir[i] = -z[i];
    s->recoil_dir[3] = 0.0f;
}
// Without this, an attack that ends on an empty weapon would replay what was left of an earlier
// drift in its recovery.
void recoil_clear(PlWork* u) { ma21_scratch(u)->recoil_speed = ma21_scratch(u)->recoil_accel = 0.0f; }

void sp_norm_mshl_init(PlWork* u) {
    phase(u) = 1;
    timer0(u) = 16;
    recoil_clear(u);
}
// Limited to 16 updates. In the last one the time test is already true, so the turret does not
// move.
void sp_norm_mshl_turn(PlWork* u) {
    sp_cannon_dir_calc(u);
    if (--timer0(u) <= 0 || cannon_turn_calc(u) == 1) {
        phase(u) = 2;
        timer0(u) = 16;
    }
}
// Here 1 means aimed, at a limit or without a target, so a missing target passes straight on.
void sp_norm_mshl_search(PlWork* u) {
    cannon_turn_calc(u);
    if (--timer0(u) <= 0 || sp_cannon_dir_calc(u) == 1) {
        phase(u) = 3;
        timer0(u) = 16;
    }
}
void sp_norm_mshl_main(PlWork* u) {
    cannon_turn_calc(u);
    sp_cannon_dir_calc(u);
    sp_fire(u, 70);
}
// Plays the recoil drift during the recovery. Only the upper body returns to normal, as this shot
// never took over the lower one.
void sp_norm_mshl_term(PlWork* u) {
    bound_calc(u);
    if (--timer0(u) <= 0) SpMaSetNormalU(u, 0);
}
const Fn sp_norm_mshl_jmp[5] = {sp_norm_mshl_init, sp_norm_mshl_turn, sp_norm_mshl_search, sp_norm_mshl_main,
                                sp_norm_mshl_term};

// Brakes gently, by 1/64 of the speed a frame, and clears the old drift before the body turns.
void sp_turn_mshl_init(PlWork* u) {
    phase(u) = 1;
    flames_on(u);
    u->obj.accel = -u->obj.speed / 64.0f;
    recoil_clear(u);
    u->act_timer = 10.0f;
    MaMotSet(u, 0, 0, 11, 0.0f);
}
void sp_turn_mshl_turn(PlWork* u) {
    u->act_timer -= u->mot_l.rate;
    if (SpPlMoveVector(u, 1, 1) || u->act_timer < 0.0f) {
        phase(u) = 2;
        timer0(u) = 16;
    }
}
void sp_turn_mshl_search(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    if (--timer0(u) <= 0 || sp_cannon_dir_calc(u) == 1) {
        phase(u) = 3;
        timer0(u) = 16;
    }
}
void sp_turn_mshl_main(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    sp_cannon_dir_calc(u);
    sp_fire(u, 70);
}
// The drift works on the position directly, apart from the unit's speed, so both are active here;
// the remaining speed is cleared before the return to normal.
void sp_turn_mshl_term(PlWork* u) {
    bound_calc(u);
    if (--timer0(u) > 0) return;
    u->obj.speed = u->obj.accel = 0.0f;
    SpMaSetNormal(u, 0);
}
const Fn sp_turn_mshl_jmp[5] = {sp_turn_mshl_init, sp_turn_mshl_turn, sp_turn_mshl_search, sp_turn_mshl_main,
                                sp_turn_mshl_term};

void sp_norm_mshl(PlWork* u) {
    if (phase(u) < 5) sp_norm_mshl_jmp[phase(u)](u);
}
// The turret swings back to the front while the body aims, and the movement along move_vec goes on
// through all phases.
void sp_turn_mshl(PlWork* u) {
    if (phase(u) < 5) sp_turn_mshl_jmp[phase(u)](u);
    turret_yaw(u) = decay(turret_yaw(u));
    MaMotMove(u);
    sp_rate(u);
}
const Fn sp_atck_mshl_jmp[2] = {sp_norm_mshl, sp_turn_mshl};

// ---- space: the stance shot ----

void sp_face_target(PlWork* u) { SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f); }
void snicely_init(PlWork* u) {
    phase(u) = 1;
    flames_on(u);
    u->act_timer = 10.0f;
    MaMotSet(u, 0, 0, 11, 0.0f);
}
// Body, turret and barrel aim together. The turn ends once the turret is aligned or after 10
// frames of motion time.
void snicely_turn(PlWork* u) {
    sp_face_target(u);
    sp_cannon_dir_calc(u);
    u->act_timer -= u->mot_l.rate;
    if (cannon_turn_calc(u) == 1 || u->act_timer < 0.0f) {
        phase(u) = 2;
        timer0(u) = 16;
    }
}
void snicely_search(PlWork* u) {
    sp_face_target(u);
    cannon_turn_calc(u);
    if (--timer0(u) <= 0 || sp_cannon_dir_calc(u) == 1) {
        phase(u) = 3;
        timer0(u) = 16;
    }
}
// Uses countdown_fire directly instead of sp_fire, so no recoil drift is set up.
void snicely_main(PlWork* u) {
    sp_face_target(u);
    cannon_turn_calc(u);
    sp_cannon_dir_calc(u);
    countdown_fire(u, 50);
}
// The space counterpart of nicely_term: clears the same two flags, then puts both halves into
// state 0x10.
void snicely_term(PlWork* u) {
    if (--timer0(u) > 0) return;
    u->act_flags &= ~0x0003;
    MaActSetU(u, 0x10);
    MaActSetL(u, 0x10);
}
const Fn snicely_jmp[5] = {snicely_init, snicely_turn, snicely_search, snicely_main, snicely_term};

}  // namespace

// ---- hooks ----

void Ma21_SetUp(PlWork* u) {
    static const s32 ids[] = {82, 83, 141, 142, 143, 144, 145, 146};
    for (s32 id : ids) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 1);
}

void Ma21_Init(PlWork* u) {
    turret_yaw(u) = 0;
    u->cannon_elev = 0;
    u->cannon_rest = 0;
}

void Ma21_EffMoveBefore(PlWork*) {}

void Ma21_EffMoveAfter(PlWork* u) {
    // While bit 0x0001 is set the yaw is left to the attack states. Otherwise it shrinks by a
    // tenth a frame, 0x2000 to 7372 first, and truncation brings it to exactly 0. Bit 0x1000 holds
    // the two leans in the same way.
    if (!(u->act_flags & 0x0001)) turret_yaw(u) = decay(turret_yaw(u));
    if (!(u->act_flags & 0x1000)) {
        lean_x(u) = decay(lean_x(u));
        lean_z(u) = decay(lean_z(u));
    }
}

void Ma21_DamageInit(PlWork* u) { CpSnd_pl_vo_loop_stop(&u->obj, 0x12, 0); }

// ---- aiming ----

s32 cannon_dir_calc(PlWork* u) {
    // The wanted pitch for shell row 5, the row countdown_fire launches. What follows measures the
    // barrel's present pitch in the world, so a tilted body is allowed for. Returns 1 while more
    // than one step is missing and 0 once aimed or held at a limit.
    const s32 a = s16of(Shl03AngleCalc(u, 5));
    // The barrel axis: the elevated cannon vector carried by the body node.
    const f32 sp = gSin(u->cannon_elev), cp = gCos(u->cannon_elev);
    const f32 local[3] = {ma21_cannon_vec[0], ma21_cannon_vec[2] * sp, ma21_cannon_vec[2] * cp};
    const f32(*m)[4] = u->parts_mtx[1];
    f32 v[3];
    // Uses only the rotation rows of the body matrix; a direction must not pick up the body's
    // position.
    for (int i = 0; i < 3; i++) v[i] = local[0] * m[0][i] + local[1] * m[1][i] + local[2] * m[2][i];
    const f32 hl = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    const f32 vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    s32 e;
    if (hl <= 0.0f || vl <= 0.0f) {
        e = 0x4000;   // a vertical barrel: no horizontal part to measure from
    } else {
        // The dot product of the barrel with its own horizontal part, over both lengths, is the
        // cosine of the pitch. Rounding can carry it just past 1, which the arc cosine does not
        // accept.
        f32 dot = (v[0] * v[0] + v[2] * v[2]) / (hl * vl);
        if (dot > 1.0f) dot = 1.0f;
        if (dot < -1.0f) dot = -1.0f;
        e = gArcCos(dot);
    }
    // The arc cosine gives no sign, so the vertical part supplies it. On a level body with
    // elevation 0x600 and a wanted 0xa00, the difference 0x400 is cut to 0x200, the elevation
    // becomes 0x800 and the result is 1.
    const s32 s = v[1] > 0.0f ? 1 : v[1] < 0.0f ? -1 : 0;
    s32 d = s16of(a - e * s);
    s32 r = 0;
    if (d > 0x200) {
        d = 0x200;
        r = 1;
    } else if (d < -0x200) {
        d = -0x200;
        r = 1;
    }
    s32 p = s16of(s16of(u->cannon_elev) + d);
    // A limit reports 0 like a finished aim, since further calls could not bring the barrel
    // closer.
    if (p < kPitchLo) {
        p = kPitchLo;
        r = 0;
    } else if (p > kPitchHi) {
        p = kPitchHi;
        r = 0;
    }
    u->cannon_elev = p;
    return r;
}

// Closes the pitch error seen from node 20 by up to 0x200 a call. Its result is the reverse of
// cannon_dir_calc: 1 when aimed, at a limit or without a target, 0 while still moving.
s32 sp_cannon_dir_calc(PlWork* u) {
    if (!has_target(u)) return 1;
    f32 l[4];
    local_to_node(u, 20, l);
    const s32 e = s16of(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
    s32 r;
    if (e > 0x200) {
        u->cannon_elev += 0x200;
        r = 0;
    } else if (e < -0x200) {
        u->cannon_elev -= 0x200;
        r = 0;
    } else {
        u->cannon_elev += e;
        r = 1;
    }
    // Runs after the step, so a step that reaches or passes a limit ends the aim in the same call.
    if (u->cannon_elev >= kPitchHi) {
        u->cannon_elev = kPitchHi;
        r = 1;
    } else if (u->cannon_elev <= kPitchLo) {
        u->cannon_elev = kPitchLo;
        r = 1;
    }
    return r;
}

// Turns the turret toward the target by up to 0x400 a call, within 45 degrees either side. From
// the centre, a target far to one side brings it to 0x2000 on the eighth call, and that counts as
// done.
s32 cannon_turn_calc(PlWork* u) {
    if (!has_target(u)) return 1;
    f32 l[4];
    local_to_node(u, 19, l);
    const s32 b = s16of(gArcTan2(l[0], l[2]));
    s32 step, r;
    if (b > 0x400) {
        step = 0x400;
        r = 0;
    } else if (b < -0x400) {
        step = -0x400;
        r = 0;
    } else {
        step = b;
        r = 1;
    }
    s32& y = turret_yaw(u);
    y += step;
    if (y >= 0x2000) {
        y = 0x2000;
        r = 1;
    } else if (y <= -0x2000) {
        y = -0x2000;
        r = 1;
    }
    return r;
}

// Moves the unit along the stored direction, scaled to unit length; a zero direction moves nothing
// but the speed still runs down. Once the speed would go below zero, both values are cleared so
// that the drift cannot turn round.
void bound_calc(PlWork* u) {
    Ma21Scratch* s = ma21_scratch(u);
    const f32* d = s->recoil_dir;
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0f)
        for (int i = 0; i < 3; i++) u->obj.pos[i] += d[i] / len * s->recoil_speed;
    s->recoil_speed += s->recoil_accel;
    if (s->recoil_speed < 0.0f) s->recoil_speed = s->recoil_accel = 0.0f;
}

// ---- upper states ----

void ma21_atck_norm(PlWork* u) {
    if (action(u) < 3) ma21_atck_norm_jmp[action(u)](u);
}
void ma21_atck_mshl(PlWork* u) {
    if (action(u) < 3) atck_mshl_jmp[action(u)](u);
}
void ma21_atck_sshl(PlWork*) {}

// Runs the phase, then keeps the turret returning to the front, as the body does the aiming in
// this stance.
void ma21_nicely(PlWork* u) {
    if (phase(u) < 5) nicely_jmp[phase(u)](u);
    turret_yaw(u) = decay(turret_yaw(u));
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
    MaMotMove(u);
}

void ma21_gnicely_set(PlWork* u) {
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
    MaMotMove(u);
    // Done on the first update only: stops the unit and lights the flames.
    if (u->act_l.phase == 0) {
        u->act_l.phase = 1;
        u->obj.speed = u->obj.accel = 0.0f;
        flames_on(u);
    }
    f32 l[4];
    local_to_node(u, 19, l);
    constexpr s32 kTurn = 2560;
    s32 b = s16of(gArcTan2(l[0], l[2]));
    // Turns the body itself, by at most 2560 (about 14 degrees) an update, and leaves the turret
    // yaw alone.
    if (b > kTurn) b = kTurn;
    if (b < -kTurn) b = -kTurn;
    u->obj.ang[1] = (u->obj.ang[1] + b) & 0xffff;
    s32 e = s16of(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
    // This is a pitch to reach, not an error to add, so it is limited first and then approached by
    // 0x100 an update: a wanted 0x3000 becomes 0x2400, which takes 36 updates from level.
    if (e < kPitchLo) e = kPitchLo;
    if (e > kPitchHi) e = kPitchHi;
    s32 d = s16of(e - s16of(u->cannon_elev));
    if (d > 0x100) d = 0x100;
    if (d < -0x100) d = -0x100;
    u->cannon_elev += d;
}

// ---- space upper states ----

void sp21_atck_norm(PlWork* u) {
    if (phase(u) < 5) sp_atck_norm_jmp[phase(u)](u);
    thrust_hold(u) = 2;
}
void sp21_atck_mshl(PlWork* u) {
    if (action(u) < 2) sp_atck_mshl_jmp[action(u)](u);
}
// Movement along move_vec is left out here, unlike in the other space attacks that use the whole
// body; the stance only turns and plays its motion.
void sp21_nicely(PlWork* u) {
    if (phase(u) < 5) snicely_jmp[phase(u)](u);
    turret_yaw(u) = decay(turret_yaw(u));
    thrust_hold(u) = 2;
    MaMotMove(u);
}
