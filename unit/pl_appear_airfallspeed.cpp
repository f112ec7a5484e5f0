// PlApAirFallSpeed of an entry: sideways slide while falling.
#include "unit/pl_appear.h"

const f32 PlApAirFallSpeed = 0.6f;
