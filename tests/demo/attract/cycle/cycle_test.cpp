// The attract loop from the boot with nobody at the pads: the opening hands
// over to the main menu, the menu's idle time-out brings the score and side
// rankings, then the tutorial demo (its space showing: its start, then its
// script's END, the fade to white and the teardown); the next turn brings the
// rankings again
// and the play demo (index 1: stage 9 with a Brontar on each side), which
// counts 5400 from the battle opening, fades to white and returns to the
// opening.
#include "attract_fixture.h"

#include "battle/rank_work.h"
#include "demo/play_demo.h"
#include "battle/tutorial.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"

namespace {

using AttractCycle = AttractRun;

// The live unit record of a unit type, or null.
const PlWork* unit_of_type(s32 type) {
    for (s32 slot = 0; slot < kPlayerWorkCount; slot++) {
        const PlWork* u = pl_work(slot);
        if (u->obj.alive && u->cfg.unit_type == type) return u;
    }
    return nullptr;
}

bool picture_is_white(const GsPicture& pic) {
    for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4)
        if (pic.rgba[i] < 0xf0 || pic.rgba[i + 1] < 0xf0 || pic.rgba[i + 2] < 0xf0) return false;
    return !pic.rgba.empty();
}

TEST_F(AttractCycle, NobodyPlayingCyclesOpeningMenuRankingsAndBothDemos) {
    EXPECT_EQ(Sys->step1, 0);
    EXPECT_EQ(Sys->demo_alt, 0);   // the first demo after start-up is the tutorial demo
    EXPECT_EQ(Sys->play_demo_no, 0);
    // The default table.
    EXPECT_EQ(RankWork.rows[0].points, 1000);
    EXPECT_EQ(RankWork.rows[7].unit_ground, 17);

    // Step 0, then the opening, which ends in the main menu.
    ASSERT_GT(run_until([] { return Sys->mode == 2; }, kOpeningFrames, "the main menu"), 0);
    EXPECT_EQ(Sys2->game_kind, 0);

    for (int turn = 0; turn < 2; turn++) {
        SCOPED_TRACE(turn);
        // The menu times out into the score ranking.
        ASSERT_GT(run_until([] { return Sys->mode == 1 && Sys->step1 == 2; }, 4000, "the score ranking"), 0);
        ASSERT_GT(run_until([] { return Sys->step1 == 2 && Sys->step2 == 2 && Sys->timer0 == 300; }, 1000,
                            "the score ranking's middle"),
                  0);
        if (turn == 0) compare("score_ranking");
        ASSERT_GT(run_until([] { return Sys->step1 == 3 && Sys->step2 == 2 && Sys->timer0 == 300; }, 1200,
                            "the side ranking's middle"),
                  0);
        if (turn == 0) compare("side_ranking");
        // The demo chosen in turn; the alternation byte changes with the choice.
        ASSERT_GT(run_until([] { return Sys->step1 != 3; }, 400, "the demo"), 0);
        EXPECT_EQ(Sys->step1, turn == 0 ? 5 : 4);
        EXPECT_EQ(Sys->demo_alt, turn == 0 ? 1 : 0);
        if (turn == 1) break;
        // The tutorial demo (the space showing first) starts its script at
        // the battle opening. The whole script is the tutorial tests' matter:
        // here the interpreter goes on at the script's END, whose request
        // fades the showing to white and tears it down through the real
        // code; then the opening, and the opening to the menu.
        EXPECT_EQ(Sys->tuto_set, 1);
        EXPECT_EQ(Sys->stage_no, 12);
        ASSERT_GT(run_until([] { return TutoWork.started != 0; }, 2000, "the tutorial's script"), 0);
        EXPECT_EQ(Sys->step1, 5);
        EXPECT_EQ(Sys2->progress, 106);
        EXPECT_EQ(TutoWork.pc - TutoData, 6);   // LINES, LIVEOFF and the first WAIT read
        const u8* end = TutoData + kTutoDataSize - 6;   // END, WAIT(4), PAUSE, STOP
        ASSERT_EQ(*end, kTuEnd);
        TutoWork.pc = end;
        TutoWork.last_op = kTuWait;
        TutoWork.wait_count = 0;
        ASSERT_GT(run_until([] { return Sys->step3 == 2; }, 100, "the tutorial's fade-out"), 0);
        EXPECT_EQ(Sys->timer0, -1);   // set by the script's END
        EXPECT_EQ(TutoWork.pc, end + 1 + 3);
        ASSERT_GT(run_until([] { return Sys->mode == 1 && Sys->step1 == 1; }, 100, "the opening"), 0);
        ASSERT_GT(run_until([] { return Sys->mode == 2; }, kOpeningFrames, "the main menu"), 0);
    }

    // The play demo: index 1, stage 9, two Brontars. Its random draws go on
    // from where the tutorial's battle and the opening left the sources, so
    // its frame follows from the whole cycle before it (tests/demo/attract/after_tutorial).
    EXPECT_EQ(Sys->play_demo_no, 1);
    EXPECT_EQ(Sys->stage_no, 9);
    EXPECT_EQ(Sys->class_flag, 1);
    int opening = -1;
    // (The progress byte still holds the tutorial's until the battle's set-up.)
    ASSERT_GT(run_until([&] { return Sys->step4 == 1 && Sys2->progress >= 106; }, 2000, "the battle opening"), 0);
    opening = frames;
    ASSERT_GT(run_until([] { return Sys2->progress == 107; }, 2000, "the battle"), 0);
    run(600);
    for (s32 type : {0x21, 0x26}) {
        const PlWork* b = unit_of_type(type);
        ASSERT_NE(b, nullptr) << "Brontar " << type;
        EXPECT_EQ(b->obj.kind, OBJ_BRONTAR);
        EXPECT_EQ(b->cfg.cpu_pilot, 1);
    }
    EXPECT_EQ(Sys->step1, 4);
    compare("play_demo");
    ASSERT_GT(run_until([] { return Sys->step3 == 2; }, 6000, "the fade-out"), 0);
    EXPECT_EQ(frames - opening + 1, kPlayDemoCounts + 1);   // 5400 counts at 60 Hz, then below 0
    ASSERT_GT(run_until([] { return Sys->step3 == 3; }, 100, "the white frame"), 0);
    GsPicture pic;
    gs_display_read(pic);
    EXPECT_TRUE(picture_is_white(pic));
    ASSERT_GT(run_until([] { return Sys->step1 == 1; }, 2, "the opening"), 0);
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(Sys->play_demo, 0);
    run(2);
    harness_compare_trace(trace, "attract_cycle", "demo/attract/cycle");
}

}  // namespace
