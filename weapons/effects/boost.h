// Thruster flames: the attachment table and the spawners of the flame 0x0c
// (BoostSet on a unit, BoostSet3 on an object with a world matrix and the
// four boost bytes) and of its ignition flare 0x10.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

constexpr int kBoostRows = 154;

// A row of `boost_tbl`: attach kind (0 to 3 a node of the owner unit, 4 the
// parent's world matrix), thruster group bit, swing kinds, node, class (0
// plain, 1 plain and big flame, 2 plain that also burns in the big-flame
// mask), scale, nozzle offset, angles about X and Z (fractions of a turn).
struct BoostRow {
    s8 attach, group, swing_x, swing_z, node, cls;
    f32 scale;
    f32 offset[3];
    s32 ang_x, ang_z;
};
extern const BoostRow (&boost_tbl)[kBoostRows];

void BoostSet(PlWork* unit, s32 id);
void BoostSet3(ObjWork* parent, s32 id);
void BoostSet2(ObjWork* flame);
void SmallBoostSet(PlWork* unit, s32 id);
// The big flame 0x0d of class-1 nozzles (the record of any other class ends
// at once).
void BigBoostSet(PlWork* unit, s32 id);
