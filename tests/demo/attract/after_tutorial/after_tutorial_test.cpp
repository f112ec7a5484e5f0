// The play demo after the tutorial demo, as the attract loop runs them by
// turns. The tutorial's battle leaves two things to the play demo: the state
// of the random sources, which runs on through every step of the loop (the
// opening even draws from both sources once a frame), and the sound banks,
// where the unit packs that the next battle wants again stay in the banks
// they had. Everything else is set up anew, so from the same random state
// the play demo runs as it does on a machine that ran no tutorial: the same
// units, effects and random draws update for update, the same sound
// requests (their bank numbers aside) and the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "battle/tutorial.h"
#include "demo/play_demo.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "tests/common/battle_harness.h"
#include "tests/demo/tutorial/started_machine.h"
#include "unit/pl_work.h"

namespace {

struct RandomState {
    u16 seed;
    u8 k0, k1;
    bool operator==(const RandomState&) const = default;
};
RandomState random_state() { return {RandomSeed, Krnd0, Krnd1}; }

std::vector<std::string>* g_trace = nullptr;

// Events with the bank number of sound requests left out.
void trace_event(TraceKind kind, const char* text) {
    static const std::regex bank("se bank [0-9]+");
    if (g_trace && kind == TraceKind::kEvent) g_trace->push_back(std::regex_replace(text, bank, "se bank -"));
}
// At the end of each battle update: the random sources and the live units.
void trace_update() {
    if (!g_trace) return;
    char b[200];
    std::snprintf(b, sizeof b, "update: random %04x %02x%02x", RandomSeed, Krnd0, Krnd1);
    g_trace->push_back(b);
    for (s32 slot = 0; slot < kPlayerWorkCount; slot++) {
        const PlWork* u = pl_work(slot);
        if (u->obj.alive != 1) continue;
        std::snprintf(b, sizeof b, "  unit %d type 0x%02x act %d pos %.3f %.3f %.3f yaw 0x%04x", slot,
                      u->cfg.unit_type, u->act, double(u->obj.pos[0]), double(u->obj.pos[1]),
                      double(u->obj.pos[2]), unsigned(u->obj.ang[1] & 0xffff));
        g_trace->push_back(b);
    }
}

// Frames of the play demo compared, all drawn: its set-up, the battle
// opening and some 100 updates of the battle.
constexpr int kDemoFrames = 220;

struct DemoRun {
    RandomState at_start{};
    std::vector<std::string> trace;
    u64 picture = 0;
};

class PlayDemoAfterTutorial : public StartedMachine {
protected:
    void TearDown() override {
        g_trace = nullptr;
        kx_trace_sink = nullptr;
        kx_trace_update_end = nullptr;
    }
    template <class F>
    static bool until(F done, int limit) {
        for (int i = 0; i < limit && !done(); i++) main_loop_frame();
        return done();
    }
    // The tutorial demo's first (space) showing: its script from the start
    // to its first WAIT, then on at its END, whose request fades the battle to
    // white and tears it down through the real code, back to the opening.
    static void tutorial_demo() {
        TutoDemoBgLoad();
        enter_step(5);
        started_machine::draw_now = true;
        ASSERT_TRUE(until([] { return TutoWork.started != 0; }, 2000)) << "the tutorial's script";
        TutoWork.pc = TutoData + kTutoDataSize - 6;   // END, WAIT(4), PAUSE, STOP
        ASSERT_EQ(*TutoWork.pc, kTuEnd);
        TutoWork.last_op = kTuWait;
        TutoWork.wait_count = 0;
        ASSERT_TRUE(until([] { return Sys->step1 == 1; }, 200)) << "the return to the opening";
        started_machine::draw_now = false;
        hold();
    }
    // Play demo index 1 set up as the side ranking does it; once its loads
    // are in, attract step 4 for kDemoFrames frames, then one drawn picture.
    static DemoRun play_demo() {
        DemoRun run;
        Sys->play_demo_no = 0;
        PlayDemoBgLoad();
        EXPECT_TRUE(until([] { return BgLoadStatus() == 0; }, 600)) << "the play demo's loads";
        run.at_start = random_state();
        enter_step(4);
        g_trace = &run.trace;
        kx_trace_sink = trace_event;
        kx_trace_update_end = trace_update;
        started_machine::draw_now = true;
        for (int i = 0; i < kDemoFrames; i++) main_loop_frame();
        started_machine::draw_now = false;
        EXPECT_EQ(Sys->step1, 4);
        EXPECT_EQ(Sys2->progress, 107);
        run.picture = harness_picture_hash(drawn_picture([] { main_loop_frame(); }));
        g_trace = nullptr;
        kx_trace_sink = nullptr;
        kx_trace_update_end = nullptr;
        return run;
    }
};

TEST_F(PlayDemoAfterTutorial, RunsAsAloneFromTheRandomStateTheTutorialLeft) {
    start(0);
    const RandomState reset = random_state();
    tutorial_demo();
    const s8 tutorial_bank[2] = {Pl_PackNo_Tbl[0x02], Pl_PackNo_Tbl[0x04]};
    const DemoRun after = play_demo();
    // The tutorial's battle drew numbers; the loads between drew none.
    EXPECT_FALSE(after.at_start == reset);
    // Types 0x02 and 0x04 are in both battles: their packs stayed where the
    // tutorial had them.
    EXPECT_EQ(Pl_PackNo_Tbl[0x02], tutorial_bank[0]);
    EXPECT_EQ(Pl_PackNo_Tbl[0x04], tutorial_bank[1]);

    // A machine that ran no tutorial, its random sources where the tutorial
    // left them.
    start(0);
    RandomSeed = after.at_start.seed;
    Krnd0 = after.at_start.k0;
    Krnd1 = after.at_start.k1;
    const DemoRun alone = play_demo();

    const auto brontar_updates =
        std::count_if(after.trace.begin(), after.trace.end(),
                      [](const std::string& l) { return l.find("unit 2 type 0x26") != std::string::npos; });
    EXPECT_GT(brontar_updates, 90);
    EXPECT_FALSE(random_state() == after.at_start);   // the demo draws on
    EXPECT_EQ(after.trace.size(), alone.trace.size());
    for (std::size_t i = 0; i < std::min(after.trace.size(), alone.trace.size()); i++)
        ASSERT_EQ(after.trace[i], alone.trace[i]) << "line " << i;
    EXPECT_EQ(after.picture, alone.picture);
}

}  // namespace
