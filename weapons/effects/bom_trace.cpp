// The bomb trace, effect 0x06: where a beam or a bullet strikes the floor, a
// dust column, a burst, two rising smoke puffs and a flat mark on the ground,
// in the colour of the stage's ground. Timer A counts the main phase's frames.
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"

namespace {

// Runs four sprites off one frame count after a strike on the floor. BomTraceSet places the
// record, efct06_init loads the elements from their table, and efct06_main calls one routine per
// element with the same timer value before advancing it. Each routine changes its own element, and
// efct06_trans turns size, drift, alpha and spin into draws. The effect ends once all four
// elements are inactive together, so a late element must start before the running ones have gone
// out.
struct Efct06Elem {
    f32 size[3];    // width, height, depth
    f32 drift[2];   // x and y offset from the position
    f32 alpha;
    s32 spin;
    s16 end;
    u8 cell;
    s8 active;
};
struct Efct06Work {
    Efct06Elem e[4];
};
static_assert(sizeof(Efct06Work) <= kObjFamilySize);

struct Efct06Row {
    u8 cell;
    s16 end;
    s8 active;
    f32 drift[2];
};
// The two puffs begin inactive and stay undrawn until their starts at 4 and 9. The column's end at
// 15 lies after both, which keeps the all-inactive test in efct06_main false until the last puff
// is done.
constexpr Efct06Row tbl[4] = {
    {27, 15, 1, {0, 0}},
    {28, 15, 1, {0, 0}},
    {29, 53, 0, {0, 1.0f}},
    {30, 58, 0, {0, 1.0f}},
};

// By element; entry 4 the floor rectangle of element 0.
constexpr u16 efct06_uv[5][4] = {
    {1, 129, 30, 190}, {193, 193, 222, 254}, {81, 1, 110, 30}, {113, 1, 142, 30}, {145, 1, 206, 62},
};
constexpr f32 efct06_size[5][4] = {{1.2f, 6, 0, 1}, {6, 5, 0, 1}, {6, 6, 0, 1}, {7, 7, 0, 1}, {3, 3, 0, 1}};
// Column and burst pivot at the full height, so they grow out from the strike point; the puffs
// pivot at their middle and can spin in place.
constexpr f32 efct06_center[5][4] = {
    {0.6f, 6, 0, 1}, {3, 5, 0, 1}, {3, 3, 0, 1}, {3.5f, 3.5f, 0, 1}, {1.5f, 1.5f, 0, 1},
};

void grow(Efct06Elem& e, f32 w, f32 h, f32 d) {
    e.size[0] += w;
    e.size[1] += h;
    e.size[2] += d;
}

// An element's routine: nothing while timer A is 0, nothing before its start;
// past its end frame it goes out with alpha 0.
bool running(ObjWork* w, Efct06Elem& e, s32 start) {
    const s32 t = w->timer[0];
    // An element that has not started keeps the active flag of its table row.
    if (t == 0 || t < start) return false;
    e.active = 1;
    // The end frame itself still runs: with end 15 the element last moves at 15 and goes out at
    // 16.
    if (e.end < t) {
        e.active = 0;
        e.alpha = 0.0f;
        return false;
    }
    return true;
}

void tp00_move(ObjWork* w, Efct06Elem& e) {
    if (!running(w, e, 0)) return;
    const s32 t = w->timer[0];
    // Three steps raise the height to 1.2, the seven from 4 to 10 take it back to about 0, and the
    // width goes on to about 2.0 at 15. From 11 on only the flat mark has an area left, and it
    // fades in five steps of 0.2.
    if (t < 4) grow(e, 0.133333f, 0.4f, 0.133333f);
    else if (t <= 10) grow(e, 0.132857f, -0.171429f, 0.132857f);
    else grow(e, 0.134f, 0.0f, 0.134f);
    if (t >= 11) e.alpha -= 0.2f;
}
void tp01_move(ObjWork* w, Efct06Elem& e) {
    if (!running(w, e, 0)) return;
    // Five quick steps reach 0.7. There is no fade: alpha stays 1 until running puts the element
    // out.
    if (w->timer[0] < 6) grow(e, 0.14f, 0.14f, 0.0f);
    else grow(e, 0.00363636f, 0.0163636f, 0.0f);
}
void tp02_move(ObjWork* w, Efct06Elem& e) {
    if (!running(w, e, 4)) return;
    const s32 t = w->timer[0];
    // Eight quick steps from 4 to 11 give 0.8, the 42 slow ones up to 53 add 0.3.
    if (t < 12) grow(e, 0.1f, 0.1f, 0.0f);
    else grow(e, 0.00714286f, 0.00714286f, 0.0f);
    e.spin += 0xe3;
    e.drift[0] += 0.0145833f;
    e.drift[1] += 0.104167f;
    // Thirty steps from 24 to 53 bring alpha to about 0 just on the end frame, so start, rate and
    // end have to change together.
    if (t >= 24) e.alpha -= 0.0333333f;
}
void tp03_move(ObjWork* w, Efct06Elem& e) {
    if (!running(w, e, 9)) return;
    const s32 t = w->timer[0];
    if (t < 17) grow(e, 0.1f, 0.1f, 0.0f);
    else grow(e, 0.00576923f, 0.00576923f, 0.0f);
    e.spin += 0xde;
    e.drift[0] -= 0.0142857f;
    e.drift[1] += 0.0816327f;
    // Again thirty steps, from 29 to the end at 58. This puff drifts to the other side in x and
    // rises about 4.1, against 5.2 for the first.
    if (t >= 29) e.alpha -= 0.0333333f;
}

constexpr void (*efct06_tp_tbl[4])(ObjWork*, Efct06Elem&) = {tp00_move, tp01_move, tp02_move, tp03_move};

}  // namespace

void efct06_init(ObjWork* w) {
    Efct06Work* f = family_of<Efct06Work>(w);
    w->phase++;
    for (s32 i = 0; i < 4; i++) {
        Efct06Elem& e = f->e[i];
        e = Efct06Elem{};
        e.cell = tbl[i].cell;
        e.end = tbl[i].end;
        e.active = tbl[i].active;
        e.drift[0] = tbl[i].drift[0];
        e.drift[1] = tbl[i].drift[1];
        e.alpha = 1.0f;
    }
}

void efct06_main(ObjWork* w) {
    Efct06Work* f = family_of<Efct06Work>(w);
    for (s32 i = 0; i < 4; i++) efct06_tp_tbl[i](w, f->e[i]);
    // Advanced after the routines so that all four see the same frame. The end test first holds at
    // 59, when the second puff goes out.
    w->timer[0]++;
    efct_main_end(w, !f->e[0].active && !f->e[1].active && !f->e[2].active && !f->e[3].active);
}

void efct06_trans(ObjWork* w) {
    Efct06Work* f = family_of<Efct06Work>(w);
    DrawParamRec& p = DrawParam;
    // Static because DrawParam keeps pointers to these after the function returns.
    static u32 colour;
    static f32 at[4];
    static sceVu0FMATRIX m;
    for (s32 i = 0; i < 4; i++) {
        const Efct06Elem& e = f->e[i];
        if (!e.active) continue;
        efct_draw_begin(0, 1);
        colour = (efct_stage_colour() & 0x00ffffffu) | u32(efct_alpha(e.alpha)) << 24;
        p.colours = &colour;
        at[0] = w->pos[0] + e.drift[0];
        at[1] = w->pos[1] + e.drift[1];
        at[2] = w->pos[2];
        at[3] = 1.0f;
        p.vertices = at;
        efct_draw_cell(efct06_size[i], efct06_center[i], efct06_uv[i]);
        p.rotation = efct_radians(e.spin);
        p.scale[0] = e.size[0];
        p.scale[1] = e.size[1];
        DrawSprite3D(&p);
        if (i != 0) continue;
        // The flat mark on the floor, in the world X-Z plane.
        gLoadMatrix(w->mtx);
        // Width acts along X and depth along Z. The height factor acts across the mark's plane, so
        // the column sinking to 0 does not shrink the mark.
        gScale(e.size[0], e.size[1], e.size[2]);
        gGetMatrix(m);
        p.matrix = m;
        p.orientation = 2;
        p.scale[0] = p.scale[1] = 1.0f;
        efct_draw_cell(efct06_size[4], efct06_center[4], efct06_uv[4]);
        DrawRectangle3Dx4(&p);
    }
}

namespace {
constexpr ObjFunc efct06_jmp_tbl[4] = {efct06_init, efct06_main, efct_die, efct_erase};
}  // namespace

void efct06_move(ObjWork* w) { efct_phase(w, efct06_jmp_tbl); }

void BomTraceSet(const f32* point) {
    ObjWork* w = efct_take(kEfct06, 0, efct06_move, efct06_trans);
    if (!w) return;
    w->pos[0] = point[0];
    // The small lift keeps the flat mark from lying exactly in the plane of the floor.
    w->pos[1] = point[1] + 0.01f;
    w->pos[2] = point[2];
    w->pos[3] = 1.0f;
}

void efct06_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct06Work* f = family_of<Efct06Work>(w);
    f32 alpha[4];
    s8 active[4];
    for (s32 i = 0; i < 4; i++) {
        alpha[i] = f->e[i].alpha;
        active[i] = f->e[i].active;
    }
    efct_trace_particles(out, n, alpha, active, 4);
}
