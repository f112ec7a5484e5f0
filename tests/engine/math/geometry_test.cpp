#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "math_test_util.h"
#include "engine/system_work.h"

namespace {

class Geometry : public ::testing::Test {
protected:
    void SetUp() override {
        N_InitMatrix();
        gUnitMatrix();
        std::memset(CameraWork, 0, sizeof CameraWork);
        Work_init();
        unit = pl_work(2);
        // Camera 2 (the unit's) at the origin looking along +z, built with gLookAt.
        const f32 eye[4] = {0, 0, 0, 1}, target[4] = {0, 0, 10, 1};
        gLookAt(eye, target);
        gGetMatrix(CameraWork[2].view);
        gUnitMatrix();
    }
    PlWork* unit = nullptr;
};

TEST_F(Geometry, LocalFrames) {
    sceVu0FMATRIX a;
    sceVu0UnitMatrix(a);
    a[3][0] = 10;
    const f32 p[4] = {11, 2, 3, 0};
    f32 out[4];
    CalcLocalPoint(a, p, out);
    expect_vec(out, {1, 2, 3, 1});
    gRotateAZ(0x4000);
    gGetMatrix(a);
    f32 v[4] = {0, 1, 0, 5};
    CalcLocalVector(a, v, v);  // out may be v
    expect_vec(v, {1, 0, 0, 0});
}

TEST_F(Geometry, AxisAngles) {
    struct C { f32 v[3]; s32 a, b; };
    const C cases[] = {{{0, 1, 0}, 0, 0}, {{0, 0, 1}, 16384, 0}, {{1, 0, 0}, 0, 16384}, {{0, -1, 0}, 0, -32768}};
    for (const C& c : cases) {
        s32 a, b;
        CalcAxisYtoVecZX(c.v, &a, &b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    s32 a, b;
    const f32 up[4] = {0, 1, 0, 0};
    CalcAxisZtoVecYX(up, &a, &b);
    EXPECT_EQ(a, 16384);
    EXPECT_EQ(b, 0);
}

// The cameras are gLookAt cameras: points in front have negative view z, and
// CalcWorldToView accepts a point only when z / d > 0. Callers therefore pass
// a negative screen distance (the cameras use -0.2).
TEST_F(Geometry, WorldToViewWantsANegativeScreenDistance) {
    struct C { f32 p[3]; f32 d; s32 result; f32 out[3]; };
    const C cases[] = {
        {{-1, 2, 10}, -0.2f, 1, {0.02f, 0.04f, -0.2f}},  // in front, right and up
        {{-1, 2, 10}, 0.2f, 0, {1, 2, -10}},             // positive d refuses a point in front
        {{-1, 2, -10}, 0.2f, 1, {0.02f, 0.04f, 0.2f}},   // ... and accepts one behind (view (1, 2, 10))
        {{-1, 2, -10}, -0.2f, 0, {1, 2, 10}},
        {{3, 4, 0}, -0.2f, 0, {-3, 4, 0}},               // in the camera plane
        {{0, 0, 10}, 0.0f, 0, {0, 0, -10}},              // d = 0
    };
    for (const C& c : cases) {
        const f32 p[4] = {c.p[0], c.p[1], c.p[2], 1};
        f32 out[4];
        EXPECT_EQ(CalcWorldToView(unit, p, out, c.d), c.result) << c.p[2] << " " << c.d;
        expect_vec(out, {c.out[0], c.out[1], c.out[2]});
        f32 out2[4];
        EXPECT_EQ(CalcWorldToView2(&CameraWork[2], p, out2, c.d), c.result);
        expect_vec(out2, {out[0], out[1], out[2]});
    }
}

TEST_F(Geometry, ViewToWorldUndoesWorldToView) {
    // Move the camera so the inverse has work to do.
    const f32 eye[4] = {5, 1, -3, 1}, target[4] = {8, 2, 7, 1};
    gLookAt(eye, target);
    gGetMatrix(CameraWork[2].view);
    gUnitMatrix();
    const f32 world[4] = {6, 3, 12, 1};
    f32 s[4];
    ASSERT_EQ(CalcWorldToView(unit, world, s, -0.2f), 1);
    // The view depth of the point, and the screen point scaled back with (z + d) / d.
    sceVu0FVECTOR q;
    sceVu0ApplyMatrix(q, CameraWork[2].view, world);
    const f32 z = q[2];
    const f32 d = -0.2f;
    // (z + d) / d differs from z / d: move the screen point so that both agree.
    const f32 adj = z / (z + d);
    const f32 sp[4] = {s[0] * adj, s[1] * adj, 0, 0};
    f32 back[4] = {7, 7, 7, 7};
    EXPECT_EQ(CalcViewToWorld(unit, sp, back, z, d), 1);
    expect_vec(back, {6, 3, 12, 1}, 1e-3f);
    f32 untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(CalcViewToWorld(unit, sp, untouched, z, 0.0f), 0);
    expect_vec(untouched, {7, 7, 7, 7}, 0);
}

TEST_F(Geometry, FramesFromTwoDirections) {
    const f32 id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    sceVu0FMATRIX out;
    const f32 y[4] = {0, 2, 0, 0}, z[4] = {0, 1, 3, 0}, par[4] = {0, -5, 0, 0};
    gTranslate(4, 4, 4);
    MakeMatrixVecYVecZ(y, par, out);
    expect_mat(out, id, 0);
    expect_mat(gMatrixStack.current, id, 0);
    MakeMatrixVecYVecZ(y, z, out);
    expect_vec(out[1], {0, 1, 0, 0});  // Y exact
    expect_vec(out[2], {0, 0, 1, 0});
    expect_vec(out[0], {1, 0, 0, 0});
    MakeMatrixVecZVecY(z, y, out);
    const f32 k = 1.0f / std::sqrt(10.0f);
    expect_vec(out[2], {0, k, 3 * k, 0});  // Z exact
    EXPECT_NEAR(gInnerProduct(out[1], out[2]), 0.0f, kTol);
}

TEST_F(Geometry, TurningMatrices) {
    sceVu0FMATRIX a, b, out;
    sceVu0UnitMatrix(a);
    a[3][0] = 1;
    a[3][1] = 2;
    a[3][2] = 3;
    const f32 v[4] = {0, 0, 5, 0};
    CalcMatrixVecY(a, v, out);
    expect_vec(out[1], {0, 0, 1, 0});      // Y turned onto v
    expect_vec(out[3], {1, 2, 3, 1});

    gUnitMatrix();
    gRotateAY(0x3000);
    gRotateAX(0x1000);
    gGetMatrix(b);
    gUnitMatrix();
    gTranslate(9, 9, 9);
    sceVu0FMATRIX before;
    gGetMatrix(before);

    CalcMidMatrix(a, b, out, 0.0f);
    expect_mat(out, a);
    CalcMidMatrix(a, b, out, 1.0f);
    for (int i = 0; i < 3; i++) expect_vec(out[i], {b[i][0], b[i][1], b[i][2]}, 2e-3f);
    expect_vec(out[3], {1, 2, 3, 1});
    expect_mat(gMatrixStack.current, before, 0);  // current matrix kept

    EXPECT_EQ(CalcMidMatrixAng(a, b, out, 0x8000), 1);
    for (int i = 0; i < 3; i++) expect_vec(out[i], {b[i][0], b[i][1], b[i][2]}, 2e-3f);
    EXPECT_EQ(CalcMidMatrixAng(a, b, out, 0x100), 0);
    EXPECT_NEAR(gInnerProduct(out[2], a[2]), std::cos(0x100 * kAngleToRadian), 1e-3f);
    expect_mat(gMatrixStack.current, before, 0);
}

TEST_F(Geometry, AnglesOfMatrices) {
    sceVu0FMATRIX m;
    s32 ang[3];
    sceVu0UnitMatrix(m);
    GetAngleFromMat(m, ang);
    EXPECT_EQ(ang[0], 0);
    EXPECT_EQ(ang[1], 0);
    EXPECT_EQ(ang[2], 0);
    // RotX(a) x RotY(b) x RotZ(c) is built by gRotateAZ(c), gRotateAY(b), gRotateAX(a).
    gRotateAZ(0x1000);
    gRotateAY(0x0800);
    gRotateAX(0x2000);
    gGetMatrix(m);
    GetAngleFromMat(m, ang);
    EXPECT_NEAR(ang[0], 0x1000, 2);
    EXPECT_NEAR(ang[1], 0x0800, 2);
    EXPECT_NEAR(ang[2], 0x2000, 2);
}

TEST_F(Geometry, JointAngles) {
    // Part 4's frame turned about its X axis (and moved) against part 3.
    sceVu0UnitMatrix(unit->parts_mtx[3]);
    gUnitMatrix();
    gTranslate(0, 5, 0);
    gRotateAX(0x0C00);
    gGetMatrix(unit->parts_mtx[4]);
    EXPECT_NEAR(GetPlPartsAngleX(unit, 4), 0x0C00, 2);  // the joint's turn about X
    EXPECT_NEAR(GetPlPartsAngleZ(unit, 4), 0, 2);
    gUnitMatrix();
    gRotateAZ(0x0600);
    gGetMatrix(unit->parts_mtx[4]);
    EXPECT_NEAR(std::abs(GetPlPartsAngleZ(unit, 4)), 0x0600, 2);
    EXPECT_EQ(GetPlPartsAngleX(unit, 0), 0);  // no part before part 0
}

TEST_F(Geometry, TurningVectors) {
    f32 v[4] = {1, 0, 0, 9};
    const f32 t[4] = {0, 1, 0, 0};
    EXPECT_EQ(VectorTurnToVectorAng(v, t, 0x2000), 0);
    expect_vec(v, {0.70710677f, 0.70710677f, 0, 0});
    f32 w[4] = {1, 0, 0, 0};
    EXPECT_EQ(VectorTurnToVectorAng(w, t, 0x8000), 1);
    expect_vec(w, {0, 1, 0, 0});
    f32 r[4] = {0, 0, 2, 0};
    const f32 tx[4] = {3, 0, 0, 0};
    VectorTurnToVectorRate(r, tx, 0.5f);
    expect_vec(r, {1.4142135f, 0, 1.4142135f, 0}, 2e-4f);

    f32 axis[4];
    const f32 u[4] = {0, 0, 1, 0};
    EXPECT_EQ(VectorTurnToVectorNVEC(u, u, axis), 0);
    expect_vec(axis, {0, 1, 0});
    const f32 zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(VectorTurnToVectorNVEC(zero, u, axis), 0);  // a zero vector never faults
}

}  // namespace
