// The order of matrix products. Every transform T composed onto the current
// matrix M must give T x M (T acts in M's local frame, first), and every
// helper that turns a frame must turn it about axes taken in that frame.
// From the identity both orders agree, so these tests start from turned,
// scaled and moved matrices, and each case checks that the other order
// would have given something else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "math_test_util.h"

namespace {

struct Mat {
    f32 m[4][4];
};

Mat product(const f32 (*a)[4], const f32 (*b)[4]) {
    Mat r{};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++) r.m[i][j] += a[i][k] * b[k][j];
    return r;
}

f32 distance(const f32 (*a)[4], const f32 (*b)[4]) {
    f32 d = 0;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) d = std::max(d, std::fabs(a[i][j] - b[i][j]));
    return d;
}

// Right-handed turn by t radians about the unit axis (x, y, z), for row
// vectors (p x R turns p).
Mat turn(f32 x, f32 y, f32 z, f32 t) {
    const f32 c = std::cos(t), s = std::sin(t), k = 1 - c;
    return {{{c + x * x * k, x * y * k + z * s, x * z * k - y * s, 0},
             {x * y * k - z * s, c + y * y * k, y * z * k + x * s, 0},
             {x * z * k + y * s, y * z * k - x * s, c + z * z * k, 0},
             {0, 0, 0, 1}}};
}

// A start that is far from the identity: turned about a slanted axis, scaled
// unevenly and moved.
Mat start_matrix() {
    Mat r = turn(1.0f / 3, 2.0f / 3, 2.0f / 3, 0.7f);
    const f32 scale[3] = {1.5f, 0.75f, 2.0f};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r.m[i][j] *= scale[i];
    r.m[3][0] = 4;
    r.m[3][1] = -3;
    r.m[3][2] = 7;
    return r;
}

class Order : public ::testing::Test {
protected:
    void SetUp() override {
        N_InitMatrix();
        gUnitMatrix();
    }
    Mat current() {
        Mat r;
        gGetMatrix(r.m);
        return r;
    }
};

TEST_F(Order, EveryTransformActsBeforeWhatTheMatrixHolds) {
    const f32 k = kAngleToRadian;
    const Mat rx = {{{1, 0, 0, 0}, {0, std::cos(0x1234 * k), std::sin(0x1234 * k), 0},
                     {0, -std::sin(0x1234 * k), std::cos(0x1234 * k), 0}, {0, 0, 0, 1}}};
    const Mat ry = {{{std::cos(-0x2345 * k), 0, -std::sin(-0x2345 * k), 0}, {0, 1, 0, 0},
                     {std::sin(-0x2345 * k), 0, std::cos(-0x2345 * k), 0}, {0, 0, 0, 1}}};
    const Mat rz = {{{std::cos(0x0ABC * k), std::sin(0x0ABC * k), 0, 0},
                     {-std::sin(0x0ABC * k), std::cos(0x0ABC * k), 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const Mat quarter_y = {{{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}};
    const Mat about_axis = turn(2.0f / 3, -2.0f / 3, 1.0f / 3, 0x1800 * k);
    const Mat moved = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, -4, 5, 1}}};
    const Mat scaled = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}};
    static const sceVu0FMATRIX general = {{0.2f, 1.1f, -0.4f, 0}, {0.9f, -0.3f, 0.5f, 0}, {-0.6f, 0.4f, 1.3f, 0},
                                          {2, 1, -1, 1}};
    struct Case {
        const char* name;
        std::function<void()> apply;
        const Mat* alone;   // T as it must be on its own (nullptr: taken from the identity)
    } cases[] = {
        {"gRotateAX", [] { gRotateAX(0x1234); }, &rx},
        {"gRotateAY", [] { gRotateAY(-0x2345); }, &ry},
        {"gRotateAZ", [] { gRotateAZ(0x0ABC); }, &rz},
        {"gRotateAY quarter turn", [] { gRotateAY(0x4000); }, &quarter_y},
        {"gRotate",
         [] {
             f32 axis[4] = {2, -2, 1, 0};
             gRotate(axis, 0x1800);
         },
         &about_axis},
        {"gTranslate", [] { gTranslate(3, -4, 5); }, &moved},
        {"gTranslateV",
         [] {
             const f32 v[4] = {3, -4, 5, 0};
             gTranslateV(v);
         },
         &moved},
        {"gScale", [] { gScale(2, 3, 0.5f); }, &scaled},
        {"gMultiMatrix", [] { gMultiMatrix(general); }, reinterpret_cast<const Mat*>(general)},
        {"gRotateV",
         [] {
             const f32 from[4] = {1, 2, 3, 0}, to[4] = {-2, 0.5f, 4, 0};
             gRotateV(from, to);
         },
         nullptr},
        {"gLookAt",
         [] {
             const f32 eye[4] = {1, 2, 3, 1}, target[4] = {-4, 0, 9, 1};
             gLookAt(eye, target);
         },
         nullptr},
        {"gLookAtUp",
         [] {
             const f32 eye[4] = {1, 2, 3, 1}, target[4] = {-4, 0, 9, 1}, up[4] = {0.3f, 1, 0.2f, 0};
             gLookAtUp(eye, target, up);
         },
         nullptr},
    };
    const Mat m0 = start_matrix();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        gUnitMatrix();
        c.apply();
        const Mat t = current();
        if (c.alone) expect_mat(t.m, c.alone->m, 2e-5f);
        gLoadMatrix(m0.m);
        c.apply();
        const Mat got = current();
        const Mat want = product(t.m, m0.m), swapped = product(m0.m, t.m);
        expect_mat(got.m, want.m, 2e-4f);
        EXPECT_GT(distance(want.m, swapped.m), 0.1f) << "this case cannot tell the two orders apart";
    }
}

// Transforms in a row: each one acts before those already applied, so the
// last one given acts first on a point.
TEST_F(Order, ASequenceAppliesTheLastTransformFirst) {
    const Mat m0 = start_matrix();
    gLoadMatrix(m0.m);
    gTranslate(1, 2, 3);
    gRotateAX(0x2000);
    gRotateAZ(0x1000);
    const f32 p[4] = {1, 0, 0, 1};
    f32 out[4];
    gCalcPoint(p, out);
    // By hand: RotZ first ((1,0,0) -> (c, s, 0)), then RotX, then the move,
    // then the start matrix.
    const f32 k = kAngleToRadian;
    f32 q[4] = {std::cos(0x1000 * k), std::sin(0x1000 * k), 0, 1};
    const f32 y = q[1] * std::cos(0x2000 * k), z = q[1] * std::sin(0x2000 * k);
    q[1] = y + 2;
    q[2] = z + 3;
    q[0] += 1;
    f32 want[4] = {};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) want[j] += q[i] * m0.m[i][j];
    expect_vec(out, {want[0], want[1], want[2], 1}, 2e-4f);
}

// cpVu0RotMatrixXYZ turns after S, X first: S x RotX x RotY x RotZ.
TEST_F(Order, RotMatrixXYZTurnsAfterTheGivenMatrix) {
    const s32 ax = 0x0900, ay = -0x1700, az = 0x2200;
    Mat r[3];
    void (*rot[3])(s32) = {gRotateAX, gRotateAY, gRotateAZ};
    const s32 angles[3] = {ax, ay, az};
    for (int i = 0; i < 3; i++) {
        gUnitMatrix();
        rot[i](angles[i]);
        r[i] = current();
    }
    const Mat m0 = start_matrix();
    const f32 radians[4] = {ax * kAngleToRadian, ay * kAngleToRadian, az * kAngleToRadian, 0};
    sceVu0FMATRIX out;
    cpVu0RotMatrixXYZ(out, m0.m, radians);
    Mat m0x = product(m0.m, r[0].m), m0xy = product(m0x.m, r[1].m), want = product(m0xy.m, r[2].m);
    expect_mat(out, want.m, 2e-4f);
    Mat zy = product(r[2].m, r[1].m), zyx = product(zy.m, r[0].m), other = product(zyx.m, m0.m);
    EXPECT_GT(distance(want.m, other.m), 0.1f);
}

// The frame helpers on a turned frame: a point and a vector come back in the
// frame's own axes; turning Y or Z onto a direction turns about the axis
// perpendicular to both and keeps the origin; turning halfway goes halfway.
TEST_F(Order, FrameHelpersWorkInTheTurnedFrame) {
    Mat a = turn(1.0f / 3, 2.0f / 3, 2.0f / 3, 0.7f);
    a.m[3][0] = 4;
    a.m[3][1] = -3;
    a.m[3][2] = 7;
    const f32 local[4] = {1, -2, 0.5f, 1};
    f32 world[4] = {}, back[4];
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) world[j] += local[i] * a.m[i][j];
    CalcLocalPoint(a.m, world, back);
    expect_vec(back, {1, -2, 0.5f, 1});
    const f32 dir[4] = {1, -2, 0.5f, 0};
    f32 wdir[4] = {}, ldir[4];
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) wdir[j] += dir[i] * a.m[i][j];
    CalcLocalVector(a.m, wdir, ldir);
    expect_vec(ldir, {1, -2, 0.5f, 0});

    const f32 v[4] = {0.5f, -1, 2, 0};
    const f32 vlen = std::sqrt(gInnerProduct(v, v));
    for (int row : {1, 2}) {
        SCOPED_TRACE(row == 1 ? "CalcMatrixVecY" : "CalcMatrixVecZ");
        sceVu0FMATRIX out;
        if (row == 1) CalcMatrixVecY(a.m, v, out);
        else CalcMatrixVecZ(a.m, v, out);
        expect_vec(out[row], {v[0] / vlen, v[1] / vlen, v[2] / vlen}, 2e-4f);
        expect_vec(out[3], {4, -3, 7, 1});
        // The least turn: the axis it turned about (old row x v) keeps its
        // components in every row.
        f32 axis[4];
        gOuterProduct(a.m[row], v, axis);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(gInnerProduct(out[i], axis), gInnerProduct(a.m[i], axis), 2e-3f);
    }

    Mat b = turn(0, 0.6f, 0.8f, 1.2f);
    sceVu0FMATRIX mid;
    CalcMidMatrix(a.m, b.m, mid, 1.0f);
    for (int i = 0; i < 3; i++) expect_vec(mid[i], {b.m[i][0], b.m[i][1], b.m[i][2]}, 2e-3f);
    expect_vec(mid[3], {4, -3, 7, 1});
    CalcMidMatrix(a.m, b.m, mid, 0.5f);
    const f32 whole = std::acos(gInnerProduct(a.m[2], b.m[2]));
    EXPECT_NEAR(std::acos(gInnerProduct(mid[2], a.m[2])), whole / 2, 2e-3f);
    EXPECT_NEAR(std::acos(gInnerProduct(mid[2], b.m[2])), whole / 2, 2e-3f);
    EXPECT_EQ(CalcMidMatrixAng(a.m, b.m, mid, 0x400), 0);
    EXPECT_NEAR(std::acos(gInnerProduct(mid[2], a.m[2])), 0x400 * kAngleToRadian, 2e-3f);
    EXPECT_NEAR(std::acos(gInnerProduct(mid[2], b.m[2])), whole - 0x400 * kAngleToRadian, 2e-3f);
}

}  // namespace
