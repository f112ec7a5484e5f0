// The VU0 matrix and vector calls of the console's vector-unit library, as
// plain float code with the library's operand order and conventions.
//
// Conventions (those of the console library):
// - A matrix is four 16-byte rows m[0]..m[3]. Points are row vectors: applying
//   a matrix M to a point p gives p.x*m[0] + p.y*m[1] + p.z*m[2] + p.w*m[3]
//   (m[3] is the translation). The library's own documentation writes the same
//   thing as "column vectors, M * v" with the rows stored as columns.
// - sceVu0MulMatrix(m0, m1, m2) sets m0 := m2 x m1 as row arrays (in the
//   library's words "m0 = m1 * m2"): row i of m0 is row i of m2 applied to m1,
//   so a point goes through m2 first and m1 after.
// - sceVu0ApplyMatrix(v0, m, v1) sets v0 := v1 x m (row vector).
// - Output arguments come first; outputs may alias inputs.
// - Float-to-int conversions truncate toward zero and saturate to the s32
//   range as the vector unit does; the unit has no infinities or NaNs, so a
//   value with the all-ones exponent counts as the largest value of its sign.
#pragma once
#include "platform/types.h"

typedef f32 sceVu0FVECTOR[4] __attribute__((aligned(16)));
typedef f32 sceVu0FMATRIX[4][4] __attribute__((aligned(16)));
typedef s32 sceVu0IVECTOR[4] __attribute__((aligned(16)));

// Resets VU0 (it keeps no state of its own here).
void sceVpu0Reset();

// m0 := identity.
void sceVu0UnitMatrix(sceVu0FMATRIX m0);
// m0 := m1.
void sceVu0CopyMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1);
// v0 := v1 (four components).
void sceVu0CopyVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1);
// v0 := v1 + v2, v1 - v2, v1 * v2 (component by component, four components).
void sceVu0AddVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2);
void sceVu0SubVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2);
void sceVu0MulVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, const sceVu0FVECTOR v2);
// v0 := v1 * t (four components).
void sceVu0ScaleVector(sceVu0FVECTOR v0, const sceVu0FVECTOR v1, f32 t);
// x*x' + y*y' + z*z' (w is not read).
f32 sceVu0InnerProduct(const sceVu0FVECTOR v0, const sceVu0FVECTOR v1);
// v0 := v1 x m0 (row vector times matrix, four components).
void sceVu0ApplyMatrix(sceVu0FVECTOR v0, const sceVu0FMATRIX m0, const sceVu0FVECTOR v1);
// m0 := m2 x m1 (row arrays): m2 acts first. See the note above.
void sceVu0MulMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, const sceVu0FMATRIX m2);
// m0 := transpose of m1.
void sceVu0TransposeMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1);
// m0 := inverse of m1, for m1 made of a rotation (rows 0-2, w 0) and a
// translation (row 3): rows 0-2 become the transposed rotation and row 3 the
// translation taken back through it. No division takes place, so the result
// is the inverse only for orthonormal rotations, as with the library's call.
void sceVu0InversMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1);
// m0 := m1 followed by a translation: row 3's x, y, z gain tv's x, y, z.
void sceVu0TransMatrix(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, const sceVu0FVECTOR tv);
// m0 := m1 followed by a right-handed rotation of rz radians about Z
// (m0 := m1 x RotZ with RotZ rows (c, s, 0, 0), (-s, c, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1)).
void sceVu0RotMatrixZ(sceVu0FMATRIX m0, const sceVu0FMATRIX m1, f32 rz);
// v0 := v1 as integers (FTOI0) or as 28.4 fixed point (FTOI4, v1 * 16).
void sceVu0FTOI0Vector(sceVu0IVECTOR v0, const sceVu0FVECTOR v1);
void sceVu0FTOI4Vector(sceVu0IVECTOR v0, const sceVu0FVECTOR v1);

// One saturating conversion as the vector unit does it (exposed for tests and
// for callers that convert a single value the same way).
s32 vu0_ftoi(f32 value);
