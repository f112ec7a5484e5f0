// Space mech type 0x0a: the slot tables, the attack tables, the six melee
// families of lower slot 0 (the part moved between the hands through
// `part_hold`; the third hit of the combo spins the body), the beam rifle of
// slot 1 and the spinning part of lower slot 2 (both shared with type 0x09,
// unit/space/sp_hand.*) and the motion lists.
#include <iterator>

#include "engine/trace.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_motion.h"
#include "unit/pl_input.h"
#include "unit/pl_se.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_hand.h"
#include "unit/space/sp_type.h"

using namespace sptype;
using namespace sphand;

namespace {

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;
// The spin of the combo's third hit: its budget and its step per frame.
constexpr f32 kSpinBudget = 65536.0f, kSpinStep = 4096.0f;

constexpr HandType kType0a = {"sp0a", false, 16, 16, true, false};

void upper_mot(PlWork* u, s32 m, s32 blend) { PlMotSetUpper(u, MOT_MELEE, m, blend, 0.0f); }
void speed_set(PlWork* u, f32 v, f32 a) {
    u->obj.speed = v;
    u->obj.accel = a;
}
bool advance(PlWork* u) { return PlMotMoveAll(u) != 0; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
s16 lower_window(PlWork* u, f32 from, f32 to, s32 selector = 0x81) {
    return s16(PlComboSwCk(u, selector, from, to, kCmdMelee));
}
void end_ready(PlWork* u, s32 blend) {
    hold(u, kHoldReady);
    end_whole(u, blend);
}
// A change-over update of the families that play it on both channels:
// steer, coast, advance; the saber out at upper 5 held `h` (h < 0: not
// here); true once the upper channel's motion ended.
bool xchg_all(PlWork* u, s8 h) {
    SpPlMoveVector(u, 0, 1);
    coast(u);
    PlMotMoveAll(u);
    if (h >= 0 && !upper_ended(u) && PlTime2CkU(u, 5.0f)) stow(u, h);
    return upper_ended(u);
}
// The same on the upper channel only.
bool xchg_upper(PlWork* u, s8 h) {
    SpPlMoveVector(u, 0, 1);
    coast(u);
    const s32 s = PlMotMoveUpper(u);
    if (!s && PlTime2CkU(u, 5.0f)) stow(u, h);
    return s != 0;
}
// The turn's timer and steering: true when turned or out of time.
bool turn_done(PlWork* u) {
    u->act_timer -= rate(u);
    return SpPlMoveVector(u, 0, 1) != 0 || u->act_timer < 0.0f;
}
// The dash toward the target: true within reach or out of time.
bool dash_done(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    u->act_timer -= rate(u);
    return reached(u, kReach) || u->act_timer < 0.0f;
}
// A hit steering ahead: true when its motion ended (and the attack with it).
bool strike(PlWork* u, s32 blend) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (!advance(u)) return false;
    end_ready(u, blend);
    return true;
}
void turn_start(PlWork* u, s32 mot, s32 blend) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, mot, blend);
}

// ---- atck_norm00: three hits, the third a spin
void norm00_first(PlWork* u, s32 blend) {
    stepL(u) = 4;
    combo(u) = 0;
    speed_set(u, 0.96f, 0.0f);
    melee_mot(u, 3, blend);
}
void norm00_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldReady);
    if (reached(u, kReach)) {
        norm00_first(u, 4);
        face_front(u);
    } else {
        turn_start(u, 3, 3);
    }
}
void norm00_xchg(PlWork* u) {
    if (!xchg_all(u, kHoldReady)) return;
    switch (SpTargetLength(u, kReach)) {
    case 2: turn_start(u, 3, 3); break;
    case 1:
        norm00_first(u, 4);
        face_front(u);
        break;
    default: end_ready(u, 4); break;
    }
}
void norm00_turn(PlWork* u) {
    if (turn_done(u)) {
        face_front(u);
        if (reached(u, kReach)) norm00_first(u, 4);
        else dash_start(u, 3);
    }
    coast(u);
}
void norm00_dash(PlWork* u) {
    if (u->mot_l.key_time <= 4.0f) PlMotMoveAll(u);
    if (!dash_done(u)) return;
    stepL(u) = 4;
    combo(u) = 0;
    speed_set(u, 0.96f, 0.0f);
    thrust(u, 7, 0, 0);
}
void norm00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 4.0f, 13.0f));
    if (strike(u, 3)) return;
    if (PlTime2CkL(u, 12.0f)) u->obj.accel = -0.041739129f;
    if (PlTime2CkL(u, 19.0f) && combo(u)) {
        stepL(u) = 5;
        combo(u) = 0;
        speed_set(u, 0.96f, -0.03f);
        hold(u, kHoldReady);
        melee_mot(u, 4, 0);
    }
}
void norm00_move(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 3.0f, 13.0f));
    if (strike(u, 3)) return;
    if (PlTime2CkL(u, 19.0f) && combo(u)) {
        stepL(u) = 6;
        u->act_timer = kSpinBudget;
        combo(u) = 0;
        speed_set(u, 0.96f, -0.03f);
        melee_mot(u, 5, 0);
    }
}
// The third hit spins the body about its up axis over frames 1 to 16 until
// the budget runs out.
void norm00_term(PlWork* u) {
    SpPlMoveVector(u, 0, 2);
    coast(u);
    const bool end = advance(u);
    if (u->mot_l.key_time <= 16.0f) {
        const f32 step = kSpinStep * rate(u);
        u->act_timer -= step;
        const s32 turn = u->act_timer > 0.0f ? s32(step) : s32(-u->act_timer);
        SpPlTurnAY(u, turn);
        KX_TRACE("sp0a spin slot %d step %d left %.1f", u->cfg.slot, turn, double(u->act_timer));
    }
    if (end) end_ready(u, 3);
}

// ---- atck_jump00: three hits
void jump00_first(PlWork* u, s32 blend, bool high) {
    stepL(u) = 4;
    combo(u) = 0;
    speed_set(u, 0.96f, -0.03f);
    if (high) hold(u, kHoldHigh);
    melee_mot(u, 6, blend);
}
void jump00_turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    hold(u, kHoldReady);
    PlMotSetAll(u, MOT_COMMON, 1, 3, 59.0f);
}
void jump00_init(PlWork* u) {
    melee_start(u);
    if (u->weapon_in_hand == 1) {
        stepL(u) = 1;
        upper_mot(u, 1, 2);
    } else if (reached(u, kReach)) {
        jump00_first(u, 4, true);
        face_front(u);
    } else {
        jump00_turn_start(u);
    }
}
void jump00_xchg(PlWork* u) {
    if (!xchg_all(u, -1)) return;
    stow(u, held(u));
    CpSnd_pl_vo(&u->obj, 4);
    switch (SpTargetLength(u, kReach)) {
    case 2: jump00_turn_start(u); break;
    case 1:
        jump00_first(u, 4, true);
        face_front(u);
        break;
    default: end_ready(u, 4); break;
    }
}
void jump00_turn(PlWork* u) {
    PlMotMoveAll(u);
    if (turn_done(u)) {
        face_front(u);
        if (reached(u, kReach)) jump00_first(u, 4, false);
        else dash_start(u, 3);
    }
    coast(u);
}
void jump00_dash(PlWork* u) {
    PlMotMoveAll(u);
    if (!dash_done(u)) return;
    jump00_first(u, 0, true);
    thrust(u, 7, 0, 0);
}
void jump00_main(PlWork* u) {
    combo(u) = s16(combo(u) + lower_window(u, 3.0f, 13.0f));
    if (strike(u, 4)) return;
    if (PlTime2CkL(u, 19.0f) && combo(u)) {
        stepL(u) = 5;
        combo(u) = 0;
        speed_set(u, 0.96f, -0.03f);
        melee_mot(u, 7, 0);
    }
}
void jump00_move(PlWork* u) {
    combo(u) = s16(combo(u) + lower_window(u, 7.0f, 17.0f));
    if (strike(u, 4)) return;
    if (PlTime2CkL(u, 21.0f) && combo(u)) {
        stepL(u) = 6;
        speed_set(u, 1.0f, -0.03f);
        melee_mot(u, 8, 0);
    }
}
void jump00_term(PlWork* u) { strike(u, 4); }

// ---- atck_step00: the step attack and its second hit
void step00_first(PlWork* u) {
    stepL(u) = 4;
    combo(u) = 0;
    speed_set(u, 1.0f, -0.03125f);
}
void step00_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldHigh);
    if (reached(u, kReach)) {
        step00_first(u);
        melee_mot(u, 9, 2);
    } else {
        turn_start(u, 9, 2);
    }
}
void step00_xchg(PlWork* u) {
    if (!xchg_upper(u, kHoldHigh)) return;
    hold(u, kHoldHigh);
    switch (SpTargetLength(u, kReach)) {
    case 2: turn_start(u, 9, 2); break;
    case 1:
        step00_first(u);
        melee_mot(u, 9, 2);
        break;
    default: end_ready(u, 4); break;
    }
}
void step00_turn(PlWork* u) {
    if (u->mot_l.key_time < 4.0f) PlMotMoveAll(u);
    if (turn_done(u)) {
        if (reached(u, kReach)) {
            step00_first(u);
            melee_mot(u, 9, 2);
        } else {
            dash_start(u, 3);
            face_front(u);
        }
    }
    coast(u);
}
void step00_dash(PlWork* u) {
    if (u->mot_l.key_time < 4.0f) PlMotMoveAll(u);
    if (!dash_done(u)) return;
    step00_first(u);
    thrust(u, 7, 0, 0);
}
void step00_main(PlWork* u) {
    combo(u) = s16(combo(u) + lower_window(u, 10.0f, 30.0f));
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (advance(u)) {
        end_whole(u, 15);
        return;
    }
    if (PlTime2CkL(u, 22.0f)) speed_set(u, 1.0f, -0.03125f);
    if (PlTime2CkL(u, 35.0f) && combo(u)) {
        stepL(u) = 5;
        speed_set(u, 1.6f, -0.05f);
        melee_mot(u, 15, 9);
        return;
    }
    if (PlTime2CkL(u, 62.0f)) hold(u, kHoldReady);
}
void step00_term(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (advance(u)) {
        end_whole(u, 15);
        return;
    }
    if (PlTime2CkL(u, 43.0f)) hold(u, kHoldReady);
}

// ---- atck_step01: a single hit, no dash
void step01_hit(PlWork* u) {
    stepL(u) = 3;
    speed_set(u, 1.0f, 0.0f);
    face_front(u);
}
void step01_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldHigh);
    melee_mot(u, 10, 4);
    if (reached(u, kReach)) {
        step01_hit(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
}
void step01_xchg(PlWork* u) {
    if (!xchg_all(u, kHoldReady)) return;
    hold(u, kHoldHigh);
    switch (SpTargetLength(u, kReach)) {
    case 2: turn_start(u, 10, 4); break;
    case 1:
        step01_hit(u);
        melee_mot(u, 10, 4);
        break;
    default: end_ready(u, 4); break;
    }
}
void step01_turn(PlWork* u) {
    PlMotMoveAll(u);
    if (turn_done(u)) {
        step01_hit(u);
        melee_mot(u, 10, 4);
    }
    coast(u);
}
void step01_main(PlWork* u) {
    if (strike(u, 15)) return;
    if (PlTime2CkL(u, 34.0f)) brake(u, 25.0f);
    if (PlTime2CkL(u, 56.0f)) hold(u, kHoldReady);
}

// ---- atck_revs00: the lunge (motion 14 from the init, held through the turn)
void revs00_lunge(PlWork* u, s32 blend) {
    stepL(u) = 3;
    speed_set(u, 2.3f, 0.0f);
    face_front(u);
    melee_mot(u, 14, blend);
}
void revs00_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldHigh);
    if (!u->lock_target) revs00_lunge(u, 0);
    else turn_start(u, 14, 32);
}
void revs00_xchg(PlWork* u) {
    if (!xchg_upper(u, kHoldHigh)) return;
    if (reached(u, kReach)) revs00_lunge(u, 4);
    else turn_start(u, 14, 32);
}
void revs00_turn(PlWork* u) {
    if (u->mot_l.blend != 0) PlMotMoveAll(u);
    if (turn_done(u)) {
        revs00_lunge(u, 0);
        thrust(u, 7, 0, 7);
    }
    coast(u);
}
void revs00_main(PlWork* u) {
    coast(u);
    PlMotMoveAll(u);
    if (upper_ended(u)) {
        end_ready(u, 3);
        return;
    }
    if (PlTime2CkL(u, 40.0f)) brake(u, 13.0f);
}

// ---- atck_boost00: the boosting charge (no change-over)
constexpr f32 kChargeHold = 20.0f;
void boost00_init(PlWork* u) {
    thrust(u, 7, 0, 0);
    u->obj.given_hit = 0;
    if (u->weapon_in_hand == 0) hold(u, kHoldReady);
    stepL(u) = 1;
    u->act_timer = kTurnTime;
    brake(u, 64.0f);
    melee_mot(u, 11, 4);
}
void boost00_turn(PlWork* u) {
    if (u->mot_l.key_time < kChargeHold) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 2, 1) != 0 || u->act_timer <= 0.0f) {
        stepL(u) = 2;
        u->act_timer = 30.0f;
        speed_set(u, 2.0f, 0.0f);
        u->match_roll = 1;
        face_front(u);
    }
    coast(u);
}
void boost00_dash(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (u->mot_l.key_time < kChargeHold) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (!reached(u, 43.0f) && u->act_timer > 0.0f) return;
    stepL(u) = 3;
    combo(u) = 0;
    u->act_timer = 8.0f;
}
// The charge holds at lower 20 for up to 8 frames; a landed hit stops it
// dead, and with a counted press goes on to the second hit, else recoils.
void boost00_main(PlWork* u) {
    if (u->weapon_in_hand == 0) combo(u) = s16(combo(u) + lower_window(u, 3.0f, 23.0f, 1));
    coast(u);
    if (u->obj.given_hit) {
        u->obj.speed = u->obj.accel = 0.0f;
        u->act_timer = 0.0f;
    }
    if (u->mot_l.key_time >= kChargeHold && u->act_timer > 0.0f) {
        u->act_timer -= rate(u);
        return;
    }
    if (advance(u)) {
        end_ready(u, 3);
        return;
    }
    if (!PlTime2CkL(u, 22.0f)) return;
    if (u->obj.given_hit && combo(u)) {
        stepL(u) = 4;
        speed_set(u, 1.0f, -0.03125f);
        melee_mot(u, 12, 3);
    } else if (u->obj.given_hit) {
        stepL(u) = 5;
        speed_set(u, 0.0f, 0.0f);
        melee_mot(u, 13, 3);
    } else {
        u->obj.accel = -0.074074075f;
    }
}
void boost00_atck(PlWork* u) { strike(u, 3); }
// The recoil: backwards at 1.04 from lower 3.
void boost00_term(PlWork* u) {
    coast(u);
    if (advance(u)) {
        end_ready(u, 3);
        return;
    }
    if (PlTime2CkL(u, 3.0f)) u->obj.speed = -1.04f;
    if (PlTime2CkL(u, 26.0f)) u->obj.speed = -u->obj.speed / 32.0f;
}

const Step atck_norm00_jmp[] = {norm00_init, norm00_xchg, norm00_turn, norm00_dash, norm00_main, norm00_move, norm00_term};
const Step atck_jump00_jmp[] = {jump00_init, jump00_xchg, jump00_turn, jump00_dash, jump00_main, jump00_move, jump00_term};
const Step atck_step00_jmp[] = {step00_init, step00_xchg, step00_turn, step00_dash, step00_main, step00_term};
const Step atck_step01_jmp[] = {step01_init, step01_xchg, step01_turn, step01_main};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, revs00_main};
const Step atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_dash, boost00_main, boost00_atck, boost00_term};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_step01(PlWork* u) { run_held(u, atck_step01_jmp, "atck_step01"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step01, atck_revs00, atck_boost00};

void sp0aL_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the beam rifle and the spinning part ------------------------------------------------------

void norm_mshl(PlWork* u) { rifle_upper(u, kType0a, false); }
void bost_mshl(PlWork* u) { rifle_upper(u, kType0a, true); }
void turn_mshl(PlWork* u) { rifle_turn(u, kType0a); }
const Step atck_mshlU_jmp[] = {norm_mshl, bost_mshl, norm_mshl};
const Step atck_mshlL_jmp[] = {turn_mshl, turn_mshl, turn_mshl};
void sp0aU_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, u->act_u.action, "atck_mshlU"); }
void sp0aL_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, u->act_l.action, "atck_mshlL"); }
void sp0aL_atck_sshl(PlWork* u) { spin_sub(u, kType0a); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// The lower action by situation: the three-hit combo (0 to 2, 5, 9, 10), the
// jumping attack (3, 13), the step attack (11), the single hit (8, 12), the
// lunge (6), the boosting charge (7); none in 4.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp0a_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp0a_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp0a_Atck_Sshl_Dat = atck_row(atck_fill(whole(50, 0)), 4, kAtckNone);

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp0aU_jmp_tbl[16] = {FU, sp0aU_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
const PlActFn Sp0aL_jmp_tbl[16] = {sp0aL_atck_norm, sp0aL_atck_mshl, sp0aL_atck_sshl, FL,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 the melee motions (file 2, the entry's number as index), group 3
// type 0x09's weapon list; the groups 0 and 1 are the common lists.

namespace {

// A melee entry: hit set, weapon in hand, lower aim byte, camera.
constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 aim_l, u8 camera, u8 ang = 0) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, 2, camera, 0);
    e.aim_l = aim_l;
    e.floor_mode = 6;
    e.ang_norm = ang;
    return e;
}

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0, 0),   // change-over
    m2(1, kNoHit, 0, 0, 0),       // change-over of the jumping attack
    m2(2, kNoHit, 0, 0, 0),       // not started here
    m2(3, 48, 0, 0, 0),           // the combo's first hit
    m2(4, 49, 0, 1, 0),           // second hit
    m2(5, 50, 0, 2, 1),           // third hit, the spin
    m2(6, 62, 0, 0, 1, 3),        // jumping attack: first hit
    m2(7, 28, 0, 0, 1),           // second hit
    m2(8, 29, 0, 1, 1),           // third hit
    m2(9, 57, 0, 0, 5),           // step attack: first hit
    m2(10, 53, 0, 0, 8),          // single hit
    m2(11, 22, kKeep, 0, 1),      // boosting charge
    m2(12, 55, kKeep, 1, 1),      // its second hit
    m2(13, kNoHit, kKeep, 0, 1),  // its recoil
    m2(14, 59, kKeep, 1, 0),      // lunge
    m2(15, 58, kKeep, 1, 5),      // step attack: second hit
    m2(16, 24, kKeep, 0, 6),      // the spinning part
    m2(17, kNoHit, kKeep, 0, 0),  // end of the spin
};

}  // namespace

const PlMotGroupTbl Sp0a_Mot_Tbl = {
    {Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(sphand::weapon_list), {nullptr, 0}}};
