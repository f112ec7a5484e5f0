// PlApMaxAirSpeed of an entry: maximum air speed and rise speed.
#include "unit/pl_appear.h"

const f32 PlApMaxAirSpeed[2] = {1.2f, 3.0f};
