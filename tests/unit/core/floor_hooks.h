// The floor of this folder's tests: a plane through the origin with the
// normal in test_floor_normal (unit length; (0, 1, 0) unless a test tilts
// it), published as the stage floor grid by test_floor_publish.
#pragma once
#include "platform/types.h"

extern f32 test_floor_normal[3];
void test_floor_publish();
