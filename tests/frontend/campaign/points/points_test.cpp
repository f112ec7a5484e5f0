// The campaign's booking after a battle and the final score, rank and title.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/one_point.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "tests/common/startup_fixture.h"
#include "unit/pl_work.h"

namespace {

struct OneWork& ow() { return OneWork; }

class Points : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        Sys2->local_slot = 0;
    }
    PlWork* unit() { return pl_work(0); }
};

TEST_F(Points, PointsHeldAt9999AndZeroAndTheMissionCounts) {
    struct Case {
        s8 faction, result;
        s16 points, win, loss, after;
        bool won;
    };
    const Case cases[] = {
        {0, 1, 9990, 20, 5, 9999, true}, {0, 2, 10, 20, 30, 0, false}, {1, 2, 100, 50, 5, 150, true},
        {1, 1, 100, 50, 5, 95, false},   {0, s8(0xfc), 100, 50, 5, 95, false}, {0, 3, 100, 50, 5, 95, false},
    };
    for (const Case& c : cases) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = c.faction;
        ow().mission_no = 20;
        ow().points = c.points;
        ow().win_points = c.win;
        ow().loss_points = c.loss;
        Sys->result = c.result;
        clear_point_ck();
        EXPECT_EQ(ow().points, c.after) << int(c.result);
        EXPECT_EQ(ow().misn_state[20].wins, c.won ? 1 : 0);
        EXPECT_EQ(ow().misn_state[20].losses, c.won ? 0 : 1);
        EXPECT_EQ((ow().misn_closed[0] >> 20) & 1, c.won ? 1u : 0u);   // a won mission leaves the map
    }
}

TEST_F(Points, StatisticsOfWonAndLostBattles) {
    ow().faction = 0;
    PlWork* u = unit();
    u->cfg.team = 0;
    u->cfg.wq_grade = 2;
    u->res_destroyed[0][1] = 2;
    u->res_destroyed[1][1] = 1;
    u->res_kills = 3;
    u->res_hits = 10;
    u->res_attacks = 20;
    u->res_aimed_at = 7;
    u->res_hits_taken = 4;
    u->res_guarded = 2;
    Sys->side_destroyed[0] = 5;
    Sys->result = 1;
    Sys2->battle_time = 3600;
    result_data_set();
    Sys->result = 2;   // lost: no kills, no shot-down counts, no grade
    Sys2->battle_time = 3650;
    result_data_set();
    EXPECT_EQ(ow().battles, 2u);
    EXPECT_EQ(ow().wins, 1u);
    EXPECT_EQ(ow().grade_count[4], 1u);
    EXPECT_EQ(ow().shot_down[1], 3u);
    EXPECT_EQ(ow().kills, 3u);
    EXPECT_EQ(ow().team_kills, 2u);
    EXPECT_EQ(ow().hits, 20u);
    EXPECT_EQ(ow().attacks, 40u);
    EXPECT_EQ(ow().aimed_at, 14u);
    EXPECT_EQ(ow().hits_taken, 8u);
    EXPECT_EQ(ow().guarded, 4u);
    EXPECT_EQ(ow().play_minutes, 2u);
    EXPECT_EQ(ow().play_frames, 50u);
}

TEST_F(Points, FinalScoreRankAndTitle) {
    struct Case {
        const char* what;
        s16 points;
        u32 wins, battles, attacks, hits, kills;
        u32 score, rank, title;
    };
    const Case cases[] = {
        // 1000 x 1000 + 10 x 100, no rates: rank 0 below 2000000, title from the score list.
        {"plain", 1000, 10, 10, 0, 0, 0, 1001000, 0, 36},
        // Hit rate 100: + final_hit_tbl[10].
        {"all hits", 1000, 10, 10, 50, 50, 0, 3001000, 2, 34},
        // Losses and kills above the score: 0, rank 0, title 37.
        {"penalty", 10, 1, 200, 0, 0, 0, 0, 0, 37},
        // Held at 99999999: every threshold, rank 14.
        {"held", 9999, 4000000, 4000000, 0, 0, 0, 99999999, 14, 12},
    };
    for (const Case& c : cases) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().points = c.points;
        ow().wins = c.wins;
        ow().battles = c.battles;
        ow().attacks = c.attacks;
        ow().hits = c.hits;
        ow().kills = c.kills;
        final_point_set();
        EXPECT_EQ(ow().final_score, c.score) << c.what;
        EXPECT_EQ(ow().final_rank, c.rank) << c.what;
        EXPECT_EQ(ow().final_title, c.title) << c.what;
    }
}

// A row of the title table: every range holds; the other faction's wins are
// not tested.
TEST_F(Points, TitleRowsTestThePlayersFactionOnly) {
    // Title 7: score above 10000000, shot-down value above 1000000, wins of
    // the player's faction above 104.
    ow().points = 9999;
    ow().wins = 105;
    ow().battles = 105;
    ow().shot_down[0] = 101;   // 1010000
    ow().faction = 1;
    final_point_set();
    EXPECT_EQ(ow().final_title, 7u);
    ow().wins = 104;   // not above 104
    ow().battles = 104;
    final_point_set();
    EXPECT_NE(ow().final_title, 7u);
}

}  // namespace
