// Brontar kind 0x25: hooks, the charge, the missile volley and the deployed
// cannon shot, with the space forms of the charge and the shot.
#include "heavy/brontar/kinds/ma25.h"

#include "engine/trace.h"
#include "heavy/brontar/kinds/ma_volley.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_homing.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

namespace {

// Runs this kind's attacks as small step machines: each attack routine calls one step through a
// table indexed by the phase byte, and the steps write the next phase and count act_timer down by
// the motion rate. The last step hands the unit back with MaSetNormal. The two charges share one
// start, and the two cannon shots share the firing wait and the recovery. Deploying and stowing
// swap part bits, and the hooks stow the cannon again when an attack did not reach its recovery
// step.
#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry entry(s16 act, u16 flags, s8 mode) { return {act, flags, mode, 0, 0, 0}; }
// The five columns of a row are equal, so the column picked makes no difference.
const PlAtckEntry norm_rows[2][5] = {ROW5(entry(2, 0x0003, 0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(entry(2, 0x0003, 2)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(entry(-1, 0x0001, 1)), ROW5(kEmpty)};
const PlAtckEntry sp_norm_rows[2][5] = {ROW5(entry(0, 0x0003, 3)), ROW5(kEmpty)};
const PlAtckEntry sp_mshl_rows[2][5] = {ROW5(entry(0, 0x0003, 5)), ROW5(kEmpty)};
const PlAtckEntry sp_sshl_rows[2][5] = {ROW5(entry(-1, 0x0001, 1)), ROW5(kEmpty)};
#undef ROW5

constexpr u32 kMainButton = 0x200;
constexpr s32 kBeamRow = 0x28;

u8& phase(PlWork* u) { return u->act_u.phase; }
s16& timer1(PlWork* u) { return u->obj.timer[1]; }

// Clears accel together with speed, since a braking accel left in place would push a stopped unit
// backwards.
void speed_stop(PlWork* u) {
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}
void move(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
}
// The cast drops the fraction, so the lean settles at exactly 0: 100 goes to 80, 64, 51, 40, and
// at the end 1 goes to 0.
void damp_lean(PlWork* u) { lean_x(u) = s32(f32(lean_x(u)) * 0.8f); }

// Called from the entry step of both charges, so the motion and the hit set are in place before
// the turn begins.
void charge_start(PlWork* u) {
    u->obj.given_hit = 0;
    MaMotSet(u, 1, 0, 0, 0.0f);
    PlHitSet(&u->obj, 0, 48);
}

// ---- the charge, ground ----

void norm_atck_init(PlWork* u) {
    phase(u) = 1;
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    u->act_timer = 10.0f;
    // Without a locked target the turn is skipped, and the dash keeps the 10 set above instead of
    // the 20 it gets after a turn.
    if (!u->lock_target) {
        phase(u) = 2;
        PlBoostHoming(u, 2.0f, 2.0f);
    }
    charge_start(u);
    move(u);
}
void norm_atck_turn(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    u->act_timer -= u->mot_u.rate;
    // At motion rate 1.0 the timer ends the turn after 10 updates, even if target_dir has not
    // reached 0.
    if (u->target_dir == 0 || u->act_timer <= 0.0f) {
        phase(u) = 2;
        u->act_timer = 20.0f;
        PlBoostHoming(u, 2.0f, 2.0f);
    }
    move(u);
}
void norm_atck_dash(PlWork* u) {
    PlMoveDirY(u, 0);
    PlBoostHoming(u, 2.0f, 2.0f);
    u->act_timer -= u->mot_u.rate;
    if (TargetLengthCk(u, 35.0f) < 2 || u->act_timer <= 0.0f) phase(u) = 3;
    move(u);
}
void norm_atck_main(PlWork* u) {
    PlBoostHoming(u, 2.0f, 2.0f);
    // The charge motion first advances here; the turn and dash steps do not step it.
    MaMotMove(u);
    move(u);
    speed_stop(u);
    if (u->mot_u.status) MaSetNormal(u, 48);
}

// ---- the charge, space ----

void snorm_dash_start(PlWork* u) {
    phase(u) = 2;
    u->obj.speed = 2.0f;
    SpGetPlFrontVector(u, u->move_vec);
}
void snorm_atck_init(PlWork* u) {
    phase(u) = 1;
    thrust_set(u, 4, 0, 4);
    SpPlMoveVector(u, 0, 1);
    u->act_timer = 10.0f;
    if (!u->lock_target) snorm_dash_start(u);
    charge_start(u);
    Sp_Rate(u, u->move_vec);
}
void snorm_atck_turn(PlWork* u) {
    thrust_hold(u) = 2;
    u->act_timer -= u->mot_u.rate;
    // The timer has to fall below zero here, so at rate 1.0 a timed-out turn takes 11 updates,
    // against 10 on the ground.
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        snorm_dash_start(u);
        u->act_timer = 20.0f;
    }
    Sp_Rate(u, u->move_vec);
}
void snorm_atck_dash(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    u->act_timer -= u->mot_u.rate;
    if (SpTargetLength(u, 35.0f) < 2 || u->act_timer <= 0.0f) phase(u) = 3;
    Sp_Rate(u, u->move_vec);
}
void snorm_atck_main(PlWork* u) {
    MaMotMove(u);
    Sp_Rate(u, u->move_vec);
    speed_stop(u);
    if (u->mot_u.status) {
        MaSetNormal(u, 48);
        thrust_set(u, 4, 0, 0);
    }
}

// ---- the missile volley ----

constexpr MaPairVolley kVolley = {1, 3.0f, 16.0f, 0x26,
                                   [](ObjWork* o, s32 row) { Shl1dSet(o, row); },
                                   [](ObjWork* o) { CpSnd_ma_vo(o, 2); }, 48, 48, "ma25 volley"};
void main_shot_main(PlWork* u) { ma_pair_volley_main(u, kVolley); }
void main_shot_init(PlWork* u) { ma_pair_volley_init(u, kVolley); }

// ---- the cannon shot ----

void turn_to_aim(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    move(u);
}
void sub_shot_init(PlWork* u) {
    MaMotMove(u);
    phase(u) = 1;
    // Braking is spread over ten steps: speed 2.0 gives accel -0.2. The turn step's speed_stop
    // catches the end of it.
    u->obj.accel = -(u->obj.speed / 10.0f);
    ma25_cannon_deploy(u);
    turn_to_aim(u);
}
void sub_shot_turn(PlWork* u) {
    MaMotMove(u);
    turn_to_aim(u);
    speed_stop(u);
    // No timer runs in this step; it lasts until the aim direction is reached.
    if (u->target_dir == 0) {
        phase(u) = 2;
        u->act_timer = 10.0f;
    }
}
void shot_wait(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) return;
    // The phase moves on before the weapon is checked, so an empty weapon clicks and still costs
    // the recovery of 20.
    phase(u) = 3;
    u->act_timer = 20.0f;
    ObjWork& o = u->obj;
    if (PlWeaponCheck(u, 0)) {
        Shl01Set(&o, kBeamRow);
        KX_TRACE("ma25 beam slot %d", u->cfg.slot);
        CpSnd_ma_vo(&o, 1);
    } else {
        CpSnd_tamagire(&o);
    }
}
void sub_shot_wait(PlWork* u) {
    MaMotMove(u);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    shot_wait(u);
}
void sub_shot_main(PlWork* u) {
    MaMotMove(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) return;
    // Space shots end here too, so both forms stow the cannon before the unit returns to normal.
    ma25_cannon_stow(u);
    MaSetNormal(u, 48);
}

void ssub_shot_init(PlWork* u) {
    MaMotMove(u);
    phase(u) = 1;
    // A much longer glide than on the ground: speed 3.0 gives accel -0.05, sixty steps to a stop.
    u->obj.accel = -(u->obj.speed / 60.0f);
    ma25_cannon_deploy(u);
    SpPlMoveVector(u, 1, 1);
    Sp_Rate(u, u->move_vec);
}
void ssub_shot_turn(PlWork* u) {
    MaMotMove(u);
    Sp_Rate(u, u->move_vec);
    speed_stop(u);
    if (SpPlMoveVector(u, 1, 1)) {
        phase(u) = 2;
        u->act_timer = 10.0f;
    }
}
void ssub_shot_wait(PlWork* u) {
    MaMotMove(u);
    SpPlMoveVector(u, 1, 1);
    shot_wait(u);
}

using Fn = void (*)(PlWork*);
// The order in these tables must match the phase numbers the steps write, such as the 2 that skips
// the turn.
const Fn norm_atck_jmp[4] = {norm_atck_init, norm_atck_turn, norm_atck_dash, norm_atck_main};
const Fn snorm_atck_jmp[4] = {snorm_atck_init, snorm_atck_turn, snorm_atck_dash, snorm_atck_main};
const Fn main_shot_jmp[2] = {main_shot_init, main_shot_main};
const Fn sub_shot_jmp[4] = {sub_shot_init, sub_shot_turn, sub_shot_wait, sub_shot_main};
const Fn ssub_shot_jmp[4] = {ssub_shot_init, ssub_shot_turn, ssub_shot_wait, sub_shot_main};

}  // namespace

const MaAtckDat Ma25_Atck_Norm_Dat = {norm_rows, 2}, Ma25_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma25_Atck_Sshl_Dat = {sshl_rows, 2};
const MaAtckDat SpMa25_Atck_Norm_Dat = {sp_norm_rows, 2}, SpMa25_Atck_Mshl_Dat = {sp_mshl_rows, 2},
                SpMa25_Atck_Sshl_Dat = {sp_sshl_rows, 2};

void ma25_cannon_stow(PlWork* u) {
    u->part_bits &= ~kMa25Deployed;
    u->part_bits |= kMa25Stowed;
}
void ma25_cannon_deploy(PlWork* u) {
    u->part_bits &= ~kMa25Stowed;
    u->part_bits |= kMa25Deployed;
}

void Ma25_SetUp(PlWork* u) {
    BoostSet(u, 110);
    BoostSet(u, 111);
    PlHitSet(&u->obj, 0, 5);
}
void Ma25_Init(PlWork* u) { ma25_cannon_stow(u); }
void Ma25_EffMoveBefore(PlWork*) {}
void Ma25_EffMoveAfter(PlWork* u) {
    // Catches a cannon left deployed by an attack that ended before its recovery step: both low
    // action flags are clear, yet the deployed bits are still set.
    if ((u->act_flags & 3) == 0 && (u->part_bits & kMa25Deployed)) ma25_cannon_stow(u);
}
void Ma25_DamageInit(PlWork* u) { ma25_cannon_stow(u); }

void ma25_norm_atck(PlWork* u) {
    // A phase past the table does nothing instead of reading beyond its end.
    if (phase(u) < 4) norm_atck_jmp[phase(u)](u);
}
void sma25_norm_atck(PlWork* u) {
    if (phase(u) < 4) snorm_atck_jmp[phase(u)](u);
    // Written after the step, so it also holds on the update in which the charge ends.
    thrust_hold(u) = 2;
    damp_lean(u);
}
void ma25_main_shot(PlWork* u) {
    // Runs before the volley step, so a released button is seen there in the same update.
    if (timer1(u) && !(u->cmd & kMainButton)) timer1(u) = 0;
    if (phase(u) < 2) main_shot_jmp[phase(u)](u);
}
void ma25_sub_shot(PlWork* u) {
    if (phase(u) < 4) sub_shot_jmp[phase(u)](u);
}
void sma25_sub_shot(PlWork* u) {
    if (phase(u) < 4) ssub_shot_jmp[phase(u)](u);
    damp_lean(u);
}
