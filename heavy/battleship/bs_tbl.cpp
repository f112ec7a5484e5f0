// The battleship driver's tables.
#include "heavy/battleship/bs_tbl.h"

namespace {

// Explosion points on a hull's box: four lines along the hull (upper and
// lower, port and starboard), point i on line i % 4, spread bow to stern.
// Final blasts: bow, middle, stern.
template <int N>
struct Points {
    // Four floats a point, so that p decays to the const f32 (*)[4] that BsDieRow holds; the
    // fourth is set to 1.
    f32 p[N][4];
};
template <int N>
constexpr Points<N> hull_points(f32 radius) {
    Points<N> r{};
    const f32 hx = radius * 0.25f, hy = radius * 0.1f, hz = radius * 0.8f;
    for (int i = 0; i < N; i++) {
        // t runs from 0 to 1 over the points; a single point takes 0.5, which avoids dividing by N
        // - 1 = 0 and puts it amidships.
        const f32 t = N > 1 ? f32(i) / f32(N - 1) : 0.5f;
        // Bit 0 of i picks the side and bit 1 the height. With radius 90 and N = 25, point 6 has t
        // = 0.25 and lands at (-22.5, -9, 36).
        r.p[i][0] = (i & 1) ? hx : -hx;
        r.p[i][1] = (i & 2) ? -hy : hy;
        r.p[i][2] = hz - 2.0f * hz * t;
        r.p[i][3] = 1.0f;
    }
    return r;
}
constexpr Points<3> crash_points(f32 radius) {
    // x and y stay zero, so the blasts lie on the centre line at z = 0.6 * radius, 0 and -0.6 *
    // radius.
    Points<3> r{};
    for (int i = 0; i < 3; i++) {
        r.p[i][2] = radius * 0.6f * f32(1 - i);
        r.p[i][3] = 1.0f;
    }
    return r;
}
struct Index {
    u8 e[64];
};
// Draws spread evenly over the points.
template <int N>
constexpr Index spread() {
    Index r{};
    // The integer division gives each point a run of draws: for N = 5, draws 0 to 12 give point 0
    // and 52 to 63 give point 4. Up to N = 64 no point is left out; a larger N would skip some.
    for (int i = 0; i < 64; i++) r.e[i] = u8(i * N / 64);
    return r;
}
// Type 0x30: four rows of sixteen draws; row k takes points k, k + 4, k + 8
// ... for its first thirteen draws and 8 + k, 16 + k, 24 + k for the last
// three (a point past the 49th wraps to the front).
constexpr Index index30() {
    Index r{};
    for (int k = 0; k < 4; k++) {
        // Steps of 4 keep row k on hull line k until the wrap: row 1 runs 1, 5 ... 45, then 49
        // wraps to 0.
        for (int j = 0; j < 13; j++) r.e[16 * k + j] = u8((k + 4 * j) % 49);
        for (int j = 0; j < 3; j++) r.e[16 * k + 13 + j] = u8(8 * (j + 1) + k);
    }
    return r;
}

// The objects have static storage, so the pointers to them in BsDieData stay valid.
#define KX_SHIP_POINTS_DRAWN(id, n, radius, draws)         \
    constexpr Points<n> mark##id = hull_points<n>(radius); \
    constexpr Points<3> crash##id = crash_points(radius);  \
    constexpr Index rnd##id = draws;
#define KX_SHIP_POINTS(id, n, radius) KX_SHIP_POINTS_DRAWN(id, n, radius, spread<n>())
// The 49 here must match the modulus in index30, or draws could miss points or run past them.
KX_SHIP_POINTS_DRAWN(30, 49, 169.0f, index30())
KX_SHIP_POINTS(31, 12, 47.0f)
KX_SHIP_POINTS(32, 25, 90.0f)
KX_SHIP_POINTS(33, 5, 44.0f)
KX_SHIP_POINTS(34, 54, 250.0f)
KX_SHIP_POINTS(35, 48, 178.0f)
KX_SHIP_POINTS(36, 45, 151.0f)
KX_SHIP_POINTS(37, 36, 65.0f)
KX_SHIP_POINTS(38, 58, 205.0f)
KX_SHIP_POINTS(39, 64, 222.0f)
KX_SHIP_POINTS(3a, 32, 76.0f)
KX_SHIP_POINTS(3c, 64, 197.0f)
KX_SHIP_POINTS(3d, 32, 92.32f)
#undef KX_SHIP_POINTS
#undef KX_SHIP_POINTS_DRAWN

}  // namespace

const BsParamRow BsParamData[kShipTypes] = {
    {0, 0, 50, 50, 10, 0}, {0, 0, 50, 50, 9, 0},  {0, 0, 50, 50, 10, 0}, {0, 0, 50, 50, 9, 0},
    {0, 0, 50, 50, 10, 0}, {0, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0},
    {1, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0},
    {1, 0, 50, 50, 10, 0}, {1, 0, 50, 50, 10, 0},
};

// Levels not listed are zero. Row 6 writes its zeros out only to reach level 15.
const s16 BsVitalTbl1[kShipTypes][16] = {
    {4800, 15000, 5000, 30000, 30000, 30000, 3000, 10000, 2000, 30000},
    {100, 100, 100, 60, 1100, 100, 100, 100, 750, 100, 100},
    {1000, 980},
    {9000, 3000},
    {6700, 2850, 2400, 3400, 800, 6000, 6900, 3000, 3000, 1200},
    {3000, 4000, 4200, 4400, 800, 7200},
    {2850, 4000, 4000, 4000, 2000, 4000, 4000, 3400, 4000, 800, 2000, 0, 0, 0, 0, 4000},
    {3800, 1200},
    {10000, 3100, 8200, 3000, 4000, 7200, 10000, 6000},
    {7000, 3800, 4200, 4000, 3000, 2800, 1300, 5500, 7100, 3500},
    {6000, 3000, 6000},
    {3500},
    {7800},
    {3000, 5000, 5000, 3800},
};

// n must equal the count given to KX_SHIP_POINTS for the same id, since nothing checks it here.
#define ROW(id, n, interval, blasts, size) {mark##id.p, rnd##id.e, n, interval, crash##id.p, blasts, size}
// Rows go by type index. Index 11 (type 0x3b) has no point set of its own and shares that of 39.
const BsDieRow BsDieData[kShipTypes] = {
    ROW(30, 49, 5.0f, 1, 5),
    ROW(31, 12, 14.0f, 1, 3),
    ROW(32, 25, 7.0f, 2, 5),
    ROW(33, 5, 14.0f, 1, 3),
    ROW(34, 54, 5.0f, 3, 5),
    ROW(35, 48, 5.0f, 2, 5),
    ROW(36, 45, 5.0f, 2, 5),
    ROW(37, 36, 7.0f, 1, 5),
    ROW(38, 58, 5.0f, 2, 5),
    ROW(39, 64, 5.0f, 3, 5),
    ROW(3a, 32, 7.0f, 1, 5),
    ROW(39, 64, 5.0f, 3, 5),
    ROW(3c, 64, 5.0f, 3, 5),
    ROW(3d, 32, 7.0f, 2, 4),
};
#undef ROW

const u8 BsCollisionData[kShipTypes][2] = {
    {24, 0}, {23, 1}, {23, 2}, {23, 3}, {23, 4}, {23, 5}, {23, 6}, {23, 7}, {23, 8}, {24, 9}, {23, 10}, {24, 11}, {24, 12}, {24, 13},
};

// Pastes a hook name and its comma, as in BattleShip30Init. KX_SHIP_TYPES sets the order of all
// three tables, so it must follow the type index.
#define KX_HOOK(t, what) BattleShip##t##what,
const BsHook bs_init_jmp[kShipTypes] = {
#define X(t) KX_HOOK(t, Init)
    KX_SHIP_TYPES(X)
#undef X
};
const BsHook bs_main_jmp[kShipTypes] = {
#define X(t) KX_HOOK(t, Main)
    KX_SHIP_TYPES(X)
#undef X
};
const BsHook bs_die_jmp[kShipTypes] = {
#define X(t) KX_HOOK(t, Die)
    KX_SHIP_TYPES(X)
#undef X
};
#undef KX_HOOK
