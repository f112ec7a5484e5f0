// Boost homing, shell homing and shell warnings.
#include "unit/pl_homing.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/hit_work.h"

// Indexed by unit_type. The value is taken off the unit's own height in boost_angle, so types 9
// and 10 see their target at a steeper upward angle.
const f32 pl_homing_ofst[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 5.0f, 5.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

f32 len_xz(f32 x, f32 z) { return std::sqrt(x * x + z * z); }

// Elevation from the unit to its lock, positive when the target is higher. Without a lock it is 0,
// which boost_set turns into level flight at the full horizontal speed.
s32 boost_angle(PlWork* u) {
    const ObjWork* t = u->lock_target;
    if (!t) return 0;
    f32 ty = t->pos[1];
    if (t->kind == OBJ_BRONTAR) {
        const u8 type = t->pool == -1 ? reinterpret_cast<const PlWork*>(t)->cfg.unit_type : t->type;
        if (type >= 0x20 && type <= 0x2a) ty += ma_homing_high[type - 0x20];
    }
    f32 uy = u->obj.pos[1];
    if (u->obj.kind == OBJ_MECH && u->cfg.unit_type < 21) uy -= pl_homing_ofst[u->cfg.unit_type];
    // The cast gives a signed 16-bit angle, so a lower target is negative and the limits in
    // PlBoostHomingLimit work on both sides.
    return s16(gArcTan2(ty - uy, len_xz(t->pos[0] - u->obj.pos[0], t->pos[2] - u->obj.pos[2])));
}

// The two speeds are scaled separately: at 30 degrees up, the unit gets about 0.87 of h forward
// and 0.5 of v upward.
void boost_set(PlWork* u, s32 a, f32 h, f32 v) {
    u->obj.speed = h * gCos(a);
    u->obj.accel = 0.0f;
    u->obj.vec[1] = v * gSin(a);
    u->obj.boost_count = 2;
}

// Turns d (unit length) about the axis toward t by `angle`.
void turn_about(f32* d, const f32* t, s32 angle) {
    f32 axis[4];
    gOuterProduct(d, t, axis);
    axis[3] = 0.0f;
    // When d and t are parallel the cross product vanishes and gives no axis. The vertical one
    // stands in, so a target straight behind a level flight is still turned toward.
    if (gInnerProduct(axis, axis) <= 0.0f) axis[0] = 0.0f, axis[1] = 1.0f, axis[2] = 0.0f;
    // The turn is built on a pushed matrix so that the caller's current matrix survives.
    gPushUnitMatrix();
    gRotate(axis, angle);
    f32 out[4];
    gCalcVector(d, out);
    gPopMatrix(1);
    std::memcpy(d, out, 12);
}

// The target unit of a warning: the object's target shape must be active,
// its owner a live mech or Brontar in phase init or main.
PlWork* warned_unit(const ObjWork* o) {
    const HitEntry* e = o->target;
    if (!e || !e->active) return nullptr;
    ObjWork* w = e->owner;
    if (!w || !w->alive || w->pool != -1 || (w->kind != OBJ_MECH && w->kind != OBJ_BRONTAR)) return nullptr;
    if (w->phase != PHASE_INIT && w->phase != PHASE_MAIN) return nullptr;
    return reinterpret_cast<PlWork*>(w);
}

// The object's offset from the unit in the unit's view frame, and its
// elevation seen from the unit (positive: below).
void warn_geometry(const PlWork* u, const ObjWork* o, f32* d, s32* e) {
    const f32* r = pl_bone_pos(u, 1);
    const f32 w[4] = {o->pos[0] - r[0], o->pos[1] - r[1], o->pos[2] - r[2], 0.0f};
    // In space the view frame is the camera's full matrix, with the slot wrapped to a valid
    // camera. On the ground only the camera yaw counts, so d[1] stays the world height difference.
    if (Sys->space_stage) {
        CalcLocalVector(CameraWork[u->cfg.slot % kCameraWorkCount].mtx, w, d);
    } else {
        const s32 a = -u->cam_yaw;
        const f32 c = gCos(a), s = gSin(a);
        d[0] = w[0] * c + w[2] * s;
        d[1] = w[1];
        d[2] = -w[0] * s + w[2] * c;
    }
    *e = -s16(gArcTan2(d[1], len_xz(d[0], d[2])));
}

}  // namespace

void PlBoostHoming(PlWork* u, f32 h, f32 v) { boost_set(u, boost_angle(u), h, v); }

void PlBoostHomingLimit(PlWork* u, s32 limit, f32 h, f32 v) {
    s32 a = boost_angle(u);
    const s32 l = s16(limit);
    // The limit holds both ways: with 0x1000, an elevation of 0x1800 becomes 0x1000 and -0x1800
    // becomes -0x1000.
    if (a > l) a = l;
    if (a < -l) a = -l;
    boost_set(u, a, h, v);
}

s32 PlsHomingSub(ObjWork* o, const f32* p, s32 limit) {
    f32 d[4] = {o->vec[0], o->vec[1], o->vec[2], 0.0f};
    // gUnitVector normalises d and returns its old length. Multiplying by s at the end keeps the
    // speed, so only the direction changes.
    const f32 s = gUnitVector(d);
    f32 t[4] = {p[0] - o->pos[0], p[1] - o->pos[1], p[2] - o->pos[2], 0.0f};
    gUnitVector(t);
    f32 k = gInnerProduct(d, t);
    // Rounding can push the product of two unit vectors just past 1, outside the range of the arc
    // cosine.
    k = k < -1.0f ? -1.0f : k > 1.0f ? 1.0f : k;
    s32 angle = gArcCos(k);
    // With limit 0x200, a target 0x800 off course turns the object by 0x200 and returns 1; one
    // 0x100 off is turned to fully and returns 0.
    const bool limited = s16(limit) < angle;
    if (limited) angle = limit;
    turn_about(d, t, angle);
    for (int j = 0; j < 3; j++) o->vec[j] = d[j] * s;
    return limited ? 1 : 0;
}

s32 HomingSub(ObjWork* o, const f32* p, s32 limit) {
    const s32 r = PlsHomingSub(o, p, limit);
    ShellDangerSet(o);
    return r;
}

s32 HomingSubXZ(ObjWork* o, const f32* p, s32 limit) {
    // The climb or fall speed is set aside and put back unchanged; only the horizontal direction
    // turns, at its own constant speed.
    const f32 vy = o->vec[1];
    f32 d[4] = {o->vec[0], 0.0f, o->vec[2], 0.0f};
    const f32 s = gUnitVector(d);
    f32 t[4] = {p[0] - o->pos[0], 0.0f, p[2] - o->pos[2], 0.0f};
    gUnitVector(t);
    f32 k = gInnerProduct(d, t);
    k = k < -1.0f ? -1.0f : k > 1.0f ? 1.0f : k;
    s32 angle = gArcCos(k);
    const bool limited = s16(limit) < angle;
    if (limited) angle = limit;
    turn_about(d, t, angle);
    o->vec[0] = d[0] * s;
    o->vec[1] = vy;
    o->vec[2] = d[2] * s;
    ShellDangerSet(o);
    return limited ? 1 : 0;
}

s32 HomingY(ObjWork* o, f32 (*m)[4], s32 limit) {
    HitEntry* e = o->target;
    if (!e) return 0;
    const ObjWork* w = e->owner;
    bool lost = !w || !w->alive;
    // Act flag 0x80 on a target mech or Brontar breaks the homing just as its death does.
    if (!lost && w->pool == -1 && (w->kind == OBJ_MECH || w->kind == OBJ_BRONTAR))
        lost = (reinterpret_cast<const PlWork*>(w)->act_flags & 0x80) != 0;
    if (lost) {
        o->homing_lost = 1;
        // Clearing the target makes the loss permanent: later calls return at the null test, and
        // warned_unit finds nobody to warn.
        o->target = nullptr;
        return 0;
    }
    const f32 wd[4] = {e->shape.centre[0] - o->pos[0], e->shape.centre[1] - o->pos[1], e->shape.centre[2] - o->pos[2],
                       0.0f};
    f32 d[4];
    CalcLocalVector(m, wd, d);
    const s32 l = s16(limit);
    // Each axis is clamped by itself, so the combined turn can be a little more than limit.
    auto clamp = [l](s32 a) { return a > l ? l : a < -l ? -l : a; };
    const s32 za = clamp(gArcTan2(d[0], d[1]));
    // Measured from the plane the first turn works in, so the Z rotation has to be applied before
    // the X rotation below.
    const s32 xa = clamp(gArcTan2(d[2], len_xz(d[0], d[1])));
    gPushMatrix(m);
    gRotateAZ(-za);
    gRotateAX(xa);
    gGetMatrix(m);
    gPopMatrix(1);
    ShellDangerSet(o);
    return 1;
}

// Sets one bit per call: 0x20 for an object more than about 31 degrees below the unit, 0x10 for
// one as far above, otherwise the bit of its horizontal quarter. Bits are only added here, so
// several shells can warn at once.
void PlShellDangerSet(ObjWork* o) {
    PlWork* u = warned_unit(o);
    if (!u) return;
    f32 d[4];
    s32 e;
    warn_geometry(u, o, d, &e);
    if (e >= 0x1601 && e <= 0x3fff) {
        u->danger_near |= 0x20;
    } else if (e >= -0x3fff && e <= -0x1601) {
        u->danger_near |= 0x10;
    } else {
        // The nearest quarter; an arithmetic shift keeps the -x side's
        // negative yaws in quarter 3.
        const s32 q = ((gArcTan2(d[0], d[2]) + 0x2000) >> 14) & 3;
        // Adding 0x2000 centres quarter 0 on yaw 0. Yaw 0x3000 gives 0x5000 >> 14 = 1, and yaw
        // -0x3000 gives -1, which the mask turns into 3.
        u->danger_near |= u8(1 << q);
    }
}

void ShellDangerSet(ObjWork* o) {
    PlWork* u = warned_unit(o);
    if (!u) return;
    f32 d[4];
    s32 e;
    warn_geometry(u, o, d, &e);
    if (e >= -0x3fff && e <= -0x1601) {
        u->danger_dir |= 0x04;
        return;
    }
    const s32 v = (gArcTan2(d[0], d[2]) + 0x2000) & 0xffff;
    const s32 q = v / 0x4000;
    const s32 in = v - q * 0x4000;
    u8 bits = u8(1 << q);
    // Within 0xc00 of a quarter's edge the neighbour's bit is set as well. Yaw 0x1800 gives v
    // 0x3800 in quarter 0, only 0x800 from its end, so bits 0 and 1 make 0x03.
    if (in < 0xc00) bits |= u8(1 << ((q + 3) & 3));
    if (0x4000 - in < 0xc00) bits |= u8(1 << ((q + 1) & 3));
    u->danger_dir |= bits;
}
