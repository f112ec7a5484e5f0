/*
 * Checks the sceVu0 matrix and vector functions and the float-to-integer conversions. Points are
 * row vectors, with the translation in row 3, so the operand order of a product decides which
 * transform a point meets first. The matrix tests apply products to a point or multiply by an
 * inverse, rather than compare whole stored products.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math_test_util.h"
#include "platform/vu0.h"

namespace {

TEST(Vu0, OperandOrderOfMulAndApply) {
    // a: translate by (1, 0, 0); b: quarter turn about Z. MulMatrix(m, a, b)
    // is b x a: the point goes through b first.
    sceVu0FMATRIX a, b, m;
    sceVu0UnitMatrix(a);
    a[3][0] = 1;
    sceVu0UnitMatrix(b);
    // The source and destination are the same matrix here, as in the later calls that build m step
    // by step.
    sceVu0RotMatrixZ(b, b, 1.5707964f);
    sceVu0MulMatrix(m, a, b);
    const sceVu0FVECTOR p = {1, 0, 0, 1};
    sceVu0FVECTOR out;
    sceVu0ApplyMatrix(out, m, p);
    expect_vec(out, {1, 1, 0, 1});  // turned to (0, 1, 0), then moved by +x
    sceVu0MulMatrix(m, b, a);
    sceVu0ApplyMatrix(out, m, p);
    expect_vec(out, {0, 2, 0, 1});  // moved to (2, 0, 0), then turned
    // In place.
    sceVu0MulMatrix(a, a, b);
    sceVu0ApplyMatrix(out, a, p);
    expect_vec(out, {1, 1, 0, 1});
}

TEST(Vu0, TransposeInverseAndTranslate) {
    sceVu0FMATRIX m, inv, t, prod;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixZ(m, m, 0.7f);
    // The w of 9 must not reach the matrix: row 3 still ends in 1.
    const sceVu0FVECTOR tv = {3, 4, 5, 9};
    sceVu0TransMatrix(m, m, tv);
    expect_vec(m[3], {3, 4, 5, 1});
    sceVu0InversMatrix(inv, m);
    sceVu0MulMatrix(prod, inv, m);
    const f32 id[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    expect_mat(prod, id);
    sceVu0TransposeMatrix(t, m);
    EXPECT_EQ(t[0][3], m[3][0]);
    EXPECT_EQ(t[1][0], m[0][1]);
}

// Small integers and halves are exact in f32, so tolerance 0 is right. The inner product is 5 + 12
// + 21 = 38; including w would make it 70.
TEST(Vu0, VectorOps) {
    const sceVu0FVECTOR a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
    sceVu0FVECTOR v;
    sceVu0AddVector(v, a, b);
    expect_vec(v, {6, 8, 10, 12}, 0);
    sceVu0SubVector(v, a, b);
    expect_vec(v, {-4, -4, -4, -4}, 0);
    sceVu0MulVector(v, a, b);
    expect_vec(v, {5, 12, 21, 32}, 0);
    sceVu0ScaleVector(v, a, 0.5f);
    expect_vec(v, {0.5f, 1, 1.5f, 2}, 0);
    EXPECT_EQ(sceVu0InnerProduct(a, b), 38.0f);  // w not read
    sceVu0CopyVector(v, b);
    expect_vec(v, {5, 6, 7, 8}, 0);
}

TEST(Vu0, FloatToIntSaturates) {
    const f32 inf = std::numeric_limits<f32>::infinity();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // i0 is the plain integer and i4 the value with four fraction bits, both cut toward zero: 1.9
    // * 16 = 30.4 gives 30, and -1.9 gives -1 and -30. 2e8 * 16 = 3.2e9 exceeds INT32_MAX, so only
    // i4 saturates. A NaN goes to the limit chosen by its sign.
    struct C { f32 in; s32 i0; s32 i4; };
    const C cases[] = {
        {1.9f, 1, 30},
        {-1.9f, -1, -30},
        {0.03f, 0, 0},
        {3e9f, INT32_MAX, INT32_MAX},
        {-3e9f, INT32_MIN, INT32_MIN},
        {2e8f, 200000000, INT32_MAX},   // in range as an integer, not in 28.4
        {inf, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN},
        {nan, INT32_MAX, INT32_MAX},
        {-nan, INT32_MIN, INT32_MIN},
    };
    for (const C& c : cases) {
        const sceVu0FVECTOR v = {c.in, c.in, c.in, c.in};
        sceVu0IVECTOR r0, r4;
        sceVu0FTOI0Vector(r0, v);
        sceVu0FTOI4Vector(r4, v);
        // All four inputs are equal, so checking lane 0 of one result and lane 3 of the other
        // covers both ends of the vector.
        EXPECT_EQ(r0[0], c.i0) << c.in;
        EXPECT_EQ(r4[3], c.i4) << c.in;
    }
}

}  // namespace
