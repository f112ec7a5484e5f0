// Unit type 0x01: hooks and the five melee families of lower slot 0.
#include "services/sound.h"
#include "unit/ground/pl01.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl01_SetUp(PlWork* u) {
    for (s32 flame = 6; flame <= 11; flame++) BoostSet(u, flame);
}
void Pl01_Init(PlWork* u) {
    // Both start at 0x2000, an eighth of a turn, which lies inside the range cannon_dir_calc
    // clamps to. That function then moves cannon_elev alone; cannon_side 0 makes cannon 0 fire the
    // first stance shell.
    u->cannon_rest = u->cannon_elev = kPl01CannonRest;
    type_area_of<Pl01Private>(u)->cannon_side = 0;
}
void Pl01_EffMoveBefore(PlWork*) {}
void Pl01_EffMoveAfter(PlWork*) {}
void Pl01_DamageInit(PlWork*) {}

namespace {

using Phase = void (*)(PlWork*);
constexpr f32 kReach = 16.0f;
constexpr u32 kCmdMelee = 0x1;

PlActWord& L(PlWork* u) { return u->act_l; }
// Holds the presses seen during a swing's input window. combo_window only adds to it, so it has to
// be cleared before each window or an old press would trigger the follow-up swing.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
// The reach check: 0 no usable target, 1 within 16, 2 farther.
s32 reach(PlWork* u) { return TargetLengthCk(u, kReach); }
// Result 0 counts as near too, so a family that asks this with no usable target swings where it
// stands instead of dashing.
bool near(PlWork* u) { return reach(u) < 2; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
// A swing motion: the hit mask cleared for the new swing.
void swing(PlWork* u, s32 entry, s32 blend = 0) {
    u->obj.given_hit = 0;
    PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f);
}
void approach_pose(PlWork* u) { PlMotSetAll(u, MOT_MELEE, 0, 3, 4.0f); }
using pl_common::to_footwork;
using pl_common::swing_step;
using pl_common::to_fall;
using pl_common::count_down;
using pl_common::land_stop;
void stop(PlWork* u) { u->obj.speed = u->obj.accel = 0.0f; }
s32 turn0(PlWork* u) {
    GetTargetDir(u);
    return PlMoveDirY(u, 0);
}
// The result is added up rather than tested at once because the window closes well before the
// frame that decides on the second swing. The standing combo listens from 8 to 18 but decides at
// 38.
void combo_window(PlWork* u, s32 selector, f32 from, f32 to) {
    combo(u) = s16(combo(u) + PlComboSwCk(u, selector, from, to, kCmdMelee));
}
constexpr s32 kUpper = 0, kLower = 1;

// ---- standing combo --------------------------------------------------------------------------

void norm00_first(PlWork* u) {
    // Init, turn and dash all enter the first swing through here, so phase 3 always starts with
    // the press count cleared.
    L(u).phase = 3;
    combo(u) = 0;
    voice(u);
    swing(u, 1, 3);
}
void norm00_init(PlWork* u) {
    stop(u);
    if (near(u)) {
        norm00_first(u);
        return;
    }
    L(u).phase = 1;
    // Gives the turn a time limit, so a target that keeps circling can't hold the unit in phase 1.
    u->act_timer = 10.0f;
    approach_pose(u);
}
void norm00_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    // Goes on when the turn reports done or the time has run out. The distance is then checked
    // again, since the target may have come within reach during the turn.
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    if (near(u)) {
        u->obj.speed = 0.0f;
        norm00_first(u);
        return;
    }
    L(u).phase = 2;
    // The same timer now limits the dash. If the target outruns the unit, the swing comes when the
    // time is up.
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
void norm00_dash(PlWork* u) {
    turn0(u);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    count_down(u);
    if (near(u) || u->act_timer < 0.0f) {
        u->obj.speed = 0.0f;
        norm00_first(u);
    }
}
void norm00_main(PlWork* u) {
    combo_window(u, kUpper, 8.0f, 18.0f);
    // A zero result ends the frame here, so the time checks below run only while the swing goes
    // on.
    if (!swing_step(u, 5)) return;
    if (PlTime2CkL(u, 12.0f)) u->obj.speed = 0.4027f;
    if (!PlTime2CkL(u, 38.0f)) return;
    // Without a press the lunge stops but the phase stays 3, so the rest of the first swing plays
    // out through swing_step.
    if (!combo(u)) {
        u->obj.speed = 0.0f;
        return;
    }
    L(u).phase = 4;
    combo(u) = 0;
    u->obj.speed = 0.3611f;
    swing(u, 2);
}
void norm00_term(PlWork* u) {
    if (!swing_step(u, 7)) return;
    if (PlTime2CkL(u, 36.0f)) u->obj.speed = 0.0f;
}
// Indexed by act_l.phase. The numbers the handlers assign are positions in this table, so
// inserting or moving a handler means renumbering those assignments; the same holds for the other
// families' tables.
const Phase norm00[] = {norm00_init, norm00_turn, norm00_dash, norm00_main, norm00_term};

// ---- jump attack -----------------------------------------------------------------------------

using pl_common::touch_mark;
using pl_common::drift;
void jump00_swing(PlWork* u) {
    L(u).phase = 3;
    voice(u);
    swing(u, 3);
}
void jump00_init(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->atk_row == 7) o.speed /= 16.0f;
    o.accel = -o.speed / 16.0f;
    // Clears the vertical speed, so a rise or fall from before the attack doesn't carry into it.
    o.vec[1] = 0.0f;
    drift(u);
    if (near(u)) {
        jump00_swing(u);
        return;
    }
    L(u).phase = 1;
    u->act_timer = 10.0f;
    if (u->atk_row == 7) o.speed /= 16.0f;
    PlMotSetAll(u, MOT_COMMON, 6, 18, 0.0f);
}
void jump00_wait(PlWork* u) {
    drift(u);
    PlMotMoveAll(u);
    GetTargetDir(u);
    count_down(u);
    // The air version of the turn gate: PlJumpDirY takes the place of PlMoveDirY, and the timer
    // again bounds the wait.
    if (!PlJumpDirY(u, 0) && u->act_timer >= 0.0f) return;
    if (near(u)) {
        jump00_swing(u);
        return;
    }
    L(u).phase = 2;
    u->act_timer = u->dash_time;
    // Travel starts along the way the unit now faces, which after a timeout may not yet point at
    // the target.
    u->move_dir = u->obj.ang[1] & 0xffff;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
void jump00_main(PlWork* u) {
    turn0(u);
    // Homing is renewed every frame before the move, so the dash keeps bending toward a moving
    // target.
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    count_down(u);
    if (!near(u) && u->act_timer >= 0.0f) return;
    ObjWork& o = u->obj;
    // Arrival or timeout cuts the dash to a quarter, with a brake of a sixteenth of what is left.
    // A speed of 0.8 becomes 0.2 with accel -0.0125, which sixteen equal steps bring to zero.
    o.speed /= 4.0f;
    o.accel = -o.speed / 16.0f;
    o.vec[1] = 0.0f;
    jump00_swing(u);
}
void jump00_term(PlWork* u) {
    drift(u);
    // The brake would carry the speed below zero and push the unit backward, so both speed and
    // accel are cleared once it turns negative.
    if (u->obj.speed < 0.0f) stop(u);
    if (PlMotMoveAll(u)) to_fall(u, 15);
}
const Phase jump00[] = {jump00_init, jump00_wait, jump00_main, jump00_term};

// ---- step attack -----------------------------------------------------------------------------

void step00_first(PlWork* u, bool with_voice) {
    // Coming from the dash there is no voice at this point; the hop in step00_main plays one on
    // every path.
    L(u).phase = 3;
    if (with_voice) voice(u);
    swing(u, 6);
}
void step00_init(PlWork* u) {
    stop(u);
    if (near(u)) {
        step00_first(u, true);
        return;
    }
    L(u).phase = 1;
    u->act_timer = 16.0f;
    approach_pose(u);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    if (near(u)) {
        u->obj.speed = 0.0f;
        step00_first(u, true);
        return;
    }
    L(u).phase = 2;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
// Only a target within reach ends the dash early: a lost one does not.
void step00_dash(PlWork* u) {
    turn0(u);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    count_down(u);
    if (reach(u) == 1 || u->act_timer < 0.0f) {
        u->obj.speed = 0.0f;
        step00_first(u, false);
    }
}
void step00_main(PlWork* u) {
    turn0(u);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    if (PlTime2CkL(u, 3.0f)) u->obj.speed = 0.25f;
    if (!PlTime2CkL(u, 8.0f)) return;
    // The hop.
    ObjWork& o = u->obj;
    // The hop changes phase without setting a new motion, so the window of 8 to 20 and the check
    // at 33 in step00_move are still times of the first swing's motion.
    L(u).phase = 4;
    combo(u) = 0;
    o.accel = 0.0f;
    o.speed = 0.5f;
    o.vec[1] = 0.8024f;
    o.boost_count = 27;
    PlJumpParaSet(u);
    voice(u);
}
void step00_move(PlWork* u) {
    combo_window(u, kLower, 8.0f, 20.0f);
    turn0(u);
    Pl_RateXZ3(u, u->move_dir, 0.4f);
    if (PlLandCheck(u, 0)) {
        L(u).phase = 5;
        land_stop(u);
        return;
    }
    // The motion ending in the air drops the unit into a fall. This return comes before the combo
    // check, so no second swing can start on that frame.
    if (PlMotMoveAll(u)) {
        to_fall(u, 20);
        return;
    }
    if (!PlTime2CkL(u, 33.0f)) return;
    // The hop slows here with or without a press; the press only decides whether the second swing
    // follows.
    u->obj.speed = 1.0f / 12.0f;
    if (!combo(u)) return;
    L(u).phase = 5;
    voice(u);
    swing(u, 7);
}
void step00_term(PlWork* u) {
    turn0(u);
    Pl_RateXZ3(u, u->move_dir, 0.4f);
    // Landing is tested before the motion moves on, so on a frame where both would happen the unit
    // lands instead of starting a fall.
    if (Ckpl_TouchDown2(u)) {
        L(u).phase = 6;
        land_stop(u);
        return;
    }
    if (PlMotMoveAll(u)) to_fall(u, 20);
}
void step00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 8);
}
const Phase step00[] = {step00_init, step00_turn, step00_dash, step00_main, step00_move, step00_term, step00_land};

// ---- spin attack -----------------------------------------------------------------------------

// The spin: angY turns back by the rate (atkTimer, 1/65536 turn a frame).
void spin_back(PlWork* u) {
    // During the spin act_timer is a turning rate, not a countdown. Scaling it by the motion's
    // rate keeps the turn in step with a slowed or sped-up motion, and the mask wraps the angle
    // within one turn.
    u->obj.ang[1] = (u->obj.ang[1] - s32(u->act_timer * u->mot_l.rate)) & 0xffff;
}
void spin_end(PlWork* u) {
    // The spin changed only the facing, so the travel direction is brought in line before footwork
    // takes over.
    u->move_dir = u->obj.ang[1] & 0xffff;
    to_footwork(u, 6);
}
void move00_init(PlWork* u) {
    // With no lock target there is nothing to turn to. The attack goes straight to the spin phase,
    // without the voice and forward speed that move00_turn gives.
    if (!u->lock_target) {
        L(u).phase = 2;
        combo(u) = 0;
        u->act_timer = 0.0f;
    } else {
        L(u).phase = 1;
        u->act_timer = 10.0f;
    }
    stop(u);
    // The swing is set before the turn, but move00_turn doesn't advance the motion. It waits at
    // its start until move00_main runs.
    swing(u, 8);
}
void move00_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    combo(u) = 0;
    // The timer changes from countdown to spin rate here. A leftover count would be taken by
    // spin_back as an angle per frame.
    u->act_timer = 0.0f;
    u->obj.speed = 0.4625f;
    voice(u);
}
void move00_main(PlWork* u) {
    combo_window(u, kLower, 13.0f, 30.0f);
    spin_back(u);
    if (PlMotMoveAll(u)) {
        spin_end(u);
        return;
    }
    if (PlTime2CkL(u, 8.0f)) u->obj.speed = 0.0f;
    // Half a turn spread over the 26 frames from 18 to 44. At rate 1 the step is 1260.3, cut to
    // 1260, so the spin covers 32760 of 32768 units.
    if (PlTime2CkL(u, 18.0f)) u->act_timer = 32768.0f / 26.0f;
    if (PlTime2CkL(u, 44.0f)) u->act_timer = 0.0f;
    // Decided one frame after the spin rate is cleared. Without a press the motion runs to its end
    // and spin_end closes the attack.
    if (PlTime2CkL(u, 45.0f) && combo(u)) {
        L(u).phase = 3;
        voice(u);
        swing(u, 9);
    }
}
void move00_term(PlWork* u) {
    spin_back(u);
    if (PlMotMoveAll(u)) {
        spin_end(u);
        return;
    }
    // The other half turn, over the 24 frames from 2 to 26. At rate 1 that is 1365 a frame, or
    // 32760 units, so both parts together bring the facing back to within a few units of where it
    // began.
    if (PlTime2CkL(u, 2.0f)) u->act_timer = 32768.0f / 24.0f;
    if (PlTime2CkL(u, 26.0f)) u->act_timer = 0.0f;
}
const Phase move00[] = {move00_init, move00_turn, move00_main, move00_term};

// ---- full-turn spin --------------------------------------------------------------------------

void move01_init(PlWork* u) {
    stop(u);
    L(u).phase = 1;
    u->act_timer = 10.0f;
    voice(u);
    PlMotSetAll(u, MOT_MELEE, 0, 3, 0.0f);
}
void move01_turn(PlWork* u) {
    // The pose is advanced only up to key time 2 and then held while the unit finishes turning.
    if (u->mot_l.key_time < 2.0f) PlMotMoveAll(u);
    GetTargetDir(u);
    count_down(u);
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    L(u).phase = 2;
    // A whole turn over 42 frames: 1560.4 a frame, cut to 1560 at rate 1, makes 65520 of 65536
    // units. The check at 42 in move01_main then clears the rate.
    u->act_timer = 65536.0f / 42.0f;
    swing(u, 10, 2);
}
// The full turn: angY turns forward while the swing plays unblended.
void move01_main(PlWork* u) {
    if (PlMotMoveAll(u)) {
        to_footwork(u, 8);
        return;
    }
    if (u->mot_l.blend == 0) u->obj.ang[1] = (u->obj.ang[1] + s32(u->act_timer * u->mot_l.rate)) & 0xffff;
    if (PlTime2CkL(u, 42.0f)) u->act_timer = 0.0f;
}
const Phase move01[] = {move01_init, move01_turn, move01_main};

using pl_common::Family;
using pl_common::family;
// Indexed by act_l.action, so the order must match the action numbers in the melee attack entries:
// 0 combo, 1 jump, 2 step, 3 spin, 4 full turn.
const Family atck_norm_jmp[] = {family(norm00), family(jump00), family(step00), family(move00), family(move01)};

}  // namespace

// A family or phase byte beyond its table ends the action where it stands
// instead of jumping through memory.
void pl01L_atck_norm(PlWork* u) {
    if (pl_common::run_family(u, u->act_l, atck_norm_jmp)) return;
    if (u->air_state) PlSetFallL(u);
    else to_footwork(u, 6);
}
