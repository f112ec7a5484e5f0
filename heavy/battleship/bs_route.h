// What every battleship type is built from: the waypoint route machine, the
// campaign escape machine, the turret object slots, the single-axis and
// two-axis turret machines, and the arc ranges of the target search.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;
struct BsEscapeParam;

// ---- routes ---------------------------------------------------------------------------------
using BsWaypoints = const f32 (*)[4];
using BsOrders = const s8 (*)[4];
struct BsRoute {
    BsWaypoints wp_table;
    BsOrders order_table;
    s8 count;             // waypoints of the route
    s8 wp_index;
    s8 climb_step;        // 0 level, 1 climbing, 2 descending
};
// One type's row of the route machine: arrival radius R, yaw step A, yaw rate
// limit M, bank step B, bank limit L, bank threshold T, climb timing speed S,
// pitch step P, pitch limit Q.
struct BsRouteParam {
    f32 arrive;
    s32 yaw_step, yaw_max, bank_step, bank_max, bank_from;
    f32 climb_speed;
    s32 pitch_step, pitch_max;
};
// Starts a route at waypoint `start` (a start past its end starts at 0, with a
// log line): track_pt = the waypoint, climb_step 0.
void bs_route_start(PlWork* unit, BsRoute* r, BsWaypoints wp, BsOrders order, s32 count, s32 start);
// A ship's first route: the spins stopped, the route started at waypoint 0.
void bs_route_begin(PlWork* unit, BsRoute* r, BsWaypoints wp, BsOrders order, s32 count);
// Arrival: within the radius takes the next waypoint by a random column of
// the order row; 1 on arrival.
s32 bs_route_arrive(PlWork* unit, BsRoute* r, f32 radius);
// Steering toward track_pt (yaw and bank spins).
void bs_route_steer(PlWork* unit, const BsRouteParam& p, bool bank);
// Height: climb_step, the pitch and the vertical speed. `at_speed`: the
// campaign escape form (timing at the current speed every frame).
void bs_route_height(PlWork* unit, BsRoute* r, const BsRouteParam& p, bool at_speed);
// The ship is held while the stage-clear camera frames it.
bool bs_held(const PlWork* unit);
// The spins added (16 bits each) and the move along the heading.
void bs_spin_move(PlWork* unit);

// The straight departure of one update: the move (unless held), then the area
// centre carried (`carry` 1) or the distance counted; at `erase_dist` the ship
// leaves play (phase die, hit entries pushed) and true is returned.
bool bs_depart(PlWork* unit, s8 carry, f32* travelled, f32 erase_dist);
// Rides at its offset track_pt from the area centre.
void bs_ride_centre(PlWork* unit);

// One update of the mode a ship's work `w` has on: its route (`route_move`
// then the spins; nothing while held), the departure, or the ride at the
// centre. False when the departure took the ship out of play.
template <class W>
bool bs_move_mode(PlWork* unit, W* w, void (*route_move)(PlWork*, W*)) {
    if (w->route_on) {
        if (!bs_held(unit)) {
            route_move(unit, w);
            bs_spin_move(unit);
        }
    } else if (w->cruise_on) {
        if (bs_depart(unit, w->carry_centre, &w->travelled, w->erase_dist)) return false;
    } else if (w->ride_centre) {
        bs_ride_centre(unit);
    }
    return true;
}

// The stand-by prop's straight move along its heading while `step` is 1.
void bs_straight_move(PlWork* unit);

// Ground ships: the attitude from three floor probes (the rear one 50.0
// astern from `rear_drop` under the hull, two 58.3 ahead at +-31 degrees).
void bs_floor_tilt(PlWork* unit, f32 rear_drop);
// Spray or dust points of one group in node 0's frame.
struct BsSprayGroup {
    const f32 (*pts)[4];
    s32 count;
};
// Each group whose count-down ran out puffs at its points and reloads 16 (so
// a group puffs every 17 updates); the others count down. `tag` names the
// trace line.
void bs_spray(PlWork* unit, s8* timers, const BsSprayGroup* groups, s32 n, const char* tag);

// A route update with the campaign end: on arriving at `last_wp` (-1 none)
// in the campaign the ship leaves play (phase die, hit entries pushed) and
// nothing else of the route runs; else the next waypoint, the steering and
// the height (the escape form while `escape_on`). 1 when the ship left.
s32 bs_route_fly(PlWork* unit, BsRoute* r, const BsRouteParam& p, bool escape_on, s32 last_wp);

// The travel modes of the flying types: route, straight cruise (to the
// centre, carrying it, or away), ride at an offset from the centre, or none.
struct BsTravel {
    s8 route_on, cruise_on, ride_centre;
    s8 carry_centre;      // 1 carries the centre; 2 from start_dist on
    s8 to_centre;         // the cruise ends at start_dist, else at erase_dist
    s8 escape_on, escape_step;
    f32 travelled, start_dist, erase_dist;
};
using BsRouteFn = s32 (*)(PlWork* unit);
// The cruise's start: the slow speed inside the area widened by `enter`, else
// the fast one; no climb, nothing travelled yet.
void bs_cruise_start(PlWork* unit, BsTravel* t, const BsEscapeParam& p);
// One update of the travel mode, before the weapons. True when the ship left
// play at the end of its cruise (the update ends there). `leave_on_escape`:
// the cruise away ends only while escape_on is set.
bool bs_travel(PlWork* unit, BsTravel* t, BsRouteFn route, bool leave_on_escape);

// ---- campaign escape ------------------------------------------------------------------------
// Entry margin E, exit margin X, slow speed V, fast speed W, step D; `rise`
// nonzero: step 1 raises a speed below V by `rise` instead of lowering it.
struct BsEscapeParam {
    f32 enter, leave, slow, fast, step, rise;
};
// One frame of the escape machine (campaign ships placed by the mission list).
void bs_escape(PlWork* unit, s8* escape_step, const BsEscapeParam& p);

// ---- arcs -----------------------------------------------------------------------------------
// A bearing range of the search: [lo, hi] in 16-bit bearings.
struct BsArc {
    s32 lo1, hi1, lo2, hi2;
};
// A range written with a signed low end: [lo, hi] with lo below 0 becomes
// [0x10000 + lo, 0xffff] and [0, hi]; otherwise [lo, hi] twice.
BsArc bs_signed_arc(s32 lo, s32 hi);
bool bs_arc_takes(const BsArc& a, s32 bearing);
ObjWork* bs_search(PlWork* ship, f32 range, const BsArc& a, s32 limit, s32 node);

// ---- turret objects -------------------------------------------------------------------------
// Runs the slot while its object lives (or is in its set-up); otherwise the
// slot is cleared and `parts` leave part_mask. 1 when the machine may run.
s32 bs_turret_alive(PlWork* ship, ObjWork** slot, u32* take, u32 parts);

// ---- turret machines ------------------------------------------------------------------------
enum BsShell : u8 { kBsBeam, kBsBullets, kBsCannon, kBsMissile, kBsBullet, kBsBay, kBsSub };
using BsYawLimit = s32 (*)(s32 aim);
struct BsTurretDef {
    s32 node;             // yaw node (single axis), or the node of the search
    BsArc arc;
    s32 limit;
    f32 range;
    s16 wait_campaign, wait_other;
    BsYawLimit yaw_limit;
    BsShell shell;        // the shells fired: rows row to row + shells - 1
    s32 row, shells;
    s32 sound;
};
struct BsTurret {
    s8* state;
    u8* cool;
    s16* wait;
    s32* aim;
    s32* rate;
    ObjWork** target;
};
// The local bearing of a world point in a node's own frame, with the unit
// direction to it (out may be null).
s32 bs_local_bearing(PlWork* ship, s32 node, const f32* point, f32* dir_out);
void bs_turret1(PlWork* ship, const BsTurretDef& d, BsTurret t, s32 slot);
// Aims the ship's next shells at the target (campaign only).
void bs_aim_shells(PlWork* ship, ObjWork* target);

// ---- shells and the engine loop (traced) -------------------------------------------------------
// Shl01Set, Shl02Set2, Shl03Set, Shl1dSet, Shl02Set or Shl09Set of a row, or
// Shl19Set of a bay launcher.
ObjWork* bs_shell(PlWork* ship, BsShell family, s32 row);
// The type's engine loop on channel 0.
void bs_loop_start(PlWork* ship, s32 loop);
void bs_loop_stop(PlWork* ship, s32 loop);

// ---- aimed turret machines (volley, burst and salvo) -----------------------------------------
// A signed clamp [lo, hi] of a 16-bit angle (values from 0x8000 up read as negative).
s32 bs_clamp(s32 angle, s32 lo, s32 hi);
// The unit direction to a world point in a node's frame, turned first by
// `quarter` about the node's own Z axis (0: the node's frame as it is).
void bs_local_dir(PlWork* ship, s32 node, s32 quarter, const f32* point, f32* dir_out);
enum BsFire : u8 {
    kBsVolley,   // every row at once, then the cool-down
    kBsBurst,    // four shots of the row 5 updates apart
};
enum BsAxisKind : u8 { kBsAxisZ = 0, kBsAxisY = 1, kBsAxisX = 2 };
enum BsRaise : s8 { kBsRaiseGround = 0, kBsRaiseAlways = 1, kBsRaiseNever = 2 };
struct BsAxis {
    s8 node;              // -1: no such axis
    BsAxisKind kind;      // the node angle it turns (a bearing axis always turns Y)
    s32 add;              // added to the bearing, or to the elevation
    s32 lo, hi;           // signed clamp of the wanted angle
    s32 step;             // per update; the tolerance is half of it
    s32 quarter;          // elevation: quarter turn of the node frame about Z
    bool mirror;          // elevation of the point mirrored (y negated)
};
struct BsTurretDef2 {
    s32 search_node;
    BsArc arc;
    f32 range;
    s16 wait_campaign, wait_other;
    BsAxis bearing;       // Y axis by the bearing in its node's frame
    BsAxis elev;          // X or Z axis by the elevation in its node's frame
    BsFire fire;
    BsShell shell;
    s32 row, rows;        // volley: rows row to row + rows - 1; burst: row
    s32 sound;            // -1: none
    s32 limit = 0x2000;   // the search's elevation limit
    s8 burst = 4;         // shots of a burst
    s8 raise = kBsRaiseGround;   // the aim point 15.0 above the target
};
// Where one turret keeps its state (fields of the type's block).
struct BsTurretState {
    s8* state;            // 0 wait, 1 turn, 2 fire, 3 cool-down
    s8* cool;
    s8* shots;
    s16* wait;
    s32* aim;             // wanted bearing-axis angle
    s32* rate;
    s32* elev_aim;
    s32* elev_rate;
    ObjWork** target;
};
// One update of the machine of turret `slot`: search every reload, the wanted
// angles taken once at the find, the axes turned until both are in, the
// volley or burst, the cool-down.
void bs_turret2(PlWork* ship, const BsTurretDef2& d, const BsTurretState& t, s32 slot);
