/*
 * Plays an arcade game from the menu into the battle end, printing the mean wall-clock time per
 * frame for each stretch between changes of mode or progress.
 */
#include "arcade_fixture.h"
#include "engine/system_work.h"
#include <chrono>
#include <cstdio>

namespace {
TEST_F(ArcadeRun, Probe) {
    auto t0 = std::chrono::steady_clock::now();
    int last_frame = 0; s8 last_p = -1; u8 last_mode = 0xff;
    each_frame = [&] {
        if (Sys2->progress != last_p || Sys->mode != last_mode) {
            auto t = std::chrono::steady_clock::now();
            // Labelled with the old values, as the stretch just ended is timed: frames 100 to 130
            // divide by 30, never by 0.
            std::printf("TIME frames %d-%d mode %d p %d: %.1f ms/frame\n", last_frame, frames, last_mode, last_p,
                        std::chrono::duration<double, std::milli>(t - t0).count() / std::max(1, frames - last_frame));
            t0 = t; last_frame = frames; last_p = Sys2->progress; last_mode = Sys->mode;
        }
    };
    start({{"menu", [] { return Sys->mode == 1; }, "10 1 start\n20 1 cross\n"},
           {"fight", [] { return Sys2->progress == 107; }, "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n"}});
    run_until([] { return Sys->mode == 3 && Sys2->progress == 109; }, 4000);
    // Never true, so only the limit of 300 ends this run.
    run_until([] { return false; }, 300);
    each_frame();
}
}
