// Type 0x0b's weapon pod (set object 5, kind 4), until the stage's attached
// parts replace it: a pool-1 record on move list 2, so that it moves after
// the units and sees a request in the update it was raised. It fires the
// owner's burst and volley from the owner's type-area requests, breaks when
// its own vital runs out, and is renewed in the owner's start-up update
// after a restart. Its model, hit shapes and attachment offsets come with
// the real part: the stand-in rides on the owner's torso (node 1).
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The pod's vital when made and when renewed.
constexpr s16 kPodVital = 120;

// The pod of `unit`, null when the pool had no record.
ObjWork* Set05PodSet(PlWork* unit);
// The pod record of the unit in `slot` on move list 2, or null.
ObjWork* pod_of(const PlWork* unit);

// The pod fires the launcher missiles (Shl1aSet, tube 2n + side) and mines
// (Shl1bSet, tubes 0 to 4) of weapons/shells/boss.h from its own matrix.
