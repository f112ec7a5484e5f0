// Target search, lock modes, the aim point and the direction helpers.
#include "unit/pl_target.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"

// SearchTarget clears the per-frame marks, measures the nearest enemy and runs SearchFarRange for
// each unit record. That gathers entries of the previous hit pass, sorts them by preference and
// picks a candidate, which SetLockOnTarget turns into a lock or a free aim point and SetSearchPos
// publishes. SearchNearRange makes its own scan for close attacks, and the direction helpers work
// from the points the far search left. The work arrays are shared and refilled for each unit, so
// their contents hold only within one far search.
HitEntry* srch_work[kSearchWork];
// Parallel to srch_work: a swap in one has to be made in the other.
f32 srch_dist[kSearchWork];
// The number of entries in use, so the top slot is srch_sp - 1.
s32 srch_sp;

namespace {

constexpr u16 kActAttackU = 0x01, kActAttackL = 0x02, kActStance = 0x20, kActStep = 0x80, kActDown = 0x2000,
              kActDestroyed = 0x4000;

bool campaign() { return Sys2->game_kind == 2; }
bool mech_or_brontar(const ObjWork* o) { return o->kind == OBJ_MECH || o->kind == OBJ_BRONTAR; }
bool unit_kind(const ObjWork* o) { return o->kind <= OBJ_BATTLESHIP; }
// The unit record of a mech or Brontar (the unit records begin with the
// object record), or null for any other object.
const PlWork* unit_of(const ObjWork* o) {
    return o && o->pool == -1 && mech_or_brontar(o) ? reinterpret_cast<const PlWork*>(o) : nullptr;
}
u8 type_of(const ObjWork* o) { return o->pool == -1 ? reinterpret_cast<const PlWork*>(o)->cfg.unit_type : o->type; }
bool destroyed(const ObjWork* o) {
    const PlWork* p = unit_of(o);
    return p && (p->act_flags & kActDestroyed);
}
u8 shape_bone(const HitEntry* e) {
    const CollisionRow* r = hit_row(e);
    // 0xff lies beyond the 19 bones of srch_prio, so an entry without a row ranks as priority 0.
    return r ? r->node : 0xff;
}
bool target_shape(const HitEntry* e) {
    const CollisionRow* r = hit_row(e);
    return r && (r->flags & kHitBody);
}

void copy4(f32* d, const f32* s) { std::memcpy(d, s, 16); }
f32 dist3(const f32* a, const f32* b) {
    const f32 x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}
f32 dist_xz(const f32* a, const f32* b) {
    const f32 x = a[0] - b[0], z = a[2] - b[2];
    return std::sqrt(x * x + z * z);
}
s32 yaw_to(const f32* from, const f32* to) { return gArcTan2(to[0] - from[0], to[2] - from[2]); }
// The cast makes the angle signed: a point below gives a negative value.
s32 elev_to(const f32* from, const f32* to) { return s16(gArcTan2(to[1] - from[1], dist_xz(from, to))); }

// The previous hit pass's damage stack.
HitEntry* const* damage_stack(s32* n) {
    const s32 b = HitDbi ^ 1;
    *n = DamgStackPtr[b];
    return DamgStack[b];
}

// The world point on the ray through the lock circle (the sight's screen
// point as the lock-on marker last left it) at view depth `depth`.
void sight_point(const PlWork* u, f32 depth, f32* out) {
    const f32 s[2] = {u->circle_x, u->circle_y};
    CalcViewToWorld(u, s, out, depth, -0.2f);
}

void mark_targeted(PlWork* u, ObjWork* c) {
    if (!c || !mech_or_brontar(c) || c->pool != -1) return;
    // One bit for each searching unit, so several can mark the same target. The bits build up
    // until SearchTarget clears them.
    reinterpret_cast<PlWork*>(c)->lockers |= u->cfg.slot_bit;
}

void clear_lock(PlWork* u) {
    u->lock_target = nullptr;
    u->obj.target = nullptr;
    u->obj.target2 = nullptr;
}

// Gather filters of the far search.
bool far_candidate(const PlWork* u, const HitEntry* e, f32* d) {
    if (!e) return false;
    const ObjWork* o = e->owner;
    if (!o || !o->alive) return false;
    if (o->kind == OBJ_SHELL) return false;
    if (!campaign() && o->kind == OBJ_BATTLESHIP) return false;
    if (o == &u->obj || o->team == u->obj.team || o->team == 0xff) return false;
    if (o->defence_mask & 0x02) return false;
    // Other kinds of object stay candidates while they die. Outside the campaign battleships have
    // already been turned away above.
    if ((o->phase == PHASE_DIE || o->phase == PHASE_ERASE) &&
        (mech_or_brontar(o) || (campaign() && o->kind == OBJ_BATTLESHIP)))
        return false;
    if (!target_shape(e)) return false;
    if (!search_screen_range(u, e)) return false;
    return search_distance(u, e, d) != 0;
}

}  // namespace

// Row 3 of a bone matrix is its translation. The pointer leads into the unit record, so the value
// changes when the pose is rebuilt.
const f32* pl_bone_pos(const PlWork* unit, s32 bone) { return unit->parts_mtx[bone][3]; }

// ---- the search --------------------------------------------------------------------------

void SearchTarget() {
    KX_TRACE_CALL("SearchTarget");
    s32 n;
    damage_stack(&n);
    // With an empty stack nothing is touched: locks, candidates and marks keep their last values.
    if (n == 0) return;
    // A pass of its own, because the searches below set `lockers` on other units; clearing inside
    // that loop would wipe marks made by units searched earlier.
    for (PlWork& u : PlayerWork) {
        if (!u.obj.alive) continue;
        u.lockers = 0;
        u.danger_dir = 0;
        u.danger_near = 0;
    }
    for (PlWork& a : PlayerWork) {
        if (!a.obj.alive) continue;
        // Also the value that stays when no enemy is nearer.
        a.near_enemy_dist = 10000.0f;
        for (const PlWork& b : PlayerWork) {
            if (&b == &a || !b.obj.alive || b.obj.team == a.obj.team) continue;
            if (Sys->result && b.obj.phase != PHASE_INIT && b.obj.phase != PHASE_MAIN) continue;
            const f32 d = dist3(a.obj.pos, b.obj.pos);
            if (d < a.near_enemy_dist) a.near_enemy_dist = d;
        }
    }
    for (PlWork& u : PlayerWork) {
        // Runs for dead records too, which makes them drop their locks and candidates.
        SearchFarRange(&u);
        // The far search leaves state 3 as it is, so the attack lock is followed here, without
        // choosing a new target.
        if (u.lock_state != 3) continue;
        // An attack lock refreshes its aim point also once its target is
        // gone, so the attack turns to the current candidate.
        if (u.lock_target && !u.lock_target->alive) {
            u.near_target = nullptr;
            u.near_hit = nullptr;
            clear_lock(&u);
        } else if (u.lock_target) {
            if (u.obj.target) {
                copy4(u.near_pos, u.obj.target->shape.centre);
                copy4(u.lock_point, u.obj.target->shape.centre);
            }
            mark_targeted(&u, u.lock_target);
        }
        SetSearchPos(&u);
    }
}

void SearchFarRange(PlWork* u) {
    ObjWork& me = u->obj;
    // The search rests while the camera swings to a new subject (lock_on_sw,
    // set by the lock-on button): what it was locked on is dropped, and the
    // swing's end leaves mode 2 for the sight to lock the chosen candidate.
    if (!me.alive || me.phase == PHASE_DIE || me.phase == PHASE_ERASE || u->lock_on_sw) {
        clear_lock(u);
        u->cand_target = nullptr;
        u->cand_hit = nullptr;
        // State 3 outlasts a camera swing as long as the unit is in its init or main phase; in any
        // other case the state falls to 0.
        if (!(u->lock_state == 3 && (me.phase == PHASE_INIT || me.phase == PHASE_MAIN))) u->lock_state = 0;
        return;
    }
    // Gather.
    s32 n;
    HitEntry* const* stack = damage_stack(&n);
    srch_sp = 0;
    // Once the work arrays are full, later entries of the stack are left out whatever their
    // preference.
    for (s32 i = 0; i < n && srch_sp < kSearchWork; i++) {
        f32 d = 0.0f;
        if (!far_candidate(u, stack[i], &d)) continue;
        srch_work[srch_sp] = stack[i];
        srch_dist[srch_sp] = d;
        srch_sp++;
    }
    // Order: the preferred entry ends in the top slot.
    for (s32 t = srch_sp - 1; t >= 1; t--) {
        s32 best = t;
        for (s32 i = t - 1; i >= 0; i--) {
            const s32 r = search_priority(u, srch_work[best], srch_work[i]);
            // A selection sort from the top: each pass brings the winner of slots 0 to t into slot
            // t. Result 1 wins outright, and 2 is a tie that goes to the nearer entry, so 25 beats
            // 40.
            if (r == 1 || (r == 2 && !(srch_dist[best] < srch_dist[i]))) best = i;
        }
        HitEntry* e = srch_work[best];
        srch_work[best] = srch_work[t];
        srch_work[t] = e;
        const f32 d = srch_dist[best];
        srch_dist[best] = srch_dist[t];
        srch_dist[t] = d;
    }
    // The previous candidate.
    if (u->cand_target) {
        bool found = false;
        for (s32 i = 0; i < srch_sp; i++) found = found || srch_work[i] == u->cand_hit;
        // The old candidate has to be dropped here, since the pick below writes nothing when it
        // finds no entry to take.
        if (!found || destroyed(u->cand_target)) {
            u->cand_target = nullptr;
            u->cand_hit = nullptr;
        }
    }
    // Pick.
    for (s32 i = srch_sp - 1; i >= 0; i--) {
        HitEntry* e = srch_work[i];
        // Destroyed owners are gathered and sorted like the rest, then passed over here.
        if (destroyed(e->owner)) continue;
        u->cand_hit = e;
        u->cand_target = e->owner;
        copy4(u->cand_pos, e->shape.centre);
        if (Sys->space_stage) {
            const s32 type = u->cfg.unit_type < 44 ? u->cfg.unit_type : 43;
            const f32* row = SpDistAreaPtr[u->cfg.variant % 5][type];
            // On a space stage search_distance accepts any distance, so range is judged here
            // instead. A candidate too far out is kept, but SetLockOnTarget won't lock it and it
            // gains no new mark.
            u->far_out = srch_dist[i] > row[(u->act_flags & kActStance) ? 1 : 0] ? 1 : 0;
        }
        break;
    }
    // State 3 is held back because SetLockOnTarget would end the attack lock.
    if (u->lock_state != 3) SetLockOnTarget(u);
    // Marks.
    ObjWork* c = u->cand_target;
    const u8 b = u->cfg.slot_bit;
    // A new mark needs far_out 0, but one already set stays while the object is the root of the
    // candidate, even if that moves too far out. search_priority favours marked owners, which
    // keeps the choice from jumping between similar targets.
    auto mark = [&](ObjWork* o) {
        if (o->search_marks & b) {
            if (!(c && c->root == o)) o->search_marks &= u8(~b);
        } else if (c && (c == o || c->root == o) && u->far_out == 0) {
            o->search_marks |= b;
        }
    };
    for (PlWork& o : PlayerWork)
        if (&o != u && o.obj.alive && o.obj.phase != PHASE_DIE) mark(&o.obj);
    if (campaign())
        for (s32 i = 0; i < ZakoSearchCtr && i < kZakoStack; i++)
            if (ZakoSearchStack[i] && ZakoSearchStack[i]->alive) mark(ZakoSearchStack[i]);
}

s32 search_screen_range(const PlWork* u, const HitEntry* e) {
    // A record without a sight (a battleship: nothing fills its sightScale)
    // has an empty window; the per-type table covers types 0x00 to 0x2a only.
    const f32 scale = u->cfg.sight_scale;
    if (scale == 0.0f || u->cfg.unit_type >= kSearchTypes) return 0;
    // Slots past the camera count wrap round and search through another slot's view.
    const f32(*v)[4] = CameraWork[u->cfg.slot % kCameraWorkCount].view;
    const f32* p = e->shape.centre;
    f32 q[3];
    for (int j = 0; j < 3; j++) q[j] = p[0] * v[0][j] + p[1] * v[1][j] + p[2] * v[2][j] + v[3][j];
    // Points in front of the camera have a negative view depth. Turning away zero as well keeps
    // the division below defined.
    if (q[2] >= 0.0f) return 0;
    // Projects onto the plane at depth -0.2, the one sight_point uses. A view point (2, 1, -10)
    // lands at 0.04, 0.02, inside the 0.06 by 0.04 limits that apply when all scales are 1.
    const f32 sx = -0.2f * q[0] / q[2], sy = -0.2f * q[1] / q[2];
    const f32 w = 0.06f * scale * PlRngScale[u->cfg.unit_type][0];
    const f32 h = 0.04f * scale * PlRngScale[u->cfg.unit_type][1];
    return -w < sx && sx < w && -h < sy && sy < h ? 1 : 0;
}

s32 search_distance(const PlWork* u, const HitEntry* e, f32* out) {
    // Range is taken from a bone of the posed body, not from the unit's ground position.
    const f32* r = pl_bone_pos(u, u->obj.kind == OBJ_MECH ? 2 : 1);
    const f32 d = dist3(r, e->shape.centre);
    *out = d;
    if (Sys->space_stage) return 1;
    return d < ((u->act_flags & kActStance) ? u->lock_range_stance : u->lock_range) ? 1 : 0;
}

// Returns 0 to keep the current entry, 1 to prefer the other and 2 for a tie that the caller
// settles by distance. The tests run from strongest to weakest: last frame's mark, the bone when
// both shapes have one owner, the class, a unit that isn't down, then one with cpu_pilot 0. A
// later test is reached only when the earlier ones don't decide.
s32 search_priority(const PlWork* u, const HitEntry* current, const HitEntry* other) {
    const ObjWork* a = current->owner;
    const ObjWork* b = other->owner;
    const u8 m = u->cfg.slot_bit;
    if (campaign() ? a != b : unit_kind(a) && unit_kind(b)) {
        const bool am = a->search_marks & m, bm = b->search_marks & m;
        if (am && !bm) return 0;
        if (bm && !am) return 1;
    }
    if (a == b) {
        // Shapes on bones beyond the table have no preference.
        const u8 bc = shape_bone(current), bo = shape_bone(other);
        const u8 pc = bc < 19 ? srch_prio[bc] : 0, po = bo < 19 ? srch_prio[bo] : 0;
        return po > pc ? 1 : po < pc ? 0 : 2;
    }
    const u8* cls = campaign() ? srch_machine2 : srch_machine;
    const u8 ca = cls[a->search_class & 15], cb = cls[b->search_class & 15];
    if (cb > ca) return 1;
    if (cb < ca) return 0;
    const PlWork* pa = unit_of(a);
    const PlWork* pb = unit_of(b);
    // Class is the last thing that can part objects when either has no unit record.
    if (!pa || !pb) return 2;
    const bool da = pa->act_flags & kActDown, db = pb->act_flags & kActDown;
    if (da != db) return db ? 0 : 1;
    const bool ha = pa->cfg.cpu_pilot == 0, hb = pb->cfg.cpu_pilot == 0;
    if (ha != hb) return ha ? 0 : 1;
    return 2;
}

// ---- the lock state ------------------------------------------------------------------------

void SetLockOnTarget(PlWork* u) {
    // Set by each case that ends with the aim on the sight's ray instead of on a target; the block
    // after the switch then places the point.
    bool free_aim = false;
    switch (u->lock_state) {
    case 3:
        // An attack lock doesn't go back to state 1 from here: with a candidate it ends in 4,
        // without one in 0.
        u->lock_state = 0;
        [[fallthrough]];
    case 1:
        if (!u->cand_target) {
            u->lock_state = 0;
            free_aim = true;
            break;
        }
        if (u->lock_target && u->lock_target != u->cand_target) {
            // A changed candidate releases the lock rather than moving it across, so the new one
            // isn't locked in the same call.
            u->lock_state = 0;
            if (u->cam_mode == 1) u->cam_step = 0;
        }
        if (u->lock_state != 0 && !u->far_out) {
            // Rewritten on each call, so the lock follows the candidate's current shape and
            // position.
            u->lock_target = u->cand_target;
            copy4(u->lock_point, u->cand_pos);
            u->obj.target = u->obj.target2 = u->cand_hit;
        } else if (u->lock_state != 0) {
            // Out of range the unit keeps following its candidate in state 2, but holds no lock.
            u->lock_state = 2;
            clear_lock(u);
        } else {
            free_aim = true;
        }
        break;
    case 0:
    case 4:
        free_aim = true;
        break;
    case 2:
        if (u->cand_target) {
            // State 2 aims at the candidate while the lock fields stay null.
            if (u->cand_hit) copy4(u->lock_point, u->cand_hit->shape.centre);
        } else {
            u->lock_state = 4;
            sight_point(u, -1000.0f, u->lock_point);
        }
        clear_lock(u);
        break;
    default:
        break;
    }
    if (free_aim) {
        f32 depth = -1000.0f;
        if (u->cand_target) {
            u->lock_state = 4;
            // Puts the aim point on the sight's ray at the candidate's range: one 120 from the eye
            // gives depth -120, negative because the view looks along -z.
            depth = -dist3(CameraWork[u->cfg.slot % kCameraWorkCount].eye, u->cand_pos);
        }
        sight_point(u, depth, u->lock_point);
        clear_lock(u);
    }
    // The candidate is marked in free aim too, so a bit in `lockers` doesn't prove a lock.
    mark_targeted(u, u->cand_target);
    // Has to come last, as it publishes the lock_point set above.
    SetSearchPos(u);
}

void SetSearchPos(PlWork* u) {
    if ((u->act_flags & (kActAttackU | kActAttackL)) == (kActAttackU | kActAttackL)) {
        const s32 mode = u->lock_state, prev = u->lock_state_prev;
        // Each row is a bit set of the earlier states it accepts: state 1 after state 3 tests bit
        // 3 of row 1. The range checks keep the index and the shift valid.
        const bool accepted = mode >= 0 && mode < 5 && prev >= 0 && prev < 8 && (target_acc_tbl[mode] >> prev & 1);
        if (!accepted) u->search_pos_hold = 1;
    } else {
        u->search_pos_hold = 0;
    }
    // Once set, the hold lasts until one of the two attack flags drops, so a running attack keeps
    // the point it had.
    if (u->search_pos_hold) return;
    // The last state that was published, which during a hold is older than the last frame's.
    u->lock_state_prev = u->lock_state;
    copy4(u->search_pos, u->lock_state != 0 && u->cand_target ? u->cand_pos : u->lock_point);
}

// ---- the near search -------------------------------------------------------------------------

s32 SearchNearRange(PlWork* u, s32 d) {
    const u8 type = u->cfg.unit_type;
    const f32* row;
    if (u->obj.kind == OBJ_MECH && type < 21) {
        row = PlNearAtckRange[type][u->atk_row & 15];
    } else if (u->obj.kind == OBJ_BRONTAR && type >= 0x20 && type <= 0x2a) {
        row = MaNearAtckRange[type - 0x20];
    } else {
        // Types without a range row end with no near target, which also keeps the table reads
        // below in bounds.
        u->near_target = nullptr;
        u->near_hit = nullptr;
        return 0;
    }
    const f32 reach = row[0], tol = row[1];
    if (d < 0 || d > 4) d = 0;
    f32 p[4];
    gPushMatrix(u->parts_mtx[1]);
    // Carries the search point for direction d from the space of bone 1 into the world, so it
    // turns with the body.
    gCalcPoint(search_point5[d], p);
    gPopMatrix(1);
    const f32* r = pl_bone_pos(u, 1);
    const s32 h_lim = PlNearRngH[type];
    // The current target, when it still qualifies.
    if (u->obj.target) {
        const f32* c = u->obj.target->shape.centre;
        const s32 e = std::abs(elev_to(p, c));
        bool ok = true;
        // A target close by but well above or below makes a steep angle, so it may still pass when
        // within 20 across and `tol` in height.
        if (e > h_lim) ok = dist_xz(r, c) <= 20.0f && std::fabs(c[1] - r[1]) <= tol;
        // The kept target is measured in three dimensions, while the scan below compares distance
        // across the ground only.
        if (ok && dist3(c, r) <= reach) {
            u->near_target = u->lock_target;
            u->near_hit = u->obj.target;
            copy4(u->near_pos, u->lock_point);
            return 1;
        }
    }
    // Scan.
    u->near_target = nullptr;
    u->near_hit = nullptr;
    f32 best_d = reach;
    HitEntry* best = nullptr;
    // The sector is centred on the unit's heading plus the offset for direction d.
    const s32 centre = u->obj.ang[1] + PlNearRngW[type][d][0];
    const s32 half = PlNearRngW[type][d][1];
    s32 n;
    HitEntry* const* stack = damage_stack(&n);
    for (s32 i = 0; i < n; i++) {
        HitEntry* e = stack[i];
        if (!e) continue;
        const ObjWork* o = e->owner;
        if (!o || !o->alive || o->kind == OBJ_SHELL || o == &u->obj) continue;
        if (o->team == u->obj.team || o->team == 0xff) continue;
        if (unit_kind(o) && (o->phase == PHASE_DIE || o->phase == PHASE_ERASE)) continue;
        if (!target_shape(e)) continue;
        const PlWork* op = unit_of(o);
        if (o->kind == OBJ_MECH && op && (op->act_flags & kActStep)) continue;
        if (!search_screen_range(u, e)) continue;
        const f32* c = e->shape.centre;
        s32 dy = (yaw_to(p, c) - centre) & 0xffff;
        // Folds the difference to the shorter way round: a yaw of 0xff00 against a centre of
        // 0x0100 gives 0xfe00, which becomes 0x0200.
        if (dy > 0x8000) dy = 0x10000 - dy;
        if (dy > half) continue;
        const f32 h = dist_xz(r, c);
        const s32 el = std::abs(elev_to(p, c));
        if (el > h_lim) {
            if (!(h < 20.0f && std::fabs(c[1] - r[1]) <= tol)) continue;
        } else if (best && best->owner != o) {
            const ObjWork* bo = best->owner;
            // The lower class number ranks higher here, compared directly and not through the far
            // search's tables. These tests only bar an entry from replacing the best one; the
            // distance check below still has to be met.
            if (bo->search_class < o->search_class) continue;
            const PlWork* bp = unit_of(bo);
            if (bo->search_class == o->search_class && bo->kind == OBJ_MECH && o->kind == OBJ_MECH && bp && op) {
                if (!(bp->act_flags & kActDown) && (op->act_flags & kActDown)) continue;
                if (bp->cfg.cpu_pilot == 0 && op->cfg.cpu_pilot != 0) continue;
            }
        }
        // best_d starts at the reach, so the first entry taken must lie within it. At equal
        // distance the later entry wins.
        if (h <= best_d) {
            best_d = h;
            best = e;
        }
    }
    // The near target is already null by now, while near_pos keeps its old value.
    if (!best) return 0;
    u->near_hit = best;
    u->near_target = best->owner;
    copy4(u->near_pos, best->shape.centre);
    return 1;
}

// ---- direction helpers ---------------------------------------------------------------------

namespace {
void lever_toward(PlWork* u, const f32* point) {
    const f32* r = pl_bone_pos(u, 1);
    // The cast wraps the angle relative to the heading into the signed half turn, so left and
    // right differ in sign.
    const s32 rel = s16(yaw_to(r, point) - u->obj.ang[1]);
    u->target_dir = rel;
    // Rounds to the nearest of eight directions by adding half a sector and keeping the top three
    // bits: 0x1800 becomes 0x2000, and -0x0800 becomes 0.
    u->target_octant = (rel + 0x1000) & 0xe000;
}
}  // namespace

s32 GetTargetDir(PlWork* u) {
    if (!u->lock_target || !u->lock_target->alive) {
        u->target_dir = 0;
        return 0;
    }
    if (u->obj.target) copy4(u->lock_point, u->obj.target->shape.centre);
    const f32* t = u->lock_point;
    const f32* r = pl_bone_pos(u, 1);
    const f32 h = dist_xz(r, t);
    const s32 e = elev_to(r, t);
    const s32 type = u->cfg.unit_type < kSearchTypes ? u->cfg.unit_type : 0;
    // The limits are held against the negated elevation, so positive values mean downwards. A
    // target outside them still counts within 7.5 across and 7.5 in height; otherwise target_dir
    // keeps its old value.
    if (-e > PlAtckMoveX[type][0] || -e < PlAtckMoveX[type][1]) {
        const f32 dy = t[1] - u->obj.pos[1];
        if (!(h <= 7.5f && dy >= -7.5f && dy <= 7.5f)) return 0;
    }
    lever_toward(u, t);
    return 1;
}

// Needs no lock, since search_pos holds an aim point in free aim as well.
void GetTargetDir2(PlWork* u) { lever_toward(u, u->search_pos); }

// Returns 0 without a living target, 1 within the radius and 2 beyond it. Contact with something
// large counts as within when the target is a Brontar or battleship, whose centre can be far off
// while the bodies touch. A listed Brontar type is measured to a point raised by its own height.
s32 TargetLengthCk(PlWork* u, f32 radius) {
    const ObjWork* t = u->lock_target;
    if (!t || !t->alive || t->phase == PHASE_DIE || t->phase == PHASE_ERASE) return 0;
    f32 p[4];
    copy4(p, t->pos);
    const u8 type = type_of(t);
    if (t->kind == OBJ_BRONTAR && type >= 0x20 && type <= 0x2a) p[1] += ma_homing_high[type - 0x20];
    if ((t->kind == OBJ_BRONTAR || t->kind == OBJ_BATTLESHIP) && (u->obj.contact & kContactLarge)) return 1;
    return dist3(p, u->obj.pos) < radius ? 1 : 2;
}
