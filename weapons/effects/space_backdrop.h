// The space backdrop 0x1a (weapons/effects/space_backdrop.cpp).
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

// Stage set-up on stages 12 to 16: the dust record (list 3) and the sun
// (kind 22, head of list 6); nothing on other stages.
void Efct1aSet();
void efct1a_move(ObjWork* w);
// The lowest n bits of a Random() draw in reversed order.
u16 rev_random(s32 n);

// What the tests read: the sun's glare level of a unit slot, the motes in
// use in a view's pool, a view's dust centre, and whether a record is the sun.
f32 efct1a_glare(const ObjWork* sun, s32 slot);
s32 efct1a_dust_count(s32 view);
const f32* efct1a_dust_centre(const ObjWork* dust, s32 view);
bool efct1a_is_sun(const ObjWork* w);
