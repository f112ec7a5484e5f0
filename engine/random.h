// The game's two random-number sources. Both step the same 16-bit recurrence:
// t := 3*s mod 65536, H' := t >> 8, L' := (L + H') mod 256, s := H'*256 + L'.
// From the reset value 0x01C3 the sequence has period 43,534. Before RndInit
// both states are 0 and stay 0.
#pragma once
#include "platform/types.h"

extern u16 RandomSeed;   // state of Random
extern u8 Krnd0;         // high byte of the state of Rnd
extern u8 Krnd1;         // low byte of the state of Rnd

void RndInit();
u16 Random();            // the new 16-bit state
u8 Rnd();                // the new low byte
