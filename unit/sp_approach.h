// Space attack approach: steering toward the attack's target and the reach test.
#pragma once
#include "platform/types.h"

struct PlWork;

// [type 0x00 to 0x2a][move mode 0 to 4]: the largest turn per call.
extern const s32 SpAtckMoveAng[43][5];

// Turns the body (flags 0x01) and the travel direction (0x02) toward the
// approach point of the locked target (modes 1 and 4: toward search_pos);
// 0x80 turns away. 1 once a requested turn reached the point, and 1 at
// once without a target when the target's point is wanted.
s32 SpPlMoveVector(PlWork* unit, s32 mode, s32 flags);
// 0 no usable target, 1 within reach (or touching a large target), 2 beyond.
s32 SpTargetLength(const PlWork* unit, f32 reach);
// [type][attack row]: the melee search reach in space.
extern const f32 (&SpPlNearAtckRange)[21][16];
// The melee target: 1 with near_target, near_hit and near_pos filled when a
// target lies within the row's reach, else 0 with the first two cleared.
s32 SpSearchNearRange(PlWork* unit);
