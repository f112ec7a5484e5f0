// The scenes' set pieces: pool-1 records of kind 18 spawned by the cutscene
// script, run by the routine of their number byte.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kSrDemoRoutines = 0x13;

extern const ObjFunc SrDemoSetRoutineTbl[kSrDemoRoutines];
