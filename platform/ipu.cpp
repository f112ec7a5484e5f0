#include "platform/ipu.h"

// Reset of the decoder; the decoder itself comes with the picture streams.
void sceIpuInit() {}
