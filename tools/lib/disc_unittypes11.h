// The disc content of unit type 0x0d (motion list 12): its melee (file 2) and
// shot (file 3) motions, each the stand held over a length longer than the
// latest frame its families test, and the hit sets of its arm strikes.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x0d's.
const MotionDesc* unittype11_motion(s32 list, s32 file, s32 motion);

// The strike hit sets of type 0x0d: lists 1 to 8 of collision group 1 in
// block 0x0d (shape ids 110 to 117 of the range 110 to 119 kept for the type).
std::vector<u8> unittype11_hit_lists(std::vector<u8> blocks);
