// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

// ---- VRAM manager and image packets ----------------------------------------------
void cpVramInit();        // clear the texture records and page map
void cpVramZeroAll();     // fill all of VRAM with zeros
void cpAllFreeImagePkt(); // free this frame's image packets

// ---- matrix library, display adjust and sound options --------------------------------
void CpSnd_stream_bgm_vol_chg();   // apply the music volume option
void CpSnd_OutPutMode(int mode);   // 0 stereo, 1 mono
void CpSnd_all_off();              // stop sound effects and streams

// ---- sound and the streamed-audio kit ------------------------------------------------
void ps2QuorsndModuleInit();
void ps2CriadxModuleInit();
void ps2QuorsndInit();
void ps2CriadxInit();
void adxCreate();
void CpSnd_stream_intr();

// ---- archives, modules and the background loader -------------------------------------
void cpIopModuleLoad(s32 index, s32 args_len, const char* args);
s32 BgLoadStop();

// ---- game task ------------------------------------------------------------------------
void Init_task();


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

// Texture records (VRAM manager, TIM2 textures): the shared CLUT area holding
// a picture's CLUT (null when none is reserved for it), the block of its slot
// there, the TEX0 size exponent, and the re-upload of a prepared record.
struct VramW;
VramW* cpVramGetCramData(VramW* record);
s32 cpVramGetCramBlock2(VramW* record);
s32 cpGetTexWidth(s32 n);
s32 cpTim2PackLoadEX(VramW* record);

// Primitive buffer and ordering-table entries of the 2D primitives.
void Prim_reset();
void Ot_gs_method(const u64* list, s32 count, s32 layer, s32 depth);

// The view being drawn and the view-screen and clip matrices of a view record.
extern ViewWork* crr_view;
f32 (*view_vs_matrix(ViewWork* view))[4];
f32 (*view_clip_matrix(ViewWork* view))[4];

// Stage fog: the two 48-byte fog register sets (the fog-colour A+D quadword
// at +0x20 of each) and the switch of the set in effect.
extern u8 Fog_ctrl[2 * 48];
s32 stage_fogcol_set(s32 set);

// Overlay callbacks of the frame.
void GameTransSet(void (*callback)());
void GameTransReset();
void GameTrans();

// V-blank services of the streamed-audio kit and the voice streams.
void ADXPS2_ExecVint(int mode);
void CpSnd_mouth_status();

// Lens-flare hooks of the DMA-end handler.
s32 lensflare_read_z();
s32 lensflare_size_ctrl();
