// The fourth set of the unit types' own disc content: type 0x03's melee
// (file 2) and gun and throw (file 3) motions in its motion packs, each the
// stand held over the length its families need (longer than the latest frame
// they test), and the attack hit sets of its melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when this
// set does not hold it.
const MotionDesc* unittype4_motion(s32 list, s32 file, s32 motion);

// The collision blocks with type 0x03's melee hit sets: lists 0 to 8 of
// collision group 1 in block 0x03, each one attack sphere (ids 80 to 88) on
// the right hand large enough to reach a unit within the melee reach, live
// over the motion frames of its strike.
std::vector<u8> unittype4_hit_lists(std::vector<u8> blocks);
