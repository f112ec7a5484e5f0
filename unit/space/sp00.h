// Space mech type 0x00: beam saber combos, beam rifle, bazooka, hammer and
// head vulcan.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// The type's bytes in the unit's type area (cleared with the record).
struct Sp00Private {
    f32 leap_point[4];   // the leap's landing point when it has no target
    u8 alt_melee;        // the shield is lost: the alternate boost charge and the leap's hand-over
    s8 hammer_state;     // the exchange with the hammer object
    u8 follow_group;     // the lower motion the head vulcan's upper half copies
    u8 follow_motion;
    ObjWork* hammer;     // the hammer object made by the set-up, null without one
};

constexpr u32 kSp00GunBit = 1u << 22;   // part_bits: the gun in the hand

// The weapon change-over: mode 0 to the melee weapon, any other to the gun.
void sp00_change_mode(PlWork* unit, s32 mode);
// Rolls the body so that its up axis (side 0) or down axis (side nonzero)
// points from the upper body toward the attack target, in one call.
void sp00_mshl00_turn_to_vector(PlWork* unit, s8 side, f32 rate);
