// Type 0x12's remote pods in space, launched the way a player launches
// them: the human unit of slot 0 on stage 12 presses the sub weapon
// (square+triangle, the lever held for the route), its upper body throws the
// arm on the target's side at upper frame 10 and the space pod flies. The
// CPU unit of slot 1 is placed ahead, aside, behind or drifting; the unit's
// target pair is held on its first live shape (standing for a lock). Every
// run must dock within a stated bound, firing its fan once, its shapes one
// set from launch to the end of the fan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

// Updates from the press to the dock that no start may exceed.
constexpr u32 kDockBound = 900;
constexpr u32 kPress = spacerun::kFlown + 5;

ObjWork* pod_rec(s32 pod) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kRemotePodFamily && w->type == pod) return w;
    return nullptr;
}
s32 entries_of(const ObjWork* w) {
    s32 n = 0;
    for (const HitEntry* e = w->hit_list; e && n < 64; e = e->next) n++;
    return n;
}

struct PodRec {
    u32 update = 0;
    bool live = false;
    u8 phase = 0, step = 0, mask = 0, ctl = 0;
    f32 pos[3] = {}, goal[3] = {};
    s16 ta = 0;
    s32 hits = 0;
};
PodRec rec_of(u32 n, s32 pod) {
    PodRec r;
    r.update = n;
    const Pl12Area* a = type_area_of<Pl12Area>(pl_work(0));
    r.mask = a->hand_mask;
    r.ctl = a->hand_launch[pod];
    const ObjWork* w = pod_rec(pod);
    if (!w) return r;
    r.live = true;
    r.phase = w->phase;
    r.step = w->step;
    for (int j = 0; j < 3; j++) r.pos[j] = w->pos[j], r.goal[j] = remote_pod_of(w)->goal[j];
    r.ta = w->timer[0];
    r.hits = entries_of(w);
    return r;
}
f32 dist3(const f32* a, const f32* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct Start {
    const char* name;
    const char* lever;   // the lever held through the press ("" none)
    u8 code;             // the route code that lever gives
    f32 ahead, side;     // unit 1's place along unit 0's front (z) and x axes
    f32 drift;           // unit 1's step per update along unit 0's x axis
    s32 pod;             // the arm the unit's side rule throws for this start
};

// One run: unit 1 placed by `s`, the sub weapon pressed at kPress, both
// pods recorded every update up to kPress + kDockBound.
struct PodRun {
    spacerun::SpaceRun r{0, 0x12};
    std::vector<PodRec> recs[2];
    bool with_target = true;

    void go(const Start& s) {
        static HitEntry* held = nullptr;
        static const Start* cur = nullptr;
        static PodRun* self = nullptr;
        held = nullptr;
        cur = &s;
        self = this;
        r.config.script = std::to_string(kPress) + " 1 square+triangle\n";
        if (*s.lever) r.config.script += std::to_string(spacerun::kFlown) + "-" + std::to_string(kPress + 15) + " 1 " + s.lever + "\n";
        const u32 last = kPress + kDockBound;
        for (u32 n = spacerun::kFlown; n <= last; n++) {
            r.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                          PlWork* u = pl_work(0);
                                          PlWork* o = pl_work(1);
                                          if (n == spacerun::kFlown) {
                                              for (int i = 0; i < 3; i++)
                                                  o->obj.pos[i] = u->obj.pos[i] + u->base_mat[2][i] * cur->ahead +
                                                                  u->base_mat[0][i] * cur->side;
                                              for (HitEntry* e = o->obj.hit_list; !held && e; e = e->next)
                                                  if (e->state == 1) held = e;
                                          }
                                          for (int i = 0; i < 3; i++) o->obj.pos[i] += u->base_mat[0][i] * cur->drift;
                                          if (self->with_target) u->obj.target = u->obj.target2 = held;
                                          else u->obj.target = u->obj.target2 = nullptr;
                                      }});
            r.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                          for (s32 p = 0; p < 2; p++) self->recs[p].push_back(rec_of(n, p));
                                      }});
        }
        r.run(last);
        EXPECT_NE(held, nullptr);
        if (const char* dump = std::getenv("KX_POD_DUMP")) {
            FILE* f = std::fopen(dump, "w");
            for (const std::string& l : r.trace) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
        }
    }
    // The update the pod's bit came back after its launch (0 none).
    u32 docked(s32 pod) const {
        bool out = false;
        for (const PodRec& x : recs[pod]) {
            if (!(x.mask & (1 << pod))) out = true;
            else if (out) return x.update;
        }
        return 0;
    }
};

class SpacePodStarts : public ::testing::TestWithParam<Start> {};

// Every start: the arm on the target's side is thrown with the lever's
// route code, its pod breaks away, fires five beams once and docks within
// the bound; the other arm stays on. One set of shapes rides from the
// break-away to the end of the fan, none after the dock.
TEST_P(SpacePodStarts, ThrownArmFiresAndDocksWithinTheBound) {
    const Start s = GetParam();
    PodRun run;
    run.go(s);
    // One arm thrown, with the lever's route code.
    const auto launches = run.r.lines("sp12 launch arm ");
    ASSERT_EQ(launches.size(), 1u) << s.name;
    int arm = -1;
    unsigned cmd = 0;
    ASSERT_EQ(std::sscanf(launches[0].c_str() + launches[0].find("arm "), "arm %d cmd %x", &arm, &cmd), 2) << s.name;
    ASSERT_TRUE(arm == 0 || arm == 1) << s.name;
    EXPECT_EQ(arm, s.pod) << s.name;
    EXPECT_EQ(cmd, 0x10u | s.code) << s.name;
    const std::string who = "pod slot 0 pod " + std::to_string(arm);
    EXPECT_EQ(run.r.lines(who + " breaks away route " + std::to_string(s.code)).size(), 1u) << s.name;
    EXPECT_EQ(run.r.lines(who + " fires 5").size(), 1u) << s.name;
    EXPECT_TRUE(run.r.lines(who + " gives up").empty()) << s.name;
    const u32 home = run.docked(arm);
    ASSERT_GT(home, 0u) << s.name;
    EXPECT_LE(home, kPress + kDockBound) << s.name;
    s32 armed = -1;
    for (const PodRec& x : run.recs[arm]) {
        if (!x.live || x.phase != PHASE_MAIN || x.step < kPodBreak || x.step > kPodFired) continue;
        if (armed < 0) armed = x.hits;
        EXPECT_EQ(x.hits, armed) << s.name << " " << x.update;
    }
    EXPECT_GT(armed, 0) << s.name;
    for (const PodRec& x : run.recs[arm])
        if (x.update >= home) {
            EXPECT_EQ(x.hits, 0) << s.name << " " << x.update;
        }
    for (const PodRec& x : run.recs[1 - arm])
        EXPECT_TRUE(x.mask & (1 << (1 - arm))) << s.name << " " << x.update;
}
INSTANTIATE_TEST_SUITE_P(
    Space, SpacePodStarts,
    ::testing::Values(Start{"ahead", "left", 1, 110.0f, 0.0f, 0.0f, 1}, Start{"ahead_up", "up", 0, 110.0f, 0.0f, 0.0f, 0},
                      // No lock takes a target this far aside: the side rule reads the
                      // sight point straight ahead, which passes within 1 of the
                      // waist (bone 1), here just on its right (-x), so arm 1.
                      Start{"aside_plus_x", "", 2, 20.0f, 100.0f, 0.0f, 1},
                      Start{"aside_minus_x", "right", 3, 20.0f, -100.0f, 0.0f, 0},
                      Start{"behind", "left", 1, -110.0f, 10.0f, 0.0f, 0},
                      Start{"moving", "", 2, 100.0f, -30.0f, 0.4f, 1},
                      Start{"moving_back", "up", 0, 100.0f, 30.0f, -0.4f, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Without a target the thrown pod flies to its waiting point and holds it:
// its launch shapes let go, its life timer standing, never breaking away, the arm's bit
// staying clear.
TEST(SpacePod, WithoutATargetItHoldsItsWaitingPoint) {
    PodRun run;
    run.with_target = false;
    const Start s{"none", "", 2, 110.0f, 0.0f, 0.0f, 0};
    run.go(s);
    ASSERT_EQ(run.r.lines("sp12 launch arm 0").size(), 1u);
    s32 waiting = 0;
    for (const PodRec& x : run.recs[0]) {
        if (!x.live || x.phase != PHASE_MAIN) continue;
        EXPECT_LE(x.step, kPodWait) << x.update;
        EXPECT_EQ(x.ta, 600) << x.update;
        // The shapes of the launch are let go in the first frame the pod
        // waits with no target (the update after it reached the step).
        if (x.step == kPodWait && ++waiting > 1) {
            EXPECT_EQ(x.hits, 0) << x.update;
        }
    }
    EXPECT_GT(waiting, 500);
    EXPECT_TRUE(run.r.lines("breaks away").empty());
    const PodRec& last = run.recs[0].back();
    EXPECT_EQ(last.step, kPodWait);
    EXPECT_EQ(last.mask & 1, 0);
    EXPECT_LT(dist3(last.pos, last.goal), 0.5f);
}

}  // namespace
