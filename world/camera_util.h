// Small vector helpers shared by the camera files.
#pragma once
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "platform/types.h"
#include "unit/pl_work.h"
#include "world/camera.h"

namespace cam {

inline void set3(f32* d, f32 x, f32 y, f32 z) {
    d[0] = x;
    d[1] = y;
    d[2] = z;
}
inline void copy3(f32* d, const f32* s) { set3(d, s[0], s[1], s[2]); }
inline void copy4(f32* d, const f32* s) {
    copy3(d, s);
    d[3] = s[3];
}
inline void point(f32* d, const f32* s) {
    copy3(d, s);
    d[3] = 1.0f;
}
inline void sub3(f32* d, const f32* a, const f32* b) { set3(d, a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
inline f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline f32 len3(const f32* v) { return std::sqrt(dot3(v, v)); }
inline f32 len_xz(const f32* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }
inline f32 dist_xz(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}
inline f32 dist3(const f32* a, const f32* b) {
    f32 d[3];
    sub3(d, a, b);
    return len3(d);
}
// v scaled to length n (a zero vector stays zero); returns the former length.
inline f32 scale_to(f32* v, f32 n) {
    const f32 l = len3(v);
    if (l > 0.0f) set3(v, v[0] * n / l, v[1] * n / l, v[2] * n / l);
    return l;
}
// Turned about Y: (0, 0, 1) goes to (sin a, 0, cos a).
inline void rot_y(f32* d, const f32* v, s32 a) {
    const f32 s = gSin(a), c = gCos(a);
    set3(d, v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c);
}
// a blended toward b: (wa x a + wb x b) / (wa + wb) on x, y and z.
inline void blend3(f32* a, const f32* b, f32 wa, f32 wb) {
    for (int i = 0; i < 3; i++) a[i] = (wa * a[i] + wb * b[i]) / (wa + wb);
}
inline void blend1(f32* a, const f32* b, int i, f32 wa, f32 wb) { a[i] = (wa * a[i] + wb * b[i]) / (wa + wb); }
inline s32 ang16(s32 a) { return a & 0xffff; }
inline s32 sang(s32 a) { return s16(a); }
inline s32 trunc_i(f32 x) { return s32(x); }

inline const f32* cam_row(const PlWork* u) { return CameraParamTbl[u->cfg.unit_type % kCamTypes]; }
inline s32 weapon(const PlWork* u) { return u->weapon_in_hand & 1; }
inline PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w); }
inline bool is_unit(const ObjWork* w) { return w && w->kind <= OBJ_BATTLESHIP; }
// The unit slot of a unit record (its root slot for any other record).
inline s32 slot_of(const ObjWork* w) {
    return is_unit(w) ? reinterpret_cast<const PlWork*>(w)->cfg.slot : w->root_slot;
}

inline void unit_matrix(f32 (*m)[4]) {
    std::memset(m, 0, 64);
    for (int i = 0; i < 4; i++) m[i][i] = 1.0f;
}
// A cleared record keeps an identity camera matrix.
inline void clear_record(struct CameraWork* c) {
    std::memset(c, 0, sizeof *c);
    unit_matrix(c->mtx);
}
// Ends the second camera's running shot: a pending stage-clear or result
// shot survives, and the space camera's frame is released.
inline void end_shot(struct CameraWork* c, PlWork* u) {
    c->state = 0;
    c->up_hold = 0;
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}
// The camera frame becomes the unit's base frame (the space shots).
inline void take_base(struct CameraWork* c, const PlWork* u) {
    std::memcpy(c->mtx, u->base_mat, sizeof c->mtx);
    copy4(c->up, u->base_mat[1]);
}
// Random turn of the appearance and result shots from 13 bits of a counter:
// 0x200 to 0x1200 either way.
inline s32 random_turn(u32 counter) {
    const s32 bits = s32(counter & 0x1fff);
    return bits < 0x1000 ? bits - 0x1200 : bits - 0xE00;
}
inline void lerp3(f32* out, const f32* a, const f32* b, f32 t) {
    for (int i = 0; i < 3; i++) out[i] = a[i] + (b[i] - a[i]) * t;
}
// The record's stage-clear row (ground or space table): its type's, or the
// small-object row for kinds 3 and above.
inline const f32* stclr_row_of(const ObjWork* w, bool space) {
    if (!w || w->kind >= 3) return space ? SpStclrCameraParamTblZako : StclrCameraParamTblZako;
    const s32 t = reinterpret_cast<const PlWork*>(w)->cfg.unit_type % kCamTypes;
    return space ? SpStclrCameraParamTbl[t] : StclrCameraParamTbl[t];
}

}  // namespace cam
