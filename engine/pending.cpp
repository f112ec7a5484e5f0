#include "engine/pending.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}

KX_PENDING s32 cpDmaAddQueue(u32, s32) { return 0; }
