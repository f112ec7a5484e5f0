// The battle-end hold on a battleship, end to end: in a campaign battle the
// cruising 0x30 of scenario 8 (3.0 an update along z) finishes the mech of
// the other side from far off (a hit stand-in through the real DamageAdd and
// ForceGageAdd, the mech's side gauge emptied; outside the campaign a ship's
// blow leaves a mech its last point), and the battle end runs as the game's
// flow runs it. The stage-clear shot's set-up finds the ship, its focus, farther
// from the mech than the shot's distance and marks it out of shot: from that
// pass on the ship stands still, through the slow motion, until the battle
// end's step 5 lets it cruise on. A trace of the clear step, the world's
// freeze, the hold byte and the ship's place, update by update.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/heavy/battleship/types/bs_fixture.h"
#include "tests/common/shot_hits.h"

namespace {

constexpr u32 kDecided = 260;
constexpr u32 kUpdates = 900;

struct Seen {
    u8 step;
    s8 freeze, hold;
    f32 z;
};
std::vector<Seen> g_seen;

void decide() { finishing_blow(&pl_work(0)->obj, &pl_work(1)->obj); }

void look() {
    const ObjWork& o = pl_work(1)->obj;
    g_seen.push_back({Sys->clear_step, Sys->freeze, o.clear_hold, o.pos[2]});
}

TEST(ShipClearHold, TheFarFinisherStandsStillFromTheStageClearShotToStepFive) {
    static const ShipRun r{"s30_clear_hold", 0x30, 8, kUpdates, {}, {968, 60, 1700}, 0x8000, false, true};
    HarnessConfig c = ship_config(r, 0, look);
    c.battle_end = true;
    c.gauge_now[1] = 50;
    c.calls.push_back({kDecided, HarnessPoint::kHitPass, decide});
    g_seen.clear();
    g_ship_run = &r;
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    h.stop();
    ASSERT_EQ(g_seen.size(), kUpdates);
    ASSERT_NE(Sys->result, 0) << "the battle is decided";
    EXPECT_EQ(Sys->finish_attacker, &pl_work(1)->obj);

    std::vector<std::string> lines;
    u32 shot = 0, step5 = 0, moved_before = 0, moved_held = 0, moved_after = 0;
    for (u32 n = 2; n <= kUpdates; n++) {
        const Seen& s = g_seen[n - 1];
        const bool moved = s.z != g_seen[n - 2].z;
        if (!shot && s.step >= 3) shot = n;
        if (!step5 && s.step >= 5) step5 = n;
        char line[96];
        std::snprintf(line, sizeof line, "update %u step %u freeze %d hold %d z %.3f%s", n, s.step, s.freeze, s.hold,
                      double(s.z), moved ? " moved" : "");
        lines.push_back(line);
        if (!moved) continue;
        if (!shot) moved_before++;
        else if (!step5) moved_held++;
        else moved_after++;
    }
    ASSERT_NE(shot, 0u);
    ASSERT_NE(step5, 0u) << "the run reaches the battle end's step 5";
    // Cruising until the decision, held by the battle end's freeze until the
    // stage-clear shot; marked from the shot's first pass on.
    EXPECT_GT(moved_before, 0u);
    for (u32 n = kDecided + 1; n < shot; n++) EXPECT_EQ(g_seen[n - 1].hold, 0) << n;
    for (u32 n = shot; n <= kUpdates; n++) EXPECT_EQ(g_seen[n - 1].hold, 1) << n;
    // The slow motion of step 4 runs the world, but not the held ship.
    bool slow = false;
    for (u32 n = shot; n < step5; n++) slow |= g_seen[n - 1].freeze == 1;
    EXPECT_TRUE(slow);
    EXPECT_EQ(moved_held, 0u);
    EXPECT_GT(moved_after, 0u) << "step 5 lets it cruise on";
    if (!harness_compare_trace(lines, "s30_clear_hold", "heavy/battleship/types")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
