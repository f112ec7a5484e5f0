// A machine as the boot hands it to the attract loop (start-up loads done,
// the system configuration read, the random sources at their reset values,
// the language chosen), reached without the boot's frames. The test then sets
// up an attract step and lets the game task run mode 1; only the frames it
// asks for go through the draw pass.
#pragma once
#include <gtest/gtest.h>

#include "engine/game_task.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/sound_driver.h"
#include "tests/common/startup_fixture.h"
#include "world/work_trans.h"

namespace started_machine {
inline bool ready = false;
inline bool draw_now = false;
inline s8 language = 0;
inline bool go = false;
// While set, each frame runs this step in place of the mode.
inline void (*staged)() = nullptr;

[[noreturn]] inline void task() {
    kx_task_start_loaded();
    // The boot's hand-over to the attract loop.
    CsSysConfSet();
    RndInit();
    N_InitMatrix();
    Sys->language = language;
    ready = true;
    // Idle (the background loader running) until the test has set up a step,
    // and again whenever it holds the loop.
    for (;;) {
        if (!go) {
            n_main_loop_frame([] {});
        } else if (staged) {
            if (draw_now) n_main_loop_frame(staged);
            else staged();
        } else if (draw_now) {
            n_main_loop_frame();
        } else {
            GameTransReset();
            main_loop_jmp[Sys->mode]();
            BgLoad();
        }
        Task_sleep(1);
    }
}
}  // namespace started_machine

class StartedMachine : public StartupFixture {
protected:
    void SetUp() override {}
    // A fresh machine (also a second one in the same test).
    void start(s8 language) {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        started_machine::ready = false;
        started_machine::go = false;
        started_machine::draw_now = false;
        started_machine::staged = nullptr;
        started_machine::language = language;
        Task_execute(0, started_machine::task);
        for (int f = 0; f < 600 && !started_machine::ready; f++) main_loop_frame();
        ASSERT_TRUE(started_machine::ready) << "the start-up loads did not end";
    }
    // Holds the attract loop: only the background loader runs.
    static void hold() { started_machine::go = false; }
    // Attract step `step` from its beginning (its set-up already done, as
    // the ranking step does it), run from the next frame on.
    static void enter_step(u8 step) {
        Sys->mode = 1;
        Sys->step1 = step;
        Sys->step2 = Sys->step3 = Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
        started_machine::go = true;
    }
    // Two drawn frames run by `frame` (the frame drawn is shown at the next
    // V-blank), then the picture shown.
    template <class F>
    static GsPicture drawn_picture(F frame) {
        started_machine::draw_now = true;
        frame();
        frame();
        started_machine::draw_now = false;
        GsPicture pic;
        gs_display_read(pic);
        return pic;
    }
};
