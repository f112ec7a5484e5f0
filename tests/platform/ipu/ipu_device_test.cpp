// The IPU stand-in at its registers: the bit reader, DMA channels 3 and 4,
// the code tables and the errors that end a command instead of a wait.
#include <string>

#include "platform/ipu_tables.h"
#include "tests/platform/ipu/ipu_helpers.h"

namespace {

using IpuDevice = IpuFixture;

constexpr u32 kData = 0x00300000;   // test data in console memory
constexpr u32 kTags = 0x00310000;
constexpr u32 kOut = 0x00320000;

void put_bytes(u32 addr, std::initializer_list<u8> bytes) {
    u8* p = ee_ptr(addr);
    for (u8 b : bytes) *p++ = b;
}

void tag(u32 at, u32 id, u32 qwc, u32 addr) {
    ee_st32(ee_ptr(at), (id << 28) | qwc);
    ee_st32(ee_ptr(at + 4), addr);
    ee_st32(ee_ptr(at + 8), 0);
    ee_st32(ee_ptr(at + 12), 0);
}

u32 fdec(u32 skip) {
    DPUT_IPU_CMD(IPU_CMD_FDEC | skip);
    EXPECT_EQ(sceIpuSync(0, 0), 0);
    return u32(DGET_IPU_CMD());
}

// Steps over n bits in FDEC steps of at most 32 (FB has 6 bits); DATA after the last.
u32 step(u32 n) {
    u32 data = 0;
    while (n > 0) {
        u32 k = n > 32 ? 32 : n;
        data = fdec(k);
        n -= k;
    }
    return data;
}

bool failed() { return (DGET_IPU_CTRL() & IPU_CTRL_ECD) != 0; }

// Bits are read MSB first in byte order, across qword boundaries; BCLR
// empties the FIFO and starts the next data at its bit position.
TEST_F(IpuDevice, FdecReadsTheStreamMsbFirst) {
    for (u32 i = 0; i < 48; i++) ee_ptr(kData)[i] = u8(0x11 * (i % 16) + i / 16);
    sceIpuInit();
    ipu_dma_to(0x101, kData, 3, 0);   // normal mode, 3 qwords
    EXPECT_EQ(fdec(0), 0x00112233u);
    EXPECT_EQ(fdec(4), 0x01122334u);
    EXPECT_EQ(step(116), 0xFF011223u);   // straddles the first qword's end
    EXPECT_FALSE(failed());
    EXPECT_EQ(DGET_IPU_TOP() >> 63, 0u);
    EXPECT_EQ(u32(DGET_IPU_TOP()), 0xFF011223u);

    DPUT_IPU_CMD(IPU_CMD_BCLR | 8);   // the FIFO is dropped; what channel 4 sends next starts at bit 8
    fdec(0);
    EXPECT_TRUE(failed());            // channel 4 had sent everything into the FIFO
    ipu_dma_to(0x101, kData + 16, 2, 0);
    EXPECT_EQ(fdec(0), 0x12233445u);
    EXPECT_FALSE(failed());
}

// Channel 4 walks CNT, NEXT, REF and REFE tags and the IPU sees their data in order.
TEST_F(IpuDevice, Channel4WalksASourceChain) {
    for (u32 i = 0; i < 64; i++) ee_ptr(kData)[i] = u8(i);
    tag(kTags, 1, 1, 0);                    // CNT: one qword after the tag
    put_bytes(kTags + 16, {0xA0, 0xA1, 0xA2, 0xA3});
    tag(kTags + 32, 2, 0, kTags + 0x100);   // NEXT, no data
    tag(kTags + 0x100, 3, 1, kData + 32);   // REF
    tag(kTags + 0x110, 0, 1, kData);        // REFE: ends
    sceIpuInit();
    ipu_dma_to(0x105, 0, 0, kTags);
    EXPECT_EQ(fdec(0), 0xA0A1A2A3u);
    EXPECT_EQ(step(128), 0x20212223u);
    EXPECT_EQ(step(128), 0x00010203u);
    EXPECT_EQ(DGET_D4_CHCR() & 0x100, 0u);   // the chain has ended
    step(128 - 32);                        // the last 32 bits of the REFE data
    EXPECT_FALSE(failed());
    fdec(32);                              // nothing follows
    EXPECT_TRUE(failed());
    EXPECT_NE(std::string(kx_ipu_last_error()).find("ended"), std::string::npos);
}

// Commands that can never finish end at once with ECD and a reason.
TEST_F(IpuDevice, CommandsThatWouldWaitForeverEndWithAnError) {
    sceIpuInit();
    fdec(0);   // no channel 4 at all
    EXPECT_TRUE(failed());

    tag(kTags, 2, 0, kTags);   // NEXT to itself without data
    sceIpuInit();
    ipu_dma_to(0x105, 0, 0, kTags);
    fdec(0);
    EXPECT_TRUE(failed());
    EXPECT_NE(std::string(kx_ipu_last_error()).find("loops"), std::string::npos);

    // IDEC whose output has nowhere to go: channel 3 never started.
    auto stream = ipu_encode_stream({ipu_test_frame(IpuPattern::Flat, 32, 16, 0)}, 32, 16);
    std::memcpy(ee_ptr(kData), stream.data(), stream.size());
    sceIpuInit();
    ipu_dma_to(0x101, kData + 16, u32(stream.size() - 16) / 16, 0);
    fdec(8);
    DPUT_IPU_CMD(IPU_CMD_IDEC);
    EXPECT_TRUE(failed());
    EXPECT_EQ(DGET_IPU_CTRL() >> 4 & 15, 8u);   // the output FIFO filled up first
    EXPECT_NE(std::string(kx_ipu_last_error()).find("output"), std::string::npos);

    DPUT_IPU_CMD(IPU_CMD_SETIQ);
    EXPECT_TRUE(failed());
}

// Invalid codes end IDEC with ECD: a macroblock type `00`, a run past the block.
TEST_F(IpuDevice, InvalidCodesEndIdec) {
    struct Bad {
        std::initializer_list<u8> bytes;
        const char* reason;
    };
    for (const Bad& b : {Bad{{0x00, 0x00, 0x00, 0x00}, "macroblock type"},
                         // intra, DC size 0 (`100`), then `11 0` (0/1) 64 times runs past the block
                         Bad{{0x98, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D,
                              0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D,
                              0xB6, 0xDB},
                             "past the end"}}) {
        std::memset(ee_ptr(kData), 0, 64);
        u8* p = ee_ptr(kData);
        for (u8 v : b.bytes) *p++ = v;
        sceIpuInit();
        ipu_dma_to(0x101, kData, 4, 0);
        ipu_dma_from(0x100, kOut, 64);
        DPUT_IPU_CMD(IPU_CMD_IDEC | (1u << 16));
        EXPECT_TRUE(failed()) << b.reason;
        EXPECT_NE(std::string(kx_ipu_last_error()).find(b.reason), std::string::npos) << kx_ipu_last_error();
    }
}

int dma_end_count[10];
int count_dma_end(int ch) {
    dma_end_count[ch]++;
    return 0;
}

// Channel 3 counts down as the IPU writes and raises its DMA-end interrupt
// when it is done; IDEC then sits byte-aligned on the trailer with SCD set.
TEST_F(IpuDevice, Channel3EndsWithItsInterrupt) {
    auto stream = ipu_encode_stream({ipu_test_frame(IpuPattern::Gradient, 32, 16, 0)}, 32, 16);
    std::memcpy(ee_ptr(kData), stream.data(), stream.size());
    AddDmacHandler(3, count_dma_end, 0);
    EnableDmac(3);
    dma_end_count[3] = 0;
    sceIpuInit();
    ipu_dma_to(0x101, kData + 16, u32(stream.size() - 16) / 16, 0);
    ipu_dma_from(0x100, kOut, 2 * 64 + 5);
    fdec(8);
    DPUT_IPU_CMD(IPU_CMD_IDEC);
    EXPECT_FALSE(failed()) << kx_ipu_last_error();
    EXPECT_TRUE(DGET_IPU_CTRL() & IPU_CTRL_SCD);
    EXPECT_EQ(DGET_D3_QWC(), 5u);
    EXPECT_EQ(DGET_D3_MADR(), kOut + 2 * 1024);
    EXPECT_EQ(dma_end_count[3], 0);
    EXPECT_EQ(fdec(0), 0x00000100u);   // the trailer
    DPUT_D3_QWC(0);
    DPUT_D3_CHCR(0x100);              // a start with no count ends at once
    EXPECT_EQ(dma_end_count[3], 1);
}

// Every code table is prefix-free, and a few codes are where the hardware has them.
TEST(IpuTables, CodesArePrefixFreeAndInPlace) {
    struct Code {
        u16 code;
        u8 len;
    };
    auto prefix_free = [](const std::vector<Code>& codes) {
        for (std::size_t i = 0; i < codes.size(); i++)
            for (std::size_t j = 0; j < codes.size(); j++) {
                if (i == j) continue;
                const Code& a = codes[i];
                const Code& b = codes[j];
                if (a.len <= b.len && (b.code >> (b.len - a.len)) == a.code) return false;
            }
        return true;
    };
    std::vector<Code> t0 = {{kIpuEob0, kIpuEob0Len}, {kIpuEscape, kIpuEscapeLen}};
    std::vector<Code> t1 = {{kIpuEob1, kIpuEob1Len}, {kIpuEscape, kIpuEscapeLen}};
    for (const IpuVlc& v : kIpuAc0Short) t0.push_back({v.code, v.len});
    for (const IpuVlc& v : kIpuAc1Short) t1.push_back({v.code, v.len});
    for (const IpuVlc& v : kIpuAcLong) {
        t0.push_back({v.code, v.len});
        if (!ipu_ac1_has_short(v.run, v.level)) t1.push_back({v.code, v.len});
    }
    EXPECT_EQ(t0.size(), 113u);   // 111 run/level codes, end of block, escape
    EXPECT_TRUE(prefix_free(t0));
    EXPECT_TRUE(prefix_free(t1));
    std::vector<Code> mba = {{kIpuMbaEscape, 11}, {kIpuMbaStuffing, 11}}, dl, dc;
    for (const IpuVlc& v : kIpuMbaInc) mba.push_back({v.code, v.len});
    for (const IpuVlc& v : kIpuDcLuma) dl.push_back({v.code, v.len});
    for (const IpuVlc& v : kIpuDcChroma) dc.push_back({v.code, v.len});
    EXPECT_TRUE(prefix_free(mba));
    EXPECT_TRUE(prefix_free(dl));
    EXPECT_TRUE(prefix_free(dc));
    EXPECT_EQ(ipu_default_intra_by_scan(0), 8);
    EXPECT_EQ(ipu_default_intra_by_scan(2), 16);    // zig-zag: (0,1) then (1,0)
    EXPECT_EQ(ipu_default_intra_by_scan(63), 83);
    EXPECT_EQ(ipu_scan_raster(kIpuAlternate, 1), 8);   // alternate scan goes down first
    EXPECT_EQ(ipu_qscale(31, true), 112);
    EXPECT_EQ(ipu_qscale(31, false), 62);
}

}  // namespace
