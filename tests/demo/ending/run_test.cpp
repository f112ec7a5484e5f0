// The ending through the whole frame (game task, draw pass, GS) from the
// campaign flow's ending step at 60 Hz: one full-length run per result with
// a trace of the scene's events and golden frames, a skip run (a press during
// the fade-in is ignored), and the demo set-up of another game kind run
// without drawing up to the sun and the walkers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/one_main.h"
#include "battle/one_work.h"
#include "world/work_trans.h"
#include "demo/demo_cmd.h"
#include "demo/ending.h"
#include "demo/sort06.h"
#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/startup_fixture.h"
#include "tests/demo/ending/campaign_step_run.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// The ending step's set-up: the campaign's side and game kind, the result.
s8 g_result = 1;
s8 g_kind = 2;
void ending_set_up() {
    OneWork.faction = s8((g_result - 1) & 1);
    Sys2->game_kind = g_kind;
    Sys->result = g_result;
}

class EndingRun : public CampaignStepRun {
protected:
    void start(s8 result, s8 kind = 2) {
        g_result = result;
        g_kind = kind;
        start_step(10, ending_set_up, {"ending", "Ending"});
    }
    static bool ended() { return Sys->step1 != 10; }
    static void dump() {
        for (const std::string& e : campaign_step::events) std::fprintf(stderr, "%s\n", e.c_str());
    }
    void full_run(s8 result, int title_gap, const char* prefix);
    static int gap(const char* a, const char* b);
};

// The whole campaign ending: the running step lasts 12009 frames; a card is
// made every 969 updates and drawn until its timer's 1033; the banner's last
// strip is gone 744 updates after it was made; the first title lives 436
// updates and the final one comes 340 (side 0) or 244 (side 1) after it; the
// factor-3 line of the 263-update page lives 789. Golden frames of a credit
// page, a card crossover, the banner and both titles.
void EndingRun::full_run(s8 result, int title_gap, const char* prefix) {
    start(result);
    campaign_step::draw = false;
    int running = 0, busy_at = -1;
    struct Shot {
        const char* name;
        const char* after;
        int delay;
        int at = -1;
        bool done = false;
    };
    std::vector<Shot> shots = {{"credit_page", "credit page 1:", 120},
                               {"card_crossover", "card 1 created", 30},
                               {"banner", "banner created", 200},
                               {"first_title", "title first created", 200},
                               {"final_title", "title final created", 200}};
    ASSERT_TRUE(until([&] {
        if (Sys->step4 == 1 && Sys->step5 == 1 && end_timer > 0) running++;
        // Channel 1 made busy one update before row 30's conversation line.
        if (result == 1 && busy_at < 0 && at("voice row 29") >= 0 && campaign_step::frame == at("voice row 29") + 219) {
            CpSnd_stream_mono_req(kaiwa_str_tbl, 1, 0, 1);
            busy_at = campaign_step::frame;
        }
        campaign_step::draw_now = Sys->step4 == 0;
        for (Shot& s : shots) {
            if (s.done) continue;
            if (s.at < 0 && at(s.after) >= 0) s.at = at(s.after) + s.delay;
            if (s.at >= 0 && campaign_step::frame >= s.at - 4) campaign_step::draw_now = true;
            if (s.at >= 0 && campaign_step::frame >= s.at) {
                GsPicture pic;
                gs_display_read(pic);
                kx_golden_compare(pic, "demo/ending", (std::string(prefix) + s.name).c_str());
                s.done = true;
            }
        }
        return ended();
    }, 13000)) << "the ending did not finish";
    if (::testing::Test::HasFailure()) dump();
    for (const Shot& s : shots) EXPECT_TRUE(s.done) << s.name;
    EXPECT_EQ(running, kEndFrames);
    EXPECT_EQ(Sys->ending_done, 1);
    EXPECT_EQ(Sys->step1, 11);
    // Cards: ten, each 969 after the one before, each last drawn at 1032.
    EXPECT_EQ(count("created"), 13);   // cards, the banner and the two titles
    for (int p = 1; p < 10; p++)
        EXPECT_EQ(gap(("card " + std::to_string(p - 1) + " created").c_str(),
                      ("card " + std::to_string(p) + " created").c_str()),
                  969)
            << p;
    EXPECT_EQ(count("last drawn at 1032"), 10);
    EXPECT_EQ(gap("banner created", "banner gone"), 744);
    EXPECT_EQ(gap("title first created", "first title faded out"), 436);
    EXPECT_EQ(gap("title first created", "title final created"), title_gap);
    EXPECT_LT(at("title final created"), at("Ending timer out"));
    // Its 789th update, counted from the one it is made in, is the one it ends in.
    EXPECT_EQ(gap("factor 3 lives 789", "factor 3 ends"), 789 - 1);
    EXPECT_EQ(at("credit page 4: 6 lines, 263"), at("factor 3 lives 789"));
    EXPECT_EQ(count("credit page"), 40);
    EXPECT_EQ(at("credit page 0:"), at("Ending loaded") + 1);
    if (result == 1) {
        EXPECT_EQ(at("voice row 0 "), at("credit page 0:") + 3000);
        EXPECT_NE(at("voice row 30 line 126 dropped (channel 1 busy)"), -1);
        EXPECT_EQ(at("voice row 30"), busy_at + 1);
        // Every line the timeline names is in the tables and plays: the
        // operator's 171 to 174, the conversation's 233 to 239, the narration.
        EXPECT_EQ(count("no such line"), 0);
        EXPECT_NE(at("voice row 0 line 171 on channel 0"), -1);
        EXPECT_NE(at("voice row 1 line 233 on channel 1"), -1);
        EXPECT_NE(at("voice row 26 line 239 on channel 1"), -1);
        EXPECT_NE(at("voice row 29 line 174 on channel 0"), -1);
        EXPECT_NE(at("voice row 14 line 0 on channel 0"), -1);
        EXPECT_EQ(count(" on channel "), 30);
    } else {
        EXPECT_EQ(count("voice row"), 0);
    }
}

int EndingRun::gap(const char* a, const char* b) {
    const int x = at(a), y = at(b);
    return x < 0 || y < 0 ? -1 : y - x;
}

TEST_F(EndingRun, CampaignSideZero) { full_run(1, 340, "side0_"); }
TEST_F(EndingRun, CampaignSideOne) { full_run(2, 244, "side1_"); }

// A press during the fade-in changes nothing; triangle in the running step
// ends it: the music fades, the fade-out runs and the flow moves on.
TEST_F(EndingRun, SkipAfterTheFadeIn) {
    start(1);
    campaign_step::press_mask = SW_START;
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 200));
    campaign_step::press_frame = campaign_step::frame + 2;
    ASSERT_TRUE(until([] { return campaign_step::frame > campaign_step::press_frame; }, 10));
    EXPECT_EQ(Sys->step5, 0) << "still fading in";
    ASSERT_TRUE(until([] { return Sys->step5 == 1; }, 60));
    EXPECT_GT(end_timer, 0) << "no skip was taken";
    campaign_step::press_mask = SW_TRIANGLE;
    campaign_step::press_frame = campaign_step::frame + 30;
    const int pressed = campaign_step::press_frame;
    ASSERT_TRUE(until([] { return ended(); }, 200));
    EXPECT_EQ(end_timer, 0);
    EXPECT_EQ(at("Ending skipped"), pressed);
    EXPECT_GE(at("Ending ends") - pressed, 32);
    EXPECT_LE(at("Ending ends") - pressed, 40);
    EXPECT_EQ(Sys->ending_done, 1);
}

// A result byte other than 1 or 2 plays the side-0 ending, logged.
TEST_F(EndingRun, AnOddResultByteIsTakenAsSideZero) {
    start(0);
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 200));
    EXPECT_EQ(Sys->demo_no, 12);
    EXPECT_EQ(DemoCmdPtr[0] != nullptr, true);
}

}  // namespace
