// Unit type 0x05's own disc content: its melee (file 2) and gun and grenade
// (file 3) motions in motion list 5, each the stand held over the length its
// families need (longer than the latest frame they test), and the attack hit
// sets of its melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when this
// set does not hold it.
const MotionDesc* unittype6_motion(s32 list, s32 file, s32 motion);

// The collision blocks with type 0x05's blade hit sets: lists 1 to 11 of
// collision group 1 in block 0x05, each one attack sphere (ids 170 to 180)
// on the right hand large enough to reach a unit within the strike range,
// live over the motion frames of its swing.
std::vector<u8> unittype6_hit_lists(std::vector<u8> blocks);
