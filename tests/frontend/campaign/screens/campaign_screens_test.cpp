// The campaign's map and hangar screens from a staged start, without the
// boot: the game task runs the campaign's step function as its mode from the
// first load of the map (the campaign packs of the test disc), pad 1's
// presses go in as the test says, and the whole frame is drawn. Shown: the
// menu window with its decided item blinking and the quit question over it;
// the sortie hangar with the main unit's panel (name, pips, vital bar, small
// picture), the stage picture and the large model of the unit under the
// cursor with its weapon model and shadow, in both factions' packs. The
// large model's choice of unit and weapon model is a table.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "frontend/ocock.h"
#include "frontend/ocock1.h"
#include "services/pad.h"
#include "tests/common/staged_screen.h"
#include "world/work.h"

namespace {

struct OneWork& ow() { return OneWork; }

u16 g_press = 0;   // pad 1's presses of the next campaign frame

// One campaign frame with pad 1's presses.
void campaign_step() {
    Tsw[0].press = g_press;
    g_press = 0;
    // The first events of a new campaign are not shown here.
    if (Sys->step1 == 6 && Sys->step2 <= 1 && Sys->step3 < 2) OneWork.events_due = 0;
    MainOne();
}

bool at(u8 s1, u8 s2, u8 s3) { return Sys->step1 == s1 && Sys->step2 == s2 && Sys->step3 == s3; }
ObjWork* element(u8 number, u8 type) {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == number && w->type == type && w->phase <= PHASE_MAIN) return w;
    return nullptr;
}

class CampaignScreens : public StagedScreenFixture {
protected:
    void SetUp() override {
        StagedScreenFixture::SetUp();
        g_press = 0;
    }
    // A new campaign of pad 1 for the faction, from the map's first load
    // (its campaign pack), up to the free cursor.
    void open_map(s8 faction) {
        Sys->language = 0;
        Sys->split_screen = 0;
        Sys->entry_mask = 1;
        Sys->mode = 5;
        Sys2->game_kind = 2;
        Sys2->local_slot = 0;
        Sys2->start_demo_done = 0;
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = faction;
        kx_data_set(&OneWork);
        // What the start scene leaves: the first missions open.
        event_start_ck();
        mission_start_ck();
        Sys->step1 = 4;
        Sys->step2 = Sys->step3 = 0;
        step_with(campaign_step);
        ASSERT_TRUE(until([] { return at(6, 1, 2); }, 600)) << "map " << int(Sys->step1) << "." << int(Sys->step2);
    }
    // From the free cursor to the sortie hangar of the first mission of map
    // point p, the greeting closed, the unit under the cursor chosen as the
    // main unit.
    void sortie_of_point(int p) {
        ow().map_page = s8(stage_pos_tbl[p][0]);
        ow().cursor_x = s16(stage_pos_tbl[p][1] + 6);
        ow().cursor_y = s16(stage_pos_tbl[p][2] - 3);
        frames(2);
        press(SW_CROSS);
        ASSERT_TRUE(until([] { return at(6, 3, 2) && ow().mwin_ready == 1; }, 300))
            << int(Sys->step2) << "." << int(Sys->step3) << " point " << int(ow().point);
        press(SW_CROSS);
        ASSERT_TRUE(until([] { return Sys->step1 == 7 && ow().msg_open; }, 300));
        frames(10);
        press(SW_CROSS);
        ASSERT_TRUE(until([] { return at(7, 1, 1) && ow().choice == 0 && !ow().msg_open; }, 120));
        press(SW_CROSS);
        ASSERT_TRUE(until([] { return ow().choice == 1; }, 30));
    }
    void press(u16 b) {
        g_press = b;
        frames(1);
    }
};

// Square opens the menu; quit decided blinks its item (bit 2 of the
// window's clock, yellow while set); the quit question then opens over the
// window with "no" under its cursor and the menu's item held lit.
TEST_F(CampaignScreens, MenuWindowBlinkAndQuitQuestion) {
    open_map(0);
    ASSERT_FALSE(HasFatalFailure());
    press(SW_SQUARE);
    ASSERT_TRUE(until([] { return at(6, 2, 0) && ow().mapwin_ready == 1; }, 10));
    ObjWork* win = element(0, 4);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(until([win] { return ocock_rec(win)->alpha >= 1.0f; }, 60));
    press(SW_DOWN);
    ASSERT_EQ(ow().choice, 2);
    press(SW_CROSS);
    ASSERT_EQ(ow().guide, 9);
    // A frame in the middle of a lit phase, so the one shown is lit too.
    ASSERT_TRUE(until([win] { return ocock_rec(win)->blink[0] == 1 && (win->timer[1] & 3) == 1; }, 20));
    kx_golden_compare(shown(), "frontend/campaign/screens", "map_menu_blink");

    ASSERT_TRUE(until([] { return at(6, 2, 3); }, 40));
    ASSERT_TRUE(until([] {
        ObjWork* q = element(0, 10);
        ObjWork* c = element(0, 12);
        return q && c && ocock_rec(q)->alpha >= 1.0f && c->timer[0] == 0;
    }, 60));
    EXPECT_EQ(ow().quit_cursor, 1);
    EXPECT_EQ(ocock_rec(win)->blink[0], 1);
    kx_golden_compare(shown(), "frontend/campaign/screens", "map_quit_question");
}

// Point 0, mission 10, the greeting closed; the first unit chosen as the
// main unit; the cursor then on a type-20 unit for the second: its large
// model (body and weapon model of its loadout) with the shadow, the main
// unit's panel with its small picture, the stage picture.
TEST_F(CampaignScreens, SortieLargeModelWithShadow) {
    open_map(0);
    ASSERT_FALSE(HasFatalFailure());
    sortie_of_point(0);
    ASSERT_FALSE(HasFatalFailure());
    auto cursor_unit = [] { return ow().unit_list[ow().page * 7 + ow().row]; };
    for (int i = 0; i < 6 && cursor_unit().type != 20; i++) {
        frames(4);
        press(SW_DOWN);
    }
    ASSERT_EQ(cursor_unit().type, 20);
    const GarageBigModel m = garage_big_model(20, cursor_unit().variant, cursor_unit().weapon_set, ow().terrain);
    EXPECT_EQ(m.kx, 20);
    EXPECT_EQ(m.wp, 18 + cursor_unit().variant);
    frames(20);
    kx_golden_compare(shown(), "frontend/campaign/screens", "garage_sortie_model");
}

// Faction 1 (its own pack): the main unit's small picture is one of the
// packs' small pictures ("MINI n"), the large model that of the cursor's
// unit.
TEST_F(CampaignScreens, SortieOfFactionOneShowsItsSmallPicture) {
    open_map(1);
    ASSERT_FALSE(HasFatalFailure());
    int point = -1;
    for (int p = 0; p < kMapRows && point < 0; p++)
        for (int i = 0; i < kPointMissions; i++)
            if (ostrum_mission_tbl[p][i] == 18) point = p;
    ASSERT_GE(point, 0);
    sortie_of_point(point);
    ASSERT_FALSE(HasFatalFailure());
    frames(20);
    kx_golden_compare(shown(), "frontend/campaign/screens", "garage_sortie_faction1");
}

// The large model's unit and weapon model: types 0 to 20 their own row,
// type 33 row 21, other types none; the weapon models of types 0, 3, 4, 5,
// 19 and 20 by weapon set, type 0's set 2 on a space stage one further,
// type 4's variant entry 10; a set beyond the family keeps to its last.
TEST(CampaignGarageModel, UnitAndWeaponModelByTypeAndLoadout) {
    struct Case {
        s32 type, set, variant, terrain;
        s32 kx, wp;
    } cases[] = {
        {0, 0, 0, 0, 0, 1},   {0, 2, 0, 0, 0, 3},   {0, 2, 0, 1, 0, 4},    {0, 1, 0, 1, 0, 2},
        {3, 1, 0, 0, 3, 6},   {4, 0, 0, 0, 4, 7},   {4, 2, 0, 0, 4, 9},    {4, 0, 1, 0, 4, 10},
        {5, 1, 0, 1, 5, 12},  {19, 4, 0, 0, 19, 17}, {20, 0, 0, 0, 20, 18}, {20, 1, 0, 0, 20, 19},
        {2, 1, 0, 0, 2, -1},  {33, 0, 0, 0, 21, -1}, {22, 0, 0, 0, -1, -1}, {-1, 0, 0, 0, -1, -1},
        {20, 7, 0, 0, 20, 19}, {0, 9, 0, 1, 0, 4},  {5, -3, 0, 0, 5, 11},
    };
    for (const Case& c : cases) {
        const GarageBigModel m = garage_big_model(c.type, c.set, c.variant, c.terrain);
        EXPECT_EQ(m.kx, c.kx) << c.type << " " << c.set;
        EXPECT_EQ(m.wp, c.wp) << c.type << " " << c.set << " " << c.variant << " " << c.terrain;
    }
}

}  // namespace
