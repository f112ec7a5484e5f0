// Space mech type 0x00: beam saber combos, beam rifle, bazooka, hammer and
// head vulcan.
#pragma once
#include "platform/types.h"
#include "unit/pl00_private.h"

struct PlWork;
struct ObjWork;


constexpr u32 kSp00GunBit = 1u << 22;   // part_bits: the gun in the hand

// The weapon change-over: mode 0 to the melee weapon, any other to the gun.
void sp00_change_mode(PlWork* unit, s32 mode);
// Rolls the body so that its up axis (side 0) or down axis (side nonzero)
// points from the upper body toward the attack target, in one call.
void sp00_mshl00_turn_to_vector(PlWork* unit, s8 side, f32 rate);
