// The stowed-gun part (set object 11) and the machine gun's magazine parts
// (set object 12) of the hand-gun types until the real parts land: records of
// pool 1 on move list 1 that follow their owner's `stow_state` and
// `mag_in_hand` (Pl14Area, at the same offsets as Pl13Area) and log what they
// would show. They have no model.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The stowed-gun part: waits while `stow_state` is 0; 1 starts its first
// pose (back to waiting when the byte returns to 0), 0x81 its second, which
// it takes by clearing the byte to 0.
ObjWork* Set0bSet(PlWork* owner);
// Magazine part `kind`: 0 the magazine in the hand (shown while
// `mag_in_hand` is 1), 1 the magazine on the gun (shown while the gun is in
// hand and `mag_in_hand` is 0; in the update `mag_in_hand` turns 1 it makes a
// kind 2), 2 the empty magazine falling for 48 updates. Null for another
// kind or with the pool empty.
ObjWork* Set0cSet(PlWork* owner, s32 kind);
