// The disc content of unit types 0x09 and 0x0a (motion lists 8 and 9): their
// melee (file 2) and shot (file 3) motions, each the stand held over a length
// longer than the latest frame its families test, and the hit sets of the
// melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of types 0x09 and 0x0a.
const MotionDesc* unittype8_motion(s32 list, s32 file, s32 motion);

// The weapon hit sets of the two types: lists 32 to 40 of collision group 1
// in block 0x09 (shape ids 200 to 208) and lists 32 to 41 in block 0x0a (ids
// 210 to 219), each a sphere on the right hand large enough to reach a unit
// within the strike range. Each block's group-1 table moves to 0x5800 so
// that it holds 64 lists. List 42 of both blocks is the guard's shield.
std::vector<u8> unittype8_hit_lists(std::vector<u8> blocks);

// The group-1 list the ground guard motions of both types register.
constexpr u8 kUnittype8GuardList = 42;
// Adds the guard's shield (shape id 220: a shield sphere of radius 9 at
// (0, 2, 0) on node 2, enclosing the body's damage sphere, live while its
// motion plays) to group-1 list `list` of collision block `block` (0x09 or
// 0x0a), after the shapes already there. The block's group-1 table must be at
// 0x5800.
void unittype8_guard_shield(std::vector<u8>& blocks, std::size_t block, u8 list);
