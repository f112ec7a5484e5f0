// End to end in the battle-update harness: the unit driver on the water stage
// (stage 1, the basin's water at y 0 and below) with a scripted human in slot
// 0 and a CPU unit in slot 1 on the CPU pilot: both enter by their stage entry
// scripts, the human walks, jumps, boosts into the water, swims, attacks, runs
// past the border and is brought back by the auto-pilot, shoots the CPU unit
// down and the battle ends with the result pose and the hiding.
#include <utility>
#include <string>

#include "unit/pl_floor.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

namespace {

// The per-update state of the mechs the run is judged by.
void trace_units() {
    for (int slot = 0; slot < 2; slot++) {
        const PlWork* u = pl_work(slot);
        if (u->obj.alive != 1) continue;
        KX_TRACE("  mech %d phase %d step %d entry %d/%d/%d act %d mode %d/%d flags %04x air %d move %d boost %d "
                 "rate %.3f/%.3f auto %d/%d hidden %d end %d/%d",
                 slot, u->obj.phase, u->obj.step, u->app_kind, u->app_step, u->entry_done, u->act, u->mode_u,
                 u->mode_l, u->act_flags, u->air_state, u->move_kind, u->boost, double(u->slow_factor),
                 double(u->time_rate), u->auto_pilot, u->auto_step, u->hidden, Sys->result, Sys->clear_step);
    }
}

// The human: frame k of the script is battle update k + 1.
const char* kHumanScript =
    "185 1 triangle\n"             // melee
    "206 1 square\n"               // main weapon
    "232 1 r1\n"                   // sub weapon
    "232-241 1 up+left\n"          // walk to the basin
    "242-253 1 up+left+cross\n"    // jump and boost over the water
    "254-292 1 up+left\n"          // fall in
    "302-312 1 cross\n"            // jump in the water
    "308 1 left\n"                 // a double tap: swim
    "310-322 1 left\n"
    "323-382 1 left+cross\n"       // up and out, boosting over the rim
    "383-452 1 left\n"             // run past the border
    "574 1 square\n";              // shoot the CPU unit down

// The battle-end flow is not run by the harness: from the update after the
// result the world moves on (the freeze released) and the end step goes on as
// the flow takes it.
void end_step(u8 step) {
    Sys->freeze = 0;
    if (step) Sys->clear_step = step;
}

HarnessConfig water_run() {
    HarnessConfig c;
    c.stage = 1;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.script = kHumanScript;
    c.gauge_now[1] = 100;
    for (u32 k = 1; k <= 600; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_units});
    // A hit on the human: a 5-frame hit stop.
    c.calls.push_back({350, HarnessPoint::kHitPass, [] { pl_work(0)->obj.hit_stop = 5; }});
    // Two shots hit the CPU unit early; it is left with vital for one more.
    c.calls.push_back({186, HarnessPoint::kUpdateEnd, [] { pl_work(1)->obj.vital = 250; }});
    for (u32 k = 576; k <= 600; k++) {
        const u8 step = k >= 590 ? 6 : k >= 586 ? 5 : k >= 582 ? 3 : k >= 578 ? 2 : 0;
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [step] { end_step(step); }});
    }
    return c;
}

TEST(UnitFrame, WaterStageRun) {
    Sys->class_flag = 0;   // the stage has water
    // The round set-up's entry order (the harness's set-up does not run it): row 0.
    Sys->entry_order = 0;
    PlAppRndPosSet();
    BattleHarness h;
    h.start(water_run());
    for (u32 at : {100u, 250u, 330u, 460u, 598u}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "unit/frame", ("water_" + std::to_string(at)).c_str());
    }
    h.run_updates(600);
    const std::vector<std::string> t = h.trace;
    h.stop();
    Sys->class_flag = 0;
    if (!harness_compare_trace(t, "water_run", "unit/frame")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
