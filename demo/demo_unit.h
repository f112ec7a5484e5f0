// The scene actors: the unit records of PlayerWork driven by the four demo
// command bytes the cutscene script sets (play a motion, turn, move).
#pragma once
#include "platform/types.h"

struct PlWork;

struct ObjWork;

// Builds the five unit records from the scene cast of SystemWork.
void SbyPlWorkInit();
// Runs every live scene actor for one update.
void SbyPlayerMoveMain();
// Draw routine of a scene mech: the battle's mech draw.
void DemoPlayerTrans(ObjWork* w);
// The hand-held weapon parts of a drawn mech at its hand nodes (6 left, 10
// right), also drawn by the battle's mech draw.
void WeaponMat(PlWork* unit);

namespace sby {
// Command routines by the motion, turn and move command bytes.
void plmv_none(PlWork* unit);
void plmv_mot01(PlWork* unit);
void plmv_turn01(PlWork* unit);
void plmv_turn02(PlWork* unit);
void plmv_move01(PlWork* unit);
void plmv_move02(PlWork* unit);
// Life cycle of a scene mech (player_main) and of a scene Brontar
// (marmor_main); both die and are erased alike.
void player_main(PlWork* unit);
void pl_init(PlWork* unit);
void pl_move(PlWork* unit);
void marmor_main(PlWork* unit);
void ma_init(PlWork* unit);
void ma_move(PlWork* unit);
void pl_die(PlWork* unit);
void pl_erase(PlWork* unit);
// The thruster sound on the update the thrusters light or go out.
void ck_counter(PlWork* unit);
// Demo 6: water entry and exit of an actor (bubbles, splashes, ripples).
void demo_check_aqua(PlWork* unit);
// The movement and combat values of a mech or a Brontar.
void pl_parmset(PlWork* unit);
void ma_parmset(PlWork* unit);
}  // namespace sby
