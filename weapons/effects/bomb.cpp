// The fireballs of the battle and the smoke they leave: the small two-layer
// fireball 0x05 (PlBombSet), the destruction explosion pefct 0x02 (the mech,
// Brontar and battleship variants by sub-kind 0, 1, 2) with its four smoke
// waves, the break smoke flipbook pefct 0x00 and the black smoke pefct 0x01.
// The battleship variants keep a point in the frame of a matrix their caller
// keeps current and follow it in every update.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/system_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/camera_work.h"

namespace {

// Creates, ages and draws four related effects that share one pattern: a setter takes a record and
// fills in place and scale, a move function passes the phase table to efct_phase, and a trans
// function draws through sprite. The destruction explosion also spawns the others: its main
// routine calls smoke_wave, which uses the public smoke setters further down and passes on the
// size kept in param[0]. Records of sub-kind 2 hold a matrix pointer in parent and a local point
// in vec, from which pos is worked out again on each update.
constexpr f32 scale_tbl[6][2] = {{0.7f, 0.7f}, {1.0f, 1.0f}, {2.8f, 2.8f}, {5.5f, 5.5f}, {8.8f, 8.9f}, {10.0f, 10.0f}};

// The 4 x 4 grid of 64 x 64 cells of texture 1 (the explosion flipbook).
struct GridCells {
    u16 uv[16][4];
    // Corners are inclusive, hence the 63. Square 6 is column 2, row 1, and gives 128, 64, 191,
    // 127.
    constexpr GridCells() : uv() {
        for (int n = 0; n < 16; n++) {
            uv[n][0] = u16(64 * (n % 4));
            uv[n][1] = u16(64 * (n / 4));
            uv[n][2] = u16(64 * (n % 4) + 63);
            uv[n][3] = u16(64 * (n / 4) + 63);
        }
    }
};
constexpr GridCells efct05_uv;
constexpr const GridCells& pefct00_uv = efct05_uv;
constexpr f32 efct05_size[2] = {20.0f, 20.0f};
constexpr f32 efct05_center[2] = {10.0f, 10.0f};
constexpr f32 pefct02_size[2] = {40.0f, 40.0f};
constexpr f32 pefct02_center[2] = {20.0f, 20.0f};
constexpr u16 pefct02_uv[4] = {0, 0, 63, 63};
constexpr u16 pefct01_uv[4] = {97, 129, 157, 189};
// Two distances along Z for smoke_wave to turn in a random direction. The fourth component is 0,
// so a matrix turns them without moving them.
constexpr f32 rnd_pos[2][4] = {{0, 0, 5.0f, 0}, {0, 0, 2.5f, 0}};

// These colours live at file level because DrawParam keeps a pointer to the one in use. The trans
// functions rewrite theirs before drawing.
u32 efct05_col = 0x80808080u;
u32 pefct00_col = 0x80808080u;
u32 pefct01_col = 0x80010101u;
u32 pefct02_col = 0x80808080u;

void set_alpha(u32& c, u8 a) { c = (c & 0x00ffffffu) | u32(a) << 24; }

// The world point of a local point in the frame of a matrix (row vectors).
void local_to_world(const f32 (*m)[4], const f32* l, f32* out) {
    // The fourth component of l is not read; the translation row is added in full. out is written
    // while l is still being read, so the two must not overlap.
    for (int j = 0; j < 3; j++) out[j] = l[0] * m[0][j] + l[1] * m[1][j] + l[2] * m[2][j] + m[3][j];
    out[3] = 1.0f;
}
// Valid for sub-kind 2 alone: there parent is the address of a matrix, not an object, and must not
// be followed as an ObjWork. The matrix has to outlive the effect.
const f32 (*parent_mtx(const ObjWork* w))[4] { return reinterpret_cast<const f32(*)[4]>(w->parent); }

// One camera-facing sprite at a point.
void sprite(const f32* size, const f32* pivot, const u16* uv, const f32* at, f32 sx, f32 sy, f32 rot,
            const u32* colour) {
    // Static because DrawParam.vertices still points here after the return. Three floats are
    // copied, so the caller's fourth component does not matter; the colour must stay valid in the
    // same way.
    static f32 point[4];
    std::memcpy(point, at, 12);
    point[3] = 1.0f;
    DrawParamRec& p = DrawParam;
    efct_draw_cell(size, pivot, uv);
    p.vertices = point;
    p.scale[0] = sx;
    p.scale[1] = sy;
    p.rotation = rot;
    p.colours = colour;
    DrawSprite3D(&p);
}

// ---- effect 0x05 --------------------------------------------------------------------------------

struct Efct05Work {
    f32 alpha[2];
    s16 counter[2];
    u8 cell[2];
    s8 visible[2];
};
static_assert(sizeof(Efct05Work) <= kObjFamilySize);
struct Efct05Param {
    u8 cell;
    s8 visible;
};
constexpr Efct05Param efct05_param_tbl[2] = {{79, 1}, {7, 0}};
// The cell numbers name the flipbook: layer 0's cell 79 is square 3 of the
// grid (labelled 79 on the test disc), layer 1's cells 7 to 22 are squares 0
// to 15.
const u16* efct05_cell_uv(s32 layer, u8 cell) {
    if (layer == 0) return efct05_uv.uv[3];
    const s32 n = s32(cell) - 7;
    // Clamped so that a cell outside 7 to 22 still picks a square of the grid.
    return efct05_uv.uv[n < 0 ? 0 : n > 15 ? 15 : n];
}

void efct05_init(ObjWork* w) {
    Efct05Work* f = family_of<Efct05Work>(w);
    w->phase++;
    for (int i = 0; i < 2; i++) {
        f->cell[i] = efct05_param_tbl[i].cell;
        f->visible[i] = efct05_param_tbl[i].visible;
        f->counter[i] = 0;
        f->alpha[i] = 1.0f;
    }
    w->timer[0] = 0;
}

void efct05_main(ObjWork* w) {
    Efct05Work* f = family_of<Efct05Work>(w);
    // Tested before the layers are updated: the flipbook hides itself in call 43, and call 44
    // finds both layers off and moves to the next phase.
    if (!f->visible[0] && !f->visible[1]) w->phase++;
    f->alpha[0] -= 0.1f;
    // Ten calls fade layer 0 from 1.0 to about 0, and the eleventh swaps it for the flipbook. The
    // test stays true afterwards and sets visible[1] in every later call, which the cell test
    // below undoes once the flipbook is over.
    if (f->counter[0]++ >= 10) {
        f->visible[0] = 0;
        f->visible[1] = 1;
    }
    if (f->visible[1]) {
        const s16 k = f->counter[1]++;
        // Each cell lasts two calls: k 0 and 1 give cell 7, k 30 and 31 give cell 22, and k 32
        // gives 23, which is past the grid.
        f->cell[1] = u8(7 + k / 2);
        if (f->cell[1] >= 23) f->visible[1] = 0;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void efct05_trans(ObjWork* w) {
    Efct05Work* f = family_of<Efct05Work>(w);
    efct_draw_begin(1, 2);
    for (int i = 0; i < 2; i++) {
        if (!f->visible[i]) continue;
        set_alpha(efct05_col, efct_alpha(f->alpha[i]));
        sprite(efct05_size, efct05_center, efct05_cell_uv(i, f->cell[i]), w->pos, 1.0f, 1.0f, 0.0f, &efct05_col);
    }
}

constexpr ObjFunc efct05_jmp_tbl[4] = {efct05_init, efct05_main, efct_die, efct_erase};

// ---- pefct 0x00: break smoke ----------------------------------------------------------------------

struct Pefct00Work {
    f32 alpha;
    s32 roll;
    u16 counter;
    u16 delay;
    u8 cell;
    u8 visible;
};
static_assert(sizeof(Pefct00Work) <= kObjFamilySize);

void pefct00_init(ObjWork* w) {
    Pefct00Work* f = family_of<Pefct00Work>(w);
    w->phase++;
    w->timer[0] = 0;
    f->alpha = 1.0f;
    // A start angle in sixteenths of a turn, so that puffs from the same flipbook look different.
    f->roll = s32(Random() & 15) * 0x1000;
    f->counter = 0;
    f->delay = 0;
    f->cell = 0;
    f->visible = 1;
}

void pefct00_main(ObjWork* w) {
    Pefct00Work* f = family_of<Pefct00Work>(w);
    f->counter++;
    // Square 0 shows for one call and the others for two, as the counter is raised first. Cell 16
    // comes at counter 32 and ends the smoke, with no drawing asked for in that call.
    if ((f->counter & 1) == 0) f->cell++;
    if (f->cell >= 16) {
        f->visible = 0;
        w->phase++;
        return;
    }
    // For this sub-kind the setter leaves pos alone; it gets its value here, in each update, so
    // the smoke moves with the matrix.
    if (w->type == 2) local_to_world(parent_mtx(w), w->vec, w->pos);
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void pefct00_trans(ObjWork* w) {
    Pefct00Work* f = family_of<Pefct00Work>(w);
    efct_draw_begin(1, 2);
    if (!f->visible) return;
    pefct00_col = 0x80808080u;
    sprite(efct05_size, efct05_center, pefct00_uv.uv[f->cell & 15], w->pos, w->scale[0], w->scale[1],
           efct_radians(f->roll), &pefct00_col);
}

constexpr ObjFunc pefct00_jmp_tbl[4] = {pefct00_init, pefct00_main, efct_die, efct_erase};

// ---- pefct 0x01: black smoke ----------------------------------------------------------------------

struct Pefct01Work {
    f32 drift[3][2];
    f32 size[3][2];
    f32 alpha[3];
    s32 roll[3];
    u8 delay[3];
    u8 life[3];
    u8 visible[3];
    u8 kind[3];
};
static_assert(sizeof(Pefct01Work) <= kObjFamilySize);
// The kind permutation lies in the header's second velocity slot bytes.
u8* kind_perm(ObjWork* w) { return reinterpret_cast<u8*>(&w->vec2[0]); }

// Alpha gains rise in each of the first four steps and loses fall in each step with life under
// fall_below. dx and dy are the drift per step once life is under 100.
struct Pefct01Kind {
    f32 rise, fall;
    u8 fall_below;
    f32 dx, dy;
};
constexpr Pefct01Kind pefct01_kind_tbl[3] = {
    {0.2f, 1.0f / 15.0f, 50, -0.023f, 0.096f},
    {0.16f, 1.0f / 35.0f, 70, 0.0f, 0.181f},
    {0.12f, 1.0f / 55.0f, 90, 0.014f, 0.028f},
};

void pefct01_init(ObjWork* w) {
    Pefct01Work* f = family_of<Pefct01Work>(w);
    w->phase++;
    // The puff radius before scaling, read by semi_trans. In this effect vec is no local point.
    w->vec[0] = 30.0f;
    u8* p = kind_perm(w);
    p[0] = 0;
    p[1] = 1;
    p[2] = 2;
    // Swapping entries of 0, 1, 2 keeps it a permutation, so the three puffs always get three
    // different kinds.
    for (int s = 0; s < 3; s++) {
        const int j = Rnd() % 3;
        const u8 t = p[s];
        p[s] = p[j];
        p[j] = t;
    }
    for (int i = 0; i < 3; i++) {
        f->alpha[i] = 0.0f;
        f->size[i][0] = f->size[i][1] = 1.0f;
        f->drift[i][0] = f->drift[i][1] = 0.0f;
        // Staggers the puffs: the second appears in call 5 and the third in call 10.
        f->delay[i] = u8(5 * i);
        f->life[i] = 120;
        f->roll[i] = s32(Random() & 0xff) * 0x100;
        f->kind[i] = p[i];
        f->visible[i] = i == 0;
    }
}

void pefct01_main(ObjWork* w) {
    Pefct01Work* f = family_of<Pefct01Work>(w);
    int finished = 0;
    for (int i = 0; i < 3; i++) {
        // A waiting puff skips the rest and does not count as finished. In the call where its
        // delay runs out it appears and takes its first step at once.
        if (!f->visible[i] && f->delay[i] != 0) {
            if (--f->delay[i] != 0) continue;
            f->visible[i] = 1;
        }
        // An ended puff has delay 0 and so comes through here again. Its life wraps from 0 to 255,
        // but visible stays 0 and it goes on being counted while the later puffs run out.
        if (--f->life[i] == 0) f->visible[i] = 0;
        const Pefct01Kind& k = pefct01_kind_tbl[f->kind[i] % 3];
        // Life 119 to 116 makes four steps, so kind 0 peaks at 0.8, kind 1 at 0.64 and kind 2 at
        // 0.48.
        if (f->life[i] >= 116) f->alpha[i] += k.rise;
        // Kind 0 is back at about 0 after 12 of its 50 falling steps. Alpha then goes on below
        // zero, which pefct01_trans draws as 0.
        if (f->life[i] < k.fall_below) f->alpha[i] -= k.fall;
        f->size[i][0] += 1.0f / 240.0f;
        f->size[i][1] += 1.0f / 240.0f;
        if (f->life[i] < 100) {
            f->drift[i][0] += k.dx;
            f->drift[i][1] += k.dy;
        }
        if (!f->visible[i]) finished++;
    }
    // Reached in call 129, when the third puff, started in call 10, has used up its 120 steps.
    if (finished == 3) {
        w->phase++;
        return;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

}  // namespace

// Thins smoke that stands between the camera and what it looks at. The reach is the distance from
// eye to target plus the scaled smoke radius. With a target at 50 and a radius of 30, smoke at 40
// gets the factor 40/80 = 0.5, while smoke beyond 80 keeps 1 and the result is 0. At the limit the
// factor is 1, so there is no jump in between.
s32 semi_trans(const ObjWork* w, f32* factor) {
    *factor = 1.0f;
    // factor is already 1 here, so a caller that ignores the result, as pefct01_trans does, can
    // use it in every case. The slot check must come before the slot is used as an index.
    if (Sys->view_slot < 0 || Sys->view_slot >= kCameraWorkCount || Sys->result == 0) return 0;
    const struct CameraWork& c = CameraWork[Sys->view_slot];
    const f32 target[4] = {c.at[0], c.at[1] - f32(c.look_height), c.at[2], 1.0f};
    const f32 ds = gLength(c.eye, w->pos);
    const f32 dt = gLength(c.eye, target);
    const f32 r = w->vec[0] * w->scale[0];
    if (ds > dt + r) return 0;
    *factor = ds / (dt + r);
    return 1;
}

namespace {

void pefct01_trans(ObjWork* w) {
    Pefct01Work* f = family_of<Pefct01Work>(w);
    f32 factor;
    semi_trans(w, &factor);
    efct_draw_begin(0, 1);
    static f32 fog[4];
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        // Drift is kept unscaled and multiplied here, so larger smoke also spreads further. The
        // base is the translation row that pefct01_main has set through efct_translate_mtx.
        const f32 at[4] = {w->mtx[3][0] + w->scale[0] * f->drift[i][0], w->mtx[3][1] + w->scale[1] * f->drift[i][1],
                           w->mtx[3][2], 1.0f};
        std::memcpy(fog, at, sizeof fog);
        DrawParam.fog_point = fog;
        const s32 life = f->life[i];
        // The grey falls from 31 to black over the first half of the life: life 90 gives 16 and
        // life 60 gives 0. The cap is for a life of 120, which would give 32.
        s32 g = life >= 60 ? 32 * (life - 60) / 60 : 0;
        if (g > 31) g = 31;
        const f32 a = 128.0f * f->alpha[i] * factor;
        // A negative alpha must become 0 before the conversion, or its low byte would show up as a
        // strong opacity.
        const u32 alpha = a > 0.0f ? u32(s32(a)) & 0xff : 0;
        pefct01_col = u32(g) | u32(g) << 8 | u32(g) << 16 | alpha << 24;
        sprite(efct05_size, efct05_center, pefct01_uv, at, f->size[i][0] * w->scale[0], f->size[i][1] * w->scale[1],
               efct_radians(f->roll[i]), &pefct01_col);
    }
}

constexpr ObjFunc pefct01_jmp_tbl[4] = {pefct01_init, pefct01_main, efct_die, efct_erase};

// ---- pefct 0x02: the destruction explosion -----------------------------------------------------------

struct Pefct02Work {
    f32 size[2];
    f32 alpha;
    u8 visible;
};
static_assert(sizeof(Pefct02Work) <= kObjFamilySize);

void pefct02_init(ObjWork* w) {
    Pefct02Work* f = family_of<Pefct02Work>(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    f->size[0] = f->size[1] = 0.5f;
    f->alpha = 1.0f;
    f->visible = 1;
    // The setter of this sub-kind fills vec only, so pos has to be worked out before the matrix is
    // set from it.
    if (w->type == 2) local_to_world(parent_mtx(w), w->vec, w->pos);
    efct_translate_mtx(w, w->pos);
}

// Throws one batch of smoke to a random place around the explosion: a distance of 5 or 2.5 along
// Z, turned about X and Y by multiples of an eighth turn and then scaled with the fireball. The
// fourth wave moves the explosion on to its next phase, but still puts out its smoke.
void smoke_wave(ObjWork* w) {
    if (++w->step2 >= 4) w->phase++;
    const s32 ax = s32(Random() & 7) * 0x2000;
    const s32 ay = s32(Random() & 7) * 0x2000;
    const f32* v = rnd_pos[Random() & 1];
    f32 off[4];
    gPushUnitMatrix();
    gRotateAX(ax);
    gRotateAY(ay);
    gCalcVector(v, off);
    gPopMatrix(1);
    for (int j = 0; j < 3; j++) off[j] *= w->scale[0];
    const s8 arg = s8(w->param[0]);
    switch (w->type) {
    case 0: {
        const f32 p[4] = {w->pos[0] + off[0], w->pos[1] + off[1], w->pos[2] + off[2], w->pos[3]};
        PlBreakSmokeSet(p, arg);
        PlBlackSmokeSet(p, 0, arg);
        break;
    }
    case 1: {
        const f32 p[4] = {w->pos[0] + off[0], w->pos[1] + off[1], w->pos[2] + off[2], w->pos[3]};
        // The wave's running number goes along as the sub-kind of the black smoke.
        MaBreakSmokeSet(p, arg);
        MaBlackSmokeSet(p, s8(w->step3), arg);
        w->step3++;
        break;
    }
    default: {
        // The offset is added in the matrix's own frame, and matrix and local point are passed on,
        // so this smoke follows the matrix by itself.
        const f32 l[4] = {w->vec[0] + off[0], w->vec[1] + off[1], w->vec[2] + off[2], w->vec[3]};
        BsBreakSmokeSet(parent_mtx(w), l, arg);
        break;
    }
    }
}

void pefct02_main(ObjWork* w) {
    Pefct02Work* f = family_of<Pefct02Work>(w);
    const s16 t = w->timer[1]++;
    // Timer 1 counts from 0, so waves come in calls 1, 5, 9 and 13. They run on after the fireball
    // is gone, which is why the wave comes before the test of step.
    if ((t & 3) == 0) smoke_wave(w);
    if (w->step == 0) {
        // One jump from 0.5 to 0.8, then five steps of 0.04 bring the size to 1.0 while alpha
        // falls to about 0 in the same six calls.
        const f32 d = w->timer[0] == 0 ? 0.3f : 0.04f;
        f->size[0] += d;
        f->size[1] += d;
        f->alpha -= 1.0f / 6.0f;
        if (++w->timer[0] >= 6) f->visible = 0;
        // Step 1 stops the fireball's growth for good, and later calls go straight to the position
        // update.
        if (!f->visible) {
            w->step = 1;
            return;
        }
    }
    if (w->type == 2) local_to_world(parent_mtx(w), w->vec, w->pos);
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void pefct02_trans(ObjWork* w) {
    Pefct02Work* f = family_of<Pefct02Work>(w);
    efct_draw_begin(2, 2);
    if (!f->visible) return;
    set_alpha(pefct02_col, efct_alpha(f->alpha));
    sprite(pefct02_size, pefct02_center, pefct02_uv, w->pos, w->scale[0] * f->size[0], w->scale[1] * f->size[1], 0.0f,
           &pefct02_col);
}

constexpr ObjFunc pefct02_jmp_tbl[4] = {pefct02_init, pefct02_main, efct_die, efct_erase};

void copy_point(ObjWork* w, f32* to, const f32* from) {
    (void)w;
    // Four floats are read, so a caller's point needs a fourth component, which ends up in the
    // record.
    std::memcpy(to, from, 4 * sizeof(f32));
}
void set_scale(ObjWork* w, f32 x, f32 y) {
    w->scale[0] = x;
    w->scale[1] = y;
}
void set_scale_large(ObjWork* w, s8 large) { set_scale(w, large ? 3.0f : 1.0f, large ? 3.0f : 1.0f); }
// size is used as an index as it comes and must be 0 to 5.
void set_scale_size(ObjWork* w, s8 size) { set_scale(w, scale_tbl[size][0], scale_tbl[size][1]); }

}  // namespace

void efct05_move(ObjWork* w) { efct_phase(w, efct05_jmp_tbl); }
void pefct00_move(ObjWork* w) { efct_phase(w, pefct00_jmp_tbl); }
void pefct01_move(ObjWork* w) { efct_phase(w, pefct01_jmp_tbl); }
void pefct02_move(ObjWork* w) { efct_phase(w, pefct02_jmp_tbl); }

// This fireball takes no size: efct05_trans draws it at scale 1.
ObjWork* PlBombSet(const f32* position) {
    ObjWork* w = efct_take(kEfct05, 0, efct05_move, efct05_trans);
    if (w) copy_point(w, w->pos, position);
    return w;
}

ObjWork* PlBombSetPS2(const f32* position, s32 large) {
    KX_TRACE("PlBombSetPS2 at %.2f %.2f %.2f large %d", position[0], position[1], position[2], large);
    ObjWork* w = efct_take(kPefct02, 0, pefct02_move, pefct02_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_large(w, s8(large));
    // Kept for smoke_wave, which hands it to the smoke setters so that smoke and fireball match in
    // size.
    w->param[0] = u8(large);
    return w;
}

ObjWork* ZakoBomSet(const f32* position) { return PlBombSetPS2(position, 0); }

ObjWork* MaBombSetPS2(const f32* position, s32 size) {
    ObjWork* w = efct_take(kPefct02, 1, pefct02_move, pefct02_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_size(w, s8(size));
    w->param[0] = u8(size);
    return w;
}

ObjWork* BsBombSetPS2(const f32 (*matrix)[4], const f32* local, s32 size) {
    ObjWork* w = efct_take(kPefct02, 2, pefct02_move, pefct02_trans);
    if (!w) return nullptr;
    set_scale_size(w, s8(size));
    w->param[0] = u8(size);
    // The address is kept, not the matrix itself, and is read again in each update until the
    // effect ends. pos stays unset here; pefct02_init derives it from vec.
    w->parent = reinterpret_cast<ObjWork*>(const_cast<f32(*)[4]>(matrix));
    copy_point(w, w->vec, local);
    return w;
}

ObjWork* PlBreakSmokeSet(const f32* position, s32 large) {
    ObjWork* w = efct_take(kPefct00, 0, pefct00_move, pefct00_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_large(w, s8(large));
    return w;
}

ObjWork* MaBreakSmokeSet(const f32* position, s32 size) {
    ObjWork* w = efct_take(kPefct00, 1, pefct00_move, pefct00_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_size(w, s8(size));
    return w;
}

ObjWork* BsBreakSmokeSet(const f32 (*matrix)[4], const f32* local, s32 size) {
    ObjWork* w = efct_take(kPefct00, 2, pefct00_move, pefct00_trans);
    if (!w) return nullptr;
    set_scale_size(w, s8(size));
    // As in BsBombSetPS2 the matrix is followed by address; pos gets its first value in
    // pefct00_main.
    w->parent = reinterpret_cast<ObjWork*>(const_cast<f32(*)[4]>(matrix));
    copy_point(w, w->vec, local);
    return w;
}

ObjWork* PlBlackSmokeSet(const f32* position, s32 sub, s32 large) {
    ObjWork* w = efct_take(kPefct01, u8(sub), pefct01_move, pefct01_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_large(w, s8(large));
    w->param[0] = 0;
    return w;
}

ObjWork* MaBlackSmokeSet(const f32* position, s32 sub, s32 size) {
    ObjWork* w = efct_take(kPefct01, u8(sub), pefct01_move, pefct01_trans);
    if (!w) return nullptr;
    copy_point(w, w->pos, position);
    set_scale_size(w, s8(size));
    w->param[0] = 1;
    return w;
}

// ---- trace ------------------------------------------------------------------------------------------

void efct05_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct05Work* f = family_of<Efct05Work>(const_cast<ObjWork*>(w));
    char l[2][16];
    for (int i = 0; i < 2; i++) {
        if (f->visible[i]) std::snprintf(l[i], sizeof l[i], "%u", efct_alpha(f->alpha[i]));
        else std::snprintf(l[i], sizeof l[i], "-");
    }
    // Names the flipbook's cell while layer 1 shows, otherwise the fixed cell of layer 0.
    std::snprintf(out, n, "%s/%s cell %u", l[0], l[1], f->visible[1] ? f->cell[1] : f->cell[0]);
}

void pefct00_trace(const ObjWork* w, char* out, std::size_t n) {
    const Pefct00Work* f = family_of<Pefct00Work>(const_cast<ObjWork*>(w));
    if (f->visible) std::snprintf(out, n, "128 cell %u", f->cell);
    else std::snprintf(out, n, "-");
}

void pefct01_trace(const ObjWork* w, char* out, std::size_t n) {
    const Pefct01Work* f = family_of<Pefct01Work>(const_cast<ObjWork*>(w));
    f32 a[3];
    s8 on[3];
    for (int i = 0; i < 3; i++) {
        a[i] = f->alpha[i];
        on[i] = s8(f->visible[i]);
    }
    out[0] = '\0';
    efct_trace_particles(out, n, a, on, 3);
}

void pefct02_trace(const ObjWork* w, char* out, std::size_t n) {
    const Pefct02Work* f = family_of<Pefct02Work>(const_cast<ObjWork*>(w));
    // step2 is the number of waves so far; it is printed in both cases, since waves go on after
    // the fireball has vanished.
    if (f->visible) std::snprintf(out, n, "%u size %.2f waves %u", efct_alpha(f->alpha), double(f->size[0]), w->step2);
    else std::snprintf(out, n, "- waves %u", w->step2);
}
