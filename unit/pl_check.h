// The transition checks of a ground mech's battle frame: the chain of checks
// of the current act, then the upper body brought in line with the act, water
// entry and exit, and the frame's time rate.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;

// [type]: the two distances of the slow-down (nearest unit, nearest threat).
extern const f32 PlSlowDistance[kMechTypes][2];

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
