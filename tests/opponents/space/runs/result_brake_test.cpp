// Kind 0x20 as a CPU unit under the space Brontar AI on stage 12, in flight
// when the battle is decided (the mech of side 1 destroyed by a hit stand-in
// through the real DamageAdd and ForceGageAdd, its side's gauge emptied). The
// harness hands the frame to the battle end as the game's flow does: the
// world is held, then runs every other update (the slow motion), then every
// update; each update the world runs, the flight loses 1 % of its speed and
// no thrust is added. The battle end starts from its first step, so the
// world is held for about 300 updates before the slow motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/pl_damage.h"
#include "unit/pl_gauge.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr u32 kDecided = 650;   // the 0x20 is in flight at its cruise limit
constexpr u32 kUpdates = 1100;

TEST(SpaceBrontar20Cpu, AfterTheResultTheFlightLosesOnePercentAnUpdate) {
    SbRun r(0x20, true, "");
    r.pin_centre = true;
    r.area = "spaceai3";
    r.config.battle_end = true;
    r.config.gauge_now[1] = 50;
    r.frames = {940};
    r.frame_name = "cpu20_result_brake";
    r.before.push_back({kDecided, HarnessPoint::kHitPass, [] {
                            PlWork* m = pl_work(1);
                            PlWork* b = pl_work(0);
                            m->obj.last_attacker = m->obj.last_attacker_root = &b->obj;
                            if (DamageAdd(&m->obj, 10000) && ForceGageAdd(&m->obj)) {
                                Sys->finish_attacker = &b->obj;
                                Sys->finish_unit = &m->obj;
                            }
                        }});
    std::vector<s8> result, freeze;
    for (u32 k = 1; k <= kUpdates; k++)
        r.before.push_back({k, HarnessPoint::kUpdateEnd, [&result, &freeze] {
                                result.push_back(Sys->result);
                                freeze.push_back(Sys->freeze);
                            }});
    r.run(kUpdates);
    const bool have = harness_compare_trace(r.trace, "cpu20_result_brake", "spaceai3");
    ASSERT_EQ(result.size(), kUpdates);
    for (u32 n = 1; n < kDecided; n++) ASSERT_EQ(result[n - 1], 0) << n;
    ASSERT_NE(result[kDecided - 1], 0) << "the battle is decided";
    ASSERT_EQ(r.at(kDecided).mode_l, 1) << "in flight";

    u32 held = 0, slow = 0, full = 0;
    for (u32 n = kDecided + 1; n <= kUpdates; n++) {
        const Snap& s = r.at(n);
        const Snap& p = r.at(n - 1);
        ASSERT_EQ(s.mode_l, 1) << n;
        ASSERT_EQ(s.auto_pilot, 0) << n;
        const bool moved = s.pos[0] != p.pos[0] || s.pos[1] != p.pos[1] || s.pos[2] != p.pos[2];
        if (!moved) {
            // A held update: nothing changes.
            EXPECT_EQ(s.boost_speed, p.boost_speed) << n;
            held++;
            continue;
        }
        EXPECT_EQ(s.boost_speed, p.boost_speed * 0.99f) << n;
        (freeze[n - 1] == 1 ? slow : full)++;
    }
    EXPECT_GT(held, 90u) << "the battle end holds the world first";
    EXPECT_GT(slow, 50u) << "the slow motion";
    EXPECT_GT(full, 20u);
    EXPECT_LT(r.at(kUpdates).boost_speed, 0.5f * r.at(kDecided).boost_speed);
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
