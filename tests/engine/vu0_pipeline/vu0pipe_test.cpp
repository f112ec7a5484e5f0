// The VU0 vertex pipelines: packets, the clipper's cases, lighting, fog and
// the guards against unprojectable, huge and damaged data.
#include <gtest/gtest.h>
#include <cmath>

#include <cstring>
#include <limits>
#include <vector>
#include "engine/dbuff.h"

#include "engine/dma_queue.h"
#include "engine/light_matrix.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/vu0_pipe.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "tests/common/console_reset.h"
#include "world/view_work.h"

namespace {

struct Write {
    u32 reg;
    u64 value;
};
std::vector<Write> g_writes;
void record(u32 reg, u64 value) { g_writes.push_back({reg, value}); }

constexpr u32 kPacket = 0x01000000;     // test areas above the program's windows
constexpr u32 kScissor = 0x01100000;
constexpr u32 kTexture = 0x01200000;
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

struct Vu0Pipe : ::testing::Test {
    PartsMatrixBlock block{};
    f32 fog[4] = {40.0f, -2000.0f, 0.0f, 255.0f};

    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        g_writes.clear();
        gif_set_sink(record);
        // Clip space is the model frame; the screen maps [-1, 1] to
        // 2048 +- 100 in x and y and z to 1000 + 100 z, with w = 1.
        sceVu0UnitMatrix(block.local_clip);
        sceVu0FMATRIX cs = {{100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {2048, 2048, 1000, 1}};
        sceVu0CopyMatrix(crr_view->clip_screen, cs);
        sceVu0CopyMatrix(block.local_screen, cs);
        block.colour_scale = 128.0f;
        block.fog = 0x7f0;
        VramW* t = ee_as<VramW>(kTexture);
        std::memset(t, 0, sizeof *t);
        t->psm = 0;
        t->tbp = 0x2580;
        t->tbw = 4;
        t->width = 256;
        t->height = 128;
        t->clut_psm = -1;
    }
    void TearDown() override { gif_set_sink(nullptr); }
    const VramW* tex() { return ee_as<VramW>(kTexture); }

    std::vector<u32> queued() {
        const DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        std::vector<u32> v;
        for (s32 i = 0; i < q->count; i++) v.push_back(ee_ld32(ee_ptr(q->entries.addr + 4 * u32(i))));
        return v;
    }
    void send_frame() {
        Ps2_w->draw_index ^= 1;
        cpDmaStartQueue(1);
        while (cpDmaWorkingCk(1)) {
        }
    }
    u32 count(u32 reg) {
        u32 c = 0;
        for (auto& w : g_writes) c += w.reg == reg;
        return c;
    }
};

Vu0Vertex vtx(f32 x, f32 y, f32 z, bool start = false, f32 sign = 1.0f) {
    Vu0Vertex v{};
    v.pos[0] = x, v.pos[1] = y, v.pos[2] = z, v.pos[3] = start ? kVu0NoKick : 0.0f;
    v.normal[2] = -1.0f, v.normal[3] = sign;
    v.colour[0] = 200, v.colour[1] = 100, v.colour[2] = 50, v.colour[3] = 64;
    v.st[0] = 0.5f, v.st[1] = 0.25f, v.st[2] = 1.0f;
    return v;
}

// A one-triangle strip: the first two vertices start it, the third closes it.
std::vector<Vu0Vertex> triangle(const f32 (&p)[3][3], f32 sign) {
    return {vtx(p[0][0], p[0][1], p[0][2], true), vtx(p[1][0], p[1][1], p[1][2], true),
            vtx(p[2][0], p[2][1], p[2][2], false, sign)};
}

// The winding sign that makes (a, b, c) front-facing (the screen keeps the
// model's x and y directions).
f32 front_sign(const Vu0Vertex& a, const Vu0Vertex& b, const Vu0Vertex& c) {
    const f32 z = (c.pos[0] - a.pos[0]) * (b.pos[1] - a.pos[1]) - (c.pos[1] - a.pos[1]) * (b.pos[0] - a.pos[0]);
    return z >= 0 ? 1.0f : -1.0f;
}

u32 word(u32 addr, u32 qw, u32 w) { return ee_ld32(ee_ptr(addr + qw * 16 + w * 4)); }
// The no-kick bit of vertex i of a packet.
bool no_kick(u32 packet, u32 i) { return (word(packet, 7 + 3 * i + 2, 3) & 0x8000) != 0; }

// ---- the clipper's cases, through the whole path to the GS -------------------------------
struct ClipCase {
    const char* name;
    f32 p[3][3];
    f32 sign;        // +1: front-facing on screen, -1: back-facing
    bool two_sided;  // cpVu0mc1006 instead of cpVu0mc1002
    bool strip_kick; // the strip draws the triangle
    s32 fan;         // vertices of the clipped polygon, 0 none
};

const ClipCase kClipCases[] = {
    {"all inside", {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}}, 1, false, true, 0},
    {"one vertex behind", {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, -3}}, 1, false, false, 4},
    {"one vertex behind, two-sided", {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, -3}}, 1, true, false, 4},
    {"all beyond x = w", {{2, 0, 0}, {3, 0.5f, 0}, {2, 0.5f, 0}}, 1, false, false, 0},
    {"all beyond the far bound", {{0, 0, 2}, {0.5f, 0, 2}, {0, 0.5f, 2}}, 1, false, false, 3},
    {"crossing x = w and y = -w", {{0.5f, 0, 0}, {2, 0, 0}, {0.5f, -2, 0}}, 1, false, false, 4},
    {"back face, culled", {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}}, -1, false, false, 0},
    {"back face, two-sided", {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}}, -1, true, true, 0},
};

TEST_F(Vu0Pipe, ClipperCasesGiveTheStripKickAndTheFanTheGsReceives) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto tri = triangle(c.p, c.sign);
        tri[2].normal[3] = c.sign * front_sign(tri[0], tri[1], tri[2]);
        std::memset(ee_ptr(kScissor), 0xcd, 3 * kScisAreaPerVertex + 64);
        if (c.two_sided)
            cpVu0mc1006(&block, fog, tex(), tri.data(), kPacket, kScissor, 3, 0);
        else
            cpVu0mc1002(&block, fog, tex(), tri.data(), kPacket, kScissor, 3, 0);

        // Polygons are queued as they are clipped, the strip at its end.
        std::vector<u32> want;
        if (c.fan) want.push_back(dma_que_word(kDmaQueChain, kScissor));
        want.push_back(dma_que_word(kDmaQueChain, kPacket));
        EXPECT_EQ(queued(), want);
        EXPECT_EQ(no_kick(kPacket, 2), !c.strip_kick);
        EXPECT_TRUE(no_kick(kPacket, 0) && no_kick(kPacket, 1));
        // The polygon stays within its 31 qwords of the scissor area.
        EXPECT_EQ(ee_ptr(kScissor)[31 * 16], 0xcd);

        send_frame();
        u32 prims = 0, fans = 0;
        for (auto& w : g_writes)
            if (w.reg == GS_PRIM) {
                prims++;
                fans += (w.value & 7) == 5;
            }
        EXPECT_EQ(prims, c.fan ? 2u : 1u);
        EXPECT_EQ(fans, c.fan ? 1u : 0u);
        // Strip: two starts (XYZF3) and the third kicked or not; the fan
        // vertices all go to XYZF2.
        EXPECT_EQ(count(GS_XYZF2), u32(c.fan + (c.strip_kick ? 1 : 0)));
        EXPECT_EQ(count(GS_XYZF3), c.strip_kick ? 2u : 3u);
        if (c.fan) {
            EXPECT_EQ(trifan_length, c.fan);
        }
        // Every fan vertex lies in the view volume except beyond the far bound.
        for (s32 i = 0; i < trifan_length; i++) {
            const f32* v = Scissor_Buff[1][i].clip;
            EXPECT_GE(v[2], -v[3] - 1e-5f);
            EXPECT_LE(std::fabs(v[0]), v[3] + 1e-5f);
            EXPECT_LE(std::fabs(v[1]), v[3] + 1e-5f);
        }
    }
}

TEST_F(Vu0Pipe, APacketHasTheTagsRegistersAndVertexFormatOfTheGs) {
    const f32 p[3][3] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}};
    auto tri = triangle(p, 1);
    tri[2].normal[3] = front_sign(tri[0], tri[1], tri[2]);
    tri[2].colour[0] = 300;   // clamped to 255
    cpVu0mc1002(&block, fog, tex(), tri.data(), kPacket, kScissor, 3, 1);
    const u64 tag = ee_ld64(ee_ptr(kPacket));
    EXPECT_EQ(tag & 0xffff, 15u);                 // 3n + 6
    EXPECT_EQ((tag >> 28) & 7, 7u);               // END
    EXPECT_EQ((tag >> 31) & 1, 1u);               // interrupt
    EXPECT_EQ(word(kPacket, 0, 2), 0u);
    EXPECT_EQ(word(kPacket, 0, 3), 0u);
    EXPECT_EQ(word(kPacket, 1, 2), 0x13000000u);  // FLUSHA
    EXPECT_EQ(word(kPacket, 1, 3), 0x50000000u | 14);
    EXPECT_EQ(ee_ld64(ee_ptr(kPacket + 3 * 16)), 0u);   // clamp flag 1: repeat
    EXPECT_EQ(ee_ld64(ee_ptr(kPacket + 5 * 16)), 0x44u);
    const u64 prim_tag = ee_ld64(ee_ptr(kPacket + 6 * 16));
    EXPECT_EQ(prim_tag & 0x7fff, 3u);
    EXPECT_EQ((prim_tag >> 47) & 0x7ff, 0x7cu);
    // Vertex 2: ST over w, clamped colour, XYZ x 16 with the fog of q = 1.
    f32 s;
    u32 sw = word(kPacket, 7 + 6, 0);
    std::memcpy(&s, &sw, 4);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_EQ(word(kPacket, 7 + 7, 0), 255u);
    EXPECT_EQ(word(kPacket, 7 + 7, 3), 64u);
    EXPECT_EQ(word(kPacket, 7 + 8, 0), 2048u * 16);
    EXPECT_EQ(word(kPacket, 7 + 8, 1), (2048u + 50) * 16);
    EXPECT_EQ(word(kPacket, 7 + 8, 2), 1050u * 16);
    EXPECT_EQ(word(kPacket, 7 + 8, 3), 0u);      // fog 40 - 2000 clamped to 0
    send_frame();
    ASSERT_GE(g_writes.size(), 3u);
    EXPECT_EQ(g_writes[0].reg, u32(GS_CLAMP_1));
    EXPECT_EQ(g_writes[1].reg, u32(GS_TEX0_1));
    EXPECT_EQ(g_writes[1].value & 0x3fff, 0x2580u);
    EXPECT_EQ((g_writes[1].value >> 34) & 1, 1u);  // colour with alpha
    EXPECT_EQ(g_writes[2].reg, u32(GS_ALPHA_1));
}

TEST_F(Vu0Pipe, TheScissorAreaMovesOnPerClosingVertexAndTheTranslucentAlphaIsTheScale) {
    // Starts, two inside triangles, then one crossing: its polygon is at the
    // third closing vertex's place.
    std::vector<Vu0Vertex> v = {vtx(0, 0, 0.5f, true), vtx(0.5f, 0, 0.5f, true), vtx(0, 0.5f, 0.5f),
                                vtx(0.5f, 0.5f, 0.5f), vtx(0.5f, 0.5f, -3)};
    cpVu0mc1006(&block, fog, tex(), v.data(), kPacket, kScissor, 5, 0);
    EXPECT_EQ(queued(), (std::vector<u32>{dma_que_word(0, kScissor + 2 * kScisAreaPerVertex),
                                          dma_que_word(0, kPacket)}));
    EXPECT_FALSE(no_kick(kPacket, 2));
    EXPECT_FALSE(no_kick(kPacket, 3));
    EXPECT_TRUE(no_kick(kPacket, 4));
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 1, 3), 128u);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 2, 3), 0xff0u);   // fog 255
}

TEST_F(Vu0Pipe, Fog02ClampsTheCurve) {
    EXPECT_EQ(cpVu0mcFog02(fog, 0.01f), 320);
    EXPECT_EQ(cpVu0mcFog02(fog, 0.1f), 0);
    const f32 high[4] = {400, 0, 0, 255};
    EXPECT_EQ(cpVu0mcFog02(high, 1), 255 * 16);
}

// ---- the lit pipeline ------------------------------------------------------------------------
TEST_F(Vu0Pipe, LitPipelineLightsAndSuppressesEveryTriangleOfAnOutsideVertex) {
    // Light 1 along the normal at half strength, ambient 0.1.
    sceVu0FMATRIX ln = {{0, 0, 0, 0}, {0, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}};
    sceVu0FMATRIX lc = {{0.5f, 0.5f, 0.5f, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {0.1f, 0.1f, 0.1f, 0}};
    sceVu0CopyMatrix(block.light_normal, ln);
    sceVu0CopyMatrix(block.light_colour, lc);
    PlightInfo pl{};
    pl.offset[1] = 0.2f, pl.offset[2] = -2, pl.col[0] = 10, pl.radius[0] = 4;   // vertex 2: k = 2 / 4 x 4
    // Starts, then a strip whose fourth vertex lies beyond x = w.
    std::vector<Vu0Vertex> v = {vtx(0, 0, 0, true), vtx(0.2f, 0, 0, true), vtx(0, 0.2f, 0), vtx(5, 0.2f, 0),
                                vtx(0, 0.4f, 0), vtx(0.2f, 0.4f, 0), vtx(0, 0.6f, 0), vtx(0.2f, 0.6f, 0)};
    for (size_t i = 2; i < v.size(); i++) {
        v[i].colour[0] = v[i].colour[1] = v[i].colour[2] = 200;
        v[i].normal[3] = front_sign(v[i - 2], v[i - 1], v[i]);
    }
    cpVu0mc0001(&block, tex(), v.data(), &pl, kPacket, 8, 0);
    const bool want[8] = {true, true, false, true, true, true, false, false};
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(no_kick(kPacket, i), want[i]) << i;
    // (0.5 + 0.1) x 200 = 120, plus 2 x 10 on red from the point light.
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 1, 0), 140u);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 1, 1), 120u);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 1, 3), 128u);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 2, 3), 0x7f0u);
    // The outside vertex carries only its no-kick bit.
    EXPECT_EQ(word(kPacket, 7 + 3 * 3 + 2, 0), 0u);
    EXPECT_EQ(queued().size(), 1u);
}

// ---- faults: w = 0, saturation, buffer bounds --------------------------------------------------
TEST_F(Vu0Pipe, AVertexWithScreenWZeroIsNeverDrawn) {
    for (int r = 0; r < 4; r++) block.local_screen[r][3] = 0;   // every screen w is 0
    const f32 p[3][3] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}};
    for (f32 sign : {1.0f, -1.0f}) {
        auto tri = triangle(p, sign);
        cpVu0mc1006(&block, fog, tex(), tri.data(), kPacket, kScissor, 3, 0);
        EXPECT_TRUE(no_kick(kPacket, 2));
        cpVu0mc0001(&block, tex(), tri.data(), nullptr, kPacket, 3, 0);
        EXPECT_TRUE(no_kick(kPacket, 2));
    }
    // A clipped polygon whose clip-to-screen w is 0 is not queued.
    for (int r = 0; r < 4; r++) crr_view->clip_screen[r][3] = 0;
    const f32 q[3][3] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, -3}};
    auto tri = triangle(q, 1);
    const size_t before = queued().size();
    cpVu0mc1002(&block, fog, tex(), tri.data(), kPacket, kScissor, 3, 0);
    EXPECT_EQ(queued().size(), before + 1);   // the strip only
}

TEST_F(Vu0Pipe, HugeScreenPositionsAndFogSaturate) {
    for (int c = 0; c < 3; c++) block.local_screen[c][c] = 1e30f;
    const f32 huge_fog[4] = {1e30f, 0, 0, 1e30f};
    const f32 p[3][3] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, -0.5f, -0.5f}};
    auto tri = triangle(p, 1);
    cpVu0mc1006(&block, huge_fog, tex(), tri.data(), kPacket, kScissor, 3, 0);
    cpVu0mc1002(&block, huge_fog, tex(), tri.data(), kPacket, kScissor, 3, 0);
    EXPECT_EQ(word(kPacket, 7 + 3 * 1 + 2, 0), 0x7fffffffu);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 2, 1), 0x80000000u);
    EXPECT_EQ(word(kPacket, 7 + 3 * 2 + 2, 2), 0x80000000u);
    // The fog saturates and stays in its field: the kick bit is untouched.
    EXPECT_EQ(word(kPacket, 7 + 3 * 1 + 2, 3), 0x8ff0u);
    EXPECT_EQ(cpVu0mcFog02(huge_fog, 1), 0x7fffffff);
}

TEST_F(Vu0Pipe, DamagedVerticesStayInsideEveryBuffer) {
    // Non-finite, huge and tiny positions in every combination: the polygon
    // buffers, the scissor area and the packet are never overrun.
    const f32 vals[] = {0, 0.5f, -0.5f, 2, -2, 1e30f, -1e30f, kInf, -kInf, kNaN, 1e-30f};
    const u32 nv = sizeof vals / sizeof vals[0];
    std::vector<Vu0Vertex> v;
    v.push_back(vtx(0, 0, 0, true));
    v.push_back(vtx(0, 0, 0, true));
    u32 seed = 1;
    for (int i = 0; i < 600; i++) {
        auto r = [&] {
            seed = seed * 1103515245u + 12345u;
            return vals[((seed >> 16) & 0x7fff) % nv];
        };
        v.push_back(vtx(r(), r(), r(), false, (i & 1) ? 1.0f : -1.0f));
        v.back().colour[0] = r();
        v.back().st[2] = r();
        v.back().pos[3] = i % 17 == 0 ? r() : 0.0f;
    }
    const s32 n = s32(v.size());
    const u32 scis_end = kScissor + u32(n) * kScisAreaPerVertex;
    const u32 pkt_end = kPacket + (3 * u32(n) + 7) * 16;
    std::memset(ee_ptr(scis_end), 0xcd, 64);
    std::memset(ee_ptr(pkt_end), 0xcd, 64);
    cpVu0mc1002(&block, fog, tex(), v.data(), kPacket, kScissor, n, 0);
    cpVu0mc1006(&block, fog, tex(), v.data(), kPacket, kScissor, n, 0);
    cpVu0mc0001(&block, tex(), v.data(), nullptr, kPacket, n, 0);
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(ee_ptr(scis_end)[i], 0xcd);
        EXPECT_EQ(ee_ptr(pkt_end)[i], 0xcd);
    }
    // A polygon count beyond the buffer reads no further than the buffer.
    for (auto& pv : Scissor_Buff[1]) {
        pv = ScisVertex{};
        pv.clip[3] = 1;
    }
    trifan_length = 1000;
    DrawScissorPolygon(fog, tex(), Scissor_Buff[1], kPacket, 0, 2);
    EXPECT_EQ(ee_ld64(ee_ptr(kPacket)) & 0xffff, 3u * kScisBuffVerts + 6);
}

TEST_F(Vu0Pipe, APolygonTooLongForItsScissorPlaceIsNotDrawn) {
    // Overflowing arithmetic in the clipper makes a 10-vertex polygon out of
    // this triangle; its 37 qwords would run past the last vertex's place.
    const sceVu0FMATRIX clip = {{1, -2, 1e30f, 1e30f}, {1e30f, 3e38f, 2, -3e38f}, {0, -1e30f, 1e30f, -2}, {0, 0, 0, 0}};
    sceVu0CopyMatrix(block.local_clip, clip);
    std::vector<Vu0Vertex> v = {vtx(1, 0, 0, true), vtx(0, 1, 0, true), vtx(0, 0, 1)};
    std::memset(ee_ptr(kScissor), 0xcd, 3 * kScisAreaPerVertex + 64);
    for (bool two_sided : {false, true}) {
        if (two_sided)
            cpVu0mc1006(&block, fog, tex(), v.data(), kPacket, kScissor, 3, 0);
        else
            cpVu0mc1002(&block, fog, tex(), v.data(), kPacket, kScissor, 3, 0);
        EXPECT_GT(trifan_length, kScisMaxDrawn);
        EXPECT_EQ(ee_ptr(kScissor)[0], 0xcd);
    }
    EXPECT_EQ(queued(), (std::vector<u32>{dma_que_word(0, kPacket), dma_que_word(0, kPacket)}));
}

TEST_F(Vu0Pipe, AStripCountNoPacketCanCarryIsRefused) {
    std::vector<Vu0Vertex> v(2, vtx(0, 0, 0, true));
    ee_st64(ee_ptr(kPacket), 0x1234);
    for (s32 n : {0, -5, kVu0MaxVerts + 1}) {
        cpVu0mc1002(&block, fog, tex(), v.data(), kPacket, kScissor, n, 0);
        cpVu0mc1006(&block, fog, tex(), v.data(), kPacket, kScissor, n, 0);
        cpVu0mc0001(&block, tex(), v.data(), nullptr, kPacket, n, 0);
    }
    EXPECT_EQ(ee_ld64(ee_ptr(kPacket)), 0x1234u);
    EXPECT_TRUE(queued().empty());
}

}  // namespace

// ---- the VU0 model pass: a put record's clip words ------------------------------------------
namespace {

constexpr u32 kWords = 0x01300000;
constexpr u32 kVerts = 0x01310000;

struct PutCase {
    const char* name;
    u32 words;              // the record's clip word
    Vu0ClipWords w;
    bool drawn;
};

}  // namespace

TEST_F(Vu0Pipe, APutRecordWhoseClipWordsPointOutsideConsoleMemoryDrawsNothing) {
    const f32 p[3][3] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}};
    auto tri = triangle(p, 1);
    tri[2].normal[3] = front_sign(tri[0], tri[1], tri[2]);
    const Vu0ClipWords good = {kTexture, kVerts, kPacket, kScissor, 3, 0};
    auto with = [&](auto change) {
        Vu0ClipWords w = good;
        change(w);
        return w;
    };
    const u32 end = EE_RAM_SIZE;
    const PutCase cases[] = {
        {"good", kWords, good, true},
        {"good, uncached view", kWords | EE_UNCACHED, with([](Vu0ClipWords& w) { w.vertices |= EE_UNCACHED; }), true},
        {"good, words in the scratchpad", EE_SPR_BASE + 0x100, good, true},
        {"no clip words", 0, good, false},
        {"words past main memory", end, good, false},
        {"words crossing its end", end - 16, good, false},
        {"words in an I/O region", 0x10003000, good, false},
        {"words crossing the scratchpad's end", EE_SPR_BASE + EE_SPR_SIZE - 8, good, false},
        {"no texture", kWords, with([](Vu0ClipWords& w) { w.texture = 0; }), false},
        {"texture past main memory", kWords, with([&](Vu0ClipWords& w) { w.texture = end + kTexture; }), false},
        // Masked into main memory these would name the same good vertices.
        {"vertices beyond 32 MB", kWords, with([&](Vu0ClipWords& w) { w.vertices = 0x04000000 + kVerts; }), false},
        {"vertices crossing the end", kWords, with([&](Vu0ClipWords& w) { w.vertices = end - 128; }), false},
        {"vertices misaligned", kWords, with([](Vu0ClipWords& w) { w.vertices += 4; }), false},
        {"packet crossing the end", kWords, with([&](Vu0ClipWords& w) { w.packet = end - 9 * 16; }), false},
        {"packet in the scratchpad", kWords, with([](Vu0ClipWords& w) { w.packet = EE_SPR_BASE; }), false},
        {"packet misaligned", kWords, with([](Vu0ClipWords& w) { w.packet += 8; }), false},
        {"scissor area crossing the end", kWords,
         with([&](Vu0ClipWords& w) { w.scissor = end - 2 * kScisAreaPerVertex; }), false},
        {"count 0", kWords, with([](Vu0ClipWords& w) { w.count = 0; }), false},
        {"count negative", kWords, with([](Vu0ClipWords& w) { w.count = -3; }), false},
        {"count above one packet", kWords, with([](Vu0ClipWords& w) { w.count = kVu0MaxVerts + 1; }), false},
        {"count huge", kWords, with([](Vu0ClipWords& w) { w.count = 0x7fffffff; }), false},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::memcpy(ee_ptr(kVerts), tri.data(), tri.size() * sizeof(Vu0Vertex));
        std::memcpy(ee_ptr(c.words), &c.w, sizeof c.w);
        std::memset(ee_ptr(kPacket), 0xcd, 16);
        WuMdlRecord r{};
        r.kind = s8(0xa0);
        r.unit_or_clip = c.words;
        r.block = block;
        for (s32 translucent : {0, 1}) {
            EXPECT_EQ(cpVu0mcPut(&r, fog, translucent), c.drawn ? 1 : 0);
            if (c.drawn) {
                EXPECT_EQ(queued(), std::vector<u32>(size_t(translucent + 1), dma_que_word(0, kPacket)));
            } else {
                EXPECT_TRUE(queued().empty());
                EXPECT_EQ(ee_ptr(kPacket)[0], 0xcd);
            }
        }
        if (!c.drawn) continue;
        // The packet queued twice: its one closing vertex is kicked each time.
        send_frame();
        EXPECT_EQ(count(GS_XYZF2), 2u);
    }
    // The longest strip a packet carries is drawn.
    SetUp();
    const u32 n = u32(kVu0MaxVerts);
    std::vector<Vu0Vertex> many(n, vtx(0, 0, 0.5f, true));
    std::memcpy(ee_ptr(kVerts), many.data(), n * sizeof(Vu0Vertex));
    const Vu0ClipWords longest = {kTexture, kVerts, 0x01400000, 0x01500000, s32(n), 0};
    std::memcpy(ee_ptr(kWords), &longest, sizeof longest);
    WuMdlRecord r{};
    r.unit_or_clip = kWords;
    r.block = block;
    EXPECT_EQ(cpVu0mcPut(&r, fog, 0), 1);
    EXPECT_EQ(queued(), std::vector<u32>{dma_que_word(0, 0x01400000)});
}
