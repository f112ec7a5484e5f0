// The difficulty record: the value of each side formed from the humans'
// values, and the bounds and starting values of a human's value.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct NandoWork {
    s16 nando_tick;       // +0x00 update counter of the fight (counts modulo 16)
    s8 level_max;         // +0x02 upper bound of a human's value
    s8 level_min;         // +0x03 lower bound
    s8 side_level[2];     // +0x04 value of side 0 and side 1, 0 to 31
    s8 start_level;       // +0x06 starting value with all humans on one side
    s8 cpu_side_level;    // +0x07 value of a side that has no human
    s8 start_level_vs;    // +0x08 starting value while both sides have humans
    u8 _09[32 - 9];
};
static_assert(offsetof(NandoWork, side_level) == 4 && offsetof(NandoWork, start_level_vs) == 8);
static_assert(sizeof(NandoWork) == 32);

// The record shares the type's name; the type is then `struct NandoWork`.
extern NandoWork NandoWork;
