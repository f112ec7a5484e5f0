// The free battle from the boot: the main menu's second choice leads pad 1
// into mode 4; input scripts take it through the name entry, the random
// stage, slot 3's CPU level and the ready prompt; the battle runs through the
// real battle body and battle end (the human's shots are the scripted damage
// of tests/common/shot_hits), then the game-over screen hands over to the
// attract mode on white. A pause-menu quit instead returns to the selection.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "frontend/brief.h"
#include "tests/common/golden.h"
#include "services/keyboard.h"
#include "tests/battle/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/select/select_script.h"
#include "unit/pl_work.h"

namespace {

constexpr const char* kShots = "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n";
constexpr const char* kName = "\x82\x6a\x82\x64";   // KE, full width

std::string every(int from, int to, int step, const char* what) {
    std::string s;
    for (int f = from; f <= to; f += step) s += std::to_string(f) + " " + what + "\n";
    return s;
}

FreeWorkRec* fw() { return FreeWork(); }

// Stage list entry 0: stage 0, where every entry of the test's units reaches the field.
constexpr int kStageEntry = 0;
u16 seed_for_entry(int entry) {
    const u16 keep = RandomSeed;
    u16 found = keep;
    for (u32 s = 1; s < 65536; s++) {
        RandomSeed = u16(s);
        Random();
        if ((Random() & 255) % 23 == entry) {
            found = u16(s);
            break;
        }
    }
    RandomSeed = keep;
    return found;
}
bool in_free() { return Sys->mode == 4; }
bool menu_idle() { return in_free() && Sys->step1 == 1 && Sys->step2 == 0 && Sys->step4 == 1 && Sys->step5 == 0; }
bool units_choose() {
    return in_free() && Sys->step4 == 2 && Sys->step5 == 2 && Sys->step6 == 1 && fw()->type[0].step == 1;
}

class FreeRun : public ArcadeRun {
public:
    bool stage_seen = false, units_seen = false, hooked = false, fixed = false;
    int prompt_decide = -1, prompt_acted = -1, load_done_at = -1;

    std::vector<AnchoredScript> to_selection() {
        return {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 down\n6 1 cross\n"}};
    }
    // Name, random stage, slot 3 to CPU level 4, OK and the prompt.
    std::vector<AnchoredScript> selection() {
        std::vector<AnchoredScript> s;
        s.push_back({"name item", [this] { return menu_idle() && !stage_seen && fw()->menu_cursor[0] == 0 &&
                                                  fw()->visits == 1 && !name_typed(); },
                     "0 1 cross\n"});
        AnchoredScript kbd = select_script::name(0, kName);
        kbd.anchor = [] { return in_free() && Sys->step4 == 2 && Sys->step5 == 0 && kb && kb->state == 1 &&
                                 kb->input_lock == 0; };
        s.push_back(kbd);
        s.push_back({"stage item", [this] { return menu_idle() && name_typed() && !stage_seen; },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"random stage", [] { return in_free() && Sys->step4 == 2 && Sys->step5 == 1 && Sys->step6 == 1; },
                     "4 1 cross\n"});
        s.push_back({"units item", [this] { return menu_idle() && stage_seen && !units_seen; },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"slot 3", [] { return units_choose() && fw()->slot_level[3][0] == 2; },
                     "0 1 right\n6 1 right\n12 1 right\n18 1 cross\n"});
        s.push_back({"level 4", [] { return in_free() && fw()->type[0].step == 3 && fw()->slot_cursor[0] == 3; },
                     "0 1 r1\n6 1 r1\n12 1 cross\n"});
        s.push_back({"ok", [] { return units_choose() && fw()->slot_level[3][0] == 4 && fw()->slot_open == 0; },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"prompt", [] { return in_free() && Sys->step4 == 3 && Sys->step5 == 2; }, "4 1 cross\n"});
        return s;
    }
    static bool name_typed() { return std::memcmp(Sys2->pl_name[0] + 12, kName, 4) == 0; }

    void watch() {
        each_frame = [this] {
            if (!in_free()) return;
            // Side 0's units fixed to types whose every variant the test disc
            // holds; slot 2 empty, so that slot 3's unit enters first on its
            // side (the second entry of side 1 does not reach the field yet).
            if (menu_idle() && !fixed) {
                fixed = true;
                fw()->slot_sel[0][0] = 3;
                fw()->slot_sel[1][0] = 1;
                fw()->slot_sel[2][0] = -1;
                for (int k = 0; k < 3; k++) type_no_set(fw(), k);
                stage_right_check(fw());
            }
            if (Sys->step4 == 2 && Sys->step5 == 1) stage_seen = true;
            // While the stage list waits for the decide, the random state is
            // such that the random pick on that frame (the mode's own draw,
            // then the pick) lands on list entry kStageEntry.
            if (Sys->step4 == 2 && Sys->step5 == 1 && Sys->step6 == 1) RandomSeed = seed_for_entry(kStageEntry);
            if (Sys->step4 == 2 && Sys->step5 == 2) units_seen = true;
            if (Sys->step2 == 0 && Sys->step4 == 3 && Sys->step5 == 3 && prompt_decide < 0) prompt_decide = frames;
            if (Sys->step2 == 0 && Sys->step4 == 3 && Sys->step5 == 4 && prompt_acted < 0) prompt_acted = frames;
            if (Sys->step2 == 0 && fw()->load_done && load_done_at < 0) load_done_at = frames;
            if (!hooked && Sys->step2 == 3 && Sys2->progress == 106) {
                hooked = true;
                harness_set_gauge_now(1, 75);
            }
        };
    }
};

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
    kx_golden_compare(shown(), "freebattle", "free_briefing");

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
    if (!harness_compare_trace(folded_trace(), "free_one_battle", "freebattle")) GTEST_SKIP() << "trace baseline written";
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
