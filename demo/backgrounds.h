// Full-screen backgrounds: overlay callbacks that fill the whole frame behind
// the 2D and 3D elements, in layer 3 at depth 0. A screen that wants one in
// every frame registers it in every frame.
#pragma once
#include "platform/types.h"

// A white field.
void WhiteBgTrans();
// A black field.
void BlackBgTrans();
// The title background: a grey field with a golden glow rising from the
// bottom, faded in by the first step timer of SystemWork (0 to 255).
void TitleBgTrans();

// The pieces of a background: a Gouraud strip of `count` vertices (x, y, z,
// -) without texture, and a full-frame tile at depth z.
void BgStrip(const s32 (*v)[4], const u32* colours, u16 count);
void BgTile(u32 colour, s32 z);
