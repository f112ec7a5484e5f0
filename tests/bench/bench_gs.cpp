// GS fill rate into a 640 x 224 frame: full-screen PSMT8 CLUT alpha-blended
// sprites and Gouraud depth-tested triangles in plain states, and then the
// states the game itself sets (see namespace game).
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/gs_method.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "platform/vif.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"
#include "tests/common/vu1_reset.h"

namespace {

void set_up_frame() {
    gs_set_threads(1);  // the single-threaded figures
    gs_core_reset();
    gs_write(GS_FRAME_1, 0 | (u64)10 << 16 | (u64)PSMCT32 << 24);
    gs_write(GS_ZBUF_1, 70);
    gs_write(GS_SCISSOR_1, 639ull << 16 | 223ull << 48);
    gs_write(GS_COLCLAMP, 1);
}

void BM_SpriteT8Blend(benchmark::State& state) {
    set_up_frame();
    u8* mem = gs_local();
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 256; ++x) gs_write_pixel(PSMT8, 2000, 4, x, y, (x * 7 + y * 3) & 255);
    for (u32 i = 0; i < 256; ++i) gs_write_pixel(PSMCT32, 3000, 1, i & 15, i >> 4, 0x40000000u * (i & 3) | i * 0x010203);
    (void)mem;
    gs_write(GS_TEX0_1, 2000 | (u64)4 << 14 | (u64)PSMT8 << 20 | (u64)8 << 26 | (u64)8 << 30 | (u64)1 << 34 |
                            (u64)3000 << 37 | (u64)1 << 61);
    gs_write(GS_ALPHA_1, 0 | 1 << 2 | 0 << 4 | 1 << 6);  // (Cs - Cd)·As + Cd
    gs_write(GS_TEST_1, 0);
    for (auto _ : state) {
        gs_write(GS_PRIM, 6 | 0x10 | 0x40 | 0x100);
        gs_write(GS_RGBAQ, 0x80808080);
        gs_write(GS_UV, 0);
        gs_write(GS_XYZ2, 0);
        gs_write(GS_UV, (640 * 16 / 2) | (u64)(224 * 16) << 16);
        gs_write(GS_XYZ2, (640 * 16) | (u64)(224 * 16) << 16);
    }
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)state.iterations() * 640 * 224 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteT8Blend);

void BM_TrianglesGouraudZ(benchmark::State& state) {
    set_up_frame();
    gs_write(GS_TEST_1, (u64)1 << 16 | (u64)2 << 17);  // ZTE, GEQUAL, Z written
    for (auto _ : state) {
        // 20 x 7 cells of 32 x 32 pixels, two triangles each.
        for (u32 cy = 0; cy < 7; ++cy) {
            gs_write(GS_PRIM, 4 | 0x08);
            for (u32 cx = 0; cx <= 20; ++cx) {
                const u32 x = cx * 32 * 16, y0 = cy * 32 * 16, y1 = (cy + 1) * 32 * 16;
                gs_write(GS_RGBAQ, (cx * 12) | (cy * 30) << 8 | 0x40u << 16 | 0x80u << 24);
                gs_write(GS_XYZ2, x | (u64)y0 << 16 | (u64)(1000 + cx) << 32);
                gs_write(GS_RGBAQ, (255 - cx * 12) | 0x20u << 8 | (cy * 30) << 16 | 0x80u << 24);
                gs_write(GS_XYZ2, x | (u64)y1 << 16 | (u64)(2000 + cy) << 32);
            }
        }
    }
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)state.iterations() * 640 * 224 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrianglesGouraudZ);

// ---- the game's own drawing states ------------------------------------------
//
// The states below are the ones the game sets: the GS reset list it sends at
// the start of every frame (alpha test GEQUAL 0x58 failing to the frame only,
// depth test GREATER into a Z24 buffer, FBA, the bilinear TEX1 and the blend
// (Cs - Cd)·As + Cd), the draw environment of its frame (COLCLAMP, DTHE on a
// 16-bit frame) and the primitive attributes of its 2D renderer and of its
// model programs. Each draw uses a Z above the last one so that the depth test
// passes as it does in a frame.

namespace game {

u32 z_next = 1;

int gs_default_threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? (int)n : 1;
}

// The draw environment and then the reset list, as a frame starts; one
// drawing thread unless threads says otherwise.
void set_up(u32 fpsm = PSMCT32, int threads = 1) {
    gs_set_threads(threads);
    gs_core_reset();
    gs_write(GS_FRAME_1, 0 | (u64)10 << 16 | (u64)fpsm << 24);
    gs_write(GS_SCISSOR_1, 639ull << 16 | 223ull << 48);
    gs_write(GS_XYOFFSET_1, 0);
    gs_write(GS_COLCLAMP, 1);
    gs_write(GS_DTHE, fpsm == PSMCT16 || fpsm == PSMCT16S);
    for (int i = 0; i < 15; ++i) gs_write((u32)gs_reset_tbl[2 * i + 1], gs_reset_tbl[2 * i]);
    z_next = 1;
}

// A 256 x 256 PSMT8 texture with a CSM1 PSMCT32 palette whose alphas are 0,
// 0x40, 0x80 and 0xc0 (half the texels fail the alpha test), at page 320,
// above the frame and the reset list's Z buffer (pages 140 to 209).
void t8_texture() {
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 256; ++x) gs_write_pixel(PSMT8, 10240, 4, x, y, (x * 7 + y * 3) & 255);
    for (u32 i = 0; i < 256; ++i) gs_write_pixel(PSMCT32, 10560, 1, i & 15, i >> 4, 0x40000000u * (i & 3) | i * 0x010203);
    gs_write(GS_TEX0_1, 10240 | (u64)4 << 14 | (u64)PSMT8 << 20 | (u64)8 << 26 | (u64)8 << 30 | (u64)1 << 34 |
                            (u64)10560 << 37 | (u64)1 << 61);
}

// A 128 x 128 PSMCT16 picture (font and picture sprites), alpha from TEXA.
void c16_texture() {
    for (u32 y = 0; y < 128; ++y)
        for (u32 x = 0; x < 128; ++x) gs_write_pixel(PSMCT16, 10240, 2, x, y, ((x ^ y) & 8) ? 0xffff : (x * 515 + y) & 0x7fff);
    gs_write(GS_TEX0_1, 10240 | (u64)2 << 14 | (u64)PSMCT16 << 20 | (u64)7 << 26 | (u64)7 << 30 | (u64)1 << 34);
}

u64 xyz(u32 x, u32 y, u32 z) { return (u64)(x * 16) | (u64)(y * 16) << 16 | (u64)z << 32; }
u64 xyzf(u32 x, u32 y, u32 z, u32 f) { return xyz(x, y, 0) | (u64)(z & 0xffffff) << 32 | (u64)f << 56; }
u64 st(float s, float t) {
    u32 a, b;
    std::memcpy(&a, &s, 4);
    std::memcpy(&b, &t, 4);
    return a | (u64)b << 32;
}
u64 rgbaq(u32 c, float q) {
    u32 b;
    std::memcpy(&b, &q, 4);
    return c | (u64)b << 32;
}
// PRIM attributes as the 2D renderer and the model programs build them.
constexpr u32 IIP = 0x08, TME = 0x10, FGE = 0x20, ABE = 0x40, FST = 0x100;

void rate(benchmark::State& state, double pixels) {
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)state.iterations() * pixels / 1e6, benchmark::Counter::kIsRate);
}

// Full-screen PSMT8 CLUT sprites of the 2D renderer: alpha test, FBA, blend,
// depth test; arg 0: TEX1 of the reset list (bilinear), arg 1: nearest.
void BM_GameSpriteT8(benchmark::State& state) {
    set_up();
    t8_texture();
    if (state.range(0)) gs_write(GS_TEX1_1, 0);
    for (auto _ : state) {
        const u32 z = z_next++;
        gs_write(GS_PRIM, 6 | TME | ABE | FST);
        gs_write(GS_RGBAQ, 0x80808080);
        gs_write(GS_UV, 8 | 4 << 16);
        gs_write(GS_XYZF2, xyzf(0, 0, z, 32));
        gs_write(GS_UV, (640 * 16 / 2 + 8) | (u64)(224 * 16 + 4) << 16);
        gs_write(GS_XYZF2, xyzf(640, 224, z, 32));
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameSpriteT8)->Arg(0)->Arg(1);

// The bilinear sprites with the default drawing threads (the cores), in
// wall-clock time: each sprite is queued, drawn band by band and waited for.
void BM_GameSpriteT8Threads(benchmark::State& state) {
    set_up(PSMCT32, gs_default_threads());
    t8_texture();
    for (auto _ : state) {
        const u32 z = z_next++;
        gs_write(GS_PRIM, 6 | TME | ABE | FST);
        gs_write(GS_RGBAQ, 0x80808080);
        gs_write(GS_UV, 8 | 4 << 16);
        gs_write(GS_XYZF2, xyzf(0, 0, z, 32));
        gs_write(GS_UV, (640 * 16 / 2 + 8) | (u64)(224 * 16 + 4) << 16);
        gs_write(GS_XYZF2, xyzf(640, 224, z, 32));
        gs_sync();  // timed: each sprite drawn to the end
    }
    rate(state, 640 * 224);
    gs_set_threads(1);
}
BENCHMARK(BM_GameSpriteT8Threads)->UseRealTime();

// The same into a 16-bit frame with DTHE, as the draw environment sets it.
void BM_GameSpriteT8Frame16(benchmark::State& state) {
    set_up(PSMCT16);
    t8_texture();
    for (auto _ : state) {
        const u32 z = z_next++;
        gs_write(GS_PRIM, 6 | TME | ABE | FST);
        gs_write(GS_RGBAQ, 0x80808080);
        gs_write(GS_UV, 8 | 4 << 16);
        gs_write(GS_XYZF2, xyzf(0, 0, z, 32));
        gs_write(GS_UV, (640 * 16 / 2 + 8) | (u64)(224 * 16 + 4) << 16);
        gs_write(GS_XYZF2, xyzf(640, 224, z, 32));
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameSpriteT8Frame16);

// Text and small pictures: 560 sprites of 16 x 16 from a PSMCT16 picture,
// bilinear, covering the screen once.
void BM_GameSpritesC16Small(benchmark::State& state) {
    set_up();
    c16_texture();
    for (auto _ : state) {
        const u32 z = z_next++;
        gs_write(GS_PRIM, 6 | TME | ABE | FST);
        gs_write(GS_RGBAQ, 0x80808080);
        for (u32 cy = 0; cy < 14; ++cy)
            for (u32 cx = 0; cx < 40; ++cx) {
                const u32 u = (cx * 16) & 127, v = (cy * 16) & 127;
                gs_write(GS_UV, (u * 16 + 8) | (u64)(v * 16 + 4) << 16);
                gs_write(GS_XYZF2, xyzf(cx * 16, cy * 16, z, 32));
                gs_write(GS_UV, (u * 16 + 256 + 8) | (u64)(v * 16 + 256 + 4) << 16);
                gs_write(GS_XYZF2, xyzf(cx * 16 + 16, cy * 16 + 16, z, 32));
            }
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameSpritesC16Small);

// Small PSMT8 sprites each after a TEX0 that reloads its CLUT (CLD 1), as
// the game's models and pictures write it: arg 0 reloads the same entries
// every time, arg 1 alternates between two CLUTs that differ in one entry.
void BM_GameClutReload(benchmark::State& state) {
    set_up();
    t8_texture();
    for (u32 i = 0; i < 256; ++i)
        gs_write_pixel(PSMCT32, 10592, 1, i & 15, i >> 4, i == 77 ? 0xc0ffffffu : 0x40000000u * (i & 3) | i * 0x010203);
    const u64 tex0 = 10240 | (u64)4 << 14 | (u64)PSMT8 << 20 | (u64)8 << 26 | (u64)8 << 30 | (u64)1 << 34 | (u64)1 << 61;
    const u32 cbp[2] = {10560, state.range(0) ? 10592u : 10560u};
    u32 k = 0;
    for (auto _ : state) {
        const u32 z = z_next++;
        for (u32 i = 0; i < 64; ++i, ++k) {
            gs_write(GS_TEX0_1, tex0 | (u64)cbp[k & 1] << 37);
            gs_write(GS_PRIM, 6 | TME | ABE | FST);
            gs_write(GS_RGBAQ, 0x80808080);
            gs_write(GS_UV, 8 | 4 << 16);
            gs_write(GS_XYZF2, xyzf((i % 16) * 40, (i / 16) * 56, z, 32));
            gs_write(GS_UV, (16 * 16 + 8) | (u64)(16 * 16 + 4) << 16);
            gs_write(GS_XYZF2, xyzf((i % 16) * 40 + 16, (i / 16) * 56 + 16, z, 32));
        }
    }
    rate(state, 64 * 16 * 16);
    state.counters["loads/s"] = benchmark::Counter((double)state.iterations() * 64, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameClutReload)->Arg(0)->Arg(1);

// The caller's hand-over to three drawing threads: 1024 tiny Gouraud
// primitives of the type in the argument (0 points, 3 triangles, 6 sprites),
// each a few pixels, so that building and queueing them is most of the work.
void BM_GameQueuedTinyPrims(benchmark::State& state) {
    set_up(PSMCT32, 3);
    const u32 type = (u32)state.range(0), per = type == 0 ? 1 : type == 6 ? 2 : 3;
    for (auto _ : state) {
        const u32 z = z_next++;
        gs_write(GS_PRIM, type | 0x08);
        for (u32 i = 0; i < 1024; ++i) {
            const u32 x = (i % 64) * 10, y = (i / 64) * 14;
            for (u32 k = 0; k < per; ++k) {
                gs_write(GS_RGBAQ, 0x80000000u | (i * 0x010203u + k * 0x203040u));
                gs_write(GS_XYZF2, xyzf(x + (k & 1) * 3, y + (k >> 1) * 3, z, 32));
            }
        }
        gs_sync();
    }
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["prims/s"] = benchmark::Counter((double)state.iterations() * 1024, benchmark::Counter::kIsRate);
    gs_set_threads(1);
}
BENCHMARK(BM_GameQueuedTinyPrims)->Arg(0)->Arg(3)->Arg(6);

// The GIF's side of a model's strips: one XGKICK of a PACKED tag of 300
// strip vertices (ST, RGBAQ, XYZF2; PRIM 0x7c's strip, Gouraud, fog, no
// texture so that the tiny triangles cost little to draw), every fourth with
// ADC, to three drawing threads. Arg 1: the tag's loops handed to the GS
// whole; 0: qword by qword.
void BM_GifStripVertices(benchmark::State& state) {
    set_up(PSMCT32, 3);
    std::vector<u64> mem(2 * 1024, 0);
    constexpr u32 n = 300;
    mem[0] = gif_tag_lo(n, true, true, 4 | 0x08 | 0x20, GIF_PACKED, 3);
    mem[1] = GIFD_ST | GIFD_RGBAQ << 4 | GIFD_XYZF2 << 8;
    auto fbits = [](float f) {
        u32 u;
        std::memcpy(&u, &f, 4);
        return (u64)u;
    };
    for (u32 i = 0; i < n; ++i) {
        u64* q = &mem[2 + 6 * i];
        const u32 x = (i / 2) % 160 * 4, y = (i / 320) * 8 + (i & 1) * 3 + 20;
        q[0] = fbits(0.001f * (float)i) | fbits(0.5f) << 32, q[1] = fbits(1.0f);
        q[2] = (i & 0xff) | (u64)0x40 << 32, q[3] = 0x80 | (u64)0x80 << 32;
        q[4] = (x * 16) | (u64)(y * 16) << 32, q[5] = (u64)(1000 + i) << 4 | (u64)(i & 0xff) << 36 | (u64)(i % 4 == 0) << 47;
    }
    const bool old = gif_set_runs(state.range(0) != 0);
    gif_reset();
    for (auto _ : state) {
        gif_path1_xgkick(reinterpret_cast<const u8*>(mem.data()), 1024, 0);
        gs_sync();
    }
    gif_set_runs(old);
    state.counters["vertices/s"] = benchmark::Counter((double)state.iterations() * n, benchmark::Counter::kIsRate);
    gs_set_threads(1);
}
BENCHMARK(BM_GifStripVertices)->Arg(0)->Arg(1);

// Gouraud triangles with the alpha test and the depth test of the reset list:
// 20 x 7 cells of 32 x 32 pixels, two triangles each.
void BM_GameTrianglesGouraudZ(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        const u32 z = z_next++ * 16;
        for (u32 cy = 0; cy < 7; ++cy) {
            gs_write(GS_PRIM, 4 | IIP);
            for (u32 cx = 0; cx <= 20; ++cx) {
                gs_write(GS_RGBAQ, (cx * 12) | (cy * 30) << 8 | 0x40u << 16 | 0x80u << 24);
                gs_write(GS_XYZ2, xyz(cx * 32, cy * 32, z + cx));
                gs_write(GS_RGBAQ, (255 - cx * 12) | 0x20u << 8 | (cy * 30) << 16 | 0x70u << 24);
                gs_write(GS_XYZ2, xyz(cx * 32, cy * 32 + 32, z + 8 + cy));
            }
        }
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameTrianglesGouraudZ);

// 2D textured Gouraud strips of the 2D renderer (UV, PSMT8 CLUT, bilinear,
// blended), 20 x 7 cells of 32 x 32 pixels.
void BM_GameStripsTextured2D(benchmark::State& state) {
    set_up();
    t8_texture();
    for (auto _ : state) {
        const u32 z = z_next++ * 16;
        for (u32 cy = 0; cy < 7; ++cy) {
            gs_write(GS_PRIM, 4 | IIP | TME | ABE | FST);
            for (u32 cx = 0; cx <= 20; ++cx) {
                gs_write(GS_RGBAQ, 0x80808080u - cx * 0x020100);
                gs_write(GS_UV, (cx * 12 * 16 + 8) | (u64)(cy * 32 * 16 + 4) << 16);
                gs_write(GS_XYZF2, xyzf(cx * 32, cy * 32, z, 32));
                gs_write(GS_RGBAQ, 0x80608080u + cx * 0x000102);
                gs_write(GS_UV, (cx * 12 * 16 + 8) | (u64)(cy * 32 * 16 + 32 * 16 + 4) << 16);
                gs_write(GS_XYZF2, xyzf(cx * 32, cy * 32 + 32, z, 32));
            }
        }
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameStripsTextured2D);

// Model triangles as the model programs emit them (PRIM 0x7c: strips,
// Gouraud, textured through STQ, fogged, blended), PSMT8 CLUT bilinear, fog
// and Q changing across the screen, 20 x 7 cells of 32 x 32 pixels.
void BM_GameModelFog(benchmark::State& state) {
    set_up();
    t8_texture();
    gs_write(GS_FOGCOL, 0x786050);
    for (auto _ : state) {
        const u32 z = z_next++ * 16;
        for (u32 cy = 0; cy < 7; ++cy) {
            gs_write(GS_PRIM, 4 | IIP | TME | FGE | ABE);
            for (u32 cx = 0; cx <= 20; ++cx) {
                for (u32 row = 0; row < 2; ++row) {
                    const float q = 1.0f / (1.0f + 0.05f * (float)(cx + cy + row));
                    gs_write(GS_RGBAQ, rgbaq(0x80808080u - (cx + row) * 0x030201, q));
                    gs_write(GS_ST, st((float)cx / 20.0f * q, (float)(cy + row) / 7.0f * q));
                    gs_write(GS_XYZF2, xyzf(cx * 32, (cy + row) * 32, z + cx, 255 - cx * 8 - row * 30));
                }
            }
        }
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameModelFog);

// The texel cache filled again frame after frame: one texel of the PSMT8
// texture rewritten (its page changed, so the cached rows go), then a strip
// of 20 cells of 32 x 32 pixels across the screen whose rows reach every row
// of the 256 x 256 texture (T changing along x too: the model texels' path),
// nearest, so the decoded rows are most of the work.
void BM_GameModelT8Refill(benchmark::State& state) {
    set_up();
    t8_texture();
    gs_write(GS_TEX1_1, 0);
    u32 k = 0;
    for (auto _ : state) {
        ++k;
        gs_write_pixel(PSMT8, 10240, 4, k & 255, (k >> 8) & 255, k & 255);
        const u32 z = z_next++ * 16;
        gs_write(GS_PRIM, 4 | IIP | TME);
        for (u32 cx = 0; cx <= 20; ++cx)
            for (u32 row = 0; row < 2; ++row) {
                gs_write(GS_RGBAQ, rgbaq(0x80808080u, 1.0f));
                gs_write(GS_ST, st((float)cx / 20.0f, (float)row * 0.9f + (float)cx * 0.005f));
                gs_write(GS_XYZF2, xyzf(cx * 32, row * 32, z + cx, 0));
            }
    }
    rate(state, 640 * 32);
}
BENCHMARK(BM_GameModelT8Refill);

// The copy's strip of 22 vertices over 640 x 224, as its packet draws it.
void copy_strip() {
    for (u32 i = 0; i < 22; ++i) {
        const u32 k = i / 2;
        const bool bottom = i & 1;
        gs_write(GS_ST, st((1.0f + 639.0f * (float)k / 10.0f) / 1024.0f, bottom ? 0.875f : 0.00390625f));
        gs_write(GS_RGBAQ, rgbaq(0x80808080u, 1.0f));
        gs_write(GS_XYZ2, (u64)((1728 + 64 * k) * 16) | (u64)((bottom ? 2160 : 1936) * 16) << 16);
    }
}

// The full-screen copy of the battle: the scene, drawn into the scratch
// buffer (FBP 210), comes back to the frame as a strip of 22 vertices over
// 640 x 224 (ST with Q = 1, a 32-bit texture at TBP 0x1a40, CLAMP, depth test
// ALWAYS), as the copy's packet draws it. Arg 0: the plain copy (nearest);
// arg 1: the under-water look (bilinear, FIX blend with alpha 48); arg 2: the
// plain copy with Z masked, as a battle frame draws it; arg 3: bilinear
// sprites 32 pixels wide side by side, 639 texels over 640 pixels; arg 4:
// arg 3 with the texture and the frame out of the processor's caches, as the
// opening's strips find them (64 MB written outside the timing before each
// frame); args 5 and 6: args 1 and 3 through the SSE2 loop where the
// processor would take the AVX2 one.
void BM_GameScreenCopy(benchmark::State& state) {
    set_up();
    for (u32 y = 0; y < 224; ++y)
        for (u32 x = 0; x < 640; ++x)
            gs_write_pixel(PSMCT32, 0x1a40, 10, x, y, (x * 0x010305 + y * 0x030201) | 0x80000000u);
    const s64 arg = state.range(0) == 5 ? 1 : state.range(0) == 6 ? 3 : state.range(0);
    gsi::g_avx2_on = gsi::avx2_supported() && state.range(0) < 5;
    const bool water = arg == 1;
    if (arg == 2) gs_write(GS_ZBUF_1, gs_read(GS_ZBUF_1) | 1ull << 32);
    gs_write(GS_XYOFFSET_1, 0x6c00 | (u64)0x7900 << 32);
    const bool sprites = arg >= 3, cold = arg == 4;
    std::vector<u8> evict(cold ? 64u << 20 : 0);
    u8 fill = 0;
    gs_write(GS_TEX1_1, water || sprites ? 0x60 : 0);
    gs_write(GS_CLAMP_1, 5);
    gs_write(GS_TEST_1, 0x31000);
    gs_write(GS_TEX0_1, 0x1a40 | (u64)10 << 14 | (u64)PSMCT32 << 20 | (u64)10 << 26 | (u64)8 << 30);
    if (water) gs_write(GS_ALPHA_1, 0x64 | (u64)48 << 32);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            std::memset(evict.data(), ++fill, evict.size());
            benchmark::DoNotOptimize(evict.data());
            state.ResumeTiming();
        }
        if (sprites) {
            gs_write(GS_PRIM, 6 | TME);
            for (u32 k = 0; k < 20; ++k)
                for (u32 e = 0; e < 2; ++e) {
                    const u32 x = 32 * (k + e);
                    gs_write(GS_ST, st((1.0f + 639.0f * (float)x / 640.0f) / 1024.0f, e ? 0.875f : 0.00390625f));
                    gs_write(GS_RGBAQ, rgbaq(0x80808080u, 1.0f));
                    gs_write(GS_XYZ2, (u64)((1728 + x) * 16) | (u64)((e ? 2160 : 1936) * 16) << 16);
                }
            continue;
        }
        gs_write(GS_PRIM, 4 | TME | (water ? ABE : 0));
        copy_strip();
    }
    gsi::g_avx2_on = gsi::avx2_supported();
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameScreenCopy)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6);

// A frame's clear and copy on the drawing threads (the arg: their count), in
// wall-clock time: the scratch buffer (FBP 210) and the Z buffer cleared by
// one sprite, then copied to the frame as the copy's strip draws it, and
// waited for. The threads draw the same lines frame after frame, as a game's
// frames do.
void BM_GameClearAndCopyThreads(benchmark::State& state) {
    set_up(PSMCT32, (int)state.range(0));
    for (auto _ : state) {
        gs_write(GS_FRAME_1, 210 | (u64)10 << 16 | (u64)PSMCT32 << 24);
        gs_write(GS_XYOFFSET_1, 0);
        gs_write(GS_TEST_1, 0x30000);
        gs_write(GS_PRIM, 6);
        gs_write(GS_RGBAQ, 0x80203040);
        gs_write(GS_XYZ2, xyz(0, 0, 0));
        gs_write(GS_XYZ2, xyz(640, 224, 0));
        gs_write(GS_FRAME_1, 0 | (u64)10 << 16 | (u64)PSMCT32 << 24);
        gs_write(GS_XYOFFSET_1, 0x6c00 | (u64)0x7900 << 32);
        gs_write(GS_TEX1_1, 0);
        gs_write(GS_CLAMP_1, 5);
        gs_write(GS_TEST_1, 0x31000);
        gs_write(GS_TEX0_1, 0x1a40 | (u64)10 << 14 | (u64)PSMCT32 << 20 | (u64)10 << 26 | (u64)8 << 30);
        gs_write(GS_PRIM, 4 | TME);
        copy_strip();
        gs_sync();  // timed: the frame drawn to the end
    }
    rate(state, 2 * 640 * 224);
    gs_set_threads(1);
}
BENCHMARK(BM_GameClearAndCopyThreads)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();

// The opening's models: STQ strips with a 128 x 128 PSMT4 texture through a
// 16-entry PSMCT32 palette, bilinear, fog, alpha test and Z (the texel cache
// path; arg 1 uploads the texture again before each frame, as the opening
// does, so that the cache is filled again; arg 2 finds the frame and the Z
// buffer out of the processor's caches, as a game frame's models do after
// its clears, copies and the rest of the frame: 64 MB written outside the
// timing before each frame; arg 3 clamps S and T at the texture's edges, as
// the opening's models do; arg 4 is arg 3 through the general wrap; arg 5
// is arg 3 through the SSE2 loop where the processor would take the AVX2
// one; arg 6 is arg 3 with the strips drawn a second time behind the first,
// as the opening's models drawn after what hides them: every pixel of the
// second fails the depth test; arg 7 is arg 6 with every colour worked out
// before the depth test, gsi::g_depth_first_on false).
void BM_GameModelT4(benchmark::State& state) {
    set_up();
    std::vector<u8> texels(128 * 128 / 2);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = (u8)(i * 37 + (i >> 6));
    auto upload = [&] {
        gs_write(GS_BITBLTBUF, (u64)10240 << 32 | (u64)2 << 48 | (u64)PSMT4 << 56);
        gs_write(GS_TRXPOS, 0);
        gs_write(GS_TRXREG, 128 | (u64)128 << 32);
        gs_write(GS_TRXDIR, 0);
        for (std::size_t i = 0; i < texels.size(); i += 8) {
            u64 w;
            std::memcpy(&w, texels.data() + i, 8);
            gs_write(GS_HWREG, w);
        }
    };
    upload();
    for (u32 i = 0; i < 16; ++i) gs_write_pixel(PSMCT32, 10560, 1, i & 7, i >> 3, 0x80000000u | i * 0x0f0d0b);
    gs_write(GS_TEX0_1, 10240 | (u64)2 << 14 | (u64)PSMT4 << 20 | (u64)7 << 26 | (u64)7 << 30 | (u64)1 << 34 |
                            (u64)10560 << 37 | (u64)1 << 61);
    gs_write(GS_FOGCOL, 0x786050);
    const bool again = state.range(0) == 1, cold = state.range(0) == 2;
    if (state.range(0) >= 3) gs_write(GS_CLAMP_1, 5);
    gsi::g_span_fast_on = state.range(0) != 4;
    gsi::g_avx2_on = gsi::avx2_supported() && state.range(0) != 5;
    const bool behind = state.range(0) >= 6;
    gsi::g_depth_first_on = state.range(0) != 7;
    auto strips = [&](u32 z) {
        for (u32 cy = 0; cy < 7; ++cy) {
            gs_write(GS_PRIM, 4 | IIP | TME | FGE);
            for (u32 cx = 0; cx <= 20; ++cx) {
                for (u32 row = 0; row < 2; ++row) {
                    const float q = 1.0f / (1.0f + 0.05f * (float)(cx + cy + row));
                    gs_write(GS_RGBAQ, rgbaq(0x80808080u - (cx + row) * 0x030201, q));
                    gs_write(GS_ST, st((float)cx / 5.0f * q, (float)(cy + row) / 2.0f * q));
                    gs_write(GS_XYZF2, xyzf(cx * 32, (cy + row) * 32, z + cx, 255 - cx * 8 - row * 30));
                }
            }
        }
    };
    std::vector<u8> evict(cold ? 64u << 20 : 0);
    for (auto _ : state) {
        if (again) upload();
        if (cold) {
            state.PauseTiming();
            std::memset(evict.data(), (int)z_next, evict.size());
            benchmark::DoNotOptimize(evict.data());
            state.ResumeTiming();
        }
        const u32 z = z_next++ * 16;
        strips(z);
        if (behind) strips(z - 8);
    }
    gsi::g_span_fast_on = true;
    gsi::g_avx2_on = gsi::avx2_supported();
    gsi::g_depth_first_on = true;
    rate(state, 640 * 224 * (behind ? 2 : 1));
}
BENCHMARK(BM_GameModelT4)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(7);

// The per-frame clear: an untextured full-screen sprite with the reset
// list's Z24 written (depth test ALWAYS), the whole blocks at once.
void BM_GameClear(benchmark::State& state) {
    set_up();
    gs_write(GS_TEST_1, 0x30000 | (u64)1 << 16);  // ZTE, ALWAYS
    for (auto _ : state) {
        gs_write(GS_PRIM, 6);
        gs_write(GS_RGBAQ, 0x80203040);
        gs_write(GS_XYZ2, 0);
        gs_write(GS_XYZ2, (640 * 16) | (u64)(224 * 16) << 16 | (u64)0x100 << 32);
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameClear);

// The boot screens' fades: a full-screen untextured sprite blended
// (Cs - Cd)·As + Cd with Z masked. Arg 0: black at alpha 255 and arg 1: grey
// at alpha 128, which come out the same over any frame (filled as their
// colour); arg 2: grey at alpha 255, which shows the frame through (blended
// pixel by pixel).
void BM_GameFade(benchmark::State& state) {
    set_up();
    gs_write(GS_TEST_1, 0);
    gs_write(GS_ALPHA_1, 0 | 1 << 2 | 0 << 4 | 1 << 6);
    const u32 colour[] = {0xff000000u, 0x80515151u, 0xff808080u};
    for (auto _ : state) {
        gs_write(GS_PRIM, 6 | ABE);
        gs_write(GS_RGBAQ, colour[state.range(0)]);
        gs_write(GS_XYZ2, 0);
        gs_write(GS_XYZ2, (640 * 16) | (u64)(224 * 16) << 16);
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameFade)->Arg(0)->Arg(1)->Arg(2);

// A battle's ground and units: untextured triangles with the reset list's
// alpha and depth tests, cells of N x N pixels over 640 x 224, two triangles
// each. First arg 0: the checkered ground, flat colours fogged (fog falling
// off towards the top); 1: the units' blocks, flat without fog; 2: Gouraud
// without fog. Second arg: N, 8 (small triangles, lines of 4 pixels on
// average) or 64 (lines of 32, as the ground's).
void BM_GameUntexturedTriangles(benchmark::State& state) {
    set_up();
    gs_write(GS_FOGCOL, 0x786050);
    const bool fog = state.range(0) == 0, gouraud = state.range(0) == 2;
    const u32 cell = (u32)state.range(1), cols = 640 / cell, rows = (224 + cell - 1) / cell;
    for (auto _ : state) {
        const u32 z = z_next++ * 16;
        for (u32 cy = 0; cy < rows; ++cy) {
            gs_write(GS_PRIM, 4 | (fog ? FGE : 0) | (gouraud ? IIP : 0));
            for (u32 cx = 0; cx <= cols; ++cx) {
                for (u32 row = 0; row < 2; ++row) {
                    const u32 check = ((cx + cy) & 1) ? 0x80306040u : 0x80508060u;
                    gs_write(GS_RGBAQ, check + (gouraud ? row * 0x101010u : 0u));
                    gs_write(GS_XYZF2, xyzf(cx * cell, (cy + row) * cell, z + cx, 255 - (cy + row) * 255 / rows));
                }
            }
        }
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameUntexturedTriangles)->ArgsProduct({{0, 1, 2}, {8, 64}});

// One frame of a stage's ground: strips of flat fogged triangles over
// 640 x 224 in cells of w x h pixels whose corners lean by up to 10 times
// lean sixteenths in x and 24 in y, Z and fog (fog(column, row)) from vertex
// to vertex.
template <class Fog>
void ground_strips(u32 w, u32 h, u32 lean, Fog fog) {
    const u32 cols = 640 / w, rows = (224 + h - 1) / h;
    const u32 z = z_next++ * 16;
    for (u32 cy = 0; cy < rows; ++cy) {
        gs_write(GS_PRIM, 4 | FGE);
        for (u32 cx = 0; cx <= cols; ++cx)
            for (u32 row = 0; row < 2; ++row) {
                const u32 gx = cx, gy = cy + row;
                const u32 jx = (gx * 7 + gy * 13) % 11, jy = (gx * 5 + gy * 3) % 9;
                gs_write(GS_RGBAQ, ((gx + gy) & 1) ? 0x80306040u : 0x80508060u);
                const u64 x = gx * w * 16 + jx * lean, y = gy * h * 16 + jy * 3;
                gs_write(GS_XYZF2, (x & 0xffff) | (y & 0xffff) << 16 | (u64)((z + gx * 5 + gy * 7) & 0xffffff) << 32 |
                                       (u64)fog(gx, gy) << 56);
            }
    }
}

// The stage's ground as its mesh comes: strips of small flat triangles over
// 640 x 224, cells of 8 x 6 pixels whose corners lean a few sixteenths every
// way, fog and Z from vertex to vertex, the reset list's alpha and depth
// tests. Arg 0: the fog falls off along x and y (most lines change fog);
// 1: the fog changes slowly (most lines have one fog); 2: one fog on every
// vertex (the near ground).
void BM_GameGroundMesh(benchmark::State& state) {
    set_up();
    gs_write(GS_FOGCOL, 0x786050);
    constexpr u32 W = 8, H = 6;
    auto fog = [&](u32 cx, u32 cy) -> u32 {
        switch (state.range(0)) {
        case 0: return (cx * 3 + cy * 5) & 255;
        case 1: return 60 + cx / 3 + cy / 2;
        default: return 200;
        }
    };
    for (auto _ : state) {
        ground_strips(W, H, 3, fog);
    }
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameGroundMesh)->Arg(0)->Arg(1)->Arg(2);

// The ground as a battle draws it after its clears and copies: strips of
// flat fogged triangles in cells of 40 x 9 pixels whose corners lean (lines
// of about 40 pixels), Z and fog from vertex to vertex, the reset list's
// tests. First arg 1: the frame and the Z buffer out of the processor's
// caches (64 MB written outside the timing before each frame), 0: in them.
// Second arg 0: the triangle's lines by the loop made for its state, 1: by
// the general one (gsi::g_tri_lines_on false).
void BM_GameGroundLines(benchmark::State& state) {
    set_up();
    gs_write(GS_FOGCOL, 0x786050);
    constexpr u32 W = 40, H = 9;
    const bool cold = state.range(0) == 1;
    gsi::g_tri_lines_on = state.range(1) == 0;
    std::vector<u8> evict(cold ? 64u << 20 : 0);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            std::memset(evict.data(), (int)z_next, evict.size());
            benchmark::DoNotOptimize(evict.data());
            state.ResumeTiming();
        }
        ground_strips(W, H, 5, [](u32 gx, u32 gy) -> u32 { return (gx * 3 + gy * 5) & 255; });
    }
    gsi::g_tri_lines_on = true;
    rate(state, 640 * 224);
}
BENCHMARK(BM_GameGroundLines)->ArgsProduct({{0, 1}, {0, 1}});

// Host-to-local uploads of a 256 x 256 PSMT4 texture (texels a second).
void BM_UploadT4(benchmark::State& state) {
    set_up();
    std::vector<u64> words(256 * 256 / 16);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = i * 0x9e3779b97f4a7c15ull;
    for (auto _ : state) {
        gs_write(GS_BITBLTBUF, (u64)10240 << 32 | (u64)4 << 48 | (u64)PSMT4 << 56);
        gs_write(GS_TRXPOS, 0);
        gs_write(GS_TRXREG, 256 | (u64)256 << 32);
        gs_write(GS_TRXDIR, 0);
        for (u64 w : words) gs_write(GS_HWREG, w);
    }
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["Mtexel/s"] =
        benchmark::Counter((double)state.iterations() * 256 * 256 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UploadT4);

// The same texels in a 250 x 250 rectangle from column 3: lines that start
// and end inside a word and inside a block (texels a second).
void BM_UploadT4Ragged(benchmark::State& state) {
    set_up();
    std::vector<u64> words((250 * 250 + 15) / 16);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = i * 0x9e3779b97f4a7c15ull;
    for (auto _ : state) {
        gs_write(GS_BITBLTBUF, (u64)10240 << 32 | (u64)4 << 48 | (u64)PSMT4 << 56);
        gs_write(GS_TRXPOS, (u64)3 << 32 | (u64)1 << 48);
        gs_write(GS_TRXREG, 250 | (u64)250 << 32);
        gs_write(GS_TRXDIR, 0);
        for (u64 w : words) gs_write(GS_HWREG, w);
    }
    benchmark::DoNotOptimize(gs_local()[0]);
    state.counters["Mtexel/s"] =
        benchmark::Counter((double)state.iterations() * 250 * 250 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UploadT4Ragged);

}  // namespace game

// The serial side of a model: VIF1 unpacks strip entries into VU1's input
// buffers, the strip program transforms, lights and fogs them, XGKICK walks
// the GIF packets. The GS writes go to a sink that keeps nothing, so only
// that side is timed. 16 entries of 60 vertices a round; arg 0 the program
// (2 by entry code with the fog curve, 3 vertex colour, 4 Lambert), arg 1
// the entry code (1 constant colour and point light, 2 Lambert, 3 Phong).
u64 g_sunk;
void sink_write(u32 reg, u64 value) { g_sunk += reg ^ value; }

void BM_Vif1StripEntries(benchmark::State& state) {
    const u32 prog = u32(state.range(0));
    const s32 code = s32(state.range(1));
    constexpr u32 kVerts = 60, kEntries = 16;
    kx_test_vu1_reset();
    GifSink old = gif_set_sink(sink_write);
    DmaChan* c = kx_test_vu1_channel();
    sceDmaSend(c, cpMdlAddVU1MicroCode(s32(prog)));
    auto f = [](f32 v) {
        u32 u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    // The input block: a perspective-like local-to-screen, a view volume of
    // |x|, |y|, |z| <= 128, one light pair, a highlight, a point light, fog.
    f32 block[32][4] = {};
    for (int i = 0; i < 4; i++) {
        block[0 + i][i] = 2.0f;
        block[4 + i][i] = i == 3 ? 1.0f : 1.0f / 128;
        block[8 + i][i] = i == 3 ? 2.0f : 256.0f;
    }
    block[0][3] = 0.001f;
    block[14][0] = 0.5f;
    block[15][0] = block[15][1] = block[15][2] = 1.0f;
    block[18][0] = block[18][1] = block[18][2] = 0.25f;
    block[21][0] = 0.5f;
    block[22][0] = block[22][1] = block[22][2] = 1600.0f;
    block[26][0] = 10.0f;
    block[28][0] = 5000.0f;
    block[27][0] = block[27][1] = block[27][2] = 1.0f;
    block[29][0] = 300.0f;
    block[29][1] = -20000.0f;
    block[29][3] = 255.0f;
    block[31][3] = 128.0f;
    for (u32 q = 0; q < 32; q++) vu1_stv(q, block[q]);
    const u32 mscal = vif_code(VIF_MSCAL);
    vif1_write(&mscal, 1);

    // One round: each entry an UNPACK V4-32 of its qwords (the header, the
    // GIF tag, four qwords a vertex), then MSCNT, as a model's chain sends it.
    std::vector<u32> w;
    const u64 tag = gif_tag_lo(kVerts, true, false, 0, GIF_PACKED, 3);
    for (u32 e = 0; e < kEntries; e++) {
        w.push_back(vif_code(VIF_STCYCL, 0, 0x0404));
        w.push_back(vif_code(0x6c, 2 + 4 * kVerts, 0x8000));
        for (u32 x : {1u, u32(code) & 0xffff, 0u, 0u, u32(tag), u32(tag >> 32), 0x412u, 0u}) w.push_back(x);
        for (u32 i = 0; i < kVerts; i++) {
            const f32 x = -100.0f + 3.0f * f32(i / 2) + f32(e), y = -40.0f + 50.0f * f32(i & 1), z = 20.0f + f32(i % 7);
            const f32 n = 0.6f, m = 0.8f;
            const f32 a = (i & 1) ? 1.0f : -1.0f;
            for (u32 v : {f(x), f(y), f(z), 0u, f(n * a), f(0.0f), f(m), f(a), f(100.0f), f(80.0f), f(60.0f),
                          f(40.0f), f(0.5f), f(0.25f), f(1.0f), 0u})
                w.push_back(v);
        }
        w.push_back(vif_code(VIF_MSCNT));
    }
    for (auto _ : state) vif1_write(w.data(), u32(w.size()));
    benchmark::DoNotOptimize(g_sunk);
    if (vu1_refusals() || vu1_work.refused_entries || !g_sunk) state.SkipWithError("the entries did not run");
    gif_set_sink(old);
    state.counters["vertex/s"] =
        benchmark::Counter(double(state.iterations()) * kEntries * kVerts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vif1StripEntries)->Args({2, 1})->Args({2, 2})->Args({2, 3})->Args({3, 1})->Args({4, 2});

}  // namespace
