// The obstacle probe over the previous hit pass's building and body shapes,
// the aim of an object at a unit's first target shape, and the release of
// melee locks on a unit that shakes them off.
#include <cmath>

#include "engine/geometry.h"
#include "services/sound.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/shape_geom.h"

namespace {

// The first corner of each outline edge of a face: 0-1, 1-2, 3-4 and 4-5 (the
// shared diagonal is no outline edge). The hit pass's FaceLineTbl walks the
// outline round instead.
const u8 kFaceOutline[4] = {0, 1, 3, 4};

// Square root of the summed squares, so thresholds such as radius and thickness compare as plain
// lengths.
f32 dist3(const f32* a, const f32* b) {
    const f32 x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}
f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Distance from p to the segment a-b.
f32 segment_distance(const f32* a, const f32* b, const f32* p) {
    const f32 ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const f32 ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const f32 len2 = dot3(ab, ab);
    // A segment of zero length gives t = 0, so the result is the distance to a and nothing is
    // divided by zero. With a = (0,0,0), b = (10,0,0) and p = (4,3,0), t is 40 / 100 = 0.4, q is
    // (4,0,0) and the distance 3.
    const f32 t = len2 > 0.0f ? dot3(ap, ab) / len2 : 0.0f;
    if (t <= 0.0f) return dist3(p, a);
    if (t >= 1.0f) return dist3(p, b);
    const f32 q[3] = {a[0] + ab[0] * t, a[1] + ab[1] * t, a[2] + ab[2] * t};
    return dist3(p, q);
}

// Takes the face as two triangles, corners 0-2 and 3-5, and checks the point's foot on each plane.
// A point beside both still counts when it is nearer than thickness to an outline edge, which
// gives the face a rounded rim.
s32 in_face(const HitShape& s, const f32* p) {
    const auto& f = s.face;
    for (int t = 0; t < 2; t++) {
        const f32* n = f.normal[t];
        const f32* q = f.tri[t * 3];
        const f32 d = (p[0] - q[0]) * n[0] + (p[1] - q[1]) * n[1] + (p[2] - q[2]) * n[2];
        if (std::fabs(d) > f.thickness) return 0;
        // d is signed, so this reaches the plane from either side; it relies on a normal of unit
        // length.
        const f32 on[4] = {p[0] - n[0] * d, p[1] - n[1] * d, p[2] - n[2] * d, 1.0f};
        if (normal_clip_face(on, f.tri[t * 3], f.tri[t * 3 + 1], f.tri[t * 3 + 2], n)) return 1;
    }
    f32 best = 8000.0f;
    for (u8 k : kFaceOutline) {
        const f32 d = segment_distance(f.tri[k], f.tri[k + 1], p);
        if (d < best) best = d;
    }
    return best < 8000.0f && best < f.thickness ? 1 : 0;
}

// HitDbi picks one of two halves, and the flipped index reads the other one. Buildings are tried
// before push entries and the first hit ends the search; team matters only when any_team is false.
s32 probe(const f32* p, bool any_team, u8 team) {
    const s32 b = HitDbi ^ 1;
    for (s32 i = BuilStackPtr[b] - 1; i >= 0; i--) {
        const HitEntry* e = BuilStack[b][i];
        if (!e) break;
        if (!e->owner) continue;
        if (em_obstacle_object_sub(e, p)) return 1;
    }
    for (s32 i = PushStackPtr[b] - 1; i >= 0; i--) {
        const HitEntry* e = PushStack[b][i];
        if (!e) return 0;
        const ObjWork* o = e->owner;
        if (!o || o->kind != OBJ_BATTLESHIP) continue;
        if (!any_team && o->team != team) continue;
        if (em_obstacle_object_sub(e, p)) return 1;
    }
    return 0;
}

}  // namespace

s32 em_obstacle_object_sub(const HitEntry* e, const f32* p) {
    const HitShape& s = e->shape;
    const CollisionRow* row = hit_row(e);
    if (!row) return 0;
    switch (row->kind) {
    case HIT_SPHERE: return dist3(p, s.centre) < s.radius ? 1 : 0;
    case HIT_BOX: {
        if (!s.matrix) return 0;
        f32 l[4];
        CalcLocalPoint(s.matrix, p, l);
        // size is a half extent along each axis of the shape's own space, and the bounds are
        // strict: with centre 0 and size 5, a local 5 is outside.
        for (int j = 0; j < 3; j++) {
            const f32 x = l[j] - row->centre[j];
            if (!(x > -row->size[j] && x < row->size[j])) return 0;
        }
        return 1;
    }
    case HIT_FACE: return s.kind == HIT_FACE ? in_face(s, p) : 0;
    case HIT_CAPSULE: {
        if (s.kind != HIT_CAPSULE) return 0;
        return segment_distance(s.cpsl.a, s.cpsl.b, p) < s.cpsl.radius ? 1 : 0;
    }
    default:   // a shaft's built shape carries no outline
        return 0;
    }
}

s32 EmObstacleObject(const f32* p) { return probe(p, true, 0); }
s32 EmObstacleObjectAt(const f32* p, u8 team) { return probe(p, false, team); }

// Stores the entry itself in both target fields. When no entry carries the two flags, the old
// targets stay.
void EmPlHitWorkSet(ObjWork* o, PlWork* u) {
    if (!o || !u || !o->pool || !u->obj.pool) return;
    for (HitEntry* e = u->obj.hit_list; e; e = e->next) {
        const CollisionRow* row = hit_row(e);
        const u8 f = row ? row->flags : 0;
        if ((f & kHitDamage) && (f & kHitBody)) {
            o->target = o->target2 = e;
            return;
        }
    }
}

s32 PlTargetOff(PlWork* u, s32 voice) {
    s32 released = 0, holding = 0;
    for (PlWork& t : PlayerWork) {
        if (&t == u || !(u->lockers & t.cfg.slot_bit)) continue;
        const bool attacking = t.act_flags & 0x03;
        // The lockers bit alone is not enough: the lock must still point at u. Both ends of the
        // lock are then cleared together, so neither unit keeps a stale link.
        if (attacking && t.atk_kind == 0 && t.atk_row != 6 && t.lock_state == 3 && t.lock_target == &u->obj) {
            u->lockers &= u16(~t.cfg.slot_bit);
            t.lock_target = nullptr;
            t.obj.target = nullptr;
            released++;
        }
        // A lock released just above is already null here, so only attackers that keep theirs
        // count. With one released and one kept, the voice may play and the result is 1.
        if (attacking && t.lock_target == &u->obj) holding++;
    }
    if (voice && holding) pi_voice_set(&u->obj, 3);
    return released;
}
