// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

void cpVramInit();   // VRAM manager: clear the texture records and page map
