// The tutorial as the attract loop runs it (attract step 5: the set-up while
// the ranking shows, then `Tutorial` each frame) from a started machine: the
// script through its interpreter, the units on their recorded streams, the
// windows, the gauges and the fade to white; then the text window and its
// box staged alone in each language. Only the compared frames go through the
// draw pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/tutorial.h"
#include "engine/fade.h"
#include "demo/backgrounds.h"
#include "battle/tutorial_window.h"
#include "demo/main_demo.h"
#include "engine/game_task.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "services/keyconf.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "battle/stage_model_tbl.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/startup_fixture.h"
#include "tests/demo/tutorial/started_machine.h"
#include "unit/pl_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// A window of the tutorial of that type, or null.
// An open window of the tutorial of that type (closing ones are not), or null.
bool open_window(const ObjWork* w, s32 type) {
    return w->kind == OBJ_COCKPIT && w->number == 2 && w->type == type && w->phase <= PHASE_MAIN;
}
ObjWork* window(s32 type, s32 param = -1) {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (open_window(w, type) && (param < 0 || w->param[0] == param)) return w;
    return nullptr;
}
int windows(s32 type) {
    int n = 0;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) n += open_window(w, type);
    return n;
}

// A staged frame: the tutorial's windows alone (move list 4) on white.
void windows_on_white() {
    GameTransSet(WhiteBgTrans);
    WorkTransReset();
    WorkMove(4);
    WorkTransSetMove(4);
    CockpitTransSet(CockTrans, 0);
}

// Where a staged text and its box show: the box's rows at the screen's middle
// column (darker than the white), the text's lit pixels inside its plain
// middle (x 96 to 543; its ends shade off toward the white).
struct Shown {
    int box_top = -1, box_bottom = -1;
    int text_left = 9999, text_right = -1, text_top = 9999;
};
Shown placed(const GsPicture& pic) {
    Shown r;
    auto at = [&pic](int x, int y) { return pic.rgba[(size_t(y) * pic.width + size_t(x)) * 4 + 1]; };
    for (int y = 0; y < int(pic.height); y++)
        if (at(320, y) < 0xc0) {
            if (r.box_top < 0) r.box_top = y;
            r.box_bottom = y;
        }
    if (r.box_top < 0) return r;
    for (int y = r.box_top + 2; y < r.box_bottom - 1; y++)
        for (int x = 96; x < 544; x++)
            if (at(x, y) >= 0xc0) {
                r.text_left = std::min(r.text_left, x);
                r.text_right = std::max(r.text_right, x);
                r.text_top = std::min(r.text_top, y);
            }
    return r;
}

class TutorialRun : public StartedMachine {
protected:
    // The next showing, as the ranking step of the attract loop sets it up,
    // then attract step 5.
    void showing() {
        TutoDemoBgLoad();
        lesson = 0;
        lesson_frame = 0;
        enter_step(5);
    }
    // One frame; counts the lessons (each begins with a PAUSE).
    void frame() {
        const s8 paused = TutoWork.paused;
        main_loop_frame();
        frames++;
        lesson_frame++;
        if (!paused && TutoWork.paused) {
            lesson++;
            lesson_frame = 0;
        }
    }
    template <class F>
    bool until(F f, int limit, const char* what) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        if (f()) return true;
        ADD_FAILURE() << "never reached: " << what << " (lesson " << lesson << ", frame " << lesson_frame << ")";
        return false;
    }
    bool to_lesson(int n, int at) {
        return until([&] { return lesson == n && lesson_frame == at; }, 4000, "the lesson's frame");
    }
    void compare(const char* name) {
        kx_golden_compare(drawn_picture([this] { frame(); }), "demo/tutorial", name);
    }
    int frames = 0, lesson = 0, lesson_frame = 0;
};

TEST_F(TutorialRun, SpaceThenGroundShowingsRunTheirScriptsToTheWhiteFade) {
    start(2);   // German: lessons 5 and 13 take three-line boxes
    ASSERT_EQ(Sys->tuto_set, 0);
    showing();
    // The first showing after start-up is the space one.
    EXPECT_EQ(Sys->tuto_set, 1);
    EXPECT_EQ(Sys->stage_no, 12);
    EXPECT_EQ(Sys->space_stage, 1);
    EXPECT_EQ(Sys->space_centre[0], 968.0f);
    EXPECT_EQ(Sys->space_centre[2], 968.0f);
    EXPECT_EQ(Sys->side_humans[0], 2);
    EXPECT_EQ(Sys->side_humans[1], 2);
    EXPECT_EQ(Sys->tutorial, 0);

    // Lesson 1: unit 0 replays the space opening run (stream 26: up).
    ASSERT_TRUE(until([] { return TutoWork.started && pl_work(0)->pad.held == 0x2000; }, 2000, "the opening run"));
    EXPECT_EQ(TutoWork.gauge_live, 0);
    for (int i = 0; i < 5; i++) EXPECT_NE(cockpit_texture(i), 0u) << "cockpit word " << i;
    const f32 z0 = pl_work(0)->obj.pos[2], x0 = pl_work(0)->obj.pos[0];
    for (int i = 0; i < 30; i++) frame();
    EXPECT_NE(pl_work(0)->obj.pos[2] != z0 || pl_work(0)->obj.pos[0] != x0, false) << "the unit stands still";
    // LIVEOFF: the gauges are refilled after every update.
    Sys->gauge[0].gauge_now = 5;
    frame();
    EXPECT_EQ(Sys->gauge[0].gauge_now, Sys->gauge[0].gauge_full);

    // Lesson 2: the battle stands while the pad picture goes on lighting its
    // presses; the windows open.
    ASSERT_TRUE(to_lesson(1, 1));
    const f32 held_z = pl_work(0)->obj.pos[2], held_x = pl_work(0)->obj.pos[0];
    const TutoReplayRec before = TutoWork.unit_replay[0];
    bool pad_lit = false;
    for (int i = 0; i < 120; i++) {
        frame();
        pad_lit |= TutoWork.pad_word != 0;
    }
    EXPECT_TRUE(pad_lit);
    EXPECT_EQ(pl_work(0)->obj.pos[2], held_z);
    EXPECT_EQ(pl_work(0)->obj.pos[0], held_x);
    EXPECT_EQ(TutoWork.unit_replay[0].rp_stream, before.rp_stream);
    EXPECT_EQ(TutoWork.unit_replay[0].rp_count, before.rp_count);
    ASSERT_NE(window(0, 5), nullptr);
    ASSERT_NE(window(1), nullptr);
    ASSERT_NE(window(2), nullptr);
    ASSERT_NE(window(3), nullptr);
    // The golden frame: a lit direction on the pad picture.
    ASSERT_TRUE(until([] { return TutoWork.pad_word != 0 && TutoWork.pad_replay.rp_count > 4; }, 240,
                      "a press on the pad picture"));
    compare("lesson2_text_pad");
    // KILL 53 closes them; the box and the pad picture run their closings.
    ASSERT_TRUE(until([] { return !TutoWork.paused; }, 300, "the lesson's end"));
    EXPECT_EQ(window(0), nullptr);
    EXPECT_EQ(window(2), nullptr);
    EXPECT_EQ(window(3), nullptr);
    int closing = 0;   // the pad picture slides out over 20 frames
    while (closing < 40 && [] {
        for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
            if (w->kind == OBJ_COCKPIT && w->number == 2 && w->type == 3) return true;
        return false;
    }()) {
        frame();
        closing++;
    }
    EXPECT_EQ(closing, 20);

    // Lesson 5 (three lines in German): KILL 1; TEXT 1 21 closes only the old text.
    ASSERT_TRUE(until([] { return window(0, 20) != nullptr; }, 3000, "lesson 5's first text"));
    EXPECT_EQ(TutoWork.lines, 3);
    const ObjWork* const box = window(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pos[1], 158.0f);   // the three-line box, 12 higher
    ASSERT_TRUE(until([] { return window(0, 21) != nullptr; }, 300, "lesson 5's second text"));
    EXPECT_EQ(windows(0), 1);
    frame();
    EXPECT_EQ(windows(0), 1);
    ASSERT_NE(window(0, 21), nullptr);
    // KILL 1 leaves the box, the heading and the pad picture open.
    EXPECT_EQ(window(1), box);
    EXPECT_NE(window(2), nullptr);
    EXPECT_NE(window(3), nullptr);
    ASSERT_TRUE(until([] { return window(7) && window(7)->timer[1] == 0; }, 200, "the model at rest"));
    compare("lesson5_three_lines_model");
    ASSERT_TRUE(until([] { return !TutoWork.paused; }, 300, "lesson 5's end"));
    EXPECT_EQ(TutoWork.lines, 2);

    // Lesson 7 holds the blinking pictures that lesson 6 opened.
    ASSERT_TRUE(until([&] { return lesson == 6 && window(6) && (window(6)->timer[0] & 8); }, 2000, "the blinking pictures"));
    compare("lesson7_blink");

    // Lesson 8: the warning.
    ASSERT_TRUE(until([] { return window(5) && window(5)->timer[1] == 0; }, 2000, "the warning at rest"));
    compare("lesson8_warning");

    // Lesson 12: GAUGE1LOW after LIVEON: the gauge is at 1 while the HUD
    // holds the shown value 16 frames; the marker follows the shown gauge.
    ASSERT_TRUE(until([] { return Sys->gauge[1].gauge_now == 1; }, 3000, "GAUGE1LOW"));
    EXPECT_EQ(TutoWork.gauge_live, 1);
    const s16 shown = Sys->gauge[1].gauge_shown;
    EXPECT_EQ(shown, Sys->gauge[1].gauge_full);
    int held = 0;
    while (Sys->gauge[1].gauge_shown == shown && held < 40) {
        frame();
        held++;
    }
    EXPECT_EQ(held, 16);
    ASSERT_TRUE(until([] { return window(4, 5) != nullptr && Sys->gauge[1].gauge_shown < Sys->gauge[1].gauge_full / 2; },
                      600, "the marker halfway"));
    compare("lesson12_marker");

    // END: the fade to white; `Tutorial` answers 1 and the loop goes back to the opening.
    ASSERT_TRUE(until([] { return Sys->step3 == 2; }, 3000, "the fade-out"));
    EXPECT_EQ(Sys->timer0, -1);
    EXPECT_EQ(lesson, 12);   // twelve PAUSEs before END
    // The last frames of the fade and the frame after it are drawn: white.
    ASSERT_TRUE(until([] { return FadeAlpha >= 120; }, 100, "the fade's end"));
    started_machine::draw_now = true;
    ASSERT_TRUE(until([] { return Sys->step3 == 3; }, 10, "the end of the fade"));
    EXPECT_EQ(Sys->step1, 5);
    EXPECT_EQ(Tutorial(), 1);
    EXPECT_EQ(Sys->step3, 3);
    frame();
    started_machine::draw_now = false;
    EXPECT_EQ(Sys->step1, 1);   // the attract loop took the answer
    GsPicture white;
    gs_display_read(white);
    ASSERT_FALSE(white.rgba.empty());
    int dark = 0;
    for (size_t i = 0; i + 3 < white.rgba.size(); i += 4)
        dark += white.rgba[i] < 0xf0 || white.rgba[i + 1] < 0xf0 || white.rgba[i + 2] < 0xf0;
    EXPECT_EQ(dark, 0);
    ASSERT_TRUE(until([] { return Sys->step1 == 1; }, 100, "the return"));
    EXPECT_EQ(Sys->tutorial, 0);
    EXPECT_GT(frames, 6000);

    // The next showing is on the ground: unit 0 takes the ground stream.
    showing();
    EXPECT_EQ(Sys->tuto_set, 0);
    EXPECT_EQ(Sys->stage_no, 0);
    EXPECT_EQ(Sys->space_stage, 0);
    ASSERT_TRUE(until([] { return TutoWork.started && pl_work(0)->pad.held == 0x2000; }, 2000, "the ground opening run"));
    ASSERT_TRUE(to_lesson(1, 40));
    compare("ground_lesson2");

    // Lesson 5's second text staged alone with its box, on white, in English,
    // German, Italian and Spanish (the script's lines: three but in English),
    // and lesson 13's second in Italian, its longest line longer: the
    // box's top and the text 12 pixels higher with three lines, the box's
    // foot where it was; the text centred, from x = (640 - 10 n) / 2 for its
    // longest line of n (its first glyph's ink one texel in, its last
    // glyph's ink ending at the cell's tenth).
    WorkInitAll();
    started_machine::staged = windows_on_white;
    struct Staged {
        s8 language;
        s32 text, lines, longest;
    };
    Shown two;
    for (const Staged& c : {Staged{0, 21, 2, 18}, Staged{2, 21, 3, 24}, Staged{3, 21, 3, 22}, Staged{4, 21, 3, 25},
                            Staged{3, 17, 3, 20}}) {
        Sys->language = c.language;
        ObjWork* b = TutoWorkSet(1, 0, c.lines, 4);
        ObjWork* t = TutoWorkSet(0, c.text, c.lines, 1);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(t, nullptr);
        // The box opens in 15 frames, then two are drawn. The same count in
        // each case shows each in the same field (the glyphs' 24 texel rows
        // take 12 lines of a field).
        for (int i = 0; i < 16; i++) frame();
        EXPECT_EQ(b->pos[1], f32(170 - 12 * (c.lines - 2))) << int(c.language);
        EXPECT_EQ(family_of<TutoWinWork>(b)->frame_h, 41 + 12 * (c.lines - 2)) << int(c.language);
        started_machine::draw_now = true;
        frame();
        frame();
        started_machine::draw_now = false;
        GsPicture pic;
        gs_display_read(pic);
        kx_golden_compare(pic, "demo/tutorial", ("staged_text_" + std::to_string(c.language) + "_" + std::to_string(c.text)).c_str());
        const Shown r = placed(pic);
        if (c.language == 0) two = r;
        const int x0 = (640 - 10 * c.longest) / 2;
        EXPECT_EQ(r.text_left, x0 + 1) << int(c.language);
        EXPECT_EQ(r.text_right, x0 + 10 * c.longest) << int(c.language);
        const int lift = 12 * (c.lines - 2);
        EXPECT_EQ(r.box_top, two.box_top - lift) << int(c.language);
        EXPECT_EQ(r.box_bottom, two.box_bottom) << int(c.language);
        EXPECT_EQ(r.text_top, two.text_top - lift) << int(c.language);
        WorkInitAll();
    }
    started_machine::staged = nullptr;
}

}  // namespace
