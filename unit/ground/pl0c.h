// Unit type 0x0c: an amphibious mech without a hand weapon. Its melee and its
// main weapon run as whole-body actions in the lower slots; the sub weapon
// fires from the upper body alone (target inside the aiming cone) or with the
// whole body. Every weapon has a ground, an air and an under-water variant.
// The type keeps nothing in its type area.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl0c_Atck_Norm_Dat;
extern const PlAtckTable Pl0c_Atck_Mshl_Dat;
extern const PlAtckTable Pl0c_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0c_Mot_Tbl;

// Lower slot 0 the melee, lower slot 1 the main weapon, slot 2 the sub weapon
// (upper body or whole body); slots 3 to 5 of both halves do nothing.
void pl0cL_atck_norm(PlWork* unit);
void pl0cL_atck_mshl(PlWork* unit);
void pl0cL_atck_sshl(PlWork* unit);
void pl0cU_atck_sshl(PlWork* unit);
void pl0cU_nicely(PlWork* unit);
void pl0cL_nicely(PlWork* unit);
void pl0cU_gnicely_set(PlWork* unit);
void pl0cL_gnicely_set(PlWork* unit);
void pl0cU_jnicely_set(PlWork* unit);
void pl0cL_jnicely_set(PlWork* unit);

namespace pl0c {
// The thruster flames of the set-up, in this order.
constexpr s32 kBoostIds[4] = {42, 43, 44, 45};
// flame_mask while a flight burns, and as a strike ends.
constexpr s8 kFlightFlames = 7, kEndFlames = 4;
// The common sound of the standing combo's dash.
constexpr s32 kDashSound = 12;
// The main weapon's pause after a salvo; the lower sub variants' count.
constexpr f32 kMainPause = 20.0f;
constexpr s16 kSubCount = 20;
}  // namespace pl0c
