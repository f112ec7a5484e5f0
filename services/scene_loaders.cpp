/*
 * Queues the files of the menu, selection, campaign, briefing and ranking screens and turns what
 * arrives into texture words, in-place records or models. Load routines pick a place in memory,
 * queue the file there and often note the address in a small table; the matching set routines read
 * that table or fixed place later. Several screens share the same scratch places, so a set must
 * have run before another load reuses its place. Uploads from packs gather in one shared record
 * table and are then packed into the words of the screen.
 */
#include "services/scene_loaders.h"
#include "battle/stage_model_tbl.h"
#include "engine/unit_ex.h"
#include "services/battle_loaders.h"
#include "services/unit_loaders.h"
#include "unit/unit_model_tbl.h"
#include "weapons/vari_model_tbl.h"

#include <cstring>
#include <iterator>

#include "battle/free_work.h"
#include "battle/one_work.h"
#include "demo/demo_models.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "frontend/select_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/load_map.h"
#include "services/scene_util.h"

u32 Menu_texture[kMenuTextureWords];
u32* const Opening_texture = ee_as<u32>(EE_OPENING_TEXTURE);
u32 One_open_texture[4];
u32 Brisval_texture[kBrisvalWords];
u32 Briefing_texture[9];
u32 Ranking_texture[3];
u32 SoftKbd_texture[1];
u32 sby_face_data_ptr[kSbyFaceWords];

u32 campaign_load_adrs_tbl[kEndPictures];
u32 campaign_result_load_tbl[3];

// ---- helpers ----------------------------------------------------------------------------

namespace {

// Room for the records of any pack a loader may take: every entry a header
// holds, every mip level.
VramW* pack_records[kPackMaxEntries * kTim2MaxLevels];

constexpr u32 kMenuMemory = 710;
constexpr u32 kMenuPack = 709;
constexpr u32 kMenuPicture = 708;
constexpr u32 kSoftKbdPicture = 553;

// Gives words 2 to 6, the part of the seven-word Menu_texture behind the two common sheets;
// language 6, for example, wraps to 6 % 5 = 1 and gives word 3.
s32 menu_card_word() { return 2 + Sys->language % 5; }
// A stage number of kSceneStages or more falls back to row 0, so the per-stage tables are not read
// past their end.
s32 scene_stage() { return Sys->stage_no < kSceneStages ? Sys->stage_no : 0; }
// Any nonzero faction counts as 1, because callers add the result to a file number: 712 becomes
// 712 or 713.
s32 campaign_faction() { return OneWork.faction ? 1 : 0; }

}  // namespace

u32 tex_word(const VramW* r) { return r ? ee_addr(r) : 0; }

// Checks the picture count against the room before anything is uploaded, then packs the resulting
// records into the words in table order. Returns how many words were written; words past that
// count keep their old values, and a refused pack changes none.
s32 scene_pack_upload(u32 pack, u32* words, s32 room, bool own_clut, const char* what) {
    const s32 count = tim2_pack_count(pack);
    if (count < 0 || count > room) {
        kx_log("scene", "%s: texture pack at 0x%08x refused: %d pictures, room for %d", what, pack, count, room);
        return 0;
    }
    // The table is shared by every pack upload and model setup here; a pointer left from an
    // earlier one would be counted as a record of this pack.
    std::memset(pack_records, 0, sizeof pack_records);
    Tim2PackInfo pi{};
    const s32 ok = own_clut ? cpTim2PackLoad(pack, pack_records, &pi) : cpTim2PackLoad2(pack, pack_records, &pi);
    // A partial upload is logged but not dropped: the records that were made still have to reach
    // the words or be pushed back below.
    if (!ok) kx_log("scene", "%s: texture pack at 0x%08x not fully uploaded", what, pack);
    s32 stored = 0;
    for (s32 i = 0; i < kPackMaxEntries * kTim2MaxLevels; i++) {
        if (!pack_records[i]) continue;
        // With room for 2 and four records in the table, the first two are stored, the other two
        // are pushed back and the result is 2. Without the push nothing would refer to them any
        // more.
        if (stored < room) {
            words[stored++] = tex_word(pack_records[i]);
        } else {
            cpPushVramW(pack_records[i]);   // mip levels past the words
        }
    }
    return stored;
}

// Overwrites the word even when no record comes back, in which case it becomes 0. A record the
// word still held must be released by the caller beforehand.
VramW* scene_picture_upload(u32 file, u32* word, s16 own_clut) {
    VramW* r = cpTim2Load(file, own_clut, 0);
    *word = tex_word(r);
    return r;
}

// Builds records in storage the caller owns instead of collecting new ones, so nothing has to be
// pushed back later. The result is the picture count of the pack, also when a damaged picture was
// logged; 0 means refused or empty.
s32 scene_make_records(u32 pack, VramW* records, s32 room, const char* what) {
    const s32 count = tim2_pack_count(pack);
    if (count < 0 || count > room) {
        kx_log("scene", "%s: texture pack at 0x%08x refused: %d pictures, room for %d", what, pack, count, room);
        return 0;
    }
    VramW* table[kPackMaxEntries];
    // Picture i is made in records[i], which keeps pack order and lets callers work out a record's
    // address before it is filled.
    for (s32 i = 0; i < count; i++) table[i] = &records[i];
    if (!cpMakeVramData(pack, table)) kx_log("scene", "%s: texture pack at 0x%08x: a picture is damaged", what, pack);
    return count;
}

// Returns the part count, or 0 when the model or its textures were refused. The checks run before
// cpPmfInitialize so that parts and tex are not filled past max_parts and max_pictures.
s32 scene_model_setup(u32 model, u32 texture_pack, s32 max_parts, s32 max_pictures, PmfInfo* info,
                      PmfPart* parts, u32* tex, const char* what) {
    // The size of the file is not known here, so the limit passed is the distance from the model's
    // address to the end of console memory.
    if (!cpPmfCheck(model, EE_RAM_SIZE - (model & EE_RAM_MASK), max_parts)) {
        kx_log("scene", "%s: model at 0x%08x refused (room for %d parts)", what, model, max_parts);
        return 0;
    }
    // The pack's count is looked at only for a model that uses textures; otherwise texture_pack
    // need not name a pack for this check.
    if (cpPmfGetTextureUse(model)) {
        const s32 count = tim2_pack_count(texture_pack);
        if (count < 0 || count > max_pictures) {
            kx_log("scene", "%s: texture pack at 0x%08x refused: %d pictures, room for %d", what, texture_pack, count,
                   max_pictures);
            return 0;
        }
    }
    std::memset(pack_records, 0, sizeof pack_records);
    if (!cpPmfInitialize(pack_records, 0, info, parts, model, texture_pack, 0)) {
        kx_log("scene", "%s: model at 0x%08x not set up", what, model);
        return 0;
    }
    s32 stored = 0;
    for (s32 i = 0; i < kPackMaxEntries * kTim2MaxLevels; i++) {
        if (!pack_records[i]) continue;
        if (stored < max_pictures) {
            tex[stored++] = tex_word(pack_records[i]);
        } else {
            cpPushVramW(pack_records[i]);
        }
    }
    return info->part_count;
}

// Clears the whole record first, so fields not named here are 0. Only the address of the part is
// kept, so the part must stay in place as long as the model info is used.
void scene_model_info(ModelInfo* m, u8 kind, u8 slot, u8 part_no, u8 code, const PmfPart* part) {
    std::memset(m, 0, sizeof *m);
    m->kind = kind;
    m->slot = slot;
    m->part_no = part_no;
    m->code = code;
    m->part_a = ee_addr(part);
    m->part_b = 0;
}

// Opens the file just to learn its length and closes it at once. The result is in whole sectors,
// so it can be larger than the data, and files placed one behind the other by this size start on
// sector steps.
s32 scene_file_bytes(s32 file_no) {
    s32 sectors = 0;
    ADXF h = archive_open(file_no, &sectors);
    ADXF_Close(h);
    return sectors * s32(kSectorBytes);
}

// Returns the size as soon as the file is queued, before its data is in, so a caller can place the
// next file at dst + size. A refusal gives -1, which keeps it apart from a size of 0.
s32 scene_queue_file(s32 file_no, u32 dst, u32 end, const char* what) {
    const s32 size = scene_file_bytes(file_no);
    // The sum is made in 64 bits so that it cannot wrap past the end check. A file may end exactly
    // at the limit: 0x800 bytes at 0x01000000 fit when end is 0x01000800.
    if (u64(dst) + u64(u32(size)) > end) {
        kx_log("scene", "%s: file %d (%d bytes) at 0x%08x would run past 0x%08x; not loaded", what, file_no, size, dst,
               end);
        return -1;
    }
    BgFileLoad(file_no, dst);
    return size;
}

// ---- start-up and menus ----------------------------------------------------------------------

namespace {
// Starts at word 3, which leaves 14 - 3 = 11 words of room and keeps words 0 to 2 untouched.
void logo_set() { scene_pack_upload(kSceneScratch, &Opening_texture[3], kOpeningTextureWords - 3, true, "logo"); }
void menu_set() { scene_pack_upload(kSceneScratch, Menu_texture, kMenuTextureWords, true, "menu"); }
void menu_set_at(u32 pack) { scene_pack_upload(pack, Menu_texture, kMenuTextureWords, true, "menu"); }
void soft_kbd_set_at(u32 file) { scene_picture_upload(file, &SoftKbd_texture[0], 1); }
void memory_tex_set_at(u32 file) { scene_picture_upload(file, &Menu_texture[menu_card_word()], 1); }
u32 font_skbd_load_tbl[3];
}  // namespace

void LogoLoad() {
    BgFileLoad(685, kSceneScratch);
    BgFunc(bg_call<logo_set>, 0);
}

void Game_Menu_load() {
    BgFileLoad(kMenuPack, kSceneScratch);
    BgFunc(bg_call<menu_set>, 0);
}

// The keyboard picture goes right behind the menu pack; both uploads wait on
// the function queue until the title hands over to the menu.
void Game_Open_Menu_load() {
    const s32 size = BgFileLoad(kMenuPack, kSceneScratch);
    FuncQuePush(bg_call<menu_set_at>, 1, kSceneScratch);
    // The size returned at queue time fixes the keyboard's address now; the same address goes to
    // its upload, so the two cannot drift apart.
    const u32 kbd = kSceneScratch + u32(size);
    BgFileLoad(kSoftKbdPicture, kbd);
    FuncQuePush(bg_call<soft_kbd_set_at>, 1, kbd);
    System_Font_load();
    Ask_load();
}

void Memory_tex_load() {
    BgFileLoad(kMenuMemory, kSceneScratch);
    BgFunc(bg_call<Memory_tex_set>, 0);
}

void Memory_tex_set() { memory_tex_set_at(kSceneScratch); }

void Data_save_load() {
    System_Font_load();
    BgFileLoad(kMenuMemory, kSceneScratch);
    BgFunc(bg_call<Memory_tex_set>, 0);
}

// The two pictures go to separate places because both must wait in memory until
// Game_Menu_Reload_set is called; no upload is queued here.
void Game_Menu_Reload_load() {
    BgMeltFileLoad(kMenuPicture, kSceneScratch);
    BgFileLoad(kMenuMemory, kMenuLangPicture);
}

void Game_Menu_Reload_set() {
    scene_picture_upload(kSceneScratch, &Menu_texture[0], 1);
    scene_picture_upload(kMenuLangPicture, &Menu_texture[menu_card_word()], 1);
}

// The destination table is copied afresh for each load, since the set routine reads entry 1 back
// from it and skips the upload when that is 0.
void Font_Skbd_Ask_load(s32 n) {
    std::memcpy(font_skbd_load_tbl, kFontPackTable, sizeof font_skbd_load_tbl);
    BgPackFileLoad(n == 0 ? 468 : 469, font_skbd_load_tbl);
    BgFunc(bg_call<Font_Skbd_Ask_set>, 0);
}

void Font_Skbd_Ask_set() {
    if (font_skbd_load_tbl[1]) scene_picture_upload(font_skbd_load_tbl[1], &SoftKbd_texture[0], 1);
}

void System_Font_load() {}
void Ask_load() {}

// ---- selection screens and the free-battle menu ------------------------------------------------

namespace {
u32 free_load_tbl[2];

void select_team_tex_set() {
    scene_pack_upload(kTeamSelectPictures, &SelectWork()->texture[kSelectTeamTex], kSelectTeamTexCount, true,
                      "team select");
}
void select_side_tex_set() {
    scene_pack_upload(kSideSelectPictures, &SelectWork()->texture[kSelectSideTex], kSelectSideTexCount, true,
                      "side select");
}
// Sets up a select model with one part and no textures: no record table and no pack are passed.
// The model info is written last, so a model that is refused or fails leaves the old info alone.
void select_model_set(u32 index) {
    SelectWorkRec* w = SelectWork();
    const ModelParam& p = model_param_tbl[index];
    PmfInfo info{};
    if (!cpPmfCheck(p.address, p.end - p.address, 1)) {
        kx_log("scene", "unit select model %u refused: one part record", index);
        return;
    }
    if (!cpPmfInitialize(nullptr, 0, &info, &w->part[index], p.address, 0, 0)) return;
    scene_model_info(&w->model[index], 0x16, 0, 0, 3, &w->part[index]);
}
void free_select_set() {
    scene_pack_upload(kSceneScratch2, FreeWork()->pic_vram, kFreePictures, false, "free-battle menu");
}
}  // namespace

// Mode 0 loads the team pictures, mode 1 the pictures of side 0 or 1, and mode 2 one unit model.
// Other modes and an index out of range queue nothing.
void Game_Select_load(s32 mode, s32 index) {
    SelectWorkRec* w = SelectWork();
    switch (mode) {
        case 0:
            BgFileLoad(718, kTeamSelectPictures);
            BgFunc(bg_call<select_team_tex_set>, 0);
            break;
        case 1:
            if (index != 0 && index != 1) break;
            BgFileLoad(719 + index, kSideSelectPictures);
            // Unlike the other modes this upload goes on the function queue, so it waits for that
            // queue to be run rather than following the file directly.
            FuncQuePush(bg_call<select_side_tex_set>, 0);
            break;
        case 2: {
            if (index < 0 || index >= kSelectModelFiles) break;
            w->model_mask |= kSelectModelLoading;
            const ModelParam& p = model_param_tbl[index];
            if (scene_queue_file(28 + index, p.address, p.end, "unit select model") < 0) break;
            // The index travels with the queued call, because another model may be requested
            // before this one is set up.
            BgFunc(bg_call<select_model_set>, 1, index);
            break;
        }
        default: break;
    }
}

void Stage_Select_load() {
    BgFileLoad(721, kSceneScratch2);
    // The word is pointed at the work's own picture record right away, before the file is in.
    // Mobile_Select_load uses the same word and record, so the two screens cannot hold pictures
    // side by side.
    SelectWork()->texture[kSelectPictureTex] = ee_addr(&SelectWork()->picture);
}

void Mobile_Select_load(s32 team) {
    BgFileLoad(66 + (team ? 1 : 0), kUnitSelectPicture);
    SelectWork()->texture[kSelectPictureTex] = ee_addr(&SelectWork()->picture);
}

// Entry 0 of the pack is uploaded from the scratch place by the queued set; entry 1 is just put at
// its own place.
void Free_Select_load() {
    free_load_tbl[0] = kSceneScratch2;
    free_load_tbl[1] = kFreePackEntry1;
    BgPackFileLoad(769, free_load_tbl);
    BgFunc(bg_call<free_select_set>, 0);
}

// ---- campaign -------------------------------------------------------------------------------------

namespace {
constexpr s32 kBrisvalPack0 = 0, kBrisvalPack0Words = 5;
constexpr s32 kBrisvalStage = 5, kBrisvalStageWords = 2;
constexpr s32 kBrisvalMission = 65, kBrisvalMissionWords = 8;
// The range starts at the same index in Brisval_texture and in BrisvalTex_data, while entry is the
// index in campaign_load_adrs_tbl.
struct RecordRange {
    s32 entry, first, count;
};
// The ranges must tile the 84 words with the others: 7 + 22 = 29, 29 + 36 = 65, the eight mission
// words reach 73, and 73 + 11 = 84. Changing one count means moving what follows.
constexpr RecordRange kBrisvalRecords[3] = {{1, 7, 22}, {2, 29, 36}, {3, 73, 11}};

void campaign_pack_load(s32 file) {
    // The addresses are filled in from the queue, ahead of the pack, so work queued earlier that
    // still reads the shared table is not disturbed.
    BgFunc(bg_call<campaign_load_adrs_set>, 0);
    BgPackFileLoad(file, campaign_load_adrs_tbl, 5);
}
void campaign_stage_tex_set(u32 file, u32 position) {
    scene_picture_upload(file, &Brisval_texture[kBrisvalStage + position], 1);
}
void campaign_mission_make() {
    scene_make_records(kMissionPictures, &BrisvalTex_data()[kBrisvalMission], kBrisvalMissionWords, "mission pictures");
}
const s16* campaign_stage_list() { return campaign_map_tex[scene_stage()]; }
}  // namespace

void campaign_load_adrs_set() {
    // Replaces the first five of the ten entries; entries 5 to 9 keep what they held.
    std::memcpy(campaign_load_adrs_tbl, kCampaignPack, sizeof kCampaignPack);
}

void Game_Campaign_load() { campaign_pack_load(712 + campaign_faction()); }
void Game_Campaign_load2() { campaign_pack_load(714 + campaign_faction()); }

// Needs the pack of Game_Campaign_load or Game_Campaign_load2 to be in memory. Entry 0 is uploaded
// into words 0 to 4; the other three entries become records made in place.
void Game_Campaign_Set() {
    if (campaign_load_adrs_tbl[0])
        scene_pack_upload(campaign_load_adrs_tbl[0], &Brisval_texture[kBrisvalPack0], kBrisvalPack0Words, true,
                          "campaign pack entry 0");
    for (const RecordRange& r : kBrisvalRecords) {
        // Word and record share an index: the range {2, 29, 36} points words 29 to 64 at records
        // 29 to 64. This happens even when the entry's address is 0, so a nonzero word does not
        // prove that its record was made.
        for (s32 i = 0; i < r.count; i++) Brisval_texture[r.first + i] = ee_addr(&BrisvalTex_data()[r.first + i]);
        const u32 entry = campaign_load_adrs_tbl[r.entry];
        if (entry) scene_make_records(entry, &BrisvalTex_data()[r.first], r.count, "campaign pack");
    }
}

void Campaign_Opening_load() { BgFileLoad(707, kSceneScratch2); }

void Campaign_Opening_set() {
    scene_pack_upload(kSceneScratch2, One_open_texture, s32(std::size(One_open_texture)), true, "campaign opening");
}

// The stage's pictures go one behind the other from the 2D scratch area.
void Campaign_Stage_load() {
    const s16* list = campaign_stage_list();
    u32 dst = kSceneScratch;
    for (s32 pos = 0; list[pos] >= 0; pos++) {
        // Only words 5 and 6 belong to stage pictures; a third would overwrite word 7, the first
        // of the in-place records.
        if (pos >= kBrisvalStageWords) {
            kx_log("scene", "campaign stage %d: more than %d stage pictures", scene_stage(), kBrisvalStageWords);
            break;
        }
        const s32 size = scene_queue_file(list[pos], dst, kSceneScratchEnd, "campaign stage picture");
        if (size < 0) break;
        // Address and position are handed over by value, as both move on before the queued upload
        // runs.
        BgFunc(bg_call<campaign_stage_tex_set>, 2, dst, pos);
        dst += u32(size);
    }
}

// Walks the list of the current stage again, so it must be called before the stage number changes
// from what it was at load time.
void Campaign_Stage_free() {
    const s16* list = campaign_stage_list();
    for (s32 pos = 0; pos < kBrisvalStageWords && list[pos] >= 0; pos++) {
        u32& w = Brisval_texture[kBrisvalStage + pos];
        cpPushVramW(tex_record(w));
        w = 0;
    }
}

void Campaign_Mission_load() {
    const s32 stage = scene_stage();
    const s32 file = campaign_faction() ? campaign_mission_tex_ostrum[stage] : campaign_mission_tex_auren[stage];
    // A stage without mission pictures leaves words 65 to 72 as they were.
    if (file <= 0) return;
    BgFileLoad(file, kMissionPictures);
    // The words are set at once but the records are made from the queue, so they must not be used
    // until campaign_mission_make has run.
    for (s32 i = 0; i < kBrisvalMissionWords; i++)
        Brisval_texture[kBrisvalMission + i] = ee_addr(&BrisvalTex_data()[kBrisvalMission + i]);
    BgFunc(bg_call<campaign_mission_make>, 0);
}

// The result screen's two texture packs and picture, one behind the other in
// the 2D scratch area.
void Campaign_Result_load() {
    // Cleared first so that a refused file, and those after it, leave 0 for Campaign_Result_set to
    // pass over.
    std::memset(campaign_result_load_tbl, 0, sizeof campaign_result_load_tbl);
    u32 dst = kSceneScratch;
    for (s32 i = 0; i < 3; i++) {
        const s32 size = scene_queue_file(campaign_result_files[i], dst, kSceneScratchEnd, "campaign result");
        // Later files are given up too, because their place depends on the size of this one.
        if (size < 0) break;
        campaign_result_load_tbl[i] = dst;
        dst += u32(size);
    }
}

// Only what was loaded is uploaded: a place left 0 is passed over.
void Campaign_Result_set() {
    // The cockpit words are copied out, partly replaced and written back, so a word that no upload
    // fills keeps its present texture.
    u32 words[8];
    for (s32 i = 0; i < 8; i++) words[i] = cockpit_texture(i);
    if (campaign_result_load_tbl[0])
        scene_pack_upload(campaign_result_load_tbl[0], &words[4], 3, true, "campaign result pack 0");
    if (campaign_result_load_tbl[1])
        scene_pack_upload(campaign_result_load_tbl[1], &words[0], 4, true, "campaign result pack 1");
    if (campaign_result_load_tbl[2]) scene_picture_upload(campaign_result_load_tbl[2], &words[7], 1);
    for (s32 i = 0; i < 8; i++) cockpit_texture_set(i, words[i]);
}

// An index out of range, or a picture not in yet, falls back to the texture in word 0. A
// successful call uploads again and overwrites the word, so release word i with
// Campaign_end_tex_free before asking for it a second time.
u32 Campaign_end_tex_set(s32 i) {
    if (i < 0 || i >= kEndPictures) return Brisval_texture[0];
    const u32 at = campaign_load_adrs_tbl[i];
    // A first word of 0 at the place counts as a picture that has not arrived.
    if (at == 0 || ee_ld32(ee_ptr(at)) == 0) return Brisval_texture[0];
    scene_picture_upload(at, &Brisval_texture[i], 1);
    return Brisval_texture[i];
}

void Campaign_end_tex_free(s32 i) {
    if (i < 0 || i >= kEndPictures || Brisval_texture[i] == 0) return;
    cpPushVramW(tex_record(Brisval_texture[i]));
    // Clearing the word turns a second free of the same picture into a no-op.
    Brisval_texture[i] = 0;
}

// ---- briefing --------------------------------------------------------------------------------------

namespace {
u32 brief_face_adrs;
s32 brief_mini_adrs[kAppDemoEntries];   // load address, or -(k + 1): the picture of entry k

// The mask keeps the side within 0 to 3, so side 5 reads as 1; it works only while kBriefSides is
// a power of two.
s32 brief_side() { return Sys2->player_side & (kBriefSides - 1); }
}  // namespace

void Briefing_load() { BgMeltFileLoad(brief_load_tbl[scene_stage()][brief_side()], kSceneScratch); }

// Fills words 0 and 1 only; the unit pictures and the face are left to Briefing_set2.
void Briefing_set() { scene_pack_upload(kSceneScratch, Briefing_texture, 2, true, "briefing"); }

// Queues the face and then the unit pictures one behind the other. They start at the scratch place
// Briefing_load also uses, so Briefing_set must have uploaded the first pack before these files
// arrive.
void Briefing_load2() {
    const s32 side = brief_side();
    u32 dst = kSceneScratch;
    brief_face_adrs = 0;
    // The four briefing sides share two faces by their lowest bit. Face 0, a face without a file
    // and game kind 1 all leave the address 0, and the unit pictures then start at the scratch
    // place itself.
    const s8 face = Sys->side_face[side & 1];
    if (face > 0 && face < kSbyFaceWords && Sys2->game_kind != 1 && sby_face_load_tbl[face] > 0) {
        const s32 size = scene_queue_file(sby_face_load_tbl[face], dst, kSceneScratchEnd, "briefing face");
        if (size >= 0) {
            brief_face_adrs = dst;
            dst += u32(size);
        }
    }
    for (s32 e = 0; e < kAppDemoEntries; e++) {
        brief_mini_adrs[e] = 0;
        const AppDemoEntry& a = AppDemoWork[e];
        if (!a.present) continue;
        // The picture side is 0 when the entry and the player agree in the lowest bit, else 1:
        // player side 3 with entry side 1 gives 0, player side 2 with entry side 1 gives 1.
        const s32 type = a.unit_type, variant = a.variant, s = (a.side ^ side) & 1;
        if (type < 0 || type >= kMiniUnitTypes || variant < 0 || variant >= kMiniVariants) continue;
        // Looks for an earlier entry with the same type, variant and side so that a picture is
        // loaded and uploaded once. If entries 0 and 2 match, entry 2 gets -(0 + 1) = -1; the
        // extra 1 keeps a reference to entry 0 apart from 0, which means no picture.
        for (s32 k = 0; k < e && brief_mini_adrs[e] == 0; k++) {
            const AppDemoEntry& b = AppDemoWork[k];
            if (b.present && b.unit_type == type && b.variant == variant && ((b.side ^ side) & 1) == s)
                brief_mini_adrs[e] = brief_mini_adrs[k] < 0 ? brief_mini_adrs[k] : -(k + 1);
        }
        if (brief_mini_adrs[e] != 0) continue;
        const s32 file = mini_pl_load_tbl[type][variant][s];
        if (file <= 0) continue;
        const s32 size = scene_queue_file(file, dst, kSceneScratchEnd, "briefing unit picture");
        if (size < 0) break;
        brief_mini_adrs[e] = s32(dst);
        dst += u32(size);
    }
}

// Call once the files of Briefing_load2 are in. Positive values are uploaded, negative ones copy a
// word, and 0 leaves the word empty.
void Briefing_set2() {
    Briefing_texture[8] = 0;
    if (brief_face_adrs) scene_picture_upload(brief_face_adrs, &Briefing_texture[8], 1);
    // Must run in rising order: a reference names a lower entry, whose word is then already set. A
    // value of -3 means entry 2 and copies word 4. Unit words start at 2 and the face is in word
    // 8, so at most six entries fit.
    for (s32 e = 0; e < kAppDemoEntries; e++) {
        const s32 a = brief_mini_adrs[e];
        Briefing_texture[2 + e] = 0;
        if (a > 0) scene_picture_upload(u32(a), &Briefing_texture[2 + e], 1);
        else if (a < 0) Briefing_texture[2 + e] = Briefing_texture[2 + (-a - 1)];
    }
}

// ---- ranking ------------------------------------------------------------------------------------------

namespace {
u32 ranking_load_tbl[2];
}

void Ranking_load() {
    ranking_load_tbl[0] = kSceneScratch;
    // Entry 1 has no fixed place and goes in as 0; Ranking_set reads it back and passes over the
    // unit pictures if it is still 0.
    ranking_load_tbl[1] = 0;
    BgPackFileLoad(770, ranking_load_tbl);
}

void Ranking_set() {
    if (ranking_load_tbl[0])
        scene_pack_upload(ranking_load_tbl[0], Ranking_texture, s32(std::size(Ranking_texture)), true, "ranking");
    if (ranking_load_tbl[1])
        scene_pack_upload(ranking_load_tbl[1], Ranking_miniKX, s32(std::size(Ranking_miniKX)), true,
                          "ranking unit pictures");
}
