// End to end on stage 6 in the battle-update harness: a human type 0x07 unit
// hovers forward on the held lever and glides to a stop on its release, and
// a human type 0x11 unit drives ahead, then backs up on the lever pulled
// back; each drawn by its draw routine. The traces and frames are compared
// with stored baselines. The pads reach the units once the opening is over
// (update 274 here), so the scripts start at 300.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"

namespace {

HarnessConfig one_unit(s8 type, const char* script) {
    HarnessConfig c;
    c.stage = 6;
    c.sixty_hz = true;
    c.units[0] = {type, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};   // a CPU opponent that stays put for the run's length
    c.script = script;
    return c;
}

void run(s8 type, const char* script, const char* name, std::initializer_list<u32> frames, u32 last) {
    BattleHarness h;
    h.start(one_unit(type, script));
    for (u32 at : frames) {
        h.run_updates(at);
        const GsPicture pic = h.shown_after_next_frame();
        kx_golden_compare(pic, "unit/ground/hover_ride", (std::string(name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(last);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, name, "unit/ground/hover_ride")) GTEST_SKIP() << "trace baseline written";
}

TEST(UnitMove2Harness, HoverAndGlideToAStop) {
    run(0x07, "300-359 1 up\n", "hover_battle", {330u, 400u}, 420u);
}

TEST(UnitMove2Harness, Run2AheadThenBack) {
    run(0x11, "300-339 1 up\n360-399 1 down\n", "run2_battle", {330u, 390u}, 430u);
}

}  // namespace
