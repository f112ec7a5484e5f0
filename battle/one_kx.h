// The campaign's unit change during a battle.
#pragma once
#include "platform/types.h"

struct PlWork;

// The current mission's unit change: the unit's type, variant, weapon set and
// pilot grade become those of its change_kx_tbl row and its `changed` byte is
// set; 1 when it changed, 0 when the mission has no change.
s32 kx_norikae_ck(PlWork* unit);
