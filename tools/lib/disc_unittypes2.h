// The second set of the unit types' own disc content: type 0x01's stance
// poses (file 0 motions 16 to 18), melee (file 2) and gun (file 3) motions in its motion packs, each the stand held
// over the length its families need (longer than the latest frame they
// test), and the attack hit sets of its melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when this
// set does not hold it.
const MotionDesc* unittype2_motion(s32 list, s32 file, s32 motion);

// The collision blocks with type 0x01's melee hit sets: lists 1, 2 and 5 to
// 10 of collision group 1 in block 0x01, each one attack sphere (ids 60 and
// up) on the right hand large enough to reach a unit within the melee reach,
// live over the motion frames of its swing.
std::vector<u8> unittype2_hit_lists(std::vector<u8> blocks);
