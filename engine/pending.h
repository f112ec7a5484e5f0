// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

void cpVramInit();   // VRAM manager: clear the texture records and page map

// DMA packet queue: append a queue word (kind in bits 28-31, address in 0-27)
// to the current frame's queue of a channel; 0 added, -1 refused.
s32 cpDmaAddQueue(u32 entry, s32 channel);
