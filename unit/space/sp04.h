// Space mech type 0x04: what the unit core calls of its file by name.
#pragma once
#include "platform/types.h"

struct PlWork;

namespace sp04 {
// The cannon's elevation (`chest_pitch`) stepped toward the attack target
// seen from the waist (model node 1) turned by the present pitch: at most
// 0x400 an update, within -0x2000..0x2000.
void sorvena_angle(PlWork* unit);
}  // namespace sp04

// The change-over to the gun for the shooting stance, run with the lower
// step byte on each update of the stance's step: 1 once the gun is in the
// hand (at once when it already is), else 0.
s32 Sp04_NicelyExchage(PlWork* unit);
