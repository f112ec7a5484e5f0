// The charge glow of type 0x10's beams (effect 0x24) until the effect itself
// is built: a logging stand-in.
#pragma once
#include "platform/types.h"

struct PlWork;

// Logs "Effect24Set slot S no N" and spawns nothing.
void Effect24Set(PlWork* unit, s32 no);
