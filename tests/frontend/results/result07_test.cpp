// The campaign result overlay (set 07) on its own: the twenty rows with a step
// per row and the tick cadence, the decide press that completes the count,
// the page-close mark taking Start after 30 frames, the second page's wait
// and fades, the closing caption that sets result_done, the rows' rates and
// caps, and the game-over elements.
#include "results_fixture.h"

#include <functional>

#include "battle/one_work.h"

namespace {

class Set07 : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        Sys2->local_slot = 0;
        Sys->skip_ok = 0;
    }

public:
    ObjWork* el(int type) {
        for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next)
            if (w->alive && w->number == 7 && w->type == type && w->phase <= PHASE_MAIN) return w;
        return nullptr;
    }
    void press(u16 b) {
        Tsw[0].press = b;
        frame();
        Tsw[0].press = 0;
    }
    // Frames until `type` has run its first step (its set-up done).
    ObjWork* until_running(int type, int limit = 200) {
        for (int i = 0; i < limit; i++) {
            ObjWork* w = el(type);
            if (w && w->step >= 1) return w;
            frame();
        }
        return nullptr;
    }
    int frames_until(const std::function<bool()>& f, int limit = 400) {
        int n = 0;
        while (!f() && n < limit) frame(), n++;
        return n;
    }
};

// A campaign of three missions, one won.
void campaign(struct OneWork& o) {
    o.points = 125;
    o.battles = 3, o.wins = 1;
    o.attacks = 8, o.hits = 3;
    o.aimed_at = 10, o.hits_taken = 4, o.guarded = 2;
    o.play_minutes = 75;
    o.final_rank = 7;
    o.grade_count[0] = 2, o.grade_count[5] = 250;
    o.shot_down[0] = 130, o.shot_down[3] = 4000;
    o.kills = 2, o.team_kills = 5;
    o.final_score = 1234567;
}

TEST_F(Set07, TwentyRowsCountWithAStepPerRowAndTheTickOnEachRowsStartAndEverySixthFrame) {
    campaign(OneWork);
    Cock07_Set(0);
    Cock07_Set(1);
    ObjWork* c = until_running(3);
    ASSERT_NE(c, nullptr);
    const Cock07Work* r = cock07_work(c);
    // Targets and steps (a per-second row steps by target / 60, at least 1).
    struct Want {
        int row, target, step;
    };
    const Want want[] = {{0, 125, 2},  {1, 33, 1},  {2, 37, 1},  {3, 50, 1},  {4, 75, 1},   {5, 7, 1},
                         {6, 2, 1},    {11, 99, 1}, {12, 130, 2}, {15, 999, 16}, {18, 2, 1}, {19, 5, 1}};
    for (const Want& w : want) {
        EXPECT_EQ(r->rows[w.row][0], w.target) << w.row;
        EXPECT_EQ(r->rows[w.row][2], w.step) << w.row;
    }
    EXPECT_EQ(r->hundredths[0], 33);   // 1 of 3
    EXPECT_EQ(r->hundredths[1], 50);   // 3 of 8
    EXPECT_EQ(r->hundredths[2], 0);    // 6 of 12
    EXPECT_EQ(r->rows[5][1], 7);       // the class shows at once
    // Row 0 by 2: 0, 2, ..., 124, then 126 for one frame, then 125.
    std::vector<int> shown;
    int frames = 0, ticks_ok = 0, ticks = 0, last_start = 0;
    int row = r->row;
    while (r->row < 20 && frames < 2000) {
        const int before = sounds(59);
        frame();
        const bool tick = sounds(59) - before == 1;
        ticks += tick;
        if (r->row != row) last_start = frames, row = r->row;
        // The tick sounds when a row starts and every sixth frame after.
        ticks_ok += tick == ((frames - last_start) % 6 == 0);
        if (r->row == 0) shown.push_back(r->rows[0][1]);
        frames++;
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 1], 126);
    EXPECT_EQ(shown[shown.size() - 2], 124);
    EXPECT_EQ(r->rows[0][1], 125);
    EXPECT_EQ(ticks_ok, frames);
    EXPECT_GT(ticks, 20);
    for (int i = 0; i < 20; i++) EXPECT_EQ(r->rows[i][1], r->rows[i][0]) << i;
    // The page-close mark follows the count.
    frame();
    frame();
    EXPECT_NE(el(5), nullptr);
}

TEST_F(Set07, DecideCompletesTheCountAndTheMarkComesOnTheNextFrame) {
    campaign(OneWork);
    Cock07_Set(0);
    Cock07_Set(1);
    ObjWork* c = until_running(3);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 10; i++) frame();
    const Cock07Work* r = cock07_work(c);
    ASSERT_EQ(r->row, 0);
    const int ticks = sounds(59);
    press(SW_CROSS);
    EXPECT_EQ(r->row, 20);
    for (int i = 0; i < 20; i++) EXPECT_EQ(r->rows[i][1], r->rows[i][0]) << i;
    EXPECT_EQ(sounds(59), ticks);   // no tick on the completing frame
    frame();                        // step 2: the mark is made
    ASSERT_NE(el(5), nullptr);
}

TEST_F(Set07, StartAfterThirtyFramesClosesPageOneThenPageTwoWaitsFadesAndTheCaptionHandsBack) {
    campaign(OneWork);
    Cock07_Set(0);
    Cock07_Set(1);
    ASSERT_NE(until_running(3), nullptr);
    press(SW_CROSS);
    ObjWork* mark = until_running(5);
    ASSERT_NE(mark, nullptr);
    // Start is taken only once the mark's 30 frames have run.
    for (int i = 0; i < 29; i++) press(SW_START);
    EXPECT_EQ(OneWork.res_state_a, 0);
    EXPECT_EQ(el(5), mark);
    press(SW_START);
    EXPECT_EQ(OneWork.res_state_a, 0);   // the 30th frame counts the timer to 0
    press(SW_START);
    EXPECT_EQ(OneWork.res_state_a, 1);
    // Captions, separators and counter slide up and die after 20 frames; the
    // captions then make the second page.
    const int gone = frames_until([&] { return !el(2) && !el(3) && !el(4); });
    EXPECT_EQ(gone, 20);
    ObjWork* page = until_running(6, 5);
    ASSERT_NE(page, nullptr);
    const Cock07Work* p = cock07_work(page);
    const int wait = frames_until([&] { return p->fade > 0.0f; });
    EXPECT_EQ(wait, 61);   // 60 frames counted down, then the first rise
    // Forty rises of 0.025 bring it to 1.0 but for the last bit of single
    // precision: the step that holds it at 1.0 comes on the 41st.
    const int fade_in = frames_until([&] { return p->fade >= 0.9999f; });
    EXPECT_EQ(fade_in + 1, 40);
    frame();
    EXPECT_EQ(page->step, 2);
    EXPECT_FLOAT_EQ(p->fade, 1.0f);
    EXPECT_NE(el(1), nullptr);   // the header stays until the second page closes
    press(SW_CROSS);
    const int fade_out = frames_until([&] { return OneWork.res_state_b != 0; });
    EXPECT_EQ(fade_out, 20);
    frame();
    EXPECT_EQ(el(1), nullptr);   // the header dies on result_close2
    ObjWork* caption = el(7);
    ASSERT_NE(caption, nullptr);
    const int done = frames_until([] { return Sys->skip_ok != 0; });
    EXPECT_EQ(done, 51);   // its start, 30 frames of wait, 20 of fade
    EXPECT_FLOAT_EQ(cock07_work(caption)->fade, 1.0f);
    EXPECT_NE(el(0), nullptr);   // the background never dies by itself
}

TEST_F(Set07, RatesAndCapsOfTheRows) {
    struct Case {
        const char* what;
        u32 battles, wins, aimed, hits_taken, guarded, minutes;
        int win, win_h, evade, evade_h, time;
    } cases[] = {
        {"no missions played", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"every mission won", 4, 4, 3, 0, 0, 1, 100, 0, 100, 0, 1},
        {"more hits than aimed shots", 3, 2, 2, 5, 1, 60, 66, 66, 0, 0, 60},
        {"time held at 999 hours", 7, 1, 9, 0, 3, 4000000, 14, 28, 75, 0, 59999},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        OneWork.battles = k.battles, OneWork.wins = k.wins;
        OneWork.aimed_at = k.aimed, OneWork.hits_taken = k.hits_taken, OneWork.guarded = k.guarded;
        OneWork.play_minutes = k.minutes;
        OneWork.final_rank = 200;   // out of range: the row holds the last class
        Cock07_Set(1);
        ObjWork* c = until_running(3);
        ASSERT_NE(c, nullptr);
        const Cock07Work* r = cock07_work(c);
        EXPECT_EQ(r->rows[1][0], k.win);
        EXPECT_EQ(r->hundredths[0], k.win_h);
        EXPECT_EQ(r->rows[3][0], k.evade);
        EXPECT_EQ(r->hundredths[2], k.evade_h);
        EXPECT_EQ(r->rows[4][0], k.time);
        EXPECT_EQ(r->rows[5][0], 14);
        WorkInitAll();
    }
}

TEST_F(Set07, GameOverCaptionAloneSetsResultDoneAndTheDemoShowPictureFadesIn) {
    Cock07_Set(0);
    Cock07_Set(7);
    const int done = frames_until([] { return Sys->skip_ok != 0; });
    EXPECT_EQ(done, 52);   // the start, its set-up, 30 frames of wait, 20 of fade
    EXPECT_EQ(el(1), nullptr);
    Cock07_Set(8);
    frame();   // the start
    ObjWork* demo = el(8);
    ASSERT_NE(demo, nullptr);
    const int in = frames_until([&] { return cock07_work(demo)->fade >= 1.0f; });
    EXPECT_EQ(in, 20);
    EXPECT_EQ(demo->trans_req, 2);
}

}  // namespace
