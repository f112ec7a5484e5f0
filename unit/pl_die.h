// Destruction of a mech: the death type, the explosion pattern of the upper
// and lower body and the time to the final explosion are chosen when the
// vital runs out; the lower body's death mode then runs PlDieMov, which plays
// the death's damage motion with the reactions' slide and knock-back physics,
// sets off the body-part explosions and ends in the over state, which hides
// the model and hands the record to the erase state.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

struct PlWork;

extern const u8 damg_to_die_tbl[24];
extern const u8 die_proc_tbl[32];
extern const u8 DieRandomTbl[32];
extern const u8* const DieTableTbl[8];
extern const f32 DieCrashFrame[8];
extern const u8 pl_mono_eye[21];
// Part lists ended by -1 (0xff); bit 7 only hides the part.
extern const u8* const DieBreakUpper[21];
extern const u8* const DieBreakLower[21];

void PlDieSet(PlWork* unit, const AtckRow* row);
void PlDieMov(PlWork* unit);
// 0 nothing, 1 the immediate breaks, 2 the crash-frame breaks, 3 the delay
// ran out (the caller runs die_over_set).
s32 die_break_check(PlWork* unit);
void die_break_set(PlWork* unit, s32 half, s32 flags);
void die_over_set(PlWork* unit);
void die_over_mov(PlWork* unit);
void die_zuri_to_butt(PlWork* unit);
