// Unit type 0x0b: the main and sub weapon families. They aim the gun arm and
// start the fire motions; the pod fires, on the request byte raised in the
// update the fire motion starts. Upper slot 1 and 2 the upper-body shots,
// lower slots 1 and 2 the turn and jump shots and the two gun draws.
#include "engine/gmath.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl0b.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace pl0b {
namespace {

// What tells the two weapons apart.
struct Gun {
    s32 block;                 // weapon block: 0 main, 1 sub
    s8 Pl0bArea::*request;     // the pod's request byte
    s32 fire;                  // first fire pose of group 3
    bool hold;                 // the upper-body shot holds its pose 24 frames, re-aiming
};
constexpr Gun kMain{0, &Pl0bArea::pod_fire_main, 6, true};
constexpr Gun kSub{1, &Pl0bArea::pod_fire_sub, 9, false};

constexpr s32 kDrawGround = 0, kDrawAir = 1, kAimTurn = 2, kAim = 3;

u8& uphase(PlWork* u) { return u->act_u.phase; }
u8& lphase(PlWork* u) { return u->act_l.phase; }
s16& count(PlWork* u) { return u->obj.timer[0]; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
void shot_u(PlWork* u, s32 entry, s32 blend) { PlMotSetUpper(u, MOT_SHOT, entry, blend, 0.0f); }
void shot_l(PlWork* u, s32 group, s32 entry, s32 blend) { PlMotSetLower(u, group, entry, blend, 0.0f); }

// The pod can fire: rounds in the weapon's block and the pod intact.
bool can_fire(PlWork* u, const Gun& g) { return u->weapon[g.block].rounds > 0 && area(u)->pod_broken == 0; }
// The fire motion starts and the pod is asked to fire, this update only.
void request(PlWork* u, const Gun& g) {
    area(u)->*g.request = 1;
    KX_TRACE("pl0b request slot %d %s", u->cfg.slot, g.block == 0 ? "main" : "sub");
}
// The fire pose toward the current aim, chosen anew when the aim has a side.
void re_aim(PlWork* u, const Gun& g) {
    const s32 r = PlShotMotCk(u, 1);
    if (r >= 0) u->shot_pose = s8(r);
    shot_u(u, g.fire + u->shot_pose, 0);
}
// The empty click: no request, no round.
void click(PlWork* u) {
    KX_TRACE("pl0b click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
void hand_back(PlWork* u, s32 blend) {
    u->lower_again = u8(u->turn_shot);
    PlSetUsyncL(u, blend);
}

// ---- upper-body shots --------------------------------------------------------------------------

enum : u8 { kUInit, kUXchg, kUBase, kUMain, kUTerm, kUOver };

void gun_ready(PlWork* u) {
    if (PlShotMotCk(u, -1) == 2) {
        uphase(u) = kUBase;
        shot_u(u, kAimTurn, 8);
    } else {
        uphase(u) = kUMain;
        shot_u(u, kAim + u->shot_pose, 16);
    }
}
void norm_init(PlWork* u) {
    u->gun_aim = 0;
    if (u->weapon_in_hand != 0) return gun_ready(u);
    uphase(u) = kUXchg;
    u->lower_again = 1;
    if (u->air_state) {
        PlAttackSet(u, pl0b_xchg_act, 1);
        PlMotSetAll(u, MOT_SHOT, kDrawAir, 0, 0.0f);
    } else {
        u->obj.speed = kDrawDrift;
        PlAttackSet(u, pl0b_xchg_act, 0);
        PlMotSetAll(u, MOT_SHOT, kDrawGround, 0, 0.0f);
    }
}
void norm_xchg(PlWork* u) {
    if (u->weapon_in_hand == 1 && upper_ended(u)) gun_ready(u);
}
void norm_base(PlWork* u) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return;
    uphase(u) = kUMain;
    PlShotMotCk(u, -1);
    shot_u(u, kAim + u->shot_pose, 8);
}
void over(PlWork* u, s32 blend, s32 group, s32 entry) {
    uphase(u) = kUOver;
    count(u) = s16(blend);
    PlMotSetUpper(u, group, entry, blend, 0.0f);
}
void norm_main(PlWork* u, const Gun& g) {
    PlMotMoveUpper(u);
    if (!upper_ended(u)) {
        PlShotTurnSet(u, 3);
        PlMakeUpCHG_NU(u, 0, 1);
        return;
    }
    uphase(u) = kUTerm;
    if (can_fire(u, g)) {
        if (g.hold) u->act_clock = kMainHold;
        request(u, g);
        pi_voice_set(&u->obj, 0);
        PlShotMotCk(u, -1);
        shot_u(u, g.fire + u->shot_pose, 0);
        PlShotTurnSet(u, 6);
        PlMakeUpCHG_NU(u, 0, 0);
        return;
    }
    click(u);
    if (u->shot_pose == 2) over(u, 8, MOT_SHOT, kAimTurn);
    else hand_back(u, 16);
}
// The three ways out of the fire pose.
void norm_leave(PlWork* u) {
    if (u->shot_pose == 2) {
        over(u, 16, MOT_SHOT, kAimTurn);
    } else if (u->turn_shot != 0 || !u->air_state) {
        over(u, 16, u->weapon_in_hand, 0);
    } else {
        u->lower_again = 0;
        PlSetUsyncL(u, 32);
    }
}
void norm_term(PlWork* u, const Gun& g) {
    PlMotMoveUpper(u);
    if (g.hold) {
        if (upper_ended(u)) re_aim(u, g);
        PlShotTurnSet(u, 6);
        PlMakeUpCHG_NU(u, 0, 0);
        u->act_clock -= u->mot_u.rate;
        if (u->act_clock > 0.0f) PlSyncShotMotion(u, 6, 0);
        else norm_leave(u);
        return;
    }
    PlShotTurnSet(u, 6);
    PlMakeUpCHG_NU(u, 0, 0);
    if (!upper_ended(u)) PlSyncShotMotion(u, 6, 0);
    else norm_leave(u);
}
// The aim pose relaxes by 0.8 a frame while the upper body hands back.
void norm_over(PlWork* u) {
    PlAdjustScale(u, gPow(0.8f, u->mot_u.rate), 0xff);
    PlMotMoveUpper(u);
    if (upper_ended(u)) hand_back(u, count(u));
}

void norm_mshl_main(PlWork* u) { norm_main(u, kMain); }
void norm_mshl_term(PlWork* u) { norm_term(u, kMain); }
void norm_sshl_main(PlWork* u) { norm_main(u, kSub); }
void norm_sshl_term(PlWork* u) { norm_term(u, kSub); }
using Phase = void (*)(PlWork*);
const Phase norm_mshl_jmp[] = {norm_init, norm_xchg, norm_base, norm_mshl_main, norm_mshl_term, norm_over};
const Phase norm_sshl_jmp[] = {norm_init, norm_xchg, norm_base, norm_sshl_main, norm_sshl_term, norm_over};

// ---- gun draws (lower slot 1, actions 3 and 4) -------------------------------------------------

void norm_mshlL_norm(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u) == 0) return;
    u->weapon_in_hand = 1;
    PlSetFWorkL(u, 0);
    u->act_flags &= u16(~0x2);
}
void norm_mshlL_jump(PlWork* u) {
    pl_common::drift(u);
    if (PlMotMoveAll(u) == 0) return;
    u->weapon_in_hand = 1;
    u->act_flags &= u16(~0x2);
    PlSetFallL(u);
    u->act_flags |= 0x1;
}

// ---- whole-body shots --------------------------------------------------------------------------

enum : u8 { kLInit, kLXchg, kLBase, kLMain, kLTerm };

// The ends of the turn shot (footwork) and the jump shot (the fall while
// airborne, footwork after a landing).
void turn_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetUsyncL(u, blend);
}
void jump_end(PlWork* u, s32 blend) {
    if (u->air_state) pl_common::to_fall(u, blend);
    else turn_end(u, blend);
}
void aim_from(PlWork* u) {
    lphase(u) = kLMain;
    const s32 r = PlShotMotCk(u, -1);
    shot_u(u, kAim + r, 8);
}
void body_main(PlWork* u, const Gun& g, void (*end)(PlWork*, s32)) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (!upper_ended(u)) {
        PlMakeUpCHG_NU(u, 0, 1);
        return;
    }
    lphase(u) = kLTerm;
    if (can_fire(u, g)) {
        request(u, g);
        u->act_timer = kMainHold;
        const s32 r = PlShotMotCk(u, -1);
        shot_u(u, g.fire + r, 0);
        PlMakeUpCHG_NU(u, 0, 0);
        pi_voice_set(&u->obj, 0);
    } else {
        click(u);
        end(u, 16);
    }
}
void body_term(PlWork* u, const Gun& g, void (*end)(PlWork*, s32)) {
    if (g.hold) {
        PlMotMoveUpper(u);
        if (upper_ended(u)) re_aim(u, g);
        PlMotMoveLower(u);
    } else {
        PlMotMoveAll(u);
    }
    PlMakeUpCHG_NU(u, 0, 0);
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer <= 0.0f) end(u, 32);
}

// The turning and the jumping shot share their draw and aim phases: on the
// ground the unit turns and runs on, in the air it turns and drifts.
void gun_turn(PlWork* u, bool air) {
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
}
// The draw: the gun comes to hand, then the aim.
void gun_xchg(PlWork* u, bool air) {
    gun_turn(u, air);
    if (air) pl_common::drift(u);
    else Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    u->weapon_in_hand = 1;
    aim_from(u);
    shot_l(u, MOT_GUN, air ? 23 : 0, 10);
}
// The aim; on the ground the legs take the stance of the weapon in hand.
void gun_base(PlWork* u, bool air) {
    gun_turn(u, air);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    aim_from(u);
    if (!air) shot_l(u, u->weapon_in_hand, 0, 10);
}

void turn_init(PlWork* u) {
    u->act_timer = 10.0f;
    u->gun_aim = 0;
    if (u->weapon_in_hand == 0) {
        lphase(u) = kLXchg;
        u->obj.speed = kDrawDrift;
        PlMotSetAll(u, MOT_SHOT, kDrawGround, 0, 0.0f);
    } else {
        lphase(u) = kLBase;
        shot_u(u, kAimTurn, 8);
        shot_l(u, u->weapon_in_hand, 1, 10);
    }
}
void turn_xchg(PlWork* u) { gun_xchg(u, false); }
void turn_base(PlWork* u) { gun_base(u, false); }
void turn_mshl_main(PlWork* u) { body_main(u, kMain, turn_end); }
void turn_mshl_term(PlWork* u) { body_term(u, kMain, turn_end); }
void turn_sshl_main(PlWork* u) { body_main(u, kSub, turn_end); }
void turn_sshl_term(PlWork* u) { body_term(u, kSub, turn_end); }
const Phase turn_mshl_jmp[] = {turn_init, turn_xchg, turn_base, turn_mshl_main, turn_mshl_term};
const Phase turn_sshl_jmp[] = {turn_init, turn_xchg, turn_base, turn_sshl_main, turn_sshl_term};

void jump_init(PlWork* u) {
    u->gun_aim = 0;
    if (u->weapon_in_hand == 0) {
        lphase(u) = kLXchg;
        u->act_timer = 10.0f;
        PlMotSetAll(u, MOT_SHOT, kDrawAir, 0, 0.0f);
    } else {
        lphase(u) = kLBase;
        shot_u(u, kAimTurn, 8);
        if (u->air_state) shot_l(u, MOT_COMMON, 6, 10);
    }
}
void jump_xchg(PlWork* u) { gun_xchg(u, true); }
void jump_base(PlWork* u) { gun_base(u, true); }
void jump_mshl_main(PlWork* u) { body_main(u, kMain, jump_end); }
void jump_mshl_term(PlWork* u) { body_term(u, kMain, jump_end); }
void jump_sshl_main(PlWork* u) { body_main(u, kSub, jump_end); }
void jump_sshl_term(PlWork* u) { body_term(u, kSub, jump_end); }
const Phase jump_mshl_jmp[] = {jump_init, jump_xchg, jump_base, jump_mshl_main, jump_mshl_term};
const Phase jump_sshl_jmp[] = {jump_init, jump_xchg, jump_base, jump_sshl_main, jump_sshl_term};

// The jump shot falls under gravity in every phase but the draw (which
// moves the unit itself); a landing stops it.
void jump_fall(PlWork* u) {
    if (lphase(u) == kLXchg || !u->air_state) return;
    Pl_RateXZ2(u, u->move_dir);
    if (PlLandCheck(u, 1)) pl_common::land_stop(u);
}

#define KX_UPPER(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kUpper, #name " phase", s8(u->act_u.phase), pl_level(table)); }
#define KX_LOWER(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table)); }
KX_UPPER(norm_mshl, norm_mshl_jmp)
KX_UPPER(norm_sshl, norm_sshl_jmp)
KX_LOWER(turn_mshl, turn_mshl_jmp)
KX_LOWER(turn_sshl, turn_sshl_jmp)
KX_LOWER(jump_mshl_phase, jump_mshl_jmp)
KX_LOWER(jump_sshl_phase, jump_sshl_jmp)
#undef KX_UPPER
#undef KX_LOWER
void jump_mshl(PlWork* u) {
    jump_fall(u);
    jump_mshl_phase(u);
}
void jump_sshl(PlWork* u) {
    jump_fall(u);
    jump_sshl_phase(u);
}

const Phase atck_mshlU_00_jmp[] = {norm_mshl, norm_mshl, norm_mshl, norm_mshlL_norm, norm_mshlL_jump};
const Phase atck_mshlL_00_jmp[] = {turn_mshl, turn_mshl, jump_mshl, norm_mshlL_norm, norm_mshlL_jump};
const Phase atck_sshlU_00_jmp[] = {norm_sshl, norm_sshl, norm_sshl, norm_mshlL_norm, norm_mshlL_jump};
const Phase atck_sshlL_00_jmp[] = {turn_sshl, turn_sshl, jump_sshl, norm_mshlL_norm, norm_mshlL_jump};

}  // namespace
}  // namespace pl0b

void pl0bU_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0bU_atck_mshl action", s8(u->act_u.action), pl_level(pl0b::atck_mshlU_00_jmp));
}
void pl0bL_atck_mshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0bL_atck_mshl action", s8(u->act_l.action), pl_level(pl0b::atck_mshlL_00_jmp));
}
void pl0bU_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kUpper, "pl0bU_atck_sshl action", s8(u->act_u.action), pl_level(pl0b::atck_sshlU_00_jmp));
}
void pl0bL_atck_sshl(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl0bL_atck_sshl action", s8(u->act_l.action), pl_level(pl0b::atck_sshlL_00_jmp));
}
