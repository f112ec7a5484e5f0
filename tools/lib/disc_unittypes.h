// The unit types' own motions in the mech motion packs of the test disc: the
// melee (file 2) and shot (file 3) motions of type 0x02's list, each the
// stand held over the length its families need (longer than the latest frame
// they test).
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

// The motion `motion` of file `file` in mech list `list`, or null when the
// list's files there are the common ones.
const MotionDesc* unittype_motion(s32 list, s32 file, s32 motion);
