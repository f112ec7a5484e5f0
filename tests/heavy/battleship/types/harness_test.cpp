// End to end in the battle-update harness: a battleship of type 0x30 in slot
// 1, placed as the mission spawner writes it (scenario, speaker, campaign
// row, mission flag), beside a mech of the other side in slot 0. Each update
// adds the ship's driver and turret state to the trace.
#include <string>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"
#include "unit/pl_work.h"

namespace {

int harness_count(const std::vector<std::string>& t, const char* part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}

void trace_slot(int slot) {
    PlWork* u = pl_work(slot);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    KX_TRACE("  bs phase %d step %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spin %d/%d/%d spd %.3f dy %.3f mask %08x "
             "layout %d centre %.2f/%.2f/%.2f vital %d",
             o.phase, o.step, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0]),
             unsigned(o.ang[1]), unsigned(o.ang[2]), spin_x(u), spin_y(u), spin_z(u), double(o.speed),
             double(o.vec[1]), u->part_bits, bs_work(u)->layout, double(Sys->space_centre[0]),
             double(Sys->space_centre[1]), double(Sys->space_centre[2]), o.vital);
    if (u->cfg.unit_type == 0x30) {
        const Bs30Work* w = bs_type_work<Bs30Work>(u);
        KX_TRACE("  bs30 state %d/%d/%d/%d/%d wait %d/%d/%d/%d/%d aim %04x/%04x/%04x nodes %04x/%04x/%04x/%04x/%04x "
                 "wp %d climb %d",
                 w->tur_state[0], w->tur_state[1], w->tur_state[2], w->tur_state[3], w->tur_state[4], w->tur_wait[0],
                 w->tur_wait[1], w->tur_wait[2], w->tur_wait[3], w->tur_wait[4], unsigned(w->tur_aim[0]),
                 unsigned(w->tur_aim[1]), unsigned(w->tur_aim[2]), unsigned(u->node_ang[9][1]),
                 unsigned(u->node_ang[11][1]), unsigned(u->node_ang[13][1]), unsigned(u->node_ang[15][1]),
                 unsigned(u->node_ang[17][1]), w->route.wp_index, w->route.climb_step);
    } else if (u->cfg.unit_type == 0x31) {
        const Bs31Work* w = bs_type_work<Bs31Work>(u);
        KX_TRACE("  bs31 wp %d climb %d gun %d/%d/%d wait %d stop %d escape %d/%d", w->route.wp_index,
                 w->route.climb_step, w->tur_state, w->tur_cool, w->shot_count, w->tur_wait, w->stop_wait,
                 w->escape_on, w->escape_step);
    } else if (u->cfg.unit_type == 0x32) {
        const Bs32Work* w = bs_type_work<Bs32Work>(u);
        KX_TRACE("  bs32 state %d/%d/%d/%d wait %d/%d/%d/%d yaw %04x/%04x/%04x elev %04x/%04x/%04x wp %d stop %d "
                 "dust %d/%d/%d/%d",
                 w->tur_state[0], w->tur_state[1], w->tur_state[2], w->tur_state[3], w->tur_wait[0], w->tur_wait[1],
                 w->tur_wait[2], w->tur_wait[3], unsigned(u->node_ang[1][1]), unsigned(u->node_ang[5][1]),
                 unsigned(u->node_ang[3][1]), unsigned(u->node_ang[2][2]), unsigned(u->node_ang[6][2]),
                 unsigned(u->node_ang[4][2]), w->route.wp_index, w->stop_wait, w->dust_wait[0], w->dust_wait[1],
                 w->dust_wait[2], w->dust_wait[3]);
    } else if (u->cfg.unit_type == 0x33) {
        const Bs33Work* w = bs_type_work<Bs33Work>(u);
        KX_TRACE("  bs33 wp %d climb %d shots %d wait %d rotors %04x/%04x/%04x", w->route.wp_index,
                 w->route.climb_step, w->shot_count, w->tur_wait, unsigned(u->node_ang[1][1]),
                 unsigned(u->node_ang[5][1]), unsigned(u->node_ang[9][1]));
    }
}

void trace_ship() { trace_slot(1); }

class ShipHarness : public ::testing::TestWithParam<ShipRun> {};

TEST_P(ShipHarness, GoldenTraceAndFrames) {
    const ShipRun& r = GetParam();
    g_ship_clear_escapes = r.campaign;
    const std::vector<std::string> t = ship_run(r, ship_config(r, 0, trace_ship));
    if (r.campaign) {
        // It crossed the area and left it (one escape), then left the field at
        // its final waypoint and was erased.
        EXPECT_EQ(OneWork.target_escaped[0], 1);
        EXPECT_NE(pl_work(1)->obj.alive, 1);
        EXPECT_EQ(harness_count(t, "bs escape slot 1 out"), 1);
        EXPECT_EQ(harness_count(t, "bs31 slot 1 leaves at waypoint 6"), 1);
    } else {
        EXPECT_EQ(pl_work(1)->obj.phase, PHASE_MAIN);
    }
    if (!harness_compare_trace(t, r.name, "heavy/battleship/types")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Ships, ShipHarness,
                         ::testing::Values(ShipRun{"s30_sc0", 0x30, 0, 420, {60, 400}, {968, 60, 1100}, 0, true},
                                           ShipRun{"s30_sc7", 0x30, 7, 320, {300}, {900, 400, 300}, 0},
                                           ShipRun{"s31_sc1", 0x31, 1, 320, {200}, {968, 150, 1000}, 0, true},
                                           ShipRun{"s32_sc1", 0x32, 1, 320, {200}, {1200, 10, 1200}, 0x4000, true},
                                           ShipRun{"s33_sc0", 0x33, 0, 320, {200}, {968, 120, 1000}, 0, true},
                                           // In the campaign from waypoint 2 of route 7 (spawn_param 2).
                                           ShipRun{"s31_sc7_camp", 0x31, 7, 2100, {}, {727, 190, 1035}, 0, false, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the other scenarios of 0x30, four ships to a run (slots 1 to 4, side
// 0) beside the mech of side 1 in slot 0: standing in both turret layouts,
// riding with the battle centre that another carries, cruising to the centre
// and then carrying it, holding it, and layout 0 (without turrets). Each update traces every ship; a
// frame from above after the last update.

struct Ships30Run {
    const char* name;
    s8 scenario[4];   // -2: the slot stays empty
    f32 at[4][3];
    s32 yaw[4];
    u32 updates;
    bool space = false;   // on space stage 12, whose battle centre follows the units
};
const Ships30Run* g_ships30 = nullptr;

void ships30_place() {
    for (int k = 0; k < 4; k++) {
        if (g_ships30->scenario[k] == -2) continue;
        PlWork* u = pl_work(1 + k);
        u->obj.type = u8(g_ships30->scenario[k]);
        u->cfg.speaker = -1;
        u->cfg.weapon_level = 0;
        u->obj.mission_unit = 0;
        u->cfg.app_mode = 0;
        for (int i = 0; i < 3; i++) u->obj.pos[i] = g_ships30->at[k][i];
        u->obj.pos[3] = 1.0f;
        u->obj.ang[1] = g_ships30->yaw[k];
        u->obj.phase = PHASE_INIT;
    }
}

void ships30_trace() {
    for (int k = 0; k < 4; k++) {
        if (g_ships30->scenario[k] == -2) continue;
        KX_TRACE("  ship %d scenario %d", 1 + k, g_ships30->scenario[k]);
        trace_slot(1 + k);
    }
}

// Above the ships' middle, looking down on all four.
void ships30_view() {
    f32 mid[3] = {0, 0, 0};
    int n = 0;
    for (int k = 0; k < 4; k++) {
        if (g_ships30->scenario[k] == -2) continue;
        for (int i = 0; i < 3; i++) mid[i] += pl_work(1 + k)->obj.pos[i];
        n++;
    }
    for (f32& v : mid) v /= f32(n);
    kxtest::set_camera_clear(mid, 0.0f, 420.0f, -260.0f);
}

class ShipHarness30 : public ::testing::TestWithParam<Ships30Run> {};

TEST_P(ShipHarness30, GoldenTraceAndFrame) {
    const Ships30Run& r = GetParam();
    g_ships30 = &r;
    HarnessConfig c;
    c.stage = r.space ? 12 : 0;
    c.space = r.space;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 1, 0};
    for (int k = 0; k < 4; k++)
        if (r.scenario[k] != -2) c.units[1 + k] = {0x30, 0, 0, 0, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, ships30_place});
    // A stand-by prop (scenario -1) shows its display at step 2, which the
    // stand-by scene's script sets once the prop is up.
    c.calls.push_back({2, HarnessPoint::kUpdateStart, [] {
                           for (int k = 0; k < 4; k++)
                               if (g_ships30->scenario[k] == -1) pl_work(1 + k)->obj.step = 2;
                       }});
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, ships30_trace});
    c.calls.push_back({r.updates, HarnessPoint::kUpdateEnd, ships30_view});
    BattleHarness h;
    h.start(c);
    h.run_updates(r.updates);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/types", (std::string(r.name) + "_" + std::to_string(r.updates)).c_str());
    const std::vector<std::string> t = h.trace;
    h.stop();
    for (int k = 0; k < 4; k++) {
        if (r.scenario[k] == -2) continue;
        PlWork* u = pl_work(1 + k);
        EXPECT_EQ(u->obj.phase, PHASE_MAIN) << "slot " << 1 + k;
        // Layout by scenario: 1 for 1, 2, 4 and 12; 2 for 3, 5, 6, 8, 9 and
        // 11; 0 (no turret objects) for 10; 3 for the stand-by prop off
        // stage 9.
        const s8 sc = r.scenario[k];
        const int layout = sc == -1 ? 3 : sc == 10 ? 0 : (sc == 1 || sc == 2 || sc == 4 || sc == 12) ? 1 : 2;
        EXPECT_EQ(bs_work(u)->layout, layout) << "scenario " << int(sc);
        // The engine loop of scenarios 4 to 8, 11 and 12.
        const bool engine = (sc >= 4 && sc <= 8) || sc == 11 || sc == 12;
        EXPECT_EQ(harness_count(t, ("bs loop start slot " + std::to_string(1 + k) + " loop 10").c_str()), engine ? 1 : 0)
            << "scenario " << int(sc);
        const f32* c = Sys->space_centre;
        if (sc >= 4 && sc <= 6) {
            // Still at its place relative to the centre (space stage 12's
            // centre, 968, 0, 968, at the set-up).
            EXPECT_FLOAT_EQ(u->obj.pos[0] - c[0], r.at[k][0] - 968.0f) << "scenario " << int(sc);
            EXPECT_FLOAT_EQ(u->obj.pos[2] - c[2], r.at[k][2] - 968.0f) << "scenario " << int(sc);
        }
        if (sc == 8 || sc == 11) {
            for (int i = 0; i < 3; i++) EXPECT_EQ(c[i], u->obj.pos[i]) << "scenario " << int(sc);
        }
        if (sc == 8) {
            EXPECT_EQ(harness_count(t, "bs30 slot 1 carries the centre"), 1);
        }
        if (sc == 8 || sc == 11 || sc == 12) {
            EXPECT_EQ(Sys->centre_hold, 1);
        }
        if (sc == -1) {
            // Beam pairs every 91 updates, missile pairs every 121, from the
            // first update of the display.
            std::vector<int> beams, missiles;
            int update = 0;
            const std::string b = "bs30 standby slot " + std::to_string(1 + k) + " beams 0";
            const std::string m = "bs30 standby slot " + std::to_string(1 + k) + " missiles 0";
            for (const std::string& l : t) {
                if (l.rfind("update ", 0) == 0) update = std::stoi(l.substr(7));
                if (l.find(b) != std::string::npos) beams.push_back(update);
                if (l.find(m) != std::string::npos) missiles.push_back(update);
            }
            EXPECT_EQ(beams, (std::vector<int>{2, 93, 184}));
            EXPECT_EQ(missiles, (std::vector<int>{2, 123}));
        }
    }
    if (r.space) {
        EXPECT_GT(Sys->space_centre[2], 968.0f + 20.0f);   // carried on by scenario 11
    }
    if (!harness_compare_trace(t, r.name, "heavy/battleship/types")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(
    Ships30, ShipHarness30,
    ::testing::Values(
        // Standing: layout 1 (1, 2) and layout 2 (3, 9).
        Ships30Run{"s30_stand", {1, 2, 3, 9}, {{818, 60, 1000}, {1118, 60, 1000}, {818, 60, 800}, {1118, 60, 800}}, {}, 150},
        // In space: 11 cruises from the battle centre at 0.15, carrying it;
        // 4, 5 and 6 ride with it at their offsets, engines on.
        Ships30Run{"s30_ride_space", {11, 4, 5, 6}, {{968, 0, 968}, {818, 0, 1100}, {1118, 0, 1100}, {818, 0, 850}}, {}, 150, true},
        // Cruising to the centre from outside the widened area at 3.0, then
        // carrying it once it has covered its start distance.
        Ships30Run{"s30_cruise8", {8, -2, -2, -2}, {{968, 60, 1700}}, {0x8000}, 260},
        // 12 stands holding the centre, engine on; 10 stands without
        // turrets; a stand-by prop (-1) shows its display.
        Ships30Run{"s30_hold", {12, 10, -1, -2}, {{968, 60, 1000}, {1200, 60, 800}, {700, 60, 800}}, {}, 200}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
