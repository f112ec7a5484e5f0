// Kind 0x21 in space on a pad script, end to end through the battle-update
// harness: the type-7 entrance, then a run with the lever behind, a rise, a
// descent with the lever back, a side step, a dash taken out of a rise, the
// shooting stance and an opposite double tap that must not start a step.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/heavy/brontar/space/kind21_runs/space_run.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr u32 kUpdates = 1480;

const char* kScript =
    "560-620 1 down\n"
    "700-760 1 cross\n"
    "840-880 1 down+cross\n"
    "960-961 1 right\n"
    "963-964 1 right\n"
    "1140-1200 1 cross\n"
    "1150-1151 1 up\n"
    "1154-1180 1 up\n"
    "1260-1330 1 circle\n"
    "1420-1421 1 left+right\n"
    "1424-1430 1 left+right\n";

bool finite(const Snap& s) {
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(s.pos[i]) || !std::isfinite(s.mv[i]) || !std::isfinite(s.front[i])) return false;
    return true;
}

TEST(SpaceBrontar21, PadScriptRunsRisesStepsDashesAndStands) {
    SbRun r(0x21, false, kScript);
    r.frames = {720, 1170};
    r.frame_name = "pad21";
    r.run(kUpdates);
    const bool have = harness_compare_trace(r.trace, "pad21", spbrontar::kArea);
    for (const Snap& s : r.snaps) ASSERT_TRUE(finite(s)) << s.update;

    // The entrance: type 7, boost presses until the dash holds, then the pad is handed back.
    const u32 handed = r.first(1, [](const Snap& s) { return s.step == 3; });
    ASSERT_GT(handed, 0u);
    ASSERT_LT(handed, 560u);
    EXPECT_EQ(r.at(2).app_mode, 7);

    // Run start with the lever straight behind: its entry, then 52 updates.
    const u32 run = r.first(560, [](const Snap& s) { return s.mode_l == 3; });
    ASSERT_GT(run, 0u);
    EXPECT_EQ(r.lower_span(run, 3), 53u);
    EXPECT_EQ(r.at(run + 53).mode_l, 4);
    // The run stop: its entry, then 31 updates of braking (the last hands over to footwork).
    const u32 stop = r.first(run, [](const Snap& s) { return s.mode_l == 5; });
    EXPECT_EQ(r.lower_span(stop, 5), 31u);

    // Rise: 5 updates of braking (the fifth hands over to the rise), the
    // timed part, then the stop of 41 updates.
    const u32 rise = r.first(700, [](const Snap& s) { return s.mode_l == 6; });
    ASSERT_GT(rise, 0u);
    EXPECT_EQ(r.lower_span(rise, 6) + 1, 5u);
    const u32 up = rise + 4;
    EXPECT_EQ(r.at(up).mode_l, 7);
    const u32 over = r.first(up, [](const Snap& s) { return s.over != 0; });
    EXPECT_EQ(over, up + 10) << "boost_over on the tenth update of the rise (rise_time 10.0)";
    EXPECT_GT(r.at(up + 20).pos[1], r.at(up).pos[1]) << "the rise climbs along the camera's up";
    const u32 up_end = r.first(up, [](const Snap& s) { return s.mode_l == 8; });
    EXPECT_EQ(r.lower_span(up_end, 8) + 1, 41u);

    // Descent with the lever back: the back bit does not steer, so no forward speed.
    const u32 below = r.first(840, [](const Snap& s) { return s.mode_l == 19; });
    ASSERT_GT(below, 0u);
    for (u32 n = below; n < below + 20; n++) EXPECT_EQ(r.at(n).speed, 0.0f) << n;
    EXPECT_LT(r.at(below + 20).pos[1], r.at(below).pos[1]);

    // A side step: 20 updates counted from the update its motion ended, then the step end.
    const u32 step = r.first(960, [](const Snap& s) { return s.mode_l == 10; });
    ASSERT_GT(step, 0u);
    const u32 played = r.first(step, [](const Snap& s) { return s.mode_l == 10 && s.act_l == 2; });
    ASSERT_GT(played, 0u);
    EXPECT_EQ(r.first(played, [](const Snap& s) { return s.act_l == 4; }), played + 19);
    EXPECT_EQ(r.at(played + 20).mode_l, 11);

    // The dash out of a rise: a wind-up of 16 to 24 updates.
    const u32 dash = r.first(1140, [](const Snap& s) { return s.mode_l == 12; });
    ASSERT_GT(dash, 0u);
    EXPECT_GE(r.lower_span(dash, 12), 16u);
    EXPECT_LE(r.lower_span(dash, 12), 24u);
    EXPECT_EQ(r.at(dash + r.lower_span(dash, 12)).mode_l, 13);

    // The stance.
    const u32 stance = r.first(1260, [](const Snap& s) { return s.mode_l == 15; });
    ASSERT_GT(stance, 0u);
    EXPECT_GT(r.first(stance, [](const Snap& s) { return s.mode_l == 16; }), 0u);

    // Opposite taps name no lever direction: no step, a logged refusal.
    for (u32 n = 1420; n <= kUpdates; n++) EXPECT_NE(r.at(n).mode_l, 9) << n;
    EXPECT_FALSE(r.with("space step refused slot 0").empty());
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
