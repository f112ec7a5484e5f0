// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

void cpVramInit();   // VRAM manager: clear the texture records and page map

// View set-up (world layer): the three view records (0 full screen, 1 and 2
// the split-screen halves), the shared screen distance kept with the near and
// far limits, and the rebuild of a record's screen and clip matrices.
struct ViewWork;
ViewWork* view_record(s32 index);
f32 view_screen_distance();
void view_set_screen_distance(f32 distance);
void P_SetViewScreenClipMatrix(ViewWork* view, f32 clip_w, f32 clip_h, f32 centre_x, f32 centre_y);

// Model draw passes: takes of a model put record from the opaque, translucent
// and enemy-group queues (null when the pool or the queue is full), and the
// put of a unit-model part with the current matrix.
struct WuMdlRecord;
struct MdlPartRecord;
struct PlWork;
WuMdlRecord* Get_wu_m_w_op();
WuMdlRecord* Get_wu_m_w_tl();
WuMdlRecord* Get_wu_m_w_em(s32 group);
void gPPartsPutUseViewMatrix(PlWork* unit, const MdlPartRecord* r);

// Unit model records: the world matrix of a unit part (kept up to date by the
// model environment) and the slot's light set.
struct LightSet;
f32 (*pl_mdl_part_world(s32 slot, s32 part))[4];
LightSet* pl_mdl_light_set(s32 slot);
