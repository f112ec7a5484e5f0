// Screen 0's camera set by a test at the end of an update (after the
// battle's own camera), so that the frame drawn next shows the view it wants.
#pragma once
#include "engine/gmath.h"
#include "platform/types.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"

namespace kxtest {

// The camera at `eye` looking at `at` (x, y, z each; either may be the
// camera's own record). Slot 0's appearance shot, if one runs, is taken off
// the screen so that this camera is the one shown.
inline void look_at(const f32* eye, const f32* at) {
    pl_work(0)->event_shown &= u8(~0x40);
    struct CameraWork& cam = CameraWork[0];
    // The camera's own record is left as it is (no copy onto itself).
    for (int i = 0; i < 3 && eye != cam.eye; i++) cam.eye[i] = eye[i];
    for (int i = 0; i < 3 && at != cam.at; i++) cam.at[i] = at[i];
    cam.at[3] = cam.eye[3] = 1.0f;
    gMatrixMode(2);
    gUnitMatrix();
    gLookAt(cam.eye, cam.at);
    gGetMatrix(cam.view);
    gMatrixMode(1);
}

// The camera at `at` + (dx, dy, dz), looking at `at`.
inline void set_camera(const f32* at, f32 dx, f32 dy, f32 dz) {
    const f32 eye[3] = {at[0] + dx, at[1] + dy, at[2] + dz};
    look_at(eye, at);
}

// As set_camera, with the camera record's look-at point an eighth of the
// way from the eye towards `at`: the same view, but what stands at `at` is
// not between the camera and its look-at point (a battleship there would be
// drawn see-through).
inline void set_camera_clear(const f32* at, f32 dx, f32 dy, f32 dz) {
    set_camera(at, dx, dy, dz);
    struct CameraWork& cam = CameraWork[0];
    const f32 d[3] = {dx, dy, dz};
    for (int i = 0; i < 3; i++) cam.at[i] = cam.eye[i] - d[i] * 0.125f;
}

}  // namespace kxtest
