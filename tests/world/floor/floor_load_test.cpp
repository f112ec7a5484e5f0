// Every floor of the test disc goes through the real loaders and is set up
// and published: the stage packs (set up again by a second Game_Stage_Set),
// the demo floor of the stand-by scenes and the sortie packs behind it.
#include "engine/stage_slot.h"
#include "services/battle_loaders.h"
#include "services/scene_loaders.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tools/lib/floor_write.h"
#include "world/floor.h"

namespace {

class FloorLoad : public LoaderTest {
protected:
    // What a published ground floor answers.
    static void expect_ground(u32 file, bool basin) {
        ASSERT_NE(floor_grid(), nullptr);
        EXPECT_EQ(Sys->floor_data, file + 32);
        const auto& L = kxtools::floor_landmarks();
        EXPECT_EQ(floor_grid()->nx, L.cells);
        const f32 ground[4] = {1200, 5, 1200, 1};
        EXPECT_EQ(GetFloorHit(ground), L.ground_y);
        const f32 pit[4] = {(L.basin[0] + L.basin[1]) / 2, -15, (L.basin[2] + L.basin[3]) / 2, 1};
        EXPECT_EQ(GetFloorHit(pit), basin ? L.basin_bottom : L.ground_y);
    }
};

TEST_F(FloorLoad, EveryStagePackPublishesItsGridAndSetsItUpAgain) {
    for (s32 stage = 0; stage < kStages; stage++) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        const bool space = stage >= 12 && stage <= 16;
        for (int s = 0; s < kStageSlotCount; s++) std::memset(stage_slot(s), 0, sizeof(StageSlot));
        next_frame();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        Sys->stage_no = s8(stage);
        Sys->space_stage = space ? 1 : 0;
        Sys->floor_data = 0;
        Game_Stage_load();
        ASSERT_TRUE(run_queue());
        for (int pass = 0; pass < 2; pass++) {
            Game_Stage_Set();
            if (space) {
                ASSERT_NE(floor_grid(), nullptr);
                EXPECT_EQ(floor_grid()->nx, 0);
                const f32 p[4] = {968, 5, 968, 1};
                EXPECT_EQ(field_in_check(p), 0);
                EXPECT_EQ(GetFloorHit(p), 5.0f);
            } else {
                expect_ground(kStageFloorArea, stage == 1);
            }
        }
    }
}

TEST_F(FloorLoad, TheDemoFloorAndTheSortiePacksPublishTheirGrids) {
    Sys->floor_data = 0;
    Demo_Stage_hit_load();
    ASSERT_TRUE(run_queue());
    expect_ground(kDemoFloor, false);
    for (s32 n = 0; n < kSorties; n++) {
        SCOPED_TRACE(testing::Message() << "sortie " << n);
        Sys->floor_data = 0;
        Sys->demo_sortie[0] = 1;
        Sys->demo_sortie[1] = -1;
        Sys->demo_sortie[2] = s8(n);
        Demo_Sortie_load();
        ASSERT_TRUE(run_queue());
        expect_ground(kDemoFloor, false);
        StageHitInit(kDemoFloor);   // set up once more: the same answers
        expect_ground(kDemoFloor, false);
    }
}

}  // namespace
