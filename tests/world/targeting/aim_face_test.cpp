// The aim pose (arc codes, chest angles, hand swing, fades, the turning
// shot) and the face and slit eye.
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/world/targeting/target_fixture.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "unit/pl_face.h"
#include "engine/geometry.h"
#include "unit/pl_target.h"

namespace {

class AimTest : public TargetTest {
protected:
    // Slot 0 at the origin facing +z, bone 1 at the origin.
    PlWork* u = nullptr;
    void SetUp() override {
        TargetTest::SetUp();
        u = unit(0, 0);
        u->obj.ang[1] = 0;
        place(u, 0, 0, 0);
    }
    // searchPos at yaw y and elevation e, 100 away from bone 1.
    void aim(s32 y, s32 e, f32 r = 100.0f) {
        u->search_pos[0] = r * gCos(e) * gSin(y);
        u->search_pos[1] = r * gSin(e);
        u->search_pos[2] = r * gCos(e) * gCos(y);
        u->search_pos[3] = 1.0f;
    }
};

TEST_F(AimTest, ArcCodes) {
    const s32* s = PlShotAnglePtr[0][0];   // 13312 -13312 20480 -20480 10240 -14336
    struct Case {
        s32 yaw, elev, code;
    };
    for (Case c : {Case{0, 0, 0}, Case{s[4] + 0x40, 0, 1}, Case{s[5] - 0x40, 0, 2}, Case{s[2] + 0x40, 0, -1},
                   Case{s[3] - 0x40, 0, -2}, Case{0, s[0] + 0x40, -3}, Case{s[4] + 0x40, s[0] + 0x40, -1},
                   Case{s[5] - 0x40, s[1] - 0x40, -2}, Case{0x7fe0 + 8, 0, -2}}) {
        aim(c.yaw, c.elev);
        EXPECT_EQ(PlShotMotCk(u, 1), c.code) << c.yaw << " " << c.elev;
    }
    // Another type reports -1 straight behind on the positive side.
    u->cfg.unit_type = 2;
    aim(0x7fe0 + 8, 0);
    EXPECT_EQ(PlShotMotCk(u, 1), -1);
    u->cfg.unit_type = 0;
    // One above S0 in the front arc: -3 raw, variant 0 stored by mode -1.
    aim(0, s[0] + 0x40);
    u->shot_pose = 2;
    EXPECT_EQ(PlShotMotCk(u, 1), -3);
    EXPECT_EQ(u->shot_pose, 2);
    EXPECT_EQ(PlShotMotCk(u, -1), 0);
    EXPECT_EQ(u->shot_pose, 0);
    aim(s[3] - 0x40, 0);
    EXPECT_EQ(PlShotMotCk(u, -1), 2);
    EXPECT_EQ(PlShotMotCk(u, -2), 1);
    EXPECT_EQ(PlShotMotCk(u, 0), -2);
}

TEST_F(AimTest, ChestAnglesAtTheLimits) {
    const s32* s = PlShotAnglePtr[0][0];
    const s32* c = PlChestAnglePtr[0][0];   // 0 -4352 2048 0 0 -4096 5120 -8192
    struct Case {
        s8 side;
        s32 yaw, elev, chest_yaw, chest_pitch;
    };
    for (Case k : {Case{0, s[4], 0, c[0], 0}, Case{0, s[5], 0, c[1], 0}, Case{0, 0, s[0], 0, -c[6]},
                   Case{0, 0, s[1], 0, -c[7]}, Case{1, s[2], 0, c[2], 0}, Case{1, s[4], 0, c[3], 0},
                   Case{2, s[3], 0, c[5], 0}, Case{2, s[5], 0, c[4], 0}, Case{0, s[5] / 2, 0, c[1] / 2, 0}}) {
        u->shot_pose = k.side;
        aim(k.yaw, k.elev);
        PlChestDir(u, 0);
        EXPECT_NEAR(u->chest_yaw, k.chest_yaw, 8) << int(k.side) << " " << k.yaw;
        EXPECT_NEAR(u->chest_pitch, k.chest_pitch, 8) << int(k.side) << " " << k.elev;
    }
    // The ramp scales both by motU.time / chestRampTime.
    u->shot_pose = 0;
    aim(s[5], s[0]);
    u->chest_ramp = 10;
    u->mot_u.elapsed = 5.0f;
    PlChestDir(u, 1);
    EXPECT_NEAR(u->chest_yaw, c[1] / 2, 8);
    EXPECT_NEAR(u->chest_pitch, -c[6] / 2, 8);
}

TEST_F(AimTest, FadeAndRangeLimit) {
    for (int h = 0; h < 2; h++)
        for (int j = 0; j < 3; j++) u->hand_ofs[h][j] = u->hand_ofs2[h][j] = 10.0f;
    u->grip_ang[0][0] = u->grip_ang[1][1] = 1000;
    u->chest_yaw = u->chest_pitch = 1000;
    PlAdjustScale(u, 0.8f, 0x01 | 0x08 | 0x20 | 0x80);
    EXPECT_FLOAT_EQ(u->hand_ofs[0][0], 8.0f);
    EXPECT_FLOAT_EQ(u->hand_ofs[1][0], 10.0f);
    EXPECT_FLOAT_EQ(u->hand_ofs2[1][2], 8.0f);
    EXPECT_EQ(u->grip_ang[0][0], 1000);
    EXPECT_EQ(u->grip_ang[1][1], 800);
    EXPECT_EQ(u->chest_yaw, 800);
    EXPECT_EQ(u->chest_pitch, 1000);
    // A frozen aim outside the arc fades everything by 0.8 instead.
    const s32* s = PlShotAnglePtr[0][0];
    aim(s[2] + 0x400, 0);
    u->search_pos_hold = 1;
    u->aim_set_u = 0;
    PlMakeUpCHG_NU(u, 0, 0);
    EXPECT_EQ(u->chest_yaw, 640);
    EXPECT_EQ(u->chest_pitch, 800);
    // The clamp keeps the distance and brings the point into the arc.
    u->shot_pose = 0;
    aim(s[2] + 0x400, s[0] + 0x400, 80.0f);
    f32 out[4];
    PlShotRangeLimit(u, out, 0);
    const f32 r = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    EXPECT_NEAR(r, 80.0f, 1e-3f);
    EXPECT_NEAR(gArcTan2(out[0], out[2]), s[4], 4);
    std::memcpy(u->search_pos, out, sizeof out);
    EXPECT_EQ(PlShotMotCk(u, 1), 0);
}

TEST_F(AimTest, TurningShotEntries) {
    const s32* s = PlShotAnglePtr[0][0];
    aim(s[2] + 0x400, 0);
    u->mode_l = 0;
    u->act_flags = 0x80;   // stepping: never
    EXPECT_EQ(PlShotTurnSet(u, 0), 0);
    u->act_flags = 0x40;
    EXPECT_EQ(PlShotTurnSet(u, 0), 0);
    u->act_flags = 0;
    u->air_state = 0;
    EXPECT_EQ(PlShotTurnSet(u, 0), 1);
    EXPECT_EQ(u->mode_l, 54);
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->shot_rerun & 1, 1);
    EXPECT_EQ(PlShotTurnSet(u, 0), 1);   // already turning
    u->shot_rerun = 0;
    u->mode_l = 0;
    u->air_state = 1;
    EXPECT_EQ(PlShotTurnSet(u, 0), 1);
    EXPECT_EQ(u->mode_l, 55);
    EXPECT_EQ(u->act, 7);
    EXPECT_EQ(shot_turn_act[2].flags, 0xffff);
    // Inside the arc: no turn.
    u->shot_rerun = 0;
    aim(0, 0);
    EXPECT_EQ(PlShotTurnSet(u, 0), 0);
}

// Every pivot row a motion's aim byte can name lies inside its block.
TEST(AimTables, PivotRowsStayInTheirBlocks) {
    for (int set = 0; set < 5; set++)
        for (int t = 0; t < 21; t++) ASSERT_NE(PlShotCalcPtr[set][t], nullptr);
    for (u32 flags = 0; flags < 0x80; flags++) {
        const s32 kind = flags & 0x1f;
        if (kind >= 3) continue;   // aiming shots only
        for (int t = 0; t < 21; t++) {
            const s32 row = pl_aim_per_hand(t) ? kind + 7 + ((flags & 0x40) ? 4 : 0) : kind + ((flags & 0x40) ? 7 : 0);
            EXPECT_LT(row, kPivotRows) << t << " " << flags;
        }
    }
    // The motion entries' own aim bytes (upper channel), ground and space.
    for (const PlMotGroupTbl* const* tables : {PlMotionTable, SpMotionTable})
        for (int i = 0; i < kMechTypes * kVariants; i++) {
            if (!tables[i]) continue;
            const int t = i / kVariants;
            for (const PlMotList& l : tables[i]->group)
                for (s32 k = 0; k < l.count; k++) {
                    const u8 f = l.entry[k].aim_u;
                    const s32 kind = f & 0x1f;
                    if (kind >= 3) continue;
                    for (int hand = 0; hand < 2; hand++) {
                        const s32 row = pl_aim_per_hand(t) ? kind + (hand ? 7 : 0) + ((f & 0x40) ? 4 : 0)
                                                           : kind + ((f & 0x40) ? 7 : 0);
                        EXPECT_LT(row, kPivotRows) << i << " " << k;
                    }
                }
        }
    EXPECT_FLOAT_EQ(PlShotCalcPtr[0][0][1][2], 2.525f);
    EXPECT_FLOAT_EQ(PlShotCalcPtr[0][0x0e][7][0], -3.005f);
}

// ---- face ----------------------------------------------------------------------------------

// The head bone as the pose builds it: bone 1 turned by the head angles.
void face_frame(PlWork* u) {
    gPushMatrix(u->parts_mtx[1]);
    gRotateAY(u->head_y);
    gRotateAX(u->head_x);
    gGetMatrix(u->parts_mtx[11]);
    gPopMatrix(1);
    PlFaceControl(u);
}

TEST_F(AimTest, FaceRelaxesAndFollows) {
    u->head_x = 1000;
    u->head_y = -1000;
    u->face_looking = 1;
    face_frame(u);
    EXPECT_EQ(u->head_x, 900);
    EXPECT_EQ(u->head_y, -900);
    EXPECT_EQ(u->face_looking, 0);
    // A target 110 degrees to the side: not looked at unless already looking.
    PlWork* t = unit(1, 1);
    const s32 side = 0x4e39;   // about 110 degrees
    place(t, 100 * gSin(side), 0, 100 * gCos(side));
    u->lock_target = &t->obj;
    std::memcpy(u->lock_point, t->obj.pos, 16);
    u->mot_u.rate = 1.0f;
    u->head_x = u->head_y = 0;
    u->face_looking = 0;
    face_frame(u);
    EXPECT_EQ(u->face_looking, 0);
    u->face_looking = 1;
    face_frame(u);
    EXPECT_EQ(u->face_looking, 1);
    EXPECT_GT(u->head_y, 0);
    // The neck limit holds the head at its yaw max over many frames.
    for (int i = 0; i < 60; i++) face_frame(u);
    EXPECT_NEAR(u->head_y, PlNeckAngleLimit[0][0], 64);
    // Type 7's neck barely turns.
    u->cfg.unit_type = 7;
    for (int i = 0; i < 60; i++) face_frame(u);
    EXPECT_NEAR(u->head_y, PlNeckAngleLimit[7][0], 64);
    // Damaged: at once straight.
    u->act_flags = 0x1000;
    face_frame(u);
    EXPECT_EQ(u->head_y, 0);
    // Type 0x11 has no face control.
    u->act_flags = 0;
    u->cfg.unit_type = 0x11;
    u->head_y = 77;
    face_frame(u);
    EXPECT_EQ(u->head_y, 77);
}

// ---- slit eye ----------------------------------------------------------------------------------

TEST_F(AimTest, TypesWithoutAnEyeStayInSetUp) {
    for (u8 t : {0, 1, 2, 0x11, 0x13, 0x14}) {
        u->cfg.unit_type = t;
        u->mono_state = 0;
        for (int i = 0; i < 5; i++) Pl_mono_move(u);
        EXPECT_EQ(u->mono_state, 0) << int(t);
    }
}

// Every sector of every type's set walks to its goal within the list the
// sector picks and back to the centre.
TEST_F(AimTest, EverySectorReachesItsGoalAndReturns) {
    PlWork* e = unit(1, 1);
    for (u8 t = 0; t < 21; t++) {
        if (!pl_mono_data[t]->pos) continue;
        for (s32 sector = 0; sector < 16; sector++) {
            u->cfg.unit_type = t;
            u->mono_state = 0;
            u->obj.ang[1] = 0;
            u->head_y = 0;
            Pl_mono_move(u);
            ASSERT_EQ(u->mono_state, 1);
            const s32 bearing = sector * 0x1000 + 0x800;
            place(e, 300 * gSin(bearing), 0, 300 * gCos(bearing));
            u->mono_idle = 0;
            Pl_mono_move(u);   // idle: start tracking
            ASSERT_EQ(u->mono_state, 2);
            Pl_mono_move(u);   // aim
            const s8 goal = u->mono_conv[sector];
            if (sector == 0) {
                EXPECT_EQ(u->mono_state, 1);
                continue;
            }
            bool held = false;
            int steps = 0;
            for (; steps < 5000 && u->mono_state == 2; steps++) {
                Pl_mono_move(u);
                if (u->mono_sub == 2 && !held) {
                    held = true;
                    EXPECT_EQ(u->mono_to, goal) << int(t) << " " << sector;
                    EXPECT_EQ(u->mono_hold, 30);
                }
            }
            EXPECT_TRUE(held) << int(t) << " " << sector;
            EXPECT_EQ(u->mono_state, 0) << int(t) << " " << sector;
            Pl_mono_move(u);
            EXPECT_EQ(u->mono_state, 1);
            EXPECT_EQ(u->mono_eye_pos[0], u->mono_pos[0][0]);
        }
    }
}

TEST_F(AimTest, EyeIdleGlanceAndLookAround) {
    PlWork* e = unit(1, 1);
    place(e, 300 * gSin(0x2800), 0, 300 * gCos(0x2800));   // sector 2: goal 6
    u->cfg.unit_type = 3;
    u->mono_state = 0;
    Pl_mono_move(u);
    EXPECT_EQ(u->mono_idle, 900);
    u->act_flags = 0x01;   // an attack keeps the look-around away
    int n = 0;
    while (u->mono_state == 1 && n < 2000) Pl_mono_move(u), n++;
    EXPECT_EQ(n, 901);
    EXPECT_EQ(u->mono_state, 2);
    Pl_mono_move(u);
    EXPECT_EQ(u->mono_goal, 6);
    // Held 30 updates at the goal.
    while (u->mono_sub != 2) Pl_mono_move(u);
    int hold = 0;
    while (u->mono_sub == 2) Pl_mono_move(u), hold++;
    EXPECT_EQ(hold, 30);
    // Sector 0 ends a glance at once.
    place(e, 0, 0, 300);
    u->mono_state = 2;
    u->mono_sub = 0;
    Pl_mono_move(u);
    EXPECT_EQ(u->mono_state, 1);
    // 600 idle updates without an attack: a look-around.
    u->act_flags = 0;
    u->mono_idle = 2000;
    u->mono_look = 0;
    for (int i = 0; i < 599; i++) Pl_mono_move(u);
    EXPECT_EQ(u->mono_state, 1);
    Pl_mono_move(u);
    EXPECT_EQ(u->mono_state, 3);
    n = 0;
    while (u->mono_state == 3 && n < 5000) Pl_mono_move(u), n++;
    EXPECT_EQ(u->mono_state, 1);
    EXPECT_EQ(u->mono_to, -1);
}

TEST_F(AimTest, ScriptedSweep) {
    u->cfg.unit_type = 9;
    u->mono_state = 0;
    Pl_mono_move(u);
    u->mono_to = 0;
    PlMonoMvCenter(u);   // not at the end of a sweep: nothing
    EXPECT_EQ(u->mono_state, 1);
    PlMonoMvLeft(u);
    EXPECT_EQ(u->mono_state, 4);
    EXPECT_EQ(u->mono_speed, 8);
    int n = 0;
    while (u->mono_to != -1 && n < 1000) Pl_mono_move(u), n++;
    EXPECT_EQ(u->mono_state, 4);
    EXPECT_EQ(u->mono_from, 6);
    Pl_mono_move(u);
    EXPECT_EQ(u->mono_state, 4);
    PlMonoMvCenter(u);
    EXPECT_EQ(u->mono_state, 3);
    EXPECT_EQ(u->mono_speed, 16);
    n = 0;
    while (u->mono_state == 3 && n < 1000) Pl_mono_move(u), n++;
    EXPECT_EQ(u->mono_state, 1);
    EXPECT_EQ(u->mono_from, 0);
}

}  // namespace

namespace {

// The hand swing about its pivot, in a frame built by the pose code from the
// unit's own (empty) motion state.
TEST_F(AimTest, HandSwingLimitAndNearAim) {
    u->aim_set_u = 0;
    const f32* pv = pl_aim_pivot(u, 0);
    ASSERT_NE(pv, nullptr);
    auto world_of = [&](const f32* local, f32* out) {
        const f32 l[4] = {local[0], local[1], local[2], 1.0f};
        sceVu0ApplyMatrix(out, u->parts_mtx[1], l);
    };
    auto sub = [&](const f32* a, const f32* b, f32* out) {
        for (int j = 0; j < 3; j++) out[j] = a[j] - b[j];
    };
    auto len = [](const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    const f32 far_local[4] = {pv[0], pv[1], pv[2] + 100.0f, 1.0f};
    f32 aim_w[4];
    // Stepping: at most 1104 per call.
    u->act_flags = 0x80;
    PlHandIKAdj(u, 0, 0);
    world_of(far_local, aim_w);
    std::memcpy(u->search_pos, aim_w, sizeof aim_w);
    std::memset(u->hand_aim_pos, 0, sizeof u->hand_aim_pos);
    PlHandIKAdj(u, 0, 0);
    // The pose code put the motion's hand point into handBase.
    f32 rest[3], hand[3];
    sub(u->hand_base[0], pv, rest);
    const f32 r = len(rest);
    ASSERT_GT(r, 0.5f);
    for (int j = 0; j < 3; j++) hand[j] = u->hand_ofs[0][j] + rest[j];
    EXPECT_NEAR(len(hand), r, 1e-3f);   // the hand keeps its distance from the pivot
    const f32 swung = std::acos((hand[0] * rest[0] + hand[1] * rest[1] + hand[2] * rest[2]) / (r * r)) * kRadianToAngle;
    EXPECT_NEAR(swung, 1104.0f, 8.0f);
    // A turning shot lifts the limit: all the way along the aim.
    u->shot_rerun = 1;
    std::memset(u->hand_aim_pos, 0, sizeof u->hand_aim_pos);
    PlHandIKAdj(u, 0, 0);
    EXPECT_NEAR(u->hand_ofs[0][2] + u->hand_base[0][2] - pv[2], r, 1e-2f);
    // An aim within 10.0 of the pivot aims level, 50.0 away.
    u->act_flags = 0;
    const f32 near_local[4] = {pv[0] + 3.0f, pv[1] + 5.0f, pv[2] + 4.0f, 1.0f};
    world_of(near_local, aim_w);
    std::memcpy(u->search_pos, aim_w, sizeof aim_w);
    PlHandIKAdj(u, 0, 0);
    f32 l[4];
    CalcLocalPoint(u->parts_mtx[1], u->hand_aim_pos, l);
    EXPECT_NEAR(l[1], pv[1], 1e-2f);
    EXPECT_NEAR(std::sqrt((l[0] - pv[0]) * (l[0] - pv[0]) + (l[2] - pv[2]) * (l[2] - pv[2])), 50.0f, 1e-2f);
}

}  // namespace
