// The main menu headless from the boot: START in the attract loop opens it,
// the panels come in, the cursor moves and decides, the menu times out to
// the attract loop, and the quit prompt returns to the host.
#include <cstring>
#include <vector>

#include "engine/draw_pass.h"
#include "engine/prim2d.h"
#include "platform/memory.h"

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

// The emblem's three flat pieces from the menu sheet at their places: the
// ring at its full size while the menu shows, growing and fading with the
// menu's fade level as the menu fades out for the options screen.
TEST_F(MenuRun, EmblemDrawsItsThreePiecesAndGrowsAsTheMenuFades) {
    open_menu();
    ObjWork* emblem = element(4);
    ASSERT_NE(emblem, nullptr);
    ASSERT_EQ(emblem->step, 1);   // in place
    // The pieces as the emblem's draw routine puts them into the cockpit
    // layer (the layer's y and z columns negated).
    struct Piece {
        u32 count, texture, model;
        f32 x_scale, y_scale, place[3], alpha;
    };
    auto pieces = [](ObjWork* w) {
        std::vector<Piece> out;
        const u32 from = (DrawSystemWork.next + 15) & ~15u;
        w->trans(w);
        for (u32 a = from; a + sizeof(StripMdlRecord) <= DrawSystemWork.next; a += sizeof(StripMdlRecord)) {
            const StripMdlRecord* r = ee_as<StripMdlRecord>(a);
            out.push_back({r->count, r->texture, r->model, r->matrix[0][0], -r->matrix[1][1], {r->matrix[3][0], -r->matrix[3][1], -r->matrix[3][2]}, r->colour[3]});
        }
        return out;
    };
    const f32 places[3][3] = {{-0.1158f, -0.0553f, -1.0f}, {-0.1158f, 0.0f, -1.0f}, {0.0f, -0.0553f, -1.0f}};
    const u32 counts[3] = {12, 6, 6};
    std::vector<Piece> p = pieces(emblem);
    ASSERT_EQ(p.size(), 3u);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].count, counts[i]);
        EXPECT_EQ(p[i].texture, Menu_texture[0]);
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(p[i].place[k], places[i][k]);
        EXPECT_FLOAT_EQ(p[i].x_scale, 1.0f);
        EXPECT_FLOAT_EQ(p[i].y_scale, 1.0f);
        EXPECT_FLOAT_EQ(p[i].alpha, 128.0f);
    }
    // The texture coordinates lie in the sheet's emblem cell.
    for (int i = 0; i < 3; i++)
        for (u32 v = 0; v < p[i].count; v++) {
            const f32* st = reinterpret_cast<const f32*>(ee_ptr(p[i].model + v * 48 + 32));
            EXPECT_GE(st[0], 0.8125f);
            EXPECT_LE(st[0], 1.0f);
            EXPECT_GE(st[1], 0.8125f);
            EXPECT_LE(st[1], 1.0f);
        }
    // Options: the menu fades out over ten frames before the page changes.
    pads->play("0 1 up\n6 1 up\n12 1 cross\n");
    run_until([] { return Mw->fade > 0.0f && Mw->fade <= 0.5f && Mw->page == 0; }, 200, "the menu's fade-out");
    compare("emblem_growing");
    const f32 fade = Mw->fade;
    p = pieces(emblem);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].x_scale, 2.0f - fade);
    EXPECT_FLOAT_EQ(p[0].y_scale, 2.0f - fade);
    EXPECT_FLOAT_EQ(p[1].x_scale, 1.0f);
    for (const Piece& q : p) EXPECT_FLOAT_EQ(q.alpha, f32(s32(128.0f * fade)));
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
