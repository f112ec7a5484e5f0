// The placement lists of the set objects, by stage.
#include "world/stage.h"

const u8* const StageSetTable[kStages] = {};
