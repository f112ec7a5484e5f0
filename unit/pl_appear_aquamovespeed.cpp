// PlApAquaMoveSpeed of an entry: swim speed.
#include "unit/pl_appear.h"

const f32 PlApAquaMoveSpeed = 3.6f;
