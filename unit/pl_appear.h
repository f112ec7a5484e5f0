// The entry register of a battle: one 32-byte entry per unit for the sortie
// scene and the briefing, filled by the battle set-up (PlKxAppSet for the
// humans, EmKxAppSet for the CPU units).
#pragma once
#include <cstddef>

#include "platform/types.h"

struct AppDemoEntry {
    s16 present;        // +0x00 1 for a used entry, 0 empty
    s16 unit_type;      // +0x02
    s16 side;           // +0x04 team
    s16 uncounted;      // +0x06 not counted in the alive counts
    s16 cpu;            // +0x08 a CPU unit (placed by the enemy spawn tables)
    s16 order_side;     // +0x0a order within its side (the side's entry counter)
    s16 order_mech;     // +0x0c order by the second counter (the card slot in the side)
    s16 variant;        // +0x0e
    f32 pos[4];         // +0x10 entry position
};
static_assert(sizeof(AppDemoEntry) == 32);
static_assert(offsetof(AppDemoEntry, uncounted) == 6 && offsetof(AppDemoEntry, cpu) == 8);
static_assert(offsetof(AppDemoEntry, variant) == 14 && offsetof(AppDemoEntry, pos) == 16);

constexpr int kAppDemoEntries = 5;
extern AppDemoEntry AppDemoWork[kAppDemoEntries];

// ---- entry, restart and auto-pilot (unit/pl_appear.cpp) ----------------------------
struct PlWork;
constexpr int kAppStages = 23;
constexpr int kAppGroups = 6;       // entry groups of PlWeightType
constexpr int kAppOrders = 5;       // entry orders within a group

// A stage entry point: position (y a height above the floor), entry kind,
// facing (0 toward the stage centre, else the Y angle facing x 256).
struct PlAppParmRec {
    f32 pos[4];
    s8 kind;
    u8 _11[3];
    s32 facing;
    u8 _18[8];
};
static_assert(sizeof(PlAppParmRec) == 32 && offsetof(PlAppParmRec, kind) == 16 && offsetof(PlAppParmRec, facing) == 20);

extern const PlAppParmRec* const PlAppParm[kAppStages];
extern const u8* const PlAppType[kAppStages];       // [group x 5 + order] -> PlAppParm entry
extern const u8 PlWeightType[0x28][2];              // [type, from 0x15 type - 8][team] -> group
extern const u8 pl_app_rnd_tbl[8][kAppOrders];
extern u8 AppRndPos[2][kAppOrders];
extern u8 AppRndPosPtr[2];
extern const s16 pl_res_pos_tbl[8][2];
extern const s16 pl_respos_stb[8][2];

// The fixed movement values of an entry.
extern const f32 PlApMaxAirSpeed[2];
extern const f32 PlApJumpPower[4];
extern const s16 PlApLandAngle[2];
extern const f32 PlApAirFallSpeed;
extern const f32 PlApAirDashPara[3];                // speed, acceleration, time
extern const s16 PlApJumpAngle[9];
extern const f32 PlApNmlRunSpeed;
extern const f32 PlApStartRunSpeed[8];
extern const f32 PlApAquaMoveSpeed;
extern const f32 PlApStartAquaSpeed[8];
extern const f32 PlApStartRollRate[3];
extern const s16 PlApBoostData[9];

// An obstacle area of a stage: a rectangle, or a circle (radius > 0).
struct PlResArea {
    f32 x0, x1, z0, z1;
    f32 cx, cz, radius;
};
struct PlResAreaList {
    const PlResArea* area;
    s32 count;
};
extern const PlResAreaList pl_res_area_tbl[kAppStages];

// The field (488 to 1448 on X and Z) and its margin version (468 to 1468).
constexpr f32 kFieldLo = 488.0f, kFieldHi = 1448.0f;
constexpr f32 kMarginLo = 468.0f, kMarginHi = 1468.0f;

// The entry's movement values (PlAp* tables), also loaded by the space entry.
void PlApParmSet(PlWork* unit);
void pl_appear_init(PlWork* unit);
void PlRestartPosSet(PlWork* unit);
void pl_restart_pos_ck(PlWork* unit);
void pl_res_p_ck_sub(f32* point, f32 x0, f32 x1, f32 z0, f32 z1);
void PlAppearSub(PlWork* unit);
void pl_app_sub0(PlWork* unit);
void pl_auto_p_sub(PlWork* unit);
s32 pl_app_range_ck(const PlWork* unit);
s32 pl_auto_p_range_ck(const PlWork* unit);
s32 pl_app_range_ck1(const PlWork* unit);
void pl_app_cam_ck(PlWork* unit);
void PlAutoSub(PlWork* unit);
void PlKxAppSet(s32 slot, s32 order);
void PlAppRndPosSet();
