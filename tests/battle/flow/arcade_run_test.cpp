// The arcade game from the boot: the attract and menu stand-ins lead the
// pads into mode 3; input scripts take the pads through the selection
// screens; the battles run through the real battle body and
// battle end, with the damage path's stand-in turning the human's shots into
// the decisive blow once the gauge hook has left side 1's gauge at 100.
#include "tests/common/arcade_fixture.h"

#include <algorithm>
#include <cstring>

#include "battle/rank_work.h"
#include "engine/system_work.h"
#include "frontend/rank.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// Five shots, four frames apart: 500 of vital, the first unit of side 1.
constexpr const char* kShots = "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n";

std::string every(int from, int to, int step, const char* what) {
    std::string s;
    for (int f = from; f <= to; f += step) s += std::to_string(f) + " " + what + "\n";
    return s;
}

bool in_battle_end() { return Sys->mode == 3 && Sys2->progress == 109; }
bool result_overlay(int battles) {
    return in_battle_end() && Sys->step4 == 1 && Sys->step5 == 7 && Sys2->battles_done == battles;
}
bool game_over_pages() { return Sys->mode == 3 && Sys->step1 == 2 && Sys->step2 == 0 && Sys->step4 == 2; }

class Arcade : public ArcadeRun {
public:
    // Per battle: the flow's battle-end steps, the update that decided it.
    struct Battle {
        std::vector<std::string> clear_steps;
        s8 stage = -1;
        bool hooked = false;
        bool decided = false;
    };
    std::vector<Battle> battles;
    int freeze1_updates = 0, freeze1_wrong = 0;
    s8 last_progress = 0;
    std::size_t lines_seen = 0;

    // New trace lines since the last call.
    std::vector<std::string> new_lines() {
        std::vector<std::string> v(trace.begin() + std::ptrdiff_t(lines_seen), trace.end());
        lines_seen = trace.size();
        return v;
    }

    void watch_battles() {
        each_update = [this] {
            // The world moves on two battle-end frames of four while freeze is 1.
            if (Sys->freeze == 1) {
                freeze1_updates++;
                // Stage_move runs in the world's block, right after the units.
                const bool moved = trace.back().find("Stage_move") != std::string::npos;
                freeze1_wrong += moved != !(Sys->clear_frames & 2);
            }
        };
        each_frame = [this] {
            if (Sys->mode != 3 || Sys->step1 != 1) return;
            if (Sys2->progress == 104 && last_progress != 104) battles.emplace_back();
            last_progress = Sys2->progress;
            if (battles.empty()) return;
            Battle& b = battles.back();
            // The gauge hook: side 1 at 75 once the set-up is done, the
            // smallest score of a CPU mech, so that any kill empties it.
            if (!b.hooked && Sys2->progress == 106) {
                b.hooked = true;
                b.stage = Sys->stage_no;
                harness_set_gauge_now(1, 75);
            }
            if (!b.decided && Sys->result) {
                b.decided = true;
                EXPECT_EQ(Sys->result, 1);
                EXPECT_EQ(Sys->freeze, 2);
                EXPECT_EQ(Sys2->entry_block, 1);
                EXPECT_EQ(Sys->gauge[1].gauge_now, 0);
            }
            if (in_battle_end()) {
                const std::string s = std::to_string(Sys->step4) + "." + std::to_string(Sys->step5) + "/" +
                                      std::to_string(Sys->result_disp);
                if (b.clear_steps.empty() || b.clear_steps.back() != s) b.clear_steps.push_back(s);
            }
        };
    }
};

TEST_F(Arcade, OneHumanPlaysCourseThreeToTheGameOver) {
    watch_battles();
    std::vector<AnchoredScript> scripts = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
    // Side 0, course 3, the name TESKO (face 1).
    for (AnchoredScript& a : select_script::one_pad(0, 0, 2, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e"))
        scripts.push_back(a);
    for (int k = 0; k < 3; k++) {
        scripts.push_back({"fight " + std::to_string(k + 1),
                           [k] { return Sys2->progress == 107 && Sys2->battles_done == k; }, kShots});
        // The first battle end runs its steps out; the later ones are cut
        // short where a skip may end a step (the result pictures, the overlay).
        scripts.push_back({"skip " + std::to_string(k + 1), [k] { return result_overlay(k + 1); },
                           k ? "10 1 cross\n" : "60 1 cross\n"});
        if (k)
            scripts.push_back({"pictures " + std::to_string(k + 1),
                               [k] { return in_battle_end() && Sys->step5 == 5 && Sys2->battles_done == k + 1; },
                               "10 1 cross\n"});
    }
    scripts.push_back({"out", [] { return in_battle_end() && Sys->step4 == 2; }, "100 1 cross\n"});
    scripts.push_back({"pages", game_over_pages, every(10, 900, 10, "1 cross").c_str()});
    start(scripts);
    ASSERT_TRUE(run_until([] { return Sys->mode == 3; }, 1000));

    // The after-battle phase and the game over, watched frame by frame.
    int phase_frame = -1, music14_frame = -1, timer_at_start = -1;
    s32 entry_points = 0;
    bool seeded_before_entry = false;
    std::vector<int> pages;
    auto watch = each_frame;
    each_frame = [&] {
        watch();
        for (const std::string& l : new_lines())
            if (l == "  music 14" && music14_frame < 0) music14_frame = frames;
        if (in_battle_end() && Sys->step4 == 2 && phase_frame < 0) {
            phase_frame = frames;
            // A full table around the game's points: three rows above, one
            // with equal points, four below.
            entry_points = RankWork.pending[0].rank_points;
            seeded_before_entry = Sys->rank_entry_state[0] == 0;
            for (int i = 0; i < kRankRows; i++) {
                RankWork.rows[i] = RankRow{};
                RankWork.rows[i].number = u8(i);
                RankWork.rows[i].points = entry_points + (i < 3 ? 3 - i : i == 3 ? 0 : 3 - i) * 10;
            }
        }
        if (in_battle_end() && Sys->step4 == 2 && Sys2->cont_step[0] == 1 && timer_at_start < 0)
            timer_at_start = Sys2->cont_timer[0];
        if (game_over_pages() && Sys->step5 == 2 && (pages.empty() || pages.back() != Sys->step7))
            pages.push_back(Sys->step7);
    };
    ASSERT_TRUE(run_until([] { return Sys->mode == 1; }, 8000)) << "progress " << int(Sys2->progress);

    EXPECT_EQ(progress_seen,
              (std::vector<std::string>{"64", "97", "98", "99", "100", "101", "102", "103", "104", "106", "107", "108",
                                        "109", "101", "102", "104", "106", "107", "108", "109", "101", "102",
                                        "104", "106", "107", "108", "109"}));
    ASSERT_EQ(battles.size(), 3u);
    EXPECT_EQ(battles[0].stage, 7);
    EXPECT_EQ(battles[1].stage, 8);
    EXPECT_EQ(battles[2].stage, 6);
    const std::vector<std::string> through = {"1.1/0", "1.2/0", "1.3/1", "1.4/2", "1.5/3", "1.6/4", "1.7/6", "1.8/7", "1.9/7"};
    EXPECT_EQ(battles[0].clear_steps, through);
    EXPECT_EQ(battles[1].clear_steps, through);
    EXPECT_EQ(battles[2].clear_steps, (std::vector<std::string>{"1.1/0", "1.2/0", "1.3/1", "1.4/2", "1.5/3",
                                                                "1.6/4", "1.7/6", "1.8/7", "2.8/7", "3.8/7"}));
    EXPECT_GT(freeze1_updates, 100);
    EXPECT_EQ(freeze1_wrong, 0);
    EXPECT_EQ(Sys2->battles_done, 3);
    // Music 14 on the after-battle phase's first frame.
    EXPECT_EQ(music14_frame, phase_frame + 1);
    EXPECT_EQ(timer_at_start, 300);
    // The ranking entry, and the game over's four pages.
    // The new row goes above the row with equal points; the eighth row is lost.
    EXPECT_TRUE(seeded_before_entry);
    EXPECT_GT(entry_points, 0);
    EXPECT_EQ(Sys->rank_entry_state[0], 3);
    EXPECT_EQ(Sys->rank_entry_pos[0], 3);
    const u8 numbers_after[kRankRows] = {0, 1, 2, 3, 3, 4, 5, 6};
    for (int i = 0; i < kRankRows; i++) EXPECT_EQ(RankWork.rows[i].number, numbers_after[i]) << "row " << i;
    EXPECT_EQ(RankWork.rows[3].points, entry_points);
    EXPECT_EQ(RankWork.rows[3].wins, 3);
    EXPECT_EQ(RankWork.rows[4].points, entry_points);
    EXPECT_EQ(RankWork.rows[4].wins, 0);
    EXPECT_EQ(RankWork.pending[0].wins, 3);
    EXPECT_EQ(RankWork.side_wins[0], 3);
    EXPECT_EQ(Sys2->menu_arg2, 1);
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Sys->entry_mask, 0);
    const bool course_written = !compare_trace("arcade_course3");

    // The attract mode after a game with a ranking entry: the score table,
    // whose second page holds the entry in its row (rank 4), then the
    // faction share of the three battles side 0 won (100 against 0).
    const std::size_t ranking_from = trace.size();
    each_frame = nullptr;
    auto cockpit = [](int type) -> ObjWork* {
        for (ObjWork* w = WorkMoveHead[kRankList]; w; w = w->next)
            if (w->alive && w->kind == OBJ_COCKPIT && w->number == 2 && w->type == type && w->phase <= PHASE_MAIN)
                return w;
        return nullptr;
    };
    ASSERT_TRUE(run_until([&] { return cockpit(1) && cockpit(1)->step == 2; }, 600));
    EXPECT_EQ(Sys->rank_entry_state[0], 3);   // kept until the side ranking ends
    frame();
    kx_golden_compare(shown(), "battle/flow", "ranking_first_page");
    ASSERT_TRUE(run_until([&] { return cockpit(1) && cockpit(1)->step == 3; }, 400));
    frame();
    kx_golden_compare(shown(), "battle/flow", "ranking_entry_page");
    ASSERT_TRUE(run_until([&] { return cockpit(4) && cock02_work(cockpit(4))->fade[2] >= 1.0f; }, 1200));
    EXPECT_EQ(auren_timer, 100);
    EXPECT_EQ(ostrum_timer, 0);
    EXPECT_EQ(cock02_work(cockpit(4))->comment, 60);
    frame();
    kx_golden_compare(shown(), "battle/flow", "ranking_faction_share");
    // The opening follows, with the entry states cleared.
    ASSERT_TRUE(run_until([] { return Sys->mode == 1 && Sys->step1 == 1; }, 800));
    EXPECT_EQ(Sys->rank_entry_state[0], 0);
    const std::vector<std::string> ranking(trace.begin() + std::ptrdiff_t(ranking_from), trace.end());
    const bool ranking_written = !harness_compare_trace(ranking, "arcade_ranking");
    if (course_written || ranking_written) GTEST_SKIP() << "trace baseline written";
}

TEST_F(Arcade, AChallengerJoinsAfterTheOpeningAndLosesAVersusBattle) {
    watch_battles();
    // Pad 1: side 0, course 3. Pad 2 joins on side 1 and chooses the versus
    // stage on entry 0, and its units on the side's first entries.
    std::vector<AnchoredScript> scripts = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
    for (AnchoredScript& a : select_script::one_pad(0, 0, 2, "")) scripts.push_back(a);
    scripts.push_back({"challenger", [] { return Sys2->progress == 106 && Sys->step5 == 1; }, "20 2 start\n"});
    scripts.push_back({"fight", [] { return Sys2->progress == 107 && Sys2->versus; }, kShots});
    scripts.push_back({"skip", [] { return result_overlay(1); }, "60 2 cross\n"});
    scripts.push_back({"out", [] { return in_battle_end() && Sys->step4 == 2; }, "100 2 cross\n"});
    const auto after_join = [](AnchoredScript a) {
        auto anchor = a.anchor;
        a.name += " (joined)";
        a.anchor = [anchor] { return Sys->entry_mask == 3 && anchor(); };
        return a;
    };
    for (AnchoredScript& a : select_script::one_pad(1, 1, 0, "")) scripts.push_back(after_join(a));
    start(scripts);
    int opening_over = -1, challenger = -1, first_hidden = -1;
    u64 drawn = 0, hidden = 0;
    GsPicture banner;
    auto watch = each_frame;
    each_frame = [&] {
        watch();
        if (Sys->mode != 3) return;
        if (opening_over < 0 && Sys2->progress == 106 && Sys->step5 == 2) opening_over = frames;
        if (challenger < 0 && Sys2->progress == 111) challenger = frames;
        if (Sys2->progress == 111 && Sys->step4 == 3 && Sys->timer2 == 0 && first_hidden < 0) first_hidden = frames;
    };
    ASSERT_TRUE(run_until([] { return Sys2->progress == 111 && Sys->step4 == 2; }, 6000));
    // The START held during the count-down comes on the frame after it ends.
    EXPECT_EQ(challenger, opening_over + 1);
    EXPECT_EQ(Sys->entry_mask, 3);
    EXPECT_EQ(Sys->hud_off, 1);
    // The banner: 175 frames; drawn while bit 4 of the count is clear.
    ASSERT_TRUE(run_until([] { return Sys->timer2 == 101; }, 200));
    frame();   // the picture of the frame whose count was 100
    banner = shown();
    drawn = harness_picture_hash(banner);
    kx_golden_compare(banner, "battle/flow", "challenger_banner");
    ASSERT_TRUE(run_until([] { return Sys->timer2 == 85; }, 200));
    frame();   // count 84: bit 4 set
    hidden = harness_picture_hash(shown());
    EXPECT_NE(drawn, hidden);
    const int banner_start = frames - (175 - 84);
    ASSERT_TRUE(run_until([] { return Sys->step4 == 3; }, 200));
    EXPECT_EQ(frames - banner_start, 175);

    // Team selection with both pads: opposite sides make a versus battle on
    // the versus row at the chosen column; its loser's course is forgotten.
    ASSERT_TRUE(run_until([] { return Sys2->progress == 107 && Sys2->versus; }, 3000));
    EXPECT_EQ(Sys->stage_no, 0);
    EXPECT_EQ(Sys2->side_group[1], 1);   // given at the stage select's end by the stage's kind
    EXPECT_EQ(Sys2->first_player, 1);
    EXPECT_EQ(Sys->dual_play, 1);
    EXPECT_EQ(Sys->split_screen, 1);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 102; }, 4000));
    EXPECT_EQ(Sys2->side_group[0], 3);
    EXPECT_EQ(Sys2->side_group[1], -1);
    EXPECT_EQ(Sys2->vs_stage, -1);
    EXPECT_EQ(Sys2->side_vs_wins[0], 1);
    EXPECT_EQ(Sys2->player_side, 0);
    EXPECT_EQ(Sys->entry_mask, 1);
    EXPECT_EQ(Sys2->versus, 0);
    EXPECT_EQ(Sys->stage_no, 7);   // the winner's course again, at its column
    if (!compare_trace("arcade_challenger")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(Arcade, TimeOverAtTheShortestLimitEndsTheGameForEverybody) {
    int ope_calls = 0, ope_at = -1;
    bool jumped = false, jumped_again = false;
    each_update = [&] {
        for (std::size_t i = trace.size() - 1; i > 0 && trace[i - 1].rfind("update", 0) != 0; i--)
            if (trace[i - 1] == "  ope_voice_set1 event 2") {
                ope_calls++;
                ope_at = Sys->time_frames;
            }
    };
    std::vector<std::string> steps;
    each_frame = [&] {
        if (Sys->mode == 1 && Sys2->progress == 0) Sys->opt_timer = 0;
        if (in_battle_end() && Sys->step1 == 1) {
            const std::string s = std::to_string(Sys->step4) + "." + std::to_string(Sys->step5);
            if (steps.empty() || steps.back() != s) steps.push_back(s);
        }
        if (Sys2->progress != 107 || Sys->result) return;
        // The clock is moved on to just before the thirty-seconds call and
        // then to its last frames; it counts down by itself in between.
        if (!jumped) {
            jumped = true;
            EXPECT_EQ(Sys2->time_limit_no, 0);
            EXPECT_LE(Sys->time_frames, 120 * 60);
            Sys->time_frames = 1865;
        } else if (!jumped_again && Sys->time_frames <= 1800) {
            jumped_again = true;
            Sys->time_frames = 5;
        }
    };
    std::vector<AnchoredScript> scripts = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"},
           {"skip", [] { return result_overlay(1); }, "30 1 cross\n"},
           {"out", [] { return in_battle_end() && Sys->step4 == 2; }, "100 1 cross\n"},
           {"pages", game_over_pages, every(10, 900, 10, "1 cross").c_str()}};
    for (AnchoredScript& a : select_script::one_pad(0, 0, 0, "")) scripts.push_back(a);   // course 1: stage 0
    start(scripts);
    ASSERT_TRUE(run_until([] { return in_battle_end(); }, 4000));
    EXPECT_EQ(ope_calls, 1);
    EXPECT_EQ(ope_at, 1859);
    EXPECT_EQ(Sys->result, s8(0xfc));
    EXPECT_EQ(Sys->time_over, 1);
    EXPECT_EQ(Sys->time_sec, 0);
    ASSERT_TRUE(run_until([] { return Sys->mode == 1; }, 6000));
    EXPECT_EQ(steps.front(), "1.0");
    EXPECT_EQ(steps.back(), "3.8");   // the after-battle phase: out, game over
    const auto has = [&](const char* l) { return std::find(trace.begin(), trace.end(), l) != trace.end(); };
    EXPECT_TRUE(has("  CockMojiSet 3 0"));
    EXPECT_TRUE(has("  CockMojiSet 2 0"));   // lost
    EXPECT_FALSE(has("  CockMojiSet 1 0"));
    EXPECT_TRUE(has("  music 13"));
    EXPECT_EQ(RankWork.side_wins[0] + RankWork.side_wins[1], 0);
    if (!compare_trace("arcade_time_over")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
