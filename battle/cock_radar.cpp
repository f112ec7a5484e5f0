// The HUD radar: every other running unit around the local unit as a blip,
// turned so that the view direction is up, with a heading marker.
#include <cmath>

#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/camera_work.h"

namespace {

// Places on the plane z -0.1 of the cockpit's model space: (cx, cy) and r are the centre and
// radius the blips are laid out with, (hx, hy) is where the heading marker sits.
struct RadarPlace {
    f32 cx, cy, r, hx, hy;
};
constexpr RadarPlace kRadar = {0.04185f, 0.0259f, 0.00795f, 0.04185f, 0.0263f};
constexpr RadarPlace kSplitRadar[2] = {{-0.0447f, 0.0142f, 0.0055f, -0.0447f, 0.0147f},
                                       {0.0447f, 0.0142f, 0.0055f, 0.0447f, 0.0147f}};
// World distance that reaches the rim; a unit 300 away sits at half the radius.
constexpr f32 kRange = 600.0f;

// V's place relative to U: on the ground turned by -cam_yaw, in space in the
// frame of U's camera about U's position.
void relative(const PlWork* u, const struct CameraWork& cam, const f32* pos, f32* p) {
    const f32 d[3] = {pos[0] - u->obj.pos[0], pos[1] - u->obj.pos[1], pos[2] - u->obj.pos[2]};
    if (u->in_space) {
        // The offset is already relative to U, so only the rotation rows of the view matrix are
        // applied, without its translation.
        for (int c = 0; c < 3; c++) p[c] = d[0] * cam.view[0][c] + d[1] * cam.view[1][c] + d[2] * cam.view[2][c];
        return;
    }
    const f32 s = gSin(-u->cam_yaw), co = gCos(-u->cam_yaw);
    p[0] = d[0] * co + d[2] * s;
    // Height is left unturned because it sets only the blip's size, not its place.
    p[1] = d[1];
    p[2] = -d[0] * s + d[2] * co;
}

}  // namespace

// Where a blip sits and how large: (dx, dy) as fractions of the radius, and the size.
void cock_radar_blip(const f32* p, f32* dx, f32* dy, f32* size) {
    f32 x = p[0], z = p[2];
    const f32 d = std::sqrt(x * x + z * z);
    // Farther units are pulled back to the rim along their own direction: (900, 1200) has d 1500
    // and becomes (360, 480), giving dx -0.6 and dy 0.8. The test also keeps d = 0 away from the
    // division.
    if (d > kRange) {
        x = x * kRange / d;
        z = z * kRange / d;
    }
    *dx = -x / kRange;
    *dy = z / kRange;
    // Height shows as size, linear between the limits: 0.2 at -500, 0.6 at level, 1.0 at 500.
    const f32 y = p[1];
    *size = y >= 500.0f ? 1.0f : y <= -500.0f ? 0.2f : 0.2f + 0.0008f * (y + 500.0f);
}

void cock_type01_main(ObjWork* w) { cock_end(w); }

namespace {

void draw_blips(ObjWork* w, s32 pl, const RadarPlace& rp) {
    const PlWork* u = cock_unit(pl);
    const s32 slot = cock_slot(pl);
    const struct CameraWork& cam = CameraWork[slot];
    f32 m[4][4];
    // Heading.
    s32 a;
    if (u->in_space) {
        f32 f[3];
        for (int c = 0; c < 3; c++)
            f[c] = u->front_vec[0] * cam.view[0][c] + u->front_vec[1] * cam.view[1][c] + u->front_vec[2] * cam.view[2][c];
        // With both components zero the angle is undefined, so the last stored heading stays in
        // use.
        if (f[0] != 0.0f || f[2] != 0.0f) cock_work(w)->radar_heading = gArcTan2(f[0], f[2]);
        a = cock_work(w)->radar_heading;
    } else {
        a = u->obj.ang[1] - u->cam_yaw;
    }
    const f32 hs = w->type == 17 ? 0.7f : 1.0f;
    // The mask wraps a negative or overflowing difference into one turn: -16384 becomes 49152,
    // about 4.71 radians.
    const f32 ang = f32(a & 0xffff) * (6.2831853f / 65536.0f);
    f32 rot[4][4];
    cock_matrix(rot, hs, hs, 0, 0, rp.hx, rp.hy, -0.1f);
    const f32 c = std::cos(ang), s = std::sin(ang);
    const f32 r0[2] = {rot[0][0], rot[0][1]}, r1[2] = {rot[1][0], rot[1][1]};
    // `cock_matrix` has no turn about z, so the turn in the screen plane is worked into the two
    // scale rows here.
    rot[0][0] = c * r0[0], rot[0][1] = s * r1[1];
    rot[1][0] = -s * r0[0], rot[1][1] = c * r1[1];
    CockMdlPut_P(&CockModelTbl[model_marker1], rot, type01_col_tbl[4], 8);
    // Blips.
    for (s32 j = 0; j < kPlayerWorkCount; j++) {
        if (j == slot) continue;
        const PlWork* v = pl_work(j);
        if (!v->obj.alive || v->obj.phase != PHASE_MAIN) continue;
        const bool ship = v->cfg.unit_type >= 48;
        const bool same = v->cfg.team == u->cfg.team;
        // Colour row: 0 and 1 for other and same team, 2 and 3 likewise for unit types from 48 up.
        const s32 row = same ? (ship ? 3 : 1) : (ship ? 2 : 0);
        f32 p[3], dx, dy, size;
        relative(u, cam, v->obj.pos, p);
        cock_radar_blip(p, &dx, &dy, &size);
        cock_matrix(m, size, size, 0, 0, rp.cx + rp.r * dx, rp.cy + rp.r * dy, -0.1f);
        CockMdlPut_P(&CockModelTbl[model_marker0], m, type01_col_tbl[row], 9);
    }
    if (Sys2->game_kind != 2 || w->type == 17) return;
    // The index is bounded by the stack's capacity as well as by its counter.
    for (s32 i = 0; i < ZakoRadarCtr && i < kZakoStack; i++) {
        const ObjWork* z = ZakoRadarStack[i];
        if (!z || z->phase != PHASE_MAIN) continue;
        f32 p[3], dx, dy, size;
        relative(u, cam, z->pos, p);
        cock_radar_blip(p, &dx, &dy, &size);
        cock_matrix(m, size, size, 0, 0, rp.cx + rp.r * dx, rp.cy + rp.r * dy, -0.1f);
        CockMdlPut_P(&CockModelTbl[model_marker0], m, type01_col_tbl[z->team == u->cfg.team ? 6 : 5], 9);
    }
}

}  // namespace

void cock_type01_trans(ObjWork* w) {
    if (w->type == 1) {
        if (!cock_draw_begin(w, 7, kSlideX, true, 1)) return;
        DrawParamRec* p = &DrawParam;
        Sprite_disp(p, 139, 161, 7);
        Sprite_disp(p, 140, 162, 7);
        cock_draw_texture(0);
        Sprite_disp(p, 138, 160, 3);
        cock_waku_disp(p, 15, 0);
        // Blips and heading use fixed places that take no account of the slide, so they wait until
        // it is 0.
        if (cock_work(w)->slide != 0.0f) return;
        draw_blips(w, 0, kRadar);
        return;
    }
    for (s32 pl = 0; pl < 2; pl++) {
        if (!cock_draw_begin(w, 7, pl == 0 ? kSlideXNeg : kSlideX, true, 1)) return;
        DrawParamRec* p = &DrawParam;
        Sprite_disp(p, 139, s16(165 + 2 * pl), 7);
        Sprite_disp(p, 140, s16(166 + 2 * pl), 7);
        cock_draw_texture(0);
        Sprite_disp(p, 138, s16(163 + pl), 3);
        cock_waku_disp(p, s8(37 + pl), 0);
        // Goes on to the other player's radar, whereas a failed `cock_draw_begin` above ends the
        // whole draw.
        if (cock_work(w)->slide != 0.0f) continue;
        draw_blips(w, pl, kSplitRadar[pl]);
    }
}
