// The battle-update harness itself: two scripted units on a ground stage of
// the test disc, through the real loaders, battle body, unit driver, frame
// and draw passes. The trace and three frames are compared with stored
// baselines, and a second run must give the same trace and frames.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "unit/pl_floor.h"
#include "engine/system_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"

namespace {

HarnessConfig two_units() {
    HarnessConfig c;
    c.stage = 0;
    c.sixty_hz = true;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x02, 0, 0, 1, 1};   // CPU
    c.script =
        "200-239 1 up\n"        // walk forward for 40 updates once the battle runs
        "300 1 square\n"        // main weapon
        "400 1 triangle\n"      // melee
        "500 1 r1\n";           // sub weapon
    return c;
}

struct BattleRun {
    std::vector<std::string> trace;
    std::vector<u64> hashes;
};

BattleRun run_battle(bool compare_frames) {
    BattleRun r;
    BattleHarness h;
    h.start(two_units());
    for (u32 at : {1u, 300u, 600u}) {
        h.run_updates(at);
        const GsPicture pic = h.shown_after_next_frame();
        r.hashes.push_back(harness_picture_hash(pic));
        if (compare_frames) kx_golden_compare(pic, "battle/flow", ("two_units_" + std::to_string(at)).c_str());
    }
    r.trace = h.trace;
    h.stop();
    return r;
}

// The lines of one update's block.
std::vector<std::string> update_block(const std::vector<std::string>& t, u32 n) {
    const std::string head = "update " + std::to_string(n);
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : t) {
        if (l.rfind("update ", 0) == 0) in = l == head;
        else if (in) out.push_back(l);
    }
    return out;
}

std::string unit_line(const std::vector<std::string>& block, int slot) {
    const std::string head = "  unit " + std::to_string(slot) + " ";
    for (const auto& l : block)
        if (l.rfind(head, 0) == 0) return l;
    return "";
}

std::string position(const std::string& unit) { return unit.substr(unit.find(" pos ")); }

TEST(BattleHarness, TwoScriptedUnitsOnAGroundStage) {
    const BattleRun first = run_battle(true);
    const auto& t = first.trace;

    // The update's steps in their order.
    const auto one = update_block(t, 250);
    ASSERT_FALSE(one.empty());
    // The call lines of the update, joined (other trace lines may split them).
    std::string calls;
    for (const auto& l : one)
        if (l.rfind("  calls", 0) == 0) calls += l.substr(7);
    EXPECT_EQ(calls, " game_nando_ck SearchTarget Stage_move HitCheck GameClearCheck CameraMoveMain");

    // Unit 0 stands through the opening, moves while up is held and stops
    // after it; the CPU unit, under the CPU pilot, sets out after the opening.
    bool cpu_moved = false;
    for (u32 n = 41; n <= 300; n++) {
        const auto prev = update_block(t, n - 1), cur = update_block(t, n);
        const bool moved = position(unit_line(prev, 0)) != position(unit_line(cur, 0));
        if (n <= 200 || n > 260) {
            EXPECT_FALSE(moved) << "update " << n;
        }
        if (n >= 203 && n <= 240) {   // the run begin moves from its second motion frame
            EXPECT_TRUE(moved) << "update " << n;
        }
        cpu_moved |= position(unit_line(prev, 1)) != position(unit_line(cur, 1));
    }
    EXPECT_TRUE(cpu_moved);

    // Each attack once: a single press the update after it (the command word
    // takes it one frame late), the sub-weapon chord on its own update.
    const struct {
        u32 update;
        const char* prefix;
    } presses[] = {{302, "  attack slot 0 kind 1 "}, {402, "  attack slot 0 kind 0 "}, {501, "  attack slot 0 kind 2 "}};
    for (const auto& p : presses) {
        int count = 0;
        for (const auto& l : t) count += l.rfind(p.prefix, 0) == 0;
        EXPECT_EQ(count, 1) << p.prefix;
        bool found = false;
        for (const auto& l : update_block(t, p.update)) found |= l.rfind(p.prefix, 0) == 0;
        EXPECT_TRUE(found) << p.prefix << " on update " << p.update;
    }

    const bool compared = harness_compare_trace(t, "two_units");
    const BattleRun second = run_battle(false);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.hashes, second.hashes);
    if (!compared) GTEST_SKIP() << "trace baseline written";
}

}  // namespace

namespace {

// At 50 Hz every sixth frame runs two battle updates, so the world keeps 60
// updates a second; at 60 Hz each frame runs one.
TEST(BattleHarness, FiftyHertzRunsTwoUpdatesOnEverySixthFrame) {
    for (bool sixty : {false, true}) {
        SCOPED_TRACE(sixty ? "60 Hz" : "50 Hz");
        HarnessConfig c = two_units();
        c.sixty_hz = sixty;
        BattleHarness h;
        h.start(c);
        std::vector<u32> per_frame;
        for (int f = 0; f < 36; f++) {
            const u32 before = h.updates();
            h.frame();
            per_frame.push_back(h.updates() - before);
        }
        u32 doubles = 0;
        for (u32 n : per_frame) {
            EXPECT_TRUE(n == 1 || n == 2);
            doubles += n == 2;
        }
        EXPECT_EQ(doubles, sixty ? 0u : 6u);
        h.stop();
    }
}

}  // namespace
