// The copy through the real frame loop and GS: the checker scene goes to the
// scratch buffer (FBP 210) and back to the frame buffer by the 22-vertex
// strip, with the blend and the feedback copies of kind 2 in GS memory.
// Frames are compared with tests/data/weapons/screen.
#include <string>
#include <vector>

#include "platform/gif.h"
#include "platform/gs_core.h"
#include "screen_fixture.h"

namespace {

// The textured strips the GS draws: the frame buffer and texture they use.
struct Strip {
    u32 fbp, tbp, prim, vertices;
    u64 alpha;
};
std::vector<Strip> g_strips;
u64 g_frame_reg, g_tex0, g_alpha;
bool g_in_strip = false;
void tap(u32 reg, u64 value) {
    if (reg == GS_FRAME_1) g_frame_reg = value;
    if (reg == GS_TEX0_1) g_tex0 = value;
    if (reg == GS_ALPHA_1) g_alpha = value;
    if (reg == GS_PRIM) {
        g_in_strip = (value & 0x1f) == 0x14;
        if (g_in_strip)
            g_strips.push_back({u32(g_frame_reg & 0x1ff), u32(g_tex0 & 0x3fff), u32(value & 0x7ff), 0, g_alpha});
    }
    if (reg == GS_XYZ2 && g_in_strip) g_strips.back().vertices++;
    gs_write(reg, value);
}

// The GS draws the scene into the scratch buffer and copies it to the frame
// buffer with the 22-vertex strip; kind 2 restores the previous image first
// (pass 0), blends with the FIX alpha and saves the frame back (pass 2).
TEST_F(ScreenFrames, TheGsCopiesThroughTheScratchBuffer) {
    frames(2);
    g_strips.clear();
    gif_set_sink(tap);
    frames(1);
    ASSERT_EQ(g_strips.size(), 1u);
    const u32 fb = g_strips[0].fbp;
    EXPECT_TRUE(fb == 0 || fb == 70) << fb;
    EXPECT_EQ(g_strips[0].tbp, 0x1a40u);
    EXPECT_EQ(g_strips[0].vertices, 22u);

    // The checker is in the scratch buffer (FBP 210) as drawn, and the frame
    // buffer shows it: the strip spans texels 1 to 640 and 1 to 224 over the
    // 640 x 224 pixels, which samples texel x at pixel x from the second
    // column and row on (pixel 0 takes texel 1), on both sides of every tile
    // edge.
    const struct {
        u32 x, y, sx, sy;
    } points[] = {{31, 31, 31, 31}, {32, 32, 32, 32}, {319, 63, 319, 63}, {320, 64, 320, 64}, {639, 223, 639, 223},
                  {0, 100, 1, 100}};
    for (const auto& p : points) {
        const u32 scratch = gs_read_pixel(PSMCT32, 0x1a40, 10, p.sx, p.sy) & 0xffffff;
        const u32 frame = gs_read_pixel(PSMCT32, fb * 32, 10, p.x, p.y) & 0xffffff;
        EXPECT_EQ(frame, scratch) << p.x << "," << p.y;
    }
    EXPECT_NE(gs_read_pixel(PSMCT32, 0x1a40, 10, 31, 31) & 0xffffff, gs_read_pixel(PSMCT32, 0x1a40, 10, 32, 32) & 0xffffff);

    sbuff_request(3);
    frames(2);
    g_strips.clear();
    frames(1);
    gif_set_sink(nullptr);
    ASSERT_EQ(g_strips.size(), 3u);
    const u32 parity_fb = g_strips[1].fbp;
    EXPECT_EQ(g_strips[0].tbp, 0x1a40u);                            // pass 0: the last image back
    EXPECT_EQ(g_strips[1].tbp, 0x1a40u);                            // pass 1: blended
    EXPECT_EQ(g_strips[1].prim, 0x54u);
    EXPECT_EQ(g_strips[1].alpha, 0x64u | u64(96) << 32);
    EXPECT_EQ(g_strips[2].fbp, 210u);                                // pass 2: saved
    EXPECT_EQ(g_strips[2].tbp, parity_fb == 0 ? 0u : 0x8c0u);
    for (const Strip& st : g_strips) EXPECT_EQ(st.vertices, 22u);
}

// After init_screen: copy kind 1, pass 1 only.
TEST_F(ScreenFrames, PlainCopyAfterInitScreen) {
    EXPECT_EQ(Scratchbuff_work.kind, 1);
    EXPECT_EQ(Scratchbuff_work.mode, 0);
    frames(3);
    compare("plain");
}

// Normal play with the view under water: kind 2 (zoom 1.005, alpha 48), the
// wobble on.
TEST_F(ScreenFrames, UnderWaterOverThirtyFrames) {
    view_block.view[0].under_water = 1;
    sbuff_request(1);
    frames(1);
    EXPECT_EQ(Scratchbuff_work.kind, 2);
    EXPECT_EQ(Scratchbuff_work.alpha, 48);
    EXPECT_EQ(Yuragi_work.on, 1);
    for (int at : {1, 15, 30}) {
        frames(at == 1 ? 0 : at == 15 ? 14 : 15);
        compare(("under_water_" + std::to_string(at)).c_str());
    }
}

TEST_F(ScreenFrames, DeathEffect) {
    sbuff_request(1);
    frames(2);
    die_effect_call();
    int done = 0;
    for (int at : {0, 6, 10, 15}) {
        frames(at - done);
        done = at;
        compare(("death_" + std::to_string(at)).c_str());
        done++;   // compare shows one more frame
    }
    frames(2);
    EXPECT_EQ(Scratchbuff_work.mode, 1);
    EXPECT_EQ(Scratchbuff_work.kind, 1);
}

TEST_F(ScreenFrames, ZoomBurstOfModeFive) {
    sbuff_request(5);
    int done = 0;
    for (int at : {0, 4, 8, 20}) {
        frames(at - done);
        done = at + 1;
        compare(("mode5_" + std::to_string(at)).c_str());
    }
    EXPECT_EQ(Scratchbuff_work.mode, 4);
    EXPECT_EQ(Scratchbuff_work.alpha, 80);
}

// Only the left view under water: the left five columns of the strip bend,
// the middle one stays straight.
TEST_F(ScreenFrames, SplitScreenWithTheLeftViewUnderWater) {
    Sys->split_screen = 1;
    view_block.view[1].under_water = 1;
    sbuff_request(1);
    frames(12);
    EXPECT_EQ(Scratchbuff_work.kind, 1);
    EXPECT_EQ(Yuragi_work.on, 1);
    compare("split_left_under_water");
    compare("split_left_under_water_next");
}

}  // namespace
