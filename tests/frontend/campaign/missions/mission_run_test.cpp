// A campaign battle through the real battle body: faction 0's mission 10 set
// up by the mission set-up, its event lists run by the spawn control. Shots
// of the player (the scripted hit rule) bring the waves down; the golden
// trace holds, per update, the event lists' state and what their rows did.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "tests/common/shot_hits.h"
#include "unit/pl_work.h"

namespace {

// What the goldens keep: the event lists, the mission set-up, radio faces,
// damage and erased units.
constexpr std::initializer_list<const char*> kMissionTrace = {"kx1st", "EmKxSet1stInit", "OneFaceSet", "DamageAdd",
                                                              "pl_erase"};

// The partner starts damaged (300 of 520).
void mission_10_sortie() { campaign_test::faction0_sortie(10, 300); }
void mission_20_sortie() { campaign_test::faction0_sortie(20, 300); }

// Per update: each list's row (from its first), its timer, the counts, the
// enemy gauge and the result.
std::string list_state() {
    const MisnConvRec& m = MisnConvTblR[OneWork.mission_no];
    s32 row[4];
    for (s32 k = 0; k < 4; k++) row[k] = s32(EmKxSet1stPtr[k] - Kx1stSetTblR[m.stage][m.scene][k]);
    char line[200];
    std::snprintf(line, sizeof line, "kx1st rows %d %d %d %d timers %d %d %d %d cpu %d %d zako %d %d gauge %d result %d",
                  row[0], row[1], row[2], row[3], EmKxSet1stTimer[0], EmKxSet1stTimer[1], EmKxSet1stTimer[2],
                  EmKxSet1stTimer[3], Sys->cpu_alive[0], Sys->cpu_alive[1], Sys->zako_alive[0], Sys->zako_alive[1],
                  Sys->gauge[1].gauge_now, Sys->result);
    std::string s = line;
    for (s32 i = 1; i < kPlayerWorkCount; i++) {
        const PlWork* u = pl_work(i);
        if (u->obj.alive != 1 || !u->cfg.cpu_pilot) continue;
        std::snprintf(line, sizeof line, " | %d t%d v%d r%d", i, u->cfg.unit_type, u->obj.vital, u->em.retreat_state);
        s += line;
    }
    return s;
}

struct Seen {
    s32 partner_cpu = -1, partner_level = -1, player_cpu = -1;
    s32 barrier_updates = 0;      // updates list 3 stood on its first barrier with the wave alive
    s32 passed_at = 0;            // the update list 3 left it
    s32 result = 0, won_at = 0;
};
Seen seen;

void look(u32 update) {
    const MisnConvRec& m = MisnConvTblR[10];
    const s32 row3 = s32(EmKxSet1stPtr[3] - Kx1stSetTblR[m.stage][m.scene][3]);
    if (update == 1) {
        seen.player_cpu = pl_work(0)->cfg.cpu_pilot;
        seen.partner_cpu = pl_work(1)->cfg.cpu_pilot;
        seen.partner_level = pl_work(1)->em.level_offset;
    }
    if (row3 == 3 && Sys->cpu_alive[1] > 0) seen.barrier_updates++;
    if (row3 > 3 && !seen.passed_at) seen.passed_at = s32(update);
    if (Sys->result && !seen.result) {
        seen.result = Sys->result;
        seen.won_at = s32(update);
    }
}

}  // namespace

TEST(CampaignMissionRun, Mission10WavesBarriersRadioAndTheWin) {
    seen = Seen{};
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = mission_10_sortie;
    // Three kills (75 each in the campaign) empty the enemy gauge.
    c.gauge_now[1] = 225;
    std::string script;
    for (int f = 300; f < 1400; f += 6) script += std::to_string(f) + " 1 square\n";
    c.script = script;
    constexpr u32 kUpdates = 1300;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [] { scripted_shot_hits(); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               look(k);
                               KX_TRACE("  %s", list_state().c_str());
                           }});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> kept = campaign_test::mission_trace(h.trace, kMissionTrace);
    // The enemy leader's line: speaker 2, the face of its speaker set.
    const std::string leader_line = "kx1st radio list 1 speaker 2 face " +
                                    std::to_string(mi_pilot_type_tbl[MisnConvTblR[10].speaker_set][1]) +
                                    " line 4 channel 1 face window";
    bool radio_of_the_leader = false;
    for (const std::string& l : kept) radio_of_the_leader |= l.find(leader_line) != std::string::npos;
    h.stop();
    // The player is the human of the local slot, the partner a CPU unit on
    // the AI level of its grade.
    EXPECT_EQ(seen.player_cpu, 0);
    EXPECT_EQ(seen.partner_cpu, 1);
    EXPECT_EQ(seen.partner_level, 20);
    // The first wave's barrier held while a unit of it lived, then let the
    // radio line and the second wave follow.
    EXPECT_GT(seen.barrier_updates, 300);
    EXPECT_GT(seen.passed_at, 0);
    EXPECT_TRUE(radio_of_the_leader);
    // The third kill empties the enemy gauge: the mission is won.
    EXPECT_EQ(seen.result, 1);
    EXPECT_GT(seen.won_at, seen.passed_at);
    EXPECT_EQ(OneWork.clear_outcome, 1);
    if (!harness_compare_trace(kept, "mission10", "frontend/campaign/missions")) GTEST_SKIP() << "baseline written";
}

// Mission 20: the speakers muted, then unmuted; a unit that leaves for a
// stage point after its count-down, one that leaves at half its vital; the
// loop of small enemies runs on; held out to the end of the clock, it is won.
TEST(CampaignMissionRun, Mission20RetreatsLoopAndTheClock) {
    HarnessConfig c;
    c.stage = 1;
    c.game_kind = 2;
    c.before_loads = mission_20_sortie;
    std::string script;
    for (int f = 400; f < 700; f += 6) script += std::to_string(f) + " 1 square\n";
    c.script = script;
    constexpr u32 kUpdates = 1500;
    s32 muted_at = 0, unmuted_at = 0, result = 0;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [] { scripted_shot_hits(); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k, &muted_at, &unmuted_at, &result] {
                               if (Sys2->voice_mute[0] && !muted_at) muted_at = s32(k);
                               if (muted_at && !Sys2->voice_mute[0] && !unmuted_at) unmuted_at = s32(k);
                               if (Sys->result && !result) result = Sys->result;
                               KX_TRACE("  %s", list_state().c_str());
                           }});
    }
    // The clock runs out at update 1400.
    c.calls.push_back({1399, HarnessPoint::kUpdateStart, [] { Sys->time_frames = 1; }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> kept = campaign_test::mission_trace(h.trace, kMissionTrace);
    s32 zako = 0;
    for (const std::string& l : kept) zako += l.find("kx1st zako") != std::string::npos ? 1 : 0;
    h.stop();
    EXPECT_GT(muted_at, 0);
    EXPECT_GT(unmuted_at, muted_at + 240);
    EXPECT_GE(zako, 3);   // the loop brought its rows again
    EXPECT_EQ(result, 1);
    if (!harness_compare_trace(kept, "mission20", "frontend/campaign/missions")) GTEST_SKIP() << "baseline written";
}
