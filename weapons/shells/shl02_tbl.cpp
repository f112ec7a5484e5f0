// The bullets' parameter table. Rows that share every column but the bone,
// the hit list, the muzzle and aim offsets and the launch angles are one
// group; the offsets and angles not fixed by the weapons' own data sit the
// shot on the test disc's unit figure (docs/shells.md).
#include "weapons/shells/shell.h"

namespace {

struct Group {
    s16 first, last;
    s32 model, bone, hit_list;
    f32 speed, gravity, scale;
    s16 cone, interval, step;
    f32 end_range, drop_dist;
};

constexpr Group kGroups[] = {
    {0, 1, 67, 11, 1, 4.0f, 0.006f, 2, 0, 4, 0x80, 30, 150},
    {2, 3, 67, 11, -1, 3.5f, 0.006f, 2, 0, 4, 0x80, 30, 150},
    {4, 5, 67, 11, 1, 4.0f, 0.006f, 2, 0, 4, 0x80, 30, 150},
    {6, 8, 68, 10, 0, 4.4f, 0.01f, 1.5f, 0x80, 5, 0x80, 20, 300},
    {9, 13, 68, 6, 0, 4.0f, 0.01f, 1.5f, 0x80, 5, 0x100, 20, 250},
    {14, 14, 65, 10, 0, 3.6f, 0.01f, 2, 0x200, 4, 0x80, 30, 300},
    {15, 18, 68, 11, 1, 4.4f, 0.01f, 1.5f, 0x80, 4, 0x100, 10, 300},
    {19, 30, 65, 2, 1, 3.3f, 0.01f, 1, 0x1000, 4, 0x80, 40, 400},
    {31, 38, 65, 5, 0, 3.3f, 0.006f, 1, 0x80, 2, 0x80, 50, 150},
    {39, 40, 67, 0, 51, 4.0f, 0.006f, 1, 0, 16, 0x80, 50, 100},
    {41, 80, 68, 1, 56, 4.0f, 0.006f, 1, 0, 16, 0x80, 50, 100},
    {81, 92, 65, 0, 59, 2.0f, 0.01f, 2, 0, 16, 0x80, 50, 100},
    {93, 115, 68, -1, 64, 4.0f, 0.006f, 1, 0, 16, 0x80, 50, 100},
    {116, 117, 65, -1, 27, 3.0f, 0.01f, 1, 0, 16, 0x80, 50, 500},
    {118, 119, 68, -1, 28, 4.0f, 0.006f, 1, 0, 16, 0x80, 50, 100},
    {120, 123, 65, -1, 15, 3.0f, 0.01f, 1, 0, 16, 0x80, 50, 500},
    {124, 127, 68, 11, 1, 4.4f, 0.006f, 1, 0x80, 4, 0x100, 10, 300},
    {128, 141, 65, 1, 46, 4.0f, 0.006f, 1, 0x1000, 4, 0x80, 40, 400},
    {142, 143, 68, 10, 4, 4.4f, 0.01f, 1.5f, 0x80, 5, 0x80, 20, 300},
    {144, 144, 67, 2, 6, 3.5f, 0.006f, 2, 0x1000, 64, 0x80, 30, 150},
    {145, 146, 68, 5, 69, 3.5f, 0.006f, 2, 0x1000, 64, 0x80, 30, 150},
};

// The last row of the battleships' bullet pairs (rows 39 on).
constexpr int kShipPairLast = 110;

// The bone and hit list of a row inside its group where they vary.
constexpr void vary(Shl02Param& p, const Group& g, int r) {
    const int i = r - g.first;
    switch (g.first) {
        case 0:
        case 4: p.hit_list = i == 0 ? 1 : -1; break;
        case 31: p.bone = i < 4 ? 5 : 9; break;
        case 39: p.hit_list = i == 0 ? 51 : -1; break;
        case 41:
            p.bone = 1 + (i / 2) % 30;
            p.hit_list = (r & 1) ? -1 : r < 61 ? 56 : 58;
            break;
        case 93: {
            constexpr s32 lists[5] = {64, 67, 69, 6, 8};
            p.bone = -1 + (i / 2) % 13;
            p.hit_list = (i & 1) ? -1 : lists[(i / 2) % 5];
            // The battleship pairs (rows up to 110) register lists of the
            // ship's own block, where 6 and 8 are hulls: a box and a damage
            // sphere, no attack shape, so such a bullet strikes nothing.
            // Those rows take the group's first attack list.
            if (r <= kShipPairLast && (p.hit_list == 6 || p.hit_list == 8)) p.hit_list = 64;
            break;
        }
        case 116: p.hit_list = i == 0 ? 27 : 30; break;
        case 120: p.hit_list = r == 123 ? -1 : 15; break;
        case 142: p.hit_list = i == 0 ? 4 : 1; break;
        default: break;
    }
    if (r == 0) p.cone = 0x80;
    if (r == 8) p.step = 0x100;
}

constexpr std::array<Shl02Param, kShl02Rows> build() {
    std::array<Shl02Param, kShl02Rows> t{};
    for (const Group& g : kGroups)
        for (int r = g.first; r <= g.last; r++) {
            Shl02Param& p = t[std::size_t(r)];
            p.model = g.model;
            p.bone = g.bone;
            p.hit_list = g.hit_list;
            p.speed = g.speed;
            p.gravity = g.gravity;
            p.scale = g.scale;
            p.cone = g.cone;
            p.interval = g.interval;
            p.step = g.step;
            p.end_range = g.end_range;
            p.drop_dist = g.drop_dist;
            vary(p, g, r);
            shell_default_muzzle(p.bone, p.muzzle, p.ang);
            if (r == 6) {
                p.muzzle[0] = 0.32f;
                p.muzzle[1] = -7.1179f;
                p.muzzle[2] = 1.002f;
            } else if (r == 0 || r == 1) {
                const f32 sx = r == 0 ? 1.0f : -1.0f;
                p.muzzle[0] = 0.441f * sx;
                p.muzzle[1] = 1.4061f;
                p.muzzle[2] = 0.4012f;
                p.ang[0] = 0x4000;
                p.aim[0] = 0.441f * sx;
            }
        }
    return t;
}

}  // namespace

constinit const std::array<Shl02Param, kShl02Rows> shl02_param_tbl = build();
