/*
 * Exercises the emulated kernel through the calls a console program would make: threads,
 * semaphores, DMA handlers, V-blank flag, timer and alarm. The fixture resets the kernel and the
 * virtual clock before each test, which is why exact nanosecond values can be expected. Thread
 * entries and handlers are captureless lambdas, so they report through namespace variables;
 * execution order is proved by comparing a shared list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/vclock.h"

namespace {

std::vector<std::string> trace;
int sema;

class Kernel : public ::testing::Test {
protected:
    void SetUp() override {
        kx_kernel_reset();
        kx_vclock_reset();
        trace.clear();
    }
};

int make_sema(int init, int max) {
    SemaParam p{};
    p.init_count = init;
    p.max_count = max;
    return CreateSema(&p);
}

int make_thread(void (*entry)(void*), int prio) {
    ThreadParam p{};
    p.entry = entry;
    p.initPriority = prio;
    p.stackSize = 0x10000;
    return CreateThread(&p);
}

TEST_F(Kernel, LowerPriorityTaskRunsOnlyWhileMainWaits) {
    sema = make_sema(0, 1);
    int id = make_thread(
        [](void*) {
            for (int i = 0; i < 3; i++) {
                trace.push_back("task" + std::to_string(i));
                SignalSema(sema);   // main outranks the task: it resumes at once
                trace.push_back("task-after-signal" + std::to_string(i));
                SleepThread();
            }
        },
        25);
    StartThread(id, nullptr);
    trace.push_back("main-started");
    for (int i = 0; i < 3; i++) {
        // No wake-up on the first pass, as the task has not slept yet. On later passes the task is
        // still ready inside SignalSema; the counted wake-up makes its next SleepThread return at
        // once, so it reaches the next signal while main waits.
        if (i > 0) WakeupThread(id);
        WaitSema(sema);
        trace.push_back("main" + std::to_string(i));
    }
    // The task ran between StartThread's return and nothing else: strict alternation,
    // and a wake-up sent while the task was still ready (not yet asleep) is counted.
    std::vector<std::string> want = {"main-started", "task0", "main0", "task-after-signal0", "task1", "main1",
                                     "task-after-signal1", "task2", "main2"};
    EXPECT_EQ(trace, want);
}

TEST_F(Kernel, HigherPriorityThreadPreemptsAtStart) {
    // A smaller number is a higher priority, so the entry runs to its end before StartThread
    // returns.
    int id = make_thread([](void*) { trace.push_back("hi"); }, 0);
    StartThread(id, nullptr);
    trace.push_back("main");
    EXPECT_EQ(trace, (std::vector<std::string>{"hi", "main"}));
    ThreadParam info{};
    EXPECT_GE(ReferThreadStatus(id, &info), 0);
    EXPECT_EQ(info.status, 0x10);  // dormant after its entry returned
    EXPECT_EQ(DeleteThread(id), id);
    EXPECT_LT(DeleteThread(id), 0);
}

TEST_F(Kernel, TerminateAndDeleteTolerateGoneThreads) {
    // The thread deletes itself inside StartThread, so the id is already stale when it is used
    // below.
    int id = make_thread([](void*) { ExitDeleteThread(); }, 0);
    StartThread(id, nullptr);
    EXPECT_LT(TerminateThread(id), 0);
    EXPECT_LT(DeleteThread(id), 0);
    EXPECT_LT(TerminateThread(9999), 0);
}

TEST_F(Kernel, SemaphoreCountsAndPolls) {
    // The count goes 1, 0 (first poll), 0 (second poll refused), 1 (signal), 1 (signal refused),
    // so a refused call must leave it unchanged.
    int s = make_sema(1, 1);
    EXPECT_EQ(PollSema(s), s);
    EXPECT_LT(PollSema(s), 0);
    EXPECT_EQ(SignalSema(s), s);
    EXPECT_LT(SignalSema(s), 0);  // over the maximum
    SemaParam info{};
    ReferSemaStatus(s, &info);
    EXPECT_EQ(info.count, 1);
}

TEST_F(Kernel, DeadlockIsReportedWithWhatEachThreadWaitsFor) {
    // The statement runs in a child process, so the quiet log and the stuck main thread do not
    // reach later tests.
    EXPECT_DEATH(
        {
            kx_log_set_quiet(true);
            int s = make_sema(0, 1);
            WaitSema(s);
        },
        "every thread waits.*main.*semaphore");
}

int dmac_calls;
int dmac_depth;
int dmac_max_depth;

TEST_F(Kernel, DmacHandlersNeverNestAndWaitForUnmask) {
    dmac_calls = dmac_depth = dmac_max_depth = 0;
    AddDmacHandler(1,
                   [](int ch) {
                       dmac_depth++;
                       dmac_max_depth = std::max(dmac_max_depth, dmac_depth);
                       // Raising the channel from inside its handler only leaves it pending. Calls
                       // 1 and 2 each raise another, giving three calls at depth 1.
                       if (++dmac_calls < 3) kx_raise_dmac(ch);  // the next transfer ends at once
                       dmac_depth--;
                       return 1;
                   },
                   0);
    EnableDmac(1);
    DIntr();
    DIntr();
    kx_raise_dmac(1);
    EXPECT_EQ(dmac_calls, 0);
    EIntr();
    EXPECT_EQ(dmac_calls, 0);  // still masked by the outer DIntr
    EIntr();
    EXPECT_EQ(dmac_calls, 3);
    EXPECT_EQ(dmac_max_depth, 1);
}

int vblanks_seen;
TEST_F(Kernel, CsrBusyWaitAdvancesToTheVblankAndClearsOnWrite) {
    vblanks_seen = 0;
    kx_set_vblank_callback([] { vblanks_seen++; });
    // Writing a 1 to the flag's bit clears it. Repeated reads are what move the virtual clock on,
    // so the loops below end without real time passing.
    DPUT_GS_CSR(8);
    EXPECT_EQ(DGET_GS_CSR() & 8, 0u);  // one read shows the state as it is
    while (!(DGET_GS_CSR() & 8)) {
    }
    EXPECT_EQ(vblanks_seen, 1);
    EXPECT_EQ(kx_vclock_now_ns(), 20000000u);
    u64 field = DGET_GS_CSR() & (1u << 13);
    DPUT_GS_CSR(8);
    while (!(DGET_GS_CSR() & 8)) {
    }
    EXPECT_NE(DGET_GS_CSR() & (1u << 13), field);  // the field toggles every V-blank
    kx_vclock_set_ntsc(true);
    u64 t = kx_vclock_now_ns();
    DPUT_GS_CSR(8);
    while (!(DGET_GS_CSR() & 8)) {
    }
    // One NTSC field, about 1/59.94 s, where PAL above took 20 ms.
    EXPECT_EQ(kx_vclock_now_ns() - t, 16683350u);
}

TEST_F(Kernel, TimerZeroCountsLines) {
    DPUT_T0_MODE(0x8b);
    DPUT_T0_COUNT(0);
    kx_vclock_advance_to_vblank();
    // 20,000,000 / 64,000 is 312.5, and the count keeps only whole lines.
    EXPECT_EQ(DGET_T0_COUNT(), 312u);  // 20 ms of 64 us lines (PAL)
}

int alarm_fired;
TEST_F(Kernel, AlarmWakesAnIdleSystem) {
    alarm_fired = 0;
    sema = make_sema(0, 1);
    // The delay is in lines: 100 of 64 us is 6.4 ms. Without a pending alarm, the wait below would
    // be the deadlock reported above.
    SetAlarm(100, [](s32, u16, void*) { alarm_fired++; iSignalSema(sema); }, nullptr);
    WaitSema(sema);  // nothing else can run: time passes to the alarm
    EXPECT_EQ(alarm_fired, 1);
    EXPECT_EQ(kx_vclock_now_ns(), 100u * 64000u);
}

}  // namespace
