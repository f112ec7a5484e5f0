// The ending of a won campaign: a scripted space scene with the credits, a
// slide show, voice lines, the closing narration, a banner and two end
// titles over music stream 15. The campaign flow calls Ending once per task
// frame until it returns 1. In the campaign (game kind 2) the scene shows no
// units; with any other game kind a demo cast, passing ships and the rising
// sun are added. The end timer counts task frames; the script counts updates.
#pragma once
#include "battle/stage_work.h"
#include "demo/demo_stage.h"
#include "demo/demo_work.h"
#include "platform/types.h"

constexpr s16 kEndFrames = 12009;

s32 Ending();

extern s16 end_timer;
extern const f32 end_cam_pos[4];
extern const f32 end_ref_pos[4];
// [0] demo 12 and [1] demo 13 outside the campaign, [2] and [3] in it.
extern const u8* const demo_set_ptr[4];
extern const u32 demo_set_size[4];
extern const u8 SrDemo0c_SetTbl[], SrDemo0d_SetTbl[], SrDemo0c_SetTbl2[], SrDemo0d_SetTbl2[];
// Five cast tables per side: unit types (6), variants (6), small-enemy
// models (4), set-piece model bytes (4), teams (4).
extern const s8* const* const ending_buff_ptr[2];

// Demos 12 and 13's tables (registered in the scene tables by demo number).
extern const f32 demo12_point[8][4];
extern const f32 demo13_point[6][4];
extern const s32 demo12_angle[5][3];
extern const s32 demo13_angle[1][3];
extern const f32 demo12_numbers[3];
extern const f32 demo13_numbers[4];
extern const DemoPersRow ending_pers[1];
extern const StageLightRow ending_light;
extern const DemoStageRow demo12_look[4];
extern const DemoStageRow demo13_look[1];

namespace end {
s32 end_init();
s32 end_move();
void end_init00();
void end_init01();
void end_init02();
void end_init03();
s32 end_move00();
s32 end_move01();
void game_move();
void game_trans();
}  // namespace end
