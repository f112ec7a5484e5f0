// Battleship type 0x36: the patrol ship. Armed, it carries a twin cannon, two
// fixed-bearing guns that only elevate and a missile bay whose four hatches
// open for six missiles at a target below; it always flies a route. In the
// campaign four routes loop a set number of times and leave play at their
// end, and one ship burns and blows up at its second waypoint.
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "battle/cock_work.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "world/hit_set.h"

// Init picks a row of bs36_routes by scenario and copies its loop and exit waypoints into
// Bs36Work; from then on bs36_mv_sub checks arrival, rewrites the waypoint index when a loop is
// used up, and steers. The weapons are four small state machines, each on its own slot of the work
// arrays: slot 0 goes through bs_turret2, 1 and 2 through fixed_gun, and 3 is the missile bay.
// Main moves first, then fires if the ship is armed and has vital, then spins and escapes.
// Scenario -1 is an unarmed stand-by ship flying straight.
const s16 bs36_vital_tbl[2][8] = {
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
};
// Visible parts, indexed by layout. Entry 0 shows parts 0 to 5 and 13 to 16 and so leaves out the
// gun nodes 7, 8, 10 and 12; entry 1 shows those but hides 3 to 5.
const u32 bs36_type_tbl[2] = {0x1e03f, 0x1ffc7};

namespace {
const f32 tar0[10][4] = {{538, 245, 1398, 0}, {1398, 265, 1398, 0}, {1398, 280, 538, 0}, {538, 360, 538, 0},
                         {979, 385, 1155, 0}, {1220, 350, 904, 0},  {983, 350, 664, 0},   {739, 370, 910, 0},
                         {1040, 380, 1398, 0}, {1040, 380, 1398, 0}};
// Waypoints 8 and 9 are the same place with different exits: 8 is entered from 0 and may lead only
// to 1, and 9 is entered from 1 and leads only to 0. The ship thus passes through instead of
// turning back.
const s8 mv0[10][4] = {{3, 8, 7, 4}, {9, 2, 4, 5}, {1, 3, 5, 6}, {2, 0, 6, 7}, {0, 1, 7, 5},
                       {1, 2, 4, 6}, {2, 3, 5, 7}, {3, 0, 6, 4}, {1, 1, 1, 1}, {0, 0, 0, 0}};
const f32 tar1[10][4] = {{538, 200, 1398, 0}, {1398, 300, 1398, 0}, {1398, 400, 538, 0}, {538, 300, 538, 0},
                         {1398, 305, 1060, 0}, {1398, 305, 1060, 0}, {968, 300, 1060, 0}, {968, 300, 1060, 0},
                         {538, 290, 1060, 0}, {538, 290, 1060, 0}};
const s8 mv1[10][4] = {{8, 1, 4, 6}, {0, 4, 6, 8}, {4, 3, 7, 9}, {9, 2, 7, 5}, {2, 2, 6, 3},
                       {1, 1, 7, 0}, {2, 3, 2, 3}, {0, 1, 0, 1}, {3, 3, 6, 2}, {0, 0, 7, 1}};
const f32 tar2[10][4] = {{1400, 250, 2900, 0}, {1400, 280, 2050, 0}, {1400, 250, 1400, 0}, {1250, 250, 750, 0},
                         {700, 280, 600, 0},   {700, 250, 950, 0},   {1400, 250, 1400, 0}, {1200, 300, 480, 0},
                         {1200, 250, -450, 0}, {1200, 100, -780, 0}};
// Waypoints 2 to 5 form a loop, since 5 leads back to 2. Nothing in the loop points to 6, so the
// exit chain 6 to 9 is reached only when bs36_mv_sub changes the index.
const s8 mv2[10][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5},
                       {2, 2, 2, 2}, {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}, {9, 9, 9, 9}};
const f32 tar3[10][4] = {{1400, 10, -1500, 0}, {1300, 120, 800, 0}, {860, 120, 1550, 0}, {380, 120, 890, 0},
                         {600, 120, 500, 0},   {1000, 120, 320, 0}, {1180, 120, 800, 0}, {830, 120, 1850, 0},
                         {830, 10, 3500, 0},   {825, -60, 3800, 0}};
// The same scheme with the loop on 1 to 5 and the exit on 6 to 9.
const s8 mv3[10][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5},
                       {1, 1, 1, 1}, {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}, {9, 9, 9, 9}};
const f32 tar4[10][4] = {{780, 65, 3150, 0},  {780, 80, 1500, 0},  {632, 80, 1165, 0},  {630, 120, 587, 0},
                         {1404, 90, 587, 0},  {1346, 90, 1268, 0}, {1346, 90, 1268, 0}, {1340, 70, 2000, 0},
                         {1338, 55, 3150, 0}, {1333, -28, 3400, 0}};
// Scenario 4 shares the order table of scenario 2, so editing mv2 changes both routes.
const s8 (*const mv4)[4] = mv2;
const f32 tar5[6][4] = {{1200, 140, 1200, 0}, {900, 140, 1590, 0}, {580, 160, 1200, 0},
                        {580, 160, 700, 0},   {900, 140, 350, 0},  {1200, 140, 700, 0}};
const s8 mv5[6][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {0, 0, 0, 0}};
const f32 tar6[7][4] = {{-217, 453, 3121, 0}, {410, 400, 2046, 0},  {664, 258, 1439, 0},   {1182, 258, 442, 0},
                        {1592, 365, -355, 0}, {1873, 438, -864, 0}, {1916, 315, -1022, 0}};
const s8 mv6[7][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {6, 6, 6, 6}, {6, 6, 6, 6}};
const f32 tar7[4][4] = {{1419, 265, 611, 0}, {1317, 239, 685, 0}, {1215, 212, 760, 0}, {1012, 160, 909, 0}};
const s8 mv7[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {3, 3, 3, 3}};
}  // namespace

// One row per scenario. In Init's terms the last four values are loop_wp, loop_count, jump_wp and
// last_wp. Scenario 2 reads as: on the third arrival at waypoint 3 switch to 6, and leave play at
// 9. A -1 equals no waypoint index, so scenario 6 has no loop but still leaves at 6.
const Bs36Route bs36_routes[8] = {
    {tar0, mv0, 10, 1.0f, -1, 0, 0, -1}, {tar1, mv1, 10, 1.0f, -1, 0, 0, -1}, {tar2, mv2, 10, 1.2f, 3, 3, 6, 9},
    {tar3, mv3, 10, 1.2f, 2, 2, 6, 9},   {tar4, mv4, 10, 1.2f, 5, 3, 6, 9},   {tar5, mv5, 6, 1.0f, -1, 0, 0, -1},
    {tar6, mv6, 7, 1.2f, -1, 0, 0, 6},   {tar7, mv7, 4, 0.75f, -1, 0, 0, -1},
};
const BsRouteParam bs36_route = {20.0f, 4, 0x80, 0x20, 0x1000, 0x1000, 1.0f, 10, 0x800};
// The arc and the bearing limits describe the same 120 degrees to each side: 0xaaaa is -0x5556 in
// 16 bits. Keep them in step. The initialiser goes by position, so the order of the values
// matters.
const BsTurretDef2 bs36_cannon = {7,
                                  {0, 0x5555, 0xaaaa, 0xffff},
                                  600.0f,
                                  300,
                                  600,
                                  {7, kBsAxisY, 0, -0x5556, 0x5555, 0x80, 0, false},
                                  {8, kBsAxisX, 0, -0xaab, 0x71c, 0x40, 0, false},
                                  kBsVolley,
                                  kBsCannon,
                                  0x2f,
                                  2,
                                  -1,
                                  0x2000,
                                  4,
                                  kBsRaiseAlways};

namespace {

constexpr BsEscapeParam kEscape = {50.0f, 250.0f, 0.5f, 1.2f, 0.025f, 0.0f};
// Parts of the three turrets that can be lost: both nodes of the twin cannon, then the single node
// of each fixed gun. They must match the nodes used in bs36_cannon and fixed_gun.
constexpr u32 kParts[3] = {(1u << 7) | (1u << 8), 1u << 10, 1u << 12};
constexpr s32 kElevStep = 0xb6;    // 1 degree
constexpr s32 kHatchStep = 0x2d8;  // 4 degrees
// 115 degrees. At 0x2d8 an update the hatches need 29 updates; the last step overshoots and is cut
// back.
constexpr s32 kHatchOpen = 0x51c7;

Bs36Work* work(PlWork* u) { return bs_type_work<Bs36Work>(u); }

// Returns null both while the wait runs and when nothing is found, so callers simply try again
// next update. The accepted bearings are 0 to hi and lo to 0xffff, and hi comes before lo in the
// list: 0x1000 and 0xf000 mean 22.5 degrees either side of ahead.
ObjWork* search(PlWork* u, s32 k, s32 node, s32 hi, s32 lo, f32 range, s32 limit) {
    Bs36Work* w = work(u);
    if (w->tur_wait[k] != 0) {
        w->tur_wait[k]--;
        return nullptr;
    }
    // Set before the check, so a failed search waits the full interval too.
    w->tur_wait[k] = bs_campaign() ? 300 : 600;
    return BsAtRangeCheck2(u, 0, hi, lo, 0xffff, limit, node, range);
}

void bs36_at_sub0(PlWork* u) {
    Bs36Work* w = work(u);
    bs_turret2(u, bs36_cannon,
               {&w->tur_state[0], &w->tur_cool[0], &w->shot_count[0], &w->tur_wait[0], &w->tur_aim[0],
                &w->tur_rate[0], &w->elev_aim[0], &w->elev_rate[0], &w->tur_target[0]},
               0);
}

// A gun on the ship's heading that only elevates, at 1 degree an update.
void fixed_gun(PlWork* u, s32 k, s32 node, s32 limit, s32 row) {
    Bs36Work* w = work(u);
    // A reference to the node's own angle, so each write below turns the model directly.
    s32& x = node_ang_x(u, node);
    switch (w->tur_state[k]) {
    case 0: {
        ObjWork* e = search(u, k, node, 0x1000, 0xf000, 600.0f, limit);
        if (!e) break;
        w->tur_target[k] = e;
        w->tur_state[k] = 1;
        f32 l[3];
        bs_local_dir(u, node, 0, e->pos, l);
        // Horizontal distance in the node's frame; with the height l[1] it gives the pitch to the
        // target.
        const f32 h = std::sqrt(l[2] * l[2] + l[0] * l[0]);
        // A target above makes the angle negative, so lower X values raise the barrel. The aim is
        // held to 10 degrees (0x71c) either way.
        w->elev_aim[k] = bs_clamp((x - gArcTan2(l[1], h)) & 0xffff, -0x71c, 0x71c);
        KX_TRACE("bs turret %d slot %d found slot %d elev %#x", k, u->cfg.slot, e->root_slot, w->elev_aim[k]);
        break;
    }
    case 1: {
        const s32 aim = w->elev_aim[k];
        // Angles above 0x8000 stand for negative ones, so this picks the shorter way round. An aim
        // of 0x71c takes ten steps up from 0. An aim of 0xf8e4 takes ten steps down, and the mask
        // turns the first of them into 0xff4a so that the comparison works.
        if (aim <= 0x8000) {
            x = (x + kElevStep) & 0xffff;
            if (x >= aim) x = aim, w->tur_state[k] = 2;
        } else {
            x = (x - kElevStep) & 0xffff;
            if (x <= aim) x = aim, w->tur_state[k] = 2;
        }
        break;
    }
    case 2:
        // The state moves on before firing, so the pair of beams goes out once, both in this
        // update.
        w->tur_state[k] = 3;
        w->tur_cool[k] = 30;
        bs_aim_shells(u, w->tur_target[k]);
        bs_shell(u, kBsBeam, row);
        bs_shell(u, kBsBeam, row + 1);
        CpSnd_bs_vo(&u->obj, 3);
        KX_TRACE("bs turret %d slot %d fires", k, u->cfg.slot);
        break;
    case 3:
        if (w->tur_cool[k] == 0) w->tur_state[k] = 4;
        else w->tur_cool[k]--;
        break;
    case 4:
        // Returns to 0 by the side the gun is on. Passing 0x10000 or falling to 0 ends the move
        // and snaps to exactly 0, which the next aiming pass starts from.
        if (x > 0x8000) {
            x += kElevStep;
            if (x >= 0x10000) x = 0, w->tur_state[k] = 0;
        } else {
            x -= kElevStep;
            if (x <= 0) x = 0, w->tur_state[k] = 0;
        }
        break;
    default: break;
    }
}
// Each gun uses two shell rows, row and row + 1, hence the 0x58 here and 0x5a for the next gun.
void bs36_at_sub1(PlWork* u) { fixed_gun(u, 1, 10, 0x4000, 0x58); }
void bs36_at_sub2(PlWork* u) { fixed_gun(u, 2, 12, 0x2000, 0x5a); }

// The hatches: 13 and 16 turn one way, 14 and 15 the other.
void hatches(PlWork* u, s32 step) {
    node_ang_z(u, 13) -= step;
    node_ang_z(u, 16) -= step;
    node_ang_z(u, 14) += step;
    node_ang_z(u, 15) += step;
}
// Puts all four hatches at an exact angle. The bay calls it at the end of each movement, so
// overshoot from the steps does not build up over repeated openings.
void hatches_set(PlWork* u, s32 a) {
    node_ang_z(u, 13) = node_ang_z(u, 16) = -a;
    node_ang_z(u, 14) = node_ang_z(u, 15) = a;
}

// The missile bay: opens for a target below, six missiles from launchers 0
// and 1 in turn, 7 updates apart, then closes.
void bs36_at_sub3(PlWork* u) {
    Bs36Work* w = work(u);
    // The bay has slot 3 in the work arrays but no turret object; Init makes only three.
    const s32 k = 3;
    switch (w->tur_state[k]) {
    case 0: {
        ObjWork* e = search(u, k, 0, 0x2000, 0xe000, 400.0f, 0x8000);
        if (!e) break;
        w->tur_target[k] = e;
        // With a target level or above, the bay stays in state 0. search() has already reloaded
        // the wait, so the next try comes after a full interval.
        if (e->pos[1] < u->obj.pos[1]) {
            w->tur_state[k] = 1;
            KX_TRACE("bs bay slot %d opens for slot %d", u->cfg.slot, e->root_slot);
        }
        break;
    }
    case 1:
        hatches(u, kHatchStep);
        // Node 14 is one of the two that turn positive while opening, so it can be compared with
        // the limit directly; 13 and 16 hold the negative.
        if (node_ang_z(u, 14) >= kHatchOpen) {
            hatches_set(u, kHatchOpen);
            w->tur_state[k] = 2;
            // Clears the counters for the new salvo, so the first missile goes on the next update
            // from launcher 0.
            w->tur_cool[k] = w->shot_count[k] = w->launcher[k] = 0;
            CpSnd_bs_vo(&u->obj, 2);
            KX_TRACE("bs bay slot %d open", u->cfg.slot);
        }
        break;
    case 2:
        if (w->tur_cool[k] != 0) {
            w->tur_cool[k]--;
            break;
        }
        bs_aim_shells(u, w->tur_target[k]);
        bs_shell(u, kBsBay, w->launcher[k]);
        w->launcher[k] = (w->launcher[k] + 1) & 1;
        // Six counts plus the firing update give the spacing of 7.
        w->tur_cool[k] = 6;
        if (++w->shot_count[k] >= 6) {
            w->tur_state[k] = 3;
            // Replaces the 6, holding the hatches open for 30 counts after the last missile.
            w->tur_cool[k] = 30;
        }
        break;
    case 3:
        if (w->tur_cool[k] == 0) w->tur_state[k] = 4;
        else w->tur_cool[k]--;
        break;
    case 4:
        // The same step reversed, so closing also takes 29 updates, ending when node 14 reaches or
        // passes 0.
        hatches(u, -kHatchStep);
        if (node_ang_z(u, 14) <= 0) {
            hatches_set(u, 0);
            w->tur_state[k] = 0;
            KX_TRACE("bs bay slot %d closed", u->cfg.slot);
        }
        break;
    default: break;
    }
}

// Scenario 7's end: destroyed, credited to the last human-piloted unit.
void burn_out(PlWork* u) {
    ObjWork& o = u->obj;
    o.vital = 0;
    PlWork* credit = nullptr;
    // There is no break, so the highest matching slot wins. If none matches, last_attacker stays
    // as it was and the trace shows -1.
    for (s32 s = 0; s < kPlayerWorkCount; s++) {
        PlWork* p = pl_work(s);
        if (p->obj.alive == 1 && p->obj.kind < 2 && p->cfg.cpu_pilot == 0) credit = p;
    }
    if (credit) {
        o.last_attacker = &credit->obj;
        info_param0_set(&o);
    }
    KX_TRACE("bs36 slot %d blows up, credit slot %d", u->cfg.slot, credit ? credit->cfg.slot : -1);
}

// 1 when the ship left play.
s32 bs36_mv_sub(PlWork* u) {
    ObjWork& o = u->obj;
    Bs36Work* w = work(u);
    const s8 sc = bs_scenario(u);
    // The waypoint logic below must see the index of the point just reached, so it runs before
    // bs_route_arrive.
    if (TptDisCheck(u, bs36_route.arrive)) {
        if (bs_campaign()) {
            // The same four scenarios for which Init sets escape_on; keep the two lists equal.
            if (sc == 2 || sc == 3 || sc == 4 || sc == 6) {
                if (w->route.wp_index == w->loop_wp) {
                    // Counts arrivals at the loop waypoint. With a count of 3 the first two go
                    // round again and the third takes the jump.
                    if (--w->loop_count == 0) {
                        // Only the index changes. bs_route_arrive below then starts from the jump
                        // row, whose order entries all lead to 7, the way out.
                        w->route.wp_index = w->jump_wp;
                        KX_TRACE("bs36 slot %d loop done: to %d", u->cfg.slot, w->jump_wp);
                    }
                } else if (w->route.wp_index == w->last_wp) {
                    // Returns at once, so a ship that has left is neither given a new waypoint nor
                    // steered again in this call.
                    o.phase = PHASE_DIE;
                    PushHitWork(&o);
                    KX_TRACE("bs36 slot %d leaves at waypoint %d", u->cfg.slot, w->route.wp_index);
                    return 1;
                }
            } else if (sc == 7 && w->route.wp_index == 1) {
                burn_out(u);
            }
        }
        bs_route_arrive(u, &w->route, bs36_route.arrive);
    }
    // Runs on every update of scenario 7 in the campaign, not just after the second waypoint.
    if (bs_campaign() && sc == 7) BsDieActionMove(u);
    bs_route_steer(u, bs36_route, true);
    bs_route_height(u, &w->route, bs36_route, bs_campaign() && w->escape_on);
    return 0;
}

}  // namespace

void BattleShip36Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs36Work* w = work(u);
    BsWork* b = bs_work(u);
    s8 sc = bs_scenario(u);
    if (sc == -1) {
        o.vital_max = o.vital = o.vital_shown = 1000;
        // Layout 0 also tells Main that the ship is unarmed.
        b->layout = 0;
        u->part_bits = bs36_type_tbl[0];
        // Turns nodes 1 and 2 by the same 28 degrees in opposite directions.
        node_ang_y(u, 1) = 0x13e9;
        node_ang_y(u, 2) = 0x10000 - 0x13e9;
        o.speed = 0.0f;
        o.vec[1] = 0.0f;
        for (s16& t : w->tur_wait) t = 0;
        KX_TRACE("BattleShip36Init slot %d stand-by", u->cfg.slot);
        return;
    }
    bs_free_vital(u, sc, bs36_vital_tbl, 2);
    for (s32 k = 0; k < 4; k++) {
        // Spreads the first searches: slots 0 to 3 wait 0, 300, 600 and 900 updates.
        w->tur_wait[k] = s16(300 * k);
        w->tur_state[k] = 0;
    }
    // Must come before the table lookup, which has eight rows. Only the local sc is replaced;
    // bs36_mv_sub reads the scenario again, and a number outside the range matches none of its
    // special cases.
    if (sc < 0 || sc > 7) {
        KX_TRACE("bs36 slot %d scenario %d has no route: scenario 0's", u->cfg.slot, sc);
        sc = 0;
    }
    const Bs36Route& r = bs36_routes[sc];
    // Set before part_bits is looked up below, because layout is the index.
    b->layout = 1;
    o.speed = r.speed;
    w->escape_on = sc == 2 || sc == 3 || sc == 4 || sc == 6;
    w->loop_wp = r.loop_wp;
    w->loop_count = r.loop_count;
    w->jump_wp = r.jump_wp;
    w->last_wp = r.last_wp;
    u->part_bits = bs36_type_tbl[b->layout];
    bs_route_begin(u, &w->route, r.wp, r.order, r.count);
    w->escape_step = 0;
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0, 3);
    bs_loop_start(u, 11);
    KX_TRACE("BattleShip36Init slot %d scenario %d speed %.2f vital %d", u->cfg.slot, sc, o.speed, o.vital);
}

void BattleShip36Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs36Work* w = work(u);
    if (bs_scenario(u) == -1) {
        bs_straight_move(u);
        return;
    }
    // Moves before the weapons run, so if burn_out clears the vital here the guns are silent in
    // the same update.
    bs36_mv_sub(u);
    if (o.vital > 0 && bs_work(u)->layout == 1) {
        if (bs_turret_alive(u, &w->turret_obj[0], &w->turret_take[0], kParts[0])) bs36_at_sub0(u);
        if (bs_turret_alive(u, &w->turret_obj[1], &w->turret_take[1], kParts[1])) bs36_at_sub1(u);
        if (bs_turret_alive(u, &w->turret_obj[2], &w->turret_take[2], kParts[2])) bs36_at_sub2(u);
        // Has no alive check, so the bay works for as long as the ship has vital.
        bs36_at_sub3(u);
    }
    if (!bs_held(u)) bs_spin_move(u);
    if (w->escape_on) bs_escape(u, &w->escape_step, kEscape);
}

void BattleShip36Die(PlWork* u) {
    u->obj.phase++;
    // Matches Init, where the stand-by branch returns before the loop is started.
    if (bs_scenario(u) != -1) bs_loop_stop(u, 11);
}
