// The common ways an action ends: footwork, the fall, under-water movement,
// the upper half following the lower half's motion, and the plain act reset.
#include <algorithm>

#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/camera.h"

namespace {

constexpr u16 kFlagsAttack = 0x3;

// The attack flags stay set at least n more frames.
void hold_attack(PlWork* u, s32 n) {
    // atk_hold is a byte, so n is capped before the cast: 300 would otherwise be stored as 44. A
    // shorter hold never cuts a longer one.
    if (n > 255) n = 255;
    if (n > u->atk_hold) u->atk_hold = u8(n);
}

// The start frame of the lower half's blend target (the tracks keep it while
// they blend).
f32 lower_blend_target(const PlWork* u) { return u->ang_key[6][0].key_frame; }

}  // namespace

const s8 plnm_foot_se_ok_tbl[kPlActs] = {0, 1, 1, 1};
const s8 Plnm_fall_hokan[kMechTypes] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                        12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

void PlSetFWorkU2(PlWork* u, s32 blend) {
    // A half that already follows the lower body (upper_sync) gets no motion of its own here.
    if (!u->upper_sync) {
        u->mot_u.mirror = u->mot_l.mirror;
        PlMotSetUpper(u, MOT_COMMON, 0, blend, 0.0f);
    }
    PlActSetU(u, 0);
    if (u->act_flags & kFlagsAttack) hold_attack(u, blend + 1);
    SetLockOnTarget(u);
    u->upper_act = 0;
}

void PlSetFWorkU(PlWork* u) { PlSetFWorkU2(u, u->mot_l.blend); }

void PlSetFWorkL(PlWork* u, s32 blend) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->move_kind = 0;
    // The mask keeps both attack flags (0x3), so footwork alone does not end an attack of the
    // upper half.
    u->act_flags &= 0x8e03;
    // Has to read the act that is ending, before PlActSetL below stores act 0.
    u->foot_se_ok = u->act >= 0 && u->act < kPlActs ? plnm_foot_se_ok_tbl[u->act] : 0;
    CamModeSet(u, 1);
    SetLockOnTarget(u);
    PlMotSetLower(u, MOT_COMMON, 0, blend, 0.0f);
    PlActSetL(u, 0);
}

void PlSetFallU2(PlWork* u, s32 blend) {
    PlActSetU(u, 23);
    // Written directly as well, so that upper_act is 23 even if PlActSetU refuses the act.
    u->upper_act = 23;
    if (u->act_flags & kFlagsAttack) hold_attack(u, blend + 1);
    u->act_param = s16(blend);
    SetLockOnTarget(u);
}

void PlSetFallU(PlWork* u) { PlSetFallU2(u, Plnm_fall_hokan[u->cfg.unit_type % kMechTypes]); }

void PlSetFallL2(PlWork* u, s32 blend) {
    u->act_param = s16(blend);
    if ((u->act_flags & kFlagsAttack) == kFlagsAttack) {
        u->act_flags &= 0x8e00;
        hold_attack(u, blend + 1);
        PlDamageInit_jmp[u->cfg.unit_type % kMechTypes](u);
        SetLockOnTarget(u);
    } else {
        // Clears attack flag 0x2 and keeps 0x1, which lets an upper-only attack go on through the
        // fall.
        u->act_flags &= 0x8e01;
    }
    PlActSetL(u, 23);
}

void PlSetFallL(PlWork* u) { PlSetFallL2(u, Plnm_fall_hokan[u->cfg.unit_type % kMechTypes]); }

void PlSetAquaMove(PlWork* u) {
    // The hold must be taken before the next line clears the flags it depends on; bit 0x200,
    // tested further down, survives that mask.
    if (u->act_flags & kFlagsAttack) hold_attack(u, 80);
    u->act_flags &= 0x8e00;
    SetLockOnTarget(u);
    if (u->act_flags & 0x200) {
        PlActSetL(u, 26);
        PlActSetU(u, 26);
    } else {
        PlSetFWorkL(u, 10);
    }
}

void PlSetUsyncL(PlWork* u, s32 blend) {
    if (u->act_flags & kFlagsAttack) hold_attack(u, blend + 1);
    const PlMotChannel& l = u->mot_l;
    u->mot_u.mirror = l.mirror;
    if (l.blend == 0) {
        // The upper half blends toward the key time the lower half reaches when the blend ends:
        // key time 20 with blend 5 aims at 25.
        PlMotSetUpper(u, l.group, l.motion, blend, l.key_time + f32(blend));
    } else {
        const f32 s = lower_blend_target(u);
        // k is what remains of the lower half's own blend. With blend 10 and elapsed 3, k is 6: a
        // requested blend of 8 aims 2 frames past the target's start s, while a request of 4 is
        // stretched to 6 and aims at s, so both halves arrive together.
        const s32 k = s32(f32(l.blend) - l.elapsed - 1.0f);
        if (k < blend) PlMotSetUpper(u, l.group, l.motion, blend, s + f32(blend - k));
        else PlMotSetUpper(u, l.group, l.motion, k, s);
    }
    PlActSetU(u, u->act);
    u->upper_act = u->act;
    u->upper_sync = 1;
}

void PlSetStNormal(PlWork* u) {
    u->act = 0;
    // Clears 0x3 and 0x3000 only; modes and action words stay as they are.
    u->act_flags &= 0xcffc;
}
