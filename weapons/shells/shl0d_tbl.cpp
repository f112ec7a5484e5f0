// The space shell's three tables, one row per row of the ground tables:
// the ground values in the space layout, with the space exceptions.
#include "weapons/shells/shell.h"

namespace {

// Builds the three parameter tables of the space shells once at start-up and hands out their rows.
// Each builder starts from zeroed rows, copies the ground values across and then overwrites chosen
// row ranges, so a later rule wins over an earlier one. Fields that a builder doesn't set stay 0,
// and the flight code relies on that: a max_length of 0 means no beam body. The finished tables
// are constant and are read through a lookup that replaces a bad row number with row 0.
void copy4(f32* d, const f32* s) {
    for (int j = 0; j < 4; j++) d[j] = s[j];
}

// The exceptions must follow the copy. Row 141 meets two of them: hit list 74 and distance 900
// from its range, then speed 2.0 from its own rule.
std::array<Shl0dParam, kShl01Rows> build00() {
    std::array<Shl0dParam, kShl01Rows> t{};
    for (int r = 0; r < kShl01Rows; r++) {
        const Shl01Param& g = shl01_param_tbl[std::size_t(r)];
        Shl0dParam& p = t[std::size_t(r)];
        p.model = 60;
        p.bone = g.bone;
        p.hit_list = g.hit_list;
        p.cone = g.cone;
        p.kind = g.kind;
        p.range = g.range;
        for (int j = 0; j < 3; j++) p.ang[j] = g.ang[j];
        copy4(p.muzzle, g.muzzle);
        copy4(p.aim, g.aim);
        p.speed = g.speed;
        p.accel = g.accel;
        p.max_speed = g.max_speed;
        p.max_length = g.max_length;
        p.width = g.width;
        p.first = g.first;
        p.interval = g.interval;
        p.step = g.step;
        p.end_range = g.end_range;
        p.homing_dist = g.homing_dist;
        if ((r >= 80 && r <= 87) || (r >= 92 && r <= 95)) p.homing_dist = 900.0f;
        if (r >= 139 && r <= 156) {
            // Rows 139 to 150 take list 74, rows 151 to 156 list 43.
            p.hit_list = r <= 150 ? 74 : 43;
            p.homing_dist = 900.0f;
        }
        if (r == 141) p.speed = 2.0f;
        // These two rows borrow row 0's flight and homing values but keep their own bone, muzzle,
        // angles, aim, hit list and kind. With a homing distance of 700 they end at 800 flown at
        // the latest.
        if (r == 137 || r == 138) {
            const Shl01Param& z = shl01_param_tbl[0];
            p.cone = z.cone;
            p.first = z.first;
            p.interval = z.interval;
            p.step = z.step;
            p.end_range = z.end_range;
            p.speed = z.speed;
            p.accel = z.accel;
            p.max_speed = z.max_speed;
            p.max_length = z.max_length;
            p.width = z.width;
            p.homing_dist = 700.0f;
        }
    }
    return t;
}

// Bullets have one speed: max_speed equals speed and accel stays 0. The max_length left at 0 makes
// the flight code treat them as shells of fixed length.
std::array<Shl0dParam, kShl02Rows> build01() {
    std::array<Shl0dParam, kShl02Rows> t{};
    for (int r = 0; r < kShl02Rows; r++) {
        const Shl02Param& g = shl02_param_tbl[std::size_t(r)];
        Shl0dParam& p = t[std::size_t(r)];
        p.model = u8(g.model);
        p.bone = s8(g.bone);
        p.hit_list = s16(g.hit_list);
        p.cone = g.cone;
        p.kind = r >= 144 ? 3 : 0;
        for (int j = 0; j < 3; j++) p.ang[j] = g.ang[j];
        copy4(p.muzzle, g.muzzle);
        copy4(p.aim, g.aim);
        p.speed = p.max_speed = g.speed;
        p.width = g.scale;
        // One ground value serves both as the first homing time and as the interval.
        p.first = p.interval = s8(g.interval);
        p.step = g.step;
        p.end_range = g.end_range;
        // The ground drop distance becomes the homing distance, so a row set to 400 below ends
        // after 500 at the latest.
        p.homing_dist = g.drop_dist;
        if (r == 14) p.speed = p.max_speed = 3.5f;
        if (r == 19) {
            p.speed = p.max_speed = 3.4f;
            p.width = 1.5f;
        }
        if ((r >= 41 && r <= 92) || (r >= 97 && r <= 106) || (r >= 118 && r <= 121)) p.homing_dist = 400.0f;
        if (r == 120 || r == 121) p.speed = p.max_speed = 4.0f;
        // Rows 145 and 146 replace speed, timing and distance together.
        if (r == 145 || r == 146) {
            p.speed = p.max_speed = 4.4f;
            p.first = p.interval = 5;
            p.homing_dist = 400.0f;
        }
    }
    return t;
}

// One line of values for the rows first to last, both included.
struct CannonGroup {
    s16 first, last;
    s16 hit_list;
    f32 speed, max_speed, width;
    s8 delay, interval;
    s16 step;
    f32 end_range, homing_dist;
};
// The groups cover rows 0 to 61, each exactly once. Keep them free of gaps and overlaps: an
// uncovered row would stay all zero, and in an overlap the later group would win.
constexpr CannonGroup kCannon[] = {
    {0, 1, 1, 3.6f, 4.0f, 1.5f, 2, 2, 0x38, 50, 800},     {2, 2, 6, 3.2f, 3.6f, 1.2f, 1, 2, 0x48, 50, 800},
    {3, 4, 1, 4.5f, 5.0f, 1.5f, 1, 2, 0x78, 30, 1000},    {5, 5, 32, 4.5f, 5.0f, 1.5f, 2, 2, 0x78, 50, 700},
    {6, 13, 59, 3.0f, 3.0f, 1.0f, 16, 16, 0x80, 50, 100}, {14, 15, 49, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 600},
    {16, 18, 52, 3.0f, 3.0f, 2.0f, 16, 16, 0x80, 50, 100}, {19, 26, 53, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 100},
    {27, 40, 55, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 600}, {41, 46, 57, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 600},
    {47, 48, 61, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 100}, {49, 50, 63, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 100},
    {51, 52, 66, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 600}, {53, 56, 68, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 100},
    {57, 57, 7, 3.0f, 3.0f, 1.0f, 16, 16, 0x80, 50, 100},  {58, 59, 9, 3.0f, 3.0f, 1.0f, 16, 16, 0x80, 50, 100},
    {60, 60, 16, 3.0f, 3.0f, 1.5f, 16, 16, 0x80, 50, 100}, {61, 61, 5, 3.6f, 3.6f, 1.2f, 2, 2, 0x50, 50, 800},
};

// The space rows name their bones by group; the ground rows' bones, offsets
// and angles are kept where the groups agree, else the group's bone is
// dealt in order.
s8 cannon_bone(int r, s8 ground) {
    if (r >= 14 && r <= 15) return 9;
    if (r >= 16 && r <= 18) return r == 16 ? 0 : 6;
    // Deals bones 2, 4, 6 in turn: row 19 gets 2, row 21 gets 6, row 22 gets 2 again.
    if (r >= 19 && r <= 26) return s8(2 + 2 * ((r - 19) % 3));
    // Deals bones 2 to 14 and then starts over: row 39 gets 14 and row 40 gets 2.
    if (r >= 27 && r <= 40) return s8(2 + (r - 27) % 13);
    // Every second bone, from 4 for row 41 to 14 for row 46.
    if (r >= 41 && r <= 46) return s8(4 + 2 * (r - 41));
    if (r >= 47 && r <= 50) return 8;
    if (r >= 51 && r <= 52) return 13;
    // Two rows to a bone: 53 and 54 get 1, 55 and 56 get 2.
    if (r >= 53 && r <= 56) return s8(1 + (r - 53) / 2);
    return ground;
}

// Flight and homing values come from the group; angles, muzzle and aim come from the ground row.
std::array<Shl0dParam, kShl03Rows> build02() {
    std::array<Shl0dParam, kShl03Rows> t{};
    for (const CannonGroup& c : kCannon)
        for (int r = c.first; r <= c.last; r++) {
            const Shl03Param& g = shl03_param_tbl[std::size_t(r)];
            Shl0dParam& p = t[std::size_t(r)];
            p.model = 64;
            p.bone = cannon_bone(r, s8(g.bone));
            p.hit_list = c.hit_list;
            p.kind = (r == 58 || r == 59) ? 4 : 0;
            for (int j = 0; j < 3; j++) p.ang[j] = g.ang[j];
            copy4(p.muzzle, g.muzzle);
            copy4(p.aim, g.aim);
            // The ground muzzle and angles belong to the ground bone, so a row moved to another
            // bone has them handed to shell_default_muzzle. This must come after the copies above,
            // which would otherwise overwrite the result.
            if (p.bone != g.bone) shell_default_muzzle(p.bone, p.muzzle, p.ang);
            p.speed = c.speed;
            p.max_speed = c.max_speed;
            p.width = c.width;
            p.first = c.delay;
            p.interval = c.interval;
            p.step = c.step;
            p.end_range = c.end_range;
            p.homing_dist = c.homing_dist;
        }
    return t;
}

}  // namespace

// The ground tables are constant-initialised, so they are ready when these
// copies are made.
const std::array<Shl0dParam, kShl01Rows> shl0d_param00_tbl = build00();
const std::array<Shl0dParam, kShl02Rows> shl0d_param01_tbl = build01();
const std::array<Shl0dParam, kShl03Rows> shl0d_param02_tbl = build02();

// A row out of range falls back to row 0 of the same table, and a kind other than 1 or 2 reads the
// beam table: kind 1 with row -1 gives bullet row 0. The reference points into a constant table
// and stays valid.
const Shl0dParam& shl0d_row(s32 kind, s32 row) {
    switch (kind) {
        case 1: return shl0d_param01_tbl[std::size_t(row >= 0 && row < kShl02Rows ? row : 0)];
        case 2: return shl0d_param02_tbl[std::size_t(row >= 0 && row < kShl03Rows ? row : 0)];
        default: return shl0d_param00_tbl[std::size_t(row >= 0 && row < kShl01Rows ? row : 0)];
    }
}
