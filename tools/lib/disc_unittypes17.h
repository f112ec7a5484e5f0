// The disc content of unit type 0x13 (motion list 18): its melee motions
// (file 2) and shot motions (file 3), each the stand held over a length its
// families' frames fit in, and the attack hit sets of its melee hits
// (collision block 0x13, shape ids 159 up).
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_motion.h"

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x13's.
const MotionDesc* unittype17_motion(s32 list, s32 file, s32 motion);
// Adds type 0x13's hit sets to the collision blocks.
std::vector<u8> unittype17_hit_lists(std::vector<u8> blocks);
