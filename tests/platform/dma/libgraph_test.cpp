#include "engine/ee_map.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "recorder.h"

namespace {

class Graph : public GsFront {
protected:
    void SetUp() override {
        GsFront::SetUp();
        sceGsResetGraph(0, 1, 3, 1);
        db = ee_as<GsDBuffDc>(EE_PS2_SYSTEM_WORK);   // where the program keeps it
        sceGsSetDefDBuffDc(db, PSMCT32, 640, 224, 3, PSMZ24, 1);
    }
    GsDBuffDc* db = nullptr;
};

TEST_F(Graph, DoubleBufferRecordHasTheProgramsLayoutAndValues) {
    const u8* base = reinterpret_cast<const u8*>(db);
    // The display of buffer 1 shows page 70; buffer 0's page 0.
    EXPECT_EQ(ee_ld64(base + 0x28 + 0x10) & 0x1ff, 70u);
    EXPECT_EQ(ee_ld64(base + 0x10) & 0x1ff, 0u);
    // Buffer 0's context-1 pair draws into page 70, buffer 1's into page 0.
    EXPECT_EQ(ee_ld64(base + 0x060), 0x0a0046u);
    EXPECT_EQ(ee_ld64(base + 0x068), u64(GS_FRAME_1));
    EXPECT_EQ(ee_ld64(base + 0x1d0), 0x0a0000u);
    EXPECT_EQ(ee_ld64(base + 0x0e8), u64(GS_FRAME_2));
    EXPECT_EQ(ee_ld64(base + 0x250), 0x0a0000u);
    // Depth buffer at page 140, 24-bit, writes on; depth test GREATER.
    EXPECT_EQ(db->draw0_1.zbuf.data, 0x100008cu);
    EXPECT_EQ(db->draw0_1.test.data, 0x70000u);
    // Drawing offset puts (0, 0) of the 640 x 224 frame at (1728, 1936).
    EXPECT_EQ(db->draw1_2.xyoffset.data, (u64(1936 * 16) << 32) | 1728 * 16);
    EXPECT_EQ(db->draw0_1.scissor.data, 0x00df0000027f0000u);
    // The clear colour words, with Q = 1.0.
    EXPECT_EQ(ee_ld64(base + 0x180), 0x3f800000ull << 32);
    EXPECT_EQ(ee_ld64(base + 0x188), u64(GS_RGBAQ));
    EXPECT_EQ(ee_ld64(base + 0x2f8), u64(GS_RGBAQ));
    // Display: 640 wide on a 2560-clock line, 224 lines per field of a frame-mode picture.
    u64 d = db->disp[0].display;
    EXPECT_EQ(d >> 23 & 0xf, 3u);
    EXPECT_EQ(d >> 32 & 0xfff, 2559u);
    EXPECT_EQ(d >> 44 & 0x7ff, 447u);
}

TEST_F(Graph, SwapShowsTheBuffersDisplayAndSendsItsDrawPairAndClear) {
    ee_st32(reinterpret_cast<u8*>(db) + 0x2f0, 0x80102030);   // the program's clear colour
    sceGsSwapDBuffDc(db, 1);
    EXPECT_EQ(gs_priv().dispfb2, db->disp[1].dispfb);
    EXPECT_EQ(gs_priv().display2, db->disp[1].display);
    EXPECT_EQ(gs_priv().pmode & 3, 2u);                        // circuit 2 shows it
    std::vector<RegWrite> want;
    for (const GsAdPair* p = &db->draw1_1.frame; p <= &db->clear1.test_b; p++) want.emplace_back(u32(p->addr), p->data);
    ASSERT_EQ(want.size(), 22u);
    EXPECT_EQ(g_writes, want);
    EXPECT_EQ(g_writes[16], RegWrite(GS_TEST_1, 0x30000));    // clear: depth test ALWAYS
    EXPECT_EQ(g_writes[17], RegWrite(GS_PRIM, 6));            // a sprite
    EXPECT_EQ(g_writes[18], RegWrite(GS_RGBAQ, 0x3f800000'80102030ull));
    EXPECT_EQ(g_writes[19], RegWrite(GS_XYZ2, (u64(1936 * 16) << 16) | 1728 * 16));
    EXPECT_EQ(g_writes[20], RegWrite(GS_XYZ2, (u64(2160 * 16) << 16) | 2368 * 16));
    EXPECT_TRUE(gif_path_idle(3));

    g_writes.clear();
    sceGsSwapDBuffDc(db, 2);                                   // even: buffer 0
    EXPECT_EQ(gs_priv().dispfb2 & 0x1ff, 0u);
    EXPECT_EQ(g_writes.front(), RegWrite(GS_FRAME_1, 0x0a0046));
}

TEST_F(Graph, HalfOffsetMovesTheOddFieldHalfALine) {
    sceGsSetHalfOffset(&db->draw0_1, 2048, 2048, 1);
    sceGsSetHalfOffset2(&db->draw0_2, 2048, 2048, 0);
    EXPECT_EQ(db->draw0_1.xyoffset.data, (u64(1936 * 16 + 8) << 32) | 1728 * 16);
    EXPECT_EQ(db->draw0_2.xyoffset.data, (u64(1936 * 16) << 32) | 1728 * 16);
    EXPECT_EQ(db->draw0_2.xyoffset.addr, u64(GS_XYOFFSET_2));
}

TEST_F(Graph, ResetGraphSetsTheModeRegisters) {
    EXPECT_EQ(gs_priv().smode1 >> 13 & 3, 3u);    // PAL
    EXPECT_EQ(gs_priv().smode2, 3u);              // interlaced, frame mode
    EXPECT_FALSE(kx_vclock_ntsc());
    sceGsResetGraph(0, 1, 2, 1);
    EXPECT_EQ(gs_priv().smode1 >> 13 & 3, 2u);
    EXPECT_TRUE(kx_vclock_ntsc());
    EXPECT_EQ(gs_priv().pmode, 0u);
}

TEST_F(Graph, LoadImageSendsTheTransferSetUpThenTheData) {
    GsLoadImage li;
    sceGsSetDefLoadImage(&li, 0x2300, 1, PSMCT32, 8, 4, 4, 2);   // 8 pixels: 2 qwords
    put_qw(0x300000, 0x1111, 0x2222);
    put_qw(0x300010, 0x3333, 0x4444);
    sceGsExecLoadImage(&li, 0x300000);
    std::vector<RegWrite> want = {
        {GS_BITBLTBUF, (0x2300ull << 32) | (1ull << 48)}, {GS_TRXPOS, (8ull << 32) | (4ull << 48)},
        {GS_TRXREG, 4 | (2ull << 32)}, {GS_TRXDIR, 0},
        {GS_HWREG, 0x1111}, {GS_HWREG, 0x2222}, {GS_HWREG, 0x3333}, {GS_HWREG, 0x4444}};
    EXPECT_EQ(g_writes, want);
    EXPECT_TRUE(gif_path_idle(3));
}

}  // namespace
