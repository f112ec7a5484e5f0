// The IPU stand-in (picture decoding).
#pragma once
#include "platform/types.h"

void sceIpuInit();
