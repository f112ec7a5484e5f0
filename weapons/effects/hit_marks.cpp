// The hit marks: the flash where an attack strikes. One work per mark (three
// for the beam mark) carries a small fixed set of particles, each with its own
// cell, size, alpha, lifetime and movement routine, drawn as additive
// camera-facing sprites at the hit point; the work ends when every particle
// has. Beam (0x07), blast (0x08), explosion (0x13), saber (0x27) and beam
// against beam (0x2a).
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"

namespace {

// The low 24 bits are the tint; the top byte is replaced by the particle's alpha before each draw.
u32 mark_col = 0x80808080u;

// Position pointer of the sprites: a point with w = 1.0.
const f32* sprite_at(const f32* p, f32 dx = 0, f32 dy = 0, f32 dz = 0) {
    static f32 at[4];
    at[0] = p[0] + dx;
    at[1] = p[1] + dy;
    at[2] = p[2] + dz;
    at[3] = 1.0f;
    return at;
}

void set_alpha(u32& colour, f32 alpha) { colour = (colour & 0x00ffffffu) | u32(efct_alpha(alpha)) << 24; }

// The direction made a unit vector (a zero vector stays zero) and the facing
// angle of its x over its z.
s32 facing_of(f32* dir) {
    gVoidUnitVector(dir);
    return gArcTan2(dir[0], dir[2]);
}

// The particles of the marks timed by the work's counter (timer A): a
// particle starts at its start frame; past its end it goes out, else its
// routine runs. Returns whether every particle is out (one not yet started
// is not).
template <class Ended, class Routine>
bool run_timed(ObjWork* w, s32 count, const s16* start, s8* active, Ended ended, Routine routine) {
    // The routines read the same timer[0] themselves, which is why it is raised after the loop.
    // They test for t = 0, so the count has to begin at 0.
    const s32 t = w->timer[0];
    s32 done = 0;
    for (s32 i = 0; i < count; i++) {
        // A particle that has not started adds nothing to done, so the mark cannot end before its
        // last start frame, even while nothing is visible.
        if (t < start[i]) continue;
        active[i] = 1;
        if (ended(i, t)) active[i] = 0;
        else routine(i);
        done += !active[i];
    }
    w->timer[0]++;
    return done == count;
}

// The draw set-up of the additive marks: sheet 3, the marks' colour word.
u32& mark_draw_begin() {
    // Static and returned by reference because DrawParam keeps its address: the callers change the
    // alpha in this word between sprites, and the next draw picks it up.
    static u32 colour;
    efct_draw_begin(3, 2);
    colour = mark_col;
    DrawParam.colours = &colour;
    return colour;
}

// Reads three floats, so a plain 3-vector will do as a position; directions, by contrast, are
// copied as four.
void copy_point(f32* to, const f32* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 1.0f;
}

// ---- beam hit mark (0x07) -------------------------------------------------------------------

struct Efct07Work {
    f32 dir[4];
    f32 size[5][4];
    f32 alpha[5];
    s16 dur[5];
    s16 start[5];
    u8 cell[5];
    s8 routine[5];
    s8 active[5];
    s8 variant;
};
static_assert(sizeof(Efct07Work) <= kObjFamilySize);

struct Efct07Row {
    u8 cell;
    s8 routine;
    f32 size[2];
    // Length in frames counted from start, with the last one included: start 4 with dur 12 runs
    // for t = 4 to 16.
    s16 dur;
    s16 start;
    s8 active;
};
// The six tables are three parts for each of two looks: tbl0x for variant 0, tbl1x for any other.
// Timing and sizes match between the two; the cells differ, except for the shared 11.
constexpr Efct07Row tbl00[5] = {
    {11, 0, {0, 0}, 5, 0, 0}, {12, 1, {0, 0}, 30, 0, 0}, {12, 1, {0, 0}, 10, 0, 0},
    {12, 1, {0, 0}, 10, 0, 0}, {12, 1, {0, 0}, 10, 0, 0},
};
constexpr Efct07Row tbl01[5] = {
    {13, 2, {1, 0.5f}, 12, 4, 0}, {13, 2, {1, 0.5f}, 12, 6, 0}, {13, 2, {1, 0.5f}, 12, 8, 0},
    {13, 2, {1, 0.5f}, 12, 10, 0}, {13, 2, {1, 0.5f}, 12, 12, 0},
};
constexpr Efct07Row tbl02[5] = {
    {14, 3, {0.3f, 0.3f}, 10, 1, 0}, {14, 3, {0.3f, 0.3f}, 10, 2, 0}, {14, 3, {0.3f, 0.3f}, 10, 3, 0},
    {14, 3, {0.3f, 0.3f}, 10, 6, 0}, {14, 3, {0.3f, 0.3f}, 10, 8, 0},
};
constexpr Efct07Row tbl10[5] = {
    {11, 0, {0, 0}, 5, 0, 0}, {15, 1, {0, 0}, 30, 0, 0}, {15, 1, {0, 0}, 10, 0, 0},
    {15, 1, {0, 0}, 10, 0, 0}, {15, 1, {0, 0}, 10, 0, 0},
};
constexpr Efct07Row tbl11[5] = {
    {16, 2, {1, 0.5f}, 12, 4, 0}, {16, 2, {1, 0.5f}, 12, 6, 0}, {16, 2, {1, 0.5f}, 12, 8, 0},
    {16, 2, {1, 0.5f}, 12, 10, 0}, {16, 2, {1, 0.5f}, 12, 12, 0},
};
constexpr Efct07Row tbl12[5] = {
    {17, 3, {0.3f, 0.3f}, 10, 1, 0}, {17, 3, {0.3f, 0.3f}, 10, 2, 0}, {17, 3, {0.3f, 0.3f}, 10, 3, 0},
    {17, 3, {0.3f, 0.3f}, 10, 6, 0}, {17, 3, {0.3f, 0.3f}, 10, 8, 0},
};
constexpr const Efct07Row* tbl_add[6] = {tbl00, tbl01, tbl02, tbl10, tbl11, tbl12};
// Row by w->type % 3, column by particle. Row 0 adds no turn, so those five sprites lie on one
// another; the other rows fan the rays out around the hit point.
constexpr s32 ang_tbl[3][5] = {
    {0, 0, 0, 0, 0},
    {0, 0x271c, 0x5c71, -0x5555, -0x31c7},
    {0, 0x42d8, 0x5bbb, -0x58e3, -0x238e},
};
constexpr f32 efct07_size[7][4] = {{2, 2, 0, 1}, {6, 6, 0, 1}, {4, 4, 0, 1},     {4.2f, 9.8f, 0, 1},
                                   {6, 6, 0, 1}, {4, 4, 0, 1}, {4.2f, 9.8f, 0, 1}};
// The pivot decides how a sprite grows: cell 12 has 3, 3 in a 6 by 6 quad and swells about its
// middle, while cell 13 has 2, 4 in a 4 by 4 quad, on the edge, so its height stretches away from
// the hit point.
constexpr f32 efct07_center[7][4] = {{1, 1, 0, 1}, {3, 3, 0, 1}, {2, 4, 0, 1},     {2.1f, 9.8f, 0, 1},
                                     {3, 3, 0, 1}, {2, 4, 0, 1}, {2.1f, 9.8f, 0, 1}};
constexpr u16 efct07_uv[7][4] = {{1, 65, 62, 126},    {97, 129, 126, 158}, {129, 161, 142, 190},
                                 {161, 161, 174, 190}, {97, 161, 126, 190}, {145, 161, 158, 190},
                                 {177, 161, 190, 190}};

// The frame t = 0 keeps the table size. Then the size goes from 0 to 4 over t = 1 and 2, and to
// 8.5 by t = 5, where dur ends it.
void efct07_r0(ObjWork* w, Efct07Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    const f32 d = t < 3 ? 2.0f : 1.5f;
    f->size[i][0] += d;
    f->size[i][1] += d;
    if (t >= 5) f->alpha[i] -= 0.2f;
}
// The steps are fitted to dur 30: four of 0.25 reach 1, eleven more reach 1.2, and fifteen of
// -0.08 bring the size back to 0 on the last frame, t = 30. The particles with dur 10 leave while
// still near 1.1.
void efct07_r1(ObjWork* w, Efct07Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    const f32 d = t < 5 ? 0.25f : t < 16 ? 0.2f / 11.0f : -0.08f;
    f->size[i][0] += d;
    f->size[i][1] += d;
}
void efct07_r2(ObjWork* w, Efct07Work* f, s32 i) {
    const s32 t = w->timer[0], s = f->start[i];
    if (t == s) return;
    // Counted from the particle's own start s, since the rays come out one after another. From 1
    // by 0.5 the ray is 1.1 by 2 at s + 2 and 1.1 by 2.5 at s + 5.
    if (t <= s + 2) {
        f->size[i][0] += 0.05f;
        f->size[i][1] += 0.75f;
    } else if (t <= s + 5) {
        f->size[i][1] += 1.0f / 6.0f;
    } else {
        f->size[i][0] -= 0.2f;
        f->size[i][1] -= 5.0f / 6.0f;
    }
}
// Ten steps after s: 0.3 by 0.3 grows to 1.5 by 1 in four, then to 2.5 by 1.5 in six, and those
// six also take the alpha from 1 to 0. Changing dur in the tables means refitting these steps.
void efct07_r3(ObjWork* w, Efct07Work* f, s32 i) {
    const s32 t = w->timer[0], s = f->start[i];
    if (t == s) return;
    if (t <= s + 4) {
        f->size[i][0] += 0.3f;
        f->size[i][1] += 0.175f;
    } else {
        f->size[i][0] += 1.0f / 6.0f;
        f->size[i][1] += 1.0f / 12.0f;
        f->alpha[i] -= 1.0f / 6.0f;
    }
}
constexpr void (*efct07_main_tbl[4])(ObjWork*, Efct07Work*, s32) = {efct07_r0, efct07_r1, efct07_r2, efct07_r3};

void beam_mark(const f32* position, const f32* direction, s32 variant, f32 scale) {
    // Room for the three works is asked for first, so that a mark does not normally appear with a
    // part left out.
    if (!efct_free_ok(0, 3)) return;
    for (s32 sub = 0; sub < 3; sub++) {
        ObjWork* w = efct_take(kEfct07, u8(sub), efct07_move, efct07_trans);
        if (!w) continue;
        Efct07Work* f = family_of<Efct07Work>(w);
        copy_point(w->pos, position);
        w->scale[0] = w->scale[1] = w->scale[2] = scale;
        // Copies four floats, so direction must point at four and may not be null.
        std::memcpy(f->dir, direction, sizeof f->dir);
        f->variant = s8(variant);
    }
}

// ---- blast hit mark (0x08) ------------------------------------------------------------------

struct Efct08Work {
    f32 dir[4];
    f32 scale[3][4];
    f32 alpha[3];
    s16 life[3];
    u8 cell[3];
    s8 active[3];
};
static_assert(sizeof(Efct08Work) <= kObjFamilySize);

struct Efct08Row {
    u8 cell;
    f32 scale[3];
    s16 life;
};
constexpr Efct08Row efct08_tbl[3] = {{98, {1, 1, 1}, 2}, {99, {2, 2, 2}, 4}, {100, {1, 1, 1}, 5}};
// The second sprite starts hidden; efct08_main turns it on when its life reaches 3, which is on
// the first step.
constexpr s8 efct08_active[3] = {1, 0, 1};
constexpr f32 pos_off_tbl[3] = {0.1f, 0.0f, -0.1f};
constexpr f32 efct08_size[3][4] = {{5, 5, 0, 1}, {5, 5, 0, 1}, {7.5f, 7.5f, 0, 1}};
constexpr f32 efct08_center[3][4] = {{2.5f, 2.5f, 0, 1}, {2.5f, 2.5f, 0, 1}, {3.75f, 3.75f, 0, 1}};
constexpr u16 efct08_uv[3][4] = {{1, 65, 62, 126}, {33, 129, 94, 190}, {193, 1, 254, 62}};

// The life step of the blast and explosion marks: life - 1, and when it was
// 0 before, the particle goes out. Returns 1 when it went out now.
bool life_step(s16& life, s8& active) {
    // Life 2 goes 1, 0, -1, and the particle goes out on the third step. Below 0 the count keeps
    // falling without another trigger, so a routine can go on calling this for a particle that is
    // out.
    if (life-- != 0) return false;
    active = 0;
    return true;
}

// ---- explosion hit mark (0x13) ---------------------------------------------------------------

struct Efct13Work {
    f32 dir[4];
    f32 offset[3][4];
    f32 size[3][2];
    f32 alpha[3];
    s16 life[3];
    s16 delay[3];
    u8 cell[3];
    s8 routine[3];
    s8 active[3];
    u8 _pad;
    s32 turn[3];
};
static_assert(sizeof(Efct13Work) <= kObjFamilySize);

struct Efct13Row {
    u8 cell;
    s8 routine;
    f32 alpha;
    f32 size[2];
    f32 offset[3];
    s16 life;
    s16 delay;
    s8 active;
};
// The third row outlives the others, so its 120 decides how long the mark lasts; it starts at
// alpha 0 and is faded in by its routine.
constexpr Efct13Row efct13_tbl[3] = {
    {6, 0, 1, {0.2f, 0.2f}, {0, 0, 0.6f}, 10, 0, 1},
    {76, 1, 1, {1, 1}, {0, 0, 0}, 32, 0, 1},
    {9, 2, 0, {1, 1}, {0, 0, 0}, 120, 0, 1},
};
constexpr s32 efct13_ang_tbl[3] = {0, 0, 0};
constexpr f32 efct13_size[3][4] = {{5, 5, 0, 1}, {7, 7, 0, 1}, {6, 6, 0, 1}};
constexpr f32 efct13_center[3][4] = {{2.5f, 2.5f, 0, 1}, {3.5f, 3.5f, 0, 1}, {3, 3, 0, 1}};
constexpr u16 efct13_uv0[4] = {65, 65, 126, 126};
constexpr u16 efct13_uv2[4] = {97, 129, 157, 189};
// The fireball flipbook: square n of a 4 x 4 grid of 64 x 64 squares, row by
// row from the top left, inside a border of one texel.
struct FireballSquares {
    u16 uv[16][4];
    constexpr FireballSquares() : uv() {
        for (int n = 0; n < 16; n++) {
            // Square 5 is column 1, row 1: origin 64, 64, and with the border cut off 65, 65 to
            // 126, 126.
            const u16 u = u16(64 * (n % 4)), v = u16(64 * (n / 4));
            uv[n][0] = u16(u + 1);
            uv[n][1] = u16(v + 1);
            uv[n][2] = u16(u + 62);
            uv[n][3] = u16(v + 62);
        }
    }
};
constexpr FireballSquares efct13_uv1;

// Life is lowered first, so the tests see 9 on the first step. Two steps of 0.9 take the size from
// 0.2 to 2, and eight of 0.625 take it to 7 at life 0. The five steps with life 4 to 0 bring the
// alpha to 0.
void efct13_r0(Efct13Work* f, s32 i) {
    life_step(f->life[i], f->active[i]);
    const f32 d = f->life[i] >= 8 ? 0.9f : 0.625f;
    f->size[i][0] += d;
    f->size[i][1] += d;
    if (f->life[i] < 5) f->alpha[i] -= 0.2f;
}
void efct13_r1(Efct13Work* f, s32 i) {
    life_step(f->life[i], f->active[i]);
    // The cell moves on at even lives, every second step: 76 becomes 77 at life 30, and 91 is
    // reached at life 2.
    if (f->life[i] % 2 == 0) {
        f->cell[i]++;
        // Holds the last square. efct13_main keeps calling this after the particle is out, while
        // the third one lives on, so without the stop the cell would run past the 16 squares.
        if (f->cell[i] == 92) f->cell[i] = 91;
    }
}
void efct13_r2(Efct13Work* f, s32 i) {
    if (life_step(f->life[i], f->active[i])) return;
    f->size[i][0] += 1.0f / 240.0f;
    f->size[i][1] += 1.0f / 240.0f;
    f->offset[i][1] += 0.075f;
    f->turn[i] += 0x88;
    // Lives 119 to 115 are five steps of 0.2 up from 0. The next line sets exactly 1 to drop the
    // rounding error, and lives 49 to 0 are fifty steps of 0.02 back to 0.
    if (f->life[i] >= 115) f->alpha[i] += 0.2f;
    if (f->life[i] == 115) f->alpha[i] = 1.0f;
    if (f->life[i] < 50) f->alpha[i] -= 0.02f;
}
constexpr void (*efct13_main_tbl[3])(Efct13Work*, s32) = {efct13_r0, efct13_r1, efct13_r2};

void expl_mark(const f32* position, const f32* direction, u8 kind) {
    ObjWork* w = efct_take(kEfct13, 0, efct13_move, efct13_trans);
    if (!w) return;
    copy_point(w->pos, position);
    // Tells efct13_init whether dir was filled: kind 0 needs a direction, as init turns it into
    // the facing angle; kind 1 comes with none, and init leaves dir alone.
    w->param[0] = kind;
    if (direction) std::memcpy(family_of<Efct13Work>(w)->dir, direction, 4 * sizeof(f32));
}

// ---- saber hit mark (0x27) ------------------------------------------------------------------

struct Efct27Work {
    f32 dir[4];
    f32 size[7][2];
    // One turn per ray; particles 0 and 1 have none, so particle i uses ray_turn[i - 2].
    s32 ray_turn[5];
    f32 alpha[7];
    s16 end[7];
    s16 start[7];
    u8 cell[7];
    s8 routine[7];
    s8 active[7];
    s8 attacker;
};
static_assert(sizeof(Efct27Work) <= kObjFamilySize);

struct Efct27Row {
    u8 cell;
    s8 routine;
    f32 size[2];
    // An absolute frame, not a length like dur in the beam mark: start 5 with end 12 runs for t =
    // 5 to 12, eight frames.
    s16 end;
    s16 start;
    s8 active;
};
constexpr Efct27Row efct27_tbl0[7] = {
    {141, 1, {0, 0}, 15, 0, 0},     {138, 0, {0.5f, 0.5f}, 20, 0, 0}, {140, 2, {1, 0.5f}, 12, 5, 0},
    {140, 2, {1, 0.5f}, 14, 7, 0},  {140, 2, {1, 0.5f}, 16, 9, 0},     {140, 2, {1, 0.5f}, 18, 11, 0},
    {140, 2, {1, 0.5f}, 20, 13, 0},
};
// Same timing and sizes as efct27_tbl0, with each cell raised by 4. Row 1 has to remain the core
// in both, as efct27_trace prints its cell.
constexpr Efct27Row efct27_tbl1[7] = {
    {145, 1, {0, 0}, 15, 0, 0},     {142, 0, {0.5f, 0.5f}, 20, 0, 0}, {144, 2, {1, 0.5f}, 12, 5, 0},
    {144, 2, {1, 0.5f}, 14, 7, 0},  {144, 2, {1, 0.5f}, 16, 9, 0},     {144, 2, {1, 0.5f}, 18, 11, 0},
    {144, 2, {1, 0.5f}, 20, 13, 0},
};
// The core's cell on even and odd frames, by table.
constexpr u8 efct27_mdl_tbl[2][2] = {{138, 139}, {142, 143}};
// The row is cell - 138. Rows 1 and 5, for cells 139 and 143, are 0 by 0, so the core gets an
// empty quad on odd frames and blinks.
constexpr f32 efct27_size[8][4] = {{5, 5, 0, 1}, {0, 0, 0, 1}, {5, 5.5f, 0, 1}, {6, 6, 0, 1},
                                   {5, 5, 0, 1}, {0, 0, 0, 1}, {5, 5.5f, 0, 1}, {6, 6, 0, 1}};
constexpr f32 efct27_center[8][4] = {{2.5f, 2.5f, 0, 1}, {0, 0, 0, 1}, {2.5f, 5.5f, 0, 1}, {3, 3, 0, 1},
                                     {2.5f, 2.5f, 0, 1}, {0, 0, 0, 1}, {2.5f, 5.5f, 0, 1}, {3, 3, 0, 1}};
constexpr u16 efct27_uv[8][4] = {{33, 193, 62, 222}, {0, 0, 0, 0}, {65, 193, 94, 254}, {1, 193, 30, 222},
                                 {33, 225, 62, 254}, {0, 0, 0, 0}, {97, 193, 126, 254}, {1, 225, 30, 254}};

// A type not listed takes the second table. efct27_init and efct27_r0 both ask here, so that the
// first cell and the later ones come from the same set.
bool first_saber_table(s32 type) { return type == 0 || type == 1 || type == 2 || type == 0x11 || type == 0x13 || type == 0x14; }

void efct27_r0(ObjWork* w, Efct27Work* f, s32 i) {
    const s32 t = w->timer[0];
    f->cell[i] = efct27_mdl_tbl[first_saber_table(f->attacker) ? 0 : 1][t & 1];
    if (t == 0) return;
    // From 0.5: three steps to 1.5, seven to 1.675, then ten down to 0.475 at the end frame, 20.
    const f32 d = t < 4 ? 1.0f / 3.0f : t < 11 ? 0.025f : -0.12f;
    f->size[i][0] += d;
    f->size[i][1] += d;
    if (t >= 12) f->alpha[i] -= 0.125f;
}
void efct27_r1(ObjWork* w, Efct27Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    const f32 d = t < 6 ? 0.16f : 0.04f;
    f->size[i][0] += d;
    f->size[i][1] += d;
    if (t >= 10) f->alpha[i] -= 0.2f;
}
void efct27_r2(ObjWork* w, Efct27Work* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == f->start[i]) return;
    // Each ray has seven steps after its start (end - start is 7 in both tables), which take it
    // from 1 by 0.5 to 1.2 by 2.
    f->size[i][0] += 1.0f / 35.0f;
    f->size[i][1] += 3.0f / 14.0f;
    if (t >= f->start[i] + 4) f->alpha[i] -= 1.0f / 3.0f;
}
constexpr void (*efct27_main_tbl[3])(ObjWork*, Efct27Work*, s32) = {efct27_r0, efct27_r1, efct27_r2};

// ---- beam against beam (0x2a) ----------------------------------------------------------------

struct Efct2aWork {
    f32 size[6][2];
    s32 ray_turn[4];
    f32 alpha[6];
    s16 end[6];
    u8 cell[6];
    s8 active[6];
};
static_assert(sizeof(Efct2aWork) <= kObjFamilySize);

struct Efct2aRow {
    f32 size[2];
    s16 end;
    u8 cell;
};
constexpr Efct2aRow ef2a_tbl[6] = {
    {{1, 1}, 10, 6}, {{0.5f, 0.5f}, 30, 146}, {{1, 1}, 15, 16}, {{1, 1}, 15, 16}, {{1, 1}, 15, 16}, {{1, 1}, 15, 16},
};
constexpr f32 efct2a_size[3][4] = {{5, 5, 0, 1}, {5, 5, 0, 1}, {6, 4, 0, 1}};
constexpr f32 efct2a_center[3][4] = {{2.5f, 2.5f, 0, 1}, {2.5f, 2.5f, 0, 1}, {3, 4, 0, 1}};
constexpr u16 efct2a_uv[3][4] = {{193, 193, 254, 254}, {193, 1, 254, 62}, {145, 161, 158, 190}};

void efct2a_a(ObjWork* w, Efct2aWork* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    f->size[i][0] += 0.7f;
    f->size[i][1] += 0.7f;
    if (t >= 5) f->alpha[i] -= 0.2f;
}
void efct2a_b(ObjWork* w, Efct2aWork* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    // From 0.5: three steps to 4, seven more to 5, then twenty down to 1 at t = 30.
    const f32 d = t < 4 ? 7.0f / 6.0f : t < 11 ? 1.0f / 7.0f : -0.2f;
    f->size[i][0] += d;
    f->size[i][1] += d;
    if (t >= 20) f->alpha[i] -= 0.1f;
}
// Meant for particles 2 to 5, as ray_turn[i - 2] would fall before the array for a lower i. Five
// steps lengthen the ray from 1 to 5; ten more bring the height to 6 while the width shrinks from
// 1 to 0 at t = 15, its end frame. Two rays turn one way and two the other.
void efct2a_c(ObjWork* w, Efct2aWork* f, s32 i) {
    const s32 t = w->timer[0];
    if (t == 0) return;
    if (t < 6) {
        f->size[i][1] += 0.8f;
    } else {
        f->size[i][0] -= 0.1f;
        f->size[i][1] += 0.1f;
    }
    f->alpha[i] = 0.5f;
    f->ray_turn[i - 2] += i < 4 ? -0xb6 : 0xb6;
}
// Indexed by particle, not by a routine field, so it must match the row order of ef2a_tbl.
constexpr void (*efct2a_main_tbl[6])(ObjWork*, Efct2aWork*, s32) = {efct2a_a, efct2a_b, efct2a_c,
                                                                     efct2a_c, efct2a_c, efct2a_c};

// Fills the shared DrawParam and draws at once. The sheet and the colour pointer have to be set
// before the call, and the point must hold its value until builder returns. The turn is in the
// units of w->ang.
void draw_sprite(const f32* size, const f32* pivot, const u16* uv, f32 sx, f32 sy, s32 turn, const f32* at,
                 s32 (*builder)(DrawParamRec*)) {
    DrawParamRec& p = DrawParam;
    efct_draw_cell(size, pivot, uv);
    p.scale[0] = sx;
    p.scale[1] = sy;
    p.rotation = efct_radians(turn);
    p.vertices = at;
    builder(&p);
}

}  // namespace

// ---- beam hit mark --------------------------------------------------------------------------

void BeamHitMarkSet(const f32* position, const f32* direction, s32 variant) {
    beam_mark(position, direction, variant, 1.0f);
}
void BeamHitMarkSet2(const f32* position, const f32* direction, s32 variant) {
    beam_mark(position, direction, variant, 0.3f);
}

void efct07_init(ObjWork* w) {
    Efct07Work* f = family_of<Efct07Work>(w);
    w->phase++;
    const Efct07Row* rows = tbl_add[(f->variant == 0 ? 0 : 3) + w->type % 3];
    for (s32 i = 0; i < 5; i++) {
        f->alpha[i] = 1.0f;
        f->cell[i] = rows[i].cell;
        f->routine[i] = rows[i].routine;
        f->size[i][0] = rows[i].size[0];
        f->size[i][1] = rows[i].size[1];
        f->dur[i] = rows[i].dur;
        f->start[i] = rows[i].start;
        f->active[i] = rows[i].active;
    }
    // Picked separately in each of the three works, so glow and rays do not share a turn: one of
    // 16 steps, 0 to 0xf000.
    w->ang[2] = s32(Random() & 15) * 0x1000;
    efct07_main(w);
}

void efct07_main(ObjWork* w) {
    Efct07Work* f = family_of<Efct07Work>(w);
    // In part 1 the last ray (start 12, dur 12) is out at t = 25, and that work ends then, apart
    // from the other two works of the mark.
    const bool done = run_timed(
        w, 5, f->start, f->active, [f](s32 i, s32 t) { return f->start[i] + f->dur[i] < t; },
        [w, f](s32 i) { efct07_main_tbl[f->routine[i] & 3](w, f, i); });
    efct_main_end(w, done);
}

void efct07_trans(ObjWork* w) {
    Efct07Work* f = family_of<Efct07Work>(w);
    u32& colour = mark_draw_begin();
    const f32* at = sprite_at(w->pos);
    for (s32 i = 0; i < 5; i++) {
        if (!f->active[i]) continue;
        const s32 c = f->cell[i] - 11;
        if (c < 0 || c >= 7) continue;
        set_alpha(colour, f->alpha[i]);
        draw_sprite(efct07_size[c], efct07_center[c], efct07_uv[c], w->scale[0] * f->size[i][0],
                    w->scale[1] * f->size[i][1], w->ang[2] + ang_tbl[w->type % 3][i], at, DrawSprite3D);
    }
}

// ---- blast hit mark -------------------------------------------------------------------------

void BomHitMarkSet(const f32* position, const f32* direction) {
    ObjWork* w = efct_take(kEfct08, 0, efct08_move, efct08_trans);
    if (!w) return;
    copy_point(w->pos, position);
    std::memcpy(family_of<Efct08Work>(w)->dir, direction, 4 * sizeof(f32));
}

void efct08_init(ObjWork* w) {
    Efct08Work* f = family_of<Efct08Work>(w);
    w->phase++;
    for (s32 i = 0; i < 3; i++) {
        f->cell[i] = efct08_tbl[i].cell;
        for (s32 k = 0; k < 3; k++) f->scale[i][k] = efct08_tbl[i].scale[k];
        f->life[i] = efct08_tbl[i].life;
        f->active[i] = efct08_active[i];
        f->alpha[i] = 1.0f;
    }
    w->ang[1] = facing_of(f->dir);
    w->ang[2] = s32(Random() & 15) * 0x1000;
    // Wraps to 16 bits: an angle of 0x1000 less 0x4000 becomes 0xd000 instead of a negative value.
    const s32 heading = (w->ang[1] - 0x4000) & 0xffff;
    HibanaSet(w->pos, &heading, 0, 0);
    w->trans_req = 1;
}

void efct08_main(ObjWork* w) {
    Efct08Work* f = family_of<Efct08Work>(w);
    life_step(f->life[0], f->active[0]);
    f->scale[0][0] -= 0.1f;
    f->scale[0][1] -= 0.1f;
    life_step(f->life[1], f->active[1]);
    // Life 4 drops to 3 on the first step, and the sprite appears at scale 2 with alpha 1. Lives
    // 2, 1 and 0 take it to scale 3 and alpha 0, and the fifth step puts it out.
    if (f->life[1] == 3) f->active[1] = 1;
    if (f->life[1] < 3) {
        f->scale[1][0] += 1.0f / 3.0f;
        f->scale[1][1] += 1.0f / 3.0f;
        f->alpha[1] -= 1.0f / 3.0f;
    }
    life_step(f->life[2], f->active[2]);
    f->scale[2][0] -= 0.04f;
    f->scale[2][1] -= 0.04f;
    if (f->life[2] < 3) f->alpha[2] -= 0.5f;
    efct_main_end(w, !f->active[0] && !f->active[1] && !f->active[2]);
}

void efct08_trans(ObjWork* w) {
    Efct08Work* f = family_of<Efct08Work>(w);
    u32& colour = mark_draw_begin();
    for (s32 i = 0; i < 3; i++) {
        if (!f->active[i]) continue;
        const s32 c = f->cell[i] - 98;
        if (c < 0 || c >= 3) continue;
        set_alpha(colour, f->alpha[i]);
        draw_sprite(efct08_size[c], efct08_center[c], efct08_uv[c], f->scale[i][0], f->scale[i][1], w->ang[2],
                    sprite_at(w->pos, 0, 0, pos_off_tbl[i]), f->cell[i] == 100 ? DrawSprite3Dx4 : DrawSprite3D);
    }
}

// ---- explosion hit mark ---------------------------------------------------------------------

void ExplHitMarkSet(const f32* position, const f32* direction) { expl_mark(position, direction, 0); }
void ExplHitMarkSet2(const f32* position) { expl_mark(position, nullptr, 1); }

void efct13_init(ObjWork* w) {
    Efct13Work* f = family_of<Efct13Work>(w);
    w->phase++;
    for (s32 i = 0; i < 3; i++) {
        const Efct13Row& r = efct13_tbl[i];
        f->cell[i] = r.cell;
        f->routine[i] = r.routine;
        f->alpha[i] = r.alpha;
        f->size[i][0] = r.size[0];
        f->size[i][1] = r.size[1];
        for (s32 k = 0; k < 3; k++) f->offset[i][k] = r.offset[k];
        f->offset[i][3] = 0.0f;
        f->life[i] = r.life;
        f->delay[i] = r.delay;
        f->active[i] = r.active;
        f->turn[i] = efct13_ang_tbl[i];
    }
    w->ang[2] = s32(Random() & 0xff) * 0x100;
    if (w->param[0] == 0) {
        w->ang[1] = facing_of(f->dir);
        HahenSet(w->pos, (w->ang[1] + 0x4000) & 0xffff, 0);
    }
}

void efct13_main(ObjWork* w) {
    Efct13Work* f = family_of<Efct13Work>(w);
    s32 done = 0;
    for (s32 i = 0; i < 3; i++) {
        if (f->delay[i] == 0) efct13_main_tbl[f->routine[i] % 3](f, i);
        else if (--f->delay[i] == 0) f->active[i] = 1;
        // A particle waiting on its delay with active 0 counts as out here, unlike in run_timed,
        // so such a row relies on another particle still being active.
        done += !f->active[i];
    }
    efct_main_end(w, done == 3);
}

void efct13_trans(ObjWork* w) {
    Efct13Work* f = family_of<Efct13Work>(w);
    DrawParamRec& p = DrawParam;
    static u32 colour;
    static f32 fog[4];
    for (s32 i = 0; i < 3; i++) {
        if (!f->active[i]) continue;
        const u8 cell = f->cell[i];
        const f32* at = sprite_at(w->mtx[3], f->offset[i][0], f->offset[i][1], f->offset[i][2]);
        const s32 turn = f->turn[i] + w->ang[2];
        p.colours = &colour;
        colour = mark_col;
        set_alpha(colour, f->alpha[i]);
        if (cell == 6) {
            // Each kind of cell passes its own arguments here, so the set-up is made per particle
            // and not once before the loop.
            efct_draw_begin(2, 2);
            draw_sprite(efct13_size[0], efct13_center[0], efct13_uv0, f->size[i][0], f->size[i][1], turn, at,
                        DrawSprite3Dx4);
        } else if (cell >= 76 && cell <= 91) {
            efct_draw_begin(1, 2);
            draw_sprite(efct13_size[1], efct13_center[1], efct13_uv1.uv[cell - 76], f->size[i][0], f->size[i][1],
                        turn, at, DrawSprite3D);
        } else if (cell == 9) {
            efct_draw_begin(0, 1);
            // The tint is dimmed along with the alpha: 32 per channel at alpha 1, 16 at 0.5. An
            // alpha below 0 is taken as 0, as the cast and mask would otherwise turn it into a
            // bright value.
            const u32 grey = u32(s32(32.0f * (f->alpha[i] > 0.0f ? f->alpha[i] : 0.0f))) & 0xff;
            colour = grey | grey << 8 | grey << 16 | u32(efct_alpha(f->alpha[i])) << 24;
            // The fog point gets a copy of its own, since the next sprite_at call overwrites the
            // buffer behind at while DrawParam keeps the pointer.
            std::memcpy(fog, at, sizeof fog);
            p.fog_point = fog;
            draw_sprite(efct13_size[2], efct13_center[2], efct13_uv2, f->size[i][0], f->size[i][1], turn, at,
                        DrawSprite3D);
        }
    }
}

// ---- saber hit mark -------------------------------------------------------------------------

void SabelHitMarkSet(const f32* position, const f32* direction, s32 unit_type) {
    ObjWork* w = efct_take(kEfct27, 0, efct27_move, efct27_trans);
    if (!w) return;
    Efct27Work* f = family_of<Efct27Work>(w);
    copy_point(w->pos, position);
    std::memcpy(f->dir, direction, sizeof f->dir);
    f->attacker = s8(unit_type);
}

void efct27_init(ObjWork* w) {
    Efct27Work* f = family_of<Efct27Work>(w);
    w->phase++;
    const Efct27Row* rows = first_saber_table(f->attacker) ? efct27_tbl0 : efct27_tbl1;
    for (s32 i = 0; i < 7; i++) {
        f->alpha[i] = 1.0f;
        f->cell[i] = rows[i].cell;
        f->routine[i] = rows[i].routine;
        f->size[i][0] = rows[i].size[0];
        f->size[i][1] = rows[i].size[1];
        f->end[i] = rows[i].end;
        f->start[i] = rows[i].start;
        f->active[i] = rows[i].active;
    }
    for (s32& r : f->ray_turn) r = s32(Random() & 0xff) * 0x100;
    w->ang[2] = s32(Random() & 0xff) * 0x100;
    w->ang[1] = facing_of(f->dir);
    HahenSet(w->pos, (w->ang[1] - 0x4000) & 0xffff, 0);
    efct27_main(w);
}

void efct27_main(ObjWork* w) {
    Efct27Work* f = family_of<Efct27Work>(w);
    const bool done = run_timed(
        w, 7, f->start, f->active, [f](s32 i, s32 t) { return f->end[i] < t; },
        [w, f](s32 i) { efct27_main_tbl[f->routine[i] % 3](w, f, i); });
    efct_main_end(w, done);
}

void efct27_trans(ObjWork* w) {
    Efct27Work* f = family_of<Efct27Work>(w);
    u32& colour = mark_draw_begin();
    const f32* at = sprite_at(w->pos);
    for (s32 i = 0; i < 7; i++) {
        if (!f->active[i]) continue;
        const s32 c = f->cell[i] - 138;
        if (c < 0 || c >= 8) continue;
        set_alpha(colour, f->alpha[i]);
        const s32 turn = w->ang[2] + (i >= 2 ? f->ray_turn[i - 2] : 0);
        draw_sprite(efct27_size[c], efct27_center[c], efct27_uv[c], f->size[i][0], f->size[i][1], turn, at,
                    DrawSprite3D);
    }
}

// ---- beam against beam ----------------------------------------------------------------------

void BeamHitToHitSet(const f32* position) {
    ObjWork* w = efct_take(kEfct2a, 0, efct2a_move, efct2a_trans);
    if (!w) return;
    copy_point(w->pos, position);
}

void efct2a_init(ObjWork* w) {
    Efct2aWork* f = family_of<Efct2aWork>(w);
    w->phase++;
    w->timer[0] = 0;
    for (s32 i = 0; i < 6; i++) {
        f->alpha[i] = 1.0f;
        f->active[i] = 1;
        f->size[i][0] = ef2a_tbl[i].size[0];
        f->size[i][1] = ef2a_tbl[i].size[1];
        f->end[i] = ef2a_tbl[i].end;
        f->cell[i] = ef2a_tbl[i].cell;
    }
    for (s32& r : f->ray_turn) r = s32(Random() & 0xff) * 0x100;
    HibanaSet(w->pos, nullptr, 1, 2);
    efct2a_main(w);
}

void efct2a_main(ObjWork* w) {
    Efct2aWork* f = family_of<Efct2aWork>(w);
    const s32 t = w->timer[0];
    s32 done = 0;
    for (s32 i = 0; i < 6; i++) {
        // The end frame is included: the rays with end 15 still step at t = 15 and are out at 16.
        // The second particle, with end 30, holds the work until t = 31.
        if (f->end[i] < t) f->active[i] = 0;
        else efct2a_main_tbl[i](w, f, i);
        done += !f->active[i];
    }
    w->timer[0]++;
    efct_main_end(w, done == 6);
}

void efct2a_trans(ObjWork* w) {
    Efct2aWork* f = family_of<Efct2aWork>(w);
    u32& colour = mark_draw_begin();
    const f32* at = sprite_at(w->pos);
    for (s32 i = 0; i < 6; i++) {
        if (!f->active[i]) continue;
        set_alpha(colour, f->alpha[i]);
        const s32 c = f->cell[i] == 6 ? 0 : f->cell[i] == 146 ? 1 : 2;
        draw_sprite(efct2a_size[c], efct2a_center[c], efct2a_uv[c], f->size[i][0], f->size[i][1],
                    i >= 2 ? f->ray_turn[i - 2] : 0, at, c == 2 ? DrawSprite3D : DrawSprite3Dx4);
    }
}

// ---- phase tables and the trace ----------------------------------------------------------------

namespace {
// The init routines raise the phase by one to reach the second entry, so the order start, step,
// die, erase has to be kept in these five tables.
constexpr ObjFunc efct07_jmp_tbl[4] = {efct07_init, efct07_main, efct_die, efct_erase};
constexpr ObjFunc efct08_jmp_tbl[4] = {efct08_init, efct08_main, efct_die, efct_erase};
constexpr ObjFunc efct13_jmp_tbl[4] = {efct13_init, efct13_main, efct_die, efct_erase};
constexpr ObjFunc efct27_jmp_tbl[4] = {efct27_init, efct27_main, efct_die, efct_erase};
constexpr ObjFunc efct2a_jmp_tbl[4] = {efct2a_init, efct2a_main, efct_die, efct_erase};
}  // namespace

void efct07_move(ObjWork* w) { efct_phase(w, efct07_jmp_tbl); }
void efct08_move(ObjWork* w) { efct_phase(w, efct08_jmp_tbl); }
void efct13_move(ObjWork* w) { efct_phase(w, efct13_jmp_tbl); }
void efct27_move(ObjWork* w) { efct_phase(w, efct27_jmp_tbl); }
void efct2a_move(ObjWork* w) { efct_phase(w, efct2a_jmp_tbl); }

void efct07_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct07Work* f = family_of<Efct07Work>(w);
    efct_trace_particles(out, n, f->alpha, f->active, 5);
}
void efct08_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct08Work* f = family_of<Efct08Work>(w);
    efct_trace_particles(out, n, f->alpha, f->active, 3);
}
void efct13_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct13Work* f = family_of<Efct13Work>(w);
    efct_trace_particles(out, n, f->alpha, f->active, 3);
    // The text is appended to what efct_trace_particles wrote, so out must hold a terminated
    // string shorter than n by then. Particle 1 is the flipbook, the one whose cell changes.
    const std::size_t at = std::strlen(out);
    std::snprintf(out + at, n - at, " cell %u", f->cell[1]);
}
void efct27_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct27Work* f = family_of<Efct27Work>(w);
    efct_trace_particles(out, n, f->alpha, f->active, 7);
    const std::size_t at = std::strlen(out);
    std::snprintf(out + at, n - at, " core %u", f->cell[1]);
}
void efct2a_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct2aWork* f = family_of<Efct2aWork>(w);
    efct_trace_particles(out, n, f->alpha, f->active, 6);
}
