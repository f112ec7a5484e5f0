// Unit type 0x05: the main weapon (upper slot 1 from the upper half, lower
// slot 1 for a target behind or in the air): machine-gun bursts with weapon
// kind 0, single bazooka rounds with kind 1; and the cracker grenades (lower
// slot 2), spawned in the hand and released by the throw byte.
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl05.h"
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

constexpr u32 kCmdShot = 0x2, kCmdShotHeld = 0x200;
constexpr s32 kBurst = 5;
constexpr f32 kBurstInterval = 6.0f;

s16& aux(PlWork* u) { return u->obj.timer[1]; }
void mot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
using pl_common::to_footwork;
using pl_common::to_fall;
using pl_common::plain_fall;
using pl_common::body_end;
// The aim index 0 to 2 (also kept in shotSide).
s32 side(PlWork* u) { return PlShotMotCk(u, -1); }
using pl_common::gun_in_hand;

using Gun = pl_common::GunRound;
constexpr Gun kMachineGun = {12, Shl02Set, 8, 12, 0};
constexpr Gun kBazooka = {13, Shl05Set, 3, 14, 1};

// One round of the main weapon: false (after the empty click) without one.
bool shot(PlWork* u, const Gun& g, bool with_voice) { return pl_common::fire_round(u, g, with_voice); }

// ---- the burst rule ---------------------------------------------------------------------------

bool machine_round(PlWork* u) { return shot(u, kMachineGun, false); }
constexpr pl_common::Burst kMachineBurst = {kCmdShot, kCmdShotHeld, kBurstInterval, true, machine_round};
void burst_start(PlWork* u, f32& clock) { pl_common::burst_start(u, clock, kMachineBurst, kBurst - 1); }

// ---- the main weapon from the upper half -------------------------------------------------------

bool machine_first(PlWork* u) {
    if (!shot(u, kMachineGun, true)) return false;
    burst_start(u, u->act_clock);
    return true;
}
bool bazooka_first(PlWork* u) { return shot(u, kBazooka, true); }
constexpr pl_common::UpperGun kUpperMachine = {2, 5, 8, 8, 8, 16, machine_first};
constexpr pl_common::UpperGun kUpperBazooka = {12, 15, 10, 10, 5, 10, bazooka_first};

// ---- machine gun from the upper half ----------------------------------------------------------

void norm_machine_init(PlWork* u) { pl_common::upper_gun_init(u, kUpperMachine); }
void norm_machine_wait(PlWork* u) { pl_common::upper_gun_wait(u, kUpperMachine); }
void norm_machine_main(PlWork* u) { pl_common::upper_gun_main(u, kUpperMachine); }
void norm_machine_term(PlWork* u) { pl_common::upper_gun_term(u, kUpperMachine, &kMachineBurst); }
void norm_machine_xchg(PlWork* u) { pl_common::upper_gun_xchg(u, kUpperMachine, true); }
const Phase norm_machine[] = {norm_machine_init, norm_machine_wait, norm_machine_main, norm_machine_term,
                              norm_machine_xchg};

// ---- bazooka from the upper half --------------------------------------------------------------

void norm_bazooka_init(PlWork* u) { pl_common::upper_gun_init(u, kUpperBazooka); }
void norm_bazooka_wait(PlWork* u) { pl_common::upper_gun_wait(u, kUpperBazooka); }
void norm_bazooka_main(PlWork* u) { pl_common::upper_gun_main(u, kUpperBazooka); }
void norm_bazooka_term(PlWork* u) { pl_common::upper_gun_term(u, kUpperBazooka, nullptr); }
// After the exchange the aim motion plays once more before the shot.
void norm_bazooka_xchg(PlWork* u) { pl_common::upper_gun_xchg(u, kUpperBazooka, false); }
const Phase norm_bazooka[] = {norm_bazooka_init, norm_bazooka_wait, norm_bazooka_main, norm_bazooka_term,
                              norm_bazooka_xchg};

// ---- whole-body shots: on the ground (target behind) and in the air -------------------------

s32 body_turn(PlWork* u, bool air) {
    GetTargetDir2(u);
    return air ? PlJumpDirY(u, 1) : PlMoveDirY(u, 1);
}
// In the air the air families drift, and a landing stops them (the lower
// half lands and they finish standing).
void air_wrap(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
}
void body_init(PlWork* u, bool air, s32 raise_blend) {
    u->gun_aim = 1;
    const bool blade = u->weapon_in_hand == 0;
    u->act_l.phase = blade ? 4 : 1;
    mot_u(u, blade ? 0 : 1, blade ? 8 : raise_blend);
    if (!air) PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    else if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
// The legs stand for the aim on the ground.
void body_aim_start(PlWork* u, s32 entry, s32 blend) {
    u->act_l.phase = 2;
    mot_u(u, entry, blend);
    if (!u->air_state) PlMotSetLower(u, MOT_COMMON, 0, 8, 0.0f);
}
void body_fire_mot(PlWork* u, s32 entry, bool air) {
    if (air) mot_u(u, entry, 0);
    else PlMotSetAll(u, MOT_SHOT, entry, 0, 0.0f);
}

void machine_init(PlWork* u, bool air) { body_init(u, air, 8); }
void machine_turn(PlWork* u, bool air) {
    body_turn(u, air);
    PlMotMoveAll(u);
    if (u->mot_u.status) body_aim_start(u, side(u) + 2, 8);
}
void machine_main(PlWork* u, bool air) {
    body_turn(u, air);
    PlMotMoveAll(u);
    if (!u->mot_u.status) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!shot(u, kMachineGun, true)) {
        body_end(u, 8, air);
        return;
    }
    u->act_l.phase = 3;
    burst_start(u, u->act_timer);
    aux(u) = s16(side(u));
    body_fire_mot(u, aux(u) + 5, air);
    PlMakeUpCHG_NU(u, 1, 0);
}
// The burst re-aims when the target moves to another aim index, keeping the
// motion time.
void machine_term(PlWork* u, bool air) { pl_common::body_burst(u, kMachineBurst, 5, 1, air, air); }
void machine_xchg(PlWork* u, bool air) {
    body_turn(u, air);
    PlMotMoveAll(u);
    gun_in_hand(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) {
        if (air) to_fall(u, 8);
        else to_footwork(u, 8);
        return;
    }
    u->act_l.phase = 1;
    mot_u(u, 1, 8);
}

void bazooka_init(PlWork* u, bool air) {
    if (air) GetTargetDir2(u);
    body_init(u, air, 10);
}
// Every phase after the init: aim, turn and both halves advanced first. The
// air exchange turns on the ground rate, so that goalAngY (and the drift)
// follows the facing.
bool bazooka_step(PlWork* u, bool air, bool xchg) {
    GetTargetDir2(u);
    if (air && !xchg) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    return u->mot_u.status != 0;
}
void bazooka_turn(PlWork* u, bool air) {
    if (bazooka_step(u, air, false)) body_aim_start(u, side(u) + 12, 10);
}
void bazooka_main(PlWork* u, bool air) {
    if (!bazooka_step(u, air, false)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!shot(u, kBazooka, true)) {
        body_end(u, 5, air);
        return;
    }
    u->act_l.phase = 3;
    body_fire_mot(u, side(u) + 15, air);
    PlMakeUpCHG_NU(u, 1, 0);
}
void bazooka_term(PlWork* u, bool air) {
    if (bazooka_step(u, air, false)) body_end(u, 10, air);
}
void bazooka_xchg(PlWork* u, bool air) {
    const bool ended = bazooka_step(u, air, true);
    gun_in_hand(u);
    if (!ended) return;
    if (!u->lock_target) {
        body_end(u, 5, air);
        return;
    }
    u->act_l.phase = 1;
    mot_u(u, side(u) + 12, 10);
}

#define KX_BODY_FAMILY(name, fam, air)                                      \
    void name##_init(PlWork* u) { fam##_init(u, air); }                     \
    void name##_turn(PlWork* u) { fam##_turn(u, air); }                     \
    void name##_main(PlWork* u) { fam##_main(u, air); }                     \
    void name##_term(PlWork* u) { fam##_term(u, air); }                     \
    void name##_xchg(PlWork* u) { fam##_xchg(u, air); }                     \
    const Phase name[] = {name##_init, name##_turn, name##_main, name##_term, name##_xchg};
KX_BODY_FAMILY(turn_machine, machine, false)
KX_BODY_FAMILY(jump_machine, machine, true)
KX_BODY_FAMILY(turn_bazooka, bazooka, false)
KX_BODY_FAMILY(jump_bazooka, bazooka, true)
#undef KX_BODY_FAMILY

// ---- cracker grenades -------------------------------------------------------------------------

// The throw begins only with a grenade left; the grenade is made in the hand
// after the throw motion is set, so that it follows this throw.
bool throw_start(PlWork* u, s32 entry) {
    if (u->weapon[1].rounds == 0) {
        u->act_l.phase = 2;
        CpSnd_tamagire(&u->obj);
        return false;
    }
    u->act_l.phase = 1;
    CrackerRelease(u) = 0;
    GetTargetDir2(u);
    PlMotSetAll(u, MOT_SHOT, entry, 3, 0.0f);
    Shl07Set(&u->obj);
    return true;
}
// The release: the round paid, the throw byte set, the voice.
void release(PlWork* u, u8 how) {
    PlWeaponCheck(u, 1);
    CrackerRelease(u) = how;
    pi_voice_set(&u->obj, 1);
}

void norm_cracker_init(PlWork* u) {
    if (u->weapon[1].rounds == 0) {
        throw_start(u, 8);
        return;
    }
    u->obj.speed = 0.4574f;
    throw_start(u, 8);
}
void norm_cracker_main(PlWork* u) {
    PlMoveDirY(u, 1);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 9);
        return;
    }
    const f32 t = u->mot_u.key_time;
    if (t >= 5.0f && t < 23.0f) Pl_RateXZ(u, u->move_dir);
    if (PlTime2CkU(u, 19.0f)) release(u, 1);
}
void norm_cracker_term(PlWork* u) { to_footwork(u, 9); }
const Phase norm_cracker[] = {norm_cracker_init, norm_cracker_main, norm_cracker_term};

void jump_cracker_init(PlWork* u) { throw_start(u, 9); }
void jump_cracker_main(PlWork* u) {
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 9.0f)) release(u, 2);
    if (u->mot_u.status) plain_fall(u);
}
void jump_cracker_term(PlWork*u) { plain_fall(u); }
void jump_cracker_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 8);
}
const Phase jump_cracker[] = {jump_cracker_init, jump_cracker_main, jump_cracker_term, jump_cracker_land};

// A family or phase byte beyond its table ends the action where it stands.
template <std::size_t N>
bool run(const Phase (&t)[N], PlWork* u, u8 phase) {
    if (phase >= N) return false;
    t[phase](u);
    return true;
}
void bad_lower(PlWork* u) {
    if (u->air_state) PlSetFallL(u);
    else to_footwork(u, 6);
}

}  // namespace

void pl05U_atck_mshl(PlWork* u) {
    const u8 p = u->act_u.phase;
    const bool ok = u->act_u.action <= 2 &&
                    (u->cfg.variant == 0 ? run(norm_machine, u, p) : u->cfg.variant == 1 && run(norm_bazooka, u, p));
    if (!ok) PlSetUsyncL(u, 8);
}

void pl05L_atck_mshl(PlWork* u) {
    const u8 a = u->act_l.action, p = u->act_l.phase;
    bool ok = false;
    if (a == 2) {
        air_wrap(u);
        if (u->cfg.variant == 0) ok = run(jump_machine, u, p);
        else if (u->cfg.variant == 1) ok = run(jump_bazooka, u, p);
    } else if (a <= 1) {
        if (u->cfg.variant == 0) ok = run(turn_machine, u, p);
        else if (u->cfg.variant == 1) ok = run(turn_bazooka, u, p);
    }
    if (!ok) bad_lower(u);
}

void pl05L_atck_sshl(PlWork* u) {
    const u8 a = u->act_l.action, p = u->act_l.phase;
    if (a == 1) {
        // In the air every phase but the landing drifts and checks for it.
        if (p <= 2) {
            Pl_RateXZ2(u, u->move_dir);
            if (PlLandCheck(u, 0)) {
                u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
                u->act_l.phase = 3;
                return;
            }
        }
        if (run(jump_cracker, u, p)) return;
    } else if (a == 0 && run(norm_cracker, u, p)) {
        return;
    }
    bad_lower(u);
}
