// The one-player result overlay (set 03): the backdrop, fourteen rows with the
// count cadence, skips, the campaign's evasion rule, and its continue and
// retry elements, which differ from set 04's.
#include "results_fixture.h"

#include "battle/one_work.h"

namespace {

using Set03 = ResultsFixture;

// Steps the one-player overlay frame by frame and checks the state and sounds of its elements.
// to_counter makes the backdrop and the page, runs until element 3 appears, then two frames more
// so that its rows hold their targets; it returns null if the element has not come within 200
// frames. Values that feed the rows, such as stats and game_kind, must be set before it is called.
// The last two tests request a skip instead and drive the later elements through cont_disp.
ObjWork* to_counter(ResultsFixture& f) {
    Cock03_Set(0, 0);
    Cock03_Set(1, 0);
    for (int i = 0; i < 200 && !f.element(3, 0); i++) f.frame();
    ObjWork* c = f.element(3, 0);
    if (!c) return nullptr;
    f.frame();
    f.frame();
    return c;
}

TEST_F(Set03, FourteenRowsCountWithTheTickEverySixthFrame) {
    stats(0, {2, 0, 0, 0, 0, 1}, 0, 0, 1, 3, 0);
    ObjWork* c = to_counter(*this);
    ASSERT_NE(c, nullptr);
    const ResultWork* r = result_work(c);
    EXPECT_EQ(r->rows[0][0], 3);   // all destroyed
    EXPECT_EQ(r->rows[3][0], 3);   // the side's losses
    EXPECT_EQ(r->rows[11][0], 1);
    EXPECT_EQ(r->rows[12][0], 1);
    EXPECT_EQ(r->rows[13][0], 2);
    int frames = 0, ticks = 0;
    // A row with target 3 takes three counting frames and one to pass, a zero row only the passing
    // frame. Ticks fall on frames 0, 6, 12, 18 and 24 of the 26, hence five.
    while (r->row < 14 && frames < 300) {
        const int before = sounds(59);
        frame();
        ticks += sounds(59) - before;
        EXPECT_EQ(sounds(59) - before, frames % 6 == 0 ? 1 : 0) << frames;
        frames++;
    }
    // Row targets 3, 0, 0, 3, 0, 0, 2, 0, 0, 0, 0, 1, 1, 2: 12 counting
    // frames and 14 passes.
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(Sys->skip_ok, 1);
}

TEST_F(Set03, ASkipShowsEveryRowFinalAtOnceWithRowThirteen) {
    stats(0, {9, 9, 9, 9, 9, 9}, 1, 3, 0, 0, 0);
    ObjWork* c = to_counter(*this);
    ASSERT_NE(c, nullptr);
    Sys->skip_req = 1;
    frame();
    const ResultWork* r = result_work(c);
    // A skip leaves row at the last index, while the full count runs on to 14.
    EXPECT_EQ(r->row, 13);
    for (int i = 0; i < 14; i++) EXPECT_EQ(r->rows[i][1], r->rows[i][0]) << i;
    EXPECT_EQ(r->rows[0][1], 54);
    EXPECT_EQ(Sys->skip_ok, 1);
}

TEST_F(Set03, AllDestroyedHoldsAtThreeDigits) {
    PlWork* u = pl_work(0);
    // Both arrays go into row 0: twelve entries of 99 pass the cap of 999.
    for (int i = 0; i < 6; i++) u->res_destroyed[0][i] = u->res_destroyed[1][i] = 99;   // 1,188
    ObjWork* c = to_counter(*this);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(result_work(c)->rows[0][0], 999);
}

TEST_F(Set03, CampaignEvasionWithNothingAimedIsFull) {
    struct Case {
        s8 kind;
        s16 rate;
    } cases[] = {{2, 100}, {0, 0}, {1, 0}};
    for (auto k : cases) {
        SetUp();
        // Set after SetUp, which prepares each case afresh, and before to_counter fills the rows.
        Sys2->game_kind = k.kind;
        ObjWork* c = to_counter(*this);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(result_work(c)->rows[2][0], k.rate) << int(k.kind);
        TearDown();
    }
}

TEST_F(Set03, BackdropAlwaysDrawsAndTheRetryWindowStaysOpen) {
    Cock03_Set(0, 0);
    Cock03_Set(1, 0);
    Sys->skip_req = 1;
    for (int i = 0; i < 6; i++) frame();
    ObjWork* back = element(0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->trans_req, 2);
    ObjWork* window = element(7, 0);
    ASSERT_NE(window, nullptr);
    Sys2->cont_disp[0] = 5;
    const int before = sounds(60);
    frame();
    EXPECT_EQ(sounds(60), before + 1);
    Sys2->cont_disp[0] = 6;
    // Set 04's window is gone after 80 frames in this state, so 200 are enough to show that this
    // one stays.
    for (int i = 0; i < 200; i++) frame();
    EXPECT_EQ(window->phase, PHASE_MAIN);
    EXPECT_EQ(window->trans_req, 2);
    EXPECT_EQ(back->trans_req, 2);
    EXPECT_EQ(element(1, 0), nullptr);   // the page died when the state left 0
}

TEST_F(Set03, PromptFadesOnlyInTheGameOverState) {
    Cock03_Set(1, 0);
    Sys->skip_req = 1;
    for (int i = 0; i < 6; i++) frame();
    ObjWork* prompt = element(5, 0);
    ASSERT_NE(prompt, nullptr);
    Sys2->cont_disp[0] = 1;
    Sys2->cont_timer[0] = 970;
    for (int i = 0; i < 10; i++) frame();
    const f32 f0 = result_work(prompt)->fade[0];
    EXPECT_NEAR(f0, 0.2f, 1e-5);
    Sys2->cont_disp[0] = 3;
    // State 3 holds both fades where they were, however many frames pass.
    for (int i = 0; i < 10; i++) frame();
    EXPECT_FLOAT_EQ(result_work(prompt)->fade[0], f0);
    EXPECT_FLOAT_EQ(result_work(prompt)->fade[3], 0.0f);
    Sys2->cont_disp[0] = 4;
    // Each frame adds 0.02 to fade[3] and takes 0.05 from fade[0], so two frames bring 0.2 down to
    // 0.1.
    for (int i = 0; i < 2; i++) frame();
    EXPECT_NEAR(result_work(prompt)->fade[3], 0.04f, 1e-5);
    EXPECT_NEAR(result_work(prompt)->fade[0], 0.1f, 1e-5);
}

}  // namespace
