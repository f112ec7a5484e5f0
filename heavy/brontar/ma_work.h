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
    f32 knock_timer;     // knock-back time
    s32 lean_x_prev, lean_z_prev;
    s16 step_lever;      // lever bit that started a step (the fall setter keeps its blend there)
    s8 step_row;         // row of the step table of the running step
    s8 step_foot;        // foot-fall marker of the current motion
    s8 step_side;        // kind 0x26: the walk's mirrored side
    s8 boost_over;       // the boost or dash time has run out
    s8 auto_state2;      // second auto-pilot byte
    s8 app_step2;        // the byte after the entrance step
    s8 react_timer;      // damage-reaction count-down
    s8 damage_dir_flag;  // space reactions: the side the hit came from
};


extern MaWork MaWorkTbl[kPlayerWorkCount];

// The Brontar fields of a unit record (by its slot).
inline MaWork* ma_work(PlWork* unit) { return &MaWorkTbl[unit->cfg.slot % kPlayerWorkCount]; }
