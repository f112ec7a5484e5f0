// The camera records, the per-update camera pass, the ground main camera with
// its phases and modes, mode requests and the display choice.
#include "unit/pl_floor.h"
#include "world/camera_work.h"

#include <cstring>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "world/camera.h"
#include "world/camera_util.h"

using namespace cam;

// Records i and 5 + i belong to the same unit slot, so slot 2 owns records 2 and 7. Code that
// walks player slots relies on this pairing.
struct CameraWork CameraWork[kCameraWorkCount];

namespace {

using PhaseFn = void (*)(struct CameraWork*, PlWork*, s32);
using ModeFn = void (*)(struct CameraWork*, PlWork*);

// Indexed by the record's state. camera_init moves 0 to 1, camera_main moves 1 to 2 when the unit
// starts dying, and either camera_main or camera_die falls back to 0 to force a new set-up.
constexpr PhaseFn camera_jmp_tbl[3] = {camera_init, camera_main, camera_die};
// Indexed by cam_mode & 15, and by the sub-mode camera_main01 picks. Entries 0 and 9 to 15 do
// nothing, so in those modes the eye stays where it is or where other code puts it.
constexpr ModeFn camera_main_jmp[16] = {
    camera_main00, camera_main01, camera_main02, camera_main03, camera_main04, camera_main05,
    camera_main06, camera_main07, camera_main08, camera_main00, camera_main00, camera_main00,
    camera_main00, camera_main00, camera_main00, camera_main00,
};

// The look-at point: the unit's position raised by the camera's height.
void raise_at(struct CameraWork* c, const PlWork* u) {
    point(c->at, u->obj.pos);
    c->at[1] += c->use.main.height;
}

// The desired eye of modes 2 to 8 from a horizontal unit direction.
void desired_eye(const struct CameraWork* c, const f32* dir, f32* out) {
    // The distance is horizontal, and the height difference comes from the pitch. A positive pitch
    // therefore puts the eye below the look-at point, the sign that rederive and distance_pitch
    // produce when they negate the arctangent.
    const f32 d = c->use.main.distance;
    out[0] = c->at[0] + dir[0] * d;
    out[1] = c->at[1] - d * gTan(c->pitch);
    out[2] = c->at[2] + dir[2] * d;
    out[3] = 1.0f;
}

// Horizontal unit direction of v (guarded with the angle).
void unit_xz(f32* v, s32 guard) {
    v[1] = 0.0f;
    vec_check(v, guard);
    scale_to(v, 1.0f);
}

// Distance, pitch and yaw from eye and look-at point; the unit's camera yaw
// then looks from the eye across the look-at point.
void rederive(struct CameraWork* c, PlWork* u) {
    f32 v[4];
    sub3(v, c->eye, c->at);
    vec_check(v, u->cam_yaw + 0x8000);
    const f32 d = len_xz(v);
    c->use.main.distance = d;
    c->pitch = s16(-gArcTan2(v[1], d));
    c->yaw = s16(gArcTan2(v[0], v[2]));
    c->roll = 0;
    // Angles run 0x10000 to the full circle, so adding 0x8000 turns the bearing from look-at point
    // to eye into the direction the camera looks. Every place that writes both yaws keeps them
    // this half turn apart.
    u->cam_yaw = ang16(c->yaw + 0x8000);
}

// Distance and pitch from the eye only.
void distance_pitch(struct CameraWork* c) {
    f32 v[4];
    sub3(v, c->eye, c->at);
    const f32 d = len_xz(v);
    c->use.main.distance = d;
    c->pitch = s16(-gArcTan2(v[1], d));
}

// The screen i shows record n.
void show(s32 screen, s32 n) {
    Sys->view_mtx[screen] = CameraWork[n].view;
    Sys->shown_camera[screen] = s8(n);
    Sys->screen_under_water[screen] = s8(WaterInCheck(CameraWork[n].eye));
}

// The record a slot shows: its second camera while a shot is shown.
s32 shown_record(s32 slot) {
    const PlWork* u = pl_work(slot);
    // Both flags are needed. CameraMoveGround already runs the second camera on event_req alone,
    // so a shot can be worked on before it reaches the screen.
    return u->event_req && u->event_shown ? 5 + slot : slot;
}

// Watch mode and the play demo: the watched unit's place goes into unit
// record 4 (the watch camera's unit), and the screens show the watch camera
// while it runs a shot of a moving or dying unit.
void watch_choice(bool decided) {
    const s32 slot = Sys2->watch_slot & 3;
    PlWork* w = pl_work(slot);
    PlWork* four = pl_work(4);
    if (!four->obj.alive) {
        copy4(four->obj.pos, w->obj.pos);
    } else if (four != w) {
        // Unit 4 is a live unit of its own: it keeps its place.
        KX_TRACE("watch: unit 4 is alive, its position is kept");
    }
    s32 show_slot = slot;
    const struct CameraWork& wc = CameraWork[4];
    const bool moving = (w->obj.phase == PHASE_MAIN && w->obj.step == 3) || w->obj.phase == PHASE_DIE;
    // Record 4 wins only while a watch shot runs, the view is not fixed, the match is undecided
    // and the watched unit is moving or dying. Otherwise the watched slot's own main or second
    // camera is shown.
    if (wc.use.main.shot_kind != -1 && Sys2->watch_fixed == 0 && !decided && moving) show_slot = 4;
    const s32 n = show_slot == 4 ? 4 : shown_record(show_slot);
    show(0, n);
    show(1, n);
}

}  // namespace

// ---- records and the pass -----------------------------------------------------------------

void CameraWorkInit() {
    for (int i = 0; i < kCameraWorkCount; i++) {
        clear_record(&CameraWork[i]);
        // The remainder gives both records of a pair the same slot: record 7 gets slot 2, as
        // record 2 does.
        CameraWork[i].slot = s8(i % 5);
    }
    Sys->screen_under_water[0] = Sys->screen_under_water[1] = -1;
    Sys2->watch_slot = Sys2->local_slot;
    Sys2->watch_fixed = 0;
    Sys2->watch_timer = 180;
    Sys2->watch_changed = 0;
}

void CameraMoveMain(s32 local_slot) {
    KX_TRACE_CALL("CameraMoveMain");
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        const PlWork* u = pl_work(slot);
        CamMainUse& m = CameraWork[slot].use.main;
        // ready is only ever raised here. CameraTargetCheck lowers it when it starts a swing to a
        // new subject, and it rises again once the current target is that subject; two null
        // pointers also count as equal.
        if (m.ready == 0 && u->cand_target == u->cam_subject) m.ready = 1;
    }
    if (Sys->space_stage) CameraMoveSpace(local_slot);
    else CameraMoveGround(local_slot);
    // The display choice comes last because show() copies view matrices out of the records. Run
    // earlier, it would put the previous update's view on screen.
    CameraControl(local_slot);
}

void CameraMoveGround(s32 local_slot) {
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        struct CameraWork* c = &CameraWork[slot];
        if (u->obj.alive) {
            const s32 state = c->state;
            // The range test guards the three-entry table. camera_calc follows whichever phase
            // ran, so the view is rebuilt even on updates where camera_main returns early.
            if (state >= 0 && state < 3) camera_jmp_tbl[state](c, u, local_slot);
            camera_calc(c);
        }
        // Tested outside the alive check, so a shot goes on after its unit is gone. It also comes
        // after the phase call, so requests that camera_die drops in this pass no longer run.
        if (u->event_req) {
            struct CameraWork* c2 = &CameraWork[5 + slot];
            camera_second(c2, u);
            camera_calc(c2);
        }
    }
}

// Builds the view in matrix mode 2, overwriting that mode's current matrix, and leaves mode 1
// selected for the code that follows. Only eye and look-at point go in; a changed pitch, yaw or
// roll shows up only once an eye has been worked out from it.
void camera_calc(struct CameraWork* c) {
    gMatrixMode(2);
    gUnitMatrix();
    gLookAt(c->eye, c->at);
    gGetMatrix(c->view);
    gMatrixMode(1);
}

// ---- phases --------------------------------------------------------------------------------

void camera_init(struct CameraWork* c, PlWork* u, s32) {
    // State stays 0 in this case, so set-up is tried again on a later pass.
    if (!u->obj.alive) return;
    const f32* row = cam_row(u);
    const s32 w = weapon(u);
    if (u->cam_mode < 0) {
        u->cam_mode = 1;
        u->cam_step = 0;
    }
    // Clearing comes before all the field writes below and also wipes the subject selection kept
    // in the same union.
    clear_record(c);
    c->state = 1;
    c->slot = s8(u->cfg.slot);
    c->water_margin = 1.0f;
    // The camera row holds three values per weapon, the third being the height. A height of 20
    // gives 6.67, cut to 6.
    c->look_height = s8(trunc_i(row[3 * w + 2] / 3.0f));
    c->use.main.distance = row[3 * w] + row[3 * w + 1];
    c->use.main.height = row[3 * w + 2];
    raise_at(c, u);
    calc_cam_angX(c, u);
    const s32 a = ang16(u->obj.ang[1] + 0x8000);
    const f32 d = c->use.main.distance;
    // The eye starts behind the unit: its facing plus half a turn, at the full horizontal
    // distance.
    set3(c->eye, u->obj.pos[0] + d * gSin(a), c->at[1] - d * gTan(c->pitch), u->obj.pos[2] + d * gCos(a));
    c->eye[3] = 1.0f;
    copy4(c->eye_prev, c->eye);
    f32 v[4];
    sub3(v, c->eye, c->at);
    v[3] = 0.0f;
    vec_check(v, u->cam_yaw + 0x8000);
    c->pitch = s16(-gArcTan2(v[1], len_xz(v)));
    c->yaw = s16(gArcTan2(v[0], v[2]));
    c->roll = 0;
    u->cam_yaw = ang16(c->yaw + 0x8000);
    // Stored without being scaled to length 1. camera_main02, which may fall back on it, flattens
    // and scales its copy before use.
    copy4(c->use.main.saved_dir, v);
    CamOKFlagSet(c, u);
}

void camera_main(struct CameraWork* c, PlWork* u, s32) {
    if (!u->obj.alive || u->cam_mode < 0) {
        c->state = 0;
        return;
    }
    // Once there is a result the main camera stands still, and the switch to the destruction shot
    // below is not reached either.
    if (Sys->result) return;
    // The modes put this copy back into the eye before blending, so each blend starts from where
    // the eye stood when the update began.
    copy4(c->eye_prev, c->eye);
    camera_main_jmp[u->cam_mode & 15](c, u);
    // Checked after the mode has run, so the dying unit still gets one normal update. event_step
    // must be 0 on leaving, because camera_die takes it as the sign to set up its shot.
    if (u->obj.phase == PHASE_DIE) {
        c->state++;
        c->event_step = 0;
        c->mode_step = 0;
    }
}

void camera_die(struct CameraWork* c, PlWork* u, s32) {
    if (!u->obj.alive || u->cam_mode < 0) {
        c->state = 0;
        return;
    }
    CamMainUse& m = c->use.main;
    copy4(c->eye_prev, c->eye);
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 v[4];
        sub3(v, c->eye, c->at);
        v[1] = v[3] = 0.0f;
        vec_check(v, u->cam_yaw);
        // The direction is reduced to length 1 and the returned length becomes the shot's
        // distance; the two are then changed separately, one by turning and one by shrinking.
        m.distance = scale_to(v, 1.0f);
        copy4(m.saved_dir, v);
        c->yaw = 0;
        m.die_height = c->eye[1];
        // Only bit 0x80 survives, so other pending or shown event shots give way to the
        // destruction shot.
        u->event_req &= 0x80;
        u->event_shown &= 0x80;
    }
    const f32* row = cam_row(u);
    m.height = (7.0f * m.height + row[3 * weapon(u) + 2]) / 8.0f;
    raise_at(c, u);
    // The shot closes in by a tenth per update, 100 to 90 to 81, and stops once at 5 or less. With
    // a turn of 0x100 per update, a full circle takes 256 updates.
    if (m.distance > 5.0f) m.distance *= 0.9f;
    rot_y(m.saved_dir, m.saved_dir, 0x100);
    f32 want[4] = {c->at[0] + m.saved_dir[0] * m.distance, m.die_height, c->at[2] + m.saved_dir[2] * m.distance, 1.0f};
    m.die_height += 0.4f;
    const f32 margin = c->water_margin;
    // The water surface lies at height 0. With bit 0x200 set the eye is held at least the margin
    // below it: with a margin of 1, a wanted height of -0.4 becomes -1. Without the bit, an eye
    // whose point one margin lower is in water is lifted to the margin above the surface.
    if (u->act_flags & 0x200) {
        if (want[1] + margin > 0.0f) want[1] = -margin;
    } else {
        const f32 below[4] = {want[0], want[1] - margin, want[2], 1.0f};
        if (WaterInCheck(below)) want[1] = margin;
    }
    blend3(c->eye, want, 4.0f, 1.0f);
}

// ---- modes -----------------------------------------------------------------------------------

void camera_main00(struct CameraWork*, PlWork*) {}

// Chooses a sub-mode from target, flags and movement, runs it, then looks for a subject request.
// Sub-mode 7 has no exit in the switch; camera_main07 ends it by writing cam_step itself.
void camera_main01(struct CameraWork* c, PlWork* u) {
    const bool target = u->cand_target != nullptr;
    const u16 f = u->act_flags;
    const s32 d = sang(u->move_dir - u->cam_yaw);
    // True when the unit moves less than a quarter turn off the view direction, that is away from
    // the eye. For d = 0 the difference wraps to 0xc000 and passes; for 0x4000 it is 0 and for
    // -0x4000 it is 0x8000, and both fail.
    const bool away = ang16(d - 0x4000) >= 0x8001;
    s32 s = u->cam_step;
    // Only 2, 3, 4, 6 and 7 are sub-modes; anything else is chosen anew.
    if (s != 2 && s != 3 && s != 4 && s != 6 && s != 7) s = 2;
    s32 next = s;
    switch (s) {
    case 4:
        if (!target) next = 2;
        break;
    case 7: break;
    case 6:
        if (target) next = 7;
        else if (!(f & 0x4) || !away) next = 2;
        break;
    case 3:
        if (target) next = 7;
        else if (!(f & 0x80)) next = 2;
        break;
    default:
        if (target) next = 7;
        else if ((f & 0x4) && away) next = 6;
        else if (f & 0x80) next = 3;
        break;
    }
    // A new sub-mode must find mode_step at 0, or camera_main03 and camera_main07 would skip their
    // first-frame set-up and use an old direction or goal.
    if (next != s) {
        c->event_step = 0;
        c->mode_step = 0;
    }
    // Stored before the call, because camera_main07 may replace it with 4 when its swing is done.
    u->cam_step = s8(next);
    camera_main_jmp[next](c, u);
    CameraTargetCheck(c, u);
}

// Follows the unit on the bearing the eye already has, so the camera trails rather than turning to
// the unit's facing.
void camera_main02(struct CameraWork* c, PlWork* u) {
    const f32* row = cam_row(u);
    calc_cam_ref_dist(c, u, row);
    calc_cam_angX(c, u);
    f32 dir[4];
    sub3(dir, c->eye, c->at);
    dir[1] = dir[3] = 0.0f;
    // With the eye straight above or below the look-at point there is no horizontal direction, so
    // the last good one is used. Otherwise the present one is remembered for that case.
    if (!(dir[0] * dir[0] + dir[2] * dir[2] > 0.0f)) copy4(dir, c->use.main.saved_dir);
    else copy4(c->use.main.saved_dir, dir);
    unit_xz(dir, u->cam_yaw + 0x8000);
    f32 want[4];
    desired_eye(c, dir, want);
    const s32 r = cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    if (r == 1) blend3(c->eye, want, 4.0f, 1.0f);
    else blend3(c->eye, want, 9.0f, 1.0f);
    rederive(c, u);
    if (r == 0) dist_check(c, u, row);
}

void camera_main03(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    // The direction is taken once and then held, so the eye keeps its bearing while this sub-mode
    // lasts, however the unit turns.
    if (c->mode_step == 0) {
        c->mode_step = 1;
        sub3(m.saved_dir, c->eye, u->obj.pos);
        m.saved_dir[3] = 0.0f;
        unit_xz(m.saved_dir, u->cam_yaw);
    }
    calc_cam_ref_dist(c, u, cam_row(u));
    calc_cam_angX(c, u);
    f32 want[4];
    desired_eye(c, m.saved_dir, want);
    const s32 r = cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    if (r == 1) {
        blend3(c->eye, want, 4.0f, 1.0f);
    } else {
        blend1(c->eye, want, 0, 4.0f, 1.0f);
        blend1(c->eye, want, 2, 4.0f, 1.0f);
        blend1(c->eye, want, 1, 9.0f, 1.0f);
    }
    rederive(c, u);
}

// Keeps the unit between eye and target by placing the eye on the line from the target through the
// unit. Without a target it keeps its present bearing.
void camera_main04(struct CameraWork* c, PlWork* u) {
    const f32* row = cam_row(u);
    CamMainUse& m = c->use.main;
    calc_cam_ref_dist(c, u, row);
    calc_cam_angX(c, u);
    const bool target = u->cand_target != nullptr;
    if (target) sub3(m.saved_dir, u->obj.pos, u->cand_pos);
    else sub3(m.saved_dir, c->eye, c->at);
    m.saved_dir[3] = 0.0f;
    unit_xz(m.saved_dir, u->cam_yaw + 0x8000);
    f32 want[4];
    desired_eye(c, m.saved_dir, want);
    const s32 r = cam_land_adjust(c, u, want, c->at);
    f32 k;
    f32 wy;   // y blended wy:1, or with k when 0
    if ((u->act_flags & 0x480) || u->move_kind == 14 || u->move_kind == 15) {
        k = 0.3333f;
        wy = 9.0f;
    } else if (r == 1) {
        k = 0.2f;
        wy = 0.0f;
    } else {
        wy = 7.0f;
        k = 0.04f;
        if (target) {
            const f32 l = dist_xz(u->obj.pos, u->cand_pos);
            // The follow rate falls with the horizontal distance to the target: 0.25 up to 100,
            // 0.145 at 200 and 0.04 from 300 on. The slope meets both ends without a jump.
            k = l >= 300.0f ? 0.04f : l <= 100.0f ? 0.25f : 0.25f - 0.00105f * (l - 100.0f);
        }
    }
    // For a k below 1 the fifth root is larger, so the camera follows much faster: 0.04 becomes
    // about 0.53 and 0.2 about 0.72.
    if (Sys->split_screen && Sys->dual_play) k = gPow(k, 0.2f);
    copy4(c->eye, c->eye_prev);
    c->eye[0] = c->eye[0] * (1.0f - k) + want[0] * k;
    c->eye[2] = c->eye[2] * (1.0f - k) + want[2] * k;
    if (wy > 0.0f) blend1(c->eye, want, 1, wy, 1.0f);
    else c->eye[1] = c->eye[1] * (1.0f - k) + want[1] * k;
    rederive(c, u);
    if (r == 0) dist_check(c, u, row);
}

namespace {
// The subject swing closes: the subject counts as seen.
void close_subject_swing(PlWork* u) {
    u->lock_on_sw = 0;
    // State 3 is left alone, so closing the swing never takes it back to 2.
    if (u->lock_state != 3) u->lock_state = 2;
}
}  // namespace

// Swings the camera round until the subject lies beyond the unit, or to behind the unit when there
// is no subject. With a subject the goal and speed are worked out anew each update, so a moving
// one is followed; without one the first frame's values are kept.
void camera_main05(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    ObjWork* s = u->cam_subject;
    const bool setup = c->mode_step == 0;
    if (setup || s) {
        s32 goal;
        if (s) {
            f32 v[4];
            sub3(v, u->obj.pos, s->pos);
            v[1] = v[3] = 0.0f;
            vec_check(v, u->obj.ang[1] + 0x8000);
            goal = gArcTan2(v[0], v[2]);
            u->target_ang_y = ang16(goal + 0x8000);
        } else {
            goal = u->obj.ang[1] + 0x8000;
            u->target_ang_y = ang16(u->obj.ang[1]);
        }
        m.goal_yaw = s16(goal);
        const s32 delta = sang(goal - c->yaw);
        if (setup) {
            c->mode_step = 1;
            // One frame per 1536 angle units plus one, and at least 5. A quarter turn gives 1 +
            // 10.67, cut to 11 frames; half a turn gives 22.
            s32 n = trunc_i(1.0f + f32(delta < 0 ? -delta : delta) / 1536.0f);
            m.swing_frames = s16(n < 5 ? 5 : n);
        }
        const s32 n = m.swing_frames > 0 ? m.swing_frames : 1;
        // The speed starts high and drops evenly to 0 over the frames left. For a quarter turn in
        // 11 frames a is 270, so the speed starts at 2970 and loses 270 per frame. The floor of 1
        // on n prevents a division by zero.
        const s32 a = trunc_i(2.0f * f32(delta) / f32(n * n));
        m.swing_speed = s16(a * n);
        m.swing_accel = s16(-a);
    }
    if (s) {
        const f32* aim = is_unit(s) ? unit_of(s)->parts_mtx[1][3] : s->pos;
        if (s->targetable && dist_xz(u->obj.pos, s->pos) < u->lock_range) calc_cam_angX2(c, u, aim);
        if (u->lock_on_sw && CameraInCheck(c, s->pos, CamLockOnLineTbl)) close_subject_swing(u);
    }
    calc_cam_ref_dist(c, u, cam_row(u));
    c->yaw = s16(c->yaw + m.swing_speed);
    m.swing_speed = s16(m.swing_speed + m.swing_accel);
    m.swing_frames--;
    if (m.swing_frames <= 0) {
        u->cam_mode = 1;
        u->cam_step = 0;
        // The last frame lands exactly on the goal, whatever rounding the steps left.
        c->yaw = m.goal_yaw;
        c->mode_step++;
        if (u->lock_on_sw) close_subject_swing(u);
    }
    const f32 z[4] = {0, 0, 1, 0};
    f32 dir[4];
    rot_y(dir, z, c->yaw);
    f32 want[4];
    desired_eye(c, dir, want);
    cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    // cam_mode is no longer 5 on the last frame, so the eye is then set directly instead of
    // blended and the swing ends at its goal.
    if (u->cam_mode == 5) blend3(c->eye, want, 3.0f, 1.0f);
    else copy3(c->eye, want);
    rederive(c, u);
}

void camera_main06(struct CameraWork* c, PlWork* u) {
    calc_cam_ref_dist(c, u, cam_row(u));
    calc_cam_angX(c, u);
    const s32 delta = sang(u->move_dir - u->cam_yaw);
    // Turns a thirtieth of the remaining angle per update: 0x3000 off gives a step of 409. The
    // difference is signed, so the turn takes the shorter way round.
    const s32 look = ang16(u->cam_yaw + trunc_i(0.0333333f * f32(delta)));
    const f32 back[4] = {0, 0, -1, 0};
    f32 dir[4];
    rot_y(dir, back, look);
    f32 want[4];
    desired_eye(c, dir, want);
    const s32 r = cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    blend3(c->eye, want, r == 1 ? 4.0f : 9.0f, 1.0f);
    distance_pitch(c);
    // The yaw is taken from the chosen angle and not from the blended eye, so the eye's lag does
    // not slow the turn.
    c->yaw = s16(look + 0x8000);
    u->cam_yaw = look;
}

void camera_main07(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    if (c->mode_step == 0) {
        c->mode_step = 1;
        f32 v[4];
        sub3(v, u->obj.pos, u->cand_pos);
        v[1] = v[3] = 0.0f;
        vec_check(v, u->obj.ang[1] + 0x8000);
        // The goal is fixed on the first frame from the target's place at that moment; a target
        // that moves on is picked up by sub-mode 4 afterwards.
        m.goal_yaw = s16(gArcTan2(v[0], v[2]));
        distance_pitch(c);
    }
    calc_cam_ref_dist(c, u, cam_row(u));
    calc_cam_angX(c, u);
    const s32 yaw2 = ang16(c->yaw + trunc_i(0.1f * f32(sang(m.goal_yaw - c->yaw))));
    const f32 z[4] = {0, 0, 1, 0};
    f32 dir[4];
    rot_y(dir, z, yaw2);
    f32 want[4];
    desired_eye(c, dir, want);
    cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    blend3(c->eye, want, 4.0f, 1.0f);
    distance_pitch(c);
    c->yaw = s16(yaw2);
    u->cam_yaw = ang16(yaw2 + 0x8000);
    const s32 off = sang(c->yaw - m.goal_yaw);
    // Each update closes a tenth of the gap, which would never quite reach the goal, so the swing
    // counts as done within 0x1000, a sixteenth of a turn. Half a turn takes about 20 updates.
    if ((off < 0 ? -off : off) <= 0x1000) {
        u->cam_step = 4;
        c->event_step = 0;
        c->mode_step = 0;
    }
}

void camera_main08(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    // Pitch and yaw are read from the eye only on the first frame. Later updates use them as they
    // stand in the record, so a change made to them elsewhere steers the camera.
    if (c->mode_step == 0) {
        c->mode_step = 1;
        f32 v[4];
        sub3(v, c->eye, c->at);
        c->pitch = s16(-gArcTan2(v[1], len_xz(v)));
        c->yaw = s16(gArcTan2(v[0], v[2]));
        c->roll = 0;
    }
    const f32* row = NicelyCameraParamTbl[u->cfg.unit_type % kCamTypes];
    // A type without a stance row keeps its distance and height.
    if (row[0] != 0.0f) {
        m.height = (7.0f * m.height + row[1]) / 8.0f;
        m.distance = row[0];
    }
    raise_at(c, u);
    const f32 z[4] = {0, 0, 1, 0};
    f32 dir[4];
    rot_y(dir, z, c->yaw);
    f32 want[4];
    desired_eye(c, dir, want);
    cam_land_adjust(c, u, want, c->at);
    copy4(c->eye, c->eye_prev);
    blend3(c->eye, want, 4.0f, 1.0f);
    // Holds the distance really reached after blending. A type with a row overwrites it on the
    // next update, while one without a row goes on from it.
    m.distance = dist_xz(c->eye, c->at);
    u->cam_yaw = ang16(c->yaw + 0x8000);
}

// ---- requests ------------------------------------------------------------------------------

s32 CamModeSet(PlWork* u, s32 mode) {
    // Returns 1 when the request is refused: mode 9 cannot be left while auto_pilot is set, and a
    // running subject swing gives way only to mode 9. A negative mode that is accepted makes
    // camera_main ask for a new set-up.
    if ((u->cam_mode == 9 && u->auto_pilot) || (u->cam_mode == 5 && mode != 9)) return 1;
    u->cam_mode = s8(mode);
    struct CameraWork& c = CameraWork[u->cfg.slot % 5];
    c.event_step = 0;
    c.mode_step = 0;
    u->cam_step = 0;
    return 0;
}

s32 CameraTargetCheck(struct CameraWork* c, PlWork* u) {
    if ((u->act_flags & 0x3) || u->event_req || u->cam_mode == 5) return 0;
    // select_target is called only on a press of this button. The mode is written directly rather
    // than through CamModeSet, and the swing itself starts on the next update, with mode_step at 0
    // for its set-up.
    if ((u->pad.press & 0x40) && select_target(c, u) == 1) {
        u->cam_mode = 5;
        c->event_step = 0;
        c->mode_step = 0;
        u->lock_on_sw = 1;
        c->use.main.ready = 0;
        return 1;
    }
    return 0;
}

// ---- display choice ------------------------------------------------------------------------

void CameraControl(s32 local_slot) {
    const bool decided = Sys->result != 0;
    if (Sys2->watch_mode) {
        // In watch mode the watch camera stops moving once there is a result, though the choice of
        // record is still made.
        if (!decided) {
            WatchModeCamChange();
            WatchModeCamMove();
        }
        watch_choice(decided);
    } else if (Sys->tutorial) {
        show(0, 0);
        show(1, 0);
    } else if (Sys->attract_demo) {
        PlayDemoCamMove();
        WatchModeCamMove();
        watch_choice(decided);
    } else {
        const s32 screens = Sys->split_screen ? 2 : 1;
        // Without a split screen only screen 0 is written and screen 1 keeps its old contents. The
        // remainder wraps the second screen from slot 4 to slot 0.
        for (s32 i = 0; i < screens; i++) show(i, shown_record((local_slot + i) % 5));
    }
    // The listener hears from screen 0's camera.
    Sys->listener_camera = Sys->shown_camera[0];
}
