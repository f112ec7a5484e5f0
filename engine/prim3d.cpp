/*
 * Projects world-space points through the matrices of crr_view and passes the screen vertices to
 * the 2D strip and fan builders. Each 3D builder borrows scratch units with GetTmpSPR, lets a
 * worker in the unnamed namespace fill them, and gives the same number back. A typical worker
 * transforms its points, gives up if one carries a projection flag, sets the fog fields of
 * DrawSystemWork, then calls the 2D builder on a copied record. DrawWinChk picks the layer of
 * translucent primitives from the side of the water they and the camera are on.
 */
#include "engine/prim3d.h"
#include "unit/pl_floor.h"

#include <cmath>
#include <cstdint>

#include "engine/model_env.h"
#include "engine/scheduler.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "world/view_work.h"

namespace {

// Float to integer as the vector unit's conversion would, but saturating:
// out-of-range values clamp and NaN becomes 0.
s32 sat_s32(f32 f) {
    if (!(f == f)) return 0;
    // The bound is 2^31 because INT32_MAX has no exact f32 value. -2^31 has one and may reach the
    // cast, which is undefined for values out of range.
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f < -2147483648.0f) return INT32_MIN;
    return s32(f);
}

// Clamps instead of wrapping: 70000 becomes 65535, where a plain cast would give 4464.
u16 depth_index(s64 v) { return u16(v < 0 ? 0 : v > 0xffff ? 0xffff : v); }

void mul_point(f32* out, const f32* v, const f32* m) {
    // Collected in r first, so out may be the same array as v.
    f32 r[4];
    for (int c = 0; c < 4; c++) r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
    for (int c = 0; c < 4; c++) out[c] = r[c];
}

// out = a then b (a x b with row vectors).
void mul_matrix(f32* out, const f32* a, const f32* b) {
    // Built aside so that out may also be a, as the workers do when they extend m in place.
    f32 r[16];
    for (int i = 0; i < 4; i++) mul_point(r + 4 * i, a + 4 * i, b);
    for (int i = 0; i < 16; i++) out[i] = r[i];
}

// x, y and z are after the perspective divide; w stays undivided, since the near and far limits
// are tested against it.
struct Projected {
    f32 x, y, z, w;
    u32 flags;
};

// A point with w = 0 projects to (0, 0, 0) with its flags set rather than to
// infinities; a NaN coordinate counts as outside.
Projected project(const f32* m, const f32* point) {
    f32 p[4];
    mul_point(p, point, m);
    const f32 q = p[3] != 0.0f ? 1.0f / p[3] : 0.0f;
    Projected r{p[0] * q, p[1] * q, p[2] * q, p[3], 0};
    // Negated in-range tests, because a NaN fails every comparison: written as x < 0 || x > 4096
    // it would pass as inside.
    if (!(r.x >= 0.0f && r.x <= 4096.0f) || !(r.y >= 0.0f && r.y <= 4096.0f) || !(r.w >= 0.0f))
        r.flags |= kProjOutside;
    // The exact bounds count as inside above and get their own flag here, so callers that reject
    // on nonzero flags drop these points too.
    if (r.x == 0.0f || r.x == 4096.0f || r.y == 0.0f || r.y == 4096.0f || r.w == 0.0f) r.flags |= kProjOnBound;
    if (r.w > view_block.far_limit) r.flags |= kProjFar;
    if (r.w < view_block.near_limit) r.flags |= kProjNear;
    return r;
}

// Only the low end is guarded, so b must not be negative. INT32_MIN - 1728 stays at INT32_MIN
// instead of wrapping to a large positive value.
s32 sat_sub(s32 a, s32 b) {
    const s64 d = s64(a) - b;
    return d < INT32_MIN ? INT32_MIN : s32(d);
}

// Moves the origin to the top left of the frame: GS (2048, 2048) becomes (320, 112), the middle of
// 640 x 224. The fourth word is left to the caller.
void to_screen(s32* out, const Projected& r) {
    out[0] = sat_sub(sat_s32(r.x), 1728);
    out[1] = sat_sub(sat_s32(r.y), 1936);
    out[2] = sat_s32(r.z);
}

const f32* mat(f32 (*m)[4]) { return &m[0][0]; }
const f32* mat(const f32 (*m)[4]) { return &m[0][0]; }

// Dropped when the four corners are all off one side of the 640 x 224 frame.
bool off_screen(const ScreenVertex* v, const s32* idx) {
    bool left = true, right = true, above = true, below = true;
    for (int i = 0; i < 4; i++) {
        const ScreenVertex& s = v[idx[i]];
        // The limits are strict, so a corner at exactly 0 or 640 keeps the quad. So does a mix of
        // sides, such as two corners only left and two only above.
        left = left && s.x < 0;
        right = right && s.x > 640;
        above = above && s.y < 0;
        below = below && s.y > 224;
    }
    return left || right || above || below;
}

// Width and height axes of the six orientations, and the unit coordinates of
// the four corners in order.
constexpr s32 kOrientAxes[6][2] = {{0, 1}, {1, 2}, {2, 0}, {1, 0}, {2, 1}, {0, 2}};
// Orientations 0 to 2 use this order and 3 to 5 the turned one, which flips the height coordinate.
// corner_uvs is paired with both by index, so the orders have to change together.
constexpr f32 kCornersUpright[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
constexpr f32 kCornersTurned[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

// The scale-and-pivot matrix of an orientation: local (a, b, 0, 1) lands at
// a x width - px on the width axis and b x height - py on the height axis.
void orient_matrix(f32* s, u32 orientation, f32 width, f32 height, f32 px, f32 py) {
    // Orientation 1 puts width on y and height on z, so local (1, 0, 0, 1) becomes y = width - px,
    // z = -py. The modulo makes 7 act as 1.
    const s32* ax = kOrientAxes[orientation % 6];
    for (int i = 0; i < 16; i++) s[i] = 0.0f;
    s[0 + ax[0]] = width;
    s[4 + ax[1]] = height;
    s[12 + ax[0]] = -px;
    s[12 + ax[1]] = -py;
    s[15] = 1.0f;
}

const f32 (*corners_of(u32 orientation))[2] { return orientation % 6 < 3 ? kCornersUpright : kCornersTurned; }

// The mask keeps the sign bits of a negative u out of v: (-1, 2) packs to 0x0002FFFF, and uv_u
// reads -1 back.
u32 uv_word(s32 u, s32 v) { return (u32(u) & 0xffff) | (u32(v) << 16); }
s32 uv_u(u32 w) { return s16(w & 0xffff); }
s32 uv_v(u32 w) { return s16(w >> 16); }

// uvs of the four corners: (ua, va), (ua, vb), (ub, va), (ub, vb).
void corner_uvs(u32* out, const u32* uvs) {
    const s32 ua = uv_u(uvs[0]), va = uv_v(uvs[0]), ub = uv_u(uvs[1]), vb = uv_v(uvs[1]);
    out[0] = uv_word(ua, va);
    out[1] = uv_word(ua, vb);
    out[2] = uv_word(ub, va);
    out[3] = uv_word(ub, vb);
}

// The four-quad pattern: centre, then eight points around it in units of
// half the size, the first repeated at the end.
constexpr f32 kQuadPattern[10][2] = {{0, 0},  {-1, 1},  {0, 1},   {1, 1},  {1, 0},
                                     {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
// Mirrors one texture region into four quarters: the centre gets (ub, vb), the four corners (ua,
// va), and the edge midpoints one coordinate from each.
void quad_uvs(u32* out, const u32* uvs) {
    const s32 ua = uv_u(uvs[0]), va = uv_v(uvs[0]), ub = uv_u(uvs[1]), vb = uv_v(uvs[1]);
    for (int i = 0; i < 10; i++) {
        const f32 a = kQuadPattern[i][0], b = kQuadPattern[i][1];
        if (i == 0) out[i] = uv_word(ub, vb);
        else if (a != 0 && b != 0) out[i] = uv_word(ua, va);
        else if (a == 0) out[i] = uv_word(ub, va);
        else out[i] = uv_word(ua, vb);
    }
}

// The record handed to the 2D builder: the caller's, with the screen
// vertices, colours and uvs; in layer 1 the depth index and water layer.
DrawParamRec flat_record(const DrawParamRec* p, const ScreenVertex* v, const u32* colours, const u32* uvs, s32 n,
                         s64 depth, const f32* layer_point) {
    // The copy leaves the caller's record untouched, but its vertices point into scratch memory,
    // so it must be used before those units are returned.
    DrawParamRec q = *p;
    q.vertices = v;
    q.offset = nullptr;
    q.colours = colours;
    q.uvs = uvs;
    q.count = u16(n);
    // In other layers the caller's own depth and layer stand.
    if (p->layer == Ot_Translucent) {
        q.depth = depth_index(depth);
        q.layer = u32(DrawWinChk(layer_point));
    }
    return q;
}

// ---- builders on their scratch memory ---------------------------------------------

struct SpriteWork {
    // Points 0 to 3 are the corners; point 4 supplies the depth for all of them.
    f32 point[5][4];
    ScreenVertex screen[5];
    u32 colour[4];
    u32 uv[4];
};
// The bound is the 16 units of 16 bytes that DrawSprite3D reserves. Growing past it means raising
// the counts of both GetTmpSPR and RetTmpSPR there.
static_assert(sizeof(SpriteWork) <= 16 * 16);

// Rotation by r about the view axis, moved to the view-space position q.
void view_plane_point(f32* out, const f32* q, f32 x, f32 y, f32 dz, f32 c, f32 s) {
    out[0] = q[0] + x * c - y * s;
    out[1] = q[1] + x * s + y * c;
    out[2] = q[2] + dz;
    out[3] = 1.0f;
}

// Lays the corners out in view space around the transformed position, so the sprite stays parallel
// to the view plane and rotation only turns it within that plane. Returns 0 when the sprite is
// dropped.
s32 sprite3d(DrawParamRec* p, SpriteWork* w) {
    const f32* pos = static_cast<const f32*>(p->vertices);
    const f32 pw[4] = {pos[0], pos[1], pos[2], 1.0f};
    f32 q[4];
    mul_point(q, pw, mat(crr_view->world_view));
    const f32 sx = p->size[0] * p->scale[0], sy = p->size[1] * p->scale[1];
    const f32 kx = p->pivot[0] * p->scale[0], ky = p->pivot[1] * p->scale[1];
    const f32 c = std::cos(p->rotation), s = std::sin(p->rotation);
    // Same order as corner_uvs. An unscaled 8 x 4 sprite with pivot (4, 2) gets (4, -2), (4, 2),
    // (-4, -2), (-4, 2).
    const f32 corner[4][2] = {{sx - kx, -ky}, {sx - kx, sy - ky}, {-kx, -ky}, {-kx, sy - ky}};
    for (int i = 0; i < 4; i++) view_plane_point(w->point[i], q, corner[i][0], corner[i][1], 0.0f, c, s);
    // The position itself, shifted along view z by an eighth of width plus height: -4 for a 16 x
    // 16 sprite.
    view_plane_point(w->point[4], q, 0.0f, 0.0f, -(sx + sy) / 8.0f, c, s);
    // Point 4 is tested too, so a flag on it alone drops the sprite.
    if (P_RotTransPersN(&w->screen[0].x, mat(crr_view->view_screen), &w->point[0][0], 5)) return 0;
    static constexpr s32 kOuter[4] = {0, 1, 2, 3};
    if (off_screen(w->screen, kOuter)) return 0;
    for (int i = 0; i < 4; i++) {
        w->screen[i].z = w->screen[4].z;
        w->colour[i] = p->colours[0];
    }
    corner_uvs(w->uv, p->uvs);
    DrawP_fog_set(0, p);
    // The shift gives the same index scale as P_RotTransPersNZ: z = 0x200000 becomes 1024.
    DrawParamRec r = flat_record(p, w->screen, w->colour, w->uv, 4, s64(w->screen[4].z) >> 11, pw);
    DrawStripFT2D(&r);
    return 1;
}

struct QuadWork {
    f32 point[10][4];
    ScreenVertex screen[10];
    u32 colour[10];
    u32 uv[10];
};
static_assert(sizeof(QuadWork) <= 29 * 16);

// Indices of the four points in kQuadPattern with both coordinates nonzero; reordering the pattern
// means updating these.
constexpr s32 kQuadOuter[4] = {1, 3, 5, 7};

s32 sprite3dx4(DrawParamRec* p, QuadWork* w) {
    const f32* pos = static_cast<const f32*>(p->vertices);
    const f32 pw[4] = {pos[0], pos[1], pos[2], 1.0f};
    f32 q[4];
    mul_point(q, pw, mat(crr_view->world_view));
    // Halved because the pattern runs from -1 to 1. The pivot is not read: the position is the
    // centre.
    const f32 hx = p->size[0] * p->scale[0] / 2.0f, hy = p->size[1] * p->scale[1] / 2.0f;
    const f32 c = std::cos(p->rotation), s = std::sin(p->rotation);
    // The pattern turned half a turn: it starts at (1, -1).
    for (int i = 0; i < 10; i++)
        view_plane_point(w->point[i], q, -kQuadPattern[i][0] * hx, -kQuadPattern[i][1] * hy,
                         i == 0 ? -(hx + hy) / 2.0f : 0.0f, c, s);
    // Each point keeps its own z here, unlike in sprite3d. The shifted centre of a 16 x 16 sprite
    // lies at -8 from the rim, which makes the fan a shallow pyramid.
    if (P_RotTransPersN(&w->screen[0].x, mat(crr_view->view_screen), &w->point[0][0], 10)) return 0;
    if (off_screen(w->screen, kQuadOuter)) return 0;
    for (int i = 0; i < 10; i++) w->colour[i] = p->colours[0];
    quad_uvs(w->uv, p->uvs);
    DrawP_fog_set(0, p);
    DrawParamRec r = flat_record(p, w->screen, w->colour, w->uv, 10, s64(w->screen[0].z) >> 11, pw);
    DrawFanFT2D(&r);
    return 1;
}

struct RectWork {
    f32 point[4][4];
    ScreenVertex screen[4];
    u32 colour[4];
    u32 uv[4];
};
static_assert(sizeof(RectWork) <= 12 * 16);

s32 rectangle3d(DrawParamRec* p, RectWork* w) {
    f32 m[16];
    orient_matrix(m, p->orientation, p->size[0], p->size[1], p->pivot[0], p->pivot[1]);
    // With row vectors the leftmost matrix acts first: orientation, then the caller's matrix to
    // world space, then the view to the screen.
    mul_matrix(m, m, mat(p->matrix));
    mul_matrix(m, m, mat(crr_view->world_screen));
    const f32(*corner)[2] = corners_of(p->orientation);
    for (int i = 0; i < 4; i++) {
        w->point[i][0] = corner[i][0];
        w->point[i][1] = corner[i][1];
        w->point[i][2] = 0.0f;
        w->point[i][3] = 1.0f;
    }
    if (P_RotTransPersNZ(&w->screen[0].x, m, &w->point[0][0], 4)) return 0;
    static constexpr s32 kOuter[4] = {0, 1, 2, 3};
    if (off_screen(w->screen, kOuter)) return 0;
    for (int i = 0; i < 4; i++) w->colour[i] = p->colours[0];
    corner_uvs(w->uv, p->uvs);
    DrawP_fog_set(0, p);
    // P_RotTransPersNZ left the mean depth index in this flags word, already shifted, so it is not
    // shifted again. The translation row of the matrix is the point tested for water.
    DrawParamRec r = flat_record(p, w->screen, w->colour, w->uv, 4, u32(w->screen[0].flags), p->matrix[3]);
    DrawStripFT2D(&r);
    return 1;
}

struct RectX4Work {
    f32 point[10][4];
    ScreenVertex screen[10];
    u32 colour[10];
    u32 uv[10];
};
static_assert(sizeof(RectX4Work) <= 29 * 16);

s32 rectangle3dx4(DrawParamRec* p, RectX4Work* w) {
    f32 m[16];
    // The pattern is already centred on the origin, so half sizes and a zero pivot are enough; the
    // caller's pivot is not read.
    orient_matrix(m, p->orientation, p->size[0] / 2.0f, p->size[1] / 2.0f, 0.0f, 0.0f);
    mul_matrix(m, m, mat(p->matrix));
    mul_matrix(m, m, mat(crr_view->world_screen));
    for (int i = 0; i < 10; i++) {
        w->point[i][0] = kQuadPattern[i][0];
        w->point[i][1] = kQuadPattern[i][1];
        w->point[i][2] = 0.0f;
        w->point[i][3] = 1.0f;
    }
    if (P_RotTransPersN(&w->screen[0].x, m, &w->point[0][0], 10)) return 0;
    if (off_screen(w->screen, kQuadOuter)) return 0;
    for (int i = 0; i < 10; i++) w->colour[i] = p->colours[0];
    quad_uvs(w->uv, p->uvs);
    DrawP_fog_set(0, p);
    DrawParamRec r = flat_record(p, w->screen, w->colour, w->uv, 10, s64(w->screen[0].z) >> 11, p->matrix[3]);
    DrawFanFT2D(&r);
    return 1;
}

s32 strip3d(DrawParamRec* p, ScreenVertex* screen, s32 (*draw)(DrawParamRec*)) {
    f32 m[16];
    const f32* ref;
    if (p->matrix) {
        mul_matrix(m, mat(p->matrix), mat(crr_view->world_screen));
        ref = p->matrix[3];
    } else {
        // Without a matrix the vertices are already in world space, and the first one decides the
        // water layer for the whole strip. dr_rct3D_BS_sub depends on this.
        const f32* ws = mat(crr_view->world_screen);
        for (int i = 0; i < 16; i++) m[i] = ws[i];
        ref = static_cast<const f32*>(p->vertices);
    }
    // One flagged vertex drops the whole strip; nothing is clipped.
    if (P_RotTransPersNZ(&screen[0].x, m, static_cast<const f32*>(p->vertices), p->count)) return 0;
    DrawParamRec q = *p;
    q.vertices = screen;
    q.offset = nullptr;
    q.matrix = nullptr;
    if (p->layer == Ot_Translucent) {
        DrawSystemWork.alpha_scale_pending = 1;
        // The mean depth index already spans the 8,192 buckets.
        q.depth = depth_index(u32(screen[0].flags));
        q.layer = u32(DrawWinChk(ref));
    }
    DrawP_fog_set(0, p);
    draw(&q);
    return 0;
}

// A unit is 16 bytes, exactly one ScreenVertex, so the vertex count serves as the unit count. The
// result is 0 whether or not the strip was drawn.
s32 strip3d_scratch(DrawParamRec* p, s32 (*draw)(DrawParamRec*)) {
    const s32 n = p->count;
    if (n <= 0) return 0;
    const u32 w = GetTmpSPR(n);
    if (!w) return 0;
    strip3d(p, ee_as<ScreenVertex>(w), draw);
    RetTmpSPR(n);
    return 0;
}

struct BsWhole {
    BsWork world;
    ScreenVertex screen[4];
};
static_assert(sizeof(BsWhole) <= 27 * 16);

// Masks 0 and 15 have no crossing. 6 and 9 pair diagonal corners, which one straight cut cannot
// separate, so kBsSplit has no sections for them.
constexpr s32 kNoSplit[] = {0, 6, 9, 15};

struct BsSplit {
    // The corner pairs whose crossings become points 4 and 5. Sections are strip orders ended by
    // -1, and each starts with a corner, since its first point picks the water layer. With only
    // corner 0 wet, edges 0-1 and 0-2 are cut, giving triangle 0, 4, 5 and the rest as 1, 3, 4, 2,
    // 5.
    s8 edge4[2], edge5[2];
    s8 section1[6], section2[6];
};
// Indexed by the water mask; masks m and 15 - m split alike.
constexpr BsSplit kBsSplit[8] = {
    {{0, 0}, {0, 0}, {-1}, {-1}},
    {{0, 1}, {0, 2}, {0, 4, 5, -1}, {1, 3, 4, 2, 5, -1}},
    {{0, 1}, {1, 3}, {1, 4, 5, -1}, {0, 2, 4, 3, 5, -1}},
    {{0, 2}, {1, 3}, {0, 1, 4, 5, -1}, {2, 3, 4, 5, -1}},
    {{0, 2}, {2, 3}, {2, 4, 5, -1}, {0, 1, 4, 3, 5, -1}},
    {{0, 1}, {2, 3}, {0, 4, 2, 5, -1}, {1, 3, 4, 5, -1}},
    {{0, 0}, {0, 0}, {-1}, {-1}},
    {{1, 3}, {2, 3}, {3, 4, 5, -1}, {0, 1, 2, 4, 5, -1}},
};

// uv at t along the edge from a to b, each coordinate rounded down.
u32 lerp_uv(u32 a, u32 b, f32 t) {
    // From u = 10 to 20 at t = 0.25 the value 12.5 gives 12. floor also takes -0.5 to -1, where a
    // bare cast would give 0.
    const s32 u = s32(std::floor(f32(uv_u(a)) + t * f32(uv_u(b) - uv_u(a))));
    const s32 v = s32(std::floor(f32(uv_v(a)) + t * f32(uv_v(b) - uv_v(a))));
    return uv_word(u, v);
}

s32 rectangle3d_bs(DrawParamRec* p, BsWhole* w) {
    f32 m[16];
    orient_matrix(m, p->orientation, p->size[0], p->size[1], p->pivot[0], p->pivot[1]);
    mul_matrix(m, m, mat(p->matrix));
    const f32(*corner)[2] = corners_of(p->orientation);
    u32 water = 0, height = 0;
    for (int i = 0; i < 4; i++) {
        const f32 local[4] = {corner[i][0], corner[i][1], 0.0f, 1.0f};
        mul_point(w->world.point[i], local, m);
        w->world.colour[i] = p->colours[0];
        // Two masks are kept, one from the water test and one from height alone, because the cut
        // below is made at height 0.
        if (WaterInCheck(w->world.point[i])) water |= 1u << i;
        if (w->world.point[i][1] <= 0.0f) height |= 1u << i;
    }
    corner_uvs(w->world.uv, p->uvs);
    // If the masks differ, for instance with a corner below height 0 that WaterInCheck does not
    // report, a cut at height 0 would not separate wet from dry, so the rectangle is drawn in one
    // piece.
    bool whole = water != height;
    for (s32 k : kNoSplit) whole = whole || water == u32(k);
    if (whole) {
        if (P_RotTransPersNZ(&w->screen[0].x, mat(crr_view->world_screen), &w->world.point[0][0], 4))
            return 0;
        DrawParamRec r = *p;
        r.vertices = w->screen;
        r.offset = nullptr;
        r.colours = w->world.colour;
        r.uvs = w->world.uv;
        r.count = 4;
        r.alpha_mode = 2;
        r.fog_point = nullptr;
        // Depth and layer are replaced whatever layer the caller asked for, unlike in flat_record.
        r.depth = depth_index(u32(w->screen[0].flags));
        r.layer = u32(DrawWinChk(p->matrix[3]));
        DrawP_fog_set(0, &r);
        DrawStripFT2D(&r);
        return 1;
    }
    // Mask 14 uses entry 1: the same edges are cut, only wet and dry trade places.
    const BsSplit& s = kBsSplit[water < 8 ? water : 15 - water];
    const s8* edges[2] = {s.edge4, s.edge5};
    for (int k = 0; k < 2; k++) {
        const s32 a = edges[k][0], b = edges[k][1];
        // Exactly one end of each listed edge is at or below height 0, so the heights differ and
        // the crossing lies between them.
        const f32 t = water_plane(w->world.point[4 + k], w->world.point[a], w->world.point[b]);
        w->world.colour[4 + k] = p->colours[0];
        w->world.uv[4 + k] = lerp_uv(w->world.uv[a], w->world.uv[b], t);
    }
    // The sections are projected and dropped independently, and 1 is returned even if neither gets
    // drawn.
    dr_rct3D_BS_sub(p, &w->world, s.section1);
    dr_rct3D_BS_sub(p, &w->world, s.section2);
    return 1;
}

}  // namespace

// ---- perspective transforms ------------------------------------------------------

u32 P_RotTransPers(s32* out, const f32* matrix, const f32* point) {
    const Projected r = project(matrix, point);
    to_screen(out, r);
    // Outside and on-bound merge into kProjScreen here, while the N and NZ variants store the raw
    // flags.
    u32 flags = r.flags & (kProjFar | kProjNear);
    if (r.flags & (kProjOutside | kProjOnBound)) flags |= kProjScreen;
    out[3] = s32(flags);
    return flags;
}

u32 P_RotTransPersN(s32* out, const f32* matrix, const f32* points, s32 n) {
    u32 all = 0;
    for (s32 i = 0; i < n; i++) {
        const Projected r = project(matrix, points + 4 * i);
        to_screen(out + 4 * i, r);
        out[4 * i + 3] = s32(r.flags);
        // The union lets a caller reject a whole primitive with one test; the flags of each point
        // remain in its fourth word.
        all |= r.flags;
    }
    return all;
}

u32 P_RotTransPersNZ(s32* out, const f32* matrix, const f32* points, s32 n) {
    if (n <= 0) return 0;
    u32 sum = 0;
    for (s32 i = 0; i < n; i++) {
        const Projected r = project(matrix, points + 4 * i);
        to_screen(out + 4 * i, r);
        // Stops at the first flagged point, leaving the later outputs unwritten, so the array is
        // usable only when 0 is returned.
        if (r.flags) {
            out[4 * i + 3] = s32(r.flags);
            return r.flags;
        }
        out[4 * i + 3] = sat_s32(r.w);
        sum += u32(out[4 * i + 2]);
    }
    // Has to follow the loop, as it replaces the w stored for the first vertex. Four points at z =
    // 0x100000 sum to 0x400000; shifted that is 2048, and divided by 4 the index is 512.
    out[3] = s32((sum >> 11) / u32(n));
    return 0;
}

s32 GetSightPos(f32* vector, const f32* point) {
    const Projected r = project(mat(crr_view->world_screen), point);
    vector[0] = r.x;
    vector[1] = r.y;
    vector[2] = r.z;
    vector[3] = r.w;
    // A flagged point returns 1 with the raw projection left in vector instead of an aim point.
    if (r.flags) return 1;
    // Offsets from the screen centre are scaled and y is flipped: GS (2368, 2160) gives about
    // (0.0525, -0.0392).
    const f32 x = (r.x - 2048.0f) * 0.0001640625f, y = (r.y - 2048.0f) * -0.0003496875f;
    vector[0] = x;
    vector[1] = y;
    vector[2] = -0.1f;
    vector[3] = 1.0f;
    // 0 means within the aim limits; on 1 the vector still holds the unclamped aim point.
    return x < -0.1f || x > 0.1f || y < -0.074f || y > 0.074f ? 1 : 0;
}

// ---- layer and fog -----------------------------------------------------------------

s32 DrawWinChk(const f32* point) {
    if (!crr_view->water) return Ot_Translucent;
    const bool wet = WaterInCheck(point) != 0;
    // Under water only at 1: the flag is -1 until the view's first update.
    if (crr_view->under_water != 1) return wet ? Ot_TranslucentX : Ot_Translucent;
    // A point on the camera's side of the surface goes to Ot_Translucent, one across it to
    // Ot_TranslucentX.
    return wet ? Ot_Translucent : Ot_TranslucentX;
}

void DrawP_fog_set(s32, const DrawParamRec* p) {
    if (!p->fog_point) {
        // Only the pending flag is cleared; fog_set and fog_value keep their last values.
        DrawSystemWork.fog_pending = 0;
        return;
    }
    const u16 c = Fog_coef_calc(p->fog_point);
    DrawSystemWork.fog_pending = 1;
    // The low byte is the set and the high byte the coefficient: 0x8001 means set 1, value 0x80.
    DrawSystemWork.fog_set = u8(c & 0xff);
    DrawSystemWork.fog_value = u8(c >> 8);
}

// ---- builders ------------------------------------------------------------------------

s32 DrawSprite3D(DrawParamRec* p) {
    const u32 w = GetTmpSPR(16);
    // Address 0 means too few units are left; the primitive is skipped and there is nothing to
    // return.
    if (!w) return 0;
    const s32 r = sprite3d(p, ee_as<SpriteWork>(w));
    RetTmpSPR(16);
    return r;
}

s32 DrawSprite3Dx4(DrawParamRec* p) {
    const u32 w = GetTmpSPR(29);
    if (!w) return 0;
    const s32 r = sprite3dx4(p, ee_as<QuadWork>(w));
    RetTmpSPR(29);
    return r;
}

s32 DrawRectangle3D(DrawParamRec* p) {
    const u32 w = GetTmpSPR(12);
    if (!w) return 0;
    const s32 r = rectangle3d(p, ee_as<RectWork>(w));
    RetTmpSPR(12);
    return r;
}

s32 DrawRectangle3D_BS(DrawParamRec* p) {
    // These units stay held while each split section borrows up to five more through
    // DrawStripFT3D. RetTmpSPR only moves a pointer back, so the inner units have to be returned
    // first.
    const u32 w = GetTmpSPR(27);
    if (!w) return 0;
    const s32 r = rectangle3d_bs(p, ee_as<BsWhole>(w));
    RetTmpSPR(27);
    return r;
}

s32 DrawRectangle3Dx4(DrawParamRec* p) {
    const u32 w = GetTmpSPR(20);
    if (!w) return 0;
    const s32 r = rectangle3dx4(p, ee_as<RectX4Work>(w));
    RetTmpSPR(20);
    return r;
}

s32 DrawStripFT3D(DrawParamRec* p) { return strip3d_scratch(p, DrawStripFT2D); }
s32 DrawStripGT3D(DrawParamRec* p) { return strip3d_scratch(p, DrawStripGT2D); }

f32 water_plane(f32* out, const f32* a, const f32* b) {
    const f32 d = std::fabs(b[1] - a[1]);
    // Heights -2 and 6 give t = 2 / 8 = 0.25. The absolute values assume that a and b lie on
    // opposite sides of height 0; a level edge gives t = 0 and the place of a.
    const f32 t = d != 0.0f ? std::fabs(a[1]) / d : 0.0f;
    out[0] = a[0] + t * (b[0] - a[0]);
    out[1] = 0.0f;
    out[2] = a[2] + t * (b[2] - a[2]);
    out[3] = 1.0f;
    return t;
}

void dr_rct3D_BS_sub(const DrawParamRec* p, const BsWork* work, const s8* indices) {
    f32 points[6][4];
    u32 colours[6], uvs[6];
    s32 n = 0;
    // Stops at the -1 terminator; the bound of 6 protects the local arrays if an entry has none.
    for (; n < 6 && indices[n] >= 0 && indices[n] < 6; n++) {
        const s32 k = indices[n];
        for (int c = 0; c < 4; c++) points[n][c] = work->point[k][c];
        colours[n] = work->colour[k];
        uvs[n] = work->uv[k];
    }
    DrawParamRec q = *p;
    q.matrix = nullptr;
    q.vertices = points;
    q.offset = nullptr;
    q.colours = colours;
    q.uvs = uvs;
    q.count = u16(n);
    // Makes strip3d replace depth and layer itself, using the section's first point, since matrix
    // is null.
    q.layer = Ot_Translucent;
    q.alpha_factor = 1.0f;
    q.alpha_mode = 2;
    q.fog_point = nullptr;
    DrawStripFT3D(&q);
}

s32 Set_pl_model_flag(const f32* point) {
    const f32* eye = crr_view->eye;
    const f32 dx = point[0] - eye[0], dy = point[1] - eye[1], dz = point[2] - eye[2];
    // Compares squares and so avoids a root; model_dist_sq has to be a squared distance, and a
    // point exactly at the limit counts as near.
    return dx * dx + dy * dy + dz * dz <= Sys2->model_dist_sq ? 1 : 0;
}
