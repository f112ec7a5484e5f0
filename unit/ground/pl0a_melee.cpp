// Unit type 0x0a: hooks, slot routines, its own second and third hit of the
// combo and step follow-up, and the dash attack; the other families are
// type 0x09's, run on type 0x0a's constants record.
#include <functional>

#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/ground/pl09.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0a_SetUp(PlWork* u) { pl09::set_up(u, 11, 12); }
void Pl0a_Init(PlWork*) {}
void Pl0a_EffMoveBefore(PlWork*) {}
void Pl0a_EffMoveAfter(PlWork* u) {
    pl09::spin_bit_off(u);
    pl09::trace_line(u);
}
void Pl0a_DamageInit(PlWork* u) { pl09::damage_init(u); }

namespace pl0a {

namespace {
using pl09::kPl0a;
// The phase belongs to the lower half. Raising it makes the next dispatch pick a later entry of
// the family's table, so the steps of +1 and +2 below depend on the order of that table.
u8& phase(PlWork* u) { return u->act_l.phase; }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
// The touch-down check of the air attacks: on the floor the thrusters go quiet.
constexpr auto touch = pl_common::touch_mark;
// Length of the third hit's spin. 65536 angle units make a whole turn, so 16 frames take 65536 /
// 16 = 4096 units each. Timer and step both come from this constant; changing one alone would make
// the spin stop short or overshoot.
constexpr f32 kThirdSpinFrames = 16.0f;
}  // namespace

// ---- the combo's second and third hit ---------------------------------------------------------

// The branch sets up the third hit's whole turn; the held weapon stays in
// hand 0.
void norm_atck01_main(PlWork* u, Pl09Area* a) {
    pl09::face_and_move(u);
    // With type 0x0a's constants the window opens at frame 9 and the branch lies at frame 18. Once
    // it is taken the third hit is set up completely and the function returns, so the second hit's
    // key and end checks do not run on the new motion.
    if (pl09::combo_branch(u, a, kPl0a.second_window_from, kPl0a.second_branch)) {
        phase(u)++;
        a->combo_presses = 0;
        pl09::atck_param_set(u, a, kPl0a.norm_atck02);
        u->act_timer2 = kThirdSpinFrames;
        u->obj.turn[1] = s32(65536.0f / kThirdSpinFrames);
        u->obj.given_hit = 0;
        PlMotSetAll(u, MOT_MELEE, 5, 0, 0.0f);
        return;
    }
    pl09::step_keys(u, a);
    if (lower_ended(u)) pl09::hit_end(u, kPl0a.second_end_blend);
}
// The third hit turns the unit (not toward the target) while it moves.
void norm_atck02_main(PlWork* u, Pl09Area* a) {
    GetTargetDir(u);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    pl09::spin_step(u);
    pl09::step_keys(u, a);
    if (lower_ended(u)) pl09::hit_end(u, kPl0a.third_end_blend);
}

// ---- step follow-up ---------------------------------------------------------------------------

// Starts at 1.5 per frame, loses 0.02 per update (never below 0) and stops
// at the table's frame 20; the weapon spins in hand 0 from frame 4 to 36.
void step_atck01_main(PlWork* u, Pl09Area* a) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    if (PlTime2CkL(u, 4.0f)) a->grip_req = kGripHand0Spin;
    if (PlTime2CkL(u, 36.0f)) a->grip_req = kGripReady;
    // Speed and acceleration are cleared together: with the speed alone at zero, the remaining
    // braking would pull it below zero again.
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    // act_timer holds the frame at which the current speed row ends, 20 for the first row of the
    // follow-up's table. The acceleration is cleared after the advance so that the braking does
    // not carry over into the next row.
    if (u->mot_l.key_time >= u->act_timer) {
        pl09::atck_param_inc(u, a);
        u->obj.accel = 0.0f;
    }
    if (lower_ended(u)) pl09::hit_end(u, 8);
}

// ---- dash attack ------------------------------------------------------------------------------

namespace {

// kDashTurn serves twice: as the time allowed for the turn and as the frame at which the dash
// motion is held meanwhile.
constexpr f32 kDashTurn = 10.0f, kDashTime = 40.0f;
// 0x3000 of the 65536 units in a whole turn is 67.5 degrees.
constexpr s32 kDashPitchLimit = 0x3000;
constexpr f32 kSecondBlowSpeed = 1.0f, kSpringBack = -1.0f, kBlowRise = 0.5f;
// These are indices into dash_atck00_jmp, so a change to the order of that table has to be made
// here too.
constexpr u8 kSecondBlow = 3, kFall = 4, kLanding = 5;
constexpr u32 kCmdMelee = 0x1;

void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }

void dash_atck00_init(PlWork* u, Pl09Area* a) {
    phase(u)++;
    a->combo_presses = 0;
    u->act_timer = kDashTurn;
    Pl_RateXZ2(u, u->move_dir);
    touch(u);
    // A hit mark left over from an earlier attack would make dash_atck00_main take the landed-blow
    // path on its first update.
    u->obj.given_hit = 0;
    PlMotSetAll(u, MOT_MELEE, 15, 4, 0.0f);
}
void dash_atck00_turn(PlWork* u, Pl09Area*) {
    GetTargetDir(u);
    PlJumpDirY(u, 2);
    if (u->mot_l.key_time < kDashTurn) PlMotMoveAll(u);
    u->act_timer -= u->time_rate;
    // The turn ends as soon as the unit faces the target, has no target, or runs out of time. The
    // test keeps waiting at exactly 0, so at a rate of 1 the 10 frames last until the eleventh
    // update, when the timer reaches -1.
    if (u->target_dir != 0 && u->act_timer >= 0.0f && u->lock_target) return;
    phase(u)++;
    u->act_timer = kDashTime;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    voice(u);
}
// The dash ends in one of three ways: a hit with a press leads to the second blow, a hit without
// one springs back into the fall, and 40 frames without a hit go to the fall directly. The hit is
// tested before the timer, so a blow landed on the last frame still counts.
void dash_atck00_main(PlWork* u, Pl09Area* a) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, kDashPitchLimit, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    PlMotMoveAll(u);
    touch(u);
    if (u->obj.given_hit != 0 && u->obj.hit_stop != 0) {
        // The hit-stop of the landed blow: a melee press asks for the second blow.
        if (u->weapon_in_hand == 0) a->combo_presses = s8(a->combo_presses | (u->cmd & kCmdMelee));
        // Climb and acceleration are held at zero during the hit-stop, though the homing call
        // above has already run in this update.
        u->obj.accel = 0.0f;
        u->obj.vec[1] = 0.0f;
        return;
    }
    // Reached once the hit-stop is over. From phase 2 the first increment gives 3, the second
    // blow; without a press the second increment gives 4, the fall.
    if (u->obj.given_hit != 0) {
        phase(u)++;
        u->obj.vec[1] = Sys->class_flag ? 0.0f : kBlowRise;
        if (a->combo_presses != 0) {
            u->obj.speed = kSecondBlowSpeed;
            u->obj.given_hit = 0;
            PlMotSetAll(u, MOT_MELEE, 14, 5, 0.0f);
        } else {
            phase(u)++;
            u->obj.speed = kSpringBack;
            PlMotSetAll(u, MOT_MELEE, 16, 4, 0.0f);
        }
        return;
    }
    u->act_timer -= u->time_rate;
    if (u->act_timer > 0.0f) return;
    // Time ran out without a hit: 2 + 2 = 4 skips the second blow. Half the speed is kept so that
    // the unit glides into the fall.
    phase(u) += 2;
    u->obj.speed /= 2.0f;
    u->obj.accel = 0.0f;
    PlMotSetAll(u, MOT_COMMON, 23, 8, 0.0f);
}
// The second blow leaves through the common fall and does not pass through phase 4 of this family.
void dash_atck01_main(PlWork* u, Pl09Area*) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    touch(u);
    if (lower_ended(u)) pl_common::to_fall(u, 8);
}
void dash_atck00_fall(PlWork* u, Pl09Area* a) {
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    if (!PlLandCheck(u, 0)) return;
    // Landing hands over to type 0x09's landing routine at index 5, which finishes the action.
    phase(u) = kLanding;
    pl_common::land_stop(u);
    if (u->weapon_in_hand == 0) a->grip_req = kGripReady;
}

const pl09::Phase dash_atck00_jmp[] = {dash_atck00_init, dash_atck00_turn, dash_atck00_main,
                                       dash_atck01_main, dash_atck00_fall, pl09::jump_sub00_land};
static_assert(kSecondBlow == 3 && kFall == 4 && kLanding == 5);

}  // namespace

void pl0a_dash_atck00(PlWork* u, Pl09Area* a) {
    pl_dispatch(u, PlHalf::kLower, "pl0a_dash_atck00 phase", s8(u->act_l.phase), pl_level(dash_atck00_jmp), a);
}

}  // namespace pl0a

// ---- type 0x0a's slots ------------------------------------------------------------------------

namespace {
// Each use makes a wrapper named pl0a_ plus the family name that runs type 0x09's family on kPl0a.
// The tables below refer to these wrappers.
#define KX_0A(fam) KX_PL_ON_CONSTS(pl0a, pl09, fam, Pl09Area, kPl0a)
KX_0A(norm_atck00)
KX_0A(step_atck00)
KX_0A(tame_atck00)
KX_0A(land_atck00)
KX_0A(revs_atck00)
KX_0A(jump_atck00)
KX_0A(norm_main00)
KX_0A(turn_main00)
KX_0A(jump_main00)
KX_0A(norm_sub00)
KX_0A(jump_sub00)
#undef KX_0A
const pl09::Phase norm_atck_jmp[] = {pl0a_norm_atck00, pl0a_step_atck00, pl0a_tame_atck00, pl0a_land_atck00,
                                     pl0a_revs_atck00, pl0a_jump_atck00, pl0a::pl0a_dash_atck00};
// The upper and lower main shot tables complement each other by action: in action 0 the upper body
// shoots while the legs walk, in actions 1 and 2 the lower half runs the shot and the upper entry
// is plain footwork.
const pl09::Phase pl0aU_main_shot_jmp[] = {pl0a_norm_main00, pl09::footwork_u, pl09::footwork_u};
const pl09::Phase pl0aL_main_shot_jmp[] = {pl09::footwork_l, pl0a_turn_main00, pl0a_jump_main00};
const pl09::Phase pl0aL_sub_atck_jmp[] = {pl0a_norm_sub00, pl0a_jump_sub00};
}  // namespace

void pl0aL_norm_atck(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl0aL_norm_atck action", norm_atck_jmp);
}
void pl0aU_main_shot(PlWork* u) {
    pl09::run_action(u, PlHalf::kUpper, "pl0aU_main_shot action", pl0aU_main_shot_jmp);
}
void pl0aL_main_shot(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl0aL_main_shot action", pl0aL_main_shot_jmp);
}
void pl0aL_sub_atck(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl0aL_sub_atck action", pl0aL_sub_atck_jmp);
}
