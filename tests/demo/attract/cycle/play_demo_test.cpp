// The play demo: the four demos come by turns from start-up (indexes 1, 2,
// 3, 0, 1), each with its stage and its four units; a battle decided early
// stays in the battle body until the 5400 counts from its opening are over
// (at 50 Hz each catch-up frame takes one more).
#include "attract_fixture.h"

#include "battle/nando_work.h"
#include "demo/play_demo.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "unit/pl_work.h"

namespace {

using PlayDemo = AttractRun;

struct DemoSetUp {
    s8 index, stage, class_flag, space;
    s8 slots[4][3];
};

TEST_F(PlayDemo, PlayDemosComeInTurnsWithTheirStagesAndUnits) {
    const DemoSetUp want[] = {
        {1, 9, 1, 0, {{0x21, 0, 0}, {0x02, 0, 0}, {0x26, 0, 1}, {0x04, 0, 1}}},
        {2, 4, 0, 0, {{0x00, 0, 0}, {0x11, 0, 0}, {0x07, 0, 1}, {0x10, 0, 1}}},
        {3, 16, 0, 1, {{0x00, 0, 0}, {0x01, 0, 0}, {0x12, 0, 1}, {0x09, 0, 1}}},
        {0, 7, 0, 0, {{0x13, 3, 0}, {0x14, 0, 0}, {0x0D, 0, 1}, {0x06, 0, 1}}},
        {1, 9, 1, 0, {{0x21, 0, 0}, {0x02, 0, 0}, {0x26, 0, 1}, {0x04, 0, 1}}},
    };
    for (const DemoSetUp& d : want) {
        SCOPED_TRACE(int(d.index));
        Sys->side_humans[0] = 1;
        Sys->cpu_slot[1][2][0] = 5;
        Sys->difficulty = 3;
        PlayDemoBgLoad();
        EXPECT_EQ(Sys->play_demo, 0);
        EXPECT_EQ(Sys->play_demo_no, d.index);
        EXPECT_EQ(Sys->stage_no, d.stage);
        EXPECT_EQ(Sys->class_flag, d.class_flag);
        EXPECT_EQ(Sys->space_stage, d.space);
        EXPECT_EQ(Sys2->game_kind, 0);
        EXPECT_EQ(Sys->side_humans[0], 0);
        EXPECT_EQ(Sys->cpu_slot[1][2][0], -1);
        EXPECT_EQ(Sys->difficulty, 0);
        EXPECT_EQ(NandoWork.side_level[0], 16);
        EXPECT_EQ(NandoWork.side_level[1], 16);
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(Sys->load_type[i], i < 4 ? d.slots[i][0] : -1) << i;
            EXPECT_EQ(Sys->load_var[i], i < 4 ? d.slots[i][1] : 0) << i;
            EXPECT_EQ(Sys->load_side[i], i < 4 ? d.slots[i][2] : 0) << i;
        }
        ASSERT_GT(run_until([] { return BgLoadStatus() == 0; }, 600, "the demo's loads"), 0);
    }
}

// At 50 Hz, so that the catch-up frames take their extra count.
class PlayDemoFiftyHertz : public AttractRun {
public:
    PlayDemoFiftyHertz() { boot = kBootFiftyHertz; }
};

TEST_F(PlayDemoFiftyHertz, ABattleDecidedEarlyStaysInTheBattleBodyUntilTheCountEnds) {
    EXPECT_EQ(Sys->ntsc, 0);
    // The second play demo since start-up (index 2, stage 4) as the side
    // ranking sets it up, then attract step 4.
    Sys->play_demo_no = 1;
    PlayDemoBgLoad();
    Sys->step1 = 4;
    Sys->step2 = Sys->step3 = 0;
    // Counts taken: one per frame from the battle opening on, one more on
    // each catch-up frame (also before the opening).
    int counts = 0, catch_up = 0, left_body = 0, decided = 0;
    bool counting = false;
    const auto count_frame = [&] {
        if (Sys->step1 != 4 || Sys->step3 == 0 || (Sys->step3 >= 2 && !counting)) return;
        counts += Sys2->progress >= 106;
        counts += PalTurboExec;
        catch_up += PalTurboExec;
        counting = Sys->step3 == 1;
    };
    ASSERT_GT(run_until(
                  [&] {
                      count_frame();
                      return Sys2->progress == 107;
                  },
                  2000, "the battle"),
              0);
    EXPECT_EQ(Sys->stage_no, 4);
    for (int i = 0; i < 120; i++) {
        frame();
        count_frame();
    }
    // Side 1's gauge runs out: side 0 wins and the battle's end begins.
    Sys->gauge[1].gauge_now = 0;
    ASSERT_GT(run_until(
                  [&] {
                      count_frame();
                      if (Sys->step1 != 4 || Sys->step3 != 1 || Sys->step4 != 1) left_body++;
                      decided += Sys->result == 1;
                      return Sys->step3 == 2;
                  },
                  6000, "the fade-out"),
              0);
    EXPECT_EQ(left_body, 1);   // only the frame that starts the fade-out
    EXPECT_GT(decided, 1000);
    EXPECT_GT(catch_up, 600);
    EXPECT_EQ(counts, kPlayDemoCounts + 1);
    ASSERT_GT(run_until([] { return Sys->step1 == 1; }, 100, "the opening"), 0);
}

}  // namespace
