// Sparks (0x0a, HibanaSet) and debris fragments (0x0b, HahenSet): a group of
// eight additive sprites or four small tumbling models in one pool-1 record,
// flying out from the origin (`old_pos`) under a simple ballistic rule. The
// offset vector (`vec`) is the group's speed, the velocity vector (`vec2`)
// its change per update (x the horizontal speed, y the vertical one).
#include <cstring>

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/vari_model_tbl.h"

namespace {

// ---- sparks ------------------------------------------------------------------------------

struct Efct0aWork {
    // Each spark's offset is built up here in a frame of its own, and efct0a_trans turns that
    // frame by `ang` when it draws. The motion code therefore never needs a sine or cosine.
    f32 pos[8][4];    // x out, y height, z 0, in each spark's own frame
    f32 vy[8];        // fan routines only
    // Angles count 0x10000 to a full turn. The fan types turn by it about Y, as a heading; the
    // burst types turn about Z, as a roll.
    s32 ang[8];
    u8 size_class;    // 120, 10 or 147
};
static_assert(sizeof(Efct0aWork) <= kObjFamilySize);

constexpr u8 mdl_type[3] = {120, 10, 147};
constexpr f32 efct0a_size[3][4] = {{0.4f, 0.4f, 0, 1}, {1, 1, 0, 1}, {0.5f, 0.5f, 0, 1}};
constexpr f32 efct0a_center[3][4] = {{0.2f, 0.2f, 0, 1}, {0.5f, 0.5f, 0, 1}, {0.25f, 0.25f, 0, 1}};
constexpr u16 efct0a_uv[3][4] = {{177, 49, 190, 62}, {177, 49, 190, 62}, {177, 49, 190, 62}};
u32 efct0a_col = 0x80808080u;

// Per update: timer A - 1, the end when it was 0.
void life_step(ObjWork* w) {
    // The timer is tested before it drops, so a life of 30 gives 31 updates: the values 30 down to
    // 0 are each seen once, and the last one moves the record on to efct_die.
    if (w->timer[0]-- == 0) w->phase++;
}

// Relies on efct0a_init having put the group's heading into `ang`, since the spread is added to
// it. The eight headings run from 0x1000 below it in steps of 0x400, so the last is 0xc00 above
// it, not 0x1000.
void fan_setup(ObjWork* w, Efct0aWork* f, f32 speed, const f32 (&vy)[4], f32 change, f32 gravity, s16 life) {
    w->vec[0] = speed;
    for (s32 i = 0; i < 8; i++) {
        f->ang[i] += -0x1000 + 0x400 * i;
        f->vy[i] = vy[Random() & 3];
    }
    w->vec2[0] = change;
    w->vec2[1] = gravity;
    w->timer[0] = life;
}

// Replaces the heading with one of 256 random rolls per spark. With no horizontal speed, a spark
// moves only along its own Y axis, which the roll points anywhere around the circle.
void burst_setup(ObjWork* w, Efct0aWork* f, f32 speed_y) {
    w->vec[0] = 0.0f;
    w->vec[1] = speed_y;
    w->vec2[0] = 0.0f;
    w->vec2[1] = -0.01f;
    w->timer[0] = 30;
    for (s32 i = 0; i < 8; i++) f->ang[i] = s32(Random() & 0xff) * 0x100;
}

// Height uses the speed from before this update's gravity. The shared horizontal speed is left
// alone here because the two fan routines slow it by different rules.
void fan_move(ObjWork* w, Efct0aWork* f) {
    for (s32 i = 0; i < 8; i++) {
        f->pos[i][0] += w->vec[0];
        f->pos[i][1] += f->vy[i];
        f->vy[i] += w->vec2[1];
    }
}

// All eight sparks share both speeds, so they stay equally far from the origin. From 0.8 the
// distance after 31 updates is 24.8 - 0.01 * 465 = 20.15.
void burst_move(ObjWork* w, Efct0aWork* f) {
    for (s32 i = 0; i < 8; i++) {
        f->pos[i][0] += w->vec[0];
        f->pos[i][1] += w->vec[1];
    }
    w->vec[0] += w->vec2[0];
    w->vec[1] += w->vec2[1];
}

void spark_tp0(ObjWork* w, Efct0aWork* f) {
    static constexpr f32 vy[4] = {0.2f, 0.225f, 0.25f, 0.275f};
    if (w->step == 0) {
        w->step = 1;
        fan_setup(w, f, 1.0f, vy, -0.01f, -0.02f, 30);
    }
    life_step(w);
    fan_move(w, f);
    w->vec[0] += w->vec2[0];
}
void spark_tp1(ObjWork* w, Efct0aWork* f) {
    if (w->step == 0) {
        w->step = 1;
        burst_setup(w, f, 0.8f);
    }
    life_step(w);
    burst_move(w, f);
}
// With no change and no gravity the sparks fly in straight lines: 0.5 per update over 121 updates
// takes each 60.5 units out.
void spark_tp2(ObjWork* w, Efct0aWork* f) {
    static constexpr f32 vy[4] = {0.5f, 0.525f, 0.55f, 0.575f};
    if (w->step == 0) {
        w->step = 1;
        fan_setup(w, f, 0.5f, vy, 0.0f, 0.0f, 120);
    }
    life_step(w);
    fan_move(w, f);
    if (w->vec[0] > 0.0f) w->vec[0] += w->vec2[0];
    else w->vec2[0] = 0.0f;
}
void spark_tp3(ObjWork* w, Efct0aWork* f) {
    if (w->step == 0) {
        w->step = 1;
        burst_setup(w, f, 0.6f);
    }
    life_step(w);
    burst_move(w, f);
}

using SparkRoutine = void (*)(ObjWork*, Efct0aWork*);
// Even entries are fans and odd ones bursts. efct0a_trans picks its rotation axis from the same
// low bit of the type, so the two must be kept in step.
constexpr SparkRoutine efct0a_tp_tbl[4] = {spark_tp0, spark_tp1, spark_tp2, spark_tp3};

}  // namespace

void efct0a_init(ObjWork* w) {
    Efct0aWork* f = family_of<Efct0aWork>(w);
    w->phase++;
    w->scale[0] = w->scale[1] = w->scale[2] = 1.0f;
    for (s32& a : f->ang) a = w->ang[1];
}

void efct0a_main(ObjWork* w) {
    efct0a_tp_tbl[w->type & 3](w, family_of<Efct0aWork>(w));
    // The matrix holds only the group's origin; the sparks' own offsets are added while drawing.
    efct_translate_mtx(w, w->old_pos);
    w->trans_req = 1;
}

void efct0a_trans(ObjWork* w) {
    Efct0aWork* f = family_of<Efct0aWork>(w);
    const s32 picture = f->size_class == 10 ? 1 : f->size_class == 147 ? 2 : 0;
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    efct_draw_cell(efct0a_size[picture], efct0a_center[picture], efct0a_uv[picture]);
    p.colours = &efct0a_col;
    p.scale[0] = w->scale[0];
    p.scale[1] = w->scale[1];
    const bool fan = (w->type & 1) == 0;
    static f32 at[4];
    // The group matrix is reloaded for every spark so that rotations don't pile up. Only the
    // translation is read back, as the sprite's point; the rotation places the spark and isn't
    // handed on through `vertices`.
    for (s32 i = 0; i < 8; i++) {
        gLoadMatrix(w->mtx);
        if (fan) gRotateAY(f->ang[i]);
        else gRotateAZ(f->ang[i]);
        gTranslate(f->pos[i][0], f->pos[i][1], f->pos[i][2]);
        gGetTranslate(at);
        at[3] = 1.0f;
        p.vertices = at;
        DrawSprite3D(&p);
    }
}

namespace {

constexpr ObjFunc efct0a_jmp_tbl[4] = {efct0a_init, efct0a_main, efct_die, efct_erase};

// ---- debris --------------------------------------------------------------------------------

struct Efct0bWork {
    f32 pos[4][4];
    f32 vy[4];          // mode 0 only
    s32 tumble_a[4];    // about X
    s32 heading[4];     // about Y
    s32 tumble_b[4];    // about Z
    s32 tumble_a_speed[4];
    u8 model[4];        // part 71 or 72 of sub-model 1
};
static_assert(sizeof(Efct0bWork) <= kObjFamilySize);

// The slowdown itself fades by 0.001 per update. From speed 0.5 and change -0.02 the steps are
// 0.02, 0.019 and so on, about 0.21 in all, so the group levels off near 0.29 after twenty updates
// instead of stopping.
void speed_step(ObjWork* w) {
    if (w->vec[0] <= 0.0f) w->vec2[0] = 0.0f;
    else w->vec[0] += w->vec2[0];
    if (w->vec2[0] < 0.0f) w->vec2[0] += 0.001f;
}

void debris_tp0(ObjWork* w, Efct0bWork* f) {
    static constexpr s32 spin[8] = {0, 0x20, 0x40, 0x60, 0, -0x20, -0x40, -0x60};
    static constexpr f32 vy[4] = {0.5f, 0.525f, 0.55f, 0.575f};
    if (w->step == 0) {
        w->step = 1;
        w->vec[0] = 0.5f;
        w->vec2[0] = -0.02f;
        w->vec2[1] = -0.02f;
        w->timer[0] = 120;
        for (s32 i = 0; i < 4; i++) {
            // Headings lie 0x1000 and 0x800 below the group's, on it, and 0x800 above it.
            f->heading[i] += -0x1000 + 0x800 * i;
            f->tumble_a[i] = s32(Random() & 15) * 0x1000;
            // Two of the eight entries are 0, so a fragment can fly without turning about X; the
            // signs let others turn either way.
            f->tumble_a_speed[i] = spin[Random() & 7];
            f->vy[i] = vy[Random() & 3];
        }
    }
    life_step(w);
    for (s32 i = 0; i < 4; i++) {
        f->pos[i][0] += w->vec[0];
        f->pos[i][1] += f->vy[i];
        f->vy[i] += w->vec2[1];
        f->tumble_a[i] += f->tumble_a_speed[i];
        f->tumble_b[i] += 0xc00;
    }
    speed_step(w);
}

void debris_tp1(ObjWork* w, Efct0bWork* f) {
    if (w->step == 0) {
        w->step = 1;
        w->vec[0] = 1.0f;
        w->vec[1] = 0.5f;
        w->vec2[0] = -0.03f;
        w->vec2[1] = -0.01f;
        w->timer[0] = 240;
        // Gives 0, 45, 90 and 135 degrees from the record's heading. The second record of HahenSet
        // starts at 0x8000 and fills the other half of the ring.
        for (s32 i = 0; i < 4; i++) f->heading[i] += 0x2000 * i;
    }
    life_step(w);
    for (s32 i = 0; i < 4; i++) {
        f->pos[i][0] += w->vec[0];
        f->pos[i][1] += w->vec[1];
        f->tumble_a[i] += 0x100;
        f->tumble_b[i] += 0x400;
    }
    speed_step(w);
    w->vec[1] += w->vec2[1];
}

using DebrisRoutine = void (*)(ObjWork*, Efct0bWork*);
// Types 1 and 2 move alike and differ only in the heading they are taken with.
constexpr DebrisRoutine efct0b_tp_tbl[3] = {debris_tp0, debris_tp1, debris_tp1};

}  // namespace

void efct0b_init(ObjWork* w) {
    Efct0bWork* f = family_of<Efct0bWork>(w);
    w->phase++;
    for (s32 i = 0; i < 4; i++) {
        f->heading[i] = w->ang[1];
        f->model[i] = u8(71 + (Random() & 1));
    }
    // The record gets a single model, that of fragment 0; efct0b_trans looks up each fragment's
    // own part through `mdl_sub`.
    WorkModelSet(w, VariModelTbl(), 1, f->model[0]);
}

void efct0b_main(ObjWork* w) {
    efct0b_tp_tbl[w->type % 3](w, family_of<Efct0bWork>(w));
    efct_translate_mtx(w, w->old_pos);
    w->trans_req = 1;
}

void efct0b_trans(ObjWork* w) {
    Efct0bWork* f = family_of<Efct0bWork>(w);
    if (!w->mdl_sub) return;
    for (s32 i = 0; i < 4; i++) {
        // `mdl_sub` is the console address of a table of 32-bit part addresses, hence the factor
        // 4. An empty entry skips just that fragment.
        const u32 part = ee_ld32(ee_ptr(w->mdl_sub + 4u * f->model[i]));
        if (!part) continue;
        gLoadMatrix(w->mtx);
        // The order matters: heading, then the way out, then the tumble. With the tumble before
        // the translation, fragments would swing around the origin instead of turning in place.
        gRotateAY(f->heading[i]);
        gTranslate(f->pos[i][0], f->pos[i][1], f->pos[i][2]);
        gRotateAX(f->tumble_a[i]);
        gRotateAZ(f->tumble_b[i]);
        gObjPutUseViewMatrix(ee_as<MdlPartRecord>(part));
    }
}

namespace {

constexpr ObjFunc efct0b_jmp_tbl[4] = {efct0b_init, efct0b_main, efct_die, efct_erase};

// Origin and heading must be in the record before its init phase runs, because that copies
// `ang[1]` to the members of the group. The origin is copied, so the caller's array may go away
// afterwards.
ObjWork* take(EfctId id, s32 sub, const f32* origin, s32 heading, ObjFunc move, ObjFunc trans) {
    ObjWork* w = efct_take(id, u8(sub), move, trans);
    if (!w) return nullptr;
    std::memcpy(w->old_pos, origin, 3 * sizeof(f32));
    w->old_pos[3] = 1.0f;
    w->ang[1] = heading;
    return w;
}


}  // namespace

void efct0a_move(ObjWork* w) { efct_phase(w, efct0a_jmp_tbl); }
void efct0b_move(ObjWork* w) { efct_phase(w, efct0b_jmp_tbl); }

void HibanaSet(const f32* origin, const s32* heading, s32 mode, s32 size) {
    if (mode != 0 && mode != 1) return;
    // Space stages use types 2 and 3: a fan without gravity and a slower burst.
    const s32 sub = Sys->space_stage ? mode + 2 : mode;
    // The heading is read in mode 0 only, so mode 1 may pass a null pointer.
    ObjWork* w = take(kEfct0a, sub, origin, mode == 0 ? *heading : 0, efct0a_move, efct0a_trans);
    if (!w) return;
    // A size outside 0 to 2 draws the smallest picture, as any unknown class does.
    family_of<Efct0aWork>(w)->size_class = size >= 0 && size < 3 ? mdl_type[size] : mdl_type[0];
}

void HahenSet(const f32* origin, s32 heading, s32 mode) {
    if (Sys->space_stage) return;
    if (mode == 0) {
        take(kEfct0b, 0, origin, heading, efct0b_move, efct0b_trans);
    } else if (mode == 1) {
        // The two halves are separate records; if one can't be taken, the other still flies.
        take(kEfct0b, 1, origin, 0, efct0b_move, efct0b_trans);
        take(kEfct0b, 2, origin, 0x8000, efct0b_move, efct0b_trans);
    }
}
