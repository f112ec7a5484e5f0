// Unit type 0x05: a blade with seven melee families (the air-dash rush among
// them), a machine gun that fires bursts or a bazooka, and cracker grenades.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

extern const PlAtckTable Pl05_Atck_Norm_Dat;
extern const PlAtckTable Pl05_Atck_Mshl_Dat;
extern const PlAtckTable Pl05B_Atck_Mshl_Dat;
extern const PlAtckTable Pl05_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl05_Mot_Tbl;
extern const PlMotGroupTbl Pl05B_Mot_Tbl;
extern const PlSeEntry pl05_se_tbl[];
extern const u8 pl05_se_count;

// Lower slot 0: the melee families by actL.action.
void pl05L_atck_norm(PlWork* unit);
// Upper slot 1: the gun from the upper half; lower slot 1 the whole-body
// shots (a target behind, or in the air); lower slot 2 the grenades.
void pl05U_atck_mshl(PlWork* unit);
void pl05L_atck_mshl(PlWork* unit);
void pl05L_atck_sshl(PlWork* unit);
