// Feet on the floor, the stage water and the stage ceilings.
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_floor.h"

namespace {

using FloorWater = FrameTest;

TEST_F(FloorWater, WaterByStageAndDryArea) {
    struct Case {
        s8 stage;
        f32 x, y, z;
        s32 water;
    } cases[] = {
        {6, 1040.0f, -1.0f, 860.0f, 0},  {6, 1040.5f, -1.0f, 860.0f, 1}, {6, 1040.0f, -1.0f, 860.5f, 1},
        {6, 2000.0f, 0.0f, 2000.0f, 1},  {6, 2000.0f, 0.01f, 2000.0f, 0},
        {7, 880.0f, -1.0f, 1115.0f, 0},  {7, 879.0f, -1.0f, 1115.0f, 1},
        {8, 0.0f, -1.0f, 500.0f, 0},     {8, 0.0f, -1.0f, 500.5f, 1},
        {1, 968.0f, 0.0f, 968.0f, 1},    {1, 968.0f, 0.01f, 968.0f, 0},
    };
    for (const Case& c : cases) {
        Sys->stage_no = c.stage;
        const f32 p[4] = {c.x, c.y, c.z, 1.0f};
        EXPECT_EQ(WaterInCheck(p), c.water) << int(c.stage) << " " << c.x << " " << c.y << " " << c.z;
    }
    // Never on a space stage nor on a stage of the class flag.
    const f32 deep[4] = {2000.0f, -500.0f, 2000.0f, 1.0f};
    Sys->stage_no = 13;
    Sys->space_stage = 1;
    EXPECT_EQ(WaterInCheck(deep), 0);
    Sys->space_stage = 0;
    Sys->stage_no = 9;
    Sys->class_flag = 1;
    EXPECT_EQ(WaterInCheck(deep), 0);
}

TEST_F(FloorWater, CeilingStopsARiserOnly) {
    Sys->stage_no = 8;
    PlWork* u = mech(0);
    ASSERT_EQ(u->ceil_y, 140.0f);
    u->obj.pos[1] = 140.0f - u->unit_height + 1.0f;
    u->obj.vec[1] = 2.0f;
    EXPECT_EQ(PlStageCeilCheck(u), 1);
    EXPECT_EQ(u->obj.pos[1] + u->unit_height, 140.0f);
    EXPECT_EQ(u->obj.vec[1], 0.0f);
    // A falling unit past the same height is left alone.
    u->obj.pos[1] = 150.0f;
    u->obj.vec[1] = -1.0f;
    EXPECT_EQ(PlStageCeilCheck(u), 0);
    EXPECT_EQ(u->obj.pos[1], 150.0f);
    f32 y = 0.0f;
    EXPECT_EQ(StageCeilCheck(&y, 141.0f), 1);
    EXPECT_EQ(y, 140.0f);
    EXPECT_EQ(StageCeilCheck(&y, 139.0f), 0);
    EXPECT_EQ(y, 139.0f);
    Sys->stage_no = 3;
    EXPECT_EQ(StageCeilCheck(&y, 5000.0f), 0);
    EXPECT_EQ(y, 5000.0f);
}

// Feet set over the flat floor of the fixture at `lift` above it.
void feet(PlWork* u, f32 lift1, f32 lift2) {
    const f32 floor = u->obj.pos[1];
    for (s32 k = 0; k < 2; k++) {
        u->ik_foot[k][0] = u->obj.pos[0] + (k ? 3.0f : -3.0f);
        u->ik_foot[k][2] = u->obj.pos[2];
        u->ik_foot[k][3] = 1.0f;
    }
    u->ik_foot[0][1] = floor + lift1;
    u->ik_foot[1][1] = floor + lift2;
}

TEST_F(FloorWater, PlantedHipsSinkAnEighthPerUpdate) {
    PlWork* u = mech(0);
    u->step_height = 4.0f;
    u->sole_height = 0.0f;
    u->floor_mode = 3;   // reach 0.4
    u->foot_reach = 0.4f;
    u->move_kind = 0;
    // Mode 0: nothing touched.
    feet(u, 0.2f, 0.3f);
    u->floor_mode = 0;
    u->foot_down[0] = u->foot_down[1] = 1;
    PlFloorCheck(u);
    EXPECT_EQ(u->foot_down[0] + u->foot_down[1], 0);
    EXPECT_FLOAT_EQ(u->ik_foot[0][1], u->obj.pos[1] + 0.2f);
    // Planted: the lower floor's foot decides; the hips go an eighth of the way.
    u->floor_mode = 3;
    u->hip_prev = 20.0f;
    u->rest_trn[0][1] = 20.0f;
    u->ik_hand[0][1] = u->ik_aux[1][1] = 30.0f;
    PlFloorCheck(u);
    EXPECT_EQ(u->foot_down[0], 1);
    EXPECT_EQ(u->foot_down[1], 1);
    EXPECT_FLOAT_EQ(u->rest_trn[0][1], (7.0f * 20.0f + (20.0f - 0.2f)) / 8.0f);
    EXPECT_FLOAT_EQ(u->ik_hand[0][1], 30.0f - 0.2f / 8.0f);
    EXPECT_FLOAT_EQ(u->ik_aux[1][1], 30.0f - 0.2f / 8.0f);
    EXPECT_FLOAT_EQ(u->ik_foot[0][1], u->obj.pos[1]);
    EXPECT_FLOAT_EQ(u->ik_foot[1][1], u->obj.pos[1]);
    // A foot above the reach is not planted; the clear bits drop the flags.
    feet(u, 1.0f, 0.1f);
    u->floor_mode = 3 | 0x10;
    PlFloorCheck(u);
    EXPECT_EQ(u->foot_down[0], 0);
    EXPECT_EQ(u->foot_down[1], 0);
    EXPECT_FLOAT_EQ(u->ik_foot[1][1], u->obj.pos[1]);
    // Moving: a foot is only pushed out of the floor.
    u->move_kind = 2;
    u->floor_mode = 3;
    feet(u, -0.5f, 0.3f);
    PlFloorCheck(u);
    EXPECT_EQ(u->foot_down[0], 1);
    EXPECT_EQ(u->foot_down[1], 0);
    EXPECT_FLOAT_EQ(u->ik_foot[0][1], u->obj.pos[1]);
    EXPECT_FLOAT_EQ(u->ik_foot[1][1], u->obj.pos[1] + 0.3f);
}

TEST_F(FloorWater, LandingBookkeeping) {
    PlWork* u = mech(0);
    PlJumpParaSet(u);
    EXPECT_EQ(u->air_state, 1);
    EXPECT_EQ(u->move_kind, 7);
    EXPECT_EQ(u->act, 7);
    EXPECT_TRUE(u->act_flags & 0x8);
    u->obj.boost_count = 2;
    g_frame_trace.clear();
    u->obj.pos[1] = -1.0f;   // in the basin's water
    PlLandParaSet(u);
    EXPECT_EQ(u->air_state, 0);
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->obj.boost_count, 0);
    EXPECT_FALSE(u->act_flags & 0x8);
    EXPECT_EQ(std::count_if(g_frame_trace.begin(), g_frame_trace.end(),
                            [](const std::string& s) { return s.rfind("se bank 1 sound 30 ", 0) == 0; }),
              1);
}

}  // namespace
