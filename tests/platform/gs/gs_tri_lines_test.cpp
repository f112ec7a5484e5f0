// A triangle's lines worked out by the loops made for the common states
// (gsi::g_tri_lines_on) draw the same frame and Z bytes as the one loop
// that asks the triangle: over a table of shapes (tiny and thin triangles,
// edges through pixel centres on each side, both windings, the frame's
// scissor, vertices above and left of the window) and of states (flat and fogged, flat, Gouraud,
// textured, of one colour or not, with and without fog and Z; Z and fog at
// and near their limits; alpha test modes),
// with 1 and 3 drawing threads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 BUFFER_BYTES = 140 * 8192;  // the frame and the Z buffer
constexpr u32 TBP = 140 * 32;             // a 64 x 64 PSMCT32 texture after them

struct Vert {
    s32 x, y;  // sixteenths of a pixel
};
struct Shape {
    const char* name;
    std::vector<std::array<Vert, 3>> tris;
    u64 scissor = gst::scissor(0, 639, 0, 223);
    u32 ofx = 0, ofy = 0;  // XYOFFSET in pixels
};

std::vector<Shape> shapes() {
    std::vector<Shape> s;
    std::vector<std::array<Vert, 3>> tiny, thin, centres, wind, fan;
    for (s32 i = 0; i < 48; ++i) {
        // Around the pixel centre (x, y): a few sixteenths either way.
        const s32 x = (20 + (i % 12) * 50) * 16, y = (12 + (i / 12) * 50) * 16, d = 1 + i % 9;
        tiny.push_back({{{x - d, y - d}, {x + d, y - 1}, {x, y + d}}});
        tiny.push_back({{{x + 40 - d, y + 3}, {x + 40 + 2 * d, y + 5}, {x + 41, y + 3 + 3 * d}}});
    }
    for (s32 i = 0; i < 16; ++i) {
        const s32 x = (10 + i * 38) * 16 + i, y = (8 + i * 5) * 16;
        thin.push_back({{{x, y}, {x + 1 + i % 3, y + 1600}, {x + 9, y + 800}}});       // tall, under a pixel wide
        thin.push_back({{{x, y + 1700}, {x + 560, y + 1702 + i % 4}, {x + 300, y + 1718}}});  // long, about a line
    }
    for (s32 i = 0; i < 12; ++i) {
        // Edges through pixel centres: vertical, horizontal and at 45
        // degrees, as left and right, top and bottom edges.
        const s32 x = (16 + i * 50) * 16, y = (20 + (i % 4) * 50) * 16, w = (5 + i) * 16;
        centres.push_back({{{x, y}, {x + w, y}, {x, y + w}}});
        centres.push_back({{{x + w, y}, {x + w, y + w}, {x, y + w}}});
        centres.push_back({{{x, y + w + 32}, {x + w, y + 2 * w + 32}, {x, y + 2 * w + 32}}});
    }
    for (s32 i = 0; i < 10; ++i) {
        // The same triangle in both windings and each vertex order.
        const s32 x = (30 + i * 60) * 16 + 5 * i, y = (40 + (i % 3) * 60) * 16 + 3 * i;
        const Vert a{x, y}, b{x + 700, y + 90 + 16 * i}, c{x + 200, y + 600};
        wind.push_back({{a, b, c}});
        wind.push_back({{c, b, a}});
        wind.push_back({{b, a, c}});
    }
    for (s32 i = 0; i < 24; ++i) {
        // A fan of leaning triangles of lines of about 40 pixels.
        const s32 x = 320 * 16, y = 112 * 16;
        const s32 a0 = i * 15, a1 = a0 + 15;
        auto at = [&](s32 deg, s32 r) {
            const double t = deg * 3.14159265358979 / 180.0;
            return Vert{x + (s32)(r * std::cos(t)), y + (s32)(r * std::sin(t))};
        };
        fan.push_back({{Vert{x + 3, y + 5}, at(a0, 1500 + 37 * i), at(a1, 1700 - 29 * i)}});
    }
    s.push_back({"tiny triangles", tiny});
    s.push_back({"thin triangles", thin});
    s.push_back({"edges through pixel centres", centres});
    s.push_back({"both windings", wind});
    s.push_back({"a fan of leaning triangles", fan});
    s.push_back({"the fan in a scissor", fan, gst::scissor(201, 430, 57, 170)});
    s.push_back({"the fan above and left of the window", fan, gst::scissor(0, 639, 0, 223), 250, 90});
    return s;
}

struct State {
    const char* name;
    bool gouraud, fog, tex, z32;
    u32 ztst;           // 1 ALWAYS, 2 GEQUAL, 3 GREATER (Z written)
    u32 ate, afail;     // alpha test GEQUAL 0x58 and its fail mode
    u32 zlo, zhi, flo, fhi;  // Z and fog from vertex to vertex
    bool zmsk = false;       // Z not written (with ALWAYS: no Z buffer)
};
const State states[] = {
    {"the ground: flat, fog, alpha test passed, Z24", false, true, false, false, 3, 1, 0, 0x400000, 0x480000, 0, 255},
    {"flat, fog near its ends, Z24 at its top", false, true, false, false, 2, 0, 0, 0xfffff0, 0xffffff, 250, 255},
    {"flat, fog at 0 and 1, Z near 0 always", false, true, false, false, 1, 1, 1, 0, 3, 0, 1},
    {"flat, Z32 at its top, alpha test failed, FB_ONLY", false, false, false, true, 2, 1, 1, 0xfffffff0u, 0xffffffffu,
     0, 0},
    {"flat, Z32, alpha test failed, ZB_ONLY", false, false, false, true, 3, 1, 2, 0x10000, 0x7fffffff, 0, 0},
    {"Gouraud, alpha test per pixel, RGB_ONLY, Z24", true, false, false, false, 3, 1, 3, 0x100, 0xffff00, 0, 0},
    {"Gouraud, fog, Z24", true, true, false, false, 2, 0, 0, 0x200000, 0x200400, 10, 240},
    {"textured, fog, Z24", true, true, true, false, 3, 1, 0, 0x300000, 0x380000, 0, 255},
    {"textured, no fog, Z32", true, false, true, true, 2, 1, 1, 0x1000, 0xffffff00u, 0, 0},
    {"textured flat, fog, Z24", false, true, true, false, 3, 1, 0, 0x300000, 0x380000, 0, 255},
    {"textured flat, no fog, Z32", false, false, true, true, 2, 0, 0, 0x1000, 0xffffff00u, 0, 0},
    {"textured flat, no fog, no Z", false, false, true, false, 1, 0, 0, 0x1000, 0x2000, 0, 0, true},
};

void draw(const Shape& sh, const State& st) {
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32));
    gs_write(GS_ZBUF_1, ZBP | (u64)(st.z32 ? 0 : 1) << 24 | (u64)st.zmsk << 32);
    gs_write(GS_SCISSOR_1, sh.scissor);
    gs_write(GS_XYOFFSET_1, (u64)(sh.ofx * 16) | (u64)(sh.ofy * 16) << 32);
    gs_write(GS_TEST_1, test_reg(st.ate, 5, 0x58, st.afail, 0, 0, 1, st.ztst));
    gs_write(GS_FOGCOL, 0x405060);
    if (st.tex) gs_write(GS_TEX0_1, tex0(TBP, 1, PSMCT32, 6, 6, 1, 0));
    prim(3, (st.gouraud ? 0x08 : 0) | (st.tex ? 0x10 : 0) | (st.fog ? 0x20 : 0));
    const u32 ox = sh.ofx * 16, oy = sh.ofy * 16;
    u32 seq = 0;
    for (size_t i = 0; i < sh.tris.size(); ++i)
        for (int k = 0; k < 3; ++k, ++seq) {
            const Vert& v = sh.tris[i][k];
            const u32 c = (u32)i * 3 + (st.gouraud ? (u32)k : 0u);
            // Alpha about the test's reference on the Gouraud ones.
            const u32 a = st.gouraud ? 0x50 + (c * 5) % 16 : st.afail || st.ate == 0 ? 0x40 : 0x80;
            const float q = 1.0f + 0.25f * (float)k;
            if (st.tex) gst::st((float)((i * 7 + k * 13) % 64) / 64.0f * q, (float)((i * 3 + k * 29) % 64) / 64.0f * q);
            rgba(40 + (c * 37) % 200, 200 - (c * 11) % 150, 60 + (c * 23) % 190, a, q);
            const u32 z = st.zlo + (u32)(((u64)(st.zhi - st.zlo) * ((seq * 7) % 11)) / 10);
            const u32 f = st.flo + (st.fhi - st.flo) * ((seq * 5) % 3) / 2;
            const u32 x = (u32)v.x + ox, y = (u32)v.y + oy;
            if (st.z32 && !st.fog)
                gs_write(GS_XYZ2, (x & 0xffff) | (u64)(y & 0xffff) << 16 | (u64)z << 32);
            else
                gs_write(GS_XYZF2, (x & 0xffff) | (u64)(y & 0xffff) << 16 | (u64)(z & 0xffffff) << 32 | (u64)f << 56);
        }
}

class GsTriLines : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_tri_lines_on = true;
        gs_set_threads(1);
    }
    std::vector<u8> drawn(const Shape* sh, const State& st, bool fast) {
        noisy_start(GetParam(), 41, BUFFER_BYTES + 64 * 64 * 4);
        gs_write(GS_TEX1_1, 0);
        gs_write(GS_TEXA, 0);
        gsi::g_tri_lines_on = fast;
        if (sh) draw(*sh, st);
        std::vector<u8> out = local_bytes(BUFFER_BYTES);
        gsi::g_tri_lines_on = true;
        return out;
    }
};

TEST_P(GsTriLines, EveryShapeAndStateDrawsAsTheGeneralLoop) {
    const std::vector<u8> noise = drawn(nullptr, states[0], true);
    for (const Shape& sh : shapes())
        for (const State& st : states) {
            SCOPED_TRACE(std::string(sh.name) + ", " + st.name);
            const std::vector<u8> fast = drawn(&sh, st, true);
            const std::vector<u8> general = drawn(&sh, st, false);
            ASSERT_EQ(first_difference(fast, general), fast.size());
            EXPECT_NE(fast, noise);  // something is drawn
        }
}

INSTANTIATE_TEST_SUITE_P(Threads, GsTriLines, ::testing::Values(1, 3));

}  // namespace
