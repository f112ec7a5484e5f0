// Space mech types 0x07 and 0x08 (one file): the slot tables, the attack
// tables, the six melee families of lower slot 0 (a 1-frame change-over
// that puts the bazooka away at upper 4 and decides at upper 6), the bazooka
// of slot 1 in its standing, boosting and turning forms, and the
// sub-weapon shot of upper slot 2, fired after a 20-frame turn of the chest
// toward the target. What differs between the two types (turn rates, dash
// values, aim offsets, hand pivots, the shot turn's lower motions, the
// sub-weapon shell) comes from the unit core's rows by type.
#include <cmath>
#include <iterator>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

using namespace sptype;

namespace {

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;
constexpr u32 kBazookaBit = 0x200000;   // the bazooka model in the hand

void click(PlWork* u) {
    KX_TRACE("sp07 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
bool upper_end(const PlWork* u) { return u->mot_u.status == 2; }
bool lower_end(const PlWork* u) { return u->mot_l.status == 2; }

// ---- melee ------------------------------------------------------------------------------------

// The bazooka goes away and the saber is drawn.
void stow(PlWork* u) {
    saber_out(u);
    u->part_bits &= ~kBazookaBit;
}
// With the bazooka in the hand the change-over (motion `mot`, blend 1) runs first as step 1.
bool xchg_first7(PlWork* u, s32 mot = 0) {
    if (u->weapon_in_hand != 1) return false;
    stepL(u) = 1;
    melee_mot(u, mot, 1);
    return true;
}
// One update of the change-over: steer (aim kind `kind`), coast or slide,
// advance; at its end the attack ends (9); the bazooka goes away at upper 4;
// true on the update the upper channel passes 6 (the decision).
bool xchg_tick7(PlWork* u, s32 kind, bool slide) {
    SpPlMoveVector(u, kind, 1);
    if (slide) Sp_Rate(u, u->move_vec);
    else coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 9);
        return false;
    }
    if (PlTime2CkU(u, 4.0f)) stow(u);
    return PlTime2CkU(u, 6.0f) != 0;
}
void turn_setup(PlWork* u, s32 blend) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, blend);
}
// One update of a turn: advance, count down, steer; true when turned or out
// of time. The caller makes the move.
bool turn_tick(PlWork* u, s32 kind) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, kind, 1) != 0;
    return done || u->act_timer < 0.0f;
}

// The three-hit combo, the jumping attack and the second step attack share
// their approach: a first hit, its motion (blend, start) by where it starts.
struct Closing {
    s8 mot;
    s8 init_blend, xchg_blend;
    f32 xchg_start;
    s8 turn_blend;
    f32 turn_start;
    f32 speed, brake;   // the hit's slide and braking divisor
    bool by_target;     // the init strikes at once only without a target (else: in range)
};
constexpr Closing kNorm00 = {2, 3, 0, 6.0f, 0, 6.0f, 1.0f, 32.0f, false};
constexpr Closing kJump00 = {5, 2, 5, 0.0f, 3, 5.0f, 1.0f, 32.0f, false};
constexpr Closing kStep01 = {7, 6, 3, 3.0f, 3, 3.0f, 1.0f, 28.0f, true};
const Closing& closing_of(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 3: return kStep01;
    default: return kNorm00;
    }
}
void first_hit(PlWork* u, const Closing& c, s32 blend, f32 start) {
    stepL(u) = 4;
    combo(u) = 0;
    u->obj.speed = c.speed;
    u->obj.accel = -c.speed / c.brake;
    melee_mot(u, c.mot, blend, start);
}
void close_init(PlWork* u) {
    const Closing& c = closing_of(u);
    melee_start(u, true);
    if (xchg_first7(u)) return;
    if (c.by_target ? !u->lock_target : reached(u, kReach)) {
        first_hit(u, c, c.init_blend, 0.0f);
        face_front(u);
    } else {
        turn_setup(u, 8);
    }
}
void close_xchg(PlWork* u) {
    const Closing& c = closing_of(u);
    if (!xchg_tick7(u, 0, false)) return;
    switch (SpTargetLength(u, kReach)) {
    case 1:
        first_hit(u, c, c.xchg_blend, c.xchg_start);
        face_front(u);
        break;
    case 2: turn_setup(u, 3); break;
    default: break;   // no target: the change-over plays on to its end
    }
}
void close_turn(PlWork* u) {
    const Closing& c = closing_of(u);
    if (turn_tick(u, 0)) {
        face_front(u);
        if (reached(u, kReach)) first_hit(u, c, c.turn_blend, c.turn_start);
        else dash_start(u, 3);
    }
    coast(u);
}
void close_dash(PlWork* u) {
    const Closing& c = closing_of(u);
    if (!dash_tick(u, kReach)) return;
    if (&c == &kJump00) u->act_timer = 5.0f;   // the hold's time
    first_hit(u, c, c.turn_blend, c.turn_start);
}

// The three-hit combo: requests in upper [8, 20) chain at lower 20 and 22.
void norm00_hit(PlWork* u, s32 end, f32 branch, s32 next_mot, s32 next_blend) {
    combo(u) = s16(combo(u) + combo_window(u, 8.0f, 20.0f));
    if (hit_tick(u, end)) return;
    if (PlTime2CkL(u, branch) && combo(u)) {
        stepL(u) = u8(stepL(u) + 1);
        combo(u) = 0;
        lunge(u, 1.0f);
        melee_mot(u, next_mot, next_blend);
    }
}
void norm00_main(PlWork* u) { norm00_hit(u, 10, 20.0f, 3, 0); }
void norm00_move(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 8.0f, 20.0f));
    if (hit_tick(u, 16)) return;
    if (PlTime2CkL(u, 22.0f) && combo(u)) {
        stepL(u) = 6;
        lunge(u, 1.0f);
        melee_mot(u, 4, 6);
    }
}
void norm00_term(PlWork* u) { hit_term(u, 16); }

// The jumping attack holds its pose at lower 13 while `step_timer` lasts,
// unless a request came in upper [5, 13).
void jump00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 5.0f, 13.0f));
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (u->mot_l.key_time >= 13.0f && u->act_timer > 0.0f && combo(u) == 0) u->act_timer -= rate(u);
    else PlMotMoveAll(u);
    if (lower_end(u)) {
        end_whole(u, 1);
        return;
    }
    if (PlTime2CkL(u, 15.0f) && combo(u)) {
        stepL(u) = 5;
        lunge(u, 1.0f);
        melee_mot(u, 6, 3);
    }
}
void jump00_term(PlWork* u) { hit_term(u, 18); }

// The long rushing strike: 1.8 without braking until lower 30.
constexpr f32 kRushReach = 28.0f;
void strike(PlWork* u, s32 blend, f32 start = 0.0f) {
    stepL(u) = 4;
    u->obj.speed = 1.8f;
    u->obj.accel = 0.0f;
    melee_mot(u, 12, blend, start);
}
void step00_init(PlWork* u) {
    melee_start(u, true);
    if (xchg_first7(u)) return;
    if (reached(u, kRushReach)) {
        strike(u, 0);
        face_front(u);
    } else {
        turn_setup(u, 8);
    }
}
void step00_xchg(PlWork* u) {
    if (!xchg_tick7(u, 0, false)) return;
    switch (SpTargetLength(u, kReach)) {
    case 1:
        strike(u, 5);
        face_front(u);
        break;
    case 2: turn_setup(u, 3); break;
    default: break;
    }
}
void step00_turn(PlWork* u) {
    if (turn_tick(u, 0)) {
        face_front(u);
        if (SpTargetLength(u, kRushReach) != 0) strike(u, 0);
        else dash_start(u, 3);
    }
    coast(u);
}
void step00_dash(PlWork* u) {
    if (dash_tick(u, kRushReach)) strike(u, 3, 3.0f);
}
void step00_main(PlWork* u) {
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 3);
        return;
    }
    if (PlTime2CkL(u, 30.0f)) brake(u, 23.0f);
}

// The second step attack: the follow-up only when the first hit connected
// by lower 19; at its lower 11 it flies along the chest's up axis.
void step01_main(PlWork* u) {
    if (hit_tick(u, 10)) return;
    if (u->obj.given_hit && PlTime2CkL(u, 19.0f)) {
        stepL(u) = 5;
        u->obj.speed = 1.8f;
        u->obj.accel = -1.8f / 28.0f;
        thrust(u, 7, 0, 7);
        melee_mot(u, 10, 6);
    }
}
void step01_term(PlWork* u) {
    if (u->mot_l.key_time < 11.0f) SpPlMoveVector(u, 0, 3);
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 10);
        return;
    }
    if (!PlTime2CkL(u, 11.0f)) return;
    for (int i = 0; i < 3; i++) u->move_vec[i] = u->parts_mtx[2][1][i];
    u->obj.speed = 1.8f;
    u->obj.accel = -0.099999994f;
    thrust(u, 7, 0, 0);
}

// The reverse attack (no table cell selects it): it turns and plays the
// empty entry 8.
void revs00_init(PlWork* u) {
    melee_start(u, true);
    if (!xchg_first7(u)) turn_setup(u, 8);
}
void revs00_xchg(PlWork* u) {
    if (xchg_tick7(u, 0, true)) turn_setup(u, 3);
}
void revs00_turn(PlWork* u) {
    if (turn_tick(u, 0)) {
        stepL(u) = 3;
        lunge(u, 1.0f);
        face_front(u);
        melee_mot(u, 8, 4);
    }
    coast(u);
}
void revs00_main(PlWork* u) { hit_tick(u, 10); }

// The boosting rush: turn (no move), dash at 2.2 for up to 23 frames to 32,
// the rush; a hit brakes it to an eighth.
void boost00_init(PlWork* u) {
    u->obj.given_hit = 0;
    brake(u, 64.0f);
    coast(u);
    if (xchg_first7(u, 11)) return;
    thrust(u, 7, 0, 0);
    turn_setup(u, 0);
}
void boost00_xchg(PlWork* u) {
    if (xchg_tick7(u, 2, false)) turn_setup(u, 3);
}
void boost00_turn(PlWork* u) {
    if (!turn_tick(u, 2)) return;
    stepL(u) = 3;
    u->act_timer = 23.0f;
    u->obj.speed = 2.2f;
    u->obj.accel = 0.0f;
    u->match_roll = 1;
    thrust(u, 7, 0, 7);
    face_front(u);
    melee_mot(u, 9, 12);
}
void boost00_dash(PlWork* u) {
    PlMotMoveAll(u);
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, 32.0f) && u->act_timer > 0.0f) return;
    stepL(u) = 4;
    brake(u, 32.0f);
    thrust(u, 7, 0, 0);
    if (u->mot_l.blend != 0) melee_mot(u, 9, 0);
}
void rush_hit_brake(PlWork* u) {
    if (!u->obj.given_hit) return;
    u->obj.given_hit = 0;
    brake(u, 8.0f);
}
void boost00_main(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    PlMotMoveAll(u);
    if (PlTime2CkL(u, 38.0f)) {
        stepL(u) = 5;
        u->obj.speed = 2.2f;
        u->obj.accel = -0.034375f;
    }
    rush_hit_brake(u);
}
void boost00_term(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 10);
        return;
    }
    rush_hit_brake(u);
}

const Step atck_norm00_jmp[] = {close_init, close_xchg, close_turn, close_dash, norm00_main, norm00_move, norm00_term};
const Step atck_jump00_jmp[] = {close_init, close_xchg, close_turn, close_dash, jump00_main, jump00_term};
const Step atck_step00_jmp[] = {step00_init, step00_xchg, step00_turn, step00_dash, step00_main};
const Step atck_step01_jmp[] = {close_init, close_xchg, close_turn, close_dash, step01_main, step01_term};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, revs00_main};
const Step atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash, boost00_main, boost00_term};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_step01(PlWork* u) { run_held(u, atck_step01_jmp, "atck_step01"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step01, atck_revs00, atck_boost00};

void sp07L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the bazooka ------------------------------------------------------------------------------

void fire(PlWork* u) {
    KX_TRACE("sp07 bazooka muzzle 27 row 4 light 0 vib 14 voice 1");
    MuzzleFlashSet(&u->obj, 27);
    Shl05Set(&u->obj, 4);
    pi_voice_set(&u->obj, 0);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(0, u->cfg.slot);
}
// The bazooka into the hand (`saber` off too in the upper forms).
void gun_in_hand(PlWork* u, bool saber) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->part_bits |= kBazookaBit;
    if (saber) u->glow_state = 0;
}
s32 both_hands(const PlWork* u) { return u->shot_pose == 2 ? 0 : 1; }

// The upper forms: `boost` the forward-boost form.
struct Form {
    bool boost;
    s32 draw() const { return boost ? 8 : 0; }
    s32 ready() const { return boost ? 9 : 1; }
    s32 aim() const { return boost ? 10 : 2; }
};
void aimed(PlWork* u, const Form& f, u8 step) {
    stepU(u) = step;
    aim_variant(u);
    if (f.boost && step == 3) u->gun_aim = s8(both_hands(u));
    shot_mot_u(u, f.aim() + u->shot_pose, 8);
}
void up_init(PlWork* u, const Form& f) {
    if (!f.boost) u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        stepU(u) = 1;
        shot_mot_u(u, f.draw(), 4);
    } else {
        stepU(u) = 2;
        shot_mot_u(u, f.ready(), 8);
    }
}
void up_xchg(PlWork* u, const Form& f) {
    if (!ended(PlMotMoveUpper(u))) {
        if (PlTime2CkU(u, 5.0f)) gun_in_hand(u, true);
        return;
    }
    if (!u->lock_target) PlSetUsyncL(u, 16);
    else aimed(u, f, 2);
}
void up_base(PlWork* u, const Form& f) {
    if (ended(PlMotMoveUpper(u))) aimed(u, f, 3);
}
void up_shot(PlWork* u, const Form& f) {
    if (shot_aiming(u, true)) return;
    stepU(u) = 4;
    if (!PlWeaponCheck(u, 0)) {
        u->lower_again = u->shot_rerun;
        PlSetUsyncL(u, 16);
        click(u);
        return;
    }
    fire(u);
    aim_variant(u);
    if (f.boost) {
        u->gun_aim = s8(both_hands(u));
        shot_mot_u(u, (u->shot_rerun == 0 ? 13 : 5) + u->shot_pose, 0);
    } else {
        shot_mot_u(u, 5 + u->shot_pose, 0);
    }
    SpShotTurnSet(u, 5);
    SpMakeUpCHG(u, 1, 0);
}
void up_term(PlWork* u, const Form&) { shot_term(u); }
using UpStep = void (*)(PlWork*, const Form&);
constexpr UpStep kUpper[] = {up_init, up_xchg, up_base, up_shot, up_term};
void run_upper(PlWork* u, bool boost) {
    const u8 s = stepU(u);
    if (s < std::size(kUpper)) kUpper[s](u, Form{boost});
    else run_missing(u, boost ? "bost_bazooka" : "norm_bazooka", s);
}
void norm_bazooka(PlWork* u) { run_upper(u, false); }
void bost_bazooka(PlWork* u) { run_upper(u, true); }

// The turning form: the lower half turns with the lower-body motions 16 and
// 17 while the upper half draws, aims and fires.
void steer(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void turn_aimed(PlWork* u, u8 step) {
    stepL(u) = step;
    aim_variant(u);
    shot_mot_u(u, 2 + u->shot_pose, 8);
    PlMotSetLower(u, MOT_SHOT, 16, 8, 0.0f);
}
void turn_init(PlWork* u) {
    steer(u);
    brake(u, 128.0f);
    u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        stepL(u) = 1;
        u->glow_state = 0;
        shot_mot_u(u, 0, 4);
    } else {
        stepL(u) = 2;
        u->act_timer = 10.0f;
        shot_mot_u(u, 1, 8);
    }
    PlMotSetLower(u, MOT_SHOT, 16, 8, 0.0f);
}
void turn_xchg(PlWork* u) {
    steer(u);
    PlMotMoveAll(u);
    if (!upper_end(u)) {
        if (PlTime2CkU(u, 5.0f)) gun_in_hand(u, false);
        return;
    }
    if (!u->lock_target) {
        end_whole(u, 16);
        return;
    }
    u->act_timer = 15.0f;
    turn_aimed(u, 2);
}
void turn_base(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool turned = SpPlMoveVector(u, 1, 1) != 0;
    if ((turned || u->act_timer <= 0.0f) && upper_end(u)) turn_aimed(u, 3);
}
void turn_shot(PlWork* u) {
    steer(u);
    if (!ended(PlMotMoveAll(u))) {
        aim_variant(u);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepL(u) = 4;
    if (!PlWeaponCheck(u, 0)) {
        end_whole(u, 16);
        click(u);
        return;
    }
    fire(u);
    aim_variant(u);
    shot_mot_u(u, 5 + u->shot_pose, 0);
    PlMotSetLower(u, MOT_SHOT, 17, 0, 0.0f);
    SpMakeUpCHG(u, 1, 0);
}
void turn_term(PlWork* u) {
    if (ended(PlMotMoveAll(u))) end_whole(u, 16);
}
const Step turn_bazooka_jmp[] = {turn_init, turn_xchg, turn_base, turn_shot, turn_term};
void turn_bazooka(PlWork* u) {
    coast(u);
    run(u, turn_bazooka_jmp, stepL(u), "turn_bazooka");
}

// By upper action: standing, boosting, standing, standing; by lower action
// the turning form in 2 (the only one the table selects), else the standing form.
const Step atck_mshlU_jmp[] = {norm_bazooka, bost_bazooka, norm_bazooka, norm_bazooka};
const Step atck_mshlL_jmp[] = {norm_bazooka, norm_bazooka, turn_bazooka, norm_bazooka};
void sp07U_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, u->act_u.action, "atck_mshlU"); }
void sp07L_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, u->act_l.action, "atck_mshlL"); }

// ---- the sub-weapon shot ----------------------------------------------------------------------

// The chest turns toward the target seen from the waist: a share of the way
// to the limited heading, growing with the aiming time.
void sshl_shot_sub(PlWork* u) {
    if (!u->lock_target) {
        u->chest_yaw = 0;
        return;
    }
    PlMakeMatNow(u);
    f32 p[4];
    CalcLocalPoint(u->parts_mtx[1], u->lock_point, p);
    s32 y = s16(gArcTan2(p[0], p[2]));
    s32 most = 0, least = 0;
    SpChestYawLimits(u, &most, &least);
    y = y > most ? most : y < least ? least : y;
    u->chest_yaw = s32(((20.0f - u->act_clock) / 20.0f) * f32(y - u->chest_yaw));
}
void sshl_init(PlWork* u) {
    stepU(u) = 1;
    u->act_clock = 20.0f;
    u->chest_pitch = 0;
    PlMotMoveUpper(u);
}
void sshl_main(PlWork* u) {
    PlMotMoveUpper(u);
    sshl_shot_sub(u);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    stepU(u) = 2;
    u->act_clock = 30.0f;
    if (!PlWeaponCheck(u, 1)) {
        click(u);
        return;
    }
    const s32 kind = u->cfg.unit_type - 7;
    KX_TRACE("sp07 sub shot pl_vo 3 voice 1 kind %d light 1 yaw %d", kind, u->chest_yaw);
    CpSnd_pl_vo(&u->obj, 3);
    pi_voice_set(&u->obj, 1);
    Shl04Set(&u->obj, kind);
    cpEntryPlight3(1, u->cfg.slot);
}
void sshl_term(PlWork* u) {
    PlMotMoveAll(u);
    u->act_clock -= rate(u);
    if (u->act_clock <= 0.0f) PlSetUsyncL(u, 8);
}
const Step atck_sshlU_jmp[] = {sshl_init, sshl_main, sshl_term};
void sp07U_atck_sshl(PlWork* u) { run(u, atck_sshlU_jmp, stepU(u), "atck_sshlU"); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// The lower action by situation: the three-hit combo (0 to 2, 5, 9, 10), the
// jumping attack (3, 13), the rushing strike (11), the second step attack
// (6, 8, 12), the boosting rush (7); none in 4.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 3, 5, 3, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp07_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp07_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp07_Atck_Sshl_Dat = atck_fill(upper(50, 0));

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp07U_jmp_tbl[16] = {FU, sp07U_atck_mshl, sp07U_atck_sshl, FU, FU, FU, FU, FU,
                                   FU, FU,              FU,              FU, FU, FU, FU, FU};
const PlActFn Sp07L_jmp_tbl[16] = {sp07L_atck_norm, sp07L_atck_mshl, FL, FL, FL, FL, spatL_turn_norm, FL,
                                   FL,              FL,              FL, FL, FL, FL, FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------
// Type 0x07's are all zero; type 0x08's rows 0 to 2 the aim variants, 7 to 9
// the boosting forms.

const f32 spxx_calc_pos[14][4] = {};
const f32 sp08_calc_pos[14][4] = {
    {-2.5757f, 3.1111f, -0.9764f, 0}, {-2.3964f, 3.1111f, 3.4051f, 0}, {-0.443f, 3.1111f, -1.7155f, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {-1.9996f, 2.5086f, 1.5246f, 0}, {-1.4748f, 2.5625f, 3.2634f, 0},
    {-2.7598f, 2.2931f, 0.1837f, 0},  {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 holds the melee motions (file 2), group 3 the bazooka's (file 3),
// each entry's index its own number; the empty entry 8 plays the stand.

namespace {

constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 aim_l, u8 camera) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, 0, camera, 0);
    e.aim_l = aim_l;
    return e;
}
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0) {
    PlMotEntry e = mot_entry(3, i, kNoHit, weapon, 0, 0, 0);
    e.aim_u = aim;
    return e;
}

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0, 0),               // change-over
    m2(1, kNoHit, kKeep, 0, 0),               // approach
    m2(2, 48, 0, 0, 0),                       // three-hit combo
    m2(3, 49, 0, 1, 0),
    m2(4, 50, 0, 2, 3),
    m2(5, 51, 0, 0, 1),                       // jumping hit and follow-up
    m2(6, 52, 0, 1, 1),
    m2(7, 57, 0, 0, 4),                       // step hit
    mot_entry(0, 0, kNoHit, kKeep, 0, 0, 0),  // empty
    m2(9, 55, 0, 0, 1),                       // boosting rush
    m2(10, 26, 0, 1, 4),                      // step follow-up
    m2(11, kNoHit, kKeep, 0, 0),              // boosting change-over
    m2(12, 53, 0, 0, 2),                      // long strike
};
const PlMotEntry plmot_tbl03[] = {
    m3(0, kKeep), m3(1, kKeep),                        // change-over and ready
    m3(2, 1, 0x80), m3(3, 1, 0x81), m3(4, 1, 0x82),    // aimed poses
    m3(5, 1, 0x80), m3(6, 1, 0x81), m3(7, 1, 0x82),    // shots
    m3(8, kKeep), m3(9, kKeep),                        // boosting change-over and ready
    m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2), // boosting aimed poses
    m3(13, 1, 0xc0), m3(14, 1, 0xc1), m3(15, 1, 0xc2), // boosting shots
    m3(16, 1, 0x81), m3(17, 1, 0x82),                  // the turning form's lower body
};

}  // namespace

const PlMotGroupTbl Sp07_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
