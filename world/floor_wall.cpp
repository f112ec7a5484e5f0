// Wall hits: the steep faces of the floor grid (45 degrees or more from
// flat) keep units and objects out.
#include <cmath>

#include "platform/log.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"

using namespace vec;

// Scratch sphere that GetWallHit refills for each face and entry before it calls face_sphr_o, so
// the entry's own shape keeps its built radius and kind.
HitShape ShapeCpsl;

namespace {

// A full turn is 0x10000 on this scale, so 0x2000 is the 45 degrees named above.
constexpr s32 kWallAngle = 0x2000;

bool steep(const FloorFace* f) {
    s32 a;
    check_angle(f->n, &a);
    return a >= kWallAngle;
}

// Pool -1 marks the works that are the front of a PlWork, which is what makes the cast valid.
// Other works, and null, give null.
const PlWork* unit_of(const ObjWork* w) { return w && w->pool == -1 ? reinterpret_cast<const PlWork*>(w) : nullptr; }

bool brontar_type(const ObjWork* w, u8 type) {
    const PlWork* u = unit_of(w);
    return u && w->kind == OBJ_BRONTAR && u->cfg.unit_type == type;
}

// The Brontars whose bodies slide along every edge of a face.
bool all_edges(const ObjWork* w) {
    const PlWork* u = unit_of(w);
    if (!u || w->kind != OBJ_BRONTAR) return false;
    const u8 t = u->cfg.unit_type;
    return t == 0x22 || t == 0x23 || t == 0x25 || t == 0x28 || t == 0x2A;
}

// An upright face collapses to a line when seen from above, so it is tested in the two upright
// planes and must pass both. The comparison with zero is exact: a face leaning even slightly takes
// the ZX test.
bool face_holds(const FloorFace* f, const f32* p) {
    if (f->n[1] == 0.0f) return NormalClipXY(p, f) && NormalClipYZ(p, f);
    return NormalClipZX(p, f) != 0;
}

// A sphere push row: its radius as built.
bool push_sphere(const HitEntry* e) {
    const CollisionRow* row = hit_row(e);
    return row && row->kind == HIT_SPHERE && (row->flags & kHitPush);
}
// A row of sphere kind can be built as a capsule, which keeps its radius in another member, so the
// built kind decides and not the row's.
f32 radius_of(const HitShape& s) { return s.kind == HIT_CAPSULE ? s.cpsl.radius : s.radius; }

// The faces of the nine cells around a point (the cells 15 either way in X,
// then in Z, that lie in the field), in list order.
template <class Fn>
void probe_faces(const f32* pos, Fn fn) {
    for (s32 ox = -1; ox <= 1; ox++)
        for (s32 oz = -1; oz <= 1; oz++) {
            // The point is moved by a whole cell at a time. A face listed in several cells reaches
            // fn once for each listing, so callers must tolerate repeats.
            const f32 q[4] = {pos[0] + kFloorCell * f32(ox), pos[1], pos[2] + kFloorCell * f32(oz), 1};
            if (!field_in_check(q)) continue;
            for (const u32* l = get_tbl_adrs(q); *l != kFloorListEnd; l++) fn(floor_face(*l));
        }
}

}  // namespace

// ---- the sphere against a face --------------------------------------------------------------

s32 face_sphr_o(const FloorFace* face, const HitShape* sphere, f32* push, const ObjWork* w) {
    const f32* S = sphere->centre;
    const f32 dist = dot(face->n, S) + face->d;
    f32 d[3];
    sub(d, face->v[0], S);
    // Measured from the centre to a corner, k has the opposite sign to dist; case01 uses it to
    // step from the centre onto the plane.
    const f32 k = dot(d, face->n);
    if (dist > 0.0f) return face_sphr_o_case01(w, face, sphere, push, k, 0);
    if (dist < 0.0f) return face_sphr_o_case01(w, face, sphere, push, k, 1);
    return face_sphr_o_case00(w, sphere, face, push);
}

s32 face_sphr_o_case00(const ObjWork* w, const HitShape* sphere, const FloorFace* face, f32* push) {
    const f32* S = sphere->centre;
    const f32 r = sphere->radius;
    if (!face_holds(face, S)) {
        if (all_edges(w)) return face_sphr_o_case02(face, S, push, r);
        return face_sphr_o_case020(w, S, face, S, push, r);
    }
    f32 d[3];
    sub(d, face->v[0], S);
    // The centre lies on the plane here, so the second term is about zero and the push is about
    // one radius along the normal.
    const f32 amount = r + std::fabs(dot(d, face->n));
    if (!(amount > 0.0f)) return 0;
    scale(push, face->n, amount);
    return 1;
}

// Drops the centre onto the plane as P. If P is inside the face the push follows the normal;
// otherwise only the edges can push.
s32 face_sphr_o_case01(const ObjWork* w, const FloorFace* face, const HitShape* sphere, f32* push, f32 k, s32 back) {
    const f32* S = sphere->centre;
    const f32 r = sphere->radius;
    const f32 nn = dot(face->n, face->n);
    // Rejects a zero radius or a zero normal, and so also guards the division by nn below.
    if (r * nn == 0.0f) return 0;
    f32 P[4] = {0, 0, 0, 1};
    madd(P, S, face->n, k / nn);
    if (!face_holds(face, P)) {
        if (all_edges(w)) return face_sphr_o_case02(face, S, push, r);
        return face_sphr_o_case020(w, P, face, S, push, r);
    }
    const f32 L = dist(S, P);
    if (L >= r) return 0;
    // Both cases leave the centre one radius in front of a face with a unit normal. With r = 3 and
    // L = 1, a centre in front moves 2 and one behind moves 4.
    scale(push, face->n, back ? r + L : r - L);
    return 1;
}

s32 face_sphr_o_case02(const FloorFace* face, const f32* S, f32* push, f32 r) {
    // The first edge in corner order that touches wins, even if a later one is nearer.
    for (int i = 0; i < 3; i++)
        if (face_sphr_o_case03(face->v[i], face->v[(i + 1) % 3], S, push, r)) return 1;
    return 0;
}

// Tries only the upright edges, whose ends share X and Z. If two touch, the later one's push
// stands. The push may be written even when 0 is returned, so callers must read it only on 1.
s32 face_sphr_o_case020(const ObjWork* w, const f32* point, const FloorFace* face, const f32* S, f32* push, f32 r) {
    bool hit = false;
    for (int i = 0; i < 3; i++) {
        const f32* a = face->v[i];
        const f32* b = face->v[(i + 1) % 3];
        if (a[0] != b[0] || a[2] != b[2]) continue;
        if (face_sphr_o_case03(a, b, S, push, r)) hit = true;
    }
    return hit && w && w->pos[1] + r < point[1] ? 1 : 0;
}

s32 face_sphr_o_case03(const f32* a, const f32* b, const f32* S, f32* push, f32 r) {
    // Cheap rejection: a centre within r of the edge has end distances adding up to at most the
    // length plus 2r. For length 10 and r = 3, a sum of 16 or more cannot touch.
    if (dist(a, S) + dist(b, S) >= dist(a, b) + 2.0f * r) return 0;
    f32 e[3], u[3];
    sub(e, a, b);
    // An edge of no length has no line to push from.
    if (unit(u, e) == 0.0f) return 0;
    f32 d[3], q[3];
    sub(d, S, a);
    // q is the nearest point on the endless line through the edge; it is not held between a and b.
    madd(q, a, u, dot(u, d) / dot(u, u));
    const f32 L = dist(S, q);
    if (L >= r) return 0;
    f32 wv[3];
    sub(d, S, q);
    unit(wv, d);
    // The push is kept level and fades as the centre sits higher over the edge. With r - L = 2 and
    // a direction of (0.8, 0.6, 0), f is 0.4 and the push is 0.64 along X.
    const f32 f = 1.0f - wv[1];
    push[0] = wv[0] * (r - L) * f;
    push[1] = 0.0f;
    push[2] = wv[2] * (r - L) * f;
    return 1;
}

// ---- units and objects ----------------------------------------------------------------------------

s32 GetWallHit(ObjWork* unit, f32* offset, s32 apply) {
    // Returns -1 outside the field, 1 when nothing was hit and 0 on a hit. The offset is cleared
    // first, so it can be read after any of these.
    offset[0] = offset[1] = offset[2] = 0.0f;
    if (!field_in_check(unit->pos)) return -1;
    const bool every_face = brontar_type(unit, 0x23);
    bool hit = false;
    TestedFaces tested{};
    probe_faces(unit->pos, [&](const FloorFace* face) {
        // Neighbouring cells can list the same face; the record makes each steep face count once.
        // Flat faces that are skipped are not recorded.
        if (tested_seen(&tested, face)) return;
        if (!every_face && !steep(face)) return;
        tested_add(&tested, face);
        for (const HitEntry* e = unit->hit_list; e; e = e->next) {
            if (!push_sphere(e)) continue;
            copy(ShapeCpsl.centre, e->shape.centre);
            copy(ShapeCpsl.prev_centre, e->shape.prev_centre);
            // Units are held off at one and a half times the built radius: 4 becomes 6.
            ShapeCpsl.radius = f32(double(radius_of(e->shape)) * 1.5);
            ShapeCpsl.entry = const_cast<HitEntry*>(e);
            ShapeCpsl.kind = HIT_SPHERE;
            f32 push[3];
            if (!face_sphr_o(face, &ShapeCpsl, push, unit)) continue;
            hit = true;
            // Keeps the largest push per axis instead of the sum, so several faces of one wall do
            // not add up. Pushes (2, 0, -1) and (1, 0, -3) give (2, 0, -3).
            for (int j = 0; j < 3; j++)
                if (std::fabs(offset[j]) < std::fabs(push[j])) offset[j] = push[j];
            unit->contact |= (hit_row(e)->flags & kHitBody) ? 0x09 : 0x0A;
        }
    });
    if (!hit) return 1;
    if (every_face && unit->pos[1] >= -20.0f) offset[1] = 0.0f;
    // A unit whose top reaches its ceiling gets no vertical push: with ceil_y 100 and height 18,
    // that is from 82 upwards.
    if (const PlWork* u = unit_of(unit))
        if (unit->pos[1] >= u->ceil_y - u->unit_height) offset[1] = 0.0f;
    if (apply) add(unit->pos, unit->pos, offset);
    return 0;
}

s32 WorkWallHit(ObjWork* w) {
    if (w->pool == 0) return 0;
    HitEntry* sphere = nullptr;
    s32 k = 0;
    // Only the first push sphere among the first 16 entries stands for the object.
    for (HitEntry* e = w->hit_list; e && k < 16; e = e->next, k++)
        if (push_sphere(e)) {
            sphere = e;
            break;
        }
    if (!sphere || !field_in_check(w->pos)) return 0;
    HitShape& s = sphere->shape;
    const f32 r = radius_of(s);
    f32 best = 100000.0f, target[3] = {0, 0, 0};
    bool found = false;
    probe_faces(w->pos, [&](const FloorFace* face) {
        if (!steep(face)) return;
        const f32* n = face->n;
        f32 d[3], P[3];
        sub(d, s.centre, face->v[0]);
        const f32 side = dot(d, n);
        madd(P, s.centre, n, -side);
        if (!normal_clip_face(P, face->v[0], face->v[1], face->v[2], n)) return;
        const f32 L = dist(P, s.centre);
        // A centre behind the face is taken back only when it lies within
        // the radius or came from the front: an object beside a thick wall
        // is not thrown through it.
        bool candidate = L < r;
        if (!candidate && side < 0.0f) {
            sub(d, s.prev_centre, face->v[0]);
            candidate = dot(d, n) >= 0.0f;
        }
        // The strict comparison keeps the nearest face and makes a repeat of the same face
        // harmless.
        if (!candidate || !(L < best)) return;
        best = L;
        madd(target, P, n, r);
        found = true;
    });
    if (!found) return 0;
    f32 move[3];
    // The object takes the same step as its sphere's centre, and the built centre is moved too so
    // that both still agree.
    sub(move, target, s.centre);
    add(w->pos, w->pos, move);
    set(s.centre, target[0], target[1], target[2]);
    return 1;
}
