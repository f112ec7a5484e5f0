// Battleship type 0x30: the large flying hull with a bow cannon turret, two
// beam turrets (two layouts), two missile launchers and eight thruster flames.
// It stands, rides with the area centre, flies a route, cruises to the centre
// and carries it, or serves as a stand-by scene prop.
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "world/set_parts.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_tbl.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

// Indexed by BsWork layout. Rows 1 and 2 must keep containing the kTurretParts bits of their
// layout: 0x3f00 covers 0x200, 0xc00 and 0x3000, while 0x300 with 0x7c000 covers 0x200, 0xc000 and
// 0x30000. Rows 3 and 4 are picked only for stand-by.
const u32 bs30_type_tbl[5] = {
    0x1u | 0x2u | 0x4u | 0x80u | 0x40000u,
    0x1u | 0x3f00u | 0x40000u,
    0x1u | 0x300u | 0x7c000u,
    0xffu | 0x80000u,
    0x1u | 0x78u | 0x300u | 0x3c000u | 0x80000u,
};
const f32 bs30_tar_tbl7[6][4] = {
    {900, 1355, -1375, 0}, {900, 1306, -276, 0}, {900, 1130, 428, 0},
    {900, 1110, 823, 0},   {900, 1175, 1420, 0}, {900, 1500, 2600, 0},
};
// One row per waypoint of bs30_tar_tbl7. The four choices in a row are equal, so the route has no
// branches, and the last row names itself, so the path does not wrap round.
const s8 bs30_mv_tbl7[6][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {5, 5, 5, 5}};
// Eight rows of four, each a permutation of 0 to 3, so one volley uses each row of bs30_at3_tbl1
// once. A start of 20 gives the order 2, 1, 0, 3.
const u8 bs30_at3_tbl0[32] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2,
                              3, 2, 1, 0, 2, 1, 0, 3, 1, 0, 3, 2, 0, 3, 2, 1};
const u8 bs30_at4_tbl0[32] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2,
                              3, 2, 1, 0, 2, 1, 0, 3, 1, 0, 3, 2, 0, 3, 2, 1};
// Launcher 0 draws its shell numbers from 12 to 23 here and launcher 1 from 0 to 11 in the next
// table, so the two never share a number.
const u8 bs30_at3_tbl1[4][3] = {{13, 15, 17}, {12, 14, 16}, {19, 21, 23}, {18, 20, 22}};
const u8 bs30_at4_tbl1[4][3] = {{1, 3, 5}, {0, 2, 4}, {7, 9, 11}, {6, 8, 10}};
const s16 bs30_vital_tbl[16][8] = {
#define R8 {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}
    R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8,
#undef R8
};
const BsRouteParam bs30_route = {20.0f, 2, 64, 8, 0x800, 0x800, 0.8f, 1, 0x400};
const BsEscapeParam bs30_escape = {150.0f, 300.0f, 0.15f, 3.0f, 0.025f, 0.0f};

namespace {
// First index is layout 1 or 2 less one, second is the turret. Turret 0 uses the same bit in both
// layouts.
constexpr u32 kTurretParts[2][3] = {{0x200, 0xc00, 0x3000}, {0x200, 0xc000, 0x30000}};
}  // namespace

// Angles are 16-bit, a full turn being 0x10000. This keeps 0x238e (about 50 degrees) to either
// side of zero and pins the rest to the nearer edge: 0x5000 gives 0x238e, 0xa000 gives 0xdc72.
// Exactly 0x8000 goes to the low edge.
s32 bs30_yaw0(s32 a) {
    if (a > 0x238e && a <= 0x8000) return 0x238e;
    if (a > 0x8000 && a < 0xdc72) return 0xdc72;
    return a;
}
// Keeps 0 to 0x5555, a third of a turn on one side only. 0x6000 is pinned to 0x5555, and anything
// past half a turn, such as 0xc000, falls back to 0.
s32 bs30_yaw1(s32 a) {
    if (a > 0x5555 && a <= 0x8000) return 0x5555;
    if (a > 0x8000) return 0;
    return a;
}
// The mirror of bs30_yaw1: it keeps 0xaaaa to 0xffff, lifts 0x9000 to 0xaaaa and sends anything
// below half a turn to 0.
s32 bs30_yaw2(s32 a) {
    if (a < 0x8000) return 0;
    if (a < 0xaaaa) return 0xaaaa;
    return a;
}

// Row 0 serves both layouts, rows 1 and 2 layout 1, rows 3 and 4 layout 2. BattleShip30Main
// computes the row, so the order here must not change without it.
const BsTurretDef bs30_turret_tbl[5] = {
    {9, {0, 0x2aaa, 0xd555, 0xffff}, 0x4000, 600.0f, 300, 1800, bs30_yaw0, kBsCannon, 14, 2, 2},
    {11, {0, 0x5555, 0xf800, 0xffff}, 0x2000, 600.0f, 300, 1800, bs30_yaw1, kBsBeam, 0x50, 2, 3},
    {13, {0, 0x800, 0xaaaa, 0xffff}, 0x2000, 600.0f, 300, 1800, bs30_yaw2, kBsBeam, 0x52, 2, 3},
    {15, {0, 0x5555, 0xf800, 0xffff}, 0x2000, 600.0f, 300, 1800, bs30_yaw1, kBsBeam, 0x54, 2, 3},
    {17, {0, 0x800, 0xaaaa, 0xffff}, 0x2000, 600.0f, 300, 1800, bs30_yaw2, kBsBeam, 0x56, 2, 3},
};
const BsArc bs30_launcher_arc[2] = {{0x200, 0x1000, 0x200, 0x200}, {0xf000, 0xfe00, 0xfe00, 0xfe00}};

namespace {

// Asked by both Init and Die, so the loop is stopped for exactly the scenarios that started it.
// Stand-by, scenario -1, is not among them.
bool engine_scenario(s8 sc) { return (sc >= 4 && sc <= 8) || sc == 11 || sc == 12; }

void engine_on(PlWork* u) {
    bs_loop_start(u, 10);
    u->obj.boost_count = 1;
}

// o.step is only read here, so it must be set from outside: 1 glides, 2 fires, any other value
// does nothing. Init leaves speed and vec[1] at zero, so step 1 moves the hull only after
// something gives it a speed.
void standby_main(PlWork* u, Bs30Work* w) {
    ObjWork& o = u->obj;
    if (o.step == 1) {
        o.pos[0] += o.speed * gSin(o.ang[1] & 0xffff);
        o.pos[1] += o.vec[1];
        o.pos[2] += o.speed * gCos(o.ang[1] & 0xffff);
    } else if (o.step == 2) {
        for (int k = 0; k < 2; k++) {
            // Fires at zero and then counts down from 90, so a beam pair leaves every 91st call.
            // Pair 0 is shells 0x54 and 0x55, pair 1 is 0x56 and 0x57.
            u8& beam = w->tur_cool[1 + k];
            if (beam == 0) {
                beam = 90;
                bs_shell(u, kBsBeam, 0x54 + 2 * k);
                bs_shell(u, kBsBeam, 0x55 + 2 * k);
                KX_TRACE("bs30 standby slot %d beams %d", u->cfg.slot, k);
            } else {
                beam--;
            }
            // In stand-by volley_row is the missile countdown and launch_cool the number of the
            // next pair, unlike their use in launcher(). On a space stage Init presets the
            // countdown to 240, which delays the first missiles.
            u8& missile = w->volley_row[k];
            if (missile == 0) {
                missile = 120;
                // With launch_cool 3 on side 1 this is 2 * 3 + 12 = 18, so shells 18 and 19 leave.
                // The counter runs 0 to 4 and wraps, giving five pairs a side.
                const s32 c = 2 * w->launch_cool[k] + 12 * k;
                bs_shell(u, kBsMissile, c);
                bs_shell(u, kBsMissile, c + 1);
                KX_TRACE("bs30 standby slot %d missiles %d rows %d", u->cfg.slot, k, c);
                w->launch_cool[k] = w->launch_cool[k] >= 4 ? 0 : w->launch_cool[k] + 1;
            } else {
                missile--;
            }
        }
    }
}

// State 0 waits and looks for a target, state 1 fires a volley of four. The launchers use entries
// 3 and 4 of the shared tur_ arrays, behind the three turrets.
void launcher(PlWork* u, Bs30Work* w, s32 k) {
    const s32 i = 3 + k;
    switch (w->tur_state[i]) {
    case 0: {
        if (w->tur_wait[i] != 0) {
            w->tur_wait[i]--;
            break;
        }
        // Reloaded before the search, so a search that finds nothing also costs the full wait. The
        // countdown runs only in state 0 and therefore stands still during a volley.
        w->tur_wait[i] = bs_campaign() ? 1200 : 1800;
        ObjWork* e = bs_search(u, 400.0f, bs30_launcher_arc[k], 0x2000, 0);
        if (!e) break;
        w->tur_target[i] = e;
        w->tur_state[i] = 1;
        // A multiple of 4 from 0 to 28. With shot_count 0 to 3 added, the index stays within the
        // 32 entries of the pattern table.
        w->volley_row[k] = u8((Rnd() & 7) * 4);
        w->launch_cool[k] = 0;
        w->shot_count[k] = 0;
        KX_TRACE("bs30 launcher %d slot %d found slot %d row %d", i, u->cfg.slot, e->root_slot, w->volley_row[k]);
        break;
    }
    case 1: {
        if (w->launch_cool[k] != 0) {
            w->launch_cool[k]--;
            break;
        }
        // Leaves four idle calls between missiles, so one goes every fifth call. The first goes on
        // the call after the target is found, because launch_cool was cleared there.
        w->launch_cool[k] = 4;
        const u8* pattern = k == 0 ? bs30_at3_tbl0 : bs30_at4_tbl0;
        const u8(*rows)[3] = k == 0 ? bs30_at3_tbl1 : bs30_at4_tbl1;
        // Launcher 0 with volley_row 8 and shot_count 1 reads pattern[9], which is 3, so the
        // missile comes from {18, 20, 22}.
        const s32 n = pattern[w->volley_row[k] + w->shot_count[k]];
        const s32 r = Rnd() & 0xff;
        // Splits 256 values into 86, 85 and 85, a nearly even choice of three columns. A roll of
        // 0x60 takes column 1.
        const s32 col = r < 0x56 ? 0 : r < 0xab ? 1 : 2;
        bs_aim_shells(u, w->tur_target[i]);
        bs_shell(u, kBsMissile, rows[n][col]);
        CpSnd_bs_vo(&u->obj, 4);
        KX_TRACE("bs30 launcher %d slot %d missile row %d", i, u->cfg.slot, rows[n][col]);
        if (++w->shot_count[k] >= 4) w->tur_state[i] = 0;
        break;
    }
    default: break;
    }
}

}  // namespace

void BattleShip30Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs30Work* w = bs_type_work<Bs30Work>(u);
    BsWork* b = bs_work(u);
    for (s32 id = 0; id < 8; id++) BsBoostSet(u, id);
    for (s32 i = 0; i < 4; i++) w->tur_state[i] = 0;
    const s8 sc = bs_scenario(u);
    if (sc == -1) {
        o.vital_max = o.vital = o.vital_shown = 1000;
        for (s16& t : w->tur_wait) t = 0;
        // Only the stand-by branch selects layouts 3 and 4. It returns before any turret is made,
        // and Main sends this scenario to standby_main, which does not touch the turret records.
        b->layout = Sys->stage_no == 9 ? 4 : 3;
        u->part_bits = bs30_type_tbl[b->layout];
        if (Sys->space_stage) w->volley_row[0] = w->volley_row[1] = 240;
        node_ang_x(u, 5) = -0x2444;
        node_ang_x(u, 6) = 0x4eee;
        o.speed = 0.0f;
        o.vec[1] = 0.0f;
        KX_TRACE("BattleShip30Init slot %d stand-by layout %d", u->cfg.slot, b->layout);
        return;
    }
    // In the campaign vital is left as it was on entry. Elsewhere bits 2 to 4 of unit_level choose
    // the column, so level 13 reads column 3.
    if (!bs_campaign()) {
        const s32 col = (u->cfg.unit_level >> 2) & 7;
        o.vital_max = o.vital = o.vital_shown = bs30_vital_tbl[sc & 15][col];
    }
    w->tur_wait[0] = 0;
    w->tur_wait[1] = 300;
    w->tur_wait[2] = 600;
    w->tur_wait[3] = 900;
    w->tur_wait[4] = 0;
    // A scenario not listed, such as 10, gets layout 0. It then has no turrets, and Main skips the
    // launchers too because it asks for a layout above 0.
    switch (sc) {
    case 0: case 1: case 2: case 12: b->layout = 1; break;
    case 3: case 9: case 5: case 6: case 8: case 11: b->layout = 2; break;
    case 4: case 7: b->layout = 1; break;
    default: b->layout = 0; break;
    }
    if (sc == 4 || sc == 5 || sc == 6) {
        w->ride_centre = 1;
        // Stores the offset from the area centre, which Main adds back each call. With the centre
        // at 1000 and the ship at 1200 the offset is 200, so a centre moved to 1100 puts the ship
        // at 1300.
        for (int k = 0; k < 4; k++) track_pt(u)[k] = o.pos[k] - Sys->space_centre[k];
    } else if (sc == 7) {
        w->route_on = 1;
        w->escape_on = 1;
    } else if (sc == 8 || sc == 11) {
        w->cruise_on = 1;
        // Scenario 11 carries the centre from the start. Scenario 8 starts at 2 and turns to 1
        // only after it has flown start_dist, its distance to the centre measured here.
        w->carry_centre = sc == 8 ? 2 : 1;
        if (sc == 8) {
            w->escape_on = 1;
            w->start_dist = BsCenterDist(u);
            w->travelled = 0.0f;
        }
        Sys->centre_hold = 1;
        o.speed = TarEreaInCk(&o, 150.0f) ? 0.15f : 3.0f;
        o.vec[1] = 0.0f;
    } else if (sc == 12) {
        Sys->centre_hold = 1;
    }
    if (engine_scenario(sc)) engine_on(u);
    u->part_bits = bs30_type_tbl[b->layout];
    if (w->route_on) {
        o.speed = 0.8f;
        bs_route_begin(u, &w->route, bs30_tar_tbl7, bs30_mv_tbl7, 6);
        w->escape_step = 0;
    }
    if (b->layout > 0) {
        // Layout 1 asks Set06Set for 3, 4 and 5, layout 2 for 3, 6 and 7.
        bs30_turret_make(u, 0, Set06Set(u, 3));
        bs30_turret_make(u, 1, Set06Set(u, 2 * b->layout + 2));
        bs30_turret_make(u, 2, Set06Set(u, 2 * b->layout + 3));
    }
    KX_TRACE("BattleShip30Init slot %d scenario %d layout %d mask %#x speed %.2f", u->cfg.slot, sc, b->layout,
             u->part_bits, o.speed);
}

// Keeps take_count as it was when the turret was made. Pointer and count belong together and are
// both handed to bs_turret_alive. A null object is stored with count 0.
void bs30_turret_make(PlWork* u, s32 i, ObjWork* obj) {
    Bs30Work* w = bs_type_work<Bs30Work>(u);
    w->turret_obj[i] = obj;
    w->turret_take[i] = obj ? obj->take_count : 0;
}

// Moves first, then fires, then handles the escape. Route, cruise and ride exclude one another and
// are tried in that order.
void BattleShip30Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs30Work* w = bs_type_work<Bs30Work>(u);
    BsWork* b = bs_work(u);
    if (bs_scenario(u) == -1) {
        standby_main(u, w);
        return;
    }
    if (w->route_on) {
        if (!bs_held(u)) {
            bs_route_arrive(u, &w->route, bs30_route.arrive);
            bs_route_steer(u, bs30_route, true);
            bs_route_height(u, &w->route, bs30_route, bs_campaign() && w->escape_on);
            bs_spin_move(u);
        }
    } else if (w->cruise_on) {
        if (!bs_held(u)) EmRateXZ2(&o);
        // Runs after the move, so the centre takes this call's position. It also runs while the
        // ship is held.
        if (w->carry_centre == 1) {
            for (int k = 0; k < 4; k++) Sys->space_centre[k] = o.pos[k];
        } else {
            const f32 dx = o.pos[0] - o.old_pos[0], dy = o.pos[1] - o.old_pos[1], dz = o.pos[2] - o.old_pos[2];
            // Sums the length of each step, not the straight line from the start. With steps of
            // 3.0 a start_dist of 600 is reached after 200 calls, and the centre is first copied
            // on the call after that.
            w->travelled += std::sqrt(dx * dx + dy * dy + dz * dz);
            if (w->travelled >= w->start_dist) {
                w->carry_centre = 1;
                KX_TRACE("bs30 slot %d carries the centre", u->cfg.slot);
            }
        }
    } else if (w->ride_centre) {
        for (int k = 0; k < 3; k++) o.pos[k] = track_pt(u)[k] + Sys->space_centre[k];
    }
    if (o.vital > 0 && b->layout > 0) {
        const s32 l = b->layout == 1 ? 0 : 1;
        for (s32 i = 0; i < 3; i++) {
            if (!bs_turret_alive(u, &w->turret_obj[i], &w->turret_take[i], kTurretParts[l][i])) continue;
            // Turret 0 always uses row 0. In layout 2, where l is 1, turrets 1 and 2 use rows 3
            // and 4.
            const BsTurretDef& d = bs30_turret_tbl[i == 0 ? 0 : i + 2 * l];
            bs_turret1(u, d, {&w->tur_state[i], &w->tur_cool[i], &w->tur_wait[i], &w->tur_aim[i], &w->tur_rate[i],
                              &w->tur_target[i]},
                       i);
        }
        launcher(u, w, 0);
        launcher(u, w, 1);
    }
    if (w->escape_on) bs_escape(u, &w->escape_step, bs30_escape);
}

void BattleShip30Die(PlWork* u) {
    u->obj.phase++;
    if (engine_scenario(bs_scenario(u))) bs_loop_stop(u, 10);
}
