// Kind 0x20 as a CPU unit under the space Brontar AI on stage 12, against a
// mech (pad 2) that climbs away: following it the AI presses the lever ahead
// while in flight, and the flight pitches about its own up (the flight's up
// stays, the body pitches); without the AI's pitch input the flight stays
// levelled to the camera plane.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/sp_move.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

bool moved(const Snap& a, const Snap& b) { return a.pos[0] != b.pos[0] || a.pos[1] != b.pos[1] || a.pos[2] != b.pos[2]; }

TEST(SpaceBrontar20Cpu, TheAiPitchesTheFlightAboutItsUp) {
    constexpr u32 kUpdates = 740;
    SbRun r(0x20, true, "300-740 2 cross\n");
    r.pin_centre = true;
    r.area = "opponents/space/runs";
    r.frames = {722};
    r.frame_name = "cpu20_pitch";
    // The camera's up at the end of each update (index n - 1): the flight
    // state of update n reads the camera of update n - 1.
    std::vector<std::array<f32, 3>> cam_up;
    for (u32 n = 1; n <= kUpdates; n++)
        r.before.push_back({n, HarnessPoint::kUpdateEnd, [&cam_up] {
                                const auto* m = sp_cam_mtx(pl_work(0));
                                cam_up.push_back({m[1][0], m[1][1], m[1][2]});
                            }});
    r.run(kUpdates);
    const bool have = harness_compare_trace(r.trace, "cpu20_pitch", "opponents/space/runs");
    ASSERT_EQ(cam_up.size(), kUpdates);
    for (u32 n = 1; n <= kUpdates; n++) ASSERT_EQ(r.at(n).auto_pilot, 0) << n;

    u32 pitched = 0, levelled = 0;
    s32 lean_before = 0, lean_after = 0;
    for (u32 n = 300; n <= kUpdates; n++) {
        const Snap& s = r.at(n);
        if (s.mode_l != 1 || r.at(n - 1).mode_l != 1 || !moved(s, r.at(n - 1))) continue;
        if (s.pad & 0x3000) {
            // The AI's pitch input: the flight's up stays.
            if (!pitched) lean_before = r.at(n - 1).lean_x;
            pitched++;
            lean_after = s.lean_x;
            for (int i = 0; i < 3; i++) ASSERT_EQ(s.mup[i], r.at(n - 1).mup[i]) << n;
        } else {
            levelled++;
            for (int i = 0; i < 3; i++) ASSERT_EQ(s.mup[i], cam_up[n - 2][i]) << n;
        }
    }
    EXPECT_GE(pitched, 3u) << "no pitch input from the AI";
    EXPECT_GT(levelled, 20u);
    EXPECT_GT(lean_after - lean_before, 60) << "the body pitched";
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
