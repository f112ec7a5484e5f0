// Unit type 0x03: a melee weapon with seven melee families, a machine gun
// (weapon set 0) or a bazooka (weapon set 1), and a cracker grenade thrown by
// the lower half.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

// The part shown from the campaign loadout level 3, or outside the campaign
// from pilot rank 9.
constexpr u32 kPl03ExtraPartBit = 1u << 21;

extern const PlAtckTable Pl03_Atck_Norm_Dat;
extern const PlAtckTable Pl03_Atck_Mshl_Dat;
extern const PlAtckTable Pl03B_Atck_Mshl_Dat;
extern const PlAtckTable Pl03_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl03_Mot_Tbl;
extern const PlMotGroupTbl Pl03B_Mot_Tbl;
extern const PlSeEntry pl03_se_tbl[];
extern const u8 pl03_se_count;

// Lower slot 0: the melee families by actL.action.
void pl03L_atck_norm(PlWork* unit);
// Upper slot 1 and lower slot 1: the machine gun or the bazooka by weapon
// kind; lower slot 2: the cracker.
void pl03U_atck_mshl(PlWork* unit);
void pl03L_atck_mshl(PlWork* unit);
void pl03L_atck_sshl(PlWork* unit);
