// The ranking screens' elements on their own: the faction share's counters,
// shares, percentages and comment as a table, the chain of flags from the
// background to the graph and the band, the circle graph's fan in the frame
// parity's buffer, and the score table's page slide.
#include "results_fixture.h"

#include <cmath>
#include <algorithm>
#include <set>

#include "battle/cock_model.h"
#include "battle/rank_work.h"
#include "frontend/rank.h"
#include "platform/memory.h"

namespace {

class Ranking : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        std::memset(&RankWork, 0, sizeof RankWork);
    }

public:
    void move() { WorkMove(kRankList); }
    ObjWork* el(int type) {
        for (ObjWork* w = WorkMoveHead[kRankList]; w; w = w->next)
            if (w->alive && w->number == 2 && w->type == type && w->phase <= PHASE_MAIN) return w;
        return nullptr;
    }
};

TEST_F(Ranking, FactionCountersGiveSharesPercentagesAndTheComment) {
    struct Case {
        s16 a, b;
        f32 share_a, share_b;
        s16 pct_a, pct_b;
        s16 comment;
    } cases[] = {
        {0, 0, 0.5f, 0.5f, 50, 50, 64},          // nothing won: half bars, 50 against 50
        {1, 0, 1.0f, 0.0f, 100, 0, 60},          // side 1 draws no slice
        {1, 2000, 0.001f, 0.999f, 1, 99, 63},    // side 0 raised to the least share
        {7, 7, 0.5f, 0.5f, 50, 50, 64},
        {30, 10, 0.75f, 0.25f, 75, 25, 59},
        {0, 9999, 0.0f, 1.0f, 0, 100, 63},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.a) + "/" + std::to_string(k.b));
        WorkInitAll();
        RankWork.side_wins[0] = k.a;
        RankWork.side_wins[1] = k.b;
        RankEarthSet();
        move();   // the starts
        ObjWork* graph = el(3);
        ASSERT_NE(graph, nullptr);
        // Nothing of the graph before the background is complete: its set-up,
        // the first fade (forty rises of 0.025 reach 1.0 on the 41st in single
        // precision) and the second (20 frames).
        int frames = 0;
        while (!type03_disp_flag && frames < 200) move(), frames++;
        EXPECT_EQ(frames, 1 + 41 + 20);
        EXPECT_EQ(graph->step, 0);
        EXPECT_EQ(graph->trans_req, 0);
        move();
        const Cock02Work* r = cock02_work(graph);
        EXPECT_FLOAT_EQ(r->share_a, k.share_a);
        EXPECT_FLOAT_EQ(r->share_b, k.share_b);
        EXPECT_EQ(r->pct_a, k.pct_a);
        EXPECT_EQ(r->pct_b, k.pct_b);
        // The bars grow by 0.01 a frame to their shares; then the band.
        while (graph->step == 1 && frames < 400) move(), frames++;
        EXPECT_FLOAT_EQ(graph->scale[1], k.share_a);
        EXPECT_FLOAT_EQ(graph->scale[2], k.share_b);
        EXPECT_EQ(r->cur_a, k.pct_a);
        EXPECT_EQ(r->cur_b, k.pct_b);
        EXPECT_EQ(r->shown_a, f32(k.a));
        EXPECT_EQ(r->shown_b, f32(k.b));
        EXPECT_EQ(type04_disp_flag, 1);
        ObjWork* band = el(4);
        ASSERT_NE(band, nullptr);
        for (int i = 0; i < 40; i++) move();
        EXPECT_EQ(cock02_work(band)->ready, 1);
        EXPECT_EQ(cock02_work(band)->comment, k.comment);
        EXPECT_EQ(Make_RankCircleGraph(1, r->cur_b, 5) == nullptr, k.pct_b == 0);
    }
}

TEST_F(Ranking, CircleGraphIsAFanOfPPlusTwoVerticesInTheParitysBuffer) {
    for (s32 side = 0; side < 2; side++)
        for (u32 parity = 0; parity < 2; parity++) {
            SCOPED_TRACE(std::to_string(side) + " parity " + std::to_string(parity));
            Ps2_w->draw_index = parity;
            const CockMdlRecord* m = Make_RankCircleGraph(side, 25, 5);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->count, 27);
            EXPECT_EQ(m->fan, 1);
            EXPECT_EQ(m->texture, -1);
            EXPECT_EQ(m->alpha, 1u);
            EXPECT_EQ(m->depth, 5u);
            EXPECT_GE(m->model, EE_RANK_MODELS);
            EXPECT_LE(m->model + 102 * 32, EE_RANK_MODELS + kRankModelBytes);
            auto vx = [&](int i) { return reinterpret_cast<const f32*>(ee_ptr(m->model + u32(i) * 32)); };
            EXPECT_EQ(vx(0)[0], 0.0f);
            EXPECT_EQ(vx(0)[3], 32768.0f);
            EXPECT_NEAR(vx(1)[1], 0.26015f, 1e-6);   // the rim starts at the top
            EXPECT_EQ(vx(1)[3], 32768.0f);
            EXPECT_EQ(vx(2)[3], 0.0f);
            // A quarter turn: side 0 to the left, side 1 to the right.
            EXPECT_NEAR(vx(26)[0], side ? 0.26015f : -0.26015f, 1e-5);
            EXPECT_NEAR(vx(26)[1], 0.0f, 1e-5);
            EXPECT_EQ(vx(26)[4], side ? 255.0f : 0.0f);
        }
    // The four buffers are apart.
    Ps2_w->draw_index = 0;
    const u32 a = Make_RankCircleGraph(0, 10, 5)->model, b = Make_RankCircleGraph(1, 10, 5)->model;
    Ps2_w->draw_index = 1;
    const u32 c = Make_RankCircleGraph(0, 10, 5)->model, d = Make_RankCircleGraph(1, 10, 5)->model;
    EXPECT_EQ(std::set<u32>({a, b, c, d}).size(), 4u);
    EXPECT_EQ(Make_RankCircleGraph(0, 0, 5), nullptr);
}

// The ranking's models share the cockpit model area with the battle HUD's,
// which must end below them.
TEST_F(Ranking, HudModelsEndBelowTheRankingsArea) {
    cock_model_setup();
    u32 end = 0;
    for (const CockMdlRecord& r : CockModelTbl)
        if (r.model) end = std::max(end, r.model + u32(r.count) * (r.texture >= 0 ? 48u : 32u));
    EXPECT_GT(end, 0u);
    EXPECT_LE(end, EE_RANK_MODELS);
}

TEST_F(Ranking, ScoreTablePagesSlideAfterTenFramesInThirtyTwoAndHoldTwoHundredForty) {
    RankScoreSet();
    move();   // the starts
    move();   // the set-up
    ObjWork* table = el(1);
    ASSERT_NE(table, nullptr);
    const Cock02Work* r = cock02_work(table);
    EXPECT_EQ(r->slide_x, -640);
    int frames = 0;
    while (r->slide_x == -640 && frames < 100) move(), frames++;
    EXPECT_EQ(frames, 11);   // ten frames held, then the first step
    frames = 1;
    while (table->step == 1 && frames < 100) move(), frames++;
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(r->slide_x, 0);
    frames = 0;
    while (r->slide_x == 0 && frames < 400) move(), frames++;
    EXPECT_EQ(frames, 241);
    frames = 1;
    while (table->step == 2 && frames < 100) move(), frames++;
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(r->slide_x, 640);
    for (int i = 0; i < 10; i++) move();
    EXPECT_EQ(r->slide_x, 640);   // the second page stays
    // The background fades in over 40 frames.
    EXPECT_EQ(el(0)->step, 2);
}

}  // namespace
