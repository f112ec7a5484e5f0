// Two humans on opposite sides on a split screen, each locked on the other
// (the targeting's fields written by hand after the units move). A split
// screen draws one half a frame: each marker projects its elements in the
// frame of its own half and keeps those places, and the other half's frame
// draws the kept places, so both halves show their sight, circle and mark in
// every frame. Frames of two successive updates (both parities) and a trace
// of the kept places are compared with tests/data/battle/hud/faces_split.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/cock_lock.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/font.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

constexpr f32 kNone = 65535.0f;

ObjWork* marker_of(s32 slot) {
    for (ObjWork* m = WorkMoveHead[2]; m; m = m->next)
        if (m->kind == OBJ_SET && m->number == 1 && m->param[0] == slot) return m;
    return nullptr;
}

// The view drawn last and each marker's kept places.
void trace_markers() {
    for (s32 slot = 0; slot < 2; slot++) {
        ObjWork* m = marker_of(slot);
        if (!m) continue;
        const RockOnWork* r = rock_on_work(m);
        KX_TRACE("  kept %d layer %d view %d sight %.4f %.4f circle %.4f %.4f mark %.4f %.4f states %d %d %d", slot,
                 m->trans_layer, Sys->view_slot, double(r->drawn[0][0]), double(r->drawn[0][1]),
                 double(r->drawn[1][0]), double(r->drawn[1][1]), double(r->drawn[2][0]), double(r->drawn[2][1]),
                 r->elem_state[0], r->elem_state[1], r->elem_state[2]);
    }
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->type == 11 && w->kind == OBJ_COCKPIT)
            KX_TRACE("  tag %d ph %d layer %d req %d mark %.4f %.4f", reinterpret_cast<const PlWork*>(w->owner)->cfg.slot, w->phase,
                     w->trans_layer, w->trans_req, double(rock_on_work(w->parent)->screen[0]), double(rock_on_work(w->parent)->screen[1]));
}

bool g_lock = false;
// Each human holds the other as target, aimed at its chest.
void lock_each_other() {
    if (!g_lock) return;
    for (s32 s = 0; s < 2; s++) {
        PlWork* u = pl_work(s);
        const PlWork* t = pl_work(1 - s);
        u->lock_target = const_cast<ObjWork*>(&t->obj);
        for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
        u->lock_point[1] += 14.0f;
    }
}

}  // namespace

TEST(SplitMarkers, EachHalfKeepsItsMarkerPlaces) {
    HarnessConfig c;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    // The pilots' names (full-width letters), as the name entry leaves them,
    // and the name picture the selection makes of them.
    c.before_loads = [] {
        const u16 names[2][5] = {{0x8260, 0x826b, 0x826f, 0x8267, 0x8260}, {0x8261, 0x8271, 0x8260, 0x8275, 0x826e}};
        for (int s = 0; s < 2; s++) {
            for (int i = 0; i < 5; i++) {
                Sys2->pl_name[s][2 * i] = u8(names[s][i] >> 8);
                Sys2->pl_name[s][2 * i + 1] = u8(names[s][i]);
            }
            Sys2->pl_name_len[s] = 5;
        }
        NfNameTexMake();
    };
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                           Sys->dual_play = 1;
                           Sys->split_screen = 1;
                           Sys->shown_camera[0] = 0;
                           Sys->shown_camera[1] = 1;
                       }});
    for (u32 n = 1; n <= 600; n++) {
        c.calls.push_back({n, HarnessPoint::kUnitMove, lock_each_other});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_markers});
    }
    g_lock = false;
    BattleHarness h;
    h.start(c);
    while ((Sys->opening || !marker_of(0) || !marker_of(1)) && h.updates() < 500) h.run_updates(h.updates() + 1);
    ASSERT_EQ(Sys->opening, 0) << "the opening never ended";
    ASSERT_TRUE(marker_of(0) && marker_of(1));
    // Free sights first: both halves show the sight where each unit aims.
    h.run_updates(h.updates() + 2);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/faces_split", "split_free");
    const u32 lock_at = h.updates() + 1;
    g_lock = true;
    // The circles slide toward the targets ...
    h.run_updates(lock_at + 2);
    kx_golden_compare(h.shown_after_next_frame(), "battle/hud/faces_split", "split_sliding");
    // ... and lock; two successive frames draw the two halves in turn.
    h.run_updates(lock_at + 40);
    const GsPicture a = h.shown_after_next_frame();
    const s8 view_a = Sys->view_slot;
    h.run_updates(lock_at + 41);
    const GsPicture b = h.shown_after_next_frame();
    const s8 view_b = Sys->view_slot;
    EXPECT_NE(view_a, view_b) << "the two frames drew the same half";
    kx_golden_compare(a, "battle/hud/faces_split", "split_locked_a");
    kx_golden_compare(b, "battle/hud/faces_split", "split_locked_b");
    // Locked on both sides, each marker keeps a place for every element, and
    // the mark sits on the sight.
    for (s32 slot = 0; slot < 2; slot++) {
        SCOPED_TRACE(slot);
        const ObjWork* m = marker_of(slot);
        ASSERT_NE(m, nullptr);
        const RockOnWork* r = rock_on_work(const_cast<ObjWork*>(m));
        EXPECT_EQ(pl_work(slot)->lock_state, 1);
        EXPECT_EQ(m->trans_layer, 1 + slot);
        for (int e = 0; e < 3; e++) EXPECT_NE(r->drawn[e][0], kNone) << "element " << e;
        EXPECT_FLOAT_EQ(r->drawn[2][0], r->drawn[0][0]);
        // The left half's places lie left of the screen centre, the right's right of it.
        if (slot == 0) EXPECT_LT(r->drawn[0][0], 0.0f);
        else EXPECT_GT(r->drawn[0][0], 0.0f);
    }
    std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "split_markers", "battle/hud/faces_split")) ADD_FAILURE() << "trace baseline written";
}
