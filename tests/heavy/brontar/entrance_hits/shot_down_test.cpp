// The CPU carrier (kind 0x20) shot down by a real hit in the battle-update
// harness, from a set state: on stage 8, with both entrances and the opening
// cut short, a type-0x00 mech (slot 0, pad 1) 80.0 before the carrier (slot 1,
// side 1, level offset 28) locks on with its own sight and fires its rifle
// while the carrier rises. The carrier's vital, lowered to 2 once it is in
// play, falls through the hit resolution to 0, and the death runs from there:
// it burns, breaks throwing those of parts 19 to 24 it shows, earns the
// mech's side the kill bit, its remote weapons die with it, and it is erased
// and its record freed. The trace adds a line per update of the carrier's
// phase, vital, last attacker, death kind and clock, and the mech's lock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/heavy/brontar/driver/carrier_run.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/entrance_hits";
constexpr int kSlot = 1;
constexpr s8 kLevel = 28;
constexpr s16 kVital = 2;
constexpr u32 kUpdates = 200;

struct Snap {
    u32 update;
    u8 alive, phase;
    s16 vital;
    bool by_mech;   // its last attacker's root is the mech
    u32 parts;
};
std::vector<Snap>* g_snaps = nullptr;
u32 g_lowered = 0;   // the update the vital was lowered in

void take(u32 k) {
    PlWork* u = pl_work(kSlot);
    ObjWork& o = u->obj;
    // Once in play, the vital one hit takes.
    if (!g_lowered && o.alive == 1 && o.phase == PHASE_MAIN) {
        o.vital = kVital;
        g_lowered = k;
    }
    const ObjWork* a = o.last_attacker;
    Snap s{k, o.alive, o.phase, o.vital, o.last_attacker_root == &pl_work(0)->obj, u->part_bits};
    g_snaps->push_back(s);
    if (o.alive != 1) return;
    KX_TRACE("  carrier phase %d/%d vital %d hit_off %d attacker %d/%d root %d die %d clock %.2f pos %.2f %.2f %.2f lock %d/%d",
             o.phase, o.step, o.vital, o.hit_off, a ? a->kind : -1, a ? a->number : -1, s.by_mech ? 0 : -1,
             o.die_type, double(u->act_timer), double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), pl_work(0)->lock_target == &o,
             pl_work(0)->obj.target && pl_work(0)->obj.target->owner == &o);
}

// Rifle bursts every 12 updates.
std::string script() {
    std::string s;
    for (u32 at = 10; at < 60; at += 12) s += std::to_string(at) + "-" + std::to_string(at + 6) + " 1 square\n";
    return s;
}

TEST(ShotDown, ARifleHitTakesTheCarrierThroughItsDeath) {
    std::vector<Snap> snaps;
    g_snaps = &snaps;
    g_lowered = 0;
    Sys->entry_order = 0;
    PlAppRndPosSet();
    HarnessConfig c;
    c.stage = 8;
    c.game_kind = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x20, 0, 0, 1, 1};
    c.script = script();
    carrier_start(c, kSlot, kLevel, 0x11, true);
    // Both entrances and the opening's count cut short, the mech placed 200.0
    // before the carrier: the fight runs from update 5 on.
    c.calls.push_back({2, HarnessPoint::kUpdateStart, [] {
                           pl_work(0)->entry_done = pl_work(kSlot)->entry_done = 1;
                           pl_work(0)->obj.pos[2] = pl_work(kSlot)->obj.pos[2] - 80.0f;
                       }});
    c.calls.push_back({4, HarnessPoint::kUpdateStart, [] {
                           if (Sys->opening) Sys->timer2 = 1;
                       }});
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] { take(k); }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> trace = h.trace;
    h.stop();
    g_snaps = nullptr;
    const bool have = harness_compare_trace(trace, "shot_down", kArea);
    ASSERT_EQ(snaps.size(), kUpdates);
    ASSERT_NE(g_lowered, 0u);

    // The hit: a rifle shell of the mech takes the vital to 0.
    int hits = 0;
    u32 dead = 0;
    for (std::size_t i = 1; i < snaps.size() && !dead; i++) {
        const Snap& a = snaps[i - 1];
        const Snap& b = snaps[i];
        if (b.update <= g_lowered || a.alive != 1 || a.phase != PHASE_MAIN || b.vital >= a.vital) continue;
        SCOPED_TRACE("update " + std::to_string(b.update));
        hits++;
        EXPECT_TRUE(b.by_mech);
        if (b.vital <= 0) {
            dead = b.update;
            EXPECT_EQ(b.phase, PHASE_DIE);
        }
    }
    EXPECT_EQ(hits, 1);
    ASSERT_NE(dead, 0u) << "the carrier was never shot down";
    EXPECT_FALSE(harness_updates_with(trace, "ma die slot 1 kind 0 ").empty());

    // The death: an explosion every 8 updates from its first death update,
    // the break in its 27th throwing parts 19 to 24, the kill bit, the
    // remote weapons dead, erased 109 updates after the break and freed.
    const u32 first_death = dead + 1;
    const std::vector<u32> bombs = harness_updates_with(trace, "ma die bomb slot 1 ");
    ASSERT_GE(bombs.size(), 4u);
    EXPECT_EQ(bombs[0], first_death);
    for (std::size_t i = 1; i < 4; i++) EXPECT_EQ(bombs[i], first_death + 8 * i);
    // The break throws those of parts 19 to 24 shown then (a hatch's parts
    // are hidden while a remote weapon comes out of it; 23 and 24 always).
    const std::vector<u32> breaks = harness_updates_with(trace, "DieBreakSet slot 1 ");
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(breaks[0], first_death + 26);
    u32 shown = 0;
    for (const Snap& sn : snaps)
        if (sn.update + 1 == breaks[0]) shown = sn.parts;
    for (int part = 19; part <= 24; part++) {
        const std::size_t want = (shown >> part) & 1u;
        EXPECT_EQ(harness_updates_with(trace, "DieBreakSet slot 1 kind 2 part " + std::to_string(part)).size(), want)
            << part;
        if (part >= 23) {
            EXPECT_EQ(want, 1u) << part;
        }
    }
    u32 mask;
    std::memcpy(&mask, Sys2->brontar_block, sizeof mask);
    EXPECT_EQ(mask & 1u, 1u);
    int died = 0;
    for (const std::string& l : trace) died += l.find("orbit pod slot 1 pod") != std::string::npos && l.find(" dies") != std::string::npos;
    EXPECT_EQ(died, 8);
    u32 erased = 0, freed = 0;
    for (const Snap& sn : snaps) {
        if (!erased && sn.update > dead && sn.alive == 1 && sn.phase == PHASE_ERASE) erased = sn.update;
        if (!freed && sn.update > dead && sn.alive == 0) freed = sn.update;
    }
    EXPECT_EQ(erased, breaks[0] + 109);
    EXPECT_EQ(freed, erased + 1);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
