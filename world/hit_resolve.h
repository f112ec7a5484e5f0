// Hit resolution: one touching attack-target pair becomes a hit. It records
// who hit whom with which attack row (on the roots too where the objects act
// for them), fills the hit-once ring, settles shields, guards, beam barriers
// and clashes, lowers the stagger counter, sets the hit direction, has the
// damage calculated and applied, records the final blow, and spawns the hit
// mark, the point light and the hit sound.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

// Common-bank sound by hit sound kind (255 none), and the final-blow cue kind.
extern const u8 hit_sd_tbl[16];
extern const u8 final_sd_type[16];
// 1 for the unit types whose saber light takes the second colour.
extern const u8 DemoTeamTypeTbl[62];

void hit_check_set(HitEntry* a, HitEntry* d);
// Writes the hit pitch and yaw (and in space the space hit vector) of the
// victim's direction owner for direction mode 1, 2, 4 or 8.
void hit_dir_calc(HitEntry* a, HitEntry* d, s32 mode);
// The victim class of an object for the given-hit bits.
s32 victim_class(const ObjWork* w);
