/*
 * Drives the DMA queue of channel 1 from the adding of entries to the GS writes they cause. A test
 * builds chains in the test area, each with a marker number, queues them, has the frame sent and
 * reads the markers back through labels(), so one comparison shows both what was sent and in which
 * order. Entries go into the queue of the current draw index; once the index is flipped, that
 * queue is the one being sent. An upload can be queued through an image record, which holds the
 * chain address and a status word.
 */
#include "fixture.h"

namespace {

using Queue = OtDraw;

TEST_F(Queue, TheEntryPastCapacityIsRefusedAndEveryEarlierOneIsSentInOrder) {
    // The chains stay in memory until the frame is sent, so each gets its own 48 bytes.
    for (u32 i = 0; i < 1024; i++)
        ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea + i * 48, i), 1), 0) << i;
    // The refused chain carries marker 1024, while the expected list stops at 1023, so an overflow
    // that replaced an earlier entry or slipped in at the end would show up below.
    EXPECT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea + 1024 * 48, 1024), 1), -1);
    send_frame();
    std::vector<u64> want;
    for (u32 i = 0; i < 1024; i++) want.push_back(i);
    EXPECT_EQ(labels(), want);
    EXPECT_EQ(cpDmaWorkingCk(1), 0);
}

TEST_F(Queue, ACancelledQueueRefusesEverythingUntilTheNextFrame) {
    u32 chain = put_marker_chain(kTestArea, 7);
    ASSERT_EQ(cpDmaAddQueue(chain, 1), 0);
    cpDmaCancelQueue(1);
    // Kind 4 is offered with address 0 and the others with a real chain, so the refusals come from
    // the cancel and not from the address check.
    for (u32 kind : {0u, 2u, 3u, 4u}) EXPECT_EQ(cpDmaAddQueue(dma_que_word(kind, kind == 4 ? 0 : chain), 1), -1);
    send_frame();
    EXPECT_TRUE(labels().empty());   // the entry added before the cancel went too
    EXPECT_EQ(cpDmaAddQueue(chain, 1), 0);
}

TEST_F(Queue, AddressZeroIsAcceptedOnlyForTheLensflareStep) {
    for (u32 kind : {0u, 1u, 2u, 3u}) EXPECT_EQ(cpDmaAddQueue(dma_que_word(kind, 0), 1), -1) << kind;
    // Between two chains, the step sends the flare packet of the frame being sent.
    put_marker_chain(lensflare_trans_pkt(0), 99);
    ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea, 1), 1), 0);
    // The step has no address of its own. Marker 99 between 1 and 2 shows that it keeps its place
    // in the queue.
    ASSERT_EQ(cpDmaAddQueue(dma_que_word(kDmaQueLensflare, 0), 1), 0);
    ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea + 64, 2), 1), 0);
    send_frame();
    EXPECT_EQ(labels(), (std::vector<u64>{1, 99, 2}));
}

TEST_F(Queue, AnImagePacketIsMarkedQueuedSendingAndSent) {
    u32 record = kTestArea + 0x1000;
    std::vector<u32> seen;
    // An image entry names the record, not the chain; the chain address is read from the record.
    ee_st32(ee_ptr(record + kImgChainOffset), put_marker_chain(kTestArea, 5));
    ASSERT_EQ(cpDmaAddQueue(dma_que_word(kDmaQueImage, record), 1), 0);
    EXPECT_EQ(ee_ld32(ee_ptr(record + kImgStatusOffset)), kImgQueued);
    send_frame();
    EXPECT_EQ(labels(), (std::vector<u64>{5}));
    // The status bits accumulate: the queued bit is still set once the upload is done.
    EXPECT_EQ(ee_ld32(ee_ptr(record + kImgStatusOffset)), kImgQueued | kImgSending | kImgSent | kImgStarted);
}

TEST_F(Queue, AnEntryThatEndsWithoutItsInterruptBitStallsTheQueueAndIsReported) {
    ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea, 1, false), 1), 0);
    ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea + 64, 2), 1), 0);
    // Flipping the index and starting the queue by hand leaves out any wait for the queue to
    // drain, which could not end here.
    Ps2_w->draw_index ^= 1;
    cpDmaStartQueue(1);
    // The handler ignored the end: nothing retired, the second entry not started.
    EXPECT_EQ(labels(), (std::vector<u64>{1}));
    // The index has been flipped, so the queue filled above is now the one at draw_index ^ 1.
    const DmaQueDesc* q = dma_que(Ps2_w->draw_index ^ 1, 1);
    EXPECT_EQ(q->count, 2);
    EXPECT_EQ(q->read, 0);
    // Entry 1 is never retired, so the queue keeps reporting work until the wait gives up with
    // this message.
    EXPECT_DEATH(
        {
            while (cpDmaWorkingCk(1)) {
            }
        },
        "the DMA queue of channel 1 to drain");
}

TEST_F(Queue, TheHandlerHoldsAGsListBehindABusyGifChannel) {
    ASSERT_EQ(cpDmaAddQueue(put_marker_chain(kTestArea, 1), 1), 0);
    ASSERT_EQ(cpDmaAddQueue(dma_que_word(kDmaQueGifIdle, put_marker_chain(kTestArea + 64, 2)), 1), 0);
    Ps2_w->draw_index ^= 1;
    sceDmaGetChan(2)->chcr |= DMA_CHCR_STR;   // the GIF channel never stops
    // A death test runs its statement in a child process, so the parent's queue still holds both
    // entries and can be started properly once the channel is free.
    EXPECT_DEATH(cpDmaStartQueue(1), "the GIF channel to stop");
    sceDmaGetChan(2)->chcr &= ~DMA_CHCR_STR;
    cpDmaStartQueue(1);
    EXPECT_EQ(labels(), (std::vector<u64>{1, 2}));
}

// ---- image-upload packets --------------------------------------------------------

struct ImageCase {
    s32 psm, w, h;
    // Size of the pixel data in 16-byte units: 16 x 16 pixels of PSMT4 are 128 bytes, so 8.
    u32 qwords;
};

TEST_F(Queue, ImagePacketsAreSizedByPixelFormat) {
    // 24-bit data is three bytes a pixel: 16 x 16 pixels are 48 quadwords, not 64.
    const ImageCase cases[] = {{PSMCT32, 16, 16, 64}, {PSMCT24, 16, 16, 48}, {PSMCT16, 16, 16, 32},
                               {PSMT8, 16, 16, 16}, {PSMT4, 16, 16, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psm);
        g_writes.clear();
        u32 record = kTestArea + 0x2000, packet = kTestArea + 0x3000, data = kTestArea + 0x4000;
        cpDmaMakeImagePacket(packet, 0, data, 0x2300, 1, c.psm, 4, 8, c.w, c.h);
        ee_st32(ee_ptr(record + kImgChainOffset), packet);
        // The cases share one record, so the sent bit of the previous case has to be cleared or
        // the last check could pass on a stale status.
        ee_st32(ee_ptr(record + kImgStatusOffset), 0);
        ASSERT_EQ(cpDmaAddQueue(dma_que_word(kDmaQueImage, record), 1), 0);
        send_frame();
        ASSERT_GE(g_writes.size(), 4u);
        EXPECT_EQ(g_writes[0], RegWrite(GS_BITBLTBUF, (0x2300ull << 32) | (1ull << 48) | (u64(c.psm) << 56)));
        EXPECT_EQ(g_writes[1], RegWrite(GS_TRXPOS, (4ull << 32) | (8ull << 48)));
        EXPECT_EQ(g_writes[2], RegWrite(GS_TRXREG, u64(c.w) | (u64(c.h) << 32)));
        EXPECT_EQ(g_writes[3], RegWrite(GS_TRXDIR, 0));
        // For PSMCT24 that is 4 + 2 * 48 = 100 writes in total.
        EXPECT_EQ(g_writes.size(), 4 + 2 * c.qwords);   // two HWREG writes a quadword
        EXPECT_EQ(ee_ld32(ee_ptr(record + kImgStatusOffset)) & kImgSent, kImgSent);
    }
}

TEST_F(Queue, ChainedImagePacketsEndWithOneInterrupt) {
    u32 first = kTestArea + 0x3000, second = kTestArea + 0x3100;
    cpDmaMakeImagePacket(second, 0, kTestArea + 0x5000, 0x2400, 1, PSMCT32, 0, 0, 2, 2);
    cpDmaMakeImagePacket(first, second, kTestArea + 0x4000, 0x2300, 1, PSMCT32, 0, 0, 2, 2);
    // The top four bits of a DMA tag are the interrupt bit and the three-bit tag id. Equality with
    // the bare id therefore also shows that the first packet raises no interrupt of its own.
    EXPECT_EQ(ee_ld32(ee_ptr(first + 7 * 16)) >> 28, u32(DMA_REF));
    // The whole word is compared: a quadword count or an interrupt bit in the linking tag would
    // fail it.
    EXPECT_EQ(ee_ld32(ee_ptr(first + 8 * 16)), u32(DMA_NEXT) << 28);
    EXPECT_EQ(ee_ld32(ee_ptr(first + 8 * 16 + 4)), second);
    ASSERT_EQ(cpDmaAddQueue(first, 1), 0);
    send_frame();
    u32 uploads = 0;
    // Each picture sets BITBLTBUF once, so two of these writes mean the chain was followed into
    // the second packet.
    for (auto& w : g_writes) uploads += w.first == GS_BITBLTBUF;
    EXPECT_EQ(uploads, 2u);
}

}  // namespace
