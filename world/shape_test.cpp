/*
 * Decides whether two built shapes touch and leaves one contact point in the shared set_points[0],
 * which the next touching test overwrites. The pair of kinds selects a routine through
 * check_atck_no and check_atck_tbl, and the routines share the signed distances, the segment clip
 * and the line helpers. A box against a capsule takes a longer path: the axis is clipped by the
 * box, the count of faces it lies wholly outside picks one of four cases, and some of these move a
 * capsule end, so the capsule passed in can come back changed.
 */
#include "world/shape_test.h"

#include "engine/geometry.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"

using namespace vec;

f32 set_points[2][4];

// Below the diagonal an entry repeats its mirror with bit 7 set, so a pair has one routine
// whichever kind comes first. Kinds 3 then 1 give index 49 and 0x87: routine 7, called with the
// shapes exchanged. There are five rows, so the first kind must stay below 5.
const u8 check_atck_no[80] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x81, 0x05, 0x06, 0x07, 0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x82, 0x86, 0x09, 0x0a, 0x0b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x83, 0x87, 0x8a, 0x0c, 0x0d, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x84, 0x88, 0x8b, 0x8d, 0x0e, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
};

// The order is fixed by the low bits in check_atck_no: a first kind with itself, then with the
// kinds after it, row by row. Inserting a routine in the middle would shift the numbers that table
// uses.
const ShapeTestFn check_atck_tbl[15] = {sphr_sphr, sphr_shft, sphr_cube, sphr_face, sphr_cpsl,
                                        shft_shft, shft_cube, shft_face, shft_cpsl, cube_cube,
                                        cube_face, cube_cpsl, face_face, face_cpsl, cpsl_cpsl};

namespace {

// Writes x, y and z; the fourth component keeps what it held.
void contact(const f32* p) {
    set_points[0][0] = p[0];
    set_points[0][1] = p[1];
    set_points[0][2] = p[2];
}

// The two values are merged, so 0x01 on one shape and 0x10 on the other qualify in either order,
// while 0x01 on both does not. Unless both shapes have an entry they are treated as solid.
bool hollow_mode(const HitShape* a, const HitShape* b) {
    return a->entry && b->entry && (a->entry->hollow | b->entry->hollow) == 0x11;
}

// After cube_cpsl has moved an end: the differences and the centre follow,
// the unit vectors stay.
void capsule_refit(HitShape* c) {
    sub(c->cpsl.ab, c->cpsl.b, c->cpsl.a);
    sub(c->cpsl.ba, c->cpsl.a, c->cpsl.b);
    madd(c->centre, c->cpsl.a, c->cpsl.ab, 0.5f);
}

// The row's flags and kind (a shape without an entry has neither).
const CollisionRow* row_of(const HitShape* s) {
    return s->row ? reinterpret_cast<const CollisionRow*>(ee_ptr(s->row)) : nullptr;
}
u8 row_flags(const HitShape* s) { return s->row ? row_of(s)->flags : 0; }
s32 row_kind(const HitShape* s) { return s->row ? row_of(s)->kind : -1; }

}  // namespace

// ---- distances and clipping -----------------------------------------------------------

f32 cube_face_dist(const HitShape* box, s32 face, const f32* p) {
    // Faces 0 to 2 are measured from corner0 and faces 3 to 5 from corner6, so those corners must
    // lie on the planes of their three faces. The result is a true distance as long as the normals
    // have unit length.
    const f32* c = face < 3 ? box->box.corner0 : box->box.corner6;
    f32 d[3];
    sub(d, p, c);
    return dot(d, box->box.normal[face]);
}

f32 face_tri_dist(const HitShape* face, s32 tri, const f32* p) {
    f32 d[3];
    // Both triangles measure from the one reference point, so it has to lie in both planes; only
    // the normal differs.
    sub(d, p, face->face.ref);
    return dot(d, face->face.normal[tri]);
}

s32 clip_segment_box(const HitShape* box, f32 (*e)[4], s32* moved, s32* outside, bool strict) {
    moved[0] = moved[1] = -1;
    s32 listed = 0;
    auto inside = [strict](f32 d) { return strict ? d < 0.0f : d <= 0.0f; };
    // The ends are cut in place, so a face measures what the faces before it left. A cut moves an
    // end towards the other one, which keeps it inside the faces it had already passed.
    for (s32 f = 0; f < 6; f++) {
        const f32 d0 = cube_face_dist(box, f, e[0]), d1 = cube_face_dist(box, f, e[1]);
        const bool in0 = inside(d0), in1 = inside(d1);
        if (!in0 && !in1) {
            if (!outside) return -1;
            outside[listed++] = f;
            // The number is stored before the count is checked, so the list needs room for four
            // although at most three are returned.
            if (listed == 4) return -1;
            continue;
        }
        if (in0 && in1) continue;
        const s32 k = in0 ? 1 : 0;   // the end outside
        f32* out = e[k];
        const f32* in = e[1 - k];
        const f32 dout = k ? d1 : d0, din = k ? d0 : d1;
        // The ends lie on opposite sides of the plane, so this is the span to divide. With 3
        // outside and -1 inside, v is scaled by -3/4 and the outer end's distance becomes 3 - 3 =
        // 0.
        const f32 den = dout - din;
        if (den == 0.0f) {
            madd(out, out, box->box.normal[f], -dout);
        } else {
            f32 v[3];
            sub(v, out, in);
            madd(out, out, v, -dout / den);
        }
        // A later cut of the same end replaces the mark, so the last face to move it is reported.
        moved[k] = f;
    }
    return listed;
}

const f32* attacker_position(const HitShape* s) {
    const ObjWork* o = s->entry ? s->entry->owner : nullptr;
    if (!o) return s->centre;
    // The root replaces the owner before the kind is looked at, so the choice between node and
    // plain position is made for the root.
    if ((o->atck_mask & 0x01) && o->root) o = o->root;
    if (o->pool == -1 && o->kind < OBJ_BATTLESHIP) return reinterpret_cast<const PlWork*>(o)->parts_mtx[1][3];
    return o->pos;
}

// ---- the tests ------------------------------------------------------------------------------

s32 sphr_sphr(HitShape* a, HitShape* b) {
    const f32 D = dist(a->centre, b->centre);
    if (hollow_mode(a, b)) {
        const f32 R = a->radius > b->radius ? a->radius : b->radius;
        const f32 s = a->radius > b->radius ? b->radius : a->radius;
        // Hollow shapes touch where their surfaces meet: with radii 10 and 3 the centre distance
        // must be 7 to 13, and at 5 the small sphere lies wholly inside and misses.
        if (!(R - s <= D && D <= R + s)) return 0;
    } else if (!(D <= a->radius + b->radius)) {
        return 0;
    }
    f32 d[3], p[3];
    sub(d, a->centre, b->centre);
    const f32 l = len(d);
    // Coinciding centres give no direction and would divide by zero, so b's centre serves;
    // otherwise the point lies on b's surface towards a.
    if (l == 0.0f) set(p, b->centre[0], b->centre[1], b->centre[2]);
    else madd(p, b->centre, d, b->radius / l);
    contact(p);
    return 1;
}

// The shft pairs report no touch; these bodies keep their places in the routine table.
s32 sphr_shft(HitShape*, HitShape*) { return 0; }
s32 shft_shft(HitShape*, HitShape*) { return 0; }
s32 shft_cube(HitShape*, HitShape*) { return 0; }
s32 shft_face(HitShape*, HitShape*) { return 0; }
s32 shft_cpsl(HitShape*, HitShape*) { return 0; }

bool sphr_cube_reach(const HitShape* a, const HitShape* b) {
    const CollisionRow* row = row_of(b);
    if (!row || !b->matrix) return false;
    f32 l[4];
    CalcLocalPoint(b->matrix, a->centre, l);
    for (int j = 0; j < 3; j++) {
        const f32 v = l[j] - row->centre[j], h = row->size[j] + a->radius;
        if (!(-h < v && v < h)) return false;
    }
    return true;
}

s32 sphr_cube(HitShape* a, HitShape* b) {
    const f32 r = a->radius;
    // This gate also settles faces at r or farther, which the loop below neither counts nor
    // rejects.
    if (!sphr_cube_reach(a, b)) return 0;
    s32 touching[6], n = 0, inside = 0;
    f32 dt[6];
    for (s32 f = 0; f < 6; f++) {
        f32 d = cube_face_dist(b, f, a->centre);
        // A centre within 0.001 of a plane counts as touching it at distance 0 rather than as
        // inside it.
        if (std::fabs(d) < 0.001f) d = 0.0f;
        if (d < 0.0f) inside++;
        else if (d < r) {
            dt[n] = d;
            touching[n++] = f;
        }
    }
    f32 p[3];
    switch (n) {
        case 0:
            if (inside != 6) return 0;
            contact(a->centre);
            return 1;
        case 1:
            madd(p, a->centre, b->box.normal[touching[0]], -dt[0]);
            contact(p);
            return 1;
        // The contact is the foot of the centre on the shared edge: u has unit length, so the dot
        // product is the length along it from e0. A pair without a shared edge falls back to the
        // centre.
        case 2: {
            s32 e[2];
            if (!get_points2face(touching[0], touching[1], e)) {
                contact(a->centre);
                return 1;
            }
            const f32* e0 = b->box.corner[e[0]];
            f32 u[3], d[3];
            sub(d, b->box.corner[e[1]], e0);
            unit(u, d);
            sub(d, a->centre, e0);
            madd(p, e0, u, dot(d, u));
            contact(p);
            return 1;
        }
        case 3: {
            s32 v;
            contact(get_points3face(touching[0], touching[1], touching[2], &v) ? b->box.corner[v] : a->centre);
            return 1;
        }
        default: return 0;
    }
}

s32 sphr_face(HitShape* a, HitShape* b) {
    const f32 r = a->radius, t = b->face.thickness;
    for (s32 k = 0; k < 2; k++) {
        const f32* n = b->face.normal[k];
        const f32 d = face_tri_dist(b, k, a->centre);
        // Too far from one triangle's plane ends the whole test, not just this triangle: with r =
        // 2 and t = 0.5, a centre 2.6 away returns 0.
        if (std::fabs(d) > r + t) return 0;
        f32 p[3];
        madd(p, a->centre, n, -d);
        if (normal_clip_face(p, b->face.tri[3 * k], b->face.tri[3 * k + 1], b->face.tri[3 * k + 2], n)) {
            madd(p, p, n, d >= 0.0f ? t : -t);
            contact(p);
            return 1;
        }
    }
    // The foot of the centre is in neither triangle, so the nearest point of the outline decides.
    // 8000 is both the starting distance and the mark for nothing found.
    f32 best = 8000.0f, q[3] = {0, 0, 0};
    for (int i = 0; i < 4; i++) {
        f32 e[3];
        if (!nearest_on_segment(b->face.tri[FaceLineTbl[i]], b->face.tri[FaceLineTbl[i + 1]], a->centre, e)) return 0;
        const f32 l = dist(a->centre, e);
        if (l < best) {
            best = l;
            set(q, e[0], e[1], e[2]);
        }
    }
    if (best == 8000.0f || !(best < r + t)) return 0;
    f32 d[3], u[3], p[3];
    sub(d, a->centre, q);
    unit(u, d);
    madd(p, q, u, t);
    contact(p);
    return 1;
}

s32 sphr_cpsl(HitShape* a, HitShape* b) {
    const f32 ra = a->radius, rb = b->cpsl.radius;
    if (hollow_mode(a, b)) {
        // Both axis ends this near the centre put the capsule wholly inside the sphere, with no
        // surfaces meeting: radii 10 and 2 give a limit of 8.
        const f32 k = std::fabs(ra - rb);
        if (dist(b->cpsl.a, a->centre) < k && dist(b->cpsl.b, a->centre) < k) return 0;
    }
    f32 x[3];
    if (cross_point_sphr_line(cpsl_line(b), a->centre, ra, x) == 1) {
        contact(x);
        return 1;
    }
    f32 d[3], q[3];
    if (!nearest_on_axis(b, a->centre, q)) return 0;
    if (!(dist(a->centre, q) < ra + rb)) return 0;
    f32 u[3], p[3];
    sub(d, q, a->centre);
    unit(u, d);
    madd(p, a->centre, u, ra);
    contact(p);
    return 1;
}

s32 cube_cube(HitShape* a, HitShape* b) {
    // The edges of b are clipped by a, not the reverse, so the order of the arguments matters. The
    // first edge with a part inside a ends the search.
    for (const u8* edge : CubePointNo) {
        f32 e[2][4];
        copy(e[0], b->box.corner[edge[0]]);
        copy(e[1], b->box.corner[edge[1]]);
        s32 moved[2];
        if (clip_segment_box(a, e, moved, nullptr, false) < 0) continue;
        // No contact point belongs to this test; the clipped edge's middle
        // serves the hit marks.
        f32 m[3];
        madd(m, e[0], e[1], 1.0f);
        scale(m, m, 0.5f);
        contact(m);
        return 1;
    }
    return 0;
}

s32 cube_face(HitShape* a, HitShape* b) {
    for (int i = 0; i < 4; i++) {
        f32 e[2][4];
        copy(e[0], b->face.tri[FaceLineTbl[i]]);
        copy(e[1], b->face.tri[FaceLineTbl[i + 1]]);
        s32 moved[2];
        if (clip_segment_box(a, e, moved, nullptr, false) < 0) continue;
        const bool m0 = moved[0] >= 0, m1 = moved[1] >= 0;
        // An edge with no cut lies wholly inside the box and gives the face's centre; one cut
        // gives the cut end. With two cuts the end nearer the owner wins, or the first end without
        // an owner.
        if (!m0 && !m1) {
            contact(b->centre);
        } else if (m0 != m1) {
            contact(m0 ? e[0] : e[1]);
        } else {
            const ObjWork* o = b->entry ? b->entry->owner : nullptr;
            const bool first = !o || dist(e[0], o->pos) < dist(e[1], o->pos);
            contact(first ? e[0] : e[1]);
        }
        return 1;
    }
    return 0;
}

s32 cube_cpsl_case00(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* marks) {
    const bool moved_b = marks[0] >= 0, moved_a = marks[1] >= 0;
    if (!moved_a && !moved_b) {
        f32 best = 8000.0f, p[3] = {c->centre[0], c->centre[1], c->centre[2]};
        for (s32 f = 0; f < 6; f++) {
            const f32 d = cube_face_dist(box, f, c->centre);
            if (std::fabs(d) < best) {
                best = std::fabs(d);
                madd(p, c->centre, box->box.normal[f], -d);
            }
        }
        contact(p);
        return 1;
    }
    // Only B was cut, so A is inside the box: A moves to the surface and the part towards B
    // remains. In the other branch A was outside, and the part from A to its entry point remains,
    // even when both ends were cut.
    if (moved_b && !moved_a) {
        contact(ends[1]);
        set(c->cpsl.a, ends[1][0], ends[1][1], ends[1][2]);
    } else {
        contact(ends[0]);
        set(c->cpsl.b, ends[0][0], ends[0][1], ends[0][2]);
    }
    capsule_refit(c);
    return 1;
}

s32 cube_cpsl_case01(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* faces) {
    const s32 f = faces[0];
    // The other faces have already cut these ends, so the nearer one stands over face f and its
    // foot lies on that face. The capsule itself is left unchanged here.
    const f32 da = std::fabs(cube_face_dist(box, f, ends[0])), db = std::fabs(cube_face_dist(box, f, ends[1]));
    const bool use_b = db < da;
    const f32 d = use_b ? db : da;
    if (!(d <= c->cpsl.radius)) return 0;
    f32 p[3];
    madd(p, ends[use_b ? 1 : 0], box->box.normal[f], -d);
    contact(p);
    return 1;
}

s32 cube_cpsl_case02(HitShape* box, HitShape* c, f32 (*)[4], const s32* faces) {
    s32 e[2];
    if (!get_points2face(faces[0], faces[1], e)) return 0;
    LineRec edge;
    make_check_line(box->box.corner[e[0]], box->box.corner[e[1]], &edge);
    f32 pe[4], pa[4];
    if (!near_points_2lines(&edge, cpsl_line(c), pe, pa)) {
        // The edge lies on the axis: no nearer point than the capsule's centre.
        contact(c->centre);
        return 1;
    }
    // The shared edge is the nearest part of the box, so its distance to the axis is held against
    // the radius. On a touch the capsule's end B is put on the edge point.
    if (!(dist(pe, pa) <= c->cpsl.radius)) return 0;
    set(c->cpsl.b, pe[0], pe[1], pe[2]);
    capsule_refit(c);
    contact(pe);
    return 1;
}

s32 cube_cpsl_case03(HitShape* box, HitShape* c, f32 (*)[4], const s32* faces) {
    s32 v;
    if (!get_points3face(faces[0], faces[1], faces[2], &v)) return 0;
    const f32* V = box->box.corner[v];
    f32 ab[3], ba[3], uab[3], uba[3], d[3], q[3];
    sub(ab, c->cpsl.b, c->cpsl.a);
    sub(ba, c->cpsl.a, c->cpsl.b);
    unit(uab, ab);
    unit(uba, ba);
    sub(d, V, c->cpsl.a);
    madd(q, c->cpsl.a, uab, dot(d, uab));
    sub(d, q, c->cpsl.a);
    // q is the corner's foot on the axis line and is held between the ends. With A at 0 and B at
    // 10, a foot at 13 is 3 past B, the product with uba is -3, and q becomes B.
    if (dot(d, uab) < 0.0f) {
        set(q, c->cpsl.a[0], c->cpsl.a[1], c->cpsl.a[2]);
    } else {
        sub(d, q, c->cpsl.b);
        if (dot(d, uba) < 0.0f) set(q, c->cpsl.b[0], c->cpsl.b[1], c->cpsl.b[2]);
    }
    if (!(dist(V, q) <= c->cpsl.radius)) return 0;
    set(c->cpsl.b, q[0], q[1], q[2]);
    capsule_refit(c);
    contact(V);
    return 1;
}

s32 cube_cpsl_cases(HitShape* box, HitShape* c, bool strict, const CubeCpslCase* cases) {
    f32 ends[2][4];
    copy(ends[0], c->cpsl.a);
    copy(ends[1], c->cpsl.b);
    s32 moved[2], faces[4];
    const s32 n = clip_segment_box(box, ends, moved, faces, strict);
    if (n < 0) return 0;
    if (n > 0) return cases[n](box, c, ends, faces);
    // The clip reports end A first but case 0 reads end B first, so the marks are exchanged. The
    // cases get copies of the ends, and the capsule changes only if a case writes to it.
    const s32 marks[2] = {moved[1], moved[0]};
    return cases[0](box, c, ends, marks);
}

s32 cube_cpsl(HitShape* a, HitShape* b) {
    static const CubeCpslCase cases[4] = {cube_cpsl_case00, cube_cpsl_case01, cube_cpsl_case02, cube_cpsl_case03};
    return cube_cpsl_cases(a, b, false, cases);
}

s32 face_face(HitShape* a, HitShape* b) {
    const bool shield = (row_flags(b) & kHitShield) != 0;
    for (s32 tb = 0; tb < 2; tb++) {
        const f32* nb = b->face.normal[tb];
        for (s32 ta = 0; ta < 2; ta++) {
            for (s32 k = 0; k < 3; k++) {
                LineRec l;
                make_check_line(a->face.tri[3 * ta + k], a->face.tri[3 * ta + (k + 1) % 3], &l);
                f32 x[4];
                if (!face_line_pos(&l, nb, b->face.ref, x)) continue;
                if (!normal_clip_face(x, b->face.tri[3 * tb], b->face.tri[3 * tb + 1], b->face.tri[3 * tb + 2], nb))
                    continue;
                if (shield) {
                    f32 d[3];
                    sub(d, attacker_position(a), b->face.ref);
                    // An attacker behind this triangle discards the crossing, and the search goes
                    // on with the remaining edges and triangles.
                    if (dot(d, nb) < 0.0f) continue;
                }
                contact(x);
                return 1;
            }
        }
    }
    return 0;
}

s32 face_cpsl(HitShape* a, HitShape* b) {
    const f32 t = a->face.thickness, rb = b->cpsl.radius;
    const bool shield = (row_flags(a) & kHitShield) != 0;
    for (s32 k = 0; k < 2; k++) {
        const f32* n = a->face.normal[k];
        f32 x[4];
        if (!face_line_pos(cpsl_line(b), n, a->face.ref, x)) continue;
        if (!normal_clip_face(x, a->face.tri[3 * k], a->face.tri[3 * k + 1], a->face.tri[3 * k + 2], n)) continue;
        f32 d[3];
        if (shield) {
            // A capsule whose row is of the sphere kind is judged from its own end A instead of
            // the attacker's position. Behind the face, the whole test ends, edges included.
            const f32* s = row_kind(b) == HIT_SPHERE ? b->cpsl.a : attacker_position(b);
            sub(d, s, a->face.ref);
            if (dot(d, n) < 0.0f) return 0;
        }
        sub(d, b->cpsl.a, a->face.ref);
        madd(x, x, n, dot(d, n) >= 0.0f ? t : -t);
        contact(x);
        return 1;
    }
    bool found = false;
    f32 best = 0.0f;
    for (int i = 0; i < 4; i++) {
        LineRec edge;
        make_check_line(a->face.tri[FaceLineTbl[i]], a->face.tri[FaceLineTbl[i + 1]], &edge);
        f32 pe[4], pa[4];
        if (!near_points_2lines(&edge, cpsl_line(b), pe, pa)) {
            contact(b->centre);
            return 1;
        }
        const f32 l = dist(pe, pa);
        // The contact is rewritten whenever a nearer edge is found, so the nearest one's point is
        // left at the end. With t = 0.5 and rb = 1 the gap must be below 1.5.
        if (l < t + rb && (!found || l < best)) {
            found = true;
            best = l;
            f32 d[3], u[3], p[3];
            sub(d, pa, pe);
            unit(u, d);
            madd(p, pe, u, t);
            contact(p);
        }
    }
    return found ? 1 : 0;
}

s32 cpsl_cpsl(HitShape* a, HitShape* b) {
    f32 pa[4], pb[4];
    // Without a pair of nearest points the shapes count as touching, at a's centre. Otherwise the
    // contact lies on b's surface towards a.
    if (!near_points_2lines(cpsl_line(a), cpsl_line(b), pa, pb)) {
        contact(a->centre);
        return 1;
    }
    if (!(dist(pa, pb) <= a->cpsl.radius + b->cpsl.radius)) return 0;
    f32 d[3], u[3], p[3];
    sub(d, pa, pb);
    unit(u, d);
    madd(p, pb, u, b->cpsl.radius);
    contact(p);
    return 1;
}
