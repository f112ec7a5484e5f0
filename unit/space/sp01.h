// Space mech type 0x01: beam saber combos, hand rifle, shoulder cannons and
// the shots of the shooting stance.
#pragma once
#include "platform/types.h"

struct PlWork;

// The type's bytes in the unit's type area (cleared with the record).
struct Sp01Private {
    s8 cannon_side;   // the cannon the stance fires next: 0 or 1
};

namespace sp01 {
// The cannons' elevation (`cannon_elev`) stepped toward the attack target by
// at most 0x400 an update, within -0x1000..0x4000; the pivot is the midpoint
// of model nodes 20 and 22, the frame node 20's.
void cannon_dir_calc(PlWork* unit);
}  // namespace sp01
