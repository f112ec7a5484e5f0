// The CPU pilot of the space battle (docs/opponents.md, docs/space-unit.md).
// The block, the 14 states, the setters and the virtual pad bits are those
// of the ground pilot; the routines here differ where space has no floor and
// no fixed lever reference: levers are read from the camera angle of a point,
// the tracking point is renewed every update round the target in the
// camera's orientation, the battle area is a sphere of 500.0 round the space
// centre, and the campaign retreat flies away from it.
#include "opponents/em_space.h"

#include <cmath>
#include <cstring>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_states.h"
#include "opponents/em_ai.h"
#include "opponents/em_ma.h"
#include "opponents/em_twin.h"
#include "platform/vu0.h"
#include "unit/pl_act.h"
#include "unit/pl_init.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/hit_work.h"

namespace em_space {

namespace {

constexpr f32 kAreaRadius = 500.0f;   // a tracking point beyond is placed again
constexpr f32 kEscapeCount = 720.0f;  // a retreating marked unit counts as escaped
constexpr f32 kRemoveDist = 800.0f;   // a retreating unit is taken out of the battle

using namespace em_twin;

// Caps the row for the 16-column weapon tables, so row 25 reads row 21.
s32 row22(const PlWork* u) { return row(u) > 21 ? 21 : row(u); }
bool is_unit(const ObjWork* w) { return w->pool < 0; }
const PlWork* unit_of(const ObjWork* w) { return reinterpret_cast<const PlWork*>(w); }

f32 dist3(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
s32 adiff(s32 a, s32 b) {
    // Masking first makes the difference wrap: 0x0010 against 0xFFF8 gives 0x18 in either order.
    const s32 d = (a - b) & 0xffff;
    return d > 0x8000 ? 0x10000 - d : d;
}

// The modulo keeps the index inside CameraWork; slots past the camera count share a matrix.
const f32 (*cam_mtx(const PlWork* u))[4] { return CameraWork[u->cfg.slot % kCameraWorkCount].mtx; }

// `out` := the point (x, y, z) of frame `m`.
void frame_point(f32* out, const f32 (*m)[4], f32 x, f32 y, f32 z) {
    const sceVu0FVECTOR q = {x, y, z, 1.0f};
    sceVu0FVECTOR r;
    sceVu0ApplyMatrix(r, m, q);
    for (int i = 0; i < 4; i++) out[i] = r[i];
    out[3] = 1.0f;
}
// A world point (w 1) or direction (w 0) seen in frame `m`, normalised.
void in_frame(f32* out, const f32 (*m)[4], const f32* p, f32 w) {
    sceVu0FMATRIX inv;
    sceVu0InversMatrix(inv, m);
    const sceVu0FVECTOR q = {p[0], p[1], p[2], w};
    sceVu0FVECTOR r;
    sceVu0ApplyMatrix(r, inv, q);
    // A zero vector is passed through undivided, which keeps NaN out of the angle taken from it.
    const f32 n = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (int i = 0; i < 3; i++) out[i] = n > 0.0f ? r[i] / n : r[i];
}
s32 yaw_in(const f32 (*m)[4], const f32* p, f32 w = 1.0f) {
    f32 v[3];
    in_frame(v, m, p, w);
    // Angle 0 lies along the frame's z axis and grows towards x, matching the sine on x and cosine
    // on z used to place points.
    return gArcTan2(v[0], v[2]) & 0xffff;
}
// The camera angle of the unit's facing: the point one ahead of it.
s32 cam_facing(const PlWork* u) {
    f32 p[4];
    frame_point(p, u->base_mat, 0.0f, 0.0f, 1.0f);
    return cam_angle(u, p);
}

// The unit's own frame, or for a record without one (a small enemy) its
// position taken as the origin of an unturned frame.
void own_point(f32* out, const ObjWork* w, f32 x, f32 y, f32 z) {
    if (is_unit(w)) return frame_point(out, unit_of(w)->base_mat, x, y, z);
    out[0] = w->pos[0] + x;
    out[1] = w->pos[1] + y;
    out[2] = w->pos[2] + z;
    out[3] = 1.0f;
}

// t_point := the point (0, 0, r) of `w`'s frame turned about its y axis by `a`.
void point_round(PlWork* u, const PlWork* w, f32 r, s32 a) {
    frame_point(u->em.t_point, w->base_mat, r * gSin(a), 0.0f, r * gCos(a));
}

// Tactic 7's point: `r` from the marked teammate F, turned by the angle at
// which F sees T plus tp_angle. False without F.
bool cover_point(PlWork* u, ObjWork* t, f32 r) {
    ObjWork* f = NearEmTarCk1(&u->obj);
    if (!f || !t) return false;
    if (!is_unit(f)) {
        // A small enemy has no frame to turn in, so the bearing is taken in world axes and the
        // point keeps F's height.
        const s32 a = em_bearing(f->pos, t->pos) + u->em.tp_angle;
        u->em.t_point[0] = f->pos[0] + r * gSin(a);
        u->em.t_point[1] = f->pos[1];
        u->em.t_point[2] = f->pos[2] + r * gCos(a);
        return true;
    }
    const PlWork* fu = unit_of(f);
    // The yaw is measured in F's frame and applied in the same frame, so tp_angle 0 puts the point
    // on the side of F that faces T.
    point_round(u, fu, r, yaw_in(fu->base_mat, t->pos) + u->em.tp_angle);
    return true;
}

void fallback(PlWork* u) {
    EmCtrlWork& e = u->em;
    // Replaces the 300 that em_follow_set has just stored, so following without a living target is
    // short.
    e.follow_timer = 60;
    if (PlWork* h = human_unit()) {
        e.tp_radius = 80.0f;
        e.tp_angle = 0;
        point_round(u, h, 80.0f, 0);
    } else {
        // With no human unit the point is the pilot's own position.
        for (int i = 0; i < 3; i++) e.t_point[i] = u->obj.pos[i];
    }
}

// Shifting by half the width turns a test around 0 into one comparison. For width 0x4000, angle
// 0xF000 becomes 0x1000 and is inside, while 0x3000 becomes 0x5000 and is outside.
bool in_arc(s32 a, s32 width) { return ((a + width / 2) & 0xffff) <= width; }

// The first attack shape of the previous hit pass coming strictly closer
// inside 150.0 and the evasion arc, its angles agreeing with those of its
// previous centre: the camera angle of its centre and its angle s in the
// unit's frame.
bool incoming_shape(PlWork* u, s32 arc, s32* r_out, s32* s_out) {
    // HitDbi selects one half of the double buffer; the other half holds the finished pass.
    const s32 half = HitDbi ^ 1;
    const u16 n = AtckStackPtr[half];
    for (u16 i = 0; i < n && i < kHitStackDepth; i++) {
        const HitEntry* h = AtckStack[half][i];
        if (!h || !h->active || !h->owner) continue;
        if (h->owner->hit_off) continue;
        if (h->owner == &u->obj || h->root == &u->obj) continue;
        const f32* P = h->shape.centre;
        const f32* P0 = h->shape.prev_centre;
        const f32 d1 = dist3(u->obj.pos, P);
        // Both distances use the unit's present position, so only the shape's own movement counts
        // as approach.
        if (d1 > 150.0f || d1 >= dist3(u->obj.pos, P0)) continue;
        f32 to_p[3], to_p0[3], v[3], v0[3];
        for (int k = 0; k < 3; k++) {
            to_p[k] = P[k] - u->obj.pos[k];
            to_p0[k] = P0[k] - u->obj.pos[k];
        }
        in_frame(v, u->base_mat, to_p, 0.0f);
        in_frame(v0, u->base_mat, to_p0, 0.0f);
        const s32 a = gArcTan2(v[0], v[2]) & 0xffff;
        if (!in_arc(a, arc)) continue;
        // 0x10 of a 0x10000 circle is under a tenth of a degree. The direction to the shape has to
        // stay nearly fixed in both planes, which means it is heading at the unit and not past it.
        if (adiff(a, gArcTan2(v0[0], v0[2])) > 0x10) continue;
        if (adiff(gArcTan2(v[0], v[1]), gArcTan2(v0[0], v0[1])) > 0x10) continue;
        *r_out = cam_angle(u, P);
        *s_out = (a + arc / 2) & 0xffff;
        return true;
    }
    return false;
}

// Returns 1 with step_lever filled when an evasion is due. An incoming shape is looked for first,
// an attacking locker second.
s32 step_check(PlWork* u, bool air) {
    EmCtrlWork& e = u->em;
    if (e.eva_timer > 0) {
        e.eva_timer--;
        return 0;
    }
    // The timer is set again before any test, so a check that finds nothing also costs a full
    // interval.
    EmEvaTimerSet(u);
    if (u->lockers == 0) return 0;
    const s32 arc = EmEvaRngCk(u);
    s32 r, s;
    if (incoming_shape(u, arc, &r, &s)) {
        e.step_lever = em_twin::shape_lever(r, s <= 0x8000);
        return 1;
    }
    // Only the lowest locking slot is examined. With lockers 0b0110 that is slot 1, even if slot 2
    // is nearer.
    s32 slot = 0;
    while (slot < kPlayerWorkCount && !(u->lockers & (1u << slot))) slot++;
    if (slot >= kPlayerWorkCount) return 0;
    PlWork* A = pl_work(slot);
    const f32 d = dist3(u->obj.pos, A->obj.pos);
    f32 to_a[3];
    for (int k = 0; k < 3; k++) to_a[k] = A->obj.pos[k] - u->obj.pos[k];
    if (d > EmNearAtDistGet(&A->obj) || !in_action(A) || !in_arc(yaw_in(u->base_mat, to_a, 0.0f), arc)) return 0;
    e.step_lever = em_twin::attacker_lever(cam_angle(u, A->obj.pos), !air && d < 18.0f);
    return 1;
}

// A marked unit in retreat state 2 is counted as escaped; `leaver` notes it
// as the battle's leaver.
void count_escaped(PlWork* u, bool leaver) {
    // Callers require state 2, so moving to 3 here keeps the same retreat from being counted again
    // at 800.0.
    u->em.retreat_state = 3;
    OneWork.target_escaped[u->obj.team & 1]++;
    if (leaver) {
        Sys->finish_attacker = &u->obj;
        Sys->finish_unit = &u->obj;
    }
}

// retreat_state 1: the count-down and the vital threshold; true when the
// retreat starts this update.
bool retreat_armed(PlWork* u) {
    EmCtrlWork& e = u->em;
    // The zero test precedes the count-down, so a count that reaches 0 in this call starts the
    // retreat on the next one. Flag 1 enables the timer, flag 2 the vital threshold, and either
    // can bring the count to 0.
    if (e.retreat_count == 0) {
        e.retreat_state = 2;
        return true;
    }
    if ((e.retreat_flags & 1) && u->auto_pilot == 0) e.retreat_count--;
    if ((e.retreat_flags & 2) && u->obj.vital <= e.retreat_vital) e.retreat_count = 0;
    return false;
}

// From retreat state 2 on: removal at 800.0 from the space centre, the
// escape count at 720.0; the distance.
f32 retreat_flight(PlWork* u, bool leaver) {
    EmCtrlWork& e = u->em;
    const f32 D = dist3(u->obj.pos, Sys->space_centre);
    const bool marked = u->obj.target_mark != 0;
    if (D >= kRemoveDist) {
        remove_unit(u);
        // Normally the count was taken at 720.0; this covers a marked unit that reaches 800.0
        // still in state 2.
        if (marked && e.retreat_state == 2) count_escaped(u, leaver);
        KX_TRACE("em space removed slot %d at %.1f", u->cfg.slot, double(D));
    } else if (marked && e.retreat_state == 2 && D >= kEscapeCount) {
        // With hit_off set, WorkTeamSet no longer counts the unit as live.
        u->obj.hit_off = 1;
        count_escaped(u, leaver);
        KX_TRACE("em space escaped slot %d at %.1f", u->cfg.slot, double(D));
    }
    return D;
}

void retreat(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (pl00_quibra_ck(u)) {
        e.retreat_state = 2;
        e.hold_at_ck0 = e.hold_at_ck1 = 1;
    }
    if (e.retreat_state == 1) {
        if (retreat_armed(u)) e.hold_at_ck0 = 1;
        // Returns even when the retreat has just begun, so the distance tests start with the next
        // update.
        return;
    }
    if (e.retreat_state < 2) return;
    // hold_at_ck0 is set as the retreat begins, hold_at_ck1 only from 500.0 outwards.
    if (retreat_flight(u, true) >= kAreaRadius) e.hold_at_ck1 = 1;
}

// ---- state 0 ------------------------------------------------------------------------------------
}  // namespace

s32 cam_angle(const PlWork* u, const f32* p) { return yaw_in(cam_mtx(u), p); }

u16 lever_of(s32 r) {
    // Callers pass sums such as facing plus 0x8000, so the angle is wrapped first. The ranges
    // overlap to give diagonals: 0x0800 is up alone, 0x2000 is up and left, 0x8000 is down alone.
    r &= 0xffff;
    u16 bits = 0;
    if (r >= 0xD000 || r <= 0x3000) bits |= kEmLeverUp;
    if (r >= 0x5000 && r <= 0xB000) bits |= kEmLeverDown;
    if (r >= 0x1000 && r <= 0x7000) bits |= kEmLeverLeft;
    if (r >= 0x9000 && r <= 0xF000) bits |= kEmLeverRight;
    return bits;
}

void em_wait(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 0:
        // The rest of the case still runs, so on the ground an expired wait_timer replaces this 5
        // with 1.
        if (u->cfg.unit_type == 0 && u->cfg.variant == 3 && (Rnd() & 31) == 0) e.sub_state = 5;
        // wait_timer stands still while the unit is in the air.
        if (u->air_state) {
            em_space::em_step_ck_j(u);
            return;
        }
        if (e.wait_timer > 0) {
            e.wait_timer--;
        } else {
            // The target is chosen now, and the next call in sub-state 1 starts following it.
            e.sub_state = 1;
            e.count = 30;
            EmGetNewTarget(u);
        }
        em_space::em_step_ck(u);
        return;
    case 1: return em_space::em_follow_set(u);
    case 5:
    case 6:
    case 7:
    case 8: return shot_jump(u);
    default: return;   // 2 to 4: no sequence in space
    }
}

// ---- states 1 to 3 ---------------------------------------------------------------------------------
namespace {

// `step` 0 begins with the jump press of a grounded unit; 1 skips it for a unit already flying in
// boost travel.
void start_climb(EmCtrlWork& e, s8 step) {
    e.climb_count = 0;
    e.sub_state = 1;
    e.jump_step = step;
}

// Sub-states 0 to 2 of the follow movement; false when a branch stopped the
// update (no tail).
bool follow_move(PlWork* u, bool fire) {
    EmCtrlWork& e = u->em;
    // A firing update skips the airborne evasion check. The em_step_ck in sub-state 0 still runs.
    auto step_j = [&] { return !fire && em_space::em_step_ck_j(u); };
    switch (e.sub_state) {
    case 0:
        if (airborne(u)) {
            e.sub_state = 2;
            return true;
        }
        if (em_space::em_step_ck(u)) return false;
        // In states 2 and 3, only a firing update goes on to choose a new movement.
        if (e.state != 1 && !fire) return true;
        if (STptDisCheck(u, 30.0f)) {
            if (fire) em_space::em_t_point_set(u, e.target);
            else EmWaitSet(u);
        } else if (u->boost >= 4000) {
            // Climbs and boost travel start only with at least 4000 boost. An obstacle ahead comes
            // first, then the random climb, then distance.
            e.probe_dist = 18.0f;
            if (em_space::em_jump_check(u, 18.0f, 0.0f)) {
                start_climb(e, 0);
            } else if (e.follow_timer == 120 && (Rnd() & 1)) {
                // The follow timer passes 120 once per count-down, so this coin toss is made at
                // most once. The climb is held for 60 to 123 updates, which fits the u8.
                e.climb_count = u8(60 + (Rnd() & 63));
                e.sub_state = 1;
                e.jump_step = 0;
            } else if (dist3(u->obj.pos, e.t_point) > EmAirDshTTbl[row(u)]) {
                e.sub_state = 3;
                e.jump_step = 0;
            }
        }
        return true;
    case 1: {
        // The jump is pressed only once the run action is active; until then the step repeats.
        if (e.jump_step == 0) {
            if (u->act_flags & kActRun) {
                press(u, kEmJump);
                e.jump_step = 1;
            }
            return true;
        }
        if (e.climb_count > 0) e.climb_count--;
        f32 q[4];
        // Probes at y -8.0, while the check that started the climb used y 0, so the climb goes on
        // until the lower point is free too.
        frame_point(q, u->base_mat, 0.0f, -8.0f, e.probe_dist);
        if (!EmObstacleObject(q) && e.climb_count == 0 && !(u->obj.contact & kContactBuilding)) {
            e.sub_state = 2;
            e.jump_step = 0;
        } else if (u->act_flags & kActRun) {
            e.sub_state = 0;
            e.jump_step = 0;
        } else {
            press(u, kEmJump);
            if (u->boost <= 0) {
                e.sub_state = 2;
                e.jump_step = 0;
                e.climb_count = 0;
            }
            if (step_j()) return false;
            // Makes the steering call at the end of this update do nothing but use up the skip.
            if (u->act_flags & kActAirDash) e.steer_skip = 1;
        }
        return true;
    }
    case 2:
        if (u->act_flags & kActRun) e.sub_state = 0;
        else if (step_j()) return false;
        return true;
    default: return true;
    }
}

// Boost travel (sub-state 3); false when a branch stopped the update.
bool boost_travel(PlWork* u, bool fire, bool* no_attack) {
    EmCtrlWork& e = u->em;
    auto step_j = [&] { return !fire && em_space::em_step_ck_j(u); };
    auto obstacle = [&] {
        e.probe_dist = 18.0f;
        if (!em_space::em_jump_check(u, 18.0f, 0.0f)) return false;
        start_climb(e, 1);
        return true;
    };
    // Steps 0 and 1 alternate until the unit is airborne, step 2 confirms it, steps 3 to 5 press
    // jump until the air dash begins, and step 6 cruises. Steps 2 to 5 also forbid attacks.
    switch (e.jump_step) {
    case 0:
        press(u, kEmJump);
        e.jump_step = 1;
        return true;
    case 1:
        if (airborne(u)) {
            e.jump_step = 2;
            press(u, kEmJump);
        } else {
            e.jump_step = 0;
        }
        return true;
    case 2:
        *no_attack = true;
        if (obstacle()) {
            // Returning false ends the caller's update before its own steering, so the lever is
            // pressed here.
            em_space::em_tuijuu_sub(u);
            return false;
        }
        if (!airborne(u)) {
            e.sub_state = 2;
            e.jump_step = 0;
            return true;
        }
        press(u, kEmJump);
        if (step_j()) return false;
        e.jump_step = 3;
        return true;
    case 3:
        *no_attack = true;
        if (step_j()) return false;
        press(u, kEmJump);
        e.jump_step = 4;
        e.steer_skip = 1;
        return true;
    case 4:
        *no_attack = true;
        if (obstacle()) return false;
        press(u, kEmJump);
        e.jump_step = 5;
        if (u->boost <= 0 || !airborne(u)) e.sub_state = 2;
        else if (step_j()) return false;
        return true;
    case 5:
        *no_attack = true;
        press(u, kEmJump);
        if (step_j()) return false;
        if (u->act_flags & kActAirDash) {
            e.jump_step = 6;
        } else {
            // No air dash yet: go back one step, which tests for obstacles, boost and landing
            // again before the next try.
            e.jump_step = 4;
            e.steer_skip = 1;
        }
        return true;
    case 6:
        // Returns true, unlike steps 2 and 4, so the caller's steering still runs as the climb
        // begins.
        if (obstacle()) return true;
        press(u, kEmJump);
        if (!airborne(u) || u->boost <= 0 || (u->obj.contact & (kContactBody | kContactPush))) {
            e.sub_state = 2;
        } else {
            if (step_j()) return false;
            // Ends at 35.0, just outside the 30.0 at which a grounded follower counts as arrived.
            if (STptDisCheck(u, 35.0f)) e.sub_state = 2;
        }
        return true;
    default: return true;
    }
}

void steer(PlWork* u) {
    const s8 st = u->em.state;
    if (st < 1 || st > 3) return;
    // In sub-state 2 an airborne unit gets no lever from here until it is down.
    if (u->em.sub_state == 2 && u->air_state) return;
    em_space::em_tuijuu_sub(u);
}

bool move_part(PlWork* u, bool fire, bool* no_attack) {
    return u->em.sub_state == 3 ? boost_travel(u, fire, no_attack) : follow_move(u, fire);
}

// The sum may pass 0xFFFF; lever_of wraps it.
u16 back_lever(const PlWork* u) { return lever_of(cam_facing(u) + 0x8000); }

constexpr void (*kMaKinds[11])(PlWork*) = {
    em_space::ma20_sub, em_space::ma21_sub, em_space::ma22_sub, em_space::ma23_sub, em_space::ma24_sub, em_space::ma25_sub,
    em_space::ma26_sub, em_space::ma27_sub, em_space::ma28_sub, em_space::ma29_sub, em_space::ma2a_sub};

}  // namespace

// What the shared em_twin routines need to act as the space pilot. The entries are positional and
// several have the same signature, so swapping two of them compiles without complaint and changes
// behaviour.
const EmTwin kSpace = {em_space::em_follow_set,
                       em_space::em_at_wall_ck,
                       em_space::em_tar_lev_sub,
                       SEmAtRangeCheck,
                       0xC000,
                       0xC000,
                       false,
                       true,
                       cam_facing,
                       em_space::em_tuijuu_sub,
                       back_lever,
                       move_part,
                       em_space::em_at_ck_sub,
                       false,
                       EmMoveSpace,
                       kMaKinds,
                       em_space::em_ma_escape_sub,
                       em_space::ma_wait2};

void em_follow(PlWork* u) {
    EmCtrlWork& e = u->em;
    bool no_attack = false;
    // A false result skips everything below, including the follow timer.
    if (!move_part(u, false, &no_attack)) return;
    if (e.state == 1 && !no_attack) em_space::em_attack_ck(u);
    if (e.follow_timer > 0) e.follow_timer--;
    steer(u);
    // The state is read again because the attack check above may have changed it. Sub-states 2 and
    // 3 leave here, so a fall or boost travel is not cut short by the timeout.
    if (e.state != 1 || e.sub_state > 1) return;
    if (e.push_cool > 0) {
        e.push_cool--;
    } else if (u->obj.contact & (kContactBuilding | kContactLarge | kContactWall)) {
        // Contact is answered at most once per 60 counted updates; otherwise lasting contact would
        // trigger the push on each one.
        e.push_cool = 60;
        e.climb_count = 0;
        em_space::em_push_hit(u);
        return;
    }
    if (e.follow_timer == 0) EmWaitSet(u);
}

void em_follow_at(PlWork* u) { follow_at(u, kSpace); }

// ---- states 4 to 11 ----------------------------------------------------------------------------------
void em_fight_at(PlWork* u) { fight_at(u, kSpace); }

void em_main_wp_at(PlWork* u) { weapon_attack(u, true); }
void em_sub_wp_at(PlWork* u) { weapon_attack(u, false); }
void em_step(PlWork* u) { step(u, kSpace); }
void em_step_j(PlWork* u) { step_j(u, kSpace); }
void em_step_s(PlWork* u) { step_s(u, kSpace); }
void em_step_at(PlWork* u) { step_at(u); }
void em_s_time_at(PlWork* u) { s_time_at(u, kSpace); }

void em_damage(PlWork* u) { damage(u, kSpace); }

void em_push_hit(PlWork* u) { push_hit(u, kSpace); }

void em_follow_set(PlWork* u) {
    u->em.state = 1;
    u->em.sub_state = 0;
    u->em.follow_timer = 300;
    // Must follow the timer assignment, since placing the point without a living target shortens
    // it to 60. The range check comes last because it corrects the point just placed.
    em_space::em_t_point_set(u, u->em.target);
    em_space::t_pt_range_check(u);
}

// ---- decisions -------------------------------------------------------------------------------------------
void em_attack_ck(PlWork* u) { attack_ck(u, kSpace); }

// Picks a weapon from the rounds left and a table draw, lets range overrule the pick, then enters
// the matching attack state. Each attack started also sets a reflex counter.
void em_at_ck_sub(PlWork* u) {
    enum { kNone, kMain, kSub } w = kNone;
    const u8 type = u->cfg.unit_type;
    const s16 main_n = u->weapon[0].rounds, sub_n = u->weapon[1].rounds;
    if (type == 0x12) {
        const u8 ready = pl_head(u)->type_area[0];
        // Type 0x12 needs 5 main rounds and a nonzero ready byte before either gun is drawn.
        // Otherwise a loaded sub weapon leads to the close attack, and with none nothing happens.
        if (main_n >= 5 && ready) {
            w = EmMainSubRndTbl[row22(u)][Rnd() & 15] ? kMain : kSub;
        } else if (sub_n > 0) {
            em_fight_at_set(u);
            EmReflexCtr0Set(u);
            return;
        }
    } else if (main_n > 0 && sub_n > 0) {
        const s8 (*tbl)[16] = u->air_state ? EmMainSubJRndTbl : EmMainSubRndTbl;
        w = tbl[row22(u)][Rnd() & 15] ? kMain : kSub;
    } else {
        w = main_n > 0 ? kMain : sub_n > 0 ? kSub : kNone;
    }
    // Range overrules the draw. At 48.0, types 9 and 0x0A lose a sub pick while 7 and 8 keep it.
    // Type 6 takes the sub weapon up to 45.0 whatever was drawn, and beyond that keeps only a main
    // pick.
    if (u->lock_target) {
        const f32 D = EmDistGet(&u->obj, u->lock_target);
        if ((type == 9 || type == 0x0A) && w == kSub && D > 45.0f) w = kNone;
        if ((type == 7 || type == 8) && w == kSub && D > 50.0f) w = kNone;
        if (type == 6) w = D <= 45.0f ? kSub : w == kSub ? kNone : w;
    }
    if (w == kNone) return;
    // Type 6 uses its sub weapon from the plain attack state, even while following.
    if (w == kSub && type == 6) {
        em_sub_wp_at_set(u);
        EmReflexCtr0Set(u);
        return;
    }
    // Attacking on the move needs state 1 and the check's consent, and uses reflex counter 1 in
    // place of 0.
    if (u->em.state == 1 && EmFlwAtCk(u)) {
        if (w == kMain) em_flw_m_at_set(u);
        else em_flw_s_at_set(u);
        EmReflexCtr1Set(u);
    } else {
        if (w == kMain) em_main_wp_at_set(u);
        else em_sub_wp_at_set(u);
        EmReflexCtr0Set(u);
    }
}

// The leading :: reaches the global function; without it this wrapper would be a candidate for its
// own call.
s32 em_at_friend_ck(PlWork* u) { return ::em_at_friend_ck(u); }

s32 em_at_wall_ck(PlWork* u, ObjWork* other) {
    f32 a[4], b[4];
    own_point(a, &u->obj, 0.0f, 2.0f, 0.0f);
    own_point(b, other, 0.0f, 2.0f, 0.0f);
    // Samples the line at 1/8 to 7/8 and leaves out both ends, where the two records stand. At a
    // distance of 80.0 the samples are 10.0 apart.
    for (s32 k = 1; k <= 7; k++) {
        const f32 q[4] = {a[0] + (b[0] - a[0]) * f32(k) / 8.0f, a[1] + (b[1] - a[1]) * f32(k) / 8.0f,
                          a[2] + (b[2] - a[2]) * f32(k) / 8.0f, 1.0f};
        if (campaign() ? EmObstacleObjectAt(q, u->obj.team) : EmObstacleObject(q)) return 1;
    }
    // Touching a building counts as blocked even when all seven samples are free.
    return (u->obj.contact & kContactBuilding) ? 1 : 0;
}

s32 em_step_ck(PlWork* u) { return step_ck(u, false, step_check); }
s32 em_step_ck_j(PlWork* u) { return step_ck(u, true, step_check); }

// `d` is the distance ahead and `c` the y offset, both in the unit's frame.
s32 em_jump_check(PlWork* u, f32 d, f32 c) {
    f32 p[4];
    frame_point(p, u->base_mat, 0.0f, c, d);
    return EmObstacleObject(p) ? 1 : 0;
}

// ---- tracking points and steering -------------------------------------------------------------------------
void em_t_pt_set_sub(PlWork* u, ObjWork* t) {
    if (!t) return;
    EmCtrlWork& e = u->em;
    const f32(*c)[4] = cam_mtx(u);
    sceVu0FMATRIX inv;
    sceVu0InversMatrix(inv, c);
    const sceVu0FVECTOR at = {t->pos[0], t->pos[1], t->pos[2], 1.0f};
    sceVu0FVECTOR p;
    sceVu0ApplyMatrix(p, inv, at);
    // The offset is added in camera axes and the result turned back to world space, so the point
    // keeps the target's camera height. Radius 50.0 at angle 0x4000 lies 50.0 along the camera's x
    // axis.
    frame_point(e.t_point, c, p[0] + e.tp_radius * gSin(e.tp_angle), p[1], p[2] + e.tp_radius * gCos(e.tp_angle));
}

void t_pt_range_check(PlWork* u) {
    EmCtrlWork& e = u->em;
    // A retreating unit has to leave the sphere, so its point is not pulled back.
    if (e.retreat_state >= 2 || !e.target) return;
    if (dist3(e.t_point, Sys->space_centre) < kAreaRadius) return;
    f32 dir[3];
    for (int i = 0; i < 3; i++) dir[i] = Sys->space_centre[i] - e.t_point[i];
    // Turns the offset towards the space centre and keeps the radius. With the target 480.0 out
    // and radius 100.0, a point at 580.0 moves to about 380.0 if the centre lies level in the
    // camera's frame.
    e.tp_angle = yaw_in(cam_mtx(u), dir, 0.0f);
    em_space::em_t_pt_set_sub(u, e.target);
}

void em_t_point_set(PlWork* u, ObjWork* t) {
    EmCtrlWork& e = u->em;
    if (e.retreat_state >= 2) {
        e.tp_radius = -100.0f;
        frame_point(e.t_point, cam_mtx(u), 0.0f, 0.0f, -100.0f);
        return;
    }
    // A dead target counts as none, and most tactics then use the fallback point.
    const bool has_t = t && t->alive;
    auto around = [&](f32 r, s32 a) {
        e.tp_radius = r;
        e.tp_angle = a;
        em_space::em_t_pt_set_sub(u, t);
    };
    switch (e.tactic) {
    case 1:
        if (!has_t) return fallback(u);
        // Gives 0x4000 to 0xBF00, the half circle centred on 0x8000.
        return around(EmTptBnCoverTbl[row(u)], 0x4000 + ((Rnd() & 127) << 8));
    case 2:
        if (!has_t) return fallback(u);
        // Sixteen directions, 0x1000 apart, cover the full circle.
        return around(50.0f, (Rnd() & 15) << 12);
    case 3:
        if (PlWork* h = human_unit()) {
            e.tp_radius = 80.0f;
            e.tp_angle = 0;
            point_round(u, h, 80.0f, 0);
        }
        return;
    case 4:
    case 5:
        if (!has_t) return fallback(u);
        return around(e.tactic == 4 ? 250.0f : 80.0f, 0x4000 + ((Rnd() & 127) << 8));
    case 7:
        if (!has_t) return fallback(u);
        // Tested before the radius and angle are written, so without a teammate the old values and
        // point remain.
        if (!NearEmTarCk1(&u->obj)) return;
        e.tp_radius = 120.0f;
        // Gives -0x2000 to 0x1C00, a spread around the line from the teammate to the target. The
        // radius of 120.0 holds for this placement; steering then uses 80.0.
        e.tp_angle = ((Rnd() & 15) << 10) - 0x2000;
        cover_point(u, t, 120.0f);
        return;
    default: {   // 0, 6, 8 to 12
        if (!has_t) return fallback(u);
        // A table value of 10.0 gives a radius of 20.0, or 80.0 for type 0x11 and 30.0 for type
        // 0x12.
        f32 r = 2.0f * EmTpXzTbl[Rnd() & 15];
        if (u->cfg.unit_type == 0x11) r *= 4.0f;
        if (u->cfg.unit_type == 0x12) r *= 1.5f;
        return around(r, (Rnd() & 15) << 12);
    }
    }
}

void em_tuijuu_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    // Consumes the skip set by the movement steps; the tracking point is not renewed on such an
    // update.
    if (e.steer_skip > 0) {
        e.steer_skip--;
        return;
    }
    if (e.retreat_state >= 2) {
        e.tp_radius = -600.0f;
        // A point on the camera's negative z axis has angle 0x8000, so a retreating unit gets the
        // down lever alone, whichever way the camera is turned.
        frame_point(e.t_point, cam_mtx(u), 0.0f, 0.0f, -600.0f);
    } else if (e.tactic == 3) {
        PlWork* h = human_unit();
        if (!h) return press(u, kEmLeverUp);
        point_round(u, h, 80.0f, e.tp_angle);
    } else if (e.tactic == 7) {
        if (!e.target || !cover_point(u, e.target, 80.0f)) return press(u, kEmLeverUp);
    } else {
        if (!e.target) return press(u, kEmLeverUp);
        // Renewed with the stored radius and angle, so the point moves with both target and
        // camera. The range check may then change the angle for later updates too.
        em_space::em_t_pt_set_sub(u, e.target);
        em_space::t_pt_range_check(u);
    }
    press(u, lever_of(cam_angle(u, e.t_point)));
}

void em_tar_lev_sub(PlWork* u) {
    if (!u->em.target) return;
    // Aims at the target itself, not at the tracking point.
    press(u, lever_of(cam_angle(u, u->em.target->pos)));
}

void em_tar_sub(PlWork* u) { tar_sub(u, kSpace); }

void em_ma_escape_sub(PlWork* u) {
    if (!campaign()) return;
    EmCtrlWork& e = u->em;
    if (e.retreat_state == 1) {
        // Sets both holds at once, where retreat() leaves the second until 500.0.
        if (retreat_armed(u)) e.hold_at_ck0 = e.hold_at_ck1 = 1;
        return;
    }
    if (e.retreat_state < 2) return;
    // Written again on each call from retreat state 2 on, so neither timer gets low during the
    // flight.
    e.at_ck0_timer = e.at_ck1_timer = 1000;
    // `leaver` is false, so an escape is counted but the finish fields of Sys stay untouched.
    retreat_flight(u, false);
}

}  // namespace em_space

namespace {
// Indexed by em.state, so the order is fixed: 1 is following, 2 and 3 share one routine, 13 is
// damage. State 12 has no routine and must not be entered.
constexpr em_twin::StateFn kSpaceStates[14] = {
    em_space::em_wait,   em_space::em_follow,   em_space::em_follow_at, em_space::em_follow_at, em_space::em_fight_at,
    em_space::em_main_wp_at, em_space::em_sub_wp_at, em_space::em_step, em_space::em_step_s, em_space::em_step_j,
    em_space::em_step_at, em_space::em_s_time_at, nullptr, em_space::em_damage};
}  // namespace

void EmMoveSpace(PlWork* u) {
    // Passed to the shared update as its way to place the tracking point again; the range check
    // has to follow the placement.
    auto retrack = [](PlWork* w) {
        em_space::em_t_point_set(w, w->em.target);
        em_space::t_pt_range_check(w);
    };
    if (!em_twin::update(u, kSpaceStates, retrack, em_space::em_tar_sub)) return;
    // Runs after the state routine because it may remove the unit. It is skipped when the shared
    // update returns false.
    if (Sys2->game_kind == 2) em_space::retreat(u);
}
