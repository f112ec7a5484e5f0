// Unit type 0x04: the main weapons (a bursting machine gun and a bazooka
// from the upper half or the whole body, the heavy cannon aimed by the chest
// pitch) and the sub weapons (cracker grenades, the missile pod).
#include "engine/gmath.h"
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl04.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace {

using Phase = void (*)(PlWork*);

constexpr u32 kCmdShotReq = 0x02, kCmdShotHeld = 0x200, kCmdSubHeld = 0x400;
constexpr f32 kBurstGap = 6.0f;

// The upper and lower halves each have their own action word. In this code U's phase picks the
// upper-shot tables, while L's phase picks the whole-body, cannon and sub-weapon tables.
PlActWord& U(PlWork* u) { return u->act_u; }
PlActWord& L(PlWork* u) { return u->act_l; }
// combo and aux are scratch counters in the object's timers, and their meaning depends on the
// running action. The pod counts the missiles of the current volley in combo and gathers button
// input in aux, while a whole-body burst keeps its aim side in aux. Each action must set them
// before reading them.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
s16& aux(PlWork* u) { return u->obj.timer[1]; }
void shot_u(PlWork* u, s32 entry, s32 blend, f32 from = 0.0f) { PlMotSetUpper(u, MOT_SHOT, entry, blend, from); }
using pl_common::to_footwork;
using pl_common::to_fall;
using pl_common::plain_fall;
using pl_common::body_end;
using pl_common::upper_release;
using pl_common::count_down;
using pl_common::land_stop;
// Called on every frame of a weapon exchange. It acts when the upper motion passes frame 1, so the
// caller must step the motion first.
void gun_frame(PlWork* u) {
    if (PlTime2CkU(u, 1.0f)) pl04_gun_in_hand(u);
}
s32 side(PlWork* u) { return PlShotMotCk(u, -1); }

// A main-weapon shot: false (after the click) with the weapon empty.
using Gun = pl_common::GunRound;
constexpr Gun kMachineGun = {12, Shl02Set, 7, 12, 0};
constexpr Gun kBazooka = {13, Shl05Set, 2, 14, 1};
constexpr Gun kCannon = {14, Shl03Set, 2, 13, 2};
bool fire(PlWork* u, const Gun& g, bool with_voice) { return pl_common::fire_round(u, g, with_voice); }

// ---- the burst -------------------------------------------------------------------------------

bool machine_round(PlWork* u) { return fire(u, kMachineGun, false); }
constexpr pl_common::Burst kMachineBurst = {kCmdShotReq, kCmdShotHeld, kBurstGap, false, machine_round};
// The first bullet fired: four left, the interval started.
void burst_start(PlWork* u, f32& gap) { pl_common::burst_start(u, gap, kMachineBurst, 4); }

// ---- the upper-half shots ---------------------------------------------------------------------

bool machine_first(PlWork* u) {
    // An empty gun returns before burst_start, so no burst is set up without a first bullet.
    if (!fire(u, kMachineGun, true)) return false;
    // The upper-half burst times its interval in act_clock, while the whole-body burst passes
    // act_timer to the same helper.
    burst_start(u, u->act_clock);
    return true;
}
bool bazooka_first(PlWork* u) { return fire(u, kBazooka, true); }
using UpperGun = pl_common::UpperGun;
constexpr UpperGun kUpperMachine = {2, 5, 8, 8, 8, 16, machine_first};
constexpr UpperGun kUpperBazooka = {8, 11, 10, 10, 5, 10, bazooka_first};

// The exchange ended: without a target the upper half lets go, else phase 1
// with `next_entry` (taken before the exchange's frame).
void upper_xchg(PlWork* u, const UpperGun& g, s32 next_entry) {
    // The end result is saved first so that gun_frame still runs on the exchange's last frame,
    // before either exit is taken.
    const s32 end = PlMotMoveUpper(u);
    gun_frame(u);
    if (!end) return;
    if (!u->lock_target) {
        PlSetUsyncL(u, g.empty_end);
        return;
    }
    U(u).phase = 1;
    shot_u(u, next_entry, g.raise_blend);
}

void norm_machine_init(PlWork* u) { pl_common::upper_gun_init(u, kUpperMachine); }
void norm_machine_wait(PlWork* u) { pl_common::upper_gun_wait(u, kUpperMachine); }
void norm_machine_main(PlWork* u) { pl_common::upper_gun_main(u, kUpperMachine); }
void norm_machine_term(PlWork* u) { pl_common::upper_gun_term(u, kUpperMachine, &kMachineBurst); }
// After the exchange the machine gun goes through the raise at entry 1. The bazooka variant skips
// the raise and goes straight to its aim entries, starting at 8 plus the side.
void norm_machine_xchg(PlWork* u) { upper_xchg(u, kUpperMachine, 1); }
const Phase norm_machine[] = {norm_machine_init, norm_machine_wait, norm_machine_main, norm_machine_term,
                              norm_machine_xchg};

void norm_bazooka_init(PlWork* u) { pl_common::upper_gun_init(u, kUpperBazooka); }
void norm_bazooka_wait(PlWork* u) { pl_common::upper_gun_wait(u, kUpperBazooka); }
void norm_bazooka_main(PlWork* u) { pl_common::upper_gun_main(u, kUpperBazooka); }
void norm_bazooka_term(PlWork* u) { pl_common::upper_gun_term(u, kUpperBazooka, nullptr); }
void norm_bazooka_xchg(PlWork* u) { upper_xchg(u, kUpperBazooka, 8 + side(u)); }
const Phase norm_bazooka[] = {norm_bazooka_init, norm_bazooka_wait, norm_bazooka_main, norm_bazooka_term,
                              norm_bazooka_xchg};

// ---- the whole-body shots (target behind, or in the air) ---------------------------------------

struct BodyGun {
    // The whole-body shots reuse the motion entries and blends of the upper-half shots, so
    // changing a row there alters both forms.
    UpperGun g;
    // Selects both the round that body_main fires and the way the term phase runs: true gives the
    // machine gun and its burst, false the single bazooka shot.
    bool burst;
};
constexpr BodyGun kBodyMachine = {kUpperMachine, true};
constexpr BodyGun kBodyBazooka = {kUpperBazooka, false};

// Refreshes the direction to the target before turning, so the turn follows a target that moves
// during the shot.
void body_turning(PlWork* u, bool air) {
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
}
// In the air the upper half alone takes the shot motion and the lower half keeps the one it is
// playing. On the ground both halves take it.
void body_shot_motion(PlWork* u, s32 entry, bool air, f32 from = 0.0f) {
    if (air) shot_u(u, entry, 0, from);
    else PlMotSetAll(u, MOT_SHOT, entry, 0, from);
}
// With weapon_in_hand at 0 the shot goes through the exchange in phase 4, otherwise straight to
// the raise in phase 1. The lower half gets its own motion for the turn, but an air shot with no
// air_state leaves it unchanged.
void body_init(PlWork* u, const BodyGun& b, bool air) {
    u->gun_aim = 1;
    const bool blade = u->weapon_in_hand == 0;
    L(u).phase = blade ? 4 : 1;
    shot_u(u, blade ? 0 : 1, blade ? 8 : b.g.raise_blend);
    if (!air) PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    else if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void body_turn(PlWork* u, const BodyGun& b, bool) {
    PlMotMoveAll(u);
    // The upper half's status decides here, because the lower half is playing a separate motion
    // that says nothing about the raise.
    if (!u->mot_u.status) return;
    L(u).phase = 2;
    shot_u(u, b.g.aim + side(u), b.g.aim_blend);
    PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void body_main(PlWork* u, const BodyGun& b, bool air) {
    PlMotMoveAll(u);
    if (!u->mot_u.status) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // The round is tried once the aim has finished. An empty weapon clicks and ends the action
    // with the empty_end blend, without entering phase 3.
    if (!fire(u, b.burst ? kMachineGun : kBazooka, true)) {
        body_end(u, b.g.empty_end, air);
        return;
    }
    L(u).phase = 3;
    const s32 s = side(u);
    if (b.burst) {
        burst_start(u, u->act_timer);
        // The side used for the first bullet's motion is kept in aux for the burst. The bazooka
        // leaves aux alone.
        aux(u) = s16(s);
    }
    body_shot_motion(u, b.g.shot + s, air);
    PlMakeUpCHG_NU(u, 1, 0);
}
// The whole-body burst: re-aimed between bullets without restarting the
// motion's time (on the ground by the plain aim side); the interval counts in
// atkTimer.
void body_burst(PlWork* u, bool air) {
    pl_common::body_burst(u, kMachineBurst, kUpperMachine.shot, air ? 1 : -1, false, air);
}
void body_term(PlWork* u, const BodyGun& b, bool air) {
    if (b.burst) {
        // The burst helper takes over the whole frame here, so neither the motion step below nor
        // the turn in the macro's term wrapper runs for a burst.
        body_burst(u, air);
        return;
    }
    PlMotMoveAll(u);
    if (u->mot_u.status) body_end(u, b.g.end, air);
}
void body_xchg(PlWork* u, const BodyGun& b, bool air) {
    PlMotMoveAll(u);
    gun_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) {
        body_end(u, b.g.empty_end, air);
        return;
    }
    L(u).phase = 1;
    // Phase 1 is shared, but the bazooka fills it with its aim motion in place of the raise at
    // entry 1.
    shot_u(u, b.burst ? 1 : b.g.aim + side(u), b.g.raise_blend);
}
// Every phase but the init and the burst's term turns to the target first.
#define KX_BODY_FAMILY(name, gun, air)                                                                        \
    void name##_init(PlWork* u) { body_init(u, gun, air); }                                                    \
    void name##_turn(PlWork* u) { body_turning(u, air); body_turn(u, gun, air); }                              \
    void name##_main(PlWork* u) { body_turning(u, air); body_main(u, gun, air); }                              \
    void name##_term(PlWork* u) { if (!gun.burst) body_turning(u, air); body_term(u, gun, air); }              \
    void name##_xchg(PlWork* u) { body_turning(u, air); body_xchg(u, gun, air); }                              \
    const Phase name[] = {name##_init, name##_turn, name##_main, name##_term, name##_xchg};
// Position in each generated array is the phase number: 0 init, 1 turn, 2 main, 3 term, 4
// exchange. The literal phases set in the body functions depend on this order.
KX_BODY_FAMILY(turn_machine, kBodyMachine, false)
KX_BODY_FAMILY(jump_machine, kBodyMachine, true)
KX_BODY_FAMILY(turn_bazooka, kBodyBazooka, false)
KX_BODY_FAMILY(jump_bazooka, kBodyBazooka, true)
#undef KX_BODY_FAMILY

// Before every phase of the air shots: the drift, and a landing that stops it.
void body_air(PlWork* u) {
    // A unit with no air_state skips both the drift and the landing check. A landing does not set
    // a phase here, so the shot's phases carry on from where they were.
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) land_stop(u);
}

// ---- the heavy cannon ------------------------------------------------------------------------

void sorvena_turn_start(PlWork* u, bool air) {
    L(u).phase = 1;
    PlMotSetAll(u, MOT_SHOT, air ? 16 : 14, air ? 12 : 8, 0.0f);
}
void cannon_init(PlWork* u, bool air) {
    u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        L(u).phase = 4;
        shot_u(u, 0, 8);
        PlMotSetLower(u, MOT_COMMON, air ? 6 : 1, 18, 0.0f);
    } else {
        sorvena_turn_start(u, air);
    }
}
void cannon_turn(PlWork* u, bool air) {
    body_turning(u, air);
    if (PlMotMoveAll(u)) {
        L(u).phase = 2;
        // Loads the delay that cannon_delay counts down in phase 2.
        u->act_timer = 6.0f;
    }
    pl04_sorvena_angle(u);
}
// Counts down the delay aiming; false until the shot (or the click).
bool cannon_delay(PlWork* u, bool air) {
    body_turning(u, air);
    count_down(u);
    // Zero still counts as waiting. If count_down takes 1.0 a call, the 6.0 set by cannon_turn
    // gives six waiting calls (5 down to 0), and the seventh, at -1, lets the shot go.
    if (u->act_timer >= 0.0f) {
        pl04_sorvena_angle(u);
        return false;
    }
    return true;
}
void cannon_xchg(PlWork* u, bool air) {
    body_turning(u, air);
    PlMotMoveAll(u);
    gun_frame(u);
    if (!u->mot_u.status) return;
    // With a target still locked the cannon goes on to its turn. Without one the shot is dropped,
    // into a fall in the air or footwork on the ground.
    if (u->lock_target) sorvena_turn_start(u, air);
    else if (air) to_fall(u, 16);
    else to_footwork(u, 5);
}
// Keeps four fifths of the pitch and truncates toward zero, so 100 goes to 80, 64, then 51.
// Truncation also lets small values of either sign reach exactly 0: 5, 4, 3, 2, 1, 0.
s32 decayed(s32 pitch) { return s32(f32(pitch) * 0.8f); }

void norm_sorvena_init(PlWork* u) { cannon_init(u, false); }
void norm_sorvena_turn(PlWork* u) { cannon_turn(u, false); }
void norm_sorvena_main(PlWork* u) {
    if (!cannon_delay(u, false)) return;
    if (!fire(u, kCannon, true)) {
        to_footwork(u, 5);
        return;
    }
    L(u).phase = 3;
    // Stops the unit until the term phase starts the slide at lower frame 1.
    u->obj.speed = 0.0f;
    // Half a turn is added to the facing and wrapped to 16 bits: 0x4000 becomes 0xc000, and 0xc000
    // becomes 0x14000, which the mask brings back to 0x4000.
    u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
    pl04_sorvena_angle(u);
    PlMotSetAll(u, MOT_SHOT, 15, 0, 0.0f);
}
// The recoil slides the unit backwards from lower frame 1 to 45.
void norm_sorvena_term(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) {
        // move_dir still points backwards from the recoil, so it is set to the facing again before
        // footwork takes over.
        u->move_dir = u->obj.ang[1] & 0xffff;
        to_footwork(u, 10);
        return;
    }
    u->chest_pitch = decayed(u->chest_pitch);
    if (PlTime2CkL(u, 1.0f)) u->obj.speed = 0.3727f;
    if (PlTime2CkL(u, 45.0f)) u->obj.speed = 0.0f;
}
void norm_sorvena_xchg(PlWork* u) { cannon_xchg(u, false); }
const Phase norm_sorvena[] = {norm_sorvena_init, norm_sorvena_turn, norm_sorvena_main, norm_sorvena_term,
                              norm_sorvena_xchg};

void jump_sorvena_init(PlWork* u) { cannon_init(u, true); }
void jump_sorvena_turn(PlWork* u) { cannon_turn(u, true); }
// The recoil pushes the unit back along the cannon's line.
void jump_sorvena_main(PlWork* u) {
    if (!cannon_delay(u, true)) return;
    if (!fire(u, kCannon, true)) {
        to_fall(u, 16);
        return;
    }
    // The angle is updated before the recoil speeds below are taken from chest_pitch.
    pl04_sorvena_angle(u);
    PlMotSetAll(u, MOT_SHOT, 17, 0, 0.0f);
    L(u).phase = 3;
    u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
    // The recoil is split by pitch. At pitch 0 the unit gets a backward speed of 1.0 and no
    // vertical speed; at 30 degrees it gets about 0.87 backward and 1.5 * 0.5 = 0.75 vertical.
    u->obj.speed = gCos(u->chest_pitch);
    u->obj.vec[1] = 1.5f * gSin(u->chest_pitch);
}
// The recovery plays at twice the motion's rate.
void jump_sorvena_term(PlWork* u) {
    u->chest_pitch = decayed(u->chest_pitch);
    PlMotMoveAll(u);
    if (PlMotMoveAll(u)) to_fall(u, 32);
}
void jump_sorvena_xchg(PlWork* u) { cannon_xchg(u, true); }
// Phase 5, entered from jump_sorvena_air on touchdown rather than from another phase of the table.
void jump_sorvena_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 8);
}
const Phase jump_sorvena[] = {jump_sorvena_init, jump_sorvena_turn, jump_sorvena_main,
                              jump_sorvena_term, jump_sorvena_xchg, jump_sorvena_land};
void jump_sorvena_air(PlWork* u) {
    // Phase 5 is the landing itself. Without this exit the drift would go on and another landing
    // check could restart it.
    if (L(u).phase > 4) return;
    Pl_RateXZ2(u, u->move_dir);
    if (!PlLandCheck(u, 0)) return;
    land_stop(u);
    // A landing cuts the cannon short in whichever phase it is, even before the shot. The
    // dispatcher reads the phase after this call, so the landing phase runs in the same frame.
    L(u).phase = 5;
    u->chest_pitch = 0;
}

// ---- cracker grenades ------------------------------------------------------------------------

bool no_sub(PlWork* u) {
    if (u->weapon[1].rounds != 0) return false;
    CpSnd_tamagire(&u->obj);
    return true;
}
void throw_start(PlWork* u, s32 entry) {
    // The flag is cleared before Shl07Set makes the grenade, so a value left by an earlier throw
    // is not still there when the new one starts.
    CrackerRelease(u) = 0;
    GetTargetDir2(u);
    PlMotSetAll(u, MOT_SHOT, entry, 3, 0.0f);
    Shl07Set(&u->obj);
}
// The release: the grenade leaves the hand and the sub weapon is paid.
void release(PlWork* u, u8 how) {
    PlWeaponCheck(u, 1);
    pi_voice_set(&u->obj, 1);
    CrackerRelease(u) = how;
}
void norm_cracker_init(PlWork* u) {
    if (no_sub(u)) {
        L(u).phase = 2;
        return;
    }
    L(u).phase = 1;
    u->obj.speed = 0.4574f;
    throw_start(u, 19);
}
void norm_cracker_main(PlWork* u) {
    PlMoveDirY(u, 1);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 9);
        return;
    }
    // The step forward covers key times from 5 up to but not including 23, at the speed set in the
    // init, so the release at frame 19 happens while the unit is still moving.
    if (u->mot_u.key_time >= 5.0f && u->mot_u.key_time < 23.0f) Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkU(u, 19.0f)) release(u, 1);
}
void norm_cracker_term(PlWork* u) { to_footwork(u, 9); }
const Phase norm_cracker[] = {norm_cracker_init, norm_cracker_main, norm_cracker_term};

void jump_cracker_init(PlWork* u) {
    if (no_sub(u)) {
        L(u).phase = 2;
        return;
    }
    L(u).phase = 1;
    // Unlike the ground throw this sets no speed, so sub_air carries the unit on with the speed it
    // already had.
    throw_start(u, 20);
}
void jump_cracker_main(PlWork* u) {
    PlJumpDirY(u, 1);
    if (PlMotMoveAll(u)) {
        plain_fall(u);
        return;
    }
    if (PlTime2CkU(u, 9.0f)) release(u, 2);
}
void jump_cracker_term(PlWork* u) { plain_fall(u); }
void air_land(PlWork* u, s32 blend) {
    if (PlMotMoveAll(u)) to_footwork(u, blend);
}
void jump_cracker_land(PlWork* u) { air_land(u, 8); }
const Phase jump_cracker[] = {jump_cracker_init, jump_cracker_main, jump_cracker_term, jump_cracker_land};
// Before the air phases of the throw and the pod: drift, and a landing.
void sub_air(PlWork* u, u8 land_phase) {
    // From land_phase on, the landing motion is playing and the drift and check stop. Both
    // sub-weapon air tables keep their landing at index 3, the value the dispatcher passes.
    if (L(u).phase >= land_phase) return;
    Pl_RateXZ2(u, u->move_dir);
    if (!PlLandCheck(u, 0)) return;
    land_stop(u);
    L(u).phase = land_phase;
}

// ---- missile pod -----------------------------------------------------------------------------

constexpr f32 kVolleyGap = 8.0f;
// Also the number of consecutive muzzle and shell rows each volley uses from its bases.
constexpr s16 kVolley = 3;

// kWait means the gap is still running, kFired that a missile left and more may follow, kDone that
// the volley is over. Done does not mean all three flew, so callers that care also compare combo
// with kVolley.
enum class Volley { kWait, kFired, kDone };
// One step of a volley once the raise has ended: the gap counted down, then
// a missile (muzzle and shell rows from the volley's bases); done at the
// first missing missile or after the third.
Volley volley_step(PlWork* u, s32 muzzle_base, s32 shell_base, s32 light) {
    // A timer of 0 fires at once, which is how each volley's first missile goes without a wait. If
    // count_down takes 1.0 a call, a gap of 8.0 waits seven calls and fires on the eighth, when it
    // reaches 0.
    if (u->act_timer > 0.0f) {
        count_down(u);
        if (u->act_timer > 0.0f) return Volley::kWait;
    }
    ObjWork* o = &u->obj;
    s16& n = combo(u);
    if (!PlWeaponCheck(u, 1)) {
        // The click is heard when the volley could not fire even its first missile. Running out
        // after one or two ends it silently.
        if (n == 0) CpSnd_tamagire(o);
        return Volley::kDone;
    }
    // n is the count before this missile, so with bases 18 and 27 the three missiles use muzzle
    // rows 18, 19, 20 and shell rows 27, 28, 29.
    MuzzleFlashSet(o, muzzle_base + n);
    Shl1dSet(o, shell_base + n);
    VibReq(u->cfg.slot, 14);
    cpEntryPlight3(light, u->cfg.slot);
    n++;
    u->act_timer = kVolleyGap;
    CpSnd_pl_vo(o, 3);
    return n == kVolley ? Volley::kDone : Volley::kFired;
}
// Added to a motion entry to pick its variant: the ground pod's raise is entry 22 with
// weapon_in_hand at 1 and entry 21 with any other value.
s32 hand(PlWork* u) { return u->weapon_in_hand == 1 ? 1 : 0; }
void pod_turn(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    Pl_RateXZ(u, u->move_dir);
}
void norm_missile_init(PlWork* u) {
    L(u).phase = 1;
    // sub tells norm_missile_term which volley came last, because the two endings move the unit
    // differently.
    L(u).sub = 0;
    u->obj.speed = 0.1533f;
    combo(u) = aux(u) = 0;
    u->act_timer = 0.0f;
    PlMotSetAll(u, MOT_SHOT, 21 + hand(u), 8, 0.0f);
    if (u->weapon[1].rounds > 0) pi_voice_set(&u->obj, 1);
}
void norm_missile_main(PlWork* u) {
    // Input is gathered on every frame of this phase, before the motion is stepped, and kept in
    // aux until the volley ends. Any non-zero total counts as a request for the second volley.
    aux(u) = s16(aux(u) + PlComboSwCk(u, 1, 10.0f, 27.0f, kCmdSubHeld));
    pod_turn(u);
    if (!PlMotMoveAll(u)) {
        if (PlTime2CkL(u, 15.0f)) u->obj.speed = 0.0f;
        return;
    }
    const Volley v = volley_step(u, 18, 27, 3);
    if (v != Volley::kDone) return;
    // The second volley needs all three missiles fired, the button input and a target still
    // locked. Otherwise the action goes to its ending in phase 3.
    if (combo(u) == kVolley && aux(u) != 0 && u->lock_target) {
        // The second volley.
        L(u).phase = 2;
        L(u).sub = 1;
        u->obj.speed = 0.4095f;
        combo(u) = aux(u) = 0;
        // The third missile has just set the gap to 8.0. Clearing it lets the second volley start
        // as soon as its raise ends.
        u->act_timer = 0.0f;
        PlMotSetAll(u, MOT_SHOT, 25 + hand(u), 0, 0.0f);
        return;
    }
    L(u).phase = 3;
    PlMotSetAll(u, MOT_SHOT, 23 + hand(u), 0, 0.0f);
}
void norm_missile_next(PlWork* u) {
    pod_turn(u);
    if (!PlMotMoveAll(u)) {
        if (PlTime2CkL(u, 21.0f)) u->obj.speed = 0.0f;
        return;
    }
    // However this volley finishes, the ending follows, so one action fires at most two volleys,
    // or six missiles.
    if (volley_step(u, 15, 24, 4) != Volley::kDone) return;
    L(u).phase = 3;
    u->obj.speed = 0.2955f;
    PlMotSetAll(u, MOT_SHOT, 27 + hand(u), 0, 0.0f);
}
void norm_missile_term(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 0);
        return;
    }
    // After one volley the unit is given a speed at lower frame 1 and stopped at 21. After two it
    // already moves at the 0.2955 set by norm_missile_next, and is stopped at 22.
    if (L(u).sub == 0) {
        if (PlTime2CkL(u, 1.0f)) u->obj.speed = 0.15f;
        if (PlTime2CkL(u, 21.0f)) u->obj.speed = 0.0f;
    } else if (PlTime2CkL(u, 22.0f)) {
        u->obj.speed = 0.0f;
    }
}
const Phase norm_missile[] = {norm_missile_init, norm_missile_main, norm_missile_next, norm_missile_term};

// The air pod fires a single volley, so it leaves aux and sub alone and has no hand variant of its
// motion.
void jump_missile_init(PlWork* u) {
    L(u).phase = 1;
    combo(u) = 0;
    u->act_timer = 0.0f;
    PlMotSetAll(u, MOT_SHOT, 29, 24, 0.0f);
    if (u->weapon[1].rounds > 0) pi_voice_set(&u->obj, 1);
}
void jump_missile_main(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    if (!PlMotMoveAll(u)) return;
    if (volley_step(u, 18, 27, 3) != Volley::kDone) return;
    L(u).phase = 2;
    PlMotSetAll(u, MOT_COMMON, 6, 24, 0.0f);
}
void jump_missile_term(PlWork* u) {
    if (PlMotMoveAll(u)) plain_fall(u);
}
void jump_missile_land(PlWork* u) { air_land(u, 6); }
const Phase jump_missile[] = {jump_missile_init, jump_missile_main, jump_missile_term, jump_missile_land};

// Taking the table by reference keeps its length N in the type, so pl_level receives the array
// itself and not a bare pointer.
template <std::size_t N>
void run(PlWork* u, PlHalf half, const char* what, u8 phase, const Phase (&phases)[N]) {
    pl_dispatch(u, half, what, phase, pl_level(phases));
}

}  // namespace

// Weapon kind 0 the machine gun, 1 and 2 the bazooka (no entry reaches the
// upper slot with kind 2).
void pl04U_atck_mshl(PlWork* u) {
    const s32 kind = u->cfg.variant;
    if (!pl_level_in_range(u, PlHalf::kUpper, "pl04 upper weapon kind", kind, 3)) return;
    // The action is checked but does not choose a table here; the weapon kind alone does.
    if (!pl_level_in_range(u, PlHalf::kUpper, "pl04 upper shot action", U(u).action, 3)) return;
    if (kind == 0) run(u, PlHalf::kUpper, "pl04 machine gun phase", U(u).phase, norm_machine);
    else run(u, PlHalf::kUpper, "pl04 bazooka phase", U(u).phase, norm_bazooka);
}

void pl04L_atck_mshl(PlWork* u) {
    const s32 kind = u->cfg.variant;
    const u8 a = L(u).action, p = L(u).phase;
    if (!pl_level_in_range(u, PlHalf::kLower, "pl04 weapon kind", kind, 3)) return;
    // Kind 2 is the cannon in this slot, with action 1 as its air form. The other kinds use action
    // 2 for the air, so the two sets of action numbers must not be mixed.
    if (kind == 2) {
        if (!pl_level_in_range(u, PlHalf::kLower, "pl04 cannon action", a, 2)) return;
        if (a == 1) {
            jump_sorvena_air(u);
            // The phase is read again instead of using p, because jump_sorvena_air may just have
            // changed it to the landing.
            run(u, PlHalf::kLower, "pl04 air cannon phase", L(u).phase, jump_sorvena);
        } else {
            run(u, PlHalf::kLower, "pl04 cannon phase", p, norm_sorvena);
        }
        return;
    }
    if (!pl_level_in_range(u, PlHalf::kLower, "pl04 body shot action", a, 3)) return;
    if (a == 2) body_air(u);
    const u8 phase = L(u).phase;
    if (kind == 0) {
        if (a == 2) run(u, PlHalf::kLower, "pl04 air machine gun phase", phase, jump_machine);
        else run(u, PlHalf::kLower, "pl04 body machine gun phase", phase, turn_machine);
    } else {
        if (a == 2) run(u, PlHalf::kLower, "pl04 air bazooka phase", phase, jump_bazooka);
        else run(u, PlHalf::kLower, "pl04 body bazooka phase", phase, turn_bazooka);
    }
}

void pl04L_atck_sshl(PlWork* u) {
    const s32 kind = u->cfg.sub_kind;
    const u8 a = L(u).action;
    if (!pl_level_in_range(u, PlHalf::kLower, "pl04 sub kind", kind, 2)) return;
    if (!pl_level_in_range(u, PlHalf::kLower, "pl04 sub action", a, 2)) return;
    if (a == 1) sub_air(u, 3);
    // Read after sub_air, so that a landing found this frame runs its landing phase at once.
    const u8 p = L(u).phase;
    if (kind == 0) {
        if (a == 1) run(u, PlHalf::kLower, "pl04 air grenade phase", p, jump_cracker);
        else run(u, PlHalf::kLower, "pl04 grenade phase", p, norm_cracker);
    } else {
        if (a == 1) run(u, PlHalf::kLower, "pl04 air pod phase", p, jump_missile);
        else run(u, PlHalf::kLower, "pl04 pod phase", p, norm_missile);
    }
}
