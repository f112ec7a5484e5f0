// PlApStartRunSpeed of an entry: run start curve by lever octant.
#include "unit/pl_appear.h"

const f32 PlApStartRunSpeed[8] = {0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f};
