// The Brontar kind tables: the per-kind hooks and upper-body state tables,
// the lower-body state table, the action tables that turn an action id into
// the two mode bytes, and the kinds' numbers read at set-up.
#pragma once
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "platform/types.h"

struct PlWork;
using MaFn = void (*)(PlWork* unit);

constexpr int kMaKinds = 11;             // unit types 0x20 to 0x2a
constexpr int kMaActIds = 34;
constexpr int kMaLowerSlots = 48;
constexpr int kMaUpperSlots = 16;
constexpr s8 kMaNone = -2;               // a half without a state
constexpr s8 kMaLacks = -1;              // the kind lacks the action

// The kind index of a unit record (type - 0x20), clamped into the tables.
s32 ma_kind(const PlWork* unit);

// ---- hooks (the kinds' routines) ----
extern const MaFn MASetUp_jmp[kMaKinds];
extern const MaFn MAInit_jmp[kMaKinds];
extern const MaFn MAEffMvBefore_jmp[kMaKinds];
extern const MaFn MAEffMvAfter_jmp[kMaKinds];
extern const MaFn MaDamageInit_jmp[kMaKinds];
extern const MaFn ma_die_set_jmp[kMaKinds];
extern const MaFn ma_die_mov_jmp[kMaKinds + 2];   // 11 the final wait, 12 the immediate removal
extern const MaFn* const MAMove_jmp[kMaKinds];
extern const MaFn Macm_jmp_tbl[kMaLowerSlots];

// ---- actions ----
struct MaActPair {
    s8 upper, lower;
};
extern const MaActPair* const MARMOR_ACT_TBL[kMaActIds];
extern const MaActPair* const MARMOR_SPC_TBL[kMaActIds];

// ---- kind numbers (Ma_PackNo_Tbl: services/sound.h; MaBoundaryData: world/hit_check.h) ----
extern const s8 MaTypeTable[kMaKinds][6];
extern const s8 MaPartsSuu[kMaKinds];
extern const s8 MaOpPartsSuu[kMaKinds];
extern const u32 MaContrastModel[kMaKinds];
extern const u32 MaTransBit[kMaKinds];
extern const s16 MaParamData[kMaKinds][4];
extern const f32 MaHeightData[kMaKinds][3];
extern const s16 MaVitalData[kMaKinds][2];
extern const s16 MaVitalData1[kMaKinds][5][2];
extern const s16 MaWeaponParam[kMaKinds][6];
extern const s16 MaWeaponParam1[kMaKinds][5][6];
extern const f32 MaSightData[kMaKinds];
extern const f32 MaMaxAirSpeed[kMaKinds][2];
extern const f32 MaJumpPower[kMaKinds][4];
extern const s16 MaLandAngle[kMaKinds][2];
extern const f32 MaAirFallSpeed[kMaKinds];
extern const f32 MaAirDashParaTbl[kMaKinds][3];
extern const s16 MaJumpAngle[kMaKinds][9];
extern const f32 MaNmlRunSpeed[kMaKinds];
extern const f32 MaStartRunSpeed[kMaKinds][8];
extern const f32 MaAquaMoveSpeed[kMaKinds];
extern const f32 MaStartAquaSpeed[kMaKinds][8];
extern const f32 MaAquafloatSpeed[kMaKinds];
extern const f32 MaRollSpeed[kMaKinds][3];
extern const s16 MaBoostData[kMaKinds][9];
extern const s16 MaBoostData1[kMaKinds][5][9];
extern const f32 MaSlowRate[kMaKinds][2];
extern const f32 MaStepData[2][4];
extern const f32 MaStageLimitTbl[23][2];
extern const u8 MaWeightType[kMaKinds][2];
extern const f32 MaSlowDistance[kMaKinds][2];

// ---- movement tables ----
namespace brontar {
extern const s8 run_parm_tbl[8][2];
}
extern const u8 ma_move_end[kMaKinds];
extern const u8 ma_jump_parm[kMaKinds][2];
extern const u8 manm_airdash_wait[8];
extern const u8 manm_air_dash_parm[kMaKinds][2];
extern const f32 splash_offset_z_tbl[kMaKinds];
extern const s16 MaRollSpdToNice[kMaKinds];

struct MaStepPara {       // kind 0x21
    s8 step_blend, end_blend, recover_frames, slow_frames, _4, _5, min_frames, max_frames;
    f32 step_speed;
};
struct MaStepPara2 {      // kind 0x29
    s8 step_blend, end_frames, profile_start, profile_frames[3], hold_frame;
    s16 min_hold, max_hold;
    f32 profile_speed[4];
};
extern const MaStepPara MaStepParaTbl[4];
extern const MaStepPara2 MaStepParaTbl2[4];
