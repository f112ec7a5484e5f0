// The splash crowns on the test disc's ring texture (file 60, group 2
// texture 0: white foam at the outer edge fading to clear inside): the
// following splash 0x22 of a wader in stage 1's basin, seen close and low so
// that the rings show. Frames and trace in tests/data/weapons/effects/deaths_thrusters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

// A hand-laid wader in slot 2, standing in the basin's water, its latch
// renewed each update.
f32 g_wader[4] = {1240.0f, -2.0f, 1255.0f, 1.0f};
void lay_wader() {
    PlWork* u = pl_work(2);
    u->cfg.unit_type = 0;
    u->obj.phase = PHASE_MAIN;
    u->obj.kind = OBJ_MECH;
    u->hidden = 0;
    u->part_count = 19;
    u->water_latch = 2;
    std::memcpy(u->obj.pos, g_wader, sizeof g_wader);
}

TEST(Effects4Crown, SplashCrownsShowTheirBands) {
    HarnessConfig c;
    c.stage = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    for (u32 n = 1; n <= 120; n++) {
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               Sys->class_flag = 0;
                               lay_wader();
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const f32 at[3] = {g_wader[0], 0.5f, g_wader[2]};
                               kxtest::set_camera(at, 0.0f, 13.0f, -17.0f);
                           }});
    }
    c.calls.push_back({80, HarnessPoint::kUnitMove, [] { PlSplashSet(pl_work(2), g_wader); }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 k : {81u, 84u}) {
        h.run_updates(k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/deaths_thrusters", ("crown_" + std::to_string(k)).c_str());
    }
    h.run_updates(120);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "crown", "weapons/effects/deaths_thrusters")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
