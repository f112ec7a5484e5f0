/*
 * Keeps the pool of hit entries and rebuilds the hit shapes of objects each update. Registration
 * reads a shape list from the owner's collision block and links a pool entry to the owner for each
 * usable shape. HitMove then starts, times, scales, rebuilds and releases these entries, and
 * HitCheckSet sorts the live ones into stacks by flag. The stacks have two halves: HitCheckReset
 * switches HitDbi and empties the new half, so the previous update's stacks stay readable.
 * HitInitAll has to run before the first registration, and HitCheckReset before an update's
 * HitMove calls.
 */
#include "world/hit_set.h"

#include <cstring>

#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/load_map.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"

using namespace vec;

namespace {

// Unit records (kind 0 mech, 1 Brontar) time their shapes by the upper
// motion channel of their root.
bool is_timed_unit(const ObjWork* r) { return r->pool == -1 && r->kind < OBJ_BATTLESHIP; }
PlWork* as_unit(ObjWork* r) { return reinterpret_cast<PlWork*>(r); }

// The upper channel's frame as the timing compares it: truncated toward
// zero to 16 bits (held there for frames no motion reaches).
s32 frame16(f32 f) {
    // The test is negated so that a frame that is not a number also ends here instead of reaching
    // the cast, which is undefined for it.
    if (!(f > -32768.0f)) return -32768;
    if (f >= 32767.0f) return 32767;
    return s32(f);
}

// p x M with w taken as 1 (all four components).
void xform(const f32 (*m)[4], const f32* p, f32* out) {
    f32 r[4];
    for (int j = 0; j < 4; j++) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    copy(out, r);
}

void set_capsule(HitShape& s, const f32* a, const f32* b, f32 radius) {
    // The ends are copied before the line is written, so they may point into the shape itself. The
    // centre is left to the caller.
    f32 pa[4], pb[4];
    copy(pa, a);
    copy(pb, b);
    make_check_line(pa, pb, cpsl_line(&s));
    s.cpsl.radius = radius;
    s.kind = HIT_CAPSULE;
}

// A face shape from its four corners: triangle A (q0, q2, q1), triangle B
// (q3, q1, q2), their normals, the reference point q1, the centre.
void set_face(HitShape& s, const f32* q0, const f32* q1, const f32* q2, const f32* q3, f32 thickness) {
    f32 q[4][4];
    copy(q[0], q0);
    copy(q[1], q1);
    copy(q[2], q2);
    copy(q[3], q3);
    for (int i = 0; i < 6; i++) copy(s.face.tri[i], q[FaceCCWTbl[i]]);
    f32 e1[3], e2[3], c[3];
    // Both cross products are ordered so that the normals point to the same side: corners (0,0,0),
    // (1,0,0), (0,0,1), (1,0,1) give (0,1,0) for both triangles.
    sub(e1, q[2], q[0]);
    sub(e2, q[1], q[2]);
    cross(c, e1, e2);
    unit(s.face.normal[0], c);
    sub(e1, q[1], q[3]);
    sub(e2, q[2], q[1]);
    cross(c, e1, e2);
    unit(s.face.normal[1], c);
    s.face.normal[0][3] = s.face.normal[1][3] = 0.0f;
    copy(s.face.ref, q[1]);
    s.face.thickness = thickness;
    for (int j = 0; j < 3; j++) s.centre[j] = (q[0][j] + q[1][j] + q[2][j] + q[3][j]) * 0.25f;
    s.kind = HIT_FACE;
}

f32 scale_of(const HitEntry* e) { return e->scaling ? e->scale : 1.0f; }

// Stack placement, bounded: a half holds 256 references.
void stack_push(HitEntry* (*stack)[kHitStackDepth], u16* count, const char* name, HitEntry* e) {
    u16& n = count[HitDbi];
    if (n >= kHitStackDepth) {
        kx_log("hit", "the %s stack is full (%d entries): shape %d of an object of kind %d left off", name,
               kHitStackDepth, e->shape_id, e->owner->kind);
        return;
    }
    stack[HitDbi][n++] = e;
}

void area_test(HitEntry* e, bool* targetable) {
    // Clearing active makes HitCheckSet leave the shape off the stacks. The entry itself lives on,
    // and HitMove marks it active again at the next update.
    if (HitAreaCheck(e)) e->active = 0;
    else if ((hit_row(e)->flags & (kHitBody | kHitDamage)) == (kHitBody | kHitDamage)) *targetable = true;
    HitCheckSet(e);
}

void hit_register(ObjWork* w, s32 group, s32 list, bool unit_call) {
    const char* who = unit_call ? "PlHitSet" : "ObjHitSet";
    if (group < 0 || group > 3) {
        kx_log("hit", "%s: group %d does not exist (0 to 3); nothing registered", who, group);
        return;
    }
    if (!w->collision) {
        kx_log("hit", "%s: the object of kind %d has no collision block; nothing registered", who, w->kind);
        return;
    }
    const u8* block = ee_ptr(w->collision);
    const u32 table = ee_ld32(block + 4 * group);
    // The offset is tested before the subtraction, which would otherwise wrap as unsigned. The
    // quotient counts the whole lists that fit: with three left, lists 0 to 2 pass.
    if (list < 0 || table > kCollisionBlockSize || (kCollisionBlockSize - table) / kShapeListIds <= u32(list)) {
        kx_log("hit", "%s: list %d of group %d (table at 0x%x) leaves its collision block; nothing registered", who,
               list, group, table);
        return;
    }
    const u8* ids = block + table + kShapeListIds * u32(list);
    // Unit records take the matrix of the row's node, other objects their own. The shape holds a
    // pointer, so later builds follow the current pose.
    const bool node_matrix = unit_call && w->kind < OBJ_ENEMY && w->pool == -1;
    for (u32 k = 0; k < kShapeListIds; k++) {
        const u8 id = ids[k];
        if (!id) break;
        const u32 row_at = collision_row_addr(w->collision, id);
        const CollisionRow* row = reinterpret_cast<const CollisionRow*>(ee_ptr(row_at));
        // The kind indexes make_shape, which has five builders, so a larger value has to be
        // stopped here.
        if (row->kind > HIT_CAPSULE) {
            kx_log("hit", "%s: shape %d has kind %d (0 to 4); skipped", who, id, row->kind);
            continue;
        }
        if (node_matrix && row->node >= kPlNodes) {
            kx_log("hit", "%s: shape %d follows node %d (0 to %d); skipped", who, id, row->node, kPlNodes - 1);
            continue;
        }
        // The row is checked before an entry is taken, so a skipped shape costs none. When the
        // pool is empty, the shapes already linked stay registered.
        HitEntry* e = PulHit(w, id);
        if (!e) break;
        e->shape_id = id;
        e->atck_param = row->atck_param;
        e->start = row->start;
        e->length = row->length;
        e->hit_class = s8(w->dmg_class);
        e->root = w->root;
        e->atck_block = w->atck_data;
        e->hit_count = 0;
        e->shape.entry = e;
        e->shape.row = row_at;
        e->shape.matrix = node_matrix ? as_unit(w)->parts_mtx[row->node] : w->mtx;
        if (unit_call) {
            ObjWork* from = nullptr;
            if (is_timed_unit(w)) {
                from = w;
            } else if ((w->atck_mask | w->defence_mask) & 0x01) {
                ObjWork* r = w->root;
                if (!r || !r->alive) {
                    PshHit(e);
                    continue;
                }
                if (is_timed_unit(r)) from = r;
            }
            if (from) {
                // HitMove compares these two with the running motion and releases a motion-timed
                // entry when either differs.
                e->reg_group = u8(as_unit(from)->mot_u.group);
                e->reg_motion = u8(as_unit(from)->mot_u.motion);
            }
        }
    }
}

}  // namespace

// ---- the entries and the stacks ---------------------------------------------------------

void HitInitAll() {
    std::memset(static_cast<void*>(HitWork), 0, sizeof HitWork);
    // Free entries are chained through prev: HitWorkLast is taken next, and HitWorkHead is the
    // tail where returned ones are added. The final entry keeps the null from the clearing.
    for (int i = 0; i + 1 < kHitEntries; i++) HitWork[i].prev = &HitWork[i + 1];
    HitWorkLast = &HitWork[0];
    HitWorkHead = &HitWork[kHitEntries - 1];
    WorkFreeNumH = kHitEntries;
    for (u16* c : {AtckStackPtr, ShldStackPtr, DamgStackPtr, PushStackPtr, BuilStackPtr}) c[0] = c[1] = 0;
    HitDbi = 0;
    HitCtr = 0;
}

void HitCheckReset() {
    HitDbi ^= 1;
    for (u16* c : {AtckStackPtr, ShldStackPtr, DamgStackPtr, PushStackPtr, BuilStackPtr}) c[HitDbi] = 0;
}

HitEntry* PulHit(ObjWork* owner, u8 id) {
    HitEntry* e = HitWorkLast;
    if (!e) return nullptr;
    HitWorkLast = e->prev;
    if (!HitWorkLast) HitWorkHead = nullptr;
    e->prev = nullptr;
    // The new entry goes to the front, so the owner's list runs from newest to oldest.
    e->next = owner->hit_list;
    if (e->next) e->next->prev = e;
    owner->hit_list = e;
    e->id = id;
    e->owner = owner;
    WorkFreeNumH--;
    return e;
}

void PshHit(HitEntry* e) {
    WorkFreeNumH++;
    // The links are saved because the clearing below wipes them. It also sets state back to 0, so
    // the next user of the entry starts unbuilt.
    HitEntry* const next = e->next;
    HitEntry* const prev = e->prev;
    if (prev) prev->next = next;
    else if (e->owner && e->owner->hit_list == e) e->owner->hit_list = next;
    if (next) next->prev = prev;
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    if (HitWorkHead) HitWorkHead->prev = e;
    else HitWorkLast = e;
    HitWorkHead = e;
    // The old link is put back after the clearing, so code still holding the released entry can
    // step on along the owner's list.
    e->next = next;
}

void PushHitWork(ObjWork* w) {
    // Objects of pool 0, and kinds from OBJ_EFFECT on outside the unit pool, return here with
    // their entries kept.
    if (!(w->pool == -1 || (w->pool != 0 && w->kind < OBJ_EFFECT))) return;
    while (w->hit_list) PshHit(w->hit_list);
}

// ---- the hit data ------------------------------------------------------------------------

void PlCollisionInit(ObjWork* w, s32 block) { w->collision = kHitCollisionArea + u32(block) * kCollisionBlockSize; }
void PlAtckDataInit(ObjWork* w, s32 block) { w->atck_data = kHitAttackArea + u32(block) * kAtckBlockSize; }

// Bad collision tables are just reported here; hit_register does the refusing. Attack bytes are
// masked in place, so this has to follow the loading and come before the rows are used.
void AddHitOffset() {
    for (u32 n = 0; n < kCollisionBlocks; n++) {
        const u8* block = ee_ptr(kHitCollisionArea + n * kCollisionBlockSize);
        for (u32 g = 0; g < 4; g++) {
            const u32 table = ee_ld32(block + 4 * g);
            if (table > kCollisionBlockSize - kShapeListIds)
                kx_log("hit", "collision block 0x%02x: the table of group %u lies at 0x%x, outside the block; its lists "
                       "are refused", n, g, table);
        }
    }
    // Attack classes 0 to 3, hit sound kinds 0 to 15, push power 0 to 7:
    // the damage and reaction tables have no rows beyond them.
    constexpr struct {
        u8 byte, mask;
    } kRanges[] = {{2, 3}, {3, 3}, {8, 15}, {9, 7}};
    const u32 blocks = (load_region_end(kHitAttackArea) - kHitAttackArea) / kAtckBlockSize;
    for (u32 b = 0; b < blocks; b++) {
        u8* block = ee_ptr(kHitAttackArea + b * kAtckBlockSize);
        u32 masked = 0, first_row = 0, first_byte = 0, first_value = 0;
        for (u32 r = 0; r < kAtckBlockSize / sizeof(AtckRow); r++) {
            u8* row = block + r * sizeof(AtckRow);
            for (const auto& k : kRanges) {
                // The mask is also the highest value allowed: 15 in byte 8 stays, while 18 becomes
                // 18 & 15 = 2.
                if (row[k.byte] <= k.mask) continue;
                if (!masked++) {
                    first_row = r;
                    first_byte = k.byte;
                    first_value = row[k.byte];
                }
                row[k.byte] &= k.mask;
            }
        }
        if (masked)
            kx_log("hit", "attack block 0x%02x: %u attack bytes out of range masked (first: row %u byte %u was %u)", b,
                   masked, first_row, first_byte, first_value);
    }
}

// ---- registration ------------------------------------------------------------------------

void PlHitSet(ObjWork* w, s32 group, s32 list) { hit_register(w, group, list, true); }
void ObjHitSet(ObjWork* w, s32 list) { hit_register(w, 0, list, false); }

// Hands on the master's root, not the master itself. hit_register reads root, collision and
// atck_data, so this has to come before a registration that relies on them.
void MasterToWork(const ObjWork* master, ObjWork* w) {
    w->root = master->root;
    w->root_slot = master->root_slot;
    w->root_cpu = master->root_cpu;
    w->root_kind = master->root_kind;
    w->root_bank = master->root_bank;
    w->target = master->target;
    w->target2 = master->target2;
    w->team = master->team;
    w->collision = master->collision;
    w->atck_data = master->atck_data;
}

// ---- the per-update advance -----------------------------------------------------------------

void HitMove(ObjWork* o) {
    // The bits of the hit check describe one update: cleared here once per
    // object, also when none of its entries is stacked this time.
    o->hit_result = 0;
    o->ridden_by = 0;
    o->contact &= 0x20 | kContactWallHit;
    o->targetable = 0;
    bool targetable = false;
    // R decides life and timing: the root for a part that acts for it, else the object. When R is
    // missing or dead, the entries are released.
    ObjWork* const R = ((o->atck_mask | o->defence_mask) & 0x01) ? o->root : o;
    const bool unit = R && is_timed_unit(R);
    for (HitEntry* e = o->hit_list; e;) {
        HitEntry* const next = e->next;
        if (!R || !R->alive) {
            e->state = 2;
        } else if (unit && !(e->start == -1 && e->length == -1)) {
            // Start and length both -1 free an entry from the motion; others end once the group or
            // motion differs from the one at registration.
            const PlMotChannel& m = as_unit(R)->mot_u;
            if (u8(m.group) != e->reg_group || u8(m.motion) != e->reg_motion) e->state = 2;
        }
        if (e->state == 2) {
            PshHit(e);
            e = next;
            continue;
        }
        const CollisionRow* row = hit_row(e);
        if (e->state == 0) {
            if (unit) {
                if (e->start > 0 && frame16(as_unit(R)->mot_u.elapsed) < e->start) {
                    e = next;
                    continue;
                }
            } else if (e->start > 0) {
                // Without a unit's motion the start counts updates: 2 waits for two and builds in
                // the third.
                e->start--;
                e = next;
                continue;
            }
            // Built while state is still 0, because the builders then set the previous centre to
            // the new one, and before area_test, which reads the centre.
            make_shape[row->kind](e);
            e->state = 1;
            e->active = 1;
            e->hit_class = s8(o->dmg_class);
            // An attack shape that starts gives R a new serial, so the hit-once ring does not
            // mistake it for an attack already taken.
            if (row->flags & kHitAttack) R->atck_serial = GetHitCtr();
            area_test(e, &targetable);
            e = next;
            continue;
        }
        e->active = 1;
        e->hit_class = s8(o->dmg_class);
        if (unit && e->length > 0) {
            const s32 s = e->start < -1 ? 0 : e->start;
            // Start 10 and length 5 keep the shape through frame 15 and drop it at 16. A start
            // below -1 counts as 0.
            if (s + e->length < frame16(as_unit(R)->mot_u.elapsed)) {
                e->state = 2;
                e->active = 0;
                e = next;
                continue;
            }
        } else if (!unit && e->length > 0) {
            // The starting update is not counted off, so length 3 leaves the shape active for
            // three updates and ends it in the fourth; the entry is released one update later.
            if (--e->length == 0) {
                e->state = 2;
                e->active = 0;
            }
        }
        if (e->scaling) {
            // The motion rate scales the growth, so it keeps pace with the motion. At rate 1,
            // count 10 and step 0.1 take the scale from 1.0 to about 2.0 in ten updates; a count
            // set to -1 grows without end.
            const f32 k = unit ? as_unit(R)->mot_u.rate : 1.0f;
            if (e->scale_count > 0.0f) {
                e->scale_count -= k;
                e->scale += e->scale_step * k;
            } else if (e->scale_count == -1.0f) {
                e->scale += e->scale_step * k;
            }
        }
        make_shape[row->kind](e);
        // The area test is passed over, so such a unit stays stacked and targetable outside the
        // battle area.
        if (R->kind == OBJ_BRONTAR && unit && as_unit(R)->auto_pilot) {
            targetable = true;
            HitCheckSet(e);
        } else {
            area_test(e, &targetable);
        }
        e = next;
    }
    o->targetable = targetable ? 1 : 0;
}

void HitCheckSet(HitEntry* e) {
    ObjWork* const o = e->owner;
    if (!o) return;
    if (o->hit_off == 0xff || !e->active) return;
    // The stage-2 dome is tested by its own checks.
    if (Sys->stage_no == 2 && o->kind == OBJ_SET && o->number == 0 && o->type == 0) return;
    const u8 f = hit_row(e)->flags;
    const bool building = (o->defence_mask & 0x02) != 0;
    // The low four bits switch off attack, shield and damage but leave push and building: 0x01
    // stops the first three, while 0xff has already stopped everything above.
    if ((o->hit_off & 0x0f) == 0) {
        if (f & kHitAttack) stack_push(AtckStack, AtckStackPtr, "attack", e);
        if (f & kHitShield) stack_push(ShldStack, ShldStackPtr, "shield", e);
        if ((f & kHitDamage) && !building) stack_push(DamgStack, DamgStackPtr, "damage", e);
    }
    if ((f & kHitPush) && !building) stack_push(PushStack, PushStackPtr, "push", e);
    // A building goes here whatever its row flags say, in place of the damage and push stacks.
    if (building) stack_push(BuilStack, BuilStackPtr, "building", e);
}

u16 GetHitCtr() {
    HitCtr = u16(HitCtr + 1);
    // After 0xffff the count goes to 1, so 0 is never given out as a serial.
    if (HitCtr == 0) HitCtr = 1;
    return HitCtr;
}

s32 HitScaleSet(ObjWork* w, f32 step, f32 count) {
    // Scales the head of the list alone, which is the newest entry the object still holds.
    HitEntry* e = w->hit_list;
    if (!e) return 0;
    e->scaling = 1;
    e->scale = 1.0f;
    e->scale_step = step;
    e->scale_count = count;
    return 1;
}

// ---- the shape builders -----------------------------------------------------------------------

const MakeShapeFn make_shape[5] = {make_shape_sphr, make_shape_shft, make_shape_cube, make_shape_face, make_shape_cpsl};

namespace {

// What every builder does first: the previous centre is the last centre.
const CollisionRow* begin_build(HitEntry* e) {
    HitShape& s = e->shape;
    copy(s.prev_centre, s.centre);
    s.entry = e;
    return hit_row(e);
}

void place_centre(HitEntry* e, const CollisionRow* row) {
    HitShape& s = e->shape;
    xform(s.matrix, row->centre, s.centre);
    // The first build has no earlier centre; without this an attack shape would seem to sweep in
    // from the zeros of a cleared entry.
    if (e->state == 0) copy(s.prev_centre, s.centre);
}

}  // namespace

void make_shape_sphr(HitEntry* e) {
    HitShape& s = e->shape;
    const CollisionRow* row = begin_build(e);
    place_centre(e, row);
    const f32 r = row->radius * scale_of(e);
    // An attack sphere that moved more than 0.3 becomes a capsule over its path, so a fast one
    // does not jump past a target between two updates.
    if ((row->flags & kHitAttack) && dist(s.centre, s.prev_centre) > 0.3f) {
        f32 a[4], b[4];
        copy(a, s.prev_centre);
        copy(b, s.centre);
        set_capsule(s, a, b, r);
        // The centre becomes the middle of the path, and the next sweep begins there: travel from
        // 0 to 10 leaves 5, and moving on to 20 sweeps 5 to 20.
        for (int j = 0; j < 3; j++) s.centre[j] = (a[j] + b[j]) * 0.5f;
        return;
    }
    s.kind = HIT_SPHERE;
    s.radius = r;
}

void make_shape_shft(HitEntry* e) {
    HitShape& s = e->shape;
    const CollisionRow* row = begin_build(e);
    place_centre(e, row);
    s.kind = HIT_SHAFT;
    // Scale acts on the sizes; the centre's offset in the row is left alone, as in the sphere and
    // the box.
    s.shaft[0] = row->size[0] * scale_of(e);
    s.shaft[1] = row->size[1] * scale_of(e);
}

void make_shape_cube(HitEntry* e) {
    HitShape& s = e->shape;
    const CollisionRow* row = begin_build(e);
    place_centre(e, row);
    const f32 k = scale_of(e);
    for (int i = 0; i < 8; i++) {
        f32 p[4];
        for (int j = 0; j < 3; j++) p[j] = row->centre[j] + row->size[j] * f32(CubeMakeTbl[i][j]) * k;
        p[3] = 1.0f;
        xform(s.matrix, p, s.box.corner[i]);
    }
    for (int f = 0; f < 6; f++) {
        const u8* l = CubePntTbl[f];
        // The normal comes from three corners in the table's order, so that order decides which
        // way it points.
        f32 e1[3], e2[3], c[3];
        sub(e1, s.box.corner[l[1]], s.box.corner[l[0]]);
        sub(e2, s.box.corner[l[2]], s.box.corner[l[1]]);
        cross(c, e1, e2);
        unit(s.box.normal[f], c);
        s.box.normal[f][3] = 0.0f;
    }
    copy(s.box.corner0, s.box.corner[0]);
    copy(s.box.corner6, s.box.corner[6]);
    s.kind = HIT_BOX;
}

void make_shape_face(HitEntry* e) {
    HitShape& s = e->shape;
    const CollisionRow* row = begin_build(e);
    const f32 k = scale_of(e);
    const f32* src[4] = {row->centre, row->q1, row->q2, row->q3};
    f32 q[4][4];
    for (int i = 0; i < 4; i++) {
        // The corners are scaled from the matrix origin, so the whole face shifts as it grows: a
        // corner at 2 goes to 3 with scale 1.5.
        const f32 p[4] = {src[i][0] * k, src[i][1] * k, src[i][2] * k, 1.0f};
        xform(s.matrix, p, q[i]);
    }
    set_face(s, q[0], q[1], q[2], q[3], row->thickness);
    // Comes last because set_face works out the centre.
    if (e->state == 0) copy(s.prev_centre, s.centre);
}

void make_shape_cpsl(HitEntry* e) {
    HitShape& s = e->shape;
    const CollisionRow* row = begin_build(e);
    const f32 k = scale_of(e);
    f32 lo[4], hi[4], na[4], nb[4];
    for (int j = 0; j < 3; j++) {
        lo[j] = row->centre[j] - row->size[j] * k;
        hi[j] = row->centre[j] + row->size[j] * k;
    }
    lo[3] = hi[3] = 1.0f;
    xform(s.matrix, lo, na);
    xform(s.matrix, hi, nb);
    if (s.kind == HIT_FACE) {
        // Swept last update: the old edge is the new edge of that face.
        f32 oa[4], ob[4];
        copy(oa, s.face.tri[1]);   // q2
        copy(ob, s.face.tri[3]);   // q3
        // Once both ends have come to rest the shape goes back to a capsule, with the previous
        // centre set equal so that no movement remains.
        if (dist(oa, na) <= 0.001f && dist(ob, nb) <= 0.001f) {
            xform(s.matrix, row->centre, s.centre);
            copy(s.prev_centre, s.centre);
            set_capsule(s, na, nb, row->cpsl_radius);
            return;
        }
        // The old edge goes in first and the new one second, because the next build reads q2 and
        // q3 as its old edge.
        set_face(s, oa, ob, na, nb, row->cpsl_radius);
        return;
    }
    place_centre(e, row);
    // A moving attack capsule becomes the face between its old and new edge. At state 0 there is
    // no old edge to sweep from.
    if (dist(s.centre, s.prev_centre) > 0.001f && e->state != 0 && (row->flags & kHitAttack)) {
        f32 oa[4], ob[4];
        copy(oa, s.cpsl.a);
        copy(ob, s.cpsl.b);
        set_face(s, oa, ob, na, nb, row->cpsl_radius);
        return;
    }
    set_capsule(s, na, nb, row->cpsl_radius * k);
}

// ---- the battle area ----------------------------------------------------------------------------

s32 HitAreaCheck(const HitEntry* e) {
    const f32* c = e->shape.centre;
    // On the ground the area is a square, height is not tested and the edge itself is outside:
    // with the centre at 0, an x of 559 is inside and 560 outside.
    if (!Sys->space_stage) {
        const f32 dx = c[0] - StageWork.stage_centre[0], dz = c[2] - StageWork.stage_centre[2];
        return dx <= -560.0f || dx >= 560.0f || dz <= -560.0f || dz >= 560.0f ? 1 : 0;
    }
    // In space the area is a sphere, so here height counts as much as the other two axes.
    return dist(c, Sys->space_centre) >= 620.0f ? 1 : 0;
}
