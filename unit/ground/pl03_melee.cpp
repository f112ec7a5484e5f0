// Unit type 0x03: hooks and the seven melee families of lower slot 0.
#include "engine/system_work.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/ground/pl03.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl03_SetUp(PlWork* u) {
    // The loop bound is inclusive, so four flames are set up, 12 to 15.
    for (s32 flame = 12; flame <= 15; flame++) BoostSet(u, flame);
    Shl00Set(&u->obj, &u->obj, 9);
}
// The extra part: in the campaign from loadout level 3, elsewhere from pilot
// rank 9.
void Pl03_Init(PlWork* u) {
    const bool shown = Sys2->game_kind == 2 ? u->cfg.weapon_level >= 3 : u->cfg.pilot_rank >= 9;
    // The bit is only ever set here. A part_bits that already holds it keeps it whatever the level
    // or rank.
    if (shown) u->part_bits |= kPl03ExtraPartBit;
}
void Pl03_EffMoveBefore(PlWork*) {}
void Pl03_EffMoveAfter(PlWork*) {}
// The exchanges change the hand in one frame: nothing is left half done.
void Pl03_DamageInit(PlWork*) {}

namespace {

using Phase = void (*)(PlWork*);
// Only boost00_main passes kBoostReach, so the air-dash strike is released from farther out than
// the other families' strikes, which use the default of 18.
constexpr f32 kReach = 18.0f, kBoostReach = 25.0f;

PlActWord& L(PlWork* u) { return u->act_l; }
// The gun code keeps a burst's remaining rounds in this same timer, so the value is stale when a
// melee action begins. Both combos therefore write it on entering the first strike, before they
// add to it.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
// Within reach: a live target in range (a dead or missing one is not).
bool within(PlWork* u, f32 reach = kReach) { return TargetLengthCk(u, reach) == 1; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void melee_mot(PlWork* u, s32 entry, s32 blend = 0) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
// The draw: the hand changes at once, then the exchange motion plays (on
// the upper channel only in the air families).
void draw(PlWork* u, u8 phase, bool upper_only) {
    // The caller passes the index of its own exchange method, which is the last entry of its phase
    // table: 5 for norm00 and boost00, 4 for jump00, move00 and step00, 3 for revs00.
    L(u).phase = phase;
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    // The lower channel is left to the caller: jump00_init starts a common motion on it,
    // boost00_init lets the current one run on.
    if (upper_only) PlMotSetUpper(u, MOT_MELEE, 0, 6, 0.0f);
    else PlMotSetAll(u, MOT_MELEE, 0, 6, 0.0f);
}
s32 turning(PlWork* u, s32 mode = 0) {
    GetTargetDir(u);
    return PlMoveDirY(u, mode);
}
void moving(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
using pl_common::touch_mark;
using pl_common::drift;
using pl_common::to_footwork;
using pl_common::swing_step;
using pl_common::plain_fall;
// For ground families only. The air families clear given_hit by themselves, because zeroing speed
// and accel here would take away the momentum they drift on.
void clear_motion(PlWork* u) {
    u->obj.accel = 0.0f;
    u->obj.speed = 0.0f;
    u->obj.given_hit = 0;
}
void clear_mirror(PlWork* u) { u->mot_u.mirror = u->mot_l.mirror = 0; }
// Timers run down by the lower motion's rate, not by one per call. At rate 1 a timer of 10 reaches
// 0 on the tenth call, still passes a ">= 0" wait, and lets go on the eleventh; at rate 0.5 it
// takes about twice as long.
void tick(PlWork* u) { u->act_timer -= u->mot_l.rate; }
void turn_mot(PlWork* u, u8 phase, f32 timer) {
    L(u).phase = phase;
    u->act_timer = timer;
    melee_mot(u, 1);
}
// No motion is started: entry 1, begun by turn_mot, serves both the turn and the dash. The caller
// must have set it already.
void dash(PlWork* u, u8 phase) {
    L(u).phase = phase;
    u->obj.speed = u->dash_speed;
    u->act_timer = u->dash_time;
}

// ---- ground combo ----------------------------------------------------------------------------

void norm00_hit(PlWork* u, bool with_voice = true) {
    L(u).phase = 3;
    combo(u) = 0;
    u->obj.speed = 1.1667f;
    if (with_voice) voice(u);
    melee_mot(u, 2);
}
void norm00_init(PlWork* u) {
    clear_motion(u);
    // With the gun in hand the exchange comes first, whatever the distance. Otherwise a strike
    // without a target, or with one in reach, starts at once, and only a distant target leads to
    // the turn and dash.
    if (u->weapon_in_hand == 1) draw(u, 5, false);
    else if (!u->lock_target || within(u)) norm00_hit(u);
    else turn_mot(u, 1, 10.0f);
}
void norm00_turn(PlWork* u) {
    GetTargetDir(u);
    tick(u);
    // Waits while the turn is unfinished and time is left, so a target that keeps circling cannot
    // hold the unit here past the timer.
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    // Reach is not tested here, unlike in step00_turn. A target already close still enters the
    // dash, and norm00_dash strikes after its first move.
    if (!u->lock_target) norm00_hit(u);
    else dash(u, 2);
}
void norm00_dash(PlWork* u) {
    turning(u);
    moving(u);
    PlMotMoveAll(u);
    tick(u);
    // Running out of time also strikes, so a dash that never reaches its target ends in a swing at
    // the air.
    if (within(u) || u->act_timer < 0.0f) norm00_hit(u);
}
void norm00_main(PlWork* u) {
    // Presses are added up through the swing but read just once, at frame 27.
    combo(u) = s16(combo(u) + PlComboSwCk(u, 0, 1.0f, 12.0f, 1));
    if (!swing_step(u, 5)) return;
    if (PlTime2CkL(u, 4.0f)) u->obj.boost_count = 2;
    if (PlTime2CkL(u, 18.0f)) u->obj.speed = 0.12f;
    if (!PlTime2CkL(u, 27.0f)) return;
    if (combo(u)) {
        // The only branch that keeps the hit mask.
        L(u).phase = 4;
        combo(u) = 0;
        u->obj.speed = 1.0455f;
        melee_mot(u, 3);
    } else {
        // Without a press the phase stays 3 and the first swing plays out on the spot.
        u->obj.speed = 0.0f;
    }
}
void norm00_term(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 14.0f)) u->obj.boost_count = 2;
    // The braking is scaled to use up the speed in eight steps: from the 1.0455 set on entry,
    // accel becomes about -0.1307.
    if (PlTime2CkL(u, 22.0f)) u->obj.accel = -u->obj.speed / 8.0f;
    // Without this clamp the braking would go on below zero and push the unit backwards.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}
void norm00_xchg(PlWork* u) {
    turning(u);
    if (!PlMotMoveAll(u)) return;
    // A target lost during the exchange ends the action, whereas norm00_init with the weapon
    // already in hand strikes without one.
    if (!u->lock_target) {
        to_footwork(u, 15);
    } else if (within(u)) {
        norm00_hit(u, false);
    } else {
        // The exchange has already been turning the unit, so the turn phase is skipped. This dash
        // has its own fixed speed and time in place of dash_speed and dash_time.
        L(u).phase = 2;
        u->obj.speed = 1.1667f;
        u->act_timer = 23.0f;
        melee_mot(u, 1);
    }
}
const Phase norm00[] = {norm00_init, norm00_turn, norm00_dash, norm00_main, norm00_term, norm00_xchg};

// ---- air slash -------------------------------------------------------------------------------

void jump00_init(PlWork* u) {
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) {
        draw(u, 4, true);
        PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
        return;
    }
    melee_mot(u, 8, 2);
    // With nothing to home on, the turn and the flight are skipped and the slash goes straight
    // along the facing direction.
    if (!u->lock_target) {
        L(u).phase = 3;
        u->obj.boost_count = 2;
        u->move_dir = u->obj.ang[1];
        voice(u);
    } else {
        L(u).phase = 1;
        u->act_timer = 8.0f;
    }
}
void jump00_turn(PlWork* u) {
    GetTargetDir(u);
    drift(u);
    tick(u);
    // The slash is held from about frame 3 while the unit turns. jump00_main does not advance it
    // either, so the rest of the swing plays in jump00_term, once the target is in reach or time
    // is up.
    if (u->mot_l.key_time < 3.0f) PlMotMoveAll(u);
    if (!PlJumpDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->move_dir = u->obj.ang[1];
    u->act_timer = u->dash_time;
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
}
void jump00_main(PlWork* u) {
    turning(u);
    // Homing is renewed on each call, so the flight follows a moving target; boost00_main does not
    // do this.
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    u->obj.boost_count = 2;
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
    tick(u);
    if (!within(u) && u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    // The flight's speed is cut to a quarter and its climb or fall stopped, so the unit does not
    // carry on past the target during the slash.
    u->obj.speed /= 4.0f;
    u->obj.vec[1] = 0.0f;
    voice(u);
}
void jump00_term(PlWork* u) {
    drift(u);
    // A nonzero boost_count cuts the recovery short at frame 32; with zero the motion runs to its
    // end.
    if (PlMotMoveAll(u) || (u->mot_l.key_time >= 32.0f && u->obj.boost_count)) plain_fall(u);
}
void jump00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    drift(u);
    if (!PlMotMoveAll(u)) return;
    if (!u->lock_target) {
        plain_fall(u);
        return;
    }
    L(u).phase = 1;
    u->act_timer = 5.0f;
    melee_mot(u, 8, 2);
}
const Phase jump00[] = {jump00_init, jump00_turn, jump00_main, jump00_term, jump00_xchg};

// ---- lunging combo ---------------------------------------------------------------------------

// Begun without a target (or after the exchange) the count starts at -1:
// two presses are needed for the second strike.
void move00_hit(PlWork* u, s16 count) {
    // No motion is started here. Callers set entry 5 themselves, and move00_init does so before
    // the turn, which does not advance it.
    L(u).phase = 2;
    combo(u) = count;
    u->obj.speed = 1.3264f;
    voice(u);
}
void move00_init(PlWork* u) {
    clear_motion(u);
    clear_mirror(u);
    if (u->weapon_in_hand == 1) {
        draw(u, 4, false);
        return;
    }
    melee_mot(u, 5);
    if (!u->lock_target) {
        move00_hit(u, -1);
    } else {
        L(u).phase = 1;
        u->act_timer = 5.0f;
    }
}
void move00_turn(PlWork* u) {
    GetTargetDir(u);
    tick(u);
    if (PlMoveDirY(u, 0) || u->act_timer < 0.0f) move00_hit(u, 0);
}
void move00_main(PlWork* u) {
    // From a count of 0 one press gives 1 and passes the "> 0" test at frame 31. From -1 one press
    // gives only 0, and the second makes it 1.
    combo(u) = s16(combo(u) + PlComboSwCk(u, 0, 0.0f, 20.0f, 1));
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 12.0f)) u->obj.speed = 0.0f;
    if (PlTime2CkL(u, 31.0f) && combo(u) > 0) {
        L(u).phase = 3;
        u->obj.speed = 0.0f;
        // The second strike begins with an empty hit mask, unlike the ground combo's follow-up.
        u->obj.given_hit = 0;
        melee_mot(u, 6);
    }
}
void move00_term(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 2.0f)) u->obj.speed = 0.8125f;
    if (PlTime2CkL(u, 18.0f)) u->obj.speed = 0.0f;
}
void move00_xchg(PlWork* u) {
    turning(u);
    if (!PlMotMoveAll(u)) return;
    if (!u->lock_target) {
        to_footwork(u, 15);
        return;
    }
    move00_hit(u, -1);
    melee_mot(u, 5);
}
const Phase move00[] = {move00_init, move00_turn, move00_main, move00_term, move00_xchg};

// ---- step strike -----------------------------------------------------------------------------

void step00_hit(PlWork* u) {
    L(u).phase = 3;
    u->obj.speed = 1.0638f;
    voice(u);
    melee_mot(u, 4);
}
void step00_init(PlWork* u) {
    clear_motion(u);
    if (u->weapon_in_hand == 1) draw(u, 4, false);
    else if (!u->lock_target || within(u)) step00_hit(u);
    else turn_mot(u, 1, 10.0f);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    tick(u);
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    // Reach is tested again because the target may have come close during the turn; the dash is
    // then left out.
    if (!u->lock_target || within(u)) step00_hit(u);
    else dash(u, 2);
}
void step00_dash(PlWork* u) {
    turning(u);
    moving(u);
    PlMotMoveAll(u);
    tick(u);
    if (within(u) || u->act_timer < 0.0f) step00_hit(u);
}
void step00_main(PlWork* u) {
    turning(u);
    moving(u);
    if (PlMotMoveAll(u)) {
        // The strike's speed is dropped before footwork takes over, since the motion can end while
        // some is left.
        u->obj.accel = u->obj.speed = 0.0f;
        to_footwork(u, 6);
        return;
    }
    if (PlTime2CkL(u, 18.0f)) u->obj.speed = 0.0f;
}
void step00_xchg(PlWork* u) {
    turning(u);
    if (!PlMotMoveAll(u)) return;
    if (!u->lock_target) to_footwork(u, 15);
    else if (within(u)) step00_hit(u);
    else turn_mot(u, 1, 10.0f);
}
const Phase step00[] = {step00_init, step00_turn, step00_dash, step00_main, step00_xchg};

// ---- step sweep (no exchange: a sweep begun with the gun keeps it) ---------------------------

void step01_init(PlWork* u) {
    clear_motion(u);
    turn_mot(u, 1, 10.0f);
}
void step01_turn(PlWork* u) {
    GetTargetDir(u);
    tick(u);
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    // The sweep stands still until frame 6 and travels until frame 48. As moving() runs before
    // those checks, each new speed first counts on the following call.
    u->obj.speed = 0.0f;
    voice(u);
    melee_mot(u, 10);
}
void step01_main(PlWork* u) {
    turning(u);
    moving(u);
    if (PlMotMoveAll(u)) {
        u->obj.accel = u->obj.speed = 0.0f;
        to_footwork(u, 9);
        return;
    }
    if (PlTime2CkL(u, 6.0f)) u->obj.speed = 0.4762f;
    if (PlTime2CkL(u, 48.0f)) u->obj.speed = 0.0f;
}
const Phase step01[] = {step01_init, step01_turn, step01_main};

// ---- rising strike ---------------------------------------------------------------------------

void revs00_init(PlWork* u) {
    clear_motion(u);
    if (u->weapon_in_hand == 1) {
        draw(u, 3, false);
    } else {
        L(u).phase = 1;
        u->act_timer = 10.0f;   // the current motion goes on
    }
}
void revs00_turn(PlWork* u) {
    GetTargetDir(u);
    // This turn advances the motion because no turn motion was set: whatever was playing, or the
    // finished exchange, stays current until the strike replaces it.
    PlMotMoveAll(u);
    tick(u);
    // The test is "> 0" here, so at rate 1 a timer of 10 ends the wait on the tenth call, not the
    // eleventh.
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    L(u).phase = 2;
    voice(u);
    melee_mot(u, 7);
}
void revs00_main(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 3.0f)) u->obj.speed = 0.7336f;
    if (PlTime2CkL(u, 23.0f)) u->obj.speed = 0.0f;
}
void revs00_xchg(PlWork* u) {
    turning(u);
    if (!PlMotMoveAll(u)) return;
    if (!u->lock_target) {
        to_footwork(u, 15);
        return;
    }
    L(u).phase = 1;
    u->act_timer = 10.0f;
}
const Phase revs00[] = {revs00_init, revs00_turn, revs00_main, revs00_xchg};

// ---- air-dash strike -------------------------------------------------------------------------

constexpr s32 kBoostLimit = 0x300;
constexpr f32 kBoostSpeed = 2.6f;

// Sets no strike motion, so both callers must start entry 9 themselves.
void boost00_turn_start(PlWork* u) {
    clear_mirror(u);
    L(u).phase = 1;
    u->act_timer = 10.0f;
    u->obj.boost_count = 2;
}
void boost00_init(PlWork* u) {
    // The unit is already flying, so it must move and be checked for touchdown on this first call
    // too.
    Pl_RateXZ2(u, u->move_dir);
    Ckpl_TouchDown2(u);
    u->obj.given_hit = 0;
    if (u->weapon_in_hand == 1) {
        draw(u, 5, true);
        return;
    }
    melee_mot(u, 9);
    if (u->lock_target) {
        boost00_turn_start(u);
        return;
    }
    L(u).phase = 3;
    u->obj.speed /= 2.0f;
    u->obj.vec[1] /= 2.0f;
    u->move_dir = u->obj.ang[1];
    voice(u);
    PlBoostHomingLimit(u, kBoostLimit, kBoostSpeed, kBoostSpeed);
}
void boost00_turn(PlWork* u) {
    GetTargetDir(u);
    Pl_RateXZ2(u, u->move_dir);
    Ckpl_TouchDown2(u);
    u->obj.boost_count = 2;
    // The strike is held from about frame 9 through the turn and the flight; boost00_term plays
    // the rest.
    if (u->mot_l.key_time < 9.0f) PlMotMoveAll(u);
    tick(u);
    if (!PlMoveDirY(u, 2) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->act_timer = 20.0f;
    // The heading is taken from the facing direction before homing is set up. Homing is requested
    // once here, and boost00_main then flies on with it.
    u->move_dir = u->obj.ang[1];
    PlBoostHomingLimit(u, kBoostLimit, kBoostSpeed, kBoostSpeed);
}
void boost00_main(PlWork* u) {
    u->obj.boost_count = 2;
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
    GetTargetDir(u);
    // The body goes on turning toward the target during the flight, but move_dir is not rewritten
    // from it here.
    PlMoveDirY(u, 3);
    if (u->mot_l.key_time < 9.0f) PlMotMoveAll(u);
    tick(u);
    if (!within(u, kBoostReach) && u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    // Most of the momentum is kept for the strike: a speed of 2.6 drops to 2.08.
    u->obj.speed *= 0.8f;
    u->obj.vec[1] *= 0.8f;
    voice(u);
}
void boost00_term(PlWork* u) {
    drift(u);
    u->obj.boost_count = 2;
    if (!PlMotMoveAll(u)) return;
    // Landing is tested only once the strike motion has ended; still airborne, the unit goes into
    // a fall.
    if (PlLandCheck(u, 0)) {
        L(u).phase = 4;
    } else {
        PlSetFallL2(u, 8);
        PlSetFallU2(u, 8);
    }
}
void boost00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 7);
}
void boost00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlJumpDirY(u, 2);
    drift(u);
    if (!PlMotMoveAll(u)) return;
    if (!u->lock_target) {
        plain_fall(u);
        return;
    }
    boost00_turn_start(u);
    melee_mot(u, 9);
}
const Phase boost00[] = {boost00_init, boost00_turn, boost00_main, boost00_term, boost00_land, boost00_xchg};

using pl_common::Family;
using pl_common::family;
// The order is fixed by the action numbers in pl03_data.cpp: 0 combo, 1 jump, 2 lunge, 3 step, 4
// sweep, 5 rising, 6 air dash. Moving an entry means changing those rows as well.
const Family atck_norm_jmp[] = {family(norm00), family(jump00), family(move00), family(step00),
                                family(step01), family(revs00), family(boost00)};

}  // namespace

// A family or phase byte beyond its table ends the action where it stands.
void pl03L_atck_norm(PlWork* u) {
    if (pl_common::run_family(u, u->act_l, atck_norm_jmp)) return;
    kx_log("unit", "type 0x03 melee: action %u phase %u outside the tables", u->act_l.action, u->act_l.phase);
    if (u->air_state) plain_fall(u);
    else to_footwork(u, 6);
}
