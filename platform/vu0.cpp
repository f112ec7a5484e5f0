/*
 * Vector and matrix arithmetic on plain floats. Operations whose elements depend on several input
 * elements (apply, multiply, transpose, inverse) build the result in a local array and copy it out
 * last, which is what lets the output be one of the inputs. Component-wise calls write directly,
 * since element i reads only element i. The Z rotation goes through the matrix product, and both
 * FTOI calls go through vu0_ftoi.
 */
#include "platform/vu0.h"

#include <cmath>
#include <cstring>

void sceVu0UnitMatrix(sceVu0FMATRIX m0) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m0[i][j] = i == j ? 1.0f : 0.0f;
}

void sceVu0CopyMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1) {
    // memmove, because m0 may be m1 and memcpy does not allow overlap.
    std::memmove(m0, m1, sizeof(sceVu0FMATRIX));
}

void sceVu0CopyVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1) {
    std::memmove(v0, v1, sizeof(sceVu0FVECTOR));
}

void sceVu0AddVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2) {
    for (int i = 0; i < 4; i++) v0[i] = v1[i] + v2[i];
}

void sceVu0SubVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2) {
    for (int i = 0; i < 4; i++) v0[i] = v1[i] - v2[i];
}

void sceVu0MulVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2) {
    for (int i = 0; i < 4; i++) v0[i] = v1[i] * v2[i];
}

void sceVu0ScaleVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, f32 t) {
    for (int i = 0; i < 4; i++) v0[i] = v1[i] * t;
}

f32 sceVu0InnerProduct(const sceVu0FVECTOR v0, const sceVu0FVECTOR v1) {
    return v0[0] * v1[0] + v0[1] * v1[1] + v0[2] * v1[2];
}

void sceVu0ApplyMatrix(sceVu0FVECTOR v0, const sceVu0FMATRIX m0, const sceVu0FVECTOR v1) {
    f32 r[4];
    // With v1 = (0, 0, 0, 1) only row 3 remains, so the origin lands on the translation; with w =
    // 0 the translation drops out.
    for (int j = 0; j < 4; j++) r[j] = v1[0] * m0[0][j] + v1[1] * m0[1][j] + v1[2] * m0[2][j] + v1[3] * m0[3][j];
    std::memcpy(v0, r, sizeof r);
}

void sceVu0MulMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, const sceVu0FMATRIX m2) {
    f32 r[4][4];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r[i][j] = m2[i][0] * m1[0][j] + m2[i][1] * m1[1][j] + m2[i][2] * m1[2][j] + m2[i][3] * m1[3][j];
    std::memcpy(m0, r, sizeof r);
}

void sceVu0TransposeMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1) {
    f32 r[4][4];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) r[i][j] = m1[j][i];
    std::memcpy(m0, r, sizeof r);
}

void sceVu0InversMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1) {
    f32 r[4][4];
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) r[i][j] = m1[j][i];
        r[i][3] = 0.0f;
    }
    const f32* t = m1[3];
    // Undoes p x R + t as p x R' - t x R', R' being the transpose. A quarter turn with rows (0, 1,
    // 0), (-1, 0, 0), (0, 0, 1) and t = (5, 0, 0) gives row 3 = (0, 5, 0).
    for (int j = 0; j < 3; j++) r[3][j] = -(t[0] * m1[j][0] + t[1] * m1[j][1] + t[2] * m1[j][2]);
    r[3][3] = 1.0f;
    std::memcpy(m0, r, sizeof r);
}

void sceVu0TransMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, const sceVu0FVECTOR tv) {
    // Taken before the copy, because tv may be a row of m0 that the copy overwrites.
    f32 t[3] = {tv[0], tv[1], tv[2]};
    sceVu0CopyMatrix(m0, m1);
    for (int j = 0; j < 3; j++) m0[3][j] += t[j];
}

void sceVu0RotMatrixZ(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, f32 rz) {
    const f32 c = std::cos(rz), s = std::sin(rz);
    sceVu0FMATRIX rot;
    sceVu0UnitMatrix(rot);
    rot[0][0] = c;
    rot[0][1] = s;
    rot[1][0] = -s;
    rot[1][1] = c;
    sceVu0MulMatrix(m0, rot, m1);
}

s32 vu0_ftoi(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, 4);
    const bool negative = (bits >> 31) != 0;
    // Tested on the bits first: a NaN fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if ((bits & 0x7F800000u) == 0x7F800000u) return negative ? INT32_MIN : INT32_MAX;
    // INT32_MAX has no exact float, so the bound is 2^31; the next float below it, 2147483520,
    // still fits.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return s32(value);  // truncates toward zero
}

void sceVu0FTOI0Vector(sceVu0IVECTOR v0, const sceVu0FVECTOR v1) {
    for (int i = 0; i < 4; i++) v0[i] = vu0_ftoi(v1[i]);
}

void sceVu0FTOI4Vector(sceVu0IVECTOR v0, const sceVu0FVECTOR v1) {
    // For example 1.53125 becomes 24.5 and then 24. A finite value whose product overflows becomes
    // an infinity, which vu0_ftoi saturates as well.
    for (int i = 0; i < 4; i++) {
        u32 bits;
        std::memcpy(&bits, &v1[i], 4);
        // A value with the all-ones exponent stays the largest of its sign.
        v0[i] = (bits & 0x7F800000u) == 0x7F800000u ? vu0_ftoi(v1[i]) : vu0_ftoi(v1[i] * 16.0f);
    }
}

void sceVpu0Reset() {}
