/*
 * Tests of the random generators, the movement, model-chain and projection helpers, and the spline
 * solver. Results are compared with values worked out by hand or with properties they must have,
 * such as smooth joins. Much of this code works on global state (the seeds, the matrix stack, the
 * camera records, the view block, the ee memory), so a test sets or resets what it relies on
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/util.h"
#include "math_test_util.h"
#include "platform/memory.h"
#include "world/camera_work.h"
#include "world/view_work.h"

namespace {

// Zero is a fixed point of both generators: seeds of 0 keep giving 0, so a useful sequence needs a
// nonzero start.
TEST(Random, ZeroStateStaysZero) {
    RandomSeed = 0;
    Krnd0 = Krnd1 = 0;
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Random(), 0);
        EXPECT_EQ(Rnd(), 0);
    }
}

// The bytes from Rnd are the low bytes of Random's values: 0x05C8 ends in 0xC8 = 200 and 0x11D9 in
// 0xD9 = 217. Random still begins at its first value after six Rnd calls, so the two keep separate
// state.
TEST(Random, SequencesFromTheResetValues) {
    RndInit();
    const u8 want_rnd[] = {200, 217, 14, 173, 140, 42};
    for (u8 w : want_rnd) EXPECT_EQ(Rnd(), w);
    const u16 want_random[] = {0x05C8, 0x11D9, 0x350E, 0x9FAD};
    for (u16 w : want_random) EXPECT_EQ(Random(), w);
}

TEST(Random, PeriodIs43534AndRndFollowsRandom) {
    RndInit();
    const u16 start = RandomSeed;
    int period = 0;
    // The limit of 70000 is above the 65536 values a u16 can hold, so the loop ends even if the
    // start value never comes back, and the period check then fails.
    do {
        const u16 r = Random();
        const u8 l = Rnd();
        ASSERT_EQ(l, u8(r)) << "step " << period;
        period++;
    } while (RandomSeed != start && period < 70000);
    EXPECT_EQ(period, 43534);
    // Rnd starts over with the same values.
    EXPECT_EQ(Rnd(), 200);
    EXPECT_EQ(Rnd(), 217);
}

// Angles count 0x10000 to a full turn and heading 0 is +z, so 0x4000 with speed 2 moves 2 along
// +x, and 0x8000 moves along -z. The y step is vec[1] itself, not scaled by speed: speed 3 with
// vec[1] = -1 gives y = -1.
TEST(Util, RateXZMovesAlongTheHeading) {
    struct C { s32 ang; f32 spd; f32 vy; f32 want[3]; };
    const C cases[] = {
        {0x4000, 2, 0, {2, 0, 0}},
        {0, 3, -1, {0, -1, 3}},
        {0x8000, 1, 0.5f, {0, 0.5f, -1}},
    };
    for (const C& c : cases) {
        ObjWork w{};
        w.ang[1] = c.ang;
        w.speed = c.spd;
        w.vec[1] = c.vy;
        RateXZ(&w);
        expect_vec(w.pos, {c.want[0], c.want[1], c.want[2]});
    }
}

TEST(Util, WorkModelSetStopsAtTheFirstNull) {
    ee_memory_reset();
    const u32 entry = 0x00900000, list = 0x00900100, sub = 0x00900200, part = 0x00900300;
    // A three-step chain: the word at entry + 8 gives the list, word 2 of the list (0x00900108)
    // gives sub, and word 3 of sub (0x0090020C) gives the part.
    ee_st32(ee_ptr(entry + 8), list);
    ee_st32(ee_ptr(list + 4 * 2), sub);
    ee_st32(ee_ptr(sub + 4 * 3), part);
    ObjWork w{};
    WorkModelSet(&w, ee_ptr(entry), 2, 3);
    EXPECT_EQ(w.mdl_entry, entry);
    EXPECT_EQ(w.mdl_list, list);
    EXPECT_EQ(w.mdl_sub, sub);
    EXPECT_EQ(w.mdl_part, part);

    WorkModelSet(&w, nullptr, 2, 3);  // null entry: the later fields stay
    EXPECT_EQ(w.mdl_entry, 0u);
    EXPECT_EQ(w.mdl_list, list);
    EXPECT_EQ(w.mdl_part, part);

    ObjWork v{};
    // Marker values tell a written null from an untouched field: mdl_sub must become 0, while
    // mdl_part, one step past the null, must keep 0x88.
    v.mdl_sub = 0x77;
    v.mdl_part = 0x88;
    WorkModelSet(&v, ee_ptr(entry), 1, 0);  // word 1 of the list is null
    EXPECT_EQ(v.mdl_list, list);
    EXPECT_EQ(v.mdl_sub, 0u);
    EXPECT_EQ(v.mdl_part, 0x88u);
}

// Only camera record 3 gets a view, from the origin looking along +z; the others are zeroed. The
// view is built on a pushed matrix and popped again, so each test starts with the unit matrix
// current.
class ScreenPos : public ::testing::Test {
protected:
    void SetUp() override {
        N_InitMatrix();
        gUnitMatrix();
        std::memset(CameraWork, 0, sizeof CameraWork);
        const f32 eye[4] = {0, 0, 0, 1}, target[4] = {0, 0, 10, 1};
        gPushUnitMatrix();
        gLookAt(eye, target);
        gGetMatrix(CameraWork[3].view);
        gPopMatrix(1);
    }
};

// For the point (-1, 2, 10) the view point is (1, 2, -10), and with f = -2 this gives x = -2 * 1 /
// -10 = 0.2 and y = 0.4; the third output is f itself. A point behind the camera is still
// projected but returns -1. A result of 1 means nothing was projected, and the output is zeroed.
TEST_F(ScreenPos, GetScreenPos2Cases) {
    struct C { s32 cam; f32 p[3]; s32 result; f32 out[3]; };
    const C cases[] = {
        {-1, {0, 0, 10}, 1, {0, 0, 0}},
        {3, {0, 0, 10}, 0, {0, 0, -2}},       // straight ahead
        {3, {-1, 2, 10}, 0, {0.2f, 0.4f, -2}}, // view (1, 2, -10): f * q / q.z
        {3, {0, 0, -10}, -1, {0, 0, -2}},     // behind
        {3, {5, 5, 0}, 1, {0, 0, 0}},          // in the camera plane
        {10, {0, 0, 10}, 1, {0, 0, 0}},        // no such camera record
    };
    sceVu0FMATRIX before;
    // A current matrix other than the unit makes it visible if GetScreenPos2 fails to restore it;
    // the comparison below uses tolerance 0.
    gTranslate(1, 2, 3);
    gGetMatrix(before);
    for (const C& c : cases) {
        // The 9s show that the zeros expected for result 1 are really written.
        f32 out[4] = {9, 9, 9, 9};
        const f32 p[4] = {c.p[0], c.p[1], c.p[2], 1};
        EXPECT_EQ(GetScreenPos2(p, out, c.cam, -2.0f), c.result) << c.cam << " " << c.p[2];
        expect_vec(out, {c.out[0], c.out[1], c.out[2]});
    }
    sceVu0FMATRIX after;
    gGetMatrix(after);
    expect_mat(after, before, 0);
    EXPECT_EQ(gMatrixStack.desc[1].depth, 0);
}

TEST(Util, SetPerspectiveByRow) {
    N_InitMatrix();
    // A stale value in the projection shows that row 0 resets it to 1.
    gMatrixStack.proj[0][0] = 5;
    const f32 want[] = {599.1f, 599.1f, 599.1f, 599.1f, 1126.1f, 480.4f};
    for (int row = 0; row < 6; row++) {
        SetPerspective(row);
        EXPECT_NEAR(view_block.screen_distance, want[row], 0.05f) << row;
        EXPECT_EQ(gMatrixStack.mode, 1);
        EXPECT_EQ(gMatrixStack.current, &gMatrixStack.model[0]);
        EXPECT_EQ(gMatrixStack.proj[0][0], 1.0f);
    }
    SetPerspectiveDC(4);
    EXPECT_NEAR(view_block.screen_distance, 1126.1f, 0.05f);
}

// Evaluates one axis of a segment by Horner's rule: row 0 holds the t cubed coefficient and row 3
// the constant, with t running from 0 to 1.
f32 eval(const f32 (*k)[4], int axis, f32 t) {
    return ((k[0][axis] * t + k[1][axis]) * t + k[2][axis]) * t + k[3][axis];
}

TEST(Spline, TwoPoints) {
    const f32 p[2][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    f32 k[4][4];
    // Spline must leave the fourth column alone, so the 42s have to survive.
    for (auto& r : k) r[3] = 42;
    Spline(p, k, 2);
    expect_vec(k[0], {0, 0, 0, 42});
    expect_vec(k[1], {0, 0, 0, 42});
    expect_vec(k[2], {1, 0, 0, 42});
    expect_vec(k[3], {0, 0, 0, 42});
}

TEST(Spline, SixteenPointsPassThroughEveryPointWithSmoothJoins) {
    f32 p[16][4];
    for (int i = 0; i < 16; i++) {
        p[i][0] = f32(i);
        p[i][1] = f32((i * 7) % 5) - 2.0f;
        p[i][2] = f32(i * i) * 0.1f;
        p[i][3] = 0;
    }
    // n points give n - 1 segments of four coefficient rows each.
    f32 k[15 * 4][4];
    Spline(p, k, 16);
    for (int s = 0; s < 15; s++) {
        const f32(*seg)[4] = k + s * 4;
        for (int a = 0; a < 3; a++) {
            EXPECT_NEAR(eval(seg, a, 0), p[s][a], 1e-4f);
            EXPECT_NEAR(eval(seg, a, 1), p[s + 1][a], 1e-3f);
            if (s > 0) {
                const f32(*prev)[4] = k + (s - 1) * 4;
                // First and second derivatives of the previous cubic at t = 1. At t = 0 the next
                // segment's are just its rows 2 and 2 * row 1, so equality means the join has no
                // kink.
                const f32 d_end = 3 * prev[0][a] + 2 * prev[1][a] + prev[2][a];
                const f32 dd_end = 6 * prev[0][a] + 2 * prev[1][a];
                EXPECT_NEAR(d_end, seg[2][a], 1e-3f) << "tangent at " << s;
                EXPECT_NEAR(dd_end, 2 * seg[1][a], 2e-3f) << "curvature at " << s;
            }
        }
    }
    // x grows linearly, so its tangents are all 1.
    for (int s = 0; s < 15; s++) EXPECT_NEAR(k[s * 4 + 2][0], 1.0f, 1e-4f);
}

TEST(Spline, TriDiagGuardsZeroPivots) {
    // The first diagonal entry b[0] is 0, so elimination without a guard would divide by it and
    // carry inf or NaN into the other unknowns.
    const f32 a[3] = {0, 1, 1}, b[3] = {0, 4, 2}, c[3] = {1, 1, 0}, d[3] = {3, 6, 3};
    f32 x[3];
    tri_diag(a, b, c, d, x, 3);
    for (f32 v : x) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(x[0], 0.0f);  // the zero pivot gives 0 and no elimination factor
}

}  // namespace
