// The disc content of unit type 0x14 (motion list 19): its melee (file 2)
// and shot (file 3) motions, each the stand held over a length longer than
// the latest frame its families test, and the hit sets of its strikes.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x14's.
const MotionDesc* unittype18_motion(s32 list, s32 file, s32 motion);

// The strike hit sets of type 0x14: lists 1 to 9 of collision group 1 in
// block 0x14 (shape ids 89 to 97).
std::vector<u8> unittype18_hit_lists(std::vector<u8> blocks);
