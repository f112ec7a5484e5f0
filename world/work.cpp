#include "world/work.h"

#include <cstring>

#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work_trans.h"

Work0Rec Work0[kWorkPoolRecords];
ObjWork Work1[kWorkPoolRecords];

ObjWork* WorkFreeLast0 = nullptr;
ObjWork* WorkFreeHead0 = nullptr;
s32 WorkFreeNum0 = 0;
ObjWork* WorkFreeLast1 = nullptr;
ObjWork* WorkFreeHead1 = nullptr;
s32 WorkFreeNum1 = 0;

ObjWork* WorkMoveHead[kWorkMoveLists];
ObjWork* WorkMoveLast[kWorkMoveLists];

namespace {

// The move pass leaves every list but the cockpit and result lists alone
// while the battle end holds the game still.
bool frozen() {
    const SystemWork& h = *Sys;
    return h.freeze == 2 || (h.freeze != 0 && (h.clear_frames & 2));
}

}  // namespace

void WorkInitAll() {
    for (s32 i = 0; i < kWorkMoveLists; i++) WorkMoveHead[i] = WorkMoveLast[i] = nullptr;
    WorkTransHead = WorkTransLast = nullptr;
    std::memset(Work0, 0, sizeof Work0);
    std::memset(Work1, 0, sizeof Work1);
    WorkFreeLast0 = WorkFreeHead0 = nullptr;
    WorkFreeLast1 = WorkFreeHead1 = nullptr;
    WorkFreeNum0 = WorkFreeNum1 = 0;
    for (s32 i = 0; i < kWorkPoolRecords; i++) {
        work0(i)->pool = 0;
        PshWk(work0(i));
        Work1[i].pool = 1;
        PshWk(&Work1[i]);
    }
    AurenWorkCnt = 0;
    OstrumWorkCnt = 0;
}

ObjWork* PulWk(s32 pool) {
    ObjWork*& last = pool == 0 ? WorkFreeLast0 : WorkFreeLast1;
    ObjWork*& head = pool == 0 ? WorkFreeHead0 : WorkFreeHead1;
    s32& num = pool == 0 ? WorkFreeNum0 : WorkFreeNum1;
    ObjWork* w = last;
    if (!w) return nullptr;
    last = w->prev;
    if (!last) head = nullptr;
    num--;
    // The take count survives the zeroing: the move pass tells by it that a
    // record was handed out again while its routine ran.
    const u32 takes = w->take_count;
    std::memset(static_cast<void*>(w), 0, pool == 0 ? kObjHeaderSize : kObjWorkSize);
    w->take_count = takes + 1;
    w->pool = s8(pool == 0 ? 0 : 1);
    return w;
}

ObjWork* PulWork(s32 pool, s32 list, s32 at_tail) {
    ObjWork* w = PulWk(pool);
    if (!w) return nullptr;
    w->list = u8(list);
    if (at_tail) {
        w->prev = WorkMoveLast[list];
        if (w->prev) w->prev->next = w;
        else WorkMoveHead[list] = w;
        WorkMoveLast[list] = w;
    } else {
        w->next = WorkMoveHead[list];
        if (w->next) w->next->prev = w;
        else WorkMoveLast[list] = w;
        WorkMoveHead[list] = w;
    }
    return w;
}

ObjWork* PulWork1(s32 pool, ObjWork* parent, s32 after) {
    ObjWork* w = PulWk(pool);
    if (!w) return nullptr;
    const u8 list = parent->list;
    w->list = list;
    if (after) {
        w->prev = parent;
        w->next = parent->next;
        if (w->next) w->next->prev = w;
        else WorkMoveLast[list] = w;
        parent->next = w;
    } else {
        w->next = parent;
        w->prev = parent->prev;
        if (w->prev) w->prev->next = w;
        else WorkMoveHead[list] = w;
        parent->prev = w;
    }
    return w;
}

void PshWork(ObjWork* w) {
    const u8 list = w->list;
    ObjWork* p = w->prev;
    ObjWork* n = w->next;
    if (!p && !n) {
        WorkMoveHead[list] = WorkMoveLast[list] = nullptr;
    } else if (!p) {
        WorkMoveHead[list] = n;
        n->prev = nullptr;
    } else if (!n) {
        WorkMoveLast[list] = p;
        p->next = nullptr;
    } else {
        p->next = n;
        n->prev = p;
    }
    PushHitWork(w);
    PshWk(w);
}

void PshWk(ObjWork* w) {
    const bool pool0 = w->pool == 0;
    ObjWork*& last = pool0 ? WorkFreeLast0 : WorkFreeLast1;
    ObjWork*& head = pool0 ? WorkFreeHead0 : WorkFreeHead1;
    s32& num = pool0 ? WorkFreeNum0 : WorkFreeNum1;
    w->alive = 0;
    w->prev = nullptr;
    if (head) head->prev = w;
    else last = w;
    head = w;
    num++;
}

void WorkMove(s32 list) {
    const bool hold = frozen() && list != 4 && list != 5;
    for (ObjWork* w = WorkMoveHead[list]; w;) {
        if (!w->alive) {
            w = w->next;
            continue;
        }
        // Read before the routine runs: a record that frees itself keeps them.
        const u8 kind = w->kind;
        const s8 pool = w->pool;
        // A record freed and taken again by its own routine is zeroed and
        // linked elsewhere; the pass then goes on with the record that
        // followed it here.
        ObjWork* const successor = w->next;
        const u32 takes = w->take_count;
        if (!hold) {
            w->trans_req = 0;
            w->move(w);
        }
        // Only records with the hit tail carry hit entries and contact flags.
        if (pool != 0) {
            if (kind < OBJ_EFFECT) HitMove(w);
            if (!Sys->space_stage && (w->contact & kContactWallHit)) WorkWallHit(w);
        }
        w = w->take_count == takes ? w->next : successor;
    }
}

void PushWorkLine(s32 list) {
    for (ObjWork* w = WorkMoveHead[list]; w; w = w->next) PshWork(w);
    WorkMoveHead[list] = WorkMoveLast[list] = nullptr;
}
