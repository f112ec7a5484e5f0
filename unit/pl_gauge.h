// Destruction results and the battle area: the force gauges and kill, score
// and loss tallies of a destroying hit, and the free-area check of a unit
// (the battle-area check of the hit shapes is HitAreaCheck, world/hit_set.h).
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

extern const s16 PlDeadScore[21][2];
extern const s16 PlDeadScore1[21][5][2];
extern const s16 MaDeadScore[11][2];
extern const s16 MaDeadScore1[11][5][2];
extern const s16 BsDeadScore[14];
extern const s16 BsDeadScore1[14];
extern const s16 BsCannonDeadScore[59];
extern const s16 EmDeadScore[16];
extern const s16 EmDeadScore1[16];
extern const f32 stage_area_tbl[5][4];

// Takes a destroyed object's score from its side's gauge: 0, or 1 (team 0's
// gauge emptied) or 2 (team 1's).
s32 ForceGageAdd(ObjWork* object);
// Credits the kill to the attacker's root unit, counts the victim's loss and
// its team's tally.
void DestroyResultSet(ObjWork* attacker, ObjWork* victim);
// 1 with the distance past the border when the unit is outside the free
// area, else 0 (the distance is not written).
s32 AreaOverCheck(PlWork* unit, f32* distance);
