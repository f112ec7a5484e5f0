// PlApBoostData of an entry: boost: gauge, ground and air recharge, delay, five costs.
#include "unit/pl_appear.h"

const s16 PlApBoostData[9] = {4000, 60, 8, 0, 50, 20, 80, 100, 0};
