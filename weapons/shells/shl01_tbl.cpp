// The beam's parameter table, one row per beam weapon (a left and a right
// barrel are two rows). Rows that share every column but the bone, the
// muzzle and aim offsets and the launch angles are written as one group;
// the offsets and angles of the rows not fixed by the weapons' own data sit
// the shot on the test disc's unit figure (docs/shells.md).
#include <array>

#include "weapons/shells/shell.h"

namespace {

// Expands a compact list of row groups into the full beam parameter table at compile time. For
// each group build() copies the shared columns into every row the group spans, row_bone() settles
// the bone, and place() then fills the muzzle, angles and aim. The bone has to be set before
// place() runs, because the default muzzle is looked up by bone. Two single-row speed changes come
// last, since the loop would overwrite them. shl01.cpp reads the finished table by a shell's type
// when it launches, homes and flies the beam.
struct Group {
    s16 first, last;
    s8 bone;
    s16 hit_list;
    u16 kind, range;
    s16 cone;
    s8 delay, interval;
    s16 step;
    f32 end_range, homing_dist, speed, accel, max_speed, length, width;
};

// The groups run without a gap from row 0 to row 159. A row left out would stay all zero, and a
// row named twice would take the later group. A delay of 0 starts the homing timer at 0, so those
// beams fly straight. Kind 2 rows also need a range, because shl01_main fades them once they have
// flown farther than that, here 400.
constexpr Group kGroups[] = {
    {0, 0, 10, 0, 0, 0, 0x200, 1, 1, 0x40, 20, 600, 2.6f, 0.15f, 6.5f, 200, 1},
    {1, 1, 10, 0, 0, 0, 0x100, 1, 2, 0x40, 20, 600, 2.6f, 0.1f, 5.5f, 150, 1},
    {2, 2, 10, 0, 0, 0, 0x100, 1, 3, 0x40, 20, 600, 2.6f, 0.1f, 5.5f, 100, 1},
    {3, 3, 10, 0, 0, 0, 0x100, 1, 1, 0x40, 20, 600, 2.5f, 0.1f, 5.5f, 150, 1},
    {4, 4, 10, 0, 0, 0, 0x200, 1, 1, 0x40, 30, 600, 2.6f, 0.15f, 6.0f, 180, 1},
    {5, 6, 6, 0, 0, 0, 0x100, 1, 1, 0x20, 50, 400, 2.0f, 0.1f, 5.0f, 80, 1},
    {7, 7, 6, 0, 0, 0, 0x100, 1, 1, 0x40, 50, 400, 2.0f, 0.1f, 5.0f, 100, 1},
    {8, 8, 10, 0, 0, 0, 0x100, 1, 1, 0x40, 30, 400, 2.6f, 0.1f, 5.0f, 100, 1},
    {9, 16, 2, 0, 0, 0, 0x400, 1, 2, 0x40, 30, 1000, 2.6f, 0.15f, 6.0f, 200, 2},
    {17, 17, 2, 1, 0, 0, 0x3000, 5, 1, 0x80, 20, 1000, 4.0f, 0.15f, 6.0f, 200, 2},
    {18, 27, 6, 1, 0, 0, 0x200, 1, 1, 0x40, 20, 700, 2.6f, 0.15f, 6.5f, 200, 1},
    {28, 29, 12, 0, 0, 0, 0x200, 1, 1, 0x40, 20, 700, 2.6f, 0.1f, 5.5f, 100, 1},
    {30, 30, 11, 0, 0, 0, 0x200, 1, 16, 0x40, 20, 600, 2.6f, 0.1f, 5.5f, 100, 1},
    {31, 32, 23, 33, 0, 0, 0x100, 1, 1, 0x20, 40, 900, 2.0f, 0.1f, 5.0f, 200, 1},
    {33, 33, -1, 35, 1, 0, 0x100, 1, 1, 0x50, 80, 400, 2.0f, 0.1f, 5.0f, 80, 0.8f},
    {34, 39, -1, 42, 1, 0, 0x100, 1, 1, 0x40, 30, 700, 2.0f, 0.1f, 6.5f, 200, 3},
    {40, 40, 1, 50, 0, 0, 0x800, 1, 1, 0x40, 30, 700, 2.0f, 0.1f, 5.5f, 150, 2},
    {41, 68, 2, 43, 2, 400, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 2},
    {69, 69, -1, 44, 0, 0, 0, 1, 1, 0x40, 20, 1000, 4.0f, 0.1f, 10.0f, 400, 4},
    {70, 77, 23, 60, 0, 0, 0, 1, 16, 0x40, 50, 600, 2.0f, 0.1f, 5.5f, 200, 1},
    {78, 79, 19, 56, 0, 0, 0, 1, 1, 0x40, 20, 900, 4.0f, 0.05f, 6.0f, 100, 1},
    {80, 83, 11, 48, 0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 4},
    {84, 87, 15, 70, 0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 4},
    {88, 91, 10, 60, 0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 3},
    {92, 95, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 4},
    {96, 97, -1, 29, 0, 0, 0, 1, 1, 0x40, 20, 900, 4.0f, 0.05f, 6.0f, 100, 1},
    {98, 107, -1, 3, 1, 0, 0x200, 1, 1, 0x40, 20, 700, 2.6f, 0.15f, 6.5f, 200, 1},
    {108, 135, 2, 43, 2, 400, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 2},
    {136, 136, 11, 0, 0, 0, 0x200, 1, 16, 0x40, 20, 600, 2.6f, 0.1f, 5.5f, 100, 1},
    {137, 137, 10, 0, 0, 0, 0x100, 1, 2, 0x40, 20, 600, 2.0f, 0.1f, 6.0f, 180, 0.8f},
    {138, 138, 10, 0, 0, 0, 0x100, 1, 3, 0x40, 20, 600, 1.5f, 0.1f, 5.8f, 130, 0.8f},
    {139, 156, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 0.1f, 5.5f, 200, 4},
    {157, 158, 19, 68, 0, 0, 0, 1, 1, 0x40, 20, 900, 4.0f, 0.05f, 6.0f, 100, 1},
    {159, 159, -1, 18, 0, 0, 0x200, 1, 16, 0x40, 20, 600, 2.6f, 0.1f, 5.5f, 100, 1},
};

// Sine and cosine of the fans' angles (within a quarter turn of 0).
constexpr double taylor_sin(double x) {
    double term = x, sum = x;
    for (int n = 1; n < 12; n++) {
        // Each term is made from the one before: x, then -x^3/6, then x^5/120. Twelve terms are
        // ample for the angles used here, which stay below about 1.37 radians.
        term *= -x * x / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
constexpr double taylor_cos(double x) {
    double term = 1.0, sum = 1.0;
    for (int n = 1; n < 12; n++) {
        term *= -x * x / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// The bone of a row inside its group where the group names several.
constexpr s8 row_bone(const Group& g, int r) {
    const int i = r - g.first;
    // The cases are keyed by a group's first row, so a group that is split or moved without
    // changing its case falls back to its own bone column. Rows 70 and 71 get bone 23 and rows 76
    // and 77 bone 26; rows 139 to 143 get bones 1 to 5, and row 144 starts again at 1.
    switch (g.first) {
        case 5: return r == 5 ? 6 : 10;
        case 18: return r <= 22 ? 6 : 10;
        case 31: return r == 31 ? 23 : 24;
        case 70: return s8(23 + i / 2);
        case 80: return i < 2 ? 11 : 13;
        case 84: return i < 2 ? 15 : 17;
        case 88: return i < 2 ? 10 : 12;
        case 139: return s8(1 + i % 5);
        default: return g.bone;
    }
}

constexpr void set(f32* v, f32 x, f32 y, f32 z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = 1.0f;
}

// The offsets and angles of the rows the weapons' data fix; the others
// take shell_default_muzzle.
constexpr void place(Shl01Param& p, int r) {
    p.aim[3] = 0.0f;
    shell_default_muzzle(p.bone, p.muzzle, p.ang);
    if (r == 17) {
        set(p.muzzle, 0.0f, 14.3396f, 0.0f);
        p.ang[0] = 0;
    } else if (r == 69) {
        set(p.muzzle, 0.0f, 0.0f, 4.144f);
        p.ang[0] = 0;
    } else if (r >= 9 && r <= 16) {
        // Bit 0 of i picks the side and bit 1 the height; rows 13 to 16 repeat the four with the
        // opposite z and angle. Row 15 gives i = 6, so its muzzle is (6.448, 3.6517, -2.4557) and
        // its aim offset (4.448, -2.2758).
        const int i = r - 9;
        const f32 sx = (i & 1) ? -1.0f : 1.0f, sy = (i & 2) ? -1.0f : 1.0f;
        set(p.muzzle, 6.448f * sx, (i & 2) ? 3.6517f : 8.2034f, r <= 12 ? 2.4883f : -2.4557f);
        p.ang[0] = s16(r <= 12 ? 0x4000 : 0xc000);
        p.aim[0] = 4.448f * sx;
        p.aim[1] = 2.2758f * sy;
    } else if ((r >= 41 && r <= 68) || (r >= 108 && r <= 135)) {
        const int k = (r >= 108 ? r - 108 : r - 41);
        const int i = k % 14;
        // Fourteen rows fan out in steps of 0x888, about 12 degrees: i = 0 gives 14199 (78
        // degrees) and i = 13 gives -14193. The mask and the s16 cast bring negative angles back
        // as signed 16-bit values.
        const s32 ax = (0x3777 - 0x888 * i) & 0xffff;
        p.ang[0] = s16(ax);
        p.ang[2] = s16(k < 14 ? 0x4000 : 0xc000);
        // The factor is 2 pi / 65536, from 16-bit angle to radians. The muzzles lie on a circle of
        // radius 20, with x mirrored for the second fourteen: k = 0 sits near (4.2, 19.6) and k =
        // 14 near (-4.2, 19.6).
        const double a = double(s16(ax)) * 9.587379924285257e-5;
        set(p.muzzle, (k < 14 ? 20.0f : -20.0f) * f32(taylor_cos(a)), 20.0f * f32(taylor_sin(a)), 0.0f);
    }
}

constexpr std::array<Shl01Param, kShl01Rows> build() {
    std::array<Shl01Param, kShl01Rows> t{};
    for (const Group& g : kGroups)
        for (int r = g.first; r <= g.last; r++) {
            Shl01Param& p = t[std::size_t(r)];
            p.bone = row_bone(g, r);
            p.hit_list = g.hit_list;
            p.kind = g.kind;
            p.range = g.range;
            p.cone = g.cone;
            p.first = g.delay;
            p.interval = g.interval;
            p.step = g.step;
            p.end_range = g.end_range;
            p.homing_dist = g.homing_dist;
            p.speed = g.speed;
            p.accel = g.accel;
            p.max_speed = g.max_speed;
            p.max_length = g.length;
            p.width = g.width;
            place(p, r);
        }
    // Row 32 tops out at 5.5 where its group has 5.0, and row 141 at 4.0 where its group has 5.5.
    t[32].max_speed = 5.5f;
    t[141].max_speed = 4.0f;
    return t;
}

}  // namespace

// constinit stops the build if the table cannot be computed at compile time, so it is filled
// before any dynamic initialiser runs.
constinit const std::array<Shl01Param, kShl01Rows> shl01_param_tbl = build();
