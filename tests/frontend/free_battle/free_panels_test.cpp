// The free-battle screen's panels from the boot: pad 1 enters the free
// battle, pad 2 joins with START; both pads share a menu item, pad 1 browses
// the stages onto one that bars a slot's unit, edits slot 0 and confirms its
// unit (the weapon box closes onto the weapon row), then asks to start. The
// frames show the menu, slots, pad markers and cursor bars, the hints, the
// start question, and the leave question fading out when answered with its
// second answer.
#include <gtest/gtest.h>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "engine/system_work.h"
#include "frontend/pset00.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/golden.h"
#include "world/work.h"

namespace {

FreeWorkRec* fw() { return FreeWork(); }
bool in_free() { return Sys->mode == 4; }
bool menu_idle() { return in_free() && Sys->step1 == 1 && Sys->step2 == 0 && Sys->step4 == 1 && Sys->step5 == 0; }

// The live free-battle element of a type, or null.
ObjWork* element(int type) {
    for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
        if (w->alive && w->kind == 22 && w->number == 0 && w->type == type && w->phase <= PHASE_MAIN) return w;
    return nullptr;
}
const Pset00Area& area_of(int type) { return *family_of<Pset00Area>(element(type)); }

class FreePanels : public ArcadeRun {
public:
    int phase = 0;
    // The boot to the free battle, then one script per step of the test, each
    // armed when the test body moves to its phase.
    std::vector<AnchoredScript> scripts() {
        std::vector<AnchoredScript> s{
            {"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
            {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 down\n6 1 cross\n"}};
        s.push_back({"join", [this] { return phase == 1; }, "1 2 start\n"});
        s.push_back({"stage", [this] { return phase == 2; }, "1 1 down\n7 1 cross\n"});
        s.push_back({"right", [this] { return phase == 3; }, "1 1 right\n7 1 right\n"});
        s.push_back({"units", [this] { return phase == 4; }, "1 1 triangle\n20 1 down\n26 1 cross\n"});
        s.push_back({"slot 0", [this] { return phase == 5; }, "1 1 cross\n"});
        s.push_back({"confirm", [this] { return phase == 6; }, "1 1 cross\n"});
        s.push_back({"weapon", [this] { return phase == 7; }, "1 1 cross\n"});
        s.push_back({"ok", [this] { return phase == 8; }, "1 1 down\n7 1 cross\n"});
        return s;
    }
    void arm(int n) { phase = n; }
    void frames_for(int n) { run_until([] { return false; }, n); }
    void golden(const char* name) {
        frame();
        kx_golden_compare(shown(), "frontend/free_battle", name);
    }
};

TEST_F(FreePanels, MenuSlotsCursorsQuestionsAndHintsFollowFreeWork) {
    bool fixed = false;
    each_frame = [&] {
        // Slot 0 holds unit type 0 (three weapon sets), slot 2 a unit kind 6
        // (side 1), which may not fight in space.
        if (menu_idle() && !fixed) {
            fixed = true;
            fw()->slot_sel[0][0] = 0;
            fw()->slot_sel[2][0] = 16;
            type_no_set(fw(), 0);
            type_no_set(fw(), 2);
            stage_right_check(fw());
        }
    };
    start(scripts());
    ASSERT_TRUE(run_until([] { return menu_idle() && fw()->menu_ready; }, 2500));
    ASSERT_NE(element(0), nullptr);
    for (int t : {1, 2, 3, 4, 7}) ASSERT_NE(element(t), nullptr) << "type " << t;
    EXPECT_EQ(element(5), nullptr);

    // Pad 1 alone on the menu; pad 2, connected but not joined, shows its
    // join hint (hint 0) while its blink counter has bit 5 set.
    frames_for(12);
    ASSERT_TRUE(run_until([] { return (area_of(7).blink[1] & 32) != 0; }, 64));
    frames_for(4);
    EXPECT_EQ(area_of(7).hint[0], -1);
    EXPECT_EQ(area_of(7).hint[1], 0);
    EXPECT_FLOAT_EQ(area_of(2).alpha[0], 1.0f);
    EXPECT_EQ(area_of(2).alpha[1], 0.0f);
    golden("free_panels_menu");

    // Pad 2 joins: both markers on item 0, one bar, no hints.
    arm(1);
    ASSERT_TRUE(run_until([] { return fw()->entry_bits == 3; }, 30));
    frames_for(14);
    EXPECT_FLOAT_EQ(area_of(2).alpha[1], 1.0f);
    EXPECT_EQ(fw()->menu_cursor[0], fw()->menu_cursor[1]);
    EXPECT_EQ(area_of(7).hint[1], -1);
    golden("free_panels_shared");

    // Pad 1 opens the stage item (on the random entry) and moves onto list
    // entry 1 (stage 17, in space): the stage name with its arrows, slot 2 crossed out, pad 1's
    // stage hint and pad 2's waiting hint.
    arm(2);
    ASSERT_TRUE(run_until([] { return Sys->step4 == 2 && Sys->step5 == 1 && Sys->step6 == 1; }, 80));
    arm(3);
    ASSERT_TRUE(run_until([] { return fw()->stage_sel == 1; }, 20));
    EXPECT_EQ(fw()->stage_id, 17);
    EXPECT_EQ(fw()->slot_stage_ok & 4, 0);
    frames_for(2);
    EXPECT_NE(area_of(2).blink_common & 16, 0);
    EXPECT_EQ(area_of(7).hint[0], 2);
    EXPECT_EQ(area_of(7).hint[1], 1);
    golden("free_panels_stage");

    // Back to the first entry (cancel), then the units item: pad 1 takes
    // slot 0. The start item turns dark grey, pad 1's box surrounds slot 0
    // and pad 2's slot cursor stays on its own slot 3.
    arm(4);
    ASSERT_TRUE(run_until([] { return Sys->step4 == 2 && Sys->step5 == 2 && fw()->type[0].step == 1; }, 120));
    arm(5);
    ASSERT_TRUE(run_until([] { return fw()->type[0].step == 3; }, 60));
    frames_for(20);
    EXPECT_EQ(fw()->slot_open, 1);
    EXPECT_EQ(area_of(3).alpha[0], 0.0f) << "no slot cursor over the pad's own slot";
    EXPECT_FLOAT_EQ(area_of(3).alpha[1], 1.0f);
    EXPECT_FLOAT_EQ(area_of(4).alpha[0], 1.0f);
    EXPECT_EQ(area_of(4).bar_top[0], 90);
    EXPECT_EQ(area_of(7).hint[0], 3);
    golden("free_panels_edit");

    // Pad 1 confirms slot 0's unit (three weapon sets): the box closes in 10
    // frames onto the weapon row at y 117.
    ASSERT_EQ(fw()->slot_sel[0][0], 0);
    arm(6);
    ASSERT_TRUE(run_until([] { return fw()->variant_opening & 1; }, 10));
    std::vector<int> tops;
    for (int i = 0; i < 12; i++) {
        tops.push_back(area_of(4).bar_top[0]);
        frame();
    }
    EXPECT_EQ(tops[0], 90 + 27 / 10);
    EXPECT_EQ(tops[9], 117);
    EXPECT_EQ(tops[11], 117);
    EXPECT_EQ(area_of(4).bar_h[0], 10);
    ASSERT_TRUE(run_until([] { return fw()->type[0].step == 5; }, 30));
    frames_for(4);
    EXPECT_EQ(area_of(4).bar_top[0], 117);
    golden("free_panels_weapon");

    // The weapon is decided and the slot closed; OK on the start row opens
    // the start question: no hints while it is up.
    arm(7);
    ASSERT_TRUE(run_until([] { return fw()->type[0].step == 1 && fw()->slot_open == 0; }, 80));
    arm(8);
    ASSERT_TRUE(run_until([] { return Sys->step4 == 3 && Sys->step5 == 2; }, 120));
    ASSERT_NE(element(6), nullptr);
    frames_for(12);
    EXPECT_EQ(fw()->prompt_kind, 2);
    EXPECT_EQ(area_of(7).hint[0], -1);
    EXPECT_EQ(area_of(7).hint[1], -1);
    EXPECT_EQ(element(6)->step, 1);
    golden("free_panels_start");

    // The leave question, as the flow opens it: its window replaces the
    // start question's (which ends at once when the kind is 0) with the cursor
    // on the second answer; so answered, the answer blinks for 48 frames,
    // then the window and its veil fade by 1/16 a frame and the element ends.
    fw()->prompt_kind = 0;
    frame();
    EXPECT_EQ(element(6), nullptr);
    fw()->prompt_kind = 1;
    fw()->prompt_answer = 1;
    fw()->prompt_done = 0;
    Pset00Set(2);
    frames_for(20);
    ASSERT_NE(element(6), nullptr);
    EXPECT_EQ(element(6)->step, 1);
    fw()->prompt_done = 1;
    frames_for(49);
    EXPECT_EQ(element(6)->step, 3);
    frames_for(8);
    EXPECT_FLOAT_EQ(area_of(6).alpha[0], 0.5f);
    golden("free_panels_leave");
    frames_for(8);
    EXPECT_EQ(element(6), nullptr);
}

}  // namespace
