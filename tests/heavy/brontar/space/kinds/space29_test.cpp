// Kind 0x29 in space through the battle-update harness on stage 12: its own
// step rows (10 updates after the motion, up to 20 with the lever held), the
// backward run for the three rear lever octants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/heavy/brontar/space/kind21_runs/space_run.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr const char* kArea = "heavy/brontar/space/kinds";

f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A side step released at once counts 10 updates from the update its motion
// ended; one whose lever stays held counts up to 20.
TEST(SpaceBrontar29Steps, TenUpdatesAfterTheMotionUpToTwentyHeld) {
    struct Tap {
        u32 at;
        const char* lever;
        u32 hold_to;   // last update the lever stays held (0: released)
        u32 ends;      // updates from the motion's end to the step end
    };
    const Tap taps[] = {{600, "right", 0, 10}, {800, "left", 960, 19}};
    std::string script;
    for (const Tap& t : taps) {
        script += std::to_string(t.at) + "-" + std::to_string(t.at + 1) + " 1 " + t.lever + "\n";
        script += std::to_string(t.at + 3) + "-" + std::to_string(t.hold_to ? t.hold_to : t.at + 4) + " 1 " +
                  t.lever + "\n";
    }
    SbRun r(0x29, false, script);
    r.pin_centre = true;
    r.frames = {620};
    r.frame_name = "step29";
    r.area = kArea;
    r.run(1000);
    const bool have = harness_compare_trace(r.trace, "step29", kArea);
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.lever);
        const u32 step = r.first(t.at, [](const Snap& s) { return s.mode_l == 10; });
        ASSERT_GT(step, 0u);
        ASSERT_LT(step, t.at + 8);
        const u32 played = r.first(step, [](const Snap& s) { return s.mode_l == 10 && s.act_l == 2; });
        ASSERT_GT(played, 0u);
        for (u32 n = step; n < played + t.ends; n++) ASSERT_EQ(r.at(n).mode_l, 10) << n;
        EXPECT_EQ(r.at(played + t.ends).mode_l, 11);
    }
    if (!have) GTEST_SKIP() << "baseline written";
}

// The run start with the lever in each rear octant runs backwards (action bit
// 0x100): the body faces away from where it goes. The lever to the side, and
// kind 0x21 with the lever behind, turn the body toward the way instead.
TEST(SpaceBrontar29Run, TheThreeRearOctantsRunBackwards) {
    struct Case {
        s8 kind;
        const char* lever;
        bool back;
    };
    for (const Case c : {Case{0x29, "down", true}, Case{0x29, "down+left", true}, Case{0x29, "down+right", true},
                         Case{0x29, "left", false}, Case{0x21, "down", false}}) {
        SCOPED_TRACE(std::string(c.lever) + " kind " + std::to_string(c.kind));
        SbRun r(c.kind, false, std::string("600-700 1 ") + c.lever + "\n");
        r.pin_centre = true;
        r.run(720);
        const u32 run = r.first(600, [](const Snap& s) { return s.mode_l == 3; });
        ASSERT_GT(run, 0u);
        ASSERT_LT(run, 604u);
        EXPECT_EQ((r.at(run).flags & 0x100) != 0, c.back);
        const u32 n = r.first(run, [](const Snap& s) { return s.mode_l == 4; });
        ASSERT_GT(n, 0u);
        const Snap& s = r.at(n + 20);
        ASSERT_EQ(s.mode_l, 4);
        EXPECT_EQ((s.flags & 0x100) != 0, c.back);
        f32 way[3];
        for (int i = 0; i < 3; i++) way[i] = s.pos[i] - r.at(n + 19).pos[i];
        const f32 len = std::sqrt(dot(way, way));
        ASSERT_GT(len, 0.1f);
        const f32 facing = dot(way, s.front) / len;
        if (c.back) {
            EXPECT_LT(facing, -0.99f) << "runs backwards";
        } else {
            EXPECT_GT(facing, 0.99f) << "runs along its front";
        }
    }
}

}  // namespace
