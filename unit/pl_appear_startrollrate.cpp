// PlApStartRollRate of an entry: roll rates.
#include "unit/pl_appear.h"

const f32 PlApStartRollRate[3] = {0.0333333f, 0.05f, 0.025f};
