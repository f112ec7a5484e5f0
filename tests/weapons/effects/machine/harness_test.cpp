// Explosions and break-up through the battle-update harness: a real ground
// death of a type-0x00 unit (its vital run out and PlDieSet as the damage
// path calls it) blows each half at its crash frame: the explosion at the
// unit's second node with its smoke waves, one break-up per attached part,
// flying parts and smoke trails. The Brontar and battleship variants are
// spawned on hand-laid points. Frames at fixed updates after each spawn and
// the whole trace are compared with tests/data/weapons/effects/machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_die.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

using kxtest::set_camera;

HarnessConfig two_units() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    return c;
}

std::vector<std::string> effect_lines(const std::vector<std::string>& t, u32 n, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : harness_update_block(t, n))
        if (l.rfind("  efct " + prefix, 0) == 0) out.push_back(l);
    return out;
}

u32 count_with(const std::vector<std::string>& lines, const std::string& part) {
    u32 n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// The parts a half of a type-0x00 unit breaks, given its part mask.
u32 parts_breaking(const u8* list, u32 mask) {
    u32 n = 0;
    for (const u8* e = list; *e != 0xff; e++) {
        const u8 part = *e & 0x7f;
        if (!(*e & 0x80) && part != 2 && part < 32 && (mask & (1u << part))) n++;
        if (part < 32) mask &= ~(1u << part);
    }
    return n;
}

TEST(Effects2Harness, AGroundDeathExplodesAndBreaksUp) {
    HarnessConfig c = two_units();
    static u32 kill_at = 30, blown = 0;
    static u32 mask_at_kill = 0;
    blown = 0;
    c.calls.push_back({kill_at, HarnessPoint::kUnitMove, [] {
                           PlWork* v = pl_work(1);
                           v->obj.vital = 0;
                           mask_at_kill = v->part_bits;
                           PlDieSet(v, nullptr);
                       }});
    for (u32 n = 1; n <= 200; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* v = pl_work(1);
                               for (ObjWork* w = WorkMoveHead[kEffectList]; w && !blown; w = w->next)
                                   if (w->alive && w->move == pefct02_move) blown = n;
                               const f32 at[3] = {v->obj.pos[0], v->obj.pos[1] + 14.0f, v->obj.pos[2]};
                               set_camera(at, -60.0f, 60.0f, -230.0f);
                           }});
    BattleHarness h;
    RndInit();   // as the boot's hand-over does: the run does not depend on the tests before it
    h.start(c);
    h.run_updates(kill_at);
    for (u32 n = kill_at + 1; n <= 200 && !blown; n++) h.run_updates(n);
    ASSERT_NE(blown, 0u) << "the unit never broke";
    for (u32 k : {1u, 5u, 13u, 40u}) {
        h.run_updates(blown + k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/machine", ("death_" + std::to_string(k)).c_str());
    }
    h.run_updates(blown + 200);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "death", "weapons/effects/machine");

    // Both halves break in the same update: an explosion for each, one
    // break-up per attached part of each half, types 0 and 1.
    const auto spawn = effect_lines(t, blown, "");
    EXPECT_EQ(count_with(spawn, "efct 18 sub 0 "), parts_breaking(DieBreakUpper[0], mask_at_kill));
    EXPECT_EQ(count_with(spawn, "efct 18 sub 1 "), parts_breaking(DieBreakLower[0], mask_at_kill));
    EXPECT_EQ(count_with(spawn, "efct 02 sub 0 phase 1 ta 0 tb 0 req 0 alpha 128 size 0.50 waves 0"), 2u);
    // The launchers end two updates after their spawn.
    EXPECT_EQ(count_with(effect_lines(t, blown + 1, "18"), "phase 3"), count_with(spawn, "efct 18 "));
    EXPECT_EQ(effect_lines(t, blown + 2, "18").size(), 0u);
    // The flash is drawn in main updates 1 to 5 (the next updates).
    for (u32 k = 1; k <= 5; k++) {
        const auto l = effect_lines(t, blown + k, "02 sub 0 phase 1");
        ASSERT_FALSE(l.empty()) << k;
        EXPECT_NE(l[0].find("size 0."), std::string::npos) << l[0];
    }
}

// The Brontar size 4 and a battleship's point on a hull moving every update,
// with the small fireball, seen close.
TEST(Effects2Harness, BrontarAndBattleshipExplosions) {
    HarnessConfig c = two_units();
    static f32 hull[4][4];
    std::memset(hull, 0, sizeof hull);
    hull[0][0] = hull[1][1] = hull[2][2] = hull[3][3] = 1.0f;
    hull[3][0] = 940.0f;
    hull[3][1] = 40.0f;
    hull[3][2] = 960.0f;
    for (u32 n = 1; n <= 160; n++)
        c.calls.push_back({n, HarnessPoint::kUnitMove, [] { hull[3][0] += 1.0f; }});
    c.calls.push_back({20, HarnessPoint::kUnitMove, [] {
                           static const f32 p[4] = {960, 40, 1000, 1};
                           MaBombSetPS2(p, 4);
                       }});
    c.calls.push_back({80, HarnessPoint::kUnitMove, [] {
                           static const f32 l[4] = {10, 5, 0, 1};
                           BsBombSetPS2(hull, l, 2);
                           static const f32 q[4] = {1000, 30, 980, 1};
                           PlBombSet(q);
                       }});
    for (u32 n = 1; n <= 160; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               // the Brontar's explosion, then the ship's point on its hull
                               const f32 brontar[3] = {960.0f, 60.0f, 1000.0f};
                               const f32 ship[3] = {hull[3][0] + 10.0f, 45.0f, 960.0f};
                               if (n < 80) set_camera(brontar, 0.0f, 60.0f, -700.0f);
                               else set_camera(ship, 0.0f, 30.0f, -300.0f);
                           }});
    BattleHarness h;
    RndInit();   // as the boot's hand-over does: the run does not depend on the tests before it
    h.start(c);
    for (u32 s : {20u, 80u})
        for (u32 k : {1u, 5u, 13u, 40u}) {
            h.run_updates(s + k);
            kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/machine",
                              ((s == 20 ? "brontar_" : "ship_") + std::to_string(k)).c_str());
        }
    h.run_updates(160);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "brontar_ship", "weapons/effects/machine");
    // The battleship's explosion spawns break smoke only.
    EXPECT_LE(effect_lines(t, 100, "01 sub").size(), effect_lines(t, 79, "01 sub").size());
    EXPECT_GT(effect_lines(t, 100, "00 sub 2").size(), 0u);
}

}  // namespace

namespace {

// A hand-laid owner in the empty slot 2 (the driver leaves it alone): type
// 0x00, its shadow nodes 18 and 15 set each update.
f32 g_feet[2][3];
void lay_owner() {
    PlWork* u = pl_work(2);
    u->cfg.unit_type = 0;
    u->obj.phase = PHASE_MAIN;
    u->hidden = 0;
    u->sole_height = 0.0f;
    const int nodes[2] = {18, 15};
    for (int i = 0; i < 2; i++) {
        f32(*m)[4] = u->parts_mtx[nodes[i]];
        std::memset(m, 0, 64);
        m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
        std::memcpy(m[3], g_feet[i], 12);
    }
}
void feet_at(f32 x, f32 z, f32 above) {
    for (int i = 0; i < 2; i++) {
        const f32 fx = x + 4.0f * f32(i);
        const f32 a[4] = {fx, 300.0f, z, 1.0f}, b[4] = {fx, -300.0f, z, 1.0f};
        f32 hit[4] = {fx, 2.0f, z, 1.0f};
        GetFloorHit2(a, b, hit);
        g_feet[i][0] = fx;
        g_feet[i][1] = hit[1] + above;
        g_feet[i][2] = z;
    }
}

// Light straight overhead: on level floor size 0.982, alpha 125, heading
// 0xc000 and no tilt; on the ramp tilted from the next update; nothing 5 or
// more above the floor, nothing once the part mask is 0.
TEST(Effects2Harness, DropShadowAlongTheLight) {
    HarnessConfig c = two_units();
    static const StageLightRow overhead = {0, 0, {0, 0}, {0, 1, 0, 0}, {0, 0, 0}, 0};
    static u32 ramp_at = 40, high_at = 70, bare_at = 90;
    for (u32 n = 1; n <= 100; n++) {
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [n] {
                               StageWork.light_row[0] = &overhead;
                               if (n == 10) feet_at(1000.0f, 1000.0f, 0.0f);
                               if (n == ramp_at) feet_at(630.0f, 620.0f, 0.0f);
                               if (n == high_at) feet_at(1000.0f, 1000.0f, 5.0f);
                               if (n == bare_at) feet_at(1000.0f, 1000.0f, 0.0f);
                               pl_work(2)->part_bits = n >= bare_at ? 0u : ~0u;
                               if (n >= 10) lay_owner();
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const f32 at[3] = {g_feet[0][0] + 2.0f, g_feet[0][1], g_feet[0][2]};
                               set_camera(at, 0.0f, 14.0f, -22.0f);
                               (void)n;
                           }});
    }
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] { KageSet(pl_work(2), 0); }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 k : {20u, ramp_at + 5}) {
        h.run_updates(k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/machine", ("shadow_" + std::to_string(k)).c_str());
    }
    h.run_updates(100);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "shadow", "weapons/effects/machine");
    // slot 2 took its records last, at the head of the list: its first shadow is the first 0x04 line
    auto shadow = [&](u32 n) {
        const auto l = effect_lines(t, n, "04");
        return l.empty() ? std::string() : l[0];
    };
    EXPECT_NE(shadow(20).find("alpha 125 size 0.982 heading c000 tilt 0000/0000"), std::string::npos) << shadow(20);
    // The tilt follows the ramp one update after the shadow reaches it.
    EXPECT_NE(shadow(ramp_at).find("tilt 0000/0000"), std::string::npos) << shadow(ramp_at);
    EXPECT_EQ(shadow(ramp_at + 1).find("tilt 0000/0000"), std::string::npos) << shadow(ramp_at + 1);
    EXPECT_NE(shadow(high_at + 1).find("alpha -"), std::string::npos) << shadow(high_at + 1);
    EXPECT_NE(shadow(bare_at + 1).find("alpha -"), std::string::npos) << shadow(bare_at + 1);
}

}  // namespace

namespace {

// A hand-laid wader in slot 2 walking through stage 1's basin (water at or
// below 0, floor down to -80 around (1255, 1255)), its latch renewed each
// update: the ripple behind it, the following splash, a splash-up and a
// splash-down with its splash-up.
f32 g_wader[4];
void lay_wader(u32 n) {
    PlWork* u = pl_work(2);
    u->cfg.unit_type = 0;
    u->obj.phase = PHASE_MAIN;
    u->obj.kind = OBJ_MECH;
    u->hidden = 0;
    u->part_count = 19;
    u->water_latch = 2;
    g_wader[0] = 1230.0f + 0.3f * f32(n);
    g_wader[1] = -2.0f;
    g_wader[2] = 1255.0f;
    g_wader[3] = 1.0f;
    std::memcpy(u->obj.pos, g_wader, sizeof g_wader);
}

TEST(Effects2Harness, WaterOnTheBasin) {
    HarnessConfig c = two_units();
    c.stage = 1;
    for (u32 n = 1; n <= 200; n++) {
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [n] {
                               Sys->class_flag = 0;
                               lay_wader(n);
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const f32 at[3] = {g_wader[0], 0.0f, g_wader[2]};
                               set_camera(at, -10.0f, 45.0f, -30.0f);
                           }});
    }
    c.calls.push_back({20, HarnessPoint::kUnitMove, [] { PlRippleSet(pl_work(2), g_wader); }});
    c.calls.push_back({100, HarnessPoint::kUnitMove, [] { PlSplashSet(pl_work(2), g_wader); }});
    c.calls.push_back({140, HarnessPoint::kUnitMove, [] { PlSplashUpSet(pl_work(2), g_wader); }});
    c.calls.push_back({170, HarnessPoint::kUnitMove, [] { PlSplashDownSet(pl_work(2), g_wader); }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 k : {65u, 110u, 150u, 180u}) {
        h.run_updates(k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/machine", ("water_" + std::to_string(k)).c_str());
    }
    h.run_updates(200);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "water", "weapons/effects/machine");
    EXPECT_EQ(effect_lines(t, 150, "20").size(), 1u);
    EXPECT_EQ(effect_lines(t, 180, "23").size(), 1u);
    EXPECT_EQ(effect_lines(t, 180, "20").size(), 2u);
}

}  // namespace

namespace {

// Thrusters on unit 0 (type 0x00, ids 0 to 5, spawned by its set-up):
// ignition with its flare, burning, going out, re-igniting; the owner's
// boost bytes are set as the boost actions would.
TEST(Effects2Harness, ThrusterFlames) {
    HarnessConfig c = two_units();
    for (u32 n = 6; n <= 100; n++) {
        c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                               ObjWork& o = pl_work(0)->obj;
                               const bool on = (n >= 20 && n <= 60) || n >= 80;
                               o.boost_count = on ? 2 : 0;
                               o.boost_mask = 7;
                               o.boost_big = 0;
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const PlWork* u = pl_work(0);
                               const f32 at[3] = {u->obj.pos[0], u->obj.pos[1] + 14.0f, u->obj.pos[2] - 3.0f};
                               set_camera(at, 34.0f, 4.0f, -46.0f);
                           }});
    }
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 k : {21u, 40u, 63u, 81u}) {
        h.run_updates(k);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/machine", ("boost_" + std::to_string(k)).c_str());
    }
    h.run_updates(100);
    std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "boost", "weapons/effects/machine");
    EXPECT_EQ(effect_lines(t, 20, "10").size(), 6u);   // one flare per flame at the ignition
    EXPECT_EQ(effect_lines(t, 80, "10").size(), 6u);
    EXPECT_EQ(effect_lines(t, 55, "10").size(), 0u);
}

}  // namespace
