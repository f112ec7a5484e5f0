// Unit type 0x0c: the main weapon's two salvos and the sub weapon's single
// shells, on the ground with a turn toward the target, in the air and under
// water; the sub weapon also from the upper body alone.
#include "engine/light.h"
#include "weapons/shells/boss.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl0c.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl0c {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::land_stop;
using pl_common::to_fall;
using pl_common::space_fall;

// The phase byte is the index into the running action's phase table. A handler that writes it
// still finishes its own body; the new handler is picked at the next dispatch.
u8& lphase(PlWork* u) { return u->act_l.phase; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool either_ended(const PlWork* u) { return u->mot_u.status != 0 || u->mot_l.status != 0; }
void shot(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_SHOT, entry, blend, 0.0f); }
void shot_upper(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void common(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_COMMON, entry, blend, 0.0f); }
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}
void ground_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}
void air_move(PlWork* u) { Pl_RateXZ2(u, u->move_dir); }
void float_move(PlWork* u) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
}
void land_here(PlWork* u) {
    land_stop(u);
    PlSmokeSet(u, u->obj.pos);
    PlLandParaSet(u);
}

constexpr s32 kSalvoMotion = 0, kSwimPose = 23, kLanding = 11, kAirPose = 6;
constexpr s32 kMainVoice = 0, kMainSound = 3, kMainLight = 1;
constexpr s32 kSubVoice = 1, kSubSound = 1, kSubLight = 0, kSubVibration = 14;
constexpr f32 kFireFrame = 16.0f, kWaterFireFrame = 1.0f, kSubFireFrame = 1.0f;

// ---- main weapon ------------------------------------------------------------------------------

// Two salvos of six from the parameter rows 0 and 1, or the empty click.
void main_fire(PlWork* u, f32 frame) {
    // The phase moves on with or without ammunition, so the next update runs the end phase and the
    // salvo cannot go off twice.
    if (PlTime2CkU(u, frame)) {
        lphase(u)++;
        // Drops what the turn left in the shared timer. If the turn ended with 18 of its 30 left,
        // an empty click would otherwise wait those 18 out in pause_over.
        u->act_timer = 0.0f;
        ObjWork* o = &u->obj;
        if (PlWeaponCheck(u, 0)) {
            u->act_timer = kMainPause;
            Shl08Set(o, 0);
            Shl08Set(o, 1);
            MuzzleFlashSet(o, 30);
            MuzzleFlashSet(o, 31);
            pi_voice_set(o, kMainVoice);
            CpSnd_pl_vo(o, kMainSound);
            cpEntryPlight3(kMainLight, u->cfg.slot);
            KX_TRACE("pl0c salvo slot %d rows 0 1 flash 30 31 voice %d sound %d light %d pause %.0f", u->cfg.slot,
                     kMainVoice, kMainSound, kMainLight, double(u->act_timer));
        } else {
            KX_TRACE("pl0c salvo slot %d empty", u->cfg.slot);
            CpSnd_tamagire(o);
        }
    }
    PlChestDir(u, 1);
}
void main_main(PlWork* u) {
    PlMotMoveAll(u);
    main_fire(u, kFireFrame);
}
// The pause after the salvo, counted once the upper motion has ended; true
// when it is over.
bool pause_over(PlWork* u, f32 rate, bool at_zero) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return false;
    u->act_timer -= rate;
    // The two tests differ by one update. With a pause of 2 at rate 1 the timer reads 1, 0, -1:
    // `at_zero` ends on the second count, the strict test on the third. Without a pause both end
    // on the first count.
    return at_zero ? u->act_timer <= 0.0f : u->act_timer < 0.0f;
}
// The ground turn toward the target: phase 2 once facing or out of time.
void ground_turn(PlWork* u, bool step) {
    // Without `step` the motion set by init is held during the turn and starts to play in phase 2.
    // With it the motion plays while turning; mshlL_00 allows only 10 for that, less than the fire
    // frame 16 that main_fire waits for.
    if (step) PlMotMoveAll(u);
    // The limit runs at motion speed: 30 lasts 30 updates at rate 1 and 60 at rate 0.5.
    u->act_timer -= u->mot_l.rate;
    if (PlMoveDirY(u, 1) == 1 || u->act_timer <= 0.0f) lphase(u) = 2;
}

void mshlL_01_init(PlWork* u) {
    lphase(u) = 1;
    GetTargetDir2(u);
    u->act_timer = 30.0f;
    shot(u, kSalvoMotion, 6);
}
void mshlL_01_turn(PlWork* u) { ground_turn(u, false); }
void mshlL_01_term(PlWork* u) {
    if (pause_over(u, u->mot_l.rate, false)) end_both(u, 10);
}
// The position in the table is the phase number that the handlers write: ground_turn sets 2 for
// the firing phase, and main_fire's increment leads to 3, the pause. A phase put in between would
// break both.
const Phase mshlL_01_jmp[] = {mshlL_01_init, mshlL_01_turn, main_main, mshlL_01_term};

void mshlL_00_init(PlWork* u) {
    lphase(u) = 1;
    u->act_timer = 10.0f;
    shot(u, kSalvoMotion, 6);
}
void mshlL_00_turn(PlWork* u) { ground_turn(u, true); }
void mshlL_00_term(PlWork* u) {
    if (pause_over(u, u->mot_l.rate, false)) end_both(u, 37);
}
const Phase mshlL_00_jmp[] = {mshlL_00_init, mshlL_00_turn, main_main, mshlL_00_term};

void mshlL_02_init(PlWork* u) {
    lphase(u) = 1;
    u->act_timer = 30.0f;
    common(u, kAirPose, 10);
}
void mshlL_02_turn(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_u.rate;
    // A timer of exactly 0 still waits: from 30 at rate 1 the turn gives up on update 31, one
    // later than ground_turn.
    if (PlJumpDirY(u, 1) != 1 && u->act_timer >= 0.0f) return;
    lphase(u) = 2;
    shot(u, kSalvoMotion, 3);
}
void mshlL_02_term(PlWork* u) {
    if (!pause_over(u, u->mot_u.rate, true)) return;
    // mshlL_02 runs its touch-down check before this handler, so a landing during the pause is
    // seen here: still airborne goes to the fall, landed goes back to the ground.
    if (u->air_state) to_fall(u, 37);
    else ground_end(u, 6);
}
// Last phase of the landing: waits for the upper motion to end. water_term and sshlL_02_term enter
// it by its index in their own table.
void air_land(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) ground_end(u, 6);
}
const Phase mshlL_02_jmp[] = {mshlL_02_init, mshlL_02_turn, main_main, mshlL_02_term, air_land};

void water_init(PlWork* u) {
    lphase(u) = 1;
    // Clears the acceleration and vertical speed carried over from the action before, so the shot
    // starts from a level drift. Both weapons use this as phase 0 under water.
    u->obj.accel = 0.0f;
    u->obj.vec[1] = 0.0f;
    common(u, kSwimPose, 22);
}
void mshlL_03_hokan(PlWork* u) {
    PlMotMoveAll(u);
    // Turns toward the target only while the lower motion is still blending into the swim pose;
    // after that this phase leaves the heading alone until the pose has ended.
    if (u->mot_l.blend != 0) {
        GetTargetDir2(u);
        PlJumpDirY(u, 1);
    }
    if (!upper_ended(u)) return;
    lphase(u) = 2;
    shot(u, kSalvoMotion, 3);
    u->obj.given_hit = 0;
}
void mshlL_03_main(PlWork* u) {
    PlMotMoveAll(u);
    main_fire(u, kWaterFireFrame);
}
// The end of an under-water shot: with the lever held back to swimming;
// otherwise it lands once on the ground (phase `land`), or sinks on.
void water_term(PlWork* u, bool paused, u8 land) {
    air_move(u);
    const bool ground = Ckpl_TouchDown2(u) != 0;
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    if (paused) {
        // Only the main weapon sets a pause, so sshlL_03_term skips the count; its timer was not
        // set for one.
        u->act_timer -= u->mot_u.rate;
        if (u->act_timer > 0.0f) return;
    }
    if (PlGetLever(u->pad.held)) return PlSetAquaMove(u);
    if (!ground) return;
    // The index of air_land: 4 for the main weapon, 5 for the sub weapon, whose table has one
    // phase more.
    lphase(u) = land;
    land_here(u);
    common(u, kLanding, 4);
}
void mshlL_03_term(PlWork* u) { water_term(u, true, 4); }
const Phase mshlL_03_jmp[] = {water_init, mshlL_03_hokan, mshlL_03_main, mshlL_03_term, air_land};

void mshlL_00(PlWork* u) { pl_dispatch(u, PlHalf::kLower, "mshlL_00 phase", s8(lphase(u)), pl_level(mshlL_00_jmp)); }
void mshlL_01(PlWork* u) { pl_dispatch(u, PlHalf::kLower, "mshlL_01 phase", s8(lphase(u)), pl_level(mshlL_01_jmp)); }
void mshlL_02(PlWork* u) {
    if (u->air_state) {
        air_move(u);
        if (Ckpl_TouchDown2(u)) land_here(u);
    }
    pl_dispatch(u, PlHalf::kLower, "mshlL_02 phase", s8(lphase(u)), pl_level(mshlL_02_jmp));
}
void mshlL_03(PlWork* u) {
    // Phases 0 to 2 drift here; phase 3 is water_term, which moves the unit itself. Running both
    // would move it twice in one update.
    if (lphase(u) <= 2) float_move(u);
    pl_dispatch(u, PlHalf::kLower, "mshlL_03 phase", s8(lphase(u)), pl_level(mshlL_03_jmp));
}
const Phase atck_mshlL_00_jmp[] = {mshlL_00, mshlL_01, mshlL_02, mshlL_03};
void atck_mshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_00 action", s8(u->act_l.action), pl_level(atck_mshlL_00_jmp));
}
const Phase atck_mshlL_jmp[] = {atck_mshlL_00};

// ---- sub weapon -------------------------------------------------------------------------------

// Up to two single shells with mode `m` (1 from the air or under water) at
// upper frame 1 of the firing motion; `phase_byte` moves on.
void sub_fire(PlWork* u, u8& phase_byte, s32 m, bool lower, bool count_always) {
    if (!PlTime2CkU(u, kSubFireFrame)) return;
    // The caller passes its own phase byte, upper or lower, so one routine serves both halves. It
    // moves on even when nothing is fired.
    phase_byte++;
    ObjWork* o = &u->obj;
    // `count_always` loads the count even on an empty click; `lower` alone loads it only when a
    // shell leaves. The upper-body shot passes neither and leaves timer[0] alone.
    if (count_always) u->obj.timer[0] = kSubCount;
    s32 fired = 0;
    // Each shell has its own check. If the first passes and the second fails, one shell leaves
    // from index 0 with flash 32 and `fired` is 1, which still gives the voice, sound and light;
    // the click needs 0.
    for (s32 i = 0; i < 2 && PlWeaponCheck(u, 1); i++) {
        if (lower) u->obj.timer[0] = kSubCount;
        Shl1cSet(o, i, m);
        MuzzleFlashSet(o, 32 + i);
        VibReq(u->cfg.slot, kSubVibration);
        KX_TRACE("pl0c shell slot %d index %d mode %d flash %d", u->cfg.slot, i, m, 32 + i);
        fired++;
    }
    KX_TRACE("pl0c sub slot %d fired %d", u->cfg.slot, fired);
    if (fired) {
        pi_voice_set(o, kSubVoice);
        CpSnd_pl_vo(o, kSubSound);
        cpEntryPlight3(kSubLight, u->cfg.slot);
    } else {
        CpSnd_tamagire(o);
    }
}

// From the upper body; the legs keep their action.
u8& uphase(PlWork* u) { return u->act_u.phase; }
void sshlU_00_init(PlWork* u) {
    uphase(u) = 1;
    shot_upper(u, 3, 2);
}
void sshlU_00_turn(PlWork* u) {
    PlMotMoveUpper(u);
    PlChestDir(u, 1);
    if (!upper_ended(u)) return;
    uphase(u) = 2;
    shot_upper(u, 4, 0);
    PlChestDir(u, 0);
}
void sshlU_00_main(PlWork* u) {
    PlMotMoveUpper(u);
    sub_fire(u, uphase(u), 0, false, false);
    PlChestDir(u, 0);
}
void sshlU_00_term(PlWork* u) {
    PlMotMoveUpper(u);
    // Only the upper half is released, as the legs were not taken over.
    if (upper_ended(u)) PlSetUsyncL(u, 10);
}
const Phase sshlU_00_jmp[] = {sshlU_00_init, sshlU_00_turn, sshlU_00_main, sshlU_00_term};
void sshlU_00(PlWork* u) { pl_dispatch(u, PlHalf::kUpper, "sshlU_00 phase", s8(uphase(u)), pl_level(sshlU_00_jmp)); }
const Phase atck_sshlU_00_jmp[] = {sshlU_00, sshlU_00, sshlU_00};
void atck_sshlU_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_sshlU_00 action", s8(u->act_u.action), pl_level(atck_sshlU_00_jmp));
}
const Phase atck_sshlU_jmp[] = {atck_sshlU_00};

// With the whole body.
void sshlL_01_init(PlWork* u) {
    lphase(u) = 1;
    GetTargetDir2(u);
    u->act_timer = 30.0f;
    shot(u, 3, 2);
}
void sshlL_01_turn(PlWork* u) { ground_turn(u, false); }
void sshlL_01_main(PlWork* u) {
    PlMotMoveAll(u);
    PlChestDir(u, 1);
    if (!upper_ended(u)) return;
    lphase(u) = 3;
    shot(u, 4, 0);
}
void sshlL_01_move(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u), 0, true, true);
    PlChestDir(u, 0);
}
void sshlL_01_term(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_ended(u)) end_both(u, 10);
}
const Phase sshlL_01_jmp[] = {sshlL_01_init, sshlL_01_turn, sshlL_01_main, sshlL_01_move, sshlL_01_term};

void sshlL_00_init(PlWork* u) {
    lphase(u) = 1;
    shot(u, 3, 2);
}
void sshlL_00_turn(PlWork* u) {
    PlMotMoveAll(u);
    if (PlMoveDirY(u, 1) == 1) lphase(u) = 2;
}
void sshlL_00_main(PlWork* u) {
    PlMotMoveAll(u);
    // Whichever half ends first moves the action on, unlike sshlL_01, which waits for the upper
    // half.
    if (!either_ended(u)) return;
    lphase(u) = 3;
    shot(u, 4, 0);
}
void sshlL_00_move(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u), 0, true, false);
}
void sshlL_00_term(PlWork* u) {
    PlMotMoveAll(u);
    if (either_ended(u)) end_both(u, 10);
}
const Phase sshlL_00_jmp[] = {sshlL_00_init, sshlL_00_turn, sshlL_00_main, sshlL_00_move, sshlL_00_term};

void sshlL_02_init(PlWork* u) {
    lphase(u) = 1;
    u->act_timer = 10.0f;
    if (u->air_state) common(u, kAirPose, 10);
}
void sshlL_02_turn(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_u.rate;
    if (PlJumpDirY(u, 1) != 1 && u->act_timer >= 0.0f) return;
    lphase(u) = 2;
    // air_state is read anew at each step, so the motions follow a landing on the way: aiming in
    // the air with 5 and landing before the aim ends gives fire motion 4 on the upper body, not 6.
    if (u->air_state) shot(u, 5, 4);
    else shot_upper(u, 3, 2);
}
void sshlL_02_main(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    PlChestDir(u, 1);
    if (!upper_ended(u)) return;
    lphase(u) = 3;
    if (u->air_state) shot(u, 6, 0);
    else shot_upper(u, 4, 0);
}
void sshlL_02_move(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u), u->air_state ? 1 : 0, true, false);
    PlChestDir(u, 0);
}
void sshlL_02_term(PlWork* u) {
    // space_fall is given the end of the motion and answers true when it has taken over; nothing
    // more may be set after that.
    if (space_fall(u, PlMotMoveAll(u) != 0)) return;
    if (u->air_state) return;
    lphase(u) = 5;
    common(u, kLanding, 4);
}
const Phase sshlL_02_jmp[] = {sshlL_02_init, sshlL_02_turn, sshlL_02_main, sshlL_02_move, sshlL_02_term, air_land};

void sshlL_03_hokan(PlWork* u) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    lphase(u) = 2;
    shot(u, 5, 2);
    u->obj.given_hit = 0;
}
void sshlL_03_main(PlWork* u) {
    PlMotMoveAll(u);
    PlChestDir(u, 1);
    if (!upper_ended(u)) return;
    lphase(u) = 3;
    shot(u, 6, 0);
    PlChestDir(u, 0);
}
void sshlL_03_move(PlWork* u) {
    PlMotMoveAll(u);
    sub_fire(u, lphase(u), 1, true, false);
    PlChestDir(u, 0);
}
void sshlL_03_term(PlWork* u) { water_term(u, false, 5); }
const Phase sshlL_03_jmp[] = {water_init, sshlL_03_hokan, sshlL_03_main, sshlL_03_move, sshlL_03_term, air_land};

void sshlL_00(PlWork* u) { pl_dispatch(u, PlHalf::kLower, "sshlL_00 phase", s8(lphase(u)), pl_level(sshlL_00_jmp)); }
void sshlL_01(PlWork* u) { pl_dispatch(u, PlHalf::kLower, "sshlL_01 phase", s8(lphase(u)), pl_level(sshlL_01_jmp)); }
void sshlL_02(PlWork* u) {
    if (u->air_state) {
        air_move(u);
        PlLandCheck(u, 1);
    }
    pl_dispatch(u, PlHalf::kLower, "sshlL_02 phase", s8(lphase(u)), pl_level(sshlL_02_jmp));
}
void sshlL_03(PlWork* u) {
    // One phase further than mshlL_03, as firing is phase 3 here and water_term is phase 4.
    if (lphase(u) <= 3) float_move(u);
    pl_dispatch(u, PlHalf::kLower, "sshlL_03 phase", s8(lphase(u)), pl_level(sshlL_03_jmp));
}
const Phase atck_sshlL_00_jmp[] = {sshlL_00, sshlL_01, sshlL_02, sshlL_03};
void atck_sshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_sshlL_00 action", s8(u->act_l.action), pl_level(atck_sshlL_00_jmp));
}
const Phase atck_sshlL_jmp[] = {atck_sshlL_00};

}  // namespace
}  // namespace pl0c

// The slot routines choose by the main weapon kind (the type has kind 0 only).
void pl0cL_atck_mshl(PlWork* u) {
    // Each update walks three tables: the kind here, then the action, then the phase, whose
    // handler does the work and may change the phase for the next update.
    pl_dispatch(u, PlHalf::kLower, "pl0cL_atck_mshl kind", s8(u->cfg.variant), pl_level(pl0c::atck_mshlL_jmp));
}
void pl0cL_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0cL_atck_sshl kind", s8(u->cfg.variant), pl_level(pl0c::atck_sshlL_jmp));
}
void pl0cU_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0cU_atck_sshl kind", s8(u->cfg.variant), pl_level(pl0c::atck_sshlU_jmp));
}
