// The held-weapon part of unit types 0x09 and 0x0a (set object 3) until the
// stage-object code builds it: a record on move list 2 (after the units)
// that reads its owner's grip request every update and logs it as hand,
// grip position and spin.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The part of `unit` (sub-kind = unit type - 9); null for any other type or
// when pool 0 has no free record.
ObjWork* Set03Set(PlWork* unit);
