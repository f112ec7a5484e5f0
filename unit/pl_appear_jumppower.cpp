// PlApJumpPower of an entry: jump power, thrust, gravity and a fourth value the entry does not read.
#include "unit/pl_appear.h"

const f32 PlApJumpPower[4] = {2.0f, 0.2f, -0.07f, 10.0f};
