// The Brontar callers of the boss shells, until the Brontar kinds that own
// them are built: the sub shots of kinds 0x24 and 0x23 and the mouth object
// of the Brontar with the mouth cannon. Each logs its call and drives the
// weapons as the kind's own states will.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// Kind 0x24's sub-shot states (standing and in the air): one layered shot,
// row 0. Logs "ma24 sub shot slot S".
void Ma24SubShot(PlWork* brontar);
// Kind 0x23's sub-shot start: the sub missiles of variants 0 and 1. Logs
// "ma23 sub shot slot S".
void Ma23SubShotInit(PlWork* brontar);

// The mouth object (pool 1, move list 2, kind 18) of `brontar` at the world
// matrix given; null when pool 1 is empty. It searches for `search` frames
// with the beam charge at point 8, then fires: the mouth beam, the beam
// scale animated through Efct34ParamTbl, a probe every second frame while
// its frame counter is below 90, and it ends at frame 120.
ObjWork* HorlakMouthSet(PlWork* brontar, const f32 (*mtx)[4], s32 search);
// The mouth is destroyed (its die state): phase 2 at once.
void HorlakMouthEnd(ObjWork* mouth);
void horlak_mouth_move(ObjWork* mouth);
