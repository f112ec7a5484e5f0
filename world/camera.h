// The battle cameras: each unit slot's main camera (records 0 to 4) follows
// its unit through the camera modes, and its second camera (records 5 to 9)
// films the event, appearance, stage-clear and result shots. The camera pass
// runs last in every battle update; the display choice then names the camera
// each screen shows, which the view set-up (world/view.h) turns into the
// draw matrices.
//
// Angles are 16-bit fractions of a turn. Turning a vector about Y by a maps
// (0, 0, 1) to (sin a, 0, cos a). A camera's yaw is the bearing from its
// look-at point to its eye; a unit's camera yaw is the look direction
// (yaw + 0x8000).
#pragma once
#include "platform/types.h"
#include "world/camera_work.h"

struct PlWork;
struct ObjWork;

// ---- tables ----------------------------------------------------------------------------
constexpr int kCamTypes = 62;   // unit types 0x00 to 0x3D
// Per unit type: min, max distance and height for weapon in hand 0, the same
// for weapon in hand 1, and a seventh value the ground camera does not read.
extern const f32 (&CameraParamTbl)[kCamTypes][7];
// Per unit type: distance and height of the stance camera (mode 8).
extern const f32 (&NicelyCameraParamTbl)[kCamTypes][2];
// Upper and lower projected line of the pitch control: [2 x weapon + 4 x airborne].
extern const f32 CamUpDownLineTbl[8];
// In-window boxes: upper y, lower y, left x, right x on the plane at 0.2.
extern const f32 CamLockOnLineTbl[4];
extern const f32 SpCamLockOnLineTbl[4];
// Event shots: the ExCameraTable row (1-based, 0 none) per unit type,
// event number 1 to 8 and variant 0 to 3.
extern const u8* const ExCamSelTbl[43];
struct ExCameraRow {
    u8 lead_in, lead_out, hold, spare;
    s16 pitch, pitch_rate, yaw, yaw_rate;
    f32 line_offset, line_offset_rate, dist_factor, dist_rate_factor;
};
extern const ExCameraRow ExCameraTable[55];
// Stage-clear and result shots: near distance, shot distance, height.
extern const f32 (&StclrCameraParamTbl)[kCamTypes][3];
extern const f32 StclrCameraParamTblZako[3];
extern const f32 (&SpStclrCameraParamTbl)[kCamTypes][3];
extern const f32 SpStclrCameraParamTblZako[3];
extern const s16 stclr_angX_tbl[4];
extern const s16 stclr_angY_tbl[16];
extern const s8 watch_cam_tblG[16];
extern const s8 watch_cam_tblS[16];
// Space: two triples (min, max, height) per type, stance distance and height,
// and the lock-on windows.
extern const f32 (&SpCameraParamTbl)[kCamTypes][6];
extern const f32 (&SpNicelyCameraParamTbl)[kCamTypes][2];
extern const f32 LockonLineTbl[4][4];

// ---- the pass and the display choice ---------------------------------------------------
void CameraWorkInit();
void CameraMoveMain(s32 local_slot);
void CameraMoveGround(s32 local_slot);
void CameraControl(s32 local_slot);
void camera_calc(struct CameraWork* c);
void camera_init(struct CameraWork* c, PlWork* u, s32 local_slot);
void camera_main(struct CameraWork* c, PlWork* u, s32 local_slot);
void camera_die(struct CameraWork* c, PlWork* u, s32 local_slot);
void camera_main00(struct CameraWork* c, PlWork* u);
void camera_main01(struct CameraWork* c, PlWork* u);
void camera_main02(struct CameraWork* c, PlWork* u);
void camera_main03(struct CameraWork* c, PlWork* u);
void camera_main04(struct CameraWork* c, PlWork* u);
void camera_main05(struct CameraWork* c, PlWork* u);
void camera_main06(struct CameraWork* c, PlWork* u);
void camera_main07(struct CameraWork* c, PlWork* u);
void camera_main08(struct CameraWork* c, PlWork* u);
s32 CamModeSet(PlWork* u, s32 mode);
s32 CameraTargetCheck(struct CameraWork* c, PlWork* u);

// ---- distance, pitch and land adjustment ------------------------------------------------
s32 vec_check(f32* v, s32 angle);
void calc_cam_ref_dist(struct CameraWork* c, PlWork* u, const f32* row);
s32 dist_check(struct CameraWork* c, PlWork* u, const f32* row);
void calc_cam_angX(struct CameraWork* c, PlWork* u);
void calc_cam_angX2(struct CameraWork* c, PlWork* u, const f32* point);
s32 cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at);
s32 ex_cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at);
s32 watch_cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at);

// ---- second camera: event, appearance, stage-clear and result shots ----------------------
s32 ExCamSet(PlWork* u, s32 number);
void ApCamSet(PlWork* u);
void StClrCamSet(PlWork* u);
void ResultCamSet(PlWork* u);
void camera_second(struct CameraWork* c, PlWork* u);      // camera_jmp_tbl2 by state
void sp_camera_second(struct CameraWork* c, PlWork* u);   // its space twin
void calc_ex_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye);
void calc_stclr_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye);
void FinishSeSub(struct CameraWork* c);
void stclr_subjects(struct CameraWork* c, PlWork* u);

// ---- subjects, small enemies and watch mode ------------------------------------------------
constexpr int kZakoStack = 64;
extern ObjWork* ZakoRadarStack[kZakoStack];
extern u16 ZakoRadarCtr;
extern ObjWork* ZakoSearchStack[kZakoStack];
extern u16 ZakoSearchCtr;
void CamOKFlagSet(struct CameraWork* c, PlWork* u);
s32 CameraInCheck(const struct CameraWork* c, const f32* point, const f32* window);
PlWork* search_nearest_pl(const f32* point, f32* distance);
void check_good_pos(struct CameraWork* c, const f32* direction);
s32 select_target(struct CameraWork* c, PlWork* u);
s32 select_target2(struct CameraWork* c, PlWork* u);
ObjWork* select_zako(PlWork* u, s32 commit);
void ZakoSearchReset();
s32 ZakoSearchSet(ObjWork* w);
void PlayDemoCamInit();
void PlayDemoCamMove();
void WatchModeCamChange();
void WatchModeCamMove();
void watch_camera_calc(struct CameraWork* c);

// ---- space -----------------------------------------------------------------------------------
void CameraMoveSpace(s32 local_slot);
void CameraCalcSpace(struct CameraWork* c, PlWork* u);
s32 GetCamBaseMat(const struct CameraWork* c, f32 (*out)[4]);
