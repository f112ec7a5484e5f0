// Space mech type 0x11: what the unit core calls of its file by name.
#pragma once
#include "platform/types.h"

struct PlWork;

// The cannons' elevation (`cannon_elev`) stepped toward the attack target
// seen from the cannon node (model node 20): at most 0x400 an update, within
// -0x1000..0x4000; 1 when on the target, at a limit or without a target, 0
// while still turning. The space shooting stance calls it for the type too.
s32 Sp11_CannonDirCalc(PlWork* unit);
