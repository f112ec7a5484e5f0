// The VU0 macro-mode vertex pipelines: strips transformed, lit and projected
// on the main processor and sent to the GS as ready-made packets, with exact
// clipping of the triangles that cross the view volume (each is cut into a
// convex polygon and drawn as a triangle fan).
//
// Packet layout (16-byte qwords, n vertices):
//   0      DMA END tag with interrupt, count 3n + 6; upper half two VIF NOPs
//   1      VIF NOP, NOP, FLUSHA, DIRECT 3n + 5
//   2      GIF tag: 3 loops of A+D
//   3-5    CLAMP_1, TEX0_1, ALPHA_1
//   6      GIF tag: n loops, EOP, PRIM (strip or fan), registers ST, RGBAQ, XYZF2
//   7...   n vertices of three qwords each
#pragma once
#include <cstddef>

#include "engine/light.h"
#include "engine/light_matrix.h"
#include "engine/vram.h"
#include "platform/types.h"
#include "platform/vu0.h"

// One input vertex (64 bytes, in strip order).
struct Vu0Vertex {
    sceVu0FVECTOR pos;      // x, y, z; w 0.0, or 32768.0 where no triangle ends
    sceVu0FVECTOR normal;   // x, y, z; w the winding sign (+1 or -1)
    sceVu0FVECTOR colour;   // R, G, B, A, 0 to 255
    sceVu0FVECTOR st;       // s, t, q
};
static_assert(sizeof(Vu0Vertex) == 64);

// One polygon vertex of the clipper (48 bytes).
struct ScisVertex {
    sceVu0FVECTOR clip;     // clip-space position
    sceVu0FVECTOR colour;
    sceVu0FVECTOR st;
};
static_assert(sizeof(ScisVertex) == 48);

constexpr s32 kScisBuffVerts = 27;
constexpr s32 kScisMaxDrawn = 8;         // the most vertices a 31-qword polygon packet holds
constexpr u32 kScisAreaPerVertex = 496;  // scissor area the caller reserves per vertex
constexpr f32 kVu0NoKick = 32768.0f;
// The longest strip one packet can carry (the GIF loop count and the DMA and
// DIRECT counts are 15 and 16 bits wide).
constexpr s32 kVu0MaxVerts = 10920;

// The clipper's two polygon buffers and the vertex count of the polygon.
extern ScisVertex Scissor_Buff[2][kScisBuffVerts];
extern s32 trifan_length;

// Writes qwords 0 to 6 of a strip packet for n vertices at `packet` (console
// address); returns the address of the first vertex.
u32 cpVu0mcInit(const VramW* texture, u32 packet, s32 n, s32 clamp);

// Lit strip pipeline (no clipping: triangles touching an outside vertex are
// not drawn).
void cpVu0mc0001(const PartsMatrixBlock* block, const VramW* texture, const Vu0Vertex* vertices,
                 const PlightInfo* point_light, u32 packet, s32 n, s32 clamp);
// Clipped pipelines: opaque (back faces culled, fog from the curve) and
// translucent (two-sided, alpha from the colour scale, no fog).
void cpVu0mc1002(const PartsMatrixBlock* block, const f32* fog_curve, const VramW* texture,
                 const Vu0Vertex* vertices, u32 packet, u32 scissor, s32 n, s32 clamp);
void cpVu0mc1006(const PartsMatrixBlock* block, const f32* fog_curve, const VramW* texture,
                 const Vu0Vertex* vertices, u32 packet, u32 scissor, s32 n, s32 clamp);

// Fog word from the curve (base, slope, minimum, maximum) for q = 1/w.
s32 cpVu0mcFog02(const f32* fog_curve, f32 q);

// Clips one triangle; the polygon is left in Scissor_Buff[1] with
// trifan_length vertices.
void cpVu0mcScisCore(s32 ignored, const sceVu0FVECTOR* colours, const sceVu0FVECTOR* st,
                     const sceVu0FVECTOR* clip);
// One clip step for the edge from `a` to a + 1; returns the vertices written.
// side 0 keeps c <= w, side 1 keeps c >= -w; axis 0 x, 1 y, 2 z.
s32 clip_inter(const ScisVertex* a, ScisVertex* out, s32 axis, s32 side);
void interpolate(const ScisVertex* a, const ScisVertex* b, ScisVertex* out, s32 side, s32 axis);

// Builds and queues a fan packet for the polygon of trifan_length vertices.
// fog_mode 2 takes the fog from the curve, any other value fog 255.
void DrawScissorPolygon(const f32* fog_curve, const VramW* texture, const ScisVertex* polygon, u32 packet,
                        s32 clamp, s32 fog_mode);

// ---- the VU0 model pass ---------------------------------------------------------

// The six clip words a scissor put names (its put record's unit-or-clip
// word holds their console address), in the order the clipped pipelines
// take them.
struct Vu0ClipWords {
    u32 texture;    // VramW
    u32 vertices;   // Vu0Vertex array, 16-byte aligned
    u32 packet;     // strip packet area: 3n + 7 qwords, 16-byte aligned
    u32 scissor;    // scissor area: kScisAreaPerVertex bytes per vertex, 16-byte aligned
    s32 count;      // n, the strip's vertices
    s32 clamp;      // 0: clamp the texture in both directions, else repeat
};
static_assert(sizeof(Vu0ClipWords) == 24);

struct WuMdlRecord;
// Draws a put record marked for VU0 with its clip words: cpVu0mc1002 for the
// opaque pass (fog: the fog curve of the record's fog set), cpVu0mc1006 for
// the translucent one. A record whose words, vertices or areas do not lie
// in console memory, or whose count no packet can carry, draws nothing (a
// log line). Returns 1 when the strip went to the pipeline, else 0.
s32 cpVu0mcPut(const WuMdlRecord* r, const f32* fog, s32 translucent);
