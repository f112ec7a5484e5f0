// Drawing helpers of the campaign map's and the garage's elements: cells of
// the layout tables drawn as sprites, vertex rows as strips, frame tiles, on
// the cockpit layer at the screen's z.
#pragma once
#include "engine/vram.h"
#include "frontend/ocock_cells.h"
#include "platform/types.h"

struct ObjWork;

namespace ocock_draw {

// One frame of a window cursor of the map (menu and quit question) or the
// garage (start question and weapon window): step 0 sets the opening
// offset (timer 1) to 20 and both alphas to 0; while open the offset counts
// down, the alpha rises by 0.03 and the bar alpha pulses between 0.4 and 1
// by 0.02 (0.08 while the choice is decided), and the cursor starts closing
// once `stays` is false; while closing the offset counts up and both alphas
// fall by 0.06 until the element dies. Returns the state after the frame.
enum class CursorStep { Open, Closing, Gone };
CursorStep window_cursor_step(ObjWork* w, bool decided, bool stays);

using ocock_cells::Pos;
using ocock_cells::rgba;
using ocock_cells::Uv;

constexpr u32 kZ = 0xffff14;
constexpr u32 kGrey = rgba(128, 128, 128, 0);

u32 with_alpha(u32 c, f32 a);
// Texture entry n of the campaign's texture list, null when not loaded.
VramW* brisval(s32 n);
// An offset of x, y (one buffer: copy it to keep it across calls).
const s32* offset_at(s32 x, s32 y);
// Eight (n) vertex colours of one RGB, the alphas from a row (every stride-th
// entry) scaled by f; four buffers in turn.
const u32* band_colours(u32 rgb, const s32* alphas, f32 f, s32 n = 8, s32 stride = 1);

void begin(VramW* tex, s32 depth, const s32* offset, u8 alpha_mode = 1);
void sprite(VramW* tex, const Uv& t, const Pos& p, u32 colour, s32 depth, const s32* offset = nullptr,
            u8 mode = 1);
void raw_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, s32 depth,
                u8 mode = 1);
// n (up to 8) vertices of a row table, Gouraud or flat.
void strip(const s32 (*rows)[2], s32 n, const u32* colours, s32 depth, const s32* offset, bool flat);
// A quad of four vertex colours, Gouraud or flat.
void rect(s32 x0, s32 y0, s32 x1, s32 y1, const u32* colours, s32 depth, const s32* offset = nullptr,
          bool flat = false);
void tile(const s32* pos, const s16* wh, u32 colour, s32 depth, const s32* offset);

// Cell uv at corner pos of a screen's tables; nothing without the texture or
// outside the tables.
template <int NU, int NP>
void cell(const Uv (&uvs)[NU], const Pos (&pos)[NP], VramW* tex, s32 uv, s32 at, u32 colour, s32 depth,
          const s32* offset = nullptr, u8 mode = 1) {
    if (!tex || uv < 0 || uv >= NU || at < 0 || at >= NP) return;
    sprite(tex, uvs[uv], pos[at], colour, depth, offset, mode);
}
// Rows entry to entry + n - 1 of a row table; nothing past its end.
template <int N>
void rows(const s32 (&table)[N][2], s32 entry, s32 n, const u32* colours, s32 depth, const s32* offset = nullptr,
          bool flat = false) {
    if (entry < 0 || entry + n > N) return;
    strip(table + entry, n, colours, depth, offset, flat);
}
// n frame tiles: corners from pos[p], sizes from wh[s], both counting up.
template <int NP, int NS>
void tiles(const s32 (&pos)[NP][2], const s16 (&wh)[NS][2], s32 p, s32 s, s32 n, u32 colour, s32 depth,
           const s32* offset = nullptr) {
    for (s32 k = 0; k < n && p + k < NP && s + k < NS; k++) tile(pos[p + k], wh[s + k], colour, depth, offset);
}

}  // namespace ocock_draw
