// Missions won by destroying marked units: the mark written by the unit
// rows' extra bit, the data rule that a target-win mission marks enough
// units, and faction 0's mission 12 run through the real battle body until
// its third marked kill wins it (an unmarked kill counts nothing).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "tests/common/shot_hits.h"
#include "unit/pl_work.h"

namespace {

constexpr u32 kWinOnEnemyTargets = 0x02;

bool is_unit_row(const EmKx1stRow& r) {
    return r.kind != -1 && r.kind != 127 && r.kind != 126 && r.until != -1 && r.delay >= 0 && r.delay != 32767;
}

bool is_zako_row(const EmKx1stRow& r) { return r.kind == -1 && r.until != -1 && r.delay >= 0 && r.delay != 32767; }

// Marked unit and small-enemy rows of side `side` in a scene whose model the
// scene loads.
s32 marked_rows(const Kx1stScene& lists, const KxTypeScene& types, ZkTypeScene& zako, s32 side) {
    s32 n = 0;
    for (s32 k = side; k < 4; k += 2)
        for (const EmKx1stRow* r = lists[k]; r->delay >= 0 && r->delay != 32767; ++r) {
            if (!(r->b12 & 1)) continue;
            bool loaded = false;
            if (is_unit_row(*r)) {
                for (const auto& t : types) loaded |= t[0] == (r->b8 & 63) && t[1] == (r->b9 >> 4) && t[2] == side;
            } else if (is_zako_row(*r)) {
                for (s8 t : zako) loaded |= t == (r->b8 & 15);
            }
            n += loaded ? 1 : 0;
        }
    return n;
}

}  // namespace

// Every mission won by destroying enemy targets brings at least as many
// marked enemy units and small enemies as it needs, of types its scene loads.
TEST(CampaignTargets, TargetWinMissionsMarkEnoughUnits) {
    s32 target_missions = 0;
    for (s32 f = 0; f < 2; f++) {
        const MisnConvRec* tbl = f ? MisnConvTblZ : MisnConvTblR;
        const s32 count = f ? kMissionsZ : kMissionsR;
        for (s32 m = 0; m < count; m++) {
            const MisnConvRec& r = tbl[m];
            ASSERT_LT(r.clear_index, kClearMasks);
            if (!(OneClearTable[r.clear_index] & kWinOnEnemyTargets)) continue;
            target_missions++;
            const s32 enemy = f ^ 1;
            const auto& lists = (f ? Kx1stSetTblZ : Kx1stSetTblR)[r.stage][r.scene];
            const auto& types = (f ? KxType1stTblZ : KxType1stTblR)[r.stage][r.scene];
            const auto& zako = (f ? ZkType1stTblZ : ZkType1stTblR)[r.stage][r.scene];
            EXPECT_GE(marked_rows(lists, types, zako, enemy), r.defeat_need[enemy]) << "faction " << f << " mission " << m;
            EXPECT_GT(r.defeat_need[enemy], 0) << "faction " << f << " mission " << m;
        }
    }
    EXPECT_GE(target_missions, 1);
}

namespace {

void mission_12_sortie() { campaign_test::faction0_sortie(12, 520); }

struct Seen {
    // Per enemy record: its mark and count bytes when placed.
    s32 mark[kPlayerWorkCount], count_class[kPlayerWorkCount], mission_unit[kPlayerWorkCount],
        uncounted[kPlayerWorkCount];
    s32 placed = 0;
    s32 escort_killed_at = 0, defeated_after_escort = -1;
    s32 third_placed_at = 0, extra_at_barrier = -1;
    s32 result = 0, won_at = 0;
};
Seen seen;

std::string state() {
    char line[200];
    std::snprintf(line, sizeof line, "cpu %d/%d extra %d/%d defeated %d/%d gauge %d result %d cond %d", Sys->cpu_alive[0],
                  Sys->cpu_alive[1], Sys2->extra_alive[0], Sys2->extra_alive[1], OneWork.target_defeated[0],
                  OneWork.target_defeated[1], Sys->gauge[1].gauge_now, Sys->result, OneWork.clear_cond);
    std::string s = line;
    for (s32 i = 2; i < kPlayerWorkCount; i++) {
        const PlWork* u = pl_work(i);
        if (!u->obj.alive) continue;
        std::snprintf(line, sizeof line, " | %d a%d m%d v%d", i, u->obj.alive, u->obj.target_mark, u->obj.vital);
        s += line;
    }
    return s;
}

bool was_alive[kPlayerWorkCount];

void look(u32 update) {
    for (s32 i = 2; i < kPlayerWorkCount; i++) {
        const PlWork* u = pl_work(i);
        const bool alive = u->obj.alive == 1;
        if (alive && !was_alive[i]) {
            seen.mark[seen.placed % kPlayerWorkCount] = u->obj.target_mark;
            seen.count_class[seen.placed % kPlayerWorkCount] = u->obj.count_class;
            seen.mission_unit[seen.placed % kPlayerWorkCount] = u->obj.mission_unit;
            seen.uncounted[seen.placed % kPlayerWorkCount] = u->obj.uncounted;
            seen.placed++;
            if (seen.placed == 4) seen.third_placed_at = s32(update);
        }
        was_alive[i] = alive;
    }
    // Record 4 holds the escort, the third unit the shots bring down.
    const PlWork* escort = pl_work(4);
    if (!seen.escort_killed_at && seen.placed >= 1 && escort->obj.alive && escort->obj.vital == 0) {
        seen.escort_killed_at = s32(update);
        seen.defeated_after_escort = OneWork.target_defeated[1];
    }
    const MisnConvRec& m = MisnConvTblR[12];
    const s32 row3 = s32(EmKxSet1stPtr[3] - Kx1stSetTblR[m.stage][m.scene][3]);
    if (row3 > 3 && seen.extra_at_barrier < 0) seen.extra_at_barrier = Sys2->extra_alive[1];
    if (Sys->result && !seen.result) {
        seen.result = Sys->result;
        seen.won_at = s32(update);
    }
}

}  // namespace

// The two marked units count 1 and 2; the escort (unmarked) falls next and
// counts nothing; the first marked unit leaving the field lowers the side's
// extras, which lets the third marked unit in; its destruction reaches the
// needed three and wins the mission by that condition.
TEST(CampaignTargets, Mission12MarkedKillsWinIt) {
    seen = Seen{};
    for (bool& a : was_alive) a = false;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = mission_12_sortie;
    std::string script;
    for (int f = 10; f < 900; f += 6) script += std::to_string(f) + " 1 square\n";
    c.script = script;
    constexpr u32 kUpdates = 900;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [] { scripted_shot_hits(); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               look(k);
                               KX_TRACE("  %s", state().c_str());
                           }});
    }
    BattleHarness h;
    h.start(c);
    while (h.updates() < kUpdates && !seen.result) h.run_updates(h.updates() + 1);
    h.run_updates(h.updates() + 2);
    const std::vector<std::string> kept =
        campaign_test::mission_trace(h.trace, {"kx1st", "EmKxSet1stInit", "DamageAdd", "pl_erase", "defeated"});
    h.stop();
    // Placed: the escort unmarked and counted, the three targets marked and
    // counted as the side's extras.
    ASSERT_EQ(seen.placed, 4);
    const s32 want_mark[4] = {1, 1, 0, 1};
    for (s32 i = 0; i < 4; i++) {
        EXPECT_EQ(seen.mark[i], want_mark[i]) << "unit " << i;
        EXPECT_EQ(seen.count_class[i], want_mark[i]) << "unit " << i;
        EXPECT_EQ(seen.mission_unit[i], want_mark[i]) << "unit " << i;
        EXPECT_EQ(seen.uncounted[i], want_mark[i]) << "unit " << i;
    }
    EXPECT_GT(seen.escort_killed_at, 0);
    EXPECT_EQ(seen.defeated_after_escort, 2);
    // The barrier let the third target in only after a marked unit's erase
    // gave its extra back.
    EXPECT_EQ(seen.extra_at_barrier, 1);
    EXPECT_GT(seen.third_placed_at, seen.escort_killed_at);
    // Won by the enemy targets: condition 1.
    EXPECT_EQ(seen.result, 1);
    EXPECT_GT(seen.won_at, seen.third_placed_at);
    EXPECT_EQ(OneWork.target_defeated[1], 3);
    EXPECT_EQ(OneWork.target_defeated[0], 0);
    EXPECT_EQ(OneWork.clear_outcome, 1);
    EXPECT_EQ(OneWork.clear_cond, 1);
    if (!harness_compare_trace(kept, "mission12", "frontend/campaign/target_mission")) GTEST_SKIP() << "baseline written";
}
