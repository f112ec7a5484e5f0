// Hit records: registration of the disc's shape lists, the per-update
// advance that times, builds and stacks every entry, the checks of the
// loaded data, and a golden trace of the five stacks over 12 updates.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "tests/world/hit/hit_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/test_paths.h"

namespace {

using namespace kxtools;
using hitkit::expect_near3;

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        system_work_clear_from(kSysBlockGame);
        hitkit::load_disc_hit_data();
        WorkInitAll();
        HitInitAll();
        StageWork.stage_centre[0] = 100;
        StageWork.stage_centre[2] = 100;
    }
    void TearDown() override { kx_log_set_quiet(false); }

    // A pool-1 object of `kind` at (x, y, z) with the set-object block.
    static ObjWork* object(u8 kind, f32 x, f32 y, f32 z, s32 block = 0x19) {
        ObjWork* w = PulWork(1, 2, 1);
        w->alive = 1;
        w->kind = kind;
        w->root = w;
        PlCollisionInit(w, block);
        hitkit::set_identity(w->mtx, x, y, z);
        w->pos[0] = x;
        w->pos[1] = y;
        w->pos[2] = z;
        return w;
    }
    static void move_to(ObjWork* w, f32 x, f32 y, f32 z) {
        w->mtx[3][0] = w->pos[0] = x;
        w->mtx[3][1] = w->pos[1] = y;
        w->mtx[3][2] = w->pos[2] = z;
    }
    static int entries(const ObjWork* w) {
        int n = 0;
        for (const HitEntry* e = w->hit_list; e; e = e->next) n++;
        return n;
    }
    static HitEntry* entry_of(ObjWork* w, u8 id) {
        for (HitEntry* e = w->hit_list; e; e = e->next)
            if (e->shape_id == id) return e;
        return nullptr;
    }
    static bool stacked(HitEntry* const (*stack)[kHitStackDepth], const u16* count, const HitEntry* e) {
        for (int i = 0; i < count[HitDbi]; i++)
            if (stack[HitDbi][i] == e) return true;
        return false;
    }
};

TEST_F(Records, ListsRegisterTheirIdsInOrderUpToSixteen) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    u->mot_u.group = 0x102;
    u->mot_u.motion = 0x203;
    PlHitSet(&u->obj, 0, kHitBodyList);
    ASSERT_EQ(entries(&u->obj), 3);
    // The last id of a list is the first entry of the record's list: the
    // body push sphere, which the wall and height tests read, stays first
    // and the sole sphere is last.
    HitEntry* first = u->obj.hit_list;
    EXPECT_EQ(first->shape_id, kHitIdBodyPush);
    EXPECT_EQ(first->next->shape_id, kHitIdBodyDamage);
    EXPECT_EQ(first->next->next->shape_id, kHitIdSolePush);
    EXPECT_EQ(first->reg_group, 0x02);
    EXPECT_EQ(first->reg_motion, 0x03);
    EXPECT_EQ(first->start, -1);
    EXPECT_EQ(first->shape.matrix, u->parts_mtx[0]);   // the row's node
    EXPECT_EQ(first->next->shape.matrix, u->parts_mtx[2]);
    EXPECT_EQ(first->root, &u->obj);
    EXPECT_EQ(WorkFreeNumH, kHitEntries - 3);

    // A list of 16 ids takes 16 entries and reads nothing of the next list;
    // a list whose first byte is 0 takes none.
    ObjWork* w = object(OBJ_SET, 100, 0, 100, 0x1b);
    u8* table = ee_ptr(w->collision + ee_ld32(ee_ptr(w->collision)));
    for (int i = 0; i < 16; i++) table[16 * 8 + i] = u8(i + 1);
    table[16 * 9] = kHitIdSetSphere;
    ObjHitSet(w, 8);
    EXPECT_EQ(entries(w), 16);
    EXPECT_EQ(w->hit_list->shape_id, 16);
    EXPECT_EQ(w->hit_list->shape.matrix, w->mtx);
    ObjHitSet(w, 10);
    EXPECT_EQ(entries(w), 16);

    // With three entries free, a list of five takes the first three.
    ObjWork* many = object(OBJ_SET, 100, 0, 100, 0x1b);
    while (WorkFreeNumH > 3) ASSERT_NE(PulHit(many, 1), nullptr);
    for (int i = 0; i < 5; i++) table[16 * 11 + i] = u8(20 + i);
    ObjWork* five = object(OBJ_SET, 100, 0, 100, 0x1b);
    ObjHitSet(five, 11);
    ASSERT_EQ(entries(five), 3);
    EXPECT_EQ(five->hit_list->shape_id, 22);
    EXPECT_EQ(WorkFreeNumH, 0);
    EXPECT_EQ(PulHit(five, 1), nullptr);
    // Freeing a record gives all of its entries back.
    PshWork(five);
    EXPECT_EQ(WorkFreeNumH, 3);
    EXPECT_EQ(five->hit_list, nullptr);
}

TEST_F(Records, BadRegistrationsAreSkippedWithAMessage) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    const u32 block = u->obj.collision;
    // A row of kind 5 and a row following node 60 are skipped, the rest of
    // the list is registered.
    u8* table = ee_ptr(block + ee_ld32(ee_ptr(block + 4)));
    const u8 ids[4] = {30, kHitIdAttackSphere, 31, kHitIdLasting};
    std::memcpy(table + 16 * 9, ids, 4);
    ee_ptr(collision_row_addr(block, 30))[0] = 5;
    ee_ptr(collision_row_addr(block, 31))[2] = 60;
    testing::internal::CaptureStderr();
    kx_log_set_quiet(false);
    PlHitSet(&u->obj, 1, 9);
    PlHitSet(&u->obj, 4, 0);                  // no group 4
    PlHitSet(&u->obj, 1, 0x7fffffff);         // a list past the block
    ee_st32(ee_ptr(block + 8), 0x5ff8);       // group 2's table too near the end
    PlHitSet(&u->obj, 2, 1);
    AddHitOffset();
    kx_log_set_quiet(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(entries(&u->obj), 2);
    for (const char* m : {"shape 30 has kind 5", "shape 31 follows node 60", "group 4 does not exist",
                          "list 2147483647 of group 1", "list 1 of group 2", "collision block 0x00: the table of group 2"})
        EXPECT_NE(log.find(m), std::string::npos) << m << "\n" << log;
}

TEST_F(Records, AttackBytesOutOfRangeAreMaskedAtLoad) {
    u8* row = ee_ptr(atck_row_addr(kHitAttackArea + 3 * kAtckBlockSize, 7));
    const u8 before[16] = {1, 2, 9, 7, 4, 5, 6, 7, 0x3f, 0xff, 10, 11, 12, 13, 14, 15};
    std::memcpy(row, before, 16);
    testing::internal::CaptureStderr();
    kx_log_set_quiet(false);
    AddHitOffset();
    kx_log_set_quiet(true);
    const std::string log = testing::internal::GetCapturedStderr();
    const u8 after[16] = {1, 2, 1, 3, 4, 5, 6, 7, 15, 7, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(std::memcmp(row, after, 16), 0);
    EXPECT_NE(log.find("attack block 0x03: 4 attack bytes out of range masked (first: row 7 byte 2 was 9)"),
              std::string::npos)
        << log;
    // The disc's own rows are all in range: nothing is said of them.
    EXPECT_EQ(log.find("attack block 0x00"), std::string::npos);
}

TEST_F(Records, UnitShapesFollowTheUpperMotion) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    u->mot_u.group = 1;
    u->mot_u.motion = 7;
    PlHitSet(&u->obj, 0, kHitBodyList);
    PlHitSet(&u->obj, 1, kHitAttackSphere);   // start 10, length 5
    HitEntry* atk = entry_of(&u->obj, kHitIdAttackSphere);
    struct Step {
        f32 frame;
        u8 state, active;
    } steps[] = {{9.9f, 0, 0}, {10, 1, 1}, {15, 1, 1}, {15.9f, 1, 1}, {16, 2, 0}};
    u16 serial = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        u->mot_u.elapsed = s.frame;
        HitCheckReset();
        HitMove(&u->obj);
        EXPECT_EQ(atk->state, s.state);
        EXPECT_EQ(atk->active, s.active);
        EXPECT_EQ(stacked(AtckStack, AtckStackPtr, atk), s.active == 1);
        if (s.frame == 10) serial = u->obj.atck_serial;   // a new serial as it goes live
    }
    EXPECT_NE(serial, 0);
    EXPECT_EQ(u->obj.atck_serial, serial);
    HitMove(&u->obj);   // ended entries are freed at the next advance
    EXPECT_EQ(entry_of(&u->obj, kHitIdAttackSphere), nullptr);

    // A motion change ends a timed shape at once; the body shapes (start and
    // length -1) survive it.
    PlHitSet(&u->obj, 1, kHitAttackSphere);
    u->mot_u.elapsed = 12;
    HitMove(&u->obj);
    ASSERT_NE(entry_of(&u->obj, kHitIdAttackSphere), nullptr);
    u->mot_u.motion = 8;
    HitMove(&u->obj);
    EXPECT_EQ(entry_of(&u->obj, kHitIdAttackSphere), nullptr);
    EXPECT_NE(entry_of(&u->obj, kHitIdBodyDamage), nullptr);
    EXPECT_NE(entry_of(&u->obj, kHitIdBodyPush), nullptr);
    EXPECT_EQ(u->obj.targetable, 1);
}

TEST_F(Records, ObjectShapesCountUpdates) {
    ObjWork* w = object(OBJ_SHELL, 100, 5, 100);
    ObjHitSet(w, kHitSetTimed);   // start 2, length 3
    HitEntry* e = w->hit_list;
    const bool active[6] = {false, false, true, true, true, false};
    for (int n = 0; n < 6; n++) {
        SCOPED_TRACE(n + 1);
        HitCheckReset();
        HitMove(w);
        EXPECT_EQ(e->active, active[n]);
        EXPECT_EQ(stacked(AtckStack, AtckStackPtr, e), active[n]);
    }
    EXPECT_EQ(e->state, 2);
    HitMove(w);
    EXPECT_EQ(w->hit_list, nullptr);
    EXPECT_EQ(WorkFreeNumH, kHitEntries);
}

TEST_F(Records, AMovingAttackSphereBecomesACapsule) {
    struct Case {
        u8 list;
        f32 step;
        s32 kind;
    } cases[] = {{kHitSetTimed, 0.3f, HIT_SPHERE}, {kHitSetTimed, 0.31f, HIT_CAPSULE}, {kHitSetPushSphere, 30, HIT_SPHERE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SetUp();
        ObjWork* w = object(OBJ_SHELL, 0, 0, 0);
        ObjHitSet(w, c.list);
        HitEntry* e = w->hit_list;
        e->start = 0;
        HitMove(w);   // built where it stands
        move_to(w, c.step, 0, 0);
        HitMove(w);
        EXPECT_EQ(e->shape.kind, c.kind);
        if (c.kind == HIT_CAPSULE) {
            expect_near3(e->shape.cpsl.a, {0, 0, 0});
            expect_near3(e->shape.cpsl.b, {c.step, 0, 0});
            expect_near3(e->shape.centre, {c.step / 2, 0, 0});
            EXPECT_FLOAT_EQ(e->shape.cpsl.radius, 2.0f);
        }
    }
}

TEST_F(Records, AMovingAttackCapsuleSweepsAFaceAndComesBack) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    PlHitSet(&u->obj, 1, kHitAttackCapsule);   // start 4, length 8; half axis (0, -5, 0) about (0, -6, 0)
    HitEntry* e = u->obj.hit_list;
    u->mot_u.elapsed = 4;
    HitMove(&u->obj);
    ASSERT_EQ(e->shape.kind, HIT_CAPSULE);
    expect_near3(e->shape.cpsl.a, {100, -1, 100});
    expect_near3(e->shape.cpsl.b, {100, -11, 100});
    hitkit::set_identity(u->parts_mtx[10], 104, 0, 100);
    HitMove(&u->obj);
    ASSERT_EQ(e->shape.kind, HIT_FACE);
    expect_near3(e->shape.face.tri[0], {100, -1, 100});    // q0: the old end A
    expect_near3(e->shape.face.tri[2], {100, -11, 100});   // q1: the old end B
    expect_near3(e->shape.face.tri[1], {104, -1, 100});    // q2: the new end A
    expect_near3(e->shape.face.tri[3], {104, -11, 100});   // q3: the new end B
    EXPECT_FLOAT_EQ(e->shape.face.thickness, 2.0f);
    hitkit::set_identity(u->parts_mtx[10], 107, 0, 100);
    HitMove(&u->obj);
    ASSERT_EQ(e->shape.kind, HIT_FACE);   // the old edge is the last face's new edge
    expect_near3(e->shape.face.tri[0], {104, -1, 100});
    expect_near3(e->shape.face.tri[3], {107, -11, 100});
    HitMove(&u->obj);   // it stopped: a capsule again
    ASSERT_EQ(e->shape.kind, HIT_CAPSULE);
    expect_near3(e->shape.centre, {107, -6, 100});
    expect_near3(e->shape.prev_centre, {107, -6, 100});
}

TEST_F(Records, TheStageTwoDomeStaysOffTheStacks) {
    for (s8 stage : {2, 1}) {
        SCOPED_TRACE(int(stage));
        SetUp();
        Sys->stage_no = stage;
        ObjWork* dome = object(OBJ_SET, 100, 0, 100);
        ObjHitSet(dome, kHitDomeList);
        ASSERT_EQ(entries(dome), 2);
        EXPECT_EQ(dome->hit_list->shape_id, kHitIdDomeInner);   // registered last
        HitCheckReset();
        HitMove(dome);
        EXPECT_EQ(DamgStackPtr[HitDbi] + PushStackPtr[HitDbi], stage == 2 ? 0 : 4);
    }
}

TEST_F(Records, ScalingGrowsEveryUpdate) {
    ObjWork* w = object(OBJ_SHELL, 100, 0, 100);
    ObjHitSet(w, kHitSetPushSphere);
    EXPECT_EQ(HitScaleSet(w, 0.5f, -1.0f), 1);
    for (int n = 1; n <= 40; n++) HitMove(w);
    // The first advance builds it; 39 live advances add 0.5 each.
    EXPECT_FLOAT_EQ(w->hit_list->scale, 1.0f + 39 * 0.5f);
    EXPECT_FLOAT_EQ(w->hit_list->shape.radius, kHitSetSphereRadius * (1.0f + 39 * 0.5f));
    EXPECT_EQ(HitScaleSet(w, 0.5f, 30.0f), 1);
    for (int n = 1; n <= 40; n++) HitMove(w);
    EXPECT_FLOAT_EQ(w->hit_list->scale, 1.0f + 30 * 0.5f);
    ObjWork* none = object(OBJ_SHELL, 0, 0, 0);
    EXPECT_EQ(HitScaleSet(none, 0.5f, 1.0f), 0);
}

TEST_F(Records, HitBitsAreClearedOnceAnUpdateEvenWhileEveryShapeWaits) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    PlHitSet(&u->obj, 1, kHitAttackSphere);   // waits for frame 10
    u->obj.hit_result = 0x41;
    u->obj.ridden_by = 2;
    u->obj.contact = 0xff;
    HitMove(&u->obj);
    EXPECT_EQ(u->obj.hit_result, 0);
    EXPECT_EQ(u->obj.ridden_by, 0);
    EXPECT_EQ(u->obj.contact, 0x20 | kContactWallHit);
    EXPECT_EQ(u->obj.hit_list->state, 0);
}

TEST_F(Records, StacksHoldAtMost256AndSerialsSkipZero) {
    ObjWork* w = object(OBJ_SHELL, 100, 0, 100);
    ObjHitSet(w, kHitSetPushSphere);
    HitMove(w);
    HitCheckReset();
    testing::internal::CaptureStderr();
    kx_log_set_quiet(false);
    for (int i = 0; i < 257; i++) HitCheckSet(w->hit_list);
    kx_log_set_quiet(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PushStackPtr[HitDbi], kHitStackDepth);
    EXPECT_NE(log.find("the push stack is full"), std::string::npos);
    HitCheckReset();
    EXPECT_EQ(PushStackPtr[HitDbi], 0);
    EXPECT_EQ(PushStackPtr[HitDbi ^ 1], kHitStackDepth);   // the other half is kept for the readers

    HitCtr = 0xffff;
    EXPECT_EQ(GetHitCtr(), 1);
    EXPECT_EQ(GetHitCtr(), 2);
}

TEST_F(Records, OutsideTheBattleAreaShapesTakeNoPart) {
    PlWork* u = hitkit::hit_unit(0, 100 + 560, 0, 100);
    PlHitSet(&u->obj, 0, kHitBodyList);
    HitCheckReset();
    HitMove(&u->obj);
    EXPECT_EQ(u->obj.targetable, 0);
    EXPECT_EQ(u->obj.hit_list->active, 0);
    EXPECT_EQ(DamgStackPtr[HitDbi] + PushStackPtr[HitDbi], 0);
    for (auto& m : u->parts_mtx) m[3][0] = 100 + 559.9f;
    HitCheckReset();
    HitMove(&u->obj);
    EXPECT_EQ(u->obj.targetable, 1);
    EXPECT_EQ(DamgStackPtr[HitDbi], 1);
    EXPECT_EQ(PushStackPtr[HitDbi], 2);   // the body and the sole push spheres
}

// ---- the golden trace -------------------------------------------------------------------------

std::string fmt_entry(const HitEntry* e) {
    char b[96];
    std::snprintf(b, sizeof b, " %d:%d(%.2f %.2f %.2f)", e->shape_id, e->shape.kind, e->shape.centre[0],
                  e->shape.centre[1], e->shape.centre[2]);
    return b;
}

void dump_stacks(std::vector<std::string>& t, int update) {
    t.push_back("update " + std::to_string(update));
    const struct {
        const char* name;
        HitEntry* (*stack)[kHitStackDepth];
        const u16* count;
    } stacks[] = {{"atck", AtckStack, AtckStackPtr}, {"shld", ShldStack, ShldStackPtr},
                  {"damg", DamgStack, DamgStackPtr}, {"push", PushStack, PushStackPtr},
                  {"buil", BuilStack, BuilStackPtr}};
    for (const auto& s : stacks) {
        std::string l = std::string("  ") + s.name + " " + std::to_string(s.count[HitDbi]);
        for (int i = 0; i < s.count[HitDbi]; i++) l += fmt_entry(s.stack[HitDbi][i]);
        t.push_back(l);
    }
}

bool compare_golden(const std::vector<std::string>& t, const char* name) {
    return harness_compare_trace(t, name, "world/hit");
}

// A unit's body list and the attack sphere of a motion entry (group 1,
// start 10, length 5) on a hand that moves 0.2 and then 0.5 an update, and an
// object's attack sphere (start 2, length 3) moving 0.5 an update.
TEST_F(Records, GoldenTraceOfTheStacksOverTwelveUpdates) {
    PlWork* u = hitkit::hit_unit(0, 100, 0, 100);
    u->mot_u.group = 1;
    u->mot_u.motion = 3;
    u->mot_u.elapsed = 6;
    PlHitSet(&u->obj, 0, kHitBodyList);
    PlHitSet(&u->obj, 1, kHitAttackSphere);
    ObjWork* shell = object(OBJ_SHELL, 110, 5, 100);
    ObjHitSet(shell, kHitSetTimed);
    std::vector<std::string> t;
    f32 hand = 100;
    for (int n = 1; n <= 12; n++) {
        HitCheckReset();
        move_to(shell, 110, 5, 100 + 0.5f * f32(n));
        HitMove(shell);
        hand += n <= 6 ? 0.2f : 0.5f;
        hitkit::set_identity(u->parts_mtx[10], hand, 8, 100);
        u->mot_u.elapsed += 1.0f;
        HitMove(&u->obj);
        dump_stacks(t, n);
    }
    if (!compare_golden(t, "stacks")) GTEST_SKIP() << "baseline written";
}

}  // namespace
