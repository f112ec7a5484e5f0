// The music change (set object 2) and the finishing-blow cue (set object 10).
#pragma once
#include "platform/types.h"

struct ObjWork;
// Fades the battle music out and, 120 updates later, starts music `music`
// (a negative number only fades out). Null when the pool is empty.
ObjWork* Set02Set(s32 music);
// Sounds cue 0 (common sound 24) or 1 (15) at `record` once the battle end
// shows its result text. Null when the pool is empty.
ObjWork* Set0aSet(ObjWork* record, s32 cue);
