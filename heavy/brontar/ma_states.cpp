// The Brontar lower-body movement states: standing and turning, kind 0x29's
// run and steps, kind 0x21's steps and shooting stance, the flight of the
// flying kinds, the skimming run, the jumps, falls and air dashes, and the
// entries into damage and death.
#include <cmath>

#include "engine/gmath.h"
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_ride.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "services/sound.h"
#include "unit/pl_target.h"
#include "battle/one_work.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"
#include "world/floor.h"
#include "heavy/brontar/ma_damage.h"

namespace {

// Four direction bits of the pad word. The stored step lever has the same layout, where side_steer
// reads 0x400 and 0x800 as the sideways pair.
constexpr u16 kLever = 0x3c00;

// Entry of a state: step 0 becomes 1; true on the entry update.
bool entry(PlWork* u) {
    // Whoever switches to a state that uses this must leave the step at 0, or the state's set-up
    // is skipped.
    if (u->act_l.action != 0) return false;
    u->act_l.action = 1;
    return true;
}
u8& step(PlWork* u) { return u->act_l.action; }
u8& sub(PlWork* u) { return u->act_l.phase; }
// 65536 units split into eight sectors of 8192, so 0x4000 gives 2. The mask also folds negative
// angles: -0x2000 gives 7.
s32 octant(const PlWork* u) { return (u->target_octant >> 13) & 7; }
// Wraps an angle into -0x8000 to 0x7fff, so that a difference comes out as the shorter way round:
// 0x9000 becomes -0x7000.
s16 s16of(s32 v) { return s16(v & 0xffff); }
f32 ang_rad(s32 a) { return f32(a) * (6.2831853f / 65536.0f); }
bool lever(const PlWork* u) { return (u->pad.held & kLever) != 0; }

// The horizontal distance covered in the last update.
f32 covered(const PlWork* u) {
    // Measured from stored positions and not from the speed, so a unit that was held back shows
    // less than its speed. Height is left out.
    const f32 dx = u->obj.old_pos[0] - u->obj.old_pos2[0], dz = u->obj.old_pos[2] - u->obj.old_pos2[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The thrust rule with thrust angle a; `dist` the covered distance to use.
void thrust(PlWork* u, s32 a, f32 dist, bool turn_between = false) {
    ObjWork& o = u->obj;
    o.accel = u->jump_thrust * std::cos(ang_rad(a));
    accel_y(u) = u->jump_thrust * std::sin(ang_rad(a));
    // Scales the push by how much of its speed the unit really covered: speed 1.0 with 0.5 covered
    // halves it. Near zero speed the division is skipped.
    if (o.speed > 0.001f) o.accel *= dist / o.speed;
    // For callers that have not turned the unit themselves. The turn must come before the move
    // below, which uses move_dir.
    if (turn_between) {
        Roll_y_dist(u, 1);
        u->move_dir = o.ang[1];
    }
    speed_y(u) += accel_y(u);
    if (speed_y(u) > u->max_rise_speed) speed_y(u) = u->max_rise_speed;
    Pl_mvRateXZ2(u, u->move_dir);
    // This cap follows the move, so the speed carried into the next update stays within the limit.
    if (o.speed > u->max_air_speed) o.speed = u->max_air_speed;
}

void air_drift(PlWork* u) {
    // The lever is read last, so while the unit is falling off an edge or has flag 0x200 set,
    // PlCalcLeverDir is not called here at all.
    if (u->edge_fall_timer == 0 && !(u->act_flags & 0x200) && PlCalcLeverDir(u, u->pad.held))
        Pl_SlideXZ(u, u->target_dir, u->air_slide);
}

void clear_turn(PlWork* u) {
    spin_y(u) = 0;
    u->target_octant = u->target_dir = 0;
}

// Side steps circle the target.
void side_steer(PlWork* u) {
    // The lever as stored for the step, not the one held now. Without a sideways bit the step runs
    // straight and move_dir stays as it was.
    const s16 lev = ma_work(u)->step_lever;
    if (!(lev & 0xc00)) return;
    const PlWork* t = reinterpret_cast<const PlWork*>(u->cand_target);
    if (!t) {
        // With nothing to circle, the step keeps the direction it started in.
        u->move_dir = u->step_ang_y;
        return;
    }
    const f32 dx = u->cand_pos[0] - u->obj.pos[0], dz = u->cand_pos[2] - u->obj.pos[2];
    const f32 d = std::sqrt(dx * dx + dz * dz);
    const s32 sign = (lev & 0x800) ? 1 : -1;
    // The offset from the camera yaw depends on the distance to the target. Inside step_near it is
    // 0x3c00, about 84.4 degrees; with camera yaw 0 and bit 0x800 held, move_dir becomes +0x3c00,
    // with only 0x400 held -0x3c00.
    const s32 off = d < u->step_near ? 0x3c00 : d < u->step_mid ? u->step_ang_mid : u->step_ang_far;
    u->move_dir = u->cam_yaw + sign * off;
}

void turn_tenth(PlWork* u) {
    // Turns the body a tenth of the way per call toward the travel direction less target_octant,
    // so that a side step keeps the body facing forward. The cast drops fractions, so a difference
    // below 10 units no longer turns it.
    const s32 d = s16of(u->move_dir - u->target_octant - u->obj.ang[1]);
    u->obj.ang[1] = u->obj.ang[1] + s32(0.1f * f32(d));
}

}  // namespace

namespace brontar {
f32 jump_covered(const PlWork* u) { return covered(u); }
void jump_thrust(PlWork* u, s32 a, f32 dist, bool turn_between) { thrust(u, a, dist, turn_between); }

s32 jump_steer(PlWork* u, f32* dist, f32 (*turn_frames)(s32 dir)) {
    // Returns the thrust angle for this update. Step 0 launches, step 1 turns for a fixed time,
    // step 2 steers freely. Only the launch rewrites *dist, since the distance covered before it
    // says nothing about the new speed.
    ObjWork& o = u->obj;
    // A quarter turn, straight up: its cosine is zero, so all the thrust goes into the climb.
    s32 a = 0x4000;
    if (entry(u)) {
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags |= 0x8;
        s32 d = 0;
        if (lever(u) && PlCalcLeverDir(u, u->pad.held)) {
            // 0 is kept for a neutral lever, so jump_ang holds nine angles: index 0 neutral, 1 to
            // 8 the octants. turn_frames therefore only sees 1 to 8.
            d = octant(u) + 1;
            o.speed = u->run_speed;
        } else {
            // A neutral launch has nothing to turn toward and goes straight to free steering.
            step(u) = 2;
        }
        a = u->jump_ang[d];
        o.speed += u->jump_power * std::cos(ang_rad(a));
        speed_y(u) = u->jump_power * std::sin(ang_rad(a));
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        mv_work(u, 0) = d ? turn_frames(d) : 1.0f;
        mv_work(u, 3) = d ? atck_turn_rate[d - 1] : 0.0f;
        DirAddInit(u, s32(mv_work(u, 0)));
        *dist = o.speed;
        u->act_sel = s16(d);
    } else if (step(u) == 1) {
        const f32 rate = u->time_rate;
        // With flag 1 set, the turn and its timer run slower by the same factor, so they still end
        // together. The rate is put back before returning because the caller's thrust and motion
        // need the normal one.
        if (u->act_flags & 1) u->time_rate *= mv_work(u, 3);
        DirAddMove(u);
        a = u->jump_ang[u->act_sel >= 0 && u->act_sel < 9 ? u->act_sel : 0];
        mv_work(u, 0) -= u->time_rate;
        u->time_rate = rate;
        if (mv_work(u, 0) <= 0.0f) step(u) = 2;
    } else {
        const bool l = lever(u) && PlCalcLeverDir(u, u->pad.held);
        // The body itself now turns toward the lever, so the forward angle, index 1, serves for
        // every lever direction.
        a = l ? u->jump_ang[1] : 0x4000;
        Roll_y_dist(u, 1);
        u->move_dir = o.ang[1];
    }
    return a;
}
}  // namespace brontar

// ---- standing, turning ------------------------------------------------------------------------

void manm_footwork(PlWork* u) {
    // Waits for the motion blend to run out before the thrusters are set, then does it once.
    if (step(u) == 0 && u->mot_l.blend == 0) {
        step(u) = 1;
        thrust_set(u, 4, 0, 0);
    }
    MaMotMove(u);
    if (move_class(u) == 1 && Sys->clear_step < 6) {
        thrust_hold(u) = 2;
        PlSetFootSmoke(u);
    }
}

void manm_turn(PlWork* u) {
    // lean_x is cleared after the lever is read, so whatever that call leaves there cannot tip a
    // standing unit.
    PlCalcLeverRadio(u, u->pad.held);
    Roll_y_dist(u, 0);
    lean_x(u) = 0;
    MaMotMove(u);
}

// ---- kind 0x29's run --------------------------------------------------------------------------

void manm_run2_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    u->hover_hold = 2;
    if (entry(u)) {
        const s32 i = octant(u);
        u->move_kind = 1;
        u->act_flags |= 0x4;
        o.speed = u->start_run_speed[i];
        o.accel = 0.0f;
        // Two countdowns at the motion's rate: the first holds the unit in place, the second is
        // the length of the whole turn and leads to state 5, the run.
        mv_work(u, 0) = brontar::run_parm_tbl[i][0];
        mv_work(u, 1) = brontar::run_parm_tbl[i][1];
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        // Within 45 degrees of straight back the unit runs backwards. A target_dir of 0x7000
        // becomes -0x1000, so the body turns 22.5 degrees instead of 157.5. move_dir was set
        // before this flip and still points where the lever does.
        if (u->target_dir >= 0x6000 || u->target_dir <= -0x6000) {
            u->target_dir = s16of(u->target_dir + 0x8000);
            u->act_sel = 1;
            u->act_flags |= 0x100;
        } else {
            u->act_sel = 0;
        }
        DirAddInit2(u, brontar::run_parm_tbl[i][1]);
        MaMotSet(u, 0, 1, 0, 0.0f);
        CpSnd_pl_vo_loop_start(&o, 19, 0);
        return;
    }
    mv_work(u, 0) -= u->mot_l.rate;
    mv_work(u, 1) -= u->mot_l.rate;
    DirAddMove2(u);
    MaMotMove(u);
    if (mv_work(u, 0) <= 0.0f) {
        Pl_mvRateXZ(u, u->move_dir);
        if (mv_work(u, 1) <= 0.0f) MaActSetL(u, 5);
    }
}

void manm_run2(PlWork* u) {
    ObjWork& o = u->obj;
    u->hover_hold = 2;
    if (entry(u)) {
        u->move_kind = 2;
        o.speed = u->run_speed;
        o.accel = 0.0f;
        CamModeSet(u, 1);
        MaMotSet(u, 0, 1, 0, 0.0f);
    }
    if (!PlCalcLeverDir(u, u->pad.held)) u->target_dir = 0;
    // In a backward run the body steers half a turn away from the lever, and move_dir adds the
    // half turn again. A lever straight back gives 0: the heading holds and the unit backs off
    // along it.
    if (u->act_sel) u->target_dir = s16of(u->target_dir + 0x8000);
    Roll_y_dist(u, 0);
    u->move_dir = (o.ang[1] + (u->act_sel ? 0x8000 : 0)) & 0xffff;
    Pl_mvRateXZ(u, u->move_dir);
}

void manm_run2_end(PlWork* u) {
    // Finishes within one update: it stops the unit, drops the run flag 0x4 and the backward flag
    // 0x100, and returns to normal.
    step(u) = 1;
    clear_turn(u);
    u->obj.accel = u->obj.speed = 0.0f;
    u->move_kind = 3;
    u->act_flags &= ~(0x4 | 0x100);
    MaSetNormalL(u, 0);
}

// ---- kind 0x21's steps --------------------------------------------------------------------------

void manm_step_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        mv_work(u, 0) = 1.0f;
        u->act_flags = u16((u->act_flags & ~(0x4 | 0x100)) | 0x80);
        u->move_kind = 9;
        PlSetFootSmoke2(u);
        PlTargetOff(u, 1);
        CpSnd_pl_vo_loop_stop(&o, 18, 0);
        return;
    }
    // Step 2 means the step has been handed over, so the launch below cannot happen twice.
    if (step(u) != 1) return;
    mv_work(u, 0) -= u->mot_l.rate;
    if (mv_work(u, 0) > 0.0f) return;
    step(u) = 2;
    thrust_hold(u) = 2;
    // Quadrants of 16384 units: 0 ahead, 1 and 3 the sides, 2 behind. The value picks the row, the
    // motion 8 + q and the thrusters.
    const s32 q = (u->target_octant >> 14) & 3;
    u->act_sel = s16(q);
    // Kept in the Brontar's own work because manm_step_end needs the same row again after two
    // state changes.
    ma_work(u)->step_row = s8(q);
    const MaStepPara& row = MaStepParaTbl[q];
    o.speed = row.step_speed;
    o.accel = 0.0f;
    // The counters outlive the state change: manm_step counts down both the shortest and the
    // longest duration set here.
    mv_work(u, 0) = row.min_frames;
    mv_work(u, 1) = row.max_frames;
    u->step_ang_y = s16of(o.ang[1] + u->target_dir);
    u->move_dir = u->step_ang_y;
    MaMotSet(u, 0, 8 + q, row.step_blend, 0.0f);
    MaActSetL(u, 18);
    // The two side steps use opposite masks, 6 and 5. manm_step_end swaps them to brake.
    thrust_mask(u) = q == 1 ? 6 : q == 3 ? 5 : 4;
    CpSnd_comn_se(&o, 12);
}

void manm_step(PlWork* u) {
    thrust_hold(u) = 2;
    Pl_BoostUse(u, 2);
    // Step 0 here is the guaranteed part of the step and not an entry. With a minimum of 10 and a
    // maximum of 20, letting go at 5 still runs to 10; after that the step lasts until release or
    // 20.
    switch (step(u)) {
    case 0:
        mv_work(u, 0) -= u->time_rate;
        mv_work(u, 1) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) step(u) = mv_work(u, 1) <= 0.0f ? 2 : 1;
        break;
    case 1:
        mv_work(u, 1) -= u->time_rate;
        // Any one direction of the original lever still held keeps the step going.
        if (mv_work(u, 1) <= 0.0f || !(u->pad.held & u16(ma_work(u)->step_lever))) {
            step(u) = 2;
            MaActSetL(u, 19);
        }
        break;
    default:
        MaActSetL(u, 19);
        break;
    }
    side_steer(u);
    MaMotMove(u);
    Pl_mvRateXZ(u, u->move_dir);
    PlSetFootSmoke(u);
    turn_tenth(u);
}

void manm_step_end(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    Pl_BoostUse(u, 2);
    // The mask keeps the row inside the four-entry table.
    const MaStepPara& row = MaStepParaTbl[ma_work(u)->step_row & 3];
    if (step(u) == 0) {
        step(u) = 1;
        mv_work(u, 0) = row.slow_frames;
        mv_work(u, 1) = row.recover_frames;
        thrust_hold(u) = 0;
        // Brings the speed to zero in slow_frames plus one: speed 3 with 11 frames gives -0.25 per
        // frame.
        o.accel = -o.speed / (1.0f + mv_work(u, 0));
        MaMotSet(u, 0, 0, row.end_blend, 0.0f);
    } else {
        // The checks are separate ifs and not an else chain, so one update can pass through
        // several steps when the counters are already spent.
        if (step(u) == 1) {
            step(u) = 2;
            thrust_mask(u) = u->act_sel == 1 ? 5 : u->act_sel == 3 ? 6 : 4;
        }
        if (step(u) == 2) {
            thrust_hold(u) = 2;
            MaMotMove(u);
            mv_work(u, 0) -= u->mot_l.rate;
            // Braking ends only when the frames are used up and the motion has finished as well.
            if (mv_work(u, 0) <= 0.0f && u->mot_l.status != 0) {
                step(u) = 3;
                o.speed = o.accel = 0.0f;
                thrust_mask(u) = 4;
            }
        }
        if (step(u) == 3) {
            mv_work(u, 1) -= u->mot_l.rate;
            if (mv_work(u, 1) <= 0.0f) step(u) = 4;
        }
        if (step(u) == 4) {
            u->target_octant = u->target_dir = 0;
            u->move_kind = 0;
            u->act_flags &= ~0x80;
            o.speed = o.accel = 0.0f;
            MaSetNormalL(u, 0);
            return;
        }
    }
    Pl_mvRateXZ(u, u->move_dir);
    // The brake ends at rest: while the end motion has not come round yet
    // the unit stands instead of gathering speed backwards.
    if (o.accel < 0.0f && o.speed < 0.0f) o.speed = o.accel = 0.0f;
    PlSetFootSmoke(u);
}

// ---- kind 0x29's steps --------------------------------------------------------------------------

void manm_step2_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        mv_work(u, 0) = 1.0f;
        CamModeSet(u, 1);
        u->act_flags = u16((u->act_flags & ~(0x4 | 0x100)) | 0x80);
        u->move_kind = 9;
        PlSetFootSmoke2(u);
        PlTargetOff(u, 1);
        return;
    }
    // After the one-frame wait this runs once, as in manm_step_bgn, but the speed comes from a
    // profile by motion frame.
    if (step(u) != 1) return;
    mv_work(u, 0) -= u->mot_l.rate;
    if (mv_work(u, 0) > 0.0f) return;
    step(u) = 2;
    thrust_hold(u) = 2;
    const s32 q = (u->target_octant >> 14) & 3;
    ma_work(u)->step_row = s8(q);
    const MaStepPara2& row = MaStepParaTbl2[q];
    o.speed = row.profile_speed[0];
    o.accel = 0.0f;
    // Slot 0 is the motion frame of the next speed change, 1 the frame where the pose freezes, 2
    // and 3 the shortest and longest freeze. manm_step2 relies on this layout.
    mv_work(u, 0) = row.profile_start;
    mv_work(u, 1) = row.hold_frame;
    mv_work(u, 2) = row.min_hold;
    mv_work(u, 3) = row.max_hold;
    u->step_ang_y = s16of(o.ang[1] + u->target_dir);
    u->move_dir = u->step_ang_y;
    MaMotSet(u, 0, 8 + q, row.step_blend, 0.0f);
    MaActSetL(u, 18);
    thrust_mask(u) = 7;
    CpSnd_comn_se(&o, 12);
}

void manm_step2(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    const MaStepPara2& row = MaStepParaTbl2[ma_work(u)->step_row & 3];
    // The speed profile by the motion frame.
    for (int n = 0; n < 4 && step(u) < 4; n++) {
        if (u->mot_l.key_time < mv_work(u, 0)) break;
        const u8 s = step(u);
        if (s < 3) {
            step(u) = u8(s + 1);
            o.speed = row.profile_speed[s + 1];
            mv_work(u, 0) = row.profile_frames[s];
        } else {
            step(u) = 4;
            if (move_class(u) != 1) {
                o.speed = 0.0f;
                u->act_l.flag = 0;
            }
            if (u->cfg.unit_type == 0x29) {
                PlSmokeSet(u, o.pos);
                CpSnd_ma_vo(&o, 10);
            }
        }
    }
    // Repeated in each update until the motion is over. Clearing thrust_hold also stops the boost
    // drain further down.
    if (step(u) == 4) {
        thrust_hold(u) = 0;
        thrust_mask(u) = 4;
        u->boost_delay = u->boost_wait;
        if (u->mot_l.status != 0) MaActSetL(u, 19);
    }
    // The pose hold.
    if (sub(u) == 0) {
        // The motion plays up to hold_frame and then is not advanced until the hold ends. The
        // profile above reads the motion's time, so it waits too.
        MaMotMove(u);
        if (u->mot_l.key_time >= mv_work(u, 1)) sub(u) = 1;
    }
    // A plain if after the one above, so the hold starts counting in the same update that reaches
    // the hold frame.
    if (sub(u) == 1) {
        mv_work(u, 2) -= u->time_rate;
        mv_work(u, 3) -= u->time_rate;
        if (mv_work(u, 2) <= 0.0f) {
            sub(u) = 2;
            if (mv_work(u, 3) <= 0.0f) {   // the longest hold is over too
                sub(u) = 3;
                MaMotMove(u);
            }
        }
    } else if (sub(u) == 2) {
        mv_work(u, 3) -= u->time_rate;
        if (mv_work(u, 3) <= 0.0f || !(u->pad.held & u16(ma_work(u)->step_lever))) {
            sub(u) = 3;
            MaMotMove(u);
        }
    } else if (sub(u) >= 3) {
        MaMotMove(u);
    }
    if (thrust_hold(u)) Pl_BoostUse(u, 2);
    side_steer(u);
    Pl_mvRateXZ(u, u->move_dir);
    turn_tenth(u);
}

void manm_step2_end(PlWork* u) {
    ObjWork& o = u->obj;
    // The move comes before the entry, so the first update still travels at the step's last speed
    // and braking starts with the next.
    Pl_mvRateXZ(u, u->move_dir);
    const MaStepPara2& row = MaStepParaTbl2[ma_work(u)->step_row & 3];
    if (entry(u)) {
        // A row with zero end frames would divide by zero and gets no braking. Speed 2 over 10
        // frames gives -0.2.
        o.accel = row.end_frames ? -o.speed / f32(row.end_frames) : 0.0f;
        MaMotSet(u, 0, 0, row.end_frames, 0.0f);
        mv_work(u, 0) = row.end_frames;
        return;
    }
    MaMotMove(u);
    mv_work(u, 0) -= u->mot_l.rate;
    if (mv_work(u, 0) <= 0.0f) {
        u->target_octant = u->target_dir = 0;
        u->move_kind = 0;
        u->act_flags &= ~0x80;
        o.speed = o.accel = 0.0f;
        MaActSetL(u, 0);
    }
}

// ---- kind 0x21's shooting stance ------------------------------------------------------------------

void manm_sht_g_bgn(PlWork* u) {
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
    if (step(u) == 0) {
        step(u) = 1;
        // This wait counts updates, not scaled time: it drops by 1.0 whatever the unit's rate.
        mv_work(u, 0) = 10.0f;
        thrust_set(u, 4, 0, 0);
        MaMotSet(u, 0, 0, 10, 0.0f);
    }
    if (step(u) == 1) {
        MaMotMove(u);
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            if (u->cam_mode != 5) CamModeSet(u, 5);
            u->lock_on_sw = 0;
        }
        return;
    }
    if (step(u) == 2) {
        MaMotMove(u);
        step(u) = 3;
        u->move_kind = 0;
        u->act_flags &= ~(0x4 | 0x80 | 0x100);
        // The wrapped difference lets the sign choose the shorter way round to target_ang_y, at
        // the kind's own fixed rate.
        u->target_dir = s16of(u->target_ang_y - u->obj.ang[1]);
        u->move_dir = u->target_ang_y;
        spin_y(u) = u->target_dir > 0 ? MaRollSpdToNice[ma_kind(u)] : -MaRollSpdToNice[ma_kind(u)];
        return;
    }
    if (step(u) == 3) {
        MaMotMove(u);
        DirAddMove(u);
        // The stance begins once the spin has come to zero and the camera has left mode 5,
        // whichever is later. Upper and lower body then enter state 21 together.
        if (spin_y(u) == 0 && u->cam_mode != 5) {
            step(u) = 4;
            u->target_octant = u->target_dir = 0;
            u->act_flags |= 0x20;
            MaActSetL(u, 21);
            MaActSetU(u, 21);
            CamModeSet(u, 8);
            u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
        }
    }
}

void manm_sht_g_end(PlWork* u) {
    thrust_hold(u) = 2;
    PlSetFootSmoke(u);
    MaMotMove(u);
    if (entry(u)) {
        mv_work(u, 0) = 20.0f;
        CamModeSet(u, 1);
        return;
    }
    mv_work(u, 0) -= 1.0f;
    if (mv_work(u, 0) <= 0.0f) {
        u->move_kind = 0;
        u->act_flags &= ~0x20;
        u->lock_state = 0;
        // Resets the whole unit and not just the lower body, as the stance had put both halves
        // into state 21.
        MaSetNormal(u, 0);
    }
}

// ---- damage and death ----------------------------------------------------------------------------

void madmg_damage(PlWork* u) {
    // The kind's own set-up runs once; the shared damage movement follows in every update, the
    // first included.
    if (entry(u)) MaDamageInit_jmp[ma_kind(u)](u);
    MaDamageL(u);
}

void madie_die(PlWork* u) {
    if (entry(u)) {
        // Dying reuses the damage set-up of the kind. Kind 0x20 also has a looping sound to stop.
        MaDamageInit_jmp[ma_kind(u)](u);
        if (u->cfg.unit_type == 0x20) CpSnd_pl_vo_loop_stop(&u->obj, 9, 0);
    }
    MaDieMov(u);
}

// ---- flight of the flying kinds -------------------------------------------------------------------

void manm_fly(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    f32 dist = covered(u);
    if (entry(u)) {
        // On entry the distance ratio below is made 1, so earlier movement does not weaken the
        // first push.
        dist = o.speed;
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags = u16((u->act_flags & ~0x40) | 0x8);
        thrust_mask(u) = 7;
        thrust_mask2(u) = 0;
        // Marks an entry above the flight limit, for instance out of a boost, so that the excess
        // fades instead of being cut off.
        if (o.speed > u->max_air_speed) sub(u) = 1;
    }
    PlCalcLeverRadio(u, u->pad.held);
    // Seven parts old bank to one part new. A target_dir of 8192 aims at -1024: from level the
    // first update gives -128 and later ones close in on it.
    lean_z(u) = s32((7 * lean_z(u) - u->target_dir / 8) / 8);
    o.accel = u->jump_thrust * std::cos(ang_rad(lean_x(u)));
    // The pitch sets the climb directly: lean_x of -0x2000, 45 degrees, climbs at about 0.71 of
    // max_rise_speed.
    speed_y(u) = u->max_rise_speed * std::sin(ang_rad(-lean_x(u)));
    if (o.speed > 0.01f) o.accel *= dist / o.speed;
    Roll_y_dist(u, 1);
    u->move_dir = o.ang[1];
    Pl_mvRateXZ3(u, u->move_dir, 0.0f);
    if (o.speed > u->max_air_speed) {
        if (sub(u)) {
            const f32 e = o.speed - u->max_air_speed;
            if (e <= o.accel) {
                sub(u) = 0;
                o.speed = u->max_air_speed;
            } else {
                // Takes this update's push off the excess and keeps 80 percent of the rest. With
                // limit 1.0, speed 2.0 and accel 0.1 the result is 1.72. Once the excess is no
                // larger than the push, the speed settles on the limit.
                o.speed = u->max_air_speed + 0.8f * (e - o.accel);
            }
        } else {
            o.speed = u->max_air_speed;
        }
    }
    if (Ckpl_TouchDown2(u)) accel_y(u) = speed_y(u) = 0.0f;
    MaMotMove(u);
}

void manm_fly_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        sub(u) = 0;
        o.accel = accel_y(u) = speed_y(u) = 0.0f;
        thrust_hold(u) = 0;
        thrust_mask(u) = 4;
        u->air_state = 2;
        u->move_kind = 7;
        u->act_flags = u16((u->act_flags & ~0x40) | 0x8);
    }
    // After ground contact in the last update the lever bits are masked out, so the pilot cannot
    // steer until the unit is off the floor again.
    PlCalcLeverRadio(u, sub(u) ? u16(u->pad.held & ~kLever) : u->pad.held);
    o.speed *= 0.95f;
    lean_z(u) = -(u->target_dir / 8);
    Roll_y_dist(u, 1);
    u->move_dir = o.ang[1];
    speed_y(u) += accel_y(u);
    if (speed_y(u) > u->max_rise_speed) speed_y(u) = u->max_rise_speed;
    Pl_mvRateXZ3(u, u->move_dir, 0.1f);
    if (o.speed > u->max_air_speed) o.speed = u->max_air_speed;
    if (Ckpl_TouchDown2(u)) {
        sub(u) = 1;
        PlSetFootSmoke(u);
    } else {
        sub(u) = 0;
    }
    MaMotMove(u);
}

void manm_fly_boost(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    thrust_hold(u) = 2;
    if (entry(u)) {
        u->move_kind = 11;
        u->act_flags |= 0x40;
        thrust_mask(u) = thrust_mask2(u) = 7;
        w->boost_over = 0;
        // vec[0] holds the boost speed along the pitched nose and vec2[0] its change. o.speed is
        // only the horizontal share and is worked out afresh below.
        o.vec[0] = u->air_dash_speed;
        o.vec2[0] = u->air_dash_accel;
        mv_work(u, 0) = u->air_dash_time;
        o.accel = accel_y(u) = 0.0f;
    }
    if (step(u) == 1) {
        if (o.speed <= 0.0f) o.speed = o.accel = o.vec[0] = o.vec2[0] = 0.0f;
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            // The boost does not leave this state by itself. It raises boost_over when its time is
            // up and flies on at constant speed.
            w->boost_over = 1;
            o.accel = accel_y(u) = o.vec2[0] = 0.0f;
        }
    }
    PlCalcLeverRadio(u, u->pad.held);
    lean_z(u) = s32((7 * lean_z(u) - u->target_dir / 8) / 8);
    Roll_y_dist(u, 2);
    u->move_dir = o.ang[1];
    o.vec[0] += o.vec2[0] * u->time_rate;
    // Splits the boost by pitch: 3.0 with lean_x at -0x1000, 22.5 degrees up, gives about 2.77
    // forward and 1.15 upward.
    o.speed = o.vec[0] * std::cos(ang_rad(lean_x(u)));
    speed_y(u) = o.vec[0] * std::sin(ang_rad(-lean_x(u)));
    Pl_BoostUse(u, 1);
    Pl_mvRateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
    MaMotMove(u);
    // Kinds 0x28 and 0x2a splash low over water.
    const s32 t = u->cfg.unit_type, st = Sys->stage_no;
    // Tried every fourth game frame, below height 2 and in the listed stages alone, which keeps
    // the floor and water checks rare.
    if ((t == 0x28 || t == 0x2a) && (Sys->game_frames & 3) == 0 && !(u->act_flags & 0x200) && o.pos[1] < 2.0f &&
        (st == 1 || st == 6 || st == 7 || st == 8 || st == 18 || st == 19 || st == 20)) {
        const f32 d = splash_offset_z_tbl[ma_kind(u)];
        f32 p[4] = {o.pos[0] + d * gSin(o.ang[1]), 0.0f, o.pos[2] + d * gCos(o.ang[1]), 1.0f};
        const f32 under[4] = {o.pos[0], -1.0f, o.pos[2], 1.0f};
        // Needs a floor below height 0 at the splash point and water just under the unit. p goes
        // to the floor check writable, so its height is set back to the surface afterwards.
        if (PlGetFloorHit(&o, p) < 0.0f && WaterInCheck(under)) {
            p[1] = 0.0f;
            PlSplashUpSet(u, p);
        }
    }
}

// ---- the skimming run of kinds 0x21 and 0x27 -------------------------------------------------------

void manm_hover_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    if (entry(u)) {
        const s32 i = octant(u);
        u->move_kind = 16;
        thrust_mask(u) = 4;
        o.speed = 0.0f;
        // Spreads the gain to run_speed over the frames between the start of movement and the end
        // of the turn: entries 2 and 52 with run speed 1.0 give 0.02. The two entries must differ,
        // or this divides by zero.
        o.accel = u->run_speed / f32(brontar::run_parm_tbl[i][1] - brontar::run_parm_tbl[i][0]);
        mv_work(u, 0) = brontar::run_parm_tbl[i][0];
        mv_work(u, 3) = atck_turn_rate[i];
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        DirAddInit(u, brontar::run_parm_tbl[i][1]);
        PlSetFootSmoke(u);
        MaMotMove(u);
        return;
    }
    const f32 rate = u->time_rate, mrate = u->mot_l.rate;
    // Flag 1 slows the turn. The motion rate is restored right after it, the time rate only after
    // the timer and the move, so both of those are slowed as well.
    if (u->act_flags & 1) {
        u->time_rate *= mv_work(u, 3);
        u->mot_l.rate *= mv_work(u, 3);
    }
    if (DirAddMove(u)) MaActSetL(u, 5);
    u->mot_l.rate = mrate;
    if (mv_work(u, 0) > 0.0f) mv_work(u, 0) -= u->time_rate;
    else Pl_mvRateXZ(u, u->move_dir);
    u->time_rate = rate;
    PlSetFootSmoke(u);
    MaMotMove(u);
}

void manm_hover(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    if (entry(u)) {
        u->move_kind = 17;
        u->act_flags |= 0x4;
        o.speed = u->run_speed;
        o.accel = 0.0f;
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 0);
    u->move_dir = o.ang[1];
    Pl_mvRateXZ(u, u->move_dir);
    PlSetFootSmoke(u);
    MaMotMove(u);
}

void manm_hover_end(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    if (entry(u)) {
        clear_turn(u);
        u->move_kind = 18;
        const s32 n = ma_move_end[ma_kind(u)];
        // The entry update moves as well, so the brake covers n + 1 moves, and the test below
        // waits for the counter to drop under zero to match. With n of 31, speed 0.64 falls by
        // 0.02 each time.
        o.accel = -o.speed / f32(1 + n);
        mv_work(u, 0) = f32(n);
    } else {
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) < 0.0f) {
            o.accel = o.speed = 0.0f;
            MaSetNormalL(u, 0);
        }
    }
    Pl_mvRateXZ(u, u->move_dir);
    if (o.speed < 0.0f) o.speed = 0.0f;
    PlSetFootSmoke(u);
    MaMotMove(u);
}

// ---- jumps ----------------------------------------------------------------------------------------

void manm_jump_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        // Units outside move class 1 crouch on the spot; class 1 keeps sliding along move_dir
        // while the speed falls by a tenth per update.
        if (move_class(u) != 1) o.speed = 0.0f;
        o.accel = 0.0f;
        u->move_kind = 6;
        u->act_flags &= ~(0x4 | 0x80 | 0x100);
        mv_work(u, 0) = ma_jump_parm[ma_kind(u)][0];
    }
    if (step(u) == 1) {
        if (move_class(u) == 1) Pl_mvRateXZ(u, u->move_dir);
        o.speed *= 0.9f;
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            MaActSetL(u, 8);
            if (move_class(u) == 1) PlSetFootSmoke2(u);
        }
    } else {
        MaActSetL(u, 8);
        if (move_class(u) == 1) PlSetFootSmoke2(u);
    }
    MaMotMove(u);
    if (move_class(u) == 1) PlSetFootSmoke(u);
}

void manm_jump_boost(PlWork* u) {
    Pl_BoostUse(u, 0);
    thrust_hold(u) = 2;
    thrust_mask(u) = 4;
    f32 dist = covered(u);
    // jump_steer passes the octant plus one, hence the d - 1. It has to run before thrust, which
    // uses the move_dir and dist it leaves.
    const s32 a = brontar::jump_steer(u, &dist, [](s32 d) -> f32 { return brontar::run_parm_tbl[d - 1][1]; });
    thrust(u, a, dist);
    Ckpl_TouchDown2(u);
    MaMotMove(u);
}

void manm_jump_reboost(PlWork* u) {
    ObjWork& o = u->obj;
    Pl_BoostUse(u, 0);
    thrust_hold(u) = 2;
    thrust_mask(u) = 4;
    const bool l = lever(u) && PlCalcLeverDir(u, u->pad.held);
    const s32 a = l ? u->jump_ang[1] : 0x4000;
    f32 dist = covered(u);
    if (entry(u)) {
        // With the use above, relighting costs three uses in the first update.
        Pl_BoostUse(u, 0);
        Pl_BoostUse(u, 0);
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags = u16((u->act_flags & ~0x40) | 0x8);
        // Keeps the speed only if heading and travel agree within 22.5 degrees. The added 0x1000
        // folds both sides into one test: a difference of -0x800 gives 0x800 and passes, 0x1800
        // gives 0x2800 and stops the unit.
        if (((o.ang[1] - u->move_dir + 0x1000) & 0xffff) > 0x2000) o.speed = o.accel = 0.0f;
        // Read after the possible stop, so the ratio in thrust fits the speed that is left.
        dist = o.speed;
        MaMotSet(u, 0, 3, ma_jump_parm[ma_kind(u)][0], 0.0f);
    } else {
        MaMotMove(u);
    }
    thrust(u, a, dist, true);
    Ckpl_TouchDown2(u);
}

void manm_jump_fall(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        clear_turn(u);
        o.accel = 0.0f;
        u->air_state = 2;
        u->act_flags &= ~0x40;
    }
    air_drift(u);
    if (Sys->class_flag == 0) o.speed *= 0.99f;
    Pl_mvRateXZ2(u, u->move_dir);
    Ckma_TouchDown(u);
    MaMotMove(u);
}

void manm_fall(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        clear_turn(u);
        o.accel = 0.0f;
        u->air_state = 2;
        u->move_kind = 7;
        // A fall can begin out of a run, step or dash, so the flags of all three are dropped here.
        u->act_flags = u16((u->act_flags & ~(0x4 | 0x40 | 0x80 | 0x100)) | 0x8);
        // Kind 0x21's loop falls silent in the air; manm_jump_end starts it again on landing.
        if (u->cfg.unit_type == 0x21) CpSnd_pl_vo_loop_stop(&o, 18, 0);
    }
    air_drift(u);
    o.speed *= 0.98f;
    Pl_mvRateXZ2(u, u->move_dir);
    MaMotMove(u);
    Ckma_TouchDown(u);
}

void manm_jump_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (move_class(u) == 1) thrust_hold(u) = 2;
    if (entry(u)) {
        // Landing stops all movement at once and clears the air state, so the rest of this state
        // only plays motions: 5, then 0, then back to normal.
        accel_y(u) = speed_y(u) = o.accel = o.speed = 0.0f;
        u->move_kind = 8;
        u->act_flags &= ~(0x8 | 0x40);
        thrust_hold(u) = 0;
        thrust_mask(u) = 4;
        u->air_dash = 0;
        u->air_state = 0;
        u->move_dir = o.ang[1];
        clear_turn(u);
        if (move_class(u) == 1) PlSmokeSet(u, o.pos);
        if (u->cfg.unit_type == 0x21) CpSnd_pl_vo_loop_start(&o, 18, 0);
        MaMotSet(u, 0, 5, 0, 0.0f);
        return;
    }
    const s32 st = MaMotMove(u);
    if (step(u) == 1 && st != 0) {
        step(u) = 2;
        MaMotSet(u, 0, 0, ma_jump_parm[ma_kind(u)][1], 0.0f);
    } else if (step(u) == 2 && st != 0) {
        MaSetNormalL(u, 0);
    }
}

void manm_jump_float(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        u->air_state = 2;
        u->move_kind = 7;
        u->act_flags |= 0x8;
    }
    const f32 dist = covered(u);
    if (lever(u) && PlCalcLeverDir(u, u->pad.held)) {
        // Half the forward jump angle gives a flatter push than the boosted jump.
        const s32 a = u->jump_ang[1] / 2;
        Roll_y_dist(u, 1);
        u->move_dir = o.ang[1];
        o.accel = u->jump_thrust * std::cos(ang_rad(a));
        // The vertical speed loses a fifth per update, so about a third is left after five.
        // Without the lever this branch is skipped and the unit drifts down like a fall.
        speed_y(u) *= 0.8f;
        accel_y(u) = 0.0f;
        if (o.speed > 0.001f) o.accel *= dist / o.speed;
        Pl_mvRateXZ3(u, u->move_dir, 0.0f);
        if (o.speed > u->max_air_speed) o.speed = u->max_air_speed;
    } else {
        clear_turn(u);
        o.accel = 0.0f;
        u->air_state = 2;
        if (Sys->class_flag == 0) o.speed *= 0.99f;
        Pl_mvRateXZ2(u, u->move_dir);
    }
    Ckma_TouchDown(u);
}

// ---- air dashes ------------------------------------------------------------------------------------

void manm_air_dash_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    MaMotMove(u);
    Pl_BoostUse(u, 1);
    // Held at 10 through the dash; manm_air_dash_end starts the countdown.
    u->air_dash = 10;
    if (entry(u)) {
        u->act_flags |= 0x40;
        u->move_kind = 10;
        u->air_state = 1;
        // Half the old speed carries through the turn, until the dash speed replaces it below.
        o.speed *= 0.5f;
        speed_y(u) *= 0.5f;
        mv_work(u, 0) = manm_airdash_wait[octant(u)];
        DirAddInit2(u, s32(mv_work(u, 0)));
    }
    if (step(u) == 1) {
        DirAddMove2(u);
        Pl_mvRateXZ3(u, u->move_dir, 0.125f);
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) {
            o.speed = u->air_dash_speed;
            o.accel = u->air_dash_accel;
            speed_y(u) = 0.0f;
            // The dash follows the heading reached by the turn, even if that differs from the old
            // travel direction.
            u->move_dir = o.ang[1];
            MaMotSet(u, 0, 6, manm_air_dash_parm[ma_kind(u)][0], 0.0f);
            MaActSetL(u, 15);
        }
    }
    Ckpl_TouchDown2(u);
}

void manm_air_dash(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    MaMotMove(u);
    thrust_hold(u) = 2;
    thrust_mask(u) = 4;
    u->air_dash = 10;
    if (entry(u)) {
        u->move_kind = 11;
        mv_work(u, 0) = u->air_dash_time;
        w->boost_over = 0;
    }
    if (step(u) == 1) {
        if (o.speed <= 0.0f) o.speed = o.accel = 0.0f;
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            // As in manm_fly_boost, the end of the time is only signalled; the dash goes on
            // without acceleration.
            w->boost_over = 1;
            o.accel = 0.0f;
        }
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 2);
    u->move_dir = o.ang[1];
    Pl_BoostUse(u, 1);
    Pl_mvRateXZ3(u, u->move_dir, 0.125f);
    Ckma_TouchDown(u);
}

void manm_air_dash_end(PlWork* u) {
    if (entry(u)) {
        clear_turn(u);
        u->boost_delay = u->boost_wait;
        thrust_hold(u) = 0;
        thrust_mask(u) = 4;
        u->move_kind = 7;
        u->act_flags &= ~0x40;
        u->air_state = 2;
        u->air_dash = 10;
        MaMotSet(u, 0, 7, manm_air_dash_parm[ma_kind(u)][1], 0.0f);
        MaMotMove(u);
    } else {
        if (u->air_dash > 0) u->air_dash--;
        MaMotMove(u);
    }
    air_drift(u);
    Pl_mvRateXZ2(u, u->move_dir);
    // Ckma_TouchDown takes over from Ckpl_TouchDown2 only when the closing motion has finished.
    if (u->mot_l.status != 0) Ckma_TouchDown(u);
    else Ckpl_TouchDown2(u);
}

// ---- the campaign's wait for the space Brontar ------------------------------------------------

s32 pl00_quibra_ck(PlWork* u) {
    // Answers 1 when the wait is over. Only a mech of type 0 that is no partner can get it, and
    // only in the two missions named below.
    if (u->obj.kind != OBJ_MECH || u->cfg.unit_type != 0 || u->cfg.partner) return 0;
    const s32 f = OneWork.faction, m = OneWork.mission_no;
    if (!((f == 0 && m == 62) || (f == 1 && m == 73))) return 0;
    bool alive = false;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* b = pl_work(i);
        // One living computer-flown kind 0x20 on team 1 is enough; partners and units already
        // dying do not count.
        alive = alive || (b->obj.kind == OBJ_BRONTAR && b->cfg.unit_type == 0x20 && b->obj.alive == 1 &&
                          b->obj.phase < PHASE_DIE && b->cfg.cpu_pilot && b->obj.team == 1 && !b->cfg.partner);
    }
    // The first sighting is remembered in event_flag, so the answer stays 0 while the Brontar has
    // yet to appear and turns to 1 only after it was seen and is gone.
    if (u->em.event_flag == 0) {
        if (alive) u->em.event_flag = 1;
        return 0;
    }
    // Only a unit that has seen the Brontar alive (flag 1) may leave; the
    // flag's other values are not this wait's.
    if (u->em.event_flag != 1) return 0;
    return alive ? 0 : 1;
}
