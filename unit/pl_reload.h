// The two ranged weapons' round counters: a shot spends a round, and the
// refill rule of each weapon brings rounds back frame by frame.
#pragma once
#include "platform/types.h"

struct PlWork;

// Refill rules of PlWeaponWork::kind.
constexpr s16 kWeaponMagazine = 0, kWeaponRecharge = 1, kWeaponNoRefill = 2, kWeaponUnlimited = 3;

// Weapon n (0 main, 1 sub) fires: 1 with one round spent, 0 when empty.
s32 PlWeaponCheck(PlWork* unit, s32 n);
// One frame of refill for both weapons.
void PlReloadCheck(PlWork* unit);
