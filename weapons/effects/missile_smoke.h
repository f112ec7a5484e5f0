// The smoke trail of rockets and missiles (effect 0x1b): MissileSmokeSet
// (variant 0: each puff runs cells 121 to 136 over 31 frames) and
// MissileSmokeSet2 (variant 1: the odd cells over 7 frames), called every
// frame by a flying shell; a record is spawned only on battle frames that are
// multiples of 6. Null when nothing was spawned.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

ObjWork* MissileSmokeSet(ObjWork* shell);
ObjWork* MissileSmokeSet2(ObjWork* shell);
void efct1b_move(ObjWork* w);
// A puff's cell, active flag and position (the tests read them).
s32 efct1b_cell(const ObjWork* w, s32 puff);
s32 efct1b_active(const ObjWork* w, s32 puff);
const f32* efct1b_pos(const ObjWork* w, s32 puff);
