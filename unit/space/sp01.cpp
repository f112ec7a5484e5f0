// Space mech type 0x01: the slot tables, the attack tables, the melee
// families of lower slot 0, the rifle of slot 1, the shoulder cannons of
// lower slot 2 and the stance shots of lower slot 3.
#include "unit/space/sp01.h"

#include "engine/gmath.h"
#include "engine/geometry.h"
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
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/sp_aim.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "engine/model_env.h"

using namespace sptype;
using sp01::cannon_dir_calc;

namespace {

Sp01Private* priv(PlWork* u) { return type_area_of<Sp01Private>(u); }

// Distance at which the three approach families strike, and the limit on every turn here. Timers
// count down by rate(u), so at a rate of 1 the 10.0 lasts eleven calls where the test is "< 0" and
// ten where it is "<= 0".
constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

// ---- the approach families: two-hit combo, jump slash, step combo -----------------------------

struct Approach {
    // The "1" fields drive the first hit and the "2" fields the follow-up; end1 goes to hit_tick
    // in appr_main and end2 to hit_term in appr_term.
    f32 lunge1;
    s8 mot1;
    f32 branch;     // 0: one hit only
    f32 lunge2;
    s8 mot2;
    s8 end1, end2;
    bool hold_turn;      // the turn advances its motion only while a blend runs
    bool dash_restart;   // the dash restarts the approach pose
    bool clear_combo2;   // the second hit clears the combo count
};
constexpr Approach kNorm00 = {0.8f, 1, 22.0f, 1.0f, 2, 10, 10, true, false, false};
// With branch at 0 the second lunge, second motion and end2 are never read, so their zeros are
// fillers.
constexpr Approach kJump00 = {0.82f, 3, 0.0f, 0.0f, 0, 10, 0, false, true, false};
constexpr Approach kStep00 = {0.9f, 4, 33.0f, 1.2f, 5, 12, 10, false, true, true};
// These are indexes into the atck_*00_jmp tables of the approach families, with appr_init at 0.
// Reordering a table means renumbering here.
constexpr u8 kTurn = 1, kDash = 2, kMain = 3, kTerm = 4;

// The row is looked up again from the action number on each call and no pointer is kept, so the
// action must not change while the attack runs.
const Approach& approach_of(const PlWork* u) {
    switch (u->act_l.action) {
    case 1: return kJump00;
    case 2: return kStep00;
    default: return kNorm00;
    }
}
// Common entry to the main step, used by init, turn and dash alike. The combo count is zeroed only
// for rows with a follow-up, as appr_main adds to it only for those.
void first_hit(PlWork* u, const Approach& a) {
    lunge(u, a.lunge1);
    if (a.branch > 0.0f) combo(u) = 0;
    melee_mot(u, a.mot1, 0);
    stepL(u) = kMain;
}
void appr_init(PlWork* u) {
    const Approach& a = approach_of(u);
    melee_start(u);
    // A target already in reach is struck in this same call, without the turn or dash steps.
    if (reached(u, kReach)) {
        face_front(u);
        first_hit(u, a);
        return;
    }
    stepL(u) = kTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 0, 8);
}
void appr_turn(PlWork* u) {
    const Approach& a = approach_of(u);
    // With hold_turn the pose blends in and then freezes until the turn ends; the other rows keep
    // playing it throughout.
    if (!a.hold_turn || u->mot_l.blend != 0) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // SpPlMoveVector stands first so that the body still turns on the call in which the timer runs
    // out. On a timeout the attack goes on from whatever heading was reached, and face_front
    // follows in both cases.
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        if (reached(u, kReach)) {
            first_hit(u, a);
        } else {
            dash_start(u, kDash);
            if (a.dash_restart) melee_mot(u, 0, 0);
        }
    }
    coast(u);
}
void appr_dash(PlWork* u) {
    const Approach& a = approach_of(u);
    if (dash_tick(u, kReach)) first_hit(u, a);
}
void appr_main(PlWork* u) {
    const Approach& a = approach_of(u);
    // The count builds up from the first call of the step, so a nonzero combo_window well before
    // the branch time still counts when the branch is tested.
    if (a.branch > 0.0f) combo(u) = s16(combo(u) + combo_window(u));
    // Leaving here keeps the follow-up from starting once hit_tick has reported the first hit as
    // over.
    if (hit_tick(u, a.end1)) return;
    // For the step combo the check is at 33.0: with a nonzero count, motion 5 starts with lunge
    // 1.2 and appr_term takes over; with zero, motion 4 plays on to its end. The branch test keeps
    // the jump slash, which has no term step, from ever reaching kTerm.
    if (a.branch > 0.0f && PlTime2CkL(u, a.branch) && combo(u)) {
        lunge(u, a.lunge2);
        if (a.clear_combo2) combo(u) = 0;
        melee_mot(u, a.mot2, 0);
        stepL(u) = kTerm;
    }
}
void appr_term(PlWork* u) { hit_term(u, approach_of(u).end2); }

// ---- the spin combo ---------------------------------------------------------------------------

constexpr s32 kRevsTurn = 0x618;
// Entry to step 2. It starts no motion, because revs00_init has already started motion 6 and the
// turn step has been playing it.
void revs_hit(PlWork* u) {
    face_front(u);
    lunge(u, 1.0f);
    combo(u) = 0;
    stepL(u) = 2;
}
void revs00_init(PlWork* u) {
    melee_start(u);
    // Without a lock there is nothing to turn to, so the hit starts at once. Unlike the approach
    // families, this one has no reach test and no dash.
    if (!u->lock_target) {
        revs_hit(u);
    } else {
        stepL(u) = 1;
        u->act_timer = kTurnTime;
    }
    melee_mot(u, 6, 8);
}
void revs00_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) revs_hit(u);
    coast(u);
}
// The body spins while the key time is in 27 to 48. Taking 65536 as a full circle, 21 calls of
// 0x618 (1560) give 32760, just under half a turn; a change to either the window or the step
// alters where the unit ends up facing.
void revs00_main(PlWork* u) {
    combo(u) = s16(combo(u) + combo_window(u));
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 7);
        return;
    }
    // The 3 is the index of revs00_term in atck_revs00_jmp and the 7 is the second spin motion.
    if (PlTime2CkL(u, 25.0f) && combo(u)) next_hit(u, 1.0f, 7, 3);
    // Held as written: the half turn is not scaled by the time step.
    if (u->mot_l.key_time >= 27.0f && u->mot_l.key_time < 48.0f) SpPlTurnAY(u, kRevsTurn);
}
void revs00_term(PlWork* u) { hit_term(u, 4); }

// ---- the boost rush ---------------------------------------------------------------------------

constexpr f32 kSpin = 65536.0f / 20.0f;
// act_timer3 holds a turning speed here, not a time. It is kSpin, a twentieth of a circle per unit
// of time, while the spin is on. Nothing turns until the motion blend is over, and the check at
// 10.0 sets the speed to zero to stop the spin.
void rush_spin(PlWork* u) {
    if (u->mot_l.blend == 0) SpPlTurnAY(u, s32(u->act_timer3 * rate(u)));
    if (PlTime2CkL(u, 10.0f)) u->act_timer3 = 0.0f;
}
void boost00_init(PlWork* u) {
    melee_start(u);
    // Both paths use this value: as the limit of the turn when there is a lock, and as the length
    // of the held pose in boost00_main when there is none.
    u->act_timer = kTurnTime;
    if (u->lock_target) {
        stepL(u) = 1;
        melee_mot(u, 0, 8);
        return;
    }
    stepL(u) = 3;
    u->act_timer3 = kSpin;
    u->obj.speed = 1.8f;
    // The deceleration is sized to use up the starting speed of 1.8 in 128 units of time.
    u->obj.accel = -1.8f / 128.0f;
    thrust(u, 7, 0, 0);
    face_front(u);
    melee_mot(u, 8, 4);
}
void boost00_turn(PlWork* u) {
    coast(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 2, 1) || u->act_timer <= 0.0f) {
        stepL(u) = 2;
        u->act_timer = 20.0f;
        // No spin during the first part of the dash, since boost00_dash calls rush_spin while the
        // approach pose still plays. The speed is set when motion 8 starts.
        u->act_timer3 = 0.0f;
        u->obj.speed = 1.8f;
        u->obj.accel = 0.0f;
        u->match_roll = 1;
        thrust(u, 7, 0, 7);
        face_front(u);
    }
}
void boost00_dash(PlWork* u) {
    SpPlMoveVector(u, 3, 3);
    coast(u);
    // Motion stops advancing past key time 12, so the unit holds that pose until boost00_main lets
    // it run on.
    if (u->mot_l.key_time <= 12.0f) {
        PlMotMoveAll(u);
        rush_spin(u);
    }
    // Swaps the approach pose for the attack, once, as motion is no longer 0 afterwards. At a rate
    // of 1 the timer goes from 20 to 10 in ten calls, so the swap comes on the eleventh at the
    // latest. It stands before the 25.0 test so that motion 8 is already set when the step
    // changes.
    if (u->mot_l.motion == 0 && (reached(u, 60.0f) || u->act_timer <= 10.0f)) {
        u->act_timer3 = kSpin;
        melee_mot(u, 8, 4);
    }
    u->act_timer -= rate(u);
    if (reached(u, 25.0f) || u->act_timer <= 0.0f) {
        stepL(u) = 3;
        u->act_timer = 10.0f;
        brake(u, 128.0f);
        thrust(u, 7, 0, 0);
    }
}
void boost00_main(PlWork* u) {
    coast(u);
    // A landed hit stops the body and clears the hold timer, so the motion runs on to its end in
    // the same call.
    if (u->obj.given_hit) {
        u->obj.speed = 0.0f;
        u->obj.accel = 0.0f;
        u->act_timer = 0.0f;
    }
    // From key time 17 the motion is frozen while act_timer lasts, and the unit coasts in the
    // attack pose. Returning before PlMotMoveAll is what holds the frame.
    if (u->mot_l.key_time >= 17.0f && u->act_timer > 0.0f) {
        u->act_timer -= rate(u);
        return;
    }
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 8);
        return;
    }
    rush_spin(u);
}

// ---- slot 0 -----------------------------------------------------------------------------------

const Step atck_norm00_jmp[] = {appr_init, appr_turn, appr_dash, appr_main, appr_term};
// One step shorter than the others of its kind, because kJump00 has no second hit.
const Step atck_jump00_jmp[] = {appr_init, appr_turn, appr_dash, appr_main};
const Step atck_step00_jmp[] = {appr_init, appr_turn, appr_dash, appr_main, appr_term};
const Step atck_revs00_jmp[] = {revs00_init, revs00_turn, revs00_main, revs00_term};
const Step atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
// Indexed by the action number, with values coming from kNormAction. approach_of relies on 1 being
// the jump slash and 2 the step combo.
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_revs00, atck_boost00};

void sp01L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the rifle --------------------------------------------------------------------------------

void click(PlWork* u) {
    KX_TRACE("sp01 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
// The row picks the shell entry: 0 for the upper-body shots and 2 for the whole-body shot. The
// stance shot spells out its own calls with muzzle 4 and row 1.
void rifle_fire(PlWork* u, s32 muzzle, s32 row) {
    KX_TRACE("sp01 rifle muzzle %d row %d light 1 voice 0", muzzle, row);
    MuzzleFlashSet(&u->obj, muzzle);
    Shl01Set(&u->obj, row);
    pi_voice_set(&u->obj, 0);
    cpEntryPlight3(1, u->cfg.slot);
}

// The upper forms: standing (or moving) and forward boost.
bool boost_form = false;
void rifle_init(PlWork* u) {
    stepU(u) = 1;
    u->gun_aim = 1;
    shot_mot_u(u, boost_form ? 9 : 1, 10);
}
void rifle_base(PlWork* u) {
    if (!ended(PlMotMoveUpper(u))) return;
    stepU(u) = 2;
    // Three aim motions follow each base number, one per aim variant. Variant 1 gives motion 3
    // standing and motion 11 boosting.
    shot_mot_u(u, (boost_form ? 10 : 2) + aim_variant(u), 18);
}
void rifle_shot(PlWork* u) {
    // Stays in this step while shot_aiming reports that the aim is still going on. The step number
    // moves on before the dry test, so an empty weapon leaves this step too.
    if (shot_aiming(u, false)) return;
    stepU(u) = 3;
    if (shot_dry(u, click)) return;
    rifle_fire(u, 0, 0);
    // The boosting recoil is used for a first shot only; a rerun takes the standing set. For
    // variant 2 that is motion 15 first and motion 7 on a rerun.
    const s32 first = boost_form && !u->shot_rerun ? 13 : 5;
    shot_mot_u(u, first + aim_variant(u), 0);
    SpShotTurnSet(u, 5);
    SpMakeUpCHG(u, 1, 0);
}
const Step rifle_jmp[] = {rifle_init, rifle_base, rifle_shot, shot_term};
void norm_rifle(PlWork* u) {
    // boost_form is one variable shared by every unit, so each wrapper must set it on every call,
    // just before run. Setting it only in the first step would let another unit's rifle change it
    // in between.
    boost_form = false;
    run(u, rifle_jmp, stepU(u), "norm_rifle");
}
void bost_rifle(PlWork* u) {
    boost_form = true;
    run(u, rifle_jmp, stepU(u), "bost_rifle");
}

// The whole body turns toward the aim point and shoots.
void turn_rifle_init(PlWork* u) {
    stepL(u) = 1;
    brake(u, 128.0f);
    u->gun_aim = 1;
    // Repeated in the init, base and shot steps, so the body keeps turning up to the shot. The
    // recoil step no longer turns.
    SpPlMoveVector(u, 1, 1);
    shot_mot_u(u, 1, 10);
}
void turn_rifle_base(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    if (!ended(PlMotMoveUpper(u))) return;
    stepL(u) = 2;
    shot_mot_all(u, 2 + aim_variant(u), 18);
}
void turn_rifle_shot(PlWork* u) {
    SpPlMoveVector(u, 1, 1);
    // The shot waits for the whole-body aim motion to finish. The recoil after it is set on the
    // upper body, which is why turn_rifle_term advances that half alone.
    if (!ended(PlMotMoveAll(u))) {
        aim_variant(u);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepL(u) = 3;
    if (shot_dry(u, click, false)) return;
    rifle_fire(u, 0, 2);
    shot_mot_u(u, 5 + aim_variant(u), 0);
    SpMakeUpCHG(u, 1, 0);
}
void turn_rifle_term(PlWork* u) {
    if (ended(PlMotMoveUpper(u))) end_whole(u, 16);
}
const Step turn_rifle_jmp[] = {turn_rifle_init, turn_rifle_base, turn_rifle_shot, turn_rifle_term};
void turn_rifle(PlWork* u) {
    coast(u);
    run(u, turn_rifle_jmp, stepL(u), "turn_rifle");
}

// Indexed by the upper action; action 1 alone takes the boosting form.
const Step atck_mshlU_jmp[] = {norm_rifle, bost_rifle, norm_rifle, norm_rifle};
const Step atck_mshlL_jmp[] = {turn_rifle, turn_rifle, turn_rifle, turn_rifle};
void sp01U_atck_mshl(PlWork* u) { run(u, atck_mshlU_jmp, u->act_u.action, "atck_mshlU"); }
void sp01L_atck_mshl(PlWork* u) { run(u, atck_mshlL_jmp, u->act_l.action, "atck_mshlL"); }

// ---- the shoulder cannons ---------------------------------------------------------------------

void cannon_fire(PlWork* u, s32 side) {
    // Side 0 fires from muzzle 5 and side 1 from muzzle 6.
    MuzzleFlashSet(&u->obj, 5 + side);
    Shl03Set(&u->obj, side);
    CannonSmokeSet(u, side);
}
void cannon_init(PlWork* u) {
    stepL(u) = 1;
    u->act_timer = 20.0f;
    brake(u, 64.0f);
    u->obj.given_hit = 0;
    coast(u);
    shot_mot_all(u, 16, 4);
}
void cannon_main(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // Called on its own line, ahead of the test, so that the turn goes on every call even when the
    // timer has already run out.
    const s32 turned = SpPlMoveVector(u, 1, 1);
    // Firing needs the raise motion at status 2 as well as a finished turn or an expired timer. At
    // a rate of 1 the 20.0 set in cannon_init expires on the twentieth call, but a raise still
    // playing holds the shot back.
    if ((turned || u->act_timer <= 0.0f) && u->mot_l.status == 2) {
        stepL(u) = 2;
        // Each cannon makes its own weapon check, so one can fire without the other. If a passes
        // and b fails, muzzle 5 alone fires with light 3; if both pass, light 0 is used. If both
        // fail, the attack ends with a click before any light, vibration or voice.
        const bool a = PlWeaponCheck(u, 1) != 0;
        if (a) cannon_fire(u, 0);
        const bool b = PlWeaponCheck(u, 1) != 0;
        if (b) cannon_fire(u, 1);
        if (!a && !b) {
            click(u);
            end_whole(u, 6);
            return;
        }
        KX_TRACE("sp01 cannons %d%d light %d voice 1 vib 13", a, b, a && b ? 0 : 3);
        cpEntryPlight3(a && b ? 0 : 3, u->cfg.slot);
        VibReq(u->cfg.slot, 13);
        pi_voice_set(&u->obj, 1);
        shot_mot_all(u, 17, 0);
    } else {
        coast(u);
    }
    // Elevation follows the aim point while waiting and on the firing call. cannon_term does not
    // update it, so the recoil keeps the last angle.
    cannon_dir_calc(u);
}
void cannon_term(PlWork* u) {
    if (ended(PlMotMoveAll(u))) end_whole(u, 12);
}
const Step atck_sshlL_jmp[] = {cannon_init, cannon_main, cannon_term};
void sp01L_atck_sshl(PlWork* u) { run(u, atck_sshlL_jmp, stepL(u), "atck_sshlL"); }

// ---- the stance shots -------------------------------------------------------------------------

// Back to the shooting stance and its pose; the next row-4 request fires again.
void to_stance(PlWork* u, s32 blend) {
    // Clears the two low flag bits and leaves the rest. Both halves then go to action 17 together,
    // so neither is left in the shot that just ended.
    u->act_flags &= u16(~0x3);
    PlActSetL(u, 17);
    PlActSetU(u, 17);
    PlMotSetAll(u, u->weapon_in_hand, 21, blend, 0.0f);
}
void stance_turn(PlWork* u) { SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f); }

// Checks the weapon and fires on its very first call, with no raise or aim step, as the unit is
// already in its shooting stance. When dry it clicks and goes straight back to the stance.
void nicely_rifle_shot(PlWork* u) {
    stance_turn(u);
    stepL(u) = 1;
    u->gun_aim = 1;
    if (!PlWeaponCheck(u, 0)) {
        click(u);
        to_stance(u, 12);
        return;
    }
    KX_TRACE("sp01 stance rifle muzzle 4 row 1 light 1 voice 0");
    MuzzleFlashSet(&u->obj, 4);
    Shl01Set(&u->obj, 1);
    cpEntryPlight3(1, u->cfg.slot);
    pi_voice_set(&u->obj, 0);
    shot_mot_all(u, 18, 1);
    SpMakeUpCHG(u, 1, 0);
}
void nicely_rifle_term(PlWork* u) {
    stance_turn(u);
    PlMotMoveAll(u);
    SpMakeUpCHG(u, 1, 0);
    if (u->mot_u.status == 2) to_stance(u, 24);
}
void nicely_cannon_init(PlWork* u) {
    stepL(u) = 1;
    shot_mot_all(u, 19, 11);
    cannon_dir_calc(u);
}
void nicely_cannon_shot(PlWork* u) {
    PlAdjustScale(u, 0.7f, 0xcf);
    stance_turn(u);
    PlMotMoveAll(u);
    if (u->mot_u.status == 2) {
        // A reference into the unit's own type area, so the side is remembered from one stance
        // shot to the next.
        s8& side = priv(u)->cannon_side;
        if (PlWeaponCheck(u, 1)) {
            stepL(u) = 2;
            KX_TRACE("sp01 stance cannon muzzle %d light %d voice 1 vib 13", 5 + side, 2 + side);
            cannon_fire(u, side);
            shot_mot_all(u, 20, 0);
            pi_voice_set(&u->obj, 1);
            VibReq(u->cfg.slot, 13);
            cpEntryPlight3(2 + side, u->cfg.slot);
            // Flipped after the last use, since side is a live reference and the muzzle and light
            // must agree. Shots alternate: muzzle 5 with light 2, then muzzle 6 with light 3. A
            // dry trigger skips the flip, so the same cannon is next.
            side = s8(side ^ 1);
        } else {
            click(u);
            to_stance(u, 6);
        }
    }
    cannon_dir_calc(u);
}
void nicely_cannon_term(PlWork* u) {
    if (ended(PlMotMoveAll(u))) to_stance(u, 13);
}
const Step nicelyL_rifle_tbl[] = {nicely_rifle_shot, nicely_rifle_term};
const Step nicely_cannon_jmp[] = {nicely_cannon_init, nicely_cannon_shot, nicely_cannon_term};
void nicelyL_rifle(PlWork* u) { run(u, nicelyL_rifle_tbl, stepL(u), "nicelyL_rifle"); }
void nicelyL_cannon(PlWork* u) { run(u, nicely_cannon_jmp, stepL(u), "nicelyL_cannon"); }
// Action 0 is the rifle and 1 the cannons, matching the last number of the situation 4 rows in
// Sp01_Atck_Mshl_Dat and Sp01_Atck_Sshl_Dat.
const Step sp01L_nicely_jmp[] = {nicelyL_rifle, nicelyL_cannon};
void sp01L_nicely(PlWork* u) { run(u, sp01L_nicely_jmp, u->act_l.action, "nicely"); }

}  // namespace

// ---- the cannons' elevation -------------------------------------------------------------------

void sp01::cannon_dir_calc(PlWork* u) {
    // Matrices are rebuilt first so that the two nodes read below belong to the pose set in this
    // call.
    PlMakeMatNow(u);
    f32(*n20)[4] = pl_mdl_part_world(u->cfg.slot, 20);
    f32(*n22)[4] = pl_mdl_part_world(u->cfg.slot, 22);
    // Without both nodes the elevation keeps its former value.
    if (!n20 || !n22) {
        KX_TRACE("sp01 cannon_dir_calc: no cannon nodes slot %d", u->cfg.slot);
        return;
    }
    sceVu0FMATRIX f;
    // The frame takes its rotation from node 20 and its origin from the midpoint of nodes 20 and
    // 22, so one angle serves both cannons.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) f[r][c] = n20[r][c];
    for (int i = 0; i < 3; i++) f[3][i] = (n20[3][i] + n22[3][i]) * 0.5f;
    f32 l[4];
    CalcLocalPoint(f, u->lock_point, l);
    s32 a = gArcTan2(l[1], l[2]);
    // Brings the angle into a signed range so that the shorter way is taken: 0xff00 becomes
    // -0x100.
    if (a > 0x8000) a -= 0x10000;
    // The angle is the error still left in the node's own frame, so it is added to the elevation,
    // not stored over it. Each call moves at most 0x400 (5.625 degrees), whatever the time step:
    // an error of 0x900 adds 0x400 and one of -0x80 is taken whole.
    if (a >= -0x400 && a <= 0x400) u->cannon_elev += a;
    else u->cannon_elev += a > 0 ? 0x400 : -0x400;
    // Clamped after the step, so the stored value stays within -0x1000 to 0x4000, which is -22.5
    // to 90 degrees.
    if (u->cannon_elev > 0x4000) u->cannon_elev = 0x4000;
    if (u->cannon_elev < -0x1000) u->cannon_elev = -0x1000;
}

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// One action per situation, an index into atck_norm_jmp, so values above 4 would run past its five
// entries. Situation 6 gives the spin combo and 7 the boost rush; situation 4 has -1, no melee
// action.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 3, 4, 0, 0, 0, 2, 2, 1};
}  // namespace

// Situation 4 takes the stance shots (mode 51): the rifle, else the cannons.
const PlAtckTable Sp01_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp01_Atck_Mshl_Dat = atck_row(atck_mshl_table(), 4, {-1, 0x3, -2, 0, 51, 0});
const PlAtckTable Sp01_Atck_Sshl_Dat = atck_row(atck_fill(whole(50, 0)), 4, {-1, 0x3, -2, 0, 51, 1});

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
// Entry 1 is the one attack with an upper-body form; the other attacks run from the lower table
// and fall to footwork here.
const PlActFn Sp01U_jmp_tbl[16] = {FU, sp01U_atck_mshl, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
// The index is the lower action's slot: melee, whole-body rifle, shoulder cannons, stance shots.
// Their order must match the slots that the attack tables request.
const PlActFn Sp01L_jmp_tbl[16] = {sp01L_atck_norm, sp01L_atck_mshl, sp01L_atck_sshl, sp01L_nicely,
                                   FL,              FL,              spatL_turn_norm, FL,
                                   FL,              FL,              FL,              FL,
                                   FL,              FL,              FL,              FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------
// Rows 0 to 2 the aim variants, 7 to 9 the boosting forms (aim byte bit 0x40).

const f32 sp01_calc_pos[14][4] = {
    {-0.9386f, 1.24f, -0.33f, 0}, {-1.8614f, 1.24f, 2.5748f, 0}, {1.5377f, 1.24f, 1.2597f, 0},
    {0, 0, 0, 0},                 {0, 0, 0, 0},                  {0, 0, 0, 0},
    {0, 0, 0, 0},                 {-0.9369f, 0.2535f, 1.0654f, 0}, {-1.8703f, 0.2535f, 4.2209f, 0},
    {-0.791f, 0.2535f, 2.5349f, 0}, {0, 0, 0, 0},                {0, 0, 0, 0},
    {0, 0, 0, 0},                 {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 holds the melee motions (file 2), group 3 the weapon's (file 3),
// each entry's index its own number.

namespace {

constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, u8 camera) { return mot_entry(2, i, hit, weapon, 0, camera, 0); }
// Shots pass kNoHit because the damage comes from the shells and not from the motion.
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0) { return mot_entry(3, i, kNoHit, weapon, 0, 0, aim); }

// Position is the motion number passed to melee_mot, so an entry may not be moved or dropped
// without changing the callers.
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 0),   // approach pose
    m2(1, 16, 0, 0),           // two-hit combo
    m2(2, 17, 0, 3),
    m2(3, 22, 0, 1),           // jump slash
    m2(4, 18, 0, 0),           // step combo
    m2(5, 19, 0, 5),
    m2(6, 20, 0, 5),           // spin combo
    m2(7, 21, 0, 5),
    m2(8, 23, 0, 1),           // boost rush
};
// In the aim byte the low bits are the variant and 0x40 marks boosting: motion 11 has 0xc1, which
// is variant 1 boosting and pivot row 8. The aim and recoil sets must stay in runs of three, as
// the rifle code adds the variant to a base number.
const PlMotEntry plmot_tbl03[] = {
    m3(0, kKeep),                                          // unused
    m3(1, kKeep),                                          // rifle raise
    m3(2, 1, 0x80),  m3(3, 1, 0x81),  m3(4, 1, 0x82),      // aim
    m3(5, 1, 0x80),  m3(6, 1, 0x81),  m3(7, 1, 0x82),      // recoil
    m3(8, kKeep),                                          // unused
    m3(9, kKeep),                                          // boosting raise
    m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2),     // boosting aim
    m3(13, 1, 0xc0), m3(14, 1, 0xc1), m3(15, 1, 0xc2),     // boosting recoil
    m3(16, 1),                                             // cannon raise
    m3(17, 1),                                             // cannon fire
    m3(18, kKeep, 0x80),                                   // stance rifle shot
    m3(19, kKeep),                                         // stance cannon ready
    m3(20, kKeep),                                         // stance cannon fire
};

}  // namespace

// The position in this list is the group number, so the melee list must stay third and the weapon
// list fourth to agree with the 2 and 3 in m2 and m3.
const PlMotGroupTbl Sp01_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
