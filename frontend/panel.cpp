#include "frontend/panel.h"

#include "engine/gmath.h"
#include "engine/prim2d.h"

namespace {

u32 colour(u32 rgb, f32 a) { return (rgb & 0xFFFFFF) | (u32(u8(s32(a))) << 24); }

// 128 on the inner pairs, 0 on the faded ends.
f32 pair_alpha(const CursorBarShape& s, s32 pair) {
    const s32 pairs = s.n / 2;
    if (pair == pairs - 1) return 0.0f;
    if (s.n == 8 && pair == 0) return 0.0f;
    return 128.0f;
}

}  // namespace

void pset_cursor_bar(const CursorBarShape& shape, s32 x, s32 y, s32 gap, s32 band_h, VramW* band_texture,
                     f32 alpha, s32 blink, u16 depth) {
    const s32 n = shape.n;
    s32 v[8][4];
    u32 c[8];
    for (s32 i = 0; i < n; i++) {
        v[i][0] = shape.x[i];
        v[i][1] = i & 1;
        v[i][2] = kPanelZ;
        v[i][3] = 1;
        c[i] = colour(0x808080, pair_alpha(shape, i / 2) * alpha);
    }
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.colours = c;
    p.texture = nullptr;
    p.count = u16(n);
    p.layer = kPanelLayer;
    p.depth = depth;
    p.alpha_mode = 1;
    const s32 upper[4] = {x, s32(f32(y) - (1.0f - alpha) * 20.0f), 0, 0};
    p.offset = upper;
    DrawStripG2D(&p);
    const s32 lower[4] = {x, s32(f32(y + gap) + (1.0f - alpha) * 20.0f), 0, 0};
    p.offset = lower;
    DrawStripG2D(&p);

    if (alpha != 1.0f || !band_texture || !band_texture->in_use) return;
    const f32 pulse = alpha * (0.75f + 0.25f * gSin(blink));
    u32 uv[8];
    for (s32 i = 0; i < n; i++) {
        const bool low = i & 1;
        v[i][1] = low ? band_h + 1 : 1;
        c[i] = colour(0x000080, pair_alpha(shape, i / 2) * pulse);
        uv[i] = u32(u16(shape.band_u[i / 2])) | (u32(u16(low ? shape.band_v1 : shape.band_v0)) << 16);
    }
    const s32 band[4] = {x, y, 0, 0};
    p.offset = band;
    p.uvs = uv;
    p.texture = band_texture;
    DrawStripGT2D(&p);
}
