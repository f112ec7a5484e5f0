// PlApStartAquaSpeed of an entry: swim start curve by lever octant.
#include "unit/pl_appear.h"

const f32 PlApStartAquaSpeed[8] = {0.8f, 0.65f, 0.528571f, 0.4375f, 0.22f, 0.4375f, 0.528571f, 0.65f};
