/*
 * Supplies the attack steps that unit types share: air turns and homing boosts, burst timing,
 * firing a round, and the phases of an upper-body or whole-body gun attack. The callers own the
 * phase tables, while many of these functions write fixed phase numbers, so the tables must keep
 * the order expected here. A burst is armed by burst_start after its first round and then advanced
 * by burst_step, which upper_gun_term and body_burst call once per step. Its state lives in the
 * unit's object: timer[0] holds the rounds left and obj.type the requests since the last round.
 */
#include "unit/ground/pl_common.h"

#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "weapons/effects/effect.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_homing.h"
#include "unit/pl_motion.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"

namespace pl_common {
namespace {

void count_request(PlWork* u, const Burst& b, u32 bit) {
    if (!(u->cmd & bit)) return;
    // With saturate set the count stops at 0xff instead of going on.
    if (b.saturate && u->obj.type >= 0xff) return;
    u->obj.type++;
}

}  // namespace

void touch_mark(PlWork* u) {
    if (Ckpl_TouchDown2(u)) u->obj.boost_count = 2;
}
void drift(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    touch_mark(u);
}
void air_turn_start(PlWork* u, s32 blend) {
    u->act_l.phase = 1;
    u->act_timer = 10.0f;
    PlMotSetAll(u, MOT_COMMON, 6, blend, 0.0f);
}
// Ends on facing or when the 10 set by air_turn_start runs below zero. Without a target the strike
// callback takes over and must set the next phase itself; with one, phase 2 begins with a fresh
// dash_time budget.
void air_turn(PlWork* u, void (*strike)(PlWork* u)) {
    drift(u);
    PlMotMoveAll(u);
    GetTargetDir(u);
    count_down(u);
    if (!PlJumpDirY(u, 0) && u->act_timer >= 0.0f) return;
    if (!u->lock_target) {
        strike(u);
        return;
    }
    u->act_l.phase = 2;
    u->act_timer = u->dash_time;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
// False means the motion ended and footwork has already been set, so the caller should leave the
// phase alone.
bool swing_step(PlWork* u, s32 blend) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    if (!PlMotMoveAll(u)) return true;
    to_footwork(u, blend);
    return false;
}
void jump_strike_turn(PlWork* u, f32 hold) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    drift(u);
    if (u->mot_l.key_time < hold) PlMotMoveAll(u);
    // Waits until no direction is left to turn, with no time limit; the motion meanwhile stops
    // advancing at `hold`.
    if (u->target_dir != 0) return;
    u->act_l.phase++;
    u->act_timer = u->dash_time;
    if (u->lock_target) PlBoostHoming(u, u->dash_speed, u->dash_rise);
    else u->act_l.phase++;
}
void jump_strike_boost(PlWork* u, f32 hold, f32 range) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    if (u->mot_l.key_time < hold) PlMotMoveAll(u);
    u->act_timer -= u->time_rate;
    // The boost goes on only while the target is out of range and time is left. Afterwards a speed
    // of 3.2 becomes 0.8 with an accel of -0.05.
    if (TargetLengthCk(u, range) == 2 && u->act_timer >= 0.0f) return;
    u->act_l.phase++;
    u->obj.speed /= 4.0f;
    u->obj.accel = -u->obj.speed / 16.0f;
    pi_voice_set(&u->obj, 2);
    u->obj.vec[1] = 0.0f;
}

// `rounds` counts those still to come, as the first has been fired by the caller: a burst of five
// passes 4.
void burst_start(PlWork* u, f32& clock, const Burst& b, s16 rounds) {
    u->obj.type = 0;
    clock = b.interval;
    u->obj.timer[0] = rounds;
}

// Must not be called with timer[0] at zero, which would pass the parity test and fire again; both
// callers check first. With an interval of 6 and a rate of 1, a round comes due on the sixth call.
BurstStep burst_step(PlWork* u, f32& clock, const Burst& b) {
    count_request(u, b, b.cmd_new);
    clock -= u->mot_u.rate;
    if (clock > 0.0f) return BurstStep::kWait;
    count_request(u, b, b.cmd_held);
    // Only odd counts need a request. Starting from 4, the next round fires freely, then 3 needs a
    // new press or the button held when due, 2 is free and 1 needs one again. With no request the
    // burst ends after two rounds in all.
    if ((u->obj.timer[0] & 1) && u->obj.type == 0) return BurstStep::kStop;
    if (!b.round(u)) return BurstStep::kEmpty;
    u->obj.timer[0]--;
    // Requests are used up by each round, so early presses do not carry over to a later one.
    u->obj.type = 0;
    clock = b.interval;
    return BurstStep::kFired;
}

bool fire_round(PlWork* u, const GunRound& g, bool with_voice) {
    ObjWork* o = &u->obj;
    // With no round to fire, only the empty click sounds and the caller is told to end the attack.
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        return false;
    }
    MuzzleFlashSet(o, g.muzzle);
    g.shell(o, g.row);
    if (with_voice) pi_voice_set(o, 0);
    VibReq(u->cfg.slot, g.vib);
    cpEntryPlight3(g.light, u->cfg.slot);
    return true;
}

void gun_in_hand(PlWork* u) {
    if (!PlTime2CkU(u, 1.0f)) return;
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->glow_state = 0;
}

namespace {
void shot_mot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
s32 side(PlWork* u) { return PlShotMotCk(u, -1); }
}  // namespace

void upper_gun_init(PlWork* u, const UpperGun& g) {
    u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        // These numbers fix the table order: init 0, wait 1, main 2, term 3, xchg 4.
        u->act_u.phase = 4;
        shot_mot_u(u, 0, 8);
    } else {
        u->act_u.phase = 1;
        shot_mot_u(u, 1, g.raise_blend);
    }
}
void upper_gun_wait(PlWork* u, const UpperGun& g) {
    if (!PlMotMoveUpper(u)) return;
    u->act_u.phase = 2;
    // The aim entries lie side by side, one per direction: with aim 2 and a side of 1, entry 3
    // plays.
    shot_mot_u(u, g.aim + side(u), g.aim_blend);
}
void upper_gun_main(PlWork* u, const UpperGun& g) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, g.aim);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!g.first(u)) {
        upper_release(u, g.empty_end);
        return;
    }
    u->act_u.phase = 3;
    shot_mot_u(u, g.shot + side(u), 0);
    PlShotTurnSet(u, g.shot);
    PlMakeUpCHG_NU(u, 1, 0);
}
void upper_gun_term(PlWork* u, const UpperGun& g, const Burst* burst) {
    // No burst means a single shot, which just waits for the fire motion to end.
    if (!burst) {
        if (PlMotMoveUpper(u)) upper_release(u, g.end);
        else PlSyncShotMotion(u, g.shot, 1);
        return;
    }
    if (u->obj.timer[0] == 0) {
        PlSetUsyncL(u, g.end);
        return;
    }
    PlMotMoveUpper(u);
    PlSyncShotMotion(u, g.shot, 1);
    // The upper half keeps its clock in act_clock, so it does not disturb act_timer, which
    // lower-half phases count down.
    const BurstStep r = burst_step(u, u->act_clock, *burst);
    if (r == BurstStep::kStop || r == BurstStep::kEmpty) {
        upper_release(u, g.end);
        return;
    }
    PlShotTurnSet(u, g.shot);
    PlMakeUpCHG_NU(u, 1, 0);
}
void upper_gun_xchg(PlWork* u, const UpperGun& g, bool burst) {
    const s32 ended = PlMotMoveUpper(u);
    // Called before the end check so the gun is in hand even if the motion ends on this same call.
    gun_in_hand(u);
    if (!ended) return;
    if (!u->lock_target) {
        PlSetUsyncL(u, g.empty_end);
        return;
    }
    u->act_u.phase = 1;
    if (burst) shot_mot_u(u, 1, g.raise_blend);
    else shot_mot_u(u, g.aim + side(u), g.aim_blend);
}
void body_burst(PlWork* u, const Burst& b, s32 fire, s32 aim_dir, bool upper_only, bool air) {
    if (u->obj.timer[0] == 0) {
        body_end(u, 16, air);
        return;
    }
    PlMotMoveAll(u);
    const s32 k = PlShotMotCk(u, aim_dir);
    // A negative k keeps the current pose. A new one swaps the fire motion at the present key
    // time, so the recoil carries on instead of restarting: with fire 5 and k 2, entry 7.
    if (k >= 0 && k != u->obj.timer[1]) {
        u->obj.timer[1] = s16(k);
        u->shot_pose = s8(k);
        if (upper_only) PlMotSetUpper(u, MOT_SHOT, fire + k, 0, u->mot_u.key_time);
        else PlMotSetAll(u, MOT_SHOT, fire + k, 0, u->mot_u.key_time);
    }
    const BurstStep r = burst_step(u, u->act_timer, b);
    if (r == BurstStep::kStop || r == BurstStep::kEmpty) {
        body_end(u, 16, air);
        return;
    }
    PlMakeUpCHG_NU(u, 1, 0);
}
void nicely_set(PlWork* u) {
    PlActWord& w = u->act_l;
    // Phase 0 falls through to phase 1 in the same call, so no step is lost to setup.
    if (w.phase == 0) {
        w.phase = 1;
        u->obj.timer[0] = 0;
        u->gun_aim = 1;
        u->obj.speed = u->obj.accel = 0.0f;
    }
    if (w.phase == 1) {
        // timer[0] remembers the lower motion in use: direction 3 gives entry 19. Only a change
        // sets it again, since setting it on each call would keep the legs at their first frame.
        const s16 m = s16(16 + nicely_dir(u));
        if (m == u->obj.timer[0]) {
            PlMotMoveAll(u);
        } else {
            u->obj.timer[0] = m;
            PlMotMoveUpper(u);
            PlMotSetLower(u, MOT_COMMON, m, 6, 0.0f);
        }
    }
    PlMoveDirY(u, 1);
    PlMakeUpCHG_NN(u, 1, 0);
}

}  // namespace pl_common
