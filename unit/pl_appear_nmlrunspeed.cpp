// PlApNmlRunSpeed of an entry: run speed.
#include "unit/pl_appear.h"

const f32 PlApNmlRunSpeed = 0.7087f;
