// The map and the hangar step by step under pad presses: the map menu's
// cursor and the quit question, the mission window's cancel and the decide
// lock, the page-switch points; the sortie preparation's mission flags, the
// partner taking the player's unit, the no-unit row, the terrain refusals,
// START, and the loadout choices of type 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/dma_queue.h"
#include "engine/vram.h"
#include "platform/vclock.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"
#include "world/work.h"

namespace {

struct OneWork& ow() { return OneWork; }

class OneScreens : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        std::memset(Tsw, 0, sizeof Tsw);
        Sys2->local_slot = 0;
        Sys2->game_kind = 2;
        Sys->mode = 5;
        WorkInitAll();
        // The mission window waits for the stage's pictures from the test disc.
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
    }
    // One frame of the campaign with `press` newly pressed on pad 1, then a
    // step of the background queue and a V-blank.
    void frame(u16 press = 0) {
        Tsw[0].press = press;
        MainOne();
        Tsw[0].press = 0;
        BgLoad();
        kx_vclock_advance_to_vblank();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    // Frames until `until` holds; false after `limit`.
    template <typename F>
    bool until(F f, int limit = 200) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        return f();
    }
    bool at(u8 s1, u8 s2, u8 s3) const { return Sys->step1 == s1 && Sys->step2 == s2 && Sys->step3 == s3; }

    void map_moving(s8 faction = 0) {
        ow().faction = faction;
        kx_data_set(&OneWork);
        event_start_ck();
        mission_start_ck();
        stage_mission_ck();
        ow().events_due = 0;
        Sys->step1 = 6;
        Sys->step2 = 1;
        Sys->step3 = 2;
        ow().guide = 7;
    }
    void cursor_on(int p) {
        ow().cursor_x = stage_pos_tbl[p][1] + 6;
        ow().cursor_y = stage_pos_tbl[p][2] - 3;
    }

    // The sortie preparation of mission 10 on a terrain-0 stage with the
    // faction-0 start list and the given mission flags.
    void hangar(s16 flags, s8 terrain = 0) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = 0;
        kx_data_set(&OneWork);
        ow().mission_no = 10;
        ow().misn_flags = flags;
        ow().terrain = terrain;
        ow().sortie = 1;
        Sys->step1 = 7;
        Sys->step2 = Sys->step3 = 0;
        frame();   // Garage_init
    }
    void close_panel() {
        ASSERT_TRUE(until([] { return OneWork.msg_open != 0; }, 5));
        // The window closes over 10 frames, then frees the flow.
        frame(SW_CROSS);
        EXPECT_TRUE(until([] { return OneWork.msg_open == 0; }, 10));
        EXPECT_TRUE(until([this] { return at(7, 1, 1); }, 40))
            << "steps " << int(Sys->step1) << "." << int(Sys->step2) << "." << int(Sys->step3) << " sub "
            << int(ow().hangar_sub);
    }
    s32 mark(bool pilot) const {
        s32 i = -1;
        for (s32 k = 0; k < kOneUnits; k++)
            if (pilot ? ow().unit_list[k].pilot_sel : ow().unit_list[k].partner_sel) i = k;
        return i;
    }
};

TEST_F(OneScreens, MapMenuCursorSkipsSaveAndTheQuitQuestion) {
    map_moving();
    frame(SW_SQUARE);
    ASSERT_TRUE(at(6, 2, 0));
    EXPECT_EQ(ow().mapwin_ready, 1);
    frames(20);   // the menu's opening wait
    const u16 moves[] = {SW_DOWN, SW_DOWN, SW_UP, SW_UP};
    const s8 expect[] = {2, 0, 2, 0};
    for (int i = 0; i < 4; i++) {
        frame(moves[i]);
        EXPECT_EQ(ow().choice, expect[i]) << i;
    }
    frame(SW_DOWN);
    frame(SW_CROSS);
    ASSERT_TRUE(until([this] { return at(6, 2, 3); }, 40));
    EXPECT_EQ(ow().quit_cursor, 1);
    // No: back to the menu, the cursor still on quit.
    frame(SW_CROSS);
    ASSERT_TRUE(until([this] { return at(6, 2, 0); }, 40));
    EXPECT_EQ(ow().choice, 2);
    frames(20);
    // Yes: a fade and the main menu.
    frame(SW_CROSS);
    ASSERT_TRUE(until([this] { return at(6, 2, 3); }, 40));
    frame(SW_UP);
    EXPECT_EQ(ow().quit_cursor, 0);
    frame(SW_CROSS);
    ASSERT_TRUE(until([] { return Sys->mode == 2; }, 80));
    EXPECT_EQ(Sys->step1, 0);
}

TEST_F(OneScreens, MissionWindowCancelLocksTheDecide) {
    map_moving();
    cursor_on(0);
    frame();   // the point under the cursor
    EXPECT_EQ(ow().point, 0);
    frame(SW_CROSS);
    ASSERT_TRUE(at(6, 3, 0));
    EXPECT_EQ(ow().mission_no, 10);
    ASSERT_TRUE(until([] { return OneWork.mwin_ready == 1; }, 200));
    EXPECT_EQ(ow().mwin_x, 32);
    frame(SW_TRIANGLE);
    ASSERT_TRUE(until([this] { return at(6, 1, 2); }, 20));
    EXPECT_EQ(ow().decide_lock, 60);
    for (int i = 0; i < 55; i++) frame(i % 2 ? SW_CROSS : 0);
    EXPECT_TRUE(at(6, 1, 2));
    frames(5);
    frame(SW_CROSS);
    EXPECT_TRUE(at(6, 3, 0));
}

TEST_F(OneScreens, ClosedPointDoesNothingAndPageSwitchPoints) {
    map_moving();
    cursor_on(2);   // point 2 lists missions 14 and 15, neither open
    frame();
    EXPECT_EQ(ow().point, 2);
    frame(SW_CROSS);
    EXPECT_TRUE(at(6, 1, 2));
    cursor_on(12);
    frame();
    EXPECT_EQ(ow().point, 12);
    frame(SW_CROSS);
    ASSERT_TRUE(at(6, 1, 3));
    ASSERT_TRUE(until([this] { return at(6, 1, 0); }, 120));
    EXPECT_EQ(ow().map_page, 1);
}

TEST_F(OneScreens, SortieFlagsShapeThePreparation) {
    // 0x300: from the fade-in straight to the check and the question; "no" leaves.
    hangar(0x305);
    ASSERT_TRUE(until([this] { return at(7, 1, 4); }, 40));
    EXPECT_EQ(ow().local_unit[0].type, 5);
    ASSERT_TRUE(until([] { return OneWork.hangar_sub == 1; }, 30));
    frame(SW_DOWN);
    frame(SW_CROSS);
    ASSERT_TRUE(until([this] { return at(7, 4, 0); }, 40));

    // 0x200: the partner marks go on entry; the player's unit goes straight to the check.
    hangar(0x200);
    ow().unit_list[3].partner_sel = 1;
    close_panel();
    EXPECT_EQ(mark(false), -1);
    ASSERT_TRUE(until([this] { return at(7, 1, 1); }, 20));
    frame(SW_CROSS);
    EXPECT_EQ(mark(true), 0);
    EXPECT_TRUE(at(7, 1, 3));
}

TEST_F(OneScreens, PartnerTakingThePlayersUnitAndTheNoUnitRow) {
    hangar(0);
    close_panel();
    ASSERT_TRUE(until([this] { return at(7, 1, 1); }, 20));
    frame(SW_CROSS);   // row 0 (type 2) for the player
    EXPECT_EQ(mark(true), 0);
    EXPECT_EQ(ow().choice, 1);
    EXPECT_EQ(ow().row, 1);
    frame(SW_UP);      // back to row 0: the partner takes the player's unit
    frame(SW_CROSS);
    EXPECT_EQ(mark(false), 0);
    EXPECT_EQ(mark(true), -1);
    EXPECT_EQ(ow().choice, 0);   // the player chooses again
    // The no-unit row (the end marker, row 4) clears the player's mark; the
    // check then fails with panel 3.
    for (int i = 0; i < 4; i++) frame(SW_DOWN);
    EXPECT_EQ(ow().row, 4);
    frame(SW_CROSS);
    EXPECT_EQ(mark(true), -1);
    frame(SW_START);
    EXPECT_TRUE(at(7, 1, 3));
    frame();
    EXPECT_EQ(ow().msg_open, 1);
    EXPECT_EQ(ow().start_err, 0);
}

TEST_F(OneScreens, TerrainRefusals) {
    struct Case {
        s8 terrain_stage, unit_terrain;
        int panel;   // -1 accepted
    };
    const Case cases[] = {{0, 3, 0}, {1, 1, 1}, {1, 2, 1}, {0, 1, -1}, {1, 3, -1}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage terrain " << int(c.terrain_stage) << " unit " << int(c.unit_terrain));
        hangar(0, c.terrain_stage);
        close_panel();
        ASSERT_TRUE(until([this] { return at(7, 1, 1); }, 20));
        ow().unit_list[0].terrain = c.unit_terrain;
        frame(SW_CROSS);
        EXPECT_EQ(mark(true), c.panel < 0 ? 0 : -1);
        EXPECT_EQ(ow().msg_open, c.panel < 0 ? 0 : 1);
    }
}

TEST_F(OneScreens, Type4Loadouts) {
    for (s8 count : {s8(4), s8(2)}) {
        SCOPED_TRACE(int(count));
        hangar(0);
        ow().unit_list[0] = kx_data_tbl[4];
        ow().unit_list[0].vital = ow().unit_list[0].vital_max = 440;
        ow().variant_count[4] = count;
        close_panel();
        ASSERT_TRUE(until([this] { return at(7, 1, 1); }, 20));
        frame(SW_CROSS);
        ASSERT_TRUE(at(7, 1, 2));
        ASSERT_TRUE(until([] { return OneWork.hangar_sub == 1; }, 30));
        frame(SW_UP);   // from variant 0 up: the last choice
        EXPECT_EQ(ow().unit_list[0].variant, count == 4 ? 0 : 1);
        EXPECT_EQ(ow().unit_list[0].weapon_set, count == 4 ? 1 : 0);
        frame(SW_CROSS);
        ASSERT_TRUE(until([] { return Sys->step3 != 2; }, 40));
        EXPECT_EQ(ow().choice, 1);
    }
}

}  // namespace

namespace {

// Events shown in ascending order; a final event ends the campaign in the
// game-over screen even with more events due, and that screen hands over to
// the attract mode.
TEST_F(OneScreens, FinalEventEndsInTheGameOverScreen) {
    map_moving();
    one_bit_set(ow().event_on, 93);
    one_bit_set(ow().event_on, 94);
    Sys->step2 = 4;
    Sys->step3 = 0;
    ASSERT_TRUE(until([] { return OneWork.event_open == 1; }, 5));
    EXPECT_EQ(ow().event_no, 93);
    EXPECT_EQ(ow().guide, 11);
    // The event window's one page: decided once it is shown.
    for (int i = 0; i < 200 && OneWork.event_open; i++) frame(i % 10 == 9 ? SW_CROSS : 0);
    ASSERT_TRUE(until([] { return Sys->step1 == 14; }, 60));
    EXPECT_FALSE(one_bit(ow().event_seen, 94));
    int pages = 0;
    for (int i = 0; i < 3000 && Sys->mode == 5; i++) {
        if (Sys->step4 == 2 && Sys->step5 == 2) pages = std::max(pages, int(Sys->timer1) + 1);
        frame(i % 20 == 19 ? SW_CROSS : 0);
    }
    EXPECT_EQ(Sys->mode, 1);
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(Sys->step1, 0);
}

// The ending marks the faction's campaign cleared and is skipped; the results wait for the
// result overlay's skip before the decide, then fade to white (no auto-save)
// and hand over to the attract mode.
TEST_F(OneScreens, EndingAndResultsLeadToTheAttractMode) {
    ow().faction = 1;
    CS_Option_Work.auto_save = 0;
    Sys2->campaign_cleared[1] = 0;
    Sys->step1 = 10;
    Sys->step2 = Sys->step3 = 0;
    frame();
    EXPECT_EQ(Sys2->campaign_cleared[1], 1);
    EXPECT_EQ(Sys2->campaign_cleared[0], 0);
    // The ending skipped by START once it has faded in.
    ASSERT_TRUE(until([] { return Sys->step4 == 1 && Sys->step5 == 1; }, 400));
    frame(SW_START);
    ASSERT_TRUE(until([] { return Sys->step1 == 11; }, 200));
    ASSERT_TRUE(until([] { return Sys->step2 == 1; }, 200));
    frames(5);
    frame(SW_CROSS);   // no skip from the overlay yet: nothing happens
    EXPECT_EQ(Sys->step2, 1);
    Sys->skip_ok = 1;  // the result overlay took the decide button
    frame(SW_CROSS);
    EXPECT_EQ(Sys->step2, 2);
    ASSERT_TRUE(until([] { return Sys->mode == 1; }, 60));
    EXPECT_EQ(Sys->step1, 0);
    EXPECT_EQ(Sys->timer2, 0);
}

}  // namespace

namespace {

// The map menu's hangar visit and its cancel back to the map; a cancel in
// the sortie's unit choice leaves through the escape (the mission's stage
// data go).
TEST_F(OneScreens, HangarVisitAndSortieCancelReturnToTheMap) {
    map_moving();
    frame(SW_SQUARE);
    frames(20);
    frame(SW_CROSS);   // entry 0: the hangar visit
    ASSERT_TRUE(until([] { return Sys->step1 == 7; }, 80));
    EXPECT_EQ(ow().sortie, 0);
    ASSERT_TRUE(until([this] { return at(7, 3, 2); }, 40));
    EXPECT_EQ(ow().last_page, 0);
    frame(SW_TRIANGLE);
    ASSERT_TRUE(until([this] { return at(6, 0, 0); }, 40));

    hangar(0);
    close_panel();
    frame(SW_TRIANGLE);   // choice 0 - 1: leave
    EXPECT_TRUE(at(7, 4, 0));
    ASSERT_TRUE(until([this] { return at(6, 0, 0); }, 40));
    EXPECT_EQ(ow().events_due, 0);
}

// The return to the map after a battle runs the event, mission and map-point
// checks, unless the player quit the battle from the pause menu.
TEST_F(OneScreens, ReturnToTheMapSkipsTheChecksAfterAQuit) {
    for (s8 retire : {s8(1), s8(0)}) {
        SCOPED_TRACE(int(retire));
        map_moving();
        ow().sorties = 3;   // event 93 comes due from the third sortie
        Sys2->retire = retire;
        Sys->step1 = 5;
        Sys->step2 = Sys->step3 = 0;
        ASSERT_TRUE(until([] { return Sys->step1 == 6; }, 200));
        EXPECT_EQ(one_bit(ow().event_on, 93), retire == 0);
        EXPECT_EQ(ow().events_due, retire == 0 ? 1 : 0);
        EXPECT_EQ(Sys2->retire, 0);   // cleared with the system records' round block
    }
}

}  // namespace
