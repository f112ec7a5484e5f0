// Type 0x0e's remaining runs: the leap at a point 15 and 40 above (risen h
// after the 18 updates of the flight, h clamped to 25), the dash attack's
// climb meeting its clamp exactly, and a jump burst that lands after
// exactly two bullets.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0e.h"
#include "unit/pl_work.h"

namespace {

using duel::calls_in;
using duel::in;

struct Rec : duel::MotionRec {
    f32 speed, vel_y, accel_y;
    f32 pos[3];
    s8 air;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    r.speed = u->obj.speed;
    r.vel_y = u->obj.vec[1];
    r.accel_y = u->obj.vec2[1];
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    r.air = u->air_state;
    return r;
}
struct Type0eRun : duel::RecRun<Rec> {
    explicit Type0eRun(f32 distance) : RecRun(0x0e, distance, 0, rec_of) {}
};
using duel::before_move;
using duel::end_after;
// The lock held on the dummy with its point `rise` above the dummy's feet,
// set at the start of every update. Lock state 3 (the lock attack selection
// sets) keeps the update's target search from taking the lock again, and
// without a hit entry in `target` the point is not moved to the body's
// centre.
void hold_point(f32 rise) {
    duel::hold_lock(rise);
    PlWork* u = pl_work(0);
    u->obj.target = u->obj.target2 = nullptr;
    u->lock_state = 3;
}
// The plan the leap's take-off traced.
bool leap_plan(const std::vector<std::string>& trace, f32* d, f32* h) {
    for (const std::string& l : trace)
        if (l.find("pl0e leap") != std::string::npos)
            return std::sscanf(l.c_str() + l.find("pl0e leap"), "pl0e leap slot 0 d %f h %f", d, h) == 2;
    return false;
}

// ---- leap at a raised point -------------------------------------------------------------------

struct HighCase {
    f32 rise;   // the point's height above the unit
    f32 h;      // the planned rise
};
class Type0eLeapHigh : public ::testing::TestWithParam<HighCase> {};

// The point 20 ahead and `rise` above the unit's feet; the dummy (the lock's
// object) stands 300 to the side, so no body meets the flight.
TEST_P(Type0eLeapHigh, RisesByThePlannedHeightOverTheFlight) {
    const HighCase c = GetParam();
    Type0eRun r(20.0f);
    static f32 point[3];
    before_move(r, 420, [](u32 n) {
        PlWork* u = pl_work(0);
        PlWork* d = pl_work(1);
        if (n != 303) return;
        d->obj.pos[0] = d->obj.old_pos[0] = u->obj.pos[0] + 300.0f;
        duel::enter_family(u, 48, 3, 0, 0x0e);
    });
    r.d.run(420, [c](u32 n) {
        PlWork* u = pl_work(0);
        if (n < 304) {
            const s32 a = u->obj.ang[1];
            point[0] = u->obj.pos[0] + 20.0f * gSin(a);
            point[1] = u->obj.pos[1] + c.rise;
            point[2] = u->obj.pos[2] + 20.0f * gCos(a);
            return;
        }
        hold_point(0.0f);
        for (int i = 0; i < 3; i++) u->lock_point[i] = point[i];
    });
    f32 d = -1.0f, h = -1.0f;
    ASSERT_TRUE(leap_plan(r.d.trace, &d, &h));
    EXPECT_NEAR(d, 20.0f, 0.05f);
    EXPECT_FLOAT_EQ(h, c.h);
    const Rec* fly = r.first([](const Rec& x) { return in(x, 48, 3, 3); });
    ASSERT_NE(fly, nullptr);
    EXPECT_NEAR(fly->speed, d / 18.0f, 1e-5f);
    EXPECT_NEAR(fly->accel_y, 0.1407407f, 1e-6f);
    EXPECT_NEAR(fly->vel_y, 0.1407407f * 17.0f / 2.0f + c.h / 18.0f, 1e-5f);
    const Rec* at18 = r.at(fly->update + 18);
    ASSERT_NE(at18, nullptr);
    ASSERT_TRUE(in(*at18, 48, 3, 3));
    EXPECT_NEAR(at18->pos[1] - fly->pos[1], c.h, 1e-2f);
    const Rec* landed = r.first([](const Rec& x) { return in(x, 48, 3, 4); });
    ASSERT_NE(landed, nullptr);
    EXPECT_GT(landed->update, at18->update);
    const Rec* end = end_after(r, landed, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 3);
}
INSTANTIATE_TEST_SUITE_P(Points, Type0eLeapHigh, ::testing::Values(HighCase{15.0f, 5.0f}, HighCase{40.0f, 25.0f}));

// ---- dash attack: the climb at its clamp ------------------------------------------------------

struct ClimbCase {
    f32 distance, rise;   // the dummy's distance, the aim point above its feet
    f32 vel_y;
};
class Type0eDashClimb : public ::testing::TestWithParam<ClimbCase> {};

// Level 20 away the climb (0 - 10) / 10 meets -0.3; 100 away and 40 up,
// 30 / 50 meets +0.3; 100 away level, -10 / 50 stays inside at -0.2.
TEST_P(Type0eDashClimb, BoostClimbIsExactlyTheClampOrTheRatio) {
    const ClimbCase c = GetParam();
    Type0eRun r(c.distance);
    before_move(r, 400, [](u32 n) {
        if (n == 303) duel::enter_family(pl_work(0), 48, 5, 7, 0x0e);
    });
    r.d.run(400, [c](u32) { hold_point(c.rise); });
    const Rec* boost = r.first([](const Rec& x) { return in(x, 48, 5, 2); });
    ASSERT_NE(boost, nullptr);
    // The clamp exactly; the ratio within the unit's reach of the bone
    // the distance is taken from.
    if (std::fabs(c.vel_y) == 0.3f) {
        EXPECT_EQ(boost->vel_y, c.vel_y);
    } else {
        EXPECT_NEAR(boost->vel_y, c.vel_y, 1e-3f);
    }
    EXPECT_EQ(boost->speed, 2.0f);
}
INSTANTIATE_TEST_SUITE_P(Places, Type0eDashClimb,
                         ::testing::Values(ClimbCase{20.0f, 0.0f, -0.3f}, ClimbCase{100.0f, 40.0f, 0.3f},
                                           ClimbCase{100.0f, 0.0f, -0.2f}));

// ---- jump burst -------------------------------------------------------------------------------

// Started 20 above the floor: the fall leaves time for two bullets (the
// first as the turn ends, the second when the first firing motion ends);
// the landing ends the burst through the ground end motion, blend 5.
TEST(Type0eJumpBurst, LandsAfterExactlyTwoBullets) {
    {
        const f32 height = 20.0f;
        Type0eRun r(40.0f);
        before_move(r, 420, [height](u32 n) {
            PlWork* u = pl_work(0);
            duel::hold_lock();
            if (n == 303) {
                u->obj.pos[1] += height;
                u->obj.old_pos[1] = u->obj.pos[1];
                u->obj.speed = u->obj.vec[1] = 0.0f;
                u->air_state = 2;
                duel::enter_family(u, 50, 1, 7, 0x0e);
            }
        });
        r.d.run(420);
        const Rec* landed = r.first([](const Rec& x) { return in(x, 50, 1, 4); });
        ASSERT_NE(landed, nullptr);
        std::vector<std::string> before, after;
        for (const Rec& x : r.recs)
            for (const std::string& l : calls_in(r.d.trace, x.update, {"pl0e bullet"}))
                (x.update < landed->update ? before : after).push_back(l);
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[0], "pl0e bullet slot 0 n 0 flash 56 row 19");
        EXPECT_EQ(before[1], "pl0e bullet slot 0 n 1 flash 57 row 20");
        EXPECT_TRUE(after.empty());
        const Rec* end = end_after(r, landed, 50);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->blend_l, 5);
    }
}

}  // namespace
