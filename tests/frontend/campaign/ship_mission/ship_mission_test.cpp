// Battleships brought into campaign battles by the missions' own event rows:
// every ship row of the placement data through the real row handler, and one
// mission run end to end (the mission set-up at the hangar exit, the event
// step of the battle body placing the ship, the ship crossing the area and
// leaving it as a mission unit).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_tbl.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_kx_set1st.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"

namespace {

KxDataRec player_unit() {
    KxDataRec e{};
    e.type = 0x00;
    e.pilot_grade = 1;
    e.vital_max = e.vital = 1000;
    e.pilot_sel = 1;
    return e;
}

// What the map and the hangar leave before the hangar exit: the faction, the
// mission and the player's unit, then the mission set-up.
void sortie(s8 faction, s16 mission) {
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.faction = faction;
    OneWork.mission_no = mission;
    OneWork.unit_list[0] = player_unit();
    OneWork.unit_list[1].type = 41;
    OneWork.unit_count = 1;
    EmKxSet1stInit();
}

bool is_unit_row(const EmKx1stRow& r) {
    return r.kind != -1 && r.kind != 127 && r.kind != 126 && r.until != -1 && r.delay != 32767;
}

struct ShipRow {
    s8 faction;
    s16 mission;
    s32 list;
    EmKx1stRow row;
};

// Every unit row of every mission scene that brings in a battleship.
std::vector<ShipRow> ship_rows() {
    std::vector<ShipRow> v;
    for (s8 f = 0; f < 2; f++) {
        const MisnConvRec* tbl = f ? MisnConvTblZ : MisnConvTblR;
        const s32 n = f ? kMissionsZ : kMissionsR;
        for (s32 m = 0; m < n; m++) {
            const MisnConvRec& c = tbl[m];
            if (c.stage >= kKx1stStages || c.scene >= Kx1stSceneCount[f][c.stage]) continue;
            for (s32 k = 0; k < 4; k++) {
                const EmKx1stRow* l = (f ? Kx1stSetTblZ : Kx1stSetTblR)[c.stage][c.scene][k];
                for (; l->delay >= 0 && l->delay != 32767; l++)
                    if (is_unit_row(*l) && (l->b8 & 63) >= 0x30) v.push_back({f, s16(m), k, *l});
            }
        }
    }
    return v;
}

class ShipRows : public OpponentsTest {};

// Each ship row places its ship through the row handler as a mission unit of
// its type's side, with its scenario, speaker, start waypoint
// and campaign row, on a row of the start vitals that is not 0 (a ship on a
// zero vital would sink at once). Together the rows bring in every scenario
// of 0x30 to 0x33 and every later one that runs the escape machine.
TEST_F(ShipRows, EveryShipRowPlacesItsScenarioAsAMissionUnit) {
    const std::vector<ShipRow> rows = ship_rows();
    std::vector<std::pair<s32, s32>> placed;
    for (const ShipRow& s : rows) {
        SetUp();
        Sys2->game_kind = 2;
        Sys2->local_slot = 0;
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        const s32 type = s.row.b8 & 63, camp = s.row.b9 & 15, scenario = s.row.b14 & 15;
        const std::string what = "faction " + std::to_string(s.faction) + " mission " + std::to_string(s.mission);
        ASSERT_LE(type, 0x3d) << what;
        EXPECT_NE(BsVitalTbl1[type - 0x30][camp], 0) << what;
        sortie(s.faction, s.mission);
        // The row's list waits its delay, then the ship comes in.
        for (s32 k = 0; k < 60 * s.row.delay + 1; k++) EmKxSet1stMove();
        PlWork* u = nullptr;
        for (s32 i = 0; i < kPlayerWorkCount; i++)
            if (pl_work(i)->obj.alive == 1 && pl_work(i)->obj.kind == OBJ_BATTLESHIP) u = pl_work(i);
        ASSERT_NE(u, nullptr) << what;
        // The list of the type's own side (the ship's set-up takes its side
        // from its type, and gives its count back to that side).
        const s32 side = BsParamData[type - 0x30].team;
        EXPECT_EQ(s.list & 1, side) << what;
        EXPECT_EQ(u->cfg.unit_type, type) << what;
        EXPECT_EQ(u->cfg.team, side) << what;
        EXPECT_EQ(s8(u->obj.type), scenario) << what;
        EXPECT_EQ(u->cfg.weapon_level, camp) << what;
        EXPECT_EQ(u->cfg.app_mode, s.row.b13 & 15) << what;
        EXPECT_EQ(u->cfg.speaker, (s.row.b14 >> 4) - 1) << what;
        EXPECT_EQ(u->obj.mission_unit, 1) << what;
        EXPECT_EQ(Sys2->extra_alive[side], 1) << what;
        EXPECT_EQ(Sys->cpu_alive[side], 0) << what;
        EXPECT_FLOAT_EQ(u->obj.pos[0], s.row.pos[0]) << what;
        EXPECT_EQ(u->obj.ang[1], (s32(s.row.yaw) * 256) & 0xffff) << what;
        placed.push_back({type, scenario});
    }
    // Every scenario of 0x30 to 0x33; the scenarios of the later types that
    // run the escape machine in the campaign.
    std::vector<std::pair<s32, s32>> wanted;
    for (s32 sc = 0; sc <= 12; sc++) wanted.push_back({0x30, sc});
    for (s32 sc = 0; sc <= 10; sc++) wanted.push_back({0x31, sc});
    for (s32 sc = 0; sc <= 1; sc++) wanted.push_back({0x32, sc});
    for (s32 sc = 0; sc <= 2; sc++) wanted.push_back({0x33, sc});
    for (const auto& l : {std::pair<s32, s32>{0x34, 2}, {0x34, 3}, {0x35, 3}, {0x35, 4}, {0x36, 2}, {0x36, 3},
                          {0x36, 4}, {0x36, 6}, {0x38, 2}, {0x38, 3}, {0x38, 5}, {0x38, 7}, {0x39, 2}, {0x39, 3},
                          {0x39, 4}, {0x39, 8}, {0x3b, 2}, {0x3c, 0}, {0x3d, 1}})
        wanted.push_back(l);
    for (const auto& l : wanted) {
        bool found = false;
        for (const auto& p : placed) found |= p == l;
        EXPECT_TRUE(found) << "type " << std::hex << l.first << " scenario " << l.second;
    }
}

// ---- faction 0's mission 26 end to end ----------------------------------------------------------

PlWork* the_ship() {
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive == 1 && u->obj.kind == OBJ_BATTLESHIP) return u;
    }
    return nullptr;
}

struct Seen {
    s32 placed_at = 0, slot = -1, escaped_at = 0;
    s32 scenario = -1, speaker = -2, camp = -1, spawn = -1, mission_unit = -1, vital = -1, extra = -1;
};
Seen seen;

void trace_state(u32 update) {
    PlWork* u = the_ship();
    char line[320];
    if (u) {
        const ObjWork& o = u->obj;
        const Bs31Work* w = bs_type_work<Bs31Work>(u);
        if (!seen.placed_at) {
            seen.placed_at = s32(update);
            seen.slot = u->cfg.slot;
            seen.scenario = s8(o.type);
            seen.speaker = u->cfg.speaker;
            seen.camp = u->cfg.weapon_level;
            seen.spawn = u->cfg.app_mode;
            seen.mission_unit = o.mission_unit;
        }
        if (o.phase == PHASE_MAIN) seen.vital = o.vital;
        std::snprintf(line, sizeof line,
                      "ship slot %d phase %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spd %.3f wp %d escape %d/%d vital %d",
                      u->cfg.slot, o.phase, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0] & 0xffff),
                      unsigned(o.ang[1] & 0xffff), unsigned(o.ang[2] & 0xffff), double(o.speed), w->route.wp_index,
                      w->escape_on, w->escape_step, o.vital);
        if (OneWork.target_escaped[o.team & 1] && !seen.escaped_at) {
            seen.escaped_at = s32(update);
            seen.extra = Sys2->extra_alive[o.team & 1];
        }
    } else {
        std::snprintf(line, sizeof line, "ship none");
    }
    std::string s = line;
    std::snprintf(line, sizeof line, " | cpu %d/%d extra %d/%d escaped %d/%d result %d", Sys->cpu_alive[0],
                  Sys->cpu_alive[1], Sys2->extra_alive[0], Sys2->extra_alive[1], OneWork.target_escaped[0],
                  OneWork.target_escaped[1], Sys->result);
    KX_TRACE("%s%s", s.c_str(), line);
}

// The camera beside the ship, far enough back for the whole hull.
void ship_view() {
    const PlWork* u = the_ship();
    if (!u) return;
    kxtest::set_camera_clear(u->obj.pos, 90.0f, 40.0f, 60.0f);
}

TEST(ShipMission, Mission26BringsInTheCraftThatCrossesTheAreaAndLeavesIt) {
    seen = Seen{};
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = [] {
        sortie(0, 26);
        Sys->entry_mask = 1;
        Sys->side_humans[0] = 1;
    };
    // The sides' gauges stand full: the battle is not decided by a gauge
    // while the craft is on its way.
    c.gauge_now[0] = c.gauge_now[1] = 1000;
    constexpr u32 kUpdates = 200, kFrameAt = 150;
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] { trace_state(k); }});
    c.calls.push_back({kFrameAt, HarnessPoint::kUpdateEnd, ship_view});
    BattleHarness h;
    h.start(c);
    h.run_updates(kFrameAt);
    kx_golden_compare(h.shown_after_next_frame(), "frontend/campaign/ship_mission", "mission26_ship");
    h.run_updates(kUpdates);
    std::vector<std::string> kept;
    for (const std::string& l : h.trace) {
        if (l.rfind("update", 0) == 0 || l.rfind("  ship", 0) == 0 || l.find("kx1st") != std::string::npos ||
            l.find("EmKxSet1stInit") != std::string::npos || l.rfind("  bs", 0) == 0)
            kept.push_back(l);
    }
    h.stop();
    // The row's list waited its second, then the row handler placed the
    // craft of scenario 7 from waypoint 4 as a mission unit of its side.
    EXPECT_GE(seen.placed_at, 60);
    EXPECT_LE(seen.placed_at, 62);
    EXPECT_EQ(seen.slot, 1);
    EXPECT_EQ(seen.scenario, 7);
    EXPECT_EQ(seen.speaker, 2);
    EXPECT_EQ(seen.camp, 0);
    EXPECT_EQ(seen.spawn, 4);
    EXPECT_EQ(seen.mission_unit, 1);
    EXPECT_EQ(seen.vital, BsVitalTbl1[1][0]);
    // Out of the area it counted one escape of its side (the escape machine
    // runs for mission units only), while it still holds its extra count
    // until it leaves the field at its last waypoint; the mission (an escort:
    // won when an own target escapes) is won by that escape.
    EXPECT_GT(seen.escaped_at, seen.placed_at);
    EXPECT_EQ(OneWork.target_escaped[0], 1);
    EXPECT_EQ(seen.extra, 1);
    EXPECT_EQ(Sys->cpu_alive[0], 0);
    EXPECT_EQ(Sys->result, 1);
    EXPECT_EQ(OneWork.clear_outcome, 1);
    EXPECT_EQ(OneWork.clear_cond, 2);
    if (!harness_compare_trace(kept, "mission26", "frontend/campaign/ship_mission")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
