// Unit type 0x11: the gun bursts (from the upper body, with the whole body,
// in the air), the cannon salvos (from the upper body, turning the hull, in
// the air, after a landing) and the shooting stance with its two shots.
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl11.h"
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

namespace pl11 {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::land_stop;

constexpr u32 kCmdMelee = 0x100;   // the melee button held
constexpr s32 kMainMag = 0, kSubMag = 1;
constexpr s32 kGunVoice = 2, kGunSound = 4, kGunVib = 12, kGunLight = 1;
constexpr s32 kGunMuzzle1 = 72, kGunMuzzle2 = 76, kGunRow1 = 30, kGunRow2 = 34;
constexpr s16 kPairs = 4, kPairGap = 5, kGunEnd = 10, kAimTimeout = 30, kStanceGunEnd = 30;
constexpr s32 kCannonMotion = 3, kCannonVoice = 0, kCannonSound = 3, kCannonVib = 13;
constexpr s32 kSalvoLight = 0, kSingleLight = 2, kSecondLight = 3;
constexpr s16 kAimHold = 16, kShotHold = 30, kStanceWait = 10, kStanceEnd = 20;
constexpr s32 kStanceAct = 11, kStanceLegs = 16;

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& count2(PlWork* u) { return u->obj.timer[1]; }
bool melee_held(const PlWork* u) { return (u->cmd & kCmdMelee) != 0; }
// count2 lowered; true when it reached 0.
bool tick2(PlWork* u) { return --count2(u) == 0; }
// A hold: count lowered while above 0; true in the update that finds it at 0.
bool hold_over(PlWork* u) {
    if (count(u) > 0) {
        count(u)--;
        return false;
    }
    return true;
}
void zero_mirrors(PlWork* u) { u->mot_u.mirror = u->mot_l.mirror = 0; }
void aim_motion(PlWork* u) { PlMotSetUpper(u, MOT_SHOT, PlShotMotCk(u, -1), 5, 0.0f); }
void aim_pose(PlWork* u, s32 follow) { PlMakeUpCHG_GT(u, follow); }

// ---- gun pairs ----------------------------------------------------------------------------------

// The first gun of pair 5 - count.
bool first_gun(PlWork* u, bool voice) {
    if (!PlWeaponCheck(u, kSubMag)) return false;
    ObjWork* o = &u->obj;
    const s32 c = count(u);
    if (voice) pi_voice_set(o, kGunVoice);
    CpSnd_pl_vo(o, kGunSound);
    MuzzleFlashSet(o, kGunMuzzle1 + c);
    Shl02Set(o, kGunRow1 + c);
    VibReq(u->cfg.slot, kGunVib);
    KX_TRACE("pl11 gun slot %d muzzle %d row %d sound %d", u->cfg.slot, kGunMuzzle1 + c, kGunRow1 + c, kGunSound);
    return true;
}
bool second_gun(PlWork* u) {
    if (!PlWeaponCheck(u, kSubMag)) return false;
    ObjWork* o = &u->obj;
    const s32 c = count(u);
    MuzzleFlashSet(o, kGunMuzzle2 + c);
    Shl02Set(o, kGunRow2 + c);
    KX_TRACE("pl11 gun slot %d muzzle %d row %d", u->cfg.slot, kGunMuzzle2 + c, kGunRow2 + c);
    return true;
}
// The ground pair: both guns tried, the light with the second; the number of
// shots that left the guns.
s32 ground_pair(PlWork* u) {
    s32 fired = first_gun(u, true) ? 1 : 0;
    if (second_gun(u)) {
        fired++;
        cpEntryPlight3(kGunLight, u->cfg.slot);
    }
    KX_TRACE("pl11 pair slot %d count %d fired %d", u->cfg.slot, count(u), fired);
    return fired;
}
// The air and stance pair: an empty first gun clicks and the second is not
// tried; the light whenever the first fired.
void loose_pair(PlWork* u, bool voice) {
    if (!first_gun(u, voice)) {
        KX_TRACE("pl11 pair slot %d count %d empty", u->cfg.slot, count(u));
        CpSnd_tamagire(&u->obj);
        return;
    }
    const bool second = second_gun(u);
    cpEntryPlight3(kGunLight, u->cfg.slot);
    KX_TRACE("pl11 pair slot %d count %d fired %d", u->cfg.slot, count(u), second ? 2 : 1);
}
// The burst of the ground families: a pair every 5 updates, ended by a short
// pair (with the click), by the button let go or after the fourth pair.
void ground_burst(PlWork* u, u8& phase, u8 term) {
    if (!tick2(u)) {
        aim_pose(u, 0);
        return;
    }
    count2(u) = kPairGap;
    if (ground_pair(u) < 2) {
        CpSnd_tamagire(&u->obj);
        phase = term;
        count2(u) = kGunEnd;
    } else if (--count(u) <= 0 || !melee_held(u)) {
        phase = term;
        count2(u) = kGunEnd;
    }
    aim_pose(u, 0);
}
// The burst starts: four pairs, the aim motion again.
void burst_start(PlWork* u, u8& phase, u8 shot) {
    phase = shot;
    count(u) = kPairs;
    count2(u) = kPairGap;
    aim_motion(u);
    aim_pose(u, 0);
}
// Waiting for the aim motion's end (or the time-out of the upper family).
void aim_wait(PlWork* u, u8& phase, bool timeout) {
    PlMotMoveUpper(u);
    const bool out = timeout && --count(u) == 0;
    if (out || u->mot_u.status) burst_start(u, phase, 2 + (timeout ? 0 : 1));
    else aim_pose(u, 1);
}
// The hull turn toward the aim point; true once facing.
bool hull_turn(PlWork* u) {
    GetTargetDir2(u);
    u->obj.turn[1] = u->target_dir;
    if (PlMoveDirY(u, 1) != 1) return false;
    u->obj.turn[1] = 0;
    return true;
}
void hull_turn_start(PlWork* u) {
    GetTargetDir2(u);
    u->obj.turn[1] = u->target_dir;
    PlMoveDirY(u, 1);
}
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkU2(u, blend);
    PlSetFWorkL(u, blend);
}

// Upper body, all three actions: init, wait, shot, term.
void normU_init(PlWork* u) {
    SetLockOnTarget(u);
    uphase(u) = 1;
    count(u) = kAimTimeout;
    u->gun_aim = 0;
    zero_mirrors(u);
    aim_motion(u);
}
void normU_wait(PlWork* u) { aim_wait(u, uphase(u), true); }
void normU_shot(PlWork* u) { ground_burst(u, uphase(u), 3); }
void normU_term(PlWork* u) {
    if (tick2(u)) PlSetUsyncL(u, 24);
}
const Phase atck_normU_00_jmp[] = {normU_init, normU_wait, normU_shot, normU_term};
void atck_normU_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_normU_00 phase", s8(uphase(u)), pl_level(atck_normU_00_jmp));
}
const Phase atck_norm_jmp_U[] = {atck_normU_00, atck_normU_00, atck_normU_00};

// Whole body on the ground: init, turn, wait, shot, term.
void normL00_init(PlWork* u) {
    SetLockOnTarget(u);
    lphase(u) = 1;
    hull_turn_start(u);
}
void normL00_turn(PlWork* u) {
    if (!hull_turn(u)) return;
    lphase(u) = 2;
    u->gun_aim = 0;
    aim_motion(u);
}
void normL00_wait(PlWork* u) { aim_wait(u, lphase(u), false); }
void normL00_shot(PlWork* u) { ground_burst(u, lphase(u), 4); }
void normL_term(PlWork* u) {
    if (tick2(u)) end_both(u, 12);
}
const Phase atck_normL_00_jmp[] = {normL00_init, normL00_turn, normL00_wait, normL00_shot, normL_term};
void atck_normL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_normL_00 phase", s8(lphase(u)), pl_level(atck_normL_00_jmp));
}

// Whole body in the air: the drift and a landing (which ends the burst in
// the next update) before each phase's own work.
bool air_landed(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (!PlLandCheck(u, 0)) return false;
    lphase(u) = 4;
    count2(u) = 1;
    land_stop(u);
    return true;
}
void normL01_init(PlWork* u) {
    SetLockOnTarget(u);
    lphase(u) = 1;
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    air_landed(u);
}
void normL01_turn(PlWork* u) {
    if (air_landed(u)) return;
    if (PlJumpDirY(u, 1) != 1) return;
    lphase(u) = 2;
    u->gun_aim = 0;
    aim_motion(u);
}
void normL01_wait(PlWork* u) {
    if (!air_landed(u)) aim_wait(u, lphase(u), false);
}
void normL01_shot(PlWork* u) {
    if (air_landed(u)) return;
    if (tick2(u)) {
        count2(u) = kPairGap;
        loose_pair(u, true);
        if (!melee_held(u)) {
            lphase(u) = 4;
            count2(u) = kGunEnd;
        } else if (--count(u) == 0) {
            lphase(u) = 4;
        }
    }
    aim_pose(u, 0);
}
void normL01_term(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (u->air_state && PlLandCheck(u, 0)) {
        count2(u) = 1;
        land_stop(u);
    }
    if (tick2(u)) end_both(u, 12);
}
const Phase atck_normL_01_jmp[] = {normL01_init, normL01_turn, normL01_wait, normL01_shot, normL01_term};
void atck_normL_01(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_normL_01 phase", s8(lphase(u)), pl_level(atck_normL_01_jmp));
}
const Phase atck_norm_jmp_L[] = {atck_normL_00, atck_normL_00, atck_normL_01};

// ---- cannons ------------------------------------------------------------------------------------

void cannon_motion_u(PlWork* u, s32 blend) { PlMotSetUpper(u, MOT_SHOT, kCannonMotion, blend, 0.0f); }
void cannon_motion_all(PlWork* u, s32 blend) { PlMotSetAll(u, MOT_SHOT, kCannonMotion, blend, 0.0f); }

// Barrel b (0 the first): its flash, shell and smoke.
void barrel(PlWork* u, s32 b) {
    ObjWork* o = &u->obj;
    MuzzleFlashSet(o, 71 + b);
    Shl03Set(o, 3 + b);
    CannonSmokeSet(u, b);
    KX_TRACE("pl11 barrel slot %d muzzle %d row %d smoke %d elev %d", u->cfg.slot, 71 + b, 3 + b, b, u->cannon_elev);
}
// The two barrels from the main weapon's magazine: the first with the voice,
// sound and shake; the light of two shells, or of one when the second finds
// the magazine empty; an empty first barrel only clicks.
void salvo(PlWork* u) {
    ObjWork* o = &u->obj;
    const s32 slot = u->cfg.slot;
    if (!PlWeaponCheck(u, kMainMag)) {
        KX_TRACE("pl11 salvo slot %d empty", slot);
        CpSnd_tamagire(o);
        return;
    }
    pi_voice_set(o, kCannonVoice);
    CpSnd_pl_vo(o, kCannonSound);
    VibReq(slot, kCannonVib);
    barrel(u, 0);
    const bool second = PlWeaponCheck(u, kMainMag) != 0;
    if (second) barrel(u, 1);
    cpEntryPlight3(second ? kSalvoLight : kSingleLight, slot);
    KX_TRACE("pl11 salvo slot %d shells %d elev %d", slot, second ? 2 : 1, u->cannon_elev);
}
// The air salvo: both barrels tried whatever the first found.
void air_salvo(PlWork* u) {
    ObjWork* o = &u->obj;
    const s32 slot = u->cfg.slot;
    s32 n = 0;
    for (s32 b = 0; b < 2; b++)
        if (PlWeaponCheck(u, kMainMag)) {
            barrel(u, b);
            n++;
        }
    KX_TRACE("pl11 air salvo slot %d shells %d elev %d", slot, n, u->cannon_elev);
    if (n == 0) {
        CpSnd_tamagire(o);
        return;
    }
    pi_voice_set(o, kCannonVoice);
    CpSnd_pl_vo(o, kCannonSound);
    VibReq(slot, kCannonVib);
    cpEntryPlight3(n == 2 ? kSalvoLight : kSingleLight, slot);
}
// The aim step of the main phases: the cannon turns until on its angle (or
// the count-down runs out), then the hold once the aim motion has ended.
void aim_step(PlWork* u, u8& phase, u8 hold) {
    if (--count(u) != 0 && cannon_dir_calc(u, 1) == 1) return;
    if (!u->mot_u.status) return;
    phase = hold;
    count(u) = kAimHold;
}

// From the upper body (upper slot 1; also named by lower action 0, which no
// attack entry selects): init, main, wait, term.
template <PlHalf H>
u8& half_phase(PlWork* u) {
    return H == PlHalf::kUpper ? u->act_u.phase : u->act_l.phase;
}
template <PlHalf H>
void gcannon_init(PlWork* u) {
    SetLockOnTarget(u);
    half_phase<H>(u) = 1;
    count(u) = kAimHold;
    cannon_motion_u(u, 10);
}
template <PlHalf H>
void gcannon_main(PlWork* u) {
    PlMotMoveUpper(u);
    Pl11ChestDir(u, 1);
    aim_step(u, half_phase<H>(u), 2);
}
template <PlHalf H>
void gcannon_wait(PlWork* u) {
    Pl11ChestDir(u, 1);
    cannon_dir_calc(u, 1);
    if (!hold_over(u)) return;
    half_phase<H>(u) = 3;
    count(u) = kShotHold;
    salvo(u);
    cannon_motion_u(u, 5);
}
template <PlHalf H>
void gcannon_term(PlWork* u) {
    PlMotMoveUpper(u);
    if (!hold_over(u)) return;
    u->jump_block = 0;
    PlSetUsyncL(u, 12);
}
template <PlHalf H>
void mshl_gcannon(PlWork* u) {
    static constexpr Phase jmp[] = {gcannon_init<H>, gcannon_main<H>, gcannon_wait<H>, gcannon_term<H>};
    u->jump_block = 2;
    pl_dispatch(u, H, "mshl_gcannon phase", s8(half_phase<H>(u)), pl_level(jmp));
}
const Phase atck_main_jmp_U[] = {mshl_gcannon<PlHalf::kUpper>, mshl_gcannon<PlHalf::kUpper>,
                                 mshl_gcannon<PlHalf::kUpper>, mshl_gcannon<PlHalf::kUpper>};

// Turning the hull first: init, turn, main, wait, term; `shot_all` the
// cannon motion on both halves (else the upper only).
void cannon_turn(PlWork* u, u8 next, bool all) {
    if (!hull_turn(u)) return;
    lphase(u) = next;
    count(u) = kAimHold;
    zero_mirrors(u);
    if (all) cannon_motion_all(u, 10);
    else cannon_motion_u(u, 10);
}
void cannon_body_wait(PlWork* u, u8 next, bool all) {
    GetTargetDir2(u);
    Pl11ChestDir(u, 1);
    cannon_dir_calc(u, 1);
    if (!hold_over(u)) return;
    lphase(u) = next;
    count(u) = kShotHold;
    if (all) cannon_motion_all(u, 5);
    salvo(u);
    if (!all) cannon_motion_u(u, 5);
}
void tcannon_init(PlWork* u) {
    SetLockOnTarget(u);
    lphase(u) = 1;
    hull_turn_start(u);
}
void tcannon_turn(PlWork* u) { cannon_turn(u, 2, true); }
void tcannon_main(PlWork* u) {
    PlMotMoveAll(u);
    GetTargetDir2(u);
    Pl11ChestDir(u, 1);
    aim_step(u, lphase(u), 3);
}
void tcannon_wait(PlWork* u) { cannon_body_wait(u, 4, true); }
void tcannon_term(PlWork* u) {
    PlMotMoveAll(u);
    if (hold_over(u)) end_both(u, 12);
}
const Phase tcannon_jmp[] = {tcannon_init, tcannon_turn, tcannon_main, tcannon_wait, tcannon_term};
void mshl_tcannon(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "mshl_tcannon phase", s8(lphase(u)), pl_level(tcannon_jmp));
}

// In the air: init, main, wait, term; the salvo pushes the unit back.
void jcannon_init(PlWork* u) {
    lphase(u) = 1;
    count(u) = kAimHold;
    zero_mirrors(u);
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
}
void jcannon_main(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    if (--count(u) != 0 && cannon_dir_calc(u, 1) == 1) return;
    lphase(u) = 2;
    count(u) = kAimHold;
}
void jcannon_wait(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveUpper(u);
    cannon_dir_calc(u, 1);
    if (!hold_over(u)) return;
    lphase(u) = 3;
    count(u) = kShotHold;
    ObjWork& o = u->obj;
    u->move_dir = (o.ang[1] + 0x8000) & 0xffff;
    o.speed = gCos(u->cannon_elev);
    o.vec[1] = 1.5f * gSin(u->cannon_elev);
    air_salvo(u);
    cannon_motion_u(u, 5);
    cannon_dir_calc(u, u->air_state ? 1 : 0);
}
void jcannon_term(PlWork* u) {
    PlMotMoveUpper(u);
    if (!hold_over(u)) return;
    if (u->air_state) {
        PlSetFallU(u);
        PlSetFallL(u);
    } else {
        PlSetFWorkL(u, 8);
        PlSetFWorkU2(u, 8);
    }
}
const Phase jcannon_jmp[] = {jcannon_init, jcannon_main, jcannon_wait, jcannon_term};
void mshl_jcannon(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) land_stop(u);
    }
    pl_dispatch(u, PlHalf::kLower, "mshl_jcannon phase", s8(lphase(u)), pl_level(jcannon_jmp));
}

// After a landing: init, land, turn, main, wait, term.
void scannon_land_check(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (!PlLandCheck(u, 0)) return;
    lphase(u) = 2;
    land_stop(u);
}
void scannon_init(PlWork* u) {
    SetLockOnTarget(u);
    lphase(u) = 1;
    zero_mirrors(u);
    GetTargetDir(u);
    PlJumpDirY(u, 1);
    scannon_land_check(u);
}
void scannon_turn(PlWork* u) { cannon_turn(u, 3, false); }
void scannon_main(PlWork* u) {
    PlMotMoveUpper(u);
    GetTargetDir2(u);
    Pl11ChestDir(u, 1);
    aim_step(u, lphase(u), 4);
}
void scannon_wait(PlWork* u) { cannon_body_wait(u, 5, false); }
void scannon_term(PlWork* u) {
    PlMotMoveUpper(u);
    if (hold_over(u)) end_both(u, 12);
}
const Phase scannon_jmp[] = {scannon_init, scannon_land_check, scannon_turn, scannon_main, scannon_wait,
                             scannon_term};
void mshl_scannon(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "mshl_scannon phase", s8(lphase(u)), pl_level(scannon_jmp));
}
const Phase atck_main_jmp_L[] = {mshl_gcannon<PlHalf::kLower>, mshl_tcannon, mshl_jcannon, mshl_scannon};

// ---- shooting stance ------------------------------------------------------------------------------

void back_to_stance(PlWork* u) {
    u->act_flags &= u16(~0x3);
    PlActSetU(u, kStanceAct);
    PlActSetL(u, kStanceAct);
}

// The stance's guns: init, shot, term; the chest on the target throughout.
void gvulcan_init(PlWork* u) {
    lphase(u) = 1;
    u->gun_aim = 0;
    count(u) = kPairs;
    count2(u) = kPairGap;
    u->obj.accel = u->obj.speed = 0.0f;
}
void gvulcan_shot(PlWork* u) {
    if (!tick2(u)) return;
    count2(u) = kPairGap;
    loose_pair(u, false);
    if (!melee_held(u) || --count(u) == 0) {
        lphase(u) = 2;
        count2(u) = kStanceGunEnd;
    }
}
void gvulcan_term(PlWork* u) {
    if (tick2(u)) back_to_stance(u);
}
const Phase nicelyL_gvulcan_jmp[] = {gvulcan_init, gvulcan_shot, gvulcan_term};
void nicelyL_gvulcan(PlWork* u) {
    Pl11ChestDir(u, 1);
    pl_dispatch(u, PlHalf::kLower, "nicelyL_gvulcan phase", s8(lphase(u)), pl_level(nicelyL_gvulcan_jmp));
}

// The stance's cannon: one barrel a shot, in turn; the elevation stays where
// the stance left it.
void stance_barrel(PlWork* u) {
    ObjWork* o = &u->obj;
    const s32 slot = u->cfg.slot;
    Pl11Area* a = type_area_of<Pl11Area>(u);
    const s32 b = a->stance_barrel ? 1 : 0;
    if (!PlWeaponCheck(u, kMainMag)) {
        KX_TRACE("pl11 stance barrel slot %d empty", slot);
        CpSnd_tamagire(o);
        return;
    }
    CpSnd_pl_vo(o, kCannonSound);
    VibReq(slot, kCannonVib);
    barrel(u, b);
    a->stance_barrel = s8(1 - b);
    cpEntryPlight3(b ? kSecondLight : kSingleLight, slot);
    KX_TRACE("pl11 stance barrel slot %d barrel %d", slot, b);
}
void gcannonS_init(PlWork* u) {
    lphase(u) = 1;
    count(u) = kStanceWait;
}
void gcannonS_wait(PlWork* u) {
    if (--count(u) != 0) return;
    lphase(u) = 2;
    count(u) = kAimHold;
}
void gcannonS_shot(PlWork* u) {
    if (!hold_over(u)) return;
    lphase(u) = 3;
    count(u) = kStanceEnd;
    stance_barrel(u);
}
void gcannonS_term(PlWork* u) {
    if (hold_over(u)) back_to_stance(u);
}
const Phase nicelyL_gcannon_jmp[] = {gcannonS_init, gcannonS_wait, gcannonS_shot, gcannonS_term};
void nicelyL_gcannon(PlWork* u) {
    Pl11ChestDir(u, 1);
    pl_dispatch(u, PlHalf::kLower, "nicelyL_gcannon phase", s8(lphase(u)), pl_level(nicelyL_gcannon_jmp));
}
const Phase pl11L_nicely_jmp[] = {nicelyL_gvulcan, nicelyL_gcannon};
void nicelyU_gvulcan(PlWork*) {}
void nicelyU_gcannon(PlWork*) {}
const Phase pl11U_nicely_jmp[] = {nicelyU_gvulcan, nicelyU_gcannon};

}  // namespace
}  // namespace pl11

void pl11U_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl11U_atck_norm action", s8(u->act_u.action), pl_level(pl11::atck_norm_jmp_U));
}
void pl11L_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl11L_atck_norm action", s8(u->act_l.action), pl_level(pl11::atck_norm_jmp_L));
}
void pl11U_atck_main(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl11U_atck_main action", s8(u->act_u.action), pl_level(pl11::atck_main_jmp_U));
}
void pl11L_atck_main(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl11L_atck_main action", s8(u->act_l.action), pl_level(pl11::atck_main_jmp_L));
}
void pl11U_atck_subw(PlWork*) {}
void pl11L_atck_subw(PlWork* u) {
    PlSetFWorkU(u);
    PlSetFWorkL(u, 7);
}
void pl11U_nicely(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl11U_nicely action", s8(u->act_u.action), pl_level(pl11::pl11U_nicely_jmp));
}
void pl11L_nicely(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl11L_nicely action", s8(u->act_l.action), pl_level(pl11::pl11L_nicely_jmp));
}
void pl11U_gnicely_set(PlWork*) {}

// The stance (lower slot 4): the legs still or turning by the side of the
// target, the chest and cannons on it, the hull turning on the spot.
void pl11L_gnicely_set(PlWork* u) {
    using namespace pl11;
    if (lphase(u) == 0) {
        lphase(u) = 1;
        u->gun_aim = 0;
        u->obj.accel = u->obj.speed = 0.0f;
        u->obj.stance_mot = 0;
    }
    if (lphase(u) == 1) {
        const s32 m = kStanceLegs + nicely_set_dir(u);
        Pl11ChestDir(u, 1);
        if (m == u->obj.stance_mot) {
            PlMotMoveAll(u);
        } else {
            PlMotMoveUpper(u);
            u->obj.stance_mot = s8(m);
            PlMotSetLower(u, MOT_COMMON, m, 6, 0.0f);
        }
    }
    Pl11ChestDir(u, 1);
    cannon_dir_calc(u, 1);
    u->obj.turn[1] = u->target_dir;
    PlMoveDirY(u, 1);
}
