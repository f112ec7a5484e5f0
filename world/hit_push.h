// Pushing two shapes apart by weight, standing on another object, and line
// questions over the built shapes: does a segment meet the building or push
// shapes of the last update, does the camera's line of sight pass through an
// object, how high does an object's first shape stand above the floor.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

struct ObjWork;

// Weight of a hit class 0 to 15 (classes 8, 9, 10 weigh 3, 1, 2).
extern const s8 push_weight_tbl[16];

// Moves A back along the direction (normalised in place) and B forward so
// that together they move by depth, shared by weight; records the kind of
// contact on both owners.
void push_adjust(HitEntry* a, HitEntry* b, f32* dir, f32 depth);
// Moves one entry's owner and built shape by the vector (or its negative).
void push_adj_sub(HitEntry* e, const f32* v, s32 negate);
// Records that A's owner stands on B's shape; 1 when recorded.
s32 work_on_set(HitEntry* a, HitEntry* b, f32 offset, const f32 (*vertices)[4], const f32 (*normals)[4]);

// 1 when the segment meets a building (mask 0x01) or push (0x02) shape of
// the previous update.
s32 CheckLine_Push(const f32* p0, const f32* p1, s32 mask);
// 1 when the drawn camera's line of sight passes through a push shape of the
// object (out: the distance from the eye).
s32 CheckSemiTrans(const ObjWork* w, f32* out);

// Segment tests by built shape kind; out: the distance the caller reads.
using SegTestFn = s32 (*)(const HitShape* s, const f32* p0, const f32* p1, f32* out);
extern const SegTestFn ckst_shape_jmp[5];
s32 ckst_sphr(const HitShape* s, const f32* p0, const f32* p1, f32* out);
s32 ckst_shft(const HitShape* s, const f32* p0, const f32* p1, f32* out);
s32 ckst_cube(const HitShape* s, const f32* p0, const f32* p1, f32* out);
s32 ckst_face(const HitShape* s, const f32* p0, const f32* p1, f32* out);
s32 ckst_cpsl(const HitShape* s, const f32* p0, const f32* p1, f32* out);

// Height of the top of the object's first shape above the floor.
f32 GetHitHeight(const ObjWork* w);
