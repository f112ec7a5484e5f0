// The whole program from the boot into the attract loop: the boot's choices
// (English, 60 Hz unless a test asks for 50) come from an input script, then nobody touches the pads
// unless a test plays a script ("FRAMES PAD BUTTONS" lines relative to the
// next pad read). Every frame whose mode, step bytes, alternation byte,
// play-demo index or ranking-entry states changed adds a line to the trace,
// together with the attract loop's own trace events.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_task.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "host/input.h"
#include "platform/gs_priv.h"
#include "services/sound_driver.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/relative_script.h"
#include "tests/common/startup_fixture.h"

namespace {

// Frames within which the opening reaches the main menu.
constexpr int kOpeningFrames = 7000;

std::vector<std::string>* g_events = nullptr;

// The attract loop's events, the play demo's and the rankings'.
void attract_sink(TraceKind kind, const char* text) {
    if (!g_events || kind != TraceKind::kEvent) return;
    static const char* const heads[] = {"attract", "play demo", "Rank", "opening"};
    for (const char* h : heads)
        if (std::strncmp(text, h, std::strlen(h)) == 0) g_events->push_back(std::string("  ") + text);
}

class AttractRun : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        sdr_reset_for_tests();
        init_init();
        auto backend = std::make_unique<RelativeScript>();
        pads = backend.get();
        input_install(std::move(backend));
        g_events = &trace;
        kx_trace_sink = attract_sink;
        DemoLanguage = 0;
        Task_execute(0, Init_task);
        pads->play(boot);
        ASSERT_GT(run_until([] { return Sys->mode == 1; }, 1500, "the attract loop"), 0);
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        g_events = nullptr;
        input_install(nullptr);
    }

    static std::string state() {
        const SystemWork& s = *Sys;
        char b[160];
        std::snprintf(b, sizeof b, "mode %u steps %u.%u.%u.%u alt %d index %d states %d %d", s.mode, s.step1,
                      s.step2, s.step3, s.step4, s.demo_alt, s.play_demo_no, s.rank_entry_state[0],
                      s.rank_entry_state[1]);
        return b;
    }
    void frame() {
        const std::string before = state();
        main_loop_frame();
        frames++;
        const std::string after = state();
        if (after != before) trace.push_back("frame " + std::to_string(frames) + ": " + after);
    }
    template <class F>
    int run_until(F done, int limit, const char* what) {
        for (int i = 1; i <= limit; i++) {
            frame();
            if (done()) return i;
        }
        ADD_FAILURE() << "never reached: " << what << " (" << state() << ")";
        return -1;
    }
    void run(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    void compare(const char* name) {
        GsPicture pic;
        gs_display_read(pic);
        kx_golden_compare(pic, "demo/attract/cycle", name);
    }
    // Trace lines holding `text`.
    int count(const char* text) const {
        int n = 0;
        for (const std::string& l : trace) n += l.find(text) != std::string::npos;
        return n;
    }

    // The boot's choices: English and 60 Hz (kBootFiftyHertz: 50 Hz).
    const char* boot = "60 1 cross\n170 1 down\n182 1 cross\n";
    static constexpr const char* kBootFiftyHertz = "60 1 cross\n200 1 cross\n";
    RelativeScript* pads = nullptr;
    std::vector<std::string> trace;
    int frames = 0;
};

}  // namespace
