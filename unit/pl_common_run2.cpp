// Run2: the drive of type 0x11, which backs toward a lever pointing 135
// degrees or more off its facing instead of turning round.
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "world/camera.h"

namespace {

constexpr s32 kRun2LoopSe = 6;
// A full turn is 0x10000, so 0x6000 is 135 degrees.
constexpr s32 kReverseFrom = 0x6000;   // lever this far off the facing, either side: back up

// Folds an angle into -0x8000..0x7fff: 0x6000 + 0x8000 = 0xe000 becomes -0x2000.
s32 wrap16(s32 a) { return s32(s16(a)); }

// Drive motions: 25 forward, 24 backward; the end plays the other one.
s32 drive_motion(const PlWork* u) { return u->act_sel == 1 ? 24 : 25; }
// Relies on act_sel keeping the direction chosen in plnmL_run2_bgn until the end motion has been
// set.
s32 stop_motion(const PlWork* u) { return u->act_sel == 1 ? 25 : 24; }

}  // namespace

void plnmL_run2_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    // Renewed on every call here and in plnmL_run2, but not in plnmL_run2_end, so it can run out
    // once the drive is over.
    u->hover_hold = 2;
    if (u->act_l.action == 0) {
        const s32 oct = pl_lever_octant(u);
        const s8* row = run_parm_tbl[u->cfg.unit_type % kMechTypes][oct];
        u->act_l.action = 1;
        u->move_kind = 1;
        u->act_flags |= 0x4;
        o.speed = u->start_run_speed[oct];
        o.accel = 0.0f;
        u->act_timer = f32(row[0]);
        u->act_timer2 = f32(row[1]);
        // Must come before target_dir is flipped below: travel follows the lever while the body
        // turns its back to it. With facing 0 and the lever at 0x7000, move_dir is 0x7000 and
        // target_dir becomes -0x1000.
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        // The second test means -0x6000 or lower, so both sides switch at the same angle.
        if (u->target_dir >= kReverseFrom || u->target_dir < -(kReverseFrom - 1)) {
            u->target_dir = wrap16(u->target_dir + 0x8000);
            u->act_sel = 1;
            PlMotSetLower(u, MOT_COMMON, 24, 0, 0.0f);
            u->act_flags |= 0x100;
        } else {
            u->act_sel = 0;
            PlMotSetLower(u, MOT_COMMON, 25, 0, 0.0f);
        }
        // Comes after the flip, so the turn aims at the reversed facing when backing up.
        DirAddInit2(u, row[1]);
        CpSnd_pl_vo_loop_start(&o, kRun2LoopSe, 0);
        return;
    }
    // Unlike the plain run begin, both times count down by the motion rate.
    u->act_timer -= u->mot_l.rate;
    u->act_timer2 -= u->mot_l.rate;
    DirAddMove2(u);
    plnm_move_lower(u);
    if (u->act_timer <= 0.0f) {
        Pl_mvRateXZ(u, u->move_dir);
        // Nested on purpose: travel starts when the short delay ends, and the drive proper waits
        // for the longer turn time as well.
        if (u->act_timer2 <= 0.0f) PlActSetL(u, 2);
    }
}

void plnmU_run2_bgn(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        if (!u->upper_sync) {
            u->mot_u.mirror = u->mot_l.mirror;
            // Reads act_sel, so the lower handler must have chosen the direction first.
            PlMotSetUpper(u, MOT_COMMON, drive_motion(u), 0, 0.0f);
        }
        return;
    }
    plnm_move_upper(u);
}

void plnmL_run2(PlWork* u) {
    ObjWork& o = u->obj;
    u->hover_hold = 2;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->move_kind = 2;
        o.speed = u->run_speed;
        o.accel = 0.0f;
        CamModeSet(u, 1);
        PlMotSetLower(u, MOT_COMMON, 1, 0, 0.0f);
    } else {
        plnm_move_lower(u);
    }
    PlCalcLeverDir(u, u->pad.held);
    // The lever direction is worked out afresh each frame, so the half turn has to be added again
    // each time; the roll then brings the back round to the lever.
    if (u->act_sel == 1) u->target_dir = wrap16(u->target_dir + 0x8000);
    Roll_y_dist(u, 0);
    // Backing up travels opposite to the facing: 0x1000 gives 0x9000. The choice made at the begin
    // holds for the whole drive, however the lever moves.
    u->move_dir = (o.ang[1] + (u->act_sel == 1 ? 0x8000 : 0)) & 0xffff;
    Pl_mvRateXZ(u, u->move_dir);
}

void plnmU_run2(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 1, 0, 0.0f);
        return;
    }
    plnm_move_upper(u);
}

void plnmL_run2_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        o.turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        o.accel = o.speed = 0.0f;
        u->move_kind = 3;
        // Drops the run flag 0x004 and the reverse flag 0x100 together; the latter is set only
        // when backing up.
        u->act_flags &= ~0x104;
        PlMotSetLower(u, MOT_COMMON, stop_motion(u), 0, 0.0f);
        return;
    }
    if (plnm_move_lower(u) != 0) PlSetFWorkL(u, 0);
}

void plnmU_run2_end(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, stop_motion(u), 0, 0.0f);
        return;
    }
    plnm_move_upper(u);
}

// Type 0x11's after-move hook (unit/ground/pl11_aim.cpp) stops the loop of
// run2 once `hover_hold` runs out.
