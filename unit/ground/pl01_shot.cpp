// Unit type 0x01: the rifle (upper slot 1, and lower slot 1 for a target
// behind), the shoulder cannons fired as a pair (lower slot 2), their
// elevation, and the kneeling firing stance (slots 3 and 4).
#include <cmath>

#include "engine/gmath.h"
#include "engine/light.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl01.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_ik.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace {

using Phase = void (*)(PlWork*);

constexpr u16 kFlagAttack = 0x3;

void shot_mot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
using pl_common::to_footwork;
using pl_common::to_fall;
using pl_common::body_end;
using pl_common::upper_release;
using pl_common::count_down;
using pl_common::land_stop;
void stop(PlWork* u) { u->obj.speed = u->obj.accel = 0.0f; }
// Back in the stance after a stance shot.
void back_to_stance(PlWork* u) {
    // Clears the two attack bits and keeps the other flags, then sets both halves to mode 11 so
    // that neither stays in the shot.
    u->act_flags &= u16(~kFlagAttack);
    PlActSetL(u, 11);
    PlActSetU(u, 11);
}

// One rifle round: false (after the empty-gun click) with the gun empty.
bool rifle_shot(PlWork* u) {
    ObjWork* o = &u->obj;
    // The check comes before the flash, shell, voice and light, so an empty gun gives the click
    // and nothing else.
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        return false;
    }
    MuzzleFlashSet(o, 4);
    Shl01Set(o, 1);
    pi_voice_set(o, 0);
    cpEntryPlight3(1, u->cfg.slot);
    return true;
}
// One shell of cannon c (0 right shoulder row, 1 the other).
bool cannon_shell(PlWork* u, s32 c) {
    // Asked once per shell, not once per pair, so a pair may come out as a single shell. The click
    // is left to the caller, which knows whether both cannons failed.
    if (!PlWeaponCheck(u, 1)) return false;
    MuzzleFlashSet(&u->obj, 5 + c);
    Shl03Set(&u->obj, c);
    CannonSmokeSet(u, c);
    return true;
}
// Both cannons: the shells fired (0 to 2).
s32 pair_shot(PlWork* u) {
    s32 n = cannon_shell(u, 0) ? 1 : 0;
    if (cannon_shell(u, 1)) n++;
    if (n == 0) {
        CpSnd_tamagire(&u->obj);
        return 0;
    }
    // Reached with at least one shell fired. Two shells use light 0 and a single one light 3,
    // whichever cannon fired it.
    cpEntryPlight3(n == 2 ? 0 : 3, u->cfg.slot);
    VibReq(u->cfg.slot, 13);
    pi_voice_set(&u->obj, 1);
    return n;
}

// ---- the upper shot --------------------------------------------------------------------------

void norm_mshl_init(PlWork* u) {
    u->act_u.phase = 1;
    u->obj.given_hit = 0;
    u->gun_aim = 1;
    shot_mot_u(u, 0, 10);
}
void norm_mshl_wait(PlWork* u) {
    // A nonzero result means the upper motion has ended. Each phase of this shot waits for that
    // before going on.
    if (!PlMotMoveUpper(u)) return;
    u->act_u.phase = 2;
    // Adding the side to 1 picks one of the aim entries 1 to 3. The shot entries 4 to 6 keep the
    // same side order, so norm_mshl_main adds the side to 4.
    shot_mot_u(u, 1 + PlShotMotCk(u, -1), 18);
}
void norm_mshl_main(PlWork* u) {
    if (!PlMotMoveUpper(u)) {
        PlShotTurnSet(u, 1);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    // The round leaves on the frame the aim motion ends. With the gun empty the upper half is
    // released at once and the shot motion is skipped.
    if (!rifle_shot(u)) {
        upper_release(u, 6);
        return;
    }
    u->act_u.phase = 3;
    shot_mot_u(u, 4 + PlShotMotCk(u, -1), 0);
    PlShotTurnSet(u, 4);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_mshl_term(PlWork* u) {
    if (PlMotMoveUpper(u)) upper_release(u, 12);
    else PlSyncShotMotion(u, 4, 1);
}
const Phase norm_mshl[] = {norm_mshl_init, norm_mshl_wait, norm_mshl_main, norm_mshl_term};

// ---- the whole-body shots (target behind) ----------------------------------------------------

void turning(PlWork* u, bool air) {
    // The target direction is refreshed before the turn that follows. The turn's result is
    // dropped: the whole-body shot is timed by the upper motion alone and may fire before the unit
    // has come round.
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
}
void body_init(PlWork* u, bool air) {
    u->act_l.phase = 1;
    // Only the ground shot brakes. In the air the speed is kept, because jump_mshl_air uses it to
    // drift.
    if (!air) {
        u->obj.given_hit = 0;
        stop(u);
    }
    u->gun_aim = 1;
    shot_mot_u(u, 0, 10);
    // jump_mshl_air has already run this frame and may have landed the unit. In that case the legs
    // are not given the airborne motion.
    if (!air) PlMotSetLower(u, u->weapon_in_hand, 1, 18, 0.0f);
    else if (u->air_state) PlMotSetLower(u, u->weapon_in_hand, 6, 18, 0.0f);
}
void body_turn(PlWork* u, bool air) {
    turning(u, air);
    PlMotMoveAll(u);
    // PlMotMoveAll moves both halves, but it is the upper motion's end that advances the phase,
    // whatever the legs are playing.
    if (!u->mot_u.status) return;
    u->act_l.phase = 2;
    shot_mot_u(u, 1 + PlShotMotCk(u, -1), 18);
    if (!air) PlMotSetLower(u, u->weapon_in_hand, 0, 8, 0.0f);
}
void body_main(PlWork* u, bool air) {
    turning(u, air);
    PlMotMoveAll(u);
    if (!u->mot_u.status) {
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!rifle_shot(u)) {
        body_end(u, 6, air);
        return;
    }
    u->act_l.phase = 3;
    // The side comes from shot_pose, so poses 0 to 2 give entries 4 to 6, without asking
    // PlShotMotCk again as the upper shot does.
    shot_mot_u(u, 4 + u->shot_pose, 0);
    PlMakeUpCHG_NU(u, 1, 0);
}
void body_term(PlWork* u, bool air) {
    PlMotMoveAll(u);
    if (u->mot_u.status) body_end(u, 12, air);
}
// The phase table holds plain functions taking only the unit, so the macro wraps each shared step
// twice, once with the air flag fixed to false and once to true.
#define KX_BODY_FAMILY(name, air)                             \
    void name##_init(PlWork* u) { body_init(u, air); }        \
    void name##_turn(PlWork* u) { body_turn(u, air); }        \
    void name##_main(PlWork* u) { body_main(u, air); }        \
    void name##_term(PlWork* u) { body_term(u, air); }        \
    const Phase name[] = {name##_init, name##_turn, name##_main, name##_term};
KX_BODY_FAMILY(turn_mshl, false)
KX_BODY_FAMILY(jump_mshl, true)
#undef KX_BODY_FAMILY

// In the air the shot drifts; a landing stops it and it finishes standing.
void jump_mshl_air(PlWork* u) {
    if (!u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) land_stop(u);
}

// ---- the cannon pair -------------------------------------------------------------------------

void gcannon_init(PlWork* u) {
    u->act_l.phase = 1;
    // Limits how long the pair waits for the turn.
    u->act_timer = 20.0f;
    stop(u);
    PlMotSetAll(u, MOT_SHOT, 7, 0, 0.0f);
}
void gcannon_main(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    count_down(u);
    const s32 turned = PlMoveDirY(u, 1);
    // The cannons must be fully raised in any case; the timer can replace only the unfinished
    // turn. A timeout during the raise therefore waits for the motion to end.
    if ((turned || u->act_timer < 0.0f) && u->mot_u.status) {
        u->act_l.phase = 2;
        if (!pair_shot(u)) {
            to_footwork(u, 6);
            return;
        }
        PlMotSetAll(u, MOT_SHOT, 8, 0, 0.0f);
    }
    // Runs while waiting and on the frame of firing alike, so the elevation moves on without a
    // break. An empty pair returns before this.
    cannon_dir_calc(u, 1);
}
void gcannon_term(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 12);
    else cannon_dir_calc(u, 1);
}
const Phase sshl_gcannon[] = {gcannon_init, gcannon_main, gcannon_term};

// A landing during the air pair: the legs take the ground stance.
bool jcannon_land(PlWork* u, f32 from) {
    // False while still airborne, leaving motion and speed alone. On touchdown the motion is
    // replaced by the ground cannon stance, started at the given time.
    if (!Ckpl_TouchDown2(u)) return false;
    land_stop(u);
    PlLandParaSet(u);
    PlSmokeSet(u, u->obj.pos);
    PlMotSetAll(u, MOT_SHOT, 7, 0, from);
    return true;
}
void jcannon_init(PlWork* u) {
    u->act_l.phase = 1;
    u->act_timer = 20.0f;
    Pl_RateXZ2(u, u->move_dir);
    // A landing on the very first frame already sets the ground stance, so the air motion is set
    // only when there was none.
    if (!jcannon_land(u, 0.0f)) PlMotSetAll(u, MOT_SHOT, 9, 16, 0.0f);
}
void jcannon_main(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        // Passing the elapsed time lets the ground stance pick up where the air motion had got to.
        // Starting from 0 would make the cannons rise again and delay the shot.
        jcannon_land(u, u->mot_l.elapsed);
    }
    GetTargetDir2(u);
    PlMotMoveAll(u);
    count_down(u);
    const s32 turned = PlJumpDirY(u, 1);
    // The same gate as the ground pair: turned or out of time, and in both cases the raise
    // finished.
    if (!((turned || u->act_timer < 0.0f) && u->mot_u.status)) {
        cannon_dir_calc(u, 1);
        return;
    }
    if (!pair_shot(u)) {
        body_end(u, 6, true);
        return;
    }
    u->act_l.phase = 2;
    // Read again because the landing check above may have cleared it this frame. A unit now on the
    // ground gets the ground shot motion and no push.
    if (u->air_state) {
        // The recoil pushes the unit back along the cannons' line.
        u->move_dir = (u->obj.ang[1] + 0x8000) & 0xffff;
        // The level part of the push shrinks as the cannons rise: 1.0 at elevation 0, about 0.707
        // at 0x2000 and 0 at 0x4000. It uses the elevation of the shot, so it must come before
        // cannon_dir_calc changes it.
        u->obj.speed = gCos(u->cannon_elev);
        u->obj.vec[1] = 1.5f * gSin(u->cannon_elev);
        PlMotSetAll(u, MOT_SHOT, 10, 0, 0.0f);
        cannon_dir_calc(u, 1);
    } else {
        PlMotSetAll(u, MOT_SHOT, 8, 0, 0.0f);
        // Passing 0 lifts the step limit, so here the elevation goes to the target's in one
        // update, held only by its range.
        cannon_dir_calc(u, 0);
    }
}
void jcannon_term(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) land_stop(u);
    }
    PlMotMoveAll(u);
    cannon_dir_calc(u, 1);
    // The end is taken from the lower motion. The exit depends on where the unit is by then, as it
    // may have landed during the recoil.
    if (!u->mot_l.status) return;
    if (u->air_state) to_fall(u, 12);
    else to_footwork(u, 8);
}
const Phase sshl_jcannon[] = {jcannon_init, jcannon_main, jcannon_term};

// ---- the stance shots ------------------------------------------------------------------------

void nicelyL_gbrifle(PlWork* u) {
    PlActWord& w = u->act_l;
    // There is no aiming phase: the round goes off on the first frame. With the gun empty the
    // phase still becomes 1 but no shot motion is set, so the action lasts until the upper motion
    // already playing ends.
    if (w.phase == 0) {
        w.phase = 1;
        u->gun_aim = 1;
        stop(u);
        if (rifle_shot(u)) PlMotSetAll(u, MOT_SHOT, 17, 1, 0.0f);
        PlMakeUpCHG_NN(u, 1, 0);
        return;
    }
    PlMotMoveAll(u);
    PlMakeUpCHG_NN(u, 1, 0);
    if (!u->mot_u.status) return;
    back_to_stance(u);
    PlMotSetAll(u, MOT_COMMON, 16, 12, 0.0f);
}

Pl01Private* priv(PlWork* u) { return type_area_of<Pl01Private>(u); }

void ng_cannon_init(PlWork* u) {
    u->act_l.phase = 1;
    stop(u);
    PlMoveDirY(u, 1);
    u->act_timer = 20.0f;
    PlMotSetAll(u, MOT_SHOT, 18, 0, 0.0f);
    cannon_dir_calc(u, 1);
}
void ng_cannon_turn(PlWork* u) {
    PlAdjustScale(u, 0.4f, 0xCF);
    GetTargetDir2(u);
    PlMotMoveAll(u);
    count_down(u);
    // Unlike the pair, the turn has to finish here; the timer can replace only the end of the
    // raise motion.
    if (PlMoveDirY(u, 1) && (u->mot_u.status || u->act_timer < 0.0f)) {
        u->act_l.phase = 2;
        PlMotSetAll(u, MOT_SHOT, 19, 7, 0.0f);
    }
    cannon_dir_calc(u, 1);
}
void ng_cannon_main(PlWork* u) {
    PlAdjustScale(u, 0.7f, 0xCF);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    cannon_dir_calc(u, 1);
    if (!u->mot_u.status) return;
    if (!PlWeaponCheck(u, 1)) {
        // An empty cannon skips the recoil phase and goes straight to the closing one, which waits
        // for the stance pose and then hands control back.
        u->act_l.phase = 4;
        CpSnd_tamagire(&u->obj);
        PlMotSetAll(u, MOT_COMMON, 16, 6, 0.0f);
        return;
    }
    u->act_l.phase = 3;
    ObjWork* o = &u->obj;
    // A reference, so the assignment at the end of this function writes the next side into the
    // unit's own area and it lasts between shots.
    u8& side = priv(u)->cannon_side;
    // Masked so that any stored value gives 0 or 1, which the flash, shell, smoke and light
    // indexes below are built from.
    const s32 c = side & 1;
    MuzzleFlashSet(o, 5 + c);
    Shl03Set(o, c);
    CannonSmokeSet(u, c);
    PlMotSetAll(u, MOT_SHOT, 20, 0, 0.0f);
    pi_voice_set(o, 1);
    VibReq(u->cfg.slot, 13);
    cpEntryPlight3(c + 2, u->cfg.slot);
    // Switched only after a shell has left, so an empty click keeps the same cannon next in line.
    side = u8(c ^ 1);
}
void ng_cannon_term(PlWork* u) {
    if (PlMotMoveAll(u)) {
        u->act_l.phase = 4;
        PlMotSetAll(u, MOT_COMMON, 16, 12, 0.0f);
        return;
    }
    cannon_dir_calc(u, 1);
}
void ng_cannon_over(PlWork* u) {
    // Both the fired and the empty path end here, so the attack flags are cleared once the stance
    // pose has played.
    if (PlMotMoveAll(u)) back_to_stance(u);
}
const Phase nicely_gcannon_jmp[] = {ng_cannon_init, ng_cannon_turn, ng_cannon_main, ng_cannon_term,
                                    ng_cannon_over};

// Ends an action whose action or phase byte lies beyond its tables.
void refuse_upper(PlWork* u) { PlSetUsyncL(u, 8); }
void refuse_lower(PlWork* u) {
    if (u->air_state) PlSetFallL(u);
    else to_footwork(u, 8);
}
void refuse_stance(PlWork* u) { back_to_stance(u); }

// The length is taken from the array itself, so the bound follows the table when phases are added.
// False means nothing was run and the caller must end the action.
template <std::size_t N>
bool run(const Phase (&phases)[N], PlWork* u, u8 phase) {
    if (phase >= N) return false;
    phases[phase](u);
    return true;
}

void nicely(PlWork* u, u8 action) {
    // The rifle has no phase table. It tells only phase 0 from the rest, so its phase needs no
    // bound check.
    if (action == 0) nicelyL_gbrifle(u);
    else if (action != 1 || !run(nicely_gcannon_jmp, u, u->act_l.phase)) refuse_stance(u);
}

}  // namespace

// ---- the cannon elevation ----------------------------------------------------------------------

void cannon_dir_calc(PlWork* u, s32 limited) {
    // Rebuilds the matrices first, because the cannons' line below is read from bone 2 and has to
    // match the current pose.
    PlMakeMatNow(u);
    // The cast folds the angle into plus or minus half a turn: 0xF000 becomes -0x1000, slightly
    // downward.
    const s32 want = s16(Shl03AngleCalc(u, 0));
    // The cannons' line: bone 2's front raised by the elevation.
    const f32 (*m)[4] = u->parts_mtx[2];
    // Mixes the bone's rows 1 and 2. Elevation 0 gives row 2 alone, and a quarter turn, 0x4000,
    // gives row 1 alone.
    const f32 s = gSin(u->cannon_elev), c = gCos(u->cannon_elev);
    f32 fwd[3], flat[3];
    for (int i = 0; i < 3; i++) fwd[i] = s * m[1][i] + c * m[2][i];
    const f32 len = std::sqrt(fwd[0] * fwd[0] + fwd[1] * fwd[1] + fwd[2] * fwd[2]);
    // Stands when the line is exactly level, where the pitch to subtract is 0, or when it has no
    // length to measure.
    s32 delta = want;
    if (fwd[1] != 0.0f && len > 0.0f) {
        for (f32& v : fwd) v /= len;
        flat[0] = fwd[0];
        flat[1] = 0.0f;
        flat[2] = fwd[2];
        const f32 fl = std::sqrt(flat[0] * flat[0] + flat[2] * flat[2]);
        // For a unit vector this is the length of its level part, the cosine of the pitch. A line
        // straight up has no level part and gives 0, a quarter turn.
        f32 dot = fl > 0.0f ? (flat[0] * fwd[0] + flat[2] * fwd[2]) / fl : 0.0f;
        // Rounding can put the value just above 1, for which acos gives no number, so it is
        // clamped first.
        dot = std::fmin(1.0f, std::fmax(-1.0f, dot));
        // Turns radians into 1/65536 turns: a cosine of 0.7071 gives 0.7854 radians, or 0x2000.
        // acos is never negative, so the next line takes the sign from the line's height.
        s32 pitch = s32(std::acos(dot) * (65536.0f / 6.2831853f));
        if (fwd[1] < 0.0f) pitch = -pitch;
        // The pitch includes the body's tilt, while cannon_elev is relative to the bone. Taking
        // the difference and adding it to the elevation makes up for a leaning body.
        delta = s16(want - pitch);
    }
    // With the target at 0x3000 and both pitch and elevation at 0x2000, the difference is 0x1000;
    // limited, it becomes 0x400 and the elevation 0x2400.
    if (limited) delta = delta < -kPl01CannonStep ? -kPl01CannonStep : delta > kPl01CannonStep ? kPl01CannonStep : delta;
    const s32 e = u->cannon_elev + delta;
    // Clamped after the step, so even an unlimited update stays between -0x1000 and 0x4000.
    u->cannon_elev = e < kPl01CannonLow ? kPl01CannonLow : e > kPl01CannonHigh ? kPl01CannonHigh : e;
}

s32 nicely_set_dir(const PlWork* u) { return pl_common::nicely_dir(u); }

// ---- slots -------------------------------------------------------------------------------------

// Actions 0 to 2 are all the upper shot.
void pl01U_atck_mshl(PlWork* u) {
    if (u->act_u.action > 2 || !run(norm_mshl, u, u->act_u.phase)) refuse_upper(u);
}
// Actions 0 and 1 the whole-body shot on the ground, 2 in the air.
void pl01L_atck_mshl(PlWork* u) {
    const u8 a = u->act_l.action;
    bool ok = a <= 2;
    if (ok && a == 2) {
        // Drift and landing come before the phase handler, so the handler sees this frame's air
        // state.
        jump_mshl_air(u);
        ok = run(jump_mshl, u, u->act_l.phase);
    } else if (ok) {
        ok = run(turn_mshl, u, u->act_l.phase);
    }
    if (!ok) refuse_lower(u);
}
void pl01L_atck_sshl(PlWork* u) {
    const u8 a = u->act_l.action, p = u->act_l.phase;
    // Action 0 is the ground pair and 1 the air pair. Any other action, or a phase past the table,
    // gives false and ends the action below.
    const bool ok = a == 0 ? run(sshl_gcannon, u, p) : a == 1 ? run(sshl_jcannon, u, p) : false;
    if (!ok) refuse_lower(u);
}
void pl01L_nicely(PlWork* u) { nicely(u, u->act_l.action); }
// No attack entry gives an upper mode 51: this slot is never entered.
void pl01U_nicely(PlWork* u) { nicely(u, u->act_u.action); }

void pl01L_gnicely_set(PlWork* u) { pl_common::nicely_set(u); }
