// Tables of the target search and the direction helpers.
#include "unit/pl_target.h"

// Bones 3 to 6 and 7 to 10 carry the same run 5, 7, 3, 1, so the two groups rank alike. Bone 0 has
// the highest value, 15.
const u8 srch_prio[19] = {15, 10, 8, 5, 7, 3, 1, 5, 7, 3, 1, 4, 9, 6, 2, 6, 0, 2, 0};
const u8 srch_machine[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 13, 15, 15};
// Differs from srch_machine only for classes 10, 11 and 12, which are raised from 10, 11 and 12 to
// 15.
const u8 srch_machine2[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 15, 15, 15, 13, 15, 15};

namespace {

struct F2 {
    f32 v[2];
};

// Reach and height tolerance of a mech's near search by attack row.
constexpr F2 near_atck(int type, int row) {
    // Three types share the longer reach in the common rows, but rows 3, 7 and 13 choose by their
    // own type lists. Type 0x0e, for example, gets {80, 30} in row 0, {100, 80} in row 3 and {120,
    // 80} in row 7.
    const bool long_arm = type == 0x0d || type == 0x0e || type == 0x0f;
    switch (row) {
    case 0: case 1: case 2: case 6: case 9: case 10: case 11: case 12:
        return long_arm ? F2{{80, 30}} : F2{{60, 30}};
    case 3:
        if (type == 0) return F2{{100, 100}};
        if (type == 6 || type == 0x0b) return F2{{120, 80}};
        return F2{{100, 80}};
    case 7:
        if (type == 0) return F2{{150, 100}};
        if (type == 5 || type == 6 || type == 0x0a || type == 0x0b || type == 0x0e || type == 0x0f) return F2{{120, 80}};
        if (type == 0x0c) return F2{{160, 80}};
        return F2{{100, 80}};
    case 8:
        if (type == 0) return F2{{70, 80}};
        if (type == 0x0c) return F2{{80, 50}};
        if (long_arm) return F2{{80, 30}};
        return F2{{60, 30}};
    case 13:
        if (type == 0) return F2{{100, 150}};
        if (type == 5 || type == 6 || type == 0x0b) return F2{{120, 80}};
        return F2{{100, 80}};
    // Zero reach and tolerance for the rows without a near search range of their own.
    default:   // 4, 5, 14, 15
        return F2{{0, 0}};
    }
}

// Space lock ranges {range, stance range} by weapon set and unit type.
constexpr F2 sp_dist(int set, int type) {
    // The tests run in rising type order and the first match returns, so the range tests further
    // down rely on the lower types having left already.
    if (type == 0x00) return set == 2 || set == 3 ? F2{{100, 750}} : F2{{600, 750}};
    if (type == 0x01) return set == 0 ? F2{{650, 800}} : F2{{700, 800}};
    if (type == 0x02) return F2{{540, 750}};
    if (type == 0x03) return F2{{480, 750}};
    if (type == 0x04) return F2{{500, 800}};
    if (type == 0x05) return F2{{510, 750}};
    if (type == 0x06) return F2{{490, 750}};
    if (type == 0x07 || type == 0x08) return set == 0 ? F2{{550, 750}} : F2{{630, 750}};
    if (type == 0x09) return F2{{590, 750}};
    if (type == 0x0a || type == 0x0b) return F2{{600, 750}};
    if (type == 0x0c || type == 0x0d) return F2{{550, 750}};
    if (type == 0x0e || type == 0x0f) return F2{{580, 750}};
    if (type == 0x10) return F2{{700, 1400}};
    if (type == 0x11) return F2{{760, 1400}};
    if (type == 0x12) return set == 0 ? F2{{500, 750}} : F2{{680, 750}};
    if (type == 0x13) return set == 0 ? F2{{550, 750}} : F2{{600, 750}};
    if (type == 0x14) return set == 0 ? F2{{500, 750}} : F2{{400, 1200}};
    // Reached only by 0x15 to 0x1f; placed higher, it would swallow the single types above.
    if (type <= 0x1f) return F2{{400, 1200}};
    if (type == 0x21) return set == 0 ? F2{{600, 1200}} : set == 1 ? F2{{800, 700}} : F2{{800, 1200}};
    // Takes 0x20 and 0x22 to 0x2a, as 0x21 has returned just before.
    if (type <= 0x2a) return F2{{800, 1200}};
    return F2{{0, 0}};   // the closing row
}

// The tables are wrapped in structs because a C++ function cannot return a bare array.
struct RngScaleTbl {
    f32 v[kSearchTypes][2];
};
constexpr RngScaleTbl rng_scale() {
    RngScaleTbl t{};
    for (auto& r : t.v) r[0] = 1.2857143f, r[1] = 1.5f;
    return t;
}
struct NearWTbl {
    s32 v[kSearchTypes][5][2];
};
constexpr NearWTbl near_w() {
    NearWTbl t{};
    // Row 0 looks ahead like row 1; the others step by a quarter of a 0x10000 turn. A half width
    // of 0x2000 makes the four sectors meet without overlap: row 1 ends at 0x2000, where row 2
    // begins (0x4000 - 0x2000). Type 1's 0x3800 makes neighbours overlap, as its row 2 begins at
    // 0x800.
    constexpr s32 offset[5] = {0, 0, 0x4000, 0x8000, 0xc000};
    for (int type = 0; type < kSearchTypes; type++)
        for (int d = 0; d < 5; d++) t.v[type][d][0] = offset[d], t.v[type][d][1] = type == 1 ? 0x3800 : 0x2000;
    return t;
}
struct NearHTbl {
    s32 v[kSearchTypes];
};
constexpr NearHTbl near_h() {
    NearHTbl t{};
    for (s32& h : t.v) h = 0x3000;
    return t;
}
struct MoveXTbl {
    s32 v[kSearchTypes][2];
};
// The limits are symmetric, upper first; 0x2800 of a 0x10000 turn is 56.25 degrees.
constexpr MoveXTbl move_x() {
    MoveXTbl t{};
    for (auto& r : t.v) r[0] = 0x2800, r[1] = -0x2800;
    return t;
}
struct NearAtckTbl {
    f32 v[21][16][2];
};
constexpr NearAtckTbl near_atck_tbl() {
    NearAtckTbl t{};
    for (int type = 0; type < 21; type++)
        for (int row = 0; row < 16; row++) {
            const F2 f = near_atck(type, row);
            t.v[type][row][0] = f.v[0];
            t.v[type][row][1] = f.v[1];
        }
    return t;
}
struct SpRows {
    f32 v[44][2];
};
// Builds all 44 rows, one more than kSearchTypes: type 0x2b falls through sp_dist to the closing
// {0, 0}.
constexpr SpRows sp_rows(int set) {
    SpRows r{};
    for (int type = 0; type < 44; type++) {
        const F2 f = sp_dist(set, type);
        r.v[type][0] = f.v[0];
        r.v[type][1] = f.v[1];
    }
    return r;
}

constexpr RngScaleTbl kRngScale = rng_scale();
constexpr NearWTbl kNearW = near_w();
constexpr NearHTbl kNearH = near_h();
constexpr MoveXTbl kMoveX = move_x();
constexpr NearAtckTbl kNearAtck = near_atck_tbl();
constexpr SpRows kSpDist[5] = {sp_rows(0), sp_rows(1), sp_rows(2), sp_rows(3), sp_rows(4)};

}  // namespace

// The exported names are references to the arrays inside the structs, so the dimensions stay part
// of the type and no data is copied. A changed dimension must be changed in the header too.
const f32 (&PlRngScale)[kSearchTypes][2] = kRngScale.v;
const s32 (&PlNearRngW)[kSearchTypes][5][2] = kNearW.v;
const s32 (&PlNearRngH)[kSearchTypes] = kNearH.v;
const s32 (&PlAtckMoveX)[kSearchTypes][2] = kMoveX.v;
const f32 (&PlNearAtckRange)[21][16][2] = kNearAtck.v;
// Indexed by weapon set first, then by type, then 0 for range or 1 for stance range.
const f32 (*const SpDistAreaPtr[5])[2] = {kSpDist[0].v, kSpDist[1].v, kSpDist[2].v, kSpDist[3].v, kSpDist[4].v};

// Rows 0 and 1 are equal, as in the sector offsets; each point lies 20 units from the origin, with
// a fourth component of 1.
const f32 search_point5[5][4] = {{0, 0, -20, 1}, {0, 0, -20, 1}, {20, 0, 0, 1}, {0, 0, 20, 1}, {-20, 0, 0, 1}};
// Index is the type minus 0x20, so type 0x26 reads 50.76.
const f32 ma_homing_high[11] = {7.32f, 2.0f, 13.0f, 6.0f, 0, 0, 50.76f, 20.76f, 0, 0, 0};
const f32 MaNearAtckRange[11][4] = {
    {200, 100, 0, 0}, {60, 30, 0, 0},   {200, 100, 0, 0}, {200, 100, 0, 0}, {200, 100, 0, 0}, {200, 100, 0, 0},
    {200, 100, 0, 0}, {200, 100, 0, 0}, {200, 100, 0, 0}, {200, 100, 0, 0}, {200, 100, 0, 0},
};
const u8 target_acc_tbl[5] = {0x05, 0x0e, 0x0e, 0x1f, 0x10};
