// The object pools and move lists: taking and returning records, the list
// links in every case, the reset of everything, and the move pass with
// records freed and spawned while it runs, the freeze and the hit and wall
// hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// The hit hooks of the move pass, seen by what they do: HitMove decides the
// targetable byte anew (0 without live body shapes), WorkWallHit moves a
// record whose push sphere lies 3 in front of a wall out to its radius.
void arm_hit_mark(ObjWork* w) { w->targetable = 1; }
bool hit_moved(const ObjWork* w) { return w->targetable == 0; }

constexpr f32 kWallX = 100.0f, kStartX = 97.0f;
void arm_wall_mark(ObjWork* w) {
    static const std::vector<u8> blocks = kxtools::hit_collision_blocks();
    std::memcpy(ee_ptr(kHitCollisionArea), blocks.data(), blocks.size());
    kxtools::FloorDesc d;
    d.nx = d.nz = 20;
    const f32 y0 = -50, y1 = 50, z0 = 0, z1 = 300;
    d.tris.push_back({{{kWallX, y0, z0}, {kWallX, y1, z0}, {kWallX, y0, z1}}});   // facing -X
    d.tris.push_back({{{kWallX, y1, z1}, {kWallX, y0, z1}, {kWallX, y1, z0}}});
    const std::vector<u8> floor = kxtools::floor_write(d);
    std::memcpy(ee_ptr(kStageFloorArea), floor.data(), floor.size());
    StageHitInit(kStageFloorArea);
    HitInitAll();
    PlCollisionInit(w, 0x19);
    ObjHitSet(w, kxtools::kHitSetPushSphere);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) w->mtx[i][j] = i == j ? 1.0f : 0.0f;
    w->mtx[3][0] = w->pos[0] = kStartX;
    w->mtx[3][2] = w->pos[2] = 150.0f;
    HitMove(w);   // the sphere is built where the record stands
}
bool wall_moved(const ObjWork* w) { return w->pos[0] != kStartX; }

std::vector<ObjWork*> g_moved;
void record_move(ObjWork* w) { g_moved.push_back(w); }

class Work : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(reinterpret_cast<u8*>(Sys) + kSysBlockGame, 0, kSysWorkSize - kSysBlockGame);
        WorkInitAll();
        g_moved.clear();
    }
    // A live record of pool `pool` on `list`, moved by `move`.
    static ObjWork* spawn(s32 pool, s32 list, s32 at_tail = 1, ObjFunc move = record_move) {
        ObjWork* w = PulWork(pool, list, at_tail);
        if (w) {
            w->alive++;
            w->move = move;
        }
        return w;
    }
    // The list from its head, checked against the walk back from its last record.
    static std::vector<ObjWork*> order(s32 list) {
        std::vector<ObjWork*> fwd, back;
        for (ObjWork* w = WorkMoveHead[list]; w; w = w->next) fwd.push_back(w);
        for (ObjWork* w = WorkMoveLast[list]; w; w = w->prev) back.insert(back.begin(), w);
        EXPECT_EQ(fwd, back) << "list " << list << " links disagree";
        return fwd;
    }
};

TEST_F(Work, ResetEmptiesListsAndQueuesRecordsInAddressOrder) {
    spawn(0, 3);
    spawn(1, 63);
    WorkTransHead = WorkTransLast = work0(5);
    WorkTransHead1 = WorkTransLast1 = work0(6);
    AurenWorkCnt = 3;
    OstrumWorkCnt = 4;
    work0(7)->kind = 9;
    WorkInitAll();
    for (s32 i = 0; i < kWorkMoveLists; i++) EXPECT_TRUE(order(i).empty()) << i;
    EXPECT_EQ(WorkTransHead, nullptr);
    EXPECT_EQ(WorkTransHead1, work0(6));   // the cockpit lists are left alone
    EXPECT_EQ(AurenWorkCnt, 0);
    EXPECT_EQ(OstrumWorkCnt, 0);
    EXPECT_EQ(work0(7)->kind, 0);
    EXPECT_EQ(WorkFreeNum0, kWorkPoolRecords);
    EXPECT_EQ(WorkFreeNum1, kWorkPoolRecords);
    EXPECT_EQ(WorkFreeLast0, work0(0));
    EXPECT_EQ(WorkFreeHead1, &Work1[kWorkPoolRecords - 1]);
    EXPECT_EQ(Work1[17].pool, 1);
    EXPECT_EQ(work0(17)->pool, 0);
    WorkTransHead1 = WorkTransLast1 = nullptr;
}

TEST_F(Work, PoolsHandOutTheOldestFreeRecordAndRunDry) {
    for (s32 pool : {0, 1}) {
        SCOPED_TRACE(pool);
        WorkInitAll();
        ObjWork* first = spawn(pool, 2);
        PshWork(first);
        // Others were free before it: the freed record waits its turn.
        ObjWork* second = spawn(pool, 2);
        EXPECT_EQ(second, pool ? &Work1[1] : work0(1));
        for (s32 i = 2; i < kWorkPoolRecords; i++) ASSERT_NE(spawn(pool, 2), nullptr) << i;
        // The queue now holds only the first record.
        ObjWork* again = spawn(pool, 2);
        EXPECT_EQ(again, first);
        EXPECT_EQ(spawn(pool, 2), nullptr);   // the 321st
        EXPECT_EQ(pool ? WorkFreeNum1 : WorkFreeNum0, 0);
        // Freed while the pool is empty: handed out in the order freed.
        PshWork(second);
        PshWork(again);
        EXPECT_EQ(PulWk(pool), second);
        EXPECT_EQ(PulWk(pool), again);
    }
}

TEST_F(Work, TakenRecordsAreZeroedOverTheirPoolsSize) {
    ObjWork* w = spawn(1, 0);
    w->next = work0(3);
    w->vital = 50;
    std::memset(w->tail, 0xab, sizeof w->tail);
    PshWork(w);
    for (s32 i = 1; i < kWorkPoolRecords; i++) PulWk(1);
    ObjWork* again = PulWk(1);
    ASSERT_EQ(again, w);
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->vital, 0);
    EXPECT_EQ(again->tail[sizeof again->tail - 1], 0);
    EXPECT_EQ(again->pool, 1);
    EXPECT_EQ(again->alive, 0);
}

TEST_F(Work, ListsLinkAndUnlinkInEveryCase) {
    ObjWork* a = spawn(0, 6);      // empty list, at the tail: head and last
    ObjWork* b = spawn(0, 6);      // tail
    ObjWork* c = spawn(0, 6, 0);   // head
    EXPECT_EQ(order(6), (std::vector<ObjWork*>{c, a, b}));
    EXPECT_EQ(a->list, 6);
    ObjWork* d = PulWork1(0, c, 0);   // before the head: the new head
    ObjWork* e = PulWork1(0, b, 1);   // after the last: the new last
    ObjWork* f = PulWork1(0, a, 1);   // inside
    ObjWork* g = PulWork1(0, a, 0);
    EXPECT_EQ(order(6), (std::vector<ObjWork*>{d, c, g, a, f, b, e}));
    EXPECT_EQ(f->list, 6);
    struct Case {
        ObjWork* w;
        const char* what;
    };
    // Inside, the first, the last, then down to the only one.
    const Case frees[] = {{a, "inside"}, {d, "first"}, {e, "last"}, {g, "inside"}, {c, "first"}, {b, "last"}};
    std::vector<ObjWork*> left = {d, c, g, a, f, b, e};
    for (const Case& k : frees) {
        ObjWork* next = k.w->next;
        PshWork(k.w);
        EXPECT_EQ(k.w->next, next) << k.what;   // its own next link stays
        EXPECT_EQ(k.w->alive, 0);
        left.erase(std::find(left.begin(), left.end(), k.w));
        EXPECT_EQ(order(6), left) << k.what;
    }
    PshWork(f);   // the only record
    EXPECT_EQ(WorkMoveHead[6], nullptr);
    EXPECT_EQ(WorkMoveLast[6], nullptr);
    EXPECT_EQ(WorkFreeNum0, kWorkPoolRecords);
}

TEST_F(Work, PushWorkLineFreesAWholeList) {
    for (int i = 0; i < 5; i++) spawn(i & 1, 16);
    ObjWork* other = spawn(0, 17);
    PushWorkLine(16);
    EXPECT_TRUE(order(16).empty());
    EXPECT_EQ(order(17), std::vector<ObjWork*>{other});
    EXPECT_EQ(WorkFreeNum0, kWorkPoolRecords - 1);
    EXPECT_EQ(WorkFreeNum1, kWorkPoolRecords);
}

// ---- the move pass -------------------------------------------------------------

ObjWork* g_victim;
void free_self(ObjWork* w) {
    g_moved.push_back(w);
    PshWork(w);
}
// Frees itself and spawns on another list; with no other record free it is
// handed itself again, zeroed.
void free_self_and_retake(ObjWork* w) {
    g_moved.push_back(w);
    PshWork(w);
    ObjWork* again = PulWork(0, 3, 1);
    again->alive++;
    again->move = record_move;
}
void free_self_then_next(ObjWork* w) {
    g_moved.push_back(w);
    ObjWork* n = w->next;
    PshWork(w);
    PshWork(n);
}
void free_victim(ObjWork* w) {
    g_moved.push_back(w);
    PshWork(g_victim);
}
void spawn_tail_and_head(ObjWork* w) {
    g_moved.push_back(w);
    w->move = record_move;   // once
    for (s32 at_tail : {0, 1}) {
        ObjWork* s = PulWork(0, w->list, at_tail);
        s->alive = 1;
        s->move = record_move;
    }
}
void spawn_after_and_before(ObjWork* w) {
    g_moved.push_back(w);
    w->move = record_move;
    for (s32 after : {0, 1}) {
        ObjWork* s = PulWork1(0, w, after);
        s->alive = 1;
        s->move = record_move;
    }
}

TEST_F(Work, MovePassFollowsRecordsFreedAndSpawnedOnTheWay) {
    struct Case {
        const char* what;
        ObjFunc second;          // the routine of the second of four records
        std::vector<int> moved;  // records moved, by spawn number (4, 5: spawned)
    };
    const Case cases[] = {
        {"frees itself", free_self, {0, 1, 2, 3}},
        {"frees itself and its successor", free_self_then_next, {0, 1, 3}},
        {"frees a record not reached yet", free_victim, {0, 1, 2}},
        {"spawns at the head and the tail", spawn_tail_and_head, {0, 1, 2, 3, 5}},
        {"spawns before and after itself", spawn_after_and_before, {0, 1, 5, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<ObjWork*> recs;
        for (int i = 0; i < 4; i++) recs.push_back(spawn(0, 2));
        recs[1]->move = c.second;
        g_victim = recs[3];
        WorkMove(2);
        // Records spawned in the pass are the next ones of the pool.
        recs.push_back(work0(4));
        recs.push_back(work0(5));
        std::vector<ObjWork*> want;
        for (int i : c.moved) want.push_back(recs[size_t(i)]);
        EXPECT_EQ(g_moved, want);
    }
}

TEST_F(Work, ARecordRetakenByItsOwnRoutineDoesNotDerailThePass) {
    std::vector<ObjWork*> recs;
    for (int i = 0; i < 4; i++) recs.push_back(spawn(0, 2));
    while (WorkFreeNum0 > 0) spawn(0, 7);
    recs[1]->move = free_self_and_retake;
    WorkMove(2);
    EXPECT_EQ(g_moved, (std::vector<ObjWork*>{recs[0], recs[1], recs[2], recs[3]}));
    EXPECT_EQ(order(3), std::vector<ObjWork*>{recs[1]});
    EXPECT_EQ(order(2), (std::vector<ObjWork*>{recs[0], recs[2], recs[3]}));
    EXPECT_EQ(recs[1]->take_count, 2u);   // counted through the zeroing
    EXPECT_EQ(recs[0]->take_count, 1u);
}

TEST_F(Work, MovePassClearsTheDrawRequestAndSkipsDeadRecords) {
    ObjWork* live = spawn(0, 6);
    ObjWork* dead = spawn(0, 6);
    dead->alive = 0;
    live->trans_req = 2;
    dead->trans_req = 1;
    WorkMove(6);
    EXPECT_EQ(g_moved, std::vector<ObjWork*>{live});
    EXPECT_EQ(live->trans_req, 0);
    EXPECT_EQ(dead->trans_req, 1);
}

TEST_F(Work, FreezeHoldsAllButTheCockpitAndResultLists) {
    struct Case {
        u8 freeze, end_flags;
        bool frozen;
    };
    const Case cases[] = {{0, 2, false}, {1, 0, false}, {1, 2, true}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "freeze " << int(c.freeze) << " end flags " << int(c.end_flags));
        SetUp();
        Sys->freeze = c.freeze;
        Sys->clear_frames = c.end_flags;
        for (s32 list = 0; list <= 6; list++) {
            ObjWork* w = spawn(1, list);
            w->kind = OBJ_SHELL;
            w->trans_req = 1;
            arm_hit_mark(w);
            g_moved.clear();
            WorkMove(list);
            const bool held = c.frozen && list != 4 && list != 5;
            EXPECT_EQ(g_moved.size(), held ? 0u : 1u) << "list " << list;
            EXPECT_EQ(w->trans_req, held ? 1 : 0) << "list " << list;
            EXPECT_TRUE(hit_moved(w)) << "list " << list;   // hits go on
        }
    }
}

TEST_F(Work, HitAndWallHooksRunForRecordsWithTheHitTail) {
    struct Case {
        s32 pool;
        u8 kind;
        u8 space;
        bool hit, wall;
    };
    const Case cases[] = {
        {1, OBJ_ENEMY, 0, true, true},    {1, OBJ_SET, 1, true, false},    // no walls in space
        {1, OBJ_EFFECT, 0, false, true},  {0, OBJ_ENEMY, 0, false, false},  // pool 0: no hit tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pool " << c.pool << " kind " << int(c.kind));
        SetUp();
        Sys->space_stage = c.space;
        ObjWork* w = spawn(c.pool, 0);
        w->kind = c.kind;
        if (c.pool) {
            arm_wall_mark(w);
            arm_hit_mark(w);
            w->contact = kContactWallHit;
        } else {
            // A pool-0 record has no hit tail: the bytes where it would be
            // belong to the next record and are never touched as its own.
            Work0[1].bytes[offsetof(ObjWork, contact) - kObjHeaderSize] = kContactWallHit;
            Work0[1].bytes[offsetof(ObjWork, targetable) - kObjHeaderSize] = 1;
        }
        WorkMove(0);
        if (c.pool) {
            EXPECT_EQ(hit_moved(w), c.hit);
            EXPECT_EQ(wall_moved(w), c.wall);
        } else {
            EXPECT_EQ(Work0[1].bytes[offsetof(ObjWork, targetable) - kObjHeaderSize], 1);
            EXPECT_EQ(Work0[1].bytes[offsetof(ObjWork, contact) - kObjHeaderSize], kContactWallHit);
        }
    }
}

TEST_F(Work, AFreedRecordStillGetsItsHitUpdateWithItsOldKind) {
    ObjWork* w = spawn(1, 1, 1, free_self);
    w->kind = OBJ_SHELL;
    arm_hit_mark(w);
    WorkMove(1);
    EXPECT_TRUE(hit_moved(w));
    EXPECT_EQ(w->alive, 0);
}

}  // namespace
