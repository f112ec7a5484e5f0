// What a unit does to the water (the surface is the plane y = 0): bubbles
// rising from a submerged unit (0x1f), the splash-up of a unit leaving the
// water (0x20), the splash-down of a unit plunging in (0x23, always with a
// splash-up), the crown and rings around a unit moving through deep water off
// the ground (0x22) and the rings around a wading unit (0x29). The first three
// run their particles on a frame schedule; the last two follow their owner
// while its water-contact latch holds.
#include <cstdio>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_strips.h"
#include "world/work.h"

namespace {

// The hidden flag is read only when the owner's pool is -1, because only then is the owner a unit
// record and the cast valid. With no owner, or with an owner from another pool, the effect counts
// as not hidden.
bool owner_hidden(const ObjWork* w) {
    return w->owner && w->owner->pool == -1 && reinterpret_cast<const PlWork*>(w->owner)->hidden;
}
// Fade 1.0 gives 0x80808080 and 0.5 gives 0x40808080. Truncation toward zero absorbs a tiny
// negative rounding error, but the mask wraps larger ones: a fade of -0.1 becomes -12 and then
// alpha 0xf4, which is nearly opaque.
u32 alpha_colour(f32 fade) {
    const f32 a = 128.0f * fade;
    return 0x00808080u | (u32(s32(a)) & 0xff) << 24;
}

// ---- frame-scheduled particles -----------------------------------------------------------------------

struct Sched {
    u8 cell;
    s8 visible;
    f32 w, h, lift;
    // Both are frame numbers on the effect's own timer, not durations. The particle appears on
    // frame start and is still drawn on frame end; it is hidden on the frame after that.
    s16 end, start;
};

// Growth of one frame-scheduled particle: width, height and lift added per
// frame while t lies in a range (ranges given by their first frame, in order).
struct Growth {
    s16 from;
    f32 dw, dh, dlift;
    s16 lift_until;   // the lift step applies while t < this (0: always)
};
struct SchedRoute {
    // Only the first n entries are read. They must be in ascending order of their first frame,
    // since the last one that has begun is used.
    Growth g[3];
    s32 n;
    // The fade is subtracted on each frame from fade_from on, so the tables pair the two with the
    // particle's end: frames 31 to 40 at 0.1 make ten steps, which take the fade from 1 to 0 on
    // the last visible frame.
    s16 fade_from;
    f32 fade;
};

template <int N>
struct SchedWork {
    f32 size[N][2];
    f32 lift[N];
    f32 fade[N];
    s16 end[N];
    s16 start[N];
    u8 cell[N];
    s8 visible[N];
};

template <int N>
void sched_load(SchedWork<N>* f, const Sched (&tbl)[N]) {
    // Everything is copied because the steps change sizes, lift, fade and visibility in place,
    // while the tables are shared constants. The fade has no table column and starts full.
    for (int i = 0; i < N; i++) {
        f->size[i][0] = tbl[i].w;
        f->size[i][1] = tbl[i].h;
        f->lift[i] = tbl[i].lift;
        f->fade[i] = 1.0f;
        f->end[i] = tbl[i].end;
        f->start[i] = tbl[i].start;
        f->cell[i] = tbl[i].cell;
        f->visible[i] = tbl[i].visible;
    }
}

// One particle routine: 1 when it was updated (its start has come).
template <int N>
bool sched_step(SchedWork<N>* f, s32 i, s32 t, const SchedRoute& r) {
    // A particle that has not started reports false, so sched_main does not mistake its hidden
    // state for a finished one.
    if (f->start[i] > t) return false;
    // On its first frame the particle is shown at its table size. Growth begins one frame later,
    // which is why the first range of a route starts at start + 1.
    if (t == f->start[i]) {
        f->visible[i] = 1;
        return true;
    }
    // Hiding does not stop the updates. A finished particle keeps returning true while hidden, so
    // it is counted again on every later frame until the slowest one has ended too.
    if (f->end[i] < t) f->visible[i] = 0;
    const Growth* g = nullptr;
    // The last range whose first frame has come wins. For the first splash-up particle, frame 5
    // uses the range from 1 and frame 6 the range from 6. Before the first range nothing grows.
    for (s32 k = 0; k < r.n; k++)
        if (t >= r.g[k].from) g = &r.g[k];
    if (g) {
        f->size[i][0] += g->dw;
        f->size[i][1] += g->dh;
        if (g->lift_until == 0 || t < g->lift_until) f->lift[i] += g->dlift;
    }
    if (t >= r.fade_from) f->fade[i] -= r.fade;
    return true;
}

template <int N>
void sched_main(ObjWork* w, SchedWork<N>* f, const SchedRoute (&routes)[N], bool hide_test) {
    // The timer is read before it is advanced, so the call made from an init function runs frame 0
    // and the particles that start at 0 are shown at once.
    const s32 t = w->timer[0];
    s32 finished = 0;
    for (s32 i = 0; i < N; i++)
        if (sched_step(f, i, t, routes[i]) && !f->visible[i]) finished++;
    w->timer[0]++;
    // All N must be hidden after their start in the same frame. In the splash-up the latest end is
    // 59, so the phase moves on at frame 60.
    if (finished == N) w->phase++;
    efct_translate_mtx(w, w->pos);
    if (!hide_test || !owner_hidden(w)) w->trans_req = 1;
}

void sprite_at(const f32* size, const f32* pivot, const u16* uv, f32 x, f32 y, f32 z, f32 sx, f32 sy, f32 rot,
               u32* colour) {
    // DrawParam receives pointers to the position, so it needs storage that outlives this call.
    // The eight slots are used in turn and the ninth call reuses the first; an effect here draws
    // at most four sprites in one pass.
    static f32 at[8][4];
    static int k = 0;
    f32* p = at[k++ & 7];
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = 1.0f;
    DrawParamRec& d = DrawParam;
    efct_draw_cell(size, pivot, uv);
    d.vertices = p;
    d.fog_point = p;
    d.scale[0] = sx;
    d.scale[1] = sy;
    d.rotation = rot;
    d.orientation = 0;
    d.colours = colour;
    DrawSprite3D(&d);
}

// A flat square in the X-Z plane: world matrix x (0, lift, 0) x scale (w, 1, h) [x an eighth turn].
void flat_square(const ObjWork* w, const u16* uv, f32 lift, f32 sw, f32 sh, bool eighth, u32* colour) {
    // The pivot is half the size, which centres the square on its position. A scale of 1 therefore
    // covers 8 units, 4 to each side.
    static constexpr f32 size[2] = {8, 8}, pivot[2] = {4, 4};
    static f32 m[4][4], fog[4];
    // This matrix is the translation that the main step built from w->pos, so the main step must
    // have run before the effect is drawn.
    gLoadMatrix(w->mtx);
    gTranslate(0.0f, lift, 0.0f);
    gScale(sw, 1.0f, sh);
    if (eighth) gRotateAY(0x2000);
    gGetMatrix(m);
    // The fog point is the square's world position, taken from the translation row of the finished
    // matrix, with w forced to 1.
    std::memcpy(fog, m[3], sizeof fog);
    fog[3] = 1.0f;
    DrawParamRec& d = DrawParam;
    efct_draw_cell(size, pivot, uv);
    d.matrix = m;
    d.fog_point = fog;
    d.orientation = 2;
    d.scale[0] = d.scale[1] = 1.0f;
    d.colours = colour;
    DrawRectangle3Dx4(&d);
}

// ---- bubbles 0x1f --------------------------------------------------------------------------------------

using Efct1fWork = SchedWork<3>;
// The particle state lives in the fixed-size family area of the object record, so a larger
// particle count has to fit that limit.
static_assert(sizeof(Efct1fWork) + 3 * 2 * sizeof(f32) <= kObjFamilySize);
// The bubbles keep their rise in `lift`; x of the offset stays 0.
constexpr Sched dt_tbl0[3] = {{0, 1, 0.5f, 0.5f, 0, 120, 0}, {1, 0, 0.5f, 0.5f, 0, 140, 20}, {2, 0, 0.5f, 0.5f, 0, 160, 40}};
constexpr Sched dt_tbl1[3] = {{3, 1, 0.5f, 0.5f, 0, 120, 0}, {4, 0, 0.5f, 0.5f, 0, 140, 20}, {5, 0, 0.5f, 0.5f, 0, 160, 40}};
// Rise per frame, by variant and then by bubble. At 0.15 the first bubble climbs 18 units over its
// 120 frames, unless it meets the surface first.
constexpr f32 efct1f_rise[2][3] = {{0.15f, 0.175f, 0.2083333f}, {0.175f, 0.1583333f, 0.1541667f}};
constexpr f32 efct1f_size[6][2] = {{2.5f, 2.5f}, {2.5f, 2.5f}, {1.25f, 1.25f}, {2.5f, 5}, {2.5f, 5}, {1.25f, 1.25f}};
constexpr f32 efct1f_center[6][2] = {{1.25f, 0}, {1.25f, 0}, {0.625f, 0}, {1.25f, 0}, {1.25f, 0}, {0.625f, 0}};
constexpr u16 efct1f_uv[6][4] = {{193, 129, 254, 190}, {1, 193, 62, 222}, {65, 193, 94, 222},
                                 {97, 193, 126, 254},  {129, 193, 158, 254}, {161, 193, 190, 222}};
u32 efc1f_col = 0x80808080u;

void efct1f_main(ObjWork* w) {
    Efct1fWork* f = family_of<Efct1fWork>(w);
    const s32 t = w->timer[0];
    const s32 v = w->param[0] & 1;
    s32 finished = 0;
    for (s32 i = 0; i < 3; i++) {
        // Bubbles that have not started skip the count at the end of the loop; without this the
        // late ones would count as finished.
        if (f->start[i] > t) continue;
        if (t == f->start[i]) {
            f->visible[i] = 1;
        } else {
            if (f->end[i] < t) f->visible[i] = 0;
            // Twenty frames at 0.025 take the scale from 0.5 to 1.0, and the remaining hundred at
            // 0.0025 bring it to 1.25 at the end.
            const f32 g = t < f->start[i] + 21 ? 0.025f : 0.0025f;
            f->size[i][0] += g;
            f->size[i][1] += g;
            if (t >= f->start[i] + 90) f->fade[i] -= 1.0f / 30.0f;
            f->lift[i] += efct1f_rise[v][i];
            // A bubble stops at the surface and stays there until it fades. From a depth of -5, a
            // lift of 5.1 is cut back to 5, so the drawn height is exactly 0.
            if (w->pos[1] + f->lift[i] > 0.0f) f->lift[i] = -w->pos[1];
        }
        if (!f->visible[i]) finished++;
    }
    w->timer[0]++;
    if (finished == 3) w->phase++;
    efct_translate_mtx(w, w->pos);
    if (!owner_hidden(w)) w->trans_req = 1;
}

void efct1f_init(ObjWork* w) {
    Efct1fWork* f = family_of<Efct1fWork>(w);
    // The owner is taken as a unit record without a test, so bubbles may only be attached to
    // units.
    PlWork* u = reinterpret_cast<PlWork*>(w->owner);
    w->phase++;
    w->timer[0] = 0;
    // Type 0 starts at a random part from 1 to 18, redrawn from 1 to 12 when the unit has too few
    // parts for the first pick. Other types use part 1.
    s32 n = 1;
    if (w->type == 0) {
        n = s32(Random() % 18) + 1;
        if (n >= u->part_count) n = s32(Random() % 12) + 1;
    }
    // The part's position is copied once, from the translation row of its matrix. The bubbles then
    // rise from that spot and do not follow the unit.
    std::memcpy(w->pos, u->parts_mtx[n][3], 3 * sizeof(f32));
    w->pos[3] = 1.0f;
    w->param[0] = u8(Random() & 1);
    // One set of bubbles in four makes a sound, and only for the local player's unit. The random
    // number is drawn before the slot is tested, so the sequence advances equally for every slot;
    // swapping the two conditions would change that.
    if ((Random() & 3) == 0 && u->cfg.slot == u8(Sys2->local_slot)) CpSnd_comn_se(w->owner, 0x1b);
    sched_load(f, w->param[0] ? dt_tbl1 : dt_tbl0);
    efct1f_main(w);
}

void efct1f_trans(ObjWork* w) {
    Efct1fWork* f = family_of<Efct1fWork>(w);
    efct_draw_begin(0, 1);
    for (s32 i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        const u8 c = f->cell[i] % 6;
        // The clamp is needed here: fading runs from frame start + 90 to start + 120, which is 31
        // steps of 1/30, and ends at about -0.033. Unclamped, alpha_colour would turn that into
        // 0xfc and the bubble would flash on its last frame.
        efc1f_col = alpha_colour(f->fade[i] > 0.0f ? f->fade[i] : 0.0f);
        sprite_at(efct1f_size[c], efct1f_center[c], efct1f_uv[c], w->pos[0], w->pos[1] + f->lift[i], w->pos[2],
                  f->size[i][0], f->size[i][1], 0.0f, &efc1f_col);
    }
}

// ---- splash-up 0x20 and splash-down 0x23 -------------------------------------------------------------------

using Efct20Work = SchedWork<7>;
using Efct23Work = SchedWork<5>;
// The splash-down state has the same layout with fewer particles, so this check covers it as well.
static_assert(sizeof(Efct20Work) <= kObjFamilySize);

// The order matters: efct20_trans draws the first four entries as upright sprites and the other
// three as flat squares, and entry i is stepped by entry i of efct20_route.
constexpr Sched efct20_dt_tbl[7] = {
    {157, 1, 0.8f, 0, 0, 40, 0},   {157, 0, 0.8f, 0, 0, 45, 5},       {158, 0, 0.8f, 0, 0, 46, 6},
    {158, 0, 0.8f, 0, 0, 52, 12},  {159, 1, 1, 1, 0, 55, 0},          {160, 0, 0.5f, 0.5f, 0.5f, 53, 7},
    {161, 0, 0.5f, 0.5f, 0.5f, 59, 13},
};
// In the first route the height goes from 0 to 3.0 in five frames, to 3.3 in seven more, and then
// falls by 0.1178571 over 28 frames, reaching 0 at frame 40, its end.
constexpr SchedRoute efct20_route[7] = {
    {{{1, 0.14f, 0.6f, 0, 0}, {6, 0.0714286f, 0.0428571f, 0, 0}, {13, 0.0357143f, -0.1178571f, 0, 0}}, 3, 31, 0.1f},
    {{{6, 0.14f, 0.6f, 0, 0}, {11, 0.0714286f, 0.0142857f, 0, 0}, {18, 0.0357143f, -0.0821429f, 0, 0}}, 3, 36, 0.1f},
    {{{7, 0.0571429f, 0.2857143f, 0, 0}, {14, 0.0242424f, 0, -0.2121212f, 0}}, 2, 21, 0.0384615f},
    {{{13, 0.0142857f, 0.2857143f, 0, 0}, {20, 0.0181818f, 0, -0.1515152f, 0}}, 2, 27, 0.0384615f},
    {{{1, 0.1f, 0.1f, 0, 0}, {21, 0.0285714f, 0.0285714f, 0, 0}}, 2, 31, 0.04f},
    {{{8, 0.13f, 0.13f, 0.07f, 0}, {18, 0.0611111f, 0.0611111f, -0.0428571f, 46}}, 2, 36, 0.0555556f},
    {{{14, 0.13f, 0.13f, 0.07f, 0}, {24, 0.0611111f, 0.0611111f, -0.04f, 54}}, 2, 41, 0.0526316f},
};
constexpr Sched efct23_dt_tbl[5] = {
    {159, 1, 1, 1, 0, 60, 0}, {164, 1, 0.9f, 0.6f, 0, 40, 0}, {164, 0, 0.9f, 0.6f, 0, 45, 5},
    {165, 0, 0.8f, 0, 0, 47, 7}, {165, 0, 0.8f, 0, 0, 54, 14},
};
// In the last two routes the lift grows to about 15 and 7 units by the end. efct23_trans subtracts
// it, so those two particles sink.
constexpr SchedRoute efct23_route[5] = {
    {{{1, 0.2f, 0.2f, 0, 0}, {11, 0.02f, 0.02f, 0, 0}}, 2, 36, 0.04f},
    {{{1, 0.12f, 0.48f, 0, 0}, {6, 0.1f, 0.06f, 0, 0}, {11, 0.025f, -0.0825f, 0, 0}}, 3, 31, 0.1f},
    {{{6, 0.12f, 0.48f, 0, 0}, {11, 0.1f, 0.06f, 0, 0}, {16, 0.0333333f, -0.0833333f, 0, 0}}, 3, 36, 0.1f},
    {{{8, 0.0571429f, 0.2857143f, 0, 0}, {15, 0.0030303f, 0.0151515f, 0.4545455f, 0}}, 2, 28, 0.05f},
    {{{15, 0.0285714f, 0.2857143f, 0, 0}, {22, 0.0060606f, 0, 0.2121212f, 0}}, 2, 35, 0.05f},
};
constexpr f32 efct20_size[2][2] = {{5.2f, 7.8f}, {7, 10}};
constexpr f32 efct20_center[2][2] = {{2.6f, 7.65f}, {3.5f, 10}};
constexpr u16 efct20_uv[5][4] = {{1, 129, 30, 190}, {161, 129, 190, 190}, {113, 33, 142, 62}, {113, 33, 142, 62},
                                 {65, 225, 94, 254}};
constexpr f32 efct23_size[3][2] = {{8, 8}, {6, 10}, {10, 25}};
constexpr f32 efct23_center[3][2] = {{4, 4}, {3, 0}, {5, 25}};
constexpr u16 efct23_uv[3][4] = {{113, 33, 142, 62}, {161, 225, 190, 254}, {193, 129, 254, 190}};
u32 efct20_col = 0x80808080u;
u32 efct23_col = 0x80808080u;

bool owner_is_unit_kind(const ObjWork* w) { return w->owner && w->owner->kind <= OBJ_BRONTAR; }

void efct20_main(ObjWork* w) {
    Efct20Work* f = family_of<Efct20Work>(w);
    sched_main(w, f, efct20_route, false);
    // The shared step has already asked for drawing, so the request is withdrawn here. Only owners
    // of a unit kind can hide this splash, unlike the splash-down, where any hidden owner from
    // pool -1 does.
    if (owner_is_unit_kind(w) && owner_hidden(w)) w->trans_req = 0;
}
void efct20_init(ObjWork* w) {
    w->phase++;
    w->timer[0] = 0;
    sched_load(family_of<Efct20Work>(w), efct20_dt_tbl);
    efct20_main(w);
}
void efct20_trans(ObjWork* w) {
    Efct20Work* f = family_of<Efct20Work>(w);
    efct_draw_begin(0, 1);
    DrawParam.depth = 0;
    for (s32 i = 0; i < 7; i++) {
        if (!f->visible[i]) continue;
        efct20_col = alpha_colour(f->fade[i]);
        // Cells 157 to 161 become indices 0 to 4. The sprite tables hold just the first two, which
        // is enough because the upright particles use only 157 and 158.
        const s32 c = f->cell[i] - 157;
        if (i < 4)
            sprite_at(efct20_size[c], efct20_center[c], efct20_uv[c], w->pos[0], w->pos[1] + f->lift[i], w->pos[2],
                      f->size[i][0], f->size[i][1], 0.0f, &efct20_col);
        else flat_square(w, efct20_uv[c], f->lift[i], f->size[i][0], f->size[i][1], f->cell[i] == 160, &efct20_col);
    }
}

void efct23_main(ObjWork* w) { sched_main(w, family_of<Efct23Work>(w), efct23_route, true); }
void efct23_init(ObjWork* w) {
    w->phase++;
    w->timer[0] = 0;
    sched_load(family_of<Efct23Work>(w), efct23_dt_tbl);
    efct23_main(w);
}
void efct23_trans(ObjWork* w) {
    Efct23Work* f = family_of<Efct23Work>(w);
    efct_draw_begin(0, 1);
    for (s32 i = 0; i < 5; i++) {
        if (!f->visible[i]) continue;
        efct23_col = alpha_colour(f->fade[i]);
        const u8 c = f->cell[i];
        if (c == 159) {
            flat_square(w, efct23_uv[0], f->lift[i], f->size[i][0], f->size[i][1], false, &efct23_col);
        } else {
            const s32 r = c == 164 ? 1 : 2;
            // The lift is subtracted, so a growing lift moves the particle down from the surface.
            // Cell 165 is also turned by half a circle, while cell 164 keeps its lift at 0 and
            // stays in place.
            sprite_at(efct23_size[r], efct23_center[r], efct23_uv[r], w->pos[0], w->pos[1] - f->lift[i], w->pos[2],
                      f->size[i][0], f->size[i][1], c == 165 ? Angle2RadianClamp(0x8000) : 0.0f, &efct23_col);
        }
    }
}

// ---- splash 0x22 --------------------------------------------------------------------------------------

struct Efct22Work {
    f32 scale[7][4];
    f32 fade[7];
    s32 turn[7];
    // Frames left in the current cycle. It picks the growth rate and the start of the fade, and a
    // new cycle begins when it runs out.
    s16 life[7];
    // Frames to wait before the particle shows. It counts down only while the effect follows its
    // owner; at 0 the particle is running.
    s16 delay[7];
    u8 cell[7];
    s8 kind[7];
    s8 visible[7];
    // Set to 1 at init and cleared by follow_check. Once cleared it is not set again, so a unit
    // that re-enters the water needs a new effect.
    s8 follow;
};
static_assert(sizeof(Efct22Work) <= kObjFamilySize);
struct FollowRow {
    s8 kind;
    u8 cell;
    s8 visible;
    f32 scale[3];
    s16 life, delay;
};
// These rows are both the starting values and the values restored after each cycle. The delays of
// 0, 10 and 20 against a cycle of 29 frames plus one hidden frame keep the rings overlapping.
constexpr FollowRow efct22_dt_tbl[7] = {
    {0, 161, 1, {1, 0, 1}, 29, 0},     {0, 161, 0, {1, 0, 1}, 29, 10},    {0, 161, 0, {1, 0, 1}, 29, 20},
    {1, 162, 1, {0.8f, 1, 0.8f}, 19, 0}, {1, 163, 0, {0.8f, 1, 0.8f}, 19, 5}, {1, 162, 0, {0.8f, 1, 0.8f}, 19, 10},
    {1, 163, 0, {0.8f, 1, 0.8f}, 19, 15},
};
constexpr u16 efct22_uv[4] = {65, 225, 94, 254};
u32 efct22_col = 0x80808080u;

PlWork* owner_pl(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
void follow_check(ObjWork* w, s8& follow) {
    // The owner is read without a null test and as a unit record, so both following effects need a
    // living unit reference for their whole life.
    if (owner_pl(w)->water_latch == 0 || w->owner->phase != PHASE_MAIN) follow = 0;
}

void efct22_main(ObjWork* w) {
    Efct22Work* f = family_of<Efct22Work>(w);
    follow_check(w, f->follow);
    if (f->follow) {
        // The effect moves with the unit but stays just above the surface, whatever the unit's
        // height. After the latch is lost it remains at the last position copied.
        std::memcpy(w->pos, w->owner->pos, sizeof w->pos);
        w->pos[1] = 0.01f;
    }
    s32 finished = 0;
    for (s32 i = 0; i < 7; i++) {
        // While following, a waiting particle only counts down, and this is the one place that
        // makes it visible. After following ends, waiting particles run on unseen and visible ones
        // finish their cycle, so none reappears.
        if (f->delay[i] != 0 && f->follow) {
            if (--f->delay[i] == 0) f->visible[i] = 1;
        } else if (f->delay[i] == 0 || !f->follow) {
            const s16 life = f->life[i];
            if (f->kind[i] == 0) {
                // Nine fast steps widen the ring from 1 to 2 on one axis and from 1 to 3 on the
                // other, then it grows slowly. The fade starts when 14 frames are left.
                if (life >= 21) {
                    f->scale[i][0] += 0.1111111f;
                    f->scale[i][2] += 0.2222222f;
                } else {
                    f->scale[i][0] += 0.05f;
                    f->scale[i][2] += 0.035f;
                }
                if (life < 15) f->fade[i] -= 0.0666667f;
            } else {
                // The crown widens for 14 frames, from 0.8 to 1.36, and in its last five frames it
                // also sinks in height and fades.
                if (life >= 6) {
                    f->scale[i][0] += 0.04f;
                    f->scale[i][2] += 0.04f;
                } else {
                    f->scale[i][0] += 0.0142857f;
                    f->scale[i][2] += 0.0142857f;
                    f->scale[i][1] -= 0.0714286f;
                    f->fade[i] -= 0.0714286f;
                }
            }
            // The particle is reset for another cycle even when following has ended; it then
            // simply stays hidden. The delay of 1 leaves one hidden frame between cycles, and a
            // new random turn keeps them from looking alike. Kind 0 never changes its y scale, so
            // that is not restored.
            if (--f->life[i] <= 0) {
                const FollowRow& r = efct22_dt_tbl[i];
                f->visible[i] = 0;
                f->fade[i] = 1.0f;
                f->scale[i][0] = r.scale[0];
                f->scale[i][2] = r.scale[2];
                if (f->kind[i] == 1) f->scale[i][1] = r.scale[1];
                f->life[i] = r.life;
                f->delay[i] = 1;
                f->turn[i] = s32(Random() & 0xff) << 8;
            }
        }
        if (!f->visible[i]) finished++;
    }
    // While the effect follows, the staggered rings never all hide in one frame, so this count is
    // reached only after following has ended and the last visible particle has run out.
    if (finished == 7) w->phase++;
    efct_translate_mtx(w, w->pos);
    if (!owner_hidden(w)) w->trans_req = 1;
}

void efct22_init(ObjWork* w) {
    Efct22Work* f = family_of<Efct22Work>(w);
    w->phase++;
    for (s32 i = 0; i < 7; i++) {
        const FollowRow& r = efct22_dt_tbl[i];
        f->scale[i][0] = r.scale[0];
        f->scale[i][1] = r.scale[1];
        f->scale[i][2] = r.scale[2];
        f->scale[i][3] = 0.0f;
        f->fade[i] = 1.0f;
        f->turn[i] = s32(Random() & 0xff) << 8;
        f->life[i] = r.life;
        f->delay[i] = r.delay;
        f->cell[i] = r.cell;
        f->kind[i] = r.kind;
        f->visible[i] = r.visible;
    }
    f->follow = 1;
    efct22_main(w);
}

void efct22_trans(ObjWork* w) {
    Efct22Work* f = family_of<Efct22Work>(w);
    static constexpr f32 size[2] = {8, 8}, pivot[2] = {4, 4};
    // DrawParam gets a pointer to the matrix, so each particle has its own, while one fog point at
    // the effect's position serves all seven.
    static f32 m[7][4][4], fog[4];
    std::memcpy(fog, w->pos, sizeof fog);
    fog[3] = 1.0f;
    DrawParamRec& d = DrawParam;
    for (s32 i = 0; i < 7; i++) {
        if (!f->visible[i]) continue;
        gLoadMatrix(w->mtx);
        gRotateAY(f->turn[i]);
        gScale(f->scale[i][0], f->scale[i][1], f->scale[i][2]);
        gGetMatrix(m[i]);
        efct22_col = alpha_colour(f->fade[i]);
        // Kind 0 is a flat textured rectangle on the water; kind 1 is a model strip, with cell 162
        // or 163 choosing between two shapes.
        if (f->kind[i] == 0) {
            efct_draw_begin(0, 1);
            efct_draw_cell(size, pivot, efct22_uv);
            d.matrix = m[i];
            d.fog_point = fog;
            d.orientation = 2;
            d.colours = &efct22_col;
            DrawRectangle3Dx4(&d);
        } else {
            efct_draw_begin(0, 1);
            const u32 t = GetEfctTex(0x20000);
            d.texture = t ? ee_as<VramW>(t) : nullptr;
            d.model = ee_ptr(efct_strip_addr(f->cell[i] == 162 ? kStripSpl05 : kStripSpl06));
            d.count = kStripVertices;
            d.matrix = m[i];
            d.fog_point = fog;
            d.colours = &efct22_col;
            DrawOtMdlStrip(&d);
        }
    }
}

// ---- ripple 0x29 --------------------------------------------------------------------------------------

struct Efct29Work {
    // Each ring keeps its own centre, taken when it appears, so a walking unit leaves its rings
    // behind instead of dragging them along.
    f32 pos[3][4];
    f32 size[3][2];
    f32 fade[3];
    s16 life[3];
    s16 delay[3];
    u8 cell[3];
    s8 visible[3];
    s8 follow;
};
static_assert(sizeof(Efct29Work) <= kObjFamilySize);
constexpr u16 efct29_uv[4] = {225, 193, 254, 222};
u32 efct29_col = 0x80808080u;

void ring_centre(ObjWork* w, f32* c) {
    std::memcpy(c, w->owner->pos, 4 * sizeof(f32));
    // The height is fixed just above the surface, so the rings lie on the water however deep the
    // unit's own position is.
    c[1] = 0.1f;
    c[3] = 1.0f;
}

void efct29_main(ObjWork* w) {
    Efct29Work* f = family_of<Efct29Work>(w);
    follow_check(w, f->follow);
    s32 finished = 0;
    for (s32 i = 0; i < 3; i++) {
        if (f->delay[i] != 0 && f->follow) {
            if (--f->delay[i] == 0) {
                f->visible[i] = 1;
                // The centre is taken again at every restart, which puts each new ring where the
                // unit stands at that moment.
                ring_centre(w, f->pos[i]);
            }
        } else if (f->delay[i] == 0 || !f->follow) {
            f->size[i][0] += 1.0f / 24.0f;
            f->size[i][1] += 1.0f / 24.0f;
            // The last 29 updates before the restart fade the ring to about 1/30. By then the size
            // has grown from 1 to nearly 3.5.
            if (f->life[i] < 30) f->fade[i] -= 1.0f / 30.0f;
            if (--f->life[i] <= 0) {
                f->visible[i] = 0;
                f->fade[i] = 1.0f;
                f->size[i][0] = f->size[i][1] = 1.0f;
                f->life[i] = 60;
                // With 60 frames of life and a wait of 30, the cycle is 90 frames. The three rings
                // start 30 apart, so two of them show at a time and the effect cannot end while it
                // still follows.
                f->delay[i] = 30;
            }
        }
        if (!f->visible[i]) finished++;
    }
    if (finished == 3) w->phase++;
    efct_translate_mtx(w, w->pos);
    if (!owner_hidden(w)) w->trans_req = 1;
}

void efct29_init(ObjWork* w) {
    Efct29Work* f = family_of<Efct29Work>(w);
    w->phase++;
    for (s32 i = 0; i < 3; i++) {
        ring_centre(w, f->pos[i]);
        f->size[i][0] = f->size[i][1] = 1.0f;
        f->fade[i] = 1.0f;
        f->life[i] = 60;
        f->delay[i] = s16(30 * i);
        f->cell[i] = 166;
        // The first ring has no delay and so never passes through the countdown that shows a ring;
        // it has to start visible.
        f->visible[i] = i == 0;
    }
    f->follow = 1;
    efct29_main(w);
}

void efct29_trans(ObjWork* w) {
    Efct29Work* f = family_of<Efct29Work>(w);
    static constexpr f32 size[2] = {8, 8}, pivot[2] = {4, 4};
    static f32 m[3][4][4];
    DrawParamRec& d = DrawParam;
    efct_draw_begin(0, 1);
    for (s32 i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        // The matrix is built from the ring's own centre and not from w->mtx, which holds a single
        // position for the whole effect.
        gUnitMatrix();
        gTranslate(f->pos[i][0], f->pos[i][1], f->pos[i][2]);
        gScale(f->size[i][0], 1.0f, f->size[i][1]);
        gGetMatrix(m[i]);
        efct29_col = alpha_colour(f->fade[i]);
        efct_draw_cell(size, pivot, efct29_uv);
        d.matrix = m[i];
        d.fog_point = f->pos[i];
        d.orientation = 2;
        d.colours = &efct29_col;
        DrawRectangle3Dx4(&d);
    }
}

// The entries follow the phase numbers: init and main each raise the phase by one to reach the
// next entry, so the order of the tables must not change.
constexpr ObjFunc efct1f_jmp_tbl[4] = {efct1f_init, efct1f_main, efct_die, efct_erase};
constexpr ObjFunc efct20_jmp_tbl[4] = {efct20_init, efct20_main, efct_die, efct_erase};
constexpr ObjFunc efct22_jmp_tbl[4] = {efct22_init, efct22_main, efct_die, efct_erase};
constexpr ObjFunc efct23_jmp_tbl[4] = {efct23_init, efct23_main, efct_die, efct_erase};
constexpr ObjFunc efct29_jmp_tbl[4] = {efct29_init, efct29_main, efct_die, efct_erase};

ObjWork* take_owned(EfctId id, u8 sub, ObjFunc move, ObjFunc trans, PlWork* owner) {
    // No effect may be available, in which case the result is null and callers must test it before
    // they place the effect.
    ObjWork* w = efct_take(id, sub, move, trans);
    if (w) w->owner = &owner->obj;
    return w;
}
void at_height(ObjWork* w, const f32* point, f32 y) {
    // The point must hold as many floats as w->pos, including the fourth. Its own height is
    // replaced by y.
    std::memcpy(w->pos, point, sizeof w->pos);
    w->pos[1] = y;
}

}  // namespace

void efct1f_move(ObjWork* w) { efct_phase(w, efct1f_jmp_tbl); }
void efct20_move(ObjWork* w) { efct_phase(w, efct20_jmp_tbl); }
void efct22_move(ObjWork* w) { efct_phase(w, efct22_jmp_tbl); }
void efct23_move(ObjWork* w) { efct_phase(w, efct23_jmp_tbl); }
void efct29_move(ObjWork* w) { efct_phase(w, efct29_jmp_tbl); }

void PlBubbleSet(PlWork* unit) {
    // A set of bubbles starts once every 60 frames, and none once the battle has a result.
    // PlBubbleSet2 runs twice as often and has no such test.
    if (Sys->game_frames % 60 != 0 || Sys->result != 0) return;
    take_owned(kEfct1f, 0, efct1f_move, efct1f_trans, unit);
}
void PlBubbleSet2(PlWork* unit) {
    if (Sys->game_frames % 30 != 0) return;
    take_owned(kEfct1f, 1, efct1f_move, efct1f_trans, unit);
}
// The call lines of the trace.
static void water_call(const char* name, const PlWork* u, const f32* p) {
    static const f32 none[3] = {0, 0, 0};
    // Only the trace line accepts a null point; the splash-up and splash-down setters still read
    // the point afterwards.
    if (!p) p = none;
    // A set object (the sinking wreck) owns its splashes too: only a unit record has a slot.
    const int slot = u->obj.pool == -1 ? int(u->cfg.slot) : -1;
    KX_TRACE("%s slot %d at %.3f %.3f %.3f", name, slot, p[0], p[1], p[2]);
}

void PlSplashUpSet(PlWork* unit, const f32* point) {
    water_call("PlSplashUpSet", unit, point);
    ObjWork* w = take_owned(kEfct20, 0, efct20_move, efct20_trans, unit);
    // The init functions of the two splashes leave the position alone, so it must be set here,
    // before the first move builds the matrix from it.
    if (w) at_height(w, point, 0.01f);
}
void PlSplashDownSet(PlWork* unit, const f32* point) {
    water_call("PlSplashDownSet", unit, point);
    ObjWork* w = take_owned(kEfct23, 0, efct23_move, efct23_trans, unit);
    if (w) at_height(w, point, -0.01f);
    // The splash-up is requested even when no splash-down could be taken. The two sit 0.01 above
    // and below the surface.
    PlSplashUpSet(unit, point);
}
void PlSplashSet(PlWork* unit, const f32* point) {
    water_call("PlSplashSet", unit, point);
    // The point goes only into the trace; the effect reads its position from the owner on every
    // frame. The same holds for PlRippleSet.
    take_owned(kEfct22, 0, efct22_move, efct22_trans, unit);
}
void PlRippleSet(PlWork* unit, const f32* point) {
    water_call("PlRippleSet", unit, point);
    take_owned(kEfct29, 0, efct29_move, efct29_trans, unit);
}

// ---- trace ------------------------------------------------------------------------------------------

void efct_water_trace(const ObjWork* w, char* out, std::size_t n) {
    // The cast only serves family_of, which is given a mutable object here; this function changes
    // nothing in the effect.
    ObjWork* v = const_cast<ObjWork*>(w);
    out[0] = '\0';
    if (w->move == efct1f_move) {
        const Efct1fWork* f = family_of<Efct1fWork>(v);
        efct_trace_particles(out, n, f->fade, f->visible, 3);
        const std::size_t at = std::strlen(out);
        std::snprintf(out + at, n - at, " y %.2f/%.2f/%.2f", double(w->pos[1] + f->lift[0]),
                      double(w->pos[1] + f->lift[1]), double(w->pos[1] + f->lift[2]));
    } else if (w->move == efct20_move) {
        const Efct20Work* f = family_of<Efct20Work>(v);
        efct_trace_particles(out, n, f->fade, f->visible, 7);
    } else if (w->move == efct23_move) {
        const Efct23Work* f = family_of<Efct23Work>(v);
        efct_trace_particles(out, n, f->fade, f->visible, 5);
    } else if (w->move == efct22_move) {
        const Efct22Work* f = family_of<Efct22Work>(v);
        efct_trace_particles(out, n, f->fade, f->visible, 7);
        const std::size_t at = std::strlen(out);
        std::snprintf(out + at, n - at, " follow %d", f->follow);
    } else {
        // Every move function not matched above is read as a ripple, so only the five water
        // effects may be passed in.
        const Efct29Work* f = family_of<Efct29Work>(v);
        efct_trace_particles(out, n, f->fade, f->visible, 3);
        const std::size_t at = std::strlen(out);
        std::snprintf(out + at, n - at, " follow %d", f->follow);
    }
}
