// A play demo after another battle in the same run. The unit model records
// are reused from battle to battle; a record set up for a model with fewer
// parts than the one it held before must keep none of the old model's part
// chains (the model area has been reloaded under them), or the draw passes
// queue a chain that points into the middle of the new data.
#include "tests/demo/attract/cycle/attract_fixture.h"

#include "demo/play_demo.h"
#include "engine/model.h"
#include "services/unit_model.h"

namespace {

using PlayDemoAfterBattle = AttractRun;

// Sets up play demo `index` as the side ranking does and enters attract step 4.
void start_demo(s32 index) {
    Sys->play_demo_no = s8((index + 3) & 3);
    PlayDemoBgLoad();
    Sys->step1 = 4;
    Sys->step2 = Sys->step3 = 0;
}

// Every part record of the loaded unit models: a part the model has is
// either hidden or chains to an END tag asking for the DMA-end interrupt; a
// record past the model's parts holds no chain.
void expect_part_records_sound() {
    for (s32 n = 0; n < kPlMdlRecords; n++) {
        const PlMdlRecord& r = PlMdlTbl()[n];
        if (!(r.flags & PLMDL_LOADED)) continue;
        const PmfUnitModel& m = r.model;
        for (s32 set = 0; set < (m.single ? 1 : 2); set++) {
            const PmfInfo& info = set ? m.info_b : m.info_a;
            const PmfPart* parts = set ? m.parts_b : m.parts_a;
            for (s32 i = 0; i < kPmfUnitParts; i++) {
                SCOPED_TRACE(testing::Message() << "record " << n << " set " << set << " part " << i);
                const u32 chain = parts[i].chain;
                if (i >= info.part_count) {
                    EXPECT_EQ(chain, 0u);
                } else if (chain) {
                    EXPECT_EQ(ee_ld32(ee_ptr(chain)) & 0xf0000000u, 0xf0000000u);
                }
            }
        }
    }
}

TEST_F(PlayDemoAfterBattle, SecondBattleDrawsOnlyItsOwnModelsChains) {
    // Index 3 puts a 34-part mech in record 2, index 1 a 25-part Brontar;
    // index 1 then 0 puts a 24-part mech where the Brontar was.
    const s32 order[] = {3, 1, 0};
    for (std::size_t k = 0; k < std::size(order); k++) {
        SCOPED_TRACE(order[k]);
        start_demo(order[k]);
        ASSERT_GT(run_until([] { return Sys->step4 == 1 && Sys2->progress >= 106; }, 2000, "the battle"), 0);
        ASSERT_EQ(Sys->play_demo_no, order[k]);
        expect_part_records_sound();
        if (k > 0) {
            // 100 drawn frames of the battle (a bad chain stops the DMA channel
            // and ends the run).
            run(100);
            EXPECT_EQ(Sys->step1, 4);
            EXPECT_EQ(Sys->step3, 1);
        }
        // The play demo's own fade-out and teardown.
        Sys->timer0 = -1;
        ASSERT_GT(run_until([] { return Sys->step1 == 1; }, 200, "the opening"), 0);
    }
}

}  // namespace
