// Battleship weapons and travel in the battle-update harness, each run staged
// from a set state near the moment it shows: a ship in slot 1 placed as the
// mission spawner writes it, scripted mechs of the other side held at set
// places (slot 0, and 2 and 3 where a run needs more targets), the ship's
// records set where the run says so. Each update adds the ship's pose, its
// weapons' state/wait/cool/shots and the node angles of the mounts the run
// is about; the golden trace keeps those, the ship's calls and its shells.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"
#include "unit/pl_work.h"

namespace {

// ---- the run ----

struct Held {
    int slot;
    f32 pos[3];
};
std::vector<Held> g_held;
// Where each held mech stands at the start of every update (`set_held`
// moves one mid-run).
void hold_mechs() {
    for (const Held& h : g_held) {
        ObjWork& o = pl_work(h.slot)->obj;
        for (int k = 0; k < 3; k++) o.pos[k] = h.pos[k];
        o.targetable = 1;   // listed, as the campaign's mission set-up lists the mechs
        o.vec[1] = 0.0f;
    }
}
void set_held(int slot, f32 x, f32 y, f32 z) {
    for (Held& h : g_held)
        if (h.slot == slot) h.pos[0] = x, h.pos[1] = y, h.pos[2] = z;
    hold_mechs();
}

// The node angles traced per update (node, axis 0 Z / 1 Y / 2 X).
std::vector<std::pair<int, int>> g_nodes;

template <class W>
void trace_weapons(const W* w, int n) {
    std::string s = "  bsw";
    char b[48];
    for (int k = 0; k < n; k++) {
        std::snprintf(b, sizeof b, " %d:%d/%d/%d/%d", k, w->tur_state[k], w->tur_wait[k], w->tur_cool[k],
                      w->shot_count[k]);
        s += b;
    }
    KX_TRACE("%s", s.c_str());
}

void trace_ship() {
    PlWork* u = pl_work(1);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    KX_TRACE("  bs phase %d pos %.2f/%.2f/%.2f ang %04x/%04x/%04x spd %.3f mask %08x centre %.2f/%.2f escaped %d/%d",
             o.phase, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[0] & 0xffff),
             unsigned(o.ang[1] & 0xffff), unsigned(o.ang[2] & 0xffff), double(o.speed), u->part_bits,
             double(Sys->space_centre[0]), double(Sys->space_centre[2]), OneWork.target_escaped[0],
             OneWork.target_escaped[1]);
    switch (u->cfg.unit_type) {
    case 0x35: {
        const Bs35Work* w = bs_type_work<Bs35Work>(u);
        KX_TRACE("  bs35 banks %d/%d", w->launcher[12], w->launcher[13]);
        trace_weapons(w, kBs35Weapons);
        break;
    }
    case 0x36: {
        const Bs36Work* w = bs_type_work<Bs36Work>(u);
        KX_TRACE("  bs36 wp %d bay %d", w->route.wp_index, w->launcher[3]);
        trace_weapons(w, 4);
        break;
    }
    case 0x37: {
        const Bs37Work* w = bs_type_work<Bs37Work>(u);
        KX_TRACE("  bs37 hover %.2f stop %d result %d", double(w->hover_height), w->stop_wait, Sys->result);
        trace_weapons(w, 3);
        break;
    }
    case 0x38: {
        const Bs38Work* w = bs_type_work<Bs38Work>(u);
        KX_TRACE("  bs38 wp %d stop %d route %d thrust %d escape %d", w->route.wp_index, w->stop_wait,
                 w->travel.route_on, o.boost_count, w->travel.escape_step);
        if (w->travel.cruise_on)
            KX_TRACE("  bs38 cruise carry %d travelled %.2f start %.2f", w->travel.carry_centre,
                     double(w->travel.travelled), double(w->travel.start_dist));
        trace_weapons(w, 7);
        break;
    }
    case 0x39: case 0x3b: {
        const Bs39Work* w = bs_type_work<Bs39Work>(u);
        const BsTravel& t = w->travel;
        KX_TRACE("  bs39 modes %d/%d/%d carry %d travelled %.2f start %.2f erase %.2f rows %d/%d", t.route_on,
                 t.cruise_on, t.to_centre, t.carry_centre, double(t.travelled), double(t.start_dist),
                 double(t.erase_dist), w->volley_row[3], w->volley_row[4]);
        trace_weapons(w, 5);
        break;
    }
    case 0x3a: trace_weapons(bs_type_work<Bs3aWork>(u), 4); break;
    case 0x3c: {
        const Bs3cWork* w = bs_type_work<Bs3cWork>(u);
        KX_TRACE("  bs3c tubes %d/%d", w->tube[2], w->tube[3]);
        trace_weapons(w, 4);
        break;
    }
    case 0x3d: {
        const Bs3dWork* w = bs_type_work<Bs3dWork>(u);
        KX_TRACE("  bs3d wp %d stop %d escape %d states %d/%d waits %d/%d row %d salvo %d shots %d cool %d",
                 w->route.wp_index, w->stop_wait, w->escape_step, w->tur_state[0], w->tur_state[1], w->tur_wait[0],
                 w->tur_wait[1], w->volley_row, w->salvo, w->shot_count, w->tur_cool);
        break;
    }
    default: break;
    }
    if (g_nodes.empty()) return;
    std::string s = "  bs nodes";
    char b[32];
    for (const auto& [n, axis] : g_nodes) {
        std::snprintf(b, sizeof b, " %d%c:%04x", n, "zyx"[axis], unsigned(u->node_ang[n][axis] & 0xffff));
        s += b;
    }
    KX_TRACE("%s", s.c_str());
}

// The lines a golden trace keeps: the update marks, the ship's lines and
// calls, its shells, the units' state lines.
std::vector<std::string> kept(const std::vector<std::string>& t) {
    std::vector<std::string> v;
    for (const std::string& l : t)
        if (l.rfind("update ", 0) == 0 || l.find("bs") != std::string::npos || l.find("Shl") != std::string::npos ||
            l.find("  unit ") == 0)
            v.push_back(l);
    return v;
}

// Runs ship `r` (on `side`) against the mechs held at `held` (slot 0 first,
// then 2 and 3, of the other side), with the run's own calls; the frames of
// `r`, the camera beside the ship, are compared with their baselines.
// With `result_at`, the battle is decided at the end of that update and the
// battle end runs as the game flows run it, its first three waits (the world
// held, over 300 updates) cut to one update each, so that the world soon runs
// again (in half the updates). Returns the whole trace.
std::vector<std::string> run_ship(const ShipRun& r, u8 side, std::vector<Held> held, std::vector<HarnessCall> calls,
                                  u32 result_at = 0) {
    g_ship_clear_escapes = true;
    g_held = std::move(held);
    HarnessConfig c = ship_config(r, side, trace_ship);
    if (result_at) ship_result_at(c, result_at, r.updates);
    for (const Held& h : g_held)
        if (h.slot >= 2) c.units[h.slot] = {0x00, 0, 0, u8(1 - side), 0};
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateStart, hold_mechs});
    for (HarnessCall& call : calls) c.calls.push_back(std::move(call));
    // The frames look at the ship from beside it (its mounts and guns).
    for (u32 at : r.frames) c.calls.push_back({at, HarnessPoint::kUpdateEnd, ship_view});
    g_ship_run = &r;
    BattleHarness h;
    h.start(c);
    for (u32 at : r.frames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/lines_35_3d", (std::string(r.name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    g_nodes.clear();   // traced for this run only
    return t;
}

// The place `dist` from the ship's (x, z) at a bearing off its heading `yaw`
// (bearings from +Z toward +X), at height y.
Held at_bearing(int slot, const f32* ship, s32 yaw, s32 bearing, f32 dist, f32 y) {
    const f32 a = f32((yaw + bearing) & 0xffff) * 6.283185307f / 65536.0f;
    return {slot, {ship[0] + dist * std::sin(a), y, ship[2] + dist * std::cos(a)}};
}

// The rows of the ship's shells of `family` ("Shl02Set") and their updates.
struct Shot {
    u32 update;
    int row;
};
std::vector<Shot> shots(const std::vector<std::string>& t, const std::string& family) {
    std::vector<Shot> v;
    u32 n = 0;
    const std::string key = "bs shot slot 1 " + family + " ";
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        else if (l.find(key) != std::string::npos) v.push_back({n, std::stoi(l.substr(l.find(key) + key.size()), nullptr, 16)});
    }
    return v;
}

// Per update (from 1), the value of node `n`'s traced angle ("12x").
std::vector<s32> node_per_update(const std::vector<std::string>& t, const std::string& node) {
    std::vector<s32> v;
    const std::string key = " " + node + ":";
    for (const std::string& l : t)
        if (l.find("    bs nodes") == 0) v.push_back(std::stoi(l.substr(l.find(key) + key.size()), nullptr, 16));
    return v;
}

// Whether update `n` holds a line starting with `head`.
bool harness_block_has(const std::vector<std::string>& t, u32 n, const std::string& head) {
    for (const std::string& l : harness_update_block(t, n))
        if (l.rfind(head, 0) == 0) return true;
    return false;
}

void finish(const std::vector<std::string>& t, const char* name) {
    if (!harness_compare_trace(kept(t), name, "heavy/battleship/lines_35_3d")) GTEST_SKIP() << "trace baseline written";
}

// A call at the start of every update from `from` to `last`.
std::vector<HarnessCall> every_update(u32 last, u32 from, const std::function<void()>& fn) {
    std::vector<HarnessCall> v;
    for (u32 n = from; n <= last; n++) v.push_back({n, HarnessPoint::kUpdateStart, fn});
    return v;
}

// Staging a turn short: a mount still turning is set 0x100 short of its aim,
// on its way there.
void near_aim(s32& cur, s32 aim) {
    const s32 d = (aim - cur) & 0xffff;
    if (d > 0x100 && d < 0x10000 - 0x100) cur = (aim - (d < 0x8000 ? 0x100 : -0x100)) & 0xffff;
}
struct Mount {
    int k, node, axis;   // weapon, node, axis (0 Z, 1 Y, 2 X)
    bool yaw;            // turned to tur_aim (else elev_aim)
};
// At the end of an update: the turning mounts of `m` set near their aims, and
// the weapons cooling after a volley or burst (state 3) made ready.
template <class W>
void hasten(std::initializer_list<Mount> m) {
    PlWork* u = pl_work(1);
    W* w = bs_type_work<W>(u);
    for (const Mount& x : m) {
        if (w->tur_state[x.k] == 1) near_aim(u->node_ang[x.node][x.axis], x.yaw ? w->tur_aim[x.k] : w->elev_aim[x.k]);
        if (w->tur_state[x.k] == 3) w->tur_cool[x.k] = 0;
    }
}
std::vector<HarnessCall> at_every_end(u32 last, const std::function<void()>& fn) {
    std::vector<HarnessCall> v;
    for (u32 n = 1; n <= last; n++) v.push_back({n, HarnessPoint::kUpdateEnd, fn});
    return v;
}
void add(std::vector<HarnessCall>& to, std::vector<HarnessCall> more) {
    for (HarnessCall& c : more) to.push_back(std::move(c));
}

template <class W>
void only_waits(int n, std::initializer_list<int> zero) {
    W* w = bs_type_work<W>(pl_work(1));
    for (int k = 0; k < n; k++) w->tur_wait[k] = 30000;
    for (int k : zero) w->tur_wait[k] = 0;
}


// ---- type 0x35 ----

// The stand-by cruiser keeps its ten turret objects, its hull weapons and
// its engine loop, and staggers its first searches 0, 120 ... 1560 updates
// in. Its batteries, with the 600 updates between salvos and the cooling
// after each cut to none: each salvo is three tubes of one bank five updates
// apart (battery 12 rows 0x51-0x53 or 0x54-0x56, battery 13 0x57-0x59 or
// 0x5a-0x5c), both banks drawn in turn.
TEST(ShipLines35, StandByKeepsItsWeaponsAndBatterySalvosNeverMixBanks) {
    static const ShipRun r{"s35_salvos", 0x35, -1, 70, {8}, {968, 100, 1000}, 0};
    const std::vector<std::string> t = run_ship(
        r, 0, {at_bearing(0, r.at, 0, 0x3000, 200.0f, 2.0f), at_bearing(2, r.at, 0, 0xd000, 200.0f, 2.0f)},
        every_update(r.updates, 2, [] {
            Bs35Work* w = bs_type_work<Bs35Work>(pl_work(1));
            for (int k = 0; k < kBs35Weapons; k++)
                if (k < 12) w->tur_wait[k] = 30000;
                else if (w->tur_state[k] == 0) w->tur_wait[k] = 0;
                else if (w->tur_state[k] == 2) w->tur_cool[k] = 0;
        }));
    // Set-up and update 1.
    int made = 0;
    for (size_t i = 0; i < t.size() && t[i].rfind("update ", 0) != 0; i++)
        made += t[i].find("Set06Set slot 1 kind") != std::string::npos;
    EXPECT_EQ(made, 10);
    EXPECT_EQ(harness_updates_with(t, "bs loop start slot 1 loop 16").size(), 1u);
    std::string first;
    for (const std::string& l : harness_update_block(t, 1))
        if (l.find("    bsw") == 0) first = l;
    for (int k = 1; k < kBs35Weapons; k++)
        EXPECT_NE(first.find(" " + std::to_string(k) + ":0/" + std::to_string(120 * k - 1) + "/"), std::string::npos)
            << first;
    const std::vector<Shot> s = shots(t, "Shl02Set");
    for (int b : {0, 1}) {
        const int base = b ? 0x57 : 0x51;
        std::vector<Shot> mine;
        for (const Shot& x : s)
            if (x.row >= base && x.row < base + 6) mine.push_back(x);
        mine.resize(mine.size() - mine.size() % 3);   // a salvo the run's end cuts
        ASSERT_GE(mine.size(), 12u) << b;
        int banks[2] = {0, 0};
        for (size_t i = 0; i < mine.size(); i += 3) {
            EXPECT_TRUE(mine[i].row == base || mine[i].row == base + 3) << std::hex << mine[i].row;
            EXPECT_EQ(mine[i + 1].row, mine[i].row + 1);
            EXPECT_EQ(mine[i + 2].row, mine[i].row + 2);
            EXPECT_EQ(mine[i + 1].update - mine[i].update, 5u);
            EXPECT_EQ(mine[i + 2].update - mine[i + 1].update, 5u);
            banks[mine[i].row != base]++;
        }
        EXPECT_GT(banks[0], 0) << b;
        EXPECT_GT(banks[1], 0) << b;
    }
    EXPECT_EQ(pl_work(1)->part_bits, 0x7fffffu);
    finish(t, r.name);
}

// The side burst guns never elevate beyond 45 degrees (6 and 8 within 0 to
// 0x2000, 7 and 9 within -0x2000 to 0): at mechs abeam steeply below they
// hold at 0; at mechs above, with the ship rolled 45 degrees one way and
// then the other (as in a steep turn; the search itself takes none above
// 45 degrees), one side and then the other stops at 45. With every turret
// object destroyed the bow guns still fire their bursts at a mech ahead,
// brought in then. (Turns are staged short, cooling cut.)
s32 g_roll = 0;
TEST(ShipLines35, SideGunsStopAtFortyFiveAndBowGunsFireWithTheTurretsGone) {
    static const ShipRun r{"s35_guns", 0x35, -1, 112, {45, 70, 108}, {968, 130, 1000}, 0};
    g_nodes = {{16, 0}, {18, 0}, {20, 0}, {22, 0}, {1, 2}, {2, 2}};
    g_roll = 0;
    auto side_guns = [] { only_waits<Bs35Work>(kBs35Weapons, {6, 7, 8, 9}); };
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, side_guns},
        // The abeam mechs lifted above, the ship rolled.
        // (the roll an update before the search, whose mounts are where the last update left them)
        {26, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968 + 150, 250, 1000);
             set_held(2, 968 - 150, 250, 1000);
             g_roll = 0x2000;
         }},
        {27, HarnessPoint::kUpdateStart, side_guns},
        {51, HarnessPoint::kUpdateStart, [] { g_roll = 0xe000; }},
        {52, HarnessPoint::kUpdateStart, side_guns},
        // Level again, every turret object destroyed, a mech ahead; the bow guns search.
        {85, HarnessPoint::kUpdateStart, [] {
             g_roll = 0;
             for (ObjWork* o : bs_type_work<Bs35Work>(pl_work(1))->turret_obj)
                 if (o) o->vital = 0;
             set_held(3, 968, 2, 1300);
         }},
        {88, HarnessPoint::kUpdateStart, [] { only_waits<Bs35Work>(kBs35Weapons, {10, 11}); }},
    };
    add(calls, every_update(r.updates, 1, [] { pl_work(1)->obj.ang[2] = g_roll; }));
    add(calls, at_every_end(r.updates, [] {
            hasten<Bs35Work>({{6, 15, 1, true}, {6, 16, 0, false}, {7, 17, 1, true}, {7, 18, 0, false},
                              {8, 19, 1, true}, {8, 20, 0, false}, {9, 21, 1, true}, {9, 22, 0, false},
                              {10, 1, 2, false}, {11, 2, 2, false}});
        }));
    const std::vector<std::string> t =
        run_ship(r, 0, {{0, {968 + 150, 2, 1000}}, {2, {968 - 150, 2, 1000}}, {3, {968, 2, 1800}}}, std::move(calls));
    struct Gun {
        const char* node;
        s32 lo, hi;
    };
    for (const Gun& g : {Gun{"16z", 0, 0x2000}, Gun{"18z", -0x2000, 0}, Gun{"20z", 0, 0x2000}, Gun{"22z", -0x2000, 0}}) {
        const std::vector<s32> v = node_per_update(t, g.node);
        ASSERT_EQ(v.size(), r.updates);
        bool far = false;
        for (size_t n = 0; n < v.size(); n++) {
            EXPECT_GE(s16(v[n]), g.lo) << g.node << " update " << n + 1;
            EXPECT_LE(s16(v[n]), g.hi) << g.node << " update " << n + 1;
            far |= s16(v[n]) == (g.lo ? g.lo : g.hi);
        }
        EXPECT_TRUE(far) << g.node;
    }
    // Each side gun fired whole bursts of four.
    for (int row : {0x49, 0x4b, 0x4d, 0x4f}) {
        int n = 0;
        for (const Shot& s : shots(t, "Shl02Set2")) n += s.row == row;
        EXPECT_GE(n, 8) << std::hex << row;
        EXPECT_EQ(n % 4, 0) << std::hex << row;
    }
    // The bow guns: bursts of four, once the turret objects are gone.
    EXPECT_EQ(harness_updates_with(t, "bs turret down slot 1").size(), 10u);
    for (int row : {0x45, 0x47}) {
        int n = 0;
        for (const Shot& s : shots(t, "Shl02Set2"))
            if (s.row == row) {
                EXPECT_GT(s.update, 88u);
                n++;
            }
        EXPECT_EQ(n, 4) << std::hex << row;
    }
    EXPECT_EQ(pl_work(1)->part_bits, 0x7u);
    for (s32 x : node_per_update(t, "1x")) EXPECT_TRUE(s16(x) <= 0 && s16(x) >= -0x31c7) << std::hex << x;
    finish(t, r.name);
}

// ---- type 0x36 ----

// The patrol ship, held where it is (as under the clear-camera hold), its
// weapons at work. The bay finds a mech above it and stays shut; once the
// mech is below, it opens in 29 updates, fires launchers 0, 1, 0, 1, 0, 1
// seven updates apart and closes. The fixed-bearing guns fire at the mech
// 0x800 off the heading, elevation held within 10 degrees, and find none
// 0x1400 off it. (The cooling after the missiles cut.)
TEST(ShipLines36, BayOpensForAMechBelowAndFixedGunsKeepToTheirBearing) {
    static const ShipRun r{"s36_bay", 0x36, 5, 112, {40}, {968, 100, 1000}, 0};
    g_nodes = {{10, 2}, {12, 2}, {14, 0}};
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs36Work>(4, {3}); }},
        {6, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968 + 300 * std::sin(0x800 * 6.283185307f / 65536), 2,
                      1000 + 300 * std::cos(0x800 * 6.283185307f / 65536));
             only_waits<Bs36Work>(4, {1, 2, 3});
         }},
        {50, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968 + 300 * std::sin(0x1400 * 6.283185307f / 65536), 2,
                      1000 + 300 * std::cos(0x1400 * 6.283185307f / 65536));
             only_waits<Bs36Work>(4, {1, 2});
         }},
    };
    add(calls, every_update(r.updates, 1, [] { pl_work(1)->obj.clear_hold = 1; }));
    add(calls, at_every_end(r.updates, [] {
            Bs36Work* w = bs_type_work<Bs36Work>(pl_work(1));
            if (w->tur_state[3] == 3) w->tur_cool[3] = 0;
        }));
    const std::vector<std::string> t = run_ship(r, 1, {at_bearing(0, r.at, 0, 0x800, 300.0f, 160.0f)}, std::move(calls));
    const std::vector<u32> opens = harness_updates_with(t, "bs bay slot 1 opens");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0], 6u);   // not while the mech was above
    std::vector<u32> open;
    for (u32 n : harness_updates_with(t, "bs bay slot 1 open")) open.push_back(n);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1] - open[0], 29u);
    std::vector<int> launchers;
    std::vector<u32> when;
    for (const Shot& s : shots(t, "Shl19Set")) launchers.push_back(s.row), when.push_back(s.update);
    EXPECT_EQ(launchers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    for (size_t i = 1; i < when.size(); i++) EXPECT_EQ(when[i] - when[i - 1], 7u);
    EXPECT_EQ(harness_updates_with(t, "bs bay slot 1 closed").size(), 1u);
    // The fixed guns: one pair each at 0x800 off the heading, none at 0x1400.
    for (int row : {0x58, 0x5a}) {
        int n = 0;
        for (const Shot& s : shots(t, "Shl01Set")) n += s.row == row && s.update < 50;
        EXPECT_EQ(n, 1) << std::hex << row;
    }
    EXPECT_TRUE(harness_updates_with(t, "bs turret 1 slot 1 found", 50).empty());
    EXPECT_TRUE(harness_updates_with(t, "bs turret 2 slot 1 found", 50).empty());
    for (const char* n : {"10x", "12x"}) {
        bool moved = false;
        for (s32 x : node_per_update(t, n)) {
            EXPECT_LE(std::abs(s16(x)), 0x71c) << n << std::hex << x;
            moved |= x != 0;
        }
        EXPECT_TRUE(moved) << n;
    }
    finish(t, r.name);
}

// ---- routes ----

// Every update the ship is brought 22.0 short of the waypoint it heads for
// and turned to it (the flights between waypoints cut), so a run passes a
// waypoint every few updates. 0x36's scenario 2 in the campaign loops 2-3-4-5
// until its third pass of waypoint 3, then flies 7, 8, 9 and leaves at 9;
// outside the campaign it loops on. 0x38's scenario 3 in the campaign leaves
// at waypoint 5.
void skip_flights() {
    PlWork* u = pl_work(1);
    if (u->obj.alive != 1 || u->obj.phase != PHASE_MAIN) return;
    const f32* tp = track_pt(u);
    f32* p = u->obj.pos;
    const f32 dx = tp[0] - p[0], dy = tp[1] - p[1], dz = tp[2] - p[2];
    const f32 len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len <= 30.0f) return;
    const f32 h = std::sqrt(dx * dx + dz * dz);
    if (h > 0.0f) {
        p[0] = tp[0] - dx / h * 22.0f;
        p[2] = tp[2] - dz / h * 22.0f;
    }
    p[1] = tp[1];
    u->obj.ang[1] = gArcTan2(dx, dz) & 0xffff;
}
struct RouteRun {
    ShipRun r;
    std::vector<int> waypoints;   // the first waypoints headed for
    const char* leaves;           // the line of its leaving, or null
};
void PrintTo(const RouteRun& c, std::ostream* os) { *os << c.r.name; }
class ShipLinesRoutes : public ::testing::TestWithParam<RouteRun> {};
TEST_P(ShipLinesRoutes, LoopsAndLeavesAtTheirWaypoints) {
    const RouteRun& c = GetParam();
    const std::vector<std::string> t = run_ship(c.r, 1, {}, at_every_end(c.r.updates, skip_flights));
    std::vector<int> wps;
    const std::string key = "bs route slot 1 waypoint ";
    for (const std::string& l : t)
        if (l.find(key) != std::string::npos) wps.push_back(std::stoi(l.substr(l.find(key) + key.size())));
    ASSERT_GE(wps.size(), c.waypoints.size());
    EXPECT_EQ(std::vector<int>(wps.begin(), wps.begin() + c.waypoints.size()), c.waypoints);
    if (c.leaves) {
        EXPECT_EQ(harness_updates_with(t, c.leaves).size(), 1u);
        EXPECT_EQ(wps.size(), c.waypoints.size());
        EXPECT_NE(pl_work(1)->obj.phase, PHASE_MAIN);
    } else {
        EXPECT_EQ(pl_work(1)->obj.phase, PHASE_MAIN);
    }
    finish(t, c.r.name);
}
INSTANTIATE_TEST_SUITE_P(
    Ships, ShipLinesRoutes,
    ::testing::Values(RouteRun{{"s36_loops_camp", 0x36, 2, 80, {}, {1400, 250, 2900}, 0x8000, false, true},
                               {1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 7, 8, 9},
                               "bs36 slot 1 leaves at waypoint 9"},
                      RouteRun{{"s36_loops", 0x36, 2, 60, {}, {1400, 250, 2900}, 0x8000},
                               {1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3},
                               nullptr},
                      RouteRun{{"s38_route3_camp", 0x38, 3, 30, {}, {2528, 782, 600}, 0x8000, false, true},
                               {1, 2, 3, 4, 5},
                               "bs slot 1 leaves at waypoint 5"}),
    [](const auto& info) { return std::string(info.param.r.name); });

// 0x36's stand-by layout (scenario -1) makes no turret objects and hides
// the turret parts.
TEST(ShipLines36, PlainLayoutHidesTheTurretParts) {
    static const ShipRun r{"s36_plain", 0x36, -1, 4, {4}, {968, 100, 1100}, 0x4000};
    const std::vector<std::string> t = run_ship(r, 1, {}, {});
    EXPECT_TRUE(harness_updates_with(t, "Set06Set slot 1").empty());
    for (const std::string& l : t) EXPECT_EQ(l.find("Set06Set slot 1"), std::string::npos);
    EXPECT_EQ(pl_work(1)->part_bits, 0x1e03fu);
    finish(t, r.name);
}

// ---- type 0x37 ----

// Scenario 1 stands still on the floor, its guns at work: the bow guns fire
// bursts of five pairs (0x5d with 0x5f) five updates apart at a mech ahead,
// the stern cannon turns to its stop 60 degrees off astern for a mech further
// round and fires its pair. Its 900 updates of standing are cut to their last
// 3 after update 30; it then rises 0.25 an update to 5.0 as it moves off.
// (Turns staged short, cooling cut.)
TEST(ShipLines37, StandsStillThenRisesWhileItsGunsBurstAndStop) {
    static const ShipRun r{"s37_guns", 0x37, 1, 56, {20, 50}, {968, 20, 1000}, 0};
    g_nodes = {{7, 1}, {4, 2}, {6, 2}};
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs37Work>(3, {1, 2}); }},   // gun 0 searched in update 1
        {30, HarnessPoint::kUpdateEnd, [] { bs_type_work<Bs37Work>(pl_work(1))->stop_wait = 3; }},
    };
    add(calls, at_every_end(r.updates, [] {
            hasten<Bs37Work>({{0, 4, 2, false}, {1, 6, 2, false}, {2, 7, 1, true}, {2, 8, 2, false}});
        }));
    const f32* at = r.at;
    const std::vector<std::string> t = run_ship(
        r, 1, {at_bearing(0, at, 0, 0, 200.0f, 2.0f), at_bearing(2, at, 0, 0x5400, 250.0f, 2.0f)}, std::move(calls));
    auto line = [&t](u32 n, const char* head) {
        for (const std::string& l : harness_update_block(t, n))
            if (l.find(head) == 0) return l;
        return std::string();
    };
    // Still through update 33, then rising by 0.25 to 5.0.
    const std::string still = line(1, "    bs phase");
    for (u32 n = 2; n <= 33; n++) EXPECT_EQ(line(n, "    bs phase"), still) << n;
    EXPECT_NE(line(34, "    bs37").find("hover 0.25 "), std::string::npos) << line(34, "    bs37");
    EXPECT_NE(line(53, "    bs37").find("hover 5.00 "), std::string::npos) << line(53, "    bs37");
    // The bow guns: bursts of five pairs, five updates apart.
    std::vector<u32> bow;
    for (const Shot& s : shots(t, "Shl02Set2")) {
        EXPECT_TRUE(s.row == 0x5d || s.row == 0x5f) << std::hex << s.row;
        if (s.row == 0x5f) bow.push_back(s.update);
    }
    ASSERT_EQ(bow.size(), 5u);
    for (size_t i = 1; i < bow.size(); i++) EXPECT_EQ(bow[i] - bow[i - 1], 5u) << i;
    // The stern cannon at its stop, 60 degrees off astern, fired its pair.
    bool stop = false;
    for (s32 y : node_per_update(t, "7y")) {
        EXPECT_LE(std::abs(s16(y)), 0x2aab) << std::hex << y;
        stop |= std::abs(s16(y)) >= 0x2aaa;
    }
    EXPECT_TRUE(stop);
    std::vector<int> cannon;
    for (const Shot& s : shots(t, "Shl03Set")) cannon.push_back(s.row);
    EXPECT_EQ(cannon, (std::vector<int>{0x31, 0x32}));
    finish(t, r.name);
}

// Scenario 0 hovers 5.0 over the floor, tilted by its three floor probes
// (one 50.0 astern from 5.0 below the ship, two 58.3 ahead either side from
// the astern one's height; each finds the floor below where it starts). Held
// on stage 0's 30-degree ramp (x 600 to 660, z 600 to 640, rising along +X),
// 55.0 up it, heading +X, its speed and heading set each update: the probe
// astern is on the ramp's foot, the two ahead on the ground beyond, so the
// bow dips; the ground's wedges are too small for the front probes to part.
TEST(ShipLines37, HoversFiveOverTheFloorTiltedByItsProbes) {
    static const ShipRun r{"s37_ramp", 0x37, 0, 8, {8}, {655, 60, 620}, 0x4000};
    const std::vector<std::string> t = run_ship(r, 1, {}, every_update(r.updates, 1, [] {
                                                    ObjWork& o = pl_work(1)->obj;
                                                    o.speed = 0.0f;
                                                    o.ang[1] = 0x4000;
                                                    o.pos[0] = 655.0f;
                                                    o.pos[2] = 620.0f;
                                                }));
    const ObjWork& o = pl_work(1)->obj;
    const f32 rise = std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(o.pos[1], 2.0f + 55.0f * rise + 5.0f, 0.05f);
    const f32 rear = 2.0f + 5.0f * rise;
    EXPECT_NEAR(s16(o.ang[0]), s16(gArcTan2(rear - 2.0f, 100.0f) & 0xffff), 0x20) << std::hex << o.ang[0];
    EXPECT_GT(s16(o.ang[0]), 0x80);
    EXPECT_EQ(o.ang[2] & 0xffff, 0);
    finish(t, r.name);
}

// Scenario 0 under way at 0.8, the mech 200.0 ahead: bow gun 0 finds it in
// update 1 and starts its burst of five pairs. The battle is decided after
// its second pair (update 12): from then on the ship stands where it is,
// unturned, and throws no spray, while in the updates the battle end lets
// the world run (those in which the ship's machines count) its gun fires the
// burst's last three pairs, five such updates apart. Its search, brought
// round again after the burst, finds nothing.
TEST(ShipLines37, StopsAtTheResultAndEndsTheBurstItStarted) {
    static const ShipRun r{"s37_result", 0x37, 0, 50, {}, {968, 20, 1000}, 0};
    std::vector<HarnessCall> calls = at_every_end(r.updates, [] { hasten<Bs37Work>({{0, 4, 2, false}}); });
    calls.push_back({47, HarnessPoint::kUpdateStart, [] { bs_type_work<Bs37Work>(pl_work(1))->tur_wait[0] = 0; }});
    const f32* at = r.at;
    const std::vector<std::string> t = run_ship(r, 1, {at_bearing(0, at, 0, 0, 200.0f, 2.0f)}, std::move(calls), 12);
    auto pose = [&t](u32 n) {
        for (const std::string& l : harness_update_block(t, n))
            if (l.find("    bs phase") == 0) return l.substr(0, l.find(" spd "));
        return std::string();
    };
    // Under way up to the result, then standing.
    EXPECT_NE(pose(11), pose(12));
    for (u32 n = 13; n <= r.updates; n++) EXPECT_EQ(pose(n), pose(12)) << "update " << n;
    const std::vector<u32> spray = harness_updates_with(t, "bs37 spray slot 1");
    ASSERT_FALSE(spray.empty());
    EXPECT_LE(spray.back(), 12u);
    // The burst: two pairs before the result, three after it, each five of
    // the ship's own updates after the last (gun 1's search wait counts them).
    std::vector<u32> pairs;
    for (const Shot& s : shots(t, "Shl02Set2")) {
        EXPECT_EQ(s.row, 0x5d);
        pairs.push_back(s.update);
    }
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[1], 12u);
    EXPECT_GT(pairs[2] - pairs[1], 5u);   // the world held some updates between
    // Weapon k's search wait per update (its "bsw" entry k:state/wait/cool/shots).
    auto search_wait = [&t](int k) {
        std::vector<long> v;
        const std::string key = " " + std::to_string(k) + ":";
        for (const std::string& l : t)
            if (l.find("    bsw") == 0) {
                const size_t at = l.find('/', l.find(key)) + 1;
                v.push_back(std::stol(l.substr(at)));
            }
        return v;
    };
    const std::vector<long> wait1 = search_wait(1);
    ASSERT_EQ(wait1.size(), r.updates);
    for (size_t k = 1; k < pairs.size(); k++)
        EXPECT_EQ(wait1[pairs[k - 1] - 1] - wait1[pairs[k] - 1], 5) << "pair " << k;
    // Searching again: nothing is found while the result stands.
    EXPECT_EQ(harness_updates_with(t, "bs turret 0 slot 1 found"), (std::vector<u32>{1}));
    const std::vector<long> wait0 = search_wait(0);
    EXPECT_EQ(wait0[47 - 1], 0);
    EXPECT_GT(wait0.back(), 1000);   // it searched: the wait reloaded
    finish(t, r.name);
}

// ---- type 0x38 ----

// Scenarios 2 and 7 stand dark (no thrusters, no engine loop, not moving)
// for 16200 and 10500 updates, then fly their route at 1.0; in the campaign
// they leave at waypoint 2, the rest of that update running before the ship
// goes. The run starts the dark count near its end (set to 3 after update 1)
// and the ship just short of waypoint 2, headed there.
struct DarkRun {
    ShipRun r;
    int dark;
};
void PrintTo(const DarkRun& d, std::ostream* os) { *os << d.r.name; }
class ShipLines38Dark : public ::testing::TestWithParam<DarkRun> {};
TEST_P(ShipLines38Dark, DarkThenFliesAndLeavesAtWaypointTwo) {
    const DarkRun& d = GetParam();
    std::vector<HarnessCall> calls = {{1, HarnessPoint::kUpdateEnd, [] {
                                           PlWork* u = pl_work(1);
                                           Bs38Work* w = bs_type_work<Bs38Work>(u);
                                           w->stop_wait = 3;
                                           w->route.wp_index = 2;
                                           const f32* wp = w->route.wp_table[2];
                                           for (int k = 0; k < 4; k++) track_pt(u)[k] = wp[k];
                                       }}};
    const std::vector<std::string> t = run_ship(d.r, 1, {}, std::move(calls));
    const std::string dark = " stop " + std::to_string(d.dark - 1) + " route 0 thrust 0";
    bool first = false;
    for (const std::string& l : harness_update_block(t, 1)) first |= l.find(dark) != std::string::npos;
    EXPECT_TRUE(first) << "the dark count after update 1";
    // Dark and still through update 4, lit and flying from update 5.
    EXPECT_EQ(harness_updates_with(t, "bs loop start slot 1 loop 22"), (std::vector<u32>{5}));
    for (u32 n = 1; n <= 4; n++) {
        bool still = false;
        for (const std::string& l : harness_update_block(t, n))
            still |= l.find("    bs phase 1 pos 600.00/210.00/3970.00") == 0;
        EXPECT_TRUE(still) << "update " << n;
    }
    const std::vector<u32> left = harness_updates_with(t, "bs slot 1 leaves at waypoint 2");
    ASSERT_EQ(left.size(), 1u);
    std::string phase;
    for (const std::string& l : harness_update_block(t, left[0]))
        if (l.find("    bs phase ") == 0) phase = l;
    EXPECT_EQ(phase.rfind("    bs phase 2 ", 0), 0u) << phase;   // traced in that update, dying
    EXPECT_EQ(harness_updates_with(t, "bs loop stop slot 1 loop 22").size(), 1u);
    EXPECT_NE(pl_work(1)->obj.alive, 1);
    finish(t, d.r.name);
}
INSTANTIATE_TEST_SUITE_P(Ships, ShipLines38Dark,
                         ::testing::Values(DarkRun{{"s38_dark2", 0x38, 2, 18, {}, {600, 210, 3970}, 0, false, true}, 16200},
                                           DarkRun{{"s38_dark7", 0x38, 7, 18, {}, {600, 210, 3970}, 0, false, true}, 10500}),
                         [](const auto& info) { return std::string(info.param.r.name); });

// Weapon 0's elevation never takes 0x0001 to 0x7fff (it never aims down),
// weapon 3's never 0x8000 up (never up), at a mech below the ship and then
// above it; the hull launcher fires its four beams 0x5c to 0x5f in one
// update. (Turns are staged short, cooling cut.)
TEST(ShipLines38, ElevationStopsAndTheLauncher) {
    static const ShipRun r{"s38_elev", 0x38, 0, 56, {14, 50}, {968, 100, 1000}, 0};
    g_nodes = {{8, 2}, {9, 2}};
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs38Work>(7, {3, 6}); }},
        {30, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968, 160, 1200);
             only_waits<Bs38Work>(7, {0, 3});
         }},
    };
    add(calls, at_every_end(r.updates, [] { hasten<Bs38Work>({{0, 8, 2, false}, {3, 9, 2, false}}); }));
    const std::vector<std::string> t = run_ship(r, 1, {{0, {968, 2, 1200}}}, std::move(calls));
    const std::vector<s32> e0 = node_per_update(t, "8x"), e3 = node_per_update(t, "9x");
    ASSERT_EQ(e0.size(), r.updates);
    bool up = false, down = false;
    for (size_t n = 0; n < e0.size(); n++) {
        EXPECT_TRUE(e0[n] == 0 || e0[n] >= 0x8000) << std::hex << e0[n] << " update " << n + 1;
        EXPECT_LT(e3[n], 0x8000) << std::hex << e3[n] << " update " << n + 1;
        up |= e0[n] != 0;
        down |= e3[n] != 0;
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(down);
    // Both fired at both places: weapon 0 (0x63) held level at the mech below.
    int w0 = 0, w3 = 0;
    for (const Shot& s : shots(t, "Shl02Set2")) (s.row == 0x63 ? w0 : w3)++;
    EXPECT_EQ(w0, 8);
    EXPECT_EQ(w3, 8);
    std::vector<int> beams;
    std::vector<u32> when;
    for (const Shot& s : shots(t, "Shl01Set")) {
        beams.push_back(s.row);
        when.push_back(s.update);
    }
    EXPECT_EQ(beams, (std::vector<int>{0x5c, 0x5d, 0x5e, 0x5f}));
    EXPECT_EQ(when, (std::vector<u32>(4, when.empty() ? 0 : when[0])));
    finish(t, r.name);
}

// ---- types 0x39, 0x3a and 0x3b ----

// The cruising scenarios of 0x39, from x = 100 toward the battle centre at
// 3.0: 7 cruises on for ever, 3 and 4 stop once they have covered their start
// distance (the centre's), 8 carries the centre from there, 2 leaves once it
// has covered its erase distance; 0x38's scenario 5 cruises to the centre and
// carries it. Each run stages the ship 15.0 short of
// its mark after update 1 (placed and counted as if it had flown there); 7
// past its erase distance.
BsTravel& travel_of(PlWork* u) {
    return u->cfg.unit_type == 0x38 ? bs_type_work<Bs38Work>(u)->travel : bs_type_work<Bs39Work>(u)->travel;
}
struct CruiseRun {
    ShipRun r;
    const char* what;   // "on", "stops", "carries", "gone"
};
void PrintTo(const CruiseRun& c, std::ostream* os) { *os << c.r.name; }
const CruiseRun* g_cruise = nullptr;
class ShipLinesCruise : public ::testing::TestWithParam<CruiseRun> {};
TEST_P(ShipLinesCruise, CruisesStopsCarriesOrLeaves) {
    const CruiseRun& c = GetParam();
    g_cruise = &c;
    std::vector<HarnessCall> calls = {{1, HarnessPoint::kUpdateEnd, [] {
                                           PlWork* u = pl_work(1);
                                           BsTravel& t = travel_of(u);
                                           const std::string what = g_cruise->what;
                                           const f32 mark = what == "gone" || what == "on" ? t.erase_dist : t.start_dist;
                                           const f32 to = what == "on" ? mark + 30.0f : mark - 15.0f;
                                           u->obj.pos[0] += to - t.travelled;
                                           t.travelled = to;
                                       }}};
    const std::vector<std::string> t = run_ship(c.r, 1, {}, std::move(calls));
    PlWork* u = pl_work(1);
    const BsTravel& travel = travel_of(u);
    const std::string what = c.what;
    if (what == "on") {
        EXPECT_EQ(u->obj.phase, PHASE_MAIN);
        EXPECT_EQ(travel.cruise_on, 1);
        EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    } else if (what == "stops") {
        EXPECT_EQ(harness_updates_with(t, "bs slot 1 stops at the centre"), (std::vector<u32>{6}));
        EXPECT_EQ(travel.cruise_on, 0);
        EXPECT_FLOAT_EQ(u->obj.speed, 0.0f);
        EXPECT_NEAR(u->obj.pos[0], 968.0f, 3.0f);
    } else if (what == "carries") {
        EXPECT_EQ(harness_updates_with(t, "bs slot 1 carries the centre"), (std::vector<u32>{6}));
        EXPECT_EQ(travel.carry_centre, 1);
        EXPECT_FLOAT_EQ(Sys->space_centre[0], u->obj.pos[0]);
        EXPECT_GT(u->obj.pos[0], 968.0f + 10.0f);
    } else {
        EXPECT_EQ(harness_updates_with(t, "bs slot 1 gone after").size(), 1u);
        EXPECT_NE(u->obj.alive, 1);
    }
    finish(t, c.r.name);
}
INSTANTIATE_TEST_SUITE_P(Ships, ShipLinesCruise,
                         ::testing::Values(CruiseRun{{"s39_cruise7", 0x39, 7, 12, {}, {100, 100, 968}, 0x4000}, "on"},
                                           CruiseRun{{"s39_cruise3", 0x39, 3, 12, {}, {100, 100, 968}, 0x4000}, "stops"},
                                           CruiseRun{{"s39_cruise4", 0x39, 4, 12, {}, {100, 100, 968}, 0x4000}, "stops"},
                                           CruiseRun{{"s39_cruise8", 0x39, 8, 12, {10}, {100, 100, 968}, 0x4000}, "carries"},
                                           CruiseRun{{"s39_cruise2", 0x39, 2, 12, {}, {100, 100, 968}, 0x4000}, "gone"},
                                           CruiseRun{{"s38_cruise5", 0x38, 5, 12, {10}, {100, 100, 968}, 0x4000}, "carries"}),
                         [](const auto& info) { return std::string(info.param.r.name); });

// 0x39's launchers: a mech dead ahead is in the turrets' arcs but in neither
// launcher's; 0x800 off the bow launcher 3 fires its pair 0x37, 0x39 eleven
// updates apart, 0x800 the other way launcher 4 its pair 0x36, 0x38; the
// turrets cover the front half only (none takes the mech astern). A turret's
// search is reloaded with 1800 updates outside the campaign and 300 in it.
class ShipLines39Launchers : public ::testing::TestWithParam<ShipRun> {};
TEST_P(ShipLines39Launchers, PairsOffTheBowOnlyAndTurretSearchesReloaded) {
    const ShipRun& r = GetParam();
    const f32 ahead[3] = {968, 2, 1200}, port[3] = {968 + 200 * 0.195090322f, 2, 1000 + 200 * 0.98078528f};
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs39Work>(5, {3, 4}); }},
        {10, HarnessPoint::kUpdateStart, [port] {
             set_held(0, port[0], port[1], port[2]);
             only_waits<Bs39Work>(5, {3, 4});
         }},
        {26, HarnessPoint::kUpdateStart, [port] {
             set_held(0, 2 * 968 - port[0], port[1], port[2]);
             only_waits<Bs39Work>(5, {3, 4});
         }},
        // Astern: outside the turrets' front half.
        {50, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968, 2, 800);
             Bs39Work* w = bs_type_work<Bs39Work>(pl_work(1));
             for (int k = 0; k < 3; k++) w->tur_state[k] = 0;
             only_waits<Bs39Work>(5, {0, 1, 2});
         }},
    };
    const std::vector<std::string> t = run_ship(r, 1, {{0, {ahead[0], ahead[1], ahead[2]}}}, std::move(calls));
    // Dead ahead (updates 2 to 9): the bow turret took it in update 1, the launchers none.
    EXPECT_EQ(harness_updates_with(t, "bs turret 0 slot 1 found"), (std::vector<u32>{1}));
    EXPECT_TRUE(harness_updates_with(t, "bs turret 3 slot 1 found", 2).size() <= 1u);
    for (u32 n : harness_updates_with(t, "bs turret 3 slot 1 found")) EXPECT_GE(n, 10u);
    for (u32 n : harness_updates_with(t, "bs turret 4 slot 1 found")) EXPECT_GE(n, 26u);
    std::vector<int> rows;
    std::vector<u32> when;
    for (const Shot& s : shots(t, "Shl1dSet")) rows.push_back(s.row), when.push_back(s.update);
    EXPECT_EQ(rows, (std::vector<int>{0x37, 0x39, 0x36, 0x38}));
    ASSERT_EQ(when.size(), 4u);
    EXPECT_EQ(when[1] - when[0], 11u);
    EXPECT_EQ(when[3] - when[2], 11u);
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(harness_updates_with(t, "bs turret " + std::to_string(k) + " slot 1 found", 50).empty()) << k;
    // (they searched in update 50: their waits reloaded)
    EXPECT_TRUE(harness_block_has(t, 50, std::string("    bsw 0:0/") + (r.campaign ? "300" : "1800") + "/"));
    // The bow turret's wait after its search in update 1.
    std::string first;
    for (const std::string& l : harness_update_block(t, 1))
        if (l.find("    bsw") == 0) first = l;
    EXPECT_NE(first.find(r.campaign ? " 0:1/300/" : " 0:1/1800/"), std::string::npos) << first;
    finish(t, r.name);
}
INSTANTIATE_TEST_SUITE_P(Ships, ShipLines39Launchers,
                         ::testing::Values(ShipRun{"s39_launchers", 0x39, 0, 52, {22}, {968, 100, 1000}, 0},
                                           ShipRun{"s39_launchers_camp", 0x39, 0, 52, {}, {968, 100, 1000}, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0x3b's scenario 2 keeps its three turrets and never searches nor fires,
// a mech below it ahead and every wait cut.
TEST(ShipLines3b, ScenarioTwoNeverFires) {
    static const ShipRun r{"s3b_quiet", 0x3b, 2, 30, {}, {968, 100, 1000}, 0};
    const std::vector<std::string> t = run_ship(r, 1, {{0, {968, 2, 1200}}}, every_update(30, 2, [] {
                                                    only_waits<Bs39Work>(5, {0, 1, 2, 3, 4});
                                                }));
    int made = 0;
    for (size_t i = 0; i < t.size() && t[i].rfind("update ", 0) != 0; i++)
        made += t[i].find("Set06Set slot 1 kind") != std::string::npos;
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(harness_updates_with(t, "bs turret").empty());
    EXPECT_TRUE(harness_updates_with(t, "bs shot").empty());
    EXPECT_EQ(pl_work(1)->part_bits, 0x3fu);
    finish(t, r.name);
}

// 0x3a sits on the floor + 0.1 and fights abeam only: mechs ahead and astern
// are never found; abeam, turret 2's elevation never takes 0x8000 up and
// turret 3's never 0x0001 to 0x7fff, at mechs level with it and then high
// above. (Turns staged short, cooling cut.)
TEST(ShipLines3a, OnTheFloorAbeamOnlyAndItsElevationStops) {
    static const ShipRun r{"s3a_abeam", 0x3a, 0, 60, {30}, {968, 200, 1000}, 0};
    g_nodes = {{4, 0}, {6, 0}};
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs3aWork>(4, {0, 1, 2, 3}); }},
        {6, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968 + 250, 2, 1000);
             set_held(2, 968 - 250, 2, 1000);
             only_waits<Bs3aWork>(4, {2, 3});
         }},
        {32, HarnessPoint::kUpdateStart, [] {
             set_held(0, 968 + 250, 120, 1000);
             set_held(2, 968 - 250, 120, 1000);
             only_waits<Bs3aWork>(4, {2, 3});
         }},
    };
    add(calls, at_every_end(r.updates, [] {
            hasten<Bs3aWork>({{2, 3, 1, true}, {2, 4, 0, false}, {3, 5, 1, true}, {3, 6, 0, false}});
        }));
    const std::vector<std::string> t =
        run_ship(r, 1, {{0, {968, 2, 1200}}, {2, {968, 2, 800}}}, std::move(calls));
    const f32 floor = pl_work(1)->obj.pos[1];
    bool init = false;
    for (const std::string& l : t) init |= l.find("BattleShip3aInit slot 1 y 2.10") != std::string::npos;
    EXPECT_TRUE(init);
    EXPECT_FLOAT_EQ(floor, 2.1f);
    for (int k = 0; k < 4; k++) {
        for (u32 n : harness_updates_with(t, "bs turret " + std::to_string(k) + " slot 1 found")) EXPECT_GE(n, 6u) << k;
    }
    bool z2 = false, z3 = false;
    for (s32 z : node_per_update(t, "4z")) {
        EXPECT_LT(z, 0x8000) << std::hex << z;
        z2 |= z != 0;
    }
    for (s32 z : node_per_update(t, "6z")) {
        EXPECT_TRUE(z == 0 || z >= 0x8000) << std::hex << z;
        z3 |= z != 0;
    }
    EXPECT_TRUE(z2);
    EXPECT_TRUE(z3);
    int n2 = 0, n3 = 0;
    for (const Shot& s : shots(t, "Shl02Set2")) (s.row == 0x6b ? n2 : n3)++;
    EXPECT_EQ(n2, 8);   // a burst of four at each height
    EXPECT_EQ(n3, 8);
    finish(t, r.name);
}

// ---- type 0x3c ----

// Scenario 1 stands dark and fights. The aft turret keeps within 55 degrees
// of astern for a mech further round; battery 3 from tube 2 fires 0x44,
// 0x43, 0x42 and from tube 5 0x47, 0x46, 0x45, battery 2 from tube 9 0x4b,
// 0x4c, 0x4d, 11 updates apart (the tubes set in the update each search
// drew them; the aft turret's turn staged short).
TEST(ShipLines3c, AftTurretStopsAndBatteriesStepAlongTheirTubes) {
    static const ShipRun r{"s3c_tubes", 0x3c, 1, 52, {8}, {968, 100, 900}, 0};
    g_nodes = {{2, 1}};
    auto tubes = [](s8 t2, s8 t3) {
        Bs3cWork* w = bs_type_work<Bs3cWork>(pl_work(1));
        if (t2 >= 0) w->tube[2] = t2;
        if (t3 >= 0) w->tube[3] = t3;
    };
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, [] { only_waits<Bs3cWork>(4, {1, 2, 3}); }},
        {2, HarnessPoint::kUpdateEnd, [tubes] { tubes(9, 2); }},
        {27, HarnessPoint::kUpdateStart, [] { only_waits<Bs3cWork>(4, {3}); }},
        {27, HarnessPoint::kUpdateEnd, [tubes] { tubes(-1, 5); }},
    };
    add(calls, at_every_end(r.updates, [] { hasten<Bs3cWork>({{1, 2, 1, true}}); }));
    const f32* at = r.at;
    const std::vector<std::string> t = run_ship(
        r, 1,
        {at_bearing(0, at, 0, 0x5000, 300.0f, 2.0f), at_bearing(2, at, 0, 0x0800, 300.0f, 2.0f),
         at_bearing(3, at, 0, 0xf800, 300.0f, 2.0f)},
        std::move(calls));
    std::vector<int> b3, b2;
    std::vector<u32> w3, w2;
    for (const Shot& s : shots(t, "Shl1dSet")) {
        (s.row >= 0x48 ? b2 : b3).push_back(s.row);
        (s.row >= 0x48 ? w2 : w3).push_back(s.update);
    }
    EXPECT_EQ(b3, (std::vector<int>{0x44, 0x43, 0x42, 0x47, 0x46, 0x45}));
    EXPECT_EQ(b2, (std::vector<int>{0x4b, 0x4c, 0x4d}));
    for (const auto* w : {&w2, &w3})
        for (size_t i = 1; i < w->size(); i++)
            if (i % 3) {
                EXPECT_EQ((*w)[i] - (*w)[i - 1], 11u) << i;
            }
    bool stop = false;
    for (s32 y : node_per_update(t, "2y")) {
        EXPECT_LE(std::abs(s16(y)), 0x271c) << std::hex << y;
        stop |= std::abs(s16(y)) == 0x271c;
    }
    EXPECT_TRUE(stop);
    EXPECT_FALSE(harness_updates_with(t, "bs shot slot 1 Shl01Set 0x9a").empty());   // the aft turret fires
    EXPECT_FLOAT_EQ(pl_work(1)->obj.pos[2], 900.0f);
    EXPECT_EQ(pl_work(1)->obj.boost_count, 0);
    finish(t, r.name);
}

// ---- type 0x3d ----

// In the campaign scenario 1 waits 300 updates at each waypoint, its escape
// machine paused and its weapons firing: weapon 0's pairs alternate 0x40/0x41
// (first) and 0x3e/0x3f; weapon 1 finds a mech below 5.0 but never fires at
// it, and at one above fires salvos of rows 5-7, 8-10 and 2-4, four updates
// apart. It runs under the zero height, its wake made every 20th frame. (The weapons' waits are cut to none at the updates the run names;
// the rest of the stop is cut to 3 after update 45, and the ship goes on.)
TEST(ShipLines3d, WaitsAtTheWaypointFiringAlternateMissilesAndSalvos) {
    static const ShipRun r{"s3d_waits", 0x3d, 1, 56, {20}, {663, -55, 615}, 0, false, true};
    auto sub = [] { bs_type_work<Bs3dWork>(pl_work(1))->tur_wait[1] = 0; };
    auto missiles = [] { bs_type_work<Bs3dWork>(pl_work(1))->tur_wait[0] = 0; };
    std::vector<HarnessCall> calls = {
        {2, HarnessPoint::kUpdateStart, sub},
        {5, HarnessPoint::kUpdateStart, [sub] {
             set_held(0, 663, 20, 815);
             sub();
         }},
        {18, HarnessPoint::kUpdateStart, sub},
        {31, HarnessPoint::kUpdateStart, sub},
        {12, HarnessPoint::kUpdateStart, missiles},
        {24, HarnessPoint::kUpdateStart, missiles},
        {36, HarnessPoint::kUpdateStart, missiles},
        {45, HarnessPoint::kUpdateEnd, [] { bs_type_work<Bs3dWork>(pl_work(1))->stop_wait = 3; }},
    };
    const std::vector<std::string> t = run_ship(r, 1, {{0, {663, 2, 815}}}, std::move(calls));
    std::vector<int> pairs, subs;
    std::vector<u32> sub_at;
    for (const Shot& s : shots(t, "Shl1dSet")) pairs.push_back(s.row);
    for (const Shot& s : shots(t, "Shl09Set")) subs.push_back(s.row), sub_at.push_back(s.update);
    EXPECT_EQ(pairs, (std::vector<int>{0x40, 0x41, 0x3e, 0x3f, 0x40, 0x41, 0x3e, 0x3f}));
    EXPECT_EQ(subs, (std::vector<int>{5, 6, 7, 8, 9, 10, 2, 3, 4}));
    for (size_t i = 1; i < sub_at.size(); i++)
        if (i % 3) {
            EXPECT_EQ(sub_at[i] - sub_at[i - 1], 4u) << i;
        }
    EXPECT_EQ(harness_updates_with(t, "bs turret 1 slot 1 found").size(), 3u);   // none at the low mech
    // At waypoint 0 in update 1, bound for 1: stopped for 300 updates, its
    // escape step (1, inside) and place held while the weapons fire, on its
    // way once the stop is out.
    EXPECT_EQ(harness_updates_with(t, "bs route slot 1 waypoint 1"), (std::vector<u32>{1}));
    auto line = [&t](u32 n, const char* head) {
        for (const std::string& l : harness_update_block(t, n))
            if (l.find(head) == 0) return l;
        return std::string();
    };
    EXPECT_NE(line(1, "    bs3d").find(" stop 300 escape 1 "), std::string::npos);
    const std::string still = line(1, "    bs phase");
    for (u32 n = 2; n <= 48; n++) {
        EXPECT_EQ(line(n, "    bs phase"), still) << "update " << n;
        EXPECT_NE(line(n, "    bs3d").find(" escape 1 "), std::string::npos) << "update " << n;
    }
    EXPECT_NE(line(r.updates, "    bs phase"), still);
    EXPECT_LT(pl_work(1)->obj.pos[1], 0.0f);   // under the zero height
    // Its wake: six particles every 20th frame (from update 1's count: the
    // mech's own thrusters are of that family too).
    std::vector<u32> wake;
    int before = -1;
    for (u32 n = 1; n <= r.updates; n++) {
        int c = 0;
        for (const std::string& l : harness_update_block(t, n)) c += l.find("  efct 0d ") == 0;
        if (before >= 0 && c > before) {
            EXPECT_EQ(c - before, 6) << n;
            wake.push_back(n);
        }
        before = c;
    }
    EXPECT_EQ(wake, (std::vector<u32>{20, 40}));
    finish(t, r.name);
}

}  // namespace
