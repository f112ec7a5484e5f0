// Unit type 0x10: a hovering mech armed with beams. The main weapon fires
// four beams together after a charge, forward or, with the target behind,
// backward; the sub weapon one beam; both also from the shooting stance. Its
// melee strikes are body blows that keep the hover sound loop running. The
// type keeps nothing in its type area and has no weapon swap.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl10_Atck_Norm_Dat;
extern const PlAtckTable Pl10_Atck_Mshl_Dat;
extern const PlAtckTable Pl10_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl10_Mot_Tbl;

// Lower slot 0 the melee, slots 1 and 2 the main and sub weapon (the sub
// weapon also from the upper slot), lower slot 3 the stance shots, lower
// slot 4 the held stance; the other slots 3 to 5 do nothing.
void pl10L_atck_norm(PlWork* unit);
void pl10U_atck_mshl(PlWork* unit);
void pl10L_atck_mshl(PlWork* unit);
void pl10U_atck_sshl(PlWork* unit);
void pl10L_atck_sshl(PlWork* unit);
void pl10U_nicely(PlWork* unit);
void pl10L_nicely(PlWork* unit);
void pl10U_gnicely_set(PlWork* unit);
void pl10L_gnicely_set(PlWork* unit);
void pl10U_jnicely_set(PlWork* unit);
void pl10L_jnicely_set(PlWork* unit);

// Turns toward target_dir, first with the chest until its yaw reaches 0x2000
// either way, then with the whole body, by turn row `row` times `scale` per
// call; 1 once facing.
s32 Pl10JumpDirY(PlWork* unit, s32 row, f32 scale);
// Tilts the chest toward the target's height over a ramp of act_timer3
// frames (act_timer2 the time so far), the other way for a backward shot;
// 1 once the full tilt is reached. The second argument is not read.
s32 Pl10ChestDirX(PlWork* unit, s32 any, s32 backward);

namespace pl10 {
// The thruster flames of the set-up.
constexpr s32 kBoostIds[2] = {56, 57};
// The hover sound loop and the frames hover_hold keeps it alive.
constexpr s32 kHoverLoop = 4;
constexpr s8 kHoverHold = 2;
// The speed keyframes of the ground strike: {upper frame, speed}, ended by
// a row of frame -1.
struct RateRow {
    f32 frame, speed;
};
extern const RateRow rate_chg_tbl[4];
}  // namespace pl10
