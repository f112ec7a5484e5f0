/*
 * Draws small primitives by writing GS registers, then compares pixels, depths and status bits
 * with values worked out by hand. SetUp gives a test a reset core and a standard context; the test
 * changes the registers it needs, sends PRIM, colour and vertices in that order, and reads local
 * memory back. Registers keep their values within a test, so later steps draw under whatever
 * earlier ones left set. The last test turns drawing off and catches the fatal errors that reads
 * then raise.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gs_core.h"
#include "platform/gs_priv.h"
#include "platform/log.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

class GsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        kx_vclock_reset();
        gs_core_reset();
        std_context(0);
    }
    // c is packed like a 32-bit frame pixel, R in the low byte and A in the high one, so an
    // unblended sprite leaves px equal to c. Both corners get the same z, which makes the depth
    // constant over the sprite.
    static void sprite(u32 x0, u32 y0, u32 x1, u32 y1, u32 c, u32 flags = 0, u32 z = 0) {
        prim(6, flags);
        rgba(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
        xyz(x0, y0, z);
        xyz(x1, y1, z);
    }
    // A textured sprite with texel (u, v) at pixel (x0 + u, y0 + v).
    static void tex_sprite(u32 x0, u32 y0, u32 w, u32 h, u32 c, u32 flags = 0) {
        // 0x10 turns texturing on and 0x100 takes the coordinates from UV rather than ST and Q.
        prim(6, 0x10 | 0x100 | flags);
        rgba(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
        uv(0, 0);
        xyz(x0, y0);
        // UV has four fraction bits, so w * 16 means w texels. The sprite is also w pixels wide,
        // which gives one texel a pixel.
        uv(w * 16, h * 16);
        xyz(x0 + w, y0 + h);
    }
    // Looks at the top left x1 by y1 pixels and nowhere else: a match outside that window is not
    // counted.
    static int count(u32 value, u32 x1 = 64, u32 y1 = 64) {
        int n = 0;
        for (u32 y = 0; y < y1; ++y)
            for (u32 x = 0; x < x1; ++x) n += px(x, y) == value;
        return n;
    }
};

// ---- edges -------------------------------------------------------------------

TEST_F(GsDraw, SpriteCoversTopLeftInclusiveBottomRightExclusive) {
    sprite(2, 3, 6, 5, 0xff0000ff);
    EXPECT_EQ(px(2, 3), 0xff0000ffu);
    EXPECT_EQ(px(5, 4), 0xff0000ffu);
    EXPECT_EQ(px(6, 3), 0u);
    EXPECT_EQ(px(5, 5), 0u);
    EXPECT_EQ(px(1, 3), 0u);
    EXPECT_EQ(count(0xff0000ffu), 8);
    // Subpixel corners: pixels whose sample point (integer) is inside.
    prim(6);
    rgba(1, 2, 3, 4);
    xyz_sub(40, 160);  // (2.5, 10)
    xyz_sub(72, 176);  // (4.5, 11)
    EXPECT_EQ(px(2, 10), 0u);
    EXPECT_EQ(px(3, 10), 0x04030201u);
    EXPECT_EQ(px(4, 10), 0x04030201u);
    EXPECT_EQ(px(5, 10), 0u);
}

TEST_F(GsDraw, TriangleFollowsTheTopLeftRule) {
    prim(3);
    rgba(9, 9, 9, 9);
    xyz(0, 0);
    xyz(4, 0);
    xyz(0, 4);
    // The slanted edge is x + y = 4 and its pixels are out, so line y keeps 4 - y of them.
    EXPECT_EQ(count(0x09090909u), 4 + 3 + 2 + 1);
    EXPECT_EQ(px(3, 0), 0x09090909u);
    EXPECT_EQ(px(2, 1), 0x09090909u);
    EXPECT_EQ(px(3, 1), 0u);  // on the right edge: out
    EXPECT_EQ(px(0, 4), 0u);  // on the bottom edge: out
}

TEST_F(GsDraw, AdjacentTrianglesNeverOverlapOrLeaveGaps) {
    // Additive blending: a pixel drawn twice shows 20.
    gs_write(GS_ALPHA_1, alpha_reg(0, 2, 2, 1, 0x80));
    const int cx = 20 * 16 + 5, cy = 20 * 16 + 11;
    // Offsets from the centre in sixteenths of a pixel. The last point repeats the first, so the
    // fan closes into six triangles that share their inner edges.
    const int ring[7][2] = {{160, 3}, {80, 139}, {-80, 139}, {-161, 0}, {-79, -138}, {82, -140}, {160, 3}};
    prim(5, 0x40);
    rgba(10, 10, 10, 0x80);
    xyz_sub(cx, cy);
    for (auto& p : ring) xyz_sub(cx + p[0], cy + p[1]);
    for (u32 y = 0; y < 40; ++y)
        for (u32 x = 0; x < 40; ++x) {
            const u32 v = px(x, y) & 0xff;
            ASSERT_TRUE(v == 0 || v == 10) << x << "," << y << " = " << v;
            const int dx = (int)x * 16 - cx, dy = (int)y * 16 - cy;
            // The hexagon's sides pass about 138 sixteenths from the centre, so a pixel within 120
            // is inside for sure and must have been drawn exactly once. Nearer the rim both 0 and
            // 10 are accepted, but never 20.
            if (dx * dx + dy * dy < 120 * 120) {
                ASSERT_EQ(v, 10u) << x << "," << y;
            }
        }
}

TEST_F(GsDraw, GouraudInterpolatesAndFlatTakesTheLastVertex) {
    prim(3, 0x08);
    rgba(0, 0, 0, 0);
    xyz(0, 0);
    rgba(200, 0, 0, 0);
    xyz(100, 0);
    rgba(0, 100, 0, 0);
    xyz(0, 100);
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(50, 0) & 0xff, 100u);
    EXPECT_EQ((px(0, 50) >> 8) & 0xff, 50u);
    // A quarter of the way along both legs: R is 200 * 25 / 100 = 50 and G is 100 * 25 / 100 = 25.
    EXPECT_EQ(px(25, 25), 50u | 25u << 8);
    // Without the 0x08 bit shading is flat, and the colour current at the third vertex fills the
    // triangle.
    prim(3);
    rgba(1, 1, 1, 1);
    xyz(200, 0);
    rgba(2, 2, 2, 2);
    xyz(210, 0);
    rgba(3, 3, 3, 3);
    xyz(200, 10);
    EXPECT_EQ(px(201, 1), 0x03030303u);
}

TEST_F(GsDraw, LinesAndPoints) {
    prim(0);
    rgba(7, 0, 0, 0);
    xyz(5, 6);
    EXPECT_EQ(px(5, 6), 7u);
    prim(1);
    rgba(8, 0, 0, 0);
    xyz(10, 10);
    xyz(20, 15);
    EXPECT_EQ(px(10, 10), 8u);
    EXPECT_EQ(px(14, 12), 8u);  // 12.0 at x = 14
    EXPECT_EQ(px(19, 15), 8u);  // 14.5 rounds to 15
    EXPECT_EQ(px(20, 15), 0u);  // the last pixel is left for the next segment
    int n = 0;
    for (u32 x = 0; x < 40; ++x)
        for (u32 y = 0; y < 40; ++y) n += px(x, y) == 8u;
    // The line is wider than tall, so it has one pixel a column: columns 10 to 19 make ten. The
    // point drawn earlier has value 7 and is not counted.
    EXPECT_EQ(n, 10);
}

TEST_F(GsDraw, VertexQueueKicksPerPrimitiveType) {
    // Strip of 5 vertices: 3 triangles; a vertex sent with XYZ3 advances
    // the strip but draws nothing.
    prim(4);
    rgba(1, 0, 0, 0);
    xyz(0, 0);
    xyz(0, 10);
    xyz(10, 0, 0, false);  // no kick: first triangle not drawn
    EXPECT_EQ(px(2, 2), 0u);
    // Draws the triangle of the last three vertices, (0, 10), (10, 0) and (10, 10): the vertex
    // sent without a kick still serves as a corner. (8, 8) is on this side of the line x + y = 10,
    // and (2, 2) is in the triangle that was skipped.
    xyz(10, 10);
    EXPECT_EQ(px(8, 8), 1u);
    EXPECT_EQ(px(2, 2), 0u);
    // PRIM resets the queue: two vertices then PRIM, then one more draws nothing.
    prim(3);
    rgba(2, 0, 0, 0);
    xyz(30, 0);
    xyz(40, 0);
    prim(3);
    xyz(30, 10);
    EXPECT_EQ(px(32, 2), 0u);
    // Line strip: each new vertex draws with the previous one.
    prim(2);
    rgba(3, 0, 0, 0);
    xyz(50, 0);
    xyz(60, 0);
    xyz(60, 10);
    EXPECT_EQ(px(55, 0), 3u);
    EXPECT_EQ(px(60, 5), 3u);
}

TEST_F(GsDraw, XyOffsetAndScissor) {
    gs_write(GS_XYOFFSET_1, (u64)(100 * 16) | (u64)(50 * 16) << 32);
    gs_write(GS_SCISSOR_1, scissor(3, 4, 2, 2));
    sprite(100, 50, 120, 60, 0x11);
    EXPECT_EQ(px(3, 2), 0x11u);
    EXPECT_EQ(px(4, 2), 0x11u);
    EXPECT_EQ(count(0x11u), 2);
}

TEST_F(GsDraw, ScanMaskSkipsEvenOrOddLines) {
    // 2 skips the even lines and 3 the odd ones. The two sprites use different columns, so the
    // first one's pixels cannot be taken for the second's.
    gs_write(GS_SCANMSK, 2);
    sprite(0, 0, 1, 4, 0x44);
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(0, 1), 0x44u);
    gs_write(GS_SCANMSK, 3);
    sprite(1, 0, 2, 4, 0x55);
    EXPECT_EQ(px(1, 2), 0x55u);
    EXPECT_EQ(px(1, 3), 0u);
}

TEST_F(GsDraw, ContextTwoHasItsOwnRegisters) {
    gs_write(GS_FRAME_2, frame_reg(40, 1, PSMCT32));
    gs_write(GS_ZBUF_2, ZBP | (u64)1 << 32);
    gs_write(GS_SCISSOR_2, scissor(0, 63, 0, 63));
    gs_write(GS_XYOFFSET_2, 16 * 8);
    gs_write(GS_TEST_2, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
    sprite(10, 0, 11, 1, 0x22, 0x200);
    // FRAME counts its base in pages but gs_read_pixel takes blocks, 32 to a page. Context 2's
    // offset of 8 pixels moves column 10 to column 2.
    EXPECT_EQ(gs_read_pixel(PSMCT32, 40 * 32, 1, 2, 0), 0x22u);
    EXPECT_EQ(count(0x22u), 0);
    // PRMODECONT.AC = 0: the attributes (CTXT) come from PRMODE, the type from PRIM.
    gs_write(GS_PRMODECONT, 0);
    gs_write(GS_PRMODE, 0);
    // PRIM still carries the context bit 0x200, but PRMODE's 0 now decides, so the sprite goes to
    // context 1 and stays at column 10.
    sprite(10, 0, 11, 1, 0x33, 0x200);
    EXPECT_EQ(px(10, 0), 0x33u);
}

// ---- blending ----------------------------------------------------------------

TEST_F(GsDraw, BlendEverySelector) {
    const s32 cs[3] = {100, 50, 200}, cd[3] = {40, 160, 20};
    const s32 as = 0x60, ad = 0x20, fix = 0x50;
    for (u32 a = 0; a < 3; ++a)
        for (u32 b = 0; b < 3; ++b)
            for (u32 c = 0; c < 3; ++c)
                for (u32 d = 0; d < 3; ++d) {
                    // Set again for every combination, because the sprite before has replaced both
                    // the colour and the alpha that the selectors read.
                    set_px(0, 0, (u32)cd[0] | (u32)cd[1] << 8 | (u32)cd[2] << 16 | (u32)ad << 24);
                    gs_write(GS_ALPHA_1, alpha_reg(a, b, c, d, fix));
                    sprite(0, 0, 1, 1, (u32)cs[0] | (u32)cs[1] << 8 | (u32)cs[2] << 16 | (u32)as << 24, 0x40);
                    const u32 out = px(0, 0);
                    const s32 cv = c == 0 ? as : c == 1 ? ad : fix;
                    for (int ch = 0; ch < 3; ++ch) {
                        auto sel = [&](u32 s) { return s == 0 ? cs[ch] : s == 1 ? cd[ch] : 0; };
                        // (A - B) * C / 128 + D, where the shift rounds down for negative products
                        // too. With Cs - Cd, As and Cd, channel 0 gives (60 * 96 >> 7) + 40 = 85,
                        // and channel 1 gives (-110 * 96 >> 7) + 160 = -83 + 160 = 77.
                        s32 v = (((sel(a) - sel(b)) * cv) >> 7) + sel(d);
                        v = v < 0 ? 0 : v > 255 ? 255 : v;
                        ASSERT_EQ((out >> (8 * ch)) & 0xff, (u32)v) << a << b << c << d << " ch " << ch;
                    }
                    ASSERT_EQ(out >> 24, (u32)as);  // the source alpha is written
                }
}

TEST_F(GsDraw, BlendClampPabeFbaAnd24BitDestinationAlpha) {
    gs_write(GS_ALPHA_1, alpha_reg(0, 2, 2, 1, 0x80));  // Cs + Cd
    set_px(0, 0, 0x00c0c0c0);
    sprite(0, 0, 1, 1, 0x80808080, 0x40);
    EXPECT_EQ(px(0, 0), 0x80ffffffu);  // clamped
    gs_write(GS_COLCLAMP, 0);
    set_px(0, 0, 0x00c0c0c0);
    sprite(0, 0, 1, 1, 0x80808080, 0x40);
    // 0x80 + 0xc0 = 0x140, of which the low eight bits, 0x40, remain.
    EXPECT_EQ(px(0, 0), 0x80404040u);  // wrapped
    gs_write(GS_COLCLAMP, 1);
    gs_write(GS_PABE, 1);  // alpha bit 7 clear: not blended
    set_px(0, 0, 0x00101010);
    sprite(0, 0, 1, 1, 0x7f202020, 0x40);
    EXPECT_EQ(px(0, 0), 0x7f202020u);
    gs_write(GS_PABE, 0);
    gs_write(GS_FBA_1, 1);
    // No blend flag here: FBA sets the top alpha bit of an unblended pixel as well, 0x10 becoming
    // 0x90.
    sprite(0, 0, 1, 1, 0x10202020);
    EXPECT_EQ(px(0, 0), 0x90202020u);
    // 24-bit frame: Ad reads 0x80, byte 3 is kept.
    gs_write(GS_FBA_1, 0);
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT24));
    gs_write(GS_ALPHA_1, alpha_reg(1, 2, 1, 2));  // Cd * Ad
    set_px(0, 0, 0x55402010);
    sprite(0, 0, 1, 1, 0x00ffffff, 0x40);
    // With Ad read as 0x80 the product is Cd itself, so the colour comes back unchanged. Had the
    // stored 0x55 been used, 0x40 would have become 0x2a.
    EXPECT_EQ(px(0, 0), 0x55402010u);
}

// ---- pixel tests ---------------------------------------------------------------

TEST_F(GsDraw, AlphaTestMethods) {
    // Rows are indexed by ATST: never, always, less, less or equal, equal, greater or equal,
    // greater, not equal.
    const bool expect[8][3] = {
        // alpha below, equal, above AREF
        {false, false, false}, {true, true, true},   {true, false, false}, {true, true, false},
        {false, true, false},  {false, true, true},  {false, false, true}, {true, false, true}};
    for (u32 atst = 0; atst < 8; ++atst)
        for (int i = 0; i < 3; ++i) {
            // Cleared before each draw, so a nonzero pixel can come only from the fragment under
            // test.
            set_px(0, 0, 0);
            gs_write(GS_TEST_1, test_reg(1, atst, 0x40, 0, 0, 0, 1, 1));
            sprite(0, 0, 1, 1, (u32)(0x3f + i) << 24 | 0x77);
            EXPECT_EQ(px(0, 0) != 0, expect[atst][i]) << "atst " << atst << " case " << i;
        }
}

TEST_F(GsDraw, AlphaFailModes) {
    struct Case {
        u32 afail, frame, z;
    };
    // The fragment fails (alpha 0x10 < AREF 0x80 under GEQUAL); Z test passes.
    const Case cases[] = {{0, 0xaabbccdd, 5}, {1, 0x10112233, 5}, {2, 0xaabbccdd, 9}, {3, 0xaa112233, 5}};
    // The Z mask bit is clear, so both buffers show what AFAIL lets through: 0 keeps both, 1
    // writes the frame, 2 writes Z, and 3 writes the colour but leaves the old alpha, hence 0xaa
    // above 0x112233.
    gs_write(GS_ZBUF_1, ZBP);
    for (const Case& c : cases) {
        set_px(0, 0, 0xaabbccdd);
        gs_write_pixel(PSMZ32, ZBP * 32, 10, 0, 0, 5);
        gs_write(GS_TEST_1, test_reg(1, 5, 0x80, c.afail, 0, 0, 1, 2));
        sprite(0, 0, 1, 1, 0x10112233, 0, 9);
        EXPECT_EQ(px(0, 0), c.frame) << "afail " << c.afail;
        EXPECT_EQ(gs_read_pixel(PSMZ32, ZBP * 32, 10, 0, 0), c.z) << "afail " << c.afail;
    }
}

TEST_F(GsDraw, DestinationAlphaTest) {
    for (u32 datm = 0; datm < 2; ++datm) {
        set_px(0, 0, 0x00000000);
        set_px(1, 0, 0x80000000);
        gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 1, datm, 1, 1));
        sprite(0, 0, 2, 1, 0x01020304);
        // DATM is the value the stored alpha's top bit must have for the pixel to be drawn: 0
        // picks pixel 0, 1 picks pixel 1.
        EXPECT_EQ(px(0, 0) == 0x01020304u, datm == 0);
        EXPECT_EQ(px(1, 0) == 0x01020304u, datm == 1);
    }
    // 16-bit frame: bit 15.
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT16));
    gs_write_pixel(PSMCT16, 0, 10, 0, 0, 0x8000);
    gs_write_pixel(PSMCT16, 0, 10, 1, 0, 0x0000);
    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 1, 1, 1, 1));
    sprite(0, 0, 2, 1, 0x00f8f8f8);
    // 0xf8 >> 3 = 0x1f in all three channels makes 0x7fff. The source alpha is 0, so drawing also
    // clears the bit 15 that let the pixel pass.
    EXPECT_EQ(gs_read_pixel(PSMCT16, 0, 10, 0, 0), 0x7fffu);
    EXPECT_EQ(gs_read_pixel(PSMCT16, 0, 10, 1, 0), 0u);
}

struct ZCase {
    u32 zpsm;  // ZBUF.PSM field
    // full is the same format as gs_read_pixel takes it, and max is the largest depth it holds.
    u32 full, max;
};

TEST_F(GsDraw, DepthTestInEveryZFormat) {
    const ZCase zc[] = {{0, PSMZ32, 0xffffffff}, {1, PSMZ24, 0xffffff}, {2, PSMZ16, 0xffff}, {10, PSMZ16S, 0xffff}};
    for (const ZCase& c : zc) {
        gs_write(GS_ZBUF_1, ZBP | (u64)c.zpsm << 24);
        for (u32 ztst = 1; ztst < 4; ++ztst) {
            for (u32 x = 0; x < 3; ++x) {
                set_px(x, 0, 0);
                gs_write_pixel(c.full, ZBP * 32, 10, x, 0, 0x1000);
            }
            // Rewrites pixel 0 through the 32-bit format at the same address: its depth stays
            // 0x1000 while the top byte gets a known value to check after the draw.
            if (c.full == PSMZ24) gs_write_pixel(PSMCT32, ZBP * 32, 10, 0, 0, 0x77001000);  // byte 3 is not Z
            gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, ztst));
            sprite(0, 0, 1, 1, 0xff, 0, 0x0fff);  // below
            sprite(1, 0, 2, 1, 0xff, 0, 0x1000);  // equal
            sprite(2, 0, 3, 1, 0xff, 0, 0x1001);  // above
            // ztst 1 passes all three depths, 2 needs greater or equal, and 3 needs greater. A
            // pass stores the sprite's own depth, 0x0fff + x, and a failure leaves 0x1000.
            const bool pass[3] = {ztst == 1, ztst != 3, true};
            for (u32 x = 0; x < 3; ++x) {
                EXPECT_EQ(px(x, 0) == 0xffu, pass[x]) << "zpsm " << c.zpsm << " ztst " << ztst << " x " << x;
                const u32 want = pass[x] ? 0x0fff + x : 0x1000;
                EXPECT_EQ(gs_read_pixel(c.full, ZBP * 32, 10, x, 0), want) << "zpsm " << c.zpsm;
            }
            if (c.full == PSMZ24) {
                EXPECT_EQ(gs_read_pixel(PSMCT32, ZBP * 32, 10, 0, 0) >> 24, 0x77u);
            }
        }
        // Z saturates at the format's maximum; ZMSK keeps the buffer.
        gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
        sprite(5, 0, 6, 1, 0xff, 0, 0xffffffff);
        EXPECT_EQ(gs_read_pixel(c.full, ZBP * 32, 10, 5, 0), c.max);
        gs_write(GS_ZBUF_1, ZBP | (u64)c.zpsm << 24 | (u64)1 << 32);
        // Depth 3 passes the test, so only the mask bit set in ZBUF keeps the earlier maximum in
        // place.
        sprite(5, 0, 6, 1, 0xff, 0, 3);
        EXPECT_EQ(gs_read_pixel(c.full, ZBP * 32, 10, 5, 0), c.max);
    }
    // Depth NEVER draws nothing.
    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 0));
    sprite(10, 0, 11, 1, 0xff);
    EXPECT_EQ(px(10, 0), 0u);
}

TEST_F(GsDraw, TriangleDepthIsInterpolated) {
    gs_write(GS_ZBUF_1, ZBP);
    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 2));
    prim(3);
    rgba(1, 0, 0, 0);
    xyz(0, 0, 0);
    xyz(64, 0, 64000);
    xyz(0, 64, 0);
    EXPECT_EQ(gs_read_pixel(PSMZ32, ZBP * 32, 10, 32, 0), 32000u);
    // A second triangle in front only wins where its depth is greater or equal.
    prim(3);
    rgba(2, 0, 0, 0);
    xyz(0, 0, 16000);
    xyz(64, 0, 16000);
    xyz(0, 64, 16000);
    EXPECT_EQ(px(15, 0), 2u);
    EXPECT_EQ(px(17, 0), 1u);
}

// ---- colour output ---------------------------------------------------------------

TEST_F(GsDraw, FogMovesTowardsFogColour) {
    // R is the low byte, so this fog is pure blue.
    gs_write(GS_FOGCOL, 0xff0000);
    prim(6, 0x20);
    rgba(200, 100, 0, 0x80);
    xyzf(0, 0, 0, 128);
    xyzf(1, 1, 0, 128);
    EXPECT_EQ(px(0, 0), 0x807f3264u);  // R 200·128/256, G 50, B 255 - 128
    // No colour is sent again: the vertices use the one set for the first sprite.
    prim(6, 0x20);
    xyzf(0, 0, 0, 255);
    xyzf(1, 1, 0, 255);
    // The products are cut down, not rounded: R 200 * 255 / 256 gives 199 (0xc7), G gives 99
    // (0x63), and the fog's 255 / 256 in B gives 0.
    EXPECT_EQ(px(0, 0) & 0xffffff, 0x0063c7u);  // F = 255: almost no fog
}

TEST_F(GsDraw, FrameMaskAndSixteenBitFrames) {
    // Set mask bits protect the frame: A and G keep 0x11 and 0x33, while B and R take 0xbb and
    // 0xdd.
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32, 0xff00ff00));
    set_px(0, 0, 0x11223344);
    sprite(0, 0, 1, 1, 0xaabbccdd);
    EXPECT_EQ(px(0, 0), 0x11bb33ddu);
    // 16-bit: 5 bits per channel, alpha bit 15.
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT16));
    sprite(0, 0, 1, 1, 0x80f8f808);
    EXPECT_EQ(gs_read_pixel(PSMCT16, 0, 10, 0, 0), 0x8000u | 0x1f << 10 | 0x1f << 5 | 1u);
    // Dither adds DIMX[y&3][x&3] before the truncation.
    gs_write(GS_DTHE, 1);
    gs_write(GS_DIMX, 3);  // entry (0,0) = 3, others 0
    sprite(0, 0, 2, 1, 0x00050505);
    EXPECT_EQ(gs_read_pixel(PSMCT16, 0, 10, 0, 0), 0x0421u);  // 8 >> 3 = 1 per channel
    // Entry (0,1) adds nothing, and 5 >> 3 = 0.
    EXPECT_EQ(gs_read_pixel(PSMCT16, 0, 10, 1, 0), 0u);
}

// ---- SIGNAL / FINISH / LABEL ---------------------------------------------------------

TEST_F(GsDraw, SignalFinishLabel) {
    gs_write(GS_SIGNAL, 0x1234 | (u64)0xff << 32);
    EXPECT_EQ(DGET_GS_CSR() & 3, 1u);
    // The upper half of the written value is a mask of the id bits to change: 0x1234 under 0xff
    // leaves 0x34.
    EXPECT_EQ(gs_core_siglblid() & 0xffffffff, 0x34u);
    gs_write(GS_FINISH, 0);
    // FINISH raises bit 1, and bit 0 is still up from SIGNAL because nothing has cleared it.
    EXPECT_EQ(DGET_GS_CSR() & 3, 3u);
    gs_write(GS_LABEL, 0xabcd | (u64)0xffff << 32);
    EXPECT_EQ(gs_core_siglblid() >> 32, 0xabcdu);
    EXPECT_EQ(gs_read(GS_LABEL), 0xabcd | (u64)0xffff << 32);
}

// ---- dropped drawing -----------------------------------------------------------

// The message of the fatal error f ends with ("" when it returns).
template <class F>
std::string refused(F f) {
    struct Refusal {
        std::string message;
    };
    // Throwing from the handler unwinds out of f at the point of the fatal error, so the test goes
    // on with the message in hand.
    kx_set_fatal_handler([](const char* m) { throw Refusal{m}; });
    std::string message;
    try {
        f();
    } catch (const Refusal& r) {
        message = r.message;
    }
    // Reached after a refusal as well as after a normal return, so the throwing handler does not
    // stay installed for later code.
    kx_set_fatal_handler(nullptr);
    return message;
}

// With drawing off, primitives are dropped but uploads and events go on, and
// any read of local memory after a drop is refused until drawing is on again.
TEST_F(GsDraw, DroppedDrawingKeepsUploadsAndRefusesReads) {
    const u8 texels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gs_set_drawing(false);
    upload(0x1000, 1, PSMCT32, 0, 0, 2, 1, texels, sizeof texels);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0x1000, 1, 1, 0), 0x08070605u);   // nothing dropped yet
    // The first dropped primitive: the read just above was still allowed, and those from here on
    // are refused.
    sprite(0, 0, 8, 8, 0xff0000ff);
    gs_write(GS_FINISH, 0);
    EXPECT_EQ(DGET_GS_CSR() & 2, 2u);
    EXPECT_NE(refused([] { gs_read_pixel(PSMCT32, 0, 10, 0, 0); }).find("gs_read_pixel read GS local memory, but "
                                                                         "this run drops its primitives"),
              std::string::npos);
    GsPicture pic;
    EXPECT_NE(refused([&] { gs_display_read(pic); }).find("the display read-out"), std::string::npos);
    EXPECT_NE(refused([] { gs_local(); }).find("gs_local"), std::string::npos);
    // Drawing again starts from cleared local memory.
    gs_set_drawing(true);
    // The texel uploaded earlier is gone too, not just the dropped sprite.
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0x1000, 1, 1, 0), 0u);
    sprite(0, 0, 8, 8, 0xff0000ff);
    EXPECT_EQ(px(3, 3), 0xff0000ffu);
}

}  // namespace
