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

// The lower body to `act`: 0 (nothing changed) when the act does not exist
// for the type; else the act is stored and, unless the lower mode already is
// the act's (acts 48 and 49 always restart), the lower mode is set and the
// lower action word and the re-boost byte are cleared; 1.
s32 PlActSetL(PlWork* unit, s32 act);
// The upper body to `act`: the upper act is stored and the upper mode set
// (-2: no upper action) with a cleared upper action word.
s32 PlActSetU(PlWork* unit, s32 act);
