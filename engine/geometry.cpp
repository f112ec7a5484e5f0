/*
 * Converts points and directions between frames, builds and blends orientations, and measures
 * angles between vectors and body parts. Matrices hold their X, Y and Z axes in rows 0 to 2 and
 * the position in row 3. Most turns go through the current matrix of the g functions: load,
 * rotate, read back. Only CalcMidMatrix and CalcMidMatrixAng restore it afterwards, so callers of
 * the other turning functions must not count on its contents. Where a cross product vanishes, a
 * fixed axis or a unit matrix stands in.
 */
#include "engine/geometry.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"

namespace {

using Mat = f32[4][4];

f32 dot3(const f32* a, const f32* b) { return gInnerProduct(a, b); }
void cross3(const f32* a, const f32* b, f32* out) { gOuterProduct(a, b, out); }
void set3(f32* v, f32 x, f32 y, f32 z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
// Rounding can push the dot product of two unit vectors just past 1, outside the range of arc
// cosine.
f32 clamp1(f32 k) { return k < -1.0f ? -1.0f : (k > 1.0f ? 1.0f : k); }

// The current matrix is kept in a local copy and restored, so these helpers
// need no free stack slot.
struct KeepCurrent {
    sceVu0FMATRIX saved;
    KeepCurrent() { gGetMatrix(saved); }
    ~KeepCurrent() { gLoadMatrix(saved); }
};

s32 world_to_view(const f32 (*view)[4], const f32* point, f32* out, f32 d) {
    const sceVu0FVECTOR p = {point[0], point[1], point[2], 1.0f};
    sceVu0FVECTOR q;
    sceVu0ApplyMatrix(q, view, p);
    // Rejects a point at depth zero or on the other side from d. out then holds the unprojected
    // view position, so callers must check the result before using it as screen coordinates.
    if (q[2] == 0.0f || d == 0.0f || q[2] / d < 0.0f) {
        std::memcpy(out, q, sizeof q);
        return 0;
    }
    // With d = -2 and a view position of (3, 6, -6) this gives x = 1 and y = 2.
    out[0] = d * q[0] / q[2];
    out[1] = d * q[1] / q[2];
    out[2] = d;
    return 1;
}

const struct CameraWork& camera_of(const PlWork* unit) {
    const u8 slot = unit->cfg.slot;
    // A slot outside the camera array falls back to camera 0.
    return CameraWork[slot < kCameraWorkCount ? slot : 0];
}

// The Z axis of A onto B's, then the Y axis onto B's (CalcMidMatrix, steps
// 2 to 4): the two angles and the two axes in A's local frame.
void mid_axes(const f32 (*a)[4], const f32 (*b)[4], f32* axis_z, s32& az, f32* axis_y, s32& ay) {
    f32 za[4], zb[4];
    gUnitVectorsd(a[2], za);
    gUnitVectorsd(b[2], zb);
    az = gArcCos(clamp1(dot3(za, zb)));
    f32 c[4] = {0, 0, 0, 0};
    cross3(za, zb, c);
    // Parallel and opposite Z axes both give a vanishing cross product. A's own Y axis serves for
    // either, being at right angles to Z.
    if (dot3(c, c) <= 1.0e-5f) set3(axis_z, 0, 1, 0);
    else CalcLocalVector(a, c, axis_z);
    axis_z[3] = 0.0f;

    // The Y angle is measured after the Z axes have been lined up, so axis_y belongs to the turned
    // frame. Callers must rotate about axis_z first and axis_y second.
    gLoadMatrix(a);
    gRotate(axis_z, az);
    Mat a1;
    gGetMatrix(a1);
    f32 ya[4], yb[4];
    gUnitVectorsd(a1[1], ya);
    gUnitVectorsd(b[1], yb);
    ay = gArcCos(clamp1(dot3(ya, yb)));
    cross3(ya, yb, c);
    // With the Z axes already in line, the turn that remains is about Z.
    if (dot3(c, c) <= 1.0e-5f) set3(axis_y, 0, 0, 1);
    else CalcLocalVector(a1, c, axis_y);
    axis_y[3] = 0.0f;
}

void matrix_axis_to(const f32 (*a)[4], int row, const f32* v, f32 (*out)[4]) {
    const f32 l = std::sqrt(dot3(v, v));
    // Only v is divided by its length, so the chosen row of a must already be a unit vector.
    const f32 k = l == 0.0f ? 0.0f : clamp1(dot3(a[row], v) / l);
    f32 axis[4] = {0, 0, 0, 0};
    cross3(a[row], v, axis);
    if (dot3(axis, axis) <= 0.0f) set3(axis, 0, 1, 0);
    // The rotation is applied to the loaded matrix, so the axis has to be given in that matrix's
    // own frame.
    CalcLocalVector(a, axis, axis);
    gLoadMatrix(a);
    gRotate(axis, gArcCos(k));
    gGetMatrix(out);
}

void turn_vector(f32* v, const f32* target, s32 angle) {
    f32 axis[4] = {0, 0, 0, 0};
    cross3(v, target, axis);
    if (dot3(axis, axis) <= 0.0f) set3(axis, 0, 1, 0);
    gUnitMatrix();
    gRotate(axis, angle);
    f32 out[4];
    gCalcVector(v, out);
    set3(v, out[0], out[1], out[2]);
    v[3] = 0.0f;
}

}  // namespace

void CalcLocalPoint(const sceVu0FMATRIX a, const f32* p, f32* out) {
    // Dot products with the rows undo the rotation only when the axes are unit length and at right
    // angles. With unit axes and a at (10, 0, 0), the point (12, 0, 0) becomes (2, 0, 0).
    const f32 d[3] = {p[0] - a[3][0], p[1] - a[3][1], p[2] - a[3][2]};
    set3(out, dot3(d, a[0]), dot3(d, a[1]), dot3(d, a[2]));
    out[3] = 1.0f;
}

void CalcLocalVector(const sceVu0FMATRIX a, const f32* v, f32* out) {
    // All three products are taken before out is written, because matrix_axis_to passes the same
    // array for both.
    const f32 x = dot3(v, a[0]), y = dot3(v, a[1]), z = dot3(v, a[2]);
    set3(out, x, y, z);
    out[3] = 0.0f;
}

// first is the angle out of the XY plane and second the angle from Y within it; (0, 1, 0) gives 0
// for both.
void CalcAxisYtoVecZX(const f32* v, s32* first, s32* second) {
    *first = s16(gArcTan2(v[2], std::sqrt(v[0] * v[0] + v[1] * v[1])));
    *second = s16(gArcTan2(v[0], v[1]));
}

void CalcAxisZtoVecYX(const f32* v, s32* first, s32* second) {
    *first = s16(gArcTan2(v[1], std::sqrt(v[2] * v[2] + v[0] * v[0])));
    *second = s16(gArcTan2(v[0], v[2]));
}

// Callers pass a negative d: see the header.
s32 CalcWorldToView(const PlWork* unit, const f32* point, f32* out, f32 d) {
    return world_to_view(camera_of(unit).view, point, out, d);
}

s32 CalcWorldToView2(const struct CameraWork* camera, const f32* point, f32* out, f32 d) {
    return world_to_view(camera->view, point, out, d);
}

s32 CalcViewToWorld(const PlWork* unit, const f32* s, f32* out, f32 z, f32 d) {
    // Avoids the division by zero below and leaves out untouched.
    if (d == 0.0f) return 0;
    const f32 k = (z + d) / d;
    const sceVu0FVECTOR p = {s[0] * k, s[1] * k, z, 1.0f};
    sceVu0FMATRIX inv;
    // The inverse is made in a copy, so the camera's own view matrix stays as it is.
    sceVu0CopyMatrix(inv, camera_of(unit).view);
    gInvertMatrix(inv);
    sceVu0ApplyMatrix(out, inv, p);
    return 1;
}

void MakeMatrixVecYVecZ(const f32* y, const f32* z, sceVu0FMATRIX out) {
    gUnitMatrix();
    // Written first so that parallel or zero inputs leave a unit matrix in out.
    sceVu0UnitMatrix(out);
    f32 x[4], z2[4];
    cross3(y, z, x);
    if (dot3(x, x) <= 0.0f) return;
    // y keeps its direction and z is rebuilt at right angles to it; MakeMatrixVecZVecY favours z
    // instead.
    cross3(x, y, z2);
    cpVu0Normalize(out[0], x);
    cpVu0Normalize(out[1], y);
    cpVu0Normalize(out[2], z2);
}

void MakeMatrixVecZVecY(const f32* z, const f32* y, sceVu0FMATRIX out) {
    gUnitMatrix();
    sceVu0UnitMatrix(out);
    f32 x[4], y2[4];
    cross3(y, z, x);
    if (dot3(x, x) <= 0.0f) return;
    cross3(z, x, y2);
    cpVu0Normalize(out[0], x);
    cpVu0Normalize(out[1], y2);
    cpVu0Normalize(out[2], z);
}

void CalcMatrixVecY(const sceVu0FMATRIX a, const f32* v, sceVu0FMATRIX out) { matrix_axis_to(a, 1, v, out); }
void CalcMatrixVecZ(const sceVu0FMATRIX a, const f32* v, sceVu0FMATRIX out) { matrix_axis_to(a, 2, v, out); }

void CalcMidMatrix(const sceVu0FMATRIX a, const sceVu0FMATRIX b, sceVu0FMATRIX out, f32 rate) {
    KeepCurrent keep;
    f32 axis_z[4], axis_y[4];
    s32 az, ay;
    mid_axes(a, b, axis_z, az, axis_y, ay);
    // Rate 0 keeps the orientation of a and rate 1 reaches that of b. Fractions of an angle unit
    // are dropped.
    const s32 sz = s32(f32(az) * rate), sy = s32(f32(ay) * rate);
    gLoadMatrix(a);
    gRotate(axis_z, sz);
    gRotate(axis_y, sy);
    gGetMatrix(out);
}

s32 CalcMidMatrixAng(const sceVu0FMATRIX a, const sceVu0FMATRIX b, sceVu0FMATRIX out, s32 max_angle) {
    KeepCurrent keep;
    f32 axis_z[4], axis_y[4];
    s32 az, ay, result = 1;
    mid_axes(a, b, axis_z, az, axis_y, ay);
    // Each angle is limited separately. With a limit of 100, angles of 250 and 40 become 100 and
    // 40, and the result is 0 because b was not reached.
    if (max_angle < az) {
        az = max_angle;
        result = 0;
    }
    if (max_angle < ay) {
        ay = max_angle;
        result = 0;
    }
    gLoadMatrix(a);
    gRotate(axis_z, az);
    gRotate(axis_y, ay);
    gGetMatrix(out);
    return result;
}

void GetAngleFromMat(const sceVu0FMATRIX m, s32* out) {
    // The angles come out in the order Z, Y, X.
    out[0] = gArcTan2(m[0][1], m[0][0]);
    out[1] = gArcSin(-m[0][2]);
    out[2] = gArcTan2(m[1][2], m[2][2]);
}

s32 GetPlPartsAngleX(const PlWork* unit, s32 part) {
    // Part 0 has no part before it to measure against.
    if (part < 1 || part >= kPlPartsMax) return 0;
    const f32 (*pb)[4] = unit->parts_mtx[part];
    const f32 (*pa)[4] = unit->parts_mtx[part - 1];
    const f32* o = pb[3];
    f32 y[4], xa[4], ya[4], za[4], n[4];
    for (int j = 0; j < 3; j++) {
        y[j] = (o[j] + pb[1][j]) - o[j];
        xa[j] = (o[j] + pa[0][j]) - o[j];
        ya[j] = (o[j] + pa[1][j]) - o[j];
        za[j] = (o[j] + pa[2][j]) - o[j];
    }
    gVoidUnitVector(y);
    gVoidUnitVector(za);
    gVoidUnitVector(xa);
    // n is at right angles to the previous part's X axis, so the angle lies in that part's YZ
    // plane. When both Y axes agree, n equals za and the angle is 0.
    cross3(xa, y, n);
    gVoidUnitVector(n);
    return -gArcTan2(dot3(n, ya), dot3(n, za));
}

s32 GetPlPartsAngleZ(const PlWork* unit, s32 part) {
    if (part < 1 || part >= kPlPartsMax) return 0;
    const f32 (*pb)[4] = unit->parts_mtx[part];
    const f32 (*pa)[4] = unit->parts_mtx[part - 1];
    const f32* o = pb[3];
    f32 y[4], xa[4], n[4], m[4];
    for (int j = 0; j < 3; j++) {
        y[j] = (o[j] + pb[1][j]) - o[j];
        xa[j] = (o[j] + pa[0][j]) - o[j];
    }
    gVoidUnitVector(y);
    gVoidUnitVector(xa);
    cross3(xa, y, n);
    gVoidUnitVector(n);
    // m is the direction of y with its share along xa removed, so the result is the lean of y
    // towards xa, and 0 when they are at right angles.
    cross3(n, xa, m);
    gVoidUnitVector(m);
    return -gArcTan2(dot3(y, xa), dot3(y, m));
}

s32 VectorTurnToVectorNVEC(const f32* a, const f32* b, f32* axis) {
    const f32 l = std::sqrt(dot3(a, a)) * std::sqrt(dot3(b, b));
    // A zero-length vector counts as already aligned.
    const f32 k = l == 0.0f ? 1.0f : clamp1(dot3(a, b) / l);
    cross3(a, b, axis);
    if (dot3(axis, axis) <= 0.0f) set3(axis, 0, 1, 0);
    return gArcCos(k);
}

s32 VectorTurnToVectorAng(f32* v, const f32* target, s32 max_angle) {
    f32 axis[4];
    s32 angle = VectorTurnToVectorNVEC(v, target, axis);
    s32 result = 1;
    // An angle of 300 with a limit of 100 turns v by 100 and returns 0; 1 means v now points along
    // target.
    if (angle > max_angle) {
        angle = max_angle;
        result = 0;
    }
    turn_vector(v, target, angle);
    return result;
}

void VectorTurnToVectorRate(f32* v, const f32* target, f32 rate) {
    f32 axis[4];
    const s32 angle = VectorTurnToVectorNVEC(v, target, axis);
    turn_vector(v, target, s32(f32(angle) * rate));
}
