// The fifth set of the unit types' own disc content: type 0x04's stance
// poses (file 0 motions 16 to 18), blade (file 2) and gun, grenade and pod
// (file 3) motions in its motion packs, each the stand held over the length
// its families need (longer than the latest frame they test), and the attack
// hit sets of its blade motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when this
// set does not hold it.
const MotionDesc* unittype5_motion(s32 list, s32 file, s32 motion);

// The collision blocks with type 0x04's blade hit sets: lists 4, 6, 8, 32 to
// 35, 37 and 39 of collision group 1 in block 0x04 (its group-1 table moved
// to 0x4000 to hold lists past 15), each one attack sphere (ids 150 and up)
// on the right hand large enough to reach a unit within the melee reach,
// live over the motion frames of its swing.
std::vector<u8> unittype5_hit_lists(std::vector<u8> blocks);
