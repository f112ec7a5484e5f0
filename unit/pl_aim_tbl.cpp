// Shot arcs, chest angles, hand pivots and the turning shot's entries.
// Pivot blocks beyond the given rows are chosen from the test models
// (docs/targeting.md): rows 7 to 13 hold the other hand's pivots, mirrored.
#include "unit/pl_aim.h"
#include "unit/space/sp_type.h"
#include "unit/pl_attack.h"

namespace {

// Supplies the constant data of the aim pose: shot arcs and chest angles by set and type, the
// pivot points of the hands on the ground and in space, and the turning shot's entries. Two
// constexpr functions list the angle rows as cases, the compiler spreads them into full tables of
// 43 types for each of five sets, and the exported pointer arrays hand the tables out. A reader
// picks the set first, then the type, then the row or column, so the position of an entry is what
// gives it its meaning.
struct Row6 {
    s32 v[6];
};
struct Row8 {
    s32 v[8];
};

// A row is three pairs, one value at or above zero and one at or below it. Sets 1 to 4 don't
// inherit from set 0: type 0x01 in set 1 reaches the closing return and gets six zeros, not 10240,
// -9216 and so on.
constexpr Row6 shot_angle(int set, int t) {
    switch (set) {
    case 0:
        if (t == 0x00) return {{13312, -13312, 20480, -20480, 10240, -14336}};
        if (t == 0x01) return {{10240, -9216, 20480, -20480, 11776, -12288}};
        if (t == 0x02) return {{13312, -12288, 20480, -20480, 10240, -14336}};
        if (t >= 0x03 && t <= 0x05) return {{11776, -9216, 17920, -17920, 14336, -12800}};
        if (t == 0x06) return {{11776, -12288, 20480, -17408, 15360, -10240}};
        if (t == 0x07 || t == 0x08) return {{9216, -8192, 16640, -16640, 11264, -11264}};
        if (t == 0x09) return {{11776, -12288, 20480, -17920, 14336, -12288}};
        if (t == 0x0a) return {{11776, -12800, 20480, -17920, 14336, -14336}};
        if (t == 0x0b) return {{11776, -8192, 8277, -28672, 5461, -24064}};
        if (t == 0x0c) return {{14336, -14336, 14336, -14336, 14336, -14336}};
        if (t == 0x0d) return {{14336, -14336, 10240, -17408, 10240, -17408}};
        if (t == 0x0e || t == 0x0f) return {{12288, -12288, 20480, -20480, 8192, -8192}};
        if (t == 0x10) return {{14336, -14336, 18432, -18432, 8192, -8192}};
        if (t == 0x11 || t == 0x12) return {{14336, -9216, 18432, -18432, 8192, -8192}};
        if (t == 0x13 || t == 0x14) return {{14336, -10240, 19456, -19456, 10240, -14336}};
        if (t == 0x21) return {{14336, -14336, 18432, -18432, 6144, -6144}};
        if (t == 0x29) return {{14336, -9216, 18432, -18432, 1024, -1024}};
        // The empty braces zero the row. In set 0 this serves types 0x15 to 0x20, 0x22 to 0x28 and
        // 0x2a.
        return {};
    case 1:
        if (t == 0x00) return {{12288, -9216, 16384, -16384, 12288, -12288}};
        if (t >= 0x03 && t <= 0x05) return {{9216, -8192, 16384, -16384, 11776, -11776}};
        if (t == 0x13 || t == 0x14) return {{11776, -9216, 17920, -17920, 11776, -11776}};
        return {};
    case 2:
        if (t == 0x00) return {{16128, -14336, 16384, -16384, 16384, -16384}};
        if (t == 0x04) return {{8192, -10240, 16896, -16896, 8192, -8192}};
        if (t == 0x13) return {{9216, -8704, 17408, -17408, 8192, -8192}};
        return {};
    case 3:
        if (t == 0x13) return {{12288, -8192, 12800, -12800, 11776, -11776}};
        return {};
    default:
        if (t == 0x13) return {{14336, -14336, 8193, -8193, 8192, -8192}};
        return {};
    }
}

// Columns 3 and 4 are nonzero only for types 0x0e, 0x0f and 0x12 in set 0. As with the shot arcs,
// a type that a set doesn't list gets zeros there instead of set 0's row.
constexpr Row8 chest_angle(int set, int t) {
    switch (set) {
    case 0:
        if (t == 0x00) return {{0, -4352, 2048, 0, 0, -4096, 5120, -8192}};
        if (t == 0x01) return {{9216, -9216, 4608, 0, 0, -4608, 5120, -8192}};
        if (t == 0x02) return {{4096, -4096, 0, 0, 0, -7168, 5120, -8192}};
        if (t >= 0x03 && t <= 0x05) return {{8192, -8192, 3584, 0, 0, -3584, 5120, -8192}};
        if (t == 0x06) return {{2730, -2730, 0, 0, 0, 0, 5120, -8192}};
        if (t == 0x07 || t == 0x08) return {{8192, -8192, 256, 0, 0, -256, 5120, -8192}};
        if (t == 0x09 || t == 0x0a) return {{5120, -5120, 4096, 0, 0, 0, 5120, -8192}};
        if (t == 0x0b) return {{1820, -5461, 2816, 0, 0, -6144, 5120, -8192}};
        if (t == 0x0c) return {{14336, -14336, 14336, 0, 0, -14336, 5120, -5376}};
        if (t == 0x0d) return {{0, 0, 0, 0, 0, 0, 5120, -8192}};
        if (t == 0x0e || t == 0x0f) return {{9216, -9216, 9344, 9216, -9216, -9344, 5120, -8192}};
        if (t == 0x10) return {{4096, -4096, 0, 0, 0, 0, 5120, -8192}};
        if (t == 0x11) return {{0, 0, 8192, 0, 0, -8192, 5120, -5120}};
        if (t == 0x12) return {{8192, -8192, 9216, 8192, -8192, -9216, 3072, -5120}};
        if (t == 0x13 || t == 0x14) return {{2736, -2736, 512, 0, 0, -512, 5120, -8192}};
        if (t >= 0x20 && t <= 0x2a) return {{0, 0, 0, 0, 0, 0, 8192, -8192}};
        return {};
    case 1:
        if (t == 0x00) return {{6400, -8192, 0, 0, 0, 0, 5120, -8192}};
        if (t >= 0x03 && t <= 0x05) return {{8192, -8192, 1024, 0, 0, -1024, 5120, -12288}};
        if (t == 0x13 || t == 0x14) return {{7297, -5473, 4096, 0, 0, -4096, 5120, -8192}};
        return {};
    case 2:
        if (t == 0x00) return {{16384, -16384, 16384, 0, 0, -16384, 5120, -8192}};
        if (t == 0x04) return {{8192, -8192, 8192, 0, 0, -8192, 5120, -8192}};
        if (t == 0x13) return {{7297, -7297, 2048, 0, 0, -2048, 5120, -8192}};
        return {};
    case 3:
        if (t == 0x13) return {{8192, -8192, 11776, 0, 0, -11776, 5120, -8192}};
        return {};
    default:
        if (t == 0x13) return {{8192, -8192, 8192, 0, 0, -8192, 8192, -8192}};
        return {};
    }
}

// The array sits in a struct because a function can't return a bare array; v then decays to the
// row pointer that the exported arrays store.
struct ShotTbl {
    s32 v[kAimTypes][6];
};
struct ChestTbl {
    s32 v[kAimTypes][8];
};
// Evaluated at compile time for the arrays below. Clearing t first is required in a constexpr
// function before C++20. The loop asks for types 0 to 42, so a case for a type of kAimTypes or
// more would never be read.
constexpr ShotTbl shot_tbl(int set) {
    ShotTbl t{};
    for (int i = 0; i < kAimTypes; i++)
        for (int j = 0; j < 6; j++) t.v[i][j] = shot_angle(set, i).v[j];
    return t;
}
constexpr ChestTbl chest_tbl(int set) {
    ChestTbl t{};
    for (int i = 0; i < kAimTypes; i++)
        for (int j = 0; j < 8; j++) t.v[i][j] = chest_angle(set, i).v[j];
    return t;
}
// The position in each array must equal the set number passed to the builder, since the exported
// pointers pick a table by that position.
constexpr ShotTbl pl_shot_angle[5] = {shot_tbl(0), shot_tbl(1), shot_tbl(2), shot_tbl(3), shot_tbl(4)};
constexpr ChestTbl pl_chest_angle[5] = {chest_tbl(0), chest_tbl(1), chest_tbl(2), chest_tbl(3), chest_tbl(4)};

// Pivot blocks: rows 0 to 6 the first hand's aim kinds, 7 to 13 the
// second's (the aim kind + 7, or the second half of a motion with flag 0x40).
const f32 pl00_calc_pos[kPivotRows][4] = {
    {-1.7986f, 1.7866f, 0.9302f, 0}, {-1.6887f, 1.7866f, 2.525f, 0}, {-2.5834f, 1.7866f, 0.6569f, 0},
    {-1.7986f, 1.7866f, 0.9302f, 0}, {-1.7986f, 1.7866f, 0.9302f, 0}, {-1.7986f, 1.7866f, 0.9302f, 0},
    {-1.7986f, 1.7866f, 0.9302f, 0}, {1.7986f, 1.7866f, 0.9302f, 0},  {1.6887f, 1.7866f, 2.525f, 0},
    {2.5834f, 1.7866f, 0.6569f, 0},  {1.7986f, 1.7866f, 0.9302f, 0},  {1.7986f, 1.7866f, 0.9302f, 0},
    {1.7986f, 1.7866f, 0.9302f, 0},  {1.7986f, 1.7866f, 0.9302f, 0},
};
// The first hand's rows have positive x here, the reverse of pl00_calc_pos, and all seven aim
// kinds share one point. Row k + 7 is still row k with x negated: row 1 has 3.005 and row 8 has
// -3.005.
const f32 pl0e_calc_pos[kPivotRows][4] = {
    {3.005f, 2.2804f, 0.6345f, 0},  {3.005f, 2.2804f, 0.6345f, 0},  {3.005f, 2.2804f, 0.6345f, 0},
    {3.005f, 2.2804f, 0.6345f, 0},  {3.005f, 2.2804f, 0.6345f, 0},  {3.005f, 2.2804f, 0.6345f, 0},
    {3.005f, 2.2804f, 0.6345f, 0},  {-3.005f, 2.2804f, 0.6345f, 0}, {-3.005f, 2.2804f, 0.6345f, 0},
    {-3.005f, 2.2804f, 0.6345f, 0}, {-3.005f, 2.2804f, 0.6345f, 0}, {-3.005f, 2.2804f, 0.6345f, 0},
    {-3.005f, 2.2804f, 0.6345f, 0}, {-3.005f, 2.2804f, 0.6345f, 0},
};
using Block = const f32 (*)[4];
// Indexed by type, 0x00 to 0x14; only the types that aim each hand separately take pl0e_calc_pos.
// Types from 0x20 up have chest rows but no block here, so a type needs a range check before this
// lookup.
const Block pl_calc_tbl[21] = {
    pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos,
    pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos, pl00_calc_pos,
    pl0e_calc_pos, pl0e_calc_pos, pl00_calc_pos, pl0e_calc_pos, pl0e_calc_pos, pl00_calc_pos, pl00_calc_pos,
};

// In space types 0x01 to 0x05 take their space files' blocks; loadout 1 has
// its own table (the bazookas of types 0x03 to 0x05), and so has loadout 2
// (type 0x04's tank cannon), and loadouts 3 and 4 share a fourth. Type 0x07's
// pivots are all zero, type 0x08's its own; types 0x09 and 0x0a share one
// set, 0x0b and 0x11 have their own; 0x12's loadout 0 its own, every other
// loadout the zero set.
#define SP_CALC_TBL(t03, t04, t05, t12)                                                                       \
    {                                                                                                         \
        pl00_calc_pos, sp01_calc_pos, sp02_calc_pos, t03, t04, t05, pl00_calc_pos,                            \
            spxx_calc_pos, sp08_calc_pos, sp09_calc_pos, sp09_calc_pos, sp0b_calc_pos, pl00_calc_pos,         \
            pl00_calc_pos, pl0e_calc_pos, pl0e_calc_pos, pl00_calc_pos, sp11_calc_pos, t12,                   \
            pl00_calc_pos, pl00_calc_pos,                                                                     \
    }
// The macro's four arguments fill indices 3, 4, 5 and 18; the other seventeen are common to all
// four tables. Index 4, for example, gives sp04_calc_pos here, sp04b_calc_pos in the second table
// and sp04s_calc_pos in the third.
const Block sp_calc_tbl[21] = SP_CALC_TBL(sp03_calc_pos, sp04_calc_pos, sp05_calc_pos, sp12_calc_pos);
const Block sp_calc_tbl01[21] = SP_CALC_TBL(sp03b_calc_pos, sp04b_calc_pos, sp05b_calc_pos, spxx_calc_pos);
const Block sp_calc_tbl02[21] = SP_CALC_TBL(sp03_calc_pos, sp04s_calc_pos, sp05_calc_pos, spxx_calc_pos);
const Block sp_calc_tbl03[21] = SP_CALC_TBL(sp03_calc_pos, sp04_calc_pos, sp05_calc_pos, spxx_calc_pos);
#undef SP_CALC_TBL

}  // namespace

// Each element points at rows of six, so PlShotAnglePtr[1][0x03][1] reads set 1, type 0x03, second
// column: -8192.
const s32 (*const PlShotAnglePtr[5])[6] = {pl_shot_angle[0].v, pl_shot_angle[1].v, pl_shot_angle[2].v,
                                            pl_shot_angle[3].v, pl_shot_angle[4].v};
const s32 (*const PlChestAnglePtr[5])[8] = {pl_chest_angle[0].v, pl_chest_angle[1].v, pl_chest_angle[2].v,
                                             pl_chest_angle[3].v, pl_chest_angle[4].v};
// All five sets lead to one table, so on the ground the set doesn't change the pivot, yet the
// array can be indexed just like SpShotCalcPtr.
const f32 (*const* const PlShotCalcPtr[5])[4] = {pl_calc_tbl, pl_calc_tbl, pl_calc_tbl, pl_calc_tbl, pl_calc_tbl};
const f32 (*const* const SpShotCalcPtr[5])[4] = {sp_calc_tbl, sp_calc_tbl01, sp_calc_tbl02, sp_calc_tbl03,
                                                  sp_calc_tbl03};
const s16 PlShotIKAngle[21] = {1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104,
                               1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104, 1104};
const s16 SpShotIKAngle[21] = {2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304,
                               2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304, 2304};
// Only indices 0 and 1 carry a filled entry. The rest are marked kAtckEmpty and hold -1 where
// those two have 54 and 55, so an index up to 4 still lands on a recognisable blank.
const PlAtckEntry shot_turn_act[5] = {
    {0, 0x0003, -1, 0, 54, 0}, {7, 0x0003, -1, 0, 55, 0}, {0, kAtckEmpty, -1, 0, -1, 0},
    {0, kAtckEmpty, -1, 0, -1, 0}, {0, kAtckEmpty, -1, 0, -1, 0},
};
