// Small vector and steering helpers the remote pods, orbiting pods and
// detachable parts share.
#pragma once
#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace podutil {

inline void copy4(f32* d, const f32* s) { std::memcpy(d, s, 4 * sizeof(f32)); }
inline f32 dist3(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}
// The unit vector from `from` to `to` (w 0).
inline void unit_to(const f32* from, const f32* to, f32* out) {
    out[0] = to[0] - from[0], out[1] = to[1] - from[1], out[2] = to[2] - from[2], out[3] = 0.0f;
    gUnitVector(out);
}
// A signed 16-bit fraction of a turn.
inline s32 turn16(s32 a) { return s32(s16(a & 0xffff)); }
// `a` held to +-max_step; `limited` set when it was cut.
inline s32 clamp_step(s32 a, s32 max_step, bool* limited) {
    if (a > max_step || a < -max_step) {
        *limited = true;
        return a > 0 ? max_step : -max_step;
    }
    return a;
}
inline bool entry_live(const HitEntry* e) { return e && e->active && e->owner && e->owner->alive; }

// The space form of the turn: the orientation `orient` of a record at `pos`
// turned about the axis that carries its `forward` vector toward `point`,
// by at most `max_step`; 1 when it now faces the point.
inline s32 turn_orient_to(sceVu0FMATRIX orient, const f32* pos, const f32* point, const f32* forward, s32 max_step) {
    f32 to[4] = {point[0] - pos[0], point[1] - pos[1], point[2] - pos[2], 0.0f};
    f32 local[4], axis[4];
    CalcLocalVector(orient, to, local);
    s32 ang = VectorTurnToVectorNVEC(forward, local, axis);
    s32 done = 1;
    if (ang > max_step) {
        ang = max_step;
        done = 0;
    }
    gPushMatrix(orient);
    gRotate(axis, ang);
    gGetMatrix(orient);
    gPopMatrix(1);
    return done;
}

// While a target shape is held and alive, the aim point follows its centre;
// a unit target that has turned untargetable (act flag 0x80) is let go.
inline void aim_at_target(ObjWork* w, f32* aim) {
    if (!w->target2 || !entry_live(w->target)) return;
    copy4(aim, w->target->shape.centre);
    aim[3] = 1.0f;
    const ObjWork* o = w->target->owner;
    if (o->kind < OBJ_BATTLESHIP && o->pool == -1 && (reinterpret_cast<const PlWork*>(o)->act_flags & 0x80))
        w->target = nullptr;
}

// One step of the banded speed rule toward `point`: the speed of the first
// band nearer than the distance (`far_speed` past them all, and within
// `near_dist`), reached by at most `accel` a frame; the heading is kept.
// The new speed is returned.
template <class Band, std::size_t N>
f32 band_speed_step(ObjWork* w, const f32* point, const Band (&bands)[N], f32 base_speed, f32 near_dist, f32 accel) {
    f32 d[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
    f32 speed = gUnitVector(d);
    const f32 dist = dist3(w->pos, point);
    f32 band = base_speed;
    for (const Band& b : bands)
        if (b.dist < dist) {
            band = b.speed;
            break;
        }
    if (dist <= near_dist) band = base_speed;
    if (std::fabs(band - speed) <= accel) speed = band;
    else speed += speed < band ? accel : -accel;
    for (int j = 0; j < 3; j++) w->vec[j] = d[j] * speed;
    return speed;
}

}  // namespace podutil
