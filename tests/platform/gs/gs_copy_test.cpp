// The full-screen copy: a strip of ST triangles reading a 32-bit texture laid
// out as the frame moves the texels of a line whose columns run on one by one,
// u = x (mod 64), straight from the texture's pages to the frame's. Every
// case draws as the general path draws it (gsi::g_span_fast_on false), with 1
// and 3 drawing threads: the frame and the Z buffer the same bytes. Drawn
// bilinear, the lines' texel columns are read two at a time where the wrap
// leaves them as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 TBP = 150 * 32;         // the texture: page 150, after the frame and Z (pages 0-139)
constexpr u32 BUFFER_BYTES = 140 * 8192;  // the frame and the Z buffer

struct Case {
    const char* name;
    float du = 0.0f, dv = 0.0f;  // the texel of pixel (0, 0)
    float scale = 1.0f;          // texels a pixel along the line
    bool blend = false;
    int zpsm = -1;               // -1: Z masked, else Z32, Z24 or Z16 written
    bool fba = false;
    bool decal = false;          // TFX DECAL with TCC: the texel's alpha passes
    u32 tbp_extra = 0;           // blocks past a page
    u64 clamp = 1;               // CLAMP_1 (1: CLAMP)
    u32 sx0 = 0, sx1 = 639;      // the scissor's columns
    bool linear = false;         // bilinear (TEX1 0x60), else nearest
    float q = 1.0f;              // every vertex's Q (S and T scaled by it)
    u32 sprite_w = 0;            // 0: the strip, else sprites this many pixels wide
    bool slanted = false;        // triangles whose both edges slant: lines as long as the one before, moved on
    u32 colour = 0x80;           // every vertex's R, G and B (0x80: the texels' colours passed on)
};

// The strip over lines 1-222: columns ending at odd and even x, each
// vertex's S and T those of its pixel.
void draw_copy(const Case& c) {
    gs_write(GS_SCISSOR_1, scissor(c.sx0, c.sx1, 0, 223));
    gs_write(GS_CLAMP_1, c.clamp);
    gs_write(GS_TEX1_1, c.linear ? 0x60 : 0);
    gs_write(GS_FBA_1, c.fba);
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 2, 1, 48));
    gs_write(GS_TEX0_1, tex0(TBP + c.tbp_extra, 10, PSMCT32, 10, 9, c.decal, c.decal ? 1 : 0));
    gs_write(GS_ZBUF_1, ZBP | (u64)(c.zpsm < 0 ? 0 : c.zpsm) << 24 | (u64)(c.zpsm < 0) << 32);
    if (c.sprite_w) {
        // Sprites over lines 1-222 side by side, the last one cut at 640.
        prim(6, 0x10 | (c.blend ? 0x40 : 0));
        for (u32 x = 0; x < 640; x += c.sprite_w)
            for (u32 vx : {x, std::min(640u, x + c.sprite_w)}) {
                const u32 y = vx == x ? 1u : 223u;
                rgba(c.colour, c.colour, c.colour, 0x80, c.q);
                st((c.du + 0.5f + (float)vx * c.scale) / 1024.0f * c.q, (c.dv + 0.5f + (float)y) / 512.0f * c.q);
                xyz(vx, y, 0x123456);
            }
        return;
    }
    if (c.slanted) {
        prim(3, 0x10 | (c.blend ? 0x40 : 0));
        for (u32 x = 0; x + 80 <= 640; x += 80)
            for (const std::array<u32, 2>& v : {std::array<u32, 2>{x, 1}, std::array<u32, 2>{x + 23, 223}, std::array<u32, 2>{x + 77, 223}}) {
                rgba(c.colour, c.colour, c.colour, 0x80, c.q);
                st((c.du + 0.5f + (float)v[0] * c.scale) / 1024.0f * c.q, (c.dv + 0.5f + (float)v[1]) / 512.0f * c.q);
                xyz(v[0], v[1], 0x123456);
            }
        return;
    }
    const u32 xs[] = {0, 37, 101, 166, 230, 293, 357, 420, 484, 549, 613, 640};
    prim(4, 0x10 | (c.blend ? 0x40 : 0));
    for (u32 x : xs)
        for (u32 y : {1u, 223u}) {
            rgba(c.colour, c.colour, c.colour, 0x80, c.q);
            st((c.du + 0.5f + (float)x * c.scale) / 1024.0f * c.q, (c.dv + 0.5f + (float)y) / 512.0f * c.q);  // texel centres
            xyz(x, y, 0x123456);
        }
}

class GsScreenCopy : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_span_fast_on = true;
        gsi::g_avx2_on = gsi::avx2_supported();
        gs_set_threads(1);
    }
    // The frame and Z buffer after the copy, drawn over the same picture.
    std::vector<u8> drawn(const Case& c, bool fast) {
        // Noise in the frame, the Z buffer and the texture (pages 150-249, or
        // on to the texture's end).
        noisy_start(GetParam(), 5, std::min(512u, 250 + c.tbp_extra / 32) * 8192);
        gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
        gsi::g_span_fast_on = fast;
        draw_copy(c);
        std::vector<u8> out = local_bytes(BUFFER_BYTES);
        gsi::g_span_fast_on = true;
        return out;
    }
};

// The cases every test below draws.
constexpr u64 region_clamp = 2 | 5ull << 4 | 300ull << 14;  // u clamped to 5-300 in the middle of a line
const Case cases[] = {
    {"u = x, v = y"},
    {"the game's: from texel 1, 639 texels over 640 pixels", 0.5f, 0.0f, 639.0f / 640.0f},
    {"a page further on in u and v", 64.0f, 32.0f},
    {"u = x + 1", 1.0f},
    {"u = x - 2", -2.0f},
    {"another row of the page", 0.0f, 3.0f},
    {"1.25 texels a pixel", 0.0f, 0.0f, 1.25f},
    {"0.75 texels a pixel", 0.0f, 0.0f, 0.75f},
    {"mirrored", 639.0f, 0.0f, -1.0f},
    {"blended", 0.0f, 0.0f, 1.0f, true},
    {"Z32 written", 0.0f, 0.0f, 1.0f, false, 0},
    {"Z24 written", 0.0f, 0.0f, 1.0f, false, 1},
    {"Z16 written", 0.0f, 0.0f, 1.0f, false, 2},
    {"FBA", 0.0f, 0.0f, 1.0f, false, -1, true},
    {"decal, the texel's alpha", 0.0f, 0.0f, 1.0f, false, -1, false, true},
    {"the texture's base a block into a page", 0.0f, 0.0f, 1.0f, false, -1, false, false, 1},
    {"region clamp inside the lines", 0.0f, 0.0f, 1.0f, false, -1, false, false, 0, region_clamp},
    {"scissor from column 3 to 632", 0.0f, 0.0f, 1.0f, false, -1, false, false, 0, 1, 3, 632},
    {"scissor from column 1 to 638", 0.0f, 0.0f, 1.0f, false, 0, false, false, 0, 1, 1, 638},
    {.name = "bilinear, the game's 639 texels over 640 pixels", .du = 0.5f, .scale = 639.0f / 640.0f, .linear = true},
    {.name = "bilinear, blended, a third of a texel in", .du = 0.33f, .dv = 0.25f, .blend = true, .linear = true},
    {.name = "bilinear from an odd column", .du = 1.0f, .linear = true},
    {.name = "bilinear, clamped at column 0", .du = -2.0f, .linear = true},
    {.name = "bilinear, 1.25 texels a pixel", .scale = 1.25f, .linear = true},
    {.name = "bilinear, 0.75 texels a pixel, Z24 written", .scale = 0.75f, .zpsm = 1, .linear = true},
    {.name = "bilinear, mirrored", .du = 639.0f, .scale = -1.0f, .linear = true},
    {.name = "bilinear, region clamp inside the lines", .clamp = region_clamp, .linear = true},
    {.name = "bilinear, repeat past column 1023", .du = 700.0f, .clamp = 0, .linear = true},
    {.name = "bilinear, clamped past column 1023", .du = 700.0f, .scale = 0.999f, .linear = true},
    {.name = "bilinear, region repeat", .du = 3.0f, .clamp = 3 | 127ull << 4 | 64ull << 14, .linear = true},
    {.name = "bilinear, a block into a page", .du = 0.5f, .tbp_extra = 1, .linear = true},
    // The lowest rows' last page the last of local memory: the eight
    // columns' loads there would reach past it.
    {.name = "bilinear, the last rows' pages at the end of local memory", .du = 0.5f, .scale = 639.0f / 640.0f,
     .tbp_extra = 292 * 32, .linear = true},
    // Lines of odd lengths from odd columns: eight pixels at a time, then four, then the last ones.
    {.name = "bilinear, scissor from column 3 to 632", .du = 0.5f, .sx0 = 3, .sx1 = 632, .linear = true},
    // S stepped by a step that does not add exactly: the sums along a
    // line round, pixel by pixel.
    {.name = "0.37 texels in, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f},
    {.name = "bilinear, 0.37 texels in, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f, .linear = true},
    {.name = "bilinear, blended, 1.0137 texels a pixel", .du = 3.1f, .scale = 1.0137f, .blend = true, .linear = true},
    {.name = "Q 1.5", .q = 1.5f},
    {.name = "bilinear, Q 37.3, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f, .linear = true, .q = 37.3f},
    // The texture function not a pass of the colours (M 0x60 in R, G and B).
    {.name = "bilinear, 0.999 texels a pixel, colour 0x60", .du = 0.37f, .scale = 0.999f, .linear = true, .colour = 0x60},
    {.name = "Q 0.01, Z24 written", .zpsm = 1, .q = 0.01f},
    // Sprites: every line of one starts at the same S.
    {.name = "sprites 32 wide, bilinear, the game's 639 texels over 640 pixels", .du = 0.5f, .scale = 639.0f / 640.0f,
     .linear = true, .sprite_w = 32},
    {.name = "sprites 32 wide, nearest, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f, .sprite_w = 32},
    {.name = "sprites 100 wide, bilinear, blended, Q 1.5", .du = 3.1f, .scale = 1.0137f, .blend = true,
     .linear = true, .q = 1.5f, .sprite_w = 100},
    {.name = "slanted triangles, bilinear, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f, .linear = true,
     .slanted = true},
    {.name = "slanted triangles, nearest, the game's 639 texels over 640 pixels", .du = 0.5f, .scale = 639.0f / 640.0f,
     .slanted = true},
    // Sprites narrower than the u kept for a line (32 pixels): the kept
    // columns run on one by one for the first sprite's lines and stop
    // inside the second's.
    {.name = "sprites 20 wide, nearest, u clamped to columns 0-25", .clamp = 2 | 25ull << 14, .sprite_w = 20},
    {.name = "sprites 20 wide, nearest, Z32 written, 0.999 texels a pixel", .du = 0.37f, .scale = 0.999f, .zpsm = 0,
     .sprite_w = 20},
    {.name = "sprites 20 wide, nearest, mirrored", .du = 639.0f, .scale = -1.0f, .sprite_w = 20},
    {.name = "sprites 70 wide (two chunks a line), bilinear, Z24 written, decal", .du = 0.33f, .dv = 0.25f,
     .scale = 0.999f, .zpsm = 1, .decal = true, .linear = true, .sprite_w = 70},
};

TEST_P(GsScreenCopy, EveryCaseDrawsAsTheGeneralPath) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> fast = drawn(c, true), general = drawn(c, false);
        ASSERT_EQ(fast.size(), general.size());
        size_t differ = 0;
        for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != general[i];
        EXPECT_EQ(differ, 0u) << "bytes of the frame and Z buffer differ";
    }
}

// The fixed rows of a 32-bit texture are read by a loop built for SSE2 and
// one built for AVX2 (chosen by the processor): every case draws the same
// bytes through both.
TEST_P(GsScreenCopy, Avx2LoopDrawsAsTheSse2Loop) {
    if (!gsi::avx2_supported()) GTEST_SKIP() << "this processor has no AVX2: only the SSE2 loop runs";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gsi::g_avx2_on = false;
        const std::vector<u8> sse2 = drawn(c, true);
        gsi::g_avx2_on = true;
        const std::vector<u8> avx2 = drawn(c, true);
        ASSERT_EQ(sse2.size(), avx2.size());
        size_t differ = 0;
        for (size_t i = 0; i < sse2.size(); ++i) differ += sse2[i] != avx2[i];
        EXPECT_EQ(differ, 0u) << "bytes of the frame and Z buffer differ";
    }
}

// The aligned copy is the texture itself, colour passed on and the vertex
// alpha put in: a check that the cases above reach the straight move.
TEST_P(GsScreenCopy, TheAlignedCopyIsTheTexture) {
    drawn(Case{"u = x, v = y"}, true);
    for (u32 y = 1; y < 223; y += 7)
        for (u32 x = 0; x < 640; x += 3)
            ASSERT_EQ(px(x, y), (gs_read_pixel(PSMCT32, TBP, 10, x, y) & 0xffffffu) | 0x80000000u) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Threads, GsScreenCopy, ::testing::Values(1, 3));

}  // namespace
