// The CPU carrier (kind 0x20) under the Brontar AI against a missile mech in
// the battle-update harness on stage 8 (the Brontars' ceiling at 140.0, the
// carrier flying at 77.7): a type-0x04 mech with the missile pod (slot 0,
// pad 1) fires volleys at the carrier (slot 1, side 1, level offset 28). A
// homing missile coming straight at the carrier within 150.0 at one of the
// AI's evasion checks starts the evasion step (jump held for 45 updates) while
// the mech itself is out of its near-attack reach: the check is made on the
// missile, not on the mech's attack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/stage_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "tests/heavy/brontar/driver/carrier_run.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr int kSlot = 1;
constexpr s8 kLevel = 28;
constexpr u32 kUpdates = 340;
constexpr u16 kJump = 0x0080;

struct Snap {
    u32 update;
    s16 armor_level;
    u16 held;
    // In the units' move of the update, as the AI's check sees the previous
    // hit pass: a mech missile within 150.0 coming straight at the carrier,
    // and whether the mech's own attack would start the step.
    bool missile_in;
    f32 missile_dist;
    bool mech_in;
};
std::vector<Snap>* g_snaps = nullptr;

f32 dist3(const f32* a, const f32* b) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void look(u32 k) {
    PlWork* u = pl_work(kSlot);
    PlWork* m = pl_work(0);
    Snap s{};
    s.update = k;
    s.missile_dist = -1.0f;
    const f32* me = u->obj.pos;
    const s32 half = HitDbi ^ 1;
    for (u16 i = 0; i < AtckStackPtr[half] && i < kHitStackDepth; i++) {
        const HitEntry* h = AtckStack[half][i];
        if (!h || !h->active || !h->owner || h->owner->kind != OBJ_SHELL || h->owner->number != 0x1d) continue;
        if (h->root != &m->obj) continue;
        const f32 d1 = dist3(me, h->shape.centre), d0 = dist3(me, h->shape.prev_centre);
        const s32 turn = (em_bearing(me, h->shape.centre) - em_bearing(me, h->shape.prev_centre)) & 0xffff;
        if (d1 <= 150.0f && d1 <= d0 && (turn <= 64 || turn >= 0x10000 - 64)) {
            s.missile_in = true;
            if (s.missile_dist < 0.0f || d1 < s.missile_dist) s.missile_dist = d1;
        }
    }
    const f32 dx = m->obj.pos[0] - me[0], dz = m->obj.pos[2] - me[2];
    s.mech_in = std::sqrt(dx * dx + dz * dz) <= EmNearAtDistGet(&m->obj) && (m->act_flags & kActAttack);
    g_snaps->push_back(s);
}

void take() {
    PlWork* u = pl_work(kSlot);
    Snap& s = g_snaps->back();
    s.armor_level = u->em.armor_level;
    s.held = u->pad.held;
}

// From the mech's hand-over on, its lock (target, target pair on the
// carrier's first live shape, the carrier's locker bit) is held on the
// carrier after each search and kept through the next search (lock state 3),
// so the missiles of every volley take the carrier as their target wherever
// the carrier flies.
void hold_mech_lock() { hold_lock_on_carrier(pl_work(0), pl_work(kSlot), 3); }

// A missile volley (the sub-weapon chord) every 90 updates.
std::string script() {
    std::string s;
    for (u32 at = 160; at < kUpdates; at += 90) {
        s += std::to_string(at) + " 1 square\n";
        s += std::to_string(at) + " 1 triangle\n";
    }
    return s;
}

TEST(BossEvade, AMissileAtAnEvasionCheckStartsTheStep) {
    std::vector<Snap> snaps;
    g_snaps = &snaps;
    Sys->entry_order = 0;
    PlAppRndPosSet();
    HarnessConfig c;
    c.stage = 8;
    c.game_kind = 0;
    c.units[0] = {0x04, 0, 1, 0, 0};   // sub kind 1: the missile pod
    c.units[1] = {0x20, 0, 0, 1, 1};
    c.script = script();
    carrier_start(c, kSlot, kLevel, 0x11, true);
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kUnitMove, [k] { look(k); }});
        c.calls.push_back({k, HarnessPoint::kHitPass, hold_mech_lock});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> trace = h.trace;
    h.stop();
    g_snaps = nullptr;
    ASSERT_EQ(snaps.size(), kUpdates);

    // The volleys fly: three missiles each, homing on the carrier.
    int volleys = 0;
    for (const std::string& l : trace) volleys += l.find("Shl1dSet type 0 row 27") != std::string::npos;
    EXPECT_GE(volleys, 2);

    // Every start of the step (its count at 45) holds jump for 45 updates.
    int by_missile = 0;
    for (std::size_t i = 1; i < snaps.size(); i++) {
        if (snaps[i].armor_level != 45 || snaps[i - 1].armor_level == 45) continue;
        SCOPED_TRACE("step started at update " + std::to_string(snaps[i].update));
        // Started by one of the two causes of the check.
        EXPECT_TRUE(snaps[i].missile_in || snaps[i].mech_in);
        if (snaps[i].missile_in && !snaps[i].mech_in) by_missile++;
        for (std::size_t j = i + 1; j < snaps.size() && j <= i + 45; j++) {
            EXPECT_EQ(snaps[j].armor_level, 45 - s16(j - i)) << snaps[j].update;
            EXPECT_EQ(snaps[j].held & kJump, kJump) << snaps[j].update;
        }
    }
    // At least one step comes from a missile alone: within 150.0, straight
    // at the carrier, at a check where the mech's attack is out of reach.
    EXPECT_GE(by_missile, 1);
    // No step starts while neither cause is there.
    for (std::size_t i = 1; i < snaps.size(); i++)
        if (snaps[i].armor_level == 45 && snaps[i - 1].armor_level != 45) {
            EXPECT_TRUE(snaps[i].missile_in || snaps[i].mech_in) << snaps[i].update;
        }
}

}  // namespace
