// Ranking and campaign fields read from a card index tables: a damaged save
// image is brought into range field by field and the rest is kept.
#include "results_fixture.h"

#include "battle/one_work.h"
#include "battle/rank_work.h"

namespace {

using SaveRanges = ResultsFixture;

TEST_F(SaveRanges, RankingFieldsOutsideTheirTablesAreHeldAndTheRestKept) {
    std::memset(&RankWork, 0, sizeof RankWork);
    RankRow& r = RankWork.rows[2];
    r.side = 7;
    r.unit_ground = 0x7f;
    r.unit_space = 0x21;   // shown as its own picture row: kept
    r.variant_ground = -2;
    r.variant_space = 5;
    r.grade_count = 300;
    r.points = 1234567;    // drawn as 99999 by the score table, kept here
    r.wins = 13;
    std::memcpy(r.name, "PILOT", 5);
    RankWork.pending[1].unit_ground = -9;
    RankWork.side_wins[0] = -5;
    RankWork.side_wins[1] = 12000;
    EXPECT_EQ(RankWorkCheck(), 8);
    EXPECT_EQ(r.side, 0);
    EXPECT_EQ(r.unit_ground, 0);
    EXPECT_EQ(r.unit_space, 0x21);
    EXPECT_EQ(r.variant_ground, 0);
    EXPECT_EQ(r.variant_space, 0);
    EXPECT_EQ(r.grade_count, 0);
    EXPECT_EQ(r.points, 1234567);
    EXPECT_EQ(r.wins, 13);
    EXPECT_EQ(std::memcmp(r.name, "PILOT", 5), 0);
    EXPECT_EQ(RankWork.pending[1].unit_ground, 0);
    EXPECT_EQ(RankWork.side_wins[0], 0);
    EXPECT_EQ(RankWork.side_wins[1], 9999);
    EXPECT_EQ(RankWorkCheck(), 0);   // a sound record is left alone
}

TEST_F(SaveRanges, CampaignPointsScoreClassAndFactionAreHeld) {
    std::memset(&OneWork, 0, sizeof OneWork);
    OneWork.points = -40;
    OneWork.final_score = 0xffffffffu;
    OneWork.final_rank = 99;
    OneWork.faction = 3;
    OneWork.sorties = 12;
    EXPECT_EQ(OneWorkCheck(), 4);
    EXPECT_EQ(OneWork.points, 0);
    EXPECT_EQ(OneWork.final_score, 99999999u);
    EXPECT_EQ(OneWork.final_rank, 14u);
    EXPECT_EQ(OneWork.faction, 0);
    EXPECT_EQ(OneWork.sorties, 12);
    OneWork.points = 10001;
    EXPECT_EQ(OneWorkCheck(), 1);
    EXPECT_EQ(OneWork.points, 9999);
}

}  // namespace
