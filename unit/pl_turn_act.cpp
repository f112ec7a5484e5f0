/*
 * Turns the lower body toward the target, on the ground or in the air, by one phase handler per
 * call: it calls GetTargetDir2, turns the facing with PlJumpDirY and advances the lower motion.
 * When upper_sync is set, the actions clear it and hand both body halves to other motions instead.
 * The first phase also makes its first turn in the same call.
 */
#include "unit/pl_turn_act.h"

#include "unit/pl_act.h"
#include "unit/pl_floor.h"
#include "unit/pl_motion.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace {

using PhaseFn = void (*)(PlWork*);
constexpr PhaseFn norm_turn_jmp[3] = {norm_turn_init, norm_turn_move, norm_turn_term};
constexpr PhaseFn jump_turn_jmp[2] = {jump_turn_init, jump_turn_move};

// Hovering units glide to a stop over this many frames.
constexpr f32 kGlideFrames = 90.0f;

bool gliding_type(u8 t) { return t == 0x07 || t == 0x08 || t == 0x12; }

void run_phase(PlWork* u, const PhaseFn* tbl, u32 n) {
    // A phase beyond the table repeats the last handler: phase 5 of three runs entry 2.
    const u32 p = u->act_l.phase < n ? u->act_l.phase : n - 1;
    tbl[p](u);
}

}  // namespace

void platL_turn_norm(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->upper_sync) {
        u->upper_sync = 0;
        PlSetFWorkL(u, u->mot_u.blend);
        PlSetFWorkU(u);
        return;
    }
    if (gliding_type(u->cfg.unit_type)) {
        Pl_RateXZ(u, u->move_dir);
        if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
        u->hover_hold = 2;
        if (o.speed > 0.1f) PlSetFootSmoke(u);
    }
    run_phase(u, norm_turn_jmp, 3);
}

void norm_turn_init(PlWork* u) {
    ObjWork& o = u->obj;
    u->act_l.phase++;
    const u8 t = u->cfg.unit_type;
    // For types 7 and 8, a speed of 9 gets -0.1 per call and reaches zero in about 90;
    // platL_turn_norm clears any overshoot below zero.
    if (u->cfg.drive_kind != 1) o.speed = o.accel = 0.0f;
    else if (t == 0x07 || t == 0x08) o.accel = -o.speed / kGlideFrames;
    else o.accel = 0.0f;
    PlMotSetLower(u, MOT_GUN, 1, 18, 0.0f);
    norm_turn_move(u);
}

void norm_turn_move(PlWork* u) {
    norm_turn_term(u);
    // The opening motion gives way to motion 0 once its blend has run out; the phase then stays on
    // norm_turn_term.
    if (u->mot_l.blend == 0) {
        u->act_l.phase++;
        PlMotSetLower(u, MOT_GUN, 0, 18, 0.0f);
    }
}

void norm_turn_term(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 4);
    PlMotMoveLower(u);
}

void platL_turn_jump(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        // Landing clears speeds and accelerations alike, so nothing of the flight is carried on.
        if (PlLandCheck(u, 1)) o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
    }
    if (u->upper_sync) {
        u->upper_sync = 0;
        if (u->air_state) {
            PlSetFallL2(u, u->mot_u.blend);
            PlSetFallU2(u, u->mot_u.blend);
        } else {
            PlSetFWorkL(u, u->mot_u.blend);
            PlSetFWorkU(u);
        }
        return;
    }
    run_phase(u, jump_turn_jmp, 2);
}

void jump_turn_init(PlWork* u) {
    u->act_l.phase++;
    PlMotSetLower(u, MOT_GUN, 6, 32, 0.0f);
    jump_turn_move(u);
}

void jump_turn_move(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 4);
    PlMotMoveLower(u);
}
