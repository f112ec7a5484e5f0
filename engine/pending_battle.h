// Routines of the battle body and the battle update whose own parts are not
// built yet. Each has a weak stand-in in pending_battle.cpp that reports its
// call to the battle trace (engine/trace.h) and does the least the battle
// needs; the real definition replaces it at link time and its line here is
// then removed.
//
// The unit driver is the real one (unit/pl_move.*); what it calls of the unit
// input, the common actions, the unit types, targeting, the AI and the
// effects is stood in for at the end of this file. The stand-in camera looks
// at the local player's unit from behind.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"
#include "weapons/effects/effect.h"
#include "heavy/brontar/ma_motion.h"   // MaMakeMatNow, MaMotSet
#include "heavy/brontar/ma_states.h"   // BrontarMainGround
#include "heavy/brontar/ma_attack.h"   // Ckma_ToAttack
#include "heavy/brontar/ma_damage.h"   // MaDamageSet, MaDamageL, MaDieSet, MaDieMov
#include "heavy/brontar/ma_space.h"    // BrontarMainSpace, Ma_Init_Space, SpMaDamageSet, SpMaSetNormal*
#include "heavy/battleship/bs_main.h"   // BattleShipMain, BsDamageSet
#include "unit/ground/pl_type.h"       // the unit types' hooks and action tables

struct PlWork;
struct ObjWork;

// Battle update.
void ZakoSearchReset();


// What a hit and a destruction ask of the Brontars and battleships and the
// effects; they log.
// The unit core's act setters and common-action hand-overs the reactions
// call: the act and mode of a body half, footwork, the fall, the footing
// check (1 when it started a fall), the lever direction (nonzero when held),
// the move along a heading, dropping the lock-on; and the camera mode.



struct PendingFlowChoices {
    s16 frames;           // frames each screen runs (at least 1)
};
extern PendingFlowChoices pending_flow;
void pending_flow_defaults();

// Unit set-up, motion and pose: the unit driver's first move, hit registration, the lock-on marker, the campaign's
// vital, the floor check and queries (a flat floor at y 0), the
// slit eye, sand smoke and the Brontar motion setter.
extern s8 net_reload_flag;
// Link play's boost option: boosting costs nothing.
extern s8 net_boost_flag;

// Unit core helpers: the XZ distance of a record to a point, the position row
// of a unit's space base matrix, and the turn of a vector toward a goal in
// the horizontal plane of the unit's camera by a rate.
// ---- what the unit driver calls until its neighbours land --------------------------------
// Type 0x00's own modes 48 to 63 run an attack for 20 frames and end it, and
// the hooks of the types whose files are not built log their calls
// (unit/ground/pl_type.h).
using PlActFn = void (*)(PlWork* unit);
// Vital presets of the campaign: [mech type][variant] and [Brontar type - 0x20][variant], {human, CPU}.
extern const s16 PlVitalData1[kMechTypes][5][2];
extern const s16 MaVitalData1[kBrontarTypes][5][2];

