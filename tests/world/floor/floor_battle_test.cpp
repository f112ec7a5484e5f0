// End to end in the battle harness, on stage 0's floor from the disc: objects
// asking for the wall test and moved through the move pass stop a radius
// before the border wall and are not thrown through the thick block; the
// type-0 mech is darker on the dark corner than on the lit one.
#include <gtest/gtest.h>

#include <cmath>

#include "services/battle_loaders.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"

namespace {

HarnessConfig one_mech() {
    HarnessConfig c;
    c.stage = 0;
    c.sixty_hz = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x02, 0, 0, 1, 1};
    return c;
}

// The script of the objects: each update they move by their velocity.
void scripted_move(ObjWork* w) {
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
}

ObjWork* wall_tested(f32 x, f32 y, f32 z, f32 vx, f32 vz) {
    ObjWork* w = PulWork(1, 2, 1);
    w->alive = 1;
    w->kind = OBJ_ENEMY;
    w->root = w;
    w->move = scripted_move;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) w->mtx[i][j] = i == j ? 1.0f : 0.0f;
    w->pos[0] = w->mtx[3][0] = x;
    w->pos[1] = w->mtx[3][1] = y;
    w->pos[2] = w->mtx[3][2] = z;
    w->vec[0] = vx;
    w->vec[2] = vz;
    PlCollisionInit(w, 0x19);
    ObjHitSet(w, kxtools::kHitSetPushSphere);
    w->contact = kContactWallHit;
    return w;
}

TEST(FloorBattle, WallTestedObjectsStopARadiusBeforeTheWalls) {
    BattleHarness h;
    h.start(one_mech());
    ASSERT_EQ(Sys->floor_data, kStageFloorArea + 32);
    const auto& L = kxtools::floor_landmarks();
    const f32 r = kxtools::kHitSetSphereRadius;
    ObjWork* west = wall_tested(500, 12, 968, -2, 0);
    ObjWork* block = wall_tested((L.block[0] + L.block[1]) / 2, 12, L.block[3] + 60, 0, -2);
    // The border wall's plane: through its foot line, leaning out at 75 degrees.
    const f32 lean = 100.0f / std::tan(75.0f * 3.14159265f / 180.0f), len = std::sqrt(100.0f * 100.0f + lean * lean);
    const f32 n[3] = {100.0f / len, lean / len, 0};
    auto wall_distance = [&](const ObjWork* w) { return (w->pos[0] - L.wall_lo) * n[0] + w->pos[1] * n[1]; };
    for (u32 u = 1; u <= 90; u++) {
        h.run_updates(u);
        EXPECT_GE(wall_distance(west), r - 1e-3f) << "update " << u;
        EXPECT_GE(block->pos[2], L.block[3] + r - 1e-3f) << "update " << u;
    }
    EXPECT_NEAR(wall_distance(west), r, 1e-3f);
    EXPECT_NEAR(block->pos[2], L.block[3] + r, 1e-3f);
    EXPECT_EQ(block->pos[0], (L.block[0] + L.block[1]) / 2);
    h.stop();
}

TEST(FloorBattle, TheMechIsDarkerOnTheDarkCorner) {
    const auto& L = kxtools::floor_landmarks();
    u64 hashes[2];
    const char* names[2] = {"dark_corner", "lit_corner"};
    for (int k = 0; k < 2; k++) {
        BattleHarness h;
        h.start(one_mech());
        const f32* at = k ? L.lit_corner : L.dark_corner;
        for (int j = 0; j < 3; j++) pl_work(0)->obj.pos[j] = at[j];
        // Moved there: the unit's camera is set up behind it again.
        pl_work(0)->cam_mode = -1;
        CameraWork[0].state = 0;
        f32 floor_y;
        const f32 level = GetFloorIntensity(at, &floor_y);
        EXPECT_TRUE(k ? level >= 1.0f : level < 0.25f) << level;
        h.run_updates(2);
        const GsPicture pic = h.shown_after_next_frame();
        hashes[k] = harness_picture_hash(pic);
        kx_golden_compare(pic, "world/floor", names[k]);
        h.stop();
    }
    EXPECT_NE(hashes[0], hashes[1]);
}

}  // namespace
