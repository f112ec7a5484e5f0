// A campaign flow step through the whole frame (game task, draw pass, GS)
// from a started machine: once the start-up loads are in, the campaign mode
// (5) enters the chosen step with the flow's own set-up, then the game task
// runs the campaign flow each frame. A pad press can be given on one frame,
// the frames not drawn run the flow and the loader only, and the flow's
// events are kept with the frame they came in.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/sound_driver.h"
#include "tests/common/startup_fixture.h"
#include "world/work_trans.h"

namespace campaign_step {
inline bool ready = false;
inline bool ntsc = true;
inline u8 step = 0;
inline void (*set_up)() = nullptr;   // the flow's own set-up of the step
inline int frame = 0;                // task frames since the step began
inline int press_frame = -1;
inline u16 press_mask = 0;
inline std::vector<std::string> events;
inline std::vector<std::string> event_heads;
// Frames run through the whole draw pass (all of them, or the next one
// asked for); the others run the flow and the loader only, which keeps the
// long runs short.
inline bool draw = true;
inline bool draw_now = false;

inline void sink(TraceKind kind, const char* text) {
    if (kind != TraceKind::kEvent) return;
    for (const std::string& head : event_heads)
        if (std::strncmp(text, head.c_str(), head.size()) == 0) {
            events.push_back(std::to_string(frame) + ": " + text);
            return;
        }
}

[[noreturn]] inline void task() {
    kx_task_start_loaded(ntsc);
    std::memset(&OneWork, 0, sizeof OneWork);
    Sys2->local_slot = 0;
    Sys->mode = 5;
    Sys->step1 = step;
    Sys->step2 = Sys->step3 = Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    if (set_up) set_up();
    ready = true;
    for (;;) {
        Tsw[0].press = frame == press_frame ? press_mask : 0;
        if (draw || draw_now) {
            n_main_loop_frame();
        } else {
            GameTransReset();
            MainOne();
            BgLoad();
        }
        frame++;
        Task_sleep(1);
    }
}
}  // namespace campaign_step

class CampaignStepRun : public StartupFixture {
protected:
    // A fresh machine entering campaign step `step`; events whose text
    // starts with one of `heads` are kept.
    void start_step(u8 step, void (*set_up)(), std::vector<std::string> heads, bool ntsc = true) {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        campaign_step::ready = false;
        campaign_step::ntsc = ntsc;
        campaign_step::step = step;
        campaign_step::set_up = set_up;
        campaign_step::frame = 0;
        campaign_step::press_frame = -1;
        campaign_step::press_mask = 0;
        campaign_step::events.clear();
        campaign_step::event_heads = std::move(heads);
        campaign_step::draw = true;
        campaign_step::draw_now = false;
        kx_trace_sink = campaign_step::sink;
        Task_execute(0, campaign_step::task);
        for (int f = 0; f < 600 && !campaign_step::ready; f++) main_loop_frame();
        ASSERT_TRUE(campaign_step::ready) << "the start-up loads did not end";
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // Frames until `f` holds (false after `limit`).
    template <typename F>
    bool until(F f, int limit) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            main_loop_frame();
        }
        return f();
    }
    // The frame after the next one, read out.
    static GsPicture shown() {
        main_loop_frame();
        GsPicture pic;
        gs_display_read(pic);
        return pic;
    }
    // The frame of the first event holding `what`, -1 none.
    static int at(const std::string& what) {
        for (const std::string& e : campaign_step::events)
            if (e.find(what) != std::string::npos) return std::stoi(e);
        return -1;
    }
    static int count(const std::string& what) {
        int n = 0;
        for (const std::string& e : campaign_step::events) n += e.find(what) != std::string::npos;
        return n;
    }
};
