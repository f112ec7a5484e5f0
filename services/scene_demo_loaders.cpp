// Loaders of the stand-by and sortie scenes, the endings, the opening and the
// title.
#include <cstring>
#include <iterator>

#include "demo/demo_models.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/bgload.h"
#include "services/load_map.h"
#include "services/scene_loaders.h"
#include "battle/stage_model_tbl.h"
#include "engine/unit_ex.h"
#include "services/battle_loaders.h"
#include "services/unit_loaders.h"
#include "unit/unit_model_tbl.h"
#include "weapons/vari_model_tbl.h"
#include "services/scene_util.h"
#include "services/unit_model.h"
#include "world/floor.h"

// Destinations of the sortie pack's entries: two models, two textures, the floor and the movie
// stream. sort_load_adrs_set reads the first four back once the pack is in.
u32 sort_load_adrs_tbl[6];

namespace {

constexpr u8 kEndingKind = 0x13;
constexpr u8 kTitleKind = 0x13;
constexpr s32 kTitleMechParts = 32;
constexpr s32 kTitleMechPictures = 5;   // Opening_texture words 9 to 13
constexpr s32 kTitleMechTexWord = 9;
constexpr s32 kTitleRow = 18;           // VariModelTbl rows of the title mech and the ending set
constexpr s32 kEndingRow = 15;
constexpr s32 kTitleInfoFirst = 64;     // the title mech's records in pl_model_info
constexpr s32 kCampaignEndKind = 7;

// Two zeros unbind a row. The ending and title setups do that first, so a model that fails leaves
// the row empty instead of pointing at old data.
void row_bind(MdlTblEntry& row, u32 list, u32 textures) {
    row.list = list;
    row.textures = textures;
}

// Sets up SortieMdlTbl record n (its model, texture and kind already set) and
// binds its kind's row of SortieModelTbl.
void sortie_record_setup(s32 n) {
    SortieMdlRec& r = SortieMdlTbl()[n];
    const s32 kind = r.kind;
    // The kind indexes SortieModelTbl and both sortie code tables, so a bad one must be stopped
    // here. Clearing the flag takes the record out of use, as it does below when the model gives
    // no parts.
    if (kind < 0 || kind >= kSortieKinds) {
        kx_log("scene", "set piece %d: kind %d out of range", n, kind);
        r.flag = 0;
        return;
    }
    std::memset(r.tex, 0, sizeof r.tex);
    PmfInfo info{};
    const s32 parts = scene_model_setup(r.model, r.texture, kSortieParts, kSortieTextures, &info, r.parts, r.tex,
                                        "set piece");
    if (parts <= 0) {
        r.flag = 0;
        return;
    }
    MdlTblEntry& row = SortieModelTbl()[kind];
    // The row reaches the parts in steps: row.list points at list_top, which points at list, whose
    // entries point at the model info records. These are addresses into the record itself, so it
    // must stay where it is while the row is bound.
    r.list_top = ee_addr(&r.list[0]);
    row.list = ee_addr(&r.list_top);
    row.textures = ee_addr(&r.tex[0]);
    row.slot = s16(n);
    for (s32 j = 0; j < kSortieParts; j++) {
        if (j >= parts) {
            // Marks an entry without a part. A model of 3 parts fills entries 0 to 2 and gets this
            // value in the rest.
            r.list[j] = 0xffffffffu;
            continue;
        }
        // One code word carries two values: 0x8002 gives program 0x8000 from its high byte and
        // draw byte 2 from its low byte.
        const u16 code = sortie_code_tbl[kind][j];
        r.parts[j].program = s16(code & 0xff00);
        scene_model_info(&r.info[j], u8(sortie_kind_tbl[kind][j]), 0, u8(j), u8(code), &r.parts[j]);
        r.list[j] = ee_addr(&r.info[j]);
    }
}

void sortie_record_clear(s32 n) { SortieMdlTbl()[n].flag = 0; }

}  // namespace

// ---- stand-by and sortie scenes -------------------------------------------------------------

void Demo_Sortie_load() {
    // The bytes are the kind of the first set piece, the kind of the second or -1 for none, and
    // the sortie number.
    const s8* b = Sys->demo_sortie;
    const s32 sortie = b[2];
    SortieMdlRec* r = SortieMdlTbl();
    // The flags are cleared before the range test, so a sortie that does not exist leaves no old
    // set piece for Demo_Sortie_Set to build.
    for (s32 n = 0; n < kSortieRecords; n++) sortie_record_clear(n);
    if (sortie < 0 || sortie >= kSorties) {
        kx_log("scene", "sortie %d: no such model set", sortie);
        return;
    }
    r[0].flag = 1;
    r[0].kind = b[0];
    if (b[1] != -1) {
        r[1].flag = 1;
        r[1].kind = b[1];
    }
    // These run in queue order: the addresses are written just before the pack needs them and read
    // back just after, and the floor data is in place when StageHitInit gets it. Demo_Sortie_Set
    // must wait for the queue, since the records have no model addresses until then.
    BgFunc(bg_call<sort_load_adrs_clr>, 1, sortie);
    BgPackFileLoad(sort_pzz_load_tbl[sortie], sort_load_adrs_tbl);
    BgFunc(bg_call<sort_load_adrs_set>, 0);
    BgFunc(bg_call<StageHitInit>, 1, kDemoFloor);
}

// Runs from the queue right ahead of the pack load. The words for the second model and texture
// start at 0, and so does the stream's unless this sortie has one.
void sort_load_adrs_clr(s32 sortie) {
    const u32 t[6] = {kSortieModelArea, 0, kSortieTextureArea, 0, kDemoFloor, 0};
    std::memcpy(sort_load_adrs_tbl, t, sizeof t);
    u32 size = 0;
    if (sortie == kSortieWithStream) {
        // A stage number beyond the table falls back to stage 0's stream size.
        const s32 stage = Sys->stage_no < kSceneStages ? Sys->stage_no : 0;
        size = ipu_data_size_tbl[stage];
        if (size) sort_load_adrs_tbl[5] = kSortieStream;
    }
    // Written for every sortie, so one without a stream replaces the size left by an earlier scene
    // with 0.
    ee_st32(ee_ptr(kSortieMovieBlock + 4), size);
}

void sort_load_adrs_set() {
    // The table lists both models before both textures, so record 1 takes words 1 and 3, not 2 and
    // 3.
    SortieMdlRec* r = SortieMdlTbl();
    r[0].model = sort_load_adrs_tbl[0];
    r[0].texture = sort_load_adrs_tbl[2];
    r[1].model = sort_load_adrs_tbl[1];
    r[1].texture = sort_load_adrs_tbl[3];
}

void Demo_Sortie_Set() {
    // The clearing has to come first, because each sortie_record_setup call binds only the row of
    // its own kind.
    sortie_model_tbl_clr();
    for (s32 n = 0; n < kSortieRecords; n++)
        if (SortieMdlTbl()[n].flag) sortie_record_setup(n);
}

// Bit k of the mask selects set piece k: a mask of 5 builds kinds 11 and 13 in records 0 and 2 and
// switches record 1 off. The files must already be loaded, piece 0 by OpeningDemoLoad and pieces 1
// and 2 by TitleDemoLoad.
void OpeningMdlSet(s32 mask) {
    sortie_model_tbl_clr();
    SortieMdlRec* r = SortieMdlTbl();
    for (s32 k = 0; k < kSortieRecords; k++) {
        if (open_demo_buff[k] == -1 || !(mask & (1 << k))) {
            r[k].flag = 0;
            continue;
        }
        r[k].flag = 1;
        r[k].kind = open_demo_buff[k];
        r[k].model = kOpenSetPiece[k][0];
        r[k].texture = kOpenSetPiece[k][1];
        sortie_record_setup(k);
    }
}

void Demo_Stage_hit_load() {
    // The floor file is queued first, so StageHitInit finds it in memory.
    BgFileLoad(1, kDemoFloor);
    BgFunc(bg_call<StageHitInit>, 1, kDemoFloor);
}

// One load per face id, one behind the other.
void Demo_Face_load() {
    // The table also shows which ids are already queued, so it has to start empty.
    std::memset(sby_face_data_ptr, 0, sizeof sby_face_data_ptr);
    const s8* faces = Sys->demo_face;
    u32 dst = kSbyFaces;
    for (s32 i = 0; i < 6; i++) {
        const s32 id = faces[i];
        // Skips empty places, ids outside the table, repeated ids and ids without a picture.
        // Repeats are told by id, not by file: ids 1 and 6 both name file 1030 and are loaded
        // separately.
        if (id <= 0 || id >= kSbyFaceWords || sby_face_data_ptr[id] || sby_face_load_tbl[id] <= 0) continue;
        const s32 size = scene_queue_file(sby_face_load_tbl[id], dst, kSbyFacesEnd, "stand-by face");
        // Once a face cannot be queued, the rest are not tried; their entries stay 0, which is
        // what DM_GetFaceTex returns for them.
        if (size < 0) break;
        sby_face_data_ptr[id] = dst;
        dst += u32(size);
    }
}

void Demo_Face_Set() {
    s32 done = 0;
    for (s32 id = 0; id < kSbyFaceWords && done < 6; id++) {
        if (!sby_face_data_ptr[id]) continue;
        // The entry is both the address of the loaded file and the place for the upload's result,
        // so this must run once for each Demo_Face_load, after the queue has finished.
        scene_picture_upload(sby_face_data_ptr[id], &sby_face_data_ptr[id], 0);
        done++;
    }
}

u32 DM_GetFaceTex(s32 id) { return id >= 0 && id < kSbyFaceWords ? sby_face_data_ptr[id] : 0; }

// ---- endings ------------------------------------------------------------------------------------

namespace {
// Kept at file scope because the queued pack loads may read these tables after the function that
// filled them has returned.
u32 ending_load_tbl[5];
u32 campaign_end_load_tbl[2];

void end_picture_queue(s32 i) {
    // The first word is zeroed at once, while the load only joins the queue; until the picture
    // arrives it reads 0 and not what was there before.
    ee_st32(ee_ptr(campaign_load_adrs_tbl[i]), 0);
    BgMeltFileLoad(campaign_end_tm2_ptr[i], campaign_load_adrs_tbl[i]);
}
}  // namespace

// The two ending models, their textures and the ending's picture come in one
// pack.
void Ending_model_load() {
    // The order must match the entries of the pack: each model is followed by its textures, and
    // the picture comes last.
    const u32 t[5] = {kEndModel1, kEndModel1Tex, kEndModel2, kEndModel2Tex, kEndPicture};
    std::memcpy(ending_load_tbl, t, sizeof t);
    BgPackFileLoad(ending_model_pack, ending_load_tbl);
}

void Ending_model_Set() {
    EndingMdlRec& e = *EndingMdlTbl();
    std::memset(&e, 0, sizeof e);
    MdlTblEntry& row = VariModelTbl()[kEndingRow];
    // Unbound first, so the early return below leaves no row pointing into the record just
    // cleared.
    row_bind(row, 0, 0);
    PmfInfo info1{}, info2{};
    // The texture words lie in one array: model 1's, then model 2's, then the picture's. Each
    // limit is the distance to the next group, so one model cannot write over the words of
    // another.
    const s32 n1 = scene_model_setup(kEndModel1, kEndModel1Tex, kEndingModelParts, kEndingTexModel2 - kEndingTexModel1,
                                     &info1, &e.parts[0], &e.tex[kEndingTexModel1], "ending model 1");
    const s32 n2 = scene_model_setup(kEndModel2, kEndModel2Tex, kEndingModelParts,
                                     kEndingPictureWord - kEndingTexModel2, &info2, &e.parts[kEndingModelParts],
                                     &e.tex[kEndingTexModel2], "ending model 2");
    // Uploaded before the part counts are tested, so the picture is there even when the models are
    // not bound.
    scene_picture_upload(kEndPicture, &e.tex[kEndingPictureWord], 1);
    // The loops below read a fixed number of parts from each model, so both counts must match
    // exactly.
    if (n1 != kEndingModelParts || n2 != kEndingModelParts) {
        kx_log("scene", "ending models: %d and %d parts, %d each wanted; the set is not bound", n1, n2,
               kEndingModelParts);
        return;
    }
    for (s32 j = 0; j < kEndingModelParts; j++) {
        scene_model_info(&e.info[j], kEndingKind, 0, u8(j), 1, &e.parts[j]);
        e.list[j] = ee_addr(&e.info[j]);
    }
    // The second model's entries follow the first's in the list but leave out its part 0: k = 0
    // uses part 1, while the number handed to the model info is still 0.
    for (s32 k = 0; k < kEndingList - kEndingModelParts; k++) {
        ModelInfo& m = e.info[kEndingModelParts + k];
        scene_model_info(&m, kEndingKind, 1, u8(k), 3, &e.parts[kEndingModelParts + 1 + k]);
        e.list[kEndingModelParts + k] = ee_addr(&m);
    }
    e.list_top[0] = ee_addr(&e.list[0]);
    e.list_top[1] = 0;
    row_bind(row, ee_addr(&e.list_top[0]), ee_addr(&e.tex[0]));
}

// What the campaign ending sets up: the set piece's model and textures, its
// picture, and the first slide picture, at a start in memory the ending has to
// itself.
void Campaign_Ending_load() {
    // end_picture_queue takes its destination from this table, so the address must be set before
    // the call. Campaign_Ending_Set queues the other slides.
    campaign_load_adrs_tbl[0] = kEndPictureStart;
    end_picture_queue(0);
    campaign_end_load_tbl[0] = kCampaignEndModel;
    campaign_end_load_tbl[1] = kCampaignEndTextures;
    BgPackFileLoad(campaign_end_model_pack, campaign_end_load_tbl);
    BgFileLoad(campaign_end_picture_file, kCampaignEndPicture);
}

void Campaign_Ending_Set() {
    sortie_model_tbl_clr();
    SortieMdlRec& r = SortieMdlTbl()[0];
    // The record is filled by hand in place of Demo_Sortie_load, since sortie_record_setup expects
    // model, texture and kind to be set.
    r.flag = 1;
    r.kind = kCampaignEndKind;
    r.model = kCampaignEndModel;
    r.texture = kCampaignEndTextures;
    sortie_record_setup(0);
    std::memset(Brisval_texture, 0, sizeof Brisval_texture);
    campaign_load_adrs_tbl[0] = kEndPictureStart;
    // Starts at 1 because Campaign_Ending_load has already queued slide 0. Each address builds on
    // the one before, so slide 3 lies three steps above kEndPictureStart.
    for (s32 i = 1; i < kEndPictures; i++) {
        campaign_load_adrs_tbl[i] = campaign_load_adrs_tbl[i - 1] + kEndPictureStep;
        end_picture_queue(i);
    }
    // The picture goes into the ending record's own picture word, the same one Ending_model_Set
    // uses.
    scene_picture_upload(kCampaignEndPicture, &EndingMdlTbl()->tex[kEndingPictureWord], 1);
}

// ---- opening and title ----------------------------------------------------------------------------

void OpeningDemoLoad() {
    BgFileLoad(716, kSceneScratch2);
    BgFileLoad(717, kOpeningPicture1);
    // Queued behind file 716, whose picture it uploads from the scratch area, so that area must
    // not be loaded again before this has run.
    BgFunc(bg_call<OpeningTelopSet>, 0);
    BgFileLoad(79, kOpeningPicture2);
    BgFileLoad(25, kOpenMechModel);
    BgFileLoad(55, kOpenMechTextures);
    BgFileLoad(50, kOpenMechMotion);
    // Only set piece 0 is loaded here; TitleDemoLoad brings pieces 1 and 2.
    BgFileLoad(47, kOpenSetPiece[0][0]);
    BgFileLoad(76, kOpenSetPiece[0][1]);
}

void OpeningTexSet() {
    VramW* d = OpeningTexData();
    // Words 5 to 8 are pointed at the records with the same numbers. The second picture file then
    // fills records 5 and 6, and the first fills record 8.
    for (s32 w : {7, 8, 5, 6}) Opening_texture[w] = ee_addr(&d[w]);
    if (!cpMakeVramData3(kOpeningPicture1, &d[8], kVramAreaBlock))
        kx_log("scene", "opening picture at 0x%08x refused", kOpeningPicture1);
    scene_make_records(kOpeningPicture2, &d[5], 2, "opening pictures");
}

void OpeningTelopSet() { scene_picture_upload(kSceneScratch2, &Opening_texture[7], 1); }

namespace {
// A model record built by hand for the opening and title: one model, cleared.
PlMdlRecord& hand_built_record(s32 slot, s8 type, s8 variant, s8 team) {
    // The loaded flag is set before any model has been read, so a caller whose model setup fails
    // must set flags back to 0.
    PlMdlRecord& r = PlMdlTbl()[slot];
    std::memset(&r, 0, sizeof r);
    r.flags = PLMDL_LOADED;
    r.slot = u8(slot);
    r.unit_type = type;
    r.variant = variant;
    r.team = team;
    r.model.single = 1;
    return r;
}
}  // namespace

// The stand-by model tables are cleared first (as the demo loaders do before
// building their part lists): that also restarts the model info records, so
// the mech's part lists find records however often the opening runs.
void OpeningTorbSet() {
    dm_model_tbl_clr();
    // The record is slot 0 with unit type 4, variant 0 and team 1. The literal indexes further
    // down repeat these values and must change with them.
    PlMdlRecord& r = hand_built_record(0, 4, 0, 1);
    u32 tex[kPmfUnitPictures] = {};
    const s32 parts = scene_model_setup(kOpenMechModel, kOpenMechTextures, kPmfUnitParts, kPmfUnitPictures,
                                        &r.model.info_a, r.model.parts_a, tex, "opening mech");
    // Leaving here keeps the model and motion tables from being pointed at a record without parts.
    if (parts <= 0) {
        r.flags = 0;
        return;
    }
    dm_pl_model_tbl_set(0);
    P_PlVerInit(0, 4);
    // tex is local, so the picture's record is copied into the model rather than referred to. The
    // word is 0 when the model has no second picture.
    if (tex[1]) std::memcpy(&r.model.vram[1], ee_ptr(tex[1]), sizeof(VramW));
    r.texture_use = 0;
    r.part_count = Cp_parts_num[4];
    r.part_mask = Mask_EXparts_bit_KX[4];
    r.clipping = Pl_clipping_data_tbl[4][0];
    KxMdlTbl_adrs[1][4][0] = pl_mdl_tbl_addr(0);
    DemoPlayerMotionTbl[4][0].data = kOpenMechMotion;
}

void TitleDemoLoad() {
    BgFileLoad(24, kTitleMechModel);
    BgFileLoad(54, kTitleMechTextures);
    BgFileLoad(51, kTitleMechMotion);
    BgFileLoad(554, kTitlePack);
    BgFileLoad(48, kOpenSetPiece[1][0]);
    BgFileLoad(77, kOpenSetPiece[1][1]);
    BgFileLoad(49, kOpenSetPiece[2][0]);
    BgFileLoad(78, kOpenSetPiece[2][1]);
}

// The title pack starts at word 0 of Opening_texture; the opening uses words 5 to 8 and the title
// mech 9 to 13.
void TiTleTexSet() { scene_pack_upload(kTitlePack, &Opening_texture[0], 3, true, "title"); }

void KV52DemoSet() {
    // Takes slot 1, so the opening mech built in slot 0 is left alone.
    PlMdlRecord& r = hand_built_record(1, 0, 0, 0);
    MdlTblEntry& row = VariModelTbl()[kTitleRow];
    row_bind(row, 0, 0);
    // Old texture addresses are cleared along with the row, so none are left over if the model
    // fails.
    for (s32 i = 0; i < kTitleMechPictures; i++) Opening_texture[kTitleMechTexWord + i] = 0;
    const s32 parts = scene_model_setup(kTitleMechModel, kTitleMechTextures, kPmfUnitParts, kTitleMechPictures,
                                        &r.model.info_a, r.model.parts_a, &Opening_texture[kTitleMechTexWord],
                                        "title mech");
    // The loop below reads exactly 32 parts, so fewer are refused; parts beyond 32 are left out of
    // the list.
    if (parts < kTitleMechParts) {
        if (parts > 0) kx_log("scene", "title mech: %d parts, %d wanted; not bound", parts, kTitleMechParts);
        r.flags = 0;
        return;
    }
    u32* top = Pl_model_top(1);
    u32* body = Pl_model_base0(1);
    top[0] = ee_addr(body);
    for (s32 j = 0; j < kTitleMechParts; j++) {
        // The mech has a fixed run of model info records, 64 to 95: part 5 uses record 69.
        ModelInfo* m = &pl_model_info()[kTitleInfoFirst + j];
        r.model.parts_a[j].program = 2;
        scene_model_info(m, kTitleKind, 1, u8(j), 0, &r.model.parts_a[j]);
        body[j] = ee_addr(m);
    }
    // Bound last, when all 32 list entries are in place; the slot number matches the record taken
    // at the top.
    row_bind(row, ee_addr(top), ee_addr(&Opening_texture[kTitleMechTexWord]));
    row.slot = 1;
    DemoKxMotionTbl[1][0].data = kTitleMechMotion;
}
