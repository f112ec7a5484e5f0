// Battleship types 0x39 and 0x3b, one hull: six thruster flames, three beam
// turrets over the front half and two bow missile launchers, one each side of
// the bow. 0x39 takes every travel mode of the flying types and the campaign
// escape; 0x3b rides with the centre or flies a route without firing.
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"

// Runs two unit types through one shared init, main_update and die, with hull() supplying the rows
// and loop number that differ. Init translates the scenario into BsTravel flags, a route or a
// layout, and main_update passes these to bs_travel before any weapon acts. Weapons 0 to 2 are
// turret objects handled by bs_turret2; weapons 3 and 4 are launchers with their own two-state
// machine here. All five share the same per-weapon work arrays, indexed by weapon number.
const u32 bs39_type_tbl[5] = {0x3f, 0x3d, 0, 0, 0};
const f32 bs39_tar_tbl5[4][4] = {{580, 275, 270, 0}, {580, 275, 1666, 0}, {1356, 275, 1666, 0}, {1356, 275, 270, 0}};
const f32 bs39_tar_tblb[4][4] = {{580, 335, 580, 0}, {580, 335, 1356, 0}, {1356, 335, 1356, 0}, {1356, 335, 580, 0}};
// A fixed rectangle, 0 to 3 and back to 0, used with both 0x39 waypoint tables. The 0x3b table
// below differs in letting one slot in four skip a corner: 0 to 2, or 3 to 1.
const s8 bs39_mv_tbl5[4][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 0, 0, 0}};
const f32 bs3b_tar_tbl2[4][4] = {{1212, 1089, 577, 0}, {587, 1146, 642, 0}, {597, 1174, 1341, 0}, {1350, 1174, 1339, 0}};
const s8 bs3b_mv_tbl2[4][4] = {{1, 1, 1, 2}, {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 0, 0, 1}};
// About 2.8 to 22.5 degrees on each side of the bow. The first 0x200 on either side of dead ahead
// belongs to neither launcher.
const BsArc bs39_launcher_arc[2] = {{0x200, 0x1000, 0x200, 0x1000}, {0xf000, 0xfe00, 0xf000, 0xfe00}};
const BsRouteParam bs39_route = {20.0f, 2, 64, 8, 0x800, 0x800, 0.8f, 1, 0x400};
const BsEscapeParam bs39_escape = {200.0f, 345.0f, 0.15f, 3.0f, 0.025f, 0.0f};

BsTurretDef2 bs39_turret_def(s32 k, s32 row) {
    // Turrets 0 to 2 sit on nodes 3 to 5, the same nodes as the kParts bits 0x8, 0x10 and 0x20.
    const s8 node = s8(3 + k);
    return {node,   {0, 0x4000, 0xc000, 0xffff}, 400.0f,   300, 1800, {node, kBsAxisY, 0, -0x4000, 0x4000, 128, 0, false},
            {-1, kBsAxisX, 0, 0, 0, 0, 0, false}, kBsVolley, kBsBeam, row, 2, 2};
}

namespace {

// What tells the two types apart.
struct Hull {
    u8 type;
    // For 0x39 the turrets start at rows 0x8b, 0x8d and 0x8f, for 0x3b at 0x91, 0x93 and 0x95, so
    // the two types share no turret row.
    s32 turret_row;       // turret k fires rows turret_row + 2k and the next
    // Each launcher adds 0 and then 2, so the pair interleaves: on 0x39 launcher 3 uses 0x37 and
    // 0x39, launcher 4 uses 0x36 and 0x38.
    s32 launcher_row[2];  // launchers 3 and 4
    s32 loop;
};
constexpr Hull k39 = {0x39, 0x8b, {0x37, 0x36}, 0x17};
constexpr Hull k3b = {0x3b, 0x91, {0x3b, 0x3a}, 0x18};
constexpr u32 kParts[3] = {0x8, 0x10, 0x20};

Bs39Work* work(PlWork* u) { return bs_type_work<Bs39Work>(u); }
// A unit type other than 0x3b gets the 0x39 set.
const Hull& hull(PlWork* u) { return u->cfg.unit_type == 0x3b ? k3b : k39; }

s32 bs39_mv_sub(PlWork* u) {
    Bs39Work* w = work(u);
    // The routes are closed circuits, so no last waypoint is named.
    return bs_route_fly(u, &w->route, bs39_route, w->travel.escape_on, -1);
}

void bs39_at_sub0(PlWork* u, s32 k, s32 node, s32 row) {
    Bs39Work* w = work(u);
    const BsTurretDef2 d = bs39_turret_def(node - 3, row);
    bs_turret2(u, d,
               {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
                &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]},
               k);
}

// A bow launcher: two missiles 11 updates apart.
void launcher(PlWork* u, s32 k) {
    Bs39Work* w = work(u);
    switch (w->tur_state[k]) {
    case 0: {
        if (w->tur_wait[k] > 0) {
            w->tur_wait[k]--;
            break;
        }
        // Reloaded before the search, so a search that finds nothing also costs the full interval.
        w->tur_wait[k] = bs_campaign() ? 600 : 1800;
        ObjWork* e = bs_search(u, 400.0f, bs39_launcher_arc[k - 3], 0x2000, 0);
        if (!e) break;
        w->tur_target[k] = e;
        w->tur_state[k] = 1;
        w->volley_row[k] = 0;
        // A zero cooldown lets the first missile go in the next update. With the search at update
        // 0, missiles leave at 1 and 12. The wait is counted in state 0 alone, so the interval
        // begins after the second missile.
        w->tur_cool[k] = 0;
        w->shot_count[k] = 0;
        KX_TRACE("bs turret %d slot %d found slot %d", k, u->cfg.slot, e->root_slot);
        break;
    }
    case 1:
        if (w->tur_cool[k] > 0) {
            w->tur_cool[k]--;
            break;
        }
        w->tur_cool[k] = 10;
        bs_aim_shells(u, w->tur_target[k]);
        bs_shell(u, kBsMissile, hull(u).launcher_row[k - 3] + w->volley_row[k]);
        CpSnd_bs_vo(&u->obj, 4);
        // Moves to the launcher's second row; the next successful search sets it back to 0.
        w->volley_row[k] += 2;
        if (++w->shot_count[k] >= 2) w->tur_state[k] = 0;
        break;
    default: break;
    }
}
void bs39_at_sub3(PlWork* u) { launcher(u, 3); }
void bs39_at_sub4(PlWork* u) { launcher(u, 4); }

void init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs39Work* w = work(u);
    BsTravel& t = w->travel;
    BsWork* b = bs_work(u);
    const Hull& h = hull(u);
    for (s32 id = 0x11; id <= 0x16; id++) BsBoostSet(u, id);
    for (s32 k = 0; k < 5; k++) {
        w->tur_state[k] = 0;
        w->tur_wait[k] = s16(300 * k);
    }
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    t = BsTravel{};
    b->layout = 0;
    const s8 sc = bs_scenario(u);
    // Cleared for scenarios the switch does not know; those get no boost_count but still receive
    // the loop, part bits and turrets.
    bool listed = true;
    const f32(*wp)[4] = nullptr;
    if (h.type == 0x39) {
        switch (sc) {
        case 0: case 1: case 10: t.ride_centre = 1; break;
        case 2: t.cruise_on = t.escape_on = 1; break;
        case 3: case 4: t.cruise_on = t.to_centre = t.escape_on = 1; break;
        case 5: t.route_on = 1; wp = bs39_tar_tbl5; break;
        // Layout 1 selects part bits 0x3d, which drop bit 1 from 0x3f. No travel flag is set, yet
        // the centre is held.
        case 6: b->layout = 1; Sys->centre_hold = 1; break;
        case 7: t.cruise_on = 1; break;
        case 8: t.cruise_on = t.to_centre = t.escape_on = 1; t.carry_centre = 2; break;
        case 9: t.cruise_on = 1; t.carry_centre = 1; break;
        case 11: t.route_on = 1; wp = bs39_tar_tblb; break;
        default: listed = false; break;
        }
    } else {
        switch (sc) {
        case 0: case 1: t.ride_centre = 1; break;
        case 2: t.route_on = 1; wp = bs3b_tar_tbl2; break;
        default: listed = false; break;
        }
    }
    if (t.ride_centre)
        for (int k = 0; k < 3; k++) track_pt(u)[k] = o.pos[k] - Sys->space_centre[k];
    if (t.cruise_on) {
        // Follows the switch because it needs the finished flags. Scenario 7 is the one cruise
        // that leaves centre_hold alone.
        bs_cruise_start(u, &t, bs39_escape);
        t.erase_dist = BsEraseDist(u);
        t.start_dist = BsCenterDist(u);
        if (sc != 7) Sys->centre_hold = 1;
    }
    if (listed) o.boost_count = 1;
    bs_loop_start(u, h.loop);
    u->part_bits = bs39_type_tbl[b->layout];
    if (t.route_on) {
        o.speed = 0.8f;
        // wp is non-null here, since each case that sets route_on also sets wp. The count of 4
        // fits all three waypoint tables.
        bs_route_begin(u, &w->route, wp, h.type == 0x39 ? bs39_mv_tbl5 : bs3b_mv_tbl2, 4);
        t.escape_step = 0;
    }
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x38, 3);
    KX_TRACE("BattleShip%xInit slot %d scenario %d speed %.2f", h.type, u->cfg.slot, sc, o.speed);
}

void main_update(PlWork* u) {
    ObjWork& o = u->obj;
    Bs39Work* w = work(u);
    const Hull& h = hull(u);
    if (bs_travel(u, &w->travel, bs39_mv_sub, true)) return;
    // Of the 0x3b scenarios, the route in scenario 2 is the one that holds fire.
    if (o.vital > 0 && !(h.type == 0x3b && bs_scenario(u) == 2)) {
        for (s32 k = 0; k < 3; k++)
            if (bs_turret_alive(u, &w->turret_obj[k], &w->turret_take[k], kParts[k]))
                bs39_at_sub0(u, k, 3 + k, h.turret_row + 2 * k);
        // The launchers have no turret object, so they are tied to the ship's vital alone.
        bs39_at_sub3(u);
        bs39_at_sub4(u);
    }
    if (h.type == 0x39 && w->travel.escape_on) bs_escape(u, &w->travel.escape_step, bs39_escape);
}

void die(PlWork* u) {
    u->obj.phase++;
    bs_loop_stop(u, hull(u).loop);
}

}  // namespace

// Both types enter the same code; unit_type, read by hull(), separates them.
void BattleShip39Init(PlWork* u) { init(u); }
void BattleShip39Main(PlWork* u) { main_update(u); }
void BattleShip39Die(PlWork* u) { die(u); }
void BattleShip3bInit(PlWork* u) { init(u); }
void BattleShip3bMain(PlWork* u) { main_update(u); }
void BattleShip3bDie(PlWork* u) { die(u); }
