// Triangles of one colour convert their colour once, an untextured line of
// one colour whose fog is the same at both ends is fogged once, and one whose
// fog changes is fogged four pixels at a time (gsi::g_flat_lines_on). Over a table of shapes (a mesh of small leaning
// triangles, slivers, one-pixel triangles, triangles clipped by the scissor,
// vertices left of and above the window) and of states (each way of fogging,
// the alpha test passed and failed with each fail mode, flat and Gouraud, Z24
// and Z32), with 1 and 3 drawing threads, they draw the same frame and Z
// bytes as the lines worked out line by line and pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 BUFFER_BYTES = 140 * 8192;  // the frame and the Z buffer

struct Vert {
    s32 x, y;  // sixteenths of a pixel, before the offset
    u32 z;
};
struct Tri {
    Vert v[3];
};

struct Shape {
    const char* name;
    std::vector<Tri> tris;
    u32 ofx = 0, ofy = 0;  // XYOFFSET in pixels
    u64 scissor = gst::scissor(0, 639, 0, 223);
};

// A mesh of cells w x h pixels from (x0, y0), their corners moved by a few
// sixteenths so that the edges lean every way.
std::vector<Tri> mesh(s32 x0, s32 y0, s32 cols, s32 rows, s32 w, s32 h) {
    auto corner = [&](s32 i, s32 j) {
        const s32 jx = ((i * 7 + j * 13) % 11) - 5, jy = ((i * 5 + j * 3) % 9) - 4;
        return Vert{(x0 + i * w) * 16 + jx * 3, (y0 + j * h) * 16 + jy * 3, 0x10000u + (u32)(i * 0x1234 + j * 0x777)};
    };
    std::vector<Tri> t;
    for (s32 j = 0; j < rows; ++j)
        for (s32 i = 0; i < cols; ++i) {
            t.push_back({{corner(i, j), corner(i + 1, j), corner(i, j + 1)}});
            t.push_back({{corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)}});
        }
    return t;
}

std::vector<Shape> shapes() {
    std::vector<Shape> s;
    s.push_back({"a mesh of small triangles", mesh(3, 5, 24, 12, 7, 5)});
    s.push_back({"a mesh of lines of 40 pixels", mesh(10, 30, 8, 4, 40, 9)});
    std::vector<Tri> slivers;
    for (s32 i = 0; i < 12; ++i) {
        const s32 x = (20 + i * 45) * 16 + i, y = (10 + i * 3) * 16 + 2 * i;
        slivers.push_back({{{x, y, 0x20000}, {x + 600 + i * 40, y + 1 + i % 3, 0x30000}, {x + 300, y + 150, 0x28000}}});
        slivers.push_back({{{x, y + 400, 0x20000}, {x + 1 + i % 2, y + 2800, 0x40000}, {x + 18, y + 1500, 0x30000}}});
        slivers.push_back({{{x, y + 200, 0x20000}, {x + 4000, y + 215, 0x50000}, {x + 4001, y + 232, 0x50000}}});
    }
    s.push_back({"slivers", slivers});
    std::vector<Tri> one;
    for (s32 i = 0; i < 40; ++i) {
        const s32 x = (30 + (i % 10) * 50) * 16, y = (20 + (i / 10) * 40) * 16;
        const s32 d = 4 + i % 13;  // around the pixel centre at (x, y)
        one.push_back({{{x - d, y - d, 0x9000}, {x + d + 1, y - d / 2, 0x9100}, {x - d / 3, y + d + 2, 0x9200}}});
        one.push_back({{{x + 16 * 3, y, 0x9000}, {x + 16 * 4 + 8, y + 1, 0x9000}, {x + 16 * 3 + 5, y + 20, 0x9300}}});
    }
    s.push_back({"one-pixel triangles", one});
    s.push_back({"clipped by the scissor", mesh(80, 20, 5, 3, 70, 60), 0, 0, gst::scissor(101, 402, 41, 150)});
    s.push_back({"left of and above the window", mesh(250, 150, 10, 8, 23, 19), 300, 200});
    return s;
}

enum Fog { NO_FOG, FOG_SAME, FOG_SLOW, FOG_STEEP, FOG_ENDS };
const char* const fog_names[] = {"no fog", "one fog a triangle", "fog changing slowly", "fog changing fast",
                                 "fog 0 and 255"};
u32 fog_of(Fog f, const Vert& v, int tri, int k) {
    switch (f) {
    case NO_FOG: return 0;
    case FOG_SAME: return (u32)(tri * 29 + 40) & 255;
    case FOG_SLOW: return 90 + (u32)(v.x / 16) / 37 + (u32)(v.y / 16) / 53;
    case FOG_STEEP: return (u32)(v.x * 7 + v.y * 3) / 16 & 255;
    case FOG_ENDS: return (tri + k) & 1 ? 255 : 0;
    }
    return 0;
}

struct State {
    const char* name;
    bool ate;
    u32 afail;  // with the test: GEQUAL 0x58, this fail mode
    u32 alpha;
};
const State states[] = {
    {"no alpha test", false, 0, 0x40},
    {"alpha test passed", true, 0, 0x80},
    {"alpha test failed, KEEP", true, 0, 0x40},
    {"alpha test failed, FB_ONLY", true, 1, 0x40},
    {"alpha test failed, ZB_ONLY", true, 2, 0x40},
    {"alpha test failed, RGB_ONLY", true, 3, 0x40},
};

void draw(const Shape& s, Fog fog, const State& st, bool gouraud, bool z32) {
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32));
    gs_write(GS_ZBUF_1, ZBP | (u64)(z32 ? 0 : 1) << 24);
    gs_write(GS_SCISSOR_1, s.scissor);
    gs_write(GS_XYOFFSET_1, (u64)(s.ofx * 16) | (u64)(s.ofy * 16) << 32);
    // Z24 GREATER (the game's) or Z32 GEQUAL, written.
    gs_write(GS_TEST_1, test_reg(st.ate, 5, 0x58, st.afail, 0, 0, 1, z32 ? 2 : 3));
    gs_write(GS_FOGCOL, 0x405060);
    prim(3, (gouraud ? 0x08 : 0) | (fog != NO_FOG ? 0x20 : 0));
    const u32 ox = s.ofx * 16, oy = s.ofy * 16;
    for (int i = 0; i < (int)s.tris.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const Vert& v = s.tris[i].v[k];
            const u32 c = (u32)(i * 3 + (gouraud ? k : 0));
            rgba(40 + (c * 37) % 200, 200 - (c * 11) % 150, 60 + (c * 23) % 190, st.alpha);
            const u32 x = (u32)v.x + ox, y = (u32)v.y + oy;
            gs_write(GS_XYZF2, (x & 0xffff) | (u64)(y & 0xffff) << 16 | (u64)((v.z + 0x700000) & 0xffffff) << 32 |
                                   (u64)fog_of(fog, v, i, k) << 56);
        }
}

class GsFlatLines : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        gsi::g_flat_lines_on = true;
        gs_set_threads(1);
    }
    std::vector<u8> drawn(const Shape* s, Fog fog, const State& st, bool gouraud, bool z32, bool once) {
        noisy_start(GetParam(), 23, BUFFER_BYTES);
        // Z noise of 24 bits, so that about half the pixels pass the test.
        u32* const zbuf = (u32*)gs_local() + ZBP * 8192 / 4;
        for (u32 i = 0; i < (BUFFER_BYTES - ZBP * 8192) / 4; ++i) zbuf[i] &= 0xffffff;
        gsi::g_flat_lines_on = once;
        if (s) draw(*s, fog, st, gouraud, z32);
        std::vector<u8> out = local_bytes(BUFFER_BYTES);
        gsi::g_flat_lines_on = true;
        return out;
    }
};

TEST_P(GsFlatLines, EveryShapeFogAndAlphaTestDrawsAsLineByLine) {
    const std::vector<u8> noise = drawn(nullptr, NO_FOG, states[0], false, false, true);
    for (const Shape& s : shapes())
        for (int f = NO_FOG; f <= FOG_ENDS; ++f)
            for (const State& st : states)
                for (int mode = 0; mode < 3; ++mode) {
                    // Flat into Z24, flat into Z32, Gouraud into Z24.
                    const bool gouraud = mode == 2, z32 = mode == 1;
                    SCOPED_TRACE(std::string(s.name) + ", " + fog_names[f] + ", " + st.name +
                                 (gouraud ? ", Gouraud" : z32 ? ", Z32" : ""));
                    const std::vector<u8> once = drawn(&s, (Fog)f, st, gouraud, z32, true);
                    const std::vector<u8> each = drawn(&s, (Fog)f, st, gouraud, z32, false);
                    ASSERT_TRUE(once == each);
                    // Everything but the failed and kept draws something.
                    EXPECT_EQ(once == noise, st.ate && st.alpha < 0x58 && st.afail == 0);
                }
}

INSTANTIATE_TEST_SUITE_P(Threads, GsFlatLines, ::testing::Values(1, 3));

}  // namespace
