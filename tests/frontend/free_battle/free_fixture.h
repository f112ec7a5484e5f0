// The free battle from the boot: the main menu's second choice leads pad 1
// into mode 4, and input scripts take it through the name entry, the random
// stage, the unit slots and the ready prompt. Shared by the one-battle run
// and the briefings of the free battle.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/frontend/select/select_script.h"

namespace {

constexpr const char* kShots = "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n";
constexpr const char* kName = "\x82\x6a\x82\x64";   // KE, full width

FreeWorkRec* fw() { return FreeWork(); }

// Stage list entry 0: stage 0, where every entry of the test's units reaches the field.
constexpr int kStageEntry = 0;
u16 seed_for_entry(int entry) {
    const u16 keep = RandomSeed;
    u16 found = keep;
    for (u32 s = 1; s < 65536; s++) {
        RandomSeed = u16(s);
        Random();
        if ((Random() & 255) % 23 == entry) {
            found = u16(s);
            break;
        }
    }
    RandomSeed = keep;
    return found;
}
bool in_free() { return Sys->mode == 4; }
bool menu_idle() { return in_free() && Sys->step1 == 1 && Sys->step2 == 0 && Sys->step4 == 1 && Sys->step5 == 0; }
bool units_choose() {
    return in_free() && Sys->step4 == 2 && Sys->step5 == 2 && Sys->step6 == 1 && fw()->type[0].step == 1;
}

class FreeRun : public ArcadeRun {
public:
    bool stage_seen = false, units_seen = false, hooked = false, fixed = false;
    int prompt_decide = -1, prompt_acted = -1, load_done_at = -1;
    // Slot 2's selection at the start (-1 empty, 32 random) and, when 0 or 1,
    // the side the units item moves it to before the OK.
    s8 slot2_sel = -1;
    int slot2_side = -1;

    std::vector<AnchoredScript> to_selection() {
        return {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 down\n6 1 cross\n"}};
    }
    // Name, random stage, slot 3 to CPU level 4, OK and the prompt.
    std::vector<AnchoredScript> selection() {
        std::vector<AnchoredScript> s;
        s.push_back({"name item", [this] { return menu_idle() && !stage_seen && fw()->menu_cursor[0] == 0 &&
                                                  fw()->visits == 1 && !name_typed(); },
                     "0 1 cross\n"});
        AnchoredScript kbd = select_script::name(0, kName);
        kbd.anchor = [] { return in_free() && Sys->step4 == 2 && Sys->step5 == 0 && kb && kb->state == 1 &&
                                 kb->input_lock == 0; };
        s.push_back(kbd);
        s.push_back({"stage item", [this] { return menu_idle() && name_typed() && !stage_seen; },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"random stage", [] { return in_free() && Sys->step4 == 2 && Sys->step5 == 1 && Sys->step6 == 1; },
                     "4 1 cross\n"});
        s.push_back({"units item", [this] { return menu_idle() && stage_seen && !units_seen; },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"slot 3", [] { return units_choose() && fw()->slot_level[3][0] == 2; },
                     "0 1 right\n6 1 right\n12 1 right\n18 1 cross\n"});
        s.push_back({"level 4", [] { return in_free() && fw()->type[0].step == 3 && fw()->slot_cursor[0] == 3; },
                     "0 1 r1\n6 1 r1\n12 1 cross\n"});
        if (slot2_side >= 0) {
            // From slot 3 one slot left, open it, Up (side 0) or Down (side 1), decide.
            s.push_back({"slot 2", [this] { return units_choose() && fw()->slot_level[3][0] == 4 && fw()->slot_open == 0 &&
                                                   fw()->slot_side[2][0] != slot2_side; },
                         "0 1 left\n6 1 cross\n"});
            s.push_back({"slot 2 side", [] { return in_free() && fw()->type[0].step == 3 && fw()->slot_cursor[0] == 2; },
                         slot2_side ? "0 1 down\n6 1 cross\n" : "0 1 up\n6 1 cross\n"});
        }
        s.push_back({"ok", [this] { return units_choose() && fw()->slot_level[3][0] == 4 && fw()->slot_open == 0 &&
                                           (slot2_side < 0 || fw()->slot_side[2][0] == slot2_side); },
                     "0 1 down\n6 1 cross\n"});
        s.push_back({"prompt", [] { return in_free() && Sys->step4 == 3 && Sys->step5 == 2; }, "4 1 cross\n"});
        return s;
    }
    static bool name_typed() { return std::memcmp(Sys2->pl_name[0] + 12, kName, 4) == 0; }

    void watch() {
        each_frame = [this] {
            if (!in_free()) return;
            // Side 0's units fixed to types whose every variant the test disc
            // holds; slot 2 empty for the one-battle run, so that slot 3's
            // unit enters first on its side (the second entry of side 1 does
            // not reach the field yet).
            if (menu_idle() && !fixed) {
                fixed = true;
                fw()->slot_sel[0][0] = 3;
                fw()->slot_sel[1][0] = 1;
                fw()->slot_sel[2][0] = slot2_sel;
                for (int k = 0; k < 3; k++) type_no_set(fw(), k);
                stage_right_check(fw());
            }
            if (Sys->step4 == 2 && Sys->step5 == 1) stage_seen = true;
            // While the stage list waits for the decide, the random state is
            // such that the random pick on that frame (the mode's own draw,
            // then the pick) lands on list entry kStageEntry.
            if (Sys->step4 == 2 && Sys->step5 == 1 && Sys->step6 == 1) RandomSeed = seed_for_entry(kStageEntry);
            if (Sys->step4 == 2 && Sys->step5 == 2) units_seen = true;
            if (Sys->step2 == 0 && Sys->step4 == 3 && Sys->step5 == 3 && prompt_decide < 0) prompt_decide = frames;
            if (Sys->step2 == 0 && Sys->step4 == 3 && Sys->step5 == 4 && prompt_acted < 0) prompt_acted = frames;
            if (Sys->step2 == 0 && fw()->load_done && load_done_at < 0) load_done_at = frames;
            if (!hooked && Sys->step2 == 3 && Sys2->progress == 106) {
                hooked = true;
                harness_set_gauge_now(1, 75);
            }
        };
    }
};

}  // namespace
