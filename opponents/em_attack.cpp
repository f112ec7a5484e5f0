// A CPU unit's decisions: when and with what to attack, whether the line of
// fire is clear, when to side-step an incoming attack, when to jump, how to
// get out of a push, and what to do after a hit.
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_twin.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_work.h"

namespace {
// A row of 16 bytes whose first n are 1.
struct Chance {
    s8 v[16];
};
// Rows are read at Rnd() & 15, so n is a chance in sixteenths: 4 hits on draws 0 to 3, 0 on none
// and 16 on all of them.
constexpr Chance chance(int n) {
    Chance c{};
    for (int i = 0; i < 16; i++) c.v[i] = s8(i < n ? 1 : 0);
    return c;
}
template <std::size_t R>
struct ChanceRows {
    s8 v[R][16];
};
template <std::size_t R>
constexpr ChanceRows<R> rows(const int (&n)[R]) {
    ChanceRows<R> r{};
    for (std::size_t i = 0; i < R; i++)
        for (int c = 0; c < 16; c++) r.v[i][c] = chance(n[i]).v[c];
    return r;
}
// Chance of the main weapon, per row, when both weapons have rounds; a miss means the sub weapon.
// Row 1 holds 8, an even split.
constexpr int kMainSubN[22] = {15, 8, 12, 13, 13, 13, 16, 16, 16, 16, 16, 12, 6, 10, 12, 13, 16, 12, 10, 12, 16, 16};
// The same choice while air_state is set. Row 15 drops from 13 in 16 on the ground to 4 in 16
// here, so that row leans to the sub weapon in the air.
constexpr int kMainSubJN[22] = {15, 4, 12, 13, 12, 14, 16, 16, 16, 16, 16, 14, 6, 5, 5, 4, 16, 7, 10, 14, 16, 16};
constexpr int kStmAtN[23] = {6, 4, 5, 7, 4, 6, 7, 5, 5, 6, 5, 7, 12, 5, 8, 6, 6, 0, 0, 5, 7, 0, 0};
// Levels 0 and 1 give no chance, 11 gives 5, 12 and 13 give 7, and from 14 up it stays at 8, so
// the chance tops out at one half.
constexpr int rev_n(int l) { return l < 12 ? l / 2 : l < 14 ? 7 : 8; }
constexpr ChanceRows<kAiLevels> make_rev() {
    ChanceRows<kAiLevels> r{};
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 16; c++) r.v[l][c] = s8(c < rev_n(l) ? 1 : 0);
    return r;
}
constexpr auto kMainSub = rows(kMainSubN);
constexpr auto kMainSubJ = rows(kMainSubJN);
constexpr auto kStmAt = rows(kStmAtN);
constexpr auto kRevAt = make_rev();
}  // namespace

// The row count is part of each reference's type, so adding or dropping a row in the count arrays
// without changing the bound here stops the build.
const s8 (&EmMainSubRndTbl)[22][16] = kMainSub.v;
const s8 (&EmMainSubJRndTbl)[22][16] = kMainSubJ.v;
const s8 (&EmStmAtRndTbl)[kAiTypes][16] = kStmAt.v;
const s8 (&EmRevAtRndTbl)[kAiLevels][16] = kRevAt.v;
// The greatest target distance at which em_fight_at_set still draws from EmStmAtRndTbl. The four
// rows set to 2 also have a chance of 0 there.
const f32 EmStmAtDisTbl[kAiTypes] = {32, 10, 28, 20, 26, 28, 45, 19, 19, 37, 37, 30,
                                     48, 22, 24, 24, 25, 2,  2,  16, 18, 2,  2};
// Base row into EmRevAtRndTbl for each type; em_twin::damage adds the unit's level_offset and
// clamps the sum.
const s8 EmRevAtRndTypeTbl[kAiTypes] = {16, 13, 8, 0, 4, 16, 14, 14, 14, 15, 16, 14, 13, 7, 14, 16, 16, 0, 0, 16, 8, 0, 0};

namespace {

bool campaign() { return Sys2->game_kind == 2; }
// A type outside the tables reads row 0, so callers can index with the result unchecked.
s32 ai_row(const PlWork* u) { return u->em.ai_type >= 0 && u->em.ai_type < kAiTypes ? u->em.ai_type : 0; }
// Brontar kind 0x29 has no row of its own in the weapon-choice tables: row 21.
s32 ai_row22(const PlWork* u) { return ai_row(u) > 21 ? 21 : ai_row(u); }
bool in_action(const PlWork* u) { return (u->act_flags & kActAttack) != 0; }
f32 hdist(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
f32 dist3(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
// Angles are 16 bit with 0x10000 as a full turn, and the mask handles the wrap. Bearing 0x0100,
// facing 0xFF00 and width 0x1000 give 0x0A00, which is inside, though the raw numbers are far
// apart.
bool in_arc(s32 b, s32 facing, s32 width) { return ((b - facing + width / 2) & 0xffff) <= width; }
// The shorter way round, from 0 to 0x8000: 0xFFF0 against 0x0010 gives 0x20, not 0xFFE0.
s32 adiff(s32 a, s32 b) {
    const s32 d = (a - b) & 0xffff;
    return d > 0x8000 ? 0x10000 - d : d;
}

// The first approaching attack shape of the previous hit pass inside the
// evasion arc: its bearing and the bearing of its previous centre.
bool incoming_shape(PlWork* u, s32 arc, s32* b_out, s32* b0_out) {
    // The attack stack has two halves and HitDbi picks one; the xor reads the other. The outputs
    // are written only on a true return.
    const s32 half = HitDbi ^ 1;
    const u16 n = AtckStackPtr[half];
    for (u16 i = 0; i < n && i < kHitStackDepth; i++) {
        const HitEntry* h = AtckStack[half][i];
        if (!h || !h->active || !h->owner) continue;
        if (h->owner->hit_off) continue;
        // Both tests are needed to ignore the unit's own attacks: the owner may be the unit
        // itself, or a separate object whose root is the unit.
        if (h->owner == &u->obj || h->root == &u->obj) continue;
        const f32* P = h->shape.centre;
        const f32* P0 = h->shape.prev_centre;
        const f32 d1 = dist3(u->obj.pos, P);
        if (d1 > 150.0f) continue;
        const s32 b = em_bearing(u->obj.pos, P);
        if (!in_arc(b, u->obj.ang[1], arc)) continue;
        const s32 b0 = em_bearing(u->obj.pos, P0);
        // A bearing that shifts by more than 0x40, about a third of a degree, between the two
        // centres belongs to a shape crossing the view, not one coming at the unit.
        if (adiff(b0, b) > 0x40) continue;
        // Farther away now than at its previous centre means the shape is receding.
        if (d1 > dist3(u->obj.pos, P0)) continue;
        *b_out = b;
        *b0_out = b0;
        return true;
    }
    return false;
}

// The evasion checks shared by the ground and the air: 1 when a step lever
// was chosen.
s32 step_check(PlWork* u, bool air) {
    EmCtrlWork& e = u->em;
    // The timer spaces the checks out: calls that find it above zero just count it down.
    if (e.eva_timer > 0) {
        e.eva_timer--;
        return 0;
    }
    // Rearmed before the tests below, so a check that finds nothing also costs a full wait.
    EmEvaTimerSet(u);
    if (u->lockers == 0) return 0;
    const s32 arc = EmEvaRngCk(u);
    s32 b, b0;
    // A shape in flight takes priority; the locking unit is looked at only when no shape
    // qualifies.
    if (incoming_shape(u, arc, &b, &b0)) {
        // Subtracting cam_yaw turns the world bearing into a camera-relative one, which is what
        // the lever directions are chosen by. The second argument tells to which side of the
        // current bearing the previous one lay.
        e.step_lever = em_twin::shape_lever((b - u->cam_yaw) & 0xffff, ((b0 - b) & 0xffff) <= 0x8000);
        return 1;
    }
    // lockers is a bit mask by unit slot. The lowest set bit is the one unit weighed; a mask with
    // bits only past the last slot gives no step.
    s32 slot = 0;
    while (slot < kPlayerWorkCount && !(u->lockers & (1u << slot))) slot++;
    if (slot >= kPlayerWorkCount) return 0;
    PlWork* A = pl_work(slot);
    const f32 hd = hdist(u->obj.pos, A->obj.pos);
    const s32 ba = em_bearing(u->obj.pos, A->obj.pos);
    // The range is measured with the attacker's own near distance, not this unit's, since it is
    // the attacker's reach that matters.
    if (hd > EmNearAtDistGet(&A->obj) || !in_action(A) || !in_arc(ba, u->obj.ang[1], arc)) return 0;
    e.step_lever = em_twin::attacker_lever((ba - u->cam_yaw) & 0xffff, !air && hd < 16.0f);
    return 1;
}

}  // namespace

// Steps at right angles to the shape's bearing, by quarter turns: ahead or behind gives left or
// right, to either side gives up or down. lo picks which of the two, so r 0x1000 with lo set gives
// left.
u16 em_twin::shape_lever(s32 r, bool lo) {
    if (r >= 0xE000 || r <= 0x2000) return lo ? kEmLeverLeft : kEmLeverRight;
    if (r >= 0x6000 && r <= 0xA000) return lo ? kEmLeverRight : kEmLeverLeft;
    if (r > 0x2000 && r < 0x6000) return lo ? kEmLeverDown : kEmLeverUp;
    return lo ? kEmLeverUp : kEmLeverDown;
}

// A close attacker gets one of four single levers by quarter turn; farther off, finer sectors add
// diagonals. For r 0x2000 the close answer is down, the other is right with down.
u16 em_twin::attacker_lever(s32 r, bool close) {
    if (close) {
        if (r >= 0xE000 || r <= 0x2000) return kEmLeverDown;
        if (r < 0x6000) return kEmLeverRight;
        if (r <= 0xA000) return kEmLeverUp;
        return kEmLeverLeft;
    }
    if (r < 0x1000) return kEmLeverRight;
    if (r < 0x3000) return kEmLeverRight | kEmLeverDown;
    if (r < 0x4000) return kEmLeverDown;
    if (r < 0x5000) return kEmLeverUp;
    if (r < 0x7000) return kEmLeverUp | kEmLeverRight;
    if (r < 0x8000) return kEmLeverRight;
    if (r < 0x9000) return kEmLeverLeft;
    if (r < 0xB000) return kEmLeverUp | kEmLeverLeft;
    if (r < 0xC000) return kEmLeverUp;
    if (r < 0xD000) return kEmLeverDown;
    if (r < 0xF000) return kEmLeverDown | kEmLeverLeft;
    return kEmLeverLeft;
}

// Two independently timed checks. The first looks for a close target and sets a fight attack; if
// it sets none, the second runs in the same call on the lock target and leaves the weapon to
// t.at_ck_sub. The helpers in t let other callers supply their own range and wall tests.
void em_twin::attack_ck(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    if (e.at_ck0_timer > 0) {
        e.at_ck0_timer--;
    } else {
        EmAtCk0TimerSet(u);
        // Searches to 0.8 of the near distance, so the fight starts with some reach to spare.
        ObjWork* c = t.range_check(&u->obj, t.step_arc, 0, 0.8f * EmNearAtDistGet(&u->obj));
        if (c && !t.at_wall_ck(u, c)) {
            e.target = c;
            // e.target must be set before this call, because em_at_friend_ck reads it. Type 0x12
            // also needs sub weapon rounds to fight.
            if (em_at_friend_ck(u) && (u->cfg.unit_type != 0x12 || u->weapon[1].rounds > 0)) {
                em_fight_at_set(u);
                EmReflexCtr0Set(u);
                // Leaves before the second timer is touched, so a fight attack pauses it for this
                // call.
                return;
            }
        }
    }
    if (e.at_ck1_timer > 0) {
        e.at_ck1_timer--;
        return;
    }
    EmAtCk1TimerSet(u);
    ObjWork* L = u->lock_target;
    if (!L || !em_attackable(L)) return;
    e.target = L;
    if (!em_at_friend_ck(u) || t.at_wall_ck(u, L)) return;
    if (t.gun_reach && u->cfg.unit_type == 0 && u->cfg.variant >= 2 && EmDistGet(&u->obj, L) > 45.0f) return;
    t.at_ck_sub(u);
}

void em_attack_ck(PlWork* u) { em_twin::attack_ck(u, kEmGround); }

// Picks main, sub or nothing from the rounds left and a random draw, lets the distance to the lock
// target veto or replace the pick, then starts the following or the ordinary form of the attack.
void em_at_ck_sub(PlWork* u) {
    enum { kNone, kMain, kSub } w = kNone;
    const u8 type = u->cfg.unit_type;
    const s16 main_n = u->weapon[0].rounds, sub_n = u->weapon[1].rounds;
    const s32 row = ai_row22(u);
    if (type == 0x12) {
        const u8 ready = pl_head(u)->type_area[0];
        // Type 0x12 draws for a weapon only with at least 5 main rounds and the ready byte set.
        // Short of that it fights at close quarters if the sub weapon has rounds, or else sets
        // nothing.
        if (main_n >= 5 && ready) {
            w = EmMainSubRndTbl[row][Rnd() & 15] ? kMain : kSub;
        } else if (sub_n > 0) {
            em_fight_at_set(u);
            EmReflexCtr0Set(u);
            return;
        }
    } else if (main_n > 0 && sub_n > 0) {
        const s8 (*tbl)[16] = u->air_state ? EmMainSubJRndTbl : EmMainSubRndTbl;
        w = tbl[row][Rnd() & 15] ? kMain : kSub;
        if (type == 0x10 && u->lock_target) {
            const ObjWork* L = u->lock_target;
            const f32 hd = hdist(u->obj.pos, L->pos);
            // For type 0x10, a target high overhead forces the sub weapon whatever was drawn. With
            // the aimed point 100 up and 100 away the angle is 0xE000, inside the band; level with
            // the unit it is 0, outside.
            const s32 a = gArcTan2(-(L->pos[1] + 10.0f - u->obj.pos[1]), hd) & 0xffff;
            if (a >= 0x9800 && a <= 0xE800) w = kSub;
        }
    } else if ((type == 0x13 || type == 0x14) && u->cfg.variant == 1) {
        // Reached when at least one weapon is empty. Type 0x14 answers main in each case, while
        // 0x13 answers sub when only the sub weapon has rounds.
        if (main_n > 0) w = kMain;
        else if (sub_n > 0) w = type == 0x13 ? kSub : kMain;
        else w = kMain;
    } else {
        w = main_n > 0 ? kMain : sub_n > 0 ? kSub : kNone;
    }
    if (u->lock_target) {
        const f32 D = EmDistGet(&u->obj, u->lock_target);
        // Out of range the sub weapon is dropped, not swapped for the main one, so this check ends
        // without an attack.
        if ((type == 9 || type == 0x0A) && w == kSub && D > 45.0f) w = kNone;
        if ((type == 7 || type == 8) && w == kSub && D > 50.0f) w = kNone;
        // Type 6 uses the sub weapon for anything within 45, overriding even an empty choice, and
        // gives it up beyond that.
        if (type == 6) w = D <= 45.0f ? kSub : w == kSub ? kNone : w;
    }
    if (w == kNone) return;
    const bool following = u->em.state == 1;
    // Handled before the following test, so type 6 starts this attack the same way in state 1 as
    // elsewhere.
    if (w == kSub && type == 6) {
        em_sub_wp_at_set(u);
        EmReflexCtr0Set(u);
        return;
    }
    // The following forms reload reflex counter 1 and the ordinary ones counter 0. A unit in state
    // 1 that fails EmFlwAtCk takes the ordinary form.
    if (following && EmFlwAtCk(u)) {
        if (w == kMain) em_flw_m_at_set(u);
        else em_flw_s_at_set(u);
        EmReflexCtr1Set(u);
    } else {
        if (w == kMain) em_main_wp_at_set(u);
        else em_sub_wp_at_set(u);
        EmReflexCtr0Set(u);
    }
}

// Sets state 4 unless a special case applies. Having no target counts as distance 1000, beyond
// every limit here, so it ends in state 4 too.
void em_fight_at_set(PlWork* u) {
    EmCtrlWork& e = u->em;
    const u8 type = u->cfg.unit_type;
    auto set = [&](s8 st) {
        e.state = st;
        e.sub_state = 0;
    };
    if (type == 0x11) return set(4);
    const f32 D = e.target ? EmDistGet(&u->obj, e.target) : 1000.0f;
    // Half the time type 6 takes state 6; otherwise it goes on to the table draw below.
    if (type == 6 && D <= 45.0f && (Rnd() & 1)) return set(6);
    if (type == 0 && u->cfg.variant >= 2 && D <= 45.0f) return set(5);
    const s32 row = ai_row(u);
    if (D <= EmStmAtDisTbl[row] && EmStmAtRndTbl[row][Rnd() & 15]) return em_s_time_at_set(u);
    set(4);
}

// Returns 1 when the line is clear, also with no target. A living teammate blocks it when its
// bearing and its elevation are each within 0x400, about 5.6 degrees, of the target's and it is
// nearer than the target.
s32 em_at_friend_ck(PlWork* u) {
    ObjWork* t = u->em.target;
    if (!t) return 1;
    const f32* p = u->obj.pos;
    const s32 b = em_bearing(p, t->pos);
    const f32 h = hdist(p, t->pos);
    const s32 el = gArcTan2(t->pos[1] - p[1], h);
    const f32 R = dist3(p, t->pos);
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* m = pl_work(i);
        if (m == u || m->obj.alive != 1 || m->obj.team != u->obj.team) continue;
        const s32 b2 = em_bearing(p, m->obj.pos);
        const s32 e2 = gArcTan2(m->obj.pos[1] - p[1], hdist(p, m->obj.pos));
        if (adiff(b2, b) <= 0x400 && adiff(e2, el) <= 0x400 && dist3(p, m->obj.pos) < R) return 0;
    }
    return 1;
}

// Returns 1 when the way is blocked, the opposite sense to em_at_friend_ck. Both ends are raised
// by 12 so that the line doesn't skim the ground.
s32 em_at_wall_ck(PlWork* u, ObjWork* other) {
    const f32 a[3] = {u->obj.pos[0], u->obj.pos[1] + 12.0f, u->obj.pos[2]};
    const f32 b[3] = {other->pos[0], other->pos[1] + 12.0f, other->pos[2]};
    // Tests the seven inner points at eighths of the line, so over a distance of 80 they lie 10
    // apart, and anything thinner can slip between them. The ends are left out.
    for (s32 k = 1; k <= 7; k++) {
        const f32 q[4] = {a[0] + (b[0] - a[0]) * f32(k) / 8.0f, a[1] + (b[1] - a[1]) * f32(k) / 8.0f,
                          a[2] + (b[2] - a[2]) * f32(k) / 8.0f, 1.0f};
        if (q[1] < GetFloorHit(q)) return 1;
        if (campaign() ? EmObstacleObjectAt(q, u->obj.team) : EmObstacleObject(q)) return 1;
    }
    // With the dome present, one end within 221 of B and the other more than 249 from A counts as
    // blocked, whichever unit is inside.
    if (Sys->stage_no == 2 && Sys->dome_obj) {
        const f32 A[3] = {983.0f, 65.5f, 908.0f}, B[3] = {983.0f, 60.0f, 908.0f};
        if (dist3(u->obj.pos, A) > 249.0f && dist3(other->pos, B) <= 221.0f) return 1;
        if (dist3(u->obj.pos, B) < 221.0f && dist3(other->pos, A) > 249.0f) return 1;
    }
    // Touching a building blocks the attack even when the line itself is open.
    return (u->obj.contact & kContactBuilding) ? 1 : 0;
}

s32 em_twin::step_ck(PlWork* u, bool air, s32 (*check)(PlWork*, bool)) {
    // Tested before check runs, so on the ground the evasion timer stands still during an attack
    // or a hold. In the air neither condition matters.
    if (!air && (in_action(u) || u->atk_hold)) return 0;
    if (!check(u, air)) return 0;
    if (air) em_step_j_set(u);
    else em_step_s_set(u);
    EmReflexCtr0Set(u);
    return 1;
}

s32 em_step_ck(PlWork* u) { return em_twin::step_ck(u, false, step_check); }
s32 em_step_ck_j(PlWork* u) { return em_twin::step_ck(u, true, step_check); }

// Looks d ahead along the facing. Floor more than c above the unit asks for a jump, except on
// stages 8 and 11, where floor at or over the limit gives 0. Otherwise an obstacle standing at
// floor level decides.
s32 em_jump_check(PlWork* u, f32 d, f32 c) {
    f32 p[4] = {u->obj.pos[0] + d * gSin(u->obj.ang[1]), u->obj.pos[1], u->obj.pos[2] + d * gCos(u->obj.ang[1]), 1};
    const f32 F = PlGetFloorHit(&u->obj, p);
    if (F > u->obj.pos[1] + c) {
        if (Sys->stage_no == 8) return F < 135.0f ? 1 : 0;
        if (Sys->stage_no == 11) return F < 293.0f ? 1 : 0;
        return 1;
    }
    p[1] = F;
    return EmObstacleObject(p) ? 1 : 0;
}

// Unlike em_jump_check, the obstacle is sought at the unit's height plus c, not at the floor, and
// a rise to floor still below zero gives 0.
s32 em_jump_check_a(PlWork* u, f32 d, f32 c) {
    f32 p[4] = {u->obj.pos[0] + d * gSin(u->obj.ang[1]), u->obj.pos[1], u->obj.pos[2] + d * gCos(u->obj.ang[1]), 1};
    const f32 F = PlGetFloorHit(&u->obj, p);
    const f32 T = u->obj.pos[1] + c;
    if (F <= T) {
        if (T < -7.0f) return 0;
        p[1] = T;
        return EmObstacleObject(p) ? 1 : 0;
    }
    if (Sys->stage_no == 8 && F >= 135.0f) return 0;
    return F < 0.0f ? 0 : 1;
}

void em_twin::push_hit(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    e.step_lever = 0;
    // One coin toss serves both axes, so a diagonal is left with up or right with down.
    const s32 b = Rnd() & 1;
    const s32 r = t.facing(u);
    // The two sets of sectors overlap at the diagonals: r 0 gives left or right, 0x4000 up or
    // down, and 0x2000 one of each.
    if (r >= 0xD000 || r <= 0x3000 || (r >= 0x5000 && r <= 0xB000)) e.step_lever |= b ? kEmLeverLeft : kEmLeverRight;
    if ((r >= 0x1000 && r <= 0x7000) || (r >= 0x9000 && r <= 0xF000)) e.step_lever |= b ? kEmLeverUp : kEmLeverDown;
    em_step_set(u);
    EmReflexCtr0Set(u);
}

void em_push_hit(PlWork* u) { em_twin::push_hit(u, kEmGround); }

void em_twin::damage(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    auto back_to_wait = [&] {
        e.state = 0;
        e.sub_state = 0;
        e.wait_timer = 0;
    };
    // Sub-state 0 waits for the hit to end or turn into a fall, 1 holds a lever while down, and 2
    // waits to be up again and may strike back.
    switch (e.sub_state) {
    case 0:
        if (!(u->act_flags & kActHit)) {
            e.reflex_delay = e.reflex_delay2 = 0;
            e.eva_timer = 0;
            back_to_wait();
            return;
        }
        if (!(u->act_flags & kActDown)) return;
        // One fall in four goes without any lever.
        if ((Rnd() & 3) == 0) {
            e.sub_state = 2;
        } else {
            e.sub_state = 1;
            static constexpr u16 kLever[4] = {kEmLeverLeft, kEmLeverRight, kEmLeverUp, kEmLeverDown};
            e.step_lever = kLever[Rnd() & 3];
            // From 30 to 72 in steps of 6; a draw of 3 gives 48.
            e.count = s8(30 + 6 * (Rnd() & 7));
        }
        return;
    case 1:
        u->pad.held |= e.step_lever;
        if (u->obj.dmg_kind == 12) {
            // With nobody locking on, the count falls twice as fast: 48 lasts 24 calls instead of
            // 48. Only calls with dmg_kind 12 use it up.
            const s32 n = u->lockers == 0 ? 2 : 1;
            for (s32 i = 0; i < n && e.count > 0; i++) e.count--;
            if (e.count <= 0) e.sub_state = 2;
        }
        // Falls through so that recovery is noticed in this same call, whether or not the count
        // has run out.
        [[fallthrough]];
    case 2: {
        if (u->act_flags & (kActHit | kActDown)) return;
        e.reflex_delay = e.reflex_delay2 = 0;
        e.eva_timer = 0;
        if (u->cfg.unit_type == 0x11 || u->cfg.unit_type == 0x12 || e.hold_at_ck0) return back_to_wait();
        ObjWork* c = t.range_check(&u->obj, t.rev_arc, 0, 28.0f);
        if (c) {
            // A base of 8 with an offset of 5 gives level 13, a chance of 7 in 16. The clamp keeps
            // a large or negative offset inside the table.
            s32 l = EmRevAtRndTypeTbl[ai_row(u)] + e.level_offset;
            l = l < 0 ? 0 : l > 47 ? 47 : l;
            if (EmRevAtRndTbl[l][Rnd() & 15]) {
                e.target = c;
                em_rev_at_set(u);
                return;
            }
        }
        back_to_wait();
        return;
    }
    default: return;
    }
}

void em_damage(PlWork* u) { em_twin::damage(u, kEmGround); }
