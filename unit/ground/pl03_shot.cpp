// Unit type 0x03: the machine gun and the bazooka (upper slot 1, and lower
// slot 1 for a target behind or a shot in the air) and the cracker grenade
// (lower slot 2).
#include "engine/light.h"
#include "platform/log.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl03.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace {

constexpr u32 kCmdMainNew = 0x2, kCmdMainHeld = 0x200;
constexpr f32 kBurstInterval = 6.0f;
constexpr s16 kBurstRounds = 5;

// What differs between the machine gun (weapon set 0) and the bazooka (1).
struct Gun {
    bool burst;
    s32 raise_blend, aim_entry, aim_blend, fire_entry;
    s32 muzzle, light, vibration;
    s32 empty_blend;   // the hand-back of an empty first round, and of an exchange without a target
};
constexpr Gun kMachine = {true, 8, 2, 8, 5, 12, 0, 12, 8};
constexpr Gun kBazooka = {false, 10, 12, 10, 15, 13, 1, 14, 5};

s16& rounds_left(PlWork* u) { return u->obj.timer[0]; }
s16& fire_side(PlWork* u) { return u->obj.timer[1]; }

void shot_mot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
s32 side(PlWork* u) { return PlShotMotCk(u, -1); }
void aim_mot(PlWork* u, const Gun& g) { shot_mot_u(u, g.aim_entry + side(u), g.aim_blend); }
// Muzzle flash, the shell, the pad's shake and the light of one round.
void round_effects(PlWork* u, const Gun& g) {
    MuzzleFlashSet(&u->obj, g.muzzle);
    if (g.burst) Shl02Set(&u->obj, 6);
    else Shl05Set(&u->obj, 1);
    VibReq(u->cfg.slot, g.vibration);
    cpEntryPlight3(g.light, u->cfg.slot);
}
// One machine-gun round of a burst: false, after the empty click, with the
// gun empty.
bool machine_round(PlWork* u) {
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(&u->obj);
        return false;
    }
    round_effects(u, kMachine);
    return true;
}
constexpr pl_common::Burst kMachineBurst = {kCmdMainNew, kCmdMainHeld, kBurstInterval, false, machine_round};
using pl_common::gun_in_hand;
// The start of every gun family: both hands on the gun; from the melee
// weapon the exchange (phase 4), else the raise (phase 1).
void gun_start(PlWork* u, PlActWord& w, const Gun& g) {
    u->gun_aim = 1;
    if (u->weapon_in_hand != 1) {
        w.phase = 4;
        shot_mot_u(u, 0, 8);
    } else {
        w.phase = 1;
        shot_mot_u(u, 1, g.raise_blend);
    }
}
// Phase 1 after the exchange: the machine gun raises, the bazooka aims (and
// aims once more when that ends).
void after_exchange(PlWork* u, PlActWord& w, const Gun& g) {
    w.phase = 1;
    if (g.burst) shot_mot_u(u, 1, 8);
    else aim_mot(u, g);
}
// The first round of a burst, or the bazooka's round: false, after the empty
// click, with the gun empty.
bool first_round(PlWork* u, const Gun& g, f32& interval) {
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(&u->obj);
        return false;
    }
    if (g.burst) pl_common::burst_start(u, interval, kMachineBurst, kBurstRounds);
    round_effects(u, g);
    pi_voice_set(&u->obj, 0);
    if (g.burst) rounds_left(u)--;
    return true;
}

// ---- the upper families ----------------------------------------------------------------------

bool machine_first(PlWork* u) { return first_round(u, kMachine, u->act_clock); }
bool bazooka_first(PlWork* u) { return first_round(u, kBazooka, u->act_clock); }
constexpr pl_common::UpperGun upper_gun(const Gun& g, bool (*first)(PlWork*)) {
    return {g.aim_entry, g.fire_entry, g.raise_blend, g.aim_blend, g.empty_blend, g.burst ? 16 : 10, first};
}
constexpr pl_common::UpperGun kUpperMachine = upper_gun(kMachine, machine_first);
constexpr pl_common::UpperGun kUpperBazooka = upper_gun(kBazooka, bazooka_first);
const pl_common::UpperGun& upper_of(const Gun& g) { return g.burst ? kUpperMachine : kUpperBazooka; }

void norm_init(PlWork* u, const Gun& g) { gun_start(u, u->act_u, g); }
void norm_wait(PlWork* u, const Gun& g) { pl_common::upper_gun_wait(u, upper_of(g)); }
void norm_main(PlWork* u, const Gun& g) { pl_common::upper_gun_main(u, upper_of(g)); }
void norm_term(PlWork* u, const Gun& g) {
    pl_common::upper_gun_term(u, upper_of(g), g.burst ? &kMachineBurst : nullptr);
}
void norm_xchg(PlWork* u, const Gun& g) { pl_common::upper_gun_xchg(u, upper_of(g), g.burst); }

// ---- the lower families (the whole body turns; `air` the jumping ones) -----------------------

// The hand-back of a lower family: footwork, or the fall while in the air
// (the jumping families only).
void lower_end(PlWork* u, s32 blend, bool air) {
    if (air && u->air_state) {
        PlSetFallL2(u, blend);
        PlSetFallU2(u, blend);
    } else {
        PlSetFWorkL(u, blend);
        PlSetFWorkU(u);
    }
}
void turn_step(PlWork* u, bool air) {
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
    PlMotMoveAll(u);
}
void fire_mot(PlWork* u, const Gun& g, s32 k, bool both, f32 start) {
    if (both) PlMotSetAll(u, MOT_SHOT, g.fire_entry + k, 0, start);
    else PlMotSetUpper(u, MOT_SHOT, g.fire_entry + k, 0, start);
}
void lower_init(PlWork* u, const Gun& g, bool air) {
    gun_start(u, u->act_l, g);
    if (!air) PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    else if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void lower_turn(PlWork* u, const Gun& g, bool air) {
    turn_step(u, air);
    if (!u->mot_u.status) return;
    u->act_l.phase = 2;
    aim_mot(u, g);
    if (!air) PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void lower_main(PlWork* u, const Gun& g, bool air) {
    turn_step(u, air);
    if (!u->mot_u.status) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!first_round(u, g, u->act_timer)) {
        lower_end(u, g.empty_blend, air);
        return;
    }
    u->act_l.phase = 3;
    const s32 k = side(u);
    fire_side(u) = s16(k);
    fire_mot(u, g, k, !air, 0.0f);
}
void lower_term(PlWork* u, const Gun& g, bool air) {
    if (!g.burst) {
        PlMotMoveAll(u);
        if (u->mot_u.status) lower_end(u, 10, air);
        return;
    }
    pl_common::body_burst(u, kMachineBurst, g.fire_entry, 1, false, air);
}
void lower_xchg(PlWork* u, const Gun& g, bool air) {
    turn_step(u, air);
    gun_in_hand(u);
    if (!u->mot_u.status) return;
    if (u->lock_target) after_exchange(u, u->act_l, g);
    else lower_end(u, g.empty_blend, air);
}
// In the air the shot drifts; a landing stops it and it finishes standing.
void jump_air(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
}

using GunPhase = void (*)(PlWork*, const Gun&);
using BodyPhase = void (*)(PlWork*, const Gun&, bool);
constexpr GunPhase kNorm[] = {norm_init, norm_wait, norm_main, norm_term, norm_xchg};
constexpr BodyPhase kBody[] = {lower_init, lower_turn, lower_main, lower_term, lower_xchg};

// Weapon kind 1 is the bazooka; the other kinds take the machine gun.
const Gun& gun_of(const PlWork* u) { return u->cfg.variant == 1 ? kBazooka : kMachine; }

// ---- cracker ---------------------------------------------------------------------------------

bool no_cracker(PlWork* u, u8 phase) {
    if (u->weapon[1].rounds > 0) return false;
    u->act_l.phase = phase;
    CpSnd_tamagire(&u->obj);
    return true;
}
void throw_start(PlWork* u, u8& release, s32 entry) {
    u->act_l.phase = 1;
    release = 0;
    GetTargetDir2(u);
    PlMotSetAll(u, MOT_SHOT, entry, 3, 0.0f);
    Shl07Set(&u->obj);
}
void let_go(PlWork* u, u8& release, u8 how) {
    pi_voice_set(&u->obj, 1);
    PlWeaponCheck(u, 1);
    release = how;
}
using pl_common::to_footwork;
using pl_common::plain_fall;

void norm_cracker_init(PlWork* u, u8& release) {
    if (no_cracker(u, 2)) return;
    u->obj.speed = 0.4574f;
    throw_start(u, release, 8);
}
void norm_cracker_main(PlWork* u, u8& release) {
    PlMoveDirY(u, 1);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 9);
        return;
    }
    if (u->mot_u.key_time >= 5.0f && u->mot_u.key_time < 23.0f) Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkU(u, 19.0f)) let_go(u, release, 1);
}
void norm_cracker_term(PlWork* u, u8&) { to_footwork(u, 9); }

void jump_cracker_init(PlWork* u, u8& release) {
    if (no_cracker(u, 2)) return;
    throw_start(u, release, 9);
}
void jump_cracker_main(PlWork* u, u8& release) {
    PlJumpDirY(u, 1);
    if (PlMotMoveAll(u)) {
        plain_fall(u);
        return;
    }
    if (PlTime2CkU(u, 9.0f)) let_go(u, release, 2);
}
void jump_cracker_term(PlWork* u, u8&) { plain_fall(u); }
// Landed before the release frame: the grenade stays unreleased.
void jump_cracker_land(PlWork* u, u8&) {
    if (PlMotMoveAll(u)) to_footwork(u, 8);
}

using CrackerPhase = void (*)(PlWork*, u8&);
constexpr CrackerPhase kNormCracker[] = {norm_cracker_init, norm_cracker_main, norm_cracker_term};
constexpr CrackerPhase kJumpCracker[] = {jump_cracker_init, jump_cracker_main, jump_cracker_term, jump_cracker_land};

void refuse_upper(PlWork* u, const char* what) {
    kx_log("unit", "type 0x03 %s: action %u phase %u outside the tables", what, u->act_u.action, u->act_u.phase);
    PlSetUsyncL(u, 8);
}
void refuse_lower(PlWork* u, const char* what) {
    kx_log("unit", "type 0x03 %s: action %u phase %u outside the tables", what, u->act_l.action, u->act_l.phase);
    if (u->air_state) plain_fall(u);
    else to_footwork(u, 8);
}

}  // namespace

// Actions 0 to 2 are all the upper shot.
void pl03U_atck_mshl(PlWork* u) {
    if (u->act_u.action > 2 || u->act_u.phase >= 5) return refuse_upper(u, "upper shot");
    kNorm[u->act_u.phase](u, gun_of(u));
}
// Actions 0 and 1 the turning shot on the ground, 2 in the air.
void pl03L_atck_mshl(PlWork* u) {
    if (u->act_l.action > 2 || u->act_l.phase >= 5) return refuse_lower(u, "lower shot");
    const bool air = u->act_l.action == 2;
    if (air) jump_air(u);
    kBody[u->act_l.phase](u, gun_of(u), air);
}
void pl03L_atck_sshl(PlWork* u) {
    u8& release = CrackerRelease(u);
    const u8 p = u->act_l.phase;
    if (u->act_l.action == 0 && p < 3) return kNormCracker[p](u, release);
    if (u->act_l.action != 1 || p >= 4) return refuse_lower(u, "cracker");
    // Until the landing phase the throw drifts; a landing ends it there.
    if (p < 3) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) {
            u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
            u->act_l.phase = 3;
        }
    }
    kJumpCracker[u->act_l.phase](u, release);
}
