// Hit shapes of objects and units: the free queue of the 256 hit entries,
// registration of a collision block's shape lists, the per-update advance
// that times, builds and stacks every entry, and the candidate stacks.
//
// The collision region keeps the group-table offsets as the hit pack holds
// them; a group table is found at block + offset when a list is registered.
// AddHitOffset checks the loaded data once (group offsets inside their
// block, attack bytes in their ranges) and says what it found.
#pragma once
#include "platform/memory.h"
#include "platform/types.h"
#include "world/hit_work.h"

struct ObjWork;

// Chains the 256 entries into the free queue in array order and empties
// both halves of the five stacks; the serial counter restarts.
void HitInitAll();
// Flips the stack halves and empties the new current half.
void HitCheckReset();

// Takes the oldest free entry for an owner (linked at the head of its list);
// null when none is free.
HitEntry* PulHit(ObjWork* owner, u8 id);
// Unlinks an entry from its owner's list, clears it and appends it to the
// free queue; its old next link is written back so a walk can go on.
void PshHit(HitEntry* e);
// Frees every entry of a unit record or of a pool-1 object of a hit kind.
void PushHitWork(ObjWork* w);

// The collision or attack block `block` of the loaded hit data.
void PlCollisionInit(ObjWork* w, s32 block);
void PlAtckDataInit(ObjWork* w, s32 block);
// Checks the loaded hit data: a group offset that leaves its block is
// reported (its lists are refused at registration), attack bytes outside
// their ranges are masked. The offsets stay as loaded.
void AddHitOffset();

// Registers the shapes of list `list` of group table `group`.
void PlHitSet(ObjWork* w, s32 group, s32 list);
// The same for a list of group 0, for small enemies, shells and set objects.
void ObjHitSet(ObjWork* w, s32 list);
// A shell or part takes its master's root, root bytes, targets, team and blocks.
void MasterToWork(const ObjWork* master, ObjWork* w);

// Advances every entry of an object: wait, build, end, stack.
void HitMove(ObjWork* w);
// Puts a built entry on the stacks of the current half.
void HitCheckSet(HitEntry* e);
// The next attack serial (never 0).
u16 GetHitCtr();
// Scales the first entry of the object's list: 1, or 0 without an entry.
s32 HitScaleSet(ObjWork* w, f32 step, f32 count);

// The shape builders by row kind (sphere, shaft, box, face, capsule).
using MakeShapeFn = void (*)(HitEntry*);
extern const MakeShapeFn make_shape[5];
void make_shape_sphr(HitEntry* e);
void make_shape_shft(HitEntry* e);
void make_shape_cube(HitEntry* e);
void make_shape_face(HitEntry* e);
void make_shape_cpsl(HitEntry* e);

// 1 when the entry's shape centre lies outside the battle area.
s32 HitAreaCheck(const HitEntry* e);

// The row of an entry (collision rows live in console memory).
inline const CollisionRow* hit_row(const HitEntry* e) {
    return e->shape.row ? reinterpret_cast<const CollisionRow*>(ee_ptr(e->shape.row)) : nullptr;
}
