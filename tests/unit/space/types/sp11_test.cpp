// Type 0x11's attacks in space end to end on stage 12: the arm vulcans'
// pairs five updates apart while the melee button is held (muzzles 72 + n
// and 76 + n, n from 4 down), from the upper body ahead and turning the
// whole body behind; the cannons 17 updates after the upper wait and 5 after
// the turning one, with the recoil's push of about 18.6 along the cannon;
// the elevation's steps; the stance's vulcan and its alternating cannons,
// each back to the stance; the sub weapon that never starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl_frame.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

// The updates at which the rounds of weapon `w` went down.
std::vector<u32> drops(const SpaceRun& r, int w) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const s16 a = w ? r.snaps[i - 1].rounds1 : r.snaps[i - 1].rounds0;
        const s16 b = w ? r.snaps[i].rounds1 : r.snaps[i].rounds0;
        if (b < a) out.push_back(r.snaps[i].update);
    }
    return out;
}
// The pair lines, n from 4 down: the muzzles and rows of both arms.
void expect_pairs(const std::vector<std::string>& pairs, std::size_t n, const char* tail) {
    ASSERT_EQ(pairs.size(), n);
    for (std::size_t i = 0; i < n; i++) {
        const int k = 4 - int(i);
        const std::string want = "sp11 vulcan pair " + std::to_string(k) + " muzzles " + std::to_string(72 + k) + " " +
                                 std::to_string(76 + k) + " rows " + std::to_string(30 + k) + " " +
                                 std::to_string(34 + k) + " fired 2" + tail;
        EXPECT_NE(pairs[i].find(want), std::string::npos) << pairs[i];
    }
}
// While an attack runs the elevation moved at most 0x400 an update and
// stayed within its limits (out of the attacks the unit core rests it).
void expect_elevation(const SpaceRun& r) {
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const Snap& a = r.snaps[i - 1];
        const Snap& b = r.snaps[i];
        if (std::max(a.mode_l, a.mode_u) < 48 || std::max(b.mode_l, b.mode_u) < 48) continue;
        EXPECT_LE(std::abs(r.snaps[i].pitch - r.snaps[i - 1].pitch), 0x400) << r.snaps[i].update;
        EXPECT_GE(r.snaps[i].pitch, -0x1000);
        EXPECT_LE(r.snaps[i].pitch, 0x4000);
    }
}
f32 dist(const Snap& a, const Snap& b) {
    f32 d = 0.0f;
    for (int i = 0; i < 3; i++) d += (a.pos[i] - b.pos[i]) * (a.pos[i] - b.pos[i]);
    return std::sqrt(d);
}

struct VulcanCase {
    const char* name;
    const char* script;   // triangle is the melee button
    bool behind;          // the target behind: the whole body turns first
    bool empty;           // the sub weapon empty
    std::size_t pairs;
};
class SpaceVulcan11 : public ::testing::TestWithParam<VulcanCase> {};

// Held: four pairs (eight shells) 5 updates apart, the first 5 updates into
// the shot step, which began at most 30 updates after the aim; a tap stops
// after the first pair; an empty sub weapon clicks on the first pair. The
// turning form brakes over 20 frames and turns for at most 20 first.
TEST_P(SpaceVulcan11, Pairs) {
    const VulcanCase c = GetParam();
    SpaceRun r(0, 0x11);
    r.close = 40.0f;
    r.config.script = c.script;
    // The target behind: the melee table's whole-body column, the lock held.
    if (c.behind) r.begin(r.settled(), &Sp11_Atck_Norm_Dat, 0, 3);
    r.held = [c](PlWork* u) {
        if (c.behind) lock_on_other(u);
        if (c.empty && u->mode_l < 48 && u->mode_u < 48) u->weapon[1].rounds = 0;
    };
    const std::string golden = std::string("sp11_vulcan_") + c.name;
    r.run(560, golden.c_str(), c.empty ? nullptr : (golden + "_561").c_str());
    auto in_vulcan = [&](const Snap& s, u8 step) {
        return c.behind ? at(s, 48, 1, step) : (s.mode_u == 48 && s.act_u == 0 && s.step_u == step);
    };
    const Snap* aim = r.first([&](const Snap& s) { return in_vulcan(s, c.behind ? 2 : 1); });
    const Snap* shot = r.first([&](const Snap& s) { return in_vulcan(s, c.behind ? 3 : 2); });
    ASSERT_NE(aim, nullptr) << c.name;
    ASSERT_NE(shot, nullptr) << c.name;
    EXPECT_LE(shot->update - aim->update, 30u);
    if (c.behind) {
        const Snap* turn = r.first([](const Snap& s) { return at(s, 48, 1, 1); });
        ASSERT_NE(turn, nullptr);
        EXPECT_LE(aim->update - turn->update, 21u);
        EXPECT_EQ(r.first([](const Snap& s) { return s.mode_u == 48; }), nullptr);   // never an upper form
    } else {
        EXPECT_EQ(r.first([](const Snap& s) { return s.mode_l == 48; }), nullptr);   // the legs keep moving
    }
    const auto pairs = r.lines("sp11 vulcan pair");
    if (c.empty) {
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_NE(pairs[0].find("pair 4 empty"), std::string::npos);
        EXPECT_TRUE(drops(r, 1).empty());
    } else {
        expect_pairs(pairs, c.pairs, " voice 1");
        const auto at = drops(r, 1);
        ASSERT_EQ(at.size(), c.pairs);
        EXPECT_EQ(at[0] - shot->update, 5u);   // 5 updates into the shot step
        for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 5u) << i;
        for (std::size_t i = 1; i < r.snaps.size(); i++)
            if (r.snaps[i].rounds1 < r.snaps[i - 1].rounds1) {
                EXPECT_EQ(r.snaps[i - 1].rounds1 - r.snaps[i].rounds1, 2);
            }
    }
    EXPECT_TRUE(drops(r, 0).empty());   // the vulcans never take the cannons' rounds
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48 && s.mode_u < 48; }, shot->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Forms, SpaceVulcan11,
                         ::testing::Values(VulcanCase{"held", "455+ 1 triangle\n", false, false, 4},
                                           VulcanCase{"tap", "455 1 triangle\n", false, false, 1},
                                           VulcanCase{"empty", "455+ 1 triangle\n", false, true, 0},
                                           VulcanCase{"turn_held", "455+ 1 triangle\n", true, false, 4}),
                         [](const auto& i) { return std::string(i.param.name); });

struct CannonCase {
    const char* name;
    s8 row, col;
    bool upper;
    u32 after_wait;       // updates from the wait's end to the shot
    s16 rounds;           // main-weapon rounds at the start (-1 as loaded)
    const char* pair;     // the pair's trace
    f32 push;             // the recoil's length
    bool boosting = false;   // the forward boost's flag held from the wait on (none in the pad runs)
};
class SpaceCannon11 : public ::testing::TestWithParam<CannonCase> {};

// The cannons: both shells (rows 3, 4 from muzzles 71, 72, light 0) 17
// updates after the upper wait or 5 after the turning one; the recoil pushes
// the unit back along the cannon by about 18.6 over the 30 updates of the
// term; the elevation moves at most 0x400 an update within -0x1000..0x4000.
TEST_P(SpaceCannon11, FireAndRecoil) {
    const CannonCase c = GetParam();
    SpaceRun r(0, 0x11);
    r.close = 60.0f;
    r.held = [c](PlWork* u) {
        lock_on_other(u);
        if (c.rounds >= 0 && u->mode_l < 48 && u->mode_u < 48) u->weapon[0].rounds = c.rounds;
    };
    r.begin(r.settled(), &Sp11_Atck_Mshl_Dat, c.row, c.col);
    // A forward boost's flag (0x40 of the action flags) set after each move
    // from the cannons' wait to their end: the pad runs cannot start a
    // forward boost under the upper cannons (their rise lock refuses the
    // rise it starts from) nor hold one through the wait.
    for (u32 n = kFlown; c.boosting && n <= 600; n++)
        r.config.calls.push_back({n, HarnessPoint::kUnitMove, [] {
                                      PlWork* u = pl_work(0);
                                      if (u->mode_u == 49 && u->act_u.phase >= 1) u->act_flags |= 0x040;
                                  }});
    const std::string golden = std::string("sp11_cannon_") + c.name;
    r.run(600, golden.c_str(), c.rounds < 0 && !c.boosting ? (golden + "_601").c_str() : nullptr);
    auto in_cannon = [&](const Snap& s, u8 step) {
        return c.upper ? (s.mode_u == 49 && s.act_u == 0 && s.step_u == step) : at(s, 49, 1, step);
    };
    const Snap* shot = r.first([&](const Snap& s) { return in_cannon(s, c.upper ? 2 : 3); });
    const Snap* term = r.first([&](const Snap& s) { return in_cannon(s, c.upper ? 3 : 4); });
    ASSERT_NE(shot, nullptr) << c.name;
    ASSERT_NE(term, nullptr) << c.name;
    EXPECT_EQ(term->update - shot->update, c.after_wait) << c.name;
    const auto pairs = r.lines("sp11 cannon pair");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NE(pairs[0].find(c.pair), std::string::npos) << pairs[0];
    const auto fired = drops(r, 0);
    if (c.rounds < 0) {
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], term->update);
        EXPECT_EQ(r.at(term->update - 1)->rounds0 - term->rounds0, 2);
    }
    if (c.rounds == 0) {
        EXPECT_TRUE(fired.empty());
    }
    // The push: 1.2 less 0.04 an update, 30 updates from the shot (none
    // when the magazine was empty or during a forward boost).
    const Snap* after = r.at(term->update + 30);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(dist(*term, *after), c.push, 0.6f) << c.name;
    expect_elevation(r);
    const Snap* back = r.first([](const Snap& s) { return s.mode_l < 48 && s.mode_u < 48; }, term->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->update - term->update, 31u);
}
INSTANTIATE_TEST_SUITE_P(Forms, SpaceCannon11,
                         ::testing::Values(CannonCase{"upper", 0, 0, true, 17, -1, "pair 11 light 0", 18.6f},
                                           CannonCase{"turn", 0, 1, false, 5, -1, "pair 11 light 0", 18.6f},
                                           CannonCase{"one_shell", 0, 0, true, 17, 1, "pair 10 light 2", 18.6f},
                                           CannonCase{"empty", 0, 0, true, 17, 0, "pair 00 light -1", 0.0f},
                                           CannonCase{"boosting", 0, 0, true, 17, -1, "pair 11 light 0", 0.0f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// From the shooting stance (the stance button held) the main weapon fires
// one cannon at a time, alternating (muzzle 71 row 3 light 2, then muzzle 72
// row 4 light 3), and the melee button a vulcan burst; each returns to the
// stance act 17.
TEST(SpaceType11, StanceShotsAlternateAndReturn) {
    SpaceRun r(0, 0x11);
    r.close = 60.0f;
    int begun = 0;
    s8 last_mode = 0;
    std::vector<u16> acts;
    r.config.script = "440+ 1 circle\n";
    r.held = [&](PlWork* u) {
        if (u->mode_l == 51 && last_mode != 51) begun++;
        if (u->mode_l != 51 && last_mode == 51) acts.push_back(u16(u->act));
        last_mode = u->mode_l;
    };
    auto ready = [](const PlWork* u) { return u->act == 17 && u->mode_l == 17 && !(u->act_flags & 3); };
    const u16 pads[3] = {kPadShot, kPadShot, kPadMelee};
    for (int i = 0; i < 3; i++)
        r.presses.push_back({[&, i](const PlWork* u) { return ready(u) && begun == i; }, pads[i]});
    r.run(760, "sp11_stance");
    for (const Press& p : r.presses) ASSERT_NE(p.at, 0u);
    const auto shots = r.lines("sp11 stance cannon");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].find("cannon 0 muzzle 71 row 3 light 2"), std::string::npos);
    EXPECT_NE(shots[1].find("cannon 1 muzzle 72 row 4 light 3"), std::string::npos);
    EXPECT_TRUE(r.lines("sp11 cannon pair").empty());   // no recoil pair in the stance
    // The tapped melee: one pair, without the voice.
    const auto pairs = r.lines("sp11 vulcan pair");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NE(pairs[0].find("fired 2 voice 0"), std::string::npos);
    ASSERT_EQ(acts.size(), 3u);
    for (u16 a : acts) EXPECT_EQ(a, 17);
    expect_elevation(r);
}

// The sub weapon's cells never start an attack; lower slot 2, if ever
// entered, hands back to standing at once.
TEST(SpaceType11, SubWeaponNeverStarts) {
    SpaceRun r(0, 0x11);
    r.close = 40.0f;
    r.held = lock_on_other;
    for (s8 row = 0; row < kAtckSituations; row++) r.begin(r.settled(), &Sp11_Atck_Sshl_Dat, row, s8(row % 5));
    r.run(470);
    EXPECT_EQ(r.first([](const Snap& s) { return s.mode_l >= 48 || s.mode_u >= 48; }), nullptr);
    SpaceRun slot2(0, 0x11);
    static constexpr PlAtckEntry kSlot2 = {-1, 0x3, -2, 0, 50, 0};
    slot2.start(slot2.settled(), &kSlot2);
    slot2.run(470);
    ASSERT_NE(slot2.starts[0].at, 0u);
    const Snap* in = slot2.at(slot2.starts[0].at);
    ASSERT_NE(in, nullptr);
    EXPECT_LT(in->mode_l, 48);   // the slot ran in the update it was entered and handed back
    EXPECT_LT(in->mode_u, 48);
}

}  // namespace
