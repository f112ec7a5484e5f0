// Space battles end to end through the battle-update harness on stage 12:
// the fly-in by the unit's own synthetic pad bits, then the ordinary space
// actions by scripted pad bits, with a per-update line of the space state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "unit/sp_common.h"
#include "unit/sp_move.h"
#include "world/camera_work.h"

namespace {

// The space columns of one unit: entry and return steps, footState, the base
// matrix's up and front, moveVec, the speeds, the boost gauge, the reaction
// kind and the death's break bits.
void space_line(int slot) {
    const PlWork* u = pl_work(slot);
    if (u->obj.alive != 1) return;
    const f32(*m)[4] = u->base_mat;
    KX_TRACE("  sp %d step %d/%d app %d/%d auto %d/%d foot %d cam %d pad %04x lock %d up %.3f %.3f %.3f front %.3f %.3f "
             "%.3f move %.3f %.3f %.3f speed %.3f %.3f boost %d dmg %d break %d",
             slot, u->obj.phase, u->obj.step, u->app_step, u->entry_done, u->auto_pilot, u->auto_step, u->move_kind,
             u->cam_mode, u->pad.held, u->pad_off, double(m[1][0]), double(m[1][1]), double(m[1][2]),
             double(m[2][0]), double(m[2][1]), double(m[2][2]), double(u->move_vec[0]), double(u->move_vec[1]),
             double(u->move_vec[2]), double(u->obj.speed), double(u->obj.vec[1]), u->boost, u->obj.dmg_kind,
             u->obj.die_break);
}

void add_lines(HarnessConfig& c, u32 until) {
    for (u32 n = 1; n <= until; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               space_line(0);
                               space_line(1);
                           }});
}

HarnessConfig space_duel() {
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x00, 0, 0, 1, 1};   // CPU
    return c;
}

struct Shot {
    u32 update;
    const char* name;
};

// Runs the battle, checking at chosen updates and keeping frames there.
std::vector<std::string> run(const HarnessConfig& c, const std::vector<Shot>& shots, u32 until, const char* name,
                             const std::function<void(u32)>& check) {
    BattleHarness h;
    h.start(c);
    for (const Shot& s : shots) {
        h.run_updates(s.update);
        check(s.update);
        if (s.name) kx_golden_compare(h.shown_after_next_frame(), "unit/space/driver", s.name);
    }
    h.run_updates(until);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, name, "unit/space/driver")) ADD_FAILURE() << "trace baseline written: " << name;
    return t;
}

f32 centre_dist(const PlWork* u) {
    const f32* c = Sys->space_centre;
    const f32 dx = u->obj.pos[0] - c[0], dy = u->obj.pos[1] - c[1], dz = u->obj.pos[2] - c[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The human unit flies in: rise begin, rise, forward boost by its own pad
// bits, inside 420 of the centre, 30 frames more, then the pad is its own.
TEST(SpaceUnitHarness, FlyInByItsOwnPadBits) {
    HarnessConfig c = space_duel();
    add_lines(c, 440);
    std::vector<int> steps;
    for (u32 n = 1; n <= 440; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [&steps] {
                               const int s = pl_work(0)->app_step;
                               if (steps.empty() || steps.back() != s) steps.push_back(s);
                           }});
    run(c, {{1, nullptr}, {40, "flyin_40"}, {440, "flyin_440"}}, 440, "flyin", [](u32 n) {
        const PlWork* u = pl_work(0);
        if (n == 1) {
            EXPECT_EQ(u->in_space, 1);
            EXPECT_EQ(u->pad_off, 1);
            EXPECT_EQ(u->app_kind, 7);
        }
        if (n == 440) {
            EXPECT_EQ(u->entry_done, 1);
            EXPECT_EQ(u->obj.step, 3);
            EXPECT_EQ(u->pad_off, 0);
            EXPECT_EQ(u->cam_mode, 1);
            EXPECT_LT(centre_dist(u), kSpAppearRange);
        }
    });
    ASSERT_GE(steps.size(), 5u);
    for (size_t i = 1; i < steps.size(); i++)
        EXPECT_TRUE(steps[i] == steps[i - 1] + 1 || steps[i] == steps[i - 1] - 1) << steps[i - 1] << " " << steps[i];
    EXPECT_EQ(steps.back(), 6);
}

// After the fly-in, the pad moves the unit: a double tap to the left steps
// (each frame of the step costing the gauge); a move begun straight ahead
// lasts the frames of its lever octant (21 ahead, 53 behind); a rise with the button let go lasts its ten frames; a
// double tap behind during the rise's end winds a forward boost up for 24.
TEST(SpaceUnitHarness, StepMoveRiseAndBoostByScriptedPads) {
    HarnessConfig c = space_duel();
    c.script =
        "432 1 left\n"         // a double tap to the left: a step
        "435-447 1 left\n"
        "660-739 1 up\n"       // move, then let go
        "780-785 1 cross\n"    // a short press: rise begin, then the rise
        "900 1 down\n"         // a double tap behind in the rise's end
        "903-940 1 down\n";
    add_lines(c, 1000);
    std::vector<int> acts(1002, -1);
    std::vector<int> boost(1002, 0), octant(1002, 0);
    for (u32 n = 1; n <= 1000; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [&acts, &boost, &octant, n] {
                               acts[n] = pl_work(0)->act;
                               boost[n] = pl_work(0)->boost;
                               octant[n] = (pl_work(0)->target_octant >> 13) & 7;
                           }});
    run(c, {{440, "step_440"}, {670, "move_670"}, {930, "boost_930"}}, 1000, "moves", [](u32) {});
    // The length of the first run of `act` from update `from` on.
    auto run_of = [&](int act, u32 from) {
        u32 n = from;
        while (n <= 1000 && acts[n] != act) n++;
        int k = 0;
        while (n <= 1000 && acts[n] == act) k++, n++;
        return k;
    };
    EXPECT_GT(run_of(8, 430), 0);
    // 240 a frame of the step, less the frame's gain on the gauge (210).
    for (u32 n = 431; n <= 520; n++)
        if (acts[n] == 8 && acts[n - 1] == 8 && boost[n - 1] + 210 <= 4000) {
            EXPECT_EQ(boost[n], boost[n - 1] - 240 + 210) << n;
        }
    // The begin lasts the frames of the lever's octant at its start, plus one
    // (21 straight ahead, 53 behind).
    u32 move = 650;
    while (move < 1000 && acts[move] != 1) move++;
    EXPECT_EQ(run_of(1, 650), plsp_move_parm[0][4 + octant[move]] + 1);
    // The act changes in the begin's last frame; the rise runs ten frames after it.
    EXPECT_EQ(run_of(5, 770), 11);
    // The wind-up lasts twice the wait of the lever's octant at its start.
    u32 start = 890;
    while (start < 1000 && acts[start] != 10) start++;
    EXPECT_EQ(run_of(10, 890), 2 * plsp_f_bst_wait[octant[start]]);
}
