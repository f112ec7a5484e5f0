// Scores, ranks, grades and the ranking entry; the challenger's START and
// the skip buttons.
#include "rules_fixture.h"

#include "battle/game_result.h"
#include "services/pad.h"

namespace {

using Results = FlowRules;

// A ranking whose rows hold 8000, 7000, ... 1000 points, numbered 1 to 8.
void ranking() {
    for (int i = 0; i < kRankRows; i++) {
        RankWork.rows[i].number = u8(i + 1);
        RankWork.rows[i].points = 8000 - 1000 * i;
    }
}

TEST_F(Results, AnEntryGoesAboveEqualPointsAndPushesTheLastRowOut) {
    ranking();
    RankPending& p = RankWork.pending[1];
    p.rank_points = 6000;
    p.side = 1;
    p.unit_ground = 4;
    p.weapon_ground = 1;
    p.variant_ground = 0;
    p.unit_space = 4;
    p.weapon_space = 0;
    p.variant_space = 2;
    p.wins = 3;
    p.destroyed = 12;
    p.grade_points = 2400;
    std::memcpy(p.name, "\x82\x60\x82\x61", 4);
    RankEntrySet(1);
    EXPECT_EQ(Sys->rank_entry_state[1], 3);
    EXPECT_EQ(Sys->rank_entry_pos[1], 2);
    const RankRow& r = RankWork.rows[2];
    EXPECT_EQ(r.number, 3);   // the number of the place is kept
    EXPECT_EQ(r.points, 6000);
    EXPECT_EQ(r.variant_ground, 3);   // type 4 with weapon set 1 shows as variant 3
    EXPECT_EQ(r.variant_space, 2);
    EXPECT_EQ(r.grade_count, 3);
    EXPECT_EQ(r.wins, 3);
    EXPECT_EQ(r.destroyed, 12);
    EXPECT_EQ(std::memcmp(r.name, p.name, 16), 0);
    EXPECT_EQ(RankWork.rows[3].points, 6000);   // the old row, moved down with its number
    EXPECT_EQ(RankWork.rows[3].number, 3);
    EXPECT_EQ(RankWork.rows[7].points, 2000);   // 1000 is gone
}

TEST_F(Results, ZeroPointsOrTooFewStayOutOfTheRanking) {
    ranking();
    const struct RankWork before = RankWork;
    RankEntrySet(0);
    EXPECT_EQ(Sys->rank_entry_state[0], 1);
    RankWork.pending[0].rank_points = 999;
    RankEntrySet(0);
    EXPECT_EQ(Sys->rank_entry_state[0], 1);
    RankWork.pending[0].rank_points = 0;
    EXPECT_EQ(std::memcmp(&before, &RankWork, sizeof RankWork), 0);
    // The last row's points are enough for the last place.
    RankWork.pending[0].rank_points = 1000;
    RankEntrySet(0);
    EXPECT_EQ(Sys->rank_entry_pos[0], 7);
}

TEST_F(Results, GradeCountFollowsTheThresholdsInOrder) {
    const struct {
        s32 points;
        s16 grades;
    } cases[] = {{0, 0}, {599, 0}, {600, 1}, {1199, 1}, {19200, 6}, {50000, 6}};
    for (auto c : cases) {
        SetUp();
        RankWork.pending[0].rank_points = 1;
        RankWork.pending[0].grade_points = c.points;
        RankEntrySet(0);
        EXPECT_EQ(RankWork.rows[0].grade_count, c.grades) << c.points;
    }
}

class Scores : public Results {
protected:
    void SetUp() override {
        Results::SetUp();
        u = unit(0, 0, true, 0, 0x02);
        Sys2->time_limit_no = 0;
    }
    PlWork* u = nullptr;
};

TEST_F(Scores, HitEvasionTimeAndFinishPointsRaiseTheRank) {
    u->shots = 10;
    u->hits = 9;           // 90 %: 648 points
    u->aimed_at = 10;
    u->aimed_hits = 1;
    u->stray_hits = 2;     // 75 %: 281 points
    Sys2->battle_time = 45 * 60;   // 150 points within 120 s
    Sys->finish_attacker = &u->obj;
    u->obj.root_slot = 0;
    u->obj.damage_dealt = 700;
    ResultDataSet();
    EXPECT_EQ(u->score_gain, 648 + 281 + 150 + 100);
    EXPECT_EQ(u->cfg.rank_points, 1179);
    EXPECT_EQ(u->cfg.pilot_rank, 2);
    EXPECT_EQ(Sys2->pl_rank[0], 2);
    EXPECT_EQ(u->cfg.wq_grade, 1);   // 90 / 75 passes the first pair only
    EXPECT_EQ(Sys2->score_gain, 1179);
    EXPECT_EQ(u->res_attacks, 10);
    EXPECT_EQ(u->res_hits, 9);
}

TEST_F(Scores, NoAttacksNothingAimedADestroyedPilotAndLostPoints) {
    u->obj.damage_dealt = 5000;
    u->score_loss = 5000;   // more given away than earned: no rank points
    u->cfg.rank_points = 700;
    Sys2->battle_time = 200 * 60;
    ResultDataSet();
    EXPECT_EQ(u->score_gain, 0);
    EXPECT_EQ(u->cfg.rank_points, 700);
    EXPECT_EQ(u->cfg.pilot_rank, 1);
    EXPECT_EQ(u->cfg.wq_grade, 0);
    EXPECT_EQ(Sys2->score_gain, 0);
    // Perfect rates, but destroyed in the battle: grade 0.
    u->shots = u->hits = 4;
    u->aimed_at = 3;
    u->loss_count = 1;
    ResultDataSet();
    EXPECT_EQ(u->cfg.wq_grade, 0);
    u->loss_count = 0;
    ResultDataSet();
    EXPECT_EQ(u->cfg.wq_grade, 6);
    // In the campaign nothing aimed counts as full evasion, but fewer than
    // ten attacks give no grade; no points are added there.
    Sys2->game_kind = 2;
    u->aimed_at = 0;
    const s32 gain = u->score_gain;
    ResultDataSet();
    EXPECT_EQ(u->cfg.wq_grade, 0);
    u->shots = u->hits = 10;
    ResultDataSet();
    EXPECT_EQ(u->cfg.wq_grade, 6);
    EXPECT_EQ(u->score_gain, gain);
}

TEST_F(Scores, PendingEntryCollectsTheBattlesOfAnArcadeGame) {
    Sys2->pl_side[0] = 0;
    Sys2->pl_unit[0] = 4;
    Sys2->pl_weapon[0] = 1;
    u->kill_count[0][1] = 2;
    u->kill_count[1][5] = 3;
    u->cfg.wq_grade = 3;
    u->cfg.rank_points = 900;
    Sys->result = 1;
    RankingDataSet(0);
    RankingDataSet(0);
    const RankPending& p = RankWork.pending[0];
    EXPECT_EQ(p.destroyed, 10);
    EXPECT_EQ(p.wins, 2);
    EXPECT_EQ(p.grade_points, 1600);
    EXPECT_EQ(p.rank_points, 900);
    EXPECT_EQ(p.unit_ground, 4);
    EXPECT_EQ(p.weapon_ground, 1);
    // Not in a versus battle, not outside the arcade game, a time over is no win.
    Sys->result = s8(0xfc);
    RankingDataSet(0);
    EXPECT_EQ(p.wins, 2);
    Sys2->versus = 1;
    RankingDataSet(0);
    EXPECT_EQ(p.destroyed, 15);
}

TEST_F(Results, AChallengersStartWaitsForTheGateAndPlayersOwnStartIsNone) {
    Sys->entry_mask = 1;
    Sys2->entry_block = 1;
    Psw[0].press = SW_START;
    Psw[1].press = SW_START;
    EXPECT_EQ(GameEntryCheck(2), 0);
    EXPECT_EQ(Sys2->entry_req, 2);
    Psw[0].press = Psw[1].press = 0;
    EXPECT_EQ(GameEntryCheck(2), 0);
    Sys2->entry_block = 0;
    EXPECT_EQ(GameEntryCheck(2), 2);
    EXPECT_EQ(Sys2->entry_req, 0);
    EXPECT_EQ(GameEntryCheck(2), 0);
    // Paused: no request is taken.
    CS_Pause_Work.state = 1;
    Psw[1].press = SW_START;
    EXPECT_EQ(GameEntryCheck(2), 0);
    EXPECT_EQ(Sys2->entry_req, 0);
    CS_Pause_Work.state = 0;
    Psw[1].press = 0;
}

TEST_F(Results, SkipButtonsOfTakingPartPlayersOnly) {
    Sys->entry_mask = 2;
    Tsw[0].press = SW_CROSS;
    EXPECT_EQ(GameCutCheck(), 0);
    for (u16 b : {SW_START, SW_CROSS, SW_TRIANGLE, SW_CIRCLE, SW_SQUARE}) {
        Tsw[1].press = b;
        EXPECT_EQ(GameCutCheckSub(1), 1) << b;
    }
    Tsw[1].press = SW_L1;
    EXPECT_EQ(GameCutCheck(), 0);
    Tsw[0].press = Tsw[1].press = 0;
}

}  // namespace
