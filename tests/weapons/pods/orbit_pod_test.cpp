// Brontar kind 0x20's orbiting pods in the battle-update harness: the
// Brontar in slot 0 (its own set-up, launcher and sub weapon), a standing
// mech of the other side in slot 1 whose first live shape the Brontar's
// target pair is held on. The launch through the hatches, the orbit, a
// volley through the sub weapon, the return to the orbit, a pod destroyed
// on its run and relaunched, and the Brontar's death.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "heavy/brontar/ma20.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_work.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "weapons/pods";

HarnessConfig brontar_config() {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x20, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    return c;
}

ObjWork* pod_rec(s32 pod) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kOrbitPodFamily && w->type == pod) return w;
    return nullptr;
}
// The Brontar's target pair held on the mech's first live shape, its sub
// weapon's rounds kept up.
void hold_target() {
    PlWork* b = pl_work(0);
    HitEntry* held = nullptr;
    for (HitEntry* e = pl_work(1)->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    b->obj.target = b->obj.target2 = held;
    b->weapon[1].rounds = 99;
}

struct PodSnap {
    u32 update;
    bool live;
    u8 phase, step;
    const PodRouteRow* route;
    u8 order, state;
};
struct OrbitRun {
    HarnessConfig c = brontar_config();
    std::vector<std::string> trace;
    std::vector<PodSnap> snaps[8];
    void run(u32 last) {
        for (u32 n = 1; n <= last; n++) {
            c.calls.push_back({n, HarnessPoint::kUnitMove, [] { hold_target(); }});
            c.calls.push_back({n, HarnessPoint::kUpdateEnd, [this, n] {
                                   Ma20Scratch* s = ma20_scratch(pl_work(0));
                                   for (s32 i = 0; i < 8; i++) {
                                       const ObjWork* w = pod_rec(i);
                                       PodSnap p{n, w != nullptr, 0, 0, nullptr, s->bit_order[i], s->bit_state[i]};
                                       if (w) {
                                           p.phase = w->phase;
                                           p.step = w->step;
                                           p.route = orbit_pod_of(w)->route;
                                       }
                                       snaps[i].push_back(p);
                                   }
                               }});
        }
        BattleHarness h;
        h.start(c);
        h.run_updates(last);
        trace = h.trace;
        h.stop();
    }
    // Updates whose block holds a line with `part`, once per line.
    std::vector<u32> updates_of(const std::string& part) const {
        std::vector<u32> out;
        u32 n = 0;
        for (const std::string& l : trace) {
            if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
            else if (l.find(part) != std::string::npos) out.push_back(n);
        }
        return out;
    }
};

// Eight pods made in the Brontar's first update, sides alternating; they
// leave the hatches two at a time, one per side, each slide 33 frames, the
// next pair taking the hatches in the frame they are freed.
TEST(OrbitPod, LaunchedTogetherTheyLeaveTwoAtATime) {
    OrbitRun r;
    r.run(160);
    const std::vector<u32> made = r.updates_of("Shl11Set slot 0 pod");
    ASSERT_EQ(made.size(), 8u);
    for (u32 m : made) EXPECT_EQ(m, made[0]);
    for (s32 i = 0; i < 8; i++) {
        const std::vector<u32> take = r.updates_of("orbit pod slot 0 pod " + std::to_string(i) + " takes the hatch");
        const std::vector<u32> out = r.updates_of("orbit pod slot 0 pod " + std::to_string(i) + " orbits");
        ASSERT_EQ(take.size(), 1u) << i;
        ASSERT_EQ(out.size(), 1u) << i;
        EXPECT_EQ(out[0], take[0] + 33) << i;   // the 33rd frame of the slide
        if (i >= 2) {
            const std::vector<u32> before =
                r.updates_of("orbit pod slot 0 pod " + std::to_string(i - 2) + " orbits");
            EXPECT_EQ(take[0], before[0]) << i;
        } else {
            EXPECT_EQ(take[0], made[0]) << i;
        }
        EXPECT_EQ(r.snaps[i].back().state, 1) << i;
        EXPECT_EQ(r.snaps[i].back().order, 0) << i;
    }
    EXPECT_EQ(r.updates_of("Shl11Set slot 0 pod 1 side 1").size(), 1u);
}

// The sub weapon orders the pods that orbit: 0x20 + k, so the k-th pod of
// the volley flies route k of the route set of its index parity; each fires
// row 0x21 once, comes back under the Brontar and orbits again.
TEST(OrbitPod, AVolleyFliesRoutesByParityFiresAndReturns) {
    OrbitRun r;
    constexpr u32 kOrder = 80;   // pods 0 to 3 orbit, 4 and 5 slide
    r.c.calls.push_back({kOrder, HarnessPoint::kUnitMove, [] { ma20_atck_sshl(pl_work(0)); }});
    r.run(kOrder + 500);
    if (std::getenv("KX_POD_DUMP")) {
        u32 n = 0;
        for (const std::string& l : r.trace) {
            if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
            else if (l.find("opod 0 ") != std::string::npos || l.find("orbit pod") != std::string::npos)
                std::printf("%u %s\n", n, l.c_str());
        }
    }
    for (s32 i = 0; i < 4; i++) {
        const std::string who = "orbit pod slot 0 pod " + std::to_string(i);
        EXPECT_EQ(r.updates_of(who + " attacks route " + std::to_string(i)).size(), 1u) << i;
        const PodSnap* leg = nullptr;
        for (const PodSnap& s : r.snaps[i])
            if (s.update > kOrder && s.step == 2 && !leg) leg = &s;
        ASSERT_NE(leg, nullptr) << i;
        const PodRouteRow* want = shl11_root[i & 1][i];
        EXPECT_TRUE(leg->route >= want && leg->route < want + 3) << i;
        EXPECT_EQ(r.updates_of(who + " fires").size(), 1u) << i;
        const std::vector<u32> back = r.updates_of(who + " orbits again");
        ASSERT_EQ(back.size(), 1u) << i;
        const PodSnap& after = r.snaps[i][back[0] - 1];
        EXPECT_EQ(after.order, 0) << i;
        EXPECT_EQ(after.step, 0) << i;
    }
    EXPECT_TRUE(r.updates_of("orbit pod slot 0 pod 4 attacks").empty());
    EXPECT_EQ(r.updates_of("Shl01Set type 17 row 33").size(), 4u);
    if (!harness_compare_trace(r.trace, "orbit_pod_volley", kArea)) GTEST_SKIP() << "trace baseline written";
}

// A pod destroyed on its run (its vital driven below 0) bursts with four
// flying parts and is relaunched 90 frames later through a free hatch.
TEST(OrbitPod, ADestroyedPodBurstsAndIsRelaunched) {
    OrbitRun r;
    constexpr u32 kOrder = 80;
    r.c.calls.push_back({kOrder, HarnessPoint::kUnitMove, [] { ma20_atck_sshl(pl_work(0)); }});
    r.c.calls.push_back({kOrder + 30, HarnessPoint::kUnitMove, [] {
                             if (ObjWork* w = pod_rec(1)) w->vital = -20;
                         }});
    r.run(kOrder + 200);
    const std::vector<u32> died = r.updates_of("orbit pod slot 0 pod 1 dies");
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(died[0], kOrder + 30);
    s32 parts = 0;
    bool bomb = false;
    for (const std::string& l : harness_update_block(r.trace, died[0])) {
        for (std::size_t at = l.find("BreakPartsSet"); at != std::string::npos; at = l.find("BreakPartsSet", at + 1))
            parts++;
        bomb = bomb || l.find("PlBombSetPS2") != std::string::npos;
    }
    EXPECT_EQ(parts, 4);
    EXPECT_TRUE(bomb);
    // Sound 9 of the common bank at the pod (not a decided campaign battle).
    bool sound = false;
    for (const std::string& l : harness_update_block(r.trace, died[0]))
        sound = sound || (l.find("se bank ") != std::string::npos && l.find(" sound 9 ") != std::string::npos);
    EXPECT_TRUE(sound);
    EXPECT_EQ(r.snaps[1][died[0] - 1].state, 0xff);
    const std::vector<u32> made = r.updates_of("Shl11Set slot 0 pod 1 ");
    ASSERT_EQ(made.size(), 2u);
    // 90 updates of delay counted down by the Brontar's launcher, then the
    // launch in the first update it finds the count at 0 and a hatch free.
    EXPECT_GE(made[1], died[0] + 91);
    EXPECT_LE(made[1], died[0] + 92);
}

// The Brontar's death: every pod dies in the same update.
TEST(OrbitPod, TheBrontarsDeathEndsEveryPod) {
    OrbitRun r;
    constexpr u32 kDeath = 150;
    for (u32 n = kDeath; n <= kDeath + 3; n++)
        r.c.calls.push_back({n, HarnessPoint::kUnitMove, [] { pl_work(0)->obj.phase = PHASE_DIE; }});
    r.run(kDeath + 3);
    const std::vector<u32> died = r.updates_of(" dies");
    ASSERT_EQ(died.size(), 8u);
    for (u32 d : died) EXPECT_EQ(d, kDeath);
    for (s32 i = 0; i < 8; i++) EXPECT_FALSE(r.snaps[i].back().live) << i;
}

}  // namespace
