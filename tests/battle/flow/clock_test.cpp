// The battle clock: its set-up by the time-limit setting, its step, the
// thirty-seconds call, and the double update at 50 Hz that keeps the clock
// at 60 frames a second.
#include "rules_fixture.h"

#include <string>
#include <vector>

#include "battle/game_body.h"
#include "tests/common/battle_harness.h"

namespace {

std::vector<std::string> calls;
void call_sink(TraceKind kind, const char* t) {
    if (kind == TraceKind::kEvent) calls.push_back(t);
}

using Clock = FlowRules;

TEST_F(Clock, TheSettingGivesTheLengthAndTheLastOneNeverCountsDown) {
    const s16 want[5] = {120, 150, 180, 210, 210};
    for (s8 n = 0; n < 5; n++) {
        Sys2->time_limit_no = n;
        GameTimerSet();
        EXPECT_EQ(Sys->time_sec, want[n]);
        EXPECT_EQ(Sys->time_frames, want[n] * 60);
        EXPECT_EQ(Sys2->timer_stop, n == 4);
        for (int i = 0; i < 100; i++) GameTimerSub();
        EXPECT_EQ(Sys->time_frames, n == 4 ? 210 * 60 : want[n] * 60 - 100);
        EXPECT_EQ(Sys->battle_frames, 100);
        EXPECT_EQ(Sys2->battle_time, 100u);
        Sys->battle_frames = 0;
    }
}

TEST_F(Clock, TheThirtySecondsCallComesOnceAndNotInATwoHumanVersusBattle) {
    for (int versus = 0; versus < 2; versus++) {
        SetUp();
        calls.clear();
        kx_trace_sink = call_sink;
        Sys2->local_slot = 0;
        Sys2->pl_side[0] = 0;
        Sys->side_face[0] = 20;
        Sys->dual_play = Sys2->versus = s8(versus);
        Sys->time_frames = 1862;
        std::vector<s16> at;
        for (int i = 0; i < 10; i++) {
            const std::size_t before = calls.size();
            GameTimerSub();
            if (calls.size() != before) at.push_back(Sys->time_frames);
        }
        kx_trace_sink = nullptr;
        EXPECT_EQ(at, versus ? std::vector<s16>{} : std::vector<s16>{1859});
        EXPECT_EQ(Sys->face_expr, 6);
        EXPECT_EQ(Sys->time_sec, 1852 / 60);
    }
    // A held clock and the play demo count battle frames only.
    SetUp();
    Sys->time_frames = 100;
    Sys2->timer_hold = 1;
    GameTimerSub();
    Sys2->timer_hold = 0;
    Sys->play_demo = 1;
    GameTimerSub();
    EXPECT_EQ(Sys->time_frames, 100);
    EXPECT_EQ(Sys->battle_frames, 2);
}

// Six frames at 50 Hz are seven updates: the clock runs seven frames too.
TEST(BattleClock, SixFramesAtFiftyHertzRunTheClockSevenFrames) {
    HarnessConfig c;
    c.sixty_hz = false;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x02, 0, 0, 1, 1};
    BattleHarness h;
    h.start(c);
    h.run_updates(220);   // past the entries and the opening (120 frames): the clock runs
    ASSERT_EQ(Sys2->progress, 107);
    for (int round = 0; round < 3; round++) {
        const s16 frames = Sys->time_frames;
        const u32 updates = h.updates();
        for (int f = 0; f < 6; f++) h.frame();
        EXPECT_EQ(h.updates() - updates, 7u);
        EXPECT_EQ(frames - Sys->time_frames, 7);
    }
    h.stop();
}

}  // namespace
