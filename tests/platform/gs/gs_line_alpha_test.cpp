// Untextured flat triangles take the alpha test's outcome once per line (one
// colour, one alpha; fog leaves alpha alone): passed, the pixels are drawn as
// without the test; failed and kept, the line is left alone. Every alpha
// test method and fail mode, with fog, blending, a frame mask and each
// Z format, draws as the per-pixel test draws it (gsi::g_line_alpha_on
// false), with 1 and 3 drawing threads: the frame and the Z buffer the same
// bytes over a picture of noise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 BUFFER_BYTES = 140 * 8192;  // the frame and the Z buffer

struct Case {
    const char* name;
    u32 atst, aref, afail;  // the alpha test (method, reference, fail mode)
    u32 alpha;              // the triangles' alpha
    bool fog = false;
    bool blend = false;     // (Cs - Cd)·As + Cd
    int zpsm = 1;           // -1: Z masked, else Z32, Z24 or Z16 written
    u32 ztst = 3;           // ALWAYS, GEQUAL or GREATER
    u32 fbmsk = 0;
    bool leaves = false;    // every pixel fails and is kept: nothing changes
};

// A strip of flat triangles over the screen, wide and thin ones, edges at
// odd and even columns, Z and fog changing from vertex to vertex.
void draw_flat(const Case& c) {
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32, c.fbmsk));
    gs_write(GS_ZBUF_1, ZBP | (u64)(c.zpsm < 0 ? 1 : c.zpsm) << 24 | (u64)(c.zpsm < 0) << 32);
    gs_write(GS_TEST_1, test_reg(1, c.atst, c.aref, c.afail, 0, 0, 1, c.ztst));
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
    gs_write(GS_FOGCOL, 0x405060);
    prim(4, (c.fog ? 0x20 : 0) | (c.blend ? 0x40 : 0));
    for (u32 i = 0; i < 26; ++i) {
        rgba(40 + i * 7, 200 - i * 5, 90 + (i & 3) * 30, c.alpha);
        const u32 x = i * 27 - (i & 1) * 5, y = i & 1 ? 180 + (i * 13) % 40 : 2 + i % 5;
        xyzf(x, y, 0x8000 + i * 0x35321, (i * 37) & 255);
    }
}

class GsLineAlpha : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_line_alpha_on = true;
        gs_set_threads(1);
    }
    // The frame and Z buffer after the strip (none: before it), drawn over
    // the same noise.
    std::vector<u8> drawn(const Case* c, bool once) {
        noisy_start(GetParam(), 11, BUFFER_BYTES);
        gsi::g_line_alpha_on = once;
        if (c) draw_flat(*c);
        std::vector<u8> out = local_bytes(BUFFER_BYTES);
        gsi::g_line_alpha_on = true;
        return out;
    }
};

TEST_P(GsLineAlpha, EveryMethodAndFailModeDrawsAsThePerPixelTest) {
    const Case cases[] = {
        {"GEQUAL 0x58 passed (the reset list's)", 5, 0x58, 0, 0x80},
        {.name = "GEQUAL 0x58 failed, KEEP", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x40, .leaves = true},
        {"GEQUAL failed, FB_ONLY", 5, 0x58, 1, 0x40},
        {"GEQUAL failed, ZB_ONLY", 5, 0x58, 2, 0x40},
        {"GEQUAL failed, RGB_ONLY", 5, 0x58, 3, 0x40},
        {"NEVER, FB_ONLY", 0, 0, 1, 0x80},
        {"LESS passed", 2, 0x81, 0, 0x80},
        {.name = "LESS failed at the reference", .atst = 2, .aref = 0x80, .afail = 0, .alpha = 0x80, .leaves = true},
        {"LEQUAL at the reference", 3, 0x80, 0, 0x80},
        {"EQUAL", 4, 0x80, 0, 0x80},
        {"EQUAL failed, RGB_ONLY", 4, 0x7f, 3, 0x80},
        {.name = "GREATER failed at the reference", .atst = 6, .aref = 0x80, .afail = 0, .alpha = 0x80, .leaves = true},
        {"NOTEQUAL failed at the reference, ZB_ONLY", 7, 0x80, 2, 0x80},
        {"NOTEQUAL passed", 7, 0x10, 0, 0x80},
        {.name = "fog, passed", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x80, .fog = true},
        {.name = "fog, failed, KEEP", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x40, .fog = true, .leaves = true},
        {.name = "fog, failed, FB_ONLY", .atst = 5, .aref = 0x58, .afail = 1, .alpha = 0x40, .fog = true},
        {.name = "blended, passed", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x60, .blend = true},
        {.name = "blended, failed, RGB_ONLY", .atst = 5, .aref = 0x58, .afail = 3, .alpha = 0x30, .blend = true},
        {.name = "Z32 written, GEQUAL", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x80, .zpsm = 0, .ztst = 2},
        {.name = "Z16 written", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x80, .zpsm = 2},
        {.name = "Z16 written, failed, FB_ONLY", .atst = 5, .aref = 0x58, .afail = 1, .alpha = 0x40, .zpsm = 2},
        {.name = "Z masked, depth ALWAYS", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x80, .zpsm = -1, .ztst = 1},
        {.name = "a frame mask", .atst = 5, .aref = 0x58, .afail = 0, .alpha = 0x80, .fbmsk = 0xff00f00fu},
    };
    const std::vector<u8> noise = drawn(nullptr, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> once = drawn(&c, true), each = drawn(&c, false);
        EXPECT_TRUE(once == each);
        EXPECT_EQ(once == noise, c.leaves);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, GsLineAlpha, ::testing::Values(1, 3));

}  // namespace
