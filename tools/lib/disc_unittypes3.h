// The disc content of unit types 0x07 and 0x08 (motion list 7): their melee
// (file 2) and shot (file 3) motions, each the stand held over a length
// longer than the latest frame its families test, and the hit sets of the
// melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when the
// list's files there are not these types'.
const MotionDesc* unittype3_motion(s32 list, s32 file, s32 motion);

// The collision blocks with the blade hit sets of types 0x07 and 0x08: lists
// 32 to 40 of collision group 1 in blocks 0x07 and 0x08 (shape ids 140 to
// 148), each a sphere on the right hand large enough to reach a unit within
// the strike range. The blocks' group-1 tables move to 0x4000 so that they
// hold 64 lists (lists 0 to 15 copied unchanged).
std::vector<u8> unittype3_hit_lists(std::vector<u8> blocks);
