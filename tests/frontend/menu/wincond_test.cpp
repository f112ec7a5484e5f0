// The campaign pause's win-condition display in a running battle with two
// pads: opened from page 2, closed only by the pausing pad's START or one of
// six buttons, and a mission number outside the tables.
#include <gtest/gtest.h>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "frontend/pause.h"
#include "services/battle_loaders.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"

namespace {

constexpr int kRunning = 300;
constexpr int kShown = 100;   // the display is open and faded in by then

std::string at(int frame, int pad, const char* buttons) {
    return std::to_string(kRunning + frame) + " " + std::to_string(pad) + " " + buttons + "\n";
}

class WinCond : public ::testing::Test {
protected:
    void TearDown() override { h.stop(); }
    // A campaign battle from the running step on (its opening runs as an
    // arcade one), mission `mission` of faction 0 with its picture loaded.
    void start(s16 mission, const std::string& script) {
        HarnessConfig c;
        c.stage = 0;
        c.sixty_hz = true;
        c.units[0] = {0x00, 0, 0, 0, 0};
        c.units[1] = {0x02, 0, 0, 1, 0};
        c.script = at(0, 1, "start") + at(30, 1, "down") + at(36, 1, "cross") + script;
        // Loaded once the battle's set-up has cleared the VRAM records (a
        // picture loaded before it loses its record to the battle's own).
        c.calls.push_back({1, HarnessPoint::kUpdateStart, [] { Win_condition_load(3, 0); }});
        c.calls.push_back({kRunning - 20, HarnessPoint::kUpdateStart, [mission] {
                               Sys2->game_kind = 2;
                               OneWork.faction = 0;
                               OneWork.mission_no = mission;
                           }});
        h.start(c);
        now = 0;
    }
    void run_to(int f) {
        while (now <= kRunning + f) {
            h.frame();
            now++;
        }
    }
    BattleHarness h;
    int now = 0;
};

TEST_F(WinCond, OnlyThePausingPadsSixButtonsAndStartClose) {
    start(3, at(kShown + 2, 1, "l2") + at(kShown + 6, 1, "r2") + at(kShown + 10, 1, "select") +
                 at(kShown + 14, 2, "cross") + at(kShown + 18, 2, "start") + at(kShown + 30, 1, "start"));
    run_to(kShown - 1);
    ASSERT_EQ(CS_Pause_Work.wincond_open, 1);
    ASSERT_EQ(CS_Pause_Work.phase, 1);
    ASSERT_NE(WinCondition_texture, 0u);
    kx_golden_compare(h.shown_after_next_frame(), "frontend/menu", "wincond");
    now++;
    run_to(kShown + 20);
    EXPECT_EQ(CS_Pause_Work.wincond_open, 1);   // L2, R2, SELECT and pad 2 leave it open
    EXPECT_EQ(CS_Pause_Work.phase, 1);
    EXPECT_EQ(CS_Pause_Work.state, 1);
    run_to(kShown + 30);
    EXPECT_EQ(CS_Pause_Work.phase, 2);
    EXPECT_EQ(CS_Pause_Work.state, 1);          // the START lock: no resume
    run_to(kShown + 30 + 11);
    EXPECT_EQ(CS_Pause_Work.wincond_open, 0);
    EXPECT_EQ(CS_Pause_Work.page, 2);           // back on the menu as it was
    EXPECT_EQ(CS_Pause_Work.cursor, 1);
    EXPECT_EQ(CS_Pause_Work.fade, 10);
}

TEST_F(WinCond, MissionOutsideTheTablesDrawsThePanelOnly) {
    start(500, at(kShown + 4, 1, "circle"));
    run_to(kShown - 1);
    ASSERT_EQ(CS_Pause_Work.wincond_open, 1);
    kx_golden_compare(h.shown_after_next_frame(), "frontend/menu", "wincond_no_mission");
    now++;
    run_to(kShown + 4 + 11);
    EXPECT_EQ(CS_Pause_Work.wincond_open, 0);
}

}  // namespace
