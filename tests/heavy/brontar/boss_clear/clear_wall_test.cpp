// The battle end's heading search walled in: a kind 0x22 stands at the bottom
// of stage 1's basin, whose walls meet every ray of all 16 headings within its
// set-piece camera's distance. The battle is decided at a set update (the
// unit goes to its battle-end step) and the clear step is put at 6 in the
// next one: the unit keeps its heading. A golden frame shows it there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/floor.h"

namespace {

constexpr const char* kArea = "heavy/brontar/boss_clear";
constexpr u32 kPlace = 60, kDecide = 61, kStep6 = 62, kUpdates = 80;
constexpr s32 kYaw = 0x0abc;
constexpr f32 kX = 1326.25f, kZ = 1326.25f;   // the middle of the basin's bottom

struct WallRun {
    s32 yaw_at_step6 = -1, yaw_end = -1;
    u8 step_end = 0, step2_end = 0;
};
WallRun* g_run = nullptr;

void place() {
    PlWork* u = pl_work(0);
    u->obj.pos[0] = kX;
    u->obj.pos[2] = kZ;
    u->obj.pos[1] = 1000.0f;
    u->obj.pos[1] = PlGetFloorHit(&u->obj, u->obj.pos);
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.ang[1] = kYaw;
}

bool blocked(f32 x, f32 z, s32 a, f32 len) {
    ObjWork o{};
    const f32 at[4] = {x, 1000.0f, z, 1.0f};
    const f32 from[4] = {x, PlGetFloorHit(&o, at) + 1.0f, z, 1.0f};
    const f32 to[4] = {from[0] + gSin(a) * len, from[1], from[2] + gCos(a) * len, 1.0f};
    f32 hit[4];
    return GetFloorHit2(from, to, hit) == 0;
}

TEST(ClearWall, WalledInOnAllSixteenHeadingsKeepsItsHeading) {
    WallRun r;
    g_run = &r;
    HarnessConfig c;
    c.stage = 1;
    c.game_kind = 0;
    c.units[0] = {0x22, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    // Both entrances and the opening's count cut short: the battle runs from
    // update 5 on.
    c.calls.push_back({2, HarnessPoint::kUpdateStart, [] { pl_work(0)->entry_done = pl_work(1)->entry_done = 1; }});
    c.calls.push_back({4, HarnessPoint::kUpdateStart, [] {
                           if (Sys->opening) Sys->timer2 = 1;
                       }});
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { ASSERT_EQ(Sys->opening, 0); }});
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, place});
    // Decided: the unit goes to its battle-end step in this update.
    c.calls.push_back({kDecide, HarnessPoint::kUpdateStart, [] { Sys->result = 1; }});
    c.calls.push_back({kStep6, HarnessPoint::kUpdateStart,
                       [] { g_run->yaw_at_step6 = pl_work(0)->obj.ang[1] & 0xffff; }});
    // The battle end's set piece from then on: clear step 6 with the world
    // running (the battle body holds it once the result is set).
    for (u32 k = kStep6; k <= kUpdates; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [] {
                               Sys->clear_step = 6;
                               Sys->freeze = 0;
                           }});
    c.calls.push_back({kUpdates, HarnessPoint::kUpdateEnd, [] {
                           const PlWork* u = pl_work(0);
                           g_run->yaw_end = u->obj.ang[1] & 0xffff;
                           g_run->step_end = u->obj.step;
                           g_run->step2_end = u->obj.step2;
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates - 1);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "clear_wall");
    // Every ray of the 16 headings from the basin's bottom meets its wall.
    const f32 len = StclrCameraParamTbl[0x22][0];
    for (s32 k = 0; k < 16; k++) EXPECT_TRUE(blocked(kX, kZ, kYaw + k * 0x1000, len)) << k;
    h.stop();
    g_run = nullptr;
    EXPECT_EQ(r.yaw_at_step6, kYaw);
    EXPECT_EQ(r.step_end, 4);   // the battle end
    EXPECT_EQ(r.step2_end, 1);  // the search has run
    EXPECT_EQ(r.yaw_end, kYaw);
}

}  // namespace
