#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "services/pad.h"
#include "fixture.h"
#include "tests/common/test_paths.h"

namespace {

// What the test task saw in each of its turns.
struct Turn {
    u32 frame;
    u32 draw_index;
    s32 spr_free;
    bool tsw_is_psw;
};
std::vector<Turn> g_turns;
void (*g_on_turn)(u32 frame) = nullptr;   // a test's action inside the task's frame

void test_task() {
    for (;;) {
        u32 frame = Ps2_w->frame_counter;
        g_turns.push_back({frame, Ps2_w->draw_index, tmp_spr_remain, std::memcmp(Tsw, Psw, sizeof Tsw) == 0});
        GetTmpSPR(100);   // never given back: the next frame starts afresh
        if (g_on_turn) g_on_turn(frame);
        Task_sleep(1);
    }
}

class FrameLoop : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        g_turns.clear();
        g_on_turn = nullptr;
        init_init();
        Task_execute(0, test_task);
    }
    u8 queue_cancelled() const { return Ps2_w->dma_que[Ps2_w->draw_index][1].cancel; }
};

TEST_F(FrameLoop, EachFrameRunsTheTaskOnceFlipsAndWaitsOneVblank) {
    u64 vblanks = kx_vclock_vblanks();
    for (int i = 0; i < 4; i++) ASSERT_EQ(main_loop_frame(), kFramePresented);
    ASSERT_EQ(g_turns.size(), 4u);
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(g_turns[i].frame, i + 1);
        EXPECT_EQ(g_turns[i].draw_index, i & 1);       // built into alternate buffers
        EXPECT_EQ(g_turns[i].spr_free, kTmpSprUnits);  // scratchpad reset every frame
        EXPECT_TRUE(g_turns[i].tsw_is_psw);            // the pads' frame snapshot
    }
    EXPECT_EQ(kx_vclock_vblanks() - vblanks, 4u);
    EXPECT_EQ(Ps2_w->draw_index, 0u);
    EXPECT_EQ(Sys->soft_reset_pending, 0);
}

TEST_F(FrameLoop, SwitchTo60HzRestartsTheFrameWithoutPresentingIt) {
    g_on_turn = [](u32 frame) {
        if (frame == 3) {
            Sys->ntsc = 1;
            PalSyncChgFlag = 1;
        }
    };
    ASSERT_EQ(main_loop_frame(), kFramePresented);
    ASSERT_EQ(main_loop_frame(), kFramePresented);
    u32 index = Ps2_w->draw_index;
    EXPECT_EQ(queue_cancelled(), 0);
    EXPECT_EQ(main_loop_frame(), kFrameRestarted);
    EXPECT_EQ(Ps2_w->draw_index, index);   // no flip
    EXPECT_EQ(Ps2_w->swap_request, 0);     // no swap asked for
    EXPECT_EQ(queue_cancelled(), 1);       // the frame's queue is dropped
    EXPECT_TRUE(kx_vclock_ntsc());
    EXPECT_EQ(PalSyncChgFlag, 0);
    // The next frame goes on at 60 Hz, into the same buffer.
    EXPECT_EQ(main_loop_frame(), kFramePresented);
    EXPECT_EQ(g_turns.back().frame, 4u);
    EXPECT_EQ(g_turns.back().draw_index, index);
    EXPECT_NE(Ps2_w->draw_index, index);
    // Back to 50 Hz the same way.
    g_on_turn = [](u32) {
        Sys->ntsc = 0;
        PalSyncChgFlag = 1;
    };
    EXPECT_EQ(main_loop_frame(), kFrameRestarted);
    EXPECT_FALSE(kx_vclock_ntsc());
}

// The soft reset leaves through the demo host; the test's end action reports
// where the program was when it left.
void report_leave(int, char**) {
    std::fprintf(stderr, "left in frame %u pending %d request %u slots %d%d%d\n", Ps2_w->frame_counter,
                 Sys->soft_reset_pending, CS_ResetReq, Task_work[0].state, Task_work[1].state,
                 Task_work[2].state);
}

TEST_F(FrameLoop, SoftResetLeavesInTheFrameItIsRequested) {
    g_on_turn = [](u32 frame) {
        if (frame == 3) CS_ResetReq = 1;
    };
    kx_demohost_set_end_action(report_leave);
    EXPECT_EXIT(
        {
            for (int i = 0; i < 10; i++) main_loop_frame();
        },
        ::testing::ExitedWithCode(0), "left in frame 3 pending 1 request 0 slots 000");
}

TEST_F(FrameLoop, SoftResetWaitsWhileTheCardOrTheBlockByteHoldsIt) {
    Sys->soft_reset_pending = 1;   // left over: cleared by the next unblocked check
    ASSERT_EQ(main_loop_frame(), kFramePresented);
    EXPECT_EQ(Sys->soft_reset_pending, 0);

    CS_ResetReq = 1;
    Ps2_w->card_busy = 1;
    for (int i = 0; i < 3; i++) ASSERT_EQ(main_loop_frame(), kFramePresented);
    Ps2_w->card_busy = 0;
    Sys2->soft_reset_block = 1;
    for (int i = 0; i < 3; i++) ASSERT_EQ(main_loop_frame(), kFramePresented);
    EXPECT_EQ(CS_ResetReq, 1u);   // still pending
    EXPECT_EQ(Sys->soft_reset_pending, 0);
    EXPECT_EQ(g_turns.size(), 7u);

    Sys2->soft_reset_block = 0;
    kx_demohost_set_end_action(report_leave);
    EXPECT_EXIT(main_loop_frame(), ::testing::ExitedWithCode(0), "left in frame 8 pending 1 request 0 slots 000");
}

// ---- the whole program ------------------------------------------------------------

void report_host_values() {
    if (Ps2_w->frame_counter < 5) return;
    std::fprintf(stderr, "frame %u host %u %u %u %u %u task %d\n", Ps2_w->frame_counter, DemoLanguage, DemoAspect,
                 DemoPlaymode, DemoToInactive, DemoToGameplay, Task_work[0].state);
    std::exit(0);
}

TEST_F(FrameLoop, MainStartsUpReadsTheHostValuesAndRunsTheGameTask) {
    // The whole start-up runs in a fresh process: a forked child would keep
    // the earlier tests' thread records without their threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kx_vclock_set_host_hook(report_host_values);
    const char* args[] = {"kestrax", "2", "1", "0", "30", "600", nullptr};
    EXPECT_EXIT(ee_main(6, const_cast<char**>(args)), ::testing::ExitedWithCode(0),
                "frame 5 host 2 1 0 30 600 task 1");
}

TEST(Program, HeadlessRunStopsAfterTheGivenFrames) {
    std::string exe = std::string(KX_TOOLS_BIN) + "/kestrax";
    if (FILE* f = std::fopen(exe.c_str(), "rb")) std::fclose(f);
    else GTEST_SKIP() << exe << " not built";
    FILE* p = popen((exe + " --headless --frames 600 --disc '" + kx_test_disc() + "' -- 1 0 0 60 300 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("stopped after 600 frames"), std::string::npos) << out;
}

}  // namespace
