// The stage-2 dome: a thick spherical shell (between an inner and an outer
// sphere) with a 135-degree sector cut away. It stays off the candidate
// stacks; attacks and push shapes are tested against it here, and the
// cameras and the drawing code ask whether a line of sight crosses it.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

// Unit normals of the two cut faces.
extern const f32 dome_nvec[2][4];

// The dome's inner and outer sphere entries (the smaller radius is the
// inner); false without a dome or without both entries.
bool dome_entries(HitEntry** inner, HitEntry** outer);

void special_check00();
void special_check01();
// 0 no hit, 1 a hit on the outer entry or a cut face, 2 on the inner entry.
s32 spcl_ck00_00(HitShape* sphere, HitShape* outer, HitShape* inner);
s32 spcl_ck00_01(HitShape* capsule, HitShape* outer, HitShape* inner);
// 1 when the push shape was moved.
s32 spcl_ck01_00(HitShape* sphere, HitShape* outer, HitShape* inner);
// 1 when the sphere touches a cut face: mode 0 writes the contact point,
// mode 1 moves the sphere's owner out.
s32 spcl_ck_sub0(HitShape* sphere, HitShape* outer, s32 mode);
void spcl_ck_sub1(HitShape* sphere, HitShape* outer, f32 distance);
void spcl_ck_sub2(HitShape* sphere, HitShape* inner, f32 distance);
// 1 when the segment between two points (four floats each) crosses the
// dome's surface (the crossing in out), 0 when it does not meet the dome, -1
// when it runs inside the wall or no crossing is found.
s32 CheckDomeLine(const f32* p0, const f32* p1, f32* out);
