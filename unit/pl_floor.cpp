// Feet on the floor, stage water and ceilings, landing bookkeeping.
#include "unit/pl_floor.h"

#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "weapons/effects/effect.h"

namespace {

// Floor under a foot point as a foot height (never more than 5 above the unit).
f32 foot_floor(PlWork* u, const f32* p) { return GetFloorHitFoot(&u->obj, p) + u->sole_height; }
// Bit 0x80 belongs to foot 0 and 0x40 to foot 1. They are separate from bits 0x20 and 0x10, which
// leave the foot's height alone and only clear its planted flag at the end of PlFloorCheck.
bool foot_free(const PlWork* u, s32 k) { return (u->floor_mode & (k == 0 ? 0x80 : 0x40)) != 0; }

// The hips sink an eighth of the way toward the pose lowered by `drop`; the
// hand and hip-bound points sink with them. Returns the sink.
f32 sink_hips(PlWork* u, f32 drop) {
    f32& root = u->rest_trn[0][1];
    // hip_prev is the hip height the previous pose settled on, so repeated calls ease toward the
    // goal instead of jumping. With hip_prev and root at 10 and a drop of 4, now is (70 + 6) / 8 =
    // 9.5 and the sink 0.5. A negative drop, from a foot below its floor, raises the hips.
    const f32 now = (7.0f * u->hip_prev + (root - drop)) / 8.0f;
    const f32 delta = root - now;
    root = now;
    for (s32 k = 0; k < 2; k++) {
        // These points are already in world space when the floor check runs, so a changed root
        // height doesn't reach them by itself.
        u->ik_hand[k][1] -= delta;
        u->ik_aux[k][1] -= delta;
    }
    return delta;
}

// The drop of a planted foot over floor height f: beyond the step it counts
// as none and the foot is not planted.
f32 planted_drop(PlWork* u, s32 k, f32 f) {
    const f32 drop = u->ik_foot[k][1] - f;
    // The caller must set foot_down[k] before this call, or the clearing here would be
    // overwritten. A drop of 0 lets the hips ease back to the pose's own height.
    if (drop > u->step_height) {
        u->foot_down[k] = 0;
        return 0.0f;
    }
    return drop;
}

// A lying or damaged unit's feet keep their height over the floor under them.
void lying_feet(PlWork* u) {
    const f32 base = u->obj.pos[1] + u->sole_height;
    for (s32 k = 0; k < 2; k++) {
        // A negative foot_reach switches the correction off for both feet.
        if (foot_free(u, k) || u->foot_reach < 0.0f) continue;
        f32* f = u->ik_foot[k];
        // With base 10, the foot at 12 and a floor foot height of 11, h is 2 + 11 = 13. The foot
        // is moved up to h, or down to it by no more than step_height; over a deeper gap it stays
        // where the pose put it.
        const f32 h = (f[1] - base) + foot_floor(u, f);
        if (f[1] - u->step_height <= h) f[1] = h;
    }
}

}  // namespace

void plfloor_ck_00(PlWork* u) {
    // Only feet at or below this height can touch the floor; foot_reach is the band allowed above
    // sole level.
    const f32 limit = u->obj.pos[1] + u->sole_height + u->foot_reach;
    f32* f1 = u->ik_foot[0];
    f32* f2 = u->ik_foot[1];
    const bool low1 = !foot_free(u, 0) && f1[1] <= limit;
    const bool low2 = f2[1] <= limit;
    if (low1 && low2) {
        const f32 h1 = foot_floor(u, f1), h2 = foot_floor(u, f2);
        u->foot_down[0] = u->foot_down[1] = 1;
        // The foot over the lower floor decides the sink, since its leg has to reach further; on a
        // tie it is foot 0. If both feet are posed at 10 over floors 8 and 10, the drop is 2.
        const f32 drop = h1 <= h2 ? planted_drop(u, 0, h1) : planted_drop(u, 1, h2);
        sink_hips(u, drop);
        f1[1] = h1;
        f2[1] = h2;
    } else if (low1) {
        const f32 h1 = foot_floor(u, f1);
        u->foot_down[0] = 1;
        const f32 delta = sink_hips(u, planted_drop(u, 0, h1));
        f1[1] = h1;
        // The raised foot hangs from the hips, so it follows their sink to keep the leg's shape.
        f2[1] -= delta;
    } else if (!foot_free(u, 1) && low2) {
        const f32 h2 = foot_floor(u, f2);
        u->foot_down[1] = 1;
        const f32 delta = sink_hips(u, planted_drop(u, 1, h2));
        f1[1] -= delta;
        f2[1] = h2;
    }
}

// Here the hips stay put: a foot below its floor is lifted onto it and planted, while one above
// its floor keeps its height and stays unplanted.
void plfloor_ck_01(PlWork* u) {
    const f32 limit = u->obj.pos[1] + u->sole_height + u->foot_reach;
    for (s32 k = 0; k < 2; k++) {
        f32* f = u->ik_foot[k];
        if (foot_free(u, k) || f[1] > limit) continue;
        const f32 h = foot_floor(u, f);
        if (f[1] <= h) {
            f[1] = h;
            u->foot_down[k] = 1;
        }
    }
}

void plfloor_ck_02(PlWork* u) {
    u->foot_down[0] = u->foot_down[1] = 0;
    lying_feet(u);
    for (s32 k = 0; k < 2; k++) {
        f32* p = u->ik_hand[k];
        const f32 g = p[1] - u->obj.pos[1];
        // A hand less than 1 above the unit's origin keeps that offset over the floor beneath it.
        // With the unit at 10, the hand at 10.5 and the floor at 12, it goes to 12.5.
        if (g < 1.0f) p[1] = g + GetFloorHit(p);
    }
}

// Both feet count as planted whatever their height. Unlike lying_feet, this only raises a foot and
// never pulls it down.
void plfloor_ck_03(PlWork* u) {
    u->foot_down[0] = u->foot_down[1] = 1;
    const f32 base = u->obj.pos[1] + u->sole_height;
    for (s32 k = 0; k < 2; k++) {
        if (foot_free(u, k) || u->foot_reach < 0.0f) continue;
        f32* f = u->ik_foot[k];
        const f32 h = (f[1] - base) + foot_floor(u, f);
        if (f[1] <= h) f[1] = h;
    }
}

void plfloor_ck_xx(PlWork* u) {
    if (!(u->act_flags & 0x1000)) return;
    u->foot_down[0] = u->foot_down[1] = 0;
    lying_feet(u);
}

// The move_kind values set in this file meet here: 0 after landing selects plfloor_ck_00, and 7
// after a jump selects plfloor_ck_xx.
const PlFloorFn plfloor_jmp_tbl[20] = {
    plfloor_ck_00, plfloor_ck_01, plfloor_ck_01, plfloor_ck_01, plfloor_ck_01,   // 0-4
    plfloor_ck_02, plfloor_ck_00, plfloor_ck_xx, plfloor_ck_00, plfloor_ck_01,   // 5-9
    plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx,   // 10-14
    plfloor_ck_xx, plfloor_ck_03, plfloor_ck_03, plfloor_ck_03, plfloor_ck_xx,   // 15-19
};

// Works on world foot and hand targets, so it has to run after PlIKposToWorld and before the body
// matrices are made. The flags are cleared first, so floor_mode 0 or a move_kind of 20 or more
// leaves both feet unplanted; bits 0x20 and 0x10 come last to overrule the handler.
void PlFloorCheck(PlWork* u) {
    u->foot_down[0] = u->foot_down[1] = 0;
    if (u->floor_mode == 0) return;
    if (u->move_kind < 20) plfloor_jmp_tbl[u->move_kind](u);
    if (u->floor_mode & 0x20) u->foot_down[0] = 0;
    if (u->floor_mode & 0x10) u->foot_down[1] = 0;
}

s32 WaterInCheck(const f32* p) {
    // The water surface is at height 0, and a point exactly on it counts as in.
    if (!(p[1] <= 0.0f) || Sys->space_stage || Sys->class_flag) return 0;
    switch (Sys->stage_no) {
    // Stages 6 to 8 each have a dry region below height 0. On stage 6 the point x 1000, z 800 is
    // dry, while x 1100, z 800 is water.
    case 6: return p[0] <= 1040.0f && p[2] <= 860.0f ? 0 : 1;
    case 7: return p[0] >= 880.0f && p[2] >= 1115.0f ? 0 : 1;
    case 8: return p[2] <= 500.0f ? 0 : 1;
    default: return 1;
    }
}

s32 PlStageCeilCheck(PlWork* u) {
    ObjWork& o = u->obj;
    // A unit that isn't rising is left alone even above the ceiling. With ceil_y 140 and
    // unit_height 18, a rising unit at 125 is put back to 122.
    if (o.pos[1] + u->unit_height <= u->ceil_y || o.vec[1] <= 0.0f) return 0;
    o.vec[1] = 0.0f;
    o.pos[1] = u->ceil_y - u->unit_height;
    return 1;
}

s32 StageCeilCheck(f32* out, f32 height) {
    const s8 s = Sys->stage_no;
    // A cap of 0 means the stage has no ceiling, so the height passes through unchanged.
    const f32 cap = s == 8 ? 140.0f : s == 10 ? 500.0f : s == 11 ? 298.0f : 0.0f;
    const bool clip = cap > 0.0f && height > cap;
    *out = clip ? cap : height;
    return clip ? 1 : 0;
}

// air_state, move_kind, act and flag 0x8 change together here and are undone together in
// PlLandParaSet; setting one alone would make them disagree.
void PlJumpParaSet(PlWork* u) {
    u->air_state = 1;
    u->move_kind = 7;
    u->act_flags |= 0x8;
    u->act = 7;
}

void PlLandParaSet(PlWork* u) {
    u->air_state = 0;
    u->move_kind = 0;
    u->act_flags &= ~0x8;
    u->act = 0;
    u->obj.boost_count = 0;
    // Unit type 0x12 gets the full state reset but neither of the sounds below.
    if (u->cfg.unit_type == 0x12) return;
    if (!(u->act_flags & 0x200) && WaterInCheck(u->obj.pos)) CpSnd_comn_se(&u->obj, 30);
    CpSnd_pl_vo(&u->obj, 11);
}

s32 PlLandCheck(PlWork* u, s32 lower_only) {
    if (!Ckpl_TouchDown2(u)) return 0;
    ObjWork& o = u->obj;
    o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
    PlSmokeSet(u, o.pos);
    PlLandParaSet(u);
    const s32 group = u->weapon_in_hand ? MOT_GUN : MOT_COMMON;
    if (lower_only) PlMotSetLower(u, group, 11, 0, 0.0f);
    else PlMotSetAll(u, group, 11, 0, 0.0f);
    return 1;
}
