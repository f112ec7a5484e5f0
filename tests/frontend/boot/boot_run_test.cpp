// The whole program boots from an input script: the language and TV-setting
// choices are made by the script (50 Hz in one run; the 60 Hz test, its
// fall-back and then 60 Hz in the other), the logo fades in and out and the
// mode byte reaches 1. The step sequence is checked, and one displayed frame
// of each boot screen is compared with the pictures in tests/data/frontend/boot.
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "frontend/now_loading.h"
#include "host/input.h"
#include "platform/gs_priv.h"
#include "services/bgload.h"
#include "tests/common/golden.h"

namespace {

struct Shot {
    u8 step, phase;
    s32 timer2;    // -1: any
    int after;     // frames after the state is first seen
    const char* name;
};

class BootRun : public BootFixture {
protected:
    void TearDown() override {
        input_install(nullptr);
        g_main_demo_hook = nullptr;
    }
    void start(const char* script) {
        const std::string path = (std::filesystem::temp_directory_path() / ("kx_boot_script_" + std::to_string(::getpid()) + ".txt")).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script, f);
        std::fclose(f);
        std::string err;
        auto backend = input_create(InputKind::kScript, path, &err);
        std::filesystem::remove(path);
        ASSERT_TRUE(backend) << err;
        input_install(std::move(backend));
        DemoLanguage = 0;
        Task_execute(0, Init_task);
    }
    // Runs until the mode byte is 1 (at most `limit` frames): records each
    // new (step, phase) of the boot and compares the shots' frames.
    void run(const std::vector<Shot>& shots, int limit = 1500) {
        std::vector<int> seen(shots.size(), -1);
        for (int frame = 0; frame < limit && Sys->mode == 0; frame++) {
            main_loop_frame();
            const SystemWork& s = *Sys;
            const std::string state = std::to_string(s.step1) + "." + std::to_string(s.step2);
            if (s.mode == 0 && (steps.empty() || steps.back() != state)) steps.push_back(state);
            for (size_t i = 0; i < shots.size(); i++) {
                const Shot& k = shots[i];
                if (seen[i] < 0 && s.mode == 0 && s.step1 == k.step && s.step2 == k.phase &&
                    (k.timer2 < 0 || s.timer1 == k.timer2))
                    seen[i] = frame;
                if (seen[i] >= 0 && frame == seen[i] + k.after) compare(k.name);
            }
        }
        for (size_t i = 0; i < shots.size(); i++) EXPECT_GE(seen[i], 0) << shots[i].name << " never shown";
        EXPECT_EQ(Sys->mode, 1);
    }
    void compare(const char* name) {
        GsPicture pic;
        gs_display_read(pic);
        kx_golden_compare(pic, "frontend/boot", name);
    }
    std::vector<std::string> steps;
};

// The steps each run passes through, by step.phase.
const std::vector<std::string> kLanguageSteps = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"};
const std::vector<std::string> kLogoSteps = {"2.0", "2.4", "2.5", "2.6", "2.7", "3.0"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(BootRun, FiftyHertzChoiceThenTheLogoHandsOverToAttract) {
    start("60 1 cross\n200 1 cross\n");
    run({{0, 3, -1, 8, "language"}, {1, 3, -1, 8, "tv_setting"}, {2, 5, -1, 30, "logo"}});
    EXPECT_EQ(steps, join({kLanguageSteps, {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.7"}, kLogoSteps}));
    EXPECT_EQ(Sys->ntsc, 0);
    EXPECT_FALSE(kx_vclock_ntsc());
    EXPECT_EQ(Sys->language, 0);

    // A flow that loads shows the now-loading picture; the next one is
    // requested when the loading period ends.
    g_main_demo_hook = [] { Sys->loading_disp = 1; };
    for (int i = 0; i < 4; i++) main_loop_frame();
    compare("now_loading");
    g_main_demo_hook = [] { Sys->loading_disp = 0; };
    main_loop_frame();
    EXPECT_EQ(LoadingWork.index, 1);
    EXPECT_EQ(LoadingWork.state, 0);
}

TEST_F(BootRun, SixtyHertzTestFallsBackThenSixtyHertzIsChosen) {
    start("60 1 cross\n170 1 down\n176 1 down\n182 1 cross\n560 1 up\n570 1 cross\n");
    run({{1, 6, 200, 2, "sync_test"}});
    EXPECT_EQ(steps, join({kLanguageSteps, {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6"},
                           {"1.1", "1.2", "1.3", "1.4", "1.5", "1.7"}, kLogoSteps}));
    EXPECT_EQ(Sys->ntsc, 1);
    EXPECT_TRUE(kx_vclock_ntsc());
}

}  // namespace
