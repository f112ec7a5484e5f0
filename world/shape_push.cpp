/*
 * Separates overlapping spheres, boxes, two-triangle faces and capsules by giving push_adjust a
 * direction and an amount. Each test first finds the feature in contact, such as a plane, an edge,
 * a corner or an axis point, and then measures the overlap there. On ground stages a box's face 0
 * and the triangle faces can go to work_on_set instead of a push, while on space stages the sphere
 * tests also try to turn the owner's movement. The sphere tests compare centre with prev_centre to
 * judge travel, so both must be current. A result of 1 means the pair is settled, which can happen
 * without a push.
 */
#include "world/shape_push.h"

#include "engine/system_work.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/hit_push.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"
#include "weapons/effects/effect.h"

using namespace vec;

const u8 check_oshi_no[80] = {
    0x00, 0xff, 0x01, 0x02, 0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x81, 0xff, 0xff, 0xff, 0x04, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x82, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x83, 0xff, 0x84, 0xff, 0x05, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
};

// The order of the two shapes matters: a test reads its first argument as the first kind and its
// second as the other without checking, so sphr_cube_o needs the sphere first and the box second.
const ShapeTestFn check_oshi_tbl[6] = {sphr_sphr_o, sphr_cube_o, sphr_face_o, sphr_cpsl_o, cube_cpsl_o, cpsl_cpsl_o};

namespace {

bool on_ground() { return !Sys->space_stage; }
ObjWork* owner_of(const HitShape* s) { return s->entry ? s->entry->owner : nullptr; }
bool body_row(const HitShape* s) { return (hit_row(s->entry)->flags & kHitBody) != 0; }

// dir need not be of unit length; several callers pass a plain difference of points. The copy
// supplies the zero fourth component that three-float callers lack.
void push(HitShape* a, HitShape* b, const f32* dir, f32 amount) {
    f32 d[4] = {dir[0], dir[1], dir[2], 0.0f};
    push_adjust(a->entry, b->entry, d, amount);
}

void push_neg(HitShape* a, HitShape* b, const f32* dir, f32 amount) {
    const f32 d[3] = {-dir[0], -dir[1], -dir[2]};
    push(a, b, d, amount);
}

// A rider standing inside a box keeps its ride alive.
void keep_ride(ObjWork* o, ObjWork* carrier) {
    o->ride_count = 2;
    // The mask keeps the shift within eight bits, and the assignment leaves just this rider's bit
    // set: slot 5 gives 0x20.
    if (o->kind < 3 && carrier) carrier->ridden_by = u8(1u << (o->root_slot & 7));
}

}  // namespace

// ---- the space bounce -------------------------------------------------------------------

void space_oshi_set_vec(const HitShape* a, ObjWork* other, const f32* nin) {
    f32 n[3];
    unit(n, nin);
    ObjWork* o = owner_of(a);
    // These checks must come before the cast to PlWork below, which is made on the strength of
    // kind and pool alone.
    if (!Sys->space_stage || !o || !other || other->kind < 2 || o->kind > 1 || o->pool != -1) return;
    if (o->phase > PHASE_MAIN) return;
    PlWork* u = reinterpret_cast<PlWork*>(o);
    // Both bits of 0x1008 have to be set; one of them is not enough.
    if ((u->act_flags & 0x1008) != 0x1008 || body_row(a)) return;
    f32 v[3];
    sub(v, a->centre, a->prev_centre);
    if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) return;
    // The travel direction mirrored in the plane across n.
    f32 m[3];
    // The sign of n cancels out here. Travel (3, -4, 0) against n = (0, 1, 0) has a dot product of
    // -4, giving (3, 4, 0) and a move_vec of (0.6, 0.8, 0).
    madd(m, v, n, -2.0f * dot(v, n));
    unit(u->move_vec, m);
    // The direction turns on each accepted contact, but the mark, vibration and sound wait until
    // push_hold is back at zero. Here the sign of n does count, as it picks the side of the sphere
    // that gets the mark.
    if (u->push_hold == 0) {
        f32 p[4] = {0, 0, 0, 1};
        madd(p, a->centre, n, a->radius);
        const f32 dir[4] = {n[0], n[1], n[2], 0.0f};
        BomHitMarkSet(p, dir);
        VibReq(u->cfg.slot, 10);
        CpSnd_comn_se(o, 13);
        u->push_hold = 16;
    }
}

void space_oshi_set_pnt(const HitShape* a, ObjWork* other, const f32* point) {
    if (!Sys->space_stage) return;
    f32 d[3];
    sub(d, point, a->centre);
    // A point at the centre gives no direction to mirror across.
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return;
    space_oshi_set_vec(a, other, d);
}

// ---- the tests -----------------------------------------------------------------------------

s32 sphr_sphr_o(HitShape* a, HitShape* b) {
    const f32 r = a->radius + b->radius;
    const f32 D = dist(a->centre, b->centre);
    // Centres this close give no usable direction, so the x axis stands in and the whole sum of
    // the radii is the overlap.
    if (D < 0.001f) {
        const f32 x[3] = {1.0f, 0.0f, 0.0f};
        push(a, b, x, r);
        return 1;
    }
    if (!(D < r)) return 0;
    f32 d[3];
    sub(d, b->centre, a->centre);
    push(a, b, d, r - D);
    space_oshi_set_pnt(a, owner_of(b), b->centre);
    return 1;
}

// Counts the faces whose plane lies less than r from the centre, with the centre on the outer
// side. None means deep inside or out of range, one a face contact, two an edge and three a
// corner.
s32 sphr_cube_o(HitShape* a, HitShape* b) {
    if (!sphr_cube_reach(a, b)) return 0;
    ObjWork* o = owner_of(a);
    if (!body_row(a) && o && o->kind == OBJ_MECH && o->ride_flags) return 0;
    const f32 r = a->radius;
    s32 touching[6], n = 0;
    f32 dt[6];
    for (s32 f = 0; f < 6; f++) {
        f32 d = cube_face_dist(b, f, a->centre);
        // A centre a hair inside a plane is taken as on it, so the face still counts as touching.
        if (std::fabs(d) < 0.001f) d = 0.0f;
        if (d >= 0.0f && d < r) {
            dt[n] = d;
            touching[n++] = f;
        }
    }
    const f32(*corners)[4] = b->box.corner;
    const f32(*normals)[4] = b->box.normal;
    if (n == 0) {
        // With no touching face the previous and present centres are compared face by face. A face
        // that has both inside passes the decision on to the next, unless the owner is riding; any
        // other face settles the result.
        for (s32 f = 0; f < 6; f++) {
            const f32 dp = cube_face_dist(b, f, a->prev_centre), dc = cube_face_dist(b, f, a->centre);
            const bool pin = dp <= 0.0f, cin = dc <= 0.0f;
            const f32* nf = b->box.normal[f];
            if (pin && cin) {
                if (o && o->ride_flags) {
                    keep_ride(o, owner_of(b));
                    return 1;
                }
                continue;
            }
            if (!pin && cin) {
                if (on_ground() && f == 0 && work_on_set(a->entry, b->entry, 0.0f, corners, normals)) return 1;
                // The normal points out of the box, so the amount is negative. With dc = -2 and r
                // = 5 it is -7: the depth of 2 plus the radius.
                push(a, b, nf, -(-dc + r));
                space_oshi_set_vec(a, owner_of(b), nf);
                return 1;
            }
            if (pin && !cin) {
                // The centre has left through this face, so the previous depth is used: dp = -1
                // and r = 5 give -6.
                push(a, b, nf, -(-dp + r));
                space_oshi_set_vec(a, owner_of(b), nf);
                return 1;
            }
            // Both centres are outside this face, so the sphere did not pass through it.
            return 0;
        }
        return 0;
    }
    if (n == 1) {
        const s32 f = touching[0];
        if (on_ground() && f == 0 && work_on_set(a->entry, b->entry, 0.0f, corners, normals)) return 1;
        push(a, b, b->box.normal[f], -(r - dt[0]));
        space_oshi_set_vec(a, owner_of(b), b->box.normal[f]);
        return 1;
    }
    if (n == 2) {
        s32 e[2];
        // Opposite faces have no common edge; the pair then counts as settled without a push.
        if (!get_points2face(touching[0], touching[1], e)) return 1;
        const f32* e0 = corners[e[0]];
        const f32* e1 = corners[e[1]];
        f32 ed[3], u[3], d[3], q[3];
        sub(ed, e1, e0);
        const f32 l = unit(u, ed);
        sub(d, a->centre, e0);
        f32 t = dot(d, u);
        if (t < 0.001f) t = 0.0f;
        if (t > l) set(q, e1[0], e1[1], e1[2]);
        else madd(q, e0, u, t);
        const f32 g = dist(a->centre, q);
        // Being near both planes is not enough. With r = 5 and a distance of 4 to each of two
        // square faces, the edge is about 5.66 away and there is no contact.
        if (!(g < r)) return 0;
        sub(d, q, a->centre);
        push(a, b, d, r - g);
        space_oshi_set_pnt(a, owner_of(b), q);
        return 1;
    }
    if (n == 3) {
        s32 v;
        if (!get_points3face(touching[0], touching[1], touching[2], &v)) return 1;
        const f32* V = corners[v];
        const f32 g = dist(a->centre, V);
        if (g < r) {
            f32 d[3];
            sub(d, V, a->centre);
            push(a, b, d, r - g);
            space_oshi_set_pnt(a, owner_of(b), V);
        }
        // Unlike the edge case, this returns 1 even when the corner is out of reach.
        return 1;
    }
    return 1;
}

s32 sphr_face_o(HitShape* a, HitShape* b) {
    const f32 r = a->radius, t = b->face.thickness;
    ObjWork* o = owner_of(a);
    const bool body = body_row(a);
    // First pass: each triangle is tried through its plane, using the foot of the centre or,
    // failing that, the point where the travel crossed it. The edges are looked at only when
    // neither triangle contains its point.
    for (s32 k = 0; k < 2; k++) {
        const f32* n = b->face.normal[k];
        f32 d = face_tri_dist(b, k, a->centre);
        f32 p[4];
        bool crossed = false;
        if (std::fabs(d) < r + t) {
            madd(p, a->centre, n, -d);
        } else {
            // The sphere may have passed through the plane since the last update.
            LineRec l;
            make_check_line(a->centre, a->prev_centre, &l);
            if (!face_line_pos(&l, n, b->face.ref, p)) continue;
            crossed = true;
        }
        if (!normal_clip_face(p, b->face.tri[3 * k], b->face.tri[3 * k + 1], b->face.tri[3 * k + 2], n)) continue;
        if (!on_ground()) {
            // The push goes towards the plane from whichever side the centre is on, by r + t less
            // the distance. With r = 5, t = 1 and d = -4 the second branch gives 2.
            if (d >= 0.0f) {
                push_neg(a, b, n, r + t - d);
                const f32 m[3] = {-n[0], -n[1], -n[2]};
                space_oshi_set_vec(a, owner_of(b), m);
            } else {
                push(a, b, n, d + r + t);
                space_oshi_set_vec(a, owner_of(b), n);
            }
            return 1;
        }
        if (body) {
            if (!o) return 0;
            f32 s;
            if (o->ride_flags) {
                s = 1.0f;
            } else if (dist(a->prev_centre, a->centre) <= 0.001f) {
                s = d;
            } else {
                f32 v[3];
                sub(v, a->prev_centre, a->centre);
                s = dot(v, n);
            }
            // s is positive when the body came against the normal, and a rider always passes. A
            // negative s means it moved along the normal, so the pair is settled without standing
            // or pushing.
            if (s < 0.0f) return 1;
            // The owner and its sphere go back to the crossing together, so that they agree when
            // work_on_set runs.
            if (crossed) {
                set(o->pos, p[0], p[1], p[2]);
                set(a->centre, p[0], p[1], p[2]);
                o->contact |= kContactFace;
            }
            // The result is not looked at: a body sphere over a triangle on the ground is never
            // pushed from here.
            work_on_set(a->entry, b->entry, t, b->face.tri, b->face.normal);
            return 1;
        }
        if (crossed) {
            if (!o || o->ride_flags) return 0;
            // The centre now sits on the plane, so the old distance no longer holds and the push
            // below becomes r + t.
            d = 0.0f;
            set(o->pos, p[0], p[1], p[2]);
            set(a->centre, p[0], p[1], p[2]);
            o->contact |= kContactFace;
        }
        // This amount is the way from d to -(r + t), the far side of the plane as n points. With d
        // = -3, r = 5 and t = 1 it is 3.
        push(a, b, n, d + r + t);
        return 1;
    }
    // The edges of both triangles.
    for (s32 k = 0; k < 2; k++) {
        f32 best = 8000.0f, q[3] = {0, 0, 0};
        s32 edge = -1;
        for (s32 i = 0; i < 3; i++) {
            f32 e[3];
            // The modulo closes the loop from the third vertex back to the first. One edge without
            // a nearest point ends the whole test.
            if (!nearest_on_segment(b->face.tri[3 * k + i], b->face.tri[3 * k + (i + 1) % 3], a->centre, e)) return 0;
            const f32 g = dist(a->centre, e);
            // The strict comparison keeps the earlier edge on a tie.
            if (g < best) {
                best = g;
                set(q, e[0], e[1], e[2]);
                edge = 3 * k + i;
            }
        }
        // Out of reach of this triangle's edges, the second triangle still gets its turn.
        if (edge < 0 || !(best < r + t)) continue;
        if (on_ground() && body && (edge == 1 || edge == 3)) {
            if (!o) return 0;
            // A body sphere that has not moved takes the plane distance.
            f32 s;
            if (o->ride_flags) {
                s = 1.0f;
            } else if (dist(a->prev_centre, a->centre) <= 0.001f) {
                s = face_tri_dist(b, k, a->centre);
            } else {
                f32 v[3];
                sub(v, a->prev_centre, a->centre);
                s = dot(v, b->face.normal[k]);
            }
            // If standing is refused, or the body moves along the normal, the ordinary edge push
            // below takes over.
            if (s >= 0.0f && work_on_set(a->entry, b->entry, t, b->face.tri, b->face.normal)) return 1;
        }
        f32 d[3];
        sub(d, q, a->centre);
        push(a, b, d, r + t - best);
        space_oshi_set_pnt(a, owner_of(b), q);
        return 1;
    }
    return 0;
}

// The capsule is treated as a sphere of its own radius placed at the axis point nearest to the
// sphere's centre.
s32 sphr_cpsl_o(HitShape* a, HitShape* b) {
    f32 d[3], q[3];
    if (!nearest_on_axis(b, a->centre, q)) return 0;
    const f32 r = a->radius + b->cpsl.radius, g = dist(a->centre, q);
    if (!(g < r)) return 0;
    sub(d, q, a->centre);
    push(a, b, d, r - g);
    space_oshi_set_pnt(a, owner_of(b), q);
    return 1;
}

namespace {

// Any corner on a face's plane will do for a distance, and these two cover all six faces: corner 0
// for the first three, corner 6 for the rest.
const f32* face_corner(const HitShape* box, s32 f) { return f < 3 ? box->box.corner0 : box->box.corner6; }

}  // namespace

// marks holds one face per end, ends[0] first, and a negative value means that end has none.
// Without any face the pair is settled and nothing moves.
s32 cube_cpsl_o_case00(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* marks) {
    const s32 fb = marks[0], ga = marks[1];
    const f32 rb = c->cpsl.radius;
    if (fb < 0 && ga < 0) return 1;
    f32 d[3];
    if (fb >= 0 && ga < 0) {
        const f32* n = box->box.normal[fb];
        sub(d, face_corner(box, fb), ends[0]);
        // The end has to travel back to the plane and then one radius further: 3 units from the
        // plane with rb = 2 gives 5.
        push(box, c, n, std::fabs(dot(d, n)) + rb);
        return 1;
    }
    if (ga >= 0 && fb < 0) {
        const f32* n = box->box.normal[ga];
        sub(d, face_corner(box, ga), ends[1]);
        push(box, c, n, std::fabs(dot(d, n)) + rb);
        return 1;
    }
    s32 e[2];
    // Two faces with a common edge push the axis out over that edge. Equal faces also pass, giving
    // the first two corners of their loop, while opposite faces fall through to the plane push at
    // the end.
    if (get_points2face(fb, ga, e)) {
        LineRec edge, seg;
        make_check_line(box->box.corner[e[0]], box->box.corner[e[1]], &edge);
        make_check_line(ends[0], ends[1], &seg);
        f32 pe[4], ps[4];
        // An edge lying on the axis has no side to push towards.
        if (!near_points_2lines(&edge, &seg, pe, ps)) return 1;
        // The direction runs from the axis to the edge, the reverse of cube_cpsl_o_case02, because
        // the axis has to cross the edge before it gains the radius.
        sub(d, pe, ps);
        push(box, c, d, rb + len(d));
        return 1;
    }
    const f32* n = box->box.normal[ga];
    sub(d, c->cpsl.b, face_corner(box, ga));
    push(box, c, n, -dot(d, n));
    return 1;
}

s32 cube_cpsl_o_case01(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* faces) {
    const s32 f = faces[0];
    const f32 da = std::fabs(cube_face_dist(box, f, ends[0])), db = std::fabs(cube_face_dist(box, f, ends[1]));
    // The end nearer to the plane sets the overlap: distances 7 and 3 with a radius of 5 give a
    // push of 2. An exact touch counts too, with an amount of zero.
    f32 d = db < da ? db : da;
    if (d < 0.001f) d = 0.0f;
    if (!(d <= c->cpsl.radius)) return 0;
    push(box, c, box->box.normal[f], c->cpsl.radius - d);
    return 1;
}

s32 cube_cpsl_o_case02(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* faces) {
    s32 e[2];
    if (!get_points2face(faces[0], faces[1], e)) return 0;
    LineRec edge, seg;
    make_check_line(box->box.corner[e[0]], box->box.corner[e[1]], &edge);
    make_check_line(ends[0], ends[1], &seg);
    f32 pe[4], ps[4];
    if (!near_points_2lines(&edge, &seg, pe, ps)) return 0;
    const f32 g = dist(pe, ps);
    if (!(g < c->cpsl.radius)) return 0;
    f32 d[3], u[3];
    // Here the axis is outside, so the direction runs from the edge to the axis and just the
    // missing part of the radius is added.
    sub(d, ps, pe);
    unit(u, d);
    push(box, c, u, c->cpsl.radius - g);
    return 1;
}

s32 cube_cpsl_o_case03(HitShape* box, HitShape* c, f32 (*ends)[4], const s32* faces) {
    s32 v;
    if (!get_points3face(faces[0], faces[1], faces[2], &v)) return 0;
    const f32* V = box->box.corner[v];
    f32 q[3];
    // If no nearest point can be given, the first end serves as the contact point.
    if (!nearest_on_segment(ends[0], ends[1], V, q)) set(q, ends[0][0], ends[0][1], ends[0][2]);
    const f32 g = dist(V, q);
    if (!(g < c->cpsl.radius)) return 0;
    f32 d[3];
    sub(d, q, V);
    push(box, c, d, c->cpsl.radius - g);
    return 1;
}

// The order of the table is fixed by what its entries read: entries 1 to 3 take that many faces
// from their list, while entry 0 takes two marks, one for each end.
s32 cube_cpsl_o(HitShape* a, HitShape* b) {
    // An end on a face's plane counts as outside it here.
    static const CubeCpslCase cases[4] = {cube_cpsl_o_case00, cube_cpsl_o_case01, cube_cpsl_o_case02,
                                          cube_cpsl_o_case03};
    return cube_cpsl_cases(a, b, true, cases);
}

s32 cpsl_cpsl_o(HitShape* a, HitShape* b) {
    f32 pa[4], pb[4];
    // Both axes are read in place as line records. Axes whose ends coincide in order give no
    // direction, so the pair is left as it is.
    if (!near_points_2lines(cpsl_line(a), cpsl_line(b), pa, pb)) return 0;
    const f32 r = a->cpsl.radius + b->cpsl.radius, g = dist(pa, pb);
    if (!(g < r)) return 0;
    f32 d[3];
    sub(d, pb, pa);
    push(a, b, d, r - g);
    return 1;
}
