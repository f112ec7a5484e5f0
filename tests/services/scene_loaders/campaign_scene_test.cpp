// Campaign, briefing and campaign-result loaders on the test disc.
#include "tests/services/scene_loaders/scene_fixture.h"

namespace {

using CampaignScene = SceneTest;

TEST_F(CampaignScene, CampaignPackOfTheFactionFillsTheCampaignSet) {
    OneWork.faction = 1;
    Game_Campaign_load();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"call", "pack 713"}));
    ASSERT_TRUE(run());
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(campaign_load_adrs_tbl[i], kCampaignPack[i]) << i;
        EXPECT_TRUE(bytes_at(kCampaignPack[i], disc_pack_entry(713, i))) << i;
    }
    Game_Campaign_Set();
    for (int w = 0; w < 3; w++) EXPECT_TRUE(uploaded_from(Brisval_texture[w], kCampaignPack[0], kCampaignPack[1])) << w;
    EXPECT_EQ(Brisval_texture[3], 0u);
    const VramW* d = BrisvalTex_data();
    for (int w : {7, 28, 29, 64, 73, 83}) EXPECT_EQ(Brisval_texture[w], ee_addr(&d[w])) << w;
    // Entry 1 holds the 22 garage textures, entry 2 the 36 small unit
    // pictures (below the mission pictures' load area), entry 3 the eleven
    // faces: those records are made in place.
    for (int w = 7; w <= 28; w++) EXPECT_TRUE(made_from(d[w], kCampaignPack[1], kCampaignPack[2])) << w;
    for (int w = 29; w <= 64; w++) EXPECT_TRUE(made_from(d[w], kCampaignPack[2], kMissionPictures)) << w;
    for (int f = 73; f <= 83; f++) EXPECT_TRUE(made_from(d[f], kCampaignPack[3], kCampaignPack[4])) << f;

    // The start demo takes the start packs.
    Game_Campaign_load2();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"call", "pack 715"}));
}

TEST_F(CampaignScene, StagePicturesOneBehindTheOtherAndFreedAgain) {
    Sys->stage_no = 2;   // two pictures: the stage's own, 1202, and the overlay 1007
    Campaign_Stage_load();
    const u32 second = kSceneScratch + disc_file_size(1202);
    char t[32];
    std::snprintf(t, sizeof t, "file 1007 @%08x", second);
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"file 1202 @00c13800", "call", t, "call"}));
    ASSERT_TRUE(run());
    EXPECT_TRUE(uploaded_from(Brisval_texture[5], kSceneScratch, second));
    EXPECT_TRUE(uploaded_from(Brisval_texture[6], second, second + disc_file_size(1007)));
    VramW* r = ee_as<VramW>(Brisval_texture[6]);
    Campaign_Stage_free();
    EXPECT_EQ(Brisval_texture[5], 0u);
    EXPECT_EQ(Brisval_texture[6], 0u);
    EXPECT_EQ(r->in_use, 0);
    // A stage with one picture.
    Sys->stage_no = 3;
    Campaign_Stage_load();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"file 1203 @00c13800", "call"}));
}

TEST_F(CampaignScene, MissionPicturesOnlyWhereTheStageHasThem) {
    Sys->stage_no = 1;
    Campaign_Mission_load();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"file 1011 @01161800", "call"}));
    for (int w = 65; w <= 72; w++) EXPECT_EQ(Brisval_texture[w], ee_addr(&BrisvalTex_data()[w])) << w;
    ASSERT_TRUE(run());
    for (int w = 65; w <= 72; w++) EXPECT_TRUE(made_from(BrisvalTex_data()[w], kMissionPictures, 0x011E9800)) << w;

    std::memset(Brisval_texture, 0, sizeof Brisval_texture);
    Sys->stage_no = 20;
    Campaign_Mission_load();
    EXPECT_TRUE(queue_trace().empty());
    EXPECT_EQ(Brisval_texture[65], 0u);
}

// The result screen's loader queues its packs and picture; the set routine
// uploads only what was loaded.
TEST_F(CampaignScene, ResultScreenLoadsWhatItsSetRoutineUploads) {
    const int records = records_in_use();
    Campaign_Result_set();   // nothing loaded: nothing is read or uploaded
    EXPECT_EQ(records_in_use(), records);
    for (int w = 0; w < 8; w++) EXPECT_EQ(cockpit_texture(w), 0u) << w;

    Campaign_Result_load();
    const u32 p1 = kSceneScratch + disc_file_size(1060), p2 = p1 + disc_file_size(1061);
    ASSERT_TRUE(run());
    EXPECT_EQ(campaign_result_load_tbl[1], p1);
    EXPECT_TRUE(bytes_at(p2, disc_file(1062)));
    Campaign_Result_set();
    for (int i = 4; i < 7; i++) EXPECT_TRUE(uploaded_from(cockpit_texture(i), kSceneScratch, p1)) << i;
    for (int i = 0; i < 4; i++) EXPECT_TRUE(uploaded_from(cockpit_texture(i), p1, p2)) << i;
    EXPECT_TRUE(uploaded_from(cockpit_texture(7), p2, p2 + disc_file_size(1062)));
}

TEST_F(CampaignScene, BriefingPackAndFaceAndUnitPictures) {
    Sys->stage_no = 3;
    Briefing_load();
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"melt 1103 @00c13800"});
    ASSERT_TRUE(run());
    Briefing_set();
    // The common sheet (512 x 512, 4-bit) and the map (256 x 256) melted
    // one behind the other.
    for (int w = 0; w < 2; w++) EXPECT_TRUE(uploaded_from(Briefing_texture[w], kSceneScratch, kSceneScratch + 0x2A000));

    // Entries 0 and 2 are the same unit on the same side; entry 4 the same
    // unit on the other side; entry 3 is empty.
    auto unit = [](int e, s16 type, s16 variant, s16 side) {
        AppDemoWork[e] = AppDemoEntry{1, type, side, 0, 0, 0, 0, variant, {}};
    };
    unit(0, 2, 0, 0);
    unit(1, 5, 1, 1);
    unit(2, 2, 0, 0);
    unit(4, 2, 0, 1);
    Sys->side_face[0] = 3;   // the face of side 0
    Briefing_load2();
    const u32 face = kSceneScratch, m0 = face + disc_file_size(sby_face_load_tbl[3]);
    const u32 m1 = m0 + disc_file_size(mini_pl_load_tbl[2][0][0]);
    const u32 m4 = m1 + disc_file_size(mini_pl_load_tbl[5][1][1]);
    char t[4][40];
    std::snprintf(t[0], 40, "file %d @%08x", sby_face_load_tbl[3], face);
    std::snprintf(t[1], 40, "file %d @%08x", mini_pl_load_tbl[2][0][0], m0);
    std::snprintf(t[2], 40, "file %d @%08x", mini_pl_load_tbl[5][1][1], m1);
    std::snprintf(t[3], 40, "file %d @%08x", mini_pl_load_tbl[2][0][1], m4);
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{t[0], t[1], t[2], t[3]}));
    ASSERT_TRUE(run());
    Briefing_set2();
    EXPECT_TRUE(uploaded_from(Briefing_texture[8], face, m0));
    EXPECT_TRUE(uploaded_from(Briefing_texture[2], m0, m1));
    EXPECT_TRUE(uploaded_from(Briefing_texture[3], m1, m4));
    EXPECT_EQ(Briefing_texture[4], Briefing_texture[2]);
    EXPECT_EQ(Briefing_texture[5], 0u);
    EXPECT_TRUE(uploaded_from(Briefing_texture[6], m4, m4 + u32(disc_file_size(mini_pl_load_tbl[2][0][1]))));

    // Free battle shows no face.
    Sys2->game_kind = 1;
    Briefing_load2();
    EXPECT_EQ(queue_trace().size(), 3u);
    ASSERT_TRUE(run());
    Briefing_set2();
    EXPECT_EQ(Briefing_texture[8], 0u);
}

}  // namespace
