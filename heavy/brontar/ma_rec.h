// The Brontar names of unit-record fields that the mech code shares under
// other names (docs/records.md), and the small helpers of the Brontar code.
#pragma once
#include <cstddef>

#include "heavy/brontar/ma_work.h"
#include "unit/pl_work.h"

// mv_work: the four scratch floats of the running lower state.
static_assert(offsetof(PlWork, act_timer2) == offsetof(PlWork, act_timer) + 4 &&
              offsetof(PlWork, act_timer3) == offsetof(PlWork, act_timer) + 8 &&
              offsetof(PlWork, act_work3) == offsetof(PlWork, act_timer) + 12);
inline f32& mv_work(PlWork* u, int i) {
    switch (i) {
    case 0: return u->act_timer;
    case 1: return u->act_timer2;
    case 2: return u->act_timer3;
    default: return u->act_work3;
    }
}
// thrust_ctl: the thruster bytes of the header.
inline s8& thrust_hold(PlWork* u) { return u->obj.boost_count; }
inline s8& thrust_mask(PlWork* u) { return u->obj.boost_mask; }
inline s8& thrust_dir(PlWork* u) { return u->obj.boost_dir; }
inline s8& thrust_mask2(PlWork* u) { return u->obj.boost_big; }
inline void thrust_set(PlWork* u, s8 b1, s8 b2, s8 b3) {
    u->obj.boost_mask = b1;
    u->obj.boost_dir = b2;
    u->obj.boost_big = b3;
}
inline f32& speed_y(PlWork* u) { return u->obj.vec[1]; }
inline f32& accel_y(PlWork* u) { return u->obj.vec2[1]; }
inline s32& lean_x(PlWork* u) { return u->tilt_x; }   // the radio lever's pitch (PlCalcLeverRadio)
inline s32& lean_z(PlWork* u) { return u->tilt_z; }   // the bank of the flight states and the tumble
inline s32& spin_y(PlWork* u) { return u->obj.turn[1]; }
inline s8 move_class(const PlWork* u) { return u->cfg.drive_kind; }
inline s8 body_class(const PlWork* u) { return u->cfg.aqua_type; }
inline u8 lower_step(const PlWork* u) { return u->act_l.action; }

constexpr s16 kMaBoostFull = 4000;
