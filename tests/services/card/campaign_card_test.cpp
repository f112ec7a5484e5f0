// A campaign record built by the campaign's own routines goes to a card
// through the campaign save screen and comes back through the load screen
// byte for byte; the map then lists the same missions.
#include "tests/services/card/card_fixture.h"

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_point.h"

namespace {

class CampaignCard : public CardTest {
protected:
    std::function<s32()> screen = [] { return McControl(); };
    void start() {
        McControlInit();
        ASSERT_TRUE(run_until(screen, [] { return Mc->mode == 1; }));
        ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));   // the menu cursor is in
    }
    void choose(int kind) {
        for (int i = 0; i < kind; i++) {
            press = kDown;
            frame(screen);
        }
        press = kDecide;
        frame(screen);
    }
    void finish() {
        ASSERT_TRUE(run_until(screen, [] { return Mc->mode == 1; }));
        ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));   // the menu cursor is in
        press = kCancel;
        frame(screen);
        ASSERT_TRUE(run_until(screen, [&] { return last != 0; }));
    }
    std::vector<s16> listed(s8 point) {
        OneWork.point = point;
        kari_mission_set();
        return std::vector<s16>(OneWork.mission_list, OneWork.mission_list + OneWork.mission_count);
    }
};

TEST_F(CampaignCard, SavedPartRoundTripsThroughTheCard) {
    Sys2->game_kind = 2;
    // A faction-0 campaign after its first won mission.
    OneWork.faction = 0;
    kx_data_set(&OneWork);
    event_start_ck();
    mission_start_ck();
    stage_mission_ck();
    for (int e = 0; e < 119; e++)
        if (one_bit(OneWork.event_on, e)) event_contents(s8(e));
    OneWork.mission_no = 10;
    Mission_data_set();
    Sys->result = 1;
    OneWork.sorties = 1;
    clear_point_ck();
    mission_end_ck();
    event_start_ck();
    mission_start_ck();
    stage_mission_ck();
    for (int e = 0; e < 119; e++)
        if (one_bit(OneWork.event_on, e) && !one_bit(OneWork.event_seen, e)) event_contents(s8(e));
    const std::vector<s16> before = listed(0);
    ASSERT_EQ(before, (std::vector<s16>{11}));
    const std::vector<u8> saved(reinterpret_cast<u8*>(&OneWork), reinterpret_cast<u8*>(&OneWork) + kOneSavedSize);

    // The save screen's campaign path, into the empty slot 1 of a card that
    // holds slots 0 and 6 (its icon file missing and rewritten on the way).
    make_save(0, {0, 6}, 0x44);
    fs::remove(card_dir(0) / "pelmar00.ico");
    start();
    choose(1);
    answer(screen, 39, {kDecide});
    answer(screen, 14, {});
    ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));
    press = kDown;
    frame(screen);
    press = kDecide;
    frame(screen);
    answer(screen, 9, {kLeft, kDecide});
    answer(screen, 13, {kDecide});
    finish();
    const std::vector<u8> img = read_file(data_file(0));
    ASSERT_EQ(img.size(), kMcImageSize);
    const auto* im = reinterpret_cast<const McSaveImage*>(img.data());
    EXPECT_EQ(im->slot[1].used, 1);
    EXPECT_EQ(std::memcmp(im->slot[1].one, saved.data(), kOneSavedSize), 0);

    // Load it back over a different record: the saved part is as it was.
    std::memset(&OneWork, 0x33, kOneSavedSize);
    start();
    choose(0);
    answer(screen, 26, {kDecide});
    answer(screen, 27, {});
    ASSERT_TRUE(run_until(screen, [] { return Mc->sub_step == 5; }));
    EXPECT_EQ(Mc->scr.campaign_slot, 1);   // the cursor on the last saved slot
    press = kDecide;
    frame(screen);
    answer(screen, 19, {kDecide});
    answer(screen, 23, {kDecide});
    EXPECT_EQ(std::memcmp(&OneWork, saved.data(), kOneSavedSize), 0);
    EXPECT_EQ(listed(0), before);
}

}  // namespace
