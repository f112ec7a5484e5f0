// The cannon shells' parameter table. Every row has model 64, no launch
// cone and gravity held to 0 to 0.5, changed by at most 0.01 per homing
// step; the offsets and angles not fixed by the weapons' own data sit the
// shot on the test disc's unit figure (docs/shells.md).
#include "weapons/shells/shell.h"

namespace {

struct Group {
    s16 first, last;
    s32 bone, hit_list;
    f32 speed, gravity, scale;
    s16 interval, step;
    f32 end_range;
};

constexpr Group kGroups[] = {
    {0, 1, 20, 1, 4.0f, 0.02f, 1.5f, 2, 0x40, 50},    {2, 2, 10, 6, 3.6f, 0.01f, 1.2f, 2, 0x80, 50},
    {3, 4, 20, 1, 5.0f, 0.03f, 1.5f, 2, 0x80, 30},    {5, 5, 20, 32, 5.0f, 0.03f, 1.5f, 2, 0x80, 50},
    {6, 13, 19, 59, 3.0f, 0.01f, 1, 16, 0x80, 50},    {14, 56, 0, 49, 3.0f, 0.005f, 1.5f, 16, 0x80, 50},
    {57, 57, -1, 7, 3.0f, 0.01f, 1, 16, 0x80, 50},    {58, 59, -1, 9, 3.0f, 0.01f, 1, 16, 0x80, 50},
    {60, 60, -1, 16, 3.0f, 0.01f, 1.5f, 16, 0x80, 50}, {61, 61, 10, 5, 3.9f, 0.016f, 1.2f, 2, 0x80, 50},
};

constexpr std::array<Shl03Param, kShl03Rows> build() {
    std::array<Shl03Param, kShl03Rows> t{};
    for (const Group& g : kGroups)
        for (int r = g.first; r <= g.last; r++) {
            Shl03Param& p = t[std::size_t(r)];
            const int i = r - g.first;
            p.model = 64;
            p.bone = g.bone;
            p.hit_list = g.hit_list;
            p.speed = g.speed;
            p.gravity = g.gravity;
            p.scale = g.scale;
            p.interval = g.interval;
            p.step = g.step;
            p.end_range = g.end_range;
            p.gravity_min = 0.0f;
            p.gravity_max = 0.5f;
            p.gravity_change = 0.01f;
            if (g.first == 0) p.bone = i == 0 ? 20 : 22;
            if (g.first == 3) p.bone = i == 0 ? 20 : 23;
            if (g.first == 6) p.bone = 19 + i / 2;
            if (g.first == 14) {
                p.bone = i % 15;
                p.hit_list = 49 + i % 20;
                if (r >= 16 && r <= 18) p.scale = 2.0f;
            }
            shell_default_muzzle(p.bone, p.muzzle, p.ang);
            if (r <= 1) {
                p.muzzle[0] = p.muzzle[1] = 0.0f;
                p.muzzle[2] = 4.2994f;
                p.ang[0] = 0x4000;
                p.aim[0] = r == 0 ? 2.0f : -2.0f;
            } else if (r == 2) {
                p.muzzle[0] = 0.28f;
                p.muzzle[1] = -11.5f;
                p.muzzle[2] = 1.002f;
                p.ang[0] = s16(0x8000);
            }
        }
    return t;
}

}  // namespace

constinit const std::array<Shl03Param, kShl03Rows> shl03_param_tbl = build();
