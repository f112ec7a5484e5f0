// Acts and modes of the ground mechs: PLAYER_ACT_TBL maps an act and a unit
// type to the upper-body and lower-body modes, and the act setters write them
// into the unit record.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;

constexpr int kPlActs = 64;
constexpr s8 kModeNone = -2;      // upper mode: no upper action
constexpr s8 kActAbsent = -1;     // the act does not exist for the type

// [act] -> 21 pairs (upper mode, lower mode) by unit type.
extern const s8 (*const PLAYER_ACT_TBL[kPlActs])[2];
// The same for a space unit (in_space set; unit/sp_parm_tbl.cpp).
extern const s8 (*const PLAYER_SPC_TBL[kPlActs])[2];

// The lower body to `act`: 0 (nothing changed) when the act does not exist
// for the type; else the act is stored and, unless the lower mode already is
// the act's (acts 48 and 49 always restart), the lower mode is set and the
// lower action word and dash_spent are cleared; 1.
s32 PlActSetL(PlWork* unit, s32 act);
// The upper body to `act`: the upper act is stored and the upper mode set
// (-2: no upper action) with a cleared upper action word.
s32 PlActSetU(PlWork* unit, s32 act);

// [act]: foot-step sounds allowed once footwork resumes after the act.
extern const s8 plnm_foot_se_ok_tbl[kPlActs];
// [type]: the fall's blend frames.
extern const s8 Plnm_fall_hokan[kMechTypes];

// The ways an action ends. Footwork for the upper half (blending over the
// lower half's remaining blend frames, or `blend`), for the lower half; the
// fall for either half (the type's fall blend, or `blend`; a fall while both
// halves attack restores the type's hands, an upper-only attack survives it);
// under-water movement or footwork after an attack; the upper half following
// the lower half's motion; act 0 with the attack, damage and knock-down flags
// cleared.
void PlSetFWorkU(PlWork* unit);
void PlSetFWorkU2(PlWork* unit, s32 blend);
void PlSetFWorkL(PlWork* unit, s32 blend);
void PlSetFallU(PlWork* unit);
void PlSetFallU2(PlWork* unit, s32 blend);
void PlSetFallL(PlWork* unit);
void PlSetFallL2(PlWork* unit, s32 blend);
void PlSetAquaMove(PlWork* unit);
void PlSetUsyncL(PlWork* unit, s32 blend);
void PlSetStNormal(PlWork* unit);
