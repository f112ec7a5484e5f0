// End to end in the battle-update harness: battleships of types 0x34 to
// 0x3d in slot 1, placed as the mission spawner writes them, beside a mech of
// the other side in slot 0. Each update adds the ship's pose, parts, area
// centre, escapes and every weapon's state, wait, aim and node angles.
#include <string>
#include <utility>
#include <vector>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"
#include "opponents/em_ai.h"
#include "unit/pl_work.h"

namespace {

// Writes two trace lines: an entry k:state/wait/cool/shots for each of the first n weapons, then
// the node angles. W is the work struct of whichever type the caller picked; it must hold
// tur_state, tur_wait, tur_cool and shot_count as arrays of at least n entries.
template <class W>
void trace_weapons(const char* tag, const PlWork* u, const W* w, int n) {
    // Two leading spaces here, while the readers below look for four at the start of a stored line
    // ("    bs34 0:"), so a change of indentation has to be made on both sides.
    std::string s = "  ";
    s += tag;
    char b[96];
    for (int k = 0; k < n; k++) {
        std::snprintf(b, sizeof b, " %d:%d/%d/%d/%d", k, w->tur_state[k], w->tur_wait[k], w->tur_cool[k],
                      w->shot_count[k]);
        s += b;
    }
    KX_TRACE("%s", s.c_str());
    s = "  nodes";
    // Node 0 is never listed, and a node whose three angles are all zero is left out, so the
    // entries carry their index and the line grows as nodes start to turn.
    for (int k = 1; k < 32; k++) {
        if (!u->node_ang[k][0] && !u->node_ang[k][1] && !u->node_ang[k][2]) continue;
        // The mask keeps the low 16 bits, one full turn: an angle of -1 prints as ffff, and
        // 0x14000 prints as 4000.
        std::snprintf(b, sizeof b, " %d:%04x/%04x/%04x", k, unsigned(u->node_ang[k][0] & 0xffff),
                      unsigned(u->node_ang[k][1] & 0xffff), unsigned(u->node_ang[k][2] & 0xffff));
        s += b;
    }
    KX_TRACE("%s", s.c_str());
}

// The hook that ship_config calls at the end of each traced update. It writes the common pose line
// first, then a line for the ship's type, then its weapons through trace_weapons, reading slot 1,
// where ship_place puts the ship.
void trace_ship() {
    PlWork* u = pl_work(1);
    // A ship that is gone adds no lines for that update. The readers below take the nth pose line
    // as update n, which holds only while the ship lives through the whole run; their size checks
    // catch a shortfall.
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    // per_update finds its values by the labels in this line, so "pos", "spd" and "escaped" must
    // keep their names and the spaces around them. The decimals matter too: the speed is read back
    // with three, the place with two.
    KX_TRACE("  bs phase %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spin %d/%d/%d spd %.3f dy %.3f mask %08x "
             "centre %.2f/%.2f/%.2f escaped %d/%d vital %d",
             o.phase, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0]), unsigned(o.ang[1]),
             unsigned(o.ang[2]), spin_x(u), spin_y(u), spin_z(u), double(o.speed), double(o.vec[1]), u->part_bits,
             double(Sys->space_centre[0]), double(Sys->space_centre[1]), double(Sys->space_centre[2]),
             OneWork.target_escaped[0], OneWork.target_escaped[1], o.vital);
    // The unit type decides which struct the ship's work area is read as, so each branch must name
    // the struct of its own type. A type without a branch gets the pose line alone.
    if (u->cfg.unit_type == 0x34) {
        const Bs34Work* w = bs_type_work<Bs34Work>(u);
        KX_TRACE("  bs34 wp %d climb %d escape %d travelled %.2f", w->route.wp_index, w->route.climb_step,
                 w->escape_step, double(w->travelled));
        trace_weapons("bs34", u, w, kBs34Turrets);
    } else if (u->cfg.unit_type == 0x35) {
        const Bs35Work* w = bs_type_work<Bs35Work>(u);
        KX_TRACE("  bs35 wp %d climb %d escape %d travelled %.2f banks %d/%d", w->route.wp_index,
                 w->route.climb_step, w->escape_step, double(w->travelled), w->launcher[12], w->launcher[13]);
        trace_weapons("bs35", u, w, kBs35Weapons);
    } else if (u->cfg.unit_type == 0x36) {
        const Bs36Work* w = bs_type_work<Bs36Work>(u);
        KX_TRACE("  bs36 wp %d climb %d loop %d escape %d layout %d bay %d", w->route.wp_index, w->route.climb_step,
                 w->loop_count, w->escape_step, bs_work(u)->layout, w->launcher[3]);
        trace_weapons("bs36", u, w, 4);
    } else if (u->cfg.unit_type == 0x37) {
        const Bs37Work* w = bs_type_work<Bs37Work>(u);
        KX_TRACE("  bs37 wp %d hover %.2f stop %d spray %d/%d/%d/%d", w->route.wp_index, double(w->hover_height),
                 w->stop_wait, w->smoke_timer[0], w->smoke_timer[1], w->smoke_timer[2], w->smoke_timer[3]);
        trace_weapons("bs37", u, w, 3);
    } else if (u->cfg.unit_type == 0x38) {
        const Bs38Work* w = bs_type_work<Bs38Work>(u);
        const BsTravel& t = w->travel;
        KX_TRACE("  bs38 wp %d climb %d stop %d modes %d/%d/%d carry %d travelled %.2f escape %d thrust %d",
                 w->route.wp_index, w->route.climb_step, w->stop_wait, t.route_on, t.cruise_on, t.ride_centre,
                 t.carry_centre, double(t.travelled), t.escape_step, u->obj.boost_count);
        trace_weapons("bs38", u, w, 7);
    } else if (u->cfg.unit_type == 0x39 || u->cfg.unit_type == 0x3b) {
        // Types 0x39 and 0x3b share one work struct, so both are traced under the bs39 tag.
        const Bs39Work* w = bs_type_work<Bs39Work>(u);
        const BsTravel& t = w->travel;
        KX_TRACE("  bs39 wp %d climb %d modes %d/%d/%d carry %d travelled %.2f escape %d rows %d/%d",
                 w->route.wp_index, w->route.climb_step, t.route_on, t.cruise_on, t.ride_centre, t.carry_centre,
                 double(t.travelled), t.escape_step, w->volley_row[3], w->volley_row[4]);
        trace_weapons("bs39", u, w, 5);
    } else if (u->cfg.unit_type == 0x3a) {
        trace_weapons("bs3a", u, bs_type_work<Bs3aWork>(u), 4);
    } else if (u->cfg.unit_type == 0x3c) {
        const Bs3cWork* w = bs_type_work<Bs3cWork>(u);
        const BsTravel& t = w->travel;
        KX_TRACE("  bs3c modes %d carry %d travelled %.2f escape %d tubes %d/%d", t.cruise_on, t.carry_centre,
                 double(t.travelled), t.escape_step, w->tube[2], w->tube[3]);
        trace_weapons("bs3c", u, w, 4);
    } else if (u->cfg.unit_type == 0x3d) {
        const Bs3dWork* w = bs_type_work<Bs3dWork>(u);
        // This type keeps a single shot_count for the whole ship, not one per weapon, so it cannot
        // go through trace_weapons. Its two turrets are written out here, and its node angles are
        // not traced.
        KX_TRACE("  bs3d wp %d climb %d stop %d escape %d states %d/%d waits %d/%d row %d salvo %d shots %d",
                 w->route.wp_index, w->route.climb_step, w->stop_wait, w->escape_step, w->tur_state[0],
                 w->tur_state[1], w->tur_wait[0], w->tur_wait[1], w->volley_row, w->salvo, w->shot_count);
    }
}

// Per update (from 1), the `field`s of the ship's "bs phase" line: "pos"
// gives X, "spd" the speed, "escaped" side 0's count.
std::vector<f32> per_update(const std::vector<std::string>& t, const char* field) {
    // The number is parsed from just after the label and stops at the first character that cannot
    // belong to it: "pos 968.00/60.00/1100.00" gives 968, and "escaped 1/0" gives 1. The field
    // must be a label present on the line, as a missing one is not detected here.
    std::vector<f32> v;
    const std::string key = std::string(" ") + field + " ";
    for (const std::string& l : t)
        if (l.find("    bs phase ") == 0) v.push_back(std::stof(l.substr(l.find(key) + key.size())));
    return v;
}
// Per update, turret k's (state, wait) from the "bs34 0:s/w/c/n ..." line.
std::vector<std::pair<int, int>> turret_per_update(const std::vector<std::string>& t, int k) {
    std::vector<std::pair<int, int>> v;
    // The space in front and the colon behind keep the numbers apart: " 1:" matches neither " 11:"
    // nor " 10:".
    const std::string key = " " + std::to_string(k) + ":";
    for (const std::string& l : t) {
        // Matching up to "0:" passes over the type's other line, "bs34 wp ...", which starts with
        // the same tag.
        if (l.find("    bs34 0:") != 0) continue;
        const size_t found = l.find(key);
        // One line without turret k empties the whole result, which the caller's size check then
        // reports.
        if (found == std::string::npos) return {};
        const size_t at = found + key.size();
        // For turret 12, " 12:0/719/0/0" gives state 0, as stoi stops at the slash, and wait 719
        // from behind the first slash.
        const int state = std::stoi(l.substr(at));
        const int wait = std::stoi(l.substr(l.find('/', at) + 1));
        v.emplace_back(state, wait);
    }
    return v;
}

// The carrier's searches: turret k first searches at update 60 k + 1 (its
// wait is reloaded then, or it takes a target); the waits of all 21 turrets
// after update 1 are 60 apart.
void expect_searches_sixty_apart(const std::vector<std::string>& t) {
    for (int k = 0; k < kBs34Turrets; k++) {
        const std::vector<std::pair<int, int>> v = turret_per_update(t, k);
        // Needs a run of more than 900 traced updates. A fatal failure leaves only this helper;
        // the test that called it goes on to its trace comparison.
        ASSERT_GT(v.size(), 900u) << "turret " << k;
        if (k > 0) {
            EXPECT_EQ(v[0].second, 60 * k - 1) << "turret " << k;   // after update 1
        }
        // Index of the first update in which the turret leaves state 0 or its wait rises instead
        // of counting down; 0 means none was seen. Index n is update n + 1: turret 1 stands at 59
        // after update 1 and should search at index 60, update 61.
        size_t first = 0;
        for (size_t n = 1; n < v.size() && !first; n++)
            if (v[n].first != 0 || v[n].second > v[n - 1].second) first = n;
        if (k == 0) {
            EXPECT_NE(v[0].first, 0);   // searched and found in update 1
        } else if (60 * k + 1 <= int(v.size())) {
            EXPECT_EQ(int(first) + 1, 60 * k + 1) << "turret " << k;
        }
    }
}

// The campaign runner: 0.15 while inside the area (widened by 250.0), one
// escape counted in the update it is 295.0 beyond the area's edge, then up
// to 3.0 by 0.025 an update, and on at 3.0. (A result holds the world under
// the finish camera for longer than this run; its slowing down is the
// fixture test's.)
void expect_runner(const std::vector<std::string>& t) {
    const std::vector<f32> x = per_update(t, "pos"), spd = per_update(t, "spd"), esc = per_update(t, "escaped");
    ASSERT_EQ(x.size(), 900u);
    // Index of the first update showing the escape; 0 stands for not found. A value of at least 1
    // also keeps x[out - 1] below inside the vector.
    size_t out = 0;
    for (size_t n = 0; n < esc.size() && !out; n++)
        if (esc[n] == 1.0f) out = n;
    ASSERT_NE(out, 0u);
    EXPECT_GE(x[out], kAreaHi + 295.0f);
    EXPECT_LT(x[out - 1], kAreaHi + 295.0f);
    for (size_t n = 0; n < out; n++) EXPECT_FLOAT_EQ(spd[n], 0.15f) << "update " << n + 1;
    for (size_t n = out; n < esc.size(); n++) EXPECT_EQ(esc[n], 1.0f) << "update " << n + 1;
    // Walks from the escape to the first update at full speed. The bound on the index ends the
    // walk at the last update if 3.0 is never reached, and the check after the loop then fails.
    size_t fast = out;
    while (fast + 1 < spd.size() && spd[fast] < 3.0f) {
        // Both speeds were rounded to three decimals in the trace, so their difference can be off
        // by about 0.001.
        EXPECT_NEAR(spd[fast + 1] - spd[fast], 0.025f, 1e-3f) << "update " << fast + 2;
        fast++;
    }
    EXPECT_EQ(spd[fast], 3.0f);
    // (3.0 - 0.15) / 0.025 is 114 updates of speeding up; the margin of 2 allows for which update
    // takes the first and the last step.
    EXPECT_NEAR(f32(fast - out), (3.0f - 0.15f) / 0.025f, 2.0f);
    for (size_t n = fast; n < spd.size(); n++) EXPECT_EQ(spd[n], 3.0f) << "update " << n + 1;
}

// Not built on BsTest: the BattleHarness inside ship_run sets the battle up, and the ship is in
// slot 1 with the mech in slot 0, where BsTest has its ship in slot 0.
class ShipHarness34 : public ::testing::TestWithParam<ShipRun> {};

TEST_P(ShipHarness34, GoldenTraceAndFrames) {
    const ShipRun& r = GetParam();
    // Must be set before ship_run, whose set-up call ship_place reads it. A count left by an
    // earlier run in the same process would otherwise show in the trace and spoil the runner's
    // count of one.
    g_ship_clear_escapes = true;
    const std::vector<std::string> t = ship_run(r, ship_config(r, r.type >= 0x36 ? 1 : 0, trace_ship));   // the side of the type's row
    // These checks read the globals after the harness has stopped, so they see the state of the
    // last update run, including the extra one for the ship's picture.
    if (r.stage == 9) {
        // The stage's centre moves; the ship carrying it set it to its place.
        EXPECT_EQ(Sys->class_flag, 1);
        EXPECT_EQ(Sys->space_centre[0], pl_work(1)->obj.pos[0]);
        EXPECT_EQ(Sys->space_centre[2], pl_work(1)->obj.pos[2]);
    }
    if (r.campaign && r.type == 0x34) {
        EXPECT_EQ(OneWork.target_escaped[0], 1);   // the runner: one escape counted
        expect_runner(t);
    }
    // Compared as a string, since == on the bare name would compare pointers. Of the 0x34 runs
    // only this one is long enough for the check: the runner has exactly 900 updates, the others
    // 300.
    if (std::string(r.name) == "s34_sc6") expect_searches_sixty_apart(t);
    // Comes last, so that a run that only writes its baseline has still gone through the checks
    // above.
    if (!harness_compare_trace(t, r.name, "heavy/battleship/types")) GTEST_SKIP() << "trace baseline written";
}

// The name serves as test name, trace baseline and picture prefix, so it must be unique and hold
// only letters, digits and underscores: scenario -1 is written "scm1". A yaw of 0x4000 is a
// quarter turn, heading along +x; 0x8000 heads along -z. After the yaw come ship_view, campaign,
// spawn and stage, in that order, so a row that sets the stage must spell out the three before it.
INSTANTIATE_TEST_SUITE_P(Ships, ShipHarness34,
                         ::testing::Values(ShipRun{"s34_sc6", 0x34, 6, 960, {200}, {968, 60, 1100}, 0x4000, true},
                                           // The runner in the campaign, placed inside the area widened by 250.0.
                                           ShipRun{"s34_sc2_camp", 0x34, 2, 900, {}, {1648, 60, 968}, 0x4000, false, true},
                                           ShipRun{"s34_sc0", 0x34, 0, 300, {}, {968, 1000, 700}, 0},
                                           ShipRun{"s34_sc4", 0x34, 4, 300, {}, {968, 60, 1100}, 0x4000},
                                           ShipRun{"s35_sc0", 0x35, 0, 400, {200}, {968, 100, 1100}, 0xc000, true},
                                           ShipRun{"s35_scm1", 0x35, -1, 300, {}, {968, 60, 1100}, 0x4000},
                                           ShipRun{"s36_sc5", 0x36, 5, 700, {300}, {1200, 140, 1200}, 0x8000, true},
                                           ShipRun{"s36_scm1", 0x36, -1, 120, {}, {968, 60, 1100}, 0x4000},
                                           ShipRun{"s37_sc0", 0x37, 0, 500, {250}, {968, 10, 1100}, 0x8000, true},
                                           ShipRun{"s37_sc1", 0x37, 1, 960, {}, {968, 10, 1100}, 0x8000},
                                           ShipRun{"s38_sc6", 0x38, 6, 600, {300}, {1340, 300, 1200}, 0, true},
                                           ShipRun{"s38_sc5", 0x38, 5, 400, {}, {200, 80, 968}, 0x4000},
                                           ShipRun{"s38_sc0", 0x38, 0, 700, {}, {968, 60, 1100}, 0x8000},
                                           ShipRun{"s39_sc5", 0x39, 5, 500, {250}, {580, 275, 270}, 0, true},
                                           ShipRun{"s39_sc0", 0x39, 0, 700, {}, {968, 60, 800}, 0x8000},
                                           ShipRun{"s3a_sc0", 0x3a, 0, 700, {300}, {700, 30, 530}, 0, true},
                                           ShipRun{"s3b_sc2", 0x3b, 2, 300, {}, {1212, 1089, 577}, 0, true},
                                           ShipRun{"s3c_sc1", 0x3c, 1, 700, {300}, {968, 60, 800}, 0x8000, true},
                                           ShipRun{"s3c_sc0", 0x3c, 0, 400, {}, {968, 60, 100}, 0},
                                           // On stage 9, whose battle centre moves: the centre it carries
                                           // is the area the others measure from.
                                           ShipRun{"s3c_sc0_st9", 0x3c, 0, 400, {}, {968, 60, 100}, 0, true, false, 0, 9},
                                           ShipRun{"s3d_sc0", 0x3d, 0, 700, {200}, {558, -55, 700}, 0x8000, true},
                                           // The same places in the campaign (campaign vitals, searches and
                                           // shells aimed at their targets, mission units).
                                           ShipRun{"s35_sc0_camp", 0x35, 0, 400, {}, {968, 100, 1100}, 0xc000, false, true},
                                           ShipRun{"s36_sc5_camp", 0x36, 5, 400, {}, {1200, 140, 1200}, 0x8000, false, true},
                                           ShipRun{"s37_sc0_camp", 0x37, 0, 400, {}, {968, 10, 1100}, 0x8000, false, true},
                                           ShipRun{"s38_sc6_camp", 0x38, 6, 400, {}, {1340, 300, 1200}, 0, false, true},
                                           ShipRun{"s39_sc5_camp", 0x39, 5, 400, {}, {580, 275, 270}, 0, false, true},
                                           ShipRun{"s3a_sc0_camp", 0x3a, 0, 400, {}, {700, 30, 530}, 0, false, true},
                                           ShipRun{"s3b_sc2_camp", 0x3b, 2, 300, {}, {1212, 1089, 577}, 0, false, true},
                                           ShipRun{"s3c_sc1_camp", 0x3c, 1, 400, {}, {968, 60, 800}, 0x8000, false, true},
                                           ShipRun{"s3d_sc0_camp", 0x3d, 0, 400, {}, {558, -55, 700}, 0x8000, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
