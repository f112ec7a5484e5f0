// Space mech type 0x0b: the slot tables, the attack tables, the five melee
// families of lower slot 0 (the change-over to the saber is motion data
// only), and the guns on the weapon part: the unit aims and plays the shot
// motions, and at the shot raises a one-update request (`part_fire_main`,
// `part_fire_sub`, the ground file's `pod_fire_*`) that the part answers with
// a burst or a salvo. A shot started with the saber out changes over through
// the type's own attack entries (`sp0b_xchg_act`).
#include <cmath>
#include <iterator>

#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
#include "unit/pl_motion.h"
#include "unit/pl_se.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_attack.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_type.h"

using namespace sptype;

namespace {

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

Pl0bArea* area(PlWork* u) { return type_area_of<Pl0bArea>(u); }

// ---- melee --------------------------------------------------------------------------------------

// Drifting slower than 0.6, the unit is pushed to 0.6 for the change-over and brakes to rest over 32 updates.
void keep06(PlWork* u) {
    if (u->obj.speed < 0.6f) {
        u->obj.speed = 0.6f;
        u->obj.accel = -0.01875f;
    }
}
bool advance(PlWork* u) { return PlMotMoveAll(u) != 0; }

// The first hit's motion of the closing families: the three-hit combo, the
// jumping attack, the step attack (lower actions 2 and 3).
s8 first_mot(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return 11;
    case 2:
    case 3: return 5;
    default: return 2;
    }
}
bool is_combo(const PlWork* u) { return u->act_l.action == 0; }

void first_hit(PlWork* u, f32 start = 0.0f) {
    stepL(u) = 4;
    combo(u) = 0;
    lunge(u, 1.0f);
    melee_mot(u, first_mot(u), 0, start);
}
void turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 8);
}
void close_init(PlWork* u) {
    melee_start(u);
    if (u->weapon_in_hand == 1) {
        stepL(u) = 1;
        keep06(u);
        melee_mot(u, 0, 0);
    } else if (reached(u, kReach)) {
        first_hit(u);
        face_front(u);
    } else {
        turn_start(u);
    }
}
// The change-over: steer ahead, coast, until the motion ended.
bool xchg_done(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    return advance(u);
}
void close_xchg(PlWork* u) {
    if (!xchg_done(u)) return;
    switch (SpTargetLength(u, kReach)) {
    case 2: turn_start(u); break;
    case 1:
        // The combo's first hit picks up the change-over at frame 3.
        first_hit(u, is_combo(u) ? 3.0f : 0.0f);
        face_front(u);
        break;
    default: end_whole(u, 0); break;
    }
}
void close_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 0, 1) != 0;
    coast(u);
    if (!done && !(u->act_timer < 0.0f)) return;
    face_front(u);
    if (reached(u, kReach)) {
        first_hit(u);
        return;
    }
    dash_start(u, 3);
    melee_mot(u, 1, is_combo(u) ? 8 : 0);
}
void close_dash(PlWork* u) {
    if (dash_tick(u, kReach)) first_hit(u);
}
bool hit_steer(PlWork* u) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    return advance(u);
}
// The three-hit combo's hits: a press in upper [2, 16) chains at lower 17, then 21.
void norm00_hit(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 2.0f, 16.0f));
    if (hit_steer(u)) {
        end_whole(u, 0);
        return;
    }
    const bool second = stepL(u) == 4;
    if (PlTime2CkL(u, second ? 17.0f : 21.0f) && combo(u)) {
        stepL(u) = u8(stepL(u) + 1);
        combo(u) = 0;
        lunge(u, 1.0f);
        melee_mot(u, second ? 3 : 4, 0);
    }
}
void norm00_term(PlWork* u) {
    if (hit_steer(u)) end_whole(u, 0);
}
// The jumping attack's two hits always chain.
void jump00_main(PlWork* u) {
    if (!hit_steer(u)) return;
    stepL(u) = 5;
    lunge(u, 1.0f);
    melee_mot(u, 12, 0);
}
void jump00_term(PlWork* u) {
    if (hit_steer(u)) end_whole(u, 12);
}
// The step attack's three hits always chain; lower action 3 has its own follow-ups and end.
bool second_pair(const PlWork* u) { return u->act_l.action == 3; }
void step00_main(PlWork* u) {
    if (!hit_steer(u)) return;
    stepL(u) = 5;
    lunge(u, 1.0f);
    melee_mot(u, second_pair(u) ? 8 : 6, 0);
}
void step00_move(PlWork* u) {
    if (!hit_steer(u)) return;
    stepL(u) = 6;
    lunge(u, 1.0f);
    melee_mot(u, second_pair(u) ? 9 : 7, 0);
}
void step00_term(PlWork* u) {
    if (hit_steer(u)) end_whole(u, second_pair(u) ? 8 : 0);
}

// ---- atck_revs00: the lunge (motion 13 from the init)
void revs00_init(PlWork* u) {
    melee_start(u);
    if (u->weapon_in_hand == 1) {
        stepL(u) = 1;
        keep06(u);
        melee_mot(u, 0, 0);
        return;
    }
    if (!u->lock_target) {
        stepL(u) = 3;
        combo(u) = 0;
        lunge(u, 1.0f);
        face_front(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 13, 4);
}
void revs00_xchg(PlWork* u) {
    if (!xchg_done(u)) return;
    if (!u->lock_target) {
        end_whole(u, 9);
        return;
    }
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 13, 4);
}
void revs00_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 0, 1) != 0;
    coast(u);
    if (!done && !(u->act_timer < 0.0f)) return;
    face_front(u);
    stepL(u) = 3;
    combo(u) = 0;
    lunge(u, 1.0f);
}
void revs00_main(PlWork* u) {
    if (hit_steer(u)) end_whole(u, 7);
}

// ---- atck_boost00: the boosting charge; `combo_count` keeps whether the gun was in the hand
void boost00_init(PlWork* u) {
    melee_start(u);
    stepL(u) = 1;
    combo(u) = u->weapon_in_hand;
    u->act_timer = kTurnTime;
    melee_mot(u, combo(u) == 1 ? 14 : 10, 0);
}
void boost00_turn(PlWork* u) {
    coast(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 2, 1) == 0 && u->act_timer > 0.0f) return;
    stepL(u) = 2;
    u->act_timer = 20.0f;
    u->obj.speed = 2.0f;
    u->obj.accel = 0.0f;
    u->match_roll = 1;
    face_front(u);
    thrust(u, 7, 0, 7);
}
void boost00_dash(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, 50.0f) && u->act_timer > 0.0f) return;
    stepL(u) = 3;
    if (combo(u) == 0) brake(u, 128.0f);
    thrust(u, 7, 0, 0);
}
void boost00_main(PlWork* u) {
    coast(u);
    if (advance(u)) {
        end_whole(u, combo(u) == 1 ? 0 : 7);
        return;
    }
    if (combo(u) == 1 && PlTime2CkL(u, 47.0f)) brake(u, 33.0f);
}

const Step atck_norm00_jmp[] = {close_init, close_xchg, close_turn, close_dash, norm00_hit, norm00_hit, norm00_term};
const Step atck_jump00_jmp[] = {close_init, close_xchg, close_turn, close_dash, jump00_main, jump00_term};
const Step atck_step00_jmp[] = {close_init, close_xchg, close_turn, close_dash, step00_main, step00_move, step00_term};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, revs00_main};
const Step atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step00, atck_revs00, atck_boost00};

void sp0bL_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the guns on the weapon part ----------------------------------------------------------------

void click(PlWork* u) {
    KX_TRACE("sp0b click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
s8& shot_dir(PlWork* u) { return u->shot_pose; }
// The aim variant into `shot_dir`; the motions have three variants, so the
// fourth answer of the full test (3) plays variant 0.
s8 pick(PlWork* u, s32 mode) {
    const s32 r = SpShotMotCk(u, mode);
    shot_dir(u) = s8(r == 3 ? 0 : r);
    return shot_dir(u);
}
void keep06_or_brake(PlWork* u) {
    if (u->obj.speed < 0.6f) {
        u->obj.speed = 0.6f;
        u->obj.accel = -0.01875f;
    } else {
        brake(u, 64.0f);
    }
}
bool main_ready(PlWork* u) { return u->weapon[0].rounds != 0 && area(u)->pod_broken == 0; }
bool sub_ready(PlWork* u) { return u->weapon[1].rounds != 0 && area(u)->pod_broken == 0; }
void request(PlWork* u, bool sub) {
    if (sub) area(u)->pod_fire_sub = 1;
    else area(u)->pod_fire_main = 1;
    pi_voice_set(&u->obj, 0);
    KX_TRACE("sp0b request slot %d %s dir %d", u->cfg.slot, sub ? "sub" : "main", u->shot_pose);
}
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}
// The aim adjustments die away by 0.8 a frame.
void fade(PlWork* u) { PlAdjustScale(u, std::pow(0.8f, rate_u(u)), 0xff); }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
// A new aim variant restarts the upper channel on motion `m` + variant at its frame.
void re_pick(PlWork* u, s32 m) {
    s32 r = SpShotMotCk(u, 1);
    if (r == 3) r = 0;
    if (r == shot_dir(u) || r < 0) return;
    shot_dir(u) = s8(r);
    PlMotSetUpper(u, MOT_SHOT, m + r, 0, u->mot_u.key_time);
}

// ---- the change-over from the saber, run by the lower half
void xchg_shot(PlWork* u) {
    coast(u);
    if (u->obj.speed < 0.6f) {
        u->obj.speed = 0.6f;
        u->obj.accel = 0.0f;
        face_front(u);
    }
    if (!advance(u)) return;
    u->weapon_in_hand = 1;
    SpSetFWorkL(u, 0);
    u->act_flags = u16((u->act_flags & ~0x2) | 0x1);
}
void xchg_bost(PlWork* u) {
    coast(u);
    if (!advance(u)) return;
    u->weapon_in_hand = 1;
    SpacePlAttackSet(u, sp0b_xchg_act, 4);
}

// ---- the upper-half forms: standing (main and sub) and boosting (main)
struct UpperGun {
    bool sub, boost;
    s32 aim() const { return boost ? 10 : 2; }
    s32 shot() const { return sub ? 16 : boost ? 13 : 5; }
};

void up_start(PlWork* u, const UpperGun& g, bool first, s32 blend) {
    pick(u, first ? -4 : -1);
    if (!g.boost && shot_dir(u) == 2) {
        stepU(u) = 2;
        shot_mot_u(u, 1, 8);
    } else {
        stepU(u) = 3;
        shot_mot_u(u, g.aim() + shot_dir(u), blend);
    }
}
void up_init(PlWork* u, const UpperGun& g) {
    u->gun_aim = 0;
    if (u->weapon_in_hand != 0) {
        up_start(u, g, true, 16);
        return;
    }
    stepU(u) = 1;
    u->lower_again = 1;
    if (g.boost) {
        thrust(u, 7, 16, 4);
        SpacePlAttackSet(u, sp0b_xchg_act, 1);
        shot_mot_all(u, 8, 0);
    } else {
        keep06_or_brake(u);
        SpacePlAttackSet(u, sp0b_xchg_act, 0);
        shot_mot_all(u, 0, 0);
    }
    KX_TRACE("sp0b change-over slot %d entry %d", u->cfg.slot, g.boost ? 1 : 0);
}
void up_xchg(PlWork* u, const UpperGun& g) {
    if (u->weapon_in_hand != 1 || !upper_ended(u)) return;
    up_start(u, g, g.boost, 16);
}
void up_base(PlWork* u, const UpperGun& g) {
    if (!PlMotMoveUpper(u)) return;
    stepU(u) = 3;
    pick(u, -1);
    shot_mot_u(u, g.aim() + shot_dir(u), 8);
}
void up_shot(PlWork* u, const UpperGun& g) {
    if (!PlMotMoveUpper(u)) {
        pick(u, -1);
        SpShotTurnSet(u, 2);
        SpMakeUpCHG(u, 0, 1);
        return;
    }
    stepU(u) = 4;
    if (g.sub ? sub_ready(u) : main_ready(u)) {
        if (!g.sub) u->act_clock = 24.0f;
        request(u, g.sub);
        pick(u, -1);
        shot_mot_u(u, g.shot() + shot_dir(u), 0);
        SpShotTurnSet(u, g.sub ? 16 : 5);
        SpMakeUpCHG(u, 0, 0);
        return;
    }
    click(u);
    if (!g.boost && shot_dir(u) == 2) {
        stepU(u) = 5;
        combo(u) = 8;
        shot_mot_all(u, 1, 8);
    } else {
        hand_back(u, 16);
    }
}
// The standing forms' end of the aimed pose: the wind-down first unless a
// forward boost without a shot turn hands back at once.
void up_wind_down(PlWork* u) {
    if (shot_dir(u) == 2) {
        stepU(u) = 5;
        combo(u) = 16;
        shot_mot_u(u, 1, 16);
    } else if (u->shot_rerun == 0 && u->air_state != 0) {
        hand_back(u, 32);
    } else {
        stepU(u) = 5;
        combo(u) = 16;
        PlMotSetUpper(u, u->weapon_in_hand, 0, 16, 0.0f);
    }
}
void up_term(PlWork* u, const UpperGun& g) {
    PlMotMoveUpper(u);
    if (g.sub) {
        if (upper_ended(u)) up_wind_down(u);
        else SpSyncShotMotion(u, 5, 0);
        return;
    }
    re_pick(u, g.shot());
    SpShotTurnSet(u, 5);
    SpMakeUpCHG(u, 0, 0);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) {
        SpSyncShotMotion(u, 5, 0);
        return;
    }
    if (g.boost) hand_back(u, 32);
    else up_wind_down(u);
}
void up_over(PlWork* u, const UpperGun&) {
    fade(u);
    if (PlMotMoveUpper(u)) hand_back(u, combo(u));
}

using UpperStep = void (*)(PlWork*, const UpperGun&);
constexpr UpperStep kUpper[] = {up_init, up_xchg, up_base, up_shot, up_term, up_over};
void run_upper(PlWork* u, const UpperGun& g, const char* name) {
    const u8 s = stepU(u);
    // The boosting form has no wind-down.
    if (s < std::size(kUpper) - (g.boost ? 1 : 0)) kUpper[s](u, g);
    else run_missing(u, name, s);
}
void norm_mshl(PlWork* u) { run_upper(u, {false, false}, "norm_mshl"); }
void bost_mshl(PlWork* u) { run_upper(u, {false, true}, "bost_mshl"); }
void norm_sshl(PlWork* u) { run_upper(u, {true, false}, "norm_sshl"); }

// ---- the whole-body turning forms (main and sub)
void turn_steer(PlWork* u, s32 f) { SpPlMoveVector(u, 1, f); }
void turn_raise(PlWork* u) {
    stepL(u) = 2;
    shot_mot_u(u, 1, 8);
    PlMotSetLower(u, MOT_GUN, 17, 10, 0.0f);
}
void turn_init(PlWork* u, bool) {
    coast(u);
    u->gun_aim = 0;
    if (u->weapon_in_hand == 0) {
        stepL(u) = 1;
        keep06_or_brake(u);
        shot_mot_all(u, 0, 0);
    } else {
        turn_raise(u);
    }
}
void turn_xchg(PlWork* u, bool) {
    turn_steer(u, 3);
    coast(u);
    if (advance(u)) turn_raise(u);
}
void turn_shot(PlWork* u, bool) {
    turn_steer(u, 1);
    coast(u);
    if (!advance(u)) return;
    stepL(u) = 3;
    shot_dir(u) = 0;
    shot_mot_u(u, 2, 8);
    PlMotSetLower(u, MOT_GUN, 0, 18, 0.0f);
}
void turn_main(PlWork* u, bool sub) {
    turn_steer(u, 1);
    coast(u);
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        pick(u, -1);
        SpMakeUpCHG(u, 0, 1);
        return;
    }
    stepL(u) = 4;
    if (!(sub ? sub_ready(u) : main_ready(u))) {
        click(u);
        end_whole(u, 16);
        return;
    }
    u->act_timer = 24.0f;
    request(u, sub);
    pick(u, -1);
    shot_mot_u(u, 5 + shot_dir(u), 0);
    SpMakeUpCHG(u, 0, 0);
}
void turn_term(PlWork* u, bool sub) {
    PlMotMoveUpper(u);
    if (!sub) re_pick(u, 13);
    SpMakeUpCHG(u, 0, 0);
    u->act_timer -= rate_u(u);
    if (u->act_timer > 0.0f) return;
    stepL(u) = 5;
    PlMotSetAll(u, u->weapon_in_hand, 0, 32, 0.0f);
}
void turn_over(PlWork* u, bool) {
    fade(u);
    if (advance(u)) end_whole(u, 0);
}
using TurnStep = void (*)(PlWork*, bool);
constexpr TurnStep kTurn[] = {turn_init, turn_xchg, turn_shot, turn_main, turn_term, turn_over};
void run_turn(PlWork* u, bool sub) {
    const u8 s = stepL(u);
    if (s < std::size(kTurn)) kTurn[s](u, sub);
    else run_missing(u, sub ? "turn_sshl" : "turn_mshl", s);
}
void turn_mshl(PlWork* u) { run_turn(u, false); }
void turn_sshl(PlWork* u) { run_turn(u, true); }

const Step atck_mshlU_jmp[] = {norm_mshl, bost_mshl, norm_mshl, norm_mshl, norm_mshl};
const Step atck_mshlL_jmp[] = {turn_mshl, turn_mshl, turn_mshl, xchg_shot, xchg_bost};
const Step atck_sshlU_jmp[] = {norm_sshl, norm_sshl, norm_sshl, norm_sshl};
const Step atck_sshlL_jmp[] = {turn_sshl, turn_sshl, turn_sshl, xchg_shot};
void sp0bU_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, u->act_u.action, "atck_mshlU"); }
void sp0bL_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, u->act_l.action, "atck_mshlL"); }
void sp0bU_atck_sshl(PlWork* u) { run(u, atck_sshlU_jmp, u->act_u.action, "atck_sshlU"); }
void sp0bL_atck_sshl(PlWork* u) { run(u, atck_sshlL_jmp, u->act_l.action, "atck_sshlL"); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// The lower action by situation: every situation has a melee attack: the
// three-hit combo (0 to 2, 4, 5, 8 to 10), the jumping attack (3, 13), the
// step attack's two pairs (11, 12), the lunge (6), the boosting charge (7).
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, 0, 0, 4, 5, 0, 0, 0, 2, 3, 1};
// The sub weapon: upper-half ahead, the turning shot behind and in every direction of situation 7.
constexpr PlAtckTable sshl_table() {
    PlAtckTable t = atck_table([](int, int c) { return c <= 2 ? upper(50, 0) : whole(50, 1); });
    return atck_row(t, 7, whole(50, 1));
}
}  // namespace

const PlAtckTable Sp0b_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp0b_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp0b_Atck_Sshl_Dat = sshl_table();
// The change-over: 0 the lower half to `xchg_shot`, 1 to `xchg_bost`, 2 to
// `xchg_shot` through slot 2, 3 none, 4 back into the forward boost (act 11).
const PlAtckEntry sp0b_xchg_act[5] = {
    {0, 0x3, -1, 0, 49, 3}, {0, 0x3, -1, 0, 49, 4}, {0, 0x3, -1, 0, 50, 3}, {-1, kAtckEmpty, -2, 0, -1, 0},
    {11, 0x3, -1, 0, 11, 0},
};

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp0bU_jmp_tbl[16] = {FU, sp0bU_atck_mshl, sp0bU_atck_sshl, FU, FU, FU, FU, FU,
                                   FU, FU,              FU,              FU, FU, FU, FU, FU};
const PlActFn Sp0bL_jmp_tbl[16] = {sp0bL_atck_norm, sp0bL_atck_mshl, sp0bL_atck_sshl, FL,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------

const f32 sp0b_calc_pos[14][4] = {
    {0.629f, 0.8542f, 3.4208f, 0}, {-2.1357f, 0.8542f, 1.1773f, 0}, {1.0395f, 0.8542f, 3.9191f, 0},
    {0, 0, 0, 0},                  {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                  {3.3801f, -0.4855f, 2.2765f, 0}, {-0.2495f, -0.3939f, 3.9603f, 0},
    {3.3801f, -0.3939f, -1.3167f, 0}, {0, 0, 0, 0},                 {0, 0, 0, 0},
    {0, 0, 0, 0},                  {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 the melee motions (file 2), group 3 the guns' (file 3), the entry's
// number as index; the groups 0 and 1 are the common lists. Every entry sets
// shield set 4 (the part's place).

namespace {

constexpr s8 kShield = 4;
constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 camera, u8 ang) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, kShield, camera, 0);
    e.floor_mode = 6;
    e.ang_norm = ang;
    return e;
}
constexpr PlMotEntry m3(u8 i, u8 aim) {
    PlMotEntry e = mot_entry(3, i, kNoHit, 1, kShield, 0, 0);
    e.aim_u = aim;
    e.floor_mode = 6;
    e.ang_norm = 3;
    return e;
}

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, 0, 0, 3),       // change-over: the saber in hand
    m2(1, kNoHit, kKeep, 0, 3),   // approach (turn and dash)
    m2(2, 48, 0, 0, 0),           // the combo's three hits
    m2(3, 49, 0, 0, 0),
    m2(4, 50, 0, 1, 3),
    m2(5, 51, 0, 5, 3),           // step attack: first hit
    m2(6, 52, 0, 5, 3),           // first pair: second and third hit
    m2(7, 53, 0, 5, 3),
    m2(8, 54, 0, 5, 3),           // second pair
    m2(9, 55, 0, 5, 3),
    m2(10, 56, 0, 2, 3),          // boosting charge with the saber
    m2(11, 60, 0, 2, 3),          // jumping attack
    m2(12, 61, 0, 2, 3),
    m2(13, 58, 0, 6, 3),          // lunge
    [] {                          // boosting charge with the gun
        PlMotEntry e = m2(14, 57, 0, 2, 0);
        e.mirror_u = e.mirror_l = 1;
        return e;
    }(),
};
const PlMotEntry plmot_tbl03[] = {
    m3(0, 0x80), m3(1, 0x80),                                 // draw, raise
    m3(2, 0xa0), m3(3, 0xa1), m3(4, 0xa2),                    // aimed poses
    m3(5, 0x80), m3(6, 0x81), m3(7, 0x82),                    // main-weapon shots
    m3(8, 0x80), m3(9, 0),                                    // boosting draw and raise
    m3(10, 0xc0), m3(11, 0xc1), m3(12, 0xc2),                 // boosting aimed poses
    m3(13, 0xc0), m3(14, 0xc1), m3(15, 0xc2),                 // boosting shots
    m3(16, 0x80), m3(17, 0x81), m3(18, 0x82),                 // sub-weapon shots
};

}  // namespace

const PlMotGroupTbl Sp0b_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
