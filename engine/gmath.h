// The matrix and vector library: the current model, view and projection
// matrices with a stack for each, transforms composed onto the current matrix,
// vector operations, angle and rounding helpers and the camera builders.
//
// Conventions:
// - Row vectors: a point p maps to p x M = p.x*r0 + p.y*r1 + p.z*r2 + p.w*r3;
//   rows 0-2 are the axes, row 3 the translation. A x B is the ordinary product
//   of the row arrays, so p x (A x B) applies A first.
// - Every transform T applied to the current matrix M sets M := T x M: it acts
//   in the local frame, before what M already holds.
// - Rotations are right-handed. Angles are unsigned 16-bit fractions of a turn
//   (0x4000 a quarter turn) held in s32, converted with 2*pi/65536.
// - gLookAt/gLookAtUp build cameras with x right, y up and z toward the viewer:
//   points in front of such a camera have negative view z.
// - Normalising a zero-length vector gives (0, 0, 0).
//
// The state (gMatrixStack and the view and projection stacks) is ordinary
// global memory; the game task is its only user.
#pragma once
#include "platform/types.h"
#include "platform/vu0.h"

constexpr f32 kAngleToRadian = 9.5873795e-5f;   // 2*pi / 65536
constexpr f32 kRadianToAngle = 10430.379f;      // 65536 / (2*pi)

// ---- state -----------------------------------------------------------------
struct GMatrixStackDesc {
    s16 depth;                   // matrices pushed
    s16 max;                     // capacity
    f32 (*base)[4][4];           // first slot
    f32 (*top)[4][4];            // the slot the next push writes (base + depth)
};

struct GMatrixStackWork {
    sceVu0FMATRIX model;         // current model matrix (modes 0 and 1)
    sceVu0FMATRIX view;          // current view matrix (mode 2)
    sceVu0FMATRIX proj;          // current projection matrix (mode 3)
    GMatrixStackDesc desc[4];    // one per mode 0 to 3
    s32 mode;                    // selected mode
    f32 (*current)[4];           // the current matrix of that mode
    sceVu0FMATRIX stack[64];     // model stack storage (modes 0 and 1)
};

extern GMatrixStackWork gMatrixStack;
extern sceVu0FMATRIX ViewMatrices[2];
extern sceVu0FMATRIX ProjectionMatrices[2];

// ---- state and stacks ------------------------------------------------------------
void N_InitMatrix();
void gMatrixMode(s32 mode);
void gUnitMatrix();
s32 gPushMatrix(const sceVu0FMATRIX m);   // m may be null
s32 gPushUnitMatrix();
void gPushViewMatrix();
s32 gPopMatrix(s32 n);
void gGetPushedMatrix(sceVu0FMATRIX m);   // m may be null: into the current matrix
f32 (*gGetMatrix(sceVu0FMATRIX m))[4];
f32* gGetMatrix33(f32* out9);
f32 (*gGetMatrix33on44(sceVu0FMATRIX m))[4];
void gLoadMatrix(const sceVu0FMATRIX m);
void gLoadMatrix33on44(const sceVu0FMATRIX m);

// ---- composition onto the current matrix -------------------------------------------
void gMultiMatrix(const sceVu0FMATRIX a);
void gTranslate(f32 x, f32 y, f32 z);
void gTranslateV(const f32* v);
void gScale(f32 x, f32 y, f32 z);
void gRotateAX(s32 angle);
void gRotateAY(s32 angle);
void gRotateAZ(s32 angle);
void gRotate(f32* axis, s32 angle);
void gRotateV(const f32* from, const f32* to);
void gLookAt(const f32* eye, const f32* target, const f32* unused = nullptr);
void gLookAtUp(const f32* eye, const f32* target, const f32* up);

// ---- queries and transforms with the current matrix ----------------------------------
void gCalcPoint(const f32* p, f32* out);
void gCalcPoints(const sceVu0FVECTOR* in, sceVu0FVECTOR* out, s32 n);
void gCalcVector(const f32* v, f32* out);
void gGetTranslate(f32* v);
void gSetTranslate(const f32* v);

// ---- matrix helpers that do not use the current matrix --------------------------------
f32 gInvertMatrix(sceVu0FMATRIX m);
void cpVu0CameraMatrix(sceVu0FMATRIX out, const f32* eye, const f32* zd, const f32* yd);
void cpVu0ViewMatrixUpVector(sceVu0FMATRIX view, sceVu0FMATRIX vs_out, sceVu0FMATRIX vc_out, f32* fwd,
                             const sceVu0FMATRIX vs, const sceVu0FMATRIX vc, const f32* eye, const f32* at,
                             const f32* up);
void cpVu0RotMatrixXYZ(sceVu0FMATRIX out, const sceVu0FMATRIX s, const f32* rot);
void cpVu0ScaleMatrix(sceVu0FMATRIX out, const sceVu0FMATRIX s, const f32* scale);
void cpVu0Normalize(f32* out, const f32* v);

// ---- vectors (lengths over x, y, z) ------------------------------------------------
void gAddVector(f32* a, const f32* b);
void gSubVector(f32* a, const f32* b);
void gAddVector3op(f32* d, const f32* a, const f32* b);
void gSubVector3op(f32* d, const f32* a, const f32* b);
void gGetAverageVector(const f32* a, const f32* b, f32* out, f32 fa, f32 fb);
void gScaleVector(f32* d, const f32* v, f32 s);
f32 gScaleUnitVector(f32* d, const f32* v, f32 length);
f32 gUnitVector(f32* v);
f32 gUnitVectorsd(const f32* src, f32* dst);
void gVoidUnitVector(f32* v);
s32 gUnitNormalVectorCCW(const f32* p0, const f32* p1, const f32* p2, f32* out);
void gOuterProduct(const f32* a, const f32* b, f32* out);
f32 gInnerProduct(const f32* a, const f32* b);
f32 gScalor(const f32* v);
f32 gLength(const f32* a, const f32* b);

// ---- scalars ---------------------------------------------------------------------
f32 Angle2RadianClamp(s32 a);
f32 gSin(s32 a);
f32 gCos(s32 a);
f32 gTan(s32 a);
s32 gArcSin(f32 x);
s32 gArcCos(f32 x);
s32 gArcTan(f32 x);
s32 gArcTan2(f32 y, f32 x);
f32 gAbs(f32 x);
f32 gSqrt(f32 x);
f32 gAbsSqrt(f32 x);
f32 gRoundUp(f32 x);
f32 gRoundOff(f32 x);
f32 gPow(f32 x, f32 y);

// ---- projection set-up -----------------------------------------------------------
void nlPerspective(s32 angle, f32 aspect, f32 near, f32 far);
void nlPerspectiveDC(s32 angle);
