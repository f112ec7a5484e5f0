// The campaign's wait for the carrier Brontar, in space battles through the
// real battle body: faction 0's mission 62 and faction 1's mission 73 set up
// by the mission set-up, their event lists bringing in a CPU carrier Brontar
// (kind 0x20) on side 1, and on side 0 a CPU unit of type 0x00 and one of
// type 0x02; the player and the campaign partner are of type 0x00 too.
//
// The type-0x00 CPU unit notes the carrier once it is in the battle; once the
// carrier is destroyed its space pilot answers the retreat on the first
// update after and flies off with both checks held. The partner, the player
// and the type-0x02 unit never note it. The carrier is worn down by a hit
// stand-in from the player (the real DamageAdd, its own death path).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_damage.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_damage.h"
#include "unit/pl_move.h"
#include "unit/pl_work.h"

namespace {

struct Case {
    const char* name;
    s8 faction;
    s16 mission;
};

Case g_case;

KxDataRec unit_entry(s8 type, s8 grade, s16 vital, bool player) {
    KxDataRec e{};
    e.type = type;
    e.pilot_grade = grade;
    e.vital_max = vital;
    e.vital = vital;
    e.pilot_sel = player ? 1 : 0;
    e.partner_sel = player ? 0 : 1;
    return e;
}

void sortie() {
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.faction = g_case.faction;
    OneWork.mission_no = g_case.mission;
    OneWork.unit_list[0] = unit_entry(0x00, 1, 520, true);
    OneWork.unit_list[1] = unit_entry(0x00, 2, 520, false);
    OneWork.unit_list[2].type = 41;
    OneWork.unit_count = 2;
    EmKxSet1stInit();
    Sys->entry_mask = 1;
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    Sys->side_humans[g_case.faction & 1] = 1;
}

PlWork* find_unit(bool cpu, s32 type, bool partner, s32 team) {
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive == 1 && bool(u->cfg.cpu_pilot) == cpu && u->cfg.unit_type == type &&
            bool(u->cfg.partner) == partner && u->obj.team == team)
            return u;
    }
    return nullptr;
}
PlWork* carrier() { return find_unit(true, 0x20, false, 1); }
bool carrier_counts(const PlWork* b) { return b && b->obj.phase < PHASE_DIE; }

struct Row {
    bool carrier = false;
    bool waiter = false;
    s8 event = 0, retreat = 0, hold0 = 0, hold1 = 0, phase = 0, step = 0;
    s8 other_event = -1, other_retreat = -1;     // the type-0x02 unit
    s8 partner_event = -1, partner_retreat = -1;
    s8 player_event = -1;
};
std::vector<Row> g_rows;

void record() {
    Row r;
    const PlWork* b = carrier();
    r.carrier = carrier_counts(b);
    const s32 side = g_case.faction & 1;
    if (const PlWork* w = find_unit(true, 0x00, false, 0)) {
        r.waiter = true;
        r.event = w->em.event_flag;
        r.phase = w->obj.phase;
        r.step = w->obj.step;
        r.retreat = w->em.retreat_state;
        r.hold0 = w->em.hold_at_ck0;
        r.hold1 = w->em.hold_at_ck1;
    }
    if (const PlWork* o = find_unit(true, 0x02, false, 0)) {
        r.other_event = o->em.event_flag;
        r.other_retreat = o->em.retreat_state;
    }
    if (const PlWork* p = find_unit(true, 0x00, true, side)) {
        r.partner_event = p->em.event_flag;
        r.partner_retreat = p->em.retreat_state;
    }
    if (const PlWork* h = find_unit(false, 0x00, false, side)) r.player_event = h->em.event_flag;
    KX_TRACE("  carrier %d vital %d phase %d | waiter %d phase %d/%d event %d retreat %d holds %d/%d | 0x02 %d/%d | partner %d/%d "
             "| player %d",
             r.carrier, b ? b->obj.vital : -1, b ? b->obj.phase : -1, r.waiter, r.phase, r.step, r.event, r.retreat, r.hold0, r.hold1,
             r.other_event, r.other_retreat, r.partner_event, r.partner_retreat, r.player_event);
    g_rows.push_back(r);
}

// From update 240 the player's hits wear the carrier down, 150 an update.
void wear_carrier(u32 update) {
    if (update < 240) return;
    PlWork* b = carrier();
    PlWork* h = find_unit(false, 0x00, false, g_case.faction & 1);
    if (!b || !h || b->obj.vital <= 0 || b->obj.phase >= PHASE_DIE) return;
    b->obj.last_attacker = &h->obj;
    b->obj.last_attacker_root = &h->obj;
    DamageAdd(&b->obj, 150);
    KX_TRACE("hit stand-in: carrier vital %d", b->obj.vital);
    // The last hit starts the death as the space hit reaction does.
    if (b->obj.vital <= 0) {
        b->obj.dmg_kind = DMG_DEAD;
        MaDieSet(b);
    }
}

class QuibraRetreat : public ::testing::TestWithParam<Case> {};

TEST_P(QuibraRetreat, TheType00UnitLeavesOnceTheCarrierIsGone) {
    g_case = GetParam();
    g_rows.clear();
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.game_kind = 2;
    c.before_loads = sortie;
    constexpr u32 kUpdates = 420;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [k] { wear_carrier(k); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, record});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    if (g_case.faction == 0) kx_golden_compare(h.shown_after_next_frame(), "opponents/space/runs", "quibra_leaving");
    const std::vector<std::string> trace = h.trace;
    h.stop();
    if (!harness_compare_trace(trace, (std::string("quibra_") + g_case.name).c_str(), "opponents/space/runs"))
        ADD_FAILURE() << "trace baseline written";
    ASSERT_GE(g_rows.size(), std::size_t(kUpdates));

    std::size_t seen = 0, gone = 0;
    for (std::size_t i = 0; i < g_rows.size(); i++) {
        // Its pilot runs from the update after its entry reached the move step.
        if (!seen && i > 0 && g_rows[i].carrier && g_rows[i - 1].waiter && g_rows[i - 1].step == PLMV_MOVE) seen = i;
        if (seen && !gone && !g_rows[i].carrier) gone = i;
    }
    ASSERT_GT(seen, 0u) << "the carrier and the waiting unit never met";
    ASSERT_GT(gone, seen) << "the carrier never went";
    for (std::size_t i = 0; i < g_rows.size(); i++) {
        const Row& r = g_rows[i];
        SCOPED_TRACE(i + 1);
        // The others never note the carrier, nor leave for it.
        EXPECT_LE(r.other_event, 0);
        EXPECT_NE(r.other_retreat, 2);
        EXPECT_LE(r.partner_event, 0);
        EXPECT_NE(r.partner_retreat, 2);
        EXPECT_LE(r.player_event, 0);
        if (!r.waiter) continue;
        // Noted on the pilot's first update with the carrier in the battle.
        EXPECT_EQ(r.event, i >= seen ? 1 : 0);
        if (i < gone) {
            EXPECT_NE(r.retreat, 2) << "left while the carrier lives";
        } else if (i > gone) {
            // The first update after the carrier is gone, and on.
            EXPECT_EQ(r.retreat, 2);
            EXPECT_EQ(r.hold0, 1);
            EXPECT_EQ(r.hold1, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, QuibraRetreat,
                         ::testing::Values(Case{"faction0_m62", 0, 62}, Case{"faction1_m73", 1, 73}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
