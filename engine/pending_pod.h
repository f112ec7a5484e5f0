// Type 0x0b's weapon pod (set object 5, kind 4), until the stage's attached
// parts replace it: a pool-1 record on move list 2, so that it moves after
// the units and sees a request in the update it was raised. It fires the
// owner's burst and volley from the owner's type-area requests, breaks when
// its own vital runs out, and is renewed in the owner's start-up update
// after a restart. Its model, hit shapes and attachment offsets come with
// the real part: the stand-in follows the owner's matrix.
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

// The pod's shells: shell i (0 to 9 the burst's muzzles, 2n + side) and
// volley shell i (0 to 4). Logging stand-ins until the shells land.
void Shl1aSet(PlWork* unit, ObjWork* pod, s32 muzzle);
void Shl1bSet(PlWork* unit, ObjWork* pod, s32 shell);
