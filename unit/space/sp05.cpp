// Space mech type 0x05: the slot tables, the attack tables, the six melee
// families of lower slot 0 (the gun put away at upper frame 3 of the
// change-over; the leap is type 0x00's), the machine gun (loadout 0) or
// bazooka (loadout 1) of slot 1 in their upper and turning forms, and the
// cracker of lower slot 2. The type area holds the leap's kept landing point
// and the cracker's release byte.
#include <cstddef>

#include "engine/trace.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_gun.h"
#include "unit/space/sp_type.h"
#include "weapons/shells/shell.h"

using namespace sptype;

namespace {

// The type's own bytes: the leap's landing point when it has no target, and
// the cracker's release byte (the one the grenade watches).
struct Sp05Area {
    f32 leap_point[4];
    u8 cracker_release;
};
static_assert(offsetof(Sp05Area, cracker_release) == 16);
Sp05Area* area(PlWork* u) { return type_area_of<Sp05Area>(u); }

constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

void click(PlWork* u) {
    KX_TRACE("sp05 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}

// ---- melee ------------------------------------------------------------------------------------

// The change-over first (motion 0) while the gun is in the hand.
bool xchg_first5(PlWork* u) {
    if (u->weapon_in_hand != 1) return false;
    stepL(u) = 1;
    melee_mot(u, 0, 5);
    return true;
}

// A hit of a closing family: its end blend, and the follow-up a request in
// upper [0, 20) starts when the lower channel passes `branch` (0: none):
// its slide and motion, and whether the request count starts anew.
struct Hit {
    s8 end;
    f32 branch, next_lunge;
    s8 next_mot;
    bool next_clears;
};
// The families that close in to 18 and strike: the first hit's slide, motion
// and blend, the frame it starts from after the change-over, the end blend
// with no target after the change-over, whether the change-over slides,
// whether the family changes over at all (its turn is step 2, else 1), and
// whether the first hit clears the request count.
struct Closing {
    f32 lunge;
    s8 mot, blend;
    f32 xchg_start;
    s8 no_target_end;
    bool slide, xchg, clears;
    Hit hits[3];
};
constexpr Closing kNorm00 = {0.82f, 2, 3, 3.0f, 12, false, true, true,
                             {{9, 24.0f, 0.84f, 3, true}, {9, 15.0f, 0.88f, 4, false}, {15, 0.0f, 0.0f, 0, false}}};
constexpr Closing kJump00 = {0.84f, 7, 0, 0.0f, 9, false, false, true,
                             {{9, 16.0f, 0.86f, 8, false}, {9, 0.0f, 0.0f, 0, false}, {}}};
constexpr Closing kStep00 = {0.9f, 5, 0, 0.0f, 9, true, true, false, {{6, 0.0f, 0.0f, 0, false}, {}, {}}};
const Closing& closing_of(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 2: return kStep00;
    default: return kNorm00;
    }
}
u8 turn_step(const Closing& c) { return c.xchg ? 2 : 1; }
u8 main_step(const Closing& c) { return u8(turn_step(c) + 2); }

void first_hit(PlWork* u, const Closing& c, f32 start = 0.0f, s8 blend = -1) {
    stepL(u) = main_step(c);
    if (c.clears) combo(u) = 0;
    lunge(u, c.lunge);
    melee_mot(u, c.mot, blend < 0 ? c.blend : blend, start);
}
void turn_setup(PlWork* u, u8 step) {
    stepL(u) = step;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 8);
}
void close_init(PlWork* u) {
    const Closing& c = closing_of(u);
    melee_start(u, true);
    if (c.xchg && xchg_first5(u)) return;
    if (reached(u, kReach)) {
        first_hit(u, c);
        face_front(u);
    } else {
        turn_setup(u, turn_step(c));
    }
}
void close_xchg(PlWork* u) {
    const Closing& c = closing_of(u);
    if (!xchg_tick(u, 0, c.slide)) return;
    switch (SpTargetLength(u, kReach)) {
    case 0: end_whole(u, c.no_target_end); break;
    case 1:
        first_hit(u, c, c.xchg_start);
        face_front(u);
        break;
    default: turn_setup(u, turn_step(c)); break;
    }
}
void close_turn(PlWork* u) {
    const Closing& c = closing_of(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        if (reached(u, kReach)) first_hit(u, c);
        else dash_start(u, u8(turn_step(c) + 1));
    }
    coast(u);
}
void close_dash(PlWork* u) {
    if (dash_tick(u, kReach)) first_hit(u, closing_of(u));
}
// A hit: with a follow-up the request window runs over upper [0, 20).
void close_hit(PlWork* u) {
    const Closing& c = closing_of(u);
    const u8 i = u8(stepL(u) - main_step(c));
    const Hit& h = c.hits[i < 3 ? i : 2];
    if (h.branch > 0.0f) combo(u) = s16(combo(u) + combo_window(u, 0.0f, 20.0f));
    if (hit_tick(u, h.end)) return;
    if (h.branch > 0.0f && PlTime2CkL(u, h.branch) && combo(u)) {
        stepL(u) = u8(stepL(u) + 1);
        if (h.next_clears) combo(u) = 0;
        lunge(u, h.next_lunge);
        melee_mot(u, h.next_mot, 0);
    }
}

// The leap: motion 13 from the turn to the landing.
void move00_turn_setup(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 13, 4);
}
void move00_init(PlWork* u) {
    melee_start(u, true);
    if (!xchg_first5(u)) move00_turn_setup(u);
}
void move00_xchg(PlWork* u) {
    if (!xchg_tick(u, 0, true)) return;
    if (!u->lock_target) end_whole(u, 9);
    else move00_turn_setup(u);
}
void move00_turn(PlWork* u) { leap_turn(u, area(u)->leap_point); }
void move00_dash(PlWork* u) { leap_flight(u, area(u)->leap_point); }
void move00_main(PlWork* u) { leap_land(u); }

// The reverse attack: motion 9 starts in the init and plays on through the
// turn; the hit (step 3) chains its follow-up at lower 31.
constexpr f32 kRevsLunge = 0.42f;
void revs_hit(PlWork* u) {
    stepL(u) = 3;
    combo(u) = 0;
    lunge(u, kRevsLunge);
}
void revs00_init(PlWork* u) {
    melee_start(u, true);
    if (xchg_first5(u)) return;
    if (!u->lock_target) {
        revs_hit(u);
        face_front(u);
    } else {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 9, 8);
}
void revs00_xchg(PlWork* u) {
    if (!xchg_tick(u, 0, false)) return;
    if (!u->lock_target) {
        end_whole(u, 9);
        return;
    }
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 9, 0);
}
void revs00_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        revs_hit(u);
        u->match_roll = 1;
    }
    coast(u);
}
void revs00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 0.0f, 20.0f));
    if (hit_tick(u, 9)) return;
    if (PlTime2CkL(u, 31.0f) && combo(u)) {
        stepL(u) = 4;
        lunge(u, 1.0f);
        melee_mot(u, 10, 0);
    }
}
void revs00_term(PlWork* u) { hit_term(u, 10); }

// The boosting attack (no change-over): turn, dash to 35, hit; with no
// target the hit starts at once straight ahead. The dash does not advance
// the motion.
constexpr f32 kRushSpeed = 1.8f;
void boost_hit(PlWork* u) {
    stepL(u) = 3;
    combo(u) = 0;
    u->act_timer = kTurnTime;
}
void boost00_init(PlWork* u) {
    melee_start(u, true);
    if (u->lock_target) {
        stepL(u) = 1;
        u->act_timer = kTurnTime;
        melee_mot(u, 11, 8);
        return;
    }
    boost_hit(u);
    u->obj.speed = kRushSpeed;
    brake(u, 56.0f);
    face_front(u);
    melee_mot(u, 11, 0);
}
void boost00_turn(PlWork* u) {
    coast(u);
    if (u->mot_l.blend != 0) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (!SpPlMoveVector(u, 2, 1) && u->act_timer > 0.0f) return;
    stepL(u) = 2;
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
    if (!reached(u, 35.0f) && u->act_timer > 0.0f) return;
    boost_hit(u);
    brake(u, 56.0f);
}
bool boost_tick(PlWork* u, s32 blend) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return false;
    end_whole(u, blend);
    return true;
}
void boost00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u, 0.0f, 20.0f));
    if (boost_tick(u, 9)) return;
    if (PlTime2CkL(u, 14.0f) && combo(u)) {
        stepL(u) = 4;
        lunge(u, 1.7f);
        melee_mot(u, 12, 0);
    }
}
void boost00_term(PlWork* u) { boost_tick(u, 10); }

const Step atck_norm00_jmp[] = {close_init, close_xchg, close_turn, close_dash, close_hit, close_hit, close_hit};
const Step atck_jump00_jmp[] = {close_init, close_turn, close_dash, close_hit, close_hit};
const Step atck_step00_jmp[] = {close_init, close_xchg, close_turn, close_dash, close_hit};
const Step atck_move00_jmp[] = {move00_init, move00_xchg, move00_turn, move00_dash, move00_main};
const Step atck_revs00_jmp[] = {revs00_init, revs00_xchg, revs00_turn, revs00_main, revs00_term};
const Step atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_dash, boost00_main, boost00_term};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_move00(PlWork* u) { run_held(u, atck_move00_jmp, "atck_move00"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_move00, atck_revs00, atck_boost00};

void sp05L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the machine gun and the bazooka ----------------------------------------------------------

// Draw 0 and raise 1 standing, 2 and 3 boosting. The standing form turns
// before its shot motion starts, the boosting form after.
constexpr SpGun kMachine = {"sp05 mg", true, {0, 2}, {1, 3}, 8, 8, 8, 8, 1, {true, false}, false,
                            12, Shl02Set, 8, 0, 12, click, true};
constexpr SpGun kBazooka = {"sp05 bazooka", false, {0, 2}, {1, 3}, 8, 10, 5, 8, 1, {true, false}, false,
                            13, Shl05Set, 3, 1, 14, click, true};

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
// By loadout: 0 the machine gun, 1 the bazooka; a loadout past them runs
// loadout 0's routines, as its index rows give it loadout 0's tables.
const Step atck_mshlU_jmp[] = {atck_mshlU_00, atck_mshlU_01};
const Step atck_mshlL_jmp[] = {atck_mshlL_00, atck_mshlL_01};
u8 loadout(const PlWork* u) { return u->cfg.variant == 1 ? 1 : 0; }
void sp05U_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, loadout(u), "atck_mshlU"); }
void sp05L_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, loadout(u), "atck_mshlL"); }

// ---- the cracker ------------------------------------------------------------------------------

void sp05L_atck_sshl(PlWork* u) { spgun::cracker(u, "sp05", click); }

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// The lower action by situation: the three-hit combo (0 to 2, 5, 9, 10), the
// jumping attack (3, 13), the step attack (11), the leap (8, 12), the
// reverse attack (6), the boosting attack (7); none in 4.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 1};
}  // namespace

const PlAtckTable Sp05_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp05_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp05B_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp05_Atck_Sshl_Dat = atck_fill(whole(50, 0));

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp05U_jmp_tbl[16] = {FU, sp05U_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
const PlActFn Sp05L_jmp_tbl[16] = {sp05L_atck_norm, sp05L_atck_mshl, sp05L_atck_sshl, FL,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------
// Rows 0 to 2 the aim variants, 7 to 9 the boosting forms (aim byte bit 0x40).

const f32 sp05_calc_pos[14][4] = {
    {-1.8333f, 0.712f, -0.2828f, 0}, {-1.6696f, 0.712f, 2.1951f, 0},  {-0.1579f, 0.712f, -1.0243f, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                    {-2.0665f, 0.4681f, 0.9069f, 0}, {-1.2109f, 0.4681f, 3.5112f, 0},
    {-0.1579f, 0.4681f, -0.2297f, 0}, {0, 0, 0, 0},                   {0, 0, 0, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},
};
const f32 sp05b_calc_pos[14][4] = {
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

// A melee entry: hit set, weapon in hand, lower aim byte, camera.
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
    m2(2, 48, 0, 0, 0),           // three-hit combo
    m2(3, 49, 0, 1, 0),
    m2(4, 18, 0, 2, 3),
    m2(5, 51, 0, 0, 5),           // step hit
    m2(6, kNoHit, kKeep, 0, 0),   // unused
    m2(7, 21, kKeep, 0, 1),       // jumping hit and follow-up
    m2(8, 22, kKeep, 1, 1),
    m2(9, 23, 0, 0, 0),           // reverse hit and follow-up
    m2(10, 56, 0, 1, 5),
    m2(11, 25, kKeep, 0, 6),      // boost hit and follow-up
    m2(12, 26, kKeep, 1, 6),
    m2(13, 59, 0, 0, 6),          // leap hit
};
#define WEAPON_LIST(name, loop)                                                                                   \
    const PlMotEntry name[] = {                                                                                   \
        m3(0, kKeep), m3(1, kKeep),                                    /* draw and raise */                       \
        m3(2, kKeep), m3(3, kKeep),                                    /* boosting draw and raise */              \
        m3(4, 1, 0x80), m3(5, 1, 0x81), m3(6, 1, 0x82),                /* aimed pose */                           \
        m3(7, 1, 0x80, loop), m3(8, 1, 0x81, loop), m3(9, 1, 0x82, loop), /* shot */                              \
        m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2),             /* boosting aimed pose */                  \
        m3(13, 1, 0xc0, loop), m3(14, 1, 0xc1, loop), m3(15, 1, 0xc2, loop), /* boosting shot */                  \
        m3(16, kKeep),                                                 /* cracker throw */                        \
    }
WEAPON_LIST(plmot_tbl03, true);
WEAPON_LIST(plmot_tbl03B, false);
#undef WEAPON_LIST

}  // namespace

const PlMotGroupTbl Sp05_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
const PlMotGroupTbl Sp05B_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03B), {nullptr, 0}}};
