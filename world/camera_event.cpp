// The second camera of a unit slot on the ground: the event shots that attack
// motions ask for, and the appearance, stage-clear and result shots.
#include <cstring>
#include <initializer_list>

#include "unit/pl_floor.h"
#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "world/camera.h"
#include "world/camera_shot.h"
#include "world/camera_util.h"
#include "world/floor.h"

using namespace cam;

namespace {

using ShotFn = void (*)(struct CameraWork*, PlWork*);

// v tilted about the axis v x (0, 1, 0) by the angle.
void tilt(f32* v, s32 angle) {
    // The axis is level and at right angles to v. A vertical v has no such axis and is left as it
    // is; that return comes before the push so the matrix stack stays balanced.
    f32 axis[4] = {-v[2], 0.0f, v[0], 0.0f};
    if (axis[0] == 0.0f && axis[2] == 0.0f) return;
    gPushUnitMatrix();
    gRotate(axis, angle);
    f32 out[4];
    gCalcVector(v, out);
    gPopMatrix(1);
    copy3(v, out);
}

// True low down in stages 8 and 9, where the appearance shot leaves its eye unadjusted. A unit on
// auto pilot does not count as low here, so ap_camera_init still adjusts for it, while
// ap_camera_main tests auto_pilot itself and skips it.
bool skip_land_adjust(const PlWork* u) {
    const s8 stage = Sys->stage_no;
    const bool low = (stage == 8 && u->obj.pos[1] <= 45.0f) || (stage == 9 && u->obj.pos[1] <= 1650.0f);
    return low && !u->auto_pilot;
}

// A record's stage-clear row: its type's, or the small-object row.
const f32* stclr_row(const ObjWork* w) { return stclr_row_of(w, false); }

// The unit a land adjustment works for: the record when it is a unit.
PlWork* adjust_unit(ObjWork* w, PlWork* fallback) { return is_unit(w) ? unit_of(w) : fallback; }

// ---- event shots ----------------------------------------------------------------------------

const ShotTwin kGround = {false, calc_ex_cam, ex_cam_land_adjust, calc_stclr_cam, cam_land_adjust, StclrCameraParamTbl};

// These wrappers bind the shared shot code to the ground functions and give it the signature
// camera_jmp_tbl2 needs.
void camera_init2(struct CameraWork* c, PlWork* u) { shot_init2(c, u, kGround); }
void camera_wait2(struct CameraWork* c, PlWork* u) { shot_wait2(c, u, kGround); }
void camera_main2(struct CameraWork* c, PlWork* u) { shot_main2(c, u, kGround); }

// ---- appearance shot --------------------------------------------------------------------------

// The eye placed toward the stage centre, turned by the counter's random
// turn, on the floor plus 15.
void ap_place(struct CameraWork* c, const PlWork* u, u32 counter, bool clamp) {
    const f32* centre = StageWork.stage_centre;
    // A fifth of the way to the stage centre: a unit 500 from it gets its eye 100 out before the
    // turn. A unit exactly at the centre gets the eye on its own x and z.
    f32 d[4] = {(centre[0] - u->obj.pos[0]) * 0.2f, 0.0f, (centre[2] - u->obj.pos[2]) * 0.2f, 0.0f};
    rot_y(d, d, random_turn(counter));
    set3(c->eye, u->obj.pos[0] + d[0], u->obj.pos[1], u->obj.pos[2] + d[2]);
    c->eye[3] = 1.0f;
    if (clamp) {
        // Keeps x and z within 470 of the centre, each on its own, so the limit is a square. The
        // height waits until after this because the floor is looked up under the final x and z.
        for (int i : {0, 2}) {
            const f32 lo = centre[i] - 470.0f, hi = centre[i] + 470.0f;
            c->eye[i] = c->eye[i] < lo ? lo : c->eye[i] > hi ? hi : c->eye[i];
        }
    }
    c->eye[1] = GetFloorHit(c->eye) + 15.0f;
}

// The third value of the triple for the weapon in hand: column 2 for weapon 0, column 5 for weapon
// 1.
f32 weapon_height(const PlWork* u) { return cam_row(u)[3 * weapon(u) + 2]; }

void ap_camera_init(struct CameraWork* c, PlWork* u) {
    const f32 hw = weapon_height(u);
    // Clearing comes first, as it would wipe the fields set below. State 4 makes ap_camera_main
    // run from the next call on.
    clear_record(c);
    c->state = 4;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 15.0f;
    // Stored in an s8, so a third of the height has to stay below 128. cam_land_adjust lowers the
    // look-at by this much for its first cast.
    c->look_height = s8(trunc_i(hw / 3.0f));
    CamOKFlagSet(c, u);
    CamEventUse& e = c->use.event;
    // Starts low so that ap_camera_main can raise the look-at gradually. With a height of 16 it
    // begins at 2, then goes to (7 * 2 + 16) / 8 = 3.75 and on toward 16.
    e.at_height = hw / 8.0f;
    point(c->at, u->obj.pos);
    c->at[1] += e.at_height;
    const u32 counter = u32(Sys->game_frames);
    ap_place(c, u, counter, true);
    f32 y;
    // One retry when the ceiling check answers for this eye height, with another counter for the
    // turn and without the square limit.
    if (StageCeilCheck(&y, c->eye[1])) ap_place(c, u, counter + 0x1000, false);
    if (!skip_land_adjust(u)) cam_land_adjust(c, u, c->eye, c->at);
    copy4(c->eye_prev, c->eye);
}

// The eye stays where the init put it unless the land adjustment moves it; the look-at follows the
// unit each frame.
void ap_camera_main(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    copy4(c->eye_prev, c->eye);
    e.at_height = (7.0f * e.at_height + weapon_height(u)) / 8.0f;
    point(c->at, u->obj.pos);
    c->at[1] += e.at_height;
    if (!u->auto_pilot && !skip_land_adjust(u)) cam_land_adjust(c, u, c->eye, c->at);
}

// ---- stage-clear sequence ----------------------------------------------------------------------

}  // namespace

// The finish sound due on the local camera, and focus and subject of the
// stage-clear sequence: the finisher and the finished, or in a campaign
// mission that asks for it the first unit of a winning team placed by the
// mission.
void stclr_subjects(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    const u8 sound = Sys->finish_sound;
    // Just the camera of the local slot arms the sound, so it is not started once per unit slot.
    // In game kind 2 the win flag must be 1 as well.
    if (u->cfg.slot == Sys2->local_slot && Sys->finish_unit && (Sys2->game_kind != 2 || Sys2->win_flag == 1) &&
        (sound == 2 || sound == 15 || sound == 17)) {
        e.finish_se_done = 0;
        // FinishSeSub counts this down once per call, so the sound starts on the 45th call. The
        // other branch marks it done, which makes FinishSeSub return at once.
        e.finish_se_count = 45;
    } else {
        e.finish_se_done = 1;
        e.finish_se_count = 0;
    }
    e.focus = Sys->finish_attacker;
    e.subject = Sys->finish_unit;
    if (Sys2->game_kind == 2 && OneWork.clear_cond == 4) {
        const MisnConvRec* m = current_mission();
        if (m && m->clear_index < kClearMasks && (OneClearTable[m->clear_index] & 0x400)) {
            for (int slot = 0; slot < kPlayerWorkCount; slot++) {
                PlWork* w = pl_work(slot);
                // The result holds one bit per team: a value of 2 lets team 1 pass and no other.
                // The search stops at the lowest slot that fits, and focus and subject become the
                // same record, so the shot has a single subject.
                if (w->obj.alive && w->obj.phase == PHASE_MAIN && (u8(Sys->result) >> (w->obj.team & 7) & 1) &&
                    w->obj.mission_unit) {
                    e.focus = e.subject = &w->obj;
                    break;
                }
            }
        }
    }
    // The subject is settled before the focus, which may fall back on it. After this neither is
    // null, and the stage-clear steps use both without testing.
    if (!e.subject) e.subject = &u->obj;
    if (!e.focus) e.focus = e.subject;
}

namespace {

// A record the sequence has not yet shown is held by the battle end until
// it comes into view (ground units) or the battle end's step 5.
void mark_out_of_shot(ObjWork* w) { w->clear_hold = 1; }

// Sets up the shot on the subject and picks the direction it is seen from; stclr_camera_main takes
// over through state 6.
void stclr_camera_init(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    c->state = 6;
    c->event_step = 0;
    c->mode_step = 0;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 5.0f;
    c->look_height = 0;
    CamOKFlagSet(c, u);
    // Fills in the focus and subject read just below, so it must come before the row lookup.
    stclr_subjects(c, u);
    ObjWork* subject = e.subject;
    ObjWork* focus = e.focus;
    const f32* row = stclr_row(subject);
    e.shot_distance = row[1];
    // This demo starts at step 1, without waiting for the battle end's step 4, and from further
    // off: a row distance of 30 becomes 240, or 60 in stage 11.
    if (Sys2->clear_demo == 2) {
        c->event_step = 1;
        e.shot_distance = row[1] * (Sys->stage_no == 11 ? 2.0f : 8.0f);
    }
    // event_row serves here as a flag: 1 when a separate, still active focus exists, 0 for a shot
    // of the subject alone.
    if (focus != subject && focus->phase == PHASE_MAIN) {
        e.event_row = 1;
        Sys->stclr_cam_state = 1;
        // A focus further from the subject than the shot distance is held until it is shown, apart
        // from two unit types during particular attacks. A Brontar of type 0x28 or 0x2A that a
        // held mech is riding is held along with it.
        if (dist3(focus->pos, subject->pos) > e.shot_distance) {
            bool keep = false;
            if (is_unit(focus)) {
                const PlWork* f = unit_of(focus);
                keep = (f->cfg.unit_type == 0x00 && f->atk_kind == 1 && s8(f->cfg.variant) >= 2) ||
                       (f->cfg.unit_type == 0x06 && f->atk_kind == 2);
            }
            if (!keep) {
                mark_out_of_shot(focus);
                if (focus->kind == OBJ_MECH) {
                    const PlWork* f = unit_of(focus);
                    ObjWork* ride = f->obj.ride_obj;
                    if ((f->act_flags & 0x400) && ride && ride->kind == OBJ_BRONTAR &&
                        (unit_of(ride)->cfg.unit_type == 0x28 || unit_of(ride)->cfg.unit_type == 0x2A))
                        mark_out_of_shot(ride);
                }
            }
        }
    } else {
        e.event_row = 0;
        Sys->stclr_cam_state = 0;
    }
    const f32 half = row[2] / 2.0f;
    point(c->at, subject->pos);
    c->at[1] += half;
    const f32 floor = GetFloorHit(subject->pos);
    // Lifts the look-at for a subject whose position is below the floor, so that it stays half a
    // height above the ground.
    if (floor + half > c->at[1]) c->at[1] = floor + half;
    f32 d[4] = {0, 0, 1, 0};
    // With two subjects the direction runs level from subject to focus. If they share the same x
    // and z, vec_check substitutes the reverse of the focus's facing. Otherwise the subject's own
    // facing is used.
    if (e.event_row == 1 && Sys2->clear_demo != 2) {
        sub3(d, focus->pos, subject->pos);
        d[1] = 0.0f;
        vec_check(d, focus->ang[1] + 0x8000);
    } else {
        rot_y(d, d, subject->ang[1]);
    }
    scale_to(d, 1.0f);
    check_good_pos(c, d);
}

void stclr_camera_main01(struct CameraWork* c, PlWork* u);

void stclr_camera_main00(struct CameraWork* c, PlWork* u) {
    // Step 1 runs in the same frame as the switch, so the move to the focus starts without a lost
    // frame. mode_step must be 0 for it to record its start.
    if (Sys->clear_step == 4) {
        c->event_step = 1;
        c->mode_step = 0;
        stclr_camera_main01(c, u);
        return;
    }
    const ObjWork* s = c->use.event.subject;
    // Closes a fortieth of the gap each frame in x and z: a subject 40 away draws the look-at 1
    // closer at first. The height follows at once.
    c->at[0] = (39.0f * c->at[0] + s->pos[0]) / 40.0f;
    c->at[2] = (39.0f * c->at[2] + s->pos[2]) / 40.0f;
    c->at[1] = s->pos[1] + stclr_row(s)[2] / 2.0f;
}

// Carries eye and look-at to the focus in 40 frames. The first call fixes the start and the goal,
// and later calls just interpolate between them.
void stclr_camera_main01(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    ObjWork* focus = e.focus;
    const f32* row = stclr_row(focus);
    f32 p[4];
    point(p, focus->pos);
    p[1] += 0.8f * row[2];
    if (c->mode_step == 0) {
        c->mode_step = 1;
        copy4(e.start_at, c->at);
        copy4(e.start_eye, c->eye);
        e.shot_clock = 0.0f;
        e.lead_in = 40.0f;
        f32 d[4];
        sub3(d, c->at, p);
        d[3] = 0.0f;
        const f32 len = scale_to(d, 1.0f);
        f32 goal[4];
        // If the old look-at is too near the focus, the goal goes out along the same line to the
        // row's near distance; otherwise the old look-at itself becomes the eye's goal.
        if (len < row[0]) {
            PlWork* fu = adjust_unit(focus, u);
            set3(goal, p[0] + d[0] * row[0], p[1] + d[1] * row[0], p[2] + d[2] * row[0]);
            goal[3] = 1.0f;
            cam_land_adjust(c, fu, goal, p);
            // After the adjustment the goal may lie almost over the old look-at. It is then set 20
            // out from the focus, along the line from look-at to goal, or along the unit's facing
            // when the two are within 0.01. The new place needs its own land adjustment.
            if (dist_xz(goal, c->at) < 20.0f) {
                f32 v[4];
                sub3(v, goal, c->at);
                v[1] = v[3] = 0.0f;
                if (v[0] * v[0] + v[2] * v[2] < 0.0001f) {
                    const f32 z[4] = {0, 0, 1, 0};
                    rot_y(v, z, u->obj.ang[1]);
                }
                scale_to(v, 20.0f);
                set3(goal, p[0] + v[0], goal[1], p[2] + v[2]);
                cam_land_adjust(c, fu, goal, p);
            }
        } else {
            copy4(goal, c->at);
        }
        // In this step eye_prev holds the eye's goal rather than last frame's eye; the
        // interpolation below reads it each frame.
        point(c->eye_prev, goal);
    }
    e.shot_clock += 1.0f;
    // The frame that reaches 40 still interpolates below with t = 1, so it lands on the goal
    // before step 2 begins in the next frame.
    if (e.shot_clock >= 40.0f) {
        c->event_step = 2;
        c->mode_step = 0;
    }
    // In demo 2 the clock runs on but the picture stands still.
    if (Sys2->clear_demo != 2) {
        const f32 t = e.shot_clock / 40.0f;
        lerp3(c->eye, e.start_eye, c->eye_prev, t);
        lerp3(c->at, e.start_at, p, t);
    }
    e.shot_distance = dist3(c->eye, c->at);
}

// Follows the focus, with the eye drawn to the row's near distance on the side where it already
// is.
void stclr_camera_main02(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    ObjWork* focus = e.focus;
    const f32* row = stclr_row(focus);
    point(c->at, focus->pos);
    c->at[1] += 0.8f * row[2];
    f32 v[4];
    sub3(v, c->eye, c->at);
    v[3] = 0.0f;
    vec_check(v, focus->ang[1]);
    scale_to(v, row[0]);
    f32 goal[4] = {c->at[0] + v[0], c->at[1] + v[1], c->at[2] + v[2], 1.0f};
    // Far from its final distance the eye just avoids the floor. The gap uses the distance stored
    // at the end of the previous frame: with a near distance of 30, a stored 38 gives 8 and turns
    // on the full land adjustment from the next frame.
    if (c->mode_step == 0) {
        f32 h;
        h = GetFloorHit(goal);
        if (h > goal[1]) goal[1] = h + c->water_margin;
        const f32 gap = e.shot_distance - row[0];
        if ((gap < 0.0f ? -gap : gap) < 10.0f) c->mode_step = 1;
    } else {
        cam_land_adjust(c, adjust_unit(focus, u), goal, c->at);
    }
    // In demo 2 the eye stops approaching once mode_step is 1, though the look-at still follows
    // the focus.
    if (!(Sys2->clear_demo == 2 && c->mode_step == 1)) blend3(c->eye, goal, 4.0f, 1.0f);
    e.shot_distance = dist3(c->eye, c->at);
}

constexpr ShotFn stclr_camera_main_tbl[3] = {stclr_camera_main00, stclr_camera_main01, stclr_camera_main02};

void stclr_camera_main(struct CameraWork* c, PlWork* u) {
    // Steps past the last one run the last function, which keeps the index inside the table.
    stclr_camera_main_tbl[c->event_step < 3 ? c->event_step : 2](c, u);
    FinishSeSub(c);
}

// ---- result shot ---------------------------------------------------------------------------------

void result_camera_init(struct CameraWork* c, PlWork* u) { result_init(c, u, kGround); }
void result_camera_main(struct CameraWork* c, PlWork* u) { result_main(c, u, kGround); }

using PhaseFn2 = void (*)(struct CameraWork*, PlWork*);
// The index is the record's state, so the order is fixed. Requests enter at 0, 3, 5 or 7, and each
// init entry is followed by the entry that carries its shot on.
constexpr PhaseFn2 camera_jmp_tbl2[9] = {camera_init2,      camera_wait2,       camera_main2,
                                         ap_camera_init,    ap_camera_main,     stclr_camera_init,
                                         stclr_camera_main, result_camera_init, result_camera_main};

}  // namespace

// ---- requests ---------------------------------------------------------------------------------------

s32 ExCamSet(PlWork* u, s32 number) {
    // Returns 1 when refused and 0 when taken. Any bit in event_req refuses it, so an appearance,
    // stage-clear or result shot blocks event shots too. The slot wraps at five: slot 6 reads main
    // record 1 and drives second record 6.
    const struct CameraWork& main = CameraWork[u->cfg.slot % 5];
    if (!main.events_ok || u->event_req || !u->lock_target || u->lock_target->kind >= 2) return 1;
    u->event_req = u8(number);
    u->event_shown = 0;
    CameraWork[5 + u->cfg.slot % 5].state = 0;
    return 0;
}

void ApCamSet(PlWork* u) {
    KX_TRACE("ApCamSet slot %d", u->cfg.slot);
    // Drops a pending event number even when the stage-clear or result bit then turns the request
    // down.
    u->event_req &= 0x80;
    if (u->event_req & 0x80) return;
    u->event_req |= 0x40;
    u->event_shown |= 0x40;
    CameraWork[5 + u->cfg.slot % 5].state = 3;
}

// Takes over whatever the second camera is doing. The 0x80 bit then makes ApCamSet and ExCamSet
// back off.
void StClrCamSet(PlWork* u) {
    u->event_req |= 0x80;
    u->event_shown |= 0x80;
    CameraWork[5 + u->cfg.slot % 5].state = 5;
}

// Shares the 0x80 bit with StClrCamSet, so of the two the later call decides the state.
void ResultCamSet(PlWork* u) {
    u->event_req |= 0x80;
    u->event_shown |= 0x80;
    CameraWork[5 + u->cfg.slot % 5].state = 7;
}

void camera_second(struct CameraWork* c, PlWork* u) {
    const s32 state = c->state;
    if (state >= 0 && state < 9) camera_jmp_tbl2[state](c, u);
}

// Places the look-at on the line between unit and lock point, then the eye around it by the
// record's yaw and pitch.
void calc_ex_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye) {
    const CamEventUse& e = c->use.event;
    f32 p[4];
    point(p, u->obj.pos);
    p[1] += CameraParamTbl[u->cfg.unit_type % kCamTypes][2];
    f32 d[4];
    sub3(d, p, u->lock_point);
    d[3] = 0.0f;
    // Half the line puts the look-at midway: with the unit at x = 0 and the lock point at 40, d is
    // -20 and the look-at 20. Within 1 of each other the line gives no usable bearing, so the
    // unit's facing replaces it.
    if (len_xz(d) > 1.0f) {
        set3(d, d[0] * 0.5f, d[1] * 0.5f, d[2] * 0.5f);
    } else {
        set3(d, gSin(u->obj.ang[1]), 0.0f, gCos(u->obj.ang[1]));
    }
    // Lengthens d, so a positive offset slides the look-at toward the lock point; 5 would move it
    // from 20 to 25 in that example.
    if (e.line_offset != 0.0f) {
        f32 o[4];
        copy4(o, d);
        scale_to(o, e.line_offset);
        for (int i = 0; i < 3; i++) d[i] += o[i];
    }
    set3(at, p[0] - d[0], p[1] - d[1], p[2] - d[2]);
    at[3] = 1.0f;
    // Flattened once the look-at is set, so pitch counts from level. The yaw turn has to precede
    // the tilt, whose axis is taken from the turned vector. With yaw 0 the eye is on the unit's
    // side.
    d[1] = 0.0f;
    rot_y(d, d, c->yaw);
    tilt(d, c->pitch);
    scale_to(d, e.shot_distance);
    set3(eye, at[0] + d[0], at[1] + d[1], at[2] + d[2]);
    eye[3] = 1.0f;
}

void calc_stclr_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye) {
    const CamEventUse& e = c->use.event;
    point(at, u->obj.pos);
    at[1] += e.at_height;
    const f32 z[4] = {0, 0, 1, 0};
    f32 d[4];
    // The bearing is relative to the unit's facing, so the eye swings round as the unit turns. The
    // shot distance applies to x and z alone; start_eye[1] serves as a height above the unit here,
    // not as a position.
    rot_y(d, z, u->obj.ang[1] + e.angle_offset + c->yaw);
    point(eye, u->obj.pos);
    eye[0] += d[0] * e.shot_distance;
    eye[1] += e.start_eye[1] + e.eye_height;
    eye[2] += d[2] * e.shot_distance;
}

void FinishSeSub(struct CameraWork* c) {
    CamEventUse& e = c->use.event;
    if (e.finish_se_done) return;
    // The done flag is set before the sound starts, so it plays once per sequence, at the subject.
    e.finish_se_count--;
    if (e.finish_se_count <= 0) {
        e.finish_se_done = 1;
        CpSnd_comn_se_const(e.subject, 0x19);
    }
}
