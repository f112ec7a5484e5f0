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
#include "tests/battleship/bs_fixture.h"
#include "unit/pl_work.h"

namespace {

// Counts the lines that contain the text, not its occurrences: the npos test adds 0 or 1 per line,
// so a line holding it twice still adds one.
int harness_count(const std::vector<std::string>& t, const char* part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}

// Each line written here ends up in the trace that is compared with the baseline, so changing a
// format, a precision or the order of the fields changes the comparison for every run that prints
// it.
void trace_ship() {
    PlWork* u = pl_work(1);
    // Once the ship is erased its slot adds no more lines, as happens in the campaign run.
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    KX_TRACE("  bs phase %d step %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spin %d/%d/%d spd %.3f dy %.3f mask %08x "
             "layout %d centre %.2f/%.2f/%.2f vital %d",
             o.phase, o.step, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0]),
             unsigned(o.ang[1]), unsigned(o.ang[2]), spin_x(u), spin_y(u), spin_z(u), double(o.speed),
             double(o.vec[1]), u->part_bits, bs_work(u)->layout, double(Sys->space_centre[0]),
             double(Sys->space_centre[1]), double(Sys->space_centre[2]), o.vital);
    // The unit type decides which struct the type work is read as, so test and template argument
    // must change together. A type outside 0x30 to 0x33 gets only the common line above.
    if (u->cfg.unit_type == 0x30) {
        const Bs30Work* w = bs_type_work<Bs30Work>(u);
        // Five states and five waits but only three aims; the five angles are axis 1 of the odd
        // nodes 9 to 17.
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
        // Yaw nodes go 1, 5, 3 and elevation nodes 2, 6, 4: each elevation node is its yaw node
        // plus one, so both groups must keep the same order for the columns to pair up.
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

class ShipHarness : public ::testing::TestWithParam<ShipRun> {};

TEST_P(ShipHarness, GoldenTraceAndFrames) {
    const ShipRun& r = GetParam();
    // Assigned for every row, before the run starts, so that a campaign row's setting does not
    // carry over into a later one.
    g_ship_clear_escapes = r.campaign;
    // The checks below read OneWork and slot 1 after the run has returned, so they depend on the
    // state it leaves behind.
    const std::vector<std::string> t = ship_run(r, ship_config(r, 0, trace_ship));
    if (r.campaign) {
        // It crossed the area and left it (one escape), then left the field at
        // its final waypoint and was erased.
        EXPECT_EQ(OneWork.target_escaped[0], 1);
        EXPECT_NE(pl_work(1)->obj.alive, 1);
        EXPECT_EQ(harness_count(t, "bs escape slot 1 out"), 1);
        // The text names type 0x31 and waypoint 6, so a campaign row with another type or last
        // waypoint needs its own expectation.
        EXPECT_EQ(harness_count(t, "bs31 slot 1 leaves at waypoint 6"), 1);
    } else {
        // The other rows must end with the ship still in its main phase; one that ran on until its
        // ship was erased would fail here.
        EXPECT_EQ(pl_work(1)->obj.phase, PHASE_MAIN);
    }
    // The expectations above have already run, so a failure among them still counts when a new
    // baseline turns this into a skip.
    if (!harness_compare_trace(t, r.name, "battleship")) GTEST_SKIP() << "trace baseline written";
}

// A row's name is both the test's suffix and its baseline's name, so it must be unique and made of
// letters, digits and underscores; renaming a row parts it from its stored trace.
INSTANTIATE_TEST_SUITE_P(Ships, ShipHarness,
                         ::testing::Values(ShipRun{"s30_sc0", 0x30, 0, 420, {60, 400}, {968, 60, 1100}, 0, true},
                                           ShipRun{"s30_sc7", 0x30, 7, 320, {300}, {900, 400, 300}, 0},
                                           ShipRun{"s31_sc1", 0x31, 1, 320, {200}, {968, 150, 1000}, 0, true},
                                           ShipRun{"s32_sc1", 0x32, 1, 320, {200}, {1200, 10, 1200}, 0x4000, true},
                                           ShipRun{"s33_sc0", 0x33, 0, 320, {200}, {968, 120, 1000}, 0, true},
                                           // In the campaign from waypoint 2 of route 7 (spawn_param 2).
                                           ShipRun{"s31_sc7_camp", 0x31, 7, 2100, {}, {727, 190, 1035}, 0, false, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
