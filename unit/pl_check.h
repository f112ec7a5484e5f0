// The transition checks of a ground mech's battle frame: the chain of checks
// of the current act, then the upper body brought in line with the act, water
// entry and exit, and the frame's time rate.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;

// [type]: the two distances of the slow-down (nearest unit, nearest threat).
extern const f32 PlSlowDistance[kMechTypes][2];

// [double-tap bits]: the step direction as lever bits, -1 contradictory.
extern const s8 step_dir_tbl[16];

// The single checks: 1 when the check started its act or took the frame.
s32 Ckpl_Ashimoto(PlWork* unit);
s32 Ckpl_ToRun(PlWork* unit);
s32 Ckpl_RunStop(PlWork* unit);
s32 Ckpl_ToJump(PlWork* unit);
s32 Ckpl_ToAirDash(PlWork* unit);
s32 Ckpl_ToAirDashEnd(PlWork* unit);
s32 Ckpl_ToStep(PlWork* unit);
s32 Ckpl_BoostOff(PlWork* unit);
s32 Ckpl_BoostOn(PlWork* unit);
s32 Ckpl_BoostNew(PlWork* unit);
s32 Ckpl_ToShoot(PlWork* unit);
s32 Ckpl_EndShoot(PlWork* unit);
s32 Ckpl_TouchDown(PlWork* unit);
s32 Ckpl_TouchDown2(PlWork* unit);
s32 Ckpl_ToAquaMove(PlWork* unit);
s32 Ckpl_AquaMoveStop(PlWork* unit);
s32 Ckpl_ShootLever(PlWork* unit);

void ckck_fwork(PlWork* unit);
void ckck_run_bgn(PlWork* unit);
void ckck_run(PlWork* unit);
void ckck_run_end(PlWork* unit);
void ckck_jump_bgn(PlWork* unit);
void ckck_jump_boost(PlWork* unit);
void ckck_jump_fall(PlWork* unit);
void ckck_jump_end(PlWork* unit);
void ckck_sht_g_bgn(PlWork* unit);
void ckck_sht_g(PlWork* unit);
void ckck_sht_g_end(PlWork* unit);
void ckck_step_bgn(PlWork* unit);
void ckck_step(PlWork* unit);
void ckck_step_end(PlWork* unit);
void ckck_air_dash_bgn(PlWork* unit);
void ckck_air_dash(PlWork* unit);
void ckck_air_dash_end(PlWork* unit);
void ckck_fall(PlWork* unit);
void ckck_aqua_bgn(PlWork* unit);
void ckck_aqua_run(PlWork* unit);
void ckck_aqua_end(PlWork* unit);
void ckck_damage(PlWork* unit);
void ckck_die(PlWork* unit);

void pl_check_ride(PlWork* unit);
void pl_check_Upper(PlWork* unit);
void pl_check_aqua(PlWork* unit);
void pl_check_slow(PlWork* unit);
