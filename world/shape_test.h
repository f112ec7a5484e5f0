// The attack tests of the hit check: does an attack shape touch a shield,
// building or damage shape, and where. A test returns 1 when the two built
// shapes touch and leaves the contact point in set_points[0]; the box-capsule
// test also shortens the capsule it finds reaching into the box.
//
// The pair tables pick the test by the two built kinds: index = first kind x
// 16 + second kind; 0xff no test; bit 7 calls the test with the two shapes
// exchanged (the low bits index the routine table).
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

using ShapeTestFn = s32 (*)(HitShape* a, HitShape* b);

// Slot 0 the contact point of the last touching test; slot 1 is written by
// the hit resolution.
extern f32 set_points[2][4];

extern const u8 check_atck_no[80];
extern const ShapeTestFn check_atck_tbl[15];

s32 sphr_sphr(HitShape* a, HitShape* b);
s32 sphr_shft(HitShape* a, HitShape* b);
s32 sphr_cube(HitShape* a, HitShape* b);
s32 sphr_face(HitShape* a, HitShape* b);
s32 sphr_cpsl(HitShape* a, HitShape* b);
s32 shft_shft(HitShape* a, HitShape* b);
s32 shft_cube(HitShape* a, HitShape* b);
s32 shft_face(HitShape* a, HitShape* b);
s32 shft_cpsl(HitShape* a, HitShape* b);
s32 cube_cube(HitShape* a, HitShape* b);
s32 cube_face(HitShape* a, HitShape* b);
s32 cube_cpsl(HitShape* a, HitShape* b);
s32 face_face(HitShape* a, HitShape* b);
s32 face_cpsl(HitShape* a, HitShape* b);
s32 cpsl_cpsl(HitShape* a, HitShape* b);

// The four outcomes of cube_cpsl: the clipped axis ends, and the clip marks
// (end B's first; -1 not moved) or the list of faces both ends lie outside.
s32 cube_cpsl_case00(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* marks);
s32 cube_cpsl_case01(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);
s32 cube_cpsl_case02(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);
s32 cube_cpsl_case03(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);

// The clip of a capsule's axis by a box, then the case by the number of
// faces both ends lie outside (0: the clip marks, end B's first).
using CubeCpslCase = s32 (*)(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* marks_or_faces);
s32 cube_cpsl_cases(HitShape* box, HitShape* cpsl, bool strict, const CubeCpslCase* cases);

// Signed distance of a point to a box face (positive outside) and to a face
// shape's triangle (positive on the side its normal points to).
f32 cube_face_dist(const HitShape* box, s32 face, const f32* p);
f32 face_tri_dist(const HitShape* face, s32 tri, const f32* p);

// Clips the segment e[0]-e[1] against a box, face by face. An end lies inside
// a face when its signed distance is at most 0, or below 0 with `strict`. A
// face with both ends outside is appended to `outside` (up to four; the
// fourth ends the clip with -1); without `outside` the first such face ends
// it with -1. moved[k] receives the face that moved end k (-1 none). Returns
// the number of faces listed.
s32 clip_segment_box(const HitShape* box, f32 (*e)[4], s32* moved, s32* outside, bool strict);

// The broad test of a sphere against a box, in the box's frame: the centre
// within the row's half extents plus the radius on every axis (strict).
bool sphr_cube_reach(const HitShape* sphere, const HitShape* box);

// Where an attacker stands for the shield-side tests: node 1 of a mech or
// Brontar (or of its root when it acts for its root), else its position.
const f32* attacker_position(const HitShape* s);
