// Unit type 0x00: the beam rifle and the bazooka (standing shots in upper
// slot 1, turning and air shots in lower slot 1) and the head vulcan (upper
// slot 2).
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl00.h"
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

using Phase = void (*)(PlWork*);

// Runs the gun attacks as phase tables: swap the blade for the gun if needed, aim, fire when the
// aiming motion ends, then recover. Standing shots keep their phase in act_u and move the upper
// body, while turning and air shots keep it in act_l and drive both channels. Air shots also drift
// and check for landing before their phase runs. Firing first asks for a round, and without one
// the recoil is skipped. The head vulcan has just two phases and hands them to shared code.
void up(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
// The result is added to a base motion entry, as in 2 + dir or 20 + dir, to select the variant for
// the aiming direction. It is read again for the recoil, since the target may have moved during
// the aim.
s32 dir(PlWork* u) { return PlShotMotCk(u, -1); }
bool upper_ended(PlWork* u) { return u->mot_u.status != 0; }

// Every shot's init: one-hand grip; true with the blade in hand (its light
// put out: the family starts its gun exchange).
bool from_blade(PlWork* u) {
    u->gun_aim = 0;
    if (u->weapon_in_hand != 0) return false;
    u->glow_state = 0;
    return true;
}
// Acts only in the update that passes frame `at`, so the exchange phases have to call it every
// update: with 6 for the rifle and 4 for the bazooka.
void gun_draw(PlWork* u, f32 at) {
    if (PlTime2CkU(u, at)) pl_gun_draw(u, kPl00GunBit, 0);
}
// Takes a round and fires: false (and the empty-gun click) without one.
bool fire_rifle(PlWork* u) {
    ObjWork* o = &u->obj;
    // Comes before all effects, so an empty gun gives no flash, shell, voice line or light. The
    // callers use the false result to leave out the recoil motion.
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        return false;
    }
    MuzzleFlashSet(o, 0);
    Shl01Set(o, 0);
    pi_voice_set(o, 0);
    cpEntryPlight3(1, u->cfg.slot);
    return true;
}
bool fire_bazooka(PlWork* u) {
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        return false;
    }
    MuzzleFlashSet(o, 1);
    Shl05Set(o, 0);
    pi_voice_set(o, 0);
    cpEntryPlight3(2, u->cfg.slot);
    // The bazooka also requests a vibration for the unit's slot, which the rifle does not.
    VibReq(u->cfg.slot, 14);
    return true;
}
// The end of a lower-driven shot: the fall while airborne, else footwork.
void shot_end(PlWork* u, s32 blend) {
    pl_common::body_end(u, blend, true);
}
void upper_end(PlWork* u, s32 blend, bool rerun) {
    // Copied before the upper body is handed back. The exchange endings pass false because no shot
    // was attempted; an empty gun still passes true.
    if (rerun) u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}
void air_step(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
}
// In the air the shot drifts; a landing stops it.
void air_wrapper(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f;
}
// A phase beyond the table is refused in the slot the attack belongs to and never used as an
// index.
void run(PlWork* u, const Phase* phases, u8 count, u8 phase, bool upper) {
    if (phase >= count) return upper ? pl00_refuse_upper(u) : pl00_refuse_lower(u);
    phases[phase](u);
}

// ---- standing rifle shot (upper) --------------------------------------------------------------

void rifle_aim_u(PlWork* u) {
    // Shared by the normal wait and the exchange. After an exchange the raising motion of phase 1
    // is skipped.
    u->act_u.phase = 2;
    up(u, 2 + dir(u), 8);
}
void norm_rifle_init(PlWork* u) {
    if (from_blade(u)) {
        // The rifle tables keep the exchange at index 4, after the recovery; in the bazooka tables
        // it is index 1.
        u->act_u.phase = 4;
        up(u, 0, 8);
    } else {
        u->act_u.phase = 1;
        up(u, 1, 8);
    }
}
void norm_rifle_wait(PlWork* u) {
    if (PlMotMoveUpper(u)) rifle_aim_u(u);
}
// The round goes off in the update in which the aiming motion ends. The base entry given to
// PlShotTurnSet has to match the motion in use: 2 while aiming, 5 for the recoil.
void norm_rifle_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    u->act_u.phase = 3;
    if (!fire_rifle(u)) return upper_end(u, 12, true);
    up(u, 5 + dir(u), 0);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_rifle_term(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlSyncShotMotion(u, 5, 1);
        return;
    }
    upper_end(u, 24, true);
}
void norm_rifle_xchg(PlWork* u) {
    if (PlMotMoveUpper(u)) return upper_end(u, 24, false);
    gun_draw(u, 6.0f);
    // The target is tested only at frame 9. Without one the motion plays to its end, and the
    // attack finishes without a shot.
    if (PlTime2CkU(u, 9.0f) && u->lock_target) rifle_aim_u(u);
}
const Phase norm_rifle_tbl[] = {norm_rifle_init, norm_rifle_wait, norm_rifle_main, norm_rifle_term, norm_rifle_xchg};

// ---- turning rifle shot (lower, both channels) --------------------------------------------------

s16& set_base(PlWork* u) { return u->obj.timer[0]; }
void turn_rifle_start(PlWork* u) {
    // Chosen once and kept in timer[0], so aim, shot and return use the same set even if the
    // direction changes. Direction 2 gives entries 11, 12 and 13; the others give 8, 9 and 10.
    set_base(u) = dir(u) == 2 ? 3 : 0;
    u->act_l.phase = 1;
    PlMotSetAll(u, MOT_SHOT, 8 + set_base(u), 5, 0.0f);
}
void turn_rifle_init(PlWork* u) {
    if (from_blade(u)) {
        u->act_l.phase = 4;
        up(u, 0, 8);
        PlMotSetLower(u, MOT_COMMON, 0, 18, 0.0f);
    } else {
        turn_rifle_start(u);
    }
}
void turn_rifle_wait(PlWork* u) {
    if (!PlMotMoveAll(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (fire_rifle(u)) {
        u->act_l.phase = 2;
        u->act_timer = 18.0f;
        PlMakeUpCHG_NU(u, 1, 0);
        PlMotSetAll(u, MOT_SHOT, 9 + set_base(u), 0, 0.0f);
    } else {
        // Without a round the shot motion and its hold are skipped and the return motion starts at
        // once.
        u->act_l.phase = 3;
        PlMotSetAll(u, MOT_SHOT, 10 + set_base(u), 0, 0.0f);
    }
}
void turn_rifle_main(PlWork* u) {
    PlMotMoveAll(u);
    // The 18 frame hold starts counting only after the shot motion has ended. As the timer must
    // fall below 0, the hold takes 19 updates at rate 1.
    if (!u->mot_l.status) return;
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer >= 0.0f) return;
    u->act_l.phase = 3;
    PlMotSetAll(u, MOT_SHOT, 10 + set_base(u), 0, 0.0f);
}
void turn_rifle_term(PlWork* u) {
    if (!PlMotMoveAll(u)) return;
    PlSetFWorkL(u, 7);
    PlSetUsyncL(u, 7);
}
void turn_rifle_xchg(PlWork* u) {
    PlMotMoveAll(u);
    gun_draw(u, 6.0f);
    // The hand-over is tested before the end of the motion, so one update cannot both start the
    // aim and end the attack.
    if (PlTime2CkU(u, 9.0f) && u->lock_target) turn_rifle_start(u);
    else if (upper_ended(u)) shot_end(u, 8);
}
const Phase turn_rifle_tbl[] = {turn_rifle_init, turn_rifle_wait, turn_rifle_main, turn_rifle_term, turn_rifle_xchg};

// ---- air rifle shot ---------------------------------------------------------------------------

void jump_rifle_init(PlWork* u) {
    if (from_blade(u)) {
        u->act_l.phase = 4;
        up(u, 0, 5);
    } else {
        u->act_l.phase = 1;
        up(u, 1, 8);
    }
    // The air pose is set only while airborne; on the ground the lower body keeps its current
    // motion.
    if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 10, 0.0f);
}
void jump_rifle_turn(PlWork* u) {
    air_step(u);
    if (!upper_ended(u)) return;
    u->act_l.phase = 2;
    up(u, 2 + dir(u), 8);
}
void jump_rifle_main(PlWork* u) {
    air_step(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // An empty gun ends the attack here, and shot_end chooses between fall and footwork.
    if (!fire_rifle(u)) return shot_end(u, 12);
    u->act_l.phase = 3;
    up(u, 5 + dir(u), 0);
    PlMakeUpCHG_NU(u, 1, 0);
}
// Uses PlMotMoveAll and not air_step, so the unit no longer turns to the target once the round is
// away.
void jump_rifle_term(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) shot_end(u, 24);
}
void jump_rifle_xchg(PlWork* u) {
    air_step(u);
    gun_draw(u, 6.0f);
    if (PlTime2CkU(u, 9.0f) && u->lock_target) {
        u->act_l.phase = 2;
        up(u, 2 + dir(u), 8);
    } else if (upper_ended(u)) {
        shot_end(u, 8);
    }
}
const Phase jump_rifle_tbl[] = {jump_rifle_init, jump_rifle_turn, jump_rifle_main, jump_rifle_term, jump_rifle_xchg};

// ---- standing bazooka shot (upper) ------------------------------------------------------------

void norm_bazooka_init(PlWork* u) {
    if (from_blade(u)) {
        u->act_u.phase = 1;
        up(u, 0, 8);
    } else {
        u->act_u.phase = 2;
        up(u, 16, 10);
    }
}
void norm_bazooka_xchg(PlWork* u) {
    // The result is stored so that gun_draw still runs in the update that ends the motion. The
    // target is tested at that end and not at frame 9 as with the rifle.
    const bool ended = PlMotMoveUpper(u);
    gun_draw(u, 4.0f);
    if (!ended) return;
    if (!u->lock_target) return upper_end(u, 8, false);
    u->act_u.phase = 2;
    up(u, 16, 5);
}
void norm_bazooka_base(PlWork* u) {
    if (!PlMotMoveUpper(u)) return;
    u->act_u.phase = 3;
    up(u, 17 + dir(u), 10);
}
// Same course as the rifle with bases 17 and 20: turn while aiming, fire at the motion's end, then
// the recoil. The phase moves on before the round is tested.
void norm_bazooka_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 17);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    u->act_u.phase = 4;
    if (!fire_bazooka(u)) return upper_end(u, 12, true);
    up(u, 20 + dir(u), 0);
    PlShotTurnSet(u, 20);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_bazooka_term(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlSyncShotMotion(u, 20, 1);
        return;
    }
    upper_end(u, 24, true);
}
const Phase norm_bazooka_tbl[] = {norm_bazooka_init, norm_bazooka_xchg, norm_bazooka_base, norm_bazooka_main,
                                  norm_bazooka_term};

// ---- turning and air bazooka shots ------------------------------------------------------------

void bazooka_start(PlWork* u, bool air) {
    if (from_blade(u)) {
        u->act_l.phase = 1;
        up(u, 0, air ? 5 : 4);
    } else {
        u->act_l.phase = 2;
        up(u, 16, 10);
    }
}
void turn_bazooka_init(PlWork* u) {
    bazooka_start(u, false);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
}
void jump_bazooka_init(PlWork* u) {
    bazooka_start(u, true);
    if (u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void bazooka_xchg(PlWork* u, bool air) {
    air_step(u);
    gun_draw(u, 4.0f);
    // The end of either channel finishes the exchange, so a short lower motion does not have to
    // wait for the upper one.
    if (!u->mot_u.status && !u->mot_l.status) return;
    if (!u->lock_target) return shot_end(u, 8);
    u->act_l.phase = 2;
    up(u, 16, 5);
    if (!air) PlMotSetLower(u, MOT_COMMON, 0, 10, 0.0f);
}
void ground_step(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    PlMoveDirY(u, 1);
}
// Picks the aiming variant when the ready motion ends. On the ground the lower body is put into a
// common motion again; in the air it keeps the pose from the init.
void bazooka_base(PlWork* u, bool air) {
    if (air) air_step(u);
    else ground_step(u);
    if (!upper_ended(u)) return;
    u->act_l.phase = 3;
    up(u, 17 + dir(u), 10);
    if (!air) PlMotSetLower(u, MOT_COMMON, 0, 10, 0.0f);
}
void bazooka_main(PlWork* u, bool air) {
    if (air) {
        air_step(u);
    } else {
        GetTargetDir2(u);
        PlMoveDirY(u, 1);
        PlMotMoveAll(u);
    }
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // Returns before the phase changes, so an empty gun goes straight to the ending without
    // recoil.
    if (!fire_bazooka(u)) return shot_end(u, 12);
    u->act_l.phase = 4;
    up(u, 20 + dir(u), 0);
    PlMakeUpCHG_NU(u, 1, 0);
}
void bazooka_term(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) shot_end(u, 24);
}
// The wrappers fix the air flag so that shared code fits the Phase signature. The recovery needs
// no wrapper, because shot_end covers both air and ground.
void turn_bazooka_xchg(PlWork* u) { bazooka_xchg(u, false); }
void turn_bazooka_turn(PlWork* u) { bazooka_base(u, false); }
void turn_bazooka_main(PlWork* u) { bazooka_main(u, false); }
void jump_bazooka_xchg(PlWork* u) { bazooka_xchg(u, true); }
void jump_bazooka_turn(PlWork* u) { bazooka_base(u, true); }
void jump_bazooka_main(PlWork* u) { bazooka_main(u, true); }
const Phase turn_bazooka_tbl[] = {turn_bazooka_init, turn_bazooka_xchg, turn_bazooka_turn, turn_bazooka_main,
                                  bazooka_term};
const Phase jump_bazooka_tbl[] = {jump_bazooka_init, jump_bazooka_xchg, jump_bazooka_turn, jump_bazooka_main,
                                  bazooka_term};

// ---- head vulcan ------------------------------------------------------------------------------

PlHeadGun head_gun(Pl00Private* p) { return {p->follow_group, p->follow_motion, 4, false}; }

// Works on real arrays only; on a pointer it would give a wrong count. The cast to u8 limits a
// table to 255 phases.
#define KX_COUNT(t) u8(sizeof t / sizeof t[0])

}  // namespace

void norm_rifle(PlWork* u) { run(u, norm_rifle_tbl, KX_COUNT(norm_rifle_tbl), u->act_u.phase, true); }
void turn_rifle(PlWork* u) { run(u, turn_rifle_tbl, KX_COUNT(turn_rifle_tbl), u->act_l.phase, false); }
void jump_rifle(PlWork* u) {
    // Drift and landing are handled before the phase, whichever one is active, so the phase
    // functions need no movement code of their own.
    air_wrapper(u);
    run(u, jump_rifle_tbl, KX_COUNT(jump_rifle_tbl), u->act_l.phase, false);
}
void norm_bazooka(PlWork* u) { run(u, norm_bazooka_tbl, KX_COUNT(norm_bazooka_tbl), u->act_u.phase, true); }
void turn_bazooka(PlWork* u) { run(u, turn_bazooka_tbl, KX_COUNT(turn_bazooka_tbl), u->act_l.phase, false); }
void jump_bazooka(PlWork* u) {
    air_wrapper(u);
    run(u, jump_bazooka_tbl, KX_COUNT(jump_bazooka_tbl), u->act_l.phase, false);
}
// Phase 0 sets the gun up and phase 1 keeps it firing; any other value is refused.
void pl00U_atck_sshl(PlWork* u) {
    Pl00Private* p = pl00_private(u);
    if (u->act_u.phase == 0) pl_head_gun_init(u, head_gun(p));
    else if (u->act_u.phase == 1) pl_head_gun_main(u, head_gun(p));
    else pl00_refuse_upper(u);
}
