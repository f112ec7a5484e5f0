// The battle's frame as a whole: the battle-update harness's two scripted
// units on a ground stage of the test disc (tests/common/battle_harness.h),
// main-thread frames with the game code, the draw passes, the full-screen
// copy and the GS drawing, each waited for. Arg: GS drawing threads (0: the
// default, the cores); the time per iteration is the time per frame. The harness keeps a trace line per call, which the
// figure includes.
#include <benchmark/benchmark.h>

#include <thread>

#include "platform/gs_core.h"
#include "tests/common/battle_harness.h"

namespace {

void BM_BattleFrame(benchmark::State& state) {
    const unsigned cores = std::thread::hardware_concurrency();
    gs_set_threads(state.range(0) ? (int)state.range(0) : cores ? (int)cores : 1);
    HarnessConfig c;
    c.stage = 0;
    c.sixty_hz = true;
    c.units[0] = {0x00, 0, 0, 0, 0};  // human, pad 1
    c.units[1] = {0x02, 0, 0, 1, 1};  // CPU
    c.script = "20-59 1 up\n100 1 square\n130 1 triangle\n160 1 circle\n190 1 cross\n";
    BattleHarness h;
    h.start(c);
    h.run_updates(10);
    for (auto _ : state) {
        h.frame();
        gs_sync();
        if (h.trace.size() > 100000) h.trace.clear();
    }
    h.stop();
    gs_set_threads(1);
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(0)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
