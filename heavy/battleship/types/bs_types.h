// The own state blocks and tables of battleship types 0x30 to 0x33 (what the
// tests read of them).
#pragma once
#include "heavy/battleship/bs_route.h"
#include "platform/types.h"

// Declares, for battleship types 0x30 to 0x3d, the state block each type keeps between updates and
// the constant tables its code reads. Most blocks follow one pattern: parallel arrays indexed by
// turret or weapon number hold the state, timers, aim and target, next to a BsRoute for the
// waypoints. The arrays in one block often differ in length, because some weapons have no turret
// object or no aim axis. An index that fits one array may therefore be out of range in its
// neighbour.
struct PlWork;
struct ObjWork;

// ---- type 0x30 ----
struct Bs30Work {
    // turret_obj[i] and turret_take[i] describe the same turret, so write both when a turret is
    // made.
    ObjWork* turret_obj[3];
    u32 turret_take[3];      // take counts of the turret objects when made
    s8 tur_state[5];         // turrets 0 to 2, launchers 3 and 4
    u8 tur_cool[3];          // stand-by display: [1], [2] the beam timers
    u8 volley_row[2];        // stand-by display: the missile timers
    u8 launch_cool[2];       // stand-by display: the missile row counters
    u8 shot_count[2];
    // Three entries against five in tur_state: launchers 3 and 4 have no aim here, so a loop over
    // all weapons must not index these two arrays.
    s32 tur_aim[3];
    s32 tur_rate[3];
    s16 tur_wait[5];
    s8 ride_centre;
    s8 escape_on, escape_step;
    s8 route_on;
    BsRoute route;
    f32 travelled, start_dist;
    s8 cruise_on, carry_centre;
    ObjWork* tur_target[5];
};
extern const u32 bs30_type_tbl[5];
extern const f32 bs30_tar_tbl7[6][4];
extern const s8 bs30_mv_tbl7[6][4];
extern const u8 bs30_at3_tbl0[32], bs30_at4_tbl0[32];
extern const u8 bs30_at3_tbl1[4][3], bs30_at4_tbl1[4][3];
extern const BsRouteParam bs30_route;
extern const BsTurretDef bs30_turret_tbl[5];   // at_sub0, 10, 20, 11, 21
// Entries 0 and 1 only, so launcher numbers 3 and 4 cannot index it directly.
extern const BsArc bs30_launcher_arc[2];
s32 bs30_yaw0(s32 aim);
s32 bs30_yaw1(s32 aim);
s32 bs30_yaw2(s32 aim);
void bs30_turret_make(PlWork* unit, s32 i, ObjWork* obj);

// ---- type 0x31 ----
struct Bs31Work {
    BsRoute route;
    // This type has one weapon, so its state is held in single values instead of arrays.
    s8 tur_state;
    u8 tur_cool;
    s8 shot_count;
    s16 tur_wait;
    s16 stop_wait;
    s8 escape_on, escape_step;
    ObjWork* tur_target;
};
extern const u32 bs31_type_tbl[2];
extern const BsRouteParam bs31_route;
extern const BsArc bs31_gun_arc;
// One waypoint route. The pointers carry no length, so count must equal the rows of both tables;
// bs3d, for example, pairs two four-row tables with a count of 4. Types 0x33, 0x38 and 0x3d use
// this struct too, so a change here reaches their tables as well.
struct BsRouteTbl {
    const f32 (*wp)[4];
    const s8 (*order)[4];
    s32 count;
};
extern const BsRouteTbl bs31_routes[9];

// ---- type 0x32 ----
struct Bs32Work {
    ObjWork* turret_obj[4];
    u32 turret_take[4];
    s8 tur_state[4];
    u8 tur_cool[4];
    // The aim and rate arrays have three entries against four turret objects, so turret index 3 is
    // out of range in them.
    s32 elev_aim[3];
    s32 tur_aim[3];
    s32 elev_rate[3];
    s32 tur_rate[3];
    s16 tur_wait[4];
    BsRoute route;
    s16 stop_wait;
    s8 dust_wait[4];
    s8 route_on;
    s8 escape_step;
    ObjWork* tur_target[4];
};
extern const f32 bs32_tar_tbl1[5][4];
extern const s8 bs32_mv_tbl1[5][4];
extern const f32 bs32_smoke_pos[4][4][4];
extern const BsArc bs32_arc[4];
s32 bs32_yaw1(s32 aim);
s32 bs32_yaw2(s32 aim);
s32 bs32_yaw3(s32 aim);
s32 bs32_elev1(s32 aim);
s32 bs32_elev23(s32 aim);

// ---- type 0x33 ----
struct Bs33Work {
    BsRoute route;
    s8 shot_count;
    s16 tur_wait;
    s8 missile_armed[6];
    ObjWork* tur_target;
};
extern const BsRouteTbl bs33_routes[3];
extern const BsRouteParam bs33_route;

// ---- type 0x34 ----
constexpr s32 kBs34Turrets = 21;
// The per-turret arrays all share the length kBs34Turrets, so one k from 0 to 20 indexes any of
// them, and the same k goes to bs34_turret_def and bs34_turret_parts.
struct Bs34Work {
    BsRoute route;           // wp_index, climb_step, wp_table, order_table
    s8 route_on, ride_centre;
    s8 last_wp, carry_centre;
    s8 escape_on, escape_step, cruise_on;
    ObjWork* turret_obj[kBs34Turrets];
    u32 turret_take[kBs34Turrets];
    s16 tur_wait[kBs34Turrets];
    s32 elev_aim[kBs34Turrets];
    s32 tur_aim[kBs34Turrets];
    s32 elev_rate[kBs34Turrets];
    s32 tur_rate[kBs34Turrets];
    s8 tur_state[kBs34Turrets];
    s8 tur_cool[kBs34Turrets];
    s8 shot_count[kBs34Turrets];
    f32 travelled, erase_dist;
    ObjWork* tur_target[kBs34Turrets];
};
extern const s16 bs34_vital_tbl[2][8];
extern const f32 bs34_tar_tbl0[4][4];
extern const s8 bs34_mv_tbl0[4][4];
extern const f32 bs34_tar_tbl3[7][4];
extern const s8 bs34_mv_tbl3[7][4];
extern const BsRouteParam bs34_route;
extern const BsEscapeParam bs34_escape;
// Turret k: its machine's settings and the model parts its object carries.
BsTurretDef2 bs34_turret_def(s32 k);
u32 bs34_turret_parts(s32 k);

// ---- type 0x35 ----
constexpr s32 kBs35Turrets = 10;   // weapons 0 to 9 on turret objects
constexpr s32 kBs35Weapons = 14;   // and 10 to 13 in the hull
struct Bs35Work {
    BsRoute route;
    s8 route_on, ride_centre;
    s8 escape_on, escape_step, cruise_on, carry_centre;
    ObjWork* turret_obj[kBs35Turrets];
    u32 turret_take[kBs35Turrets];
    s16 tur_wait[kBs35Weapons];
    // Weapons fall into three groups by array length: 0 to 9 have a turret object and an aim, 10
    // and 11 an aim only, 12 and 13 neither. Weapon 11 may thus index tur_aim but not turret_obj.
    s32 elev_aim[12];
    s32 tur_aim[12];
    s32 elev_rate[12];
    s32 tur_rate[12];
    s8 tur_state[kBs35Weapons];
    s8 tur_cool[kBs35Weapons];
    s8 shot_count[kBs35Weapons];
    s8 launcher[kBs35Weapons];
    f32 travelled, erase_dist;
    ObjWork* tur_target[kBs35Weapons];
};
extern const s16 bs35_vital_tbl[3][8];
extern const f32 bs35_tar_tbl0[4][4];
extern const s8 bs35_mv_tbl0[4][4];
extern const f32 bs35_tar_tbl3[7][4];
extern const s8 bs35_mv_tbl3[7][4];
extern const BsTurretDef2 bs35_weapon_tbl[12];   // weapons 0 to 11
// Index with the weapon number minus 12, so weapon 13 reads entry 1.
extern const BsArc bs35_battery_arc[2];          // weapons 12 and 13

// ---- type 0x36 ----
struct Bs36Work {
    BsRoute route;
    ObjWork* turret_obj[3];
    u32 turret_take[3];
    // The fourth weapon, index 3, has state, timers and a target but no turret object or aim
    // entry.
    s8 tur_state[4];
    s8 tur_cool[4];
    s8 shot_count[4];
    s8 launcher[4];
    s32 elev_aim[3];
    s32 tur_aim[3];
    s32 elev_rate[3], tur_rate[3];
    s16 tur_wait[4];
    s8 loop_count, loop_wp, jump_wp, last_wp;
    s8 escape_on, escape_step;
    ObjWork* tur_target[4];
};
// BsRouteTbl's three fields plus a speed and the campaign events of the route.
struct Bs36Route {
    const f32 (*wp)[4];
    const s8 (*order)[4];
    s32 count;
    f32 speed;
    // Bs36Work declares loop_count before loop_wp, the other way round, so carry these over by
    // name and not by position.
    s8 loop_wp, loop_count, jump_wp, last_wp;   // campaign events (-1 none)
};
extern const s16 bs36_vital_tbl[2][8];
extern const u32 bs36_type_tbl[2];
extern const Bs36Route bs36_routes[8];
extern const BsRouteParam bs36_route;
extern const BsTurretDef2 bs36_cannon;

// ---- type 0x37 ----
struct Bs37Work {
    ObjWork* turret_obj[3];
    u32 turret_take[3];
    BsRoute route;           // wp_index, wp_table, order_table
    s32 elev_aim[3];
    s32 tur_aim[3];
    s32 elev_rate[3];
    s32 tur_rate[3];
    s8 tur_state[3];
    s8 tur_cool[3];
    s8 shot_count[3];
    s16 tur_wait[3];
    // Four timers against thirteen rows in bs37_smoke_pos, so a timer index is not a position
    // index.
    s8 smoke_timer[4];
    f32 hover_height;
    s16 stop_wait;
    ObjWork* tur_target[3];
};
extern const u32 bs37_type_tbl[2];
extern const f32 bs37_tar_tbl0[7][4];
extern const s8 bs37_mv_tbl0[7][4];
extern const f32 bs37_tar_tbl2[8][4];
extern const s8 bs37_mv_tbl2[8][4];
extern const f32 bs37_smoke_pos[13][4];
extern const BsTurretDef2 bs37_turret_tbl[3];

// ---- type 0x38 ----
struct Bs38Work {
    ObjWork* turret_obj[6];
    u32 turret_take[6];
    // Seven weapons but six turret objects: weapon 6 has state and aim entries, yet must not index
    // turret_obj or turret_take.
    s8 tur_state[7];
    s8 tur_cool[7];
    s8 shot_count[7];
    s16 tur_wait[7];
    s32 elev_aim[7];
    s32 tur_aim[7];
    s32 elev_rate[7];
    s32 tur_rate[7];
    BsRoute route;
    // Unsigned, unlike the stop_wait of the other types: counting down from 0 wraps to 65535, so
    // test for zero before the decrement.
    u16 stop_wait;
    s8 last_wp;
    s8 loop_on;              // the engine loop was started
    BsTravel travel;
    ObjWork* tur_target[7];
};
extern const u32 bs38_type_tbl[2];
extern const BsRouteTbl bs38_routes[8];   // scenarios 2, 3, 6 and 7
extern const BsTurretDef2 bs38_weapon_tbl[7];
extern const BsRouteParam bs38_route;
extern const BsEscapeParam bs38_escape;

// ---- type 0x3a ----
struct Bs3aWork {
    // This block has no BsRoute or BsTravel; it holds turret state only, with four entries in each
    // array.
    ObjWork* turret_obj[4];
    u32 turret_take[4];
    s8 tur_state[4];
    s8 tur_cool[4];
    s8 shot_count[4];
    s32 elev_aim[4];
    s32 tur_aim[4];
    s32 elev_rate[4];
    s32 tur_rate[4];
    s16 tur_wait[4];
    ObjWork* tur_target[4];
};
extern const BsTurretDef2 bs3a_turret_tbl[4];

// ---- types 0x39 and 0x3b (one hull) ----
struct Bs39Work {
    // Types 0x39 and 0x3b share this block, so a change to it affects both.
    ObjWork* turret_obj[3];
    u32 turret_take[3];
    s32 tur_aim[3];
    s32 tur_rate[3];
    s32 elev_aim[3];         // (no elevation axis)
    s32 elev_rate[3];
    s16 tur_wait[5];         // turrets 0 to 2, launchers 3 and 4
    s8 tur_state[5];
    s8 tur_cool[5];
    s8 shot_count[5];
    // Sized for all five weapons so that launcher numbers 3 and 4 index it without an offset.
    s8 volley_row[5];        // launchers: 0 or 2 on the row base
    BsRoute route;
    BsTravel travel;
    ObjWork* tur_target[5];
};
extern const u32 bs39_type_tbl[5];
extern const f32 bs39_tar_tbl5[4][4];
extern const f32 bs39_tar_tblb[4][4];
extern const s8 bs39_mv_tbl5[4][4];
extern const f32 bs3b_tar_tbl2[4][4];
extern const s8 bs3b_mv_tbl2[4][4];
extern const BsArc bs39_launcher_arc[2];
extern const BsRouteParam bs39_route;
extern const BsEscapeParam bs39_escape;
BsTurretDef2 bs39_turret_def(s32 k, s32 row);

// ---- type 0x3c ----
struct Bs3cWork {
    ObjWork* turret_obj[2];
    u32 turret_take[2];
    s8 tur_state[4];         // turrets 0 and 1, batteries 2 and 3
    s8 tur_cool[4];
    s8 shot_count[4];
    s8 tube[4];              // batteries: the next tube
    // Turrets 0 and 1 only; batteries 2 and 3 have no aim entry.
    s32 tur_aim[2];
    s32 tur_rate[2];
    s32 elev_aim[2];         // (no elevation axis)
    s32 elev_rate[2];
    s16 tur_wait[4];
    BsTravel travel;
    ObjWork* tur_target[4];
};
extern const BsTurretDef2 bs3c_turret_tbl[2];
extern const BsEscapeParam bs3c_escape;

// ---- type 0x3d ----
struct Bs3dWork {
    BsRoute route;
    // Weapon 1 uses 0 while it waits and searches and 1 while a salvo is being fired.
    s8 tur_state[2];
    s8 volley_row;           // weapon 0: 0 or 1
    s8 salvo;                // weapon 1: 0 to 2
    s8 tur_cool;
    s8 shot_count;
    // Counts updates down to the next target search. Weapon 0 starts at 0 and may search at once,
    // weapon 1 starts at 300.
    s16 tur_wait[2];
    s16 stop_wait;
    // escape_on is set at init for scenario 1 only; escape_step starts at 0 and is handed to
    // bs_escape by pointer.
    s8 escape_on, escape_step;
    ObjWork* tur_target[2];
};
extern const u32 bs3d_type_tbl[4];
extern const BsRouteTbl bs3d_routes[3];
extern const BsRouteParam bs3d_route;
extern const BsEscapeParam bs3d_escape;
