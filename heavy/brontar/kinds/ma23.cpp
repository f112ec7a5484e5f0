// Brontar kind 0x23: hooks, the ram, the burst gun and the twin sub shots.
#include "heavy/brontar/kinds/ma23.h"

#include <cmath>

#include "engine/trace.h"
#include "heavy/brontar/kinds/ma_volley.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/boss.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

namespace {

// Runs the three attacks of this Brontar as small state machines. Each ma23_ attack function calls
// one step per update, picked from a jump table by act_u.phase, and a step moves on by writing the
// next phase. act_timer is shared by the steps, so each step that needs it sets it anew. The ram
// turns, lunges and recovers; the burst gun hands its work to the pair volley of ma_volley.h; the
// sub shots fire at once and then wait.
#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
// The extra parentheses keep the commas of the braces from splitting the entry into several macro
// arguments.
const PlAtckEntry norm_rows[2][5] = {ROW5((PlAtckEntry{2, 0x0003, 0, 0, 0, 0})), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5((PlAtckEntry{-1, 0x0001, 1, 0, 0, 0})), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5((PlAtckEntry{-1, 0x0001, 2, 0, 0, 0})), ROW5(kEmpty)};
#undef ROW5


u8& phase(PlWork* u) { return u->act_u.phase; }

void speed_stop(PlWork* u) {
    // Clears the acceleration together with the speed, or a braking unit would start to move
    // backwards.
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}

void move(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
}

// ---- the ram ----

void norm_atck_init(PlWork* u) {
    phase(u) = 1;
    u->act_timer = 10.0f;
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    move(u);
    MaMotSet(u, 1, 0, 0, 0.0f);
    // Forgets earlier hits, since norm_atck_main ends the lunge as soon as given_hit is set.
    u->obj.given_hit = 0;
    PlHitSet(&u->obj, 0, 0x2d);
    CpSnd_ma_vo(&u->obj, 3);
}
void norm_atck_turn(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    move(u);
    MaMotMove(u);
    speed_stop(u);
    u->act_timer -= u->time_rate;
    // Keeps turning until the target is straight ahead or the 10.0 of time has run out, whichever
    // comes first.
    if (u->target_dir != 0 && u->act_timer > 0.0f) return;
    phase(u) = 2;
    u->act_timer = 20.0f;
    // Set before the rise is worked out, because ma23_lunge_rise reads both values.
    u->obj.speed = 2.0f;
    u->obj.accel = -0.001f;
    if (!u->lock_target) {
        speed_y(u) = 0.0f;
    } else {
        const f32* t = u->lock_point;
        const f32* p = u->obj.pos;
        const f32 dx = t[0] - p[0], dz = t[2] - p[2];
        speed_y(u) = ma23_lunge_rise(std::sqrt(dx * dx + dz * dz), t[1] - p[1], u->obj.speed, u->obj.accel);
    }
    KX_TRACE("ma23 lunge slot %d rise %.4f", u->cfg.slot, double(speed_y(u)));
}
void norm_atck_main(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    move(u);
    MaMotMove(u);
    speed_stop(u);
    u->act_timer -= u->time_rate;
    // Held at exactly zero for the equality test below, which is only reached once the motion
    // reports its status.
    if (u->act_timer < 0.0f) u->act_timer = 0.0f;
    if (u->mot_u.status == 0) return;
    if (u->act_timer == 0.0f || u->obj.speed == 0.0f || u->obj.given_hit) {
        phase(u) = 3;
        MaMotSet(u, 1, 3, 0, 0.0f);
        // Only the acceleration goes to zero; the remaining speed carries the body on through the
        // exit motion.
        u->obj.accel = 0.0f;
    }
}
void norm_atck_exit(PlWork* u) {
    move(u);
    MaMotMove(u);
    speed_stop(u);
    if (u->mot_u.status) MaSetNormal(u, 20);
}

// ---- the burst gun ----

constexpr MaPairVolley kVolley = {0, 3.0f, 3.0f, 0x80,
                                   [](ObjWork* o, s32 row) { Shl02Set(o, row); },
                                   [](ObjWork* o) { CpSnd_ma_vo(o, 2); }, 20, 20, "ma23 burst"};
void main_shot_main(PlWork* u) { ma_pair_volley_main(u, kVolley); }
void main_shot_init(PlWork* u) { ma_pair_volley_init(u, kVolley); }

// ---- the twin sub shots ----

void sub_shot_init(PlWork* u) {
    phase(u) = 1;
    u->act_timer = 5.0f;
    ObjWork& o = u->obj;
    s32 got = PlWeaponCheck(u, 1);
    if (got) Shl09Set(&o, 0);
    got += PlWeaponCheck(u, 1);
    if (got) Shl09Set(&o, 1);
    // Without a round only the empty click sounds, but the timer set above still runs, so the
    // state ends in the usual way.
    if (got) {
        KX_TRACE("ma23 sub shots slot %d", u->cfg.slot);
        VibReq(u->cfg.slot, 13);
        CpSnd_ma_vo(&o, 1);
    } else {
        CpSnd_tamagire(&o);
    }
}
void sub_shot_main(PlWork* u) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer <= 0.0f) MaSetNormalU(u, 20);
}

using Fn = void (*)(PlWork*);
// Indexed by phase, so the order must match the numbers the steps write: phase 2, for example, is
// norm_atck_main. The length must match the bound in ma23_norm_atck.
const Fn norm_atck_jmp[4] = {norm_atck_init, norm_atck_turn, norm_atck_main, norm_atck_exit};
const Fn main_shot_jmp[2] = {main_shot_init, main_shot_main};
const Fn sub_shot_jmp[2] = {sub_shot_init, sub_shot_main};

}  // namespace

const MaAtckDat Ma23_Atck_Norm_Dat = {norm_rows, 2}, Ma23_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma23_Atck_Sshl_Dat = {sshl_rows, 2};

f32 ma23_lunge_rise(f32 h, f32 dy, f32 v, f32 a) {
    const f32 b = a - 2.0f * v;
    // For a slowing unit and a far point the sum turns negative, with the ram's 2.0 and -0.001
    // from an h of about 2001; fabs keeps the root from giving NaN.
    const f32 d = std::sqrt(std::fabs(b * b + 8.0f * a * h));
    f32 vy = 2.0f * a * dy / (b - d);
    if (vy > 2.0f) vy = 2.0f;
    if (vy < -2.0f) vy = -2.0f;
    return vy;
}

void Ma23_SetUp(PlWork* u) {
    for (s32 id = 104; id <= 109; id++) BoostSet(u, id);
    PlHitSet(&u->obj, 0, 3);
}
void Ma23_Init(PlWork*) {}
void Ma23_EffMoveBefore(PlWork*) {}
void Ma23_DamageInit(PlWork*) {}

void Ma23_EffMoveAfter(PlWork* u) {
    const f32 limit = kMa23Ceiling - u->unit_height;
    // Caps the position so that the top stays at the ceiling: a unit 4.0 high is held at 6.0.
    // Written as a negated test, it also replaces a NaN height with the limit.
    if (!(u->obj.pos[1] < limit)) u->obj.pos[1] = limit;
}

void ma23_norm_atck(PlWork* u) {
    if (phase(u) < 4) norm_atck_jmp[phase(u)](u);
    thrust_hold(u) = 2;
}
void ma23_main_shot(PlWork* u) {
    if (phase(u) < 2) main_shot_jmp[phase(u)](u);
}
void ma23_sub_shot(PlWork* u) {
    if (phase(u) < 2) sub_shot_jmp[phase(u)](u);
}
