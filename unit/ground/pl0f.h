// Unit type 0x0f: type 0x0e's families run on its own constants record
// (melee motions from entry 5 on shifted by one, beam rows 7 and 8, bullet
// rows 25 to 30, its own third hit and standing-shot exit), with one more
// hit after the single strike: the spin strike, a near full turn while the
// unit lunges forward and sidesteps, each move on its own keyframe track.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl0e.h"

struct PlWork;

extern const PlAtckTable Pl0f_Atck_Norm_Dat;
extern const PlAtckTable Pl0f_Atck_Mshl_Dat;
extern const PlAtckTable Pl0f_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl0f_Mot_Tbl;

// Slot routines, as type 0x0e's.
void pl0fL_norm_atck(PlWork* unit);
void pl0fU_main_shot(PlWork* unit);
void pl0fL_main_shot(PlWork* unit);
void pl0fU_sub_shot(PlWork* unit);
void pl0fL_sub_shot(PlWork* unit);

namespace pl0e {
// Type 0x0f's constants record.
extern const Consts kPl0f;
}  // namespace pl0e

namespace pl0f {

// The keyframe tables of its own: the third hit, and the spin strike's
// forward track (rows 0 to 2) and sideways track (rows 3 to 6).
extern const PlKfRow norm_atck02_param[];
extern const PlKfRow norm_atck11_param[];
constexpr s32 kSideTrackRow = 3;
// The spin: frames up to which the unit turns, and the turn per frame.
constexpr f32 kSpinFrames = 25.0f;
constexpr s32 kSpinStep = 65536 / 25;
// The single strike's follow-up window [6, 20) on the lower frame, the spin
// strike's group-2 entry.
constexpr f32 kSpinWindowFrom = 6.0f, kSpinBranch = 20.0f;
constexpr s32 kSpinEntry = 5;

// The single strike with the spin strike as its follow-up, and the spin.
void norm_atck10_main(PlWork* unit, Pl0fArea* area, const pl0e::Consts& c);
void norm_atck11_main(PlWork* unit, Pl0fArea* area, const pl0e::Consts& c);

}  // namespace pl0f
