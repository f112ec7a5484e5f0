// Type 0x12's remote hands (shell 0x10) until the real hand object lands: a
// pool-1 record on move list 2 per hand, moving after the units so that it
// sees a launch in the update it was written. It waits at the unit until
// bit 0x10 of its launch byte in the owner's type area is set, then flies
// for kShl10FlightTime updates on the route of the byte's low bits (only
// logged: the stand-in has no flight path, model or hits), and coming home
// clears the byte and sets its bit in the owner's hand mask. It lives for
// the whole battle, a flight going on across a restart.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

constexpr s16 kShl10FlightTime = 120;

// The hand object of hand `hand` (0 or 1) of `owner`, null when the pool had
// no record or the hand is not 0 or 1.
ObjWork* Shl10Set(PlWork* owner, s32 hand);
