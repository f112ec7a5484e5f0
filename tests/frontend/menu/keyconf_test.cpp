// The key configuration opened from the pause of a running battle with two
// pads: rows, jumps and wrap, the nine actions, the vibration lock, the
// immediate write into CS_Option_Work, the defaults row and one pad's exit
// closing the editor for both.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/system_work.h"
#include "frontend/keyconf.h"
#include "frontend/pause.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"

namespace {

constexpr int kRunning = 300;
// The editor takes input from here on (pause, menu fade, decide on item 1,
// its 32-frame blink, the menu fading out and the editor fading in).
constexpr int kEdit = 120;

std::string at(int frame, int pad, const char* buttons) {
    return std::to_string(kRunning + frame) + " " + std::to_string(pad) + " " + buttons + "\n";
}

// The way into the editor: pause, down to the key configuration, decide.
std::string into_editor() { return at(0, 1, "start") + at(30, 1, "down") + at(36, 1, "cross"); }

class KeyConf : public ::testing::Test {
protected:
    void TearDown() override { h.stop(); }
    void start(const std::string& script, s8 game_kind = 0) {
        HarnessConfig c;
        c.stage = 0;
        c.sixty_hz = true;
        c.units[0] = {0x00, 0, 0, 0, 0};
        c.units[1] = {0x02, 0, 0, 1, 0};
        c.game_kind = game_kind;
        c.script = script;
        h.start(c);
        now = 0;
    }
    // Runs frames up to and including script frame kRunning + f.
    void run_to(int f) {
        while (now <= kRunning + f) {
            h.frame();
            now++;
        }
    }
    static const CsGmkeyWork& pad(int p) { return CS_Gmkey_Work[p]; }
    BattleHarness h;
    int now = 0;
};

TEST_F(KeyConf, RowsActionsWriteBackDefaultsAndExit) {
    // Pad 1 walks the rows and edits triangle; pad 2 edits circle and leaves
    // its cursor there; pad 1's START closes the editor for both.
    start(into_editor() +                                                  //
          at(kEdit, 1, "up") + at(kEdit + 4, 1, "down") + at(kEdit + 8, 1, "up") +
          at(kEdit + 12, 1, "triangle") + at(kEdit + 16, 1, "triangle") + at(kEdit + 20, 1, "left") +
          at(kEdit + 24, 1, "left") + at(kEdit + 28, 1, "left") + at(kEdit + 32, 1, "right") +
          at(kEdit + 36, 1, "circle") + at(kEdit + 40, 2, "down") + at(kEdit + 44, 2, "right") +
          at(kEdit + 48, 1, "select") + at(kEdit + 100, 1, "start") + at(kEdit + 104, 1, "start"));
    run_to(kEdit - 1);
    ASSERT_EQ(CS_Pause_Work.keyconf_open, 1);
    ASSERT_EQ(CS_Pause_Work.keyconf_phase, 1);
    EXPECT_EQ(CS_Pause_Work.state, 1);
    EXPECT_EQ(pad(0).row, 10);   // both cursors start on the exit row
    EXPECT_EQ(pad(1).row, 10);
    const CsOptionWork before = CS_Option_Work;

    struct Step {
        int frame;
        s8 row;
        s8 triangle;   // pad 1's action of triangle (option index 1)
    };
    const Step steps[] = {
        {0, 8, 1},    // up from exit: the vibration row
        {4, 0, 1},    // down from vibration wraps to circle
        {8, 8, 1},    // up from circle wraps to vibration
        {12, 1, 1},   // triangle jumps to its row, no step
        {16, 1, 2},   // triangle again steps its action
        {20, 1, 1},   // left steps back
        {24, 1, 0},
        {28, 1, 8},   // and wraps over the nine actions
        {32, 1, 0},   // right wraps forward
        {36, 0, 0},   // circle jumps
    };
    for (const Step& s : steps) {
        run_to(kEdit + s.frame);
        EXPECT_EQ(pad(0).row, s.row) << "frame " << s.frame;
        EXPECT_EQ(pad(0).actions[1], s.triangle) << "frame " << s.frame;
        EXPECT_EQ(CS_Option_Work.key_conf[0][1], u16(s.triangle)) << "written at once, frame " << s.frame;
    }
    EXPECT_EQ(conf_bak[0][2], 1);   // the opening values stay as they were
    run_to(kEdit + 44);
    EXPECT_EQ(pad(1).row, 0);              // down from the exit row: circle
    EXPECT_EQ(pad(1).actions[4], 3);       // circle's default 2, stepped right
    EXPECT_EQ(CS_Option_Work.key_conf[1][4], 3u);
    EXPECT_EQ(pad(0).row, 0);
    kx_golden_compare(h.shown_after_next_frame(), "frontend/menu", "keyconf");
    now++;

    // SELECT jumps to the default row and triggers it: the editor holds the
    // defaults at once, the option record at the next change or the close.
    run_to(kEdit + 48);
    EXPECT_EQ(pad(0).row, 9);
    EXPECT_EQ(pad(0).countdown, 32);
    EXPECT_EQ(pad(0).actions[1], 1);
    EXPECT_EQ(CS_Option_Work.key_conf[0][1], 0u);

    // START: the exit row, 32 frames of countdown, 10 of fade, then closed
    // for both pads; the START lock keeps the pause.
    run_to(kEdit + 100);
    EXPECT_EQ(pad(0).row, 10);
    EXPECT_EQ(pad(0).countdown, 32);
    int n = 0;
    while (CS_Pause_Work.keyconf_phase == 1 && n < 60) run_to(kEdit + 100 + ++n);
    EXPECT_EQ(n, 32);
    EXPECT_EQ(CS_Pause_Work.keyconf_phase, 2);
    int m = 0;
    while (CS_Pause_Work.keyconf_open && m < 30) run_to(kEdit + 100 + n + ++m);
    EXPECT_EQ(m, 11);   // ten frames of fade, then the closing frame
    EXPECT_EQ(CS_Pause_Work.state, 1);   // START did not resume
    EXPECT_EQ(pad(1).row, 0);            // pad 2 never left its row
    EXPECT_EQ(CS_Pause_Work.phase, 0);   // the menu fades in again
    EXPECT_EQ(CS_Pause_Work.fade, 10);
    EXPECT_EQ(CS_Pause_Work.page, 0);
    EXPECT_EQ(CS_Pause_Work.cursor, 1);
    // The close wrote both pads: pad 1's defaults, pad 2's change.
    for (int i = 0; i < 8; i++) EXPECT_EQ(CS_Option_Work.key_conf[0][i], u16(key_default_tbl[i])) << i;
    EXPECT_EQ(CS_Option_Work.key_conf[1][4], 3u);
    EXPECT_EQ(CS_Option_Work.vibration, 0u);
    EXPECT_EQ(std::memcmp(&CS_Option_Work, &before, offsetof(CsOptionWork, vibration)), 0);
    // The unit driver's conversion reads the new layout: pad 2's circle is
    // now a jump.
    EXPECT_EQ(sw_data_conv_sub(1, SW_CIRCLE) & 0x3e0, 0x80);
    std::vector<std::string> lines;
    for (const std::string& l : h.trace)
        if (l.find("key configuration") != std::string::npos || l.find("CS_GmkeyInit") != std::string::npos ||
            l.find("pause") != std::string::npos)
            lines.push_back(l);
    EXPECT_TRUE(harness_compare_trace(lines, "keyconf", "frontend/menu"));
}

TEST_F(KeyConf, VibrationLockedWhileTheMotorsRunAndPadTwoExitClosesBoth) {
    start(into_editor() + at(kEdit, 1, "up") + at(kEdit + 4, 1, "right") + at(kEdit + 8, 1, "left") +
          at(kEdit + 12, 1, "up") + at(kEdit + 20, 2, "start"));
    run_to(kEdit + 4);
    ASSERT_EQ(pad(0).row, 8);
    EXPECT_EQ(pad(0).vibration, 1);
    EXPECT_EQ(CS_Option_Work.vibration, 1u);   // written at once; the test vibration runs
    ASSERT_NE(VibCheck(0), 0);
    run_to(kEdit + 8);
    EXPECT_EQ(pad(0).vibration, 1);   // left does nothing while the motors run
    run_to(kEdit + 12);
    EXPECT_EQ(pad(0).row, 7);         // up still moves
    run_to(kEdit + 20);
    EXPECT_EQ(pad(1).countdown, 32);
    run_to(kEdit + 20 + 32 + 11);
    EXPECT_EQ(CS_Pause_Work.keyconf_open, 0);   // closed for pad 1 too
    EXPECT_EQ(pad(0).row, 7);
    EXPECT_EQ(CS_Option_Work.vibration, 1u);
}

}  // namespace
