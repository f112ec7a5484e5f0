// Homing: the boost homing of dashing and boosting units toward their lock,
// the shell homing that turns a flying object toward a point or its target
// shape, and the warnings a homing shell gives the unit it flies at.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

extern const f32 pl_homing_ofst[21];

// Splits the speeds by the elevation toward the locked object.
void PlBoostHoming(PlWork* unit, f32 speed_h, f32 speed_v);
void PlBoostHomingLimit(PlWork* unit, s32 limit, f32 speed_h, f32 speed_v);
// Turns the object's direction vector toward the point by at most `limit`;
// 1 when the turn was limited.
s32 PlsHomingSub(ObjWork* object, const f32* point, s32 limit);
// PlsHomingSub, then the warning of the target.
s32 HomingSub(ObjWork* object, const f32* point, s32 limit);
// The horizontal turn only, then the warning.
s32 HomingSubXZ(ObjWork* object, const f32* point, s32 limit);
// Turns the matrix (local +y the flight direction) toward the object's
// target shape; 0 when there is no target or it was dropped.
s32 HomingY(ObjWork* object, f32 (*matrix)[4], s32 limit);
// Warning bits in the unit the object's target belongs to.
void ShellDangerSet(ObjWork* object);
void PlShellDangerSet(ObjWork* object);
