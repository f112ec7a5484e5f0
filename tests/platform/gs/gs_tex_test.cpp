#include <gtest/gtest.h>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 TBP = 4000, CBP = 5000;

class GsTex : public ::testing::Test {
protected:
    void SetUp() override {
        kx_vclock_reset();
        gs_core_reset();
        std_context(0);
    }
    // Texel (u, v) lands on pixel (x0 + u, y0 + v).
    static void tex_sprite(u32 x0, u32 y0, u32 w, u32 h, u32 c = 0x80808080, u32 u0 = 0, u32 v0 = 0) {
        prim(6, 0x10 | 0x100);
        rgba(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
        uv(u0 * 16, v0 * 16);
        xyz(x0, y0);
        uv((u0 + w) * 16, (v0 + h) * 16);
        xyz(x0 + w, y0 + h);
    }
};

TEST_F(GsTex, TextureFunctionsAndTcc) {
    gs_write_pixel(PSMCT32, TBP, 1, 0, 0, 0x603264c8);  // RGBA (200, 100, 50, 0x60)
    const u32 vtx = 0x40ff8040;                         // RGBA (64, 128, 255, 0x40)
    struct Case {
        u32 tfx, tcc, out;
    };
    const Case cases[] = {
        {0, 1, 0x30ff6464},  // MODULATE: 200·64>>7 = 100, 100·128>>7 = 100, 50·255>>7 = 99 -> clamp? no: 99
        {0, 0, 0x40ff6464},
        {1, 1, 0x603264c8},  // DECAL
        {1, 0, 0x403264c8},
        {2, 1, 0xa0ffa4a4},  // HIGHLIGHT: + Af, alpha At + Af
        {2, 0, 0x40ffa4a4},
        {3, 1, 0x60ffa4a4},  // HIGHLIGHT2: alpha At
        {3, 0, 0x40ffa4a4},
    };
    for (const Case& c : cases) {
        gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT32, 2, 2, c.tcc, c.tfx));
        tex_sprite(0, 0, 1, 1, vtx);
        u32 want = c.out;
        if (c.tfx == 0) want = (want & 0xff00ffff) | 99u << 16;
        if (c.tfx >= 2) want = (want & 0xff00ffff) | 0xa3u << 16;  // 99 + 64
        EXPECT_EQ(px(0, 0), want) << "tfx " << c.tfx << " tcc " << c.tcc;
    }
}

TEST_F(GsTex, WrapModes) {
    // A 4x4 texture whose texel (u, v) holds u + 16 v.
    for (u32 v = 0; v < 4; ++v)
        for (u32 u = 0; u < 4; ++u) gs_write_pixel(PSMCT32, TBP, 1, u, v, u + 16 * v);
    struct Case {
        u32 wm, minu, maxu;
        u32 expect[8];  // texel u for u = 0..7 (v = 1)
    };
    const Case cases[] = {
        {0, 0, 0, {0, 1, 2, 3, 0, 1, 2, 3}},  // REPEAT
        {1, 0, 0, {0, 1, 2, 3, 3, 3, 3, 3}},  // CLAMP
        {2, 1, 2, {1, 1, 2, 2, 2, 2, 2, 2}},  // REGION_CLAMP
        {3, 1, 2, {2, 3, 2, 3, 2, 3, 2, 3}},  // REGION_REPEAT: (u & 1) | 2
    };
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT32, 2, 2, 1, 1));
    for (const Case& c : cases) {
        gs_write(GS_CLAMP_1, c.wm | (u64)c.minu << 4 | (u64)c.maxu << 14 | (u64)1 << 2);  // v clamps
        tex_sprite(0, 0, 8, 1, 0x80808080, 0, 1);
        for (u32 x = 0; x < 8; ++x) EXPECT_EQ(px(x, 0), c.expect[x] + 16) << "wm " << c.wm << " u " << x;
    }
}

TEST_F(GsTex, Csm1EightBitPaletteSwapsEntries) {
    // The palette rectangle is 16 x 16 CT32 pixels; pixel (i, j) holds a tag.
    for (u32 j = 0; j < 16; ++j)
        for (u32 i = 0; i < 16; ++i) gs_write_pixel(PSMCT32, CBP, 1, i, j, 0x80000000u | (j << 8) | i);
    for (u32 n = 0; n < 256; ++n) gs_write_pixel(PSMT8, TBP, 4, n, 0, n);
    gs_write(GS_TEX0_1, tex0(TBP, 4, PSMT8, 8, 1, 1, 1, CBP, PSMCT32, 0, 0, 1));
    tex_sprite(0, 0, 256, 1);
    for (u32 n = 0; n < 256; ++n) {
        const u32 p = (n & ~0x18u) | ((n & 8) << 1) | ((n & 16) >> 1);
        ASSERT_EQ(px(n, 0), 0x80000000u | ((p >> 4) << 8) | (p & 15)) << n;
    }
    EXPECT_EQ(px(8, 0), 0x80000100u);   // entry 8 is pixel (0, 1)
    EXPECT_EQ(px(16, 0), 0x80000008u);  // entry 16 is pixel (8, 0)
}

TEST_F(GsTex, FourBitPalettesCsaCsm2AndLoadConditions) {
    // 4-bit CSM1: an 8 x 2 rectangle, no swap; CSA picks a 16-entry slot.
    for (u32 j = 0; j < 2; ++j)
        for (u32 i = 0; i < 8; ++i) gs_write_pixel(PSMCT32, CBP, 1, i, j, 0x100 + i + 8 * j);
    for (u32 n = 0; n < 16; ++n) gs_write_pixel(PSMT4, TBP, 2, n, 0, n);
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT32, 0, 3, 1));
    tex_sprite(0, 0, 16, 1);
    for (u32 n = 0; n < 16; ++n) EXPECT_EQ(px(n, 0), 0x100 + n);
    // CLD 0 keeps the buffer: changing memory changes nothing.
    gs_write_pixel(PSMCT32, CBP, 1, 0, 0, 0xdead);
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT32, 0, 3, 0));
    tex_sprite(0, 1, 1, 1);
    EXPECT_EQ(px(0, 1), 0x100u);
    // CLD 2 loads and sets CBP0; CLD 4 with the same CBP then skips.
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT32, 0, 3, 2));
    tex_sprite(0, 2, 1, 1);
    EXPECT_EQ(px(0, 2), 0xdeadu);
    gs_write_pixel(PSMCT32, CBP, 1, 0, 0, 0xbeef);
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT32, 0, 3, 4));
    tex_sprite(0, 3, 1, 1);
    EXPECT_EQ(px(0, 3), 0xdeadu);
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP + 4, PSMCT32, 0, 3, 4));
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT32, 0, 3, 4));
    tex_sprite(0, 4, 1, 1);
    EXPECT_EQ(px(0, 4), 0xbeefu);
    // CSM2: one row of 16-bit pixels at (COU·16, COV) in a CBW·64-wide buffer.
    for (u32 i = 0; i < 16; ++i) gs_write_pixel(PSMCT16, CBP, 2, 32 + i, 5, 0x8000 | i << 10 | (15 - i));
    gs_write(GS_TEXA, 0x20 | (u64)0xf0 << 32);
    gs_write(GS_TEXCLUT, 2 | 2 << 6 | 5 << 12);
    gs_write(GS_TEX0_1, tex0(TBP, 2, PSMT4, 4, 1, 1, 1, CBP, PSMCT16, 1, 0, 1));
    tex_sprite(0, 5, 16, 1);
    for (u32 n = 0; n < 16; ++n) EXPECT_EQ(px(n, 5), 0xf0000000u | (n << 3) << 16 | ((15 - n) << 3)) << n;
}

TEST_F(GsTex, TexaGivesAlphaTo24And16BitTexels) {
    gs_write(GS_TEXA, 0x40 | (u64)1 << 15 | (u64)0xc0 << 32);
    gs_write_pixel(PSMCT32, TBP, 1, 0, 0, 0x11000000);  // black: AEM makes it transparent
    gs_write_pixel(PSMCT32, TBP, 1, 1, 0, 0x11000010);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT24, 2, 2, 1, 1));
    tex_sprite(0, 0, 2, 1);
    EXPECT_EQ(px(0, 0), 0x00000000u);
    EXPECT_EQ(px(1, 0), 0x40000010u);
    gs_write_pixel(PSMCT16, TBP, 1, 0, 0, 0x0000);
    gs_write_pixel(PSMCT16, TBP, 1, 1, 0, 0x0001);
    gs_write_pixel(PSMCT16, TBP, 1, 2, 0, 0x8000);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT16, 2, 2, 1, 1));
    tex_sprite(0, 1, 3, 1);
    EXPECT_EQ(px(0, 1), 0x00000000u);
    EXPECT_EQ(px(1, 1), 0x40000008u);
    EXPECT_EQ(px(2, 1), 0xc0000000u);
}

TEST_F(GsTex, HighBitPaletteFormatsReadTheTopOfA32BitWord) {
    for (u32 i = 0; i < 16; ++i) gs_write_pixel(PSMCT32, CBP, 1, i & 7, i >> 3, 0x200 + i);
    gs_write_pixel(PSMCT32, TBP, 1, 0, 0, 0x5a123456);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMT4HL, 2, 2, 1, 1, CBP, PSMCT32, 0, 0, 1));
    tex_sprite(0, 0, 1, 1);
    EXPECT_EQ(px(0, 0), 0x20au);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMT4HH, 2, 2, 1, 1, CBP, PSMCT32, 0, 0, 1));
    tex_sprite(1, 0, 1, 1);
    EXPECT_EQ(px(1, 0), 0x205u);
    // PSMT8H index 0x5a: bits 3 and 4 both set, so the entry is pixel (10, 5).
    gs_write_pixel(PSMCT32, CBP, 1, 10, 5, 0x777);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMT8H, 2, 2, 1, 1, CBP, PSMCT32, 0, 0, 1));
    tex_sprite(2, 0, 1, 1);
    EXPECT_EQ(px(2, 0), 0x777u);
}

TEST_F(GsTex, PerspectiveBilinearAndMipLevels) {
    // STQ: u = S/Q · 2^TW. A 64-wide texture where texel u holds u.
    for (u32 u = 0; u < 64; ++u) gs_write_pixel(PSMCT32, TBP, 1, u, 0, u);
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT32, 6, 0, 1, 1));
    prim(6, 0x10);
    rgba(0x80, 0x80, 0x80, 0x80, 2.0f);
    st(0.0f, 0.0f);
    xyz(0, 0);
    st(1.0f, 0.0f);  // S/Q runs 0..0.5: texels 0..31 across 32 pixels
    xyz(32, 1);
    EXPECT_EQ(px(10, 0), 10u);
    EXPECT_EQ(px(31, 0), 31u);
    // Bilinear: halfway between two texel centres averages them.
    gs_write_pixel(PSMCT32, TBP, 1, 0, 0, 0x00000000);
    gs_write_pixel(PSMCT32, TBP, 1, 1, 0, 0x000000c8);
    gs_write(GS_TEX1_1, (u64)1 << 5);  // MMAG linear
    gs_write(GS_CLAMP_1, 1 | 1 << 2);
    prim(6, 0x10 | 0x100);
    rgba(0x80, 0x80, 0x80, 0x80);
    uv(16, 8);  // u = 1.0 = midway between texel centres 0.5 and 1.5
    xyz(0, 2);
    uv(32, 24);
    xyz(1, 3);
    EXPECT_EQ(px(0, 2) & 0xff, 100u);
    // LCM = 1, K = 1.0, nearest-mip-nearest: level 1 from MIPTBP1.
    gs_write_pixel(PSMCT32, TBP + 64, 1, 3, 0, 0xabcdef);
    gs_write(GS_MIPTBP1_1, (u64)(TBP + 64) | (u64)1 << 14);
    gs_write(GS_TEX1_1, 1 | 1 << 2 | 2 << 6 | (u64)16 << 32);
    prim(6, 0x10 | 0x100);
    uv(6 * 16, 0);
    xyz(0, 4);
    uv(7 * 16, 16);
    xyz(1, 5);
    EXPECT_EQ(px(0, 4), 0xabcdefu);
}

}  // namespace
