// The free battle from the boot: the main menu's second choice leads pad 1
// into mode 4; input scripts take it through the name entry, the random
// stage, slot 3's CPU level and the ready prompt; the battle runs through the
// real battle body and battle end (the human's shots are the scripted damage
// of tests/common/shot_hits), then the game-over screen hands over to the
// attract mode on white. A pause-menu quit instead returns to the selection.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/brief.h"
#include "tests/common/golden.h"
#include "services/keyboard.h"
#include "tests/frontend/free_battle/free_fixture.h"
#include "unit/pl_work.h"

namespace {

// Script lines: `what` at every `step`th frame from `from` to `to`.
std::string every(int from, int to, int step, const char* what) {
    std::string s;
    for (int f = from; f <= to; f += step) s += std::to_string(f) + " " + what + "\n";
    return s;
}

TEST_F(FreeRun, OnePadSetsUpAndWinsABattleThenTheGameOverLeadsToTheAttractMode) {
    watch();
    std::vector<AnchoredScript> s = to_selection();
    for (AnchoredScript& a : selection()) s.push_back(a);
    s.push_back({"fight", [] { return in_free() && Sys->step2 == 3 && Sys2->progress == 107; }, kShots});
    s.push_back({"battle end", [] { return in_free() && Sys->step2 == 4; }, every(60, 2000, 10, "1 cross").c_str()});
    s.push_back({"pages", [] { return in_free() && Sys->step1 == 2 && Sys->step4 == 2; },
                 every(10, 900, 10, "1 cross").c_str()});
    start(s);
    ASSERT_TRUE(run_until([] { return in_free() && Sys->step1 == 1; }, 1500));
    EXPECT_EQ(Sys2->progress, 96);
    ASSERT_TRUE(run_until([] { return menu_idle(); }, 600));
    EXPECT_EQ(fw()->entry_bits, 1);
    EXPECT_EQ(fw()->slot_ctrl[0][0], 0);
    EXPECT_EQ(fw()->slot_ctrl[3][0], -1);

    ASSERT_TRUE(run_until([] { return in_free() && Sys->step2 == 1; }, 4000)) << "steps " << int(Sys->step4) << "."
                                                                            << int(Sys->step5) << "." << int(Sys->step6);
    EXPECT_GE(prompt_acted - prompt_decide, 64);
    EXPECT_GE(prompt_acted, load_done_at);
    EXPECT_TRUE(name_typed());
    EXPECT_EQ(Sys2->pl_name_len[0], 8);
    EXPECT_EQ(fw()->stage_random, 1);
    EXPECT_EQ(Sys2->cur_group, 5);
    EXPECT_EQ(Sys2->cur_round, fw()->stage_sel);
    EXPECT_EQ(Sys->entry_mask, 1);
    EXPECT_EQ(Sys2->slot_pad[0], 0);
    ASSERT_TRUE(run_until([] { return in_free() && Sys->step2 == 2; }, 10));
    // Slot 3 is the second CPU slot: unit record 2.
    EXPECT_EQ(Sys2->pl_cpu_level[2], 4);
    EXPECT_EQ(pl_work(2)->cfg.cpu_pilot, 1);
    EXPECT_EQ(pl_work(2)->cfg.unit_level, 0);
    EXPECT_EQ(pl_work(2)->em.level_offset, 20);
    EXPECT_EQ(pl_work(3)->obj.alive, 0);
    EXPECT_EQ(pl_work(0)->cfg.cpu_pilot, 0);
    EXPECT_EQ(Sys2->watch_mode, 0);
    // The free battle's briefing: its header row and count, the cards on the
    // free battle's layout, neither arrows nor rings, no operator face.
    ASSERT_TRUE(run_until([] { return mark_disp_flag != 0; }, 600));
    run_until([] { return false; }, 120);
    frame();
    kx_golden_compare(shown(), "frontend/free_battle", "free_briefing");

    ASSERT_TRUE(run_until([] { return in_free() && Sys->step1 == 2; }, 8000)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(Sys2->free_battles, 1);
    int gameover_pages = 0;
    bool white = false;
    each_frame = [&] {
        if (in_free() && Sys->step4 == 2 && Sys->step5 == 2) gameover_pages = std::max(gameover_pages, int(Sys->timer1) + 1);
    };
    ASSERT_TRUE(run_until([] { return Sys->mode == 1; }, 3000));
    EXPECT_EQ(gameover_pages, 4);
    frame();
    const GsPicture pic = shown();
    const size_t mid = (size_t(pic.height / 2) * pic.width + pic.width / 2) * 4;
    white = pic.rgba.size() > mid + 2 && pic.rgba[mid] > 200 && pic.rgba[mid + 1] > 200 && pic.rgba[mid + 2] > 200;
    EXPECT_TRUE(white);
    EXPECT_EQ(Sys2->free_battles, 1);
    if (!harness_compare_trace(folded_trace(), "free_one_battle", "frontend/free_battle")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(FreeRun, APauseMenuQuitReturnsToTheSelectionUncounted) {
    watch();
    std::vector<AnchoredScript> s = to_selection();
    for (AnchoredScript& a : selection()) s.push_back(a);
    s.push_back({"quit", [] { return in_free() && Sys->step2 == 3 && Sys2->progress == 107; },
                 "0 1 start\n30 1 down\n36 1 down\n42 1 cross\n120 1 up\n140 1 cross\n"});
    start(s);
    ASSERT_TRUE(run_until([] { return in_free() && Sys->step2 == 3; }, 6000));
    ASSERT_TRUE(run_until([] { return in_free() && Sys->step2 == 0; }, 2000)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(Sys->step1, 1);
    EXPECT_EQ(Sys->step4, 0);   // the selection starts again at its loading step
    EXPECT_EQ(Sys2->free_battles, 0);
    ASSERT_TRUE(run_until([] { return menu_idle(); }, 600));
    EXPECT_EQ(fw()->visits, 2);
    EXPECT_EQ(fw()->menu_cursor[0], 3);   // on the ready item after a battle or a quit
    EXPECT_EQ(Sys2->free_battles, 0);
}

}  // namespace
