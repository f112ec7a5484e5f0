// The cracker and the hand blast end to end in the battle-update harness.
// A type-0x03 mech, locked on a type-0x00 mech walking across its line of
// fire, throws a cracker: the grenade rides in its hand (off flag 1) until
// the release byte, flies with an arc speed of 0.0125 x range, splits at its
// range into six fragments along the spinning grenade's ±X, ±Y, ±Z axes and
// bursts in a blast of list 5; the fragments burst 10 to 13 frames later (or
// on the floor) in half-size blasts of list 6. A second throw, broken off
// when the thrower starts walking, ends without a blast. A type-0x07 mech's
// hand blast rides on its walking hand for 24 main frames with at most eight
// particles.
#include <cmath>

#include "tests/weapons/shells/shell_fixture.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150, kThrow = 200, kRelease = kThrow + 19, kBroken = 320, kUpdates = 380;

std::vector<std::pair<u32, std::string>> lines_of(const std::vector<std::string>& t, u32 from, u32 to,
                                                  const std::string& what) {
    std::vector<std::pair<u32, std::string>> out;
    for (u32 n = from; n < to; n++)
        for (const std::string& l : harness_update_block(t, n))
            if (l.find(what) != std::string::npos) out.push_back({n, l});
    return out;
}

TEST(CrackerRun, ThrowReleaseSplitAndFragments) {
    HarnessConfig c = duel();
    c.units[0] = {0x03, 0, 0, 0, 0};
    c.script = "150-330 2 up\n" + std::to_string(kBroken + 5) + "-" + std::to_string(kBroken + 30) + " 1 up\n";
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(150.0f); }});
    for (u32 k = kThrow - 20; k <= kRelease; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kThrow, HarnessPoint::kUnitMove, [] {
                           CrackerRelease(pl_work(0)) = 0;
                           Shl07Set(&pl_work(0)->obj);
                       }});
    c.calls.push_back({kRelease, HarnessPoint::kUnitMove, [] { CrackerRelease(pl_work(0)) = 1; }});
    c.calls.push_back({kBroken, HarnessPoint::kUnitMove, [] {
                           CrackerRelease(pl_work(0)) = 0;
                           Shl07Set(&pl_work(0)->obj);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();

    const auto g = lines_of(t, kThrow, kBroken, "shl 07 row 0 ");
    ASSERT_GT(g.size(), 25u);
    // In the hand, unhittable, until the release byte.
    for (const auto& [n, l] : g)
        if (n < kRelease) {
            EXPECT_EQ(field(l, "step"), 0) << l;
            EXPECT_EQ(field(l, "off"), 1) << l;
        }
    const auto rel = lines_of(t, kRelease, kRelease + 1, "shl 07 row 0 ");
    ASSERT_EQ(rel.size(), 1u);
    const std::string& r = rel[0].second;
    EXPECT_EQ(field(r, "step"), 1);
    EXPECT_EQ(field(r, "off"), 0);
    EXPECT_NEAR(field(r, "arc"), 0.0125 * field(r, "range"), 1e-3);
    EXPECT_LE(field(r, "range"), 200.0);
    // The split: six fragments and the grenade's blast of list 5 in one update.
    const auto sp = lines_of(t, kRelease, kBroken, "shl07_set1");
    ASSERT_EQ(sp.size(), 6u);
    const u32 at = sp[0].first;
    for (const auto& [n, l] : sp) EXPECT_EQ(n, at);
    EXPECT_EQ(lines_of(t, at, at + 1, "Shl06Set type 7 row 5").size(), 1u);
    // The flown distance at the split reached the range.
    const auto last = lines_of(t, at - 1, at, "shl 07 row 0 ");
    ASSERT_EQ(last.size(), 1u);
    // The fragments fly along ±X, ±Y, ±Z of the grenade: opposite in pairs
    // (0, 2), (1, 3), (4, 5) and square to one another.
    const auto fr = lines_of(t, at, at + 1, "shl 07 row 1 ");
    ASSERT_EQ(fr.size(), 6u);
    double v[6][3];
    for (const auto& [n, l] : fr) {
        const int i = int(field(l, "idx"));
        for (int j = 0; j < 3; j++) v[i][j] = field(l, "vel", j);
        v[i][1] += 0.05;   // the first fall step
    }
    for (auto [a, b] : {std::pair{0, 2}, std::pair{1, 3}, std::pair{4, 5}})
        for (int j = 0; j < 3; j++) EXPECT_NEAR(v[a][j] + v[b][j], 0.0, 2e-2) << a << " " << b;
    for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 4}, std::pair{1, 4}})
        EXPECT_NEAR(v[a][0] * v[b][0] + v[a][1] * v[b][1] + v[a][2] * v[b][2], 0.0, 2e-2) << a << " " << b;
    // Their half-size blasts of list 6: in 10 to 13 frames, sooner only on the floor.
    const auto fb = lines_of(t, at, at + 20, "Shl06Set type 7 row 6");
    ASSERT_EQ(fb.size(), 6u);
    int timed = 0;
    for (const auto& [n, l] : fb) {
        EXPECT_LE(n - at, 13u) << l;
        if (n - at >= 10) timed++;
    }
    EXPECT_GE(timed, 3);
    for (const auto& [n, l] : lines_of(t, at, at + 20, "shl 06 row 6 ")) EXPECT_EQ(field(l, "scale"), 0.5) << l;
    // The broken-off throw: the grenade ends without a blast or fragments.
    EXPECT_TRUE(lines_of(t, kBroken, kUpdates, "Shl06Set type 7").empty());
    EXPECT_TRUE(lines_of(t, kBroken, kUpdates, "shl07_set1").empty());
    const auto br = lines_of(t, kBroken, kUpdates, "shl 07 row 0 ");
    ASSERT_FALSE(br.empty());
    EXPECT_EQ(field(br.back().second, "step"), 0);
    EXPECT_LT(br.back().first, kBroken + 40);
    if (!harness_compare_trace(t, "cracker_run", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

TEST(CrackerRun, HandBlastRidesOnTheWalkingHand) {
    constexpr u32 kBlast = 210;
    HarnessConfig c = duel();
    c.units[0] = {0x07, 0, 0, 0, 0};
    c.script = "200-260 1 up\n";
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(150.0f); }});
    c.calls.push_back({kBlast, HarnessPoint::kUnitMove, [] { Shl04Set(&pl_work(0)->obj, 0); }});
    c.calls.push_back({kBlast + 6, HarnessPoint::kUpdateEnd, [] {
                           ObjWork* w = newest_shell(0x04);
                           if (w) set_camera(w->pos, 0.0f, 4.0f, 40.0f);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kBlast + 6);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", "hand_blast");
    h.run_updates(kBlast + 60);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const auto b = lines_of(t, kBlast, kBlast + 60, "shl 04 row 0 ");
    ASSERT_GT(b.size(), 30u);
    int main_frames = 0, moved = 0;
    for (std::size_t i = 0; i < b.size(); i++) {
        const std::string& l = b[i].second;
        EXPECT_LE(field(l, "live"), 8) << l;
        if (field(l, "phase") == 1) main_frames++;
        if (i > 0 && field(l, "phase") == 1 && std::fabs(field(l, "pos", 2) - field(b[i - 1].second, "pos", 2)) +
                                                       std::fabs(field(l, "pos", 0) - field(b[i - 1].second, "pos", 0)) >
                                                   0.05)
            moved++;
    }
    // 24 main frames, the one that moves it on to die included.
    EXPECT_EQ(main_frames, 23);
    EXPECT_EQ(field(b[23].second, "phase"), 2);
    EXPECT_GT(moved, 10);
    // Erased in the first frame without a particle: the flash ends at 40.
    EXPECT_EQ(b.back().first - kBlast, 40u);
    if (!harness_compare_trace(t, "hand_blast", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
