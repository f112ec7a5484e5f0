// The start-up, stage, enemy, effect, cockpit, icon, face, result, campaign
// and game-over loaders on the test disc: what they queue, where the files
// land and what the set routines bind.
#include "battle/stage_model_tbl.h"
#include "battle/one_work.h"
#include "engine/stage_slot.h"
#include "engine/util.h"
#include "opponents/em_mot.h"
#include "opponents/enemy_model_tbl.h"
#include "services/battle_loaders.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/tim2_write.h"
#include "weapons/vari_model_tbl.h"
#include "world/stage.h"
#include "opponents/em_kx_set1st.h"

using namespace kxtools;

namespace {

// Gives the queued background calls the short names used in the expected queue lines, such as
// "call em_clr(0x2)". The tests compare those lines as whole strings, so a name changed here must
// change in every expected list too.
const std::vector<LoaderTest::Named> kNames = {
    {&bg_call<stg_load_adrs_set>, "stg_set"},
    {&bg_call<PackFileEndAdrsInit>, "ends_init"},
    {&bg_call<em_load_adrs_set>, "em_set"},
    {&bg_call<em_load_adrs_clr>, "em_clr"},
    {&bg_call<EmMotInit>, "EmMotInit"},
    {&bg_call<Result_Kx_Set>, "Result_Kx_Set"},
};

// Fixture for the loader tests. Its helpers follow the chain that a set routine builds, from table
// entry to list to info record to part, so a test can compare the end of the chain with the record
// it expects.
class BattleLoad : public LoaderTest {
protected:
    // The part record the model info record at word j of list i of a table
    // entry's lists names.
    static u32 bound_part(const MdlTblEntry& e, int i, int j) {
        // The work starts zeroed, so an entry that binds nothing reads back as 0 and not as a
        // stale address. Going through WorkModelSet tests the lists by the route an object's work
        // takes, not just by the words stored in them.
        ObjWork w{};
        WorkModelSet(&w, &e, i, j);
        return w.mdl_part ? ee_as<ModelInfo>(w.mdl_part)->part_a : 0;
    }
    // Address 0 marks an empty list entry. Turning it into a null pointer lets a test stop on the
    // missing record before it reads the record's fields.
    static const ModelInfo* info_at(u32 addr) { return addr ? ee_as<ModelInfo>(addr) : nullptr; }
};

// These three loaders need no run_queue(): their files are compared in memory straight after the
// calls. Binding is a second step, done by Game_Effect_Set() once the group records hold their
// addresses.
TEST_F(BattleLoad, StartUpDataAndTheEffectGroups) {
    Basic_load();
    Effect_Block_load();
    Game_HitData_load();
    EXPECT_TRUE(memory_holds(kBasicTextureArea, disc_bytes(kBasicTextureFile)));
    EXPECT_TRUE(memory_holds(kHitCollisionArea, disc_bytes(kHitPackFile, 0)));
    EXPECT_TRUE(memory_holds(kHitAttackArea, disc_bytes(kHitPackFile, 1)));
    EXPECT_EQ(hit_load_adrs_tbl[1], kHitAttackArea);

    // Group 0 brings textures alone, groups 1 and 2 bring models as well, and the last two bring
    // nothing. The later checks rest on this: bound parts come from groups 1 and 2, and texture
    // lookups in group 3 give 0.
    const u32 flags[kEffectGroups] = {EFCT_LOADED, EFCT_LOADED | EFCT_MODEL, EFCT_LOADED | EFCT_MODEL, 0, 0};
    for (int g = 0; g < kEffectGroups; g++) EXPECT_EQ(EfctMdlTbl()[g].flags, flags[g]) << g;
    // Models one behind the other from their area, textures likewise.
    EXPECT_EQ(EfctMdlTbl()[1].model, kEffectModelArea);
    // File 21 is the model of group 1, so group 2's model starts sectors(size of file 21) past the
    // area's start. Group 0 has no model and takes no room here, though its texture does come
    // first in the texture area.
    EXPECT_EQ(EfctMdlTbl()[2].model, kEffectModelArea + sectors(disc_bytes(21).size()));
    EXPECT_EQ(EfctMdlTbl()[0].texture, kEffectTextureArea);
    EXPECT_EQ(EfctMdlTbl()[1].texture, kEffectTextureArea + sectors(disc_bytes(59).size()));
    EXPECT_TRUE(memory_holds(EfctMdlTbl()[2].texture, disc_bytes(60)));

    next_frame();
    Game_Effect_Set();
    // The effect lists have two levels: entry 0 of the table points at the top array, and word l
    // of that array points at list l. Both levels hold emulated addresses, hence the ee_addr()
    // around the host pointers.
    EXPECT_EQ(VariModelTbl()[0].list, ee_addr(efct_model_top()));
    for (int l = 0; l < kEffectLists; l++) EXPECT_EQ(efct_model_top()[l], ee_addr(efct_model_list(l)));
    const EfctMdlRecord& g1 = EfctMdlTbl()[1];
    const EfctMdlRecord& g2 = EfctMdlTbl()[2];
    // Each case names a list entry and the group part it must lead to. For example, entry 84 of
    // list 0 must reach part 2 of group 1, and its info record must carry kind 17, part number 2
    // and code 1.
    struct Case {
        int list, entry;
        const EfctMdlRecord* group;
        int part;
    } cases[] = {{0, 81, &g1, 0}, {0, 84, &g1, 2}, {2, 5, &g1, 3}, {0, 91, &g1, 12},
                 {1, 71, &g2, 0}, {1, 163, &g2, 9}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " entry " << c.entry);
        EXPECT_EQ(bound_part(VariModelTbl()[0], c.list, c.entry), ee_addr(&c.group->parts[c.part]));
        const ModelInfo* mi = info_at(efct_model_list(c.list)[c.entry]);
        ASSERT_NE(mi, nullptr);
        EXPECT_EQ(mi->kind, c.group == &g1 ? 17 : 19);
        EXPECT_EQ(mi->part_no, c.part);
        EXPECT_EQ(mi->code, 1);
    }
    // Entry 80 lies just before entry 81, which holds part 0 of group 1. It must stay 0, since a
    // part placed one entry too low would show up here.
    EXPECT_EQ(efct_model_list(0)[80], 0u);
    // Texture records: five of group 0's pack, one of each model's.
    for (s32 t = 0; t < 5; t++) EXPECT_NE(GetEfctTex(t), 0u) << t;
    // The high half of the number picks the group and the low half the picture. So 0x00005 asks
    // for a sixth picture of group 0, which has five, and 0x10000 asks for the first picture of
    // group 1. A picture or group that is not there gives 0.
    EXPECT_EQ(GetEfctTex(0x00005), 0u);
    EXPECT_NE(GetEfctTex(0x10000), 0u);
    EXPECT_NE(GetEfctTex(0x20000), 0u);
    EXPECT_EQ(GetEfctTex(0x30000), 0u);
    EXPECT_EQ(GetEfctTex(0x70000), 0u);
    EXPECT_EQ(ee_as<VramW>(GetEfctTex(0x00001))->width, 256);
}

TEST_F(BattleLoad, StagePackFillsTheSlotsAndBindsTheSetObjects) {
    Sys->stage_no = 1;
    Sys->space_stage = 0;
    Game_Stage_load();
    // The address call is queued behind the pack, so the tables and slots get their addresses
    // after the pack has been read. The reverse order would work from whatever the area held
    // before.
    const std::vector<std::string> want = {"pack 339", "call stg_set()"};
    EXPECT_EQ(queued(kNames), want);
    // The stream size is written when the load is queued, before any data arrives. The same check
    // after run_queue() shows that reading the pack leaves the word alone.
    EXPECT_EQ(ee_ld32(ee_ptr(kStageMovieControl + 4)), kStageStreamBytes);
    ASSERT_TRUE(run_queue());
    EXPECT_EQ(stage_load_adrs_tbl[0], kStageModelArea);
    EXPECT_EQ(stage_load_adrs_tbl[5], kStageTextureArea);
    EXPECT_EQ(stage_load_adrs_tbl[10], kStageFloorArea);
    EXPECT_EQ(stage_load_adrs_tbl[11], kStageStreamArea);
    EXPECT_EQ(ee_ld32(ee_ptr(kStageMovieControl + 4)), kStageStreamBytes);
    EXPECT_TRUE(memory_holds(kStageStreamArea, disc_bytes(339, 11)));
    EXPECT_EQ(disc_bytes(339, 11).size(), kStageStreamBytes);
    EXPECT_TRUE(memory_holds(kStageFloorArea, disc_bytes(339, 10)));
    // Entry k goes to slot {0, 1, 2, 4, 3}[k]; stage 1 has no entry 2.
    EXPECT_EQ(stage_slot(0)->slot_model, stage_load_adrs_tbl[0]);
    // The order crosses over at the end: model entry 3 goes to slot 4, and model entry 4 goes to
    // slot 3. Code that takes the entry number for the slot number would swap the set objects with
    // a drawn slot.
    EXPECT_EQ(stage_slot(4)->slot_model, stage_load_adrs_tbl[3]);
    EXPECT_EQ(stage_slot(3)->slot_model, stage_load_adrs_tbl[4]);
    // The textures of model entry k stand five places further on in the address table, so entry 4,
    // which fills slot 3, has its textures at 9.
    EXPECT_EQ(stage_slot(3)->slot_textures, stage_load_adrs_tbl[9]);
    EXPECT_EQ(stage_slot(2)->slot_loaded, 0);

    next_frame();
    Game_Stage_Set();
    EXPECT_EQ(stage_slot(0)->slot_loaded, 1);
    EXPECT_EQ(stage_slot(0)->head.part_count, stage_model_parts(1, 0));
    EXPECT_NE(stage_slot(0)->textures[0], 0u);
    EXPECT_NE(stage_slot(0)->textures[1], 0u);   // entry 5 holds two pictures
    EXPECT_EQ(stage_slot(0)->textures[2], 0u);
    EXPECT_EQ(stage_slot(3)->slot_loaded, 1);
    EXPECT_NE(stage_slot(3)->textures[0], 0u);
    // Slot 4 is the set objects: not drawn, its parts in the stage's object list.
    const StageSlot* s4 = stage_slot(4);
    EXPECT_EQ(s4->slot_loaded, 0);
    const int n = stage_model_parts(1, 3);
    EXPECT_EQ(s4->head.part_count, n);
    EXPECT_EQ(StageModelTbl()[1].list, ee_addr(St_model_top()));
    EXPECT_EQ(St_model_top()[3], ee_addr(St_model_base3()));
    // The stage table is reached by stage number and then by list 3, which matches pack entry 3
    // and not slot 4. Each word p of that list must lead to part p held in the slot.
    for (int p = 0; p < n; p++) {
        EXPECT_EQ(bound_part(StageModelTbl()[1], 3, p), ee_addr(&s4->parts[p]));
        EXPECT_EQ(info_at(St_model_base3()[p])->kind, 0x12);
        EXPECT_EQ(info_at(St_model_base3()[p])->code, 2);
    }
    // The word behind the last part must be 0. It ends the list, so a stage with fewer parts must
    // not leave older entries showing behind its own.
    EXPECT_EQ(St_model_base3()[n], 0u);
}

TEST_F(BattleLoad, StageEdgeCases) {
    // The pack of stage `pack` set up as stage `stage`: the set routine's
    // rules go by the stage being played.
    struct Case {
        s32 pack, stage;
        u8 space;
        s16 drawn[5];   // slots 0 to 4 after the set routine
    } cases[] = {
        {0, 0, 0, {1, 0, 0, 0, 0}},    // entries 1 to 4 empty: only slot 0
        {2, 2, 0, {1, 1, 1, 1, 0}},
        {2, 12, 1, {1, 1, 0, 1, 0}},   // a space stage: slot 2 set up but not drawn
        {2, 10, 1, {1, 1, 1, 1, 0}},   // ... except on space stage 10
        {10, 10, 0, {1, 1, 0, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " stage " << c.stage << " space " << int(c.space));
        // The slots are cleared for every case because a flag left by the case before would look
        // like a drawn slot. Texture memory is started afresh below for the same reason, so that
        // one case does not use up the room of the next.
        for (int s = 0; s < kStageSlotCount; s++) std::memset(stage_slot(s), 0, sizeof(StageSlot));
        next_frame();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        Sys->stage_no = u8(c.pack);
        Game_Stage_load();
        ASSERT_TRUE(run_queue());
        // The stage number changes between load and set. Pack 2 is read as stage 2 and then set up
        // as stage 12 or 10, so the same data meets different drawing rules and any difference in
        // the flags comes from the stage number.
        Sys->stage_no = u8(c.stage);
        Sys->space_stage = c.space;
        Game_Stage_Set();
        for (int s = 0; s < kStageSlotCount; s++) EXPECT_EQ(stage_slot(s)->slot_loaded, c.drawn[s]) << "slot " << s;
        // The part count is checked even where slot 2 is not drawn. That tells a slot which was
        // set up and held back from one that was never filled.
        if (stage_has_entry(c.pack, 2)) {
            EXPECT_EQ(stage_slot(2)->head.part_count, stage_model_parts(c.pack, 2));
        }
    }
    Sys->space_stage = 0;
    // Stage 2 has no picture stream but a twelfth entry: it goes behind the floor data.
    Sys->stage_no = 2;
    Game_Stage_load();
    ASSERT_TRUE(run_queue());
    EXPECT_EQ(ee_ld32(ee_ptr(kStageMovieControl + 4)), 0u);
    // The address of entry 11 depends on the stage. With a picture stream it is the fixed stream
    // area, as for stage 1; without one it follows the floor data, so it moves with the size of
    // entry 10.
    EXPECT_EQ(stage_load_adrs_tbl[11], kStageFloorArea + sectors(disc_bytes(340, 10).size()));
    EXPECT_TRUE(memory_holds(stage_load_adrs_tbl[11], disc_bytes(340, 11)));
}

// Every slot a stage pack fills is one its stage draws: slot 0 on the ground
// stages, slots 1 to 3 where the stage's hook activates them. Listed: on the
// space stages slot 0 is loaded for its texture pack alone (the stage
// effects' texture words), never activated and never drawn.
TEST_F(BattleLoad, EveryLoadedStageSlotIsActivatedByItsStage) {
    int loaded = 0;
    for (s32 stage = 0; stage < kStages; stage++) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        for (int s = 0; s < kStageSlotCount; s++) std::memset(stage_slot(s), 0, sizeof(StageSlot));
        next_frame();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        Sys->stage_no = u8(stage);
        // The mask has bits 12 to 16 set, which makes stages 12 to 16 the space stages. The shift
        // binds before the AND: stage 13 gives 0xf & 1 = 1, while stage 11 gives 0x3e & 1 = 0.
        Sys->space_stage = (0x1f000u >> stage & 1) ? 1 : 0;
        Game_Stage_load();
        ASSERT_TRUE(run_queue());
        Game_Stage_Set();
        Stage_init();
        // Slot 4 is left out because it holds the set objects, which are reached through the
        // object list and are not drawn as a slot.
        for (int s = 0; s < 4; s++) {
            const StageSlot* slot = stage_slot(s);
            if (!slot->slot_loaded) continue;
            loaded++;
            if (s == 0 && Sys->space_stage) {
                EXPECT_EQ(slot->slot_active, 0);
                EXPECT_NE(slot->textures[0], 0u) << "slot 0 of a space stage carries the effects' texture words";
                continue;
            }
            EXPECT_NE(slot->slot_active, 0) << "slot " << s << " is loaded but never drawn";
        }
    }
    // The loop skips slots that are not loaded, so it would pass without checking anything if no
    // pack filled a slot. This lower bound on the count rules that out.
    EXPECT_GT(loaded, 30);
    Sys->space_stage = 0;
}

TEST_F(BattleLoad, EnemyRecordsKeepTheirPositions) {
    Sys->stage_no = 5;   // kinds 0, 1, 3, 4
    Sys2->game_kind = 0;
    Game_EmModel_load();
    // A kind's pack is 189 plus the kind, so kinds 0, 1, 3 and 4 give 189, 190, 192 and 193. The
    // argument of em_clr is the record's position, which runs 0 to 3 without a gap, and each clear
    // comes before the pack that fills the record.
    const std::vector<std::string> want = {"call ends_init()", "call em_set()", "call em_clr(0x0)", "pack 189",
                                           "call em_clr(0x1)", "pack 190", "call em_clr(0x2)", "pack 192",
                                           "call em_clr(0x3)", "pack 193"};
    EXPECT_EQ(queued(kNames), want);
    ASSERT_TRUE(run_queue());
    EmMdlRecord* r = EmMdlTbl();
    EXPECT_EQ(r[0].flag, 1);
    EXPECT_EQ(r[1].flag, 1);
    EXPECT_EQ(r[2].slot, 2);
    EXPECT_EQ(r[3].kind, 4);
    EXPECT_EQ(r[0].model, kEnemyModelArea);
    EXPECT_EQ(r[0].texture, kEnemyTextureArea);
    // Models are packed in record order by the size of pack entry 0, and textures in their own
    // area by the size of entry 1. Record 2 therefore starts behind the models of packs 189 and
    // 190; the absent kind 2 takes no room.
    EXPECT_EQ(r[2].model, kEnemyModelArea + sectors(disc_bytes(189, 0).size()) + sectors(disc_bytes(190, 0).size()));
    EXPECT_EQ(r[3].texture, r[2].texture + sectors(disc_bytes(192, 1).size()));
    EXPECT_TRUE(memory_holds(r[3].texture, disc_bytes(193, 1)));

    Game_EmModel_Set();
    // Both tables are indexed by kind, while the records are indexed by position. Kind 4 therefore
    // names slot 3, kind 3 leads to the parts of record 2, and the absent kind 2 has no list. The
    // entry behind the last kind ends the table with file -1.
    for (MdlTblEntry* t : {EnemyModelTbl(), SbyEnemyModelTbl()}) {
        EXPECT_EQ(t[0].list, ee_addr(&r[0].list_ptr));
        EXPECT_EQ(t[4].slot, 3);
        EXPECT_EQ(t[2].list, 0u);
        EXPECT_EQ(t[kEnemyKinds].file[0], -1);
        EXPECT_EQ(bound_part(t[3], 0, 6), ee_addr(&r[2].pmf.parts[6]));
    }
    EXPECT_EQ(r[2].info[6].kind, 0x10);
    EXPECT_EQ(r[2].info[6].slot, 2);
    EXPECT_EQ(em_mdl_record(0), ee_addr(&r[0].pmf));
    EXPECT_EQ(r[3].pmf.info.picture_count, 1);

    // A stage with one kind leaves the other records empty.
    BgLoadInit();
    Sys->stage_no = 8;   // kind 3 alone
    Game_EmModel_load();
    ASSERT_TRUE(run_queue());
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[1].flag, 0);
    EXPECT_EQ(em_mdl_record(1), 0u);
}

TEST_F(BattleLoad, EnemyKindsOfTheCampaignAndTheStandbyScenes) {
    // Entries of -1 are passed over. Two kinds remain, so the queue holds the two opening calls
    // and then a clear and a pack for each, six lines in all; kind 9 gives pack 189 + 9 = 198.
    static const s8 mission[4] = {-1, 9, -1, 0};
    EmZkLoadPtr = mission;
    Sys2->game_kind = 2;
    Game_EmModel_load();
    std::vector<std::string> got = queued(kNames);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[3], "pack 198");
    EXPECT_EQ(got[5], "pack 189");
    // The pointer is global and leads to this test's own table, so it is reset before the stand-by
    // part starts.
    EmZkLoadPtr = nullptr;
    BgLoadInit();

    // Kind 6 in a stand-by scene brings the enemy motion file.
    const s8 cast[4] = {3, -1, 6, -1};
    std::memcpy(Sys->demo_enemy, cast, 4);
    Demo_EmModel_load();
    got = queued(kNames);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[6], "file 52 -> 0x01d5ec00");
    EXPECT_EQ(got[7], "call EmMotInit(0x1d5ec00)");
    EXPECT_EQ(Sys->em_motion, kStandbyEnemyMotion);
    ASSERT_TRUE(run_queue());
    // The offset table is relocated in place (up to its 0 word); the key lists stay as loaded.
    const std::vector<u8> motion = disc_bytes(kEnemyMotionFile);
    // The first word of the file is the offset of the first key list, counted from the start of
    // the file. After EmMotInit the same word must hold an address: load address plus offset.
    u32 first = 0;
    std::memcpy(&first, motion.data(), 4);
    EXPECT_EQ(ee_ld32(ee_ptr(kStandbyEnemyMotion)), kStandbyEnemyMotion + first);
    EXPECT_TRUE(memory_holds(kStandbyEnemyMotion + first, std::vector<u8>(motion.begin() + first, motion.end())));
    BgLoadInit();
    // Replacing kind 6 with kind 5 keeps the number of enemies the same, so the two lines that
    // disappear are exactly the motion file and its EmMotInit call.
    Sys->demo_enemy[2] = 5;
    Demo_EmModel_load();
    EXPECT_EQ(queued(kNames).size(), 6u);
}

TEST_F(BattleLoad, CockpitPackByGameKindAndTutorial) {
    // The tutorial flag outranks the game kind: kinds 4 and 2 both get pack 722 with it set, while
    // without it kind 4 gets 414 and kind 0 gets 711.
    struct Case {
        u8 kind, tutorial;
        const char* pack;
    } cases[] = {{0, 0, "pack 711"}, {4, 0, "pack 414"}, {4, 1, "pack 722"}, {2, 1, "pack 722"}};
    for (auto& c : cases) {
        BgLoadInit();
        Sys2->game_kind = c.kind;
        Sys->tutorial = c.tutorial;
        Game_Cockpit_load();
        EXPECT_EQ(queued(kNames), std::vector<std::string>{c.pack}) << int(c.kind) << " " << int(c.tutorial);
    }
    BgLoadInit();
    Sys2->game_kind = 0;
    Sys->tutorial = 0;
    Game_Cockpit_load();
    ASSERT_TRUE(run_queue());
    EXPECT_EQ(ckpt_load_adrs_tbl[0], kCockpitTextureArea);
    EXPECT_TRUE(memory_holds(kCockpitDataArea, disc_bytes(kCockpitPack - 0, 1)));
    Game_Cockpit_Set();
    for (int w = 0; w < 3; w++) EXPECT_NE(cockpit_texture(w), 0u) << w;
    EXPECT_EQ(cockpit_texture(3), 0u);
    EXPECT_EQ(ee_as<VramW>(cockpit_texture(1))->height, 96);   // the radar and emblem picture
    Cock_vdp_clr();
    for (int w = 0; w < kCockpitTexWords; w++) EXPECT_EQ(cockpit_texture(w), 0u);
}

TEST_F(BattleLoad, ACockpitPackOfMorePicturesKeepsToItsFourWords) {
    std::vector<std::vector<u8>> pics;
    for (int i = 0; i < 6; i++) pics.push_back(tim2_write(tim2_pattern(TIM2_16, 16, 8 + 8 * i)));
    const std::vector<u8> pack = tim2_pack_write(pics);
    std::memcpy(ee_ptr(kCockpitTextureArea), pack.data(), pack.size());
    ckpt_load_adrs_tbl[0] = kCockpitTextureArea;
    // Words 4 to 7 belong to the weapon icons and faces, so they get marker values first, 0x4444
    // for word 4. The pack holds six pictures; if all were bound, the fifth and sixth would
    // overwrite words 4 and 5.
    for (int w = 4; w < 8; w++) cockpit_texture_set(w, 0x1111u * u32(w));
    Game_Cockpit_Set();
    for (int w = 0; w < 4; w++) EXPECT_NE(cockpit_texture(w), 0u) << w;
    for (int w = 4; w < 8; w++) EXPECT_EQ(cockpit_texture(w), 0x1111u * u32(w)) << w;
}

TEST_F(BattleLoad, WeaponIconSets) {
    // Seat 0 (player 0) and seat 2 (player 1), ground choices.
    auto seats = [](u8 u0, u8 w0, u8 u2, u8 w2) {
        Sys2->pl_unit[0] = u0;
        Sys2->pl_variant[0] = 1;
        Sys2->pl_weapon[0] = w0;
        Sys2->pl_unit[2] = u2;
        Sys2->pl_variant[2] = 0;
        Sys2->pl_weapon[2] = w2;
    };
    auto file_line = [](int file, u32 at) {
        char m[48];
        std::snprintf(m, sizeof m, "file %d -> 0x%08x", file, at);
        return std::string(m);
    };
    const u32 icon = kWeaponIconArea;
    // A second icon set starts behind the first, by the size of the first set's file. This holds
    // only when the first set has a file; otherwise the second set starts at the area itself.
    const u32 after = icon + sectors(disc_bytes(load_data_tbl[4][1].icon[1]).size());
    struct Case {
        const char* name;
        u8 dual, kind, partner, u0, w0, u2, w2;
        std::vector<std::string> want;
        u32 word4, word5;
    } cases[] = {
        {"one set", 0, 0, 0, 4, 1, 3, 0, {file_line(load_data_tbl[4][1].icon[1], icon)}, icon, 0},
        {"two players", 1, 0, 0, 4, 1, 3, 0,
         {file_line(load_data_tbl[4][1].icon[1], icon), file_line(load_data_tbl[3][0].icon[0], after)}, icon, after},
        {"campaign without a partner", 0, 2, 127, 4, 1, 3, 0, {file_line(load_data_tbl[4][1].icon[1], icon)}, icon, 0},
        {"campaign with a partner", 0, 2, 3, 4, 1, 3, 0,
         {file_line(load_data_tbl[4][1].icon[1], icon), file_line(load_data_tbl[3][0].icon[0], after)}, icon, after},
        {"an empty seat is passed over", 1, 0, 0, 0xff, 0, 3, 0, {file_line(load_data_tbl[3][0].icon[0], icon)}, icon, 0},
        {"icon file 0 counts the set", 1, 0, 0, 0x12, 1, 3, 0, {file_line(load_data_tbl[3][0].icon[0], icon)}, 0, icon},
    };
    // The last case needs a choice without an icon file. If the table gained one here, that case
    // would no longer test what its name says, so the test stops.
    ASSERT_EQ(load_data_tbl[0x12][1].icon[1], 0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        BgLoadInit();
        Sys->dual_play = c.dual;
        Sys2->game_kind = c.kind;
        Sys2->local_slot = 0;
        Sys->stage_kind = 0;
        OneWork.mission_no = 5;
        OneWork.faction = 0;
        MisnConvTblR[5].change_index = c.partner;
        seats(c.u0, c.w0, c.u2, c.w2);
        Game_WpnIcon_load();
        EXPECT_EQ(queued(kNames), c.want);
        EXPECT_EQ(cock_load_adrs_tbl[4], c.word4);
        EXPECT_EQ(cock_load_adrs_tbl[5], c.word5);
    }
    // The second player's choice of the stage kind.
    BgLoadInit();
    Sys->dual_play = 0;
    Sys2->game_kind = 0;
    Sys2->local_slot = 1;
    Sys->stage_kind = 1;
    Sys2->pl_unit[3] = 5;
    Sys2->pl_variant[3] = 0;
    Sys2->pl_weapon[3] = 0;
    Game_WpnIcon_load();
    EXPECT_EQ(queued(kNames), std::vector<std::string>{file_line(load_data_tbl[5][0].icon[0], icon)});
    ASSERT_TRUE(run_queue());
    Game_WpnIcon_Set();
    EXPECT_NE(cockpit_texture(4), 0u);
    EXPECT_EQ(cockpit_texture(5), 0u);

    // Two players from slot 1: seats 2 and 4 (the choices do not wrap to
    // seat 0); from slot 3 the seat after 6 lies beyond the four players.
    for (s32 local : {1, 3}) {
        SCOPED_TRACE(local);
        BgLoadInit();
        Sys->dual_play = 1;
        Sys->stage_kind = 0;
        Sys2->local_slot = s8(local);
        // Every seat is first marked empty, so a set can come only from the seats filled below.
        // Seat 0 then gets a valid choice as bait: an index that wrapped round would queue its
        // file and fail the comparison.
        std::memset(Sys2->pl_unit, 0xff, sizeof Sys2->pl_unit);
        Sys2->pl_unit[0] = 4;                       // seat 0: must not be read
        Sys2->pl_variant[0] = 1;
        Sys2->pl_weapon[0] = 1;
        Sys2->pl_unit[2 * local] = 3;
        Sys2->pl_variant[2 * local] = 0;
        Sys2->pl_weapon[2 * local] = 0;
        if (local == 1) {
            Sys2->pl_unit[4] = 5;
            Sys2->pl_variant[4] = 0;
            Sys2->pl_weapon[4] = 0;
        }
        Game_WpnIcon_load();
        std::vector<std::string> want = {file_line(load_data_tbl[3][0].icon[0], icon)};
        if (local == 1)
            want.push_back(file_line(load_data_tbl[5][0].icon[0],
                                     icon + sectors(disc_bytes(load_data_tbl[3][0].icon[0]).size())));
        EXPECT_EQ(queued(kNames), want);
    }
}

TEST_F(BattleLoad, ArcadeAndCampaignFaces) {
    Sys2->game_kind = 0;
    Sys2->local_slot = 1;
    Sys2->pl_side[1] = 1;
    Sys->face_no[1] = 5;   // the local slot's face
    Sys->side_face[1] = 9;
    Game_Face_load();
    // The local slot's face 5 comes first and the side's face 9 follows it, so the second address
    // depends on the size of the first file.
    const u32 second = kFaceArea + sectors(disc_bytes(arcade_face_tbl[5]).size());
    EXPECT_EQ(cock_load_adrs_tbl[6], kFaceArea);
    EXPECT_EQ(cock_load_adrs_tbl[7], second);
    ASSERT_TRUE(run_queue());
    EXPECT_TRUE(memory_holds(second, disc_bytes(arcade_face_tbl[9])));
    Game_Face_Set();
    EXPECT_NE(cockpit_texture(6), 0u);
    EXPECT_NE(cockpit_texture(7), 0u);
    EXPECT_EQ(ee_as<VramW>(cockpit_texture(6))->own_clut, 0);   // the shared CLUT areas

    // No face: nothing queued; the campaign loads its faces itself.
    Sys->face_no[1] = 0;
    Sys->side_face[1] = 0;
    Game_Face_load();
    EXPECT_EQ(BgLoadStatus(), 0);
    Sys2->game_kind = 2;
    Sys->face_no[1] = 5;   // the local slot's face
    Game_Face_load();
    EXPECT_EQ(BgLoadStatus(), 0);

    // The list mixes a repeated id, the "no face" id 0 and an empty -1 with three real faces. Load
    // addresses keep the positions of this list, while the texture records are found by face id.
    const s8 ids[6] = {3, 3, 0, 7, -1, 27};
    Campaign_Face_load(ids);
    // A queued face is marked with 1 until Campaign_Face_Set() gives it a real record.
    // Bv_GetFaceTex must report the mark as no texture, because 1 is not an address that can be
    // used.
    EXPECT_EQ(face_data_ptr[3], 1u);
    EXPECT_EQ(Bv_GetFaceTex(3), 0u);   // not set up yet
    EXPECT_EQ(face_load_adrs[0], kFaceArea);
    EXPECT_EQ(face_load_adrs[1], 0u);   // the repeated id is loaded once
    // Id 7 stands at position 3 but is the second file loaded. The repeated 3 and the 0 before it
    // take no room, so it starts directly behind the file of id 3.
    EXPECT_EQ(face_load_adrs[3], kFaceArea + sectors(disc_bytes(face_load_tbl[3]).size()));
    ASSERT_TRUE(run_queue());
    Campaign_Face_Set(ids);
    for (int id : {3, 7, 27}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Bv_GetFaceTex(id), ee_addr(&face_tex_data()[id]));
        EXPECT_EQ(face_tex_data()[id].tbp, kVramAreaBlock);
    }
    EXPECT_EQ(face_tex_data()[27].pixels, face_load_adrs[5] + 64);
    EXPECT_EQ(Bv_GetFaceTex(0), 0u);
    EXPECT_EQ(Bv_GetFaceTex(40), 0u);
}

TEST_F(BattleLoad, ResultPicturesWinConditionAndGameOver) {
    const s8 types[4] = {0x04, -1, 0x21, 0x33};
    Result_Kx_load(types);
    // The type -1 takes neither space nor a record, so the file of type 0x21 follows that of type
    // 0x04 directly.
    const u32 a1 = kResultPictureArea + sectors(disc_bytes(542).size());
    const u32 a2 = a1 + sectors(disc_bytes(543).size());
    char l0[40], l1[40], l2[40];
    std::snprintf(l0, sizeof l0, "file 542 -> 0x%08x", kResultPictureArea);
    std::snprintf(l1, sizeof l1, "file 543 -> 0x%08x", a1);
    std::snprintf(l2, sizeof l2, "file 544 -> 0x%08x", a2);
    EXPECT_EQ(queued(kNames), (std::vector<std::string>{l0, l1, l2, "call Result_Kx_Set()"}));
    ASSERT_TRUE(run_queue());
    // The lookup table is indexed by type, while the records are filled in the order the pictures
    // were loaded. Type 0x33 stands fourth in the list but gets record 2, because the -1 was
    // passed over.
    EXPECT_EQ(Ranking_miniKX[0x04], ee_addr(&Rslt_Kx_VData()[0]));
    EXPECT_EQ(Ranking_miniKX[0x21], ee_addr(&Rslt_Kx_VData()[1]));
    EXPECT_EQ(Ranking_miniKX[0x33], ee_addr(&Rslt_Kx_VData()[2]));
    EXPECT_EQ(Rslt_Kx_VData()[2].pixels, a2 + 64);

    struct Win {
        s16 mission;
        s8 faction;
        s32 file;
    } wins[] = {{5, 0, 697}, {3, 0, 698}, {10, 0, 699}, {20, 0, 700}, {102, 0, 701},
                {1, 1, 702}, {18, 1, 703}, {34, 1, 704}, {52, 1, 705}, {94, 1, 706}};
    for (auto& w : wins) {
        BgLoadInit();
        Win_condition_load(w.mission, w.faction);
        char line[40];
        std::snprintf(line, sizeof line, "file %d -> 0x%08x", w.file, kWinConditionArea);
        EXPECT_EQ(queued(kNames)[0], line) << w.mission << " " << int(w.faction);
    }
    next_frame();
    ASSERT_TRUE(run_queue());
    EXPECT_TRUE(memory_holds(kWinConditionArea, disc_bytes(706, -1, 0)));
    EXPECT_NE(WinCondition_texture, 0u);

    // Argument 2 queues nothing, while argument 1 queues the picture. The status is checked in
    // between, so the queue line that follows must come from the second call.
    TGS_GameOverLoad(2);
    EXPECT_EQ(BgLoadStatus(), 0);
    TGS_GameOverLoad(1);
    EXPECT_EQ(queued(kNames)[0], "melt 686 -> 0x00f55800");
    ASSERT_TRUE(run_queue());
    EXPECT_TRUE(memory_holds(kGameOverArea, disc_bytes(kGameOverFile)));
    EXPECT_EQ(ee_as<VramW>(cockpit_texture(0))->width, 512);   // the whole-screen game-over sheet
}

TEST_F(BattleLoad, LanguagePictureFollowsTheLanguage) {
    Sys->language = 3;
    Basic_Reload_load();
    EXPECT_EQ(queued(kNames)[0], "melt 772 -> 0x00cd3800");
    ASSERT_TRUE(run_queue());
    // The language number is also the version of the picture to expect: the last argument 3
    // matches Sys->language set above. The queue line cannot show this, since it names just the
    // file and the address.
    EXPECT_TRUE(memory_holds(kBasicPictureArea, disc_bytes(kBasicPictureFile, -1, 3)));
    Basic_Reload_set();
    EXPECT_EQ(Ps2_w->tex_state.level_count, 1u);
    EXPECT_EQ(ee_as<VramW>(Ps2_w->tex_state.level[0])->height, 128);   // the language basic picture
}

}  // namespace
