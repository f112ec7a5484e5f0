// Unit type 0x07 (and 0x08): the main shot from the upper body, the turn
// shot, the jump shot and the sub shot.
#include <algorithm>

#include "engine/gmath.h"
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl07.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_ik.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl07 {

// Runs the shots as small state machines, one step per update. An action byte picks the shot and a
// phase byte picks the step within it, both through pl_dispatch. The main shot and the sub shot
// run in the upper half's slots, while the turn and jump shots run in a lower slot and drive both
// halves. The gun shots go through draw, raise, aim and fire, and a step leaves its phase when the
// upper motion ends. The sub shot has no motion of its own here and is timed by act_clock.
s32 motion_check(const PlMotChannel& c, s32 mask) {
    if ((mask & 1) && (c.group == 0 || c.group == 1) && c.motion == 0) return 1;
    if ((mask & 2) && c.group == MOT_SHOT && c.motion >= 2 && c.motion <= 4) return 1;
    if ((mask & 4) && c.group == MOT_SHOT && c.motion >= 5 && c.motion <= 7) return 1;
    return 0;
}

namespace {

constexpr f32 kDrawFrame = 5.0f;
// Both are counted in act_clock units, which advance by time_rate: 20 to aim, then 30 to hold
// after the shot.
constexpr f32 kSubAim = 20.0f, kSubHold = 30.0f;

Pl07Area* area(PlWork* u) { return type_area_of<Pl07Area>(u); }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool locked(const PlWork* u) { return u->lock_target != nullptr; }
void draw_at_frame(PlWork* u) {
    if (PlTime2CkU(u, kDrawFrame)) gun_draw(u);
}
// Takes a fresh reading of the aim side and keeps it in shot_aim, so that main_shot00_exit can
// later match the legs to the round that was fired. Callers add it to 2 for the aiming motions or
// to 5 for the firing ones, so motion_check's ranges 2 to 4 and 5 to 7 hold for codes 0 to 2.
s32 aim_code(PlWork* u) {
    Pl07Area* a = area(u);
    a->shot_aim = s8(PlShotMotCk(u, -1));
    return a->shot_aim;
}
using Setter = void (*)(PlWork*, s32, s32, s32, f32);
// One round: voice, flash, shell, vibration, light, then the firing motion
// for the side the aim point now lies on.
void fire(PlWork* u, Setter set) {
    pi_voice_set(&u->obj, 0);
    MuzzleFlashSet(&u->obj, 27);
    Shl05Set(&u->obj, 4);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(0, u->cfg.slot);
    set(u, MOT_SHOT, 5 + aim_code(u), 0, 0.0f);
}
void to_footwork(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
// Tests air_state when the shot ends, not when it began, so a jump shot that has landed meanwhile
// ends in footwork.
void to_fall_or_footwork(PlWork* u, s32 blend) {
    if (u->air_state) pl_common::to_fall(u, blend);
    else to_footwork(u, blend);   // the upper half blended in too
}
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}

// ---- main shot (upper slot 1) ------------------------------------------------------------------

u8& uphase(PlWork* u) { return u->act_u.phase; }

// Chooses the entry phase: 1 draws the gun, 2 raises it when it is already in hand, and 3 goes
// straight to aiming.
void main_shot00_init(PlWork* u) {
    PlMotMoveUpper(u);
    uphase(u) = 1;
    u->gun_aim = 1;
    if (u->weapon_in_hand != 1) {
        PlMotSetUpper(u, MOT_SHOT, 0, 3, 0.0f);
        return;
    }
    uphase(u) = 2;
    // Follow-up shots skip the raise. This has to read mot_u before the next PlMotSetUpper
    // replaces the aiming motion it looks for.
    if (motion_check(u->mot_u, 2)) {
        uphase(u) = 3;
        PlMotSetUpper(u, MOT_SHOT, 2 + aim_code(u), 17, 0.0f);
    } else {
        PlMotSetUpper(u, MOT_SHOT, 1, 3, 0.0f);
    }
}
void main_shot00_xchg(PlWork* u) {
    PlMotMoveUpper(u);
    draw_at_frame(u);
    if (!upper_ended(u)) return;
    // The lock is tested only after a draw. A gun already in hand enters at phase 2 or 3 and never
    // passes here.
    if (!locked(u)) {
        PlSetUsyncL(u, 3);
        return;
    }
    // Goes from 1 to 3, past main_shot00_base, as the draw leads directly into aiming.
    uphase(u) += 2;
    const s32 k = aim_code(u);
    // Idle legs take the aiming motion with the body; moving legs keep their own.
    if (motion_check(u->mot_l, 1)) PlMotSetAll(u, MOT_SHOT, 2 + k, 14, 0.0f);
    else PlMotSetUpper(u, MOT_SHOT, 2 + k, 14, 0.0f);
}
void main_shot00_base(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    PlMotSetUpper(u, MOT_SHOT, 2 + aim_code(u), 14, 0.0f);
}
void main_shot00_main(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // The round leaves on the update in which the aiming motion ends. With no ammunition the exit
    // phase is skipped and the upper half is handed back at once.
    if (PlWeaponCheck(u, 0)) {
        uphase(u)++;
        fire(u, PlMotSetUpper);
        PlShotTurnSet(u, 5);
        PlMakeUpCHG_NU(u, 1, 0);
    } else {
        hand_back(u, 8);
        CpSnd_tamagire(&u->obj);
    }
}
void main_shot00_exit(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlSyncShotMotion(u, 5, 1);
        return;
    }
    // Standing legs are put in the aiming pose of the side just fired at: firing motion 6 means
    // shot_aim 1, so the legs get motion 3.
    if (u->act_flags == 1 && u->move_kind == 0) PlMotSetLower(u, MOT_SHOT, 2 + area(u)->shot_aim, 15, 0.0f);
    hand_back(u, 15);
}

// ---- turn shot and jump shot (lower slot 1) ----------------------------------------------------

u8& lphase(PlWork* u) { return u->act_l.phase; }

// The turn shot (whole body, on the ground) and the jump shot (upper body,
// ending in the fall while airborne) share their phases.
struct ShotForm {
    bool jump;
    Setter set;                   // the aim and firing motions
    void (*end)(PlWork*, s32);    // back to footwork, or the fall
};
constexpr ShotForm kTurnShot{false, PlMotSetAll, to_footwork};
constexpr ShotForm kJumpShot{true, PlMotSetUpper, to_fall_or_footwork};

// Draw the gun first, or raise it when it is in hand.
void draw_or_raise(PlWork* u) {
    // The caller must have set phase 1 beforehand, since only the gun-in-hand branch writes the
    // phase, moving it on to 2.
    if (u->weapon_in_hand != 1) {
        PlMotSetUpper(u, MOT_SHOT, 0, 3, 0.0f);
    } else {
        lphase(u) = 2;
        PlMotSetUpper(u, MOT_SHOT, 1, 3, 0.0f);
    }
}
// Phase 1, the draw. The jump form looks for the target direction again on each update, while the
// turn form keeps the one found in its init until phase 2.
void shot_xchg(PlWork* u, const ShotForm& f) {
    if (f.jump) GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    draw_at_frame(u);
    if (!upper_ended(u)) return;
    if (!locked(u)) {
        f.end(u, 3);
        return;
    }
    if (f.jump) GetTargetDir2(u);
    lphase(u)++;
    PlMotSetUpper(u, MOT_SHOT, 1, 3, 0.0f);
}
// Phase 2 waits for the raise to end. The turn form then sets the aiming motion on both halves,
// replacing the stance its init gave the legs; the jump form sets the upper half only.
void shot_turn(PlWork* u, const ShotForm& f) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    u->gun_aim = 1;
    f.set(u, MOT_SHOT, 2 + aim_code(u), 10, 0.0f);
}
void shot_main(PlWork* u, const ShotForm& f) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // Only this branch reaches shot_exit; an empty gun ends the shot from here with a blend of 8
    // instead of 15.
    if (PlWeaponCheck(u, 0)) {
        lphase(u)++;
        fire(u, f.set);
        PlMakeUpCHG_NU(u, 1, 0);
    } else if (f.jump) {
        CpSnd_tamagire(&u->obj);
        f.end(u, 8);
    } else {
        f.end(u, 8);
        CpSnd_tamagire(&u->obj);
    }
}
void shot_exit(PlWork* u, const ShotForm& f) {
    PlMotMoveAll(u);
    if (upper_ended(u)) f.end(u, 15);
}

// The turn shot brakes to a stop over 90 frames and takes the gun stance.
void turn_shot00_init(PlWork* u) {
    lphase(u) = 1;
    // A speed of 0.9 gives an accel of -0.01. pl07_turn_shot00 zeroes both once the speed drops
    // below zero.
    u->obj.accel = -u->obj.speed / 90.0f;
    GetTargetDir2(u);
    draw_or_raise(u);
    PlMotSetLower(u, MOT_GUN, 1, 4, 0.0f);
}
void turn_shot00_xchg(PlWork* u) { shot_xchg(u, kTurnShot); }
void turn_shot00_turn(PlWork* u) { shot_turn(u, kTurnShot); }
void turn_shot00_main(PlWork* u) { shot_main(u, kTurnShot); }
void turn_shot00_exit(PlWork* u) { shot_exit(u, kTurnShot); }

void jump_shot00_init(PlWork* u) {
    lphase(u) = 1;
    u->gun_aim = 1;
    GetTargetDir2(u);
    draw_or_raise(u);
}
void jump_shot00_xchg(PlWork* u) { shot_xchg(u, kJumpShot); }
void jump_shot00_turn(PlWork* u) { shot_turn(u, kJumpShot); }
void jump_shot00_main(PlWork* u) { shot_main(u, kJumpShot); }
void jump_shot00_exit(PlWork* u) { shot_exit(u, kJumpShot); }

// ---- sub shot (upper slot 2) -------------------------------------------------------------------

// The chest turns toward the target by the share act_clock / act_clock_end
// of what is left between its last yaw and the aim, within the type's limits.
void sub_shot00_calc(PlWork* u) {
    if (!locked(u)) {
        u->chest_yaw = 0;
        return;
    }
    PlMakeMatNow(u);
    // The target in the unit's own frame: its yaw off the unit's facing.
    const f32 dx = u->lock_point[0] - u->obj.pos[0], dz = u->lock_point[2] - u->obj.pos[2];
    // Angles are 16 bits to the full turn. The mask and the step below bring the difference into
    // -0x8000 to 0x7fff, so the chest takes the short way round: 0x1000 less 0xf000 becomes
    // 0x2000, an eighth of a turn.
    s32 a = (gArcTan2(dx, dz) - u->obj.ang[1]) & 0xffff;
    if (a >= 0x8000) a -= 0x10000;
    // Types at or beyond kMechTypes use the limits of type 7, which keeps the index inside the row
    // table.
    const s32 t = u->cfg.unit_type < kMechTypes ? u->cfg.unit_type : 7;
    const s32* row = PlChestAnglePtr[u->cfg.variant % kVariants][t];
    // row[0] is the upper limit and row[1] the lower; std::clamp needs them in that order.
    a = std::clamp(a, row[1], row[0]);
    u->chest_yaw = s32(u->act_clock * f32(a - u->chest_yaw) / u->act_clock_end);
}
void sub_shot00_init(PlWork* u) {
    uphase(u) = 1;
    u->chest_pitch = 0;
    u->act_clock = 0.0f;
    u->act_clock_end = kSubAim;
    PlMotMoveUpper(u);
}
// At a time_rate of 1 the first 19 updates only aim, and the 20th brings the clock to 20 and
// fires.
void sub_shot00_main(PlWork* u) {
    PlMotMoveUpper(u);
    u->act_clock += u->time_rate;
    if (u->act_clock < u->act_clock_end) {
        sub_shot00_calc(u);
        return;
    }
    uphase(u)++;
    // Equal values make the share in sub_shot00_calc exactly 1 for the call below, and leave the
    // clock at 30 for sub_shot00_exit to count down.
    u->act_clock_end = u->act_clock = kSubHold;
    sub_shot00_calc(u);
    // The phase has already moved on, so an empty weapon goes through the same hold as a shot.
    if (PlWeaponCheck(u, 1)) {
        CpSnd_pl_vo(&u->obj, 3);
        pi_voice_set(&u->obj, 1);
        // Type 0x07 passes 0 and type 0x08 passes 1.
        Shl04Set(&u->obj, s32(u->cfg.unit_type) - 7);
        cpEntryPlight3(1, u->cfg.slot);
    } else {
        CpSnd_tamagire(&u->obj);
    }
}
// Counts the hold down by time_rate without recomputing chest_yaw, then gives the upper half back.
void sub_shot00_exit(PlWork* u) {
    PlMotMoveUpper(u);
    u->act_clock -= u->time_rate;
    if (u->act_clock <= 0.0f) PlSetUsyncL(u, 8);
}

using Step = void (*)(PlWork*);
// The position in each table is the phase number that the steps write, so inserting or moving an
// entry means changing those assignments and increments too.
const Step main_shot00[] = {main_shot00_init, main_shot00_xchg,
                            main_shot00_base, main_shot00_main, main_shot00_exit};
const Step turn_shot00[] = {turn_shot00_init, turn_shot00_xchg, turn_shot00_turn, turn_shot00_main,
                            turn_shot00_exit};
const Step jump_shot00[] = {jump_shot00_init, jump_shot00_xchg, jump_shot00_turn, jump_shot00_main,
                            jump_shot00_exit};
const Step sub_shot00[] = {sub_shot00_init, sub_shot00_main, sub_shot00_exit};

void pl07_main_shot00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl07_main_shot00 phase", s8(u->act_u.phase), pl_level(main_shot00));
}
// The turn shot slides on, braking, and keeps the hover sound.
void pl07_turn_shot00(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    // Stops the slide at rest. Without clearing accel as well, the braking would go on and push
    // the unit backwards.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    u->hover_hold = 2;
    if (u->obj.speed > 0.1f) PlSetFootSmoke(u);
    pl_dispatch(u, PlHalf::kLower, "pl07_turn_shot00 phase", s8(u->act_l.phase), pl_level(turn_shot00));
}
void pl07_jump_shot00(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        // Landing kills the motion but not the shot: the phase still runs below, and the shot's
        // end decides between fall and footwork.
        if (PlLandCheck(u, 1)) u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
    }
    pl_dispatch(u, PlHalf::kLower, "pl07_jump_shot00 phase", s8(u->act_l.phase), pl_level(jump_shot00));
}
void pl07_sub_shot00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl07_sub_shot00 phase", s8(u->act_u.phase), pl_level(sub_shot00));
}

// The upper and lower tables are read by action number as a pair: for action 0 the upper half
// shoots over walking legs, while for 1 and 2 the lower slot runs the whole shot and the upper
// entry is plain footwork.
const Step main_shot_jmp_u[] = {pl07_main_shot00, plnmU_footwork, plnmU_footwork};
const Step main_shot_jmp_l[] = {plnmL_footwork, pl07_turn_shot00, pl07_jump_shot00};
const Step sub_shot_jmp[] = {pl07_sub_shot00};

}  // namespace
}  // namespace pl07

// First of two dispatches: the action selects the shot here, and that routine then selects its
// step by phase.
void pl07U_main_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl07U_main_shot action", s8(u->act_u.action), pl_level(pl07::main_shot_jmp_u));
}
void pl07L_main_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl07L_main_shot action", s8(u->act_l.action), pl_level(pl07::main_shot_jmp_l));
}
void pl07U_sub_shot(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl07U_sub_shot action", s8(u->act_u.action), pl_level(pl07::sub_shot_jmp));
}
