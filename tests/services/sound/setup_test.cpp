// Start-up of the audio software and the sound layer.
#include "tests/services/sound/sound_fixture.h"

namespace {

class Setup : public SoundTest {};

TEST_F(Setup, KitHandlesAreTwoMonoAndOneStereo) {
    ps2CriadxInit();
    adxCreate();
    ASSERT_TRUE(adxt[0] && adxt[1] && adxt[2]);
    EXPECT_EQ(kx_adxt_index(adxt[0]), 0);
    EXPECT_EQ(kx_adxt_index(adxt[2]), 2);
}

TEST_F(Setup, SoundLayerStartUploadsTheCommonAndGruntPacks) {
    adxCreate();
    // The common and grunt packs come from the test disc (their contents: Bank tests).
    CpSnd_Init(1);
    ASSERT_EQ(kx_snddrv_uploads().size(), 2u);
    EXPECT_EQ(kx_snddrv_uploads()[0].bank, 1u);
    EXPECT_EQ(kx_snddrv_uploads()[1].bank, 2u);
    // Output mode (mono) and the stop-all went out with the first upload.
    bool saw_mono = false, saw_stop = false;
    for (auto& c : kx_snddrv_log()) {
        if (c.cmd == 0x42 && c.data == 0) saw_mono = true;
        if (c.cmd == 0x40) saw_stop = true;
    }
    EXPECT_TRUE(saw_mono && saw_stop);
    EXPECT_TRUE(kx_adxt_output_mono());
    EXPECT_EQ(Pl_PackNo_Tbl[0], -1);
    EXPECT_EQ(qs_w.pack_slot[5], -1);
    EXPECT_EQ(qs_w.ch[1].vol, 127.0f);
}

TEST_F(Setup, PumpSendsOncePerFrameWithoutWaiting) {
    adxCreate();
    SdrAllStop();
    CpSnd_stream_intr();
    SdrAllStop();
    CpSnd_stream_intr();   // the first send has not completed: kept for later
    EXPECT_EQ(kx_snddrv_streams().size(), 1u);
    vblank();
    CpSnd_stream_intr();
    EXPECT_EQ(kx_snddrv_streams().size(), 2u);
}

}  // namespace
