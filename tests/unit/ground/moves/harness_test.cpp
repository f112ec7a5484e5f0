// End to end on stage 6 in the battle-update harness, the pads going through
// the slot's pad and the default key configuration: a type 0x00 unit steps
// ahead on a double tap, once with the lever let go and once held through
// the freeze; a type 0x01 unit takes its shooting stance on the held stance
// button (circle) facing its opponent and stands up on release; a type 0x0c
// unit put into the basin swims on a double tap with jump held and sinks when
// let go. Traces and frames are compared with stored baselines. The pads
// reach the units once the opening is over, so the scripts start at 300
// (450 for type 0x0c, whose opening lasts longer).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"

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

struct HarnessRun {
    std::vector<std::string> trace;
};

void run(const HarnessConfig& c, const char* name, std::initializer_list<u32> frames, u32 last, HarnessRun* out) {
    BattleHarness h;
    h.start(c);
    for (u32 at : frames) {
        h.run_updates(at);
        const GsPicture pic = h.shown_after_next_frame();
        kx_golden_compare(pic, "unit/ground/moves", (std::string(name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(last);
    out->trace = h.trace;
    h.stop();
}

// The unit line of slot 0 in the block of update `n`.
std::string unit_line(const std::vector<std::string>& t, u32 n) {
    const std::string head = "update " + std::to_string(n);
    bool in = false;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) in = l == head;
        if (in && l.rfind("  unit 0 ", 0) == 0) return l;
    }
    return {};
}

// The act of slot 0 in each update from `first` to `last`.
std::vector<s32> acts(const std::vector<std::string>& t, u32 first, u32 last) {
    std::vector<s32> a;
    for (u32 n = first; n <= last; n++) {
        const std::string l = unit_line(t, n);
        s32 act = -1;
        if (!l.empty()) std::sscanf(l.c_str(), "  unit 0 act %d", &act);
        a.push_back(act);
    }
    return a;
}

bool seen(const std::vector<s32>& a, s32 act) {
    for (s32 x : a)
        if (x == act) return true;
    return false;
}

TEST(UnitMoveHarness, StepsAheadReleasedAndHeld) {
    HarnessRun r;
    run(one_unit(0x00, "300 1 up\n302-303 1 up\n400 1 up\n402-440 1 up\n"), "step_battle", {306u, 412u}, 500u, &r);
    // Both double taps step (17), end (18) and come back to footwork.
    const std::vector<s32> a1 = acts(r.trace, 300, 395), a2 = acts(r.trace, 400, 500);
    EXPECT_TRUE(seen(a1, 17) && seen(a1, 18) && a1.back() == 0);
    EXPECT_TRUE(seen(a2, 17) && seen(a2, 18) && a2.back() == 0);
    // The held step stays in act 17 longer than the released one.
    s32 n1 = 0, n2 = 0;
    for (s32 x : a1) n1 += x == 17;
    for (s32 x : a2) n2 += x == 17;
    EXPECT_GT(n2, n1);
    if (!harness_compare_trace(r.trace, "step_battle", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST(UnitMoveHarness, TypeOneStanceOnTheHeldStanceButton) {
    HarnessRun r;
    run(one_unit(0x01, "300-479 1 circle\n"), "stance_battle", {320u, 450u}, 540u, &r);
    const std::vector<s32> a = acts(r.trace, 300, 540);
    EXPECT_TRUE(seen(a, 10) && seen(a, 11) && seen(a, 12));
    EXPECT_EQ(a.back(), 0);
    if (!harness_compare_trace(r.trace, "stance_battle", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

TEST(UnitMoveHarness, TypeTwelveSwimsInTheBasin) {
    HarnessConfig c = one_unit(0x0c, "450 1 up\n452-619 1 up\n620-680 1 up+cross\n");
    // Into the water above the basin's bottom, falling, facing +Z across it.
    c.calls.push_back({448, HarnessPoint::kUpdateStart, [] {
                           PlWork* u = pl_work(0);
                           const f32 p[3] = {1060.0f, -37.0f, 870.0f};
                           for (int i = 0; i < 3; i++) u->obj.pos[i] = u->obj.old_pos[i] = p[i];
                           u->obj.ang[1] = 0;
                           PlSetFallL(u);
                       }});
    HarnessRun r;
    run(c, "swim_battle", {480u, 600u}, 700u, &r);
    const std::vector<s32> a = acts(r.trace, 450, 700);
    EXPECT_TRUE(seen(a, 26) && seen(a, 27) && seen(a, 28));
    // Swimming never above -28.
    for (u32 n = 450; n <= 700; n++) {
        const std::string l = unit_line(r.trace, n);
        s32 act = -1;
        float x = 0, y = 0, z = 0;
        std::sscanf(l.c_str(), "  unit 0 act %d mode %*d/%*d act_u %*u/%*u act_l %*u/%*u pos %f %f %f", &act, &x, &y, &z);
        if (act == 27) {
            EXPECT_LE(y, -28.0f) << n;
        }
    }
    if (!harness_compare_trace(r.trace, "swim_battle", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
