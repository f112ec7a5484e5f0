// Unit type 0x0e: the main weapon (one beam from the hand on the target's
// side: standing, turning, jumping, swimming, under water) and the sub
// weapon (bursts of up to six bullets: standing, jumping, swimming).
#include <functional>

#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace pl0e {
namespace {

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
void upper(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void both(PlWork* u, s32 entry, s32 blend) { PlMotSetAll(u, MOT_SHOT, entry, blend, 0.0f); }
void follow(PlWork* u, Pl0eArea* a, s32 flags) { PlMakeUpCHG_NU(u, a->shot_aim, flags); }
void take_aim(PlWork* u, Pl0eArea* a) { a->shot_aim = s8(PlShotMotCk(u, -2)); }
void stop_all(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.vec[0] = u->obj.vec[1] = u->obj.vec[2] = 0.0f;
}
void empty(PlWork* u) { CpSnd_tamagire(&u->obj); }
// Facing the target in the air.
void face_air(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
}

// ---- main weapon ------------------------------------------------------------------------------

// A beam from the hand of the shot; the swimming shot adds its unit sound.
void fire_beam(PlWork* u, Pl0eArea* a, const Consts& c, bool swimming) {
    ObjWork* o = &u->obj;
    pi_voice_set(o, 0);
    MuzzleFlashSet(o, kBeamMuzzle + a->shot_aim);
    Shl01Set(o, c.beam_row + a->shot_aim);
    if (swimming) CpSnd_pl_vo(o, 2);
    cpEntryPlight3(a->shot_aim, u->cfg.slot);
    KX_TRACE("pl0e beam slot %d hand %d flash %d row %d light %d", u->cfg.slot, a->shot_aim,
             kBeamMuzzle + a->shot_aim, c.beam_row + a->shot_aim, a->shot_aim);
}
// The beam with a round: the firing motion of the hand and the aim let go.
bool beam_or_empty(PlWork* u, Pl0eArea* a, const Consts& c) {
    if (!PlWeaponCheck(u, 0)) return false;
    fire_beam(u, a, c, false);
    upper(u, 2 + a->shot_aim, 0);
    follow(u, a, 0);
    return true;
}
// The start of a whole-body shot's aim: the hand taken, the aim motion on
// the upper half.
void body_aim(PlWork* u, Pl0eArea* a) {
    take_aim(u, a);
    u->shot_pose = 0;
    upper(u, a->shot_aim, 16);
}
// The aim of a whole-body shot in the air, both halves moving: true while
// it runs (the aim follows).
bool air_aiming(PlWork* u, Pl0eArea* a) {
    face_air(u);
    PlMotMoveAll(u);
    if (upper_ended(u)) return false;
    follow(u, a, 1);
    return true;
}
// The firing motion ended: the aim motion once more, on both halves
// (`whole`) or the upper one.
void body_wait(PlWork* u, Pl0eArea* a, bool whole) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    lphase(u)++;
    if (whole) both(u, a->shot_aim, 31);
    else upper(u, a->shot_aim, 31);
}
// The end of a whole-body shot: the fall in the air, footwork on the ground.
void shot_end(PlWork* u, s32 blend, bool air) {
    if (air && u->air_state) {
        pl_common::to_fall(u, blend);
    } else {
        hit_end(u, blend);
    }
}

// Standing shot (upper body).
void norm_main00_init(PlWork* u, Pl0eArea* a, const Consts&) {
    uphase(u) = 1;
    u->gun_aim = 0;
    take_aim(u, a);
    upper(u, a->shot_aim, 16);
}
void norm_main00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 0);
        follow(u, a, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        pl_common::upper_release(u, 24);
        empty(u);
        return;
    }
    uphase(u)++;
    fire_beam(u, a, c, false);
    upper(u, 2 + a->shot_aim, 0);
    PlShotTurnSet(u, 2);
    follow(u, a, 0);
}
void norm_main00_wait(PlWork* u, Pl0eArea* a, const Consts&) {
    PlMotMoveUpper(u);
    if (upper_ended(u)) {
        uphase(u)++;
        upper(u, a->shot_aim, 31);
    } else if (u->shot_rerun) {
        follow(u, a, 0);
    }
}
void norm_main00_exit(PlWork* u, Pl0eArea* a, const Consts& c) {
    PlMotMoveUpper(u);
    if (c.exit_follows_always) follow(u, a, 0);
    if (upper_ended(u)) pl_common::upper_release(u, 18);
    else if (u->shot_rerun) follow(u, a, 0);
}

// Turn shot (whole body): the legs turn on the spot for 8 frames of the
// upper channel, then stand while the body keeps turning.
void turn_main00_init(PlWork* u, Pl0eArea* a, const Consts&) {
    lphase(u) = 1;
    u->gun_aim = 0;
    stop_all(u);
    body_aim(u, a);
    PlMotSetLower(u, MOT_COMMON, 1, 18, 0.0f);
}
void turn_main00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    if (upper_ended(u)) {
        if (beam_or_empty(u, a, c)) {
            lphase(u)++;
        } else {
            hit_end(u, 8);
            empty(u);
        }
    } else if (PlTimeCkU(u, 8.0f)) {
        PlMotSetLower(u, u->weapon_in_hand, 0, 10, 0.0f);
    }
    follow(u, a, 1);
}
void turn_main00_wait(PlWork* u, Pl0eArea* a, const Consts&) { body_wait(u, a, true); }
void turn_main00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveAll(u);
    if (lower_ended(u)) hit_end(u, 18);
}

// Jump shot (whole body, in the air; finishes on the ground after a landing).
void jump_main00_init(PlWork* u, Pl0eArea* a, const Consts&) {
    lphase(u) = 1;
    u->gun_aim = 0;
    face_air(u);
    body_aim(u, a);
}
void jump_main00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    if (air_aiming(u, a)) return;
    if (beam_or_empty(u, a, c)) {
        lphase(u)++;
        return;
    }
    shot_end(u, 8, true);
    empty(u);
}
void jump_main00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveAll(u);
    if (upper_ended(u)) shot_end(u, 18, true);
}

// Swimming shot (upper body): aims with its own motions, fires as the lock
// ends, holds 18 frames and relaxes the aim before letting go.
void swim_main00_init(PlWork* u, Pl0eArea* a, const Consts&) {
    uphase(u) = 1;
    u->gun_aim = 0;
    take_aim(u, a);
    upper(u, 10 + a->shot_aim, 8);
}
void swim_main00_lock(PlWork* u, Pl0eArea* a, const Consts&) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    upper(u, 12 + a->shot_aim, 8);
    follow(u, a, 1);
}
void swim_main00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        follow(u, a, 1);
        return;
    }
    if (!PlWeaponCheck(u, 0)) {
        PlSetUsyncL(u, 24);
        empty(u);
        return;
    }
    uphase(u)++;
    u->act_timer = 18.0f;
    fire_beam(u, a, c, true);
    follow(u, a, 0);
}
void swim_main00_wait(PlWork* u, Pl0eArea* a, const Consts&) {
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) return;
    uphase(u)++;
    upper(u, 10 + a->shot_aim, 18);
}
void swim_main00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveUpper(u);
    PlAdjustScale(u, 0.8f * u->mot_u.rate, 0xff);
    if (upper_ended(u)) PlSetUsyncL(u, 24);
}

// Under-water shot (whole body): floats along its heading without gravity,
// fires even with an empty gun (the firing motion plays without a beam) and
// ends by the lever.
void aqua_main00_init(PlWork* u, Pl0eArea* a, const Consts&) {
    lphase(u) = 1;
    u->gun_aim = 0;
    face_air(u);
    body_aim(u, a);
    PlMotSetLower(u, MOT_COMMON, 23, 16, 0.0f);
}
void aqua_main00_main(PlWork* u, Pl0eArea* a, const Consts& c) {
    if (air_aiming(u, a)) return;
    lphase(u)++;
    if (PlWeaponCheck(u, 0)) fire_beam(u, a, c, false);
    else empty(u);
    upper(u, 2 + a->shot_aim, 0);
    follow(u, a, 0);
}
void aqua_main00_wait(PlWork* u, Pl0eArea* a, const Consts&) { body_wait(u, a, false); }
void aqua_main00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    if (PlGetLever(u->pad.held) == 0) pl_common::to_fall(u, 24);
    else PlSetAquaMove(u);
}

// ---- sub weapon -------------------------------------------------------------------------------

constexpr s32 kBurstMax = 6;
constexpr f32 kSwimInterval = 3.0f;

// A bullet of the burst; the first is preceded by the voice and followed by
// the unit sound.
void fire_bullet(PlWork* u, const Consts& c, bool first) {
    ObjWork* o = &u->obj;
    if (first) pi_voice_set(o, 1);
    const s32 n = count(u);
    MuzzleFlashSet(o, kBulletMuzzle + n);
    Shl02Set(o, c.bullet_row + n);
    VibReq(u->cfg.slot, 12);
    count(u) = s16(n + 1);
    cpEntryPlight3(2, u->cfg.slot);
    if (first) CpSnd_pl_vo(o, 3);
    KX_TRACE("pl0e bullet slot %d n %d flash %d row %d", u->cfg.slot, n, kBulletMuzzle + n, c.bullet_row + n);
}
// The next bullet of a burst: none after six, the empty click when dry.
bool next_round(PlWork* u) {
    if (count(u) >= kBurstMax) return false;
    if (PlWeaponCheck(u, 1)) return true;
    empty(u);
    return false;
}

// The ground and jump bursts differ in their turner and motions.
struct BurstKind {
    s32 (*dir)(PlWork*, s32);
    s32 fire, end;
};
constexpr BurstKind kGround = {PlMoveDirY, 5, 6}, kAir = {PlJumpDirY, 8, 9};

void burst_turn(PlWork* u, const Consts& c, const BurstKind& k) {
    GetTargetDir2(u);
    k.dir(u, 1);
    PlMotMoveAll(u);
    if (u->target_dir != 0 || !lower_ended(u)) return;
    lphase(u)++;
    count(u) = 0;
    if (PlWeaponCheck(u, 1)) {
        fire_bullet(u, c, true);
        both(u, k.fire, 0);
        return;
    }
    lphase(u)++;
    both(u, k.end, 0);
    empty(u);
}
void burst_main(PlWork* u, const Consts& c, const BurstKind& k) {
    GetTargetDir2(u);
    k.dir(u, 1);
    if (!lower_ended(u)) {
        PlMotMoveAll(u);
        return;
    }
    if (next_round(u)) {
        fire_bullet(u, c, false);
        both(u, k.fire, 0);
        return;
    }
    lphase(u)++;
    both(u, k.end, 0);
}

void norm_sub00_init(PlWork* u, Pl0eArea*, const Consts&) {
    lphase(u) = 1;
    stop_all(u);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    both(u, 4, 0);
}
void norm_sub00_turn(PlWork* u, Pl0eArea*, const Consts& c) { burst_turn(u, c, kGround); }
void norm_sub00_main(PlWork* u, Pl0eArea*, const Consts& c) { burst_main(u, c, kGround); }
void norm_sub00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    PlMotMoveAll(u);
    if (lower_ended(u)) hit_end(u, 5);
}

void jump_sub00_init(PlWork* u, Pl0eArea*, const Consts&) {
    lphase(u) = 1;
    face_air(u);
    both(u, 7, 8);
}
void jump_sub00_turn(PlWork* u, Pl0eArea*, const Consts& c) { burst_turn(u, c, kAir); }
void jump_sub00_main(PlWork* u, Pl0eArea*, const Consts& c) { burst_main(u, c, kAir); }
void jump_sub00_exit(PlWork* u, Pl0eArea*, const Consts&) {
    GetTargetDir(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (lower_ended(u)) pl_common::to_fall(u, 8);
}

// Swimming burst (upper body): after the motion in progress, a bullet every
// 3 frames of the upper channel, the motion held still.
void swim_sub00_init(PlWork* u, Pl0eArea*, const Consts& c) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u)++;
    u->act_clock = kSwimInterval;
    count(u) = 0;
    if (PlWeaponCheck(u, 1)) {
        fire_bullet(u, c, true);
        return;
    }
    PlSetUsyncL(u, 1);
    empty(u);
}
void swim_sub00_main(PlWork* u, Pl0eArea*, const Consts& c) {
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) return;
    u->act_clock = kSwimInterval;
    if (next_round(u)) fire_bullet(u, c, false);
    else PlSetUsyncL(u, 1);
}

const Phase norm_main00_jmp[] = {norm_main00_init, norm_main00_main, norm_main00_wait, norm_main00_exit};
const Phase turn_main00_jmp[] = {turn_main00_init, turn_main00_main, turn_main00_wait, turn_main00_exit};
const Phase jump_main00_jmp[] = {jump_main00_init, jump_main00_main, turn_main00_wait, jump_main00_exit};
const Phase swim_main00_jmp[] = {swim_main00_init, swim_main00_lock, swim_main00_main, swim_main00_wait,
                                 swim_main00_exit};
const Phase aqua_main00_jmp[] = {aqua_main00_init, aqua_main00_main, aqua_main00_wait, aqua_main00_exit};
const Phase norm_sub00_jmp[] = {norm_sub00_init, norm_sub00_turn, norm_sub00_main, norm_sub00_exit};
const Phase jump_sub00_jmp[] = {jump_sub00_init, jump_sub00_turn, jump_sub00_main, jump_sub00_exit,
                                norm_sub00_exit};
const Phase swim_sub00_jmp[] = {swim_sub00_init, swim_sub00_main};

}  // namespace

#define KX_FAMILY(name, table, half, word) KX_PL_CONSTS_FAMILY(name, table, Pl0eArea, Consts, half, word)
KX_FAMILY(norm_main00, norm_main00_jmp, kUpper, act_u)
KX_FAMILY(turn_main00, turn_main00_jmp, kLower, act_l)
KX_FAMILY(swim_main00, swim_main00_jmp, kUpper, act_u)
KX_FAMILY(norm_sub00, norm_sub00_jmp, kLower, act_l)
KX_FAMILY(swim_sub00, swim_sub00_jmp, kUpper, act_u)
#undef KX_FAMILY

// The jump shot and the jump burst drift in the air until they land; the
// burst's landing ends it through its ground exit (phase 4).
void jump_main00(PlWork* u, Pl0eArea* a, const Consts& c) {
    if (u->air_state) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 1)) pl_common::land_stop(u);
    }
    pl_dispatch(u, PlHalf::kLower, "jump_main00 phase", s8(lphase(u)), pl_level(jump_main00_jmp), a, std::cref(c));
}
void jump_sub00(PlWork* u, Pl0eArea* a, const Consts& c) {
    if (lphase(u) != 4) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) {
            lphase(u) = 4;
            pl_common::land_stop(u);
        }
    }
    pl_dispatch(u, PlHalf::kLower, "jump_sub00 phase", s8(lphase(u)), pl_level(jump_sub00_jmp), a, std::cref(c));
}
void aqua_main00(PlWork* u, Pl0eArea* a, const Consts& c) {
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
    pl_dispatch(u, PlHalf::kLower, "aqua_main00 phase", s8(lphase(u)), pl_level(aqua_main00_jmp), a, std::cref(c));
}

void footwork_u(PlWork* u, Pl0eArea*, const Consts&) { plnmU_footwork(u); }
void footwork_l(PlWork* u, Pl0eArea*, const Consts&) { plnmL_footwork(u); }
void shot_slot(PlWork* u, PlHalf half, const char* level, PlLevel<Phase> upper, PlLevel<Phase> lower,
               const Consts& c) {
    const bool up = half == PlHalf::kUpper;
    pl_dispatch(u, half, level, s8(up ? u->act_u.action : u->act_l.action), up ? upper : lower,
                type_area_of<Pl0eArea>(u), std::cref(c));
}

void main_shot_slot(PlWork* u, PlHalf half, const char* level, const Consts& c) {
    static const Phase main_u[] = {norm_main00, footwork_u, footwork_u, swim_main00, footwork_u};
    static const Phase main_l[] = {footwork_l, turn_main00, jump_main00, footwork_l, aqua_main00};
    shot_slot(u, half, level, pl_level(main_u), pl_level(main_l), c);
}
void sub_shot_slot(PlWork* u, PlHalf half, const char* level, const Consts& c) {
    static const Phase sub_u[] = {footwork_u, footwork_u, swim_sub00};
    static const Phase sub_l[] = {norm_sub00, jump_sub00, footwork_l};
    shot_slot(u, half, level, pl_level(sub_u), pl_level(sub_l), c);
}

}  // namespace pl0e

// ---- type 0x0e's shot slots -------------------------------------------------------------------

void pl0eU_main_shot(PlWork* u) { pl0e::main_shot_slot(u, PlHalf::kUpper, "pl0eU_main_shot action", pl0e::kPl0e); }
void pl0eL_main_shot(PlWork* u) { pl0e::main_shot_slot(u, PlHalf::kLower, "pl0eL_main_shot action", pl0e::kPl0e); }
void pl0eU_sub_shot(PlWork* u) { pl0e::sub_shot_slot(u, PlHalf::kUpper, "pl0eU_sub_shot action", pl0e::kPl0e); }
void pl0eL_sub_shot(PlWork* u) { pl0e::sub_shot_slot(u, PlHalf::kLower, "pl0eL_sub_shot action", pl0e::kPl0e); }
