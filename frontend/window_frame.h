// Window frames shared by the panels and overlays.
#pragma once
#include "platform/types.h"

// A message window: a top and a bottom white line with fading ends and a
// translucent fill between them.
//   rect: x, y, side width w1, middle width w2, height h; the window spans
//         x to x + 2 w1 + w2 and y to y + h when open.
//   params: horizontal scale s (1.0 full width), opening o (0 closed to its
//         middle line, 1 open, up to 2 closing away), fill alpha f.
//   colour: the fill colour word (alpha in the top byte).
// Drawn alpha-blended into ordering-table layer `layer` at `depth`.
void GMsgFlameTrans(const s16 rect[5], const f32 params[3], u32 colour, s32 layer, s16 depth);

// A title bar of frame type 0 to 3 (type_w_tbl): a dark box with a white
// outline in the middle of a double white line whose wings fade out, seven
// strokes of Gouraud strips whose alphas are scaled by alpha (0.0 to 1.0).
// Drawn in the layer, depth and alpha mode that DrawParam holds.
extern const s16 type_w_tbl[4][4];
void GFlameTrans(s32 type, f32 alpha);
