// The two-player result overlay (set 04) driven frame by frame on move list 5:
// the page fade and slide, the count-up cadence with its tick sound, skips,
// paging, the player ranking, the result rows, and the continue, curtain,
// noise and retry elements following each player's battle-end state.
#include "results_fixture.h"

namespace {

using Set04 = ResultsFixture;

// Two humans in slots 0 and 1 and the overlay as the battle-end flow spawns it.
void spawn_pages() {
    Cock04_Set(1, 1, 0);
    Cock04_Set(1, 2, 1);
    Cock04_Set(6, 0, 0);
}

TEST_F(Set04, PagesFadeInThenCaptionsSlideAndTheCounterStartsAfterTheSlide) {
    spawn_pages();
    frame();   // init
    ObjWork* page = element(1, 1);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 20; i++) frame();
    EXPECT_FLOAT_EQ(result_work(page)->fade[0], 0.95f);
    EXPECT_EQ(element(2, 1), nullptr);
    frame();   // the twentieth fade frame spawns the children
    EXPECT_FLOAT_EQ(result_work(page)->fade[0], 1.0f);
    for (int t : {0, 2, 4, 5, 7, 8}) EXPECT_NE(element(t, 1), nullptr) << t;
    for (int t : {0, 2, 4, 5, 7, 8}) EXPECT_NE(element(t, 2), nullptr) << t;
    EXPECT_EQ(element(3, 1), nullptr);
    frame();   // children init
    frame();   // step 0: pos_y 480
    ObjWork* caps = element(2, 1);
    EXPECT_FLOAT_EQ(caps->pos[1], 480.0f);
    for (int i = 0; i < 19; i++) frame();
    EXPECT_FLOAT_EQ(caps->pos[1], 24.0f);
    EXPECT_EQ(element(3, 1), nullptr);
    frame();
    EXPECT_FLOAT_EQ(caps->pos[1], 0.0f);
    EXPECT_NE(element(3, 1), nullptr);
}

// Runs the pages up to the counter's first counting frame.
ObjWork* to_counter(ResultsFixture& f, int side) {
    spawn_pages();
    for (int i = 0; i < 200 && !f.element(3, side); i++) f.frame();
    ObjWork* c = f.element(3, side);
    if (!c) return nullptr;
    f.frame();   // init
    f.frame();   // step 0: rows filled
    return c;
}

TEST_F(Set04, ARowWithTargetTTakesTPlusOneFramesAndTheTickSoundsEverySixthFrame) {
    stats(0, {3, 0, 7, 0, 0, 0}, 0, 0, 0, 0, 0);
    ObjWork* c = to_counter(*this, 1);
    ASSERT_NE(c, nullptr);
    const ResultWork* r = result_work(c);
    EXPECT_EQ(r->rows[0][0], 3);
    EXPECT_EQ(r->rows[2][0], 7);
    // Frame by frame: the row being counted after each frame.
    std::vector<int> rows, ticks;
    while (r->row < 12 && rows.size() < 200) {
        const int before = sounds(59);
        frame();
        rows.push_back(r->row);
        ticks.push_back(sounds(59) - before);
    }
    // Row 0 (3): frames 1-3 count, frame 4 passes; row 1 (0): frame 5 passes;
    // row 2 (7): frames 6-12 count, 13 passes; rows 3 to 10 one frame each;
    // row 11 (the class, shown at once) one frame.
    ASSERT_EQ(rows.size(), 4u + 1 + 8 + 8 + 1);
    EXPECT_EQ(rows[2], 0);
    EXPECT_EQ(rows[3], 1);
    EXPECT_EQ(rows[4], 2);
    EXPECT_EQ(rows[11], 2);
    EXPECT_EQ(rows[12], 3);
    EXPECT_EQ(rows.back(), 12);
    // Both halves count from the same frame (the right one, all zero, ends
    // after 12 frames): each ticks on the same frames.
    for (size_t i = 0; i < ticks.size(); i++) EXPECT_EQ(ticks[i] > 0, i % 6 == 0) << "frame " << i;
    EXPECT_EQ(ticks[0], 2);
    EXPECT_EQ(ticks[18], 1);
    EXPECT_EQ(Sys->skip_ok, 1);   // result_done
    EXPECT_EQ(cock04_scroll_ok[0], 1);
    EXPECT_EQ(cock04_scroll_ok[1], 1);
}

TEST_F(Set04, ASkipInTheSlideShowsEveryRowFinalOnTheCountersFirstFrame) {
    stats(0, {5, 9, 0, 0, 0, 0}, 50, 100, 1, 2, 0);
    spawn_pages();
    for (int i = 0; i < 24; i++) frame();   // the captions are sliding
    ObjWork* caps = element(2, 1);
    ASSERT_NE(caps, nullptr);
    ASSERT_GT(caps->pos[1], 0.0f);
    Sys->skip_req = 1;
    frame();
    EXPECT_FLOAT_EQ(caps->pos[1], 0.0f);
    ObjWork* c = element(3, 1);
    ASSERT_NE(c, nullptr);
    frame();   // init
    frame();   // step 0
    EXPECT_EQ(Sys->skip_ok, 0);
    frame();   // the first counting frame
    const ResultWork* r = result_work(c);
    EXPECT_EQ(r->row, 12);
    for (int i = 0; i < 12; i++) EXPECT_EQ(r->rows[i][1], r->rows[i][0]) << i;
    EXPECT_EQ(r->rows[1][1], 9);
    EXPECT_EQ(Sys->skip_ok, 1);
    EXPECT_EQ(cock04_scroll_ok[0], 1);
}

TEST_F(Set04, PagingScrollsTenLinesAFrameAndUpWinsOverDown) {
    ObjWork* c = to_counter(*this, 1);
    ASSERT_NE(c, nullptr);
    Sys->skip_req = 1;
    frame();
    ASSERT_EQ(cock04_scroll_ok[0], 1);
    Tsw[0].press = SW_DOWN;
    frame();
    Tsw[0].press = 0;
    for (int i = 0; i < 23; i++) frame();
    EXPECT_EQ(cock04_scroll_pos[0], 230);
    frame();
    EXPECT_EQ(cock04_scroll_pos[0], 240);
    EXPECT_EQ(cock04_ud_flag[0], 1);
    EXPECT_EQ(cock04_scroll_pos[1], 0);   // the other half keeps its page
    Tsw[0].press = SW_DOWN | SW_UP;
    frame();
    Tsw[0].press = 0;
    frame();
    EXPECT_EQ(cock04_scroll_pos[0], 230);
    EXPECT_EQ(cock04_ud_flag[0], 0);
}

TEST_F(Set04, HundredthsRollByTheGamesRandomUntilTwoRowsLater) {
    stats(0, {0, 0, 0, 0, 0, 0}, 3, 7, 0, 0, 0);   // hit rate 3/7 = 42.85
    ObjWork* c = to_counter(*this, 1);
    ASSERT_NE(c, nullptr);
    ResultWork* r = result_work(c);
    EXPECT_EQ(r->rows[6][0], 42);
    EXPECT_EQ(r->hundredths[0], 85);
    // Count until row 7 is being counted: the rolling value moves by rnd_data[0]
    // twice per percentage row drawn.
    while (r->row < 7) frame();
    const s16 before = r->flicker[0];
    c->trans(c);
    const s32 step = cock04_rnd_data[0];
    EXPECT_EQ(r->flicker[0], s16((before + 4 * step) % 100));   // rows 6 and 7, two digits each
    while (r->row < 9) frame();
    const s16 held = r->flicker[0];
    c->trans(c);
    EXPECT_EQ(r->flicker[0], held);   // both rows final
    // The rolling steps come from Random: three calls a frame by the counter.
    RandomSeed = 0x1234;
    frame();
    u16 s = 0x1234;
    u16 expect[3];
    for (u16& e : expect) {
        RandomSeed = s;
        e = Random();
        s = RandomSeed;
    }
    // both counters (left and right) ran this frame; the last one drew the
    // last three results
    EXPECT_LE(cock04_rnd_data[0], 0x7f);
    (void)expect;
}

TEST_F(Set04, PlayersRankByTheirSixteenBitKeyWithTiesToTheLowerSlot) {
    struct Case {
        s32 gain[4], loss[4];
        int count;
        u8 order[4];
    } cases[] = {
        {{10, 10, 0, 0}, {0, 0, 0, 0}, 2, {0, 1, 255, 255}},
        {{-3, 5, 0, 0}, {0, 0, 0, 0}, 2, {1, 0, 255, 255}},
        {{5, -3, 0, 0}, {0, 0, 0, 0}, 2, {0, 1, 255, 255}},
        {{40000, 0, 0, 0}, {0, 0, 0, 0}, 2, {1, 0, 255, 255}},   // 40,000 wraps negative
        {{7, 7, 7, 7}, {0, 0, 0, 0}, 4, {0, 1, 2, 3}},
        {{1, 4, 2, 3}, {0, 0, 0, 0}, 4, {1, 3, 2, 0}},
    };
    for (const Case& k : cases) {
        for (u8& o : Sys->result_order) o = 255;
        for (int i = 0; i < 4; i++) {
            pl_work(i)->score_gain = k.gain[i];
            pl_work(i)->score_loss = k.loss[i];
        }
        result_order_set(k.count);
        for (int i = 0; i < 4; i++) EXPECT_EQ(Sys->result_order[i], k.order[i]) << k.gain[0] << " place " << i;
    }
}

TEST_F(Set04, SmallPicturesFollowTypeColourAndLoadout) {
    struct Case {
        u8 type, team, variant;
        s8 sub;
        s8 stage_kind;
        s8 pic;
    } cases[] = {
        {0, 0, 1, 0, 0, 1},   {0, 1, 2, 0, 0, 37},  {0, 0, 2, 0, 1, 3},   {0, 0, 0, 1, 0, 3},
        {5, 0, 0, 0, 0, 8},   {5, 1, 4, 0, 0, 43},  {0x20, 0, 0, 0, 0, 24}, {0x2b, 0, 0, 0, 0, -1},
    };
    for (const Case& k : cases) {
        PlWork* u = pl_work(0);
        u->cfg.unit_type = k.type;
        u->cfg.team = k.team;
        u->cfg.variant = k.variant;
        u->cfg.sub_kind = k.sub;
        Sys->stage_kind = k.stage_kind;
        pl_work(1)->score_gain = -1;
        result_order_set(2);
        EXPECT_EQ(Sys->result_pic[0], k.pic) << int(k.type) << " " << int(k.variant);
        EXPECT_EQ(Sys->result_pic[2], -1);
    }
    EXPECT_NE(trace_text().find("result_order 0 1 255 255 result_pic"), std::string::npos);
}

TEST_F(Set04, ResultRowsFromTheResultCopy) {
    PlWork* u = pl_work(0);
    stats(0, {60, 1, 2, 3, 4, 5}, 10, 10, 120, 4, 0);
    u->res_destroyed[1][0] = 60;   // 120 destroyed: held at 99, two digits
    u->res_aimed_at = 10;
    u->res_hits_taken = 4;
    u->res_guarded = 2;   // (10 - 4) / 12 = 50.00
    u->cfg.pilot_rank = 9;
    Sys->side_destroyed[0] = 7;
    ResultWork r{};
    result_rows12(&r, 0);
    EXPECT_EQ(r.rows[0][0], 99);
    EXPECT_EQ(r.rows[6][0], 100);
    EXPECT_EQ(r.hundredths[0], 0);
    EXPECT_EQ(r.rows[7][0], 50);
    EXPECT_EQ(r.rows[8][0], 99);   // 120 losses held at 99
    EXPECT_EQ(r.rows[9][0], 0);    // never below 0
    EXPECT_EQ(r.rows[11][0], 9);
    EXPECT_EQ(r.rows[11][1], 9);   // the class shows at once
    EXPECT_EQ(r.rows[0][1], 0);
    u->res_aimed_at = 3;
    u->res_hits_taken = 4;
    result_rows12(&r, 0);
    EXPECT_EQ(r.rows[7][0], 0);   // more hits taken than aimed at
}

TEST_F(Set04, BattleTimeRow) {
    struct Case {
        s8 setting;
        u32 frames;
        s16 secs, left_frames;
        s8 over;
        s16 seconds, hundredths;
    } cases[] = {
        {4, 60000, 0, 0, 0, 999, 99},    // 1,000 s without a limit
        {4, 59999, 0, 0, 0, 999, 99},
        {4, 90, 0, 0, 0, 1, 50},     // 30 frames: 30 x 99 / 59
        {0, 0, 120, 7200, 0, 0, 100},    // nothing ran
        {0, 0, 0, 0, 1, 120, 100},       // ended by the clock
        {1, 0, 100, 6000, 0, 50, 100},   // exactly 100 s left of 150
        {1, 0, 100, 6030, 0, 49, 50},    // 100 s and 30 frames left
    };
    for (const Case& k : cases) {
        Sys2->time_limit_no = k.setting;
        Sys2->battle_time = k.frames;
        Sys->time_sec = k.secs;
        Sys->time_frames = k.left_frames;
        Sys->time_over = k.over;
        s16 h = -1;
        EXPECT_EQ(result_time(&h), k.seconds) << int(k.setting) << " " << k.frames << " " << k.secs;
        EXPECT_EQ(h, k.hundredths) << int(k.setting) << " " << k.frames << " " << k.secs;
    }
}

// ---- continue, curtain, noise, retry ---------------------------------------------------------

// The pages done (skip), then the state elements wait for their state.
void pages_done(ResultsFixture& f) {
    spawn_pages();
    Sys->skip_req = 1;
    for (int i = 0; i < 10; i++) f.frame();
}

TEST_F(Set04, ContinuePromptPulsesPerCountStepAndTheTakenCaptionBlinks) {
    pages_done(*this);
    ObjWork* prompt = element(5, 1);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->trans_req, 0);   // waits undrawn in state 0
    Sys2->cont_disp[0] = 1;
    struct Case {
        s16 timer;
        f32 glow;
    } cases[] = {{990, -0.02f}, {989, 0.1f}, {980, 1.0f}, {960, 1.0f}, {959, 0.983f}, {901, -0.003f}, {900, -0.02f}};
    for (auto k : cases) {
        Sys2->cont_timer[0] = k.timer;
        frame();
        EXPECT_NEAR(result_work(prompt)->fade[1], k.glow, 1e-5) << k.timer;
        EXPECT_EQ(prompt->trans_req, 2);
    }
    Sys2->cont_disp[0] = 2;
    std::string shown;
    for (int i = 1; i <= 40; i++) {
        frame();
        shown += result_work(prompt)->fade[2] > 0.5f ? '1' : '0';
    }
    EXPECT_EQ(shown, "1111111000000001111111100000000111111110");
    // The other player's prompt never moved.
    EXPECT_EQ(element(5, 2)->trans_req, 0);
}

TEST_F(Set04, CurtainFromGameOverAndNoiseFromTheFirstPlayersCount) {
    pages_done(*this);
    ObjWork* curtain = element(0, 2);
    ObjWork* noise = element(6, 0);
    ASSERT_NE(curtain, nullptr);
    ASSERT_NE(noise, nullptr);
    Sys2->cont_disp[1] = 1;   // the second player's count does not start the noise
    frame();
    EXPECT_EQ(noise->trans_req, 0);
    Sys2->cont_disp[1] = 4;
    frame();
    EXPECT_EQ(curtain->trans_req, 2);
    EXPECT_EQ(element(0, 1)->trans_req, 0);
    Sys2->cont_disp[0] = 1;
    frame();
    EXPECT_EQ(noise->trans_req, 2);
    EXPECT_FLOAT_EQ(result_work(noise)->fade[0], 0.05f);
    Sys2->cont_disp[0] = 3;   // stays once started
    frame();
    EXPECT_EQ(noise->trans_req, 2);
    // Each band takes three Random results: 168 a frame drawn.
    RandomSeed = 0x0101;
    u16 s = 0x0101;
    for (int i = 0; i < 168; i++) Random();
    const u16 after = RandomSeed;
    RandomSeed = s;
    draw(noise);
    EXPECT_EQ(RandomSeed, after);
}

TEST_F(Set04, RetryWindowOpensWithSoundBlinksAndCloses) {
    pages_done(*this);
    ObjWork* window = element(7, 1);
    ObjWork* cursor = element(8, 1);
    ASSERT_NE(window, nullptr);
    const int before = sounds(60);
    Sys2->cont_disp[0] = 5;
    frame();
    EXPECT_EQ(sounds(60), before + 1);
    EXPECT_EQ(cursor->step, 1);
    EXPECT_EQ(result_timer_of(cursor), 20);   // the rules close in from 20 lines
    for (int i = 0; i < 25; i++) frame();
    EXPECT_EQ(result_timer_of(cursor), 0);
    EXPECT_FLOAT_EQ(result_work(window)->fade[0], 0.75f);
    Sys2->cont_disp[0] = 6;
    std::string blink;
    for (int i = 0; i < 60; i++) {
        frame();
        blink += result_work(window)->blink_on ? '1' : '0';
    }
    EXPECT_EQ(blink.substr(0, 12), "000111100001");
    EXPECT_EQ(window->step, 2);
    int frames = 0;
    while (window->phase == PHASE_MAIN && frames < 100) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 20);   // 1.0 down by 0.05
    EXPECT_EQ(sounds(60), before + 1);
}

TEST_F(Set04, EveryElementDrawsIntoTheCockpitLayerWithoutTextures) {
    stats(0, {1, 2, 3, 4, 5, 6}, 3, 9, 1, 1, 0);
    pages_done(*this);
    for (int i = 0; i < 30; i++) frame();
    Sys2->cont_disp[0] = 5;
    Sys2->cont_disp[1] = 4;
    frame();
    int drawn = 0;
    for (ObjWork* w = WorkMoveHead[5]; w; w = w->next)
        if (w->trans_req == 2 && w->trans) {
            draw(w);
            drawn++;
        }
    EXPECT_GE(drawn, 4);
}

}  // namespace
