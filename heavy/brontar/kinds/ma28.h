// Brontar kind 0x28: a Brontar floating on water with a missile arm (model
// node 6, raised a quarter turn in whole degrees for two missiles) and a twin
// beam, both from the upper body.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

constexpr int kMa28ArmNode = 6;

// The arm angle of count-down t (15 to 0): 90 x t / 15 whole degrees.
s32 ma28_arm_angle(f32 t);
// The arm's angle (node 6 about Z).
s32& ma28_arm(PlWork* unit);
// Holds a unit at the water surface (height 0) when it is under water on a
// water stage (not space, not a class stage).
void ma_water_hold(PlWork* unit);

void Ma28_SetUp(PlWork* unit);
void Ma28_Init(PlWork* unit);
void Ma28_EffMoveBefore(PlWork* unit);
void Ma28_EffMoveAfter(PlWork* unit);
void Ma28_DamageInit(PlWork* unit);
void ma28_atck_norm(PlWork* unit);
void ma28_atck_mshl(PlWork* unit);

extern const MaAtckDat Ma28_Atck_Norm_Dat, Ma28_Atck_Mshl_Dat, Ma28_Atck_Sshl_Dat;
extern const MaAtckDat SpMa28_Atck_Norm_Dat, SpMa28_Atck_Mshl_Dat, SpMa28_Atck_Sshl_Dat;
