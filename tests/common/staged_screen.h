// A screen run from its own set-up, without the boot: the game task waits for
// the start-up loads, then calls the test's frame step once per frame inside
// the whole main-loop frame (its draw included). The fixture runs main-thread
// frames until a condition holds after a step, and reads the frame shown.
// Used by the selection screens (tests/frontend/select) and the campaign's map and
// hangar screens (tests/frontend/campaign/screens).
#pragma once

#include <functional>

#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/startup_fixture.h"
#include "world/view_work.h"

namespace staged_screen {

// The test's step, run once a frame while set; steps counts the runs.
inline std::function<void()> g_step;
inline s32 g_steps = 0;
inline bool g_ready = false;

inline void frame() {
    crr_view = &view_block.view[0];
    if (!g_step) return;
    g_step();
    g_steps++;
}

[[noreturn]] inline void task() {
    kx_task_start_loaded();
    g_ready = true;
    for (;;) {
        n_main_loop_frame(frame);
        Task_sleep(1);
    }
}

}  // namespace staged_screen

class StagedScreenFixture : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        staged_screen::g_step = nullptr;
        staged_screen::g_steps = 0;
        staged_screen::g_ready = false;
        Task_execute(0, staged_screen::task);
        for (int f = 0; f < 600 && !staged_screen::g_ready; f++) main_loop_frame();
        ASSERT_TRUE(staged_screen::g_ready) << "the start-up loads did not end";
    }
    void TearDown() override { staged_screen::g_step = nullptr; }
    // The step run from the next frame on; the count of steps starts again.
    void step_with(std::function<void()> step) {
        staged_screen::g_step = std::move(step);
        staged_screen::g_steps = 0;
    }
    static s32 steps() { return staged_screen::g_steps; }
    // Main-thread frames until `cond` holds after a step; false once the
    // step count reaches `end` without it.
    bool until_step(const std::function<bool()>& cond, s32 end) {
        const int main_frames = 10 * (end - steps() + 1);
        for (int f = 0; f < main_frames; f++) {
            const s32 before = steps();
            main_loop_frame();
            if (steps() != before && cond()) return true;
            if (steps() >= end) return false;
        }
        return false;
    }
    // The same within the next `limit` steps.
    bool until(const std::function<bool()>& cond, int limit) { return until_step(cond, steps() + limit); }
    void frames(int n) {
        const s32 to = steps() + n;
        until_step([to] { return steps() >= to; }, to + 1);
    }
    GsPicture shown() {
        main_loop_frame();
        GsPicture pic;
        gs_display_read(pic);
        return pic;
    }
};
