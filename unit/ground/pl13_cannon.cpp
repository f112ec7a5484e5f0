// Unit type 0x13's cannon (weapon kind 3): the elevation the chest steers
// toward the shell's need, the ground shot (the legs walk again while the
// upper body recovers), the jump shot with its recoil, and the held shooting
// stance with its cannon shot (both stance ends go back to the stance).
#include <algorithm>
#include <cmath>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "platform/vu0.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl11.h"
#include "unit/ground/pl13.h"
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

namespace pl13 {

// Fires the cannon through three phase machines on the lower body: the ground shot, the jump shot
// and the stance shot. Each phase function stores its successor in act_l.phase, which the next
// dispatch uses as an index, so the phase numbers must match the order of the tables. They share
// cannon_shot, which spends the round, and chest_pitch, which is steered during the aim and decays
// after the shot. The ground shot ends by handing its recovery to the upper body while the legs
// walk.
const f32 pl13_cannon_vec[4] = {0.0f, 0.0f, 1.0f, 0.0f};

s32 pl13_cannon_angle(PlWork* u) {
    s32 w = -s32(s16(Shl03AngleCalc(u, kCannonRow)));
    // The barrel in the upper body's frame with the current elevation taken out.
    sceVu0FMATRIX m;
    gPushMatrix(u->parts_mtx[1]);
    // The mask wraps a negated angle into 16 bits: a pitch of 0x400 becomes 0xfc00.
    gRotateAX((-u->chest_pitch) & 0xffff);
    gGetMatrix(m);
    gPopMatrix(1);
    f32 d[4];
    sceVu0ApplyMatrix(d, m, pl13_cannon_vec);
    // A barrel standing vertical has no horizontal part: +-0x4000 by its height.
    if (d[1] != 0.0f) w -= pl11::axis_elevation(d);
    // The step is limited first, then the sum. From pitch 0x1e00 a wanted change of 0x900 is cut
    // to 0x400, and the resulting 0x2200 is held at 0x2000. Going from level to the limit
    // therefore takes at least eight calls.
    w = std::clamp(w, -kCannonStep, kCannonStep);
    u->chest_pitch = std::clamp(u->chest_pitch + w, -kCannonPitchMax, kCannonPitchMax);
    return u->chest_pitch;
}

namespace {

using Phase = void (*)(PlWork*);

constexpr s32 kDraw = 0, kReady = 1, kFire = 2, kAirReady = 3, kAirFire = 4, kRecover = 5, kStanceFire = 6;
constexpr s32 kFlash = 99, kVib = 13, kLight = 4;
constexpr s32 kStanceAct = 11, kStanceLegs = 16;
// The product is truncated toward zero, so a pitch of 0x2000 (8192) goes to 6553, then 5242, and
// small values of either sign end at exactly 0.
constexpr f32 kDecay = 0.8f;

u8& lphase(PlWork* u) { return u->act_l.phase; }
void shot_all(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_SHOT, entry, blend, 0.0f); }
void decay(PlWork* u) { u->chest_pitch = s32(f32(u->chest_pitch) * kDecay); }

// The shell, after the weapon check took a round; false, after the click,
// with the cannon empty.
bool cannon_shot(PlWork* u) {
    ObjWork* o = &u->obj;
    // The check comes before every effect, so an empty cannon makes no flash, shell or recoil.
    // Each caller must leave its shot on false.
    if (!PlWeaponCheck(u, kMainMag)) {
        CpSnd_tamagire(o);
        KX_TRACE("pl13 cannon slot %d empty", u->cfg.slot);
        return false;
    }
    MuzzleFlashSet(o, kFlash);
    Shl03Set(o, kCannonRow);
    pi_voice_set(o, 0);
    VibReq(u->cfg.slot, kVib);
    cpEntryPlight3(kLight, u->cfg.slot);
    KX_TRACE("pl13 cannon slot %d flash %d shell %d light %d pitch %d rounds %d", u->cfg.slot, kFlash, kCannonRow,
             kLight, u->chest_pitch, u->weapon[kMainMag].rounds);
    return true;
}
// The turn's result is dropped, so callers advance on their motion or timer even if the unit does
// not face the target yet.
void face(PlWork* u, s32 (*turn)(PlWork*, s32)) {
    GetTargetDir2(u);
    turn(u, 1);
}

// ---- on the ground -----------------------------------------------------------------------------

void norm_cannon_init(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    u->gun_aim = 1;
    // With the gun stowed the shot detours through phase 4, the draw, which rejoins at phase 1
    // with the same ready motion.
    if (u->weapon_in_hand == 0) {
        lphase(u) = 4;
        draw_start(u);
        shot_all(u, kDraw, 5);
    } else {
        lphase(u) = 1;
        shot_all(u, kReady, 0);
    }
}
void norm_cannon_turn(PlWork* u) {
    face(u, PlMoveDirY);
    if (!PlMotMoveAll(u)) {
        // The negative speed moves the unit against move_dir between frames 2 and 16: 14 frames of
        // 0.2143, about 3 units at normal rate.
        if (PlTime2CkL(u, 2.0f)) u->obj.speed = -0.2143f;
        if (PlTime2CkL(u, 16.0f)) u->obj.speed = 0.0f;
        Pl_RateXZ(u, u->move_dir);
    } else {
        lphase(u) = 2;
        // At a motion rate of 1 the timer reaches 0 on the first update of the next phase, and the
        // ground shot fires there because it waits only while the timer is above 0.
        u->act_timer = 1.0f;
    }
    pl13_cannon_angle(u);
}
void norm_cannon_main(PlWork* u) {
    face(u, PlMoveDirY);
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer > 0.0f) {
        pl13_cannon_angle(u);
        return;
    }
    if (!cannon_shot(u)) return pl_common::to_footwork(u, 2);
    lphase(u) = 3;
    // The shell has already been set with the pitch of the update before; this step moves only the
    // chest.
    pl13_cannon_angle(u);
    shot_all(u, kFire, 0);
}
void norm_cannon_term(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) {
        // The legs walk again; the upper body finishes its recovery.
        u->move_dir = u->obj.ang[1];
        // Upper action 0 at phase 0 makes norm_cannon_uppr start the recovery motion. A phase left
        // at 1 would skip that start. Mode 49 leads to the shot slot, which reaches it by weapon
        // kind.
        u->act_u.action = 0;
        u->act_u.phase = 0;
        u->mode_u = 49;
        PlSetFWorkL(u, 5);
        return;
    }
    decay(u);
    if (PlTime2CkL(u, 1.0f)) u->obj.speed = -0.2222f;
    if (PlTime2CkL(u, 19.0f)) u->obj.speed = 0.0f;
}
void norm_cannon_xchg(PlWork* u) {
    face(u, PlMoveDirY);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 5.0f)) draw_frame(u);
    if (!u->mot_u.status) return;
    // The target may be lost during the draw; the shot is then dropped with the gun already in
    // hand and no round spent.
    if (!u->lock_target) return pl_common::to_footwork(u, 5);
    lphase(u) = 1;
    shot_all(u, kReady, 0);
}
const Phase norm_cannon_jmp[] = {norm_cannon_init, norm_cannon_turn, norm_cannon_main, norm_cannon_term,
                                 norm_cannon_xchg};
void norm_cannon(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "norm_cannon phase", s8(lphase(u)), pl_level(norm_cannon_jmp));
}

void norm_cannon_uppr(PlWork* u) {
    if (u->act_u.phase == 0) {
        u->act_u.phase = 1;
        PlMotSetUpper(u, MOT_SHOT, kRecover, 0, 0.0f);
    }
    // Once the recovery ends, the upper body goes back to following the legs.
    if (PlMotMoveUpper(u)) PlSetUsyncL(u, 6);
}

// ---- in the air --------------------------------------------------------------------------------

void air_end(PlWork* u, s32 blend) { pl_common::body_end(u, blend, true); }
void jump_cannon_init(PlWork* u) {
    const bool air = u->air_state != 0;
    if (u->weapon_in_hand == 0) {
        lphase(u) = 1;
        draw_start(u);
        if (air) {
            PlMotSetUpper(u, MOT_SHOT, kDraw, 5, 0.0f);
            // In the air the legs get common entry 6 while the upper body draws. On the ground,
            // legs in motion 11 are left to finish it, and otherwise the draw plays on the whole
            // body.
            PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
        } else if (u->mot_l.motion == 11) {
            PlMotSetUpper(u, MOT_SHOT, kDraw, 5, 0.0f);
        } else {
            shot_all(u, kDraw, 5);
        }
        return;
    }
    lphase(u) = 2;
    if (air) shot_all(u, kAirReady, 14);
    else PlMotSetUpper(u, MOT_SHOT, kReady, 0, 0.0f);
}
void jump_cannon_xchg(PlWork* u) {
    face(u, PlJumpDirY);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 4.0f)) draw_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return air_end(u, 16);
    if (!u->air_state) {
        // Landed during the draw: the ground shot from its turn.
        u->act_l.action = 0;
        // Action 0 at phase 1 enters norm_cannon past its init, as the gun is already drawn and
        // needs no second check.
        lphase(u) = 1;
        shot_all(u, kReady, 0);
        return;
    }
    lphase(u) = 2;
    shot_all(u, kAirReady, 14);
}
void jump_cannon_turn(PlWork* u) {
    face(u, PlJumpDirY);
    if (PlMotMoveAll(u)) {
        lphase(u) = 3;
        u->act_timer = 1.0f;
    }
    pl13_cannon_angle(u);
}
void jump_cannon_main(PlWork* u) {
    face(u, PlJumpDirY);
    u->act_timer -= u->mot_l.rate;
    // Unlike the ground shot, this one also waits at exactly 0, so at a rate of 1 the timer of 1
    // fires on the second update.
    if (u->act_timer >= 0.0f) {
        pl13_cannon_angle(u);
        return;
    }
    if (!cannon_shot(u)) return air_end(u, 16);
    // The recoil below reads the pitch after this step, so the order matters for its speed and
    // rise.
    pl13_cannon_angle(u);
    if (u->air_state) shot_all(u, kAirFire, 0);
    else PlMotSetUpper(u, MOT_SHOT, kFire, 0, 0.0f);
    lphase(u) = 4;
    // The recoil: straight back, rising by the elevation.
    u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
    u->obj.speed = gCos(u->chest_pitch);
    // Level fire gives speed 1 and no rise. A pitch of 0x2000, an eighth of a turn, gives a speed
    // of about 0.71 and a vertical part of about 1.06.
    u->obj.vec[1] = 1.5f * gSin(u->chest_pitch);
    KX_TRACE("pl13 recoil slot %d pitch %d speed %.4f rise %.4f", u->cfg.slot, u->chest_pitch, double(u->obj.speed),
             double(u->obj.vec[1]));
}
void jump_cannon_term(PlWork* u) {
    decay(u);
    PlMotMoveAll(u);
    if (!u->mot_u.status) return;
    // From phase 5 on, jump_cannon_land does the air movement and the landing check itself.
    lphase(u) = 5;
    PlMotSetAll(u, MOT_COMMON, u->air_state ? 6 : 0, 32, 0.0f);
}
void jump_cannon_land(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) pl_common::land_stop(u);
    }
    if (PlMotMoveAll(u)) air_end(u, 1);
}
const Phase jump_cannon_jmp[] = {jump_cannon_init, jump_cannon_xchg, jump_cannon_turn, jump_cannon_main,
                                 jump_cannon_term, jump_cannon_land};
constexpr u8 kLandPhase = 5;
void jump_cannon(PlWork* u) {
    // Phase 5 is left out because its own function moves the unit; without this limit it would
    // move and test for landing twice in one update.
    if (u->air_state && lphase(u) < kLandPhase) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) pl_common::land_stop(u);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_cannon phase", s8(lphase(u)), pl_level(jump_cannon_jmp));
}

const Phase atck_mshlU_03_jmp[] = {norm_cannon_uppr, norm_cannon_uppr};
const Phase atck_mshlL_03_jmp[] = {norm_cannon, jump_cannon};

// ---- the shooting stance -----------------------------------------------------------------------

constexpr s32 kAimScaleMask = 179, kShotScaleMask = 63;
void back_to_stance(PlWork* u) {
    // These two bits mark an attack in progress for Pl13_EffMoveAfter, so they are cleared before
    // both halves return to the stance act.
    u->act_flags = u16(u->act_flags & ~0x3);
    PlActSetL(u, kStanceAct);
    PlActSetU(u, kStanceAct);
    PlMotSetAll(u, MOT_COMMON, kStanceLegs, 16, 0.0f);
}
void nice_cannon_init(PlWork* u) {
    lphase(u) = 1;
    u->gun_aim = 1;
    u->act_timer = 10.0f;
}
void nice_cannon_turn(PlWork* u) {
    PlAdjustScale(u, 0.4f, kAimScaleMask);
    GetTargetDir2(u);
    u->act_timer -= u->mot_u.rate;
    // The turn ends when the target is faced or the 10 frames run out, so a target that keeps
    // moving cannot hold up the shot forever.
    if (PlMoveDirY(u, 1) == 1 || u->act_timer < 0.0f) {
        lphase(u) = 2;
        u->act_timer = 16.0f;
    }
    pl13_cannon_angle(u);
}
void nice_cannon_main(PlWork* u) {
    PlAdjustScale(u, 0.4f, kAimScaleMask);
    face(u, PlMoveDirY);
    u->act_timer -= u->mot_l.rate;
    // No motion is stepped while aiming, so the timer alone sets the delay: from 16 at a rate of
    // 1, the shot comes on the 17th update.
    if (u->act_timer >= 0.0f) {
        pl13_cannon_angle(u);
        return;
    }
    if (!cannon_shot(u)) return back_to_stance(u);
    PlAdjustScale(u, 0.0f, kShotScaleMask);
    lphase(u) = 3;
    // The stance shot stays in place: the direction is set backward as in the jump shot, but the
    // speed is zero.
    u->obj.speed = 0.0f;
    u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
    pl13_cannon_angle(u);
    shot_all(u, kStanceFire, 0);
}
void nice_cannon_term(PlWork* u) {
    decay(u);
    if (PlMotMoveAll(u)) back_to_stance(u);
}
const Phase pl13L_nicely_jmp[] = {nice_cannon_init, nice_cannon_turn, nice_cannon_main, nice_cannon_term};

}  // namespace

void atck_mshlU_03(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_mshlU_03 action", s8(u->act_u.action), pl_level(atck_mshlU_03_jmp));
}
void atck_mshlL_03(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_03 action", s8(u->act_l.action), pl_level(atck_mshlL_03_jmp));
}
// The stance has a single shot, so the phase is dispatched directly with no action table in
// between.
void nicely(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl13L_nicely phase", s8(lphase(u)), pl_level(pl13L_nicely_jmp));
}

}  // namespace pl13
