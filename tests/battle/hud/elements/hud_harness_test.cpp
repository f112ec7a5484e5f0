// The cockpit HUD through the battle-update harness on stage 0: one human
// (slot 0) and CPU units. The elements appear once the units have entered and
// slide in over 20 updates; frames at 0, 10 and 20 updates of the slide and
// with live state (a hit gauge, a low clock, information lines), and a trace
// of every element's fields per update, are compared with tests/data/battle/hud/elements.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/cock_lock.h"
#include "battle/cock_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// One line per live HUD element (move list 4, in list order).
void trace_elements() {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next) {
        if (w->kind != OBJ_COCKPIT && w->kind != OBJ_OVERLAY) continue;
        const CockWork* c = cock_work(w);
        KX_TRACE("  cock %d/%d ph %d st %d/%d slide %.3f ta %d tb %d req %d sc %.3f", w->type, w->param[0], w->phase,
                 w->step, w->step2, double(c->slide), w->timer[0], w->timer[1], w->trans_req, double(w->scale[0]));
    }
    for (ObjWork* m = WorkMoveHead[2]; m; m = m->next) {
        if (m->kind != OBJ_SET || m->number != 1) continue;
        const RockOnWork* r = rock_on_work(m);
        const PlWork* u = reinterpret_cast<const PlWork*>(m->owner);
        KX_TRACE("  rock %d scale %.2f sight %.4f %.4f circle %.4f %.4f states %d %d %d lock %d", m->param[0],
                 double(r->elem_scale[0][0]), double(r->elem_screen[0][0]), double(r->elem_screen[0][1]),
                 double(u->circle_x), double(u->circle_y), r->elem_state[0], r->elem_state[1], r->elem_state[2],
                 u->lock_state);
    }
    KX_TRACE("  hud gauge %d/%d %d/%d info %d %d %d %d t %d %d %d time %d %d", Sys->gauge[0].gauge_now,
             Sys->gauge[0].gauge_shown, Sys->gauge[1].gauge_now, Sys->gauge[1].gauge_shown, Sys->info_no[0],
             Sys->info_no[1], Sys->info_no[2], Sys->info_no[3], Sys->info_timer[0], Sys->info_timer[1],
             Sys->info_timer[2], Sys->time_sec, Sys->time_frames);
}

// The targeting's fields, by hand: slot 0 holds slot 1 as its target.
bool g_lock = false;
void lock_on() {
    if (!g_lock) return;
    PlWork* u = pl_work(0);
    const PlWork* t = pl_work(1);
    u->lock_target = const_cast<ObjWork*>(&t->obj);
    for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
    u->lock_point[1] += 14.0f;
}

HarnessConfig one_human() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.units[2] = {0x01, 0, 0, 1, 1};
    c.units[3] = {0x00, 0, 0, 0, 1};
    return c;
}

u32 hud_update(const std::vector<std::string>& t) {
    u32 n = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        if (l.find("CockpitSet") != std::string::npos) return n;
    }
    return 0;
}

}  // namespace

TEST(HudHarness, OneScreenSlidesInAndShowsLiveState) {
    HarnessConfig c = one_human();
    for (u32 n = 1; n <= 600; n++) {
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_elements});
        c.calls.push_back({n, HarnessPoint::kUnitMove, lock_on});
    }
    g_lock = false;
    BattleHarness h;
    h.start(c);
    // Find the update that creates the HUD.
    u32 made = 0;
    while (!made && h.updates() < 300) {
        h.run_updates(h.updates() + 1);
        made = hud_update(h.trace);
    }
    ASSERT_NE(made, 0u) << "the HUD was never created";
    for (u32 a : {1u, 11u, 21u}) {
        h.run_updates(made + a);
        kx_golden_compare(h.shown_after_next_frame(), "battle/hud/elements", ("slide_" + std::to_string(a - 1)).c_str());
    }
    // Live state: a hit side 1 gauge, information lines, a low clock.
    const u32 at = h.updates();
    Sys->gauge[1].gauge_now = s16(Sys->gauge[1].gauge_now - 120);
    info_param1_set(u16(520));
    info_param1_set(u16(521));
    Sys->time_frames = 29 * 60 + 30;
    h.run_updates(at + 4);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/elements", "live");
    h.run_updates(at + 40);
    // After the opening: slot 0 locks on to slot 1 (the targeting's fields
    // driven by hand); the sight zooms, the circle slides and locks, the tag
    // names the target.
    while (Sys->opening && h.updates() < at + 400) h.run_updates(h.updates() + 1);
    const u32 lock_at = h.updates() + 1;
    g_lock = true;
    h.run_updates(lock_at + 2);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/elements", "lock_new");
    h.run_updates(lock_at + 30);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/elements", "lock_held");
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "one_screen", "battle/hud/elements")) ADD_FAILURE() << "trace baseline written";
}

namespace {

// Runs until the HUD has slid in, compares that frame and the trace.
void slid_in(HarnessConfig c, const char* name, const char* set_call) {
    for (u32 n = 1; n <= 400; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_elements});
    BattleHarness h;
    h.start(c);
    u32 made = 0;
    while (!made && h.updates() < 300) {
        h.run_updates(h.updates() + 1);
        for (const std::string& l : h.trace)
            if (l.find(set_call) != std::string::npos) made = h.updates();
    }
    ASSERT_NE(made, 0u) << set_call << " never ran";
    h.run_updates(made + 21);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/elements", name);
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, name, "battle/hud/elements")) ADD_FAILURE() << "trace baseline written";
}

}  // namespace

// No human: the split timer, the split team gauges and the blinking watch label only.
TEST(HudHarness, WatchSet) {
    HarnessConfig c;
    c.units[0] = {0x00, 0, 0, 0, 1};
    c.units[1] = {0x00, 0, 0, 1, 1};
    slid_in(c, "watch", "CockpitSet");
}

// Two humans on opposite sides on a split screen.
TEST(HudHarness, SplitScreenSet) {
    HarnessConfig c;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                           Sys->dual_play = 1;
                           Sys->split_screen = 1;
                           Sys->shown_camera[0] = 0;
                           Sys->shown_camera[1] = 1;
                       }});
    slid_in(c, "split", "DualCockSet");
}
