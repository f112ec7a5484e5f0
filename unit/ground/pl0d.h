// Unit type 0x0d: an amphibious mech whose two arms stretch out to strike.
// Its melee runs as whole-body actions in lower slot 0; the four-barrel head
// gun bursts from upper slot 1 while the legs keep their action (or with the
// whole body when the unit stands); the hand shot is a whole-body action in
// lower slot 2. The arm lengths and the burst live in the type area
// (`Pl0dArea`); the pose code stretches the forearms by `ik_stretch2` and
// `ik_stretch3`, which the families that show the arms fill in every update.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl0d_Atck_Norm_Dat;
extern const PlAtckTable Pl0d_Atck_Mshl_Dat;
extern const PlAtckTable Pl0d_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0d_Mot_Tbl;

// Lower slot 0 the melee, upper slot 1 the head gun, lower slot 2 the hand shot.
void pl0dL_atck_norm(PlWork* unit);
void pl0dU_atck_mshl(PlWork* unit);
void pl0dL_atck_sshl(PlWork* unit);

namespace pl0d {

// The thruster flames of the set-up, in this order.
constexpr s32 kBoostIds[6] = {46, 47, 48, 49, 50, 51};
// Arm masks.
constexpr s8 kArmA = 1, kArmB = 2, kArmsBoth = 3;
// Part bits shown while no weapon is in hand.
constexpr u32 kBareParts = 0x40 | 0x400;

inline Pl0dArea* area(PlWork* unit) { return type_area_of<Pl0dArea>(unit); }
// Grows the arms of `mask` toward `limit` by `rate` per update at normal
// speed; an arm that struck a live set object stops where it is.
void arm_extend_sub(PlWork* unit, Pl0dArea* a, s8 mask, f32 limit, f32 rate);
// Pulls the arms of `mask` back by `rate` per update at normal speed.
void arm_shrink_sub(PlWork* unit, Pl0dArea* a, s8 mask, f32 rate);
// The stretch the pose draws this update: arm a, and arm b with `both`.
void show_arms(PlWork* unit, bool both);

}  // namespace pl0d
