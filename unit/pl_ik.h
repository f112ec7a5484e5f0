// The pose inputs of a mech's skeleton from its motion tracks: the root
// offset of node 0, the limbs' world targets and bend vectors and the world
// end points of the hands' motions. Damage motions (group 4) and the demo
// motions of file 7 hold their limb points relative to the limb's own joint
// and in a normalised size, scaled by the unit type here.
//
// Limbs 0 and 1 are the legs (nodes 16-18 and 13-15), limb 2 the right arm
// (nodes 7-10), limb 3 the left arm (nodes 3-6).
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_work.h"

// [type]: the root offset, foot and hand scale of damage motions.
extern const f32 PlHeight[kMechTypes];
extern const f32 PlFootLength[kMechTypes];
extern const f32 PlHandLength[kMechTypes];

// The world target of limb 0-3 (the feet's, then the hands' IK targets).
inline f32* pl_limb_target(PlWork* u, s32 limb) { return limb < 2 ? u->ik_foot[limb] : u->ik_hand[limb - 2]; }
// The world end position of translation track 3 (end 0) or 2 (end 1).
inline f32* pl_hand_end_world(PlWork* u, s32 end) { return u->ik_aux[end]; }

void PlTrnDataToWork(PlWork* unit);
void PlIKposToWorld(PlWork* unit);
void PlTrnDataToWorkDM(PlWork* unit);
void PlIKposToWorldDM(PlWork* unit);
// The whole pose at once: tracks, targets, the floor check (ground units),
// the body matrices and the option parts.
void PlMakeMatNow(PlWork* unit);
