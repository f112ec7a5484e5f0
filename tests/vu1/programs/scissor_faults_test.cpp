#include <cfloat>
#include <climits>
#include <cmath>

#include "program_fixture.h"

namespace {

using Scissor = Vu1Test;
using Faults = Vu1Test;

// The screen position the programs give a clip-space point p moved 0.3 %
// away from the centroid m (clip-to-screen maps clip x to 128 x).
s32 grown(f32 p, f32 m) { return s32((m + 1.003f * (p - m)) * 128.0f * 16.0f); }

// A textured strip's tag: triangle strip, Gouraud, textured (PRE clear, so
// only the fans' PRIM writes are recorded).
u64 textured_tag(u32 n) { return gif_tag_lo(n, true, false, 0x1c, GIF_PACKED, 3); }

std::vector<GsVertex> fan_vertices(u32 strip_vertices) {
    std::vector<GsVertex> all = gs_vertices();
    all.resize(all.size() - strip_vertices);   // the strip comes last
    return all;
}

TEST_F(Scissor, ATriangleThroughTheNearPlaneIsDrawnAsAFourVertexFan) {
    for (f32 wind : {1.0f, -1.0f}) {   // back-facing or not: a cut triangle is drawn
        g_writes.clear();
        start_program(0x8000);
        geometry_entry(1, {{0, 0, -256, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, wind}}, textured_tag(3));
        EXPECT_EQ(prims(), (std::vector<u64>{0x5d}));
        std::vector<GsVertex> fan = fan_vertices(3);
        ASSERT_EQ(fan.size(), 4u);
        // Crossing of v0-v1, v1, v2, crossing of v2-v0; the crossings lie on z = -w.
        EXPECT_EQ(s32(fan[1].x), grown(0.5f, 0.5f / 3) & 0xffff);
        EXPECT_EQ(s32(fan[2].y), grown(0.5f, 0.5f / 3) & 0xffff);
        EXPECT_EQ(fan[0].z, u32(-128) & 0xffffff);
        EXPECT_EQ(fan[3].z, u32(-128) & 0xffffff);
        for (auto& v : fan) EXPECT_TRUE(v.kick);
        std::vector<GsVertex> strip = gs_vertices();
        EXPECT_FALSE(strip.back().kick);   // the fan replaces the strip's triangle
    }
}

TEST_F(Scissor, PlaneCases) {
    struct Case {
        s32 prog;
        std::vector<InV> tri;
        u32 fan;          // polygon vertices drawn (0 none)
        bool strip_kick;  // the strip's own triangle
    } cases[] = {
        {0x8000, {{200, 0, 0, 0x8000}, {200, 64, 0, 0x8000}, {300, 0, 0}}, 0, false},       // all beyond x = w
        {0x8003, {{0, 0, 200, 0x8000}, {64, 0, 200, 0x8000}, {0, 64, 200}}, 3, false},      // only beyond z = w
        {0x8000, {{0, 0, 0, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, 1.0f}}, 0, false},   // inside, back-facing
        {0x8004, {{0, 0, 0, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, -1.0f}}, 0, true},   // inside, front-facing
        {0x8005, {{0, 0, 0, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, 1.0f}}, 0, true},    // both faces drawn
        {0x8006, {{0, 0, 0, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, 1.0f}}, 0, true},
        {0x8002, {{-200, 0, 0, 0x8000}, {200, 0, 0, 0x8000}, {0, 64, 0}}, 5, false},        // cut by x = -w and by x = w
    };
    for (const auto& c : cases) {
        g_writes.clear();
        start_program(c.prog);
        geometry_entry(4, c.tri);
        std::vector<GsVertex> all = gs_vertices();
        ASSERT_EQ(all.size(), 3 + c.fan) << std::hex << c.prog;
        EXPECT_EQ(all.back().kick, c.strip_kick) << std::hex << c.prog;
        EXPECT_EQ(prims().size(), c.fan ? 1u : 0u);
    }
    // The far-plane case is drawn whole, 0.3 % larger about its centroid.
    g_writes.clear();
    start_program(0x8003);
    geometry_entry(4, {{0, 0, 200, 0x8000}, {64, 0, 200, 0x8000}, {0, 64, 200}}, textured_tag(3));
    std::vector<GsVertex> fan = fan_vertices(3);
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(s32(fan[1].x), grown(0.5f, 0.5f / 3) & 0xffff);
    EXPECT_EQ(s32(fan[0].x), grown(0.0f, 0.5f / 3) & 0xffff);
    EXPECT_EQ(prims(), (std::vector<u64>{0x7d}));
}

// The pieces of a cut triangle are textured only when its strip is: an
// untextured strip (the stage scenery) must not pick up the texture the GS
// holds from the last textured draw, while the template keeps its fan,
// shading, blending and fog.
TEST_F(Scissor, CutPiecesTakeTheTextureBitOfTheirStrip) {
    const std::vector<InV> tri = {{0, 0, -256, 0x8000}, {64, 0, 0, 0x8000}, {0, 64, 0, 0, -1.0f}};
    struct Case {
        s32 prog;
        bool textured;
        u64 prim;
    } cases[] = {{0x8000, false, 0x4d}, {0x8003, false, 0x6d}, {0x8003, true, 0x7d}, {0x8004, true, 0x5d}, {0x8003, false, 0x6d}};
    for (const auto& c : cases) {   // textured and untextured alternate: nothing carries over
        g_writes.clear();
        start_program(c.prog);
        geometry_entry(1, tri, c.textured ? textured_tag(3) : 0);
        EXPECT_EQ(prims(), (std::vector<u64>{c.prim})) << std::hex << c.prog << " textured " << c.textured;
    }
}

TEST_F(Faults, AVertexCountBeyondTheBufferIsRefused) {
    for (u32 n : {64u, 0x7fffu}) {
        g_writes.clear();
        vu1_work_reset();
        start_program(0);
        std::vector<u32> q = {1, 1, 0, 0, u32(strip_tag(n)), u32(strip_tag(n) >> 32), 0x412, 0};
        send_entry(q);
        EXPECT_TRUE(g_writes.empty()) << n;
        EXPECT_EQ(vu1_work.refused_entries, 1u);
        EXPECT_EQ(vu1_ldw(476 + 254, 0), 0u);   // nothing written to the output
        start_program(0x8001);
        send_entry(q);
        EXPECT_EQ(vu1_work.refused_entries, 2u);
        EXPECT_TRUE(g_writes.empty());
    }
    // 63 vertices fit, and a buffer placed at the end of memory wraps instead
    // of running past it.
    std::vector<InV> vs(63, InV{1, 1, 1, 0x8000});
    for (u32 base : {32u, 1000u}) {
        g_writes.clear();
        vif1_reset();
        start_program(0);
        std::vector<u32> w = {vif_code(VIF_BASE, 0, base), vif_code(VIF_OFFSET, 0, 0), vif_code(VIF_MSCAL, 0, 0)};
        vif(w);
        geometry_entry(1, vs);
        EXPECT_EQ(gs_vertices().size(), 63u) << base;
    }
}

// The inline clamp and min/max give the very bits of the plain forms (the
// library's fmin and fmax, an infinity's test), signed zeros and NaNs with
// their payloads included.
TEST_F(Faults, ClampAndMinMaxKeepTheBitsOfThePlainForms) {
    const u32 bits[] = {0x00000000, 0x80000000, 0x3f800000, 0xbf800000, 0x437f0000, 0x437f0001, 0x00000001,
                        0x80000001, 0x7f7fffff, 0xff7fffff, 0x7f800000, 0xff800000, 0x7fc00000, 0xffc00000,
                        0x7f800001, 0x7fa00000, 0xff800001, 0x7fffffff};
    for (u32 a : bits) {
        f32 fa = bitsf(a);
        f32 want = std::isinf(fa) ? (std::signbit(fa) ? -FLT_MAX : FLT_MAX) : fa;
        EXPECT_EQ(fbits(vu_clamp(fa)), fbits(want)) << std::hex << a;
        for (u32 b : bits) {
            f32 fb = bitsf(b);
            EXPECT_EQ(fbits(vu_fmin(fa, fb)), fbits(std::fmin(fa, fb))) << std::hex << a << " " << b;
            EXPECT_EQ(fbits(vu_fmax(fa, fb)), fbits(std::fmax(fa, fb))) << std::hex << a << " " << b;
        }
    }
}

TEST_F(Faults, ConversionsSaturateAndDividesByZeroAreGuarded) {
    struct Case {
        f32 in;
        s32 out;
    } cases[] = {{1.9f, 1}, {-1.9f, -1}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}, {INFINITY, INT_MAX}, {-INFINITY, INT_MIN},
                 {NAN, INT_MAX}, {-NAN, INT_MIN}, {2147483520.0f, 2147483520}};
    for (auto& c : cases) EXPECT_EQ(vu_ftoi(c.in), c.out) << c.in;
    EXPECT_EQ(vu_div(1, 0.0f), FLT_MAX);
    EXPECT_EQ(vu_div(1, -0.0f), -FLT_MAX);
    EXPECT_EQ(vu_div(-1, 0.0f), -FLT_MAX);
    EXPECT_EQ(vu_div(1e30f, 1e-30f), FLT_MAX);

    // w = 0 after the transform: the positions saturate, ST stays finite, and
    // the fog curve is held by its limits.
    Block b;
    b.m[3][3] = 0;
    for (s32 prog : {2, 0x8002}) {
        g_writes.clear();
        vu1_work_reset();
        start_program(prog, b);
        geometry_entry(2, {{10, 0, -10, 0x8000}});
        u32 out = 476 + 254 + 1;
        EXPECT_EQ(vu1_ldw(out + 2, 0), u32(INT_MAX)) << prog;
        EXPECT_EQ(vu1_ldw(out + 2, 1), 0u);
        EXPECT_EQ(vu1_ldw(out + 2, 2), u32(INT_MIN));
        EXPECT_EQ(vu1_ldf(out, 0), 0.5f * FLT_MAX);   // s x q, finite
        EXPECT_EQ(vu1_ldw(out + 2, 3), 0x8000u | 0u);   // slope < 0: F held at the minimum 0
        EXPECT_EQ(gs_vertices().size(), 1u);
    }
    // A point light on the vertex itself (v . v = 0) and a highlight power
    // beyond reason stay bounded.
    Block p;
    p.set(28, 200, 0, 0, 0);
    p.set(27, 1, 1, 1, 0);
    start_program(0, p);
    const f32 one[3] = {1, 1, 1};
    textured_entry(0, one, 0x7fffffff, {{0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}});
    g_writes.clear();
    geometry_entry(3, {{0, 0, 0, 0x8000}});
    std::vector<GsVertex> v = gs_vertices();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].r, 255u);
}

// The whole path: matrix packet and part chain sent by DMA, program from its block.
TEST_F(Scissor, APartChainThroughDmaDrawsItsStrip) {
    upload(0);
    Block b;
    u32 addr = 0x00300000;
    // Matrix packet: END tag, NOP/FLUSH/STCYCL/UNPACK, 32 qwords.
    ee_st64(ee_ptr(addr), dma_tag(DMA_END, 33));
    ee_st32(ee_ptr(addr + 16), vif_code(VIF_NOP));
    ee_st32(ee_ptr(addr + 20), vif_code(VIF_FLUSH));
    ee_st32(ee_ptr(addr + 24), vif_code(VIF_STCYCL, 0, 0x0404));
    ee_st32(ee_ptr(addr + 28), vif_code(0x6c, 32, 0));
    std::memcpy(ee_ptr(addr + 32), b.m, 512);
    sceDmaSend(sceDmaGetChan(1), addr);
    // Part chain: CNT with MSCAL, then one entry in a CNT, END with MSCNT.
    u32 c = 0x00310000;
    ee_st64(ee_ptr(c), dma_tag(DMA_CNT, 0) | (u64(vif_code(VIF_MSCAL, 0, 0)) << 32 << 32));
    ee_st32(ee_ptr(c + 8), vif_code(VIF_NOP));
    ee_st32(ee_ptr(c + 12), vif_code(VIF_MSCAL, 0, 0));
    u32 e = c + 16;
    std::vector<InV> vs = {{10, 20, 30, 0x8000}, {50, 20, 30, 0x8000}, {10, 60, 30, 0, -1.0f}};
    u32 nq = 2 + 4 * 3;
    ee_st64(ee_ptr(e), dma_tag(DMA_CNT, nq + 1));
    ee_st32(ee_ptr(e + 8), vif_code(VIF_STCYCL, 0, 0x0404));
    ee_st32(ee_ptr(e + 12), vif_code(0x6c, nq, 0x8000));
    u32 d = e + 16;
    u32 words[] = {1, 1, 0, 0, u32(strip_tag(3)), u32(strip_tag(3) >> 32), 0x412, 0};
    std::memcpy(ee_ptr(d), words, 32);
    d += 32;
    for (auto& v : vs) {
        u32 vw[16] = {fbits(v.x), fbits(v.y), fbits(v.z), v.flag, 0, 0, fbits(1.0f), fbits(v.wind),
                      fbits(v.r), fbits(v.g), fbits(v.b), fbits(v.a), fbits(v.s), fbits(v.t), fbits(v.q), 0};
        std::memcpy(ee_ptr(d), vw, 64);
        d += 64;
    }
    // Trailing qword: MSCNT and NOPs.
    u32 tail[4] = {vif_code(VIF_MSCNT), 0, 0, 0};
    std::memcpy(ee_ptr(d), tail, 16);
    d += 16;
    ee_st64(ee_ptr(d), dma_tag(DMA_END, 0, 0, true));
    ee_st64(ee_ptr(d + 8), 0);
    sceDmaSend(sceDmaGetChan(1), c);
    std::vector<GsVertex> got = gs_vertices();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[2].kick);
    EXPECT_EQ(got[2].y, 960u);
    EXPECT_EQ(vu1_refusals(), 0u);
}

}  // namespace
