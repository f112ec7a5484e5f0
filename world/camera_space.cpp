// The space cameras: the main camera keeps an orthonormal frame of its own in
// its camera matrix (Z along the view, Y the up handed to the look-at) that
// carries its roll from update to update; offsets, heights and smoothing are
// measured along that frame. The second camera's shots in space measure
// along the unit's base frame and never adjust for terrain.
#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "unit/sp_move.h"
#include "engine/system_work.h"
#include "world/camera.h"
#include "world/camera_util.h"

using namespace cam;

namespace {

using PhaseFn = void (*)(struct CameraWork*, PlWork*, s32);
using ModeFn = void (*)(struct CameraWork*, PlWork*);

// A row is three floats: nearest distance, farthest distance and look-at height. Weapon 1
// therefore starts at element 3.
const f32* sp_row(const PlWork* u) { return &SpCameraParamTbl[u->cfg.unit_type % kCamTypes][3 * weapon(u)]; }

// World vector of a vector along the matrix's axes, and back.
void to_world(f32* out, const f32 (*m)[4], const f32* v) {
    // The sum is built in r first, so out may be the same array as v. The fourth component of 0
    // marks a direction, where add_scaled writes 1 for a point.
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    set3(out, r[0], r[1], r[2]);
    out[3] = 0.0f;
}
void to_local(f32* out, const f32 (*m)[4], const f32* v) {
    // Dot products undo to_world only while the matrix rows are unit length and at right angles,
    // so the camera frame must stay orthonormal.
    const f32 r[3] = {dot3(v, m[0]), dot3(v, m[1]), dot3(v, m[2])};
    set3(out, r[0], r[1], r[2]);
    out[3] = 0.0f;
}

void add_scaled(f32* out, const f32* a, const f32* v, f32 k) {
    set3(out, a[0] + v[0] * k, a[1] + v[1] * k, a[2] + v[2] * k);
    out[3] = 1.0f;
}

// The angle between two vectors (16-bit); rounding past +-1 is clamped.
s32 angle_between(const f32* a, const f32* b) {
    const f32 la = len3(a), lb = len3(b);
    // A zero vector has no direction; returning 0 avoids the division by zero below.
    if (la <= 0.0f || lb <= 0.0f) return 0;
    f32 d = dot3(a, b) / (la * lb);
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return gArcCos(d);
}

// The matrix turned about its own axis (0 X, 1 Y, 2 Z) by the angle.
void turn_own(f32 (*m)[4], int axis, s32 angle) {
    // The work is done on a pushed copy and popped again, so the caller's current matrix is
    // unchanged. Turns about own axes don't commute, so callers must keep their order.
    gPushMatrix(m);
    if (axis == 0) gRotateAX(angle);
    else if (axis == 1) gRotateAY(angle);
    else gRotateAZ(angle);
    gGetMatrix(m);
    gPopMatrix(1);
}

// A point through the inverse of the unit's main camera view matrix.
void view_to_world(const PlWork* u, const f32* v, f32* out) {
    sceVu0FMATRIX inv;
    // Inverted in a copy, because the view itself is still needed. It is the view CameraCalcSpace
    // built on the previous pass, since the modes run before the new one is made.
    std::memcpy(inv, CameraWork[u->cfg.slot % 5].view, sizeof inv);
    gInvertMatrix(inv);
    const sceVu0FVECTOR p = {v[0], v[1], v[2], 1.0f};
    sceVu0ApplyMatrix(out, inv, p);
    out[3] = 1.0f;
}

// Replaces a zero vector by a unit one in the frame's XZ plane and leaves others alone. Angle 0
// gives the view axis Z and 0x8000 gives -Z, which points from the look-at back to the eye.
// Callers run it before scale_to so that there is a length to scale.
s32 sp_vec_check(const struct CameraWork* c, f32* v, s32 angle) {
    if (dot3(v, v) > 0.0f) return 0;
    const f32* x = c->mtx[0];
    const f32* z = c->mtx[2];
    const f32 s = gSin(angle), k = gCos(angle);
    set3(v, x[0] * s + z[0] * k, x[1] * s + z[1] * k, x[2] * s + z[2] * k);
    return 1;
}

void sp_ref_dist(struct CameraWork* c, PlWork* u, const f32* t) {
    CamMainUse& m = c->use.main;
    // Measured before the look-at moves below, so the distance is that of the last pass's pose.
    m.distance = dist3(c->eye, c->at);
    // An eighth of the gap closes per pass: height 8 with a row value of 16 becomes 9.
    m.height = (7.0f * m.height + t[2]) / 8.0f;
    f32 goal[4];
    add_scaled(goal, u->obj.pos, c->mtx[1], m.height);
    const f32 w = u->obj.kind == OBJ_MECH ? 4.0f : 2.0f;
    // Starts from at_prev, which sp_camera_main must have stored on this pass. A mech's look-at
    // covers 1/5 of the way to the goal, other kinds 1/3.
    for (int i = 0; i < 3; i++) c->at[i] = (w * m.at_prev[i] + goal[i]) / (w + 1.0f);
    c->at[3] = 1.0f;
}

s32 sp_dist_check(struct CameraWork* c, const f32* t) {
    CamMainUse& m = c->use.main;
    f32 lo = t[0], hi = t[1];
    if (Sys->split_screen) {
        lo *= 1.5f;
        hi *= 1.5f;
    }
    // Only a distance outside the limits moves the eye; distance then holds the limit, not the
    // measured value.
    if (m.distance < lo) m.distance = lo;
    else if (m.distance > hi) m.distance = hi;
    else return 0;
    f32 v[4];
    sub3(v, c->eye, c->at);
    scale_to(v, m.distance);
    // The eye goes a quarter of the way to the limit, to avoid a jump: at 50 with a limit of 30 it
    // lands at (3 * 50 + 30) / 4 = 45.
    for (int i = 0; i < 3; i++) c->eye[i] = (3.0f * c->eye[i] + c->at[i] + v[i]) / 4.0f;
    return 1;
}

void eye_blend(struct CameraWork* c, const f32* goal, f32 a, f32 b) {
    // Blends from the previous pass's eye, so anything written to c->eye earlier in this pass is
    // dropped.
    copy4(c->eye, c->eye_prev);
    blend3(c->eye, goal, a, b);
}

void finish(struct CameraWork* c, const f32* t) {
    // Must be measured again first, as sp_dist_check judges the stored distance and the eye has
    // just moved.
    c->use.main.distance = dist3(c->eye, c->at);
    sp_dist_check(c, t);
}

// The focus point: a far point the camera looks past so that the unit's
// aim stays in a small window of its own screen. 1 when the target point
// lay outside the window.
s32 calc_screen_center(struct CameraWork* c, PlWork* u, ObjWork* target) {
    CamMainUse& m = c->use.main;
    if (!target) {
        // Without a target the focus is a point fixed in the view, 1000 deep and about 100 along
        // its Y axis.
        const f32 v[3] = {0.0f, 0.02f * 5001.0f, -1000.0f};
        view_to_world(u, v, m.focus);
        return 0;
    }
    const bool react = target->kind == OBJ_MECH && (unit_of(target)->act_flags & 0x1000);
    // Each row is a screen window: highest y, lowest y, lowest x, highest x. A mech target with
    // flag 0x1000 uses the rows two further on, so weapon 1 reads row 3.
    const f32* w = LockonLineTbl[weapon(u) + (react ? 2 : 0)];
    f32 rel[4], local[4];
    sub3(rel, target->pos, u->obj.pos);
    to_local(local, c->mtx, rel);
    const bool behind = local[2] < 0.0f;
    f32 s[4];
    CalcWorldToView(u, u->cand_pos, s, -0.2f);
    const f32 x = s[0], y = s[1];
    f32 dy = y > w[0] ? y - w[0] : y < w[1] ? y - w[1] : 0.0f;
    f32 dx;
    s32 outside = 1;
    if (x > w[3]) {
        dx = x - w[3];
    } else if (x < w[2]) {
        dx = x - w[2];
    } else {
        // A target behind the camera can still project inside the window. Pushing dx to the nearer
        // side's edge keeps the camera turning instead of resting with the target at its back.
        dx = behind ? (x <= 0.0f ? w[2] : w[3]) : 0.0f;
        if (dy == 0.0f) outside = 0;
    }
    if (behind) dy = -dy;
    // Only the overshoot past the window counts: x 0.15 with a limit of 0.10 gives 0.05 * 5001,
    // about 250 sideways at a depth of 1000. Inside the window the focus is straight ahead.
    const f32 v[3] = {dx * 5001.0f, dy * 5001.0f, -1000.0f};
    view_to_world(u, v, m.focus);
    return outside;
}

// ---- modes ------------------------------------------------------------------------------------

void sp_main02(struct CameraWork* c, PlWork* u);
void sp_main03(struct CameraWork* c, PlWork* u);
void sp_main04(struct CameraWork* c, PlWork* u);
void sp_main05(struct CameraWork* c, PlWork* u);
void sp_main06(struct CameraWork* c, PlWork* u);
void sp_main07(struct CameraWork* c, PlWork* u);
void sp_main08(struct CameraWork* c, PlWork* u);
void sp_main09(struct CameraWork* c, PlWork* u);
void sp_main00(struct CameraWork*, PlWork*) {}

// Picks the step of the normal mode and runs it. A new candidate target leads to step 7, which
// turns toward it and then hands over to step 4; losing the target in step 4 goes back to 2.
void sp_main01(struct CameraWork* c, PlWork* u) {
    const bool target = u->cand_target != nullptr;
    const u16 f = u->act_flags;
    f32 mv[4];
    to_local(mv, c->mtx, u->move_vec);
    s32 s = u->cam_step;
    // Any other step restarts at 2, which is how the 0 left by sp_main05 or sp_camera_init is
    // taken.
    if (s != 2 && s != 3 && s != 4 && s != 6 && s != 7) s = 2;
    s32 next = s;
    switch (s) {
    case 3:
        if (target) next = 7;
        else if (!(f & 0x80)) next = 2;
        break;
    // Step 7 is left only by its own handler, once the view has come round.
    case 7: break;
    case 6:
        if (target) next = 7;
        else if (!(f & 0x4) || mv[2] <= 0.0f) next = 2;
        break;
    case 4:
        if (!target) next = 2;
        else if (u->cam_subject != u->cand_target) next = 7;
        break;
    default:
        if (target) next = 7;
        else if (f & 0x80) next = 3;
        else if ((f & 0x4) && mv[2] > 0.0f) next = 6;
        break;
    }
    // Clearing mode_step makes the new handler run its first-pass setup.
    if (next != s) {
        c->event_step = 0;
        c->mode_step = 0;
    }
    // Stored before the handler is called, because sp_main07 may overwrite it with 4.
    u->cam_step = s8(next);
    constexpr ModeFn sub[8] = {sp_main00, sp_main00, sp_main02, sp_main03, sp_main04, sp_main00, sp_main06, sp_main07};
    sub[next](c, u);
    CameraTargetCheck(c, u);
}

void sp_main02(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    sp_ref_dist(c, u, t);
    f32 v[4];
    sub3(v, c->eye, c->at);
    v[3] = 0.0f;
    // The last usable offset is remembered, for a pass on which eye and look-at coincide.
    if (dot3(v, v) > 0.0f) copy4(m.saved_dir, v);
    else copy4(v, m.saved_dir);
    f32 local[4];
    to_local(local, c->mtx, v);
    // Dropping the part along the frame's up axis puts the goal level with the look-at.
    local[1] = 0.0f;
    if (dot3(local, local) <= 0.0f) set3(local, 0.0f, 0.0f, -1.0f);
    scale_to(local, m.distance);
    to_world(v, c->mtx, local);
    f32 goal[4], gap[4], g[4], step[4];
    add_scaled(goal, c->at, v, 1.0f);
    sub3(gap, goal, c->eye);
    to_local(g, c->mtx, gap);
    // Sideways and depth gaps close by a tenth per pass, the height gap in full: (10, 2, -20)
    // moves the eye by (1, 2, -2).
    g[0] *= 0.1f;
    g[2] *= 0.1f;
    to_world(step, c->mtx, g);
    for (int i = 0; i < 3; i++) c->eye[i] += step[i];
    finish(c, t);
}

void sp_main03(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    sp_ref_dist(c, u, t);
    if (c->mode_step == 0) {
        c->mode_step = 1;
        // The direction is taken once in world space, so the camera then follows the unit without
        // turning with it.
        sub3(m.saved_dir, c->eye, c->at);
        m.saved_dir[3] = 0.0f;
        sp_vec_check(c, m.saved_dir, 0x8000);
        scale_to(m.saved_dir, 1.0f);
    }
    f32 goal[4];
    add_scaled(goal, c->at, m.saved_dir, m.distance);
    eye_blend(c, goal, 4.0f, 1.0f);
    finish(c, t);
}

void sp_main04(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    sp_ref_dist(c, u, t);
    calc_screen_center(c, u, u->cand_target);
    // Points from the focus to the look-at; placing the eye further along it puts look-at and
    // focus on one line ahead of the camera.
    sub3(m.saved_dir, c->at, m.focus);
    m.saved_dir[3] = 0.0f;
    f32 dir[4];
    copy4(dir, m.saved_dir);
    sp_vec_check(c, dir, 0x8000);
    scale_to(dir, m.distance);
    f32 goal[4], off[4], loc[4];
    add_scaled(goal, c->at, dir, 1.0f);
    f32 kx, ky;
    if (u->act_flags & 0x1080) {
        kx = 0.3333f;
        ky = 0.1111f;
    } else if (u->act_flags & 0x8) {
        kx = 0.3f;
        ky = 0.2f;
    } else {
        kx = 0.05f;
        if (u->cand_target) {
            const f32 l = dist3(u->obj.pos, u->cand_pos);
            // Nearer targets are followed faster, joining without a step at both ends: 200 away
            // gives 0.25 - 0.1 = 0.15, and ky a third of that.
            kx = l >= 300.0f ? 0.05f : l <= 100.0f ? 0.25f : 0.25f - 0.001f * (l - 100.0f);
        }
        ky = kx / 3.0f;
    }
    // The power lifts a small rate strongly, 0.05 to about 0.55; ky keeps its value from above.
    if (Sys->split_screen && Sys->dual_play) kx = gPow(kx, 0.2f);
    sub3(off, goal, c->eye_prev);
    to_local(loc, c->mtx, off);
    loc[0] *= kx;
    loc[1] *= ky;
    loc[2] *= kx;
    to_world(off, c->mtx, loc);
    add_scaled(c->eye, c->eye_prev, off, 1.0f);
    finish(c, t);
}

void close_pending(PlWork* u) {
    u->lock_on_sw = 0;
    // State 3 is left as it is; any other state becomes 2.
    if (u->lock_state != 3) u->lock_state = 2;
}

void sp_main05(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    // This mode builds the frame and up vector itself, so CameraCalcSpace must not turn them again
    // on this pass.
    c->up_hold = 1;
    ObjWork* s = u->cam_subject;
    f32 f[4], up[4];
    if (s) {
        sub3(f, s->pos, c->at);
        f[3] = 0.0f;
        // The subject lies on the look-at, so there is no direction to swing to. The mode ends and
        // releases the hold, so the frame is updated as usual.
        if (dot3(f, f) <= 0.0f) {
            u->cam_mode = 1;
            u->cam_step = 0;
            u->lock_on_sw = 0;
            c->up_hold = 0;
            return;
        }
        if (s->kind <= OBJ_BRONTAR) {
            copy4(up, CameraWork[slot_of(s) % 5].mtx[1]);
            sceVu0FMATRIX along;
            CalcMatrixVecZ(c->mtx, f, along);
            // The subject's up may point the opposite way to this camera's; flipping it spares the
            // swing a roll of more than a quarter turn.
            if (dot3(up, along[1]) < 0.0f) set3(up, -up[0], -up[1], -up[2]);
        } else {
            copy4(up, c->up);
        }
        if (u->lock_on_sw && CameraInCheck(c, s->pos, SpCamLockOnLineTbl)) close_pending(u);
    } else {
        copy4(f, u->base_mat[2]);
        copy4(up, c->mtx[1]);
    }
    if (c->mode_step == 0) {
        c->mode_step = 1;
        const s32 a = angle_between(f, c->mtx[2]);
        // The swing's length follows the angle: a quarter turn, 0x4000, gives 1 + 10.67, cut to 11
        // passes. Short swings still take 5.
        const s32 n = trunc_i(1.0f + f32(a < 0 ? -a : a) / 1536.0f);
        m.swing_frames = s16(n < 5 ? 5 : n);
    }
    m.swing_frames--;
    if (m.swing_frames <= 0) {
        m.swing_frames = 0;
        u->cam_mode = 1;
        u->cam_step = 0;
        c->up_hold = 0;
        if (s && u->lock_on_sw && CameraInCheck(c, s->pos, SpCamLockOnLineTbl)) close_pending(u);
    }
    sp_ref_dist(c, u, t);
    sceVu0FMATRIX goal;
    gPushMatrix(nullptr);   // the frame builder works on the current matrix
    MakeMatrixVecZVecY(f, up, goal);
    gPopMatrix(1);
    // Five passes use 1/5, 1/4, 1/3, 1/2 and 1, which makes even steps that end exactly on the
    // goal.
    CalcMidMatrix(c->mtx, goal, c->mtx, 1.0f / f32(m.swing_frames + 1));
    add_scaled(c->eye, c->at, c->mtx[2], -m.distance);
    copy4(c->up, c->mtx[1]);
    finish(c, t);
}

void sp_main06(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    f32 v[4];
    copy4(v, c->mtx[2]);
    sp_ref_dist(c, u, t);
    SpPlVectorTurnToVectorCamXZRate(u, v, u->move_vec, 0.4f);
    f32 goal[4];
    // The negative distance puts the eye behind the look-at, along the axis just worked out from
    // the move vector.
    add_scaled(goal, c->at, v, -c->use.main.distance);
    eye_blend(c, goal, 9.0f, 1.0f);
    finish(c, t);
}

void sp_main07(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    if (c->mode_step == 0) {
        c->mode_step = 1;
        // Fixed for the whole turn; sp_main01 later compares it with the candidate to notice a
        // change of target.
        u->cam_subject = u->cand_target;
    }
    calc_screen_center(c, u, u->cam_subject);
    f32 d[4];
    sub3(d, m.focus, u->obj.pos);
    d[3] = 0.0f;
    if (dot3(d, d) <= 0.0f) {
        u->cam_mode = 1;
        u->cam_step = 4;
        c->event_step = 0;
        c->mode_step = 0;
        return;
    }
    // Taken before this pass turns the view, so the test at the end uses the angle the pass began
    // with.
    const s32 a = angle_between(d, c->mtx[2]);
    sp_ref_dist(c, u, t);
    f32 z[4];
    copy4(z, c->mtx[2]);
    scale_to(d, 1.0f);
    VectorTurnToVectorRate(z, d, 0.3f);
    f32 goal[4];
    add_scaled(goal, c->at, z, -m.distance);
    eye_blend(c, goal, 3.0f, 1.0f);
    finish(c, t);
    // Within 22.5 degrees the turn is done, and step 4 takes over with a clean mode_step.
    if (a <= 0x1000) {
        u->cam_step = 4;
        c->event_step = 0;
        c->mode_step = 0;
    }
}

void sp_main08(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    const f32* row = SpNicelyCameraParamTbl[u->cfg.unit_type % kCamTypes];
    // A type without a stance row keeps its distance and height.
    const f32 dist = row[0] != 0.0f ? row[0] : m.distance;
    if (row[0] != 0.0f) m.height = (7.0f * m.height + row[1]) / 8.0f;
    f32 goal[4];
    add_scaled(goal, u->obj.pos, c->mtx[1], m.height);
    copy4(c->at, m.at_prev);
    blend3(c->at, goal, 4.0f, 1.0f);
    m.distance = dist;
    // (0, 0, -1) turned about X by the aim pitch, then about Y by the aim yaw.
    f32 v[4] = {0, gSin(m.swing_speed), -gCos(m.swing_speed), 0};
    rot_y(v, v, m.goal_yaw);
    f32 off[4];
    to_world(off, c->mtx, v);
    scale_to(off, dist);
    f32 eye[4];
    add_scaled(eye, c->at, off, 1.0f);
    eye_blend(c, eye, 4.0f, 1.0f);
    // Only measured: finish isn't called here, so the weapon row's distance limits don't apply to
    // this mode.
    m.distance = dist3(c->eye, c->at);
}

void sp_main09(struct CameraWork* c, PlWork* u) {
    const f32* t = sp_row(u);
    CamMainUse& m = c->use.main;
    sp_ref_dist(c, u, t);
    // Works as sp_main04 does but with a fixed focus, so the eye stays on the far side of the
    // look-at from Sys->space_centre.
    copy4(m.focus, Sys->space_centre);
    sub3(m.saved_dir, c->at, m.focus);
    m.saved_dir[3] = 0.0f;
    f32 dir[4];
    copy4(dir, m.saved_dir);
    sp_vec_check(c, dir, 0x8000);
    scale_to(dir, m.distance);
    f32 goal[4];
    add_scaled(goal, c->at, dir, 1.0f);
    eye_blend(c, goal, 3.0f, 1.0f);
    finish(c, t);
}

// Indexed by the low four bits of cam_mode, which can reach 15, so the caller must check for 12
// and above. The sp_main00 entries leave the camera where it is.
constexpr ModeFn sp_camera_main_jmp[12] = {sp_main00, sp_main01, sp_main02, sp_main03, sp_main04, sp_main05,
                                           sp_main06, sp_main07, sp_main08, sp_main09, sp_main00, sp_main00};

// ---- phases ------------------------------------------------------------------------------------

void sp_camera_init(struct CameraWork* c, PlWork* u, s32) {
    if (!u->obj.alive) return;
    if (u->cam_mode < 0) {
        u->cam_mode = 1;
        u->cam_step = 0;
    }
    const f32* t = sp_row(u);
    std::memset(c, 0, sizeof *c);
    CamMainUse& m = c->use.main;
    c->state = 1;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 1.0f;
    c->look_height = s8(trunc_i(t[2] / 3.0f));
    // Starts at the sum of both limits: 10 and 25 give 35, which sp_dist_check then eases in
    // toward 25 outside split screen.
    m.distance = t[0] + t[1];
    m.height = t[2];
    c->up_hold = 0;
    // Has to come before base_mat is read for the look-at and the starting frame.
    SpMakePlBaseMat(u);
    add_scaled(c->at, u->obj.pos, u->base_mat[1], m.height);
    c->pitch = 0x600;
    std::memcpy(c->mtx, u->base_mat, sizeof c->mtx);
    // Tilts the frame by 0x600, about 8.4 degrees, before the eye is placed along its Z axis.
    turn_own(c->mtx, 0, 0x600);
    point(c->mtx[3], c->at);
    add_scaled(c->eye, c->at, c->mtx[2], -m.distance);
    copy4(c->eye_prev, c->eye);
    copy4(m.at_prev, c->at);
    set3(m.saved_dir, 0.0f, 0.0f, -m.distance);
    copy4(c->up, c->mtx[1]);
    CamOKFlagSet(c, u);
}

void sp_camera_main(struct CameraWork* c, PlWork* u, s32) {
    if (!u->obj.alive || u->cam_mode < 0) {
        // State 0 makes the next pass with a living unit run sp_camera_init again.
        c->state = 0;
        return;
    }
    if (Sys->result) return;
    // Both must be stored before the mode runs, as sp_ref_dist and eye_blend start from them.
    copy4(c->use.main.at_prev, c->at);
    copy4(c->eye_prev, c->eye);
    const s32 mode = u->cam_mode & 15;
    if (mode < 12) sp_camera_main_jmp[mode](c, u);
    if (u->obj.phase == PHASE_DIE) {
        c->state++;
        // sp_camera_die does its setup only when event_step is 0.
        c->event_step = 0;
        c->mode_step = 0;
    }
}

void sp_camera_die(struct CameraWork* c, PlWork* u, s32) {
    if (!u->obj.alive || u->cam_mode < 0) {
        c->state = 0;
        return;
    }
    CamMainUse& m = c->use.main;
    copy4(m.at_prev, c->at);
    copy4(c->eye_prev, c->eye);
    // Renewed every pass, so the frame stays still while the eye circles within it.
    c->up_hold = 1;
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 v[4], local[4];
        sub3(v, c->eye, c->at);
        to_local(local, c->mtx, v);
        local[1] = 0.0f;
        // With the height removed the offset may be zero, so it is checked before being scaled to
        // length 1.
        vec_check(local, 0);
        m.distance = scale_to(local, 1.0f);
        copy4(m.saved_dir, local);
        // Clears the event number, which sits in the low six bits, and keeps bit 0x80.
        u->event_req &= 0x80;
        u->event_shown &= 0x80;
    }
    const f32* t = sp_row(u);
    m.height = (7.0f * m.height + t[2]) / 8.0f;
    f32 goal[4];
    add_scaled(goal, u->obj.pos, c->up, m.height);
    blend3(c->at, goal, 4.0f, 1.0f);
    // Closes in by a tenth per pass until 5 or less: 10 becomes 9, 8.1 and so on, stopping near
    // 4.8 after seven passes.
    if (m.distance > 5.0f) m.distance *= 0.9f;
    // 0x100 per pass is a full circle in 256 passes. The direction is kept in frame coordinates,
    // so the circle lies in the frame's XZ plane while die_height lifts it.
    rot_y(m.saved_dir, m.saved_dir, 0x100);
    f32 off[4] = {m.saved_dir[0] * m.distance, m.saved_dir[1] * m.distance + m.die_height,
                  m.saved_dir[2] * m.distance, 0.0f};
    m.die_height += 0.4f;
    f32 w[4];
    to_world(w, c->mtx, off);
    add_scaled(goal, c->at, w, 1.0f);
    blend3(c->eye, goal, 4.0f, 1.0f);
}

constexpr PhaseFn sp_camera_jmp_tbl[3] = {sp_camera_init, sp_camera_main, sp_camera_die};

}  // namespace

// ---- the pass ---------------------------------------------------------------------------------------

void CameraMoveSpace(s32 local_slot) {
    // The main camera goes first, because the second camera's shots copy its pose and matrix.
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        struct CameraWork* c = &CameraWork[slot];
        if (u->obj.alive) {
            const s32 state = c->state;
            if (state >= 0 && state < 3) sp_camera_jmp_tbl[state](c, u, local_slot);
            CameraCalcSpace(c, u);
        }
        // Read after the main camera has run, since sp_camera_die may just have cleared the
        // number. It doesn't depend on the unit being alive, so a shot can go on without it.
        if (u->event_req) {
            struct CameraWork* c2 = &CameraWork[5 + slot];
            sp_camera_second(c2, u);
            CameraCalcSpace(c2, u);
        }
    }
}

void CameraCalcSpace(struct CameraWork* c, PlWork* u) {
    if (c->up_hold) {
        // A held pass leaves frame and up vector as the mode set them; a hold of 1 lasts for one
        // call.
        c->up_hold--;
    } else {
        f32 v[4], local[4];
        sub3(v, c->at, c->eye);
        v[3] = 0.0f;
        scale_to(v, 1.0f);
        CalcLocalVector(c->mtx, v, local);
        s32 pitch, yaw;
        CalcAxisZtoVecYX(local, &pitch, &yaw);
        // Turning the old frame onto the new view, yaw first and then pitch about its own axes,
        // carries its roll along instead of levelling it to a world up.
        turn_own(c->mtx, 1, yaw);
        turn_own(c->mtx, 0, -pitch);
        if (u->match_roll) {
            f32 y[4];
            CalcLocalVector(c->mtx, u->base_mat[1], y);
            const s32 r = gArcTan2(y[0], y[1]);
            // Takes off about a tenth of the roll against the unit per pass: 1000 units turn back
            // by 98. Below 11 units the step truncates to 0, so a tiny roll may remain.
            turn_own(c->mtx, 2, -trunc_i(0.098f * f32(r)));
        }
        copy4(c->up, c->mtx[1]);
    }
    point(c->mtx[3], c->eye);
    // The view is built in matrix mode 2 and mode 1 is selected again at the end.
    gMatrixMode(2);
    gUnitMatrix();
    gLookAtUp(c->eye, c->at, c->up);
    gGetMatrix(c->view);
    gMatrixMode(1);
}

s32 GetCamBaseMat(const struct CameraWork* c, f32 (*out)[4]) {
    f32 f[4], x[4], y[4];
    sub3(f, c->at, c->eye);
    f[3] = 0.0f;
    x[0] = c->up[1] * f[2] - c->up[2] * f[1];
    x[1] = c->up[2] * f[0] - c->up[0] * f[2];
    x[2] = c->up[0] * f[1] - c->up[1] * f[0];
    // Eye on the look-at, or an up vector along the view, gives no side axis; out is then left
    // untouched.
    if (dot3(x, x) <= 0.0f) return -1;
    // Crossing view and side again gives a true right angle even when up leans: view (0, 0, 1)
    // with up (0, 1, 0) gives X (1, 0, 0) and Y (0, 1, 0).
    y[0] = f[1] * x[2] - f[2] * x[1];
    y[1] = f[2] * x[0] - f[0] * x[2];
    y[2] = f[0] * x[1] - f[1] * x[0];
    scale_to(x, 1.0f);
    scale_to(y, 1.0f);
    scale_to(f, 1.0f);
    copy3(out[0], x);
    copy3(out[1], y);
    copy3(out[2], f);
    out[0][3] = out[1][3] = out[2][3] = 0.0f;
    point(out[3], c->eye);
    return 0;
}
