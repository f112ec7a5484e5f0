// Stage prop effects through the battle-update harness: stage 14's prop
// lights in space with their 200-frame pulse (spawned in the battle set-up
// where the stage set-up will spawn them), and on stage 0 the sinking dust,
// the burst and the shield fragments of hand-laid stage and shield objects
// (standing in for set objects 07 and 05). Golden frames and traces in
// tests/data/weapons/effects/stage; the guards and lives on the effects test machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "unit/pl_work.h"
#include "weapons/effects/stage_props.h"
#include "weapons/vari_model_tbl.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

std::vector<std::string> lines_with(const std::vector<std::string>& block, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : block)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

ObjWork* first_of(ObjFunc move) {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->move == move) return w;
    return nullptr;
}

// ---- prop lights of stage 14 --------------------------------------------------------------

TEST(Effects3Props, Stage14PropsPulseOverTwoHundredUpdates) {
    HarnessConfig c;
    c.stage = 14;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    static f32 pulse[230];
    for (u32 n = 1; n <= 225; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const ObjWork* row0 = first_of(efct12_move);
                               pulse[n] = row0 ? efct12_pulse(row0) : -1.0f;
                               // Behind the followed unit, towards row 0 (950, 0, 1800 from it).
                               const f32* u = pl_work(0)->obj.pos;
                               const f32 eye[3] = {u[0] + 500, u[1] + 150, u[2] + 900};
                               const f32 at[3] = {u[0] + 950, u[1], u[2] + 1800};
                               CameraWork[0].up[0] = 0, CameraWork[0].up[1] = 1, CameraWork[0].up[2] = 0;
                               kxtest::look_at(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(100);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "props14_100");
    h.run_updates(150);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "props14_150");
    h.run_updates(225);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "props14", "weapons/effects/stage");
    // Rows 0 to 3, set up once; row 0 pulses 0 -> 1 in 100 updates and back in 100.
    EXPECT_EQ(lines_with(harness_update_block(t, 1), "efct 12 ").size(), 4u);
    EXPECT_NEAR(pulse[1], 0.0f, 1e-6);   // the init does not run the main
    // Steps of 0.01 (f32 sums: the ends come within a step of 100 updates).
    u32 top = 0, bottom = 0;
    for (u32 n = 2; n <= 225; n++) {
        // f32 sums of 0.01 fall a hair short of the ends: the clamp takes one more step.
        const f32 d = std::fabs(pulse[n] - pulse[n - 1]);
        if (pulse[n] != 1.0f && pulse[n] != 0.0f) {
            EXPECT_NEAR(d, 0.01f, 2e-3) << n;
        }
        if (pulse[n] == 1.0f && !top) top = n;
        if (top && pulse[n] == 0.0f && !bottom) bottom = n;
    }
    EXPECT_NEAR(f32(top - 1), 100.0f, 1.0f);   // mains run by update top
    EXPECT_NEAR(f32(bottom - top), 100.0f, 1.0f);
}

class Props : public EffectsTest {
protected:
    void TearDown() override {
        Sys->stage_no = 0;
        Sys2->stage_flags = 0;
        EffectsTest::TearDown();
    }
};

TEST_F(Props, PropRowsByStageAndTutorialFlag) {
    const struct {
        s8 stage, flags;
        u32 rows;
    } cases[] = {{14, 0, 4}, {15, 0, 3}, {16, 0, 2}, {10, 0, 1}, {14, 2, 4},
                 {15, 2, 0}, {16, 2, 0}, {10, 2, 0}, {9, 0, 0},  {0, 0, 0}};
    for (const auto& k : cases) {
        WorkInitAll();
        Sys->stage_no = k.stage;
        Sys2->stage_flags = k.flags;
        Efct12Set();
        EXPECT_EQ(effects(0x12).size(), k.rows) << int(k.stage) << " " << int(k.flags);
    }
}

// ---- sinking dust, burst and shield fragments on stage 0 --------------------------------------

// A stage object of set 07 as the effects read it: timer A, phase, world matrix.
ObjWork sinker, burster, shield;

void place(ObjWork* o, f32 x, f32 y, f32 z) {
    std::memset(static_cast<void*>(o), 0, sizeof *o);
    o->alive = 1;
    o->kind = OBJ_SET;
    o->pool = 1;
    o->mtx[0][0] = o->mtx[1][1] = o->mtx[2][2] = o->mtx[3][3] = 1.0f;
    o->mtx[3][0] = o->pos[0] = x;
    o->mtx[3][1] = o->pos[1] = y;
    o->mtx[3][2] = o->pos[2] = z;
    o->pos[3] = 1.0f;
}

TEST(Effects3Props, SinkingDustBurstAndShieldFragments) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    constexpr u32 kStart = 10, kSunk = 70, kEnd = 200;
    const f32 ground[4] = {968, 0, 1100, 1};
    const f32 y0 = GetFloorHit(ground);
    (void)y0;
    c.calls.push_back({kStart - 1, HarnessPoint::kUnitMove, [] {
                           const f32 at[4] = {968, 0, 1100, 1};
                           const f32 fy = GetFloorHit(at);
                           place(&sinker, 930, fy, 1100);
                           sinker.timer[0] = 1;   // counting down
                           place(&burster, 990, fy, 1100);
                           place(&shield, 1010, fy + 14, 1100);
                           shield.mdl_entry = ee_addr(VariModelTbl());
                       }});
    c.calls.push_back({kStart, HarnessPoint::kUnitMove, [] {
                           sinker.timer[0] = 0;   // the countdown ends: it starts to sink
                           sinker.phase = 1;
                           Efct28Set(&sinker, 0);
                           Efct31Set(&burster, 4, 1);
                           ShieldBreakSet(&shield, 1);
                           ShieldBreakSet(&shield, 0);
                       }});
    c.calls.push_back({kSunk, HarnessPoint::kUnitMove, [] { sinker.phase = 2; }});
    for (u32 n = 1; n <= kEnd; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const f32 eye[3] = {970, 40, 1000}, at[3] = {970, 12, 1100};
                               kxtest::look_at(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 k : {3u, 12u, 30u}) {
        h.run_updates(kStart + k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", ("props0_" + std::to_string(k)).c_str());
    }
    h.run_updates(kEnd);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "props0", "weapons/effects/stage");
    auto count = [&](u32 n, const char* f) { return lines_with(harness_update_block(t, n), f).size(); };
    // Sixteen dust points, one burst and two fragments from update kStart.
    EXPECT_EQ(count(kStart, "efct 28 "), 16u);
    EXPECT_EQ(count(kStart, "efct 31 "), 1u);
    EXPECT_EQ(count(kStart, "efct 2c "), 2u);
    EXPECT_EQ(lines_with(harness_update_block(t, kStart), "se ").size() >= 1, true);
    // The burst: the flash fades over its frames 4 to 9, the fireball comes
    // in the fifth update and lives 32 (16 pictures), then die and erase.
    EXPECT_NE(lines_with(harness_update_block(t, kStart + 8), "alpha 18/128/").size(), 0u);
    EXPECT_NE(lines_with(harness_update_block(t, kStart + 9), "alpha -/128/").size(), 0u);
    EXPECT_NE(lines_with(harness_update_block(t, kStart + 34), "efct 31 sub 4 phase 1").size(), 0u);
    EXPECT_NE(lines_with(harness_update_block(t, kStart + 35), "efct 31 sub 4 phase 2").size(), 0u);
    EXPECT_EQ(count(kStart + 37, "efct 31 "), 0u);
    // The fragments live 96 updates, longer once they fall below the
    // water plane of stage 0 (at most 120).
    EXPECT_NE(lines_with(harness_update_block(t, kStart + 95), "efct 2c sub 0 phase 1").size(), 0u);
    EXPECT_EQ(lines_with(harness_update_block(t, kStart + 120), "efct 2c sub 0 phase 1").size(), 0u);
    // The dust stops once the object has sunk, and ends with its last puff.
    EXPECT_NE(count(kSunk, "efct 28 "), 0u);
    EXPECT_EQ(count(kSunk + 25, "efct 28 "), 0u);
}

TEST_F(Props, DustWaitsForTheSinkingAndPuffsLiveTwentyFrames) {
    place(&sinker, 0, 0, 40);
    sinker.timer[0] = 3;
    Efct28Set(&sinker, 0);
    ASSERT_EQ(effects(0x28).size(), 16u);
    for (int n = 0; n < 5; n++) {
        update();
        for (ObjWork* w : effects(0x28)) EXPECT_EQ(w->phase, 0);
    }
    sinker.timer[0] = 0;
    update();
    ObjWork* w = effects(0x28)[0];
    EXPECT_EQ(w->phase, 1);
    EXPECT_EQ(w->timer[0], 1);   // the first puff at once
    // Puff 1 is freed at age 21: the first puff slot is in use 20 updates.
    int used = 0;
    for (int n = 0; n < 40 && used < 100; n++) {
        const s8 first = *reinterpret_cast<const s8*>(w->family);
        used += first >= 0;
        if (first < 0) break;
        update();
    }
    EXPECT_GE(used, 20);
    // Kinds outside 0 to 3 and a missing object spawn nothing.
    WorkInitAll();
    Efct28Set(&sinker, 4);
    Efct28Set(&sinker, -1);
    Efct28Set(nullptr, 0);
    Efct31Set(&burster, -1, 1);
    Efct31Set(&burster, 28, 1);
    EXPECT_EQ(ShieldBreakSet(&shield, 3), nullptr);
    EXPECT_TRUE(effects().empty());
}

TEST_F(Props, FragmentsLive96UpdatesInAirAnd120UnderWater) {
    const struct {
        f32 y;
        int updates;
    } cases[] = {{200, 96}, {-200, 120}};
    for (const auto& k : cases) {
        WorkInitAll();
        place(&shield, 0, k.y, 40);
        ObjWork* w = ShieldBreakSet(&shield, 2);
        ASSERT_NE(w, nullptr);
        int drawn = 0;
        for (int n = 0; n < 200 && !effects(0x2c).empty(); n++) {
            update();
            if (!effects(0x2c).empty() && effects(0x2c)[0]->phase == 1 && w->trans_req) drawn++;
        }
        EXPECT_EQ(drawn, k.updates) << k.y;
    }
}

TEST_F(Props, FragmentZeroBreaksAPartInElevenOfSixteen) {
    // Fragment 0's last draw: (Rnd() & 15) >= 5 spawns the flying part.
    int parts = 0, runs = 0;
    for (u32 s = 0; s < 4096; s += 3) {
        WorkInitAll();
        Krnd0 = u8(s >> 8), Krnd1 = u8(s);
        place(&shield, 0, 200, 40);
        ShieldBreakSet(&shield, 0);
        update();
        parts += effects(0x19).size() ? 1 : 0;
        runs++;
    }
    EXPECT_NEAR(f32(parts) / f32(runs), 11.0f / 16.0f, 0.05f);
}

}  // namespace
