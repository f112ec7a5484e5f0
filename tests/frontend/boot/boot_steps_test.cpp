// The boot steps: language, TV setting with its 60 Hz test, the logo and the
// hand-over, driven frame by frame with pad presses.
#include <filesystem>
#include <cstring>

#include "engine/fade.h"
#include "world/work.h"
#include "fixture.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "host/input.h"

#include <cstdio>
#include <string>

namespace {

class Boot : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        BgLoadInit();
        WorkInitAll();
        DemoLanguage = 1;
        n_main_loop_start();
        std::memset(Tsw, 0, sizeof Tsw);
    }
    // One boot frame with the buttons newly pressed on pad 0, and its V-blank
    // (background reads take their V-blanks).
    void frame(u16 press = 0) {
        Tsw[0].press = press;
        main_loop();
        BgLoad();
        Tsw[0].press = 0;
        kx_vclock_advance_to_vblank();   // background reads end on V-blanks
    }
    // Frames until the step byte or the phase byte reaches a value.
    void run_until(u8 step, s32 phase = -1, int limit = 2000) {
        for (int i = 0; i < limit; i++) {
            if (Sys->step1 == step && (phase < 0 || Sys->step2 == phase)) return;
            frame();
        }
        FAIL() << "step " << int(step) << " phase " << phase << " not reached; at step " << int(Sys->step1)
               << " phase " << int(Sys->step2);
    }
    // Through the language step, deciding on the start language.
    void pass_language() {
        run_until(0, 3);
        frame(SW_CROSS);
        run_until(1);
    }
    // To the TV-setting menu and a choice of entry `entry` (0 50 Hz, 1 60 Hz, 2 test).
    void choose_tv(int entry) {
        run_until(1, 3);
        for (int i = 0; i < entry; i++) frame(SW_DOWN);
        ASSERT_EQ(Sys->step4, entry);
        frame(SW_CROSS);
    }
};

TEST(BootLanguage, HostCodesThreeAndFourSwap) {
    const u16 host[] = {0, 1, 2, 3, 4, 5, 0xffff};
    const u8 cursor[] = {0, 1, 2, 4, 3, 0, 0};
    for (size_t i = 0; i < sizeof host / sizeof host[0]; i++)
        EXPECT_EQ(boot_language_from_host(host[i]), cursor[i]) << "host " << host[i];
}

TEST_F(Boot, LanguageStartsAtTheHostsChoiceAndDecideKeepsTheCursor) {
    DemoLanguage = 3;
    frame();
    EXPECT_EQ(Sys->step4, 4);
    EXPECT_EQ(CS_Language, 4);
    EXPECT_EQ(Sys->language, 4);
    run_until(0, 3);
    frame(SW_DOWN);   // wraps from the last language to the first
    EXPECT_EQ(Sys->step4, 0);
    frame(SW_UP);
    frame(SW_UP);
    frame(SW_CROSS);
    EXPECT_EQ(CS_Language, 3);
    EXPECT_EQ(Sys->language, 3);
    run_until(1);
    EXPECT_EQ(Sys->step2, 0);
    EXPECT_EQ(Sys->step7, 0);
}

TEST_F(Boot, SixtyHertzTestCountsDownThenFallsBackToPal) {
    pass_language();
    choose_tv(2);
    run_until(1, 6);
    frame();   // the first test frame switches to 60 Hz
    EXPECT_EQ(Sys->ntsc, 1);
    EXPECT_EQ(PalSyncChgFlag, 1);
    EXPECT_EQ(Sys->timer1, 300);
    PalSyncChgFlag = 0;
    int frames = 0;
    while (Sys->step2 == 6 && frames < 400) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(Sys->step2, 1);   // the choice is asked again
    EXPECT_EQ(Sys->ntsc, 0);
    EXPECT_EQ(PalSyncChgFlag, 1);
    EXPECT_EQ(Sys->step1, 1);
}

TEST(BootSyncTest, CountdownShowsZeroThenFiveDownToOne) {
    struct Case {
        s32 timer;
        int digit;
    };
    const Case cases[] = {{300, 0}, {299, 5}, {240, 5}, {239, 4}, {60, 2}, {59, 1}, {1, 1}};
    for (const Case& c : cases) EXPECT_STREQ(sync_test_count_text(c.timer), timer_str_tbl[c.digit]) << c.timer;
    EXPECT_STREQ(timer_str_tbl[0], "\x82\x4f");   // full-width 0
}

TEST_F(Boot, ChoosingTheSettingInEffectLeavesTheDisplayAlone) {
    struct Case {
        u8 flag_before;
        int entry;
        u8 change;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << int(c.flag_before) << " entry " << c.entry);
        SetUp();
        pass_language();
        Sys->ntsc = c.flag_before;
        PalSyncChgFlag = 0;
        choose_tv(c.entry);
        run_until(2);
        EXPECT_EQ(PalSyncChgFlag, c.change);
        EXPECT_EQ(Sys->ntsc, c.entry);
    }
}

TEST_F(Boot, SoftResetIsRefusedUntilTheLogoEnds) {
    auto reset_combination = [] {
        Psw[0].held = SW_SELECT | SW_START;
        Psw[0].press = SW_START;
        int r = CS_SoftResetCheck();
        Psw[0].held = Psw[0].press = 0;
        return r;
    };
    pass_language();
    choose_tv(0);
    run_until(2);
    int logo_frames = 0;
    while (Sys->step1 == 2 && logo_frames < 1000) {
        EXPECT_EQ(reset_combination(), 0) << "logo frame " << logo_frames;
        if (Sys->step2 == 5) logo_frames += 0;
        frame();
        logo_frames++;
    }
    EXPECT_EQ(CS_ResetReq, 0u);
    ASSERT_EQ(Sys->step1, 3);
    EXPECT_EQ(reset_combination(), 1);
    EXPECT_EQ(CS_ResetReq, 1u);
    CS_ResetReq = 0;
}

TEST_F(Boot, LogoHoldsForItsFramesAndHandsOverToTheAttractMode) {
    pass_language();
    choose_tv(0);
    run_until(2, 5);
    int held = 0;
    while (Sys->step2 == 5) {
        frame();
        held++;
    }
    EXPECT_EQ(held, 120);
    run_until(3);
    g_trace.clear();
    frame();
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(Sys->step1, 0);
    EXPECT_EQ(Ps2_w->draw_pass_flags, 0u);
    frame();
    bool attract = false;
    for (const TraceEvent& e : g_trace) attract |= e.name == "MainDemo";
    EXPECT_TRUE(attract);
}

}  // namespace

namespace {

// The whole program path of a player's input: an input script through the
// host's script backend, the pad library, the frame loop and the game task,
// moving the language cursor of the first boot screen.
TEST_F(BootFixture, InputScriptMovesTheLanguageCursor) {
    const std::string path = (std::filesystem::temp_directory_path() / ("kx_cursor_script_" + std::to_string(::getpid()) + ".txt")).string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("# two presses of down on pad 1\n60 1 down\n80 1 down\n", f);
    std::fclose(f);
    std::string err;
    auto backend = input_create(InputKind::kScript, path, &err);
    std::filesystem::remove(path);
    ASSERT_TRUE(backend) << err;
    input_install(std::move(backend));
    DemoLanguage = 0;
    Task_execute(0, Init_task);
    s32 cursor_before = -1;
    for (int frame = 0; frame < 120; frame++) {
        main_loop_frame();
        if (frame == 50) cursor_before = Sys->step4;
    }
    input_install(nullptr);
    EXPECT_EQ(Sys->step1, 0);        // still the language screen
    EXPECT_EQ(cursor_before, 0);
    EXPECT_EQ(Sys->step4, 2);      // two languages down
}

}  // namespace
