/*
 * Keeps a current model, view and projection matrix with a stack per mode, and supplies the
 * vector, angle and camera arithmetic around them. gMatrixMode points gMatrixStack.current at one
 * of the three, and the push, pop, load, composition and query functions work on whatever it
 * points to. N_InitMatrix has to run before any push or pop, since it gives the stacks their
 * storage and limits. The look-at functions and cpVu0ViewMatrixUpVector build their cameras
 * through cpVu0CameraMatrix. The projection set-up writes to view_block instead of the stacks.
 */
#include "engine/gmath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/view.h"
#include "world/view_work.h"

GMatrixStackWork gMatrixStack;
sceVu0FMATRIX ViewMatrices[2];
sceVu0FMATRIX ProjectionMatrices[2];

namespace {

using Mat = f32[4][4];

Mat& cur() { return *reinterpret_cast<Mat*>(gMatrixStack.current); }

// The descriptor of the selected mode. A mode outside 0 to 3 works on the
// model matrix (see gMatrixMode), so it uses the model stack's descriptor.
GMatrixStackDesc& desc() {
    const s32 mode = gMatrixStack.mode;
    return gMatrixStack.desc[(mode >= 0 && mode <= 3) ? mode : 1];
}

void copy_m(f32 (*dst)[4], const f32 (*src)[4]) { std::memmove(dst, src, sizeof(Mat)); }

// M := T x M.
void premultiply(const f32 (*t)[4]) { sceVu0MulMatrix(cur(), cur(), t); }

// The result stays in locals until the end, so out may be a or b.
void cross3(const f32* a, const f32* b, f32* out) {
    const f32 x = a[1] * b[2] - a[2] * b[1];
    const f32 y = a[2] * b[0] - a[0] * b[2];
    const f32 z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
f32 len3(const f32* v) { return std::sqrt(dot3(v, v)); }

// v.xyz := src.xyz / length; a zero vector gives zero. Returns the length.
f32 norm3(f32* dst, const f32* src) {
    const f32 l = len3(src);
    if (l == 0.0f) {
        dst[0] = dst[1] = dst[2] = 0.0f;
        return 0.0f;
    }
    dst[0] = src[0] / l;
    dst[1] = src[1] / l;
    dst[2] = src[2] / l;
    return l;
}

// Exact rows for the quarter turns, else sin and cos of the whole value.
void angle_cs(s32 angle, f32& c, f32& s) {
    // The whole s32 is compared, so -0x4000 goes through sin and cos. Without the exact cases the
    // rounded constant would leave a tiny cosine at a quarter turn and tilt the axes.
    switch (angle) {
    case 0x4000: c = 0.0f; s = 1.0f; return;
    case 0x8000: c = -1.0f; s = 0.0f; return;
    case 0xC000: c = 0.0f; s = -1.0f; return;
    default: {
        const f32 r = f32(angle) * kAngleToRadian;
        c = std::cos(r);
        s = std::sin(r);
    }
    }
}

// Rows a and b of M become c*a + s*b and -s*a + c*b.
void rotate_rows(int a, int b, f32 c, f32 s) {
    Mat& m = cur();
    for (int j = 0; j < 4; j++) {
        const f32 ra = m[a][j], rb = m[b][j];
        m[a][j] = c * ra + s * rb;
        m[b][j] = -s * ra + c * rb;
    }
}

// The frame of gRotateV for a direction: rows X, Y, Z and (0, 0, 0, 1).
void direction_frame(const f32* d, f32 (*f)[4]) {
    f32 z[3], a[3], x[3], y[3];
    norm3(z, d);
    // The helper axis must not be parallel to z, so Y serves a direction straight along Z. For d =
    // (2, 0, 0), z is (1, 0, 0), x is (0, 1, 0) and y is (0, 0, 1). A zero d leaves all three axes
    // zero.
    if (d[0] == 0.0f && d[1] == 0.0f) {
        a[0] = 0.0f; a[1] = 1.0f; a[2] = 0.0f;
    } else {
        a[0] = 0.0f; a[1] = 0.0f; a[2] = 1.0f;
    }
    cross3(a, z, x);
    norm3(x, x);
    cross3(z, x, y);
    sceVu0UnitMatrix(f);
    for (int j = 0; j < 3; j++) {
        f[0][j] = x[j];
        f[1][j] = y[j];
        f[2][j] = z[j];
    }
}

void rot_x(f32 (*m)[4], f32 r) {
    const f32 c = std::cos(r), s = std::sin(r);
    sceVu0UnitMatrix(m);
    m[1][1] = c; m[1][2] = s;
    m[2][1] = -s; m[2][2] = c;
}
void rot_y(f32 (*m)[4], f32 r) {
    const f32 c = std::cos(r), s = std::sin(r);
    sceVu0UnitMatrix(m);
    m[0][0] = c; m[0][2] = -s;
    m[2][0] = s; m[2][2] = c;
}
void rot_z(f32 (*m)[4], f32 r) {
    const f32 c = std::cos(r), s = std::sin(r);
    sceVu0UnitMatrix(m);
    m[0][0] = c; m[0][1] = s;
    m[1][0] = -s; m[1][1] = c;
}

}  // namespace

// ---- state and stacks ----------------------------------------------------------------

void N_InitMatrix() {
    GMatrixStackWork& w = gMatrixStack;
    // Modes 0 and 1 share one storage but count their depths separately. The matrices themselves
    // are not set here and keep their contents until something is loaded.
    f32 (*bases[4])[4][4] = {w.stack, w.stack, ViewMatrices, ProjectionMatrices};
    const s16 maxima[4] = {64, 64, 2, 2};
    for (int i = 0; i < 4; i++) {
        w.desc[i].depth = 0;
        w.desc[i].max = maxima[i];
        w.desc[i].base = bases[i];
        w.desc[i].top = bases[i];
    }
    w.mode = 1;
    w.current = w.model;
}

// Any value other than 2 and 3 selects the model matrix. The value is kept as
// given, but only 0 to 3 have stack descriptors: every other value uses the
// model stack's, so a stray mode can never reach past the four descriptors.
void gMatrixMode(s32 mode) {
    gMatrixStack.mode = mode;
    if (mode == 2) gMatrixStack.current = gMatrixStack.view;
    else if (mode == 3) gMatrixStack.current = gMatrixStack.proj;
    else gMatrixStack.current = gMatrixStack.model;
}

void gUnitMatrix() { sceVu0UnitMatrix(cur()); }

// Saves the current matrix without changing it. At full depth top points one past the last slot,
// so the check has to come before the copy.
static s32 push_current() {
    GMatrixStackDesc& d = desc();
    if (d.depth >= d.max) return 0;
    copy_m(*d.top, cur());
    d.depth++;
    d.top = d.base + d.depth;
    return 1;
}

// m is loaded even when the stack was full, so a result of 0 means the old matrix was not saved
// and must not be popped for. A null m leaves the current matrix as it was.
s32 gPushMatrix(const sceVu0FMATRIX m) {
    const s32 r = push_current();
    if (m) copy_m(cur(), m);
    return r;
}

s32 gPushUnitMatrix() {
    const s32 r = push_current();
    sceVu0UnitMatrix(cur());
    return r;
}

void gPushViewMatrix() {
    push_current();
    copy_m(cur(), gMatrixStack.view);
}

// With depth 3 and n 2, depth becomes 1 and slot 1 is loaded, the matrix the second push saved.
// Zero counts as one; n must not be negative. Asking for more than was pushed empties the stack,
// returns 0 and leaves the current matrix alone.
s32 gPopMatrix(s32 n) {
    if (n == 0) n = 1;
    GMatrixStackDesc& d = desc();
    if (d.depth < n) {
        d.depth = 0;
        d.top = d.base;
        return 0;
    }
    d.depth = s16(d.depth - n);
    d.top = d.base + d.depth;
    copy_m(cur(), *d.top);
    return 1;
}

void gGetPushedMatrix(sceVu0FMATRIX m) {
    GMatrixStackDesc& d = desc();
    if (d.depth <= 0) return;  // nothing pushed: nothing to copy
    copy_m(m ? m : cur(), d.base[d.depth - 1]);
}

f32 (*gGetMatrix(sceVu0FMATRIX m))[4] {
    copy_m(m, cur());
    return m;
}

f32* gGetMatrix33(f32* out9) {
    const Mat& m = cur();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out9[i * 3 + j] = m[i][j];
    return out9;
}

f32 (*gGetMatrix33on44(sceVu0FMATRIX m))[4] {
    const Mat& c = cur();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = c[i][j];
    return m;
}

void gLoadMatrix(const sceVu0FMATRIX m) { copy_m(cur(), m); }

// Replaces the axes only: the translation in row 3 survives, and column 3 is cleared so that the
// axes stay directions.
void gLoadMatrix33on44(const sceVu0FMATRIX m) {
    Mat& c = cur();
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) c[i][j] = m[i][j];
        c[i][3] = 0.0f;
    }
}

// ---- composition -------------------------------------------------------------------

void gMultiMatrix(const sceVu0FMATRIX a) { premultiply(a); }

// Only row 3 of T x M differs from M. The offset runs along the current axes: after gScale(2, 2,
// 2) on a unit matrix, gTranslate(1, 0, 0) puts 2 in m[3][0].
void gTranslate(f32 x, f32 y, f32 z) {
    Mat& m = cur();
    for (int j = 0; j < 4; j++) m[3][j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
}

void gTranslateV(const f32* v) { gTranslate(v[0], v[1], v[2]); }

void gScale(f32 x, f32 y, f32 z) {
    Mat& m = cur();
    for (int j = 0; j < 4; j++) {
        m[0][j] *= x;
        m[1][j] *= y;
        m[2][j] *= z;
    }
}

void gRotateAX(s32 angle) {
    f32 c, s;
    angle_cs(angle, c, s);
    rotate_rows(1, 2, c, s);
}

void gRotateAY(s32 angle) {
    f32 c, s;
    angle_cs(angle, c, s);
    rotate_rows(2, 0, c, s);  // r0 := c*r0 - s*r2, r2 := s*r0 + c*r2
}

void gRotateAZ(s32 angle) {
    f32 c, s;
    angle_cs(angle, c, s);
    rotate_rows(0, 1, c, s);
}

// M := B' x RotX(angle) x B x M, B the orthonormal basis (axis, u, axis x u).
void gRotate(f32* axis, s32 angle) {
    // The caller's array is normalised in place. A zero axis would leave B without axes and turn
    // rows 0 to 2 of M into zeros.
    norm3(axis, axis);
    const f32 zaxis[3] = {0.0f, 0.0f, 1.0f};
    const f32 xaxis[3] = {1.0f, 0.0f, 0.0f};
    f32 u[3], w[3];
    cross3(axis, zaxis, u);
    // The squared length of u is the squared sine of the angle between axis and Z, so within about
    // 6 degrees of Z the X axis is used instead.
    if (dot3(u, u) < 0.01f) cross3(axis, xaxis, u);
    norm3(u, u);
    cross3(axis, u, w);
    Mat b, bt, r, t;
    sceVu0UnitMatrix(b);
    for (int j = 0; j < 3; j++) {
        b[0][j] = axis[j];
        b[1][j] = u[j];
        b[2][j] = w[j];
    }
    sceVu0TransposeMatrix(bt, b);
    rot_x(r, f32(s16(angle)) * kAngleToRadian);
    sceVu0MulMatrix(t, r, bt);  // bt x r
    sceVu0MulMatrix(t, b, t);   // (bt x r) x b
    premultiply(t);
}

// F' takes the from direction to Z and G takes Z to the to direction, so their product turns one
// onto the other. The roll depends on the helper axis in direction_frame. Neither vector may be
// zero, or its frame has no axes.
void gRotateV(const f32* from, const f32* to) {
    Mat f, g, ft, t;
    direction_frame(from, f);
    direction_frame(to, g);
    sceVu0TransposeMatrix(ft, f);
    sceVu0MulMatrix(t, g, ft);  // ft x g
    Mat& m = cur();
    f32 r3[4];
    std::memcpy(r3, m[3], sizeof r3);
    premultiply(t);
    std::memcpy(m[3], r3, sizeof r3);
}

// zd runs from the target back to the eye, and yd is the part of up perpendicular to it, scaled.
// For eye (0, 0, 5), the origin as target and up Y, yd is (0, 25, 0) and the target lands at view
// z -5. The view is composed, not loaded, so a plain camera needs gUnitMatrix first. With up
// parallel to zd the x and y axes become zero.
void gLookAtUp(const f32* eye, const f32* target, const f32* up) {
    f32 zd[4], tmp[3], yd[4];
    for (int j = 0; j < 3; j++) zd[j] = eye[j] - target[j];
    zd[3] = 0.0f;
    cross3(up, zd, tmp);
    cross3(zd, tmp, yd);
    yd[3] = 0.0f;
    Mat v;
    cpVu0CameraMatrix(v, eye, zd, yd);
    premultiply(v);
}

void gLookAt(const f32* eye, const f32* target, const f32*) {
    const f32 up[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    gLookAtUp(eye, target, up);
}

// ---- queries -------------------------------------------------------------------------

void gCalcPoint(const f32* p, f32* out) {
    const sceVu0FVECTOR q = {p[0], p[1], p[2], 1.0f};
    sceVu0ApplyMatrix(out, cur(), q);
}

void gCalcPoints(const sceVu0FVECTOR* in, sceVu0FVECTOR* out, s32 n) {
    for (s32 i = 0; i < n; i++) gCalcPoint(in[i], out[i]);
}

void gCalcVector(const f32* v, f32* out) {
    const sceVu0FVECTOR q = {v[0], v[1], v[2], 0.0f};
    sceVu0ApplyMatrix(out, cur(), q);
}

void gGetTranslate(f32* v) {
    for (int j = 0; j < 3; j++) v[j] = cur()[3][j];
}

void gSetTranslate(const f32* v) {
    for (int j = 0; j < 3; j++) cur()[3][j] = v[j];
}

// ---- matrix helpers -------------------------------------------------------------------

f32 gInvertMatrix(sceVu0FMATRIX m) {
    // The inversion holds for orthonormal axes: the 3x3 part is transposed, and unit axes with
    // translation (1, 2, 3) give (-1, -2, -3). The returned value does not steer it; m is
    // overwritten even when that is 0.
    const f32 *r0 = m[0], *r1 = m[1], *r2 = m[2], *r3 = m[3];
    const f32 d = r0[0] * r1[1] * r2[2] * r3[3] + r0[1] * r1[2] * r2[3] * r3[0] + r0[2] * r1[3] * r2[0] * r3[1] +
                  r0[3] * r1[0] * r2[1] * r3[2] - r0[0] * r1[3] * r2[2] * r3[1] - r0[1] * r1[0] * r2[3] * r3[2] -
                  r0[2] * r1[1] * r2[0] * r3[3] - r0[3] * r1[2] * r2[1] * r3[0];
    Mat r;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) r[i][j] = m[j][i];
        r[i][3] = 0.0f;
    }
    for (int j = 0; j < 3; j++) r[3][j] = -dot3(m[3], m[j]);
    r[3][3] = m[3][3];
    copy_m(m, r);
    return d == 0.0f ? 0.0f : d;
}

// Putting the axes in columns inverts the rotation, and row 3 brings the eye to the origin. yd
// need only be roughly up, since y is rebuilt from z and x, but it must not be parallel to zd.
void cpVu0CameraMatrix(sceVu0FMATRIX out, const f32* eye, const f32* zd, const f32* yd) {
    f32 x[3], y[3], z[3];
    cross3(yd, zd, x);
    norm3(x, x);
    norm3(z, zd);
    cross3(z, x, y);
    for (int i = 0; i < 3; i++) {
        out[i][0] = x[i];
        out[i][1] = y[i];
        out[i][2] = z[i];
        out[i][3] = 0.0f;
    }
    out[3][0] = -dot3(x, eye);
    out[3][1] = -dot3(y, eye);
    out[3][2] = -dot3(z, eye);
    out[3][3] = 1.0f;
}

void cpVu0ViewMatrixUpVector(sceVu0FMATRIX view, sceVu0FMATRIX vs_out, sceVu0FMATRIX vc_out, f32* fwd,
                             const sceVu0FMATRIX vs, const sceVu0FMATRIX vc, const f32* eye, const f32* at,
                             const f32* up) {
    f32 f[4], t[3], yd[3];
    for (int j = 0; j < 3; j++) f[j] = at[j] - eye[j];
    norm3(f, f);
    f[3] = 1.0f;
    std::memcpy(fwd, f, sizeof f);
    // f points away from the viewer, unlike zd in gLookAtUp, so points in front get positive view
    // z. The two cross products reverse up, so view y runs downward while x stays to the right.
    cross3(f, up, t);
    cross3(f, t, yd);
    cpVu0CameraMatrix(view, eye, f, yd);
    sceVu0MulMatrix(vs_out, vs, view);  // view x vs: the view acts first
    sceVu0MulMatrix(vc_out, vc, view);
}

// Rotations are appended, giving s x RotX x RotY x RotZ, so s acts first and its translation turns
// too. rot is in radians. Working in t lets out be s.
void cpVu0RotMatrixXYZ(sceVu0FMATRIX out, const sceVu0FMATRIX s, const f32* rot) {
    Mat r, t;
    copy_m(t, s);
    rot_x(r, rot[0]);
    sceVu0MulMatrix(t, r, t);
    rot_y(r, rot[1]);
    sceVu0MulMatrix(t, r, t);
    rot_z(r, rot[2]);
    sceVu0MulMatrix(t, r, t);
    copy_m(out, t);
}

void cpVu0ScaleMatrix(sceVu0FMATRIX out, const sceVu0FMATRIX s, const f32* scale) {
    Mat t;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) t[i][j] = s[i][j] * scale[i];
    std::memcpy(t[3], s[3], sizeof t[3]);
    copy_m(out, t);
}

void cpVu0Normalize(f32* out, const f32* v) {
    norm3(out, v);
    out[3] = 0.0f;
}

// ---- vectors ---------------------------------------------------------------------------

void gAddVector(f32* a, const f32* b) { sceVu0AddVector(a, a, b); }
void gSubVector(f32* a, const f32* b) { sceVu0SubVector(a, a, b); }
void gAddVector3op(f32* d, const f32* a, const f32* b) { sceVu0AddVector(d, a, b); }
void gSubVector3op(f32* d, const f32* a, const f32* b) { sceVu0SubVector(d, a, b); }

void gGetAverageVector(const f32* a, const f32* b, f32* out, f32 fa, f32 fb) {
    for (int j = 0; j < 4; j++) out[j] = fa * a[j] + fb * b[j];
}

void gScaleVector(f32* d, const f32* v, f32 s) {
    for (int j = 0; j < 3; j++) d[j] = s * v[j];
}

// (3, 0, 4) with length 10 gives (6, 0, 8) and returns the old length, 5. Unlike norm3, a zero
// vector leaves d unwritten.
f32 gScaleUnitVector(f32* d, const f32* v, f32 length) {
    const f32 l = len3(v);
    if (l == 0.0f) return 0.0f;
    const f32 k = length / l;
    for (int j = 0; j < 4; j++) d[j] = v[j] * k;
    return l;
}

f32 gUnitVector(f32* v) { return norm3(v, v); }
f32 gUnitVectorsd(const f32* src, f32* dst) { return norm3(dst, src); }
void gVoidUnitVector(f32* v) { norm3(v, v); }

// The normal faces the side from which the points run counterclockwise: (0, 0, 0), (1, 0, 0), (0,
// 1, 0) gives (0, 0, 1). Points on one line return 0 and zero out.
s32 gUnitNormalVectorCCW(const f32* p0, const f32* p1, const f32* p2, f32* out) {
    f32 a[3], b[3], n[3];
    for (int j = 0; j < 3; j++) {
        a[j] = p1[j] - p0[j];
        b[j] = p2[j] - p1[j];
    }
    cross3(a, b, n);
    return norm3(out, n) == 0.0f ? 0 : 1;
}

void gOuterProduct(const f32* a, const f32* b, f32* out) { cross3(a, b, out); }
f32 gInnerProduct(const f32* a, const f32* b) { return dot3(a, b); }
f32 gScalor(const f32* v) { return len3(v); }

f32 gLength(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return len3(d);
}

// ---- scalars ---------------------------------------------------------------------------

f32 Angle2RadianClamp(s32 a) { return f32(s16(a)) * kAngleToRadian; }

// The cast wraps any angle into one turn, so -0x4000 becomes 0xC000. Half a turn returns an exact
// 0, which the rounded constant would miss.
f32 gSin(s32 a) {
    const u16 bits = u16(a);
    if (bits == 0x8000) return 0.0f;
    return std::sin(f32(bits) * kAngleToRadian);
}

f32 gCos(s32 a) {
    const u16 bits = u16(a);
    if (bits == 0x4000 || bits == 0xC000) return 0.0f;
    return std::cos(f32(bits) * kAngleToRadian);
}

f32 gTan(s32 a) { return std::tan(f32(a) * kAngleToRadian); }

// Radians to angle units, truncated toward zero (the result is always within
// a turn, so the conversion cannot overflow).
static s32 to_angle(f32 r) { return s32(r * kRadianToAngle); }

// A sine or cosine a hair past 1 (a dot product of unit vectors, rounded) is
// taken as 1: its arc is a quarter or half turn or none, not a NaN.
s32 gArcSin(f32 x) { return to_angle(std::asin(std::clamp(x, -1.0f, 1.0f))); }
s32 gArcCos(f32 x) { return to_angle(std::acos(std::clamp(x, -1.0f, 1.0f))); }
s32 gArcTan(f32 x) { return to_angle(std::atan(x)); }
// Results are signed: y = -1 with x = 0 comes out near -0x4000, not 0xC000.
s32 gArcTan2(f32 y, f32 x) { return to_angle(std::atan2(y, x)); }

f32 gAbs(f32 x) { return std::fabs(x); }
f32 gSqrt(f32 x) { return std::sqrt(std::fabs(x)); }
f32 gAbsSqrt(f32 x) { return std::sqrt(std::fabs(x)); }
f32 gRoundUp(f32 x) { return x > 0.0f ? std::ceil(x) : std::floor(x); }
f32 gRoundOff(f32 x) { return std::trunc(x); }
f32 gPow(f32 x, f32 y) { return std::pow(x, y); }

// ---- projection --------------------------------------------------------------------------

static f32 screen_distance_of(s32 angle) {
    // The factor is pi, not 2*pi, over 65536, so the tangent is of half the angle. At 0x4000 that
    // is 45 degrees and the distance is 224. The angle must not be 0.
    return 224.0f / std::tan(f32(angle) * (3.14159265f / 65536.0f));
}

void nlPerspective(s32 angle, f32, f32, f32) {
    view_block.screen_distance = screen_distance_of(angle);
    P_SetViewScreenClipMatrix(&view_block.view[0], 4095.0f, 4095.0f, 2048.0f, 2048.0f);
}

// Both views share one screen distance. The calls differ only in 1888 and 2208, which lie 160
// either side of the 2048 nlPerspective passes.
void nlPerspectiveDC(s32 angle) {
    view_block.screen_distance = screen_distance_of(angle);
    P_SetViewScreenClipMatrix(&view_block.view[1], 2047.0f, 4095.0f, 1888.0f, 2048.0f);
    P_SetViewScreenClipMatrix(&view_block.view[2], 2047.0f, 4095.0f, 2208.0f, 2048.0f);
}
