// What every ground camera uses to keep its distance and its pitch, and to
// keep its eye out of floors, walls and water: the zero-vector guard, the
// reference distance and height, the distance check, the pitch control toward
// the unit's target and the land adjustments (main, event and watch cameras).
#include <cstring>

#include "unit/pl_floor.h"
#include "engine/geometry.h"
#include "world/dome.h"
#include "engine/system_work.h"
#include "world/camera.h"
#include "world/camera_util.h"
#include "world/floor.h"

using namespace cam;

namespace {

void limits(const PlWork* u, const f32* row, f32* lo, f32* hi) {
    const s32 w = weapon(u);
    *lo = row[3 * w];
    *hi = row[3 * w + 1];
    if (Sys->split_screen) {
        *lo *= 1.5f;
        *hi *= 1.5f;
    }
}

// The floor under a point and its height; false where no floor lies under it.
bool floor_at(const f32* p, f32* h) {
    *h = p[1];
    return floor_under(p, h) != nullptr;
}

// Lifts p one margin over the floor when the floor is higher than that.
bool lift_over_floor(f32* p, f32 m) {
    f32 h;
    if (floor_at(p, &h) && h > p[1] - m) {
        p[1] = h + m;
        return true;
    }
    return false;
}

bool cast_hits(const f32* a, const f32* b, f32* hit) {
    f32 h[4] = {0, 0, 0, 1};
    if (GetFloorHit2(a, b, h) != 0) return false;
    copy3(hit, h);
    return true;
}

bool dome_hits(const f32* a, const f32* b, f32* hit) {
    f32 h[4] = {0, 0, 0, 1};
    if (CheckDomeLine(a, b, h) != 1) return false;
    copy3(hit, h);
    return true;
}

bool under_water(const PlWork* u) {
    return u->obj.kind < OBJ_BATTLESHIP ? (u->act_flags & 0x200) != 0 : WaterInCheck(u->obj.pos) != 0;
}

// Keeps the eye a margin under the surface (a unit under water) or a margin
// over water (a unit above it). True when it moved the eye.
bool water_clamp(f32* eye, f32 m, bool under) {
    if (under) {
        if (eye[1] + m > 0.0f) {
            eye[1] = -m;
            return true;
        }
        return false;
    }
    const f32 below[4] = {eye[0], eye[1] - m, eye[2], 1.0f};
    if (WaterInCheck(below)) {
        eye[1] = m;
        return true;
    }
    return false;
}

// The two side probes: a wall within the margin of the eye's side pushes the
// eye away to the margin. Returns the number of pushes.
s32 side_push(f32* eye, const f32* at, f32 m, s32 guard) {
    f32 s[4];
    sub3(s, at, eye);
    s[1] = s[3] = 0.0f;
    vec_check(s, guard);
    scale_to(s, m);
    rot_y(s, s, 0x4000);
    s32 n = 0;
    f32 from[4], hit[4];
    for (int side = 0; side < 2; side++) {
        const f32 k = side ? -1.0f : 1.0f;
        set3(from, eye[0] + k * s[0], eye[1] + k * s[1], eye[2] + k * s[2]);
        from[3] = 1.0f;
        if (cast_hits(from, eye, hit)) {
            set3(eye, hit[0] - k * s[0], hit[1] - k * s[1], hit[2] - k * s[2]);
            n++;
        }
    }
    return n;
}

// The pitch control's move: `pitch` moved r of the way to `goal`.
s16 move_pitch(s32 pitch, s32 goal, f32 r) { return s16(trunc_i(f32(pitch) + f32(goal - pitch) * r)); }

// Steps 2 to 6 of the pitch control with the turned look-at and target
// vectors and the projected height y.
void pitch_toward(struct CameraWork* c, const PlWork* u, const f32* a, const f32* b, f32 y) {
    const bool air = u->air_state != 0;
    const f32* line = &CamUpDownLineTbl[2 * weapon(u) + (air ? 4 : 0)];
    const f32 up = line[0], low = line[1];
    const s32 lo = air ? -0x1C00 : -0x1200, hi = air ? 0x1000 : 0x3000;
    const bool beyond = a[2] < b[2];
    if (y > up) {
        f32 r = (y - up) / (0.075f - up);
        if (r > 1.0f) r = 1.0f;
        c->pitch = move_pitch(c->pitch, beyond ? hi : -0x1000, r);
    } else if (y < low) {
        f32 r = (low - y) / (low + 0.075f);
        if (r > 1.0f) r = 1.0f;
        c->pitch = move_pitch(c->pitch, beyond ? lo : 0x1000, r);
    }
    if (c->pitch < lo) c->pitch = s16(lo);
    if (c->pitch > hi) c->pitch = s16(hi);
}

}  // namespace

s32 vec_check(f32* v, s32 angle) {
    if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > 0.0f) return 0;
    set3(v, gSin(angle), 0.0f, gCos(angle));
    return 1;
}

void calc_cam_ref_dist(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    m.height = (7.0f * m.height + row[3 * weapon(u) + 2]) / 8.0f;
    point(c->at, u->obj.pos);
    c->at[1] += m.height;
    f32 lo, hi;
    limits(u, row, &lo, &hi);
    f32 v[4];
    sub3(v, c->eye, u->obj.pos);
    v[1] = 0.0f;
    vec_check(v, u->cam_yaw + 0x8000);
    f32 d = len_xz(v);
    if (d < lo) d = lo;
    if (d > hi) d = hi;
    m.distance = d;
}

s32 dist_check(struct CameraWork* c, PlWork* u, const f32* row) {
    CamMainUse& m = c->use.main;
    f32 lo, hi;
    limits(u, row, &lo, &hi);
    if (m.distance >= lo && m.distance <= hi) return 0;
    const f32 goal = m.distance < lo ? lo : hi;
    f32 v[4];
    sub3(v, c->eye, c->at);
    v[1] = 0.0f;
    vec_check(v, u->cam_yaw + 0x8000);
    scale_to(v, goal);
    c->eye[0] = (3.0f * c->eye[0] + c->at[0] + v[0]) / 4.0f;
    c->eye[2] = (3.0f * c->eye[2] + c->at[2] + v[2]) / 4.0f;
    sub3(v, c->eye, c->at);
    m.distance = len_xz(v);
    c->pitch = s16(-gArcTan2(v[1], m.distance));
    return 1;
}

void calc_cam_angX(struct CameraWork* c, PlWork* u) {
    if (!u->cand_target) {
        c->pitch = -0x600;
        return;
    }
    f32 a[4], b[4];
    sub3(a, c->at, c->eye);
    sub3(b, u->cand_pos, c->eye);
    vec_check(a, u->cam_yaw);
    vec_check(b, u->cam_yaw);
    rot_y(a, a, -u->cam_yaw);
    rot_y(b, b, -u->cam_yaw);
    f32 s[4];
    CalcWorldToView2(c, u->cand_pos, s, -0.2f);
    pitch_toward(c, u, a, b, s[1]);
}

void calc_cam_angX2(struct CameraWork* c, PlWork* u, const f32* p) {
    f32 a[4], b[4];
    sub3(a, c->at, c->eye);
    sub3(b, p, c->eye);
    vec_check(a, u->cam_yaw);
    vec_check(b, u->cam_yaw);
    rot_y(a, a, -u->cam_yaw);
    const f32 hd = len_xz(b);
    set3(b, 0.0f, b[1], hd);
    // The point straight ahead of the eye along the camera yaw.
    const f32 q[4] = {c->eye[0] + gSin(u->cam_yaw) * hd, p[1], c->eye[2] + gCos(u->cam_yaw) * hd, 1.0f};
    f32 s[4];
    CalcWorldToView2(c, q, s, -0.2f);
    pitch_toward(c, u, a, b, s[1]);
}

s32 cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at) {
    if (!c->displayable && !Sys->result) return 0;
    const f32 m = c->water_margin;
    const bool under = under_water(u);
    s32 r = water_clamp(eye, m, under) ? 1 : 0;
    const f32 low[4] = {at[0], at[1] - f32(c->look_height), at[2], 1.0f};
    f32 hit[4];
    for (int dome = 0; dome < (Sys->stage_no == 2 ? 2 : 1); dome++) {
        bool (*cast)(const f32*, const f32*, f32*) = dome ? dome_hits : cast_hits;
        if (cast(low, eye, hit)) {
            if (cast(at, eye, hit)) copy3(eye, hit);
            f32 pull[4];
            sub3(pull, at, eye);
            vec_check(pull, u->cam_yaw);
            scale_to(pull, m / 2.0f);
            for (int i = 0; i < 3; i++) eye[i] += pull[i];
            r = 1;
        }
    }
    if (side_push(eye, at, m, u->cam_yaw)) r = 1;
    if (lift_over_floor(eye, m) && r == 0) r = 2;
    if (water_clamp(eye, m, under)) r = 1;
    return r;
}

s32 ex_cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at) {
    if (!c->displayable) return 0;
    const f32 m = c->water_margin;
    const bool under = under_water(u);
    s32 r = lift_over_floor(eye, m) ? 2 : 0;
    if (water_clamp(eye, m, under)) r = 1;
    f32 hit[4];
    const bool dome = Sys->stage_no == 2;
    if (cast_hits(at, eye, hit) || (dome && dome_hits(at, eye, hit))) {
        copy3(eye, c->eye_prev);
        lift_over_floor(eye, m);
        r = 1;
    }
    if (side_push(eye, at, m, u->cam_yaw)) r = 1;
    if (water_clamp(eye, m, under)) r = 1;
    return r;
}

s32 watch_cam_land_adjust(struct CameraWork* c, PlWork* u, f32* eye, const f32* at) {
    if (!c->displayable) return 0;
    const f32 m = c->water_margin;
    const bool under = under_water(u);
    s32 r = lift_over_floor(eye, m) ? 2 : 0;
    if (water_clamp(eye, m, under)) r |= 4;
    f32 hit[4];
    if (cast_hits(at, eye, hit) || (Sys->stage_no == 2 && dome_hits(at, eye, hit))) r |= 2;
    if (side_push(eye, at, m, u->cam_yaw)) r |= 1;
    if (water_clamp(eye, m, under)) r |= 4;
    return r;
}
