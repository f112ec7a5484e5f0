/*
 * Moves overlapping push shapes apart, records what a body stands on, and tests line segments
 * against built shapes. push_adjust divides the overlap by weight or class, and push_adj_sub moves
 * each owner together with its built shape. The segment tests share one signature and are picked
 * from ckst_shape_jmp by built kind. CheckLine_Push runs them over the building and push stacks of
 * the half HitDbi does not select, and CheckSemiTrans over one object's entries on the camera's
 * line of sight. GetHitHeight stands apart and measures an object's top above the floor.
 */
#include "world/hit_push.h"

#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"
#include "world/shape_test.h"

using namespace vec;

// A heavier class does not move for a lighter one: class 8 outweighs 10, which outweighs 9, and
// the remaining classes weigh 0.
const s8 push_weight_tbl[16] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 0, 0, 0, 0, 0};

namespace {

// Classes come from the data as bytes; a class past the table weighs 0.
s32 weight_of(const HitEntry* e) {
    // Read as unsigned, a negative class becomes a large one and fails the range check instead of
    // indexing before the table.
    const u8 c = u8(e->hit_class);
    return c < 16 ? push_weight_tbl[c] : 0;
}

void add_contact(ObjWork* o, u8 bits) {
    if (o) o->contact |= bits;
}

}  // namespace

void push_adjust(HitEntry* a, HitEntry* b, f32* dir, f32 depth) {
    // The caller's vector is normalised in place. It must point from a towards b, since a is moved
    // against it and b along it.
    unit(dir, dir);
    const s32 wa = weight_of(a), wb = weight_of(b);
    f32 sa, sb;
    if (wa == 0 && wb == 0) {
        // The higher class moves less; class 0 counts as 1.
        const f32 ca = u8(a->hit_class) ? f32(u8(a->hit_class)) : 1.0f;
        const f32 cb = u8(b->hit_class) ? f32(u8(b->hit_class)) : 1.0f;
        // Each side moves in proportion to the other's class: classes 1 and 3 with a depth of 8
        // move a by 6 and b by 2.
        sa = depth * cb / (ca + cb);
        sb = depth - sa;
    } else if (wa == wb) {
        sa = depth / 2.0f;
        sb = depth - sa;
    } else if (wa < wb) {
        // Unequal weights give the whole depth to the lighter side, so weight 0 yields fully to
        // any other.
        sa = depth;
        sb = 0.0f;
    } else {
        sa = 0.0f;
        sb = depth;
    }
    f32 v[3];
    scale(v, dir, sa);
    push_adj_sub(a, v, 1);
    scale(v, dir, sb);
    push_adj_sub(b, v, 0);
    ObjWork* oa = a->owner;
    ObjWork* ob = b->owner;
    add_contact(oa, (hit_row(a)->flags & kHitBody) ? kContactBody : kContactPush);
    add_contact(ob, (hit_row(b)->flags & kHitBody) ? kContactBody : kContactPush);
    // These marks go to the opposite side: each owner learns what kind of thing it touched.
    if (oa && (oa->defence_mask & 0x02)) add_contact(ob, kContactBuilding);
    if (ob && (ob->defence_mask & 0x02)) add_contact(oa, kContactBuilding);
    if (oa && (oa->kind == OBJ_BRONTAR || oa->kind == OBJ_BATTLESHIP)) add_contact(ob, kContactLarge);
    if (ob && (ob->kind == OBJ_BRONTAR || ob->kind == OBJ_BATTLESHIP)) add_contact(oa, kContactLarge);
}

void push_adj_sub(HitEntry* e, const f32* vin, s32 negate) {
    f32 v[3];
    scale(v, vin, negate ? -1.0f : 1.0f);
    // The owner and the built shape move together, so later pairs of the same update test the new
    // place. Other entries of the owner keep theirs.
    if (e->owner) add(e->owner->pos, e->owner->pos, v);
    HitShape& s = e->shape;
    add(s.centre, s.centre, v);
    // The row's kind says which points the built shape carries.
    switch (hit_row(e)->kind) {
        case HIT_CAPSULE:
            add(s.cpsl.a, s.cpsl.a, v);
            add(s.cpsl.b, s.cpsl.b, v);
            break;
        case HIT_FACE:
            for (auto& p : s.face.tri) add(p, p, v);
            add(s.face.ref, s.face.ref, v);
            break;
        case HIT_BOX:
            for (auto& p : s.box.corner) add(p, p, v);
            add(s.box.corner0, s.box.corner0, v);
            add(s.box.corner6, s.box.corner6, v);
            break;
        default: break;
    }
}

s32 work_on_set(HitEntry* a, HitEntry* b, f32 offset, const f32 (*vertices)[4], const f32 (*normals)[4]) {
    ObjWork* ob = b->owner;
    if (ob && ob->kind == OBJ_BRONTAR && ob->phase >= PHASE_DIE) return 0;
    ObjWork* oa = a->owner;
    if (!oa || !(hit_row(a)->flags & kHitBody)) return 0;
    // Bit 15 records that the ridden shape is a face: shape 5 is stored as 0x8005.
    oa->ride_flags = u16(b->shape_id | (b->shape.kind == HIT_FACE ? 0x8000 : 0));
    oa->ride_count = 2;
    oa->ride_obj = ob;
    // Only the pointers are kept, so both arrays must stay valid for as long as the ride is read.
    oa->ride_verts = vertices;
    oa->ride_normals = normals;
    oa->ride_offset = offset;
    // Assigned, not merged, so the latest rider replaces an earlier one. Root slot 3 stores 0x08,
    // and the mask keeps the shift within a byte.
    if (oa->kind < 3 && ob) ob->ridden_by = u8(1u << (oa->root_slot & 7));
    return 1;
}

// ---- segment tests ------------------------------------------------------------------------

const SegTestFn ckst_shape_jmp[5] = {ckst_sphr, ckst_shft, ckst_cube, ckst_face, ckst_cpsl};

s32 ckst_sphr(const HitShape* s, const f32* p0, const f32* p1, f32* out) {
    f32 e[3], d[3], c[3];
    sub(e, p1, p0);
    unit(d, e);
    sub(c, s->centre, p0);
    // t0 and t1 place the centre along the segment as seen from either end. For length 10 and a
    // centre 4 along, they are 4 and -6 and the nearest point lies inside; at 13 along, 3 remains
    // past p1 and p1 is used. The output is the distance from the centre, not from p0.
    const f32 t0 = dot(c, d);
    sub(c, s->centre, p1);
    const f32 t1 = dot(c, d);
    f32 q[3];
    if (t0 < 0.0f && t1 > 0.0f) return 0;
    if (t0 < 0.0f) set(q, p0[0], p0[1], p0[2]);
    else if (t1 > 0.0f) set(q, p1[0], p1[1], p1[2]);
    else madd(q, p0, d, t0);
    *out = dist(s->centre, q);
    return *out < s->radius ? 1 : 0;
}

// Fills this kind's place in the jump table; it reports no hit and leaves the output alone.
s32 ckst_shft(const HitShape*, const f32*, const f32*, f32*) { return 0; }

s32 ckst_cube(const HitShape* s, const f32* p0, const f32* p1, f32* out) {
    f32 a[3] = {p0[0], p0[1], p0[2]}, b[3] = {p1[0], p1[1], p1[2]};
    // Set when p0's end is cut back. The output is then the distance from p0 to the entry point;
    // without a cut it is -1, meaning p0 starts inside the box.
    bool clipped = false;
    for (s32 f = 0; f < 6; f++) {
        const f32* c = f < 3 ? s->box.corner0 : s->box.corner6;
        const f32* n = s->box.normal[f];
        f32 d[3];
        sub(d, c, a);
        const f32 va = dot(d, n);
        sub(d, c, b);
        const f32 vb = dot(d, n);
        const bool ina = va >= 0.0f, inb = vb >= 0.0f;
        // Both ends beyond the same plane means the segment cannot reach the box.
        if (!ina && !inb) {
            *out = 0.0f;
            return 0;
        }
        if (ina && inb) continue;
        if (!ina) {
            f32 ab[3];
            sub(ab, a, b);
            // va / den is the negative share of the segment lying outside. With a 2 outside and b
            // 6 inside it is -2 / 8, which brings a a quarter of the way towards b.
            const f32 den = dot(ab, n);
            if (den == 0.0f) madd(a, a, n, va);
            else madd(a, a, ab, va / den);
            clipped = true;
        } else {
            f32 ba[3];
            sub(ba, b, a);
            const f32 den = dot(ba, n);
            if (den == 0.0f) madd(b, b, n, vb);
            else madd(b, b, ba, vb / den);
        }
    }
    *out = clipped ? dist(p0, a) : -1.0f;
    return 1;
}

s32 ckst_face(const HitShape* s, const f32* p0, const f32* p1, f32* out) {
    LineRec l;
    make_check_line(p0, p1, &l);
    const f32 t = s->face.thickness;
    for (s32 k = 0; k < 2; k++) {
        const f32* n = s->face.normal[k];
        f32 x[4];
        if (!face_line_pos(&l, n, s->face.ref, x)) continue;
        if (!normal_clip_face(x, s->face.tri[3 * k], s->face.tri[3 * k + 1], s->face.tri[3 * k + 2], n)) continue;
        f32 d[3];
        sub(d, p0, s->face.ref);
        // The hit point is moved off the plane by the thickness, to the side p0 is on, so the
        // distance is measured to the skin.
        const f32 side = dot(d, n) < 0.0f ? -t : t;
        madd(x, x, n, side);
        *out = dist(p0, x);
        return 1;
    }
    bool found = false;
    f32 best = 0.0f, skin[3] = {0, 0, 0};
    // A segment that misses both triangles can still graze the rim, so the four outer edges are
    // tried and the nearest one closer than the thickness is kept.
    for (int i = 0; i < 4; i++) {
        LineRec edge;
        make_check_line(s->face.tri[FaceLineTbl[i]], s->face.tri[FaceLineTbl[i + 1]], &edge);
        f32 pe[4], ps[4];
        if (!near_points_2lines(&edge, &l, pe, ps)) {
            *out = 0.0f;
            return 1;
        }
        const f32 g = dist(pe, ps);
        if (g < t && (!found || g < best)) {
            found = true;
            best = g;
            f32 d[3], u[3];
            sub(d, pe, ps);
            unit(u, d);
            madd(skin, ps, u, t);
        }
    }
    if (!found) return 0;
    *out = dist(p0, skin);
    return 1;
}

s32 ckst_cpsl(const HitShape* s, const f32* p0, const f32* p1, f32* out) {
    LineRec l;
    make_check_line(p0, p1, &l);
    f32 ps[4], pa[4];
    // When no pair of nearest points can be given, this counts as a hit at distance 0.
    if (!near_points_2lines(&l, cpsl_line(s), ps, pa)) {
        *out = 0.0f;
        return 1;
    }
    if (!(dist(ps, pa) < s->cpsl.radius)) return 0;
    *out = dist(p0, ps);
    return 1;
}

namespace {

// The shapes of one stack of the finished half, from the last registered.
s32 line_stack(HitEntry* const* stack, u16 count, const f32* p0, const f32* p1) {
    f32 scratch = 0.0f;
    for (s32 i = s32(count) - 1; i >= 0; i--) {
        const HitEntry* e = stack[i];
        // An empty slot ends the whole scan, whereas an entry without an owner is merely passed
        // over.
        if (!e) return 0;
        // The unsigned comparison also rejects negative kinds, keeping the jump table index within
        // 0 to 4.
        if (!e->owner || u32(e->shape.kind) > HIT_CAPSULE) continue;
        if (ckst_shape_jmp[e->shape.kind](&e->shape, p0, p1, &scratch)) return 1;
    }
    return 0;
}

}  // namespace

s32 CheckLine_Push(const f32* p0, const f32* p1, s32 mask) {
    const s32 half = HitDbi ^ 1;
    if ((mask & 0x01) && line_stack(BuilStack[half], BuilStackPtr[half], p0, p1)) return 1;
    if ((mask & 0x02) && line_stack(PushStack[half], PushStackPtr[half], p0, p1)) return 1;
    return 0;
}

s32 CheckSemiTrans(const ObjWork* w, f32* out) {
    const s32 slot = Sys->view_slot;
    if (slot < 0 || slot >= kCameraWorkCount || w->pool == 0) return 0;
    const struct CameraWork& c = CameraWork[slot];
    // After a result, the battleship that an event camera is showing does not count as blocking
    // its view.
    if (w->kind == OBJ_BATTLESHIP && Sys->result && slot >= 5 &&
        (w == c.use.event.focus || w == c.use.event.subject))
        return 0;
    f32 t[4];
    copy(t, c.at);
    if (Sys->space_stage) {
        f32 u[3];
        unit(u, c.up);
        // In space, down is taken from the camera's own up vector; elsewhere the look height comes
        // straight off Y.
        madd(t, t, u, -f32(c.look_height));
    } else {
        t[1] -= f32(c.look_height);
    }
    for (const HitEntry* e = w->hit_list; e; e = e->next) {
        if (!(hit_row(e)->flags & kHitPush) || u32(e->shape.kind) > HIT_CAPSULE) continue;
        if (ckst_shape_jmp[e->shape.kind](&e->shape, c.eye, t, out)) return 1;
    }
    return 0;
}

f32 GetHitHeight(const ObjWork* w) {
    if (w->pool != 1 || !w->hit_list) return 0.0f;
    const HitEntry* e = w->hit_list;
    const HitShape& s = e->shape;
    f32 top[4] = {0, 0, 0, 1};
    const bool capsule = s.kind == HIT_CAPSULE;
    switch (hit_row(e)->kind) {
        case HIT_SPHERE:
            // A sphere row built as a capsule has no sphere radius to use and falls through to the
            // capsule case.
            if (!capsule) {
                copy(top, s.centre);
                top[1] += s.radius;
                break;
            }
            [[fallthrough]];
        case HIT_CAPSULE: {
            const f32* p = s.cpsl.a[1] < s.cpsl.b[1] ? s.cpsl.b : s.cpsl.a;
            copy(top, p);
            top[1] += s.cpsl.radius;
            break;
        }
        case HIT_BOX:
            // The top of a box is taken as the middle of its corners 0 to 3.
            for (int j = 0; j < 3; j++)
                top[j] = (s.box.corner[0][j] + s.box.corner[1][j] + s.box.corner[2][j] + s.box.corner[3][j]) * 0.25f;
            break;
        default: return 0.0f;
    }
    // Measured from the floor under that point: a top at 12 over a floor at 5 gives 7.
    return top[1] - GetFloorHit(top);
}
