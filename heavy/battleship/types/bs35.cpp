// Battleship type 0x35: the cruiser with ten turrets (six single cannons,
// four side burst guns) and four hull weapons (two bow guns, two launcher
// batteries of six tubes), one thruster flame and engine loop 16. It
// travels as type 0x34 does: patrol, escort on the area centre, campaign
// route, departure, and the departure carrying the centre.
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"
#include "world/hit_set.h"

// Twelve of the fourteen weapons are rows of bs35_weapon_tbl run by the shared bs_turret2, and the
// two launcher batteries have their own small state machine in battery(). Init sets movement flags
// from the scenario and staggers the weapon waits. Each update, Main moves the ship, then calls
// kWeapons in index order and last runs the escape step. Index k is the same in the definition
// table, kWeapons and the slots of Bs35Work; 0 to 9 are turrets that can be lost one by one, while
// 10 to 13 belong to the hull and last as long as the ship has vital.
const s16 bs35_vital_tbl[3][8] = {
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
};
const f32 bs35_tar_tbl0[4][4] = {{188, 350, 510, 0}, {1748, 355, 510, 0}, {1748, 360, 1600, 0}, {188, 365, 1600, 0}};
// Successors of each waypoint, again only the neighbouring corners: corner 2 leads to 1 or 3.
const s8 bs35_mv_tbl0[4][4] = {{1, 1, 3, 3}, {0, 0, 2, 2}, {1, 1, 3, 3}, {2, 2, 0, 0}};
const f32 bs35_tar_tbl3[7][4] = {{815, 978, -315, 0},  {815, 1024, 465, 0},  {835, 1097, 1213, 0},
                                 {870, 1116, 1446, 0}, {870, 1230, 1718, 0}, {870, 1323, 2130, 0},
                                 {870, 1347, 3562, 0}};
// A fixed chain in which waypoint 6 leads back to itself, so a ship that gets there keeps steering
// for it.
const s8 bs35_mv_tbl3[7][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4},
                               {5, 5, 5, 5}, {6, 6, 6, 6}, {6, 6, 6, 6}};

namespace {
constexpr BsAxis kNone = {-1, kBsAxisY, 0, 0, 0, 0, 0, false};
constexpr BsAxis yaw(s8 n, s32 add, s32 lo, s32 hi, s32 step) { return {n, kBsAxisY, add, lo, hi, step, 0, false}; }
constexpr BsAxis elev(s8 n, BsAxisKind k, s32 add, s32 lo, s32 hi, s32 step, bool mirror) {
    return {n, k, add, lo, hi, step, 0, mirror};
}
// Fixes what the six cannons share: range 400, waits 300 and 600, one shell row and sound 3. The
// initialiser goes by position and stops after the sound, so later members, such as those
// bs36_cannon fills, keep their defaults.
constexpr BsTurretDef2 cannon(s32 node, BsArc arc, BsAxis y, BsAxis x, s32 row) {
    return {node, arc, 400.0f, 300, 600, y, x, kBsVolley, kBsCannon, row, 1, 3};
}
// Range is a parameter here because the side guns search to 300 and the bow guns to 400.
constexpr BsTurretDef2 burst(s32 node, BsArc arc, f32 range, BsAxis y, BsAxis x, s32 row) {
    return {node, arc, range, 600, 1200, y, x, kBsBurst, kBsBullets, row, 1, 4};
}
// Angles in units of 0x10000 to the turn, named by their degrees: 0x238e is 50, 0x2000 is 45,
// 0xc17 is 17 and 0x31c7 is 70.
constexpr s32 k50 = 0x238e, k45 = 0x2000, k17 = 0xc17, k70 = 0x31c7;
}  // namespace

// Turret k must use nodes 2k+3 and 2k+4, because Main builds its parts mask from that formula: row
// 1 has nodes 5 and 6, row 9 has 21 and 22. The first argument is the search node, which may be
// either of the pair. Shell rows do not follow the index; the cannon in row 5 uses 0x2b. Rows 10
// and 11 are the bow guns, which have no bearing axis.
const BsTurretDef2 bs35_weapon_tbl[12] = {
    cannon(3, {0, 0x4800, 0xb800, 0xffff}, yaw(3, 0, -0x4000, 0x4000, 0x80), elev(4, kBsAxisX, 0, -k50, 0, 0x40, false),
           0x29),
    cannon(5, {0, 0x2800, 0xfc00, 0xffff}, yaw(6, 0, 0, k50, 0x40), elev(5, kBsAxisX, 0, -0x4000, 0x4000, 0x80, false),
           0x2a),
    cannon(7, {0x3800, 0xc800, 0x3800, 0x3800}, yaw(7, 0x8000, -0x4000, 0x4000, 0x80),
           elev(8, kBsAxisX, 0, 0, k50, 0x40, true), 0x2c),
    cannon(9, {0x5800, 0x8400, 0x5800, 0x5800}, yaw(10, 0x8000, -k50, 0, 0x40),
           elev(9, kBsAxisX, 0, -0x4000, 0x4000, 0x80, true), 0x2d),
    cannon(11, {0x7c00, 0xa800, 0x7c00, 0x7c00}, yaw(12, 0x8000, 0, k50, 0x40),
           elev(11, kBsAxisX, 0, -0x4000, 0x4000, 0x80, true), 0x2e),
    cannon(13, {0, 0x400, 0xd800, 0xffff}, yaw(14, 0, -k50, 0, 0x40),
           elev(13, kBsAxisX, 0, -0x4000, 0x4000, 0x80, false), 0x2b),
    burst(15, {0, 0x8800, 0xf800, 0xffff}, 300.0f, yaw(15, -0x4000, -0x4000, 0x4000, 0x80),
          elev(16, kBsAxisZ, k17, 0, k45, 0x40, true), 0x49),
    burst(17, {0, 0x800, 0x7800, 0xffff}, 300.0f, yaw(17, 0x4000, -0x4000, 0x4000, 0x80),
          elev(18, kBsAxisZ, -k17, -k45, 0, 0x40, false), 0x4b),
    burst(19, {0, 0x8800, 0xf800, 0xffff}, 300.0f, yaw(19, -0x4000, -0x4000, 0x4000, 0x80),
          elev(20, kBsAxisZ, k17, 0, k45, 0x40, true), 0x4d),
    burst(21, {0, 0x800, 0x7800, 0xffff}, 300.0f, yaw(21, 0x4000, -0x4000, 0x4000, 0x80),
          elev(22, kBsAxisZ, -k17, -k45, 0, 0x40, false), 0x4f),
    burst(1, {0, 0x1000, 0xf800, 0xffff}, 400.0f, kNone, elev(1, kBsAxisX, 0, -k70, 0, 0x40, false), 0x45),
    burst(2, {0, 0x800, 0xf000, 0xffff}, 400.0f, kNone, elev(2, kBsAxisX, 0, -k70, 0, 0x40, false), 0x47),
};
// Indexed by weapon number minus 12. The first covers 22.5 to 101.25 degrees, the second is its
// mirror image on the other side.
const BsArc bs35_battery_arc[2] = {{0x1000, 0x4800, 0x1000, 0x1000}, {0xb800, 0xf000, 0xb800, 0xb800}};

namespace {

const BsRouteParam& route_param() { return bs34_route; }
// The 170, 0.15 and 3.0 are repeated as literals where BattleShip35Init chooses the cruising
// speed, so keep them equal.
constexpr BsEscapeParam kEscape = {170.0f, 330.0f, 0.15f, 3.0f, 0.025f, 0.0f};

BsTurretState state_of(Bs35Work* w, s32 k) {
    return {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
            &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]};
}
void weapon(PlWork* u, s32 k) { bs_turret2(u, bs35_weapon_tbl[k], state_of(bs_type_work<Bs35Work>(u), k), k); }

// A launcher battery: three tubes of one bank, 5 updates apart, no aiming.
void battery(PlWork* u, s32 k, s32 first_row, s32 search_node) {
    Bs35Work* w = bs_type_work<Bs35Work>(u);
    switch (w->tur_state[k]) {
    case 0: {
        // The wait counts down only in this state, so after a salvo the whole interval still has
        // to pass before the next search.
        if (w->tur_wait[k] != 0) {
            w->tur_wait[k]--;
            break;
        }
        // Reloaded before the search, so a search that finds nothing also costs the full interval
        // and is not repeated every update.
        w->tur_wait[k] = bs_campaign() ? 300 : 600;
        // k - 12 is a valid index only for weapons 12 and 13.
        ObjWork* e = bs_search(u, 400.0f, bs35_battery_arc[k - 12], 0x2000, search_node);
        if (!e) break;
        w->tur_target[k] = e;
        w->tur_state[k] = 1;
        w->tur_cool[k] = 0;
        w->shot_count[k] = 0;
        // Picks the bank at random as an offset of 0 or 3. With first row 0x51 the salvo uses rows
        // 0x51 to 0x53 or 0x54 to 0x56.
        w->launcher[k] = s8(3 * (Rnd() & 1));
        KX_TRACE("bs turret %d slot %d found slot %d bank %d", k, u->cfg.slot, e->root_slot, w->launcher[k]);
        break;
    }
    case 1:
        if (w->tur_cool[k] != 0) {
            w->tur_cool[k]--;
            break;
        }
        // Four updates of countdown plus the firing update give the spacing of 5.
        w->tur_cool[k] = 4;
        // Aims afresh before each tube at the target stored when the search succeeded. The battery
        // does not search again during a salvo.
        bs_aim_shells(u, w->tur_target[k]);
        bs_shell(u, kBsBullet, first_row + w->launcher[k] + w->shot_count[k]);
        if (++w->shot_count[k] >= 3) {
            w->tur_state[k] = 2;
            // Replaces the 4 set above, so the last tube is followed by a pause of 30 counts.
            w->tur_cool[k] = 30;
        }
        break;
    case 2:
        if (w->tur_cool[k] == 0) w->tur_state[k] = 0;
        else w->tur_cool[k]--;
        break;
    default: break;
    }
}

void bs35_at_sub0(PlWork* u) { weapon(u, 0); }
void bs35_at_sub1(PlWork* u) { weapon(u, 1); }
void bs35_at_sub2(PlWork* u) { weapon(u, 2); }
void bs35_at_sub3(PlWork* u) { weapon(u, 3); }
void bs35_at_sub4(PlWork* u) { weapon(u, 4); }
void bs35_at_sub5(PlWork* u) { weapon(u, 5); }
void bs35_at_sub6(PlWork* u) { weapon(u, 6); }
void bs35_at_sub7(PlWork* u) { weapon(u, 7); }
void bs35_at_sub8(PlWork* u) { weapon(u, 8); }
void bs35_at_sub9(PlWork* u) { weapon(u, 9); }
void bs35_at_suba(PlWork* u) { weapon(u, 10); }
void bs35_at_subb(PlWork* u) { weapon(u, 11); }
// The six rows from 0x51 end at 0x56, just before the 0x57 where the other battery starts. The
// search nodes 5 and 13 are also those of cannons 1 and 5.
void bs35_at_subc(PlWork* u) { battery(u, 12, 0x51, 5); }
void bs35_at_subd(PlWork* u) { battery(u, 13, 0x57, 13); }
using Weapon = void (*)(PlWork*);
// Main calls entry k for weapon k and applies the turret check to the first kBs35Turrets entries,
// so the turrets must stay in front.
constexpr Weapon kWeapons[kBs35Weapons] = {bs35_at_sub0, bs35_at_sub1, bs35_at_sub2, bs35_at_sub3, bs35_at_sub4,
                                           bs35_at_sub5, bs35_at_sub6, bs35_at_sub7, bs35_at_sub8, bs35_at_sub9,
                                           bs35_at_suba, bs35_at_subb, bs35_at_subc, bs35_at_subd};

// The route machine of type 0x34 without the campaign end: a scenario-3
// ship circles at its last waypoint.
void bs35_mv_sub(PlWork* u, Bs35Work* w) {
    bs_route_arrive(u, &w->route, route_param().arrive);
    bs_route_steer(u, route_param(), true);
    bs_route_height(u, &w->route, route_param(), bs_campaign() && w->escape_on);
}

}  // namespace

void BattleShip35Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs35Work* w = bs_type_work<Bs35Work>(u);
    BsBoostSet(u, 12);
    const s8 sc = bs_scenario(u);
    bs_free_vital(u, sc, bs35_vital_tbl, 3);
    // First searches are spread 120 updates apart, which makes the last battery wait 1560 updates.
    for (s32 k = 0; k < kBs35Weapons; k++) w->tur_wait[k] = s16(120 * k);
    w->route_on = w->ride_centre = w->escape_on = w->escape_step = w->cruise_on = w->carry_centre = 0;
    switch (sc) {
    case 0: w->route_on = 1; break;
    // The scenario numbers differ from type 0x34: here 2 also rides the centre, and 4 and 5 are
    // the departures.
    case 1: case 2:
        w->ride_centre = 1;
        for (int k = 0; k < 3; k++) track_pt(u)[k] = o.pos[k] - Sys->space_centre[k];
        break;
    case 3: w->route_on = w->escape_on = 1; break;
    case 4: case 5:
        w->cruise_on = 1;
        // Of the two departures, 4 runs the escape step on its own and 5 takes the area centre
        // along.
        w->escape_on = sc == 4;
        w->carry_centre = sc == 5;
        Sys->centre_hold = 1;
        // Starts slow if the area check with 170 succeeds and fast otherwise.
        o.speed = TarEreaInCk(&o, 170.0f) ? 0.15f : 3.0f;
        o.vec[1] = 0.0f;
        w->travelled = 0.0f;
        w->erase_dist = BsEraseDist(u);
        break;
    default: break;
    }
    if (sc >= 0 && sc <= 5) o.boost_count = 1;
    bs_loop_start(u, 16);
    if (w->route_on) {
        o.speed = 0.8f;
        if (sc == 0) bs_route_begin(u, &w->route, bs35_tar_tbl0, bs35_mv_tbl0, 4);
        else bs_route_begin(u, &w->route, bs35_tar_tbl3, bs35_mv_tbl3, 7);
    }
    // Bits 0 to 22, which reaches the highest turret node, 22.
    u->part_bits = 0x7fffff;
    // Makes objects for the ten turrets only; the hull weapons have none.
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x0c, kBs35Turrets);
    KX_TRACE("BattleShip35Init slot %d scenario %d speed %.2f vital %d", u->cfg.slot, sc, o.speed, o.vital);
}

void BattleShip35Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs35Work* w = bs_type_work<Bs35Work>(u);
    if (!bs_move_mode(u, w, bs35_mv_sub)) return;
    if (o.vital > 0) {
        for (s32 k = 0; k < kBs35Weapons; k++) {
            // Hull weapons skip this block, as they have no turret object or parts to test.
            if (k < kBs35Turrets) {
                // The two nodes of turret k: k = 0 gives bits 3 and 4, k = 9 gives bits 21 and 22.
                const u32 parts = (1u << (2 * k + 3)) | (1u << (2 * k + 4));
                if (!bs_turret_alive(u, &w->turret_obj[k], &w->turret_take[k], parts)) continue;
            }
            kWeapons[k](u);
        }
    }
    if (w->escape_on) bs_escape(u, &w->escape_step, kEscape);
}

void BattleShip35Die(PlWork* u) {
    u->obj.phase++;
    bs_loop_stop(u, 16);
}
