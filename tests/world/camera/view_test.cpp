// The view set-up: projections and their depth range, the clip distances,
// the view each frame draws in full-screen and split-screen play, the
// under-water light set and the last camera drawn on each screen.
#include <gtest/gtest.h>

#include <cstring>

#include "unit/pl_floor.h"
#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "platform/vu0.h"
#include "tests/common/console_reset.h"
#include "world/camera.h"
#include "world/view.h"

namespace {

class View : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        N_InitMatrix();
        system_work_clear_from(kSysBlockGame);
        CameraWorkInit();
        Make_ViewScreenClipMatrix(598.9f, 1.0f, 2097125.0f);
        Sys->stage_no = 6;   // a stage with its own under-water set
        ViewLightInit();
        P_CameraInit();
        Sys->class_flag = 1;   // no water on the stage
    }
    void TearDown() override {
        Sys->class_flag = 0;
        kx_log_set_quiet(false);
    }
};

// Depth of a view-space point at distance z through a view-to-screen matrix.
f32 depth(const ViewWork& v, f32 z) {
    const sceVu0FVECTOR p = {0.0f, 0.0f, z, 1.0f};
    sceVu0FVECTOR q;
    sceVu0ApplyMatrix(q, v.view_screen, p);
    return q[2] / q[3];
}

TEST_F(View, DepthRangeAndClipPlanes) {
    for (const ViewWork& v : view_block.view) {
        EXPECT_NEAR(depth(v, 1.0f), 16776968.0f, 2.0f);
        EXPECT_NEAR(depth(v, 2097125.0f), 0.0f, 2.0f);
    }
    // New clip distances change no matrix until the next set-up.
    ViewWork before[3];
    std::memcpy(before, view_block.view, sizeof before);
    SetClipPlane(1.0f, 4194250.0f);
    EXPECT_EQ(std::memcmp(before, view_block.view, sizeof before), 0);
    EXPECT_EQ(view_block.far_limit, 4194250.0f);
    Make_ViewScreenClipMatrix(598.9f, view_block.near_limit, view_block.far_limit);
    EXPECT_NEAR(depth(view_block.view[0], 4194250.0f), 0.0f, 2.0f);
    // The half views' screen areas: centres 1888 and 2208.
    const sceVu0FVECTOR p = {0.0f, 0.0f, 10.0f, 1.0f};
    sceVu0FVECTOR q;
    sceVu0ApplyMatrix(q, view_block.view[1].view_screen, p);
    EXPECT_NEAR(q[0] / q[3], 1888.0f, 1e-3f);
    sceVu0ApplyMatrix(q, view_block.view[2].view_screen, p);
    EXPECT_NEAR(q[0] / q[3], 2208.0f, 1e-3f);
}

TEST_F(View, EachFrameDrawsItsHalfWithItsScreensCamera) {
    for (int n : {2, 7}) {
        struct CameraWork& c = CameraWork[n];
        c.eye[0] = f32(n);
        c.eye[1] = 10.0f;
        c.at[2] = 50.0f;
    }
    Sys->shown_camera[0] = 2;
    Sys->shown_camera[1] = 7;
    P_CameraMove();
    EXPECT_EQ(crr_view, &view_block.view[0]);
    EXPECT_EQ(Sys->view_slot, 2);
    EXPECT_EQ(Sys->view_screen, 0);
    Sys->split_screen = 1;
    for (u32 parity : {0u, 1u}) {
        Ps2_w->draw_index = parity;
        P_CameraMove();
        EXPECT_EQ(crr_view, &view_block.view[1 + parity]);
        EXPECT_EQ(Sys->view_slot, parity ? 7 : 2);
        EXPECT_EQ(Sys->view_screen, s8(parity + 1));
        EXPECT_EQ(crr_view->eye[0], parity ? 7.0f : 2.0f);
    }
    Ps2_w->draw_index = 0;
}

TEST_F(View, UnderWaterTakesTheSecondLightSet) {
    EXPECT_EQ(view_block.view[0].under_water, -1);
    Sys->class_flag = 0;   // the stage has water
    Sys->shown_camera[0] = 0;
    CameraWork[0].eye[0] = 1100.0f;   // past the stage's dry corner
    CameraWork[0].eye[1] = -5.0f;
    CameraWork[0].at[2] = 10.0f;
    P_CameraMove();
    EXPECT_EQ(crr_view->under_water, 1);
    f32 m_under[4][4];
    std::memcpy(m_under, view_block.light_color, sizeof m_under);
    CameraWork[0].eye[1] = 5.0f;
    P_CameraMove();
    EXPECT_EQ(crr_view->under_water, 0);
    EXPECT_NE(std::memcmp(m_under, view_block.light_color, sizeof m_under), 0);
}

TEST_F(View, PostMoveRemembersTheCameraOfTheScreenDrawn) {
    Sys->last_camera[0] = Sys->last_camera[1] = -1;
    Sys->shown_camera[0] = Sys->shown_camera[1] = 3;
    Sys->view_slot = 3;
    P_CameraPostMove();
    EXPECT_EQ(Sys->last_camera[0], 3);
    EXPECT_EQ(Sys->last_camera[1], -1);
    Sys->shown_camera[0] = 1;
    P_CameraPostMove();
    EXPECT_EQ(Sys->last_camera[1], 3);
}

TEST_F(View, EveryStageHasItsLightSets) {
    for (int i = 0; i < 48; i++) ASSERT_NE(light_matrix_tbl[i], nullptr) << i;
    // Stages with water have a set of their own under water; stage 10
    // borrows stage 9's above-water set.
    for (int stage : {6, 7, 9, 11, 15, 19, 20}) EXPECT_NE(light_matrix_tbl[2 * stage], light_matrix_tbl[2 * stage + 1]);
    EXPECT_EQ(light_matrix_tbl[20], light_matrix_tbl[18]);
    EXPECT_EQ(light_matrix_tbl[21], light_matrix_tbl[18]);
    EXPECT_EQ(light_matrix_tbl[0]->amb[0], 0.2f);
    // The under-water sets are bluish.
    for (int stage : {6, 7, 9, 11, 15, 19, 20}) {
        const LightSet* b = light_matrix_tbl[2 * stage + 1];
        EXPECT_GT(b->col[0][2], b->col[0][0]) << stage;
    }
}

}  // namespace
