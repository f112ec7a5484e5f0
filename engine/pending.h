// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/memory.h"
#include "platform/types.h"


// ---- archives, modules and the background loader -------------------------------------

// ---- demos and cutscenes -----------------------------------------------------------
// The ranking record (384 bytes); entries 0 to 7 of 32 bytes hold a 16-byte
// name 16 bytes in.
extern u8 RankWork[384];

// ---- game task ------------------------------------------------------------------------
// Mode functions 1 to 5 of the mode table (attract, main menu, arcade, free
// battle, campaign); each is called once per task frame.
void MainDemo();
void MainMenu();
void MainGame();
void MainFree();
void MainOne();
struct ObjWork;
// Boot panels on move list 6: type 0 the text window of message set
// `variant`, 1 the window frame, 2 the cursor on the byte at `pointer`.
ObjWork* Pset07Set(s32 type, s32 variant, void* pointer);
void WhiteBgTrans();
// Start of the task: loading indicator, ranking defaults, full-screen effects,
// view matrices of the full screen and the split halves.
void NowLoadingInit();
void NowLoadingCk();
void StartRankSet();
void init_screen();
void Make_ViewScreenClipMatrix(f32 screen_distance, f32 near_limit, f32 far_limit);
void P_CameraPostMove();
// Loaders of the start-up and the boot steps.
void Basic_load();
void Effect_Block_load();
void Game_HitData_load();
void SyncTestTexLoad();
void Licensee_load();
void Loading_load(s32 n);
void Basic_Reload_load();
void Basic_Reload_set();
// Draw passes of the task frame.
struct PendingScratchbuffWork {
    u16 mode;   // 0 off; 1 to 3 the feedback kinds
};
extern PendingScratchbuffWork Scratchbuff_work;
void sbuff_trans(s32 pass);
void sbuff_move();
void CockpitTrans(s32 layer);
void Stage_trans();
void Stage_trans_sub(u8* slot, s32 flags, s32 zero, s32 fog_set, f32 scale);
void lensflare_trans();
void nega_trans();
void DualClip_Scissoring_set0(s32 half);
struct ViewWork;
u8 view_fog(const ViewWork* view);   // fog set of a view record


// View set-up (world layer): the three view records (0 full screen, 1 and 2
// the split-screen halves), the shared screen distance kept with the near and
// far limits, and the rebuild of a record's screen and clip matrices.
struct ViewWork;
ViewWork* view_record(s32 index);
f32 view_screen_distance();
void view_set_screen_distance(f32 distance);
void P_SetViewScreenClipMatrix(ViewWork* view, f32 clip_w, f32 clip_h, f32 centre_x, f32 centre_y);

struct WuMdlRecord;
struct PlWork;
struct PartsMatrixBlock;
// Parts transfer (unit parts, VU1 programs): the local-to-screen and
// local-to-clip matrices of a block from its world matrix, and the packets of
// one part record.
void CalcPartsMatrix(PartsMatrixBlock* block);
void Parts_trans(u32 part, PartsMatrixBlock* block, u32 packet);
void Parts_transPL(u32 part, PartsMatrixBlock* block, u32 packet, s32 slot, s32 number);
void Parts_trans1(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program);
void Parts_trans2(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program);
void Player_transEX(PlWork* unit, s32 ex_no);
// The clipped VU0 draw of a scissor put record (translucent 0: opaque).
void cpVu0mcPut(const WuMdlRecord* r, const f32* fog, s32 translucent);
// Unit and enemy model tables: the model record of entry g (console address,
// 0 none) and whether a unit model record has pictures to upload.
u32 pl_mdl_record(s32 g);
s32 pl_mdl_single_set(s32 g);
// Model number 0 to 5 of a unit model record (console address).
s32 pl_mdl_number(u32 model_record);
s32 pl_mdl_texture_use(s32 g);
u32 em_mdl_record(s32 g);
// The view direction the light matrices are built with (w 0).
const f32* view_direction();

// Unit model records (engine/model_env.h): the world matrix of a unit part and
// the slot's light set.
struct LightSet;
f32 (*pl_mdl_part_world(s32 slot, s32 part))[4];
LightSet* pl_mdl_light_set(s32 slot);

// Model draw environment: the view's eye, target, under-water flag, stage
// light set and floor gain per zone; the stage's water, extra-light and floor
// tests; the unit's part visibility mask, its water-test height by unit type
// and the clipping list of a unit model record (0 when none).
const f32* view_target(ViewWork* view);
s32 view_under_water_flag(ViewWork* view);
const LightSet* view_light_set(ViewWork* view, s32 zone);
f32 view_floor_gain(ViewWork* view, s32 zone);
s32 ExtraLightInCheck(const f32* p);
f32 GetFloorIntensity(const f32* p, f32* floor_height);
u32 pl_part_visibility(const PlWork* unit);
extern f32 pl_length_tbl[64];
u32 pl_mdl_clipping_list(u32 model_record);

// ---- used by the sound layer -------------------------------------------------
// Object and unit records (world objects, unit core). Until the record lands,
// the stand-ins read the fields the sound layer needs from PendingObjHead.
struct ObjWork;
struct PendingObjHead {
    f32 pos[4];
    u8 slot;        // root slot 0 to 4
    u8 cpu;         // root CPU-pilot byte
    u8 kind;
    s8 sound_bank;  // driver bank 3 to 8 of the owner's pack, -1 none
    s8 speaker;     // campaign speaker index, -1 none
};
const f32* obj_position(const ObjWork* w);
u8 obj_root_slot(const ObjWork* w);
u8 obj_root_cpu(const ObjWork* w);
s8 obj_root_sound_bank(const ObjWork* w);
s8 pl_speaker(const ObjWork* w);
ObjWork* defeated_unit_record();           // the record SystemWork +0x248 names, or null

// Cameras and the full-screen view (world objects, collision and cameras).
const f32* camera_eye_position(int camera);   // eye of CameraWork[camera], null when none
const f32* view_full_world_screen();          // world-to-screen matrix of the full-screen view
extern f32 pending_camera_eye[10][4];
extern f32 pending_world_screen[16];


// Archive files, module loading and the background queue.

// ---- records that the save image copies (held as bytes of the right size) --------------
extern u8 OneWork[3840];        // the campaign record

// ---- fonts -------------------------------------------------------------------------------

// ---- background loading, loaders, textures, fades ----------------------------------------

// ---- objects, overlays, panels, sound ----------------------------------------------------
struct ObjWork;
void WorkInitAll();
void WorkTransReset();
void WorkMove(s32 list);
void WorkTransSetMove(s32 list);
void WorkTrans();
void TitleBgTrans();
// Card-screen panel (type, parameter, pointer); the record or null.
ObjWork* Pset05Set(s32 type, s32 parameter, void* pointer);
// Texture records (VRAM manager, TIM2 textures): the shared CLUT area holding
// a picture's CLUT (null when none is reserved for it), the block of its slot
// there, the TEX0 size exponent, and the re-upload of a prepared record.
struct VramW;

// Primitive buffer and ordering-table entries of the 2D primitives.

// The view being drawn and the view-screen and clip matrices of a view record.
extern ViewWork* crr_view;
f32 (*view_vs_matrix(ViewWork* view))[4];
f32 (*view_clip_matrix(ViewWork* view))[4];
// The other matrices and flags of a view record that the 3D primitives read,
// and the near and far limits kept with the views. Until the view records
// land, one pending_view stands for every record (its world-to-screen matrix
// is pending_world_screen).
f32 (*view_world_screen_matrix(ViewWork* view))[4];
f32 (*view_world_view_matrix(ViewWork* view))[4];
f32 (*view_view_screen_matrix(ViewWork* view))[4];
const f32* view_eye(ViewWork* view);
u8 view_water_flag(ViewWork* view);
u8 view_under_water(ViewWork* view);
f32 view_near_limit();
f32 view_far_limit();
struct PendingView {
    f32 world_view[16];
    f32 view_screen[16];
    f32 eye[4];
    u8 water;          // the view's water flag
    u8 under_water;    // the camera is under water
    u8 stage_water;    // the stage has a water surface at y = 0
};
extern PendingView pending_view;

// Water test of a world point: 1 under water, else 0.
s32 WaterInCheck(const f32* point);
// Fog coefficient of a world point: low byte the fog set, high byte the value.
// The clip-to-screen matrix of a view record (its first matrix): a
// local-to-clip result times it gives the local-to-screen result.
f32 (*view_clip_screen_matrix(ViewWork* view))[4];

// Stage fog: the two 48-byte fog register sets (the fog-colour A+D quadword
// at +0x20 of each) and the switch of the set in effect.
extern u8 Fog_ctrl[2 * 48];
s32 stage_fogcol_set(s32 set);

// Overlay callbacks of the frame.
void GameTransSet(void (*callback)());
void GameTransReset();
void GameTrans();

// V-blank services of the streamed-audio kit and the voice streams.

// Lens-flare hooks of the DMA-end handler.
s32 lensflare_read_z();
s32 lensflare_size_ctrl();

// Message window frame at (x, y) of the given size, drawn with a colour table.
void GMsgFlameTrans(f32 x, f32 y, f32 width, f32 height, const u32* colours);

// ---- used by the scene loaders ---------------------------------------------------------
// Scene cast of SystemWork: the four set-piece model-load bytes (first kind,
// second kind or -1, the sortie's model set, -1), the six demo face types and
// the face of each team; the briefing side byte of SystemWork2.
s8* demo_sortie_bytes();
s8* demo_face_types();
s8* side_face_bytes();
u8 briefing_side();
// Unit model part lists (console memory): Pl_model_top(slot) (three list
// pointers), the body list Pl_model_base0(slot) (32 words), the model info
// pool pl_model_info().
struct ModelInfo;
u32* Pl_model_top(s32 slot);
u32* Pl_model_base0(s32 slot);
ModelInfo* pl_model_info();
// The stand-by mech part lists of the model record of a slot.
void dm_pl_model_tbl_set(s32 slot);
// Model records per team, mech type and variant (console addresses).
extern u32 KxMdlTbl_adrs[2][21][5];
// Motion records: the file number last loaded and the unpacked motion file.
struct MotionRecord {
    s32 file;
    u32 data;
};
extern const ptr32<MotionRecord> DemoPlayerMotionTbl[21];
extern const ptr32<MotionRecord> DemoKxMotionTbl[21];
// Per mech type: part count, drawn-part mask, clipping data per variant.
extern const u8 Cp_parts_num[21];
extern const u32 Mask_EXparts_bit_KX[21];
extern const u32 Pl_clipping_data_tbl[21][5];
void P_PlVerInit(s32 model_no, s32 unit_type);
// The effect and demo model table (32-byte entries in console memory).
struct MdlTblEntry;
MdlTblEntry* VariModelTbl();
// Small unit pictures by model number (texture words).
extern u32 Ranking_miniKX[80];
// CockpitWork words 0 to 7: texture records.
u32 cockpit_texture(s32 i);
void cockpit_texture_set(s32 i, u32 record);
// Makes loaded stage floor data usable in place.
void StageHitInit(u32 floor_data);
// Per stage, the size of the stage's picture stream (0: none).
extern const u32 ipu_data_size_tbl[23];
