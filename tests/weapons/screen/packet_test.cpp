// The pass packets of the copy, word for word: their slot and queue entry,
// the quadword counts, the register settings of each pass and look, the 22
// strip vertices and the wobble's offsets, pinned edges and freeze.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "tests/common/console_reset.h"
#include "weapons/screen/sbuff.h"
#include "world/view_work.h"

namespace {

struct Quad {
    u64 lo, hi;
};

class Packets : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        std::memset(&CS_Pause_Work, 0, sizeof CS_Pause_Work);
        Ps2_w->draw_index = 0;
        Ps2_w->field = 0;
        init_screen();
        keep_view = view_block;
        crr_view = &view_block.view[0];
        for (ViewWork& v : view_block.view) v.under_water = 0;
    }
    void TearDown() override { view_block = keep_view; }

    // The packet of a pass just built, as quadwords (tag included).
    static std::vector<Quad> packet(s32 pass) {
        const u32 at = sbuff_packet_slot((Ps2_w->draw_index & 1) + 2 * u32(pass));
        const u32 qwc = u32(ee_ld64(ee_ptr(at)) & 0xffff);
        std::vector<Quad> q(qwc + 1);
        for (u32 i = 0; i <= qwc; i++) q[i] = {ee_ld64(ee_ptr(at + 16 * i)), ee_ld64(ee_ptr(at + 16 * i + 8))};
        return q;
    }
    // The A+D value written to a register in the packet's first and last
    // register blocks (-1 when not written).
    static s64 ad(const std::vector<Quad>& q, u32 reg, bool last_block) {
        const size_t first = 2, last_tag = q.size() - (last_block ? 1 : 0);
        s64 found = -1;
        if (!last_block) {
            const u32 n = u32(q[first].lo & 0x7fff);
            for (u32 i = 0; i < n; i++)
                if (q[first + 1 + i].hi == reg) found = s64(q[first + 1 + i].lo);
            // The blend block follows when the strip tag is not next.
            const size_t b = first + 1 + n;
            if ((q[b].lo >> 60) == 1 && (q[b].hi & 0xf) == GIFD_AD)
                for (u32 i = 0; i < u32(q[b].lo & 0x7fff); i++)
                    if (q[b + 1 + i].hi == reg) found = s64(q[b + 1 + i].lo);
            return found;
        }
        (void)last_tag;
        size_t t = q.size() - 1;
        while ((q[t].lo >> 15 & 1) == 0 || (q[t].lo >> 60) != 1) t--;
        for (size_t i = t + 1; i < q.size(); i++)
            if (q[i].hi == reg) found = s64(q[i].lo);
        return found;
    }
    // The strip: 22 vertices of (ST, RGBAQ, XYZ2) after its tag.
    struct Vertex {
        f32 s, t, q;
        u32 rgba[4];
        s32 x, y;
    };
    static std::vector<Vertex> strip(const std::vector<Quad>& q, u64* tag = nullptr) {
        // Past the register block and, when there, the blend block.
        size_t i = 3 + size_t(q[2].lo & 0x7fff);
        if (!((q[i].lo >> 46) & 1)) i += 1 + size_t(q[i].lo & 0x7fff);
        if (tag) *tag = q[i].lo;
        std::vector<Vertex> v(22);
        for (int k = 0; k < 22; k++) {
            const u8* st = reinterpret_cast<const u8*>(&q[i + 1 + 3 * k]);
            std::memcpy(&v[k].s, st, 4);
            std::memcpy(&v[k].t, st + 4, 4);
            std::memcpy(&v[k].q, st + 8, 4);
            std::memcpy(v[k].rgba, &q[i + 2 + 3 * k], 16);
            v[k].x = s32(q[i + 3 + 3 * k].lo & 0xffff);
            v[k].y = s32((q[i + 3 + 3 * k].lo >> 32) & 0xffff);
        }
        return v;
    }
    static s32 queued() { return dma_que(Ps2_w->draw_index, 1)->count; }

    ViewBlock keep_view{};
};

// The slot (parity + 2 x pass), the queue entry, the counts and the register
// settings of each pass, by kind, filter and parity.
TEST_F(Packets, PassesSlotsCountsAndRegisters) {
    const struct {
        u16 kind, filter;
        u32 parity;
        s32 pass;
        u32 qwc;
        s64 frame, tex1, tbp;
        u32 prim;
    } cases[] = {
        {1, 0, 0, 1, 78, -1, 0, 0x1a40, 0x14},       {1, 1, 1, 1, 78, -1, 0x60, 0x1a40, 0x14},
        {2, 1, 0, 0, 78, -1, 0x60, 0x1a40, 0x14},    {2, 1, 0, 1, 82, -1, 0x60, 0x1a40, 0x54},
        {2, 1, 0, 2, 79, 0xa00d2, 0, 0, 0x14},       {2, 1, 1, 2, 79, 0xa00d2, 0, 0x8c0, 0x14},
        {2, 0, 1, 1, 82, -1, 0, 0x1a40, 0x54},       {1, 1, 1, 0, 78, -1, 0x60, 0x1a40, 0x14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " filter " << c.filter << " parity " << c.parity
                                        << " pass " << c.pass);
        Ps2_w->draw_index = c.parity;
        Scratchbuff_work.kind = c.kind;
        Scratchbuff_work.filter = c.filter;
        Scratchbuff_work.alpha = 0x2c;
        const s32 before = queued();
        sbuff_trans(c.pass);
        ASSERT_EQ(queued(), before + 1);
        const u32 slot = sbuff_packet_slot(c.parity + 2 * u32(c.pass));
        EXPECT_EQ(dma_que(c.parity, 1)->entries[before], slot);
        const auto q = packet(c.pass);
        ASSERT_EQ(q.size(), c.qwc + 1);
        EXPECT_EQ(q[0].lo, u64(c.qwc) | u64(7) << 28 | u64(1) << 31);   // END, IRQ
        EXPECT_EQ(q[1].hi, u64(0x50000000u | (c.qwc - 1)) << 32 | 0x13000000u);   // FLUSHA, DIRECT
        EXPECT_EQ(q[1].lo, 0u);
        EXPECT_EQ(q[2].lo, gif_tag_lo(c.pass == 2 ? 6 : 5, false, false, 0, GIF_PACKED, 1));
        EXPECT_EQ(ad(q, GS_FRAME_1, false), c.frame);
        EXPECT_EQ(ad(q, GS_XYOFFSET_1, false), s64(0x6c00) | s64(0x7900) << 32);
        EXPECT_EQ(ad(q, GS_TEX1_1, false), c.tex1);
        EXPECT_EQ(ad(q, GS_CLAMP_1, false), 5);
        EXPECT_EQ(ad(q, GS_TEST_1, false), 0x31000);
        EXPECT_EQ(ad(q, GS_TEX0_1, false), c.tbp | 10 << 14 | s64(10) << 26 | s64(8) << 30);
        const bool blend = c.prim == 0x54;
        EXPECT_EQ(ad(q, GS_PABE, false), blend ? 0 : -1);
        EXPECT_EQ(ad(q, GS_ALPHA_1, false), blend ? s64(0x64) | s64(0x2c) << 32 : -1);
        u64 tag;
        strip(q, &tag);
        EXPECT_EQ(tag, gif_tag_lo(22, false, true, c.prim, GIF_PACKED, 3));
        EXPECT_EQ(ad(q, GS_ALPHA_1, true), blend ? 0x44 : -1);
        EXPECT_EQ(ad(q, GS_TEST_1, true), 0x70000);
        EXPECT_EQ(ad(q, GS_TEX1_1, true), 0x60);
        EXPECT_EQ(ad(q, GS_XYOFFSET_1, true), s64(0x6c00) | s64(0x7900) << 32);
        EXPECT_EQ(q.back().lo >> 60, 0u);   // the last quadword is an A+D pair, not a tag
    }
}

TEST_F(Packets, XYOffsetOfTheOddField) {
    Ps2_w->field = 1;
    sbuff_trans(1);
    EXPECT_EQ(ad(packet(1), GS_XYOFFSET_1, true), s64(0x6c00) | s64(0x7900 + 8) << 32);
    EXPECT_EQ(ad(packet(1), GS_XYOFFSET_1, false), s64(0x6c00) | s64(0x7900) << 32);
}

// The 22 vertices: S over texels 1 to 640, T 1/256 and 0.875, Q 1; grey 128;
// the screen or the zoomed rectangle in 12.4 units.
TEST_F(Packets, StripVerticesAtRestAndZoomed) {
    const struct {
        f32 zoom;
        s32 pass;
        s32 ofs_x;
    } cases[] = {{1.0f, 1, 0}, {1.0f, 0, 0}, {1.0f, 2, 0}, {1.005f, 1, 0}, {1.02f, 0, 0}, {1.015f, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " pass " << c.pass);
        Scratchbuff_work.zoom = c.zoom;
        Scratchbuff_work.ofs_x = c.ofs_x;
        sbuff_trans(c.pass);
        const auto v = strip(packet(c.pass));
        const s32 w = s32(640.0f * c.zoom), h = s32(224.0f * c.zoom);
        for (int i = 0; i < 22; i++) {
            const int k = i / 2;
            EXPECT_FLOAT_EQ(v[i].s, (1.0f + 639.0f * f32(k) / 10.0f) / 1024.0f) << i;
            EXPECT_FLOAT_EQ(v[i].t, i & 1 ? 0.875f : 0.00390625f) << i;
            EXPECT_FLOAT_EQ(v[i].q, 1.0f);
            for (u32 c4 : v[i].rgba) EXPECT_EQ(c4, 128u);
            s32 x, y;
            if (c.pass == 1 || c.zoom > 1.0f) {
                x = 2048 + c.ofs_x - w / 2 + w * k / 10;
                y = 2048 + (i & 1 ? h / 2 : -(h / 2));
            } else {
                x = 1728 + 64 * k;
                y = i & 1 ? 2160 : 1936;
            }
            EXPECT_EQ(v[i].x, 16 * x) << i;
            EXPECT_EQ(v[i].y, 16 * y) << i;
        }
    }
    // Zoom 1.005: 643 pixels wide, from 1727 (the half truncated to 321).
    Scratchbuff_work.zoom = 1.005f;
    Scratchbuff_work.ofs_x = 0;
    sbuff_trans(1);
    const auto v = strip(packet(1));
    EXPECT_EQ(v[0].x, 16 * 1727);
    EXPECT_EQ(v[21].x, 16 * (1727 + 643));
}

// Under the wobble the edges never come inside the screen, a vertical offset
// of 0 is drawn as 1, and the phases freeze while the game is paused (unless
// a soft reset is pending).
TEST_F(Packets, WobbleOffsetsPinnedEdgesAndFreeze) {
    Yuragi_work.on = 1;
    // Vertex 0 pulled right and down, vertex 21 left and up, vertex 5 (a
    // bottom vertex) with a vertical offset that truncates to 0.
    Yuragi_work.speed[0] = Yuragi_work.speed[21] = Yuragi_work.speed[5] = 0.0f;
    Yuragi_work.amplitude[0] = -12.0f;
    Yuragi_work.phase[0] = 1.0f;   // dx = trunc(12 sin 1) = 10, dy = trunc(-12 cos 1 / 3) = -2
    Yuragi_work.amplitude[21] = 12.0f;
    Yuragi_work.phase[21] = 2.5f;   // dx = trunc(-12 sin 2.5) = -7, dy = trunc(12 cos 2.5 / 3) = -3
    Yuragi_work.amplitude[5] = 6.0f;
    Yuragi_work.phase[5] = 1.5f;    // dx = trunc(-6 sin 1.5) = -5, dy = trunc(6 cos 1.5 / 3) = 0 -> 1
    sbuff_trans(1);
    auto v = strip(packet(1));
    EXPECT_EQ(v[0].x, 0x6c00);            // pinned left
    EXPECT_EQ(v[0].y, 16 * (1936 - 2));   // above the top: kept
    EXPECT_EQ(v[21].x, 0x9400);           // pinned right
    EXPECT_EQ(v[21].y, 0x8700);           // pinned down
    EXPECT_EQ(v[5].x, 16 * (1728 + 128 - 5));
    EXPECT_EQ(v[5].y, 16 * (2160 + 1));
    // Passes 0 and 2 draw no offsets but keep the edges pinned.
    sbuff_trans(0);
    EXPECT_EQ(strip(packet(0))[5].y, 16 * 2160);

    // The phase runs on by its speed in every pass 1 and wraps past pi; it
    // stops while the game is paused, unless a soft reset is pending.
    yuragi_init();
    Yuragi_work.on = 1;
    Yuragi_work.phase[0] = 3.13f;
    sbuff_trans(1);
    EXPECT_FLOAT_EQ(Yuragi_work.phase[0], 3.13f + 0.033f - 6.283185f);
    const struct {
        u8 paused, reset;
        bool moves;
    } states[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {0, 1, true}};
    for (const auto& s : states) {
        CS_Pause_Work.state = s.paused;
        Sys->soft_reset_pending = s.reset;
        const f32 before = Yuragi_work.phase[4];
        sbuff_trans(1);
        EXPECT_EQ(Yuragi_work.phase[4] != before, s.moves) << int(s.paused) << int(s.reset);
    }
}

// On a split screen only the halves whose view is under water bend; the
// middle column never does.
TEST_F(Packets, SplitScreenBendsTheHalvesUnderWater) {
    Sys->split_screen = 1;
    Yuragi_work.on = 1;
    for (int i = 0; i < 22; i++) Yuragi_work.phase[i] = 0.7f;
    const struct {
        s8 left, right;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.left) << int(c.right));
        view_block.view[1].under_water = c.left;
        view_block.view[2].under_water = c.right;
        const auto phases = std::vector<f32>(Yuragi_work.phase, Yuragi_work.phase + 22);
        sbuff_trans(1);
        const auto v = strip(packet(1));
        for (int i = 0; i < 22; i++) {
            const bool bends = (i <= 9 && c.left == 1) || (i >= 12 && c.right == 1);
            EXPECT_EQ(Yuragi_work.phase[i] != phases[i], bends) << i;
            if (!bends && i >= 2 && i <= 19) {
                EXPECT_EQ(v[i].x, 16 * (1728 + 64 * (i / 2))) << i;
                EXPECT_EQ(v[i].y, 16 * (i & 1 ? 2160 : 1936)) << i;
            }
        }
    }
}

}  // namespace
