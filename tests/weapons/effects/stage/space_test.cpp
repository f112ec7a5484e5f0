// The space backdrop of stage 13 through the battle-update harness (the
// records spawned in the battle set-up where the stage set-up will spawn
// them): the dust motes in front of a still and of a moving camera, and the
// sun's glare rising while the camera looks at the sun and falling once a
// unit stands in the way. Golden frames and the per-update counts in
// tests/data/weapons/effects/stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "unit/pl_work.h"
#include "weapons/effects/space_backdrop.h"
#include "world/camera_work.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

HarnessConfig space_duel() {
    HarnessConfig c;
    c.stage = 13;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    return c;   // the battle set-up's StageSet starts the backdrop
}

// Screen 0's camera at `eye` looking at `at`, up +y.
void camera(const f32* eye, const f32* at) {
    CameraWork[0].up[0] = 0, CameraWork[0].up[1] = 1, CameraWork[0].up[2] = 0, CameraWork[0].up[3] = 0;
    kxtest::look_at(eye, at);
}

ObjWork* backdrop(bool sun) {
    for (u8 list : {u8(3), u8(6)})
        for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
            if (w->alive && w->move == efct1a_move && efct1a_is_sun(w) == sun) return w;
    return nullptr;
}

struct Pool {
    s32 count;
    f32 centre[3];
    std::vector<std::array<s16, 3>> motes;
};
Pool pool_now() {
    Pool p{efct1a_dust_count(0), {0, 0, 0}, {}};
    if (const ObjWork* d = backdrop(false)) std::memcpy(p.centre, efct1a_dust_centre(d, 0), sizeof p.centre);
    for (const auto& slot : StageWork.star_dust[0]) {
        if (s8(slot[0]) < 0) continue;
        std::array<s16, 3> m;
        std::memcpy(m.data(), slot + 2, 6);
        p.motes.push_back(m);
    }
    return p;
}

TEST(Effects3Space, DustStaysForAStillCameraAndFollowsAMovingOne) {
    constexpr u32 kMove = 30, kEnd = 40;
    static std::vector<Pool> seen;   // seen[n]: the pool at the end of update n, before its camera
    seen.assign(kEnd + 2, Pool{});
    HarnessConfig c = space_duel();
    for (u32 n = 1; n <= kEnd + 1; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               seen[n] = pool_now();
                               // Still until update kMove, then 30 further along +z in one update.
                               const f32 z = n <= kMove ? 0.0f : 30.0f;
                               const f32 eye[3] = {5, 20, -200 + z}, at[3] = {5, 20, -100 + z};
                               camera(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(kMove);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "dust_still");
    h.run_updates(kMove + 1);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "dust_moved");
    h.run_updates(kEnd + 1);
    h.stop();
    std::vector<std::string> counts;
    for (u32 n = 1; n <= kEnd; n++) {
        char l[96];
        std::snprintf(l, sizeof l, "update %u motes %d centre %.2f %.2f %.2f", n, seen[n].count, seen[n].centre[0],
                      seen[n].centre[1], seen[n].centre[2]);
        counts.push_back(l);
    }
    harness_compare_trace(counts, "dust", "weapons/effects/stage");
    // The pool shows a draw L updates after the camera it drew with was set.
    u32 first = 1;
    while (first <= kEnd && seen[first].count == 0) first++;
    ASSERT_LE(first, kEnd);
    const u32 lag = first - 1, moved = kMove + lag;
    // The first draw builds 15 motes within 50 of the centre 48 ahead of the eye.
    EXPECT_EQ(seen[first].count, 15);
    EXPECT_NEAR(seen[first].centre[2], -152.0f, 1e-3);
    for (u32 n = first; n < moved; n++) {
        EXPECT_EQ(seen[n].count, 15) << n;
        EXPECT_EQ(seen[n].motes, seen[first].motes) << n;
    }
    // After the move: the motes farther than 52 from the new target are
    // gone, and new ones came as the centre moved in steps of 3, ten when
    // the pool had room (here 12 stayed: 8, and the centre stops short).
    const f32 target[3] = {5, 20, -122};
    s32 kept = 0;
    for (const auto& m : seen[moved - 1].motes) {
        const f32 dx = m[0] - target[0], dy = m[1] - target[1], dz = m[2] - target[2];
        kept += std::sqrt(dx * dx + dy * dy + dz * dz) <= 52.0f;
    }
    const s32 added = std::min(10, 20 - kept);
    EXPECT_EQ(seen[moved].count, kept + added);
    EXPECT_NEAR(seen[moved].centre[2], -152.0f + 3.0f * f32(added), 1e-3);
    for (const auto& m : seen[moved].motes) EXPECT_LE(std::fabs(f32(m[2]) - target[2]), 53.0f);
    // A still camera again: nothing comes or goes.
    for (u32 n = moved + 1; n <= kEnd; n++) EXPECT_EQ(seen[n].motes, seen[moved].motes) << n;
}

// A building shape of the hit system laid by hand (stage 13 has none): a
// sphere that the sun's line test meets, in both halves of the building stack.
HitEntry building;
void lay_building(const f32* centre) {
    building.owner = &pl_work(1)->obj;
    building.shape.kind = HIT_SPHERE;
    for (int i = 0; i < 3; i++) building.shape.centre[i] = building.shape.prev_centre[i] = centre[i];
    building.shape.centre[3] = building.shape.prev_centre[3] = 1.0f;
    building.shape.radius = 10.0f;
    for (int h = 0; h < 2; h++) {
        bool there = false;
        for (u32 i = 0; i < BuilStackPtr[h]; i++) there |= BuilStack[h][i] == &building;
        if (!there && BuilStackPtr[h] < kHitStackDepth) BuilStack[h][BuilStackPtr[h]++] = &building;
    }
}

TEST(Effects3Space, GlareRisesFacingTheSunAndFallsBehindABuilding) {
    constexpr u32 kBlock = 20, kEnd = 36;
    static f32 level[kEnd + 2];
    HarnessConfig c = space_duel();
    for (u32 n = 1; n <= kEnd + 1; n++) {
        auto frame = [n](bool end) {
            // Looking at the sun from 40 before unit 0; from update kBlock on
            // a building stands 100 further along the line.
            const f32* u = pl_work(0)->obj.pos;
            const f32 off[3] = {7315, -3060, 4486};
            const f32 len = std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]);
            f32 eye[3], at[3], wall[3];
            for (int i = 0; i < 3; i++) {
                eye[i] = u[i] + 40.0f * off[i] / len;
                wall[i] = u[i] + 140.0f * off[i] / len;
                at[i] = u[i] + off[i];
            }
            if (n >= kBlock) lay_building(wall);
            if (!end) return;
            const ObjWork* sun = backdrop(true);
            level[n] = sun ? efct1a_glare(sun, 0) : -1.0f;
            camera(eye, at);
        };
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [frame] { frame(false); }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [frame] { frame(true); }});
    }
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(15);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "sun_glare");
    h.run_updates(kBlock + 4);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "sun_falling");
    h.run_updates(kEnd + 1);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "sun_hidden");
    h.stop();
    std::vector<std::string> lines;
    for (u32 n = 1; n <= kEnd; n++) {
        char l[64];
        std::snprintf(l, sizeof l, "update %u glare %.4f", n, level[n]);
        lines.push_back(l);
    }
    harness_compare_trace(lines, "glare", "weapons/effects/stage");
    // Up by 0.075 a draw to 1 in 14, then down by 0.1 a draw to 0 (the
    // level shows a draw L updates after the camera it drew with was set).
    u32 first = 1;
    while (first <= kEnd && level[first] == 0.0f) first++;
    ASSERT_LE(first, kEnd);
    u32 blocked = first + 14;
    while (blocked <= kEnd && level[blocked] == 1.0f) blocked++;
    EXPECT_GE(blocked, kBlock);
    for (u32 j = 0; j < 14; j++) EXPECT_NEAR(level[first + j], std::min(1.0f, 0.075f * f32(j + 1)), 1e-4) << j;
    EXPECT_EQ(level[first + 13], 1.0f);
    for (u32 k = 0; k < 10; k++) EXPECT_NEAR(level[blocked + k], 0.9f - 0.1f * f32(k), 1e-4) << k;
    for (u32 n = blocked + 9; n <= kEnd; n++) EXPECT_EQ(level[n], 0.0f) << n;
}

class SpaceBackdrop : public EffectsTest {
protected:
    // Stage 13 in space, camera 0 drawn on screen 0 at `eye` looking along +z.
    void space_view(f32 z) {
        Sys->stage_no = 13;
        Sys->space_stage = 1;
        Sys->view_slot = 0;
        Sys->last_camera[0] = 0;
        CameraWork[0].state = 1;
        const f32 eye[3] = {0, 0, z}, at[3] = {0, 0, z + 100};
        camera(eye, at);
    }
    void TearDown() override {
        Sys->stage_no = 0;
        Sys->space_stage = 0;
        EffectsTest::TearDown();
    }
};

TEST_F(SpaceBackdrop, ThirtyUnitsBringTenMotesWhenTheSlotsAreFree) {
    space_view(0);
    Efct1aSet();
    update();   // init
    update();   // the first draw builds 15
    ASSERT_EQ(efct1a_dust_count(0), 15);
    // Keep five: the pool has room for the ten the move brings.
    int kept = 0;
    for (auto& slot : StageWork.star_dust[0])
        if (s8(slot[0]) >= 0 && ++kept > 5) slot[0] = 0xff;
    space_view(30);
    update();
    const ObjWork* dust = backdrop(false);
    EXPECT_NEAR(efct1a_dust_centre(dust, 0)[2], 78.0f, 1e-3);   // 48 ahead of the eye at 30
    const s32 after = efct1a_dust_count(0);
    EXPECT_GE(after, 10);
    EXPECT_LE(after, 15);
    // All within 53 of the new target, the new ones 50 from the centre's steps.
    for (const auto& slot : StageWork.star_dust[0]) {
        if (s8(slot[0]) < 0) continue;
        s16 m[3];
        std::memcpy(m, slot + 2, 6);
        EXPECT_LE(std::sqrt(f32(m[0] * m[0] + m[1] * m[1]) + (m[2] - 78.0f) * (m[2] - 78.0f)), 53.0f);
    }
    // A camera that stops (state 0) drops the view's dust; it is rebuilt when it runs again.
    CameraWork[0].state = 0;
    update();
    EXPECT_EQ(dust->step, 0);
    CameraWork[0].state = 1;
    update();
    EXPECT_EQ(efct1a_dust_count(0), 15);
}

TEST_F(SpaceBackdrop, OnlyTheSpaceStagesGetTheDustAndTheSun) {
    for (s8 stage : {0, 3, 11, 12, 14, 16, 17}) {
        WorkInitAll();
        Sys->stage_no = stage;
        Efct1aSet();
        const bool space = stage >= 12 && stage <= 16;
        EXPECT_EQ(effects(0x1a).size(), space ? 1u : 0u) << int(stage);
        s32 suns = 0;
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next) suns += w->alive && efct1a_is_sun(w);
        EXPECT_EQ(suns, space ? 1 : 0) << int(stage);
    }
    Sys->stage_no = 0;
}

TEST_F(SpaceBackdrop, RevRandomReversesTheLowBits) {
    // The draw that follows a state s is known: find states whose next draw ends in the wanted bits.
    const struct {
        u16 low;   // low bits of the draw
        s32 n;
        u16 want;
    } cases[] = {{0x01, 8, 0x80}, {0x80, 8, 0x01}, {0x03, 8, 0xc0}, {0x0f, 4, 0x0f}, {0x06, 3, 0x03}, {0x00, 8, 0x00}};
    for (const auto& k : cases) {
        const u16 mask = u16((1u << k.n) - 1);
        bool found = false;
        for (u32 s = 0; s < 0x10000 && !found; s++) {
            RandomSeed = u16(s);
            if ((Random() & mask) != k.low) continue;
            RandomSeed = u16(s);
            EXPECT_EQ(rev_random(k.n), k.want) << k.low << " " << k.n;
            found = true;
        }
        EXPECT_TRUE(found) << k.low;
    }
}

}  // namespace
