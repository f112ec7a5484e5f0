// The campaign start demo through the whole frame (game task, draw pass, GS)
// from the campaign flow's start-demo step: the fade-in, the first caption
// line revealed with its narration, the first picture fading in (golden
// frames), START ignored during the fade-in and taken while it runs, the
// closing and the white fade-out into the campaign's load step, at 60 and
// 50 Hz. The full-length demo runs in the campaign's boot run
// (tests/frontend/campaign/flow); the chain ends on an empty pool are here without the
// frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/one_main.h"
#include "battle/one_work.h"
#include "demo/start_demo.h"
#include "engine/fade.h"
#include "engine/game_task.h"
#include "engine/gmath.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/adxt.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/startup_fixture.h"
#include "tests/demo/ending/campaign_step_run.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// The start-demo step's set-up: English captions, the campaign's game kind
// and the opening pack the faction step queues.
void start_demo_set_up() {
    Sys->language = 0;
    Sys2->game_kind = 2;
    Campaign_Opening_load();
    kx_adxt_calls().clear();
}

class StartDemoRun : public CampaignStepRun {
protected:
    void start(bool ntsc) {
        start_step(3, start_demo_set_up, {"start demo"}, ntsc);
        campaign_step::press_mask = SW_START;
    }
    static bool started(int file) {
        for (const KxAdxtCall& c : kx_adxt_calls())
            if (c.kind == KxAdxtCallKind::start && c.arg == file) return true;
        return false;
    }
    static ObjWork* record(u8 number, u8 type) {
        for (ObjWork* w = WorkMoveHead[kSdemoList]; w; w = w->next)
            if (w->alive && w->kind == OBJ_SET && w->number == number && w->type == type) return w;
        return nullptr;
    }
};

// At 60 Hz: block 0's first line waits 40 updates, is revealed over 60 with
// narration 25 (the tone of file 0) and music 0 (file 507); picture 0 waits
// 110 and fades in over 240. START in the fade-in is not seen; START while
// running fades the streams and opens the background for 32 updates (timer
// 255 down to 191), then the white fade-out (8 frames) ends the step.
TEST_F(StartDemoRun, RevealFadeInAndSkip) {
    start(true);
    ASSERT_TRUE(until([] { return Sys->step3 == 1; }, 120));
    campaign_step::draw = false;
    campaign_step::press_frame = campaign_step::frame + 2;   // during the fade-in
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 60));
    EXPECT_GT(campaign_step::frame, campaign_step::press_frame);
    const int run = at("start demo runs");
    ASSERT_GE(run, 0);
    EXPECT_EQ(at("picture 0 in"), run);
    EXPECT_EQ(at("caption block 0 in"), run);
    // Line 0: its wait, then half revealed (top half full, bottom half at 0.5).
    ASSERT_TRUE(until([] { return at("block 0 line 0 shown") >= 0; }, 60));
    const int line0 = at("block 0 line 0 shown, narration");
    EXPECT_EQ(line0, run + 39);
    campaign_step::draw = true;
    ASSERT_TRUE(until([&] { return campaign_step::frame == line0 + 45; }, 60));
    EXPECT_TRUE(started(507)) << "music 0";
    EXPECT_TRUE(started(0)) << "narration 25";
    ObjWork* block = record(kSdemoTelopNumber, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(family_of<SdemoTelop>(block)->top_alpha, 1.0f);
    EXPECT_FLOAT_EQ(family_of<SdemoTelop>(block)->bottom_alpha, 0.5f);
    kx_golden_compare(shown(), "demo/start_demo", "line_half_revealed");
    // Picture 0 three quarters faded in, half-way across the right side.
    ObjWork* pic = record(kSdemoPictureNumber, 0);
    ASSERT_NE(pic, nullptr);
    campaign_step::draw = false;
    ASSERT_TRUE(until([&] { return pic->step == 1 && pic->timer[1] == 70; }, 300));
    campaign_step::draw = true;
    ASSERT_TRUE(until([&] { return pic->step == 1 && pic->timer[1] == 60; }, 20));
    EXPECT_FLOAT_EQ(family_of<SdemoPicture>(pic)->alpha, 96.0f);
    kx_golden_compare(shown(), "demo/start_demo", "picture_fading_in");
    campaign_step::draw = false;
    EXPECT_EQ(record(kSdemoPictureNumber, 1), nullptr);

    campaign_step::press_frame = campaign_step::frame + 1;
    const int pressed = campaign_step::press_frame;
    ASSERT_TRUE(until([] { return Sys->step4 == 3; }, 60));
    EXPECT_EQ(at("skipped"), pressed);
    EXPECT_EQ(campaign_step::frame - 1 - pressed, 32);
    EXPECT_EQ(Sys->timer0, 191);
    ASSERT_TRUE(until([] { return Sys->step1 == 4; }, 80));
    EXPECT_EQ(at("start demo ends") - pressed, 32 + 36);
    EXPECT_EQ(Sys2->start_demo_done, 1);
    EXPECT_EQ(WorkMoveHead[kSdemoList], nullptr);
}

// At 50 Hz the catch-up frames run the START check, the closing timer and
// the fades a second time: fewer frames from START to the load step.
TEST_F(StartDemoRun, AtFiftyHertzTheClosingRunsTwiceOnCatchUpFrames) {
    start(false);
    ASSERT_TRUE(until([] { return Sys->step4 == 1; }, 100));
    campaign_step::press_frame = campaign_step::frame + 1;
    const int pressed = campaign_step::press_frame;
    bool twice = false;
    s16 before = 255;
    ASSERT_TRUE(until([&] {
        if (Sys->step4 == 2 && before - Sys->timer0 == 4) twice = true;
        before = Sys->timer0;
        return Sys->step1 == 4;
    }, 120));
    EXPECT_TRUE(twice) << "no catch-up frame lowered the timer twice";
    EXPECT_LT(at("start demo ends") - pressed, 32 + 36);
}

class StartDemoChain : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WorkInitAll();
        gMatrixMode(1);   // the pictures make their matrices on the model stack
        Sys->language = 0;
        Sys->step4 = 1;
    }
    static void drain_pool0() {
        while (PulWk(0)) {
        }
    }
};

// Caption blocks end themselves: block 0 to 2 hand over to the next block;
// block 3, or a block whose successor finds pool 0 empty, moves a running
// demo on to its closing; a demo already closing stays as it is. A picture
// whose successor finds no record goes on alone.
TEST_F(StartDemoChain, EndsOfTheChains) {
    struct Case {
        const char* what;
        u8 block;
        bool empty;
        u8 state, state_after;
        bool next;
    };
    const Case cases[] = {
        {"block 0 spawns block 1", 0, false, 1, 1, true},
        {"block 2 spawns block 3", 2, false, 1, 1, true},
        {"block 3 closes the demo", 3, false, 1, 2, false},
        {"block 0 on an empty pool closes the demo", 0, true, 1, 2, false},
        {"block 1 on an empty pool while closing", 1, true, 3, 3, false},
        {"block 3 while fading out", 3, false, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkInitAll();
        Sys->step4 = c.state;
        ObjWork* w = SetTelop(c.block);
        ASSERT_NE(w, nullptr);
        w->phase = PHASE_DIE;
        if (c.empty) drain_pool0();
        WorkMove(kSdemoList);
        EXPECT_EQ(Sys->step4, c.state_after);
        ObjWork* n = w->next;
        EXPECT_EQ(n != nullptr && n->number == kSdemoTelopNumber && n->type == c.block + 1, c.next);
        WorkMove(kSdemoList);   // the ended block erases itself
        EXPECT_EQ(WorkMoveHead[kSdemoList] == w, false);
    }
    // A picture at its hand-over point with pool 0 empty: no successor, and
    // it goes on to its end.
    WorkInitAll();
    ObjWork* p = SetPictureModel(4);
    ASSERT_NE(p, nullptr);
    WorkMove(kSdemoList);
    p->step = 2;
    p->timer[0] = 331;
    drain_pool0();
    WorkMove(kSdemoList);
    EXPECT_EQ(p->timer[0], 330);
    EXPECT_EQ(WorkMoveHead[kSdemoList], p);
    EXPECT_EQ(p->next, nullptr);
    for (int i = 0; i < 400 && p->alive; i++) WorkMove(kSdemoList);
    EXPECT_EQ(p->alive, 0);
    EXPECT_EQ(WorkMoveHead[kSdemoList], nullptr);
}

}  // namespace

namespace {

// The caption timing of every language: English as listed, the others 40
// before the first line, 2 between lines and the long pause of blocks 0, 1
// and 3 before the line where the language's narration pauses; the holds
// the same in every language; narration 25, 27, 28, 31 on the blocks' first
// lines and 26 past block 0's last line.
TEST(StartDemoTables, CaptionTimingByLanguage) {
    const s16 english[kSdemoBlocks][kSdemoMaxLines + 1] = {
        {40, 2, 2, 270, 2, 0, 0, 0, 0, 0, 310},
        {40, 2, 2, 2, 500, 2, 2, 2, 0, 0, 390},
        {40, 2, 2, 2, 2, 0, 0, 0, 0, 0, 540},
        {40, 2, 2, 2, 550, 2, 0, 0, 0, 0, 280},
    };
    for (int b = 0; b < kSdemoBlocks; b++)
        for (int i = 0; i <= kSdemoMaxLines; i++) EXPECT_EQ(one_op_telop_timer[0][b][i], english[b][i]) << b << " " << i;
    const int pause_line[kSdemoLanguages][kSdemoBlocks] = {
        {3, 4, -1, 4}, {4, 4, -1, 5}, {2, 5, -1, 6}, {3, 4, -1, 5}, {3, 4, -1, 5}};
    const s16 pause[kSdemoBlocks] = {270, 500, 0, 550}, hold[kSdemoBlocks] = {310, 390, 540, 280};
    const s8 first[kSdemoBlocks] = {25, 27, 28, 31};
    for (int l = 0; l < kSdemoLanguages; l++) {
        SCOPED_TRACE(l);
        for (int b = 0; b < kSdemoBlocks; b++) {
            const int lines = one_op_lines_tbl[l][b];
            for (int i = 0; i < kSdemoMaxLines; i++) {
                const s16 want = i >= lines ? 0 : i == 0 ? 40 : i == pause_line[l][b] ? pause[b] : 2;
                EXPECT_EQ(one_op_telop_timer[l][b][i], want) << "block " << b << " line " << i;
            }
            EXPECT_EQ(one_op_telop_timer[l][b][kSdemoMaxLines], hold[b]);
            EXPECT_EQ(one_op_telop_na_tbl[l][b][0], first[b]);
            // Every other narration of a block lies past its last line.
            for (int i = 1; i < lines && i < kSdemoMaxLines; i++) EXPECT_EQ(one_op_telop_na_tbl[l][b][i], -1);
        }
        const int at26 = l == 1 ? 6 : 5;
        EXPECT_EQ(one_op_telop_na_tbl[l][0][at26], 26);
        // Block 0's last line in the texture ends where block 1's first starts (stacked in sheet 0).
        EXPECT_LE(one_op_tex_offset_y[l][0] + one_op_lines_tbl[l][0] * one_op_telop_tex_h_tbl[l], one_op_tex_offset_y[l][1]);
        EXPECT_LE(one_op_tex_offset_y[l][1] + one_op_lines_tbl[l][1] * one_op_telop_tex_h_tbl[l], one_op_tex_offset_y[l][2]);
        EXPECT_LE(one_op_tex_offset_y[l][2] + one_op_lines_tbl[l][2] * one_op_telop_tex_h_tbl[l], kSdemoCaption0H);
        EXPECT_LE(one_op_lines_tbl[l][3] * one_op_telop_tex_h_tbl[l], kSdemoCaption1H);
    }
}

}  // namespace
