// The geometry helpers of the hit tests: plane crossings, nearest points of
// two segments, a line against a sphere, the triangle prism and the box
// numbering, with their tie rules.
#include "tests/world/hit/hit_fixture.h"

namespace {

using hitkit::expect_near3;
using hitkit::V3;

LineRec line(V3 a, V3 b) {
    const f32 p0[4] = {a.x, a.y, a.z, 1}, p1[4] = {b.x, b.y, b.z, 1};
    LineRec l;
    make_check_line(p0, p1, &l);
    return l;
}

// The result tells the direction of the crossing: 1 from the front of the plane to its back, 2
// from back to front, 0 for none. From Y 2 to Y -2 the plane is met halfway, so Z running from 0
// to 4 gives 2.
TEST(Geometry, FaceLinePosCrossings) {
    const f32 n[4] = {0, 1, 0, 0}, q[4] = {0, 0, 0, 1};
    struct Case {
        V3 a, b;
        s32 result;
        V3 x;
    } cases[] = {
        {{1, 0, 2}, {1, -3, 2}, 1, {1, 0, 2}},    // p0 on the plane counts as in front
        {{0, 2, 0}, {0, -2, 4}, 1, {0, 0, 2}},
        {{0, -2, 4}, {0, 2, 0}, 2, {0, 0, 2}},
        {{1, 0, 2}, {4, 0, 2}, 0, {9, 9, 9}},     // both on the plane: no crossing, out untouched
        {{1, 1, 2}, {4, 3, 2}, 0, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        const LineRec l = line(c.a, c.b);
        // The nines are a marker no crossing here produces, so a result of 0 also proves that the
        // output was not written.
        f32 x[4] = {9, 9, 9, 9};
        EXPECT_EQ(face_line_pos(&l, n, q, x), c.result);
        expect_near3(x, c.x);
    }
}

// For parallel segments the second one's start is the reference. Its foot at X 3 lies on the first
// segment and is returned; a foot at X 12 lies past the end at 10, and the answer is then the
// first segment's start, not its nearer end. The identical pair differs by 0.0005 in one Z and
// still counts as the same.
TEST(Geometry, NearPointsOfTwoSegments) {
    struct Case {
        const char* what;
        V3 a0, a1, b0, b1;
        s32 result;
        V3 p1, p2;
    } cases[] = {
        {"skew, inside both", {0, 0, 0}, {10, 0, 0}, {5, -5, 3}, {5, 5, 3}, 1, {5, 0, 0}, {5, 0, 3}},
        {"beyond an end: clamped", {0, 0, 0}, {10, 0, 0}, {15, -5, 3}, {15, 5, 3}, 1, {10, 0, 0}, {15, 0, 3}},
        {"parallel, foot inside", {0, 0, 0}, {10, 0, 0}, {3, 2, 0}, {8, 2, 0}, 1, {3, 0, 0}, {3, 2, 0}},
        {"parallel, foot beyond", {0, 0, 0}, {10, 0, 0}, {12, 2, 0}, {15, 2, 0}, 1, {0, 0, 0}, {12, 2, 0}},
        {"identical", {1, 2, 3}, {4, 5, 6}, {1, 2, 3.0005f}, {4, 5, 6}, 0, {9, 9, 9}, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineRec l1 = line(c.a0, c.a1), l2 = line(c.b0, c.b1);
        f32 p1[4] = {9, 9, 9, 9}, p2[4] = {9, 9, 9, 9};
        EXPECT_EQ(near_points_2lines(&l1, &l2, p1, p2), c.result);
        expect_near3(p1, c.p1);
        expect_near3(p2, c.p2);
    }
}

// With radius 5, the segment from X -1 to 2 never reaches the surface, so result 2 reports a
// crossing of its extended line: -5 is 4 away from p0, while 5 is 6 away.
TEST(Geometry, LineAgainstSphere) {
    const f32 centre[4] = {0, 0, 0, 1};
    struct Case {
        const char* what;
        V3 a, b;
        s32 result;
        V3 x;
    } cases[] = {
        {"wholly inside: the crossing nearer p0", {-1, 0, 0}, {2, 0, 0}, 2, {-5, 0, 0}},
        {"enters and leaves: the entry", {-10, 0, 0}, {10, 0, 0}, 1, {-5, 0, 0}},
        {"starts inside: the exit", {0, 0, 0}, {10, 0, 0}, 1, {5, 0, 0}},
        {"tangent", {-10, 5, 0}, {10, 5, 0}, 1, {0, 5, 0}},
        {"misses", {-10, 6, 0}, {10, 6, 0}, 0, {9, 9, 9}},
        {"no length", {1, 0, 0}, {1, 0, 0}, 0, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineRec l = line(c.a, c.b);
        f32 x[4] = {9, 9, 9, 9};
        EXPECT_EQ(cross_point_sphr_line(&l, centre, 5.0f, x), c.result);
        expect_near3(x, c.x);
    }
}

TEST(Geometry, TrianglePrismAndBoxNumbering) {
    const f32 t0[4] = {0, 0, 0, 1}, t1[4] = {0, 0, 10, 1}, t2[4] = {10, 0, 0, 1}, n[4] = {0, 1, 0, 0};
    // The slanted side is X + Z = 10, so the edge point (5 + 5) lies on it and the outside point
    // (20 + 20) is well beyond. Heights 3 and -7 show that distance along the normal does not
    // matter.
    const f32 vertex[4] = {0, 0, 0, 1}, edge[4] = {5, 3, 5, 1}, inside[4] = {2, -7, 2, 1}, outside[4] = {20, 0, 20, 1};
    EXPECT_EQ(normal_clip_face(vertex, t0, t1, t2, n), 1);
    EXPECT_EQ(normal_clip_face(edge, t0, t1, t2, n), 1);   // the border is inside
    EXPECT_EQ(normal_clip_face(inside, t0, t1, t2, n), 1);
    EXPECT_EQ(normal_clip_face(outside, t0, t1, t2, n), 0);

    s32 e[2] = {-1, -1}, v = -1;
    EXPECT_EQ(get_points2face(0, 3, e), 0);   // opposite faces
    ASSERT_EQ(get_points2face(0, 1, e), 1);
    // Faces 0 and 1 share the edge between corners 0 and 2; adding face 2 leaves corner 0 as the
    // one common to all three.
    EXPECT_EQ(e[0], 0);
    EXPECT_EQ(e[1], 2);
    ASSERT_EQ(get_points3face(0, 1, 2, &v), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(get_points3face(0, 3, 1, &v), 0);
    // Every face's normal, built from its loop, points out of the box.
    hitkit::Kit kit;
    HitShape* b = kit.box({0, 0, 0}, {1, 2, 3});
    // The order is +Y, +Z, +X, then the same axes negated, so faces f and f + 3 are opposite. That
    // is why the pair 0 and 3 above shares no corner.
    const V3 out[6] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int f = 0; f < 6; f++) expect_near3(b->box.normal[f], out[f]);
}

}  // namespace
