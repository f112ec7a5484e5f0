// The EE kernel stand-in: threads, semaphores, alarms, interrupt masking and
// the DMA-end handlers, with the console kernel's call names.
//
// Threads are coroutines on stacks of their own. Exactly one runs at a time and
// control moves only inside kernel calls, so a run is deterministic. The kernel
// schedules by priority (a lower number runs first) and in FIFO order among
// equal priorities; a thread made ready by a higher-priority call preempts the
// caller at once, as on the console.
//
// Interrupt handlers (the V-blank callback, DMA-end handlers, alarms) run on
// the stack of whichever thread reached a delivery point, never inside another
// handler, and only while interrupts are not masked with DIntr.
//
// A thread that would wait when no thread can run and no timed event can wake
// one ends the run with a message naming what every thread waits for.
#pragma once
#include "platform/types.h"

struct ThreadParam {
    int status;
    void (*entry)(void*);
    void* stack;
    int stackSize;
    void* gpReg;
    int initPriority;
    int currentPriority;
    u32 attr;
    u32 option;
    int waitType;
    int waitId;
    int wakeupCount;
};

struct SemaParam {
    int count;
    int max_count;
    int init_count;
    int wait_threads;
    u32 attr;
    u32 option;
};

// Threads. Ids are positive; a call on an unknown id returns a negative value.
int CreateThread(ThreadParam* param);
int DeleteThread(int thread_id);
int StartThread(int thread_id, void* arg);
void ExitThread();
void ExitDeleteThread();
int TerminateThread(int thread_id);
int SleepThread();
int WakeupThread(int thread_id);
int iWakeupThread(int thread_id);
int GetThreadId();
int ChangeThreadPriority(int thread_id, int priority);
int ReferThreadStatus(int thread_id, ThreadParam* info);

// Semaphores.
int CreateSema(SemaParam* param);
int DeleteSema(int sema_id);
int SignalSema(int sema_id);
int iSignalSema(int sema_id);
int WaitSema(int sema_id);
int PollSema(int sema_id);
int iPollSema(int sema_id);
int ReferSemaStatus(int sema_id, SemaParam* info);

// Alarms: the handler runs in interrupt context after `time` horizontal lines.
using AlarmHandler = void (*)(s32 alarm_id, u16 time, void* arg);
int SetAlarm(u16 time, AlarmHandler handler, void* arg);
int iSetAlarm(u16 time, AlarmHandler handler, void* arg);
int ReleaseAlarm(int alarm_id);
int iReleaseAlarm(int alarm_id);

// DMA-end handlers, one chain per channel (0 to 9).
using DmacHandler = int (*)(int channel);
int AddDmacHandler(int channel, DmacHandler handler, int next);
int RemoveDmacHandler(int channel, int handler_id);
int EnableDmac(int channel);
int DisableDmac(int channel);
int iEnableDmac(int channel);
int iDisableDmac(int channel);

// Interrupt masking. DIntr/EIntr nest; pending interrupts are delivered when
// the outermost EIntr unmasks. DIntr returns 1 when interrupts were enabled.
int DIntr();
int EIntr();

// Caches do not exist here; kept so the program reads as written.
void FlushCache(int operation);
void iFlushCache(int operation);

// ---- host side --------------------------------------------------------------

// Forget every thread, semaphore, alarm and handler; the calling host thread
// becomes the main thread (id 1, priority 1). Used at start and by tests.
void kx_kernel_reset();

// The DMA stand-in reports a finished channel; the handler runs at the next
// delivery point (at once when interrupts are enabled and no handler runs).
void kx_raise_dmac(int channel);

// The clock reports a V-blank start: the V-blank callback runs as above.
void kx_raise_vblank();
using VblankCallback = void (*)();
VblankCallback kx_set_vblank_callback(VblankCallback callback);

// A place where pending interrupts may be delivered (wait loops, EIntr).
void kx_interrupt_point();

bool kx_in_interrupt();     // true while a handler runs
int kx_intr_mask_depth();   // 0 = interrupts enabled

// Alarms due at or before `now_ns` (virtual time) fire; returns the time of
// the next pending alarm, or UINT64_MAX.
u64 kx_alarms_fire(u64 now_ns);
u64 kx_next_alarm_ns();

// Text describing what each thread is doing (for fatal wait messages).
void kx_kernel_describe(char* out, std::size_t size);
