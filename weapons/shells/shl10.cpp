// Type 0x12's remote pods (family 0x10): two records made by the unit's
// set-up that live for the battle. Docked (phase 0) a pod waits for bit 0x10
// of its control byte; out (phase 1) it flies steps 0 to 10: out of the arm,
// to its waiting point beside the unit, away on a route of waypoints around
// the target, a hover and a fan of five beams, back to the hand and docked.
// The space pods (`Shl21Set`, the shl21 routines) share the steps, tables
// and constants and differ in the launch point, the hit shapes, the floor
// limits, the waypoint frame, the turning rule and the second target.
#include "weapons/shells/pods.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/pod_util.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"

// Both tables give bone indices by pod number. The arm gives the launch attitude and the hand
// marks the place the pod comes back to.
const s32 shl10_arm_type[2] = {5, 9};
const s32 shl10_hand_type[2] = {6, 10};
// The pod's nose points along its local -Y axis. `shl10_rotateV` has the same axis built into its
// signs, so the two must change together.
const f32 shl10_vec[4] = {0.0f, -1.0f, 0.0f, 0.0f};
// Unit vector that the waypoint code turns by yaw and tilt and then scales by a row's distance.
const f32 shl10_trn[4] = {0.0f, 0.0f, 1.0f, 0.0f};
// Waiting points by pod, mirrored in X, in the frame of unit bone 1 after the chest yaw and pitch
// are applied.
const f32 shl10_ofs[2][4] = {{11.88f, 21.0f, 13.08f, 1.0f}, {-11.88f, 21.0f, 13.08f, 1.0f}};
const PodBand shl10_area[8] = {{600.0f, 6.0f}, {300.0f, 5.6f}, {150.0f, 5.2f}, {82.0f, 4.6f},
                               {62.5f, 3.0f},  {32.0f, 2.5f},  {12.0f, 2.25f}, {0.0f, 2.0f}};

// Each route is three rows ending in one marked -1, which stops `shl10_main04` from stepping past
// the array. In a code byte the high nibble is a yaw and the low nibble a tilt, both in sixteenths
// of a turn: 0x72 is 157.5 degrees of yaw and 45 of tilt. Yaw 0 lies on the line from the unit
// through the target, on the far side of it.
#define KX_ROUTE(a, b, c, d0, d1, d2) \
    {{0, a, d0, 0.0f, 5.0f}, {0, b, d1, 0.0f, 5.0f}, {-1, c, d2, 0.0f, 5.0f}}
const PodRouteRow shl10_rootF0[3] = KX_ROUTE(0x72, 0xe1, 0x00, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl10_rootF1[3] = KX_ROUTE(0x92, 0x21, 0x00, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl10_rootL0[3] = KX_ROUTE(0x62, 0x21, 0x40, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl10_rootL1[3] = KX_ROUTE(0xc2, 0xf1, 0x40, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl10_rootB0[3] = KX_ROUTE(0x52, 0xa1, 0x80, 120.0f, 80.0f, 50.0f);
// The last code, 0x08, tilts half a turn with no yaw, which gives the same level point on the
// unit's side of the target as 0x80 in the row above.
const PodRouteRow shl10_rootB1[3] = KX_ROUTE(0xb2, 0x61, 0x08, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl10_rootR0[3] = KX_ROUTE(0x42, 0x11, 0xc0, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl10_rootR1[3] = KX_ROUTE(0xa2, 0xe1, 0xc0, 120.0f, 100.0f, 50.0f);
#undef KX_ROUTE
// Indexed by pod, then by the low two bits of the route number.
const PodRouteRow* const shl10_root[2][4] = {{shl10_rootF0, shl10_rootL0, shl10_rootB0, shl10_rootR0},
                                             {shl10_rootF1, shl10_rootL1, shl10_rootB1, shl10_rootR1}};
// Single-row routes for leaving after the fan. Tilt 4 is a quarter turn, so the offset is vertical
// and the yaw has no effect on it.
const PodRouteRow shl10_rootE0[1] = {{-1, 0x04, 80.0f, 0.0f, 10.0f}};
const PodRouteRow shl10_rootE1[1] = {{-1, 0x04, 80.0f, 0.0f, 10.0f}};
const PodRouteRow* const shl10_rootE[2] = {shl10_rootE0, shl10_rootE1};
const f32 shl10_die_vec[4][4] = {
    {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, -1.0f, 0.0f}};

namespace {

using namespace podutil;

// The space pods read the same values under their own names.
const auto& shl21_vec = shl10_vec;
const auto& shl21_ofs = shl10_ofs;
const auto& shl21_root = shl10_root;
const auto& shl21_rootE = shl10_rootE;
const auto& shl21_die_vec = shl10_die_vec;

// The low nibble of the same control byte is the route number, so 0x12 launches a pod on route 2.
constexpr u8 kLaunched = 0x10;
// Counted in frames, but only by `life_test`, which steps 3 to 5 call. Time spent launching and
// waiting beside the unit does not use it up.
constexpr s16 kLife = 600;
constexpr f32 kMaxSpeed = 6.0f, kAccel = 0.125f, kRise = 8.5f, kFloorGap = 4.5f;
// First beam row. Pod 0 uses 0x62 to 0x66 and pod 1 uses 0x67 to 0x6b, one row per beam of the
// fan.
constexpr s32 kBeamRow = 0x62;
// The pod's shapes: list 2 of the unit's collision group 3.
constexpr s32 kPodGroup = 3, kPodList = 2;

// The move routine is what marks a space pod, so `shl10_move` and `shl21_move` must stay two
// separate functions although their bodies are the same. `w->move` must also be set before
// anything here asks.
bool is_space(const ObjWork* w) { return w->move == shl21_move; }
// `take_pod` stores the address of the unit's `obj` member as owner, so this cast needs `obj` to
// stay at the very start of `PlWork`.
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
Pl12Area* area_of(PlWork* u) { return type_area_of<Pl12Area>(u); }
s32 pod_of(const ObjWork* w) { return w->type & 1; }
const f32 (*bone(PlWork* u, s32 n))[4] { return u->parts_mtx[n]; }
s32 arm_bone(const ObjWork* w, s32 pod) { return is_space(w) ? 5 + 4 * pod : shl10_arm_type[pod]; }



// Raises the point to `gap` above the floor under it; a point already higher is left alone.
void floor_limit(f32* p, f32 gap) {
    const f32 floor = GetFloorHit(p);
    if (p[1] < floor + gap) p[1] = floor + gap;
}

// Skips whatever is left of the attack and goes straight to the return step. The velocity is left
// as it was, so the pod flies on and is bent round toward the hand from there. Clearing
// `return_frames` gives the return its full time bound.
void give_up(ObjWork* w) {
    w->step = kPodReturn;
    w->target = w->target2 = nullptr;
    w->speed = kMaxSpeed;
    w->accel = kAccel;
    w->contact = 0;
    remote_pod_of(w)->return_frames = 0;
    PushHitWork(w);
    KX_TRACE("pod slot %d pod %d gives up", unit_of(w)->cfg.slot, pod_of(w));
}

// 1 when the pod gave up its target (the step stops for this frame).
s32 target_test(ObjWork* w, PlWork* u) {
    // Having no target is not a failure: the pod then aims at the unit's search position. Only a
    // target that was held and is no longer live sends it home.
    RemotePodWork* f = remote_pod_of(w);
    if (w->target) {
        if (!entry_live(w->target)) {
            give_up(w);
            return 1;
        }
        copy4(f->aim, w->target->shape.centre);
    } else {
        copy4(f->aim, u->search_pos);
    }
    f->aim[3] = 1.0f;
    return 0;
}
s32 life_test(ObjWork* w) {
    // Decrements before testing, so with a start value of 600 the 600th call gives up.
    if (--w->timer[0] > 0) return 0;
    give_up(w);
    return 1;
}

s32 rotate(ObjWork* w, const f32* point, s32 max_step);
void trans_pos(ObjWork* w, PlWork* u, const PodRouteRow* row) {
    if (is_space(w)) {
        // The space version works in the unit's own frame: the target is brought into `base_mat`,
        // the yaw is measured there, and the finished offset is turned back into world axes. The
        // waypoints therefore roll and pitch with the unit.
        RemotePodWork* f = remote_pod_of(w);
        f32 base[4][4];
        std::memcpy(base, u->base_mat, sizeof base);
        copy4(base[3], u->obj.pos);
        base[3][3] = 1.0f;
        f32 v[4];
        CalcLocalPoint(base, f->aim, v);
        // With the target almost directly above or below, the horizontal direction means nothing,
        // so yaw 0 is used.
        const s32 yaw = v[0] * v[0] + v[2] * v[2] < 0.001f * 0.001f ? 0 : gArcTan2(v[0], v[2]);
        gPushUnitMatrix();
        gRotateAY(yaw + s32(row->code >> 4) * 0x1000);
        gRotateAX(-s32(row->code & 0x0f) * 0x1000);
        f32 off[4];
        gCalcVector(shl10_trn, off);
        gPopMatrix(1);
        for (int j = 0; j < 3; j++) off[j] *= row->dist;
        // Added before the turn into world axes, so the rise follows the unit's own up axis,
        // whereas the ground version adds it to world Y.
        off[1] += kRise;
        off[3] = 0.0f;
        f32 world[4];
        f32 rot[4][4];
        std::memcpy(rot, u->base_mat, sizeof rot);
        // The translation is cleared because `off` is a direction; the target's position is added
        // separately below.
        rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
        rot[3][3] = 1.0f;
        sceVu0ApplyMatrix(world, rot, off);
        for (int j = 0; j < 3; j++) f->goal[j] = f->aim[j] + world[j];
        f->goal[3] = 1.0f;
        return;
    }
    shl10_trans_pos(w, u, row);
}

void goal_at_wait(ObjWork* w, PlWork* u) {
    RemotePodWork* f = remote_pod_of(w);
    // The chest turn is applied on top of the bone matrix, so the waiting point swings with the
    // chest as the unit aims.
    gPushMatrix(bone(u, 1));
    gRotateAY(u->chest_yaw);
    gRotateAX(u->chest_pitch);
    gCalcPoint(is_space(w) ? shl21_ofs[pod_of(w)] : shl10_ofs[pod_of(w)], f->goal);
    gPopMatrix(1);
    f->goal[3] = 1.0f;
}
// The position moves 1/16 of the way to the goal (not a move below 0.001).
void ease_to_goal(ObjWork* w) {
    const RemotePodWork* f = remote_pod_of(w);
    f32 d[3];
    // The gap shrinks by a sixteenth each frame: 16 units away the pod moves 1, then 15/16. It
    // stops moving once closer than about 0.016 units, which avoids endless tiny steps.
    for (int j = 0; j < 3; j++) d[j] = (f->goal[j] - w->pos[j]) / 16.0f;
    if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 0.001f) return;
    for (int j = 0; j < 3; j++) w->pos[j] += d[j];
}
void fly(ObjWork* w) {
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
}
void velocity_from_dir(ObjWork* w) {
    const RemotePodWork* f = remote_pod_of(w);
    for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * w->speed;
    w->vec[3] = 0.0f;
}
void hand_point(ObjWork* w, PlWork* u) {
    RemotePodWork* f = remote_pod_of(w);
    // Row 3 of a bone matrix is its position. Both pod kinds return to the hand, even though the
    // space pod was launched from the arm.
    copy4(f->goal, bone(u, shl10_hand_type[pod_of(w)])[3]);
    f->goal[3] = 1.0f;
}
void hit_shapes(ObjWork* w) { PlHitSet(w, kPodGroup, kPodList); }

void dock(ObjWork* w, PlWork* u) {
    Pl12Area* a = area_of(u);
    const s32 pod = pod_of(w);
    // Going back to the first phase makes the pod wait for a launch again. The control byte has to
    // be cleared as well, or `shl10_init` would send it straight out on the next frame. With both
    // pods docked the two low mask bits are set.
    w->phase = PHASE_INIT;
    w->step = 0;
    w->target = w->target2 = nullptr;
    a->hand_launch[pod] = 0;
    a->hand_mask = u8(a->hand_mask | (1 << pod));
    KX_TRACE("pod slot %d pod %d docked mask %d", u->cfg.slot, pod, a->hand_mask);
}

// ---- steps ------------------------------------------------------------------------------------

void shl10_main00(ObjWork* w, PlWork* u) {
    if (target_test(w, u)) return;
    RemotePodWork* f = remote_pod_of(w);
    // Drifts at the launch velocity of 0.45 per frame for the 8 frames set in `shl10_init`, the
    // first of them in the launch frame itself, so it gets about 3.6 units clear.
    fly(w);
    f->step_timer -= 1.0f;
    if (f->step_timer <= 0.0f) {
        w->step = kPodToWait;
        f->step_timer = 18.0f;
    }
}

void shl10_main01(ObjWork* w, PlWork* u) {
    if (target_test(w, u)) return;
    RemotePodWork* f = remote_pod_of(w);
    fly(w);
    // The waiting point is recomputed each frame because the unit keeps moving. The 18-frame timer
    // ends the approach even if the pod never gets within 4 units.
    goal_at_wait(w, u);
    rotate(w, f->aim, 0x200);
    PlsHomingSub(w, f->goal, 0x300);
    f->step_timer -= 1.0f;
    if (dist3(w->pos, f->goal) < 4.0f || f->step_timer <= 0.0f) w->step = kPodWait;
}

void shl10_main02(ObjWork* w, PlWork* u) {
    if (target_test(w, u)) return;
    RemotePodWork* f = remote_pod_of(w);
    goal_at_wait(w, u);
    rotate(w, f->aim, 0x400);
    ease_to_goal(w);
    // Taken from the unit on every waiting frame, after `target_test` has looked at the previous
    // one. With a null target the pod keeps waiting; a non-null entry that is still not live on
    // the next frame makes it give up instead.
    w->target = u->obj.target;
    w->target2 = u->obj.target2;
    copy4(f->aim, u->search_pos);
    f->aim[3] = 1.0f;
    if (!entry_live(w->target)) {
        if (is_space(w)) PushHitWork(w);
        return;
    }
    w->step = kPodBreak;
    w->speed = 0.0f;
    w->accel = kAccel;
    w->vital = w->vital_back = 1;
    // A space pod still holds its launch shapes: they go first, so that it
    // never carries two sets.
    if (is_space(w)) PushHitWork(w);
    hit_shapes(w);
    // Points from the unit's body out through the pod, so it leaves away from the unit.
    unit_to(bone(u, 1)[3], w->pos, f->dir);
    KX_TRACE("pod slot %d pod %d breaks away route %d", u->cfg.slot, pod_of(w), w->param[0]);
}

void shl10_main03(ObjWork* w, PlWork* u) {
    // The order matters: when the target is lost the pod has already given up, and the short
    // circuit keeps the life count from being touched.
    if (target_test(w, u) || life_test(w)) return;
    RemotePodWork* f = remote_pod_of(w);
    // Speeding up comes before the velocity is built, so the first frame already has speed 0.125
    // and a direction for the nose to follow. Top speed takes 48 frames.
    w->speed += w->accel;
    if (w->speed > kMaxSpeed) w->speed = kMaxSpeed;
    velocity_from_dir(w);
    fly(w);
    // A point one frame ahead on the flight path. The pod keeps flying straight until its nose has
    // turned fully onto that path, and only then picks its route.
    for (int j = 0; j < 3; j++) f->goal[j] = w->pos[j] + w->vec[j];
    f->goal[3] = 1.0f;
    if (!rotate(w, f->goal, 0x800)) return;
    w->step = kPodRoute;
    velocity_from_dir(w);
    // The route number comes from a nibble and can reach 15, so it is masked to the four routes in
    // the table.
    f->route = (is_space(w) ? shl21_root : shl10_root)[pod_of(w)][w->param[0] & 3];
    shl10_move_speed(w, f->aim);
}

void shl10_main04(ObjWork* w, PlWork* u) {
    if (target_test(w, u) || life_test(w)) return;
    RemotePodWork* f = remote_pod_of(w);
    fly(w);
    // The waypoint is set relative to the target and is worked out again each frame, so it moves
    // with the target. Speed and turn limit are then both based on the new goal, while the nose
    // turns slowly toward the target rather than along the path.
    trans_pos(w, u, f->route);
    shl10_move_speed(w, f->goal);
    rotate(w, f->aim, 0x100);
    f->turn_limit = shl10_max_angle(w, f->goal);
    PlsHomingSub(w, f->goal, f->turn_limit);
    if (dist3(w->pos, f->goal) >= 5.0f) return;
    // `route` is left on the last row, because the hover step keeps using it to hold the pod at
    // that point.
    if (f->route->end == -1) {
        w->step = kPodHover;
        f->step_timer = 32.0f;
    } else {
        f->route++;
    }
}

void shl10_main05(ObjWork* w, PlWork* u) {
    if (target_test(w, u) || life_test(w)) return;
    RemotePodWork* f = remote_pod_of(w);
    trans_pos(w, u, f->route);
    rotate(w, f->aim, 0x400);
    ease_to_goal(w);
    PlShellDangerSet(w);
    f->step_timer -= 1.0f;
    if (f->step_timer <= 0.0f) {
        w->step = kPodAim;
        f->step_timer = 10.0f;
    }
}

void shl10_main06(ObjWork* w, PlWork* u) {
    // From here on neither the target nor the life is tested, so a pod that has begun to aim
    // finishes its attack even if the target is lost.
    RemotePodWork* f = remote_pod_of(w);
    aim_at_target(w, f->aim);
    rotate(w, f->aim, 0x400);
    PlShellDangerSet(w);
    f->step_timer -= 1.0f;
    if (f->step_timer > 0.0f) return;
    w->step = kPodFired;
    // Without enough rounds for a whole fan nothing is fired. The step timer stays at 0, so the
    // next step moves on at its first call instead of waiting out the 60 frames.
    if (u->weapon[0].rounds < 5) {
        KX_TRACE("pod slot %d pod %d holds fire rounds %d", u->cfg.slot, pod_of(w), u->weapon[0].rounds);
        return;
    }
    s32 fired = 0;
    for (s32 i = 0; i < 5; i++) {
        // Checked for each beam. A refused beam is skipped without shifting the others, since each
        // row number depends on `i` and not on the count fired.
        if (!PlWeaponCheck(u, 0)) continue;
        // Set before the beam is made. A space pod keeps the separate second target it took from
        // the unit while waiting.
        if (!is_space(w)) w->target2 = w->target;
        Shl01Set(w, kBeamRow + 5 * pod_of(w) + i);
        fired++;
    }
    f->step_timer = 60.0f;
    CpSnd_sh_vo(w, 1);
    KX_TRACE("pod slot %d pod %d fires %d", u->cfg.slot, pod_of(w), fired);
}

void shl10_main07(ObjWork* w, PlWork* u) {
    RemotePodWork* f = remote_pod_of(w);
    f->step_timer -= 1.0f;
    // The test is for below zero, so a timer of 60 holds the pod for 60 calls and lets it go on
    // the 61st.
    if (f->step_timer >= 0.0f) return;
    w->step = kPodTurnAway;
    w->speed = 0.0f;
    w->accel = kAccel;
    // The aim is replaced by the pod's own position, so `trans_pos` gives a point 80 units along
    // the vertical from the pod itself, plus the rise, instead of one around the target.
    copy4(f->aim, w->pos);
    trans_pos(w, u, (is_space(w) ? shl21_rootE : shl10_rootE)[pod_of(w)]);
    unit_to(w->pos, f->goal, f->dir);
    w->contact = 0;
    PushHitWork(w);
}

void shl10_main08(ObjWork* w, PlWork*) {
    RemotePodWork* f = remote_pod_of(w);
    w->speed += w->accel;
    if (w->speed > kMaxSpeed) w->speed = kMaxSpeed;
    velocity_from_dir(w);
    fly(w);
    // One frame behind the pod on its path. Turning the nose to it makes the pod fly tail first,
    // the attitude it keeps all the way home.
    f32 back[4] = {w->pos[0] - w->vec[0], w->pos[1] - w->vec[1], w->pos[2] - w->vec[2], 1.0f};
    if (!rotate(w, back, 0x800)) return;
    w->step = kPodReturn;
    w->step2 = 0;
    f->return_frames = 0;
    velocity_from_dir(w);
}

void shl10_main09(ObjWork* w, PlWork* u) {
    RemotePodWork* f = remote_pod_of(w);
    fly(w);
    hand_point(w, u);
    shl10_move_speed(w, f->goal);
    PlsHomingSub(w, f->goal, 0x800);
    f32 back[4] = {-w->vec[0], -w->vec[1], -w->vec[2], 0.0f};
    // The attitude is rebuilt from a unit matrix as the turn carrying the nose axis onto the
    // reversed velocity. With no velocity there is no direction to use, so the old attitude is
    // kept.
    if (gUnitVector(back) > 0.0f) {
        gPushUnitMatrix();
        gRotateV(is_space(w) ? shl21_vec : shl10_vec, back);
        gGetMatrix(f->orient);
        gPopMatrix(1);
    }
    f->return_frames++;
    // The frame bound ends the chase when the hand keeps moving and the pod cannot get within 8
    // units.
    if (dist3(w->pos, f->goal) < 8.0f || f->return_frames >= kPodReturnBound) {
        if (f->return_frames >= kPodReturnBound)
            KX_TRACE("pod slot %d pod %d return bound reached", u->cfg.slot, pod_of(w));
        w->step = kPodDock;
        f->step_timer = 16.0f;
    }
}

void shl10_main0a(ObjWork* w, PlWork* u) {
    RemotePodWork* f = remote_pod_of(w);
    hand_point(w, u);
    const f32* arm = bone(u, arm_bone(w, pod_of(w)))[3];
    // The arm's position mirrored through the pod: with the arm at height 10 and the pod at 7 this
    // is 4. Turning the nose to it lines the pod up pointing away from the arm.
    f32 beyond[4] = {2.0f * w->pos[0] - arm[0], 2.0f * w->pos[1] - arm[1], 2.0f * w->pos[2] - arm[2], 1.0f};
    const s32 done = rotate(w, beyond, 0x400);
    f32 d[3];
    for (int j = 0; j < 3; j++) d[j] = f->goal[j] - w->pos[j];
    // Dividing by the frames left covers 1/16 of the gap, then 1/15 of what remains, and all of it
    // on the last frame, so the pod meets the hand on time even while the hand moves. At 0 the
    // whole gap is taken, which holds the pod on the hand until its turn is finished.
    if (f->step_timer > 0.0f)
        for (f32& c : d) c /= f->step_timer;
    if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) >= 0.001f)
        for (int j = 0; j < 3; j++) w->pos[j] += d[j];
    f->step_timer -= 1.0f;
    if (f->step_timer < 0.0f) f->step_timer = 0.0f;
    if (done && f->step_timer <= 0.0f) dock(w, u);
}

using StepFn = void (*)(ObjWork*, PlWork*);
// Indexed by `w->step`, so the order must match the pod step values. `shl10_main` checks the range
// first.
constexpr StepFn shl10_main_jmp[11] = {shl10_main00, shl10_main01, shl10_main02, shl10_main03,
                                       shl10_main04, shl10_main05, shl10_main06, shl10_main07,
                                       shl10_main08, shl10_main09, shl10_main0a};

// ---- phases -----------------------------------------------------------------------------------

void shl10_main(ObjWork* w);

void shl10_init(ObjWork* w) {
    PlWork* u = unit_of(w);
    const s32 pod = pod_of(w);
    const u8 ctl = area_of(u)->hand_launch[pod];
    if (!(ctl & kLaunched)) return;
    RemotePodWork* f = remote_pod_of(w);
    const f32(*arm)[4] = bone(u, arm_bone(w, pod));
    std::memcpy(f->orient, arm, sizeof f->orient);
    // Only the arm's rotation is wanted; the position is kept in `w->pos` and put into the draw
    // matrix by `shl10_main`.
    f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
    f->orient[3][3] = 1.0f;
    f32 down[4];
    sceVu0ApplyMatrix(down, f->orient, is_space(w) ? shl21_vec : shl10_vec);
    for (int j = 0; j < 3; j++) w->vec[j] = down[j] * 0.45f;
    w->vec[3] = 0.0f;
    // Ground pods leave from the hand, space pods from the arm.
    copy4(w->pos, is_space(w) ? arm[3] : bone(u, shl10_hand_type[pod])[3]);
    w->pos[3] = 1.0f;
    w->phase = PHASE_MAIN;
    w->step = kPodLaunch;
    w->step2 = 0;
    w->timer[0] = kLife;
    w->param[0] = u8(ctl & 0x0f);
    f->step_timer = 8.0f;
    f->turn_limit = 0;
    f->return_frames = 0;
    w->defence_mask = 0xe0;
    w->contact = kContactWallHit;
    w->target = w->target2 = nullptr;
    if (is_space(w)) hit_shapes(w);
    KX_TRACE("pod slot %d pod %d out route %d", u->cfg.slot, pod, w->param[0]);
    // Runs the first step in the same frame, so the pod has a valid matrix and is drawn from the
    // moment it launches.
    shl10_main(w);
}

void shl10_main(ObjWork* w) {
    PlWork* u = unit_of(w);
    RemotePodWork* f = remote_pod_of(w);
    if (!is_space(w)) {
        // Applied before the step runs, so a move made by the step is corrected on the next frame.
        // The ceiling comes second and wins where the space is too low for both gaps.
        floor_limit(w->pos, kFloorGap);
        f32 ceil = 0.0f;
        if (StageCeilCheck(&ceil, w->pos[1] + kFloorGap)) w->pos[1] = ceil - kFloorGap;
    }
    if (w->step <= kPodDock) shl10_main_jmp[w->step](w, u);
    if (w->phase != PHASE_MAIN) return;   // docked in this frame
    std::memcpy(w->mtx, f->orient, sizeof w->mtx);
    copy4(w->mtx[3], w->pos);
    w->mtx[3][3] = 1.0f;
    w->trans_req = 1;
}

// The unit's death: with its final-death byte clear the pod is reset to
// docked (its shapes freed at once, its docked bit left to the unit's
// restart); with it set the pod ends, bursting when it was out.
void shl10_term(ObjWork* w) {
    PlWork* u = unit_of(w);
    Pl12Area* a = area_of(u);
    const s32 pod = pod_of(w);
    if (u->final_death == 0) {
        w->phase = PHASE_INIT;
        w->step = 0;
        w->step2 = 0;
        a->hand_launch[pod] = 0;
        PushHitWork(w);
        w->contact = 0;
        w->trans_req = 0;
        return;
    }
    // The record is given back on the next call, by `shl10_over`. The control byte is still intact
    // here, which is how a pod that was out is told from a docked one.
    w->phase = PHASE_ERASE;
    w->trans_req = 0;
    if (a->hand_launch[pod] & kLaunched) {
        PlBombSet(w->pos);
        for (const auto& d : is_space(w) ? shl21_die_vec : shl10_die_vec) BreakPartsSet(w, d);
        KX_TRACE("pod slot %d pod %d bursts", u->cfg.slot, pod);
    }
}

void shl10_over(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

// Indexed by phase, so the order must stay init, main, die, erase.
constexpr ObjFunc shl10_move_jmp[4] = {shl10_init, shl10_main, shl10_term, shl10_over};

void pod_move(ObjWork* w) {
    PlWork* u = unit_of(w);
    if (!u) return;
    // Tested before the phase is run, so a docked pod cannot launch while its unit is dying.
    // `shl10_term` runs on the following call.
    if (w->phase < PHASE_DIE && u->obj.phase == PHASE_DIE) {
        w->phase = PHASE_DIE;
        return;
    }
    if (w->phase < 4) shl10_move_jmp[w->phase](w);
}

void pod_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

ObjWork* take_pod(PlWork* u, s32 pod, ObjFunc move, ObjFunc trans, const char* name) {
    // A pod number other than 0 or 1 gives null, as does a failed `PulWork`, so callers must be
    // ready for null.
    ObjWork* w = (pod == 0 || pod == 1) ? PulWork(1, kShellList, 1) : nullptr;
    KX_TRACE("%s slot %d pod %d %s", name, u->cfg.slot, pod, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive = 1;
    w->kind = OBJ_SHELL;
    w->number = kRemotePodFamily;
    w->type = u8(pod);
    w->param[0] = 0;
    w->owner = &u->obj;
    w->parent = &u->obj;
    w->move = move;
    w->trans = trans;
    // The two pods use parts 6 and 7 of the weapon model. Without a model the pod still runs its
    // steps.
    if (u->cfg.weapon_model) WorkModelSet(w, ee_ptr(u->cfg.weapon_model), 0, 6 + pod);
    MasterToWork(&u->obj, w);
    *remote_pod_of(w) = RemotePodWork{};
    return w;
}

// The turning rules: the ground pod's two angles about its local Z and X
// axes, the space pod's one turn about the axis carrying the nose onto the
// point.
s32 rotate(ObjWork* w, const f32* point, s32 max_step) {
    RemotePodWork* f = remote_pod_of(w);
    if (!is_space(w)) return shl10_rotateV(w, f->orient, point, max_step);
    return turn_orient_to(f->orient, w->pos, point, shl21_vec, max_step);
}

}  // namespace

// ---- the rules --------------------------------------------------------------------------------

s32 shl10_rotateV(ObjWork* w, f32 (*orient)[4], const f32* point, s32 max_step) {
    f32 frame[4][4];
    std::memcpy(frame, orient, sizeof frame);
    copy4(frame[3], w->pos);
    frame[3][3] = 1.0f;
    f32 p[4];
    CalcLocalPoint(frame, point, p);
    // Negated because the nose is -Y: a point dead ahead at local (0, -10, 0) gives x 0, y 10, z
    // 0, and both angles are 0.
    const f32 x = -p[0], y = -p[1], z = -p[2];
    bool limited = false;
    // Each angle is limited on its own but both share one flag, so the result is 1 only when
    // neither was cut short. A point a quarter turn to the side, 0x4000, takes about 16 calls at a
    // step of 0x400.
    const s32 a = clamp_step(turn16(gArcTan2(x, y)), max_step, &limited);
    const s32 b = clamp_step(turn16(gArcTan2(z, std::sqrt(x * x + y * y))), max_step, &limited);
    gPushMatrix(orient);
    gRotateAZ(-a);
    gRotateAX(b);
    gGetMatrix(orient);
    gPopMatrix(1);
    orient[3][0] = orient[3][1] = orient[3][2] = 0.0f;
    orient[3][3] = 1.0f;
    return limited ? 0 : 1;
}

void shl10_move_speed(ObjWork* w, const f32* point) { band_speed_step(w, point, shl10_area, 2.0f, 12.0f, kAccel); }

s32 shl10_max_angle(ObjWork* w, const f32* point) {
    f32 v[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
    f32 t[4];
    unit_to(w->pos, point, t);
    gUnitVector(v);
    f32 k = gInnerProduct(v, t);
    // Rounding can push the product of two unit vectors just past 1, where `acos` would return
    // NaN.
    k = k < -1.0f ? -1.0f : k > 1.0f ? 1.0f : k;
    f32 a = std::acos(k);
    // Halving keeps the sine from falling back to 0 when the goal is behind: 180 degrees becomes
    // 90 and gives 4096, cut to 0xe00. An angle of 30 degrees gives 0x800, and 5 degrees gives
    // 357, raised to 0x300.
    if (a > 1.5707964f) a *= 0.5f;
    s32 limit = s32(4096.0f * std::sin(a));
    return limit < 0x300 ? 0x300 : limit > 0xe00 ? 0xe00 : limit;
}

void shl10_trans_pos(ObjWork* w, PlWork* u, const PodRouteRow* row) {
    RemotePodWork* f = remote_pod_of(w);
    const f32* body = bone(u, 1)[3];
    const f32 v[3] = {f->aim[0] - body[0], f->aim[1] - body[1], f->aim[2] - body[2]};
    // Measured in world axes from the unit's body to the aim point, with yaw 0 when the two are
    // nearly in line vertically.
    const s32 yaw = std::sqrt(v[0] * v[0] + v[2] * v[2]) < 0.001f ? 0 : gArcTan2(v[0], v[2]);
    gPushUnitMatrix();
    gRotateAY(yaw + s32(row->code >> 4) * 0x1000);
    gRotateAX(-s32(row->code & 0x0f) * 0x1000);
    f32 off[4];
    gCalcVector(shl10_trn, off);
    gPopMatrix(1);
    // For code 0x72 at 120 units, the 45-degree tilt puts about 84.9 units into the vertical and
    // the same into the horizontal.
    for (int j = 0; j < 3; j++) f->goal[j] = f->aim[j] + off[j] * row->dist;
    f->goal[1] += kRise;
    f->goal[3] = 1.0f;
    // A waypoint under the floor could not be reached, since `shl10_main` holds the pod itself
    // above it by the same gap.
    floor_limit(f->goal, kFloorGap);
}

// ---- spawners and routines --------------------------------------------------------------------

ObjWork* Shl10Set(PlWork* u, s32 pod) {
    // The kind is settled here, once, by the move routine the record is given.
    if (Sys->space_stage) return Shl21Set(u, pod);
    return take_pod(u, pod, shl10_move, shl10_trans, "Shl10Set");
}
ObjWork* Shl21Set(PlWork* u, s32 pod) { return take_pod(u, pod, shl21_move, shl21_trans, "Shl21Set"); }

void shl10_move(ObjWork* w) { pod_move(w); }
void shl21_move(ObjWork* w) { pod_move(w); }
void shl10_trans(ObjWork* w) { pod_trans(w); }
void shl21_trans(ObjWork* w) { pod_trans(w); }
