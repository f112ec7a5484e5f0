// Space shots: the turning shot and the variant re-sync.
#pragma once
#include "platform/types.h"

struct PlWork;

// 1 when the shot is (or has just become) a turning shot: the lower half is
// sent into the turning action (lower mode 54). base: the front variant's motion.
s32 SpShotTurnSet(PlWork* unit, s32 base);
// Keeps the variant of a turning shot matched to the aim.
void SpSyncShotMotion(PlWork* unit, s32 base, s32 hand);
// Lower slot 6 of the space type tables: turns toward the aim point until the shot hands back.
void spatL_turn_norm(PlWork* unit);
