// The bazooka rockets' parameter tables, ground and space: one row per mech
// type that carries a bazooka (0x00, 0x03, 0x04, 0x05, 0x07, 0x13). Every
// row shoots from the right hand (bone 10) down along the hanging arm.
#include "weapons/shells/shell.h"

namespace {

struct Row {
    s16 hit_list;
    s16 interval;
    f32 speed;
    f32 mx, my, mz;
    s16 frames;
    f32 end_range;
    s8 blast;
};

constexpr std::array<Shl05Param, kShl05Rows> build(const Row (&rows)[kShl05Rows]) {
    std::array<Shl05Param, kShl05Rows> t{};
    for (int i = 0; i < kShl05Rows; i++) {
        const Row& r = rows[i];
        Shl05Param& p = t[std::size_t(i)];
        p.bone = 10;
        p.hit_list = r.hit_list;
        p.interval = r.interval;
        p.step = 0x100;
        p.launch_turn = 0x100;
        p.speed = r.speed;
        p.muzzle[0] = r.mx;
        p.muzzle[1] = r.my;
        p.muzzle[2] = r.mz;
        p.muzzle[3] = 1.0f;
        p.ang[0] = s16(0x8000);
        p.ang[1] = p.ang[2] = 0;
        p.homing_frames = r.frames;
        p.end_range = r.end_range;
        p.blast = r.blast;
    }
    return t;
}

constexpr Row kGround[kShl05Rows] = {
    {3, 3, 4.0f, 0.3f, -8.1497f, 1.2938f, 150, 10, 2},     {1, 4, 3.7f, 0.25f, -8.8f, 1.002f, 100, 20, 4},
    {5, 4, 3.7f, 0.25f, -8.8f, 1.002f, 100, 20, 7},        {4, 4, 3.7f, 0.25f, -8.8f, 1.002f, 100, 20, 10},
    {0, 4, 3.5f, 0.315f, -9.328f, 1.3296f, 150, 20, 2},    {3, 4, 3.9f, 0.28f, -6.1649f, 1.3213f, 150, 15, 2},
};
constexpr Row kSpace[kShl05Rows] = {
    {4, 3, 4.0f, 0.3f, -8.1497f, 1.2938f, 150, 10, 2},     {1, 4, 3.8f, 0.25f, -8.8f, 1.002f, 100, 20, 4},
    {5, 4, 3.8f, 0.25f, -8.8f, 1.002f, 100, 20, 7},        {4, 4, 3.8f, 0.25f, -8.8f, 1.002f, 100, 20, 10},
    {0, 4, 3.5f, 0.315f, -9.328f, 1.3296f, 150, 20, 2},    {3, 4, 4.0f, 0.28f, -6.1649f, 1.3213f, 150, 15, 2},
};

}  // namespace

const std::array<Shl05Param, kShl05Rows> shl05_param00_tbl = build(kGround);
const std::array<Shl05Param, kShl05Rows> shl05_param01_tbl = build(kSpace);
