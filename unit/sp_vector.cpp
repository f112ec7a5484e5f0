// The space unit's movement and turning helpers: the base matrix turned
// toward points and directions (front only, or whole with a chosen up),
// direction vectors turned toward goals, and travel along a direction.
#include <cmath>

#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/camera_work.h"

namespace {

// Turns the unit's base matrix, or a loose direction vector, toward a goal and moves the unit
// along a direction. Rows 0 to 2 of the matrix are side, up and front, row 3 the position. A turn
// of the unit toward a goal goes through turn_front (front only) or through orientation and
// turn_to_orientation (front and up). There a rate of zero or more scales the remaining angle,
// while a negative rate selects the max_angle cap. Sp_Rate and Sp_mvRate move by the present speed
// first and change it afterwards.
f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross3(const f32* a, const f32* b, f32* out) {
    // Results are built in locals first so that out may be the same array as a or b.
    const f32 x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
f32 len3(const f32* a) { return std::sqrt(dot3(a, a)); }
// Normalises in place; false (unchanged) for a zero vector.
bool unit3(f32* a) {
    const f32 l = len3(a);
    if (!(l > 0.0f)) return false;
    a[0] /= l;
    a[1] /= l;
    a[2] /= l;
    return true;
}
// The angle between two unit vectors, truncated to angle units.
s32 angle_between(const f32* a, const f32* b) {
    f32 c = dot3(a, b);
    // Rounding can push the dot product of unit vectors slightly past 1, where acos returns NaN,
    // hence the clamp. The resulting angle is never negative.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    return s32(std::acos(c) * kRadianToAngle);
}
// A world vector in the frame of the rows m[0..2], and back.
void to_local(const f32 (*m)[4], const f32* v, f32* out) {
    const f32 x = dot3(v, m[0]), y = dot3(v, m[1]), z = dot3(v, m[2]);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
void to_world(const f32 (*m)[4], const f32* v, f32* out) {
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}
// v turned about the unit axis k by angle (right hand: k x v is the way it goes).
void rotate3(f32* v, const f32* k, s32 angle) {
    const f32 c = gCos(angle), s = gSin(angle);
    f32 kv[3];
    cross3(k, v, kv);
    const f32 kd = dot3(k, v) * (1.0f - c);
    for (int i = 0; i < 3; i++) v[i] = v[i] * c + kv[i] * s + k[i] * kd;
}
// The rotation rows of m turned about an axis given in m's own frame.
void turn_own(f32 (*m)[4], const f32* local_axis, s32 angle) {
    if (angle == 0) return;
    f32 axis[3] = {local_axis[0], local_axis[1], local_axis[2]};
    if (!unit3(axis)) return;
    f32 w[3];
    // The axis goes to world space before any row turns, since the loop changes the very rows that
    // define m's frame.
    to_world(m, axis, w);
    for (int r = 0; r < 3; r++) rotate3(m[r], w, angle);
}
// Gram-Schmidt keeps the rows orthonormal against rounding.
void orthonormalise(f32 (*m)[4]) {
    // The front keeps its direction; the side is rebuilt from up and front, then up from those
    // two, so any error is moved into side and up.
    unit3(m[2]);
    cross3(m[1], m[2], m[0]);
    unit3(m[0]);
    cross3(m[2], m[0], m[1]);
    unit3(m[1]);
}

// The orientation whose up is u and whose front follows f; the world axes
// when the two are parallel.
void orientation(const f32* f, const f32* u, f32 (*t)[4]) {
    f32 up[3] = {u[0], u[1], u[2]}, x[3];
    unit3(up);
    // Up stays as given and the front loses its part along it: u (0,1,0) with f (0,1,1) gives x
    // (1,0,0) and a front of (0,0,1). A zero f also ends in the world axes.
    cross3(up, f, x);
    if (!unit3(x)) {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) t[i][j] = i == j ? 1.0f : 0.0f;
        return;
    }
    for (int i = 0; i < 3; i++) {
        t[0][i] = x[i];
        t[1][i] = up[i];
    }
    cross3(x, up, t[2]);
}

// The front swings toward T's front, then the unit rolls about it toward T's
// up; each by rate of its angle, or each by at most max_angle (rate < 0).
s32 turn_to_orientation(PlWork* u, const f32 (*t)[4], f32 rate, s32 max_angle) {
    f32(*b)[4] = u->base_mat;
    s32 a1 = angle_between(b[2], t[2]);
    f32 axis1[3];
    cross3(b[2], t[2], axis1);
    to_local(b, axis1, axis1);
    // Parallel fronts give no cross product, yet opposite ones still need an axis for the half
    // turn, so the unit's own up is used.
    if (dot3(axis1, axis1) <= 0.00001f) axis1[0] = 0.0f, axis1[1] = 1.0f, axis1[2] = 0.0f;
    f32 copy[4][4];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) copy[i][j] = b[i][j];
    // A copy takes the full first turn, so the roll is measured as if the front had arrived. axis2
    // is then the copy's own front axis, which stays valid for b even when b turns only part of
    // the way.
    turn_own(copy, axis1, a1);
    s32 a2 = angle_between(copy[1], t[1]);
    f32 axis2[3];
    cross3(copy[1], t[1], axis2);
    to_local(copy, axis2, axis2);
    if (dot3(axis2, axis2) <= 0.00001f) axis2[0] = 0.0f, axis2[1] = 0.0f, axis2[2] = 1.0f;
    s32 reached = 1;
    if (rate >= 0.0f) {
        a1 = s32(f32(a1) * rate);
        a2 = s32(f32(a2) * rate);
    } else {
        // With max_angle 0x200 an angle of 0x600 turns 0x200 and clears reached, while exactly
        // 0x200 counts as reached. In rate mode reached stays 1 whatever angle is left.
        if (a1 > max_angle) a1 = max_angle, reached = 0;
        if (a2 > max_angle) a2 = max_angle, reached = 0;
    }
    turn_own(b, axis1, a1);
    turn_own(b, axis2, a2);
    orthonormalise(b);
    return reached;
}

s32 turn_cam_y(PlWork* u, const f32* front, f32 rate, s32 max_angle) {
    SpMakePlBaseMat(u);
    f32 t[4][4] = {};
    orientation(front, sp_cam_mtx(u)[1], t);
    return turn_to_orientation(u, t, rate, max_angle);
}

// Front-only turn toward a direction in world space.
s32 turn_front(PlWork* u, const f32* dir, f32 rate, s32 max_angle) {
    SpMakePlBaseMat(u);
    f32 d[3];
    to_local(u->base_mat, dir, d);
    // A zero direction leaves the rotation alone and reports 0, the same answer as a capped turn.
    if (!unit3(d)) return 0;
    s32 a = angle_between(d, (const f32[3]){0.0f, 0.0f, 1.0f});
    s32 reached = 1;
    if (rate >= 0.0f) {
        a = s32(f32(a) * rate);
    } else if (a > max_angle) {
        a = max_angle;
        reached = 0;
    }
    // This is the own front (0,0,1) crossed with d. It vanishes when d lies straight ahead or
    // behind, and the own up axis then takes over.
    f32 axis[3] = {-d[1], d[0], 0.0f};
    if (dot3(axis, axis) <= 0.0f) axis[0] = 0.0f, axis[1] = 1.0f;
    turn_own(u->base_mat, axis, a);
    orthonormalise(u->base_mat);
    return reached;
}

void travel(PlWork* u, const f32* dir, f32 speed, f32 dt) {
    f32 d[3] = {dir[0], dir[1], dir[2]};
    if (!unit3(d)) return;
    for (int i = 0; i < 3; i++) u->obj.pos[i] += d[i] * speed * dt;
}

}  // namespace

const f32 (*sp_cam_mtx(const PlWork* u))[4] { return CameraWork[u->cfg.slot % kCameraWorkCount].mtx; }

void SpMakePlBaseMat(PlWork* u) {
    // Refreshes only the position row; the rotation rows hold the unit's facing from one update to
    // the next.
    for (int i = 0; i < 3; i++) u->base_mat[3][i] = u->obj.pos[i];
    u->base_mat[3][3] = 1.0f;
}

void SpGetPlFrontVector(const PlWork* u, f32* out) {
    for (int i = 0; i < 3; i++) out[i] = u->base_mat[2][i];
}

void SpPlTurnAY(PlWork* u, s32 angle) {
    SpMakePlBaseMat(u);
    static const f32 up[3] = {0.0f, 1.0f, 0.0f};
    turn_own(u->base_mat, up, angle);
}

s32 SpPlTurnToPointAng(PlWork* u, const f32* point, s32 max_angle) {
    const f32 d[3] = {point[0] - u->obj.pos[0], point[1] - u->obj.pos[1], point[2] - u->obj.pos[2]};
    return turn_front(u, d, -1.0f, max_angle);
}

void SpPlTurnToPointRate(PlWork* u, const f32* point, f32 rate) {
    const f32 d[3] = {point[0] - u->obj.pos[0], point[1] - u->obj.pos[1], point[2] - u->obj.pos[2]};
    turn_front(u, d, rate, 0);
}

void SpPlTurnToVectorRate(PlWork* u, const f32* dir, f32 rate) { turn_front(u, dir, rate, 0); }

void SpPlTurnToPointCamYRate(PlWork* u, const f32* point, f32 rate) {
    const f32 d[3] = {point[0] - u->obj.pos[0], point[1] - u->obj.pos[1], point[2] - u->obj.pos[2]};
    turn_cam_y(u, d, rate, 0);
}

s32 SpPlTurnToPointCamYAng(PlWork* u, const f32* point, s32 max_angle) {
    const f32 d[3] = {point[0] - u->obj.pos[0], point[1] - u->obj.pos[1], point[2] - u->obj.pos[2]};
    return turn_cam_y(u, d, -1.0f, max_angle);
}

void SpPlTurnToVectorCamYRate(PlWork* u, const f32* dir, f32 rate) { turn_cam_y(u, dir, rate, 0); }

s32 SpPlTurnToVectorCamYAng(PlWork* u, const f32* dir, s32 max_angle) { return turn_cam_y(u, dir, -1.0f, max_angle); }

void SpPlTurnToVectorVecYRate(PlWork* u, const f32* dir, const f32* up, f32 rate) {
    SpMakePlBaseMat(u);
    f32 t[4][4] = {};
    orientation(dir, up, t);
    turn_to_orientation(u, t, rate, 0);
}

s32 SpPlVectorTurnToPointAng(PlWork* u, f32* v, const f32* point, s32 max_angle) {
    f32 d[3] = {point[0] - u->obj.pos[0], point[1] - u->obj.pos[1], point[2] - u->obj.pos[2]};
    if (dot3(d, d) <= 0.0f) return 0;
    const f32 lv = len3(v), ld = len3(d);
    if (!(lv > 0.0f)) return 0;
    f32 c = dot3(v, d) / (lv * ld);
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    s32 a = s32(std::acos(c) * kRadianToAngle);
    s32 reached = 1;
    if (a > max_angle) {
        a = max_angle;
        reached = 0;
    }
    f32 axis[3];
    cross3(v, d, axis);
    if (dot3(axis, axis) <= 0.0f) axis[0] = 0.0f, axis[1] = 1.0f, axis[2] = 0.0f;
    unit3(axis);
    rotate3(v, axis, a);
    return reached;
}

void SpPlVectorTurnToVectorCamXZRate(PlWork* u, f32* vec, const f32* goal, f32 rate) {
    const f32(*m)[4] = sp_cam_mtx(u);
    f32 g[3], v[3];
    // Both vectors are flattened in the camera's frame, so the result lies in its side and front
    // plane. A goal along the camera's up has no direction there and leaves vec unchanged.
    to_local(m, goal, g);
    g[1] = 0.0f;
    if (g[0] == 0.0f && g[2] == 0.0f) return;
    to_local(m, vec, v);
    v[1] = 0.0f;
    // With nothing to turn from, or a full rate, vec takes the flattened goal and its length; the
    // partial turn below yields a unit vector.
    if ((v[0] == 0.0f && v[2] == 0.0f) || rate >= 1.0f) {
        to_world(m, g, vec);
        return;
    }
    unit3(v);
    unit3(g);
    const s32 a = s32(rate * f32(angle_between(v, g)));
    f32 axis[3];
    cross3(v, g, axis);
    if (!unit3(axis)) axis[0] = 0.0f, axis[1] = 1.0f, axis[2] = 0.0f;
    rotate3(v, axis, a);
    v[1] = 0.0f;
    to_world(m, v, vec);
}

void Sp_Rate(PlWork* u, const f32* dir) {
    travel(u, dir, u->obj.speed, u->mot_l.rate);
    u->obj.speed += u->obj.accel * u->mot_l.rate;
}

s32 Sp_Rate_G(PlWork* u, const f32* dir) {
    Sp_Rate(u, dir);
    // Speed and accel share a sign once braking has passed zero: speed 0.02 with accel -0.03125 at
    // rate 1 moves 0.02, becomes -0.01125 and stops. accel must oppose speed, or the first call
    // ends the travel.
    if (u->obj.speed * u->obj.accel > 0.0f) {
        u->obj.speed = u->obj.accel = 0.0f;
        return 1;
    }
    return 0;
}

void Sp_mvRate(PlWork* u, const f32* dir) {
    travel(u, dir, u->obj.speed, u->time_rate);
    u->obj.speed += u->obj.accel * u->time_rate;
}

void Sp_mvRate2(PlWork* u, const f32* dir, f32 speed) { travel(u, dir, speed, u->time_rate); }

void SpMergePlMoveVec(PlWork* u) {
    f32 a[3] = {u->move_vec[0], u->move_vec[1], u->move_vec[2]};
    f32 b[3] = {u->move_vec2[0], u->move_vec2[1], u->move_vec2[2]};
    unit3(a);
    unit3(b);
    // The directions are normalised first so their lengths do not count; obj.vec[1] is the second
    // one's speed. Perpendicular speeds of 3 and 4 merge to 5.
    for (int i = 0; i < 3; i++) u->move_vec[i] = a[i] * u->obj.speed + b[i] * u->obj.vec[1];
    u->obj.speed = len3(u->move_vec);
    if (u->obj.speed <= 0.0f) SpGetPlFrontVector(u, u->move_vec);
}

s32 SpCalcLeverRadio(PlWork* u, u16 pad) {
    s32 r = 0;
    s32& yaw = u->target_octant;
    // Held input moves the angle 0x200 per call, so 0 reaches the limit in 16 calls; 0x0800 wins
    // over 0x0400. Released, it decays (0x200 becomes 486) and truncation brings it to exactly 0.
    if (pad & 0x0800) yaw = yaw + 0x200 > 0x2000 ? 0x2000 : yaw + 0x200;
    else if (pad & 0x0400) yaw = yaw - 0x200 < -0x2000 ? -0x2000 : yaw - 0x200;
    else yaw = s32(0.95f * f32(yaw));
    if (pad & 0x0c00) r |= 1;
    u->target_dir = u->lever_ang = yaw;
    s32& pitch = u->obj.turn[0];
    if (pad & 0x2000) pitch = pitch + 0x200 > 0x2000 ? 0x2000 : pitch + 0x200;
    else if (pad & 0x1000) pitch = pitch - 0x200 < -0x2000 ? -0x2000 : pitch - 0x200;
    else pitch = s32(0.9f * f32(pitch));
    if (pad & 0x3000) r |= 2;
    return r;
}
