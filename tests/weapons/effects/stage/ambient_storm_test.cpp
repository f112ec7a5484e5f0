// The stage's own life: the ambient sprites of stage 9 and the sand storm of
// stage 3, through the battle-update harness (the ambient record spawned in
// the battle set-up where the stage set-up will spawn it; the storm by the
// stage's own init hook), with golden frames and per-update traces in
// tests/data/weapons/effects/stage; the direction rules and the storm's wait on the
// effects test machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/stage_efct.h"
#include "world/work.h"

namespace {

using kxtest::look_at;

HarnessConfig duel_on(u8 stage) {
    HarnessConfig c;
    c.stage = stage;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    return c;
}

std::vector<std::string> lines_with(const std::vector<std::string>& block, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : block)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// "ta N" of the first line of the block holding `family`.
int timer_a(const std::vector<std::string>& trace, u32 update, const std::string& family) {
    const auto l = lines_with(harness_update_block(trace, update), family);
    if (l.empty()) return -1;
    int ta = -1;
    std::sscanf(l[0].c_str() + l[0].find(" ta "), " ta %d", &ta);
    return ta;
}

// ---- ambient particles of stage 9 ----------------------------------------------------------

TEST(Effects3Stage, Stage9AmbientStartsOneParticleEveryFourUpdates) {
    HarnessConfig c = duel_on(9);
    c.stage_objects = true;   // the battle set-up's StageSet starts the particles
    for (u32 n = 1; n <= 70; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               // From the stage centre up into the band the rule allows, towards +z.
                               const f32 eye[3] = {968, 60, 968}, at[3] = {968, 60 + 3500, 968 + 9000};
                               look_at(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(70);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "ambient9_70");
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "ambient9", "weapons/effects/stage");
    // The record's first update is battle update 1: particle k starts in
    // its update 4k + 3, battle update 4k + 4, and the count stops at 16.
    EXPECT_EQ(lines_with(harness_update_block(t, 1), "efct 2b ").size(), 1u);
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(timer_a(t, u32(4 * k + 3), "efct 2b "), k) << k;
        EXPECT_EQ(timer_a(t, u32(4 * k + 4), "efct 2b "), k + 1) << k;
    }
    EXPECT_EQ(timer_a(t, 70, "efct 2b "), 16);
    EXPECT_NE(lines_with(harness_update_block(t, 70), "live 16").size(), 0u);
}

class StageEffects : public EffectsTest {};

TEST_F(StageEffects, AmbientOnlyOnItsStagesAndNotInTheTutorial) {
    const struct {
        s8 stage;
        s8 flags;
        int records;
        u8 rule;
    } cases[] = {{9, 0, 1, 0}, {10, 0, 1, 1}, {11, 0, 1, 2}, {15, 0, 1, 3}, {16, 0, 1, 4},
                 {0, 0, 0, 0}, {3, 0, 0, 0}, {12, 0, 0, 0}, {9, 2, 0, 0}, {16, 3, 0, 0}, {10, 1, 1, 1}};
    for (const auto& k : cases) {
        WorkInitAll();
        Sys->stage_no = k.stage;
        Sys2->stage_flags = k.flags;
        Efct2bSet();
        ASSERT_EQ(int(effects(0x2b).size()), k.records) << int(k.stage) << " " << int(k.flags);
        if (k.records) {
            EXPECT_EQ(effects(0x2b)[0]->type, k.rule);
        }
    }
    Sys2->stage_flags = 0;
    Sys->stage_no = 0;
}

// The degree ranges of the rules' two draws (elevation, azimuth).
constexpr s32 kRanges[5][4] = {{0, 45, 70, 290}, {-10, 45, 0, 360}, {-15, 35, 140, 220}, {-90, 90, 0, 360},
                               {-90, 90, 0, 360}};

// Sets the shared generator so that the next two draws of `rule` come out
// as e and a before the rule's adjustment; false when no state does.
bool next_draws(s32 rule, s32 e, s32 a) {
    const s32* r = kRanges[rule];
    auto deg = [](u8 x, s32 lo, s32 hi) { return lo + s32(0.5f + 360.0f * f32(x) / 256.0f) % (hi - lo); };
    for (u32 s = 0; s < 0x10000; s++) {
        Krnd0 = u8(s >> 8), Krnd1 = u8(s);
        if (deg(Rnd(), r[0], r[1]) != e || deg(Rnd(), r[2], r[3]) != a) continue;
        Krnd0 = u8(s >> 8), Krnd1 = u8(s);
        return true;
    }
    return false;
}

TEST_F(StageEffects, DirectionRulesMoveTheForbiddenZones) {
    // rule, the elevation and azimuth drawn, the elevation and azimuth given
    const struct {
        s32 rule, e0, a0, e, a;
    } cases[] = {
        {0, 10, 180, 30, 180},    // stage 9: e 10, a 180 lies in the first zone
        {0, 10, 200, 10, 200},    // a 200: outside every zone
        {0, 4, 265, 24, 265},     // the second zone
        {0, 10, 80, 30, 80},      // the fourth zone
        {0, 20, 180, 20, 180},    // e 20 is above the zones
        {1, 0, 170, 0, 350},      // stage 10: e 0, a 170 turns round
        {1, 25, 170, 25, 170},    // e 25 is above the zone
        {2, 0, 170, 0, 350},      // stage 11: e 0, a 170 turns round
        {3, -60, 90, -60, 90},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(next_draws(k.rule, k.e0, k.a0)) << k.rule << " " << k.e0 << " " << k.a0;
        s32 e = 0, a = 0;
        efct2b_angles(k.rule, &e, &a);
        EXPECT_EQ(e, k.e) << k.rule << " " << k.e0 << " " << k.a0;
        EXPECT_EQ(a, k.a) << k.rule << " " << k.e0 << " " << k.a0;
    }
    // Rule 4 draws twice more first: four draws, where the others make two.
    for (s32 rule = 0; rule < 5; rule++) {
        Krnd0 = 0x12, Krnd1 = 0x34;
        s32 e, a;
        efct2b_angles(rule, &e, &a);
        const u8 h = Krnd0, l = Krnd1;
        Krnd0 = 0x12, Krnd1 = 0x34;
        for (int i = 0; i < (rule == 4 ? 4 : 2); i++) Rnd();
        EXPECT_TRUE(Krnd0 == h && Krnd1 == l) << rule;
    }
}

// ---- sand storm of stage 3 ----------------------------------------------------------------

ObjWork* storm_controller() {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->move == pefct06_move) return w;
    return nullptr;
}

TEST(Effects3Stage, Stage3StormDropsFourLayers) {
    HarnessConfig c = duel_on(3);
    // The camera follows the controller from the south, a little above it.
    for (u32 n = 1; n <= 420; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const ObjWork* s = storm_controller();
                               if (!s) return;
                               const f32 at[3] = {s->pos[0] + 20, s->pos[1] + 10, s->pos[2]};
                               const f32 eye[3] = {s->pos[0] + 20, s->pos[1] + 40, s->pos[2] - 330};
                               look_at(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    const ObjWork* s = nullptr;
    std::vector<f32> start;
    for (u32 n = 1; n <= 420; n++) {
        h.run_updates(n);
        s = storm_controller();
        ASSERT_NE(s, nullptr) << n;
        if (n == 1) start = {s->pos[0], s->pos[1], s->pos[2]};
        // The storm frame this update ran (timer B counts past it).
        const s16 frame = s16(s->timer[1] - 1);
        if (s->step == 0 && (frame == 40 || frame == 110 || frame == 300))
            kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", ("storm3_" + std::to_string(frame)).c_str());
    }
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "storm3", "weapons/effects/stage");
    // A set-0 point, never one of stage 22's.
    const f32 set0[4][3] = {{600, 122, 1253}, {683, 128, 952}, {1095, 130, 663}, {523, 158, 630}};
    bool found = false;
    for (const auto& p : set0) found |= p[0] == start[0] && p[1] == start[1] && p[2] == start[2];
    EXPECT_TRUE(found) << start[0] << " " << start[2];
    // Four layers, the fourth dropped at storm frame 110 (battle update 112:
    // the controller's init takes update 1), none after it.
    EXPECT_EQ(lines_with(harness_update_block(t, 111), "efct 07 ").size(), 3u);
    EXPECT_EQ(lines_with(harness_update_block(t, 112), "efct 07 ").size(), 4u);
    EXPECT_EQ(lines_with(harness_update_block(t, 300), "efct 07 ").size(), 4u);
}

TEST_F(StageEffects, StormWaitsAtMostThreeSecondsAndAWaitOfZeroEndsAtOnce) {
    Sys->stage_no = 3;
    SandStormSet();
    update();
    ObjWork* s = storm_controller();
    ASSERT_NE(s, nullptr);
    // Over 6,000 updates every wait is 0, 60, 120 or 180 frames plus one.
    int storms = 0, waited = 0;
    std::vector<int> waits;
    for (int n = 0; n < 6000; n++) {
        const u8 before = s->step;
        update();
        if (s->step == 1) waited++;
        if (before == 1 && s->step == 0) {
            storms++;
            waits.push_back(waited);
            waited = 0;
        }
        ASSERT_LE(waited, 181) << n;
        // Only layers of this storm: a layer lives 80 + 271 frames.
        ASSERT_LE(effects(0x07).size(), 4u);
    }
    EXPECT_GE(storms, 10);
    for (int w : waits) EXPECT_TRUE(w == 1 || w == 61 || w == 121 || w == 181) << w;
    // A wait that is already 0 (or below) starts the next storm in the next update.
    for (s16 wait : {s16(0), s16(-3)}) {
        while (s->step != 1) update();
        s->timer[0] = wait;
        update();
        EXPECT_EQ(s->step, 0) << wait;
        EXPECT_EQ(s->timer[1], 0) << wait;
    }
    Sys->stage_no = 0;
}

TEST_F(StageEffects, StageTwentyTwoStartsAtItsOwnPoints) {
    const f32 set1[4][3] = {{494, 142, 1029}, {506, 143, 1319}, {1040, 185, 1132}, {569, 155, 582}};
    Sys->stage_no = 22;
    SandStormSet();
    for (int n = 0; n < 3000; n++) {
        update();
        const ObjWork* s = storm_controller();
        if (s->step != 0 || s->timer[1] != 0) continue;
        bool found = false;
        for (const auto& p : set1) found |= p[0] == s->pos[0] && p[2] == s->pos[2];
        EXPECT_TRUE(found) << s->pos[0] << " " << s->pos[2];
    }
    Sys->stage_no = 0;
}

}  // namespace
