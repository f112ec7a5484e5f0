// Battleship type 0x31: the small flying craft with a bow gun firing bursts.
// It patrols a looping route, crosses the field on a path (leaving at its end
// in the campaign), or runs at the nearest side-1 unit of unit type 7.
#include <cmath>

#include "battle/cock_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

// Row 1 drops bit 0x2. Init chooses between the rows at random for scenarios 0 to 2 and uses row 0
// otherwise.
const u32 bs31_type_tbl[2] = {0x7, 0x5};
const BsRouteParam bs31_route = {30.0f, 4, 152, 32, 0x1000, 0x1000, 1.5f, 10, 0x800};
// Two ranges that meet at zero, 0x1800 to each side, so the gun looks for targets only around
// straight ahead.
const BsArc bs31_gun_arc = {0, 0x1800, 0xe800, 0xffff};
const BsEscapeParam bs31_escape = {90.0f, 190.0f, 1.0f, 1.7f, 0.025f, 0.0f};
// Differs from bs31_escape in the last value alone. Main uses it for scenario 9, the one that
// starts from a standstill.
const BsEscapeParam bs31_escape9 = {90.0f, 190.0f, 1.0f, 1.7f, 0.025f, 0.0125f};

namespace {

// Waypoints 4 to 9 are pairs at one position. The twins differ only in their mv0 rows, so the way
// on depends on which was chosen: 4 leads to 2, 6 or 3, while 5 leads to 1, 7 or 0.
const f32 tar0[10][4] = {{538, 180, 1398, 0}, {1398, 280, 1398, 0}, {1398, 380, 538, 0}, {538, 280, 538, 0},
                         {1398, 285, 1060, 0}, {1398, 285, 1060, 0}, {968, 280, 1060, 0}, {968, 280, 1060, 0},
                         {538, 270, 1060, 0}, {538, 270, 1060, 0}};
// The row is the waypoint reached and the entries are the possible next ones. A repeated entry
// fills more than one of the four places. Each entry must stay below the waypoint count.
const s8 mv0[10][4] = {{8, 1, 4, 6}, {0, 4, 6, 8}, {4, 3, 7, 9}, {9, 2, 7, 5}, {2, 2, 6, 3},
                       {1, 1, 7, 0}, {2, 3, 2, 3}, {0, 1, 0, 1}, {3, 3, 6, 2}, {0, 0, 7, 1}};
const f32 tar1[16][4] = {{1398, 380, 1398, 0}, {1398, 200, 538, 0}, {538, 180, 538, 0}, {538, 220, 1398, 0},
                         {968, 360, 1128, 0},  {1128, 370, 968, 0}, {968, 320, 808, 0}, {808, 320, 968, 0},
                         {1398, 400, 968, 0},  {1398, 400, 968, 0}, {968, 190, 538, 0}, {968, 190, 538, 0},
                         {538, 200, 968, 0},   {538, 200, 968, 0},  {968, 340, 1398, 0}, {968, 340, 1398, 0}};
const s8 mv1[16][4] = {{8, 15, 4, 5}, {10, 9, 5, 6}, {12, 11, 6, 7}, {14, 13, 7, 4}, {0, 3, 5, 7}, {1, 0, 6, 4},
                       {2, 1, 7, 5},  {3, 2, 4, 6},  {1, 1, 5, 5},   {0, 0, 5, 5},   {2, 2, 6, 6}, {1, 1, 6, 6},
                       {3, 3, 7, 7},  {2, 2, 7, 7},  {0, 0, 4, 4},   {3, 3, 4, 4}};
const f32 tar2[12][4] = {{538, 245, 538, 0},  {1398, 220, 538, 0}, {1398, 140, 1398, 0}, {538, 220, 1398, 0},
                         {1398, 180, 900, 0}, {1398, 180, 900, 0}, {968, 195, 1398, 0},  {968, 195, 1398, 0},
                         {1027, 170, 1047, 0}, {1027, 170, 1047, 0}, {749, 180, 1007, 0}, {749, 180, 1007, 0}};
const s8 mv2[12][4] = {{1, 11, 11, 3}, {4, 0, 8, 8}, {6, 1, 8, 8}, {7, 0, 11, 11}, {2, 2, 8, 6},     {1, 1, 8, 0},
                       {3, 3, 3, 3},   {2, 2, 2, 5}, {10, 10, 10, 10}, {5, 5, 4, 4}, {3, 3, 0, 0}, {9, 9, 9, 9}};
const f32 tar3[7][4] = {{-480, 220, 1580, 0}, {474, 150, 1209, 0}, {1094, 140, 1216, 0}, {1448, 140, 1142, 0},
                        {2000, 250, 1142, 0}, {2500, 240, 1142, 0}, {2800, 180, 1142, 0}};
const f32 tar4[8][4] = {{700, 155, 2770, 0}, {700, 200, 1650, 0}, {700, 190, 1400, 0},  {820, 180, 1116, 0},
                        {982, 180, 800, 0},  {1250, 170, 590, 0}, {1250, 200, -700, 0}, {1250, 160, -880, 0}};
const f32 tar5[6][4] = {{700, 160, 2750, 0}, {758, 160, 1825, 0},  {695, 160, 760, 0},
                        {680, 180, 480, 0},  {700, 300, -700, 0}, {740, 245, -1100, 0}};
const f32 tar6[6][4] = {{2700, 10, 1600, 0}, {1400, 50, 1400, 0},  {743, 50, 976, 0},
                        {480, 50, 680, 0},   {-864, 10, 400, 0}, {-1214, -30, 180, 0}};
const f32 tar7[7][4] = {{850, 380, -1170, 0}, {850, 200, 484, 0},  {727, 190, 1035, 0}, {665, 200, 1420, 0},
                        {665, 250, 1781, 0},  {665, 700, 3750, 0}, {660, 580, 4050, 0}};
const f32 tar8[8][4] = {{1034, 10, -1400, 0}, {1031, 40, -480, 0}, {1046, 40, 480, 0},  {961, 40, 959, 0},
                        {978, 40, 1438, 0},   {1010, 30, 2000, 0}, {1040, 10, 2500, 0}, {1040, -25, 2800, 0}};
// A fixed path: each waypoint leads to the next, the last to itself.
const s8 fixed_path[8][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4},
                             {5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}, {7, 7, 7, 7}};
// The same chain for seven waypoints, and the next table for six. The number in the name is the
// last index, which must agree with both the route's count and final_waypoint().
const s8 fixed6[7][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {6, 6, 6, 6}, {6, 6, 6, 6}};
const s8 fixed5[6][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {5, 5, 5, 5}};

// Stands in as the track point of scenario 10 until chase() first writes a real target there.
const f32 kChaseStart[4] = {1085, 200, 1255, 0};

}  // namespace

// Scenarios 0 to 8 use their own number as the index, so the order matters. Scenario 9 borrows
// route 7, and a chase without a target falls back to route 5.
const BsRouteTbl bs31_routes[9] = {
    {tar0, mv0, 10}, {tar1, mv1, 16}, {tar2, mv2, 12}, {tar3, fixed6, 7}, {tar4, fixed_path, 8},
    {tar5, fixed5, 6}, {tar6, fixed5, 6}, {tar7, fixed6, 7}, {tar8, fixed_path, 8},
};

namespace {

void route_start(PlWork* u, Bs31Work* w, s32 k, s32 start) {
    const BsRouteTbl& r = bs31_routes[k];
    bs_route_start(u, &w->route, r.wp, r.order, r.count, start);
}

// The last index of the route each scenario flies; 9 is grouped with 7 because it shares that
// route. The -1 never matches a waypoint index, so the patrols of scenarios 0 to 2 never leave.
// Change it together with the route tables.
s32 final_waypoint(s8 sc) {
    switch (sc) {
    case 3: case 7: case 9: return 6;
    case 4: case 8: return 7;
    case 5: case 6: return 5;
    default: return -1;
    }
}

// The chase of scenario 10: the nearest live side-1 unit of type 7 within
// 5000.0 (the earlier record on a tie); without one the craft flies on along
// route 5 for good.
void chase(PlWork* u, Bs31Work* w) {
    ObjWork& o = u->obj;
    // Refilled on each call of the chase, which undoes damage taken since the last one. The
    // arrival branch of bs31_mv_sub does not come here, so the zero it writes to vital stands.
    o.vital_max = o.vital = o.vital_shown = 1000;
    PlWork* best = nullptr;
    // The starting value is also the range limit. The test is strictly less, so a unit at exactly
    // 5000.0 is not taken.
    f32 best_d = 5000.0f;
    for (PlWork& t : PlayerWork) {
        if (&t == u || t.obj.alive != 1 || (t.obj.team & 1) != 1 || t.cfg.unit_type != 7) continue;
        const f32 dx = t.obj.pos[0] - o.pos[0], dy = t.obj.pos[1] - o.pos[1], dz = t.obj.pos[2] - o.pos[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best_d) {
            best_d = d;
            best = &t;
        }
    }
    if (best) {
        track_pt(u)[0] = best->obj.pos[0];
        track_pt(u)[1] = best->obj.pos[1] + 5.0f;
        track_pt(u)[2] = best->obj.pos[2];
        // Remembers the chosen unit, so that bs31_mv_sub can tell on arrival that there was one
        // before it calls info_param0_set.
        o.last_attacker = &best->obj;
        return;
    }
    o.type = 5;
    w->route.wp_table = bs31_routes[5].wp;
    w->route.order_table = bs31_routes[5].order;
    w->route.count = s8(bs31_routes[5].count);
    // Joins the route at its third waypoint instead of its start.
    w->route.wp_index = 2;
    w->escape_on = 1;
    KX_TRACE("bs31 slot %d no chase target: route 5", u->cfg.slot);
}

// 1 when the craft left the field this frame.
s32 bs31_mv_sub(PlWork* u, Bs31Work* w) {
    ObjWork& o = u->obj;
    const s8 sc = bs_scenario(u);
    if (sc == 10) {
        // Tests the track point left by the previous call, so the target is looked up again only
        // while the craft is still short of it. Outside the campaign an arrival changes nothing
        // here.
        if (TptDisCheck(u, bs31_route.arrive)) {
            if (bs_campaign()) {
                o.vital = 0;
                if (o.last_attacker) info_param0_set(&o);
                KX_TRACE("bs31 slot %d reached its target", u->cfg.slot);
            }
        } else {
            chase(u, w);
        }
    } else if (TptDisCheck(u, bs31_route.arrive)) {
        // Must be tested before bs_route_arrive, since the last waypoint leads only to itself and
        // the route never ends by itself. Outside the campaign the craft stays on that waypoint.
        if (bs_campaign() && w->route.wp_index == final_waypoint(sc)) {
            o.phase = PHASE_DIE;
            PushHitWork(&o);
            KX_TRACE("bs31 slot %d leaves at waypoint %d", u->cfg.slot, w->route.wp_index);
            return 1;
        }
        bs_route_arrive(u, &w->route, bs31_route.arrive);
    }
    bs_route_steer(u, bs31_route, true);
    bs_route_height(u, &w->route, bs31_route, bs_campaign() && w->escape_on);
    return 0;
}

// State 0 waits and searches, state 1 fires a burst of five. With tur_cool reloaded to 4 the shots
// fall on calls 1, 6, 11, 16 and 21 after the find.
void bs31_at_sub(PlWork* u, Bs31Work* w) {
    if (w->tur_state == 0) {
        if (w->tur_wait != 0) {
            w->tur_wait--;
            return;
        }
        // Set before the search, so an empty search waits just as long as a successful one. It
        // does not count down during a burst, so the pause follows the last shot.
        w->tur_wait = bs_campaign() ? 120 : 600;
        ObjWork* e = bs_search(u, 350.0f, bs31_gun_arc, 0x2000, 0);
        if (!e) return;
        w->tur_target = e;
        w->tur_state = 1;
        w->tur_cool = 0;
        w->shot_count = 0;
        KX_TRACE("bs31 gun slot %d found slot %d", u->cfg.slot, e->root_slot);
    } else if (w->tur_state == 1) {
        if (w->tur_cool != 0) {
            w->tur_cool--;
            return;
        }
        w->tur_cool = 4;
        bs_aim_shells(u, w->tur_target);
        bs_shell(u, kBsBullets, 0x27);
        CpSnd_bs_vo(&u->obj, 3);
        KX_TRACE("bs31 gun slot %d pair %d", u->cfg.slot, w->shot_count);
        if (++w->shot_count >= 5) w->tur_state = 0;
    }
}

}  // namespace

void BattleShip31Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs31Work* w = bs_type_work<Bs31Work>(u);
    BsWork* b = bs_work(u);
    // In the campaign the vital present on entry is kept.
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    w->tur_wait = 0;
    w->escape_step = 0;
    const s8 sc = bs_scenario(u);
    b->layout = 0;
    switch (sc) {
    case 0: case 1: case 2:
        b->layout = s8(Rnd() & 1);
        route_start(u, w, sc, 0);
        o.speed = 1.5f;
        break;
    case 3: case 4: case 5: case 6: case 8:
        route_start(u, w, sc, 0);
        w->escape_on = 1;
        o.speed = 1.7f;
        break;
    case 7:
        // A later mission spawn copies the scenario into spawn_param too: a
        // start past the route's end starts at its first waypoint.
        route_start(u, w, 7, u->cfg.app_mode);
        w->escape_on = 1;
        o.speed = 1.7f;
        break;
    case 9:
        // Uses route 7 from waypoint 2. Speed stays 0 and stop_wait holds Main back for 9000
        // counted calls.
        route_start(u, w, 7, 2);
        w->escape_on = 1;
        o.speed = 0.0f;
        w->stop_wait = 9000;
        break;
    case 10: o.speed = 1.0f; break;
    default:
        route_start(u, w, 0, 0);
        o.speed = 1.5f;
        break;
    }
    u->part_bits = bs31_type_tbl[b->layout];
    spin_x(u) = spin_y(u) = spin_z(u) = 0;
    // This scenario starts no route, so nothing else here sets the track point that the first
    // arrival test reads.
    if (sc == 10)
        for (int k = 0; k < 4; k++) track_pt(u)[k] = kChaseStart[k];
    w->route.climb_step = 0;
    // Scenario 9 stands still at first; Main starts this loop when its countdown ends.
    if (sc != 9) bs_loop_start(u, 13);
    KX_TRACE("BattleShip31Init slot %d scenario %d layout %d waypoint %d speed %.2f", u->cfg.slot, sc, b->layout,
             w->route.wp_index, o.speed);
}

void BattleShip31Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs31Work* w = bs_type_work<Bs31Work>(u);
    if (w->stop_wait != 0) {
        // The countdown pauses during the opening. The call that reaches zero still returns, so
        // movement begins one call later.
        if (!Sys->opening && --w->stop_wait == 0) {
            bs_loop_start(u, 13);
            KX_TRACE("bs31 slot %d starts", u->cfg.slot);
        }
        return;
    }
    // A result of 1 means the craft has just been put into PHASE_DIE, so the gun, the move and the
    // escape are skipped for this call.
    if (bs31_mv_sub(u, w)) return;
    if (o.vital > 0) bs31_at_sub(u, w);
    // Being held stops only the move. Steering has already run in bs31_mv_sub, and the gun keeps
    // firing.
    if (!bs_held(u)) bs_spin_move(u);
    if (w->escape_on) bs_escape(u, &w->escape_step, bs_scenario(u) == 9 ? bs31_escape9 : bs31_escape);
}

void BattleShip31Die(PlWork* u) {
    u->obj.phase++;
    // While scenario 9 is still waiting, loop 13 has not been started, so there is nothing to
    // stop.
    if (!(bs_scenario(u) == 9 && bs_type_work<Bs31Work>(u)->stop_wait != 0)) bs_loop_stop(u, 13);
}
