// The drawing threads' texel caches (4- and 8-bit textures a model samples,
// kept decoded): after every kind of change that gives the GS other texels
// (an upload into the texture, a local copy, a pixel write, drawing into its
// pages, a CLUT load, another CSA, TEXA under a 16-bit CLUT), the model is
// drawn as direct sampling of local memory draws it, with 1 and 3 drawing
// threads and the default count.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 TBP = 4000, CBP = 5000, CBP2 = 5100, SRC = 6000;  // texture, palettes, a copy's source
constexpr u32 TPAGE = TBP * 256 / 8192;                           // the texture's first page (frame units)

struct Texture {
    u32 psm;
    u32 cpsm;
};

void upload_indices(u32 bp, u32 psm, u32 x, u32 y, u32 w, u32 h, std::mt19937& rng, u32 bw = 1) {
    const u32 bits = psm == PSMT4 ? 4 : 8;
    std::vector<u8> data(w * h * bits / 8);
    for (u8& b : data) b = (u8)rng();
    upload(bp, bw, psm, x, y, w, h, data.data(), data.size());
}

void upload_palette(u32 cbp, const Texture& t, std::mt19937& rng) {
    const u32 n = t.psm == PSMT4 ? 16 : 256, bytes = t.cpsm == PSMCT16 ? 2 : 4;
    std::vector<u8> data(n * bytes);
    for (u8& b : data) b = (u8)rng();
    if (t.psm == PSMT4) upload(cbp, 1, t.cpsm, 0, 0, 8, 2, data.data(), data.size());
    else upload(cbp, 1, t.cpsm, 0, 0, 16, 16, data.data(), data.size());
}

u64 tex0_of(const Texture& t, u32 cbp, u32 csa, u32 cld) {
    return tex0(TBP, 1, t.psm, 6, 6, 1, 0, cbp, t.cpsm, 0, csa, cld);
}

// A fresh GS drawing at one thread in the standard context, with a random
// 64 x 64 indexed texture and palette (from seed) as TEX0.
void fresh_model_texture(const Texture& t, u32 seed) {
    kx_vclock_reset();
    gs_core_reset();
    gs_set_threads(1);
    std_context(0);
    std::mt19937 rng(seed);
    upload_indices(TBP, t.psm, 0, 0, 64, 64, rng);
    upload_palette(CBP, t, rng);
    gs_write(GS_TEX0_1, tex0_of(t, CBP, 0, 1));
}

// A model's textured triangles: ST over Q (perspective), over a 64 x 64
// area at (x0, 0) of the frame; by default bilinear, the texture repeated.
void draw_model(u32 x0, u64 tex1 = 1u << 5 | 1u << 6, u64 clamp = 0, float scale = 1.0f) {
    gs_write(GS_TEX1_1, tex1);
    gs_write(GS_CLAMP_1, clamp);
    prim(3, 0x10);
    const float q[4] = {1.0f, 0.5f, 0.8f, 1.6f};
    const u32 xs[4] = {x0, x0 + 64, x0, x0 + 64}, ys[4] = {0, 0, 64, 64};
    const float ss[4] = {0.0f, 1.7f, -0.3f, 1.2f}, ts[4] = {0.1f, -0.2f, 1.4f, 1.9f};
    const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (const auto& tri : tris)
        for (int i : tri) {
            rgba(128, 128, 128, 128, q[i]);
            st(ss[i] * scale * q[i], ts[i] * scale * q[i]);
            xyz(xs[i], ys[i]);
        }
}

std::vector<u32> area(u32 x0) {
    std::vector<u32> out;
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = x0; x < x0 + 64; ++x) out.push_back(px(x, y));
    return out;
}

struct Change {
    const char* name;
    Texture tex;
    std::function<void(const Texture&, std::mt19937&)> apply;
};

class GsTexCache : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_tex_cache_on = true;
        gs_set_threads(1);
    }
};

TEST_P(GsTexCache, EveryChangeOfTexelsIsSeenAsDirectSamplingSeesIt) {
    const Texture t4{PSMT4, PSMCT32}, t8{PSMT8, PSMCT32}, t4h{PSMT4, PSMCT16}, t8h{PSMT8, PSMCT16};
    auto upload_part = [](const Texture& t, std::mt19937& rng) { upload_indices(TBP, t.psm, 8, 16, 16, 8, rng); };
    auto copy_part = [](const Texture& t, std::mt19937& rng) {
        upload_indices(SRC, t.psm, 0, 0, 32, 32, rng);
        gs_write(GS_BITBLTBUF, SRC | 1ull << 16 | (u64)t.psm << 24 | (u64)TBP << 32 | 1ull << 48 | (u64)t.psm << 56);
        gs_write(GS_TRXPOS, 0 | (u64)20 << 32 | (u64)30 << 48);
        gs_write(GS_TRXREG, 32 | 32ull << 32);
        gs_write(GS_TRXDIR, 2);
    };
    auto pixels = [](const Texture& t, std::mt19937& rng) {
        for (u32 i = 0; i < 40; ++i) gs_write_pixel(t.psm, TBP, 1, rng() % 64, rng() % 64, rng());
    };
    auto drawn = [](const Texture&, std::mt19937&) {
        // An untextured sprite with context 2 whose frame is the texture's page.
        gs_write(GS_FRAME_2, frame_reg(TPAGE, 1, PSMCT32));
        gs_write(GS_ZBUF_2, ZBP | (u64)1 << 32);
        gs_write(GS_SCISSOR_2, scissor(0, 63, 0, 31));
        gs_write(GS_XYOFFSET_2, 0);
        gs_write(GS_TEST_2, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
        prim(6, 1u << 9);
        rgba(0x12, 0x34, 0x56, 0x78);
        xyz(3, 5);
        xyz(29, 21);
    };
    auto reload = [](const Texture& t, std::mt19937& rng) {
        upload_palette(CBP, t, rng);
        gs_write(GS_TEX0_1, tex0_of(t, CBP, 0, 1));
    };
    auto other_cbp = [](const Texture& t, std::mt19937&) { gs_write(GS_TEX0_1, tex0_of(t, CBP2, 0, 1)); };
    auto csa = [](const Texture& t, std::mt19937&) { gs_write(GS_TEX0_1, tex0_of(t, CBP2, 1, 0)); };
    auto texa = [](const Texture&, std::mt19937&) { gs_write(GS_TEXA, 0x20 | 1u << 15 | 0xc0ull << 32); };
    const std::vector<Change> changes = {
        {"upload 4-bit", t4, upload_part},   {"upload 8-bit", t8, upload_part},
        {"copy 4-bit", t4, copy_part},       {"copy 8-bit", t8, copy_part},
        {"pixels 4-bit", t4, pixels},        {"pixels 8-bit", t8, pixels},
        {"drawn into 4-bit", t4, drawn},     {"drawn into 8-bit", t8, drawn},
        {"CLUT load 4-bit", t4, reload},     {"CLUT load 8-bit", t8, reload},
        {"other CLUT 8-bit", t8, other_cbp}, {"CSA 4-bit", t4, csa},
        {"TEXA 4-bit", t4h, texa},           {"TEXA 8-bit", t8h, texa},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        kx_vclock_reset();
        gs_core_reset();
        gs_set_threads(GetParam());
        std_context(0);
        std::mt19937 rng(7);
        upload_indices(TBP, c.tex.psm, 0, 0, 64, 64, rng);
        upload_palette(CBP2, c.tex, rng);
        gs_write(GS_TEX0_1, tex0_of(c.tex, CBP2, 1, 1));  // a second palette at CSA 1 (4-bit)
        upload_palette(CBP, c.tex, rng);
        gs_write(GS_TEXA, 0x80 | 0x40ull << 32);
        gs_write(GS_TEX0_1, tex0_of(c.tex, CBP, 0, 1));
        draw_model(0);  // the cache filled
        c.apply(c.tex, rng);
        gs_write(GS_TEX0_1, gs_read(GS_TEX0_1) & ~(7ull << 61));  // no further CLUT load
        draw_model(100);
        gs_sync();
        gsi::g_tex_cache_on = false;
        draw_model(200);  // direct sampling
        gs_sync();
        gsi::g_tex_cache_on = true;
        const std::vector<u32> before = area(0), cached = area(100), direct = area(200);
        EXPECT_NE(before, direct) << "the change gives other texels";
        EXPECT_EQ(cached, direct);
    }
}

// S, T and Q at the four corners of a square (S and T already times Q), at
// the edges of the float range.
constexpr float kInf = std::numeric_limits<float>::infinity(), kNan = std::numeric_limits<float>::quiet_NaN();
const struct EdgeCoords {
    const char* name;
    float s[4], t[4], q[4];
} kEdgeCoords[] = {
    {"ordinary", {0.0f, 1.7f, -0.3f, 1.2f}, {0.1f, -0.2f, 1.4f, 1.9f}, {1.0f, 0.5f, 0.8f, 1.6f}},
    {"Q near 0", {1e-30f, 2e-30f, 0.0f, 3e-30f}, {0.0f, 1e-30f, 2e-30f, 4e-30f}, {1e-30f, 2e-30f, 1e-29f, 5e-30f}},
    {"Q subnormal", {1e-40f, 0.5f, 2e-41f, 0.25f}, {3e-41f, 0.0f, 1e-40f, 0.7f}, {1e-40f, 4e-41f, 2e-40f, 1e-39f}},
    {"Q crossing 0", {0.3f, -0.2f, 0.6f, 0.1f}, {0.2f, 0.5f, -0.4f, 0.3f}, {0.5f, -0.5f, 0.0f, 0.25f}},
    {"Q infinite and NaN", {0.5f, 0.25f, 0.75f, 1.0f}, {0.5f, 1.0f, 0.25f, 0.125f}, {kInf, 1.0f, kNan, 0.5f}},
    {"S and T overflowing", {3e33f, -3e33f, 1e38f, -1e38f}, {-2e33f, 1e37f, 3e38f, 2e33f}, {1.0f, 0.5f, 0.8f, 1.6f}},
    {"S and T far outside", {700.0f, -900.0f, 4e5f, -6e6f}, {-1e6f, 3e4f, 800.0f, -50.0f}, {1.0f, 0.9f, 1.2f, 1.1f}},
    {"S and T subnormal", {1e-39f, -2e-40f, 3e-44f, 0.0f}, {-1e-41f, 1e-38f, 0.0f, 5e-40f}, {1.0f, 0.5f, 0.8f, 1.6f}},
    {"S infinite and NaN", {kInf, 0.5f, -kInf, kNan}, {0.2f, kNan, 0.7f, kInf}, {1.0f, 0.5f, 0.8f, 1.6f}},
};
// The CLAMP register: WMS, WMT, MINU, MAXU, MINV, MAXV.
u64 clamp_reg(u64 wms, u64 wmt, u64 minu, u64 maxu, u64 minv, u64 maxv) {
    return wms | wmt << 2 | minu << 4 | maxu << 14 | minv << 24 | maxv << 34;
}

// The cached texels are read through the wrap modes in 16-bit lanes (a
// bilinear pixel's two columns or rows clamped together) and with both
// columns of a row at once where they are neighbours: every wrap mode,
// nearest and bilinear, draws as direct sampling and the general wrap draw.
TEST(GsTexCacheWrap, EveryWrapModeAndFilterDrawsAsDirectSampling) {
    // scale: S and T times this (600: coordinates beyond 16 bits either way).
    const struct {
        const char* name;
        u64 clamp;
        float scale;
    } wraps[] = {
        {"repeat", clamp_reg(0, 0, 0, 0, 0, 0), 1.0f},
        {"clamp", clamp_reg(1, 1, 0, 0, 0, 0), 1.0f},
        {"region clamp", clamp_reg(2, 2, 5, 40, 3, 50), 1.0f},
        {"region repeat", clamp_reg(3, 3, 0x1f, 0x20, 0x0f, 0x30), 1.0f},
        {"region repeat u, clamp v", clamp_reg(3, 1, 0x07, 0x08, 0, 0), 1.0f},
        {"clamp u, repeat v", clamp_reg(1, 0, 0, 0, 0, 0), 1.0f},
        {"region clamp u, repeat v", clamp_reg(2, 0, 0, 63, 0, 0), 1.0f},
        {"region clamp of one texel", clamp_reg(2, 2, 17, 17, 30, 30), 1.0f},
        {"region clamp past the texture", clamp_reg(2, 2, 50, 1000, 60, 700), 3.0f},
        {"region clamp, minimum above maximum", clamp_reg(2, 2, 40, 5, 50, 3), 1.0f},
        {"clamp, far outside", clamp_reg(1, 1, 0, 0, 0, 0), 600.0f},
        {"region clamp, far outside", clamp_reg(2, 2, 5, 40, 3, 50), 600.0f},
        {"repeat, far outside", clamp_reg(0, 0, 0, 0, 0, 0), 600.0f},
    };
    const u64 filters[] = {0, 1u << 5 | 1u << 6};  // nearest, bilinear
    for (const Texture t : {Texture{PSMT4, PSMCT32}, Texture{PSMT8, PSMCT32}})
        for (const auto& w : wraps)
            for (const u64 tex1 : filters) {
                SCOPED_TRACE(std::string(w.name) + (tex1 ? ", bilinear" : ", nearest") +
                             (t.psm == PSMT4 ? ", 4-bit" : ", 8-bit"));
                fresh_model_texture(t, 11);
                draw_model(0, tex1, w.clamp, w.scale);
                gs_sync();
                gsi::g_tex_cache_on = false;
                draw_model(100, tex1, w.clamp, w.scale);
                gs_sync();
                gsi::g_tex_cache_on = true;
                // The cached texels through the general wrap (no clamp in 16-bit lanes).
                gsi::g_span_fast_on = false;
                draw_model(200, tex1, w.clamp, w.scale);
                gs_sync();
                gsi::g_span_fast_on = true;
                EXPECT_EQ(area(0), area(100));
                EXPECT_EQ(area(0), area(200));
            }
}

// An 8-bit texture's rows go into the cache a page's columns at a time:
// textures a page wide and narrower, from a page's start, from inside a page
// and in the last page of memory, draw as direct sampling and as the cache
// filled texel by texel.
TEST(GsTexCacheBase, EightBitTexturesAnywhereDrawAsDirectSampling) {
    const struct {
        const char* name;
        u32 tbp, tbw, tw, th;
    } textures[] = {
        {"a page's start, 64 x 64", TBP, 1, 6, 6},
        {"a page's start, 128 x 64 (a page wide)", TBP, 2, 7, 6},
        {"eight blocks into a page, 128 x 64", TBP + 8, 2, 7, 6},
        {"a block into a page, 256 x 32 (two pages wide)", TBP + 1, 4, 8, 5},
        {"the last page of memory, 128 x 32", 16352, 2, 7, 5},
    };
    const Texture t{PSMT8, PSMCT32};
    for (const auto& x : textures)
        for (const u64 tex1 : {0ull, 1ull << 5 | 1ull << 6}) {
            SCOPED_TRACE(std::string(x.name) + (tex1 ? ", bilinear" : ", nearest"));
            kx_vclock_reset();
            gs_core_reset();
            gs_set_threads(1);
            std_context(0);
            std::mt19937 rng(5);
            upload_indices(x.tbp, t.psm, 0, 0, 1u << x.tw, 1u << x.th, rng, x.tbw);
            upload_palette(CBP, t, rng);
            gs_write(GS_TEX0_1, tex0(x.tbp, x.tbw, t.psm, x.tw, x.th, 1, 0, CBP, t.cpsm, 0, 0, 1));
            auto draw = [&](u32 x0) {
                draw_model(x0, tex1, 0, (float)(1u << x.tw) / 64.0f);
                gs_sync();
            };
            draw(0);
            gsi::g_tex_cache_on = false;
            draw(100);
            gsi::g_tex_cache_on = true;
            gsi::g_span_fast_on = false;
            draw(200);
            gsi::g_span_fast_on = true;
            EXPECT_EQ(area(0), area(100));
            EXPECT_EQ(area(0), area(200));
        }
}

// A model's texels are stepped, divided by Q and scaled four pixels at a
// time: over coordinates at the edges of the float range (Q at or near 0,
// subnormal, negative, infinite or NaN; S and T whose texel coordinates
// overflow or come out subnormal), every wrap mode, nearest and bilinear,
// indexed and 32-bit textures, the model draws as the single pixel's loop
// draws it (the destination alpha test, which passes everywhere here, takes
// that loop).
TEST(GsModelTexels, EdgeCoordinatesDrawAsThePixelLoop) {
    const auto& coords = kEdgeCoords;
    const u64 wraps[] = {clamp_reg(0, 0, 0, 0, 0, 0), clamp_reg(1, 1, 0, 0, 0, 0), clamp_reg(2, 2, 5, 40, 3, 50),
                         clamp_reg(3, 3, 0x1f, 0x20, 0x0f, 0x30)};
    const u64 filters[] = {0, 1u << 5 | 1u << 6};  // nearest, bilinear
    auto square = [](u32 x0, const float* s, const float* t, const float* q) {
        prim(3, 0x10);
        const u32 xs[4] = {x0, x0 + 64, x0, x0 + 64}, ys[4] = {0, 0, 64, 64};
        const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (const auto& tri : tris)
            for (int i : tri) {
                rgba(128, 128, 128, 128, q[i]);
                st(s[i], t[i]);
                xyz(xs[i], ys[i]);
            }
    };
    for (const Texture tx : {Texture{PSMT4, PSMCT32}, Texture{PSMT8, PSMCT32}, Texture{PSMCT32, 0}})
        for (const auto& c : coords)
            for (const u64 wrap : wraps)
                for (const u64 tex1 : filters) {
                    SCOPED_TRACE(std::string(c.name) + ", wrap " + std::to_string(wrap & 15) +
                                 (tex1 ? ", bilinear" : ", nearest") + ", psm " + std::to_string(tx.psm));
                    kx_vclock_reset();
                    gs_core_reset();
                    gs_set_threads(1);
                    std_context(0);
                    std::mt19937 rng(5);
                    if (tx.psm == PSMCT32) {
                        std::vector<u8> data(64 * 64 * 4);
                        for (u8& b : data) b = (u8)rng();
                        upload(TBP, 1, PSMCT32, 0, 0, 64, 64, data.data(), data.size());
                        gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT32, 6, 6, 1, 0));
                    } else {
                        upload_indices(TBP, tx.psm, 0, 0, 64, 64, rng);
                        upload_palette(CBP, tx, rng);
                        gs_write(GS_TEX0_1, tex0_of(tx, CBP, 0, 1));
                    }
                    gs_write(GS_TEX1_1, tex1);
                    gs_write(GS_CLAMP_1, wrap);
                    square(0, c.s, c.t, c.q);
                    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 1, 0, 1, 1));
                    square(100, c.s, c.t, c.q);
                    gs_sync();
                    EXPECT_EQ(area(0), area(100));
                }
}

// A model's 4-bit texels are sampled by a loop built for SSE2 and one built
// for AVX2 (chosen by the processor): both draw the same bytes over
// coordinates at the edges of the float range, every wrap mode, nearest and
// bilinear, from the texel cache and from local memory, on lines of 1 to 64
// pixels, and of 1 to 33 from odd columns.
TEST(GsModelTexels, Avx2LoopDrawsAsTheSse2Loop) {
    if (!gsi::avx2_supported()) GTEST_SKIP() << "this processor has no AVX2: only the SSE2 loop runs";
    const auto& coords = kEdgeCoords;
    const u64 wraps[] = {clamp_reg(0, 0, 0, 0, 0, 0), clamp_reg(1, 1, 0, 0, 0, 0), clamp_reg(2, 2, 5, 40, 3, 50),
                         clamp_reg(3, 3, 0x1f, 0x20, 0x0f, 0x30), clamp_reg(1, 0, 0, 0, 0, 0)};
    const u64 filters[] = {0, 1u << 5 | 1u << 6};  // nearest, bilinear
    // A quad of w x 64 pixels at (x0, y0): its triangles' lines run from 1
    // pixel to w.
    auto quad = [](u32 x0, u32 y0, u32 w, const float* s, const float* t, const float* q) {
        prim(3, 0x10);
        const u32 xs[4] = {x0, x0 + w, x0, x0 + w}, ys[4] = {y0, y0, y0 + 64, y0 + 64};
        const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (const auto& tri : tris)
            for (int i : tri) {
                rgba(128, 128, 128, 128, q[i]);
                st(s[i], t[i]);
                xyz(xs[i], ys[i]);
            }
    };
    // A 64-pixel square, quads 1 to 9 pixels wide at odd columns and the
    // same at even ones, and below them quads 10 to 33 pixels wide at odd
    // columns (lines that end in each lane of the eight-pixel loops).
    auto scene = [&](const float* s, const float* t, const float* q) {
        quad(0, 0, 64, s, t, q);
        for (u32 w = 1; w <= 9; ++w) {
            quad(65 + 12 * w, 0, w, s, t, q);
            quad(200 + 12 * w, 0, w, s, t, q);
        }
        for (u32 w = 10, x = 1, y = 64; w <= 33; ++w) {
            if (x + w > 320) x = 1, y += 64;
            quad(x, y, w, s, t, q);
            x = (x + w + 2) | 1;
        }
        gs_sync();
        std::vector<u32> out;
        for (u32 y = 0; y < 192; ++y)
            for (u32 x = 0; x < 320; ++x) out.push_back(px(x, y));
        return out;
    };
    const Texture tx{PSMT4, PSMCT32};
    for (const auto& c : coords)
        for (const u64 wrap : wraps)
            for (const u64 tex1 : filters)
                for (const bool cached : {true, false}) {
                    SCOPED_TRACE(std::string(c.name) + ", wrap " + std::to_string(wrap & 15) +
                                 (tex1 ? ", bilinear" : ", nearest") + (cached ? ", cached" : ", from memory"));
                    std::vector<u32> drawn[2];
                    for (const bool avx2 : {false, true}) {
                        fresh_model_texture(tx, 5);
                        gs_write(GS_TEX1_1, tex1);
                        gs_write(GS_CLAMP_1, wrap);
                        gsi::g_tex_cache_on = cached;
                        gsi::g_avx2_on = avx2;
                        drawn[avx2] = scene(c.s, c.t, c.q);
                        gsi::g_avx2_on = true;
                        gsi::g_tex_cache_on = true;
                    }
                    EXPECT_EQ(drawn[0], drawn[1]);
                }
}

// A model's chunk leaves out the pixels the depth test fails at its ends
// before their colours are worked out (gsi::g_depth_first_on). Over a Z
// buffer whose groups of eight pixels are all in front of the model, all
// behind it or mixed pixel by pixel, and a table of states (4- and 8-bit and
// 32-bit textures, ST and UV, each depth format and test, the alpha test with
// each fail mode, fog changing along the lines and one fog a triangle,
// blending, Gouraud colour, Z written or not, Z stepping along the lines or
// one Z a triangle), with 1 and 3 drawing threads, the frame and Z bytes are
// those of every colour worked out first, of the alpha test taken per pixel
// in chunks whose colours all pass it (gsi::g_chunk_alpha_on), of the ends
// tested one pixel at a time instead of the whole chunk's depth test up
// front (gsi::g_chunk_depth_on; the mixed groups leave failing pixels inside
// chunks), of the general fast paths off and of the single pixel's loop (the
// destination alpha test, passing everywhere here, takes it).
class GsDepthFirst : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_depth_first_on = true;
        gsi::g_chunk_alpha_on = true;
        gsi::g_chunk_depth_on = true;
        gsi::g_span_fast_on = true;
        gs_set_threads(1);
    }
};

TEST_P(GsDepthFirst, DepthFailedPixelsAreLeftOutAsTheTestsLeaveThem) {
    constexpr u32 BYTES = 140 * 8192;               // the frame and the Z buffer
    constexpr u32 TBP2 = 150 * 32, CBP3 = 152 * 32;  // past them
    const struct Row {
        const char* name;
        u32 psm;       // texture
        u32 zpsm;      // 0 Z32, 1 Z24, 2 Z16
        u32 ztst;      // 2 GEQUAL, 3 GREATER
        bool zwrite;
        int afail;     // -1: no alpha test
        int fog;       // 0 none, 1 changing along the lines, 2 one fog a triangle
        bool blend, gouraud, uv, linear;
        bool flat_z;   // one Z a triangle
    } rows[] = {
        {"4-bit, Z24 GREATER, FB_ONLY, one fog a triangle, blended (the opening's models)", PSMT4, 1, 3, true, 1, 2, true, false, false, true, false},
        {"4-bit, Z24 GREATER, FB_ONLY, fog", PSMT4, 1, 3, true, 1, 1, false, false, false, true, false},
        {"4-bit, Z32 GEQUAL, KEEP, Gouraud, one fog a triangle", PSMT4, 0, 2, true, 0, 2, false, true, false, true, false},
        {"4-bit, Z16 GEQUAL, ZB_ONLY, Z not written, blended", PSMT4, 2, 2, false, 2, 0, true, false, false, true, false},
        {"4-bit, Z24 GREATER, nearest, UV", PSMT4, 1, 3, true, -1, 0, false, false, true, false, false},
        {"8-bit, Z24 GREATER, RGB_ONLY, fog, Gouraud", PSMT8, 1, 3, true, 3, 1, false, true, false, true, false},
        {"32-bit, Z32 GREATER, nearest, blended, fog", PSMCT32, 0, 3, true, -1, 1, true, false, false, false, false},
        {"4-bit, Z24 GREATER, one Z a triangle, blended", PSMT4, 1, 3, true, 1, 2, true, false, false, true, true},
        {"4-bit, Z32 GEQUAL, one Z a triangle, Z not written, Gouraud", PSMT4, 0, 2, false, -1, 0, false, true, false, true, true},
    };
    // Two large triangles (lines of several chunks), then a mesh of small ones.
    struct V {
        u32 x, y;
        float s, t, q;
    };
    std::vector<std::array<V, 3>> tris = {
        {{{2, 1, 0.0f, 0.0f, 1.0f}, {250, 6, 1.9f, 0.1f, 0.6f}, {10, 60, 0.2f, 1.7f, 1.3f}}},
        {{{250, 6, 1.9f, 0.1f, 0.6f}, {255, 63, 1.5f, 1.8f, 0.9f}, {10, 60, 0.2f, 1.7f, 1.3f}}},
    };
    for (u32 j = 0; j < 6; ++j)
        for (u32 i = 0; i < 20; ++i) {
            const u32 x = 270 + i * 13 + j % 3, y = 2 + j * 10;
            const float s = 0.05f * (float)i, t = 0.1f * (float)j;
            tris.push_back({{{x, y, s, t, 1.0f}, {x + 12, y + 1, s + 0.2f, t, 0.8f}, {x + 2, y + 9, s, t + 0.2f, 1.1f}}});
        }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const u32 zmax = r.zpsm == 2 ? 0xffff : 0xffffff;
        const u32 zmodel = r.zpsm == 2 ? 0x8000 : 0x800000, zspread = r.zpsm == 2 ? 0x800 : 0x80000;
        auto drawn = [&](bool general, u32 ztst) {
            noisy_start(GetParam(), 31, BYTES);
            // The frame's alpha bit clear (the destination alpha test passes
            // everywhere); the Z buffer in groups of eight pixels.
            u32* const m = (u32*)gs_local();
            for (u32 i = 0; i < ZBP * 8192 / 4; ++i) m[i] &= 0x7fffffff;
            std::mt19937 rng(9);
            const u32 zpsm = 0x30 | r.zpsm;
            for (u32 y = 0; y < 64; ++y)
                for (u32 x = 0; x < 560; ++x) {
                    const u32 kind = (x / 8 * 7 + y * 3) % 3;
                    const u32 z = kind == 0 ? 0 : kind == 1 ? zmax : zmodel - zspread + rng() % (2 * zspread);
                    gs_write_pixel(zpsm, ZBP * 32, 10, x, y, z);
                }
            upload_indices(TBP2, r.psm == PSMCT32 ? PSMT8 : r.psm, 0, 0, 64, 64, rng);  // texels of any format
            if (r.psm != PSMCT32) upload_palette(CBP3, Texture{r.psm, PSMCT32}, rng);
            if (r.psm == PSMCT32) {
                std::vector<u8> data(64 * 64 * 4);
                for (u8& b : data) b = (u8)(rng() & 0x7f);
                upload(TBP2, 1, PSMCT32, 0, 0, 64, 64, data.data(), data.size());
            }
            gs_write(GS_TEX0_1, tex0(TBP2, 1, r.psm, 6, 6, 1, 0, CBP3, PSMCT32, 0, 0, r.psm != PSMCT32));
            gs_write(GS_TEX1_1, r.linear ? 1u << 5 | 1u << 6 : 0);
            gs_write(GS_CLAMP_1, 0);
            gs_write(GS_ZBUF_1, ZBP | (u64)r.zpsm << 24 | (u64)(r.zwrite ? 0 : 1) << 32);
            gs_write(GS_TEST_1, test_reg(r.afail >= 0, 5, 0x20, r.afail >= 0 ? (u32)r.afail : 0, general, 0, 1, ztst));
            gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
            gs_write(GS_FOGCOL, 0x405060);
            prim(3, 0x10 | (r.gouraud ? 0x08 : 0) | (r.fog ? 0x20 : 0) | (r.blend ? 0x40 : 0) | (r.uv ? 0x100 : 0));
            for (size_t i = 0; i < tris.size(); ++i)
                for (int k = 0; k < 3; ++k) {
                    const V& v = tris[i][k];
                    const u32 c = (u32)(i * 3 + (r.gouraud ? k : 0));
                    // Alpha below 0x80: the frame's alpha bit stays clear.
                    rgba(40 + (c * 37) % 200, 200 - (c * 11) % 150, 60 + (c * 23) % 190, 0x20 + (c * 13) % 0x50, v.q);
                    if (r.uv) uv((u32)(v.s * 64 * 16), (u32)(v.t * 64 * 16));
                    else st(v.s * v.q, v.t * v.q);
                    const u32 z = zmodel - zspread / 2 + (u32)((i * 7 + (r.flat_z ? 0u : (u32)k * 5)) % 11) * (zspread / 10);
                    gs_write(GS_XYZF2, (v.x * 16) | (u64)(v.y * 16) << 16 | (u64)z << 32 | (u64)((i * 17 + (r.fog == 1 ? k * 40 : 0)) & 255) << 56);
                }
            return local_bytes(BYTES);
        };
        const std::vector<u8> first = drawn(false, r.ztst);
        gsi::g_depth_first_on = false;
        const std::vector<u8> colours_first = drawn(false, r.ztst);
        gsi::g_depth_first_on = true;
        gsi::g_chunk_alpha_on = false;
        const std::vector<u8> alpha_per_pixel = drawn(false, r.ztst);
        gsi::g_chunk_alpha_on = true;
        gsi::g_chunk_depth_on = false;
        const std::vector<u8> ends_one_at_a_time = drawn(false, r.ztst);
        gsi::g_chunk_depth_on = true;
        gsi::g_span_fast_on = false;
        const std::vector<u8> general_fast_off = drawn(false, r.ztst);
        gsi::g_span_fast_on = true;
        const std::vector<u8> pixel_loop = drawn(true, r.ztst);
        EXPECT_EQ(first_difference(first, colours_first), first.size());
        EXPECT_EQ(first_difference(first, alpha_per_pixel), first.size());
        EXPECT_EQ(first_difference(first, ends_one_at_a_time), first.size());
        EXPECT_EQ(first_difference(first, general_fast_off), first.size());
        EXPECT_EQ(first_difference(first, pixel_loop), first.size());
        // Some of the model is drawn and some hidden: fewer frame pixels
        // change than with the depth test passing everywhere, and some do.
        const std::vector<u8> none = [&] {
            noisy_start(GetParam(), 31, BYTES);
            u32* const m = (u32*)gs_local();
            for (u32 i = 0; i < ZBP * 8192 / 4; ++i) m[i] &= 0x7fffffff;
            return local_bytes(BYTES);
        }();
        auto changed = [&](const std::vector<u8>& img) {
            u32 c = 0;
            for (u32 i = 0; i < ZBP * 8192; i += 4) c += std::memcmp(&img[i], &none[i], 4) != 0;
            return c;
        };
        const u32 shown = changed(first), all = changed(drawn(false, 1));
        EXPECT_GT(shown, all / 8);
        EXPECT_LT(shown, all - all / 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, GsDepthFirst, ::testing::Values(1, 3));

INSTANTIATE_TEST_SUITE_P(Threads, GsTexCache, ::testing::Values(1, 3, 0),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("Default") : std::to_string(i.param);
                         });

}  // namespace
