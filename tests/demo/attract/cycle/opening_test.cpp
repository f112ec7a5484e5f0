// The opening after the boot, nobody at the pads: the logo screens (white
// fading to black, the publisher logo faded in, held and faded out, the
// rights notice alike, each counted in frames), then the two cutscene parts
// and the title driven by their scripts through the interpreter, and the main
// menu taking over with the title kept on screen.
#include "attract_fixture.h"

#include <map>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "demo/opening.h"

namespace {

using Opening = AttractRun;

TEST_F(Opening, LogosCutscenePartsAndTitleThenTheMenuKeepsTheTitle) {
    // Frames spent in each sub-sub-step of the logo step.
    std::map<int, int> spent;
    bool logo_shot = false, notice_shot = false;
    ASSERT_GT(run_until(
                  [&] {
                      const SystemWork& s = *Sys;
                      if (s.mode == 1 && s.step1 == 1 && s.step2 == 1 && s.step3 == 1) spent[s.step4]++;
                      if (!logo_shot && s.step3 == 1 && s.step4 == 2 && s.timer0 == 90) {
                          logo_shot = true;
                          compare("opening_logo");
                      }
                      if (!notice_shot && s.step3 == 1 && s.step4 == 5 && s.timer0 == 90) {
                          notice_shot = true;
                          compare("opening_notice");
                      }
                      return s.step2 == 2 && s.step3 == 1;
                  },
                  kOpeningFrames, "cutscene part 1"),
              0);
    EXPECT_TRUE(logo_shot);
    EXPECT_TRUE(notice_shot);
    // The frame that ends a fade or a hold already shows the next sub-step.
    const std::map<int, int> want = {{0, 18}, {1, 66}, {2, kLogoHoldFrames}, {3, 66},
                                     {4, 66}, {5, kLogoHoldFrames}, {6, 66}};
    EXPECT_EQ(spent, want);
    EXPECT_EQ(count("opening starts"), 1);
    EXPECT_EQ(Sys->demo_no, 10);

    // Part 1: update 0 is the frame after the set-up (one update a frame at
    // 60 Hz); the band clears over 60 updates; the end flag at update 2040.
    int update = -1;
    auto step = [&] {
        frame();
        update++;
    };
    while (update < 1300) step();
    compare("opening_part1_1300");
    while (DemoRNO[7] == 0 && update < 2100) step();
    EXPECT_EQ(update, 2040);
    ASSERT_GT(run_until([] { return Sys->step2 == 3; }, 200, "cutscene part 2"), 0);

    // Part 2: the script raises the flash at 184, 216 and 248; the flow reads
    // the flag before the next update's script step. The end flag at 280.
    ASSERT_GT(run_until([] { return Sys->step3 == 2; }, 20, "part 2's channels"), 0);
    update = -1;
    bool flash_shot = false;
    while (DemoRNO[7] == 0 && update < 400) {
        const int before = count("opening muzzle flash");
        step();
        if (!flash_shot && count("opening muzzle flash") > before) {
            flash_shot = true;
            EXPECT_EQ(update, 185);
            compare("opening_part2_flash");
        }
    }
    EXPECT_TRUE(flash_shot);
    EXPECT_EQ(count("opening muzzle flash"), 3);
    EXPECT_EQ(update, 280);

    // The title: the logo at 1559, its signal lets the script go on 185
    // updates later (the cinema bars start to fade).
    ASSERT_GT(run_until([] { return Sys->step2 == 4 && Sys->step3 == 2; }, 200, "the title"), 0);
    EXPECT_EQ(Sys->demo_no, 11);
    update = -1;
    while (count("title logo spawned") == 0 && update < 1700) step();
    EXPECT_EQ(update, 1559);
    const int spawned = update;
    while (DemoCinescoAlpha_G == 0 && update < 2000) step();
    EXPECT_EQ(update - spawned, 185);
    // Title complete: the title music, then the mask and the hand-over.
    ASSERT_GT(run_until([] { return DemoRNO[7] == 1; }, 800, "the finished title logo"), 0);
    compare("opening_title_logo");
    ASSERT_GT(run_until([] { return Sys->mode == 2; }, 800, "the main menu"), 0);
    // The menu's first frame, over the title kept on screen.
    run(1);
    compare("menu_first");
    EXPECT_EQ(Sys2->title_kept, 1);
    EXPECT_EQ(Sys2->game_kind, 0);
    EXPECT_EQ(count("title hands over to the main menu"), 1);
    EXPECT_EQ(Sys->step1, 0);
    ASSERT_GT(run_until([] { return Sys->step1 == 1 && Sys->step2 == 1; }, 800, "the menu's input"), 0);
}

}  // namespace
