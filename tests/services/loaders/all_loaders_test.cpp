// Every unit, stage, enemy, effect and cockpit loader once on the test disc,
// in the order a start-up, a battle set-up and a stand-by scene use them:
// nothing is refused, every set routine binds what it should, and every file
// ends inside its load region (the readers refuse a file that would not).
#include "battle/stage_model_tbl.h"
#include "engine/stage_slot.h"
#include "opponents/enemy_model_tbl.h"
#include "services/battle_loaders.h"
#include "services/unit_loaders.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tools/lib/disc_units.h"
#include "unit/unit_model_tbl.h"
#include "weapons/vari_model_tbl.h"

namespace {

// Adds the region check, the slot filling and the unit check that the battle and the stand-by
// scene share.
class AllLoaders : public LoaderTest {
protected:
    // bytes at addr end inside the load region that holds addr.
    static bool inside(u32 addr, std::size_t bytes) {
        // An address in no region counts as a failure. The end is measured with sectors(bytes),
        // not with the bare file size.
        const ::LoadRegion* r = load_region_at(addr);
        return r && addr + sectors(bytes) <= r->end;
    }
    // Each row of c is type, variant and team. The array is taken by reference so that its six
    // rows are checked at compile time.
    static void set_slots(s8* type, s8* var, s8* team, const s8 (&c)[6][3]) {
        for (int i = 0; i < 6; i++) {
            type[i] = c[i][0];
            var[i] = c[i][1];
            team[i] = c[i][2];
        }
    }
    static void check_units() {
        for (int s = 0; s < kPlSlots; s++) {
            const PlMdlRecord& r = PlMdlTbl()[s];
            // Empty slots are passed over, so this check alone would accept an empty table; the
            // callers first check which slots are filled.
            if (!r.flags) continue;
            SCOPED_TRACE(testing::Message() << "slot " << s);
            const s32 file = unit_pack_file(r.unit_type, r.variant, r.team);
            EXPECT_TRUE(inside(r.model.info_a.texture_pack, disc_bytes(file, 0).size()));
            // Entry 1 of the pack is the model and entry 2 the second model, which lies behind the
            // first one's sectors, so both are measured as one block from info_a.model.
            std::size_t models = sectors(disc_bytes(file, 1).size());
            if (r.model.info_b.model) models += disc_bytes(file, 2).size();
            EXPECT_TRUE(inside(r.model.info_a.model, models));
            EXPECT_NE(r.model.vram[0].pixels, 0u);
        }
    }
};

TEST_F(AllLoaders, StartUpBattleAndStandbyScene) {
    // A failing ASSERT leaves only this lambda, so the comparison of fatal at the end still runs.
    auto fatal = catch_fatal([&] {
        // Start-up.
        Basic_load();
        Effect_Block_load();
        Game_HitData_load();
        next_frame();
        Game_Effect_Set();
        EXPECT_NE(GetEfctTex(0x10000), 0u);

        // A battle set-up: every kind of unit, a repeated slot, a second model.
        const s8 slots[6][3] = {{0, 3, 0}, {2, 0, 1}, {0, 3, 0}, {0x25, 0, 1}, {0x34, 0, 0}, {0x13, 1, 1}};
        // Slot 2 repeats slot 0 and must stay empty, and slot 1 is the unit with a second model;
        // both are checked after the set routines.
        set_slots(Sys->load_type, Sys->load_var, Sys->load_side, slots);
        Sys->stage_no = 8;
        Sys->space_stage = 0;
        Sys->dual_play = 1;
        Sys->face_no[0] = 4;
        Sys->side_face[0] = 2;
        Sys2->game_kind = 0;
        Sys2->local_slot = 0;
        // Players 0 and 2 use the same unit and variant as slots 0 and 5, which are the two motion
        // records required below.
        Sys2->pl_unit[0] = 0;
        Sys2->pl_variant[0] = 3;
        Sys2->pl_unit[2] = 0x13;
        Sys2->pl_variant[2] = 1;
        Sys2->pl_weapon[2] = 1;
        Game_Player_load();
        Game_EmModel_load();
        Game_WpnIcon_load();
        Game_Player_Motion_load();
        Game_Stage_load();
        Game_Face_load();
        Game_Cockpit_load();
        // The set routines bind what the queued loads have read, so the queue must have run to its
        // end first.
        ASSERT_TRUE(run_queue());
        next_frame();
        Game_Player_Set();
        Game_EmModel_Set();
        Game_Stage_Set();
        next_frame();
        Game_Cockpit_Set();
        Game_WpnIcon_Set();
        Game_Face_Set();

        EXPECT_EQ(PlMdlTbl()[2].flags, 0);
        for (int s : {0, 1, 3, 4, 5}) EXPECT_NE(PlMdlTbl()[s].flags, 0) << s;
        EXPECT_EQ(PlMdlTbl()[1].model.single, 0);
        check_units();
        // The whole table is scanned and each record that has data is measured; the two checks
        // after the loop make sure the scan did not pass on an empty table.
        for (int t = 0; t < kMechTypes; t++)
            for (int v = 0; v < kVariants; v++) {
                const MotionRecord& m = PlayerMotionTbl[t][v];
                if (m.data) {
                    EXPECT_TRUE(inside(m.data, disc_bytes(m.file).size())) << t << " " << v;
                }
            }
        EXPECT_NE(PlayerMotionTbl[0][3].data, 0u);
        EXPECT_NE(PlayerMotionTbl[0x13][1].data, 0u);
        for (int i = 0; i < kEnemyRecords; i++) {
            const EmMdlRecord& r = EmMdlTbl()[i];
            // Row 8 is the stage chosen above. A negative entry means no enemy, and its record
            // must then be unset.
            EXPECT_EQ(r.flag, StageEmTbl[8][i] >= 0 ? 1 : 0) << i;
            if (!r.flag) continue;
            EXPECT_TRUE(inside(r.model, disc_bytes(em_pzz_data_tbl(r.kind), 0).size()));
            EXPECT_TRUE(inside(r.texture, disc_bytes(em_pzz_data_tbl(r.kind), 1).size()));
            EXPECT_NE(EnemyModelTbl()[r.kind].list, 0u);
        }
        for (int e = 0; e < kStagePackEntries; e++)
            if (stage_load_adrs_tbl[e]) {
                EXPECT_TRUE(inside(stage_load_adrs_tbl[e], disc_bytes(stage_load_data2(8), e).size())) << e;
            }
        EXPECT_NE(StageModelTbl()[8].list, 0u);
        for (int w = 0; w < kCockpitTexWords; w++) {
            if (w != 3) {
                EXPECT_NE(cockpit_texture(w), 0u) << w;   // three pictures in the cockpit pack
            }
        }
        // Only the first 4096 bytes at each address are checked here, not the size of a file.
        for (int w = 4; w < 8; w++) EXPECT_TRUE(inside(cock_load_adrs_tbl[w], 4096)) << w;

        // The battle's end, the campaign and a language change.
        const s8 types[4] = {0x13, 0x25, 0x34, 0x00};
        Result_Kx_load(types);
        Win_condition_load(18, 1);
        TGS_GameOverLoad(0);
        const s8 ids[6] = {1, 2, 3, 4, 5, 6};
        Campaign_Face_load(ids);
        // The language has to change before Basic_Reload_load is called, so that the reload runs
        // under the new one.
        Sys->language = 4;
        Basic_Reload_load();
        ASSERT_TRUE(run_queue());
        next_frame();
        Campaign_Face_Set(ids);
        Basic_Reload_set();
        EXPECT_NE(Ranking_miniKX[0x34], 0u);
        EXPECT_NE(WinCondition_texture, 0u);
        for (int id = 1; id <= 6; id++) EXPECT_NE(Bv_GetFaceTex(id), 0u) << id;

        // A stand-by scene.
        const s8 cast[6][3] = {{0x10, 0, 0}, {0x23, 0, 1}, {0x36, 0, 1}, {4, 2, 0}, {-1, 0, 0}, {-1, 0, 0}};
        // Four units and two empty slots, marked by type -1; the checks below cover slots 0 to 3.
        set_slots(Sys->demo_type, Sys->demo_var, Sys->demo_team, cast);
        const s8 enemies[4] = {6, 7, -1, 2};
        std::memcpy(Sys->demo_enemy, enemies, 4);
        Demo_Player_load();
        Demo_EmModel_load();
        Demo_Player_Motion_load();
        ASSERT_TRUE(run_queue());
        next_frame();
        Demo_Player_Set();
        // The scene's enemies are loaded by a Demo routine but bound by the same set routine as in
        // battle.
        Game_EmModel_Set();
        for (int s = 0; s < 4; s++) EXPECT_NE(PlMdlTbl()[s].flags, 0) << s;
        // Unit 0x10 in slot 0 has one model, unlike slot 1 of the battle, so both paths of
        // check_units are used.
        EXPECT_EQ(PlMdlTbl()[0].model.single, 1);
        check_units();
        EXPECT_NE(SbyPlayerModelTbl[0][0x10][0].list, 0u);
        EXPECT_NE(SbyEnemyModelTbl()[7].list, 0u);
        EXPECT_NE(DemoPlayerMotionTbl[4][2].data, 0u);
        EXPECT_TRUE(inside(DemoPlayerMotionTbl[4][2].data, disc_bytes(DemoPlayerMotionTbl[4][2].file).size()));
    });
    EXPECT_EQ(fatal, "");
}

}  // namespace
