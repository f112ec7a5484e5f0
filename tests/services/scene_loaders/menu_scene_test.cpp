// Menu, selection, free-battle and ranking loaders on the test disc.
#include <functional>

#include "frontend/result_work.h"
#include "tests/services/scene_loaders/scene_fixture.h"

namespace {

using MenuScene = SceneTest;

// The title queues the menu pack and the keyboard picture right behind it;
// neither is uploaded until the menu runs the function queue.
TEST_F(MenuScene, OpenMenuPlacesTheKeyboardBehindTheMenuPackAndWaitsForTheFunctionQueue) {
    const u32 menu_size = disc_file_size(709);
    const int records = records_in_use();
    Game_Open_Menu_load();
    char kbd[32];
    std::snprintf(kbd, sizeof kbd, "file 553 @%08x", kSceneScratch + menu_size);
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"file 709 @00c13800", kbd}));
    EXPECT_EQ(function_queue_words(), 6);   // two calls of one argument each
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kSceneScratch, disc_file(709)));
    EXPECT_TRUE(bytes_at(kSceneScratch + menu_size, disc_file(553)));
    EXPECT_EQ(records_in_use(), records);
    EXPECT_EQ(Menu_texture[0], 0u);
    EXPECT_EQ(SoftKbd_texture[0], 0u);

    FuncQueExec();
    for (int w = 0; w < 3; w++) EXPECT_TRUE(uploaded_from(Menu_texture[w], kSceneScratch, kSceneScratch + menu_size)) << w;
    EXPECT_EQ(Menu_texture[3], 0u);
    EXPECT_TRUE(uploaded_from(SoftKbd_texture[0], kSceneScratch + menu_size, kSceneScratch + menu_size + 2048));
}

// Loaders whose files land at a fixed place and whose set routine, queued
// behind them (or called by the screen once the queue is idle), fills a run
// of texture words from there.
struct SimpleCase {
    const char* name;
    std::function<void()> load;
    std::function<void()> set;      // null: queued by the loader
    std::vector<std::string> trace;
    s32 file;
    u32 place;
    std::function<u32*()> words;
    int count;
    bool fills_all = false;   // the words end with the run
};

TEST_F(MenuScene, LoadersPlaceTheirFilesAndBindTheirTextureWords) {
    const std::vector<SimpleCase> cases = {
        {"logo", LogoLoad, nullptr, {"file 685 @00c13800", "call"}, 685, kSceneScratch,
         [] { return &Opening_texture[3]; }, 2},
        {"menu", Game_Menu_load, nullptr, {"file 709 @00c13800", "call"}, 709, kSceneScratch,
         [] { return Menu_texture; }, 3},
        {"card sheet", Memory_tex_load, nullptr, {"file 710 @00c13800", "call"}, 710, kSceneScratch,
         [] { return &Menu_texture[2 + 3]; }, 1},
        {"auto-save card sheet", Data_save_load, nullptr, {"file 710 @00c13800", "call"}, 710, kSceneScratch,
         [] { return &Menu_texture[2 + 3]; }, 1},
        {"team select", [] { Game_Select_load(0, 0); }, nullptr, {"file 718 @015ae800", "call"}, 718,
         kTeamSelectPictures, [] { return &SelectWork()->texture[0]; }, 3},
        {"campaign opening", Campaign_Opening_load, Campaign_Opening_set, {"file 707 @00f55800"}, 707,
         kSceneScratch2, [] { return One_open_texture; }, 4, true},
    };
    for (const SimpleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Sys->language = 3;
        c.load();
        EXPECT_EQ(queue_trace(), c.trace);
        ASSERT_TRUE(run());
        if (c.set) c.set();
        const u32 size = disc_file_size(c.file);
        EXPECT_TRUE(bytes_at(c.place, disc_file(c.file)));
        for (int i = 0; i < c.count; i++) EXPECT_TRUE(uploaded_from(c.words()[i], c.place, c.place + size)) << i;
        if (!c.fills_all) {
            EXPECT_EQ(c.words()[c.count], 0u);
        }
    }
}

TEST_F(MenuScene, LanguageReloadAndFontPack) {
    Sys->language = 2;
    Game_Menu_Reload_load();
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"melt 708 @00c13800", "file 710 @00c93800"}));
    ASSERT_TRUE(run());
    Game_Menu_Reload_set();
    EXPECT_TRUE(uploaded_from(Menu_texture[0], kSceneScratch, kSceneScratch + 0x2000));
    EXPECT_TRUE(uploaded_from(Menu_texture[4], kMenuLangPicture, kMenuLangPicture + 0x800));

    Font_Skbd_Ask_load(1);
    EXPECT_EQ(queue_trace(), (std::vector<std::string>{"pack 469", "call"}));
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kFontPackTable[0], disc_pack_entry(469, 0)));
    EXPECT_TRUE(bytes_at(kFontPackTable[1], disc_pack_entry(469, 1)));
    EXPECT_TRUE(bytes_at(kFontPackTable[2], disc_pack_entry(469, 2)));
    EXPECT_TRUE(uploaded_from(SoftKbd_texture[0], kFontPackTable[1], kFontPackTable[1] + 0x800));
}

TEST_F(MenuScene, SelectionScreens) {
    SelectWorkRec* w = SelectWork();
    // The side's pictures wait on the function queue.
    Game_Select_load(1, 1);
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"file 720 @015f0800"});
    ASSERT_TRUE(run());
    EXPECT_EQ(w->texture[3], 0u);
    FuncQueExec();
    for (int i = 0; i < 4; i++) EXPECT_TRUE(uploaded_from(w->texture[3 + i], kSideSelectPictures, 0x01670800)) << i;

    // A unit select model: one part record, one model handle.
    Game_Select_load(2, 5);
    EXPECT_EQ(w->model_mask, kSelectModelLoading);
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(model_param_tbl[5].address, disc_file(33)));
    EXPECT_EQ(w->model[5].kind, 0x16);
    EXPECT_EQ(w->model[5].code, 3);
    EXPECT_EQ(w->model[5].part_a, ee_addr(&w->part[5]));
    EXPECT_GT(w->part[5].chain, model_param_tbl[5].address);
    EXPECT_LT(w->part[5].chain, model_param_tbl[5].end);
    EXPECT_EQ(w->model[4].part_a, 0u);
    // Numbers past the models and sides queue nothing.
    Game_Select_load(2, 19);
    Game_Select_load(1, 2);
    EXPECT_TRUE(queue_trace().empty());

    Stage_Select_load();
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"file 721 @00f55800"});
    EXPECT_EQ(w->texture[kSelectPictureTex], ee_addr(&w->picture));
    ASSERT_TRUE(run());
    Mobile_Select_load(1);
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"file 67 @010e2000"});
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kUnitSelectPicture, disc_file(67)));
}

TEST_F(MenuScene, FreeBattleAndRankingPacks) {
    // The free-battle screen's CLUT areas: 48 places for its 47 pictures.
    cpVramGetCramAllFmode();
    Free_Select_load();
    ASSERT_TRUE(run());
    EXPECT_TRUE(bytes_at(kSceneScratch2, disc_pack_entry(769, 0)));
    EXPECT_TRUE(bytes_at(kFreePackEntry1, disc_pack_entry(769, 1)));
    FreeWorkRec* f = FreeWork();
    // The common sheet and the portraits of texture-table words 1 to 46.
    for (int i = 0; i < 47; i++) EXPECT_TRUE(uploaded_from(f->pic_vram[i], kSceneScratch2, kFreePackEntry1)) << i;
    EXPECT_EQ(f->pic_vram[47], 0u);
    EXPECT_EQ(ee_as<VramW>(f->pic_vram[0])->own_clut, 0);   // shared CLUT areas

    // The ranking screen starts on a cleared VRAM.
    cpVramClearEX();
    cpVramGetCramAll();
    Ranking_load();
    EXPECT_EQ(queue_trace(), std::vector<std::string>{"pack 770"});
    ASSERT_TRUE(run());
    Ranking_set();
    const u32 e1 = kSceneScratch + sector_round(u32(disc_pack_entry(770, 0).size()));
    EXPECT_TRUE(bytes_at(e1, disc_pack_entry(770, 1)));
    for (int i = 0; i < 3; i++) EXPECT_TRUE(uploaded_from(Ranking_texture[i], kSceneScratch, e1)) << i;
    // A unit picture for every picture number of the pack, which names
    // every number the ranking table can ask for; none past them.
    const s32 pictures = tim2_pack_count(e1);
    ASSERT_GT(pictures, 0);
    ASSERT_LE(pictures, kResultTypes);
    for (int i = 0; i < kResultTypes; i++) {
        if (i < pictures) EXPECT_TRUE(uploaded_from(Ranking_miniKX[i], e1, kSceneScratchEnd)) << i;
        else EXPECT_EQ(Ranking_miniKX[i], 0u) << i;
    }
    for (int t = 0; t <= 0x15; t++)
        for (int l = 0; l < 5; l++) EXPECT_LT(kx_model_no[t][0][l][0], pictures) << t << " " << l;
}

// A pack of more pictures than the texture words it goes to is refused
// whole: no word past the run is written and no record is taken.
TEST_F(MenuScene, APackLargerThanItsWordsIsRefused) {
    const int records = records_in_use();
    Ranking_load();
    ASSERT_TRUE(run());
    u32 words[4] = {0, 0, 0, 0xdeadbeef};
    EXPECT_EQ(scene_pack_upload(kSceneScratch, words, 2, true, "test"), 0);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(words[3], 0xdeadbeefu);
    EXPECT_EQ(records_in_use(), records);
}

}  // namespace
