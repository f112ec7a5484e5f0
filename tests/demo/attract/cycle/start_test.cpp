// Leaving and entering the attract loop: START in any step reaches the main
// menu with one clean-up (none when the opening hands over in the same
// frame); the end of an arcade game enters at step 0, which shows the score
// ranking when a result entered the table, the side ranking when none did,
// and then the opening with the entry states cleared and the demo turn kept.
#include "attract_fixture.h"

#include "battle/game_main.h"
#include "battle/game_result.h"
#include "battle/rank_work.h"
#include "battle/tutorial.h"
#include "services/keyconf.h"

namespace {

using AttractStart = AttractRun;

// The menu's ranking return: the loop's step 2 (as the menu's idle time-out).
void enter_rankings() {
    DemoReturn();
    Sys->step1 = 2;
}

struct StartCase {
    const char* name;
    u8 step;                   // the attract step START is pressed in
    void (*enter)();           // how the loop gets there (null: the opening after the boot)
    bool (*press_after)();     // START is played on the frame after this holds
    int clean_ups;             // START's clean-up runs this often
};

const StartCase kStartCases[] = {
    {"opening", 1, nullptr, [] { return Sys->step1 == 1 && Sys->step2 == 1; }, 1},
    // The frame before the title's last one: START comes on the frame that
    // sets mode 2.
    {"opening hands over", 1, nullptr,
     [] { return Sys->step1 == 1 && Sys->step2 == 4 && Sys->step3 == 7 && Sys->timer1 == 1; }, 0},
    {"score ranking", 2, enter_rankings, [] { return Sys->step1 == 2 && Sys->step2 == 2; }, 1},
    {"side ranking", 3, enter_rankings, [] { return Sys->step1 == 3 && Sys->step2 == 2; }, 1},
    {"tutorial demo", 5, enter_rankings, [] { return Sys->step1 == 5; }, 1},
    {"play demo", 4, [] { Sys->demo_alt = 1, enter_rankings(); },
     [] { return Sys->step1 == 4 && Sys2->progress == 104; }, 1},
};

TEST_F(AttractStart, StartInAnyStepReachesTheMenuOnce) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        if (c.enter) c.enter();
        ASSERT_GT(run_until(c.press_after, kOpeningFrames, c.name), 0);
        EXPECT_EQ(Sys->step1, c.step);
        const int before = count("attract START");
        pads->play("0 1 start\n");
        frame();
        EXPECT_EQ(Sys->mode, 2);
        EXPECT_EQ(count("attract START") - before, c.clean_ups);
        EXPECT_EQ(Sys->attract_demo, 0);
        EXPECT_EQ(Sys->play_demo, 0);
        ASSERT_GT(run_until([] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, 800,
                            "the menu's input"),
                  0);
        // Back to the loop's opening for the next case.
        DemoReturn();
        frame();
    }
    // The play demo chosen and interrupted still advanced the index.
    EXPECT_EQ(Sys->play_demo_no, 1);
}

struct ArcadeEndCase {
    const char* name;
    s32 points;                       // the player's pending score
    std::vector<u8> steps;            // the attract steps shown, in order
};

TEST_F(AttractStart, AfterAnArcadeGameTheRankingsThenTheOpening) {
    const ArcadeEndCase cases[] = {
        {"entered the table", 5000, {2, 3, 1}},
        {"not entered", 0, {3, 1}},
    };
    for (const ArcadeEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The game's end: the pending entry goes into the table (or not), the
        // arcade flow leaves for the attract loop at step 0.
        RankWork.pending[0].rank_points = c.points;
        RankEntrySet(0);
        EXPECT_EQ(Sys->rank_entry_state[0], c.points ? 3 : 1);
        Sys->stage_no = 7;
        Sys2->cur_group = 3;
        game_task_exit();
        std::vector<u8> steps;
        frame();
        EXPECT_EQ(Sys->stage_no, 0);   // step 0 clears the game's halves
        EXPECT_EQ(Sys2->cur_group, 0);
        EXPECT_EQ(Sys2->progress, 64);
        steps.push_back(Sys->step1);
        ASSERT_GT(run_until(
                      [&] {
                          if (Sys->step1 != steps.back()) steps.push_back(Sys->step1);
                          return Sys->step1 == 1;
                      },
                      3000, "the opening"),
                  0);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Sys->rank_entry_state[0], 0);
        EXPECT_EQ(Sys->rank_entry_state[1], 0);
        EXPECT_EQ(Sys->demo_alt, 0);        // no demo was chosen
        EXPECT_EQ(Sys->play_demo_no, 0);    // nor set up
        // START leaves the opening for the menu (the opening's own end is the
        // cycle's and the opening's runs).
        pads->play("0 1 start\n");
        ASSERT_GT(run_until([] { return Sys->mode == 2; }, 20, "the main menu"), 0);
        ASSERT_GT(run_until([] { return Sys->step1 == 1 && Sys->step2 == 1; }, 800, "the menu's input"), 0);
    }
    EXPECT_EQ(count("RankDemo1 loads the ranking pack"), 1);   // only when the score ranking did not
}

}  // namespace
