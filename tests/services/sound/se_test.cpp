// Sound-effect requests: distance volume, screen pan, option factors, gates,
// warnings, and units without a sound pack.
#include "tests/services/sound/sound_fixture.h"

namespace {

// Checks how a sound-effect request turns into volume and pan, and which conditions drop it. The
// table volume is scaled by distance from the listener camera and then by the option factor, while
// the position on screen picks one of 16 pan columns. Some tests read the word returned by
// CpSnd_comn_se_lp, others the commands that send() gets back from the driver. SetUp replaces the
// base fixture's missing listener with camera 0 and a simple view matrix, so expected values can
// be worked out by hand.
class Se : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Listener camera 0 at the origin; the full-screen view puts a point
        // (x, y, z) at screen x = x / z + 320 with depth w = z.
        Sys->listener_camera = 0;
        f32 (*m)[4] = view_block.view[0].world_screen;
        m[0][0] = 1;
        // Each row holds the factors of one input component, so x becomes x + 2048z and w becomes
        // z. After the divide that is x / z + 2048, where 2048 is the middle of the picture,
        // column 8.
        m[2][0] = 2048;
        m[2][1] = 2048;
        m[2][3] = 1;
        define_sound(1, 7, 100);
        define_sound(1, 21, 80);
        define_sound(1, 30, 100);
        define_sound(3, 2, 100);
    }
};

TEST_F(Se, DistanceVolumeAndPanTable) {
    struct Case {
        const char* what;
        f32 x, z;
        u8 split;
        u32 vol;   // after the option factor 0.9
        u32 col;
    };
    // Volume falls by one step of 127 for every 4 units: at 10 units 125/127 of 100 is 98, times
    // 0.9 gives 88. Columns are 40 pixels wide: x -1950 at depth 10 lies at 320 - 195 = 125,
    // column 3. Positions off the picture, such as -10 or 640, are held to columns 0 and 15.
    const Case cases[] = {
        {"at the camera", 0, 0, 0, 90, 8},           // depth 0 is outside the near limit
        {"4 units ahead", 0, 4, 0, 89, 8},           // 99 x 0.9
        {"centre at 10", 0, 10, 0, 88, 8},           // 98 x 0.9
        {"column 3", -1950, 10, 0, 0, 3},            // far away (distance > 508): volume 0
        {"left of the picture", -3300, 10, 0, 0, 0},
        {"right edge", 3200, 10, 0, 0, 15},
        {"behind the camera", 0, -10, 0, 88, 8},
        {"inside the near limit", 0, 0.5f, 0, 90, 8},
        {"508 units", 0, 508, 0, 0, 8},
        {"split screen far away", -3300, 10, 1, 90, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sys->split_screen = c.split;
        ObjWork h = make_obj(c.x, 0, c.z);
        u32 w = CpSnd_comn_se_lp(obj(h), 30);
        // The volume is in bits 8 to 15 of the returned word and the pan column in the low byte.
        EXPECT_EQ((w >> 8) & 0xFF, c.vol);
        EXPECT_EQ(w & 0xFF, c.col);
    }
}

TEST_F(Se, NoListenerKeepsTheTableVolumeCentred) {
    Sys->listener_camera = -1;
    ObjWork h = make_obj(-3300, 0, 10);
    u32 w = CpSnd_comn_se_lp(obj(h), 30);
    EXPECT_EQ(w, 90u << 8 | 8);
}

TEST_F(Se, OptionFactorsScaleTheTableVolume) {
    // Settings 0 and 4 give the same factor, 0.9. The null object leaves out distance, so only the
    // option changes the result.
    const f32 expect[5] = {90, 60, 70, 80, 90};
    for (int i = 0; i < 5; i++) {
        CS_Option_Work.se_volume = u8(i);
        EXPECT_EQ((CpSnd_comn_se_lp(nullptr, 30) >> 8) & 0xFF, u32(expect[i])) << i;
    }
}

TEST_F(Se, NormalPathDropsSilentRequestsAndSendsTheRest) {
    // 600 units is beyond the 508 where volume reaches 0, so this request never gets to the
    // driver.
    ObjWork far = make_obj(0, 0, 600);
    ObjWork near = make_obj(0, 0, 4, 2);
    CpSnd_comn_se(obj(far), 30);
    CpSnd_comn_se(obj(near), 30);
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x011E00u);
    EXPECT_EQ(c[0].p1, 89);
    EXPECT_EQ(c[0].p2, 64);
}

TEST_F(Se, BattleClearDropsAllButTheConstantPath) {
    ObjWork h = make_obj(0, 0, 4);
    CpSnd_se_pause(1);   // pause menu: the sounds still play
    send();
    CpSnd_comn_se(obj(h), 30);
    EXPECT_EQ(send().size(), 1u);
    Sys2->clearing = 1;
    CpSnd_comn_se(obj(h), 30);
    CpSnd_comn_se_lp(obj(h), 30);
    CpSnd_comn_se_const(obj(h), 30);
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data >> 8, 0x011Eu);
}

TEST_F(Se, PauseStopsEverySoundAndMarksTheLoopsResuming) {
    CpSnd_se_pause(1);
    EXPECT_EQ(qs_w.loop_state, 1);
    EXPECT_EQ(Sys->se_pause, 1);
    CpSnd_se_pause(0);
    EXPECT_EQ(qs_w.zako_state, 2);
    auto c = send();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].cmd, 0x40);
    EXPECT_EQ(c[1].cmd, 0x40);
}

TEST_F(Se, WarningOfAKindSoundsOnceIn60Frames) {
    CpSnd_keikoku(2);
    CpSnd_keikoku(3);   // another kind is independent
    auto c = send();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].p2, SND_PanTbl[0]);
    EXPECT_EQ(c[1].p2, SND_PanTbl[15]);
    // The count goes down in the pump, not at the V-blank: send() above has already let a V-blank
    // pass without using up one of the 60 frames.
    for (int frame = 1; frame <= 59; frame++) {
        CpSnd_stream_intr();   // the pump counts the warnings down (and sends)
        vblank();
    }
    CpSnd_keikoku(2);
    EXPECT_TRUE(send().empty()) << "59 frames later";
    CpSnd_stream_intr();
    vblank();
    CpSnd_keikoku(2);
    EXPECT_EQ(send().size(), 1u) << "60 frames later";
}

TEST_F(Se, UnitWithoutASoundPackMakesNoRequest) {
    for (s8 bank : {s8(-1), s8(9), s8(127)}) {
        ObjWork h = make_obj(0, 0, 4, 0, 0, bank);
        EXPECT_EQ(CpSnd_pl_vo(obj(h), 2), 0u);
        EXPECT_EQ(CpSnd_pl_vo_lp(obj(h), 2), 0u);
        // The volume variant hands back its third argument unchanged, where the other two return
        // 0.
        EXPECT_EQ(CpSnd_pl_vo_vol(obj(h), 2, 5), 5u);
    }
    EXPECT_TRUE(send().empty());
    ObjWork ok = make_obj(0, 0, 4, 1, 0, 3);
    EXPECT_NE(CpSnd_pl_vo(obj(ok), 2), 0u);
    EXPECT_EQ(send().size(), 1u);
}

TEST_F(Se, OutOfAmmunitionClicksOnlyForTheHumanOrTheLocalLinkPlayer) {
    ObjWork cpu = make_obj(0, 0, 4, 1, 1);
    ObjWork human = make_obj(0, 0, 4, 0, 0);
    CpSnd_tamagire(obj(cpu));
    CpSnd_tamagire(obj(human));
    // From here the slot decides instead of the cpu flag: the object in slot 1 clicks and the
    // human in slot 0 is silent. Each half of the test therefore adds one click.
    Sys2->game_kind = 4;
    Sys2->local_slot = 1;
    CpSnd_tamagire(obj(human));
    CpSnd_tamagire(obj(cpu));
    auto c = send();
    ASSERT_EQ(c.size(), 2u);
    for (auto& k : c) {
        EXPECT_EQ(k.data, 0x011500u);
        // With distance applied, 4 units would give 79 x 0.9 = 71, so 72 shows that the position
        // is ignored.
        EXPECT_EQ(k.p1, 72);   // 80 x 0.9, centred, no distance
        EXPECT_EQ(k.p2, 64);
    }
}

TEST_F(Se, OutputModeReachesDriverAndKit) {
    // The driver learns the mode from a queued command, with data 0 for mono, so send() has to run
    // before its state is checked.
    CpSnd_OutPutMode(1);
    auto c = send();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].data, 0x00u);
    EXPECT_FALSE(kx_snddrv_stereo());
    EXPECT_TRUE(kx_adxt_output_mono());
    CpSnd_OutPutMode(0);
    send();
    EXPECT_TRUE(kx_snddrv_stereo());
    EXPECT_FALSE(kx_adxt_output_mono());
}

}  // namespace
