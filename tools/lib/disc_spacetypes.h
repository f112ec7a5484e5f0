// The space unit types' own disc content: the melee (file 2) and weapon
// (file 3) motions of the lists of types 0x00 to 0x0b, 0x11 and 0x12 in the space motion
// packs, each the stand held over the length its families need (longer than
// the latest frame they test), and the attack hit sets their melee motions
// register.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in the space pack of mech list `list`,
// or null when the list's files there are the common ones.
const MotionDesc* spacetype_motion(s32 list, s32 file, s32 motion);

// The collision blocks (the hit pack's entry 0) with the space melee hit sets
// of types 0x01 (group-1 lists 16 to 23 of block 0x01), 0x02 (lists 23, 24
// and 48 to 54 of block 0x02), 0x03 (lists 16 to 22 of block 0x03) and 0x04
// (lists 22, 48 to 52, 55 and 56 of block 0x04) and 0x05 (lists 18, 21 to
// 23, 25, 26, 48, 49, 51, 56 and 59 of block 0x05): one attack sphere on the right hand each, shape
// ids from 100, live over the swing's frames. A block whose group-1 table
// holds fewer than 64 lists has it moved to 0x4000 first (lists 0 to 15 copied).
std::vector<u8> spacetype_hit_lists(std::vector<u8> blocks);
