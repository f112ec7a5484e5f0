/*
 * Moves camera record 0 for scripted scenes. Each update runs the look-at, eye and distance
 * routines picked by their modes, then derives distance, pitch and yaw again, computes the view
 * and publishes it for both screens. The script commands fill in modes, rates and frame counts;
 * the routines here use them up and clear the mode when the count runs out. SbyCameraWorkInit
 * zeroes the state, so the first move after it only sets up the record.
 */
#include "demo/demo_camera.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/camera_work.h"

namespace {

using CamFn = void (*)(struct CameraWork*);

inline CamDemoUse& use(struct CameraWork* c) { return c->use.demo; }

void camera_none(struct CameraWork*) {}

// Moves of a point: the rate takes the change before the point takes the rate.
void point_step(f32* point, f32* vel, const f32* acc) {
    for (int i = 0; i < 3; i++) {
        vel[i] += acc[i];
        point[i] += vel[i];
    }
}

void camera_ref01(struct CameraWork* c) {
    CamDemoUse& d = use(c);
    point_step(c->at, d.at_vel, d.at_acc);
    // At 0 the mode goes back to camera_none and the point rests where the last step left it.
    if (--d.at_frames == 0) d.at_mode = 0;
}
void camera_pos01(struct CameraWork* c) {
    CamDemoUse& d = use(c);
    point_step(c->eye, d.eye_vel, d.eye_acc);
    if (--d.eye_frames == 0) d.eye_mode = 0;
}

// One orbit step: the shared rates move the angles, then `moving` is put at
// the distance from `centre` along the turned axis (0, 0, axis_z).
void orbit_step(struct CameraWork* c, f32* moving, const f32* centre, f32 axis_z) {
    // The distance used here is the one demo_camera_refresh derived, or a distance command's last
    // step.
    CamDemoUse& d = use(c);
    s16* ang[3] = {&c->pitch, &c->yaw, &c->roll};
    for (int i = 0; i < 3; i++) {
        d.ang_vel[i] = s16(d.ang_vel[i] + d.ang_acc[i]);
        *ang[i] = s16(*ang[i] + d.ang_vel[i]);
    }
    gUnitMatrix();
    gRotateAY(c->yaw);
    gRotateAX(c->pitch);
    const f32 axis[4] = {0.0f, 0.0f, axis_z, 0.0f};
    f32 v[4];
    gCalcVector(axis, v);
    for (int i = 0; i < 3; i++) moving[i] = centre[i] + v[i] * d.distance;
}

void camera_pos02(struct CameraWork* c) {
    // The eye lies behind the look-at point on the view axis, hence -1; camera_ref02 puts the
    // look-at point ahead of the eye with +1.
    orbit_step(c, c->eye, c->at, -1.0f);
    if (--use(c).eye_frames == 0) use(c).eye_mode = 0;
}
void camera_ref02(struct CameraWork* c) {
    orbit_step(c, c->at, c->eye, 1.0f);
    if (--use(c).at_frames == 0) use(c).at_mode = 0;
}

// Follows unit 0: its body node across, its position plus the height offset up.
void camera_ref03(struct CameraWork* c) {
    const PlWork* u = pl_work(0);
    c->at[0] = u->parts_mtx[1][3][0];
    c->at[2] = u->parts_mtx[1][3][2];
    // In this mode at_vel[1] is no rate but the height offset that command 21 stores.
    c->at[1] = u->obj.pos[1] + use(c).at_vel[1];
}

void camera_dist01(struct CameraWork* c) {
    CamDemoUse& d = use(c);
    d.dist_vel += d.dist_acc;
    d.distance += d.dist_vel;
    f32 v[3] = {c->eye[0] - c->at[0], c->eye[1] - c->at[1], c->eye[2] - c->at[2]};
    const f32 len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // An eye on the look-at point has no line to move along: it stays.
    if (len > 0.0f)
        for (int i = 0; i < 3; i++) c->eye[i] = c->at[i] + v[i] / len * d.distance;
    if (--d.dist_frames == 0) d.dist_mode = 0;
}

const CamFn camera_ref_jmp[4] = {camera_none, camera_ref01, camera_ref02, camera_ref03};
const CamFn camera_pos_jmp[3] = {camera_none, camera_pos01, camera_pos02};
const CamFn camera_dist_jmp[2] = {camera_none, camera_dist01};

void camera_init(struct CameraWork* c) {
    std::memset(c, 0, sizeof *c);
    c->state = 1;
    // Keeps the look-at point off the eye, which is at the origin, so that there is a direction to
    // look in.
    c->at[2] = -10.0f;
}

void camera_main(struct CameraWork* c) {
    CamDemoUse& d = use(c);
    // The cast turns a negative mode into a large number, so one test covers both ends. The
    // look-at point moves first because an eye orbit turns around its new place.
    if (u32(d.at_mode) < 4) camera_ref_jmp[d.at_mode](c);
    if (u32(d.eye_mode) < 3) camera_pos_jmp[d.eye_mode](c);
    if (u32(d.dist_mode) < 2) camera_dist_jmp[d.dist_mode](c);
    demo_camera_refresh(c);
}

const CamFn camera_jmp_tbl[2] = {camera_init, camera_main};

void camera_control(struct CameraWork* c) {
    for (int s = 0; s < 2; s++) {
        Sys->view_mtx[s] = c->view;
        Sys->shown_camera[s] = c->slot;
    }
}

}  // namespace

void demo_camera_refresh(struct CameraWork* c) {
    const f32 d[3] = {c->eye[0] - c->at[0], c->eye[1] - c->at[1], c->eye[2] - c->at[2]};
    const f32 xz = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    use(c).distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    c->pitch = s16(gArcTan2(d[1], xz));
    // The difference points from the look-at point to the eye; half a turn makes the yaw face the
    // other way, towards the look-at point.
    c->yaw = s16(gArcTan2(d[0], d[2]) + 0x8000);
}

void SbyCameraWorkInit() {
    struct CameraWork& c = CameraWork[0];
    std::memset(&c, 0, sizeof c);
}

void SbyCameraMoveMain() {
    struct CameraWork* c = &CameraWork[0];
    camera_jmp_tbl[c->state ? 1 : 0](c);
    camera_calc(c);
    camera_control(c);
}
