// Movement and turning of a unit: the ground and air integrators, the boost
// gauge's costs, and the turns toward a goal yaw at a per-type rate.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// [type 0x00 to 0x2a][column]: turn per frame of PlMoveDirY and PlJumpDirY.
extern const s32 PlAtckMoveY[0x2b][5];

// Ground: by speed (slope-corrected), following the floor, with the step test.
void Pl_RateXZ(PlWork* unit, s32 yaw);
void Pl_mvRateXZ(PlWork* unit, s32 yaw);
void Pl_rateRateXZ(PlWork* unit, s32 yaw, f32 speed);
// Air: by speed and speedY, the ceiling, then gravity (times g) or accelY.
void Pl_RateXZ2(PlWork* unit, s32 yaw);
void Pl_mvRateXZ2(PlWork* unit, s32 yaw);
void Pl_RateXZ3(PlWork* unit, s32 yaw, f32 g);
void Pl_mvRateXZ3(PlWork* unit, s32 yaw, f32 g);
void Pl_RateXYZ(PlWork* unit, s32 yaw);
void Pl_SlideXZ(PlWork* unit, s32 yaw, f32 distance);

f32 CalcDistanceXZ(const ObjWork* record, const f32* point);
void Pl_BoostUse(PlWork* unit, s32 kind);
s32 PlAquaFloat(PlWork* unit);

void Roll_y_dist(PlWork* unit, s8 index);
void DirAddInit(PlWork* unit, s32 n);
s32 DirAddMove(PlWork* unit);
void DirAddInit2(PlWork* unit, s32 n);
s32 DirAddMove2(PlWork* unit);
s32 PlMoveDirY(PlWork* unit, s32 selector);
s32 PlJumpDirY(PlWork* unit, s32 selector);
