// The paired volley the Brontar kinds share: while the weapon button stays
// held (or until the fourth pair), a pair of rounds every `interval` frames,
// the two rows of pair k being first_row + 2k and first_row + 2k + 1; an
// empty weapon clicks and ends the attack. Kinds 0x23 (burst gun), 0x24
// (missile pairs) and 0x25 (missile volley) differ only in these values.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

struct MaPairVolley {
    s32 column;                        // weapon column the rounds are taken from
    f32 first_wait, interval;          // frames to the first pair, between pairs
    s32 first_row;                     // row of pair 0's first round
    void (*spawn)(ObjWork* shooter, s32 row);
    void (*sound)(ObjWork* shooter);   // once a pair
    s8 end_blend, empty_blend;         // upper blend on release or the fourth pair; on an empty weapon
    const char* name;                  // trace: "<name> slot S pair K"
};

void ma_pair_volley_init(PlWork* unit, const MaPairVolley& v);
void ma_pair_volley_main(PlWork* unit, const MaPairVolley& v);
