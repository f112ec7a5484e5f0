// Blended one-colour sprites whose blend leaves no trace of the frame (the
// fades' black at alpha 255, a colour at alpha 128) are filled as the colour
// they blend to. Every case draws as blending pixel by pixel draws it
// (gsi::g_blend_fill_on false), with 1 and 3 drawing threads: the frame and
// the Z buffer the same bytes, over a frame of noise.
#include <gtest/gtest.h>

#include <random>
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
    u32 r, g, b, a;
    u64 alpha = alpha_reg(0, 1, 0, 1);  // (Cs - Cd)·As + Cd
    bool colclamp = true;
    bool fba = false;
    int zpsm = -1;  // -1: Z masked, else Z32, Z24 or Z16 written (depth test ALWAYS)
    u32 x0 = 0, y0 = 0, x1 = 640, y1 = 224;
    u32 scanmsk = 0;
    u32 fbmsk = 0;
};

class GsBlendFill : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_blend_fill_on = true;
        gs_set_threads(1);
    }
    std::vector<u8> drawn(const Case& c, bool fast) {
        noisy_start(GetParam(), 11, BUFFER_BYTES);
        gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32, c.fbmsk));
        gs_write(GS_COLCLAMP, c.colclamp);
        gs_write(GS_FBA_1, c.fba);
        gs_write(GS_SCANMSK, c.scanmsk);
        gs_write(GS_ALPHA_1, c.alpha);
        gs_write(GS_ZBUF_1, ZBP | (u64)(c.zpsm < 0 ? 0 : c.zpsm) << 24 | (u64)(c.zpsm < 0) << 32);
        gsi::g_blend_fill_on = fast;
        prim(6, 0x40);
        rgba(c.r, c.g, c.b, c.a);
        xyz(c.x0, c.y0, 0x345678);
        xyz(c.x1, c.y1, 0x345678);
        std::vector<u8> out = local_bytes(BUFFER_BYTES);
        gsi::g_blend_fill_on = true;
        return out;
    }
};

TEST_P(GsBlendFill, EveryCaseDrawsAsBlendingDoes) {
    const Case cases[] = {
        {"the fade's black at alpha 255", 0, 0, 0, 255},
        {"a grey at alpha 128", 81, 81, 81, 128},
        {"white at alpha 200", 255, 255, 255, 200},
        {"grey at alpha 255: the frame shows through", 128, 128, 128, 255},
        {"black at alpha 200 without COLCLAMP: the low bits follow the frame", 0, 0, 0, 200, alpha_reg(0, 1, 0, 1), false},
        {"black at alpha 128 without COLCLAMP", 0, 0, 0, 128, alpha_reg(0, 1, 0, 1), false},
        {"one channel follows the frame", 0, 255, 128, 255},
        {"alpha 0: the frame's colour, the sprite's alpha", 40, 50, 60, 0},
        {"FIX 128", 10, 20, 30, 7, alpha_reg(0, 1, 2, 1, 128)},
        {"FIX 255 with white", 255, 255, 255, 3, alpha_reg(0, 1, 2, 1, 255)},
        {"C the frame's alpha", 0, 0, 0, 255, alpha_reg(0, 1, 1, 1)},
        {"no frame in the sum: (0 - Cs)·FIX", 90, 0, 200, 9, alpha_reg(2, 0, 2, 2, 255)},
        {"the frame times 0 plus Cs", 90, 0, 200, 9, alpha_reg(1, 2, 2, 0, 0)},
        {"FBA", 0, 0, 0, 255, alpha_reg(0, 1, 0, 1), true, true},
        {.name = "Z32 written", .r = 0, .g = 0, .b = 0, .a = 255, .zpsm = 0},
        {.name = "Z24 written", .r = 0, .g = 0, .b = 0, .a = 255, .zpsm = 1},
        {.name = "Z16 written", .r = 0, .g = 0, .b = 0, .a = 255, .zpsm = 2},
        {.name = "off the blocks' edges", .r = 0, .g = 0, .b = 0, .a = 255, .x0 = 3, .y0 = 5, .x1 = 637, .y1 = 219},
        {.name = "narrower than a block", .r = 81, .g = 81, .b = 81, .a = 128, .x0 = 9, .y0 = 1, .x1 = 14, .y1 = 200},
        {.name = "odd lines only", .r = 0, .g = 0, .b = 0, .a = 255, .scanmsk = 2},
        {.name = "frame mask", .r = 0, .g = 0, .b = 0, .a = 255, .fbmsk = 0xff00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> fast = drawn(c, true), general = drawn(c, false);
        size_t differ = 0;
        for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != general[i];
        EXPECT_EQ(differ, 0u) << "bytes of the frame and Z buffer differ";
    }
}

// The fade's last step covers the frame with black at alpha 255.
TEST_P(GsBlendFill, TheFadeOutIsBlack) {
    drawn(Case{"the fade's black", 0, 0, 0, 255}, true);
    for (u32 y = 0; y < 224; y += 5)
        for (u32 x = 0; x < 640; x += 3) ASSERT_EQ(px(x, y), 0xff000000u) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Threads, GsBlendFill, ::testing::Values(1, 3));

}  // namespace
