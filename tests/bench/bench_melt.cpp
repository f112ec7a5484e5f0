// Unpacking speed of both packings next to memcpy of the same output size.
// The data is 1 MiB shaped like the game's files: runs of repeated units,
// zero runs and stretches without repeats.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "services/melt.h"
#include "tools/lib/melt_pack.h"

namespace {

std::vector<u8> sample(std::size_t n) {
    std::vector<u8> v;
    v.reserve(n);
    u32 x = 12345;
    while (v.size() < n) {
        x = x * 1664525u + 1013904223u;
        switch (x >> 30) {
            case 0:   // zero run
                v.insert(v.end(), 64 + (x >> 20) % 512, 0);
                break;
            case 1: {   // a repeat of something earlier
                std::size_t len = 32 + (x >> 16) % 256;
                std::size_t back = 64 + (x >> 8) % 2000;
                if (v.size() > back + len) {
                    std::size_t from = v.size() - back;
                    for (std::size_t i = 0; i < len; i++) v.push_back(v[from + i]);
                    break;
                }
                [[fallthrough]];
            }
            default:   // bytes without repeats
                for (int i = 0; i < 48; i++) {
                    x = x * 1664525u + 1013904223u;
                    v.push_back(u8(x >> 24));
                }
        }
    }
    v.resize(n);
    return v;
}

// Harder data: short repeats (a few units) between single literals.
std::vector<u8> short_repeats(std::size_t n) {
    std::vector<u8> v;
    u32 x = 777;
    while (v.size() < n) {
        x = x * 1664525u + 1013904223u;
        v.push_back(u8(x >> 24));
        std::size_t len = 8 + (x >> 12) % 24, back = 16 + (x >> 4) % 400;
        if (v.size() > back + len)
            for (std::size_t i = 0, from = v.size() - back; i < len; i++) v.push_back(v[from + i]);
    }
    v.resize(n);
    return v;
}

// range(0): 0 the file-like sample, 1 short repeats
const std::vector<u8>& data(int kind = 0) {
    static std::vector<u8> d[2] = {sample(1 << 20), short_repeats(1 << 20)};
    return d[kind];
}

void BM_memcpy(benchmark::State& st) {
    std::vector<u8> out(data().size());
    for (auto _ : st) {
        std::memcpy(out.data(), data().data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(s64(st.iterations()) * s64(out.size()));
}

template <bool W>
void BM_melt(benchmark::State& st) {
    const auto& in = data(int(st.range(0)));
    auto packed = W ? melt_pack_w(in.data(), in.size()) : melt_pack_l(in.data(), in.size());
    std::vector<u8> out(in.size());
    for (auto _ : st) {
        s32 r = W ? Meltw(packed.data(), out.data(), u32(packed.size()), u32(out.size()))
                  : Meltl(packed.data(), out.data(), u32(packed.size()), u32(out.size()));
        if (r != s32(out.size())) st.SkipWithError("unpacking failed");
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(s64(st.iterations()) * s64(out.size()));
    st.counters["packed_ratio"] = double(packed.size()) / double(out.size());
}

}  // namespace

BENCHMARK(BM_memcpy);
BENCHMARK(BM_melt<true>)->Name("BM_Meltw")->Arg(0)->Arg(1);
BENCHMARK(BM_melt<false>)->Name("BM_Meltl")->Arg(0)->Arg(1);
