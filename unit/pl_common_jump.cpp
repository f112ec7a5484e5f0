// The airborne common actions: jump begin, boost, jump fall, landing,
// reboost, the fall and the air dash. The lower half owns the physics; the
// upper half plays the matching motions while it is not attacking.
#include <cmath>
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

const s8 plnm_jmp_bgn_hokan[kMechTypes] = {0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 14, 10, 5, 5, 9, 0, 0, 0, 0};
const s8 plnm_jmp_fall_hokan[kMechTypes] = {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
                                            13, 16, 8,  13, 13, 13, 13, 13, 13, 13};
const s8 plnm_jmp_rebst_hokan[kMechTypes] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 7, 9, 9, 9, 9, 9};
const s8 plnm_jmp_rebst_hokan2[kMechTypes] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 13, 3, 8, 7, 7, 8, 8, 8, 8, 8};
const s8 plnm_jmp_end_hokan[kMechTypes] = {3, 3, 3, 3, 3, 3, 3, 14, 14, 8, 8, 11, 12, 6, 8, 8, 18, 3, 3, 5, 5};
const s8 plnm_air_dash_bgn_hokan[kMechTypes] = {9, 9, 9, 9, 9, 9, 9, 4, 4, 9, 9, 9, 14, 7, 7, 7, 9, 9, 9, 9, 9};
const s8 plnm_airdash_end_hokan[kMechTypes] = {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
                                               24, 24, 24, 24, 24, 24, 24, 24, 24, 24};
// Indexed by lever octant: the wait grows from 8 frames ahead to 16 straight back and is the same
// for both sides, as octants 3 and 5 show with 14.
const s8 plnm_airdash_wait[8] = {8, 10, 12, 14, 16, 14, 12, 10};

namespace {

s32 type_of(const PlWork* u) { return u->cfg.unit_type % kMechTypes; }
// A half without a motion reports 2, which counts as ended, so an act waiting for its motion
// cannot hang.
s32 move_upper(PlWork* u) { return u->mot_u.record ? PlMotMoveUpper(u) : 2; }
s32 move_lower(PlWork* u) { return u->mot_l.record ? PlMotMoveLower(u) : 2; }
// The callers read target_dir or the octant right after this call, so it has to stay ahead of
// those reads.
bool lever_held(PlWork* u) { return PlCalcLeverDir(u, u->pad.held) != 0; }

// How far the unit really moved across the previous frame.
f32 moved_last_frame(const PlWork* u) {
    // Both positions are from earlier frames, so the result includes whatever walls or other
    // corrections took off the last move, which speed alone would not show.
    const f32 dx = u->obj.old_pos[0] - u->obj.old_pos2[0], dz = u->obj.old_pos[2] - u->obj.old_pos2[2];
    return std::sqrt(dx * dx + dz * dz);
}

void set_motion(PlWork* u, bool upper, s32 motion, s32 blend) {
    if (upper) PlMotSetUpper(u, MOT_COMMON, motion, blend, 0.0f);
    else PlMotSetLower(u, MOT_COMMON, motion, blend, 0.0f);
}

// The body leans with the lever while boosting: 3 upright, 4 and 5 to the
// two sides; the half's own lean state keeps one motion from restarting.
void boost_lean(PlWork* u, bool upper) {
    s8& state = upper ? u->act_u.flag : u->act_l.flag;
    // The octant value is an angle: 0x2000 leans with motion 4 and 0xe000 with motion 5. Going
    // over from one side to the other blends for 18 frames, longer than the 10 from upright.
    const u32 lever = u32(u->target_octant) & 0xffff;
    if (lever == 0) {
        if (state != 0) set_motion(u, upper, 3, 20), state = 0;
    } else if (lever <= 0x8000) {
        if (state != 1) set_motion(u, upper, 4, state == 0 ? 10 : 18), state = 1;
    } else if (state != 2) {
        set_motion(u, upper, 5, state == 0 ? 10 : 18), state = 2;
    }
}

// Thrust along elevation `e`: the horizontal part scaled by how far the unit
// really got (`moved`), the vertical part capped.
void thrust(PlWork* u, s32 e, f32 moved) {
    ObjWork& o = u->obj;
    // At elevation 0x4000 the cosine is 0 and the whole thrust goes upward.
    o.accel = gCos(e) * u->jump_thrust;
    o.vec2[1] = gSin(e) * u->jump_thrust;
    // A unit with speed 2 that got only 1 forward accelerates at half strength, so it does not
    // build up speed against a wall. The guard keeps a near-zero speed out of the division.
    if (o.speed > 0.001f) o.accel *= moved / o.speed;
    o.vec[1] += o.vec2[1];
    // Only the rise is capped; a fast fall is braked by the thrust and not cut off.
    if (o.vec[1] > u->max_rise_speed) o.vec[1] = u->max_rise_speed;
}

void cap_air_speed(PlWork* u) {
    if (u->obj.speed > u->max_air_speed) u->obj.speed = u->max_air_speed;
}

void clear_lever(PlWork* u) {
    u->obj.turn[1] = 0;
    u->target_octant = u->target_dir = 0;
}

}  // namespace

// Air control: with the lever pushed, outside water and not just off an
// edge, the unit slides toward the lever without turning or speeding up.
void pl_air_control(PlWork* u) {
    if (u->edge_fall_timer != 0 || WaterInCheck(u->obj.pos)) return;
    if (lever_held(u)) Pl_SlideXZ(u, u->target_dir, u->air_slide);
}

// ---- jump begin -------------------------------------------------------------------------

void plnmU_jump_bgn(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 2, plnm_jmp_bgn_hokan[type_of(u)], 0.0f);
    } else if (u->act_u.action == 1 && move_upper(u)) {
        // Once the motion has ended it is no longer advanced, and the upper body holds its last
        // pose until the act changes.
        u->act_u.action = 2;
    }
}

void plnmL_jump_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        // Drive kind 1 keeps its speed and goes on gliding in move_dir while it crouches; the
        // others jump from a standstill.
        if (u->cfg.drive_kind != 1) o.speed = 0.0f;
        o.accel = 0.0f;
        u->move_kind = 6;
        u->act_flags &= ~(0x004 | 0x080 | 0x100);
        PlMotSetLower(u, MOT_COMMON, 2, plnm_jmp_bgn_hokan[type_of(u)], 0.0f);
    }
    if (u->cfg.drive_kind == 1) {
        Pl_mvRateXZ(u, u->move_dir);
        PlSetFootSmoke(u);
    }
    // The jump leaves the ground when the lower motion ends, so the length of that motion sets the
    // delay before act 6.
    if (move_lower(u)) {
        PlActSetL(u, 6);
        PlSetFootSmoke2(u);
    }
}

// ---- boost ------------------------------------------------------------------------------

void plnmU_jump_boost(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        u->air_dash = 0;
        PlMotSetUpper(u, MOT_COMMON, 3, 4, 0.0f);
    } else if (u->act_u.action == 1) {
        // The status comes from the previous frame's advance, as this frame's follows at the
        // bottom. The lean waits for it so as not to cut motion 3 short.
        if (u->mot_u.status) u->act_u.action = 2;
    } else {
        boost_lean(u, true);
    }
    move_upper(u);
}

void plnmL_jump_boost(PlWork* u) {
    ObjWork& o = u->obj;
    // Taken before anything moves, because thrust needs the distance really covered with the speed
    // still held from last frame.
    f32 moved = moved_last_frame(u);
    Pl_BoostUse(u, 0);
    o.boost_count = 2;
    o.boost_mask = 7;
    s32 e = 0x4000;
    if (u->act_l.action == 0) {
        // The launch: the impulse along the jump angle of the lever octant.
        u->act_l.action = 1;
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags |= 0x008;
        s32 k = 0;
        if (lever_held(u)) {
            // Entry 0 of jump_ang is the jump with the lever released and 1 to 8 are the octants,
            // so octant 2 uses entry 3 here but row 2 of the run tables below.
            k = pl_lever_octant(u) + 1;
            o.speed = u->run_speed;
        } else {
            // With no direction to turn to, the turning stage is skipped.
            u->act_l.action = 2;
        }
        e = u->jump_ang[k];
        // The impulse is added to the run speed set above, or to whatever speed was left when the
        // lever is released.
        o.speed += gCos(e) * u->jump_power;
        o.vec[1] = gSin(e) * u->jump_power;
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        if (k != 0) {
            u->act_timer = f32(run_parm_tbl[type_of(u)][k - 1][1]);
            u->act_work3 = atck_turn_rate[k - 1];
        } else {
            u->act_timer = 1.0f;
            u->act_work3 = 0.0f;
        }
        DirAddInit(u, s32(u->act_timer));
        // The last frame's distance belongs to the act before and may be 0 for a standing unit,
        // which would cancel the thrust. Using the launch speed makes the ratio 1.
        moved = o.speed;
        u->act_sel = s16(k);
    } else if (u->act_l.action == 1) {
        // Turning to the launch direction.
        const f32 rate = u->time_rate;
        // Under an upper attack the turn and its timer both run at the reduced rate, so they still
        // finish together. The rate is put back afterwards, because the motion and the move below
        // need the real one.
        if (u->act_flags & 0x001) u->time_rate *= u->act_work3;
        DirAddMove(u);
        // The unsigned compare also sends a negative selection to entry 0.
        e = u->jump_ang[u32(u->act_sel) < 9 ? u->act_sel : 0];
        u->act_timer -= u->time_rate;
        u->time_rate = rate;
        if (u->act_timer <= 0.0f) u->act_l.action = 2;
    } else {
        // Steering.
        e = lever_held(u) ? u->jump_ang[1] : 0x4000;
        Roll_y_dist(u, 1);
        u->move_dir = o.ang[1];
    }
    // The motion has its own counter in phase, since the turn and the motion end at different
    // times.
    if (u->act_l.phase == 0) {
        PlMotSetLower(u, MOT_COMMON, 3, 4, 0.0f);
        u->act_l.phase = 1;
    } else if (u->act_l.phase == 1) {
        if (u->mot_l.status) u->act_l.phase = 2;
    } else {
        boost_lean(u, false);
    }
    move_lower(u);
    thrust(u, e, moved);
    Pl_mvRateXZ2(u, u->move_dir);
    // Capped after the move, so that any speed gained there does not carry over into the next
    // frame.
    cap_air_speed(u);
    // The result is dropped on purpose: a boosting unit is kept out of the floor and off steep
    // slopes but does not land.
    Ckpl_TouchDown2(u);
}

// ---- jump fall --------------------------------------------------------------------------

void plnmU_jump_fall(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 6, plnm_jmp_fall_hokan[type_of(u)], 0.0f);
        return;
    }
    move_upper(u);
}

void plnmL_jump_fall(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        clear_lever(u);
        o.accel = 0.0f;
        // State 2 is falling, against 1 for boost and dash; Ckpl_BoostOff acts only in state 1.
        u->air_state = 2;
        u->act_flags &= ~0x040;
        PlMotSetLower(u, MOT_COMMON, 6, plnm_jmp_fall_hokan[type_of(u)], 0.0f);
    } else {
        move_lower(u);
    }
    pl_air_control(u);
    // While class_flag is 0 the drift loses a hundredth each frame, 2.0 becoming 1.98. The plain
    // fall brakes twice as hard and without this condition.
    if (!Sys->class_flag) o.speed *= 0.99f;
    Pl_mvRateXZ2(u, u->move_dir);
    // On contact this starts act 8 itself, so nothing that relies on still falling may follow it.
    Ckpl_TouchDown(u);
}

// ---- landing ----------------------------------------------------------------------------

void plnmU_jump_end(PlWork* u) {
    switch (u->act_u.action) {
    case 0:
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 11, 0, 0.0f);
        break;
    case 1:
        if (move_upper(u)) {
            u->act_u.action = 2;
            // The landing pose blends back to the standing motion over a time set by type; the
            // lower half does the same and then goes to footwork.
            PlMotSetUpper(u, MOT_COMMON, 0, plnm_jmp_end_hokan[type_of(u)], 0.0f);
        }
        break;
    default: move_upper(u); break;
    }
}

void plnmL_jump_end(PlWork* u) {
    ObjWork& o = u->obj;
    switch (u->act_l.action) {
    case 0:
        u->act_l.action = 1;
        // Repeats the reset of Ckpl_TouchDown, so the landing starts from rest even if the act was
        // set by another route.
        o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
        u->move_kind = 8;
        u->act_flags &= ~(0x008 | 0x040);
        o.boost_count = 0;
        o.boost_mask = 4;
        u->air_dash = 0;
        u->air_state = 0;
        u->move_dir = o.ang[1];
        clear_lever(u);
        PlMotSetLower(u, MOT_COMMON, 11, 0, 0.0f);
        break;
    case 1:
        if (move_lower(u)) {
            u->act_l.action = 2;
            PlMotSetLower(u, MOT_COMMON, 0, plnm_jmp_end_hokan[type_of(u)], 0.0f);
        }
        break;
    default:
        // Footwork begins only when the standing motion has run to its end, so a landing lasts for
        // both motions.
        if (move_lower(u)) PlSetFWorkL(u, 0);
        break;
    }
}

// ---- reboost ----------------------------------------------------------------------------

namespace {

// The reboost's motions on one half after its entry: the kick, then the
// boost motion, then the lean.
void reboost_motion(PlWork* u, bool upper) {
    u8& step = upper ? u->act_u.action : u->act_l.action;
    // Read before the callers advance the motion, so each stage changes on the frame after its
    // motion ended.
    const s8 ended = upper ? u->mot_u.status : u->mot_l.status;
    if (step == 1) {
        if (ended) {
            step = 2;
            set_motion(u, upper, 3, plnm_jmp_rebst_hokan2[type_of(u)]);
        }
    } else if (step == 2) {
        if (ended) step = 3;
    } else {
        boost_lean(u, upper);
    }
}

}  // namespace

void plnmU_jump_reboost(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        u->air_dash = 0;
        PlMotSetUpper(u, MOT_COMMON, 10, plnm_jmp_rebst_hokan[type_of(u)], 0.0f);
    } else {
        reboost_motion(u, true);
    }
    move_upper(u);
}

void plnmL_jump_reboost(PlWork* u) {
    ObjWork& o = u->obj;
    f32 moved = moved_last_frame(u);
    Pl_BoostUse(u, 0);
    o.boost_count = 2;
    o.boost_mask = 7;
    // Also refreshes the lever direction that Roll_y_dist turns toward further down.
    const s32 e = lever_held(u) ? u->jump_ang[1] : 0x4000;
    if (u->act_l.action == 0) {
        // The first frame pays three times.
        u->act_l.action = 1;
        // Together with the call above these make three payments, so short repeated taps cost more
        // than holding one boost.
        Pl_BoostUse(u, 0);
        Pl_BoostUse(u, 0);
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags = (u->act_flags & ~0x040) | 0x008;
        // A reboost in a new direction drops the old drift.
        const s16 off = s16(u->move_dir - o.ang[1]);
        if (off > 0x1000 || off < -0x1000) o.speed = o.accel = 0.0f;
        // Read after the drift may have been dropped, so the first thrust is not scaled down by a
        // distance from the act before.
        moved = o.speed;
        PlMotSetLower(u, MOT_COMMON, 10, plnm_jmp_rebst_hokan[type_of(u)], 0.0f);
    } else {
        reboost_motion(u, false);
    }
    move_lower(u);
    Roll_y_dist(u, 1);
    u->move_dir = o.ang[1];
    thrust(u, e, moved);
    Pl_mvRateXZ2(u, u->move_dir);
    cap_air_speed(u);
    Ckpl_TouchDown2(u);
}

// ---- fall -------------------------------------------------------------------------------

void plnmU_fall(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        if (!u->upper_sync) {
            // The mirror state is copied before the motion is set, so that both halves fall on the
            // same side. With upper_sync on, the upper body keeps the motion it has.
            u->mot_u.mirror = u->mot_l.mirror;
            PlMotSetUpper(u, MOT_COMMON, 23, u->act_param >= 0 ? u->act_param : Plnm_fall_hokan[type_of(u)], 0.0f);
        }
        return;
    }
    move_upper(u);
}

void plnmL_fall(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        clear_lever(u);
        o.accel = 0.0f;
        u->air_state = 2;
        u->move_kind = 7;
        u->act_flags = (u->act_flags & ~(0x004 | 0x040 | 0x080 | 0x100)) | 0x008;
        // A parameter of 0 or more is the blend the caller asked for; a negative one selects the
        // type's default. The upper half reads it the same way.
        PlMotSetLower(u, MOT_COMMON, 23, u->act_param >= 0 ? u->act_param : Plnm_fall_hokan[type_of(u)], 0.0f);
    } else {
        move_lower(u);
    }
    pl_air_control(u);
    // Two hundredths are lost each frame, so about half the drift is left after 35 frames.
    o.speed *= 0.98f;
    Pl_mvRateXZ2(u, u->move_dir);
    Ckpl_TouchDown(u);
}

// ---- air dash ---------------------------------------------------------------------------

void plnmU_air_dash_bgn(PlWork* u) {
    // Advanced before the stage is looked at, so the motion of the act before plays on through the
    // wait.
    move_upper(u);
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        u->act_clock = f32(plnm_airdash_wait[pl_lever_octant(u)]);
    } else if (u->act_u.action == 1) {
        // Counts in scaled time: a wait of 16 takes 32 frames at a rate of 0.5.
        u->act_clock -= u->time_rate;
        if (u->act_clock <= 0.0f) {
            PlMotSetUpper(u, MOT_COMMON, 7, plnm_air_dash_bgn_hokan[type_of(u)], 0.0f);
            u->act_u.action = 2;
        }
    }
}

void plnmL_air_dash_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    move_lower(u);
    Pl_BoostUse(u, 1);
    u->air_dash = 10;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->act_flags |= 0x040;
        u->move_kind = 10;
        u->air_state = 1;
        // The old flight is halved at once, and the turn set up below is spread over the same
        // wait, so the unit faces its dash direction when the wait runs out.
        o.speed *= 0.5f;
        o.vec[1] *= 0.5f;
        u->act_timer = f32(plnm_airdash_wait[pl_lever_octant(u)]);
        DirAddInit2(u, s32(u->act_timer));
    }
    DirAddMove2(u);
    Pl_mvRateXZ3(u, u->move_dir, 0.125f);
    u->act_timer -= u->time_rate;
    if (u->act_timer <= 0.0f) {
        // Set after this frame's move, so the dash speed first acts in the next frame, under act
        // 20.
        o.speed = u->air_dash_speed;
        o.accel = u->air_dash_accel;
        o.vec[1] = 0.0f;
        u->move_dir = o.ang[1];
        PlMotSetLower(u, MOT_COMMON, 7, plnm_air_dash_bgn_hokan[type_of(u)], 0.0f);
        PlActSetL(u, 20);
    }
    Ckpl_TouchDown2(u);
}

void plnmU_air_dash(PlWork* u) { move_upper(u); }

void plnmL_air_dash(PlWork* u) {
    ObjWork& o = u->obj;
    move_lower(u);
    o.boost_count = 2;
    o.boost_mask = 7;
    u->air_dash = 10;
    if (u->act_l.action == 0) {
        u->move_kind = 11;
        u->act_timer = u->air_dash_time;
        // Cleared at the start, or the flag left by an earlier dash would let the chain end this
        // one at once.
        u->dash_spent = 0;
        u->act_l.action = 1;
    } else if (u->act_l.action == 1) {
        // A braking dash stops at 0 instead of running backwards.
        if (o.speed <= 0.0f) o.speed = o.accel = 0.0f;
        // Counts frames and not scaled time, so a slow-down does not lengthen the dash. The first
        // frame only sets the timer: a time of 30 is spent on frame 31.
        u->act_timer -= 1.0f;
        if (u->act_timer <= 0.0f) {
            u->act_l.action = 2;
            u->dash_spent = 1;
            o.accel = 0.0f;
        }
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 2);
    u->move_dir = o.ang[1];
    Pl_BoostUse(u, 1);
    Pl_mvRateXZ3(u, u->move_dir, 0.125f);
    // Type 0x12 skims the ground without ending its dash; the other types land on contact.
    if (u->cfg.unit_type == 0x12) Ckpl_TouchDown2(u);
    else Ckpl_TouchDown(u);
}

void plnmU_air_dash_end(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 23, plnm_airdash_end_hokan[type_of(u)], 0.0f);
    }
    move_upper(u);
}

void plnmL_air_dash_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        clear_lever(u);
        // Ending the dash sets the same wait as Ckpl_BoostOff does when a boost ends.
        u->boost_wait = u->boost_delay;
        o.boost_count = 0;
        o.boost_mask = 4;
        u->move_kind = 7;
        u->act_flags &= ~0x040;
        u->air_state = 2;
        u->air_dash = 10;
        PlMotSetLower(u, MOT_COMMON, 23, plnm_airdash_end_hokan[type_of(u)], 0.0f);
    } else if (u->air_dash > 0) {
        // The dash acts hold this at 10; here it runs down by one a frame and reaches 0 ten frames
        // after the first.
        u->air_dash--;
    }
    const s32 ended = move_lower(u);
    pl_air_control(u);
    Pl_mvRateXZ2(u, u->move_dir);
    // Type 0x12 cannot land until the ending motion is over and is only kept above the floor
    // before that. The status was saved above because the motion must be advanced just once a
    // frame.
    if (u->cfg.unit_type == 0x12 && !ended) Ckpl_TouchDown2(u);
    else Ckpl_TouchDown(u);
}
