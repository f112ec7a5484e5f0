// The salvo shell of type 0x0c's main weapon (six shells from one parameter
// row) until the shell itself is built: a logging stand-in.
#pragma once
#include "platform/types.h"

struct ObjWork;

// Logs "Shl08Set slot S row R" and spawns nothing (returns null).
ObjWork* Shl08Set(ObjWork* shooter, s32 row);
