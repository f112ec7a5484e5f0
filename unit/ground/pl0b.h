// Unit type 0x0b: a saber mech whose two guns sit in a weapon pod, an
// attached part object that fires them on one-update requests the shot
// families raise in the type area (Pl0bArea). None of the type's families
// makes a shell: the pod does, in its own update after the units.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl0b_Atck_Norm_Dat;
extern const PlAtckTable Pl0b_Atck_Mshl_Dat;
extern const PlAtckTable Pl0b_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0b_Mot_Tbl;
// The entries with which a shot started with the saber in hand hands the
// legs to the gun draw: row 0 on the ground, row 1 in the air.
extern const PlAtckEntry pl0b_xchg_act[2];

// Lower slot 0 the melee, slots 1 and 2 the whole-body shots and the gun
// draws; upper slots 1 and 2 the upper-body shots.
void pl0bL_atck_norm(PlWork* unit);
void pl0bL_atck_mshl(PlWork* unit);
void pl0bL_atck_sshl(PlWork* unit);
void pl0bU_atck_mshl(PlWork* unit);
void pl0bU_atck_sshl(PlWork* unit);

namespace pl0b {
// The pod sits at attachment position 4 in every motion of the type.
constexpr s8 kPodPos = 4;
// The drift of the gun and saber draws on the ground.
constexpr f32 kDrawDrift = 0.8333f;
// Frames of the upper-body main shot's hold after the request.
constexpr f32 kMainHold = 24.0f;
inline Pl0bArea* area(PlWork* u) { return type_area_of<Pl0bArea>(u); }
}  // namespace pl0b
