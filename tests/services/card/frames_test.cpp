// Golden frames of the card screens drawn by their panels through the whole
// frame path: the program's game task runs its set-up and the card screen's
// loads (font, card sheet of the language), then every frame the card screen
// (or the campaign result's auto-save step), the panels of move list 6 and
// the draw passes. English and German.
#include "engine/game_task.h"
#include "platform/demohost.h"
#include "platform/sif.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "frontend/panel.h"
#include "frontend/pset05.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "services/autosave.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "services/sound_driver.h"
#include "tests/services/card/card_fixture.h"
#include "tests/common/golden.h"
#include "world/work_trans.h"

namespace {

s8 g_language = 0;
bool g_autosave = false;
u16 g_press = 0;
s32 g_result = 0;

void idle_frame() {}

// A card-screen frame as the campaign's map menu runs it: the screen, then
// the panels of list 6 moved and drawn.
void card_frame() {
    Tsw[0].press = g_press;
    g_press = 0;
    WorkTransReset();
    g_result = McControl();
    WorkMove(6);
    WorkTransSetMove(6);
    GameTransSet(WorkTrans);
}

void autosave_frame() {
    Tsw[0].press = g_press;
    g_press = 0;
    g_result = AutoSaveSub();
}

u8 g_game_kind = 0;

[[noreturn]] void card_task() {
    init_task_setup();
    n_main_loop_start();
    Sys->language = g_language;
    Sys2->game_kind = g_game_kind;
    if (g_autosave) {
        mc_option_autosave() = 1;
        Sys2->autosave_port = Sys2->autosave_ports = 1;
        for (;;) {
            n_main_loop_frame(autosave_frame);
            Task_sleep(1);
        }
    }
    if (Sys2->game_kind == 2) {
        // What the campaign has loaded when its map menu opens the card screen.
        campaign_load_adrs_set();
        Game_Campaign_load();
    }
    Data_save_load();
    while (BgLoadStatus()) {
        n_main_loop_frame(idle_frame);
        Task_sleep(1);
    }
    NfStartUpNLoad();
    NfInit(3);
    McControlInit();
    for (;;) {
        n_main_loop_frame(card_frame);
        Task_sleep(1);
    }
}

class CardFrames : public CardTest, public ::testing::WithParamInterface<int> {
protected:
    void start(bool autosave, u8 game_kind = 0) {
        g_language = s8(GetParam());
        g_game_kind = game_kind;
        g_autosave = autosave;
        g_press = 0;
        g_result = 0;
        sceGsSyncVCallback(nullptr);
        kx_vclock_set_host_hook(nullptr);
        kx_sif_reset();
        kx_demohost_set_end_action(nullptr);
        PalSyncChgFlag = 0;
        Init_scheduler();
        sdr_reset_for_tests();
        init_init();
        RndInit();
        Task_execute(0, card_task);
    }
    // Runs frames until the condition holds; false after `limit`.
    template <class F>
    bool until(F done, int limit = 1500) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            main_loop_frame();
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) main_loop_frame();
    }
    void press(u16 key) {
        g_press = key;
        main_loop_frame();
        frames(3);
    }
    static bool shown(s32 id) { return Mc->scr.message == id && Mc->scr.message_shown == id && window_open(id); }
    void golden(const char* what) {
        GsPicture pic;
        gs_display_read(pic);
        const std::string name = std::string(what) + (GetParam() == 0 ? "_en" : "_de");
        kx_golden_compare(pic, "services/card", name.c_str());
    }
};

// The load screen's port select: title, the menu with "load" chosen, the two
// slot choices (slot 2 empty, dimmed), the port cursor and the prompt.
TEST_P(CardFrames, LoadPortSelect) {
    make_save(0, {});
    start(false);
    ASSERT_TRUE(until([] { return Mc && Mc->mode == 1 && Mc->scr.cursor_step == 2; }));
    press(kDecide);
    ASSERT_TRUE(until([] { return shown(15); }));
    frames(12);
    golden("load");
}

// The save screen on an unformatted card: the format question with its
// yes/no cursor (four lines in German, starting at line 147).
TEST_P(CardFrames, SaveFormatQuestion) {
    kx_mc_insert_new(0, false);
    start(false);
    ASSERT_TRUE(until([] { return Mc && Mc->mode == 1 && Mc->scr.cursor_step == 2; }));
    press(kDown);
    press(kDecide);
    ASSERT_TRUE(until([] { return shown(0); }));
    frames(4);
    press(kDecide);
    ASSERT_TRUE(until([] { return shown(5) && Mc->scr.cursor_step == 2; }));
    frames(4);
    golden("save");
}

// The campaign result's auto-save onto the committed card in slot 1: the
// auto-save title over the backdrop and "Autosave complete.".
TEST_P(CardFrames, AutoSaveComplete) {
    make_save(0, {2});
    kx_mc_insert(0);
    // The library has seen this card before (the auto-save card was committed).
    McServerCmd(kMcCmdInfo, 0, 0);
    for (int i = 0; i < 20 && (McServerCmdEndCk() || Mc->command); i++) McServer();
    Mc->replaced_bits = 0;
    start(true);
    ASSERT_TRUE(until([] { return Mc && shown(38); }))
        << "mode " << int(Mc->mode) << " step " << int(Mc->step) << " message " << int(Mc->scr.message) << " sub "
        << int(reinterpret_cast<u8*>(Sys)[4]);
    frames(2);
    golden("autosave");
    EXPECT_EQ(Mc->scr.result & 4, 4);
}

// The campaign's save screen on a card holding slots 1 and 4: the backdrop,
// the eight slot rows (numbers; for used slots the emblem, the pilot name,
// the turn number and the extra-mode mark), the slot cursor on the last
// saved slot and its date line.
TEST_P(CardFrames, CampaignSaveSlotList) {
    make_save(0, {1, 4});
    std::vector<u8> img = read_file(data_file(0));
    auto* im = reinterpret_cast<McSaveImage*>(img.data());
    const char* names[2] = {"ARDEN", "VOSKA KELLERMANN"};   // the second fills all 16 bytes
    const s16 missions[2] = {12, 1200};
    const int slots[2] = {1, 4};
    for (int i = 0; i < 2; i++) {
        McSaveSlot& sl = im->slot[slots[i]];
        std::memset(sl.one + kOneNameOffset, 0, 16);
        std::memcpy(sl.one + kOneNameOffset, names[i], std::strlen(names[i]));
        std::memcpy(sl.one + kOneMissionsOffset, &missions[i], 2);
        sl.one[kOneFactionOffset] = u8(i);
        sl.one[kOneExtraOffset] = u8(i);
        const u8 date[8] = {0, 0x56, 0x34, 0x12, 0, 0x28, 0x02, 0x24};
        std::memcpy(sl.date, date, 8);
    }
    im->last_slot = 4;
    ee_st16(im->sum, mc_crc(img.data(), kMcSumLength));
    write_file(data_file(0), img);
    start(false, 2);
    ASSERT_TRUE(until([] { return Mc && Mc->mode == 1 && Mc->scr.cursor_step == 2; }));
    press(kDown);
    press(kDecide);
    ASSERT_TRUE(until([] { return shown(39); }));
    frames(4);
    press(kDecide);
    ASSERT_TRUE(until([] { return shown(14) && Mc->scr.cursor_step == 2; }));
    frames(4);
    EXPECT_EQ(Mc->scr.campaign_slot, 4);
    golden("campaign_slots");
}

INSTANTIATE_TEST_SUITE_P(Languages, CardFrames, ::testing::Values(0, 2));

}  // namespace
