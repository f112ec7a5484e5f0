// The effects of stage props (weapons/effects/stage_props.cpp).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"

// Stage set-up on stages 10, 14, 15 and 16: the prop lights of the stage's
// rows (stage 14's rows 0 to 3 only while bit 1 of the stage set-up flags is
// set), bound to group 3 of the stage's model table entry.
void Efct12Set();
// A stage object starting to sink: one dust effect per point of the
// footprint of `kind` (0 to 3).
void Efct28Set(ObjWork* object, s32 kind);
// A stage object's burst at row `row` (0 to 27) of its frame; `third` is kept
// in parameter byte 1.
void Efct31Set(ObjWork* object, s32 row, s32 third);
// Fragment 0, 1 or 2 of a broken shield (parts 2, 1, 0 of group 1 of its
// model table entry); the record, or null.
ObjWork* ShieldBreakSet(ObjWork* shield, s32 fragment);

void efct12_move(ObjWork* w);
void efct28_move(ObjWork* w);
void efct31_move(ObjWork* w);
void efct2c_move(ObjWork* w);
void efct_prop_trace(const ObjWork* w, char* out, std::size_t n);
// What the tests read: a fragment's life, a prop row's pulse.
f32 efct2c_life(const ObjWork* w);
f32 efct12_pulse(const ObjWork* w);
