// The disc content of unit type 0x0e (motion list 13): its melee (file 2)
// and shot (file 3) motions, each the stand held over a length longer than
// the latest frame its families test, and the hit sets of its strikes.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x0e's.
const MotionDesc* unittype12_motion(s32 list, s32 file, s32 motion);

// The strike hit sets of type 0x0e: lists 0 to 9 of collision group 1 in
// block 0x0e (shape ids 120 to 129).
std::vector<u8> unittype12_hit_lists(std::vector<u8> blocks);
