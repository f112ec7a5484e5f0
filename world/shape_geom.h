// Geometry shared by the shape tests, the segment tests, the wall test and
// the obstacle probe of the AI: line records, plane crossings, the nearest
// points of two segments, a line against a sphere, point-in-triangle prisms
// and the corner and face numbering of the box shape.
//
// Vectors are four floats of which x, y and z take part. The tolerances
// (0.001 for a length or distance that counts as zero) and the tie rules are
// part of the behaviour: the same inputs give the same contact points.
#pragma once
#include <cmath>

#include "platform/types.h"

struct HitShape;

// ---- small vector helpers over x, y and z ---------------------------------------------
namespace vec {
inline f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void set(f32* d, f32 x, f32 y, f32 z) {
    d[0] = x;
    d[1] = y;
    d[2] = z;
}
inline void copy(f32* d, const f32* a) {
    d[0] = a[0];
    d[1] = a[1];
    d[2] = a[2];
    d[3] = a[3];
}
inline void sub(f32* d, const f32* a, const f32* b) { set(d, a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
inline void add(f32* d, const f32* a, const f32* b) { set(d, a[0] + b[0], a[1] + b[1], a[2] + b[2]); }
inline void scale(f32* d, const f32* a, f32 k) { set(d, a[0] * k, a[1] * k, a[2] * k); }
// d = a + b k
inline void madd(f32* d, const f32* a, const f32* b, f32 k) { set(d, a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k); }
inline void cross(f32* d, const f32* a, const f32* b) {
    set(d, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
inline f32 len(const f32* a) { return std::sqrt(dot(a, a)); }
inline f32 dist(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return len(d);
}
// d = unit(a); a zero vector gives zero. Returns the former length.
inline f32 unit(f32* d, const f32* a) {
    const f32 l = len(a);
    if (l == 0.0f) {
        set(d, 0.0f, 0.0f, 0.0f);
        return 0.0f;
    }
    set(d, a[0] / l, a[1] / l, a[2] / l);
    return l;
}
}  // namespace vec

// A line record: the start, the end, both differences and both unit vectors.
// A capsule shape's fields from end A on have this layout.
struct LineRec {
    f32 p0[4];
    f32 p1[4];
    f32 d01[4];   // p1 - p0
    f32 d10[4];   // p0 - p1
    f32 u01[4];   // unit(p1 - p0)
    f32 u10[4];   // unit(p0 - p1)
};
static_assert(sizeof(LineRec) == 96);

// The axis of a capsule shape as a line record.
const LineRec* cpsl_line(const HitShape* s);
LineRec* cpsl_line(HitShape* s);

// Box numbering: the signs of each corner, the corner loop of each face
// (+Y, +Z, +X, -Y, -Z, -X), the twelve edges; the outline of a face shape as
// indices into its six stored triangle vertices, and the order in which the
// face's corners q0 to q3 are stored.
extern const s8 CubeMakeTbl[8][3];
extern const u8 CubePntTbl[6][4];
extern const u8 CubePointNo[12][2];
extern const u8 FaceLineTbl[5];
extern const u8 FaceCCWTbl[6];

void make_check_line(const f32* p0, const f32* p1, LineRec* out);
// 1: p0 in front of the plane and p1 behind, 2: the other way; 0 no crossing
// (out untouched). An end on the plane counts as in front.
s32 face_line_pos(const LineRec* l, const f32* n, const f32* q, f32* out);
// Points on L1 and L2 close to the nearest pair; 0 when both ends coincide
// within 0.001 (outputs untouched).
s32 near_points_2lines(const LineRec* l1, const LineRec* l2, f32* out1, f32* out2);
// The crossing of a line with a sphere's surface: 1 on the segment, 2 only
// off it, 0 none. A zero-length segment crosses nothing.
s32 cross_point_sphr_line(const LineRec* l, const f32* centre, f32 radius, f32* out);
s32 cross_point_sphr_line(const LineRec* l, const HitShape* sphere, f32* out);
// The point of the segment a-b nearest p: false when p lies both before a
// and beyond b (only an edge of no length allows that), else q is the foot
// on the line, or the end it lies past.
bool nearest_on_segment(const f32* a, const f32* b, const f32* p, f32* q);
// The same on a capsule's axis, with its stored unit vectors.
bool nearest_on_axis(const HitShape* c, const f32* p, f32* q);
// 1 when p lies in the prism of the triangle (its border included).
s32 normal_clip_face(const f32* p, const f32* t0, const f32* t1, const f32* t2, const f32* n);
// The shared edge of two box faces (in the first face's loop order) and the
// shared corner of three; 1 when there is one.
s32 get_points2face(s32 f, s32 g, s32* out);
s32 get_points3face(s32 f, s32 g, s32 h, s32* out);
