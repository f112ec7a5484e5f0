// Joining pads get the unit select alone: pad 1 passes the team, stage and
// name screens from the boot; when the unit select starts, the test puts
// pads 1 and 2 in the join mask (the arcade flow's challenger goes back to
// the team select instead, so no flow sets it yet), and the screen runs as a
// screen of its own with the now-loading picture during its loads, once per
// joining pad, and reports its end only after the second.
#include <gtest/gtest.h>

#include "engine/system_work.h"
#include "frontend/select.h"
#include "frontend/select_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"

namespace {

namespace ss = select_script;

class SelectJoin : public ArcadeRun {};

TEST_F(SelectJoin, TwoJoiningPadsRunTheUnitSelectTwiceAndEndItOnce) {
    std::vector<AnchoredScript> s = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                                     {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                                      "0 1 cross\n"}};
    s.push_back(ss::team(0, 0));
    s.push_back(ss::stage(0, 0));
    s.push_back(ss::name(0, ""));
    for (int pad = 0; pad < 2; pad++)
        for (int k = 0; k < 2; k++) s.push_back(ss::unit(pad, k, 0, 0));
    start(s);

    int loading_frames = 0, lead_changes = 0;
    bool joined = false;
    s8 lead = -1;
    each_frame = [&] {
        if (Sys->mode != 3) return;
        if (!joined && Sys2->progress == 100) {
            joined = true;
            Sys->join_mask = 3;
            Sys2->pl_side[1] = 1;
            Sys2->first_player = 0;
            lead = 0;
        }
        if (!joined) return;
        if (Sys2->progress == 100 && Sys->loading_disp) loading_frames++;
        if (Sys2->progress == 100 && Sys2->first_player != lead) {
            lead = Sys2->first_player;
            lead_changes++;
        }
    };
    ASSERT_TRUE(run_until([] { return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1; }, 6000));
    EXPECT_GT(loading_frames, 0) << "the now-loading picture during the loads";
    EXPECT_EQ(Sys->loading_disp, 0);
    EXPECT_EQ(SelectWork()->join_chain, 0);

    // Pad 1 chooses both units; the screen starts again for pad 2 without
    // loading, its team elements and name plate in place.
    ASSERT_TRUE(run_until([] { return Sys2->first_player == 1; }, 1500));
    EXPECT_EQ(Sys2->progress, 100);
    EXPECT_EQ(SelectWork()->join_chain, 1);
    EXPECT_EQ(Sys->join_mask, 2);
    EXPECT_NE(Sys->entry_mask & 2, 0);
    const int loads_before = loading_frames;
    ASSERT_TRUE(run_until([] { return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1; }, 600));
    EXPECT_EQ(loading_frames, loads_before) << "the second pass loads nothing";
    run_until([] { return false; }, 40);
    frame();
    kx_golden_compare(shown(), "frontend/select", "join_second_pad");

    ASSERT_TRUE(run_until([] { return Sys2->progress == 101; }, 1500));
    EXPECT_EQ(lead_changes, 1);
    EXPECT_EQ(Sys->join_mask, 0);
    EXPECT_EQ(SelectWork()->join_chain, 0);
    EXPECT_GE(Sys2->pl_unit[2 * 1], 0) << "pad 2's unit";
    EXPECT_GE(Sys2->pl_unit[0], 0) << "pad 1's unit";
}

}  // namespace
