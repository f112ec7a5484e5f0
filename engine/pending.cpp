#include "engine/pending.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}
