// Difficulty tracking: the bounds, the side values, the fight-time and the
// battle-end steps, and the settings read from a saved image.
#include "rules_fixture.h"

#include "battle/game_body.h"
#include "battle/game_main.h"

namespace {

using Difficulty = FlowRules;

void settings(s8 difficulty, s8 column) {
    Sys->opt_difficulty = difficulty;
    nando_init();
    Sys2->cur_round = column;
    stage_nando_ck();
}

TEST_F(Difficulty, RaisesAndLoweringsKeepTheBoundsAndTheRange) {
    settings(4, 0);   // bounds 0..12
    unit(0, 0, true, 10);
    pl_nando_up(0, 5);
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 12);
    EXPECT_EQ(Sys2->pl_level[0], 12);
    pl_nando_down(0, 30);
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 0);
    // Column 12 at difficulty 7: 8..31; a raise past 31 stays in five bits.
    settings(7, 12);
    pl_work(0)->cfg.unit_level = 30;
    pl_nando_up(0, 3);
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 31);
    pl_nando_down(0, 30);
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 8);
    // A versus battle stores in the versus value.
    Sys2->versus = 1;
    pl_nando_up(0, 1);
    EXPECT_EQ(Sys2->pl_level_vs[0], 9);
    EXPECT_EQ(Sys2->pl_level[0], 8);
}

TEST_F(Difficulty, SideValuesAreTheHumansMeanOrTheCpuValueWithinTheBounds) {
    // Difficulty 0, first column: the CPU side's 10 is brought down to 4.
    settings(0, 0);
    unit(0, 0, true, 3);
    unit(1, 0, true, 4);
    unit(2, 1, false, 31);
    team_nando_ck();
    EXPECT_EQ(NandoWork.side_level[0], 3);
    EXPECT_EQ(NandoWork.side_level[1], 4);
    // Difficulty 6 gives a CPU side 0, raised to the column's minimum.
    settings(6, 6);
    team_nando_ck();
    EXPECT_EQ(NandoWork.side_level[1], 3);
}

TEST_F(Difficulty, AJoiningHumanStartsFromTheValueOfHisKindOfGame) {
    Sys->opt_difficulty = 7;
    nando_init();
    Sys->entry_mask = 3;
    nando_pl_set(1);
    EXPECT_EQ(Sys2->pl_level[1], 12);
    EXPECT_EQ(Sys2->pl_level_vs[1], 7);
    nando_pl_set(2);   // not taking part
    EXPECT_EQ(Sys2->pl_level[2], 0);
}

TEST_F(Difficulty, UnbalancedLineUpsMoveBothSidesOnceTheHumansChange) {
    settings(3, 6);   // 0..17
    unit(0, 0, true, 10);
    unit(1, 0, true, 10);
    unit(2, 1, true, 10);
    humans(2, 1);
    Sys2->prev_side_humans[0] = 2;
    Sys2->prev_side_humans[1] = 1;
    stage_nando_ck();   // same line-up as before: no change
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 10);
    Sys2->prev_side_humans[1] = 0;
    stage_nando_ck();   // difference 1: step 2
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 12);
    EXPECT_EQ(pl_work(1)->cfg.unit_level, 12);
    EXPECT_EQ(pl_work(2)->cfg.unit_level, 8);
}

TEST_F(Difficulty, FightStepActsOnTheSecondUpdateThenEverySixteen) {
    settings(4, 12);   // kills of human-piloted units raise by 1 from the first counter position
    PlWork* u = unit(0, 0, true, 0);
    humans(1, 0);
    u->kill_count[0][0] = 8;
    NandoWork.nando_tick = 30;   // as the battle set-up leaves it
    std::vector<int> raised;
    for (int n = 1; n <= 40; n++) {
        const s8 before = u->cfg.unit_level;
        game_nando_ck();
        if (u->cfg.unit_level != before) raised.push_back(n);
    }
    EXPECT_EQ(raised, (std::vector<int>{2, 18, 34}));
    EXPECT_EQ(u->up_count2, 3);
    // Humans on both sides: no fight step.
    humans(1, 1);
    NandoWork.nando_tick = 15;
    game_nando_ck();
    EXPECT_EQ(u->up_count2, 3);
}

TEST_F(Difficulty, BattleEndStepsByGaugeAndTimeLeft) {
    settings(7, 12);   // 8..31
    Sys2->time_limit_no = 4;   // no limit: 210 s kept, the last time column
    Sys->time_sec = 210;
    PlWork* u = unit(0, 0, true, 10);
    humans(1, 0);
    Sys->gauge[0] = {600, 600, 600};
    Sys->result = 1;
    clear_nando_ck();
    EXPECT_EQ(u->cfg.unit_level, 10 + 4 + 1);
    // A loser keeps his value; after a time over nobody loses.
    Sys->result = 2;
    clear_nando_ck();
    EXPECT_EQ(u->cfg.unit_level, 15);
    Sys->result = s8(0xfc);
    Sys->time_sec = 0;
    Sys->gauge[0].gauge_now = 0;
    clear_nando_ck();   // steps 3 and 0
    EXPECT_EQ(u->cfg.unit_level, 18);
}

// Both gauges emptied on one update: side 0 wins with its own gauge at 0; a
// gauge the damage left below 0 still reads the first column.
TEST_F(Difficulty, AWinnerWithAnEmptyGaugeReadsTheFirstGaugeColumn) {
    settings(7, 12);
    Sys2->time_limit_no = 0;
    Sys->time_sec = 0;
    PlWork* u = unit(0, 0, true, 10);
    humans(1, 0);
    Sys->gauge[0] = {600, -150, 0};
    Sys->result = 1;
    clear_nando_ck();
    EXPECT_EQ(u->cfg.unit_level, 10 + 3 + 0);
}

TEST_F(Difficulty, VersusWinnersGainOneAndNothingElse) {
    settings(7, 12);
    PlWork* a = unit(0, 0, true, 10);
    PlWork* b = unit(1, 1, true, 10);
    humans(1, 1);
    Sys->result = 2;
    Sys->gauge[1] = {600, 600, 600};
    clear_nando_ck();
    EXPECT_EQ(a->cfg.unit_level, 10);
    EXPECT_EQ(b->cfg.unit_level, 11);
}

// The option copies come from a saved image: out of range they are brought
// into their tables.
TEST_F(Difficulty, SavedSettingsOutOfRangeStayInTheTables) {
    struct Case {
        s8 difficulty, timer;
        s8 want_difficulty, want_timer;
    } cases[] = {{9, 7, 7, 4}, {-3, -1, 0, 0}, {100, 4, 7, 4}, {2, 3, 2, 3}};
    for (const Case& c : cases) {
        SetUp();
        Sys->opt_difficulty = c.difficulty;
        Sys->opt_timer = c.timer;
        Sys2->game_kind = 0;
        Sys->step2 = 0;
        game_init();
        EXPECT_EQ(Sys->difficulty, c.want_difficulty) << int(c.difficulty);
        EXPECT_EQ(Sys2->time_limit_no, c.want_timer) << int(c.timer);
        EXPECT_EQ(NandoWork.level_max, nando_init_tbl[c.want_difficulty][4]);
        GameTimerSet();
        EXPECT_EQ(Sys->time_sec, limit_time_tbl[c.want_timer]);
    }
}

}  // namespace
