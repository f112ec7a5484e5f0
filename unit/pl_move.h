// The per-frame unit driver of the ground battle: every live unit record runs
// once per battle update (battleships, then Brontars, then mechs); a mech
// lives through its phases (init, move, die, erase) and the steps of its move
// phase (entry set-up, entry, wait, battle, battle over), and each battle
// frame runs its command word, counters, transition checks and lower and
// upper actions in a fixed order before its pose is rebuilt.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_init.h"

struct PlWork;

using PlActFn = void (*)(PlWork* unit);

// Dispatch tables.
extern const PlActFn plmain_jmp[4];         // by phase
extern const PlActFn plmove_jmp[5];         // by step of phase 1
extern const PlActFn plcheckL_jmp[64];      // by act
extern const PlActFn PlcmU_jmp_tbl[48];     // common upper actions by mode
extern const PlActFn PlcmL_jmp_tbl[48];     // common lower actions by mode
extern const PlActFn* const PlMoveU_jmp[kMechTypes];   // the type's modes 48 to 63
extern const PlActFn* const PlMoveL_jmp[kMechTypes];
// Hooks by type (type 8 runs type 7's; the damage hook of 0x11 is 0x01's).
extern const PlHookFn PlInit_jmp[kMechTypes];
extern const PlHookFn PlEffMvBefore_jmp[kMechTypes];
extern const PlHookFn PlEffMvAfter_jmp[kMechTypes];
extern const PlHookFn PlDamageInit_jmp[kMechTypes];

// The step of phase 1.
enum : u8 { PLMV_INIT = 0, PLMV_APPEAR = 1, PLMV_WAIT = 2, PLMV_MOVE = 3, PLMV_CLEAR = 4 };

void PlayerMoveMain();
// A test program that drives the unit records itself puts its own pass here;
// null (the program's own setting) runs the game's pass.
extern void (*PlayerMoveMain_hook)();
void PlayerMoveGround();
void player_main(PlWork* unit);
void pl_move(PlWork* unit);
void pl_die(PlWork* unit);
void pl_erase(PlWork* unit);
// The erase step of a ground or a space unit: a removed CPU unit leaves the
// side's count (the ground counts it by its spawner class, space by its
// mission mark), a human's unit restarts its move phase (the ground from
// before its entry, space without a camera mode).
void pl_erase_with(PlWork* unit, bool space);
void plmv_init(PlWork* unit);
void plmv_appear(PlWork* unit);
void plmv_wait(PlWork* unit);
void plmv_move(PlWork* unit);
void plmv_clear(PlWork* unit);
void pl_move_sub(PlWork* unit);
void ck_counter(PlWork* unit);
void CheckGroundPlayer(PlWork* unit);
// The battle is decided: out of the hit system, pad cleared and locked.
void pl_lock_for_result(PlWork* unit);
// Frees the hit entries and clears the record up to its configuration.
void pl_remove_unit(PlWork* unit);
// The previous positions and angles, the motion times' previous values.
void pl_keep_previous(PlWork* unit);
// The lower action of the unit's current lower mode.
void pl_lower_action(PlWork* unit);
