// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/memory.h"
#include "platform/types.h"
#include "weapons/shells/shell.h"   // Shl05Set


// ---- archives, modules and the background loader -------------------------------------

// ---- game task ------------------------------------------------------------------------
// Loaders of the start-up and the boot steps (Basic_load, Effect_Block_load,
// Game_HitData_load and Basic_Reload_load/set are built in services/battle_loaders).
void Basic_load();
void Effect_Block_load();
void Game_HitData_load();
void Basic_Reload_load();
void Basic_Reload_set();



struct PlWork;
// The EX parts of a unit (special unit draws).
void Player_transEX(PlWork* unit, s32 ex_no);
// Enemy model table: the model record of entry g (console address, 0 none).
u32 em_mdl_record(s32 g);

// Unit model records (engine/model_env.h): the world matrix of a unit part and
// the slot's light set.
struct LightSet;
f32 (*pl_mdl_part_world(s32 slot, s32 part))[4];
LightSet* pl_mdl_light_set(s32 slot);

// Model draw environment: the unit's water-test height by unit type.
extern f32 pl_length_tbl[64];



// Archive files, module loading and the background queue.

// ---- fonts -------------------------------------------------------------------------------

// ---- background loading, loaders, textures, fades ----------------------------------------

// ---- objects, panels ----------------------------------------------------------------------
struct ObjWork;
// Texture records (VRAM manager, TIM2 textures): the shared CLUT area holding
// a picture's CLUT (null when none is reserved for it), the block of its slot
// there, the TEX0 size exponent, and the re-upload of a prepared record.
struct VramW;

// Primitive buffer and ordering-table entries of the 2D primitives.



// V-blank services of the streamed-audio kit and the voice streams.

// ---- used by the unit, stage and enemy loaders ---------------------------------------
