// Kind 0x20 as a CPU unit under the space Brontar AI on stage 12, in flight
// when the battle is decided (the mech of side 1 destroyed by a hit stand-in
// through the real DamageAdd and ForceGageAdd, its side's gauge emptied). The
// harness hands the frame to the battle end as the game's flow does: the
// world is held, then runs every other update (the slow motion), then every
// update. The 0x20 finished the mech from farther than the stage-clear
// shot's distance, so the shot's set-up marks it out of shot: it stands still
// from then on, through the slow motion, until the battle end's step 5 (in
// space nothing lets it go sooner); from then on each update the world runs,
// the flight loses 1 % of its speed and no thrust is added. The battle end
// starts from its first step, so the world is held for about 300 updates
// before the slow motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_space.h"
#include "tests/common/shot_hits.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/pl_damage.h"
#include "unit/pl_gauge.h"
#include "world/camera_util.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr u32 kDecided = 650;   // the 0x20 is in flight at its cruise limit
constexpr u32 kUpdates = 1100;

TEST(SpaceBrontar20Cpu, AfterTheResultTheFlightLosesOnePercentAnUpdate) {
    SbRun r(0x20, true, "");
    r.pin_centre = true;
    r.area = "opponents/space/runs";
    r.config.battle_end = true;
    r.config.gauge_now[1] = 50;
    r.frames = {940};
    r.frame_name = "cpu20_result_brake";
    r.before.push_back(
        {kDecided, HarnessPoint::kHitPass, [] { finishing_blow(&pl_work(1)->obj, &pl_work(0)->obj); }});
    std::vector<s8> result, freeze, hold;
    std::vector<u8> step;
    for (u32 k = 1; k <= kUpdates; k++)
        r.before.push_back({k, HarnessPoint::kUpdateEnd, [&result, &freeze, &hold, &step] {
                                result.push_back(Sys->result);
                                freeze.push_back(Sys->freeze);
                                hold.push_back(pl_work(0)->obj.clear_hold);
                                step.push_back(Sys->clear_step);
                            }});
    r.run(kUpdates);
    const bool have = harness_compare_trace(r.trace, "cpu20_result_brake", "opponents/space/runs");
    ASSERT_EQ(result.size(), kUpdates);
    for (u32 n = 1; n < kDecided; n++) ASSERT_EQ(result[n - 1], 0) << n;
    ASSERT_NE(result[kDecided - 1], 0) << "the battle is decided";
    ASSERT_EQ(r.at(kDecided).mode_l, 1) << "in flight";

    // The stage-clear shot starts with step 3: from its first pass the 0x20
    // is held, and stays held to the end.
    u32 shot = 0;
    for (u32 n = kDecided + 1; n <= kUpdates && !shot; n++)
        if (step[n - 1] >= 3) shot = n;
    ASSERT_NE(shot, 0u);
    for (u32 n = kDecided; n < shot; n++) EXPECT_EQ(hold[n - 1], 0) << n;
    for (u32 n = shot; n <= kUpdates; n++) EXPECT_EQ(hold[n - 1], 1) << n;
    EXPECT_GT(cam::dist3(r.at(shot).pos, pl_work(1)->obj.pos), cam::stclr_row_of(&pl_work(1)->obj, true)[1])
        << "farther than the shot distance";

    // The world held since the decision first runs again in the slow motion:
    // that update is the unit's last in flight (it moves once more and
    // enters its battle-end step); from the next one the hold keeps it still
    // until step 5.
    u32 held = 0, full = 0, first_run = 0;
    for (u32 n = kDecided + 1; n <= kUpdates; n++) {
        const Snap& s = r.at(n);
        const Snap& p = r.at(n - 1);
        ASSERT_EQ(s.mode_l, 1) << n;
        ASSERT_EQ(s.auto_pilot, 0) << n;
        const bool moved = s.pos[0] != p.pos[0] || s.pos[1] != p.pos[1] || s.pos[2] != p.pos[2];
        if (!moved) {
            // A held update: nothing changes; never once step 5 lets the
            // world run.
            EXPECT_EQ(s.boost_speed, p.boost_speed) << n;
            EXPECT_LT(step[n - 1], 5) << n;
            held++;
            continue;
        }
        EXPECT_EQ(s.boost_speed, p.boost_speed * 0.99f) << n;
        if (!first_run) {
            first_run = n;
            EXPECT_EQ(freeze[n - 1], 1) << n;
            continue;
        }
        EXPECT_GE(step[n - 1], 5) << n;
        EXPECT_EQ(freeze[n - 1], 0) << n;
        full++;
    }
    EXPECT_GT(first_run, shot);
    EXPECT_GT(held, 90u) << "the battle end holds the world first";
    EXPECT_GT(full, 20u);
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
