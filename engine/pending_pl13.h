// The stowed-gun part (set object 11) and the machine gun's magazine parts
// (set object 12) of unit types 0x13 and 0x14 until the stage-object code
// builds them: records on move list 1 that follow their owner's type-area
// bytes `stow_state` and `mag_in_hand` and log what they show.
//
// - The stowed-gun part waits while `stow_state` is 0, takes its first pose
//   for 1 and its second for 0x81; in the first pose it goes back to waiting
//   when the byte returns to 0, and on 0x81 changes to the second pose and
//   clears the byte to 0.
// - Magazine kind 0 (in the hand) shows while `mag_in_hand` is 1; kind 1 (on
//   the gun) shows while the gun is in hand and `mag_in_hand` is 0, and in the
//   update `mag_in_hand` turns 1 makes a kind 2, the empty magazine, which
//   falls (logged only) and is gone after 48 updates.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

constexpr s16 kSet0cDropTime = 48;

// Null for a unit of another type or when pool 1 has no free record.
ObjWork* Set0bSet(PlWork* unit);
// Kind 0 to 2; null for another kind or type or when pool 1 is full.
ObjWork* Set0cSet(PlWork* unit, s32 kind);
