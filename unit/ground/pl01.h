// Unit type 0x01: a rifle, a pair of shoulder cannons with an elevation of
// their own, a kneeling firing stance and five melee families.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

// The type's bytes in the unit's type area.
struct Pl01Private {
    u8 cannon_side;   // the shoulder cannon the stance fires next: 0 or 1
};

// The cannons' elevation: its rest, its range and the most it moves in one
// limited update (1/65536 turn).
constexpr s32 kPl01CannonRest = 0x2000, kPl01CannonLow = -0x1000, kPl01CannonHigh = 0x4000,
              kPl01CannonStep = 0x400;

extern const PlAtckTable Pl01_Atck_Norm_Dat;
extern const PlAtckTable Pl01_Atck_Mshl_Dat;
extern const PlAtckTable Pl01_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl01_Mot_Tbl;
extern const PlSeEntry pl01_se_tbl[];
extern const u8 pl01_se_count;

// Lower slot 0: the melee families by actL.action.
void pl01L_atck_norm(PlWork* unit);
// Upper slot 1: the rifle from the upper half; lower slot 1 the whole-body
// rifle shots; lower slot 2 the shoulder cannons.
void pl01U_atck_mshl(PlWork* unit);
void pl01L_atck_mshl(PlWork* unit);
void pl01L_atck_sshl(PlWork* unit);
// Slots 3 (the stance shots) and lower slot 4 (the stance itself).
void pl01U_nicely(PlWork* unit);
void pl01L_nicely(PlWork* unit);
void pl01L_gnicely_set(PlWork* unit);

// Steers the cannons' elevation toward the target; `limited` nonzero holds a
// step to kPl01CannonStep.
void cannon_dir_calc(PlWork* unit, s32 limited);
// 0 with no turn rest in leverRel, 1 for a positive one, 2 for a negative.
s32 nicely_set_dir(const PlWork* unit);
