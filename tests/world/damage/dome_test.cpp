// The stage-2 dome: a shell between radius 100 and 120 about the origin, its
// cut the yaws between 45 and 180 degrees. Attacks on its surfaces and cut
// faces, push shapes kept out of the wall, lines of sight, and the same
// answers when the data lists the outer sphere first.
#include "tests/world/damage/damage_fixture.h"
#include "world/dome.h"
#include "world/shape_geom.h"

namespace {

using dmgkit::Kit;

// Checks the hollow dome wall against spheres, capsules and lines. The fixture builds it from two
// concentric damage spheres linked in one owner's hit list and registers the owner as
// Sys->dome_obj. Most tests hand shapes straight to the pair checks, where 0 is a miss, 1 the
// outer surface or a cut face, and 2 the inner surface, and read the contact from set_points[0].
// The last ones put an attack on the current AtckStack and let special_check00 find the dome
// itself. StageTwoDome repeats this with the disc's hit data.
class Dome : public Kit {
protected:
    ObjWork* dome = nullptr;
    HitEntry* inner = nullptr;
    HitEntry* outer = nullptr;
    void SetUp() override { make(false); }
    // Kit::SetUp clears the entries and counters, so a test may call this again to rebuild the
    // dome in the other order. inner and outer follow the radius, whatever the list order.
    void make(bool outer_first) {
        Kit::SetUp();
        dome = object(OBJ_SET, nullptr, 0xff);
        dome->defence_mask = 0xe0;
        HitEntry* i = entry(dome, kHitDamage, 0, 0, 0, 0, 100);
        HitEntry* o = entry(dome, kHitDamage, 0, 0, 0, 0, 120);
        HitEntry* first = outer_first ? o : i;
        HitEntry* second = outer_first ? i : o;
        dome->hit_list = first;
        first->next = second;
        second->prev = first;
        inner = i;
        outer = o;
        Sys->dome_obj = dome;
    }
    // An attack or push sphere of its own object, moving from `from` to `to`.
    HitShape* sphere(const f32* from, const f32* to, f32 r, u8 flags) {
        // Each shape gets its own owner placed at `to`, so a push can be read from that owner's
        // position.
        ObjWork* o = object(OBJ_SHELL, nullptr, 0);
        o->atck_mask = 0x80;
        for (int j = 0; j < 3; j++) o->pos[j] = to[j];
        HitEntry* e = entry(o, flags, 1, to[0], to[1], to[2], r);
        // entry() makes the previous centre equal to the current one; this gives the sphere its
        // motion, which tells the checks from which side it came.
        for (int j = 0; j < 3; j++) e->shape.prev_centre[j] = from[j];
        return &e->shape;
    }
};

// The contact is the sphere's centre when it just touches: 120 + 5 = 125 outside, 100 - 5 = 95
// inside. The point (80, 78) lies 2 * 0.707 = 1.414 from the 45 degree face, so it moves out by 5
// - 1.414 = 3.586 along the face's normal.
TEST_F(Dome, AttackSpheres) {
    struct Case {
        const char* what;
        f32 from[3], to[3];
        s32 want;
        f32 contact[3];
    } cases[] = {
        {"in the hollow, short of the inner surface", {0, 0, 50}, {0, 0, 50}, 0, {}},
        {"from outside onto the wall", {0, 0, 130}, {0, 0, 118}, 1, {0, 0, 125}},
        {"from the hollow onto the wall", {0, 0, 90}, {0, 0, 97}, 2, {0, 0, 95}},
        {"in the wall, nearer the outer surface", {0, 0, 115}, {0, 0, 116}, 1, {0, 0, 125}},
        {"in the wall, nearer the inner surface", {0, 0, 104}, {0, 0, 103}, 2, {0, 0, 95}},
        {"beyond the outer surface", {0, 0, 140}, {0, 0, 126}, 0, {}},
        {"in the cut, near the face at 45 degrees", {80, 0, 78}, {80, 0, 78}, 1, {80 + 0.707f * 3.586f, 0, 78 - 0.707f * 3.586f}},
        {"in the cut, away from both faces", {110, 0, -30}, {110, 0, -30}, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A value no case expects, so a check that reports a hit without writing the contact
        // fails.
        set_points[0][0] = set_points[0][1] = set_points[0][2] = -1.0f;
        HitShape* s = sphere(c.from, c.to, 5, kHitAttack);
        EXPECT_EQ(spcl_ck00_00(s, &outer->shape, &inner->shape), c.want) << c.what;
        if (c.want) {
            for (int j = 0; j < 3; j++) EXPECT_NEAR(set_points[0][j], c.contact[j], 2e-3f) << c.what << " " << j;
        }
        TearDown();
    }
}

TEST_F(Dome, ACapsuleCrossesTheOuterSurfaceButNeverHitsInTheCut) {
    ObjWork* o = object(OBJ_SHELL, nullptr, 0);
    HitEntry* e = entry(o, kHitAttack, 1);
    HitShape* s = &e->shape;
    // Turns the one shape into a capsule of radius 2 between two points at height 0, with its
    // centre at the midpoint.
    auto capsule = [&](f32 ax, f32 az, f32 bx, f32 bz) {
        s->kind = HIT_CAPSULE;
        const f32 a[4] = {ax, 0, az, 1}, b[4] = {bx, 0, bz, 1};
        make_check_line(a, b, cpsl_line(s));
        s->cpsl.radius = 2;
        s->centre[0] = (ax + bx) / 2;
        s->centre[1] = 0;
        s->centre[2] = (az + bz) / 2;
    };
    capsule(0, 150, 0, 119);
    EXPECT_EQ(spcl_ck00_01(s, &outer->shape, &inner->shape), 1);
    // For a capsule the contact lies on the surface itself, 120, without the radius added as it is
    // for a sphere.
    EXPECT_NEAR(set_points[0][2], 120.0f, 1e-3f);
    // The line ends at 99, short of the surface; only the radius of 2 carries it past 100.
    capsule(0, 50, 0, 99);   // reaching out of the hollow
    EXPECT_EQ(spcl_ck00_01(s, &outer->shape, &inner->shape), 2);
    EXPECT_NEAR(set_points[0][2], 100.0f, 1e-3f);
    capsule(150, 0, 119, 0);  // the same from the side of the cut
    EXPECT_EQ(spcl_ck00_01(s, &outer->shape, &inner->shape), 0);
}

// The kHitBody flag decides which surface holds a push sphere: with it the outer one, without it
// the inner one. The rest distance is again the surface plus or minus the radius, 125 or 95.
TEST_F(Dome, PushSpheresStayOutOfTheWall) {
    struct Case {
        const char* what;
        u8 flags;
        f32 from[3], to[3];
        s32 want;
        f32 owner_z;
    } cases[] = {
        {"a body sphere from outside is pushed back out", kHitPush | kHitBody, {0, 0, 130}, {0, 0, 122}, 1, 125},
        {"another sphere from outside goes in", kHitPush, {0, 0, 130}, {0, 0, 122}, 0, 122},
        {"a sphere in the hollow is held in", kHitPush, {0, 0, 90}, {0, 0, 97}, 1, 95},
        {"a body sphere in the hollow is not held", kHitPush | kHitBody, {0, 0, 90}, {0, 0, 97}, 0, 97},
    };
    for (const Case& c : cases) {
        SetUp();
        HitShape* s = sphere(c.from, c.to, 5, c.flags);
        EXPECT_EQ(spcl_ck01_00(s, &outer->shape, &inner->shape), c.want) << c.what;
        // The push must move the owner's position, not just the shape.
        EXPECT_NEAR(s->entry->owner->pos[2], c.owner_z, 1e-3f) << c.what;
        TearDown();
    }
}

// The result is 1 with the crossing nearest the start, so the same line gives 120 inwards and 100
// outwards. It is 0 for a clear line and -1 when both ends lie inside the wall.
TEST_F(Dome, LinesOfSight) {
    f32 out[4] = {};
    const f32 far[4] = {0, 0, 200, 1}, centre[4] = {0, 0, 0, 1}, hollow[4] = {0, 0, 50, 1}, wall[4] = {0, 0, 110, 1};
    EXPECT_EQ(CheckDomeLine(far, centre, out), 1);
    EXPECT_NEAR(out[2], 120.0f, 1e-3f);
    EXPECT_EQ(CheckDomeLine(centre, far, out), 1);
    EXPECT_NEAR(out[2], 100.0f, 1e-3f);
    EXPECT_EQ(CheckDomeLine(centre, hollow, out), 0);
    const f32 far2[4] = {0, 10, 300, 1};
    EXPECT_EQ(CheckDomeLine(far, far2, out), 0);
    const f32 wall2[4] = {0, 5, 112, 1};
    EXPECT_EQ(CheckDomeLine(wall, wall2, out), -1);
    // The end point is about 111.8 from the axis, between the two radii, but the whole line stays
    // within the cut's yaws and so is clear.
    const f32 cut_a[4] = {200, 0, 10, 1}, cut_b[4] = {50, 0, -100, 1};
    EXPECT_EQ(CheckDomeLine(cut_a, cut_b, out), 0);
    Sys->dome_obj = nullptr;
    EXPECT_EQ(CheckDomeLine(far, centre, out), 0);
}

TEST_F(Dome, TheOuterSphereListedFirstGivesTheSameAnswers) {
    // SetUp has already built the inner-first dome; this replaces it and refreshes inner and
    // outer.
    make(true);
    const f32 far[4] = {0, 0, 200, 1}, centre[4] = {0, 0, 0, 1};
    f32 out[4] = {};
    EXPECT_EQ(CheckDomeLine(far, centre, out), 1);
    EXPECT_NEAR(out[2], 120.0f, 1e-3f);
    const f32 from[3] = {0, 0, 90}, to[3] = {0, 0, 97};
    HitShape* s = sphere(from, to, 5, kHitAttack);
    EXPECT_EQ(spcl_ck00_00(s, &outer->shape, &inner->shape), 2);
    HitEntry *i, *o;
    // The pair must come back sorted by radius, although the list now starts with the outer
    // sphere.
    ASSERT_TRUE(dome_entries(&i, &o));
    EXPECT_EQ(i, inner);
    EXPECT_EQ(o, outer);
}

// The attack must leave its mark on both sides: the dome gets the hit bit, the attack parameter
// and the serial 3 in its ring, and the attacker gets bit 5 in given_hit.
TEST_F(Dome, AnAttackOnTheDomeIsCreditedToTheEntryItHit) {
    PlWork* a = unit(0, 0x00, 0, 0);
    a->obj.atck_serial = 3;
    plain_row(1, 50);
    HitEntry* ea = entry(&a->obj, kHitAttack, 1, 0, 0, 118, 5);
    // Coming from 130 to 118 makes this a hit from outside, hence the contact at 120 + 5.
    ea->shape.prev_centre[2] = 130;
    AtckStack[HitDbi][AtckStackPtr[HitDbi]++] = ea;
    special_check00();
    EXPECT_EQ(dome->hit_result & 1, 1);
    EXPECT_EQ(dome->recv_param, 1);
    EXPECT_EQ(a->obj.given_hit, 0x20);   // a set object is victim class 5
    EXPECT_EQ(dome->atck_ring[0], 3);
    EXPECT_NEAR(set_points[0][2], 125.0f, 1e-3f);
    // The ring refuses the same attack next time.
    dome->hit_result = 0;
    // hit_result was cleared by hand, so a second credit for serial 3 would show up here.
    special_check00();
    EXPECT_EQ(dome->hit_result, 0);
}

class StageTwoDome : public Kit {};

TEST_F(StageTwoDome, TheDiscsDomePairStaysOffTheStacksOnStageTwoOnly) {
    for (s8 stage : {2, 0}) {
        SetUp();
        Sys->stage_no = stage;
        ObjWork* d = stage2_dome(0, 0, 0);
        HitMove(d);
        const s32 h = HitDbi;
        // Off stage 2 the pair adds 4 to the two counts together; on stage 2 it must add none,
        // leaving the dome to its own check.
        EXPECT_EQ(DamgStackPtr[h] + PushStackPtr[h], stage == 2 ? 0 : 4) << int(stage);
        HitEntry *inner, *outer;
        ASSERT_TRUE(dome_entries(&inner, &outer));
        EXPECT_EQ(inner->shape.radius, 100.0f);
        EXPECT_EQ(outer->shape.radius, 120.0f);
        TearDown();
    }
    SetUp();
    Sys->stage_no = 2;
    // Off the origin, the checks must work relative to the dome's centre: the outer surface on
    // this line is at z = 50 + 120 = 170.
    ObjWork* d = stage2_dome(50, 0, 50);
    HitMove(d);
    const f32 far[4] = {50, 0, 250, 1}, inside[4] = {50, 0, 50, 1};
    f32 out[4] = {};
    EXPECT_EQ(CheckDomeLine(far, inside, out), 1);
    EXPECT_NEAR(out[2], 170.0f, 1e-3f);
    // An attack flying in from outside is credited to the outer sphere.
    PlWork* a = unit(0, 0x00, 0, 0);
    a->obj.atck_serial = 8;
    plain_row(1, 50);
    // Relative to the centre this is the earlier hit again: 168 - 50 = 118, coming from 130, so
    // the contact is 50 + 125 = 175.
    HitEntry* ea = entry(&a->obj, kHitAttack, 1, 50, 0, 168, 5);
    ea->shape.prev_centre[2] = 180;
    AtckStack[HitDbi][AtckStackPtr[HitDbi]++] = ea;
    special_check00();
    EXPECT_EQ(d->hit_result & 1, 1);
    EXPECT_EQ(d->hit_part, 0);
    EXPECT_NEAR(set_points[0][2], 175.0f, 1e-3f);
}

}  // namespace
