// The pause in a running battle with two pads: who may pause and resume, the
// menu's pages and dialog, the quit and abandon paths, the idle dimming.
#include <gtest/gtest.h>

#include "engine/system_work.h"
#include "frontend/pause.h"
#include "opponents/em_control.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"

namespace {

// START presses wait for the running step: the opening is over by then.
constexpr int kRunning = 300;

HarnessConfig two_pads(s8 game_kind, const std::string& script) {
    HarnessConfig c;
    c.stage = 0;
    c.sixty_hz = true;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x02, 0, 0, 1, 0};   // human, pad 2
    c.game_kind = game_kind;
    c.script = script;
    return c;
}

std::string at(int frame, int pad, const char* buttons) {
    return std::to_string(kRunning + frame) + " " + std::to_string(pad) + " " + buttons + "\n";
}

class Pause : public ::testing::Test {
protected:
    void TearDown() override { h.stop(); }
    void start(s8 game_kind, const std::string& script) { h.start(two_pads(game_kind, script)); }
    // Frames until the condition holds; the frames run, or a failure.
    template <class F>
    int until(F done, int limit, const char* what) {
        for (int i = 1; i <= limit; i++) {
            h.frame();
            if (done()) return i;
        }
        ADD_FAILURE() << "never reached: " << what;
        return -1;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) h.frame();
    }
    void compare(const char* name) { kx_golden_compare(h.shown_after_next_frame(), "frontend/menu", name); }
    static bool paused() { return CS_Pause_Work.state != 0; }
    static bool open() { return CS_Pause_Work.state != 0 && CS_Pause_Work.phase == 1; }
    BattleHarness h;
};

TEST_F(Pause, BothStartsGivePadOneThePauseAndOnlyItResumes) {
    start(0, at(0, 1, "start") + at(0, 2, "start") + at(40, 2, "start") + at(60, 1, "start"));
    until(paused, kRunning + 20, "the pause");
    EXPECT_EQ(CS_Pause_Work.state, 1);
    EXPECT_EQ(CS_Pause_Work.active, 3);
    EXPECT_EQ(CS_Pause_Work.page, 0);
    EXPECT_EQ(CS_Pause_Work.highlight, 1);
    const s32 frames_then = Sys->game_frames;
    const u32 updates_then = h.updates();
    until(open, 20, "the menu");
    compare("pause_page0");
    // Pad 2's START: no resume, no challenger entry.
    frames(40);
    EXPECT_EQ(CS_Pause_Work.state, 1);
    EXPECT_EQ(Sys2->entry_req, 0);
    EXPECT_EQ(Sys->game_frames, frames_then);   // the battle stands still
    EXPECT_EQ(h.updates(), updates_then);
    until([] { return !paused(); }, 40, "the resume");
    frames(2);
    EXPECT_GT(h.updates(), updates_then);
}

TEST_F(Pause, ResumeBlinksThirtyTwoFramesAndStartCutsItShort) {
    start(0, at(0, 1, "start") + at(30, 1, "cross") + at(100, 1, "start") + at(130, 1, "cross") + at(140, 1, "start"));
    until(paused, kRunning + 20, "the pause");
    until([] { return CS_Pause_Work.flash == 32; }, 40, "the decision");
    const int n = until([] { return !paused(); }, 40, "the resume");
    EXPECT_EQ(n, 32);
    EXPECT_EQ(CS_Pause_Work.lit & 2u, 2u);
    until(paused, 80, "the second pause");
    until([] { return CS_Pause_Work.flash == 32; }, 40, "the second decision");
    EXPECT_LT(until([] { return !paused(); }, 20, "START during the blink"), 20);
}

TEST_F(Pause, ArcadeQuitDialogOpensOnNoClampsAndYesFadesOut) {
    start(0, at(0, 1, "start") + at(30, 1, "down") + at(36, 1, "down") + at(42, 1, "cross") + at(120, 1, "down") +
                 at(126, 1, "up") + at(132, 1, "up") + at(140, 1, "cross") + at(150, 1, "start"));
    until([] { return CS_Pause_Work.page == 1 && CS_Pause_Work.sub == 1; }, kRunning + 120, "the dialog");
    EXPECT_EQ(CS_Pause_Work.cursor, 1);   // on No
    EXPECT_EQ(CS_Pause_Work.highlight, 6);
    compare("pause_dialog");
    until([] { return CS_Pause_Work.sub == 2; }, 60, "the decision");
    EXPECT_EQ(CS_Pause_Work.cursor, 0);   // clamped at No, then at Yes
    EXPECT_EQ(CS_Pause_Work.start_lock, 1);
    until([] { return CS_Pause_Work.sub == 6; }, 40, "the fade");
    EXPECT_EQ(Sys2->quit_req, 0);
    until([] { return !paused(); }, 60, "the quit");   // the START at 150 did nothing
    EXPECT_EQ(Sys2->quit_req, 1);
    EXPECT_EQ(Sys->pause_disable, 1);
    EXPECT_EQ(Sys2->retire, 0);
}

// The battle runs as an arcade one through its opening (the campaign's own
// entry needs its flow) and is a campaign battle from the running step on.
TEST_F(Pause, CampaignYesAbandonsAndResumes) {
    HarnessConfig c =
        two_pads(0, at(0, 1, "start") + at(30, 1, "up") + at(42, 1, "cross") + at(120, 1, "up") + at(140, 1, "cross"));
    c.calls.push_back({kRunning - 20, HarnessPoint::kUpdateStart, [] { Sys2->game_kind = 2; }});
    h.start(c);
    until(open, kRunning + 40, "the menu");
    EXPECT_EQ(CS_Pause_Work.page, 2);
    EXPECT_EQ(CS_Pause_Work.highlight, 8);
    compare("pause_page2");
    until([] { return CS_Pause_Work.page == 1 && CS_Pause_Work.sub == 1; }, 120, "the dialog");
    until([] { return !paused(); }, 120, "the abandon");
    EXPECT_EQ(Sys2->retire, 1);
    EXPECT_EQ(Sys2->quit_req, 0);
    EXPECT_EQ(Sys->pause_disable, 0);   // pausing stays possible
}

TEST_F(Pause, IdlePausedMenuDeepensTheDimLayer) {
    start(0, at(0, 1, "start"));
    until(open, kRunning + 40, "the menu");
    frames(1);
    EXPECT_EQ(CS_Pause_Work.idle_timer, kPauseIdleFrames - 1);
    CS_Pause_Work.idle_timer = 1;   // as after 18,000 idle frames
    frames(1);
    EXPECT_EQ(CS_Pause_Work.idle_level, 0);
    frames(20);
    EXPECT_EQ(CS_Pause_Work.idle_level, 20);
    frames(5);
    EXPECT_EQ(CS_Pause_Work.idle_level, 20);
}

TEST_F(Pause, PlayDemoNeverPauses) {
    HarnessConfig c = two_pads(0, at(0, 1, "start") + at(10, 2, "start"));
    // The battle was set up for play; the demo's own spawn rows start afresh.
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                           Sys->play_demo = 1;
                           PdEmControlInit();
                       }});
    h.start(c);
    frames(kRunning + 30);
    EXPECT_EQ(CS_Pause_Work.state, 0);
    Sys->play_demo = 0;
}

}  // namespace
