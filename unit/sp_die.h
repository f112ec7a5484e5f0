// The reactions' link table and the death of a space mech.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

struct PlWork;

// By knock-back motion - 17: spin per frame, the motion that follows, the
// get-up's spin and motion, the side, the roll table row.
struct SpMotLink {
    f32 spin;
    s32 next_motion;
    f32 getup_spin;
    s32 getup_motion;
    s8 side;
    s8 _pad;
    s16 roll_row;
};
static_assert(sizeof(SpMotLink) == 20);
extern const SpMotLink sp_mot_link[20];
extern const s8 roll_oki_hf[2][4];

s32 SpDamageRateSet(PlWork* unit, const AtckRow* row);
void SpDamageZuriRate(PlWork* unit, const AtckRow* row, f32 mul, f32 acc);
void SpDamageButtRate(PlWork* unit, const AtckRow* row, f32 mul, f32 acc);
void SpDamageJumpSet(PlWork* unit);
void SpDamageDownSet(PlWork* unit);
void SpDamageButtSet(PlWork* unit, s32 motion);

void SpDieSet(PlWork* unit, const AtckRow* row);
void SpDieMov(PlWork* unit);

namespace space {
extern const f32 DieCrashFrame[13];
s32 die_break_check(PlWork* unit);
void die_break_set(PlWork* unit, s32 lower, s32 mode);
void die_over_set(PlWork* unit);
void die_over_mov(PlWork* unit);
}  // namespace space
