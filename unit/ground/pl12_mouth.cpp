// Unit type 0x12's mouth gun: from the upper body (mirroring the legs, or
// with its own pose in the boost situation), standing with a turn, and in a
// jump; the head and the chest turn in over the ten frames of the aim.
#include <algorithm>
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_ik.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl12 {

namespace {
// Type 0x12 aims with the first weapon kind's rows whatever its kind.
const s32* shot_limits() { return PlShotAnglePtr[0][0x12]; }
const s32* chest_limits() { return PlChestAnglePtr[0][0x12]; }
s32 angle16(f32 y, f32 x) { return s16(gArcTan2(y, x)); }
// value / limit of span, at most the whole span, truncated; 0 without a limit.
s32 share(s32 value, s32 limit, s32 span) {
    if (limit == 0) return 0;
    return s32(f32(span) * std::min(std::fabs(f32(value) / f32(limit)), 1.0f));
}
}  // namespace

void pl12_chest_dir(PlWork* u, f32 t, f32 span) {
    f32 l[4];
    CalcLocalPoint(u->parts_mtx[1], u->lock_point, l);
    const s32* s = shot_limits();
    const s32* k = chest_limits();
    const s32 p = angle16(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2]));
    s32 cp = p >= 0 ? share(p, s[0], k[6]) : share(p, s[1], k[7]);
    const s32 y = angle16(l[0], l[2]);
    s32 cy = 0;
    switch (u->shot_pose) {
    case 1: cy = s[2] - s[4] == 0 ? 0 : k[3] + share(std::max(y - s[4], 0), s[2] - s[4], k[2] - k[3]); break;
    case 2: cy = s[3] - s[5] == 0 ? 0 : k[4] + share(std::min(y - s[5], 0), s[3] - s[5], k[5] - k[4]); break;
    default: cy = y >= 0 ? share(y, s[4], k[0]) : share(y, s[5], k[1]); break;
    }
    if (span != 0.0f) {
        const f32 f = (span - t) / span;
        cy = s32(f32(cy) * f);
        cp = s32(f32(cp) * f);
    }
    u->chest_yaw = cy;
    u->chest_pitch = -cp;
}

void pl12_head_dir(PlWork* u, f32 t, f32 span, s32 row) {
    // The head's frame with its own turn taken out.
    sceVu0FMATRIX m;
    gPushMatrix(u->parts_mtx[11]);
    gRotateAY(-u->head_y);
    gRotateAX(-u->head_x);
    gGetMatrix(m);
    gPopMatrix(1);
    f32 l[4];
    CalcLocalPoint(m, u->lock_point, l);
    const s32* lim = pl12_head_angle[row & 1];
    const s32 h = std::clamp(angle16(l[0], l[2]), lim[1], lim[0]);
    const s32 v = std::clamp(-angle16(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])), lim[3], lim[2]);
    const f32 f = (span - t) / span;
    u->head_y += s32(f32(h - u->head_y) * f);
    u->head_x += s32(f32(v - u->head_x) * f);
}

void pl12_mot_set(PlWork* u, f32 blend) {
    const s16 g = u->mot_l.group, m = u->mot_l.motion;
    if ((g != 0 && g != 1) || m < 12 || m > 15) return;
    PlMotSetAll(u, u->weapon_in_hand, (m - 12 + 2) % 4 + 12, s32(blend), 0.0f);
}

namespace {

using pl_common::to_fall;
using pl_common::to_footwork;
using Phase = void (*)(PlWork*);

// The aim frame of every mouth shot: the count-down steps, the chest and
// head turn in; at 0 the shot from the sub weapon block and the after-shot
// count (half of it with the block empty).
void mouth_step(PlWork* u, f32& count, u8& phase, s32 row) {
    count -= u->mot_u.rate;
    PlShotMotCk(u, -1);
    pl12_chest_dir(u, count, kMouthAim);
    PlMakeMatNow(u);
    pl12_head_dir(u, count, kMouthAim, row);
    PlMakeMatNow(u);
    if (count > 0.0f) return;
    phase++;
    count = kMouthAfter;
    ObjWork* o = &u->obj;
    if (PlWeaponCheck(u, 1)) {
        MuzzleFlashSet(o, kMouthFlash);
        Shl01Set(o, kMouthShell);
        pi_voice_set(o, kMouthVoice);
        CpSnd_zako_se(o, kMouthSound);
        cpEntryPlight3(kMouthLight, u->cfg.slot);
        KX_TRACE("pl12 mouth slot %d flash %d shell %d voice %d sound %d light %d head %d %d", u->cfg.slot,
                 kMouthFlash, kMouthShell, kMouthVoice, kMouthSound, kMouthLight, u->head_x, u->head_y);
    } else {
        CpSnd_tamagire(o);
        count = kMouthEmpty;
        KX_TRACE("pl12 mouth slot %d empty", u->cfg.slot);
    }
}

// ---- from the upper body ----------------------------------------------------------------------

u8& uphase(PlWork* u) { return u->act_u.phase; }
// The upper body plays the lower body's entry at the lower body's frame.
void mirror(PlWork* u) { PlMotSetUpper(u, u->weapon_in_hand, u->mot_l.motion, 0, u->mot_l.key_time); }
void aim_start(PlWork* u, f32& count) {
    count = kMouthAim;
    u->face_mode = -1;
    PlShotMotCk(u, -1);
}
// The after-shot count; at its end the head goes back to the unit core and
// the upper body follows the legs.
void upper_after(PlWork* u) {
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock >= 0.0f) return;
    u->face_mode = 0;
    PlSetUsyncL(u, 10);
}

void norm_mouth_init(PlWork* u) {
    uphase(u)++;
    aim_start(u, u->act_clock);
    mirror(u);
}
void norm_mouth_main(PlWork* u) {
    mirror(u);
    mouth_step(u, u->act_clock, uphase(u), 0);
}
void norm_mouth_term(PlWork* u) {
    mirror(u);
    upper_after(u);
}
const Phase norm_mouth_jmp[] = {norm_mouth_init, norm_mouth_main, norm_mouth_term};

constexpr s32 kBoostPose = 7;
void boost_mouth_init(PlWork* u) {
    uphase(u)++;
    aim_start(u, u->act_clock);
    PlMotSetUpper(u, u->weapon_in_hand, kBoostPose, 10, 0.0f);
}
void boost_mouth_main(PlWork* u) {
    PlMotMoveUpper(u);
    mouth_step(u, u->act_clock, uphase(u), 1);
}
const Phase boost_mouth_jmp[] = {boost_mouth_init, boost_mouth_main, upper_after};

void norm_mouth(PlWork* u) { pl_dispatch(u, PlHalf::kUpper, "norm_mouth phase", s8(uphase(u)), pl_level(norm_mouth_jmp)); }
void boost_mouth(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "boost_mouth phase", s8(uphase(u)), pl_level(boost_mouth_jmp));
}
const Phase pl12U_atck_norm_jmp[] = {norm_mouth, norm_mouth, norm_mouth, boost_mouth};

// ---- with the whole body ----------------------------------------------------------------------

u8& lphase(PlWork* u) { return u->act_l.phase; }
constexpr f32 kTurnTime = 5.0f;
constexpr s32 kAirPose = 6, kLanding = 11;

// The turn toward the target, at most 5 frames; then the aim.
void mouth_turn(PlWork* u) {
    PlMotMoveAll(u);
    GetTargetDir2(u);
    u->act_timer -= u->mot_u.rate;
    if (PlJumpDirY(u, 1) != 1 && u->act_timer > 0.0f) return;
    lphase(u)++;
    aim_start(u, u->act_timer);
}
void mouth_main(PlWork* u) {
    PlMotMoveAll(u);
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    mouth_step(u, u->act_timer, lphase(u), 0);
}
// The after-shot count; true once it is over and the head is given back.
bool lower_after(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer >= 0.0f) return false;
    u->face_mode = 0;
    return true;
}

void turn_mouth_init(PlWork* u) {
    lphase(u)++;
    u->obj.accel = 0.0f;
    u->act_timer = kTurnTime;
    pl12_mot_set(u, 5.0f);
}
void turn_mouth_term(PlWork* u) {
    if (lower_after(u)) to_footwork(u, 10);
}
const Phase turn_mouth_jmp[] = {turn_mouth_init, mouth_turn, mouth_main, turn_mouth_term};

void jump_mouth_init(PlWork* u) {
    lphase(u)++;
    u->act_timer = kTurnTime;
    if (u->air_state) PlMotSetAll(u, u->weapon_in_hand, kAirPose, 10, 0.0f);
}
void jump_mouth_term(PlWork* u) {
    if (!lower_after(u)) return;
    if (u->air_state) to_fall(u, 10);
    else to_footwork(u, 10);
}
const Phase jump_mouth_jmp[] = {jump_mouth_init, mouth_turn, mouth_main, jump_mouth_term};

void turn_mouth(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    PlSetFootSmoke(u);
    pl_dispatch(u, PlHalf::kLower, "turn_mouth phase", s8(lphase(u)), pl_level(turn_mouth_jmp));
}
void jump_mouth(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (u->air_state) {
        const f32 speed = u->obj.speed;
        if (PlLandCheck(u, 0)) {
            u->obj.speed = speed * 0.5f;
            u->obj.accel = 0.0f;
            u->obj.vec[1] = 0.0f;
        }
    } else {
        const PlMotChannel& l = u->mot_l;
        if ((l.group == 0 || l.group == 1) && l.motion == kLanding && l.status != 0)
            PlMotSetAll(u, u->weapon_in_hand, 0, 0, 0.0f);
        PlSetFootSmoke(u);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_mouth phase", s8(lphase(u)), pl_level(jump_mouth_jmp));
}
// Actions 0 and 3 are chosen by no attack entry: footwork.
const Phase pl12L_atck_norm_jmp[] = {plnmL_footwork, turn_mouth, jump_mouth, plnmL_footwork};

}  // namespace
}  // namespace pl12

void pl12U_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl12U_atck_norm action", s8(u->act_u.action), pl_level(pl12::pl12U_atck_norm_jmp));
}
void pl12L_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl12L_atck_norm action", s8(u->act_l.action), pl_level(pl12::pl12L_atck_norm_jmp));
}
