// The common space actions of both body halves: footwork, move, rise and
// descent, step, forward boost, the shooting stance and the entries of the
// damage and death actions. The action byte of a half's action word counts
// the handler's steps, its phase byte is a second counter, its fourth byte
// the lean of the move.
#include <cmath>

#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/ground/pl11.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_init.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_common.h"
#include "unit/sp_die.h"
#include "unit/sp_move.h"
#include "unit/sp_aim.h"
#include "unit/space/sp04.h"
#include "unit/space/sp11.h"
#include "world/camera.h"

// Runs the movement acts of a space unit frame by frame; PlspL_jmp_tbl and PlspU_jmp_tbl give each
// act number a handler for the lower and the upper half. The lower handlers steer the body, set
// the speeds and move the unit, while the upper ones keep their half's motions in step. Set-up is
// done while the action byte is 0, and a lower act is left through PlActSetL or a return to
// footwork. In a rise or descent the velocity has two parts, obj.speed along move_vec and
// obj.vec[1] along move_vec2.
const s8 plsp_move_parm[kMechTypes][12] = {
#define R {2, 11, 31, 9, 20, 28, 36, 44, 52, 44, 36, 28}
    R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R,
#undef R
};
// Columns as the handlers read them: the wait before the end motion, the braking frames, then the
// blends into motions 2, 3 and 4 and back to 0. Type 0x00 waits 40 frames and brakes over 60 + 1.
const s8 plsp_up_parm[kMechTypes][6] = {
    {40, 60, 5, 5, 5, 5},   {40, 60, 5, 5, 5, 5},   {40, 60, 5, 5, 5, 5},   {40, 60, 5, 5, 5, 5},
    {40, 60, 5, 5, 5, 5},   {40, 60, 5, 5, 5, 5},   {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20},
    {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20},
    {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20},
    {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20}, {20, 60, 5, 10, 20, 20},
    {20, 60, 5, 10, 20, 20},
};

namespace {

// One quadrant entry of the step table: blends, braking frames, hold frames, speed.
struct StepRow {
    // burst_blend leads into motions 7 to 10, end_blend into 15 to 18 and stand_blend back to
    // motion 0. hold_min frames pass in any case, and hold_max ends the step even with the lever
    // still held.
    s8 burst_blend, end_blend, stand_blend, brake, hold_min, hold_max;
    f32 speed;
};
constexpr StepRow row(s8 a, s8 b, s8 c, s8 d, s8 e, s8 f, f32 s) { return {a, b, c, d, e, f, s}; }
struct StepType {
    StepRow q[4];
};
// Quadrants run ahead, +X, behind, -X, so entry 2 alone takes the second speed.
constexpr StepType same(StepRow r, f32 behind) {
    StepRow b = r;
    b.speed = behind;
    return {{r, r, b, r}};
}

}  // namespace


namespace {

// Types 0x08 and 0x11 are written out because more than the backward speed differs: 0x08 holds a
// backward step for 8 to 16 frames instead of 12 to 20, and 0x11 goes sideways at 1.0417 instead
// of 1.4.
constexpr StepType kStep[kMechTypes] = {
    same(row(0, 8, 8, 13, 3, 21, 1.5f), 1.42f),    same(row(2, 8, 8, 13, 5, 18, 1.34f), 1.2f),
    same(row(0, 8, 8, 13, 3, 26, 1.35f), 1.21f),   same(row(0, 12, 5, 13, 6, 9, 1.28f), 1.12f),
    same(row(0, 12, 5, 13, 6, 9, 1.31f), 1.21f),   same(row(0, 12, 5, 13, 6, 9, 1.47f), 1.4f),
    same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),  same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
    {{row(4, 8, 8, 12, 12, 20, 1.57f), row(4, 8, 8, 12, 12, 20, 1.57f), row(4, 8, 8, 12, 8, 16, 1.57f),
      row(4, 8, 8, 12, 12, 20, 1.57f)}},
    same(row(0, 5, 5, 10, 5, 20, 1.38f), 1.26f),   same(row(0, 5, 5, 10, 5, 20, 1.43f), 1.31f),
    same(row(2, 5, 8, 13, 15, 25, 1.47f), 1.45f),  same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
    same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),  same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
    same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),  same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
    {{row(8, 13, 11, 12, 10, 20, 1.4f), row(8, 13, 11, 12, 10, 20, 1.0417f), row(8, 13, 11, 12, 10, 20, 1.4f),
      row(8, 13, 11, 12, 10, 20, 1.0417f)}},
    same(row(3, 6, 4, 10, 17, 50, 1.48f), 1.48f),  same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
    same(row(6, 13, 11, 12, 20, 60, 1.3f), 1.3f),
};

const StepRow& step_row(const PlWork* u, s32 quadrant) { return kStep[u->cfg.unit_type].q[quadrant & 3]; }

}  // namespace

// Indexed by the lever's octant from the unit's front and doubled by both halves: a boost straight
// ahead is prepared for 16 frames, one straight behind for 24, as the body has farther to turn.
const u8 plsp_f_bst_wait[8] = {8, 9, 10, 11, 12, 11, 10, 9};
// Blends into motions 5, 6 and 0, then the braking frames and the hold of the end motion.
// plspL_f_bst_end divides by the braking frames, so they must not be 0.
const s8 plsp_f_bst_hokan[kMechTypes][5] = {
    {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6},
    {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {3, 13, 11, 30, 6},
    {3, 13, 11, 30, 6}, {1, 1, 11, 30, 6},  {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6},
    {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {5, 13, 11, 30, 6}, {0, 18, 16, 40, 6}, {5, 13, 11, 30, 6},
    {5, 13, 11, 30, 6},
};
const s8 plsp_sht_hokan[kMechTypes][2] = {
    {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12},
    {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12}, {28, 12},
};
const s16 PlRollSpdToNice[kMechTypes] = {0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800,
                                         0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800, 0x800};
const f32 vec_dir_tbl[8][4] = {{0, 0, 1, 0},  {1, 0, 1, 0},   {1, 0, 0, 0},  {1, 0, -1, 0},
                               {0, 0, -1, 0}, {-1, 0, -1, 0}, {-1, 0, 0, 0}, {-1, 0, 1, 0}};

namespace {

ObjWork& obj(PlWork* u) { return u->obj; }
f32& speed_y(PlWork* u) { return u->obj.vec[1]; }
f32& accel_y(PlWork* u) { return u->obj.vec2[1]; }
u8& stepU(PlWork* u) { return u->act_u.action; }
u8& stepL(PlWork* u) { return u->act_l.action; }
void thrust(PlWork* u, s8 nozzle, s8 swivel, s8 nozzle2) {
    u->obj.boost_mask = nozzle;
    u->obj.boost_dir = swivel;
    u->obj.boost_big = nozzle2;
}
s32 octant(const PlWork* u) { return (u->target_octant >> 13) & 7; }
const f32* cam_up(const PlWork* u) { return sp_cam_mtx(u)[1]; }
const f32* cam_front(const PlWork* u) { return sp_cam_mtx(u)[2]; }
f32 length3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A world vector in the camera's frame and back.
void cam_local(const PlWork* u, const f32* v, f32* out) {
    // The result is collected in r first, so out may be the same array as v, as it is in
    // flat_front.
    const f32(*m)[4] = sp_cam_mtx(u);
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[i][0] + v[1] * m[i][1] + v[2] * m[i][2];
    for (int i = 0; i < 3; i++) out[i] = r[i];
}
void cam_world(const PlWork* u, const f32* v, f32* out) {
    const f32(*m)[4] = sp_cam_mtx(u);
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    for (int i = 0; i < 3; i++) out[i] = r[i];
}
// The unit's front flattened into the camera's horizontal plane (negated
// when backing); false when nothing remains.
bool flat_front(const PlWork* u, bool back, f32* out) {
    // On false out is not written, so plspL_move keeps its last move_vec when the front lies
    // exactly along the camera's up.
    f32 f[3] = {u->base_mat[2][0], u->base_mat[2][1], u->base_mat[2][2]};
    if (back) f[0] = -f[0], f[1] = -f[1], f[2] = -f[2];
    cam_local(u, f, f);
    f[1] = 0.0f;
    if (f[0] == 0.0f && f[2] == 0.0f) return false;
    cam_world(u, f, out);
    return true;
}
// A camera-frame vector turned about the camera's up by angle (positive toward +X).
void cam_turn(const PlWork* u, const f32* world_in, s32 angle, f32* out) {
    f32 v[3];
    cam_local(u, world_in, v);
    const f32 c = gCos(angle), s = gSin(angle);
    // With an angle of 0x4000 the camera's front (0, 0, 1) becomes (1, 0, 0).
    const f32 x = v[0] * c + v[2] * s, z = -v[0] * s + v[2] * c;
    v[0] = x;
    v[2] = z;
    cam_world(u, v, out);
}
void unit_vec(f32* v) {
    const f32 l = length3(v);
    if (l > 0.0f)
        for (int i = 0; i < 3; i++) v[i] /= l;
}

// ---- footwork ----------------------------------------------------------------------------------------

void plspU_footwork(PlWork* u) {
    PlMotMoveUpper(u);
    if (u->mot_u.blend == 0) SetLockOnTarget(u);
}

void plspL_footwork(PlWork* u) {
    if (stepL(u) == 0 && u->mot_l.blend == 0) {
        stepL(u) = 1;
        thrust(u, 4, 0, 0);
    }
    PlMotMoveLower(u);
    if (u->mot_l.blend == 0) u->air_state = 0;
}

// ---- move ----------------------------------------------------------------------------------------------

void plspU_move_bgn(PlWork* u) {
    if (stepU(u) == 0) {
        stepU(u) = 1;
        if (!u->upper_sync) {
            u->mot_u.mirror = u->mot_l.mirror;
            // Bit 0x100 is set in the first step of plspL_move_bgn, so this picks the same motion
            // as the lower half only if the lower handler has already run.
            PlMotSetUpper(u, 0, (u->act_flags & 0x100) ? 22 : 1, plsp_move_parm[u->cfg.unit_type][1], 0.0f);
        }
        return;
    }
    PlMotMoveUpper(u);
}

void plspL_move_bgn(PlWork* u) {
    // The row holds the frames before travel starts, the blends into the start, end and footwork
    // motions, and from entry 4 the turning frames by octant. The end blend is also the braking
    // time in plspL_move_end.
    const s8* row = plsp_move_parm[u->cfg.unit_type];
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->move_kind = 1;
        u->air_state = 0;
        u->act_flags = u16((u->act_flags & ~0x0c8) | 0x004);
        obj(u).boost_count = 0;
        thrust(u, 7, 0x10, 0);
        PlCalcLeverDir(u, u->pad.held);
        const s32 oct = octant(u);
        const f32* lv = u->lever_vec;
        // With drive_kind 2 a lever in the three rear octants makes the unit back up: move_vec
        // follows the lever while move_vec2, the facing, is its opposite. Bit 0x100 carries this
        // choice to the later handlers until plspL_move_end clears it.
        if (u->cfg.drive_kind == 2 && oct >= 3 && oct <= 5) {
            for (int i = 0; i < 3; i++) {
                u->move_vec[i] = lv[i];
                u->move_vec2[i] = -lv[i];
            }
            u->act_flags |= 0x100;
        } else {
            for (int i = 0; i < 3; i++) u->move_vec[i] = u->move_vec2[i] = lv[i];
        }
        u->act_timer = row[0];
        u->act_timer2 = row[4 + oct];
        // The turn is spread evenly: octant 2 gives 36 frames, so a target_dir of 0x4000 turns 455
        // units a frame. The 1 added afterwards leaves a spare frame.
        u->bgn_turn_step = s16(s32(f32(u->target_dir) / u->act_timer2));
        u->act_timer2 += 1.0f;
        accel_y(u) = speed_y(u) = 0.0f;
        // Half of run_speed comes at once, the other half is spread over act_timer2 frames.
        obj(u).speed = u->run_speed / 2.0f;
        obj(u).accel = u->run_speed / u->act_timer2 / 2.0f;
        u->act_work3 = atck_turn_rate[oct];
        PlMotSetLower(u, 0, (u->act_flags & 0x100) ? 22 : 1, row[1], 0.0f);
        return;
    }
    obj(u).boost_count = 2;
    // During an upper-body attack time_rate is scaled down or up by act_work3 for this call.
    // act_timer2 counts with the scaled rate too, so a slower turn gets more calls to finish in.
    // The true rate must be back before returning.
    const f32 keep = u->time_rate;
    if (u->act_flags & 0x001) u->time_rate *= u->act_work3;
    SpPlTurnToVectorCamYAng(u, u->move_vec2, s32(f32(u->bgn_turn_step) * u->time_rate));
    PlMotMoveLower(u);
    if (u->mot_l.elapsed >= u->act_timer) {
        Sp_mvRate(u, u->move_vec);
        if (obj(u).speed > u->run_speed) {
            obj(u).speed = u->run_speed;
            obj(u).accel = 0.0f;
        }
    }
    u->act_timer2 -= u->time_rate;
    u->time_rate = keep;
    if (u->act_timer2 <= 0.0f) PlActSetL(u, 2);
}

// The lean of the move: 0 straight, 1 to +X, 2 to -X; the motion changes
// with it (1, 19, 20; backing 22, 23, 24).
void lean(PlWork* u, s8& state, bool upper) {
    const f32(*m)[4] = u->base_mat;
    const f32* v = u->lever_vec;
    const f32 x = v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2];
    const f32 y = v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2];
    const f32 z = v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2];
    const s32 yaw = s16(gArcTan2(x, z));
    const s32 pitch = s16(gArcTan2(y, std::sqrt(x * x + z * z)));
    // Angles are 0x10000 to a turn, so 0x2000 is 45 degrees: a straight body starts to lean when
    // the lever is farther than that to one side and no higher than that above the body's plane.
    const bool high = pitch > 0x2000;
    const s32 side = yaw > 0x2000 ? 1 : yaw < -0x2000 ? 2 : 0;
    const bool back = u->act_flags & 0x100;
    const s32 motion[3] = {back ? 22 : 1, back ? 23 : 19, back ? 24 : 20};
    s32 to = state, blend = 0;
    // The blend depends on the change: 20 into a lean, 30 across from one side to the other, 40
    // back to straight. An unknown state also goes back to straight.
    switch (state) {
    case 0:
        if (!high && side) to = side, blend = 20;
        break;
    case 1:
        if (high || side == 0) to = 0, blend = 40;
        else if (side == 2) to = 2, blend = 30;
        break;
    case 2:
        if (side == 1) to = 1, blend = 30;
        else if (high || side == 0) to = 0, blend = 40;
        break;
    default: to = 0, blend = 40; break;
    }
    if (to == state) return;
    state = s8(to);
    if (upper) PlMotSetUpper(u, 0, motion[to], blend, 0.0f);
    else PlMotSetLower(u, 0, motion[to], blend, 0.0f);
}

void plspU_move(PlWork* u) {
    // Leaning waits for the motion's status, so the motion set by the start act is not cut short.
    if (u->act_u.phase == 0) {
        if (u->mot_u.status) u->act_u.phase = 1;
    } else {
        lean(u, u->act_u.flag, true);
    }
    PlMotMoveUpper(u);
}

void plspL_move(PlWork* u) {
    obj(u).boost_count = 2;
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->move_kind = 2;
        u->act_flags |= 0x004;
        obj(u).speed = u->run_speed;
        obj(u).accel = 0.0f;
        thrust(u, 7, 0x10, 0);
    }
    PlCalcLeverDir(u, u->pad.held);
    if (u->act_l.phase == 0) {
        if (u->mot_l.status) u->act_l.phase = 1;
    } else {
        lean(u, u->act_l.flag, false);
    }
    PlMotMoveLower(u);
    const bool back = u->act_flags & 0x100;
    for (int i = 0; i < 3; i++) u->move_vec2[i] = back ? -u->lever_vec[i] : u->lever_vec[i];
    // The body turns toward the lever, a fifth as fast during an upper-body attack, and only then
    // is its new front flattened into move_vec. So the unit travels where its body points and
    // curves round instead of jumping to the lever's direction. When backing, the two negations
    // cancel and it still goes the lever's way.
    f32 rate = u->roll_speed[0] * u->time_rate;
    if (u->act_flags & 0x001) rate *= 0.2f;
    SpPlTurnToVectorCamYRate(u, u->move_vec2, rate);
    flat_front(u, back, u->move_vec);
    Sp_mvRate(u, u->move_vec);
}

void plspU_move_end(PlWork* u) {
    if (stepU(u) == 0) {
        stepU(u) = 1;
        PlMotSetUpper(u, 0, 0, plsp_move_parm[u->cfg.unit_type][2], 0.0f);
        return;
    }
    PlMotMoveUpper(u);
}

void plspL_move_end(PlWork* u) {
    const s8* row = plsp_move_parm[u->cfg.unit_type];
    if (stepL(u) == 0) {
        stepL(u) = 1;
        obj(u).turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        u->act_flags &= ~0x105;
        u->move_kind = 3;
        // The braking time equals the blend, 31 frames, so speed and motion run out together; the
        // test keeps a 0 entry from becoming a divisor.
        if (row[2]) {
            obj(u).accel = -obj(u).speed / f32(row[2]);
        } else {
            obj(u).speed = obj(u).accel = 0.0f;
        }
        PlMotSetLower(u, 0, 0, row[2], 0.0f);
    } else if (PlMotMoveLower(u)) {
        obj(u).speed = obj(u).accel = 0.0f;
        SpSetFWorkL(u, row[3]);
    }
    Sp_mvRate(u, u->move_vec);
    if (obj(u).speed < 0.0f) obj(u).speed = 0.0f;
}

// ---- rise and descent ----------------------------------------------------------------------------------

void plspU_up_bgn(PlWork* u) {
    if (stepU(u) == 0) {
        stepU(u) = 1;
        PlMotSetUpper(u, 0, 2, plsp_up_parm[u->cfg.unit_type][2], 0.0f);
        return;
    }
    PlMotMoveUpper(u);
}

void up_bgn(PlWork* u, bool down) {
    obj(u).boost_count = 2;
    Pl_BoostUse(u, 0);
    switch (stepL(u)) {
    case 0: {
        stepL(u) = 1;
        u->jump_buf = 0;
        u->move_kind = 6;
        u->act_flags = u16((u->act_flags & ~0x1c4) | 0x008);
        u->air_state = 1;
        u->air_dash = 0;
        thrust(u, 7, 0, 4);
        // The two velocity parts are merged into one vector, so the unit coasts on in its old
        // direction. A standing unit gets its front instead, which keeps move_vec usable as a
        // direction. The deceleration is sized to use up the speed in 30 frames.
        f32 a[3] = {u->move_vec[0], u->move_vec[1], u->move_vec[2]};
        f32 b[3] = {u->move_vec2[0], u->move_vec2[1], u->move_vec2[2]};
        unit_vec(a);
        unit_vec(b);
        for (int i = 0; i < 3; i++) u->move_vec[i] = a[i] * obj(u).speed + b[i] * speed_y(u);
        obj(u).speed = length3(u->move_vec);
        if (obj(u).speed <= 0.0f) SpGetPlFrontVector(u, u->move_vec);
        obj(u).accel = -obj(u).speed / 30.0f;
        PlMotSetLower(u, 0, 2, plsp_up_parm[u->cfg.unit_type][2], 0.0f);
        break;
    }
    case 1:
        if (!PlMotMoveLower(u)) break;
        stepL(u) = 2;
        [[fallthrough]];
    case 2:
        // The rise direction is taken from the camera at this moment, its up for a rise and its
        // down for a descent. rise_ref remembers it for the frames without a lever.
        for (int i = 0; i < 3; i++) u->move_vec2[i] = u->rise_ref[i] = down ? -cam_up(u)[i] : cam_up(u)[i];
        PlActSetL(u, down ? 14 : 5);
        break;
    default: break;
    }
    // For a descent the mask drops lever bit 0x1000, so that direction neither steers nor counts
    // as lever input.
    const u16 bits = down ? u16(u->pad.held & 0x2c00) : u->pad.held;
    f32 goal[4];
    if (PlCalcLeverDir(u, bits)) {
        for (int i = 0; i < 3; i++) goal[i] = u->lever_vec[i];
    } else {
        SpGetPlFrontVector(u, goal);
    }
    if (down) {
        const f32 up[3] = {-cam_up(u)[0], -cam_up(u)[1], -cam_up(u)[2]};
        SpPlTurnToVectorVecYRate(u, goal, up, u->roll_speed[0] * u->time_rate);
    } else {
        SpPlTurnToVectorCamYRate(u, goal, u->roll_speed[0] * u->time_rate);
    }
    Sp_Rate_G(u, u->move_vec);
}

void plspL_up_bgn(PlWork* u) { up_bgn(u, false); }
void plspL_below_bgn(PlWork* u) { up_bgn(u, true); }

void plspU_up(PlWork* u) {
    if (stepU(u) == 0) {
        stepU(u) = 1;
        PlMotSetUpper(u, 0, 3, plsp_up_parm[u->cfg.unit_type][3], 0.0f);
        return;
    }
    PlMotMoveUpper(u);
}

// The unit's up follows the velocity, then the whole frame half-way toward it.
void head_first(PlWork* u) {
    f32 up[3] = {u->base_mat[1][0], u->base_mat[1][1], u->base_mat[1][2]};
    f32 goal[4];
    if (obj(u).speed > 0.0f) {
        f32 a[3] = {u->move_vec[0], u->move_vec[1], u->move_vec[2]};
        f32 b[3] = {u->move_vec2[0], u->move_vec2[1], u->move_vec2[2]};
        unit_vec(a);
        unit_vec(b);
        for (int i = 0; i < 3; i++) goal[i] = a[i] * obj(u).speed + b[i] * speed_y(u);
    } else {
        for (int i = 0; i < 3; i++) goal[i] = u->move_vec2[i];
    }
    goal[3] = 0.0f;
    // v is a copy of the body's up that moves part of the way to the velocity. Passing it on with
    // a rate of 0.5 smooths a second time, so the body lags behind a change of direction.
    f32 v[4] = {up[0], up[1], up[2], 0.0f};
    SpPlVectorTurnToVectorRate(v, goal, u->roll_speed[0] * u->time_rate);
    SpPlTurnToVectorVecYRate(u, u->move_vec, v, 0.5f);
}

void up_main(PlWork* u, bool down) {
    obj(u).boost_count = 2;
    Pl_BoostUse(u, 0);
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->act_timer = u->rise_param;
        u->move_kind = 7;
        u->dash_spent = 0;
        thrust(u, 7, 0, 4);
        PlMotSetLower(u, 0, 3, plsp_up_parm[u->cfg.unit_type][3], 0.0f);
        SpGetPlFrontVector(u, u->move_vec);
        // With the lever held, jump_power is split by jump_ang[0] into a share along move_vec and
        // one along move_vec2; without it the whole power goes into the rise.
        if (u->pad.held & kPadLeverBits) {
            obj(u).speed = u->run_speed + u->jump_power * gCos(u->jump_ang[0]);
            speed_y(u) = u->jump_power * gSin(u->jump_ang[0]);
        } else {
            obj(u).speed = 0.0f;
            speed_y(u) = u->jump_power;
        }
        obj(u).accel = 0.0f;
    } else {
        PlMotMoveLower(u);
    }
    const f32 rate = u->roll_speed[0] * u->time_rate;
    const u16 bits = down ? u16(u->pad.held & 0x2c00) : u->pad.held;
    if (PlCalcLeverDir(u, bits)) {
        obj(u).speed += u->run_speed + u->jump_thrust * gCos(u->jump_ang[0]);
        if (obj(u).speed > u->max_air_speed) obj(u).speed = u->max_air_speed;
        speed_y(u) += u->jump_thrust * gSin(u->jump_ang[0]);
        SpPlVectorTurnToVectorCamXZRate(u, u->move_vec, u->lever_vec, rate);
        f32 goal[4] = {0, 0, 0, 0};
        // The goal bends the rise toward the lever: two parts front to one part up lies about 63
        // degrees from the camera's up. Pushing Up also renews rise_ref from the camera, while the
        // other directions keep the old reference.
        if (bits & kPadUp) {
            const f32 s = down ? -1.0f : 1.0f;
            for (int i = 0; i < 3; i++) {
                goal[i] = 2.0f * cam_front(u)[i] + s * cam_up(u)[i];
                u->rise_ref[i] = s * cam_up(u)[i];
            }
        } else {
            f32 l[3] = {u->lever_vec[0], u->lever_vec[1], u->lever_vec[2]};
            unit_vec(l);
            for (int i = 0; i < 3; i++) goal[i] = 2.0f * l[i] + u->rise_ref[i];
        }
        SpPlVectorTurnToVectorRate(u->move_vec2, goal, rate);
    } else {
        obj(u).speed += u->gravity;
        if (obj(u).speed < 0.0f) obj(u).speed = 0.0f;
        speed_y(u) += u->jump_thrust;
        SpPlVectorTurnToVectorRate(u->move_vec2, u->rise_ref, rate);
    }
    if (speed_y(u) > u->max_rise_speed) speed_y(u) = u->max_rise_speed;
    Sp_mvRate2(u, u->move_vec, obj(u).speed);
    Sp_mvRate2(u, u->move_vec2, speed_y(u));
    head_first(u);
    // The shortest rise is counted in calls, not by time_rate: a rise_param of 10 sets dash_spent
    // on the tenth call. It must start above 0, or dash_spent stays 0 and ckck_up never ends the
    // rise on releasing jump.
    if (u->act_timer > 0.0f) {
        u->act_timer -= 1.0f;
        if (u->act_timer < 1.0f) u->dash_spent = 1;
    }
}

void plspL_up(PlWork* u) { up_main(u, false); }
void plspL_below(PlWork* u) { up_main(u, true); }

void plspU_up_end(PlWork* u) {
    const s8* row = plsp_up_parm[u->cfg.unit_type];
    switch (stepU(u)) {
    case 0:
        stepU(u) = 1;
        u->act_clock = row[0];
        [[fallthrough]];
    case 1:
        u->act_clock -= u->time_rate;
        if (u->act_clock > 0.0f) break;
        stepU(u) = 2;
        PlMotSetUpper(u, 0, 4, row[4], 0.0f);
        [[fallthrough]];
    case 2:
        if (PlMotMoveUpper(u)) {
            stepU(u) = 3;
            PlMotSetUpper(u, 0, 0, row[5], 0.0f);
        }
        break;
    default: PlMotMoveUpper(u); break;
    }
}

void plspL_up_end(PlWork* u) {
    const s8* row = plsp_up_parm[u->cfg.unit_type];
    switch (stepL(u)) {
    case 0:
        stepL(u) = 1;
        thrust(u, 7, 0, 3);
        u->move_kind = 8;
        u->act_timer = row[0];
        // Both speeds are braked over the same 61 calls, so the combined velocity shrinks without
        // changing its direction.
        obj(u).accel = -obj(u).speed / f32(row[1] + 1);
        accel_y(u) = -speed_y(u) / f32(row[1] + 1);
        [[fallthrough]];
    case 1:
        u->act_timer -= u->time_rate;
        if (u->act_timer > 0.0f) break;
        stepL(u) = 2;
        PlMotSetLower(u, 0, 4, row[4], 0.0f);
        [[fallthrough]];
    case 2:
        if (!PlMotMoveLower(u)) break;
        stepL(u) = 3;
        PlMotSetLower(u, 0, 0, row[5], 0.0f);
        [[fallthrough]];
    case 3:
        if (!PlMotMoveLower(u)) break;
        stepL(u) = 4;
        obj(u).turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        u->air_state = 0;
        u->act_flags &= ~0x048;
        accel_y(u) = speed_y(u) = obj(u).accel = obj(u).speed = 0.0f;
        SpSetFWorkL(u, 0);
        break;
    default: break;
    }
    obj(u).speed += obj(u).accel;
    speed_y(u) += accel_y(u);
    if (obj(u).speed < 0.0f) obj(u).speed = obj(u).accel = 0.0f;
    if (speed_y(u) < 0.0f) obj(u).speed = obj(u).accel = speed_y(u) = accel_y(u) = 0.0f;
    Sp_mvRate2(u, u->move_vec, obj(u).speed);
    Sp_mvRate2(u, u->move_vec2, speed_y(u));
    // A velocity close to 0 gives no usable direction, so the body keeps its attitude for the last
    // frames.
    if (speed_y(u) >= 0.001f) head_first(u);
}

// ---- step ------------------------------------------------------------------------------------------------

void plspU_step_bgn(PlWork* u) {
    if (stepU(u) == 0) {
        stepU(u) = 1;
        u->act_clock = 1.0f;
        return;
    }
    u->act_clock -= u->mot_u.rate;
    // The upper half copies group, motion and blend from the lower half, so the burst plays as one
    // motion over the whole body.
    if (u->act_clock <= 0.0f) PlMotSetUpper(u, u->mot_l.group, u->mot_l.motion, u->mot_l.blend, 0.0f);
}

void plspL_step_bgn(PlWork* u) {
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->act_timer = 1.0f;
        u->act_flags = u16((u->act_flags & ~0x105) | 0x080);
        u->move_kind = 9;
        u->step_guard = 1;
        PlTargetOff(u, 1);
        accel_y(u) = speed_y(u) = obj(u).accel = obj(u).speed = 0.0f;
        return;
    }
    if (stepL(u) != 1) return;
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer > 0.0f) return;
    stepL(u) = 2;
    // The direction comes from the tapped bits kept in act_param, not from the live lever, which
    // may have moved during the wait.
    PlCalcLeverDir(u, u16(u->act_param));
    // The lever in the unit's frame turned so that its up is the camera's up.
    f32 t[4][4];
    f32 up[3] = {cam_up(u)[0], cam_up(u)[1], cam_up(u)[2]};
    const f32* f = u->base_mat[2];
    f32 x[3] = {up[1] * f[2] - up[2] * f[1], up[2] * f[0] - up[0] * f[2], up[0] * f[1] - up[1] * f[0]};
    unit_vec(up);
    unit_vec(x);
    for (int i = 0; i < 3; i++) {
        t[0][i] = x[i];
        t[1][i] = up[i];
    }
    t[2][0] = x[1] * up[2] - x[2] * up[1];
    t[2][1] = x[2] * up[0] - x[0] * up[2];
    t[2][2] = x[0] * up[1] - x[1] * up[0];
    const f32* lv = u->lever_vec;
    const f32 lx = lv[0] * t[0][0] + lv[1] * t[0][1] + lv[2] * t[0][2];
    const f32 lz = lv[0] * t[2][0] + lv[1] * t[2][1] + lv[2] * t[2][2];
    u->target_dir = gArcTan2(lx, lz) & 0xffff;
    // Rounds to the nearest quarter turn: 0x3000 + 0x2000 is 0x5000, masked to 0x4000, so act_sel
    // is 1, while 0xf000 wraps round to 0. act_sel then picks the StepRow and is added to the
    // motion numbers 7, 11 and 15.
    u->target_octant = (u->target_dir + 0x2000) & 0xc000;
    u->act_sel = s16(u->target_octant / 0x4000);
    for (int i = 0; i < 3; i++) u->move_vec[i] = u->rise_ref[i] = lv[i];
    u->move_dir = u->lever_ang;
    const StepRow& e = step_row(u, u->act_sel);
    obj(u).speed = e.speed;
    obj(u).accel = 0.0f;
    u->act_timer = e.hold_min;
    u->act_timer2 = e.hold_max;
    PlMotSetLower(u, 0, 7 + u->act_sel, e.burst_blend, 0.0f);
    PlActSetL(u, 8);
    CpSnd_comn_se(&u->obj, 12);
    obj(u).boost_count = 2;
    thrust(u, 7, u->act_sel == 1 ? 0x30 : u->act_sel == 3 ? 0x20 : 0x10, 4);
}

void plspU_step(PlWork* u) {
    if (stepU(u) == 0) {
        if (PlMotMoveUpper(u)) {
            stepU(u) = 1;
            PlMotSetUpper(u, 0, 11 + u->act_sel, s32(u->act_timer2), 0.0f);
        }
        return;
    }
    PlMotMoveUpper(u);
}

// A sideways step near a search candidate circles it.
void circling(PlWork* u) {
    if (u->act_l.phase != 1 || !u->cand_target) return;
    const f32 d[3] = {u->cand_pos[0] - u->obj.pos[0], u->cand_pos[1] - u->obj.pos[1], u->cand_pos[2] - u->obj.pos[2]};
    const f32 dist = length3(d);
    // The angle is measured from the camera's front: 0x3c00 is about 84 degrees, almost sideways,
    // and the farther bands use the unit's own two angles. The front is read anew on each call, so
    // the path bends as the camera turns.
    s32 turn = dist < u->step_near ? 0x3c00 : dist < u->step_mid ? u->step_ang_mid : u->step_ang_far;
    if (u->act_param != 0x0800) turn = -turn;
    cam_turn(u, cam_front(u), turn, u->move_vec);
}

void step_facing(PlWork* u, const f32* dir) {
    f32 goal[4] = {0, 0, 0, 0};
    // Turning the travel direction back by the quadrant gives the facing: a step to +X has act_sel
    // 1 and is turned by -0x4000 to +Z, so the unit keeps its front ahead while it slides
    // sideways.
    cam_turn(u, dir, -u->act_sel * 0x4000, goal);
    SpPlTurnToVectorCamYRate(u, goal, 0.15f);
}

void plspL_step(PlWork* u) {
    obj(u).boost_count = 2;
    Pl_BoostUse(u, 2);
    switch (stepL(u)) {
    case 0:
        stepL(u) = 1;
        // Phase 1 marks a step with a sideways bit; circling does nothing without it.
        if (u->act_param & 0x0c00) u->act_l.phase = 1;
        [[fallthrough]];
    case 1:
        if (!PlMotMoveLower(u)) break;
        stepL(u) = 2;
        PlMotSetLower(u, 0, 11 + u->act_sel, s32(u->act_timer2), 0.0f);
        [[fallthrough]];
    case 2:
        PlMotMoveLower(u);
        u->act_timer -= u->time_rate;
        u->act_timer2 -= u->time_rate;
        // A step holds for at least hold_min and at most hold_max frames, 3 and 21 for type 0x00.
        // Between the two it ends once none of the tapped directions is held. Step 4 set here
        // reaches the end act on the next call, through default.
        if (u->act_timer <= 0.0f) stepL(u) = u->act_timer2 <= 0.0f ? 4 : 3;
        break;
    case 3:
        PlMotMoveLower(u);
        u->act_timer2 -= u->time_rate;
        if (u->act_timer2 <= 0.0f || !(u->pad.held & u->act_param)) {
            stepL(u) = 4;
            PlActSetL(u, 9);
        }
        break;
    default: PlActSetL(u, 9); break;
    }
    circling(u);
    Sp_mvRate(u, u->move_vec);
    step_facing(u, u->move_vec);
}

void plspU_step_end(PlWork* u) {
    const StepRow& e = step_row(u, u->act_sel);
    switch (stepU(u)) {
    case 0:
        stepU(u) = 1;
        PlMotSetUpper(u, 0, 15 + u->act_sel, e.end_blend, 0.0f);
        [[fallthrough]];
    case 1:
        if (PlMotMoveUpper(u)) {
            stepU(u) = 2;
            PlMotSetUpper(u, 0, 0, s32(u->act_timer2), 0.0f);
            PlMotMoveUpper(u);
        }
        break;
    default: PlMotMoveUpper(u); break;
    }
}

void plspL_step_end(PlWork* u) {
    const StepRow& e = step_row(u, u->act_sel);
    switch (stepL(u)) {
    case 0:
        stepL(u) = 1;
        u->act_timer = e.brake;
        u->act_timer2 = e.stand_blend;
        obj(u).boost_count = 0;
        // The + 1 keeps the divisor above 0 for a brake of 0. Type 0x00 stepping ahead loses 1.5 /
        // 14, about 0.107, a frame.
        obj(u).accel = -obj(u).speed / (u->act_timer + 1.0f);
        PlMotSetLower(u, 0, 15 + u->act_sel, e.end_blend, 0.0f);
        break;
    case 1:
        stepL(u) = 2;
        obj(u).boost_count = 2;
        if (u->act_sel == 1) thrust(u, 7, 0x20, 2);
        else if (u->act_sel == 3) thrust(u, 7, 0x30, 1);
        else thrust(u, 7, 0x10, 3);
        [[fallthrough]];
    case 2:
        obj(u).boost_count = 2;
        u->act_timer -= u->mot_l.rate;
        if (!PlMotMoveLower(u)) break;
        stepL(u) = 3;
        PlMotSetLower(u, 0, 0, s32(u->act_timer2), 0.0f);
        [[fallthrough]];
    case 3:
        obj(u).boost_count = 2;
        PlMotMoveLower(u);
        // act_timer has been running since step 2, so the brake counts from the start of the end
        // motion. Footwork waits for both the brake and the standing motion's status.
        u->act_timer -= u->mot_l.rate;
        if (u->act_timer <= 0.0f && u->mot_l.status) {
            stepL(u) = 4;
            obj(u).accel = obj(u).speed = 0.0f;
            SpSetFWorkL(u, 0);
        }
        break;
    default: SpSetFWorkL(u, 0); break;
    }
    circling(u);
    Sp_mvRate(u, u->move_vec);
    if (obj(u).speed < 0.0f) obj(u).speed = obj(u).accel = 0.0f;
    step_facing(u, vec_dir_tbl[(u->move_dir >> 13) & 7]);
}

// ---- forward boost ---------------------------------------------------------------------------------------

void plspU_f_bst_bgn(PlWork* u) {
    PlMotMoveUpper(u);
    if (stepU(u) == 0) {
        stepU(u) = 1;
        u->act_clock = 2.0f * plsp_f_bst_wait[octant(u)];
        PlMotSetUpper(u, 0, 4, s32(u->act_clock), 0.0f);
    } else if (stepU(u) == 1) {
        u->act_clock -= u->time_rate;
        if (u->act_clock <= 0.0f) {
            stepU(u) = 2;
            u->act_clock = 0.0f;
            PlMotSetUpper(u, 0, 5, plsp_f_bst_hokan[u->cfg.unit_type][0], 0.0f);
        }
    }
}

void plspL_f_bst_bgn(PlWork* u) {
    Pl_BoostUse(u, 0);
    u->air_dash = 10;
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->act_flags |= 0x040;
        u->move_kind = 10;
        u->air_state = 1;
        obj(u).speed *= 0.5f;
        obj(u).accel *= 0.5f;
        // The lever is read once, and lever_vec then serves as a fixed goal for the whole
        // preparation. With the lever straight behind, a half turn of 0x8000 over 24 frames comes
        // to 1365 units a frame.
        PlCalcLeverDir(u, u->pad.held);
        u->act_timer = 2.0f * plsp_f_bst_wait[octant(u)];
        u->bgn_turn_step = s16(s32(f32(u->target_dir) / u->act_timer));
        PlMotSetLower(u, 0, 4, s32(u->act_timer), 0.0f);
    } else if (stepL(u) == 1) {
        PlMotMoveLower(u);
        Sp_mvRate(u, u->move_vec);
        u->act_timer -= u->time_rate;
        if (u->act_timer <= 0.0f) {
            obj(u).speed = u->air_dash_speed;
            obj(u).accel = u->air_dash_accel;
            speed_y(u) = 0.0f;
            for (int i = 0; i < 3; i++) u->move_vec[i] = u->lever_vec[i];
            PlMotSetLower(u, 0, 5, plsp_f_bst_hokan[u->cfg.unit_type][0], 0.0f);
            PlActSetL(u, 11);
        }
    }
    SpPlTurnToVectorCamYAng(u, u->lever_vec, s32(f32(u->bgn_turn_step) * u->time_rate));
}

void plspU_f_bst(PlWork* u) { PlMotMoveUpper(u); }

void plspL_f_bst(PlWork* u) {
    PlMotMoveLower(u);
    obj(u).boost_count = 2;
    u->air_dash = 10;
    Pl_BoostUse(u, 1);
    if (stepL(u) == 0) {
        stepL(u) = 1;
        u->move_kind = 11;
        u->act_timer = u->air_dash_time;
        u->dash_spent = 0;
        thrust(u, 7, 0x10, 4);
    }
    if (stepL(u) == 1) {
        if (obj(u).speed <= 0.0f) obj(u).speed = obj(u).accel = 0.0f;
        // Counted in calls, as in up_main. When air_dash_time is up the speed stops changing but
        // the boost goes on; ending it is left to ckck_f_bst, which waits for dash_spent.
        u->act_timer -= 1.0f;
        if (u->act_timer <= 0.0f) {
            stepL(u) = 2;
            u->dash_spent = 1;
            obj(u).accel = 0.0f;
        }
    }
    PlCalcLeverDir(u, u->pad.held);
    SpPlTurnToVectorCamYRate(u, u->lever_vec, u->roll_speed[1] * u->time_rate);
    f32 f[3];
    if (flat_front(u, false, f))
        for (int i = 0; i < 3; i++) u->move_vec[i] = f[i];
    // The unit flies where its body points. A front tilted out of the camera's horizontal plane
    // leaves a shorter vector, so the speed passed on is lower.
    Sp_mvRate2(u, u->move_vec, obj(u).speed * length3(u->move_vec));
    obj(u).speed += obj(u).accel * u->time_rate;
}

void plspU_f_bst_end(PlWork* u) {
    const s8* row = plsp_f_bst_hokan[u->cfg.unit_type];
    switch (stepU(u)) {
    case 0:
        stepU(u) = 1;
        u->act_clock_end = row[4];
        PlMotSetUpper(u, 0, 6, row[1], 0.0f);
        break;
    case 1:
        if (!PlMotMoveUpper(u)) break;
        stepU(u) = 2;
        [[fallthrough]];
    case 2:
        u->act_clock_end -= u->time_rate;
        if (u->act_clock_end <= 0.0f) {
            stepU(u) = 3;
            PlMotSetUpper(u, 0, 0, row[2], 0.0f);
        }
        break;
    default: PlMotMoveUpper(u); break;
    }
}

void plspL_f_bst_end(PlWork* u) {
    const s8* row = plsp_f_bst_hokan[u->cfg.unit_type];
    switch (stepL(u)) {
    case 0:
        stepL(u) = 1;
        obj(u).boost_count = 2;
        thrust(u, 7, 0, 3);
        u->move_kind = 8;
        obj(u).turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        u->act_timer = row[3];
        u->act_timer2 = row[4];
        obj(u).accel = -obj(u).speed / u->act_timer;
        // One is taken off at the end of each call, so air_dash is 0 after the tenth. Until then
        // an attack chosen by at_type_check0 can still take the boost's row 7.
        u->air_dash = 10;
        PlMotSetLower(u, 0, 6, row[1], 0.0f);
        break;
    case 1:
        obj(u).boost_count = 2;
        // act_timer runs through steps 1 to 4 alongside the motions, act_timer2 only in step 2.
        // Footwork therefore waits until both the motions and the braking frames are over.
        u->act_timer -= u->time_rate;
        if (PlMotMoveLower(u)) stepL(u) = 2;
        break;
    case 2:
        obj(u).boost_count = 2;
        u->act_timer -= u->time_rate;
        u->act_timer2 -= u->time_rate;
        if (u->act_timer2 <= 0.0f) {
            stepL(u) = 3;
            u->boost_wait = u->boost_delay;
            obj(u).boost_count = 0;
            obj(u).boost_mask = 4;
            PlMotSetLower(u, 0, 0, row[2], 0.0f);
        }
        break;
    case 3:
        u->act_timer -= u->time_rate;
        if (PlMotMoveLower(u)) stepL(u) = 4;
        break;
    case 4:
        u->act_timer -= u->time_rate;
        if (u->act_timer <= 0.0f) {
            stepL(u) = 5;
            u->act_flags &= ~0x048;
            u->air_state = 0;
            u->air_dash = 0;
            accel_y(u) = speed_y(u) = obj(u).accel = obj(u).speed = 0.0f;
            SpSetFWorkL(u, 0);
        }
        break;
    default: SpSetFWorkL(u, 0); break;
    }
    if (u->air_dash) u->air_dash--;
    Sp_mvRate(u, u->move_vec);
    if (obj(u).speed < 0.0f) obj(u).speed = obj(u).accel = 0.0f;
}

// ---- shooting stance -------------------------------------------------------------------------------------

void plspU_none(PlWork*) {}

// Going straight to step 4 skips step 3, the weapon exchange that only type 0x04 with
// weapon_in_hand 0 goes through.
void stance_setup(PlWork* u) {
    stepL(u) = 4;
    obj(u).turn[1] = PlRollSpdToNice[u->cfg.unit_type];
    PlMotSetAll(u, 0, 21, plsp_sht_hokan[u->cfg.unit_type][0], 0.0f);
}

void plspL_sht_bgn(PlWork* u) {
    switch (stepL(u)) {
    case 0:
        stepL(u) = 1;
        thrust(u, 4, 0, 0);
        u->act_timer = 10.0f;
        // The stance sets and moves both halves with the PlMot calls ending in All, which is why
        // its upper handlers do nothing.
        PlMotSetAll(u, 0, 0, 10, 0.0f);
        [[fallthrough]];
    case 1:
        PlMotMoveAll(u);
        u->act_timer -= 1.0f;
        if (u->act_timer <= 0.0f) {
            stepL(u) = 2;
            if (u->cam_mode != 5) CamModeSet(u, 5);
            u->cam_mode_arg = 0;
        }
        break;
    case 2:
        stepL(u) = 3;
        u->move_kind = 0;
        u->act_flags &= ~0x185;
        u->stance_aux = 0;
        if (!(u->cfg.unit_type == 0x04 && u->weapon_in_hand == 0)) stance_setup(u);
        break;
    case 3:
        if (!Sp04_NicelyExchage(u)) break;
        stance_setup(u);
        [[fallthrough]];
    case 4:
        obj(u).boost_count = 2;
        PlMotMoveAll(u);
        // The turn stands first in the condition because it has to run on each call. The stance
        // opens when the body faces lock_point, the motion has its status and the camera has left
        // mode 5, which step 1 set. Bit 0x020 is set only now, so the attack checks do not see the
        // stance any earlier.
        if (SpPlTurnToPointCamYAng(u, u->lock_point, obj(u).turn[1]) && u->mot_l.status && u->cam_mode != 5) {
            stepL(u) = 5;
            u->target_octant = u->target_dir = 0;
            u->act_flags |= 0x020;
            PlActSetL(u, 17);
            CamModeSet(u, 8);
            u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
        }
        break;
    default: break;
    }
}

void plspL_sht(PlWork* u) {
    if (u->pad.held & kPadLeverBits) obj(u).boost_count = 2;
    thrust(u, 4, 0, 0);
    PlMotMoveAll(u);
    if (u->cfg.unit_type == 0x11) {
        Pl11ChestDir(u, 0);
        Sp11_CannonDirCalc(u);
        SpMakeUpCHG_GT(u, 0);
    } else {
        SpMakeUpCHG(u, 1, 0);
    }
    SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f);
}

void plspL_sht_end(PlWork* u) {
    if (stepL(u) == 0) {
        stepL(u) = 1;
        PlMotSetAll(u, 0, 0, plsp_sht_hokan[u->cfg.unit_type][1], 0.0f);
        return;
    }
    PlMotMoveAll(u);
    // The stance bit is kept until the blend has ended, so at_type_check0 goes on refusing while
    // the unit straightens up.
    if (u->mot_l.blend == 0) {
        u->move_kind = 0;
        u->act_flags &= ~0x020;
        u->lock_state = 0;
        PlSetFWorkL(u, 0);
    }
}

// ---- damage and death ----------------------------------------------------------------------------------

void entry_hook(PlWork* u) {
    // Step 0 is used up here, so the type's PlDamageInit_jmp entry runs when the act begins, ahead
    // of SpDamageL or SpDieMov in the same call.
    if (stepL(u) == 0) {
        stepL(u) = 1;
        PlDamageInit_jmp[u->cfg.unit_type](u);
    }
}
void sp_pldmg_damage(PlWork* u) {
    entry_hook(u);
    SpDamageL(u);
}
void sp_pldie_die(PlWork* u) {
    entry_hook(u);
    SpDieMov(u);
}

}  // namespace

#define F plspL_footwork
// The index is the act number given to PlActSetL. Act 15, the end of a descent, shares the rise's
// end handler, and slots 19 to 45 fall back to footwork.
const PlActFn PlspL_jmp_tbl[48] = {
    plspL_footwork, plspL_move_bgn, plspL_move,    plspL_move_end,   plspL_up_bgn,    plspL_up,
    plspL_up_end,   plspL_step_bgn, plspL_step,    plspL_step_end,   plspL_f_bst_bgn, plspL_f_bst,
    plspL_f_bst_end, plspL_below_bgn, plspL_below, plspL_up_end,     plspL_sht_bgn,   plspL_sht,
    plspL_sht_end,  F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F,  // 19-45
    sp_pldmg_damage, sp_pldie_die,
};
#undef F
#define F plspU_footwork
// The descent acts 13 to 15 reuse the rise's handlers, so both play motions 2, 3 and 4. In damage
// and death the upper half has only the footwork handler.
const PlActFn PlspU_jmp_tbl[48] = {
    plspU_footwork, plspU_move_bgn, plspU_move,   plspU_move_end,   plspU_up_bgn,    plspU_up,
    plspU_up_end,   plspU_step_bgn, plspU_step,   plspU_step_end,   plspU_f_bst_bgn, plspU_f_bst,
    plspU_f_bst_end, plspU_up_bgn,  plspU_up,     plspU_up_end,     plspU_none,      plspU_none,
    plspU_none,     F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F,  // 19-45
    F, F,
};
#undef F

// A vector turned toward a goal by a fraction of the angle between them,
// keeping its length.
void SpPlVectorTurnToVectorRate(f32* v, const f32* goal, f32 rate) {
    const f32 lv = length3(v), lg = length3(goal);
    // With a zero vector there is no angle to measure and the division below would fail, so v is
    // left alone. The clamp keeps rounding from handing std::acos a value outside -1 to 1.
    if (!(lv > 0.0f) || !(lg > 0.0f)) return;
    f32 c = (v[0] * goal[0] + v[1] * goal[1] + v[2] * goal[2]) / (lv * lg);
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    // The angle is cut to whole units, so with a rate below 1 the turn stops just short of the
    // goal.
    const s32 a = s32(rate * std::acos(c) * kRadianToAngle);
    if (a == 0) return;
    f32 k[3] = {v[1] * goal[2] - v[2] * goal[1], v[2] * goal[0] - v[0] * goal[2], v[0] * goal[1] - v[1] * goal[0]};
    // Parallel and exactly opposite vectors give no axis, so v stays as it is.
    if (length3(k) <= 0.0f) return;
    unit_vec(k);
    const f32 cs = gCos(a), sn = gSin(a);
    f32 kv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    const f32 kd = (k[0] * v[0] + k[1] * v[1] + k[2] * v[2]) * (1.0f - cs);
    // This is Rodrigues' rotation about k. kv and kd are worked out from the old v beforehand,
    // which lets the loop overwrite v in place.
    for (int i = 0; i < 3; i++) v[i] = v[i] * cs + kv[i] * sn + k[i] * kd;
}
