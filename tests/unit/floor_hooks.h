// The floor normal GetFloorVec answers in this folder's tests (unit length;
// (0, 1, 0) unless a test tilts it).
#pragma once
#include "platform/types.h"

extern f32 test_floor_normal[3];
