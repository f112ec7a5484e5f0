// The whole program from the boot to the main menu: the boot's choices are
// made by an input script, START in the attract loop opens the menu, and
// from then on the test plays pad scripts relative to the moment it starts
// them ("FRAMES PAD BUTTONS" lines, frame 0 the next pad read).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/pset02.h"
#include "host/input.h"
#include "platform/gs_priv.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/relative_script.h"
#include "tests/common/startup_fixture.h"
#include "world/work.h"


class MenuRun : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        auto backend = std::make_unique<RelativeScript>();
        pads = backend.get();
        input_install(std::move(backend));
        DemoLanguage = 0;
        Task_execute(0, Init_task);
        // The boot: English, 50 Hz; then the attract loop.
        pads->play("60 1 cross\n200 1 cross\n");
        run_until([] { return Sys->mode == 1; }, 1500, "the attract loop");
    }
    void TearDown() override { input_install(nullptr); }

    // Runs frames until the condition holds (checked after each frame); the
    // frames run, or fails after `limit`.
    template <class F>
    int run_until(F done, int limit, const char* what) {
        for (int i = 1; i <= limit; i++) {
            main_loop_frame();
            if (done()) return i;
        }
        ADD_FAILURE() << "never reached: " << what;
        return -1;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) main_loop_frame();
    }
    // START in the attract loop; runs until the menu's main step takes input.
    void open_menu() {
        pads->play("0 1 start\n");
        run_until([] { return Sys->mode == 2; }, 20, "the main menu");
        run_until([] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, 400, "the menu's input");
    }
    void compare(const char* name) {
        GsPicture pic;
        gs_display_read(pic);
        kx_golden_compare(pic, "frontend/menu", name);
    }
    // The live main-menu element of a type (and parameter, -1 any).
    static ObjWork* element(s32 type, s32 param = -1) {
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
            if (w->kind == kPanelKind && w->number == 2 && w->type == type && (param < 0 || w->param[0] == param))
                return w;
        return nullptr;
    }
    RelativeScript* pads = nullptr;
};
