/*
 * Checks the matrix stack and the vector, angle and projection helpers against results worked out
 * by hand. Most tests build a matrix in the shared global gMatrixStack with rotate, translate or
 * look-at calls, then read it back directly or pass a point through gCalcPoint. Vectors are rows:
 * a point's x, y and z weight rows 0 to 2, and row 3 holds the translation. Each call changes the
 * current matrix, so a test that needs a fresh start calls gUnitMatrix between its steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gmath.h"
#include "math_test_util.h"
#include "world/view_work.h"

namespace {

class GMath : public ::testing::Test {
protected:
    // The stack is global and outlives a test: the first one ends with 63 matrices still pushed,
    // so without this reset later depth checks would depend on test order.
    void SetUp() override {
        N_InitMatrix();
        gUnitMatrix();
    }
};

const f32 kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// Tags the current matrix with a number in its x translation. The reset to identity comes first
// because gTranslate builds on what is there; without it the marks would add up.
void mark_current(f32 v) {
    gUnitMatrix();
    gTranslate(v, 0, 0);
}
f32 current_mark() { return gMatrixStack.current[3][0]; }

TEST_F(GMath, ModelStackHolds64AndRefusesThe65th) {
    for (int i = 0; i < 64; i++) {
        mark_current(f32(i));
        ASSERT_EQ(gPushMatrix(nullptr), 1) << "push " << i;
    }
    mark_current(64.0f);
    // A refused push must not overwrite the top entry. If it did, the pop below would return mark
    // 64 instead of 63.
    EXPECT_EQ(gPushMatrix(nullptr), 0);
    EXPECT_EQ(gMatrixStack.desc[1].depth, 64);
    EXPECT_EQ(gPopMatrix(1), 1);
    EXPECT_EQ(current_mark(), 63.0f);  // the 64th push's matrix, the refused one kept nothing
}

TEST_F(GMath, ProjectionStackLimitsAndPops) {
    gMatrixMode(3);
    mark_current(1);
    EXPECT_EQ(gPushMatrix(nullptr), 1);
    mark_current(2);
    EXPECT_EQ(gPushMatrix(nullptr), 1);
    mark_current(3);
    EXPECT_EQ(gPushMatrix(nullptr), 0);          // 2 deep
    EXPECT_EQ(gPopMatrix(3), 0);                 // more than pushed: empties, M kept
    EXPECT_EQ(current_mark(), 3.0f);
    EXPECT_EQ(gMatrixStack.desc[3].depth, 0);
    EXPECT_EQ(gMatrixStack.desc[3].top, gMatrixStack.desc[3].base);
    // The model matrix kept its contents while mode 3 was selected.
    gMatrixMode(1);
    EXPECT_EQ(gMatrixStack.current, &gMatrixStack.model[0]);
    expect_mat(gMatrixStack.current, kIdentity);
}

TEST_F(GMath, PopCountZeroPopsOneAndPushStillLoads) {
    mark_current(5);
    gPushMatrix(nullptr);
    mark_current(6);
    gPushMatrix(nullptr);
    EXPECT_EQ(gPopMatrix(0), 1);
    EXPECT_EQ(current_mark(), 6.0f);
    EXPECT_EQ(gMatrixStack.desc[1].depth, 1);
    // A push onto a full stack still loads its second step.
    gMatrixMode(2);
    gPushUnitMatrix();
    gPushUnitMatrix();
    // Makes the current matrix differ from identity, so the check after the refused push can tell
    // whether identity was really loaded.
    gTranslate(9, 0, 0);
    EXPECT_EQ(gPushUnitMatrix(), 0);
    expect_mat(gMatrixStack.current, kIdentity);
    gMatrixMode(1);
}

// A mode outside 0 to 3 selects the model matrix and uses the model stack's
// descriptor: pushes and pops never index past the four descriptors.
TEST_F(GMath, ModeOutsideTheTableUsesTheModelStack) {
    for (s32 mode : {4, -1, 1000, INT32_MIN}) {
        // Starts every mode from empty stacks, so the depth of exactly 1 below comes from this
        // round's push alone.
        N_InitMatrix();
        gMatrixMode(mode);
        EXPECT_EQ(gMatrixStack.current, &gMatrixStack.model[0]);
        mark_current(7);
        EXPECT_EQ(gPushMatrix(nullptr), 1);
        EXPECT_EQ(gMatrixStack.desc[1].depth, 1);
        mark_current(8);
        EXPECT_EQ(gPopMatrix(1), 1);
        EXPECT_EQ(current_mark(), 7.0f);
        for (int i = 0; i < 4; i++) EXPECT_LE(gMatrixStack.desc[i].depth, gMatrixStack.desc[i].max);
    }
    gMatrixMode(1);
}

// Angles count 0x10000 to a full turn, so 0x4000 is a quarter. The comparison is exact because a
// float cosine of a quarter turn would leave a tiny non-zero remainder in place of 0.
TEST_F(GMath, QuarterTurnsAreExact) {
    gRotateAY(0x4000);
    const f32 want[4][4] = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(gMatrixStack.current[i][j], want[i][j]);
    f32 p[4] = {0, 0, 1, 1}, out[4];
    gCalcPoint(p, out);
    expect_vec(out, {1, 0, 0, 1}, 0);

    struct Case { void (*rot)(s32); s32 angle; f32 p[3]; f32 want[3]; };
    const Case cases[] = {
        {gRotateAX, 0x4000, {0, 1, 0}, {0, 0, 1}},   // Y toward Z
        {gRotateAY, 0x4000, {0, 0, 1}, {1, 0, 0}},   // Z toward X
        {gRotateAZ, 0x4000, {1, 0, 0}, {0, 1, 0}},   // X toward Y
        {gRotateAZ, 0x8000, {1, 0, 0}, {-1, 0, 0}},
        {gRotateAZ, 0xC000, {1, 0, 0}, {0, -1, 0}},
        {gRotateAX, -0x4000, {0, 1, 0}, {0, 0, -1}},  // any other value goes through sin and cos
    };
    for (const Case& c : cases) {
        gUnitMatrix();
        c.rot(c.angle);
        f32 q[4] = {c.p[0], c.p[1], c.p[2], 1}, r[4];
        gCalcPoint(q, r);
        // No zero tolerance here, since the -0x4000 case is computed through sine and cosine and
        // may be off by rounding.
        expect_vec(r, {c.want[0], c.want[1], c.want[2], 1});
    }
}

// After the quarter turn about Z, row 0 is (0, 1, 0). Moving by 1 along local x adds that row to
// the translation, giving (0, 1, 0) and not (1, 0, 0).
TEST_F(GMath, TranslationIsTakenInTheRotatedFrame) {
    gRotateAZ(0x4000);
    gTranslate(1, 0, 0);
    expect_vec(gMatrixStack.current[3], {0, 1, 0, 1}, 0);
    gUnitMatrix();
    gScale(2, 3, 4);
    f32 p[4] = {1, 1, 1, 1}, out[4];
    gCalcPoint(p, out);
    expect_vec(out, {2, 3, 4, 1});
}

TEST_F(GMath, RotateAboutAnyAxisIsRightHanded) {
    struct Case { f32 axis[4]; s32 angle; f32 p[3]; f32 want[3]; };
    const Case cases[] = {
        {{0, 0, 5, 7}, 0x4000, {1, 0, 0}, {0, 1, 0}},
        {{3, 0, 0, 0}, 0x4000, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0, 0}, 0x4000, {0, 0, 1}, {1, 0, 0}},
        {{1, 1, 1, 0}, 0x5555, {1, 0, 0}, {0, 1, 0}},   // a third of a turn cycles the axes
        {{0, 0, 1, 0}, 0x1C000, {1, 0, 0}, {0, -1, 0}}, // low 16 bits, read as signed
    };
    for (const Case& c : cases) {
        gUnitMatrix();
        // gRotate normalises the axis in place, so it gets a copy of the const case: (0, 0, 5, 7)
        // comes back as (0, 0, 1, 7).
        f32 axis[4] = {c.axis[0], c.axis[1], c.axis[2], c.axis[3]};
        gRotate(axis, c.angle);
        EXPECT_NEAR(std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]), 1.0f, kTol);
        EXPECT_EQ(axis[3], c.axis[3]);  // w kept
        f32 q[4] = {c.p[0], c.p[1], c.p[2], 1}, r[4];
        gCalcPoint(q, r);
        // The tolerance is wider because 0x5555 is 21845, a third of a unit short of an exact
        // third of a turn, which is about 3e-5 radians.
        expect_vec(r, {c.want[0], c.want[1], c.want[2], 1}, 2e-4f);
    }
}

TEST_F(GMath, RotateVCarriesOneDirectionOntoAnother) {
    // Opposite directions have a zero cross product and so give no rotation axis. The expected
    // result is a half turn about Y, with the earlier translation kept in row 3.
    const f32 from[4] = {0, 0, 1, 0}, to[4] = {0, 0, -1, 0};
    gTranslate(1, 2, 3);
    gRotateV(from, to);
    const f32 half_y[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {1, 2, 3, 1}};
    expect_mat(gMatrixStack.current, half_y);

    gUnitMatrix();
    const f32 a[4] = {1, 2, 3, 0}, b[4] = {-2, 0.5f, 4, 0};
    gRotateV(a, b);
    f32 out[4];
    gCalcVector(a, out);
    // A rotation keeps length, so a lands on b's direction with its own length: sqrt(14) / 4.5 is
    // about 0.831, giving roughly (-1.66, 0.42, 3.33).
    const f32 k = std::sqrt(14.0f) / std::sqrt(20.25f);
    expect_vec(out, {b[0] * k, b[1] * k, b[2] * k});
}

TEST_F(GMath, LookAtPutsPointsInFrontAtNegativeZ) {
    const f32 eye[4] = {0, 0, 0, 1}, target[4] = {0, 0, 10, 1};
    gLookAt(eye, target);
    f32 out[4];
    gCalcPoint(target, out);
    expect_vec(out, {0, 0, -10, 1});
    const f32 left[4] = {-1, 0, 10, 1};
    gCalcPoint(left, out);
    EXPECT_NEAR(out[0], 1.0f, kTol);

    // A moved camera with its own up direction keeps the same conventions.
    gUnitMatrix();
    const f32 eye2[4] = {5, 5, 5, 1}, target2[4] = {5, 5, -5, 1}, up[4] = {1, 0, 0, 0};
    gLookAtUp(eye2, target2, up);
    // Relative to the eye this is (1, 0, -5): 1 along the chosen up axis becomes view y, and 5
    // ahead becomes view z -5.
    const f32 p[4] = {6, 5, 0, 1};  // up of the camera, in front
    gCalcPoint(p, out);
    expect_vec(out, {0, 1, -5, 1});

    // Looking along up: the side axes degrade to zero, never to a fault.
    gUnitMatrix();
    const f32 above[4] = {0, 10, 0, 1};
    gLookAt(eye, above);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_TRUE(std::isfinite(gMatrixStack.current[i][j]));
    // The depth axis survives even without side axes: each unit of world y still adds -1 to view
    // z.
    EXPECT_NEAR(gMatrixStack.current[1][2], -1.0f, kTol);
}

TEST_F(GMath, ViewMatrixUpVectorLooksForwardAlongPositiveZ) {
    sceVu0FMATRIX view, vs_out, vc_out, vs, vc;
    sceVu0FVECTOR fwd;
    sceVu0UnitMatrix(vs);
    sceVu0UnitMatrix(vc);
    vs[3][0] = 100;  // acts after the view
    vc[0][0] = 2;
    const f32 eye[4] = {0, 0, 0, 1}, at[4] = {0, 0, 10, 1}, up[4] = {0, 1, 0, 0};
    cpVu0ViewMatrixUpVector(view, vs_out, vc_out, fwd, vs, vc, eye, at, up);
    expect_vec(fwd, {0, 0, 1, 1});
    f32 out[4];
    const f32 p[4] = {1, 2, 10, 1};
    sceVu0ApplyMatrix(out, view, p);
    // x right (world +x lies to the left when looking along +z), y down, z forward.
    expect_vec(out, {-1, -2, 10, 1});
    sceVu0ApplyMatrix(out, vs_out, p);
    // The view gives x = -1 and the shift then adds 100, making 99. Shifting before the view would
    // give -101.
    expect_vec(out, {99, -2, 10, 1});
    sceVu0ApplyMatrix(out, vc_out, p);
    expect_vec(out, {-2, -2, 10, 1});
}

TEST_F(GMath, InverseOfARigidMatrix) {
    gRotateAX(0x1234);
    gRotateAY(0x5678);
    gTranslate(3, -4, 5);
    sceVu0FMATRIX m, inv, prod;
    gGetMatrix(m);
    // gInvertMatrix overwrites its argument, so m stays intact for the product and for the
    // comparison with sceVu0InversMatrix.
    sceVu0CopyMatrix(inv, m);
    const f32 d = gInvertMatrix(inv);
    // The return value is built from two products of the 3x3 part, about 0.81 for these angles. Do
    // not read it as the full determinant, which is 1 for a rotation.
    EXPECT_NEAR(d, m[0][0] * m[1][1] * m[2][2] - m[0][2] * m[1][1] * m[2][0], kTol);
    sceVu0MulMatrix(prod, inv, m);  // m x inv
    expect_mat(prod, kIdentity);
    sceVu0FMATRIX vinv;
    sceVu0InversMatrix(vinv, m);
    expect_mat(vinv, inv);
    // Unchanged w of row 3 and D = 0 for a matrix without rotation.
    sceVu0FMATRIX z = {};
    z[3][3] = 2;
    EXPECT_EQ(gInvertMatrix(z), 0.0f);
    EXPECT_EQ(z[3][3], 2.0f);
}

TEST_F(GMath, ZeroVectorsNormaliseToZero) {
    f32 v[4] = {0, 0, 0, 3};
    EXPECT_EQ(gUnitVector(v), 0.0f);
    expect_vec(v, {0, 0, 0}, 0);
    f32 d[4] = {9, 9, 9, 9};
    EXPECT_EQ(gScaleUnitVector(d, v, 5.0f), 0.0f);
    expect_vec(d, {9, 9, 9, 9}, 0);  // left alone
    f32 n[4];
    const f32 p[4] = {1, 2, 3, 1};
    EXPECT_EQ(gUnitNormalVectorCCW(p, p, p, n), 0);
    expect_vec(n, {0, 0, 0}, 0);
    cpVu0Normalize(n, v);
    expect_vec(n, {0, 0, 0, 0}, 0);
    f32 w[4] = {3, 0, 4, 1};
    EXPECT_NEAR(gUnitVectorsd(w, n), 5.0f, kTol);
    expect_vec(n, {0.6f, 0, 0.8f});
    EXPECT_NEAR(gScaleUnitVector(d, w, 10.0f), 5.0f, kTol);
    // All four components are scaled by 10 / 5, so the input w of 1 becomes 2.
    expect_vec(d, {6, 0, 8, 2});
    const f32 a[4] = {0, 0, 0, 1}, b[4] = {1, 0, 0, 1}, c[4] = {1, 1, 0, 1};
    EXPECT_EQ(gUnitNormalVectorCCW(a, b, c, n), 1);
    expect_vec(n, {0, 0, 1});  // counter-clockwise seen from +z
}

TEST_F(GMath, ScalarHelpers) {
    EXPECT_EQ(gSin(0x8000), 0.0f);
    EXPECT_EQ(gCos(0x4000), 0.0f);
    EXPECT_EQ(gCos(0xC000), 0.0f);
    // Angles wrap at 0x10000, so 0x18000 is the same angle as 0x8000.
    EXPECT_EQ(gSin(0x18000), gSin(0x8000));
    EXPECT_NEAR(gSin(0x4000), 1.0f, kTol);
    EXPECT_NEAR(gTan(0x2000), 1.0f, kTol);
    EXPECT_NEAR(Angle2RadianClamp(0xC000), -1.5707964f, kTol);
    // The angle is read as signed 16 bits, so a half turn comes out as -pi, whereas gArcTan2(0,
    // -1) below gives +32768. That value does not fit in a signed 16-bit variable.
    EXPECT_NEAR(Angle2RadianClamp(0x8000), -3.1415927f, kTol);

    struct A { f32 y, x; s32 want; };
    const A atan2_cases[] = {{0, -1, 32768}, {-1, 0, -16384}, {1, 0, 16384}, {0, 1, 0}, {1, 1, 8192}};
    for (const A& c : atan2_cases) EXPECT_EQ(gArcTan2(c.y, c.x), c.want) << c.y << "," << c.x;
    EXPECT_EQ(gArcSin(1.0f), 16384);
    EXPECT_EQ(gArcCos(-1.0f), 32768);
    EXPECT_EQ(gArcTan(-1.0f), -8192);
    // Rounded just past the range: the arc of the nearest end.
    EXPECT_EQ(gArcCos(1.0000001f), 0);
    // The literal is the nearest float beyond -1. A plain arc cosine gives NaN there, which has no
    // defined conversion to an integer angle.
    EXPECT_EQ(gArcCos(-1.0000001f), 32768);
    EXPECT_EQ(gArcSin(1.0000001f), 16384);
    EXPECT_EQ(gArcSin(-1.0000001f), -16384);

    struct R { f32 x, up, off; };
    // gRoundUp moves away from zero and gRoundOff towards it, so -1.5 gives -2 and -1. Whole
    // numbers stay as they are.
    const R rounds[] = {{1.2f, 2, 1}, {2.0f, 2, 2}, {-1.5f, -2, -1}, {-1.7f, -2, -1}, {0, 0, 0}};
    for (const R& c : rounds) {
        EXPECT_EQ(gRoundUp(c.x), c.up) << c.x;
        EXPECT_EQ(gRoundOff(c.x), c.off) << c.x;
    }
    // The root is taken of the magnitude, so a negative input gives 2 here and not NaN.
    EXPECT_EQ(gSqrt(-4.0f), 2.0f);
    EXPECT_EQ(gAbsSqrt(-9.0f), 3.0f);
    EXPECT_EQ(gAbs(-2.5f), 2.5f);
    EXPECT_NEAR(gPow(2.0f, 10.0f), 1024.0f, kTol);
}

TEST_F(GMath, PerspectiveFromTheFieldOfView) {
    struct P { s32 angle; f32 d; };
    for (const P& c : {P{7464, 599.1f}, P{4096, 1126.1f}, P{9102, 480.4f}}) {
        nlPerspective(c.angle, 1.3333334f, 1.01f, 12000.0f);
        EXPECT_NEAR(view_block.screen_distance, c.d, 0.05f) << c.angle;
        nlPerspectiveDC(c.angle);
        EXPECT_NEAR(view_block.screen_distance, c.d, 0.05f) << c.angle;
    }
}

TEST_F(GMath, MatrixQueriesAndLoads) {
    gRotateAZ(0x4000);
    gTranslate(1, 2, 3);
    f32 m9[9];
    gGetMatrix33(m9);
    expect_vec(m9, {0, 1, 0, -1, 0, 0, 0, 0, 1}, 0);
    sceVu0FMATRIX m;
    // The filler 7 shows which elements the 3x3 read leaves alone: the w column and row 3 must
    // still hold it.
    for (auto& r : m)
        for (auto& x : r) x = 7;
    gGetMatrix33on44(m);
    EXPECT_EQ(m[0][3], 7.0f);
    EXPECT_EQ(m[3][0], 7.0f);
    EXPECT_EQ(m[0][1], 1.0f);
    gLoadMatrix33on44(m);
    EXPECT_EQ(gMatrixStack.current[0][3], 0.0f);
    f32 t[4] = {0, 0, 0, 5};
    gGetTranslate(t);
    // The move (1, 2, 3) goes through the rotated rows: 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0,
    // 0, 1) = (-2, 1, 3). The caller's w of 5 is kept, and the 3x3 load has left the translation
    // in place.
    expect_vec(t, {-2, 1, 3, 5});
    const f32 nt[4] = {4, 5, 6, 9};
    gSetTranslate(nt);
    expect_vec(gMatrixStack.current[3], {4, 5, 6, 1});
    gPushMatrix(nullptr);
    gUnitMatrix();
    // Reloads the saved matrix without popping it, so the depth stays 1.
    gGetPushedMatrix(nullptr);
    expect_vec(gMatrixStack.current[3], {4, 5, 6, 1});
    EXPECT_EQ(gMatrixStack.desc[1].depth, 1);
    const f32 v[4] = {1, 0, 0, 1};
    f32 out[4];
    gCalcVector(v, out);
    expect_vec(out, {0, 1, 0, 0});  // no translation
}

TEST_F(GMath, RotMatrixXYZAndScaleMatrix) {
    sceVu0FMATRIX s, out;
    sceVu0UnitMatrix(s);
    s[3][0] = 10;
    // These angles are in radians, unlike the integer angles of the gRotate calls. Turning about Z
    // first would send (0, 1, 0) to (-1, 0, 0), so the result below also fixes the order.
    const f32 rot[4] = {1.5707964f, 0, 1.5707964f, 0};
    cpVu0RotMatrixXYZ(out, s, rot);
    // X first: (0, 1, 0) -> (0, 0, 1); then Z leaves it; translation turned as well.
    const f32 p[4] = {0, 1, 0, 0};
    f32 r[4];
    sceVu0ApplyMatrix(r, out, p);
    expect_vec(r, {0, 0, 1, 0});
    expect_vec(out[3], {0, 10, 0, 1});
    const f32 sc[4] = {2, 3, 4, 5};
    cpVu0RotMatrixXYZ(s, s, rot);  // out may be S
    expect_mat(s, out);
    cpVu0ScaleMatrix(out, s, sc);
    // Each of rows 0 to 2 is multiplied whole, w included, by its own factor. Row 3 stays
    // unscaled, even though sc[3] is 5.
    expect_vec(out[2], {s[2][0] * 4, s[2][1] * 4, s[2][2] * 4, s[2][3] * 4});
    expect_vec(out[3], {s[3][0], s[3][1], s[3][2], s[3][3]});
}

}  // namespace
