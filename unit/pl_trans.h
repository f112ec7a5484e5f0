// The draw routines of the unit records: a mech, a Brontar and a battleship
// put their model parts (with their pose matrices) into the frame's part
// queues once per drawn frame.
#pragma once
#include "world/obj_work.h"

struct PlWork;

void PlayerTrans(ObjWork* w);
void BrontarTrans(ObjWork* w);
void BattleShipTrans(ObjWork* w);

// Foot dust of running, stepping and dashing units: the every-tenth-frame dust
// (PlSetFootSmoke), the immediate dust (PlSetFootSmoke2), and the dust at the
// unit's position only (PlSetFootSmoke3). None rises out of shallow water.
void PlSetFootSmoke(PlWork* unit);
void PlSetFootSmoke2(PlWork* unit);
void PlSetFootSmoke3(PlWork* unit);
