// Missiles end to end in the battle-update harness. A type-0x04 mech locked
// on a type-0x00 mech walking across its line of fire fires a row-24 missile
// from its shoulder pod: a turn of at most 0x100 in yaw and pitch on every
// fifth frame while its 150 homing frames last and it is farther than 20
// from the target, two exhaust flames 5 frames out of step in an 11-frame
// cycle (golden frame), and an explosion of kind 10. A type-0x0c mech fires
// its Shl1cSet pair, homing every fifth frame, without a flame.
#include <cmath>

#include "tests/weapons/shells/shell_fixture.h"
#include "weapons/effects/missile_boost.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150, kMissile = 200, kUpdates = 360;

std::vector<std::pair<u32, std::string>> lines_of(const std::vector<std::string>& t, u32 from, u32 to,
                                                  const std::string& what) {
    std::vector<std::pair<u32, std::string>> out;
    for (u32 n = from; n < to; n++)
        for (const std::string& l : harness_update_block(t, n))
            if (l.find(what) != std::string::npos) out.push_back({n, l});
    return out;
}

double turn_between(const std::string& a, const std::string& b) {
    double u[3], v[3];
    for (int j = 0; j < 3; j++) u[j] = field(a, "fwd", j), v[j] = field(b, "fwd", j);
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2], cz = u[0] * v[1] - u[1] * v[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * 65536.0 / (2.0 * 3.14159265358979);
}

// One line per exhaust flame effect: each flame's state, cycle counter and
// length scale.
void trace_flames() {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 0x1d)
            KX_TRACE("flame phase %u f0 %d %d %.4f f1 %d %d %.4f", w->phase, efct1d_state(w, 0), efct1d_counter(w, 0),
                     double(efct1d_scale(w, 0)[1]), efct1d_state(w, 1), efct1d_counter(w, 1),
                     double(efct1d_scale(w, 1)[1]));
}

// Turn frames (updates after the launch) of the guided lines of one family and row.
std::vector<u32> turns_of(const std::vector<std::pair<u32, std::string>>& r, u32 from, double limit) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < r.size(); i++) {
        const double a = turn_between(r[i].second, r[i - 1].second);
        EXPECT_LE(a, limit * std::sqrt(2.0) + 2.0) << r[i].second;
        if (a > 4.0) out.push_back(r[i].first - from);
    }
    return out;
}

TEST(MissileRun, RowTwentyFourHomesBurnsItsFlamesAndExplodes) {
    HarnessConfig c = duel();
    c.units[0] = {0x04, 0, 0, 0, 0};
    c.script = "150-330 2 up\n";
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(300.0f); }});
    for (u32 k = kMissile - 20; k <= kMissile; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kMissile, HarnessPoint::kUnitMove, [] { Shl1dSet(&pl_work(0)->obj, 24); }});
    for (u32 k = kMissile; k < kMissile + 40; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_flames});
    c.calls.push_back({kMissile + 8, HarnessPoint::kUpdateEnd, [] {
                           ObjWork* w = newest_shell(0x1d);
                           if (!w) return;
                           const f32 side[3] = {w->vec[2], 0.0f, -w->vec[0]};
                           set_camera(w->pos, side[0] * 3.0f, 2.0f, side[2] * 3.0f);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kMissile + 8);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", "missile_flames");
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const auto r = lines_of(t, kMissile, kUpdates, "shl 1d row 24 phase 1");
    ASSERT_GT(r.size(), 20u);
    const std::vector<u32> turns = turns_of(r, kMissile, 0x100);
    ASSERT_GT(turns.size(), 3u);
    for (u32 f : turns) {
        EXPECT_EQ(f % 5, 4u) << f;
        EXPECT_LT(f, 150u) << f;
    }
    for (const auto& [n, l] : r)
        if (field(l, "tdist") >= 0.0 && field(l, "tdist") < 20.0) {
            for (u32 f : turns) EXPECT_NE(f, n + 1 - kMissile) << l;
        }
    // Its end: sound 0x13 and the blast of kind 10.
    const auto b = lines_of(t, kMissile, kUpdates, "Shl06Set type 29 row 10");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(lines_of(t, b[0].first, b[0].first + 1, "sound 19 ").size(), 1u);
    // The flames: flame 1 lights 5 frames after flame 0; an 11-frame cycle.
    const auto fl = lines_of(t, kMissile, kMissile + 40, "flame phase");
    ASSERT_GT(fl.size(), 30u);
    std::vector<double> f0, f1;
    for (const auto& [n, l] : fl) {
        f0.push_back(field(l, "f0", 0) == 1 ? field(l, "f0", 2) : -1.0);
        f1.push_back(field(l, "f1", 0) == 1 ? field(l, "f1", 2) : -1.0);
    }
    EXPECT_GT(f0[0], 0.0);
    EXPECT_LT(f1[4], 0.0);
    EXPECT_GT(f1[5], 0.0);
    for (std::size_t i = 5; i + 11 < f0.size(); i++) {
        EXPECT_NEAR(f0[i], f0[i + 11], 1e-3) << i;
        EXPECT_NEAR(f1[i], f0[i - 5], 1e-3) << i;
    }
    if (!harness_compare_trace(t, "missile_run", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

TEST(MissileRun, TheFixedMissilePairOfTypeTwelve) {
    HarnessConfig c = duel();
    c.units[0] = {0x0c, 0, 0, 0, 0};
    c.script = "150-330 2 up\n";
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(300.0f); }});
    for (u32 k = kMissile - 20; k <= kMissile; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kMissile, HarnessPoint::kUnitMove, [] {
                           Shl1cSet(&pl_work(0)->obj, 0, 0);
                           Shl1cSet(&pl_work(0)->obj, 1, 0);
                       }});
    c.calls.push_back({kMissile + 1, HarnessPoint::kUpdateEnd, trace_flames});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_TRUE(lines_of(t, kMissile, kMissile + 2, "flame phase").empty());
    for (const char* row : {"shl 1c row 0 phase 1", "shl 1c row 1 phase 1"}) {
        const auto r = lines_of(t, kMissile, kUpdates, row);
        ASSERT_GT(r.size(), 20u) << row;
        const std::vector<u32> turns = turns_of(r, kMissile, 0x100);
        ASSERT_GT(turns.size(), 3u) << row;
        for (u32 f : turns) {
            EXPECT_EQ(f % 5, 4u) << row << " " << f;
            EXPECT_LT(f, 150u) << row << " " << f;
        }
    }
    if (!harness_compare_trace(t, "missile_pair", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
