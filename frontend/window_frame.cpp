/*
 * Draws a message window and a title bar as untextured Gouraud strips. Both go through the global
 * DrawParam record and leave it changed, so a caller has to set again whatever it needs there
 * afterwards. The message window works out its lines and fill from the scale and opening and
 * passes them to one strip helper, which sets the whole draw state. The title bar is put together
 * from many small quads that set only the geometry and colours.
 */
#include "frontend/window_frame.h"

#include <initializer_list>

#include "engine/prim2d.h"

namespace {

constexpr s32 kZ2D = 0xFFFF18;
constexpr u32 kWhite = 0x808080;

// Here the alpha runs on the byte scale, not 0.0 to 1.0: 128.0 becomes 0x80, with fractions cut
// off.
u32 with_alpha(u32 rgb, f32 a) { return (rgb & 0xFFFFFF) | (u32(u8(s32(a))) << 24); }

// One 8-vertex Gouraud strip over four columns from y0 to y1; the outer
// columns get alpha 0, the inner two `inner`.
void strip8(const s32 cols[4], s32 y0, s32 y1, u32 rgb, f32 inner, s32 layer, s16 depth) {
    s32 v[8][4];
    u32 c[8];
    for (int i = 0; i < 4; i++) {
        const f32 a = (i == 0 || i == 3) ? 0.0f : inner;
        v[2 * i][0] = cols[i];
        v[2 * i][1] = y0;
        v[2 * i + 1][0] = cols[i];
        v[2 * i + 1][1] = y1;
        v[2 * i][2] = v[2 * i + 1][2] = kZ2D;
        v[2 * i][3] = v[2 * i + 1][3] = 1;
        c[2 * i] = c[2 * i + 1] = with_alpha(rgb, a);
    }
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = c;
    p.texture = nullptr;
    p.count = 8;
    p.layer = u32(layer);
    p.depth = u16(depth);
    p.alpha_mode = 1;
    DrawStripG2D(&p);
}

}  // namespace

void GMsgFlameTrans(const s16 rect[5], const f32 params[3], u32 colour, s32 layer, s16 depth) {
    const s32 x = rect[0], y = rect[1], w1 = rect[2], w2 = rect[3], h = rect[4];
    const f32 s = params[0], o = params[1], f = params[2];
    f32 line = 1.0f, open = o, e = 0.0f;
    // An opening above 1.0 is split into a full opening and a closing share: 1.25 gives open 1.0,
    // e 0.25 and a line strength of 0.75.
    if (o > 1.0f) {
        open = 1.0f;
        e = o - 1.0f;
        line = 1.0f - e;
    }
    const bool is_open = s >= 1.0f && open >= 1.0f;
    const s32 cx = x + w1 + w2 / 2;
    const s32 sw1 = s32(f32(w1) * s);
    const s32 sw2 = s32(f32(w2) * s);
    // The scaled lines grow from the centre. With x 10, w1 20, w2 100 and s 0.5 the centre is 80
    // and the line runs from 45 to 115.
    const s32 left = cx - (sw1 + sw2 / 2);
    const s32 cols[4] = {left, left + sw1, left + sw1 + sw2, left + 2 * sw1 + sw2};
    // At opening 0 both lines lie on the middle of the window: y 100 and h 40 give 120. While
    // closing, the top line rises by up to 20 pixels.
    const s32 top = s32(f32(y) + f32(h / 2) - f32(h / 2) * open) - s32(20.0f * e);
    const f32 line_alpha = 128.0f * line;
    strip8(cols, top, top + 1, kWhite, line_alpha, layer, depth);
    // Measured from the top line, which has itself moved up by 20 * e, so 40 * e here takes the
    // bottom line down by the same 20 * e.
    const s32 down = s32(40.0f * e + f32(h) * open);
    strip8(cols, top + down, top + down + 1, kWhite, line_alpha, layer, depth);
    if (!is_open) return;
    // Until closing begins the caller's fill alpha counts. From then on the fill fades together
    // with the lines and f is ignored.
    const f32 fill = line == 1.0f ? f : line;
    const s32 fill_cols[4] = {x, x + sw1, x + sw1 + sw2, x + 2 * sw1 + sw2};
    strip8(fill_cols, y + 1, y + 1 + h, colour, f32(colour >> 24) * fill, layer, depth);
}

// Title-bar frames: left x, y of the upper wing line, wing length, box width.
const s16 type_w_tbl[4][4] = {{80, 21, 110, 260}, {16, 21, 110, 388}, {72, 21, 110, 276}, {80, 21, 54, 372}};

void GFlameTrans(s32 type, f32 alpha) {
    if (type < 0 || type > 3) return;
    const s32 X = type_w_tbl[type][0], Y = type_w_tbl[type][1], W = type_w_tbl[type][2], B = type_w_tbl[type][3];
    DrawParamRec& p = DrawParam;
    // Rewritten by every quad. Static storage keeps the pointers left in DrawParam valid after the
    // return.
    static s32 v[4][4];
    static u32 c[4];
    // Negative results are held at 0 but there is no upper limit, so alpha must stay below 2.0 for
    // 0x80 to fit the byte.
    auto a = [&](u32 full) { return u32(u8(s32(f32(full) * alpha < 0.0f ? 0.0f : f32(full) * alpha))); };
    // One four-vertex strip over (x0, y0)-(x1, y1), left and right colours.
    auto quad = [&](s32 x0, s32 y0, s32 x1, s32 y1, u32 rgb, u32 al, u32 ar) {
        // Strip order is top left, top right, bottom left, bottom right, so the even vertices take
        // the left colour and the odd ones the right.
        v[0][0] = x0, v[0][1] = y0, v[1][0] = x1, v[1][1] = y0;
        v[2][0] = x0, v[2][1] = y1, v[3][0] = x1, v[3][1] = y1;
        for (auto& q : v) q[2] = kZ2D, q[3] = 1;
        c[0] = c[2] = (rgb & 0xFFFFFF) | a(al) << 24;
        c[1] = c[3] = (rgb & 0xFFFFFF) | a(ar) << 24;
        p.vertices = v;
        p.offset = nullptr;
        p.colours = c;
        p.texture = nullptr;
        p.count = 4;
        DrawStripG2D(&p);
    };
    constexpr u32 kGrey = 0x191919;
    // For type 0 the left wing runs from x 80 to 190, the box from 190 to 450 and the right wing
    // from 450 to 560. Each wing is transparent at its outer end.
    for (s32 y : {Y, Y + 5}) quad(X, y, X + W, y + 1, kWhite, 0, 0x80);
    for (s32 y : {Y, Y + 5}) quad(X + W + B, y, X + 2 * W + B, y + 1, kWhite, 0x80, 0);
    for (s32 y : {Y - 8, Y + 13}) quad(X + W, y, X + W + B, y + 1, kWhite, 0x80, 0x80);
    // Each side of the box is two pieces, Y - 7 to Y + 1 and Y + 5 to Y + 13. The gap lies between
    // the two wing lines, where the grey of the wings runs into the box.
    for (s32 x : {X + W, X + W + B - 2})
        for (s32 y : {Y - 7, Y + 5}) quad(x, y, x + 2, y + 8, kWhite, 0x80, 0x80);
    quad(X, Y + 1, X + W + 2, Y + 5, kGrey, 0, 0x40);
    quad(X + W + 2, Y - 7, X + W + B - 2, Y + 13, kGrey, 0x40, 0x40);
    quad(X + W + B - 2, Y + 1, X + 2 * W + B, Y + 5, kGrey, 0x40, 0);
}
