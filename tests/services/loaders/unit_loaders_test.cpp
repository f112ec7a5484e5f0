// The unit model and motion loaders on the test disc: what they queue, where
// the packs and motion files land, and what the set routines bind.
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/util.h"
#include "heavy/heavy_model_tbl.h"
#include "services/unit_loaders.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tools/lib/disc_units.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"

namespace {

const std::vector<LoaderTest::Named> kNames = {
    {&bg_call<pl_load_adrs_start>, "start"},
    {&bg_call<pl_load_adrs_init>, "init"},
    {&bg_call<pl_load_adrs_set>, "set"},
    {&bg_call<game_motion_adrs_clr>, "game_clr"},
    {&bg_call<game_motion_adrs_set>, "game_set"},
    {&bg_call<demo_motion_adrs_clr>, "demo_clr"},
    {&bg_call<demo_motion_adrs_set>, "demo_set"},
};

struct Slot {
    s8 type, variant, team;
};

class UnitLoad : public LoaderTest {
protected:
    void configure(std::vector<Slot> slots, bool demo = false) {
        for (int i = 0; i < 6; i++) {
            const Slot s = i < int(slots.size()) ? slots[std::size_t(i)] : Slot{-1, 0, 0};
            (demo ? Sys->demo_type : Sys->load_type)[i] = s.type;
            (demo ? Sys->demo_var : Sys->load_var)[i] = s.variant;
            (demo ? Sys->demo_team : Sys->load_side)[i] = s.team;
        }
    }
    void load_and_set(bool demo = false) {
        if (demo)
            Demo_Player_load();
        else
            Game_Player_load();
        ASSERT_TRUE(run_queue());
        if (demo)
            Demo_Player_Set();
        else
            Game_Player_Set();
    }
    static PlMdlRecord& rec(int slot) { return PlMdlTbl()[slot]; }
    // A model container set up in place: its head and first part header are
    // as loaded (the set-up patches its chains and materials).
    static bool model_at(u32 addr, const std::vector<u8>& file) {
        return file.size() > 256 && std::memcmp(ee_ptr(addr), file.data(), 256) == 0;
    }
    // A unit record of slot s configured with type, variant and team.
    static PlWork* unit(int slot, Slot c) {
        PlWork* u = pl_work(slot);
        u->cfg.slot = u8(slot);
        u->cfg.unit_type = u8(c.type);
        u->cfg.variant = u8(c.variant);
        u->cfg.team = u8(c.team);
        return u;
    }
    // The part record the model info record of list `list`, entry `entry` of an
    // object bound through `entry` names.
    static u32 bound_part(const MdlTblEntry& e, int list, int j) {
        ObjWork w{};
        WorkModelSet(&w, &e, list, j);
        return w.mdl_part ? ee_as<ModelInfo>(w.mdl_part)->part_a : 0;
    }
};

TEST_F(UnitLoad, RepeatedSlotLoadsOnceAndBindsToTheFirstRecord) {
    // Slot 1 repeats slot 0; slot 2 differs only by its team.
    configure({{4, 0, 0}, {4, 0, 0}, {4, 0, 1}, {0x21, 0, 1}, {0x30, 0, 0}, {-1, 0, 0}});
    Game_Player_load();
    const std::vector<std::string> want = {
        "call start()", "call init(0x0)", "pack 568", "call set(0x0)",
        "call init(0x2)", "pack 569", "call set(0x2)",
        "call init(0x3)", "pack 605", "call set(0x3)",
        "call init(0x4)", "pack 624", "call set(0x4)",
    };
    EXPECT_EQ(queued(kNames), want);
    ASSERT_TRUE(run_queue());
    Game_Player_Set();

    EXPECT_EQ(rec(0).flags, PLMDL_LOADED);
    EXPECT_EQ(rec(1).flags, 0);
    EXPECT_EQ(rec(2).flags, PLMDL_LOADED);
    EXPECT_EQ(KxMdlTbl_adrs[0][4][0], pl_mdl_tbl_addr(0));
    EXPECT_EQ(KxMdlTbl_adrs[1][4][0], pl_mdl_tbl_addr(2));   // team is part of the key
    EXPECT_EQ(MaMdlTbl_adrs[1][1], pl_mdl_tbl_addr(3));
    EXPECT_EQ(BsMdlTbl_adrs[0], pl_mdl_tbl_addr(4));

    // Slot 1's unit binds to record 0, through both the binding table and the model table.
    PlayerMdlSet(unit(1, {4, 0, 0}));
    EXPECT_EQ(pl_mdl_work[1].model_record, pl_mdl_tbl_addr(0));
    EXPECT_EQ(pl_mdl_work[1].part_mask, ~u64(0));
    EXPECT_EQ(PlayerModelTbl[0][4][0].list, ee_addr(Pl_model_top(0)));
    EXPECT_EQ(PlayerModelTbl[0][4][0].slot, 0);
    EXPECT_EQ(bound_part(PlayerModelTbl[0][4][0], 0, 7), ee_addr(&rec(0).model.parts_a[7]));
    EXPECT_EQ(bound_part(PlayerModelTbl[1][4][0], 0, 7), ee_addr(&rec(2).model.parts_a[7]));
    EXPECT_EQ(bound_part(BrontarModelTbl()[1][1], 0, 3), ee_addr(&rec(3).model.parts_a[3]));
    EXPECT_EQ(bound_part(BattleShipModelTbl()[0], 0, 19), ee_addr(&rec(4).model.parts_a[19]));
    PlayerMdlSet(unit(4, {0x30, 0, 1}));   // battleships bind by type alone
    EXPECT_EQ(pl_mdl_work[4].model_record, pl_mdl_tbl_addr(4));
    EXPECT_EQ(pl_mdl_work[4].team, 1);

    // Record fields: type's part count and mask, texture use, packs in place.
    EXPECT_EQ(rec(0).part_count, Cp_parts_num[4]);
    EXPECT_EQ(rec(0).part_mask, Mask_EXparts_bit_KX[4]);
    EXPECT_EQ(rec(4).part_mask, 0xffffffffu);
    EXPECT_EQ(rec(0).texture_use, 1);
    EXPECT_EQ(rec(0).model.single, 1);
    EXPECT_EQ(rec(0).model.info_a.texture_pack, kUnitTextureArea);
    EXPECT_EQ(rec(0).model.info_a.model, kUnitModelArea);
    EXPECT_TRUE(model_at(kUnitModelArea, disc_bytes(568, 1)));
    EXPECT_TRUE(memory_holds(kUnitTextureArea, disc_bytes(568, 0)));
    EXPECT_EQ(rec(2).model.info_a.texture_pack, kUnitTextureArea + sectors(disc_bytes(568, 0).size()));
    EXPECT_EQ(rec(2).model.info_a.model, kUnitModelArea + sectors(disc_bytes(568, 1).size()));
    EXPECT_TRUE(model_at(rec(2).model.info_a.model, disc_bytes(569, 1)));
}

TEST_F(UnitLoad, SecondModelSharesTheTexturesUnlessInTheStandbyScenes) {
    configure({{2, 0, 0}, {3, 0, 0}});   // type 2's pack has a second model, type 3's has not
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "stand-by" : "battle");
        configure({{2, 0, 0}, {3, 0, 0}}, demo);
        load_and_set(demo);
        const u32 b = rec(0).model.info_b.model;
        ASSERT_NE(b, 0u);
        EXPECT_EQ(b, rec(0).model.info_a.model + sectors(disc_bytes(564, 1).size()));   // right behind entry 1
        EXPECT_TRUE(model_at(b, disc_bytes(564, 2)));
        EXPECT_EQ(rec(0).flags, PLMDL_LOADED | PLMDL_SECOND);
        EXPECT_EQ(rec(0).model.single, demo ? 1 : 0);
        EXPECT_EQ(rec(1).flags, PLMDL_LOADED);
        EXPECT_EQ(rec(1).model.info_b.model, 0u);
        EXPECT_EQ(rec(1).model.single, 1);
        EXPECT_EQ(rec(1).model.info_a.model, b + sectors(disc_bytes(564, 2).size()));
        // The two sets' part records are both named by the model info records.
        const ModelInfo* mi = ee_as<ModelInfo>(Pl_model_base0(0)[5]);
        EXPECT_EQ(mi->part_b, ee_addr(&rec(0).model.parts_b[5]));
        EXPECT_EQ(rec(0).model.parts_b[5].program, 1);
        // A unit bound to the record draws the second set in a battle.
        PlayerMdlSet(unit(0, {2, 0, 0}));
        EXPECT_EQ(pl_mdl_work[0].single, demo ? 1 : 0);
    }
}

TEST_F(UnitLoad, AnEmptyFirstSlotStillPlacesThePacksFromTheAreasStart) {
    // End addresses left by an earlier, unrelated pack must not steer placement.
    PackFileEndAdrs[0] = PackFileEndAdrs[1] = 0x01000000;
    configure({{-1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0x2a, 0, 0}});
    load_and_set();
    EXPECT_EQ(rec(1).model.info_a.texture_pack, kUnitTextureArea);
    EXPECT_EQ(rec(1).model.info_a.model, kUnitModelArea);
    u32 tex = kUnitTextureArea, model = kUnitModelArea;
    for (int s = 1; s <= 3; s++) {
        SCOPED_TRACE(s);
        ASSERT_EQ(rec(s).flags, PLMDL_LOADED);
        EXPECT_EQ(rec(s).model.info_a.texture_pack, tex);
        EXPECT_EQ(rec(s).model.info_a.model, model);
        const s32 file = unit_pack_file(rec(s).unit_type, rec(s).variant, rec(s).team);
        EXPECT_TRUE(model_at(model, disc_bytes(file, 1)));
        EXPECT_TRUE(memory_holds(tex, disc_bytes(file, 0)));
        tex += sectors(disc_bytes(file, 0).size());
        model += sectors(disc_bytes(file, 1).size());
    }
    EXPECT_LE(tex, load_region_end(kUnitTextureArea));
    EXPECT_LE(model, load_region_end(kUnitModelArea));
}

TEST_F(UnitLoad, PartListsFollowThePartClasses) {
    configure({{0, 1, 0}, {0x11, 0, 1}, {0x21, 0, 0}, {0x23, 0, 1}});
    load_and_set();
    // Mech type 0, variant 1: parts 0-18, five extra body parts, two second-list parts, its two weapons.
    auto part_of = [](u32 info) { return ee_as<ModelInfo>(info)->part_no; };
    const u32* top = Pl_model_top(0);
    ASSERT_EQ(top[0], ee_addr(Pl_model_base0(0)));
    for (int i = 0; i < 24; i++) EXPECT_EQ(part_of(Pl_model_base0(0)[i]), i);
    EXPECT_EQ(Pl_model_base0(0)[24], 0u);
    ASSERT_EQ(top[1], ee_addr(Pl_model_base1(0)));
    EXPECT_EQ(part_of(Pl_model_base1(0)[0]), 24);
    EXPECT_EQ(part_of(Pl_model_base1(0)[1]), 25);
    ASSERT_EQ(top[2], ee_addr(Pl_model_base2(0)));
    EXPECT_EQ(part_of(Pl_model_base2(0)[0]), 28);   // variant 0 has 26 and 27
    EXPECT_EQ(part_of(Pl_model_base2(0)[1]), 29);
    EXPECT_EQ(Wp_model_top(0), top[2]);
    EXPECT_EQ(WeaponModelTbl[0][0][1].list, ee_addr(&Wp_model_top(0)));
    EXPECT_EQ(WeaponModelTbl[0][0][1].slot, 0);
    EXPECT_EQ(WeaponModelTbl[0][0][0].list, 0u);
    const ModelInfo* mi = ee_as<ModelInfo>(Pl_model_base2(0)[1]);
    EXPECT_EQ(mi->kind, 0);
    EXPECT_EQ(mi->slot, 0);
    EXPECT_EQ(mi->unit_type, 0);
    EXPECT_EQ(mi->variant, 1);
    EXPECT_EQ(mi->part_a, ee_addr(&rec(0).model.parts_a[29]));
    EXPECT_EQ(rec(0).model.parts_a[29].program, 1);

    // Type 0x11 has no weapon parts: no weapon list, no weapon model table list.
    EXPECT_FALSE(WeaponModelTbl[1][0x11]);
    EXPECT_EQ(Pl_model_top(1)[2], 0u);
    EXPECT_EQ(Pl_model_top(1)[1], 0u);
    // Brontar 0x21 has no second-list parts; 0x23 has two behind its 24 body parts.
    EXPECT_EQ(Pl_model_top(2)[1], 0u);
    EXPECT_EQ(part_of(Pl_model_base1(3)[1]), 25);
    EXPECT_EQ(ee_as<ModelInfo>(Pl_model_base0(3)[0])->kind, 1);
    EXPECT_EQ(rec(3).part_mask, Mask_EXparts_bit_MA[3]);
}

TEST_F(UnitLoad, StandbyBattleshipsDrawWithTheirOwnProgram) {
    configure({{0x36, 0, 0}, {0x31, 0, 1}}, true);
    load_and_set(true);
    EXPECT_EQ(rec(0).model.parts_a[0].program, s16(0x8001));
    EXPECT_EQ(rec(0).model.parts_a[1].program, 1);            // the turrets of type 0x36
    EXPECT_EQ(rec(1).model.parts_a[0].program, s16(0x8001));
    EXPECT_EQ(rec(1).model.parts_a[2].program, s16(0x8001));
    EXPECT_EQ(ee_as<ModelInfo>(Pl_model_base0(1)[2])->part_b, 0u);
    // The stand-by tables are bound, the battle's are not.
    EXPECT_EQ(SbyBattleShipModelTbl()[6].list, ee_addr(Pl_model_top(0)));
    EXPECT_EQ(BattleShipModelTbl()[6].list, 0u);
    EXPECT_EQ(SbyBattleShipModelTbl()[kShipTypes].file[0], -1);   // the end entry

    configure({{0x36, 0, 0}});
    load_and_set();
    EXPECT_EQ(rec(0).model.parts_a[0].program, 1);
    EXPECT_EQ(BattleShipModelTbl()[6].list, ee_addr(Pl_model_top(0)));
}

TEST_F(UnitLoad, ConfigurationsWithoutAPackAndDamagedModelsAreRefused) {
    kx_log_set_quiet(false);
    testing::internal::CaptureStderr();
    // No such type; a variant past the type's weapon sets; a team past 1.
    configure({{0x15, 0, 0}, {1, 3, 0}, {5, 0, 2}, {6, 0, 0}, {7, 0, 0}});
    Game_Player_load();
    EXPECT_EQ(queued(kNames).size(), 1u + 3 * 2);
    ASSERT_TRUE(run_queue());
    // Slot 3's model loses its part count, slot 4's claims 45 parts.
    ee_st32(ee_ptr(rec(3).model.info_a.model + 4), 0);
    ee_st32(ee_ptr(rec(4).model.info_a.model + 4), 45);
    Game_Player_Set();
    const std::string log = testing::internal::GetCapturedStderr();
    kx_log_set_quiet(true);
    for (int s = 0; s < 5; s++) EXPECT_EQ(rec(s).flags, 0) << s;
    EXPECT_NE(log.find("slot 0: unit type 21, variant 0, team 0 has no unit pack"), std::string::npos) << log;
    EXPECT_NE(log.find("slot 1: unit type 1, variant 3"), std::string::npos);
    EXPECT_NE(log.find("slot 3: the model of type 6 is damaged"), std::string::npos);
    EXPECT_EQ(KxMdlTbl_adrs[0][6][0], 0u);
    EXPECT_EQ(PlayerModelTbl[0][7][0].list, 0u);
    PlayerMdlSet(unit(3, {6, 0, 0}));   // binds to nothing
    EXPECT_EQ(pl_mdl_work[3].model_record, 0u);
}

TEST_F(UnitLoad, AModelWithFewerPartsThanItsListsIsRefused) {
    configure({{0, 0, 0}});
    Game_Player_load();
    ASSERT_TRUE(run_queue());
    // Cut the model to 20 parts: a sound container, but short of type 0's lists.
    ee_st32(ee_ptr(rec(0).model.info_a.model + 4), 20);
    Game_Player_Set();
    EXPECT_EQ(rec(0).flags, 0);
    EXPECT_EQ(PlayerModelTbl[0][0][0].list, 0u);
}

// ---- motions ----------------------------------------------------------------------------

class MotionLoad : public UnitLoad {
protected:
    static MotionRecord& mrec(const ptr32<MotionRecord>& l, int v) { return l[v]; }
    // The unpacked motion file n at addr.
    static bool holds_motion(u32 addr, s32 file) { return memory_holds(addr, disc_bytes(file)); }
};

TEST_F(MotionLoad, GroundStageLoadsEachTypeAndVariantOnce) {
    Sys->space_stage = 0;
    configure({{7, 0, 0}, {8, 0, 1}, {7, 0, 1}, {0x21, 0, 0}, {0x20, 0, 0}, {0x30, 0, 0}});
    Game_Player_Motion_load();
    const u32 r7 = PlayerMotionTbl[7].addr, r8 = PlayerMotionTbl[8].addr;
    const u32 rb = ee_addr(&BrontarMotionTbl()[1]);
    char a7[32], a8[32], ab[32];
    std::snprintf(a7, sizeof a7, "call game_set(0x%x)", r7);
    std::snprintf(a8, sizeof a8, "call game_set(0x%x)", r8);
    std::snprintf(ab, sizeof ab, "call game_set(0x%x)", rb);
    // Types 7 and 8 share their files; slot 2 repeats slot 0's type and variant;
    // type 0x20 has no motions, battleships none of their own.
    const std::vector<std::string> want = {"call game_clr()", "meltp 287", a7, "meltp 479", a8, "meltp 479", ab, "meltp 654"};
    EXPECT_EQ(queued(kNames), want);
    EXPECT_EQ(Sys->motion_area, kBattleMotionArea);
    ASSERT_TRUE(run_queue());
    EXPECT_TRUE(holds_motion(kBattleMotionArea, 287));
    const u32 m7 = mrec(PlayerMotionTbl[7], 0).data, m8 = mrec(PlayerMotionTbl[8], 0).data;
    const u32 mb = BrontarMotionTbl()[1].data;
    // Each file behind the one before, its size rounded to whole sectors.
    auto behind = [](u32 at, s32 file) { return at + ((u32(disc_bytes(file).size()) + 2047) & ~2047u); };
    EXPECT_EQ(m7, behind(kBattleMotionArea, 287));
    EXPECT_TRUE(holds_motion(m7, 479));
    EXPECT_EQ(m8, behind(m7, 479));
    EXPECT_TRUE(holds_motion(m8, 479));
    EXPECT_EQ(mb, behind(m8, 479));
    EXPECT_TRUE(holds_motion(mb, 654));
    EXPECT_EQ(mrec(PlayerMotionTbl[7], 0).file, 479);
    EXPECT_EQ(mrec(SpacePlayerMotionTbl[7], 0).data, 0u);
}

TEST_F(MotionLoad, SpaceStageTakesTheSpaceTablesForMechsOnly) {
    Sys->space_stage = 1;
    configure({{3, 1, 0}, {0x29, 0, 1}});
    Game_Player_Motion_load();
    ASSERT_TRUE(run_queue());
    EXPECT_TRUE(holds_motion(kBattleMotionArea, 337));
    const u32 m = mrec(SpacePlayerMotionTbl[3], 1).data;
    EXPECT_TRUE(holds_motion(m, 492 + 3));
    EXPECT_EQ(mrec(PlayerMotionTbl[3], 1).data, 0u);
    EXPECT_TRUE(holds_motion(BrontarMotionTbl()[9].data, 659));   // the ground file
}

TEST_F(MotionLoad, StandbyScenesLoadTheirOwnFilesWithoutTheCommonOne) {
    configure({{0, 2, 0}, {0x25, 0, 0}}, true);
    Demo_Player_Motion_load();
    const std::vector<std::string> got = queued(kNames);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "call demo_clr()");
    EXPECT_EQ(got[2], "meltp 512");
    EXPECT_EQ(got[4], "meltp 657");
    ASSERT_TRUE(run_queue());
    EXPECT_EQ(mrec(DemoPlayerMotionTbl[0], 2).data, kStandbyMotionArea);
    EXPECT_TRUE(holds_motion(kStandbyMotionArea, 512));
    EXPECT_TRUE(holds_motion(BrontarMotionTbl()[5].data, 657));
    EXPECT_LE(MeltFileEndAdrs, load_region_end(kStandbyMotionArea));
}

}  // namespace
