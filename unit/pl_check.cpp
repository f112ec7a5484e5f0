// The transition checks of a ground mech's battle frame.
#include "unit/pl_floor.h"
#include "unit/pl_ride.h"
#include "unit/pl_check.h"

#include <initializer_list>

#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "weapons/effects/effect.h"

namespace {

using CheckFn = s32 (*)(PlWork* unit);

// Runs the checks in order until one changes the act.
s32 chain(PlWork* u, std::initializer_list<CheckFn> checks) {
    // The list order is the priority: the first check to return 1 ends the walk. A check that
    // returns 0 may still have changed the unit, as Ckpl_Ashimoto does with the height, so moving
    // an entry also changes what the later checks see.
    for (CheckFn c : checks)
        if (c(u)) return 1;
    return 0;
}

constexpr u16 kActWater = 0x200;

// Both motion channels and the movement step at the time rate times the base rate.
void set_rates(PlWork* u) {
    // A slow factor of 0.03 under a base rate of 0.5 gives 0.015 for the movement step and both
    // channels, so the motions stay in step with the movement.
    const f32 r = u->slow_factor * u->env_rate;
    u->time_rate = r;
    u->mot_u.rate = u->mot_l.rate = r;
}

}  // namespace

// ---- the chains ---------------------------------------------------------------------------

void ckck_fwork(PlWork* u) {
    // The floor comes first: a unit that has just walked off an edge has to fall before it can
    // shoot, attack or run.
    chain(u, {Ckpl_Ashimoto, Ckpl_ToShoot, Ckpl_ToAttack, Ckpl_ToJump, Ckpl_ToStep, Ckpl_ToRun});
}
void ckck_run_bgn(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack, Ckpl_ToJump, Ckpl_ToStep, Ckpl_RunStop}); }
void ckck_run(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack, Ckpl_ToJump, Ckpl_RunStop}); }
void ckck_run_end(PlWork* u) {
    if (chain(u, {Ckpl_Ashimoto, Ckpl_ToShoot, Ckpl_ToAttack, Ckpl_ToJump, Ckpl_ToStep})) return;
    // Type 0x11 cannot break out of the run's end into a new run; it has to reach footwork, whose
    // chain tests Ckpl_ToRun without regard to the type.
    if (u->cfg.unit_type != 0x11) Ckpl_ToRun(u);
}
void ckck_jump_bgn(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack}); }
// The boost, fall and air dash chains hold no floor check, because their handlers test the ground
// themselves through Ckpl_TouchDown or Ckpl_TouchDown2.
void ckck_jump_boost(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_ToAquaMove, Ckpl_ToAirDash, Ckpl_BoostOff}); }
void ckck_jump_fall(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_ToAquaMove, Ckpl_ToAirDash, Ckpl_BoostNew}); }
void ckck_jump_end(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack}); }
void ckck_sht_g_bgn(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_EndShoot}); }
void ckck_sht_g(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack, Ckpl_EndShoot, Ckpl_ShootLever}); }
void ckck_sht_g_end(PlWork* u) { Ckpl_Ashimoto(u); }
void ckck_step_bgn(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack}); }
void ckck_step(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack}); }
void ckck_step_end(PlWork* u) { chain(u, {Ckpl_Ashimoto, Ckpl_ToAttack}); }
void ckck_air_dash_bgn(PlWork* u) { Ckpl_ToAttack(u); }
void ckck_air_dash(PlWork* u) {
    if (Ckpl_ToAttack(u)) return;
    // Until the dash's time is up a jump press does nothing here. Afterwards it turns the dash
    // into a reboost, and it is tried before the dash's end so that act 21 does not swallow the
    // press.
    if (u->dash_spent && Ckpl_BoostOn(u)) return;
    Ckpl_ToAirDashEnd(u);
}
void ckck_air_dash_end(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_BoostOn, Ckpl_ToAquaMove, Ckpl_ToAirDash}); }
void ckck_fall(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_ToAquaMove, Ckpl_ToAirDash, Ckpl_BoostNew}); }
void ckck_aqua_bgn(PlWork* u) { Ckpl_ToAttack(u); }
void ckck_aqua_run(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_AquaMoveStop}); }
void ckck_aqua_end(PlWork* u) { chain(u, {Ckpl_ToAttack, Ckpl_ToAquaMove, Ckpl_BoostOn}); }
void ckck_damage(PlWork*) {}
void ckck_die(PlWork*) {}

#define F ckck_fwork
// The slots line up with the act numbers given to PlActSetL: 5 is the jump begin, 9 the reboost,
// which shares the boost's chain, and 19 the air dash begin. A slot without a chain of its own
// falls back on footwork's.
const PlActFn plcheckL_jmp[64] = {
    F,                  ckck_run_bgn,      ckck_run,         ckck_run_end,      F,
    ckck_jump_bgn,      ckck_jump_boost,   ckck_jump_fall,   ckck_jump_end,     ckck_jump_boost,
    ckck_sht_g_bgn,     ckck_sht_g,        ckck_sht_g_end,   F,                 F,
    F,                  ckck_step_bgn,     ckck_step,        ckck_step_end,     ckck_air_dash_bgn,
    ckck_air_dash,      ckck_air_dash_end, F,                ckck_fall,         F,
    F,                  ckck_aqua_bgn,     ckck_aqua_run,    ckck_aqua_end,     F,
    F,                  F,                 F,                F,                 F,
    F,                  F,                 F,                F,                 F,
    F,                  F,                 F,                F,                 F,
    F,                  F,                 F,                ckck_damage,       ckck_die,
    F,                  F,                 F,                F,                 F,
    F,                  F,                 F,                F,                 F,
    F,                  F,                 F,                F,
};
#undef F

// ---- after the chain ------------------------------------------------------------------------

void pl_check_ride(PlWork* u) {
    u->act_flags &= ~0x400;
    PlRideAdjust(u);
}

void pl_check_Upper(PlWork* u) {
    // An attack owns the upper body. Leaving here also keeps upper_act at its old value, so an act
    // change made during the attack is still noticed below once the attack bits are gone.
    if ((u->act_flags & 3) && u->upper_sync == 0) return;
    if (!(u->act_flags & 0x20)) {
        // Raising 0.8 to the motion rate makes the return to rest independent of the slow-down: a
        // gap of 100 shrinks to 80 in one frame at rate 1, or in two frames at rate 0.5.
        const f32 k = gPow(0.8f, u->mot_u.rate);
        PlAdjustScale(u, k, 0xff);
        const f32 target = f32(u->cannon_rest);
        u->cannon_elev = s32(target + k * (f32(u->cannon_elev) - target));
    }
    if (u->upper_sync && u->mot_u.blend == 0) {
        u->upper_sync = 0;
        u->act_flags &= ~0x1;
    }
    if (u->act != u->upper_act) {
        u->act_flags &= ~0x1;
        if (u->upper_sync) {
            u->upper_sync = 0;
            if (u->act == 0) {
                // The frames left of the running blend are handed on, so the change to footwork
                // does not restart it: 20 frames with 12 elapsed leave 8.
                const s32 blend = s32(f32(u->mot_u.blend) - u->mot_u.elapsed);
                PlSetFWorkU2(u, blend > 0 ? blend : 0);
            } else {
                PlActSetU(u, u->act);
            }
        } else if (u->act == 0) {
            PlSetFWorkU(u);
        } else {
            PlActSetU(u, u->act);
        }
    }
    u->upper_act = u->act;
}

void pl_check_aqua(PlWork* u) {
    ObjWork& o = u->obj;
    PlHead* h = pl_head(u);
    const s32 type = u->cfg.unit_type;
    const f32 body[4] = {o.pos[0], o.pos[1] + u->unit_height, o.pos[2], 1.0f};
    if (u->act_flags & kActWater) {
        if (!WaterInCheck(body)) {
            u->act_flags &= ~kActWater;
            u->env_rate = PlEnvSpeed[type][0];
            set_rates(u);
            u->gravity = PlJumpPower[type][2];
        } else {
            PlBubbleSet(u);
        }
        // While the water bit stands, the feet and waist tests below are skipped. The entry frame
        // does go on to them, so a plunge can still raise its splash.
        return;
    }
    if (WaterInCheck(body)) {
        u->act_flags |= kActWater;
        u->env_rate = PlEnvSpeed[type][1];
        set_rates(u);
        // A unit entering from the air or while hidden is all but stopped, a speed of 2.0 becoming
        // 0.02; one that walks in keeps its speed.
        if (u->hidden || u->air_state == 1 || u->air_state == 2) {
            o.speed *= 0.01f;
            o.vec[1] *= 0.01f;
        }
        // Going under arms the upward splash, and dry feet arm the downward one. Each is spent
        // when the waist crosses the line, so one crossing gives one splash.
        h->splash_up = 1;
    }
    // The feet.
    if (!WaterInCheck(o.pos)) {
        h->splash_down = 1;
    } else {
        if (u->water_latch == 0) {
            // Deep means that the floor lies at least a unit height below 0: with a height of 10,
            // a floor at -12 splashes and one at -8 only ripples.
            const bool deep = GetFloorHit(o.pos) <= -u->unit_height;
            if (deep && (u->air_state == 1 || u->air_state == 2)) PlSplashSet(u, o.pos);
            else PlRippleSet(u, o.pos);
            h->ripple_air = u->air_state;
        }
        u->water_latch = 2;
        // A change between ground and air reopens the latch, so the next frame with wet feet
        // raises a new effect.
        if (u->air_state != h->ripple_air) u->water_latch = 0;
    }
    // The waist.
    const f32* w = u->parts_mtx[1][3];
    const f32 at_line[4] = {w[0], 0.0f, w[2], 1.0f};
    const bool flying = u->air_state == 1 || u->air_state == 2;
    if (WaterInCheck(w)) {
        // Act 8 counts as well, because landing has already set air_state back to 0.
        if (h->splash_down && (flying || u->act == 8)) {
            h->splash_down = 0;
            PlSplashDownSet(u, at_line);
            if (!u->hidden) CpSnd_comn_se(&o, 20);
        }
    } else if (h->splash_up && flying) {
        h->splash_up = 0;
        PlSplashUpSet(u, at_line);
        if (!u->hidden) CpSnd_comn_se(&o, 20);
    }
}

void pl_check_slow(PlWork* u) {
    const f32* d = PlSlowDistance[u->cfg.unit_type];
    // A near unit outranks a threat: when the flags cancel its slow-down, the threat distance is
    // not consulted either.
    if (u->near_enemy_dist < d[0]) u->slow_kind = (u->act_flags & 0xc2) ? 0 : 1;
    else if (u->threat_dist < d[1]) u->slow_kind = 2;
    else u->slow_kind = 0;
    // Back to far away, so a threat must be reported again before the next check to count.
    u->threat_dist = 10000.0f;

    ObjWork& o = u->obj;
    if (o.hit_stop) {
        o.hit_stop--;
        // A stop of 3 gives two frames at 0.03 and one at 1.0. That last frame is needed to bring
        // the motion rates back, since the normal path below writes time_rate alone.
        u->slow_factor = o.hit_stop ? 0.03f : 1.0f;
        set_rates(u);
        return;
    }
    switch (u->slow_kind) {
    case 0: u->slow_factor = 1.0f; break;
    case 1: u->slow_factor = u->slow_rate[0]; break;
    case 2: u->slow_factor = u->slow_rate[1]; break;
    default: break;
    }
    u->time_rate = u->slow_factor * u->env_rate;
}
