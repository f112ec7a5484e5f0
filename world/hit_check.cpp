/*
 * Carries out one update's hits in a fixed order, with HitCheck as the driver. Entries are
 * advanced first; the attack and push loops then walk the stacks of the half chosen by HitDbi.
 * Each attack pair goes through hit_work_check and, depending on the target stack, a distance test
 * before the shape test, and a touch is passed to hit_check_set. Push pairs use the reach test and
 * the push table instead. player_hit_make comes last, because it reads the hit results and
 * corrects positions before it rebuilds poses. max_size_pl is shared by the loops and holds good
 * for one attacking or pushing shape at a time.
 */
#include "world/hit_check.h"
#include "unit/pl_floor.h"

#include <cmath>

#include "unit/sp_move.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_damage.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "world/dome.h"
#include "world/floor.h"
#include "world/hit_resolve.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "world/shape_push.h"
#include "world/shape_test.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/battleship/bs_main.h"

// Each unit's vital as it stood after HitMove and before this update's attack loops; 0 for a unit
// that is not alive or has no entries.
s16 keep_vital[5];
u8 max_size_pl[5];

const f32 MaBoundaryData[11][2] = {
    {54.5f, 18.5f},  {17.2f, 10.92f},  {33.7f, 25.92f}, {53.7f, 10.92f}, {24.24f, 10.92f}, {44.52f, 10.92f},
    {53.63f, 33.92f}, {64.68f, 10.92f}, {17.4f, 8.64f},  {12.0f, 4.2f},   {17.04f, 8.16f},
};
const f32 BsBoundaryData[14][2] = {
    {169.0f, 0.0f}, {47.0f, 0.0f},  {90.0f, 18.5f},  {44.0f, 0.0f},  {250.0f, 0.0f}, {178.0f, 0.0f},
    {151.0f, 0.0f}, {65.0f, 14.4f}, {205.0f, 14.4f}, {222.0f, 0.0f}, {76.0f, 14.4f}, {220.0f, 0.0f},
    {197.0f, 27.0f}, {92.32f, 1.5f},
};

namespace {

constexpr s8 kCampaign = 2;

bool is_unit(const ObjWork* w) { return w && w->pool == -1 && w->kind < OBJ_ENEMY; }

// The reach sphere of a shape's owner: centre and radius.
void reach_sphere(const HitShape* s, f32* centre, f32* radius) {
    const ObjWork* o = s->entry->owner;
    // Without a table row the sphere sits on the shape itself. Units found in a table use their
    // own position raised by the row's height, so that one sphere covers the whole body.
    const f32* at = s->centre;
    f32 height = 0.0f;
    *radius = 1.0f;
    switch (o->kind) {
    case OBJ_SET: *radius = 180.0f; break;
    case OBJ_SHELL: *radius = 20.0f; break;
    case OBJ_ENEMY: *radius = 26.0f; break;
    case OBJ_MECH:
    case OBJ_BRONTAR:
    case OBJ_BATTLESHIP: {
        if (o->pool != -1) break;
        const s32 t = reinterpret_cast<const PlWork*>(o)->cfg.unit_type;
        const f32* row = nullptr;
        // The range checks keep the row inside its table. Battleship type 0x31 reads row 1, radius
        // 47 and height 0; 0x3d reads row 13, the last.
        if (o->kind == OBJ_BATTLESHIP && t >= 0x30 && t <= 0x3d) row = BsBoundaryData[t - 0x30];
        else if (o->kind == OBJ_BRONTAR && t >= 0x20 && t <= 0x2a) row = MaBoundaryData[t - 0x20];
        else if (o->kind == OBJ_MECH && t < kMechTypes) row = PlBoundaryData[t];
        if (!row) break;
        *radius = row[0];
        height = row[1];
        at = o->pos;
        break;
    }
    default: break;
    }
    centre[0] = at[0];
    centre[1] = at[1] + height;
    centre[2] = at[2];
}

s32 pair_test(const u8* table, const ShapeTestFn* fns, HitShape* a, HitShape* b, s32 index) {
    if (index < 0 || index >= 69) return 0;
    // 0xff means no test for the pair and must be checked before the mask, since it also has the
    // top bit set. In other bytes the top bit swaps the arguments: 0x83 calls fns[3](b, a), which
    // lets one function serve both orders.
    const u8 byte = table[index];
    if (byte == 0xff) return 0;
    const ShapeTestFn fn = fns[byte & 0x7f];
    return byte & 0x80 ? fn(b, a) : fn(a, b);
}

// Kinds 0 to 4 give at most 4 * 16 + 4 = 68, the last index pair_test accepts.
s32 pair_index(const HitShape* a, const HitShape* b) { return a->kind * 16 + b->kind; }

bool attack_usable(const HitEntry* a) { return a && a->active && !(a->owner->hit_off & 0x0f); }

}  // namespace

bool hit_pairs_run() {
    const s8 p = Sys2->progress;
    return p >= 106 || (p >= 64 && p <= 79);
}

void player_hit_move() {
    for (s32 slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        keep_vital[slot] = 0;
        if (!u->obj.alive) continue;
        if (!u->obj.hit_list) {
            // A unit without entries is never registered, so nothing would
            // clear the result bits of an old hit: clear them here.
            u->obj.hit_result = 0;
            continue;
        }
        HitMove(&u->obj);
        keep_vital[slot] = u->obj.vital;
    }
}

s32 hit_work_check(HitEntry* a, HitEntry* b) {
    ObjWork* ao = a->owner;
    ObjWork* bo = b->owner;
    // A target is refused for any hit_off bit, while attack_usable looks only at the attacker's
    // low four.
    if (bo->hit_off) return 0;
    if (!b->active) return 0;
    // Entries under one root cannot hit each other unless the attacker carries mask bit 0x04.
    if (a->root == b->root && !(ao->atck_mask & 0x04)) return 0;
    if (a->root && b->root && (a->root->hit_result & 0x10) && (b->root->hit_result & 0x10)) return 0;
    if (ao == bo) return 0;
    // Attack and defence must share one of the top three bits: 0x21 against 0x60 shares 0x20 and
    // goes on, 0x21 against 0x40 stops.
    if (!(ao->atck_mask & bo->defence_mask & 0xe0)) return 0;
    // The marks are cleared only from here on; a pair refused above keeps those of an earlier
    // test.
    a->hollow = b->hollow = 0;
    const CollisionRow* brow = hit_row(b);
    // A row with both flags needs a further shared bit. 0x08 lets the pair through with hollow
    // marks, 0x10 alone lets it through without them, and neither refuses it.
    if (brow && (brow->flags & 0x88) == 0x88) {
        const u8 m = ao->atck_mask & bo->defence_mask;
        if (m & 0x08) {
            a->hollow = 0x10;
            b->hollow = 0x01;
        } else if (!(m & 0x10)) {
            return 0;
        }
    }
    if ((bo->hit_result & 0x80) && (ao->given_hit & 0x80) && (ao->last_victim == bo || ao->last_victim_root == bo))
        return 0;
    // With mask bit 0x01 a part stands in for its root, so the serial and the ring come from the
    // roots and the parts of one attack count as one.
    const ObjWork* sa = (ao->atck_mask & 0x01) && ao->root ? ao->root : ao;
    const ObjWork* rb = (bo->atck_mask & 0x01) && bo->root ? bo->root : bo;
    const u16 s = sa->atck_serial;
    for (u16 v : rb->atck_ring)
        if (v == s) return 0;
    return 1;
}

s32 max_size_check(HitShape* a, HitShape* b) {
    ObjWork* ob = b->entry->owner;
    const bool b_unit = is_unit(ob) && ob->kind < 3;
    const u8 slot = b_unit ? reinterpret_cast<PlWork*>(ob)->cfg.slot : 0;
    // An earlier miss for this slot is reused without measuring. That holds only while shape a
    // stays the same, so callers clear the marks whenever they take a new one.
    if (b_unit && slot < 5 && max_size_pl[slot] == 1) return 0;
    f32 ca[3], cb[3], ra, rb;
    reach_sphere(a, ca, &ra);
    reach_sphere(b, cb, &rb);
    const f32 dx = ca[0] - cb[0], dy = ca[1] - cb[1], dz = ca[2] - cb[2];
    // A shell's reach of 20 and a type 0x20 Brontar's 54.5 meet at distances up to 74.5.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= ra + rb) return 1;
    if (b_unit && slot < 5) max_size_pl[slot] = 1;
    return 0;
}

s32 hit_check(HitShape* a, HitShape* b, s32 index) {
    return pair_test(check_atck_no, check_atck_tbl, a, b, index);
}

s32 oshi_check(HitShape* a, HitShape* b, s32 index) {
    return pair_test(check_oshi_no, check_oshi_tbl, a, b, index);
}

namespace {

// The pre-test of a target of one attack loop before the shape test.
enum class Target { kShield, kBuilding, kDamage };

f32 centre_distance(const HitShape* a, const HitShape* b) {
    const f32 dx = a->centre[0] - b->centre[0], dy = a->centre[1] - b->centre[1], dz = a->centre[2] - b->centre[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Each usable attack of the current half against every target of one stack.
void attack_loop(HitEntry* const* targets, s32 count, Target kind) {
    const s32 h = HitDbi;
    for (s32 i = 0; i < AtckStackPtr[h]; i++) {
        HitEntry* a = AtckStack[h][i];
        if (!attack_usable(a)) continue;
        // Only the damage loop runs the reach test, so only it needs fresh marks for each attack.
        if (kind == Target::kDamage)
            for (u8& m : max_size_pl) m = 0;
        for (s32 j = 0; j < count; j++) {
            HitEntry* b = targets[j];
            if (!b || !hit_work_check(a, b)) continue;
            if (kind == Target::kBuilding && centre_distance(&a->shape, &b->shape) > 180.0f) continue;
            if (kind == Target::kDamage && !max_size_check(&a->shape, &b->shape)) continue;
            if (hit_check(&a->shape, &b->shape, pair_index(&a->shape, &b->shape))) hit_check_set(a, b);
        }
    }
}

}  // namespace

void hit_atck_shld() { attack_loop(ShldStack[HitDbi], ShldStackPtr[HitDbi], Target::kShield); }
void hit_atck_buil() { attack_loop(BuilStack[HitDbi], BuilStackPtr[HitDbi], Target::kBuilding); }
void hit_atck_damg() { attack_loop(DamgStack[HitDbi], DamgStackPtr[HitDbi], Target::kDamage); }

namespace {

bool push_usable(const HitEntry* a) {
    return a && a->owner && a->owner->alive && !(a->owner->contact & kContactFace);
}

void push_pairs(HitEntry* a, HitEntry* const* others, s32 from, s32 to) {
    for (u8& m : max_size_pl) m = 0;
    for (s32 j = from; j < to; j++) {
        HitEntry* b = others[j];
        if (!b) continue;
        if (b->owner == a->owner || b->root == a->root) continue;
        if (!max_size_check(&a->shape, &b->shape)) continue;
        // Read again for each pair, so that a face contact gained while the row is being worked
        // through ends the rest of it.
        if (a->owner->contact & kContactFace) return;
        oshi_check(&a->shape, &b->shape, pair_index(&a->shape, &b->shape));
    }
}

}  // namespace

void hit_push_push() {
    const s32 h = HitDbi;
    const s32 n = PushStackPtr[h];
    for (s32 i = 0; i + 1 < n; i++) {
        HitEntry* a = PushStack[h][i];
        if (!push_usable(a)) continue;
        // Starting after i takes each pair once, four entries making six pairs; a second visit
        // could push the same two apart again.
        push_pairs(a, PushStack[h], i + 1, n);
    }
}

void hit_push_buil() {
    const s32 h = HitDbi;
    for (s32 i = 0; i < PushStackPtr[h]; i++) {
        HitEntry* a = PushStack[h][i];
        if (!push_usable(a)) continue;
        push_pairs(a, BuilStack[h], 0, BuilStackPtr[h]);
    }
}

void player_hit_make() {
    const bool space = Sys->space_stage != 0;
    for (s32 slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        ObjWork& o = u->obj;
        if (!o.alive) continue;
        const bool mech = o.kind == OBJ_MECH, brontar = o.kind == OBJ_BRONTAR;
        // Reactions start before the position fixes and the pose rebuild, which therefore work on
        // the state they leave behind. Units from PHASE_DIE on start none.
        if ((mech || brontar) && o.hit_result && o.phase < PHASE_DIE && !(u->act_flags & 0x4000)) {
            if (mech) space ? SpDamageSet(u, o.last_attacker) : PlDamageSet(u, o.last_attacker);
            else space ? SpMaDamageSet(u, o.last_attacker) : MaDamageSet(u, o.last_attacker);
        } else if (o.kind == OBJ_BATTLESHIP && Sys2->game_kind == kCampaign && o.hit_result) {
            BsDamageSet(u);
        }
        if (!space) {
            f32 scratch[4];
            GetWallHit(&o, scratch, 1);
            if (!(u->act_flags & 0x400) && !Sys->result) GetFloorSlide(&o, scratch, 1);
            if (mech) PlStageCeilCheck(u);
            if ((mech || brontar) && u->floor_clamp_off == 0) {
                // The floor is looked up after the wall, slide and ceiling steps have settled the
                // position. It only lifts: with the floor at 10, a unit at 8 goes to 10 and one at
                // 12 stays.
                const f32 y = PlGetFloorHit(&o, o.pos);
                if (y >= o.pos[1]) o.pos[1] = y;
            }
        }
        // PlMakeMatNow ends with the option parts' matrices. A mech whose
        // lower channel holds no motion has no pose to rebuild: it keeps the
        // one its driver built.
        if (mech) {
            if (u->mot_l.record) PlMakeMatNow(u);
        } else if (brontar) {
            // Kind 0x26's driver placed its feet on the floor and set its hip
            // this update: its legs are bent to those targets again, and its
            // root translation is not taken anew, which would undo the hip.
            if (u->cfg.unit_type == 0x26) {
                MaMakeMat(u);
                MaMakeMat2(u);
            } else {
                MaMakeMatNow(u);
            }
            PlOptMakeMat(u);
        }
    }
}

void HitCheck() {
    KX_TRACE_CALL("HitCheck");
    player_hit_move();
    if (hit_pairs_run()) {
        // A set result stops damage but not pushing, so bodies are still kept apart after the
        // battle is decided.
        if (!Sys->result) {
            hit_atck_shld();
            hit_atck_buil();
            special_check00();
            hit_atck_damg();
        }
        hit_push_push();
        hit_push_buil();
        special_check01();
    }
    player_hit_make();
}
