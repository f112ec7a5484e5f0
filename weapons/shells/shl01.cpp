// The beam shell (family 0x01): grows out of the muzzle, homes on the
// shooter's locked target in steps, flies through mechs, small enemies and
// shells, stops on Brontars, battleships, set objects, shields and the floor
// (where its tail runs into the crossing point) and fades out at the field's
// edge or at the end of a straight shot's range.
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/ee_map.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl_homing.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

const Shl01Param& row_of(const ObjWork* w) { return shl01_param_tbl[w->type < kShl01Rows ? w->type : 0]; }

u32 shl01_c = 0x80808080u;

// The beam strips: 17 pairs of vertices down a strip of width 1 and length 5,
// each vertex a position (w 32768.0 on the first pair: the strip starts), the
// normal (0, 0, 1; w the face side of the strip's alternating triangles), the
// colour and the texture coordinates of the team's column of the sheet.
struct BeamStrip {
    f32 v[kBeamStripVertices][4][4];
};
constexpr BeamStrip make_vdata(int team) {
    BeamStrip s{};
    const f32 u0 = team ? 81.0f / 256.0f : 65.0f / 256.0f;
    const f32 u1 = team ? 95.0f / 256.0f : 79.0f / 256.0f;
    for (int i = 0; i < kBeamStripVertices; i++) {
        const int pair = i / 2;
        const bool right = (i & 1) != 0;
        s.v[i][0][0] = right ? 0.5f : -0.5f;
        s.v[i][0][1] = -0.3125f * f32(pair);
        s.v[i][0][3] = pair == 0 ? 32768.0f : 0.0f;
        s.v[i][1][2] = 1.0f;
        s.v[i][1][3] = right ? -1.0f : 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = right ? u1 : u0;
        s.v[i][3][1] = (32.0f / 256.0f) * f32(pair) / 16.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}
constexpr BeamStrip vdata_0 = make_vdata(0);
constexpr BeamStrip vdata_1 = make_vdata(1);
static_assert(vdata_0.v[33][0][1] == -5.0f && vdata_1.v[1][3][0] == 95.0f / 256.0f);

constexpr u32 kStripBytes = sizeof(BeamStrip);
constexpr u32 EE_SHELL_STRIPS = EE_WIN_GAME + 0x1A0000;
// The ground beam's two strips, then the space beam's own copies.
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_SHELL_STRIPS, 4 * kStripBytes);

constexpr ObjFunc shl01_jmp_tbl[4] = {shl01_init, shl01_main, shl01_die, shl01_erase};
constexpr ObjFunc shl01_die_jmp[2] = {shl01_die00, shl01_die10};

// Orientation of the beam: ModelVector turned onto the unit vector from the
// start to the head, stored as the launch matrix; the world matrix is that
// rotation at the head.
void orient(ObjWork* w, f32* dir_out) {
    ShellWork* s = shell_of(w);
    shell_pose(w, w->old_pos, s->launch, dir_out);
    std::memcpy(w->mtx, s->launch, sizeof w->mtx);
    s->launch[3][0] = s->launch[3][1] = s->launch[3][2] = 0.0f;
}

void length_set(ObjWork* w, f32 max_length) {
    ShellWork* s = shell_of(w);
    s->length = s->dist < max_length ? s->dist : max_length;
    w->scale[1] = s->length / 5.0f;
}

}  // namespace

namespace {

u32 vdata_addr(s32 copy, s32 team) {
    const u32 addr = EE_SHELL_STRIPS + (2 * u32(copy) + (team == 1 ? 1 : 0)) * kStripBytes;
    const BeamStrip& src = team == 1 ? vdata_1 : vdata_0;
    void* at = ee_ptr(addr);
    if (std::memcmp(at, &src, kStripBytes) != 0) std::memcpy(at, &src, kStripBytes);
    return addr;
}

}  // namespace

u32 shl01_vdata_addr(s32 team) { return vdata_addr(0, team); }
u32 shl0d_vdata_addr(s32 team) { return vdata_addr(1, team); }

ObjWork* Shl01Set(ObjWork* shooter, s32 row) {
    if (Sys->space_stage) return Shl0dSet(shooter, row, 0);
    if (row < 0 || row >= kShl01Rows) {
        kx_log("shell", "Shl01Set: row %d outside 0 to %d; nothing spawned", row, kShl01Rows - 1);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl01Set", shooter, 0x01, row, shl01_move, shl01_trans);
    if (!w) return nullptr;
    WorkModelSet(w, VariModelTbl(), 0, w->team == 1 ? 62 : 60);
    return w;
}

void shl01_move(ObjWork* w) {
    if (w->phase < 4) shl01_jmp_tbl[w->phase](w);
}

void shl01_init(ObjWork* w) {
    const Shl01Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    w->phase++;
    w->scale[0] = r.width;
    w->scale[1] = 0.0f;
    w->scale[2] = 1.0f;
    s->fade = 1.0f;
    w->timer[0] = r.first;
    w->speed = r.speed;
    s->dist = 0.0f;
    w->atck_mask = 0x4a;
    w->defence_mask = 0xe0;
    if (r.kind == 1) w->atck_mask |= 4;
    if (r.kind == 2) {
        s->range = f32(r.range);
        w->homing_lost = 1;
        w->target = nullptr;
        w->target2 = nullptr;
        w->timer[0] = 0;
    }
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    shell_launch(w, r.bone, r.muzzle, r.ang, w->speed, s->launch);
    if (r.cone != 0 && w->target) {
        f32 p[4];
        shell_aim_point(w, r.aim, p);
        if (HomingSub(w, p, r.cone)) {
            w->homing_lost = 1;
            w->target = nullptr;
        }
    }
    shl01_main(w);
}

void shl01_homing(ObjWork* w) {
    const Shl01Param& r = row_of(w);
    f32 p[4];
    shell_homing_step(w, r.interval, r.aim, r.step, false, p);
}

s32 shl01_homing_end_ck(ObjWork* w) {
    const Shl01Param& r = row_of(w);
    return shell_homing_done(w, r.end_range, r.homing_dist);
}

void shl01_main(ObjWork* w) {
    const Shl01Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    if (w->timer[0] > 0 && w->target) shl01_homing(w);
    shell_fly(w);
    w->speed = w->speed + r.accel < r.max_speed ? w->speed + r.accel : r.max_speed;
    length_set(w, r.max_length);
    if (w->timer[0] > 0 && shl01_homing_end_ck(w)) w->timer[0] = 0;
    f32 dir[4];
    orient(w, dir);
    if ((w->given_hit & 0xa6) || GetFloorHit(w->pos) >= w->pos[1]) {
        shell_die_as(w, 1);
        f32 hit[4] = {0, 0, 0, 1};
        if (GetFloorHit2(w->old_pos2, w->pos, hit) == 0) {   // 0: a crossing
            BeamHitMarkSet2(hit, dir, w->team);
            BomTraceSet(hit);
            std::memcpy(w->pos, hit, 3 * sizeof(f32));
        } else {
            std::memcpy(w->pos, w->old_pos2, 3 * sizeof(f32));
        }
        w->mtx[3][0] = w->pos[0];
        w->mtx[3][1] = w->pos[1];
        w->mtx[3][2] = w->pos[2];
        s->length -= w->speed;
        w->scale[1] = s->length / 5.0f;
    } else if (w->pos[0] < kShellFieldMin || w->pos[0] > kShellFieldMax || w->pos[2] < kShellFieldMin ||
               w->pos[2] > kShellFieldMax) {
        shell_die_as(w, 0);
    } else if (r.kind == 2 && s->dist > s->range) {
        shell_die_as(w, 0);
    }
    w->trans_req = 1;
}

void shl01_die(ObjWork* w) {
    if (w->step < 2) shl01_die_jmp[w->step](w);
}

void shl01_die00(ObjWork* w) {
    const Shl01Param& r = row_of(w);
    shell_fly(w);
    w->speed = w->speed + r.accel < r.max_speed ? w->speed + r.accel : r.max_speed;
    length_set(w, r.max_length);
    orient(w, nullptr);
    shell_fade_step(w);
    w->trans_req = 1;
}

void shl01_die10(ObjWork* w) {
    ShellWork* s = shell_of(w);
    s->length -= w->speed;
    w->scale[1] = s->length / 5.0f;
    if (w->scale[1] <= 0.0f) w->phase = PHASE_ERASE;
    w->trans_req = 1;
}

void shl01_erase(ObjWork* w) { PshWork(w); }

void shl01_trans(ObjWork* w) {
    const ShellWork* s = shell_of(w);
    static sceVu0FMATRIX m;
    f32 pose[4][4];
    std::memcpy(pose, s->launch, sizeof pose);
    std::memcpy(pose[3], w->mtx[3], sizeof pose[3]);
    shell_face_mtx(w, pose, m);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.matrix = m;
    p.model = ee_ptr(shl01_vdata_addr(w->team));
    p.count = kBeamStripVertices;
    p.colours = &shl01_c;
    p.orientation = 2;
    DrawOtMdlStrip(&p);
}
