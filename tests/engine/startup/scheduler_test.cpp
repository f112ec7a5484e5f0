#include <vector>

#include "fixture.h"

namespace {

int g_pass;                    // the scheduler pass now running (1-based)
std::vector<int> g_runs;       // passes in which the task ran
std::vector<int> g_runs_b;     // passes in which a second entry ran

class SchedulerTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        g_pass = 0;
        g_runs.clear();
        g_runs_b.clear();
    }
    void passes(int n) {
        for (int i = 0; i < n; i++) {
            g_pass++;
            Scheduler();
        }
    }
};

TEST_F(SchedulerTest, SleepCountsSchedulerPasses) {
    struct Case {
        int frames;
        std::vector<int> runs;   // the task runs in pass 1, sleeps, then once per wake
    };
    for (const Case& c : {Case{1, {1, 2, 3, 4, 5}}, Case{3, {1, 4}}, Case{2, {1, 3, 5}}}) {
        SetUp();
        static int frames;
        frames = c.frames;
        Task_execute(0, [] {
            for (;;) {
                g_runs.push_back(g_pass);
                Task_sleep(frames);
            }
        });
        passes(5);
        EXPECT_EQ(g_runs, c.runs) << "Task_sleep(" << c.frames << ")";
        EXPECT_EQ(Task_work[0].state, kTaskSleeping);
    }
}

TEST_F(SchedulerTest, ChainedEntryStartsAfterTheOldThreadIsReaped) {
    Task_execute(0, [] {
        g_runs.push_back(g_pass);
        Task_chain([] {
            for (;;) {
                g_runs_b.push_back(g_pass);
                Task_sleep(1);
            }
        });
    });
    passes(1);
    EXPECT_EQ(Task_work[0].state, kTaskChained);
    passes(1);   // the old thread is reaped; the new entry waits for its thread
    EXPECT_EQ(Task_work[0].state, kTaskToCreate);
    EXPECT_TRUE(g_runs_b.empty());
    passes(2);
    EXPECT_EQ(g_runs, std::vector<int>{1});
    EXPECT_EQ(g_runs_b, (std::vector<int>{3, 4}));
}

TEST_F(SchedulerTest, EntryThatReturnsGivesTheTurnBackAndItsSlotIsReaped) {
    Task_execute(1, [] { g_runs.push_back(g_pass); });
    passes(1);
    EXPECT_EQ(g_runs, std::vector<int>{1});
    EXPECT_EQ(Task_work[1].state, kTaskFree);
    EXPECT_EQ(Task_work[1].thread_id, 0);
    // The slot takes a new task and the main thread goes on.
    Task_execute(1, [] {
        g_runs_b.push_back(g_pass);
        Task_sleep(1);
        g_runs_b.push_back(g_pass);
    });
    passes(3);
    EXPECT_EQ(g_runs_b, (std::vector<int>{2, 3}));
    EXPECT_EQ(Task_work[1].state, kTaskFree);
}

TEST_F(SchedulerTest, SlotsRunInOrderAndOneAtATime) {
    static std::vector<int> order;
    order.clear();
    Task_execute(2, [] { for (;;) { order.push_back(2); Task_sleep(1); } });
    Task_execute(0, [] { for (;;) { order.push_back(0); Task_sleep(1); } });
    Task_execute(1, [] { for (;;) { order.push_back(1); Task_sleep(1); } });
    passes(2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(SchedulerTest, KillFreesARunningSlotAndIgnoresAFreeOne) {
    Task_execute(0, [] { for (;;) { g_runs.push_back(g_pass); Task_sleep(1); } });
    passes(2);
    s32 sema = Task_work[1].sema_id;
    Task_kill(1);   // free: nothing changes
    EXPECT_EQ(Task_work[1].state, kTaskFree);
    EXPECT_EQ(Task_work[1].sema_id, sema);
    s32 thread = Task_work[0].thread_id;
    ASSERT_GT(thread, 0);
    EXPECT_GE(ReferThreadStatus(thread, nullptr), 0);
    Task_kill(0);
    EXPECT_EQ(Task_work[0].state, kTaskFree);
    EXPECT_LT(ReferThreadStatus(thread, nullptr), 0);   // terminated and deleted
    passes(2);
    EXPECT_EQ(g_runs, (std::vector<int>{1, 2}));
    Task_kill(7);   // no such slot: refused, nothing written
}

TEST_F(SchedulerTest, ScratchpadAllocatorHands601UnitsLastInFirstOut) {
    InitTmpSPR();
    EXPECT_EQ(tmp_spr_remain, 601);
    u32 a = GetTmpSPR(1);
    EXPECT_EQ(a, 0x70001a70u);
    u32 b = GetTmpSPR(600);
    EXPECT_EQ(b, a + 16);
    EXPECT_EQ(tmp_spr_remain, 0);
    EXPECT_EQ(GetTmpSPR(1), 0u);
    EXPECT_EQ(tmp_spr_remain, 0);
    RetTmpSPR(600);
    EXPECT_EQ(GetTmpSPR(601), 0u);   // one more than is free: nothing taken
    EXPECT_EQ(tmp_spr_remain, 600);
    EXPECT_EQ(tmp_spr_ptr, 0x70001a80u);
    EXPECT_EQ(GetTmpSPR(600), b);         // exactly the free count
    EXPECT_EQ(tmp_spr_ptr, 0x70004000u);  // the end of the scratchpad
    EXPECT_EQ(GetTmpSPR(-1), 0u);
    InitTmpSPR();
    EXPECT_EQ(GetTmpSPR(601), a);
}

}  // namespace
