// The effects of the beam weapons: the beam charge 0x24 (a glow swelling at a
// charge point with sparks flashing out of it), the mouth beam 0x34 (the
// camera-facing beam column of the mouth cannon, split at the water surface)
// and the launch flash 0x21 (a cross of two flares at a muzzle).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"

// Beam charge at a charge point 0 to 9 of its owner (a unit or any record);
// a unit's charge ends when its motion group changes. Null when pool 0 is empty.
ObjWork* Effect24Set(ObjWork* owner, s32 point);
// The mouth beam of a mouth object (weapons/shells/boss.h MouthWork).
ObjWork* Efct34Set(ObjWork* mouth);
// A launch flash at `node` of the parent (-1 its world matrix), moved by the
// three f32 at `offset` and turned by the three s16 angles X, Y, Z at `angles`.
ObjWork* Efct21Set(ObjWork* parent, s32 node, const f32* offset, const s16* angles);

// The mouth beam's keyframes, shared with the mouth object: frame (-1 ends
// the table) and the beam scale.
struct Efct34Key {
    s32 frame;
    f32 scale[4];
};
extern const Efct34Key Efct34ParamTbl[5];

void efct24_move(ObjWork* w);
void efct34_move(ObjWork* w);
void efct21_move(ObjWork* w);
void efct24_trace(const ObjWork* w, char* out, std::size_t n);
void efct34_trace(const ObjWork* w, char* out, std::size_t n);
void efct21_trace(const ObjWork* w, char* out, std::size_t n);
// The glow's scale of a beam charge, and a spark's counter (-1 inactive).
f32 efct24_glow(const ObjWork* w);
s32 efct24_spark(const ObjWork* w, s32 i);
// The layers the last draw of a mouth beam used: the far part's and the
// origin part's (equal when drawn whole), and the split pair n (-1 whole).
void efct34_last_draw(s32* far_layer, s32* origin_layer, s32* split);
