// Destructions end to end in the battle-update harness, seen by the effects:
// a Brontar of kind 0x23 shot down beside a mech (it burns with explosions on
// its mark nodes, then breaks: the large explosion, one break-up per thrown
// part, the flying parts with their smoke trails, the dust) and a battleship
// sunk in the campaign's game kind (explosions and smoke columns on its
// moving hull, then its final blasts). Each update adds a line per explosion
// (sub-kind, scale, place) to the trace; frames and trace are compared with
// tests/data/weapons/effects/deaths_thrusters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/work.h"

namespace {

// Every explosion record (pefct 0x02): sub-kind, scale and place.
void trace_explosions() {
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) {
        if (!w->alive || w->move != pefct02_move) continue;
        KX_TRACE("  bomb sub %u size %u scale %.2f/%.2f at %.2f %.2f %.2f", w->type, w->param[0], double(w->scale[0]),
                 double(w->scale[1]), double(w->pos[0]), double(w->pos[1]), double(w->pos[2]));
    }
}

std::vector<std::string> block_with(const std::vector<std::string>& t, u32 n, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : harness_update_block(t, n))
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// ---- a Brontar shot down ---------------------------------------------------------------------

constexpr u32 kShotDown = 200, kBreak = kShotDown + 27, kBrontarUpdates = 420;
f32 g_brontar_at[3];

TEST(Effects4Deaths, ABrontarBurnsAndBreaksUp) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x23, 0, 0, 1, 1};
    c.calls.push_back({kShotDown, HarnessPoint::kUnitMove, [] {
                           PlWork* b = pl_work(1);
                           b->obj.vital = 0;
                           b->obj.last_attacker = b->obj.last_attacker_root = &pl_work(0)->obj;
                           MaDieSet(b);
                       }});
    for (u32 n = 1; n <= kBrontarUpdates; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               trace_explosions();
                               const PlWork* b = pl_work(1);
                               if (n <= kShotDown + 30 && b->obj.alive)
                                   for (int i = 0; i < 3; i++) g_brontar_at[i] = b->obj.pos[i];
                               const f32 at[3] = {g_brontar_at[0], g_brontar_at[1] + 10.0f, g_brontar_at[2]};
                               // close while it burns; back from the break on, so the parts show
                               // outside the smoke
                               if (n < kBreak) kxtest::set_camera(at, 50.0f, 25.0f, -110.0f);
                               else kxtest::set_camera(at, 280.0f, 160.0f, -620.0f);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    // the first mark explosion, then the break-up at 1, 5, 13 and 40 updates
    for (u32 at : {kShotDown + 3, kBreak + 1, kBreak + 5, kBreak + 13, kBreak + 40}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/deaths_thrusters", ("brontar_" + std::to_string(at - kShotDown)).c_str());
    }
    h.run_updates(kBrontarUpdates);
    std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "brontar_death", "weapons/effects/deaths_thrusters");

    // It burns: a mark explosion (size 1, scale 1.0) every 8 updates from the
    // update after the death starts, each a new explosion record in its update.
    const std::vector<u32> marks = harness_updates_with(t, "ma die bomb slot 1 ");
    EXPECT_EQ(marks, (std::vector<u32>{kShotDown + 1, kShotDown + 9, kShotDown + 17, kShotDown + 25}));
    for (u32 n : marks) {
        EXPECT_EQ(block_with(t, n, "efct 02 sub 1 phase 1 ta 0 tb 0 req 0 alpha 128 size 0.50 waves 0").size(), 1u) << n;
        EXPECT_FALSE(block_with(t, n, "bomb sub 1 size 1 scale 1.00/1.00").empty()) << n;
    }
    // It breaks 27 updates into the death: one break-up launcher per thrown
    // part (2 to 9, type 2), the large explosion (size 4: 8.8 by 8.9) and the
    // landing dust.
    const std::vector<u32> breaks = harness_updates_with(t, "DieBreakSet slot 1 kind 2 part ");
    ASSERT_EQ(breaks.size(), 8u);
    for (u32 n : breaks) EXPECT_EQ(n, kBreak);
    EXPECT_EQ(block_with(t, kBreak, "efct 18 sub 2 ").size(), 8u);
    EXPECT_EQ(block_with(t, kBreak, "bomb sub 1 size 4 scale 8.80/8.90").size(), 1u);
    EXPECT_EQ(block_with(t, kBreak, "PlSmokeSet slot 1").size(), 1u);
    EXPECT_FALSE(block_with(t, kBreak, "efct 15 ").empty());
    // The launchers are gone two updates later; the flying parts and their
    // smoke trails fly on; the parts in the air (life 94 at step 1.0) end 93
    // updates after the break, those fallen into the water (step 0.8) later.
    EXPECT_TRUE(block_with(t, kBreak + 2, "efct 18 ").empty());
    EXPECT_FALSE(block_with(t, kBreak + 40, "@").empty());
    EXPECT_FALSE(block_with(t, kBreak + 40, "shade ").empty());
    u32 last_part = 0;
    for (u32 n : harness_updates_with(t, "efct 19 sub 0 phase 1 ta ")) {
        for (const std::string& l : block_with(t, n, "efct 19 "))
            if (l.find('@') != std::string::npos) last_part = n;
    }
    EXPECT_FALSE(block_with(t, kBreak + 93, " 0.0@").empty());
    EXPECT_GT(last_part, kBreak + 93);
    EXPECT_LE(last_part, kBreak + 118);
    // Black smoke rose from the explosions.
    EXPECT_FALSE(block_with(t, kBreak, "efct 01 ").empty());
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace

namespace {

// ---- a battleship sunk -------------------------------------------------------------------------

// Type 0x31 (scenario 1) on its route beside a mech of the other side, as the
// mission spawner writes it; from kSink on the updates run in the campaign's
// game kind, in which a ship's vital counts, and its vital is 0: it sinks.
constexpr u32 kSink = 120, kCrash = kSink + 183, kShipUpdates = kSink + 220;
f32 g_hull_error = 0.0f;   // the largest distance of a hull effect from its hull point
u32 g_hull_seen = 0;       // hull effects checked
f32 g_ship_at[3];

void ship_place() {
    PlWork* u = pl_work(1);
    u->obj.type = 1;
    u->cfg.speaker = -1;
    u->cfg.weapon_level = 0;
    u->obj.mission_unit = 0;
    const f32 at[3] = {968.0f, 150.0f, 1000.0f};
    for (int k = 0; k < 3; k++) u->obj.pos[k] = at[k];
    u->obj.pos[3] = 1.0f;
    u->obj.phase = PHASE_INIT;
}

// The flashes and break smoke of the hull (sub-kind 2) asking to be drawn sit
// on their hull point: the ship's matrix applied to their local point.
void check_hull_effects() {
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) {
        if (!w->alive || w->type != 2 || w->phase != PHASE_MAIN || !w->trans_req) continue;
        if (!(w->move == pefct02_move && w->step == 0) && w->move != pefct00_move) continue;
        const f32(*m)[4] = reinterpret_cast<const f32(*)[4]>(w->parent);
        for (int j = 0; j < 3; j++) {
            const f32 want = w->vec[0] * m[0][j] + w->vec[1] * m[1][j] + w->vec[2] * m[2][j] + m[3][j];
            g_hull_error = std::max(g_hull_error, std::fabs(want - w->pos[j]));
        }
        g_hull_seen++;
    }
}

TEST(Effects4Deaths, ABattleshipSinksBurningAndBlowsUp) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x31, 0, 0, 1, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, ship_place});
    g_hull_error = 0.0f;
    g_hull_seen = 0;
    for (u32 n = 1; n <= kShipUpdates; n++) {
        if (n >= kSink)
            c.calls.push_back({n, HarnessPoint::kUpdateStart, [n] {
                                   Sys2->game_kind = 2;
                                   if (n == kSink) pl_work(1)->obj.vital = 0;
                               }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               Sys2->game_kind = 1;
                               trace_explosions();
                               check_hull_effects();
                               const PlWork* u = pl_work(1);
                               if (u->obj.alive && u->cfg.unit_type == 0x31)
                                   for (int i = 0; i < 3; i++) g_ship_at[i] = u->obj.pos[i];
                               if (u->obj.alive)
                                   KX_TRACE("  ship phase %d step %d pos %.2f %.2f %.2f ang %04x/%04x/%04x", u->obj.phase,
                                            u->obj.step, double(u->obj.pos[0]), double(u->obj.pos[1]),
                                            double(u->obj.pos[2]), unsigned(u->obj.ang[0] & 0xffff),
                                            unsigned(u->obj.ang[1] & 0xffff), unsigned(u->obj.ang[2] & 0xffff));
                               kxtest::set_camera(g_ship_at, 160.0f, 90.0f, -320.0f);
                               (void)n;
                           }});
    }
    BattleHarness h;
    RndInit();
    h.start(c);
    // the first hull explosion, the burning drift, the final blast
    for (u32 at : {kSink + 3, kSink + 45, kSink + 110, kCrash + 1, kCrash + 13}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/deaths_thrusters", ("ship_" + std::to_string(at - kSink)).c_str());
    }
    h.run_updates(kShipUpdates);
    std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "ship_death", "weapons/effects/deaths_thrusters");

    // Shot down in update kSink; the sinking starts in the next update with
    // an explosion on the hull (sub-kind 2) every 14 updates, each a new
    // record in its update; the hull's flashes and break smoke stay on their
    // hull points while the hull drifts and rolls.
    EXPECT_EQ(harness_updates_with(t, "BsDieSet slot 1"), std::vector<u32>{kSink});
    const std::vector<u32> marks = harness_updates_with(t, "bs mark slot 1 ");
    ASSERT_EQ(marks.size(), 13u);
    for (std::size_t i = 0; i < marks.size(); i++) {
        EXPECT_EQ(marks[i], kSink + 1 + 14 * u32(i));
        EXPECT_EQ(block_with(t, marks[i], "efct 02 sub 2 phase 1 ta 0 tb 0 req 0 alpha 128 size 0.50 waves 0").size(), 1u)
            << marks[i];
    }
    EXPECT_GT(g_hull_seen, 500u);
    EXPECT_LT(g_hull_error, 0.001f);
    // The hull's explosions give break smoke but no black smoke: the first
    // black smoke comes from the final blast. Smoke columns start in mark
    // updates only.
    const std::vector<u32> black = harness_updates_with(t, "efct 01 ");
    ASSERT_FALSE(black.empty());
    EXPECT_GT(black.front(), kCrash);
    EXPECT_FALSE(harness_updates_with(t, "efct 00 sub 2 ").empty());
    const std::vector<u32> columns = harness_updates_with(t, "efct 09 sub 0 phase 1 ta 0 ");
    ASSERT_FALSE(columns.empty());
    for (u32 n : columns) EXPECT_TRUE(std::find(marks.begin(), marks.end(), n) != marks.end()) << n;
    // 183 updates into the sinking: the final blast (size 3: 5.5) with sound
    // 10; the next update the hull's hits are freed and it goes to its erase.
    EXPECT_EQ(harness_updates_with(t, "bs sink end slot 1"), std::vector<u32>{kCrash});
    EXPECT_EQ(block_with(t, kCrash, "bomb sub 1 size 3 scale 5.50/5.50").size(), 1u);
    EXPECT_EQ(block_with(t, kCrash, "se bank 1 sound 10 ").size(), 1u);
    EXPECT_EQ(harness_updates_with(t, "bs sink over slot 1"), std::vector<u32>{kCrash + 1});
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
