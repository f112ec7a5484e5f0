// The main menu headless from the boot: START in the attract loop opens it,
// the panels come in, the cursor moves and decides, the menu times out to
// the attract loop, and the quit prompt returns to the host.
#include <cstring>

#include "menu_fixture.h"
#include "platform/demohost.h"
#include "services/scene_loaders.h"

namespace {

s32 slide(ObjWork* w) { return panel_area<Pset02Area>(w).slide; }

TEST_F(MenuRun, StartOpensTheMenuAndItsPanelsComeIn) {
    pads->play("0 1 start\n");
    run_until([] { return Sys->mode == 2 && Sys->step2 == 3; }, 200, "the menu's first panels");
    EXPECT_EQ(Mw, &MenuWorkRec);
    EXPECT_EQ(Mw->pending, 3);   // logo, shadow, glow
    EXPECT_EQ(Sys->timer1, kMenuIdleFrames);
    EXPECT_EQ(Sys->step7, 0);
    EXPECT_NE(Menu_texture[0], 0u);
    frames(1);
    compare("init");   // the screen cleared by the init, before the first panels show

    // Labels: 0x83 slides in from 998 pixels left and is in place in its
    // 40th main frame, 0x80 in its 10th.
    run_until([] { return element(2, 3) != nullptr; }, 200, "the labels");
    ObjWork* l0 = element(2, 0);
    ObjWork* l3 = element(2, 3);
    ASSERT_TRUE(l0 && l3);
    EXPECT_EQ(l3->phase, PHASE_MAIN);   // after init, before its first main frame
    EXPECT_EQ(Mw->pending, kMenuChoices);
    frames(1);
    EXPECT_EQ(slide(l3), -998);
    compare("labels_first");
    frames(9);
    EXPECT_EQ(slide(l0), 0);   // its 10th frame
    EXPECT_EQ(l0->step, 0);
    frames(1);
    EXPECT_EQ(l0->step, 1);    // the next finds the delay at 0: in place
    frames(29);
    EXPECT_EQ(slide(l3), 0);   // 40th frame
    EXPECT_EQ(l3->step, 0);
    compare("labels_in_place");
    frames(1);
    EXPECT_EQ(l3->step, 1);

    run_until([] { return Sys->step1 == 1 && Sys->step2 == 1; }, 100, "the menu's input");
    EXPECT_EQ(Mw->cursor, 0);
    EXPECT_EQ(Mw->pending, 0);
    frames(12);
    compare("cursor_0");
    const char* names[] = {"cursor_1", "cursor_2", "cursor_3", "cursor_4"};
    for (int c = 1; c < kMenuChoices; c++) {
        pads->play("0 1 down\n");
        frames(12);
        EXPECT_EQ(Mw->cursor, c);
        compare(names[c - 1]);
    }
    pads->play("0 1 down\n");
    frames(2);
    EXPECT_EQ(Mw->cursor, 0);   // wraps over the five choices

    // Decide: 32 frames of a pulse four times as fast.
    pads->play("0 1 cross\n");
    run_until([] { return Sys->step2 == 2; }, 5, "the decide animation");
    EXPECT_EQ(Mw->decide_timer, 32);
    EXPECT_EQ(Sys->step3, 1);
    const u16 before = Mw->blink;
    frames(1);
    EXPECT_EQ(u16(Mw->blink - before), 0x1000);
    frames(7);
    compare("decide");
}

TEST_F(MenuRun, UpAndDownTogetherMoveDown) {
    open_menu();
    pads->play("0 1 up+down\n");
    frames(2);
    EXPECT_EQ(Mw->cursor, 1);
    pads->play("0 1 up\n");
    frames(2);
    pads->play("0 1 up\n");
    frames(2);
    EXPECT_EQ(Mw->cursor, 4);   // wraps upwards
}


TEST_F(MenuRun, DecideStartsTheArcadeForTheDecidingPad) {
    open_menu();
    // Pad 2's decide; pad 1's start in the same frame would count as pad 1.
    pads->play("0 2 cross\n");
    run_until([] { return Sys->step2 == 2; }, 5, "the decision");
    EXPECT_EQ(Sys->step3, 2);
    run_until([] { return Sys->mode != 2; }, 200, "the arcade game");
    EXPECT_EQ(Sys->mode, 3);
    EXPECT_EQ(Sys->entry_mask, 2);
    EXPECT_EQ(Sys2->local_slot, 1);
    EXPECT_EQ(Sys->machine_pl_id, 1);
    EXPECT_EQ(Sys2->game_kind, 0);
    EXPECT_EQ(Sys2->game_start[0], 0);
    EXPECT_EQ(Sys2->game_start[1], 1);
    EXPECT_EQ(Sys2->game_start[2], 1);
}

TEST_F(MenuRun, StartOnPadOneOutranksDecideOnPadTwo) {
    open_menu();
    pads->play("0 1 start\n0 2 cross\n");
    run_until([] { return Sys->step2 == 2; }, 5, "the decision");
    EXPECT_EQ(Sys->step3, 1);
}

TEST_F(MenuRun, CampaignSetsPageThreeAndStartsModeFive) {
    open_menu();
    pads->play("0 1 down\n6 1 down\n12 1 cross\n");
    run_until([] { return Sys->mode != 2; }, 200, "the campaign");
    EXPECT_EQ(Sys->mode, 5);
    EXPECT_EQ(Mw->page, 3);
    EXPECT_EQ(Sys2->campaign_start, 0);
    EXPECT_EQ(Sys2->game_kind, 2);
}

TEST_F(MenuRun, OptionsCommitPageOneAndComeBackOnTheirChoice) {
    open_menu();
    // The options screen opens; cancel on its top list leaves it through
    // MenuReturn.
    pads->play("0 1 up\n6 1 up\n12 1 cross\n");
    run_until([] { return Sys->step1 == 2; }, 200, "the jump step");
    EXPECT_EQ(Mw->page, 1);
    EXPECT_EQ(Sys2->game_kind, kMenuChoiceOptions);
    run_until([] { return Sys->step2 == 1; }, 200, "the options' top list");
    pads->play("0 1 triangle\n");
    run_until([] { return Sys->step1 == 1; }, 100, "the return to the menu");
    EXPECT_EQ(Sys->step1, 1);
    EXPECT_EQ(Mw->cursor, kMenuChoiceOptions);
    EXPECT_EQ(Mw->page, 0);
    EXPECT_EQ(Mw->fade_timer, 10);
    run_until([] { return Sys->step2 == 1; }, 20, "the fade-in");
    EXPECT_FLOAT_EQ(Mw->fade, 1.0f);
    EXPECT_EQ(Sys->timer1, kMenuIdleFrames);
}

// Only a cursor move restarts the idle count; at its end the menu fades out
// and hands over to the attract loop's ranking display with VRAM cleared.
TEST_F(MenuRun, IdleMenuReturnsToTheAttractRanking) {
    open_menu();
    pads->play("100 1 circle\n200 1 down\n300 1 square+l1+r2\n");
    const int n = run_until([] { return Sys->step1 == 3; }, 4000, "the time-out");
    EXPECT_EQ(n, 200 + kMenuIdleFrames);   // the move at read 200 restarted the count
    EXPECT_EQ(Sys->step3, 0);
    run_until([] { return Sys->mode != 2; }, 200, "the attract loop");
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(Sys->step1, 2);
    for (int i = 2; i < 256; i++) ASSERT_EQ(Ps2_w->vram_w[i].in_use, 0) << "texture record " << i;
}

// From the title, with its logo still shown: no loads, no VRAM clear, the
// logo pieces fade in and the idle time-out is 1,800 frames.
TEST_F(MenuRun, TitleHandOverSkipsTheLoadsAndTimesOutSooner) {
    Sys2->title_kept = 1;
    std::memset(Menu_texture, 0, sizeof Menu_texture);   // records of earlier runs
    pads->play("0 1 start\n");
    run_until([] { return Sys->mode == 2 && Sys->step2 == 3; }, 200, "the menu's first panels");
    EXPECT_EQ(u8(Sys->step7), 0x80);
    EXPECT_EQ(Menu_texture[0], 0u);   // the menu pack was not loaded here
    ObjWork* glow = element(1, 6);
    ASSERT_NE(glow, nullptr);
    run_until([] { return Sys->step1 == 1 && Sys->step2 == 1; }, 400, "the menu's input");
    EXPECT_EQ(Sys2->title_kept, 0);
    EXPECT_EQ(Sys->step7, 0);
    EXPECT_EQ(run_until([] { return Sys->step1 == 3; }, 2000, "the time-out"), kMenuIdleFramesTitle);
}

TEST_F(MenuRun, QuitPromptNoReturnsAndYesLeavesForTheHost) {
    open_menu();
    pads->play("0 1 up\n6 1 cross\n");
    run_until([] { return Sys->step2 == 5 && Sys->step4 == 2; }, 100, "the quit prompt");
    EXPECT_EQ(Sys->timer2, 1);   // on No
    EXPECT_NE(element(5), nullptr);
    frames(2);
    compare("quit_prompt");

    // Cancel, then No: both back to input on the same choice, fully bright.
    for (const char* answer : {"0 1 triangle\n", "0 1 cross\n"}) {
        pads->play(answer);
        run_until([] { return Sys->step2 == 1; }, 100, "the input again");
        EXPECT_EQ(Mw->cursor, kMenuChoiceQuit);
        EXPECT_FLOAT_EQ(Mw->fade, 1.0f);
        frames(2);
        EXPECT_EQ(element(5), nullptr);
        EXPECT_EQ(element(6), nullptr);
        pads->play("0 1 cross\n");
        run_until([] { return Sys->step2 == 5 && Sys->step4 == 2; }, 100, "the quit prompt");
    }

    // Left to Yes (clamped on a second left), decide: music and screen fade,
    // the reset request ends the run with status 0.
    pads->play("0 1 left\n4 1 left\n");
    frames(8);
    EXPECT_EQ(Sys->timer2, 0);
    pads->play("0 1 cross\n");
    run_until([] { return Sys->step4 == 5; }, 100, "the fade");
    EXPECT_EQ(CS_ResetReq, 0u);
    EXPECT_EXIT(
        {
            for (int i = 0; i < 200; i++) main_loop_frame();
            std::fprintf(stderr, "still running\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "demo-disc host");
}

}  // namespace
