// Battleship type 0x3d: the low-running missile ship. It travels under the
// zero height with its wake, firing missile pairs at targets ahead and salvos
// of sub shots at targets above the surface; scenario 1 waits at every
// waypoint and runs the campaign escape.
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"

// Steers a battleship along one of three waypoint routes and runs two independent weapons.
// BattleShip3dInit picks the route by scenario and sets the layout. BattleShip3dMain then runs the
// movement, unless a stop wait or bs_held blocks it, and after it the weapons while vital is above
// zero. The counters in Bs3dWork carry the state from one update to the next, so Init has to come
// before Main.
const u32 bs3d_type_tbl[4] = {7, 5, 3, 1};
namespace {
const f32 tar0[6][4] = {{558, -55, 611, 0},  {637, -55, 1260, 0}, {1270, -75, 1273, 0},
                        {1257, -75, 628, 0}, {350, -55, 968, 0},  {1590, -75, 968, 0}};
const s8 mv0[6][4] = {{4, 4, 4, 4}, {2, 2, 2, 3}, {5, 5, 5, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {3, 3, 3, 3}};
const f32 tar1[6][4] = {{663, -55, 633, 0},    {942, -55, 710, 0},    {1310, -127, 849, 0},
                        {1310, -127, 1248, 0}, {1310, -111, 1848, 0}, {1230, -73, 2239, 0}};
const s8 mv1[6][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {5, 5, 5, 5}};
const f32 tar2[4][4] = {{1480, -100, 1200, 0}, {950, -95, 1380, 0}, {400, -90, 1200, 0}, {950, -95, 1380, 0}};
const s8 mv2[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 0, 0, 0}};
}  // namespace
// Indexed by scenario. The count is written by hand and must equal the rows of both tables, here
// 6, 6 and 4; the order entries stay within 0 to count - 1.
const BsRouteTbl bs3d_routes[3] = {{tar0, mv0, 6}, {tar1, mv1, 6}, {tar2, mv2, 4}};
const BsRouteParam bs3d_route = {20.0f, 2, 64, 0x10, 0x800, 0x800, 0.8f, 5, 0x400};
const BsEscapeParam bs3d_escape = {100.0f, 245.0f, 0.15f, 1.5f, 0.0125f, 0.0f};

namespace {

Bs3dWork* work(PlWork* u) { return bs_type_work<Bs3dWork>(u); }

void bs3d_mv_sub(PlWork* u) {
    Bs3dWork* w = work(u);
    if (TptDisCheck(u, bs3d_route.arrive)) {
        bs_route_arrive(u, &w->route, bs3d_route.arrive);
        // Makes Main skip movement and the escape for the next 300 updates, while the weapons keep
        // running.
        if (bs_scenario(u) == 1) w->stop_wait = 300;
    }
    bs_route_steer(u, bs3d_route, true);
    bs_route_height(u, &w->route, bs3d_route, bs_campaign() && w->escape_on);
}

// Missile pairs at targets ahead, alternating rows 0x40/0x41 and 0x3e/0x3f.
void bs3d_at_sub0(PlWork* u) {
    Bs3dWork* w = work(u);
    if (w->tur_wait[0] > 0) {
        w->tur_wait[0]--;
        return;
    }
    // Reset before the search, so a search that finds nothing also costs the full 300 or 600
    // updates.
    w->tur_wait[0] = bs_campaign() ? 300 : 600;
    ObjWork* e = BsAtRangeCheck2(u, 0, 0x2000, 0xe000, 0xffff, 0x2000, 0, 600.0f);
    if (!e) return;
    w->tur_target[0] = e;
    // Flips between 0 and 1: row 1 fires 0x40 and 0x41, row 0 fires 0x3e and 0x3f.
    w->volley_row = s8(1 - w->volley_row);
    bs_aim_shells(u, e);
    bs_shell(u, kBsMissile, 0x3e + 2 * w->volley_row);
    bs_shell(u, kBsMissile, 0x3f + 2 * w->volley_row);
    CpSnd_bs_vo(&u->obj, 4);
}

// Salvos of three sub shots 4 updates apart at targets at least 5.0 up.
void bs3d_at_sub1(PlWork* u) {
    Bs3dWork* w = work(u);
    switch (w->tur_state[1]) {
    case 0: {
        if (w->tur_wait[1] > 0) {
            w->tur_wait[1]--;
            break;
        }
        w->tur_wait[1] = bs_campaign() ? 240 : 600;
        ObjWork* e = BsAtRangeCheck2(u, 0, 0x3800, 0xc800, 0xffff, 0x3800, 0, 1000.0f);
        if (!e) break;
        w->tur_target[1] = e;
        // The wait was already reset above, so a target that is too low delays the next search by
        // a full wait.
        if (e->pos[1] < 5.0f) break;
        w->tur_state[1] = 1;
        w->salvo = s8((w->salvo + 1) % 3);
        w->tur_cool = 0;
        w->shot_count = 0;
        KX_TRACE("bs turret 1 slot %d found slot %d salvo %d", u->cfg.slot, e->root_slot, w->salvo);
        break;
    }
    case 1:
        // tur_cool enters at 0, so the first shot leaves on the update after the search. Each shot
        // sets it to 3, which puts the shots on updates 1, 5 and 9. tur_wait[1] stands still until
        // the salvo is over.
        if (w->tur_cool > 0) {
            w->tur_cool--;
            break;
        }
        w->tur_cool = 3;
        bs_aim_shells(u, w->tur_target[1]);
        // Salvo 0 uses rows 2 to 4, salvo 1 rows 5 to 7 and salvo 2 rows 8 to 10.
        bs_shell(u, kBsSub, 2 + 3 * w->salvo + w->shot_count);
        if (++w->shot_count >= 3) w->tur_state[1] = 0;
        break;
    default: break;
    }
}

}  // namespace

void BattleShip3dInit(PlWork* u) {
    ObjWork& o = u->obj;
    Bs3dWork* w = work(u);
    w->tur_wait[0] = 0;
    w->tur_wait[1] = 300;
    w->tur_state[0] = w->tur_state[1] = 0;
    w->escape_step = 0;
    w->stop_wait = 0;
    s8 sc = bs_scenario(u);
    // The scenario indexes bs3d_routes, which has three entries, so other values fall back to 0.
    if (sc < 0 || sc > 2) {
        KX_TRACE("bs3d slot %d scenario %d has no route: scenario 0's", u->cfg.slot, sc);
        sc = 0;
    }
    w->escape_on = sc == 1;
    o.speed = sc == 1 ? (TarEreaInCk(&o, bs3d_escape.enter) ? bs3d_escape.slow : bs3d_escape.fast) : 0.8f;
    bs_work(u)->layout = 2;
    bs_route_begin(u, &w->route, bs3d_routes[sc].wp, bs3d_routes[sc].order, bs3d_routes[sc].count);
    // Reads the layout set above: layout 2 gives part bits 3.
    u->part_bits = bs3d_type_tbl[bs_work(u)->layout];
    KX_TRACE("BattleShip3dInit slot %d scenario %d speed %.2f", u->cfg.slot, sc, o.speed);
}

void BattleShip3dMain(PlWork* u) {
    Bs3dWork* w = work(u);
    if (w->stop_wait > 0) {
        w->stop_wait--;
    } else {
        if (!bs_held(u)) {
            bs3d_mv_sub(u);
            bs_spin_move(u);
        }
        if (w->escape_on) bs_escape(u, &w->escape_step, bs3d_escape);
    }
    if (u->obj.vital > 0) {
        bs3d_at_sub0(u);
        const s8 layout = bs_work(u)->layout;
        if (layout == 2 || layout == 3) bs3d_at_sub1(u);
    }
    DrevoBoostSet(u);
}

void BattleShip3dDie(PlWork* u) { u->obj.phase++; }
