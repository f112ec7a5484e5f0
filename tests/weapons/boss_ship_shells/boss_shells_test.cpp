// The boss shells and beams in the battle-update harness, fired through the
// Brontar stand-ins on a Brontar record (kind 0x21 in slot 0, the shooter)
// and through the battleships' own attack code: the layered shot with its
// layers, the mouth object's charge, beam, launch flashes and probes, the
// beam crossing the water surface, the tube rockets of type 0x33 and the bay
// bombs of type 0x36. Per-update traces and frames are compared with
// tests/data/weapons/boss_ship_shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/weapons/boss_ship_shells/mouth_fixture.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

using kxtest::look_at;
using kxtest::set_camera;

constexpr const char* kArea = "weapons/boss_ship_shells";

// Slot 0 a Brontar, slot 1 an idle mech of the other side.
HarnessConfig brontar_config() {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x21, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    return c;
}

std::vector<ObjWork*> live(u8 list, u8 kind, u8 number) {
    std::vector<ObjWork*> v;
    for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
        if (w->alive && w->kind == kind && w->number == number) v.push_back(w);
    return v;
}

std::vector<std::string> lines_with(const std::vector<std::string>& t, u32 n, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : harness_update_block(t, n))
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

struct LayerSnap {
    u32 update;
    s8 kind[kShl0bLayers];
    f32 time[kShl0bLayers], fade[kShl0bLayers], a[kShl0bLayers], b[kShl0bLayers];
    u8 phase;
};

// ---- the layered shot ---------------------------------------------------------------------------

TEST(BossShells, LayeredShotCoreAndAlternatingFlares) {
    HarnessConfig c = brontar_config();
    constexpr u32 kFire = 10;
    static std::vector<LayerSnap> snaps;
    snaps.clear();
    c.calls.push_back({kFire, HarnessPoint::kUnitMove, [] { Shl0bSet(&pl_work(0)->obj, 0); }});
    for (u32 n = kFire; n <= kFire + 80; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const auto shots = live(kShellList, OBJ_SHELL, 0x0b);
                               if (shots.empty()) return;
                               ObjWork* w = shots[0];
                               LayerSnap s{};
                               s.update = n;
                               s.phase = w->phase;
                               for (int i = 0; i < kShl0bLayers; i++) {
                                   const Shl0bLayer& l = shl0b_of(w)->layer[i];
                                   s.kind[i] = l.kind;
                                   s.time[i] = l.time;
                                   s.fade[i] = l.fade;
                                   s.a[i] = l.scale_a;
                                   s.b[i] = l.scale_b;
                               }
                               snaps.push_back(s);
                               if (n >= kFire + 50) {
                                   const f32 at[3] = {w->pos[0], w->pos[1], w->pos[2]};
                                   set_camera(at, 120.0f, 20.0f, -40.0f);
                               }
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(kFire + 50);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "layered_shot");
    h.run_updates(kFire + 80);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "layered_shot", kArea);

    ASSERT_FALSE(snaps.empty());
    ASSERT_EQ(snaps[0].update, kFire);
    // At launch: the core and one flare of kind 1, the other slots free.
    EXPECT_EQ(snaps[0].kind[0], 0);
    EXPECT_EQ(snaps[0].kind[1], 1);
    for (int i = 2; i < kShl0bLayers; i++) EXPECT_EQ(snaps[0].kind[i], -1);
    // A flare every 10 frames (the first 9 updates after the launch, whose
    // update counts one), kinds 2, 1, 2 ...; never more than six layers.
    std::vector<s8> added;
    for (std::size_t k = 1; k < snaps.size(); k++) {
        const LayerSnap &a = snaps[k - 1], &b = snaps[k];
        int used = 0;
        for (int i = 0; i < kShl0bLayers; i++) {
            used += b.kind[i] >= 0;
            if (b.kind[i] > 0 && (a.kind[i] < 0 || b.time[i] < a.time[i])) {
                added.push_back(b.kind[i]);
                EXPECT_EQ((b.update - kFire) % 10, 9u) << b.update;
            }
        }
        EXPECT_LE(used, 6);
        if (b.phase == PHASE_MAIN) {
            // the core's width flickers every frame
            EXPECT_NE(a.a[0], b.a[0]) << b.update;
        }
    }
    ASSERT_GE(added.size(), 3u);
    for (std::size_t k = 0; k < added.size(); k++) EXPECT_EQ(added[k], k % 2 == 0 ? 2 : 1) << k;
    // A flare grows to (1.2, 1.0) by frame 30, opaque to frame 10, clear at 30.
    bool seen30 = false, seen10 = false;
    for (const LayerSnap& s : snaps)
        for (int i = 1; i < kShl0bLayers; i++) {
            if (s.kind[i] <= 0) continue;
            if (s.time[i] == 30.0f) {
                seen30 = true;
                EXPECT_NEAR(s.a[i], 1.2f, 1e-4f);
                EXPECT_NEAR(s.b[i], 1.0f, 1e-4f);
                EXPECT_EQ(s.fade[i], 0.0f);
            }
            if (s.time[i] == 10.0f) {
                seen10 = true;
                EXPECT_EQ(s.fade[i], 1.0f);
            }
            EXPECT_LE(s.time[i], 30.0f);   // freed on frame 31
        }
    EXPECT_TRUE(seen30 && seen10);
}

// The layer pool: six slots, the seventh pull fails; a push frees a slot.
TEST(BossShells, LayerPoolHoldsSix) {
    static ObjWork rec;
    std::memset(&rec, 0, sizeof rec);
    shl0b_free_init(&rec);
    Shl0bLayer* got[kShl0bLayers];
    for (auto& g : got) {
        g = shl0b_free_pull(&rec);
        ASSERT_NE(g, nullptr);
    }
    EXPECT_EQ(shl0b_free_pull(&rec), nullptr);
    shl0b_free_push(got[3]);
    EXPECT_EQ(shl0b_free_pull(&rec), got[3]);
}

// ---- the mouth object: charge, beam, flashes, probes -------------------------------------------

// The mouth 60 above the Brontar, its z axis ahead and 0x0c00 down.
void mouth_matrix(f32 (*m)[4], f32 height, s32 pitch) {
    const PlWork* b = pl_work(0);
    gPushUnitMatrix();
    gTranslate(b->obj.pos[0], b->obj.pos[1] + height, b->obj.pos[2]);
    gRotateAY(b->obj.ang[1]);
    gRotateAX(pitch);
    gGetMatrix(m);
    gPopMatrix(1);
}

TEST(BossShells, MouthChargeBeamFlashesAndProbes) {
    HarnessConfig c = brontar_config();
    constexpr u32 kSet = 5, kSearch = 40;
    static ObjWork* mouth = nullptr;
    static std::vector<f32> glow;
    static std::vector<s32> sparks_started_at;
    static std::vector<std::pair<u32, u32>> probes;   // update, count at spawn
    mouth = nullptr;
    glow.clear();
    sparks_started_at.clear();
    probes.clear();
    c.calls.push_back({kSet, HarnessPoint::kUnitMove, [] {
                           f32 m[4][4];
                           mouth_matrix(m, 60.0f, 0x0c00);
                           mouth = test_mouth_set(pl_work(0), m, kSearch);
                       }});
    for (u32 n = kSet; n <= kSet + 200; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               for (ObjWork* e : live(kEffectList, OBJ_EFFECT, 0x24)) {
                                   glow.push_back(efct24_glow(e));
                                   for (int i = 0; i < 9; i++)
                                       if (efct24_spark(e, i) == 9) sparks_started_at.push_back(e->timer[0]);
                               }
                               for (ObjWork* p : live(kShellList, OBJ_SHELL, 0x0a))
                                   if (p->phase == PHASE_MAIN && p->timer[0] == 0) probes.push_back({n, p->param[0]});
                               if (mouth) {
                                   const f32 at[3] = {mouth->mtx[3][0], mouth->mtx[3][1] - 20.0f, mouth->mtx[3][2]};
                                   set_camera(at, 160.0f, 40.0f, 60.0f);
                               }
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(kSet + kSearch + 30);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "mouth_beam");
    h.run_updates(kSet + 200);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "mouth_beam", kArea);

    // The charge at point 8: 40 main frames, its glow from 0.5 to 3.425,
    // sparks started only in the first 30 (timer A 39 down to 10).
    ASSERT_GE(glow.size(), 41u);
    EXPECT_NEAR(glow.front(), 0.5f, 1e-5f);
    EXPECT_NEAR(*std::max_element(glow.begin(), glow.end()), 3.425f, 1e-4f);
    ASSERT_FALSE(sparks_started_at.empty());
    EXPECT_GE(*std::min_element(sparks_started_at.begin(), sparks_started_at.end()), 10);
    EXPECT_EQ(*std::max_element(sparks_started_at.begin(), sparks_started_at.end()), 39);
    // The beam: spawned when the search ends, fading from the mouth's frame
    // 90, gone by 120; a launch flash at its spawn and every 5 frames after.
    u32 beam_first = 0, beam_fade = 0, beam_last = 0;
    std::vector<u32> flashes;
    for (u32 n = kSet; n <= kSet + 200; n++) {
        for (const auto& l : lines_with(t, n, "efct 34 ")) {
            if (!beam_first) beam_first = n;
            if (!beam_fade && l.find("phase 2") != std::string::npos) beam_fade = n;
            beam_last = n;
        }
        for (const auto& l : lines_with(t, n, "efct 21 "))
            if (l.find("ta 1 ") != std::string::npos) flashes.push_back(n);
    }
    ASSERT_NE(beam_first, 0u);
    EXPECT_EQ(beam_fade - beam_first, 90u);
    EXPECT_LE(beam_last - beam_first, 122u);
    ASSERT_GE(flashes.size(), 18u);
    EXPECT_EQ(flashes[0], beam_first);
    for (std::size_t k = 1; k < flashes.size(); k++) EXPECT_EQ(flashes[k] - flashes[k - 1], 5u);
    EXPECT_EQ(flashes.back(), beam_fade);   // the update the fade starts still counts its flash
    // A launch flash is drawn in its first 25 frames; in its 26th it stops
    // drawing, and two updates later its record is back in the pool.
    EXPECT_EQ(lines_with(t, beam_first + 24, "efct 21 sub 255 phase 1 ta 25 tb 3 req 1").size(), 1u);
    EXPECT_EQ(lines_with(t, beam_first + 25, "efct 21 sub 255 phase 2 ta 26 tb 3 req 0").size(), 1u);
    EXPECT_EQ(lines_with(t, beam_first + 26, "ta 26 ").size(), 1u);
    EXPECT_EQ(lines_with(t, beam_first + 27, "ta 26 ").size(), 0u);
    // Probes: every second frame of the first 90 of firing, counted.
    ASSERT_EQ(probes.size(), 45u);
    for (std::size_t k = 0; k < probes.size(); k++) {
        EXPECT_EQ(probes[k].second, k);
        if (k) {
            EXPECT_EQ(probes[k].first - probes[k - 1].first, 2u);
        }
    }
}

// A probe with the beam's scale Y at 30 stops at a reach of 285 after 9
// frames; only an even count marks the floor; a probe ends with its mouth.
TEST(BossShells, ProbeReachMarksAndEndWithMouth) {
    HarnessConfig c = brontar_config();
    static ObjWork* mouth = nullptr;
    static std::vector<ObjWork*> probe;
    static std::vector<std::vector<s32>> reach;
    static std::vector<std::vector<f32>> dist;
    static std::vector<u8> phase_after_end;
    mouth = nullptr;
    probe.clear();
    reach.assign(3, {});
    dist.assign(3, {});
    phase_after_end.clear();
    c.calls.push_back({5, HarnessPoint::kUnitMove, [] {
                           f32 m[4][4];
                           mouth_matrix(m, 40.0f, 0x1400);
                           mouth = test_mouth_set(pl_work(0), m, 10000);   // never fires by itself
                           mouth_of(mouth)->beam_scale[1] = 30.0f;
                           for (s32 k = 0; k < 2; k++) {
                               mouth_of(mouth)->probe_count = k;
                               probe.push_back(Shl0aSet(mouth));
                           }
                       }});
    c.calls.push_back({30, HarnessPoint::kUnitMove, [] {
                           mouth_of(mouth)->probe_count = 2;
                           probe.push_back(Shl0aSet(mouth));
                       }});
    c.calls.push_back({33, HarnessPoint::kUnitMove, [] { test_mouth_end(mouth); }});
    for (u32 n = 6; n <= 40; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               for (std::size_t i = 0; i < probe.size(); i++) {
                                   ObjWork* p = probe[i];
                                   if (!p->alive || p->number != 0x0a || p->phase > PHASE_DIE || p->timer[0] < 1) continue;
                                   reach[i].push_back(p->timer[0]);
                                   f32 o[4];
                                   const f32 z[4] = {0.0f, 0.0f, 4.144f, 1.0f};
                                   sceVu0ApplyMatrix(o, mouth->mtx, z);
                                   dist[i].push_back(gLength(o, p->pos));
                               }
                           }});
    c.calls.push_back({34, HarnessPoint::kUpdateEnd, [] { phase_after_end.push_back(probe[2]->phase); }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(40);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "probe", kArea);

    for (int i = 0; i < 2; i++) {
        // main frames 1 to 8 at 35 a frame, the ninth held at 285 and dying
        ASSERT_EQ(dist[i].size(), 9u) << i;
        for (std::size_t k = 0; k < 8; k++) EXPECT_NEAR(dist[i][k], 35.0f * f32(k + 1), 1e-2f);
        EXPECT_NEAR(dist[i][8], 285.0f, 1e-2f);
        EXPECT_EQ(reach[i][8], 9);
    }
    EXPECT_EQ(lines_with(t, 14, "shl 0a row 0 phase 2").size(), 2u);
    // Marks: the even probe marks the floor in each frame its segment crosses
    // it, the odd one on the same path never: one new mark an update at most.
    u32 marks = 0;
    for (u32 n = 6; n <= 16; n++) {
        const u32 fresh = u32(lines_with(t, n, "efct 07 sub 0 phase 1 ta 1 ").size());
        EXPECT_LE(fresh, 1u) << n;
        marks += fresh;
    }
    EXPECT_GE(marks, 1u);
    // The mouth destroyed at 33: the probe in flight dies the update after.
    ASSERT_EQ(phase_after_end.size(), 1u);
    EXPECT_GE(phase_after_end[0], PHASE_DIE);
}

// A mouth beam crossing the water surface: two parts, the far end's below
// the surface on layer 2 and the origin's on layer 1; from under water the
// layers swap. The second part starts with a marked vertex pair.
TEST(BossShells, MouthBeamCrossingWater) {
    HarnessConfig c = brontar_config();
    static ObjWork* mouth = nullptr;
    static s32 layers[2][3];
    mouth = nullptr;
    c.calls.push_back({5, HarnessPoint::kUnitMove, [] {
                           f32 m[4][4];
                           mouth_matrix(m, 30.0f, 0x1800);
                           mouth = test_mouth_set(pl_work(0), m, 2);
                       }});
    for (u32 n = 1; n <= 80; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               for (ViewWork& v : view_block.view) v.water = 1;
                           }});
    for (u32 n = 5; n <= 80; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               if (!mouth) return;
                               const f32 at[3] = {mouth->mtx[3][0], 0.0f, mouth->mtx[3][2]};
                               // above the water, then from under it
                               set_camera(at, 120.0f, n < 65 ? 30.0f : -12.0f, 40.0f);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(60);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "beam_water_above");
    efct34_last_draw(&layers[0][0], &layers[0][1], &layers[0][2]);
    h.run_updates(70);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "beam_water_below");
    efct34_last_draw(&layers[1][0], &layers[1][1], &layers[1][2]);
    h.stop();
    EXPECT_GT(layers[0][2], 0);
    EXPECT_EQ(layers[0][0], 2);   // the far end under water
    EXPECT_EQ(layers[0][1], 1);
    EXPECT_GT(layers[1][2], 0);
    EXPECT_EQ(layers[1][0], 1);
    EXPECT_EQ(layers[1][1], 2);
    // The copy drawn as the second part begins a strip.
    const f32* copy = reinterpret_cast<const f32*>(ee_ptr(kBossStripSplit));
    bool marked = false;
    for (int slot = 0; slot < 16; slot++) {
        const f32* v = copy + slot * 50 * 16;
        if (v[3] == 32768.0f && v[16 + 3] == 32768.0f) marked = true;
    }
    EXPECT_TRUE(marked);
}

// A charge on a unit ends at once when the unit starts a motion of another group.
TEST(BossShells, UnitChargeEndsOnMotionGroupChange) {
    HarnessConfig c = brontar_config();
    static ObjWork* charge = nullptr;
    static std::vector<u8> phases;
    charge = nullptr;
    phases.clear();
    c.calls.push_back({5, HarnessPoint::kUnitMove, [] { charge = Effect24Set(&pl_work(1)->obj, 9); }});
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] {
                           PlWork* u = pl_work(1);
                           PlMotSetAll(u, u->mot_u.group == 2 ? 3 : 2, 0, 0, 0.0f);
                       }});
    for (u32 n = 5; n <= 14; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               phases.push_back(charge && charge->alive && charge->number == 0x24 ? charge->phase : 9);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(14);
    h.stop();
    ASSERT_EQ(phases.size(), 10u);
    for (int k = 0; k < 5; k++) EXPECT_EQ(phases[k], PHASE_MAIN) << k;   // updates 5 to 9
    EXPECT_GE(phases[5], PHASE_DIE);                                      // the change at 10: not drawn from then
}

}  // namespace
