// Unit type 0x07 (and 0x08, which runs this file): a hovering mech with a
// blade, a main gun and a sub weapon; its melee hits move by keyframes.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

constexpr u32 kPl07GunBit = 1u << 21;   // part_bits: the gun in the hand

extern const PlAtckTable Pl07_Atck_Norm_Dat;
extern const PlAtckTable Pl07_Atck_Mshl_Dat;
extern const PlAtckTable Pl07_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl07_Mot_Tbl;

// Slot routines: lower slot 0 the melee, lower slot 1 the turn and jump
// shots, upper slot 1 the main shot, upper slot 2 the sub shot.
void pl07L_norm_atck(PlWork* unit);
void pl07L_main_shot(PlWork* unit);
void pl07U_main_shot(PlWork* unit);
void pl07U_sub_shot(PlWork* unit);

namespace pl07 {
// The keyframe tables of the melee hits (distances from the start of the hit).
extern const PlKfRow norm_atck00_param[];
extern const PlKfRow norm_atck01_param[];
extern const PlKfRow norm_atck02_param[];
extern const PlKfRow step_atck00_param[];
extern const PlKfRow tame_atck00_param[];
extern const PlKfRow land_atck00_param[];
void atck_param_set(PlWork* unit, Pl07Area* area, const PlKfRow* table);
void atck_param_inc(PlWork* unit, Pl07Area* area);
// What a motion channel plays: bit 0 standing (group 0 or 1, entry 0), bit 1
// an aim pose (group 3, entries 2 to 4), bit 2 a firing motion (group 3,
// entries 5 to 7).
s32 motion_check(const PlMotChannel& channel, s32 mask);
// The blade drawn and the gun drawn (hand models, weapon bytes, gun bit).
void blade_draw(PlWork* unit);
void gun_draw(PlWork* unit);
// The families' phase routines run on the type area.
using Phase = void (*)(PlWork*, Pl07Area*);
void norm_atck00_init(PlWork* unit, Pl07Area* area);
void norm_atck00_xchg(PlWork* unit, Pl07Area* area);
// The number of a keyframe table in the trace (-1 none).
s32 kf_table_index(const PlKfRow* table);
}  // namespace pl07
