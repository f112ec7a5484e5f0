// Space mech type 0x09: the slot tables, the attack tables, the five melee
// families of lower slot 0 (the change-over from the gun on the upper channel
// only, the held part placed through `part_hold`), the beam rifle of slot 1
// and the spinning part of lower slot 2 (both shared with type 0x0a,
// unit/space/sp_hand.*), the motion lists and the hand pivots.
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

constexpr HandType kType09 = {"sp09", true, 8, 8, false, true};

void upper_mot(PlWork* u, s32 m, s32 blend) { PlMotSetUpper(u, MOT_MELEE, m, blend, 0.0f); }
// The lunge of a hit: 1.0, to rest after 32 updates.
void hit_speed(PlWork* u) { lunge(u, 1.0f); }
void speed_on(PlWork* u, f32 s) {
    u->obj.speed = s;
    u->obj.accel = 0.0f;
}
bool advance(PlWork* u) { return PlMotMoveAll(u) != 0; }
// The motion advanced only up to lower frame 4 (the approach pose held).
void advance_below4(PlWork* u) {
    if (u->mot_l.key_time < 4.0f) PlMotMoveAll(u);
}
s16 lower_window(PlWork* u, f32 from, f32 to) { return s16(PlComboSwCk(u, 0x81, from, to, kCmdMelee)); }

// One update of a change-over from the gun (upper channel only): steer
// toward the target and coast; the saber comes out at upper 5 held `h`
// (h < 0: at the end instead); true once the change-over motion ended.
bool xchg_step(PlWork* u, s8 h) {
    SpPlMoveVector(u, 0, 1);
    coast(u);
    const s32 s = PlMotMoveUpper(u);
    if (!s && h >= 0 && PlTime2CkU(u, 5.0f)) stow(u, h);
    return s != 0;
}
// A turn step: the time runs, steer and coast; true when turned or out of time.
bool turn_step(PlWork* u) {
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 0, 1) != 0;
    coast(u);
    return done || u->act_timer < 0.0f;
}
// A hit step steering ahead: true (the whole body handed back with `blend`) when the motion ended.
bool strike(PlWork* u, s8 blend, s8 hold_at_end = kHoldReady) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (!advance(u)) return false;
    hold(u, hold_at_end);
    end_whole(u, blend);
    return true;
}

// ---- atck_norm00: the three-hit combo (motion 3 holds at lower 4 until the first hit)
void norm00_first(PlWork* u) {
    stepL(u) = 4;
    combo(u) = 0;
    speed_on(u, 1.0f);
}
void norm00_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldReady);
    if (reached(u, kReach)) {
        norm00_first(u);
        face_front(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 3, 0);
}
void norm00_xchg(PlWork* u) {
    if (!xchg_step(u, kHoldReady)) return;
    thrust(u, 7, 0, 0);
    hold(u, kHoldReady);
    switch (SpTargetLength(u, kReach)) {
    case 0: end_whole(u, 9); return;
    case 1:
        norm00_first(u);
        face_front(u);
        break;
    default:
        stepL(u) = 2;
        u->act_timer = kTurnTime;
        break;
    }
    melee_mot(u, 3, 0);
}
void norm00_turn(PlWork* u) {
    advance_below4(u);
    if (!turn_step(u)) return;
    face_front(u);
    if (reached(u, kReach)) {
        stepL(u) = 4;
        combo(u) = 0;
        hit_speed(u);
    } else {
        dash_start(u, 3);
    }
}
void norm00_dash(PlWork* u) {
    advance_below4(u);
    SpPlMoveVector(u, 0, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, kReach) && !(u->act_timer < 0.0f)) return;
    norm00_first(u);
    thrust(u, 7, 0, 0);
}
void norm00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 5.0f, 14.0f));
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 12.0f)) u->obj.accel = -1.0f / 23.0f;
    if (end) {
        hold(u, kHoldReady);
        end_whole(u, 3);
    } else if (PlTime2CkL(u, 19.0f) && combo(u)) {
        stepL(u) = 5;
        combo(u) = 0;
        hit_speed(u);
        hold(u, kHoldReady);
        melee_mot(u, 4, 3);
    }
}
void norm00_move(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 8.0f, 17.0f));
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 7.0f)) hold(u, kHoldHigh);
    if (PlTime2CkL(u, 41.0f)) hold(u, kHoldReady);
    if (end) {
        hold(u, kHoldReady);
        end_whole(u, 5);
    } else if (PlTime2CkL(u, 19.0f) && combo(u)) {
        stepL(u) = 6;
        hit_speed(u);
        melee_mot(u, 5, 3);
    }
}
void norm00_term(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 45.0f)) hold(u, kHoldReady);
    if (end) {
        hold(u, kHoldReady);
        end_whole(u, 9);
    }
}

// ---- atck_jump00: the two-hit jumping attack
void jump00_strike(PlWork* u, s32 blend) {
    stepL(u) = 4;
    combo(u) = 0;
    hit_speed(u);
    hold(u, kHoldHigh);
    face_front(u);
    melee_mot(u, 6, blend);
}
void jump00_turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    hold(u, kHoldReady);
    PlMotSetAll(u, MOT_COMMON, 1, 8, 59.0f);
}
void jump00_init(PlWork* u) {
    melee_start(u);
    if (u->weapon_in_hand == 1) {
        stepL(u) = 1;
        upper_mot(u, 1, 2);
    } else if (reached(u, kReach)) {
        jump00_strike(u, 4);
    } else {
        jump00_turn_start(u);
    }
}
void jump00_xchg(PlWork* u) {
    if (!xchg_step(u, -1)) return;
    stow(u, held(u));
    CpSnd_pl_vo(&u->obj, 4);
    switch (SpTargetLength(u, kReach)) {
    case 0:
        hold(u, kHoldReady);
        end_whole(u, 9);
        break;
    case 1: jump00_strike(u, 4); break;
    default: jump00_turn_start(u); break;
    }
}
void jump00_turn(PlWork* u) {
    PlMotMoveAll(u);
    if (!turn_step(u)) return;
    face_front(u);
    if (reached(u, kReach)) {
        stepL(u) = 4;
        combo(u) = 0;
        hit_speed(u);
        melee_mot(u, 6, 4);
    } else {
        dash_start(u, 3);
    }
}
void jump00_dash(PlWork* u) {
    if (!dash_tick(u, kReach)) return;
    stepL(u) = 4;
    combo(u) = 0;
    hit_speed(u);
    hold(u, kHoldHigh);
    melee_mot(u, 6, 0);
}
void jump00_main(PlWork* u) {
    combo(u) = s16(combo(u) + lower_window(u, 5.0f, 15.0f));
    if (strike(u, 4)) return;
    if (PlTime2CkL(u, 18.0f) && combo(u)) {
        stepL(u) = 5;
        hit_speed(u);
        melee_mot(u, 7, 11);
    }
}
void jump00_term(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 34.0f)) hold(u, kHoldReady);
    if (end) {
        hold(u, kHoldReady);
        end_whole(u, 3);
    }
}

// ---- atck_step00: the stepping attack (motion 8 held at lower 4 through turn and dash)
void step00_main_start(PlWork* u) {
    stepL(u) = 4;
    hit_speed(u);
}
void step00_init(PlWork* u) {
    melee_start(u);
    if (rifle_first(u, 0)) return;
    hold(u, kHoldHigh);
    if (reached(u, kReach)) {
        step00_main_start(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 8, 2);
}
void step00_xchg(PlWork* u) {
    if (!xchg_step(u, kHoldHigh)) return;
    hold(u, kHoldHigh);
    switch (SpTargetLength(u, kReach)) {
    case 0:
        hold(u, kHoldReady);
        end_whole(u, 9);
        return;
    case 1: step00_main_start(u); break;
    default:
        stepL(u) = 2;
        u->act_timer = kTurnTime;
        break;
    }
    melee_mot(u, 8, 2);
}
void step00_turn(PlWork* u) {
    advance_below4(u);
    if (!turn_step(u)) return;
    dash_start(u, 3);
    face_front(u);
}
void step00_dash(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    advance_below4(u);
    u->act_timer -= rate(u);
    if (!reached(u, kReach) && !(u->act_timer < 0.0f)) return;
    step00_main_start(u);
    thrust(u, 7, 0, 0);
}
void step00_main(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 62.0f)) hold(u, kHoldReady);
    if (PlTime2CkL(u, 22.0f)) hit_speed(u);
    if (end) end_whole(u, 15);
}

// ---- atck_step01: the second stepping attack (motion 9 throughout)
void step01_turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 9, 2);
}
void step01_init(PlWork* u) {
    u->obj.given_hit = 0;
    brake(u, 64.0f);
    coast(u);
    if (rifle_first(u, 0)) return;
    thrust(u, 7, 0, 0);
    hold(u, kHoldHigh);
    step01_turn_start(u);
}
void step01_xchg(PlWork* u) {
    if (!xchg_step(u, kHoldHigh)) return;
    thrust(u, 7, 0, 0);
    hold(u, kHoldHigh);
    if (!u->lock_target) {
        hold(u, kHoldReady);
        face_front(u);
        end_whole(u, 9);
        return;
    }
    step01_turn_start(u);
}
void step01_turn(PlWork* u) {
    PlMotMoveAll(u);
    if (!turn_step(u)) return;
    stepL(u) = 3;
    speed_on(u, 1.0f);
    face_front(u);
}
void step01_main(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    const bool end = advance(u);
    if (PlTime2CkL(u, 34.0f)) brake(u, 25.0f);
    if (PlTime2CkL(u, 56.0f)) hold(u, kHoldReady);
    if (!end) return;
    hold(u, kHoldReady);
    u->obj.speed = u->obj.accel = 0.0f;
    end_whole(u, 15);
}

// ---- atck_boost00: the boosting rush (motion 11 from the gun holds the change-over)
void boost00_init(PlWork* u) {
    stepL(u) = 1;
    u->act_timer = kTurnTime;
    brake(u, 64.0f);
    hold(u, kHoldSecond);
    u->obj.given_hit = 0;
    thrust(u, 7, 0, 7);
    coast(u);
    melee_mot(u, u->weapon_in_hand == 1 ? 11 : 10, 2);
}
// The motion advanced only below upper 9; from the gun the saber comes out at upper 6.
void boost00_advance(PlWork* u) {
    if (!(u->mot_u.key_time < 9.0f)) return;
    PlMotMoveAll(u);
    if (u->weapon_in_hand == 1 && PlTime2CkU(u, 6.0f)) {
        stow(u, kHoldSecond);
        CpSnd_pl_vo(&u->obj, 4);
    }
}
void boost00_turn(PlWork* u) {
    boost00_advance(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 2, 1) != 0;
    coast(u);
    if (!(done || u->act_timer < 0.0f) || u->mot_u.key_time < 6.0f) return;
    stepL(u) = 2;
    speed_on(u, 2.3f);
    u->match_roll = 1;
    face_front(u);
}
void boost00_dash(PlWork* u) {
    boost00_advance(u);
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, kReach) && !(u->act_timer < 0.0f)) return;
    stepL(u) = 3;
    combo(u) = 0;
    u->obj.speed = 2.3f;
    thrust(u, 7, 0, 0);
}
void boost00_main(PlWork* u) {
    coast(u);
    PlMotMoveAll(u);
    if (PlTime2CkL(u, 40.0f)) brake(u, 13.0f);
    if (u->mot_u.status == 0) return;
    hold(u, kHoldReady);
    end_whole(u, 15);
}

const Step atck_norm00_jmp[] = {norm00_init, norm00_xchg, norm00_turn, norm00_dash, norm00_main, norm00_move, norm00_term};
const Step atck_jump00_jmp[] = {jump00_init, jump00_xchg, jump00_turn, jump00_dash, jump00_main, jump00_term};
const Step atck_step00_jmp[] = {step00_init, step00_xchg, step00_turn, step00_dash, step00_main};
const Step atck_step01_jmp[] = {step01_init, step01_xchg, step01_turn, step01_main};
const Step atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_step01(PlWork* u) { run_held(u, atck_step01_jmp, "atck_step01"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step01, atck_boost00};

void sp09L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the beam rifle and the spinning part ------------------------------------------------------

void norm_mshl(PlWork* u) { rifle_upper(u, kType09, false); }
void bost_mshl(PlWork* u) { rifle_upper(u, kType09, true); }
void turn_mshl(PlWork* u) { rifle_turn(u, kType09); }
const Step atck_mshlU_jmp[] = {norm_mshl, bost_mshl, norm_mshl};
const Step atck_mshlL_jmp[] = {norm_mshl, norm_mshl, turn_mshl};
void sp09U_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, u->act_u.action, "atck_mshlU"); }
void sp09L_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, u->act_l.action, "atck_mshlL"); }
void sp09L_atck_sshl(PlWork* u) { spin_sub(u, kType09); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// The lower action by situation: the three-hit combo (0 to 2, 5, 9, 10), the
// jumping attack (3, 13), the step attacks (6, 11 and 8, 12), the boosting
// rush (7); none in 4.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 2, 4, 3, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp09_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp09_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp09_Atck_Sshl_Dat = atck_row(atck_fill(whole(50, 0)), 4, kAtckNone);

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp09U_jmp_tbl[16] = {FU, sp09U_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
const PlActFn Sp09L_jmp_tbl[16] = {sp09L_atck_norm, sp09L_atck_mshl, sp09L_atck_sshl, FL,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------
// Rows 0 to 2 the aim variants, 7 to 9 the boosting forms. Type 0x0a's
// pivots are the same points: its rows of `SpShotCalcPtr` name this table.

const f32 sp09_calc_pos[14][4] = {
    {-2.3223f, -0.6974f, -0.3931f, 0}, {-2.4457f, 1.5534f, 2.8208f, 0}, {-2.3637f, 1.7111f, 0.4131f, 0},
    {0, 0, 0, 0},                      {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                      {-2.1531f, -1.7296f, 0.385f, 0}, {0.1669f, -2.1534f, 5.4075f, 0},
    {-4.1189f, -0.203f, 0.3446f, 0},   {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                      {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 the melee motions (file 2), group 3 the weapon's (file 3), each
// entry's index its own number; the groups 0 and 1 are the common lists.

namespace {

constexpr s8 kGuard = 2;
// A melee entry: hit set, weapon in hand, lower aim byte, camera.
constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 aim_l, u8 camera) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, kGuard, camera, 0);
    e.aim_l = aim_l;
    e.floor_mode = 6;
    return e;
}
// An entry no step of the type starts.
constexpr PlMotEntry m_empty() {
    PlMotEntry e = mot_entry(0, 0, kNoHit, kKeep, -1, 0, 0);
    e.mirror_u = e.mirror_l = -1;
    e.hand_l = e.hand_r = 0xff;
    return e;
}

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0, 0),   // change-over
    m2(1, kNoHit, 0, 0, 0),       // change-over of the jumping attack
    m2(2, kNoHit, 0, 0, 0),       // not used in space
    m2(3, 48, 0, 0, 0),           // approach and first hit
    m2(4, 49, 0, 1, 0),           // second hit
    m2(5, 50, 0, 2, 1),           // third hit
    m2(6, 51, 0, 0, 1),           // jumping hit
    m2(7, 57, 0, 1, 1),           // jumping follow-up
    m2(8, 52, 0, 0, 2),           // step attack
    m2(9, 53, 0, 0, 5),           // second step attack
    m2(10, 54, kKeep, 0, 6),      // boost attack, saber ready
    m2(11, 55, kKeep, 0, 6),      // boost attack from the gun
    m_empty(), m_empty(), m_empty(), m_empty(),
    [] {                          // the spinning part
        PlMotEntry e = m2(16, 24, kKeep, 0, 0);
        e.aim_u = 1;
        return e;
    }(),
    m2(17, kNoHit, kKeep, 0, 0),  // end of the spin
};

}  // namespace

// Group 3 of types 0x09 and 0x0a: draw and raise, aimed poses and shots by
// variant, then the same while boosting.
namespace sphand {
namespace {
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0) {
    PlMotEntry e = mot_entry(3, i, kNoHit, weapon, kGuard, 0, 0);
    e.aim_u = aim;
    e.floor_mode = 6;
    return e;
}
}  // namespace
const PlMotEntry weapon_list[16] = {
    m3(0, kKeep),         m3(1, kKeep),         m3(2, 1, 0x80),  m3(3, 1, 0x81),  m3(4, 1, 0x82),  m3(5, 1, 0x80),
    m3(6, 1, 0x81),       m3(7, 1, 0x82),       m3(8, kKeep),    m3(9, kKeep),    m3(10, 1, 0xc0), m3(11, 1, 0xc1),
    m3(12, 1, 0xc2),      m3(13, 1, 0xc0),      m3(14, 1, 0xc1), m3(15, 1, 0xc2),
};
}  // namespace sphand

const PlMotGroupTbl Sp09_Mot_Tbl = {
    {Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(sphand::weapon_list), {nullptr, 0}}};
