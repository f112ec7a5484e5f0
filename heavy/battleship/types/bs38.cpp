// Battleship type 0x38: the seven-weapon ship with four thruster flames. It
// stands, rides with the area centre, flies a route (two campaign routes
// after a long wait, leaving at their end), cruises carrying the centre, or
// cruises to the centre and carries it from there.
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "weapons/effects/effect.h"

// Turns the scenario into BsTravel flags once, in Init, and lets Main act on those flags. Main
// hands bs38_mv_sub to bs_travel as the route step; a nonzero result ends the update before
// weapons and escape. Scenarios 2 and 7 prepare their route in Init but leave route_on clear until
// Main has counted stop_wait down. The first six weapons depend on turret objects, while the
// seventh belongs to the hull. Sys carries the shared battle centre and its hold flag.
const u32 bs38_type_tbl[2] = {0xfff, 0x3ff9};
namespace {
const f32 tar2[3][4] = {{969, 170, 1200, 0}, {969, 170, 1850, 0}, {600, 210, 4000, 0}};
// The last row points to itself, so waypoint 2 ends the route. Init stores the same index in
// last_wp, and scenario 7 shares this table because its route also has three points.
const s8 mv2[3][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 2, 2}};
const f32 tar3[6][4] = {{2528, 782, 566, 0}, {1756, 1008, 566, 0}, {1485, 1053, 710, 0},
                        {491, 1090, 966, 0}, {-60, 1090, 1092, 0}, {-624, 1090, 1092, 0}};
const s8 mv3[6][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {5, 5, 5, 5}};
const f32 tar6[8][4] = {{1340, 300, 1340, 0}, {1340, 450, 588, 0}, {588, 600, 588, 0}, {588, 650, 1340, 0},
                        {1340, 700, 1340, 0}, {1340, 700, 588, 0}, {588, 700, 588, 0}, {588, 700, 1340, 0}};
// Waypoints 0 to 3 are a climb that is flown once; 4 to 7 then form a closed circuit at height
// 700. One slot in four of rows 4 and 7 skips a corner: 4 may go straight to 6, and 7 to 5.
const s8 mv6[8][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4},
                      {5, 5, 5, 6}, {6, 6, 6, 6}, {7, 7, 7, 7}, {4, 4, 4, 5}};
const f32 tar7[3][4] = {{969, 130, 1220, 0}, {969, 130, 1850, 0}, {600, 210, 4000, 0}};

constexpr BsAxis kNone = {-1, kBsAxisY, 0, 0, 0, 0, 0, false};
// Limits of -0x8000 to 0x7fff span the full turn, so these mounts can face any heading.
constexpr BsAxis yaw(s8 n) { return {n, kBsAxisY, 0, -0x8000, 0x7fff, 128, 0, false}; }
constexpr BsAxis elev(s8 n, s32 lo, s32 hi) { return {n, kBsAxisX, 0, lo, hi, 64, 0, false}; }
constexpr BsArc kAll = {0, 0xffff, 0, 0xffff};
constexpr BsArc kBow = {0, 0x1000, 0xf000, 0xffff};
constexpr BsTurretDef2 gun(s32 node, BsArc arc, f32 range, BsAxis y, BsAxis x, s32 row) {
    // Fields after the 4 are left out and take the struct's defaults, unlike the tables that spell
    // them out.
    return {node, arc, range, 600, 600, y, x, kBsBurst, kBsBullets, row, 1, 4};
}
}  // namespace

// Indexed by scenario. The null rows belong to scenarios that never call bs_route_begin, so a
// scenario given route_on needs a real row here.
const BsRouteTbl bs38_routes[8] = {
    {nullptr, nullptr, 0}, {nullptr, nullptr, 0}, {tar2, mv2, 3}, {tar3, mv3, 6},
    {nullptr, nullptr, 0}, {nullptr, nullptr, 0}, {tar6, mv6, 8}, {tar7, mv2, 3},
};
// Entries 4 and 5 have no moving axis. They cover 22.5 to 45 degrees on either side of the bow,
// just outside the 22.5 degrees of kBow.
const BsTurretDef2 bs38_weapon_tbl[7] = {
    gun(7, kAll, 500.0f, yaw(7), elev(8, -0x2aaa, 0), 0x63),
    gun(5, kAll, 500.0f, yaw(5), elev(6, -0x2aaa, 0), 0x61),
    {13, kAll, 600.0f, 600, 600, yaw(13), kNone, kBsVolley, kBsCannon, 0x33, 2, 3},
    gun(9, kBow, 300.0f, kNone, elev(9, 0, 0x2aaa), 0x65),
    gun(10, {0xe000, 0xf000, 0xe000, 0xf000}, 300.0f, kNone, kNone, 0x69),
    gun(11, {0x1000, 0x2000, 0x1000, 0x2000}, 300.0f, kNone, kNone, 0x67),
    {0, kBow, 500.0f, 300, 600, kNone, kNone, kBsVolley, kBsBeam, 0x5c, 4, 2},
};
const BsRouteParam bs38_route = {20.0f, 4, 128, 0x20, 0x1000, 0x1000, 1.0f, 10, 0x800};
const BsEscapeParam bs38_escape = {150.0f, 320.0f, 0.15f, 3.0f, 0.025f, 0.0f};

namespace {

// Node bits for weapons 0 to 5, in table order: 0x180 is nodes 7 and 8 of weapon 0, 0x60 is nodes
// 5 and 6 of weapon 1. Weapon 6 has no entry.
constexpr u32 kParts[6] = {0x180, 0x60, 0x3000, 0x200, 0x400, 0x800};
constexpr s32 kLoop = 0x16;

Bs38Work* work(PlWork* u) { return bs_type_work<Bs38Work>(u); }

s32 bs38_mv_sub(PlWork* u) {
    Bs38Work* w = work(u);
    const s8 sc = bs_scenario(u);
    // Scenario 6 flies a circuit without an end, so it passes -1 in place of a last waypoint.
    const bool leaves = sc == 2 || sc == 3 || sc == 7;
    return bs_route_fly(u, &w->route, bs38_route, w->travel.escape_on, leaves ? w->last_wp : -1);
}

void engine_on(PlWork* u) {
    Bs38Work* w = work(u);
    u->obj.boost_count = 1;
    // Main calls this in every update once the wait of scenarios 2 and 7 is over, so loop_on is
    // what keeps the loop from being started again.
    if (!w->loop_on) bs_loop_start(u, kLoop);
    w->loop_on = 1;
}

void weapon(PlWork* u, s32 k) {
    Bs38Work* w = work(u);
    bs_turret2(u, bs38_weapon_tbl[k],
               {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
                &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]},
               k);
}
void bs38_at_sub0(PlWork* u) { weapon(u, 0); }
void bs38_at_sub1(PlWork* u) { weapon(u, 1); }
void bs38_at_sub2(PlWork* u) { weapon(u, 2); }
void bs38_at_sub3(PlWork* u) { weapon(u, 3); }
void bs38_at_sub4(PlWork* u) { weapon(u, 4); }
void bs38_at_sub5(PlWork* u) { weapon(u, 5); }
void bs38_at_sub6(PlWork* u) { weapon(u, 6); }
using Weapon = void (*)(PlWork*);
constexpr Weapon kWeapons[7] = {bs38_at_sub0, bs38_at_sub1, bs38_at_sub2, bs38_at_sub3,
                                bs38_at_sub4, bs38_at_sub5, bs38_at_sub6};

}  // namespace

void BattleShip38Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs38Work* w = work(u);
    BsTravel& t = w->travel;
    for (s32 id = 13; id <= 16; id++) BsBoostSet(u, id);
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    for (s32 k = 0; k < 7; k++) w->tur_wait[k] = s16(300 * k);
    // Cleared before the switch, because each case sets just the flags it needs.
    t = BsTravel{};
    const s8 sc = bs_scenario(u);
    bs_work(u)->layout = 1;
    switch (sc) {
    case 0: break;
    case 1:
        t.ride_centre = 1;
        // Keeps the ship's offset from the area centre for riding along: a ship at 900 with the
        // centre at 800 stores 100 on that axis.
        for (int k = 0; k < 3; k++) track_pt(u)[k] = o.pos[k] - Sys->space_centre[k];
        engine_on(u);
        break;
    case 2: case 7:
        w->stop_wait = sc == 2 ? 16200 : 10500;
        // route_on is left clear here, so the block after the switch does not set the speed or
        // begin this route a second time.
        t.escape_on = 1;
        w->last_wp = 2;
        bs_route_begin(u, &w->route, bs38_routes[sc].wp, bs38_routes[sc].order, bs38_routes[sc].count);
        break;
    case 3: case 6:
        t.escape_on = sc == 3;
        w->last_wp = sc == 3 ? 5 : -1;
        t.route_on = 1;
        engine_on(u);
        break;
    case 4: case 5:
        t.cruise_on = 1;
        // Scenario 4 carries the centre from the start, with mode 1. Scenario 5 uses mode 2 with
        // to_centre and records its starting distance.
        t.carry_centre = sc == 4 ? 1 : 2;
        t.to_centre = sc == 5;
        t.escape_on = sc == 5;
        bs_cruise_start(u, &t, bs38_escape);
        if (sc == 5) t.start_dist = BsCenterDist(u);
        Sys->centre_hold = 1;
        engine_on(u);
        break;
    default: break;
    }
    if (t.route_on) {
        o.speed = 1.0f;
        bs_route_begin(u, &w->route, bs38_routes[sc].wp, bs38_routes[sc].order, bs38_routes[sc].count);
    }
    u->part_bits = bs38_type_tbl[bs_work(u)->layout];
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x19, 6);
    KX_TRACE("BattleShip38Init slot %d scenario %d speed %.2f", u->cfg.slot, sc, o.speed);
}

void BattleShip38Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs38Work* w = work(u);
    const s8 sc = bs_scenario(u);
    if (sc == 2 || sc == 7) {
        if (w->stop_wait > 0) {
            w->stop_wait--;
        } else {
            w->travel.route_on = 1;
            o.speed = 1.0f;
            engine_on(u);
        }
    }
    if (bs_travel(u, &w->travel, bs38_mv_sub, false)) return;
    // Weapons need both remaining vital and layout 1, the layout Init sets.
    if (o.vital > 0 && bs_work(u)->layout == 1) {
        for (s32 k = 0; k < 6; k++)
            if (bs_turret_alive(u, &w->turret_obj[k], &w->turret_take[k], kParts[k])) kWeapons[k](u);
        // The hull beam has no turret object to lose, so it runs for as long as the ship has
        // vital.
        kWeapons[6](u);
    }
    if (w->travel.escape_on) bs_escape(u, &w->travel.escape_step, bs38_escape);
}

void BattleShip38Die(PlWork* u) {
    u->obj.phase++;
    // Scenario 0 never starts the loop, and scenarios 2 and 7 can die while still waiting, so the
    // flag is checked first.
    if (work(u)->loop_on) bs_loop_stop(u, kLoop);
}
