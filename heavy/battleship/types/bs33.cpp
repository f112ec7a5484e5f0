// Battleship type 0x33: the rotorcraft. It patrols one of three looping
// routes with three spinning rotors and releases one of six hung missiles
// per target found.
#include "engine/system_work.h"
#include "engine/trace.h"
#include "weapons/shells/boss.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "services/sound.h"

const BsRouteParam bs33_route = {30.0f, 4, 152, 32, 0x1000, 0x1000, 0.8f, 10, 0x800};

namespace {

const f32 tar0[6][4] = {{1443, 170, 495, 0}, {516, 190, 542, 0},  {500, 210, 1400, 0},
                        {905, 230, 1352, 0}, {975, 230, 1022, 0}, {1428, 200, 770, 0}};
const s8 mv0[6][4] = {{1, 1, 5, 5}, {2, 2, 4, 0}, {3, 3, 1, 4}, {4, 4, 2, 1}, {5, 5, 5, 1}, {0, 0, 0, 1}};
// Waypoints 4 and 5 share one position but lead on to 1 and 0 respectively.
const f32 tar1[6][4] = {{480, 50, 1450, 0},  {1450, 45, 1450, 0}, {1450, 40, 480, 0},
                        {1142, 60, 870, 0},  {800, 135, 1450, 0}, {800, 135, 1450, 0}};
const s8 mv1[6][4] = {{4, 4, 3, 3}, {2, 2, 5, 5}, {3, 3, 1, 1}, {0, 0, 2, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
// Waypoints 4 to 7 all lie at the middle, one for each corner. Corner 0 enters through 4, which
// leads only to 2 or 3, so the craft never turns straight back to the corner it came from.
const f32 tar2[8][4] = {{600, 65, 600, 0},  {1320, 60, 600, 0}, {1320, 65, 1320, 0}, {600, 60, 1320, 0},
                        {968, 70, 968, 0},  {968, 75, 968, 0},  {968, 70, 968, 0},   {968, 75, 968, 0}};
const s8 mv2[8][4] = {{1, 1, 1, 4}, {2, 2, 2, 5}, {3, 3, 3, 6}, {0, 0, 0, 7},
                      {2, 2, 2, 3}, {3, 3, 3, 0}, {0, 0, 0, 1}, {1, 1, 1, 2}};
const BsArc kArc = {0, 0x1800, 0xe800, 0xffff};

// One missile per target found, six in all: shot_count is cleared only by Init, so there is no
// reload. A search without a result still costs the full wait.
void bs33_at_sub(PlWork* u, Bs33Work* w) {
    if (w->shot_count >= 6) return;
    if (w->tur_wait != 0) {
        w->tur_wait--;
        return;
    }
    w->tur_wait = bs_campaign() ? 180 : 360;
    ObjWork* e = bs_search(u, 450.0f, kArc, 0x2000, 0);
    if (!e) return;
    w->tur_target = e;
    // Uses the count before it is raised, so the flags fill from 0 to 5. The check at the top
    // keeps the index in that range.
    w->missile_armed[w->shot_count] = 1;
    w->shot_count++;
    bs_aim_shells(u, e);
    CpSnd_bs_vo(&u->obj, 2);
    KX_TRACE("bs33 slot %d releases missile %d at slot %d", u->cfg.slot, w->shot_count - 1, e->root_slot);
}

}  // namespace

const BsRouteTbl bs33_routes[3] = {{tar0, mv0, 6}, {tar1, mv1, 6}, {tar2, mv2, 8}};

void BattleShip33Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs33Work* w = bs_type_work<Bs33Work>(u);
    bs_work(u)->layout = 0;
    u->part_bits = 0x3ff;
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    s8 sc = bs_scenario(u);
    // An unknown scenario falls back to route 0, because sc indexes a table of three.
    if (sc < 0 || sc > 2) {
        KX_TRACE("BattleShip33Init slot %d scenario %d: route 0", u->cfg.slot, sc);
        sc = 0;
    }
    const BsRouteTbl& r = bs33_routes[sc];
    bs_route_start(u, &w->route, r.wp, r.order, r.count, 0);
    o.speed = 0.8f;
    spin_x(u) = spin_y(u) = spin_z(u) = 0;
    // Nodes 3 and 7 are rolled by equal amounts, about 95 degrees, in opposite directions.
    node_ang_z(u, 3) = 0x438e;
    node_ang_z(u, 7) = -0x438e;
    w->tur_wait = 0;
    w->shot_count = 0;
    // All flags are cleared before Shl0cSet is called, so no missile is marked for release at the
    // start.
    for (s8& m : w->missile_armed) m = 0;
    Shl0cSet(u);
    bs_loop_start(u, 14);
    KX_TRACE("BattleShip33Init slot %d route %d", u->cfg.slot, sc);
}

void BattleShip33Main(PlWork* u) {
    Bs33Work* w = bs_type_work<Bs33Work>(u);
    // Read once, so the whole call sees one answer. Held, the craft neither steers nor moves and
    // its rotors stop, but it can still release missiles.
    const bool held = bs_held(u);
    if (!held) {
        bs_route_arrive(u, &w->route, bs33_route.arrive);
        bs_route_steer(u, bs33_route, true);
        bs_route_height(u, &w->route, bs33_route, false);
    }
    if (u->obj.vital > 0) bs33_at_sub(u, w);
    if (held) return;
    bs_spin_move(u);
    // At 0x1500 a call a rotor makes a full turn in a little over 12 calls. Node 5 turns against
    // nodes 1 and 9, and the mask keeps each angle within 16 bits.
    node_ang_y(u, 1) = (node_ang_y(u, 1) - 0x1500) & 0xffff;
    node_ang_y(u, 5) = (node_ang_y(u, 5) + 0x1500) & 0xffff;
    node_ang_y(u, 9) = (node_ang_y(u, 9) - 0x1500) & 0xffff;
}

void BattleShip33Die(PlWork* u) {
    u->obj.phase++;
    bs_loop_stop(u, 14);
}
