// Unit type 0x0d: the four-barrel head gun of upper slot 1 (from the upper
// body while the legs go on, from the standing body, or under water without
// a shooting motion) and the hand shot of lower slot 2 (on the ground, in the
// air and under water).
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl0d.h"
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

namespace pl0d {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::plain_fall;

constexpr u32 kCmdMainHeld = 0x200;
// Tested against act_flags. While it is set, the upper-body burst turns toward the target by
// PlJumpDirY and holds its fire until aimed or out of aim time.
constexpr u16 kJumping = 0x8;
// Updates allowed for turning toward the target before the shot goes off anyway.
constexpr s32 kAimBudget = 30;

// The head gun and the hand shot keep their aim budget in this same timer, so a new aim loads
// kAimBudget before counting down.
s16& count(PlWork* u) { return u->obj.timer[0]; }
u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool either_ended(const PlWork* u) { return u->mot_u.status != 0 || u->mot_l.status != 0; }
void shot_all(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_SHOT, entry, blend, 0.0f); }
void end_both(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}

// ---- head gun ---------------------------------------------------------------------------------

// One head-gun shot from the barrel in turn: `row_base` − barrel is the shell
// row (15 to 18 in the air, 124 to 127 under water), 54 − barrel the muzzle.
// An empty gun clicks, but the barrel turns and the shot counts all the same.
void head_shell_set(PlWork* u, s32 row_base) {
    Pl0dArea* a = area(u);
    ObjWork* o = &u->obj;
    if (PlWeaponCheck(u, 0)) {
        Shl02Set(o, row_base - a->gun_barrel);
        MuzzleFlashSet(o, 54 - a->gun_barrel);
        CpSnd_pl_vo(o, 1);
        VibReq(u->cfg.slot, 12);
        cpEntryPlight3(0, u->cfg.slot);
        KX_TRACE("pl0d head slot %d row %d flash %d sound 1 vib 12 light 0", u->cfg.slot, row_base - a->gun_barrel,
                 54 - a->gun_barrel);
    } else {
        CpSnd_tamagire(o);
        KX_TRACE("pl0d head slot %d empty", u->cfg.slot);
    }
    // Barrels run 4, 3, 2, 1 and then 4 again. With row_base 19 that gives shell rows 15, 16, 17,
    // 18 and muzzles 50, 51, 52, 53.
    a->gun_barrel = s8(a->gun_barrel == 1 ? 4 : a->gun_barrel - 1);
    a->gun_shots--;
}
void ghead_shell_set(PlWork* u) { head_shell_set(u, 19); }
void ahead_shell_set(PlWork* u) { head_shell_set(u, 128); }

void burst_start(PlWork* u) {
    Pl0dArea* a = area(u);
    a->gun_wait = 0;
    a->gun_barrel = 4;
    // Seven stands for eight shots: each shot takes one off and burst_over waits for a value below
    // zero, so 7 down to 0 all fire. That is two full turns of the four barrels.
    a->gun_shots = 7;
    pi_voice_set(&u->obj, 0);
}
bool burst_over(PlWork* u) { return !(u->cmd & kCmdMainHeld) || area(u)->gun_shots < 0; }
// The first shot in the first firing update, then one every sixth update.
void cadence(PlWork* u, void (*shell)(PlWork*)) {
    Pl0dArea* a = area(u);
    if (a->gun_wait == 0) {
        a->gun_wait = 5;
        shell(u);
    } else {
        a->gun_wait--;
    }
}
// False once the burst ends (the button released or the shots spent).
bool burst_step(PlWork* u, void (*shell)(PlWork*)) {
    if (burst_over(u)) return false;
    cadence(u, shell);
    return true;
}

// Motion 0 of group 0 or 1 counts as standing. Any other leg motion keeps the burst on the upper
// body alone.
bool legs_stand(const PlWork* u) { return (u->mot_l.group == 0 || u->mot_l.group == 1) && u->mot_l.motion == 0; }
// Compares the legs with what remember_legs stored last. Each change that is handled must be
// stored again, or the upper motion would be set anew in every update.
bool legs_changed(PlWork* u) {
    const Pl0dArea* a = area(u);
    return u->mot_l.group != a->gun_leg_group || u->mot_l.motion != a->gun_leg_no;
}
void remember_legs(PlWork* u) {
    area(u)->gun_leg_group = u->mot_l.group;
    area(u)->gun_leg_no = u->mot_l.motion;
}
// The upper body takes the legs' motion at the legs' frame.
void upper_follows_legs(PlWork* u) {
    const PlMotChannel& l = u->mot_l;
    PlMotSetUpper(u, l.group, l.motion, l.blend, l.key_time);
}
void stand_aim(PlWork* u) {
    shot_all(u, 0, 0);
    uphase(u) = 2;
}
// The legs started another action: the burst goes on from the upper body.
void to_upper_body(PlWork* u) {
    remember_legs(u);
    upper_follows_legs(u);
    uphase(u) = 1;
}

// Fires nothing itself. Standing legs lead to the whole-body aim (phase 2), anything else to the
// upper-body burst (phase 1), and the first shot comes from one of those phases in a later update.
void gmshl_init(PlWork* u) {
    burst_start(u);
    if (legs_stand(u)) {
        stand_aim(u);
    } else {
        uphase(u) = 1;
        if (u->act_flags & kJumping) {
            count(u) = kAimBudget;
            GetTargetDir2(u);
            PlJumpDirY(u, 1);
        }
    }
    remember_legs(u);
}
void gmshl_main(PlWork* u) {
    PlMotMoveUpper(u);
    bool fire = true;
    if (u->act_flags & kJumping) {
        u->face_mode = 1;
        GetTargetDir2(u);
        if (count(u) > 0) count(u)--;
        // The count stops at 0, so once the 30 updates are used up this stays true and the burst
        // goes on without being aimed.
        fire = PlJumpDirY(u, 1) == 1 || count(u) == 0;
    }
    // While the aim holds the fire back, burst_step isn't called at all: neither the wait between
    // shots nor a released button is looked at until `fire` is true.
    if (fire && !burst_step(u, ghead_shell_set)) {
        PlSetUsyncL(u, 10);
        return;
    }
    if (!legs_changed(u)) return;
    // Legs that come to a stand during the burst move it to phase 2. The barrel, the shots left
    // and the wait carry over, because only burst_start resets them.
    if (legs_stand(u)) stand_aim(u);
    else upper_follows_legs(u);
    remember_legs(u);
}
bool lower_plays(const PlWork* u, s32 entry) { return u->mot_l.group == MOT_SHOT && u->mot_l.motion == entry; }
// Plays the whole-body aim (entry 0) to its end, then holds entry 1 and loads the aim budget for
// gmshl_main20. If the lower half no longer plays entry 0, the legs have taken up something else
// and the burst drops to phase 1.
void gmshl_main10(PlWork* u) {
    if (!lower_plays(u, 0)) return to_upper_body(u);
    u->face_mode = 1;
    if (!PlMotMoveUpper(u)) return;
    shot_all(u, 1, 0);
    uphase(u) = 3;
    count(u) = kAimBudget;
}
void gmshl_main20(PlWork* u) {
    u->face_mode = 1;
    PlMotMoveUpper(u);
    // Tested before any shot_all, which sets both halves and would otherwise overwrite the motion
    // the legs have just started.
    if (!lower_plays(u, 1)) return to_upper_body(u);
    if (burst_over(u)) {
        shot_all(u, 2, 2);
        uphase(u) = 4;
        return;
    }
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    if (!upper_ended(u)) return;
    // Not facing the aim point: one shot when the aim budget runs out.
    if (u->target_dir != 0) {
        // The count runs on below zero, so this matches in a single update. After it the gun stays
        // silent until target_dir is 0, when the normal cadence takes over.
        if (--count(u) == 0) cadence(u, ghead_shell_set);
        return;
    }
    cadence(u, ghead_shell_set);
}
void gmshl_term(PlWork* u) {
    if (PlMotMoveUpper(u)) end_both(u, 7);
}
// Indexed by the upper phase, so the numbers written to uphase must match this order: 1 upper-body
// burst, 2 aim, 3 standing burst, 4 end motion.
const Phase gmshl_jmp[] = {gmshl_init, gmshl_main, gmshl_main10, gmshl_main20, gmshl_term};

void amshl_main(PlWork* u) {
    PlMotMoveUpper(u);
    if (!burst_step(u, ahead_shell_set)) PlSetUsyncL(u, 10);
}
void amshl_init(PlWork* u) {
    uphase(u) = 1;
    burst_start(u);
    // Runs the first firing update at once, so under water the first shot falls in the same update
    // as the start, unlike in gmshl_init.
    amshl_main(u);
}
const Phase amshl_jmp[] = {amshl_init, amshl_main};

void mshl_ghead(PlWork* u) { pl_dispatch(u, PlHalf::kUpper, "mshl_ghead phase", s8(uphase(u)), pl_level(gmshl_jmp)); }
void mshl_ahead(PlWork* u) { pl_dispatch(u, PlHalf::kUpper, "mshl_ahead phase", s8(uphase(u)), pl_level(amshl_jmp)); }
const Phase atck_mshlU_jmp[] = {mshl_ghead, mshl_ahead};

// ---- hand shot --------------------------------------------------------------------------------

constexpr s32 kHand = 1;

// 1 when a bullet left, 0 after the empty click.
s32 hand_shell_set(PlWork* u) {
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, 1)) {
        CpSnd_tamagire(o);
        KX_TRACE("pl0d hand slot %d empty", u->cfg.slot);
        return 0;
    }
    Shl02Set(o, 14);
    MuzzleFlashSet(o, 49);
    pi_voice_set(o, 1);
    CpSnd_pl_vo(o, 2);
    VibReq(u->cfg.slot, 13);
    cpEntryPlight3(1, u->cfg.slot);
    KX_TRACE("pl0d hand slot %d row 14 flash 49 voice 1 sound 2 vib 13 light 1", u->cfg.slot);
    return 1;
}
void aim_hand(PlWork* u, s32 ease) {
    PlHandIKAdj(u, kHand, ease);
    PlGripAdj(u, kHand, ease);
}
// Shared opening of the three hand shots. It moves on to phase 1 first and refreshes the target
// direction before the caller makes its first turn.
void hand_start(PlWork* u) {
    lphase(u) = 1;
    u->gun_aim = 0;
    count(u) = kAimBudget;
    GetTargetDir2(u);
}

void ghand_init(PlWork* u) {
    hand_start(u);
    // Speed, acceleration and movement are all cleared, so the ground shot starts from a stop.
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.vec[0] = u->obj.vec[1] = u->obj.vec[2] = 0.0f;
    PlMoveDirY(u, 1);
    shot_all(u, 3, 8);
}
void ghand_main(PlWork* u) {
    PlMotMoveAll(u);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    // The budget counts only after the aim motion has ended and only while not facing the target.
    // With 30 loaded, the 30th such update brings it to 0 and fires; a target_dir of 0 fires at
    // once.
    if (!upper_ended(u) || (u->target_dir != 0 && --count(u) > 0)) return aim_hand(u, 1);
    if (hand_shell_set(u)) {
        lphase(u) = 2;
        shot_all(u, 4, 10);
        aim_hand(u, 0);
    } else {
        // With no bullet the firing motion (entry 4, phase 2) is skipped and the end motion starts
        // directly.
        shot_all(u, 5, 0);
        lphase(u) = 3;
    }
}
void ghand_main10(PlWork* u) {
    PlMotMoveAll(u);
    if (!either_ended(u)) return;
    shot_all(u, 5, 0);
    lphase(u) = 3;
}
void ghand_term(PlWork* u) {
    if (PlMotMoveAll(u)) end_both(u, 3);
}
const Phase ghand_jmp[] = {ghand_init, ghand_main, ghand_main10, ghand_term};

// In the air both halves play the shot, on the ground the upper one only.
void jhand_mot(PlWork* u, s32 entry, s32 blend) {
    if (u->air_state) shot_all(u, entry, blend);
    else PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f);
}
// Turned toward the aim point, or out of aim time.
bool jump_aimed(PlWork* u) {
    if (PlJumpDirY(u, 1) == 1) return true;
    // Reached only while still turning, so an update that finds the unit aimed takes nothing from
    // the budget.
    return --count(u) <= 0;
}
void jhand_init(PlWork* u) {
    hand_start(u);
    PlJumpDirY(u, 1);
    jhand_mot(u, 6, 4);
}
void jhand_main(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    // The order matters: jump_aimed both turns the unit and spends the budget, and it must not do
    // so before the aim motion has ended.
    if (!upper_ended(u) || !jump_aimed(u)) return;
    if (hand_shell_set(u)) {
        lphase(u) = 2;
        aim_hand(u, 0);
    } else {
        jhand_mot(u, 7, 15);
        lphase(u) = 3;
    }
}
// Lasts a single update. It holds the hand on the aim once more after the shot, then starts the
// end motion with a blend of 23, against 15 after an empty click.
void jhand_main10(PlWork* u) {
    PlMotMoveAll(u);
    aim_hand(u, 0);
    jhand_mot(u, 7, 23);
    lphase(u) = 3;
}
void jhand_term(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    // Only the upper half is asked, because on the ground jhand_mot leaves the lower half on its
    // own motion.
    if (!upper_ended(u)) return;
    if (u->air_state) plain_fall(u);
    else end_both(u, 4);
}
const Phase jhand_jmp[] = {jhand_init, jhand_main, jhand_main10, jhand_term};

void ahand_init(PlWork* u) {
    hand_start(u);
    // Stops the rise or fall at the start of the shot; the sideways parts are left alone.
    u->obj.vec[1] = 0.0f;
    PlJumpDirY(u, 1);
    shot_all(u, 6, 4);
}
void ahand_main(PlWork* u) {
    GetTargetDir2(u);
    PlMotMoveAll(u);
    if (!upper_ended(u) || !jump_aimed(u)) return;
    lphase(u) = 2;
    // The end motion follows either way; only a bullet that left corrects the hand in this update.
    if (hand_shell_set(u)) aim_hand(u, 0);
    shot_all(u, 7, 15);
}
void ahand_term(PlWork* u) {
    // The hand offset fades with each update instead of snapping back. At rate 1 an offset of 10
    // becomes 8, then 6.4.
    const f32 k = 0.8f * u->mot_u.rate;
    for (int i = 0; i < 3; i++) u->hand_ofs[kHand][i] *= k;
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (!either_ended(u)) return;
    // A held lever leads straight into swimming, otherwise the unit sinks into the plain fall.
    if (PlGetLever(u->pad.held)) PlSetAquaMove(u);
    else plain_fall(u);
}
const Phase ahand_jmp[] = {ahand_init, ahand_main, ahand_term};

void sshl_ghand(PlWork* u) { pl_dispatch(u, PlHalf::kLower, "sshl_ghand phase", s8(lphase(u)), pl_level(ghand_jmp)); }
void sshl_jhand(PlWork* u) {
    // Movement and landing test come before the phase, so jhand_mot and jhand_term choose between
    // air and ground by the state after the test.
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        PlLandCheck(u, 1);
    }
    pl_dispatch(u, PlHalf::kLower, "sshl_jhand phase", s8(lphase(u)), pl_level(jhand_jmp));
}
void sshl_ahand(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "sshl_ahand phase", s8(lphase(u)), pl_level(ahand_jmp));
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
}
// Indexed by the lower action: 0 on the ground, 1 in the air, 2 under water.
const Phase atck_sshlL_jmp[] = {sshl_ghand, sshl_jhand, sshl_ahand};

}  // namespace
}  // namespace pl0d

void pl0dU_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0dU_atck_mshl action", s8(u->act_u.action), pl_level(pl0d::atck_mshlU_jmp));
}
void pl0dL_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0dL_atck_sshl action", s8(u->act_l.action), pl_level(pl0d::atck_sshlL_jmp));
}
