// End to end in the battle-update harness, each run staged from a set state
// so that it is short: the land vehicle 0x32 (its stops, its drive over a
// ramp, its turrets and their parts, its halt after a result), the
// rotorcraft 0x33 (rotors, the six hung missiles, their blast with it) and
// the carrier 0x34 (its last broadside guns, its runner slowing after a
// result). A ship in slot 1 beside a mech of the other side in slot 0;
// golden per-update traces and a frame of the ship in most runs.
#include <cmath>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "tests/heavy/battleship/types/bs_fixture.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"

namespace {

PlWork* ship() { return pl_work(1); }
PlWork* mech() { return pl_work(0); }

// The mech at `dist` from the ship, `bearing` off its heading, at height `y`
// (the ground's by default).
void mech_at(s32 bearing, f32 dist, f32 y = 2.0f) {
    const ObjWork& s = ship()->obj;
    const s32 a = (s.ang[1] + bearing) & 0xffff;
    ObjWork& m = mech()->obj;
    m.pos[0] = s.pos[0] + dist * gSin(a);
    m.pos[1] = y;
    m.pos[2] = s.pos[2] + dist * gCos(a);
    for (int k = 0; k < 3; k++) m.old_pos[k] = m.pos[k];
}

// Per update: the ship's pose and, by type, its machines. 0x34's line lists
// all 21 turrets (state/wait/cool/shots).
void trace_ship() {
    PlWork* u = ship();
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    KX_TRACE("  bs phase %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spd %.3f mask %08x vital %d escaped %d "
             "clear %d freeze %d demo %d",
             o.phase, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0]),
             unsigned(o.ang[1]), unsigned(o.ang[2]), double(o.speed), u->part_bits, o.vital,
             OneWork.target_escaped[0], Sys->clear_step, Sys->freeze, Sys2->clear_demo);
    if (u->cfg.unit_type == 0x32) {
        const Bs32Work* w = bs_type_work<Bs32Work>(u);
        KX_TRACE("  bs32 state %d/%d/%d/%d wait %d/%d/%d/%d yaw %04x/%04x/%04x elev %04x/%04x/%04x aim %04x/%04x/%04x "
                 "eaim %04x/%04x/%04x wp %d stop %d dust %d/%d/%d/%d",
                 w->tur_state[0], w->tur_state[1], w->tur_state[2], w->tur_state[3], w->tur_wait[0], w->tur_wait[1],
                 w->tur_wait[2], w->tur_wait[3], unsigned(u->node_ang[1][1]), unsigned(u->node_ang[5][1]),
                 unsigned(u->node_ang[3][1]), unsigned(u->node_ang[2][2]), unsigned(u->node_ang[6][2]),
                 unsigned(u->node_ang[4][2]), unsigned(w->tur_aim[0]), unsigned(w->tur_aim[1]),
                 unsigned(w->tur_aim[2]), unsigned(w->elev_aim[0]), unsigned(w->elev_aim[1]),
                 unsigned(w->elev_aim[2]), w->route.wp_index, w->stop_wait, w->dust_wait[0], w->dust_wait[1],
                 w->dust_wait[2], w->dust_wait[3]);
    } else if (u->cfg.unit_type == 0x33) {
        const Bs33Work* w = bs_type_work<Bs33Work>(u);
        // A point's side of the craft's keel (+ starboard) and distance from
        // it: the pylon nodes' and each missile's in flight.
        const f32 s = gSin(o.ang[1] & 0xffff), c = gCos(o.ang[1] & 0xffff);
        auto lateral = [&](const f32* p) { return (p[0] - o.pos[0]) * c - (p[2] - o.pos[2]) * s; };
        std::string fly;
        for (ObjWork* m = WorkMoveHead[kShellList]; m; m = m->next) {
            if (m->number != 0x0c || m->step == 0 || m->owner != &u->obj) continue;
            const f32 side = lateral(m->pos);
            char b[32];
            std::snprintf(b, sizeof b, " %d:%c%.2f", m->type % 6, side > 0 ? '+' : '-', double(std::fabs(side)));
            fly += b;
        }
        KX_TRACE("  bs33 pylons %.2f/%.2f", double(lateral(u->parts_mtx[3][3])), double(lateral(u->parts_mtx[7][3])));
        KX_TRACE("  bs33 wp %d shots %d wait %d armed %d%d%d%d%d%d rotors %04x/%04x/%04x flying%s", w->route.wp_index,
                 w->shot_count, w->tur_wait, w->missile_armed[0], w->missile_armed[1], w->missile_armed[2],
                 w->missile_armed[3], w->missile_armed[4], w->missile_armed[5], unsigned(u->node_ang[1][1]),
                 unsigned(u->node_ang[5][1]), unsigned(u->node_ang[9][1]), fly.c_str());
    } else if (u->cfg.unit_type == 0x34) {
        const Bs34Work* w = bs_type_work<Bs34Work>(u);
        KX_TRACE("  bs34 escape %d travelled %.2f", w->escape_step, double(w->travelled));
        std::string s = "  bs34";
        char b[48];
        for (int k = 0; k < kBs34Turrets; k++) {
            std::snprintf(b, sizeof b, " %d:%d/%d/%d/%d", k, w->tur_state[k], w->tur_wait[k], w->tur_cool[k],
                          w->shot_count[k]);
            s += b;
        }
        KX_TRACE("%s", s.c_str());
        KX_TRACE("  bs34 nodes 28:%04x 29:%04x 30:%04x 31:%04x", unsigned(u->node_ang[28][0] & 0xffff),
                 unsigned(u->node_ang[29][0] & 0xffff), unsigned(u->node_ang[30][0] & 0xffff),
                 unsigned(u->node_ang[31][0] & 0xffff));
    }
}

// A run: the ship of ShipRun `r` (placed by ship_place), the trace above each
// update, and the staged calls.
HarnessConfig config(const ShipRun& r, std::vector<HarnessCall> staged, u32 result_at) {
    HarnessConfig c = ship_config(r, 0, trace_ship);
    for (HarnessCall& h : staged) c.calls.push_back(std::move(h));
    // Each compared frame looks at the ship from beside it.
    for (u32 at : r.frames) c.calls.push_back({at, HarnessPoint::kUpdateEnd, ship_view});
    if (result_at) ship_result_at(c, result_at, r.updates);
    return c;
}

std::vector<std::string> run(const ShipRun& r, std::vector<HarnessCall> staged, u32 result_at = 0) {
    g_ship_clear_escapes = true;
    g_ship_run = &r;
    BattleHarness h;
    h.start(config(r, std::move(staged), result_at));
    for (u32 at : r.frames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/lines_32_34", (std::string(r.name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(r.updates);
    std::vector<std::string> t = h.trace;
    h.stop();
    return t;
}

// The "bs phase" field `field` (a number, or the first of a/b/c) per update
// from 1.
std::vector<f32> per_update(const std::vector<std::string>& t, const char* field) {
    std::vector<f32> v;
    const std::string key = std::string(" ") + field + " ";
    for (const std::string& l : t)
        if (l.find("    bs phase ") == 0) v.push_back(std::stof(l.substr(l.find(key) + key.size())));
    return v;
}
// The hexadecimal "bs phase" field `field` per update from 1.
std::vector<long> hex_per_update(const std::vector<std::string>& t, const char* field) {
    std::vector<long> v;
    const std::string key = std::string(" ") + field + " ";
    for (const std::string& l : t)
        if (l.find("    bs phase ") == 0) v.push_back(std::stol(l.substr(l.find(key) + key.size()), nullptr, 16));
    return v;
}
// The `n`th (from 0) slash-separated number after `key` on each line that
// starts with `head`.
std::vector<long> field_per_update(const std::vector<std::string>& t, const char* head, const char* key, int n,
                                   int base = 10) {
    std::vector<long> v;
    for (const std::string& l : t) {
        if (l.find(head) != 0) continue;
        size_t at = l.find(key) + std::string(key).size();
        for (int i = 0; i < n; i++) at = l.find('/', at) + 1;
        v.push_back(std::stol(l.substr(at), nullptr, base));
    }
    return v;
}

bool compare(const std::vector<std::string>& t, const char* name) {
    return harness_compare_trace(t, name, "heavy/battleship/lines_32_34");
}

// ---- 0x32 ----

// Placed on waypoint 0 of route 1, the mech 200.0 ahead a little to the
// side. The vehicle arrives at once: engine loop off, 300 updates still (no
// dust), the loop on again as the stop ends, then on toward waypoint 1 at
// 0.25 with the dust groups 17 updates apart, four apart. Its bow gun fires
// the update after its search; turret 2 (its first search brought forward
// to update 2) turns both axes and fires once both are in. Then each turret
// object is destroyed in turn: turret 0 takes no parts, 2 parts 5 and 6, 1
// parts 1 and 2, 3 parts 3 and 4, and their machines stop.
TEST(ShipLines32, StopsTurretsAndTheirParts) {
    const ShipRun r{"s32_stop", 0x32, 1, 325, {320}, {1335, 10, 1332}, 0x8000};
    std::vector<HarnessCall> s;
    s.push_back({1, HarnessPoint::kUpdateStart, [] { mech_at(0x0c00, 200.0f); }});
    s.push_back({1, HarnessPoint::kUpdateEnd, [] { bs_type_work<Bs32Work>(ship())->tur_wait[2] = 0; }});
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; i++)
        s.push_back({u32(120 + i), HarnessPoint::kUpdateStart,
                     [k = order[i]] { bs_type_work<Bs32Work>(ship())->turret_obj[k]->vital = 0; }});
    const std::vector<std::string> t = run(r, s);
    EXPECT_EQ(ship()->obj.phase, PHASE_MAIN);

    // The stop: loop off at the arrival, on again 300 updates later; no move
    // nor dust between.
    const std::vector<u32> off = harness_updates_with(t, "bs loop stop slot 1 loop 21");
    const std::vector<u32> on = harness_updates_with(t, "bs loop start slot 1 loop 21", 2);
    ASSERT_EQ(off.size(), 1u);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0], off[0] + 300);
    const std::vector<f32> x = per_update(t, "pos"), spd = per_update(t, "spd");
    for (u32 n = off[0]; n < on[0]; n++) EXPECT_EQ(x[n], x[off[0] - 1]) << "update " << n + 1;
    EXPECT_EQ(spd.back(), 0.25f);
    EXPECT_LT(x.back(), x[on[0] - 1]);   // on toward waypoint 1 (west)
    std::vector<u32> dust[4];
    for (int g = 0; g < 4; g++) {
        dust[g] = harness_updates_with(t, "bs32 dust slot 1 group " + std::to_string(g), 2);
        ASSERT_FALSE(dust[g].empty()) << g;
        EXPECT_GT(dust[g][0], on[0]);
        EXPECT_EQ((dust[g][0] + 17 - dust[0][0]) % 17, 4u * g);
        for (size_t k = 1; k < dust[g].size(); k++) EXPECT_EQ(dust[g][k] - dust[g][k - 1], 17u);
    }
    EXPECT_EQ(dust[1].size(), 2u);

    // The bow gun fires the update after its search found the mech.
    const std::vector<u32> bow = harness_updates_with(t, "bs32 turret 0 slot 1 fires");
    ASSERT_EQ(bow.size(), 1u);
    const std::vector<long> st0 = field_per_update(t, "    bs32 state", "state ", 0);
    EXPECT_EQ(st0[bow[0] - 2], 1);   // the update before: found
    EXPECT_EQ(st0[bow[0] - 1], 2);
    // Turret 2 fires in the update after the one in which both its axes are
    // in; in every update before one of them is out.
    const std::vector<u32> found = harness_updates_with(t, "bs32 turret 2 slot 1 found");
    const std::vector<u32> fired = harness_updates_with(t, "bs32 turret 2 slot 1 fires");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(fired.size(), 1u);
    const std::vector<long> yaw = field_per_update(t, "    bs32 state", "yaw ", 1, 16);
    const std::vector<long> elev = field_per_update(t, "    bs32 state", "elev ", 1, 16);
    const std::vector<long> aim = field_per_update(t, "    bs32 state", "aim ", 1, 16);
    const std::vector<long> eaim = field_per_update(t, "    bs32 state", "eaim ", 1, 16);
    for (u32 n = found[0]; n < fired[0] - 1; n++)
        EXPECT_FALSE(yaw[n - 1] == aim[n - 1] && elev[n - 1] == eaim[n - 1]) << "update " << n;
    EXPECT_EQ(yaw[fired[0] - 2], aim[fired[0] - 2]);
    EXPECT_EQ(elev[fired[0] - 2], eaim[fired[0] - 2]);
    EXPECT_GT(fired[0] - found[0], 4u);   // it turned (both axes moved)
    EXPECT_NE(yaw[found[0] - 1], aim[found[0] - 1]);
    EXPECT_NE(elev[found[0] - 1], eaim[found[0] - 1]);

    // Destroyed in turn (updates 120 to 123): the mask after each.
    const std::vector<u32> down = harness_updates_with(t, "bs turret down slot 1");
    ASSERT_EQ(down, (std::vector<u32>{120, 121, 122, 123}));
    const std::vector<long> mask = hex_per_update(t, "mask");
    const long masks[5] = {0x7f, 0x7f, 0x1f, 0x19, 0x01};
    for (int i = 0; i < 5; i++) EXPECT_EQ(mask[118 + i], masks[i]) << "update " << 119 + i;
    // The machines stop: each search wait, counting before, stands from the
    // update its object went.
    for (int k = 0; k < 4; k++) {
        const std::vector<long> w = field_per_update(t, "    bs32 state", "wait ", k);
        const size_t gone = size_t(down[k == 0 ? 0 : k == 2 ? 1 : k == 1 ? 2 : 3]);   // the update it went
        EXPECT_NE(w[gone - 3], w[gone - 2]) << "turret " << k;
        for (size_t n = gone - 1; n < w.size(); n++) EXPECT_EQ(w[n], w[gone - 2]) << "turret " << k << " update " << n + 1;
    }
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

// On stage 6's 15-degree ramp toward waypoint 0 (ahead to the north-east):
// it climbs, held 1.25 above the floor and pitched and rolled by its three
// probes. The battle is decided after update 30: once the battle end lets
// the world run again, its Main runs (its turret waits count) but it stands,
// without dust; once a stage-clear scene is chosen (update 48) it drives on.
TEST(ShipLines32, RampAndTheHaltAfterAResult) {
    const ShipRun r{"s32_ramp", 0x32, 1, 60, {}, {1000, 30, 1185}, 0x2f00, false, false, 0, 6};
    std::vector<HarnessCall> s;
    s.push_back({48, HarnessPoint::kUpdateEnd, [] { Sys2->clear_demo = 1; }});
    const std::vector<std::string> t = run(r, s, 30);
    const std::vector<f32> x = per_update(t, "pos");
    ASSERT_EQ(x.size(), 60u);
    // Climbing: pitched and rolled, higher each update while it drives.
    std::vector<f32> y;
    std::vector<long> pitch, roll;
    for (const std::string& l : t) {
        if (l.find("    bs phase ") != 0) continue;
        const size_t p = l.find(" pos ") + 5;
        y.push_back(std::stof(l.substr(l.find('/', p) + 1)));
        const size_t a = l.find(" ang ") + 5;
        pitch.push_back(std::stol(l.substr(a, 4), nullptr, 16));
        roll.push_back(std::stol(l.substr(a + 10, 4), nullptr, 16));
    }
    for (int n = 1; n < 30; n++) {
        EXPECT_GT(y[n], y[n - 1]) << "update " << n + 1;
        EXPECT_NE(pitch[n], 0) << "update " << n + 1;
        EXPECT_NE(roll[n], 0) << "update " << n + 1;
    }
    // After the result: its Main runs again (the bow gun's wait counts) while
    // it stands, with no dust, up to the stage-clear scene.
    const std::vector<long> wait = field_per_update(t, "    bs32 state", "wait ", 0);
    int ran = 0;
    for (int n = 31; n < 48; n++) {
        EXPECT_EQ(x[n], x[29]) << "update " << n + 1;
        ran += wait[n] != wait[n - 1];
    }
    EXPECT_GE(ran, 4);
    for (int g = 0; g < 4; g++)
        for (u32 n : harness_updates_with(t, "bs32 dust slot 1 group " + std::to_string(g)))
            EXPECT_TRUE(n <= 30 || n > 48) << "dust in update " << n;
    EXPECT_GT(x[59], x[48]);
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

// ---- 0x33 ----

// Each update the mech stands 150.0 ahead of the craft. Each search takes
// one missile off the pylons, the even ones on one side of the keel, the
// odd on the other, six in all; after the sixth the launcher neither
// searches nor counts its wait. (The reload between searches, 360 updates,
// is cut to 2 after each release.) The rotors turn -0x1500, +0x1500,
// -0x1500 an update and stop, as does the craft, while the stage-clear
// camera holds it.
TEST(ShipLines33, RotorsAndSixMissiles) {
    const ShipRun r{"s33_six", 0x33, 2, 60, {16}, {600, 65, 600}, 0x4000};
    std::vector<HarnessCall> s;
    for (u32 n = 2; n <= 60; n++)
        s.push_back({n, HarnessPoint::kUpdateStart, [] { mech_at(0, 150.0f); }});
    for (u32 n = 2; n <= 60; n++)
        s.push_back({n, HarnessPoint::kUpdateEnd, [] {
                         Bs33Work* w = bs_type_work<Bs33Work>(ship());
                         if (w->shot_count < 6 && w->tur_wait > 2) w->tur_wait = 2;
                     }});
    for (u32 n = 40; n < 46; n++) s.push_back({n, HarnessPoint::kUpdateStart, [] { ship()->obj.clear_hold = 1; }});
    s.push_back({46, HarnessPoint::kUpdateStart, [] { ship()->obj.clear_hold = 0; }});
    const std::vector<std::string> t = run(r, s);
    const std::vector<u32> rel = harness_updates_with(t, "bs33 slot 1 releases missile");
    ASSERT_EQ(rel.size(), 6u);
    for (size_t k = 1; k < 6; k++) EXPECT_EQ(rel[k] - rel[k - 1], 3u);   // the cut reload: 2, then the search
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(harness_updates_with(t, "Shl0c tube " + std::to_string(k) + " launched").size(), 1u) << k;
    // The pylons alternate: each missile hangs from the pylon opposite to
    // the one before (node 3 for the even ones, node 7 for the odd), so it
    // leaves at its mirror's place across the keel; three places a pylon.
    f32 side[6] = {};
    bool seen[6] = {};
    for (const std::string& l : t) {
        const size_t f = l.find(" flying ");
        if (l.find("    bs33 ") != 0 || f == std::string::npos) continue;
        for (size_t at = l.find(' ', f + 1); at != std::string::npos; at = l.find(' ', at + 1)) {
            const int k = l[at + 1] - '0';
            if (k < 0 || k >= 6 || seen[k]) continue;
            seen[k] = true;
            side[k] = std::stof(l.substr(at + 4)) * (l[at + 3] == '+' ? 1.0f : -1.0f);
        }
    }
    for (int k = 0; k < 6; k += 2) {
        ASSERT_TRUE(seen[k] && seen[k + 1]) << k;
        EXPECT_NEAR(side[k], -side[k + 1], 0.02f) << k;
        EXPECT_GT(std::fabs(side[k]), 0.2f) << k;
    }
    EXPECT_NE(side[0], side[2]);
    EXPECT_NE(side[2], side[4]);
    // After the sixth: the wait stands.
    const std::vector<long> wait = field_per_update(t, "    bs33 wp", "wait ", 0);
    for (size_t n = rel[5]; n < wait.size(); n++) EXPECT_EQ(wait[n], 360) << "update " << n + 1;
    // Rotors a step an update, none under the hold.
    const std::vector<long> r1 = field_per_update(t, "    bs33 wp", "rotors ", 0, 16),
                            r5 = field_per_update(t, "    bs33 wp", "rotors ", 1, 16);
    const std::vector<f32> x = per_update(t, "pos");
    for (size_t n = 2; n < r1.size(); n++) {
        const bool held = n + 1 >= 40 && n + 1 < 46;
        EXPECT_EQ((r1[n] - r1[n - 1]) & 0xffff, held ? 0 : 0x10000 - 0x1500) << "update " << n + 1;
        EXPECT_EQ((r5[n] - r5[n - 1]) & 0xffff, held ? 0 : 0x1500) << "update " << n + 1;
        if (held) {
            EXPECT_EQ(x[n], x[n - 1]) << "update " << n + 1;
        }
    }
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

// In the campaign, after two releases (reload cut as above, the mech 450.0
// off so that they are still in flight), the craft is brought down: the
// four missiles still hung explode with it, in the update it goes down.
TEST(ShipLines33, HungMissilesExplodeWithIt) {
    const ShipRun r{"s33_die_camp", 0x33, 2, 30, {}, {600, 65, 600}, 0x4000, false, true};
    std::vector<HarnessCall> s;
    for (u32 n = 2; n <= 30; n++)
        s.push_back({n, HarnessPoint::kUpdateStart, [] { mech_at(0, 430.0f); }});
    for (u32 n = 2; n <= 6; n++)
        s.push_back({n, HarnessPoint::kUpdateEnd, [] {
                         Bs33Work* w = bs_type_work<Bs33Work>(ship());
                         if (w->shot_count < 2 && w->tur_wait > 2) w->tur_wait = 2;
                     }});
    s.push_back({12, HarnessPoint::kUpdateStart, [] { ship()->obj.vital = 0; }});
    const std::vector<std::string> t = run(r, s);
    ASSERT_EQ(harness_updates_with(t, "bs33 slot 1 releases missile").size(), 2u);
    // Brought down in update 12: the four hung ones blow up then (the two in
    // flight blow up where they end).
    const std::vector<u32> phase2 = harness_updates_with(t, "    bs phase 2 ");
    ASSERT_FALSE(phase2.empty());
    u32 with = 0;
    for (u32 n : harness_updates_with(t, "blast list 72")) with += n == phase2[0];
    EXPECT_EQ(phase2[0], 12u);
    EXPECT_EQ(with, 4u);
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

// ---- 0x34 ----

// The broadside guns 17 to 20, their first searches brought forward to 60
// updates apart from update 2 (the set-up's 1020 to 1200 cut to 0 to 180).
// The mech stands abeam to port, and from update 100 abeam to starboard
// (lifted above the guns at the searches of 18 and 19, so that they turn):
// the starboard guns (17, 19) take only the mech to starboard, the port guns
// (18, 20) only to port; each fires a burst of four pairs five updates apart
// at the place it aimed at once.
TEST(ShipLines34, LastBroadsideGuns) {
    const ShipRun r{"s34_abeam", 0x34, 6, 200, {126}, {968, 60, 1100}, 0x4000};
    std::vector<HarnessCall> s;
    s.push_back({1, HarnessPoint::kUpdateEnd, [] {
                     Bs34Work* w = bs_type_work<Bs34Work>(ship());
                     for (int k = 17; k < 21; k++) w->tur_wait[k] = s16(60 * (k - 17));
                 }});
    // Lifted above the guns for the searches of 18 and 19, so that they turn
    // up to it (the gun below a target stays level).
    s.push_back({61, HarnessPoint::kUpdateStart, [] { mech_at(0xc000, 306.0f, 150.0f); }});
    s.push_back({100, HarnessPoint::kUpdateStart, [] { mech_at(0x4000, 306.0f); }});
    s.push_back({121, HarnessPoint::kUpdateStart, [] { mech_at(0x4000, 306.0f, 150.0f); }});
    const std::vector<std::string> t = run(r, s);
    // The waits after update 2: 17 searched (nothing to starboard: full
    // reload), the others 60 apart.
    const long w2[4] = {1200, 59, 119, 179};
    for (int k = 17; k < 21; k++) {
        const std::vector<long> w = field_per_update(t, "    bs34 0:", (" " + std::to_string(k) + ":").c_str(), 1);
        ASSERT_EQ(w.size(), 200u);
        EXPECT_EQ(w[1], w2[k - 17]) << "turret " << k;
    }
    const std::vector<u32> g17 = harness_updates_with(t, "Shl02Set2 0x3d"), g18 = harness_updates_with(t, "Shl02Set2 0x3f"),
                           g19 = harness_updates_with(t, "Shl02Set2 0x41"), g20 = harness_updates_with(t, "Shl02Set2 0x43");
    EXPECT_TRUE(g17.empty());
    EXPECT_TRUE(g20.empty());
    for (const std::vector<u32>* g : {&g18, &g19}) {
        ASSERT_EQ(g->size(), 4u);
        for (size_t k = 1; k < 4; k++) EXPECT_EQ((*g)[k] - (*g)[k - 1], 5u);
    }
    EXPECT_GT(g18[0], 61u);
    EXPECT_GT(g19[0], 121u);
    // Each turned up to the mech before its burst: 18 (port, Z down to
    // -0x18e3) and 19 (starboard, Z up to 0x18e3), 0x40 an update.
    const std::vector<long> z29 = field_per_update(t, "    bs34 nodes", " 29:", 0, 16),
                            z30 = field_per_update(t, "    bs34 nodes", " 30:", 0, 16);
    EXPECT_GE(z29[g18[0] - 1], 0x10000 - 0x18e3);
    EXPECT_LT(z29[g18[0] - 1], 0x10000 - 0x400);
    EXPECT_GT(z30[g19[0] - 1], 0x400);
    EXPECT_LE(z30[g19[0] - 1], 0x18e3);
    EXPECT_EQ((z29[70] - z29[69]) & 0xffff, 0x10000 - 0x40);
    EXPECT_EQ(z30[130] - z30[129], 0x40);
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

// The campaign runner, placed inside the area widened by 250.0 and, once
// its escape machine has seen it inside, moved to just short of 295.0
// beyond the edge: it counts its escape and speeds up by 0.025 an update.
// The battle is decided after update 16: in each update the battle end lets
// the world run, it slows by 0.025, down to 0.15, and stays at 0.15.
TEST(ShipLines34, RunnerSlowsAgainAfterTheResult) {
    const ShipRun r{"s34_runner_camp", 0x34, 2, 70, {}, {kAreaHi + 249.0f, 60, 968}, 0x4000, false, true};
    std::vector<HarnessCall> s;
    s.push_back({1, HarnessPoint::kUpdateEnd, [] {
                     ObjWork& o = ship()->obj;
                     o.pos[0] = o.old_pos[0] = kAreaHi + 294.5f;
                 }});
    const std::vector<std::string> t = run(r, s, 16);
    const std::vector<f32> spd = per_update(t, "spd"), esc = per_update(t, "escaped");
    ASSERT_EQ(spd.size(), 70u);
    size_t out = 0;
    while (out < esc.size() && esc[out] == 0.0f) out++;
    ASSERT_LT(out, 10u);
    EXPECT_EQ(esc.back(), 1.0f);
    for (size_t n = 0; n < out; n++) EXPECT_FLOAT_EQ(spd[n], 0.15f) << "update " << n + 1;
    for (size_t n = out + 1; n < 16; n++) EXPECT_NEAR(spd[n] - spd[n - 1], 0.025f, 1e-4f) << "update " << n + 1;
    EXPECT_GT(spd[15], 0.2f);
    // After the result: never faster, each change a step of 0.025 down, and
    // 0.15 at the end.
    int steps = 0;
    for (size_t n = 16; n < spd.size(); n++) {
        const f32 d = spd[n - 1] - spd[n];
        if (d != 0.0f) {
            EXPECT_NEAR(d, 0.025f, 1e-4f) << "update " << n + 1;
            steps++;
        }
    }
    EXPECT_GT(steps, 2);
    EXPECT_FLOAT_EQ(spd.back(), 0.15f);
    if (!compare(t, r.name)) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
