// The battleships' rockets and bombs, the spread beams, the sub missiles and
// type 0x0b's launcher shells in the battle-update harness: type 0x33's tube
// rockets on its own launch flags and its death, type 0x36's bay bombs, type
// 0x0c's two launchers, the sub missiles of a Brontar and a ship turret, and
// type 0x0b's pod volley and mines. Per-update traces are compared with
// tests/data/weapons/boss_ship_shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "world/set_parts.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

using kxtest::set_camera;

constexpr const char* kArea = "weapons/boss_ship_shells";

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

// A ship of `type` in slot 1 at a place, a mech of the other side in slot 0.
HarnessConfig ship_config(s8 type, f32 x, f32 y, f32 z) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {type, 0, 0, 1, 1};
    static f32 at[3];
    at[0] = x, at[1] = y, at[2] = z;
    c.calls.push_back({1, HarnessPoint::kSetUp, [] {
                           PlWork* u = pl_work(1);
                           u->obj.type = 0;
                           u->cfg.speaker = -1;
                           u->obj.mission_unit = 0;
                           for (int k = 0; k < 3; k++) u->obj.pos[k] = at[k];
                           u->obj.pos[3] = 1.0f;
                           u->obj.phase = PHASE_INIT;
                       }});
    return c;
}

struct RocketSnap {
    u32 update;
    u8 step, phase;
    s32 angx;
    f32 pos[3], vec[3], mtx3[3], tube_at[3];
};

// ---- tube rockets -------------------------------------------------------------------------------

TEST(ShipShells, TubeRocketsLaunchPitchAndDieWithTheShip) {
    HarnessConfig c = ship_config(0x33, 968, 120, 1000);
    static std::vector<RocketSnap> snaps[6];
    static ObjWork* rockets[6];
    for (auto& s : snaps) s.clear();
    for (auto& r : rockets) r = nullptr;
    // The ship's own release stays off (no target in reach while we hold its
    // count at six); its launch flags are set here, tube 0 then tube 1.
    c.calls.push_back({2, HarnessPoint::kUnitMove, [] {
                           bs_type_work<Bs33Work>(pl_work(1))->shot_count = 6;
                           std::vector<ObjWork*> v = live(kShellList, OBJ_SHELL, 0x0c);
                           for (ObjWork* w : v) rockets[w->type] = w;
                       }});
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] { bs_type_work<Bs33Work>(pl_work(1))->missile_armed[0] = 1; }});
    c.calls.push_back({20, HarnessPoint::kUnitMove, [] { bs_type_work<Bs33Work>(pl_work(1))->missile_armed[1] = 1; }});
    c.calls.push_back({120, HarnessPoint::kUnitMove, [] { pl_work(1)->obj.phase = PHASE_DIE; }});
    for (u32 n = 2; n <= 125; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               PlWork* s = pl_work(1);
                               for (int t = 0; t < 6; t++) {
                                   ObjWork* w = rockets[t];
                                   if (!w || !w->alive || w->number != 0x0c || w->type != t) continue;
                                   RocketSnap r{};
                                   r.update = n;
                                   r.step = w->step;
                                   r.phase = w->phase;
                                   r.angx = w->ang[0];
                                   f32 tube[4];
                                   sceVu0ApplyMatrix(tube, s->parts_mtx[(t & 1) ? 7 : 3], shl0c_offset_tbl[t]);
                                   for (int j = 0; j < 3; j++) {
                                       r.pos[j] = w->pos[j];
                                       r.vec[j] = w->vec[j];
                                       r.mtx3[j] = w->mtx[3][j];
                                       r.tube_at[j] = tube[j];
                                   }
                                   snaps[t].push_back(r);
                               }
                               if (n >= 40) {
                                   const f32 at[3] = {s->obj.pos[0], s->obj.pos[1], s->obj.pos[2]};
                                   set_camera(at, 60.0f, 30.0f, -90.0f);
                               }
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(40);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "tube_rockets");
    h.run_updates(125);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "tube_rockets", kArea);

    for (int k = 0; k < 6; k++) ASSERT_FALSE(snaps[k].empty()) << k;
    // In the tube the rocket sits on its node: even tubes node 3, odd node 7.
    for (int k = 0; k < 6; k++)
        for (const RocketSnap& r : snaps[k]) {
            if (r.step != 0 || r.phase != PHASE_MAIN) continue;
            for (int j = 0; j < 3; j++) EXPECT_NEAR(r.mtx3[j], r.tube_at[j], 1e-3f) << k << " " << r.update;
        }
    // Launched: 3.0 a frame (the velocity a turned vector, not a point), the
    // nose down 0x40 a frame from 0x4000 to 0x5000, then held.
    for (int k = 0; k < 2; k++) {
        const RocketSnap* first = nullptr;
        s32 prev = -1;
        for (const RocketSnap& r : snaps[k]) {
            if (r.step != 1 || r.phase != PHASE_MAIN) continue;
            const f32 speed = std::sqrt(r.vec[0] * r.vec[0] + r.vec[1] * r.vec[1] + r.vec[2] * r.vec[2]);
            EXPECT_NEAR(speed, 3.0f, 1e-3f) << k << " " << r.update;
            if (!first) first = &r;
            if (prev >= 0) { EXPECT_EQ(r.angx, std::min(prev + 0x40, 0x5000)) << k << " " << r.update; }
            prev = r.angx;
        }
        ASSERT_NE(first, nullptr) << k;
        EXPECT_EQ(first->update, k == 0 ? 10u : 20u);
    }
    // The ship dies at 120: the rockets still in their tubes blow up, each
    // with a blast of list 72.
    u32 blasts = 0;
    for (const auto& l : lines_with(t, 120, "Shl06Set")) blasts += l.find("row 72") != std::string::npos;
    u32 in_tubes = 0;
    for (int k = 2; k < 6; k++)
        for (const RocketSnap& r : snaps[k]) in_tubes += r.update == 120 && r.step == 0;
    EXPECT_EQ(in_tubes, 4u);
    EXPECT_GE(blasts, 4u);
}

// ---- bay bombs ---------------------------------------------------------------------------------

TEST(ShipShells, BayBombSafeThirtyFramesThenExplodes) {
    HarnessConfig c = ship_config(0x36, 968, 150, 1000);
    static ObjWork* bomb = nullptr;
    static std::vector<std::pair<u32, s32>> angx;
    static u32 exploded = 0;
    static u8 phase_after_early_hit = 0;
    bomb = nullptr;
    angx.clear();
    exploded = 0;
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] { bomb = Shl19Set(&pl_work(1)->obj, 0); }});
    // A hit in its safe frames does not set it off.
    c.calls.push_back({20, HarnessPoint::kHitPass, [] { bomb->hit_result = 1; }});
    c.calls.push_back({21, HarnessPoint::kUpdateEnd, [] { phase_after_early_hit = bomb->phase; }});
    for (u32 n = 10; n <= 200; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               if (!bomb || !bomb->alive || bomb->number != 0x19) return;
                               if (bomb->phase == PHASE_MAIN) angx.push_back({n, bomb->ang[0]});
                               else if (!exploded) exploded = n;
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(200);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "bay_bomb", kArea);
    EXPECT_EQ(phase_after_early_hit, PHASE_MAIN);
    ASSERT_NE(exploded, 0u);
    EXPECT_GT(exploded, 10u + 30u);
    // The nose from a quarter to half a turn, 0x100 a frame, then held.
    ASSERT_GE(angx.size(), 2u);
    EXPECT_EQ(angx[0].second, 0x4100);
    for (std::size_t k = 1; k < angx.size(); k++) EXPECT_EQ(angx[k].second, std::min(angx[k - 1].second + 0x100, 0x8000));
    // It blew up at the floor with a blast of list 73.
    bool blast = false;
    for (const auto& l : lines_with(t, exploded, "Shl06Set")) blast |= l.find("row 73") != std::string::npos;
    EXPECT_TRUE(blast);
}

// ---- spread beams ------------------------------------------------------------------------------

TEST(LauncherShells, SpreadBeamsShareOneSideAndFlashWithoutShots) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x0c, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    static std::vector<u8> sides[2];
    static u32 flashes_with_empty_pool = 0;
    for (auto& s : sides) s.clear();
    flashes_with_empty_pool = 0;
    c.calls.push_back({70, HarnessPoint::kUnitMove, [] {
                           Shl08Set(&pl_work(0)->obj, 0);
                           Shl08Set(&pl_work(0)->obj, 1);
                           for (ObjWork* w : live(kShellList, OBJ_SHELL, 0x08)) sides[w->type & 1].push_back(w->param[1]);
                       }});
    // Pool 1 emptied: no beams, the launch flash all the same.
    c.calls.push_back({160, HarnessPoint::kUnitMove, [] {
                           std::vector<ObjWork*> held;
                           while (ObjWork* w = PulWork(1, kShellList, 1)) held.push_back(w);
                           const std::size_t before = live(kEffectList, OBJ_EFFECT, 0x21).size();
                           Shl08Set(&pl_work(0)->obj, 0);
                           flashes_with_empty_pool = u32(live(kEffectList, OBJ_EFFECT, 0x21).size() - before);
                           for (ObjWork* w : held) PshWork(w);
                       }});
    for (u32 n = 70; n <= 170; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               if (n >= 76) {
                                   const PlWork* u = pl_work(0);
                                   const f32 at[3] = {u->obj.pos[0], u->obj.pos[1] + 12.0f, u->obj.pos[2]};
                                   set_camera(at, 90.0f, 30.0f, 140.0f);
                               }
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(76);
    kx_golden_compare(h.shown_after_next_frame(), kArea, "spread_beams");
    h.run_updates(170);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "spread_beams", kArea);
    for (int r = 0; r < 2; r++) {
        ASSERT_EQ(sides[r].size(), 6u) << r;
        for (u8 s : sides[r]) EXPECT_EQ(s, sides[r][0]) << r;
    }
    EXPECT_EQ(flashes_with_empty_pool, 1u);
    // A beam of width 0.5 ends within 6 die frames of its range of 200.
    u32 last = 0;
    for (u32 n = 70; n < 160; n++)
        if (!lines_with(t, n, "shl 08").empty()) last = n;
    EXPECT_LE(last, 70u + 68u + 7u);
}

// ---- sub missiles ------------------------------------------------------------------------------

// The turns of a sub missile: the updates its forward axis changed.
struct TurnLog {
    ObjWork* w = nullptr;
    f32 fwd[3] = {};
    std::vector<u32> turns;
    u32 spawn = 0;
};

void log_turn(TurnLog& l, u32 n) {
    ObjWork* w = l.w;
    if (!w || !w->alive || w->number != 0x09 || w->phase != PHASE_MAIN) return;
    const GuidedWork* g = guided_of(w);
    bool moved = false;
    for (int j = 0; j < 3; j++) moved |= std::fabs(g->launch[1][j] - l.fwd[j]) > 1e-6f;
    if (moved && l.fwd[0] + l.fwd[1] + l.fwd[2] != 0.0f) l.turns.push_back(n);
    for (int j = 0; j < 3; j++) l.fwd[j] = g->launch[1][j];
}

TEST(LauncherShells, SubMissilesDelayThenTurnEveryFiveOrSeven) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x21, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    static TurnLog logs[2];
    for (auto& l : logs) l = TurnLog{};
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] {
                           PlWork* b = pl_work(0);
                           // the Brontar locked on the mech
                           b->obj.target = pl_work(1)->obj.hit_list;
                           Shl09Set(&b->obj, 0);   // the twin sub shots of kind 0x23
                           Shl09Set(&b->obj, 1);
                           std::vector<ObjWork*> v = live(kShellList, OBJ_SHELL, 0x09);
                           if (!v.empty()) logs[0].w = v[0], logs[0].spawn = 10;
                           ObjWork* s = Shl09Set(&b->obj, 6);   // a ship's grid cell on the Brontar's bone 0
                           logs[1].w = s, logs[1].spawn = 10;
                       }});
    for (u32 n = 10; n <= 200; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               for (auto& l : logs) log_turn(l, n);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(200);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "sub_missiles", kArea);
    // Variant 0: no turn in its 25 delay frames, then one every 5 frames;
    // variant 6: 50 and 7.
    const u32 delay[2] = {25, 50}, every[2] = {5, 7};
    for (int k = 0; k < 2; k++) {
        ASSERT_GE(logs[k].turns.size(), 2u) << k;
        EXPECT_GT(logs[k].turns[0], logs[k].spawn + delay[k]) << k;
        for (std::size_t i = 1; i < logs[k].turns.size(); i++)
            EXPECT_EQ((logs[k].turns[i] - logs[k].turns[0]) % every[k], 0u) << k << " " << i;
    }
}

// ---- type 0x0b's launcher ---------------------------------------------------------------------

TEST(LauncherShells, VolleyEveryFifthFrameAndCreepingMines) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x0b, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    static ObjWork* mine = nullptr;
    static std::vector<f32> speeds;
    static std::vector<u8> masks, steps;
    static std::vector<f32> bobs;
    static s16 fuse = 0;
    mine = nullptr;
    speeds.clear();
    masks.clear();
    steps.clear();
    bobs.clear();
    c.calls.push_back({10, HarnessPoint::kUnitMove, [] { type_area_of<Pl0bArea>(pl_work(0))->pod_fire_main = 1; }});
    c.calls.push_back({11, HarnessPoint::kUnitMove, [] { type_area_of<Pl0bArea>(pl_work(0))->pod_fire_main = 0; }});
    c.calls.push_back({60, HarnessPoint::kUnitMove, [] {
                           PlWork* u = pl_work(0);
                           // a mine aimed up, well clear of the floor
                           Shl1bSet(u, set_part_of(u, 5), 0);
                           std::vector<ObjWork*> v = live(kShellList, OBJ_SHELL, 0x1b);
                           if (!v.empty()) mine = v.back();
                       }});
    for (u32 n = 60; n <= 200; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               if (!mine || !mine->alive || mine->number != 0x1b || mine->phase != PHASE_MAIN) return;
                               if (speeds.empty()) fuse = mine->timer[0];
                               speeds.push_back(mine->speed);
                               masks.push_back(mine->atck_mask);
                               steps.push_back(mine->step);
                               bobs.push_back(mine->vec[1]);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(200);
    const std::vector<std::string> t = h.trace;
    h.stop();
    harness_compare_trace(t, "launcher", kArea);
    // The volley: tubes s, s + 2 ... s + 8, every 5 frames.
    std::vector<u32> at;
    std::vector<int> tubes;
    for (u32 n = 10; n <= 40; n++)
        for (const auto& l : lines_with(t, n, "Shl1aSet slot 0 muzzle ")) {
            at.push_back(n);
            tubes.push_back(std::stoi(l.substr(l.find("muzzle ") + 7)));
        }
    ASSERT_EQ(tubes.size(), 5u);
    for (std::size_t k = 0; k < 5; k++) {
        EXPECT_EQ(tubes[k], tubes[0] + 2 * int(k));
        if (k) {
            EXPECT_EQ(at[k] - at[k - 1], 5u);
        }
    }
    // The mine: slowing to exactly 0.1 on its 57th main frame (the init's
    // counts), mask 0x24 from then, bobbing within +-0.08; fuse 400 to 431.
    EXPECT_GE(fuse, 399);
    EXPECT_LE(fuse, 430);
    ASSERT_GE(speeds.size(), 100u);
    for (std::size_t k = 0; k < 56; k++) {
        EXPECT_EQ(steps[k], 0) << k;
        EXPECT_EQ(masks[k], 0x20) << k;
    }
    EXPECT_EQ(steps[56], 1);
    EXPECT_EQ(speeds[56], 0.1f);
    EXPECT_EQ(masks[56], 0x24);
    for (std::size_t k = 56; k < speeds.size(); k++) {
        EXPECT_EQ(speeds[k], 0.1f);
        EXPECT_LE(std::fabs(bobs[k]), 0.08f + 1e-6f);
    }
}

}  // namespace
