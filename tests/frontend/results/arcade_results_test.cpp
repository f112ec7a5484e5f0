// The result overlays in the arcade game from the boot: one human (set 03
// after the first battle of course 3) and two humans (set 04 after a
// challenger's versus battle), with golden frames of the overlay and a trace
// of the overlay's own lines (spawns, ranking, rolling steps, tick and
// window sounds, result_done).
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"

#include "frontend/result.h"
#include "frontend/result_work.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "world/work.h"

#include <algorithm>

namespace {

constexpr const char* kShots = "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n";

bool in_battle_end() { return Sys->mode == 3 && Sys2->progress == 109; }
bool result_step() { return in_battle_end() && Sys->step4 == 1 && Sys->step5 == 7; }

class ArcadeResults : public ArcadeRun {
public:
    // The overlay's own lines of the trace.
    std::vector<std::string> result_lines() const {
        std::vector<std::string> v;
        for (const std::string& l : trace)
            if (l.find("Cock0") != std::string::npos || l.find("result") != std::string::npos ||
                l.find("sound 59 ") != std::string::npos || l.find("sound 60 ") != std::string::npos)
                v.push_back(l);
        return v;
    }
    ObjWork* element(int type, int param) {
        for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next)
            if (w->alive && w->number == 3 && w->type == type && w->param[0] == param && w->phase <= PHASE_MAIN)
                return w;
        return nullptr;
    }
    // The gauge hook of the battle tests: side 1 at 75 once the set-up is
    // done, so that the scripted shots decide the battle.
    void hook_gauge() {
        each_frame = [this] {
            if (Sys->mode == 3 && Sys2->progress == 106 && !hooked) {
                hooked = true;
                harness_set_gauge_now(1, 75);
            }
            if (Sys2->progress != 106) hooked = false;
        };
    }
    bool hooked = false;
    void golden(const char* name) {
        frame();
        kx_golden_compare(shown(), "frontend/results", name);
    }
};

TEST_F(ArcadeResults, OneHumanSeesTheBackdropAndFourteenRows) {
    hook_gauge();
    // Side 0, course 3, the name TESKO (face 1).
    std::vector<AnchoredScript> scripts = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
    for (AnchoredScript& a : select_script::one_pad(0, 0, 2, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e"))
        scripts.push_back(a);
    scripts.push_back({"fight", [] { return Sys2->progress == 107 && Sys2->battles_done == 0; }, kShots});
    start(scripts);
    ASSERT_TRUE(run_until([] { return in_battle_end() && Sys->step5 >= 3; }, 5000));
    EXPECT_NE(element(0, 0), nullptr);   // the backdrop from the stage clear on
    ASSERT_TRUE(run_until(result_step, 1500));
    ASSERT_NE(element(1, 0), nullptr);
    run_until([] { return false; }, 9);
    golden("set03_fade_in");
    ASSERT_TRUE(run_until([&] { return element(3, 0) != nullptr; }, 200));
    ObjWork* c = element(3, 0);
    ASSERT_TRUE(run_until([&] { return result_work(c)->row >= 2; }, 400));
    golden("set03_counting");
    // Row by row: a row with target t takes t + 1 frames.
    int start_frame = frames;
    const int target = result_work(c)->rows[3][0];
    ASSERT_TRUE(run_until([&] { return result_work(c)->row >= 3; }, 400));
    start_frame = frames;
    ASSERT_TRUE(run_until([&] { return result_work(c)->row >= 4; }, 400));
    EXPECT_EQ(frames - start_frame, target + 1);
    ASSERT_TRUE(run_until([] { return Sys->skip_ok != 0; }, 3000));
    EXPECT_EQ(result_work(c)->row, 14);
    golden("set03_final");
    const auto lines = result_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Cock03_Set 0 0"), lines.end());
    if (!harness_compare_trace(lines, "arcade_set03", "frontend/results")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(ArcadeResults, TwoHumansCountTheirPagesAndTurnToTheRanking) {
    hook_gauge();
    // Pad 1: side 0, course 3. Pad 2 joins on side 1, chooses the versus
    // stage on entry 0 and its units on the side's first entries.
    std::vector<AnchoredScript> scripts = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
    for (AnchoredScript& a : select_script::one_pad(0, 0, 2, "")) scripts.push_back(a);
    scripts.push_back({"challenger", [] { return Sys2->progress == 106 && Sys->step5 == 1; }, "20 2 start\n"});
    scripts.push_back({"fight", [] { return Sys2->progress == 107 && Sys2->versus; }, kShots});
    scripts.push_back(
        {"page", [] { return result_step() && cock04_scroll_ok[0] && cock04_scroll_ok[1]; }, "1 1 down\n"});
    for (AnchoredScript a : select_script::one_pad(1, 1, 0, "")) {
        auto anchor = a.anchor;
        a.name += " (joined)";
        a.anchor = [anchor] { return Sys->entry_mask == 3 && anchor(); };
        scripts.push_back(a);
    }
    start(scripts);
    ASSERT_TRUE(run_until([] { return result_step() && Sys->dual_play; }, 9000));
    ASSERT_NE(element(1, 1), nullptr);
    ASSERT_NE(element(1, 2), nullptr);
    ASSERT_NE(element(6, 0), nullptr);
    run_until([] { return false; }, 9);
    golden("set04_fade_in");
    ASSERT_TRUE(run_until([&] { return element(2, 1) && element(2, 1)->pos[1] < 300.0f; }, 100));
    golden("set04_slide");
    ASSERT_TRUE(run_until([&] { return element(3, 1) && result_work(element(3, 1))->row >= 7; }, 600));
    golden("set04_counting");
    ASSERT_TRUE(run_until([] { return cock04_scroll_ok[0] && cock04_scroll_ok[1]; }, 3000));
    EXPECT_EQ(Sys->skip_ok, 1);
    golden("set04_final");
    // Down on pad 1 turns the left page to the ranking.
    ASSERT_TRUE(run_until([] { return cock04_scroll_pos[0] == 240; }, 60));
    golden("set04_page2");
    EXPECT_EQ(cock04_scroll_pos[1], 0);
    const auto lines = result_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Cock04_Set 6 0 0"), lines.end());
    if (!harness_compare_trace(lines, "arcade_set04", "frontend/results")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
