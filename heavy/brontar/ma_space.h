// The space Brontar: the driver of a Brontar's life in a space battle, its
// parameter tables, entrance and auto-pilot toward the battle centre, the
// space transition checks, attack choice and setters, the 34 space movement
// states and the space damage reactions. Routines that share a name with the
// ground driver live in namespace brontar_sp.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;
struct ObjWork;
struct AtckRow;

using MaFn = void (*)(PlWork* unit);
constexpr int kMaSpLowerSlots = 34;
constexpr int kMaSpKinds = 11;   // unit types 0x20 to 0x2a

// ---- driver and the unit core's calls ----
void BrontarMainSpace(PlWork* unit);
void Ma_Init_Space(PlWork* unit);
void CheckSpaceMArmor(PlWork* unit);
void SpMaDamageSet(PlWork* unit, ObjWork* attacker);
void SpMaDamageReset(PlWork* unit);
void SpMaDamageL(PlWork* unit);
void SpMaSetNormal(PlWork* unit, s32 blend);
void SpMaSetNormalU(PlWork* unit, s32 blend);
void SpMaSetNormalL(PlWork* unit, s32 blend);

// ---- space parameter tables (by kind, type - 0x20) ----
extern const f32 SpMaMaxAirSpeed[kMaSpKinds][2];
extern const f32 SpMaJumpPower[kMaSpKinds][4];
extern const f32 SpMaAirDashParaTbl[kMaSpKinds][3];   // speed, acceleration, frames
extern const s16 SpMaJumpAngle[kMaSpKinds];
extern const f32 SpMaNmlRunSpeed[kMaSpKinds];
extern const f32 SpMaRollSpeed[kMaSpKinds][3];
extern const s16 SpMaMaxRollSpeed[kMaSpKinds];
extern const s16 SpMaRollSpeedZ[kMaSpKinds];
extern const f32 SpMaRollCenterHeight[kMaSpKinds];
extern const s16 SpMaBoostData[kMaSpKinds][8];
extern const s16 SpMaBoostData1[kMaSpKinds][5][8];
extern const f32 SpMaStepData[2][4];
// (search_near, search_far) by weapon-kind byte and kind.
extern const f32 SpMaDistArea[5][kMaSpKinds][2];

// ---- space attack tables (by kind) ----
extern const MaAtckDat SpMaAtDat_Sword[kMaSpKinds];
extern const MaAtckDat SpMaAtDat_Gun[kMaSpKinds];
extern const MaAtckDat SpMaAtDat_Sub[kMaSpKinds];
extern const MaAtckDat SpMa21_Atck_Norm_Dat, SpMa21_Atck_Mshl_Dat, SpMa21_Atck_Sshl_Dat;

// ---- space movement states ----
extern const MaFn SpMacm_jmp_tbl[kMaSpLowerSlots];

namespace brontar_sp {
// Driver.
extern const MaFn ma_main_jmp[4];
extern const MaFn mamove_jmp[5];
void ma_move(PlWork* unit);
void ma_die(PlWork* unit);
void mamv_init(PlWork* unit);
void mamv_appear(PlWork* unit);
void mamv_wait(PlWork* unit);
void mamv_move(PlWork* unit);
void mamv_clear(PlWork* unit);
void ma_move_sub(PlWork* unit);
void ck_counter(PlWork* unit);
// Parameters, entrance and auto-pilot.
void ma_parmset(PlWork* unit);
void ma_parmset1(PlWork* unit);
void ma_appear_init(PlWork* unit);
void ma_appear_sub(PlWork* unit);
void ma_app_sub0(PlWork* unit);
s32 ma_app_range_ck(const PlWork* unit);
s32 ma_auto_p_range_ck(const PlWork* unit);
s32 ma_up_check(PlWork* unit, f32 ahead, f32 up);
void ma_auto_sub(PlWork* unit);
void ma_auto_p_sub(PlWork* unit);

// Checks (each returns nonzero when it changed the action).
extern const MaFn macheckL_jmp[kMaSpLowerSlots];
void ma_check_Upper(PlWork* unit);
s32 Ckspma_ToFly(PlWork* unit);
s32 Ckspma_FlyBoostOn(PlWork* unit);
s32 Ckspma_FlyBoostOff(PlWork* unit);
s32 Ckspma_ToMove(PlWork* unit);
s32 Ckspma_MoveStop(PlWork* unit);
s32 Ckspma_ToUp(PlWork* unit);
s32 Ckspma_ToBelow(PlWork* unit);
s32 Ckspma_UpStop(PlWork* unit);
s32 Ckspma_BelowStop(PlWork* unit);
s32 Ckspma_ToStep(PlWork* unit);
s32 Ckspma_ToFBoost(PlWork* unit);
s32 Ckspma_ToFBoostEnd(PlWork* unit);
s32 Ckspma_ToShoot(PlWork* unit);
s32 Ckspma_EndShoot(PlWork* unit);
s32 Ckspma_ToAttack(PlWork* unit);
s32 at_type_check0(PlWork* unit, const MaAtckDat& table);
s32 at_type_check1(PlWork* unit, const MaAtckDat& table);

// Movement-state tables.
extern const s8 run_parm_tbl[8][2];
extern const f32 atck_turn_rate[8];
extern const u8 ma_move_end[kMaSpKinds];
extern const u8 ma_jump_parm[kMaSpKinds][2];
extern const u8 manm_air_dash_parm[kMaSpKinds][2];
extern const u8 masp_f_bst_wait[8];
extern const u8 masp_sht_hokan[kMaSpKinds][2];
struct SpStepPara {
    s8 step_blend, _1, slow_frames, _3, min_frames, max_frames;
    f32 step_speed;
};
extern const SpStepPara SpMaStepParaTbl[8];
extern const f32 vec_dir_tbl[8][4];

// Damage reactions.
extern const f32 dm_hit_nuki_tbl[5];
void ma_zuri_set(PlWork* unit, const AtckRow* row);
void ma_butt_set(PlWork* unit, const AtckRow* row);
void ma_zuri_mov(PlWork* unit);
void ma_butt_mov(PlWork* unit);
}  // namespace brontar_sp

#define KX_MASP_STATES(X)                                                                                     \
    X(masp_footwork) X(masp_fly) X(masp_fly_boost) X(masp_move_bgn) X(masp_move) X(masp_move_end)             \
    X(masp_up_bgn) X(masp_up) X(masp_up_end) X(masp_step_bgn) X(masp_step) X(masp_step_end) X(masp_f_bst_bgn) \
    X(masp_f_bst) X(masp_f_bst_end) X(masp_sht_bgn) X(masp_sht) X(masp_sht_end) X(masp_below_bgn)            \
    X(masp_below) X(masp_below_end)
namespace brontar_sp {
#define KX_MASP_DECLARE(name) void name(PlWork* unit);
KX_MASP_STATES(KX_MASP_DECLARE)
#undef KX_MASP_DECLARE
void madmg_damage(PlWork* unit);
void madie_die(PlWork* unit);
}  // namespace brontar_sp
