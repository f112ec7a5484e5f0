// PlApLandAngle of an entry: steepest floors a falling unit lands on.
#include "unit/pl_appear.h"

const s16 PlApLandAngle[2] = {10240, 8192};
