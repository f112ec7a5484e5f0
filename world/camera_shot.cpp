/*
 * Runs the second camera's two kinds of shot as a small state machine kept in the camera record.
 * shot_init2 picks a table row and sets state 1, shot_wait2 follows the main camera until the
 * target is near and sets state 2, and shot_main2 then runs lead-in, hold and lead-out by
 * event_step. A mode_step of 0 marks the first pass of a stage, so each change of stage clears it
 * and the stage restarts shot_clock. result_init and result_main place the result shot in the same
 * way through the ShotTwin callbacks, but write the pose directly without blending.
 */
#include "world/camera_shot.h"

#include <cstring>

#include "engine/system_work.h"
#include "world/camera.h"
#include "world/camera_util.h"

namespace cam {
namespace {

// Rows count from 1, since 0 in event_row means no shot: row 1 reads index 0, row 55 index 54.
// Values outside that range fall back to index 0.
const ExCameraRow& ex_row(const struct CameraWork* c) {
    const u8 r = c->use.event.event_row;
    return ExCameraTable[(r >= 1 && r <= 55 ? r : 1) - 1];
}

// The shot, computed and adjusted; mirrored to the other side of the
// unit-target line when blocked. 1 when the mirrored shot is blocked too.
s32 place_mirrored(struct CameraWork* c, PlWork* u, const ShotTwin& t, f32* at, f32* eye, bool* mirrored) {
    t.calc_ex(c, u, at, eye);
    *mirrored = false;
    if (!t.ex_adjust || t.ex_adjust(c, u, eye, at) != 1) return 0;
    // The sign change stays in the record, so later passes sweep on from the mirrored side. A yaw
    // of -0x8000 wraps back to itself, as a half turn is its own mirror.
    c->yaw = s16(-c->yaw);
    c->use.event.yaw_rate = s16(-c->use.event.yaw_rate);
    *mirrored = true;
    t.calc_ex(c, u, at, eye);
    return t.ex_adjust(c, u, eye, at) == 1 ? 1 : 0;
}

void ex_camera_main00(struct CameraWork* c, PlWork* u, const ShotTwin& tw) {
    CamEventUse& e = c->use.event;
    if (c->mode_step == 0) {
        c->mode_step = 1;
        e.shot_clock = 0.0f;
    }
    e.shot_clock += u->time_rate;
    if (e.shot_clock >= e.lead_in) {
        // The stage changes for the next pass; this pass still places the camera, with the clock
        // clamped so that the blend factor is exactly 1.
        c->event_step = 1;
        c->mode_step = 0;
        e.shot_clock = e.lead_in;
    }
    f32 at[4], eye[4];
    tw.calc_ex(c, u, at, eye);
    if (tw.ex_adjust) tw.ex_adjust(c, u, eye, at);
    // A clock of 5 in a lead-in of 20 gives 0.25. The other branch avoids dividing by zero.
    const f32 t = e.lead_in > 0.0f ? e.shot_clock / e.lead_in : 1.0f;
    lerp3(c->eye, e.start_eye, eye, t);
    lerp3(c->at, e.start_at, at, t);
}

void ex_camera_main01(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    CamEventUse& e = c->use.event;
    const f32 s = u->time_rate;
    if (c->mode_step == 0) {
        c->mode_step = 1;
        e.shot_clock = 0.0f;
    }
    e.shot_clock += s;
    // shot_wait2 has already taken the waiting time off hold_time: a hold of 300 after 100 units
    // of waiting ends here at clock 200.
    if (e.shot_clock >= e.hold_time) {
        c->event_step = 2;
        c->mode_step = 0;
        if (e.lead_out < 1.0f) end_shot(c, u);
    }
    e.shot_distance += e.distance_rate * s;
    e.line_offset += e.line_offset_rate * s;
    // The step is cut to a whole angle unit: a rate of 5 at half speed gives 2.5 and moves the
    // pitch by 2.
    c->pitch = s16(c->pitch + trunc_i(f32(e.pitch_rate) * s));
    c->yaw = s16(c->yaw + trunc_i(f32(e.yaw_rate) * s));
    f32 at[4], eye[4];
    bool mirrored;
    if (place_mirrored(c, u, t, at, eye, &mirrored)) {
        end_shot(c, u);
        return;
    }
    // A mirrored eye is taken at once, because blending would carry it across the target line
    // through the view that was blocked.
    if (mirrored) copy3(c->eye, eye);
    else blend3(c->eye, eye, 4.0f, 1.0f);
    blend3(c->at, at, 9.0f, 1.0f);
}

void ex_camera_main02(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    if (c->mode_step == 0) {
        c->mode_step = 1;
        e.shot_clock = 0.0f;
        // The start pose is taken once, from where the hold left the camera; the end pose is read
        // live, so the blend meets a main camera that is still moving.
        copy4(e.start_eye, c->eye);
        copy4(e.start_at, c->at);
    }
    e.shot_clock += u->time_rate;
    if (e.shot_clock >= e.lead_out) {
        end_shot(c, u);
        e.shot_clock = e.lead_out;
    }
    const struct CameraWork& main = CameraWork[u->cfg.slot % 5];
    const f32 t = e.lead_out > 0.0f ? e.shot_clock / e.lead_out : 1.0f;
    lerp3(c->eye, e.start_eye, main.eye, t);
    lerp3(c->at, e.start_at, main.at, t);
}

// The result shot's row of the unit's type; in space the frame is taken and held.
const f32* result_row(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    if (t.space) {
        // Renewed on every pass, because CameraCalcSpace counts up_hold down by one each time and
        // turns the frame itself once it reaches 0.
        take_base(c, u);
        c->up_hold = 1;
    }
    return t.result_rows[u->cfg.unit_type % kCamTypes];
}

void place_result(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    // Mind the argument order: the calc callback takes look-at then eye, the adjust callback eye
    // then look-at.
    t.calc_result(c, u, c->at, c->eye);
    if (t.result_adjust) t.result_adjust(c, u, c->eye, c->at);
}

}  // namespace

void shot_init2(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    clear_record(c);
    if (t.space) std::memcpy(c->mtx, CameraWork[u->cfg.slot % 5].mtx, sizeof c->mtx);
    const s32 type = u->cfg.unit_type;
    const s32 ev = u->event_req & 0x3f;
    // Each event has four columns and the frame counter picks one: event 3 on frame 6 reads 2 * 4
    // + 2 = column 10.
    u8 row = 0;
    // Types past 0x2A and event numbers outside 1 to 8 have no shot.
    if (type < 43 && ev >= 1 && ev <= 8) row = ExCamSelTbl[type][(ev - 1) * 4 + (Sys->game_frames & 3)];
    CamEventUse& e = c->use.event;
    e.event_row = row;
    if (row == 0) {
        end_shot(c, u);
        return;
    }
    if (t.space) c->up_hold = 1;
    const ExCameraRow& x = ex_row(c);
    c->state = 1;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 6.0f;
    e.line_offset = x.line_offset;
    e.line_offset_rate = x.line_offset_rate;
    c->pitch = x.pitch;
    e.pitch_rate = x.pitch_rate;
    c->yaw = x.yaw;
    e.yaw_rate = x.yaw_rate;
    e.lead_in = x.lead_in;
    e.lead_out = x.lead_out;
    e.hold_time = x.hold ? f32(x.hold) : 18000.0f;
    CamOKFlagSet(c, u);
    // The first wait pass runs at once, so a target already in range starts the shot in this same
    // call.
    shot_wait2(c, u, t);
}

void shot_wait2(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    CamEventUse& e = c->use.event;
    e.hold_time -= u->time_rate;
    if (!u->lock_target || e.hold_time <= 0.0f || !(u->act_flags & 0x3)) {
        end_shot(c, u);
        return;
    }
    if (t.space) c->up_hold = 1;
    const struct CameraWork& main = CameraWork[u->cfg.slot % 5];
    copy4(c->at, main.at);
    // While waiting, the shot copies the main camera, so the lead-in starts from exactly the view
    // it leaves.
    copy4(e.start_at, main.at);
    copy4(c->eye_prev, main.eye);
    copy4(c->eye, main.eye);
    copy4(e.start_eye, main.eye);
    if (t.space) take_base(c, u);
    const f32 len = dist3(u->obj.pos, u->lock_point);
    if (len > 35.0f) return;
    const ExCameraRow& x = ex_row(c);
    c->state = 2;
    u->event_shown = u->event_req;
    // With a length of 20 and a factor of 1 this is 60 / 0.8693, about 69. The rate below is a
    // percentage of that distance per time unit, so long and short shots zoom in proportion.
    e.shot_distance = ((100.0f + len) / 2.0f) / 0.8693f * x.dist_factor;
    e.distance_rate = e.shot_distance / 100.0f * x.dist_rate_factor;
    if (t.space) take_base(c, u);
    // Without a lead-in the shot cuts straight to its pose. eye_prev is set to the new eye, so the
    // cut doesn't count as movement.
    if (e.lead_in == 0.0f) {
        c->event_step = 1;
        t.calc_ex(c, u, c->at, c->eye);
        copy4(c->eye_prev, c->eye);
        bool mirrored;
        if (t.ex_adjust && place_mirrored(c, u, t, c->at, c->eye, &mirrored)) end_shot(c, u);
    }
}

void shot_main2(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    if (Sys->result) return;
    if (t.space) c->up_hold = 1;
    if (!u->lock_target || !(u->act_flags & 0x3)) {
        end_shot(c, u);
        return;
    }
    copy4(c->eye_prev, c->eye);
    switch (c->event_step) {
    case 0: ex_camera_main00(c, u, t); break;
    case 1: ex_camera_main01(c, u, t); break;
    default: ex_camera_main02(c, u); break;
    }
}

void result_init(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    CamEventUse& e = c->use.event;
    const f32* row = result_row(c, u, t);
    const f32 h = row[2];
    c->state = 8;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 1.0f;
    c->look_height = s8(trunc_i(h / 3.0f));
    CamOKFlagSet(c, u);
    e.at_height = 0.8f * h;
    e.shot_distance = row[1];
    // Sys->result numbers the teams from 1, hence the + 1.
    if (Sys->result == s8(u->obj.team + 1) && !Sys->draw_flag) {
        c->event_step = 0;
        e.eye_height = h;
        e.start_eye[1] = Sys->stage_no == 4 ? 0.85f * h : 0.05f * h;
        // Starts 168.75 degrees round, on a side chosen by the frame's parity; result_main then
        // shrinks the angle to 0.
        c->yaw = s16((Sys->game_frames & 1) ? 0x7800 : -0x7800);
        e.distance_rate = 1.0f;
    } else if (u->obj.phase == PHASE_MAIN) {
        c->event_step = 1;
        e.eye_height = 0.1f * h;
        e.start_eye[1] = 0.3f * h;
        c->yaw = 0;
        e.distance_rate = 0.1f;
    } else {
        c->event_step = 2;
        e.eye_height = 0.0f;
        e.start_eye[1] = 0.8f * h;
        c->yaw = -0x8000;
        e.distance_rate = 0.0f;
    }
    e.angle_offset = s16(random_turn(u32(Sys->game_frames) * 4u));
    place_result(c, u, t);
}

void result_main(struct CameraWork* c, PlWork* u, const ShotTwin& t) {
    CamEventUse& e = c->use.event;
    const f32* row = result_row(c, u, t);
    const f32 h = row[2];
    e.shot_distance -= e.distance_rate;
    // The distance shrinks per call, not by time_rate, and stops at half the near distance: 40
    // with near 30 and rate 1 reaches 15 after 25 calls.
    if (e.shot_distance < row[0] / 2.0f) e.shot_distance = row[0] / 2.0f;
    switch (c->event_step) {
    case 0:
        e.eye_height *= 0.92f;
        // 0x7800 goes to 28262 on the first call. Truncation takes off at least one unit each
        // time, so the yaw does reach 0.
        c->yaw = s16(trunc_i(0.92f * f32(c->yaw)));
        break;
    case 1:
        e.eye_height += 0.5f;
        if (e.eye_height > 3.0f * h) e.eye_height = 3.0f * h;
        break;
    default:
        e.eye_height += 0.01f;
        if (e.eye_height > h) e.eye_height = h;
        c->yaw = s16(c->yaw + 0x10);
        break;
    }
    place_result(c, u, t);
}

}  // namespace cam
