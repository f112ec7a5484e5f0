// A battleship in unit slot 0 outside a full battle: the pools and move
// lists, the hit entries, a view-less pose, target mechs in slots 1 to 4,
// and the battle trace caught line by line. An update rebuilds the side
// lists, drives the ship and moves the turret objects (move list 2).
//
// Pictures: drawn on request.
// (A run asked for a picture turns drawing on: tests/common/drawing_choice.cpp.)
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_work.h"
#include "opponents/em_ai.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/floor.h"
#include "services/battle_loaders.h"
#include "battle/one_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tools/lib/floor_write.h"

inline std::vector<std::string> bs_lines;
inline void bs_sink(TraceKind, const char* text) { bs_lines.emplace_back(text); }

class BsTest : public ::testing::Test {
public:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        PlayerWorkInit();
        WorkInitAll();
        HitInitAll();
        RndInit();
        N_InitMatrix();
        std::memset(BsWorkTbl, 0, sizeof BsWorkTbl);
        Sys2->game_kind = 1;
        Sys->result = 0;
        Sys->space_stage = 0;
        Sys->dome_obj = nullptr;
        bs_lines.clear();
        kx_trace_sink = bs_sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }

    static void campaign() { Sys2->game_kind = 2; }
    // A flat floor at height `y` over the battle area and around it.
    static void flat_floor(f32 y = 0.0f) {
        kxtools::FloorDesc d;
        d.origin_x = d.origin_z = -200.0f;
        d.nx = d.nz = 160;   // 15-unit cells
        const float a = -200.0f, b = 2200.0f;
        d.tris.push_back({{{a, y, a}, {a, y, b}, {b, y, a}}});
        d.tris.push_back({{{b, y, a}, {a, y, b}, {b, y, b}}});
        const std::vector<u8> file = kxtools::floor_write(d);
        std::memset(ee_ptr(kStageFloorArea), 0, file.size() + 64);
        std::memcpy(ee_ptr(kStageFloorArea), file.data(), file.size());
        StageHitInit(kStageFloorArea);
    }
    // A ship of `type` and `scenario` at a place, heading `yaw`, as a spawner
    // writes it.
    static PlWork* ship(u8 type, s8 scenario, f32 x = 968, f32 y = 100, f32 z = 968, s32 yaw = 0) {
        PlWork* u = pl_work(0);
        u->cfg.unit_type = type;
        u->cfg.speaker = -1;
        u->obj.alive = 1;
        u->obj.kind = OBJ_BATTLESHIP;
        u->obj.type = u8(scenario);
        u->obj.phase = PHASE_INIT;
        u->obj.pos[0] = x;
        u->obj.pos[1] = y;
        u->obj.pos[2] = z;
        u->obj.pos[3] = 1;
        u->obj.ang[1] = yaw;
        return u;
    }
    // A target mech of side `team` in slot `slot`.
    static PlWork* target(int slot, f32 x, f32 y, f32 z, u8 team = 1, u8 type = 0) {
        PlWork* t = pl_work(slot);
        t->obj.alive = 1;
        t->obj.kind = OBJ_MECH;
        t->obj.phase = PHASE_MAIN;
        t->obj.team = team;
        t->cfg.team = team;
        t->cfg.unit_type = type;
        t->obj.root_slot = u8(slot);
        t->obj.pos[0] = x;
        t->obj.pos[1] = y;
        t->obj.pos[2] = z;
        t->obj.pos[3] = 1;
        return t;
    }
    static void update(int n = 1) {
        for (int i = 0; i < n; i++) {
            WorkTeamSet();
            BattleShipMain(pl_work(0));
            WorkMove(2);
        }
    }
    static int count(const std::string& part) {
        int n = 0;
        for (const std::string& l : bs_lines) n += l.find(part) != std::string::npos;
        return n;
    }
    // The updates (counted from 1) of a run whose lines hold `part`, and those lines.
    static std::vector<int> times(const std::vector<std::vector<std::string>>& per, const std::string& part) {
        std::vector<int> t;
        for (size_t i = 0; i < per.size(); i++)
            for (const std::string& l : per[i])
                if (l.find(part) != std::string::npos) t.push_back(int(i) + 1);
        return t;
    }
    static std::vector<std::string> matching(const std::vector<std::vector<std::string>>& per, const std::string& part) {
        std::vector<std::string> v;
        for (const auto& u : per)
            for (const std::string& l : u)
                if (l.find(part) != std::string::npos) v.push_back(l);
        return v;
    }
    static std::vector<std::string> take() {
        std::vector<std::string> v;
        v.swap(bs_lines);
        return v;
    }
};

// ---- harness runs: a ship in slot 1 beside a mech of the other side in slot 0
// placed as the mission spawner writes it; golden frames and per-update trace.

struct ShipRun {
    const char* name;
    u8 type;
    s8 scenario;
    u32 updates;
    std::vector<u32> frames;   // updates after which a frame is compared
    f32 at[3];
    s32 yaw;
    // One update after the traced ones, a frame with the camera on the ship
    // (NAME_ship.png): the hull, its mounts and guns as the model draws them.
    bool ship_view = false;
    // A campaign battle (game kind 2) with the ship a mission unit (so its
    // escape machine runs) and `spawn` its spawn_param.
    bool campaign = false;
    s8 spawn = 0;
    u8 stage = 0;   // 9 to 11 and 17: the battle centre moves
};
inline const ShipRun* g_ship_run = nullptr;
// Whether the set-up first clears the escape counts an earlier battle left.
inline bool g_ship_clear_escapes = false;

inline void ship_place() {
    if (g_ship_clear_escapes) OneWork.target_escaped[0] = OneWork.target_escaped[1] = 0;
    // The stage choice marks the stages whose battle centre moves (the
    // harness names the stage itself).
    const u8 st = g_ship_run->stage;
    if ((st >= 9 && st <= 11) || st == 17) Sys->class_flag = 1;
    if (g_ship_run->campaign) {
        // The mech's vitals, which the hangar's unit list gives in a sortie.
        ObjWork& m = pl_work(0)->obj;
        m.vital_max = m.vital = m.vital_shown = 1000;
    }
    PlWork* u = pl_work(1);
    u->obj.type = u8(g_ship_run->scenario);
    u->cfg.speaker = -1;
    u->cfg.weapon_level = 0;
    u->obj.mission_unit = g_ship_run->campaign ? 1 : 0;
    u->cfg.app_mode = g_ship_run->spawn;
    for (int k = 0; k < 3; k++) u->obj.pos[k] = g_ship_run->at[k];
    u->obj.pos[3] = 1.0f;
    u->obj.ang[1] = g_ship_run->yaw;
    u->obj.phase = PHASE_INIT;
}

// The camera beside the ship in slot 1, ahead of its beam and above it,
// looking at the hull's middle, far enough back for the hull's whole length.
inline void ship_view() {
    const ObjWork& o = pl_work(1)->obj;
    const f32 s = gSin(o.ang[1] & 0xffff), c = gCos(o.ang[1] & 0xffff);
    const f32 fwd[2] = {s, c}, side[2] = {c, -s};
    kxtest::set_camera_clear(o.pos, side[0] * 70.0f + fwd[0] * 45.0f, 40.0f, side[1] * 70.0f + fwd[1] * 45.0f);
}

// The free-battle config of a run: the ship on side `ship_side`, the mech on
// the other, `trace` called at the end of every update.
inline HarnessConfig ship_config(const ShipRun& r, u8 ship_side, void (*trace)()) {
    HarnessConfig c;
    c.stage = r.stage;
    c.game_kind = r.campaign ? 2 : 1;
    // In the campaign the sides' gauges stand full, so the battle is not
    // decided before the ship is through.
    if (r.campaign) c.gauge_now[0] = c.gauge_now[1] = 1000;
    c.units[0] = {0x00, 0, 0, u8(1 - ship_side), 0};
    c.units[1] = {s8(r.type), 0, 0, ship_side, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, ship_place});
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace});
    if (r.ship_view) c.calls.push_back({r.updates + 1, HarnessPoint::kUpdateEnd, ship_view});
    return c;
}

// The battle decided at the end of update `result_at`: the battle end runs
// as the game flows run it, its first three waits (the world held, over 300
// updates) cut to one update each up to update `last`, so that the world
// runs again (half the updates) soon after.
inline void ship_result_at(HarnessConfig& c, u32 result_at, u32 last) {
    c.battle_end = true;
    c.calls.push_back({result_at, HarnessPoint::kUpdateEnd, [] { Sys->result = 1; }});
    for (u32 n = result_at + 1; n <= last; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               if (Sys->clear_step >= 1 && Sys->clear_step <= 3 && Sys->timer2 > 1) Sys->timer2 = 1;
                           }});
}

// Runs `c`, comparing the frames of `r` with their baselines; the harness is
// stopped and the trace of every update handed back.
inline std::vector<std::string> ship_run(const ShipRun& r, const HarnessConfig& c) {
    g_ship_run = &r;
    if (!r.frames.empty() || r.ship_view) gs_set_drawing(true);
    BattleHarness h;
    h.start(c);
    for (u32 at : r.frames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/types", (std::string(r.name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    if (r.ship_view) {
        h.run_updates(r.updates + 1);
        kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/types", (std::string(r.name) + "_ship").c_str());
    }
    h.stop();
    return t;
}
