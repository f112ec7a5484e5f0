// The battle-update harness itself: two scripted dummy units on a ground
// stage of the test disc, through the real loaders, battle body, frame and
// draw passes. The trace and three frames are compared with stored
// baselines, and a second run must give the same trace and frames.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/battle/arcade_fixture.h"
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
        "20-59 1 up\n"          // walk forward for 40 updates
        "100 1 square\n"        // shot: a shell and a point light
        "130 1 triangle\n"      // melee: a sound
        "160 1 circle\n"        // target: a pilot voice line
        "190 1 cross\n";        // jump: a vibration
    for (u32 u = 1; u <= 600; u++) c.calls.push_back({u, HarnessPoint::kHitPass, arcade_shot_hits});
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
        if (compare_frames) kx_golden_compare(pic, "battle", ("two_units_" + std::to_string(at)).c_str());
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

TEST(BattleHarness, TwoScriptedDummyUnitsOnAGroundStage) {
    const BattleRun first = run_battle(true);
    const auto& t = first.trace;

    // The update's steps in their order.
    const auto one = update_block(t, 130);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one[0],
              "  calls game_nando_ck SearchTarget EmControl PlayerMoveMain Stage_move HitCheck "
              "GameClearCheck CameraMoveMain");

    // Unit 0 moves exactly on the updates whose pad frame holds up; unit 1
    // turns on every update.
    for (u32 n = 2; n <= 600; n++) {
        const auto prev = update_block(t, n - 1), cur = update_block(t, n);
        const bool moved = position(unit_line(prev, 0)) != position(unit_line(cur, 0));
        EXPECT_EQ(moved, n >= 21 && n <= 60) << "update " << n;
        EXPECT_NE(unit_line(prev, 1).substr(unit_line(prev, 1).find(" yaw ")),
                  unit_line(cur, 1).substr(unit_line(cur, 1).find(" yaw ")))
            << "update " << n;
    }

    // Each request once, on the update of its press.
    const struct {
        u32 update;
        const char* prefix;
    } presses[] = {{101, "  Shl01Set slot 0"}, {101, "  light"}, {131, "  se "}, {161, "  pi_voice_set"},
                   {191, "  VibReq"}};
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
