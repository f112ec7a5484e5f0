// The far search: gather filters, the ordering rules and the marks; the lock
// modes; the near search and the direction helpers.
#include <cmath>

#include "engine/system_work.h"
#include "tests/world/targeting/target_fixture.h"
#include "unit/pl_init.h"
#include "unit/pl_target.h"
#include "world/camera.h"

namespace {

constexpr u16 kDown = 0x2000, kDestroyed = 0x4000, kStep = 0x80;

TEST_F(TargetTest, EmptyPreviousStackChangesNothing) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    a->lockers = 0x10;
    a->danger_dir = 3;
    a->near_enemy_dist = 7.0f;
    a->lock_state = 1;
    b->cand_target = &a->obj;
    DamgStackPtr[HitDbi] = 1;   // the current half does not count
    SearchTarget();
    EXPECT_EQ(a->lockers, 0x10);
    EXPECT_EQ(a->danger_dir, 3);
    EXPECT_EQ(a->near_enemy_dist, 7.0f);
    EXPECT_EQ(a->lock_state, 1);
    EXPECT_EQ(b->cand_target, &a->obj);
}

// Bone priority on one owner: the torso (bone 1, 10) wins over the head
// (11, 4) and the shoulder (12, 9) wins over the head; bones beyond the
// table never win.
TEST_F(TargetTest, BonePriorityPicksTheShape) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -200);
    shape(&b->obj, 11, 0, 0, -200);
    HitEntry* torso = shape(&b->obj, 1, 0, 0, -210);
    shape(&b->obj, 12, 0, 0, -190);
    shape(&b->obj, 30, 0, 0, -180);
    SearchFarRange(a);
    EXPECT_EQ(a->cand_hit, torso);
    EXPECT_EQ(a->cand_target, &b->obj);
    // Torso 10 against the head 4 and a bone beyond the table (0).
    EXPECT_EQ(search_priority(a, &entries[0], torso), 1);
    EXPECT_EQ(search_priority(a, torso, &entries[3]), 0);
}

struct PrioCase {
    const char* what;
    u16 flags_a, flags_b;   // action flags of the current and the other owner
    u8 cpu_a, cpu_b;
    u8 marks_a, marks_b;
    s8 class_a, class_b;
    s32 want;
};

TEST_F(TargetTest, PriorityRules) {
    const PrioCase cases[] = {
        {"mark on the current", 0, 0, 0, 0, 1, 0, 15, 15, 0},
        {"mark on the other", 0, 0, 0, 0, 0, 1, 15, 15, 1},
        {"mark beats class", 0, 0, 0, 0, 1, 0, 13, 15, 0},
        {"higher class", 0, 0, 0, 0, 0, 0, 13, 15, 1},
        {"lower class", 0, 0, 0, 0, 0, 0, 15, 13, 0},
        {"Brontar level with a mech", 0, 0, 1, 1, 0, 0, 14, 15, 2},
        {"other knocked down", 0, kDown, 0, 0, 0, 0, 15, 15, 0},
        {"current knocked down", kDown, 0, 0, 0, 0, 0, 15, 15, 1},
        {"down beats human", kDown, 0, 0, 1, 0, 0, 15, 15, 1},
        {"human other", 0, 0, 1, 0, 0, 0, 15, 15, 1},
        {"human current", 0, 0, 0, 1, 0, 0, 15, 15, 0},
        {"level", 0, 0, 1, 1, 0, 0, 15, 15, 2},
    };
    for (const PrioCase& c : cases) {
        PlWork* u = unit(0, 0);
        PlWork* a = unit(1, 1, 0, 0, -100);
        PlWork* b = unit(2, 1, 0, 0, -100);
        a->act_flags = c.flags_a, b->act_flags = c.flags_b;
        a->cfg.cpu_pilot = c.cpu_a, b->cfg.cpu_pilot = c.cpu_b;
        a->obj.search_marks = c.marks_a, b->obj.search_marks = c.marks_b;
        a->obj.search_class = c.class_a, b->obj.search_class = c.class_b;
        n_entries = 0;
        DamgStackPtr[1] = 0;
        HitEntry* ea = shape(&a->obj, 1, 0, 0, -100);
        HitEntry* eb = shape(&b->obj, 1, 0, 0, -100);
        EXPECT_EQ(search_priority(u, ea, eb), c.want) << c.what;
    }
}

// A nearest-enemy choice would take the nearer target: the class rule takes
// the mech over a nearer set object, a knocked-down mech loses to a farther
// one, and equal shapes at one distance go to the earlier entry.
TEST_F(TargetTest, OrderingIsNotNearestFirst) {
    PlWork* a = unit(0, 0);
    ObjWork* set = object(OBJ_SET, 1, 13);
    PlWork* far = unit(2, 1, 0, 0, -300);
    PlWork* down = unit(3, 1, 0, 0, -100);
    down->act_flags = kDown;
    shape(set, 1, 0, 0, -50);
    shape(&down->obj, 1, 0, 0, -100);
    HitEntry* want = shape(&far->obj, 1, 0, 0, -300);
    SearchFarRange(a);
    EXPECT_EQ(a->cand_hit, want);

    // Two level candidates at one distance: the earlier entry.
    n_entries = 0;
    DamgStackPtr[1] = 0;
    PlWork* p = unit(1, 1, 0, 0, -100);
    PlWork* q = unit(2, 1, 0, 0, -100);
    unit(3, 1, 0, 0, 0)->obj.alive = 0;
    a->cand_target = nullptr;
    HitEntry* first = shape(&p->obj, 1, 10, 0, -100);
    shape(&q->obj, 1, -10, 0, -100);
    SearchFarRange(a);
    EXPECT_EQ(a->cand_hit, first);
}

TEST_F(TargetTest, WindowAndRangeEdges) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    const f32 w = 0.06f * a->cfg.sight_scale * PlRngScale[0][0];
    const f32 h = 0.04f * a->cfg.sight_scale * PlRngScale[0][1];
    EXPECT_NEAR(w, 0.108f, 1e-6f);
    EXPECT_NEAR(h, 0.084f, 1e-6f);
    // The x whose screen position is exactly the half width.
    f32 x = w * 100.0f / 0.2f;
    for (int i = 0; i < 8 && -0.2f * x / -100.0f < w; i++) x = std::nextafter(x, 1e9f);
    for (int i = 0; i < 8 && -0.2f * x / -100.0f > w; i++) x = std::nextafter(x, 0.0f);
    ASSERT_EQ(-0.2f * x / -100.0f, w);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, x, 0, -100)), 0);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, -x, 0, -100)), 0);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, x * 0.999f, 0, -100)), 1);
    f32 y = h * 100.0f / 0.2f;
    for (int i = 0; i < 8 && -0.2f * y / -100.0f < h; i++) y = std::nextafter(y, 1e9f);
    for (int i = 0; i < 8 && -0.2f * y / -100.0f > h; i++) y = std::nextafter(y, 0.0f);
    ASSERT_EQ(-0.2f * y / -100.0f, h);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, 0, y, -100)), 0);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, 0, y * 0.999f, -100)), 1);
    // Behind the eye and at depth 0.
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, 0, 0, 10)), 0);
    EXPECT_EQ(search_screen_range(a, shape(&b->obj, 1, 0, 0, 0)), 0);
    // lockRange is out of range; the stance range in the stance.
    f32 d = 0.0f;
    EXPECT_EQ(search_distance(a, shape(&b->obj, 1, 0, 0, -600), &d), 0);
    EXPECT_EQ(d, 600.0f);
    EXPECT_EQ(search_distance(a, shape(&b->obj, 1, 0, 0, -599.5f), &d), 1);
    a->act_flags = 0x20;
    EXPECT_EQ(search_distance(a, shape(&b->obj, 1, 0, 0, -700), &d), 1);
    EXPECT_EQ(search_distance(a, shape(&b->obj, 1, 0, 0, -750), &d), 0);
}

// A battleship's record searches (its set-up sets lockOnSw) with no sight
// scale and a type beyond the per-type window table: an empty window, and
// no read past the table whatever its scale.
TEST_F(TargetTest, BattleshipSearchesWithAnEmptyWindow) {
    PlWork* ship = unit(0, 0, 0, 0, 0, OBJ_BATTLESHIP);
    PlWork* b = unit(1, 1, 0, 0, -100);
    ASSERT_EQ(ship->cfg.sight_scale, 0.0f);
    HitEntry* e = shape(&b->obj, 1, 0, 0, -100);
    EXPECT_EQ(search_screen_range(ship, e), 0);
    ship->cfg.sight_scale = 1.4f;
    ship->cfg.unit_type = 0x3f;
    EXPECT_EQ(search_screen_range(ship, e), 0);
    SearchFarRange(ship);
    EXPECT_EQ(ship->cand_target, nullptr);
}

TEST_F(TargetTest, GatherFilters) {
    PlWork* a = unit(0, 0);
    PlWork* mate = unit(1, 0, 0, 0, -100);
    ObjWork* neutral = object(OBJ_SET, 0xff, 13);
    ObjWork* building = object(OBJ_SET, 1, 13);
    building->defence_mask = 0x02;
    ObjWork* shell = object(OBJ_SHELL, 1, 0);
    ObjWork* ship = object(OBJ_BATTLESHIP, 1, 12);
    PlWork* dying = unit(2, 1, 0, 0, -100);
    dying->obj.phase = PHASE_DIE;
    PlWork* plain = unit(3, 1, 0, 0, -100);
    shape(&mate->obj, 1, 0, 0, -100);
    shape(neutral, 1, 0, 0, -100);
    shape(building, 1, 0, 0, -100);
    shape(shell, 1, 0, 0, -100);
    shape(ship, 1, 0, 0, -100);
    shape(&dying->obj, 1, 0, 0, -100);
    shape(&plain->obj, 1, 0, 0, -100, 0x02);   // not a target shape
    shape(&a->obj, 1, 0, 0, -100);
    shape(nullptr, 1, 0, 0, -100);
    SearchFarRange(a);
    EXPECT_EQ(srch_sp, 0);
    EXPECT_EQ(a->cand_target, nullptr);
    // In the campaign a battleship is a candidate, level with a mech.
    Sys2->game_kind = 2;
    SearchFarRange(a);
    EXPECT_EQ(srch_sp, 1);
    EXPECT_EQ(a->cand_target, ship);
    EXPECT_EQ(srch_machine2[12], srch_machine2[15]);
}

TEST_F(TargetTest, DestroyedUnitIsNeverPicked) {
    PlWork* a = unit(0, 0);
    PlWork* top = unit(1, 1, 0, 0, -100);
    PlWork* next = unit(2, 1, 0, 0, -300);
    top->act_flags = kDestroyed;
    top->cfg.cpu_pilot = 0;
    next->cfg.cpu_pilot = 1;
    shape(&top->obj, 1, 0, 0, -100);
    HitEntry* e = shape(&next->obj, 1, 0, 0, -300);
    SearchFarRange(a);
    EXPECT_EQ(srch_work[srch_sp - 1]->owner, &top->obj);   // it ranks first
    EXPECT_EQ(a->cand_hit, e);
    // A candidate that became destroyed is dropped.
    next->act_flags = kDestroyed;
    SearchFarRange(a);
    EXPECT_EQ(a->cand_target, nullptr);
}

TEST_F(TargetTest, SpaceRangeOnlySetsFar) {
    Sys->space_stage = 1;
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -2000);
    a->lock_state = 1;
    a->lock_target = &b->obj;
    a->cand_target = &b->obj;
    HitEntry* e = shape(&b->obj, 1, 0, 0, -2000);
    a->cand_hit = e;
    SearchFarRange(a);
    EXPECT_EQ(a->cand_target, &b->obj);
    EXPECT_EQ(a->far_out, 1);
    EXPECT_EQ(b->obj.search_marks & 1, 0);
    EXPECT_EQ(a->lock_state, 2);
    EXPECT_EQ(a->lock_target, nullptr);
    // Within the table's range: no far flag, a mark.
    place(b, 0, 0, -500);
    e->shape.centre[2] = -500;
    SearchFarRange(a);
    EXPECT_EQ(a->far_out, 0);
    EXPECT_EQ(b->obj.search_marks & 1, 1);
}

TEST_F(TargetTest, MarksAndTargetedBy) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    PlWork* c = unit(2, 1, 0, 0, -200);
    shape(&b->obj, 1, 0, 0, -100);
    c->obj.search_marks = 1;   // a stale mark is removed
    c->cfg.cpu_pilot = 1;
    SearchTarget();
    EXPECT_EQ(a->cand_target, &b->obj);
    EXPECT_EQ(b->obj.search_marks, 1);
    EXPECT_EQ(c->obj.search_marks, 0);
    EXPECT_EQ(b->lockers, 1);
    EXPECT_EQ(a->lockers, 0);
    EXPECT_NEAR(a->near_enemy_dist, 100.0f, 1e-4f);
    // A pending camera swing rests the search: every lock pointer and the
    // mode are dropped.
    a->lock_on_sw = 1;
    a->lock_state = 1;
    SearchTarget();
    EXPECT_EQ(a->cand_target, nullptr);
    EXPECT_EQ(a->lock_state, 0);
    EXPECT_EQ(b->lockers, 0);
}

// ---- lock modes -----------------------------------------------------------------------------

enum Cand { kAbsent, kKept, kChanged, kFar };
struct ModeCase {
    s8 mode;
    Cand cand;
    s8 want_mode;
    bool locked;   // lockTarget is the candidate afterwards
};

TEST_F(TargetTest, LockModeTable) {
    const ModeCase cases[] = {
        {0, kAbsent, 0, false}, {0, kKept, 4, false},   {0, kChanged, 4, false}, {0, kFar, 4, false},
        {1, kAbsent, 0, false}, {1, kKept, 1, true},    {1, kChanged, 4, false}, {1, kFar, 2, false},
        {2, kAbsent, 4, false}, {2, kKept, 2, false},   {2, kChanged, 2, false}, {2, kFar, 2, false},
        {3, kAbsent, 0, false}, {3, kKept, 4, false},   {3, kChanged, 4, false}, {3, kFar, 4, false},
        {4, kAbsent, 4, false}, {4, kKept, 4, false},   {4, kChanged, 4, false}, {4, kFar, 4, false},
    };
    for (const ModeCase& c : cases) {
        PlWork* a = unit(0, 0);
        PlWork* b = unit(1, 1, 0, 0, -100);
        PlWork* d = unit(2, 1, 0, 0, -150);
        n_entries = 0;
        DamgStackPtr[1] = 0;
        HitEntry* eb = shape(&b->obj, 1, 0, 0, -100);
        HitEntry* ed = shape(&d->obj, 1, 0, 0, -150);
        a->lock_state = c.mode;
        a->lock_target = &b->obj;
        a->obj.target = a->obj.target2 = eb;
        a->cam_mode = 1;
        a->cam_step = 5;
        a->cand_target = c.cand == kAbsent ? nullptr : c.cand == kChanged ? &d->obj : &b->obj;
        a->cand_hit = c.cand == kAbsent ? nullptr : c.cand == kChanged ? ed : eb;
        a->far_out = c.cand == kFar;
        std::memcpy(a->cand_pos, a->cand_hit ? a->cand_hit->shape.centre : eb->shape.centre, 16);
        SetLockOnTarget(a);
        const char* names[] = {"absent", "kept", "changed", "far"};
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + names[c.cand]);
        // Mode 3 turns to 0 at the call, so the mode 1 steps find no lock to
        // keep and a candidate only tracks.
        const s8 want = c.want_mode;
        EXPECT_EQ(a->lock_state, want);
        if (want == 1) {
            EXPECT_EQ(a->lock_target, a->cand_target);
            EXPECT_EQ(a->obj.target, a->cand_hit);
            EXPECT_EQ(a->obj.target2, a->cand_hit);
        } else {
            EXPECT_EQ(a->lock_target, nullptr);
            EXPECT_EQ(a->obj.target, nullptr);
        }
        // A break of a lock (mode 1, or 3 turned to 0 first) restarts the camera's step in camera mode 1.
        EXPECT_EQ(a->cam_step, (c.mode == 1 || c.mode == 3) && c.cand == kChanged ? 0 : 5);
        if (a->cand_target) {
            EXPECT_EQ(reinterpret_cast<PlWork*>(a->cand_target)->lockers & 1, 1);
        }
    }
}

TEST_F(TargetTest, DeadAttackLockIsClearedNextUpdate) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    HitEntry* e = shape(&b->obj, 1, 0, 0, -100);
    a->lock_state = 3;
    a->lock_target = a->near_target = &b->obj;
    a->obj.target = a->obj.target2 = a->near_hit = e;
    SearchTarget();
    EXPECT_EQ(a->lock_state, 3);
    EXPECT_EQ(a->lock_target, &b->obj);
    EXPECT_EQ(b->lockers, 1);
    EXPECT_EQ(a->lock_point[2], -100.0f);
    b->obj.alive = 0;
    SearchTarget();
    EXPECT_EQ(a->lock_state, 3);
    EXPECT_EQ(a->lock_target, nullptr);
    EXPECT_EQ(a->obj.target, nullptr);
    EXPECT_EQ(a->obj.target2, nullptr);
    EXPECT_EQ(a->near_target, nullptr);
    EXPECT_EQ(a->near_hit, nullptr);
    // The attack goes on without a lock target: its aim point follows the
    // search's candidate from the next update on rather than staying on the
    // dead target's shape.
    a->act_flags |= 0x03;
    PlWork* c = unit(2, 1, 20, 0, -150);
    shape(&c->obj, 1, 20, 0, -150);
    SearchTarget();
    EXPECT_EQ(a->lock_state, 3);
    EXPECT_EQ(a->cand_target, &c->obj);
    EXPECT_EQ(a->search_pos[0], 20.0f);
    EXPECT_EQ(a->search_pos[2], -150.0f);
    a->act_flags &= u16(~0x03);
    // Search resting (a camera swing pending): an attack lock of a living
    // unit survives the gate.
    a->lock_on_sw = 1;
    SearchFarRange(a);
    EXPECT_EQ(a->lock_state, 3);
}

TEST_F(TargetTest, SearchPosFreezesInATwoHalfAttack) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    shape(&b->obj, 1, 0, 0, -100);
    a->act_flags = 0x03;
    a->lock_state = 0;
    a->lock_state_prev = 0;
    a->search_pos[0] = 77.0f;
    SearchTarget();   // 0 -> 4: not accepted from 0
    EXPECT_EQ(a->lock_state, 4);
    EXPECT_EQ(a->search_pos_hold, 1);
    EXPECT_EQ(a->search_pos[0], 77.0f);
    b->obj.alive = 0;   // the mode returns to 0: still frozen
    a->lock_state = 0;
    SearchTarget();
    EXPECT_EQ(a->lock_state, 0);
    EXPECT_EQ(a->search_pos_hold, 1);
    EXPECT_EQ(a->search_pos[0], 77.0f);
    a->act_flags = 0;   // the flags drop
    SetSearchPos(a);
    EXPECT_EQ(a->search_pos_hold, 0);
    EXPECT_EQ(a->lock_state_prev, 0);
    EXPECT_NE(a->search_pos[0], 77.0f);
}

// ---- near search and helpers ------------------------------------------------------------------

TEST_F(TargetTest, NearSearchSkipsHigherClassAndSteppers) {
    PlWork* a = unit(0, 0);
    a->atk_row = 0;   // reach 60, tolerance 30
    ObjWork* zako = object(OBJ_ENEMY, 1, 10);
    PlWork* mech = unit(1, 1, 0, 0, -30);
    HitEntry* ez = shape(zako, 1, 0, 0, -40);
    shape(&mech->obj, 1, 0, 0, -30);   // nearer, class 15: passed over
    EXPECT_EQ(SearchNearRange(a, 0), 1);
    EXPECT_EQ(a->near_hit, ez);
    EXPECT_EQ(a->near_target, zako);
    // A stepping mech alone is never taken.
    n_entries = 0;
    DamgStackPtr[1] = 0;
    mech->act_flags = kStep;
    shape(&mech->obj, 1, 0, 0, -30);
    EXPECT_EQ(SearchNearRange(a, 0), 0);
    EXPECT_EQ(a->near_target, nullptr);
    mech->act_flags = 0;
    EXPECT_EQ(SearchNearRange(a, 0), 1);
    // Beyond the reach.
    n_entries = 0;
    DamgStackPtr[1] = 0;
    shape(&mech->obj, 1, 0, 0, -70);
    EXPECT_EQ(SearchNearRange(a, 0), 0);
}

TEST_F(TargetTest, GetTargetDirLimitsAndRounding) {
    PlWork* a = unit(0, 0);
    a->obj.ang[1] = 0;
    place(a, 0, 0, 0);
    PlWork* b = unit(1, 1, 0, 0, 100);
    HitEntry* e = shape(&b->obj, 1, 0, 0, 100);
    a->lock_target = &b->obj;
    a->obj.target = e;
    struct Dir {
        s32 yaw;
        s32 rel8;
    };
    for (Dir d : {Dir{0x1000, 0x2000}, Dir{-0x1001, 0xe000}, Dir{0x0fff, 0}, Dir{-0x1000, 0}}) {
        a->obj.ang[1] = -d.yaw;   // the target straight at yaw 0 lies d.yaw off the facing
        EXPECT_EQ(GetTargetDir(a), 1);
        EXPECT_NEAR(a->target_dir, d.yaw, 1);
        a->target_dir = d.yaw;
        a->target_octant = (d.yaw + 0x1000) & 0xe000;
        EXPECT_EQ(a->target_octant, d.rel8) << d.yaw;
    }
    a->obj.ang[1] = 0;
    // Steeper than 56.25 degrees: 0 with leverRel kept.
    e->shape.centre[1] = 200;
    a->target_dir = 1234;
    EXPECT_EQ(GetTargetDir(a), 0);
    EXPECT_EQ(a->target_dir, 1234);
    // Within 7.5 both ways it still turns.
    e->shape.centre[0] = 0, e->shape.centre[1] = 7.5f, e->shape.centre[2] = 2.0f;
    EXPECT_EQ(GetTargetDir(a), 1);
    e->shape.centre[1] = 7.6f;
    EXPECT_EQ(GetTargetDir(a), 0);
    // No live lock.
    b->obj.alive = 0;
    EXPECT_EQ(GetTargetDir(a), 0);
    EXPECT_EQ(a->target_dir, 0);
}

TEST_F(TargetTest, TargetLengthCk) {
    PlWork* a = unit(0, 0);
    PlWork* m = unit(1, 1, 0, 0, 0, OBJ_BRONTAR);
    m->cfg.unit_type = 0x26;   // raised by 50.76
    place(m, 0, -50.76f + 30.0f, 0);
    a->lock_target = &m->obj;
    EXPECT_EQ(TargetLengthCk(a, 30.5f), 1);
    EXPECT_EQ(TargetLengthCk(a, 29.5f), 2);
    a->obj.contact = kContactLarge;
    EXPECT_EQ(TargetLengthCk(a, 1.0f), 1);
    m->obj.phase = PHASE_DIE;
    EXPECT_EQ(TargetLengthCk(a, 1000.0f), 0);
    a->lock_target = nullptr;
    EXPECT_EQ(TargetLengthCk(a, 1000.0f), 0);
}

TEST_F(TargetTest, NearAttackRangeRows) {
    EXPECT_EQ(PlNearAtckRange[0][3][1], 100.0f);
    EXPECT_EQ(PlNearAtckRange[0][7][0], 150.0f);
    EXPECT_EQ(PlNearAtckRange[0x0c][7][0], 160.0f);
    EXPECT_EQ(PlNearAtckRange[0x0e][0][0], 80.0f);
    EXPECT_EQ(PlNearAtckRange[5][13][0], 120.0f);
    EXPECT_EQ(PlNearAtckRange[3][14][0], 0.0f);
    EXPECT_EQ(SpDistAreaPtr[2][0][0], 100.0f);
    EXPECT_EQ(SpDistAreaPtr[1][0x21][1], 700.0f);
    EXPECT_EQ(SpDistAreaPtr[0][43][0], 0.0f);
    EXPECT_EQ(PlNearRngW[1][2][1], 0x3800);
}

// Ground and space lock ranges part where the space column differs.
TEST_F(TargetTest, GroundAndSpaceLockRangesByWeaponSet) {
    struct Row {
        int set, type;
        f32 ground[2], space[2];
    };
    const Row rows[] = {
        {0, 0x00, {600, 750}, {600, 750}},   {2, 0x00, {600, 750}, {100, 750}},
        {1, 0x01, {700, 800}, {700, 800}},   {0, 0x10, {700, 1400}, {700, 1400}},
        {0, 0x13, {600, 800}, {550, 750}},   {1, 0x13, {550, 800}, {600, 750}},
        {1, 0x14, {500, 750}, {400, 1200}},  {3, 0x14, {400, 1200}, {400, 1200}},
        {1, 0x21, {800, 1200}, {800, 700}},  {0, 0x2a, {800, 1200}, {800, 1200}},
        {4, 43, {0, 0}, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "set " << r.set << " type " << r.type);
        EXPECT_EQ(PlDistAreaPtr[r.set][r.type][0], r.ground[0]);
        EXPECT_EQ(PlDistAreaPtr[r.set][r.type][1], r.ground[1]);
        EXPECT_EQ(SpDistAreaPtr[r.set][r.type][0], r.space[0]);
        EXPECT_EQ(SpDistAreaPtr[r.set][r.type][1], r.space[1]);
    }
}

}  // namespace

namespace {

// Once the battle is decided only units in phase init or main count for the
// nearest enemy; in the campaign the small enemies of the watch stack carry
// marks too.
TEST_F(TargetTest, NearestEnemyAndCampaignMarks) {
    PlWork* a = unit(0, 0);
    PlWork* b = unit(1, 1, 0, 0, -100);
    PlWork* c = unit(2, 1, 0, 0, -300);
    shape(&c->obj, 1, 0, 0, -300);
    b->obj.phase = PHASE_DIE;
    SearchTarget();
    EXPECT_NEAR(a->near_enemy_dist, 100.0f, 1e-3f);
    Sys->result = 1;
    SearchTarget();
    EXPECT_NEAR(a->near_enemy_dist, 300.0f, 1e-3f);
    b->obj.alive = c->obj.alive = 0;
    SearchTarget();
    EXPECT_EQ(a->near_enemy_dist, 10000.0f);

    Sys->result = 0;
    Sys2->game_kind = 2;
    ObjWork* zako = object(OBJ_ENEMY, 1, 10);
    ObjWork* part = object(OBJ_ENEMY, 1, 10);
    part->root = zako;
    ZakoSearchStack[0] = zako;
    ZakoSearchCtr = 1;
    a->cand_target = nullptr;
    shape(part, 1, 0, 0, -50);
    SearchFarRange(a);
    EXPECT_EQ(a->cand_target, part);
    EXPECT_EQ(zako->search_marks, 1);   // the part's root carries the mark
    ZakoSearchCtr = 0;
}

}  // namespace
