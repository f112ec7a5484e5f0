// The draw routines of the unit records: a mech, a Brontar and a battleship
// put their model parts (with their pose matrices) into the frame's part
// queues once per drawn frame.
#pragma once
#include "world/obj_work.h"

struct PlWork;

void PlayerTrans(ObjWork* w);
void BrontarTrans(ObjWork* w);
void BattleShipTrans(ObjWork* w);
// Nonzero when a battleship is to be drawn see-through (out: its factor).
s32 CheckSemiTrans(PlWork* unit, f32* out);
