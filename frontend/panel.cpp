/*
 * Turns rectangles, strips and sprites into 2D draw calls and makes the pool records of panel
 * elements. Each drawing helper fills the shared DrawParam record and calls its draw routine at
 * once. The pointers stored there lead to the helper's locals or to the caller's arrays, so they
 * hold good for that call and must not be read after it.
 */
#include "frontend/panel.h"

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "world/work.h"

namespace {

u32 colour(u32 rgb, f32 a) { return (rgb & 0xFFFFFF) | (u32(u8(s32(a))) << 24); }

// 128 on the inner pairs, 0 on the faded ends.
f32 pair_alpha(const CursorBarShape& s, s32 pair) {
    // With 6 vertices there are 3 pairs, at 128, 128 and 0; with 8 there are 4, at 0, 128, 128 and
    // 0.
    const s32 pairs = s.n / 2;
    if (pair == pairs - 1) return 0.0f;
    if (s.n == 8 && pair == 0) return 0.0f;
    return 128.0f;
}

}  // namespace

void panel_tile(s32 x, s32 y, s32 w, s32 h, u32 colour, u16 depth) {
    const s32 v[1][4] = {{x, y, kPanelZ, 1}};
    const u32 size = u32(u16(w)) | (u32(u16(h)) << 16);
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = nullptr;
    d.colours = &colour;
    d.tile_size = &size;
    d.texture = nullptr;
    d.layer = kPanelLayer;
    d.depth = depth;
    d.alpha_mode = 1;
    DrawTile2D(&d);
}

void panel_strip_g(const s32 (*v)[4], const u32* c, s32 n, u16 depth, const s32* offset) {
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = offset;
    d.colours = c;
    d.texture = nullptr;
    d.count = u16(n);
    d.layer = kPanelLayer;
    d.depth = depth;
    d.alpha_mode = 1;
    DrawStripG2D(&d);
}

void panel_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, u16 depth,
                  const s32* offset) {
    if (!tex) return;
    const s32 v[2][4] = {{x0, y0, kPanelZ, 1}, {x1, y1, kPanelZ, 1}};
    const u32 uv[2] = {u32(u16(u0)) | (u32(u16(v0)) << 16), u32(u16(u1)) | (u32(u16(v1)) << 16)};
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = offset;
    d.uvs = uv;
    d.colours = &colour;
    d.texture = tex;
    d.layer = kPanelLayer;
    d.depth = depth;
    d.alpha_mode = 1;
    DrawSprite2D2(&d);
}

void pset_cursor_bar(const CursorBarShape& shape, s32 x, s32 y, s32 gap, s32 band_h, VramW* band_texture,
                     f32 alpha, s32 blink, u16 depth) {
    const s32 n = shape.n;
    s32 v[8][4];
    u32 c[8];
    for (s32 i = 0; i < n; i++) {
        v[i][0] = shape.x[i];
        // The y is just 0 or 1, a line one pixel high; the offsets below put this one strip at
        // both of its places.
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
    // At alpha 0.5 the upper line sits 10 pixels above y and the lower one 10 below y + gap.
    const s32 upper[4] = {x, s32(f32(y) - (1.0f - alpha) * 20.0f), 0, 0};
    p.offset = upper;
    DrawStripG2D(&p);
    const s32 lower[4] = {x, s32(f32(y + gap) + (1.0f - alpha) * 20.0f), 0, 0};
    p.offset = lower;
    DrawStripG2D(&p);

    // The compare is with exactly 1.0, so a caller's fade has to end on that value for the band to
    // show.
    if (alpha != 1.0f || !band_texture || !band_texture->in_use) return;
    const f32 pulse = alpha * (0.75f + 0.25f * gSin(blink));
    u32 uv[8];
    // DrawParam still points at v and c, so rewriting them in place is enough; only the offset,
    // texels and texture have to be set anew.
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

// Leaves phase, step and the family bytes alone, so the caller has to set them before the element
// first runs.
ObjWork* panel_spawn(u8 set, s32 type, s32 parameter, ObjFunc move, ObjFunc trans) {
    ObjWork* w = PulWork(0, 6, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = kPanelKind;
    w->number = set;
    w->type = u8(type);
    w->param[0] = u8(parameter);
    w->move = move;
    w->trans = trans;
    return w;
}
