// Unit type 0x02: a beam saber, a beam rifle and twin head guns.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"

struct PlWork;

// The type's bytes in the unit's type area.
struct Pl02Private {
    f32 plunge_point[4];   // the air plunge's aim point when it has no target
    u8 follow_group;       // the lower channel's motion group the head guns last copied
    u8 follow_motion;      // and its motion number
};

constexpr u32 kPl02RifleBit = 1u << 20;   // partBits: the rifle in the hand

extern const PlAtckTable Pl02_Atck_Norm_Dat;
extern const PlAtckTable Pl02_Atck_Mshl_Dat;
extern const PlAtckTable Pl02_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl02_Mot_Tbl;
extern const PlSeEntry pl02_se_tbl[];
extern const u8 pl02_se_count;

// Lower slot 0: the melee families by actL.action.
void pl02L_atck_norm(PlWork* unit);
// Upper slot 1 and lower slot 1: the rifle; upper slot 2: the head guns.
void pl02U_atck_mshl(PlWork* unit);
void pl02L_atck_mshl(PlWork* unit);
void pl02U_atck_sshl(PlWork* unit);
