// Space attack approach: the steering of an attack toward its target (with
// the per-type side offsets of the approach point) and the reach test.
#include <cmath>

#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/pl_target.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/obj_work.h"

namespace {

// Offset tables: [attack row][motion column] roll in sixteenths of a turn and length.
struct OfsCell {
    u8 roll;
    f32 length;
};
struct OfsTable {
    // The row is atk_row and the column the low two bits of aim_set_l. Cells that are not filled
    // in have length zero, which makes the goal the aim point itself.
    OfsCell c[14][4];
};

constexpr OfsTable kOfsNone = {};
constexpr OfsTable make_ofs00() {
    OfsTable t{};
    t.c[0][1] = {6, 2.0f};
    t.c[6][0] = {0, 5.0f};
    t.c[7][0] = {13, 4.0f};
    t.c[7][1] = {12, 4.0f};
    t.c[11][1] = {8, 3.0f};
    return t;
}
constexpr OfsTable make_ofs02() {
    OfsTable t{};
    // With length zero the roll has no effect on the goal, so this cell acts like an empty one.
    t.c[11][0] = {8, 0.0f};
    return t;
}
constexpr OfsTable make_ofs08() {
    OfsTable t{};
    t.c[0][0] = {0, 2.0f};
    t.c[3][1] = {12, 3.0f};
    t.c[6][0] = {0, 1.0f};
    t.c[7][0] = {8, 1.5f};
    t.c[11][0] = {12, 1.7f};
    t.c[12][0] = {0, 1.0f};
    return t;
}
constexpr OfsTable make_ofs09() {
    OfsTable t{};
    t.c[3][0] = {8, 0.0f};
    t.c[3][1] = {8, 0.0f};
    return t;
}
// Type 0x0a: straight above the target by the length (no roll).
constexpr OfsTable make_ofs0a() {
    OfsTable t{};
    t.c[0][0] = {0, 2.0f};
    t.c[6][0] = {0, 2.0f};
    t.c[7][0] = {0, 2.0f};
    t.c[7][1] = {0, 1.0f};
    t.c[8][0] = {0, 2.0f};
    t.c[11][0] = {0, 1.0f};
    t.c[12][0] = {0, 1.0f};
    return t;
}
constexpr OfsTable kOfs00 = make_ofs00(), kOfs02 = make_ofs02(), kOfs08 = make_ofs08(), kOfs09 = make_ofs09();
constexpr OfsTable kOfs0a = make_ofs0a();
// Indexed by unit type, so the order of the entries matters; types without offsets share kOfsNone.
const OfsTable* const kOfsByType[kMechTypes] = {
    &kOfs00,   &kOfsNone, &kOfs02,   &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfs08, &kOfs09, &kOfs0a,
    &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone, &kOfsNone,
};

f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross3(const f32* a, const f32* b, f32* out) {
    // All three products are taken before out is written, so out may be the same array as a or b.
    const f32 x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
bool unit3(f32* a) {
    const f32 l = std::sqrt(dot3(a, a));
    // Written as a negated test so that a NaN length fails too. On failure the vector is left as
    // it was, and callers must check the result before using it as an axis.
    if (!(l > 0.0f)) return false;
    for (int i = 0; i < 3; i++) a[i] /= l;
    return true;
}
s32 angle_between(const f32* a, const f32* b) {
    f32 c = dot3(a, b);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    // Both inputs must be unit length; the result runs from 0 to half a turn.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    return s32(std::acos(c) * kRadianToAngle);
}
// v turned about the unit axis k by angle (right hand).
void rotate3(f32* v, const f32* k, s32 angle) {
    const f32 c = gCos(angle), s = gSin(angle);
    f32 kv[3];
    cross3(k, v, kv);
    // Rodrigues' rotation formula. The cross and dot products are taken before the loop because it
    // overwrites v. k must be unit length, or v would be scaled as well as turned.
    const f32 kd = dot3(k, v) * (1.0f - c);
    for (int i = 0; i < 3; i++) v[i] = v[i] * c + kv[i] * s + k[i] * kd;
}
f32 dist3(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(dot3(d, d));
}

// The approach point: the target's aim point moved sideways off the line of
// approach by the cell's length, on the side the cell's roll picks.
void approach_goal(const PlWork* u, bool reverse, f32* g) {
    const s32 type = u->cfg.unit_type < kMechTypes ? u->cfg.unit_type : 0;
    const s32 row = u->atk_row < 14 ? u->atk_row : 0;
    const s32 col = u->aim_set_l & 3;
    const OfsCell& c = kOfsByType[type]->c[row][col];
    const f32* p = u->lock_point;
    f32 up[3] = {u->base_mat[1][0], u->base_mat[1][1], u->base_mat[1][2]};
    f32 f[3] = {u->base_mat[2][0], u->base_mat[2][1], u->base_mat[2][2]};
    // For a reversed attack the unit's back leads, so the line of approach is compared with the
    // negated forward axis.
    if (reverse)
        for (f32& x : f) x = -x;
    f32 d[3] = {p[0] - u->obj.pos[0], p[1] - u->obj.pos[1], p[2] - u->obj.pos[2]};
    if (unit3(d) && unit3(f)) {
        f32 axis[3];
        cross3(f, d, axis);
        // Carries up along with the turn that would bring f onto d, so that it stands square to
        // the line of approach. If f and d are parallel there is no axis, and up is square to d
        // already.
        if (unit3(axis)) rotate3(up, axis, angle_between(f, d));
        // The roll turns up about the line of approach in steps of 0x1000. The cell {8, 3.0} gives
        // 0x8000, half a turn, so the goal lies 3.0 below the aim point as the unit sees it.
        rotate3(up, d, s32(c.roll & 0x0f) * 0x1000);
    }
    for (int i = 0; i < 3; i++) g[i] = p[i] + up[i] * c.length;
    g[3] = 1.0f;
}

// In a melee approach from afar the unit slowly matches its target's up axis.
void match_roll(PlWork* u, const f32* goal) {
    const ObjWork* t = u->lock_target;
    // The kind test must come before the cast below, which is valid only for targets that are a
    // PlWork.
    if (!t || (t->kind != OBJ_MECH && t->kind != OBJ_BRONTAR) || !u->match_roll) return;
    if (!(dist3(u->obj.pos, goal) > 25.0f)) return;
    const PlWork* tu = reinterpret_cast<const PlWork*>(t);
    const f32* a = u->base_mat[1];
    const f32* b = tu->base_mat[1];
    s32 ang = angle_between(a, b);
    // At most 0xc0, about one degree, for each call, so the roll is spread over many frames.
    if (ang > 0xc0) ang = 0xc0;
    f32 axis[3];
    cross3(a, b, axis);
    // Parallel up axes have no cross product to turn about. The fixed Y axis keeps a zero vector
    // out of rotate3; when the axes already agree the angle is 0 and nothing moves.
    if (!unit3(axis)) {
        axis[0] = 0.0f;
        axis[1] = 1.0f;
        axis[2] = 0.0f;
    }
    // Turns the three axes together so they stay square to each other. Row 3, the position, is
    // left out.
    for (int r = 0; r < 3; r++) rotate3(u->base_mat[r], axis, ang);
}

}  // namespace

// The row is the unit type and the column the mode modulo 5; the value is the largest turn for one
// call of SpPlMoveVector. 0xa00 is about 14 degrees, and a zero allows no turn.
const s32 SpAtckMoveAng[43][5] = {
    {0xa00, 0xc00, 0x600, 0x140, 0x400},  // 0x00
    {0xa00, 0xc00, 0x400, 0x100, 0x400},  {0xa00, 0xc00, 0x400, 0x100, 0x400}, {0xa00, 0xc00, 0x400, 0x100, 0x400},
    {0xa00, 0xc00, 0x400, 0x100, 0x400},  // 0x04
    {0xa00, 0xc00, 0x600, 0x100, 0x400},  // 0x05
    {0, 0, 0, 0, 0},                      {0, 0, 0, 0, 0},
    {0xa00, 0xc00, 0x480, 0x120, 0x400},  // 0x08
    {0xa00, 0xc00, 0x500, 0x100, 0x400},  {0xa00, 0xc00, 0x580, 0x100, 0x400}, {0xc00, 0xc00, 0x600, 0x120, 0x400},
    {0, 0, 0, 0, 0},                      {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0x400, 0x400, 0, 0, 0x400},          // 0x11
    {0xa00, 0xc00, 0, 0, 0x400},          // 0x12
    {0, 0, 0, 0, 0},                      {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},                      {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},                      {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0xa00, 0xc00, 0x10, 0x10, 0x10},     // 0x20
    {0x800, 0x800, 0x10, 0x10, 0x800},    // 0x21
    {0xa00, 0xc00, 0x10, 0x10, 0x10},     {0xa00, 0xc00, 0x10, 0x10, 0x10}, {0xa00, 0xc00, 0x10, 0x10, 0x10},
    {0xa00, 0xc00, 0x10, 0x10, 0x10},     {0xa00, 0xc00, 0x10, 0x10, 0x10}, {0xa00, 0x100, 0x10, 0x10, 0x10},
    {0xa00, 0xc00, 0x10, 0x10, 0x10},     {0xa00, 0xc00, 0x10, 0x10, 0x10}, {0xa00, 0xc00, 0x10, 0x10, 0x10},
};
static_assert(sizeof(SpAtckMoveAng) / sizeof(SpAtckMoveAng[0]) == 43);

// Picks a goal, turns the body (flag 0x01), the move vector (0x02) or both toward it within the
// type's limit, and then matches the roll. Modes 1 and 4 head for search_pos and need no target;
// the others return 1 at once without one.
s32 SpPlMoveVector(PlWork* u, s32 mode, s32 flags) {
    f32 g[4];
    if (mode == 1 || mode == 4) {
        for (int i = 0; i < 4; i++) g[i] = u->search_pos[i];
    } else {
        if (!u->lock_target) return 1;
        approach_goal(u, (flags & 0x80) != 0, g);
    }
    const s32 type = u->cfg.unit_type < 43 ? u->cfg.unit_type : 0;
    const s32 limit = SpAtckMoveAng[type][(mode & 0x7f) % 5];
    // Mirrors the goal through the unit, so turning toward it turns the back to the target: from
    // 10 with the goal at 30, the new goal is -10. The distance stays the same, so the 25.0 test
    // in match_roll is not affected.
    if (flags & 0x80)
        for (int i = 0; i < 3; i++) g[i] = u->obj.pos[i] + (u->obj.pos[i] - g[i]);
    s32 r = 0;
    if (flags & 0x01) r |= SpPlTurnToPointAng(u, g, limit);
    if (flags & 0x02) r |= SpPlVectorTurnToPointAng(u, u->move_vec, g, limit);
    match_roll(u, g);
    return r ? 1 : 0;
}

// Returns 0 with no living target, 1 within reach and 2 beyond it. A caller must tell 1 from 2 and
// not just test for nonzero.
s32 SpTargetLength(const PlWork* u, f32 reach) {
    const ObjWork* t = u->lock_target;
    if (!t || !t->alive || t->phase >= PHASE_DIE) return 0;
    // For these two kinds contact bit 0x80 counts as within reach, however far away the target's
    // own position is.
    if ((t->kind == OBJ_BRONTAR || t->kind == OBJ_BATTLESHIP) && (u->obj.contact & 0x80)) return 1;
    return dist3(u->obj.pos, t->pos) < reach ? 1 : 2;
}

// ---- the melee target search ------------------------------------------------------------------

namespace {

// [type][attack row]: the melee search reach.
struct NearRange {
    f32 v[kMechTypes][16];
};
constexpr NearRange make_near_range() {
    constexpr f32 base[16] = {60, 60, 60, 100, 0, 0, 60, 120, 60, 60, 60, 100, 100, 60, 0, 0};
    NearRange t{};
    for (int ty = 0; ty < kMechTypes; ty++) {
        // These types get zero in each column, so their search finds nothing at any distance above
        // zero.
        const bool none = (ty >= 0x0c && ty <= 0x10) || ty == 0x13 || ty == 0x14;
        for (int r = 0; r < 16; r++) t.v[ty][r] = none ? 0.0f : base[r];
    }
    // The exceptions must follow the fill loop, which would overwrite them. Type 0x05 in row 8,
    // for example, goes from 60 to 80.
    t.v[0x02][8] = 100;
    t.v[0x03][13] = t.v[0x04][13] = t.v[0x11][13] = t.v[0x12][13] = 100;
    t.v[0x05][8] = t.v[0x05][12] = 80;
    t.v[0x05][13] = 100;
    t.v[0x11][7] = 100;
    return t;
}
constexpr NearRange kNearRange = make_near_range();

constexpr u16 kActStepping = 0x0080, kActKnockedDown = 0x2000;

const PlWork* mech_of(const ObjWork* o) {
    // Pool and kind are both checked before the cast, so code that reads PlWork fields through
    // this gets null for anything else.
    return o && o->pool == -1 && o->kind == OBJ_MECH ? reinterpret_cast<const PlWork*>(o) : nullptr;
}

// Whether a later candidate `o` replaces the best so far `b`.
bool replaces(const ObjWork* b, const ObjWork* o) {
    // Several hit entries can share an owner, and the later one then takes over.
    if (b == o) return true;
    if (o->search_class != b->search_class) return o->search_class < b->search_class;
    const PlWork* bp = mech_of(b);
    const PlWork* op = mech_of(o);
    if (!bp || !op) return true;
    // Between two mechs of the same class, a knocked-down one does not displace a standing one,
    // and a CPU pilot does not displace a human. Otherwise the later candidate wins, so the order
    // of the stack decides ties.
    if (!(bp->act_flags & kActKnockedDown) && (op->act_flags & kActKnockedDown)) return false;
    if (bp->cfg.cpu_pilot == 0 && op->cfg.cpu_pilot != 0) return false;
    return true;
}

}  // namespace

const f32 (&SpPlNearAtckRange)[kMechTypes][16] = kNearRange.v;

// Keeps the current target if it is within reach and otherwise looks through the hit stack for the
// best candidate. It returns 1 with near_target, near_hit and near_pos filled in, or 0 with the
// two pointers null.
s32 SpSearchNearRange(PlWork* u) {
    const u8 type = u->cfg.unit_type;
    f32 reach = 0.0f;
    if (u->obj.kind == OBJ_BRONTAR && type >= 0x20 && type <= 0x2a) reach = 200.0f;
    else if (type < kMechTypes) reach = kNearRange.v[type][u->atk_row & 15];
    // Distances are measured from bone 1 to the centre of the hit shape, not between the objects'
    // positions as in SpTargetLength.
    const f32* q = pl_bone_pos(u, 1);
    if (u->obj.target && dist3(q, u->obj.target->shape.centre) <= reach) {
        u->near_target = u->lock_target;
        u->near_hit = u->obj.target;
        for (int i = 0; i < 4; i++) u->near_pos[i] = u->lock_point[i];
        return 1;
    }
    // Cleared before the search so that a failed one does not leave the previous target behind.
    u->near_target = nullptr;
    u->near_hit = nullptr;
    // The stack has two halves; this reads the one HitDbi does not select at present.
    const s32 half = HitDbi ^ 1;
    const s32 n = DamgStackPtr[half];
    HitEntry* best = nullptr;
    for (s32 i = 0; i < n; i++) {
        HitEntry* e = DamgStack[half][i];
        if (!e) continue;
        const ObjWork* o = e->owner;
        if (!o || !o->alive || o->kind == OBJ_SHELL || o == &u->obj) continue;
        // Team 0xff is passed over as well as the unit's own team.
        if (o->team == u->obj.team || o->team == 0xff) continue;
        // The phase is compared only for kinds up to OBJ_BATTLESHIP; for others being alive is
        // enough.
        if (o->kind <= OBJ_BATTLESHIP && o->phase >= PHASE_DIE) continue;
        const CollisionRow* row = hit_row(e);
        if (!row || !(row->flags & kHitBody)) continue;
        const PlWork* op = mech_of(o);
        // A mech in the middle of a step cannot be picked here, though the early return above can
        // still keep one that is already the target.
        if (op && (op->act_flags & kActStepping)) continue;
        if (!search_screen_range(u, e)) continue;
        if (dist3(q, e->shape.centre) > reach) continue;
        // best->owner cannot be null here, because entries without an owner were skipped before
        // they could become best.
        if (!best || replaces(best->owner, o)) best = e;
    }
    if (!best) return 0;
    u->near_hit = best;
    u->near_target = best->owner;
    for (int i = 0; i < 3; i++) u->near_pos[i] = best->shape.centre[i];
    u->near_pos[3] = 1.0f;
    return 1;
}
