// The view set-up: the camera each screen shows becomes the view record the
// draw passes read (its world-to-view, world-to-screen and world-to-clip
// matrices, under-water flag and light matrices). Full-screen play uses the
// full-screen view every frame; split-screen play draws one half per frame,
// the left half with screen 0's camera on even frames and the right half
// with screen 1's camera on odd frames.
#pragma once
#include "engine/light_matrix.h"
#include "platform/types.h"
#include "world/view_work.h"

extern const LightSet* const light_matrix_tbl[48];
extern const f32 stage_intensity_rate_tbl[48];
extern const u64 giftag_dualclip_tbl[3][2];

void Make_ViewScreenClipMatrix(f32 screen_distance, f32 near_limit, f32 far_limit);
void SetClipPlane(f32 near_limit, f32 far_limit);
void P_SetViewScreenClipMatrix(ViewWork* view, f32 width, f32 height, f32 centre_x, f32 centre_y);
void View_init(ViewWork* view);
void ViewLightInit();
void DmViewLightInit(const LightSet* above, const LightSet* under);
void View_move(ViewBlock* block);
void P_CameraInit();
void P_CameraMove();
void P_CameraPostMove();
void P_DemoCameraMove();
void DualClip_Scissoring_set0(s32 index);
