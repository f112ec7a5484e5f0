// Battleship type 0x34: the carrier with twenty-one turrets (three main twin
// cannons, four corner twin cannons, two burst guns and twelve broadside
// guns), four thruster flames and engine loop 15. It patrols a rectangle,
// flies the campaign route and leaves at its end, holds its offset from the
// moving area centre, departs in a straight line and vanishes, or departs
// carrying the area centre.
#include <cmath>

#include "engine/gmath.h"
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

// Init turns the scenario number into flags in Bs34Work, and Main acts on them each update:
// bs_move_mode moves the ship, with bs34_mv_sub handed to it for route flight, then the living
// turrets run, then the escape step. A turret is one row of kTurrets; its definition is rebuilt
// from that row on every call and passed to bs_turret2 with pointers into Bs34Work, so the work
// slots are what lasts between updates. The index k ties together table row, work slots and turret
// object. Scenario -1 is a stand-by ship that skips all this and flies straight.
const s16 bs34_vital_tbl[2][8] = {
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
    {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
};
const f32 bs34_tar_tbl0[4][4] = {
    {188, 1760, 600, 0}, {1748, 1770, 600, 0}, {1748, 1700, 1600, 0}, {188, 1665, 1600, 0}};
// Row n lists the waypoints that may follow waypoint n. Here they are the two neighbouring
// corners, so from corner 0 the ship goes to 1 or 3 and never cuts across the rectangle.
const s8 bs34_mv_tbl0[4][4] = {{1, 1, 3, 3}, {0, 0, 2, 2}, {1, 1, 3, 3}, {2, 2, 0, 0}};
const f32 bs34_tar_tbl3[7][4] = {{226, 110, 2670, 0}, {345, 180, 2190, 0}, {584, 275, 1525, 0},
                                 {584, 275, 495, 0},  {584, 275, -126, 0}, {584, 100, -560, 0},
                                 {585, -60, -1020, 0}};
// All four choices in a row are equal, which makes the route a fixed chain 0 to 6. The last row
// names itself, so no entry leads past the table.
const s8 bs34_mv_tbl3[7][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4},
                               {5, 5, 5, 5}, {6, 6, 6, 6}, {6, 6, 6, 6}};
// Type 0x35 flies with these values too, through its route_param(), so a change here alters both
// ships.
const BsRouteParam bs34_route = {30.0f, 0x10, 0x40, 8, 0x1000, 0x1000, 0.8f, 1, 0x400};
// The 250, 0.15 and 3.0 reappear as literals in scenario 2 of BattleShip34Init, which picks the
// starting speed. Change both places together.
const BsEscapeParam bs34_escape = {250.0f, 295.0f, 0.15f, 3.0f, 0.025f, 0.0f};

namespace {

constexpr s32 kNoNode = -1;
constexpr u32 kFlames[4] = {8, 9, 10, 11};
constexpr u32 kHidden = 1u << 19;   // model part 19 is never drawn

// The order matters: bs34_turret_parts takes everything up to kSub7 as a turret with two nodes and
// the rest as one-node guns.
enum Machine : u8 { kSub0, kSub3, kSub7, kSub9, kSuba, kSub11, kSub12 };
struct TurretRow {
    Machine machine;
    s8 node1, node2;   // the search node first (Y X for sub0, X Y for sub3 and sub7)
    // side picks the mirrored limits, and kSub11 and kSub12 ignore it. Only kSub3 reads flip.
    s8 side, flip;
    s32 row;
};
// A row's position is the turret index used for the work slots and turret objects, so reordering
// rows renumbers the turrets. The nodes run from 1 to 31 without 19, the part that kHidden masks
// out.
constexpr TurretRow kTurrets[kBs34Turrets] = {
    {kSub0, 1, 2, 0, 0, 0x1b},   {kSub0, 3, 4, 1, 0, 0x1d},   {kSub0, 5, 6, 0, 0, 0x1f},
    {kSub3, 7, 8, 0, 0, 0x21},   {kSub3, 9, 10, 1, 0, 0x23},  {kSub3, 11, 12, 0, 1, 0x25},
    {kSub3, 13, 14, 1, 1, 0x27}, {kSub7, 15, 16, 0, 0, 0x29}, {kSub7, 17, 18, 1, 0, 0x2b},
    {kSub9, 20, 0, 0, 0, 0x2d},  {kSuba, 21, 0, 0, 0, 0x2f},  {kSub9, 22, 0, 1, 0, 0x31},
    {kSuba, 23, 0, 1, 0, 0x33},  {kSub9, 24, 0, 0, 0, 0x35},  {kSuba, 25, 0, 0, 0, 0x37},
    {kSub9, 26, 0, 1, 0, 0x39},  {kSuba, 27, 0, 1, 0, 0x3b},  {kSub11, 28, 0, 0, 0, 0x3d},
    {kSub12, 29, 0, 0, 0, 0x3f}, {kSub11, 30, 0, 0, 0, 0x41}, {kSub12, 31, 0, 0, 0, 0x43},
};

constexpr BsAxis no_axis() { return {kNoNode, kBsAxisY, 0, 0, 0, 0, 0, false}; }

// The main twin cannons: the forward half, the bearing within +-0x4000.
BsTurretDef2 sub0_def(s32 y_node, s32 x_node, s32 side, s32 row) {
    BsTurretDef2 d{};
    d.search_node = y_node;
    // Two ranges of a full turn of 0x10000: 0 to 0x4800 and 0xb800 to 0xffff, together 101.25
    // degrees to either side of ahead. That is a little wider than the 90 degrees the bearing can
    // turn.
    d.arc = {0, 0x4800, 0xb800, 0xffff};
    d.range = 400.0f;
    d.wait_campaign = 300;
    d.wait_other = 600;
    d.bearing = {s8(y_node), kBsAxisY, 0, -0x4000, 0x4000, 0x80, 0, false};
    // The 20 degrees of elevation travel (0xe38) lie on the negative side of zero for side 0 and
    // on the positive side for side 1.
    d.elev = {s8(x_node), kBsAxisX, 0, side == 0 ? -0xe38 : 0, side == 0 ? 0 : 0xe38, 0x40, 0, false};
    d.fire = kBsVolley;
    d.shell = kBsCannon;
    d.row = row;
    d.rows = 2;
    d.sound = 2;
    return d;
}
// The corner twin cannons: one 33.75-degree sector each, forward or (flipped)
// astern. The arcs are unsigned bearings: side 1 of the forward pair covers
// 0xe800 to 0xffff.
BsTurretDef2 sub3_def(s32 x_node, s32 y_node, s32 side, s32 flip, s32 row) {
    // Takes range, waits, shell, row count and sound from the main cannon, then replaces the
    // search node, the arc and both axes. The side passed as 0 therefore leaves no trace, since it
    // only shaped the elevation limits.
    BsTurretDef2 d = sub0_def(y_node, x_node, 0, row);
    d.search_node = x_node;
    if (!flip) d.arc = side == 0 ? BsArc{0, 0x1800, 0xffff, 0} : BsArc{0xe800, 0xffff, 0, 0};
    else d.arc = side == 0 ? BsArc{0x6800, 0x8000, 0xffff, 0} : BsArc{0x8000, 0x9800, 0xffff, 0};
    // Makes the 20 degrees of travel fall inside the arc chosen above. Side 0 flipped gives false,
    // so the limits are -0xe38 to 0 about 0x8000, or 0x71c8 to 0x8000, within the arc 0x6800 to
    // 0x8000. Side 1 flipped gives 0x8000 to 0x8e38, within 0x8000 to 0x9800.
    const bool positive = side == flip;
    d.bearing = {s8(y_node), kBsAxisY, flip ? 0x8000 : 0, positive ? 0 : -0xe38, positive ? 0xe38 : 0, 0x40, 0, false};
    d.elev = {s8(x_node), kBsAxisX, 0, -0x4000, 0x4000, 0x80, 0, flip != 0};
    return d;
}
// A one-axis or two-axis gun firing bursts of four pairs.
BsTurretDef2 burst_def(s32 search_node, BsArc arc, s32 row) {
    BsTurretDef2 d{};
    d.search_node = search_node;
    d.arc = arc;
    d.range = 350.0f;
    d.wait_campaign = 600;
    d.wait_other = 1200;
    // Both axes start as absent, so a caller fills in only those its gun has. side_def leaves the
    // bearing like this.
    d.bearing = no_axis();
    d.elev = no_axis();
    d.fire = kBsBurst;
    d.shell = kBsBullets;
    d.row = row;
    d.rows = 1;
    d.sound = 4;
    return d;
}
// The burst guns: 67.5 degrees forward on one side (side 1: 0xd000 to 0xffff).
BsTurretDef2 sub7_def(s32 x_node, s32 y_node, s32 row, s32 side) {
    // This function takes row before side, the reverse of sub0_def and sub3_def. Both are s32, so
    // swapped arguments would compile without complaint.
    BsTurretDef2 d = burst_def(x_node, side == 0 ? BsArc{0, 0x3000, 0xffff, 0} : BsArc{0xd000, 0xffff, 0, 0}, row);
    d.bearing = {s8(y_node), kBsAxisY, 0, side == 0 ? 0 : -0x2aaa, side == 0 ? 0x2aaa : 0, 0x40, 0, false};
    d.elev = {s8(x_node), kBsAxisX, 0, -0x31c7, 0x31c7, 0x80, 0, false};
    return d;
}
// 22.5 degrees centred on the beam at 0x4000. The second range only repeats the first bound and
// adds nothing; kPort is built the same way about 0xc000.
constexpr BsArc kStarboard = {0x3800, 0x4800, 0x3800, 0x3800};
constexpr BsArc kPort = {0xb800, 0xc800, 0xb800, 0xb800};
// The broadside guns, turning about Z only.
BsTurretDef2 side_def(Machine m, s32 node, s32 row, s32 side) {
    // The machine, not side, decides which beam the gun covers. In side_def, side only swaps the
    // signs of the limits and the quarter turn.
    const bool star = m == kSub9 || m == kSub11;
    BsTurretDef2 d = burst_def(node, star ? kStarboard : kPort, row);
    BsAxis& a = d.elev;
    a = {s8(node), kBsAxisZ, 0, 0, 0, 0x40, 0, star};
    switch (m) {
    case kSub9:
        // Side 0 of this machine has the same quarter and limits as side 1 of kSuba, 65 degrees
        // (0x2e38) on one side of zero. The two cases must stay mirror images.
        a.quarter = side == 0 ? 0x4000 : -0x4000;
        a.lo = side == 0 ? -0x2e38 : 0;
        a.hi = side == 0 ? 0 : 0x2e38;
        break;
    case kSuba:
        a.quarter = side == 0 ? -0x4000 : 0x4000;
        a.lo = side == 0 ? 0 : -0x2e38;
        a.hi = side == 0 ? 0x2e38 : 0;
        break;
    // These two machines keep a quarter of zero and open one limit only, 35 degrees (0x18e3),
    // upward from zero here and downward for kSub12.
    case kSub11: a.hi = 0x18e3; break;
    default: a.lo = -0x18e3; break;
    }
    return d;
}

BsTurretState state_of(Bs34Work* w, s32 k) {
    // The pointers are listed in the member order of BsTurretState. The turret machine writes
    // through them, which is how its state survives although the definition is built anew.
    return {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
            &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]};
}

void bs34_at_sub0(PlWork* u, s32 k, s32 y_node, s32 x_node, s32 side, s32 row) {
    bs_turret2(u, sub0_def(y_node, x_node, side, row), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_sub3(PlWork* u, s32 k, s32 x_node, s32 y_node, s32 side, s32 flip, s32 row) {
    bs_turret2(u, sub3_def(x_node, y_node, side, flip, row), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_sub7(PlWork* u, s32 k, s32 x_node, s32 y_node, s32 row, s32 side) {
    bs_turret2(u, sub7_def(x_node, y_node, row, side), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_sub9(PlWork* u, s32 k, s32 node, s32 row, s32 side) {
    bs_turret2(u, side_def(kSub9, node, row, side), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_suba(PlWork* u, s32 k, s32 node, s32 row, s32 side) {
    bs_turret2(u, side_def(kSuba, node, row, side), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_sub11(PlWork* u, s32 k, s32 node, s32 row) {
    bs_turret2(u, side_def(kSub11, node, row, 0), state_of(bs_type_work<Bs34Work>(u), k), k);
}
void bs34_at_sub12(PlWork* u, s32 k, s32 node, s32 row) {
    bs_turret2(u, side_def(kSub12, node, row, 0), state_of(bs_type_work<Bs34Work>(u), k), k);
}

// Must choose the same definition for each row as bs34_turret_def does, since the two switches are
// kept separately.
void run_turret(PlWork* u, s32 k) {
    const TurretRow& r = kTurrets[k];
    switch (r.machine) {
    case kSub0: bs34_at_sub0(u, k, r.node1, r.node2, r.side, r.row); break;
    case kSub3: bs34_at_sub3(u, k, r.node1, r.node2, r.side, r.flip, r.row); break;
    case kSub7: bs34_at_sub7(u, k, r.node1, r.node2, r.row, r.side); break;
    case kSub9: bs34_at_sub9(u, k, r.node1, r.row, r.side); break;
    case kSuba: bs34_at_suba(u, k, r.node1, r.row, r.side); break;
    case kSub11: bs34_at_sub11(u, k, r.node1, r.row); break;
    default: bs34_at_sub12(u, k, r.node1, r.row); break;
    }
}

// The route machine: arrival (in the campaign scenario 3 leaves play at its
// last waypoint), steering with bank, climb.
void bs34_mv_sub(PlWork* u, Bs34Work* w) {
    // last_wp is set only by scenario 3 in BattleShip34Init, so the other scenarios pass -1, which
    // matches no waypoint, instead of reading it.
    bs_route_fly(u, &w->route, bs34_route, w->escape_on, bs_scenario(u) == 3 ? w->last_wp : -1);
}

}  // namespace

BsTurretDef2 bs34_turret_def(s32 k) {
    const TurretRow& r = kTurrets[k];
    switch (r.machine) {
    case kSub0: return sub0_def(r.node1, r.node2, r.side, r.row);
    case kSub3: return sub3_def(r.node1, r.node2, r.side, r.flip, r.row);
    case kSub7: return sub7_def(r.node1, r.node2, r.row, r.side);
    default: return side_def(r.machine, r.node1, r.row, r.side);
    }
}
u32 bs34_turret_parts(s32 k) {
    const TurretRow& r = kTurrets[k];
    // One-node guns hold 0 in node2, and including it would add bit 0, a part that is not theirs.
    // Turret 0 gives 0x6 (nodes 1 and 2); turret 9 gives bit 20 alone.
    return r.machine <= kSub7 ? (1u << r.node1) | (1u << r.node2) : 1u << r.node1;
}

void BattleShip34Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs34Work* w = bs_type_work<Bs34Work>(u);
    for (u32 f : kFlames) BsBoostSet(u, s32(f));
    u->part_bits = ~kHidden;
    const s8 sc = bs_scenario(u);
    // Stand-by returns before the route, the engine loop and the turrets are set up, so Main and
    // Die must both test for -1 as well.
    if (sc == -1) {
        o.vital_max = o.vital = o.vital_shown = 1000;
        o.speed = 0.0f;
        o.vec[1] = 0.0f;
        for (s16& t : w->tur_wait) t = 0;
        KX_TRACE("BattleShip34Init slot %d stand-by", u->cfg.slot);
        return;
    }
    bs_free_vital(u, sc, bs34_vital_tbl, 2);
    // Staggers the turrets so that they do not all search on the same update: turret 0 starts at
    // 0, turret 20 at 1200 updates.
    for (s32 k = 0; k < kBs34Turrets; k++) w->tur_wait[k] = s16(60 * k);
    w->route_on = w->ride_centre = w->escape_on = w->escape_step = w->cruise_on = w->carry_centre = 0;
    switch (sc) {
    case 0: w->route_on = 1; break;
    case 1: case 5:
        w->ride_centre = 1;
        // Stores the ship's present offset from the area centre, the offset it then has to hold.
        for (int k = 0; k < 3; k++) track_pt(u)[k] = o.pos[k] - Sys->space_centre[k];
        break;
    case 2:
        w->cruise_on = w->escape_on = 1;
        o.speed = TarEreaInCk(&o, 250.0f) ? 0.15f : 3.0f;
        break;
    case 3:
        w->route_on = w->escape_on = 1;
        // The last index of the seven waypoints in bs34_tar_tbl3. It has to follow that table if
        // the route changes length.
        w->last_wp = 6;
        break;
    case 4:
        w->cruise_on = w->carry_centre = 1;
        o.speed = 0.15f;
        break;
    default: break;
    }
    // Shared by scenarios 2 and 4: level flight with the distance count started at zero. It relies
    // on cruise_on having been set in the switch above.
    if (w->cruise_on) {
        o.vec[1] = 0.0f;
        w->travelled = 0.0f;
        w->erase_dist = BsEraseDist(u);
        Sys->centre_hold = 1;
    }
    if (sc >= 0 && sc <= 5) o.boost_count = 1;
    bs_loop_start(u, 15);
    // Only scenarios 0 and 3 set route_on, so the else branch below always means scenario 3.
    if (w->route_on) {
        o.speed = 0.8f;
        if (sc == 0) bs_route_begin(u, &w->route, bs34_tar_tbl0, bs34_mv_tbl0, 4);
        else bs_route_begin(u, &w->route, bs34_tar_tbl3, bs34_mv_tbl3, 7);
    }
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x23, kBs34Turrets);
    KX_TRACE("BattleShip34Init slot %d scenario %d speed %.2f vital %d", u->cfg.slot, sc, o.speed, o.vital);
}

void BattleShip34Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs34Work* w = bs_type_work<Bs34Work>(u);
    if (bs_scenario(u) == -1) {
        bs_straight_move(u);
        return;
    }
    // A zero result ends the update here, with no turret run and no escape step.
    if (!bs_move_mode(u, w, bs34_mv_sub)) return;
    // A ship without vital stops firing, but the escape step below still runs.
    if (o.vital > 0) {
        for (s32 k = 0; k < kBs34Turrets; k++) {
            // A turret that is gone is skipped before its machine runs, so its slots stay frozen
            // at their last values.
            if (!bs_turret_alive(u, &w->turret_obj[k], &w->turret_take[k], bs34_turret_parts(k))) continue;
            run_turret(u, k);
        }
    }
    if (w->escape_on) bs_escape(u, &w->escape_step, bs34_escape);
}

void BattleShip34Die(PlWork* u) {
    u->obj.phase++;
    // The loop was never started for a stand-by ship, so there is none to stop.
    if (bs_scenario(u) != -1) bs_loop_stop(u, 15);
}
