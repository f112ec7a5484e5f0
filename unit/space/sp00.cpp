// Space mech type 0x00: the slot tables, the attack tables, the melee
// families of lower slot 0, the rifle and bazooka of slot 1 and the weapon
// change-over.
#include "unit/space/sp00.h"

#include <cmath>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_aim.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/sp_aim.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "engine/model_env.h"

using namespace sptype;

namespace {

// Runs this mech's melee, gun, hammer and vulcan attacks as step machines, one update at a time.
// The slot tables near the end pick an attack by mode; act_l.action or act_u.action then picks a
// family and the step byte picks one routine, which changes the step itself when its motion or
// timer runs out. cfg.variant chooses rifle, bazooka or hammer. Steps share the speed and accel
// pair, act_timer, and the combo and impact slots, so whatever starts a step must set or clear
// what it reads. sp00_change_mode swaps weapons during change-over motions.
Pl00Private* priv(PlWork* u) { return pl00_private(u); }
// Doubles as a latch: the boost charge sets it after its first impact, the hammer throw once the
// hammer is caught. Both clear it when the phase begins.
s16& impact(PlWork* u) { return u->obj.timer[1]; }   // shot_dir_cur

constexpr f32 kReach = 18.0f, kBoostReach = 22.0f, kTurnTime = 10.0f;
constexpr f32 kLunge = 1.0f, kLungeBrake = -0.03125f;

// Callers add the result to combo(u) on each update, so a press inside the window is remembered
// until the later branch frame tests it.
s32 combo_req(PlWork* u, f32 from, f32 to) { return PlComboSwCk(u, 0, from, to, kCmdMelee); }

// ---- the combo families: plain, rise/dive, step, getting-up ---------------------------------------

struct Combo {
    u8 hits;
    s8 mot[3];          // the hits' motions
    // One entry fewer than hits is read, because the last hit does not branch: kStep00 has 2 hits
    // and uses only the 16.
    f32 branch[2];      // lower frames where a requested next hit starts
    s8 end_blend[3];    // by hit
    s8 xchg_blend;
    f32 xchg_start;     // frame of the first hit when the change-over decides
    // combo_hit subtracts this from the step to find the hit, so it must equal the position of the
    // first combo_hit in the family's step table: 4 where a dash step comes before it, 3 in
    // atck_revs00_jmp.
    u8 first;           // step index of hit 1
    bool dash, slide_xchg, revs;
};
// Hit 1 is motion 3 at step 4. A press in its window leads at frame 23 to motion 4 at step 5, and
// a press there leads at frame 38 to motion 5 at step 6.
constexpr Combo kNorm00 = {3, {3, 4, 5}, {23.0f, 38.0f}, {12, 12, 9}, 12, 3.0f, 4, true, false, false};
constexpr Combo kJump00 = {2, {6, 7, 0}, {14.0f, 0.0f}, {10, 12, 0}, 9, 0.0f, 4, true, false, false};
constexpr Combo kStep00 = {2, {8, 9, 0}, {16.0f, 0.0f}, {7, 4, 0}, 9, 0.0f, 4, true, true, false};
constexpr Combo kRevs00 = {2, {10, 11, 0}, {16.0f, 0.0f}, {7, 4, 0}, 9, 0.0f, 3, false, false, true};

const Combo& combo_of(const PlWork* u) {
    // Actions 3, 4 and 6 have routines of their own and do not ask here, so in practice the
    // default stands for action 0.
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 2: return kStep00;
    case 5: return kRevs00;
    default: return kNorm00;
    }
}

void start_hit(PlWork* u, const Combo& c, s32 hit, f32 start, bool set_motion = true) {
    // Clearing combo makes each further hit need a fresh press. The lunge loses 0.03125 of its 1.0
    // per unit of time, so it is spent after 32.
    combo(u) = 0;
    u->obj.speed = kLunge;
    u->obj.accel = kLungeBrake;
    // The getting-up family passes false: its turn already plays motion 10, the first hit, and
    // setting it again would restart the swing.
    if (set_motion) melee_mot(u, c.mot[hit], 0, start);
    stepL(u) = u8(c.first + hit);
}
void start_turn(PlWork* u, const Combo& c) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    if (c.revs) melee_mot(u, 10);
    else melee_mot(u, 2, 8);
}

void combo_init(PlWork* u) {
    const Combo& c = combo_of(u);
    melee_start(u);
    if (xchg_first(u)) return;
    if (c.revs) {
        melee_mot(u, 10);
        if (!has_target(u) || reached(u, kReach)) {
            face_front(u);
            start_hit(u, c, 0, 0.0f, false);
        } else {
            stepL(u) = 2;
            u->act_timer = kTurnTime;
        }
        return;
    }
    if (reached(u, kReach)) {
        face_front(u);
        start_hit(u, c, 0, 0.0f);
    } else {
        start_turn(u, c);
    }
}
void combo_xchg(PlWork* u) {
    const Combo& c = combo_of(u);
    SpPlMoveVector(u, 0, 1);
    if (c.slide_xchg) Sp_Rate(u, u->move_vec);
    else coast(u);
    // The end of the motion is handled first, since end_whole hands the unit on and no later test
    // may start a hit after that.
    if (PlMotMoveAll(u)) {
        end_whole(u, c.xchg_blend);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 0);
    if (!PlTime2CkU(u, 9.0f)) return;
    // Frame 9 decides, after frame 5 has changed the weapon: 1 goes straight to the hit, 2 turns
    // first, and 0 lets the motion play out and end. The getting-up family turns on either nonzero
    // result.
    const s32 r = SpTargetLength(u, kReach);
    if (c.revs) {
        if (r) start_turn(u, c);
    } else if (r == 2) {
        start_turn(u, c);
    } else if (r == 1) {
        face_front(u);
        start_hit(u, c, 0, c.xchg_start);
    }
}
void combo_turn(PlWork* u) {
    const Combo& c = combo_of(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // Whichever comes first, the finished turn or the timer, ends this step, so a target that
    // keeps moving cannot hold the unit here.
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        // The getting-up table has no dash: its step 3 is the first hit, so it must not reach
        // dash_start(u, 3).
        if (c.revs || reached(u, kReach)) {
            start_hit(u, c, 0, 0.0f, !c.revs);
        } else {
            dash_start(u, 3);
        }
    }
    coast(u);
}
void combo_dash(PlWork* u) {
    const Combo& c = combo_of(u);
    if (dash_tick(u, kReach)) start_hit(u, c, 0, 0.0f);
}
void combo_hit(PlWork* u) {
    const Combo& c = combo_of(u);
    // In the plain family step 5 gives 5 - 4 = 1, the second hit; 1 + 1 is below 3, so it can
    // still branch.
    const s32 hit = stepL(u) - c.first;
    const bool last = hit + 1 >= c.hits;
    if (!last) combo(u) = s16(combo(u) + combo_req(u, 2.0f, 16.0f));
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (PlMotMoveAll(u)) {
        end_whole(u, c.end_blend[hit]);
        return;
    }
    if (!last && PlTime2CkL(u, c.branch[hit]) && combo(u)) start_hit(u, c, hit + 1, 0.0f);
}

// ---- the leap (melee with the jump command) -----------------------------------------------------

void step01_init(PlWork* u);
void move00_start_turn(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    // 1.754 / 0.0548125 is 32, the same duration as the combo lunge at a higher starting speed.
    u->obj.speed = 1.754f;
    u->obj.accel = -0.0548125f;
    melee_mot(u, 16, 4);
}
void move00_init(PlWork* u) {
    // Writing action 3 makes later updates dispatch to atck_step01, and running its init right
    // here starts that family in the same update. kNormAction holds no 3, so the two-handed combo
    // is entered from here.
    if (priv(u)->shield_lost && u->atk_row == 12) {
        u->act_l.action = 3;
        step01_init(u);
        return;
    }
    melee_start(u);
    if (!xchg_first(u)) move00_start_turn(u);
}
void move00_xchg(PlWork* u) {
    SpPlMoveVector(u, 0, 1);
    Sp_Rate(u, u->move_vec);
    if (PlMotMoveAll(u)) {
        end_whole(u, 9);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 0);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) move00_start_turn(u);
}
// The turn and the flight are given the same leap_point, so both work on one goal.
void move00_turn(PlWork* u) { leap_turn(u, priv(u)->leap_point); }
void move00_dash(PlWork* u) { leap_flight(u, priv(u)->leap_point); }
void move00_main(PlWork* u) { leap_land(u); }

// ---- the hand-over of the leap: a two-handed combo ----------------------------------------------

constexpr u32 kSaberBit = 1u << 20;
void step01_lunge(PlWork* u) {
    u->obj.speed = kLunge;
    u->obj.accel = kLungeBrake;
}
void step01_init(PlWork* u) {
    melee_start(u, false);
    if (!xchg_first(u)) {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
        melee_mot(u, 17);
    }
}
void step01_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}
void step01_xchg(PlWork* u) {
    SpPlMoveVector(u, 0, 1);
    coast(u);
    if (PlMotMoveAll(u)) {
        step01_end(u, 7);
        return;
    }
    if (PlTime2CkU(u, 6.0f)) sp00_change_mode(u, 0);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
        melee_mot(u, 17);
    }
}
void step01_turn(PlWork* u) {
    // This step makes no motion call of its own: motion 17 is set when the turn starts, and
    // step01_main plays it through afterwards.
    u->act_timer -= rate_u(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        stepL(u) = 3;
        step01_lunge(u);
        face_front(u);
    }
    coast(u);
}
void step01_main(PlWork* u) {
    coast(u);
    if (!PlMotMoveAll(u)) return;
    stepL(u) = 4;
    step01_lunge(u);
    // The strike begins with no hit or press left over from the swing before it.
    u->obj.given_hit = 0;
    combo(u) = 0;
    melee_mot(u, 18);
}
void step01_atck(PlWork* u) {
    combo(u) = s16(combo(u) + combo_req(u, 4.0f, 14.0f));
    coast(u);
    if (PlMotMoveAll(u)) {
        step01_end(u, 10);
        return;
    }
    // Frame 14 swaps in hand model 6 and clears the saber bit; frame 31 undoes both. A follow-up
    // branches away at upper frame 15, before the undo, so step01_term has to do it instead.
    if (PlTime2CkL(u, 14.0f)) {
        u->hand_model[1] = 6;
        u->glow_state |= 0x10;
        u->part_bits &= ~kSaberBit;
    }
    if (PlTime2CkL(u, 31.0f)) {
        u->hand_model[1] = 1;
        u->part_bits |= kSaberBit;
    }
    // Upper frame 15 lies just past the press window of 4 to 14, so the whole window counts.
    // Without a press the glow bit goes out here and the motion plays on to its end.
    if (PlTime2CkU(u, 15.0f)) {
        if (combo(u)) {
            stepL(u) = 5;
            melee_mot(u, 19);
        } else {
            u->glow_state &= ~0x10;
        }
    }
}
void step01_move(PlWork* u) {
    coast(u);
    if (!PlMotMoveAll(u)) return;
    stepL(u) = 6;
    melee_mot(u, 20);
}
void step01_term(PlWork* u) {
    coast(u);
    if (PlMotMoveAll(u)) {
        step01_end(u, 6);
        return;
    }
    if (PlTime2CkU(u, 27.0f)) u->glow_state &= ~0x10;
    if (PlTime2CkU(u, 44.0f)) {
        u->hand_model[1] = 1;
        u->part_bits |= kSaberBit;
    }
}

// ---- the boost charge -------------------------------------------------------------------------

void boost00_turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, priv(u)->shield_lost ? 13 : 12);
}
void boost00_init(PlWork* u) {
    melee_start(u);
    if (!xchg_first(u, 1)) boost00_turn_start(u);
}
void boost00_xchg(PlWork* u) {
    SpPlMoveVector(u, 2, 1);
    coast(u);
    if (PlMotMoveAll(u)) {
        end_whole(u, 9);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 0);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) boost00_turn_start(u);
}
void boost00_turn(PlWork* u) {
    coast(u);
    // The motion is held at about frame 2 while the unit turns; boost00_main plays the rest after
    // the dash.
    if (u->mot_l.key_time < 2.0f) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 2, 1) || u->act_timer <= 0.0f) {
        stepL(u) = 3;
        // From here act_timer limits the dash to 30 units of time, should the target never come
        // within kBoostReach; accel 0 keeps the charge at full speed.
        u->act_timer = 30.0f;
        u->obj.speed = 2.0f;
        u->obj.accel = 0.0f;
        face_front(u);
        u->match_roll = 1;
    }
}
void boost00_dash(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (reached(u, kBoostReach) || u->act_timer <= 0.0f) {
        stepL(u) = 4;
        impact(u) = 0;
        brake(u, 128.0f);
    }
}
// The charge stops short on its first impact.
void boost00_impact(PlWork* u) {
    // The latch allows one braking per blow. Without it the speed would be quartered on every
    // update while given_hit is set, 2.0 to 0.5 to 0.125.
    if (!u->obj.given_hit || impact(u)) return;
    impact(u) = 1;
    u->obj.speed /= 4.0f;
    brake(u, 6.0f);
}
// given_hit and the latch are cleared together so that the new blow can stop short on its own
// contact.
void boost00_hit_start(PlWork* u, u8 step, f32 speed, f32 accel, s32 mot) {
    stepL(u) = step;
    combo(u) = 0;
    impact(u) = 0;
    u->obj.speed = speed;
    u->obj.accel = accel;
    melee_mot(u, mot);
    u->obj.given_hit = 0;
}
void boost00_main(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    boost00_impact(u);
    if (!PlMotMoveAll(u)) return;
    coast(u);
    boost00_hit_start(u, 5, 1.4f, -0.04375f, 14);
}
void boost00_move(PlWork* u) {
    combo(u) = s16(combo(u) + combo_req(u, 5.0f, 15.0f));
    SpPlMoveVector(u, 3, 3);
    coast(u);
    boost00_impact(u);
    if (PlMotMoveAll(u)) {
        end_whole(u, 7);
        return;
    }
    if (PlTime2CkL(u, 14.0f) && combo(u)) boost00_hit_start(u, 6, kLunge, kLungeBrake, 15);
}
void boost00_term(PlWork* u) {
    // There is no impact check in this step, so the last blow keeps its lunge through a contact.
    SpPlMoveVector(u, 3, 3);
    coast(u);
    if (PlMotMoveAll(u)) end_whole(u, 4);
}

// ---- slot 0 -----------------------------------------------------------------------------------

const Step atck_norm00_jmp[] = {combo_init, combo_xchg, combo_turn, combo_dash, combo_hit, combo_hit, combo_hit};
const Step atck_jump00_jmp[] = {combo_init, combo_xchg, combo_turn, combo_dash, combo_hit, combo_hit};
const Step atck_step00_jmp[] = {combo_init, combo_xchg, combo_turn, combo_dash, combo_hit, combo_hit};
const Step atck_step01_jmp[] = {step01_init, step01_xchg, step01_turn, step01_main, step01_atck, step01_move, step01_term};
const Step atck_move00_jmp[] = {move00_init, move00_xchg, move00_turn, move00_dash, move00_main};
const Step atck_revs00_jmp[] = {combo_init, combo_xchg, combo_turn, combo_hit, combo_hit};
const Step atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash, boost00_main, boost00_move, boost00_term};

// The table length comes from the array type, so a step past the end is traced and nothing runs,
// instead of a read beyond the table.
template <std::size_t N>
void run_step(PlWork* u, const Step (&tbl)[N], u8 step, const char* family) {
    if (step < N) tbl[step](u);
    else KX_TRACE("sp00 %s: no step %u slot %d", family, step, u->cfg.slot);
}
void held_thrust(PlWork* u) { u->obj.boost_count = 2; }
void atck_norm00(PlWork* u) { held_thrust(u); run_step(u, atck_norm00_jmp, stepL(u), "atck_norm00"); }
void atck_jump00(PlWork* u) { held_thrust(u); run_step(u, atck_jump00_jmp, stepL(u), "atck_jump00"); }
void atck_step00(PlWork* u) { held_thrust(u); run_step(u, atck_step00_jmp, stepL(u), "atck_step00"); }
void atck_step01(PlWork* u) { run_step(u, atck_step01_jmp, stepL(u), "atck_step01"); }
void atck_move00(PlWork* u) { held_thrust(u); run_step(u, atck_move00_jmp, stepL(u), "atck_move00"); }
void atck_revs00(PlWork* u) { held_thrust(u); run_step(u, atck_revs00_jmp, stepL(u), "atck_revs00"); }
void atck_boost00(PlWork* u) { held_thrust(u); run_step(u, atck_boost00_jmp, stepL(u), "atck_boost00"); }
// The order is fixed by the action numbers: combo_of tests 1, 2 and 5, move00_init writes 3, and
// kNormAction stores these indexes.
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_step01, atck_move00, atck_revs00, atck_boost00};

void sp00L_atck_norm(PlWork* u) {
    const u8 a = u->act_l.action;
    if (a < std::size(atck_norm_jmp)) atck_norm_jmp[a](u);
    else KX_TRACE("sp00 melee: no family %u slot %d", a, u->cfg.slot);
}

}  // namespace

// ---- the weapon change-over ---------------------------------------------------------------------

void sp00_change_mode(PlWork* u, s32 mode) {
    // Each branch writes the full set of weapon fields so that they agree. glow_state is assigned
    // whole, which also drops extra bits such as the 0x10 of the two-handed combo.
    if (mode == 0) {
        u->weapon_set = 1;
        u->weapon_in_hand = 0;
        u->shield_pos = 1;
        u->glow_state = 1;
        u->part_bits &= ~kSp00GunBit;
    } else {
        u->weapon_set = 0;
        u->weapon_in_hand = 1;
        u->shield_pos = 0;
        u->glow_state = 0;
        u->part_bits |= kSp00GunBit;
    }
}

// ---- attack tables --------------------------------------------------------------------------------

namespace {
// The empty rows keep the upper mode.
constexpr PlAtckEntry kNone = {-1, kAtckEmpty, -1, 0, -1, 0};
// The position is the situation and the value the family in atck_norm_jmp: entry 6 gives 5,
// getting up, and entry 11 gives 2, the step combo.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 5, 6, 4, 0, 0, 2, 4, 4};
// The rifle's whole-body shots take the lever's direction, the turn shot behind.
constexpr PlAtckTable make_rifle() {
    // Columns 0 to 2 fire from the upper half, with action 1, the boost form, in row 7. Later
    // columns use the whole body: column 3 gives action 2 (turn_rifle), column 4 gives 3
    // (axis_rifle), and rows 3 and 7 give 4 (jump_rifle) instead.
    return atck_table([](int r, int c) { return c <= 2 ? upper(49, s8(r == 7 ? 1 : 0)) : whole(49, (r == 3 || r == 7) ? 4 : s8(c - 1)); });
}
constexpr PlAtckTable make_hammer() {
    // Action 1 spins the hammer before the throw and 0 throws at once; hammer_init reads it.
    return atck_table([](int r, int) { return whole(49, s8(r == 5 || r == 13 ? 1 : 0)); });
}
}  // namespace

const PlAtckTable Sp00_Atck_Norm_Dat = atck_norm_table(kNormAction, kNone);
const PlAtckTable Sp00_Atck_Mshl_Dat = make_rifle();
const PlAtckTable Sp00B_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp00H_Atck_Mshl_Dat = make_hammer();
const PlAtckTable Sp00_Atck_Sshl_Dat = atck_fill(upper(50, 0));

// ---- rifle and bazooka --------------------------------------------------------------------------

namespace {

// Aim motions are 2 to 4 and recoils 5 to 7, so shot_dir has to stay within 0 to 2 for an upper
// shot.
constexpr s32 kAimFirst = 2, kRecoilFirst = 5;

s8& shot_dir(PlWork* u) { return u->shot_pose; }
void pick_dir(PlWork* u, s32 mode) { shot_dir(u) = s8(SpShotMotCk(u, mode)); }

void rifle_shot_set(PlWork* u, s32 light) {
    MuzzleFlashSet(&u->obj, 0);
    Shl01Set(&u->obj, 0);
    pi_voice_set(&u->obj, 0);
    cpEntryPlight3(light, u->cfg.slot);
}
void bazooka_shot_set(PlWork* u) {
    MuzzleFlashSet(&u->obj, 1);
    Shl05Set(&u->obj, 0);
    pi_voice_set(&u->obj, 0);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(2, u->cfg.slot);
}
void click(PlWork* u) { CpSnd_tamagire(&u->obj); }
// The hand-back of an upper-half shot; a lower half in the shot turn ends in the same update.
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}

// The upper forms: norm (standing or moving) and bost (forward boost).
struct UpperGun {
    bool bazooka, boost;
};
constexpr UpperGun kNormRifle = {false, false}, kBostRifle = {false, true};
constexpr UpperGun kNormBazooka = {true, false}, kBostBazooka = {true, true};
// Steps take only the unit, so the form reaches them through this shared pointer. run_upper_gun
// sets it right before each step; a step called any other way would use the form left by the last
// unit that ran.
const UpperGun* upper_gun = &kNormRifle;   // the form of the step being run

// The boost motions repeat the layout 8 places later: aiming with shot_dir 1 is 2 + 8 + 1 = 11.
s32 form_ofs(const UpperGun& g) { return g.boost ? 8 : 0; }
s32 blend_b(const UpperGun& g) { return g.bazooka ? 10 : 8; }
void start_aim(PlWork* u, const UpperGun& g, s32 blend) {
    stepU(u) = 3;
    pick_dir(u, -4);
    shot_mot_u(u, kAimFirst + form_ofs(g) + shot_dir(u), blend);
}

void gun_init(PlWork* u) {
    const UpperGun& g = *upper_gun;
    u->gun_aim = 0;
    if (u->weapon_in_hand != 1) {
        stepU(u) = 1;
        if (!g.bazooka) u->glow_state = 0;
        shot_mot_u(u, 0 + form_ofs(g), 8);
    } else {
        stepU(u) = 2;
        shot_mot_u(u, 1 + form_ofs(g), blend_b(g));
    }
}
void gun_xchg(PlWork* u) {
    const UpperGun& g = *upper_gun;
    const s32 end = PlMotMoveUpper(u);
    // The bazooka plays its change-over to the end and goes on to gun_base. The rifle leaves at
    // frame 9 straight into the aim and skips gun_base. Without a target both give the upper half
    // back when the motion ends.
    if (g.bazooka) {
        if (PlTime2CkU(u, 4.0f)) sp00_change_mode(u, 1);
        if (!end) return;
        if (has_target(u)) {
            stepU(u) = 2;
            shot_mot_u(u, 1 + form_ofs(g), 10);
        } else {
            PlSetUsyncL(u, 12);
        }
        return;
    }
    if (end) {
        PlSetUsyncL(u, 12);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 1);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) start_aim(u, g, 8);
}
void gun_base(PlWork* u) {
    const UpperGun& g = *upper_gun;
    if (PlMotMoveUpper(u)) start_aim(u, g, blend_b(g));
}
void gun_shot(PlWork* u) {
    const UpperGun& g = *upper_gun;
    if (!PlMotMoveUpper(u)) {
        // The variant is picked again on every update of the aim, so that the turn check works
        // with the present direction.
        pick_dir(u, -4);
        SpShotTurnSet(u, kAimFirst);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepU(u) = 4;
    // A refused shot clicks and skips the recoil, but still passes shot_rerun to lower_again just
    // as hand_back does.
    if (!PlWeaponCheck(u, 0)) {
        u->lower_again = u->shot_rerun;
        click(u);
        PlSetUsyncL(u, 12);
        return;
    }
    if (g.bazooka) bazooka_shot_set(u);
    else rifle_shot_set(u, 1);
    pick_dir(u, -4);
    // The boost recoils start at 13, which is 5 + 8. With shot_rerun set, the ordinary recoils are
    // used even in the boost form.
    const s32 first = g.boost && !u->shot_rerun ? 13 : kRecoilFirst;
    shot_mot_u(u, first + shot_dir(u), 0);
    SpShotTurnSet(u, kRecoilFirst);
    SpMakeUpCHG(u, 1, 0);
}
void gun_term(PlWork* u) {
    const UpperGun& g = *upper_gun;
    if (!PlMotMoveUpper(u)) {
        if (g.bazooka) PlSyncShotMotion(u, kRecoilFirst, 1);
        else SpSyncShotMotion(u, kRecoilFirst, 1);
        return;
    }
    hand_back(u, 24);
}
const Step upper_gun_jmp[] = {gun_init, gun_xchg, gun_base, gun_shot, gun_term};

void run_upper_gun(PlWork* u, const UpperGun& g, const char* name) {
    upper_gun = &g;
    run_step(u, upper_gun_jmp, stepU(u), name);
}
void norm_rifle(PlWork* u) { run_upper_gun(u, kNormRifle, "norm_rifle"); }
void bost_rifle(PlWork* u) { run_upper_gun(u, kBostRifle, "bost_rifle"); }
void norm_bazooka(PlWork* u) { run_upper_gun(u, kNormBazooka, "norm_bazooka"); }
void bost_bazooka(PlWork* u) { run_upper_gun(u, kBostBazooka, "bost_bazooka"); }

// ---- whole-body rifle shots: turning (zone 3) and axis (zone 4) ----

struct BodyGun {
    // Each set has two sides: with shot_dir 1 the turning shot uses motions 17, 21 and 25, the
    // axis shot 19, 23 and 27, the last rifle entry.
    s32 aim, recoil, back;   // first motions of the sides
    bool axis;
};
constexpr BodyGun kTurnRifle = {16, 20, 24, false}, kAxisRifle = {18, 22, 26, true};
// Works like upper_gun: run_body_gun sets it for the one step that follows.
const BodyGun* body_gun = &kTurnRifle;

void upper_body_pos(const PlWork* u, f32* p) {
    f32(*m)[4] = pl_mdl_part_world(u->cfg.slot, 1);
    for (int i = 0; i < 3; i++) p[i] = m ? m[3][i] : u->obj.pos[i];
}
void body_face(PlWork* u) {
    const BodyGun& g = *body_gun;
    if (g.axis) {
        sp00_mshl00_turn_to_vector(u, shot_dir(u), 0.3f);
        return;
    }
    f32 p[3];
    upper_body_pos(u, p);
    const f32 d[4] = {u->lock_point[0] - p[0], u->lock_point[1] - p[1], u->lock_point[2] - p[2], 0.0f};
    // Half the remaining angle goes on each update, so the front closes in without a jump: 40
    // degrees off becomes 20, then 10.
    SpPlTurnToVectorRate(u, d, 0.5f);
}
void body_aim_start(PlWork* u) {
    const BodyGun& g = *body_gun;
    stepL(u) = 2;
    shot_mot_all(u, g.aim + shot_dir(u), 5);
}
void body_init(PlWork* u) {
    const BodyGun& g = *body_gun;
    brake(u, 32.0f);
    coast(u);
    u->gun_aim = 0;
    // The side has to be known before body_aim_start, which adds it to the aim motion.
    pick_dir(u, g.axis ? -3 : -2);
    if (u->weapon_in_hand != 1) {
        stepL(u) = 1;
        u->glow_state = 0;
        shot_mot_u(u, 0, 8);
    } else {
        body_aim_start(u);
    }
    body_face(u);
}
void body_xchg(PlWork* u) {
    const BodyGun& g = *body_gun;
    if (PlMotMoveAll(u)) {
        end_whole(u, 12);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 1);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) {
        pick_dir(u, g.axis ? -3 : -2);
        body_aim_start(u);
    }
    body_face(u);
}
void body_shot(PlWork* u) {
    const BodyGun& g = *body_gun;
    if (!PlMotMoveAll(u)) {
        SpMakeUpCHG(u, 1, 1);
        body_face(u);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        end_whole(u, 12);
        click(u);
        return;
    }
    stepL(u) = 3;
    u->act_timer = 18.0f;
    rifle_shot_set(u, 1);
    shot_mot_all(u, g.recoil + shot_dir(u), 0);
    SpMakeUpCHG(u, 1, 0);
    body_face(u);
}
void body_main(PlWork* u) {
    const BodyGun& g = *body_gun;
    PlMotMoveAll(u);
    // act_timer counts only after the recoil has ended, so the 18 units of time set in body_shot
    // are a pause between the recoil and the return motion.
    if (u->mot_u.status != 2) return;
    u->act_timer -= rate_u(u);
    if (u->act_timer > 0.0f) return;
    stepL(u) = 4;
    shot_mot_all(u, g.back + shot_dir(u), 0);
}
void body_term(PlWork* u) {
    if (!PlMotMoveAll(u)) return;
    SpSetFWorkL(u, 7);
    PlSetUsyncL(u, 7);
}
const Step body_gun_jmp[] = {body_init, body_xchg, body_shot, body_main, body_term};
void run_body_gun(PlWork* u, const BodyGun& g, const char* name) {
    body_gun = &g;
    coast(u);
    run_step(u, body_gun_jmp, stepL(u), name);
}
void turn_rifle(PlWork* u) { run_body_gun(u, kTurnRifle, "turn_rifle"); }
void axis_rifle(PlWork* u) { run_body_gun(u, kAxisRifle, "axis_rifle"); }

// ---- the jump shot (rifle) and the bazooka's whole-body shot ----

bool jump_bazooka = false;
void jump_init(PlWork* u) {
    brake(u, 128.0f);
    coast(u);
    u->gun_aim = 0;
    if (u->weapon_in_hand != 1) {
        stepL(u) = 1;
        if (!jump_bazooka) u->glow_state = 0;
        shot_mot_u(u, 0, jump_bazooka ? 8 : 4);
    } else {
        stepL(u) = 2;
        shot_mot_u(u, 1, jump_bazooka ? 10 : 8);
    }
    // The lower half gets its own motion, apart from the upper half's, and keeps it through the
    // aim until the shot.
    PlMotSetLower(u, MOT_SHOT, 0, 10, 0.0f);
}
void jump_steer(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    coast(u);
}
void jump_xchg(PlWork* u) {
    jump_steer(u);
    const s32 end = PlMotMoveAll(u);
    // Both guns go on to jump_base from here, the bazooka after the whole change-over and the
    // rifle from frame 9.
    if (jump_bazooka) {
        if (PlTime2CkU(u, 4.0f)) sp00_change_mode(u, 1);
        if (!end) return;
        if (has_target(u)) {
            stepL(u) = 2;
            shot_mot_u(u, 1, 10);
        } else {
            end_whole(u, 12);
        }
        return;
    }
    if (end) {
        end_whole(u, 12);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) sp00_change_mode(u, 1);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) {
        stepL(u) = 2;
        pick_dir(u, -4);
        shot_mot_u(u, 1, 8);
    }
}
void jump_base(PlWork* u) {
    jump_steer(u);
    PlMotMoveAll(u);
    if (u->mot_u.status != 2) return;
    stepL(u) = 3;
    shot_mot_u(u, kAimFirst + shot_dir(u), jump_bazooka ? 10 : 8);
}
void jump_shot(PlWork* u) {
    jump_steer(u);
    if (!PlMotMoveAll(u)) {
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        click(u);
        end_whole(u, 12);
        return;
    }
    stepL(u) = 4;
    if (jump_bazooka) bazooka_shot_set(u);
    else rifle_shot_set(u, 0);
    shot_mot_u(u, kRecoilFirst + shot_dir(u), 0);
    // From the shot on, the lower half plays a common motion, so jump_term watches only the upper
    // half's status.
    PlMotSetLower(u, MOT_COMMON, 0, 18, 0.0f);
    SpMakeUpCHG(u, 1, 0);
}
void jump_term(PlWork* u) {
    jump_steer(u);
    PlMotMoveAll(u);
    if (u->mot_u.status == 2) end_whole(u, 24);
}
const Step jump_gun_jmp[] = {jump_init, jump_xchg, jump_base, jump_shot, jump_term};
void jump_rifle(PlWork* u) {
    // Set on every call, since both guns share these steps and another unit may have run the other
    // form in between.
    jump_bazooka = false;
    coast(u);
    run_step(u, jump_gun_jmp, stepL(u), "jump_rifle");
}
void turn_bazooka(PlWork* u) {
    jump_bazooka = true;
    coast(u);
    run_step(u, jump_gun_jmp, stepL(u), "turn_bazooka");
}

// ---- the loadout dispatch of slot 1 ----

const Step atck_mshlU_00_jmp[] = {norm_rifle, bost_rifle, norm_rifle, norm_rifle, norm_rifle};
// Indexed by the whole-body actions of make_rifle, which are 2 to 4; entries 0 and 1 fill the
// positions below them.
const Step atck_mshlL_00_jmp[] = {turn_rifle, turn_rifle, turn_rifle, axis_rifle, jump_rifle};
const Step atck_mshlU_01_jmp[] = {norm_bazooka, bost_bazooka, norm_bazooka};
const Step atck_mshlL_01_jmp[] = {turn_bazooka, turn_bazooka, turn_bazooka};

template <std::size_t N>
void run_family(PlWork* u, const Step (&tbl)[N], u8 action, const char* what) {
    if (action < N) tbl[action](u);
    else KX_TRACE("sp00 %s: no family %u slot %d", what, action, u->cfg.slot);
}
void atck_mshlU_00(PlWork* u) { run_family(u, atck_mshlU_00_jmp, u->act_u.action, "atck_mshlU_00"); }
void atck_mshlL_00(PlWork* u) { run_family(u, atck_mshlL_00_jmp, u->act_l.action, "atck_mshlL_00"); }
void atck_mshlU_01(PlWork* u) { run_family(u, atck_mshlU_01_jmp, u->act_u.action, "atck_mshlU_01"); }
void atck_mshlL_01(PlWork* u) { run_family(u, atck_mshlL_01_jmp, u->act_l.action, "atck_mshlL_01"); }
void atck_mshlU_02(PlWork* u);
void atck_mshlL_02(PlWork* u);
const Step atck_mshlU_jmp[] = {atck_mshlU_00, atck_mshlU_01, atck_mshlU_02, atck_mshlU_02};
const Step atck_mshlL_jmp[] = {atck_mshlL_00, atck_mshlL_01, atck_mshlL_02, atck_mshlL_02};

// A loadout past the table (4) runs loadout 0's routines.
s32 loadout(PlWork* u) {
    const s32 k = u->cfg.variant;
    if (k >= 0 && k < 4) return k;
    KX_TRACE("sp00 loadout %d runs loadout 0 slot %d", k, u->cfg.slot);
    return 0;
}
void sp00U_atck_mshl(PlWork* u) { atck_mshlU_jmp[loadout(u)](u); }
void sp00L_atck_mshl(PlWork* u) { atck_mshlL_jmp[loadout(u)](u); }

}  // namespace

// Turns the unit so that its up axis, or its down axis for a nonzero side, points from the upper
// body at the lock point. With up (0,1,0) and the target along (0,0,1), k is (1,0,0) and the angle
// a quarter turn: up becomes (0,0,1) and a front of (0,0,1) goes to (0,-1,0).
void sp00_mshl00_turn_to_vector(PlWork* u, s8 side, f32) {
    f32 p[3];
    upper_body_pos(u, p);
    f32 d[3] = {u->lock_point[0] - p[0], u->lock_point[1] - p[1], u->lock_point[2] - p[2]};
    f32 a[3] = {u->base_mat[1][0], u->base_mat[1][1], u->base_mat[1][2]};
    if (side)
        for (f32& x : a) x = -x;
    const f32 ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const f32 la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (!(ld > 0.0f) || !(la > 0.0f)) return;
    for (int i = 0; i < 3; i++) {
        d[i] /= ld;
        a[i] /= la;
    }
    f32 k[3] = {a[1] * d[2] - a[2] * d[1], a[2] * d[0] - a[0] * d[2], a[0] * d[1] - a[1] * d[0]};
    const f32 s = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    // Axes that are aligned or exactly opposite give no rotation axis, and the matrix stays as it
    // is.
    if (!(s > 0.0f)) return;
    for (f32& x : k) x /= s;
    f32 c = a[0] * d[0] + a[1] * d[1] + a[2] * d[2];
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    const f32 ang = std::acos(c);
    const f32 cs = std::cos(ang), sn = std::sin(ang);
    for (int r = 0; r < 3; r++) {
        f32* v = u->base_mat[r];
        // kv and kd are taken from the row before it is overwritten. All three rows get the same
        // rotation, so they stay perpendicular up to rounding; the position row is left alone.
        const f32 kv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
        const f32 kd = (k[0] * v[0] + k[1] * v[1] + k[2] * v[2]) * (1.0f - cs);
        for (int i = 0; i < 3; i++) v[i] = v[i] * cs + kv[i] * sn + k[i] * kd;
    }
}

// ---- hammer -------------------------------------------------------------------------------------
// The unit and the hammer object talk through hammer_state: the unit writes 1
// spinning, 2 released by the button, 6 the spin ran out, 4 launch, 5 pull
// back; the object answers 3 (the throw may start) and 0 (back in the hand).
// Without a live hammer object the answer is taken at once.

namespace {

// Set in attack_lock at the spin or the launch; hammer_catch clears it.
constexpr u8 kMainBlock = 0x02;
constexpr u8 kSpinHitMode = 0x04;

s8& hammer_state(PlWork* u) { return priv(u)->hammer_cmd; }
void hammer_req(PlWork* u, s8 v) { pl00_hammer_req(u, v); }

void hammer_throw(PlWork* u) {
    stepL(u) = 4;
    u->obj.speed = 1.5f;
    u->obj.accel = -0.046875f;
    shot_mot_all(u, 1, 0);
}
void hammer_spin(PlWork* u) {
    stepL(u) = 2;
    u->act_l.sub = 0;
    // act_timer limits the spin and act_timer3 the steering; the latter runs on through
    // hammer_wait.
    u->act_timer = 240.0f;
    u->act_timer3 = 24.0f;
    hammer_req(u, 1);
    u->attack_lock |= kMainBlock;
    melee_mot(u, 29);
}
void hammer_init(PlWork* u) {
    melee_start(u);
    if (u->weapon_in_hand == 0) {
        stepL(u) = 1;
        u->glow_state = 0;
        PlMotSetUpper(u, MOT_SHOT, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_SHOT, 0, 18, 0.0f);
    } else if (u->act_l.action == 0) {
        hammer_throw(u);
    } else {
        hammer_spin(u);
    }
}
void hammer_xchg(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    coast(u);
    PlMotMoveAll(u);
    if (u->mot_u.status == 2) {
        end_whole(u, 8);
        return;
    }
    if (PlTime2CkU(u, 6.0f)) sp00_change_mode(u, 1);
    if (PlTime2CkU(u, 9.0f) && has_target(u)) {
        if (u->act_l.action == 0) hammer_throw(u);
        else hammer_spin(u);
    }
}
void hammer_steer(PlWork* u) {
    if (u->act_timer3 <= 0.0f) return;
    u->act_timer3 -= rate_u(u);
    SpPlMoveVector(u, 1, 1);
    coast(u);
}
void hammer_release(PlWork* u, s8 state) {
    u->obj.atck_mask &= u8(~kSpinHitMode);
    hammer_req(u, state);
    // The release motion starts at the present frame of the spin, so that the swing goes on
    // without a jump.
    melee_mot(u, 31, 0, u->mot_u.key_time);
}
void hammer_spin_step(PlWork* u) {
    if ((u->obj.hit_result & 0x60) == 0x60) {
        u->obj.speed = 1.7f;
        u->obj.accel = -0.15f;
    }
    hammer_steer(u);
    PlMotMoveAll(u);
    u->act_timer -= rate_u(u);
    // sub runs from 0, the spin start, to 1, the loop, then 2, a grace of 30 units for the shot
    // command, and 3, waiting for the hammer after the spin ran out.
    switch (u->act_l.sub) {
    case 0:
        if (u->mot_u.status == 2) {
            u->act_l.sub = 1;
            u->obj.atck_mask |= kSpinHitMode;
            melee_mot(u, 30);
        }
        break;
    case 1:
        // The loop lasts while both command bits are held and the 240 units, counted from the
        // start of the spin, are not spent. Losing either bit moves on to the grace period.
        if ((u->cmd & 0x200) && (u->cmd & 0x2000) && u->act_timer > 0.0f) break;
        u->act_l.sub = 2;
        u->act_timer = 30.0f;
        break;
    case 2:
        // A shot command sends 2 and leaves for hammer_wait; running out of time sends 6 and stays
        // in this step until the state reads 0.
        if (u->cmd & kCmdShot) {
            stepL(u) = 3;
            u->act_l.sub = 0;
            hammer_release(u, 2);
        } else if (u->act_timer <= 0.0f) {
            u->act_l.sub = 3;
            hammer_release(u, 6);
        }
        break;
    default:
        if (hammer_state(u) == 0) end_whole(u, 10);
        break;
    }
}
void hammer_wait(PlWork* u) {
    hammer_steer(u);
    PlMotMoveAll(u);
    if (hammer_state(u) != 3) return;
    face_front(u);
    hammer_throw(u);
}
void hammer_main(PlWork* u) {
    SpPlMoveVector(u, 1, 3);
    coast(u);
    if (!PlMotMoveAll(u)) return;
    stepL(u) = 5;
    u->act_l.sub = 0;
    // From here combo records that the hammer was caught and impact latches it, so both must start
    // clear for hammer_term.
    combo(u) = 0;
    impact(u) = 0;
    u->obj.speed = 1.5f;
    u->obj.accel = -0.046875f;
    // Needed here because a direct throw has not passed through hammer_spin.
    u->attack_lock |= kMainBlock;
    hammer_req(u, 4);
    pi_voice_set(&u->obj, 0);
    shot_mot_all(u, 2, 0);
}
void hammer_catch(PlWork* u) {
    u->attack_lock &= u8(~kMainBlock);
    PlMotSetUpper(u, MOT_SHOT, 3, 4, 0.0f);
}
void hammer_term(PlWork* u) {
    coast(u);
    PlMotMoveAll(u);
    if (u->mot_l.status != 2) {
        if (PlTime2CkU(u, 28.0f)) hammer_req(u, 5);
        // The impact latch lets the catch run once; without it a state of 0 would restart the
        // catch motion on every update.
        if (impact(u) == 0 && hammer_state(u) == 0) {
            combo(u) = 1;
            impact(u) = 1;
            hammer_catch(u);
        }
        u->obj.boost_count = 2;
        return;
    }
    u->obj.speed = u->obj.accel = 0.0f;
    u->act_flags &= u16(~0x2);
    SpSetFWorkL(u, 15);
    // The body motion is over. If the catch has finished too, the upper half is released;
    // otherwise it gets mode 49 with action 2 and a fresh action word, so normU_hammer carries on
    // while the lower half is already handed back.
    if (combo(u) && u->mot_u.status == 2) {
        u->act_flags &= u16(~0x1);
        PlSetFWorkU(u);
    } else {
        u->mode_u = 49;
        u->act_u = PlActWord{};
        u->act_u.action = 2;
    }
}
const Step norm_hammer_jmp[] = {hammer_init, hammer_xchg, hammer_spin_step, hammer_wait, hammer_main, hammer_term};
void normL_hammer(PlWork* u) { run_step(u, norm_hammer_jmp, stepL(u), "normL_hammer"); }

void normU_hammer(PlWork* u) {
    // Step 0 waits until the hammer is back in the hand; step 1 plays the catch and then gives the
    // upper half back.
    if (stepU(u) == 0) {
        PlMotMoveUpper(u);
        if (hammer_state(u) == 0) {
            stepU(u) = 1;
            hammer_catch(u);
        }
        return;
    }
    if (PlMotMoveUpper(u)) PlSetUsyncL(u, 10);
}

const Step atck_mshlL_02_jmp[] = {normL_hammer, normL_hammer, normL_hammer};
// hammer_term writes upper action 2, so this table needs an entry at that position.
const Step atck_mshlU_02_jmp[] = {normU_hammer, normU_hammer, normU_hammer};

// ---- head vulcan ----------------------------------------------------------------------------------

void vulcan_init(PlWork* u, Pl00Private* p) { sptype::vulcan_init(u, p->follow_group, p->follow_motion); }
void vulcan_main(PlWork* u, Pl00Private* p) {
    // vulcan_init and this step are handed the same follow_group and follow_motion, which the
    // private block keeps between updates.
    sptype::vulcan_main(u, p->follow_group, p->follow_motion, {4, click, nullptr});
}
using VulcanStep = void (*)(PlWork*, Pl00Private*);
const VulcanStep sp00U_atck_sshl_jmp[] = {vulcan_init, vulcan_main};
void sp00U_atck_sshl(PlWork* u) {
    const u8 s = stepU(u);
    if (s < std::size(sp00U_atck_sshl_jmp)) sp00U_atck_sshl_jmp[s](u, priv(u));
    else KX_TRACE("sp00 vulcan: no step %u slot %d", s, u->cfg.slot);
}

void atck_mshlU_02(PlWork* u) { run_family(u, atck_mshlU_02_jmp, u->act_u.action, "atck_mshlU_02"); }
void atck_mshlL_02(PlWork* u) { run_family(u, atck_mshlL_02_jmp, u->act_l.action, "atck_mshlL_02"); }

}  // namespace

// ---- slot tables ----------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
// The position is the mode less 48: upper mode 49 runs entry 1 and mode 50 entry 2.
const PlActFn Sp00U_jmp_tbl[16] = {FU, sp00U_atck_mshl, sp00U_atck_sshl, FU, FU, FU, FU, FU,
                                   FU, FU,              FU,              FU, FU, FU, FU, FU};
// Entry 6 has to stay: gun_shot calls SpShotTurnSet, which sends the lower half to mode 54, and
// that lands here. Melee runs from entry 0 of this table alone, as the upper table has footwork
// there.
const PlActFn Sp00L_jmp_tbl[16] = {sp00L_atck_norm, sp00L_atck_mshl, FL, FL, FL, FL, spatL_turn_norm, FL,
                                   FL,              FL,              FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

// ---- motion lists ---------------------------------------------------------------------------------
// Group 2 holds the melee motions (file 2), group 3 the weapon's (file 3:
// the rifle from 0, the bazooka from 32, the hammer from 64).

namespace {

constexpr u8 kMelee = 0, kGun = 1;
constexpr PlMotEntry sp_entry(u8 file, u8 index, bool loop, u8 hit, s8 weapon, u8 camera, u8 column) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    // Both halves name the same motion; a step that wants them apart sets upper and lower
    // separately, as jump_init does.
    e.motion_u = e.motion_l = index;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = hit;
    e.se_u = e.se_l = 0xff;
    e.shield = -1;
    e.weapon_in_hand = weapon;
    e.floor_mode = 0;
    e.aim_l = column;
    e.ex_cam = camera;
    return e;
}
constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 camera = 0, u8 column = 0, bool loop = false) {
    return sp_entry(2, i, loop, hit, weapon, camera, column);
}
constexpr PlMotEntry m3(u8 i, s8 weapon, bool loop = false) { return sp_entry(3, i, loop, kNoHit, weapon, 0, 0); }

// Steps name motions by their position in this list, so the order matters: melee_mot(u, 16, 4)
// plays the leap entry.
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep),          // change-over from the gun
    m2(1, kNoHit, kKeep),          // change-over from the gun, boost charge
    m2(2, kNoHit, kKeep),          // turn toward the target
    m2(3, 48, kMelee, 0, 0),       // plain combo hits 1 to 3
    m2(4, 49, kMelee, 0, 1),
    m2(5, 50, kMelee, 3, 2),
    m2(6, 51, kMelee, 1, 0),       // rise or dive hits
    m2(7, 59, kMelee, 1, 1),
    m2(8, 52, kMelee, 5, 0),       // step hits
    m2(9, 53, kMelee, 0, 1),
    m2(10, 54, kMelee, 1, 0),      // getting-up hits
    m2(11, 55, kMelee, 1, 1),
    m2(12, 24, kMelee, 6, 0),      // boost charge and its alternate form
    m2(13, 25, kMelee, 6, 0),
    m2(14, 58, kMelee, 6, 1),      // boost hits 2 and 3
    m2(15, 30, kKeep, 6, 0),
    m2(16, kNoHit, kKeep, 1, 0),   // leap
    m2(17, kNoHit, kMelee, 0),     // the two-handed combo
    m2(18, kNoHit, kMelee, 3),
    m2(19, kNoHit, kMelee, 3),
    m2(20, kNoHit, kMelee, 3),
    m2(21, kNoHit, kKeep), m2(22, kNoHit, kKeep), m2(23, kNoHit, kKeep), m2(24, kNoHit, kKeep),
    m2(25, kNoHit, kKeep), m2(26, kNoHit, kKeep), m2(27, kNoHit, kKeep), m2(28, kNoHit, kKeep),
    m2(29, kNoHit, kKeep),         // hammer spin start, loop (hit set 29), release
    m2(30, 29, kKeep, 0, 0, true),
    m2(31, kNoHit, kKeep),
};

// Entry 0 is the change-over, during which sp00_change_mode switches the weapon partway, so it
// names no weapon; the others play with the gun in hand.
constexpr PlMotEntry rifle(u8 i) { return m3(i, i == 0 ? kKeep : kGun); }
const PlMotEntry plmot_tbl03[] = {
    rifle(0),  rifle(1),  rifle(2),  rifle(3),  rifle(4),  rifle(5),  rifle(6),  rifle(7),  rifle(8),  rifle(9),
    rifle(10), rifle(11), rifle(12), rifle(13), rifle(14), rifle(15), rifle(16), rifle(17), rifle(18), rifle(19),
    rifle(20), rifle(21), rifle(22), rifle(23), rifle(24), rifle(25), rifle(26), rifle(27),
};
// The index in the file is 32 + i but the position in the list is i, so the gun steps use the same
// numbers for rifle and bazooka. The highest is the boost recoil, 13 + 2 = 15, the last entry.
constexpr PlMotEntry bazooka(u8 i) { return m3(u8(32 + i), i == 0 ? kKeep : kGun); }
const PlMotEntry plmot_tbl03B[] = {
    bazooka(0), bazooka(1), bazooka(2),  bazooka(3),  bazooka(4),  bazooka(5),  bazooka(6),  bazooka(7),
    bazooka(8), bazooka(9), bazooka(10), bazooka(11), bazooka(12), bazooka(13), bazooka(14), bazooka(15),
};
const PlMotEntry plmot_tbl03H[] = {m3(64, kKeep), m3(65, kGun), m3(66, kGun), m3(67, kGun)};


}  // namespace

// The three tables differ only in group 3, so the melee motions are the same whichever weapon is
// carried.
const PlMotGroupTbl Sp00_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
const PlMotGroupTbl Sp00B_Mot_Tbl = {
    {Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03B), {nullptr, 0}}};
const PlMotGroupTbl Sp00H_Mot_Tbl = {
    {Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03H), {nullptr, 0}}};
