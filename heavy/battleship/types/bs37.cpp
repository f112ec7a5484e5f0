// Battleship type 0x37: the hover ship. It hovers 5.0 over the floor, tilted
// by the terrain under its hull, follows a waypoint graph with random
// branches, throws spray from thirteen skirt points, and fights with two bow
// guns that only elevate and a twin cannon covering the stern.
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "world/floor.h"

// Drives one ship through Init, Main and Die, which share its Bs37Work. Init picks a waypoint
// table and starting height from the scenario, spaces out the weapon waits and creates the turret
// objects. Main keeps a fixed order: count down a stop, or else steer, set height and heading and
// throw spray, then run the weapons. Weapon k is entry k of the turret table, of kParts and of the
// work arrays, so these must stay in one order. Scenario -1 is a stand-by ship that skips nearly
// all of this.
const u32 bs37_type_tbl[2] = {0x7ff, 0x1ff};
const f32 bs37_tar_tbl0[7][4] = {{584, 0, 660, 0},  {522, 0, 922, 0},  {522, 0, 1270, 0}, {769, 0, 1250, 0},
                                 {840, 0, 922, 0},  {1044, 0, 787, 0}, {973, 0, 554, 0}};
// Row n holds four successors of waypoint n, and repeats weight the branch: row 1 {2, 2, 4, 4}
// splits between 2 and 4, row 5 between 6 and 0. Entries index the waypoint table, so they must
// stay below the count given to bs_route_start, 7 here and 8 for bs37_mv_tbl2.
const s8 bs37_mv_tbl0[7][4] = {{1, 1, 1, 1}, {2, 2, 4, 4}, {3, 3, 3, 3}, {4, 4, 4, 4},
                               {5, 5, 5, 5}, {6, 6, 0, 0}, {0, 0, 1, 1}};
const f32 bs37_tar_tbl2[8][4] = {{584, 0, 660, 0},  {375, 0, 922, 0},  {522, 0, 1270, 0}, {769, 0, 1250, 0},
                                 {840, 0, 922, 0},  {1044, 0, 787, 0}, {973, 0, 554, 0},  {778, 0, 375, 0}};
const s8 bs37_mv_tbl2[8][4] = {{1, 1, 1, 1}, {2, 2, 4, 4}, {3, 3, 3, 3}, {4, 4, 4, 4},
                               {5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}, {0, 0, 0, 0}};
const f32 bs37_smoke_pos[13][4] = {
    {33.94f, 0, 33.94f, 1},  {-33.94f, 0, 33.94f, 1}, {33.94f, 0, -33.94f, 1}, {-33.94f, 0, -33.94f, 1},
    {37, 0, 0, 1},           {-37, 0, 0, 1},          {0, 0, -45, 1},
    {35.65f, 0, 15.8f, 1},   {-35.65f, 0, 15.8f, 1},  {18.84f, 0, -42.51f, 1},
    {35.65f, 0, -15.8f, 1},  {-35.65f, 0, -15.8f, 1}, {-18.84f, 0, -42.51f, 1},
};
namespace {
constexpr BsAxis kNone = {-1, kBsAxisY, 0, 0, 0, 0, 0, false};
constexpr BsTurretDef2 bow_gun(s32 node, BsArc arc, s32 row) {
    // Angles run 0x10000 to the turn, so -4551 to 3640 is about -25 to +20 degrees. The yaw axis
    // is kNone, node -1, because the gun has no traverse.
    return {node, arc, 300.0f, 600, 1200, kNone, {s8(node), kBsAxisX, 0, -4551, 3640, 64, 0, false},
            kBsBurst, kBsBullets, row, 1, 4, 0x2000, 5, kBsRaiseAlways};
}
}  // namespace
// An arc is two ranges, so that one crossing dead ahead can be split at the wrap: 0 to 0x1000 plus
// 0xf800 to 0xffff. An arc without that crossing repeats the same range, as the stern cannon does.
const BsTurretDef2 bs37_turret_tbl[3] = {
    bow_gun(4, {0, 0x1000, 0xf800, 0xffff}, 0x5d),
    bow_gun(6, {0, 0x800, 0xf000, 0xffff}, 0x5f),
    {7, {0x5000, 0xb000, 0x5000, 0xb000}, 400.0f, 300, 600, {7, kBsAxisY, 0x8000, -0x2aab, 0x2aaa, 128, 0, false},
     {8, kBsAxisX, 0x888, -0x4fa, 0x4fa, 64, 0, true}, kBsVolley, kBsCannon, 0x31, 2, 5, 0x2000, 4, kBsRaiseAlways},
};

namespace {

constexpr BsRouteParam kRoute = {30.0f, 4, 152, 0, 0, 0, 0.0f, 0, 0};
// One bit per model node of each turret: 0x10 is node 4, 0x40 is node 6, and 0x180 is nodes 7 and
// 8, the cannon's two axes.
constexpr u32 kParts[3] = {0x10, 0x40, 0x180};
const BsSprayGroup kSpray[4] = {
    {bs37_smoke_pos, 4}, {bs37_smoke_pos + 4, 3}, {bs37_smoke_pos + 7, 3}, {bs37_smoke_pos + 10, 3}};

void bs37_mv_sub(PlWork* u, Bs37Work* w) {
    // Arrival is handled before steering, so the steering in the same update already works with
    // the route state that arrival left.
    if (TptDisCheck(u, kRoute.arrive)) bs_route_arrive(u, &w->route, kRoute.arrive);
    bs_route_steer(u, kRoute, false);
    bs_floor_tilt(u, 5.0f);
}
void bs37_smoke_sub(PlWork* u, Bs37Work* w) { bs_spray(u, w->smoke_timer, kSpray, 4, "bs37 spray"); }

void turret(PlWork* u, Bs37Work* w, s32 k) {
    bs_turret2(u, bs37_turret_tbl[k],
               {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
                &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]},
               k);
}
void bs37_at_sub0(PlWork* u, Bs37Work* w) { turret(u, w, 0); }
void bs37_at_sub1(PlWork* u, Bs37Work* w) { turret(u, w, 1); }
void bs37_at_sub2(PlWork* u, Bs37Work* w) { turret(u, w, 2); }

}  // namespace

void BattleShip37Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs37Work* w = bs_type_work<Bs37Work>(u);
    BsWork* b = bs_work(u);
    s8 sc = bs_scenario(u);
    if (sc == -1) {
        o.vital_max = o.vital = o.vital_shown = 1000;
        b->layout = 0;
        o.speed = 0.0f;
        o.vec[1] = 0.0f;
        // Stand-by returns before any route, turret object or loop exists, so Main and Die test
        // for scenario -1 before they touch those.
        for (s16& t : w->tur_wait) t = 0;
        KX_TRACE("BattleShip37Init slot %d stand-by", u->cfg.slot);
        return;
    }
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    // Waits of 0, 300 and 600 keep the three weapons from starting together.
    for (s32 k = 0; k < 3; k++) w->tur_wait[k] = s16(300 * k);
    if (sc < 0 || sc > 2) {
        KX_TRACE("bs37 slot %d scenario %d has no route: scenario 0's", u->cfg.slot, sc);
        sc = 0;
    }
    if (sc == 2) bs_route_start(u, &w->route, bs37_tar_tbl2, bs37_mv_tbl2, 8, 0);
    else bs_route_start(u, &w->route, bs37_tar_tbl0, bs37_mv_tbl0, 7, 0);
    // Must be set before the floor height is read below. Scenario 1 starts on the floor, stands
    // for 900 updates and is then raised by Main.
    w->hover_height = sc == 0 ? 5.0f : 0.0f;
    w->stop_wait = sc == 1 ? 900 : 0;
    b->layout = 0;
    u->part_bits = bs37_type_tbl[b->layout];
    o.speed = 0.8f;
    spin_x(u) = spin_y(u) = spin_z(u) = 0;
    o.pos[1] = PlGetFloorHit(&o, o.pos) + w->hover_height;
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x16, 3);
    for (s32 g = 0; g < 4; g++) w->smoke_timer[g] = s8(4 * g);
    bs_loop_start(u, 12);
    KX_TRACE("BattleShip37Init slot %d scenario %d y %.2f", u->cfg.slot, sc, o.pos[1]);
}

void BattleShip37Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs37Work* w = bs_type_work<Bs37Work>(u);
    if (bs_scenario(u) == -1) {
        bs_straight_move(u);
        return;
    }
    // The stop and a set Sys->result hold back movement and spray alone; the weapons below still
    // run.
    if (w->stop_wait > 0) {
        w->stop_wait--;
    } else if (Sys->result == 0) {
        if (bs_scenario(u) == 1 && w->hover_height < 5.0f) {
            // A quarter unit per update brings scenario 1 from 0 to 5.0 in 20 moving updates.
            w->hover_height += 0.25f;
            if (w->hover_height > 5.0f) w->hover_height = 5.0f;
        }
        bs37_mv_sub(u, w);
        o.pos[1] = PlGetFloorHit(&o, o.pos) + w->hover_height;
        // The mask keeps the heading within one turn in both directions: 0xfff0 + 0x20 gives 0x10,
        // and 0x10 - 0x20 gives 0xfff0.
        o.ang[1] = (o.ang[1] + spin_y(u)) & 0xffff;
        bs37_smoke_sub(u, w);
        EmRateXZ(&o);
    }
    if (o.vital <= 0) return;
    if (bs_turret_alive(u, &w->turret_obj[0], &w->turret_take[0], kParts[0])) bs37_at_sub0(u, w);
    if (bs_turret_alive(u, &w->turret_obj[1], &w->turret_take[1], kParts[1])) bs37_at_sub1(u, w);
    if (bs_turret_alive(u, &w->turret_obj[2], &w->turret_take[2], kParts[2])) bs37_at_sub2(u, w);
}

void BattleShip37Die(PlWork* u) {
    u->obj.phase++;
    // Pairs with bs_loop_start in Init, which a stand-by ship never reaches.
    if (bs_scenario(u) != -1) bs_loop_stop(u, 12);
}
