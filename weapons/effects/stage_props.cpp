// The effects of stage props: the prop lights 0x12 of stages 10, 14, 15 and 16
// (model parts of the stage's group 3, a light strip pulsing over 200 frames,
// signal lights, a frame strip and beacons), the sinking dust 0x28 around a
// stage object going under, the burst 0x31 of a stage object (a flash and a
// fireball) and the shield fragments 0x2c of a broken shield.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/stage_model_tbl.h"
#include "battle/stage_work.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_floor.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_pool.h"
#include "weapons/effects/stage_efct.h"
#include "weapons/effects/stage_props.h"
#include "weapons/effects/stage_strips.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

// The point p (x, y, z) through a world matrix.
void apply_mtx(const f32 (*m)[4], const f32* p, f32* out) {
    // Vectors are rows: m[0] to m[2] hold the axes and m[3] the translation. Three components of p
    // are read, so callers may pass a three-element array, while out needs room for four. out must
    // not overlap p, because p is still read after out[0] is written.
    for (int j = 0; j < 3; j++) out[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    out[3] = 1.0f;
}

// A size key table: (frame, size) pairs ended by frame -1.
struct SizeKey {
    s32 frame;
    f32 size;
};

// ---- prop lights 0x12 --------------------------------------------------------------------

constexpr s32 efct12_set_tbl[6] = {0, 0, 4, 7, 9, 10};
// part_a, part_b and part_c index the model parts of the bound group, with -1 for none. part_a is
// drawn still and part_c turning, while part_b switches on the pulse and the light strip. extra
// picks the additions: 0 the signal lights and frame strip, 1 the beacons, -1 nothing.
struct Efct12Row {
    s32 part_a, part_b, part_c, extra;
    f32 offset[4];
};
constexpr Efct12Row efct12_param_tbl[10] = {
    {5, 9, 6, 0, {950, 0, 1800, 1}},        {7, -1, 8, 1, {4900, -1000, 3500, 1}},
    {7, -1, 8, -1, {9700, 1250, 6500, 1}},  {7, -1, 8, -1, {-3900, 1250, 4600, 1}},
    {2, -1, -1, -1, {689, 161, -1700, 1}},  {3, -1, -1, -1, {600, -138, -1900, 1}},
    {6, -1, -1, -1, {0, 0, 0, 1}},          {7, -1, -1, -1, {0, 0, 0, 1}},
    {8, -1, -1, -1, {0, 0, 0, 1}},          {3, -1, -1, -1, {0, 0, 0, 1}},
};
constexpr f32 signal_pos_tbl[4][4] = {{-18, 192, -86, 1}, {109, 0, -156, 1}, {17, -191, -149, 1}, {-107, 29, -99, 1}};
constexpr f32 signal_size[2] = {24, 24};
constexpr f32 signal_center[2] = {12, 12};
constexpr u16 signal_uv[4] = {115, 106, 127, 118};
constexpr f32 beacon_pos_tbl[4][3] = {{-293, 4, 560}, {1182, 4, 560}, {2265, 4, 560}, {638, 616, 560}};

// The prop set of a stage: 1 stage 14, 2 stage 15, 3 stage 16, 4 stage 10, else 0.
s32 prop_set(s32 stage) {
    switch (stage) {
        case 14: return 1;
        case 15: return 2;
        case 16: return 3;
        case 10: return 4;
        default: return 0;
    }
}

const Efct12Row& row12(const ObjWork* w) { return efct12_param_tbl[w->type < 10 ? w->type : 0]; }
// The pulse level lives in vec[0] and its signed step in vec2[0]; prop lights do not use these
// fields as a velocity.
f32& pulse(ObjWork* w) { return w->vec[0]; }
f32& pulse_step(ObjWork* w) { return w->vec2[0]; }

// The model part record (console address) of part k of the bound group, 0 none.
u32 bound_part(const ObjWork* w, s32 k) {
    // mdl_sub is the console address of an array of 32-bit part addresses, hence the stride of 4.
    // The test for a negative k lets callers pass a row's -1 entries straight in.
    if (k < 0 || !w->mdl_sub) return 0;
    return ee_ld32(ee_ptr(w->mdl_sub + 4u * u32(k)));
}

void efct12_init(ObjWork* w) {
    w->phase++;
    if (row12(w).part_b >= 0) {
        pulse(w) = 0.0f;
        pulse_step(w) = 0.01f;
    }
}

// The pulse is a triangle wave between 0 and 1 in steps of 0.01, about 100 frames each way.
// Clamping to the exact end at each turn keeps rounding errors from building up. The phase is
// never advanced here, so a prop light does not end itself.
void efct12_main(ObjWork* w) {
    const Efct12Row& r = row12(w);
    if (r.part_b >= 0) {
        pulse(w) += pulse_step(w);
        if (pulse(w) >= 1.0f) {
            pulse(w) = 1.0f;
            pulse_step(w) = -0.01f;
        } else if (pulse(w) <= 0.0f) {
            pulse(w) = 0.0f;
            pulse_step(w) = 0.01f;
        }
    }
    // The angle wraps at 16 bits; at 0x10 a frame it returns to its starting value after 4096
    // frames.
    if (r.part_c >= 0) w->ang[2] = (w->ang[2] + 0x10) & 0xffff;
    w->trans_req = 1;
}

// The position of the unit that the camera of the view being drawn follows.
const f32* followed_unit() {
    // An unusable view slot selects unit 0, and so does a camera whose slot lies outside the
    // player table, so neither table is indexed out of range.
    const s8 cam = Sys->view_slot;
    const s32 slot = cam >= 0 && cam < kCameraWorkCount ? CameraWork[cam].slot : 0;
    return pl_work(slot >= 0 && slot < kPlayerWorkCount ? slot : 0)->obj.pos;
}

// DrawParam receives the addresses of the matrix and the colour, not copies. The callers here pass
// static storage, which stays valid after they return.
void draw_strip(StageStrip which, const f32 (*m)[4], u8 alpha_mode, s32 tex_word, const u32* colour) {
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, alpha_mode);
    const u32 t = stage_tex_word(tex_word);
    p.texture = t ? ee_as<VramW>(t) : nullptr;
    p.colours = colour;
    p.matrix = m;
    p.model = ee_ptr(stage_strip_addr(which));
    p.count = u16(kStageStripVertices[which]);
    DrawOtMdlStrip(&p);
}

void efct12_trans(ObjWork* w) {
    if (!w->mdl_sub) return;
    const Efct12Row& r = row12(w);
    static f32 base[4][4], spun[4][4], beacon[4][4][4];
    static u32 white = 0x80808080u, signal_colour;
    static f32 signal_at[4][4];
    // In a space stage the props hang at a fixed offset from the followed unit, so flying towards
    // them never brings them closer. Elsewhere they stand at an offset from the stage centre.
    const f32* anchor = Sys->space_stage ? followed_unit() : StageWork.stage_centre;
    std::memset(base, 0, sizeof base);
    base[0][0] = base[1][1] = base[2][2] = base[3][3] = 1.0f;
    for (int i = 0; i < 3; i++) base[3][i] = anchor[i] + w->pos[i];
    // The parts and strips are drawn with other matrices loaded, so the caller's matrix is kept
    // here and put back at the end. The return above comes before this point and needs no restore.
    sceVu0FMATRIX keep;
    gGetMatrix(keep);
    gLoadMatrix(base);
    if (const u32 a = bound_part(w, r.part_a)) gObjPutUseViewMatrix(ee_as<MdlPartRecord>(a));
    if (r.part_b >= 0) draw_strip(kStripLight, base, 1, 0, &white);
    if (const u32 c = bound_part(w, r.part_c)) {
        // base is loaded again so that the turn about Z starts from the plain translation. Only
        // part_c gets the rotation.
        gLoadMatrix(base);
        gRotateAZ(w->ang[2]);
        gGetMatrix(spun);
        gObjPutUseViewMatrix(ee_as<MdlPartRecord>(c));
    }
    if (r.extra == 0) {
        DrawParamRec& p = DrawParam;
        efct_draw_begin(0, 2);
        const u32 t = stage_tex_word(0);
        p.texture = t ? ee_as<VramW>(t) : nullptr;
        // The pulse becomes a grey level from 0 to 128 under a fixed top byte of 0x80: a pulse of
        // 0.5 gives 64, so the colour is 0x80404040. Only the signal lights use it; the strips are
        // drawn in the constant white.
        const u32 g = u32(s32(128.0f * pulse(w))) & 0xff;
        signal_colour = g | g << 8 | g << 16 | 0x80u << 24;
        p.colours = &signal_colour;
        efct_draw_cell(signal_size, signal_center, signal_uv);
        for (int i = 0; i < 4; i++) {
            apply_mtx(base, signal_pos_tbl[i], signal_at[i]);
            signal_at[i][3] = signal_pos_tbl[i][3];
            p.vertices = signal_at[i];
            p.rotation = 0.0f;
            DrawSprite3D(&p);
        }
        draw_strip(kStripFrame, base, 2, 0, &white);
    } else if (r.extra == 1) {
        // Beacons are placed around the followed unit in every case, whatever anchor the rest of
        // the prop uses. Each has its own matrix, because draw_strip passes on only the address.
        const f32* u = followed_unit();
        for (int i = 0; i < 4; i++) {
            std::memset(beacon[i], 0, sizeof beacon[i]);
            beacon[i][0][0] = beacon[i][1][1] = beacon[i][2][2] = beacon[i][3][3] = 1.0f;
            for (int j = 0; j < 3; j++) beacon[i][3][j] = u[j] + beacon_pos_tbl[i][j];
            draw_strip(kStripBeacon, beacon[i], 2, 1, &white);
        }
    }
    gLoadMatrix(keep);
}

// The handlers stand in phase order: set up, run, die, erase. A handler moves the effect on by
// raising w->phase, so the order of the entries matters.
constexpr ObjFunc efct12_jmp_tbl[4] = {efct12_init, efct12_main, efct_die, efct_erase};

// ---- sinking dust 0x28 -----------------------------------------------------------------

struct DustPoint {
    f32 x, z;
};
struct Efct28Row {
    s32 count;
    DustPoint point[16];
};
// Kind 0: the rectangle x = +-17, z = +-25 (corners, thirds of the short
// sides, every 10 along the long sides); kinds 1 to 3: smaller rectangles of
// 14 points (corners, thirds of the short sides, three along each long side).
constexpr Efct28Row st00_rect(s32 count, f32 x, f32 z, const f32* along, s32 n_along) {
    // Points are filled as four corners, four thirds, then a pair for each entry of along: 4 + 4 +
    // 2 * 4 = 16, or 14 with three entries. Unfilled points stay zero, so loops must stop at
    // count. More than four entries would overrun the array.
    Efct28Row r{count, {}};
    s32 k = 0;
    for (f32 sz : {-z, z})
        for (f32 sx : {-x, x}) r.point[k++] = {sx, sz};
    for (f32 sz : {-z, z})
        for (f32 sx : {-x / 3, x / 3}) r.point[k++] = {sx, sz};
    for (s32 i = 0; i < n_along; i++)
        for (f32 sx : {-x, x}) r.point[k++] = {sx, along[i]};
    return r;
}
constexpr f32 kAlong0[4] = {-15, -5, 5, 15};
constexpr f32 kAlong1[3] = {-10, 0, 10};
constexpr Efct28Row efct28_param_tbl[4] = {
    st00_rect(16, 17, 25, kAlong0, 4), st00_rect(14, 12, 20, kAlong1, 3), st00_rect(14, 20, 20, kAlong1, 3),
    st00_rect(14, 10, 15, kAlong1, 3),
};
// Index 15 is the last point written, the +x side of the last along entry, so this catches a
// change in the filling order or the number of points.
static_assert(efct28_param_tbl[0].point[15].x == 17 && efct28_param_tbl[0].point[15].z == 15);

// A puff grows by 0.2 a frame up to frame 5, then by 0.5 / 15 a frame up to frame 20. The -1 row
// ends the table and its size is never used.
constexpr SizeKey efct28_scale_table[4] = {{0, 0.5f}, {5, 1.5f}, {20, 2.0f}, {-1, 0}};
constexpr f32 efct28_size[3][2] = {{8, 8}, {12, 12}, {16, 16}};
constexpr f32 efct28_center[3][2] = {{4, 4}, {6, 6}, {8, 8}};
constexpr u16 efct28_uv[2][4] = {{81, 1, 111, 31}, {113, 1, 143, 31}};

struct Efct28Slot {
    s8 state;   // -1 free, else the cell 0 to 5
    s8 key;
    s16 age;
    s16 spin;
    s16 spin_step;
    f32 size;
    f32 fade;
};
static_assert(sizeof(Efct28Slot) == 16);
struct Efct28Work {
    // Eight slots are ample: puffs start at least 8 frames apart and last 20, so no more than
    // three are live at once.
    Efct28Slot slot[8];
};

u8& stop_flag(ObjWork* w) { return w->param[1]; }
const Efct28Row& row28(const ObjWork* w) { return efct28_param_tbl[w->type & 3]; }

void efct28_free_init(ObjWork* w) { efct_pool_init(family_of<Efct28Work>(w)->slot); }
Efct28Slot* efct28_free_pull(ObjWork* w, s8 state) { return efct_pool_pull(family_of<Efct28Work>(w)->slot, state); }

// Advances one puff by a frame and returns 0 once its slot is given back. At age 20 the key moves
// to the last real row, so the next call finds the end marker and frees the slot.
s32 efct28_free_sub(Efct28Slot* s) {
    s->age++;
    const SizeKey& key = efct28_scale_table[s->key];
    const SizeKey& next = efct28_scale_table[s->key + 1];
    if (next.frame < 0 || s->fade <= 0.0f) {
        efct_pool_push(s);
        return 0;
    }
    s->size += (next.size - key.size) / f32(next.frame - key.frame);
    if (s->age >= next.frame) s->key++;
    // The puff is opaque up to age 10, then fades in steps of a tenth: 0.9 at age 11, 0 at age 20.
    if (s->age >= 11) {
        const f32 f = f32(20 - s->age) / 10.0f;
        s->fade = f > 0.0f ? f : 0.0f;
    }
    s->spin = s16(s->spin + s->spin_step);
    return 1;
}

void efct28_main(ObjWork* w) {
    // Once the parent has left its running phase no new puffs start. Those already live play out,
    // and only then does this effect move on.
    if (w->parent && w->parent->phase >= 2 && stop_flag(w) == 0) stop_flag(w) = 1;
    if (--w->timer[1] == 0 && stop_flag(w) == 0) {
        const u8 r = Rnd();
        // One random byte serves twice: the low three bits give a gap of 8 to 15 frames, the upper
        // five the cell. For example 43 gives 3 + 8 = 11 frames and cell 5.
        w->timer[1] = s16((r & 7) + 8);
        w->timer[0]++;
        if (Efct28Slot* s = efct28_free_pull(w, s8((r >> 3) % 6))) {
            s->key = 0;
            s->age = 0;
            s->spin = 0;
            // The emission counter makes successive puffs turn in opposite directions.
            s->spin_step = s16((w->timer[0] & 1) ? 0x111 : -0x111);
            s->size = efct28_scale_table[0].size;
            s->fade = 1.0f;
        }
    }
    // The longest gap of 15 frames is shorter than a puff's 20, so the pool cannot run empty while
    // puffs are still being started. A longer gap or a shorter life would end the effect early.
    const s32 live = efct_pool_move(family_of<Efct28Work>(w)->slot, efct28_free_sub);
    if (live > 0)
        w->trans_req = 1;
    else
        w->phase++;
}

void efct28_init(ObjWork* w) {
    // Returning before the phase is raised brings the effect back to this test on the next run.
    if (!w->parent || w->parent->timer[0] != 0) return;   // waits for the sinking to start
    w->phase++;
    stop_flag(w) = 0;
    w->timer[0] = 0;
    w->timer[1] = 1;
    const DustPoint& d = row28(w).point[w->param[0] < 16 ? w->param[0] : 0];
    const f32 local[3] = {d.x, 0.0f, d.z};
    // The point is placed once from the parent's matrix, so the dust does not follow the object
    // down. The floor height found there, plus 2.5, then replaces the transformed y.
    apply_mtx(w->parent->mtx, local, w->pos);
    w->pos[1] = GetFloorHit(w->pos) + 2.5f;
    efct28_free_init(w);
    // Running the first step at once, with timer[1] at 1, starts the first puff in this same call.
    efct28_main(w);
}

void efct28_trans(ObjWork* w) {
    static u32 colour[8];
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 1);
    p.vertices = w->pos;
    p.fog_point = w->pos;
    const u32 c = efct_stage_colour() & 0x00ffffffu;
    Efct28Work* f = family_of<Efct28Work>(w);
    for (int i = 0; i < 8; i++) {
        const Efct28Slot& s = f->slot[i];
        if (s.state < 0) continue;
        const s32 cell = s.state % 6;
        // The stage colour supplies the low three bytes and the puff's own fade the top one. Every
        // slot has its own colour word, since DrawParam takes its address.
        colour[i] = c | u32(efct_alpha(s.fade)) << 24;
        p.colours = &colour[i];
        p.scale[0] = p.scale[1] = s.size;
        p.rotation = Angle2RadianClamp(s.spin);
        // The six cells are three sizes times two texture rectangles: cell 4 takes size 1 (12 x
        // 12) and rectangle 1.
        efct_draw_cell(efct28_size[cell % 3], efct28_center[cell % 3], efct28_uv[cell / 3]);
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc efct28_jmp_tbl[4] = {efct28_init, efct28_main, efct_die, efct_erase};

// ---- burst 0x31 ---------------------------------------------------------------------------

struct Efct31Row {
    f32 offset[4];
    f32 factor;
};
// x comes last with a default because a single row needs it: efct31_row(10.5f, 0, 2.25f, 12) gives
// the offset (12, 10.5, 0).
constexpr Efct31Row efct31_row(f32 y, f32 z, f32 factor, f32 x = 0) { return {{x, y, z, 1}, factor}; }
constexpr Efct31Row efct31_param_tbl[28] = {
    efct31_row(9.25f, -10, 3.5f),   efct31_row(5, 0, 2),           efct31_row(5, 0, 2),
    efct31_row(7.75f, 0, 2.5f),     efct31_row(15, 0, 3),          efct31_row(7.25f, 0, 3.5f),
    efct31_row(6, 0, 2),            efct31_row(7.25f, 0, 1.75f),   efct31_row(7.25f, 0, 1.75f),
    efct31_row(7.75f, -116.25f, 3), efct31_row(7.75f, -78.75f, 3), efct31_row(7.75f, -41.25f, 3),
    efct31_row(7.75f, -3.75f, 3),   efct31_row(7.75f, 3.75f, 3),   efct31_row(7.75f, 41.25f, 3),
    efct31_row(7.75f, 78.75f, 3),   efct31_row(7.75f, 116.25f, 3), efct31_row(2.5f, 36, 2.5f),
    efct31_row(2.5f, 36, 2.5f),     efct31_row(2.5f, 36, 2.5f),    efct31_row(15, 0, 4),
    efct31_row(38.75f, 0, 3.5f),    efct31_row(12.25f, 0, 3.5f),   efct31_row(15.5f, -15, 3.75f),
    efct31_row(15.5f, 15, 3.75f),   efct31_row(10.5f, -12, 4),     efct31_row(10.5f, 0, 2.25f, 12),
    efct31_row(10.5f, 23.5f, 3.5f),
};
constexpr SizeKey scale_tbl00[4] = {{0, 0}, {3, 3}, {10, 3.5f}, {-1, 0}};
constexpr SizeKey scale_tbl01[3] = {{0, 2}, {31, 3.5f}, {-1, 0}};
// Each pair is the last age at full brightness and the age at which the fade reaches 0. The flash
// dims from age 4 (6/7) to age 10; the fireball stays full through age 31 and is gone at 32.
constexpr s32 alpha_table[2][2] = {{3, 10}, {31, 32}};
constexpr s32 efct31_vram_tbl[2] = {2, 1};
constexpr f32 efct31_xyhw_tbl[2][4] = {{2.5f, 2.5f, 5, 5}, {3, 3, 6, 6}};   // pivot, size

struct Efct31Uv {
    u16 uv[16][4];
    constexpr Efct31Uv() : uv() {
        for (int k = 0; k < 16; k++) {
            // The sheet is a 4 x 4 grid of 64-texel cells with a margin of one texel: cell 5 runs
            // from (65, 65) to (127, 127).
            const int u = 1 + 64 * (k % 4), v = 1 + 64 * (k / 4);
            uv[k][0] = u16(u), uv[k][1] = u16(v), uv[k][2] = u16(u + 62), uv[k][3] = u16(v + 62);
        }
    }
};
constexpr Efct31Uv efct31_uv_tbl;

struct Efct31Slot {
    s8 state;   // -1 free, 0 flash, 1 and 2 the fireball's frame countdown
    s8 key;
    u8 age;
    u8 frame;
    f32 size;
    f32 fade;
};
static_assert(sizeof(Efct31Slot) == 12);
struct Efct31Work {
    Efct31Slot slot[8];
};

const Efct31Row& row31(const ObjWork* w) { return efct31_param_tbl[w->type < 28 ? w->type : 0]; }
void efct31_free_init(ObjWork* w) { efct_pool_init(family_of<Efct31Work>(w)->slot); }
Efct31Slot* efct31_free_pull(ObjWork* w) { return efct_pool_pull(family_of<Efct31Work>(w)->slot); }

// Steps either kind of particle. Size follows the key table and fade the window, and the slot is
// freed once the fade reaches 0.
s32 efct31_free_sub(Efct31Slot* s) {
    const bool flash = s->state == 0;
    const SizeKey* keys = flash ? scale_tbl00 : scale_tbl01;
    const s32* window = alpha_table[flash ? 0 : 1];
    s->age++;
    const SizeKey& key = keys[s->key];
    const SizeKey& next = keys[s->key + 1];
    if (next.frame >= 0) {
        s->size += (next.size - key.size) / f32(next.frame - key.frame);
        if (s->age >= next.frame) s->key++;
    } else {
        s->size = key.size;
    }
    if (s->age > window[0]) s->fade = f32(window[1] - s->age) / f32(window[1] - window[0]);
    // For the fireball, state counts 2, 1 and is set back to 2 before the call ends, because a
    // resting 0 would mark it as a flash. The picture changes every second frame, so 16 pictures
    // cover its 32 frames.
    if (!flash && --s->state == 0) {
        if (s->frame < 15) s->frame++;
        s->state = 2;
    }
    if (s->fade <= 0.0f) {
        efct_pool_push(s);
        return 0;
    }
    return 1;
}

void efct31_main(ObjWork* w) {
    // The count of 5 includes the call made from efct31_init, so the fireball starts on the fifth
    // step. The flash lasts ten steps and keeps the pool from emptying meanwhile; a delay above 10
    // would end the effect before the fireball appears.
    if (w->timer[0] != 0 && --w->timer[0] == 0) {
        if (Efct31Slot* s = efct31_free_pull(w)) {
            s->state = 2;
            s->key = 0;
            s->age = 0;
            s->frame = 0;
            s->size = 2.0f;
            s->fade = 1.0f;
        }
    }
    // The position is put back from old_pos every frame, so the burst stays where it started even
    // if the object moves on.
    std::memcpy(w->pos, w->old_pos, sizeof w->pos);
    if (efct_pool_move(family_of<Efct31Work>(w)->slot, efct31_free_sub) > 0)
        w->trans_req = 1;
    else
        w->phase++;
}

void efct31_init(ObjWork* w) {
    w->phase++;
    w->timer[0] = 5;
    if (w->parent) apply_mtx(w->parent->mtx, row31(w).offset, w->pos);
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    efct31_free_init(w);
    // No state is written here, unlike for the fireball: the flash depends on the pull leaving it
    // at 0.
    if (Efct31Slot* s = efct31_free_pull(w)) {
        s->key = 0;
        s->age = 0;
        s->frame = 0;
        s->size = scale_tbl00[0].size;
        s->fade = 1.0f;
    }
    CpSnd_comn_se_pos(w->old_pos, 9);
    efct31_main(w);
}

void efct31_trans(ObjWork* w) {
    static u32 colour[8];
    const f32 factor = row31(w).factor;
    Efct31Work* f = family_of<Efct31Work>(w);
    for (int i = 0; i < 8; i++) {
        const Efct31Slot& s = f->slot[i];
        if (s.state < 0) continue;
        const s32 kind = s.state == 0 ? 0 : 1;
        DrawParamRec& p = DrawParam;
        efct_draw_begin(efct31_vram_tbl[kind], 2);
        p.vertices = w->pos;
        // The burst fades by darkening its colour while the top byte stays 0x80; the dust instead
        // fades through that byte.
        const u32 g = u32(s32(128.0f * (s.fade > 0.0f ? s.fade : 0.0f))) & 0xff;
        colour[i] = g | g << 8 | g << 16 | 0x80u << 24;
        p.colours = &colour[i];
        p.scale[0] = p.scale[1] = s.size * factor;
        p.rotation = 0.0f;
        efct_draw_cell(&efct31_xyhw_tbl[kind][2], &efct31_xyhw_tbl[kind][0], efct31_uv_tbl.uv[kind ? s.frame & 15 : 0]);
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc efct31_jmp_tbl[4] = {efct31_init, efct31_main, efct_die, efct_erase};

// ---- shield fragments 0x2c ------------------------------------------------------------------

constexpr f32 efct2c_ofs[3][4] = {{0, 2.88f, 0, 0}, {0, -2.04f, 0, 0}, {0, -0.6f, 0, 0}};
constexpr f32 efct2c_speed[4] = {0.81f, 1.053f, 1.296f, 1.62f};
constexpr f32 efct2c_vec[4] = {0, 1, 0, 0};
constexpr s32 efct2c_part[3] = {2, 1, 0};

// This lies over the record's family memory, which the assertion below keeps large enough. spin
// holds the turn added each frame, not an angle; growth changes it; medium is 1 in air and 0.8 in
// water.
struct Efct2cWork {
    f32 rot[4][4];
    s32 spin[2];     // X, Y
    s32 growth[2];
    f32 life;
    f32 medium;
};
static_assert(sizeof(Efct2cWork) <= kObjFamilySize);

s32 fragment_of(const ObjWork* w) { return w->param[0] < 3 ? w->param[0] : 0; }

void efct2c_main(ObjWork* w) {
    Efct2cWork* f = family_of<Efct2cWork>(w);
    // The medium is looked up every frame, so a fragment entering or leaving water changes speed
    // and rate of ageing at once.
    f->medium = WaterInCheck(w->pos) ? 0.8f : 1.0f;
    f->life -= f->medium;
    // 0.8 is not exact in f32: a remainder within a hair of 0 counts as 0, so
    // that a fragment under water lives its 96 / 0.8 = 120 frames.
    if (f->life < -1e-4f) {
        w->phase++;
        return;
    }
    const s32 stage = Sys->stage_no;
    // k scales only the downward pull. On the four listed stages it is 0.4 in either medium, so
    // fragments rise for longer before they fall.
    const f32 k = (stage == 9 || stage == 10 || stage == 11 || stage == 17) ? 0.4f : f->medium;
    for (int i = 0; i < 3; i++) {
        w->vec[i] += w->vec2[i] * k;
        w->pos[i] += w->vec[i] * f->medium;
    }
    f->spin[0] -= f->growth[0];
    f->spin[1] -= f->growth[1];
    sceVu0FMATRIX keep;
    gGetMatrix(keep);
    // rot gathers the turns from frame to frame, and its translation is replaced by the current
    // position each time. It is stored before the pivot shift, because otherwise the shift would
    // be added again every frame.
    gLoadMatrix(f->rot);
    gRotateAY(f->spin[1]);
    gRotateAX(f->spin[0]);
    gSetTranslate(w->pos);
    gGetMatrix(f->rot);
    const f32* o = efct2c_ofs[fragment_of(w)];
    // Shifting back by the offset makes the part turn about its own centre. On an unturned
    // fragment it cancels the offset added at the start, so the piece begins in its place in the
    // whole shield.
    gTranslate(-o[0], -o[1], -o[2]);
    gGetMatrix(w->mtx);
    gLoadMatrix(keep);
    w->trans_req = 1;
}

void efct2c_init(ObjWork* w) {
    Efct2cWork* f = family_of<Efct2cWork>(w);
    w->phase++;
    f->life = 96.0f;
    f->medium = 1.0f;
    std::memset(f->rot, 0, sizeof f->rot);
    f->rot[0][0] = f->rot[1][1] = f->rot[2][2] = f->rot[3][3] = 1.0f;
    const s32 frag = fragment_of(w);
    for (int i = 0; i < 3; i++) w->pos[i] = (w->parent ? w->parent->pos[i] : 0.0f) + efct2c_ofs[frag][i];
    w->pos[3] = 1.0f;
    s32 tilt_x = (s32(Rnd()) << 2) & 0x3ff;
    s32 tilt_z = (s32(Rnd()) << 4) & 0xff0;
    // One random bit flips both tilts together, so they never have opposite signs.
    if (Rnd() & 1) tilt_x = -tilt_x, tilt_z = -tilt_z;
    const f32 speed = efct2c_speed[Rnd() & 3];
    sceVu0FMATRIX keep;
    gGetMatrix(keep);
    gUnitMatrix();
    gRotateAX(tilt_x);
    gRotateAZ(tilt_z);
    const f32 up[4] = {efct2c_vec[0] * speed, efct2c_vec[1] * speed, efct2c_vec[2] * speed, 0};
    gCalcVector(up, w->vec);
    gLoadMatrix(keep);
    w->vec[3] = 0.0f;
    w->vec2[0] = w->vec2[2] = w->vec2[3] = 0.0f;
    // The pull is proportional to the launch speed, so with k at 1 every fragment stops rising
    // after about 1 / 0.035 = 29 frames, whatever its speed.
    w->vec2[1] = -0.035f * w->vec[1];
    for (int i = 0; i < 2; i++) {
        f->spin[i] = (s32(Rnd()) << 4) & 0x3f0;
        // growth is subtracted from spin each frame, so its opposite sign makes the tumbling speed
        // up: a spin of 512 has a growth of -16 and goes to 528, 544 and so on. The sign flip
        // below must change both, or the spin would slow down instead.
        f->growth[i] = -(f->spin[i] >> 5);
    }
    const u8 sign = Rnd();
    for (int i = 0; i < 2; i++)
        if (sign & (1 << i)) f->spin[i] = -f->spin[i], f->growth[i] = -f->growth[i];
    // Only fragment 0 can throw off extra parts, with a chance of 11 in 16. The direction is
    // normalised in a copy so that the fragment's own velocity keeps its length.
    if (frag == 0 && (Rnd() & 15) >= 5) {
        f32 dir[4] = {w->vec[0], w->vec[1], w->vec[2], 0};
        gUnitVector(dir);
        BreakPartsSet(w, dir);
    }
    efct2c_main(w);
}

void efct2c_term(ObjWork* w) { w->phase++; }

void efct2c_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    sceVu0FMATRIX keep;
    gGetMatrix(keep);
    gLoadMatrix(w->mtx);
    gPPartsPutUseViewMatrix(nullptr, ee_as<MdlPartRecord>(w->mdl_part));
    gLoadMatrix(keep);
}

constexpr ObjFunc efct2c_move_jmp[4] = {efct2c_init, efct2c_main, efct2c_term, efct_erase};

}  // namespace

void efct12_move(ObjWork* w) { efct_phase(w, efct12_jmp_tbl); }
void efct28_move(ObjWork* w) { efct_phase(w, efct28_jmp_tbl); }
void efct31_move(ObjWork* w) { efct_phase(w, efct31_jmp_tbl); }
void efct2c_move(ObjWork* w) { efct_phase(w, efct2c_move_jmp); }

void Efct12Set() {
    const s32 stage = Sys->stage_no;
    const s32 k = prop_set(stage);
    if (k == 0) return;
    // Set k owns the rows from efct12_set_tbl[k] up to but not including the next entry: stage 15
    // is set 2, rows 4 to 6.
    s32 end = efct12_set_tbl[k + 1];
    // The tutorial keeps stage 14's rows 0 to 3 only.
    if ((Sys2->stage_flags & 2) && end > 4) end = 4;
    const MdlTblEntry* entry = stage >= 0 && stage < kStages ? &StageModelTbl()[stage] : nullptr;
    for (s32 row = efct12_set_tbl[k]; row < end; row++) {
        ObjWork* w = efct_take(kEfct12, u8(row), efct12_move, efct12_trans);
        // A row that gets no record is skipped and the remaining rows are still tried.
        if (!w) continue;
        const Efct12Row& r = efct12_param_tbl[row];
        std::memcpy(w->pos, r.offset, sizeof w->pos);
        w->ang[0] = w->ang[1] = w->ang[2] = 0;
        // This has to come before the loop below, since bound_part reads the mdl_sub of the bound
        // model.
        WorkModelSet(w, entry, 3, 0);
        for (s32 part : {r.part_a, r.part_b, r.part_c})
            if (const u32 info = bound_part(w, part)) {
                const u32 rec = ee_as<ModelInfo>(info)->part_a;
                if (rec) Change_micro_code(rec, 0x8004);
            }
    }
}

void Efct28Set(ObjWork* object, s32 kind) {
    if (!object || kind < 0 || kind > 3) {
        // A negative kind is dropped silently; a kind above 3, or a null object with a kind of 0
        // or more, is logged.
        if (kind >= 0) kx_log("efct", "Efct28Set: dust kind %d refused", kind);
        return;
    }
    for (s32 i = 0; i < efct28_param_tbl[kind].count; i++) {
        ObjWork* w = efct_take(kEfct28, u8(kind), efct28_move, efct28_trans);
        if (!w) continue;
        // The index selects the footprint point that efct28_init reads, so each record smokes at
        // its own place.
        w->param[0] = u8(i);
        w->parent = object;
    }
}

void Efct31Set(ObjWork* object, s32 row, s32 third) {
    if (!object || row < 0 || row >= 28) {
        // Only a row that is too high is logged; a null object or a negative row returns silently.
        if (row >= 28) kx_log("efct", "Efct31Set: burst row %d refused", row);
        return;
    }
    ObjWork* w = efct_take(kEfct31, u8(row), efct31_move, efct31_trans);
    if (!w) return;
    w->parent = object;
    w->param[0] = u8(third);
}

ObjWork* ShieldBreakSet(ObjWork* shield, s32 fragment) {
    if (!shield || fragment < 0 || fragment > 2) {
        kx_log("efct", "ShieldBreakSet: fragment %d refused", fragment);
        return nullptr;
    }
    // The fragment takes over the shield's type. The position copied below is worked out anew in
    // efct2c_init from the parent, so the shield record must still hold its position then.
    ObjWork* w = efct_take(kEfct2c, shield->type, efct2c_move, efct2c_trans);
    if (!w) return nullptr;
    w->param[0] = u8(fragment);
    w->parent = shield;
    std::memcpy(w->pos, shield->pos, sizeof w->pos);
    const u32 entry = shield->mdl_entry;
    WorkModelSet(w, entry ? ee_ptr(entry) : nullptr, 1, efct2c_part[fragment]);
    return w;
}

// Valid only for a record run by efct2c_move, because the same family memory holds particle slots
// in the dust and burst effects.
f32 efct2c_life(const ObjWork* w) { return family_of<Efct2cWork>(w)->life; }
f32 efct12_pulse(const ObjWork* w) { return w->vec[0]; }

void efct_prop_trace(const ObjWork* w, char* out, std::size_t n) {
    // The move function identifies the effect, and with it how the family memory is to be read.
    if (w->move == efct12_move) {
        std::snprintf(out, n, "pulse %.2f spin %04x", w->vec[0], w->ang[2] & 0xffff);
    } else if (w->move == efct28_move) {
        const Efct28Work* f = family_of<Efct28Work>(w);
        f32 fade[8];
        s8 on[8];
        for (int i = 0; i < 8; i++) fade[i] = f->slot[i].fade, on[i] = f->slot[i].state >= 0;
        // Ending the text first leaves an empty string if no particle text is added; n must be at
        // least 1.
        out[0] = '\0';
        efct_trace_particles(out, n, fade, on, 8);
    } else if (w->move == efct31_move) {
        const Efct31Work* f = family_of<Efct31Work>(w);
        f32 fade[8];
        s8 on[8];
        for (int i = 0; i < 8; i++) fade[i] = f->slot[i].fade, on[i] = f->slot[i].state >= 0;
        out[0] = '\0';
        efct_trace_particles(out, n, fade, on, 8);
    } else if (w->move == efct2c_move) {
        std::snprintf(out, n, "life %.1f y %.2f", family_of<Efct2cWork>(w)->life, w->pos[1]);
    } else {
        std::snprintf(out, n, "-");
    }
}
