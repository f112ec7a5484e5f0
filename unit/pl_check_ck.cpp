// The single transition checks of a ground mech's lower body: each tests one
// kind of transition and starts the new act when it is due (1), or leaves
// the frame to the next check (0).
#include <cmath>

#include "unit/pl_floor.h"
#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "weapons/effects/effect.h"

// [double-tap bits 0 right, 1 left, 2 down, 3 up]: the step direction as
// lever bits of the same order; -1 a contradictory tap. A diagonal tap steps
// sideways.
const s8 step_dir_tbl[16] = {0, 1, 2, -1, 4, 1, 2, -1, 8, 1, 2, -1, -1, -1, -1, -1};

namespace {

// kFlagWater is the bit that pl_check_aqua keeps under the name kActWater; the two must stay
// equal.
constexpr u16 kFlagUpperAtk = 0x1, kFlagLowerAtk = 0x2, kFlagAtk = 0x3, kFlagWater = 0x200;

// An attack of the upper body alone does not count here, so the legs can still run, stop and jump
// under it.
bool lower_attack(const PlWork* u) { return (u->act_flags & kFlagLowerAtk) != 0; }
bool attack(const PlWork* u) { return (u->act_flags & kFlagAtk) != 0; }
bool under_water(const PlWork* u) { return (u->act_flags & kFlagWater) != 0; }
// Moves pad bits 10 to 13 down to bits 0 to 3, the order used by the taps in cmd and by
// step_dir_tbl.
u32 held_lever(const PlWork* u) { return (u->pad.held >> 10) & 15u; }
// A lever tap recorded in `cmd` at `shift` on a direction held now.
bool tap_on_held(const PlWork* u, s32 shift) { return ((u->cmd >> shift) & 15u & held_lever(u)) != 0; }

}  // namespace

s32 Ckpl_Ashimoto(PlWork* u) {
    ObjWork& o = u->obj;
    // A ride that is gone is let go before the floor is queried, as the query is handed this same
    // object.
    if (o.ride_flags && (!o.ride_obj || o.ride_obj->alive == 0)) {
        o.ride_flags = 0;
        o.ride_obj = nullptr;
    }
    o.pos[1] = PlGetFloorHit(&o, o.pos);
    const f32 d = o.pos[1] - o.old_pos[1];
    // With a step height of 4, a floor 3 lower is simply followed, while one 5 lower starts a
    // fall. The old height is put back so that the fall begins at the edge and not on the floor
    // below.
    if (d < -u->step_height) {
        o.pos[1] = o.old_pos[1];
        u->edge_fall_timer = 30;
        PlSetFallL(u);
        return 1;
    }
    if (d <= u->step_height) return 0;
    // A rise above the step height acts as a wall and undoes the whole move. A unit that did not
    // move sideways keeps the new height, as when the floor itself rose. Both return 0, so the
    // chain goes on.
    if (o.pos[0] != o.old_pos[0] || o.pos[2] != o.old_pos[2])
        for (s32 i = 0; i < 3; i++) o.pos[i] = o.old_pos[i];
    return 0;
}

s32 Ckpl_ToRun(PlWork* u) {
    if (lower_attack(u) || !(u->pad.held & kPadLeverBits)) return 0;
    PlCalcLeverDir(u, u->pad.held);
    return PlActSetL(u, 1);
}

s32 Ckpl_RunStop(PlWork* u) {
    if (lower_attack(u) || (u->pad.held & kPadLeverBits)) return 0;
    return PlActSetL(u, 3);
}

s32 Ckpl_ToJump(PlWork* u) {
    if (lower_attack(u) || u->jump_block) return 0;
    if ((u->pad.held & kPadJump) && u->jump_buf) return PlActSetL(u, 5);
    return 0;
}

s32 Ckpl_ToAirDash(PlWork* u) {
    if (u->boost <= 0 || u->atk_hold || attack(u)) return 0;
    if (under_water(u) && u->cfg.aqua_type == 2) return 0;
    if (!tap_on_held(u, 28)) return 0;
    // The direction is taken over only after the act has been accepted, so a refused dash leaves
    // the old one alone.
    if (!PlActSetL(u, 19)) return 0;
    PlCalcLeverDir(u, u->pad.held);
    return 1;
}

s32 Ckpl_ToAirDashEnd(PlWork* u) {
    if (u->cfg.unit_type == 0x12 && (u->act_flags & kFlagUpperAtk)) return 0;
    if (lower_attack(u)) return 0;
    // With boost left, the dash goes on while the lever is held or until its time is spent and the
    // lever released. With the boost empty it ends at once.
    if (u->boost > 0) {
        if (u->pad.held & kPadLeverBits) return 0;
        if (!u->dash_spent) return 0;
    }
    return PlActSetL(u, 21);
}

// The direction is looked up before the act changes: a contradictory double
// tap (left and right together) starts no step at all.
s32 Ckpl_ToStep(PlWork* u) {
    if (attack(u) || u->atk_hold || !tap_on_held(u, 20)) return 0;
    // Up and right together (9) give 1, a step to the right; left and right together (3) give -1
    // and are turned away below.
    const s32 dir = step_dir_tbl[(u->cmd >> 20) & 15u];
    if (dir <= 0) return 0;
    if (!PlActSetL(u, 16)) return 0;
    const u16 b = u16(dir << 10);
    // Rounds to the nearest quarter turn: 0x3000 becomes 0x4000 and 0x1000 becomes 0.
    if (PlCalcLeverDir(u, b)) u->target_octant = (u->target_dir + 0x2000) & 0xc000;
    u->act_param = s16(b);
    // The tap is used up, or it could start a second step as soon as this one is over.
    u->cmd &= ~kCmdDblTap;
    return 1;
}

s32 Ckpl_BoostOff(PlWork* u) {
    if (u->air_state != 1) return 0;
    if (u->boost > 0 && (u->pad.held & kPadJump)) return 0;
    // During a lower-body attack the act stays, but the boost is cut all the same and the frame
    // counts as taken.
    if (!lower_attack(u)) PlActSetL(u, 7);
    u->obj.boost_count = 0;
    u->boost_wait = u->boost_delay;
    return 1;
}

s32 Ckpl_BoostOn(PlWork* u) {
    if (u->boost <= 0 || u->atk_hold || lower_attack(u)) return 0;
    // Needs a fresh press, so a jump button held through the dash does not start a reboost;
    // Ckpl_BoostNew, used in the falls, accepts a held one.
    return (u->pad.press & kPadJump) ? PlActSetL(u, 9) : 0;
}

s32 Ckpl_BoostNew(PlWork* u) {
    if (u->boost <= 0 || u->atk_hold || lower_attack(u)) return 0;
    return (u->pad.held & kPadJump) ? PlActSetL(u, 9) : 0;
}

s32 Ckpl_ToShoot(PlWork* u) {
    if (u->cfg.can_stance != 1 || (u->act_flags & kFlagUpperAtk)) return 0;
    // The button must be down for two frames running, so a one-frame touch does not enter the
    // stance.
    if ((u->pad.held & kPadStance) && (u->pad.prev & kPadStance)) return PlActSetL(u, 10);
    return 0;
}

s32 Ckpl_EndShoot(PlWork* u) {
    if (attack(u) || (u->pad.held & kPadStance)) return 0;
    if (!PlActSetL(u, 12)) return 0;
    SetLockOnTarget(u);
    PlDamageInit_jmp[u->cfg.unit_type % kMechTypes](u);
    return 1;
}

s32 Ckpl_TouchDown2(PlWork* u) {
    // Space has no floor: the mech families that run in both worlds never
    // land there (a floor height of 0 would snap a unit below it up to 0).
    // The Brontar kinds keep their own rule.
    if (u->in_space && unit_is_mech(u->cfg.unit_type)) return 0;
    ObjWork& o = u->obj;
    s32 slope = 0;
    f32 floor_y = 0.0f;
    // Without a floor result the ground is taken as level at height 0.
    if (GetFloorAngle2(o.pos, &slope, &floor_y, &o) == -1) {
        floor_y = 0.0f;
        slope = 0;
    }
    if (o.pos[1] > floor_y) return 0;
    f32 n[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    GetFloorVec(&o, o.pos, n);
    gUnitVector(n);
    const f32 mv[3] = {o.pos[0] - o.old_pos[0], o.pos[1] - o.old_pos[1], o.pos[2] - o.old_pos[2]};
    const f32 len = std::sqrt(mv[0] * mv[0] + mv[1] * mv[1] + mv[2] * mv[2]);
    // A unit moving away from the surface is taking off and must not land; the length test lets
    // one that hardly moved land regardless of direction.
    if (len >= 0.001f && mv[0] * n[0] + mv[1] * n[1] + mv[2] * n[2] > 0.0f) return 0;
    const s32 limit = u->edge_fall_timer ? u->land_ang2 : u->land_ang;
    // A slope at or over the limit does not hold the unit, unless it touches a building or a wall,
    // where it lands at any angle.
    if (slope < limit || (o.contact & (kContactBuilding | kContactWall))) {
        o.pos[1] = floor_y;
        return 1;
    }
    // The height gap times the cosine is the distance to the slope along its normal: a gap of 2 on
    // a 60 degree slope pushes by 1. The unit then slides on, still airborne.
    const f32 push = (floor_y - o.pos[1]) * gCos(slope);
    for (s32 i = 0; i < 3; i++) o.pos[i] += n[i] * push;
    o.accel = 0.0f;
    o.speed *= 0.9f;
    o.vec[1] *= 0.9f;
    return 0;
}

s32 Ckpl_TouchDown(PlWork* u) {
    if (!Ckpl_TouchDown2(u)) return 0;
    ObjWork& o = u->obj;
    // Unlike Ckpl_TouchDown2, which only corrects the position and reports, this ends the flight:
    // motion, boost and air state are cleared before act 8 starts.
    o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
    u->move_kind = 8;
    u->act_flags &= ~0x8;
    o.boost_count = 0;
    o.boost_mask = 4;
    u->air_dash = 0;
    u->air_state = 0;
    u->move_dir = o.ang[1];
    o.turn[1] = 0;
    u->target_octant = u->target_dir = 0;
    PlSmokeSet(u, o.pos);
    PlActSetL(u, 8);
    PlMotSetLower(u, MOT_COMMON, 11, 0, 0.0f);
    if (u->cfg.unit_type != 0x12) {
        if (!under_water(u) && WaterInCheck(o.pos)) CpSnd_comn_se(&o, 30);
        CpSnd_pl_vo(&o, 11);
    }
    return 1;
}

s32 Ckpl_ToAquaMove(PlWork* u) {
    if (u->cfg.aqua_type != 2 || u->boost <= 0 || !under_water(u)) return 0;
    if (attack(u) || u->atk_hold || !tap_on_held(u, 20)) return 0;
    if (!PlActSetL(u, 26)) return 0;
    u->cmd &= ~kCmdDblTap;
    return 1;
}

s32 Ckpl_AquaMoveStop(PlWork* u) {
    // Tested before the attack, so leaving the water ends the swim even in the middle of one.
    if (!under_water(u)) return PlActSetL(u, 28);
    if (attack(u)) return 0;
    if (u->boost <= 0) return PlActSetL(u, 28);
    if (u->pad.held & (kPadLeverBits | kPadJump)) return 0;
    return PlActSetL(u, 28);
}

s32 Ckpl_ShootLever(PlWork* u) {
    struct CameraWork& c = ::CameraWork[u->cfg.slot % 5];
    CamMainUse& m = c.use.main;
    if (attack(u)) {
        // Dropping the rates makes the aim start again from rest after the attack.
        m.aim_pitch_rate = m.aim_yaw_rate = 0;
        return 0;
    }
    const u16 h = u->pad.held;
    if (!(h & (kPadUp | kPadDown))) m.aim_pitch_rate = 0;
    if (!(h & (kPadLeft | kPadRight))) m.aim_yaw_rate = 0;
    s32 pr = m.aim_pitch_rate, yr = m.aim_yaw_rate;
    // The turn builds up while the lever is held: pitch reaches its limit of 0x60 in three frames,
    // yaw its 0x80 in two. Releasing an axis stops it at once, but reversing first works off the
    // old rate.
    if (h & kPadUp) pr += 0x20;
    else if (h & kPadDown) pr -= 0x20;
    if (h & kPadLeft) yr += 0x40;
    else if (h & kPadRight) yr -= 0x40;
    pr = pr > 0x60 ? 0x60 : pr < -0x60 ? -0x60 : pr;
    yr = yr > 0x80 ? 0x80 : yr < -0x80 ? -0x80 : yr;
    m.aim_pitch_rate = s16(pr);
    m.aim_yaw_rate = s16(yr);
    s32 pitch = c.pitch + pr;
    pitch = pitch > 0x1800 ? 0x1800 : pitch < -0x1800 ? -0x1800 : pitch;
    c.pitch = s16(pitch);
    c.yaw = s16(c.yaw + yr);
    // The cast wraps the angle between view and body into half a turn either way. Up to 0x400 the
    // body is left alone; beyond it only the excess is asked for, so 0x500 gives 0x100.
    const s32 d = s16(c.yaw + 0x8000 - u->obj.ang[1]);
    if (d > 0x400) u->target_dir = d - 0x400;
    else if (d < -0x400) u->target_dir = d + 0x400;
    u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
    u->stance_cand_target = u->cand_target;
    u->stance_cand_hit = u->cand_hit;
    for (s32 i = 0; i < 4; i++) u->stance_cand_pos[i] = u->cand_pos[i];
    return 1;
}
