// The missiles' parameter tables, ground and space (82 rows each): the
// battleships' tubes (rows 0-23 and 54-77), the Brontars' launchers (30-47,
// 78-81), type 0x04's shoulder pods (24-29) and type 0x13's hand launcher
// (48-53). The space table differs in row 2's homing frames, rows 46-47's
// interval and launch turn and rows 66-77's hit list.
#include "weapons/shells/shell.h"

namespace {

// One run of consecutive rows, first to last inclusive, that share their launch values. build()
// copies these into each row of the run; whatever differs inside a run is set there or in
// muzzle_of().
struct Group {
    s16 first, last, bone, hit_list, interval;
    s32 launch_turn;
    f32 speed;
    s16 ang_x, frames;
    f32 end_range;
    s8 explosion;
    s16 registration;
};

// The runs must join without gaps from row 0 to row 81, since a row outside them would keep the
// zeros build() starts from. The cast in row 48's run is needed because a bare 0x8000 does not fit
// an s16 and braces reject narrowing; it is stored as -0x8000.
constexpr Group kGroups[] = {
    {0, 23, 0, 50, 4, 0x100, 2.0f, 0x4000, 200, 50, -1, 0},
    {24, 26, 20, 4, 4, 0x1000, 3.5f, 0x4000, 150, 20, 10, 1},
    {27, 29, 23, 4, 4, 0x1000, 3.5f, 0x4000, 150, 20, 10, 1},
    {30, 37, 1, 54, 4, 0x100, 3.5f, 0x4000, 150, 20, -1, 0},
    {38, 45, 1, 49, 4, 0x100, 3.5f, 0x4000, 150, 20, -1, 0},
    {46, 47, 5, 57, 2, 0x800, 3.5f, 0x4000, 150, 20, -1, 0},
    {48, 53, 10, 7, 1, 0x100, 2.0f, s16(0x8000), 150, 20, 8, 1},
    {54, 61, 0, 75, 4, 0x100, 2.0f, 0x4000, 200, 50, -1, 0},
    {62, 65, 0, 47, 4, 0x100, 2.0f, 0x4000, 200, 50, -1, 0},
    {66, 77, 0, -1, 4, 0x100, 2.0f, 0x4000, 200, 50, -1, 0},
    {78, 81, 1, 70, 2, 0x800, 3.5f, 0x4000, 150, 20, -1, 0},
};

// Heights of the tubes of rows 0-23, each shared by two neighbouring rows.
constexpr f32 kTubeY[6] = {-6.1376f, -8.1137f, -10.06f, -23.8163f, -25.7911f, -27.7994f};
// One entry per pair of rows: the even row takes it as it stands, the odd row with x negated.
// kPod38 works the same way.
constexpr f32 kPod30[4][3] = {{5.7882f, -1.0712f, 3.8755f}, {5.7882f, -1.8942f, 3.4782f},
                              {5.7882f, -2.6629f, 3.1503f}, {5.7882f, -3.4485f, 2.8341f}};
constexpr f32 kPod38[4][3] = {{4.68f, -2.3554f, 8.2033f}, {5.5978f, -1.1806f, 6.1081f},
                              {6.3747f, 0.0602f, 3.6401f}, {6.8686f, 1.4541f, 0.5817f}};
constexpr f32 kHand48[6][3] = {{0.73f, -2.4369f, 3.3229f},    {-0.17f, -2.4369f, 3.3229f},
                               {1.5984f, -2.4369f, 1.5545f},  {1.5984f, -2.4369f, 2.4545f},
                               {-1.0384f, -2.4369f, 2.4545f}, {-1.0384f, -2.4369f, 1.5545f}};
constexpr f32 kShip54[4][3] = {{-14.22f, 18.65f, -35.77f}, {14.3876f, 18.65f, -35.77f},
                               {-34.65f, -21.55f, 26.29f}, {34.65f, -21.55f, 26.29f}};
constexpr f32 kShip62[4][3] = {{-11, 4.17f, 22.1f}, {11, 4.17f, 22.1f}, {-11, 0.5f, 20.23f}, {11, 0.5f, 20.23f}};
// Read forwards for rows 66-71 and backwards with x negated for rows 72-77, so row 72 mirrors row
// 71 and the run ends where it began.
constexpr f32 kArc66[6][3] = {{-23.35f, 13.63f, 91.865f}, {-21.83f, 13.967f, 104.764f}, {-18.8f, 14.12f, 116.833f},
                              {-14.8f, 13.78f, 129.62f},  {-9.93f, 12.79f, 143.07f},   {-4.72f, 11.54f, 157.544f}};
constexpr f32 kBrontar78[4][3] = {
    {-1.46f, -2.15f, 1.16f}, {-0.48f, -2.15f, 1.16f}, {0.48f, -2.15f, 1.16f}, {1.46f, -2.15f, 1.16f}};

// Writes four floats, the last being 1 so that the offset transforms as a point. sx of -1 mirrors
// the offset to the other side; y and z are untouched.
constexpr void set3(f32* m, const f32* v, f32 sx = 1.0f) {
    m[0] = v[0] * sx;
    m[1] = v[1];
    m[2] = v[2];
    m[3] = 1.0f;
}

// The muzzle offset of a row: on even rows of the paired launchers +x.
constexpr void muzzle_of(int r, f32* m) {
    // Each test checks just the upper end of its range and relies on the earlier ones having
    // failed, so the branches must stay in ascending order and agree with the ranges in kGroups.
    if (r <= 23) {
        // Rows 12-23 repeat rows 0-11 with x negated. Row 15 gives k = 3, so x is 18.8527 and y is
        // kTubeY[1], -8.1137.
        const int k = r % 12;
        const f32 x = (k % 2 == 0) ? -44.3876f : -18.8527f;
        m[0] = r < 12 ? x : -x;
        m[1] = kTubeY[k / 2];
        m[2] = 92.6543f;
        m[3] = 1.0f;
    } else if (r <= 29) {
        const f32 ys[3] = {0.6677f, -0.0073f, -0.6823f};
        m[0] = r <= 26 ? 1.8977f : -1.8977f;
        m[1] = ys[(r - 24) % 3];
        m[2] = 1.2f;
        m[3] = 1.0f;
    } else if (r <= 37) {
        set3(m, kPod30[(r - 30) / 2], r % 2 == 0 ? 1.0f : -1.0f);
    } else if (r <= 45) {
        set3(m, kPod38[(r - 38) / 2], r % 2 == 0 ? 1.0f : -1.0f);
    } else if (r <= 47) {
        const f32 v[3] = {0.2216f, -1.5613f, 5.4788f};
        set3(m, v, r % 2 == 0 ? 1.0f : -1.0f);
    } else if (r <= 53) {
        set3(m, kHand48[r - 48]);
    } else if (r <= 61) {
        // Eight rows share four positions, so rows 58-61 launch from the same places as rows
        // 54-57.
        set3(m, kShip54[(r - 54) % 4]);
    } else if (r <= 65) {
        set3(m, kShip62[r - 62]);
    } else if (r <= 77) {
        const int k = r - 66;
        if (k < 6) set3(m, kArc66[k]);
        else set3(m, kArc66[11 - k], -1.0f);
        if (r == 77) m[0] = 25.35f;   // as the tube sits, off the mirror of row 66
    } else {
        set3(m, kBrontar78[r - 78]);
    }
}

constexpr std::array<Shl1dParam, kShl1dRows> build(bool space) {
    std::array<Shl1dParam, kShl1dRows> t{};
    for (const Group& g : kGroups)
        for (int r = g.first; r <= g.last; r++) {
            Shl1dParam& p = t[std::size_t(r)];
            p.bone = g.bone;
            p.hit_list = g.hit_list;
            p.interval = g.interval;
            p.step = 0x100;
            p.launch_turn = g.launch_turn;
            // Rows 49, 51 and 53 leave at 3.0, while their neighbours 48, 50 and 52 keep the run's
            // 2.0.
            p.speed = (r == 49 || r == 51 || r == 53) ? 3.0f : g.speed;
            muzzle_of(r, p.muzzle);
            p.ang[0] = g.ang_x;
            p.ang[1] = p.ang[2] = 0;
            p.homing_frames = g.frames;
            p.end_range = g.end_range;
            p.explosion = g.explosion;
            p.spare = -1;
            p.registration = g.registration;
            // Replaces the interval of 1 that the run gives, so it has to follow the copy from the
            // group.
            if (r == 53) p.interval = 4;
            // The space values go on last, over the finished ground row: homing falls from 200 to
            // 100 frames in row 2, and rows 46-47 go from interval 2 to 4.
            if (space) {
                if (r == 2) p.homing_frames = 100;
                if (r == 46 || r == 47) {
                    p.interval = 4;
                    p.launch_turn = 0x100;
                }
                if (r >= 66 && r <= 77) p.hit_list = 42;
            }
        }
    return t;
}

}  // namespace

const std::array<Shl1dParam, kShl1dRows> shl1d_param00_tbl = build(false);
const std::array<Shl1dParam, kShl1dRows> shl1d_param01_tbl = build(true);
