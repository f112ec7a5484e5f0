// The effects of the sortie demos (weapons/effects/demo_effects.cpp).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"

// Two smoke clouds at a point (four floats, copied), variant 0 or 1: the
// catapult's (180 updates) and a tank's (60, in the stage's dust colour).
void CatapultSmokeSet(const f32* position, s32 variant);
void TankSmokeSet(const f32* position, s32 variant);
// A tracer from a gun object's world matrix, along its local Y.
void DemoVulcanSet(ObjWork* parent);

// The opening's muzzle flash from the unit's right hand: three works of
// muzzle row 0 (the only row), drawn with the opening's flash sheet.
struct PlWork;
void DemoMuzzleFlashSet(PlWork* unit, s32 muzzle);

void pefct0c_move(ObjWork* w);
void efct2f_move(ObjWork* w);
void efct30_move(ObjWork* w);
void efct33_move(ObjWork* w);
void efct_demo_trace(const ObjWork* w, char* out, std::size_t n);
