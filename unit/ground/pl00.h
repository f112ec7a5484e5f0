// Unit type 0x00: two beam blades, a shield, a head vulcan and one of four
// main-weapon sets by weaponKind (0 and 4 the beam rifle, 1 the bazooka, 2 the
// chained hammer, 3 the hammer with thrusters).
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl00_private.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

constexpr u32 kPl00GunBit = 1u << 22;       // partBits: the main weapon shown in the hand
constexpr u32 kPl00HandBit = 1u << 20;      // partBits: cleared while the hand holds the second blade
constexpr u32 kPl00SpinHit = 0x04;          // hitKindFlags: the hammer spin loop plays
constexpr u8 kPl00HammerRefuse = 0x02;      // atkRefuse: main weapon refused while the hammer is away

extern const PlAtckTable Pl00_Atck_Mshl_Dat;
extern const PlAtckTable Pl00B_Atck_Mshl_Dat;
extern const PlAtckTable Pl00H_Atck_Mshl_Dat;
extern const PlMotGroupTbl Pl00_Mot_Tbl;
extern const PlMotGroupTbl Pl00B_Mot_Tbl;
extern const PlMotGroupTbl Pl00H_Mot_Tbl;
extern const PlSeEntry pl00_se_tbl[];
extern const u8 pl00_se_count;

// The slot routines.
void pl00L_atck_norm(PlWork* unit);
void pl00U_atck_mshl(PlWork* unit);
void pl00L_atck_mshl(PlWork* unit);
void pl00U_atck_sshl(PlWork* unit);

// The weapon-set families of the main weapon (pl00_shot.cpp, pl00_hammer.cpp).
void norm_rifle(PlWork* unit);
void turn_rifle(PlWork* unit);
void jump_rifle(PlWork* unit);
void norm_bazooka(PlWork* unit);
void turn_bazooka(PlWork* unit);
void jump_bazooka(PlWork* unit);
void norm_hammer(PlWork* unit);
void jump_hammer(PlWork* unit);
void hammer_after(PlWork* unit);

// The action ends where it stands: footwork on the ground, the fall in the air
// (an action or phase byte beyond the family's tables).
void pl00_refuse_lower(PlWork* unit);
void pl00_refuse_upper(PlWork* unit);
