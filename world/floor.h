// The stage floor grid: faces sorted into 15-unit cells of the X-Z plane,
// the stage's only geometry for floors, walls, slopes, shadows and floor
// light. StageHitInit checks a loaded grid file and publishes it through the
// floor-data word of SystemWork; the queries here answer which floor lies
// under a point, its normal and slope, and whether a unit slides.
//
// The file keeps its offsets (from the grid block, and face offsets from the
// face data); the queries resolve them on use, so a file set up twice reads
// the same. With no grid published every query answers as for a point
// outside the field.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct ObjWork;

constexpr f32 kFloorCell = 15.0f;
constexpr f32 kFloorMargin = 8.0f;
constexpr u32 kFloorLead = 32;       // bytes before the grid block
constexpr u32 kFloorListEnd = 0xffffffffu;

// The grid block, 32 bytes into the file.
struct StageHitData {
    s32 nz;               // +0x00 cells along Z
    s32 nx;               // +0x04 cells along X
    u32 cells;            // +0x08 offset of the cell table (nx x nz words, column-major)
    u32 faces;            // +0x0c offset of the face data
    f32 origin_x;         // +0x10 low X edge of column 0
    f32 _14;
    f32 origin_z;         // +0x18 low Z edge of row 0
    u32 _1c;
};
static_assert(sizeof(StageHitData) == 0x20);

// A face record (the queries read 0x48 bytes); w of a vertex is its light level.
struct FloorFace {
    f32 v[3][4];
    f32 n[4];
    u32 _40;
    f32 d;                // plane: n . p + d = 0
};
static_assert(sizeof(FloorFace) == 0x48 && offsetof(FloorFace, n) == 0x30 && offsetof(FloorFace, d) == 0x44);

// Set up and publish the grid file loaded at `file`; a damaged file is
// refused with a message and nothing is published.
void StageHitInit(u32 file);

// The published grid (null when none).
const StageHitData* floor_grid();
// A face of the published grid by its offset in a face list.
const FloorFace* floor_face(u32 offset);

s32 field_in_check(const f32* p);
// The face list of the point's cell (the caller has tested the field).
const u32* get_tbl_adrs(const f32* p);

// The floor under a point: the upward faces of its cell holding it in X-Z,
// the one whose height is nearest the point's height (the first listed on a
// tie); null outside the field or with none (height then untouched).
const FloorFace* floor_under(const f32* p, f32* height);

f32 GetFloorHit(const f32* p);
f32 PlGetFloorHit(ObjWork* w, const f32* p);
f32 GetFloorHitFoot(ObjWork* w, const f32* p);
s32 GetFloorVec(const ObjWork* w, const f32* p, f32* normal);
s32 GetFloorAngle2(const f32* p, s32* angle, f32* height, const ObjWork* w);
void check_angle(const f32* normal, s32* angle);
s32 GetFloorSlide(ObjWork* w, f32* offset, s32 apply);
s32 check_slide(const FloorFace* face, const ObjWork* w, s32* angle, f32* offset, f32 factor);

s32 NormalClipZX(const f32* p, const FloorFace* face);
s32 NormalClipZX2(const f32* p, const f32* a, const f32* b, const f32* c);
s32 NormalClipXY(const f32* p, const FloorFace* face);
s32 NormalClipYZ(const f32* p, const FloorFace* face);

// Slide factor by unit type (43 rows; types past it do not slide).
extern const f32 slide_tbl[43];

// The faces a wall test or cast has tested: the first ten, then a ring of
// the ten most recent.
struct TestedFaces {
    const FloorFace* f[10];
    s32 n;
};
inline bool tested_seen(const TestedFaces* t, const FloorFace* x) {
    for (s32 i = 0; i < (t->n < 10 ? t->n : 10); i++)
        if (t->f[i] == x) return true;
    return false;
}
inline void tested_add(TestedFaces* t, const FloorFace* x) { t->f[t->n++ % 10] = x; }

// ---- walls (floor_wall.cpp) --------------------------------------------------------------
struct HitShape;
// Scratch shape of the wall test and the casts.
extern HitShape ShapeCpsl;
s32 GetWallHit(ObjWork* unit, f32* offset, s32 apply);
s32 WorkWallHit(ObjWork* w);
s32 face_sphr_o(const FloorFace* face, const HitShape* sphere, f32* push, const ObjWork* w);
s32 face_sphr_o_case00(const ObjWork* w, const HitShape* sphere, const FloorFace* face, f32* push);
s32 face_sphr_o_case01(const ObjWork* w, const FloorFace* face, const HitShape* sphere, f32* push, f32 dot,
                       s32 back);
s32 face_sphr_o_case02(const FloorFace* face, const f32* centre, f32* push, f32 radius);
s32 face_sphr_o_case020(const ObjWork* w, const f32* point, const FloorFace* face, const f32* centre, f32* push,
                        f32 radius);
s32 face_sphr_o_case03(const f32* a, const f32* b, const f32* centre, f32* push, f32 radius);

// ---- casts, slopes, floor light (floor_cast.cpp) -------------------------------------------
s32 GetFloorHit2(const f32* a, const f32* b, f32* hit);
s32 KageFloorHit(ObjWork* w, const f32* a, const f32* b, f32* hit, f32* normal);
s32 face_line(const FloorFace* face, const HitShape* seg, f32* out);
s32 face_line2(const FloorFace* face, const HitShape* seg, f32* out, ObjWork* w);
s32 face_line_case00(const HitShape* seg, const FloorFace* face, const f32* first, const f32* second, f32* out,
                     f32 value);
void Slope_Set(ObjWork* w, const f32 (*points)[4]);
// A new tilt of the first footprint triangle moved at most 0x80 from the old.
s32 slope_tilt_step(s32 now, s32 old);
s32 GetfloorPoint_Y(const ObjWork* w, const f32 (*points)[4], f32* heights);
f32 GetFloorIntensity(const f32* p, f32* floor_height);
