// The spread beams (family 0x08) of type 0x0c's launchers: six thin beams a
// call, fanned out on one side of a narrow cone picked once per call, with a
// launch flash at the muzzle; they fly straight at a constant speed, pass
// through mechs, small enemies and shells, and stop on the heavy targets, the
// floor or at their range, then shrink away.
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"

// Shl08Set takes six records that share a row (the type) and a side, and each record's param[0]
// picks its shot here and its angles in shl08_angle_tbl. Init fixes the muzzle point and the
// velocity once and runs main in the same frame; main then flies the beam and stretches it from
// the distance flown until something stops it. Between phases f->launch carries the beam's
// orientation without a position, and shl08_trans joins it with the position in w->mtx to draw.
const Shl08Param shl08_param_tbl[2] = {
    {2, 2, {0x4400, 0, 0}, {0.8191f, 0.5126f, 3.3201f, 1.0f},
     {{3.0f, 60.0f, 0.5f, 200.0f}, {3.02f, 100.0f, 0.5f, 200.0f}, {3.01f, 80.0f, 0.5f, 200.0f},
      {2.95f, 40.0f, 0.5f, 200.0f}, {3.0f, 60.0f, 0.5f, 200.0f}, {3.05f, 120.0f, 0.5f, 200.0f}}},
    {2, 2, {0x4400, 0, 0}, {-0.8191f, 0.5126f, 3.3201f, 1.0f},
     {{3.02f, 100.0f, 0.5f, 200.0f}, {3.01f, 80.0f, 0.5f, 200.0f}, {3.0f, 60.0f, 0.5f, 200.0f},
      {3.05f, 120.0f, 0.5f, 200.0f}, {2.95f, 40.0f, 0.5f, 200.0f}, {3.0f, 80.0f, 0.5f, 200.0f}}},
};

// Indexed by row, side and shot. The first angle turns about Y, the second then tilts about Z by
// 0x200 to 0x500, about 3 to 7 degrees. A half turn is written as -0x8000 because an s16 cannot
// hold 0x8000.
const s16 shl08_angle_tbl[2][2][6][2] = {
    {{{-0x2000, 0x400}, {0x6000, 0x300}, {0, 0x500}, {-0x8000, 0x500}, {0x1000, 0x200}, {-0x6800, 0x300}},
     {{0x7000, 0x500}, {0x5000, 0x400}, {0x3000, 0x200}, {0x1000, 0x200}, {-0x1000, 0x300}, {-0x3000, 0x300}}},
    {{{0x1000, 0x500}, {0x7000, 0x200}, {-0x7000, 0x400}, {0x4800, 0x400}, {-0x3000, 0x200}, {-0x5000, 0x400}},
     {{0, 0x500}, {0x2000, 0x400}, {0x4800, 0x200}, {0x6000, 0x200}, {-0x8000, 0x300}, {-0x6000, 0x300}}},
};

namespace {

constexpr ObjFunc shl08_jmp_tbl[4] = {shl08_init, shl08_main, shl08_die, shl08_erase};

u32 shl08_c = 0x80808080u;

const Shl08Param& row_of(const ObjWork* w) { return shl08_param_tbl[w->type & 1]; }
// A shot number above 5 falls back to shot 0, as in the angle lookup of shl08_init.
const Shl08Shot& shot_of(const ObjWork* w) { return row_of(w).shot[w->param[0] < 6 ? w->param[0] : 0]; }

struct Strip10 {
    f32 v[10][4][4];
};
// Builds a strip 1 wide and 5 long, running from y 0 down to -5 in five pairs, so the scales of
// the record turn straight into width and length. The texture runs from texel 1 to 30 along it:
// pair 4 gives 1 + 7.25 * 4 = 30.
constexpr Strip10 make_strip(f32 u0, f32 u1) {
    Strip10 s{};
    for (int i = 0; i < 10; i++) {
        const int pair = i / 2;
        const bool right = (i & 1) != 0;
        s.v[i][0][0] = right ? 0.5f : -0.5f;
        s.v[i][0][1] = -1.25f * f32(pair);
        s.v[i][0][3] = pair == 0 ? 32768.0f : 0.0f;
        s.v[i][1][2] = 1.0f;
        for (int c = 0; c < 4; c++) s.v[i][2][c] = 128.0f;
        s.v[i][3][0] = (right ? u1 : u0) / 256.0f;
        s.v[i][3][1] = (1.0f + 7.25f * f32(pair)) / 256.0f;
        s.v[i][3][2] = 1.0f;
    }
    return s;
}
constexpr Strip10 kStrips[2] = {make_strip(65.0f, 78.0f), make_strip(80.0f, 94.0f)};
static_assert(kStrips[0].v[9][0][1] == -5.0f && kStrips[1].v[8][3][1] == 30.0f / 256.0f);

// There are two strips, so the team passed in must be 0 or 1; each has its own place after the
// base.
u32 strip_addr(s32 team) {
    return boss_strip_place(kBossStripShl08 + u32(team) * sizeof(Strip10), &kStrips[team], sizeof(Strip10));
}

}  // namespace

ObjWork* Shl08Set(ObjWork* shooter, s32 row) {
    if (!shooter || row < 0 || row > 1) return nullptr;
    KX_TRACE("Shl08Set slot %d row %d", shooter->root_slot, row);
    // Rolled once before the loop, so all six beams take their angles from the same half of the
    // table.
    const s32 side = Rnd() & 1;
    ObjWork* last = nullptr;
    for (s32 i = 0; i < 6; i++) {
        ObjWork* w = shell_take("Shl08Set", shooter, 0x08, row, shl08_move, shl08_trans);
        // A failed take skips that beam alone. The result is the last beam taken, or null if there
        // was none.
        if (!w) continue;
        w->param[0] = u8(i);
        w->param[1] = u8(side);
        last = w;
    }
    // The flash comes even when the pool gave no shot.
    const Shl08Param& r = shl08_param_tbl[row];
    Efct21Set(shooter, r.bone, r.muzzle, r.ang);
    return last;
}

void shl08_move(ObjWork* w) {
    if (w->phase < 4) shl08_jmp_tbl[w->phase](w);
}

void shl08_init(ObjWork* w) {
    const Shl08Param& r = row_of(w);
    const Shl08Shot& s = shot_of(w);
    ShellWork* f = shell_of(w);
    w->phase++;
    w->scale[0] = s.width;
    w->scale[1] = 0.0f;
    w->scale[2] = 1.0f;
    w->atck_mask = 0x4a;
    w->defence_mask = 0xe0;
    w->speed = s.speed;
    f->dist = 0.0f;
    f->fade = 1.0f;
    w->given_hit = 0;
    // A hit list of -1 means no shapes are set.
    if (r.hit_list != -1) PlHitSet(w, 3, r.hit_list & 0x7f);
    std::memcpy(f->launch, shell_bone_mtx(w->parent, r.bone), sizeof f->launch);
    sceVu0ApplyMatrix(w->pos, f->launch, r.muzzle);
    w->pos[3] = 1.0f;
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    f32 rot[4][4];
    std::memcpy(rot, f->launch, sizeof rot);
    // The translation is cleared so that the matrix turns the direction without moving it; the
    // muzzle point above needed the full matrix.
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    rot[3][3] = 1.0f;
    const s16* a = shl08_angle_tbl[w->type & 1][w->param[1] & 1][w->param[0] < 6 ? w->param[0] : 0];
    gPushMatrix(rot);
    gRotateAZ(r.ang[2]);
    gRotateAY(r.ang[1]);
    gRotateAX(r.ang[0]);
    // The shot's own turns come after the row's angles, so the fan opens around the launcher's
    // line of fire.
    gRotateAY(a[0]);
    gRotateAZ(a[1]);
    f32 dir[4];
    gCalcVector(ModelVector, dir);
    gPopMatrix(1);
    gScaleUnitVector(w->vec, dir, w->speed);
    w->vec[3] = 0.0f;
    shl08_main(w);
}

void shl08_main(ObjWork* w) {
    const Shl08Shot& s = shot_of(w);
    ShellWork* f = shell_of(w);
    shell_fly(w);
    // The beam grows out of the muzzle until it reaches its full length. With a max_length of 60,
    // a dist of 30 gives length 30 and scale 6, and a dist of 90 gives length 60 and scale 12.
    f->length = f->dist < s.max_length ? f->dist : s.max_length;
    w->scale[1] = f->length / 5.0f;
    shell_pose(w, w->old_pos, f->launch, nullptr);
    std::memcpy(w->mtx, f->launch, sizeof w->mtx);
    // The order matters: w->mtx has to take the full pose first, then launch is cut down to the
    // orientation.
    f->launch[3][0] = f->launch[3][1] = f->launch[3][2] = 0.0f;
    // Only the contact bits in 0xa6 stop the beam; with any other bit it flies on.
    if ((w->given_hit & 0xa6) || GetFloorHit(w->pos) >= w->pos[1] || f->dist >= s.range) {
        w->phase++;
        w->hit_off = 1;
    }
    w->trans_req = 1;
}

// Whichever limit comes first ends it. A width of 0.5 drops to 0.089 on the sixth call, long
// before the fade, at 0.05 a call, would take about twenty.
void shl08_die(ObjWork* w) {
    ShellWork* f = shell_of(w);
    f->fade -= 0.05f;
    w->scale[0] *= 0.75f;
    if (w->scale[0] <= 0.1f || f->fade <= 0.0f) w->phase++;
    else w->trans_req = 1;
}

void shl08_erase(ObjWork* w) { PshWork(w); }

void shl08_trans(ObjWork* w) {
    const ShellWork* s = shell_of(w);
    static sceVu0FMATRIX m;
    f32 pose[4][4];
    std::memcpy(pose, s->launch, sizeof pose);
    std::memcpy(pose[3], w->mtx[3], sizeof pose[3]);
    shell_face_mtx(w, pose, m);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.matrix = m;
    // Any team but 1 uses strip 0, which keeps the index inside kStrips.
    p.model = ee_ptr(strip_addr(w->team == 1 ? 1 : 0));
    p.count = 10;
    p.colours = &shl08_c;
    DrawOtMdlStrip(&p);
}
