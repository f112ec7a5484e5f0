// PlApAirDashPara of an entry: air dash: speed, acceleration, time.
#include "unit/pl_appear.h"

const f32 PlApAirDashPara[3] = {5.0f, -0.04f, 30.0f};
