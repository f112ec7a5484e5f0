/*
 * Brings battle data into console memory and turns it into textures and model tables. The load
 * functions choose files and destinations, many through the background reader; the matching Set
 * functions later check models, upload textures and fill the tables. A Set must run after its load
 * has finished, as the address tables below carry the outcome between them, and a stage, icon or
 * face address of 0 stands for nothing loaded. Functions passed to BgFunc take their turn among
 * the queued reads where one step needs the result of the read before it, as with enemy packs laid
 * one behind another.
 */
#include "services/battle_loaders.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "battle/one_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/em_mot.h"
#include "platform/log.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/load_map.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "opponents/em_kx_set1st.h"

// Entries 0-4 are the stage models, 5-9 their texture packs, kStageFloorEntry the floor and 11 the
// stream data. Before the load it holds the start addresses, afterwards the address of each entry,
// with 0 for an absent one.
u32 stage_load_adrs_tbl[kStagePackEntries];
u32 em_load_adrs_tbl[2];
u32 hit_load_adrs_tbl[2];
u32 ckpt_load_adrs_tbl[2];
// Indexed like the cockpit textures: words 4 and 5 are the weapon icons, 6 and 7 the faces, and 0
// means no picture to set up.
u32 cock_load_adrs_tbl[8];
u32 ef_model_info_p;
u32 st_model_info_p;
// One word per face with three states: 0 not loaded, 1 loaded but not set up, anything else the
// address of its texture record.
u32 face_data_ptr[kFaces];
u32 face_load_adrs[6];
u32 Rslt_Kx_load_adrs[kResultTypes];
u32 Ranking_miniKX[kResultTypes];
u32 WinCondition_texture;

namespace {

// Game_Effect_Set stores into the lists at the positions these rows name without a check of its
// own, so a bad row in groups 1 and 2 has to stop the build.
static_assert([] {
    for (int g = 1; g < 3; g++) {
        const EffectModelRow& r = effect_model_data[g];
        if (r.first_part + r.part_count > kEffectParts) return false;
        for (int k = 0; k < r.part_count; k++)
            if (r.parts[k][1] >= kEffectLists || r.parts[k][0] >= kEffectListLength[r.parts[k][1]])
                return false;
    }
    return true;
}(), "an effect row names a part or list entry past its room");

u32 effect_model_bytes[kEffectGroups];   // size of each group's model file
u32 stage_model_end;                      // end of the stage models after the stage pack

// Texture record table of the pack uploads: room for every picture and level a
// pack header can name.
VramW* upload_table[kPackMaxEntries * kTim2MaxLevels];

u32 record_addr(const VramW* r) { return r ? ee_addr(r) : 0; }

// The room a loaded file at addr may take: up to the end of its load region.
u32 room_at(u32 addr) {
    // An end that is not above addr gives 0, so the unsigned subtraction cannot wrap to a huge
    // room.
    const u32 end = load_region_end(addr);
    return end > addr ? end - addr : 0;
}

// Uploads a texture pack (own CLUT pages, or the shared CLUT areas) and puts
// the first `room` texture records into words. Returns 1 when uploaded.
s32 pack_upload(u32 pack, bool own_clut, u32* words, s32 room, const char* what) {
    // The table is shared by the uploads and set-ups here; without the clear, records of an
    // earlier pack could be taken for this one's.
    std::memset(upload_table, 0, sizeof upload_table);
    Tim2PackInfo pi{};
    const s32 ok = own_clut ? cpTim2PackLoad(pack, upload_table, &pi) : cpTim2PackLoad2(pack, upload_table, &pi);
    if (!ok) {
        kx_log("loaders", "%s: the texture pack at 0x%08x was not uploaded", what, pack);
        return 0;
    }
    // There is one record per picture and level: 3 pictures with 2 levels give 6. A level count of
    // 0 counts as 1. A caller without words must pass a room of 0, or the loop below would write
    // through null.
    const s32 n = pi.count * (pi.levels > 0 ? pi.levels : 1);
    if (words && n > room) kx_log("loaders", "%s: %d texture records, only %d are kept", what, n, room);
    for (s32 i = 0; i < n && i < room; i++) words[i] = record_addr(upload_table[i]);
    return 1;
}

// A loaded model that a set-up may take: sound, with at most max_parts parts
// and at least min_parts.
bool model_ok(u32 model, u32 size, s32 min_parts, s32 max_parts, const char* what) {
    // The check comes before the part count is read, because cpPmfGetModelNum reads from the model
    // itself and a damaged one must not get that far.
    if (!model || !cpPmfCheck(model, size, max_parts)) {
        kx_log("loaders", "%s: the model of %s is damaged", what, archive_origin(model).c_str());
        return false;
    }
    if (s32(cpPmfGetModelNum(model)) < min_parts) {
        kx_log("loaders", "%s: the model of %s has %u parts, %d are needed", what, archive_origin(model).c_str(),
               cpPmfGetModelNum(model), min_parts);
        return false;
    }
    return true;
}

// Sets up a model with the general set-up, its texture records going to words.
bool general_setup(PmfInfo* info, PmfPart* parts, u32 model, u32 texture, u32* words, s32 room, const char* what) {
    if (cpPmfGetTextureUse(model) && !texture) {
        kx_log("loaders", "%s: a textured model without its texture pack", what);
        return false;
    }
    PmfInfo tmp{};
    // The picture count is needed below even when the caller does not want the info, so a local
    // one stands in.
    if (!info) info = &tmp;
    std::memset(upload_table, 0, sizeof upload_table);
    if (!cpPmfInitialize(upload_table, 0, info, parts, model, texture, 0)) {
        kx_log("loaders", "%s: the model at 0x%08x was not set up", what, model);
        return false;
    }
    const s32 n = info->picture_count * s32(info->levels ? info->levels : 1);
    if (words && n > room) kx_log("loaders", "%s: %d texture records, only %d are kept", what, n, room);
    for (s32 i = 0; i < n && i < room; i++) words[i] = record_addr(upload_table[i]);
    return true;
}

ModelInfo* next_info(u32* cursor, ModelInfo* pool, s32 pool_size) {
    const u32 begin = ee_addr(pool), end = begin + u32(pool_size) * u32(sizeof(ModelInfo));
    // The cursor is a console address into the pool. A cursor outside the pool, or one that has
    // reached its end, gives null and stays where it is, so callers stop filling their lists
    // instead of writing past the pool.
    if (*cursor < begin || *cursor >= end) return nullptr;
    ModelInfo* mi = ee_as<ModelInfo>(*cursor);
    *cursor += sizeof(ModelInfo);
    return mi;
}

// ---- enemies --------------------------------------------------------------------------------

void em_load(const s8* kinds, bool standby) {
    // The ends are reset and then set to the starts of the enemy areas, so the first pack goes to
    // the start of both. Both calls are queued because earlier queued packs may still be moving
    // the ends.
    BgFunc(bg_call<PackFileEndAdrsInit>, 0);
    BgFunc(bg_call<em_load_adrs_set>, 0);
    bool motion = false;
    for (s32 i = 0; i < kEnemyRecords; i++) {
        EmMdlRecord& r = EmMdlTbl()[i];
        // Without a kinds list every record gets -1 and so flag 0, which makes Game_EmModel_Set
        // and em_mdl_record pass it over.
        const s32 k = kinds ? kinds[i] : -1;
        if (k < 0 || k >= kEnemyKinds) {
            if (k >= kEnemyKinds) kx_log("loaders", "enemy record %d: no enemy kind %d", i, k);
            r.flag = 0;
            continue;
        }
        r.flag = 1;
        r.slot = u16(i);
        r.kind = u16(k);
        // Where this enemy goes is known only when the pack before it has been read, so the
        // addresses are taken in a queued call just ahead of the pack's own load. Done directly,
        // the records would all get the same start.
        BgFunc(bg_call<em_load_adrs_clr>, 1, i);
        BgPackFileLoad(em_pzz_data_tbl(k), em_load_adrs_tbl);
        if (enemy_kind_has_motion(k)) motion = true;
    }
    // One motion file serves the standby enemies, and it is read only when at least one chosen
    // kind has motion. EmMotInit is queued behind it because it works on the loaded data.
    if (standby && motion) {
        BgFileLoad(kEnemyMotionFile, kStandbyEnemyMotion);
        Sys->em_motion = kStandbyEnemyMotion;
        BgFunc(bg_call<EmMotInit>, 1, kStandbyEnemyMotion);
    }
}

// ---- stage ----------------------------------------------------------------------------------

s32 current_stage() {
    const s32 stage = Sys->stage_no;
    if (stage < kStages) return stage;
    kx_log("loaders", "no stage %d", stage);
    return -1;
}

// Size bound of stage pack entry k's model: up to the next model placed
// behind it, or the end of the models.
u32 stage_model_size(s32 k) {
    // With models at 0x1000, 0x3000 and 0x6000 and the end at 0x8000, the one at 0x3000 gets
    // 0x3000 bytes and the last 0x2000. Absent entries are 0, so they are never above the model's
    // address and do not shorten it.
    const u32 at = stage_load_adrs_tbl[k];
    u32 end = stage_model_end;
    for (s32 j = 0; j < 5; j++)
        if (stage_load_adrs_tbl[j] > at && stage_load_adrs_tbl[j] < end) end = stage_load_adrs_tbl[j];
    return end > at ? end - at : 0;
}

bool stage_setup(s32 slot, bool clear_textures) {
    StageSlot* s = stage_slot(slot);
    if (clear_textures) std::memset(s->textures, 0, sizeof s->textures);
    // Slot numbers and pack entries are in different orders; the entry is looked up because the
    // size bound is worked out from the pack's address table.
    s32 k = 0;
    while (k < 5 && ps2_stg_w_idx[k] != slot) k++;
    char what[32];
    std::snprintf(what, sizeof what, "stage slot %d", slot);
    if (!model_ok(s->slot_model, stage_model_size(k), 1, kStageParts, what)) return false;
    return general_setup(&s->head, s->parts, s->slot_model, s->slot_textures, s->textures, kStageTextureWords, what);
}

void win_condition_set() { WinCondition_texture = record_addr(cpTim2Load2(kWinConditionArea, 1, 0, nullptr)); }
void game_over_set() { cockpit_texture_set(0, record_addr(cpTim2Load2(kGameOverArea, 1, 0, nullptr))); }

}  // namespace

// ---- start-up -----------------------------------------------------------------------------------

void Basic_load() {
    // This load is a direct one, so the upload can follow at once. The texture records are not
    // kept.
    if (cpMeltFileLoad(kBasicTextureFile, kBasicTextureArea) > 0)
        pack_upload(kBasicTextureArea, true, nullptr, 0, "basic textures");
}

void Basic_Reload_load() { BgMeltFileLoad(kBasicPictureFile, kBasicPictureArea); }
void Basic_Reload_set() {
    if (!cpTim2Load(kBasicPictureArea, 1, 0)) kx_log("loaders", "the language basic picture was not uploaded");
}

void Effect_Block_load() {
    // Models and textures each have their own cursor, and every file starts where the one before
    // it in its area ended. The sizes returned by the direct loads move the cursors.
    u32 models = kEffectModelArea, textures = kEffectTextureArea;
    for (s32 i = 0; effect_model_data[i].id >= 0; i++) {
        if (i >= kEffectGroups) {
            kx_log("loaders", "effect rows past group %d are not loaded", kEffectGroups - 1);
            break;
        }
        const EffectModelRow& row = effect_model_data[i];
        EfctMdlRecord& g = EfctMdlTbl()[i];
        // A row without a texture file leaves its group unloaded, even if it names a model file.
        if (!row.texture_file) {
            g.flags = 0;
            continue;
        }
        g.flags = EFCT_LOADED;
        g.row = u32(i);
        g.texture = textures;
        textures += u32(cpFileLoad(row.texture_file, textures));
        if (row.model_file) {
            g.flags |= EFCT_MODEL;
            g.model = models;
            // The size is kept because Game_Effect_Set needs it as the bound for checking the
            // model.
            effect_model_bytes[i] = u32(cpFileLoad(row.model_file, models));
            models += effect_model_bytes[i];
        }
    }
}

void Game_HitData_load() {
    // Both entries get a destination of their own, so the attack block does not follow the
    // collision block. The load asks for two entries, which ends the run on a shorter pack before
    // AddHitOffset uses the blocks.
    hit_load_adrs_tbl[0] = kHitCollisionArea;
    hit_load_adrs_tbl[1] = kHitAttackArea;
    // Both blocks: collision (entry 0) and attack (entry 1).
    cpPackFileLoad(kHitPackFile, hit_load_adrs_tbl, 2, 2);
    AddHitOffset();
}

// ---- effects --------------------------------------------------------------------------------

u32* efct_model_list(s32 list) {
    EfctLists* l = efct_lists();
    switch (list) {
        case 0: return l->base1;
        case 1: return l->base2;
        case 2: return l->base3;
        default: return nullptr;
    }
}

void Game_Effect_Set() {
    EfctLists* l = efct_lists();
    // Lookups go through two levels: the model table entry points to the top list, and its words
    // point to the three base lists that are filled below.
    VariModelTbl()[0].list = ee_addr(l->top);
    for (s32 i = 0; i < kEffectLists; i++) l->top[i] = ee_addr(efct_model_list(i));
    std::memset(l->base1, 0, sizeof l->base1);
    std::memset(l->base2, 0, sizeof l->base2);
    std::memset(l->base3, 0, sizeof l->base3);
    // Starting the cursor over lets a repeated set-up use the same info pool again instead of
    // running out of it.
    ef_model_info_p = ee_addr(l->info);
    for (s32 i = 0; i < kEffectGroups; i++) {
        EfctMdlRecord& g = EfctMdlTbl()[i];
        if (!(g.flags & EFCT_LOADED)) continue;
        std::memset(g.tex, 0, sizeof g.tex);
        char what[32];
        std::snprintf(what, sizeof what, "effect group %d", i);
        // A group without a model is only a texture pack, uploaded with the shared CLUT areas;
        // there are no parts to enter in the lists.
        if (!(g.flags & EFCT_MODEL)) {
            pack_upload(g.texture, false, g.tex, kEffectTexWords, what);
            continue;
        }
        const EffectModelRow& row = effect_model_data[g.row < kEffectGroups ? g.row : 0];
        // The check gets the smaller of the file's size and the room left in its region, so it
        // cannot read past either.
        const u32 size = effect_model_bytes[i] < room_at(g.model) ? effect_model_bytes[i] : room_at(g.model);
        if (!model_ok(g.model, size, row.first_part + row.part_count, kEffectParts, what) ||
            !general_setup(nullptr, g.parts, g.model, g.texture, g.tex, kEffectTexWords, what))
            continue;
        for (s32 k = 0; k < row.part_count; k++) {
            const u8 entry = row.parts[k][0], list = row.parts[k][1];
            ModelInfo* mi = next_info(&ef_model_info_p, l->info, kEffectModelInfo);
            if (!mi) break;
            // Parts are counted from the row's first one: with first_part 3, k = 2 is part 5. The
            // model check above asked for first_part + part_count parts, so the index is within
            // the model.
            const s32 part = row.first_part + k;
            mi->kind = row.kind;
            mi->slot = 0;
            mi->part_no = u8(part);
            mi->code = 1;
            mi->part_a = ee_addr(&g.parts[part]);
            efct_model_list(list)[entry] = ee_addr(mi);
        }
    }
}

u32 GetEfctTex(s32 id) {
    // The group is in the high 16 bits and the texture in the low 8, so 0x00020005 is texture 5 of
    // group 2; bits 8-15 are ignored. The unsigned shift turns a negative id into a large group
    // number, which lets one upper bound do for both ends.
    const u32 group = u32(id) >> 16, index = u32(id) & 0xff;
    if (group >= u32(kEffectGroups) || index >= u32(kEffectTexWords)) return 0;
    return EfctMdlTbl()[group].tex[index];
}

// ---- stage ----------------------------------------------------------------------------------------

void st_model_tbl_clr() {
    StageLists* l = stage_lists();
    std::memset(l->top, 0, sizeof l->top);
    std::memset(l->base3, 0, sizeof l->base3);
    st_model_info_p = ee_addr(l->info);
    // The published list is withdrawn along with the cleared lists, so the stage's entry does not
    // lead to old parts while new data comes in.
    if (Sys->stage_no < kStages) StageModelTbl()[Sys->stage_no].list = 0;
}

void stg_load_adrs_clr() {
    std::memset(stage_load_adrs_tbl, 0, sizeof stage_load_adrs_tbl);
    // Only the first model and the first texture pack get an address here; the words of the others
    // are read back from the table by stg_load_adrs_set after the pack load.
    stage_load_adrs_tbl[0] = kStageModelArea;
    stage_load_adrs_tbl[5] = kStageTextureArea;
    stage_load_adrs_tbl[kStageFloorEntry] = kStageFloorArea;
    const s32 stage = current_stage();
    const u32 size = stage >= 0 ? ipu_data_size_tbl[stage] : 0;
    // The size is written even when it is 0, which replaces the value of an earlier stage. Entry
    // 11 gets a destination only when there is data for it.
    ee_st32(ee_ptr(kStageMovieControl + 4), size);
    if (size) stage_load_adrs_tbl[11] = kStageStreamArea;
}

void stg_load_adrs_set() {
    // The end of the models is copied now because the enemy packs reuse PackFileEndAdrs for their
    // own areas.
    stage_model_end = PackFileEndAdrs[0];
    for (s32 k = 0; k < 5; k++) {
        StageSlot* s = stage_slot(ps2_stg_w_idx[k]);
        s->slot_loaded = stage_load_adrs_tbl[k] ? 1 : 0;
        s->slot_model = stage_load_adrs_tbl[k];
        // The texture pack of a model sits five entries behind it, so model 2 goes with entry 7.
        s->slot_textures = stage_load_adrs_tbl[k + 5];
    }
}

void Game_Stage_load() {
    st_model_tbl_clr();
    const s32 stage = current_stage();
    if (stage < 0) return;
    stg_load_adrs_clr();
    BgPackFileLoad(stage_load_data2(stage), stage_load_adrs_tbl, kStagePackEntries, kStagePackNeeded);
    // The slots are filled in a queued call behind the pack, since the addresses it copies are not
    // in the table until the pack has been read.
    BgFunc(bg_call<stg_load_adrs_set>, 0);
}

void st_model_tbl_set() {
    StageLists* l = stage_lists();
    StageSlot* s = stage_slot(4);
    const s32 n = s->head.part_count;
    // Part p of slot 4 becomes set object p. Parts past kStageObjects are left out, which keeps
    // both the info pool and the list in bounds.
    for (s32 p = 0; p < n && p < kStageObjects; p++) {
        ModelInfo* mi = next_info(&st_model_info_p, l->info, kStageObjects);
        if (!mi) break;
        mi->kind = 0x12;
        mi->slot = 0;
        mi->part_no = u8(p);
        mi->code = 2;
        mi->part_a = ee_addr(&s->parts[p]);
        l->base3[p] = ee_addr(mi);
    }
    l->top[3] = ee_addr(l->base3);
    // The stage's entry is set last, when the lists it leads to are filled.
    if (Sys->stage_no < kStages) StageModelTbl()[Sys->stage_no].list = ee_addr(l->top);
}

void Game_Stage_Set() {
    st_model_tbl_clr();
    const s32 stage = Sys->stage_no;
    for (s32 slot = 0; slot < kStageSlotCount; slot++) {
        StageSlot* s = stage_slot(slot);
        if (!s->slot_loaded) continue;
        // Slot 4 keeps its texture words from before; the other slots start from zero. A slot
        // whose model fails the check or set-up is marked unloaded and the rest go on.
        if (!stage_setup(slot, slot != 4)) {
            s->slot_loaded = 0;
            continue;
        }
        // Slot 2 is drawn on ground stages and on space stage 10 only; the
        // set objects of slot 4 are drawn by their objects.
        if (slot == 2 && Sys->space_stage && stage != 10) s->slot_loaded = 0;
        if (slot == 4) {
            s->slot_loaded = 0;
            st_model_tbl_set();
        }
    }
    if (stage_load_adrs_tbl[kStageFloorEntry]) {
        StageHitInit(stage_load_adrs_tbl[kStageFloorEntry]);
    } else if (stage >= 0 && stage < kStages) {
        kx_log("loaders", "stage %d: its pack, file %d, has an empty floor entry (%d); no floor is published", stage,
               stage_load_data2(stage), kStageFloorEntry);
    }
}

// ---- enemies ------------------------------------------------------------------------------------

void em_load_adrs_set() {
    PackFileEndAdrs[0] = kEnemyModelArea;
    PackFileEndAdrs[1] = kEnemyTextureArea;
}

void em_load_adrs_clr(s32 record) {
    // The next pack's two destinations are the ends of the previous one. They are also noted in
    // the record, as the table is overwritten for the following enemy; a record out of range still
    // sets the table but stores nothing.
    em_load_adrs_tbl[0] = PackFileEndAdrs[0];
    em_load_adrs_tbl[1] = PackFileEndAdrs[1];
    if (record < 0 || record >= kEnemyRecords) return;
    EmMdlTbl()[record].model = PackFileEndAdrs[0];
    EmMdlTbl()[record].texture = PackFileEndAdrs[1];
}

void Game_EmModel_load() {
    const s32 stage = current_stage();
    // The campaign brings its own list of kinds; other games take the stage's row. With no valid
    // stage the list is null, and em_load then switches every record off.
    const s8* kinds = Sys2->game_kind == 2 ? EmZkLoadPtr : stage >= 0 ? StageEmTbl[stage] : nullptr;
    em_load(kinds, false);
}

void Demo_EmModel_load() { em_load(Sys->demo_enemy, true); }

void Game_EmModel_Set() {
    enemy_model_tbl_reset();
    for (s32 i = 0; i < kEnemyRecords; i++) {
        EmMdlRecord& r = EmMdlTbl()[i];
        if (!r.flag) continue;
        char what[32];
        std::snprintf(what, sizeof what, "enemy record %d", i);
        // The same number as least and most asks for exactly kEmParts parts, which the loop below
        // relies on. The pack's size is not kept, so the room to the end of the region is the
        // bound.
        if (!model_ok(r.model, room_at(r.model), kEmParts, kEmParts, what) ||
            !cpPmfInitialize_Em(&r.pmf, r.model, r.texture)) {
            kx_log("loaders", "%s: kind %d is not set up", what, r.kind);
            r.flag = 0;
            continue;
        }
        r.list_ptr = ee_addr(r.list);
        for (MdlTblEntry* t : {EnemyModelTbl(), SbyEnemyModelTbl()}) {
            // The entry is found by enemy kind, not by record. When two records have the same
            // kind, the later one replaces the earlier in both tables.
            t[r.kind].list = ee_addr(&r.list_ptr);
            t[r.kind].slot = s16(r.slot);
        }
        for (s32 p = 0; p < kEmParts; p++) {
            ModelInfo& mi = r.info[p];
            mi.kind = 0x10;
            mi.slot = u8(r.slot);
            mi.part_no = u8(p);
            mi.part_a = ee_addr(&r.pmf.parts[p]);
            r.list[p] = ee_addr(&mi);
        }
    }
}

u32 em_mdl_record(s32 g) {
    if (g < 0 || g >= kEnemyRecords || !EmMdlTbl()[g].flag) return 0;
    return ee_addr(&EmMdlTbl()[g].pmf);
}

// ---- cockpit, icons, faces ------------------------------------------------------------------------

void Game_Cockpit_load() {
    ckpt_load_adrs_tbl[0] = kCockpitTextureArea;
    ckpt_load_adrs_tbl[1] = kCockpitDataArea;
    s32 file = kCockpitPack;
    if (Sys2->game_kind == 4) file = kCockpitPackLink;
    // The tutorial test comes last, so its pack wins over the one for game kind 4.
    if (Sys->tutorial) file = kCockpitPackTutorial;
    BgPackFileLoad(file, ckpt_load_adrs_tbl);
}

void Game_Cockpit_Set() {
    if (!ckpt_load_adrs_tbl[0]) return;
    u32 words[4] = {};
    // The present textures are read first because all four are written back: a pack with 2 records
    // replaces words 0 and 1 and leaves 2 and 3 alone, and a failed upload changes none.
    for (s32 i = 0; i < 4; i++) words[i] = cockpit_texture(i);
    pack_upload(ckpt_load_adrs_tbl[0], false, words, 4, "cockpit");
    for (s32 i = 0; i < 4; i++) cockpit_texture_set(i, words[i]);
}

void Cock_vdp_clr() {
    for (s32 i = 0; i < kCockpitTexWords; i++) cockpit_texture_set(i, 0);
}

namespace {
// The partner byte of the current campaign mission (127: no partner).
s32 mission_partner() {
    const MisnConvRec* m = current_mission();
    return m ? m->change_index : 127;
}
}  // namespace

void Game_WpnIcon_load() {
    cock_load_adrs_tbl[4] = cock_load_adrs_tbl[5] = 0;
    s32 sets = 1;
    if (Sys->dual_play || (Sys2->game_kind == 2 && mission_partner() != 127)) sets = 2;
    u32 cursor = kWeaponIconArea;
    s32 set = 0;
    // The seats from the local player's on, two apart: the choice bytes of a
    // seat are those of 2 x player + stage kind (four players, ground and space).
    for (s32 n = 0, seat = 2 * (Sys2->local_slot & 3); n < 2 && set < sets && seat < 8; n++, seat += 2) {
        // Local slot 1 with stage kind 1 looks at choices 3 and then 5. From slot 3 the first seat
        // is 6, and the next would be 8, which ends the loop.
        const s32 c = seat + (Sys->stage_kind & 1);
        const u8 unit = u8(Sys2->pl_unit[c]), variant = u8(Sys2->pl_variant[c]);
        // An empty seat does not use up an icon set, so the next seat's icon takes the first free
        // place.
        if (unit == 0xff) continue;
        if (!unit_is_mech(unit) || variant >= kVariants) {
            kx_log("loaders", "seat %d: unit type %d, variant %d has no weapon icons", c, unit, variant);
            // An unknown unit does use up its set: its word stays 0 and the other seat's icon does
            // not move into its place.
            set++;
            continue;
        }
        const u16 file = load_data_tbl[unit][variant].icon[Sys2->pl_weapon[c] == 0 ? 0 : 1];
        if (file) {
            cock_load_adrs_tbl[4 + set] = cursor;
            // The returned size moves the cursor, so a second icon goes right behind the first.
            cursor += u32(BgFileLoad(file, cursor));
        }
        set++;
    }
}

void Game_WpnIcon_Set() {
    for (s32 w = 4; w <= 5; w++)
        if (cock_load_adrs_tbl[w]) cockpit_texture_set(w, record_addr(cpTim2Load2(cock_load_adrs_tbl[w], 1, 0, nullptr)));
}

void Game_Face_load() {
    // The words are cleared before the campaign test, so Game_Face_Set finds nothing to do there
    // even after an earlier battle had faces.
    cock_load_adrs_tbl[6] = cock_load_adrs_tbl[7] = 0;
    if (Sys2->game_kind == 2) return;
    const s32 lp = Sys2->local_slot & 3;
    // The first is the local player's own face and goes to word 6; the second is his side's and
    // goes to word 7. If one is missing, the other keeps its word.
    const s32 ids[2] = {Sys->face_no[lp], Sys->side_face[Sys2->pl_side[lp] & 1]};
    u32 cursor = kFaceArea;
    for (s32 j = 0; j < 2; j++) {
        if (ids[j] <= 0 || ids[j] >= kFaces || !arcade_face_tbl[ids[j]]) continue;   // 0: no face
        cock_load_adrs_tbl[6 + j] = cursor;
        cursor += u32(BgFileLoad(arcade_face_tbl[ids[j]], cursor));
    }
}

void Game_Face_Set() {
    for (s32 w = 6; w <= 7; w++)
        if (cock_load_adrs_tbl[w]) cockpit_texture_set(w, record_addr(cpTim2Load2(cock_load_adrs_tbl[w], 0, 0, nullptr)));
}

void Campaign_Face_load(const s8* ids) {
    std::memset(face_data_ptr, 0, sizeof face_data_ptr);
    std::memset(face_load_adrs, 0, sizeof face_load_adrs);
    u32 cursor = kFaceArea;
    for (s32 p = 0; p < 6; p++) {
        const s32 id = ids[p];
        // A face that appears twice is read once: with ids 5, 5 the first place gets the address,
        // and the mark of 1 makes the second skip its load.
        if (id <= 0 || id >= kFaces || face_data_ptr[id] || !face_load_tbl[id]) continue;
        face_load_adrs[p] = cursor;
        cursor += u32(BgFileLoad(face_load_tbl[id], cursor));
        face_data_ptr[id] = 1;
    }
}

void Campaign_Face_Set(const s8* ids) {
    for (s32 p = 0; p < 6; p++) {
        const s32 id = ids[p];
        // The ids must be in the same order as for the load, because the addresses were stored by
        // place. A repeated face is passed over, since its word no longer holds 1 after the first
        // one.
        if (id <= 0 || id >= kFaces || face_data_ptr[id] != 1 || !face_load_adrs[p]) continue;
        VramW* r = &face_tex_data()[id];
        if (cpMakeVramData3(face_load_adrs[p], r, kVramAreaBlock)) {
            face_data_ptr[id] = ee_addr(r);
        } else {
            kx_log("loaders", "face %d: the picture is damaged", id);
            face_data_ptr[id] = 0;
        }
    }
}

u32 Bv_GetFaceTex(s32 id) {
    if (id < 0 || id >= kFaces || face_data_ptr[id] <= 1) return 0;   // none, or not set up yet
    return face_data_ptr[id];
}

// ---- result overlays, campaign, game over ---------------------------------------------------------

void Result_Kx_load(const s8* types) {
    std::memset(Ranking_miniKX, 0, sizeof Ranking_miniKX);
    std::memset(Rslt_Kx_load_adrs, 0, sizeof Rslt_Kx_load_adrs);
    u32 cursor = kResultPictureArea;
    for (s32 i = 0; i < 4; i++) {
        const s32 t = types[i];
        if (t < 0 || t >= kResultTypes || !result_mini_kx[t]) continue;
        // Stored by unit type and not by place, because Result_Kx_Set goes through the types and
        // has no list of its own.
        Rslt_Kx_load_adrs[t] = cursor;
        cursor += u32(BgFileLoad(result_mini_kx[t], cursor));
    }
    BgFunc(bg_call<Result_Kx_Set>, 0);
}

void Result_Kx_Set() {
    s32 n = 0;
    for (s32 t = 0; t < kResultTypes && n < 4; t++) {
        if (!Rslt_Kx_load_adrs[t]) continue;
        // Records are handed out in rising type order: with types 7 and 2 loaded, type 2 gets
        // record 0 and type 7 record 1. A damaged picture still takes up its record, and its
        // Ranking_miniKX word stays 0.
        VramW* r = &Rslt_Kx_VData()[n++];
        if (cpMakeVramData3(Rslt_Kx_load_adrs[t], r, kVramAreaBlock))
            Ranking_miniKX[t] = ee_addr(r);
        else
            kx_log("loaders", "the result picture of unit type %d is damaged", t);
    }
}

void Win_condition_load(s16 mission, s8 faction) {
    // The old picture's address is dropped at once; the word stays 0 until the queued set-up has
    // run behind the load.
    WinCondition_texture = 0;
    BgFileLoad(win_condition_file(mission, faction), kWinConditionArea);
    BgFunc(bg_call<win_condition_set>, 0);
}

void TGS_GameOverLoad(s32 n) {
    // Other values of n load nothing and leave cockpit texture 0, which the game over picture
    // would replace, as it is.
    if (n != 0 && n != 1) return;
    BgMeltFileLoad(kGameOverFile, kGameOverArea);
    BgFunc(bg_call<game_over_set>, 0);
}
