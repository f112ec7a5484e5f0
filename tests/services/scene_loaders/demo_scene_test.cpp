// Stand-by, sortie, ending, opening and title loaders on the test disc.
#include "tests/services/scene_loaders/scene_fixture.h"
#include "tools/lib/scenes_disc.h"
#include "world/floor.h"

namespace {

using DemoScene = SceneTest;

// A bound set-piece row: its list names one model info record per part of
// its record, -1 after the last part, with the kind's bytes and programs.
// An untextured model (the opening's set pieces) uploads no picture.
void expect_set_piece(s32 kind, s32 n, s32 parts, bool textured = true) {
    // The kind picks the table row and the columns of constants, while n is the record the row
    // must point to. The two are independent: kind 7 sits in record 1 for the sortie and in record
    // 0 for the campaign ending.
    SCOPED_TRACE("kind " + std::to_string(kind));
    const MdlTblEntry& row = SortieModelTbl()[kind];
    const SortieMdlRec& r = SortieMdlTbl()[n];
    EXPECT_EQ(row.list, ee_addr(&r.list_top));
    EXPECT_EQ(r.list_top, ee_addr(&r.list[0]));
    EXPECT_EQ(row.textures, ee_addr(&r.tex[0]));
    EXPECT_EQ(row.slot, n);
    // The loop covers the record's full capacity, not just the parts in use, so each word behind
    // the last part has to hold the end mark.
    for (s32 j = 0; j < kSortieParts; j++) {
        if (j >= parts) {
            EXPECT_EQ(r.list[j], 0xffffffffu) << j;
            continue;
        }
        // ASSERT leaves this helper only; the calling test carries on with its next statement.
        ASSERT_EQ(r.list[j], ee_addr(&r.info[j])) << j;
        EXPECT_EQ(r.info[j].kind, u8(sortie_kind_tbl[kind][j]));
        EXPECT_EQ(r.info[j].part_no, j);
        EXPECT_EQ(r.info[j].code, u8(sortie_code_tbl[kind][j]));
        EXPECT_EQ(r.info[j].part_a, ee_addr(&r.parts[j]));
        // One table word feeds two fields: its low byte is the info record's code and its high
        // byte, left in place, is the part's program. A word of 0x0203 would give code 3 and
        // program 0x0200.
        EXPECT_EQ(u16(r.parts[j].program), sortie_code_tbl[kind][j] & 0xff00);
    }
    if (textured) EXPECT_TRUE(SceneTest::uploaded_from(r.tex[0], r.texture, r.texture + 0x3000));
    else EXPECT_EQ(r.tex[0], 0u);
}

// The first two bytes of demo_sortie are the kinds for records 0 and 1, the third is the model
// set, here 3 for pack 89. The load queues the data, the queue has to run dry, and only then can
// the set bind it.
TEST_F(DemoScene, SortieLoadAndSetBindTheTwoSetPieces) {
    s8* b = Sys->demo_sortie;
    b[0] = 1;
    b[1] = 7;
    b[2] = 3;
    Demo_Sortie_load();
    // Copied before run(), because the queue accessors list unfinished entries and would return
    // nothing afterwards.
    const std::vector<BgCallFn> calls = queued_calls();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"call", "pack 89", "call", "call"}));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], &bg_call<StageHitInit>);
    ASSERT_TRUE(run());
    // Entry 1 goes right behind entry 0, whose size is first rounded up to whole sectors. Entry 4,
    // the floor, has a fixed place instead.
    const u32 m1 = kSortieModelArea + sector_round(u32(disc_pack_entry(89, 0).size()));
    EXPECT_EQ(sort_load_adrs_tbl[1], m1);
    EXPECT_TRUE(bytes_at(m1, disc_pack_entry(89, 1)));
    EXPECT_TRUE(bytes_at(kDemoFloor, disc_pack_entry(89, 4)));
    EXPECT_EQ(SortieMdlTbl()[1].model, m1);
    EXPECT_EQ(SortieMdlTbl()[0].texture, kSortieTextureArea);

    Demo_Sortie_Set();
    expect_set_piece(1, 0, 2);
    expect_set_piece(7, 1, 4);
    // Kinds that were not asked for must stay unbound. SetUp clears the table, so a list found
    // here would come from this set.
    for (s32 k : {0, 2, 3, 11}) EXPECT_EQ(SortieModelTbl()[k].list, 0u) << k;
    EXPECT_EQ(SortieModelTbl()[kSortieKinds].file[0], -1);
}

// The model set with a picture stream writes the stage's stream size into
// the decoding block and places the stream at its own address when there is one.
TEST_F(DemoScene, SortieWithPictureStream) {
    // A non-zero seed makes the write visible: without it, a size of 0 could not be told from a
    // word left untouched.
    ee_st32(ee_ptr(kSortieMovieBlock + 4), 0x1234);
    s8* b = Sys->demo_sortie;
    b[0] = 6;
    b[1] = -1;
    b[2] = kSortieWithStream;
    Sys->stage_no = 7;
    Demo_Sortie_load();
    ASSERT_TRUE(run());
    const u32 size = ipu_data_size_tbl[7];
    EXPECT_EQ(ee_ld32(ee_ptr(kSortieMovieBlock + 4)), size);
    // With a stream size of 0, entry 5 would simply follow the floor entry at the next sector
    // boundary.
    const u32 at = size ? kSortieStream : kDemoFloor + sector_round(u32(disc_pack_entry(97, 4).size()));
    EXPECT_EQ(sort_load_adrs_tbl[5], at);
    // bytes_at is false for empty data, so this check and the size comparison below it hold
    // together only if stage 7 has a stream of non-zero size.
    EXPECT_TRUE(bytes_at(at, disc_pack_entry(97, 5)));
    EXPECT_EQ(disc_pack_entry(97, 5).size(), ipu_data_size_tbl[7]);   // the stage's stream size fits the stream
    EXPECT_EQ(sort_load_adrs_tbl[1], 0u);   // no second set piece
    Demo_Sortie_Set();
    expect_set_piece(6, 0, 3);
    EXPECT_EQ(SortieMdlTbl()[1].flag, 0);

    // Any other model set writes 0.
    b[2] = 4;
    Demo_Sortie_load();
    ASSERT_TRUE(run());
    // The first load left the stage's stream size in this word, so the 0 has to be written by the
    // second load.
    EXPECT_EQ(ee_ld32(ee_ptr(kSortieMovieBlock + 4)), 0u);
}

// Bit i of the mask stands for set piece i, which is bound as kind 11 + i in record i. Mask 0x5
// has bits 0 and 2, giving kinds 11 and 13; mask 0xa has bits 1 and 3, giving kind 12 alone.
TEST_F(DemoScene, OpeningSetPiecesByMask) {
    OpeningDemoLoad();
    TitleDemoLoad();
    ASSERT_TRUE(run());
    OpeningMdlSet(0x5);
    EXPECT_EQ(SortieMdlTbl()[0].flag, 1);
    EXPECT_EQ(SortieMdlTbl()[1].flag, 0);
    EXPECT_EQ(SortieMdlTbl()[2].flag, 1);
    expect_set_piece(11, 0, kScenesDiscSetPieceParts[0], false);
    expect_set_piece(13, 2, kScenesDiscSetPieceParts[2], false);
    EXPECT_EQ(SortieModelTbl()[12].list, 0u);
    EXPECT_EQ(SortieMdlTbl()[2].model, kOpenSetPiece[2][0]);
    // Bit 3 names no set piece.
    OpeningMdlSet(0xa);
    // Kind 11 was bound by the previous call. A new mask replaces the earlier choice instead of
    // adding to it.
    EXPECT_EQ(SortieModelTbl()[11].list, 0u);
    expect_set_piece(12, 1, kScenesDiscSetPieceParts[1], false);
    EXPECT_EQ(SortieMdlTbl()[3].flag, 0);
}

// A set piece of more parts than its record holds is refused before anything
// is written over the record's texture words and lists.
TEST_F(DemoScene, ASetPieceOfTooManyPartsIsRefused) {
    // The model is one part over the capacity and is copied straight to the place of set piece 0,
    // so no load has to run.
    const std::vector<u8> model = scenes_disc_model(kSortieParts + 1, false);
    std::memcpy(ee_ptr(kOpenSetPiece[0][0]), model.data(), model.size());
    SortieMdlRec& r = SortieMdlTbl()[0];
    // A single fill covers tex, list_top and list, which relies on the three lying next to each
    // other in that order. Any word still reading 0x5a5a5a5a was not written.
    std::memset(&r.tex, 0x5a, sizeof r.tex + sizeof r.list_top + sizeof r.list);
    OpeningMdlSet(0x1);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(SortieModelTbl()[11].list, 0u);
    EXPECT_EQ(r.list_top, 0x5a5a5a5au);
    EXPECT_EQ(r.list[0], 0x5a5a5a5au);
}

// Of the ids 3, 0, 3, 9, 0, 5 the zeros and the second 3 queue nothing, which leaves 3, 9 and 5 as
// candidates in that order.
TEST_F(DemoScene, FacesLoadOncePerFaceId) {
    const s8 faces[6] = {3, 0, 3, 9, 0, 5};
    std::memcpy(Sys->demo_face, faces, 6);
    Demo_Face_load();
    const u32 f3 = kSbyFaces, f9 = f3 + disc_file_size(sby_face_load_tbl[3]);
    const u32 f5 = f9 + disc_file_size(sby_face_load_tbl[9]);
    char t[3][40];
    std::snprintf(t[0], 40, "file %d @%08x", sby_face_load_tbl[3], f3);
    std::snprintf(t[1], 40, "file %d @%08x", sby_face_load_tbl[9], f9);
    std::snprintf(t[2], 40, "file %d @%08x", sby_face_load_tbl[5], f5);
    // Two face pictures (256 x 256, 8-bit) fill the region: the third does not fit and is not queued.
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{t[0], t[1]}));
    // Confirms the premise of the short trace: the third picture really would end beyond the
    // region.
    EXPECT_GT(f5 + disc_file_size(sby_face_load_tbl[5]), kSbyFacesEnd);
    EXPECT_EQ(sby_face_data_ptr[3], f3);
    EXPECT_EQ(sby_face_data_ptr[9], f9);
    ASSERT_TRUE(run());
    cpVramGetCramAll();
    Demo_Face_Set();
    // The table changes meaning here. After the load an entry is the address of the file's data;
    // after the set it is the address of the texture record made from it.
    EXPECT_TRUE(uploaded_from(sby_face_data_ptr[3], f3, f9));
    // The face that did not fit keeps a 0 entry, so asking for its texture gives 0 like an id that
    // was never requested.
    EXPECT_EQ(sby_face_data_ptr[5], 0u);
    EXPECT_EQ(DM_GetFaceTex(5), 0u);
    EXPECT_EQ(DM_GetFaceTex(9), sby_face_data_ptr[9]);
    EXPECT_EQ(ee_as<VramW>(DM_GetFaceTex(9))->own_clut, 0);
    EXPECT_EQ(DM_GetFaceTex(1), 0u);
    EXPECT_EQ(DM_GetFaceTex(40), 0u);

    // A file that would run past its place is not queued.
    EXPECT_EQ(scene_queue_file(sby_face_load_tbl[3], kSbyFacesEnd - 2048, kSbyFacesEnd, "test"), -1);
    EXPECT_TRUE(queue_trace().empty());
}

// The call stands behind the file in the queue, so the hit data is in memory by the time
// StageHitInit runs.
TEST_F(DemoScene, StageHitDataForTheDemoStage) {
    Demo_Stage_hit_load();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"file 1 @01d2ac00", "call"}));
    EXPECT_EQ(queued_calls()[0], &bg_call<StageHitInit>);
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kDemoFloor, disc_file(1)));
}

TEST_F(DemoScene, EndingModelSet) {
    // Without its loads the set binds nothing and reads no garbage.
    Ending_model_Set();
    // This is a reference into the table, so the checks after the second set see the new binding
    // through the same name.
    const MdlTblEntry& row = VariModelTbl()[15];
    EXPECT_EQ(row.list, 0u);

    Ending_model_load();
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"pack 1082"});
    ASSERT_TRUE(run());
    const u32 places[5] = {kEndModel1, kEndModel1Tex, kEndModel2, kEndModel2Tex, kEndPicture};
    for (int i = 0; i < 5; i++) EXPECT_TRUE(bytes_at(places[i], disc_pack_entry(ending_model_pack, i))) << i;
    Ending_model_Set();
    EndingMdlRec& e = *EndingMdlTbl();
    EXPECT_EQ(row.list, ee_addr(&e.list_top[0]));
    EXPECT_EQ(row.textures, ee_addr(&e.tex[0]));
    EXPECT_EQ(e.list_top[0], ee_addr(&e.list[0]));
    // The row points to a list of part lists; here it has one list and a 0 word behind it.
    EXPECT_EQ(e.list_top[1], 0u);
    // Two models share one list of 17 parts: nine in slot 0, then eight in slot 1 with part
    // numbers starting again at 0. The part records skip index 9, so j = 9 is part 0 of slot 1 and
    // uses parts[10].
    for (int j = 0; j < 17; j++) {
        ASSERT_EQ(e.list[j], ee_addr(&e.info[j])) << j;
        const ModelInfo& m = e.info[j];
        EXPECT_EQ(m.kind, 0x13);
        EXPECT_EQ(m.slot, j < 9 ? 0 : 1) << j;
        EXPECT_EQ(m.code, j < 9 ? 1 : 3) << j;
        EXPECT_EQ(m.part_no, j < 9 ? j : j - 9) << j;
        EXPECT_EQ(m.part_a, ee_addr(&e.parts[j < 9 ? j : j + 1])) << j;
    }
    // The texture words are split in runs: the first model's start at 0, the second's at 6, and
    // the separate picture is word 11.
    EXPECT_TRUE(uploaded_from(e.tex[0], kEndModel1Tex, kEndModel2Tex));
    EXPECT_TRUE(uploaded_from(e.tex[6], kEndModel2Tex, kEndPicture));
    EXPECT_TRUE(uploaded_from(e.tex[11], kEndPicture, kEndPicture + 0x2000));
}

TEST_F(DemoScene, CampaignEnding) {
    // The campaign pack leaves its own places in the table; the ending's
    // pictures still go to the ending's own memory.
    Game_Campaign_load();
    ASSERT_TRUE(run());
    Campaign_Ending_Set();   // without its loads: nothing bound
    EXPECT_EQ(SortieModelTbl()[7].list, 0u);
    for (int i = 0; i < kEndPictures; i++) {
        EXPECT_EQ(campaign_load_adrs_tbl[i], kEndPictureStart + u32(i) * kEndPictureStep) << i;
        // The pictures are queued as melts, so no place may overlap the staging area: each one
        // starts at or after its end, or ends at or before its start.
        EXPECT_TRUE(campaign_load_adrs_tbl[i] >= kMeltStagingEnd || campaign_load_adrs_tbl[i] + kEndPictureStep <= kMeltStaging);
    }
    // Whatever the unprepared set queued is run out and the queue set up afresh, so that the trace
    // below begins with the ending's own first entry.
    ASSERT_TRUE(run());
    BgLoadInit();

    // Wiped so that the model found here after the run must come from this load.
    std::memset(ee_ptr(kCampaignEndModel), 0, 0x1000);
    Campaign_Ending_load();
    char t0[32];
    std::snprintf(t0, sizeof t0, "melt %d @%08x", campaign_end_tm2_ptr[0], kEndPictureStart);
    EXPECT_EQ(queue_trace()[0], t0);
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kCampaignEndModel, disc_pack_entry(campaign_end_model_pack, 0)));
    Brisval_texture[0] = 0;
    // Picture 1 has not been queued yet: its first word is 0, so entry 0 comes back.
    ee_st32(ee_ptr(kEndPictureStart + kEndPictureStep), 0);
    const int records = records_in_use();
    EXPECT_EQ(Campaign_end_tex_set(1), 0u);
    // Falling back to entry 0 must not take a texture record from the pool.
    EXPECT_EQ(records_in_use(), records);

    Campaign_Ending_Set();
    expect_set_piece(7, 0, 4);
    EXPECT_TRUE(uploaded_from(EndingMdlTbl()->tex[kEndingPictureWord], kCampaignEndPicture, kCampaignEndPicture + 0x800));
    // Picture 0 already came with the load; picture 4 is among the entries queued here and lands
    // in the run further down.
    EXPECT_EQ(queue_trace().size(), 9u);
    const u32 first = Campaign_end_tex_set(0);
    EXPECT_TRUE(uploaded_from(first, kEndPictureStart, kEndPictureStart + kEndPictureStep));
    EXPECT_EQ(Campaign_end_tex_set(4), first);   // not arrived yet: entry 0
    // Word 4 stays 0 after the fallback, so the same call can still make the picture's own record
    // once its data has landed.
    EXPECT_EQ(Brisval_texture[4], 0u);
    ASSERT_TRUE(run());
    const u32 r = Campaign_end_tex_set(4);
    const u32 p4 = kEndPictureStart + 4 * kEndPictureStep;
    EXPECT_TRUE(uploaded_from(r, p4, p4 + kEndPictureStep));
    EXPECT_EQ(r, Brisval_texture[4]);
    Campaign_end_tex_free(4);
    EXPECT_EQ(Brisval_texture[4], 0u);
    // The record is reached through the saved address, as the free has already cleared the word
    // that named it.
    EXPECT_EQ(ee_as<VramW>(r)->in_use, 0);
}

TEST_F(DemoScene, OpeningPagesAndMech) {
    OpeningDemoLoad();
    EXPECT_EQ(queue_trace(),
              (std::vector<std::string>{"file 716 @00f55800", "file 717 @00f95800", "call", "file 79 @00fd5800",
                                        "file 25 @01235800", "file 55 @012b5800", "file 50 @01329800",
                                        "file 47 @01369800", "file 76 @013a9800"}));
    ASSERT_TRUE(run());
    EXPECT_TRUE(uploaded_from(Opening_texture[7], kSceneScratch2, kOpeningPicture1));
    // Word 7 changes hands in this test. The queued call uploads it from the scratch area, this
    // set points it at the in-place record d[7], and OpeningTelopSet has to bring the scratch
    // upload back.
    OpeningTexSet();
    const VramW* d = OpeningTexData();
    for (int w : {5, 6, 7, 8}) EXPECT_EQ(Opening_texture[w], ee_addr(&d[w])) << w;
    EXPECT_TRUE(made_from(d[8], kOpeningPicture1, kOpeningPicture2));
    // Words 5 and 6 both take their pixels from the second picture file.
    EXPECT_TRUE(made_from(d[5], kOpeningPicture2, kTitlePack));
    EXPECT_TRUE(made_from(d[6], kOpeningPicture2, kTitlePack));
    OpeningTelopSet();
    EXPECT_TRUE(uploaded_from(Opening_texture[7], kSceneScratch2, kOpeningPicture1));

    OpeningTorbSet();
    const PlMdlRecord& r = PlMdlTbl()[0];
    EXPECT_EQ(r.flags, PLMDL_LOADED);
    EXPECT_EQ(r.unit_type, 4);
    EXPECT_EQ(r.team, 1);
    EXPECT_EQ(r.model.single, 1);
    EXPECT_EQ(r.texture_use, 0);
    EXPECT_EQ(r.part_count, Cp_parts_num[4]);
    EXPECT_EQ(r.model.info_a.part_count, Cp_parts_num[4]);
    EXPECT_EQ(r.model.info_a.model, kOpenMechModel);
    EXPECT_TRUE(r.model.vram[1].pixels >= kOpenMechTextures && r.model.vram[1].pixels < kOpenMechMotion);
    // The lookup tables are indexed by team first and unit type second, so type 4 on team 1 is
    // [1][4].
    EXPECT_EQ(KxMdlTbl_adrs[1][4][0], pl_mdl_tbl_addr(0));
    EXPECT_EQ(DemoPlayerMotionTbl[4][0].data, kOpenMechMotion);
    // The stand-by part lists of type 4 on team 1 name a model info record
    // for every body part, also when the set-up runs again (part 2, the
    // next opening).
    for (int pass = 0; pass < 3; pass++) {
        // Pass 0 checks the set-up done above; passes 1 and 2 repeat it on a record that is
        // already filled.
        if (pass) OpeningTorbSet();
        const MdlTblEntry& e = SbyPlayerModelTbl[1][4][0];
        ASSERT_EQ(e.list, ee_addr(Pl_model_top(0))) << pass;
        const u32* body = Pl_model_base0(0);
        for (int p = 0; p < kPlFixedBodyParts; p++) {
            ASSERT_NE(body[p], 0u) << pass << " part " << p;
            EXPECT_EQ(ee_as<ModelInfo>(body[p])->part_a, ee_addr(&r.model.parts_a[p]));
        }
    }
}

TEST_F(DemoScene, TitleTexturesAndMech) {
    TitleDemoLoad();
    EXPECT_EQ(queue_trace(),
              (std::vector<std::string>{"file 24 @01085800", "file 54 @01195800", "file 51 @01215800",
                                        "file 554 @00fe5800", "file 48 @01469800", "file 77 @014a9800",
                                        "file 49 @01569800", "file 78 @015a9800"}));
    ASSERT_TRUE(run());
    TiTleTexSet();
    for (int w = 0; w < kScenesDiscTitlePictures; w++)
        EXPECT_TRUE(uploaded_from(Opening_texture[w], kTitlePack, kTitleMechModel)) << w;
    // The title's mech takes player model record 1, whereas OpeningTorbSet fills record 0.
    KV52DemoSet();
    const PlMdlRecord& r = PlMdlTbl()[1];
    EXPECT_EQ(r.flags, PLMDL_LOADED);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(r.unit_type, 0);
    const MdlTblEntry& row = VariModelTbl()[18];
    const u32* top = Pl_model_top(1);
    const u32* body = Pl_model_base0(1);
    EXPECT_EQ(row.list, ee_addr(top));
    EXPECT_EQ(row.slot, 1);
    // The mech's pictures start at word 9, behind the title's own, so the row's texture base is
    // word 9 rather than word 0.
    EXPECT_EQ(row.textures, ee_addr(&Opening_texture[9]));
    EXPECT_EQ(top[0], ee_addr(body));
    for (int j = 0; j < 32; j++) {
        // The info records for slot 1 begin at index 64, so part 5 is record 69.
        ASSERT_EQ(body[j], ee_addr(&pl_model_info()[64 + j])) << j;
        const ModelInfo& i = pl_model_info()[64 + j];
        EXPECT_EQ(i.kind, 0x13);
        EXPECT_EQ(i.slot, 1);
        EXPECT_EQ(i.part_no, j);
        EXPECT_EQ(i.part_a, ee_addr(&r.model.parts_a[j]));
        EXPECT_EQ(i.part_b, 0u);
        EXPECT_EQ(r.model.parts_a[j].program, 2);
        // The craft's parts sit a short way from their parents: no pose of
        // the title scene flings one across the picture.
        const f32* o = r.model.parts_a[j].local[3];
        // Squared lengths are compared, which saves the root: an offset of (4, 4, 4) gives 48 and
        // passes the limit of 64, while (5, 5, 5) gives 75 and fails.
        EXPECT_LT(o[0] * o[0] + o[1] * o[1] + o[2] * o[2], 8.0f * 8.0f) << j;
    }
    for (int w = 9; w < 9 + kScenesDiscTitleMechPictures; w++)
        EXPECT_TRUE(uploaded_from(Opening_texture[w], kTitleMechTextures, kTitleMechMotion)) << w;
    EXPECT_EQ(DemoKxMotionTbl[1][0].data, kTitleMechMotion);
}

}  // namespace
