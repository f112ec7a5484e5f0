// End to end on stage 6 in the battle-update harness: a type 0x00 unit on
// the plateau walks off its -X edge with the lever held (the pad through the
// slot's pad and the default key configuration). It falls 12.0 onto the top
// of the 45-degree ramp with the edge timer running, keeps its course and
// speed in the air whatever the lever says, slides down the ramp (too steep
// to land on while the timer runs) and lands at its foot with the landing
// motion, then stands. Trace and frames are compared with stored baselines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tools/lib/floor_write.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"

namespace {

struct Rec {
    u32 update = 0;
    s16 act = 0;
    s16 mot_l = 0;
    s8 edge = 0;
    s8 air = 0;
    f32 pos[3] = {};
    f32 speed = 0, vy = 0;
    s32 yaw = 0;
};

constexpr u32 kPut = 280, kLast = 500;

TEST(LedgeRun, OffTheEdgeSlideOnTheRampAndLand) {
    const kxtools::FloorLandmarks& L = kxtools::floor_landmarks();
    HarnessConfig c;
    c.stage = 6;
    c.sixty_hz = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};   // a CPU opponent that stays put for the run's length
    // The lever toward -X from 300 until the unit is in the air, then let go.
    c.script = "300-349 1 right\n";
    // On the plateau, 15 in from its -X edge, facing -X.
    c.calls.push_back({kPut, HarnessPoint::kUpdateStart, [&L] {
                           PlWork* u = pl_work(0);
                           const f32 p[3] = {L.ledge[0] + 15.0f, L.ground_y + 52.0f,
                                             0.5f * (L.ledge[2] + L.ledge[3])};
                           for (int i = 0; i < 3; i++) u->obj.pos[i] = u->obj.old_pos[i] = p[i];
                           u->obj.ang[1] = 0xc000;
                           u->cam_yaw = 0xc000;
                       }});
    static std::vector<Rec> recs;
    recs.clear();
    for (u32 n = kPut; n <= kLast; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               Rec r;
                               r.update = n;
                               r.act = u->act;
                               r.mot_l = u->mot_l.motion;
                               r.edge = u->edge_fall_timer;
                               r.air = u->air_state;
                               for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
                               r.speed = u->obj.speed;
                               r.vy = u->obj.vec[1];
                               r.yaw = u->obj.ang[1] & 0xffff;
                               recs.push_back(r);
                               KX_TRACE("  ledge edge %d air %d contact %02x mot %d/%d %.2f", u->edge_fall_timer,
                                        u->air_state, u->obj.contact, u->mot_l.group, u->mot_l.motion,
                                        double(u->mot_l.key_time));
                           }});
    BattleHarness h;
    h.start(c);
    for (u32 at : {340u, 365u}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "unit/ground/moves", ("ledge_" + std::to_string(at)).c_str());
    }
    h.run_updates(kLast);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (std::getenv("KX_LEDGE_DUMP"))
        for (const Rec& r : recs)
            std::printf("%u act %d mot %d edge %d air %d pos %.3f %.3f %.3f sp %.4f vy %.4f yaw %04x\n", r.update, r.act,
                        r.mot_l, r.edge, r.air, double(r.pos[0]), double(r.pos[1]), double(r.pos[2]),
                        double(r.speed), double(r.vy), unsigned(r.yaw));
    auto first = [](u32 from, auto&& f) -> const Rec* {
        for (const Rec& r : recs)
            if (r.update >= from && f(r)) return &r;
        return nullptr;
    };
    // Off the edge: the fall starts with the edge timer at 30, past the
    // plateau's edge, at the plateau's height.
    const Rec* fall = first(300, [](const Rec& r) { return r.act == 23; });
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->edge, 30);
    EXPECT_EQ(fall->air, 2);
    EXPECT_LT(fall->pos[0], L.ledge[0]);
    EXPECT_FLOAT_EQ(fall->pos[1], L.ground_y + 52.0f);
    // No air control: the lever stays held (to 349) and the unit neither
    // turns nor speeds up; its course over the ground stays straight.
    const Rec* land = first(fall->update, [](const Rec& r) { return r.act != 23; });
    ASSERT_NE(land, nullptr);
    const Rec* f0 = fall;
    for (const Rec* r = fall + 1; r < land; r++) {
        EXPECT_EQ(r->yaw, f0->yaw) << r->update;
        EXPECT_LE(r->speed, (r - 1)->speed) << r->update;
        if (r->update > 350) continue;   // the ramp's push-out bends the last frame
        const f32 dx = r->pos[0] - (r - 1)->pos[0], dz = r->pos[2] - (r - 1)->pos[2];
        const f32 dx0 = (f0 + 1)->pos[0] - f0->pos[0], dz0 = (f0 + 1)->pos[2] - f0->pos[2];
        EXPECT_NEAR(dx * dz0 - dz * dx0, 0.0f, 1e-3f) << r->update;
    }
    // Down onto the 45-degree ramp, 12.0 below the plateau's edge at its top:
    // the body meets the ramp (a wall for the push) and the unit lands on it
    // with the landing motion while the edge timer still runs; the push then
    // carries it down the ramp to its foot.
    EXPECT_EQ(land->act, 8);
    EXPECT_EQ(land->mot_l, 11);
    EXPECT_GT(land->edge, 0);
    EXPECT_GT(land->pos[0], L.ramp45[0]);
    EXPECT_LT(land->pos[0], L.ramp45[1]);
    EXPECT_GT(land->pos[1], L.ground_y + 12.0f);
    EXPECT_LT(land->pos[1], L.ground_y + 40.0f);
    const Rec* foot = first(land->update, [&L](const Rec& r) { return r.pos[1] <= L.ground_y + 1e-3f; });
    ASSERT_NE(foot, nullptr);
    for (const Rec* r = land + 1; r <= foot; r++) {
        EXPECT_EQ(r->act, 8) << r->update;
        EXPECT_LE(r->pos[0], (r - 1)->pos[0] + 1e-3f) << r->update;
        EXPECT_LE(r->pos[1], (r - 1)->pos[1] + 1e-3f) << r->update;
    }
    EXPECT_LT(foot->pos[0], L.ramp45[0] + 1.0f);
    // The landing motion plays out, the standing motion follows, then footwork.
    const Rec* stand = first(land->update, [](const Rec& r) { return r.mot_l != 11; });
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->act, 8);
    EXPECT_EQ(stand->mot_l, 0);
    const Rec* idle = first(stand->update, [](const Rec& r) { return r.act == 0; });
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(recs.back().act, 0);
    if (!harness_compare_trace(t, "ledge_battle", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
