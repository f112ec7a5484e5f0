/*
 * Checks a loaded floor grid, publishes it, and answers height, normal, slope and slide queries
 * from it. StageHitInit has to accept a file first; it fills g_grid and the floor-data word
 * together, and field_in_check fails once the two disagree. A query tests the field, finds the
 * point's cell, walks that cell's face list and keeps the upward face nearest in height. Queries
 * given a record try the surface it rides on first and fall back to the grid. Slopes then go
 * through check_angle, whose result decides whether check_slide yields an offset.
 */
#include "world/floor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "services/load_map.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"

using namespace vec;

// Indexed by unit_type. The value scales the downward step k in check_slide, so a row of 0 adds no
// downhill motion.
const f32 slide_tbl[43] = {
    0.4f, 0.8f, 0.7f, 0.7f, 0.7f, 0.7f, 0.4f, 0.9f, 0.9f, 0.7f, 0.6f, 0.4f, 0.8f, 0.7f, 0.6f,   // 0x00-0x0e
    0.5f, 0.8f, 2.0f, 0.4f, 0.8f,                                                               // 0x0f-0x13
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                     // 0x14-0x1f
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,                           // 0x20-0x2a
};

namespace {

// The grid StageHitInit checked last; the queries use it while the
// floor-data word of SystemWork still names it.
struct FloorGrid {
    u32 at;               // grid block (console address), 0 none
    const StageHitData* hd;
    const u8* base;       // the grid block
    const u8* faces;      // the face data
    s32 nx, nz;
    f32 ox, oz;
} g_grid;

// Comparing the address ties the cached pointers to the published word: clearing or changing that
// word turns the queries off without touching g_grid.
const FloorGrid* grid() {
    const u32 at = Sys->floor_data;
    return at && at == g_grid.at ? &g_grid : nullptr;
}

// Returns false so that a failed check in grid_ok can log and leave in one statement.
bool refuse(u32 file, const char* why, u32 a = 0, u32 b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, why, a, b);
    kx_log("floor", "the floor grid of %s is refused: %s; no floor is published", archive_origin(file).c_str(), text);
    return false;
}

// Every count, table, list and face of the file lies inside it; faces have
// a normal.
// The end of a floor file: the load region that begins at it (the stage's
// and the demo scenes' floor buffers), else the room a load there may fill.
u32 floor_file_end(u32 file) {
    u32 end = 0;
    // Several regions can begin at the same address, also across the tables; the smallest end is
    // kept, which is the strictest limit for the checks that follow.
    auto scan = [&](const LoadRegion* r, std::size_t n) {
        for (std::size_t i = 0; i < n; i++)
            if (r[i].start == file && (!end || r[i].end < end)) end = r[i].end;
    };
    scan(kLoadRegionsUnits, std::size(kLoadRegionsUnits));
    scan(kLoadRegionsScenes, std::size(kLoadRegionsScenes));
    scan(kLoadRegionsBattle, std::size(kLoadRegionsBattle));
    scan(kLoadRegionsStaging, std::size(kLoadRegionsStaging));
    return end ? end : load_region_end(file);
}

// The order of the checks matters: each offset is tested before anything is read through it, so
// the later queries can follow the file's offsets without testing them again.
bool grid_ok(u32 file) {
    const u32 end = floor_file_end(file);
    if (!end) return refuse(file, "it lies in no load region");
    const u64 size = u64(end) - file;
    if (size < kFloorLead + sizeof(StageHitData)) return refuse(file, "the region holds no grid header");
    const u64 room = size - kFloorLead;   // bytes from the grid block on
    const u8* base = ee_ptr(file + kFloorLead);
    StageHitData hd;
    std::memcpy(&hd, base, sizeof hd);
    if (hd.nx < 0 || hd.nz < 0) return refuse(file, "negative cell counts (%d along X, %d along Z)", u32(hd.nx), u32(hd.nz));
    // A space stage's grid has no cells; a ground stage stands on its grid.
    if ((hd.nx == 0 || hd.nz == 0) && !Sys->space_stage)
        return refuse(file, "an empty grid (%d x %d cells) for a ground stage", u32(hd.nx), u32(hd.nz));
    const u64 cells = u64(hd.nx) * u64(hd.nz);
    // The sum is made in 64 bits. Even two counts of 0x7fffffff and the largest offset stay below
    // 2^64, so a huge grid cannot wrap round and pass.
    if ((hd.cells & 3) || hd.cells + cells * 4 > room)
        return refuse(file, "the cell table at 0x%x (%u cells) leaves the file", hd.cells, u32(cells));
    if ((hd.faces & 3) || hd.faces > room) return refuse(file, "the face data at 0x%x leaves the file", hd.faces);
    const u64 face_room = room - hd.faces;
    for (u64 c = 0; c < cells; c++) {
        const u32 list = ee_ld32(base + hd.cells + 4 * c);
        if (list & 3) return refuse(file, "cell %u: its list at 0x%x is not word aligned", u32(c), list);
        for (u64 at = list;; at += 4) {
            // Tested before each word is read, so a list without its end word stops at the end of
            // the region.
            if (at + 4 > room) return refuse(file, "cell %u: its list at 0x%x runs out of the file before its end word", u32(c), list);
            const u32 face = ee_ld32(base + at);
            if (face == kFloorListEnd) break;
            // Face offsets count from the face data, not from the grid block, hence the separate
            // room; a whole 0x48-byte record must fit.
            if ((face & 3) || face + u64(sizeof(FloorFace)) > face_room)
                return refuse(file, "cell %u: face 0x%x leaves the file", u32(c), face);
            const FloorFace* f = reinterpret_cast<const FloorFace*>(base + hd.faces + face);
            if (f->n[0] == 0.0f && f->n[1] == 0.0f && f->n[2] == 0.0f)
                return refuse(file, "face 0x%x has a zero normal (cell %u)", face, u32(c));
            if (!std::isfinite(f->n[0]) || !std::isfinite(f->n[1]) || !std::isfinite(f->n[2]) || !std::isfinite(f->d))
                return refuse(file, "face 0x%x has a normal or plane that is not a number (cell %u)", face, u32(c));
        }
    }
    return true;
}

// The tolerance of the edge values: two products whose single-precision bit
// patterns are neighbours count as equal.
bool neighbours(f32 a, f32 b) {
    // The bit patterns of neighbouring floats of one sign differ by 1, as with 0x3f800000 and
    // 0x3f800001. Identical values give 0 and return false, which is harmless because their
    // difference is already 0. The subtraction is 64-bit so that opposite signs cannot overflow
    // it.
    s32 ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    const s64 d = s64(ia) - s64(ib);
    return d == 1 || d == -1;
}

// Twice the signed area of the triangle u, v, p: the sign tells the side of the edge, and 0 means
// on its line.
f32 edge_value(f32 us, f32 ut, f32 vs, f32 vt, f32 ps, f32 pt, bool tolerance) {
    const f32 a = (us - ps) * (vt - pt);
    const f32 b = (ut - pt) * (vs - ps);
    if (tolerance && neighbours(a, b)) return 0.0f;
    return a - b;
}

// Point in triangle in the plane of coordinates (s, t) of each vertex.
enum class Snap { none, point };
s32 clip2d(f32 ps, f32 pt, const f32* A, const f32* B, const f32* C, int s, int t, bool tolerance, Snap snap) {
    // D is twice the signed area, and multiplying by it makes the test independent of winding. For
    // (0,0), (4,0), (0,4) and the point (1,1), D is 16 and the edge values are 4, 8 and 4, so it
    // is inside. Points on an edge count as inside.
    const f32 D = (B[s] - A[s]) * (C[t] - A[t]) - (B[t] - A[t]) * (C[s] - A[s]);
    if (D != 0.0f) {
        const f32 e0 = edge_value(A[s], A[t], B[s], B[t], ps, pt, tolerance);
        const f32 e1 = edge_value(B[s], B[t], C[s], C[t], ps, pt, tolerance);
        const f32 e2 = edge_value(C[s], C[t], A[s], A[t], ps, pt, tolerance);
        return D * e0 >= 0.0f && D * e1 >= 0.0f && D * e2 >= 0.0f ? 1 : 0;
    }
    // No area in this plane: only a point on all three edge lines is inside.
    bool tol = false;
    // A triangle lying at one constant coordinate needs the point to match it exactly, so a
    // coordinate one bit off is moved onto it. The edge tolerance applies here only together with
    // this snapping.
    if (snap == Snap::point) {
        tol = tolerance;
        if (A[s] == B[s] && A[s] == C[s] && neighbours(ps, A[s])) ps = A[s];
        if (A[t] == B[t] && A[t] == C[t] && neighbours(pt, A[t])) pt = A[t];
    }
    return edge_value(A[s], A[t], B[s], B[t], ps, pt, tol) == 0.0f &&
                   edge_value(B[s], B[t], C[s], C[t], ps, pt, tol) == 0.0f &&
                   edge_value(C[s], C[t], A[s], A[t], ps, pt, tol) == 0.0f
               ? 1
               : 0;
}

// Solves n . p + d = 0 for Y. The caller must rule out n[1] == 0.
f32 plane_height(const FloorFace* f, const f32* p) { return -(f->n[0] * p[0] + f->n[2] * p[2] + f->d) / f->n[1]; }

}  // namespace

const FloorFace* floor_under(const f32* p, f32* height) {
    if (!field_in_check(p)) return nullptr;
    const FloorFace* best = nullptr;
    f32 bh = 0.0f;
    for (const u32* l = get_tbl_adrs(p); *l != kFloorListEnd; l++) {
        const FloorFace* f = floor_face(*l);
        // The negated comparison also drops a normal that is not a number, and it keeps
        // plane_height from dividing by zero.
        if (!(f->n[1] > 0.0f) || !NormalClipZX(p, f)) continue;
        const f32 h = plane_height(f, p);
        // Distance counts in both directions, so a floor above the point can win: at height 10,
        // floors at 4 and 13 give 13.
        if (!best || std::fabs(h - p[1]) < std::fabs(bh - p[1])) {
            best = f;
            bh = h;
        }
    }
    if (best) *height = bh;
    return best;
}

namespace {

// A ridden surface: triangle k of the shape the record stands on (a face
// shape's vertices lifted by its thickness along their normal).
struct RideTri {
    f32 v[3][4];
    f32 n[4];
};

bool has_tail(const ObjWork* w) { return w && w->pool != 0; }

// With flag 0x8000 each triangle has its own three vertices and normal. Otherwise four vertices
// form a strip under one normal: triangle 0 uses 0 to 2, triangle 1 uses 1 to 3.
void ride_tri(const ObjWork* w, s32 k, RideTri* t, bool lifted) {
    const bool face = (w->ride_flags & 0x8000) != 0;
    const f32(*v)[4] = w->ride_verts;
    const f32(*n)[4] = w->ride_normals;
    if (face) {
        copy(t->n, n[k]);
        const f32 off = lifted ? w->ride_offset : 0.0f;
        for (int i = 0; i < 3; i++) {
            copy(t->v[i], v[3 * k + i]);
            madd(t->v[i], v[3 * k + i], n[k], off);
        }
    } else {
        copy(t->n, n[0]);
        for (int i = 0; i < 3; i++) copy(t->v[i], v[k + i]);
    }
}

// Height of the plane through the first vertex; ride_floor filters out normals that would make the
// divisor zero.
f32 ride_height(const RideTri& t, const f32* p) {
    return (dot(t.n, t.v[0]) - t.n[0] * p[0] - t.n[2] * p[2]) / t.n[1];
}

// The first ridden triangle that carries the point (a Brontar takes the
// first at once). Heights of the Brontars of types 0x28 and 0x2A are lowered.
bool ride_floor(const ObjWork* w, const f32* p, f32* height, f32* normal) {
    for (s32 k = 0; k < 2; k++) {
        RideTri t;
        ride_tri(w, k, &t, true);
        if (w->kind == OBJ_BRONTAR) {
            // A plane seen edge-on has no height.
            if (std::fabs(t.n[1]) < 1e-6f) continue;
        } else if (!(t.n[1] > 0.0f) || !NormalClipZX2(p, t.v[0], t.v[1], t.v[2])) {
            continue;
        }
        f32 h = ride_height(t, p);
        // The record may be read as a PlWork only when pool is -1.
        if (w->pool == -1) {
            const u8 type = reinterpret_cast<const PlWork*>(w)->cfg.unit_type;
            if (type == 0x28) h -= 3.39f;
            else if (type == 0x2A) h -= 4.23f;
        }
        *height = h;
        if (normal) copy(normal, t.n);
        return true;
    }
    return false;
}

}  // namespace

// ---- set-up -----------------------------------------------------------------------------

void StageHitInit(u32 file) {
    if (!grid_ok(file)) {
        // Both halves are cleared, so a refused file also withdraws the grid of the stage before
        // it.
        Sys->floor_data = 0;
        g_grid = {};
        return;
    }
    const u32 at = file + kFloorLead;
    FloorGrid g{};
    g.at = at;
    g.base = ee_ptr(at);
    g.hd = reinterpret_cast<const StageHitData*>(g.base);
    g.faces = g.base + g.hd->faces;
    g.nx = g.hd->nx;
    g.nz = g.hd->nz;
    g.ox = g.hd->origin_x;
    g.oz = g.hd->origin_z;
    g_grid = g;
    // Written last, when g_grid is complete, because this word is what makes the queries accept
    // the grid.
    Sys->floor_data = at;
}

const StageHitData* floor_grid() {
    const FloorGrid* g = grid();
    return g ? g->hd : nullptr;
}

// Uses g_grid without the address test made by grid(), so field_in_check must have passed
// beforehand.
const FloorFace* floor_face(u32 offset) { return reinterpret_cast<const FloorFace*>(g_grid.faces + offset); }

s32 field_in_check(const f32* p) {
    const FloorGrid* g = grid();
    if (!g) return 0;
    // The margin trims 8 units from each side. Ten columns from origin 0 accept X from 8 up to but
    // not including 142; a grid one cell wide accepts nothing.
    return g->ox + kFloorMargin <= p[0] && g->oz + kFloorMargin <= p[2] &&
                   p[0] < g->ox + kFloorCell * f32(g->nx) - kFloorMargin &&
                   p[2] < g->oz + kFloorCell * f32(g->nz) - kFloorMargin
               ? 1
               : 0;
}

const u32* get_tbl_adrs(const f32* p) {
    const FloorGrid& g = g_grid;
    s32 ix = s32((p[0] - g.ox) / kFloorCell), iz = s32((p[2] - g.oz) / kFloorCell);
    // The field keeps both inside; rounding at huge coordinates cannot leave them.
    if (ix >= g.nx) ix = g.nx - 1;
    if (iz >= g.nz) iz = g.nz - 1;
    if (ix < 0) ix = 0;
    if (iz < 0) iz = 0;
    // Columns along X are the outer index. With the origin at 0 and nz = 10, the point (40, 70)
    // falls in column 2, row 4 and reads word 24. The word is the list's offset from the grid
    // block.
    const u32 list = ee_ld32(g.base + g.hd->cells + 4 * (u32(ix) * u32(g.nz) + u32(iz)));
    return reinterpret_cast<const u32*>(g.base + list);
}

// ---- point in triangle --------------------------------------------------------------------

s32 NormalClipZX(const f32* p, const FloorFace* f) {
    return clip2d(p[2], p[0], f->v[0], f->v[1], f->v[2], 2, 0, true, Snap::none);
}
// Unlike the face version this allows no tolerance on the edge values, and it takes bare vertices
// so that ridden and footprint triangles can use it.
s32 NormalClipZX2(const f32* p, const f32* a, const f32* b, const f32* c) {
    return clip2d(p[2], p[0], a, b, c, 2, 0, false, Snap::none);
}
s32 NormalClipXY(const f32* p, const FloorFace* f) {
    // This and the YZ test serve upright faces, which can shrink to a line in one of the two
    // planes; that is why they ask for snapping.
    return clip2d(p[0], p[1], f->v[0], f->v[1], f->v[2], 0, 1, true, Snap::point);
}
s32 NormalClipYZ(const f32* p, const FloorFace* f) {
    return clip2d(p[1], p[2], f->v[0], f->v[1], f->v[2], 1, 2, true, Snap::point);
}

// ---- queries --------------------------------------------------------------------------------

f32 GetFloorHit(const f32* p) {
    // With no floor found the point's own height comes back, so callers cannot tell that case from
    // standing exactly on the floor.
    f32 h = p[1];
    floor_under(p, &h);
    return h;
}

f32 PlGetFloorHit(ObjWork* w, const f32* p) {
    if (has_tail(w) && w->ride_flags) {
        const ObjWork* r = w->ride_obj;
        // A ride holds only while the ridden object is alive, not being erased and still has hit
        // entries; otherwise the ride is dropped here. Merely being off both triangles keeps the
        // ride and uses the grid for this call.
        if (r && r->alive && r->phase < PHASE_ERASE && r->hit_list) {
            f32 h;
            if (ride_floor(w, p, &h, nullptr)) return h;
        } else {
            w->ride_flags = 0;
            w->ride_count = 0;
        }
    }
    return GetFloorHit(p);
}

f32 GetFloorHitFoot(ObjWork* w, const f32* p) {
    // Limits how far a foot can be raised: with the body at 10 and a floor at 18 the answer is 15.
    const f32 h = PlGetFloorHit(w, p), cap = w->pos[1] + 5.0f;
    return h <= cap ? h : cap;
}

s32 GetFloorVec(const ObjWork* w, const f32* p, f32* normal) {
    // Straight up is the default. It remains when the point is inside the field but over no floor,
    // which still returns 1.
    normal[0] = 0.0f;
    normal[1] = 1.0f;
    normal[2] = 0.0f;
    f32 h;
    if (has_tail(w) && w->ride_flags && ride_floor(w, p, &h, normal)) return 1;
    if (!field_in_check(p)) return 0;
    if (const FloorFace* f = floor_under(p, &h)) copy(normal, f->n);
    return 1;
}

void check_angle(const f32* n, s32* angle) {
    f32 c = n[1];
    if (c != c) {   // no angle to a normal that is not a number
        *angle = 0;
        return;
    }
    // Rounding can carry a unit normal's component past 1.
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    *angle = s32(std::acos(c) * 10430.379f);
}

s32 GetFloorAngle2(const f32* p, s32* angle, f32* height, const ObjWork* w) {
    *angle = 0;
    // Returns -1 with the height unwritten when there is no floor, 1 when the floor is below the
    // point (height set, angle left at 0), and 0 when the point is on or under it.
    if (!field_in_check(p)) return -1;
    f32 normal[4], h;
    if (has_tail(w) && w->ride_flags && ride_floor(w, p, &h, normal)) {
        *height = h;
    } else {
        const FloorFace* f = floor_under(p, &h);
        if (!f) return -1;
        *height = h;
        copy(normal, f->n);
    }
    if (*height < p[1]) return 1;
    check_angle(normal, angle);
    return 0;
}

s32 GetFloorSlide(ObjWork* w, f32* offset, s32 apply) {
    s32 angle = 0;
    offset[0] = offset[1] = offset[2] = 0.0f;
    f32 h;
    const FloorFace* f = floor_under(w->pos, &h);
    if (!f) return -1;
    // A body above the floor does not slide. Only the grid is asked here, not a ridden surface.
    if (h < w->pos[1]) return 1;
    check_angle(f->n, &angle);
    // Battleships and other types past the table do not slide.
    const u32 type = w->pool == -1 ? reinterpret_cast<const PlWork*>(w)->cfg.unit_type : 0xffu;
    const f32 factor = type < 43 ? slide_tbl[type] : 0.0f;
    if (check_slide(f, w, &angle, offset, factor) == 1 && apply) add(w->pos, w->pos, offset);
    return 0;
}

s32 check_slide(const FloorFace* f, const ObjWork* w, s32* angle, f32* offset, f32 factor) {
    const PlWork* u = w->pool == -1 ? reinterpret_cast<const PlWork*>(w) : nullptr;
    // Steepness at which sliding starts: 0x1C00 is about 39 degrees, 0x600 about 8 and 0x1000 is
    // 22.5. The unit type is tested before the flag and so takes precedence.
    s32 threshold = 0x1C00;
    if (u && u->cfg.unit_type == 0x11) threshold = 0x600;
    else if (u && (u->act_flags & 0x0004)) threshold = 0x1000;
    if (*angle < threshold) return 0;
    // An upright face gets angle 0 and hence no downward step; the change is visible to the
    // caller.
    if (*angle == 0x4000) *angle = 0;
    const f32 rate = u ? u->time_rate : 1.0f;
    // For angle 0x2000 (8192), rate 1 and factor 0.7 the step is about 0.573.
    const f32 k = rate * (f32(*angle) / 10000.0f) * factor;
    const f32 p[3] = {w->pos[0], w->pos[1] - k, w->pos[2]};
    const f32 dist = dot(f->n, p) + f->d;
    // The point is sunk by k and the way back to the plane along the normal becomes the offset,
    // whose horizontal part points downhill. On a 45-degree slope with k = 0.573, a body on the
    // plane moves about 0.287 sideways and 0.287 up.
    scale(offset, f->n, -dist / dot(f->n, f->n));
    return 1;
}
