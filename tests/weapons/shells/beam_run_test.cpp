// The beam end to end in the battle-update harness: a type-0x00 mech fires
// row 0 locked on a type-0x00 mech that walks across its line of fire; the
// beam homes on every main frame by at most 0x40, warns its target, ends its
// homing near the target or at 600 travelled and grows to 200. A second,
// free-aimed shot at the floor stops on the crossing point with a beam mark
// and a bomb trace, and its tail runs in.
#include <cmath>

#include "tests/common/no_shield.h"
#include "tests/weapons/shells/shell_fixture.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150, kFire = 200, kFloorShot = 330, kUpdates = 370;

// Free aim at a floor point 70 ahead of the shooter.
void aim_at_floor() {
    PlWork* a = pl_work(0);
    a->lock_state = 0;
    a->lock_target = nullptr;
    a->obj.target = a->obj.target2 = nullptr;
    const s32 yaw = a->obj.ang[1];
    const f32 floor_point[4] = {a->obj.pos[0] + 70.0f * gSin(yaw), a->obj.pos[1], a->obj.pos[2] + 70.0f * gCos(yaw), 1.0f};
    aim_pose(a, floor_point);
}

struct Shot {
    std::vector<std::string> lines;   // the shell's line of each update, from its spawn
};

// The lines of the beam spawned at update `from` (the beam line of each
// update block from there on holding `mark`, until there is none).
Shot shot_from(const std::vector<std::string>& t, u32 from, const char* mark) {
    Shot s;
    for (u32 n = from;; n++) {
        const std::vector<std::string> b = harness_update_block(t, n);
        const std::string* line = nullptr;
        for (const std::string& l : b)
            if (l.find("shl 01 row") != std::string::npos && l.find(mark) != std::string::npos) {
                line = &l;
                break;
            }
        if (!line) break;
        s.lines.push_back(*line);
    }
    return s;
}

s32 turn_between(const std::string& a, const std::string& b) {
    f32 u[4] = {f32(field(a, "vel", 0)), f32(field(a, "vel", 1)), f32(field(a, "vel", 2)), 0};
    f32 v[4] = {f32(field(b, "vel", 0)), f32(field(b, "vel", 1)), f32(field(b, "vel", 2)), 0};
    gUnitVector(u);
    gUnitVector(v);
    f32 k = gInnerProduct(u, v);
    k = k > 1.0f ? 1.0f : k;
    return gArcCos(k);
}

TEST(BeamRun, HomesOnAWalkingTargetAndStopsOnTheFloor) {
    HarnessConfig c = duel();
    c.script = "150-300 2 up\n";
    // Beyond the homing's reach of 600: the beam turns after the walker and
    // misses it (a walker without its shield, which would stick out into
    // the beam's path).
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] {
                           walking_target(680.0f);
                           remove_shield(pl_work(1));
                       }});
    for (u32 k = kFire - 20; k < kFire; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kFire, HarnessPoint::kUnitMove, [] {
                           lock_and_aim();
                           Shl01Set(&pl_work(0)->obj, 0);
                       }});
    for (u32 k = kFloorShot - 20; k < kFloorShot; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, aim_at_floor});
    c.calls.push_back({kFloorShot, HarnessPoint::kUnitMove, [] {
                           aim_at_floor();
                           Shl01Set(&pl_work(0)->obj, 0);
                       }});
    // The frames: the growing beam from its side and along its axis, the
    // beam stopped on the floor from its side.
    c.calls.push_back({kFire + 16, HarnessPoint::kUpdateEnd, [] { view_shell(0x01, 60.0f, 1); }});
    c.calls.push_back({kFire + 24, HarnessPoint::kUpdateEnd, [] { view_shell(0x01, 40.0f, 0); }});
    c.calls.push_back({kFloorShot + 17, HarnessPoint::kUpdateEnd, [] { view_shell(0x01, 50.0f, 1); }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kFire + 16);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", "beam_side");
    h.run_updates(kFire + 24);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", "beam_axis");
    h.run_updates(kFloorShot + 17);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", "beam_floor");
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();

    // The homing shot.
    const Shot s = shot_from(t, kFire, " tgt 1 ");
    ASSERT_GT(s.lines.size(), 30u);
    int homing_frames = 0, turned = 0;
    bool ended = false;
    for (std::size_t i = 0; i < s.lines.size(); i++) {
        const std::string& l = s.lines[i];
        EXPECT_LE(field(l, "len"), 200.0);
        EXPECT_NEAR(field(l, "len"), std::fmin(field(l, "dist"), 200.0), 1e-2) << l;
        if (i > 0 && field(s.lines[i - 1], "ta") > 0 && field(l, "phase") == 1) {
            const s32 a = turn_between(s.lines[i - 1], l);
            EXPECT_LE(a, 0x41) << l;
            if (a > 4) turned++;
            homing_frames++;
            EXPECT_NE(hex_field(l, "warn"), 0) << l;
        }
        if (field(l, "ta") == 0 && !ended) {
            // It missed the walking target: the homing ends at 600 travelled.
            ended = true;
            EXPECT_GE(field(l, "dist"), 600.0) << l;
            EXPECT_LT(field(s.lines[i - 1], "dist"), 600.0) << l;
        }
    }
    EXPECT_GT(homing_frames, 10);
    EXPECT_GT(turned, 5);   // it really turns toward the walking target
    EXPECT_TRUE(ended);
    // The floor shot: the head stops on the crossing point (the ground at
    // height 2), the beam mark (three works) and the bomb trace start in the
    // same update (list 3 moves after list 1), and the tail runs in at the
    // last speed.
    const Shot f = shot_from(t, kFloorShot, " tgt -1 ");
    std::size_t hit = 0;
    while (hit < f.lines.size() && field(f.lines[hit], "phase") == 1) hit++;
    ASSERT_LT(hit + 3, f.lines.size());
    const std::string& at = f.lines[hit];
    EXPECT_EQ(field(at, "step"), 1.0) << at;
    EXPECT_NEAR(field(at, "pos", 1), 2.0, 1e-3) << at;
    const u32 n = kFloorShot + u32(hit);
    EXPECT_EQ(count(harness_update_block(t, n - 1), "efct 07"), 0);
    EXPECT_EQ(count(harness_update_block(t, n), "efct 07"), 3);
    EXPECT_EQ(count(harness_update_block(t, n), "efct 06"), 1);
    for (std::size_t i = hit + 1; i < f.lines.size(); i++) {
        EXPECT_EQ(field(f.lines[i], "pos", 2), field(at, "pos", 2));
        EXPECT_NEAR(field(f.lines[i], "len"), field(f.lines[i - 1], "len") - field(at, "spd"), 1e-2);
    }
    EXPECT_LE(field(f.lines.back(), "len"), 0.0);
    if (!harness_compare_trace(t, "beam_run", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
