// A ranking record read from a card with fields outside the tables the
// ranking screens index (sides, unit types, variants, class, win tallies)
// is brought into range once, when the save image is read; the attract
// loop's rankings then draw it like any other record.
#include "attract_fixture.h"

#include "battle/rank_work.h"
#include "services/keyconf.h"
#include "services/save_image.h"

namespace {

using RankCard = AttractRun;

TEST_F(RankCard, ARankingRecordFromTheCardIsDrawnInRange) {
    RankRow& r = RankWork.rows[1];
    r.side = 9;
    r.unit_ground = 0x7f;
    r.unit_space = -3;
    r.variant_ground = 12;
    r.grade_count = 77;
    RankWork.rows[5].side = -1;
    RankWork.side_wins[0] = 30000;
    RankWork.side_wins[1] = -20;
    // The save image as a card holds it, then read back as the card screens do.
    mc_data_set(1, -1);
    std::memset(&RankWork, 0, sizeof RankWork);
    mc_data_set(0, -1);
    EXPECT_EQ(RankWork.rows[1].points, 800);   // the rest is kept
    EXPECT_EQ(r.side, 0);
    EXPECT_EQ(r.unit_ground, 0);
    EXPECT_EQ(r.unit_space, 0);
    EXPECT_EQ(r.variant_ground, 0);
    EXPECT_EQ(r.grade_count, 0);
    EXPECT_EQ(RankWork.rows[5].side, 0);
    EXPECT_EQ(RankWork.side_wins[0], kRankWinsMax);
    EXPECT_EQ(RankWork.side_wins[1], 0);

    // The rankings of the attract loop, as the menu's time-out brings them.
    DemoReturn();
    Sys->step1 = 2;
    ASSERT_GT(run_until([] { return Sys->step1 == 2 && Sys->step2 == 2 && Sys->timer0 == 300; }, 1000,
                        "the score ranking's middle"),
              0);
    compare("score_ranking_from_card");
    ASSERT_GT(run_until([] { return Sys->step1 == 3 && Sys->step2 == 2 && Sys->timer0 == 300; }, 1200,
                        "the side ranking's middle"),
              0);
    compare("side_ranking_from_card");
}

}  // namespace
