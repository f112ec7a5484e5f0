// The campaign from the boot: the main menu's third choice leads pad 1 into
// mode 5; input scripts take it through the faction, the name, the start
// scene, the first event, the map point of mission 10, the mission window,
// the hangar (player's unit, partner's unit and its loadout, the sortie), the
// battle through the real battle body and battle end (the human's shots are
// the scripted damage of tests/common/shot_hits), the booking of the battle
// and the return to the map with its next event. The saved part then goes
// through the save image and back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_point.h"
#include "battle/one_work.h"
#include "demo/ending.h"
#include "demo/start_demo.h"
#include "engine/system_work.h"
#include "frontend/ocock.h"
#include "frontend/result.h"
#include "frontend/result_work.h"
#include "tests/common/golden.h"
#include "world/work.h"
#include "services/keyboard.h"
#include "services/mc_server.h"
#include "services/save_image.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_work.h"

namespace {

constexpr const char* kName = "\x82\x6a\x82\x64";   // KE, full width

std::string every(int from, int to, int step, const char* what) {
    std::string s;
    for (int f = from; f <= to; f += step) s += std::to_string(f) + " " + what + "\n";
    return s;
}

struct OneWork& ow() { return OneWork; }
bool in_one() { return Sys->mode == 5; }
ObjWork* event_window() {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == 0 && w->type == kOcockEventType) return w;
    return nullptr;
}
bool at(u8 step1, u8 step2, u8 step3) {
    return in_one() && Sys->step1 == step1 && Sys->step2 == step2 && Sys->step3 == step3;
}
// The campaign result's live element of a type, null when none.
ObjWork* result_el(int type) {
    if (!in_one() || Sys->step1 != 11) return nullptr;
    for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_OVERLAY && w->number == 7 && w->type == type && w->phase <= PHASE_MAIN) return w;
    return nullptr;
}

class CampaignRun : public ArcadeRun {
public:
    std::vector<int> events_shown;
    // The start demo's events with the frame they came in.
    std::vector<std::pair<int, std::string>> sdemo;
    std::size_t trace_seen = 0;
    int event96_at = -1, cursor_moved_at = -1, fight_at = -1, battle_end_at = -1;
    s16 cursor_start_x = 0;
    bool hooked = false;

    std::vector<AnchoredScript> scripts() {
        std::vector<AnchoredScript> s;
        s.push_back({"menu", [] { return Sys->mode == 1; }, "10 1 start\n"});
        s.push_back({"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                     "0 1 down\n6 1 down\n12 1 cross\n"});
        AnchoredScript team = select_script::team(0, 0);
        team.anchor = [] { return in_one() && select_script::screen_ready(97); };
        s.push_back(team);
        AnchoredScript name = select_script::name(0, kName);
        name.anchor = [] { return in_one() && Sys->step1 == 2 && kb && kb->state == 1 && kb->input_lock == 0; };
        s.push_back(name);
        // START in the start demo's fade-in is not seen: the demo runs its length.
        s.push_back({"start scene", [] { return in_one() && Sys->step1 == 3 && Sys->step2 == 1; }, "30 1 start\n"});
        // Three pages: cross on the first two, START on the last.
        s.push_back({"event 96", [] { return at(6, 4, 2) && ow().event_no == 96; },
                     "220 1 cross\n280 1 cross\n340 1 start\n"});
        // From (320, 112) to map point 0 at (60, 30): left and up with R2 held.
        s.push_back({"map", [] { return at(6, 1, 2); }, "0-39 1 left+r2\n0-19 1 up+r2\n50 1 cross\n"});
        s.push_back({"mission window", [] { return at(6, 3, 2) && ow().mwin_ready == 1; }, "10 1 cross\n"});
        s.push_back({"opening panel", [] { return at(7, 1, 0) && ow().msg_open; }, "10 1 cross\n"});
        // The player's unit (row 0), then row 2 as the partner.
        s.push_back({"units", [] { return at(7, 1, 1) && ow().choice == 0 && !ow().msg_open; },
                     "10 1 cross\n20 1 down\n30 1 cross\n"});
        s.push_back({"loadout", [] { return at(7, 1, 2) && ow().hangar_sub == 1; }, "10 1 down\n20 1 cross\n"});
        s.push_back({"sortie", [] { return at(7, 1, 4) && ow().hangar_sub == 1; }, "10 1 cross\n"});
        s.push_back({"fight", [] { return in_one() && Sys->step1 == 8 && Sys2->progress == 107; },
                     every(5, 1800, 6, "1 square").c_str()});
        s.push_back({"battle end", [] { return in_one() && Sys->step1 == 9; }, every(60, 860, 10, "1 cross").c_str()});
        s.push_back({"event 94", [] { return at(6, 4, 2) && ow().event_no == 94; }, "90 1 start\n"});
        // The campaign result: decide during the count, Start on the
        // page-close mark (the first press before its 30 frames), decide on
        // the second page and, after result_done, on the closing caption.
        s.push_back({"result count", [] { return result_el(3) && cock07_work(result_el(3))->row >= 3; }, "0 1 cross\n"});
        s.push_back({"page close", [] { return result_el(5) != nullptr; }, "10 1 start\n40 1 start\n"});
        s.push_back({"second page", [] { return result_el(6) && result_el(6)->step == 2; }, "20 1 cross\n"});
        s.push_back({"result done", [] { return at(11, 1, 0) && Sys->skip_ok; }, "20 1 cross\n"});
        return s;
    }

    void check_start_demo();
    void watch() {
        each_frame = [this] {
            for (; trace_seen < trace.size(); trace_seen++)
                if (trace[trace_seen].rfind("  start demo", 0) == 0) sdemo.push_back({frames, trace[trace_seen].substr(2)});
            if (!in_one()) return;
            if (at(6, 4, 2) && (events_shown.empty() || events_shown.back() != ow().event_no))
                events_shown.push_back(ow().event_no);
            if (ow().event_no == 96 && event96_at < 0 && at(6, 4, 2)) {
                event96_at = frames;
                cursor_start_x = s16(ow().cursor_x);
            }
            if (cursor_moved_at < 0 && Sys->step1 == 6 && ow().cursor_x != 320 && ow().cursor_x != 0)
                cursor_moved_at = frames;
            // A damaged unit that stays in the hangar, to show the repair.
            if (at(7, 1, 0) && ow().unit_list[1].vital == ow().unit_list[1].vital_max) ow().unit_list[1].vital = 100;
            if (!hooked && Sys->step1 == 8 && Sys2->progress == 106) {
                hooked = true;
                harness_set_gauge_now(1, 75);   // one kill decides the mission
            }
            if (fight_at < 0 && Sys->step1 == 8 && Sys2->progress == 107) fight_at = frames;
            if (battle_end_at < 0 && Sys->step1 == 9) battle_end_at = frames;
        };
    }
};

// The start demo at its full length (English): each picture comes 439
// frames after the one before (its wait of 110 and 330 of its travel, the
// new one moving from the frame after); the lines of block 0 come after
// their waits (2 or, before line 3, 270) and the 60-frame reveal of the line
// before, with narration 25 on line 0 and 26 when the block's last line is
// complete; each block hands over to the next as it ends, and the end of
// block 3 closes the demo: 32 updates of the opening background, then the
// white fade-out.
void CampaignRun::check_start_demo() {
    auto when = [this](const std::string& what) {
        for (auto& e : sdemo)
            if (e.second == "start demo " + what) return e.first;
        return -1;
    };
    auto count = [this](const std::string& what) {
        int n = 0;
        for (auto& e : sdemo) n += e.second.find(what) != std::string::npos;
        return n;
    };
    const int run = when("runs");
    ASSERT_GE(run, 0);
    EXPECT_EQ(count("skipped"), 0) << "START in the fade-in was taken";
    EXPECT_EQ(when("picture 0 in"), run);
    for (int p = 1; p < kSdemoPictures; p++)
        EXPECT_EQ(when("picture " + std::to_string(p) + " in") - when("picture " + std::to_string(p - 1) + " in"), 439)
            << "picture " << p;
    EXPECT_EQ(when("block 0 line 0 shown, narration"), run + 39);
    EXPECT_EQ(when("block 0 line 1 shown") - when("block 0 line 0 shown, narration"), 61);
    EXPECT_EQ(when("block 0 line 2 shown") - when("block 0 line 1 shown"), 61);
    EXPECT_EQ(when("block 0 line 3 shown") - when("block 0 line 2 shown"), 329);
    EXPECT_EQ(when("block 0 held, narration") - when("block 0 line 4 shown"), 59);
    EXPECT_EQ(count("narration"), 5) << "25 and 26 in block 0, 27, 28 and 31 at the other blocks' first lines";
    for (int b = 1; b < kSdemoBlocks; b++)
        EXPECT_EQ(when("caption block " + std::to_string(b) + " in"), when("caption block " + std::to_string(b - 1) + " out"));
    const int closing = when("closing after the captions");
    EXPECT_EQ(closing, when("caption block 3 out"));
    EXPECT_EQ(when("ends") - closing, 32 + 36);
}

TEST_F(CampaignRun, FactionZeroFromTheBootThroughMission10AndItsBooking) {
    watch();
    start(scripts());
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 2; }, 3000)) << "step " << int(Sys->step1);
    EXPECT_EQ(ow().faction, 0);
    EXPECT_EQ(ow().unit_count, 4);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 3; }, 3000));
    EXPECT_EQ(std::memcmp(ow().pilot_name, kName, 4), 0);   // the campaign's name entry starts empty
    EXPECT_EQ(ow().pilot_name[4], 0);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 6; }, 6000));
    EXPECT_EQ(Sys2->start_demo_done, 1);
    check_start_demo();
    // A new faction-0 campaign: missions 10 and 20 open, event 96 due and
    // shown before the cursor moves.
    EXPECT_TRUE(misn_is_open(10));
    EXPECT_TRUE(misn_is_open(20));
    EXPECT_TRUE(one_bit(ow().event_on, 96));
    // Event 96 through the event window: its first page with face 77 shown,
    // then a frame of the lip-sync line with the mouth open.
    ASSERT_TRUE(run_until([] {
        ObjWork* w = event_window();
        return w && w->step == 4 && ocock_rec(w)->pages_left == 3;
    }, 400));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "event96_page_face");
    ASSERT_TRUE(run_until([] {
        ObjWork* w = event_window();
        return w && ocock_rec(w)->voice_line == 250 && ocock_rec(w)->mouth != 0;
    }, 200));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "event96_mouth");
    ASSERT_TRUE(run_until([] { return at(6, 1, 2); }, 1500));
    EXPECT_GE(event96_at, 0);
    EXPECT_EQ(cursor_start_x, 320);
    EXPECT_TRUE(one_bit(ow().event_seen, 96));
    EXPECT_EQ(ow().variant_count[2], 2);

    // The map with the cursor on point 0: the header (turn 001, points 0000
    // with their leading zeros), page 0 with its points, the name label,
    // the position highlight and, with four missions of difficulty 0 and one
    // of 4 counted on the point's stage, five pips (the difficulty-4 pip
    // outermost); then one frame with the variant flag: the red band.
    ASSERT_TRUE(run_until([] { return at(6, 1, 2) && ow().point == 0; }, 200));
    const s8 saved_pips[5] = {ow().stage_avail[0][0], ow().stage_avail[0][1], ow().stage_avail[0][2],
                              ow().stage_avail[0][3], ow().stage_avail[0][4]};
    const s8 pips[5] = {4, 0, 0, 0, 1};
    std::copy(pips, pips + 5, ow().stage_avail[0]);
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "map_page0");
    ow().ex_mode = 1;
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "map_variant");
    ow().ex_mode = 0;
    std::copy(saved_pips, saved_pips + 5, ow().stage_avail[0]);
    // The mission list of point 0 and mission 10's five-line text.
    ASSERT_TRUE(run_until([] { return at(6, 3, 2) && ow().mwin_ready == 1; }, 300));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "mission_list");

    // The sortie garage once the greeting is closed: the unit rows, the
    // cursor box, the step band, the sortie panel with the small picture
    // and the stage picture. Then one frame as the browsing garage would
    // draw it with every hit a hit (100.00), no battle (0.00) and no kill
    // (a single 0).
    ASSERT_TRUE(run_until([] { return at(7, 1, 1) && ow().choice == 0 && !ow().msg_open; }, 600));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "garage_sortie");
    const struct OneWork keep = OneWork;
    ow().sortie = 0;
    ow().attacks = ow().hits = 40;
    ow().wins = ow().battles = ow().guarded = 0;
    std::fill(std::begin(ow().shot_down), std::end(ow().shot_down), 0u);
    ow().kills = ow().team_kills = 0;
    frame();
    frame();   // the frame drawn is shown on the next
    kx_golden_compare(shown(), "frontend/campaign/flow", "garage_browsing");
    OneWork = keep;

    // The partner's loadout: the weapon window of a two-variant family
    // (frame group 0) once it is fully open.
    ASSERT_TRUE(run_until([] { return at(7, 1, 2) && ow().hangar_sub == 1; }, 600));
    EXPECT_EQ(ow().variant_count[ow().wp_family], 2);
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "garage_weapons");

    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 7; }, 1500)) << "map " << int(Sys->step2) << "."
                                                                             << int(Sys->step3);
    EXPECT_GT(cursor_moved_at, event96_at);
    EXPECT_EQ(ow().point, 0);
    EXPECT_EQ(ow().mission_count, 1);
    EXPECT_EQ(ow().mission_no, 10);
    EXPECT_EQ(ow().sortie, 1);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 8; }, 1500))
        << "hangar " << int(Sys->step2) << "." << int(Sys->step3) << " sub " << int(ow().hangar_sub);
    // The marks: the player on a type-2 unit, the partner on a type-20 unit
    // with its second loadout.
    const KxDataRec* player = nullptr;
    const KxDataRec* partner = nullptr;
    for (int i = 0; i < ow().unit_count; i++) {
        if (ow().unit_list[i].pilot_sel) player = &ow().unit_list[i];
        if (ow().unit_list[i].partner_sel) partner = &ow().unit_list[i];
    }
    ASSERT_TRUE(player && partner);
    EXPECT_EQ(player->type, 2);
    EXPECT_EQ(partner->type, 20);
    EXPECT_EQ(partner->variant, 0);
    const s16 player_vital_max = player->vital_max;
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 8 && Sys2->progress == 107; }, 2000));
    // The mission set-up: the player in the local slot, the partner a CPU unit.
    EXPECT_EQ(pl_work(0)->cfg.cpu_pilot, 0);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 2);
    EXPECT_EQ(pl_work(1)->cfg.cpu_pilot, 1);
    EXPECT_EQ(pl_work(1)->cfg.partner, 1);
    EXPECT_EQ(pl_work(1)->cfg.unit_type, 20);
    EXPECT_EQ(pl_work(1)->em.level_offset, 16);

    s16 player_end_vital = -1, partner_end_vital = -1;
    each_update = [&] {
        if (Sys->result) {
            player_end_vital = pl_work(0)->obj.vital;
            partner_end_vital = pl_work(1)->obj.vital;
        }
    };
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 9; }, 6000)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(Sys->result, 1);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 5; }, 3000));
    // The booking.
    EXPECT_EQ(ow().sorties, 1);
    EXPECT_EQ(ow().points, MisnConvTblR[10].win_points);
    EXPECT_EQ(ow().misn_state[10].wins, 1);
    EXPECT_TRUE(one_bit(ow().misn_closed, 10));
    EXPECT_EQ(ow().last_result, 1);
    EXPECT_EQ(ow().battles, 1u);
    EXPECT_EQ(ow().wins, 1u);
    ASSERT_GT(player_end_vital, 0);
    const s32 share = s32(f32(player_end_vital) - f32(player_end_vital) * vital_down_tbl[2]);
    EXPECT_EQ(player->vital, share < 1 ? 1 : share);
    EXPECT_LT(player->vital, player_end_vital);
    EXPECT_LE(player->vital, player_vital_max);
    const s32 pshare = s32(f32(partner_end_vital) - f32(partner_end_vital) * vital_down_tbl[20]);
    EXPECT_EQ(partner->vital, pshare < 1 ? 1 : pshare);
    // The damaged unit that stayed in the hangar is repaired (a win, own faction).
    const KxDataRec& idle = ow().unit_list[1];
    EXPECT_EQ(idle.pilot_sel + idle.partner_sel, 0);
    EXPECT_EQ(idle.vital, 100 + vital_recover_tbl[idle.type][0]);

    // Back on the map: event 94 (mission 10 won) is shown, a type-0 unit joins,
    // mission 11 is open and 10 is not listed any more.
    ASSERT_TRUE(run_until([] { return at(6, 1, 2); }, 3000)) << "step " << int(Sys->step1) << "." << int(Sys->step2);
    EXPECT_EQ(events_shown, (std::vector<int>{96, 94}));
    EXPECT_EQ(ow().unit_count, 5);
    EXPECT_EQ(ow().unit_list[4].type, 0);
    EXPECT_TRUE(misn_is_open(11));
    EXPECT_FALSE(misn_is_open(10));
    ow().point = 0;
    kari_mission_set();
    const std::vector<s16> listed(ow().mission_list, ow().mission_list + ow().mission_count);
    EXPECT_EQ(listed, (std::vector<s16>{11}));

    // The saved part through the save image and back, byte for byte; the map
    // lists the same missions.
    std::vector<u8> saved(reinterpret_cast<u8*>(&OneWork), reinterpret_cast<u8*>(&OneWork) + kOneSavedSize);
    mc_data_set(1, 2);
    EXPECT_EQ(mc_image_check(reinterpret_cast<const u8*>(McBuff), kMcImageSize), 1);
    std::memset(&OneWork, 0x5a, kOneSavedSize);
    mc_data_set(0, 2);
    EXPECT_EQ(std::memcmp(saved.data(), &OneWork, kOneSavedSize), 0);
    ow().mission_count = 0;
    kari_mission_set();
    EXPECT_EQ(std::vector<s16>(ow().mission_list, ow().mission_list + ow().mission_count), listed);

    const bool one_written = !harness_compare_trace(folded_trace(), "campaign_one", "frontend/campaign/flow");

    // The campaign result, as after the last mission's booking: the final
    // total, then the ending and the result screen. The record keeps this
    // run's totals, with seventy-five minutes of play as a longer campaign
    // has. The battle end's decide presses have run out (the fight's square
    // presses, which the result does not read, go on).
    EXPECT_GT(frames, battle_end_at + 860) << "battle end at " << battle_end_at;
    ASSERT_TRUE(at(6, 1, 2));
    const std::size_t result_from = trace.size();
    ow().play_minutes = 75;
    final_point_set();
    Sys->step1 = 10;
    Sys->step2 = Sys->step3 = 0;
    Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    // The counter's row and shown value after every frame, in the trace.
    each_frame = [this] {
        ObjWork* c = result_el(3);
        if (!c) return;
        const Cock07Work* r = cock07_work(c);
        const int row = r->row < 20 ? r->row : 19;
        trace.push_back("frame " + std::to_string(frames) + ": count row " + std::to_string(r->row) + " shown " +
                        std::to_string(r->rows[row][1]) + " step " + std::to_string(c->step));
    };
    // The ending runs its own tests (tests/demo/ending): once faded in, its
    // timer is cut to one frame and it fades out.
    ASSERT_TRUE(run_until([] { return Sys->step1 == 10 && Sys->step4 == 1 && Sys->step5 == 1; }, 2000));
    end_timer = 1;
    ASSERT_TRUE(run_until([] { return at(11, 1, 0); }, 2000)) << "step " << int(Sys->step1) << "." << int(Sys->step2);
    EXPECT_EQ(Sys->skip_ok, 0);
    EXPECT_EQ(ow().res_state_a + ow().res_state_b, 0);
    // Mid-count: rows 0 to 2 shown, row 1's hundredths still rolling.
    ASSERT_TRUE(run_until([] { return result_el(3) && cock07_work(result_el(3))->row == 2; }, 400));
    kx_golden_compare(shown(), "frontend/campaign/flow", "result_counting");
    // The decide completes the count; the page-close mark follows.
    ASSERT_TRUE(run_until([] { return result_el(3) && cock07_work(result_el(3))->row == 20; }, 400));
    ObjWork* counter = result_el(3);
    EXPECT_EQ(cock07_work(counter)->rows[4][1], 75);
    EXPECT_EQ(cock07_work(counter)->rows[0][1], ow().points);
    ASSERT_TRUE(run_until([] { return result_el(5) && result_el(5)->trans_req == 2; }, 5));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "result_page1");
    // Start closes the page only after the mark's 30 frames.
    const int mark_at = frames;
    ASSERT_TRUE(run_until([] { return ow().res_state_a != 0; }, 200));
    EXPECT_GT(frames - mark_at, 30);
    ASSERT_TRUE(run_until([] { return result_el(6) && result_el(6)->step == 2; }, 300));
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "result_page2");
    ASSERT_TRUE(run_until([] { return Sys->skip_ok != 0; }, 300));
    EXPECT_EQ(ow().res_state_b, 1);
    EXPECT_EQ(result_el(1), nullptr);
    frame();
    kx_golden_compare(shown(), "frontend/campaign/flow", "result_done");
    // The flow leaves on the decide after result_done, for the attract mode.
    ASSERT_TRUE(run_until([] { return Sys->mode == 1; }, 600));
    const std::vector<std::string> result_trace(trace.begin() + std::ptrdiff_t(result_from), trace.end());
    const bool result_written = !harness_compare_trace(result_trace, "campaign_result", "frontend/campaign/flow");
    if (one_written || result_written) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
