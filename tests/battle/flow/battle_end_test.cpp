// The battle end's step machine on its own: every path from the decision to
// the answer, with the update running under the battle-end freeze.
#include "rules_fixture.h"

#include "platform/adxf.h"
#include "platform/adxt.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "tests/common/test_disc.h"
#include "world/work.h"

#include <functional>
#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "engine/startup.h"
#include "platform/memory.h"
#include "services/pad.h"

namespace {

std::vector<std::string> events;
void event_sink(TraceKind kind, const char* t) {
    if (kind == TraceKind::kEvent) events.push_back(t);
}

class BattleEnd : public FlowRules {
protected:
    void SetUp() override {
        ee_memory_reset();
        ps2_work_init();
        FlowRules::SetUp();
        events.clear();
        kx_trace_sink = event_sink;
        Sys->ntsc = 1;
        Sys2->game_kind = 0;
        Sys2->progress = 108;
        Sys2->local_slot = 0;
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        Tsw[0].press = Tsw[1].press = 0;
    }
    void player(int p, int side) {
        unit(p, side, true);
        Sys2->pl_side[p] = s8(side);
        Sys->side_humans[side]++;
    }
    // Runs GameClear until it answers (or `limit` frames); `each` runs before
    // every frame with the frame number. Records each new (step, stage) pair.
    s32 run(const std::function<void(int)>& each = nullptr, int limit = 3000) {
        for (int f = 0; f < limit; f++) {
            Tsw[0].press = Tsw[1].press = 0;
            if (each) each(f);
            const s32 r = GameClear();
            // The world reads the clear sequence's step as the battle-end step
            // until the battle closes, which sets it back to 0.
            if (!r && Sys->step4 == 1 && Sys->clear_step != Sys->step5) clear_step_apart++;
            const std::string s = std::to_string(Sys->step4) + "." + std::to_string(Sys->step5) + "/" +
                                  std::to_string(Sys->result_disp);
            if (steps.empty() || steps.back() != s) steps.push_back(s);
            frames = f + 1;
            if (r) return r;
        }
        return 0;
    }
    // Presses decide on pad 0 on every frame spent in step 7.
    static void skip_results(int) {
        if (Sys->step4 == 1 && Sys->step5 == 7) Tsw[0].press = SW_CROSS;
    }
    bool saw(const std::string& e) const {
        for (const auto& l : events)
            if (l == e) return true;
        return false;
    }
    std::vector<std::string> steps;
    int frames = 0;
    int clear_step_apart = 0;
};

TEST_F(BattleEnd, AWinnerGoesOnThroughEveryStep) {
    player(0, 0);
    Sys->result = 1;
    EXPECT_EQ(run(skip_results), 1);
    EXPECT_EQ(steps, (std::vector<std::string>{"1.1/0", "1.2/0", "1.3/1", "1.4/2", "1.5/3", "1.7/6", "1.8/7",
                                               "1.9/7"}));
    EXPECT_EQ(Sys2->battles_done, 1);
    EXPECT_EQ(RankWork.side_wins[0], 1);
    EXPECT_EQ(Sys2->clearing, 0);
    EXPECT_EQ(clear_step_apart, 0);
    EXPECT_EQ(Sys->clear_step, 0);
    EXPECT_TRUE(saw("CockMojiSet 1 0"));
    EXPECT_TRUE(saw("ope_voice_set1 event 3"));
    EXPECT_TRUE(saw("music 12"));
    EXPECT_TRUE(saw("ope_voice_set1 event 14"));
}

TEST_F(BattleEnd, TheResultOverlayWaitsForItsCount) {
    WorkInitAll();   // the overlay's elements come from pool 0
    player(0, 0);
    Sys->result = 1;
    // The overlay's counter sets result_done (skip_ok) once its rows are
    // counted; the step's 120 frames run from then on.
    int in_seven = 0, done_at = -1;
    run([&](int) {
        if (Sys->step4 != 1 || Sys->step5 != 7) return;
        in_seven++;
        if (Sys->skip_ok && done_at < 0) done_at = in_seven;
    });
    EXPECT_GT(done_at, 40);   // the page fades in and the captions slide first
    EXPECT_EQ(in_seven, done_at + 119);   // seen on the frame after the one that set it
    EXPECT_EQ(Sys->skip_req, 0);
}

TEST_F(BattleEnd, TimeOverStartsAtStepZeroAndSendsTheLoserOut) {
    player(0, 0);
    Sys->result = s8(0xfc);
    Sys->time_over = 1;
    Sys->split_screen = 1;
    bool split_through_two = true;
    EXPECT_EQ(run([&](int) {
        skip_results(0);
        if (Sys->step5 <= 2 && Sys->step4 == 1) split_through_two &= Sys->split_screen == 1;
    }),
              -2);
    EXPECT_EQ(steps.front(), "1.0/0");
    EXPECT_TRUE(split_through_two);
    EXPECT_EQ(Sys2->clear_demo, 1);
    EXPECT_TRUE(saw("CockMojiSet 3 0"));
    EXPECT_TRUE(saw("CockMojiSet 2 1"));   // lost, on the split screen's left half
    EXPECT_TRUE(saw("music 13"));
    EXPECT_TRUE(saw("music 14"));
    EXPECT_EQ(RankWork.side_wins[0] + RankWork.side_wins[1], 0);
    EXPECT_EQ(Sys->entry_mask, 0);
    EXPECT_EQ(Sys2->pl_side[0], -1);
    EXPECT_EQ(Sys->side_humans[0], 0);
    EXPECT_EQ(Sys->rank_entry_state[0], 3);   // the time points rank in an empty table
}

TEST_F(BattleEnd, TheStageClearCameraWaitTakesSkipsOnlyInItsLastFrames) {
    player(0, 0);
    Sys->result = 1;
    int last_timer = -1;
    EXPECT_EQ(run([&](int) {
        if (Sys->step5 == 5) Sys->stclr_cam_state = 1;
        if (Sys->step5 == 6) {
            EXPECT_EQ(Sys->result_disp, 4);
            EXPECT_EQ(Sys->freeze, 2);
            Tsw[0].press = SW_CROSS;   // held from the step's first frame
            last_timer = Sys->timer2;
        }
        skip_results(0);
    }),
              1);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "1.6/4"), steps.end());
    EXPECT_EQ(last_timer, 161);   // taken once 160 frames are left
}

TEST_F(BattleEnd, QuitOrWatchModeFadeStraightOut) {
    for (int watch = 0; watch < 2; watch++) {
        SetUp();
        player(0, 0);
        Sys->result = 2;
        if (watch) Sys2->watch_mode = 1;
        else Sys2->retire = 1;
        Sys2->game_kind = 1;
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "1.7/6"), steps.end());
        EXPECT_EQ(steps.back(), "1.9/3");
    }
}

TEST_F(BattleEnd, OutsideTheArcadeGameALoserEndsWithOneToo) {
    player(0, 0);
    Sys->result = 2;
    Sys2->game_kind = 1;
    EXPECT_EQ(run(skip_results), 1);
    EXPECT_EQ(Sys2->battles_done, 0);
    EXPECT_EQ(Sys->entry_mask, 1);
}

TEST_F(BattleEnd, AfterAVersusBattleTheLoserGoesOutAndTheWinnerOn) {
    // The two-player result queues the small unit pictures from the disc.
    kx_test_disc();
    kx_adxf_reset();
    kx_adxt_reset();
    ps2CriadxInit();
    adxCreate();
    BgLoadInit();
    player(0, 0);
    player(1, 1);
    Sys2->versus = 1;
    Sys->dual_play = 1;
    Sys->result = 1;
    int first_phase_frame = -1, music14_frame = -1;
    std::size_t seen = 0;   // the overlay's own lines follow the flow's in a frame
    EXPECT_EQ(run([&](int f) {
        skip_results(f);
        if (Sys->step4 == 2 && first_phase_frame < 0) first_phase_frame = f;
        for (; seen < events.size(); seen++)
            if (music14_frame < 0 && events[seen] == "music 14") music14_frame = f - 1;
    }),
              1);
    EXPECT_EQ(first_phase_frame, music14_frame);
    EXPECT_EQ(Sys->entry_mask, 1);
    EXPECT_EQ(Sys2->pl_side[1], -1);
    EXPECT_EQ(Sys2->cont_disp[0], 3);
    EXPECT_EQ(Sys2->cont_disp[1], 4);
    EXPECT_TRUE(saw("Cock04_Set 6 0 0"));
    EXPECT_TRUE(saw("player 1 leaves the game"));
}

TEST_F(BattleEnd, TheThirdBattleSendsEvenTheWinnerOutWithTheRankingEntry) {
    player(0, 0);
    Sys->result = 1;
    Sys2->battles_done = 2;
    RankWork.pending[0].rank_points = 500;
    int timer_at_start = -1;
    EXPECT_EQ(run([&](int f) {
        skip_results(f);
        if (Sys->step4 == 2 && Sys2->cont_step[0] == 1 && timer_at_start < 0) timer_at_start = Sys2->cont_timer[0];
    }),
              -2);
    EXPECT_EQ(timer_at_start, 300);
    EXPECT_EQ(Sys->rank_entry_state[0], 3);
    EXPECT_EQ(RankWork.rows[0].points, 500);
    // A skip cut the 300 frames short; without it they run out.
    EXPECT_LT(frames, 2000);
}

}  // namespace
