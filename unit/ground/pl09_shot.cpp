// Unit types 0x09 and 0x0a: the main shot from the upper body, the turning
// shot, the jump shot, and the spinning guard on the ground and in the air,
// each run on the constants record of the unit's type.
#include <functional>

#include "engine/light.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl09.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl09 {

// The reverse of blade_draw_steps, done in one frame. glow_state is not touched, because
// draw_or_raise has already put it out when the draw began.
void gun_draw(PlWork* u, Pl09Area* a) {
    u->hand_model[1] = 7;
    u->hand_model[0] = 1;
    u->part_bits |= kPl09HideBit;
    a->grip_req = kGripAway;
    u->weapon_in_hand = 1;
    u->weapon_set = 0;
}

namespace {

constexpr f32 kDrawFrame = 5.0f;
constexpr s32 kMuzzle = 29;
// Measured in guard_time, which grows by the motion rate: a guard let go early still stands until
// 60, and one held down ends at 180.
constexpr f32 kGuardShortest = 60.0f, kGuardLongest = 180.0f;
constexpr f32 kRecoil = 2.0f, kRecoilDecay = 0.15f;
constexpr f32 kAirLossFast = 0.75f, kAirLossSlow = 0.25f;
constexpr f32 kGuardEndFrame = 11.0f;
// Tested in the command word in each frame of a guard; once it is missing the guard counts as let
// go.
constexpr u32 kCmdMeleeHeld = 0x100;
constexpr u8 kGuardBit = 0x04;

using CPhase = void (*)(PlWork*, Pl09Area*, const Consts&);
using Setter = void (*)(PlWork*, s32, s32, s32, f32);

bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
bool locked(const PlWork* u) { return u->lock_target != nullptr; }
u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
// Checks the upper body's motion, since draw_or_raise starts the draw on that half only.
void draw_at_frame(PlWork* u, Pl09Area* a) {
    if (PlTime2CkU(u, kDrawFrame)) gun_draw(u, a);
}
// The aim code, kept in `count`; the two-hand grip unless aiming to the far side.
s32 aim_code(PlWork* u) {
    const s32 k = PlShotMotCk(u, -1);
    // The code runs together with the motion entries: the pose is entry 2 plus the code and the
    // firing motion 5 plus the code, so the far side, code 2, gives 4 and 7.
    u->obj.timer[0] = s16(k);
    u->gun_aim = k == 2 ? 0 : 1;
    return k;
}
void aim_pose(PlWork* u, Setter set) { set(u, MOT_SHOT, 2 + aim_code(u), 11, 0.0f); }
// One round: voice, flash, shell, light, then the firing motion for the side
// the aim point now lies on. No vibration.
void fire(PlWork* u, const Consts& c, Setter set) {
    // Nothing is tested here; the callers ask PlWeaponCheck first. The aim code is taken anew for
    // the firing motion, so it follows a target that has changed sides since the pose.
    pi_voice_set(&u->obj, 0);
    if (pl_type_trace_on) KX_TRACE("pl09 shot slot %d muzzle %d row %d", u->cfg.slot, kMuzzle, c.shell_row);
    MuzzleFlashSet(&u->obj, kMuzzle);
    Shl01Set(&u->obj, c.shell_row);
    cpEntryPlight3(0, u->cfg.slot);
    set(u, MOT_SHOT, 5 + aim_code(u), 0, 0.0f);
}
// Draw the gun first (the blade goes out), or raise it when it is in hand.
// Returns true when drawing.
bool draw_or_raise(PlWork* u, u8& ph) {
    // `ph` is the caller's own phase, already set to 1 for the draw. With the gun in hand it
    // becomes 2, which passes over the draw phase. The legs are not touched in either case.
    if (u->weapon_in_hand != 1) {
        u->glow_state = 0;
        PlMotSetUpper(u, MOT_SHOT, 0, 4, 0.0f);
        return true;
    }
    ph = 2;
    PlMotSetUpper(u, MOT_SHOT, 1, 4, 0.0f);
    return false;
}

// ---- main shot (upper slot 1) -----------------------------------------------------------------

// The upper body lets go: the legs run the turning shot's request again.
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}

void norm_main00_init(PlWork* u, Pl09Area*, const Consts&) {
    // Only the upper half is moved in this whole family, because the legs run their own action at
    // the same time and move their motion themselves.
    PlMotMoveUpper(u);
    uphase(u) = 1;
    draw_or_raise(u, uphase(u));
}
void norm_main00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    PlMotMoveUpper(u);
    draw_at_frame(u, a);
    if (!upper_ended(u)) return;
    // With no target after the draw the gun stays out but no shot follows. The legs' turning shot
    // is not asked for again, unlike in hand_back.
    if (!locked(u)) {
        PlSetUsyncL(u, c.norm_main_no_target_blend);
        return;
    }
    uphase(u)++;
    PlMotSetUpper(u, MOT_SHOT, 1, 4, 0.0f);
}
void norm_main00_base(PlWork* u, Pl09Area*, const Consts&) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    aim_pose(u, PlMotSetUpper);
}
void norm_main00_main(PlWork* u, Pl09Area*, const Consts& c) {
    PlMotMoveUpper(u);
    // While the pose plays the aim may still change; the round goes off only when it has ended.
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // Asked at the end of the pose, so an empty gun is still drawn, raised and aimed before the
    // empty sound tells the player, and the shorter blend of 12 leads back.
    if (PlWeaponCheck(u, 0)) {
        uphase(u)++;
        fire(u, c, PlMotSetUpper);
        PlShotTurnSet(u, 5);
        PlMakeUpCHG_NU(u, 1, 0);
    } else {
        hand_back(u, 12);
        CpSnd_tamagire(&u->obj);
    }
}
void norm_main00_exit(PlWork* u, Pl09Area*, const Consts&) {
    PlMotMoveUpper(u);
    // The kick of the shot has to play out before the upper body lets go, which then takes the
    // slower blend of 24.
    if (!upper_ended(u)) {
        PlSyncShotMotion(u, 5, 1);
        return;
    }
    hand_back(u, 24);
}

// ---- turning shot (lower slot 1, action 1) ----------------------------------------------------

// The end of the turning shot: footwork on the legs, the upper body blended
// the same (type 0x09) or following the legs (type 0x0a).
void turn_end(PlWork* u, const Consts& c, s32 blend) {
    PlSetFWorkL(u, blend);
    if (c.turn_shot_upper_blend) PlSetFWorkU2(u, blend);
    else PlSetFWorkU(u);
}
void turn_main00_init(PlWork* u, Pl09Area*, const Consts&) {
    lphase(u) = 1;
    GetTargetDir2(u);
    draw_or_raise(u, lphase(u));
    // draw_or_raise gives a motion to the upper body only, so the legs need their own here;
    // PlMotMoveAll moves both from the next phase on.
    PlMotSetLower(u, MOT_GUN, 1, 4, 0.0f);
}
void turn_main00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    draw_at_frame(u, a);
    if (!upper_ended(u)) return;
    // The draw is kept, the shot is not: without a target the whole body goes back to footwork.
    if (!locked(u)) {
        turn_end(u, c, 12);
        return;
    }
    lphase(u)++;
    PlMotSetUpper(u, MOT_SHOT, 1, 4, 0.0f);
}
void turn_main00_turn(PlWork* u, Pl09Area*, const Consts&) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    // PlMotSetAll puts legs and upper body on one motion from here on. This is also the last phase
    // that turns the unit: after it the heading stands, and only the aim code follows the target.
    aim_pose(u, PlMotSetAll);
}
void turn_main00_main(PlWork* u, Pl09Area*, const Consts& c) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // Checked once the pose is over, as in the main shot; an empty gun ends the move before any
    // firing motion is set.
    if (!PlWeaponCheck(u, 0)) {
        turn_end(u, c, 12);
        CpSnd_tamagire(&u->obj);
        return;
    }
    lphase(u)++;
    fire(u, c, PlMotSetAll);
    PlMakeUpCHG_NU(u, 1, 0);
}
void turn_main00_exit(PlWork* u, Pl09Area*, const Consts& c) {
    PlMotMoveAll(u);
    if (upper_ended(u)) turn_end(u, c, 24);
}

// ---- jump shot (lower slot 1, action 2) -------------------------------------------------------

// In the air the fall, on the ground footwork with the upper body following.
void jump_end(PlWork* u, s32 blend) {
    pl_common::body_end(u, blend, true);
}
void face_air(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
}
void jump_main00_init(PlWork* u, Pl09Area*, const Consts&) {
    // No motion is set for the legs, so they go on with the one they had in the air while the
    // upper body draws or raises the gun.
    lphase(u) = 1;
    face_air(u);
    draw_or_raise(u, lphase(u));
}
void jump_main00_xchg(PlWork* u, Pl09Area* a, const Consts&) {
    face_air(u);
    PlMotMoveAll(u);
    draw_at_frame(u, a);
    if (!upper_ended(u)) return;
    if (!locked(u)) {
        jump_end(u, 12);
        return;
    }
    lphase(u)++;
    PlMotSetUpper(u, MOT_SHOT, 1, 4, 0.0f);
}
void jump_main00_turn(PlWork* u, Pl09Area*, const Consts&) {
    face_air(u);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    // Only the upper body takes the pose, where the turning shot sets both halves; the legs stay
    // free for the fall and the landing.
    aim_pose(u, PlMotSetUpper);
}
void jump_main00_main(PlWork* u, Pl09Area*, const Consts& c) {
    // The unit keeps turning to the target until the round is off, and stops only in the exit
    // phase.
    face_air(u);
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        jump_end(u, 12);
        CpSnd_tamagire(&u->obj);
        return;
    }
    lphase(u)++;
    fire(u, c, PlMotSetUpper);
    PlMakeUpCHG_NU(u, 1, 0);
}
void jump_main00_exit(PlWork* u, Pl09Area*, const Consts&) {
    PlMotMoveAll(u);
    if (upper_ended(u)) jump_end(u, 24);
}

// ---- guard (lower slot 2) ---------------------------------------------------------------------

s8& guard_held(Pl09Area* a) { return a->combo_presses; }
// A one-way flag: it starts at 1 in the init phases, and once the button is let go, pressing it
// again does not bring it back. It lives in combo_presses, which the melee families clear for
// their own use.
void release_check(PlWork* u, Pl09Area* a) {
    if (guard_held(a) == 1 && !(u->cmd & kCmdMeleeHeld)) guard_held(a) = 0;
}
// The slide of a blocked hit: backward by the slide, which loses its decay
// before each move.
void slide_step(PlWork* u, Pl09Area* a) {
    // From 2.0 with a decay of 0.15 the moves run 1.85, 1.70 and so on down to 0.05, thirteen in
    // all. The next value is below zero, so both fields are cleared and the slide is over. With
    // both at zero nothing happens.
    a->guard_recoil -= a->guard_recoil_decay;
    // 0x8000 is half a turn, so the push goes straight back from where the body faces.
    if (a->guard_recoil > 0.0f) Pl_rateRateXZ(u, (u->obj.ang[1] + 0x8000) & 0xffff, a->guard_recoil);
    if (a->guard_recoil < 0.0f) a->guard_recoil = a->guard_recoil_decay = 0.0f;
}
// A hit on the raised guard that broke through to the unit (bits 5 and 6).
void block_check(PlWork* u, Pl09Area* a) {
    // Both bits have to be set. A new hit puts the slide back to its full 2.0 and does not add to
    // what is left.
    if ((u->obj.hit_result & 0x60) == 0x60) {
        a->guard_recoil = kRecoil;
        a->guard_recoil_decay = kRecoilDecay;
    }
}
void guard_grip(PlWork* u, Pl09Area* a) {
    u->hand_model[0] = 1;
    u->hand_model[1] = 4;
    a->grip_req = kGripHand1Spin;
}
void guard_start(PlWork* u, Pl09Area* a, const Consts& c) {
    guard_grip(u, a);
    // The ground guard has keyframes of its own, stepped in norm_sub00_main; the air guard loads
    // none.
    atck_param_set(u, a, norm_sub00_param);
    u->obj.given_hit = 0;
    pi_voice_set(&u->obj, 2);
    PlMotSetAll(u, MOT_MELEE, c.guard_entry, 0, 5.0f);
}
void guard_done(PlWork* u, Pl09Area* a) {
    u->hand_model[1] = 8;
    u->hand_model[0] = 6;
    a->grip_req = kGripReady;
}

void norm_sub00_init(PlWork* u, Pl09Area* a, const Consts& c) {
    lphase(u) = 1;
    u->act_l.sub = 0;
    u->obj.speed = u->obj.accel = 0.0f;
    guard_held(a) = 1;
    // The guard bit is up from the first frame, so the unit is already guarding while it still
    // draws the blade.
    u->obj.defence_mask |= kGuardBit;
    // A slide or a time left from the last guard would push the unit or shorten this one, so all
    // three start at zero.
    a->guard_recoil = a->guard_recoil_decay = a->guard_time = 0.0f;
    if (u->weapon_in_hand == 1) {
        PlMotSetAll(u, MOT_MELEE, 0, 2, 0.0f);
        return;
    }
    lphase(u) = 2;
    guard_start(u, a, c);
}
void norm_sub00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    GetTargetDir2(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    blade_draw_steps(u, a);
    if (!lower_ended(u)) return;
    // No target is asked for, unlike in the attacks: a guard goes up after the draw in any case.
    lphase(u)++;
    guard_start(u, a, c);
}
void norm_sub00_main(PlWork* u, Pl09Area* a, const Consts&) {
    GetTargetDir2(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    // The slide is stepped before the hit is looked at, so a hit found in this frame starts to
    // push in the next one, with 1.85.
    slide_step(u, a);
    block_check(u, a);
    step_keys(u, a);
    // The raised pose is reached only when the motion has ended and the unit faces its target;
    // until then it goes on turning.
    if (lower_ended(u) && u->target_dir == 0) lphase(u)++;
}
// The motion is not moved here, which holds the pose. The time still runs, because norm_sub00 adds
// the motion rate after each phase.
void norm_sub00_wait(PlWork* u, Pl09Area* a, const Consts& c) {
    slide_step(u, a);
    block_check(u, a);
    // A guard let go at 20 stands until 60, one let go at 90 ends at once, and one never let go
    // ends at 180.
    const f32 limit = guard_held(a) == 1 ? kGuardLongest : kGuardShortest;
    if (a->guard_time < limit) return;
    lphase(u)++;
    // Cleared before the lowering motion starts, so the unit is open while it lowers the blade.
    // The slide of an earlier hit still plays out in the exit phase.
    u->obj.defence_mask &= u8(~kGuardBit);
    PlMotSetAll(u, MOT_MELEE, c.guard_end_entry, 0, 0.0f);
}
void norm_sub00_exit(PlWork* u, Pl09Area* a, const Consts&) {
    PlMotMoveAll(u);
    slide_step(u, a);
    // Ends at frame 11 and not at the end of the motion, so the unit can act again sooner. The
    // hands go back to the blade models first.
    if (!PlTime2CkL(u, kGuardEndFrame)) return;
    guard_done(u, a);
    hit_end(u, 4);
}

// ---- guard in the air (lower slot 2, action 1) ------------------------------------------------

void air_guard_start(PlWork* u, Pl09Area* a, const Consts& c) {
    guard_grip(u, a);
    // No keyframe table is set, and no air phase calls step_keys.
    u->obj.given_hit = 0;
    pi_voice_set(&u->obj, 2);
    PlMotSetAll(u, MOT_MELEE, c.air_guard_entry, 0, 5.0f);
}
// A blocked hit in the air costs speed (it may turn negative).
void air_loss(PlWork* u) {
    if (!(u->obj.hit_result & 0x20)) return;
    // A speed of 1.2 drops to 0.45, the next hits bring it to 0.20 and then -0.05. At exactly 1.0
    // the smaller loss applies.
    u->obj.speed -= u->obj.speed > 1.0f ? kAirLossFast : kAirLossSlow;
}
void face_guard(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 0);
}
void jump_sub00_init(PlWork* u, Pl09Area* a, const Consts& c) {
    lphase(u) = 1;
    // Speed is kept, so the jump carries on; only its change is stopped. guard_time is not reset,
    // as the air guard has no time limit.
    u->obj.accel = 0.0f;
    guard_held(a) = 1;
    u->obj.defence_mask |= kGuardBit;
    if (u->weapon_in_hand == 1) {
        PlMotSetAll(u, MOT_MELEE, 1, 4, 0.0f);
        return;
    }
    lphase(u) = 2;
    air_guard_start(u, a, c);
}
void jump_sub00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    face_guard(u);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 2.0f)) {
        u->hand_model[1] = 4;
    } else if (PlTime2CkU(u, 3.0f)) {
        u->hand_model[1] = 8;
        u->hand_model[0] = 6;
        a->grip_req = kGripHand0Mid;
        u->part_bits &= ~kPl09HideBit;
        u->glow_state = 1;
        u->weapon_in_hand = 0;
        u->weapon_set = 1;
    }
    if (!lower_ended(u)) return;
    lphase(u)++;
    air_guard_start(u, a, c);
}
void jump_sub00_main(PlWork* u, Pl09Area*, const Consts&) {
    face_guard(u);
    PlMotMoveAll(u);
    air_loss(u);
    // Judged by the upper body's motion, while the draw before it waits for the legs'.
    if (upper_ended(u)) lphase(u)++;
}
void jump_sub00_wait(PlWork* u, Pl09Area* a, const Consts& c) {
    face_guard(u);
    air_loss(u);
    // Holding the button keeps the guard up for as long as the unit is in the air; letting go or
    // landing ends it.
    if (guard_held(a) != 0) return;
    lphase(u)++;
    u->obj.defence_mask &= u8(~kGuardBit);
    PlMotSetAll(u, MOT_MELEE, c.air_guard_end_entry, 0, 0.0f);
}
void jump_sub00_exit(PlWork* u, Pl09Area* a, const Consts&) {
    PlJumpDirY(u, 0);
    PlMotMoveAll(u);
    if (!PlTime2CkU(u, kGuardEndFrame)) return;
    guard_done(u, a);
    pl_common::to_fall(u, 4);
}
void jump_sub00_land_c(PlWork* u, Pl09Area* a, const Consts&) { jump_sub00_land(u, a); }

// The place of the landing phase in jump_sub00_jmp. If a phase is added before it, this number has
// to change too.
constexpr u8 kAirGuardLanding = 5;

// draw_or_raise writes 2 as a plain number, so the phase that waits for the raised gun must stay
// at place 2 in this table and in the two shot tables after it.
const CPhase norm_main00_jmp[] = {norm_main00_init, norm_main00_xchg, norm_main00_base, norm_main00_main,
                                  norm_main00_exit};
const CPhase turn_main00_jmp[] = {turn_main00_init, turn_main00_xchg, turn_main00_turn, turn_main00_main,
                                  turn_main00_exit};
const CPhase jump_main00_jmp[] = {jump_main00_init, jump_main00_xchg, jump_main00_turn, jump_main00_main,
                                  jump_main00_exit};
// With the blade in hand the init phase starts the guard itself and jumps to 2, so place 2 must be
// the phase that runs the guard and not one that starts it.
const CPhase norm_sub00_jmp[] = {norm_sub00_init, norm_sub00_xchg, norm_sub00_main, norm_sub00_wait,
                                 norm_sub00_exit};
const CPhase jump_sub00_jmp[] = {jump_sub00_init, jump_sub00_xchg, jump_sub00_main,
                                 jump_sub00_wait, jump_sub00_exit, jump_sub00_land_c};

}  // namespace

void jump_sub00_land(PlWork* u, Pl09Area*) {
    PlMotMoveAll(u);
    // Waits for the legs' motion and then goes to footwork. The guard bit is not cleared on this
    // way; spin_bit_off in pl09_melee.cpp drops it once no attack runs.
    if (lower_ended(u)) hit_end(u, 4);
}

void norm_main00(PlWork* u, Pl09Area* a, const Consts& c) {
    // std::cref hands the constants record on by reference, so the phases read the type's own
    // record and not a copy.
    pl_dispatch(u, PlHalf::kUpper, "norm_main00 phase", s8(u->act_u.phase), pl_level(norm_main00_jmp), a,
                std::cref(c));
}
void turn_main00(PlWork* u, Pl09Area* a, const Consts& c) {
    pl_dispatch(u, PlHalf::kLower, "turn_main00 phase", s8(u->act_l.phase), pl_level(turn_main00_jmp), a,
                std::cref(c));
}
void jump_main00(PlWork* u, Pl09Area* a, const Consts& c) {
    // Landing does not stop the shot: the phase goes on from where it was, only without the air
    // movement, and jump_end picks footwork or the fall by how it stands at the end.
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) pl_common::land_stop(u);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_main00 phase", s8(u->act_l.phase), pl_level(jump_main00_jmp), a,
                std::cref(c));
}
void norm_sub00(PlWork* u, Pl09Area* a, const Consts& c) {
    // Comes before the phase, so a button let go in this frame already counts in the wait phase's
    // limit.
    release_check(u, a);
    pl_dispatch(u, PlHalf::kLower, "norm_sub00 phase", s8(u->act_l.phase), pl_level(norm_sub00_jmp), a,
                std::cref(c));
    // Added after each phase from the first on, so the time spent drawing the blade counts toward
    // the 60 or 180 as well.
    a->guard_time += u->mot_l.rate;
}
void jump_sub00(PlWork* u, Pl09Area* a, const Consts& c) {
    // Landing breaks into any earlier phase. The number is set before the dispatch, so the landing
    // phase runs in this same frame, and from then on neither the movement nor the check is done
    // again.
    if (u->act_l.phase != kAirGuardLanding) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) {
            u->act_l.phase = kAirGuardLanding;
            pl_common::land_stop(u);
            // If the unit lands in the middle of the draw the gun may still be in hand, and its
            // put-away grip must then stay.
            if (u->weapon_in_hand != 1) a->grip_req = kGripReady;
        }
    }
    release_check(u, a);
    pl_dispatch(u, PlHalf::kLower, "jump_sub00 phase", s8(u->act_l.phase), pl_level(jump_sub00_jmp), a,
                std::cref(c));
}

}  // namespace pl09

// ---- type 0x09's slots 1 and 2 ----------------------------------------------------------------

void pl09::footwork_u(PlWork* u, Pl09Area*) { plnmU_footwork(u); }
void pl09::footwork_l(PlWork* u, Pl09Area*) { plnmL_footwork(u); }

namespace {
#define KX_09(fam) KX_PL_ON_CONSTS(pl09, pl09, fam, Pl09Area, kPl09)
KX_09(norm_main00)
KX_09(turn_main00)
KX_09(jump_main00)
KX_09(norm_sub00)
KX_09(jump_sub00)
#undef KX_09
const pl09::Phase pl09U_main_shot_jmp[] = {pl09_norm_main00, pl09::footwork_u, pl09::footwork_u};
// The mirror of the upper table. Action 0 shoots with the upper body and leaves the legs to
// footwork; 1 and 2 are the whole-body shots, run from here while the upper table has footwork.
const pl09::Phase pl09L_main_shot_jmp[] = {pl09::footwork_l, pl09_turn_main00, pl09_jump_main00};
// Action 0 is the guard on the ground and 1 the guard in the air. Both run from the lower half.
const pl09::Phase pl09L_sub_atck_jmp[] = {pl09_norm_sub00, pl09_jump_sub00};
}  // namespace

void pl09U_main_shot(PlWork* u) {
    pl09::run_action(u, PlHalf::kUpper, "pl09U_main_shot action", pl09U_main_shot_jmp);
}
void pl09L_main_shot(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl09L_main_shot action", pl09L_main_shot_jmp);
}
void pl09L_sub_atck(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl09L_sub_atck action", pl09L_sub_atck_jmp);
}
