// Unit type 0x13's melee (lower slot 0): the standing two-hit combo, the air
// hit, the leaping slash, the two hits on the move, the boosting air hit and
// the stepping two-hit combo. Every family but the boosting hit first puts
// the gun away when it is in hand: the stowed-gun part is told (stow 1) and
// the blade comes out at the family's exchange frame.
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace pl13 {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::plain_fall;
using pl_common::to_footwork;
using pl_common::space_fall;

// Entry numbers within the MOT_MELEE motions, handed over as they are, so the values must keep
// matching the motion data and the gaps must stay.
enum Melee : s32 {
    kExchange = 0, kApproach = 1, kNorm1 = 2, kNorm2 = 3, kStep1 = 4, kStep2 = 5, kLeap = 6,
    kRevs1 = 9, kRevs2 = 10, kAirHit = 11, kBoostHit = 13,
};
// The two turn times are counted down by the motion's rate and kBoostTime by time_rate, so a
// changed motion rate lengthens or shortens the turn but not the boost.
constexpr f32 kTurnTime = 10.0f, kBoostTurn = 10.0f, kBoostTime = 25.0f, kBoostSpeed = 2.6f;
constexpr s32 kBoostLimit = 0x3000, kDrawSound = 2;

u8& phase(PlWork* u) { return u->act_l.phase; }
// Holds the combo presses of norm00, revs00 and step00. Each first strike zeroes it, so a press
// from an earlier attack cannot release the second hit.
s16& count(PlWork* u) { return u->obj.timer[0]; }
ObjWork& o_of(PlWork* u) { return u->obj; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void melee_all(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
void clear_move(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    // The second hits clear this flag again, since each strike has to register its own hit.
    // boost00_main also reads it to end the boost.
    u->obj.given_hit = 0;
}
// The exchange motion with the stow signal.
void exchange_start(PlWork* u, u8 xchg) {
    // The caller passes the row of its own xchg phase: 5 for norm00 and step00, 4 for move00, 3
    // for revs00. Reordering a phase table means changing that number too.
    phase(u) = xchg;
    area(u)->stow_state = kStowMelee;
    melee_all(u, kExchange, 4);
}
// The blade comes out.
void exchange_frame(PlWork* u) {
    // A nonzero weapon_set keeps norm00_main from repeating the exchange, and weapon_in_hand at 0
    // lets the next attack's init skip it.
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
    area(u)->stow_state = 0;
    KX_TRACE("pl13 exchange slot %d", u->cfg.slot);
}
// The approach turn: over once facing the target or out of time.
bool approach_turn(PlWork* u, f32 rate) {
    GetTargetDir(u);
    u->act_timer -= rate;
    // The turn stands first in the test so that it runs on each call, also on the one where time
    // runs out. With 10 on the timer and a rate of 1, the tenth call ends the approach at the
    // latest.
    return PlMoveDirY(u, 0) == 1 || u->act_timer <= 0.0f;
}
void dash_start(PlWork* u, u8 dash) {
    phase(u) = dash;
    u->obj.speed = u->dash_speed;
    // act_timer passes from the turn to the dash here, so whatever the turn left over is dropped.
    u->act_timer = u->dash_time;
}
// The dash toward the target: over within `range` or out of time.
bool dash(PlWork* u, f32 range, f32 rate) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    u->act_timer -= rate;
    // The time limit ends the chase of a target that keeps its distance; the callers then strike
    // from wherever the unit stands.
    return TargetLengthCk(u, range) == 1 || u->act_timer <= 0.0f;
}
// Turned to the target and moving on; the motion's end.
s32 follow(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    // Callers test this result before their own frame checks, except move00_main, which ignores it
    // because it leaves by frame number.
    return PlMotMoveAll(u);
}
// The air step; true on touching down (move state 2).
bool air_step(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (!Ckpl_TouchDown2(u)) return false;
    u->obj.boost_count = 2;
    return true;
}
// Presses inside the window are added up and kept until the strike's branch frame. In norm00 the
// window is 10 to 20 and the branch is at 20; in revs00 8 to 18 and 25; in step00 7 to 16 and 19.
void combo(PlWork* u, f32 from, f32 to) { count(u) = s16(count(u) + PlComboSwCk(u, 0, from, to, 1)); }

// ---- atck_norm00: the standing two-hit combo --------------------------------------------------

constexpr f32 kNormRange = 16.0f;
void norm00_strike(PlWork* u) {
    phase(u) = 3;
    count(u) = 0;
    u->obj.speed = 0.65f;
    voice(u);
    melee_all(u, kNorm1, 0);
}
// With the gun in hand and a target locked, the stow signal is given but the attack goes on, and
// the exchange waits for frame 10 of the first strike. Without a target only the exchange motion
// plays, with no strike after it.
void norm00_init(PlWork* u) {
    clear_move(u);
    if (u->weapon_in_hand == 1) {
        area(u)->stow_state = kStowMelee;
        if (!u->lock_target) return exchange_start(u, 5);
    }
    if (TargetLengthCk(u, kNormRange) == 1) return norm00_strike(u);
    phase(u) = 1;
    u->act_timer = kTurnTime;
    melee_all(u, kApproach, 0);
}
void norm00_turn(PlWork* u) {
    if (!approach_turn(u, u->mot_l.rate)) return;
    // Without a locked target there is nothing to dash to, so the strike follows the turn
    // directly.
    if (!u->lock_target) return norm00_strike(u);
    dash_start(u, 2);
}
void norm00_dash(PlWork* u) {
    if (dash(u, kNormRange, u->time_rate)) norm00_strike(u);
}
void norm00_main(PlWork* u) {
    combo(u, 10.0f, 20.0f);
    if (follow(u)) return to_footwork(u, 7);
    if (u->weapon_set == 0 && PlTime2CkL(u, 10.0f)) {
        exchange_frame(u);
        u->shield_pos = 0;
        CpSnd_pl_vo(&u->obj, kDrawSound);
        KX_TRACE("pl13 draw sound slot %d sound %d", u->cfg.slot, kDrawSound);
    }
    if (!PlTime2CkL(u, 20.0f)) return;
    // The advance stops at frame 20 with or without a press. Without one, the phase stays and the
    // first motion plays out until follow reports its end.
    u->obj.speed = 0.0f;
    if (count(u) == 0) return;
    phase(u) = 4;
    u->obj.speed = 0.12f;
    u->obj.given_hit = 0;
    melee_all(u, kNorm2, 0);
}
void norm00_term(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    if (PlMotMoveAll(u)) return to_footwork(u, 6);
    Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkL(u, 15.0f)) u->obj.speed = 0.5f;
    if (PlTime2CkL(u, 30.0f)) u->obj.speed = 0.0f;
}
void norm00_xchg(PlWork* u) {
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 4.0f)) exchange_frame(u);
    if (u->mot_l.status) to_footwork(u, 7);
}
const Phase atck_norm00[] = {norm00_init, norm00_turn, norm00_dash, norm00_main, norm00_term, norm00_xchg};

// ---- atck_jump00: the air hit -----------------------------------------------------------------

constexpr f32 kJumpHold = 9.0f, kJumpHoldRange = 15.0f, kJumpHitRange = 12.0f, kJumpHitFrame = 10.0f;
void jump00_brake(PlWork* u) {
    ObjWork& o = o_of(u);
    // The deceleration is a sixteenth of the current speed, so the speed must be final before this
    // call. From jump00_move, 3.2 is first quartered to 0.8 and gives -0.05; jump00_term clears
    // both values once the speed falls below zero.
    o.accel = -o.speed / 16.0f;
    o.vec[1] = 0.0f;
    voice(u);
}
void jump00_init(PlWork* u) {
    air_step(u);
    // Only the upper body plays the exchange, while the lower body takes an air motion.
    // jump00_xchg then enters phase 1 instead of coming back here, so the stowing is not repeated.
    if (u->weapon_in_hand == 1) {
        phase(u) = 4;
        PlMotSetUpper(u, MOT_MELEE, kExchange, 4, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 0, 0.0f);
        area(u)->stow_state = kStowMelee;
        return;
    }
    if (!u->lock_target) {
        phase(u) = 3;
        jump00_brake(u);
    } else {
        phase(u) = 1;
    }
    u->obj.given_hit = 0;
    melee_all(u, kAirHit, 0);
}
void jump00_main(PlWork* u) {
    air_step(u);
    // The swing is held near frame 9 until the turn is complete, so it does not pass its hit frame
    // while facing away.
    if (u->mot_l.key_time < kJumpHold) PlMotMoveAll(u);
    GetTargetDir(u);
    if (PlJumpDirY(u, 0) != 1) return;
    if (!u->lock_target) {
        phase(u) = 3;
        return;
    }
    phase(u) = 2;
    u->act_timer = u->dash_time;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
void jump00_move(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    if (Ckpl_TouchDown2(u)) u->obj.boost_count = 2;
    u->act_timer -= u->time_rate;
    // The motion waits near frame 9 while the range check for 15 answers 2 and time remains. When
    // the target comes close or the timer goes below zero, it runs on to frame 10, which ends the
    // phase, so an unreachable target cannot hold the unit here. Coming within 12 ends it at once.
    const bool hold = TargetLengthCk(u, kJumpHoldRange) == 2 && u->act_timer >= 0.0f;
    if (u->mot_u.key_time < kJumpHold || !hold) PlMotMoveAll(u);
    if (!PlTime2CkU(u, kJumpHitFrame) && TargetLengthCk(u, kJumpHitRange) != 1) return;
    phase(u) = 3;
    u->obj.speed /= 4.0f;
    jump00_brake(u);
}
void jump00_term(PlWork* u) {
    const bool landed = air_step(u);
    ObjWork& o = o_of(u);
    if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
    if (PlMotMoveAll(u)) return plain_fall(u);
    // Touching down does not end the hit by itself: the motion is cut short only if the unit is
    // down at frame 31, and otherwise plays to its end.
    if (landed && PlTime2CkL(u, 31.0f)) plain_fall(u);
}
void jump00_xchg(PlWork* u) {
    air_step(u);
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 4.0f)) exchange_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return plain_fall(u);
    phase(u) = 1;
    melee_all(u, kAirHit, 0);
}
const Phase atck_jump00[] = {jump00_init, jump00_main, jump00_move, jump00_term, jump00_xchg};

// ---- atck_move00: the leaping slash -----------------------------------------------------------

void move00_leap(PlWork* u) {
    phase(u) = 1;
    melee_all(u, kLeap, 0);
}
void move00_init(PlWork* u) {
    clear_move(u);
    if (u->weapon_in_hand == 1) return exchange_start(u, 4);
    move00_leap(u);
}
// follow runs first, so a speed set at one of these frames moves the unit from the next call on.
// The speed is 0.175 from frame 5, zero from 25 and 0.3659 from 30, and frame 33 starts the rise.
void move00_main(PlWork* u) {
    follow(u);
    ObjWork& o = o_of(u);
    if (PlTime2CkL(u, 5.0f)) o.speed = 0.175f;
    if (PlTime2CkL(u, 25.0f)) o.speed = 0.0f;
    if (PlTime2CkL(u, 30.0f)) o.speed = 0.3659f;
    if (!PlTime2CkL(u, 33.0f)) return;
    phase(u) = 2;
    o.accel = 0.0f;
    o.vec[1] = 1.0f;
    o.vec2[1] = -0.0667f;
    PlJumpParaSet(u);
}
void move00_term(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXYZ(u, u->move_dir);
    const bool ended = PlMotMoveAll(u) != 0;
    if (PlTime2CkL(u, 71.0f)) u->obj.speed = 0.0f;
    // The fall check comes before the landing check and may already have changed the action, so
    // nothing after it may run when it returns true.
    if (space_fall(u, ended)) return;
    if (!PlLandCheck(u, 0)) return;
    phase(u) = 3;
    u->obj.vec[1] = u->obj.vec2[1] = 0.0f;
}
// The rest of the leap motion plays out without any position step, so the unit stays where it
// landed.
void move00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 4);
}
void move00_xchg(PlWork* u) {
    PlMotMoveAll(u);
    PlMoveDirY(u, 0);
    if (PlTime2CkU(u, 4.0f)) {
        exchange_frame(u);
        u->shield_pos = 1;
    }
    if (!u->mot_l.status) return;
    // The target is tested again after the exchange; if the lock is gone, the gun stays away and
    // no leap follows.
    if (!u->lock_target) return to_footwork(u, 7);
    move00_leap(u);
}
const Phase atck_move00[] = {move00_init, move00_main, move00_term, move00_land, move00_xchg};

// ---- atck_revs00: two hits on the move ----------------------------------------------------------

void revs00_first(PlWork* u) {
    phase(u) = 1;
    count(u) = 0;
    u->obj.speed = 1.0909f;
    voice(u);
    melee_all(u, kRevs1, 0);
}
void revs00_init(PlWork* u) {
    clear_move(u);
    if (u->weapon_in_hand == 1) return exchange_start(u, 3);
    revs00_first(u);
}
// The first hit starts at 1.0909 and drops to 0.12 at frame 11. The second is decided at frame 25,
// well after the press window closes at 18; without a press the unit halts and the motion plays
// out.
void revs00_main(PlWork* u) {
    combo(u, 8.0f, 18.0f);
    if (follow(u)) return to_footwork(u, 6);
    if (PlTime2CkU(u, 11.0f)) u->obj.speed = 0.12f;
    if (!PlTime2CkU(u, 25.0f)) return;
    if (count(u) < 1) {
        u->obj.speed = 0.0f;
        return;
    }
    phase(u) = 2;
    GetTargetDir(u);
    u->obj.given_hit = 0;
    melee_all(u, kRevs2, 0);
}
// No speed is set on entering this phase, so the 0.12 from the first hit carries on until frame
// 36.
void revs00_term(PlWork* u) {
    if (follow(u)) return to_footwork(u, 6);
    if (PlTime2CkU(u, 36.0f)) u->obj.speed = 0.3333f;
    if (PlTime2CkU(u, 48.0f)) u->obj.speed = 0.0f;
}
void revs00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 4.0f)) exchange_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return to_footwork(u, 7);
    revs00_first(u);
}
const Phase atck_revs00[] = {revs00_init, revs00_main, revs00_term, revs00_xchg};

// ---- atck_boost00: the boosting air hit (the gun stays in hand) -------------------------------

constexpr f32 kBoostHold = 17.0f;
void boost00_init(PlWork* u) {
    air_step(u);
    phase(u) = 1;
    u->act_timer = kBoostTurn;
    u->obj.given_hit = 0;
    melee_all(u, kBoostHit, 0);
}
void boost00_turn(PlWork* u) {
    // The motion is held near frame 17 through the turn and the boost; only boost00_term lets it
    // run on.
    if (u->mot_l.key_time < kBoostHold) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (PlJumpDirY(u, 2) != 1 && u->act_timer > 0.0f) return;
    phase(u) = 2;
    u->act_timer = kBoostTime;
    PlBoostHoming(u, kBoostSpeed, kBoostSpeed);
    voice(u);
}
void boost00_main(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, kBoostLimit, kBoostSpeed, kBoostSpeed);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    if (Ckpl_TouchDown2(u)) u->obj.boost_count = 2;
    if (u->mot_l.key_time < kBoostHold) PlMotMoveAll(u);
    ObjWork& o = o_of(u);
    // The hit is tested before the timer, so a hit on the last call still counts as one. A speed
    // of 2.6 becomes 0.78 with an upward 1.0 after a hit, but 1.3 with the vertical speed halved
    // when time runs out.
    if (o.given_hit) {
        phase(u) = 3;
        o.speed *= 0.3f;
        o.vec[1] = 1.0f;
        return;
    }
    u->act_timer -= u->time_rate;
    // Zero still continues: from 25 at a rate of 1, the twenty-fifth call leaves 0 and the
    // twenty-sixth ends the boost.
    if (u->act_timer >= 0.0f) return;
    phase(u) = 3;
    o.speed *= 0.5f;
    o.vec[1] *= 0.5f;
}
void boost00_term(PlWork* u) {
    const bool ended = PlMotMoveAll(u) != 0;
    Pl_RateXZ2(u, u->move_dir);
    ObjWork& o = o_of(u);
    o.vec2[1] = 0.0f;
    if (space_fall(u, ended)) return;
    if (!Ckpl_TouchDown2(u)) return;
    // On touchdown all motion is stopped and the air state, action and boost count are reset
    // before plain_fall takes over.
    o.vec[1] = o.accel = o.speed = 0.0f;
    PlSmokeSet(u, o.pos);
    u->air_state = 0;
    u->move_kind = 0;
    u->act_flags = u16(u->act_flags & ~0x8);
    u->act = 0;
    o.boost_count = 0;
    // weapon_in_hand serves as the motion set number here, so the landing motion depends on
    // whether the gun is held.
    PlMotSetAll(u, u->weapon_in_hand, 11, 0, 0.0f);
    PlMotSetLower(u, u->weapon_in_hand, 11, 0, 0.0f);
    plain_fall(u);
}
const Phase atck_boost00[] = {boost00_init, boost00_turn, boost00_main, boost00_term};

// ---- atck_step00: the stepping two-hit combo --------------------------------------------------

constexpr f32 kStepNear = 20.0f, kStepRange = 18.0f, kStepSpeed = 0.6842f, kStepDash = 38.0f;
// An action number, not a phase: step00 stands in atck_norm_jmp at 3 and at 6, and only action 3
// skips the approach.
constexpr u8 kStepAtOnce = 3;
void step00_first(PlWork* u, s32 blend) {
    phase(u) = 3;
    count(u) = 0;
    u->obj.speed = kStepSpeed;
    voice(u);
    melee_all(u, kStep1, blend);
}
void step00_init(PlWork* u) {
    clear_move(u);
    if (u->weapon_in_hand == 1) return exchange_start(u, 5);
    // The near limit here is 20 but the turn and dash use 18. A target at 19 is struck at once,
    // while one at 25 is turned to and dashed at until it is within 18 or time runs out.
    if (!u->lock_target || TargetLengthCk(u, kStepNear) == 1 || u->act_l.action == kStepAtOnce)
        return step00_first(u, 3);
    phase(u) = 1;
    u->act_timer = kTurnTime;
    melee_all(u, kApproach, 0);
}
void step00_turn(PlWork* u) {
    if (!approach_turn(u, u->mot_u.rate)) return;
    if (TargetLengthCk(u, kStepRange) == 1) return step00_first(u, 3);
    dash_start(u, 2);
}
void step00_dash(PlWork* u) {
    if (dash(u, kStepRange, u->mot_l.rate)) step00_first(u, 2);
}
void step00_main(PlWork* u) {
    combo(u, 7.0f, 16.0f);
    if (follow(u)) return to_footwork(u, 6);
    if (!PlTime2CkU(u, 19.0f)) return;
    if (count(u) < 1) {
        u->obj.speed = 0.0f;
        return;
    }
    phase(u) = 4;
    u->obj.speed = 0.12f;
    u->obj.given_hit = 0;
    melee_all(u, kStep2, 0);
}
void step00_term(PlWork* u) {
    if (follow(u)) {
        // The target is chosen anew only when the second hit has played out; the first hit ending
        // alone leaves the lock as it is.
        SetLockOnTarget(u);
        return to_footwork(u, 7);
    }
    if (PlTime2CkU(u, 10.0f)) u->obj.speed = 0.3462f;
    if (PlTime2CkU(u, 36.0f)) u->obj.speed = 0.0f;
}
void step00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 6.0f)) exchange_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return to_footwork(u, 7);
    // The choices of step00_init are made again, since the exchange returned before they were
    // reached and the target may have moved meanwhile.
    if (TargetLengthCk(u, kStepRange) == 1 || u->act_l.action == kStepAtOnce) return step00_first(u, 3);
    phase(u) = 2;
    u->obj.speed = kStepSpeed;
    // This dash skips the turn phase and uses its own speed and a time of 38 instead of those from
    // dash_start; dash turns the unit as it goes.
    u->act_timer = kStepDash;
    PlMotSetAll(u, MOT_MELEE, kApproach, 0, 3.0f);
}
const Phase atck_step00[] = {step00_init, step00_turn, step00_dash, step00_main, step00_term, step00_xchg};

// Indexed by the lower action, so the order is fixed: 3 and 6 are both step00, told apart inside
// by kStepAtOnce. Each family's phase table is in turn indexed by the phase numbers its methods
// write.
const pl_common::Family atck_norm_jmp[] = {
    pl_common::family(atck_norm00), pl_common::family(atck_jump00), pl_common::family(atck_move00),
    pl_common::family(atck_step00), pl_common::family(atck_revs00), pl_common::family(atck_boost00),
    pl_common::family(atck_step00),
};

}  // namespace

void atck_norm(PlWork* u) {
    if (pl_common::run_family(u, u->act_l, atck_norm_jmp)) return;
    // Reached when run_family did not accept the action or phase. Index -1 against a count of 0
    // cannot be in range, so the check fails and reports it.
    pl_level_in_range(u, PlHalf::kLower, "atck_norm action or phase", -1, 0);
}

}  // namespace pl13
