// Helpers of the tests that build a small 3D scene: a checker picture and
// plain row-vector matrix arithmetic done apart from the code under test.
#pragma once
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/types.h"
#include "tools/lib/tim2_write.h"

namespace kxtest {

// A 64 x 64 32-bit picture of 8 x 8 checks in two colours (R lowest),
// shaded from left to right.
inline std::vector<u8> checker(u32 a, u32 b) {
    kxtools::Tim2Picture p;
    p.type = kxtools::TIM2_32;
    p.width = p.height = 64;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            const u32 c = ((x / 8 + y / 8) & 1) ? a : b;
            const u32 k = 160 + x * 95 / 63;   // 160 to 255 across
            for (int i = 0; i < 3; i++) p.pixels.push_back(u8(((c >> (8 * i)) & 0xff) * k / 255));
            p.pixels.push_back(0x80);
        }
    p.level_bytes = {u32(p.pixels.size())};
    return kxtools::tim2_write(p);
}

inline void unit_matrix(f32 (*m)[4]) {
    std::memset(m, 0, 64);
    for (int i = 0; i < 4; i++) m[i][i] = 1.0f;
}

// A turn about y by a, then the translation t.
inline void place_matrix(f32 (*m)[4], f32 a, f32 tx, f32 ty, f32 tz) {
    unit_matrix(m);
    m[0][0] = std::cos(a);
    m[0][2] = -std::sin(a);
    m[2][0] = std::sin(a);
    m[2][2] = std::cos(a);
    m[3][0] = tx;
    m[3][1] = ty;
    m[3][2] = tz;
}

// out = a x b (row vectors: a acts first).
inline void mul(f32 (*out)[4], const f32 (*a)[4], const f32 (*b)[4]) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            f32 s = 0;
            for (int k = 0; k < 4; k++) s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

inline void normalise(f32* v) {
    const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; i++) v[i] /= l;
}

inline f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace kxtest
