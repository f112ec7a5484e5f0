// Unit type 0x06: a close-combat mech with a blade in six melee families, a
// whip on the sub weapon button and a machine gun on the main weapon button.
// The whip is an object of its own that reads the unit's type area (the
// whip block of Pl06Area) in its own update.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl06_Atck_Norm_Dat;
extern const PlAtckTable Pl06_Atck_Mshl_Dat;
extern const PlAtckTable Pl06_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl06_Mot_Tbl;

// Lower slot 0 the melee, lower slot 1 the whip (sub weapon button), slot 2
// the machine gun (main weapon button) from the upper body or the whole body.
void pl06L_atck_norm(PlWork* unit);
void pl06L_atck_mshl(PlWork* unit);
void pl06L_atck_sshl(PlWork* unit);
void pl06U_atck_sshl(PlWork* unit);

namespace pl06 {
// The whip's follow-ups, by the lever's direction relative to the unit
// (PlCalcLeverDir2): a sideways sector to each side.
constexpr s32 kLeftFrom = 0x2000, kLeftTo = 0x6000, kRightFrom = 0xa000, kRightTo = 0xe000;
// The lash aims this far to one side of the target.
constexpr s32 kLashOffset = 0x800;
// The arm's height of a lash: raised by tilt / 25 per update over upper
// frames 15 to 40, lowered by tilt / 20 in the recovery.
constexpr f32 kTiltRaise = 25.0f, kTiltLower = 20.0f;
// The arm the whip rides on (hand_ofs row) and its height component.
constexpr s32 kWhipArm = 0, kHeight = 1;

// Aims the lash (direction 0x800 to one side of the target, the tilt by
// the target's pitch from the aim origin); _j the direction alone.
void thermlash_ready(PlWork* unit, Pl06Area* area);
void thermlash_ready_j(PlWork* unit);
// The blade drawn (swap to melee) and the whip taken in hand.
void blade_draw(PlWork* unit);
void whip_draw(PlWork* unit);
}  // namespace pl06
