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
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

namespace scene {
inline bool ready = false;
inline int frame = 0;      // task frames since the ending step began
inline s8 result = 1;
inline s8 kind = 2;
inline u16 press_at_frame_mask = 0;
inline int press_frame = -1;
inline std::vector<std::string> events;
// Frames run through the whole draw pass; the others run the flow only (no
// draw requests are made), which keeps the full-length runs short.
inline bool draw_all = true;
inline bool draw_now = false;

void sink(TraceKind kind, const char* text) {
    if (kind != TraceKind::kEvent) return;
    if (std::strncmp(text, "ending", 6) && std::strncmp(text, "Ending", 6)) return;
    events.push_back(std::to_string(frame) + ": " + text);
}

[[noreturn]] void task() {
    init_task_setup();
    n_main_loop_start();
    Sys->ntsc = 1;
    PalSyncChgFlag = 1;
    while (BgLoadStatus()) {
        n_main_loop_frame([] {});
        Task_sleep(1);
    }
    std::memset(&OneWork, 0, sizeof OneWork);
    OneWork.faction = s8((result - 1) & 1);
    Sys2->game_kind = kind;
    Sys2->local_slot = 0;
    Sys->mode = 5;
    Sys->step1 = 10;
    Sys->step2 = Sys->step3 = Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    Sys->result = result;
    ready = true;
    for (;;) {
        Tsw[0].press = frame == press_frame ? press_at_frame_mask : 0;
        if (draw_all || draw_now) {
            n_main_loop_frame();
        } else {
            GameTransReset();
            MainOne();
            BgLoad();
        }
        frame++;
        Task_sleep(1);
    }
}
}  // namespace scene

class EndingRun : public StartupFixture {
protected:
    void start(s8 result, s8 kind = 2) {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        scene::ready = false;
        scene::frame = 0;
        scene::result = result;
        scene::kind = kind;
        scene::press_frame = -1;
        scene::events.clear();
        scene::draw_all = true;
        scene::draw_now = false;
        kx_trace_sink = scene::sink;
        Task_execute(0, scene::task);
        for (int f = 0; f < 600 && !scene::ready; f++) main_loop_frame();
        ASSERT_TRUE(scene::ready) << "the start-up loads did not end";
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // Frames until `f` holds (false after `limit`).
    template <typename F>
    bool until(F f, int limit) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            main_loop_frame();
        }
        return f();
    }
    static bool ended() { return Sys->step1 != 10; }
    static GsPicture shown() {
        main_loop_frame();
        GsPicture pic;
        gs_display_read(pic);
        return pic;
    }
    // The frame of the first event holding `what`, -1 none.
    static int at(const std::string& what) {
        for (const std::string& e : scene::events)
            if (e.find(what) != std::string::npos) return std::stoi(e);
        return -1;
    }
    static int count(const std::string& what) {
        int n = 0;
        for (const std::string& e : scene::events) n += e.find(what) != std::string::npos;
        return n;
    }
    static void dump() {
        for (const std::string& e : scene::events) std::fprintf(stderr, "%s\n", e.c_str());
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
    scene::draw_all = false;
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
        if (result == 1 && busy_at < 0 && at("voice row 29") >= 0 && scene::frame == at("voice row 29") + 219) {
            CpSnd_stream_mono_req(kaiwa_str_tbl, 1, 0, 1);
            busy_at = scene::frame;
        }
        scene::draw_now = Sys->step4 == 0;
        for (Shot& s : shots) {
            if (s.done) continue;
            if (s.at < 0 && at(s.after) >= 0) s.at = at(s.after) + s.delay;
            if (s.at >= 0 && scene::frame >= s.at - 4) scene::draw_now = true;
            if (s.at >= 0 && scene::frame >= s.at) {
                GsPicture pic;
                gs_display_read(pic);
                kx_golden_compare(pic, "ending", (std::string(prefix) + s.name).c_str());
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
    scene::press_at_frame_mask = SW_START;
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 200));
    scene::press_frame = scene::frame + 2;
    ASSERT_TRUE(until([] { return scene::frame > scene::press_frame; }, 10));
    EXPECT_EQ(Sys->step5, 0) << "still fading in";
    ASSERT_TRUE(until([] { return Sys->step5 == 1; }, 60));
    EXPECT_GT(end_timer, 0) << "no skip was taken";
    scene::press_at_frame_mask = SW_TRIANGLE;
    scene::press_frame = scene::frame + 30;
    const int pressed = scene::press_frame;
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
