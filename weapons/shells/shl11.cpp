// Brontar kind 0x20's orbiting pods (family 0x11; space 0x1f, `Shl1fSet`):
// up to eight records launched by the Brontar through two hatches at its
// back. A pod slides out of its hatch (init steps 0 and 1), circles the
// Brontar (main step 0) until its order byte sends it on an attack run
// (steps 1 to 6: break away, a route of three waypoints, one beam, off and
// back under the Brontar), then orbits again. Any damage destroys it; the
// Brontar relaunches the slot 90 frames later.
#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/ma20.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_homing.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/pod_util.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"

// Runs the pods as a state machine: Shl11Set or Shl1fSet takes a record, orbit_move calls the
// handler for its phase, and shl11_main the one for its step. Pod and Brontar talk through
// Ma20Scratch, where the pod reads its order byte and reports its state, its hatch use and its
// death. OrbitPodWork holds the flight, and its dist and target_dist change meaning on the way:
// first the slide, then radius and radius goal, then speed and acceleration. A step that hands
// over must set them before the next one reads them. Ground and space share the handlers and part
// at is_space.
const f32 shl11_hatch_ofs[2][4] = {{0.0f, 4.667f, -22.76f, 1.0f}, {0.0f, -4.85f, -22.2f, 1.0f}};
// orbit_entry draws one index for this table and shl11_rotate_ofs, so radius 46.18 goes with the
// centre at x -4.0 and 56.68 with x 4.0.
const f32 shl11_radius_ofs[2] = {46.18f, 56.68f};
const f32 shl11_rotate_ofs[2][4] = {{-4.0f, -0.39f, -7.09f, 1.0f}, {4.0f, -0.39f, -7.09f, 1.0f}};
const f32 shl11_vec[4] = {0.0f, 1.0f, 0.0f, 0.0f};
const f32 shl11_trn[4] = {0.0f, 0.0f, 1.0f, 0.0f};
// Yaw added per frame, at 0x10000 to the turn: 17 needs about 3855 frames for one round, 255 about
// 257.
const s32 shl11_Y_rotate[8] = {17, 51, 85, 119, 153, 187, 221, 255};
const s32 shl11_move_se[8] = {3, 13, 14, 15, 16, 17, 18, 19};
const s32 shl11_atck_se[8] = {2, 6, 7, 8, 9, 10, 11, 12};
const f32 shl11_die_vec[4][4] = {
    {1.0f, 1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, -1.0f, 0.0f}};

namespace {

using namespace podutil;
#define KX_ROUTE(a, b, c, d0, d1, d2) \
    {{0, a, d0, 0.0f, 5.0f}, {0, b, d1, 0.0f, 5.0f}, {-1, c, d2, 0.0f, 5.0f}}
const PodRouteRow shl11_rootLF0[3] = KX_ROUTE(0x52, 0xa1, 0x80, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootLF1[3] = KX_ROUTE(0xb2, 0x61, 0x08, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootLL0[3] = KX_ROUTE(0x62, 0x21, 0x40, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootLL1[3] = KX_ROUTE(0xc2, 0xf1, 0x40, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootLB0[3] = KX_ROUTE(0x72, 0xe1, 0x00, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootLB1[3] = KX_ROUTE(0x92, 0x21, 0x00, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootLR0[3] = KX_ROUTE(0x42, 0x11, 0xc0, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootLR1[3] = KX_ROUTE(0xa2, 0xe1, 0xc0, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootHF0[3] = KX_ROUTE(0x53, 0x93, 0x62, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootHF1[3] = KX_ROUTE(0xa3, 0x43, 0x62, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootHL0[3] = KX_ROUTE(0x43, 0x13, 0x22, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootHL1[3] = KX_ROUTE(0xd3, 0x13, 0x22, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootHB0[3] = KX_ROUTE(0x33, 0xf3, 0xe2, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootHB1[3] = KX_ROUTE(0xc3, 0xf3, 0xe2, 120.0f, 80.0f, 50.0f);
const PodRouteRow shl11_rootHR0[3] = KX_ROUTE(0x63, 0xc3, 0xa2, 120.0f, 100.0f, 50.0f);
const PodRouteRow shl11_rootHR1[3] = KX_ROUTE(0xb3, 0x73, 0xa2, 120.0f, 80.0f, 50.0f);
#undef KX_ROUTE
// to_escape takes just a direction from these single rows, and end is not read on that path. A low
// nibble above 8 points down because the pitch wraps: 0x3f gives -0xf000, the same as 0x1000, or
// 22.5 degrees below level.
const PodRouteRow shl11_rootE0[1] = {{0, 0x63, 80.0f, 0.0f, 5.0f}};
const PodRouteRow shl11_rootE1[1] = {{0, 0x51, 80.0f, 0.0f, 5.0f}};
const PodRouteRow shl11_rootE2[1] = {{0, 0x3f, 80.0f, 0.0f, 5.0f}};
const PodRouteRow shl11_rootE3[1] = {{0, 0x2d, 80.0f, 0.0f, 5.0f}};
}  // namespace

// The first index is the pod's lowest bit, the second the low three bits of its order: under order
// 0x14 an even pod flies HF0 and an odd one HF1.
const PodRouteRow* const shl11_root[2][8] = {
    {shl11_rootLF0, shl11_rootLL0, shl11_rootLB0, shl11_rootLR0, shl11_rootHF0, shl11_rootHL0, shl11_rootHB0,
     shl11_rootHR0},
    {shl11_rootLF1, shl11_rootLL1, shl11_rootLB1, shl11_rootLR1, shl11_rootHF1, shl11_rootHL1, shl11_rootHB1,
     shl11_rootHR1}};
const PodRouteRow* const shl11_rootE[8] = {shl11_rootE2, shl11_rootE0, shl11_rootE1, shl11_rootE3,
                                           shl11_rootE2, shl11_rootE0, shl11_rootE1, shl11_rootE3};

namespace {

constexpr u8 kNone = 0xff;
constexpr f32 kMaxSpeed = 9.5f, kStartSpeed = 3.0f, kAccel = 0.64f, kFloorGap = 4.8f, kRise = 5.0f;
constexpr s16 kLegFrames = 300;
constexpr s8 kRelaunch = 90;
constexpr s32 kPitchSpeed = 0x319;
constexpr s32 kBeamRow = 0x21;
constexpr s32 kPodList = 0x22;
constexpr s8 kGameCampaign = 2;

bool is_space(const ObjWork* w) { return w->number == kSpaceOrbitPodFamily; }
PlWork* brontar_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->root); }
s32 index_of(const ObjWork* w) { return w->type & 7; }
// Matrices here keep the translation in row 3, so body(b)[3] is the Brontar's position.
const f32 (*body(PlWork* b))[4] { return b->parts_mtx[1]; }

void floor_limit(f32* p) {
    const f32 floor = GetFloorHit(p);
    if (p[1] < floor + kFloorGap) p[1] = floor + kFloorGap;
}
void trace_step(ObjWork* w, const char* what) {
    KX_TRACE("orbit pod slot %d pod %d %s", brontar_of(w)->cfg.slot, index_of(w), what);
}

// ---- the rules --------------------------------------------------------------------------------

s32 rotateV(ObjWork* w, const f32* point, s32 max_step) {
    OrbitPodWork* f = orbit_pod_of(w);
    if (is_space(w)) {
        return turn_orient_to(f->orient, w->pos, point, shl11_vec, max_step);
    }
    // On the ground the point is brought into the pod's frame and the Y axis turned onto it, first
    // about Z, then about X. A point at (1, 1, 0) there is 0x2000 off, so with max_step 0x200 the
    // pod turns by 0x200 and 0 comes back; 1 means that neither turn was cut.
    f32 frame[4][4];
    std::memcpy(frame, f->orient, sizeof frame);
    copy4(frame[3], w->pos);
    frame[3][3] = 1.0f;
    f32 p[4];
    CalcLocalPoint(frame, point, p);
    bool limited = false;
    const s32 a = clamp_step(turn16(gArcTan2(p[0], p[1])), max_step, &limited);
    const s32 b = clamp_step(turn16(gArcTan2(p[2], std::sqrt(p[0] * p[0] + p[1] * p[1]))), max_step, &limited);
    gPushMatrix(f->orient);
    gRotateAZ(-a);
    gRotateAX(b);
    gGetMatrix(f->orient);
    gPopMatrix(1);
    // orient stays a pure rotation: the position is kept in pos, and shl11_main01 reads row 1 as a
    // direction.
    f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
    f->orient[3][3] = 1.0f;
    return limited ? 0 : 1;
}

void trans_pos(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    const PodRouteRow* row = f->route;
    s32 yaw;
    // In space the bearing is taken in the Brontar's own frame and the offset turned back by its
    // rotation below, so the route tilts with the Brontar. On the ground both are in world axes.
    if (is_space(w)) {
        f32 v[4];
        CalcLocalPoint(body(b), f->aim, v);
        yaw = gArcTan2(v[0], v[2]);
    } else {
        const f32* t = body(b)[3];
        yaw = gArcTan2(f->aim[0] - t[0], f->aim[2] - t[2]);
    }
    gPushUnitMatrix();
    // Code 0x52 at 120.0 gives yaw 0x5000 past the bearing and 45 degrees up: about 84.9 out and
    // 84.9 up, to which the ground case adds 5.0.
    gRotateAY(yaw + s32(row->code >> 4) * 0x1000);
    gRotateAX(-s32(row->code & 0x0f) * 0x1000);
    f32 off[4];
    gCalcVector(shl11_trn, off);
    gPopMatrix(1);
    for (int j = 0; j < 3; j++) off[j] *= row->dist;
    off[3] = 0.0f;
    if (is_space(w)) {
        f32 rot[4][4];
        std::memcpy(rot, body(b), sizeof rot);
        rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
        rot[3][3] = 1.0f;
        f32 world[4];
        sceVu0ApplyMatrix(world, rot, off);
        for (int j = 0; j < 3; j++) f->goal[j] = f->aim[j] + world[j];
        f->goal[3] = 1.0f;
        return;
    }
    off[1] += kRise;
    for (int j = 0; j < 3; j++) f->goal[j] = f->aim[j] + off[j];
    f->goal[3] = 1.0f;
    floor_limit(f->goal);
}

// Sets the velocity without moving the pod; fly adds it, which lets shl11_main02 test for arrival
// in between.
void velocity_to_goal(ObjWork* w, f32 speed) {
    const OrbitPodWork* f = orbit_pod_of(w);
    f32 d[4];
    unit_to(w->pos, f->goal, d);
    for (int j = 0; j < 3; j++) w->vec[j] = d[j] * speed;
    w->vec[3] = 0.0f;
}
void fly(ObjWork* w) {
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
}

// The orbit's set-up from the pod's place: the radius and centre goals and
// the speeds drawn anew.
void orbit_entry(ObjWork* w, PlWork* b, bool again) {
    // Expresses the pod's present place in the Brontar's frame, so that orbit_place carries on
    // from there without a jump. param[0] must hold the hatch side by now, since its low bit picks
    // the direction of travel.
    OrbitPodWork* f = orbit_pod_of(w);
    f32 p[4];
    CalcLocalPoint(body(b), w->pos, p);
    f->yaw = 0;
    f->pitch = 0;
    if (is_space(w)) {
        f->yaw = gArcTan2(p[0], p[2]);
        f->pitch = gArcTan2(p[1], std::sqrt(p[0] * p[0] + p[2] * p[2]));
        f->dist = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    } else {
        // From the hatch the pitch stays 0 and the whole offset goes into orbit_dir. On a return
        // the elevation goes into pitch first, and orbit_dir takes what remains.
        if (again) {
            f->pitch = gArcTan2(p[1], std::sqrt(p[0] * p[0] + p[2] * p[2]));
            // The direction that the orbit frame's pitch carries back onto p.
            f32 q[4];
            gPushUnitMatrix();
            gRotateAX(-f->pitch);
            gCalcVector(p, q);
            gPopMatrix(1);
            copy4(p, q);
        }
        p[3] = 0.0f;
        f->dist = gUnitVector(p);
        copy4(f->orbit_dir, p);
    }
    const s32 r = Rnd() & 1;
    f->target_dist = shl11_radius_ofs[r];
    copy4(f->centre_goal, shl11_rotate_ofs[r]);
    // The centre starts on the Brontar's origin, from which p was measured, and shl11_main00 eases
    // it to centre_goal. Starting at the goal would shift the pod by the whole offset in one
    // frame.
    f->centre[0] = f->centre[1] = f->centre[2] = 0.0f;
    f->centre[3] = 1.0f;
    f->pitch_speed = kPitchSpeed;
    f->yaw_speed = shl11_Y_rotate[Rnd() & 7];
    // Pods of the second hatch circle the other way round, and orbit_place gives them a half turn
    // to match.
    if (w->param[0] & 1) {
        f->pitch_speed = -f->pitch_speed;
        f->yaw_speed = -f->yaw_speed;
    }
}

// The order on the matrix stack matters: Brontar, centre, yaw, then pitch, so that the yaw carries
// the pitch circle round. The position is read before ang_x goes on, which therefore turns the
// model and not the path.
void orbit_place(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    gPushMatrix(body(b));
    gTranslateV(f->centre);
    gRotateAY(f->yaw);
    if (is_space(w)) {
        gRotateAX(-f->pitch);
        gTranslate(0.0f, 0.0f, f->dist);
        gGetTranslate(w->pos);
    } else {
        gRotateAX(f->pitch);
        f32 v[4];
        gCalcVector(f->orbit_dir, v);
        f32 c[4];
        gGetTranslate(c);
        for (int j = 0; j < 3; j++) w->pos[j] = c[j] + v[j] * f->dist;
    }
    w->pos[3] = 1.0f;
    gRotateAX(f->ang_x + (w->param[0] & 1) * 0x8000);
    gGetMatrix(f->orient);
    gPopMatrix(1);
    f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
    f->orient[3][3] = 1.0f;
}

// Serves both the regular end of an attack and a lost target. dir is fixed here, while aim keeps
// its last value as the point to face. param[0] must still hold the route number, not the hatch
// side.
void to_escape(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    w->step = 5;
    w->step2 = 0;
    f->route = shl11_rootE[w->param[0] & 7];
    trans_pos(w, b);
    unit_to(w->pos, f->goal, f->dir);
    f->dist = kStartSpeed;
    f->target_dist = kAccel;
    f->step_timer = 16.0f;
}

// 1 when the target was lost (the pod turns to its escape row).
s32 target_check(ObjWork* w, PlWork* b) {
    // Refreshes aim while the target lives, which is how the route follows a moving target. On 1
    // the step is already 5, so the caller has to return at once.
    OrbitPodWork* f = orbit_pod_of(w);
    HitEntry* e = w->target;
    if (!e) return 0;
    bool lost;
    if (is_space(w)) {
        const ObjWork* root = e->owner ? e->owner->root : nullptr;
        lost = !root || !root->alive || root->phase == PHASE_DIE;
    } else {
        lost = !entry_live(e) || (e->owner->kind < OBJ_BATTLESHIP && e->owner->phase == PHASE_DIE);
    }
    if (!lost) {
        copy4(f->aim, e->shape.centre);
        f->aim[3] = 1.0f;
        return 0;
    }
    w->target = w->target2 = nullptr;
    to_escape(w, b);
    trace_step(w, "lost its target");
    return 1;
}

// step2 counts the frames of a leg, and the pod sounds when it equals its index: pod 0 at once,
// pod 5 five frames later. The count stops at 10, above the highest index, so the sound comes once
// until step2 is reset.
void flight_sound(ObjWork* w) {
    if (w->step2 == index_of(w)) CpSnd_sh_vo(w, shl11_move_se[index_of(w)]);
    if (w->step2 < 10) w->step2++;
}

// ---- death ----------------------------------------------------------------------------------------

void shl11_die_set(ObjWork* w, PlWork* b) {
    // Runs once per pod, because the new phase keeps shl11_init and shl11_main from being entered
    // again; bits_out thus drops by one for one death.
    Ma20Scratch* s = ma20_scratch(b);
    const s32 i = index_of(w);
    w->phase = PHASE_DIE;
    w->trans_req = 0;
    s->bit_state[i] = kNone;
    s->bit_order[i] = kNone;
    s->relaunch_wait[i] = kRelaunch;
    s->bits_out--;
    PushHitWork(w);
    PlBombSetPS2(w->pos, 0);
    for (const auto& d : shl11_die_vec) BreakPartsSet(w, d);
    if (!is_space(w)) {
        // In the campaign with a result set, pod 0 alone sounds, so a group dying together makes
        // one sound instead of eight.
        if (Sys2->game_kind == kGameCampaign && Sys->result != 0) {
            if (i == 0) CpSnd_comn_se_const(w, 9);
        } else {
            CpSnd_comn_se_pos(w->pos, 9);
        }
    }
    trace_step(w, "dies");
}
// take gives a vital of 1, so one point of damage is enough.
bool must_die(ObjWork* w, PlWork* b) { return b->obj.phase >= PHASE_DIE || w->vital <= 0; }

// ---- init: the hatch ------------------------------------------------------------------------------

void hatch_frame(ObjWork* w, PlWork* b) {
    // Writes mtx and trans_req itself, because the end of shl11_main, which does so for a flying
    // pod, is not reached during init. dist runs negative here and moves the pod backward along
    // the body's Z axis.
    OrbitPodWork* f = orbit_pod_of(w);
    gPushMatrix(body(b));
    gTranslateV(shl11_hatch_ofs[w->param[0] & 1]);
    gTranslate(0.0f, 0.0f, f->dist);
    gGetTranslate(w->pos);
    w->pos[3] = 1.0f;
    gRotateAX(f->ang_x);
    gGetMatrix(f->orient);
    gPopMatrix(1);
    f->orient[3][0] = f->orient[3][1] = f->orient[3][2] = 0.0f;
    f->orient[3][3] = 1.0f;
    std::memcpy(w->mtx, f->orient, sizeof w->mtx);
    copy4(w->mtx[3], w->pos);
    w->trans_req = b->hidden ? 0 : 1;
}

void shl11_init00(ObjWork* w, PlWork* b) {
    Ma20Scratch* s = ma20_scratch(b);
    const s32 side = w->param[0] & 1;
    // One pod at a time per hatch: the others wait in step 0 and ask again next frame.
    if (s->hatch_busy[side]) return;
    OrbitPodWork* f = orbit_pod_of(w);
    s->hatch_busy[side] = 1;
    w->step = 1;
    f->dist = 0.0f;
    // A quarter turn about X lays the pod's Y axis along the line of the slide; shl11_main00 wears
    // it off in orbit.
    f->ang_x = -0x4000;
    w->defence_mask = 0xe0;
    f->saved_side = side;
    hatch_frame(w, b);
    trace_step(w, "takes the hatch");
}

void shl11_init01(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    f->dist -= 1.25f;
    hatch_frame(w, b);
    // 32 frames bring dist to exactly -40.0, which still returns; the 33rd makes it -41.25 and
    // starts the orbit.
    if (f->dist >= -40.0f) return;
    Ma20Scratch* s = ma20_scratch(b);
    const s32 i = index_of(w);
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->step2 = 0;
    s->bit_state[i] = 1;
    s->bit_order[i] = 0;
    s->hatch_busy[w->param[0] & 1] = 0;
    orbit_entry(w, b, false);
    if (is_space(w)) orbit_place(w, b);
    trace_step(w, "orbits");
}

void shl11_init(ObjWork* w) {
    PlWork* b = brontar_of(w);
    if (must_die(w, b)) {
        shl11_die_set(w, b);
        return;
    }
    if (w->step == 0) shl11_init00(w, b);
    else shl11_init01(w, b);
}

// ---- main: orbit and attack run -----------------------------------------------------------------

void shl11_main00(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    f->pitch += f->pitch_speed;
    f->yaw += f->yaw_speed;
    // Truncation toward zero lets the angle reach 0 exactly: -16384 goes to -13107, and at the end
    // -1 becomes 0.
    f->ang_x = s32(f32(f->ang_x) * 0.8f);
    // Closes a sixteenth of the gap per frame. A pod fresh from the first hatch is about 64.18
    // out, so with a goal of 46.18 it moves in by 1.125 at first.
    f->dist += (f->target_dist - f->dist) / 16.0f;
    for (int j = 0; j < 3; j++) f->centre[j] += (f->centre_goal[j] - f->centre[j]) / 16.0f;
    orbit_place(w, b);
    // The attack start.
    Ma20Scratch* s = ma20_scratch(b);
    const u8 order = s->bit_order[index_of(w)];
    // The order stays set until the pod is back in orbit. When a start is refused below, the pod
    // goes on circling and tries again next frame.
    if (order == 0) return;
    if (!w->target) MasterToWork(&b->obj, w);
    if (!entry_live(w->target)) {
        w->target = w->target2 = nullptr;
        return;
    }
    // The orbit may dip below the floor, but from step 1 on shl11_main lifts the pod to 4.8 above
    // it. A start from below would throw the pod upward in one frame.
    if (!is_space(w) && w->pos[1] <= GetFloorHit(w->pos)) return;
    w->step = 1;
    f->dist = kStartSpeed;
    f->target_dist = kAccel;
    // param[0] changes from hatch side to route here, 0x13 giving 3; the side survives in
    // saved_side. An order for route 0 needs a high bit, as in 0x10, because a plain 0 means no
    // attack.
    w->param[0] = u8(order & 0x0f);
    f->step_timer = 16.0f;
    copy4(f->aim, w->target->shape.centre);
    f->aim[3] = 1.0f;
    if (!is_space(w)) {
        sceVu0ApplyMatrix(f->dir, f->orient, shl11_vec);
        f->dir[3] = 0.0f;
        for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * kStartSpeed;
    }
    w->contact |= kContactWallHit;
    PlHitSet(w, 0, kPodList);
    KX_TRACE("orbit pod slot %d pod %d attacks route %d", b->cfg.slot, index_of(w), w->param[0]);
}

void shl11_main01(ObjWork* w, PlWork* b) {
    if (target_check(w, b)) return;
    OrbitPodWork* f = orbit_pod_of(w);
    // From 3.0 the speed meets the 9.5 limit on the 11th frame, and the step lasts 17, since
    // step_timer has to fall from 16 to below 0. Step 2 therefore inherits 9.5 in dist.
    f->dist += f->target_dist;
    if (f->dist > kMaxSpeed) f->dist = kMaxSpeed;
    if (is_space(w)) {
        // In space the pod flies along its present Y axis, so the path bends as rotateV turns it.
        // On the ground it keeps the direction stored at the start.
        for (int j = 0; j < 3; j++) w->pos[j] += f->orient[1][j] * f->dist;
    } else {
        for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * f->dist;
        fly(w);
    }
    rotateV(w, f->aim, 0x200);
    f->step_timer -= 1.0f;
    if (f->step_timer >= 0.0f) return;
    w->step = 2;
    w->step2 = 0;
    w->timer[0] = kLegFrames;
    f->step_timer = 12.0f;
    f->route = shl11_root[index_of(w) & 1][w->param[0] & 7];
    trans_pos(w, b);
    velocity_to_goal(w, f->dist);
}

void shl11_main02(ObjWork* w, PlWork* b) {
    if (target_check(w, b)) return;
    OrbitPodWork* f = orbit_pod_of(w);
    // The pod stands still for twelve frames before a leg, while target_check above keeps aim up
    // to date.
    if (f->step_timer > 0.0f) {
        f->step_timer -= 1.0f;
        return;
    }
    w->timer[0]--;
    flight_sound(w);
    trans_pos(w, b);
    velocity_to_goal(w, f->dist);
    rotateV(w, f->aim, 0xc00);
    // Arrival means nearer than one frame's flight, so the pod does not shoot past the point and
    // turn round it. The frame limit moves it on when the goal keeps running away.
    if (dist3(w->pos, f->goal) >= f->dist && w->timer[0] > 0) {
        fly(w);
        return;
    }
    w->step2 = 0;
    // Tested before route++, so that the pointer does not leave the three rows.
    if (f->route->end == -1) {
        w->step = 3;
        f->step_timer = 60.0f;
        return;
    }
    w->timer[0] = kLegFrames;
    f->route++;
    f->step_timer = 12.0f;
}

void shl11_main03(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    aim_at_target(w, f->aim);
    rotateV(w, f->aim, 0x400);
    PlShellDangerSet(w);
    f->step_timer -= 1.0f;
    if (f->step_timer > 0.0f) return;
    // The beam is tried once. If it is refused, step_timer is already used up and shl11_main04
    // leaves on its first frame; a shot gives the pod 60 more frames in place.
    if (PlWeaponCheck(b, 1)) {
        Shl01Set(w, kBeamRow);
        f->step_timer = 60.0f;
        CpSnd_sh_vo(w, shl11_atck_se[index_of(w)]);
        trace_step(w, "fires");
    }
    w->step = 4;
}

void shl11_main04(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    rotateV(w, f->aim, 0x400);
    f->step_timer -= 1.0f;
    if (f->step_timer > 0.0f) return;
    to_escape(w, b);
    // The shapes go here on the regular way out. A pod that lost its target skips this step and
    // keeps them until shl11_main06.
    w->contact &= u8(~kContactWallHit);
    PushHitWork(w);
}

void return_goal(ObjWork* w, PlWork* b, bool leaving) {
    OrbitPodWork* f = orbit_pod_of(w);
    const f32* t = body(b)[3];
    copy4(f->goal, t);
    f->goal[3] = 1.0f;
    if (!is_space(w)) {
        // Under a Brontar that stands low the point 40.0 down lies in the
        // floor, which the pod is kept above: the goal is kept above it too,
        // or the pod would follow the Brontar without ever arriving.
        f->goal[1] -= 40.0f;
        floor_limit(f->goal);
    } else if (!leaving) {
        f32 d[4];
        unit_to(t, w->pos, d);
        for (int j = 0; j < 3; j++) f->goal[j] = t[j] + d[j] * 30.0f;
    }
}

void shl11_main05(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    // There is no test for arrival: 17 frames from 3.0 up to 9.5 cover about 132 units, so the
    // row's 80.0 shapes the heading and not the length of the flight.
    f->dist += f->target_dist;
    if (f->dist > kMaxSpeed) f->dist = kMaxSpeed;
    for (int j = 0; j < 3; j++) w->vec[j] = f->dir[j] * f->dist;
    fly(w);
    rotateV(w, f->aim, 0xc00);
    f->step_timer -= 1.0f;
    if (f->step_timer >= 0.0f) return;
    w->step = 6;
    w->step2 = 0;
    f->dist = kMaxSpeed;
    f->step_timer = 12.0f;
    return_goal(w, b, true);
    velocity_to_goal(w, kMaxSpeed);
}

void shl11_main06(ObjWork* w, PlWork* b) {
    OrbitPodWork* f = orbit_pod_of(w);
    if (f->step_timer > 0.0f) {
        f->step_timer -= 1.0f;
        return;
    }
    flight_sound(w);
    // Worked out anew in each flying frame, since the Brontar moves on while the pod comes back.
    return_goal(w, b, false);
    velocity_to_goal(w, kMaxSpeed);
    rotateV(w, f->goal, 0xc00);
    if (dist3(w->pos, f->goal) >= kMaxSpeed) {
        fly(w);
        return;
    }
    copy4(w->pos, f->goal);
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->step2 = 0;
    w->target = w->target2 = nullptr;
    ma20_scratch(b)->bit_order[index_of(w)] = 0;
    // Has to come before orbit_entry, which would otherwise take the route number for the hatch
    // side and might reverse the orbit.
    w->param[0] = u8(f->saved_side);
    orbit_entry(w, b, true);
    if (is_space(w)) orbit_place(w, b);
    w->contact &= u8(~kContactWallHit);
    PushHitWork(w);
    trace_step(w, "orbits again");
}

using StepFn = void (*)(ObjWork*, PlWork*);
constexpr StepFn shl11_main_jmp[7] = {shl11_main00, shl11_main01, shl11_main02, shl11_main03,
                                      shl11_main04, shl11_main05, shl11_main06};

void shl11_main(ObjWork* w) {
    PlWork* b = brontar_of(w);
    if (must_die(w, b)) {
        shl11_die_set(w, b);
        return;
    }
    // Lifts the position left by the last frame before the step works with it; step 0 is left out.
    if (w->step >= 1 && !is_space(w)) floor_limit(w->pos);
    if (w->step < 7) shl11_main_jmp[w->step](w, b);
    OrbitPodWork* f = orbit_pod_of(w);
    std::memcpy(w->mtx, f->orient, sizeof w->mtx);
    copy4(w->mtx[3], w->pos);
    w->mtx[3][3] = 1.0f;
    w->trans_req = b->hidden ? 0 : 1;
}

void shl11_term(ObjWork* w) { w->phase = PHASE_ERASE; }
void shl11_over(ObjWork* w) {
    PushHitWork(w);
    PshWork(w);
}

// Indexed by phase. A dead pod spends one frame in shl11_term, and shl11_over then gives back its
// shapes and its record.
constexpr ObjFunc shl11_move_jmp[4] = {shl11_init, shl11_main, shl11_term, shl11_over};

void orbit_move(ObjWork* w) {
    // The handlers reach the Brontar through root without a test of their own, so a record without
    // one is left idle.
    if (!w->root) return;
    if (w->phase < 4) shl11_move_jmp[w->phase](w);
}
void orbit_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
}

// Gives nullptr when PulWork has no record, and Ma20Scratch is then untouched. pod is cut to 0 to
// 7 and side to 0 or 1, the ranges the tables are indexed with.
ObjWork* take(PlWork* b, s32 pod, s32 side, u8 family, ObjFunc move, ObjFunc trans, const char* name) {
    ObjWork* w = PulWork(1, kShellList, 1);
    KX_TRACE("%s slot %d pod %d side %d %s", name, b->cfg.slot, pod, side, w ? "made" : "none");
    if (!w) return nullptr;
    w->alive = 1;
    w->kind = OBJ_SHELL;
    w->number = family;
    w->type = u8(pod & 7);
    w->param[0] = u8(side & 1);
    w->vital = w->vital_back = 1;
    w->owner = &b->obj;
    w->parent = &b->obj;
    w->move = move;
    w->trans = trans;
    if (b->obj.mdl_entry) WorkModelSet(w, ee_ptr(b->obj.mdl_entry), 1, 0);
    MasterToWork(&b->obj, w);
    *orbit_pod_of(w) = OrbitPodWork{};
    return w;
}

}  // namespace

ObjWork* Shl11Set(PlWork* b, s32 pod, s32 side) {
    // Callers need not tell the settings apart: a space stage is passed on to the space family,
    // whose number is_space tests.
    if (Sys->space_stage) return Shl1fSet(b, pod, side);
    return take(b, pod, side, kOrbitPodFamily, shl11_move, shl11_trans, "Shl11Set");
}
ObjWork* Shl1fSet(PlWork* b, s32 pod, s32 side) {
    return take(b, pod, side, kSpaceOrbitPodFamily, shl1f_move, shl1f_trans, "Shl1fSet");
}
void shl11_move(ObjWork* w) { orbit_move(w); }
void shl1f_move(ObjWork* w) { orbit_move(w); }
void shl11_trans(ObjWork* w) { orbit_trans(w); }
void shl1f_trans(ObjWork* w) { orbit_trans(w); }
