// What space types 0x09 and 0x0a share: the held part's byte (`part_hold`,
// the ground file's `grip_req`), the beam rifle of slot 1 in its standing,
// boosting and turning forms, and the spinning part of lower slot 2. A
// `HandType` gives what the two types do differently.
#pragma once
#include "platform/types.h"
#include "unit/pl_motion.h"

struct PlWork;

namespace sphand {

// How the part is held (hand bits 0-1, grip bits 2-4, spin bit 5).
constexpr s8 kHoldReady = 5, kHoldSecond = 10, kHoldHigh = 18, kHoldSpin = 42;
constexpr u32 kHideBit = 1u << 20;   // part_bits: the part not shown (the gun in the hand)
constexpr u8 kSpinHit = 0x04;        // hit_mode: a shield that stops the spin reports it

struct HandType {
    const char* tag;        // the trace name ("sp09")
    bool norm_hands_set;    // the standing form's init sets aim_both_hands, and its aimed poses only clear it on variant 2
    s8 draw_no_target;      // the upper forms' hand-back when the draw ends without a target
    s8 turn_no_target;      // the turning form's end blend then
    bool turn_stop;         // the turning form's move stops at a negative speed (else it coasts)
    bool clear_guard;       // the sub weapon clears the guard's two words at its start
};

void hold(PlWork* unit, s8 h);
// A melee family started with the rifle in hand hands it back first: step 1
// and the upper melee motion `m`; true then (the family waits for it).
bool rifle_first(PlWork* unit, s32 m);
s8 held(const PlWork* unit);
// The gun put away and the part shown, held `h`.
void stow(PlWork* unit, s8 h);

// Upper slot 1: the standing (or moving) form, `boost` the forward-boost form.
void rifle_upper(PlWork* unit, const HandType& t, bool boost);
// Lower slot 1: the whole-body turning form.
void rifle_turn(PlWork* unit, const HandType& t);
// Lower slot 2: the spinning part.
void spin_sub(PlWork* unit, const HandType& t);
// Group 3 of both types' motion lists (unit/space/sp09.cpp).
extern const PlMotEntry weapon_list[16];


}  // namespace sphand
