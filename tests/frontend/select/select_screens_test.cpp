// The selection screens from their own set-up, without the boot: the game
// task runs one screen function as its mode, with pad 1 held as the test
// says, and the whole frame is drawn. The team screen shows the common
// pictures of file 718 (backdrop, bands, caption, emblems) in each place the
// panels read them; the unit select entered directly (a joining pad) loads
// its own pictures and models and shows the unit flying in and lighting its
// eyes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/system_work.h"
#include "frontend/select.h"
#include "frontend/select_work.h"
#include "services/pad.h"
#include "tests/common/staged_screen.h"

namespace {

class SelectScreens : public StagedScreenFixture {
protected:
    void SetUp() override {
        StagedScreenFixture::SetUp();
        // An arcade game of pad 1, nobody on a side yet.
        Sys->language = 0;
        Sys->split_screen = 0;
        Sys->entry_mask = 1;
        Sys->join_mask = 0;
        Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
        Sys2->game_kind = 0;
        Sys2->first_player = 0;
        Sys2->player_mask = 1;
        for (int p = 0; p < 4; p++) Sys2->pl_side[p] = -1;
        for (s8& u : Sys2->pl_unit) u = -1;
    }
    // The screen run each frame from the next on, pad 1 held as `pad` says
    // for the screen's frame number (the step count).
    void run(s32 (*screen)(), std::function<u16(s32)> pad) {
        step_with([screen, pad = std::move(pad)] {
            Psw[0].held = pad ? pad(steps()) : 0;
            Psw[1].held = 0;
            screen();
        });
    }
};

SelectWorkRec* sw() { return SelectWork(); }

// Pad 1 presses cross on frame `at` of the screen.
std::function<u16(s32)> cross_at(s32* at) {
    return [at](s32 f) { return u16(*at >= 0 && f == *at ? SW_CROSS : 0); };
}

TEST_F(SelectScreens, TeamScreenDrawsTheCommonPicturesWhereThePanelsReadThem) {
    Sys2->progress = 97;
    s32 decide = -1;
    run(TeamSelect, cross_at(&decide));
    // The caption opens once the fade-in has ended; the move phase waits for it.
    ASSERT_TRUE(until_step([] { return sw()->caption_count == 1 && Sys->step4 == 1; }, 200));
    EXPECT_NE(sw()->texture[0], 0u);
    EXPECT_NE(sw()->texture[1], 0u);
    EXPECT_NE(sw()->texture[2], 0u);
    frames(8);
    kx_golden_compare(shown(), "frontend/select", "team_caption_open");
    // Side 0 (pad 1's cursor starts there): the reticle slows and settles on it.
    decide = steps() + 1;
    ASSERT_TRUE(until_step([] { return sw()->done_mask == 1; }, decide + 60));
    frames(40);
    kx_golden_compare(shown(), "frontend/select", "team_reticle_settled");
}

TEST_F(SelectScreens, EachLanguageShowsItsOwnCaptionTexts) {
    Sys->language = 2;
    Sys2->progress = 97;
    run(TeamSelect, nullptr);
    ASSERT_TRUE(until_step([] { return sw()->caption_count == 1; }, 200));
    frames(2);
    kx_golden_compare(shown(), "frontend/select", "team_caption_german");
}

// A joining pad runs the unit select as a screen of its own: it loads its
// pictures and the models itself. Pad 1 on side 0 (entry 6, type 0): the
// model flies in, lights its eyes when the unit is decided, and the weapon
// list opens.
TEST_F(SelectScreens, UnitScreenModelFliesInAndLightsItsEyes) {
    Sys2->progress = 100;
    Sys2->pl_side[0] = 0;
    Sys2->pl_name_len[0] = 0;
    Sys->join_mask = 1;
    s32 decide = -1;
    run(MobileSelect, cross_at(&decide));
    ASSERT_TRUE(until_step([] { return Sys->step4 == 1 && Sys->step5 == 1; }, 400)) << "the move phase";
    const s32 model = 0;   // type 0's selection model
    ASSERT_TRUE(until_step([] { return (sw()->model_mask & 1) != 0; }, steps() + 200)) << "type 0's model loaded";
    frames(44);
    kx_golden_compare(shown(), "frontend/select", "unit_flown_in");
    EXPECT_EQ(model, 0);
    decide = steps() + 1;
    ASSERT_TRUE(until_step([] { return (sw()->decision[0] & 1) != 0; }, decide + 4));
    frames(40);
    kx_golden_compare(shown(), "frontend/select", "unit_eyes_lit");
}

// Side 1 (the view mirrored): types that draw model 18 with theirs, as it is
// (type 5) and moved onto the back (type 10). The cursor starts on entry 8.
struct ExtraCase {
    const char* golden;
    u16 button;
    int presses, entry, model;
};

class SelectExtraPart : public SelectScreens, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(SelectExtraPart, UnitScreenDrawsModel18WithItsTypes) {
    const ExtraCase c = GetParam();
    Sys2->progress = 100;
    Sys2->pl_side[0] = 1;
    Sys->join_mask = 1;
    s32 from = -1;
    run(MobileSelect, [&from, c](s32 f) {
        if (from < 0 || f < from || f >= from + 4 * c.presses || (f - from) % 4 >= 2) return u16(0);
        return c.button;
    });
    ASSERT_TRUE(until_step([] { return Sys->step4 == 1 && Sys->step5 == 1; }, 400));
    from = steps() + 1;
    ASSERT_TRUE(until_step([&c] { return sw()->unit_cursor[0][0] == c.entry; }, from + 4 * c.presses + 2));
    ASSERT_TRUE(until_step([&c] { return (sw()->model_mask >> c.model & 1) != 0; }, steps() + 200));
    EXPECT_NE(sw()->model_mask >> 18 & 1, 0u) << "the extra part";
    frames(44);
    kx_golden_compare(shown(), "frontend/select", c.golden);
}

INSTANTIATE_TEST_SUITE_P(Types, SelectExtraPart,
                         ::testing::Values(ExtraCase{"unit_type5_extra", SW_RIGHT, 1, 9, 4},
                                           ExtraCase{"unit_type10_extra", SW_LEFT, 2, 20, 7}),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
