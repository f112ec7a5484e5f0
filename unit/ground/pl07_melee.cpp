// Unit type 0x07 (and 0x08): hooks, the keyframe stepping and the six melee
// families of lower slot 0: the three-hit combo, the step attack and the
// charged spin on the ground; the landing strike, the jump attack and the
// dash attack from the air.
#include <algorithm>
#include <cmath>

#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl07.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_se.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl07_SetUp(PlWork* u) {
    Shl00Set(&u->obj, &u->obj, 8);
    for (s32 flame = 24; flame <= 34; flame++) BoostSet(u, flame);
}
void Pl07_Init(PlWork* u) { type_area_of<Pl07Area>(u)->shot_aim = -1; }
void Pl07_EffMoveBefore(PlWork*) {}
// The hover loop stops once no hover action has held it for two updates.
void Pl07_EffMoveAfter(PlWork* u) {
    if (u->hover_hold != 0) {
        u->hover_hold = s8(u->hover_hold - 1);
        if (u->hover_hold <= 0) {
            const s32 loop = u->cfg.unit_type == 0x07 ? 1 : 2;
            if (pl_type_trace_on) KX_TRACE("CpSnd_pl_vo_loop_stop slot %d loop %d", u->cfg.slot, loop);
            CpSnd_pl_vo_loop_stop(&u->obj, loop, 0);
        }
    }
    if (!pl_type_trace_on) return;
    const Pl07Area* a = type_area_of<Pl07Area>(u);
    KX_TRACE("t07 %d kf %d sub %u combo %d aim %d base %.4f t %.3f/%.3f/%.3f rot %d/%d vy %.4f ay %.4f "
             "pos %.3f %.3f %.3f clock %.2f chest %d hover %d",
             u->cfg.slot, pl07::kf_table_index(a->kf_table), u->act_l.sub, a->combo_presses, a->shot_aim,
             double(a->jump_base_y), double(u->act_timer), double(u->act_timer2), double(u->act_timer3),
             u->obj.ang[1] & 0xffff, u->obj.turn[1], double(u->obj.vec[1]), double(u->obj.vec2[1]),
             double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]), double(u->act_clock),
             u->chest_yaw, u->hover_hold);
}
// The hands show what `weapon_in_hand` says.
void Pl07_DamageInit(PlWork* u) {
    if (u->weapon_in_hand == 1) {
        u->hand_model[1] = 6;
        u->hand_model[0] = 1;
        u->part_bits |= kPl07GunBit;
        u->glow_state = 0;
        u->weapon_set = 0;
    } else {
        u->hand_model[1] = 7;
        u->hand_model[0] = 2;
        u->part_bits &= ~kPl07GunBit;
        u->glow_state = 1;
        u->weapon_set = 1;
    }
}

namespace pl07 {

// ---- keyframes --------------------------------------------------------------------------------

const PlKfRow norm_atck00_param[] = {{5, 1.5936f},   {13, 7.6034f},  {24, 10.5046f}, {35, 14.0128f},
                                     {46, 15.1626f}, {999, 15.1626f}};
const PlKfRow norm_atck01_param[] = {{11, 7.759f}, {15, 9.2347f}, {33, 10.5088f}, {36, 10.8224f}, {999, 10.8224f}};
const PlKfRow norm_atck02_param[] = {{22, 16.2983f}, {38, 16.6839f}, {64, 14.3031f}, {999, 14.3031f}};
const PlKfRow step_atck00_param[] = {{15, 15.0f}, {39, 15.0f}, {54, 20.3f}, {999, 20.3f}};
const PlKfRow tame_atck00_param[] = {{5, 0.0f}, {37, 20.0f}, {999, 20.0f}};
const PlKfRow land_atck00_param[] = {{4, 0.0f}, {38, 27.3f}, {999, 27.3f}};

s32 kf_table_index(const PlKfRow* t) {
    const PlKfRow* const all[] = {norm_atck00_param, norm_atck01_param, norm_atck02_param,
                                  step_atck00_param, tame_atck00_param, land_atck00_param};
    for (s32 i = 0; i < 6; i++)
        if (all[i] == t) return i;
    return -1;
}

void atck_param_set(PlWork* u, Pl07Area* a, const PlKfRow* table) { pl_kf_set(u, &a->kf_table, table); }
void atck_param_inc(PlWork* u, Pl07Area* a) { pl_kf_inc(u, a->kf_table, PlKfForm::kCumulative); }

// ---- shared steps -----------------------------------------------------------------------------

void blade_draw(PlWork* u) {
    u->hand_model[1] = 7;
    u->hand_model[0] = 2;
    u->part_bits &= ~kPl07GunBit;
    u->glow_state = 1;
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
}
void gun_draw(PlWork* u) {
    u->hand_model[1] = 6;
    u->hand_model[0] = 0;
    u->part_bits |= kPl07GunBit;
    u->glow_state = 0;
    u->weapon_in_hand = 1;
    u->weapon_set = 0;
}

namespace {

constexpr f32 kTurnFrame = 7.0f, kStrikeRange = 18.0f;

u8& phase(PlWork* u) { return u->act_l.phase; }
void mot(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
s32 turn(PlWork* u) { return PlMoveDirY(u, 0); }
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
void step_keys(PlWork* u, Pl07Area* a) {
    if (u->mot_l.key_time >= u->act_timer) atck_param_inc(u, a);
}
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
using pl_common::to_footwork;
using pl_common::to_fall;
void to_footwork2(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
// The touch-down check of the air attacks: on the floor the thrusters go quiet.
constexpr auto touch = pl_common::touch_mark;
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
// Leaves the turn (phase 2) for the dash once facing or past the turn frame;
// false while it stays.
bool turn_done(PlWork* u) { return !(u->mot_l.key_time < u->act_timer && u->target_dir != 0); }
void dash_start(PlWork* u) {
    phase(u)++;
    u->obj.speed = u->dash_speed;
    u->act_timer2 = u->dash_time - u->mot_l.key_time;
}
// One update of a dash toward the strike range; true when it is over.
bool dash(PlWork* u) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    PlSetFootSmoke(u);
    if (u->mot_l.key_time >= u->act_timer) move(u);
    u->act_timer2 -= u->mot_l.rate;
    return TargetLengthCk(u, kStrikeRange) == 1 || u->act_timer2 <= 0.0f;
}

// The start of a family's hit after its turn or dash.
using HitStart = void (*)(PlWork*, Pl07Area*);
// The turn of the combo and the step attack: once facing or past the turn
// frame the dash is set up; with no target the hit starts at once. The combo
// marks the unit as running an attack dash (`attack_run`).
void turn_then_dash(PlWork* u, Pl07Area* a, bool attack_run, HitStart hit) {
    turn(u);
    PlMotMoveAll(u);
    PlSetFootSmoke(u);
    if (!turn_done(u)) return;
    dash_start(u);
    if (attack_run) u->move_kind = 2;
    if (GetTargetDir(u)) return;
    phase(u)++;
    hit(u, a);
}
// The dash: the hit starts in range or when the dash budget runs out.
void dash_then_hit(PlWork* u, Pl07Area* a, HitStart hit, bool voiced) {
    if (!dash(u)) return;
    phase(u)++;
    hit(u, a);
    if (voiced) voice(u);
}
// Face the target, move and step the motion.
void face_and_move(PlWork* u) {
    GetTargetDir(u);
    turn(u);
    move(u);
    PlMotMoveAll(u);
}
// One update of a hit: face the target, move, step the keyframes.
void hit_update(PlWork* u, Pl07Area* a) {
    face_and_move(u);
    step_keys(u, a);
}
// The last phase of a family: plays the motion out, then footwork.
void play_out(PlWork* u, s32 blend) {
    PlMotMoveAll(u);
    if (lower_ended(u)) to_footwork2(u, blend);
}

// ---- normal combo -----------------------------------------------------------------------------

void first_hit(PlWork* u, Pl07Area* a) {
    u->act_timer3 = 18.0f;
    atck_param_set(u, a, norm_atck00_param);
    u->obj.given_hit = 0;
    mot(u, 2, 0);
}
void norm_atck00_turn(PlWork* u, Pl07Area* a) { turn_then_dash(u, a, true, first_hit); }
void norm_atck00_dash(PlWork* u, Pl07Area* a) { dash_then_hit(u, a, first_hit, true); }
// One update of a combo hit: the window [branch - 8, branch) on the lower
// frame; true when the branch frame was crossed with a press counted.
bool combo_hit(PlWork* u, Pl07Area* a) {
    face_and_move(u);
    a->combo_presses = s8(a->combo_presses + PlComboSwCk(u, 1, u->act_timer3 - 8.0f, u->act_timer3, 1));
    return PlTime2CkL(u, u->act_timer3) && a->combo_presses != 0;
}
// A hit of the combo that can chain: at its branch frame with a press the
// next hit starts (its branch frame, keyframes and motion); else it plays
// out and ends with `end_blend`.
void chain_hit(PlWork* u, Pl07Area* a, f32 next_branch, const PlKfRow* next_table, s32 next_motion,
               s32 end_blend) {
    if (combo_hit(u, a)) {
        phase(u)++;
        a->combo_presses = 0;
        u->act_timer3 = next_branch;
        atck_param_set(u, a, next_table);
        u->obj.given_hit = 0;
        mot(u, next_motion, 0);
        return;
    }
    step_keys(u, a);
    if (lower_ended(u)) to_footwork(u, end_blend);
}
void norm_atck00_main(PlWork* u, Pl07Area* a) { chain_hit(u, a, 16.0f, norm_atck01_param, 3, 8); }
// The third hit keeps the branch frame of the second (it has no window).
void norm_atck01_main(PlWork* u, Pl07Area* a) { chain_hit(u, a, u->act_timer3, norm_atck02_param, 4, 4); }
void norm_atck02_main(PlWork* u, Pl07Area* a) {
    hit_update(u, a);
    if (lower_ended(u)) to_footwork(u, 16);
}

// ---- step attack ------------------------------------------------------------------------------

void step_hit(PlWork* u, Pl07Area* a) {
    atck_param_set(u, a, step_atck00_param);
    mot(u, 5, 2);
    u->obj.given_hit = 0;
}
void step_atck00_turn(PlWork* u, Pl07Area* a) { turn_then_dash(u, a, false, step_hit); }
void step_atck00_dash(PlWork* u, Pl07Area* a) { dash_then_hit(u, a, step_hit, true); }
void step_atck00_main(PlWork* u, Pl07Area* a) {
    hit_update(u, a);
    if (lower_ended(u)) to_footwork2(u, 2);
}

// ---- charged spin -----------------------------------------------------------------------------

void tame_atck00_turn(PlWork* u, Pl07Area* a) {
    turn(u);
    PlMotMoveAll(u);
    PlSetFootSmoke(u);
    if (!turn_done(u)) return;
    phase(u)++;
    atck_param_set(u, a, tame_atck00_param);
    u->move_kind = 2;
    mot(u, 6, 3);
    u->obj.given_hit = 0;
}
void tame_atck00_tame(PlWork* u, Pl07Area* a) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    if (u->mot_l.key_time < u->act_timer) return;
    phase(u)++;
    const f32 from = u->act_timer;
    atck_param_inc(u, a);
    const f32 length = u->act_timer - from;
    u->obj.turn[1] = s32(-65536.0f / length);
    u->act_timer2 = u->act_timer;
    PlSetFootSmoke2(u);
    voice(u);
}
void tame_atck00_main(PlWork* u, Pl07Area* a) {
    GetTargetDir(u);
    move(u);
    PlMotMoveAll(u);
    if (u->mot_l.key_time < u->act_timer2)
        u->obj.ang[1] = (u->obj.ang[1] + s32(f32(u->obj.turn[1]) * u->mot_l.rate)) & 0xffff;
    step_keys(u, a);
    if (!lower_ended(u)) return;
    phase(u)++;
    PlSmokeSet(u, u->obj.pos);
    mot(u, 7, 5);
}
void tame_atck00_land(PlWork* u, Pl07Area*) { play_out(u, 6); }

// ---- landing strike ---------------------------------------------------------------------------

void land_run_up(PlWork* u, Pl07Area* a) {
    atck_param_set(u, a, land_atck00_param);
    u->act_timer2 = 20.0f;
    mot(u, 8, 0);
    u->obj.given_hit = 0;
}
void land_atck00_init(PlWork* u, Pl07Area* a) {
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    a->combo_presses = 0;
    u->act_timer = kTurnFrame;
    mot(u, 1, 3);
}
void land_atck00_turn(PlWork* u, Pl07Area* a) {
    PlMotMoveAll(u);
    if (u->mot_l.key_time < u->act_timer && !turn(u)) return;
    dash_start(u);
    if (GetTargetDir(u)) return;
    phase(u)++;
    land_run_up(u, a);
}
void land_atck00_dash(PlWork* u, Pl07Area* a) { dash_then_hit(u, a, land_run_up, false); }
void land_atck00_tame(PlWork* u, Pl07Area* a) {
    face_and_move(u);
    PlSetFootSmoke(u);
    step_keys(u, a);
    if (u->mot_l.key_time < u->act_timer2) return;
    phase(u)++;
    u->act_timer2 += 9.0f;
    u->obj.vec[1] = 1.0f / 9.0f;
    u->obj.vec2[1] = 0.0f;
    a->jump_base_y = u->obj.pos[1];
    PlJumpParaSet(u);
    PlSetFootSmoke2(u);
    voice(u);
}
// The rise: 1/9 per update above the higher of the floor and the take-off.
void land_atck00_main(PlWork* u, Pl07Area* a) {
    move(u);
    PlMotMoveAll(u);
    const f32 base = std::max(GetFloorHit(u->obj.pos), a->jump_base_y);
    u->obj.vec2[1] += u->obj.vec[1];
    u->obj.pos[1] = base + u->obj.vec2[1];
    step_keys(u, a);
    if (u->mot_l.key_time < u->act_timer2) return;
    phase(u)++;
    u->obj.accel = -u->obj.speed / 16.0f;
}
void land_atck00_fall(PlWork* u, Pl07Area* a) {
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    step_keys(u, a);
    if (!Ckpl_TouchDown2(u)) return;
    phase(u)++;
    u->obj.pos[1] = PlGetFloorHit(&u->obj, u->obj.pos);
    PlSmokeSet(u, u->obj.pos);
    u->obj.given_hit = 0;
    u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
    PlLandParaSet(u);
    mot(u, 9, 0);
}
void land_atck00_exit(PlWork* u, Pl07Area*) { play_out(u, 8); }

// ---- jump attack ------------------------------------------------------------------------------

// The first update of the jump and dash attacks: the air mover and the
// touch-down check; with the gun in hand the upper body draws the blade
// (phase 1, true), else the family goes on to its turn (phase 2).
bool air_init(PlWork* u) {
    phase(u) = 1;
    Pl_RateXZ2(u, u->move_dir);
    touch(u);
    if (u->weapon_in_hand == 1) {
        PlMotSetUpper(u, MOT_MELEE, 0, 4, 0.0f);
        return true;
    }
    phase(u) = 2;
    return false;
}
void jump_atck00_init(PlWork* u, Pl07Area*) {
    if (air_init(u)) return;
    if (!has_target(u)) {
        phase(u) = 4;
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
    }
    mot(u, 10, 1);
    u->obj.given_hit = 0;
}
void jump_atck00_xchg(PlWork* u, Pl07Area*) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    touch(u);
    if (u->mot_u.blend == 0) blade_draw(u);
    if (!upper_ended(u)) return;
    if (!has_target(u)) {
        to_fall(u, 5);
        return;
    }
    phase(u)++;
    mot(u, 10, 4);
    u->obj.given_hit = 0;
}
void jump_atck00_turn(PlWork* u, Pl07Area*) { pl_common::jump_strike_turn(u, kTurnFrame); }
void jump_atck00_bost(PlWork* u, Pl07Area*) { pl_common::jump_strike_boost(u, kTurnFrame, kStrikeRange); }
void jump_atck00_main(PlWork* u, Pl07Area*) {
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (lower_ended(u)) to_fall(u, 8);
    else touch(u);
}

// ---- dash attack ------------------------------------------------------------------------------

constexpr f32 kDashDelay = 10.0f, kDiveFrame = 13.0f;

void dash_atck00_init(PlWork* u, Pl07Area*) {
    if (!air_init(u)) u->act_timer = kDashDelay;
}
void dash_atck00_xchg(PlWork* u, Pl07Area*) {
    GetTargetDir(u);
    PlMoveDirY(u, 2);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    touch(u);
    if (u->mot_u.blend == 0 && u->weapon_in_hand == 1) {
        blade_draw(u);
        if (has_target(u)) {
            phase(u)++;
            u->act_timer = kDashDelay;
            PlMotSetUpper(u, MOT_COMMON, 0, 8, 0.0f);
            return;
        }
    }
    if (upper_ended(u)) to_fall(u, 5);
}
f32 flat_to_target(const PlWork* u) {
    const f32 dx = u->lock_point[0] - u->obj.pos[0], dz = u->lock_point[2] - u->obj.pos[2];
    return std::sqrt(dx * dx + dz * dz);
}
void dive(PlWork* u, s32 blend) {
    u->obj.vec[1] = -1.0f;
    mot(u, 11, blend);
    u->obj.given_hit = 0;
}
void dash_atck00_turn(PlWork* u, Pl07Area*) {
    GetTargetDir(u);
    PlMoveDirY(u, 2);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    PlMotMoveAll(u);
    touch(u);
    u->act_timer -= u->mot_l.rate;
    if (u->target_dir != 0 && u->act_timer > 0.0f) return;
    phase(u)++;
    if (has_target(u)) {
        const f32 d = std::clamp(flat_to_target(u), 1.0f, 80.0f);
        const f32 h = std::min(u->lock_point[1] - u->obj.pos[1] + 20.0f, 30.0f);
        u->obj.speed = u->dash_speed;
        u->obj.accel = 0.0f;
        u->act_timer = d / u->dash_speed;
        u->obj.vec[1] = h / u->act_timer;
        return;
    }
    phase(u)++;
    u->obj.speed = u->obj.accel = 0.0f;
    dive(u, 10);
}
void dash_atck00_bost(PlWork* u, Pl07Area*) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    PlMotMoveAll(u);
    const ObjWork* t = u->lock_target;
    const bool live = t && t->alive && t->phase != 2;
    const f32 d = live ? flat_to_target(u) : 0.0f;
    u->act_timer -= u->time_rate;
    if (d > 10.0f && u->act_timer >= 0.0f) return;
    phase(u)++;
    u->obj.speed = live ? std::max(d - 5.0f, 0.0f) / 19.0f : 0.0f;
    u->obj.accel = 0.0f;
    dive(u, 6);
    voice(u);
}
void dash_atck00_main(PlWork* u, Pl07Area*) {
    Pl_RateXZ3(u, u->move_dir, 4.0f);
    if (u->mot_l.key_time < kDiveFrame) PlMotMoveAll(u);
    if (!Ckpl_TouchDown2(u)) return;
    if (u->mot_l.key_time < kDiveFrame) {
        u->obj.boost_count = 2;
        return;
    }
    phase(u)++;
    PlSmokeSet(u, u->obj.pos);
    u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
    PlLandParaSet(u);
    PlMotMoveAll(u);
}
void dash_atck00_land(PlWork* u, Pl07Area*) { play_out(u, 5); }

const Phase norm_atck00[] = {norm_atck00_init, norm_atck00_xchg, norm_atck00_turn, norm_atck00_dash,
                             norm_atck00_main, norm_atck01_main, norm_atck02_main};
const Phase step_atck00[] = {norm_atck00_init, norm_atck00_xchg, step_atck00_turn, step_atck00_dash,
                             step_atck00_main};
const Phase tame_atck00[] = {norm_atck00_init, norm_atck00_xchg, tame_atck00_turn, tame_atck00_tame,
                             tame_atck00_main, tame_atck00_land};
const Phase land_phases[] = {land_atck00_init, land_atck00_turn, land_atck00_dash, land_atck00_tame,
                             land_atck00_main, land_atck00_fall, land_atck00_exit};
const Phase jump_phases[] = {jump_atck00_init, jump_atck00_xchg, jump_atck00_turn, jump_atck00_bost,
                             jump_atck00_main};
const Phase dash_phases[] = {dash_atck00_init, dash_atck00_xchg, dash_atck00_turn, dash_atck00_bost,
                             dash_atck00_main, dash_atck00_land};

// The family routines: the phase byte picks the phase.
#define KX_FAMILY(name, table)                                                                     \
    void name(PlWork* u, Pl07Area* a) {                                                           \
        pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table), a);    \
    }
KX_FAMILY(pl07_norm_atck00, norm_atck00)
KX_FAMILY(pl07_step_atck00, step_atck00)
KX_FAMILY(pl07_tame_atck00, tame_atck00)
KX_FAMILY(pl07_land_atck00, land_phases)
KX_FAMILY(pl07_jump_atck00, jump_phases)
KX_FAMILY(pl07_dash_atck00, dash_phases)
#undef KX_FAMILY

const Phase norm_atck_jmp[] = {pl07_norm_atck00, pl07_step_atck00, pl07_tame_atck00,
                               pl07_land_atck00, pl07_jump_atck00, pl07_dash_atck00};

}  // namespace

// Shared by the three ground families: the first phase and the blade draw.
void norm_atck00_init(PlWork* u, Pl07Area* a) {
    phase(u)++;
    u->obj.speed = u->obj.accel = 0.0f;
    a->combo_presses = 0;
    if (u->weapon_in_hand == 1) {
        mot(u, 0, 4);
        return;
    }
    phase(u)++;
    u->act_timer = kTurnFrame;
    mot(u, 1, 7);
}
void norm_atck00_xchg(PlWork* u, Pl07Area*) {
    turn(u);
    PlMotMoveAll(u);
    if (u->mot_l.blend == 0) blade_draw(u);
    if (!lower_ended(u)) return;
    if (GetTargetDir(u)) {
        phase(u)++;
        u->act_timer = kTurnFrame;
        mot(u, 1, 7);
    } else {
        to_footwork2(u, 5);
    }
}

}  // namespace pl07

void pl07L_norm_atck(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl07L_norm_atck action", s8(u->act_l.action), pl_level(pl07::norm_atck_jmp),
                type_area_of<Pl07Area>(u));
}
