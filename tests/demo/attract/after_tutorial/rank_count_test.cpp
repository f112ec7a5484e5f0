// The two ranking screens of the attract loop from a started machine: each
// counts its 600 frames only once its fade-in is over, then fades out; the
// side ranking follows the score ranking on the pictures it loaded and hands
// over to the demo whose turn it is.
#include <gtest/gtest.h>

#include "demo/rank_demo.h"
#include "engine/fade.h"
#include "tests/demo/tutorial/started_machine.h"

namespace {

using RankingScreens = StartedMachine;

TEST_F(RankingScreens, EachCountsItsSixHundredFramesFromTheEndOfItsFadeIn) {
    start(0);
    enter_step(2);   // as the menu's idle time-out enters the loop
    for (u8 step : {2, 3}) {
        SCOPED_TRACE(int(step));
        int frames = 0;
        for (; frames < 600 && !(Sys->step1 == step && Sys->step2 == 2); frames++) main_loop_frame();
        ASSERT_EQ(Sys->step1, step);
        ASSERT_EQ(Sys->step2, 2) << "the ranking's fade-in";
        // The fade-in: the count stands until the frame the fade is over.
        int fade_in = 0;
        while (Sys->timer0 == kRankDemoFrames && fade_in < 100) {
            main_loop_frame();
            fade_in++;
        }
        EXPECT_GT(fade_in, 8);
        EXPECT_EQ(FadeAlpha, 0);
        EXPECT_EQ(Sys->timer0, kRankDemoFrames - 1);
        // Then one count a frame: the fade-out begins with the 600th.
        int counted = 1;
        while (Sys->step2 == 2 && counted < 700) {
            main_loop_frame();
            counted++;
        }
        EXPECT_EQ(counted, kRankDemoFrames);
        EXPECT_EQ(Sys->step2, 3);
    }
    // The side ranking's fade-out ends in the demo whose turn it is: the
    // tutorial's first after start-up.
    for (int i = 0; i < 100 && Sys->step1 == 3; i++) main_loop_frame();
    EXPECT_EQ(Sys->step1, 5);
    EXPECT_EQ(Sys->demo_alt, 1);
}

}  // namespace
