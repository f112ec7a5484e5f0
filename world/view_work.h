// The view records and the view block. The three view records (full screen,
// left half, right half) turn the camera shown on a screen into what the draw
// code needs; crr_view names the one being drawn. The view block holds them
// with the projection parameters, the stage's two light sets and the light
// matrices built for the current view.
#pragma once
#include <cstddef>

#include "engine/light_matrix.h"
#include "platform/types.h"

// Matrices are 4 x 4 floats of row vectors: a point (x, y, z, 1) is
// transformed as the row vector times the matrix.
struct alignas(16) ViewWork {
    f32 clip_screen[4][4];   // +0x000 clip coordinates to the screen area of the view
    f32 view_screen[4][4];   // +0x040 view space onto the screen area, with the depth range
    f32 view_clip[4][4];     // +0x080 view space into clip space
    f32 world_view[4][4];    // +0x0c0 rebuilt by View_move from eye, look-at point and up
    f32 world_screen[4][4];  // +0x100 world-to-view followed by view-to-screen
    f32 world_clip[4][4];    // +0x140 world-to-view followed by view-to-clip
    f32 eye[4];              // +0x180 copied from the shown camera
    f32 at[4];               // +0x190 look-at point
    f32 up[4];               // +0x1a0
    s8 water;                // +0x1b0 the stage has a water surface: sort objects by their side of it
    s8 under_water;          // +0x1b1 WaterInCheck of the eye at the last View_move; -1 before it
    s8 screen;               // +0x1b2 screen whose shown camera the view displays
    u8 fog_set;              // +0x1b3 fog set of the view
};
static_assert(offsetof(ViewWork, world_screen) == 0x100);
static_assert(offsetof(ViewWork, eye) == 0x180);
static_assert(offsetof(ViewWork, water) == 0x1b0);

constexpr int kViewRecords = 3;   // full screen, left half, right half

struct alignas(16) ViewBlock {
    ViewWork view[kViewRecords];
    f32 screen_distance;     // 598.9 at start-up
    f32 near_limit;          // 1.0
    f32 far_limit;           // 2097125.0
    LightSet light[2];       // the stage's light sets: 0 above water, 1 under water
    f32 intensity_rate[2];   // the stage's floor-intensity rates of the two sets
    alignas(16) f32 light_normal[4][4];   // built for the current view
    f32 light_color[4][4];
    f32 light_half[4][4];
    f32 light_color2[4][4];
    f32 view_dir[4];         // unit vector from the eye toward the look-at point
};

extern ViewBlock view_block;
// The view block as the program starts with it.
ViewBlock start_view_block();
extern ViewWork* crr_view;   // the view record being drawn
// The rotation part of the drawn view's world-to-view matrix, transposed (it
// turns back the camera's rotation: a flat model drawn with it faces the
// camera); the identity while no view is drawn.
void view_rotation_inverse(f32 (*out)[4]);
