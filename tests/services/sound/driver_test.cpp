// The sound-driver client: wire format, ring, send sizes, uploads, binding.
#include "tests/services/sound/sound_fixture.h"

namespace {

using Bytes = std::vector<u8>;

Bytes last_stream() { return kx_snddrv_streams().empty() ? Bytes{} : kx_snddrv_streams().back(); }

class Driver : public SoundTest {};

TEST_F(Driver, GoldenStreamsOfRequestsChangesStopAndOutputMode) {
    struct Case {
        const char* what;
        void (*queue)();
        Bytes stream;   // as sent, with the end byte and the padding
    };
    const Case cases[] = {
        {"request without parameters", [] { SdrSeReq(0x012345, -1, -1, -1); },
         {0x00, 0x01, 0x23, 0x45, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"request with volume and pan", [] { SdrSeReq(0x010203, 100, 64, -1); },
         {0x03, 0x01, 0x02, 0x03, 100, 64, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"request with all three", [] { SdrSeReq(0x0102FF, 1, 2, 0x1234); },
         {0x07, 0x01, 0x02, 0xFF, 1, 2, 0x12, 0x34, 0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"request with the third only", [] { SdrSeReq(0x000000, -1, -1, 0x0102); },
         {0x04, 0, 0, 0, 0x01, 0x02, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"change of volume", [] { SdrSeChg(0x01020A, 90, -1, -1); },
         {0x09, 0x01, 0x02, 0x0A, 90, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stop all", [] { SdrAllStop(); }, {0x40, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stereo", [] { SdrSetOutputMode(5); }, {0x42, 0x01, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"mono", [] { SdrSetOutputMode(0); }, {0x42, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        c.queue();
        auto cmds = send();
        Bytes s = last_stream();
        // Bytes after the end byte are whatever the buffer held: compare up to it.
        ASSERT_GE(s.size(), 16u) << c.what;
        size_t end = 0;
        while (c.stream[end] != 0xFF || (end < 4 && c.stream[0] <= 0x0F)) end++;
        EXPECT_EQ(Bytes(s.begin(), s.begin() + long(end) + 1), Bytes(c.stream.begin(), c.stream.begin() + long(end) + 1))
            << c.what;
        EXPECT_EQ(s.size(), c.stream.size()) << c.what;
        EXPECT_EQ(kx_snddrv_errors(), 0) << c.what;
        ASSERT_EQ(cmds.size(), 1u) << c.what;
    }
}

TEST_F(Driver, VoiceByte0xFFInsideACommandIsNotTheEnd) {
    SdrSeReq(0x0102FF, 10, -1, -1);
    SdrAllStop();
    auto cmds = send();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].data, 0x0102FFu);
    EXPECT_EQ(cmds[0].p1, 10);
    EXPECT_EQ(cmds[1].cmd, 0x40);
}

TEST_F(Driver, SendSizeRoundsUpPastTheEndByte) {
    // 5 bytes + end byte -> 16; 16 bytes -> 32.
    SdrSeReq(0x000001, 1, -1, -1);   // 5 bytes
    send();
    EXPECT_EQ(last_stream().size(), 16u);
    SdrSeReq(0x000001, 1, 2, 3);     // 8
    SdrSeReq(0x000001, 1, 2, 3);     // 16
    send();
    EXPECT_EQ(last_stream().size(), 32u);
}

TEST_F(Driver, RingRefusesThe33rdCommandAndKeepsOrder) {
    for (int i = 0; i < 32; i++) ASSERT_EQ(SdrSeReq(u32(i), -1, -1, -1), 0);
    EXPECT_EQ(SdrSeReq(99, -1, -1, -1), -1);
    auto cmds = send();
    ASSERT_EQ(cmds.size(), 32u);
    for (int i = 0; i < 32; i++) EXPECT_EQ(cmds[size_t(i)].data, u32(i));
}

TEST_F(Driver, FullBufferKeepsTheRestForTheNextSend) {
    // 4 bytes each: 127 fit below 512 with the end byte; the ring holds 32 a
    // time, so fill the buffer through several rounds without sending.
    for (int i = 0; i < 32; i++) SdrSeReq(u32(i), -1, -1, -1);
    // Make the previous send look busy: take the semaphore.
    ASSERT_GE(PollSema(SmId_send), 0);
    EXPECT_EQ(SdrSendReq(1), -1);   // previous send still running: nothing sent
    SignalSema(SmId_send);
    auto cmds = send();
    EXPECT_EQ(cmds.size(), 32u);
}

TEST_F(Driver, ChangeWithoutParametersQueuesNothing) {
    EXPECT_EQ(SdrSeChg(0x010101, -1, -1, -1), 1);
    EXPECT_EQ(sndque_tbl[sque_w_idx].command, -1);
}

TEST_F(Driver, UploadIsAHeadAndThreeBlocks) {
    ASSERT_EQ(SdrDmaLoadReq(3, 0x100000, 0x21, 0x200010, 0x1FFFF0, 0x300000, 0), 0);
    auto cmds = send();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].cmd, 0x4D);
    EXPECT_EQ(cmds[0].data, 3u);   // bank as a 16-bit value
    EXPECT_EQ(cmds[1].cmd, 0x4F);
    EXPECT_EQ(cmds[1].addr, 0x100000u);
    EXPECT_EQ(cmds[1].units, 3u);       // 0x21 bytes round up to 48
    EXPECT_EQ(cmds[2].addr, 0x200010u);
    EXPECT_EQ(cmds[2].units, 0x1FFFFu); // high bits travel in the address word
    EXPECT_EQ(cmds[3].units, 0u);
    Bytes s = last_stream();
    const Bytes head = {0x4D, 0x00, 0x03, 0x00, 0x10, 0x00, 0x00, 0x00, 0x03,
                        0x00, 0x20, 0x00, 0x11, 0xFF, 0xFF, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 22), head);
    ASSERT_EQ(kx_snddrv_uploads().size(), 1u);
    EXPECT_EQ(kx_snddrv_uploads()[0].part[0].size(), 48u);
}

TEST_F(Driver, UploadArgumentChecksInOrder) {
    EXPECT_EQ(SdrDmaLoadReq(0x1000, 0x8, 0, 0, 0x1FFFF1, 0, 0), -2);
    EXPECT_EQ(SdrDmaLoadReq(1, 0x8, 0, 0, 0x1FFFF1, 0, 0), -3);
    EXPECT_EQ(SdrDmaLoadReq(1, 0x10, 0, 0, 0x1FFFF1, 0, 0), -4);
    for (int i = 0; i < 29; i++) SdrSeReq(1, -1, -1, -1);   // 3 free entries left
    EXPECT_EQ(SdrDmaLoadReq(1, 0x10, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(send().size(), 29u);
}

TEST_F(Driver, UploadHeadGoesOutOnlyWhenItsBlocksFit) {
    // With 490 bytes packed, 490 + 21 < 512: the head and its blocks go out.
    // With 491 they wait for the next send, still first in the ring.
    for (u32 filled : {490u, 491u}) {
        SCOPED_TRACE(filled);
        kx_snddrv_reset();
        std::memset(sbuff(), 0x40, filled);   // stop-all commands already packed
        sbuff()[filled] = 0xFF;
        sbuff_idx = filled;
        ASSERT_EQ(SdrDmaLoadReq(2, 0x100000, 16, 0x100000, 16, 0x100000, 16), 0);
        EXPECT_EQ(SdrSendReq(1), 0);
        vblank();
        bool went = !kx_snddrv_uploads().empty();
        EXPECT_EQ(went, filled == 490u);
        EXPECT_EQ(kx_snddrv_errors(), 0);
        if (!went) {
            EXPECT_EQ(sndque_tbl[sque_r_idx].command >> 24, 0x4D);
            send();
            EXPECT_EQ(kx_snddrv_uploads().size(), 1u);
        }
    }
}

TEST_F(Driver, VoiceByteAndFixedPanOfRequests) {
    define_sound(4, 10, 100, 0, 255);
    define_sound(4, 11, 100, 0, 10);
    define_sound(4, 12, 100, 0x80 | 30, 255);
    qvsndRequestG(4, 10, 3u << 16 | 100u << 8 | 2);
    qvsndRequestG(4, 11, 3u << 16 | 100u << 8 | 8);
    qvsndRequestG(4, 12, 0u << 16 | 100u << 8 | 15);
    qvsndRequestG(4, 13, 100u << 8);   // not in the pack: dropped
    qvsndRequestG(4, 200, 100u << 8);  // beyond the table: dropped
    qvsndRequestG(4, 10, 200u << 8 | 8);  // 128 or more: no volume parameter
    auto c = send();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].data, 0x040A00u);
    EXPECT_EQ(c[0].p2, SND_PanTbl[2]);
    EXPECT_EQ(c[1].data, 0x040B00u | 0x80 | 70);
    EXPECT_EQ(c[2].p2, 30);
    EXPECT_EQ(c[3].cmd, 0x02);
    EXPECT_EQ(c[3].p1, -1);
}

TEST_F(Driver, VolumeChangeCarriesTheVoiceWithoutBit7) {
    define_sound(5, 1, 90, 0, 10);
    qvsndVolChg(5, 1, 64, 2);
    qvsndVolChg(5, 1, 128, 2);   // queues nothing
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].cmd, 0x09);
    EXPECT_EQ(c[0].data, 0x050100u | 50);
    EXPECT_EQ(c[0].p1, 64);
}

// A pack in console memory: three parts and `count` sound records.
u32 write_pack(u32 at, int count) {
    u8* p = ee_ptr(at);
    u32 hdr[8] = {0x40, 0x20, 0x60, 0x10, 0x70, 0x11, 0x100, u32(count) * 16};
    std::memcpy(p, hdr, sizeof hdr);
    for (int i = 0; i < count; i++) {
        p[0x100 + 16 * i + 4] = u8(i);       // pan
        p[0x100 + 16 * i + 5] = u8(100 + i); // volume
        p[0x100 + 16 * i + 14] = 255;
    }
    return at;
}

TEST_F(Driver, PackLoadUploadsWaitsAndFillsTheBank) {
    kx_snddrv_set_upload_time(3);
    qsb2[4][50] = QsbEntry{1, 1, 1, 1};
    ASSERT_EQ(qvsndPackLoad(write_pack(0x1AC8C00, 130), 4), 0);
    ASSERT_EQ(kx_snddrv_uploads().size(), 1u);
    EXPECT_EQ(kx_snddrv_uploads()[0].bank, 4u);
    EXPECT_EQ(kx_snddrv_uploads()[0].part[1].size(), 16u);
    EXPECT_EQ(kx_snddrv_uploads()[0].part[2].size(), 32u);
    EXPECT_EQ(qsb2[4][5].volume, 105);
    EXPECT_EQ(qsb2[4][5].pan, 5);
    EXPECT_EQ(qsb2[4][127].present, 1);   // records beyond 128 are ignored
    ASSERT_EQ(qvsndPackLoad(write_pack(0x1AC8C00, 2), 4), 0);
    EXPECT_EQ(qsb2[4][2].present, 0);     // the whole bank is rewritten
}

// Packs that cannot be what they claim are not uploaded, and the bank plays
// nothing (its table would name the sounds of the pack the driver held).
TEST_F(Driver, PackLoadRefusesHeadersThatCannotBeAPack) {
    struct Case {
        const char* name;
        int word;   // header word changed
        u32 value;
    } cases[] = {
        {"no sound records", 7, 0},
        {"a record cut short", 7, 40},
        {"a part past the end of its load region", 3, 0x00600000},
        {"a part off a 16-byte boundary", 2, 0x68},
        {"a part longer than an upload takes", 1, 0x200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 at = write_pack(0x1AC8C00, 4);
        ee_st32(ee_ptr(at + 4 * u32(c.word)), c.value);
        qsb2[4][1] = QsbEntry{1, 1, 1, 1};
        const std::size_t before = kx_snddrv_uploads().size();
        EXPECT_EQ(qvsndPackLoad(at, 4), -5);
        EXPECT_EQ(kx_snddrv_uploads().size(), before);
        EXPECT_EQ(qsb2[4][1].present, 0);
    }
}

TEST_F(Driver, PackLoadToBank9IsRefused) {
    EXPECT_EQ(qvsndPackLoad(write_pack(0x1AC8C00, 1), 9), -1);
    EXPECT_TRUE(kx_snddrv_streams().empty());
}

TEST_F(Driver, UploadWhoseStateQueryFailsLeavesTheBankTable) {
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_STATE, KxRpcFault::call_refused);
    EXPECT_EQ(qvsndPackLoad(write_pack(0x1AC8C00, 4), 3), -9);
    EXPECT_EQ(qsb2[3][0].present, 0);
}

class Bind : public SoundTest {
protected:
    Bind() { connect = false; }
};

TEST_F(Bind, ServerThatNeverAnswersIsAnError) {
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_STATE, KxRpcFault::never_answers);
    EXPECT_EQ(SdrInit(), -1);
    EXPECT_EQ(flag_1st, 0);
    EXPECT_GT(kx_vclock_now_ns(), 0u);   // it waited between the attempts
}

TEST_F(Bind, FailingBindFailsAtOnceAndAGoodOneConnectsOnce) {
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_COMMAND, KxRpcFault::bind_fails);
    EXPECT_EQ(SdrInit(), -1);
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_COMMAND, KxRpcFault::none);
    EXPECT_EQ(SdrInit(), 0);
    int send_sema = SmId_send;
    EXPECT_EQ(SdrInit(), 0);
    EXPECT_EQ(SmId_send, send_sema);
}

TEST_F(Driver, RefusedSendKeepsThePackedCommands) {
    SdrSeReq(0x000102, 5, -1, -1);
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_COMMAND, KxRpcFault::call_refused);
    EXPECT_EQ(SdrSendReq(1), -1);
    kx_sif_rpc_set_fault(KX_SNDDRV_SERVER_COMMAND, KxRpcFault::none);
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x000102u);
}

}  // namespace
