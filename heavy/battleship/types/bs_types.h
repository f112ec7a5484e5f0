// The own state blocks and tables of battleship types 0x30 to 0x33 (what the
// tests read of them).
#pragma once
#include "heavy/battleship/bs_route.h"
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// ---- type 0x30 ----
struct Bs30Work {
    ObjWork* turret_obj[3];
    u32 turret_take[3];      // take counts of the turret objects when made
    s8 tur_state[5];         // turrets 0 to 2, launchers 3 and 4
    u8 tur_cool[3];          // stand-by display: [1], [2] the beam timers
    u8 volley_row[2];        // stand-by display: the missile timers
    u8 launch_cool[2];       // stand-by display: the missile row counters
    u8 shot_count[2];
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
extern const BsArc bs30_launcher_arc[2];
s32 bs30_yaw0(s32 aim);
s32 bs30_yaw1(s32 aim);
s32 bs30_yaw2(s32 aim);
void bs30_turret_make(PlWork* unit, s32 i, ObjWork* obj);

// ---- type 0x31 ----
struct Bs31Work {
    BsRoute route;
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
