// The ground step: a quick thruster dash in one of four directions, begin,
// step and end. A per-type, per-quadrant row drives it: a speed profile over
// the step motion, a freeze point held while the step's lever stays down, a
// guard time, and with a locked target a side step that circles it.
#include <cmath>

#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"

// [type][quadrant: 0 ahead, 1 side +0x4000, 2 back, 3 side -0x4000].
const PlStepPara PlStepParaTbl[kMechTypes][4] = {
    {{0, 0, 2, 25, 25, 25, 24, 11, 0, 15, {1.6f, 1.42f, 0.0f, 0.0f}}, {0, 0, 2, 23, 23, 23, 22, 11, 0, 15, {1.6f, 1.42f, 0.0f, 0.0f}}, {0, 0, 2, 20, 20, 20, 19, 11, 0, 15, {1.52f, 1.36f, 0.0f, 0.0f}}, {0, 0, 2, 23, 23, 23, 22, 11, 0, 15, {1.6f, 1.42f, 0.0f, 0.0f}}},  // 0x00
    {{0, 0, 2, 25, 25, 25, 24, 11, 0, 10, {1.48f, 1.28f, 0.0f, 0.0f}}, {0, 0, 2, 29, 29, 29, 28, 11, 0, 10, {1.48f, 1.28f, 0.0f, 0.0f}}, {0, 0, 2, 31, 31, 31, 30, 11, 0, 10, {1.43f, 1.16f, 0.0f, 0.0f}}, {0, 0, 2, 29, 29, 29, 28, 11, 0, 10, {1.48f, 1.28f, 0.0f, 0.0f}}},  // 0x01
    {{0, 0, 2, 25, 25, 25, 24, 11, 0, 20, {1.5f, 1.25f, 0.0f, 0.0f}}, {0, 0, 2, 23, 23, 23, 22, 11, 0, 20, {1.5f, 1.25f, 0.0f, 0.0f}}, {0, 0, 2, 20, 20, 20, 19, 11, 0, 20, {1.5f, 1.21f, 0.0f, 0.0f}}, {0, 0, 2, 23, 23, 23, 22, 11, 0, 20, {1.5f, 1.25f, 0.0f, 0.0f}}},  // 0x02
    {{0, 0, 4, 25, 25, 25, 24, 11, 0, 2, {1.4f, 1.2f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 2, {1.4f, 1.2f, 0.0f, 0.0f}}, {0, 0, 4, 31, 31, 31, 30, 11, 0, 2, {1.31f, 1.0f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 2, {1.4f, 1.2f, 0.0f, 0.0f}}},  // 0x03
    {{0, 0, 4, 25, 25, 25, 24, 11, 0, 3, {1.44f, 1.22f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.44f, 1.22f, 0.0f, 0.0f}}, {0, 0, 4, 31, 31, 31, 30, 11, 0, 3, {1.36f, 1.12f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.44f, 1.22f, 0.0f, 0.0f}}},  // 0x04
    {{0, 0, 4, 25, 25, 25, 24, 11, 0, 3, {1.55f, 1.43f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.55f, 1.43f, 0.0f, 0.0f}}, {0, 0, 4, 31, 31, 31, 30, 11, 0, 3, {1.48f, 1.38f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.55f, 1.42f, 0.0f, 0.0f}}},  // 0x05
    {{0, 0, 4, 25, 25, 25, 24, 11, 0, 3, {1.705f, 1.573f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.705f, 1.573f, 0.0f, 0.0f}}, {0, 0, 4, 31, 31, 31, 30, 11, 0, 3, {1.628f, 1.518f, 0.0f, 0.0f}}, {0, 0, 4, 29, 29, 29, 28, 11, 0, 3, {1.705f, 1.562f, 0.0f, 0.0f}}},  // 0x06
    {{0, 5, 2, 25, 25, 25, 23, 16, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 3, 2, 27, 27, 27, 25, 11, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 4, 2, 24, 24, 24, 22, 7, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 3, 2, 27, 27, 27, 25, 11, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}},  // 0x07
    {{0, 5, 2, 25, 25, 25, 23, 16, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 3, 2, 27, 27, 27, 25, 11, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 4, 2, 24, 24, 24, 22, 7, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}, {0, 3, 2, 27, 27, 27, 25, 11, 0, 5, {1.5f, 1.6f, 1.6f, 1.6f}}},  // 0x08
    {{0, 2, 2, 31, 31, 31, 29, 5, 0, 15, {1.5f, 1.3f, 0.375f, 0.0f}}, {0, 2, 2, 20, 20, 20, 18, 5, 0, 15, {1.5f, 1.3f, 0.514f, 0.0f}}, {0, 2, 2, 27, 27, 27, 25, 5, 0, 15, {1.5f, 1.3f, 0.309f, 0.0f}}, {0, 2, 2, 20, 20, 20, 18, 5, 0, 15, {1.5f, 1.3f, 0.514f, 0.0f}}},  // 0x09
    {{0, 2, 2, 31, 31, 31, 29, 5, 0, 15, {1.55f, 1.35f, 0.375f, 0.0f}}, {0, 2, 2, 20, 20, 20, 18, 5, 0, 15, {1.55f, 1.35f, 0.514f, 0.0f}}, {0, 2, 2, 27, 27, 27, 25, 5, 0, 15, {1.55f, 1.35f, 0.309f, 0.0f}}, {0, 2, 2, 20, 20, 20, 18, 5, 0, 15, {1.55f, 1.35f, 0.514f, 0.0f}}},  // 0x0a
    {{0, 0, 2, 24, 24, 24, 24, 11, 0, 10, {1.6f, 1.42f, 0.8f, 0.0f}}, {0, 0, 2, 24, 24, 24, 24, 10, 0, 10, {1.6f, 1.42f, 0.8f, 0.0f}}, {0, 0, 2, 24, 24, 24, 24, 11, 0, 10, {1.6f, 1.41f, 0.8f, 0.0f}}, {0, 0, 2, 20, 20, 20, 20, 7, 3, 10, {1.6f, 1.42f, 0.8f, 0.0f}}},  // 0x0b
    {{6, 6, 0, 18, 18, 18, 17, 4, 0, 60, {1.4f, 1.37f, 1.3f, 1.3f}}, {2, 10, 0, 16, 16, 16, 15, 10, 0, 60, {1.4f, 1.37f, 1.3f, 1.3f}}, {3, 4, 0, 20, 20, 20, 19, 15, 0, 60, {1.32f, 1.3f, 1.3f, 1.3f}}, {2, 10, 0, 16, 16, 16, 15, 10, 0, 60, {1.4f, 1.37f, 1.3f, 1.3f}}},  // 0x0c
    {{0, 0, 3, 21, 21, 21, 20, 4, 0, 6, {1.42f, 1.28f, 1.2f, 1.2f}}, {0, 0, 3, 25, 25, 25, 24, 10, 0, 6, {1.42f, 1.28f, 1.2f, 1.2f}}, {0, 0, 3, 25, 25, 25, 24, 7, 0, 6, {1.36f, 1.2f, 1.2f, 1.2f}}, {0, 0, 3, 25, 25, 25, 24, 10, 0, 6, {1.42f, 1.28f, 1.2f, 1.2f}}},  // 0x0d
    {{0, 0, 2, 24, 24, 24, 23, 6, 5, 15, {1.46f, 1.32f, 1.3f, 1.3f}}, {0, 0, 2, 23, 23, 23, 22, 4, 0, 10, {1.46f, 1.32f, 1.3f, 1.3f}}, {0, 0, 2, 22, 22, 22, 21, 12, 0, 10, {1.46f, 1.32f, 1.3f, 1.3f}}, {0, 0, 2, 23, 23, 23, 22, 3, 0, 10, {1.46f, 1.32f, 1.3f, 1.3f}}},  // 0x0e
    {{0, 0, 2, 24, 24, 24, 23, 6, 5, 15, {1.5f, 1.37f, 1.3f, 1.3f}}, {0, 0, 2, 23, 23, 23, 22, 4, 0, 10, {1.5f, 1.37f, 1.3f, 1.3f}}, {0, 0, 2, 22, 22, 22, 21, 12, 0, 10, {1.5f, 1.37f, 1.3f, 1.3f}}, {0, 0, 2, 23, 23, 23, 22, 3, 0, 10, {1.5f, 1.37f, 1.3f, 1.3f}}},  // 0x0f
    {{0, 7, 2, 17, 19, 22, 22, 16, 10, 30, {1.5f, 1.25f, 0.1f, 0.0f}}, {0, 7, 2, 17, 19, 22, 22, 16, 10, 30, {1.5f, 1.25f, 0.1f, 0.0f}}, {0, 7, 2, 17, 19, 22, 22, 16, 10, 30, {1.5f, 1.25f, 0.1f, 0.0f}}, {0, 7, 2, 17, 19, 22, 22, 16, 10, 30, {1.5f, 1.25f, 0.1f, 0.0f}}},  // 0x10
    {{2, 8, 0, 24, 24, 24, 7, 6, 5, 15, {1.5f, 1.5f, 1.5f, 1.5f}}, {2, 8, 0, 24, 24, 24, 7, 6, 5, 15, {1.042f, 1.042f, 1.042f, 1.042f}}, {2, 8, 0, 24, 24, 24, 7, 6, 5, 15, {1.5f, 1.5f, 1.5f, 1.5f}}, {2, 8, 0, 24, 24, 24, 7, 6, 5, 15, {1.042f, 1.042f, 1.042f, 1.042f}}},  // 0x11
    {{0, 0, 0, 30, 30, 30, 16, 15, 10, 30, {1.57f, 1.42f, 1.5f, 1.5f}}, {0, 0, 0, 30, 30, 30, 16, 15, 10, 30, {1.57f, 1.42f, 1.5f, 1.5f}}, {0, 0, 0, 30, 30, 30, 16, 15, 10, 30, {1.5f, 1.4f, 1.5f, 1.5f}}, {0, 0, 0, 30, 30, 30, 16, 15, 10, 30, {1.57f, 1.42f, 1.5f, 1.5f}}},  // 0x12
    {{0, 0, 2, 32, 32, 32, 31, 16, 0, 15, {1.6f, 1.3f, 0.0f, 0.0f}}, {0, 0, 3, 30, 30, 30, 29, 13, 0, 15, {1.6f, 1.3f, 0.0f, 0.0f}}, {0, 0, 2, 27, 27, 27, 26, 12, 0, 15, {1.52f, 1.28f, 0.0f, 0.0f}}, {0, 0, 3, 30, 30, 30, 29, 13, 0, 15, {1.6f, 1.3f, 0.0f, 0.0f}}},  // 0x13
    {{0, 0, 2, 32, 32, 32, 31, 16, 0, 5, {1.5f, 1.22f, 0.0f, 0.0f}}, {0, 0, 3, 30, 30, 30, 29, 13, 0, 5, {1.5f, 1.22f, 0.0f, 0.0f}}, {0, 0, 2, 27, 27, 27, 26, 12, 0, 5, {1.48f, 1.2f, 0.0f, 0.0f}}, {0, 0, 3, 30, 30, 30, 29, 13, 0, 5, {1.5f, 1.22f, 0.0f, 0.0f}}},  // 0x14
};
// Bit q: the step of quadrant q leaves foot smoke; bit q + 4: full thruster
// nozzles.
const u8 plnm_step_smoke[kMechTypes] = {0, 0, 0, 0, 0, 0, 0, 0x0f, 0x0f, 0, 0, 0, 0xff, 0, 0, 0, 0x0f, 0, 0x0f, 0, 0};

namespace {

s32 type_of(const PlWork* u) { return u->cfg.unit_type % kMechTypes; }

// While a step runs, obj.parent carries its table row instead of an object; plnmL_step_bgn stores
// it. A null pointer falls back to the type's row for quadrant 0. Code that touches parent during
// a step would change or lose the speed profile and the end blend.
const PlStepPara* step_row(const PlWork* u) {
    const auto* row = reinterpret_cast<const PlStepPara*>(u->obj.parent);
    return row ? row : &PlStepParaTbl[type_of(u)][0];
}

// Keeps the low 16 bits and reads them as signed: 0xc000 becomes -0x4000.
s16 s16_angle(s32 a) { return s16(a & 0xffff); }

// Advances the lower step motion and notes that it moved this frame.
void advance_lower(PlWork* u, bool* advanced) {
    // Callers that may reach a second advance in the same frame test the flag first, as the motion
    // would otherwise run at double speed for that frame.
    plnm_move_lower(u);
    *advanced = true;
}

}  // namespace

// ---- step begin -------------------------------------------------------------------------

void plnmU_step_bgn(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        u->act_clock = 1.0f;
        return;
    }
    if (u->act_u.action != 1) return;
    // At a motion rate of 1 the wait is over on the second call; a slower rate stretches it.
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) return;
    u->act_u.action = 2;
    // The upper half joins the step motion the lower half plays.
    PlMotSetUpper(u, u->mot_l.group, u->mot_l.motion, u->mot_l.blend, 0.0f);
}

void plnmL_step_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->act_timer = 1.0f;
        CamModeSet(u, 1);
        // Clears the run flag 0x004 and the reverse flag 0x100 that a broken-off run may have
        // left, and raises 0x080, which plnmL_step_end takes down again.
        u->act_flags = u16((u->act_flags & ~(0x004 | 0x100)) | 0x080);
        u->move_kind = 9;
        // The guard is up from the first frame of the begin, before the unit moves; plnmL_step
        // drops it once the motion reaches the row's guard time.
        u->step_guard = 1;
        PlSetFootSmoke2(u);
        PlTargetOff(u, 1);
        return;
    }
    if (u->act_l.action != 1) return;
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer > 0.0f) return;
    u->act_l.action = 2;
    o.boost_count = 2;
    // Masking first keeps the quadrant in 0..3 for negative angles: -0x4000 becomes 0xc000 and
    // gives 3. The division truncates, so 0x3fff still steps ahead.
    const s32 q = s32((u32(u->target_octant) & 0xffff) / 0x4000);
    const PlStepPara* row = &PlStepParaTbl[type_of(u)][q];
    o.speed = row->sp[0];
    o.accel = 0.0f;
    // From here act_timer is a point on the motion's key time, not a countdown; plnmL_step
    // replaces it with t2, t3 and t4 in turn.
    u->act_timer = row->t1;
    // Working copies for plnmL_step: the freeze point, the shortest and longest hold, which are
    // counted down, and the guard time kept in act_sel.
    u->act_timer2 = row->hold_at;
    u->act_timer3 = row->min_hold;
    u->act_work3 = row->max_hold;
    u->act_sel = row->guard;
    // Read back through step_row by the step and by both halves of its end.
    o.parent = reinterpret_cast<ObjWork*>(const_cast<PlStepPara*>(row));
    // The straight heading of the step, kept apart from move_dir because a side step may bend
    // move_dir round a target.
    u->step_ang_y = s16_angle(o.ang[1] + u->target_dir);
    u->move_dir = u->step_ang_y & 0xffff;
    // The motions for the four quadrants lie in a row, 12 to 15, in the same order as the table.
    PlMotSetLower(u, MOT_COMMON, 12 + q, row->blend, 0.0f);
    PlActSetL(u, 17);
    const u8 smoke = plnm_step_smoke[type_of(u)];
    // Set after PlActSetL, since the flag doesn't survive that call; plnmL_step saves and restores
    // it for the same reason.
    if (smoke & (1u << q)) u->act_l.flag = 1;
    // The high half of the mask is tested with the same quadrant: for q = 2 the smoke bit is 0x04
    // and the nozzle bit 0x40. A value of 0x0f gives smoke in all four directions but no full
    // nozzles, 0xff gives both.
    if (smoke & (0x10u << q)) o.boost_mask = 7;
    if (u->cfg.unit_type != 0x07 && u->cfg.unit_type != 0x08) CpSnd_comn_se(&o, 12);
}

// ---- step -------------------------------------------------------------------------------

void plnmU_step(PlWork* u) {
    switch (u->act_u.action) {
    case 0:
        plnm_move_upper(u);
        // Follows the phase of the lower half instead of keeping its own timer, so both freeze at
        // the same point. If the lower half passes its hold within one call, the phase is already
        // 3 and the upper half simply plays on.
        if (u->act_l.phase == 1 || u->act_l.phase == 2) u->act_u.action = 1;
        break;
    case 1:   // frozen with the lower half
        if (u->act_l.phase >= 3) {
            u->act_u.action = 2;
            // Advances in the same call that sees the release, so the upper half doesn't lose a
            // further frame.
            plnm_move_upper(u);
        }
        break;
    default: plnm_move_upper(u); break;
    }
}

void plnmL_step(PlWork* u) {
    ObjWork& o = u->obj;
    const PlStepPara* row = step_row(u);
    // Renewed each frame and put back to 0 once the profile has run out; the boost cost further
    // down depends on it.
    o.boost_count = 2;
    // The speed profile against the motion time; a passed time falls through.
    const f32 t = u->mot_l.key_time;
    // These are separate tests, not else branches, so a frame that jumps past both t1 and t2 ends
    // at sp[2]. Type 0x00 stepping ahead starts at 1.6, drops to 1.42 at t1 and stands at 0 from
    // t2 on.
    if (u->act_l.action == 0 && t >= u->act_timer) {
        o.speed = row->sp[1];
        u->act_timer = row->t2;
        u->act_l.action = 1;
    }
    if (u->act_l.action == 1 && t >= u->act_timer) {
        o.speed = row->sp[2];
        u->act_timer = row->t3;
        u->act_l.action = 2;
    }
    if (u->act_l.action == 2 && t >= u->act_timer) {
        o.speed = row->sp[3];
        u->act_timer = row->t4;
        u->act_l.action = 3;
    }
    if (u->act_l.action == 3 && t >= u->act_timer) {
        u->act_l.action = 4;
        if (u->cfg.drive_kind != 1) {   // hovering types glide on
            // Speed 0 here also leaves plnmL_step_end nothing to slow down, so the unit stays put
            // during the end blend.
            o.speed = 0.0f;
            u->act_l.flag = 0;
        }
        if (u->cfg.unit_type == 0x11) {
            PlSmokeSet(u, o.pos);
            CpSnd_pl_vo(&o, 10);
        }
    }
    // Tested apart from the change to stage 4, so it also runs in the frame that reaches it.
    if (u->act_l.action >= 4) {
        o.boost_count = 0;
        o.boost_mask = 4;
        // Restarted on every frame of the tail, so the wait is measured from the end of the step
        // and not from its last push.
        u->boost_wait = u->boost_delay;
        if (u->mot_l.status) {
            // The smoke flag has to outlive the change of action, because plnmL_step_end goes on
            // making smoke from it.
            const s8 flag = u->act_l.flag;
            PlActSetL(u, 18);
            u->act_l.flag = flag;
        }
    }
    // The freeze at the hold point, held while the step's lever stays down.
    bool advanced = false;
    // Phase 0 plays up to the freeze point, 1 is the hold that can't be cut short, 2 lasts while
    // the lever is down, and 3 plays the rest.
    switch (u->act_l.phase) {
    case 0:
        advance_lower(u, &advanced);
        if (u->mot_l.key_time < u->act_timer2) break;
        u->act_l.phase = 1;
        [[fallthrough]];
    case 1:
        // Both holds run from the same moment, so the longest includes the shortest. At a time
        // rate of 1, holds of 5 and 15 give five frames fixed, then release on the tenth call of
        // phase 2 at the latest.
        u->act_timer3 -= u->time_rate;
        u->act_work3 -= u->time_rate;
        if (u->act_timer3 > 0.0f) break;
        if (u->act_work3 > 0.0f) {
            u->act_l.phase = 2;
            break;
        }
        u->act_l.phase = 3;
        // When phase 0 fell through, the motion has already moved this frame; on a later frame it
        // still has to.
        if (!advanced) advance_lower(u, &advanced);
        break;
    case 2:
        u->act_work3 -= u->time_rate;
        // act_param holds the pad bits that started the step. Letting go of them, or using up the
        // longest hold, sets the motion going again.
        if (u->act_work3 > 0.0f && (u->pad.held & u16(u->act_param))) break;
        u->act_l.phase = 3;
        advance_lower(u, &advanced);
        break;
    default: advance_lower(u, &advanced); break;
    }
    // Measured on the motion, not in frames, so a freeze that comes before the guard time keeps
    // the guard up for as long as it lasts.
    if (u->mot_l.key_time >= f32(u->act_sel)) u->step_guard = 0;
    // The tail of the step has boost_count at 0 and costs nothing.
    if (o.boost_count != 0) Pl_BoostUse(u, 2);
    // A side step circles a locked target, a forward or back step goes straight.
    if (u->act_param & (kPadLeft | kPadRight)) {
        // With no target there is nothing to circle, so the heading saved at the begin is used
        // again.
        if (!u->lock_target) {
            u->move_dir = u->step_ang_y & 0xffff;
        } else {
            const f32 dx = u->lock_point[0] - o.pos[0], dz = u->lock_point[2] - o.pos[2];
            const f32 d = std::sqrt(dx * dx + dz * dz);
            // Height is left out of the distance. Close in, the step goes 0x3c00 to the side of
            // the camera's yaw, just short of a quarter turn, so it also closes in slightly;
            // farther out the unit's own angles apply.
            const s32 a = d < u->step_near ? 0x3c00 : d < u->step_mid ? u->step_ang_mid : u->step_ang_far;
            // Worked out anew each frame, which bends the path as the camera turns. With a yaw of
            // 0x1000 and the near angle, left gives 0x4c00 and right gives 0xd400.
            u->move_dir = (u->cam_yaw + ((u->act_param & kPadLeft) ? a : -a)) & 0xffff;
        }
    }
    Pl_mvRateXZ(u, u->move_dir);
    if (u->act_l.flag == 1) PlSetFootSmoke(u);
    // The body keeps the angle it had to the step direction.
    o.ang[1] = (o.ang[1] + ang_sub(u->move_dir - u->target_octant, o.ang[1]) / 10) & 0xffff;
}

// ---- step end ---------------------------------------------------------------------------

void plnmU_step_end(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        // Takes the same end_blend as the lower half, so both halves come to rest together.
        PlMotSetUpper(u, MOT_COMMON, 0, step_row(u)->end_blend, 0.0f);
        return;
    }
    plnm_move_upper(u);
}

void plnmL_step_end(PlWork* u) {
    ObjWork& o = u->obj;
    // Runs before the setup below, so the first frame still travels at the speed the step left
    // behind.
    Pl_mvRateXZ(u, u->move_dir);
    if (u->act_l.flag) PlSetFootSmoke(u);
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        const s32 n = step_row(u)->end_blend;
        // A speed of 1.5 over 10 frames gives -0.15 a frame. The test for 0 avoids a division by
        // zero; the timer is then 0 as well, and the end finishes on the next call.
        o.accel = n != 0 ? -o.speed / f32(n) : 0.0f;   // glide to a stop over n frames
        PlMotSetLower(u, MOT_COMMON, 0, n, 0.0f);
        u->act_timer = f32(n);
        return;
    }
    plnm_move_lower(u);
    // Counts by the motion rate, so the slowdown lasts as long as the blend it accompanies.
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer > 0.0f) return;
    u->target_octant = u->target_dir = 0;
    u->move_kind = 0;
    u->act_flags &= ~0x080;
    // Clears the acceleration too; left in place, it would go on changing the speed of whatever
    // comes next.
    o.accel = o.speed = 0.0f;
    // With this at 0, plnmL_footwork starts without its foot sound.
    u->foot_se_ok = 0;
    PlActSetL(u, 0);
}
