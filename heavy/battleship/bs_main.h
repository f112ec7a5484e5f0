// The battleship driver: the life cycle of a ship's unit record (set-up,
// play, die, erase) around its type's hooks, the campaign hit reaction, the
// sinking with its explosions, and the distances to the area centre.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// One battle update of a ship record (unit type 0x30 to 0x3d).
void BattleShipMain(PlWork* unit);
void bs_init(PlWork* unit);
void bs_main(PlWork* unit);
void bs_die(PlWork* unit);
void bs_erase(PlWork* unit);
// The hit system's call for a hit ship (does something only in the campaign).
void BsDamageSet(PlWork* unit);
// Starts the sinking.
void BsDieSet(PlWork* unit);
// A type's own endless sinking loop (campaign only).
void BsDieActionMove(PlWork* unit);
// Per-update counters of a ship.
void bs_ck_counter(PlWork* unit);
// Horizontal distance of the ship from the battle-area centre; plus 2000.0.
f32 BsCenterDist(PlWork* unit);
f32 BsEraseDist(PlWork* unit);

// The game kinds the ships tell apart.
bool bs_campaign();

// ---- set-up steps the types share
// Turret objects of kinds first, first + 1, ... into obj[0 .. count), with
// the take count of each when made (0 where none could be made).
void bs_turrets_make(PlWork* unit, ObjWork** obj, u32* take, s32 first, s32 count);
// Outside the campaign the vital is the scenario's row of `tbl` (`rows`
// rows) at the level's column, 1000 for a scenario past the table.
void bs_free_vital(PlWork* unit, s8 scenario, const s16 (*tbl)[8], s32 rows);
