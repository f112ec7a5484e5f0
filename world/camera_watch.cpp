// What the cameras look at: the displayable flag, the in-window test, the
// nearest unit, the free-position search of the stage-clear camera, the
// choice of a unit's camera subject (with the campaign's small enemies), the
// small-enemy registers, and the play-demo and watch-mode cameras.
#include <cstring>
#include <initializer_list>

#include "unit/pl_floor.h"
#include "unit/pl_turn.h"
#include "battle/stage_work.h"
#include "engine/geometry.h"
#include "world/dome.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "world/camera.h"
#include "world/camera_util.h"
#include "world/floor.h"

using namespace cam;

// Two registers of borrowed pointers, refilled through ZakoSearchSet after ZakoSearchReset. The
// radar register takes records whether targetable or not, the search register only targetable
// ones. Entries at or beyond a counter are left over from earlier and must not be read.
ObjWork* ZakoRadarStack[kZakoStack];
u16 ZakoRadarCtr = 0;
ObjWork* ZakoSearchStack[kZakoStack];
u16 ZakoSearchCtr = 0;

namespace {

// Passes between automatic switches. watch_cameraG02 and watch_cameraS02 divide their travel by a
// literal 180 to fill this time, so the numbers have to change together.
constexpr s16 kWatchSwitch = 180;

bool live_enemy(const ObjWork* w, const PlWork* u) {
    return w->alive && w->phase == PHASE_MAIN && w->team != u->obj.team;
}

bool moving_unit(const PlWork* w) { return w->obj.alive && w->obj.phase == PHASE_MAIN && w->obj.step == 3; }

// The pick becomes the camera subject and carries the unit's search mark,
// so the next far search prefers it over what the unit held before.
void take_subject(PlWork* u, ObjWork* s) {
    // The mark on the former subject is not removed here; both selectors run count_enemies first,
    // which takes it off the unit records.
    u->cam_subject = s;
    s->search_marks |= u8(u->cfg.slot_bit);
}

// The counting pass: the unit's mark leaves every unit record; E counts
// live enemies, R those of them in range.
void count_enemies(PlWork* u, s32* e, s32* r) {
    *e = *r = 0;
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* w = pl_work(slot);
        // Cleared before the enemy test, so that dead units and team mates lose the mark as well.
        w->obj.search_marks &= u8(~u->cfg.slot_bit);
        if (!live_enemy(&w->obj, u)) continue;
        (*e)++;
        // In space the range does not count, so r equals e there.
        if (u->in_space || CalcDistanceXZ(&w->obj, u->obj.pos) < u->lock_range) (*r)++;
    }
}

// The cycle's candidate rule.
bool cycle_candidate(const PlWork* u, const ObjWork* w, s32 e, s32 r, bool kind_test) {
    if (!live_enemy(w, u) || w == u->cand_target) return false;
    if (kind_test && w->kind > OBJ_BRONTAR) return false;
    // With one or two live enemies any of them will do. From three on the candidate must be
    // targetable, and on ground stages one out of range is passed over when at least two are in
    // range: e = 3 and r = 1 still allows a distant one, r = 2 does not.
    if (e >= 3) {
        if (!w->targetable) return false;
        if (!Sys->space_stage && r >= 2 && CalcDistanceXZ(w, u->obj.pos) > u->lock_range) return false;
    }
    return true;
}

void watch_next_alive(s32 step) {
    s32 slot = Sys2->watch_slot;
    // Four steps round the slots lead back to the start, so with nobody else alive the slot ends
    // unchanged.
    for (int i = 0; i < 4; i++) {
        slot = step > 0 ? (slot + 1) & 3 : (slot == 0 ? 3 : slot - 1);
        if (pl_work(slot)->obj.alive) break;
    }
    Sys2->watch_slot = s8(slot);
}

// The automatic switch of the play demo and watch mode.
void auto_switch() {
    // A shot that wants to end early sets the timer to 1; the next call brings it to 0 and
    // switches.
    if (--Sys2->watch_timer > 0) return;
    for (int attempt = 0; attempt < 5; attempt++) {
        // The watched unit's own lock target is tried first. Without a suitable one the loop goes
        // on to the following slots, and attempts 1 to 4 cover all four.
        if (attempt == 0) {
            const ObjWork* t = pl_work(Sys2->watch_slot & 3)->lock_target;
            if (!t || t->kind > OBJ_BRONTAR) continue;
            Sys2->watch_slot = s8(slot_of(t) & 3);
            if (moving_unit(unit_of(const_cast<ObjWork*>(t)))) break;
        } else {
            Sys2->watch_slot = s8((Sys2->watch_slot + 1) & 3);
            if (moving_unit(pl_work(Sys2->watch_slot))) break;
        }
    }
    // Reached even when no moving unit was found, so the watched slot still gets a new shot and a
    // full period.
    Sys2->watch_timer = kWatchSwitch;
    Sys2->watch_changed = 1;
}

f32 floor_height(const f32* p) { return GetFloorHit(p); }

const f32 kZ[4] = {0, 0, 1, 0};

// (0, 0, 1) raised by e toward +Y, turned by a, scaled by d.
void raised(f32* out, s32 e, s32 a, f32 d) {
    const f32 v[4] = {0.0f, gSin(e), gCos(e), 0.0f};
    rot_y(out, v, a);
    set3(out, out[0] * d, out[1] * d, out[2] * d);
    out[3] = 0.0f;
}

void add3(f32* out, const f32* a, const f32* b) { set3(out, a[0] + b[0], a[1] + b[1], a[2] + b[2]); }

// A vector of the unit's space base frame in world coordinates.
void from_base(f32* out, const PlWork* u, const f32* v) {
    // out must not be the same array as v, because components are written while v is still being
    // read. Row 3 is not added, so this suits directions and not positions.
    const f32(*m)[4] = u->base_mat;
    for (int i = 0; i < 3; i++) out[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i];
    out[3] = 0.0f;
}

// ---- watch shots -------------------------------------------------------------------------------
// Every value a shot picks at its start is a Random() draw of its own, taken
// in the order the shot's set-up reads them.

using WatchFn = void (*)(struct CameraWork*, PlWork*, const f32*);

void watch_cameraG02(struct CameraWork* c, PlWork* u, const f32* row);

void watch_cameraG00(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->parts_mtx[1][3]);
    // Step 0 is the set-up pass. WatchModeCamMove puts it back to 0 whenever it picks a new shot.
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 d = 1.5f * row[1];
        if ((Random() & 3) == 0) d *= 2.5f;
        f32 v[4];
        if (u->lock_target) {
            // The vector runs from the lock point to the unit, so the eye stands behind the unit
            // with the target beyond it. If the two nearly coincide on the ground plane, the side
            // opposite the unit's heading is used.
            sub3(v, u->obj.pos, u->lock_point);
            v[1] = v[3] = 0.0f;
            if (dot3(v, v) <= 1e-5f) set3(v, -gSin(u->obj.ang[1]), 0.0f, -gCos(u->obj.ang[1]));
            // The draw spans -0x4000 to 0x3F00, about a quarter turn to either side.
            rot_y(v, v, s32((Random() & 0x7f) << 8) - 0x4000);
            scale_to(v, d);
        } else {
            const s32 a = s32(Random() & 0xF0) << 8;
            set3(v, d * gSin(a), 0.0f, d * gCos(a));
        }
        set3(c->eye, u->obj.pos[0] + v[0], u->obj.pos[1] + 2.0f, u->obj.pos[2] + v[2]);
        c->eye[3] = 1.0f;
        // In these early states the eye takes its height from the floor below it, not from the
        // unit.
        if (u->obj.phase == PHASE_INIT || (u->obj.phase == PHASE_MAIN && u->obj.step < 3))
            c->eye[1] = floor_height(c->eye) + c->water_margin;
        cam_land_adjust(c, u, c->eye, c->at);
        (void)m;
        return;
    }
    // The first 20 or so passes are exempt, so a shot is not cut the moment it starts. The test
    // works on a copy, which keeps the stored eye where it was set.
    if (Sys2->watch_timer <= 160) {
        f32 e[4];
        copy4(e, c->eye);
        if (watch_cam_land_adjust(c, u, e, c->at) & 6) Sys2->watch_timer = 1;
    }
}

void watch_cameraG01(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->obj.pos);
    c->at[1] += row[2];
    if (c->event_step == 0) {
        c->event_step = 1;
        const s32 a = s32(Random() & 0xF0) << 8;
        const s32 b = a + (s32(Random() & 0x3F) << 8);
        const s32 e = (s32(Random() & 0x1F) << 8) + 0x800;
        // The offset starts high and wide at three times row[1], raised between 0x800 and 0x2700
        // (about 11 to 55 degrees), and ends level with the look-at at row[0]. Being relative to
        // the look-at, it follows the unit.
        raised(m.saved_dir, e, a, 3.0f * row[1]);
        add3(c->eye, c->at, m.saved_dir);
        c->eye[3] = 1.0f;
        if (watch_cam_land_adjust(c, u, c->eye, c->at) & 2) {
            // The opening view is unusable, so the shot is dropped; kind -1 runs no shot routine
            // until the next pick.
            m.shot_kind = -1;
            return;
        }
        f32 end[4];
        rot_y(end, kZ, b);
        scale_to(end, row[0]);
        // m.focus holds a step per pass here, not a position. A start of 90 and an end of 0 on one
        // axis give -1 per pass; the 90 must match the timer set below.
        for (int i = 0; i < 3; i++) m.focus[i] = (end[i] - m.saved_dir[i]) / 90.0f;
        Sys2->watch_timer = 90;
        return;
    }
    add3(m.saved_dir, m.saved_dir, m.focus);
    add3(c->eye, c->at, m.saved_dir);
    // Blocked views are put up with for the first 10 passes, then the shot ends.
    if ((watch_cam_land_adjust(c, u, c->eye, c->at) & 2) && Sys2->watch_timer <= 80) Sys2->watch_timer = 1;
}

void watch_cameraG02(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->obj.pos);
    c->at[1] += 0.6f * row[2];
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 d = row[1];
        if ((Random() & 3) == 0) d *= 2.5f;
        const s32 a = s32(Random() & 0xF0) << 8;
        // The end heading lies 0x1000 to 0x8F00 past the start. The eye goes there in a straight
        // line and not round an arc, so a wide angle brings it close past the starting position.
        const s32 b = a + (s32(Random() & 0x7F) << 8) + 0x1000;
        const f32* p = u->obj.pos;
        set3(c->eye, p[0] + d * gSin(a), 0.0f, p[2] + d * gCos(a));
        c->eye[3] = 1.0f;
        const f32 end[3] = {p[0] + d * gSin(b), 0.0f, p[2] + d * gCos(b)};
        // Start and end are fixed in the world, so a moving unit can leave the path while the
        // look-at goes on following it.
        for (int i = 0; i < 3; i++) m.focus[i] = (end[i] - c->eye[i]) / 180.0f;
        c->eye[1] = floor_height(c->eye) + c->water_margin;
        cam_land_adjust(c, u, c->eye, c->at);
        return;
    }
    add3(c->eye, c->eye, m.focus);
    // Height is found again after the sideways step, since the floor under the new spot may
    // differ, and before the adjustment that uses it.
    c->eye[1] = floor_height(c->eye) + c->water_margin;
    const s32 bits = watch_cam_land_adjust(c, u, c->eye, c->at);
    if (Sys2->watch_timer <= 160) {
        const f32* centre = StageWork.stage_centre;
        // The eye may travel within a square of 490 to each side of the stage centre; beyond it,
        // or with the view blocked, the shot ends.
        const bool out = c->eye[0] < centre[0] - 490.0f || c->eye[0] > centre[0] + 490.0f ||
                         c->eye[2] < centre[2] - 490.0f || c->eye[2] > centre[2] + 490.0f;
        if ((bits & 2) || out) Sys2->watch_timer = 1;
    }
}

void watch_cameraG03(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    // The shot kind is changed for good and the step reset, so watch_cameraG02 does its set-up in
    // this same pass and later passes go straight to it. The timer keeps whatever was left.
    if (u->act_flags & 0x1000) {
        m.shot_kind = 2;
        c->event_step = 0;
        c->mode_step = 0;
        watch_cameraG02(c, u, row);
        return;
    }
    const bool brontar = u->obj.kind == OBJ_BRONTAR;
    set3(c->at, u->obj.pos[0], u->obj.pos[1] + (brontar ? 0.7f : 0.8f) * row[2], u->obj.pos[2]);
    c->at[3] = 1.0f;
    if (c->event_step == 0) {
        c->event_step = 1;
        const f32 d = (brontar ? 0.7f : 0.5f) * row[0];
        // From -0x2000 to 0x1F00, about 45 degrees to either side of the unit's front.
        const s32 a = s16((s32(Random() & 0x3F) << 8) - 0x2000);
        set3(m.saved_dir, d * gSin(a), 0.0f, d * gCos(a));
        Sys2->watch_timer = 60;
    }
    f32 o[4];
    // The stored offset is relative to the heading and turned afresh on each pass, so the eye
    // swings round with the unit.
    rot_y(o, m.saved_dir, u->obj.ang[1]);
    add3(c->eye, c->at, o);
    c->eye[3] = 1.0f;
    cam_land_adjust(c, u, c->eye, c->at);
}

void watch_cameraG04(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->obj.pos);
    c->at[1] += 0.8f * row[2];
    if (c->event_step == 0) {
        c->event_step = 1;
        const s32 a = s32(Random() & 0xF0) << 8;
        const s32 e = (s32(Random() & 7) << 8) + 0xC00;
        f32 d = 1.5f * row[1];
        if (Random() & 2) d *= 2.0f;
        f32 off[4];
        raised(off, e, a, d);
        add3(c->eye, c->at, off);
        c->eye[3] = 1.0f;
        watch_cam_land_adjust(c, u, c->eye, c->at);
        // Half a turn would lead straight back over the unit; 0x200 more or less makes the path
        // pass slightly to one side.
        const s32 cdir = (Random() & 1) ? a + 0x7E00 : a + 0x8200;
        set3(m.focus, 0.5f * gSin(cdir), 0.0f, 0.5f * gCos(cdir));
        // Gives 0 or 2, so about half of these shots stand still. A moving one covers 0.5 per
        // pass, or 45 units in 90 passes.
        c->mode_step = s8(Random() & 2);
        Sys2->watch_timer = 90;
        return;
    }
    if (c->mode_step) add3(c->eye, c->eye, m.focus);
    if (Sys2->watch_timer <= 80) {
        f32 e[4];
        copy4(e, c->eye);
        // Here any non-zero result ends the shot, after 10 passes of grace.
        if (cam_land_adjust(c, u, e, c->at)) Sys2->watch_timer = 1;
    }
}

void watch_cameraS00(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->parts_mtx[1][3]);
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 d = row[1];
        if ((Random() & 3) == 0) d *= 2.0f;
        f32 v[4], local[4];
        if (u->lock_target) {
            sub3(v, c->at, u->lock_point);
            v[3] = 0.0f;
            // The turn has to be made about the base frame's Y axis, so the line from target to
            // unit goes into that frame, is turned, and comes back through from_base. Its height
            // in the frame is kept.
            CalcLocalVector(u->base_mat, v, local);
            rot_y(local, local, (s32(Random() & 0x3F) << 8) - 0x2000);
        } else {
            const f32 z[4] = {0, 0, d, 0};
            rot_y(local, z, s32(Random() & 0xFF) << 8);
        }
        from_base(v, u, local);
        scale_to(v, d);
        add3(c->eye, c->at, v);
        c->eye[3] = 1.0f;
        f32 drift[4];
        rot_y(local, kZ, s32(Random() & 0xFF) << 8);
        from_base(drift, u, local);
        scale_to(drift, 0.5f);
        // From now on the eye drifts 0.5 per pass in this fixed direction while the look-at
        // follows the unit.
        copy4(m.focus, drift);
        return;
    }
    add3(c->eye, c->eye, m.focus);
}

void watch_cameraS01(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->obj.pos);
    if (c->event_step == 0) {
        c->event_step = 1;
        const s32 a = s32(Random() & 0xF0) << 8;
        const s32 b = a + (s32(Random() & 0x3F) << 8);
        const s32 e = (s32(Random() & 0x1F) << 8) + 0x800;
        f32 local[4], end[4];
        raised(local, e, a, 3.0f * row[1]);
        // Start and end are turned into world axes once, at set-up, so the path does not swing if
        // the unit's base frame turns later. Otherwise this is the high-to-low move of
        // watch_cameraG01 with no terrain test.
        from_base(m.saved_dir, u, local);
        rot_y(local, kZ, b);
        from_base(end, u, local);
        scale_to(end, row[0]);
        for (int i = 0; i < 3; i++) m.focus[i] = (end[i] - m.saved_dir[i]) / 90.0f;
        add3(c->eye, c->at, m.saved_dir);
        c->eye[3] = 1.0f;
        Sys2->watch_timer = 90;
        return;
    }
    add3(m.saved_dir, m.saved_dir, m.focus);
    add3(c->eye, c->at, m.saved_dir);
}

void watch_cameraS02(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    point(c->at, u->obj.pos);
    if (c->event_step == 0) {
        c->event_step = 1;
        f32 d = 1.5f * row[1];
        if ((Random() & 3) == 0) d *= 3.0f;
        const s32 a = s32(Random() & 0xF0) << 8;
        // The end lies 0x5000 to 0x6F00 (about 112 to 156 degrees) from the start, both at
        // distance d. The straight line between them passes the unit at about 0.56 d for the
        // smallest angle and 0.21 d for the largest.
        const s32 b = (s32(Random() & 0x1F) << 8) + 0x5000;
        f32 local[4], end[4];
        rot_y(local, kZ, a);
        from_base(m.saved_dir, u, local);
        scale_to(m.saved_dir, d);
        rot_y(local, kZ, a + b);
        from_base(end, u, local);
        scale_to(end, d);
        for (int i = 0; i < 3; i++) m.focus[i] = (end[i] - m.saved_dir[i]) / 180.0f;
        add3(c->eye, c->at, m.saved_dir);
        c->eye[3] = 1.0f;
        return;
    }
    add3(m.saved_dir, m.saved_dir, m.focus);
    add3(c->eye, c->at, m.saved_dir);
}

void watch_cameraS03(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    if (u->obj.kind == OBJ_MECH) {
        // A mech is aimed at from its part 0, 0.7 of row[2] up the base Y axis; other kinds use
        // the plain position.
        const f32* y = u->base_mat[1];
        const f32* n0 = u->parts_mtx[0][3];
        set3(c->at, n0[0] + y[0] * 0.7f * row[2], n0[1] + y[1] * 0.7f * row[2], n0[2] + y[2] * 0.7f * row[2]);
        c->at[3] = 1.0f;
    } else {
        point(c->at, u->obj.pos);
    }
    if (c->event_step == 0) {
        c->event_step = 1;
        const f32 d = 0.6f * row[0];
        const s32 a = s16((s32(Random() & 0x3F) << 8) - 0x2000);
        set3(m.saved_dir, d * gSin(a), 0.0f, d * gCos(a));
        Sys2->watch_timer = 60;
    }
    f32 o[4];
    // saved_dir stays in base-frame axes here and is converted on each pass, so the eye turns with
    // the frame, unlike in watch_cameraS01.
    from_base(o, u, m.saved_dir);
    add3(c->eye, c->at, o);
    c->eye[3] = 1.0f;
    // Makes watch_camera_calc keep its matrix for this pass; it counts the hold down again, so it
    // has to be set each time.
    c->up_hold = 1;
}

// Entries 0 to 7 are the ground shots and 8 to 15 the space shots, which is why WatchModeCamMove
// adds 8 to the space draw. Repeated entries make a shot come up under several numbers.
constexpr WatchFn watch_camera_jmp_tbl[16] = {
    watch_cameraG00, watch_cameraG01, watch_cameraG02, watch_cameraG03, watch_cameraG04, watch_cameraG00,
    watch_cameraG00, watch_cameraG02, watch_cameraS00, watch_cameraS01, watch_cameraS02, watch_cameraS03,
    watch_cameraS00, watch_cameraS00, watch_cameraS00, watch_cameraS02,
};

}  // namespace

// ---- helpers ------------------------------------------------------------------------------------

void CamOKFlagSet(struct CameraWork* c, PlWork* u) {
    // Computer-piloted units get no camera display or events, except in the play demo and watch
    // mode, where they are what is shown.
    const u8 ok = (u->cfg.cpu_pilot == 0 || Sys->play_demo || Sys2->watch_mode) ? 1 : 0;
    c->displayable = ok;
    c->events_ok = ok;
}

s32 CameraInCheck(const struct CameraWork* c, const f32* point, const f32* window) {
    f32 s[4];
    if (!CalcWorldToView2(c, point, s, -0.2f)) return 0;
    // The window is ordered top limit of y, bottom limit of y, then lower and upper limit of x;
    // points on the border count as inside.
    return window[1] <= s[1] && s[1] <= window[0] && window[2] <= s[0] && s[0] <= window[3] ? 1 : 0;
}

PlWork* search_nearest_pl(const f32* point, f32* distance) {
    // Slots are compared whether or not their unit is alive, and on equal distance the lower slot
    // is kept. distance may be null.
    PlWork* best = pl_work(0);
    f32 best_d = dist3(point, best->obj.pos);
    for (int slot = 1; slot < kPlayerWorkCount; slot++) {
        const f32 d = dist3(point, pl_work(slot)->obj.pos);
        if (d < best_d) {
            best_d = d;
            best = pl_work(slot);
        }
    }
    if (distance) *distance = best_d;
    return best;
}

void check_good_pos(struct CameraWork* c, const f32* direction) {
    // Works through the elevation and heading tables in order and takes the first position that
    // passes each test. Look-at, yaw, water_margin and shot_distance must be set beforehand.
    const CamEventUse& e = c->use.event;
    const f32* centre = StageWork.stage_centre;
    const f32 dist = e.shot_distance, m = c->water_margin;
    f32 d[4];
    copy3(d, direction);
    d[3] = 0.0f;
    f32 side[4] = {-d[2], 0.0f, d[0], 0.0f};   // d x (0, 1, 0)
    auto elevated = [&](s32 e_ang, f32* out) {
        copy4(out, d);
        // A vertical direction has no sideways axis to turn about, so it is used without
        // elevation.
        if (side[0] != 0.0f || side[2] != 0.0f) {
            gPushUnitMatrix();
            f32 axis[4];
            copy4(axis, side);
            gRotate(axis, e_ang);
            f32 r[4];
            gCalcVector(d, r);
            gPopMatrix(1);
            copy3(out, r);
        }
        scale_to(out, dist);
    };
    auto clamp_square = [&](f32* p) {
        for (int i : {0, 2}) {
            const f32 lo = centre[i] - 470.0f, hi = centre[i] + 470.0f;
            p[i] = p[i] < lo ? lo : p[i] > hi ? hi : p[i];
        }
    };
    f32 hit[4];
    for (s16 ex : stclr_angX_tbl) {
        f32 off[4];
        elevated(ex, off);
        for (s16 w : stclr_angY_tbl) {
            f32 cnd[4], t[4];
            rot_y(t, off, w);
            add3(cnd, c->at, t);
            cnd[3] = 1.0f;
            if (Sys2->clear_demo == 2) clamp_square(cnd);
            StageCeilCheck(&cnd[1], cnd[1]);
            f32 nd;
            const PlWork* near = search_nearest_pl(cnd, &nd);
            // A bystander within 20 of the spot rules it out, but the subject and the focus may be
            // that close.
            if (&near->obj != e.focus && &near->obj != e.subject && nd < 20.0f) continue;
            // A result of 0 means the floor blocks the line from look-at to eye.
            if (GetFloorHit2(c->at, cnd, hit) == 0) continue;
            if (Sys->stage_no == 2 && CheckDomeLine(c->at, cnd, hit) == 1) continue;
            f32 h[4];
            sub3(h, c->at, cnd);
            h[1] = h[3] = 0.0f;
            vec_check(h, c->yaw + 0x8000);
            scale_to(h, m);
            // The quarter turn makes h point sideways from the line of sight. The eye then needs a
            // clear line to points m to its left and right.
            rot_y(h, h, 0x4000);
            f32 a[4] = {cnd[0] + h[0], cnd[1] + h[1], cnd[2] + h[2], 1.0f};
            f32 b[4] = {cnd[0] - h[0], cnd[1] - h[1], cnd[2] - h[2], 1.0f};
            if (GetFloorHit2(a, cnd, hit) == 0 || GetFloorHit2(b, cnd, hit) == 0) continue;
            // The floor must lie at least m below: with the eye at 20 and a margin of 5, floor
            // above 15 rejects the spot.
            if (GetFloorHit(cnd) > cnd[1] - m) continue;
            copy4(c->eye, cnd);
            copy4(c->eye_prev, cnd);
            return;
        }
    }
    // Nothing passed, so a position a quarter turn aside at elevation 0x800 is taken. It is kept
    // inside the stage square, and if the floor blocks the line, the eye goes to the point of
    // contact. The eye is therefore set in either case.
    f32 off[4], cnd[4];
    elevated(0x800, off);
    rot_y(off, off, 0x4000);
    add3(cnd, c->at, off);
    cnd[3] = 1.0f;
    clamp_square(cnd);
    StageCeilCheck(&cnd[1], cnd[1]);
    if (GetFloorHit2(c->at, cnd, hit) == 0) copy3(cnd, hit);
    copy4(c->eye, cnd);
    copy4(c->eye_prev, cnd);
}

// ---- subjects ----------------------------------------------------------------------------------

s32 select_target(struct CameraWork* c, PlWork* u) {
    // Returns 0 when nothing was chosen, 1 for a new subject and 2 when the present target had to
    // be kept.
    if (Sys2->game_kind == 2) return select_target2(c, u);
    CamMainUse& m = c->use.main;
    const bool paced = Sys->play_demo || Sys2->watch_mode;
    // In the demo and watch mode a choice is made at most once in 30 calls, and an empty search
    // waits as well. In normal play a running delay blocks the choice and is not counted down
    // here.
    if (paced && m.switch_delay) m.switch_delay--;
    if (m.switch_delay) return 0;
    if (paced) m.switch_delay = 30;
    s32 e, r;
    count_enemies(u, &e, &r);
    ObjWork* cur = u->cand_target;
    if (cur && cur->kind <= OBJ_BRONTAR) {
        m.cycle_slot = u8(slot_of(cur));
        // Five steps cover the other four slots and end on the target's own, which cycle_candidate
        // turns down.
        for (int i = 0; i < 5; i++) {
            m.cycle_slot = u8((m.cycle_slot + 1) % 5);
            PlWork* w = pl_work(m.cycle_slot);
            if (cycle_candidate(u, &w->obj, e, r, true)) {
                take_subject(u, &w->obj);
                return 1;
            }
        }
        take_subject(u, cur);
        m.cycle_slot = u8(slot_of(cur));
        return 2;
    }
    f32 best = 100000.0f;
    PlWork* pick = nullptr;
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* w = pl_work(slot);
        if (!live_enemy(&w->obj, u) || w->obj.kind > OBJ_BRONTAR) continue;
        // The present subject is passed over when there is another live enemy, so that calling
        // again moves on; a non-zero m.ready lifts this.
        if (&w->obj == u->cam_subject && e >= 2 && m.ready == 0) continue;
        const f32 d = dist3(w->obj.pos, u->obj.pos);
        // On equal distance the later slot wins, and nothing beyond 100000 is picked.
        if (d <= best) {
            best = d;
            pick = w;
        }
    }
    if (!pick) return 0;
    m.cycle_slot = u8(pick->cfg.slot);
    take_subject(u, &pick->obj);
    return 1;
}

ObjWork* select_zako(PlWork* u, s32 commit) {
    const s32 n = ZakoSearchCtr;
    if (n == 0) return nullptr;
    CamMainUse& m = CameraWork[u->cfg.slot % 5].use.main;
    // The search starts after the last committed entry and wraps: with n = 3 and index 2 the order
    // is 0, 1, 2. Without commit the index stays, so a following committed call finds the same
    // record if the register and target are unchanged.
    s32 i = m.zako_index + 1;
    for (s32 k = 0; k < n; k++, i++) {
        // An index kept from an update with more registrations wraps too.
        if (i >= n || i < 0) i = 0;
        ObjWork* w = ZakoSearchStack[i];
        if (w->team == u->obj.team || w == u->cand_target) continue;
        if (commit) m.zako_index = s8(i);
        return w;
    }
    return nullptr;
}

s32 select_target2(struct CameraWork* c, PlWork* u) {
    CamMainUse& m = c->use.main;
    if (m.switch_delay) return 0;
    s32 e, r;
    count_enemies(u, &e, &r);
    // count_enemies reaches only the unit records, so the small enemies have to lose the mark
    // separately.
    for (int i = 0; i < ZakoSearchCtr && i < kZakoStack; i++)
        if (ZakoSearchStack[i]) ZakoSearchStack[i]->search_marks &= u8(~u->cfg.slot_bit);
    // This looks ahead without moving the index. At most one small enemy is added to the counts,
    // however many are registered.
    if (const ObjWork* z = select_zako(u, 0)) {
        if (z->alive && z->phase == PHASE_MAIN) {
            e++;
            if (u->in_space || CalcDistanceXZ(z, u->obj.pos) < u->lock_range) r++;
        }
    }
    ObjWork* cur = u->cand_target;
    if (cur) {
        ObjWork* ref = u->cam_subject ? u->cam_subject : cur;
        // The cycle goes on from what the camera shows, not from the target. 0xff stands for the
        // small enemies' turn, which comes between slot 4 and slot 0.
        m.cycle_slot = ref->kind < 3 ? u8(slot_of(ref)) : 0xff;
        // Six steps cover five unit slots and one small-enemy turn: from slot 3 the order is 4,
        // small enemies, 0, 1, 2, 3.
        for (int i = 0; i < 6; i++) {
            m.cycle_slot = m.cycle_slot == 0xff ? 0 : u8(m.cycle_slot + 1);
            if (m.cycle_slot >= 5) {
                m.cycle_slot = 0xff;
                if (ObjWork* z = select_zako(u, 1)) {
                    take_subject(u, z);
                    return 1;
                }
                continue;
            }
            PlWork* w = pl_work(m.cycle_slot);
            if (cycle_candidate(u, &w->obj, e, r, false)) {
                take_subject(u, &w->obj);
                return 1;
            }
        }
        take_subject(u, cur);
        m.cycle_slot = cur->kind < 3 ? u8(slot_of(cur)) : 0xff;
        return 2;
    }
    f32 best = 100000.0f;
    ObjWork* pick = nullptr;
    s32 pick_index = -1;
    // Units and small enemies compete in one nearest search. The index tells them apart
    // afterwards: -1 for a unit, otherwise the place in the search register.
    auto consider = [&](ObjWork* w, s32 index) {
        if (w == u->cam_subject && e >= 2 && m.ready == 0) return;
        const f32 d = dist3(w->pos, u->obj.pos);
        if (d <= best) {
            best = d;
            pick = w;
            pick_index = index;
        }
    };
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* w = pl_work(slot);
        if (live_enemy(&w->obj, u)) consider(&w->obj, -1);
    }
    for (int i = 0; i < ZakoSearchCtr; i++)
        if (ZakoSearchStack[i]->team != u->obj.team) consider(ZakoSearchStack[i], i);
    if (!pick) return 0;
    if (pick_index >= 0) {
        // Storing the index lets later cycling go on from this small enemy.
        m.zako_index = s8(pick_index);
        m.cycle_slot = 0xff;
    } else {
        m.cycle_slot = u8(slot_of(pick));
    }
    take_subject(u, pick);
    return 1;
}

void ZakoSearchReset() {
    // During the result both registers keep their last contents, since ZakoSearchSet then adds
    // nothing either.
    if (Sys->result) return;
    ZakoRadarCtr = 0;
    ZakoSearchCtr = 0;
}

s32 ZakoSearchSet(ObjWork* w) {
    if (Sys->result) return 1;
    // The radar register drops registrations past its 64 entries.
    if (ZakoRadarCtr < kZakoStack) ZakoRadarStack[ZakoRadarCtr++] = w;
    // Returns 0 only when the record entered the search register; 1 does not mean the radar
    // register refused it too.
    if (!w->targetable || ZakoSearchCtr >= kZakoStack) return 1;
    ZakoSearchStack[ZakoSearchCtr++] = w;
    return 0;
}

// ---- play demo and watch mode ----------------------------------------------------------------------

void PlayDemoCamInit() {
    Sys2->watch_slot = 0;
    Sys2->watch_fixed = 0;
    Sys2->watch_timer = kWatchSwitch;
    // Slots are tried in the order 1, 2, 3, 0. With no fitting unit the loop ends back on slot 0.
    for (int i = 0; i < 4; i++) {
        Sys2->watch_slot = s8((Sys2->watch_slot + 1) & 3);
        const PlWork* w = pl_work(Sys2->watch_slot);
        if (w->obj.alive && w->cfg.unit_type < 0x16) break;
    }
}

void PlayDemoCamMove() { auto_switch(); }

void WatchModeCamChange() {
    if (Sys2->game_kind != 1 || !Sys2->watch_mode || Sys->result) return;
    u16 press = 0;
    // The pads of entered players are merged, so either of them can steer the view.
    for (int pad = 0; pad < 2; pad++)
        if (Sys->entry_mask & (1 << pad)) press |= Tsw[pad].press;
    const s32 face[4] = {0x200, 0x100, 0x40, 0x20};
    bool done = false;
    for (int i = 0; i < 4 && !done; i++) {
        if ((press & face[i]) && pl_work(i)->obj.alive) {
            // watch_fixed holds the slot plus one, so that 0 can mean automatic. A button whose
            // unit is dead is passed over.
            Sys2->watch_fixed = s8(i + 1);
            done = true;
        }
    }
    if (!done) {
        // These buttons return to automatic: next living unit, full period, and a new shot forced
        // by watch_changed.
        if (press & (0x80 | 0x10)) {
            watch_next_alive(1);
            Sys2->watch_fixed = 0;
            Sys2->watch_changed = 1;
            Sys2->watch_timer = kWatchSwitch;
        } else if (press & (0x2000 | 0x400)) {
            watch_next_alive(1);
            Sys2->watch_fixed = s8(Sys2->watch_slot + 1);
        } else if (press & (0x1000 | 0x800)) {
            watch_next_alive(-1);
            Sys2->watch_fixed = s8(Sys2->watch_slot + 1);
        }
    }
    // While a slot is fixed auto_switch does not run, so the timer stands still.
    if (Sys2->watch_fixed) Sys2->watch_slot = s8(Sys2->watch_fixed - 1);
    else auto_switch();
}

void WatchModeCamMove() {
    // A fixed view leaves this camera's record untouched.
    if (Sys2->watch_fixed) return;
    struct CameraWork* c = &CameraWork[4];
    CamMainUse& m = c->use.main;
    PlWork* u = pl_work(Sys2->watch_slot & 3);
    const bool space = Sys->space_stage != 0;
    // States 0 and 1 are both passed through in one call, so the first pass already shows a
    // picture. The diagonal must be set after the clear, because watch_camera_calc turns the
    // matrix it finds.
    if (c->state == 0) {
        std::memset(c, 0, sizeof *c);
        for (int i = 0; i < 4; i++) c->mtx[i][i] = 1.0f;
        c->slot = 4;
        c->displayable = space ? 0 : 1;
        c->water_margin = 2.0f;
        c->state = 1;
    }
    if (c->state == 1) {
        c->state = 2;
        c->event_step = 0;
        c->mode_step = 0;
        m.watch_slot = s8(u->cfg.slot);
        m.shot_kind = space ? 10 : 2;
    }
    // A new shot is drawn on a signalled switch and also when the watched slot has changed by
    // another way. Both steps return to 0 so that the shot runs its set-up.
    if (Sys2->watch_changed || m.watch_slot != s8(u->cfg.slot)) {
        c->event_step = 0;
        c->mode_step = 0;
        Sys2->watch_changed = 0;
        m.watch_slot = s8(u->cfg.slot);
        m.shot_kind = space ? s8(watch_cam_tblS[Random() & 15] + 8) : watch_cam_tblG[Random() & 15];
        // Entries 7 and 15 are barred for these units; the draw is not repeated, and -1 runs no
        // shot routine.
        if ((u->obj.kind == OBJ_MECH || u->cfg.unit_type == 0x21) && (m.shot_kind == 7 || m.shot_kind == 15))
            m.shot_kind = -1;
    }
    if (u->obj.phase == PHASE_ERASE) {
        // The next auto_switch then moves to another unit.
        Sys2->watch_timer = 1;
        return;
    }
    const f32* row = StclrCameraParamTbl[u->cfg.unit_type % kCamTypes];
    // Kind -1 skips the routine, but the matrices are still computed below from the eye and
    // look-at as they stand.
    if (m.shot_kind >= 0 && m.shot_kind < 16) watch_camera_jmp_tbl[m.shot_kind](c, u, row);
    watch_camera_calc(c);
}

void watch_camera_calc(struct CameraWork* c) {
    if (!Sys->space_stage) {
        camera_calc(c);
        return;
    }
    if (c->up_hold) {
        c->up_hold--;
    } else {
        // The view direction is measured in the camera's own present frame and the matrix is
        // turned by just that difference. Up carries over from pass to pass, so the view does not
        // depend on a fixed world up.
        f32 v[4], local[4];
        sub3(v, c->at, c->eye);
        v[3] = 0.0f;
        scale_to(v, 1.0f);
        CalcLocalVector(c->mtx, v, local);
        s32 pitch, yaw;
        CalcAxisZtoVecYX(local, &pitch, &yaw);
        gPushMatrix(c->mtx);
        gRotateAY(yaw);
        gRotateAX(-pitch);
        gGetMatrix(c->mtx);
        gPopMatrix(1);
    }
    // Taken after the turn, since the view matrix below needs the new up vector; row 3 then holds
    // the eye position.
    copy4(c->up, c->mtx[1]);
    point(c->mtx[3], c->eye);
    gMatrixMode(2);
    gUnitMatrix();
    gLookAtUp(c->eye, c->at, c->up);
    gGetMatrix(c->view);
    // Mode 2 was selected just to build the view matrix; leaving it on would send later matrix
    // calls to the wrong one.
    gMatrixMode(1);
}
