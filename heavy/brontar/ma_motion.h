// Brontar key-frame motion: starting a motion on both channels (straight or
// on a blend from the current pose), stepping it key by key with the residual
// carried from key to key, the root translation, and the check a kind's pack
// passes before a unit plays from it.
#pragma once
#include <cstddef>

#include "heavy/brontar/ma_motion_tbl.h"
#include "platform/types.h"

struct PlWork;

// Time factors per kind: base, in water.
extern const f32 MaEnvSpeed[11][2];

void MaMotBaseSet(PlWork* unit);
void MaMotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
void MaMotSetSub(PlWork* unit, s32 blend, f32 start);
void MaNextTrnValueSet(PlWork* unit, s32 track, s32 blend, f32 frame);
void MaNextAngValueSet(PlWork* unit, s32 track, s32 blend, f32 frame);
void MaTrnValueMove(PlWork* unit, s32 track);
void MaAngValueMove(PlWork* unit, s32 track);
s32 MaMotMove(PlWork* unit);
void MaTrnDataToWork(PlWork* unit);
void MaMakeMatNow(PlWork* unit);
void HORLAK_MotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);

// The motion table of a unit type (the space table when `space`), null for a
// type without motions.
const MaMotGroupTbl* ma_motion_table(s32 type, bool space);

// Checks every motion the ground and space tables name for unit type `type`
// in the pack at `pack` (its bytes end at `end`): offsets inside the pack, a
// track set for every track of the type's row, key lists with frames rising
// from 0 and ended by -1, none empty. On a fault, false and the reason in `why`.
bool MaMotPackCheck(u32 pack, u32 end, s32 type, char* why, std::size_t why_size);
