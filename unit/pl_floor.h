// How a ground unit's feet meet the floor after the pose, the stage's water
// and ceilings, and the landing and take-off bookkeeping of attack actions.
#pragma once
#include "platform/types.h"

struct PlWork;

// The foot floor modes by footState (move_kind) 0 to 19.
using PlFloorFn = void (*)(PlWork* unit);
extern const PlFloorFn plfloor_jmp_tbl[20];

void PlFloorCheck(PlWork* unit);
void plfloor_ck_00(PlWork* unit);
void plfloor_ck_01(PlWork* unit);
void plfloor_ck_02(PlWork* unit);
void plfloor_ck_03(PlWork* unit);
void plfloor_ck_xx(PlWork* unit);

// 1 when the world point lies in the stage's water.
s32 WaterInCheck(const f32* point);
// A unit rising into the stage ceiling stops under it: 1 when it did.
s32 PlStageCeilCheck(PlWork* unit);
// `out` = the height, or the stage ceiling when the height lies above it;
// 1 when clipped.
s32 StageCeilCheck(f32* out, f32 height);

// Landing of an attack action: 1 when landed (motion 11 of the hand's group
// on both halves, or on the lower half only).
s32 PlLandCheck(PlWork* unit, s32 lower_only);
void PlJumpParaSet(PlWork* unit);
void PlLandParaSet(PlWork* unit);
