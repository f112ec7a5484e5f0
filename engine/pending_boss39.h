// The Brontar caller of the boss shells, until the Brontar kind that owns it
// is built: the mouth object of the Brontar with the mouth cannon. It logs
// its call and drives the weapons as the kind's own states will.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The mouth object (pool 1, move list 2, kind 18) of `brontar` at the world
// matrix given; null when pool 1 is empty. It searches for `search` frames
// with the beam charge at point 8, then fires: the mouth beam, the beam
// scale animated through Efct34ParamTbl, a probe every second frame while
// its frame counter is below 90, and it ends at frame 120.
ObjWork* HorlakMouthSet(PlWork* brontar, const f32 (*mtx)[4], s32 search);
// The mouth is destroyed (its die state): phase 2 at once.
void HorlakMouthEnd(ObjWork* mouth);
void horlak_mouth_move(ObjWork* mouth);
