// The options screen from the main menu, headless from the boot with pad
// scripts: the top list and its sub-screens, the value sounds and ranges,
// restore defaults, the display position, the key configuration outside
// the battle, the language and the auto-save on leaving.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/game_task.h"
#include "engine/prim2d.h"
#include "engine/trace.h"
#include "frontend/keyconf.h"
#include "platform/memory.h"
#include "services/keyconf.h"
#include "services/scene_loaders.h"
#include "tests/frontend/menu/menu_fixture.h"

namespace {

std::vector<std::string> events;
void collect(TraceKind kind, const char* text) {
    if (kind == TraceKind::kEvent) events.emplace_back(text);
}

// The common sound effects requested since the last call.
std::vector<int> sounds() {
    std::vector<int> out;
    for (const std::string& e : events) {
        int bank = -1, sound = -1;
        if (std::sscanf(e.c_str(), "se bank %d sound %d", &bank, &sound) == 2) out.push_back(sound);
    }
    events.clear();
    return out;
}

bool traced(const char* what) {
    for (const std::string& e : events)
        if (e.find(what) != std::string::npos) return true;
    return false;
}

class Options : public MenuRun {
protected:
    void SetUp() override {
        MenuRun::SetUp();
        events.clear();
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        MenuRun::TearDown();
    }
    // From the main menu to the options' top list, taking input.
    void open_options() {
        open_menu();
        pads->play("0 1 up\n6 1 up\n12 1 cross\n");
        run_until([] { return Sys->step1 == 2 && Sys->step2 == 1 && Sys->step3 == 0; }, 300, "the top list");
        kx_trace_sink = collect;
        events.clear();
    }
    // Moves the top-list cursor down n items and decides; runs until the
    // sub-screen takes input (its state 2, or the key configuration editing).
    void enter(int item) {
        std::string s;
        const int downs = (item - Mw->cursor + 4) % 4;
        for (int i = 0; i < downs; i++) s += std::to_string(6 * i) + " 1 down\n";
        s += std::to_string(6 * downs) + " 1 cross\n";
        pads->play(s);
        run_until([item] {
            if (Sys->step2 != 1 || Sys->step3 != 3) return false;
            if (item == 1) return CS_Pause_Work.keyconf_phase == 1;
            if (item == 3) return Sys->step4 == 4;
            return Sys->step4 == 2;
        }, 300, "the sub-screen");
        events.clear();
    }
    // One press now and the frames after it.
    void press(const char* pad_buttons, int after = 5) {
        pads->play(std::string("0 ") + pad_buttons + "\n");
        frames(after);
    }
    static int panels(int type) {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
            if (w->kind == kPanelKind && w->number == 3 && w->type == type) n++;
        return n;
    }
};

TEST_F(Options, TopListAndGameSettingsValues) {
    open_options();
    EXPECT_EQ(Mw->pending, 4);
    EXPECT_EQ(panels(7), 4);
    EXPECT_EQ(Mw->option_hs & 0x80, 0x80);
    compare("options_top");
    enter(0);
    EXPECT_EQ(panels(7), 0);   // the top list has gone
    EXPECT_EQ(panels(2), 1);
    // The values draw with the menu sheet in layer 3, depth 7, alpha mode 1
    // of their own, whatever the element before them left in DrawParam.
    for (ObjWork* w = WorkMoveHead[6]; w; w = w->next) {
        if (w->kind != kPanelKind || w->number != 3 || w->type != 2) continue;
        DrawParam.texture = nullptr;
        DrawParam.layer = 0;
        DrawParam.depth = 0;
        DrawParam.alpha_mode = 0;
        w->trans(w);
        EXPECT_EQ(DrawParam.texture, ee_as<VramW>(Menu_texture[0]));
        EXPECT_EQ(DrawParam.layer, 3u);
        EXPECT_EQ(DrawParam.depth, 7);
        EXPECT_EQ(DrawParam.alpha_mode, 1);
    }
    // Down to the effect volume, then left to 1 and once more, then right.
    for (int i = 0; i < 4; i++) press("1 down");
    ASSERT_EQ(Sys->step7, 4);
    EXPECT_EQ(sounds(), (std::vector<int>{43, 43, 43, 43}));
    const struct {
        const char* buttons;
        int volume;
        std::vector<int> sounds;
    } steps[] = {
        {"1 left", 3, {58}}, {"1 left", 2, {57}}, {"1 left", 1, {58}}, {"1 left", 1, {}}, {"1 right", 2, {57}},
    };
    for (const auto& s : steps) {
        press(s.buttons);
        EXPECT_EQ(CS_Option_Work.se_volume, s.volume) << s.buttons;
        EXPECT_EQ(sounds(), s.sounds) << s.buttons << " to " << s.volume;
    }
    compare("options_game");
    // The difficulty clamps at 7 and goes into the system record at once.
    press("1 up");
    press("1 up");
    press("1 up");
    press("1 up");
    ASSERT_EQ(Sys->step7, 0);
    for (int i = 0; i < 6; i++) press("1 right");
    EXPECT_EQ(CS_Option_Work.difficulty, 7);
    EXPECT_EQ(Sys->opt_difficulty, 7);
}

TEST_F(Options, RestoreDefaultsSparesKeysOffsetsAutoSaveAndVibration) {
    CS_Option_Work.key_conf[0][0] = 5;
    CS_Option_Work.screen_x = 3;
    CS_Option_Work.vibration = 2;
    CS_Option_Work.difficulty = 6;
    CS_Option_Work.se_volume = 2;
    open_options();
    CS_Option_Work.auto_save = 1;
    std::memcpy(Mw->option_bak, &CS_Option_Work, sizeof Mw->option_bak);   // as if it had been on at entry
    enter(0);
    press("1 up");   // wraps to the defaults row
    ASSERT_EQ(Sys->step7, 7);
    pads->play("0 1 cross\n");
    run_until([] { return Sys->step4 == 3; }, 10, "the restore");
    frames(1);
    EXPECT_EQ(Mw->decide_timer, 31);
    EXPECT_EQ(CS_Option_Work.difficulty, 3);
    EXPECT_EQ(CS_Option_Work.se_volume, 4);
    EXPECT_EQ(CS_Option_Work.key_conf[0][0], 5u);
    EXPECT_EQ(CS_Option_Work.screen_x, 3);
    EXPECT_EQ(CS_Option_Work.vibration, 2u);
    EXPECT_EQ(CS_Option_Work.auto_save, 1);
    frames(31);
    EXPECT_EQ(Sys->step4, 2);
    // Changed with auto-save on: leaving saves first.
    press("1 triangle", 1);
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 100, "the top list again");
    EXPECT_EQ(Mw->cursor, 0);   // on the item just left
    press("1 triangle", 1);
    run_until([] { return Sys->step2 == 2 && Sys->step3 >= 2; }, 100, "the exit");
    EXPECT_EQ(Sys->step3, 2);
    EXPECT_TRUE(traced("options: auto-save"));
}

TEST_F(Options, LeavingWithoutChangesOrWithAutoSaveOffDoesNotSave) {
    CS_Option_Work.auto_save = 1;
    open_options();
    press("1 triangle", 1);
    run_until([] { return Sys->step1 == 1; }, 100, "the menu (nothing changed)");
    EXPECT_FALSE(traced("options: auto-save"));
    EXPECT_EQ(Mw->cursor, kMenuChoiceOptions);
    // Auto-save off, a value changed: no save either.
    CS_Option_Work.auto_save = 0;
    run_until([] { return Sys->step2 == 1; }, 100, "the menu's input");
    pads->play("0 1 cross\n");
    run_until([] { return Sys->step1 == 2 && Sys->step2 == 1 && Sys->step3 == 0; }, 300, "the top list");
    events.clear();
    enter(0);
    press("1 right");
    EXPECT_EQ(CS_Option_Work.difficulty, 4);
    press("1 triangle", 1);
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 100, "the top list again");
    press("1 triangle", 1);
    run_until([] { return Sys->step1 == 1; }, 100, "the menu");
    EXPECT_FALSE(traced("options: auto-save"));
}

TEST_F(Options, DisplayPositionMovesBothAxesWithOneSound) {
    CS_Option_Work.screen_x = -9;
    CS_Option_Work.screen_y = 3;
    open_options();
    enter(2);
    press("1 cross", 1);   // the position row
    ASSERT_EQ(Sys->step4, 3);
    sounds();
    press("1 left+up");
    EXPECT_EQ(CS_Option_Work.screen_x, -10);
    EXPECT_EQ(CS_Option_Work.screen_y, 2);
    EXPECT_EQ(sounds(), (std::vector<int>{43}));
    press("1 left");   // clamped at -10: no sound
    EXPECT_EQ(CS_Option_Work.screen_x, -10);
    EXPECT_EQ(sounds(), (std::vector<int>{}));
    compare("options_display");
    press("1 cross");
    EXPECT_EQ(Sys->step4, 2);
    // The test pattern: spawned on decide, gone on cancel.
    press("1 down");
    press("1 cross", 2);
    EXPECT_EQ(panels(6), 1);
    press("1 cross", 2);   // grey ramps
    EXPECT_EQ(Sys->step5, 1);
    press("1 triangle", 3);
    EXPECT_EQ(panels(6), 0);
    EXPECT_EQ(Sys->step4, 2);
}

TEST_F(Options, KeyConfigurationOutsideTheBattle) {
    open_options();
    enter(1);
    EXPECT_EQ(CS_Pause_Work.state, 0);
    EXPECT_EQ(CS_Pause_Work.keyconf_open, 1);
    EXPECT_EQ(CS_Gmkey_Work[0].row, 10);
    EXPECT_EQ(CS_Gmkey_Work[1].row, 10);
    press("2 down");
    press("2 right");   // pad 2's circle: action 2 -> 3
    EXPECT_EQ(CS_Option_Work.key_conf[1][4], 3u);
    compare("options_keyconf");
    press("2 start", 1);
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 100, "the top list again");
    EXPECT_EQ(CS_Pause_Work.keyconf_open, 0);
    EXPECT_EQ(Mw->cursor, 1);
}

TEST_F(Options, LanguageReloadsTheSheetsOnlyWhenItChanges) {
    open_options();
    enter(3);
    compare("options_language");
    press("1 cross", 1);   // the language in use
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 100, "the top list");
    EXPECT_FALSE(traced("the sheets reload"));
    enter(3);
    press("1 down");
    press("1 cross", 1);
    EXPECT_EQ(Sys->language, 1);
    EXPECT_EQ(CS_Language, 1);
    EXPECT_TRUE(traced("the sheets reload"));
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 300, "the top list after the reload");
    EXPECT_NE(Menu_texture[0], 0u);
    compare("options_top_french");
}

}  // namespace

namespace {

// With pool 0 empty when the top list is built, no label or cursor exists:
// the screen neither waits for them nor hangs, and leaves as usual.
TEST_F(Options, ElementsThatFindNoRecordAreNotWaitedFor) {
    open_menu();
    pads->play("0 1 up\n6 1 up\n12 1 cross\n");
    run_until([] { return Sys->step1 == 2 && Sys->step2 == 0 && Sys->step3 == 3; }, 300, "the top list's fade");
    std::vector<ObjWork*> taken;
    while (ObjWork* w = PulWork(0, 40, 1)) taken.push_back(w);
    ASSERT_FALSE(taken.empty());
    run_until([] { return Sys->step2 == 1 && Sys->step3 == 0; }, 40, "the top list without its elements");
    EXPECT_EQ(panels(7), 0);
    EXPECT_EQ(panels(8), 0);
    for (ObjWork* w : taken) PshWork(w);
    pads->play("0 1 triangle\n");
    run_until([] { return Sys->step1 == 1; }, 100, "the menu");
}

}  // namespace
