// The music change and the finishing-blow cue, moved on their list by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dbuff.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/stage_cues.h"
#include "world/work.h"

namespace {

// A plain function has no fixture to write to, so the captured lines sit at file scope and must be
// emptied before each use.
std::vector<std::string> g_lines;
void capture(TraceKind, const char* text) { g_lines.emplace_back(text); }

class StageCues : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        WorkInitAll();
        g_lines.clear();
        kx_trace_sink = capture;
        qs_w.ch[2].target = 100.0f;   // the battle music plays
        qs_w.ch[2].step = 0.0f;
        qs_w.ch[2].status = 0;
    }
    // The sink outlives the fixture, so it is detached here; otherwise later tests would keep
    // appending to g_lines.
    void TearDown() override { kx_trace_sink = nullptr; }
};

TEST_F(StageCues, MusicChangeFadesOutThenSwitchesAfterAHundredAndTwentyUpdates) {
    ObjWork* w = Set02Set(3);
    ASSERT_NE(w, nullptr);
    WorkMove(2);
    // The channel's 100.0 is spread over 60 equal steps down.
    EXPECT_FLOAT_EQ(qs_w.ch[2].step, -100.0f / 60.0f);
    EXPECT_EQ(qs_w.ch[2].stop_at_end, 1);
    // With the call above this makes 120 updates; the 121st, below, requests the music.
    for (int n = 2; n <= 120; n++) WorkMove(2);
    EXPECT_EQ(w->alive, 1) << "still waiting after 119 updates";
    EXPECT_EQ(qs_w.ch[2].status, 0);
    WorkMove(2);
    EXPECT_EQ(qs_w.ch[2].status, 1) << "the new music is requested";
    EXPECT_GT(qs_w.ch[2].step, 0.0f) << "and fades in";
    EXPECT_EQ(w->alive, 0);
}

TEST_F(StageCues, NegativeMusicOnlyFadesOutAndAResultEndsTheChange) {
    ObjWork* w = Set02Set(-1);
    WorkMove(2);
    EXPECT_LT(qs_w.ch[2].step, 0.0f);
    EXPECT_EQ(w->alive, 0);

    // Clears the negative step the first change left behind.
    qs_w.ch[2].step = 0.0f;
    w = Set02Set(4);
    WorkMove(2);
    // Only 11 updates in, so the result arrives while the change is still waiting.
    for (int n = 0; n < 10; n++) WorkMove(2);
    Sys->result = 1;
    WorkMove(2);
    EXPECT_EQ(w->alive, 0);
    EXPECT_EQ(qs_w.ch[2].status, 0) << "the new music never starts";
}

TEST_F(StageCues, FinishCueWaitsForTheResultText) {
    struct Case {
        u8 kind;
        s32 cue;
        const char* sound;   // "" none
    } cases[] = {{OBJ_MECH, 0, "sound 24 "}, {OBJ_BRONTAR, 1, "sound 15 "}, {OBJ_ENEMY, 0, ""}};
    for (const Case& c : cases) {
        // Each case starts from an empty work list and an empty trace, so nothing carries over.
        WorkInitAll();
        g_lines.clear();
        PlWork* u = pl_work(1);
        u->obj.kind = c.kind;
        ObjWork* w = Set0aSet(&u->obj, c.cue);
        ASSERT_NE(w, nullptr);
        // Progress 108 with display 2, then 109 with display 1: either condition alone must leave
        // the cue waiting. Only 109 together with 2 ends it.
        Sys2->progress = 108;
        Sys->result_disp = 2;
        WorkMove(2);
        Sys2->progress = 109;
        Sys->result_disp = 1;
        WorkMove(2);
        EXPECT_EQ(w->alive, 1);
        Sys->result_disp = 2;
        WorkMove(2);
        EXPECT_EQ(w->alive, 0);
        std::string se;
        for (const auto& l : g_lines)
            if (l.rfind("se const", 0) == 0) se += l;
        // The trailing space in the expected text stops "sound 24 " from matching a longer number
        // such as 240.
        if (*c.sound) EXPECT_NE(se.find(c.sound), std::string::npos) << se;
        else EXPECT_EQ(se, "");
    }
}

}  // namespace
