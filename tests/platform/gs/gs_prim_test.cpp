// A primitive's lines go to the pixel loop together, its edges stepped from
// line to line and its attributes evaluated two at a time: primitives at the
// edge cases of that set-up draw into frame and Z what the rasteriser drew
// when it set up and drew one line at a time (the hashes below, taken from
// that rasteriser), with 1 and 3 drawing threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_mix.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

std::string hex(u64 h) {
    char s[32];
    std::snprintf(s, sizeof s, "%016llx", (unsigned long long)h);
    return s;
}

// Gouraud, depth-tested and written (Z32, GEQUAL), fogged.
void shaded_state() {
    gs_write(GS_ZBUF_1, ZBP);
    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 2));
    gs_write(GS_FOGCOL, 0x305070);
}

// A vertex in sixteenths of a pixel with its colour, Z and fog.
void vert(s32 x, s32 y, u32 c, u32 z, u32 f) {
    rgba(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
    gs_write(GS_XYZF2, ((u32)x & 0xffff) | (u64)((u32)y & 0xffff) << 16 | (u64)(z & 0xffffff) << 32 | (u64)f << 56);
}

// A 64 x 64 PSMT4 texture through a 16-entry palette, read bilinear.
void t4_texture() {
    u8 idx[64 * 64 / 2];
    for (u32 i = 0; i < sizeof idx; ++i) idx[i] = (u8)(i * 37 + (i >> 5));
    upload(9000, 1, PSMT4, 0, 0, 64, 64, idx, sizeof idx);
    u8 pal[16 * 4];
    for (u32 i = 0; i < sizeof pal; ++i) pal[i] = (u8)(i * 29 + 7);
    upload(9600, 1, PSMCT32, 0, 0, 8, 2, pal, sizeof pal);
    gs_write(GS_TEX0_1, tex0(9000, 1, PSMT4, 6, 6, 1, 0, 9600, PSMCT32, 0, 0, 1));
    gs_write(GS_TEX1_1, 1 << 5 | 1 << 6);
}

struct Case {
    const char* name;
    std::function<void()> draw;
    u64 want;  // what drawing line by line gave
};

const Case CASES[] = {
    {"slivers",  // lines of one pixel or none; a triangle one subpixel wide
     [] {
         shaded_state();
         prim(3, 0x08 | 0x20);
         vert(100 * 16, 10 * 16, 0xff0000ff, 100, 0);
         vert(100 * 16 + 1, 10 * 16, 0xff00ff00, 200, 255);
         vert(100 * 16, 120 * 16, 0xffff0000, 300, 128);
         prim(3, 0x08);
         vert(200 * 16 + 3, 5 * 16 + 7, 0x80102030, 1000, 0);
         vert(203 * 16 + 9, 150 * 16 + 1, 0x80f0e0d0, 5000, 0);
         vert(201 * 16 + 12, 160 * 16 + 15, 0x80804020, 9000, 0);
         // Fans of thin triangles around a point: edges of many slopes.
         prim(5, 0x08 | 0x20);
         vert(400 * 16, 110 * 16, 0xffffffff, 4000, 200);
         for (int k = 0; k <= 24; ++k) {
             const double a = k * 3.14159265358979 / 90.0;
             vert((s32)std::lround((400 + 200 * std::cos(a)) * 16), (s32)std::lround((110 + 100 * std::sin(a)) * 16),
                  0xff000000u | (u32)k * 0x0a0b0c, 100 + (u32)k * 50, (u32)k * 10);
         }
         prim(5, 0x08);
         vert(400 * 16, 110 * 16, 0xffffffff, 4000, 200);
         for (int k = 0; k <= 24; ++k) {
             const double a = 1.3 + k * 3.14159265358979 / 180.0;
             vert((s32)std::lround((400 + 90 * std::cos(a)) * 16), (s32)std::lround((110 + 90 * std::sin(a)) * 16),
                  0xff000000u | (u32)k * 0x0a0b0c, 100 + (u32)k * 50, (u32)k * 10);
         }
     },
     0x6d4d23c954a9408dull},
    {"tall_and_clipped",  // more lines than one call takes, cut by the scissor on every side
     [] {
         shaded_state();
         gs_write(GS_SCISSOR_1, scissor(21, 590, 13, 207));
         gs_write(GS_XYOFFSET_1, (u64)(64 * 16) | (u64)(32 * 16) << 32);
         prim(4, 0x08 | 0x20);
         vert(0, 0, 0xff2040ff, 0, 255);  // left of and above the window
         vert(700 * 16 + 5, 20 * 16, 0xffff4020, 0xffffff, 0);
         vert(30 * 16 + 11, 300 * 16 + 3, 0xff20ff40, 70000, 90);
         vert(690 * 16, 290 * 16 + 9, 0xff808080, 500000, 180);
         gs_write(GS_SCANMSK, 2);
         prim(3, 0x08);
         vert(100 * 16, 100 * 16, 0xff0000ff, 9000000, 0);
         vert(600 * 16, 150 * 16, 0xff00ff00, 9000000, 0);
         vert(300 * 16, 250 * 16, 0xffff0000, 9000000, 0);
         gs_write(GS_SCANMSK, 0);
     },
     0x70ed88e894d49097ull},
    {"model_texels",  // the texel cache's lines: PSMT4, STQ, fog, alpha test, Z24
     [] {
         t4_texture();
         gs_write(GS_ZBUF_1, ZBP | (u64)(PSMZ24 & 0xf) << 24);
         gs_write(GS_TEST_1, test_reg(1, 5, 0x40, 1, 0, 0, 1, 2));
         gs_write(GS_FOGCOL, 0x786050);
         gs_write(GS_SCISSOR_1, scissor(8, 600, 4, 219));
         prim(4, 0x08 | 0x10 | 0x20);
         for (int i = 0; i <= 12; ++i)
             for (int row = 0; row < 2; ++row) {
                 const float q = 1.0f / (1.0f + 0.07f * (float)(i + row));
                 rgba(0x80 - 5 * (u32)i, 0x70 + 3 * (u32)row, 0x60, 0x80, q);
                 st((float)i / 3.0f * q, (float)row * 2.5f * q);
                 gs_write(GS_XYZF2, (u64)((u32)(i * 52 + 1) * 16) | (u64)((u32)(row * 230) * 16 + 5) << 16 |
                                        (u64)(1000 + i * 300) << 32 | (u64)(250 - i * 15) << 56);
             }
     },
     0xe13c1c7c098de0e2ull},
    {"extremes",  // a subpixel wide UV triangle, NaN, infinite and huge ST, zero and tiny Q, Z at both ends
     [] {
         shaded_state();
         t4_texture();
         gs_write(GS_TEX1_1, 0);
         prim(3, 0x08 | 0x10 | 0x20 | 0x100);  // UV
         rgba(0xff, 0x40, 0x40, 0x80);
         uv(0, 0);
         xyzf(300, 20, 0, 0);
         rgba(0x40, 0xff, 0x40, 0x80);
         uv(0x3fff, 0x3fff);
         xyz_sub(300 * 16 + 1, 20 * 16, 0xffffffff);
         rgba(0x40, 0x40, 0xff, 0x80);
         uv(0x2000, 0);
         xyzf(340, 200, 5, 255);
         const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
         prim(3, 0x08 | 0x10);  // ST over Q
         rgba(0x40, 0x80, 0xc0, 0x80, 0.0f);
         st(nan, 1.0f);
         xyz(20, 20, 7);
         rgba(0x40, 0x80, 0xc0, 0x80, 1e-30f);
         st(3e38f, -inf);
         xyz(180, 40, 0xffffffff);
         rgba(0xc0, 0x80, 0x40, 0x80, -2.0f);
         st(-1e20f, 0.5f);
         xyz(60, 200, 1);
     },
     0x2cfab9614c6b7a6bull},
    {"sprites_lines_points",  // sprites around whole blocks, lines and points: one-pixel lines
     [] {
         shaded_state();
         gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
         gs_write(GS_ZBUF_1, ZBP);
         prim(6);
         rgba(10, 200, 30, 0x80);
         xyz_sub(3 * 16 + 5, 2 * 16 + 9, 77);
         xyz_sub(90 * 16 + 3, 70 * 16 + 1, 77);
         gs_write(GS_SCANMSK, 3);
         prim(6, 0x08);
         rgba(200, 10, 30, 0x80);
         xyz(100, 3);
         xyz(140, 90);
         gs_write(GS_SCANMSK, 0);
         prim(1, 0x08 | 0x20);
         vert(10 * 16, 100 * 16, 0xff0000ff, 10, 0);
         vert(300 * 16 + 7, 180 * 16 + 3, 0xffff0000, 90000, 255);
         prim(2, 0x08);
         for (int k = 0; k < 6; ++k)
             vert((320 + 40 * k) * 16 + k, (100 + ((k & 1) ? 80 : 0)) * 16, 0xff00ff00u + (u32)k * 40, 500, 0);
         prim(0);
         for (int k = 0; k < 20; ++k) {
             rgba(255, (u32)k * 12, 0, 0x80);
             xyz_sub((u32)(500 * 16 + k * 23), (u32)(20 * 16 + k * 37), 9);
         }
     },
     0x99eb929a45d6d9dfull},
};

TEST(GsPrimLines, EdgeCasesDrawAsLineByLine) {
    const int keep = gs_threads();
    for (int threads : {1, 3}) {
        gs_set_threads(threads);
        for (const Case& c : CASES) {
            kx_vclock_reset();
            gs_core_reset();
            std_context(0);
            c.draw();
            EXPECT_EQ(hex(mem_hash()), hex(c.want)) << c.name << " with " << threads << " threads";
        }
    }
    gs_set_threads(keep);
}

}  // namespace
