// The disc content of unit type 0x06 (motion list 6): its melee (file 2)
// and shot and whip (file 3) motions, each the stand held over a length
// longer than the latest frame its families test, and the blade's hit sets
// of the melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x06's.
const MotionDesc* unittype7_motion(s32 list, s32 file, s32 motion);

// The blade hit sets of type 0x06: lists 32 to 40 of collision group 1 in
// block 0x06 (shape ids 190 to 198 of the range 190 to 209 kept for the
// type), each a sphere on the right hand large enough to reach a unit within
// the strike range. The block's group-1 table moves to 0x5800 (past the
// shape rows) so that it holds 64 lists (lists 0 to 15 copied unchanged).
// List 4 of collision group 2 of the same block: the whip segments' attack
// sphere (shape id 199) on the segment's own matrix.
std::vector<u8> unittype7_hit_lists(std::vector<u8> blocks);
