// Unit type 0x11: the hooks, the body's tilt on the floor, and the aiming the
// families share: the chest toward the target, the cannons' elevation and
// the side of the target.
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/ground/pl11.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl11_SetUp(PlWork* u) {
    for (s32 id : pl11::kBoostIds) BoostSet(u, id);
}
void Pl11_Init(PlWork* u) {
    u->cannon_elev = 0x2000;
    u->cannon_rest = 0x2000;
}
void Pl11_EffMoveBefore(PlWork*) {}
void Pl11_DamageInit(PlWork*) {}

namespace {
// The drive's looped sound, stopped once its hold runs out.
constexpr s32 kDriveLoop = 6;
}  // namespace

// After the handlers, on the ground: the body follows the floor (or levels
// out on a kind-1 carrier), the area's ground byte, and the drive's loop
// stops in the first update that ran neither run2 begin nor run2.
void Pl11_EffMoveAfter(PlWork* u) {
    if (u->in_space) return;
    const ObjWork* ride = u->obj.ride_obj;
    if ((u->act_flags & 0x400) && ride && ride->kind == 1) {
        u->tilt_x = s32(f32(u->tilt_x) * pl11::kLevelling);
        u->tilt_z = s32(f32(u->tilt_z) * pl11::kLevelling);
    } else {
        Slope_Set(&u->obj, pl11::pl11_point_tbl);
    }
    type_area_of<Pl11Area>(u)->on_ground = 1;
    if (u->hover_hold == 0) return;
    if (--u->hover_hold == 0) CpSnd_pl_vo_loop_stop(&u->obj, kDriveLoop, 0);
}

// ---- aiming -----------------------------------------------------------------------------------

namespace {

// value / limit of the zone, at most 1 in size, times span.
s32 zone(s32 value, s32 limit, s32 span) {
    if (limit == 0) return 0;
    f32 k = std::fabs(f32(value) / f32(limit));
    if (k > 1.0f) k = 1.0f;
    return s32(f32(span) * k);
}

}  // namespace

void Pl11ChestDir(PlWork* u, s32 blend) {
    using pl11::pl11_chest_max;
    using pl11::pl11_shot_angle;
    const s32* sa = pl11_shot_angle;
    const s32* cm = pl11_chest_max;
    f32 l[4];
    CalcLocalPoint(u->parts_mtx[1], u->lock_point, l);
    const s32 yaw = s16(gArcTan2(l[0], l[2]));
    s32 out;
    if (yaw >= sa[4]) out = cm[3] + zone(yaw - sa[4], sa[2] - sa[4], cm[2] - cm[3]);
    else if (yaw <= sa[5]) out = cm[4] + zone(yaw - sa[5], sa[3] - sa[5], cm[5] - cm[4]);
    else if (yaw >= 0) out = zone(yaw, sa[4], cm[0]);
    else out = zone(yaw, sa[5], cm[1]);
    s32 pitch = s16(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
    if (pitch > sa[0]) pitch = sa[0];
    if (pitch < sa[1]) pitch = sa[1];
    const s32 len = u->hand_end_frames;
    if (blend && len) {
        const f32 r = u->mot_u.elapsed / f32(len);
        out = s32(f32(out) * r);
        pitch = s32(f32(pitch) * r);
    }
    u->chest_yaw = out;
    u->chest_pitch = -pitch;
}

namespace pl11 {

s32 nicely_set_dir(const PlWork* u) { return u->target_dir == 0 ? 0 : u->target_dir > 0 ? 1 : 2; }

s32 axis_elevation(const f32* v) {
    const f32 hl = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    if (hl < 1e-6f) return v[1] > 0.0f ? 0x4000 : v[1] < 0.0f ? -0x4000 : 0;
    const f32 vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    f32 c = (v[0] * v[0] + v[2] * v[2]) / (hl * vl);
    if (c > 1.0f) c = 1.0f;   // rounding would leave arccos's domain
    const s32 a = gArcCos(c);
    return v[1] > 0.0f ? a : v[1] < 0.0f ? -a : 0;
}

s32 cannon_dir_calc(PlWork* u, s32 limited) {
    const s32 need = Shl03AngleCalc(u, 3);
    sceVu0FMATRIX m;
    gPushMatrix(u->parts_mtx[2]);
    gRotateAX((-u->cannon_elev) & 0xffff);
    gGetMatrix(m);
    gPopMatrix(1);
    f32 v[4];
    sceVu0ApplyMatrix(v, m, pl11_cannon_vec);
    const s32 cur = axis_elevation(v);
    s32 step = s16(need - cur);
    s32 result = 1;
    if (limited) {
        result = 0;
        if (step > kElevStep) step = kElevStep, result = 1;
        if (step < -kElevStep) step = -kElevStep, result = 1;
    }
    s32 elev = s16(u->cannon_elev + step);
    if (elev < kElevLow) elev = kElevLow, result = 0;
    if (elev > kElevHigh) elev = kElevHigh, result = 0;
    u->cannon_elev = elev;
    return result;
}

}  // namespace pl11
