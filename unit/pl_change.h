// The unit change of the campaign and type 0x13's change to its gun.
#pragma once
#include "platform/types.h"

struct PlWork;

// The record of a destroyed human unit becomes a fresh unit of the type and
// variant already in its configuration, keeping its battle statistics.
void PlNorikaeParaSet(PlWork* unit);
// Type 0x13 draws its gun before its stance (stepped by the lower phase
// byte): 1 once the gun is in hand and the draw motion has ended. The type's
// file (unit/ground/pl13_data.cpp) holds it.
s32 Pl13_NicelyExchage(PlWork* unit);
