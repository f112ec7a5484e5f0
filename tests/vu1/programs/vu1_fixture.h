// Shared pieces of the VU1 tests: a GIF recorder, VIF streams, program
// blocks sent through DMA channel 1, and a readable form of the GS writes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "platform/vif.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"
#include "tests/common/vu1_reset.h"

using RegWrite = std::pair<u32, u64>;
extern std::vector<RegWrite> g_writes;
void record_write(u32 reg, u64 value);

inline u32 fbits(f32 f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline f32 bitsf(u32 u) {
    f32 f;
    std::memcpy(&f, &u, 4);
    return f;
}

class Vu1Test : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_vu1_reset();
        g_writes.clear();
        gif_set_sink(record_write);
        kx_test_vu1_channel();
    }
    void TearDown() override { gif_set_sink(nullptr); }

    static void vif(const std::vector<u32>& w) { vif1_write(w.data(), u32(w.size())); }
    // Send the program block of id on channel 1, as the queue does.
    static void upload(s32 id) { sceDmaSend(sceDmaGetChan(1), cpMdlAddVU1MicroCode(id)); }
};

// One vertex as the GS receives it.
struct GsVertex {
    f32 s, t, q;
    u32 r, g, b, a;
    u32 x, y, z, f;
    bool kick;
    bool operator==(const GsVertex&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const GsVertex& v) {
    return o << "{st " << v.s << "," << v.t << " q " << v.q << " rgba " << v.r << "," << v.g << "," << v.b << ","
              << v.a << " xyz " << v.x << "," << v.y << "," << v.z << " f " << v.f << (v.kick ? " kick}" : " -}");
}
// The vertices of the recorded writes (ST, RGBAQ, XYZF2/XYZF3 in turn).
inline std::vector<GsVertex> gs_vertices() {
    std::vector<GsVertex> out;
    GsVertex v{};
    for (auto& [reg, val] : g_writes) {
        if (reg == GS_ST) {
            v.s = bitsf(u32(val));
            v.t = bitsf(u32(val >> 32));
        } else if (reg == GS_RGBAQ) {
            v.r = val & 0xff;
            v.g = (val >> 8) & 0xff;
            v.b = (val >> 16) & 0xff;
            v.a = (val >> 24) & 0xff;
            v.q = bitsf(u32(val >> 32));
        } else if (reg == GS_XYZF2 || reg == GS_XYZF3) {
            v.x = val & 0xffff;
            v.y = (val >> 16) & 0xffff;
            v.z = (val >> 32) & 0xffffff;
            v.f = (val >> 56) & 0xff;
            v.kick = reg == GS_XYZF2;
            out.push_back(v);
        }
    }
    return out;
}
inline std::vector<u64> prims() {
    std::vector<u64> p;
    for (auto& w : g_writes)
        if (w.first == GS_PRIM) p.push_back(w.second);
    return p;
}
