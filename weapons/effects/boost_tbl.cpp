// The thruster attachment table `boost_tbl`: 154 rows by boost id. The byte
// columns are built from the rules that give them over all rows; the rows
// with given offsets, angles and scales carry them; the other rows sit on the
// test disc's unit figure as docs/effects.md records.
#include "weapons/effects/boost.h"

#include <initializer_list>

namespace {

constexpr bool in(int r, int a, int b) { return r >= a && r <= b; }
constexpr bool any_of(int r, std::initializer_list<int> l) {
    for (int x : l)
        if (x == r) return true;
    return false;
}

constexpr s8 attach_of(int r) {
    if (in(r, 62, 68)) return 1;
    if (r == 81) return 3;
    if (any_of(r, {69, 70, 135, 136}) || in(r, 119, 122)) return 4;
    return 0;
}
constexpr s8 group_of(int r) {
    if (any_of(r, {4, 5, 10, 11, 15, 19, 23, 40, 41, 45, 50, 51, 55, 57, 74}) || in(r, 32, 34) || in(r, 144, 146))
        return 1;
    if (any_of(r, {2, 3, 8, 9, 14, 18, 22, 38, 39, 44, 48, 49, 54, 56, 73}) || in(r, 29, 31) || in(r, 141, 143))
        return 2;
    return 4;
}
constexpr s8 swing_x_of(int r) { return in(r, 0, 57) || in(r, 62, 70) || in(r, 137, 140) ? 1 : 0; }
constexpr s8 swing_z_of(int r) { return swing_x_of(r) || in(r, 58, 61) ? 1 : 0; }
constexpr s8 node_of(int r) {
    if (any_of(r, {69, 70, 81, 135, 136}) || in(r, 119, 122)) return 0;
    if (in(r, 75, 80) || in(r, 82, 87) || in(r, 104, 118) || in(r, 123, 134) || in(r, 141, 150)) return 1;
    if (any_of(r, {0, 1, 6, 7, 12, 13, 16, 17, 20, 21, 24, 25, 42, 43, 46, 47, 52, 53, 71, 72}) || in(r, 88, 95) ||
        in(r, 137, 140))
        return 2;
    if (in(r, 96, 103)) return 3;
    if (in(r, 26, 28) || in(r, 35, 37) || in(r, 58, 68) || in(r, 151, 153)) return 12;
    if (in(r, 29, 31)) return 14;
    if (any_of(r, {2, 3, 8, 9, 14, 18, 22, 38, 39, 44, 48, 49, 54, 56, 73})) return 15;
    if (in(r, 32, 34)) return 17;
    return 18;
}
constexpr s8 class_of(int r) {
    if (any_of(r, {0, 1, 2, 4, 6, 7, 8, 10, 24, 25, 30, 33, 37, 38, 40, 66, 67, 82, 83, 88, 92, 96, 100, 104, 105, 127,
                   128}) ||
        in(r, 12, 19) || in(r, 58, 61) || in(r, 71, 76) || in(r, 110, 118) || in(r, 147, 153))
        return 1;
    if (any_of(r, {68, 135, 136}) || in(r, 26, 28) || in(r, 62, 65) || in(r, 77, 81) || in(r, 84, 87) ||
        in(r, 119, 126) || in(r, 141, 146))
        return 2;
    return 0;
}
constexpr f32 scale_of(int r) {
    if (in(r, 110, 111)) return 1.2f;
    if (in(r, 112, 114)) return 3.0f;
    if (in(r, 62, 68)) return 1.5f;
    if (in(r, 75, 80)) return 1.7f;
    return 1.0f;
}

struct Given {
    int row;
    f32 off[3];
    s32 ang_x, ang_z;
};
constexpr Given kGiven[] = {
    {0, {0.78f, -0.1044f, -1.3228f}, 7168, 0},     {1, {-0.78f, -0.1044f, -1.3228f}, 7168, 0},
    {2, {0.0559f, -1.358f, 0.7338f}, 0, 0},        {3, {0.0559f, -1.358f, -0.3673f}, 0, 0},
    {4, {-0.0559f, -1.358f, 0.7338f}, 0, 0},       {5, {-0.0559f, -1.358f, -0.3673f}, 0, 0},
    {62, {4.176f, -7.9527f, -3.576f}, 0, 0},       {69, {1.3493f, -0.639f, 0}, 0, 0},
    {75, {7.88763f, -17.3905f, -29.793f}, 16384, 0}, {112, {0, -18.51f, 4.74f}, -2304, 0},
    {119, {0.68192f, 0.69275f, 0.68192f}, 32768, 0}, {141, {-4.41225f, -0.82418f, 0}, 0, 16384},
    {144, {4.41225f, -0.82418f, 0}, 0, -16384},
};

// The rows without given values: the nozzles of the test disc's figure.
// Back pack (node 2): the pair of row 0 and 1, tilted 7168, left on odd rows.
// Legs (nodes 15, 18): the pairs of rows 2 to 5, the front nozzle on even rows.
// Any other node: 1 to the side (left on odd rows), 1 below and 1 behind it.
// Angle Z: rows 142, 143 as 141 and 145, 146 as 144.
constexpr BoostRow make_row(int r) {
    BoostRow b{};
    b.attach = attach_of(r);
    b.group = group_of(r);
    b.swing_x = swing_x_of(r);
    b.swing_z = swing_z_of(r);
    b.node = node_of(r);
    b.cls = class_of(r);
    b.scale = scale_of(r);
    for (const Given& g : kGiven)
        if (g.row == r) {
            b.offset[0] = g.off[0];
            b.offset[1] = g.off[1];
            b.offset[2] = g.off[2];
            b.ang_x = g.ang_x;
            b.ang_z = g.ang_z;
            return b;
        }
    const f32 side = (r & 1) ? -1.0f : 1.0f;
    if (b.node == 2) {
        b.offset[0] = 0.78f * side;
        b.offset[1] = -0.1044f;
        b.offset[2] = -1.3228f;
        b.ang_x = 7168;
    } else if (b.node == 15 || b.node == 18) {
        b.offset[0] = b.node == 15 ? 0.0559f : -0.0559f;
        b.offset[1] = -1.358f;
        b.offset[2] = (r & 1) ? -0.3673f : 0.7338f;
    } else {
        b.offset[0] = side;
        b.offset[1] = -1.0f;
        b.offset[2] = -1.0f;
    }
    if (in(r, 141, 143)) b.ang_z = 16384;
    if (in(r, 144, 146)) b.ang_z = -16384;
    return b;
}

struct BoostTable {
    BoostRow row[kBoostRows];
    constexpr BoostTable() : row() {
        for (int r = 0; r < kBoostRows; r++) row[r] = make_row(r);
    }
};
constexpr BoostTable kTable;

static_assert(kTable.row[3].cls == 0 && kTable.row[5].cls == 0 && kTable.row[2].cls == 1);
static_assert(kTable.row[62].attach == 1 && kTable.row[62].node == 12 && kTable.row[62].cls == 2);
static_assert(kTable.row[119].attach == 4 && kTable.row[119].swing_x == 0 && kTable.row[119].cls == 2);
static_assert(kTable.row[141].group == 2 && kTable.row[144].group == 1 && kTable.row[75].swing_z == 0);
static_assert(kTable.row[58].swing_x == 0 && kTable.row[58].swing_z == 1);

}  // namespace

const BoostRow (&boost_tbl)[kBoostRows] = kTable.row;
