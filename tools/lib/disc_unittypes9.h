// The disc content of unit type 0x0b (motion list 10): its saber motions
// (file 2) and its gun motions (file 3), each the stand held over a length
// longer than the latest frame its families test, and the saber's hit sets
// of the strikes.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x0b's.
const MotionDesc* unittype9_motion(s32 list, s32 file, s32 motion);

// The saber hit sets of type 0x0b: lists 32 to 41 of collision group 1 in
// block 0x0b (shape ids 220 to 229), each a sphere on the right hand large
// enough to reach a unit within the strike range. The block's group-1 table
// moves to 0x5800 so that it holds 64 lists (lists 0 to 15 copied unchanged).
std::vector<u8> unittype9_hit_lists(std::vector<u8> blocks);
