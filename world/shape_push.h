// The push-out tests of the hit check: two push shapes (or a push shape and
// a building) that overlap are moved apart through push_adjust; on ground
// stages a body sphere coming down onto a box top or a face rides it instead;
// in space a mech or Brontar ramming a large object bounces off it.
//
// Pair tables as the attack tests': index = first kind x 16 + second kind,
// 0xff no test, bit 7 exchanged.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"
#include "world/shape_test.h"

struct ObjWork;

extern const u8 check_oshi_no[80];
extern const ShapeTestFn check_oshi_tbl[6];

s32 sphr_sphr_o(HitShape* a, HitShape* b);
s32 sphr_cube_o(HitShape* a, HitShape* b);
s32 sphr_face_o(HitShape* a, HitShape* b);
s32 sphr_cpsl_o(HitShape* a, HitShape* b);
s32 cube_cpsl_o(HitShape* a, HitShape* b);
s32 cpsl_cpsl_o(HitShape* a, HitShape* b);

// The outcomes of cube_cpsl_o: the clipped axis ends and the clip marks (end
// B's first; -1 not moved) or the faces both ends lie outside.
s32 cube_cpsl_o_case00(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* marks);
s32 cube_cpsl_o_case01(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);
s32 cube_cpsl_o_case02(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);
s32 cube_cpsl_o_case03(HitShape* box, HitShape* cpsl, f32 (*ends)[4], const s32* faces);

// The space bounce of a sphere pushed along n, or towards a point.
void space_oshi_set_vec(const HitShape* a, ObjWork* other, const f32* n);
void space_oshi_set_pnt(const HitShape* a, ObjWork* other, const f32* point);
