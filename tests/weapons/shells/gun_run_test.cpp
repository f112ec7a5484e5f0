// Bullets and cannon shells end to end in the battle-update harness, each
// fired by a type-0x00 mech locked on a type-0x00 mech walking across its
// line of fire: a row-6 bullet from the right hand (a homing step every 5
// frames, then the drop after 300), a head-vulcan pair (rows 0 and 1) and a
// row-0 shoulder-cannon shell raised by Shl03AngleCalc at a target standing
// 40 higher. Frames of the three tracer quads and the cannon tracer from the
// side and along their axis.
#include <cmath>

#include "tests/weapons/shells/shell_fixture.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150, kBullet = 200, kPair = 360, kCannon = 420, kUpdates = 540;

// The shoulder cannon (bone 20) raised to the elevation Shl03AngleCalc gives.
void raise_cannon() {
    PlWork* a = pl_work(0);
    f32(*m)[4] = a->parts_mtx[20];
    const s32 yaw = a->obj.ang[1];
    const s32 e = Shl03AngleCalc(a, 0);
    KX_TRACE("Shl03AngleCalc row 0 elevation 0x%04x", unsigned(e & 0xffff));
    const f32 fwd[3] = {gSin(yaw) * gCos(e), gSin(e), gCos(yaw) * gCos(e)};
    const f32 up[3] = {-gSin(yaw) * gSin(e), gCos(e), -gCos(yaw) * gSin(e)};
    const f32 side[3] = {gCos(yaw), 0.0f, -gSin(yaw)};
    for (int j = 0; j < 3; j++) {
        m[0][j] = side[j];
        m[1][j] = up[j];
        m[2][j] = fwd[j];
    }
}

TEST(GunRun, BulletsAPairAndACannonShellAtAWalkingTarget) {
    HarnessConfig c = duel();
    c.script = "150-330 2 up\n";   // the target stops before the cannon shot
    // Beyond the bullet's homing reach of 300.
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(400.0f); }});
    for (u32 k = kBullet - 20; k <= kCannon; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kBullet, HarnessPoint::kUnitMove, [] { Shl02Set(&pl_work(0)->obj, 6); }});
    c.calls.push_back({kPair, HarnessPoint::kUnitMove, [] { Shl02Set2(&pl_work(0)->obj, 0); }});
    // The target climbs onto a ledge 40 above the shooter's ground.
    c.calls.push_back({kCannon, HarnessPoint::kUnitMove, [] {
                           PlWork* b = pl_work(1);
                           for (HitEntry* e = b->obj.hit_list; e; e = e->next) e->shape.centre[1] += 40.0f;
                           raise_cannon();
                           Shl03Set(&pl_work(0)->obj, 0);
                       }});
    c.calls.push_back({kBullet + 6, HarnessPoint::kUpdateEnd, [] { view_shell(0x02, 12.0f, 1); }});
    c.calls.push_back({kBullet + 8, HarnessPoint::kUpdateEnd, [] { view_shell(0x02, 12.0f, 0); }});
    c.calls.push_back({kPair + 6, HarnessPoint::kUpdateEnd, [] { view_shell(0x02, 12.0f, 1); }});
    c.calls.push_back({kCannon + 6, HarnessPoint::kUpdateEnd, [] { view_shell(0x03, 16.0f, 1); }});
    c.calls.push_back({kCannon + 8, HarnessPoint::kUpdateEnd, [] { view_shell(0x03, 16.0f, 0); }});
    BattleHarness h;
    h.start(c);
    const struct {
        u32 at;
        const char* name;
    } frames[] = {{kBullet + 6, "bullet_side"}, {kBullet + 8, "bullet_axis"}, {kPair + 6, "pair_side"},
                  {kCannon + 6, "cannon_side"}, {kCannon + 8, "cannon_axis"}};
    for (const auto& f : frames) {
        h.run_updates(f.at);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", f.name);
    }
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    // The bullet: its velocity changes on every fifth main frame only, until
    // it has flown 300; then it falls by 0.01 a frame per frame.
    std::vector<std::string> b;
    for (u32 n = kBullet; n < kPair; n++)
        for (const std::string& l : harness_update_block(t, n))
            if (l.find("shl 02 row 6 ") != std::string::npos) b.push_back(l);
    ASSERT_GT(b.size(), 100u);
    int steps = 0;
    for (std::size_t i = 1; i < b.size() && field(b[i], "phase") == 1; i++) {
        const bool same = field(b[i], "vel", 0) == field(b[i - 1], "vel", 0) &&
                          field(b[i], "vel", 2) == field(b[i - 1], "vel", 2);
        if (field(b[i], "dist") < 300.0) {
            if ((i + 1) % 5 != 0) {
                EXPECT_TRUE(same) << b[i];
            } else if (!same) {
                steps++;
            }
        } else if (field(b[i - 1], "g") > 0.0) {
            EXPECT_NEAR(field(b[i], "vel", 1), field(b[i - 1], "vel", 1) - 0.01, 2e-3) << b[i];
        }
    }
    EXPECT_GT(steps, 8);
    // The pair: both bullets die in one update.
    int pair_deaths = 0;
    for (u32 n = kPair; n < kUpdates; n++) {
        int dying = 0;
        for (const std::string& l : harness_update_block(t, n))
            if ((l.find("shl 02 row 0 ") != std::string::npos || l.find("shl 02 row 1 ") != std::string::npos) &&
                field(l, "phase") == 2)
                dying++;
        if (dying) {
            EXPECT_EQ(dying, 2) << n;
            pair_deaths++;
        }
    }
    EXPECT_GT(pair_deaths, 0);
    // The cannon shell: only its gravity changes its vertical speed, by at
    // most 0.01 a homing step and within 0 to 0.5.
    std::vector<std::string> k;
    for (u32 n = kCannon; n < kUpdates; n++)
        for (const std::string& l : harness_update_block(t, n))
            if (l.find("shl 03 row 0 ") != std::string::npos && field(l, "phase") == 1) k.push_back(l);
    ASSERT_GT(k.size(), 40u);
    int retuned = 0;
    for (std::size_t i = 1; i < k.size(); i++) {
        EXPECT_NEAR(field(k[i], "vel", 1), field(k[i - 1], "vel", 1) - field(k[i], "g"), 2e-3) << k[i];
        const double dg = field(k[i], "g") - field(k[i - 1], "g");
        EXPECT_LE(std::fabs(dg), 0.01 + 1e-4) << k[i];
        EXPECT_GE(field(k[i], "g"), 0.0);
        EXPECT_LE(field(k[i], "g"), 0.5);
        if (std::fabs(dg) > 1e-5) retuned++;
    }
    EXPECT_GT(retuned, 5);
    if (!harness_compare_trace(t, "gun_run", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
