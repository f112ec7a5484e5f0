// Unit type 0x13's machine gun (weapon kind 1; the rocket launcher's upper
// slot leads here too): bursts of up to five rounds from the upper body, with
// the whole body turning to the target, and in the air. The second and
// fourth rounds follow 6 frames after the first and third; the third and
// fifth need a fire request in the interval before them.
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl13 {
namespace {

using Phase = void (*)(PlWork*);
using pl_common::BurstStep;

constexpr s32 kDraw = 0, kReady = 1, kAim = 2, kFire = 5;
constexpr s32 kBlend = 8, kEndStop = 16, kEndEmpty = 8;
constexpr s16 kRounds = 5;
constexpr f32 kInterval = 6.0f;
constexpr u32 kCmdShotHeld = 0x200;
constexpr pl_common::GunRound kRound = {96, Shl02Set, 142, 12, 2};

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
s16& count2(PlWork* u) { return u->obj.timer[1]; }

bool round_of(PlWork* u, bool first) {
    if (!pl_common::fire_round(u, kRound, first)) {
        KX_TRACE("pl13 mg slot %d empty", u->cfg.slot);
        return false;
    }
    KX_TRACE("pl13 mg slot %d flash %d shell %d light %d rounds %d", u->cfg.slot, kRound.muzzle, kRound.row,
             kRound.light, u->weapon[kMainMag].rounds);
    return true;
}
bool later_round(PlWork* u) { return round_of(u, false); }
constexpr pl_common::Burst kBurst = {kCmdShot, kCmdShotHeld, kInterval, false, later_round};

void shot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void aim_u(PlWork* u) { shot_u(u, kAim + PlShotMotCk(u, -1), kBlend); }
// The first round went out: four more allowed, the interval running.
void burst_begin(PlWork* u, f32& clock) {
    pl_common::burst_start(u, clock, kBurst, kRounds - 1);
    count2(u) = s16(PlShotMotCk(u, -1));
}
// The gun draw of every family: at upper frame 4 the gun is in the hand.
void draw_step(PlWork* u) {
    if (!PlTime2CkU(u, 4.0f)) return;
    draw_frame(u);
    u->glow_state = 0;
}
// Draw or ready motion on the upper body, the given phases.
void ready_or_draw(PlWork* u, u8& phase, u8 ready, u8 xchg) {
    u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        phase = xchg;
        draw_start(u);
        shot_u(u, kDraw, kBlend);
    } else {
        phase = ready;
        shot_u(u, kReady, kBlend);
    }
}

// ---- from the upper body ----------------------------------------------------------------------

void upper_end(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}
void norm_machine_init(PlWork* u) {
    if (!u->air_state && pl13_mshl00_magazine(u)) return;
    ready_or_draw(u, uphase(u), 1, 4);
}
void norm_machine_wait(PlWork* u) {
    if (!PlMotMoveUpper(u)) return;
    uphase(u) = 2;
    aim_u(u);
}
void norm_machine_main(PlWork* u) {
    PlMotMoveUpper(u);
    if (!u->mot_u.status) {
        PlShotTurnSet(u, 2);
        PlMakeUpCHG_NU(u, 1, 1);
        return;
    }
    if (!round_of(u, true)) return upper_end(u, kEndEmpty);
    uphase(u) = 3;
    burst_begin(u, u->act_clock);
    shot_u(u, kFire + count2(u), 0);
    PlShotTurnSet(u, 5);
    PlMakeUpCHG_NU(u, 1, 0);
}
void norm_machine_term(PlWork* u) {
    if (count(u) == 0) return PlSetUsyncL(u, kEndStop);
    PlMotMoveUpper(u);
    PlSyncShotMotion(u, 5, 1);
    switch (pl_common::burst_step(u, u->act_clock, kBurst)) {
    case BurstStep::kStop: return upper_end(u, kEndStop);
    case BurstStep::kEmpty: return upper_end(u, kEndEmpty);
    default:
        PlShotTurnSet(u, 5);
        PlMakeUpCHG_NU(u, 1, 0);
        return;
    }
}
void norm_machine_xchg(PlWork* u) {
    PlMotMoveUpper(u);
    draw_step(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return PlSetUsyncL(u, kBlend);
    uphase(u) = 1;
    shot_u(u, kReady, kBlend);
}
const Phase norm_machine_jmp[] = {norm_machine_init, norm_machine_wait, norm_machine_main, norm_machine_term,
                                  norm_machine_xchg};
void norm_machine(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "norm_machine phase", s8(uphase(u)), pl_level(norm_machine_jmp));
}

// ---- with the whole body, on the ground and in the air ---------------------------------------

// The two lower families differ in their turn (ground or air) and their end.
struct Body {
    s32 (*turn)(PlWork* u, s32 selector);
    bool air;
};
constexpr Body kTurnBody = {PlMoveDirY, false}, kJumpBody = {PlJumpDirY, true};

void body_end(PlWork* u, const Body& b, s32 blend) { pl_common::body_end(u, blend, b.air); }
void face(PlWork* u, const Body& b) {
    GetTargetDir2(u);
    b.turn(u, 1);
    PlMotMoveAll(u);
}
void body_init(PlWork* u, const Body& b) {
    ready_or_draw(u, lphase(u), 1, 4);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
    if (b.air && u->air_state) PlMotSetLower(u, MOT_COMMON, 6, 18, 0.0f);
}
void body_turn(PlWork* u, const Body& b) {
    face(u, b);
    if (!u->mot_u.status) return;
    lphase(u) = 2;
    aim_u(u);
    if (!b.air) PlMotSetLower(u, MOT_COMMON, 0, kBlend, 0.0f);
}
void body_main(PlWork* u, const Body& b) {
    face(u, b);
    if (!u->mot_u.status) return PlMakeUpCHG_NU(u, 1, 1);
    if (!round_of(u, true)) return body_end(u, b, kEndEmpty);
    lphase(u) = 3;
    burst_begin(u, u->act_timer);
    if (b.air) shot_u(u, kFire + count2(u), 0);
    else PlMotSetAll(u, MOT_SHOT, kFire + count2(u), 0, 0.0f);
    PlMakeUpCHG_NU(u, 1, 0);
}
void body_term(PlWork* u, const Body& b) {
    if (count(u) == 0) return body_end(u, b, kEndStop);
    PlMotMoveAll(u);
    // A new aim side changes the firing motion at the same frame.
    const s32 r = PlShotMotCk(u, 1);
    if (r != count2(u) && r >= 0) {
        count2(u) = s16(r);
        u->shot_pose = s8(r);
        PlMotSetAll(u, MOT_SHOT, kFire + r, 0, u->mot_u.key_time);
    }
    switch (pl_common::burst_step(u, u->act_timer, kBurst)) {
    case BurstStep::kStop:
    case BurstStep::kEmpty: return body_end(u, b, kEndStop);
    default: return PlMakeUpCHG_NU(u, 1, 0);
    }
}
void body_xchg(PlWork* u, const Body& b) {
    face(u, b);
    draw_step(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) return body_end(u, b, kBlend);
    lphase(u) = 1;
    shot_u(u, kReady, kBlend);
}

void turn_machine_init(PlWork* u) {
    if (pl13_mshl00_magazine(u)) return;
    body_init(u, kTurnBody);
}
void turn_machine_turn(PlWork* u) { body_turn(u, kTurnBody); }
void turn_machine_main(PlWork* u) { body_main(u, kTurnBody); }
void turn_machine_term(PlWork* u) { body_term(u, kTurnBody); }
void turn_machine_xchg(PlWork* u) { body_xchg(u, kTurnBody); }
const Phase turn_machine_jmp[] = {turn_machine_init, turn_machine_turn, turn_machine_main, turn_machine_term,
                                  turn_machine_xchg};

void jump_machine_init(PlWork* u) { body_init(u, kJumpBody); }
void jump_machine_turn(PlWork* u) { body_turn(u, kJumpBody); }
void jump_machine_main(PlWork* u) { body_main(u, kJumpBody); }
void jump_machine_term(PlWork* u) { body_term(u, kJumpBody); }
void jump_machine_xchg(PlWork* u) { body_xchg(u, kJumpBody); }
const Phase jump_machine_jmp[] = {jump_machine_init, jump_machine_turn, jump_machine_main, jump_machine_term,
                                  jump_machine_xchg};

void turn_machine(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "turn_machine phase", s8(lphase(u)), pl_level(turn_machine_jmp));
}
// The drift in the air and the landing before the phase.
void jump_machine(PlWork* u) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) {
            pl_common::land_stop(u);
        }
    }
    pl_dispatch(u, PlHalf::kLower, "jump_machine phase", s8(lphase(u)), pl_level(jump_machine_jmp));
}

const Phase atck_mshlU_00_jmp[] = {norm_machine, norm_machine, norm_machine, norm_machine, norm_machine};
const Phase atck_mshlL_00_jmp[] = {turn_machine, turn_machine, jump_machine, spcl_machine, spcl_machine};

}  // namespace

void atck_mshlU_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "atck_mshlU_00 action", s8(u->act_u.action), pl_level(atck_mshlU_00_jmp));
}
void atck_mshlL_00(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "atck_mshlL_00 action", s8(u->act_l.action), pl_level(atck_mshlL_00_jmp));
}

}  // namespace pl13
