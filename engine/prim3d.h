// 3D primitives: billboards, world-space rectangles, ribbons and rectangles
// that cross the water surface, projected with the current view's matrices
// and handed to the 2D strip and fan builders; the perspective transforms
// they use (also used to pan sounds), the aim point of stage set pieces and
// the near-detail distance test of unit models.
//
// Matrices are 4 x 4 f32 with row vectors (row 3 the translation), passed as
// 16 floats. Screen vertices are 2D pixel coordinates: GS x - 1728, GS y - 1936.
#pragma once
#include "engine/prim2d.h"
#include "platform/types.h"

// Output of the projections and vertex input of the 2D strip builders.
struct ScreenVertex {
    s32 x, y, z;
    s32 flags;   // projection flags; NZ: the mean depth index in the first vertex, w elsewhere
};
static_assert(sizeof(ScreenVertex) == 16);

// Projection flags.
enum : u32 {
    kProjOutside = 0x80,   // x or y below 0 or above 4096 (GS), or w below 0
    kProjOnBound = 0x40,   // x or y exactly 0 or 4096, or w exactly 0
    kProjFar = 0x10,       // w beyond the far limit
    kProjNear = 0x20,      // w nearer than the near limit
    kProjScreen = 0x01,    // P_RotTransPers: outside or on a bound
};

u32 P_RotTransPers(s32* out, const f32* matrix, const f32* point);
u32 P_RotTransPersN(s32* out, const f32* matrix, const f32* points, s32 n);
u32 P_RotTransPersNZ(s32* out, const f32* matrix, const f32* points, s32 n);
s32 GetSightPos(f32* vector, const f32* point);
s32 DrawWinChk(const f32* point);
void DrawP_fog_set(s32 ignored, const DrawParamRec* p);

s32 DrawSprite3D(DrawParamRec* p);
s32 DrawSprite3Dx4(DrawParamRec* p);
s32 DrawRectangle3D(DrawParamRec* p);
s32 DrawRectangle3D_BS(DrawParamRec* p);
s32 DrawRectangle3Dx4(DrawParamRec* p);
s32 DrawStripFT3D(DrawParamRec* p);
s32 DrawStripGT3D(DrawParamRec* p);

f32 water_plane(f32* out, const f32* a, const f32* b);

// One section of a split water rectangle: world points (16 bytes each),
// colours and uvs of the six points 0-3 (corners) and 4-5 (crossings).
struct BsWork {
    f32 point[6][4];
    u32 colour[6];
    u32 uv[6];
};
void dr_rct3D_BS_sub(const DrawParamRec* p, const BsWork* work, const s8* indices);

s32 Set_pl_model_flag(const f32* point);
