// The disc content of unit type 0x12 (motion list 17): its shot motions
// (file 3), each the stand held over a length longer than its families wait
// for, and the 32 entries of its group 2 (file 2), which no family starts.
// The type strikes with no motion (its weapons are shells and its remote
// hands), so it registers no attack hit sets.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

// The motion `motion` of file `file` in mech list `list`, or null when it
// is not one of type 0x12's.
const MotionDesc* unittype15_motion(s32 list, s32 file, s32 motion);
