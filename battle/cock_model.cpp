// The cockpit's 2D models, built into console memory from the shapes below.
#include "battle/cock_model.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "battle/cockpit_tbl.h"
#include "engine/ee_map.h"
#include "platform/memory.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "world/view.h"

CockMdlRecord CockModelTbl[kCockModels];

namespace {

// The models' vertex area in the game window.
constexpr u32 EE_COCK_MODELS = 0x00B40000;
constexpr u32 kCockModelBytes = 0x10000;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_COCK_MODELS, kCockModelBytes);

// Pixel sizes at depth 0.1.
constexpr u32 kScissorAt = EE_COCK_MODELS + kCockModelBytes - 64;   // the three scissor entries
constexpr f32 kPx = 0.1f / 598.9f, kPy = 0.1f / (0.47f * 598.9f);

struct Builder {
    u32 at = EE_COCK_MODELS;
    u32 start = 0;
    bool textured = false;
    u16 count = 0;
    void begin(bool tex) {
        start = at;
        textured = tex;
        count = 0;
    }
    // One vertex; `kick` false: it closes no triangle (a new run of the strip).
    void vertex(f32 x, f32 y, f32 z, bool kick, f32 s = 0, f32 t = 0) {
        const u32 size = textured ? 48 : 32;
        if (at + size > kScissorAt) return;
        f32 v[12] = {x, y, z, kick ? 0.0f : 32768.0f, 128, 128, 128, 128, s, t, 1.0f, 0};
        std::memcpy(ee_ptr(at), v, size);
        at += size;
        count++;
    }
    // A quad (left, bottom, right, top) in model units, as its own run.
    void quad(f32 x0, f32 y0, f32 x1, f32 y1, const f32* uv = nullptr, f32 z = 0) {
        const f32 u0 = uv ? uv[0] : 0, v0 = uv ? uv[1] : 0, u1 = uv ? uv[2] : 0, v1 = uv ? uv[3] : 0;
        vertex(x0, y1, z, false, u0, v0);
        vertex(x1, y1, z, false, u1, v0);
        vertex(x0, y0, z, true, u0, v1);
        vertex(x1, y0, z, true, u1, v1);
    }
    // A quad standing in the y-z plane (the side markers are turned into view).
    void quad_yz(f32 z0, f32 y0, f32 z1, f32 y1) {
        vertex(0, y1, z0, false);
        vertex(0, y1, z1, false);
        vertex(0, y0, z0, true);
        vertex(0, y0, z1, true);
    }
    void end(s32 row, s32 texture, u32 alpha, u32 depth) {
        CockMdlRecord& r = CockModelTbl[row];
        r = CockMdlRecord{};
        r.count = u8(count);
        r.model = start;
        r.texture = texture;
        r.alpha = alpha;
        r.depth = depth;
    }
};

// A ring of n segments, each a quad, radius r (pixels) and thickness th.
void ring(Builder& b, f32 r, f32 th, s32 n) {
    for (s32 i = 0; i < n; i++) {
        const f32 a0 = 6.2831853f * f32(i) / f32(n), a1 = 6.2831853f * f32(i + 1) / f32(n);
        const f32 c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        b.vertex(c0 * r * kPx, s0 * r * kPy, 0, false);
        b.vertex(c0 * (r - th) * kPx, s0 * (r - th) * kPy, 0, false);
        b.vertex(c1 * r * kPx, s1 * r * kPy, 0, true);
        b.vertex(c1 * (r - th) * kPx, s1 * (r - th) * kPy, 0, true);
    }
}

// Cross hair of four bars with a gap of g pixels, arms of a pixels.
void cross(Builder& b, f32 g, f32 a) {
    b.quad(-(g + a) * kPx, -0.5f * kPy, -g * kPx, 0.5f * kPy);
    b.quad(g * kPx, -0.5f * kPy, (g + a) * kPx, 0.5f * kPy);
    b.quad(-0.6f * kPx, -(g + a) * kPy, 0.6f * kPx, -g * kPy);
    b.quad(-0.6f * kPx, g * kPy, 0.6f * kPx, (g + a) * kPy);
}

// The texture rectangle of a word cell of the word picture (256 x 64: rows of
// 16 texels, word p in row p).
void word_uv(s32 p, f32* uv) {
    uv[0] = 0.0f;
    uv[1] = f32(16 * p) / 64.0f;
    uv[2] = 1.0f;
    uv[3] = f32(16 * p + 16) / 64.0f;
}

constexpr s32 kWordPicture = 2;   // cockpit texture word of the message words

}  // namespace

void cock_model_setup() {
    std::memcpy(ee_ptr(kScissorAt), giftag_dualclip_tbl, sizeof giftag_dualclip_tbl);
    Builder b;
    // Sight, mark, circle, far-range sight.
    b.begin(false);
    cross(b, 4, 6);
    b.end(model_sight0, -1, 1, 8);
    b.begin(false);
    b.quad(-2 * kPx, -2 * kPy, 2 * kPx, 2 * kPy);
    ring(b, 6, 1.2f, 4);
    b.end(model_sight1, -1, 1, 8);
    b.begin(false);
    ring(b, 14, 1.2f, 16);
    b.end(model_sight2, -1, 1, 8);
    b.begin(false);
    cross(b, 8, 8);
    ring(b, 10, 1.0f, 12);
    b.end(model_sight8, -1, 1, 8);
    // Tag frame and bar: from the tag's origin to the right.
    b.begin(false);
    b.quad(-2 * kPx, -9 * kPy, -1 * kPx, 9 * kPy);
    b.end(model_sight3, -1, 1, 8);
    b.begin(false);
    b.quad(0, 8 * kPy, 36 * kPx, 9 * kPy);
    b.quad(0, -9 * kPy, 36 * kPx, -8 * kPy);
    b.end(model_sight4, -1, 1, 8);
    b.begin(false);
    b.quad(0, -6 * kPy, 36 * kPx, -4 * kPy);
    b.end(model_sight5, -1, 1, 9);
    // Danger markers: bars standing in the y-z plane (turned into view), the
    // one ahead a downward chevron.
    b.begin(false);
    b.quad_yz(-0.012f, -0.004f, 0.012f, 0.004f);
    b.end(model_c04, -1, 1, 8);
    b.begin(false);
    b.quad_yz(-0.016f, -0.006f, 0.016f, 0.006f);
    b.end(model_c05, -1, 1, 8);
    b.begin(false);
    b.vertex(-0.012f, 0.004f, 0, false);
    b.vertex(0.012f, 0.004f, 0, false);
    b.vertex(0.0f, -0.004f, 0, true);
    b.end(model_c06, -1, 1, 8);
    b.begin(false);
    b.vertex(-0.008f, 0.003f, 0, false);
    b.vertex(0.008f, 0.003f, 0, false);
    b.vertex(0.0f, -0.003f, 0, true);
    b.end(model_c09, -1, 1, 8);
    // Radar blip and heading.
    b.begin(false);
    b.quad(-2 * kPx, -2 * kPy, 2 * kPx, 2 * kPy);
    b.end(model_marker0, -1, 1, 9);
    b.begin(false);
    b.vertex(-3 * kPx, -3 * kPy, 0, false);
    b.vertex(3 * kPx, -3 * kPy, 0, false);
    b.vertex(0, 6 * kPy, 0, true);
    b.end(model_marker1, -1, 1, 8);
    // Words: full screen 192 x 16 pixels, half screen 120 x 10; glows wider.
    for (s32 l = 0; l < 5; l++)
        for (s32 p = 0; p < 4; p++) {
            f32 uv[4];
            word_uv(p, uv);
            const s32 rows[4] = {12 + 16 * l + p, 16 + 16 * l + p, 20 + 16 * l + p, 24 + 16 * l + p};
            const f32 hw[4] = {96, 112, 60, 70}, hh[4] = {8, 10, 5, 6};
            for (s32 k = 0; k < 4; k++) {
                b.begin(true);
                b.quad(-hw[k] * kPx, -hh[k] * kPy, hw[k] * kPx, hh[k] * kPy, uv);
                b.end(rows[k], kWordPicture, 1, 9);
            }
        }
    // Name tags: 16 character quads (even quads a character of 8 pixels, odd
    // ones empty); the picture tags one quad of up to 8 characters.
    for (s32 row : {model_sight7, model_sight71, model_sight74, model_sight75}) {
        const f32 cw = row >= model_sight74 ? 10.0f : 8.0f;
        b.begin(true);
        for (s32 i = 0; i < kTagQuads; i++) {
            const f32 x = cw * f32(i / 2);
            const f32 w = i % 2 ? 0.0f : cw;
            b.quad(x * kPx, -3.5f * kPy, (x + w) * kPx, 3.5f * kPy);
        }
        b.end(row, 0, 1, 9);
    }
    for (s32 row : {model_sight72, model_sight73}) {
        b.begin(true);
        b.quad(0, -3.5f * kPy, 64 * kPx, 3.5f * kPy);
        b.end(row, 9 << 16, 2, 9);
    }
    // The tutorial's unit figure: head, body, arms and legs, 24 pixels tall.
    b.begin(false);
    b.quad(-3 * kPx, 7 * kPy, 3 * kPx, 12 * kPy);
    b.quad(-6 * kPx, -2 * kPy, 6 * kPx, 7 * kPy);
    b.quad(-10 * kPx, -1 * kPy, -7 * kPx, 6 * kPy);
    b.quad(7 * kPx, -1 * kPy, 10 * kPx, 6 * kPy);
    b.quad(-6 * kPx, -12 * kPy, -2 * kPx, -3 * kPy);
    b.quad(2 * kPx, -12 * kPy, 6 * kPx, -3 * kPy);
    b.end(model_tuto, -1, 1, 8);
}

void cock_model_quad_uv(s32 row, s32 i, const f32* uv) {
    if (row < 0 || row >= kCockModels) return;
    const CockMdlRecord& r = CockModelTbl[row];
    if (r.texture < 0 || !r.model || 4 * (i + 1) > r.count) return;
    const f32 st[4][2] = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[3]}};
    for (s32 k = 0; k < 4; k++) std::memcpy(ee_ptr(r.model + u32(48 * (4 * i + k) + 32)), st[k], 8);
}

void cock_matrix(f32 (*m)[4], f32 sx, f32 sy, f32 ax, f32 ay, f32 x, f32 y, f32 z) {
    // Rows: scale, then about x, then about y (row vectors).
    f32 r[4][4] = {{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    auto mul = [](f32 (*a)[4], const f32 (*b)[4]) {
        f32 o[4][4] = {};
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                for (int k = 0; k < 4; k++) o[i][j] += a[i][k] * b[k][j];
        std::memcpy(a, o, sizeof o);
    };
    if (ax != 0.0f) {
        const f32 c = std::cos(ax), s = std::sin(ax);
        const f32 rx[4][4] = {{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}};
        mul(r, rx);
    }
    if (ay != 0.0f) {
        const f32 c = std::cos(ay), s = std::sin(ay);
        const f32 ry[4][4] = {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}};
        mul(r, ry);
    }
    r[3][0] = x, r[3][1] = y, r[3][2] = z;
    std::memcpy(m, r, sizeof r);
}

u32 cock_scissor(s32 i) { return kScissorAt + 16 * u32(i < 0 || i > 2 ? 0 : i); }

void cock_split_scissor(bool before, s32 list) {
    if (!Sys->split_screen) return;
    if (before) {
        Ot_gs_method(cock_scissor(0), 1, Ot_Cockpit, 6);
        return;
    }
    Ot_gs_method(cock_scissor(list), 1, Ot_Cockpit, 6);
    Ot_gs_method(cock_scissor(1 + (Ps2_w->draw_index & 1)), 1, Ot_Cockpit, 6);
}
