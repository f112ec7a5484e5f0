// Space mech type 0x04: the slot tables, the attack tables of its three
// loadouts, the five melee families of lower slot 0 (the gun put away at
// upper frame 3 of the change-over), the machine gun and bazooka of slot 1
// (the shared gun forms), the tank cannon of loadout 2 with its aimed
// special (lower slot 3), the change-over the shooting stance calls, and the
// cracker or missile pod of lower slot 2.
#include "unit/space/sp04.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_gun.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "engine/model_env.h"

using namespace sptype;

namespace {

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

void click(PlWork* u) {
    KX_TRACE("sp04 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
bool upper_end(const PlWork* u) { return u->mot_u.status == 2; }
void weapon_mot(PlWork* u, s32 m, s32 blend, f32 start = 0.0f) { PlMotSetAll(u, MOT_SHOT, m, blend, start); }
// The gun into the hand.
void swap_to_gun(PlWork* u) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->glow_state = 0;
}

// ---- melee ------------------------------------------------------------------------------------

// Each family by its hits: the first hit's slide, motion and blend; the
// second hit's branch frame (0: none), slide and motion; the blends of the
// ends (no target after the change-over, first hit, second hit).
struct Melee {
    f32 lunge1;
    s8 mot1, blend1;
    f32 branch, lunge2;
    s8 mot2;
    s8 no_target_end, end1, end2;
    bool slide;   // the change-over slides (the step attack)
};
constexpr Melee kNorm00 = {0.82f, 3, 3, 24.0f, 0.84f, 4, 12, 9, 15, false};
constexpr Melee kJump00 = {0.84f, 7, 0, 0.0f, 0.0f, 0, 9, 9, 0, false};
constexpr Melee kStep00 = {0.9f, 5, 0, 23.0f, 0.82f, 6, 9, 9, 10, true};
constexpr Melee kRevs00 = {0.42f, 9, 8, 31.0f, 1.0f, 10, 9, 9, 10, false};
const Melee& melee_of(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 2: return kStep00;
    case 3: return kRevs00;
    default: return kNorm00;
    }
}
constexpr u8 kXchg = 1, kTurn = 2, kDash = 3, kMain = 4;
// The reverse attack has no dash: its hit and follow-up are steps 3 and 4.
u8 main_step(const PlWork* u) { return u->act_l.action == 3 ? 3 : kMain; }

// The change-over first (motion `mot`) while the gun is in the hand.
bool xchg_first(PlWork* u, s32 mot) {
    if (u->weapon_in_hand != 1) return false;
    stepL(u) = kXchg;
    melee_mot(u, mot, 5);
    return true;
}
void first_hit(PlWork* u, const Melee& m, f32 start = 0.0f) {
    stepL(u) = main_step(u);
    combo(u) = 0;
    lunge(u, m.lunge1);
    melee_mot(u, m.mot1, m.blend1, start);
}
void turn_setup(PlWork* u) {
    stepL(u) = kTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 2, 8);
}
void close_init(PlWork* u) {
    melee_start(u, true);
    if (xchg_first(u, 0)) return;
    if (reached(u, kReach)) {
        first_hit(u, melee_of(u));
        face_front(u);
    } else {
        turn_setup(u);
    }
}
void close_xchg(PlWork* u) {
    const Melee& m = melee_of(u);
    if (!xchg_tick(u, 0, m.slide)) return;
    switch (SpTargetLength(u, kReach)) {
    case 0: end_whole(u, m.no_target_end); break;
    case 1:
        first_hit(u, m, &m == &kNorm00 ? 3.0f : 0.0f);
        face_front(u);
        break;
    default: turn_setup(u); break;
    }
}
void close_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        if (reached(u, kReach)) first_hit(u, melee_of(u));
        else dash_start(u, kDash);
    }
    coast(u);
}
void close_dash(PlWork* u) {
    if (dash_tick(u, kReach)) first_hit(u, melee_of(u));
}
// The first hit: with a branch, a request in upper [0, 20) starts the second hit there.
void hit_main(PlWork* u) {
    const Melee& m = melee_of(u);
    if (m.branch > 0.0f) combo(u) = s16(combo(u) + combo_window(u, 0.0f, 20.0f));
    if (hit_tick(u, m.end1)) return;
    if (m.branch > 0.0f && PlTime2CkL(u, m.branch) && combo(u)) {
        stepL(u) = u8(main_step(u) + 1);
        lunge(u, m.lunge2);
        melee_mot(u, m.mot2, 0);
    }
}
void hit_second(PlWork* u) { hit_term(u, melee_of(u).end2); }

// The reverse attack: its motion starts before the turn and plays on through it.
void revs00_init(PlWork* u) {
    melee_start(u, true);
    if (xchg_first(u, 0)) return;
    if (!u->lock_target) {
        first_hit(u, kRevs00);
        face_front(u);
        return;
    }
    stepL(u) = kTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 9, 8);
}
void revs00_xchg(PlWork* u) {
    if (!xchg_tick(u, 0, false)) return;
    if (!u->lock_target) {
        end_whole(u, 9);
        return;
    }
    stepL(u) = kTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 9, 0);
}
void revs00_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        stepL(u) = 3;
        combo(u) = 0;
        lunge(u, kRevs00.lunge1);
    }
    coast(u);
}

// The boosting strike: turn, dash to 40, strike; with no target straight ahead.
constexpr f32 kRushSpeed = 1.8f;
void rush_ahead(PlWork* u) {
    stepL(u) = kMain;
    u->obj.speed = kRushSpeed;
    u->obj.accel = -kRushSpeed / 56.0f;
    face_front(u);
    melee_mot(u, 11, 2);
}
void boost00_init(PlWork* u) {
    melee_start(u, true);
    if (xchg_first(u, 1)) return;
    if (u->lock_target) turn_setup(u);
    else rush_ahead(u);
}
void boost00_xchg(PlWork* u) {
    if (!xchg_tick(u, 2, false)) return;
    if (u->lock_target) turn_setup(u);
    else rush_ahead(u);
}
void boost00_turn(PlWork* u) {
    coast(u);
    if (u->mot_l.blend != 0) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (!SpPlMoveVector(u, 2, 1) && u->act_timer > 0.0f) return;
    stepL(u) = kDash;
    u->act_timer = 20.0f;
    u->obj.speed = kRushSpeed;
    u->obj.accel = 0.0f;
    u->match_roll = 1;
    face_front(u);
}
void boost00_dash(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, 40.0f) && u->act_timer > 0.0f) return;
    stepL(u) = kMain;
    brake(u, 56.0f);
    melee_mot(u, 11, 2);
}
void boost00_main(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (ended(PlMotMoveAll(u))) end_whole(u, 10);
}

const Step atck_norm00_jmp[] = {close_init, close_xchg, close_turn, close_dash, hit_main, hit_second};
const Step atck_jump00_jmp[] = {close_init, close_xchg, close_turn, close_dash, hit_main};
const Step atck_step00_jmp[] = {close_init, close_xchg, close_turn, close_dash, hit_main, hit_second};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, hit_main, hit_second};
const Step atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_revs00, atck_boost00};

void sp04L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the machine gun and the bazooka ----------------------------------------------------------

// Draws 0 (standing) and 1 (boosting), raises 2 and 3.
constexpr SpGun kMachine = {"sp04 mg", true, {0, 1}, {2, 3}, 8, 8, 8, 8, 2, {true, false}, true,
                            12, Shl02Set, 7, 0, 12, click};
constexpr SpGun kBazooka = {"sp04 bazooka", false, {0, 1}, {2, 3}, 8, 10, 5, 8, 2, {false, false}, false,
                            13, Shl05Set, 2, 1, 14, click};

void norm_machine(PlWork* u) { spgun::upper(u, kMachine, false); }
void bost_machine(PlWork* u) { spgun::upper(u, kMachine, true); }
void norm_bazooka(PlWork* u) { spgun::upper(u, kBazooka, false); }
void bost_bazooka(PlWork* u) { spgun::upper(u, kBazooka, true); }
void turn_machine(PlWork* u) { spgun::turn(u, kMachine); }
void turn_bazooka(PlWork* u) { spgun::turn(u, kBazooka); }
const Step atck_mshlU_00_jmp[] = {norm_machine, bost_machine, norm_machine};
const Step atck_mshlU_01_jmp[] = {norm_bazooka, bost_bazooka, norm_bazooka};
const Step atck_mshlL_00_jmp[] = {turn_machine, turn_machine, turn_machine};
const Step atck_mshlL_01_jmp[] = {turn_bazooka, turn_bazooka, turn_bazooka};
void atck_mshlU_00(PlWork* u) { run(u, atck_mshlU_00_jmp, u->act_u.action, "atck_mshlU_00"); }
void atck_mshlU_01(PlWork* u) { run(u, atck_mshlU_01_jmp, u->act_u.action, "atck_mshlU_01"); }
void atck_mshlL_00(PlWork* u) { run(u, atck_mshlL_00_jmp, u->act_l.action, "atck_mshlL_00"); }
void atck_mshlL_01(PlWork* u) { run(u, atck_mshlL_01_jmp, u->act_l.action, "atck_mshlL_01"); }

// ---- the tank cannon --------------------------------------------------------------------------

constexpr f32 kRecoilSpeed = 0.6727f, kRecoilReturn = 0.007558427f;

void steer(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void ground_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}
void cannon_fire(PlWork* u) {
    KX_TRACE("sp04 cannon muzzle 14 row 2 light 2 vib 13 voice 1");
    MuzzleFlashSet(&u->obj, 14);
    Shl03Set(&u->obj, 2);
    pi_voice_set(&u->obj, 0);
    VibReq(u->cfg.slot, 13);
    cpEntryPlight3(2, u->cfg.slot);
}
void sorvena_aim(PlWork* u) {
    stepL(u) = 2;
    weapon_mot(u, 4, 12);
}
void norm_sorvena_init(PlWork* u) {
    melee_start(u, true);
    u->gun_aim = 1;
    if (u->weapon_in_hand != 0) {
        sorvena_aim(u);
        return;
    }
    stepL(u) = 1;
    weapon_mot(u, u->atk_row == 7 ? 0 : 1, 8);
}
void norm_sorvena_xchg(PlWork* u) {
    steer(u);
    coast(u);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, u->atk_row == 7 ? 3.0f : 1.0f)) swap_to_gun(u);
    if (!upper_end(u)) return;
    if (!u->lock_target) ground_end(u, 5);
    else sorvena_aim(u);
}
void norm_sorvena_turn(PlWork* u) {
    steer(u);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    stepL(u) = 3;
    u->act_timer = 6.0f;
}
void norm_sorvena_main(PlWork* u) {
    steer(u);
    coast(u);
    u->act_timer -= rate(u);
    if (!(u->act_timer < 0.0f)) return;
    if (!PlWeaponCheck(u, 0)) {
        click(u);
        ground_end(u, 5);
        return;
    }
    cannon_fire(u);
    stepL(u) = 4;
    u->obj.speed -= kRecoilSpeed;
    u->obj.accel += kRecoilReturn;
    face_front(u);
    weapon_mot(u, 5, 0);
}
void norm_sorvena_term(PlWork* u) {
    coast(u);
    if (ended(PlMotMoveAll(u))) ground_end(u, 10);
}
const Step atck_mshlL_02_jmp[] = {norm_sorvena_init, norm_sorvena_xchg, norm_sorvena_turn, norm_sorvena_main,
                                  norm_sorvena_term};
void atck_mshlL_02(PlWork* u) { run(u, atck_mshlL_02_jmp, stepL(u), "atck_mshlL_02"); }

// The upper slot has the bazooka's forms for the cannon loadout (its table
// never starts them); loadouts past the cannon run the machine gun's.
const Step atck_mshlU_jmp[] = {atck_mshlU_00, atck_mshlU_01, atck_mshlU_01};
const Step atck_mshlL_jmp[] = {atck_mshlL_00, atck_mshlL_01, atck_mshlL_02};
u8 loadout(const PlWork* u) { return u->cfg.variant < 3 ? u->cfg.variant : 0; }
void sp04U_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, loadout(u), "atck_mshlU"); }
void sp04L_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, loadout(u), "atck_mshlL"); }

// ---- the cannon special -----------------------------------------------------------------------

// Back to the shooting stance and its standing pose.
void stance_return(PlWork* u, s32 blend) {
    u->act_flags &= u16(~0x3);
    PlActSetL(u, 17);
    PlActSetU(u, 17);
    PlMotSetAll(u, u->weapon_in_hand == 1 ? MOT_GUN : MOT_COMMON, 21, blend, 0.0f);
}
void nicely_sorvena_init(PlWork* u) {
    stepL(u) = 1;
    u->gun_aim = 1;
    weapon_mot(u, 6, 16);
    sp04::sorvena_angle(u);
}
void nicely_sorvena_shot(PlWork* u) {
    PlAdjustScale(u, 0.4f, 0x83);
    SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f);
    PlMotMoveAll(u);
    if (!upper_end(u)) {
        sp04::sorvena_angle(u);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        click(u);
        stance_return(u, 8);
        return;
    }
    cannon_fire(u);
    stepL(u) = 2;
    weapon_mot(u, 7, 0);
    sp04::sorvena_angle(u);
}
void nicely_sorvena_term(PlWork* u) {
    PlAdjustScale(u, 0.4f, 0x83);
    if (ended(PlMotMoveAll(u))) {
        stance_return(u, 16);
        return;
    }
    // The cannon sinks back toward level.
    if (u->mot_u.key_time >= 8.0f) u->chest_pitch = s32(f32(u->chest_pitch) * 0.8f * rate_u(u));
}
const Step sp04L_nicely_jmp[] = {nicely_sorvena_init, nicely_sorvena_shot, nicely_sorvena_term};
void sp04L_nicely(PlWork* u) { run(u, sp04L_nicely_jmp, stepL(u), "nicely"); }

// ---- the sub weapons --------------------------------------------------------------------------

void sshl_cracker(PlWork* u) { spgun::cracker(u, "sp04", click); }

// The missile pod: volleys of three, the second only after a main-weapon
// request or hold during the first. `burst_presses` is the volley, the
// combo count the requests, `shot_dir_cur` the missiles of this volley.
u8& volley(PlWork* u) { return u->obj.type; }
s16& fired(PlWork* u) { return u->obj.timer[1]; }
s32 hand(const PlWork* u) { return u->weapon_in_hand == 1 ? 1 : 0; }
void norm_missile_init(PlWork* u) {
    steer(u);
    coast(u);
    stepL(u) = 1;
    volley(u) = 0;
    brake(u, 64.0f);
    weapon_mot(u, 17 + 4 * hand(u), 16);
}
void norm_missile_base(PlWork* u) {
    steer(u);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    stepL(u) = 2;
    combo(u) = 0;
    fired(u) = 0;
    weapon_mot(u, u->mot_l.motion, 11);
}
void norm_missile_shot(PlWork* u) {
    if (u->cmd & 0x2) combo(u) = s16(combo(u) + 1);
    steer(u);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    const s32 v = volley(u);
    if (fired(u) == 3) {
        if (v == 1 || combo(u) == 0) {
            end_whole(u, 32);
            return;
        }
        stepL(u) = 1;
        volley(u) = 1;
        weapon_mot(u, 19 + 4 * hand(u), 19);
        return;
    }
    if (u->cmd & 0x200) combo(u) = s16(combo(u) + 1);
    if (!PlWeaponCheck(u, 1)) {
        click(u);
        end_whole(u, 16);
        return;
    }
    const s32 n = fired(u) + 3 * v;
    const s32 light = v ? 3 : 4;
    KX_TRACE("sp04 missile muzzle %d row %d light %d", 15 + n, 24 + n, light);
    MuzzleFlashSet(&u->obj, 15 + n);
    Shl1dSet(&u->obj, 24 + n);
    CpSnd_pl_vo(&u->obj, 3);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(light, u->cfg.slot);
    fired(u) = s16(fired(u) + 1);
    weapon_mot(u, 18 + 4 * hand(u) + 2 * v, 0);
}
const Step sshl_missile_jmp[] = {norm_missile_init, norm_missile_base, norm_missile_shot};
void sshl_missile(PlWork* u) { run(u, sshl_missile_jmp, stepL(u), "sshl_missile"); }

const Step atck_sshl_jmp[] = {sshl_cracker, sshl_missile};
void sp04L_atck_sshl(PlWork* u) { run(u, atck_sshl_jmp, u->cfg.sub_kind, "atck_sshl"); }

}  // namespace

// ---- the cannon's elevation and the stance's change-over --------------------------------------

void sp04::sorvena_angle(PlWork* u) {
    PlMakeMatNow(u);
    f32(*w)[4] = pl_mdl_part_world(u->cfg.slot, 1);
    if (!w) {
        KX_TRACE("sp04 sorvena_angle: no waist node slot %d", u->cfg.slot);
        return;
    }
    // The waist turned about its X axis by the present pitch.
    const f32 a = f32(u->chest_pitch) * (6.28318531f / 65536.0f);
    const f32 c = std::cos(a), s = std::sin(a);
    sceVu0FMATRIX f;
    for (int i = 0; i < 4; i++) {
        f[0][i] = w[0][i];
        f[1][i] = w[1][i] * c + w[2][i] * s;
        f[2][i] = w[2][i] * c - w[1][i] * s;
        f[3][i] = w[3][i];
    }
    f32 l[4];
    CalcLocalPoint(f, u->lock_point, l);
    s32 d = s16(-gArcTan2(l[1], l[2]));
    d = d > 0x400 ? 0x400 : d < -0x400 ? -0x400 : d;
    s32 p = s16(u->chest_pitch + d);
    u->chest_pitch = p > 0x2000 ? 0x2000 : p < -0x2000 ? -0x2000 : p;
}

s32 Sp04_NicelyExchage(PlWork* u) {
    switch (stepL(u)) {
    case 0:
        if (u->weapon_in_hand == 1) return 1;
        stepL(u) = 1;
        weapon_mot(u, 0, 8);
        return 0;
    case 1:
        PlMotMoveAll(u);
        if (PlTime2CkU(u, 1.0f)) swap_to_gun(u);
        return upper_end(u) ? 1 : 0;
    default: return 0;
    }
}

// ---- attack tables ----------------------------------------------------------------------------

namespace {
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 3, 4, 0, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp04_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp04_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp04B_Atck_Mshl_Dat = atck_mshl_table();
// The cannon: every row the whole-body shot, row 4 the aimed special (the act stays).
const PlAtckTable Sp04S_Atck_Mshl_Dat = atck_row(atck_fill(whole(49, 0)), 4, {-1, 0x3, -2, 0, 51, 0});
const PlAtckTable Sp04_Atck_Sshl_Dat = atck_fill(whole(50, 0));

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp04U_jmp_tbl[16] = {FU, sp04U_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
const PlActFn Sp04L_jmp_tbl[16] = {sp04L_atck_norm, sp04L_atck_mshl, sp04L_atck_sshl, sp04L_nicely,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------

const f32 sp04_calc_pos[14][4] = {
    {-1.8333f, 0.712f, -0.2828f, 0}, {-1.6696f, 0.712f, 2.1951f, 0},  {-0.1579f, 0.712f, -1.0243f, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                    {-2.0665f, 0.4681f, 0.9069f, 0}, {-1.2109f, 0.4681f, 3.5112f, 0},
    {-0.1579f, 0.4681f, -0.2297f, 0}, {0, 0, 0, 0},                   {0, 0, 0, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},
};
const f32 sp04b_calc_pos[14][4] = {
    {-2.0157f, 1.823f, -0.9172f, 0},  {-2.0139f, 1.823f, 2.1514f, 0},  {0.0085f, 1.823f, -1.6248f, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {-2.0157f, 1.2264f, -0.2315f, 0}, {-2.0139f, 0.5192f, 3.5635f, 0},
    {0.2438f, 1.8687f, 0.0775f, 0},   {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},
};
const f32 sp04s_calc_pos[14][4] = {
    {-0.6728f, 1.4978f, 0.3294f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0}, {-0.6728f, 1.4978f, 0.3294f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 holds the melee motions (file 2), group 3 the weapons' (file 3),
// each entry's index its own number; the machine gun's shots loop.

namespace {

constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 aim_l, u8 camera) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, 0, camera, 0);
    e.aim_l = aim_l;
    return e;
}
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0, bool loop = false) {
    PlMotEntry e = mot_entry(3, i, kNoHit, weapon, 0, 0, 0);
    e.aim_u = aim;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    return e;
}
constexpr PlMotEntry kUnused = m3(0, kKeep);

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0, 0),   // change-over
    m2(1, kNoHit, kKeep, 0, 0),   // change-over of the boosting strike
    m2(2, kNoHit, kKeep, 0, 0),   // approach
    m2(3, 48, 0, 0, 0),           // two-hit combo
    m2(4, 49, 0, 1, 3),
    m2(5, 50, kKeep, 2, 5),       // step combo
    m2(6, 51, kKeep, 0, 0),
    m2(7, 52, 0, 1, 1),           // jumping hit
    m2(8, kNoHit, kKeep, 0, 0),   // unused
    m2(9, 22, 0, 1, 0),           // reverse combo
    m2(10, 55, 0, 0, 2),
    m2(11, 56, 0, 1, 6),          // boosting strike
};
#define GUN_ENTRIES(loop)                                                                         \
    m3(0, kKeep), m3(1, kKeep), m3(2, kKeep), m3(3, kKeep),   /* draws and raises */              \
        m3(4, 1, 0x80), m3(5, 1, 0x81), m3(6, 1, 0x82),       /* aimed pose */                    \
        m3(7, 1, 0x80, loop), m3(8, 1, 0x81, loop), m3(9, 1, 0x82, loop),                           \
        m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2),   /* boosting aimed pose */            \
        m3(13, 1, 0xc0, loop), m3(14, 1, 0xc1, loop), m3(15, 1, 0xc2, loop)
const PlMotEntry plmot_tbl03[] = {
    GUN_ENTRIES(true),
    m3(16, kKeep),                                   // cracker throw
    m3(17, kKeep), m3(18, kKeep), m3(19, kKeep), m3(20, kKeep),   // pod: open, launch, reload, launch
    m3(21, kKeep), m3(22, kKeep), m3(23, kKeep), m3(24, kKeep),   // the same with the gun in hand
};
const PlMotEntry plmot_tbl03B[] = {GUN_ENTRIES(false), m3(16, kKeep)};
#undef GUN_ENTRIES
// The cannon: draws 0 and 1, its aim pose and shot 4 and 5, the special's 6
// and 7 (file 3 from 32), the cracker throw.
constexpr PlMotEntry m3s(u8 i) { return mot_entry(3, u8(32 + i), kNoHit, kKeep, 0, 0, 0); }
const PlMotEntry plmot_tbl03S[] = {
    m3s(0), m3s(1), kUnused, kUnused, m3s(4), m3s(5), m3s(6), m3s(7), kUnused, kUnused, kUnused,
    kUnused, kUnused, kUnused, kUnused, kUnused, m3(16, kKeep),
};

}  // namespace

const PlMotGroupTbl Sp04_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
const PlMotGroupTbl Sp04B_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03B), {nullptr, 0}}};
const PlMotGroupTbl Sp04S_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03S), {nullptr, 0}}};
