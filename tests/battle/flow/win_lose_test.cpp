// The win/lose check: outside the campaign by the gauges and the clock, in
// the campaign by the mission's condition mask.
#include "rules_fixture.h"

#include "battle/game_clear.h"

namespace {

using WinLose = FlowRules;

TEST_F(WinLose, GaugesAndTheClockOutsideTheCampaign) {
    struct Case {
        const char* what;
        s16 gauge0, gauge1, time_frames;
        s8 result, finish_cam, time_over;
    } cases[] = {
        {"running", 600, 600, 100, 0, 0, 0},
        {"side 1 empty", 600, 0, 100, 1, 1, 0},
        {"side 0 empty", -20, 600, 100, 2, 1, 0},
        {"both empty on one update: side 0 wins", 0, -5, 100, 1, 1, 0},
        {"a gauge beats the time over", 0, 600, 0, 2, 1, 0},
        {"time over", 600, 600, 0, s8(0xfc), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Sys->gauge[0].gauge_now = c.gauge0;
        Sys->gauge[1].gauge_now = c.gauge1;
        Sys->time_frames = c.time_frames;
        Sys->time_sec = 1;
        Sys->finish_unit = &pl_work(1)->obj;
        EXPECT_EQ(GameClearCheck(), c.result);
        EXPECT_EQ(Sys->result, c.result);
        EXPECT_EQ(Sys2->finish_cam, c.finish_cam);
        EXPECT_EQ(Sys->time_over, c.time_over);
        if (c.time_over) {
            EXPECT_EQ(Sys->time_sec, 0);
            EXPECT_EQ(Sys->finish_unit, nullptr);
        }
    }
}

class Campaign : public FlowRules {
protected:
    void SetUp() override {
        FlowRules::SetUp();
        Sys2->game_kind = 2;
        Sys2->local_slot = 0;
        OneWork.faction = 0;
        OneWork.mission_no = 3;
        saved = MisnConvTblR[3];
        MisnConvTblR[3] = MisnConvRec{};
        MisnConvTblR[3].clear_index = 34;   // win bits 0x18, lose bits 0x03
        MisnConvTblR[3].escape_need[1] = 2;
        me = unit(0, 0, true);
        me->obj.vital = 100;
        Sys->gauge[0].gauge_now = Sys->gauge[1].gauge_now = 600;
        Sys->time_frames = 500;
    }
    void TearDown() override { MisnConvTblR[3] = saved; }
    MisnConvRec saved{};
    PlWork* me = nullptr;
};

TEST_F(Campaign, MaskEighteenThreeWinsByEscapesOrTimeAndALossWinsOverAWin) {
    EXPECT_EQ(GameClearCheck(), 0);
    OneWork.target_escaped[1] = 2;   // the enemy's targets escaped: a win
    EXPECT_EQ(GameClearCheck(), 1);
    EXPECT_EQ(OneWork.clear_outcome, 1);
    EXPECT_EQ(OneWork.clear_cond, 3);
    // The player destroyed on the same update: the loss decides.
    me->obj.vital = 0;
    PlWork* enemy = unit(2, 1, false);
    me->obj.last_attacker = &enemy->obj;
    EXPECT_EQ(GameClearCheck(), 2);
    EXPECT_EQ(OneWork.clear_outcome, 2);
    EXPECT_EQ(OneWork.clear_cond, 8);
    EXPECT_EQ(Sys->finish_unit, &me->obj);
    EXPECT_EQ(Sys->finish_attacker, &enemy->obj);
    // The own gauge empty is the next lose condition; time over wins.
    me->obj.vital = 50;
    OneWork.target_escaped[1] = 0;
    Sys->gauge[0].gauge_now = 0;
    EXPECT_EQ(GameClearCheck(), 2);
    EXPECT_EQ(OneWork.clear_cond, 9);
    Sys->gauge[0].gauge_now = 10;
    Sys->time_frames = 0;
    EXPECT_EQ(GameClearCheck(), 1);
    EXPECT_EQ(OneWork.clear_cond, 4);
    EXPECT_EQ(Sys->finish_unit, &me->obj);
}

TEST_F(Campaign, QuittingFromThePauseMenuLosesWithConditionTwelve) {
    OneWork.faction = 1;
    OneWork.mission_no = 3;
    MisnConvTblZ[3].clear_index = 0;
    Sys2->retire = 1;
    EXPECT_EQ(GameClearCheck(), 1);   // the enemy, side 0, wins
    EXPECT_EQ(OneWork.clear_outcome, 2);
    EXPECT_EQ(OneWork.clear_cond, 12);
    EXPECT_EQ(Sys2->finish_cam, 0);
}

// A mission naming a clear condition past the table has no condition.
TEST_F(Campaign, AConditionIndexPastTheTableDecidesNothing) {
    MisnConvTblR[3].clear_index = 200;
    Sys->time_frames = 0;
    me->obj.vital = 0;
    EXPECT_EQ(GameClearCheck(), 0);
}

}  // namespace
