// The battle end on a split screen, through the battle-update harness with
// the real battle end (GameClear) after the battle body decides: two humans
// on opposite sides, side 1's gauge emptied once the fight runs. The won word
// comes on the left half (slot 0's side won) and the lost word on the right,
// both zooming in from 4.0; once `result_disp` is 1 every sliding element of
// both halves slides out over 20 updates, and two updates after
// `result_disp` 2 no element is left but the face windows, which do nothing
// on a split screen (the tactic display that is not shown and the lock-on
// tags used to stay). Frames and a per-update trace of the
// words and elements are compared with tests/data/battle/hud/end_pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "world/work.h"

namespace {

bool is_element(const ObjWork* w) { return w->kind == OBJ_COCKPIT || w->kind == OBJ_OVERLAY; }

std::vector<ObjWork*> words() {
    std::vector<ObjWork*> v;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_OVERLAY && w->type == 12) v.push_back(w);
    return v;
}

// Elements left, but for the face windows: on a split screen their main
// routine only clears their request, every update, and nothing else (they
// go with the mode switch's pool reset).
int elements() {
    int n = 0;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) n += is_element(w) && w->type != 14 && w->type != 15;
    return n;
}

void trace_end() {
    KX_TRACE("  end result %d disp %d split %d step %d.%d", Sys->result, Sys->result_disp, Sys->split_screen,
             Sys->step4, Sys->step5);
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) {
        if (!is_element(w)) continue;
        const CockWork* c = cock_work(w);
        if (w->type == 12)
            KX_TRACE("  word %d list %d ph %d st %d scale %.3f %.4f alpha %.3f timer %d", w->param[0], w->trans_layer,
                     w->phase, w->step, double(w->scale[0]), double(w->scale[1]), double(c->word_alpha),
                     c->word_timer);
        else
            KX_TRACE("  cock %d/%d ph %d st %d/%d slide %.4f ta %d", w->type, w->param[0], w->phase, w->step, w->step2,
                     double(c->slide), w->timer[0]);
    }
}

u32 first_update_with(const std::vector<std::string>& t, const std::string& text) {
    u32 n = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        if (l.find(text) != std::string::npos) return n;
    }
    return 0;
}

// Each sliding element's slide of the last update.
struct Slides {
    std::vector<const ObjWork*> who;
    std::vector<f32> slide;
};
Slides slides() {
    Slides s;
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->phase == PHASE_MAIN && type_rate_tbl[w->type & 31] != 0.0f) {
            s.who.push_back(w);
            s.slide.push_back(cock_work(w)->slide);
        }
    return s;
}

}  // namespace

TEST(BattleEndWords, SplitScreenWonAndLostWordsThenTheSlideOut) {
    HarnessConfig c;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.battle_end = true;
    // Pilot and operator faces, as the selection leaves them: the face
    // windows leave their init and close with the HUD.
    c.before_loads = [] {
        Sys->face_no[0] = 2;
        Sys->face_no[1] = 3;
        Sys->side_face[0] = 19;
        Sys->side_face[1] = 19;
    };
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                           Sys->dual_play = 1;
                           Sys->split_screen = 1;
                           Sys->shown_camera[0] = 0;
                           Sys->shown_camera[1] = 1;
                       }});
    for (u32 n = 1; n <= 900; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_end});
    BattleHarness h;
    h.start(c);
    while ((Sys->opening || Sys2->progress != 107) && h.updates() < 500) h.run_updates(h.updates() + 1);
    ASSERT_EQ(Sys2->progress, 107) << "the fight never started";
    ASSERT_NE(first_update_with(h.trace, "DualCockSet"), 0u);
    // Side 1 is beaten: the next check decides the battle for side 0.
    harness_set_gauge_now(1, 0);
    while (first_update_with(h.trace, "CockMojiSet 2 2") == 0 && h.updates() < 700) h.run_updates(h.updates() + 1);
    const u32 said = first_update_with(h.trace, "CockMojiSet 1 1");
    ASSERT_NE(said, 0u) << "no won word";
    EXPECT_EQ(first_update_with(h.trace, "CockMojiSet 2 2"), said);
    std::vector<ObjWork*> w = words();
    ASSERT_EQ(w.size(), 2u);
    // Won on the left half (list 1), lost on the right (list 2).
    const ObjWork* won = w[0]->param[0] == 1 ? w[0] : w[1];
    const ObjWork* lost = w[0]->param[0] == 1 ? w[1] : w[0];
    EXPECT_EQ(won->param[0], 1);
    EXPECT_EQ(won->trans_layer, 1);
    EXPECT_EQ(lost->param[0], 2);
    EXPECT_EQ(lost->trans_layer, 2);
    // Both zoom in from 4.0 by 0.1 an update, in step, and settle at 1.0.
    f32 scale = 4.0f;
    int zoom = 0;
    for (; zoom < 40 && won->step != 2; zoom++) {
        h.run_updates(h.updates() + 1);
        if (won->step == 1) {
            scale -= 0.1f;
            EXPECT_FLOAT_EQ(won->scale[0], scale) << "update " << zoom;
        }
        EXPECT_EQ(lost->scale[0], won->scale[0]) << "update " << zoom;
        EXPECT_EQ(lost->step, won->step);
        if (zoom == 10) {
            kx_golden_compare(h.shown_after_next_frame(), "battle/hud/end_pause", "words_zooming");
            zoom++;   // that frame ran an update
            if (won->step == 1) scale -= 0.1f;
        }
    }
    EXPECT_EQ(won->step, 2);
    EXPECT_FLOAT_EQ(won->scale[0], 1.0f);
    EXPECT_EQ(won->trans_req, 2);
    EXPECT_EQ(lost->trans_req, 2);
    // A split screen draws one half a frame: two frames show both words.
    const GsPicture a = h.shown_after_next_frame();
    const s8 view_a = Sys->view_slot;
    const GsPicture b = h.shown_after_next_frame();
    EXPECT_NE(view_a, Sys->view_slot);
    kx_golden_compare(a, "battle/hud/end_pause", "words_a");
    kx_golden_compare(b, "battle/hud/end_pause", "words_b");

    // The slide-out: from result_disp 1, 20 updates by a twentieth of the
    // element's amount, then held.
    while (Sys->result_disp == 0 && h.updates() < 900) h.run_updates(h.updates() + 1);
    ASSERT_EQ(Sys->result_disp, 1);
    // The update that set it already moved every element by one step.
    const Slides s0 = slides();
    ASSERT_FALSE(s0.who.empty());
    for (int k = 1; k <= 22; k++) {
        if (k > 1) h.run_updates(h.updates() + 1);
        const Slides s = slides();
        ASSERT_EQ(s.who, s0.who) << "update " << k;
        for (std::size_t i = 0; i < s.who.size(); i++) {
            const f32 amount = type_rate_tbl[s.who[i]->type & 31];
            const f32 want = amount * f32(k < 20 ? k : 20) / 20.0f;
            EXPECT_NEAR(s.slide[i], want, 1e-5f) << "type " << int(s.who[i]->type) << " update " << k;
        }
        for (int e = 0; e < 4; e++) EXPECT_EQ(Sys->info_no[e], -1);
        if (k == 1 || k == 10 || k == 19) {
            // The frame shown runs the next update.
            kx_golden_compare(h.shown_after_next_frame(), "battle/hud/end_pause", ("slide_out_" + std::to_string(k)).c_str());
            k++;
            const Slides n = slides();
            for (std::size_t i = 0; i < n.who.size(); i++)
                EXPECT_NEAR(n.slide[i], type_rate_tbl[n.who[i]->type & 31] * f32(k < 20 ? k : 20) / 20.0f, 1e-5f);
        }
    }
    // result_disp 2: every element gone two updates later.
    while (Sys->result_disp == 1 && h.updates() < 1100) h.run_updates(h.updates() + 1);
    ASSERT_EQ(Sys->result_disp, 2);
    EXPECT_GT(elements(), 0);
    h.run_updates(h.updates() + 1);
    EXPECT_GT(elements(), 0);
    h.run_updates(h.updates() + 1);
    EXPECT_EQ(elements(), 0);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "battle_end_words", "battle/hud/end_pause")) ADD_FAILURE() << "trace baseline written";
}
