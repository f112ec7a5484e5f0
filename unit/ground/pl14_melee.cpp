// Unit type 0x14's melee families in lower slot 0: the two standing strikes
// (norm00), the air strike (jump00), two lunging swings (move00), the late
// lunge (move01), the step combo (step00) and the swing that steps back
// (revs00). Each begun with the gun in hand puts it away first.
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl14.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace pl14 {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::to_footwork;
using pl_common::plain_fall;
using pl_common::drift;

// Runs the lower half's melee attacks as small state machines: the action number picks a family's
// table, the phase picks a handler in it, and a handler moves on by writing the phase for a later
// call. Phase 0 prepares speed and hit state, then starts the attack or, with the gun in hand,
// usually a swap handler that joins the attack afterwards if there is a target. The families share
// act_timer as a turn or dash budget, obj.speed as the pace along move_dir and timer[0] as the
// count of follow-up requests. Phase numbers are table positions, so a table and the numbers
// written by its handlers must change together.
u8& phase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
f32& speed(PlWork* u) { return u->obj.speed; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
bool gun_in_hand(const PlWork* u) { return u->weapon_in_hand == 1; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
// GetTargetDir has to run first, since it refreshes the direction that PlMoveDirY then turns by.
// Callers take a result of 1 as facing reached.
s32 turn(PlWork* u) {
    GetTargetDir(u);
    return PlMoveDirY(u, 0);
}
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
// True once the motion has ended, which callers use as the signal to leave the phase.
bool step(PlWork* u) { return PlMotMoveAll(u) != 0; }
void melee_mot(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
void stow(PlWork* u) { area(u)->stow_state = kStowAway; }
void clear(PlWork* u) { u->obj.speed = u->obj.accel = 0.0f; }

// The gun put away and the blade drawn at upper frame 4 of the swap motion;
// the shield part to position 1 where the family says so.
void swap_at4(PlWork* u, bool shield) {
    // The flags change together, so the unit is not left half swapped. Clearing weapon_in_hand is
    // also what lets the next melee init skip its gun branch.
    if (!PlTime2CkU(u, 4.0f)) return;
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
    area(u)->stow_state = kStowNone;
    if (shield) u->shield_pos = 1;
}
// The swap of a ground family (phase `xchg`), the swap motion blended in.
void swap_start(PlWork* u, u8 xchg) {
    // The number passed must be the swap handler's place in the family's own table: 4 for move00
    // and step00, but 3 for move01 and revs00, whose tables are one entry shorter.
    phase(u) = xchg;
    melee_mot(u, 0, 8);
    stow(u);
}

// ---- norm00: two strikes ----------------------------------------------------------------------

constexpr f32 kNormReach = 16.0f, kTurnTime = 10.0f;

// Entered from init, turn and dash alike, so it sets everything norm00_main relies on. The request
// count starts at zero here, because timer[0] may hold a value from an earlier action.
void norm00_strike(PlWork* u) {
    phase(u) = 3;
    count(u) = 0;
    speed(u) = 1.0f;
    voice(u);
    melee_mot(u, 2, 0);
}
void norm00_init(PlWork* u) {
    clear(u);
    u->obj.given_hit = 0;
    // Only a swap without a target plays the swap motion, and it ends in footwork with no strike.
    // With a target the gun stays in hand through the turn and dash, and norm00_main puts it away
    // during the strike.
    if (gun_in_hand(u)) {
        stow(u);
        if (!has_target(u)) {
            phase(u) = 5;
            melee_mot(u, 0, 8);
            return;
        }
    }
    // Without a target, or with one already within 16, there is nothing to close in on, so the
    // turn and dash are skipped.
    if (!has_target(u) || TargetLengthCk(u, kNormReach) == 1) return norm00_strike(u);
    phase(u) = 1;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 0);
}
void norm00_turn(PlWork* u) {
    const s32 faced = turn(u);
    pl_common::count_down(u);
    // The turn ends on facing the target or on an empty budget, so a target that keeps circling
    // cannot hold the unit here. The motion is not stepped meanwhile.
    if (faced != 1 && u->act_timer > 0.0f) return;
    if (!has_target(u)) return norm00_strike(u);
    phase(u) = 2;
    speed(u) = u->dash_speed;
    u->act_timer = u->dash_time;
}
void norm00_dash(PlWork* u) {
    turn(u);
    move(u);
    step(u);
    pl_common::count_down(u);
    // Reaching the target or using up dash_time both lead to the strike, so a dash that falls
    // short still swings.
    if (TargetLengthCk(u, kNormReach) == 1 || u->act_timer <= 0.0f) norm00_strike(u);
}
void norm00_main(PlWork* u) {
    // Requests are gathered on each call but acted on only at upper frame 20. One made at frame 15
    // falls in the 12 to 18 window, makes the count 1 and leads to the second strike; with a count
    // of 0 the first motion plays out at speed 0.12.
    count(u) = s16(count(u) + PlComboSwCk(u, 0, 12.0f, 18.0f, 1));
    turn(u);
    move(u);
    if (step(u)) return to_footwork(u, 7);
    // The gun, still in hand with a target, goes away during the strike.
    if (u->weapon_set == 0 && PlTime2CkL(u, 10.0f)) {
        // Setting weapon_set here also closes the guard above, so the late swap happens once per
        // strike.
        u->weapon_set = 1;
        u->weapon_in_hand = 0;
        u->shield_pos = 0;
        u->glow_state = 1;
        CpSnd_pl_vo(&u->obj, 4);
        area(u)->stow_state = kStowNone;
        if (pl_type_trace_on) KX_TRACE("pl14 late swap slot %d sound 4", u->cfg.slot);
    }
    if (!PlTime2CkU(u, 20.0f)) return;
    speed(u) = 0.12f;
    if (count(u) == 0) return;
    phase(u) = 4;
    speed(u) = 0.176f;
    // Cleared again so that the second strike starts with its own hit state.
    u->obj.given_hit = 0;
    melee_mot(u, 3, 0);
}
void norm00_term(PlWork* u) {
    turn(u);
    move(u);
    if (!step(u)) return;
    speed(u) = 0.0f;
    to_footwork(u, 6);
}
void norm00_xchg(PlWork* u) {
    step(u);
    swap_at4(u, false);
    if (lower_ended(u)) to_footwork(u, 7);
}
const Phase norm00_jmp[] = {norm00_init, norm00_turn, norm00_dash, norm00_main, norm00_term, norm00_xchg};

// ---- jump00: the air strike -------------------------------------------------------------------

constexpr f32 kJumpHold = 9.0f, kJumpHoldRange = 15.0f, kJumpHitRange = 10.0f;
constexpr u8 kBoostRow = 7;

void jump00_init(PlWork* u) {
    u->obj.given_hit = 0;
    // Attack row 7 arrives with a speed that is cut to a sixteenth, so 1.6 becomes 0.1. The vec[1]
    // cut below applies to every row.
    if (u->atk_row == kBoostRow) {
        speed(u) /= 16.0f;
        u->obj.accel = 0.0f;
    }
    u->obj.vec[1] /= 16.0f;
    drift(u);
    if (gun_in_hand(u)) {
        phase(u) = 4;
        // Only the upper half plays the swap; the lower half gets its own airborne motion while
        // jump00_xchg keeps the unit drifting.
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 5, 0.0f);
        stow(u);
        return;
    }
    melee_mot(u, 7, 0);
    // With no target the turn and boost are skipped and the strike goes straight to its last
    // phase, so the voice that jump00_move would give is played here.
    if (has_target(u)) {
        phase(u) = 1;
    } else {
        phase(u) = 3;
        voice(u);
    }
}
void jump00_main(PlWork* u) {
    drift(u);
    // The motion stops advancing once the lower half reaches frame 9, keeping the blade raised
    // until the turn is done. There is no time limit on this turn.
    if (u->mot_l.key_time < kJumpHold) step(u);
    GetTargetDir(u);
    if (PlJumpDirY(u, 0) != 1) return;
    if (!has_target(u)) {
        phase(u) = 3;
        return;
    }
    phase(u) = 2;
    u->act_timer = u->dash_time;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
// The boost toward the target: the raised blade holds from upper frame 9
// while the target is far and the budget lasts.
void jump00_move(PlWork* u) {
    turn(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    pl_common::touch_mark(u);
    pl_common::count_down(u);
    // Stepping resumes when the target comes near or the budget runs out. That also guarantees an
    // end: once released, the motion reaches upper frame 10, which the next check accepts even if
    // the target is still far.
    if (u->mot_u.key_time < kJumpHold || TargetLengthCk(u, kJumpHoldRange) < 2 || u->act_timer < 0.0f) step(u);
    if (!PlTime2CkU(u, 10.0f) && TargetLengthCk(u, kJumpHitRange) != 1) return;
    phase(u) = 3;
    // The brake is derived from the speed already quartered: a boost at 1.6 drops to 0.4 with an
    // accel of -0.025, a sixteenth of it.
    speed(u) /= 4.0f;
    u->obj.accel = -speed(u) / 16.0f;
    u->obj.vec[1] = 0.0f;
    voice(u);
}
void jump00_term(PlWork* u) {
    drift(u);
    // The braking accel would carry the speed past zero and push the unit backwards, so both are
    // cleared as soon as it turns negative.
    if (speed(u) < 0.0f) clear(u);
    if (step(u)) return plain_fall(u);
    // Touching down does not end the strike by itself: the lower frame 24 check must pass too,
    // otherwise the motion plays to its end.
    if (!Ckpl_TouchDown2(u)) return;
    u->obj.boost_count = 2;
    if (PlTime2CkL(u, 24.0f)) plain_fall(u);
}
void jump00_xchg(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    step(u);
    // Runs after step so that the frame 4 check sees the time just advanced, and before the end
    // check so the swap is done before the phase changes.
    swap_at4(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return plain_fall(u);
    phase(u) = 1;
    voice(u);
    melee_mot(u, 7, 0);
}
const Phase jump00_jmp[] = {jump00_init, jump00_main, jump00_move, jump00_term, jump00_xchg};

// ---- move00: two lunging swings ---------------------------------------------------------------

void move00_init(PlWork* u) {
    u->obj.given_hit = 0;
    clear(u);
    // Set before the gun branch because move00_xchg enters the turn phase without setting the
    // budget again.
    u->act_timer = kTurnTime;
    if (gun_in_hand(u)) return swap_start(u, 4);
    phase(u) = 1;
    melee_mot(u, 4, 3);
}
void move00_turn(PlWork* u) {
    GetTargetDir(u);
    pl_common::count_down(u);
    // Speed is still zero from init, so the unit turns on the spot, with the motion waiting at its
    // start until phase 2 steps it.
    if (PlMoveDirY(u, 0) == 1 || u->act_timer < 0.0f) phase(u) = 2;
}
void move00_main(PlWork* u) {
    turn(u);
    move(u);
    // The second swing follows without any button request; only the end of the first motion is
    // needed.
    if (step(u)) {
        phase(u) = 3;
        u->obj.given_hit = 0;
        melee_mot(u, 5, 0);
        return;
    }
    // The lunge lasts from lower frame 4 to 21. At one move per frame that is 17 x 0.5882353, or
    // 10 units. The speed is set after the move, so it takes effect on the next call.
    if (PlTime2CkL(u, 4.0f)) speed(u) = 0.5882353f;
    if (PlTime2CkL(u, 21.0f)) speed(u) = 0.0f;
}
void move00_term(PlWork* u) {
    turn(u);
    move(u);
    if (step(u)) return to_footwork(u, 0);
    // Same scheme for the second swing: 33 frames at 0.3387879 cover about 11.18 units.
    if (PlTime2CkL(u, 3.0f)) speed(u) = 0.3387879f;
    if (PlTime2CkL(u, 36.0f)) speed(u) = 0.0f;
}
void move00_xchg(PlWork* u) {
    turn(u);
    step(u);
    swap_at4(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return to_footwork(u, 7);
    phase(u) = 1;
    melee_mot(u, 4, 0);
}
const Phase move00_jmp[] = {move00_init, move00_turn, move00_main, move00_term, move00_xchg};

// ---- move01: one swing with a late lunge ------------------------------------------------------

void move01_init(PlWork* u) {
    u->obj.given_hit = 0;
    clear(u);
    u->act_timer = kTurnTime;
    if (gun_in_hand(u)) return swap_start(u, 3);
    // No motion is set here: the one already playing goes on, stepped by move01_turn, until the
    // swing begins.
    phase(u) = 1;
}
void move01_turn(PlWork* u) {
    GetTargetDir(u);
    step(u);
    pl_common::count_down(u);
    if (PlMoveDirY(u, 0) != 1 && u->act_timer >= 0.0f) return;
    phase(u) = 2;
    speed(u) = 0.710245f;
    voice(u);
    melee_mot(u, 6, 2);
}
void move01_main(PlWork* u) {
    turn(u);
    move(u);
    step(u);
    // Two lunges with a pause: forward until upper frame 20, still until 27, then a slower push of
    // 10 frames at 0.35951, about 3.6 units, until 37.
    if (PlTime2CkU(u, 20.0f)) speed(u) = 0.0f;
    if (PlTime2CkU(u, 27.0f)) speed(u) = 0.35951f;
    if (PlTime2CkU(u, 37.0f)) speed(u) = 0.0f;
    if (upper_ended(u)) to_footwork(u, 7);
}
void move01_xchg(PlWork* u) {
    turn(u);
    step(u);
    swap_at4(u, true);
    if (!lower_ended(u)) return;
    if (!has_target(u)) return to_footwork(u, 7);
    phase(u) = 1;
    melee_mot(u, 6, 2);
}
const Phase move01_jmp[] = {move01_init, move01_turn, move01_main, move01_xchg};

// ---- step00: the step combo -------------------------------------------------------------------

constexpr f32 kStepSpeed = 0.800775f;

// Shared by the turn and the swap. Zeroing the count means only requests made during the first
// swing can ask for the second.
void step00_go(PlWork* u) {
    phase(u) = 2;
    count(u) = 0;
    speed(u) = kStepSpeed;
    voice(u);
}
void step00_init(PlWork* u) {
    clear(u);
    // The swap returns before the lines below, so step00_xchg sets the hit state and the motion
    // for itself.
    if (gun_in_hand(u)) return swap_start(u, 4);
    phase(u) = 1;
    u->act_timer = kTurnTime;
    u->obj.given_hit = 0;
    melee_mot(u, 9, 0);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    // At a motion rate of 1 the budget of 10 reaches 0 on the tenth call and falls below it on the
    // eleventh, which then starts the swing even if the unit is not facing the target.
    u->act_timer -= u->mot_u.rate;
    if (PlMoveDirY(u, 0) == 1 || u->act_timer < 0.0f) step00_go(u);
}
void step00_main(PlWork* u) {
    count(u) = s16(count(u) + PlComboSwCk(u, 0, 6.0f, 19.0f, 1));
    turn(u);
    move(u);
    if (step(u)) return to_footwork(u, 8);
    if (PlTime2CkL(u, 12.0f)) speed(u) = 0.0f;
    // A request from the 6 to 19 window waits in the count until lower frame 30. Without one the
    // first swing plays on and ends in footwork.
    if (!PlTime2CkL(u, 30.0f) || count(u) == 0) return;
    phase(u) = 3;
    speed(u) = 0.6625263f;
    u->obj.given_hit = 0;
    melee_mot(u, 10, 3);
}
void step00_term(PlWork* u) {
    turn(u);
    move(u);
    if (step(u)) return to_footwork(u, 10);
    if (PlTime2CkL(u, 19.0f)) speed(u) = 0.0f;
}
// After the swap the turn is skipped: the swap turns only by what is left of
// the direction held.
void step00_xchg(PlWork* u) {
    PlMoveDirY(u, 0);
    step(u);
    swap_at4(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return to_footwork(u, 7);
    step00_go(u);
    u->act_timer = kTurnTime;
    u->obj.given_hit = 0;
    melee_mot(u, 9, 3);
}
const Phase step00_jmp[] = {step00_init, step00_turn, step00_main, step00_term, step00_xchg};

// ---- revs00: a swing that ends in a step back -------------------------------------------------

constexpr f32 kRevsSpeed = 0.5f;

void revs00_init(PlWork* u) {
    u->obj.given_hit = 0;
    clear(u);
    if (gun_in_hand(u)) return swap_start(u, 3);
    phase(u) = 1;
    u->act_timer = kTurnTime;
    // Unlike the other ground families, this one already moves while turning, because revs00_turn
    // calls move as well.
    speed(u) = kRevsSpeed;
    melee_mot(u, 11, 5);
}
void revs00_turn(PlWork* u) {
    GetTargetDir(u);
    u->act_timer -= u->mot_u.rate;
    if (PlMoveDirY(u, 0) == 1 || u->act_timer < 0.0f) {
        phase(u) = 2;
        voice(u);
    }
    move(u);
}
void revs00_main(PlWork* u) {
    turn(u);
    move(u);
    if (step(u)) return to_footwork(u, 5);
    if (PlTime2CkL(u, 20.0f)) speed(u) = 0.0f;
    // The negative speed moves the unit back along move_dir: 23 frames at 0.36, about 8.3 units,
    // after a standstill from frame 20 to 28.
    if (PlTime2CkL(u, 28.0f)) speed(u) = -0.36f;
    if (PlTime2CkL(u, 51.0f)) speed(u) = 0.0f;
}
void revs00_xchg(PlWork* u) {
    PlMoveDirY(u, 0);
    step(u);
    swap_at4(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return to_footwork(u, 7);
    // The turn phase is skipped, so the speed and voice it would have supplied are set here; init
    // left the speed at zero for the swap.
    phase(u) = 2;
    speed(u) = kRevsSpeed;
    voice(u);
    melee_mot(u, 11, 0);
}
const Phase revs00_jmp[] = {revs00_init, revs00_turn, revs00_main, revs00_xchg};

// The table is bound by reference, so its array length is still known where it is handed to
// pl_level.
template <const auto& Table>
void family(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl14 melee phase", u->act_l.phase, pl_level(Table));
}
// The index is the action number: 0 is norm00, 1 jump00, 2 move00, 3 move01, 4 step00 and 5
// revs00.
const Phase atck_norm_jmp[] = {family<norm00_jmp>, family<jump00_jmp>, family<move00_jmp>,
                               family<move01_jmp>, family<step00_jmp>, family<revs00_jmp>};

}  // namespace
}  // namespace pl14

void pl14L_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl14 melee action", u->act_l.action, pl_level(pl14::atck_norm_jmp));
}
