// Brontar kind 0x21: a light Brontar with a turret cannon (turret node 19,
// barrel node 20), a ground and air charge, three cannon shots and a
// shooting stance.
#pragma once
#include "platform/types.h"

struct PlWork;

// The kind's bytes of the unit's type area.
struct Ma21Scratch {
    s32 turret_yaw;      // turret bearing on the body, within -0x2000 to 0x2000
    f32 recoil_speed;    // space recoil drift per frame
    f32 recoil_accel;
    f32 recoil_dir[4];
};
Ma21Scratch* ma21_scratch(PlWork* unit);

extern const f32 ma21_cannon_vec[4];

void Ma21_SetUp(PlWork* unit);
void Ma21_Init(PlWork* unit);
void Ma21_EffMoveBefore(PlWork* unit);
void Ma21_EffMoveAfter(PlWork* unit);
void Ma21_DamageInit(PlWork* unit);

// 1 while the barrel still turns, 0 once aimed or held at a limit (ground).
s32 cannon_dir_calc(PlWork* unit);
// 1 once aimed, at a limit or without a target (space).
s32 sp_cannon_dir_calc(PlWork* unit);
// 1 once aimed, at a limit or without a target.
s32 cannon_turn_calc(PlWork* unit);
void bound_calc(PlWork* unit);

void ma21_atck_norm(PlWork* unit);
void ma21_atck_mshl(PlWork* unit);
void ma21_atck_sshl(PlWork* unit);
void ma21_nicely(PlWork* unit);
void ma21_gnicely_set(PlWork* unit);

// Space: the charge (upper mode 3), the cannon shots (4) and the stance shot (8).
void sp21_atck_norm(PlWork* unit);
void sp21_atck_mshl(PlWork* unit);
void sp21_nicely(PlWork* unit);
