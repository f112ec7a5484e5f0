// PlApJumpAngle of an entry: jump angles: standing, then the eight lever octants.
#include "unit/pl_appear.h"

const s16 PlApJumpAngle[9] = {16384, 14336, 14336, 14336, 14336, 14336, 14336, 14336, 14336};
