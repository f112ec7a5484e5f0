// Unit type 0x10: the aiming helpers, the four-beam main weapon (forward or
// backward) and the single sub beam on the ground, in the air and in water,
// and the shooting stance with its two shots.
#include <cmath>
#include <cstdlib>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "weapons/effects/beam_fx.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl10.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/camera.h"

// ---- aiming -----------------------------------------------------------------------------------

namespace {
// Angles take 0x10000 for a full turn, so 0x2000 is 45 degrees of chest twist to either side.
constexpr s32 kChestTwist = 0x2000;
// The limit is tested before the step is added, so one step can carry the chest a little past
// 0x2000; from then on every step goes to the yaw of the whole body.
void turn_by(PlWork* u, f32 d) {
    if (std::abs(u->chest_yaw) < kChestTwist) u->chest_yaw = s32(f32(u->chest_yaw) + d);
    else u->obj.ang[1] = s32(f32(u->obj.ang[1]) + d);
}
}  // namespace

// Overwrites target_dir with the angle still left, measured from the chest, so the direction has
// to be worked out afresh before the next call or the chest yaw is subtracted twice. Returns 1
// once the rest fits into one step.
s32 Pl10JumpDirY(PlWork* u, s32 row, f32 scale) {
    // Wraps the difference into -0x7fff..0x8000 so that the turn takes the short way: direction
    // 0x1000 with the chest at 0x3000 gives 0xe000, which becomes -0x2000.
    s32 r = (u->target_dir - u->chest_yaw) & 0xffff;
    if (r > 0x8000) r -= 0x10000;
    u->target_dir = r;
    const u32 t = u->cfg.unit_type < 0x2b ? u->cfg.unit_type : 0;
    // The unsigned cast turns a negative row into a huge one, so a row outside 0 to 4 reads row 0,
    // just as a type outside the table reads type 0.
    s32 s = PlAtckMoveY[t][u32(row) < 5 ? row : 0];
    if (r < 0) s = -s;
    const f32 d = f32(s) * scale;
    // The last step is the exact remainder instead of the full step, which keeps the turn from
    // swinging back and forth around the target.
    if (std::abs(r) <= std::abs(s32(d))) {
        turn_by(u, f32(r));
        u->target_dir = 0;
        return 1;
    }
    turn_by(u, d);
    u->target_dir = s32(f32(r) - d);
    return 0;
}

// The type has weapon kind 0 only: its aiming rows are read from kind 0
// whatever the weapon kind byte holds.
s32 Pl10ChestDirX(PlWork* u, s32, s32 backward) {
    f32 l[4];
    CalcLocalPoint(u->parts_mtx[1], u->lock_point, l);
    const s32 pitch = s16(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
    const s32* shot = PlShotAnglePtr[0][0x10];
    const s32* chest = PlChestAnglePtr[0][0x10];
    const s32 shot_limit = pitch >= 0 ? shot[0] : shot[1];
    const s32 chest_limit = pitch >= 0 ? chest[6] : chest[7];
    // A zero limit would divide by zero, so it counts as no pitch at all; beyond the limit the
    // ratio stays at 1.
    f32 k = shot_limit != 0 ? std::fabs(f32(pitch) / f32(shot_limit)) : 0.0f;
    if (k > 1.0f) k = 1.0f;
    const s32 full = -s32(f32(chest_limit) * k);
    // Uses act_timer2 before it is advanced: after ramp_start the first call gives 0, and at a
    // rate of 1 the eleventh call is the first with 10/10. A zero act_timer3 skips the fade.
    const s32 v = u->act_timer3 != 0.0f ? s32(f32(full) * u->act_timer2 / u->act_timer3) : full;
    if (u->act_timer2 < u->act_timer3) u->act_timer2 += u->mot_l.rate;
    else u->act_timer2 = u->act_timer3;
    // In a backward shot the chest faces away from the target, so the same height needs the
    // opposite pitch.
    u->chest_pitch = backward == 0 ? v : -v;
    return v == full ? 1 : 0;
}

namespace pl10 {
namespace {

using Phase = void (*)(PlWork*);

// These helpers return references, so the phase handlers both read and assign through them.
u8& lphase(PlWork* u) { return u->act_l.phase; }
u8& uphase(PlWork* u) { return u->act_u.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
// Direction of the main shot: 0 forward, 1 backward. It is set once per attack and also picks the
// shell, flash and charge rows.
s16& count2(PlWork* u) { return u->obj.timer[1]; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool lever_held(const PlWork* u) { return PlGetLever(u->pad.held) != 0; }
void shot_all(PlWork* u, s32 entry) { PlMotSetAll(u, MOT_SHOT, entry, 8, 0.0f); }
void shot_upper(PlWork* u, s32 entry) { PlMotSetUpper(u, MOT_SHOT, entry, 8, 0.0f); }

constexpr s32 kFourBeams = 0, kSingleBeam = 2, kAirBeam = 3, kWaterBeam = 4;
constexpr s32 kWaterStart = 23, kStancePose = 16;
// One round for each of the four beams; with fewer the main weapon does not fire at all.
constexpr s32 kMainRounds = 4;
constexpr s16 kCharge = 20, kMainHold = 30, kSubHold = 20, kStanceHold = 20;
constexpr f32 kTurnTime = 30.0f, kChestRamp = 10.0f, kSettle = 10.0f;
// Shells, flashes and charge effects of the four beams, forward and backward;
// the sub beam's.
constexpr s32 kBeamRow[2] = {9, 13}, kBeamFlash[2] = {62, 66}, kBeamEffect[2] = {0, 4};
constexpr s32 kSubRow = 17, kSubFlash = 70, kSubEffect = 9;
constexpr s32 kMainVoice = 0, kMainSound = 3, kSubVoice = 1, kSubSound = 1, kStanceLight = 2;
constexpr s32 kHalfTurn = 0x8000, kQuarterTurn = 0x4000;
// Keeps bits 9, 10, 11 and 15 of act_flags and drops the others when a ground attack ends.
constexpr u16 kKeptFlags = 0x8e00;

// Moves toward zero so the result stays within half a turn: 0x5000 becomes -0x3000, and -0x5000
// becomes 0x3000.
void half_turn(PlWork* u) { u->target_dir += u->target_dir >= 0 ? -kHalfTurn : kHalfTurn; }
// The target direction, turned half round for a backward shot.
void target_dir2(PlWork* u) {
    GetTargetDir2(u);
    if (count2(u) == 1) half_turn(u);
}
// A target beyond a quarter turn either way is shot backward.
void backward_test(PlWork* u) {
    GetTargetDir2(u);
    if (u->target_dir > kQuarterTurn || u->target_dir < -kQuarterTurn) {
        count2(u) = 1;
        half_turn(u);
    }
}
// The first step of the turn, taken in the init phases; target_dir and count2 must be settled by
// backward_test first.
void aim(PlWork* u) {
    Pl10JumpDirY(u, 1, u->mot_l.rate);
    Pl10ChestDirX(u, 1, count2(u));
}
// act_timer is the time limit of the turn, act_timer2 and act_timer3 the position and length of
// the chest's fade-in.
void ramp_start(PlWork* u) {
    u->act_timer = kTurnTime;
    u->act_timer2 = 0.0f;
    u->act_timer3 = kChestRamp;
    count2(u) = 0;
}
bool main_loaded(const PlWork* u) { return u->weapon[0].rounds >= kMainRounds; }
void charge_effects(PlWork* u, s32 back) {
    for (s32 i = 0; i < 4; i++) Effect24Set(&u->obj, kBeamEffect[back] + i);
}
// The four beams, stopping at the first empty check.
void four_beams(PlWork* u, s32 back) {
    ObjWork* o = &u->obj;
    s32 n = 0;
    for (s32 i = 0; i < 4; i++) {
        // Checked again for each beam, so fewer than four may leave although the callers ask for
        // four rounds first; the trace shows the number fired but the whole row range.
        if (!PlWeaponCheck(u, 0)) break;
        Shl01Set(o, kBeamRow[back] + i);
        MuzzleFlashSet(o, kBeamFlash[back] + i);
        n++;
    }
    KX_TRACE("pl10 beams slot %d fired %d rows %d-%d flashes %d-%d", u->cfg.slot, n, kBeamRow[back],
             kBeamRow[back] + 3, kBeamFlash[back], kBeamFlash[back] + 3);
}
void click(PlWork* u) {
    KX_TRACE("pl10 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
void hover_loop_start(PlWork* u) {
    KX_TRACE("pl10 loop start slot %d", u->cfg.slot);
    CpSnd_pl_vo_loop_start(&u->obj, kHoverLoop, 0);
}

// ---- main weapon ------------------------------------------------------------------------------

// The turn: once the unit and its chest face the target (or out of time) the
// shot motion and the charge, or without four rounds the click and `term`.
void beam_turn(PlWork* u, bool whole_body, u8 term) {
    target_dir2(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    // Both aims are run before either result is tested, so the chest's fade-in advances while the
    // yaw is still turning.
    const s32 a = Pl10JumpDirY(u, 1, u->mot_l.rate);
    const s32 b = Pl10ChestDirX(u, 1, count2(u));
    // The time limit starts at 30 and ends the wait only below zero, so at a rate of 1 the 31st
    // update goes on even if the target was not reached.
    if (!(a == 1 && b == 1) && u->act_timer >= 0.0f) return;
    lphase(u)++;   // main follows the turn (phase 2 on the ground and in the air, 3 in water)
    // The legs join the shot motion only when standing still on the ground; while moving, in the
    // air or in water they keep their own.
    if (whole_body && u->obj.speed == 0.0f) shot_all(u, kFourBeams);
    else shot_upper(u, kFourBeams);
    if (main_loaded(u)) {
        count(u) = kCharge;
        charge_effects(u, count2(u));
    } else {
        count(u) = 0;
        click(u);
        // Replaces the phase just advanced, skipping the charge; with count at 0 the hold then
        // ends on its first update.
        lphase(u) = term;
    }
}
// The charge holds the pose while the chest follows the target's height;
// then the four beams.
void beam_main(PlWork* u, u8 term) {
    Pl10ChestDirX(u, 1, count2(u));
    // With 20 set, 19 updates return here and the 20th fires. The motion is not advanced before
    // that, which is what holds the pose.
    if (--count(u) > 0) return;
    PlMotMoveAll(u);
    lphase(u) = term;
    // The rounds are tested again because they may have changed during the charge; if short, the
    // attack ends without beams or click.
    if (!main_loaded(u)) {
        count(u) = 0;
        return;
    }
    ObjWork* o = &u->obj;
    pi_voice_set(o, kMainVoice);
    cpEntryPlight3(count2(u), u->cfg.slot);
    four_beams(u, count2(u) == 1 ? 1 : 0);
    count(u) = kMainHold;
    CpSnd_pl_vo(o, kMainSound);
}
// The hold after the shot, counted while the shot motion has ended.
bool hold_over(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) count(u)--;
    return count(u) <= 0;
}
// Back into the hover with the lever held.
void back_to_hover(PlWork* u) {
    KX_TRACE("pl10 hover slot %d camera 1", u->cfg.slot);
    u->act_flags &= kKeptFlags;
    CamModeSet(u, 1);
    SetLockOnTarget(u);
    PlActSetL(u, 2);
    PlActSetU(u, 2);
}
// Lever released, both halves go to footwork 39; held, the unit hovers on. Both ways reduce
// act_flags to the kept bits.
void ground_end(PlWork* u) {
    if (!lever_held(u)) {
        u->act_flags &= kKeptFlags;
        PlSetFWorkL(u, 39);
        PlSetFWorkU2(u, 39);
        return;
    }
    back_to_hover(u);
}

// The order matters: ramp_start clears the backward flag, backward_test may set it and leaves the
// direction, and aim uses both.
void norm_beam_init(PlWork* u) {
    lphase(u) = 1;
    ramp_start(u);
    u->weapon_in_hand = 1;
    u->obj.accel = 0.0f;
    backward_test(u);
    aim(u);
}
void norm_beam_turn(PlWork* u) { beam_turn(u, true, 3); }
void norm_beam_main(PlWork* u) { beam_main(u, 3); }
void norm_beam_term(PlWork* u) {
    if (!hold_over(u)) return;
    // The same test ground_end makes, kept here because the hover loop and its hold belong only to
    // the way back into the hover.
    const bool held = lever_held(u);
    ground_end(u);
    if (!held) return;
    u->hover_hold = kHoverHold;
    hover_loop_start(u);
}
const Phase norm_beam_jmp[] = {norm_beam_init, norm_beam_turn, norm_beam_main, norm_beam_term};

void jump_beam_init(PlWork* u) {
    lphase(u) = 1;
    ramp_start(u);
    u->weapon_in_hand = 1;
    PlMotMoveAll(u);
    backward_test(u);
    aim(u);
}
void jump_beam_turn(PlWork* u) { beam_turn(u, false, 3); }
void jump_beam_main(PlWork* u) { beam_main(u, 3); }
void jump_beam_term(PlWork* u) {
    if (!hold_over(u)) return;
    // The unit may have landed during the shot, so the exit depends on air_state now and not on
    // how the attack began.
    if (u->air_state) {
        PlSetFallL(u);
        PlSetFallU(u);
    } else {
        PlSetFWorkL(u, 11);
        PlSetFWorkU2(u, 0);
    }
}
const Phase jump_beam_jmp[] = {jump_beam_init, jump_beam_turn, jump_beam_main, jump_beam_term};

void water_end(PlWork* u) {
    if (lever_held(u)) return PlSetAquaMove(u);
    PlSetFallL(u);
    PlSetFallU(u);
}
// Stops the rise or sink and plays the water start pose first, which is why this family has one
// phase more than the others.
void aqua_beam_init(PlWork* u) {
    lphase(u) = 1;
    u->obj.accel = 0.0f;
    u->obj.vec[1] = 0.0f;
    GetTargetDir2(u);
    ramp_start(u);
    PlMotSetAll(u, MOT_COMMON, kWaterStart, 30, 0.0f);
}
void aqua_beam_hokan(PlWork* u) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    // Forward or backward is decided only now, after the start pose. The time limit has not run in
    // the meantime, so the turn gets all of it.
    lphase(u) = 2;
    backward_test(u);
    aim(u);
}
void aqua_beam_turn(PlWork* u) { beam_turn(u, false, 4); }
void aqua_beam_main(PlWork* u) { beam_main(u, 4); }
void aqua_beam_term(PlWork* u) {
    if (hold_over(u)) water_end(u);
}
const Phase aqua_beam_jmp[] = {aqua_beam_init, aqua_beam_hokan, aqua_beam_turn, aqua_beam_main, aqua_beam_term};

// The phases set no speed, so a moving unit glides on during the shot; smoke and hover hold are
// renewed as long as it moves.
void norm_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "norm_beam phase", s8(lphase(u)), pl_level(norm_beam_jmp));
    Pl_RateXZ(u, u->move_dir);
    if (u->obj.speed != 0.0f) {
        PlSetFootSmoke(u);
        u->hover_hold = kHoverHold;
    }
}
void jump_beam(PlWork* u) {
    // Movement and the landing check come before the phase and stop as soon as air_state is clear.
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        PlLandCheck(u, 1);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_beam phase", s8(lphase(u)), pl_level(jump_beam_jmp));
}
void aqua_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "aqua_beam phase", s8(lphase(u)), pl_level(aqua_beam_jmp));
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    // The touch-down check stands first, so it runs on every update; landing also needs air_state
    // set and flag 0x200 clear.
    if (Ckpl_TouchDown2(u) && u->air_state && !(u->act_flags & 0x200)) PlLandParaSet(u);
}

// ---- sub weapon -------------------------------------------------------------------------------

// The single beam once the charge is over (exactly at 0), or the click.
void sub_fire(PlWork* u, u8& phase) {
    if (--count(u) != 0) return;
    phase = 2;
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, 1)) {
        click(u);
        // The term phases count down before testing, so 0 ends the hold on the next update.
        count(u) = 0;
        return;
    }
    count(u) = kSubHold;
    Shl01Set(o, kSubRow);
    MuzzleFlashSet(o, kSubFlash);
    pi_voice_set(o, kSubVoice);
    CpSnd_pl_vo(o, kSubSound);
    cpEntryPlight3(kStanceLight, u->cfg.slot);
    KX_TRACE("pl10 sub beam slot %d row %d flash %d", u->cfg.slot, kSubRow, kSubFlash);
}
// The charge starts with a round in the sub block; without, the click and
// the hold (phase 2) at once.
void sub_charge(PlWork* u, u8& phase) {
    if (u->weapon[1].rounds > 0) {
        count(u) = kCharge;
        Effect24Set(&u->obj, kSubEffect);
        return;
    }
    phase = 2;
    count(u) = 0;
    click(u);
}

void sshl_norm_beam_init(PlWork* u) {
    lphase(u) = 1;
    count(u) = kCharge;
    u->obj.accel = 0.0f;
    u->weapon_in_hand = 1;
    if (u->obj.speed == 0.0f) shot_all(u, kSingleBeam);
    else shot_upper(u, kSingleBeam);
    sub_charge(u, lphase(u));
}
void sshl_norm_beam_main(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u));
}
void sshl_norm_beam_term(PlWork* u) {
    PlMotMoveAll(u);
    // Unlike hold_over this counts whether or not the motion has ended.
    if (--count(u) > 0) return;
    ground_end(u);
}
const Phase sshl_norm_beam_jmp[] = {sshl_norm_beam_init, sshl_norm_beam_main, sshl_norm_beam_term};

// The upper body alone: `motion` the shot, `blend` the hand-back to the legs.
void upper_beam_init(PlWork* u, s32 motion) {
    uphase(u) = 1;
    u->weapon_in_hand = 1;
    shot_upper(u, motion);
    sub_charge(u, uphase(u));
}
void upper_beam_main(PlWork* u) {
    PlMotMoveUpper(u);
    sub_fire(u, uphase(u));
}
void upper_beam_term(PlWork* u, s32 blend) {
    PlMotMoveUpper(u);
    if (--count(u) <= 0) PlSetUsyncL(u, blend);
}
void sshl_jump_beam_init(PlWork* u) { upper_beam_init(u, kAirBeam); }
void sshl_jump_beam_term(PlWork* u) { upper_beam_term(u, 38); }
const Phase sshl_jump_beam_jmp[] = {sshl_jump_beam_init, upper_beam_main, sshl_jump_beam_term};
void sshl_aqua_beam_init(PlWork* u) { upper_beam_init(u, kWaterBeam); }
void sshl_aqua_beam_term(PlWork* u) { upper_beam_term(u, 10); }
const Phase sshl_aqua_beam_jmp[] = {sshl_aqua_beam_init, upper_beam_main, sshl_aqua_beam_term};

void sshl_norm_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "sshl_norm_beam phase", s8(lphase(u)), pl_level(sshl_norm_beam_jmp));
    Pl_RateXZ(u, u->move_dir);
    if (u->obj.speed != 0.0f) {
        PlSetFootSmoke(u);
        u->hover_hold = kHoverHold;
    }
}
// Dispatches on the upper phase and moves nothing itself, unlike the ground version, which owns
// the whole unit.
void sshl_jump_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "sshl_jump_beam phase", s8(uphase(u)), pl_level(sshl_jump_beam_jmp));
}
void sshl_aqua_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "sshl_aqua_beam phase", s8(uphase(u)), pl_level(sshl_aqua_beam_jmp));
}

// ---- shooting stance --------------------------------------------------------------------------

// Back to the held stance.
void stance_back(PlWork* u) {
    PlMotMoveAll(u);
    if (--count(u) > 0) return;
    u->act_flags &= ~0x3;
    PlActSetL(u, 11);
    PlActSetU(u, 11);
    PlMotSetAll(u, MOT_COMMON, kStancePose, 12, 0.0f);
}

void nicelyL_norm_beam_init(PlWork* u) {
    lphase(u) = 1;
    GetTargetDir2(u);
    u->act_timer = kSettle;
}
// Waits for the timer to drop below zero, 11 updates at a rate of 1. The stance does not turn for
// a backward shot, so the forward rows are used throughout.
void nicelyL_norm_beam_turn(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer >= 0.0f) return;
    lphase(u) = 2;
    count(u) = kCharge;
    shot_all(u, kFourBeams);
    if (main_loaded(u)) {
        charge_effects(u, 0);
    } else {
        click(u);
        // Skips the frozen charge but leaves count at 20, so the main phase plays the motion for
        // 20 updates, finds too few rounds and goes on to stance_back.
        lphase(u) = 3;
    }
}
// Counts without advancing the motion, which freezes the pose for the charge.
void nicelyL_norm_beam_tame(PlWork* u) {
    if (--count(u) <= 0) lphase(u) = 3;
}
void nicelyL_norm_beam_main(PlWork* u) {
    PlMotMoveAll(u);
    // After the charge count is already 0, so the beams leave on the first update here; only the
    // path without rounds waits.
    if (--count(u) > 0) return;
    lphase(u) = 4;
    if (!main_loaded(u)) {
        count(u) = 0;
        return;
    }
    ObjWork* o = &u->obj;
    pi_voice_set(o, kMainVoice);
    four_beams(u, 0);
    count(u) = kStanceHold;
    CpSnd_pl_vo(o, kMainSound);
    cpEntryPlight3(kStanceLight, u->cfg.slot);
}
const Phase nicelyL_norm_beam_jmp[] = {nicelyL_norm_beam_init, nicelyL_norm_beam_turn, nicelyL_norm_beam_tame,
                                       nicelyL_norm_beam_main, stance_back};

void nicelyL_sshl_beam_init(PlWork* u) {
    lphase(u) = 1;
    shot_all(u, kSingleBeam);
    sub_charge(u, lphase(u));
}
void nicelyL_sshl_beam_main(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u));
}
const Phase nicelyL_sshl_beam_jmp[] = {nicelyL_sshl_beam_init, nicelyL_sshl_beam_main, stance_back};

void nicelyL_norm_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "nicelyL_norm_beam phase", s8(lphase(u)), pl_level(nicelyL_norm_beam_jmp));
}
void nicelyL_sshl_beam(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "nicelyL_sshl_beam phase", s8(lphase(u)), pl_level(nicelyL_sshl_beam_jmp));
}

// ---- slots ------------------------------------------------------------------------------------

void atck_mshlU_00(PlWork*) {}
// The action picks the place: 0 ground, 1 air, 2 water.
const Phase atck_mshlL_00_jmp[] = {norm_beam, jump_beam, aqua_beam};
void atck_mshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_00 action", s8(u->act_l.action), pl_level(atck_mshlL_00_jmp));
}
const Phase atck_mshlU_jmp[] = {atck_mshlU_00};
const Phase atck_mshlL_jmp[] = {atck_mshlL_00};

// Shared by both halves, but the ground beam works on the lower phase and the air and water beams
// on the upper one, so action 0 belongs to the lower slot and 1 and 2 to the upper.
const Phase sshl_beam_jmp[] = {sshl_norm_beam, sshl_jump_beam, sshl_aqua_beam};
void atck_sshlU_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_sshlU_00 action", s8(u->act_u.action), pl_level(sshl_beam_jmp));
}
void atck_sshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_sshlL_00 action", s8(u->act_l.action), pl_level(sshl_beam_jmp));
}
const Phase atck_sshlU_jmp[] = {atck_sshlU_00};
const Phase atck_sshlL_jmp[] = {atck_sshlL_00};

const Phase nicely_jmp[] = {nicelyL_norm_beam, nicelyL_sshl_beam};

}  // namespace
}  // namespace pl10

// The weapon slots dispatch on the weapon kind first; the type has kind 0 only.
void pl10U_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl10U_atck_mshl kind", s8(u->cfg.variant), pl_level(pl10::atck_mshlU_jmp));
}
void pl10L_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl10L_atck_mshl kind", s8(u->cfg.variant), pl_level(pl10::atck_mshlL_jmp));
}
void pl10U_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl10U_atck_sshl kind", s8(u->cfg.variant), pl_level(pl10::atck_sshlU_jmp));
}
void pl10L_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl10L_atck_sshl kind", s8(u->cfg.variant), pl_level(pl10::atck_sshlL_jmp));
}
// Goes straight to the action, 0 for the four beams and 1 for the single beam, without looking at
// the weapon kind.
void pl10L_nicely(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl10L_nicely action", s8(u->act_l.action), pl_level(pl10::nicely_jmp));
}
// The held stance: turning toward the target and aiming the chest.
void pl10L_gnicely_set(PlWork* u) {
    PlMoveDirY(u, 1);
    PlChestDir(u, 0);
}
