// The push-out tests and push_adjust: shares by weight and class, contact
// flags, riding a box or a face, the tunnelling set-back, the space bounce,
// and the line tests over the last update's stacks.
#include <string>
#include <vector>

#include "engine/trace.h"
#include "world/camera_work.h"
#include "tests/world/hit/hit_fixture.h"
#include "world/floor.h"
#include "world/hit_push.h"
#include "world/shape_push.h"
#include "world/work.h"
#include "weapons/effects/effect.h"

namespace {

using hitkit::expect_near3;
using hitkit::Kit;
using hitkit::V3;

class Push : public ::testing::Test {
protected:
    void SetUp() override {
        Sys->space_stage = 0;
        Sys->stage_no = 0;
        Sys->floor_data = 0;
    }
    void TearDown() override { Sys->space_stage = 0; }
};

void set_class(HitShape* s, u8 c) { s->entry->hit_class = s8(c); }

TEST_F(Push, SharesByWeightAndClass) {
    struct Case {
        u8 ca, cb;
        f32 moved_a, moved_b;   // of a depth of 4
    } cases[] = {
        {0, 0, 2, 2}, {2, 6, 3, 1}, {6, 2, 1, 3},   // the higher class moves less
        {9, 8, 4, 0}, {8, 9, 0, 4},                 // weights 1 and 3: the lighter takes it all
        {8, 8, 2, 2}, {10, 0, 0, 4},                // equal weights halve; weight 0 is the lowest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "classes " << int(c.ca) << " and " << int(c.cb));
        Kit k;
        HitShape* a = k.sphere({0, 0, 0}, 1);
        HitShape* b = k.sphere({1, 0, 0}, 1);
        set_class(a, c.ca);
        set_class(b, c.cb);
        f32 dir[4] = {2, 0, 0, 0};
        push_adjust(a->entry, b->entry, dir, 4.0f);
        EXPECT_FLOAT_EQ(dir[0], 1.0f);   // normalised in place
        EXPECT_FLOAT_EQ(a->entry->owner->pos[0], -c.moved_a);
        EXPECT_FLOAT_EQ(a->centre[0], -c.moved_a);
        EXPECT_FLOAT_EQ(b->entry->owner->pos[0], 1 + c.moved_b);
    }
}

TEST_F(Push, ContactFlagsAndMovedPoints) {
    Kit k;
    HitShape* body = k.sphere({0, 0, 0}, 1, kHitPush | kHitBody);
    HitShape* brontar = k.box({3, 0, 0}, {1, 1, 1});
    brontar->entry->owner->kind = OBJ_BRONTAR;
    f32 dir[4] = {1, 0, 0, 0};
    push_adjust(body->entry, brontar->entry, dir, 2.0f);
    EXPECT_EQ(body->entry->owner->contact, kContactBody | kContactLarge);
    EXPECT_EQ(brontar->entry->owner->contact, kContactPush);
    expect_near3(brontar->box.corner[0], {5, 1, 1});   // the box's points move with it
    expect_near3(brontar->box.corner6, {3, -1, -1});

    HitShape* plain = k.capsule({0, 5, 0}, {0, 9, 0}, 1);
    HitShape* building = k.face({-1, 0, 0}, {1, 0, 0}, {-1, 0, 2}, {1, 0, 2}, 0.5f);
    building->entry->owner->defence_mask = 0x02;
    set_class(building, 9);   // weight 1 against 0: the capsule takes the whole push
    f32 up[4] = {0, -1, 0, 0};
    push_adjust(building->entry, plain->entry, up, 1.0f);
    EXPECT_EQ(plain->entry->owner->contact, kContactPush | kContactBuilding);
    expect_near3(plain->cpsl.a, {0, 4, 0});
    expect_near3(plain->cpsl.b, {0, 8, 0});
}

TEST_F(Push, SpheresAndCapsulesAreNotPushedAtExactContact) {
    Kit k;
    EXPECT_EQ(sphr_sphr_o(k.sphere({0, 0, 0}, 2), k.sphere({5, 0, 0}, 3)), 0);
    HitShape* a = k.sphere({0, 0, 0}, 2);
    HitShape* b = k.sphere({4, 0, 0}, 3);
    EXPECT_EQ(sphr_sphr_o(a, b), 1);
    EXPECT_FLOAT_EQ(a->centre[0], -0.5f);
    EXPECT_FLOAT_EQ(b->centre[0], 4.5f);
    // Centres together: along +X by the whole of both radii.
    HitShape* c = k.sphere({1, 1, 1}, 2);
    HitShape* d = k.sphere({1, 1, 1}, 3);
    EXPECT_EQ(sphr_sphr_o(c, d), 1);
    EXPECT_FLOAT_EQ(d->centre[0] - c->centre[0], 5.0f);
    // Capsules whose axes coincide are left alone.
    HitShape* e = k.capsule({0, 0, 0}, {4, 0, 0}, 1);
    HitShape* f = k.capsule({0, 0, 0}, {4, 0, 0}, 1);
    EXPECT_EQ(cpsl_cpsl_o(e, f), 0);
    expect_near3(e->cpsl.a, {0, 0, 0});
    HitShape* g = k.capsule({2, 1, 0}, {2, 1, 4}, 1);
    EXPECT_EQ(cpsl_cpsl_o(e, g), 1);
    EXPECT_NEAR(g->cpsl.a[1] - e->cpsl.a[1], 2.0f, 1e-5f);
}

TEST_F(Push, SphereEnteringABox) {
    struct Case {
        const char* what;
        V3 prev, now;
        s32 result;
        V3 after;
    } cases[] = {
        {"gone in through +X in one update: out by depth plus radius", {8, 0, 0}, {1, 0, 0}, 1, {6, 0, 0}},
        {"inside already last update: left where it is", {2, 0, 0}, {1, 0, 0}, 0, {1, 0, 0}},
        {"touching one face", {8, 0, 0}, {5.5f, 0, 0}, 1, {6, 0, 0}},
        {"at an edge, within r of it", {8, 8, 0}, {5.5f, 5.5f, 0}, 1, {5 + 0.7071068f, 5 + 0.7071068f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit k;
        HitShape* box = k.box({0, 0, 0}, {5, 5, 5});
        HitShape* s = k.sphere(c.now, 1);
        s->prev_centre[0] = c.prev.x;
        s->prev_centre[1] = c.prev.y;
        s->prev_centre[2] = c.prev.z;
        set_class(s, 9);
        set_class(box, 8);
        EXPECT_EQ(sphr_cube_o(s, box), c.result);
        expect_near3(s->centre, c.after);
    }
}

TEST_F(Push, BodySpheresRideBoxTopsAndFaces) {
    Kit k;
    HitShape* box = k.box({0, 0, 0}, {5, 5, 5});
    box->entry->shape_id = 13;
    HitShape* body = k.sphere({0, 5.5f, 0}, 1, kHitPush | kHitBody);
    body->prev_centre[1] = 8;
    ObjWork* rider = body->entry->owner;
    rider->kind = OBJ_MECH;
    rider->root_slot = 2;
    EXPECT_EQ(sphr_cube_o(body, box), 1);
    EXPECT_EQ(rider->ride_flags, 13);
    EXPECT_EQ(rider->ride_count, 2);
    EXPECT_EQ(rider->ride_obj, box->entry->owner);
    EXPECT_EQ(rider->ride_verts, box->box.corner);
    EXPECT_EQ(rider->ride_offset, 0.0f);
    EXPECT_EQ(box->entry->owner->ridden_by, 4);
    EXPECT_FLOAT_EQ(body->centre[1], 5.5f);   // not pushed

    // Onto a face: bit 15 and the face's thickness.
    HitShape* face = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, 0.5f);
    face->entry->shape_id = 11;
    HitShape* down = k.sphere({1, 1.2f, -2}, 1, kHitPush | kHitBody);
    down->prev_centre[1] = 3;
    EXPECT_EQ(sphr_face_o(down, face), 1);
    EXPECT_EQ(down->entry->owner->ride_flags, 0x8000 | 11);
    EXPECT_EQ(down->entry->owner->ride_offset, 0.5f);
    // Coming up through it from below: left alone.
    HitShape* up = k.sphere({1, -1.2f, -2}, 1, kHitPush | kHitBody);
    up->prev_centre[1] = -3;
    EXPECT_EQ(sphr_face_o(up, face), 1);
    EXPECT_EQ(up->entry->owner->ride_flags, 0);
    EXPECT_FLOAT_EQ(up->centre[1], -1.2f);
    // A dying Brontar carries nobody.
    face->entry->owner->kind = OBJ_BRONTAR;
    face->entry->owner->phase = PHASE_DIE;
    HitShape* late = k.sphere({1, 1.2f, -2}, 1, kHitPush | kHitBody);
    late->prev_centre[1] = 3;
    sphr_face_o(late, face);
    EXPECT_EQ(late->entry->owner->ride_flags, 0);
}

TEST_F(Push, OtherSpheresEndBehindAFaceOnTheGroundAndOnTheirSideInSpace) {
    for (int space = 0; space < 2; space++) {
        SCOPED_TRACE(space ? "space" : "ground");
        Sys->space_stage = s8(space);
        Kit k;
        HitShape* face = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, 0.5f);
        set_class(face, 8);
        HitShape* s = k.sphere({1, 1.2f, -2}, 1);
        set_class(s, 9);
        EXPECT_EQ(sphr_face_o(s, face), 1);
        EXPECT_NEAR(s->centre[1], space ? 1.5f : -1.5f, 1e-5f);
    }
}

TEST_F(Push, ASphereThatPassedThroughAFaceIsSetBack) {
    Kit k;
    HitShape* face = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, 0.5f);
    set_class(face, 8);
    HitShape* s = k.sphere({1, -5, -2}, 1);
    s->prev_centre[1] = 5;
    set_class(s, 9);
    EXPECT_EQ(sphr_face_o(s, face), 1);
    expect_near3(s->centre, {1, -1.5f, -2});
    EXPECT_TRUE(s->entry->owner->contact & kContactFace);
    // A riding owner is not set back.
    HitShape* r = k.sphere({1, -5, -2}, 1);
    r->prev_centre[1] = 5;
    r->entry->owner->ride_flags = 1;
    EXPECT_EQ(sphr_face_o(r, face), 0);
    EXPECT_FLOAT_EQ(r->centre[1], -5.0f);
}

TEST_F(Push, BoxCapsule) {
    struct Case {
        const char* what;
        V3 a, b;
        s32 result;
        V3 a_after;
    } cases[] = {
        {"wholly inside: no push", {-2, 0, 0}, {2, 0, 0}, 1, {-2, 0, 0}},
        {"reaching in through +X", {2, 0, 0}, {12, 0, 0}, 1, {6, 0, 0}},
        {"over the top face", {-2, 5.5f, 0}, {2, 5.5f, 0}, 1, {-2, 6, 0}},
        {"through, out of opposite faces: end B back on end A's face", {-12, 0, 0}, {12, 0, 0}, 1, {-29, 0, 0}},
        {"an end on the plane counts as outside", {5, 0, 0}, {9, 0, 0}, 1, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit k;
        HitShape* box = k.box({0, 0, 0}, {5, 5, 5});
        HitShape* cp = k.capsule(c.a, c.b, 1);
        set_class(box, 8);
        set_class(cp, 9);
        EXPECT_EQ(cube_cpsl_o(box, cp), c.result);
        expect_near3(cp->cpsl.a, c.a_after);
    }
}

// The space bounce: a mech ramming a battleship has its travel direction
// mirrored at every contact; the mark, the vibration and the sound come at
// most once in 16 updates.
std::vector<std::string> g_lines;
void keep(TraceKind, const char* text) { g_lines.push_back(text); }

TEST_F(Push, SpaceBounceOfARammingMech) {
    WorkInitAll();
    Sys->space_stage = 1;
    Kit k;
    PlWork* u = hitkit::hit_unit(1, 0, 0, 0);
    u->act_flags = 0x1008;
    HitShape* s = k.sphere({0, 0, 0}, 2);
    s->entry->owner = &u->obj;
    s->prev_centre[0] = -2;   // moving along +X (the push takes it back to -1)
    HitShape* ship = k.sphere({3, 0, 0}, 2);
    ship->entry->owner->kind = OBJ_BATTLESHIP;
    set_class(ship, 8);
    kx_trace_sink = keep;
    g_lines.clear();
    EXPECT_EQ(sphr_sphr_o(s, ship), 1);
    expect_near3(u->move_vec, {-1, 0, 0});
    EXPECT_EQ(u->push_hold, 16);
    int marks = 0, vibs = 0;
    auto blast_marks = [] {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) n += w->kind == OBJ_EFFECT && w->number == 0x08;
        return n;
    };
    marks = blast_marks();
    for (const auto& l : g_lines) vibs += l == "VibReq player 1 pattern 10";
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(vibs, 1);
    // Again within the 16 updates: mirrored, no mark.
    g_lines.clear();
    u->move_vec[0] = 1;
    s->centre[0] = 0;
    s->prev_centre[0] = -2;
    u->push_hold = 5;
    EXPECT_EQ(sphr_sphr_o(s, ship), 1);
    expect_near3(u->move_vec, {-1, 0, 0});
    EXPECT_EQ(blast_marks(), 1);
    // Without both action bits nothing bounces.
    u->act_flags = 0x0008;
    u->move_vec[0] = 1;
    s->centre[0] = 0;
    s->prev_centre[0] = -2;
    sphr_sphr_o(s, ship);
    EXPECT_FLOAT_EQ(u->move_vec[0], 1.0f);
    kx_trace_sink = nullptr;
}

TEST_F(Push, SegmentTests) {
    Kit k;
    HitShape* s = k.sphere({0, 0, 0}, 2);
    const f32 a[4] = {-5, 2, 0, 1}, b[4] = {0, 2, 0, 1}, c[4] = {5, 1, 0, 1};
    f32 out = -1;
    EXPECT_EQ(ckst_sphr(s, a, b, &out), 0);   // ends exactly on the surface
    EXPECT_FLOAT_EQ(out, 2.0f);
    EXPECT_EQ(ckst_sphr(s, a, c, &out), 1);
    HitShape* box = k.box({0, 0, 0}, {5, 5, 5});
    const f32 in[4] = {0, 0, 0, 1}, far[4] = {20, 0, 0, 1}, p0[4] = {-20, 0, 0, 1}, above0[4] = {-20, 9, 0, 1},
              above1[4] = {20, 9, 0, 1};
    EXPECT_EQ(ckst_cube(box, in, far, &out), 1);
    EXPECT_FLOAT_EQ(out, -1.0f);   // starts inside
    EXPECT_EQ(ckst_cube(box, p0, far, &out), 1);
    EXPECT_FLOAT_EQ(out, 15.0f);   // enters 15 from its start
    EXPECT_EQ(ckst_cube(box, above0, above1, &out), 0);
    EXPECT_FLOAT_EQ(out, 0.0f);
    HitShape* f = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, 0.5f);
    const f32 top[4] = {1, 4, 1, 1}, bottom[4] = {1, -4, 1, 1};
    EXPECT_EQ(ckst_face(f, top, bottom, &out), 1);
    EXPECT_FLOAT_EQ(out, 3.5f);   // to the skin on the start's side
    HitShape* cp = k.capsule({0, -5, 0}, {0, 5, 0}, 1);
    EXPECT_EQ(ckst_cpsl(cp, p0, far, &out), 1);
    EXPECT_FLOAT_EQ(out, 20.0f);
    EXPECT_EQ(ckst_shft(cp, p0, far, &out), 0);
}

TEST_F(Push, TheCamerasLineOfSightThroughAnObject) {
    Kit k;
    HitShape* hull = k.box({0, 8, 0}, {5, 5, 5});
    ObjWork o{};
    o.pool = 1;
    o.kind = OBJ_BATTLESHIP;
    o.hit_list = hull->entry;
    struct CameraWork& c = CameraWork[6];
    std::memset(&c, 0, sizeof c);
    const f32 eye[4] = {0, 10, -50, 1}, at[4] = {0, 10, 50, 1};
    std::memcpy(c.eye, eye, sizeof eye);
    std::memcpy(c.at, at, sizeof at);
    c.look_height = 3;   // the line runs to (0, 7, 50)
    Sys->view_slot = 6;
    Sys->result = 0;
    f32 out = 0;
    EXPECT_EQ(CheckSemiTrans(&o, &out), 1);
    EXPECT_NEAR(out, std::sqrt(45.0f * 45.0f + 1.35f * 1.35f), 1e-3f);   // where it enters the hull
    Sys->result = 1;   // a decided battle's second camera sees its subjects whole
    c.use.event.subject = &o;
    EXPECT_EQ(CheckSemiTrans(&o, &out), 0);
    Sys->result = 0;
    c.look_height = -10;   // the line runs above the hull
    EXPECT_EQ(CheckSemiTrans(&o, &out), 0);
    Sys->view_slot = -1;
    c.look_height = 3;
    EXPECT_EQ(CheckSemiTrans(&o, &out), 0);
}

TEST_F(Push, LineChecksReadTheLastUpdatesStacks) {
    HitInitAll();
    Kit k;
    HitShape* wall = k.box({0, 0, 0}, {1, 10, 10});
    const f32 p0[4] = {-20, 0, 0, 1}, p1[4] = {20, 0, 0, 1};
    HitCheckSet(wall->entry);   // on the push stack of this update
    EXPECT_EQ(CheckLine_Push(p0, p1, 3), 0);
    HitCheckReset();            // now the previous update's
    EXPECT_EQ(CheckLine_Push(p0, p1, 2), 1);
    EXPECT_EQ(CheckLine_Push(p0, p1, 1), 0);   // not a building
    // A small enemy whose first shape is a face has no height above the floor.
    ObjWork o{};
    o.pool = 1;
    o.hit_list = k.face({-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, 0.5f)->entry;
    EXPECT_EQ(GetHitHeight(&o), 0.0f);
}

}  // namespace
