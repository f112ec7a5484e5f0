// The GIF hands whole loops of a PACKED vertex list (ST/RGBAQ/XYZF2 and the
// like), and an IMAGE tag's qwords, to the GS in one call. Every packet must leave exactly what the
// qword-by-qword path leaves: the registers, the current and queued
// vertices, the GIF's own state and the picture, byte for byte, at one and
// at three drawing threads, whether the packet comes by XGKICK (wrapping at
// the end of VU1 memory) or in pieces by path 2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/gs_local.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 IIP = 0x08, TME = 0x10, FGE = 0x20, ABE = 0x40, FST = 0x100;

// A packet under construction: qwords as (lo, hi) pairs.
struct Packet {
    std::vector<u64> q;
    void tag(u32 nloop, bool eop, bool pre, u32 prim, u32 flg, std::vector<u32> desc) {
        u64 hi = 0;
        for (size_t i = 0; i < desc.size(); ++i) hi |= (u64)desc[i] << (4 * i);
        q.push_back(gif_tag_lo(nloop, eop, pre, prim, flg, (u32)desc.size()));
        q.push_back(hi);
    }
    void qw(u64 lo, u64 hi) {
        q.push_back(lo);
        q.push_back(hi);
    }
    void ad(u32 reg, u64 value) { qw(value, reg); }
    size_t qwords() const { return q.size() / 2; }
};

// The qwords of one register of vertex i (a vertex of a small zigzag, so
// that strips, fans and lists all draw).
void reg_qword(Packet& p, u32 desc, u32 i, bool adc) {
    const u32 x = (40 + 23 * i + (i & 1) * 7) * 16, y = ((i & 1) ? 120 : 30 + 4 * i) * 16;
    const u32 z = 5000 + 311 * i, f = (255 - 29 * i) & 0xff;
    switch (desc) {
    case GIFD_ST:
        p.qw(f2u(0.05f + 0.06f * (float)i) | f2u(0.9f - 0.04f * (float)i) << 32, f2u(1.0f + 0.25f * (float)i));
        break;
    case GIFD_RGBAQ:
        p.qw((40 + 20 * i) | (u64)((200 - 15 * i) & 0xff) << 32, ((17 * i) & 0xff) | (u64)(0x30 + 8 * i) << 32);
        break;
    case GIFD_UV: p.qw((16 * (3 + 11 * i)) | (u64)(16 * (60 - 5 * i)) << 32, 0); break;
    case GIFD_FOG: p.qw(0, (u64)f << 36); break;
    case GIFD_XYZF2: p.qw(x | (u64)y << 32, (u64)(z & 0xffffff) << 4 | (u64)f << 36 | (u64)adc << 47); break;
    case GIFD_XYZ2: p.qw(x | (u64)y << 32, (u64)z | (u64)adc << 47); break;
    case GIFD_PRIM: p.qw(4 | IIP | TME | FGE, 0); break;
    case GIFD_AD: p.ad(GS_PRIM, 5 | IIP | TME); break;  // a fan from here
    default: p.qw(0x1234, 0x5678); break;               // NOP and the rest
    }
}
// A tag of n loops of the list, vertices from i0; adc_every > 0 sets ADC on
// every adc_every-th vertex.
void vertices(Packet& p, std::vector<u32> desc, u32 n, u32 i0, bool eop, bool pre, u32 prim, u32 adc_every = 0) {
    p.tag(n, eop, pre, prim, GIF_PACKED, desc);
    for (u32 k = 0; k < n; ++k)
        for (u32 d : desc) reg_qword(p, d, i0 + k, adc_every && (i0 + k) % adc_every == 0);
}

struct Case {
    std::string name;
    Packet p;
};

std::vector<Case> cases() {
    std::vector<Case> cs;
    const std::vector<u32> stq = {GIFD_ST, GIFD_RGBAQ, GIFD_XYZF2}, stq2 = {GIFD_ST, GIFD_RGBAQ, GIFD_XYZ2},
                           cf = {GIFD_RGBAQ, GIFD_XYZF2}, c2 = {GIFD_RGBAQ, GIFD_XYZ2},
                           uvc = {GIFD_UV, GIFD_RGBAQ, GIFD_XYZ2}, cuv = {GIFD_RGBAQ, GIFD_UV, GIFD_XYZ2};
    auto add = [&](std::string name, auto build) {
        Case c{name, {}};
        build(c.p);
        cs.push_back(std::move(c));
    };
    // The lists the GS takes whole, with each primitive type.
    add("strip ST RGBAQ XYZF2, fog", [&](Packet& p) { vertices(p, stq, 9, 0, true, true, 4 | IIP | TME | FGE | ABE); });
    add("fan ST RGBAQ XYZ2", [&](Packet& p) { vertices(p, stq2, 7, 1, true, true, 5 | IIP | TME); });
    add("triangles ST RGBAQ XYZF2 flat", [&](Packet& p) { vertices(p, stq, 9, 2, true, true, 3 | FGE); });
    add("triangles RGBAQ XYZF2 (not taken)", [&](Packet& p) { vertices(p, cf, 6, 2, true, true, 3 | IIP); });
    add("line strip RGBAQ XYZ2", [&](Packet& p) { vertices(p, c2, 8, 0, true, true, 2 | IIP); });
    add("lines and points RGBAQ XYZ2", [&](Packet& p) {
        vertices(p, c2, 5, 0, false, true, 1 | IIP);
        vertices(p, c2, 4, 3, true, true, 0);
    });
    add("sprites ST RGBAQ XYZ2", [&](Packet& p) { vertices(p, stq2, 6, 0, true, true, 6 | TME); });
    add("sprites UV RGBAQ XYZ2 (not taken)", [&](Packet& p) { vertices(p, uvc, 4, 0, true, true, 6 | TME | FST); });
    add("strip RGBAQ UV XYZ2 (not taken), type 7 after", [&](Packet& p) {
        vertices(p, cuv, 6, 0, false, true, 4 | IIP | TME | FST);
        vertices(p, c2, 3, 2, true, true, 7);
    });
    // XYZ3/XYZF3 by ADC: the vertex is queued, nothing drawn.
    add("strip with ADC vertices", [&](Packet& p) { vertices(p, stq, 10, 0, true, true, 4 | IIP | TME | FGE, 3); });
    add("fan XYZ2 with ADC", [&](Packet& p) { vertices(p, c2, 8, 0, true, true, 5 | IIP, 2); });
    // Lists it must not take, around ones it does.
    add("PRIM in the list", [&](Packet& p) { vertices(p, {GIFD_PRIM, GIFD_RGBAQ, GIFD_XYZ2}, 4, 0, true, false, 0); });
    add("FOG in the list", [&](Packet& p) { vertices(p, {GIFD_ST, GIFD_RGBAQ, GIFD_FOG, GIFD_XYZ2}, 6, 0, true, true, 4 | TME | FGE); });
    add("XYZ2 not last", [&](Packet& p) { vertices(p, {GIFD_XYZ2, GIFD_RGBAQ}, 6, 0, true, true, 4 | IIP); });
    add("NOP and a reserved descriptor", [&](Packet& p) {
        vertices(p, {GIFD_RGBAQ, GIFD_NOP, GIFD_XYZ2}, 5, 0, false, true, 4 | IIP);
        vertices(p, {GIFD_RGBAQ, 0xb, GIFD_XYZ2}, 3, 1, true, false, 0);
    });
    // PRIM changes in the middle of a strip: A+D between two list tags, and a
    // PRE tag that restarts the queue.
    add("PRIM by A+D mid-strip", [&](Packet& p) {
        vertices(p, stq, 4, 0, false, true, 4 | IIP | TME);
        vertices(p, {GIFD_AD}, 1, 0, false, false, 0);
        vertices(p, stq, 5, 4, true, false, 0);
    });
    add("PRE mid-strip", [&](Packet& p) {
        vertices(p, stq, 5, 0, false, true, 4 | IIP);
        vertices(p, stq, 4, 5, true, true, 4 | FGE);
    });
    // A+D setting fog colour, then fogged vertices; TEX0 set mid-packet.
    add("A+D state then list", [&](Packet& p) {
        p.tag(3, false, false, 0, GIF_PACKED, {GIFD_AD});
        p.ad(GS_FOGCOL, 0x3060a0);
        p.ad(GS_TEX0_1, tex0(4800, 4, PSMCT32, 7, 7, 1, 1));
        p.ad(0x7f, 0x55);  // the NOP address
        vertices(p, stq, 6, 0, true, true, 4 | IIP | TME | FGE);
    });
    // NLOOP 0 tags: at the start, between lists and with EOP closing the packet.
    add("NLOOP 0 tags", [&](Packet& p) {
        p.tag(0, false, true, 3, GIF_PACKED, stq);
        vertices(p, stq, 4, 0, false, true, 4 | IIP | TME);
        p.tag(0, false, false, 0, GIF_PACKED, c2);
        vertices(p, stq, 3, 4, false, false, 0);
        p.tag(0, true, false, 0, GIF_PACKED, stq);
    });
    // EOP on the first tag: an XGKICK stops there, path 2 goes on.
    add("EOP mid-chain", [&](Packet& p) {
        vertices(p, stq, 5, 0, true, true, 4 | IIP | TME);
        vertices(p, stq, 5, 5, true, true, 5 | IIP);
    });
    // A REGLIST and an IMAGE tag between lists (the IMAGE data into a
    // transfer set up beforehand).
    add("REGLIST and IMAGE between lists", [&](Packet& p) {
        vertices(p, c2, 3, 0, false, true, 4 | IIP);
        p.tag(2, false, false, 0, GIF_REGLIST, {GS_RGBAQ, GS_XYZ2, GS_RGBAQ});
        p.qw(0x80102030, 0x00400040'00000300ull);
        p.qw(0x80302010, 0x00600030'00000400ull);
        p.qw(0x80303030, 0);
        p.tag(2, false, false, 0, GIF_IMAGE, {});
        p.qw(0x1111111122222222ull, 0x3333333344444444ull);
        p.qw(0x5555555566666666ull, 0x7777777788888888ull);
        vertices(p, c2, 4, 3, true, false, 0);
    });
    // IMAGE data into transfers the packet sets up: the GS takes an IMAGE
    // tag's qwords a run at a time. Each row: the format, DBW, the first
    // column and row, the width and height, and the IMAGE tags' qwords (more
    // than the transfer needs are dropped, as is a tag with no transfer).
    struct Image {
        const char* name;
        u32 psm, dbw, x, y, w, h;
        std::vector<u32> tags;
    };
    const std::vector<Image> images = {
        {"4-bit, odd width from column 5, in two tags", PSMT4, 2, 5, 3, 37, 6, {3, 4}},
        {"4-bit across a page's columns, a word over", PSMT4, 4, 100, 1, 150, 3, {15}},
        {"8-bit, longer than its transfer, then a tag with none", PSMT8, 2, 7, 2, 12, 5, {6, 2}},
        {"16-bit, a word over", PSMCT16, 2, 3, 9, 9, 4, {5}},
        {"24-bit (word by word)", PSMCT24, 2, 1, 1, 5, 3, {3}},
        {"32-bit across a line's end", PSMCT32, 2, 60, 0, 7, 5, {9, 9}},
    };
    for (const Image& im : images) {
        add(std::string("IMAGE ") + im.name, [&](Packet& p) {
            vertices(p, c2, 3, 0, false, true, 4 | IIP);
            p.tag(4, false, false, 0, GIF_PACKED, {GIFD_AD});
            p.ad(GS_BITBLTBUF, (u64)5000 << 32 | (u64)im.dbw << 48 | (u64)im.psm << 56);
            p.ad(GS_TRXPOS, (u64)im.x << 32 | (u64)im.y << 48);
            p.ad(GS_TRXREG, im.w | (u64)im.h << 32);
            p.ad(GS_TRXDIR, 0);
            u64 n = im.psm * 0x9e3779b97f4a7c15ull;
            for (u32 q : im.tags) {
                p.tag(q, false, false, 0, GIF_IMAGE, {});
                for (u32 k = 0; k < q; ++k, n += 0x632be59bd9b4e019ull) p.qw(n ^ (n >> 29), n * 0xbf58476d1ce4e5b9ull);
            }
            vertices(p, c2, 4, 3, true, false, 0);
        });
    }
    return cs;
}

struct Result {
    std::vector<u64> regs;
    std::vector<u8> cur, vq;
    int nv = 0;
    u32 used = 0;
    bool idle1 = false, idle2 = false;
    std::vector<u8> mem;
};

gsi::Vtx vtx_bytes(const gsi::Vtx& v) {
    gsi::Vtx c;
    std::memset(&c, 0, sizeof c);  // the padding too, for a byte compare
    c.x = v.x, c.y = v.y, c.z = v.z, c.r = v.r, c.g = v.g, c.b = v.b, c.a = v.a, c.f = v.f;
    c.s = v.s, c.t = v.t, c.q = v.q, c.u = v.u, c.v = v.v;
    return c;
}

constexpr u32 MEM_BYTES = 2u << 20;  // the frame, Z and the texture

// Runs the packet with the GIF's vertex runs on or off. how: 0 an XGKICK
// from a 1024-qword memory starting so that the packet wraps at its end
// (start), 1.. path 2 in pieces of `how` qwords.
Result run(const Packet& pk, bool runs, int threads, int how, u32 start) {
    // noisy_start's picture, its noise made once.
    static const std::vector<u8> noise = [] {
        noisy_start(1, 11, MEM_BYTES);
        return std::vector<u8>(gs_local(), gs_local() + MEM_BYTES);
    }();
    kx_vclock_reset();
    gs_core_reset();
    gs_set_threads(threads);
    std_context(0);
    std::memcpy(gs_local(), noise.data(), MEM_BYTES);
    gs_write(GS_TEX0_1, tex0(4800, 4, PSMCT32, 8, 8, 1, 0));
    gs_write(GS_FOGCOL, 0x204060);
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
    gs_write(GS_BITBLTBUF, (u64)4000 << 32 | (u64)2 << 48);
    gs_write(GS_TRXPOS, 0);
    gs_write(GS_TRXREG, 2 | (u64)4 << 32);
    gs_write(GS_TRXDIR, 0);
    gif_reset();
    const bool old = gif_set_runs(runs);
    Result r;
    if (how == 0) {
        std::vector<u8> mem(1024 * 16, 0);
        for (size_t i = 0; i < pk.qwords(); ++i)
            std::memcpy(&mem[((start + i) % 1024) * 16], &pk.q[2 * i], 16);
        r.used = gif_path1_xgkick(mem.data(), 1024, start);
    } else {
        const u8* d = reinterpret_cast<const u8*>(pk.q.data());
        for (size_t i = 0; i < pk.qwords(); i += (size_t)how) {
            const u32 n = (u32)std::min<size_t>((size_t)how, pk.qwords() - i);
            gif_path_write(2, d + 16 * i, n);
        }
    }
    gif_set_runs(old);
    r.idle1 = gif_path_idle(1);
    r.idle2 = gif_path_idle(2);
    for (u32 i = 0; i < 0x80; ++i) r.regs.push_back(gs_read(i));
    const gsi::Vtx c = vtx_bytes(gsi::g.cur);
    r.cur.assign((const u8*)&c, (const u8*)&c + sizeof c);
    r.nv = gsi::g.nv;
    for (int i = 0; i < gsi::g.nv; ++i) {
        const gsi::Vtx v = vtx_bytes(gsi::g.vq[i]);
        r.vq.insert(r.vq.end(), (const u8*)&v, (const u8*)&v + sizeof v);
    }
    // One more vertex through the registers draws what the queue holds.
    gs_write(GS_RGBAQ, 0x80ff00ff);
    gs_write(GS_XYZ2, (300 * 16) | (u64)(200 * 16) << 16 | (u64)9000 << 32);
    r.mem = local_bytes(MEM_BYTES);
    return r;
}

}  // namespace

class GsGifVertexRuns : public ::testing::TestWithParam<int> {};

TEST_P(GsGifVertexRuns, VertexListsEqualTheQwordByQwordPath) {
    // The lists the cases take whole, and some they must not.
    const std::vector<std::vector<u8>> whole = {
        {GIFD_ST, GIFD_RGBAQ, GIFD_XYZF2}, {GIFD_ST, GIFD_RGBAQ, GIFD_XYZ2}, {GIFD_RGBAQ, GIFD_XYZ2}};
    const std::vector<std::vector<u8>> not_whole = {
        {GIFD_PRIM, GIFD_RGBAQ, GIFD_XYZ2}, {GIFD_ST, GIFD_RGBAQ, GIFD_FOG, GIFD_XYZ2}, {GIFD_XYZ2, GIFD_RGBAQ},
        {GIFD_RGBAQ, GIFD_NOP, GIFD_XYZ2},  {GIFD_AD},                                  {GIFD_ST, GIFD_RGBAQ},
        {GIFD_RGBAQ, GIFD_XYZF2},           {GIFD_UV, GIFD_RGBAQ, GIFD_XYZ2},           {GIFD_RGBAQ, GIFD_ST, GIFD_XYZF2}};
    for (const auto& d : whole) EXPECT_NE(gs_vertex_list(d.data(), (u32)d.size()), 0u);
    for (const auto& d : not_whole) EXPECT_EQ(gs_vertex_list(d.data(), (u32)d.size()), 0u);
    // A list is matched on its length too (the tag's other descriptors are not its).
    const u8 longer[4] = {GIFD_RGBAQ, GIFD_XYZ2, GIFD_RGBAQ, GIFD_XYZ2};
    EXPECT_EQ(gs_vertex_list(longer, 4), 0u);
    const int threads = GetParam();
    // The ways the packet comes (at three threads, for the queue, fewer of
    // them).
    const std::vector<int> hows = threads == 1 ? std::vector<int>{0, 1, 2, 5, 64} : std::vector<int>{0, 5};
    for (const Case& c : cases()) {
        for (int how : hows) {
            // XGKICKs from the memory's start and across its end.
            for (u32 start : how == 0 ? std::vector<u32>{0, 1021} : std::vector<u32>{0}) {
                SCOPED_TRACE(c.name + ", pieces " + std::to_string(how) + ", start " + std::to_string(start));
                const Result a = run(c.p, false, threads, how, start);
                const Result b = run(c.p, true, threads, how, start);
                EXPECT_EQ(a.regs, b.regs);
                EXPECT_EQ(a.cur, b.cur);
                EXPECT_EQ(a.nv, b.nv);
                EXPECT_EQ(a.vq, b.vq);
                EXPECT_EQ(a.used, b.used);
                EXPECT_EQ(a.idle1, b.idle1);
                EXPECT_EQ(a.idle2, b.idle2);
                ASSERT_EQ(a.mem.size(), b.mem.size());
                EXPECT_EQ(first_difference(a.mem, b.mem), a.mem.size());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, GsGifVertexRuns, ::testing::Values(1, 3));

// With a sink watching the GIF every write goes the qword-by-qword way: the
// sink sees each register of each loop.
namespace {
std::vector<std::pair<u32, u64>> seen;
void keep(u32 reg, u64 value) { seen.push_back({reg, value}); }
}  // namespace

TEST(GsGifRuns, ASinkSeesEveryWrite) {
    Packet p;
    vertices(p, {GIFD_ST, GIFD_RGBAQ, GIFD_XYZF2}, 5, 0, true, true, 4 | IIP, 2);
    gif_reset();
    seen.clear();
    const GifSink old = gif_set_sink(keep);
    gif_path_write(2, reinterpret_cast<const u8*>(p.q.data()), (u32)p.qwords());
    gif_set_sink(old);
    ASSERT_EQ(seen.size(), 1u + 5 * 3);  // PRIM from the tag, then three a loop
    EXPECT_EQ(seen[0].first, (u32)GS_PRIM);
    for (u32 k = 0; k < 5; ++k) {
        EXPECT_EQ(seen[1 + 3 * k].first, (u32)GS_ST);
        EXPECT_EQ(seen[2 + 3 * k].first, (u32)GS_RGBAQ);
        EXPECT_EQ(seen[3 + 3 * k].first, k % 2 == 0 ? (u32)GS_XYZF3 : (u32)GS_XYZF2);
    }
}
