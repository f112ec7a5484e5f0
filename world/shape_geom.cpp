/*
 * Computes contact geometry for segments, spheres, capsules and triangles, and looks up shared
 * corners of numbered box faces. The plane, sphere and segment-pair routines read a LineRec, which
 * make_check_line fills or cpsl_line overlays on a capsule's own fields, so its differences and
 * unit vectors must match its ends. Where a routine can fail, its return value tells whether the
 * caller's output array was written. The box lookups deal in corner numbers alone and leave
 * positions to the caller. No state is kept between calls.
 */
#include "world/shape_geom.h"

#include "world/hit_work.h"

using namespace vec;

const s8 CubeMakeTbl[8][3] = {{1, 1, 1},   {1, 1, -1},   {-1, 1, 1},  {-1, 1, -1},
                              {1, -1, -1}, {1, -1, 1},   {-1, -1, -1}, {-1, -1, 1}};
// Opposite faces are three apart, f and f + 3, and share no corner. Corner 0 lies on faces 0 to 2
// and corner 6 on faces 3 to 5.
const u8 CubePntTbl[6][4] = {{0, 1, 3, 2}, {5, 0, 2, 7}, {5, 4, 1, 0}, {4, 5, 7, 6}, {1, 4, 6, 3}, {2, 3, 6, 7}};
const u8 CubePointNo[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                               {7, 6}, {6, 4}, {2, 7}, {5, 0}, {1, 4}, {6, 3}};
const u8 FaceLineTbl[5] = {0, 1, 3, 4, 0};
const u8 FaceCCWTbl[6] = {0, 2, 1, 3, 1, 2};

// cpsl_line casts by address alone, so these checks stop the build if end B or the last unit
// vector moves relative to end A.
static_assert(offsetof(HitShape, cpsl.b) - offsetof(HitShape, cpsl.a) == offsetof(LineRec, p1));
static_assert(offsetof(HitShape, cpsl.u_ba) - offsetof(HitShape, cpsl.a) == offsetof(LineRec, u10));

const LineRec* cpsl_line(const HitShape* s) { return reinterpret_cast<const LineRec*>(s->cpsl.a); }
LineRec* cpsl_line(HitShape* s) { return reinterpret_cast<LineRec*>(s->cpsl.a); }

// All four floats of each end are copied, so both inputs need a fourth element. Equal ends leave
// the differences and unit vectors zero.
void make_check_line(const f32* p0, const f32* p1, LineRec* out) {
    copy(out->p0, p0);
    copy(out->p1, p1);
    sub(out->d01, p1, p0);
    sub(out->d10, p0, p1);
    out->d01[3] = out->d10[3] = 0.0f;
    unit(out->u01, out->d01);
    unit(out->u10, out->d10);
    out->u01[3] = out->u10[3] = 0.0f;
}

s32 face_line_pos(const LineRec* l, const f32* n, const f32* q, f32* out) {
    f32 d[3];
    sub(d, l->p0, q);
    const f32 t0 = dot(d, n);
    sub(d, l->p1, q);
    const f32 t1 = dot(d, n);
    const bool front0 = t0 >= 0.0f, front1 = t1 >= 0.0f;
    if (front0 == front1) return 0;
    // The crossing on the segment; a zero divisor (no true crossing gives
    // one) puts it at the foot of the front end.
    if (front0) {
        // Here den equals t0 - t1. With t0 = 3 and t1 = -1 it is 4, and the factor -0.75 along d10
        // lands three quarters of the way from p0 to p1. The ratio cancels the length of n.
        const f32 den = dot(l->d10, n);
        if (den == 0.0f) madd(out, l->p0, n, -t0);
        else madd(out, l->p0, l->d10, -t0 / den);
        return 1;
    }
    const f32 den = dot(l->d01, n);
    if (den == 0.0f) madd(out, l->p1, n, -t1);
    else madd(out, l->p1, l->d01, -t1 / den);
    return 2;
}

namespace {

// A point on a segment's line held to the segment: its start when it lies
// before it, its end when beyond.
void clamp_to(f32* p, const LineRec* l) {
    f32 d[3];
    sub(d, p, l->p0);
    if (dot(d, l->d01) < 0.0f) {
        set(p, l->p0[0], l->p0[1], l->p0[2]);
        return;
    }
    sub(d, p, l->p1);
    if (dot(d, l->d10) < 0.0f) set(p, l->p1[0], l->p1[1], l->p1[2]);
}

// The foot of `from` on the line of l, taken only when it lies strictly
// inside the segment.
void refine(f32* p, const f32* from, const LineRec* l) {
    // p must already lie on the line of l, because the foot is measured from p along u. A segment
    // of no length fails the first test and leaves p alone.
    f32 u[3], d[3], m[3];
    unit(u, l->d01);
    sub(d, from, p);
    madd(m, p, u, dot(d, u));
    sub(d, m, l->p0);
    if (!(dot(d, l->d01) > 0.0f)) return;
    sub(d, m, l->p1);
    if (!(dot(d, l->d10) > 0.0f)) return;
    set(p, m[0], m[1], m[2]);
}

}  // namespace

s32 near_points_2lines(const LineRec* l1, const LineRec* l2, f32* out1, f32* out2) {
    if (dist(l1->p0, l2->p0) <= 0.001f && dist(l1->p1, l2->p1) <= 0.001f) return 0;
    f32 n[3], c[3];
    cross(c, l1->d01, l2->d01);
    unit(n, c);
    f32 d[3];
    sub(d, l1->p0, l2->p0);
    f32 s = dot(d, n);
    // s is the gap between the two lines along their common normal. Parallel lines have a zero
    // cross product, so n and s are zero too.
    if (std::fabs(s) < 0.001f) s = 0.0f;
    f32 r[3];
    madd(r, l2->p0, n, s);
    sub(r, r, l1->p0);
    const f32* a = l1->d01;
    const f32* b = l2->d01;
    const f32 c1 = b[0] * a[1] - b[1] * a[0];
    const f32 c2 = b[0] * a[2] - b[2] * a[0];
    const f32 c3 = b[2] * a[1] - b[1] * a[2];
    // The last projection with an area above the tolerance solves the pair.
    bool solved = true;
    f32 t = 0.0f;
    if (std::fabs(c3) > 0.001f) t = (a[2] * r[1] - a[1] * r[2]) / c3;
    else if (std::fabs(c2) > 0.001f) t = (a[0] * r[2] - a[2] * r[0]) / c2;
    else if (std::fabs(c1) > 0.001f) t = (a[0] * r[1] - a[1] * r[0]) / c1;
    else solved = false;
    if (solved) {
        f32 p[3];
        madd(p, l2->p0, b, t);
        madd(out1, p, n, s);
        madd(out2, out1, n, -s);
        clamp_to(out1, l1);
        clamp_to(out2, l2);
    } else {
        set(out1, l1->p0[0], l1->p0[1], l1->p0[2]);
        set(out2, l2->p0[0], l2->p0[1], l2->p0[2]);
    }
    // Clamping one point can make the other stale, so each is projected again, the second from the
    // refined first. For parallel segments (0,0,0)-(10,0,0) and (4,3,0)-(14,3,0) the starts are
    // taken, then out1 moves to (4,0,0), 3 away from out2.
    refine(out1, out2, l1);
    refine(out2, out1, l2);
    return 1;
}

s32 cross_point_sphr_line(const LineRec* l, const f32* centre, f32 radius, f32* out) {
    const f32* u = l->u01;
    const f32 A = dot(u, u);
    // A segment of no length has no direction and crosses nothing.
    if (A == 0.0f) return 0;
    f32 w[3];
    sub(w, l->p0, centre);
    const f32 B = 2.0f * dot(u, w);
    const f32 D = dot(w, w) - radius * radius;
    const f32 disc = B * B - 4.0f * A * D;
    if (disc < 0.0f) return 0;
    const f32 root = std::sqrt(disc);
    // k2 is the entry and k1 the exit along u. A segment from x = 0 to 10 and a sphere at x = 5
    // with radius 2 give k1 = 7 and k2 = 3.
    const f32 k1 = (-B + root) / (2.0f * A), k2 = (-B - root) / (2.0f * A);
    f32 p1[3], p2[3], d[3];
    madd(p1, l->p0, u, k1);
    madd(p2, l->p0, u, k2);
    auto on = [&](const f32* p, f32 k) {
        if (k < 0.0f) return false;
        sub(d, p, l->p1);
        return !(dot(d, l->u10) < 0.0f);
    };
    const bool on1 = on(p1, k1), on2 = on(p2, k2);
    if (!on1 && !on2) {
        const f32* p = dist(p2, l->p0) < dist(p1, l->p0) ? p2 : p1;
        set(out, p[0], p[1], p[2]);
        return 2;
    }
    // The entry wins when it is on the segment; a start inside the sphere leaves only the exit.
    const f32* p = on2 ? p2 : p1;
    set(out, p[0], p[1], p[2]);
    return 1;
}

s32 cross_point_sphr_line(const LineRec* l, const HitShape* sphere, f32* out) {
    return cross_point_sphr_line(l, sphere->centre, sphere->radius, out);
}

bool nearest_on_segment(const f32* a, const f32* b, const f32* p, f32* q) {
    f32 e[3], u[3], d[3];
    sub(e, b, a);
    unit(u, e);
    sub(d, p, a);
    const f32 ta = dot(d, u);
    sub(d, p, b);
    const bool before = ta < 0.0f, beyond = dot(d, u) > 0.0f;
    // A segment of exactly zero length gives u = 0, so neither flag is set and q becomes a.
    if (before && beyond) return false;
    if (before) set(q, a[0], a[1], a[2]);
    else if (beyond) set(q, b[0], b[1], b[2]);
    else madd(q, a, u, ta);
    return true;
}

bool nearest_on_axis(const HitShape* c, const f32* p, f32* q) {
    f32 d[3];
    sub(d, p, c->cpsl.a);
    const bool before = dot(d, c->cpsl.u_ab) < 0.0f;
    sub(d, p, c->cpsl.b);
    const f32 tb = dot(d, c->cpsl.u_ba);
    const bool beyond = tb < 0.0f;
    if (before && beyond) return false;
    if (before) set(q, c->cpsl.a[0], c->cpsl.a[1], c->cpsl.a[2]);
    else if (beyond) set(q, c->cpsl.b[0], c->cpsl.b[1], c->cpsl.b[2]);
    else madd(q, c->cpsl.b, c->cpsl.u_ba, tb);
    return true;
}

// The triangle must wind counterclockwise about n. Height above the plane does not matter, since
// that part of bp adds nothing along n.
s32 normal_clip_face(const f32* p, const f32* t0, const f32* t1, const f32* t2, const f32* n) {
    const f32* t[4] = {t0, t1, t2, t0};
    for (int i = 0; i < 3; i++) {
        f32 ab[3], bp[3], c[3], e[3];
        sub(ab, t[i + 1], t[i]);
        sub(bp, p, t[i + 1]);
        cross(c, ab, bp);
        unit(e, c);
        if (dot(e, n) < 0.0f) return 0;
    }
    return 1;
}

s32 get_points2face(s32 f, s32 g, s32* out) {
    // The unsigned cast rejects negative face numbers as well as those above 5.
    if (u32(f) > 5 || u32(g) > 5) return 0;
    s32 found = 0;
    for (u8 a : CubePntTbl[f])
        for (u8 b : CubePntTbl[g])
            if (a == b) {
                // Faces 0 and 1 share corners 0 and 2, stored as {0, 2} after face 0's loop.
                out[found++] = a;
                if (found == 2) return 1;
            }
    return 0;
}

s32 get_points3face(s32 f, s32 g, s32 h, s32* out) {
    s32 edge[2];
    if (u32(h) > 5 || !get_points2face(f, g, edge)) return 0;
    for (u8 c : CubePntTbl[h])
        if (c == edge[0] || c == edge[1]) {
            *out = c;
            return 1;
        }
    return 0;
}
