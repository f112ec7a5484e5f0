// The cockpit's 2D models (`CockModelTbl`): sight, lock circle and mark, the
// lock-on tag and its frame and bar, the danger markers, the radar marks and
// per language the message words and their glows. They are built into console
// memory by `cock_model_setup` (the battle's HUD sets and the lock-on marker
// call it) and drawn with `CockMdlPut`/`CockMdlPut_P` in the cockpit's model
// space: the view space of the screen, x right, y up, the eye at the origin
// looking along -z (at z -0.1 a pixel is about 0.000167 wide and 0.000355 high).
#pragma once
#include "engine/draw_pass.h"
#include "platform/types.h"

enum CockModelRow : s32 {
    model_sight0 = 0,     // sight
    model_sight1 = 1,     // lock mark
    model_sight2 = 2,     // lock circle
    model_sight8 = 3,     // sight of the far-range lock
    model_sight3 = 4,     // tag frame, fixed part
    model_sight4 = 5,     // tag frame, stretchable part (4 characters long)
    model_sight5 = 6,     // vital bar
    model_c04 = 7,        // danger marker
    model_c05 = 8,        // danger marker, shell close
    model_c06 = 9,        // danger marker ahead
    model_marker0 = 10,   // radar blip
    model_marker1 = 11,   // radar heading
    // 12 + 16 l + p: word p of language l, 16 + 16 l + p its glow; 20 + 16 l + p
    // and 24 + 16 l + p the half-screen forms.
    model_c09 = 92,       // split-screen danger marker ahead
    model_sight7 = 93,    // name tag of 16 character quads, first view
    model_sight71 = 94,   // second view
    model_sight72 = 95,   // tag showing a row of the pilot-name picture, first view
    model_sight73 = 96,   // second view
    model_sight74 = 97,   // wide name tag, first view
    model_sight75 = 98,   // second view
    model_tuto = 99,      // the tutorial's zooming model: a small unit figure
    kCockModels = 100,
};

extern CockMdlRecord CockModelTbl[kCockModels];

// Builds every model (idempotent within a battle).
void cock_model_setup();
// Sets the texture rectangle (u0, v0, u1, v1; 0..1) of character quad i of a
// name-tag model, or of the whole quad of a single-quad model (i 0).
void cock_model_quad_uv(s32 row, s32 i, const f32* uv);
// Character quads of a tag model (16 for the name tags).
constexpr s32 kTagQuads = 16;

// Console address of a GS scissor entry (one A+D qword): 0 the whole screen,
// 1 the left half, 2 the right half (for Ot_gs_method).
u32 cock_scissor(s32 i);
// Queues the split screen's scissors around a split-screen element: the whole
// screen before it (`before`), else its list's half and the half of the frame.
void cock_split_scissor(bool before, s32 list);

// A cockpit matrix: scale (sx, sy, 1), turns about x then y (radians), then a
// translation.
void cock_matrix(f32 (*m)[4], f32 sx, f32 sy, f32 ax, f32 ay, f32 x, f32 y, f32 z);
