#include "engine/scheduler.h"

#include "platform/log.h"

TaskWork Task_work[kTaskSlots];
TaskWork* Current_tcb_ptr = nullptr;

u32 tmp_spr_ptr = kTmpSprBase;
s32 tmp_spr_remain = kTmpSprUnits;

namespace {

// Every task thread starts here. A task entry normally never returns (it
// sleeps or chains); one that does gives the turn back with its slot still
// marked running, and the scheduler then reaps the slot. Without the signal
// the main thread would wait on the slot's semaphore for ever.
void task_thread_entry(void*) {
    TaskWork* t = Current_tcb_ptr;
    t->entry();
    SignalSema(t->sema_id);
    ExitThread();
}

void delete_slot_thread(TaskWork* t) {
    TerminateThread(t->thread_id);
    DeleteThread(t->thread_id);
    t->thread_id = 0;   // the id may be given to another thread later
}

bool slot_ok(s32 slot, const char* who) {
    if (slot >= 0 && slot < kTaskSlots) return true;
    kx_log("task", "%s: no task slot %d", who, slot);
    return false;
}

}  // namespace

void Init_scheduler() {
    for (int i = 0; i < kTaskSlots; i++) {
        TaskWork* t = &Task_work[i];
        t->state = kTaskFree;
        t->sleep = 0;
        t->entry = nullptr;
        t->thread_id = 0;
        t->slot = u32(i);
        SemaParam sp{};
        sp.max_count = 1;
        sp.init_count = 0;
        t->sema_id = CreateSema(&sp);
    }
    Current_tcb_ptr = &Task_work[0];
}

void Task_execute(s32 slot, TaskEntry entry) {
    if (!slot_ok(slot, "Task_execute")) return;
    TaskWork* t = &Task_work[slot];
    t->state = kTaskToCreate;
    t->entry = entry;
    t->sleep = 0;
    t->param = ThreadParam{};
    t->param.entry = task_thread_entry;
    t->param.stack = t->stack;
    t->param.stackSize = kTaskStackSize;
    t->param.gpReg = nullptr;
    t->param.initPriority = kTaskPriority;
}

void Scheduler() {
    for (int i = 0; i < kTaskSlots; i++) {
        TaskWork* t = &Task_work[i];
        Current_tcb_ptr = t;
        switch (t->state) {
            case kTaskChained:
                t->state = kTaskRunning;
                Task_execute(s32(t->slot), t->entry);
                break;
            case kTaskSleeping:
                if (--t->sleep > 0) continue;
                t->state = kTaskRunning;
                WakeupThread(t->thread_id);
                WaitSema(t->sema_id);
                break;
            case kTaskRunning:
                WaitSema(t->sema_id);
                break;
            case kTaskToCreate:
                t->state = kTaskRunning;
                t->thread_id = CreateThread(&t->param);
                if (t->thread_id <= 0 || StartThread(t->thread_id, nullptr) < 0)
                    kx_fatal("Scheduler: cannot start the thread of task slot %d", i);
                WaitSema(t->sema_id);
                break;
            default:
                break;
        }
        switch (t->state) {
            case kTaskToCreate:   // a chained slot: reap the old thread, start the new entry next pass
                delete_slot_thread(t);
                break;
            case kTaskRunning:    // the entry returned
                t->state = kTaskFree;
                delete_slot_thread(t);
                break;
            default:
                break;
        }
    }
}

void Task_sleep(s32 frames) {
    TaskWork* t = Current_tcb_ptr;
    t->state = kTaskSleeping;
    t->sleep = s16(frames);
    SignalSema(t->sema_id);
    SleepThread();
}

void Task_chain(TaskEntry entry) {
    TaskWork* t = Current_tcb_ptr;
    t->state = kTaskChained;
    t->entry = entry;
    SignalSema(t->sema_id);
    ExitDeleteThread();
    kx_fatal("Task_chain: the chained thread went on");
}

void Task_kill(s32 slot) {
    if (!slot_ok(slot, "Task_kill")) return;
    TaskWork* t = &Task_work[slot];
    if (t->state == kTaskFree) return;
    if (t->thread_id > 0) delete_slot_thread(t);
    t->state = kTaskFree;
}

void InitTmpSPR() {
    tmp_spr_ptr = kTmpSprBase;
    tmp_spr_remain = kTmpSprUnits;
}

u32 GetTmpSPR(s32 units) {
    if (units < 0 || units > tmp_spr_remain) return 0;
    u32 addr = tmp_spr_ptr;
    tmp_spr_ptr += u32(units) * 16;
    tmp_spr_remain -= units;
    return addr;
}

void RetTmpSPR(s32 units) {
    tmp_spr_ptr -= u32(units) * 16;
    tmp_spr_remain += units;
}
