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
// Start of the task: ranking defaults, full-screen effects, view matrices of
// the full screen and the split halves.
void StartRankSet();
void init_screen();
void Make_ViewScreenClipMatrix(f32 screen_distance, f32 near_limit, f32 far_limit);
void P_CameraPostMove();
// Loaders of the start-up and the boot steps (Basic_load, Effect_Block_load,
// Game_HitData_load and Basic_Reload_load/set are built in services/battle_loaders).
void Basic_load();
void Effect_Block_load();
void Game_HitData_load();
void Basic_Reload_load();
void Basic_Reload_set();
// Draw passes of the task frame.
struct PendingScratchbuffWork {
    u16 mode;   // 0 off; 1 to 3 the feedback kinds
};
extern PendingScratchbuffWork Scratchbuff_work;
void sbuff_trans(s32 pass);
void sbuff_move();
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

struct PlWork;
// The EX parts of a unit (special unit draws).
void Player_transEX(PlWork* unit, s32 ex_no);
// Enemy model table: the model record of entry g (console address, 0 none).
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
// The current-camera byte of SystemWork: the camera record being drawn.
s32 current_camera_number();

// Unit core fields the special unit draws read: the lower-body mode byte, the
// action flags (bit 0x100 reverses the track scroll), the turning value, the
// track-move byte (set by a track unit's after-move hook, cleared by the
// scroll) and the pose angle triple (Z, Y, X) of a joint.
u8 pl_lower_mode(const PlWork* unit);
u16 pl_action_flags(const PlWork* unit);
s32 pl_turn_value(const PlWork* unit);
u8* pl_track_move(PlWork* unit);
const s32* pl_pose_angles(const PlWork* unit, s32 joint);
// The ribbon shell's rails (25 points per unit slot and rail, in the frame of
// the attachment block) and tip points, written by the shell.
extern f32 shl14_pos_x0[5][25], shl14_pos_y0[5][25], shl14_pos_z0[5][25];
extern f32 shl14_pos_x1[5][25], shl14_pos_y1[5][25], shl14_pos_z1[5][25];
extern f32 shl14_pf_x0[5], shl14_pf_y0[5], shl14_pf_z0[5];
extern f32 shl14_pf_x1[5], shl14_pf_y1[5], shl14_pf_z1[5];

// ---- used by the sound layer -------------------------------------------------
// The campaign speaker index of a unit record (unit core), -1 none. Until the
// unit record lands it is kept per root slot in pending_pl_speaker (all -1).
struct ObjWork;
s8 pl_speaker(const ObjWork* w);
extern s8 pending_pl_speaker[5];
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

// ---- objects, panels ----------------------------------------------------------------------
struct ObjWork;
// Hit processing (world objects): the per-update advance of an object's hit
// entries, the release of all of them, and the wall test of an object that
// asked for it (1 when it was pushed out of a wall).
void HitMove(ObjWork* w);
void PushHitWork(ObjWork* w);
s32 WorkWallHit(ObjWork* w);
// The counts of the two teams' target lists (opponents), cleared with the pools.
extern s8 AurenWorkCnt;
extern s8 OstrumWorkCnt;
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

// V-blank services of the streamed-audio kit and the voice streams.

// Lens-flare hooks of the DMA-end handler.
s32 lensflare_read_z();
s32 lensflare_size_ctrl();

// ---- used by the unit, stage and enemy loaders ---------------------------------------
struct PlWork;
// Collision data at 0xE73800 from offsets to addresses; stage floor data and the
// stand-by scenes' enemy motion file made usable in place.
void AddHitOffset();
void StageHitInit(u32 floor_data);
void EmMotInit(u32 address);
// The campaign mission's four enemy kinds (-1 none), set by the mission set-up.
extern const s8* EmZkLoadPtr;
// The campaign's 36-byte mission records of factions 0 (110) and 1 (111); byte
// 25 is the partner byte (127: no partner).
extern u8 MisnConvTblR[110 * 36];
extern u8 MisnConvTblZ[111 * 36];

// ---- used by the scene loaders ---------------------------------------------------------
// Scene cast of SystemWork: the four set-piece model-load bytes (first kind,
// second kind or -1, the sortie's model set, -1), the six demo face types and
// the face of each team; the briefing side byte of SystemWork2.
s8* demo_sortie_bytes();
s8* demo_face_types();
s8* side_face_bytes();
u8 briefing_side();
