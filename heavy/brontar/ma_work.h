// The Brontar fields that the unit record has no place for: per unit slot,
// beside PlayerWork, cleared with it at every life start where the driver
// says so. The motion's interpolation records live here (three per set: set
// 0 the root translation, set i + 1 the angles of angle track i).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "unit/pl_work.h"

constexpr int kMaInterpSets = 33;

// One interpolation record (28 bytes): the key approached, the mode, the start
// value and the rate per frame (f32 for translations, s32 for angles), the span,
// the frames elapsed and the frame of the approached key.
struct MaInterp {
    u32 key;        // console address of the key approached
    s16 mode;       // 0 interpolating, 1 blending
    s16 _06;
    union { f32 f; s32 i; } start;
    union { f32 f; s32 i; } rate;
    f32 span;
    f32 elapsed;
    f32 key_frame;
};
static_assert(sizeof(MaInterp) == 28);

struct MaWork {
    MaInterp mot_interp[kMaInterpSets][3];
    s8 step_foot;        // foot-fall marker of the current motion
    s8 step_side;        // kind 0x26: the walk's mirrored side
    s8 move_state;       // movement-state byte of the lower states
    s8 appeared;         // first random-position entrance made in this battle
    s8 spawn_param;      // entrance type of the appearance point
    s8 app_step2;        // the byte after the entrance step
    s8 auto_state2;      // second auto-pilot byte
    s8 thrust_prev;      // thruster hold count of the previous update
    f32 area_dist[2];    // distance past the area edge at the entrance
    f32 body_height, foot_offset;
    f32 lean_x, lean_z, lean_x_prev, lean_z_prev;
    s16 guard_timer, guard_param;
    s16 boost_para[5];
    s16 boost_delay_init;
    f32 air_dash_para[3];
    f32 sight_range, search_near, search_far;
    s8 hit_class;
    s8 ride_timer;
    s8 react_timer;
    s8 clear_view_wait;
};

extern MaWork MaWorkTbl[kPlayerWorkCount];

// The Brontar fields of a unit record (by its slot).
inline MaWork* ma_work(PlWork* unit) { return &MaWorkTbl[unit->cfg.slot % kPlayerWorkCount]; }
