// Sounds tied to the motions a unit plays, and the combo window of the
// attack motions.
#pragma once
#include "platform/types.h"

struct PlWork;

// One timed sound of a type's list (8 bytes).
struct PlSeEntry {
    u8 bank;      // 0 common at the unit, 1 own (mech), 2 common centred, 3 demo, 4 own (Brontar), 5 small enemy
    u8 clock;     // 0 the channel's time, else its frame
    s8 last;      // -1 ends the run
    u8 number;
    f32 point;    // trigger point on the clock
};
static_assert(sizeof(PlSeEntry) == 8);

constexpr int kPlSeTypes = 0x2c;
// [unit type 0x00 to 0x2b]: the type's sound list; runs start where the
// motion entries point (se_cue_u, se_cue_l; 0xff none).
extern const PlSeEntry* const PlSeTbl[kPlSeTypes];
// Entries in the list of a type (for walking the runs).
extern const u8 PlSeTblCount[kPlSeTypes];

void PlSeMoveCheck(PlWork* unit);
void pl_se_move_ck_sub(PlWork* unit, const PlSeEntry* entry, f32 now, f32 prev);
// 1 when `from` <= the chosen clock < `to` and the command word has a bit of
// `mask`. Selector: 0x80 the time (else the frame); low bits 0 the upper
// channel, else the lower.
s32 PlComboSwCk(const PlWork* unit, s32 selector, f32 from, f32 to, u32 mask);
