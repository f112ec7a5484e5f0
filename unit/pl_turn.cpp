// The movement integrators and the turning routines.
#include "unit/pl_turn.h"

#include <cmath>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "battle/game_setup.h"

namespace {

// The cosine of the floor's pitch along the movement yaw (1 on flat ground).
f32 slope_factor(PlWork* u, s32 yaw) {
    ObjWork& o = u->obj;
    f32 n[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    GetFloorVec(&o, o.pos, n);
    gPushUnitMatrix();
    gRotateAZ(o.ang[2]);
    gRotateAY(yaw);
    gRotateAX(o.ang[0]);
    f32 m[4][4];
    gGetMatrix(m);
    gPopMatrix(1);
    // The floor normal is projected on the turned frame's up and forward axes: parts 0.8 and 0.6
    // give a factor of 0.8. Nudging a zero z keeps the root above zero even when y is zero.
    const f32 y = n[0] * m[1][0] + n[1] * m[1][1] + n[2] * m[1][2];
    f32 z = n[0] * m[2][0] + n[1] * m[2][1] + n[2] * m[2][2];
    if (z == 0.0f) z = 0.0001f;
    return y / std::sqrt(y * y + z * z);
}

void ground(PlWork* u, s32 yaw, f32 rate, f32 speed, bool accelerate) {
    ObjWork& o = u->obj;
    const f32 f = slope_factor(u, yaw);
    const f32 dx = rate * speed * f * gSin(yaw), dz = rate * speed * f * gCos(yaw);
    // The displacement above already used the old speed, so this acceleration first shows in the
    // next call.
    if (accelerate) o.speed += o.accel;
    const f32 old[3] = {o.pos[0], o.pos[1], o.pos[2]};
    o.pos[0] += dx;
    o.pos[2] += dz;
    o.pos[1] = PlGetFloorHit(&o, o.pos);
    // With a step_height of 2, a drop of 3 keeps the new X and Z at the old height, a rise of 3
    // undoes the whole move, and anything from -2 to 2 follows the floor.
    const f32 d = o.pos[1] - old[1];
    if (d < -u->step_height) {
        o.pos[1] = old[1];
    } else if (d > u->step_height) {
        for (s32 i = 0; i < 3; i++) o.pos[i] = old[i];
    }
}

// Position advances with the old speeds and passes the ceiling check before acceleration and
// gravity are added for the next call.
void air(PlWork* u, s32 yaw, f32 rate, f32 vertical) {
    ObjWork& o = u->obj;
    o.pos[0] += rate * o.speed * gSin(yaw);
    o.pos[1] += rate * o.vec[1];
    o.pos[2] += rate * o.speed * gCos(yaw);
    PlStageCeilCheck(u);
    o.speed += o.accel * rate;
    o.vec[1] += rate * vertical;
}

// Column c of the type's turn rates.
s32 turn_rate(const PlWork* u, s32 c) {
    // Types past the table use row 0. The unsigned cast on the next line sends a negative column
    // to column 0 as well.
    const u32 t = u->cfg.unit_type < 0x2b ? u->cfg.unit_type : 0;
    return PlAtckMoveY[t][u32(c) < 5 ? c : 0];
}

}  // namespace

void Pl_RateXZ(PlWork* u, s32 yaw) { ground(u, yaw, u->mot_l.rate, u->obj.speed, true); }
void Pl_mvRateXZ(PlWork* u, s32 yaw) { ground(u, yaw, u->time_rate, u->obj.speed, true); }
void Pl_rateRateXZ(PlWork* u, s32 yaw, f32 speed) { ground(u, yaw, u->mot_l.rate, speed, false); }
void Pl_RateXZ2(PlWork* u, s32 yaw) { air(u, yaw, u->mot_l.rate, u->gravity); }
void Pl_mvRateXZ2(PlWork* u, s32 yaw) { air(u, yaw, u->time_rate, u->gravity); }
void Pl_RateXZ3(PlWork* u, s32 yaw, f32 g) { air(u, yaw, u->mot_l.rate, u->gravity * g); }
void Pl_mvRateXZ3(PlWork* u, s32 yaw, f32 g) { air(u, yaw, u->time_rate, u->gravity * g); }
void Pl_RateXYZ(PlWork* u, s32 yaw) { air(u, yaw, u->mot_l.rate, u->obj.vec2[1]); }

// Here yaw is relative to the facing, unlike in the other movers, and neither floor nor ceiling is
// tested.
void Pl_SlideXZ(PlWork* u, s32 yaw, f32 d) {
    const f32 r = u->mot_l.rate;
    u->obj.pos[0] += r * d * gSin(u->obj.ang[1] + yaw);
    u->obj.pos[2] += r * d * gCos(u->obj.ang[1] + yaw);
}

f32 CalcDistanceXZ(const ObjWork* o, const f32* p) {
    const f32 dx = o->pos[0] - p[0], dz = o->pos[2] - p[2];
    return std::sqrt(dx * dx + dz * dz);
}

void Pl_BoostUse(PlWork* u, s32 kind) {
    if (Sys2->game_kind == 4 && net_boost_flag) return;
    // In water, aqua type 2 pays only in move kinds 13 to 15.
    if (u->cfg.aqua_type == 2 && (u->act_flags & 0x200) && (u->move_kind < 13 || u->move_kind > 15)) return;
    if (u->boost <= 0) return;
    const s32 b = u->boost - u->boost_cost[u32(kind) < 5 ? kind : 0];
    u->boost = s16(b > 0 ? b : 0);
}

s32 PlAquaFloat(PlWork* u) {
    if (!(u->pad.held & kPadJump)) return 0;
    u->obj.vec[1] = u->aqua_float_speed;
    return 1;
}

void Roll_y_dist(PlWork* u, s8 i) {
    // Each call takes a share of the remaining angle, so the turn slows toward its goal: at 0.25
    // and a time_rate of 1, 1000 turns 250 and leaves 750. Truncation makes the step 0 once 3 or
    // less remain.
    s32 step = s32(f32(u->target_dir) * u->roll_speed[u32(i) < 3 ? i : 0] * u->time_rate);
    if (u->act_flags & 0x1) step = s32(f32(step) * 0.2f);
    u->obj.turn[1] = step;
    u->obj.ang[1] = (u->obj.ang[1] + step) & 0xffff;
    u->target_dir -= step;
}

void DirAddInit(PlWork* u, s32 n) {
    if (n == 0) return;
    // The goal heading is stored because the division truncates; DirAddMove ends by snapping to
    // it.
    u->move_dir = (u->obj.ang[1] + u->target_dir) & 0xffff;
    u->obj.turn[1] = u->target_dir / n;
}

void DirAddInit2(PlWork* u, s32 n) {
    if (n != 0) u->obj.turn[1] = u->target_dir / n;
}

s32 DirAddMove(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.turn[1] == 0) {
        u->target_dir = 0;
        o.ang[1] = u->move_dir;
        return 1;
    }
    o.ang[1] = s32(f32(o.ang[1]) + f32(o.turn[1]) * u->time_rate);
    u->target_dir = s32(f32(u->target_dir) - f32(o.turn[1]) * u->time_rate);
    // The turn ends once one step or less remains: 1000 with n = 4 steps by 250 and, at time_rate
    // 1, snaps to the goal in the third call.
    if (std::abs(u->target_dir) > std::abs(o.turn[1])) return 0;
    o.ang[1] = u->move_dir;
    o.turn[1] = 0;
    return 1;
}

s32 DirAddMove2(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.turn[1] == 0) {
        u->target_dir = 0;
        return 1;
    }
    o.ang[1] = s32(f32(o.ang[1]) + f32(o.turn[1]) * u->time_rate);
    u->target_dir = s32(f32(u->target_dir) - f32(o.turn[1]) * u->time_rate);
    // The same end test, but with no stored goal the heading stays where the last step left it.
    if (std::abs(u->target_dir) > std::abs(o.turn[1])) return 0;
    o.turn[1] = 0;
    return 1;
}

s32 PlMoveDirY(PlWork* u, s32 sel) {
    ObjWork& o = u->obj;
    s32 r = turn_rate(u, sel & 0x7f);
    if (u->target_dir < 0) r = -r;
    const s32 s = s32(f32(r) * u->mot_l.rate);
    // Bit 0x80 turns only move_dir and leaves the facing alone; the low seven bits choose the
    // column.
    const bool keep = (sel & 0x80) != 0;
    if (std::abs(u->target_dir) <= std::abs(s)) {
        u->move_dir = o.ang[1] + u->target_dir;
        u->target_dir = 0;
        if (!keep) o.ang[1] = u->move_dir;
        return 1;
    }
    u->move_dir = s32(f32(o.ang[1]) + f32(r) * u->mot_l.rate);
    u->target_dir = s32(f32(u->target_dir) - f32(r) * u->mot_l.rate);
    if (!keep) o.ang[1] = u->move_dir;
    return 0;
}

// Turns the facing but not move_dir, so a unit in flight keeps its course while it turns.
s32 PlJumpDirY(PlWork* u, s32 sel) {
    ObjWork& o = u->obj;
    s32 r = turn_rate(u, sel & 0x7f);
    if (u->target_dir < 0) r = -r;
    const s32 s = s32(f32(r) * u->mot_l.rate);
    if (std::abs(u->target_dir) <= std::abs(s)) {
        o.ang[1] += u->target_dir;
        u->target_dir = 0;
        return 1;
    }
    o.ang[1] = s32(f32(o.ang[1]) + f32(r) * u->mot_l.rate);
    u->target_dir = s32(f32(u->target_dir) - f32(r) * u->mot_l.rate);
    return 0;
}
