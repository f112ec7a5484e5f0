// The face windows through the battle-update harness on stage 0: one human
// (slot 0, pilot face 2) with CPU units and the side's operator (face 19).
// The battle set-up makes both windows; the pilot's appearance line asks for
// the pilot's face (request 2) while voice channel 1 plays it, the mouth
// changing every 8 frames (the line has no lip-sync data); a line with
// lip-sync data on the same channel (request 1) moves the mouth with the
// data; a low own team gauge makes the gauge alarm call the operator's face
// (request 5) for 180 frames. Frames and a per-update trace of both windows
// are compared with tests/data/battle/hud/faces_split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/cock_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "world/work.h"

namespace {

ObjWork* window(s32 type) {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->type == type) return w;
    return nullptr;
}

// What the windows did, counted per update while shown.
struct Seen {
    s32 shown[2] = {};
    s32 lip_followed = 0, lip_missed = 0;     // frames with lip-sync data
    s32 open_mouths = 0;                      // of those, frames with mouth 1 or 2
    s32 beats = 0, beat_faults = 0;           // frames without: changes on the 8-frame beat
    s16 last_mouth[2] = {-1, -1};
};
Seen g_seen;

void trace_faces() {
    for (s32 type : {14, 15}) {
        ObjWork* w = window(type);
        if (!w) continue;
        const CockWork* c = cock_work(w);
        const s32 k = type - 14;
        const s32 ch = type == 14 ? 1 : 0;
        const s32 lip = CpSnd_stream_mono_mouth(ch);
        KX_TRACE("  face %d/%d ph %d st %d ta %d req %d talk %d mouth %d ctr %d ch %d lip %d state %d expr %d", type,
                 w->param[0], w->phase, w->step, w->timer[0], w->trans_req, c->talking, c->mouth, c->mouth_ctr,
                 CpSnd_stream_mono_status(ch), lip, Sys->face_state, Sys->face_expr);
        if (w->trans_req != 2) {
            g_seen.last_mouth[k] = -1;
            continue;
        }
        g_seen.shown[k]++;
        if (lip >= 0) {
            (c->mouth == lip ? g_seen.lip_followed : g_seen.lip_missed)++;
            if (c->mouth != 0) g_seen.open_mouths++;
        } else if (g_seen.last_mouth[k] >= 0) {
            // Without data the mouth changes on every 8th frame, never to the
            // picture it shows, and never in between.
            const bool beat = (c->mouth_ctr & 7) == 0;
            g_seen.beats += beat;
            if (beat == (c->mouth == g_seen.last_mouth[k])) g_seen.beat_faults++;
        }
        g_seen.last_mouth[k] = c->mouth;
    }
}

}  // namespace

TEST(FaceWindows, PilotOnItsLinesAndOperatorOnTheGaugeAlarm) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.units[2] = {0x01, 0, 0, 1, 1};
    c.units[3] = {0x00, 0, 0, 0, 1};
    c.before_loads = [] {
        Sys->face_no[0] = 2;
        Sys->side_face[0] = 19;
    };
    for (u32 n = 1; n <= 900; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_faces});
    g_seen = Seen{};
    BattleHarness h;
    h.start(c);
    // The appearance line: the pilot's window shows while it plays.
    while (g_seen.shown[0] < 9 && h.updates() < 300) h.run_updates(h.updates() + 1);
    ASSERT_GE(g_seen.shown[0], 9) << "the pilot's face never showed";
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/faces_split", "face_pilot");
    while (CpSnd_stream_mono_status(1) != 0 && h.updates() < 300) h.run_updates(h.updates() + 1);
    h.run_updates(h.updates() + 2);
    EXPECT_EQ(window(14)->step, 0) << "the window outlived its line";
    EXPECT_EQ(Sys->face_state, 0) << "the request was not cleared";
    EXPECT_EQ(g_seen.shown[1], 0) << "the operator showed unasked";
    EXPECT_GE(g_seen.beats, 1);
    // A line with lip-sync data (request 1): the mouth follows it.
    CpSnd_stream_mono_req(kaiwa_str_tbl, 1, 1, 130);
    Sys->face_state = 1;
    const u32 talk_at = h.updates();
    while (g_seen.open_mouths == 0 && h.updates() < talk_at + 60) h.run_updates(h.updates() + 1);
    ASSERT_GT(g_seen.open_mouths, 0) << "the mouth never opened";
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/faces_split", "face_talking");
    while (CpSnd_stream_mono_status(1) != 0 && h.updates() < talk_at + 120) h.run_updates(h.updates() + 1);
    h.run_updates(h.updates() + 2);
    EXPECT_GE(g_seen.open_mouths, 2);
    EXPECT_EQ(g_seen.lip_missed, 0);
    EXPECT_EQ(window(14)->step, 0);
    // Own side's gauge low once the HUD is up: the alarm calls the operator.
    while ((!window(5) || Sys->opening) && h.updates() < 600) h.run_updates(h.updates() + 1);
    ASSERT_NE(window(5), nullptr) << "the HUD was never made";
    Sys->gauge[0].gauge_now = s16(Sys->gauge[0].gauge_full / 5);
    const u32 low_at = h.updates();
    while (g_seen.shown[1] < 60 && h.updates() < low_at + 300) h.run_updates(h.updates() + 1);
    ASSERT_GE(g_seen.shown[1], 60) << "the operator's face never showed";
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/faces_split", "face_operator");
    h.run_updates(h.updates() + 200);
    EXPECT_EQ(window(15)->step, 0) << "the operator's window outlived its 180 frames";
    EXPECT_EQ(g_seen.shown[1], 180);
    EXPECT_EQ(Sys->face_expr, 0);
    EXPECT_EQ(g_seen.beat_faults, 0);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "faces", "battle/hud/faces_split")) ADD_FAILURE() << "trace baseline written";
}
