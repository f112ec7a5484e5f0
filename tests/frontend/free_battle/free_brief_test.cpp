// The free battle's briefings of two against two and three against one, from
// the boot: the free-battle screen's unit slots set by pad 1 (slot 2 on side 1,
// or moved to side 0), the ready prompt, then the real briefing flow with its
// loads from the test disc. Golden frames of the cards and a trace of the
// units made ready and of the briefing's own lines with their frames.
#include "frontend/brief.h"
#include "services/bgload.h"
#include "tests/common/golden.h"
#include "tests/frontend/free_battle/free_fixture.h"
#include "unit/pl_appear.h"
#include "world/work.h"

namespace {

// The free battle's briefing step.
bool briefing() { return Sys->mode == 4 && Sys->step1 == 1 && Sys->step2 == 2; }
bool brief_elements() {
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 22) return true;
    return false;
}

class FreeBrief : public FreeRun {
public:
    std::vector<std::string> lines;
    int brief_start = -1;
    std::size_t seen = 0;
    bool ready_seen = false;

    // The lines from the battle's set-up on: units made ready, the briefing's
    // own lines and its card sounds, each with its frame counted from the
    // briefing's first frame.
    void record() {
        watch();
        each_frame = [this, f = each_frame] {
            f();
            if (briefing() && brief_start < 0) brief_start = frames;
            for (; seen < trace.size(); seen++) {
                const std::string& l = trace[seen];
                if (l.find("free unit") != std::string::npos) ready_seen = true;
                if (!ready_seen) continue;
                if (l.find("free unit") != std::string::npos || l.find("free ready") != std::string::npos ||
                    l.find("brief") != std::string::npos || l.find("Brief") != std::string::npos ||
                    l.find("sound 43 ") != std::string::npos)
                    lines.push_back((brief_start < 0 ? std::string("before") : "f" + std::to_string(frames - brief_start)) +
                                    l);
            }
        };
    }
    ObjWork* card(int entry) {
        for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
            if (w->alive && w->number == 22 && w->type == 5 && w->param[0] == entry && w->phase <= PHASE_MAIN) return w;
        return nullptr;
    }
    std::vector<AnchoredScript> scripts() {
        std::vector<AnchoredScript> s = to_selection();
        for (AnchoredScript& a : selection()) s.push_back(a);
        return s;
    }
};

struct Case {
    const char* name;
    int slot2_side;              // -1: slot 2 stays on side 1
    s8 humans[2], cpus[2];       // the set-up's counts per side
    int three_side;
};

class FreeBriefCases : public FreeBrief, public ::testing::WithParamInterface<Case> {};

// Every present unit's card: on its side's rows of the layout the side totals
// choose, appearing 16 + 24 n frames after the markers' flag with sound 43.
TEST_P(FreeBriefCases, CardsOnTheLayoutOfTheSideTotals) {
    const Case& k = GetParam();
    slot2_sel = 32;   // random
    slot2_side = k.slot2_side;
    record();
    start(scripts());
    ASSERT_TRUE(run_until([] { return briefing() && Sys->step4 >= 1; }, 9000))
        << "progress " << int(Sys2->progress) << " steps " << int(Sys->step4) << "." << int(Sys->step5);
    EXPECT_EQ(Sys2->game_kind, 1);
    EXPECT_EQ(Sys->side_humans[0], k.humans[0]);
    EXPECT_EQ(Sys->side_humans[1], k.humans[1]);
    EXPECT_EQ(Sys2->side_cpu_need[0], k.cpus[0]);
    EXPECT_EQ(Sys2->side_cpu_need[1], k.cpus[1]);
    ASSERT_TRUE(run_until([] { return mark_disp_flag != 0; }, 900));
    const int mark_at = frames;
    // Side totals: the side of three takes card group 1 of the three-unit
    // layout, the single unit group 0; two against two keep group = side.
    const int own = Sys2->player_side & 1;
    const int total[2] = {k.humans[0] + k.cpus[0], k.humans[1] + k.cpus[1]};
    int present = 0, per_side[2] = {0, 0};
    std::vector<int> appeared(5, -1);
    each_frame = [this, f = each_frame, &appeared] {
        f();
        for (int n = 0; n < 5; n++) {
            ObjWork* u = card(n);
            if (u && brief_work(u)->se_done && appeared[n] < 0) appeared[n] = frames;
        }
    };
    run_until([] { return false; }, 16 + 24 * 4 + 60);
    for (int n = 0; n < 5; n++) {
        const AppDemoEntry& a = AppDemoWork[n];
        SCOPED_TRACE(n);
        if (!a.present) {
            EXPECT_EQ(appeared[n], -1);
            continue;
        }
        present++;
        per_side[a.side & 1]++;
        ObjWork* u = card(n);
        ASSERT_NE(u, nullptr);
        const BriefWork* r = brief_work(u);
        const int enemy = (a.side & 1) != own;
        EXPECT_EQ(r->enemy, enemy);
        EXPECT_EQ(r->three_side, k.three_side);
        EXPECT_EQ(r->card_group, k.three_side ? (total[a.side & 1] == 3 ? 1 : 0) : enemy);
        EXPECT_EQ(appeared[n] - mark_at, 16 + 24 * n);
    }
    EXPECT_EQ(present, total[0] + total[1]);
    EXPECT_EQ(per_side[0], total[0]);
    EXPECT_EQ(per_side[1], total[1]);
    frame();
    kx_golden_compare(shown(), "frontend/free_battle", (std::string(k.name) + "_briefing").c_str());
    // No operator face in free battle: the lines play and end the briefing.
    // The battle's loads were in before it ended; its elements stay until
    // the battle's set-up releases them.
    ASSERT_TRUE(run_until([] { return !briefing(); }, 4000));
    EXPECT_EQ(BgLoadStatus(), 0);
    EXPECT_TRUE(brief_elements());
    ASSERT_TRUE(run_until([] { return !brief_elements(); }, 60));
    EXPECT_EQ(Sys->step2, 3);
    if (!harness_compare_trace(lines, (std::string(k.name) + "_briefing").c_str(), "frontend/free_battle"))
        GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(FromTheBoot, FreeBriefCases,
                         ::testing::Values(Case{"two_against_two", -1, {1, 0}, {1, 2}, 0},
                                           Case{"three_against_one", 0, {1, 0}, {2, 1}, 1}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
