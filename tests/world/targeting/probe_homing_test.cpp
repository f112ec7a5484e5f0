// The obstacle probe, EmPlHitWorkSet, PlTargetOff, the boost and shell
// homing and the shell warnings.
#include <cmath>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/world/targeting/target_fixture.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "world/shape_geom.h"

namespace {

class ProbeTest : public TargetTest {
protected:
    // A shape of the given kind on an identity matrix, built by the hit
    // pass's builders, registered in a stack of the previous pass.
    HitEntry* built(ObjWork* owner, u8 kind, u8 flags, HitEntry** stack, u16* count) {
        HitEntry* e = &entries[n_entries];
        const u32 row_at = kRows + 80 * u32(n_entries);
        n_entries++;
        e->owner = owner;
        e->root = owner;
        e->state = e->active = 1;
        e->shape.entry = e;
        e->shape.row = row_at;
        e->shape.matrix = ident;
        CollisionRow* row = reinterpret_cast<CollisionRow*>(ee_ptr(row_at));
        row->kind = kind;
        row->flags = flags;
        row->start = row->length = -1;
        rows.push_back(row);
        stack[(*count)++] = e;
        return e;
    }
    void build(HitEntry* e) { make_shape[hit_row(e)->kind](e); }
    alignas(16) f32 ident[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    std::vector<CollisionRow*> rows;
};

TEST_F(ProbeTest, Containment) {
    const int b = HitDbi ^ 1;
    BuilStackPtr[b] = PushStackPtr[b] = 0;
    ObjWork* building = object(OBJ_SET, 1, 13);
    HitEntry* box = built(building, HIT_BOX, 0x04, BuilStack[b], &BuilStackPtr[b]);
    CollisionRow* r = rows.back();
    r->size[0] = 10, r->size[1] = 5, r->size[2] = 10;
    build(box);
    const f32 inside[4] = {9.9f, 0, 0, 1}, on_face[4] = {10, 0, 0, 1};
    EXPECT_EQ(em_obstacle_object_sub(box, inside), 1);
    EXPECT_EQ(em_obstacle_object_sub(box, on_face), 0);
    EXPECT_EQ(EmObstacleObject(inside), 1);
    EXPECT_EQ(EmObstacleObjectAt(inside, 0), 1);   // a building for any team

    // A capsule along x from -10 to 10 of radius 3: beside its middle inside,
    // beyond an end outside.
    ObjWork* ship = object(OBJ_BATTLESHIP, 1, 12);
    HitEntry* cap = built(ship, HIT_CAPSULE, 0x04, PushStack[b], &PushStackPtr[b]);
    r = rows.back();
    r->centre[0] = 100;
    r->size[0] = 10;
    r->cpsl_radius = 3;
    build(cap);
    const f32 beside[4] = {100, 2.9f, 0, 1}, past[4] = {112, 2.9f, 0, 1};
    EXPECT_EQ(em_obstacle_object_sub(cap, beside), 1);
    EXPECT_EQ(em_obstacle_object_sub(cap, past), 0);
    // A battleship of either team outside the campaign; only the asked team's.
    EXPECT_EQ(EmObstacleObject(beside), 1);
    EXPECT_EQ(EmObstacleObjectAt(beside, 1), 1);
    EXPECT_EQ(EmObstacleObjectAt(beside, 0), 0);

    // A face (side 10 in the z = 2 plane) with half thickness 1: within the
    // thickness of its outline but outside its triangles, inside.
    ObjWork* wall = object(OBJ_SET, 1, 13);
    HitEntry* face = built(wall, HIT_FACE, 0x04, BuilStack[b], &BuilStackPtr[b]);
    r = rows.back();
    r->thickness = 1.0f;
    const f32 q[4][4] = {{-5, -5, 2, 1}, {5, -5, 2, 1}, {-5, 5, 2, 1}, {5, 5, 2, 1}};
    std::memcpy(r->centre, q[0], 16);
    std::memcpy(r->q1, q[1], 16);
    std::memcpy(r->q2, q[2], 16);
    std::memcpy(r->q3, q[3], 16);
    build(face);
    ASSERT_EQ(face->shape.kind, HIT_FACE);
    const f32 mid[4] = {0, 0, 2.5f, 1}, near_edge[4] = {5.5f, 0, 2, 1}, off[4] = {6.5f, 0, 2, 1},
              thick[4] = {0, 0, 3.5f, 1};
    EXPECT_EQ(em_obstacle_object_sub(face, mid), 1);
    EXPECT_EQ(em_obstacle_object_sub(face, near_edge), 1);
    EXPECT_EQ(em_obstacle_object_sub(face, off), 0);
    EXPECT_EQ(em_obstacle_object_sub(face, thick), 0);
}

TEST_F(ProbeTest, HitWorkSetTakesTheFirstDamageTargetShape) {
    PlWork* u = unit(0, 0);
    ObjWork* shot = object(OBJ_SHELL, 1, 0);
    HitEntry* t0 = shape(&u->obj, 1, 0, 0, 0, 0x80);
    HitEntry* t1 = shape(&u->obj, 2, 0, 0, 0, 0x82);
    u->obj.hit_list = t0;
    t0->next = t1;
    EmPlHitWorkSet(shot, u);
    EXPECT_EQ(shot->target, t1);
    EXPECT_EQ(shot->target2, t1);
    // Without such a shape nothing changes.
    reinterpret_cast<CollisionRow*>(ee_ptr(t1->shape.row))->flags = 0x02;
    shot->target = shot->target2 = t0;
    EmPlHitWorkSet(shot, u);
    EXPECT_EQ(shot->target, t0);
}

TEST_F(ProbeTest, TargetOffReleasesMeleeLocks) {
    PlWork* u = unit(0, 0);
    auto attacker = [&](int slot, u8 kind, u8 row) {
        PlWork* t = unit(slot, 1);
        t->cfg.slot_bit = u8(1 << slot);
        t->act_flags = 0x03;
        t->atk_kind = kind;
        t->atk_row = row;
        t->lock_state = 3;
        t->lock_target = &u->obj;
        t->obj.target = t->obj.target2 = &entries[0];
        u->lockers |= t->cfg.slot_bit;
        return t;
    };
    PlWork* a = attacker(1, 0, 0);
    PlWork* b = attacker(2, 0, 3);
    EXPECT_EQ(PlTargetOff(u, 1), 2);
    EXPECT_EQ(u->lockers, 0);
    EXPECT_EQ(a->lock_target, nullptr);
    EXPECT_EQ(b->obj.target, nullptr);
    EXPECT_EQ(b->obj.target2, &entries[0]);
    EXPECT_EQ(b->lock_state, 3);
    for (const std::string& l : g_target_trace) EXPECT_EQ(l.find("pi_voice_set"), std::string::npos);
    // A row-6 melee and a shot hold on: the voice line.
    g_target_trace.clear();
    attacker(1, 0, 6);
    attacker(2, 1, 0);
    EXPECT_EQ(PlTargetOff(u, 1), 0);
    EXPECT_EQ(u->lockers, 6);
    bool voice = false;
    for (const std::string& l : g_target_trace) voice = voice || l.find("pi_voice_set") != std::string::npos;
    EXPECT_TRUE(voice);
}

// ---- homing --------------------------------------------------------------------------------

TEST_F(TargetTest, BoostHoming) {
    PlWork* u = unit(0, 0);
    PlBoostHoming(u, 3.0f, 2.0f);
    EXPECT_EQ(u->obj.speed, 3.0f);
    EXPECT_EQ(u->obj.vec[1], 0.0f);
    EXPECT_EQ(u->obj.boost_count, 2);
    // A Brontar of type 0x26 is aimed 50.76 above its position.
    PlWork* m = unit(1, 1, 0, 0, 0, OBJ_BRONTAR);
    m->cfg.unit_type = 0x26;
    place(m, 100, -50.76f, 0);
    u->lock_target = &m->obj;
    PlBoostHoming(u, 3.0f, 2.0f);
    EXPECT_NEAR(u->obj.speed, 3.0f, 1e-4f);
    EXPECT_NEAR(u->obj.vec[1], 0.0f, 1e-3f);
    // Types 9 and 10 aim from 5.0 below their position.
    PlWork* t = unit(2, 1);
    place(t, 100, -5.0f, 0);
    u->lock_target = &t->obj;
    u->cfg.unit_type = 9;
    PlBoostHoming(u, 3.0f, 2.0f);
    EXPECT_NEAR(u->obj.vec[1], 0.0f, 1e-3f);
    u->cfg.unit_type = 0;
    PlBoostHoming(u, 3.0f, 2.0f);
    EXPECT_LT(u->obj.vec[1], -0.09f);
    PlBoostHomingLimit(u, 0x100, 3.0f, 2.0f);
    EXPECT_NEAR(u->obj.vec[1], 2.0f * gSin(-0x100), 1e-5f);
}

TEST_F(TargetTest, DirectionHomingTurnsByTheLimit) {
    ObjWork* o = object(OBJ_SHELL, 0, 0);
    o->vec[2] = 4.0f;   // flying +z at speed 4
    const f32 behind[4] = {0, 0, -100, 1};
    EXPECT_EQ(PlsHomingSub(o, behind, 0x800), 1);
    // About the vertical axis by the limit, the speed kept.
    EXPECT_NEAR(std::sqrt(o->vec[0] * o->vec[0] + o->vec[2] * o->vec[2]), 4.0f, 1e-4f);
    EXPECT_NEAR(o->vec[1], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(std::atan2(o->vec[0], o->vec[2])), 0x800 * kAngleToRadian, 1e-3f);
    const f32 ahead[4] = {o->vec[0] * 10, 0, o->vec[2] * 10, 1};
    EXPECT_EQ(PlsHomingSub(o, ahead, 0x800), 0);
}

TEST_F(TargetTest, SteppingTargetLosesHoming) {
    PlWork* t = unit(1, 1);
    ObjWork* o = object(OBJ_SHELL, 0, 0);
    o->target = shape(&t->obj, 1, 0, 0, -50);
    alignas(16) f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(HomingY(o, m, 0x400), 1);
    t->act_flags = 0x80;
    EXPECT_EQ(HomingY(o, m, 0x400), 0);
    EXPECT_EQ(o->homing_lost, 1);
    EXPECT_EQ(o->target, nullptr);
    EXPECT_EQ(HomingY(o, m, 0x400), 0);
}

TEST_F(TargetTest, ShellWarnings) {
    PlWork* t = unit(1, 1);
    t->obj.ang[1] = 0;
    place(t, 0, 0, 0);
    t->cam_yaw = 0;
    ObjWork* o = object(OBJ_SHELL, 0, 0);
    o->target = shape(&t->obj, 1, 0, 0, 0);
    auto at = [&](s32 yaw, s32 elev) {
        const f32 r = 100.0f;
        o->pos[0] = r * gCos(elev) * gSin(yaw);
        o->pos[1] = r * gSin(elev);
        o->pos[2] = r * gCos(elev) * gCos(yaw);
        t->danger_dir = t->danger_near = 0;
    };
    // PlShellDangerSet: 0x1600 below is level, 0x1601 below is "below".
    at(0, -0x15f0);
    PlShellDangerSet(o);
    EXPECT_EQ(t->danger_near, 0x01);
    at(0, -0x1610);
    PlShellDangerSet(o);
    EXPECT_EQ(t->danger_near, 0x20);
    at(0, 0x1610);
    PlShellDangerSet(o);
    EXPECT_EQ(t->danger_near, 0x10);
    at(-0x3000, 0);
    PlShellDangerSet(o);
    EXPECT_EQ(t->danger_near, 0x08);
    // ShellDangerSet: border bits.
    at(0x1a00, 0);
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0x03);
    at(0x1000, 0);
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0x01);
    at(-0x1a00, 0);
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0x09);
    at(0, 0x2000);   // from above counts as behind
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0x04);
    // Accumulate, and the next update starts from zero.
    at(0x8000, 0);
    ShellDangerSet(o);
    at(0x1000, 0);
    t->danger_dir = 0x04;
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0x05);
    // A dying target is not warned.
    t->obj.phase = PHASE_DIE;
    t->danger_dir = 0;
    ShellDangerSet(o);
    EXPECT_EQ(t->danger_dir, 0);
}

}  // namespace
