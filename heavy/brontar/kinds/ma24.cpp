// Brontar kind 0x24: hooks, the two-hit melee, the missile pairs and the
// aimed shot, with the space forms of the melee and the shot.
#include "heavy/brontar/kinds/ma24.h"

#include "engine/trace.h"
#include "heavy/brontar/kinds/ma_volley.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/boss.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

// Runs the melee, the missile pairs and the aimed shot as jump tables indexed by act_u.phase, one
// step per update. Ground and space have their own steps for turning and moving, but share
// first_strike, combo_step, shot_fire and the last step of the shot. Ground steps travel along
// move_dir, space steps along move_vec. The combo request lives in the type's scratch block,
// because it must last from one update to the next, and is cleared when a melee begins.
Ma24Scratch* ma24_scratch(PlWork* u) { return type_area_of<Ma24Scratch>(u); }

namespace {

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
// Being a call, its parentheses hide the commas from ROW5, which takes a single argument.
constexpr PlAtckEntry entry(s16 act, u16 flags, s8 mode) { return {act, flags, mode, 0, 0, 0}; }
const PlAtckEntry norm_rows[2][5] = {ROW5(entry(2, 0x0003, 0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(entry(2, 0x0003, 2)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(entry(-1, 0x0001, 1)), ROW5(kEmpty)};
const PlAtckEntry sp_norm_rows[2][5] = {ROW5(entry(0, 0x0003, 3)), ROW5(kEmpty)};
const PlAtckEntry sp_mshl_rows[2][5] = {ROW5(entry(0, 0x0003, 5)), ROW5(kEmpty)};
const PlAtckEntry sp_sshl_rows[2][5] = {ROW5(entry(-1, 0x0001, 1)), ROW5(kEmpty)};
#undef ROW5

constexpr u32 kMelee = 0x1;
// The first strike's motion frame at which the second may follow, and the
// window before it in which the melee request counts.
constexpr f32 kComboFrame = 37.0f, kComboWindow = 20.0f;

u8& phase(PlWork* u) { return u->act_u.phase; }
s8& combo_req(PlWork* u) { return ma24_scratch(u)->combo_req; }

void speed_stop(PlWork* u) {
    // Stops a braking unit at zero; with the acceleration left in place it would go on into
    // reverse.
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}
void move(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
}
// Takes off a fifth per update. The cast cuts toward zero, so 100 goes to 80, 64 and 51, and a
// small lean ends at exactly 0 instead of lingering.
void damp_lean(PlWork* u) { lean_x(u) = s32(f32(lean_x(u)) * 0.8f); }

void first_strike(PlWork* u) {
    // Both melee tables hold their left strike at index 3, which lets ground and space share this
    // function.
    phase(u) = 3;
    u->obj.speed = 1.0f;
    // Not a countdown here: it holds the motion frame that combo_step compares against, so the
    // left strike steps must leave it alone.
    u->act_timer = kComboFrame;
    MaMotSet(u, 1, 1, 0, 0.0f);
    // Cleared before the new hit set so that the strike starts with no hit on record.
    u->obj.given_hit = 0;
    PlHitSet(&u->obj, 0, 0x33);
}

// The combo window of the first strike; true when the second strike started.
bool combo_step(PlWork* u) {
    // Counts melee presses between frames 17 and 37 (37 minus the window of 20). Adding up keeps
    // an early press on record until frame 37, and a press found on this update still counts for
    // the test below.
    combo_req(u) = s8(combo_req(u) + PlComboSwCk(u, 1, u->act_timer - kComboWindow, u->act_timer, kMelee));
    if (PlTime2CkL(u, u->act_timer) && combo_req(u)) {
        phase(u) = 4;
        u->obj.speed = 1.5f;
        // Used up here, so the request cannot carry over into a later strike.
        combo_req(u) = 0;
        MaMotSet(u, 1, 2, 0, 0.0f);
        u->obj.given_hit = 0;
        PlHitSet(&u->obj, 0, 0x34);
        KX_TRACE("ma24 second strike slot %d", u->cfg.slot);
        return true;
    }
    return false;
}

// ---- the two-hit melee, ground ----

void norm_atck_init(PlWork* u) {
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    combo_req(u) = 0;
    u->act_timer = 7.0f;
}
void norm_atck_turn(PlWork* u) {
    const s32 live = GetTargetDir(u);
    PlMoveDirY(u, 0);
    u->act_timer -= u->mot_u.rate;
    if (u->target_dir != 0 && u->act_timer > 0.0f) return;
    phase(u) = 2;
    u->obj.speed = 1.5f;
    // The unused turn time is added to the dash. If the turn ends after 3 of its 7 frames, the
    // timer goes from 4 to 14 and turn and dash still last 17 frames together, unless the target
    // comes into reach sooner.
    u->act_timer += 10.0f;
    // Without a target the dash is skipped; first_strike overwrites the phase, speed and timer set
    // just above.
    if (!live) first_strike(u);
}
void norm_atck_dash(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    // Stands still while the time left over from the turn runs off, then moves for the last 10
    // frames, at 1.5 each about 15.0 in all.
    if (u->act_timer <= 10.0f) move(u);
    u->act_timer -= u->mot_u.rate;
    if (TargetLengthCk(u, 10.0f) == 1 || u->act_timer <= 0.0f) first_strike(u);
}
void norm_atck_left(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    move(u);
    MaMotMove(u);
    // combo_step is asked first: once it has started the second strike, the end of the first
    // motion must not return the unit to normal.
    if (!combo_step(u) && u->mot_u.status) MaSetNormal(u, 48);
}
void norm_atck_rght(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    move(u);
    MaMotMove(u);
    if (u->mot_u.status) MaSetNormal(u, 48);
}

// ---- the two-hit melee, space ----

void snorm_atck_init(PlWork* u) {
    phase(u) = 1;
    combo_req(u) = 0;
    u->act_timer = 7.0f;
}
void snorm_atck_turn(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    // A nonzero result from SpPlMoveVector or the end of the 7 frames finishes the turn.
    if (!SpPlMoveVector(u, 0, 1) && u->act_timer > 0.0f) return;
    phase(u) = 2;
    u->obj.speed = 1.5f;
    u->act_timer += 10.0f;
    // Stores the facing as the direction of travel; the dash and both strikes move along move_vec.
    SpGetPlFrontVector(u, u->move_vec);
    if (!u->lock_target) first_strike(u);
}
void snorm_atck_dash(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    // Holds back for the time left over from the turn, as the ground dash does.
    if (u->act_timer <= 10.0f) Sp_Rate(u, u->move_vec);
    u->act_timer -= u->mot_u.rate;
    if (SpTargetLength(u, 10.0f) == 1 || u->act_timer <= 0.0f) first_strike(u);
}
void snorm_atck_left(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    Sp_Rate(u, u->move_vec);
    MaMotMove(u);
    if (!combo_step(u) && u->mot_u.status) MaSetNormal(u, 48);
}
void snorm_atck_rght(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    Sp_Rate(u, u->move_vec);
    MaMotMove(u);
    if (u->mot_u.status) MaSetNormal(u, 48);
}

// ---- the missile pairs ----

constexpr MaPairVolley kVolley = {1, 5.0f, 16.0f, 30,
                                   [](ObjWork* o, s32 row) { Shl1dSet(o, row); },
                                   [](ObjWork* o) { CpSnd_zako_se(o, 3); }, 48, 20, "ma24 missiles"};
// The firing sequence lives in ma_volley.h; kVolley supplies the shell, the sound and the timings,
// and both steps must get the same one.
void main_shot_main(PlWork* u) { ma_pair_volley_main(u, kVolley); }
void main_shot_init(PlWork* u) { ma_pair_volley_init(u, kVolley); }

// ---- the aimed shot ----

void shot_fire(PlWork* u) {
    // Phase 3 is sub_shot_main in both shot tables. It follows with or without a round, so an
    // empty weapon costs the same 5 frames.
    phase(u) = 3;
    u->act_timer = 5.0f;
    ObjWork& o = u->obj;
    if (PlWeaponCheck(u, 0)) {
        Shl0bSet(&o, 0);
        KX_TRACE("ma24 aimed shot slot %d", u->cfg.slot);
        CpSnd_ma_vo(&o, 1);
    } else {
        CpSnd_tamagire(&o);
    }
}
void turn_to_aim(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    move(u);
    MaMotMove(u);
}
void sub_shot_init(PlWork* u) {
    phase(u) = 1;
    // A brake that takes ten updates to use up the present speed: from 2.0 it is -0.2 per update.
    // speed_stop catches the end in the turn step.
    u->obj.accel = -u->obj.speed / 10.0f;
    turn_to_aim(u);
}
void sub_shot_turn(PlWork* u) {
    turn_to_aim(u);
    speed_stop(u);
    // Only facing the target ends this step; the 10 frame wait starts after that.
    if (u->target_dir == 0) {
        phase(u) = 2;
        u->act_timer = 10.0f;
    }
}
void sub_shot_wait(PlWork* u) {
    GetTargetDir2(u);
    // Keeps following the target during the wait but no longer calls move, so the unit aims on the
    // spot.
    PlMoveDirY(u, 1);
    MaMotMove(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer <= 0.0f) shot_fire(u);
}
void sub_shot_main(PlWork* u) {
    MaMotMove(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer <= 0.0f) MaSetNormal(u, 48);
}

void ssub_shot_init(PlWork* u) {
    phase(u) = 1;
    // Brakes over sixty updates, six times as long as on the ground: from 1.5 it is -0.025 per
    // update.
    u->obj.accel = -u->obj.speed / 60.0f;
    SpPlMoveVector(u, 1, 1);
    Sp_Rate(u, u->move_vec);
    MaMotMove(u);
}
void ssub_shot_turn(PlWork* u) {
    Sp_Rate(u, u->move_vec);
    MaMotMove(u);
    speed_stop(u);
    if (SpPlMoveVector(u, 1, 1)) {
        phase(u) = 2;
        u->act_timer = 10.0f;
    }
}
void ssub_shot_wait(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    MaMotMove(u);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer <= 0.0f) shot_fire(u);
}

using Fn = void (*)(PlWork*);
// Indexed by phase. first_strike and combo_step write 3 and 4 as plain numbers, so both melee
// tables must keep their strikes in those places.
const Fn norm_atck_jmp[5] = {norm_atck_init, norm_atck_turn, norm_atck_dash, norm_atck_left, norm_atck_rght};
const Fn snorm_atck_jmp[5] = {snorm_atck_init, snorm_atck_turn, snorm_atck_dash, snorm_atck_left, snorm_atck_rght};
const Fn main_shot_jmp[2] = {main_shot_init, main_shot_main};
const Fn sub_shot_jmp[4] = {sub_shot_init, sub_shot_turn, sub_shot_wait, sub_shot_main};
const Fn ssub_shot_jmp[4] = {ssub_shot_init, ssub_shot_turn, ssub_shot_wait, sub_shot_main};

}  // namespace

const MaAtckDat Ma24_Atck_Norm_Dat = {norm_rows, 2}, Ma24_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma24_Atck_Sshl_Dat = {sshl_rows, 2};
const MaAtckDat SpMa24_Atck_Norm_Dat = {sp_norm_rows, 2}, SpMa24_Atck_Mshl_Dat = {sp_mshl_rows, 2},
                SpMa24_Atck_Sshl_Dat = {sp_sshl_rows, 2};

void Ma24_SetUp(PlWork* u) {
    for (s32 id = 123; id <= 134; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 4);
}
void Ma24_Init(PlWork*) {}
void Ma24_EffMoveBefore(PlWork*) {}
void Ma24_EffMoveAfter(PlWork*) {}
void Ma24_DamageInit(PlWork*) {}

void ma24_norm_atck(PlWork* u) {
    // The bound equals the table length, so a phase past the end runs no step instead of reading
    // beyond the table.
    if (phase(u) < 5) norm_atck_jmp[phase(u)](u);
    thrust_hold(u) = 2;
}
void sma24_norm_atck(PlWork* u) {
    if (phase(u) < 5) snorm_atck_jmp[phase(u)](u);
    thrust_hold(u) = 2;
    // Done on every update, whichever step ran, so the lean dies away during the whole attack.
    damp_lean(u);
}
void ma24_main_shot(PlWork* u) {
    if (phase(u) < 2) main_shot_jmp[phase(u)](u);
}
void ma24_sub_shot(PlWork* u) {
    if (phase(u) < 4) sub_shot_jmp[phase(u)](u);
}
void sma24_sub_shot(PlWork* u) {
    if (phase(u) < 4) ssub_shot_jmp[phase(u)](u);
    damp_lean(u);
}
