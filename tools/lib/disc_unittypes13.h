// The disc content of unit type 0x10 (motion list 15): its melee (file 2) and
// beam (file 3) motions and the poses of file 0 its families start, each the
// stand held over a length longer than the latest frame its families test,
// and the hit sets of its body blows.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x10's.
const MotionDesc* unittype13_motion(s32 list, s32 file, s32 motion);

// The strike hit sets of type 0x10: lists 1 and 2 of collision group 1 in
// block 0x10 (shape ids 130 and 131 of the range 130 to 139 kept for the type).
std::vector<u8> unittype13_hit_lists(std::vector<u8> blocks);
