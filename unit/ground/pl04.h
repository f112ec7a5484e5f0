// Unit type 0x04: a blade and a gun exchanged by hand, three main-weapon
// sets (a bursting machine gun, a bazooka, a heavy cannon aimed by the chest
// pitch), cracker grenades or a missile pod, and a kneeling firing stance.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

// The part bits of the missile pod and of the rank's ornament.
constexpr u32 kPl04PodBits = 0x100000 | 0x800000, kPl04RankBit = 0x2000000;
// The heavy cannon's chest pitch: its range and the most one aiming step moves it.
constexpr s32 kPl04ChestLimit = 0x2000, kPl04ChestStep = 0x400;

extern const PlAtckTable Pl04_Atck_Norm_Dat;
extern const PlAtckTable Pl04_Atck_Mshl_Dat;    // machine gun
extern const PlAtckTable Pl04B_Atck_Mshl_Dat;   // bazooka
extern const PlAtckTable Pl04M_Atck_Mshl_Dat;   // heavy cannon
extern const PlAtckTable Pl04_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl04_Mot_Tbl;
extern const PlSeEntry pl04_se_tbl[];
extern const u8 pl04_se_count;

// Lower slot 0: the melee families by actL.action.
void pl04L_atck_norm(PlWork* unit);
// Slot 1: the main weapon by weapon kind (upper half, or whole body); lower
// slot 2 the sub weapon by sub kind.
void pl04U_atck_mshl(PlWork* unit);
void pl04L_atck_mshl(PlWork* unit);
void pl04L_atck_sshl(PlWork* unit);
// Lower slot 3: the stance shot of the heavy cannon; slot 4 the stance itself.
void pl04L_nicely(PlWork* unit);
void pl04L_nicely_set(PlWork* unit);

// The exchange to the gun the stance begins with: nonzero once the gun is in hand.
s32 Pl04_NicelyExchage(PlWork* unit);
// One aiming step of the heavy cannon: chestPitch toward the target.
void pl04_sorvena_angle(PlWork* unit);
// 0 with no turn rest in leverRel, 1 for a positive one, 2 for a negative.
s32 pl04_nicely_dir(const PlWork* unit);
// The floor height under the unit for the leap and the boost attack's
// landing, 0 where no face lies under it.
f32 pl04_floor_under(PlWork* unit);

// The exchange frames, shared by every family: the blade drawn (upper frame
// 7 of 2/0) and the gun taken (upper frame 1 of 3/0).
void pl04_blade_in_hand(PlWork* unit);
void pl04_gun_in_hand(PlWork* unit);
