// The briefing in the arcade game from the boot: side 0 and side 1, through
// the real briefing flow (its loads from the test disc, the elements, the
// operator's voice lines and its music on the stream player, the loads of
// what follows while it shows, the end's wait and fade-out, the clean-up).
// Golden frames of the map with the arrows sliding, the cards, the operator
// talking and a skipped briefing; a trace of the briefing's own lines with
// their frame numbers.
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"

#include "demo/sby_face.h"
#include "engine/prim2d.h"
#include "engine/vram.h"
#include "frontend/brief.h"
#include "frontend/brief_layout.h"
#include "platform/adxt.h"
#include "platform/memory.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_appear.h"
#include "world/work.h"

#include <algorithm>

namespace {

constexpr s8 kProgressBriefing = 102;
bool briefing() { return Sys->mode == 3 && Sys2->progress == kProgressBriefing; }
bool brief_shown() { return briefing() && Sys->step4 >= 1; }
// The briefing's main step in the given sub-step (0 fade-in, 1 loading, 2
// shown, 3 end wait, 4 fade-out).
bool brief_sub(int sub) { return briefing() && Sys->step4 == 1 && Sys->step5 == sub; }
// Briefing elements on list 3.
bool brief_elements() {
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 22) return true;
    return false;
}
// The map panels are made and fading in (past their start frame).
bool panels_fading() {
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
        if (w->alive && w->number == 22 && w->type == 2 && w->phase == PHASE_MAIN) return true;
    return false;
}

// A textured sprite record as the 2D sprite builder writes it (40 bytes).
struct Sprite {
    u32 tex;
    s32 x0, y0, x1, y1;
    s32 u0, v0, u1, v1;
};
std::vector<Sprite> sprites_from(u32 from) {
    std::vector<Sprite> out;
    for (u32 a = from; a + 40 <= DrawSystemWork.next; a += 40) {
        const u8* r = ee_ptr(a);
        const u32 uv0 = ee_ld32(r + 0x18), uv1 = ee_ld32(r + 0x24);
        out.push_back({ee_ld32(r + 8), s16(ee_ld16(r + 0x10)), s16(ee_ld16(r + 0x12)), s16(ee_ld16(r + 0x1c)),
                       s16(ee_ld16(r + 0x1e)), s32(uv0 & 0xffff), s32(uv0 >> 16), s32(uv1 & 0xffff), s32(uv1 >> 16)});
    }
    return out;
}

// The operator faces' mouth places in the window (face number, x, y).
constexpr int kMouthAt[][3] = {{18, 81, 32}, {19, 77, 35}, {20, 82, 34}, {21, 79, 34}, {22, 81, 35}, {27, 82, 33}};

class BriefRun : public ArcadeRun {
public:
    // The briefing's lines of the trace, each with its frame counted from
    // the first frame of the briefing.
    std::vector<std::string> lines;
    int brief_start = -1;
    std::size_t seen = 0;
    s8 force_voice_set = -1;
    // What the flow did, looked at after each frame: the frames at which its
    // sub-steps began and the state of the loader, streams and list 3 then.
    struct Flow {
        int fade_in_end = -1, loads_done = -1, end_decided = -1, fade_out = -1, left = -1;
        int shown_at_once = -1;          // the frame sdemo_disp_flag was set
        bool queued_at_fade_in_end = false;
        s16 wait = 0;                     // the end wait as it was set
        bool streams_fade = false;        // streams 0 to 2 fade over 120 frames and stop
        bool loads_idle_when_left = false;
        bool elements_when_left = false;
        int extra_updates = 0;            // extra 50 Hz updates during the end wait
    } flow;

    void watch_flow() {
        if (briefing() && Sys->step4 == 1) {
            const int sub = Sys->step5;
            if (sub >= 1 && flow.fade_in_end < 0) {
                flow.fade_in_end = frames;
                flow.queued_at_fade_in_end = BgLoadStatus() != 0;
            }
            if (sub >= 2 && flow.loads_done < 0) flow.loads_done = frames;
            if (sub == 3 && flow.end_decided >= 0 && PalTurboExec) flow.extra_updates++;
            if (sub >= 3 && flow.end_decided < 0) {
                flow.end_decided = frames;
                flow.wait = Sys->timer3;
                bool fade = true;
                for (int ch = 0; ch < 3; ch++) {
                    const StreamChannel& c = qs_w.ch[ch];
                    fade = fade && c.stop_at_end == 1 && c.step == -c.target / 120.0f;
                }
                flow.streams_fade = fade && qs_w.ch[2].target > 0.0f;
            }
            if (sub >= 4 && flow.fade_out < 0) flow.fade_out = frames;
        }
        if (briefing() && sdemo_disp_flag && flow.shown_at_once < 0) flow.shown_at_once = frames;
        if (brief_start >= 0 && !briefing() && flow.left < 0) {
            flow.left = frames;
            flow.loads_idle_when_left = BgLoadStatus() == 0;
            flow.elements_when_left = brief_elements();
        }
    }
    // From the fade-in's end to the next scene: what follows is queued as the
    // fade-in ends and is in before the end can be decided; the end fades the
    // voices and the music over 120 frames and waits 60 updates before the
    // fade-out; the exit leaves the elements for the next scene's set-up,
    // which releases them.
    void expect_flow_to_next_scene() {
        EXPECT_TRUE(flow.queued_at_fade_in_end);
        EXPECT_GT(flow.loads_done, flow.fade_in_end);
        EXPECT_GE(flow.end_decided, flow.loads_done);
        EXPECT_EQ(flow.wait, 60);
        EXPECT_TRUE(flow.streams_fade);
        EXPECT_EQ(flow.fade_out - flow.end_decided, 61);
        EXPECT_TRUE(flow.loads_idle_when_left);
        EXPECT_TRUE(flow.elements_when_left);
        const std::string next = Sys2->progress == 103 ? "stand-by scene" : "battle";
        EXPECT_TRUE(run_until([] { return !brief_elements(); }, 200)) << next;
    }

    void watch() {
        each_frame = [this] {
            watch_flow();
            if (briefing() && brief_start < 0) brief_start = frames;
            if (briefing() && force_voice_set >= 0 && Sys->step4 == 0) Sys->ope_voice_no = u8(force_voice_set);
            for (; seen < trace.size(); seen++) {
                const std::string& l = trace[seen];
                if (brief_start < 0) continue;
                if (l.find("brief") != std::string::npos || l.find("Brief") != std::string::npos ||
                    l.find("sound 43 ") != std::string::npos || l.find("sound 11 ") != std::string::npos ||
                    l.find("sound 33 ") != std::string::npos)
                    lines.push_back("f" + std::to_string(frames - brief_start) + l);
            }
        };
    }
    ObjWork* el(int type, int param = -1, int arrow = -1) {
        for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
            if (w->alive && w->number == 22 && w->type == type && (param < 0 || w->param[0] == param) &&
                (arrow < 0 || brief_work(w)->arrow_no == arrow) && w->phase <= PHASE_MAIN)
                return w;
        return nullptr;
    }
    void golden(const char* name) {
        frame();
        kx_golden_compare(shown(), "frontend/briefing", name);
    }
    // The operator window, drawn once more after the frame: the face picture
    // the briefing loaded (the stand-by scene's sheet of that face) read at
    // 180 x 134 texels into 180 x 67 lines from (12, 50), the open mouth's
    // 16 x 32 texels right of the face into 16 x 16 at the face's mouth
    // place, the same cell the stand-by scene reads for that face.
    void check_face(ObjWork* op) {
        const int face = op->param[0];
        ASSERT_EQ(face, Sys->side_face[Sys2->player_side & 1]);
        const u32 tex = Briefing_texture[8];
        ASSERT_NE(tex, 0u);
        const VramW* rec = ee_as<VramW>(tex);
        EXPECT_EQ(rec->width, brief_layout::kFaceW);
        EXPECT_EQ(rec->height, brief_layout::kFaceH);
        const u32 from = DrawSystemWork.next;
        op->trans(op);
        const std::vector<Sprite> s = sprites_from(from);
        ASSERT_EQ(s.size(), 2u);
        const Sprite want_face = {tex, 12, 50, 192, 117, 0, 0, 180, 134};
        EXPECT_EQ(std::memcmp(&s[0], &want_face, sizeof want_face), 0)
            << s[0].x0 << "," << s[0].y0 << " " << s[0].x1 << "," << s[0].y1 << " uv " << s[0].u1 << "," << s[0].v1;
        int mx = 0, my = 0;
        for (const auto& m : kMouthAt)
            if (m[0] == face) mx = m[1], my = m[2];
        const int mouth = brief_work(op)->mouth;
        const u16* cell = kuchi_paku_tbl[face][mouth - 1];
        const Sprite want_mouth = {tex, 12 + mx, 50 + my, 28 + mx, 66 + my, cell[0], cell[1],
                                   cell[0] + cell[2], cell[1] + cell[3]};
        EXPECT_EQ(std::memcmp(&s[1], &want_mouth, sizeof want_mouth), 0)
            << s[1].x0 << "," << s[1].y0 << " uv " << s[1].u0 << "," << s[1].v0 << " " << s[1].u1 << "," << s[1].v1;
        EXPECT_EQ(cell[2], 16);
        EXPECT_EQ(cell[3], 32);
    }
    std::vector<AnchoredScript> scripts(int side, int stage_rights, const char* name) {
        std::vector<AnchoredScript> s = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
             {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; }, "0 1 cross\n"}};
        for (AnchoredScript& a : select_script::one_pad(0, side, stage_rights, name)) s.push_back(a);
        return s;
    }
};

TEST_F(BriefRun, SideZeroMapArrowsCardsGridAndTheOperatorsLines) {
    watch();
    force_voice_set = 0;   // voice set 0, so that face type 1 adds voice 0x71
    // Side 0, course 3, the name TESKO (face 1).
    start(scripts(0, 2, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e"));
    ASSERT_TRUE(run_until(brief_shown, 6000));
    EXPECT_EQ(Sys2->pl_face[Sys2->local_slot & 3], 1);
    const int stage = Sys->stage_no;
    // The briefing's music plays on the music stream.
    run_until([] { return false; }, 2);
    EXPECT_EQ(kx_adxt_info(adxt[2]).file, stream_req_tbl[11]);
    EXPECT_EQ(CpSnd_stream_mono_status(2), 1);
    ASSERT_TRUE(run_until([] { return yazi_disp_flag != 0; }, 300));
    EXPECT_EQ(map_model, auren_map_data[stage][0]);
    EXPECT_EQ(map_dir_z, auren_map_data[stage][1]);
    // The player's unit marks the map where its world position says.
    const AppDemoEntry& me = AppDemoWork[Sys2->local_slot & 3];
    f32 sx = 0, sy = 0;
    brief_map_point(me.pos[0], me.pos[2], &sx, &sy);
    EXPECT_FLOAT_EQ(my_team_pos[0].x, sx);
    EXPECT_FLOAT_EQ(my_team_pos[0].y, sy);
    // The arrows slide 30 frames: 29 left after the frame the map completed.
    ObjWork* a0 = el(8, 0, 0);
    ASSERT_NE(a0, nullptr);
    EXPECT_EQ(brief_work(a0)->wait, 29);
    run_until([] { return false; }, 14);
    golden("side0_arrows_sliding");
    EXPECT_TRUE(run_until([&] { return brief_work(a0)->wait == 0; }, 15));
    EXPECT_EQ(frames - brief_start >= 0, true);
    // The markers: unit entry n 16 + 24 n frames after mark_disp_flag, with
    // sound 43 each.
    ASSERT_TRUE(run_until([] { return mark_disp_flag != 0; }, 600));
    const int mark_at = frames;
    int present = 0;
    for (const AppDemoEntry& e : AppDemoWork) present += e.present ? 1 : 0;
    ASSERT_GE(present, 2);
    std::vector<int> appeared(5, -1);
    std::vector<int> opened_at(1, -1);
    const int grid_at = frames;
    each_frame = [this, f = each_frame, &appeared, &opened_at] {
        f();
        for (int n = 0; n < 5; n++) {
            ObjWork* u = el(5, n);
            if (u && brief_work(u)->se_done && appeared[n] < 0) appeared[n] = frames;
        }
        if (opened_at[0] < 0 && el(4)) opened_at[0] = frames;
    };
    ASSERT_TRUE(run_until([&] { return opened_at[0] >= 0; }, 400));
    for (int n = 0; n < 5; n++) {
        if (AppDemoWork[n].present) EXPECT_EQ(appeared[n] - mark_at, 16 + 24 * n) << n;
        else EXPECT_EQ(appeared[n], -1) << n;
    }
    // The grid (made with the markers' flag) opens the operator window after
    // its start frame and 144 frames.
    EXPECT_EQ(opened_at[0] - grid_at, 145);
    const int cards_done = *std::max_element(appeared.begin(), appeared.end());
    run_until([&] { return frames >= cards_done + 50; }, 200);
    golden("side0_cards");
    // Lip sync: while a line plays the mouth is the lip data's.
    ObjWork* op = el(4);
    ASSERT_NE(op, nullptr);
    // The window reads the mouth in its move, before the frame's lip-sync
    // step: it shows what the player gave at the end of the frame before.
    int talking = 0, open_mouth = 0, last_m = -2;
    bool golden_taken = false;
    ASSERT_TRUE(run_until(
        [&] {
            const BriefWork* r = brief_work(op);
            const int m = CpSnd_stream_mono_mouth(0);
            const int shown_m = last_m;
            last_m = r->talking ? m : -2;
            if (r->talking && CpSnd_stream_mono_status(0)) {
                talking++;
                if (shown_m >= 0) {
                    EXPECT_EQ(r->mouth, shown_m);
                }
                if (r->mouth) open_mouth++;
                if (r->mouth && !golden_taken && op->step == 2) {
                    golden_taken = true;
                    golden("side0_operator_talking");
                    check_face(op);
                }
            }
            return sdemo_end_flag != 0;
        },
        3000));
    EXPECT_GT(talking, 0);
    EXPECT_GT(open_mouth, 0);
    EXPECT_TRUE(golden_taken);
    // Lines 0 and 1 of the stage, then 0x71 as the last.
    std::vector<std::string> spoken;
    for (const std::string& l : lines)
        if (l.find("brief operator line") != std::string::npos) spoken.push_back(l.substr(l.find("voice")));
    ASSERT_EQ(spoken.size(), 3u);
    char want[3][40];
    std::snprintf(want[0], 40, "voice 0x%02x set 0 face 1", OpeVoiceTbl[0][4 * stage]);
    std::snprintf(want[1], 40, "voice 0x%02x set 0 face 1", OpeVoiceTbl[0][4 * stage + 1]);
    std::snprintf(want[2], 40, "voice 0x71 set 0 face 1");
    for (int i = 0; i < 3; i++) EXPECT_EQ(spoken[i], want[i]);
    // The operator's last line decided the end: the wait, the fade-out, the
    // exit, then the next scene.
    ASSERT_TRUE(run_until([] { return !briefing(); }, 120));
    expect_flow_to_next_scene();
    if (!harness_compare_trace(lines, "arcade_side0", "frontend/briefing")) GTEST_SKIP() << "trace baseline written";
}

TEST_F(BriefRun, SideOneSkipShowsEverythingThenEnds) {
    watch();
    std::vector<AnchoredScript> s = scripts(1, 0, "");
    // Skips in the fade-in and while what follows loads count for nothing;
    // the first one after the loads shows everything, the second, 40 frames
    // on, ends the briefing.
    s.push_back({"skip in the fade-in", [] { return brief_sub(0); }, "2 1 cross\n"});
    s.push_back({"skip while loading", [] { return brief_sub(1); }, "2 1 cross\n"});
    s.push_back({"skip", [] { return brief_sub(2) && panels_fading(); }, "0 1 cross\n40 1 cross\n"});
    start(s);
    ASSERT_TRUE(run_until(brief_shown, 6000));
    const int stage = Sys->stage_no;
    ASSERT_TRUE(run_until([] { return sdemo_disp_flag != 0; }, 300));
    ASSERT_GE(flow.loads_done, 0);
    EXPECT_EQ(flow.shown_at_once, flow.loads_done + 1);
    // In the frame of the press: map and arrows final.
    EXPECT_EQ(yazi_disp_flag, 1);
    EXPECT_EQ(map_model, ostrum_map_data[stage][0]);
    EXPECT_EQ(map_dir_z, ostrum_map_data[stage][1]);
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
        if (w->type == 8 && w->param[0] == 0) {
            EXPECT_EQ(brief_work(w)->wait, 0);
        }
    golden("side1_skipped");
    // The window follows at once: arrow 0 (the pictures are in) shows the
    // markers, the grid skips its wait and the operator window opens fully
    // in its first moving frame, well before the second press.
    EXPECT_EQ(sdemo_load_flag, 1);
    const int skipped_at = frames;
    bool partly_open = false;
    ASSERT_TRUE(run_until(
        [&] {
            ObjWork* op = el(4);
            if (op && op->scale[1] > 0.0f && op->scale[1] < 1.0f) partly_open = true;
            return op && op->step >= 2;
        },
        10));
    EXPECT_LE(frames - skipped_at, 6);
    EXPECT_FALSE(partly_open);
    EXPECT_EQ(el(4)->scale[1], 1.0f);
    EXPECT_NE(mark_disp_flag, 0);
    ASSERT_TRUE(run_until([] { return sdemo_end_flag != 0; }, 60)) << ::testing::PrintToString(lines);
    EXPECT_EQ(flow.end_decided, flow.shown_at_once + 40);
    ASSERT_TRUE(run_until([] { return !briefing(); }, 120));
    expect_flow_to_next_scene();
    if (!harness_compare_trace(lines, "arcade_side1_skip", "frontend/briefing")) GTEST_SKIP() << "trace baseline written";
}


// In the 50 Hz mode the end wait counts twice on the extra update, so that it
// lasts the same time as at 60 Hz: fewer frames, the same 60 updates.
TEST_F(BriefRun, FiftyHertzEndWaitCountsTheExtraUpdates) {
    pal50 = true;
    watch();
    std::vector<AnchoredScript> s = scripts(1, 0, "");
    s.push_back({"skip", [] { return brief_sub(2); }, "0 1 cross\n10 1 cross\n"});
    start(s);
    ASSERT_TRUE(run_until([this] { return flow.fade_out >= 0; }, 8000));
    const int wait_frames = flow.fade_out - flow.end_decided - 1;
    EXPECT_GT(flow.extra_updates, 0);
    EXPECT_LT(wait_frames, 60);
    // The last frame may count two from 1.
    EXPECT_GE(wait_frames + flow.extra_updates, 60);
    EXPECT_LE(wait_frames + flow.extra_updates, 61);
    ASSERT_TRUE(run_until([] { return !briefing(); }, 120));
}

// Course 1 of side 0: stage 0, then space stage 12. The second briefing shows
// the notice band of the changed kind of stage and no battle-area frame.
TEST_F(BriefRun, SecondBattleInSpaceShowsTheNoticeAndNoAreaFrame) {
    watch();
    bool hooked = false;
    std::vector<AnchoredScript> s = scripts(0, 0, "");
    s.push_back({"fight", [] { return Sys2->progress == 107 && Sys2->battles_done == 0; },
                 "5 1 square\n9 1 square\n13 1 square\n17 1 square\n21 1 square\n"});
    s.push_back({"skip", [] { return Sys->mode == 3 && Sys2->progress == 109 && Sys->step4 == 1 && Sys->step5 == 7; },
                 "60 1 cross\n"});
    start(s);
    auto hook = each_frame;
    each_frame = [&, hook] {
        hook();
        if (!hooked && Sys->mode == 3 && Sys2->progress == 106) {
            hooked = true;
            harness_set_gauge_now(1, 75);
        }
    };
    ASSERT_TRUE(run_until(brief_shown, 6000));
    EXPECT_EQ(Sys->stage_no, 0);
    EXPECT_EQ(el(9), nullptr);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 3000));
    ASSERT_TRUE(run_until(brief_shown, 9000)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(Sys->stage_no, 12);
    EXPECT_EQ(Sys->space_stage, 1);
    EXPECT_EQ(Sys2->prev_stage_kind, 1);
    EXPECT_NE(Sys->kind_changed, 0) << int(Sys->step5);
    // The notice band at the end of the fade-in: up 50 frames, held 150,
    // down 25.
    ASSERT_TRUE(run_until([this] { return el(9) != nullptr; }, 60));
    EXPECT_EQ(Sys->kind_changed, 0);
    ObjWork* n = el(9);
    const int made = frames;
    ASSERT_TRUE(run_until([&] { return n->step == 1; }, 80));
    const int up = frames - made;
    EXPECT_GE(up, 50);
    EXPECT_LE(up, 52);
    run_until([] { return false; }, 60);
    golden("space_notice_and_map");
    ASSERT_TRUE(run_until([&] { return n->step == 2; }, 300));
    EXPECT_GE(frames - made - up, 175);
    EXPECT_LE(frames - made - up, 176);
    ASSERT_TRUE(run_until([] { return mark_disp_flag != 0; }, 600));
    ASSERT_TRUE(run_until([this] { return el(4) != nullptr; }, 300));
    golden("space_grid_without_area");
    ASSERT_TRUE(run_until([] { return !briefing(); }, 3000));
}


// A challenger on side 1 turns the next battle into a versus: the header's
// versus row and plain frame, no faction banner, every card labelled alike.
TEST_F(BriefRun, VersusBriefingHasTheVersusHeaderAndNoBanner) {
    watch();
    std::vector<AnchoredScript> s = scripts(0, 2, "");
    s.push_back({"challenger", [] { return Sys2->progress == 106 && Sys->step5 == 1; }, "20 2 start\n"});
    for (AnchoredScript a : select_script::one_pad(1, 1, 0, "")) {
        auto anchor = a.anchor;
        a.name += " (joined)";
        a.anchor = [anchor] { return Sys->entry_mask == 3 && anchor(); };
        s.push_back(a);
    }
    start(s);
    ASSERT_TRUE(run_until(brief_shown, 6000));
    EXPECT_EQ(Sys2->versus, 0);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 3000));
    ASSERT_TRUE(run_until([] { return brief_shown() && Sys2->versus; }, 9000)) << "progress " << int(Sys2->progress);
    EXPECT_NE(el(0), nullptr);
    ASSERT_TRUE(run_until([] { return mark_disp_flag != 0; }, 600));
    EXPECT_EQ(el(1), nullptr);
    run_until([] { return false; }, 120);
    golden("versus_cards");
    ASSERT_TRUE(run_until([] { return !briefing(); }, 3000));
}

}  // namespace
