// Unit type 0x06: the machine gun on the main weapon button, in bursts of
// up to five bullets one every 6 frames: from the upper body while the legs
// go on, with the whole body turned to the aim point, and from a jump.
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl06 {
namespace {

using Phase = void (*)(PlWork*);

enum : u8 { kInit, kTurn, kMain, kTerm };   // the upper family's phase 1 is its wait
constexpr s16 kBurst = 5;
constexpr f32 kInterval = 6.0f;
constexpr u32 kReqMain = 0x2, kHeldMain = 0x200;
constexpr s32 kVibration = 12, kLight = 0;

s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& aim(PlWork* u) { return u->obj.timer[1]; }
u8& presses(PlWork* u) { return u->obj.type; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool held(const PlWork* u) { return (u->cmd & kHeldMain) != 0; }

// One bullet with the current count (5 for the first of a burst): muzzle
// 26 - count, bullet row 14 - count.
void bullet(PlWork* u) {
    KX_TRACE("pl06 bullet slot %d muzzle %d row %d", u->cfg.slot, 26 - count(u), 14 - count(u));
    MuzzleFlashSet(&u->obj, 26 - count(u));
    Shl02Set(&u->obj, 14 - count(u));
}
void shake_and_light(PlWork* u) {
    VibReq(u->cfg.slot, kVibration);
    cpEntryPlight3(kLight, u->cfg.slot);
}
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}

// ---- from the upper body ----------------------------------------------------------------------

u8& uphase(PlWork* u) { return u->act_u.phase; }

void norm_machine_init(PlWork* u) {
    uphase(u) = 1;
    u->gun_aim = 0;
    PlMotSetUpper(u, MOT_SHOT, 1, 8, 0.0f);
}
void norm_machine_wait(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u) = kMain;
    PlMotSetUpper(u, MOT_SHOT, 2 + PlShotMotCk(u, -1), 8, 0.0f);
}
void norm_machine_main(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 0, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        hand_back(u, 8);
        CpSnd_tamagire(&u->obj);
        return;
    }
    uphase(u) = kTerm;
    presses(u) = 0;
    u->act_clock = kInterval;
    count(u) = kBurst;
    bullet(u);
    count(u) = kBurst - 1;
    pi_voice_set(&u->obj, 1);
    shake_and_light(u);
    PlMotSetUpper(u, MOT_SHOT, 5 + PlShotMotCk(u, -1), 0, 0.0f);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 0, 0);
}
// After the 2nd and the 4th bullet (an odd count left) the burst goes on
// only with a press or a hold seen in the interval.
void norm_machine_term(PlWork* u) {
    PlMotMoveUpper(u);
    PlSyncShotMotion(u, 5, 0);
    if (u->cmd & kReqMain) presses(u)++;
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) {
        PlShotTurnSet(u, 5);
        PlMakeUpCHG_NU(u, 0, 0);
        return;
    }
    if (held(u)) presses(u)++;
    if ((count(u) & 1) && presses(u) == 0) return hand_back(u, 16);
    if (!PlWeaponCheck(u, 0)) {
        u->lower_again = u8(u->turn_shot);
        CpSnd_tamagire(&u->obj);
        PlSetUsyncL(u, 16);
        return;
    }
    bullet(u);
    shake_and_light(u);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 0, 0);
    count(u)--;
    if (count(u) > 0) {
        presses(u) = 0;
        u->act_clock = kInterval;
    } else {
        PlSetUsyncL(u, 16);
    }
}
const Phase norm_machine_jmp[] = {norm_machine_init, norm_machine_wait, norm_machine_main, norm_machine_term};

// ---- with the whole body ----------------------------------------------------------------------

u8& lphase(PlWork* u) { return u->act_l.phase; }

void ground_end(PlWork* u) {
    PlSetFWorkL(u, 8);
    PlSetFWorkU(u);
}
// The air burst ends in the fall while airborne, in footwork after a landing.
void air_end(PlWork* u) {
    if (u->air_state) {
        PlSetFallL(u);
        PlSetFallU(u);
    } else {
        ground_end(u);
    }
}
using Setter = void (*)(PlWork*, s32, s32, s32, f32);

void machine_main(PlWork* u, Setter fire_set, void (*empty_end)(PlWork*)) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 0, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        empty_end(u);
        CpSnd_tamagire(&u->obj);
        return;
    }
    lphase(u) = kTerm;
    u->act_timer = kInterval;
    count(u) = kBurst;
    bullet(u);
    pi_voice_set(&u->obj, 1);
    aim(u) = s16(PlShotMotCk(u, -1));
    fire_set(u, MOT_SHOT, 5 + aim(u), 0, 0.0f);
    PlMakeUpCHG_NU(u, 0, 0);
    shake_and_light(u);
}
// The burst goes on while the button is held, up to five bullets; the
// fire pose follows the aim without losing its frame.
void machine_term(PlWork* u, Setter fire_set, void (*end)(PlWork*)) {
    PlMotMoveAll(u);
    const s32 s = PlShotMotCk(u, 1);
    if (s != aim(u)) {
        aim(u) = s16(s);
        if (s >= 0) {
            u->shot_pose = s8(s);
            fire_set(u, MOT_SHOT, 5 + s, 0, u->mot_u.key_time);
        }
    }
    if (!held(u)) return end(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) {
        PlMakeUpCHG_NU(u, 0, 0);
        return;
    }
    u->act_timer = kInterval;
    count(u)--;
    if (count(u) == 0) return end(u);
    if (!PlWeaponCheck(u, 0)) {
        end(u);
        CpSnd_tamagire(&u->obj);
        return;
    }
    bullet(u);
    PlMakeUpCHG_NU(u, 0, 0);
    shake_and_light(u);
}

// The machine gun of a whole-body family: the raise on the upper half while
// the lower half turns (`lower_entry` of the common motions).
void machine_turn_init(PlWork* u, s32 lower_entry) {
    lphase(u) = kTurn;
    u->gun_aim = 0;
    PlMotSetUpper(u, MOT_SHOT, 1, 8, 0.0f);
    PlMotSetLower(u, MOT_COMMON, lower_entry, 18, 0.0f);
}
// Turned to the target by `turn` until the raise ends: then the aim by side
// (true).
bool machine_turn(PlWork* u, s32 (*turn)(PlWork*, s32)) {
    GetTargetDir2(u);
    turn(u, 1);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return false;
    lphase(u) = kMain;
    PlMotSetUpper(u, MOT_SHOT, 2 + PlShotMotCk(u, -1), 8, 0.0f);
    return true;
}

void turn_machine_init(PlWork* u) { machine_turn_init(u, 1); }
void turn_machine_turn(PlWork* u) {
    if (machine_turn(u, PlMoveDirY)) PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void turn_machine_main(PlWork* u) { machine_main(u, PlMotSetAll, ground_end); }
void turn_machine_term(PlWork* u) { machine_term(u, PlMotSetAll, ground_end); }
const Phase turn_machine_jmp[] = {turn_machine_init, turn_machine_turn, turn_machine_main, turn_machine_term};

void jump_machine_init(PlWork* u) { machine_turn_init(u, 6); }
void jump_machine_turn(PlWork* u) { machine_turn(u, PlJumpDirY); }
void air_empty(PlWork* u) {
    PlSetFallL(u);
    PlSetFallU(u);
}
// The legs keep the jump pose (or the landing): the fire pose is the upper
// body's alone.
void jump_machine_main(PlWork* u) { machine_main(u, PlMotSetUpper, air_empty); }
void jump_machine_term(PlWork* u) { machine_term(u, PlMotSetUpper, air_end); }
const Phase jump_machine_jmp[] = {jump_machine_init, jump_machine_turn, jump_machine_main, jump_machine_term};

void norm_machine(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "norm_machine phase", s8(u->act_u.phase), pl_level(norm_machine_jmp));
}
void turn_machine(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "turn_machine phase", s8(u->act_l.phase), pl_level(turn_machine_jmp));
}
// The air work runs first; a landing stops the unit and the burst goes on.
void jump_machine(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) {
            pl_common::land_stop(u);
        }
    }
    pl_dispatch(u, PlHalf::kLower, "jump_machine phase", s8(u->act_l.phase), pl_level(jump_machine_jmp));
}

const Phase atck_sshlU_00_jmp[] = {norm_machine, norm_machine, norm_machine};
const Phase atck_sshlL_00_jmp[] = {turn_machine, turn_machine, jump_machine};

}  // namespace
}  // namespace pl06

void pl06U_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl06U_atck_sshl action", s8(u->act_u.action), pl_level(pl06::atck_sshlU_00_jmp));
}
void pl06L_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl06L_atck_sshl action", s8(u->act_l.action), pl_level(pl06::atck_sshlL_00_jmp));
}
