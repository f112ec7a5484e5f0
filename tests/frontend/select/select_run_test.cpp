// The selection screens from the boot: pad 1 alone through the team, stage,
// name and unit select, with a per-frame trace of SelectWork and golden frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/system_work.h"
#include "frontend/select.h"
#include "frontend/select_work.h"
#include "services/keyboard.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

namespace ss = select_script;

std::vector<AnchoredScript> to_menu() {
    return {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
            {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
}

class SelectRun : public ArcadeRun {
public:
    // Runs until `until` and compares the frame shown then.
    void shot(const std::function<bool()>& until, const char* name, int limit = 3000) {
        ASSERT_TRUE(run_until(until, limit)) << name << " progress " << int(Sys2->progress);
        kx_golden_compare(shown(), "frontend/select", name);
    }
    std::vector<std::string> select_lines() const {
        std::vector<std::string> out;
        for (const std::string& l : folded_trace())
            if (l.rfind("  select", 0) == 0 || l.rfind("frame", 0) == 0) out.push_back(l);
        return out;
    }
};

const SelectWorkRec* w() { return SelectWork(); }

// Side 1, course 2, "VUX", unit 0 on entry 8 with weapon set 3, unit 1 on entry 8.
TEST_F(SelectRun, PadOneAloneFromTheBoot) {
    std::vector<AnchoredScript> s = to_menu();
    s.push_back(ss::team(0, 1));
    s.push_back(ss::stage(0, 1));
    s.push_back(ss::name(0, "\x82\x75\x82\x74\x82\x77"));   // VUX, full width
    s.push_back(ss::unit(0, 0, 0, 3));
    s.push_back(ss::unit(0, 1, 0, 0));
    start(s);
    ASSERT_TRUE(run_until([] { return Sys->mode == 3; }, 1000));

    // The team screen: the caption open, the decision taken and the reticle settled.
    shot([] { return Sys2->progress == 97 && Sys->step4 == 2; }, "team_decided");
    EXPECT_EQ(Sys2->pl_side[0], 1);
    EXPECT_EQ(Sys->side_humans[1], 1);
    EXPECT_EQ(Sys2->player_side, 1);   // one side: the first decider's side
    shot([] { return Sys2->progress == 98 && Sys->step4 == 1 && Sys->step5 == 1 && w()->stage_cursor == 1; },
         "stage_strip");
    shot([] { return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1; }, "name_plate");
    EXPECT_EQ(Sys2->side_group[1], 2);
    EXPECT_EQ(Sys2->side_round[1], 0);
    EXPECT_EQ(std::memcmp(Sys2->pl_name[0], "\x82\x75\x82\x74\x82\x77", 6), 0);
    EXPECT_EQ(Sys2->pl_name_len[0], 3);
    EXPECT_EQ(Sys2->pl_face[0], 0);   // a side-0 name typed on side 1
    shot([] { return Sys2->progress == 100 && w()->step[0][1] == 2 && (w()->model_mask >> 4 & 1); }, "weapon_list");
    ASSERT_TRUE(run_until([] { return Sys2->progress == 101; }, 3000));
    EXPECT_EQ(Sys2->pl_unit[0], 4);
    EXPECT_EQ(Sys2->pl_weapon[0], 0);
    EXPECT_EQ(Sys2->pl_variant[0], 1);
    EXPECT_EQ(Sys2->pl_unit[1], 4);
    EXPECT_EQ(Sys2->pl_weapon[1], 0);
    EXPECT_EQ(Sys2->pl_variant[1], 0);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 3000));
    EXPECT_EQ(std::vector<std::string>(progress_seen.begin(), progress_seen.begin() + 5),
              (std::vector<std::string>{"64", "97", "98", "99", "100"}));   // 64: the attract loop
    if (!harness_compare_trace(select_lines(), "pad1_arcade", "frontend/select")) GTEST_SKIP() << "trace baseline written";
}

// Pad 2 decides side 1 first, pad 1 side 0: a versus game featuring side 0.
// Pad 2 chooses the stage: left twice from entry 0 reaches 21, right lands on
// the random entry 23, and its decision picks one of the listed entries.
TEST_F(SelectRun, TwoPadsVersus) {
    std::vector<AnchoredScript> s = to_menu();
    s.push_back({"team", [] { return ss::screen_ready(97); }, "2 2 cross\n10 1 cross\n"});
    s.push_back({"stage", [] { return ss::screen_ready(98); }, "2 2 left\n8 2 left\n14 2 right\n24 2 cross\n"});
    s.push_back(ss::name(0, ""));
    for (int pad = 0; pad < 2; pad++) {
        s.push_back(ss::unit(pad, 0, 0, 0));
        s.push_back(ss::unit(pad, 1, 0, 0));
    }
    start(s);
    // The menu takes the deciding pad; the second pad enters with it here.
    ASSERT_TRUE(run_until([] { return Sys->mode == 3 && Sys2->progress == 97; }, 1500));
    ASSERT_EQ(Sys->step4, 0);
    Sys->entry_mask = 3;
    Sys2->player_mask = 3;
    ASSERT_TRUE(run_until([] { return Sys2->progress == 98; }, 2000));
    EXPECT_EQ(Sys2->pl_side[0], 0);
    EXPECT_EQ(Sys2->pl_side[1], 1);
    EXPECT_EQ(Sys2->player_side, 0);
    EXPECT_EQ(w()->decision_order[0], 1);
    frame();   // the stage select's first step
    EXPECT_EQ(w()->stage_chooser, 2);
    std::vector<int> cursors;
    each_frame = [&] {
        if (Sys2->progress == 98 && (cursors.empty() || cursors.back() != w()->stage_cursor) && !w()->decision[1])
            cursors.push_back(w()->stage_cursor);
    };
    ASSERT_TRUE(run_until([] { return Sys2->progress == 99; }, 2000));
    EXPECT_EQ(cursors, (std::vector<int>{0, 23, 21, 23}));
    const int entry = Sys2->vs_stage;
    EXPECT_NE(std::find(std::begin(stage_random_tbl), std::end(stage_random_tbl), entry), std::end(stage_random_tbl));
    const int kind = stage_vs_tbl[entry][1];
    EXPECT_EQ(Sys->stage_kind, kind);
    EXPECT_EQ(Sys2->side_group[0], kind ? 4 : 1);
    EXPECT_EQ(Sys2->side_group[1], kind ? 4 : 1);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 101; }, 4000));
    EXPECT_EQ(Sys2->pl_unit[0], 0);   // side 0: entry 6
    EXPECT_EQ(Sys2->pl_unit[2], 4);   // side 1: entry 8
    EXPECT_EQ(Sys2->pl_unit[3], 4);
}

// ---- tables of cases ----

struct UnitStep {
    const char* what;
    int k, side, from, dir, to;
};

TEST(SelectTables, UnitCursorsSkipTheEntriesTheMaskRefuses) {
    std::memset(SelectWork(), 0, sizeof(SelectWorkRec));
    const UnitStep cases[] = {
        {"side 0 unit 0 left from 1", 0, 0, 1, -1, 6},   {"side 0 unit 0 right from 6", 0, 0, 6, 1, 1},
        {"side 1 unit 0 right from 12", 0, 1, 12, 1, 14}, {"side 1 unit 0 right from 20", 0, 1, 20, 1, 7},
    };
    for (const UnitStep& c : cases)
        EXPECT_EQ(select_unit_step(c.from, c.dir, select_unit_mask(c.k, c.side)), c.to) << c.what;
}

struct StageStep {
    const char* what;
    bool versus;
    int from, dir, to;
};

TEST(SelectTables, StageCursorsPassOverStagesThatCannotBeChosen) {
    const StageStep cases[] = {
        {"versus left from 0", true, 0, -1, 23},  {"versus right from 0", true, 0, 1, 2},
        {"versus right from 21", true, 21, 1, 23}, {"versus right from 23", true, 23, 1, 0},
        {"course left from 0", false, 0, -1, 3},  {"course right from 3", false, 3, 1, 0},
    };
    for (const StageStep& c : cases) EXPECT_EQ(select_stage_step(c.from, c.dir, c.versus), c.to) << c.what;
    for (int e : stage_random_tbl) {
        const int st = select_shown_stage(e, true);
        EXPECT_FALSE(st == 11 || (st >= 17 && st <= 22)) << "random entry " << e;
    }
}

TEST(SelectTables, VoiceLinesAndDecideSounds) {
    struct Case {
        int face, line;
    };
    for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{8, 0}, Case{1, 128}})
        EXPECT_EQ(u8(sel_voice_tbl[c.face]), c.line) << "face " << c.face;
    for (int t = 21; t <= 32; t++) EXPECT_EQ(select_cpsnd_tbl[t], -1) << "type " << t;
    EXPECT_EQ(select_cpsnd_tbl[33], 3);
}

}  // namespace
