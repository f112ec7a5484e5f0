// The opening at 50 Hz, nobody at the pads: the logo screens take the same
// frames as at 60 Hz, and the scripts reach their marks at the same updates
// (a catch-up frame runs two); the title logo finds a pool-1 record. Nothing
// is rasterised (the GS gets no vertex kicks), so the run costs the flow
// only.
#include "tests/demo/attract/cycle/attract_fixture.h"

#include <map>
#include <utility>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "services/keyconf.h"
#include "world/work.h"

namespace {

// Every GS write but the vertex kicks: textures, registers and signals go
// through, no primitive is drawn.
void no_kicks(u32 reg, u64 value) {
    if (reg == GS_XYZ2 || reg == GS_XYZF2 || reg == GS_XYZ3 || reg == GS_XYZF3) return;
    gs_write(reg, value);
}

class OpeningFifty : public AttractRun {
protected:
    OpeningFifty() { boot = kBootFiftyHertz; }
    void TearDown() override {
        gif_set_sink(nullptr);
        AttractRun::TearDown();
    }
    // One frame; first and last are the updates it ran (two on a catch-up
    // frame).
    void step() {
        frame();
        first = last + 1;
        last = first + (PalTurboExec ? 1 : 0);
    }
    // Steps until `done` holds; the update it first held in lies in the last
    // frame's range, returned as that range.
    template <class F>
    std::pair<int, int> until_update(F done, int limit) {
        while (!done() && last < limit) step();
        return {first, last};
    }
    void restart_updates() { first = last = -1; }
    int first = -1, last = -1;
};

::testing::AssertionResult holds(std::pair<int, int> range, int update) {
    if (range.first <= update && update <= range.second) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "updates " << range.first << " to " << range.second << ", not "
                                         << update;
}

// The live pool-1 set piece of `routine` and `type` on list 19, or null.
ObjWork* on_list19(u8 routine, u8 type) {
    for (ObjWork* w = WorkMoveHead[19]; w; w = w->next)
        if (w->pool == 1 && w->number == routine && w->type == type) return w;
    return nullptr;
}

TEST_F(OpeningFifty, ReachesTheSixtyHertzUpdates) {
    gif_set_sink(no_kicks);
    EXPECT_EQ(Sys->ntsc, 0);
    // Logo screens: frames, as at 60 Hz.
    std::map<int, int> spent;
    ASSERT_GT(run_until(
                  [&] {
                      const SystemWork& s = *Sys;
                      if (s.mode == 1 && s.step1 == 1 && s.step2 == 1 && s.step3 == 1) spent[s.step4]++;
                      return s.step2 == 2 && s.step3 == 1;
                  },
                  kOpeningFrames, "cutscene part 1"),
              0);
    const std::map<int, int> want = {{0, 18}, {1, 66}, {2, 180}, {3, 66}, {4, 66}, {5, 180}, {6, 66}};
    EXPECT_EQ(spent, want);

    // Part 1 ends at update 2040, in fewer frames than updates.
    restart_updates();
    const int part1_frames = frames;
    EXPECT_TRUE(holds(until_update([] { return DemoRNO[7] != 0; }, 2100), 2040));
    EXPECT_LT(frames - part1_frames, 2040);
    EXPECT_GT(frames - part1_frames, 2040 * 5 / 6 - 5);
    ASSERT_GT(run_until([] { return Sys->step2 == 3; }, 200, "cutscene part 2"), 0);

    // Part 2 ends at 280.
    ASSERT_GT(run_until([] { return Sys->step3 == 2; }, 20, "part 2's channels"), 0);
    restart_updates();
    EXPECT_TRUE(holds(until_update([] { return DemoRNO[7] != 0; }, 400), 280));
    EXPECT_GE(count("opening muzzle flash"), 1);

    // The title: the logo at 1559 on a pool-1 record of list 19 (the
    // captions' chain and the title's set pieces leave it one), and the
    // script goes on 185 updates later.
    ASSERT_GT(run_until([] { return Sys->step2 == 4 && Sys->step3 == 2; }, 200, "the title"), 0);
    restart_updates();
    const auto spawned = until_update([&] { return count("title logo spawned") > 0; }, 1700);
    EXPECT_TRUE(holds(spawned, 1559));
    const ObjWork* logo = on_list19(0x0e, 8);
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(WorkFreeNum1, 0);
    const auto bars = until_update([] { return DemoCinescoAlpha_G != 0; }, 2000);
    EXPECT_TRUE(holds(bars, 1559 + 185));
    ASSERT_GT(run_until([] { return Sys->mode == 2; }, 1500, "the main menu"), 0);
    EXPECT_EQ(Sys2->title_kept, 1);
    EXPECT_EQ(count("title hands over to the main menu"), 1);
}

}  // namespace
