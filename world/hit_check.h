// The per-update hit check: advances the units' hit entries, pairs attacks
// with shields, buildings, the dome and damage shapes while no battle result
// is set, pushes push shapes apart, and then starts the hit units' reactions,
// keeps the units out of walls and on the floor and rebuilds their poses.
//
// A pair passes the cheap filters first (owners, class masks, the hit-once
// ring, the reach spheres) and then the shape test picked by the two built
// kinds. There is no team test anywhere.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

// Reach tables, radius and height per type: Brontars 0x20 to 0x2a and
// battleships 0x30 to 0x3d (mechs use PlBoundaryData).
extern const f32 MaBoundaryData[11][2];
extern const f32 BsBoundaryData[14][2];
// 1 per unit slot found out of reach of the attack or push shape being paired.
extern u8 max_size_pl[5];

void HitCheck();
void player_hit_move();
void player_hit_make();
void hit_atck_shld();
void hit_atck_buil();
void hit_atck_damg();
void hit_push_push();
void hit_push_buil();
// 1 when attack entry a may hit target entry b; writes the two hollow marks.
s32 hit_work_check(HitEntry* a, HitEntry* b);
// 1 when the owners' reach spheres meet.
s32 max_size_check(HitShape* a, HitShape* b);
// The attack or push test of the pair table at `index` (0 for none).
s32 hit_check(HitShape* a, HitShape* b, s32 index);
s32 oshi_check(HitShape* a, HitShape* b, s32 index);
// The pair loops run while a battle is on the field (progress code 106 and
// above, or 64 to 79 for the attract demo).
bool hit_pairs_run();
