// Small services: the perspective set-up by table row, the screen position of
// a world point, the per-frame step of an object along its heading, the
// binding of a model to an object and a cubic spline fit.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PerspectiveRow {
    s32 angle;     // field of view (16-bit angle units)
    f32 aspect;
    f32 near;
    f32 far;
};
static_assert(sizeof(PerspectiveRow) == 16);

extern const PerspectiveRow perspective_tbl[6];
extern const PerspectiveRow perspective_dc_tbl[5];

void RateXZ(ObjWork* wk);
// entry: a model table entry in console memory (or null); i and j pick the
// sub-list of its model list and the part record of that sub-list.
void WorkModelSet(ObjWork* wk, const void* entry, s32 i, s32 j);
s32 GetScreenPos2(const f32* point, f32* out, s32 camera, f32 scale);
void SetPerspective(s32 row);
void SetPerspectiveDC(s32 row);
void SetBackColor(s32 r, s32 g, s32 b);
// points: n vectors (x, y, z read); coef: n - 1 segments of four vectors
// K3, K2, K1, K0 (x, y, z written). 2 <= n <= 16.
void Spline(const f32 (*points)[4], f32 (*coef)[4], s32 n);
// Tridiagonal solve of n equations (1 <= n <= 17); a zero pivot gives 0.
void tri_diag(const f32* a, const f32* b, const f32* c, const f32* d, f32* x, s32 n);
