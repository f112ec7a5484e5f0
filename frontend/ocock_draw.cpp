/*
 * Turns layout rectangles, vertex rows and frame tiles into 2D draw calls on the cockpit layer,
 * and steps the fade and pulse of window cursors. Sprites, strips and tiles all go through
 * begin(), which loads the shared DrawParam; the helper then adds its own pointers and calls the
 * matching draw function. Offsets and band colours come back in static buffers that later calls
 * reuse.
 */
#include "frontend/ocock_draw.h"

#include "engine/ordering_table.h"
#include "frontend/ocock.h"
#include "engine/prim2d.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"

namespace ocock_draw {

u32 with_alpha(u32 c, f32 a) { return (c & 0xffffff) | u32(u8(s32(a * 128.0f))) << 24; }

VramW* brisval(s32 n) {
    if (n < 0 || n >= kBrisvalWords || !Brisval_texture[n]) return nullptr;
    return ee_as<VramW>(Brisval_texture[n]);
}

namespace {
s32 off_vec[4];
}  // namespace

const s32* offset_at(s32 x, s32 y) {
    off_vec[0] = x, off_vec[1] = y, off_vec[2] = off_vec[3] = 0;
    return off_vec;
}

// The fifth call reuses the first call's buffer, so at most four results can be held at once. n
// must not exceed 8, and alphas is read up to index (n - 1) * stride.
const u32* band_colours(u32 rgb, const s32* alphas, f32 f, s32 n, s32 stride) {
    static u32 c[4][8];
    static s32 next = 0;
    u32* out = c[next++ & 3];
    for (s32 i = 0; i < n; i++) out[i] = (rgb & 0xffffff) | u32(u8(s32(f * f32(alphas[i * stride])))) << 24;
    return out;
}

// Sets only the fields common to these draws; vertices, colours, uvs, count and tile size keep
// their last values until the caller sets them.
void begin(VramW* tex, s32 depth, const s32* offset, u8 alpha_mode) {
    DrawParam.texture = tex;
    DrawParam.layer = Ot_Cockpit;
    DrawParam.depth = u16(depth);
    DrawParam.alpha_mode = alpha_mode;
    DrawParam.offset = offset;
}

namespace {
void sprite_uv(VramW* tex, const s16 (&uvs)[4], s32 x0, s32 y0, s32 x1, s32 y1, u32 colour, s32 depth,
               const s32* offset, u8 mode) {
    const s32 v[2][4] = {{x0, y0, s32(kZ), 0}, {x1, y1, s32(kZ), 0}};
    begin(tex, depth, offset, mode);
    DrawParam.uvs = reinterpret_cast<const u32*>(uvs);
    DrawParam.vertices = v;
    DrawParam.colours = &colour;
    DrawSprite2D2(&DrawParam);
}
}  // namespace

void sprite(VramW* tex, const Uv& t, const Pos& p, u32 colour, s32 depth, const s32* offset, u8 mode) {
    const s16 uvs[4] = {t.u0, t.v0, t.u1, t.v1};
    sprite_uv(tex, uvs, p.x0, p.y0, p.x1, p.y1, colour, depth, offset, mode);
}

void raw_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, s32 depth,
                u8 mode) {
    // sprite() has no such test, so its callers check the texture first, as cell() does.
    if (!tex) return;
    const s16 uvs[4] = {s16(u0), s16(v0), s16(u1), s16(v1)};
    sprite_uv(tex, uvs, x0, y0, x1, y1, colour, depth, nullptr, mode);
}

namespace {
void draw_strip(const s32 (*v)[4], s32 n, const u32* colours, s32 depth, const s32* offset, bool flat) {
    begin(nullptr, depth, offset);
    DrawParam.vertices = v;
    DrawParam.count = u16(n);
    DrawParam.colours = colours;
    if (flat) DrawStripF2D(&DrawParam);
    else DrawStripG2D(&DrawParam);
}
}  // namespace

void strip(const s32 (*rows)[2], s32 n, const u32* colours, s32 depth, const s32* offset, bool flat) {
    // The local vertex array holds eight entries.
    if (n < 0 || n > 8) return;
    s32 v[8][4];
    for (s32 i = 0; i < n; i++) v[i][0] = rows[i][0], v[i][1] = rows[i][1], v[i][2] = s32(kZ), v[i][3] = 0;
    draw_strip(v, n, colours, depth, offset, flat);
}

// Colours follow the vertex order: upper left, lower left, upper right, lower right.
void rect(s32 x0, s32 y0, s32 x1, s32 y1, const u32* colours, s32 depth, const s32* offset, bool flat) {
    const s32 v[4][4] = {{x0, y0, s32(kZ), 0}, {x0, y1, s32(kZ), 0}, {x1, y0, s32(kZ), 0}, {x1, y1, s32(kZ), 0}};
    draw_strip(v, 4, colours, depth, offset, flat);
}

CursorStep window_cursor_step(ObjWork* w, bool decided, bool stays) {
    OcockRec* r = ocock_rec(w);
    s16& open = ocock_open(w);
    auto rise = [](f32& f, f32 by, f32 top) { f = f + by < top ? f + by : top; };
    auto fall = [](f32& f, f32 by, f32 bottom) { f = f - by > bottom ? f - by : bottom; };
    switch (w->step) {
        case 0:
            w->step = 1;
            open = 20;
            r->alpha = r->alpha2 = 0.0f;
            r->pulse_dir = 0;
            // The first frame also takes an open step, so it ends with open at 19 and alpha at
            // 0.03.
            [[fallthrough]];
        case 1: {
            if (open > 0) open--;
            rise(r->alpha, 0.03f, 1.0f);
            const f32 by = decided ? 0.08f : 0.02f;
            if (r->pulse_dir == 0) {
                rise(r->alpha2, by, 1.0f);
                if (r->alpha2 >= 1.0f) r->pulse_dir = 1;
            } else {
                fall(r->alpha2, by, 0.4f);
                if (r->alpha2 <= 0.4f) r->pulse_dir = 0;
            }
            // This frame still returns Open; the fade starts on the next call.
            if (!stays) w->step = 2;
            return CursorStep::Open;
        }
        default:
            open++;
            fall(r->alpha, 0.06f, 0.0f);
            fall(r->alpha2, 0.06f, 0.0f);
            // Only alpha decides the end: from 1.0 it takes 17 closing calls.
            if (r->alpha <= 0.0f) {
                w->phase = PHASE_DIE;
                return CursorStep::Gone;
            }
            return CursorStep::Closing;
    }
}

void tile(const s32* pos, const s16* wh, u32 colour, s32 depth, const s32* offset) {
    const s32 v[1][4] = {{pos[0], pos[1], s32(kZ), 1}};
    // Width goes in the low half, height in the high half: 252 by 16 packs to 0x001000fc.
    const u32 size = u32(u16(wh[0])) | u32(u16(wh[1])) << 16;
    begin(nullptr, depth, offset);
    DrawParam.vertices = v;
    DrawParam.colours = &colour;
    DrawParam.tile_size = &size;
    DrawTile2D(&DrawParam);
}

}  // namespace ocock_draw
