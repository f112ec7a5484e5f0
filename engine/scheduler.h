// The cooperative task scheduler and the per-frame scratchpad allocator.
//
// The game logic runs in task threads that the main thread resumes once per
// frame (Scheduler) and that give the turn back by sleeping (Task_sleep), so
// the main thread and a task never run at the same time and the game records
// need no locks. Three slots exist; the program uses slot 0 for the game task.
//
// The scratchpad allocator hands out 16-byte units, last in first out, from
// the area between scratchpad byte 0x1a70 and its end (601 units); the main
// thread resets it at the start of every frame.
#pragma once
#include <cstddef>

#include "platform/kernel.h"
#include "platform/memory.h"
#include "platform/types.h"

using TaskEntry = void (*)();

enum : u16 {
    kTaskFree = 0,
    kTaskSleeping = 1,
    kTaskRunning = 2,
    kTaskChained = 3,     // a new entry waits to be started in the slot
    kTaskToCreate = 4,
};

constexpr int kTaskSlots = 3;
constexpr int kTaskStackSize = 0x10000;
constexpr int kTaskPriority = 25;

struct TaskWork {
    u16 state;             // kTask*
    s16 sleep;             // scheduler passes left to sleep
    TaskEntry entry;       // the task's entry function
    ThreadParam param;     // kernel thread parameters of the slot
    s32 thread_id;         // kernel thread of the slot (0: none)
    s32 sema_id;           // the slot's semaphore (maximum 1, initial 0)
    u32 slot;              // 0, 1 or 2
    alignas(16) u8 stack[kTaskStackSize];   // the stack the parameters name
};

extern TaskWork Task_work[kTaskSlots];
extern TaskWork* Current_tcb_ptr;   // the slot the scheduler is serving

void Init_scheduler();
void Task_execute(s32 slot, TaskEntry entry);
void Scheduler();
void Task_sleep(s32 frames);
[[noreturn]] void Task_chain(TaskEntry entry);
void Task_kill(s32 slot);

// ---- scratchpad allocator ------------------------------------------------------
constexpr u32 kTmpSprBase = EE_SPR_BASE + 0x1a70;
constexpr s32 kTmpSprUnits = 601;
static_assert(0x1a70 + kTmpSprUnits * 16 == EE_SPR_SIZE);

extern u32 tmp_spr_ptr;     // console address of the next free unit
extern s32 tmp_spr_remain;  // free 16-byte units

void InitTmpSPR();
u32 GetTmpSPR(s32 units);     // console address of the first unit; 0 (nothing taken) when fewer are free
void RetTmpSPR(s32 units);    // gives back the units taken last
