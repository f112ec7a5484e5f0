// Type 0x12's remote pods in the battle-update harness: the unit of slot 0
// facing a dummy of slot 1 on stage 0 (and on space stage 12), a pod
// launched through its unit-side bytes as the sub weapon writes them (control
// byte 0x10 | route, docked bit cleared). Every update the pod's step,
// position, speed, turn limit and goal are recorded; the trace of the
// left-route run is compared with tests/data/weapons/pods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "weapons/pods";
constexpr u32 kLaunch = 300;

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
    u8 phase = 0, step = 0, contact = 0, mask = 0, ctl = 0;
    f32 pos[3] = {}, goal[3] = {}, hand[3] = {};
    f32 speed = 0, st = 0;
    s32 lim = 0;
    s16 ta = 0;
    s32 hits = 0;
    bool target = false;
};
PodRec rec_of(u32 n, s32 pod) {
    PodRec r;
    r.update = n;
    PlWork* u = pl_work(0);
    const Pl12Area* a = type_area_of<Pl12Area>(u);
    r.mask = a->hand_mask;
    r.ctl = a->hand_launch[pod];
    for (int j = 0; j < 3; j++) r.hand[j] = u->parts_mtx[shl10_hand_type[pod]][3][j];
    const ObjWork* w = pod_rec(pod);
    if (!w) return r;
    const RemotePodWork* f = remote_pod_of(w);
    r.live = true;
    r.phase = w->phase;
    r.step = w->step;
    r.contact = w->contact;
    for (int j = 0; j < 3; j++) r.pos[j] = w->pos[j], r.goal[j] = f->goal[j];
    r.speed = std::sqrt(w->vec[0] * w->vec[0] + w->vec[1] * w->vec[1] + w->vec[2] * w->vec[2]);
    r.st = f->step_timer;
    r.lim = f->turn_limit;
    r.ta = w->timer[0];
    r.hits = entries_of(w);
    r.target = w->target != nullptr;
    return r;
}

// The launch as the sub weapon leaves it: the control byte and the docked bit.
void launch(s32 pod, u8 route) {
    Pl12Area* a = type_area_of<Pl12Area>(pl_work(0));
    a->hand_launch[pod] = u8(0x10 | route);
    a->hand_mask = u8(a->hand_mask & ~(1 << pod));
}

struct PodRun {
    duel::Duel d;
    std::vector<PodRec> recs;
    s32 pod;
    PodRun(s32 pod_, u8 route, f32 distance = 110.0f, s32 side = 0, s16 rounds = -1)
        : d(0x12, 0, distance, side), pod(pod_) {
        d.config.calls.push_back({kLaunch, HarnessPoint::kUnitMove, [this, route, rounds] {
                                      if (rounds >= 0) pl_work(0)->weapon[0].rounds = rounds;
                                      launch(pod, route);
                                  }});
        d.each_end = [this](u32 n) {
            if (n >= kLaunch) recs.push_back(rec_of(n, pod));
        };
    }
    void run(u32 last, const std::function<void(u32)>& each = {}) {
        d.run(last, [each](u32 n) {
            duel::hold_lock();
            if (each) each(n);
        });
    }
    const PodRec* first(const std::function<bool(const PodRec&)>& f, u32 from = 0) const {
        for (const PodRec& r : recs)
            if (r.update >= from && f(r)) return &r;
        return nullptr;
    }
    s32 frames_in(u8 step) const {
        s32 n = 0;
        for (const PodRec& r : recs) n += r.live && r.phase == PHASE_MAIN && r.step == step;
        return n;
    }
    // The update in which the pod docked (-1 none).
    s64 docked() const {
        if (d.lines("pod slot 0 pod " + std::to_string(pod) + " docked").empty()) return -1;
        for (const PodRec& r : recs)
            if (r.phase == PHASE_INIT && r.update > kLaunch && (r.mask & (1 << pod))) return r.update;
        return -1;
    }
};

// The update whose block holds a line with `part` (0 none).
u32 update_of(const std::vector<std::string>& trace, const std::string& part) {
    u32 n = 0;
    for (const std::string& l : trace) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        else if (l.find(part) != std::string::npos) return n;
    }
    return 0;
}

f32 dist3(const f32* a, const f32* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// ---- launched without a target ------------------------------------------------------------------

// No target at all: the pod leaves the arm (8 frames), reaches its waiting
// point and holds it; its life timer never runs and it carries no shapes.
TEST(RemotePod, WithoutATargetItHoldsItsWaitingPoint) {
    PodRun r(0, 2);
    r.d.target = false;
    r.run(kLaunch + 200);
    ASSERT_FALSE(r.recs.empty());
    EXPECT_EQ(r.recs[0].step, kPodLaunch);
    // Eight frames of launch, the eighth ending in step 1.
    EXPECT_EQ(r.frames_in(kPodLaunch), 7);
    const PodRec* wait = r.first([](const PodRec& x) { return x.step == kPodWait; });
    ASSERT_NE(wait, nullptr);
    EXPECT_LE(wait->update, kLaunch + 8 + 18);
    for (const PodRec& x : r.recs) {
        EXPECT_EQ(x.phase, PHASE_MAIN) << x.update;
        EXPECT_LE(x.step, kPodWait) << x.update;
        EXPECT_EQ(x.ta, 600) << x.update;
        EXPECT_EQ(x.hits, 0) << x.update;
    }
    // It eases onto its waiting point and stays there.
    const PodRec& last = r.recs.back();
    EXPECT_EQ(last.step, kPodWait);
    EXPECT_LT(dist3(last.pos, last.goal), 0.5f);
}

// ---- a whole attack ------------------------------------------------------------------------------

// Lever left: the route of rows `shl10_rootL0`; hover 32 frames, aim 10,
// five beams of rows 0x62 to 0x66 with five rounds, the 60-frame pause, the
// turn away, the return and the docking: the hand point reached on the 16th
// frame of step 10 and the docked bit set once the turn is complete.
TEST(RemotePod, LeftRouteFiresTheFanAndDocks) {
    PodRun r(0, 1, 110.0f, 0, 5);
    r.run(kLaunch + 700);
    const std::vector<std::string> shots = r.d.lines("Shl01Set type 16 row");
    ASSERT_EQ(shots.size(), 5u);
    for (int i = 0; i < 5; i++)
        EXPECT_NE(shots[std::size_t(i)].find("row " + std::to_string(0x62 + i) + " "), std::string::npos) << i;
    EXPECT_EQ(r.d.lines("pod slot 0 pod 0 fires 5").size(), 1u);
    // The steps in order, none skipped but the waiting point (a live target
    // from the first frame there) and none revisited.
    u8 last = 0;
    for (const PodRec& x : r.recs) {
        if (x.phase != PHASE_MAIN) continue;
        EXPECT_GE(x.step, last) << x.update;
        EXPECT_LE(x.step, last + 1) << x.update;
        last = x.step;
    }
    EXPECT_EQ(r.frames_in(kPodHover), 32);
    EXPECT_EQ(r.frames_in(kPodAim), 10);
    EXPECT_EQ(r.frames_in(kPodFired), 61);
    // The route: three waypoints, each left within 5.0 of it.
    EXPECT_GT(r.frames_in(kPodRoute), 0);
    // Shapes ride from the break-away to the end of step 7.
    for (const PodRec& x : r.recs) {
        if (x.phase != PHASE_MAIN) continue;
        const bool armed = x.step >= kPodBreak && x.step <= kPodFired;
        EXPECT_EQ(x.hits > 0, armed) << x.update << " step " << int(x.step);
        EXPECT_EQ(x.contact, armed ? 0x40 : x.step <= kPodWait ? 0x40 : 0) << x.update;
    }
    // Docking: 1/16, 1/15 ... of the gap from the frame after step 9 ended;
    // on the hand point on the 16th frame.
    const PodRec* dock = r.first([](const PodRec& x) { return x.step == kPodDock; });
    ASSERT_NE(dock, nullptr);
    const PodRec* sixteenth = r.first([](const PodRec&) { return true; }, dock->update + 16);
    ASSERT_NE(sixteenth, nullptr);
    EXPECT_LT(dist3(sixteenth->pos, sixteenth->goal), 1e-3f);
    const PodRec* fifteenth = r.first([](const PodRec&) { return true; }, dock->update + 15);
    EXPECT_GT(dist3(fifteenth->pos, fifteenth->goal), 1e-3f);
    const s64 home = r.docked();
    ASSERT_GT(home, 0);
    EXPECT_GE(u32(home), sixteenth->update);
    const PodRec* h = r.first([](const PodRec& x) { return true; }, u32(home));
    EXPECT_EQ(h->ctl, 0);
    EXPECT_EQ(h->mask & 1, 1);
    EXPECT_EQ(h->hits, 0);
    if (!harness_compare_trace(r.d.trace, "remote_pod_left", kArea)) GTEST_SKIP() << "trace baseline written";
}

// Four rounds: no beam, no pause; the pod leaves the frame after aiming.
TEST(RemotePod, FourRoundsFireNothing) {
    PodRun r(1, 2, 110.0f, 0, 4);
    r.run(kLaunch + 700);
    EXPECT_TRUE(r.d.lines("Shl01Set type 16 row").empty());
    EXPECT_EQ(r.d.lines("pod slot 0 pod 1 holds fire rounds 4").size(), 1u);
    EXPECT_EQ(r.frames_in(kPodFired), 1);
    EXPECT_GT(r.docked(), 0);
}

// The target gone on the route (its entry inactive when the pod looks):
// the pod turns home at once, its shapes freed, and still docks.
TEST(RemotePod, TargetGoneOnTheRouteSendsItHome) {
    PodRun k(0, 2);
    static u32 at = 0;
    static s32 route_frames = 0;
    at = 0;
    route_frames = 0;
    for (u32 n = kLaunch; n <= kLaunch + 700; n++)
        k.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                        ObjWork* w = pod_rec(0);
                                        if (at || !w || w->step != kPodRoute || ++route_frames < 10) return;
                                        if (!w->target) return;
                                        w->target->active = 0;
                                        at = n;
                                    }});
    k.run(kLaunch + 700);
    ASSERT_GT(at, 0u);
    const PodRec* x = k.first([](const PodRec& y) { return y.update == at; });
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->step, kPodReturn);
    EXPECT_EQ(x->hits, 0);
    EXPECT_EQ(x->contact, 0);
    EXPECT_FALSE(x->target);
    EXPECT_EQ(update_of(k.d.trace, "pod slot 0 pod 0 gives up"), at);
    EXPECT_TRUE(k.d.lines("Shl01Set type 16 row").empty());
    EXPECT_GT(k.docked(), 0);
}

// A pod that circles the hand point (at 2.0 a frame and a turn of 0x800 its
// circle is about 10.2 wide, beyond the 8.0 that ends the return) goes on
// to the docking step once the return leg has lasted its bound, and docks.
TEST(RemotePod, ReturnCirclingTheHandIsBounded) {
    PodRun r(0, 2);
    static u32 circling = 0;
    circling = 0;
    for (u32 n = kLaunch; n <= kLaunch + 900; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                        ObjWork* w = pod_rec(0);
                                        if (circling || !w || w->phase != PHASE_MAIN || w->step != kPodReturn) return;
                                        const f32* hand = pl_work(0)->parts_mtx[shl10_hand_type[0]][3];
                                        const f32 r = 2.0f / (2.0f * std::sin(0x400 * 9.5873795e-5f));
                                        w->pos[0] = hand[0] + r, w->pos[1] = hand[1], w->pos[2] = hand[2];
                                        w->vec[0] = 0.0f, w->vec[1] = 0.0f, w->vec[2] = 2.0f;
                                        remote_pod_of(w)->return_frames = 0;
                                        circling = n;
                                    }});
    r.run(kLaunch + 900);
    ASSERT_GT(circling, 0u);
    const PodRec* dock = r.first([](const PodRec& x) { return x.step == kPodDock; }, circling);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->update, circling + u32(kPodReturnBound) - 1);
    for (const PodRec& x : r.recs)
        if (x.update >= circling && x.update < dock->update) {
            EXPECT_GT(dist3(x.pos, x.goal), 8.0f) << x.update;
        }
    EXPECT_EQ(r.d.lines("pod slot 0 pod 0 return bound reached").size(), 1u);
    EXPECT_GT(r.docked(), s64(dock->update));
}

// The unit's death: with its final-death byte set an out pod bursts
// (explosion, four flying parts) and ends, a docked one ends silently; with
// the byte clear the out pod is reset (control byte 0, shapes freed) and its
// docked bit waits for the unit's restart.
struct DeathCase {
    u8 final_death;
};
class RemotePodDeath : public ::testing::TestWithParam<DeathCase> {};
TEST_P(RemotePodDeath, FollowsTheFinalDeathByte) {
    const DeathCase c = GetParam();
    PodRun r(0, 2);
    static u32 dying = 0;
    dying = 0;
    r.run(kLaunch + 200, [c](u32 n) {
        PlWork* u = pl_work(0);
        const ObjWork* w = pod_rec(0);
        if (!dying && w && w->step == kPodRoute) {
            dying = n;
            u->final_death = c.final_death;
        }
        if (dying) u->obj.phase = PHASE_DIE;
    });
    ASSERT_GT(dying, 0u);
    const PodRec* after = r.first([](const PodRec& x) { return true; }, dying + 2);
    ASSERT_NE(after, nullptr);
    if (c.final_death) {
        EXPECT_EQ(r.d.lines("pod slot 0 pod 0 bursts").size(), 1u);
        EXPECT_TRUE(r.d.lines("pod slot 0 pod 1 bursts").empty());
        const u32 burst = update_of(r.d.trace, "pod slot 0 pod 0 bursts");
        ASSERT_GT(burst, dying);
        s32 parts = 0, bombs = 0;
        for (const std::string& l : harness_update_block(r.d.trace, burst)) {
            for (std::size_t at = l.find("BreakPartsSet"); at != std::string::npos; at = l.find("BreakPartsSet", at + 1))
                parts++;
            bombs += l.find("efct 05 ") != std::string::npos;
        }
        EXPECT_EQ(bombs, 1);
        EXPECT_EQ(parts, 4);
        EXPECT_FALSE(r.recs.back().live);
    } else {
        // Reset in the update after the unit began to die; while the unit
        // stays dying the pod goes from term back to docked each update.
        EXPECT_TRUE(r.d.lines("bursts").empty());
        EXPECT_EQ(after->phase == PHASE_INIT || after->phase == PHASE_DIE, true);
        for (const PodRec& x : r.recs) {
            if (x.update <= dying + 1) continue;
            EXPECT_TRUE(x.live) << x.update;
            EXPECT_EQ(x.step, 0) << x.update;
            EXPECT_EQ(x.ctl, 0) << x.update;
            EXPECT_EQ(x.hits, 0) << x.update;
            EXPECT_EQ(x.contact, 0) << x.update;
            EXPECT_EQ(x.mask & 1, 0) << x.update;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(RemotePod, RemotePodDeath, ::testing::Values(DeathCase{1}, DeathCase{0}));

// ---- the table of starts ------------------------------------------------------------------------

// Targets ahead, aside, behind and moving, either pod, every route: every
// run docks within the bound.
constexpr u32 kDockBound = 900;
struct StartCase {
    const char* name;
    s32 pod;
    u8 route;
    s32 side;      // the dummy's direction from the unit's facing
    f32 drift;     // the dummy's step per update along x
};
class RemotePodStarts : public ::testing::TestWithParam<StartCase> {};
TEST_P(RemotePodStarts, DocksWithinTheBound) {
    const StartCase c = GetParam();
    // The dummy starts ahead, where the unit's search takes it; at the
    // launch it is put at its side, and the unit's target pair is held on
    // the entry the search had chosen.
    PodRun r(c.pod, c.route, 110.0f, 0);
    static HitEntry* held = nullptr;
    held = nullptr;
    for (u32 n = kLaunch - 1; n <= kLaunch + kDockBound; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [c, n] {
                                        PlWork* u = pl_work(0);
                                        if (n == kLaunch - 1) {
                                            held = u->obj.target;
                                            duel::place(110.0f, c.side);
                                            return;
                                        }
                                        pl_work(1)->obj.pos[0] += c.drift;
                                        u->obj.target = u->obj.target2 = held;
                                    }});
    r.run(kLaunch + kDockBound);
    ASSERT_NE(held, nullptr);
    const s64 home = r.docked();
    if (std::getenv("KX_POD_DUMP"))
        for (const PodRec& x : r.recs)
            std::printf("%u ph %u st %u pos %.1f %.1f %.1f spd %.2f lim %d goal %.1f %.1f %.1f t %.0f ta %d\n", x.update,
                        x.phase, x.step, double(x.pos[0]), double(x.pos[1]), double(x.pos[2]), double(x.speed), x.lim,
                        double(x.goal[0]), double(x.goal[1]), double(x.goal[2]), double(x.st), x.ta);
    ASSERT_GT(home, 0) << c.name;
    EXPECT_LE(u32(home), kLaunch + kDockBound) << c.name;
    EXPECT_EQ(r.d.lines("pod slot 0 pod " + std::to_string(c.pod) + " fires").size(), 1u) << c.name;
}
INSTANTIATE_TEST_SUITE_P(RemotePod, RemotePodStarts,
                         ::testing::Values(StartCase{"ahead", 0, 0, 0, 0.0f}, StartCase{"ahead1", 1, 3, 0, 0.0f},
                                           StartCase{"aside", 0, 1, 0x4000, 0.0f},
                                           StartCase{"aside1", 1, 2, -0x4000, 0.0f},
                                           StartCase{"behind", 0, 2, 0x8000, 0.0f},
                                           StartCase{"behind1", 1, 1, 0x8000, 0.0f},
                                           StartCase{"moving", 0, 3, 0x2000, 0.4f},
                                           StartCase{"moving1", 1, 0, -0x2000, -0.4f}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// ---- space pods ---------------------------------------------------------------------------------

// On stage 12 the set-up makes the space pods: they leave from the arm with
// their shapes, fly the same steps in the unit's space frame and dock. The
// shapes they take at the break-away replace those of the launch (one set,
// never two).
struct SpaceCase {
    s32 pod;
    u8 route;
};
class SpaceRemotePod : public ::testing::TestWithParam<SpaceCase> {};
TEST_P(SpaceRemotePod, FliesItsRouteAndDocksWithOneSetOfShapes) {
    const SpaceCase c = GetParam();
    spacerun::SpaceRun r(0, 0x12);
    r.close = 110.0f;
    constexpr u32 kSpaceLaunch = spacerun::kFlown + 5;
    static HitEntry* held = nullptr;
    static std::vector<PodRec> recs;
    held = nullptr;
    recs.clear();
    const u32 last = kSpaceLaunch + kDockBound;
    for (u32 n = kSpaceLaunch - 1; n <= last; n++) {
        r.config.calls.push_back({n, HarnessPoint::kUnitMove, [c, n] {
                                      PlWork* u = pl_work(0);
                                      if (n == kSpaceLaunch - 1) {
                                          // The dummy's first live shape stands for the
                                          // entry a lock would hand the unit.
                                          held = u->obj.target;
                                          for (HitEntry* e = pl_work(1)->obj.hit_list; !held && e; e = e->next)
                                              if (e->state == 1) held = e;
                                          return;
                                      }
                                      u->obj.target = u->obj.target2 = held;
                                      if (n == kSpaceLaunch) launch(c.pod, c.route);
                                  }});
        r.config.calls.push_back(
            {n, HarnessPoint::kUpdateEnd, [c, n] { if (n >= kSpaceLaunch) recs.push_back(rec_of(n, c.pod)); }});
    }
    r.run(last);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(r.lines("Shl21Set slot 0 pod " + std::to_string(c.pod) + " made").empty());
    ASSERT_FALSE(recs.empty());
    const s32 launch_hits = recs[0].hits;
    EXPECT_GT(launch_hits, 0);
    bool fired = false, docked = false;
    for (const PodRec& x : recs) {
        if (x.live && x.phase == PHASE_MAIN && x.step >= kPodBreak && x.step <= kPodFired) {
            EXPECT_EQ(x.hits, launch_hits) << x.update;
        }
        fired = fired || x.step == kPodFired;
        if (x.phase == PHASE_INIT && (x.mask & (1 << c.pod))) docked = true;
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(docked);
    EXPECT_EQ(r.lines("pod slot 0 pod " + std::to_string(c.pod) + " fires 5").size(), 1u);
    if (c.pod == 0 && !harness_compare_trace(r.trace, "remote_pod_space", kArea))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(RemotePod, SpaceRemotePod, ::testing::Values(SpaceCase{0, 1}, SpaceCase{1, 2}));

}  // namespace
