// Over random pairs of shapes: a pair of two kinds answers the same whichever
// order the tables are asked in, and no push leaves a pair overlapping more
// than it did (the overlap measured here independently of the tests).
#include <algorithm>
#include <random>

#include "tests/world/hit/hit_fixture.h"
#include "world/shape_push.h"

namespace {

using hitkit::Kit;
using hitkit::V3;

// The draws come from one generator, so a fixed seed repeats the whole run. One draw more or less
// in random_spec changes every later shape.
struct Gen {
    std::mt19937 rng;
    f32 u(f32 lo, f32 hi) { return std::uniform_real_distribution<f32>(lo, hi)(rng); }
    V3 v(f32 r) { return {u(-r, r), u(-r, r), u(-r, r)}; }
};

// The parameters of a random shape, so that the same shape can be built twice.
struct Spec {
    s32 kind;
    // The meaning goes by kind: a sphere's centre and previous centre, a box's centre and half
    // extents, a face's q0 to q3, a capsule's two ends.
    V3 p[4];
    // a is the radius, except for a box, where it is the yaw in radians, and a face, where it is
    // the thickness.
    f32 a, b;
    u8 cls;
};

Spec random_spec(Gen& g, s32 kind) {
    // The class is drawn first, whatever the kind; the cast truncates, so 10.7 gives class 10.
    Spec s{kind, {}, 0, 0, u8(g.u(0, 11))};
    switch (kind) {
        case HIT_SPHERE:
            s.p[0] = g.v(6);
            s.p[1] = {s.p[0].x + g.u(-2, 2), s.p[0].y + g.u(-2, 2), s.p[0].z + g.u(-2, 2)};   // previous centre
            s.a = g.u(0.5f, 3);
            break;
        case HIT_SHAFT: s.p[0] = g.v(6); s.a = g.u(0.5f, 2); break;
        case HIT_BOX:
            s.p[0] = g.v(3);
            s.p[1] = {g.u(0.5f, 4), g.u(0.5f, 4), g.u(0.5f, 4)};
            s.a = g.u(0, 6.28f);
            break;
        case HIT_FACE: {
            // A flat quad: centre, two axes, sizes.
            const V3 c = g.v(4);
            f32 n[3] = {g.u(-1, 1), g.u(-1, 1), g.u(-1, 1)}, e1[3], e2[3];
            vec::unit(n, n);
            // n with its components rotated, a second direction to cross with n. It is parallel to
            // n just when all three components are equal. For n = (0, 1, 0) it is (1, 0, 0).
            const f32 t[3] = {n[1], n[2], n[0]};
            vec::cross(e1, n, t);
            vec::unit(e1, e1);
            vec::cross(e2, n, e1);
            const f32 w = g.u(1, 6), h = g.u(1, 6);
            auto at = [&](f32 x, f32 y) { return V3{c.x + e1[0] * x + e2[0] * y, c.y + e1[1] * x + e2[1] * y, c.z + e1[2] * x + e2[2] * y}; };
            s.p[0] = at(-w, -h);   // q0; round the outline q0, q2, q3, q1
            s.p[2] = at(-w, h);
            s.p[3] = at(w, h);
            s.p[1] = at(w, -h);
            s.a = g.u(0.1f, 1);
            break;
        }
        case HIT_CAPSULE:
            s.p[0] = g.v(6);
            s.p[1] = g.v(6);
            s.a = g.u(0.5f, 2);
            break;
    }
    return s;
}

// Draws nothing at random, so one Spec gives equal shapes in two Kits.
HitShape* build(Kit& k, const Spec& s) {
    HitShape* r = nullptr;
    switch (s.kind) {
        case HIT_SPHERE:
            r = k.sphere(s.p[0], s.a);
            // Set after the builder has run. The box and face push tests use the previous centre
            // to tell where a sphere came from.
            r->prev_centre[0] = s.p[1].x;
            r->prev_centre[1] = s.p[1].y;
            r->prev_centre[2] = s.p[1].z;
            break;
        // Built as a sphere and then relabelled: the collision row still says sphere, but call()
        // looks at the shape's kind.
        case HIT_SHAFT: r = k.sphere(s.p[0], s.a); r->kind = HIT_SHAFT; break;
        case HIT_BOX: r = k.box(s.p[0], s.p[1], s.a); break;
        case HIT_FACE: r = k.face(s.p[0], s.p[1], s.p[2], s.p[3], s.a); break;
        default: r = k.capsule(s.p[0], s.p[1], s.a); break;
    }
    r->entry->hit_class = s8(s.cls);
    return r;
}

s32 call(const u8* table, const ShapeTestFn* fns, HitShape* a, HitShape* b) {
    // One row of 16 bytes for each first kind: kinds 2 and 3 read byte 35.
    const u8 v = table[a->kind * 16 + b->kind];
    // 0xff means no test for the pair. This must come before the 0x80 check, since 0xff has that
    // bit set too and would index entry 0x7f.
    if (v == 0xff) return 0;
    // The high bit asks for exchanged arguments: 0x83 calls fns[3](b, a), 0x03 calls fns[3](a, b).
    return v & 0x80 ? fns[v & 0x7f](b, a) : fns[v & 0x7f](a, b);
}

TEST(RandomPairs, TheExchangedOrderAnswersAsTheDirectOne) {
    Gen g{std::mt19937(20240611)};
    int touching = 0;
    for (int n = 0; n < 4000; n++) {
        const s32 ka = s32(g.u(0, 4.999f)), kb = s32(g.u(0, 4.999f));
        // Two shapes of one kind share a single table cell, so there is no exchanged entry to
        // compare.
        if (ka == kb) continue;
        const Spec sa = random_spec(g, ka), sb = random_spec(g, kb);
        // The second call gets fresh shapes, untouched by the first. Both kits use the same
        // collision rows in console memory, so both must be built from the same specs in the same
        // order.
        Kit k1, k2;
        HitShape* a1 = build(k1, sa);
        HitShape* b1 = build(k1, sb);
        HitShape* a2 = build(k2, sa);
        HitShape* b2 = build(k2, sb);
        const s32 r1 = call(check_atck_no, check_atck_tbl, a1, b1);
        // Copied out because the second call writes its own points to set_points.
        const f32 p1[3] = {set_points[0][0], set_points[0][1], set_points[0][2]};
        const s32 r2 = call(check_atck_no, check_atck_tbl, b2, a2);
        ASSERT_EQ(r1, r2) << "kinds " << ka << " " << kb << " pair " << n;
        if (!r1) continue;
        touching++;
        // Compared exactly, without a tolerance: both orders should end in the same function with
        // the same arguments.
        for (int j = 0; j < 3; j++) ASSERT_EQ(p1[j], set_points[0][j]) << "kinds " << ka << " " << kb;
    }
    EXPECT_GT(touching, 300);   // the pairs do meet often enough to say something
}

// ---- the overlap of two shapes, measured independently ---------------------------------------

f32 seg_point(const f32* a, const f32* b, const f32* p) {
    f32 ab[3], ap[3];
    vec::sub(ab, b, a);
    vec::sub(ap, p, a);
    const f32 l = vec::dot(ab, ab);
    // A segment of no length counts as the point a. Otherwise t is clamped to the ends: from (0,
    // 0, 0) to (4, 0, 0), the point (6, 0, 0) gives 24 / 16 = 1.5, clamped to 1, and a distance of
    // 2.
    f32 t = l > 0 ? vec::dot(ap, ab) / l : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    f32 q[3];
    vec::madd(q, a, ab, t);
    return vec::dist(q, p);
}

f32 seg_seg(const f32* a0, const f32* a1, const f32* b0, const f32* b1) {
    // Dense enough for the tolerance used: both ways from samples of each.
    f32 best = 1e9f;
    for (int i = 0; i <= 400; i++) {
        const f32 t = f32(i) / 400.0f;
        f32 p[3] = {a0[0] + (a1[0] - a0[0]) * t, a0[1] + (a1[1] - a0[1]) * t, a0[2] + (a1[2] - a0[2]) * t};
        best = std::min(best, seg_point(b0, b1, p));
        f32 q[3] = {b0[0] + (b1[0] - b0[0]) * t, b0[1] + (b1[1] - b0[1]) * t, b0[2] + (b1[2] - b0[2]) * t};
        best = std::min(best, seg_point(a0, a1, q));
    }
    return best;
}

// Signed distance of a point to a built box (negative inside).
f32 box_point(const HitShape* b, const f32* p) {
    const auto& c = b->box.corner;
    f32 centre[3] = {0, 0, 0};
    for (const auto& q : c)
        for (int j = 0; j < 3; j++) centre[j] += q[j] / 8.0f;
    f32 ax[3][3], half[3];
    // Corner 0 and each partner differ along one box axis only, so their difference is a full
    // edge; vec::unit returns its length, and half of that is the half extent.
    const int pair[3][2] = {{0, 2}, {0, 5}, {0, 1}};
    for (int i = 0; i < 3; i++) {
        f32 d[3];
        vec::sub(d, c[pair[i][0]], c[pair[i][1]]);
        half[i] = vec::unit(ax[i], d) / 2.0f;
    }
    f32 d[3], out = 0, in = -1e9f;
    vec::sub(d, p, centre);
    for (int i = 0; i < 3; i++) {
        // e is how far the point lies beyond the faces of this axis. With half extents of 5, (8,
        // 9, 0) gives 3, 4 and -5, so a distance of 5; (4, 0, 0) gives -1, the depth under the
        // nearest face.
        const f32 e = std::fabs(vec::dot(d, ax[i])) - half[i];
        if (e > 0) out += e * e;
        in = std::max(in, e);
    }
    return out > 0 ? std::sqrt(out) : in;
}

f32 tri_point(const f32* a, const f32* b, const f32* c, const f32* p) {
    // Closest point on a triangle (by regions).
    f32 ab[3], ac[3], ap[3];
    vec::sub(ab, b, a);
    vec::sub(ac, c, a);
    vec::sub(ap, p, a);
    f32 n[3];
    vec::cross(n, ab, ac);
    vec::unit(n, n);
    f32 q[3];
    vec::madd(q, p, n, -vec::dot(ap, n));
    const f32 nn[3] = {n[0], n[1], n[2]};
    // If the foot of the perpendicular is in the triangle, it is the closest point; otherwise the
    // closest point lies on one of the three edges.
    if (normal_clip_face(q, a, b, c, nn)) return vec::dist(q, p);
    return std::min({seg_point(a, b, p), seg_point(b, c, p), seg_point(c, a, p)});
}

f32 separation(const HitShape* a, const HitShape* b) {
    // Puts the lower kind first, so each mixed pair needs one branch. A pair without a branch
    // would fall through to the box and capsule code, so new pairs in the test below need their
    // own.
    if (a->kind > b->kind) std::swap(a, b);
    const s32 ka = a->kind, kb = b->kind;
    if (ka == HIT_SPHERE && kb == HIT_SPHERE) return vec::dist(a->centre, b->centre) - a->radius - b->radius;
    if (ka == HIT_SPHERE && kb == HIT_CAPSULE)
        return seg_point(b->cpsl.a, b->cpsl.b, a->centre) - a->radius - b->cpsl.radius;
    if (ka == HIT_CAPSULE && kb == HIT_CAPSULE)
        return seg_seg(a->cpsl.a, a->cpsl.b, b->cpsl.a, b->cpsl.b) - a->cpsl.radius - b->cpsl.radius;
    if (ka == HIT_SPHERE && kb == HIT_BOX) return box_point(b, a->centre) - a->radius;
    // The distance to a face has no sign: overlap means being within radius plus thickness of
    // either triangle, on either side.
    if (ka == HIT_SPHERE && kb == HIT_FACE)
        return std::min(tri_point(b->face.tri[0], b->face.tri[1], b->face.tri[2], a->centre),
                        tri_point(b->face.tri[3], b->face.tri[4], b->face.tri[5], a->centre)) -
               a->radius - b->face.thickness;
    // Box and capsule: the axis sampled densely.
    f32 best = 1e9f;
    for (int i = 0; i <= 400; i++) {
        const f32 t = f32(i) / 400.0f;
        f32 p[3];
        for (int j = 0; j < 3; j++) p[j] = b->cpsl.a[j] + (b->cpsl.b[j] - b->cpsl.a[j]) * t;
        best = std::min(best, box_point(a, p));
    }
    return best - b->cpsl.radius;
}

TEST(RandomPairs, NoPushLeavesAPairOverlappingMore) {
    // On the ground a sphere may be pushed out behind a face, in space it stays on its side, so
    // the mode is fixed here.
    Sys->space_stage = 0;
    Gen g{std::mt19937(977)};
    const s32 pairs[][2] = {{HIT_SPHERE, HIT_SPHERE}, {HIT_SPHERE, HIT_BOX},     {HIT_BOX, HIT_SPHERE},
                            {HIT_SPHERE, HIT_FACE},   {HIT_FACE, HIT_SPHERE},    {HIT_SPHERE, HIT_CAPSULE},
                            {HIT_CAPSULE, HIT_SPHERE}, {HIT_BOX, HIT_CAPSULE},   {HIT_CAPSULE, HIT_BOX},
                            {HIT_CAPSULE, HIT_CAPSULE}};
    int pushed = 0;
    for (int n = 0; n < 6000; n++) {
        // The 10 must match the rows of pairs; each row gets 600 of the 6000 rounds.
        const auto& p = pairs[n % 10];
        Kit k;
        HitShape* a = build(k, random_spec(g, p[0]));
        HitShape* b = build(k, random_spec(g, p[1]));
        // Shapes that are apart count as overlap 0 at any gap, so only a deeper overlap can fail.
        const f32 before = std::max(0.0f, -separation(a, b));
        const f32 ca[3] = {a->centre[0], a->centre[1], a->centre[2]};
        call(check_oshi_no, check_oshi_tbl, a, b);
        const f32 after = std::max(0.0f, -separation(a, b));
        // Counts just the rounds in which a moved; when b takes the whole push, nothing is added.
        pushed += vec::dist(ca, a->centre) > 0.0f;
        ASSERT_LE(after, before + 2e-3f) << "kinds " << p[0] << " " << p[1] << " pair " << n;
    }
    // Without this the test would also pass if the pushes moved nothing.
    EXPECT_GT(pushed, 1000);
}

}  // namespace
