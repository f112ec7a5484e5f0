// The two object pools and the 64 move lists.
//
// Pool 0 holds header-only records (no hit processing), pool 1 records with
// the hit tail. Free records form first-in-first-out queues linked through
// the previous-record link, from the oldest (taken next) towards the newest
// (where freed records are appended). A record in use is on exactly one move
// list, doubly linked; the move pass walks a list from its head.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kWorkPoolRecords = 320;
constexpr int kWorkMoveLists = 64;

// Pool 0 records are only the header long.
struct alignas(16) Work0Rec {
    u8 bytes[kObjHeaderSize];
};
static_assert(sizeof(Work0Rec) == kObjHeaderSize);

extern Work0Rec Work0[kWorkPoolRecords];
extern ObjWork Work1[kWorkPoolRecords];
inline ObjWork* work0(int i) { return reinterpret_cast<ObjWork*>(Work0[i].bytes); }

extern ObjWork* WorkFreeLast0;   // the free record taken next (the oldest)
extern ObjWork* WorkFreeHead0;   // the newest free record
extern s32 WorkFreeNum0;
extern ObjWork* WorkFreeLast1;
extern ObjWork* WorkFreeHead1;
extern s32 WorkFreeNum1;

extern ObjWork* WorkMoveHead[kWorkMoveLists];
extern ObjWork* WorkMoveLast[kWorkMoveLists];

// Empties every move list and the world draw list, zeroes both pools and
// rebuilds their free queues in address order; clears the team target counts.
void WorkInitAll();
// Takes the oldest free record of pool 0 (pool 0) or pool 1 (any other
// value), zeroed, with its pool byte set; null when the pool is empty.
ObjWork* PulWk(s32 pool);
// PulWk, then links the record at the head (at_tail 0) or the tail of a list.
ObjWork* PulWork(s32 pool, s32 list, s32 at_tail);
// PulWk, then links the record on the parent's list right before the parent
// (after 0) or right after it.
ObjWork* PulWork1(s32 pool, ObjWork* parent, s32 after);
// Unlinks a record from its list, frees its hit entries and returns it to
// its pool. Its own next-record link is left as it was.
void PshWork(ObjWork* w);
// Appends a record at the newest end of its pool's free queue.
void PshWk(ObjWork* w);
// The move pass of one list.
void WorkMove(s32 list);
// PshWork on every record of a list, then the list is empty.
void PushWorkLine(s32 list);
