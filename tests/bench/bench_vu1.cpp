// The VU1 strip and scissor programs: one geometry entry of 63 vertices (a
// strip, every triangle inside the view volume but for a few that cross its
// side) run through a program again and again, the GIF packet it kicks
// walked into a sink that drops the writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/vif.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"
#include "tests/common/vu1_reset.h"

namespace {

u32 fb(f32 f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

void drop_write(u32, u64) {}

// Input block: the view volume |x|, |y|, |z| <= 128 (w = 1), screen = 2 x local,
// a light pair, a highlight pair, a point light and the fog curve.
void write_block() {
    f32 m[32][4] = {};
    for (int i = 0; i < 4; i++) {
        m[0 + i][i] = 2.0f;
        m[4 + i][i] = i == 3 ? 1.0f : 1.0f / 128;
        m[8 + i][i] = i == 3 ? 2.0f : 256.0f;
    }
    m[12][0] = 0.5f, m[13][1] = 0.25f, m[14][2] = 0.75f;
    for (int i = 15; i < 19; i++) m[i][0] = m[i][1] = m[i][2] = 0.5f, m[i][3] = 64;
    m[19][0] = 0.5f, m[20][1] = 0.5f, m[21][2] = 0.5f;
    for (int i = 22; i < 26; i++) m[i][0] = m[i][1] = m[i][2] = 400.0f;
    m[26][2] = 100, m[27][0] = 10, m[27][1] = 20, m[27][2] = 30, m[28][0] = 200;
    m[29][0] = 300, m[29][1] = -20000, m[29][2] = 0, m[29][3] = 255;
    m[31][3] = 128.0f;
    for (u32 q = 0; q < 32; q++) vu1_stv(q, m[q]);
}

// Arg 0: the program id; arg 1: the entry code (1 constant, 2 Lambert, 3 Phong).
void BM_Vu1Program(benchmark::State& state) {
    const s32 id = s32(state.range(0));
    const s32 code = s32(state.range(1));
    kx_test_vu1_reset();
    kx_test_vu1_channel();
    gif_set_sink(drop_write);
    sceDmaSend(sceDmaGetChan(1), cpMdlAddVU1MicroCode(id));
    write_block();
    std::vector<u32> w = {vif_code(VIF_MSCAL, 0, 0)};
    vif1_write(w.data(), 1);
    // The strip's entry: code, GIF tag, 63 vertices.
    const u32 n = 63;
    w = {vif_code(VIF_STCYCL, 0, 0x0404), vif_code(0x6c, 2 + 4 * n, 0x8000), 1, u32(code) & 0xffff, 0, 0};
    u64 tag = gif_tag_lo(n, true, false, 0x1c, GIF_PACKED, 3);
    for (u32 x : {u32(tag), u32(tag >> 32), 0x412u, 0u}) w.push_back(x);
    for (u32 i = 0; i < n; i++) {
        f32 x = f32(i % 20) * 12 - 110 + (i == 30 ? 60.0f : 0.0f), y = f32(i & 1) * 20 - 10, z = f32(i % 7) * 10;
        for (u32 v : {fb(x), fb(y), fb(z), 0u, fb(0.3f), fb(-0.4f), fb(0.86f), fb((i & 1) ? 1.0f : -1.0f),
                      fb(100), fb(80), fb(60), fb(40), fb(0.5f), fb(0.25f), fb(1.0f), 0u})
            w.push_back(v);
    }
    w.push_back(vif_code(VIF_MSCNT));
    vif1_write(w.data(), u32(w.size()));
    vu1_work.material[3] = 2;   // highlight power 2

    const Vu1ProgramFn fast[12] = {vu1_mc0000, vu1_mc0001, vu1_mc0002, vu1_mc0003, vu1_mc0004, vu1_mc1000,
                                   vu1_mc1001, vu1_mc1002, vu1_mc1003, vu1_mc1004, vu1_mc1005, vu1_mc1006};
    Vu1ProgramFn fn = fast[(id & 0x8000) ? 5 + (id & 0x7fff) : id];
    for (auto _ : state) fn(VU1_CONTINUE);   // the same entry, the history running on
    benchmark::DoNotOptimize(vu1_data_mem()[16 * 500]);
    gif_set_sink(nullptr);
    state.counters["vertices/s"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vu1Program)
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 3})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({3, 1})
    ->Args({4, 2})
    ->Args({0x8000, 2})
    ->Args({0x8002, 3})
    ->Args({0x8003, 1})
    ->Args({0x8006, 1});

}  // namespace
