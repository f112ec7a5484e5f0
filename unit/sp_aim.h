// The aim pose of a hand-weapon shot in space: the arc check of the aim
// point against the space limits (elevation in the unit's Y-Z plane), the
// space chest turn, the arc clamp and the two pose bundles, which swing and
// twist the hands with the ground routines (those read the space pivots).
#pragma once
#include "platform/types.h"

struct PlWork;

// The arc code of search_pos: mode 1 queries (0 front, 1 and 2 the sides,
// -1 and -2 beyond them, -3 above, -4 below), -1 the shot variant, -2 the
// side only, -3 above or below only, -4 the side variant only. Every mode
// but 1 stores the result in shot_pose.
s32 SpShotMotCk(PlWork* unit, s32 mode);
void SpChestDir(PlWork* unit, s32 ramp);
// search_pos clamped into the arc, into out.
void SpShotRangeLimit(PlWork* unit, f32* out, s32 hand);
void SpMakeUpCHG(PlWork* unit, s32 hand, s32 flags);
void SpMakeUpCHG_GT(PlWork* unit, s32 flags);
// The largest and the smallest chest yaw of the unit's chest record (the
// first two halfwords of its weapon set's record for its type).
void SpChestYawLimits(const PlWork* unit, s32* most, s32* least);
