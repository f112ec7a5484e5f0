// The second camera's shots in space: offsets along the unit's base frame
// (held in the camera matrix), no terrain tests and no mirroring; every pass
// of a running shot holds the camera matrix (up-vector hold 1).
#include <cstring>

#include "engine/geometry.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "world/camera.h"
#include "world/camera_shot.h"
#include "world/camera_util.h"

using namespace cam;

namespace {

using ShotFn = void (*)(struct CameraWork*, PlWork*);

// Rows 0 to 2 of m are the local axes in world coordinates, so (0, 0, 1) comes out as row 2; the
// translation in row 3 stays out, as this turns directions and not points. The sum is built in r,
// so out may be the same array as v.
void to_world(f32* out, const f32 (*m)[4], const f32* v) {
    f32 r[3];
    for (int i = 0; i < 3; i++) r[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    set3(out, r[0], r[1], r[2]);
    out[3] = 0.0f;
}

// The result is a point (fourth component 1), against the directions of to_world with 0. out may
// be the same array as a.
void add_scaled(f32* out, const f32* a, const f32* v, f32 k) {
    set3(out, a[0] + v[0] * k, a[1] + v[1] * k, a[2] + v[2] * k);
    out[3] = 1.0f;
}

// ---- event shots --------------------------------------------------------------------------------

void sp_calc_ex_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye) {
    const CamEventUse& e = c->use.event;
    // The look-at starts halfway between unit and lock point, then slides line_offset toward the
    // lock point. With the unit at x 0, the lock point at x 100 and an offset of 10, it ends at x
    // 60. When both positions coincide there is no line to slide along and the midpoint stays.
    for (int i = 0; i < 3; i++) at[i] = (u->obj.pos[i] + u->lock_point[i]) / 2.0f;
    at[3] = 1.0f;
    f32 d[4];
    sub3(d, u->lock_point, u->obj.pos);
    if (dot3(d, d) > 0.0f) {
        scale_to(d, e.line_offset);
        for (int i = 0; i < 3; i++) at[i] += d[i];
    }
    // (0, 0, -1) turned about X by the pitch, then about Y by the yaw.
    f32 v[4] = {0.0f, gSin(c->pitch), -gCos(c->pitch), 0.0f};
    rot_y(v, v, c->yaw);
    f32 w[4];
    // Pitch and yaw are measured inside the frame in c->mtx, so the shot tilts with it. At pitch 0
    // and yaw 0 the eye stands shot_distance from the look-at, against row 2.
    to_world(w, c->mtx, v);
    scale_to(w, e.shot_distance);
    add_scaled(eye, at, w, 1.0f);
}

// ---- appearance shot ---------------------------------------------------------------------------------

void sp_ap_init(struct CameraWork* c, PlWork* u) {
    // The clear also resets the matrix to identity, so take_base and the fields below have to come
    // after it. State 4 makes the next call run sp_ap_main.
    clear_record(c);
    take_base(c, u);
    c->state = 4;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 15.0f;
    // Two groups of three columns, one per weapon: weapon 0 reads column 2, weapon 1 column 5. A
    // third of the value is kept, cut to a whole number.
    c->look_height = s8(trunc_i(SpCameraParamTbl[u->cfg.unit_type % kCamTypes][3 * weapon(u) + 2] / 3.0f));
    c->up_hold = 1;
    CamOKFlagSet(c, u);
    point(c->at, u->obj.pos);
    // The frame: Z outward from the battle centre.
    f32 z[4], y[4], x[4];
    sub3(z, u->obj.pos, Sys->space_centre);
    z[3] = 0.0f;
    // A unit exactly on the centre has no outward direction, so its own base Z axis stands in.
    if (dot3(z, z) <= 0.0f) copy4(z, u->base_mat[2]);
    const f32 ax[3] = {1, 0, 0}, az[3] = {0, 0, 1};
    auto cross = [](f32* o, const f32* a, const f32* b) {
        set3(o, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
    };
    // For z = (0, 0, 1) this gives y = (0, 1, 0) and then x = (1, 0, 0). A z along the X axis
    // would make the product zero, so the Z axis takes over as the helper.
    cross(y, z, ax);
    if (dot3(y, y) <= 0.0f) cross(y, z, az);
    cross(x, y, z);
    scale_to(x, 1.0f);
    scale_to(y, 1.0f);
    scale_to(z, 1.0f);
    const u32 cnt = u32(Sys->game_frames);
    // The frame counter serves as the random source. A count of 0x35 gives roll 0x3000 and t
    // 0x900. Rolls of 0 and 0x8000 would put the eye exactly in the frame's YZ plane, so they are
    // shifted by 0x200.
    s32 roll = s32(cnt & 0xF0) << 8;
    if (roll == 0 || roll == 0x8000) roll += 0x200;
    const s32 t = s32((cnt & 3) << 8) + 0x800;
    // (0, 0, 150) turned about X by t, then about Z by r, along X, Y, Z.
    const f32 p0[3] = {0.0f, -150.0f * gSin(t), 150.0f * gCos(t)};
    const f32 p1[3] = {p0[0] * gCos(roll) - p0[1] * gSin(roll), p0[0] * gSin(roll) + p0[1] * gCos(roll), p0[2]};
    // The three axes have unit length and are at right angles, so the eye is 150 from the unit
    // whatever the angles.
    for (int i = 0; i < 3; i++) c->eye[i] = u->obj.pos[i] + p1[0] * x[i] + p1[1] * y[i] + p1[2] * z[i];
    c->eye[3] = 1.0f;
    copy4(c->eye_prev, c->eye);
    c->roll = s16(roll);
    c->pitch = s16(t);
}

// The eye stays where sp_ap_init put it; the camera just turns to follow the unit.
void sp_ap_main(struct CameraWork* c, PlWork* u) {
    c->up_hold = 1;
    point(c->at, u->obj.pos);
}

// ---- stage-clear sequence --------------------------------------------------------------------------

// A record's position, raised along the up vector by its row height when
// it is a battleship or an object.
void raised_pos(const struct CameraWork* c, const ObjWork* w, f32* out) {
    point(out, w->pos);
    if (w->kind >= 2) {
        const f32 h = stclr_row_of(w, true)[2];
        for (int i = 0; i < 3; i++) out[i] += c->up[i] * h;
    }
}

void sp_stclr_init(struct CameraWork* c, PlWork* u) {
    CamEventUse& e = c->use.event;
    c->state = 6;
    c->event_step = 0;
    c->mode_step = 0;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 5.0f;
    CamOKFlagSet(c, u);
    stclr_subjects(c, u);
    ObjWork* s = e.subject;
    ObjWork* f = e.focus;
    // Records of kind 3 and above are not read as PlWork and so give no base matrix; their frame
    // is upright and turned by the heading of u, not of the subject.
    if (s->kind < 3) {
        std::memcpy(c->mtx, unit_of(s)->base_mat, sizeof c->mtx);
    } else {
        unit_matrix(c->mtx);
        gPushMatrix(c->mtx);
        gRotateAY(u->obj.ang[1]);
        gGetMatrix(c->mtx);
        gPopMatrix(1);
    }
    c->up_hold = 1;
    copy4(c->up, c->mtx[1]);
    const f32* row = stclr_row_of(s, true);
    e.shot_distance = row[1];
    // This variant skips the waiting step and starts eight times as far out: 20 in the row becomes
    // 160. sp_stclr01 then leaves the camera still while its clock runs, and sp_stclr02 pulls the
    // eye in.
    if (Sys2->clear_demo == 2) {
        c->event_step = 1;
        e.shot_distance = 8.0f * row[1];
    }
    if (f != s && f->phase == PHASE_MAIN) {
        e.event_row = 1;
        Sys->stclr_cam_state = 1;
        // A focus too far from the subject for the opening distance gets clear_hold, except a unit
        // of type 0 whose variant is 2 or more.
        if (dist3(f->pos, s->pos) > e.shot_distance) {
            const bool keep = is_unit(f) && unit_of(f)->cfg.unit_type == 0x00 && s8(unit_of(f)->cfg.variant) >= 2;
            if (!keep) f->clear_hold = 1;
        }
    } else {
        e.event_row = 0;
        Sys->stclr_cam_state = 0;
    }
    point(c->at, s->pos);
    if (s->kind >= 2)
        for (int i = 0; i < 3; i++) c->at[i] += c->up[i] * row[2];
    f32 d[4];
    bool have = false;
    if (e.event_row == 1 && Sys2->clear_demo != 2) {
        f32 rel[4], local[4];
        sub3(rel, f->pos, s->pos);
        rel[3] = 0.0f;
        CalcLocalVector(c->mtx, rel, local);
        // Flattening and a quarter turn put the eye beside the line from subject to focus, so both
        // are seen from the side: a focus along local +Z gives an eye along local +X.
        local[1] = 0.0f;
        rot_y(local, local, 0x4000);
        to_world(d, c->mtx, local);
        have = dot3(d, d) > 0.0f;
    }
    // Used for a shot of the subject alone, and when the focus lies straight above or below it in
    // the frame, where flattening leaves nothing.
    if (!have) copy4(d, c->mtx[0]);
    scale_to(d, e.shot_distance);
    add_scaled(c->eye, c->at, d, 1.0f);
    copy4(c->eye_prev, c->eye);
}

void sp_stclr01(struct CameraWork* c, PlWork* u);

void sp_stclr00(struct CameraWork* c, PlWork* u) {
    // The hand-over runs the next step in the same pass, so its clock starts at once.
    if (Sys->clear_step == 4) {
        c->event_step = 1;
        c->mode_step = 0;
        sp_stclr01(c, u);
        return;
    }
    f32 p[4];
    raised_pos(c, c->use.event.subject, p);
    // Weights 39 and 1 close a fortieth of the gap per pass: 40 units away moves by 1.
    blend3(c->at, p, 39.0f, 1.0f);
}

void sp_stclr01(struct CameraWork* c, PlWork*) {
    CamEventUse& e = c->use.event;
    const ObjWork* f = e.focus;
    const f32* row = stclr_row_of(f, true);
    if (c->mode_step == 0) {
        c->mode_step = 1;
        copy4(e.start_at, c->at);
        copy4(e.start_eye, c->eye);
        e.shot_clock = 0.0f;
        e.lead_in = 40.0f;
        // From here on eye_prev holds the eye's goal. With row[0] at 30, a look-at 10 from the
        // focus is pushed out to 30 along the same line; one that is 100 away becomes the goal
        // itself.
        f32 d[4];
        sub3(d, c->at, f->pos);
        d[3] = 0.0f;
        const f32 len = scale_to(d, 1.0f);
        if (len < row[0]) add_scaled(c->eye_prev, f->pos, d, row[0]);
        else copy4(c->eye_prev, c->at);
    }
    // Counting before use makes the first pass t = 1/40 and the fortieth t = 1, so the move lands
    // exactly on its goal in the pass that selects step 2.
    e.shot_clock += 1.0f;
    if (e.shot_clock >= 40.0f) {
        c->event_step = 2;
        c->mode_step = 0;
    }
    if (Sys2->clear_demo != 2) {
        f32 p[4];
        raised_pos(c, f, p);
        const f32 t = e.shot_clock / 40.0f;
        lerp3(c->eye, e.start_eye, c->eye_prev, t);
        lerp3(c->at, e.start_at, p, t);
    }
    // sp_stclr02 compares this measured distance with the row's, so it must be refreshed after the
    // eye moves.
    e.shot_distance = dist3(c->eye, c->at);
}

void sp_stclr02(struct CameraWork* c, PlWork*) {
    CamEventUse& e = c->use.event;
    const ObjWork* f = e.focus;
    const f32* row = stclr_row_of(f, true);
    raised_pos(c, f, c->at);
    f32 v[4];
    sub3(v, c->eye, c->at);
    v[3] = 0.0f;
    // With the eye on the look-at there is no direction to keep, so the focus's heading within the
    // frame supplies one.
    if (dot3(v, v) <= 0.0f) {
        const f32 s = gSin(f->ang[1]), k = gCos(f->ang[1]);
        for (int i = 0; i < 3; i++) v[i] = c->mtx[0][i] * s + c->mtx[2][i] * k;
    }
    scale_to(v, row[0]);
    f32 goal[4];
    add_scaled(goal, c->at, v, 1.0f);
    // The eye closes a fifth of its way per pass: from 80 with a goal of 30 it goes to 70. In
    // variant 2 it stops once within 10 of the goal, but the distance is still measured, so a
    // focus that moves off starts it again.
    const f32 gap = e.shot_distance - row[0];
    if (!(Sys2->clear_demo == 2 && (gap < 0.0f ? -gap : gap) < 10.0f)) blend3(c->eye, goal, 4.0f, 1.0f);
    e.shot_distance = dist3(c->eye, c->at);
}

constexpr ShotFn sp_stclr_tbl[3] = {sp_stclr00, sp_stclr01, sp_stclr02};

void sp_stclr_main(struct CameraWork* c, PlWork* u) {
    c->up_hold = 1;
    // Steps above 2 keep running the last entry.
    sp_stclr_tbl[c->event_step < 3 ? c->event_step : 2](c, u);
    FinishSeSub(c);
}

// ---- result shot -------------------------------------------------------------------------------------

void sp_calc_stclr_cam(struct CameraWork* c, PlWork* u, f32* at, f32* eye) {
    const CamEventUse& e = c->use.event;
    const f32* p = u->parts_mtx[0][3];
    // Look-at and eye both start from the same part position and are raised along c->up by
    // separate heights, so changing shot_distance does not alter the eye's height. start_eye[1]
    // serves here as part of that height.
    add_scaled(at, p, c->up, e.at_height);
    const f32 z[4] = {0, 0, 1, 0};
    f32 l[4], w[4];
    rot_y(l, z, e.angle_offset + c->yaw);
    to_world(w, c->mtx, l);
    scale_to(w, e.shot_distance);
    add_scaled(eye, p, c->up, e.start_eye[1] + e.eye_height);
    for (int i = 0; i < 3; i++) eye[i] += w[i];
}

const ShotTwin kSpace = {true, sp_calc_ex_cam, nullptr, sp_calc_stclr_cam, nullptr, SpStclrCameraParamTbl};

void sp_init2(struct CameraWork* c, PlWork* u) { shot_init2(c, u, kSpace); }
void sp_wait2(struct CameraWork* c, PlWork* u) { shot_wait2(c, u, kSpace); }
void sp_main2(struct CameraWork* c, PlWork* u) { shot_main2(c, u, kSpace); }
void sp_result_init(struct CameraWork* c, PlWork* u) { result_init(c, u, kSpace); }
void sp_result_main(struct CameraWork* c, PlWork* u) { result_main(c, u, kSpace); }

// The index is c->state, and sp_ap_init and sp_stclr_init store 4 and 6 to reach their running
// entries. Reordering the table means changing those numbers too.
constexpr ShotFn sp_camera_jmp_tbl2[9] = {sp_init2,      sp_wait2,       sp_main2,
                                          sp_ap_init,    sp_ap_main,     sp_stclr_init,
                                          sp_stclr_main, sp_result_init, sp_result_main};

}  // namespace

void sp_camera_second(struct CameraWork* c, PlWork* u) {
    const s32 state = c->state;
    // A state outside the table does nothing. A state stored by a routine takes effect on the next
    // call.
    if (state >= 0 && state < 9) sp_camera_jmp_tbl2[state](c, u);
}
