#include "engine/util.h"

#include <cstring>

#include "engine/gmath.h"
#include "platform/memory.h"
#include "world/camera_work.h"

const PerspectiveRow perspective_tbl[6] = {
    {7464, 1.3333334f, 1.01f, 12000.0f}, {7464, 1.3333334f, 0.01f, 1.0f}, {7464, 1.3333334f, 0.01f, 1.0f},
    {7464, 1.3333334f, 0.01f, 1.0f},     {4096, 0.5f, 1.01f, 12000.0f},   {9102, 1.3333334f, 1.01f, 12000.0f},
};

const PerspectiveRow perspective_dc_tbl[5] = {
    {7464, 1.3333334f, 1.01f, 12000.0f}, {7464, 1.3333334f, 0.01f, 1.0f}, {7464, 1.3333334f, 0.01f, 1.0f},
    {7464, 1.3333334f, 0.01f, 1.0f},     {4096, 0.5f, 1.01f, 12000.0f},
};

void RateXZ(ObjWork* wk) {
    wk->pos[0] += wk->speed * gSin(wk->ang[1]);
    wk->pos[1] += wk->vec[1];
    wk->pos[2] += wk->speed * gCos(wk->ang[1]);
}

// Each field is written only when the one before it is not null; the words
// read are 32-bit console addresses.
void WorkModelSet(ObjWork* wk, const void* entry, s32 i, s32 j) {
    wk->mdl_entry = entry ? ee_addr(entry) : 0;
    if (!wk->mdl_entry) return;
    wk->mdl_list = ee_ld32(ee_ptr(wk->mdl_entry) + 8);
    if (!wk->mdl_list) return;
    wk->mdl_sub = ee_ld32(ee_ptr(wk->mdl_list + u32(i) * 4));
    if (!wk->mdl_sub) return;
    wk->mdl_part = ee_ld32(ee_ptr(wk->mdl_sub + u32(j) * 4));
}

// Result 1: no camera, or the point lies in the camera's z = 0 plane (out's
// x, y, z are 0). Else out = f * (q.x, q.y, q.z) / q.z with q the point in view
// space, and the result is 0 for a point in front of the camera (q.z < 0, the
// cameras being built with gLookAt) and -1 for one behind it. The current
// matrix is not touched.
s32 GetScreenPos2(const f32* point, f32* out, s32 camera, f32 scale) {
    if (camera < 0 || camera >= kCameraWorkCount) {
        out[0] = out[1] = out[2] = 0.0f;
        return 1;
    }
    const sceVu0FVECTOR p = {point[0], point[1], point[2], 1.0f};
    sceVu0FVECTOR q;
    sceVu0ApplyMatrix(q, CameraWork[camera].view, p);
    if (q[2] == 0.0f) {
        out[0] = out[1] = out[2] = 0.0f;
        return 1;
    }
    out[0] = scale * q[0] / q[2];
    out[1] = scale * q[1] / q[2];
    out[2] = scale * q[2] / q[2];
    return q[2] < 0.0f ? 0 : -1;
}

void SetPerspective(s32 row) {
    if (row < 0 || row >= 6) return;
    const PerspectiveRow& r = perspective_tbl[row];
    gMatrixMode(3);
    gUnitMatrix();
    nlPerspective(r.angle, r.aspect, r.near, r.far);
    gMatrixMode(1);
}

void SetPerspectiveDC(s32 row) {
    if (row < 0 || row >= 5) return;
    nlPerspectiveDC(perspective_dc_tbl[row].angle);
}

void SetBackColor(s32, s32, s32) {}

void tri_diag(const f32* a, const f32* b, const f32* c, const f32* d, f32* x, s32 n) {
    if (n < 1 || n > 17) return;
    f32 gamma[17] = {};
    f32 beta = b[0];
    x[0] = beta != 0.0f ? d[0] / beta : 0.0f;
    for (s32 i = 1; i < n; i++) {
        gamma[i] = beta != 0.0f ? c[i - 1] / beta : 0.0f;
        beta = b[i] - a[i] * gamma[i];
        x[i] = beta != 0.0f ? (d[i] - a[i] * x[i - 1]) / beta : 0.0f;
    }
    for (s32 i = n - 2; i >= 0; i--) x[i] -= gamma[i + 1] * x[i + 1];
}

void Spline(const f32 (*points)[4], f32 (*coef)[4], s32 n) {
    if (n < 2 || n > 16) return;
    f32 a[16], b[16], c[16], d[16], tangent[3][16];
    for (int k = 0; k < 3; k++) {
        for (s32 i = 0; i < n; i++) {
            a[i] = 1.0f;
            c[i] = 1.0f;
            b[i] = (i == 0 || i == n - 1) ? 2.0f : 4.0f;
        }
        d[0] = 3.0f * (points[1][k] - points[0][k]);
        for (s32 i = 1; i < n - 1; i++)
            d[i] = 3.0f * ((points[i][k] - points[i - 1][k]) + (points[i + 1][k] - points[i][k]));
        d[n - 1] = 3.0f * (points[n - 1][k] - points[n - 2][k]);
        tri_diag(a, b, c, d, tangent[k], n);
    }
    for (s32 i = 0; i < n - 1; i++) {
        f32(*k4)[4] = coef + i * 4;
        for (int k = 0; k < 3; k++) {
            const f32 p0 = points[i][k], p1 = points[i + 1][k];
            const f32 d0 = tangent[k][i], d1 = tangent[k][i + 1];
            k4[0][k] = 2.0f * (p0 - p1) + d0 + d1;
            k4[1][k] = 3.0f * (p1 - p0) - 2.0f * d0 - d1;
            k4[2][k] = d0;
            k4[3][k] = p0;
        }
    }
}
