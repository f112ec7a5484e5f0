// The whole frame of the program (main thread, DMA queue, game task, GS)
// around a scene of the test's own: a checkerboard drawn into ordering-table
// layer 0 with a white square that steps to the right every frame, and a
// small marker in the late layer 3, drawn into the frame buffer after the
// copy. The game task starts as Init_task does, then runs the task frame with
// the scene as its mode function.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "engine/game_task.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/vclock.h"
#include "services/bgload.h"
#include "services/sound_driver.h"
#include "tests/common/golden.h"
#include "tests/common/startup_fixture.h"
#include "weapons/screen/sbuff.h"
#include "world/view_work.h"

namespace screen_scene {

inline s32 g_frame = 0;        // scene frames drawn
inline bool g_ready = false;   // the start-up loads are done

inline void tile(s32 x, s32 y, u32 w, u32 h, u32 colour, s32 layer) {
    static s32 v[4];
    static u32 size, col;
    v[0] = x;
    v[1] = y;
    v[2] = 100;   // in front of the cleared depth (0): the test is GREATER
    v[3] = 1;
    size = w | h << 16;
    col = colour;
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = &col;
    p.tile_size = &size;
    p.texture = nullptr;
    p.layer = u32(layer);
    p.depth = 8;
    p.alpha_mode = 0;
    DrawTile2D(&p);
}

// The mode function: the view of this frame (both halves on a split screen,
// by the parity), then the scene.
inline void scene() {
    if (Sys->split_screen) crr_view = &view_block.view[1 + (Ps2_w->draw_index & 1)];
    else crr_view = &view_block.view[0];
    for (s32 y = 0; y < 7; y++)
        for (s32 x = 0; x < 20; x++) {
            const bool light = (x + y) & 1;
            const u32 c = light ? 0x80c0c0c0u : 0x80402010u | u32(x * 12) << 8;
            tile(32 * x, 32 * y, 32, 32, c, Ot_Opaque);
        }
    tile(16 + (g_frame * 8) % 600, 96, 24, 24, 0x80ffffffu, Ot_Opaque);
    tile(600, 8, 24, 8, 0x8000ff00u, Ot_Cockpit);
    g_frame++;
}

[[noreturn]] inline void task() {
    kx_task_start_loaded();
    g_ready = true;
    for (;;) {
        n_main_loop_frame(scene);
        Task_sleep(1);
    }
}

}  // namespace screen_scene

class ScreenFrames : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        screen_scene::g_frame = 0;
        screen_scene::g_ready = false;
        Sys->split_screen = 0;
        for (ViewWork& v : view_block.view) v.under_water = 0;
        Task_execute(0, screen_scene::task);
        for (int f = 0; f < 600 && !screen_scene::g_ready; f++) main_loop_frame();
        ASSERT_TRUE(screen_scene::g_ready) << "the start-up loads did not end";
    }
    // Main-thread frames until the scene has drawn `n` more frames.
    void frames(s32 n) {
        const s32 until = screen_scene::g_frame + n;
        for (int f = 0; f < 10 * n + 10 && screen_scene::g_frame < until; f++) main_loop_frame();
        ASSERT_EQ(screen_scene::g_frame, until);
    }
    // The picture the display shows after one more frame.
    GsPicture shown() {
        main_loop_frame();
        GsPicture pic;
        gs_display_read(pic);
        return pic;
    }
    void compare(const char* name) { kx_golden_compare(shown(), "weapons/screen", name); }
};
