// The beam's rules (table_fixture.h).
#include "tests/weapons/shells/table_fixture.h"

namespace {

using namespace shells_table;
using BeamTable = ShellTable;

TEST_F(BeamTable, SpawnsOnListOneAndRunsItsFirstMainAtOnce) {
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WorkMoveLast[kShellList], w);
    EXPECT_EQ(w->kind, OBJ_SHELL);
    EXPECT_EQ(w->number, 0x01);
    EXPECT_EQ(w->team, 0);
    EXPECT_EQ(w->target, shape);
    move();
    EXPECT_EQ(w->phase, PHASE_MAIN);
    EXPECT_EQ(w->atck_mask, 0x4a);
    EXPECT_EQ(w->defence_mask, 0xe0);
    // The muzzle below the hand, the shot along +Z, the first frame flown.
    EXPECT_NEAR(w->old_pos[0], kX + 0.2197f, 1e-4f);
    EXPECT_NEAR(w->old_pos[2], kZ + 7.5122f, 1e-4f);
    EXPECT_NEAR(shell_of(w)->dist, 2.6f, 1e-5f);
    EXPECT_NEAR(w->speed, 2.75f, 1e-5f);
    EXPECT_GT(w->vec[2], 2.5f);
    EXPECT_NEAR(w->scale[1], 2.6f / 5.0f, 1e-5f);
    EXPECT_EQ(w->trans_req, 1);
    // The hit pack's shell sphere of group 3 list 0 rides on the beam.
    ASSERT_NE(w->hit_list, nullptr);
    EXPECT_EQ(w->hit_list->shape_id, kxtools::kHitIdShell);
    EXPECT_EQ(w->hit_list->shape.matrix, w->mtx);
}

TEST_F(BeamTable, HitResultBitsDecideBetweenFlyingOnAndImpact) {
    struct Case {
        u8 given;
        u8 phase, step;
    };
    const Case cases[] = {{0x01, PHASE_MAIN, 0}, {0x08, PHASE_MAIN, 0}, {0x10, PHASE_MAIN, 0},
                          {0x02, PHASE_DIE, 1},  {0x04, PHASE_DIE, 1},  {0x20, PHASE_DIE, 1}, {0x80, PHASE_DIE, 1}};
    for (const Case& c : cases) {
        WorkInitAll();
        HitInitAll();
        PlHitSet(&target->obj, 0, kxtools::kHitTargetList);
        shape = target->obj.hit_list;
        aim_target_at(kX, kY + 2.0f, kZ + 300.0f);
        shooter->obj.target = shape;
        ObjWork* w = Shl01Set(&shooter->obj, 0);
        move();
        move();
        const f32 before[3] = {w->pos[0], w->pos[1], w->pos[2]};
        w->given_hit = c.given;
        move();
        EXPECT_EQ(w->phase, c.phase) << int(c.given);
        EXPECT_EQ(w->step, c.step) << int(c.given);
        EXPECT_EQ(w->hit_off, c.phase == PHASE_DIE ? 1 : 0) << int(c.given);
        if (c.phase == PHASE_DIE) {
            // No floor crossing: the head is put back where it was.
            EXPECT_EQ(w->pos[2], before[2]);
            const f32 len = shell_of(w)->length;
            move();
            EXPECT_NEAR(shell_of(w)->length, len - w->speed, 1e-4f);
            EXPECT_EQ(w->pos[2], before[2]);
        }
    }
}

TEST_F(BeamTable, HomingTurnsTowardAMovingTargetWithinTheStepAndWarnsIt) {
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    move();
    int turns = 0;
    for (int f = 0; f < 40 && w->timer[0] > 0; f++) {
        // The target walks across to +X.
        aim_target_at(kX + 2.0f * f32(f), kY + 2.0f, kZ + 300.0f);
        target->danger_dir = 0;
        const f32 a = heading(w);
        move();
        const f32 d = std::fabs(heading(w) - a);
        EXPECT_LE(d, f32(0x40) * kAngleToRadian * 1.05f) << f;
        if (d > 1e-4f) turns++;
        EXPECT_NE(target->danger_dir, 0) << f;
    }
    EXPECT_GT(turns, 20);
    EXPECT_GT(w->vec[0], 0.0f);   // it turned toward +X
}

TEST_F(BeamTable, HomingEndsNearTheTargetHalvedInTheAirOrAtItsDistance) {
    EXPECT_EQ(HomingRangeCalc(shape, 20.0f), 20.0f);
    target->air_state = 1;
    EXPECT_EQ(HomingRangeCalc(shape, 20.0f), 10.0f);
    target->air_state = 0;
    // Straight at the target 300 ahead: homing stops within 20 of its centre.
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    move();
    f32 at_end = 0.0f;
    for (int f = 0; f < 200 && w->phase == PHASE_MAIN && w->timer[0] > 0; f++) {
        move();
        if (w->timer[0] == 0) at_end = gLength(w->pos, shape->shape.centre);
    }
    EXPECT_EQ(w->timer[0], 0);
    EXPECT_LE(at_end, 20.0f);
    EXPECT_GT(at_end, 20.0f - 7.0f);   // within one frame's flight of the end range
    EXPECT_EQ(w->target, shape);        // the end keeps the target
    // A target far away: homing ends at 600 travelled.
    WorkInitAll();
    aim_target_at(kX, kY + 2.0f, kZ + 1400.0f);
    w = Shl01Set(&shooter->obj, 0);
    move();
    while (w->timer[0] > 0 && w->phase == PHASE_MAIN) move();
    EXPECT_GE(shell_of(w)->dist, 600.0f);
    EXPECT_LT(shell_of(w)->dist - w->speed, 600.0f);
}

TEST_F(BeamTable, ATargetTakingAStepIsDroppedAtTheNextHomingStep) {
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    move();
    target->act_flags |= 0x80;
    move();
    EXPECT_EQ(w->target, nullptr);
    EXPECT_EQ(w->homing_lost, 1);
    EXPECT_EQ(w->timer[0], 0);
}

TEST_F(BeamTable, ATargetOutsideTheLaunchConeIsDroppedAtLaunch) {
    aim_target_at(kX + 300.0f, kY, kZ);   // 90 degrees off the shot
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    move();
    EXPECT_EQ(w->homing_lost, 1);
    EXPECT_EQ(w->target, nullptr);
    // The direction was turned by the cone (0x200) and keeps it.
    EXPECT_NEAR(heading(w), f32(0x200) * kAngleToRadian, 1e-3f);
    for (int f = 0; f < 5; f++) move();
    EXPECT_NEAR(heading(w), f32(0x200) * kAngleToRadian, 1e-3f);
}

TEST_F(BeamTable, RowsWithoutAFirstDelayNeverHome) {
    aim_target_at(kX + 60.0f, kY, kZ + 300.0f);
    // Row 88 (bone 10, no cone, first delay 0).
    ObjWork* w = Shl01Set(&shooter->obj, 88);
    move();
    const f32 a = heading(w);
    for (int f = 0; f < 30; f++) move();
    EXPECT_EQ(w->timer[0], 0);
    EXPECT_EQ(heading(w), a);
    EXPECT_EQ(w->target, shape);
}

TEST_F(BeamTable, AStraightShotFadesOutAfterItsRange) {
    // Row 41: kind 2, range 400, no target, from bone 2.
    ObjWork* w = Shl01Set(&shooter->obj, 41);
    move();
    EXPECT_EQ(w->target, nullptr);
    EXPECT_EQ(w->homing_lost, 1);
    EXPECT_EQ(w->atck_mask, 0x4a);
    int frames = 0;
    while (w->phase == PHASE_MAIN && frames < 300) {
        move();
        frames++;
    }
    EXPECT_EQ(w->phase, PHASE_DIE);
    EXPECT_EQ(w->step, 0);
    EXPECT_GT(shell_of(w)->dist, 400.0f);
    EXPECT_LT(shell_of(w)->dist - 5.5f, 400.0f + 1e-3f);
    // The fade-out: it flies on, its width (2) shrinking by a quarter a frame
    // until 0.05, then it is erased.
    int fading = 0;
    f32 sx = w->scale[0];
    while (w->alive && w->phase == PHASE_DIE) {
        const f32 d = shell_of(w)->dist;
        move();
        fading++;
        if (w->phase == PHASE_DIE) {
            EXPECT_NEAR(w->scale[0], sx * 0.75f, 1e-6f);
            EXPECT_GT(shell_of(w)->dist, d);
        }
        sx = w->scale[0];
    }
    EXPECT_EQ(fading, 13);
    move();   // erase
    EXPECT_EQ(WorkMoveHead[kShellList], nullptr);
}

TEST_F(BeamTable, APoolOneWithNoFreeRecordSpawnsNothing) {
    while (PulWk(1)) {
    }
    const s32 free_before = WorkFreeNum1;
    EXPECT_EQ(Shl01Set(&shooter->obj, 0), nullptr);
    EXPECT_EQ(WorkMoveHead[kShellList], nullptr);
    EXPECT_EQ(WorkFreeNum1, free_before);
}

// Outside a view the view byte is -1: the beam faces the eye of the view
// being drawn, never a camera record read at index -1.
TEST_F(BeamTable, TheDrawOutsideAViewTakesTheCurrentViewsEye) {
    crr_view = &view_block.view[0];
    crr_view->eye[0] = 11.0f;
    crr_view->eye[1] = 22.0f;
    crr_view->eye[2] = 33.0f;
    CameraWork[2].eye[0] = 99.0f;
    Sys->view_slot = -1;
    EXPECT_EQ(shell_eye(), crr_view->eye);
    Sys->view_slot = 2;
    EXPECT_EQ(shell_eye(), CameraWork[2].eye);
}

}  // namespace
