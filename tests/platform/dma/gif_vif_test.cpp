#include <algorithm>
#include <cstring>

#include "platform/vu1.h"
#include "recorder.h"

namespace {

using Gif = GsFront;

// Feeds qwords to a path from a host array.
void send(int path, std::vector<u64> halves) {
    gif_path_write(path, reinterpret_cast<const u8*>(halves.data()), u32(halves.size() / 2));
}

struct PackedCase {
    u32 desc;
    u64 lo, hi;
    u32 reg;
    u64 value;
};

TEST_F(Gif, EveryPackedDescriptorWritesItsRegister) {
    const PackedCase cases[] = {
        {GIFD_PRIM, 0xfffff806, 0, GS_PRIM, 0x006},
        {GIFD_RGBAQ, 0x000000aa'00000011ull, 0x000000cc'000000bbull, GS_RGBAQ, 0x3f800000'ccbbaa11ull},
        {GIFD_ST, 0x40000000'3f000000ull, 0x40400000ull, GS_ST, 0x40000000'3f000000ull},
        {GIFD_UV, 0x0000ffff'0000ffffull, 0, GS_UV, 0x3fff3fffull},
        {GIFD_XYZF2, 0x00002345'00001234ull, 0x00000ab0'0abcdef0ull, GS_XYZF2, 0xab'abcdef'2345'1234ull},
        {GIFD_XYZ2, 0x00002345'00001234ull, 0x00000000'89abcdefull, GS_XYZ2, 0x89abcdef'2345'1234ull},
        {GIFD_TEX0_1, 0x1122334455667788ull, 0, GS_TEX0_1, 0x1122334455667788ull},
        {GIFD_TEX0_2, 0x1122334455667788ull, 0, GS_TEX0_2, 0x1122334455667788ull},
        {GIFD_CLAMP_1, 0x55ull, 0, GS_CLAMP_1, 0x55ull},
        {GIFD_CLAMP_2, 0x66ull, 0, GS_CLAMP_2, 0x66ull},
        {GIFD_FOG, 0, 0x00000ab0'00000000ull, GS_FOG, 0xabull << 56},
        {GIFD_XYZF3, 0x0102030405060708ull, 0, GS_XYZF3, 0x0102030405060708ull},
        {GIFD_XYZ3, 0x0807060504030201ull, 0, GS_XYZ3, 0x0807060504030201ull},
        {GIFD_AD, 0xdeadbeefull, GS_SCISSOR_1, GS_SCISSOR_1, 0xdeadbeefull},
    };
    for (const auto& c : cases) {
        g_writes.clear();
        send(3, {gif_tag_lo(1, true, false, 0, GIF_PACKED, 1), c.desc, c.lo, c.hi});
        ASSERT_EQ(g_writes.size(), 1u) << "descriptor " << c.desc;
        EXPECT_EQ(g_writes[0], RegWrite(c.reg, c.value)) << "descriptor " << c.desc;
    }
    g_writes.clear();
    send(3, {gif_tag_lo(1, true, false, 0, GIF_PACKED, 2), GIFD_NOP | 0xb << 4, 1, 2, 3, 4});
    EXPECT_TRUE(g_writes.empty());   // NOP and the reserved descriptor write nothing
}

TEST_F(Gif, NoKickBitAndQFromStReachRgbaq) {
    const u64 adc = 1ull << 47;
    send(3, {gif_tag_lo(1, false, true, 0x5c, GIF_PACKED, 5),
             GIFD_ST | GIFD_RGBAQ << 4 | GIFD_XYZF2 << 8 | GIFD_XYZ2 << 12 | GIFD_RGBAQ << 16,
             0, 0x40000000ull,    // ST, Q = 2.0
             0, 0,                // RGBAQ takes Q = 2.0
             0, adc,              // XYZF2 with ADC -> XYZF3
             0, adc,              // XYZ2 with ADC -> XYZ3
             0, 0});
    // A new tag resets Q to 1.0.
    send(3, {gif_tag_lo(1, true, false, 0, GIF_PACKED, 1), GIFD_RGBAQ, 0, 0});
    std::vector<RegWrite> want = {{GS_PRIM, 0x5c},          {GS_ST, 0},   {GS_RGBAQ, 0x40000000ull << 32},
                                  {GS_XYZF3, 0},            {GS_XYZ3, 0}, {GS_RGBAQ, 0x40000000ull << 32},
                                  {GS_RGBAQ, 0x3f800000ull << 32}};
    EXPECT_EQ(g_writes, want);
}

TEST_F(Gif, ReglistSkipsItsPadAndImageFeedsHwreg) {
    // Three 64-bit words: the fourth half of the second qword is padding.
    send(3, {gif_tag_lo(1, false, false, 0, GIF_REGLIST, 3), GS_PRIM | GS_RGBAQ << 4 | GS_XYZ2 << 8,
             6, 0x80, 0x1234, 0xffff'ffff'ffff'ffffull,
             gif_tag_lo(2, true, false, 0, GIF_IMAGE, 0), 0, 1, 2, 3, 4});
    std::vector<RegWrite> want = {{GS_PRIM, 6},   {GS_RGBAQ, 0x80}, {GS_XYZ2, 0x1234}, {GS_HWREG, 1},
                                  {GS_HWREG, 2}, {GS_HWREG, 3},    {GS_HWREG, 4}};
    EXPECT_EQ(g_writes, want);
    EXPECT_TRUE(gif_path_idle(3));
}

TEST_F(Gif, NloopZeroSendsNothingAndOnlyEopEndsThePacket) {
    send(3, {gif_tag_lo(0, false, true, 6, GIF_PACKED, 1), GIFD_AD});
    EXPECT_TRUE(g_writes.empty());
    EXPECT_FALSE(gif_path_idle(3));      // no EOP yet: the packet goes on
    send(3, {gif_tag_lo(0, true, false, 0, GIF_PACKED, 1), GIFD_AD});
    EXPECT_TRUE(g_writes.empty());
    EXPECT_TRUE(gif_path_idle(3));
}

TEST_F(Gif, Path1KickRunsToEopAndWrapsVuMemory) {
    std::vector<u64> mem(2 * 8, 0);
    mem[2 * 7] = gif_tag_lo(1, true, false, 0, GIF_PACKED, 1);   // tag in the last qword
    mem[2 * 7 + 1] = GIFD_AD;
    mem[0] = 42;
    mem[1] = GS_LABEL;
    EXPECT_EQ(gif_path1_xgkick(reinterpret_cast<const u8*>(mem.data()), 8, 7), 2u);
    EXPECT_EQ(g_writes, (std::vector<RegWrite>{{GS_LABEL, 42}}));
}

// ---- VIF1 ------------------------------------------------------------------

using Vif = GsFront;

TEST_F(Vif, GifPacketSplitAcrossDirectCodesKeepsItsState) {
    // A PACKED A+D tag of three loops: the tag and one loop in the first
    // DIRECTHL, two loops in a DIRECT behind a FLUSHA; then a REGLIST split.
    std::vector<u32> w = {
        vif_code(VIF_NOP), vif_code(VIF_NOP), vif_code(VIF_FLUSHA), vif_code(VIF_DIRECTHL, 0, 2),
        u32(gif_tag_lo(3, false, false, 0, GIF_PACKED, 1)), u32(gif_tag_lo(3, false, false, 0, GIF_PACKED, 1) >> 32), GIFD_AD, 0,
        1, 0, GS_LABEL, 0,
        vif_code(VIF_NOP), vif_code(VIF_MARK, 0, 7), vif_code(VIF_FLUSH), vif_code(VIF_DIRECT, 0, 2),
        2, 0, GS_LABEL, 0,
        3, 0, GS_LABEL, 0,
    };
    u64 rl = gif_tag_lo(1, true, false, 0, GIF_REGLIST, 3);
    std::vector<u32> w2 = {
        vif_code(VIF_NOP), vif_code(VIF_NOP), vif_code(VIF_NOP), vif_code(VIF_DIRECT, 0, 2),
        u32(rl), u32(rl >> 32), GS_PRIM | GS_XYZ2 << 4 | GS_UV << 8, 0,
        6, 0, 0x99, 0,
        vif_code(VIF_NOP), vif_code(VIF_NOP), vif_code(VIF_FLUSHE), vif_code(VIF_DIRECTHL, 0, 1),
        0x77, 0, 0, 0,
    };
    vif1_write(w.data(), u32(w.size()));
    EXPECT_FALSE(gif_path_idle(2));
    vif1_write(w2.data(), u32(w2.size()));
    std::vector<RegWrite> want = {{GS_LABEL, 1}, {GS_LABEL, 2}, {GS_LABEL, 3},
                                  {GS_PRIM, 6},  {GS_XYZ2, 0x99}, {GS_UV, 0x77}};
    EXPECT_EQ(g_writes, want);
    EXPECT_TRUE(gif_path_idle(2));
    EXPECT_EQ(vif1_regs().mark, 7u);
}

TEST_F(Vif, VuCodesAreSkippedWithTheirExactLengths) {
    struct Case {
        u32 code;
        u32 cycle;
        u32 words;
    } cases[] = {
        {vif_code(0x60, 3), 0x0101, 3},          // S-32 x 3
        {vif_code(0x65, 3), 0x0101, 3},          // V2-16 x 3: 12 bytes
        {vif_code(0x6a, 5), 0x0101, 4},          // V3-8 x 5: 15 bytes -> 4 words
        {vif_code(0x6f, 3), 0x0101, 2},          // V4-5 x 3: 6 bytes -> 2 words
        {vif_code(0x7c, 0), 0x0101, 1024},       // V4-32, NUM 0 = 256, masked variant
        {vif_code(0x6c, 4), 0x0201, 8},          // CL 1 < WL 2: 2 of 4 writes read input
        {vif_code(0x6c, 4), 0x0104, 16},         // CL 4 >= WL 1: skipping write reads all
        {vif_code(VIF_MPG, 3), 0x0101, 6},
        {vif_code(VIF_MPG, 0), 0x0101, 512},
        {vif_code(VIF_STMASK), 0x0101, 1},
        {vif_code(VIF_STROW), 0x0101, 4},
        {vif_code(VIF_STCOL), 0x0101, 4},
        {vif_code(VIF_MSCAL, 0, 8), 0x0101, 0},
        {vif_code(VIF_DIRECT, 0, 0), 0x0101, 0x40000},
    };
    for (const auto& c : cases) EXPECT_EQ(vif1_code_data_words(c.code, c.cycle), c.words) << std::hex << c.code;

    // A stream with VU codes and data that looks like VIF codes: only the
    // DIRECT packet reaches the GIF.
    const u32 direct = vif_code(VIF_DIRECT, 0, 3);
    std::vector<u32> w = {
        vif_code(VIF_STCYCL, 0, 0x0101), vif_code(VIF_BASE, 0, 0x10), vif_code(VIF_OFFSET, 0, 0x200),
        vif_code(0x6c, 1, 0x8000), direct, direct, direct, direct,       // UNPACK V4-32 x 1
        vif_code(VIF_STROW), direct, direct, direct, direct,
        vif_code(VIF_NOP), vif_code(VIF_MPG, 1, 0),                       // at word 14: one pad word
        0xdead, direct, direct, vif_code(VIF_MSCAL, 0, 0), vif_code(VIF_NOP),
    };
    while (w.size() % 4 != 3) w.push_back(vif_code(VIF_NOP));
    w.push_back(direct);
    u64 tag = gif_tag_lo(2, true, false, 0, GIF_PACKED, 1);
    for (u32 x : {u32(tag), u32(tag >> 32), u32(GIFD_AD), 0u, 5u, 0u, u32(GS_LABEL), 0u, 6u, 0u, u32(GS_LABEL), 0u})
        w.push_back(x);
    vif1_write(w.data(), u32(w.size()));
    EXPECT_EQ(markers(), (std::vector<u64>{5, 6}));
    EXPECT_EQ(vif1_regs().r[0], direct);
    // The program start swapped the double buffer: TOP = BASE, TOPS = BASE + OFFSET.
    EXPECT_EQ(vif1_regs().top, 0x10u);
    EXPECT_EQ(vif1_regs().tops, 0x210u);
    EXPECT_TRUE(vif1_idle());
}

TEST_F(Vif, InvalidCodeSetsEr1AndIsSkipped) {
    std::vector<u32> w = {vif_code(0x08), vif_code(VIF_MARK, 0, 3)};
    vif1_write(w.data(), 2);
    EXPECT_EQ(vif1_regs().stat >> 13 & 1, 1u);
    EXPECT_EQ(vif1_regs().mark, 3u);
}

// The stream may arrive in pieces of any length (a DMA tag's two words, a
// chain's blocks): DIRECT qwords, a code's data and the padding before it
// are taken the same however it is cut.
TEST_F(Vif, StreamCutAnywhereGivesTheSameResult) {
    u64 tag = gif_tag_lo(3, true, false, 0, GIF_PACKED, 1);
    std::vector<u32> w = {
        vif_code(VIF_STCYCL, 0, 0x0404), vif_code(VIF_NOP), vif_code(VIF_NOP), vif_code(VIF_DIRECT, 0, 4),
        u32(tag), u32(tag >> 32), GIFD_AD, 0, 11, 0, GS_LABEL, 0, 12, 0, GS_LABEL, 0, 13, 0, GS_LABEL, 0,
        vif_code(0x6c, 3, 1022),                                   // V4-32 x 3, across the end of memory
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
        vif_code(VIF_STROW), 21, 22, 23, 24,
        vif_code(VIF_STCYCL, 0, 0x0101), vif_code(0x65, 3, 40),    // V2-16 x 3
        0x00020001, 0xfffe0003, 0x00050004,
        vif_code(VIF_NOP), vif_code(VIF_MPG, 1, 0), 0xdead, 31, 32, // at word 44: one pad word
        vif_code(VIF_STMASK), 0x1b, vif_code(VIF_MARK, 0, 9),
    };
    while (w.size() % 4 != 3) w.push_back(vif_code(VIF_NOP));
    u64 tag2 = gif_tag_lo(1, true, false, 0, GIF_PACKED, 1);
    for (u32 x : {vif_code(VIF_DIRECTHL, 0, 2), u32(tag2), u32(tag2 >> 32), u32(GIFD_AD), 0u, 14u, 0u, u32(GS_LABEL), 0u})
        w.push_back(x);

    struct Result {
        std::vector<RegWrite> writes;
        std::vector<u8> data, code;
        u32 row[4], mask, mark, cycle;
    };
    auto run = [&](u32 piece) {
        kx_dma_reset();
        vu1_reset();
        g_writes.clear();
        for (u32 i = 0; i < w.size(); i += piece) vif1_write(w.data() + i, std::min<u32>(piece, u32(w.size()) - i));
        EXPECT_TRUE(vif1_idle()) << piece;
        Result r{g_writes, std::vector<u8>(vu1_data_mem(), vu1_data_mem() + 16 * VU1_DATA_QWORDS),
                 std::vector<u8>(vu1_code_mem(), vu1_code_mem() + VU1_CODE_BYTES), {}, vif1_regs().mask,
                 vif1_regs().mark, vif1_regs().cycle};
        std::memcpy(r.row, vif1_regs().r, 16);
        return r;
    };
    Result whole = run(u32(w.size()));
    EXPECT_EQ(markers(), (std::vector<u64>{11, 12, 13, 14}));
    EXPECT_EQ(ee_ld32(vu1_qw(1023)), 5u);
    EXPECT_EQ(ee_ld32(vu1_qw(0) + 12), 12u);
    EXPECT_EQ(ee_ld32(vu1_qw(41) + 4), 0xfffffffeu);
    EXPECT_EQ(ee_ld32(vu1_code_mem() + 4), 32u);
    EXPECT_EQ(whole.mark, 9u);
    for (u32 piece : {1u, 2u, 3u, 5u, 7u, 16u}) {
        Result r = run(piece);
        EXPECT_EQ(r.writes, whole.writes) << piece;
        EXPECT_TRUE(r.data == whole.data) << piece;
        EXPECT_TRUE(r.code == whole.code) << piece;
        EXPECT_EQ(std::memcmp(r.row, whole.row, 16), 0) << piece;
        EXPECT_EQ(r.mask, whole.mask) << piece;
        EXPECT_EQ(r.mark, whole.mark) << piece;
        EXPECT_EQ(r.cycle, whole.cycle) << piece;
    }
}

}  // namespace
