// The attack tests: which pairs touch and at which contact point, the
// hollow shell of a beam barrier, the shortening of a capsule by a box, the
// shield side, and the pair tables that pick them.
#include "tests/world/hit/hit_fixture.h"

namespace {

using hitkit::expect_near3;
using hitkit::Kit;
using hitkit::V3;

constexpr V3 kNone{-999, -999, -999};

void clear_points() {
    for (auto& p : set_points)
        for (f32& v : p) v = -999.0f;
}

// A test's result and, when it touches, the contact point.
void expect_test(ShapeTestFn fn, HitShape* a, HitShape* b, s32 result, V3 contact) {
    clear_points();
    EXPECT_EQ(fn(a, b), result);
    if (result) expect_near3(set_points[0], contact);
}

// The square face of side 10 in the plane y = 0 (q0 to q3 round its outline
// as q0, q2, q3, q1), normals up.
HitShape* ground_face(Kit& k, f32 t, u8 flags = kHitPush) {
    return k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, t, flags);
}

TEST(ShapePairs, SphereSphere) {
    Kit k;
    HitShape* o = k.sphere({0, 0, 0}, 2);
    expect_test(sphr_sphr, o, k.sphere({5, 0, 0}, 3), 1, {2, 0, 0});   // exactly r_A + r_B apart
    expect_test(sphr_sphr, o, k.sphere({5.01f, 0, 0}, 3), 0, kNone);
    expect_test(sphr_sphr, k.sphere({1, 1, 1}, 2), k.sphere({1, 1, 1}, 3), 1, {1, 1, 1});   // B's centre
    // Hollow: a small sphere inside the barrier's shell does not touch it,
    // one across its surface does.
    HitShape* barrier = k.sphere({0, 0, 0}, 10, kHitShield | kHitBody);
    HitShape* in = k.sphere({2, 0, 0}, 1, kHitAttack);
    HitShape* across = k.sphere({9.5f, 0, 0}, 1, kHitAttack);
    barrier->entry->hollow = 0x01;
    in->entry->hollow = across->entry->hollow = 0x10;
    expect_test(sphr_sphr, in, barrier, 0, kNone);
    expect_test(sphr_sphr, across, barrier, 1, {10, 0, 0});
    in->entry->hollow = 0;   // not in hollow mode: inside counts
    expect_test(sphr_sphr, in, barrier, 1, {10, 0, 0});
}

TEST(ShapePairs, SphereBox) {
    Kit k;
    HitShape* b = k.box({0, 0, 0}, {5, 5, 5});
    struct Case {
        const char* what;
        V3 c;
        f32 r;
        s32 result;
        V3 contact;
    } cases[] = {
        {"centre inside: the centre", {1, 1, 1}, 1, 1, {1, 1, 1}},
        {"one face: the foot", {6, 0, 0}, 2, 1, {5, 0, 0}},
        {"two faces, farther than r from the edge: the foot on it", {6.5f, 6.5f, 0}, 2, 1, {5, 5, 0}},
        {"three faces: the corner", {6, 6, 6}, 2, 1, {5, 5, 5}},
        {"beyond the reach in the box's frame", {7.5f, 0, 0}, 2, 0, kNone},
        {"the reach is strict", {7, 0, 0}, 2, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_test(sphr_cube, k.sphere(c.c, c.r), b, c.result, c.contact);
    }
    // A turned box: the reach and the contact follow its frame.
    HitShape* t = k.box({10, 0, 0}, {5, 1, 1}, 0.7853982f);
    expect_test(sphr_cube, k.sphere({10 + 4.5f * 0.7071068f, 0, -4.5f * 0.7071068f}, 0.5f), t, 1,
                {10 + 4.5f * 0.7071068f, 0, -4.5f * 0.7071068f});
    expect_test(sphr_cube, k.sphere({10 + 4.5f * 0.7071068f, 0, 4.5f * 0.7071068f}, 0.5f), t, 0, kNone);
}

TEST(ShapePairs, SphereFace) {
    Kit k;
    HitShape* f = ground_face(k, 0.5f);
    struct Case {
        const char* what;
        V3 c;
        s32 result;
        V3 contact;
    } cases[] = {
        {"exactly r + t above: the in-triangle test admits it", {1, 2.5f, -2}, 1, {1, 0.5f, -2}},
        {"farther than r + t from the plane", {1, 2.51f, -2}, 0, kNone},
        {"below: the skin on its side", {1, -1, -2}, 1, {1, -0.5f, -2}},
        {"triangle B", {2, 1, 2}, 1, {2, 0.5f, 2}},
        {"beside the outline", {7, 0, 0}, 1, {5.5f, 0, 0}},
        {"the outline test is strict", {7.5f, 0, 0}, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_test(sphr_face, k.sphere(c.c, 2), f, c.result, c.contact);
    }
    // Triangles not in one plane: a sphere lying on triangle B but farther
    // than r + t from triangle A's plane never touches.
    HitShape* bent = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 20, 5}, 0.5f);
    expect_test(sphr_face, k.sphere({5.0f / 3, 20.0f / 3 + 1, 5.0f / 3}, 2), bent, 0, kNone);
}

TEST(ShapePairs, SphereCapsule) {
    Kit k;
    HitShape* c = k.capsule({-10, 0, 0}, {10, 0, 0}, 1);
    const f32 s5 = std::sqrt(5.0f);
    struct Case {
        const char* what;
        V3 centre;
        f32 r;
        s32 result;
        V3 contact;
    } cases[] = {
        {"the axis crosses the surface: the first crossing", {0, 2, 0}, 3, 1, {-std::sqrt(5.0f), 0, 0}},
        {"near the axis: on A's surface toward it", {0, 3.5f, 0}, 3, 1, {0, 0.5f, 0}},
        {"beyond end B", {12, 1, 0}, 1.5f, 1, {12 - 3.0f / s5, 1 - 1.5f / s5, 0}},
        {"too far", {0, 4, 0}, 3, 0, kNone},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        expect_test(sphr_cpsl, k.sphere(cs.centre, cs.r), c, cs.result, cs.contact);
    }
    // Hollow: a capsule deep inside a barrier does not touch it.
    HitShape* barrier = k.sphere({0, 0, 0}, 10, kHitShield | kHitBody);
    HitShape* deep = k.capsule({-2, 0, 0}, {2, 0, 0}, 1, kHitAttack);
    barrier->entry->hollow = 0x01;
    deep->entry->hollow = 0x10;
    expect_test(sphr_cpsl, barrier, deep, 0, kNone);
}

TEST(ShapePairs, BoxAgainstBoxAndFace) {
    Kit k;
    HitShape* big = k.box({0, 0, 0}, {5, 5, 5});
    HitShape* small = k.box({0, 0, 0}, {1, 1, 1});
    // Only the second box's edges are tried: the small one inside the big
    // one touches it, the big one around the small one does not.
    expect_test(cube_cube, big, small, 1, {1, 1, 0});   // the first edge's middle
    expect_test(cube_cube, small, big, 0, kNone);
    // A face whose first outline edge passes through the box: both ends cut,
    // equally near its owner: the second.
    HitShape* f = k.face({3, -10, 0}, {20, -10, 0}, {3, 10, 0}, {20, 10, 0}, 0.5f);
    expect_test(cube_face, big, f, 1, {3, 5, 0});
    // An edge that starts inside: the end that was cut.
    HitShape* g = k.face({3, 0, 1}, {20, 0, 1}, {3, 20, 1}, {20, 20, 1}, 0.5f);
    expect_test(cube_face, big, g, 1, {3, 5, 1});
    expect_test(cube_face, big, k.face({6, 0, 0}, {9, 0, 0}, {6, 3, 0}, {9, 3, 0}, 0.5f), 0, kNone);
}

TEST(ShapePairs, BoxCapsuleCasesShortenTheCapsule) {
    struct Case {
        const char* what;
        V3 a, b;
        f32 r;
        s32 result;
        V3 contact;
        V3 new_a, new_b;   // the capsule afterwards
    } cases[] = {
        {"case 0, reaching in: the part outside stays", {2, 0, 0}, {12, 0, 0}, 1, 1, {5, 0, 0}, {5, 0, 0}, {12, 0, 0}},
        {"case 0, through: cut on end A's side", {-12, 0, 0}, {12, 0, 0}, 1, 1, {-5, 0, 0}, {-12, 0, 0}, {-5, 0, 0}},
        {"case 0, inside: the nearest face", {-2, 0, 1}, {2, 0, 1}, 1, 1, {0, 0, 5}, {-2, 0, 1}, {2, 0, 1}},
        {"case 1: over one face", {-2, 6, 0}, {2, 6, 0}, 1.5f, 1, {-2, 5, 0}, {-2, 6, 0}, {2, 6, 0}},
        {"case 1: too far", {-2, 6, 0}, {2, 6, 0}, 0.5f, 0, kNone, {-2, 6, 0}, {2, 6, 0}},
        {"case 2: along an edge", {6, 6, -2}, {6, 6, 2}, 2, 1, {5, 5, -2}, {6, 6, -2}, {5, 5, -2}},
        {"case 3: off a corner", {7, 7, 7}, {12, 12, 12}, 4, 1, {5, 5, 5}, {7, 7, 7}, {7, 7, 7}},
        {"case 3: too far", {7, 7, 7}, {12, 12, 12}, 3, 0, kNone, {7, 7, 7}, {12, 12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit k;
        HitShape* box = k.box({0, 0, 0}, {5, 5, 5});
        HitShape* cp = k.capsule(c.a, c.b, c.r);
        expect_test(cube_cpsl, box, cp, c.result, c.contact);
        expect_near3(cp->cpsl.a, c.new_a);
        expect_near3(cp->cpsl.b, c.new_b);
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(cp->cpsl.ab[j], cp->cpsl.b[j] - cp->cpsl.a[j], 1e-4f);
            EXPECT_NEAR(cp->centre[j], (cp->cpsl.a[j] + cp->cpsl.b[j]) / 2, 1e-4f);
        }
    }
}

TEST(ShapePairs, FacesAndCapsules) {
    Kit k;
    // A large floor-like face and a small upright one piercing it away from
    // its diagonal: only the upright face's edges pierce, so the floor as
    // the attacker does not touch it.
    HitShape* wide = k.face({-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, 0.5f);
    HitShape* upright = k.face({-30, -5, -45}, {-30, -5, -35}, {-30, 5, -45}, {-30, 5, -35}, 0.5f);
    expect_test(face_face, wide, upright, 0, kNone);
    expect_test(face_face, upright, wide, 1, {-30, 0, -45});

    // A shield face is not touched from behind (the attacker's position,
    // taken from a set object's own position).
    HitShape* shield = ground_face(k, 0.5f, kHitShield);
    HitShape* blade = k.face({0, -5, -5}, {0, -5, 5}, {0, 5, -5}, {0, 5, 5}, 0.5f, kHitAttack);
    blade->entry->owner->pos[1] = -20;
    expect_test(face_face, blade, shield, 0, kNone);
    blade->entry->owner->pos[1] = 20;
    expect_test(face_face, blade, shield, 1, {0, 0, -5});

    HitShape* f = ground_face(k, 0.5f);
    expect_test(face_cpsl, f, k.capsule({1, -3, 1}, {1, 3, 1}, 1), 1, {1, -0.5f, 1});   // end A below: the lower skin
    expect_test(face_cpsl, f, k.capsule({1, 3, 1}, {1, -3, 1}, 1), 1, {1, 0.5f, 1});
    expect_test(face_cpsl, f, k.capsule({7, -3, 0}, {7, 3, 0}, 2), 1, {5.5f, 0, 0});   // beside the outline
    expect_test(face_cpsl, f, k.capsule({7.5f, -3, 0}, {7.5f, 3, 0}, 2), 0, kNone);
    // Against a shield: a moving attack sphere counts from where it came from.
    HitShape* moved = k.capsule({1, -3, 1}, {1, 3, 1}, 1, kHitAttack);
    reinterpret_cast<CollisionRow*>(ee_ptr(moved->row))->kind = HIT_SPHERE;
    expect_test(face_cpsl, shield, moved, 0, kNone);
    expect_test(face_cpsl, shield, k.capsule({1, 3, 1}, {1, -3, 1}, 1, kHitAttack), 1, {1, 0.5f, 1});
}

TEST(ShapePairs, CapsuleCapsuleAndShafts) {
    Kit k;
    HitShape* a = k.capsule({-5, 0, 0}, {5, 0, 0}, 1);
    expect_test(cpsl_cpsl, a, k.capsule({0, -5, 1.5f}, {0, 5, 1.5f}, 1), 1, {0, 0, 0.5f});
    expect_test(cpsl_cpsl, a, k.capsule({0, -5, 2.5f}, {0, 5, 2.5f}, 1), 0, kNone);
    expect_test(cpsl_cpsl, a, k.capsule({-5, 0, 0}, {5, 0, 0}, 1), 1, {0, 0, 0});   // coincident: A's centre
    // No pair with a shaft ever touches.
    for (ShapeTestFn fn : {sphr_shft, shft_shft, shft_cube, shft_face, shft_cpsl}) EXPECT_EQ(fn(a, a), 0);
}

TEST(ShapePairs, TablesPickEachTestAndExchangeTheShapes) {
    // Index = first kind x 16 + second; bit 7 exchanges; kinds past 4 and
    // columns past 4 select nothing.
    const ShapeTestFn want[5][5] = {{sphr_sphr, sphr_shft, sphr_cube, sphr_face, sphr_cpsl},
                                    {sphr_shft, shft_shft, shft_cube, shft_face, shft_cpsl},
                                    {sphr_cube, shft_cube, cube_cube, cube_face, cube_cpsl},
                                    {sphr_face, shft_face, cube_face, face_face, face_cpsl},
                                    {sphr_cpsl, shft_cpsl, cube_cpsl, face_cpsl, cpsl_cpsl}};
    for (int a = 0; a < 5; a++)
        for (int b = 0; b < 16; b++) {
            const u8 v = check_atck_no[a * 16 + b];
            if (b >= 5) {
                EXPECT_EQ(v, 0xff);
                continue;
            }
            ASSERT_NE(v, 0xff);
            EXPECT_EQ(check_atck_tbl[v & 0x7f], want[a][b]) << a << " " << b;
            EXPECT_EQ((v & 0x80) != 0, a > b) << a << " " << b;
        }
}

}  // namespace
