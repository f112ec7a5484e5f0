// The space Brontar's lower-body states: standing, the flight and boost of the
// flying kinds, and the run, rise, descent, step, dash and stance of kinds
// 0x21 and 0x29, with the damage and death entries. Space states turn the
// whole base matrix, move along move_vec and move_up, and read the lever
// relative to the unit's camera.
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "services/sound.h"
#include "unit/pl_input.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/camera.h"

namespace {

using namespace brontar_sp;

ObjWork& obj(PlWork* u) { return u->obj; }
u8& step(PlWork* u) { return u->act_l.action; }
u8& step2(PlWork* u) { return u->act_l.phase; }
// The flying kinds keep their total speed in vec[0] and its acceleration in vec2[0]. flight_move
// derives obj.speed and speed_y from that total, so a change made only to those two is overwritten
// on the next flight update.
f32& boost_speed(PlWork* u) { return u->obj.vec[0]; }
f32& boost_accel(PlWork* u) { return u->obj.vec2[0]; }
// True once per visit, on the update that finds action 0, and it moves the action to 1. Code after
// it that tests for step 1 therefore already runs on the entry update.
bool entry(PlWork* u) {
    if (step(u) != 0) return false;
    step(u) = 1;
    return true;
}

const f32* cam_up(const PlWork* u) { return sp_cam_mtx(u)[1]; }
const f32* cam_front(const PlWork* u) { return sp_cam_mtx(u)[2]; }
f32 length3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
// A zero vector is left as it is, so callers do not get a division by zero but must not count on
// unit length.
void unit3(f32* v) {
    const f32 l = length3(v);
    if (l > 0.0f)
        for (int i = 0; i < 3; i++) v[i] /= l;
}
void copy3(f32* d, const f32* s, f32 k = 1.0f) {
    for (int i = 0; i < 3; i++) d[i] = s[i] * k;
}

// Dot products with the camera's three axes. The result is built in a temporary, so out may be the
// same array as v. cam_world is the reverse trip.
void cam_local(const PlWork* u, const f32* v, f32* out) {
    const f32(*m)[4] = sp_cam_mtx(u);
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[i][0] + v[1] * m[i][1] + v[2] * m[i][2];
    copy3(out, r);
}
void cam_world(const PlWork* u, const f32* v, f32* out) {
    const f32(*m)[4] = sp_cam_mtx(u);
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    copy3(out, r);
}
// A camera-frame vector turned about the camera's up by angle, into world space.
void cam_local_turn(const PlWork* u, const f32* local, s32 angle, f32* out) {
    // Positive angles turn the camera's front toward its side axis: local (0, 0, 1) turned by
    // 0x4000 becomes (1, 0, 0). The height component is not touched.
    const f32 c = gCos(angle), s = gSin(angle);
    const f32 v[3] = {local[0] * c + local[2] * s, local[1], -local[0] * s + local[2] * c};
    cam_world(u, v, out);
}
void cam_turn(const PlWork* u, const f32* world_in, s32 angle, f32* out) {
    f32 v[3];
    cam_local(u, world_in, v);
    cam_local_turn(u, v, angle, out);
}
// v projected onto the camera plane; false (out untouched) when nothing remains.
bool cam_project(const PlWork* u, const f32* v, f32* out) {
    // The result is not normalised: it keeps the length left after the camera-up part is removed,
    // and masp_f_bst makes use of that length.
    f32 l[3];
    cam_local(u, v, l);
    l[1] = 0.0f;
    if (l[0] == 0.0f && l[2] == 0.0f) return false;
    cam_world(u, l, out);
    return true;
}
void front(const PlWork* u, f32* out) {
    f32 f[4];
    SpGetPlFrontVector(u, f);
    copy3(out, f);
}

// The unit's up turned toward its velocity (or move_up when not moving
// forward), then the whole frame half-way toward front move_vec with it.
void head_first(PlWork* u) {
    // Works on a copy of the up axis, so the matrix changes only in the final turn, which applies
    // front and up together.
    f32 y[4] = {u->base_mat[1][0], u->base_mat[1][1], u->base_mat[1][2], 0.0f};
    f32 goal[4] = {0, 0, 0, 0};
    if (obj(u).speed > 0.0f) {
        f32 a[3], b[3];
        copy3(a, u->move_vec);
        copy3(b, u->move_vec2);
        unit3(a);
        unit3(b);
        // The two speeds weight the two directions: speed 3 and speed_y 4 give a goal of three
        // parts forward to four parts up.
        for (int i = 0; i < 3; i++) goal[i] = a[i] * obj(u).speed + b[i] * speed_y(u);
    } else {
        copy3(goal, u->move_vec2);
    }
    VectorTurnToVectorRate(y, goal, u->roll_speed[0] * u->time_rate);
    SpPlTurnToVectorVecYRate(u, u->move_vec, y, 0.5f);
}

// ---- flight of the flying kinds ----------------------------------------------------------------

// The flight direction of one update, turned by `share` of the yaw command.
void flight_direction(PlWork* u, s32 r, f32 share) {
    // The yaw command is scaled by the share and the time rate, so only part of the wanted turn is
    // taken in one update.
    const s32 a = s32(u->time_rate * share * f32(u->target_dir));
    if (r & 2) {
        // Free flight about move_up.
        f32 f[3], up[3];
        front(u, f);
        copy3(up, u->move_vec2);
        f32 side[3] = {up[1] * f[2] - up[2] * f[1], up[2] * f[0] - up[0] * f[2], up[0] * f[1] - up[1] * f[0]};
        // A front along move_up gives no frame: the previous direction stands.
        if (length3(side) < 1e-6f) return;
        unit3(side);
        // side and g form a level frame around move_up: side is up cross front, and g is side
        // cross up, the front with its part along up removed. The turn by a then happens in that
        // plane.
        f32 g[3] = {side[1] * up[2] - side[2] * up[1], side[2] * up[0] - side[0] * up[2],
                    side[0] * up[1] - side[1] * up[0]};
        unit3(g);
        const f32 c = gCos(a), s = gSin(a);
        for (int i = 0; i < 3; i++) u->move_vec[i] = side[i] * s + g[i] * c;
        return;
    }
    f32 f[3], l[3];
    front(u, f);
    cam_local(u, f, l);
    l[1] = 0.0f;
    // A front exactly along the camera's up leaves nothing in the camera plane, so the camera's
    // own forward stands in and the direction stays defined.
    if (l[0] == 0.0f && l[2] == 0.0f) l[2] = 1.0f;
    cam_local_turn(u, l, a, u->move_vec);
    // In camera-relative flight the rise axis follows the camera; the free branch above keeps the
    // existing one.
    copy3(u->move_vec2, cam_up(u));
}

void flight_lean(PlWork* u, f32 share) {
    lean_x(u) = s32(f32(lean_x(u)) + u->time_rate * share * f32(u->obj.turn[0] - lean_x(u)));
    // An eighth of the way toward -target_dir per update, in integers: from 0 with target_dir 800
    // the lean goes to -100, then to (-700 - 800) / 8 = -187.
    lean_z(u) = (7 * lean_z(u) - u->target_dir) / 8;
}

void flight_move(PlWork* u) {
    // Splits the total speed by the lean: with no lean it is all forward, and a negative lean
    // gives a positive rise. Both parts are then applied along their own axes.
    obj(u).speed = boost_speed(u) * gCos(lean_x(u));
    speed_y(u) = boost_speed(u) * gSin(-lean_x(u));
    Sp_mvRate2(u, u->move_vec, obj(u).speed);
    Sp_mvRate2(u, u->move_vec2, speed_y(u));
}

// ---- rise and descent ------------------------------------------------------------------------

u16 rise_lever(const PlWork* u, bool down) { return down ? u16(u->pad.held & 0x2c00) : u->pad.held; }

// Shared start of rise and descent. It merges the current motion, brakes while a per-kind wait
// runs, then fixes the rise axis and hands over to state 7 for a rise or 19 for a descent.
void up_bgn(PlWork* u, bool down) {
    thrust_hold(u) = 2;
    Pl_BoostUse(u, 0);
    if (entry(u)) {
        u->jump_buf = 0;
        u->move_kind = 6;
        u->act_flags = u16((u->act_flags & ~(0x4 | 0x40 | 0x80 | 0x100)) | 0x8);
        u->air_state = 1;
        u->air_dash = 0;
        thrust_set(u, 4, 0, 4);
        SpMergePlMoveVec(u);
        // Braking is spread over 30 updates: a speed of 3 gets an acceleration of -0.1.
        obj(u).accel = -obj(u).speed / 30.0f;
        mv_work(u, 0) = brontar_sp::ma_jump_parm[ma_kind(u)][0];
    }
    if (step(u) == 1) {
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) step(u) = 2;
    }
    if (step(u) == 2) {
        // rise_ref keeps the chosen up or down direction for the main state, which steers back to
        // it when the lever is released.
        for (int i = 0; i < 3; i++) u->move_vec2[i] = u->rise_ref[i] = down ? -cam_up(u)[i] : cam_up(u)[i];
        MaActSetL(u, down ? 19 : 7);
    }
    f32 goal[4] = {0, 0, 0, 0};
    if (PlCalcLeverDir(u, rise_lever(u, down))) copy3(goal, u->lever_vec);
    else front(u, goal);
    const f32 rate = u->roll_speed[0] * u->time_rate;
    // A descent turns the unit with the camera's down as its up, so it goes down head first with
    // the same maths as a rise.
    if (down) {
        const f32 y[4] = {-cam_up(u)[0], -cam_up(u)[1], -cam_up(u)[2], 0.0f};
        SpPlTurnToVectorVecYRate(u, goal, y, rate);
    } else {
        SpPlTurnToVectorCamYRate(u, goal, rate);
    }
    Sp_Rate_G(u, u->move_vec);
}

void up_main(PlWork* u, bool down) {
    thrust_hold(u) = 2;
    Pl_BoostUse(u, 0);
    const u16 bits = rise_lever(u, down);
    const bool lever = PlCalcLeverDir(u, bits) != 0;
    const s32 a = u->jump_ang[0];
    if (entry(u)) {
        mv_work(u, 0) = u->rise_param;
        u->move_kind = 7;
        ma_work(u)->boost_over = 0;
        thrust_set(u, 4, 0, 4);
        front(u, u->move_vec);
        // With a lever the jump power is split by the jump angle and the run speed is added to the
        // forward part; without one the whole power goes into the rise.
        if (lever) {
            obj(u).speed = u->run_speed + u->jump_power * gCos(a);
            speed_y(u) = u->jump_power * gSin(a);
        } else {
            obj(u).speed = 0.0f;
            speed_y(u) = u->jump_power;
        }
        obj(u).accel = 0.0f;
    } else {
        MaMotMove(u);
    }
    const f32 rate = u->roll_speed[0] * u->time_rate;
    if (lever) {
        // Added on every update the lever is held, the entry update included, so the forward speed
        // builds quickly and the cap below sets the real limit.
        obj(u).speed += u->run_speed + u->jump_thrust * gCos(a);
        if (obj(u).speed > u->max_air_speed) obj(u).speed = u->max_air_speed;
        speed_y(u) += u->jump_thrust * gSin(a);
        SpPlVectorTurnToVectorCamXZRate(u, u->move_vec, u->lever_vec, rate);
        f32 goal[4] = {0, 0, 0, 0};
        const f32 s = down ? -1.0f : 1.0f;
        if (bits & 0x2000) {
            for (int i = 0; i < 3; i++) {
                // Two parts camera front to one part up or down, so the path tilts forward. This
                // lever also refreshes rise_ref from the current camera; other levers lean from
                // the stored one.
                goal[i] = 2.0f * cam_front(u)[i] + s * cam_up(u)[i];
                u->rise_ref[i] = s * cam_up(u)[i];
            }
        } else {
            f32 l[3];
            copy3(l, u->lever_vec);
            unit3(l);
            for (int i = 0; i < 3; i++) goal[i] = 2.0f * l[i] + u->rise_ref[i];
        }
        VectorTurnToVectorRate(u->move_vec2, goal, rate);
    } else {
        obj(u).speed += u->gravity;
        // Without a lever the forward speed changes by gravity and is held at zero, so it cannot
        // turn into backward movement.
        if (obj(u).speed < 0.0f) obj(u).speed = 0.0f;
        speed_y(u) += u->jump_thrust;
        VectorTurnToVectorRate(u->move_vec2, u->rise_ref, rate);
    }
    if (speed_y(u) > u->max_rise_speed) speed_y(u) = u->max_rise_speed;
    Sp_mvRate2(u, u->move_vec, obj(u).speed);
    Sp_mvRate2(u, u->move_vec2, speed_y(u));
    head_first(u);
    if (mv_work(u, 0) > 0.0f) {
        // Counts whole updates, not scaled time. A start of 3 runs 2, 1, 0 and raises boost_over
        // on the third update; a start of 0 never raises it.
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) < 1.0f) ma_work(u)->boost_over = 1;
    }
}

void up_end(PlWork* u) {
    if (entry(u)) {
        thrust_set(u, 4, 0, 0);
        u->move_kind = 8;
        mv_work(u, 0) = brontar_sp::ma_jump_parm[ma_kind(u)][1];
        // Dividing by the wait plus one keeps the speeds above zero until the count ends, and
        // avoids a division by zero when the wait is 0. With a speed of 4.2 and a wait of 20, each
        // update takes off 0.2.
        obj(u).accel = -obj(u).speed / (mv_work(u, 0) + 1.0f);
        accel_y(u) = -speed_y(u) / (mv_work(u, 0) + 1.0f);
    }
    if (step(u) == 1) {
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            spin_y(u) = u->target_octant = u->target_dir = 0;
            u->air_state = 0;
            u->act_flags &= ~(0x8 | 0x40);
            accel_y(u) = speed_y(u) = obj(u).accel = obj(u).speed = 0.0f;
            SpMaSetNormalL(u, 0);
        }
    }
    obj(u).speed += obj(u).accel;
    speed_y(u) += accel_y(u);
    if (obj(u).speed < 0.0f) obj(u).speed = obj(u).accel = 0.0f;
    // The rise speed decides the end of the drift: once it passes below zero, the forward motion
    // stops with it.
    if (speed_y(u) < 0.0f) obj(u).speed = obj(u).accel = speed_y(u) = accel_y(u) = 0.0f;
    Sp_mvRate2(u, u->move_vec, obj(u).speed);
    Sp_mvRate2(u, u->move_vec2, speed_y(u));
    // With almost no rise left the up direction would be poorly defined, so the body stops
    // re-aiming.
    if (speed_y(u) >= 0.001f) head_first(u);
}

// ---- steps ----------------------------------------------------------------------------------

const SpStepPara& step_row(const PlWork* u, s32 q) {
    // Four rows per type, one for each quarter: a backward step, q = 2, reads row 2, or row 6 for
    // type 0x29.
    return SpMaStepParaTbl[(q & 3) + (u->cfg.unit_type == 0x29 ? 4 : 0)];
}

void circling(PlWork* u) {
    // Runs only for a step flagged in step2 and with a candidate target. Otherwise move_vec keeps
    // the straight direction chosen at the start.
    if (step2(u) == 0 || !u->cand_target) return;
    const f32 d[3] = {u->cand_pos[0] - u->obj.pos[0], u->cand_pos[1] - u->obj.pos[1], u->cand_pos[2] - u->obj.pos[2]};
    const f32 dist = length3(d);
    const s32 s = (ma_work(u)->step_lever & 0x800) ? 1 : -1;
    // The closer the target, the wider the angle from the camera's front: inside step_near it is
    // 0x3c00, about 84 degrees, nearly sideways. Farther out the two table angles take over. Lever
    // 0x800 gives the positive side, anything else the negative.
    const s32 a = dist < u->step_near ? s * 0x3c00 : dist < u->step_mid ? s * u->step_ang_mid : s * u->step_ang_far;
    cam_turn(u, cam_front(u), a, u->move_vec);
}

}  // namespace

namespace brontar_sp {

void masp_footwork(PlWork* u) {
    // The thrusters go out only once the motion blend has finished, so the change happens a single
    // time per visit.
    if (step(u) == 0 && u->mot_l.blend == 0) {
        step(u) = 1;
        thrust_set(u, 4, 0, 0);
    }
    MaMotMove(u);
}

void masp_fly(PlWork* u) {
    ObjWork& o = u->obj;
    // The distance really covered between the last two stored positions. It can fall short of the
    // commanded speed, for example when something has stopped the unit.
    const f32 dx = o.old_pos[0] - o.old_pos2[0], dy = o.old_pos[1] - o.old_pos2[1], dz = o.old_pos[2] - o.old_pos2[2];
    f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
    thrust_hold(u) = 2;
    if (entry(u)) {
        d = o.speed;
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags = u16((u->act_flags & ~0x40) | 0x8);
        thrust_set(u, 4, 0, 0);
        boost_speed(u) = o.speed;
        copy3(u->move_vec2, cam_up(u));
        // Arriving faster than the flight limit, as after a boost, sets step2 so that the excess
        // fades out below and is not cut at once.
        if (boost_speed(u) > u->max_air_speed) step2(u) = 1;
    }
    const s32 r = SpCalcLeverRadio(u, u->pad.held);
    flight_direction(u, r, u->roll_speed[0]);
    flight_lean(u, u->roll_speed[0]);
    boost_accel(u) = u->jump_thrust;
    // Thrust is scaled by real over commanded movement: 2 covered at a speed of 4 gives half
    // thrust. A blocked unit so does not keep building speed. The 0.01 floor avoids dividing by
    // nearly zero.
    if (boost_speed(u) > 0.01f) boost_accel(u) *= d / boost_speed(u);
    if (Sys->result) {
        boost_accel(u) = 0.0f;
        // After the result there is no thrust, and the speed loses one percent per update.
        boost_speed(u) *= 0.99f;
    } else {
        boost_speed(u) += boost_accel(u) * u->time_rate;
    }
    const f32 m = u->max_air_speed;
    if (boost_speed(u) > m) {
        const f32 excess = boost_speed(u) - m;
        if (step2(u) && excess > u->jump_thrust) {
            // Takes off the thrust and keeps 80 percent of the remaining excess: limit 10, thrust
            // 1 and speed 15 give 10 + 0.8 * 4 = 13.2. Once the excess is no larger than the
            // thrust, the speed settles on the limit and the flag drops.
            boost_speed(u) = m + 0.8f * (excess - u->jump_thrust);
        } else {
            step2(u) = 0;
            boost_speed(u) = m;
        }
    }
    flight_move(u);
    MaMotMove(u);
    SpPlTurnToVectorCamYAng(u, u->move_vec, u->roll_max);
}

void masp_fly_boost(PlWork* u) {
    thrust_hold(u) = 2;
    if (entry(u)) {
        u->move_kind = 11;
        u->act_flags |= 0x40;
        ma_work(u)->boost_over = 0;
        boost_speed(u) = u->air_dash_speed;
        boost_accel(u) = u->air_dash_accel;
        mv_work(u, 0) = u->air_dash_time;
        obj(u).accel = accel_y(u) = 0.0f;
        thrust_set(u, 7, 0, 7);
        copy3(u->move_vec2, cam_up(u));
    }
    if (step(u) == 1) {
        if (obj(u).speed <= 0.0f) obj(u).accel = obj(u).speed = boost_accel(u) = boost_speed(u) = 0.0f;
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            // When the time is up, boost_over is raised and the acceleration ends, but the state
            // goes on at the speed reached.
            step(u) = 2;
            ma_work(u)->boost_over = 1;
            obj(u).accel = accel_y(u) = boost_accel(u) = 0.0f;
        }
    }
    SpCalcLeverRadio(u, u->pad.held);
    const s32 r = SpCalcLeverRadio(u, u->pad.held);
    flight_direction(u, r, u->roll_speed[1]);
    flight_lean(u, u->roll_speed[1]);
    boost_speed(u) += boost_accel(u) * u->time_rate;
    flight_move(u);
    Pl_BoostUse(u, 1);
    MaMotMove(u);
    SpPlTurnToVectorCamYAng(u, u->move_vec, u->roll_max);
}

void masp_move_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        u->move_kind = 1;
        u->air_state = 0;
        u->act_flags = u16((u->act_flags & ~(0x8 | 0x40 | 0x80)) | 0x4);
        thrust_hold(u) = 0;
        thrust_set(u, 4, 0, 0);
        PlCalcLeverDir(u, u->pad.held);
        // The octant comes out as 0 to 7, 4 being straight back: 0x8000 / 0x2000 = 4.
        const s32 i = (u->target_octant / 0x2000) & 7;
        // For move class 2, a lever in the three rear octants starts a backward run: the travel
        // follows the lever while move_vec2, the facing, points the other way. Bit 0x100 tells
        // masp_move to keep that split.
        if (move_class(u) == 2 && i >= 3 && i <= 5) {
            copy3(u->move_vec, u->lever_vec);
            copy3(u->move_vec2, u->move_vec, -1.0f);
            u->act_flags |= 0x100;
        } else {
            copy3(u->move_vec, u->lever_vec);
            copy3(u->move_vec2, u->lever_vec);
        }
        mv_work(u, 0) = run_parm_tbl[i][0];
        mv_work(u, 1) = run_parm_tbl[i][1];
        // The whole turn is shared over the start frames: 0x4000 over 8 frames is 0x800 per
        // update. The extra frame is added afterwards, so it does not slow the turn.
        u->bgn_turn_step = s16(s32(f32(u->target_dir) / mv_work(u, 1)));
        mv_work(u, 1) += 1.0f;
        accel_y(u) = speed_y(u) = 0.0f;
        o.speed = u->run_speed / 2.0f;
        // The run starts at half speed and gains the other half over the start time: run speed 4
        // and 9 frames start at 2 and add about 0.22 per update.
        o.accel = u->run_speed / mv_work(u, 1) / 2.0f;
        mv_work(u, 3) = atck_turn_rate[i];
    } else {
        thrust_hold(u) = 2;
        const f32 saved = u->time_rate;
        // While attack bit 1 is set the start is slowed by the octant's rate. The old rate is
        // restored before MaMotMove, so the animation is not slowed with it.
        if (u->act_flags & 1) u->time_rate *= mv_work(u, 3);
        SpPlTurnToVectorCamYAng(u, u->move_vec2, s32(f32(u->bgn_turn_step) * u->time_rate));
        mv_work(u, 0) -= u->time_rate;
        // The turn begins at once, but the unit does not travel until the first wait has run out.
        if (mv_work(u, 0) < 0.0f) {
            Sp_mvRate(u, u->move_vec);
            if (o.speed >= u->run_speed) {
                o.speed = u->run_speed;
                o.accel = 0.0f;
            }
        }
        mv_work(u, 1) -= u->time_rate;
        u->time_rate = saved;
    }
    if (mv_work(u, 1) <= 0.0f) MaActSetL(u, 4);
    MaMotMove(u);
}

void masp_move(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    if (entry(u)) {
        u->move_kind = 2;
        u->act_flags |= 0x4;
        o.speed = u->run_speed;
        o.accel = 0.0f;
        thrust_set(u, 4, 0, 0);
    }
    const bool back = (u->act_flags & 0x100) != 0;
    PlCalcLeverDir(u, u->pad.held);
    copy3(u->move_vec2, u->lever_vec, back ? -1.0f : 1.0f);
    f32 rate = u->roll_speed[0] * u->time_rate;
    // With attack bit 1 set the unit turns at a fifth of the rate, so the run curves more widely.
    if (u->act_flags & 1) rate *= 0.2f;
    SpPlTurnToVectorCamYRate(u, u->move_vec2, rate);
    f32 f[3];
    front(u, f);
    if (back) copy3(f, f, -1.0f);
    // Travel follows the body's actual front, reversed for a backward run, and not the lever, so
    // the path bends as the body turns. If the projection is empty the last direction stays.
    cam_project(u, f, u->move_vec);
    Sp_mvRate(u, u->move_vec);
    MaMotMove(u);
}

void masp_move_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        spin_y(u) = u->target_octant = u->target_dir = 0;
        u->act_flags &= ~(0x4 | 0x100);
        u->move_kind = 3;
        mv_work(u, 0) = ma_move_end[ma_kind(u)];
        // Slows over one update more than the wait, so the unit is still moving when the count
        // ends and the stop below sets the exact zero.
        o.accel = -o.speed / (mv_work(u, 0) + 1.0f);
    } else {
        mv_work(u, 0) -= u->time_rate;
        if (mv_work(u, 0) <= 0.0f) {
            o.speed = o.accel = 0.0f;
            SpMaSetNormalL(u, 0);
        }
    }
    Sp_mvRate(u, u->move_vec);
    if (o.speed < 0.0f) o.speed = 0.0f;
    MaMotMove(u);
}

void masp_up_bgn(PlWork* u) { up_bgn(u, false); }
void masp_below_bgn(PlWork* u) { up_bgn(u, true); }
void masp_up(PlWork* u) { up_main(u, false); }
void masp_below(PlWork* u) { up_main(u, true); }
void masp_up_end(PlWork* u) { up_end(u); }
void masp_below_end(PlWork* u) { up_end(u); }

void masp_step_bgn(PlWork* u) {
    if (entry(u)) {
        mv_work(u, 0) = 1.0f;
        u->act_flags = u16((u->act_flags & ~(0x4 | 0x100)) | 0x80);
        u->move_kind = 9;
        PlTargetOff(u, 1);
        accel_y(u) = speed_y(u) = obj(u).accel = obj(u).speed = 0.0f;
        return;
    }
    // After the hand-over the action is 2, and this state does nothing more.
    if (step(u) != 1) return;
    mv_work(u, 0) -= u->mot_l.rate;
    if (mv_work(u, 0) > 0.0f) return;
    step(u) = 2;
    // Uses the lever stored when the step was ordered, so letting go during the short wait does
    // not change its direction.
    PlCalcLeverDir(u, u16(ma_work(u)->step_lever));
    // The lever in the unit's frame re-levelled to the camera's up.
    f32 up[3];
    copy3(up, cam_up(u));
    const f32* f = u->base_mat[2];
    f32 x[3] = {up[1] * f[2] - up[2] * f[1], up[2] * f[0] - up[0] * f[2], up[0] * f[1] - up[1] * f[0]};
    unit3(up);
    unit3(x);
    // The front without its part along the camera's up, so a pitched unit still measures the lever
    // angle in the camera's level plane.
    const f32 z[3] = {x[1] * up[2] - x[2] * up[1], x[2] * up[0] - x[0] * up[2], x[0] * up[1] - x[1] * up[0]};
    const f32* lv = u->lever_vec;
    const f32 lx = lv[0] * x[0] + lv[1] * x[1] + lv[2] * x[2];
    const f32 lz = lv[0] * z[0] + lv[1] * z[1] + lv[2] * z[2];
    s32 t = gArcTan2(lx, lz) & 0xffff;
    if (t >= 0x8001) t -= 0x10000;
    u->target_dir = t;
    // Rounds to the nearest quarter turn: 0x3000 plus 0x2000 masks to 0x4000, so q = 1, and
    // -0x3000 gives 0xc000, so q = 3.
    u->target_octant = (t + 0x2000) & 0xc000;
    const s32 q = u->target_octant / 0x4000;
    u->act_sel = s16(q);
    copy3(u->move_vec, lv);
    copy3(u->rise_ref, lv);
    u->move_dir = u->lever_ang;
    const SpStepPara& row = step_row(u, q);
    obj(u).speed = row.step_speed;
    obj(u).accel = 0.0f;
    mv_work(u, 0) = row.min_frames;
    mv_work(u, 1) = row.max_frames;
    // Motions 8 to 11 are the four step directions, in the same order as q.
    MaMotSet(u, 0, 8 + q, row.step_blend, 0.0f);
    MaActSetL(u, 10);
    CpSnd_comn_se(&u->obj, 12);
    thrust_hold(u) = 2;
    if (q == 1) thrust_set(u, 6, 0, 2);
    else if (q == 3) thrust_set(u, 5, 0, 1);
    else thrust_set(u, 4, 0, 4);
}

void masp_step(PlWork* u) {
    thrust_hold(u) = 2;
    Pl_BoostUse(u, 2);
    switch (step(u)) {
    case 0:
        step(u) = 1;
        // Only a pure left or right lever marks the step for circling; a diagonal leaves step2
        // unchanged.
        if (ma_work(u)->step_lever == 0x400 || ma_work(u)->step_lever == 0x800) step2(u) = 1;
        [[fallthrough]];
    case 1:
        if (!MaMotMove(u)) break;
        step(u) = 2;
        [[fallthrough]];
    case 2:
        mv_work(u, 0) -= u->time_rate;
        mv_work(u, 1) -= u->time_rate;
        // Once the minimum time is over the step either ends, if the maximum has passed too, or
        // waits in action 3 for the lever to be released.
        if (mv_work(u, 0) <= 0.0f) step(u) = mv_work(u, 1) <= 0.0f ? 4 : 3;
        break;
    case 3:
        mv_work(u, 1) -= u->time_rate;
        // Any one of the stored lever bits still held keeps the step going, up to the maximum
        // time.
        if (mv_work(u, 1) <= 0.0f || !(u->pad.held & u16(ma_work(u)->step_lever))) {
            step(u) = 4;
            MaActSetL(u, 11);
        }
        break;
    default: MaActSetL(u, 11); break;
    }
    circling(u);
    Sp_mvRate(u, u->move_vec);
    f32 goal[4] = {0, 0, 0, 0};
    // Turning the travel direction back by the step's quarter turns gives the facing: a step with
    // act_sel 1 is turned by -0x4000, so the body keeps looking forward while moving sideways.
    cam_turn(u, u->move_vec, -u->act_sel * 0x4000, goal);
    SpPlTurnToVectorCamYRate(u, goal, 0.15f);
}

void masp_step_end(PlWork* u) {
    Pl_BoostUse(u, 2);
    const SpStepPara& row = step_row(u, u->act_sel);
    switch (step(u)) {
    case 0:
        step(u) = 1;
        mv_work(u, 0) = row.slow_frames;
        thrust_hold(u) = 0;
        obj(u).accel = -obj(u).speed / (1.0f + mv_work(u, 0));
        MaMotSet(u, 0, 0, row.slow_frames, 0.0f);
        break;
    case 1:
        step(u) = 2;
        // The side thrusters are the reverse of those in masp_step_bgn, where quarter 1 used set
        // 6: here they brake.
        if (u->act_sel == 1) thrust_set(u, 5, 0, 1);
        else if (u->act_sel == 3) thrust_set(u, 6, 0, 2);
        else thrust_set(u, 4, 0, 4);
        [[fallthrough]];
    case 2:
        thrust_hold(u) = 2;
        mv_work(u, 0) -= u->mot_l.rate;
        MaMotMove(u);
        // Both the slow-down time and the motion status must agree before the unit goes back to
        // standing.
        if (mv_work(u, 0) <= 0.0f && u->mot_l.status != 0) {
            step(u) = 3;
            obj(u).speed = obj(u).accel = 0.0f;
            SpMaSetNormalL(u, 0);
        }
        break;
    default: SpMaSetNormalL(u, 0); break;
    }
    circling(u);
    Sp_mvRate(u, u->move_vec);
    if (obj(u).speed < 0.0f) obj(u).speed = obj(u).accel = 0.0f;
    f32 goal[4] = {0, 0, 0, 0};
    // Here the facing comes from the stored lever angle and not from the travel direction, turned
    // back by the same quarter turns.
    cam_local_turn(u, vec_dir_tbl[(u->move_dir / 0x2000) & 7], -u->act_sel * 0x4000, goal);
    SpPlTurnToVectorCamYRate(u, goal, 0.15f);
}

void masp_f_bst_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    Pl_BoostUse(u, 1);
    u->air_dash = 10;
    if (entry(u)) {
        u->act_flags |= 0x40;
        u->move_kind = 10;
        u->air_state = 1;
        o.speed *= 0.5f;
        o.accel *= 0.5f;
        PlCalcLeverDir(u, u->pad.held);
        const s32 i = (u->target_octant / 0x2000) & 7;
        // The wait is double the table's value for the octant, and the turn step is taken from the
        // doubled value, so the turn ends together with the wait.
        mv_work(u, 0) = 2.0f * masp_f_bst_wait[i];
        u->bgn_turn_step = s16(s32(f32(u->target_dir) / mv_work(u, 0)));
    }
    if (step(u) == 1) {
        Sp_mvRate(u, u->move_vec);
        mv_work(u, 0) -= u->time_rate;
        // At the end of the wait the unit switches to dash speed along the lever read at entry,
        // then passes to state 13.
        if (mv_work(u, 0) <= 0.0f) {
            o.speed = u->air_dash_speed;
            o.accel = u->air_dash_accel;
            speed_y(u) = 0.0f;
            copy3(u->move_vec, u->lever_vec);
            MaMotSet(u, 0, 6, manm_air_dash_parm[ma_kind(u)][0], 0.0f);
            MaActSetL(u, 13);
        }
    }
    SpPlTurnToVectorCamYAng(u, u->lever_vec, s32(f32(u->bgn_turn_step) * u->time_rate));
}

void masp_f_bst(PlWork* u) {
    ObjWork& o = u->obj;
    MaMotMove(u);
    thrust_hold(u) = 2;
    u->air_dash = 10;
    Pl_BoostUse(u, 1);
    if (entry(u)) {
        u->move_kind = 11;
        mv_work(u, 0) = u->air_dash_time;
        ma_work(u)->boost_over = 0;
        thrust_set(u, 4, 0, 4);
    }
    if (step(u) == 1) {
        if (o.speed <= 0.0f) o.speed = o.accel = 0.0f;
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            // The end of the dash time only raises boost_over and stops the acceleration; this
            // state keeps running until its mode is changed.
            ma_work(u)->boost_over = 1;
            o.accel = 0.0f;
        }
    }
    PlCalcLeverDir(u, u->pad.held);
    SpPlTurnToVectorCamYRate(u, u->lever_vec, u->roll_speed[1] * u->time_rate);
    f32 f[3];
    front(u, f);
    cam_project(u, f, u->move_vec);
    // The speed is scaled by the length left after projection: a front pitched 60 degrees out of
    // the camera plane leaves 0.5, so half the dash speed goes into the move.
    Sp_mvRate2(u, u->move_vec, o.speed * length3(u->move_vec));
}

void masp_f_bst_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        spin_y(u) = u->target_octant = u->target_dir = 0;
        mv_work(u, 0) = manm_air_dash_parm[ma_kind(u)][1];
        o.accel = -o.speed / (mv_work(u, 0) + 1.0f);
        // ck_counter counts this delay down before it returns any boost, so a dash is followed by
        // a pause in recovery.
        u->boost_delay = u->boost_wait;
        thrust_hold(u) = 0;
        thrust_set(u, 4, 0, 0);
        u->air_dash = 10;
        MaMotSet(u, 0, 0, s32(mv_work(u, 0)), 0.0f);
    }
    if (step(u) == 1) {
        // The motion's end decides when the dash is over, not the count in mv_work, which here
        // only sets the braking and the blend. Action bits and air_state are released together
        // with the speed.
        if (MaMotMove(u)) {
            step(u) = 2;
            accel_y(u) = speed_y(u) = o.accel = o.speed = 0.0f;
            u->move_kind = 8;
            u->act_flags &= ~(0x8 | 0x40);
            u->air_state = 0;
            u->air_dash = 0;
            SpMaSetNormalL(u, 0);
        }
    } else {
        SpMaSetNormalL(u, 0);
    }
    if (u->air_dash) u->air_dash--;
    Sp_mvRate(u, u->move_vec);
    if (o.speed < 0.0f) o.speed = 0.0f;
}

void masp_sht_bgn(PlWork* u) {
    switch (step(u)) {
    case 0:
        step(u) = 1;
        thrust_set(u, 4, 0, 0);
        mv_work(u, 0) = 10.0f;
        MaMotSet(u, 0, 0, 10, 0.0f);
        [[fallthrough]];
    case 1:
        MaMotMove(u);
        mv_work(u, 0) -= 1.0f;
        if (mv_work(u, 0) <= 0.0f) {
            step(u) = 2;
            // Asks for camera mode 5 first; action 3 then waits until the camera has left that
            // mode before the stance begins.
            if (u->cam_mode != 5) CamModeSet(u, 5);
            u->lock_on_sw = 0;
        }
        break;
    case 2:
        step(u) = 3;
        u->move_kind = 0;
        u->act_flags &= ~(0x4 | 0x80 | 0x100);
        spin_y(u) = MaRollSpdToNice[ma_kind(u)];
        [[fallthrough]];
    case 3:
        thrust_hold(u) = 2;
        MaMotMove(u);
        // The turn stands first in the test so that it runs on every update, even while the camera
        // is still in mode 5. The stance needs both the finished turn and the camera.
        if (SpPlTurnToPointCamYAng(u, u->lock_point, spin_y(u)) && u->cam_mode != 5) {
            step(u) = 4;
            u->target_octant = u->target_dir = 0;
            u->act_flags |= 0x20;
            MaActSetL(u, 16);
            CamModeSet(u, 8);
            u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
        }
        break;
    default: break;
    }
}

void masp_sht(PlWork* u) {
    thrust_hold(u) = 2;
    thrust_set(u, 4, 0, 0);
    MaMotMove(u);
    SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f);
}

void masp_sht_end(PlWork* u) {
    // The camera returns at once, but bit 0x20 and the lock state are kept until the blend time is
    // over, when both body halves are set back to normal.
    if (entry(u)) {
        CamModeSet(u, 1);
        mv_work(u, 0) = masp_sht_hokan[ma_kind(u)][1];
        MaMotSet(u, 0, 0, masp_sht_hokan[ma_kind(u)][1], 0.0f);
    }
    MaMotMove(u);
    mv_work(u, 0) -= u->time_rate;
    if (mv_work(u, 0) <= 0.0f) {
        u->move_kind = 0;
        u->act_flags &= ~0x20;
        u->lock_state = 0;
        SpMaSetNormalL(u, 0);
        SpMaSetNormalU(u, 0);
    }
}

void madmg_damage(PlWork* u) {
    // The per-kind set-up runs once per visit and the shared damage movement follows on each
    // update, the first included.
    if (entry(u)) MaDamageInit_jmp[ma_kind(u)](u);
    SpMaDamageL(u);
}

void madie_die(PlWork* u) {
    if (entry(u)) {
        MaDamageInit_jmp[ma_kind(u)](u);
        // Type 0x20 has a loop of its own, number 9, which is stopped on entry so that it does not
        // outlast the unit.
        if (u->cfg.unit_type == 0x20) CpSnd_pl_vo_loop_stop(&u->obj, 9, 0);
    }
    MaDieMov(u);
}

}  // namespace brontar_sp

#define FW brontar_sp::masp_footwork
// The index is the lower mode, and states pass it to MaActSetL as a plain number: 4 run, 7 rise,
// 10 step, 11 step end, 13 dash, 16 stance, 19 descent. Damage and death are 32 and 33. Moving an
// entry breaks those calls. The slots between 21 and 31 use footwork, so each mode that
// lower_dispatch lets through has a function.
const MaFn SpMacm_jmp_tbl[kMaSpLowerSlots] = {
    FW, brontar_sp::masp_fly, brontar_sp::masp_fly_boost, brontar_sp::masp_move_bgn, brontar_sp::masp_move,
    brontar_sp::masp_move_end, brontar_sp::masp_up_bgn, brontar_sp::masp_up, brontar_sp::masp_up_end,
    brontar_sp::masp_step_bgn, brontar_sp::masp_step, brontar_sp::masp_step_end, brontar_sp::masp_f_bst_bgn,
    brontar_sp::masp_f_bst, brontar_sp::masp_f_bst_end, brontar_sp::masp_sht_bgn, brontar_sp::masp_sht,
    brontar_sp::masp_sht_end, brontar_sp::masp_below_bgn, brontar_sp::masp_below, brontar_sp::masp_below_end,
    FW, FW, FW, FW, FW, FW, FW, FW, FW, FW, FW, brontar_sp::madmg_damage, brontar_sp::madie_die};
#undef FW
