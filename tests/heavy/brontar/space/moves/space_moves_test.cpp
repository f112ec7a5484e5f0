// Space Brontar movement in battle-update harness runs on stage 12 (the
// Brontar a human in slot 0 on a pad script, the type-0x00 mech of slot 1
// idle): type-7 entrances from the point beyond 420.0 of the battle centre,
// the knock-back's tumble counted in motion time and its braking, kind
// 0x29's rise, descent and dash with its own numbers, and kind 0x21's run
// along the camera plane with its body pitched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_space.h"
#include "services/battle_loaders.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/sp_move.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
f32 len(const f32* a) { return std::sqrt(dot(a, a)); }
void diff(const f32* a, const f32* b, f32* out) {
    for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

// The camera of slot 0 (its up and forward rows) and the lower motion's
// play speed after each update.
struct Cam {
    f32 up[3], fwd[3];
    f32 rate_l;
};
void record_cam(SbRun& r, u32 updates, std::vector<Cam>& out) {
    for (u32 n = 1; n <= updates; n++)
        r.before.push_back({n, HarnessPoint::kUpdateEnd, [&out] {
                                const PlWork* u = pl_work(0);
                                const auto* m = sp_cam_mtx(u);
                                out.push_back({{m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}, u->mot_l.rate});
                            }});
}

// The body's front laid into the camera plane (the plane across `up`).
void in_plane(const f32* front, const f32* up, f32* out) {
    const f32 k = dot(front, up);
    for (int i = 0; i < 3; i++) out[i] = front[i] - k * up[i];
}

// ---- entrances ----

// Entry point 1 of the space stages, (668, 0, 668), lies 424.3 from the
// battle centre (968, 0, 968), off the world axes. A type-7 life there faces
// the centre at once: kind 0x20 through its own entrance, which boosts until
// it is within 420.0 and ends 30 updates later, kinds 0x21 and 0x29 through
// the mechs' entrance; kind 0x26, with no boost in space, runs its type 7 as
// type 15 and ends on its first update.
TEST(SpaceBrontarEntrance15, TypeSevenBeyond420FacesTheCentreAtOnce) {
    struct Case {
        s8 kind;
        bool as15;
    };
    const f32 centre[3] = {968.0f, 0.0f, 968.0f};
    for (const Case c : {Case{0x20, false}, Case{0x21, false}, Case{0x29, false}, Case{0x26, true}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        SbRun r(c.kind, false, "");
        r.config.calls.push_back({1, HarnessPoint::kSetUp, [] {
                                      AppRndPos[0][0] = 1;
                                      AppRndPosPtr[0] = 0;
                                  }});
        f32 start_centre[3] = {};
        r.before.push_back({1, HarnessPoint::kUpdateStart, [&start_centre] {
                                for (int i = 0; i < 3; i++) start_centre[i] = Sys->space_centre[i];
                            }});
        r.pin_centre = true;
        r.run(c.kind == 0x20 ? 80 : 4);
        for (int i = 0; i < 3; i++) ASSERT_EQ(start_centre[i], centre[i]);
        const std::vector<std::string> init = r.with("space ma_appear_init slot 0 ");
        ASSERT_EQ(init.size(), 1u);
        f32 at[3], front[3];
        int type = -1;
        ASSERT_EQ(std::sscanf(init[0].c_str(), " space ma_appear_init slot 0 type %d at %f %f %f front %f %f %f", &type,
                              &at[0], &at[1], &at[2], &front[0], &front[1], &front[2]),
                  7);
        EXPECT_EQ(type, 7);
        f32 to[3];
        diff(centre, at, to);
        EXPECT_GT(len(to), 420.0f);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(front[i], to[i] / len(to), 1e-4f) << i;
        EXPECT_EQ(r.with("space ma_appear_sub slot 0 entrance 7 as 15").size(), c.as15 ? 1u : 0u);
        if (c.as15) {
            EXPECT_EQ(r.at(1).app_mode, 15);
            EXPECT_EQ(r.at(1).entry_done, 1);
        }
        if (c.kind != 0x20) continue;
        // Boosting toward the centre from beyond 420.0; once the boost holds
        // and the unit is within 420.0 (as the update starts), 30 updates of
        // wait.
        f32 d[3];
        diff(r.at(1).pos, centre, d);
        EXPECT_GT(len(d), 420.0f);
        const u32 near = r.first(1, [](const Snap& s) { return s.app_step == 3; });
        ASSERT_GT(near, 1u);
        diff(r.at(near - 1).pos, centre, d);
        EXPECT_LE(len(d), 420.0f);
        EXPECT_EQ(r.first(1, [](const Snap& s) { return s.entry_done != 0; }), near + 30);
    }
}

// ---- the knock-back ----

// Kind 0x21 knocked back in flight by a hit of the disc's attack row `row`
// (block 0) whose hit angle about Y is `yaw`: the tumble turns the body by
// 1908.8156 a frame of lower motion time (truncated each update), about its
// bank axis for a hit angle near 0, about its pitch axis for one a quarter
// turn off, until 103.0 frames of motion time have run: three turns. Row 10's
// hit stop of 10 frames plays the motion at 0.03 for 9 updates, which
// stretches the tumble over 9 more updates. Then both leans are 0 and the
// flight brakes to a stop in 32 updates.
TEST(SpaceBrontarKnockBack, TumblesThreeTurnsByMotionTimeThenBrakesIn32) {
    struct Case {
        u32 row;
        s16 yaw;
        bool pitch_axis;
        u32 updates;   // updates of the tumbling phase, the one that ends it included
    };
    constexpr u32 kHit = 600;
    for (const Case c : {Case{10, 0, false, 112}, Case{0x40, 0x4000, true, 103}}) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        SbRun r(0x21, false, "");
        r.pin_centre = true;
        std::vector<Cam> cam;
        record_cam(r, kHit + 200, cam);
        r.before.push_back({kHit, HarnessPoint::kUpdateStart, [c] {
                                PlWork* u = pl_work(0);
                                u->air_state = 1;   // in flight: a knock-back whatever the row
                                u->obj.stagger = 0;
                                u->obj.combo_count = 1;
                                u->obj.recv_row = kHitAttackArea + 16u * c.row;
                                u->obj.hit_yaw = c.yaw;
                                u->obj.last_attacker = u->obj.last_attacker_root = nullptr;
                                SpMaDamageSet(u, nullptr);
                            }});
        r.run(kHit + 200);
        ASSERT_EQ(r.at(kHit).mode_l, 32);
        ASSERT_EQ(r.at(kHit - 1).lean_x, 0);
        ASSERT_EQ(r.at(kHit - 1).lean_z, 0);
        const f32 speed = r.at(kHit).speed;
        EXPECT_EQ(speed, 1.36f) << "no attacker: power index 4";
        // Phase 0: each update turns by the step times its motion speed and
        // flies at the start speed; it ends once 103.0 of motion time ran out.
        f32 left = 103.0f;
        s32 sum = 0;
        u32 n = kHit;
        for (;; n++) {
            SCOPED_TRACE("update " + std::to_string(n));
            ASSERT_LT(n, kHit + 150);
            const Snap& s = r.at(n);
            const f32 rate = cam[n - 1].rate_l;
            left -= rate;
            if (left <= 0.0f) break;
            ASSERT_EQ(s.phase_l, 0);
            sum += s32(-1908.8156f * rate);
            EXPECT_EQ(c.pitch_axis ? s.lean_x : s.lean_z, sum);
            EXPECT_EQ(c.pitch_axis ? s.lean_z : s.lean_x, 0);
            EXPECT_EQ(s.speed, speed);
            f32 d[3];
            diff(s.pos, r.at(n - 1).pos, d);
            EXPECT_NEAR(len(d), speed * rate, 1e-3f);
        }
        EXPECT_EQ(n - kHit, c.updates - 1);
        EXPECT_EQ(r.at(n).phase_l, 1);
        if (c.row == 10) {
            for (u32 k = kHit; k < kHit + 9; k++) EXPECT_NEAR(cam[k - 1].rate_l, 0.03f, 1e-6f) << "hit stop " << k;
        }
        // Three turns over 103.0 frames of motion time: the turn so far is
        // that share of them for the motion time turned (all but the last
        // update's), within the truncation of each update's step.
        const f32 turned = 103.0f - (left + cam[n - 1].rate_l);
        EXPECT_GT(turned, 101.9f);
        EXPECT_LE(turned, 103.0f);
        EXPECT_NEAR(f32(sum), -196608.0f * turned / 103.0f, f32(n - kHit) + 1.0f);
        // Phase 1: the leans cleared, then the speed falls by a 32nd of it
        // each update to 0 and stays there.
        EXPECT_EQ(r.at(n).lean_x, 0);
        EXPECT_EQ(r.at(n).lean_z, 0);
        EXPECT_NEAR(r.at(n).accel, -speed / 32.0f, 1e-6f);
        for (u32 k = 1; k <= 31; k++)
            EXPECT_NEAR(r.at(n + k).speed, speed * f32(32 - k) / 32.0f, 1e-4f) << "brake update " << k;
        EXPECT_LT(r.at(n + 32).speed, 1e-4f);
        const u32 stand = r.first(n, [](const Snap& s) { return s.mode_l == 0; });
        ASSERT_GT(stand, n + 33);
        for (u32 k = n + 33; k < stand; k++) EXPECT_EQ(r.at(k).speed, 0.0f) << k;
        EXPECT_EQ(r.at(stand).invul, 50.0f);
    }
}

// ---- kind 0x29's rise, descent and dash ----

// Kind 0x29 on a pad script: a rise on the boost alone, a descent on lever
// back and boost, and a dash taken out of a second rise, each with the kind's
// own values (jump power 0.4 and 0.1 up to 0.75, rise time 10.0, stops of 41
// updates, dash speed 1.3 for 10 frames, dash end braking over 31).
TEST(SpaceBrontar29Moves, RiseDescentAndDashWithItsOwnValues) {
    constexpr u32 kRise = 600, kBelow = 760, kDash = 900, kUpdates = 1100;
    SbRun r(0x29, false,
            "600-660 1 cross\n"
            "760-800 1 down+cross\n"
            "900-960 1 cross\n"
            "910-911 1 up\n"
            "914-940 1 up\n");
    r.pin_centre = true;
    std::vector<Cam> cam;
    record_cam(r, kUpdates, cam);
    r.run(kUpdates);
    auto moved = [&r](u32 n, f32* d) { diff(r.at(n).pos, r.at(n - 1).pos, d); };

    struct Climb {
        const char* name;
        u32 from;
        s8 start, climb, stop;
        f32 way;   // +1 along the camera's up, -1 against it
    };
    for (const Climb c : {Climb{"rise", kRise, 6, 7, 8, 1.0f}, Climb{"descent", kBelow, 18, 19, 20, -1.0f}}) {
        SCOPED_TRACE(c.name);
        // The start brakes 5 updates, the fifth handing over.
        const u32 s0 = r.first(c.from, [c](const Snap& s) { return s.mode_l == c.start; });
        ASSERT_GT(s0, 0u);
        ASSERT_LT(s0, c.from + 3);
        EXPECT_EQ(r.lower_span(s0, c.start), 4u);
        const u32 up = s0 + 4;
        ASSERT_EQ(r.at(up).mode_l, c.climb);
        // The flight's up: the camera's up as the start handed over (or its opposite).
        EXPECT_NEAR(dot(r.at(up).mup, cam[up - 2].up), c.way, 1e-3f);
        // Without steering: no forward speed; the climb speed 0.4 + 0.1 on
        // its first update, 0.1 more each update up to 0.75, along the
        // flight's up; boost_over on the 10th update.
        f32 want = 0.4f;
        for (u32 n = up + 1; n <= up + 20; n++) {
            SCOPED_TRACE("update " + std::to_string(n));
            const Snap& s = r.at(n);
            ASSERT_EQ(s.mode_l, c.climb);
            want = std::fmin(want + 0.1f, 0.75f);
            EXPECT_NEAR(s.speed_y, want, 1e-5f);
            EXPECT_EQ(s.speed, 0.0f);
            f32 d[3];
            moved(n, d);
            for (int i = 0; i < 3; i++) EXPECT_NEAR(d[i], s.mup[i] * s.speed_y, 1e-4f);
            EXPECT_EQ(s.over != 0, n >= up + 10);
        }
        // Let go: the stop, 41 updates braking the climb by a 42nd a frame.
        const u32 stop = r.first(up, [c](const Snap& s) { return s.mode_l == c.stop; });
        ASSERT_GT(stop, up + 20);
        EXPECT_EQ(r.lower_span(stop, c.stop) + 1, 41u);
        EXPECT_NEAR(r.at(stop).speed_y, 0.75f * 41.0f / 42.0f, 1e-4f);
        EXPECT_EQ(r.at(stop + 40).mode_l, 0);
    }

    // The dash out of the second rise: the wind-up of twice the octant's
    // wait, the dash at 1.3 for its 10 frames (its deceleration is not
    // applied), moving along the body's front laid into the camera plane;
    // the end brakes over 31 updates and hands back to footwork when the
    // end motion has played.
    const u32 w0 = r.first(kDash, [](const Snap& s) { return s.mode_l == 12; });
    ASSERT_GT(w0, kDash);
    const u32 wind = r.lower_span(w0, 12) + 1;
    EXPECT_GE(wind, 16u);
    EXPECT_LE(wind, 24u);
    EXPECT_EQ(wind % 2, 0u);
    const u32 d0 = w0 + wind - 1;
    ASSERT_EQ(r.at(d0).mode_l, 13);
    EXPECT_EQ(r.at(d0).speed, 1.3f);
    EXPECT_EQ(r.at(d0).accel, -0.005f);
    u32 n = d0 + 1;
    for (; r.at(n).mode_l == 13; n++) {
        SCOPED_TRACE("dash update " + std::to_string(n));
        const Snap& s = r.at(n);
        EXPECT_EQ(s.speed, 1.3f);
        EXPECT_EQ(s.over != 0, n >= d0 + 10);
        f32 p[3], d[3];
        in_plane(s.front, cam[n - 2].up, p);
        moved(n, d);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(d[i], p[i] * 1.3f, 2e-3f);
    }
    EXPECT_EQ(n, d0 + 11) << "the lever was let go before the dash frames ran out";
    ASSERT_EQ(r.at(n).mode_l, 14);
    const f32 v = r.at(n - 1).speed;
    EXPECT_NEAR(r.at(n).accel, -v / 31.0f, 1e-6f);
    for (u32 k = 0; k < 31; k++) EXPECT_NEAR(r.at(n + k).speed, v * f32(30 - k) / 31.0f, 1e-4f) << k;
    const u32 back = r.first(n, [](const Snap& s) { return s.mode_l == 0; });
    ASSERT_GT(back, n + 31);
    // The end motion blends in over 30 updates (its key held at 0), then
    // plays to its end.
    for (u32 k = n; k < n + 30; k++) EXPECT_EQ(r.at(k).key, 0.0f) << k;
    EXPECT_GT(r.at(back - 1).key, 30.0f);
    EXPECT_EQ(r.at(back).flags & 0x48, 0);
}

// ---- kind 0x21's run ----

// Kind 0x21 rises with the lever ahead, which leaves its body pitched nose
// down and the camera following it pitched too; a run with the lever ahead
// then runs along the body's front laid into the camera plane: it sinks as
// it runs, where a run along the front's world heading would stay level.
TEST(SpaceBrontar21Run, RunsInTheCameraPlaneFromAPitchedBody) {
    constexpr u32 kRun = 760, kUpdates = 860;
    SbRun r(0x21, false, "600-640 1 cross+up\n760-860 1 up\n");
    r.pin_centre = true;
    std::vector<Cam> cam;
    record_cam(r, kUpdates, cam);
    r.run(kUpdates);
    EXPECT_LT(r.at(kRun - 1).front[1], -0.3f) << "the body points down after the rise";
    EXPECT_LT(cam[kRun - 2].up[1], 0.97f) << "the camera is pitched";
    const u32 run = r.first(kRun, [](const Snap& s) { return s.mode_l == 4; });
    ASSERT_GT(run, kRun);
    u32 checked = 0;
    for (u32 n = run + 1; n <= kUpdates && r.at(n).mode_l == 4; n++) {
        SCOPED_TRACE("update " + std::to_string(n));
        const Snap& s = r.at(n);
        EXPECT_EQ(s.speed, 0.584f);
        // The camera as the state saw it: the camera moves after the units.
        f32 p[3], d[3];
        in_plane(s.front, cam[n - 2].up, p);
        const f32 pl = len(p);
        ASSERT_GT(pl, 0.5f);
        diff(s.pos, r.at(n - 1).pos, d);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(d[i], p[i] / pl * 0.584f, 1e-3f) << i;
        // Along the front's world heading the run would not sink.
        const f32 h[3] = {s.front[0], 0.0f, s.front[2]};
        f32 w[3];
        for (int i = 0; i < 3; i++) w[i] = h[i] / len(h) * 0.584f - d[i];
        EXPECT_GT(len(w), 0.1f);
        EXPECT_LT(d[1], -0.1f) << "it sinks";
        checked++;
    }
    EXPECT_GT(checked, 40u);
}

}  // namespace
