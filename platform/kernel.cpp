/*
 * Runs cooperative threads on host stacks with swapcontext and delivers interrupts and alarms
 * between their steps. All state sits in the one object K, without locks, so everything must stay
 * on one host thread. A blocking call changes the current thread's state and enters reschedule,
 * which picks a successor or moves virtual time on until there is one; a waking call marks a
 * thread ready and lets preempt_check decide on a switch. Raised interrupts are only recorded
 * until kx_interrupt_point can deliver them, and their handlers borrow the current thread's stack.
 */
#include "platform/kernel.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/log.h"
#include "platform/vclock.h"

#if defined(KX_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define KX_ASAN_FIBERS 1
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define KX_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#endif
#ifndef KX_UNPOISON
#define KX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr int kMaxThreads = 64;
constexpr int kMaxSemas = 128;
constexpr int kMaxAlarms = 64;
constexpr int kMaxDmacHandlers = 8;
#ifdef KX_ASAN_FIBERS
constexpr std::size_t kHostStack = 8u << 20;  // sanitizers need deep stacks
#else
constexpr std::size_t kHostStack = 2u << 20;
#endif

enum ThState : int { kFree = 0, kDormant, kReady, kRunning, kWaitSleep, kWaitSema };

struct Thread {
    ThState state = kFree;
    int priority = 0;
    int init_priority = 0;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
    int wakeups = 0;
    // Valid only together with state kWaitSema; TerminateThread leaves an old id here.
    int wait_sema = 0;
    // In a thread waiting on a semaphore this is the order of its WaitSema call, which signal
    // compares to find the longest waiter.
    u64 ready_seq = 0;        // FIFO order among equal priorities
    ThreadParam param{};
    ucontext_t ctx{};
    void* stack = nullptr;    // host stack (mmap, with a guard page)
    std::size_t stack_size = 0;
    bool is_main = false;
    void* fake_stack = nullptr;
    const void* asan_bottom = nullptr;
    std::size_t asan_size = 0;
};

struct Sema {
    bool used = false;
    int count = 0;
    int max = 0;
    int init = 0;
    u32 attr = 0;
};

struct Alarm {
    bool used = false;
    u64 due = 0;
    u16 time = 0;
    AlarmHandler handler = nullptr;
    void* arg = nullptr;
};

struct DmacSlot {
    DmacHandler handler = nullptr;
};

struct Kernel {
    Thread threads[kMaxThreads + 1];  // index = id; 0 unused
    Sema semas[kMaxSemas + 1];
    Alarm alarms[kMaxAlarms];
    DmacSlot dmac[10][kMaxDmacHandlers];
    bool dmac_enabled[10] = {};
    int current = 1;
    u64 seq = 0;
    int mask_depth = 0;
    bool in_handler = false;
    // One bit per channel, so raising a channel twice before delivery runs its handlers once.
    u32 pending_dmac = 0;
    bool pending_vblank = false;
    VblankCallback vblank_cb = nullptr;
    int zombie = 0;   // a thread that deleted itself; its stack is freed later
} K;

Thread* cur() { return &K.threads[K.current]; }

Thread* thread_at(int id) {
    if (id <= 0 || id > kMaxThreads) return nullptr;
    Thread* t = &K.threads[id];
    return t->state == kFree ? nullptr : t;
}

void free_stack(Thread* t) {
    if (t->stack) {
        KX_UNPOISON(t->stack, t->stack_size);
        munmap(t->stack, t->stack_size);
    }
    t->stack = nullptr;
    t->stack_size = 0;
}

// A stack cannot be unmapped while code runs on it, so the K.current test holds the work back
// until another thread has control. Both places where a switch lands call this: the end of
// switch_to and the start of thread_trampoline.
void reap_zombie() {
    if (K.zombie && K.zombie != K.current) {
        Thread* z = &K.threads[K.zombie];
        free_stack(z);
        *z = Thread{};
        K.zombie = 0;
    }
}

void make_ready(Thread* t) {
    t->state = kReady;
    t->ready_seq = ++K.seq;
}

// Highest priority ready thread (lowest number), FIFO among equals.
int pick_ready() {
    int best = 0;
    for (int i = 1; i <= kMaxThreads; i++) {
        Thread& t = K.threads[i];
        if (t.state != kReady && t.state != kRunning) continue;
        if (!best) { best = i; continue; }
        Thread& b = K.threads[best];
        // The running thread keeps the processor against equals.
        auto key = [](const Thread& x) { return x.state == kRunning ? 0 : x.ready_seq; };
        // Example: at priority 5 a running thread has key 0 and beats a ready one with ready_seq
        // 12, while a ready thread at priority 4 beats both. On equal keys the lower id stays.
        if (t.priority < b.priority || (t.priority == b.priority && key(t) < key(b))) best = i;
    }
    return best;
}

void thread_trampoline();

// Fills a context from the caller's. The saved context is only ever started at
// the entry makecontext gives it, never resumed here, so getcontext returns
// once; kept out of line so that nothing of the caller lives across it.
[[gnu::noinline]] void save_context(ucontext_t* ctx) { getcontext(ctx); }

// Returns only when a later switch picks the calling thread again, so the lines after swapcontext
// run at that later time. The caller must already have set the outgoing thread's state; only the
// incoming one is changed here.
void switch_to(int next, bool dying) {
    Thread* from = cur();
    Thread* to = &K.threads[next];
    K.current = next;
    to->state = kRunning;
#ifdef KX_ASAN_FIBERS
    __sanitizer_start_switch_fiber(dying ? nullptr : &from->fake_stack, to->asan_bottom, to->asan_size);
#endif
    swapcontext(&from->ctx, &to->ctx);
#ifdef KX_ASAN_FIBERS
    const void* old_bottom = nullptr;
    std::size_t old_size = 0;
    __sanitizer_finish_switch_fiber(from->fake_stack, &old_bottom, &old_size);
#endif
    reap_zombie();
}

[[noreturn]] void deadlock();

// The current thread has stopped running (blocked, dormant or gone): run the
// next one. When nothing can run, let time pass (alarms, V-blanks) until a
// thread becomes ready.
void reschedule(bool dying = false) {
    // Counts the idle steps of this one call, alarms as well as V-blanks: 600 are allowed, and the
    // next pass ends in deadlock.
    int idle_vblanks = 0;
    for (;;) {
        int next = pick_ready();
        if (next) {
            // The waiting thread may itself be the one woken, by a handler that ran on its stack
            // in this loop. Then there is nothing to switch, only its state to restore.
            if (next != K.current) switch_to(next, dying);
            else cur()->state = kRunning;
            return;
        }
        // Every thread waits. Only a timed event or an interrupt can help.
        if (++idle_vblanks > 600) deadlock();
        // Goes to whichever comes first, so no alarm is jumped over. With no alarm set the value
        // is UINT64_MAX and the V-blank branch is taken.
        u64 alarm = kx_next_alarm_ns();
        if (alarm < kx_vclock_next_vblank_ns()) {
            kx_vclock_advance_to(alarm);
        } else {
            kx_vclock_advance_to_vblank();
        }
        kx_interrupt_point();
    }
}

// After something made a thread ready: switch if it outranks the caller.
void preempt_check() {
    // Inside a handler the switch is put off; kx_interrupt_point and kx_alarms_fire call this
    // again once the handlers are done. A current thread that is not running is idling in
    // reschedule, whose loop does its own picking.
    if (K.in_handler || cur()->state != kRunning) return;
    int next = pick_ready();
    if (next && next != K.current) {
        make_ready(cur());
        cur()->ready_seq = 0;  // a preempted thread resumes before its equals
        switch_to(next, false);
    }
}

void thread_trampoline() {
#ifdef KX_ASAN_FIBERS
    const void* old_bottom = nullptr;
    std::size_t old_size = 0;
    __sanitizer_finish_switch_fiber(nullptr, &old_bottom, &old_size);
    // The first thread ever started is entered from main, so the bounds reported then are those of
    // the main stack, which switch_to needs for the way back.
    Thread& m = K.threads[1];
    if (!m.asan_bottom) { m.asan_bottom = old_bottom; m.asan_size = old_size; }
#endif
    reap_zombie();
    Thread* t = cur();
    t->entry(t->arg);
    // An entry function that returns ends like one that calls ExitThread. This must not come back:
    // uc_link is null, so returning from the trampoline would end the host thread.
    ExitThread();
}

const char* state_name(ThState s) {
    switch (s) {
        case kFree: return "free";
        case kDormant: return "dormant";
        case kReady: return "ready";
        case kRunning: return "running";
        case kWaitSleep: return "sleeping (SleepThread)";
        case kWaitSema: return "waiting on a semaphore";
    }
    return "?";
}

void deadlock() {
    char text[4096];
    kx_kernel_describe(text, sizeof text);
    kx_fatal("every thread waits and nothing can wake one:\n%s", text);
}

// Each mark is cleared before its handlers run, so raising the same interrupt from a handler
// causes another round. The loop reads the live mask: channel 4 raised by a handler of channel 3
// is taken in this round, but 3 raised by 4 waits for the next.
void deliver_one_round() {
    if (K.pending_vblank) {
        K.pending_vblank = false;
        if (K.vblank_cb) K.vblank_cb();
    }
    for (int ch = 0; ch < 10; ch++) {
        if (!(K.pending_dmac & (1u << ch))) continue;
        K.pending_dmac &= ~(1u << ch);
        // The mark is already cleared, so an interrupt that reaches this point on a disabled
        // channel is dropped, not kept for a later EnableDmac.
        if (!K.dmac_enabled[ch]) continue;
        for (auto& slot : K.dmac[ch]) {
            if (slot.handler && slot.handler(ch) == 0) break;  // 0 stops the chain
        }
    }
}

}  // namespace

// ---- threads ---------------------------------------------------------------

void kx_kernel_reset() {
    for (int i = 1; i <= kMaxThreads; i++) {
        if (K.threads[i].state != kFree && !K.threads[i].is_main && i != K.current) free_stack(&K.threads[i]);
    }
    // A reset from inside a task thread is not supported: tests call it from main.
    K.~Kernel();
    new (&K) Kernel();
    Thread& m = K.threads[1];
    m.state = kRunning;
    m.priority = m.init_priority = 1;
    // Main has no entry and no mapped stack: it runs on the host's own, and its context is filled
    // by the first swapcontext away from it.
    m.is_main = true;
    K.current = 1;
}

int CreateThread(ThreadParam* param) {
    if (!param || !param->entry) return -1;
    for (int id = 2; id <= kMaxThreads; id++) {
        Thread& t = K.threads[id];
        // Ids start at 2 because 1 is main. A thread that deleted itself is already kFree but
        // still owns its stack; reusing the slot before reap_zombie runs would lose the only
        // pointer to it.
        if (t.state != kFree || id == K.zombie) continue;
        t = Thread{};
        t.state = kDormant;
        t.param = *param;
        t.entry = param->entry;
        t.priority = t.init_priority = param->initPriority;
        return id;
    }
    kx_log("kernel", "CreateThread: no free thread");
    return -1;
}

int StartThread(int id, void* arg) {
    Thread* t = thread_at(id);
    if (!t || t->state != kDormant) return -1;
    // The stack outlives ExitThread and TerminateThread, so only the first start maps one and a
    // restart reuses it.
    if (!t->stack) {
        long page = sysconf(_SC_PAGESIZE);
        std::size_t size = kHostStack + std::size_t(page);
        void* mem = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mem == MAP_FAILED) kx_fatal("StartThread: cannot map a thread stack");
        mprotect(mem, std::size_t(page), PROT_NONE);  // guard page below the stack
        t->stack = mem;
        t->stack_size = size;
    }
    long page = sysconf(_SC_PAGESIZE);
    // A stack abandoned mid-call (TerminateThread) may carry stale poisoning.
    KX_UNPOISON(static_cast<u8*>(t->stack) + page, t->stack_size - std::size_t(page));
    // makecontext needs a context already filled by getcontext, with its stack and uc_link set, so
    // these steps keep this order.
    save_context(&t->ctx);
    t->ctx.uc_stack.ss_sp = static_cast<u8*>(t->stack) + page;
    t->ctx.uc_stack.ss_size = t->stack_size - std::size_t(page);
    t->ctx.uc_link = nullptr;
    t->asan_bottom = t->ctx.uc_stack.ss_sp;
    t->asan_size = t->ctx.uc_stack.ss_size;
    makecontext(&t->ctx, thread_trampoline, 0);
    t->arg = arg;
    // A restart forgets the wakeups and priority changes of the earlier run.
    t->wakeups = 0;
    t->priority = t->init_priority;
    make_ready(t);
    preempt_check();
    return id;
}

void ExitThread() {
    Thread* t = cur();
    if (t->is_main) kx_fatal("the main thread exited");
    t->state = kDormant;
    reschedule(true);
    // A dormant thread resumes here only if it is started again; StartThread
    // gives it a fresh context, so this point is not reached.
    kx_fatal("ExitThread returned");
}

void ExitDeleteThread() {
    Thread* t = cur();
    if (t->is_main) kx_fatal("the main thread exited");
    t->state = kFree;  // its stack is freed once another thread runs
    K.zombie = K.current;
    reschedule(true);
    kx_fatal("ExitDeleteThread returned");
}

// No wait list needs updating, because semaphores find their waiters by scanning the thread
// states.
int TerminateThread(int id) {
    Thread* t = thread_at(id);
    if (!t || id == K.current) return -1;
    if (t->state == kDormant) return -1;
    t->state = kDormant;
    t->wakeups = 0;
    return id;
}

int DeleteThread(int id) {
    Thread* t = thread_at(id);
    // The id test matters even for a dormant thread: after ExitThread, reschedule may still be
    // idling on that thread's stack and running handlers there.
    if (!t || t->state != kDormant || id == K.current) return -1;
    free_stack(t);
    *t = Thread{};
    return id;
}

int SleepThread() {
    Thread* t = cur();
    // Early wakeups are used up one at a time: after two of them, two SleepThread calls return at
    // once and the third blocks.
    if (t->wakeups > 0) {
        t->wakeups--;
        return K.current;
    }
    t->state = kWaitSleep;
    reschedule();
    return K.current;
}

static int wakeup(int id, bool from_handler) {
    Thread* t = thread_at(id);
    // A handler may wake the thread on whose stack it runs while that thread
    // sleeps (an alarm that ends a SleepThread of the only thread).
    if (!t || t->state == kDormant || (id == K.current && t->state != kWaitSleep)) return -1;
    if (t->state == kWaitSleep) {
        make_ready(t);
        if (!from_handler) preempt_check();
    } else {
        t->wakeups++;
    }
    return id;
}

int WakeupThread(int id) { return wakeup(id, false); }
int iWakeupThread(int id) { return wakeup(id, true); }
int GetThreadId() { return K.current; }

int ChangeThreadPriority(int id, int priority) {
    Thread* t = id == 0 ? cur() : thread_at(id);
    if (!t) return -1;
    int old = t->priority;
    t->priority = priority;
    preempt_check();
    return old;
}

int ReferThreadStatus(int id, ThreadParam* info) {
    Thread* t = id == 0 ? cur() : thread_at(id);
    if (!t) return -1;
    if (info) {
        *info = t->param;
        info->currentPriority = t->priority;
        info->wakeupCount = t->wakeups;
        // Indexed by ThState, so the order must follow the enum: kRunning is 3 and gives 0x01, and
        // both kinds of waiting give 0x04.
        static const int kStatus[] = {0, 0x10, 0x02, 0x01, 0x04, 0x04};
        info->status = kStatus[t->state];
    }
    return t->state;
}

// ---- semaphores ------------------------------------------------------------

int CreateSema(SemaParam* p) {
    if (!p || p->init_count < 0) return -1;
    for (int id = 1; id <= kMaxSemas; id++) {
        Sema& s = K.semas[id];
        if (s.used) continue;
        s = Sema{true, p->init_count, p->max_count, p->init_count, p->attr};
        return id;
    }
    kx_log("kernel", "CreateSema: no free semaphore");
    return -1;
}

static Sema* sema_at(int id) {
    if (id <= 0 || id > kMaxSemas || !K.semas[id].used) return nullptr;
    return &K.semas[id];
}

int DeleteSema(int id) {
    Sema* s = sema_at(id);
    if (!s) return -1;
    for (int i = 1; i <= kMaxThreads; i++) {
        Thread& t = K.threads[i];
        if (t.state == kWaitSema && t.wait_sema == id) make_ready(&t);
    }
    *s = Sema{};
    // Must come after the slot is cleared: a waiter that runs at once then finds the id unknown,
    // and its WaitSema returns -1.
    preempt_check();
    return id;
}

static int signal(int id, bool from_handler) {
    Sema* s = sema_at(id);
    if (!s) return -1;
    // Wake the waiter that has waited longest, else count up.
    Thread* first = nullptr;
    for (int i = 1; i <= kMaxThreads; i++) {
        Thread& t = K.threads[i];
        if (t.state == kWaitSema && t.wait_sema == id && (!first || t.ready_seq < first->ready_seq)) first = &t;
    }
    // The unit goes straight to the waiter and count is not touched, which is why WaitSema does
    // not decrement after reschedule. With count 0 and waiters numbered 5 and 9, a signal readies
    // 5 and count stays 0, so no other thread can take the unit first.
    if (first) {
        first->wait_sema = 0;
        make_ready(first);
        if (!from_handler) preempt_check();
        return id;
    }
    // A max of zero or less means no limit.
    if (s->max > 0 && s->count >= s->max) return -1;  // over the maximum
    s->count++;
    return id;
}

int SignalSema(int id) { return signal(id, false); }
int iSignalSema(int id) { return signal(id, true); }

int WaitSema(int id) {
    Sema* s = sema_at(id);
    if (!s) return -1;
    if (s->count > 0) {
        s->count--;
        return id;
    }
    // Blocking would park the thread whose stack the handler borrows. Taking a unit that is
    // available is still allowed, since that path has returned above.
    if (K.in_handler) kx_fatal("WaitSema(%d) from an interrupt handler", id);
    Thread* t = cur();
    t->state = kWaitSema;
    t->wait_sema = id;
    t->ready_seq = ++K.seq;  // wait order
    reschedule();
    return sema_at(id) ? id : -1;
}

int PollSema(int id) {
    Sema* s = sema_at(id);
    if (!s || s->count <= 0) return -1;
    s->count--;
    return id;
}

int iPollSema(int id) { return PollSema(id); }

int ReferSemaStatus(int id, SemaParam* info) {
    Sema* s = sema_at(id);
    if (!s) return -1;
    if (info) {
        info->count = s->count;
        info->max_count = s->max;
        info->init_count = s->init;
        info->attr = s->attr;
        int waiting = 0;
        for (int i = 1; i <= kMaxThreads; i++)
            if (K.threads[i].state == kWaitSema && K.threads[i].wait_sema == id) waiting++;
        info->wait_threads = waiting;
    }
    return id;
}

// ---- alarms ----------------------------------------------------------------

int SetAlarm(u16 time, AlarmHandler handler, void* arg) {
    if (!handler) return -1;
    for (int i = 0; i < kMaxAlarms; i++) {
        Alarm& a = K.alarms[i];
        if (a.used) continue;
        // The due time is absolute virtual time. A time of 0 counts as one line, though the
        // handler is still passed 0.
        a = Alarm{true, kx_vclock_now_ns() + u64(time ? time : 1) * kx_vclock_line_ns(), time, handler, arg};
        return i + 1;
    }
    return -1;
}

int iSetAlarm(u16 time, AlarmHandler handler, void* arg) { return SetAlarm(time, handler, arg); }

int ReleaseAlarm(int id) {
    if (id <= 0 || id > kMaxAlarms || !K.alarms[id - 1].used) return -1;
    K.alarms[id - 1].used = false;
    return id;
}

int iReleaseAlarm(int id) { return ReleaseAlarm(id); }

u64 kx_next_alarm_ns() {
    u64 best = UINT64_MAX;
    for (auto& a : K.alarms)
        if (a.used && a.due < best) best = a.due;
    return best;
}

u64 kx_alarms_fire(u64 now_ns) {
    // Searches afresh after each handler, since a handler may set or release alarms. With alarms
    // due at 300 and 200 and now_ns 350, the one at 200 fires first; equal times go by slot.
    for (;;) {
        int idx = -1;
        for (int i = 0; i < kMaxAlarms; i++) {
            Alarm& a = K.alarms[i];
            if (a.used && a.due <= now_ns && (idx < 0 || a.due < K.alarms[idx].due)) idx = i;
        }
        if (idx < 0) break;
        Alarm a = K.alarms[idx];
        // Released before the call so that the handler can set a new alarm, even in this slot; the
        // copy keeps the values for the call.
        K.alarms[idx].used = false;
        bool was = K.in_handler;
        K.in_handler = true;
        a.handler(idx + 1, a.time, a.arg);
        K.in_handler = was;
    }
    if (!K.in_handler) preempt_check();
    return kx_next_alarm_ns();
}

// ---- interrupts ------------------------------------------------------------

int AddDmacHandler(int ch, DmacHandler handler, int next) {
    if (ch < 0 || ch >= 10 || !handler) return -1;
    auto& list = K.dmac[ch];
    int free_slot = -1;
    for (int i = 0; i < kMaxDmacHandlers; i++)
        if (!list[i].handler) { free_slot = i; break; }
    if (free_slot < 0) return -1;
    // next = 0 puts the handler first, otherwise last.
    if (next == 0) {
        // Closes the gap from the top down so that nothing is overwritten before it is copied:
        // with A and B in slots 0 and 1 and slot 2 empty, B moves to 2, then A to 1.
        for (int i = free_slot; i > 0; i--) list[i] = list[i - 1];
        list[0].handler = handler;
        return 1;
    }
    list[free_slot].handler = handler;
    return free_slot + 1;
}

int RemoveDmacHandler(int ch, int handler_id) {
    if (ch < 0 || ch >= 10 || handler_id <= 0 || handler_id > kMaxDmacHandlers) return -1;
    K.dmac[ch][handler_id - 1].handler = nullptr;
    return handler_id;
}

int EnableDmac(int ch) {
    if (ch < 0 || ch >= 10) return -1;
    K.dmac_enabled[ch] = true;
    kx_interrupt_point();
    return 0;
}

int DisableDmac(int ch) {
    if (ch < 0 || ch >= 10) return -1;
    int was = K.dmac_enabled[ch];
    K.dmac_enabled[ch] = false;
    return was;
}

int iEnableDmac(int ch) {
    if (ch < 0 || ch >= 10) return -1;
    K.dmac_enabled[ch] = true;
    return 0;
}

int iDisableDmac(int ch) { return DisableDmac(ch); }

int DIntr() {
    int was_enabled = K.mask_depth == 0 ? 1 : 0;
    K.mask_depth++;
    return was_enabled;
}

int EIntr() {
    // A surplus EIntr leaves the depth at 0, so it cannot cancel a later DIntr.
    if (K.mask_depth > 0) K.mask_depth--;
    if (K.mask_depth == 0) kx_interrupt_point();
    return 0;
}

void FlushCache(int) {}
void iFlushCache(int) {}

void kx_raise_dmac(int ch) {
    if (ch < 0 || ch >= 10) return;
    K.pending_dmac |= 1u << ch;
    kx_interrupt_point();
}

void kx_raise_vblank() {
    K.pending_vblank = true;
    kx_interrupt_point();
}

VblankCallback kx_set_vblank_callback(VblankCallback cb) {
    VblankCallback old = K.vblank_cb;
    K.vblank_cb = cb;
    return old;
}

void kx_interrupt_point() {
    // The marks stay set, so whatever is raised while masked or inside a handler waits for a later
    // delivery.
    if (K.in_handler || K.mask_depth > 0) return;
    if (!K.pending_vblank && !K.pending_dmac) return;
    K.in_handler = true;
    // A handler may start a transfer that ends at once; its interrupt is
    // delivered by this loop after the handler returns, never recursively.
    while (K.pending_vblank || K.pending_dmac) deliver_one_round();
    K.in_handler = false;
    // Comes after in_handler is cleared, because preempt_check does nothing while it is set;
    // threads woken by the handlers get their chance here.
    preempt_check();
}

bool kx_in_interrupt() { return K.in_handler; }
int kx_intr_mask_depth() { return K.mask_depth; }

void kx_kernel_describe(char* out, std::size_t size) {
    std::size_t n = 0;
    out[0] = 0;
    for (int i = 1; i <= kMaxThreads && n < size; i++) {
        Thread& t = K.threads[i];
        if (t.state == kFree) continue;
        int w = std::snprintf(out + n, size - n, "  thread %d%s (priority %d): %s", i, t.is_main ? " [main]" : "",
                              t.priority, state_name(t.state));
        if (w < 0) break;
        // snprintf returns the length it wanted, so n can pass size once text is cut: size 100, n
        // 90 and a 40-character piece give 130. The n < size tests then stop further writes and
        // keep size - n from wrapping.
        n += std::size_t(w);
        if (t.state == kWaitSema && n < size) {
            Sema* s = sema_at(t.wait_sema);
            w = std::snprintf(out + n, size - n, " %d (count %d)", t.wait_sema, s ? s->count : -1);
            if (w > 0) n += std::size_t(w);
        }
        if (n < size) {
            w = std::snprintf(out + n, size - n, "\n");
            if (w > 0) n += std::size_t(w);
        }
    }
}

namespace {
// Sets up the main thread during static initialization; K is defined earlier in this file, so it
// is constructed by then.
struct KernelInit {
    KernelInit() { kx_kernel_reset(); }
} g_kernel_init;
}  // namespace
