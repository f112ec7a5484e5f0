// The space transition checks (which command checks each act tries, in
// order), the command checks themselves, the returns to footwork and the
// per-frame upper and slow-motion checks shared with the ground frame.
#include "engine/trace.h"
#include "platform/log.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_init.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/camera.h"
#include "world/camera_work.h"


namespace {

// Decides, act by act, which command may take the lower body out of what it is doing. An entry of
// plcheckL_jmp runs its Cksp checks in order of priority and stops at the first that returns
// nonzero. A check tests the pad and unit state such as boost and the attack bits of act_flags,
// then starts an act through PlActSetL. Bit 0x002 blocks moving and rising, while 0x001 alone lets
// them through but still blocks steps and forward boosts. The SpSetFWork functions work the other
// way and bring a half back to act 0.
bool whole_attack(const PlWork* u) { return u->act_flags & 0x002; }
bool any_attack(const PlWork* u) { return u->act_flags & 0x003; }
u16 held(const PlWork* u) { return u->pad.held; }

}  // namespace

// ---- command checks -------------------------------------------------------------------------------

s32 Cksp_ToMove(PlWork* u) {
    if (whole_attack(u) || !(held(u) & kPadLeverBits)) return 0;
    return PlActSetL(u, 1);
}

s32 Cksp_MoveStop(PlWork* u) {
    if (whole_attack(u) || (held(u) & kPadLeverBits)) return 0;
    return PlActSetL(u, 3);
}

s32 Cksp_ToUp(PlWork* u) {
    if (!u->boost || u->atk_hold || whole_attack(u) || u->jump_block) return 0;
    // up_bgn clears jump_buf in its first step, which uses up the press.
    if (!(held(u) & kPadJump) || !u->jump_buf) return 0;
    return PlActSetL(u, 4);
}

s32 Cksp_ToBelow(PlWork* u) {
    if (!u->boost || u->atk_hold || whole_attack(u) || u->jump_block) return 0;
    // Cksp_ToUp ignores Down and would accept the same press, so every chain that has both tries
    // this check first.
    if (!(held(u) & kPadDown) || !(held(u) & kPadJump) || !u->jump_buf) return 0;
    return PlActSetL(u, 13);
}

namespace {
// The rise goes on while there is boost and jump is held. A whole-body attack keeps its act, yet
// the boost wait starts and 1 is returned all the same.
s32 rise_stop(PlWork* u, s32 act) {
    if (u->air_state != 1) return 0;
    if (u->boost && (held(u) & kPadJump)) return 0;
    if (!whole_attack(u)) PlActSetL(u, act);
    u->obj.boost_count = 0;
    u->boost_wait = u->boost_delay;
    return 1;
}
}  // namespace

s32 Cksp_UpStop(PlWork* u) { return rise_stop(u, 6); }
s32 Cksp_BelowStop(PlWork* u) { return rise_stop(u, 15); }

s32 Cksp_ToStep(PlWork* u) {
    if (any_attack(u) || u->atk_hold) return 0;
    // Lever bits 10 to 13 are lined up with the double-tap bits 20 to 23 of cmd, so a tapped
    // direction must still be held. The table's direction is shifted back by 10 and kept in
    // act_param as pad bits, which plspL_step_bgn and plspL_step read.
    const u32 lever = (held(u) & kPadLeverBits) >> 10;
    if (!(u->cmd & (lever << 20))) return 0;
    const s8 dir = step_dir_tbl[(u->cmd >> 20) & 0xf];
    // A contradictory double tap is refused, as on the ground.
    if (dir < 0) return 0;
    if (!PlActSetL(u, 7)) return 0;
    u->act_param = s16(dir << 10);
    u->cmd &= ~kCmdDblTap;
    return 1;
}

s32 Cksp_ToFBoost(PlWork* u) {
    if (!u->boost || u->atk_hold || any_attack(u)) return 0;
    const u32 lever = (held(u) & kPadLeverBits) >> 10;
    if (!(u->cmd & (lever << 28))) return 0;
    return PlActSetL(u, 10) ? 1 : 0;
}

s32 Cksp_ToFBoostEnd(PlWork* u) {
    if (any_attack(u)) return 0;
    // An empty boost ends it with the lever still held; otherwise the lever must be released and
    // dash_spent set.
    if (u->boost == 0) return PlActSetL(u, 12);
    if (held(u) & kPadLeverBits) return 0;
    if (!u->dash_spent) return 0;
    return PlActSetL(u, 12);
}

s32 Cksp_ToShoot(PlWork* u) {
    if (u->cfg.can_stance != 1 || (u->act_flags & 0x001)) return 0;
    if (!(u->pad.held & u->pad.prev & kPadStance)) return 0;
    return PlActSetL(u, 16);
}

s32 Cksp_EndShoot(PlWork* u) {
    if (any_attack(u) || (held(u) & kPadStance)) return 0;
    if (!PlActSetL(u, 18)) return 0;
    SetLockOnTarget(u);
    PlDamageInit_jmp[u->cfg.unit_type](u);
    return 1;
}

s32 Cksp_ShootLever(PlWork* u) {
    struct CameraWork& c = CameraWork[u->cfg.slot % kCameraWorkCount];
    s16& pitch = c.use.main.swing_speed;
    s16& yaw = c.use.main.goal_yaw;
    if (any_attack(u)) {
        pitch = yaw = 0;
        return 0;
    }
    const u16 h = held(u);
    // Each axis ramps on its own and drops to 0 when released: holding Up gives 0x80, 0x100, 0x180
    // and stays there, Left gives 0x100 and then 0x200.
    if (!(h & (kPadUp | kPadDown))) pitch = 0;
    if (!(h & (kPadLeft | kPadRight))) yaw = 0;
    if (h & kPadUp) pitch = s16(pitch + 0x80);
    else if (h & kPadDown) pitch = s16(pitch - 0x80);
    if (h & kPadLeft) yaw = s16(yaw + 0x100);
    else if (h & kPadRight) yaw = s16(yaw - 0x100);
    pitch = pitch > 0x180 ? 0x180 : pitch < -0x180 ? -0x180 : pitch;
    yaw = yaw > 0x200 ? 0x200 : yaw < -0x200 ? -0x200 : yaw;
    u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
    u->stance_cand_target = u->cand_target;
    u->stance_cand_hit = u->cand_hit;
    for (int i = 0; i < 4; i++) u->stance_cand_pos[i] = u->cand_pos[i];
    return 1;
}

// ---- returns to footwork ------------------------------------------------------------------------------

void SpSetFWorkU2(PlWork* u, s32 blend) {
    if (!u->upper_sync) {
        u->mot_u.mirror = u->mot_l.mirror;
        PlMotSetUpper(u, 0, 0, blend, 0.0f);
    }
    PlActSetU(u, 0);
    if (any_attack(u)) {
        // The choosers refuse new attacks while atk_hold is nonzero. A blend of 8 raises it to 9,
        // and a longer hold already running is kept.
        const s32 hold = blend + 1;
        if (u->atk_hold < hold) u->atk_hold = u8(hold);
    }
    SetLockOnTarget(u);
    u->upper_act = 0;
}

void SpSetFWorkU(PlWork* u) { SpSetFWorkU2(u, u->mot_l.blend); }

void SpSetFWorkL(PlWork* u, s32 blend) {
    u->obj.vec2[1] = u->obj.vec[1] = 0.0f;
    u->obj.speed = u->obj.accel = 0.0f;
    u->move_kind = 0;
    // 0x8e03 keeps the attack bits 0x003 and drops 0x004 to 0x100, among them the stance bit 0x020
    // and the backing bit 0x100.
    u->act_flags &= 0x8e03;
    u->match_roll = 0;
    CamModeSet(u, 1);
    SetLockOnTarget(u);
    PlMotSetLower(u, 0, 0, blend, 0.0f);
    PlActSetL(u, 0);
}

// ---- the lower checks by act ----------------------------------------------------------------------------

namespace space {
namespace {

using Check = s32 (*)(PlWork*);
// Tries the checks in order; the first that starts something ends the chain.
template <size_t N>
void chain(PlWork* u, const Check (&checks)[N]) {
    for (Check c : checks)
        if (c(u)) return;
}

void ckck_none(PlWork*) {}
void ckck_fwork(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToShoot, Cksp_ToBelow, Cksp_ToUp, Cksp_ToStep, Cksp_ToMove};
    chain(u, c);
}
void ckck_move_bgn(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToBelow, Cksp_ToUp, Cksp_ToStep, Cksp_MoveStop};
    chain(u, c);
}
void ckck_move(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToBelow, Cksp_ToUp, Cksp_MoveStop};
    chain(u, c);
}
void ckck_move_end(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToBelow, Cksp_ToUp, Cksp_ToStep, Cksp_ToMove};
    chain(u, c);
}
void ckck_up_bgn(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToFBoost};
    chain(u, c);
}
void ckck_up(PlWork* u) {
    if (Cksp_ToAttack(u) || Cksp_ToFBoost(u)) return;
    // up_main sets dash_spent when rise_param has run out, so letting go of jump early still gives
    // the shortest rise.
    if (u->dash_spent) Cksp_UpStop(u);
}
void ckck_up_end(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_ToFBoost, Cksp_ToBelow, Cksp_ToUp};
    chain(u, c);
}
void ckck_attack_only(PlWork* u) { Cksp_ToAttack(u); }
void ckck_f_bst(PlWork* u) {
    // An attack may cut in at once; the other exits wait until plspL_f_bst has set dash_spent.
    if (Cksp_ToAttack(u) || !u->dash_spent) return;
    if (any_attack(u)) {
        Cksp_ToFBoostEnd(u);
        return;
    }
    if (Cksp_ToBelow(u) || Cksp_ToUp(u)) return;
    Cksp_ToFBoostEnd(u);
}
void ckck_f_bst_end(PlWork* u) {
    if (Cksp_ToAttack(u)) return;
    if (any_attack(u)) {
        Cksp_ToFBoost(u);
        return;
    }
    if (Cksp_ToBelow(u) || Cksp_ToUp(u)) return;
    Cksp_ToFBoost(u);
}
void ckck_below(PlWork* u) {
    if (Cksp_ToAttack(u) || Cksp_ToFBoost(u)) return;
    if (u->dash_spent) Cksp_BelowStop(u);
}
void ckck_sht_bgn(PlWork* u) { Cksp_EndShoot(u); }
void ckck_sht(PlWork* u) {
    static const Check c[] = {Cksp_ToAttack, Cksp_EndShoot, Cksp_ShootLever};
    chain(u, c);
}

}  // namespace

#define N ckck_none
// Indexed by act number. The descent's start shares the checks of the rise's start, and acts 15
// and 23 share those of its end.
const PlActFn plcheckL_jmp[64] = {
    ckck_fwork,       ckck_move_bgn,    ckck_move,        ckck_move_end,    ckck_up_bgn,  ckck_up,   ckck_up_end,
    ckck_attack_only, ckck_attack_only, ckck_attack_only, ckck_attack_only, ckck_f_bst,   ckck_f_bst_end,
    ckck_up_bgn,      ckck_below,       ckck_up_end,      ckck_sht_bgn,     ckck_sht,     ckck_none,
    N, N, N, N, ckck_up_end, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,  // 19-43
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N,                           // 44-63
};
#undef N
}  // namespace space
