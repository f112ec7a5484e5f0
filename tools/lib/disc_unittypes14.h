// The disc content of unit type 0x11 (motion list 16): its shot motions
// (file 3) and the stance's leg motions (file 0, entries 16 to 18), each the
// stand held over a length longer than the latest frame its families wait
// for. The type strikes with shells only, so it has no hit sets of its own.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x11's own.
const MotionDesc* unittype14_motion(s32 list, s32 file, s32 motion);
