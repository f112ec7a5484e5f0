// Space mech type 0x03: the slot tables, the attack tables, the six melee
// families of lower slot 0 (the gun is put away at once when one starts),
// the machine gun (loadout 0) or bazooka (loadout 1) of slot 1 in its upper
// and turning forms, and the cracker of lower slot 2. The cracker's release
// byte is the one the ground file and the grenade share (`CrackerRelease`).
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_common.h"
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

using namespace sptype;

namespace {

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

void click(PlWork* u) {
    KX_TRACE("sp03 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}

// ---- melee ------------------------------------------------------------------------------------

// The gun goes away at once; the change-over motion only plays it out.
bool stow_first(PlWork* u) {
    if (u->weapon_in_hand != 1) return false;
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    stepL(u) = 1;
    melee_mot(u, 0, 4);
    return true;
}
bool melee_init(PlWork* u) {
    melee_start(u, true);
    return stow_first(u);
}

// The families that close in to 18 and strike: the hit's slide, its motion
// (blend, and the frame it starts at after the change-over), the end blend
// with no target after the change-over, and whether the change-over slides.
struct Closing {
    f32 lunge;
    s8 mot, blend;
    f32 xchg_start;
    s8 xchg_blend, no_target_end;
    bool slide;
};
constexpr Closing kNorm00 = {0.9f, 2, 3, 3.0f, 0, 7, false};
constexpr Closing kJump00 = {0.8f, 6, 0, 0.0f, 0, 9, false};
constexpr Closing kStep00 = {1.0f, 4, 0, 0.0f, 0, 9, true};
constexpr Closing kStep01 = {1.0f, 5, 0, 0.0f, 0, 9, true};
const Closing& closing_of(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 2: return kStep00;
    case 3: return kStep01;
    default: return kNorm00;
    }
}
constexpr u8 kTurn = 2, kDash = 3, kMain = 4, kTerm = 5;

void hit_start(PlWork* u, const Closing& c, bool after_xchg) {
    stepL(u) = kMain;
    lunge(u, c.lunge);
    if (u->act_l.action == 0) combo(u) = 0;
    if (after_xchg) melee_mot(u, c.mot, c.xchg_blend, c.xchg_start);
    else melee_mot(u, c.mot, c.blend);
}
void turn_setup(PlWork* u) {
    stepL(u) = kTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 8);
}
void close_init(PlWork* u) {
    if (melee_init(u)) return;
    const Closing& c = closing_of(u);
    if (reached(u, kReach)) {
        hit_start(u, c, false);
        face_front(u);
    } else {
        turn_setup(u);
    }
}
void close_xchg(PlWork* u) {
    const Closing& c = closing_of(u);
    SpPlMoveVector(u, 0, 1);
    if (c.slide) Sp_Rate(u, u->move_vec);
    else coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    switch (SpTargetLength(u, kReach)) {
    case 0: end_whole(u, c.no_target_end); break;
    case 1:
        hit_start(u, c, true);
        face_front(u);
        break;
    default: turn_setup(u); break;
    }
}
void close_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 0, 1) != 0;
    coast(u);
    if (!done && !(u->act_timer < 0.0f)) return;
    face_front(u);
    if (reached(u, kReach)) hit_start(u, closing_of(u), false);
    else dash_start(u, kDash);
}
void close_dash(PlWork* u) {
    if (dash_tick(u, kReach)) hit_start(u, closing_of(u), false);
}
// The standing combo's first hit: the window runs to upper 20; a request in
// it starts the second hit at lower 28.
void norm00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 0.0f, 20.0f));
    if (hit_tick(u, 9)) return;
    if (PlTime2CkL(u, 4.0f)) thrust(u, 7, 0, 7);
    if (PlTime2CkL(u, 28.0f) && combo(u)) {
        stepL(u) = kTerm;
        lunge(u, 1.89f);
        thrust(u, 7, 0, 0);
        melee_mot(u, 3, 0);
    }
}
void norm00_term(PlWork* u) {
    if (hit_tick(u, 11)) return;
    if (PlTime2CkL(u, 14.0f)) thrust(u, 7, 0, 0);
}
void single_main(PlWork* u) { hit_tick(u, 9); }

// The reverse strike: its motion starts in the init and plays on through the turn.
constexpr f32 kRevsLunge = 1.6f;
void revs_hit(PlWork* u) {
    stepL(u) = 3;
    lunge(u, kRevsLunge);
    face_front(u);
}
void revs00_init(PlWork* u) {
    if (melee_init(u)) return;
    if (!u->lock_target) {
        revs_hit(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 7, 8);
}
void revs00_xchg(PlWork* u) {
    SpPlMoveVector(u, 0, 1);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    if (!u->lock_target) {
        end_whole(u, 7);
        return;
    }
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 7, 0);
}
void revs00_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    const bool done = SpPlMoveVector(u, 0, 1) != 0;
    coast(u);
    if (done || u->act_timer < 0.0f) revs_hit(u);
}

// The boosting strike: turn, dash to 50, strike; with no target straight ahead.
constexpr f32 kRushSpeed = 1.8f;
void rush_strike_ahead(PlWork* u) {
    stepL(u) = 4;
    u->act_timer = kTurnTime;
    u->obj.speed = kRushSpeed;
    brake(u, 56.0f);
    face_front(u);
    melee_mot(u, 8, 2);
}
void boost00_init(PlWork* u) {
    if (melee_init(u)) return;
    if (u->lock_target) turn_setup(u);
    else rush_strike_ahead(u);
}
void boost00_xchg(PlWork* u) {
    SpPlMoveVector(u, 2, 1);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return;
    if (u->lock_target) turn_setup(u);
    else rush_strike_ahead(u);
}
void boost00_turn(PlWork* u) {
    coast(u);
    if (u->mot_l.blend != 0) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (!SpPlMoveVector(u, 2, 1) && u->act_timer > 0.0f) return;
    stepL(u) = 3;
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
    if (!reached(u, 50.0f) && u->act_timer > 0.0f) return;
    stepL(u) = 4;
    brake(u, 56.0f);
    melee_mot(u, 8, 2);
}
void boost00_main(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (ended(PlMotMoveAll(u))) end_whole(u, 10);
}

const Step atck_norm00_jmp[] = {close_init, close_xchg, close_turn, close_dash, norm00_main, norm00_term};
const Step atck_jump00_jmp[] = {close_init, close_xchg, close_turn, close_dash, single_main};
const Step atck_step00_jmp[] = {close_init, close_xchg, close_turn, close_dash, single_main};
const Step atck_step01_jmp[] = {close_init, close_xchg, close_turn, close_dash, single_main};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, single_main};
const Step atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_step01(PlWork* u) { run_held(u, atck_step01_jmp, "atck_step01"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step01, atck_revs00, atck_boost00};

void sp03L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the machine gun and the bazooka ----------------------------------------------------------

// Draw 0 and raise 1 standing, 2 and 3 boosting; loadout 1 carries the
// bazooka, every other loadout the machine gun.
constexpr SpGun kMachine = {"sp03 mg", true, {0, 2}, {1, 3}, 4, 8, 8, 4, 1, {true, true}, false,
                            12, Shl02Set, 7, 0, 12, click};
constexpr SpGun kBazooka = {"sp03 bazooka", false, {0, 2}, {1, 3}, 4, 10, 5, 8, 1, {false, false}, false,
                            13, Shl05Set, 1, 1, 14, click};
const SpGun& gun_of(const PlWork* u) { return u->cfg.variant == 1 ? kBazooka : kMachine; }

void norm_gun(PlWork* u) { spgun::upper(u, gun_of(u), false); }
void bost_gun(PlWork* u) { spgun::upper(u, gun_of(u), true); }
void turn_gun(PlWork* u) { spgun::turn(u, gun_of(u)); }

// By upper (lower) action: the standing form, the forward-boost form, the
// standing form (the turning form three times).
const Step atck_mshlU_00_jmp[] = {norm_gun, bost_gun, norm_gun};
const Step atck_mshlL_00_jmp[] = {turn_gun, turn_gun, turn_gun};
void sp03U_atck_mshl(PlWork* u) { run(u, atck_mshlU_00_jmp, u->act_u.action, "atck_mshlU"); }
void sp03L_atck_mshl(PlWork* u) { run(u, atck_mshlL_00_jmp, u->act_l.action, "atck_mshlL"); }

// ---- the cracker ------------------------------------------------------------------------------

void sp03L_atck_sshl(PlWork* u) { spgun::cracker(u, "sp03", click); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 4, 5, 0, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp03_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp03_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp03B_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp03_Atck_Sshl_Dat = atck_fill(whole(50, 0));

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp03U_jmp_tbl[16] = {FU, sp03U_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
const PlActFn Sp03L_jmp_tbl[16] = {sp03L_atck_norm, sp03L_atck_mshl, sp03L_atck_sshl, FL,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------
// Rows 0 to 2 the aim variants, 7 to 9 the boosting forms (aim byte bit 0x40).

const f32 sp03_calc_pos[14][4] = {
    {-1.8333f, 0.712f, -0.2828f, 0}, {-1.6696f, 0.712f, 2.1951f, 0},  {-0.1579f, 0.712f, -1.0243f, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                    {-2.0665f, 0.4681f, 0.9069f, 0}, {-1.2109f, 0.4681f, 3.5112f, 0},
    {-0.1579f, 0.4681f, -0.2297f, 0}, {0, 0, 0, 0},                   {0, 0, 0, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},
};
const f32 sp03b_calc_pos[14][4] = {
    {-2.0157f, 1.823f, -0.9172f, 0},  {-2.0139f, 1.823f, 2.1514f, 0},  {0.0085f, 1.823f, -1.6248f, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {-2.0157f, 1.2264f, -0.2315f, 0}, {-2.0139f, 0.5192f, 3.5635f, 0},
    {0.2438f, 1.8687f, 0.0775f, 0},   {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                     {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 holds the melee motions (file 2), group 3 the weapon's (file 3),
// each entry's index its own number. The bazooka's list differs only in the
// shot motions, which play once where the machine gun's loop.

namespace {

// A melee entry: hit set, weapon in hand, lower aim byte (the approach's
// offset column), camera.
constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 aim_l, u8 camera) {
    PlMotEntry e = mot_entry(2, i, hit, weapon, 0, camera, 0);
    e.aim_l = aim_l;
    return e;
}
// A weapon entry: weapon in hand, upper aim byte, looping.
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0, bool loop = false) {
    PlMotEntry e = mot_entry(3, i, kNoHit, weapon, 0, 0, 0);
    e.aim_u = aim;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    return e;
}

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0, 0),   // change-over
    m2(1, kNoHit, kKeep, 0, 0),   // approach
    m2(2, 16, 0, 0, 0),           // standing combo
    m2(3, 17, 0, 1, 3),
    m2(4, 18, kKeep, 2, 5),       // step strikes
    m2(5, 19, kKeep, 0, 6),
    m2(6, 20, 0, 1, 3),           // jump strike
    m2(7, 21, 0, 1, 6),           // reverse strike
    m2(8, 22, 0, 1, 6),           // boosting strike
};
#define WEAPON_LIST(name, loop)                                                                                   \
    const PlMotEntry name[] = {                                                                                   \
        m3(0, kKeep), m3(1, kKeep),                                    /* draw and raise */                       \
        m3(2, kKeep), m3(3, kKeep),                                    /* boosting draw and raise */              \
        m3(4, 1, 0x80), m3(5, 1, 0x81), m3(6, 1, 0x82),                /* aimed pose */                           \
        m3(7, 1, 0x80, loop), m3(8, 1, 0x81, loop), m3(9, 1, 0x82, loop), /* shot */                              \
        m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2),             /* boosting aimed pose */                  \
        m3(13, 1, 0xc0, loop), m3(14, 1, 0xc1, loop), m3(15, 1, 0xc2, loop), /* boosting shot */                  \
        m3(16, kKeep), m3(17, kKeep), m3(18, kKeep),                   /* cracker throw, two unused */            \
    }
WEAPON_LIST(plmot_tbl03, true);
WEAPON_LIST(plmot_tbl03B, false);
#undef WEAPON_LIST

}  // namespace

const PlMotGroupTbl Sp03_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
const PlMotGroupTbl Sp03B_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03B), {nullptr, 0}}};
