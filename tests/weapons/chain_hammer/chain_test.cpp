// The chain simulation on its own: the folded first layout, a pinned end in
// reach under a swinging root, free ends on the ground and space rows, an
// end out of reach, and coincident links (no NaN). The positions after N
// steps of each case go into one golden table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/common/battle_harness.h"
#include "weapons/shells/chain.h"

namespace {

constexpr f32 kL = 2.0f;

f32 seg(const f32* a, const f32* b) {
    const f32 d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}
bool finite(s32 slot, s32 n) {
    for (s32 i = 0; i < n; i++)
        for (int j = 0; j < 4; j++)
            if (!std::isfinite(vertex[slot][i][j])) return false;
    return true;
}
void table(std::vector<std::string>& out, const char* name, s32 slot, s32 n) {
    char b[160];
    for (s32 i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, "  %s %2d %.4f %.4f %.4f", name, i, double(vertex[slot][i][0]),
                      double(vertex[slot][i][1]), double(vertex[slot][i][2]));
        out.push_back(b);
    }
}
void clear(s32 slot) {
    for (auto& l : chainwork[slot]) l = ChainLink{};
    for (auto& v : vertex[slot]) v[0] = v[1] = v[2] = v[3] = 0.0f;
}

// The positions of the links of a case, compared with its golden table.
void golden(const char* name, s32 slot, s32 n) {
    std::vector<std::string> t;
    table(t, name, slot, n);
    if (!harness_compare_trace(t, (std::string("chain_") + name).c_str(), "weapons/chain_hammer"))
        std::printf("baseline %s written\n", name);
}

}  // namespace

// Folded in two under the root: pairs together, each pair L lower; an odd
// middle link L below the last pair, an even middle pair raised 0.133975 L
// and spread +-L/2 along z so that it closes a triangle of sides L.
TEST(Chain, FoldedLayout) {
    const f32 root[4] = {10.0f, 20.0f, 30.0f, 1.0f};
    for (s32 n : {5, 8, 25, 4}) {
        clear(0);
        Chain_init(chainwork[0], vertex[0], n, root, kL);
        ChainLink* c = chainwork[0];
        EXPECT_EQ(c[0].count, n);
        for (s32 i = 0; i < n; i++) {
            EXPECT_EQ(c[i].index, i);
            EXPECT_FLOAT_EQ(c[i].pos[3], 1.0f);
            for (int j = 0; j < 3; j++) EXPECT_EQ(c[i].pos[j], c[i].old_pos[j]);
        }
        EXPECT_FLOAT_EQ(vertex[0][0][1], 20.0f);
        for (s32 p = 0; p < (n - 1) / 2; p++) {
            if (n % 2 == 0 && p == n / 2 - 1) break;
            EXPECT_FLOAT_EQ(c[p].pos[1], 20.0f - kL * f32(p)) << n << " " << p;
            EXPECT_FLOAT_EQ(c[n - 1 - p].pos[1], c[p].pos[1]);
            EXPECT_FLOAT_EQ(c[p].pos[2], 30.0f);
        }
        if (n % 2) {
            EXPECT_FLOAT_EQ(c[n / 2].pos[1], 20.0f - kL * f32(n / 2));
        } else {
            const ChainLink &a = c[n / 2 - 1], &b = c[n / 2];
            EXPECT_NEAR(a.pos[1], 20.0f - kL * f32(n / 2 - 1) + 0.133975f * kL, 1e-4f);
            EXPECT_FLOAT_EQ(a.pos[1], b.pos[1]);
            EXPECT_FLOAT_EQ(a.pos[2], 30.0f + kL / 2);
            EXPECT_FLOAT_EQ(b.pos[2], 30.0f - kL / 2);
            EXPECT_NEAR(seg(a.pos, b.pos), kL, 1e-4f);
            if (n > 2) { EXPECT_NEAR(seg(c[n / 2 - 2].pos, a.pos), kL, 1e-4f); }
        }
    }
}

// The segment correction and the placing of a link, the zero direction
// pointing down.
TEST(Chain, TensionAndPlacing) {
    struct Case {
        f32 d[3];
        f32 result, out[3];
    } cases[] = {
        {{0, 0, 0}, 0.0f, {0, 0, 0}},
        {{3, 0, 0}, 3.0f, {3.0f - 2.1f, 0, 0}},      // too long: the overshoot
        {{0, 1, 0}, 1.0f, {0, 1.0f - 1.4f, 0}},      // too short: a shortfall
        {{0, 0, 2}, 4.0f, {0, 0, 0}},                // in range: s, no correction
    };
    for (const Case& c : cases) {
        f32 d[3] = {c.d[0], c.d[1], c.d[2]};
        EXPECT_FLOAT_EQ(tension_calc(d, 2.1f, 1.4f), c.result);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(d[j], c.out[j], 1e-6f);
    }
    const f32 a[4] = {1, 2, 3, 1};
    f32 b[4] = {};
    const f32 along[3] = {0, 0, 5}, zero[3] = {0, 0, 0};
    pos_adj(along, a, b, 2.0f);
    EXPECT_FLOAT_EQ(b[2], 5.0f);
    pos_adj_x(zero, a, b, 2.0f);
    EXPECT_FLOAT_EQ(b[0], 1.0f);
    EXPECT_FLOAT_EQ(b[1], 0.0f);
    EXPECT_FLOAT_EQ(b[2], 3.0f);
}

// A root swinging on a circle with a pinned end in reach: the end stays put,
// link 0 follows the root, the rounds bring every segment back into range.
TEST(Chain, PinnedEndInReachUnderSwingingRoot) {
    clear(1);
    const f32 start[4] = {0, 10, 0, 1};
    Chain_init(chainwork[1], vertex[1], 8, start, kL);
    const f32 end[4] = {6.0f, 6.0f, 3.0f, 1.0f};
    f32* last = nullptr;
    for (s32 t = 0; t < 60; t++) {
        const s32 a = t * 0x400;
        const f32 root[4] = {gSin(a) * 1.5f, 10.0f, gCos(a) * 1.5f, 1.0f};
        last = Chain_move(chainwork[1], root, end, 0);
        EXPECT_EQ(last, nullptr) << t;
        EXPECT_FLOAT_EQ(vertex[1][0][0], root[0]);
        EXPECT_FLOAT_EQ(vertex[1][0][2], root[2]);
        for (int j = 0; j < 3; j++) EXPECT_FLOAT_EQ(vertex[1][7][j], end[j]);
    }
    ASSERT_TRUE(finite(1, 8));
    for (s32 i = 0; i < 7; i++) {
        EXPECT_LE(seg(vertex[1][i], vertex[1][i + 1]), 1.05f * kL + 1e-3f) << i;
        EXPECT_GE(seg(vertex[1][i], vertex[1][i + 1]), 0.7f * kL - 1e-3f) << i;
    }
    golden("pinned", 1, 8);
}

// Free ends (eight links, the fold closed by its small triangle): on the
// ground row the chain unfolds and hangs under the root, the
// last vertex returned every step; on the space row without gravity a still
// root leaves the folded chain as it is, and a moved root drags the chain.
TEST(Chain, FreeEndRows) {
    const f32 root[4] = {0, 30, 0, 1};
    for (s32 row : {0, 1}) {
        clear(2);
        Chain_init(chainwork[2], vertex[2], 8, root, kL);
        f32 before[8][4];
        for (s32 i = 0; i < 8; i++)
            for (int j = 0; j < 4; j++) before[i][j] = chainwork[2][i].pos[j];
        for (s32 t = 0; t < 120; t++) EXPECT_EQ(Chain_move(chainwork[2], root, nullptr, row), vertex[2][7]);
        ASSERT_TRUE(finite(2, 8));
        if (row == 0) {
            // the fold opens and the chain hangs straight down
            EXPECT_LT(vertex[2][7][1], 30.0f - 0.7f * kL * 7.0f);
            EXPECT_GE(vertex[2][7][1], 30.0f - 1.05f * kL * 7.0f - 1e-3f);
            for (s32 i = 1; i < 8; i++) EXPECT_LT(vertex[2][i][1], vertex[2][i - 1][1]) << i;
        } else {
            for (s32 i = 0; i < 8; i++)
                for (int j = 0; j < 3; j++) EXPECT_FLOAT_EQ(vertex[2][i][j], before[i][j]) << i;
            const f32 moved[4] = {8, 30, 0, 1};
            for (s32 t = 0; t < 30; t++) Chain_move(chainwork[2], moved, nullptr, 1);
            EXPECT_GT(vertex[2][1][0], 4.0f);
            EXPECT_LE(seg(vertex[2][0], vertex[2][1]), 1.05f * kL + 1e-3f);
        }
        golden(row ? "free1" : "free0", 2, 8);
    }
}

// A pinned end beyond 1.05 L x n - 1.0: a straight line of 1.05 L segments
// toward it, the last vertex returned (and the end moved onto the line).
TEST(Chain, EndOutOfReachLiesStraight) {
    clear(3);
    const f32 root[4] = {0, 5, 0, 1};
    Chain_init(chainwork[3], vertex[3], 6, root, kL);
    const f32 end[4] = {0, 5, 40, 1};
    f32* last = Chain_move(chainwork[3], root, end, 0);
    ASSERT_EQ(last, vertex[3][5]);
    for (s32 i = 0; i < 6; i++) {
        EXPECT_NEAR(vertex[3][i][2], 1.05f * kL * f32(i), 1e-4f);
        EXPECT_FLOAT_EQ(vertex[3][i][1], 5.0f);
    }
    // just inside the reach the end is met
    const f32 near_end[4] = {0, 5, 1.05f * kL * 6.0f - 1.1f, 1};
    for (s32 t = 0; t < 10; t++) last = Chain_move(chainwork[3], root, near_end, 0);
    EXPECT_EQ(last, nullptr);
    golden("straight", 3, 6);
}

// Coincident links now and a step ago: the tension pass falls back to the
// downward direction, and neither it nor the rounds make a NaN.
TEST(Chain, CoincidentLinksStayFinite) {
    clear(4);
    const f32 p[4] = {3, 3, 3, 1};
    Chain_init(chainwork[4], vertex[4], 7, nullptr, kL);
    for (s32 i = 0; i < 7; i++)
        for (int j = 0; j < 4; j++) chainwork[4][i].pos[j] = chainwork[4][i].old_pos[j] = p[j];
    for (s32 row : {0, 1}) {
        Chain_move(chainwork[4], p, nullptr, row);
        ASSERT_TRUE(finite(4, 7)) << row;
        Chain_move(chainwork[4], p, p, row);
        ASSERT_TRUE(finite(4, 7)) << row;
    }
    // the links have been pushed apart downward
    EXPECT_LT(vertex[4][1][1], 3.0f);
    golden("zero", 4, 7);
}

