// The exhaust flame of missiles (effect 0x1d): two flames that flash wide
// and then stretch in an 11-frame cycle, 5 frames out of step, behind the
// shell along its forward axis, rolled about it to face the eye.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

// One flame effect following the shell (flame kind 0 to 6); null when pool
// 0 is empty or the kind is outside the table.
ObjWork* MissileBoostSet(ObjWork* shell, s32 kind);
void efct1d_move(ObjWork* w);
void efct1d_trans(ObjWork* w);
// A flame's state, cycle counter, visible flag and scale (the tests read them).
s32 efct1d_state(const ObjWork* w, s32 flame);
s32 efct1d_counter(const ObjWork* w, s32 flame);
const f32* efct1d_scale(const ObjWork* w, s32 flame);
