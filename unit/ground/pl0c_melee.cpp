// Unit type 0x0c: hooks and the melee of lower slot 0: the three-hit and the
// two-swing ground combos, and the homing strikes that leave the ground (jump,
// under-water, boost and step strikes).
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl0c.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_input.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0c_SetUp(PlWork* u) {
    for (s32 id : pl0c::kBoostIds) BoostSet(u, id);
}
void Pl0c_Init(PlWork*) {}
void Pl0c_EffMoveBefore(PlWork*) {}
void Pl0c_EffMoveAfter(PlWork*) {}
void Pl0c_DamageInit(PlWork*) {}

namespace pl0c {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::count_down;
using pl_common::land_stop;
using pl_common::to_fall;
using pl_common::space_fall;

// Returned by reference, so a family moves on by assigning or incrementing it. The value is the
// index into that family's phase table, so reordering a table means changing the numbers assigned
// here.
u8& phase(PlWork* u) { return u->act_l.phase; }
// Counts the attack presses taken in a combo's input window. Nonzero at the branch frame means the
// next hit follows.
s16& count(PlWork* u) { return u->obj.timer[0]; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool either_ended(const PlWork* u) { return u->mot_u.status != 0 || u->mot_l.status != 0; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void melee(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f); }
void common(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_COMMON, entry, blend, 0.0f); }
// A hit motion starts with the hit bits cleared.
void strike(PlWork* u, s32 entry, s32 blend) {
    // The boosted strikes read given_hit to stop homing and to end the flight, so a bit left from
    // an earlier hit would cut a new flight short.
    u->obj.given_hit = 0;
    melee(u, entry, blend);
}
void turn_to_target(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
}
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
void air_move(PlWork* u) { Pl_RateXZ2(u, u->move_dir); }
// The speed divided, then eased to a stop over 16 updates.
void decelerate(PlWork* u, f32 by) {
    // Accel is taken from the speed already divided, so the order matters. A speed of 2.5 divided
    // by 4 gives 0.625 and an accel of -0.0390625, which reaches zero after 16 steps. The callers'
    // later phases stop the unit there, or it would go on backward.
    u->obj.speed /= by;
    u->obj.accel = -u->obj.speed / 16.0f;
    u->obj.vec[1] = 0.0f;
}
// Touch-down of a strike: stopped, landing smoke, landing parameters.
void land_here(PlWork* u) {
    land_stop(u);
    PlSmokeSet(u, u->obj.pos);
    PlLandParaSet(u);
}

// ---- the ground combos' approach --------------------------------------------------------------

constexpr f32 kDashRange = 15.0f, kDashPoseFrame = 4.0f, kTurnTime = 30.0f;
constexpr s32 kTurnMotion = 8, kDashMotion = 12;

// Shared by both ground combos: the unit stands still and turns for at most kTurnTime before the
// dash.
void approach_init(PlWork* u) {
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    melee(u, kTurnMotion, 0);
    u->act_timer = kTurnTime;
}
// The turn: true when the unit goes on to the dash (or struck at once, by
// `strike_now`).
void approach_turn(PlWork* u, void (*strike_now)(PlWork*), bool sound) {
    GetTargetDir(u);
    PlMotMoveAll(u);
    count_down(u);
    const s32 facing = PlMoveDirY(u, 0);
    // A facing of 1 ends the turn early; otherwise it lasts until the timer drops below zero.
    if (facing != 1 && u->act_timer >= 0.0f) return;
    // Phase, speed and timer are set for the dash first. When strike_now runs instead, it
    // overwrites phase and speed with those of the first hit, so it has to come after them.
    phase(u) = 2;
    u->obj.speed = u->dash_speed;
    u->act_timer = u->dash_time;
    // Without a target there is nothing to dash to, so the strike starts on the spot, as it does
    // with a target already in range.
    if (!has_target(u) || TargetLengthCk(u, kDashRange) == 1) return strike_now(u);
    u->obj.boost_mask = kFlightFlames;
    common(u, kDashMotion, 0);
    if (!sound) return;
    KX_TRACE("pl0c dash slot %d sound %d", u->cfg.slot, kDashSound);
    CpSnd_comn_se(&u->obj, kDashSound);
}
void approach_dash(PlWork* u, void (*strike_now)(PlWork*)) {
    u->obj.boost_count = 2;
    if (Ckpl_TouchDown2(u)) PlSetFootSmoke(u);
    turn_to_target(u);
    // The motion advances only up to frame 4. From there the dash pose is held while the unit
    // keeps moving, however long the dash lasts.
    if (u->mot_l.key_time < kDashPoseFrame) PlMotMoveAll(u);
    Pl_RateXZ(u, u->move_dir);
    count_down(u);
    // The strike starts in range or when the dash time runs out, so a target that keeps its
    // distance cannot prolong the dash. The call comes last because it replaces phase, speed and
    // motion.
    if (TargetLengthCk(u, kDashRange) == 1 || u->act_timer < 0.0f) strike_now(u);
}

// ---- norm00: three-hit combo ------------------------------------------------------------------

struct Hit {
    s32 motion, blend;
    f32 speed;
    f32 window_from, window_to;   // upper frames; from == to: no window
    f32 branch;                   // lower frame; 0: the last hit
    f32 stop;                     // lower frame
    s32 end_blend;
};
// The motions are entries of the melee group; 0, 4 and 1 carry hit lists 1, 2 and 3. In the first
// two rows the input window closes on the branch frame. The zero branch of the last row ends the
// chain.
constexpr Hit kHits[3] = {
    {0, 9, 0.3147727f, 10.0f, 28.0f, 28.0f, 44.0f, 9},
    {4, 2, 0.5067273f, 2.0f, 12.0f, 12.0f, 22.0f, 17},
    {1, 0, 0.7357296f, 0.0f, 0.0f, 0.0f, 27.0f, 8},
};

// Starts hit n. Only the first sets the phase and calls the voice; later hits stay in phase 3 and
// change the sub step, which picks the row of kHits.
void norm00_atk_set(PlWork* u, s32 n) {
    if (n == 0) phase(u) = 3;
    u->act_l.sub = u8(n);
    // Presses belong to one hit: without this, one press would carry the combo through the next
    // branch too.
    count(u) = 0;
    u->obj.speed = kHits[n].speed;
    strike(u, kHits[n].motion, kHits[n].blend);
    if (n == 0) voice(u);
}
void first_hit(PlWork* u) { norm00_atk_set(u, 0); }
void norm00_init(PlWork* u) { approach_init(u); }
void norm00_turn(PlWork* u) { approach_turn(u, first_hit, true); }
void norm00_dash(PlWork* u) { approach_dash(u, first_hit); }
void norm00_hit(PlWork* u, s32 n) {
    const Hit& h = kHits[n];
    // Presses add up during the window and are acted on only at the branch frame. A press at frame
    // 15 of the first hit makes the count 1, and at lower frame 28 the second hit starts.
    if (h.branch > 0.0f) count(u) = s16(count(u) + PlComboSwCk(u, 0, h.window_from, h.window_to, 1));
    turn_to_target(u);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    // The end of either half's motion wins over a stored press, so the branch below is tested only
    // while both halves still run.
    if (either_ended(u)) return end_both(u, h.end_blend);
    // The last hit has branch 0 and never gets in here, which keeps n + 1 within kHits.
    if (h.branch > 0.0f && PlTime2CkL(u, h.branch) && count(u) != 0) {
        count(u) = 0;
        return norm00_atk_set(u, n + 1);
    }
    // Reached when no branch was taken: the unit stops sliding and the rest of the motion plays in
    // place.
    if (PlTime2CkL(u, h.stop)) u->obj.speed = 0.0f;
}
void norm00_main00(PlWork* u) { norm00_hit(u, 0); }
void norm00_main01(PlWork* u) { norm00_hit(u, 1); }
void norm00_main02(PlWork* u) { norm00_hit(u, 2); }
const Phase norm00_main_jmp[] = {norm00_main00, norm00_main01, norm00_main02};
void norm00_main(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "norm00_main step", s8(u->act_l.sub), pl_level(norm00_main_jmp));
}
const Phase atck_norm00_jmp[] = {norm00_init, norm00_turn, norm00_dash, norm00_main};

// ---- norm02: two-swing combo ------------------------------------------------------------------

constexpr f32 kSwingSpeed = 0.5625f, kFollowSpeed = 0.1762195f;
constexpr f32 kFollowFrom = 4.0f, kWindowFrom = 12.0f, kWindowTo = 41.0f, kFollowStop = 86.0f;

void first_swing(PlWork* u) {
    phase(u) = 3;
    u->obj.speed = kSwingSpeed;
    strike(u, 2, 4);
    voice(u);
}
void norm02_init(PlWork* u) {
    approach_init(u);
    // Cleared after approach_init has set the turn motion, for both halves alike.
    u->mot_u.mirror = u->mot_l.mirror = 0;
}
void norm02_turn(PlWork* u) { approach_turn(u, first_swing, false); }
void norm02_dash(PlWork* u) { approach_dash(u, first_swing); }
// Serves both swings, as phases 3 and 5. From frame 4 the fast lunge drops to the slower
// follow-through, and the increment leads to phase 4 or 6, both norm02_term.
void norm02_main1(PlWork* u) {
    turn_to_target(u);
    if (u->mot_u.key_time >= kFollowFrom) {
        phase(u)++;
        u->obj.speed = kFollowSpeed;
        // The count is emptied for the second swing as well; phase 6 takes no presses, so it stays
        // zero there.
        count(u) = 0;
    }
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
}
// Follow-through of either swing. Only phase 4 listens for presses, so phase 6 can only run to its
// end and the phase never passes the table.
void norm02_term(PlWork* u) {
    turn_to_target(u);
    if (phase(u) == 4) count(u) = s16(count(u) + PlComboSwCk(u, 0, kWindowFrom, kWindowTo, 1));
    if (u->mot_u.key_time >= kFollowStop) u->obj.speed = 0.0f;
    Pl_RateXZ(u, u->move_dir);
    // A press at frame 20 waits here until frame 41, then phase 5 starts the second swing. The
    // return skips the motion advance, so the new motion is not stepped in the update that sets
    // it.
    if (u->mot_u.key_time >= kWindowTo && count(u) != 0) {
        phase(u)++;
        u->obj.speed = kSwingSpeed;
        strike(u, 3, 2);
        voice(u);
        return;
    }
    PlMotMoveAll(u);
    if (either_ended(u)) end_both(u, 4);
}
const Phase atck_norm02_jmp[] = {norm02_init, norm02_turn, norm02_dash, norm02_main1,
                                 norm02_term, norm02_main1, norm02_term};

// ---- jump00 and aqua00: homing strikes --------------------------------------------------------

constexpr s32 kStrikeMotion = 5;
constexpr f32 kFlightTime = 30.0f, kHoldRange = 10.0f, kStrikeRange = 8.0f, kStrikeFrame = 26.0f;
constexpr f32 kHomingBrake = 1.5f, kBoostBrake = 4.0f;
constexpr s32 kFallBlend = 31;

// The floor test stands first so that it runs even when no smoke is wanted, as in the under-water
// strike.
void floor_smoke(PlWork* u, bool smoke) {
    if (Ckpl_TouchDown2(u) && smoke) PlSetFootSmoke(u);
}
// The turn in the air toward the target; `move_phase` is the family's
// homing flight (jump00 2, aqua00 3), `strike_phase` where a unit without a
// target strikes.
void homing_main(PlWork* u, bool smoke, u8 move_phase, u8 strike_phase) {
    GetTargetDir(u);
    air_move(u);
    u->obj.boost_count = 2;
    floor_smoke(u, smoke);
    // The flight begins only once the turn reports 1; until then the unit drifts on with its
    // present movement.
    if (PlJumpDirY(u, 0) != 1) return;
    phase(u) = move_phase;
    u->act_timer = kFlightTime;
    // The target is tested again because it may be gone since the first phase. Then the flight is
    // skipped and the strike phase, set over move_phase, follows directly.
    if (has_target(u)) {
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    } else {
        phase(u) = strike_phase;
        voice(u);
    }
}
// The flight: the strike pose waits until the unit is near or out of time.
void homing_move(PlWork* u, bool smoke, u8 strike_phase) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    floor_smoke(u, smoke);
    count_down(u);
    // Farther than kHoldRange the motion stands still, so the blow is not spent on the way. Inside
    // it, or when the time is out, the motion runs on toward frame 26.
    if (TargetLengthCk(u, kHoldRange) < 2 || u->act_timer < 0.0f) PlMotMoveAll(u);
    // Two ways into the strike: the motion reaches its strike frame, or the unit comes within the
    // shorter range of 8 first.
    if (PlTime2CkU(u, kStrikeFrame) || TargetLengthCk(u, kStrikeRange) == 1) {
        phase(u) = strike_phase;
        voice(u);
        decelerate(u, kHomingBrake);
    }
}
// The strike glides out; true at the motion's end.
bool homing_term(PlWork* u) {
    air_move(u);
    u->obj.boost_count = 2;
    Ckpl_TouchDown2(u);
    // The deceleration keeps running past zero; clearing both values keeps the unit from sliding
    // backward.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    PlMotMoveAll(u);
    return upper_ended(u);
}

void jump00_init(PlWork* u) {
    u->obj.boost_mask = kFlightFlames;
    air_move(u);
    // A unit that touches down before the strike begins goes to the landing phase instead, without
    // a hit motion. This is the only way into phase 4.
    if (PlLandCheck(u, 0)) {
        phase(u) = 4;
        land_stop(u);
        u->obj.boost_mask = kEndFlames;
        return;
    }
    // No target means no turn and no flight: the strike phase starts at once, and the present
    // speed, not divided first, eases out over 16 updates.
    if (!has_target(u)) {
        phase(u) = 3;
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
        voice(u);
    } else {
        phase(u) = 1;
    }
    strike(u, kStrikeMotion, 2);
}
void jump00_main(PlWork* u) { homing_main(u, true, 2, 3); }
void jump00_move(PlWork* u) { homing_move(u, true, 3); }
void jump00_term(PlWork* u) {
    if (!homing_term(u)) return;
    u->obj.boost_mask = kEndFlames;
    to_fall(u, kFallBlend);
}
void jump00_land(PlWork* u) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    u->obj.boost_mask = kEndFlames;
    PlSetFWorkL(u, kFallBlend);
    PlSetFWorkU(u);
}
const Phase atck_jump00_jmp[] = {jump00_init, jump00_main, jump00_move, jump00_term, jump00_land};

constexpr s32 kSwimPose = 23;
// Keeps the swimming speed but drops the acceleration, and blends into the swim pose before the
// strike motion is set.
void aqua00_init(PlWork* u) {
    phase(u) = 1;
    u->obj.accel = 0.0f;
    air_move(u);
    Ckpl_TouchDown2(u);
    common(u, kSwimPose, 30);
}
// Waits for the blend to end, then makes the same choice as jump00_init. The phase numbers are one
// higher because of this extra phase.
void aqua00_hokan(PlWork* u) {
    PlMotMoveAll(u);
    air_move(u);
    Ckpl_TouchDown2(u);
    if (!upper_ended(u)) return;
    u->obj.boost_mask = kFlightFlames;
    if (!has_target(u)) {
        phase(u) = 4;
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
        voice(u);
    } else {
        phase(u) = 2;
    }
    strike(u, kStrikeMotion, 2);
}
void aqua00_main(PlWork* u) { homing_main(u, false, 3, 4); }
void aqua00_move(PlWork* u) { homing_move(u, false, 4); }
void aqua00_term(PlWork* u) {
    if (!homing_term(u)) return;
    // With the lever held a unit still under water swims on.
    if (PlGetLever(u->pad.held)) PlSetAquaMove(u);
    else to_fall(u, kFallBlend);
}
const Phase atck_aqua00_jmp[] = {aqua00_init, aqua00_hokan, aqua00_main, aqua00_move, aqua00_term};

// ---- bost00 and step00: boosted strikes -------------------------------------------------------

constexpr f32 kBoostSpeed = 2.5f, kBoostRise = 1.0f, kBoostTurnTime = 15.0f;
// An entry number used in two groups: in the melee group it is the landing blow with a hit list,
// in the common group a different motion. boost_land tells them apart by the group.
constexpr s32 kLandBlow = 11;

void smoke3_on_floor(PlWork* u) {
    if (!Ckpl_TouchDown2(u)) return;
    PlSetFootSmoke3(u);
    u->obj.boost_count = 2;
}
// The homing part of the boosted flight, up to the ground-contact test;
// returns the contact.
bool boost_flight(PlWork* u) {
    u->obj.boost_count = 2;
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    // act_timer2 limits only the homing. After it runs out, or after a hit, the unit flies on
    // without new steering from PlBoostHoming until boost_end stops it.
    u->act_timer2 -= u->mot_l.rate;
    if (u->act_timer2 > 0.0f && u->obj.given_hit == 0) PlBoostHoming(u, kBoostSpeed, kBoostRise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    const bool ground = Ckpl_TouchDown2(u) != 0;
    if (ground) PlSetFootSmoke3(u);
    return ground;
}
// Ends the boosted flight once its time is out or it hit: on the ground into
// the landing blow, in the air into the fall motion `fall`.
void boost_end(PlWork* u, bool ground, s32 fall, s32 fall_blend) {
    // act_timer is counted here, so it runs only in updates that call boost_end. A hit ends the
    // flight at once, whatever time is left.
    count_down(u);
    if (u->act_timer > 0.0f && u->obj.given_hit == 0) return;
    // Slowed on both paths, so a fall starts with the remaining drift and its deceleration already
    // set.
    decelerate(u, kBoostBrake);
    u->obj.boost_mask = kEndFlames;
    if (ground) {
        phase(u) = 4;
        melee(u, kLandBlow, 8);
    } else {
        phase(u) = 3;
        common(u, fall, fall_blend);
    }
}
void boost_land(PlWork* u, s32 end_blend, bool upper2) {
    PlMotMoveAll(u);
    if (upper_ended(u)) {
        PlSetFWorkL(u, end_blend);
        if (upper2) PlSetFWorkU2(u, end_blend);
        else PlSetFWorkU(u);
        return;
    }
    // Only the melee landing blow touches down here, at frame 6. A unit coming from the fall has
    // already been stopped, and the group test keeps it from landing twice.
    if (u->mot_u.group == MOT_MELEE && u->mot_u.motion == kLandBlow && PlTime2CkU(u, 6.0f)) land_here(u);
}

void bost00_init(PlWork* u) {
    air_move(u);
    smoke3_on_floor(u);
    if (!has_target(u)) {
        // Without a target the turn is skipped, so speed and both timers, which the turn phase
        // would lead up to, are set here.
        phase(u) = 2;
        u->obj.speed = kBoostSpeed;
        u->obj.vec[1] = 0.0f;
        u->act_timer = u->act_timer2 = kFlightTime;
    } else {
        phase(u) = 1;
        u->act_timer = kBoostTurnTime;
    }
    // Set on both paths, and before the flight phase reads given_hit.
    strike(u, 9, 0);
    voice(u);
}
void bost00_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    air_move(u);
    smoke3_on_floor(u);
    // The turn call stands first so that it runs every update. The motion is not advanced in this
    // phase, so the strike pose waits for the flight.
    if (PlJumpDirY(u, 2) != 1 && u->act_timer >= 0.0f) return;
    phase(u) = 2;
    u->act_timer = u->act_timer2 = kFlightTime;
}
void bost00_main(PlWork* u) {
    const bool ground = boost_flight(u);
    PlMotMoveAll(u);
    // The flight cannot end before the strike motion does. act_timer starts counting only then,
    // while act_timer2 has been running since the flight began; an earlier hit also waits for the
    // motion's end.
    if (upper_ended(u)) boost_end(u, ground, 6, 0);
}
void bost00_fall(PlWork* u) {
    const bool ended = PlMotMoveAll(u) != 0;
    air_move(u);
    // While braking, speed and accel have opposite signs and the product is negative. Once speed
    // reaches or crosses zero the product is no longer negative, and both are cleared. This works
    // for either sign of speed.
    if (u->obj.speed * u->obj.accel >= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    // When space_fall returns true the landing test is skipped for this update.
    if (space_fall(u, ended)) return;
    if (PlLandCheck(u, 0)) {
        phase(u) = 4;
        land_stop(u);
    }
}
void bost00_land(PlWork* u) { boost_land(u, 7, false); }
const Phase atck_bost00_jmp[] = {bost00_init, bost00_turn, bost00_main, bost00_fall, bost00_land};

constexpr f32 kStepTurnTime = 20.0f, kCrouchFrame = 5.0f;
void step00_atk_set(PlWork* u) {
    phase(u) = 2;
    // Sub step 0 is the crouch, 1 the flight; it must be reset before step00_main runs.
    u->act_l.sub = 0;
    u->act_timer = u->act_timer2 = kFlightTime;
    strike(u, 10, 2);
    PlJumpParaSet(u);
    voice(u);
}
void step00_init(PlWork* u) {
    u->obj.accel = u->obj.speed = 0.0f;
    u->obj.boost_mask = kFlightFlames;
    // With no target to face, the strike starts without the turn phase.
    if (!has_target(u)) return step00_atk_set(u);
    GetTargetDir(u);
    phase(u) = 1;
    u->act_timer = kStepTurnTime;
    melee(u, kTurnMotion, 0);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    u->act_timer -= u->mot_u.rate;
    PlMotMoveAll(u);
    if (PlMoveDirY(u, 0) == 1 || u->act_timer < 0.0f) step00_atk_set(u);
}
void step00_main(PlWork* u) {
    PlMotMoveAll(u);
    // During the crouch only the motion runs: neither homing nor timers advance, so the full
    // flight time is left when the unit takes off. The flight starts in the update after frame 5.
    if (u->act_l.sub == 0) {
        if (PlTime2CkU(u, kCrouchFrame)) u->act_l.sub = 1;
        return;
    }
    // The flight step runs first, as the argument, and its floor contact decides between landing
    // blow and fall. Unlike bost00, the end is tested every update, so a hit breaks off the flight
    // at once.
    boost_end(u, boost_flight(u), kSwimPose, 10);
}
void step00_fall(PlWork* u) {
    const bool ended = PlMotMoveAll(u) != 0;
    air_move(u);
    if (u->obj.speed * u->obj.accel >= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (space_fall(u, ended)) return;
    // The landing waits for both floor contact and the end of the lower body's fall motion.
    if (!Ckpl_TouchDown2(u) || u->mot_l.status == 0) return;
    phase(u) = 4;
    land_here(u);
    // Set after land_here so that this motion is the one that stands; its group is the common one,
    // so boost_land only plays it out.
    common(u, kLandBlow, 2);
}
void step00_land(PlWork* u) { boost_land(u, 11, true); }
const Phase atck_step00_jmp[] = {step00_init, step00_turn, step00_main, step00_fall, step00_land};

// Defines a family's entry point, which runs one phase per update as picked by act_l.phase. The
// family name goes into the dispatch label.
#define KX_FAMILY(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table)); }
KX_FAMILY(atck_norm00, atck_norm00_jmp)
KX_FAMILY(atck_norm02, atck_norm02_jmp)
KX_FAMILY(atck_jump00, atck_jump00_jmp)
KX_FAMILY(atck_aqua00, atck_aqua00_jmp)
KX_FAMILY(atck_bost00, atck_bost00_jmp)
KX_FAMILY(atck_step00, atck_step00_jmp)
#undef KX_FAMILY

const Phase atck_norm_jmp[] = {atck_norm00, atck_norm00, atck_norm02, atck_norm00, atck_norm00, atck_step00,
                               atck_jump00, atck_jump00, atck_jump00, atck_aqua00, atck_bost00};

}  // namespace
}  // namespace pl0c

// The action comes from the attack table's kMelee row: row 7 holds 10, which selects atck_bost00.
// Entries 1, 3 and 4 repeat the three-hit combo, and 7 and 8 the jump strike, so that the other
// families keep their numbers.
void pl0cL_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0cL_atck_norm action", s8(u->act_l.action), pl_level(pl0c::atck_norm_jmp));
}
