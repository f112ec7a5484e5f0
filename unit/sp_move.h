// The space unit frame: the per-frame driver of a space battle's mechs and
// their life cycle, the space parameters, entry, restart and return into the
// free area, the transition and command checks, the common space actions,
// the hit reactions and the movement and turning helpers over the base
// matrix. Routines that share a name with the ground frame's live in
// namespace space.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_move.h"

struct PlWork;
struct ObjWork;
struct AtckRow;

constexpr s16 kSpBoostFull = 4000;
constexpr f32 kSpFreeRadius = 450.0f;     // the free area: a sphere about the battle centre
constexpr f32 kSpAppearRange = 420.0f;    // an entry or a return ends inside this

// ---- per-type tables (unit/sp_parm_tbl.cpp) ---------------------------------------------
extern const f32 SpMaxAirSpeed[kMechTypes][2];      // maxAirSpeed, maxRiseSpeed
extern const f32 SpJumpPower[kMechTypes][4];        // jumpPower, jumpThrust, gravity, riseParam
extern const f32 SpAirDashParaTbl[kMechTypes][3];   // speed, accel, time
extern const s16 SpJumpAngle[kMechTypes];
extern const f32 SpNmlRunSpeed[kMechTypes];
extern const f32 SpRollSpeed[kMechTypes][3];
extern const s16 SpMaxRollSpeed[kMechTypes];
extern const s16 SpRollSpeedZ[kMechTypes];
extern const s16 SpBoostData[kMechTypes][8];        // max, regen, regen in the air, delay, costs 0-3
extern const s16 SpBoostData1[kMechTypes][5][8];    // the same by campaign loadout level
extern const f32 SpStepData[kMechTypes][4];         // near, mid, degrees mid, degrees far
extern const f32 SpRollCenterHeight[kMechTypes];


// ---- dispatch ------------------------------------------------------------------------------
extern const PlActFn PlspL_jmp_tbl[48];
extern const PlActFn PlspU_jmp_tbl[48];
extern const PlActFn* const SpMoveL_jmp[kMechTypes];
extern const PlActFn* const SpMoveU_jmp[kMechTypes];

void PlayerMoveSpace();
void Pl_Init_Space(PlWork* unit);
void CheckSpacePlayer(PlWork* unit);

namespace space {
extern const f32 pl_res_pos_tbl[8][2];   // restart bearings, radius 1200
extern const PlActFn plmain_jmp[4];
extern const PlActFn plmove_jmp[5];
extern const PlActFn plcheckL_jmp[64];
void player_main(PlWork* unit);
void pl_move(PlWork* unit);
void pl_die(PlWork* unit);
void pl_erase(PlWork* unit);
void plmv_init(PlWork* unit);
void plmv_appear(PlWork* unit);
void plmv_wait(PlWork* unit);
void plmv_move(PlWork* unit);
void plmv_clear(PlWork* unit);
void pl_move_sub(PlWork* unit);
void ck_counter(PlWork* unit);
void pl_parmset(PlWork* unit);
void pl_parmset1(PlWork* unit);
void pl_appear_init(PlWork* unit);
}  // namespace space

// ---- entry, restart, return (unit/sp_appear.cpp) --------------------------------------------
void SpPlRestartPosSet(PlWork* unit);
void SpAppearSub(PlWork* unit);
void SpAutoSub(PlWork* unit);
namespace space {
s32 pl_app_range_ck(const PlWork* unit);
s32 pl_auto_p_range_ck(const PlWork* unit);
void pl_app_sub0(PlWork* unit);
void pl_auto_p_sub(PlWork* unit);
}  // namespace space

// ---- command checks and footwork (unit/sp_check.cpp) -------------------------------------------
s32 Cksp_ToMove(PlWork* unit);
s32 Cksp_MoveStop(PlWork* unit);
s32 Cksp_ToUp(PlWork* unit);
s32 Cksp_UpStop(PlWork* unit);
s32 Cksp_ToBelow(PlWork* unit);
s32 Cksp_BelowStop(PlWork* unit);
s32 Cksp_ToStep(PlWork* unit);
s32 Cksp_ToFBoost(PlWork* unit);
s32 Cksp_ToFBoostEnd(PlWork* unit);
s32 Cksp_ToShoot(PlWork* unit);
s32 Cksp_EndShoot(PlWork* unit);
s32 Cksp_ShootLever(PlWork* unit);
s32 Cksp_ToAttack(PlWork* unit);
void SpSetFWorkU(PlWork* unit);
void SpSetFWorkU2(PlWork* unit, s32 blend);
void SpSetFWorkL(PlWork* unit, s32 blend);

// ---- movement and turning helpers (unit/sp_vector.cpp) ------------------------------------------
void SpMakePlBaseMat(PlWork* unit);
void SpGetPlFrontVector(const PlWork* unit, f32* out);
void SpPlTurnAY(PlWork* unit, s32 angle);
s32 SpPlTurnToPointAng(PlWork* unit, const f32* point, s32 max_angle);
void SpPlTurnToPointRate(PlWork* unit, const f32* point, f32 rate);
void SpPlTurnToVectorRate(PlWork* unit, const f32* dir, f32 rate);
void SpPlTurnToPointCamYRate(PlWork* unit, const f32* point, f32 rate);
s32 SpPlTurnToPointCamYAng(PlWork* unit, const f32* point, s32 max_angle);
void SpPlTurnToVectorCamYRate(PlWork* unit, const f32* dir, f32 rate);
s32 SpPlTurnToVectorCamYAng(PlWork* unit, const f32* dir, s32 max_angle);
void SpPlTurnToVectorVecYRate(PlWork* unit, const f32* dir, const f32* up, f32 rate);
s32 SpPlVectorTurnToPointAng(PlWork* unit, f32* vector, const f32* point, s32 max_angle);
void SpPlVectorTurnToVectorCamXZRate(PlWork* unit, f32* vector, const f32* goal, f32 rate);
void Sp_Rate(PlWork* unit, const f32* dir);
s32 Sp_Rate_G(PlWork* unit, const f32* dir);
void Sp_mvRate(PlWork* unit, const f32* dir);
void Sp_mvRate2(PlWork* unit, const f32* dir, f32 speed);
void SpMergePlMoveVec(PlWork* unit);
s32 SpCalcLeverRadio(PlWork* unit, u16 pad);
// The camera of the unit's slot: its matrix rows (+X, up, front, eye).
const f32 (*sp_cam_mtx(const PlWork* unit))[4];

// ---- hit reactions (unit/sp_damage.cpp) -------------------------------------------------------
extern const f32 sp_zuri_pow_tbl[8];
extern const f32 sp_butt_pow_tbl[8];
void SpDamageSet(PlWork* unit, ObjWork* attacker);
void SpDamageL(PlWork* unit);
s32 SpDamageSetSub(PlWork* unit, const AtckRow* row);
s32 SpDamageDirCalc(const PlWork* unit, s32 which, s32 mode);
