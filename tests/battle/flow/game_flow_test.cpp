// The arcade flow's transitions on their own: a challenger during the
// stand-by scene, a quit from the pause menu, and the ways on after a battle
// end (the next round, the versus winner's own course, the ending).
#include "rules_fixture.h"

#include "battle/game_main.h"
#include "engine/fade.h"
#include "engine/startup.h"
#include "platform/memory.h"
#include "services/pad.h"

namespace {

// Puts the system by hand into a given step of a running arcade game, runs the flow through
// game_main, and checks which step, progress value and course fields it leaves behind. Set-up
// leaves player 0 alone on side 0. Most tests call game_main directly, while the battle-end ones
// go through end_battle; the stand-by test calls its check without the flow.
class GameFlow : public FlowRules {
protected:
    void SetUp() override {
        ee_memory_reset();
        ps2_work_init();
        FlowRules::SetUp();
        // These fields come after the base set-up, which initialises the system work they live in.
        Sys->mode = 3;
        Sys->step1 = 1;
        Sys->entry_mask = 1;
        Sys2->pl_side[0] = 0;
        Sys->side_humans[0] = 1;
    }
    // The pad state is global, so a START left pressed would reach the next test.
    void TearDown() override { Psw[0].press = Psw[1].press = 0; }
    // Runs the battle end's last step until the flow has moved on.
    void end_battle(s8 result, s8 path0, s8 path1 = -1) {
        Sys->result = result;
        Sys->step2 = 8;
        Sys->step4 = 3;
        Sys->step6 = u8(path0);
        Sys->step7 = path1;
        FadeInit(1, 8);
        // The cap of 100 frames makes a stuck flow fail in the caller's expectations instead of
        // hanging.
        for (int f = 0; f < 100 && Sys->step2 == 8 && Sys->step1 == 1; f++) game_main();
    }
};

TEST_F(GameFlow, AChallengerDuringTheStandbySceneKeepsItsCinemaBars) {
    Sys2->progress = 103;
    Sys->step2 = 6;
    Sys2->entry_block = 0;
    Psw[1].press = SW_START;
    game_main();
    EXPECT_EQ(Sys2->progress, 111);
    EXPECT_EQ(Sys->step2, 10);
    EXPECT_EQ(Sys->standby, 1);
    // Masks hold one bit per player: player 0's 1 plus the challenger's 2 gives 3.
    EXPECT_EQ(Sys->entry_mask, 3);
    EXPECT_EQ(Sys2->player_mask, 2);
    EXPECT_EQ(Sys->hud_off, 1);
    EXPECT_EQ(Sys->step4, 1);   // the challenger screen ran its first step
}

TEST_F(GameFlow, AQuitFromThePauseMenuLeavesForTheMainMenu) {
    Sys->step2 = 7;
    Sys->dual_play = Sys->split_screen = 1;
    Sys2->quit_req = 1;
    game_main();
    EXPECT_EQ(Sys->mode, 2);
    EXPECT_EQ(Sys->step1, 0);
    EXPECT_EQ(Sys->step2, 0);
    EXPECT_EQ(Sys->dual_play, 0);
    EXPECT_EQ(Sys->split_screen, 0);
}

TEST_F(GameFlow, AWinnerGoesOnToTheNextColumnOfHisCourse) {
    Sys2->side_group[0] = 3;
    Sys2->side_round[0] = 1;
    Sys->stage_no = 8;
    end_battle(1, 2);
    EXPECT_EQ(Sys2->progress, 101);
    EXPECT_EQ(Sys->step2, 4);
    EXPECT_EQ(Sys2->cur_round, 2);
    EXPECT_EQ(Sys2->side_round[0], 2);
}

TEST_F(GameFlow, TheVersusWinnerResumesHisOwnCourse) {
    Sys2->versus = 1;
    Sys2->side_group[0] = 2;
    Sys2->side_round[0] = 4;
    Sys2->side_group[1] = 3;
    Sys2->side_round[1] = 1;
    // Starts at the limit, so one more win counted would show as 99.
    Sys2->side_vs_wins[1] = 98;
    Sys2->vs_stage = 5;
    Sys2->pl_side[1] = 1;
    // Result 2 is side 1's win. Its stored course 3, column 1 comes back unchanged, without the
    // step to the next column that an ordinary win makes, while the loser's course is cleared.
    end_battle(2, 1, 2);
    EXPECT_EQ(Sys2->progress, 101);
    EXPECT_EQ(Sys2->side_group[0], -1);
    EXPECT_EQ(Sys2->side_round[0], 0);
    EXPECT_EQ(Sys2->side_vs_wins[1], 98);   // held at 98
    EXPECT_EQ(Sys2->vs_stage, -1);
    EXPECT_EQ(Sys2->player_side, 1);
    EXPECT_EQ(Sys2->cur_group, 3);
    EXPECT_EQ(Sys2->cur_round, 1);
    EXPECT_EQ(Sys2->versus, 0);
}

TEST_F(GameFlow, WinningStageElevenEndsTheGameWithTheRankingEntry) {
    Sys->stage_no = 11;
    // The ranking was zeroed in set-up, so 7000 points earn a place and entry state 3.
    RankWork.pending[0].rank_points = 7000;
    end_battle(1, 2);
    EXPECT_EQ(Sys2->progress, 110);
    EXPECT_EQ(Sys->step2, 9);
    EXPECT_EQ(Sys->rank_entry_state[0], 3);
    game_main();
    EXPECT_EQ(Sys->step1, 2);
    EXPECT_EQ(Sys->step2, 0);
}

TEST_F(GameFlow, StandbyOnlyAtACoursesStartOnItsStagesForNewPlayers) {
    // The first row is the base case; each row expecting 0 changes one field of it, so each
    // condition is shown to block the scene by itself.
    const struct {
        s8 stage, column, versus, seen;
        s8 want;
    } cases[] = {{7, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {8, 0, 0, 0, 0}, {7, 1, 0, 0, 0}, {7, 0, 1, 0, 0}, {7, 0, 0, 1, 0}};
    for (auto c : cases) {
        Sys->stage_no = c.stage;
        Sys2->cur_round = c.column;
        Sys2->versus = c.versus;
        Sys2->standby_seen = c.seen;
        EXPECT_EQ(StandbyCheck(), c.want) << int(c.stage) << " " << int(c.column);
        EXPECT_EQ(Sys2->standby_on, c.want);
    }
}

}  // namespace
