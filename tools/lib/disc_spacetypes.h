// The space unit types' own disc content: the melee (file 2) and weapon
// (file 3) motions of type 0x00's list in the space motion pack, each the
// stand held over the length its families need (longer than the latest frame
// they test).
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

// The motion `motion` of file `file` in the space pack of mech list `list`,
// or null when the list's files there are the common ones.
const MotionDesc* spacetype_motion(s32 list, s32 file, s32 motion);
