// GS fill rate: full-screen PSMT8 CLUT alpha-blended sprites and Gouraud
// depth-tested triangles into a 640 x 224 PSMCT32 frame.
#include <benchmark/benchmark.h>

#include "platform/gs_core.h"

namespace {

void set_up_frame() {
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

}  // namespace
