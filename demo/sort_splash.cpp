// Short bursts of textured elements that start, grow, fade and go out on
// their own schedule: the water splash at unit 0 (family 0A) and the dust of
// a footstep (family 0B). Both end their record when every element is out.
#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

// Runs two effects built the same way. Init copies a table row per element into the record's work
// area, because the element programs then change size, alpha and lit in place. Each update passes
// the shared clock, timer[0], to the programs whose start frame has come, counts the unlit
// elements and moves the record to phase 2 when none is lit. Drawing skips unlit elements and lays
// element 0 out as a rectangle, the others as sprites. Both effects hold their clock until a
// DemoRNO counter lets them go.
struct Shape {
    f32 size[2];
    f32 pivot[2];
    u16 uv[4];
};

// Identity plus position. Only three components are copied, so the corner stays 1 whatever pos[3]
// holds; the dust sets it to 0.
void translation(ObjWork* w) {
    std::memset(w->mtx, 0, sizeof w->mtx);
    for (int i = 0; i < 4; i++) w->mtx[i][i] = 1.0f;
    for (int i = 0; i < 3; i++) w->mtx[3][i] = w->pos[i];
}

// ---- family 0A ----------------------------------------------------------------------------

constexpr int kSplashElems = 5;
// kind, lit at start, width, height, rise, end frame, start frame
const f32 sort0a_dt_tbl[kSplashElems][7] = {
    {159, 1, 1.0f, 1.0f, 0, 60, 0}, {164, 1, 0.9f, 0.6f, 0, 40, 0}, {164, 0, 0.9f, 0.6f, 0, 45, 5},
    {165, 0, 0.8f, 0.0f, 0, 47, 7}, {165, 0, 0.8f, 0.0f, 0, 54, 14},
};
// Picked by kind when drawing: 164 takes the second entry, 165 the third, any other kind the
// first.
const Shape efct23_shape[3] = {
    {{8, 8}, {4, 4}, {113, 33, 142, 62}}, {{6, 10}, {3, 0}, {161, 225, 190, 254}}, {{10, 25}, {5, 25}, {193, 129, 254, 190}}};

// Parallel arrays indexed by element; each program works on its own fixed index.
struct Sort0AWork {
    f32 size[kSplashElems][2];
    f32 rise[kSplashElems];
    f32 alpha[kSplashElems];
    s16 end[kSplashElems];
    s16 start[kSplashElems];
    u8 kind[kSplashElems];
    s8 lit[kSplashElems];
};
Sort0AWork& w0a(ObjWork* w) { return *family_of<Sort0AWork>(w); }

using SplashFn = void (*)(Sort0AWork&, s32 a);

// The common opening of an element program: nothing at A = 0; a late
// element lights on its start frame and does nothing else then; every
// element goes out past its end frame. True when the program goes on.
bool element_frame(s8& lit, s16 start, s16 end, s32 a) {
    // An element lit by the table keeps its table size for this first frame.
    if (a == 0) return false;
    if (start > 0 && a == start) {
        lit = 1;
        return false;
    }
    // The end frame itself is still shown: element 0 of the splash, with end 60, goes out at 61.
    if (a > end) {
        lit = 0;
        return false;
    }
    return true;
}

void grow(f32* s, f32 dw, f32 dh) {
    s[0] += dw;
    s[1] += dh;
}

void sa_tp00_main(Sort0AWork& d, s32 a) {
    if (!element_frame(d.lit[0], d.start[0], d.end[0], a)) return;
    if (a < 11) grow(d.size[0], 0.2f, 0.2f);
    else grow(d.size[0], 0.02f, 0.02f);
    if (a >= 36) d.alpha[0] -= 0.04f;
}
// Shoots up, then sinks while still widening: height goes 0.6, 3.0 after frame 5, 3.3 after frame
// 10, and about 0.83 at frame 40.
void sa_tp01_main(Sort0AWork& d, s32 a) {
    if (!element_frame(d.lit[1], d.start[1], d.end[1], a)) return;
    if (a < 6) grow(d.size[1], 0.12f, 0.48f);
    else if (a < 11) grow(d.size[1], 0.1f, 0.06f);
    else grow(d.size[1], 0.025f, -0.0825f);
    if (a >= 31) d.alpha[1] -= 0.1f;
}
// Nearly the course of element 1, five frames later: lit on frame 5, it first grows on frame 6.
void sa_tp02_main(Sort0AWork& d, s32 a) {
    if (!element_frame(d.lit[2], d.start[2], d.end[2], a)) return;
    if (a < 11) grow(d.size[2], 0.12f, 0.48f);
    else if (a < 16) grow(d.size[2], 0.1f, 0.06f);
    else grow(d.size[2], 0.0333333f, -0.0833333f);
    if (a >= 36) d.alpha[2] -= 0.1f;
}
void sa_tp03_main(Sort0AWork& d, s32 a) {
    if (!element_frame(d.lit[3], d.start[3], d.end[3], a)) return;
    if (a < 15) {
        grow(d.size[3], 0.0571429f, 0.2857143f);
    } else {
        grow(d.size[3], 0.0030303f, 0.0151515f);
        d.rise[3] += 0.4545455f;
    }
    if (a >= 28) d.alpha[3] -= 0.05f;
}
// Height stops at 2 after frame 21; from there to frame 54 only the width and the rise change, the
// rise reaching about 7.
void sa_tp04_main(Sort0AWork& d, s32 a) {
    if (!element_frame(d.lit[4], d.start[4], d.end[4], a)) return;
    if (a < 22) {
        grow(d.size[4], 0.0285714f, 0.2857143f);
    } else {
        d.size[4][0] += 0.0060606f;
        d.rise[4] += 0.2121212f;
    }
    if (a >= 35) d.alpha[4] -= 0.05f;
}
const SplashFn sort0a_main_tbl[kSplashElems] = {sa_tp00_main, sa_tp01_main, sa_tp02_main, sa_tp03_main, sa_tp04_main};

void sort0a_trans(ObjWork* w) {
    Sort0AWork& d = w0a(w);
    efct_draw_begin(0, 1);
    DrawParamRec& p = DrawParam;
    p.layer = 1;
    static u32 colour;
    static f32 m[4][4], at[4], fog[4];
    p.colours = &colour;
    for (s32 e = 0; e < kSplashElems; e++) {
        if (!d.lit[e]) continue;
        const Shape& s = efct23_shape[d.kind[e] == 0xa4 ? 1 : d.kind[e] == 0xa5 ? 2 : 0];
        // Fixed grey, with the element's alpha in the top byte.
        colour = 0x808080u | (u32(efct_alpha(d.alpha[e])) << 24);
        efct_draw_cell(s.size, s.pivot, s.uv);
        // DrawParam is shared by all elements, so each branch sets its own orientation and
        // position source. Here the height scales z, since the rectangle is drawn with orientation
        // 2.
        if (e == 0) {
            gLoadMatrix(w->mtx);
            gTranslate(0.0f, d.rise[e], 0.0f);
            gScale(d.size[e][0], 1.0f, d.size[e][1]);
            gGetMatrix(m);
            fog[0] = w->pos[0], fog[1] = w->pos[1] + d.rise[e], fog[2] = w->pos[2], fog[3] = 1.0f;
            p.matrix = m;
            p.fog_point = fog;
            p.orientation = 2;
            DrawRectangle3Dx4(&p);
        } else {
            at[0] = w->pos[0], at[1] = w->pos[1] - d.rise[e], at[2] = w->pos[2], at[3] = 1.0f;
            p.vertices = at;
            p.fog_point = at;
            p.orientation = 0;
            p.scale[0] = d.size[e][0];
            p.scale[1] = d.size[e][1];
            p.rotation = d.kind[e] == 0xa5 ? Angle2RadianClamp(0x8000) : 0.0f;
            DrawSprite3D(&p);
        }
    }
}

void sort0a_main(ObjWork* w) {
    // Leaves before the clock and the draw request, so nothing advances or shows while the counter
    // is not 1.
    if (DemoRNO[2] != 1) return;
    Sort0AWork& d = w0a(w);
    // The position is taken once, on the first update let through; the splash does not follow the
    // unit afterwards.
    if (w->step == 0) {
        w->step = 1;
        const PlWork* u = pl_work(0);
        for (int i = 0; i < 4; i++) w->pos[i] = u->obj.pos[i];
        w->pos[1] = 0.0f;
    }
    const s32 a = w->timer[0];
    s32 out = 0;
    for (s32 e = 0; e < kSplashElems; e++) {
        if (d.start[e] <= a) sort0a_main_tbl[e](d, a);
        // Elements that have not started count as out too. The record survives only because
        // element 0 stays lit until frame 61, past every start frame; keep such an overlap when
        // changing the table.
        if (!d.lit[e]) out++;
    }
    w->timer[0] = s16(a + 1);
    if (out == kSplashElems) w->phase = 2;
    translation(w);
    w->trans_req = 1;
}

// Ends by running an update, so a splash whose counter is already 1 starts in this same call.
void sort0a_init(ObjWork* w) {
    Sort0AWork& d = w0a(w);
    w->phase = 1;
    w->trans = sort0a_trans;
    w->timer[0] = 0;
    for (s32 e = 0; e < kSplashElems; e++) {
        const f32* r = sort0a_dt_tbl[e];
        d.kind[e] = u8(u32(r[0]));
        d.lit[e] = s8(s32(r[1]));
        d.size[e][0] = r[2];
        d.size[e][1] = r[3];
        d.rise[e] = r[4];
        d.end[e] = s16(s32(r[5]));
        d.start[e] = s16(s32(r[6]));
        d.alpha[e] = 1.0f;
    }
    sort0a_main(w);
}

const SortFn sort0a_jmp_tbl[4] = {sort0a_init, sort0a_main, sort_die, sort_erase};

// ---- family 0B ----------------------------------------------------------------------------

constexpr int kDustElems = 3;
// kind, lit at start, width, height, end frame, start frame
const f32 sort0b_dt_tbl[kDustElems][6] = {{103, 1, 0.5f, 0.5f, 45, 0}, {104, 1, 0.5f, 0.2f, 50, 0}, {105, 0, 0.5f, 0.2f, 60, 10}};
// The third entry is the second with its u ends swapped, which mirrors the same picture.
const Shape efct26_shape[3] = {
    {{10, 10}, {5, 5}, {209, 1, 254, 62}}, {{10, 5}, {5, 5}, {193, 193, 222, 254}}, {{10, 5}, {5, 5}, {222, 193, 193, 254}}};
// x and z of each footstep, indexed by type; entries 19 to 31 all hold the same place.
const f32 dust_pos_tbl[32][2] = {
    {849.105f, 814.511f}, {844.196f, 819.756f}, {837.82f, 846.177f}, {966.829f, 916.479f}, {970.182f, 926.879f},
    {966.719f, 935.548f}, {970.46f, 945.52f},   {967, 957.52f},      {970, 966.52f},      {967, 978},
    {970.46f, 988},       {967, 998},           {970.46f, 1008},     {967, 1013},         {970.46f, 1018},
    {966.179f, 1033.42f}, {969.179f, 1044.41f}, {966.2f, 1058},      {970.67f, 1058},     {848, 968},
    {848, 968},           {848, 968},           {848, 968},          {848, 968},          {848, 968},
    {848, 968},           {848, 968},           {848, 968},          {848, 968},          {848, 968},
    {848, 968},           {848, 968},
};

struct Sort0BWork {
    f32 size[kDustElems][2];
    f32 alpha[kDustElems];
    s16 end[kDustElems];
    s16 start[kDustElems];
    u8 kind[kDustElems];
    s8 lit[kDustElems];
};
Sort0BWork& w0b(ObjWork* w) { return *family_of<Sort0BWork>(w); }

using DustFn = void (*)(Sort0BWork&, s32 a);

// Size goes from 0.5 to 1.0 by frame 15 and to about 1.2 by frame 45, where the fade begun at
// frame 21 has used up the alpha.
void sb_tp00_main(Sort0BWork& d, s32 a) {
    if (!element_frame(d.lit[0], d.start[0], d.end[0], a)) return;
    const f32 g = a < 16 ? 0.0333333f : 0.0066667f;
    grow(d.size[0], g, g);
    if (a >= 21) d.alpha[0] -= 0.04f;
}
void sb_tp01_main(Sort0BWork& d, s32 a) {
    if (!element_frame(d.lit[1], d.start[1], d.end[1], a)) return;
    if (a < 6) grow(d.size[1], 0.06f, 0.06f);
    else grow(d.size[1], 0.0088889f, 0.0333333f);
    if (a >= 26) d.alpha[1] -= 0.04f;
}
// Element 1's course, ten frames later: lit on frame 10, it ends at about 1.2 by 2.0 on frame 60.
void sb_tp02_main(Sort0BWork& d, s32 a) {
    if (!element_frame(d.lit[2], d.start[2], d.end[2], a)) return;
    if (a < 16) grow(d.size[2], 0.06f, 0.06f);
    else grow(d.size[2], 0.0088889f, 0.0333333f);
    if (a >= 36) d.alpha[2] -= 0.04f;
}
const DustFn sort0b_main_tbl[kDustElems] = {sb_tp00_main, sb_tp01_main, sb_tp02_main};

void sort0b_trans(ObjWork* w) {
    Sort0BWork& d = w0b(w);
    efct_draw_begin(0, 1);
    DrawParamRec& p = DrawParam;
    p.layer = 1;
    static u32 colour;
    static f32 m[4][4], at[4];
    // The cast sends a negative stage number to row 0 as well as one of 23 or more.
    const u8* tint = efct_col_tbl[u32(Sys->stage_no) < 23 ? Sys->stage_no : 0];
    p.colours = &colour;
    at[0] = w->pos[0], at[1] = w->pos[1], at[2] = w->pos[2], at[3] = 1.0f;
    p.fog_point = at;
    for (s32 e = 0; e < kDustElems; e++) {
        if (!d.lit[e]) continue;
        // Kinds 103 to 105 become 0 to 2.
        const Shape& s = efct26_shape[(d.kind[e] - 0x67) % 3];
        colour = u32(tint[0]) | u32(tint[1]) << 8 | u32(tint[2]) << 16 | u32(efct_alpha(d.alpha[e])) << 24;
        efct_draw_cell(s.size, s.pivot, s.uv);
        if (e == 0) {
            gLoadMatrix(w->mtx);
            gScale(d.size[e][0], 1.0f, d.size[e][1]);
            gGetMatrix(m);
            p.matrix = m;
            p.orientation = 2;
            DrawRectangle3D(&p);
        } else {
            p.vertices = at;
            p.orientation = 0;
            p.rotation = 0.0f;
            p.scale[0] = d.size[e][0];
            p.scale[1] = d.size[e][1];
            DrawSprite3D(&p);
        }
    }
}

// Element 2 is the last to go out, at clock 61, which is when the record moves to phase 2.
void sort0b_main_sub(ObjWork* w) {
    Sort0BWork& d = w0b(w);
    const s32 a = w->timer[0];
    s32 out = 0;
    for (s32 e = 0; e < kDustElems; e++) {
        if (d.start[e] <= a) sort0b_main_tbl[e](d, a);
        if (!d.lit[e]) out++;
    }
    w->timer[0] = s16(a + 1);
    if (out == kDustElems) w->phase = 2;
}

void sort0b_main(ObjWork* w) {
    // Type 0 waits for the counter to reach 1, type 4 for 5, so the footsteps are let go in order
    // of type as it climbs.
    if (DemoRNO[3] < w->type + 1) return;
    sort0b_main_sub(w);
    translation(w);
    w->trans_req = 1;
}

void sort0b_init(ObjWork* w) {
    Sort0BWork& d = w0b(w);
    w->phase = 1;
    w->trans = sort0b_trans;
    // Types from 32 up wrap round: 33 takes entry 1.
    const f32* xz = dust_pos_tbl[w->type % 32];
    w->pos[0] = xz[0];
    w->pos[1] = 0.0f;
    w->pos[2] = xz[1];
    w->pos[3] = 0.0f;
    w->timer[0] = 0;
    for (s32 e = 0; e < kDustElems; e++) {
        const f32* r = sort0b_dt_tbl[e];
        d.kind[e] = u8(u32(r[0]));
        d.lit[e] = s8(s32(r[1]));
        d.size[e][0] = r[2];
        d.size[e][1] = r[3];
        d.end[e] = s16(s32(r[4]));
        d.start[e] = s16(s32(r[5]));
        d.alpha[e] = 1.0f;
    }
    sort0b_main(w);
}

const SortFn sort0b_jmp_tbl[4] = {sort0b_init, sort0b_main, sort_die, sort_erase};

}  // namespace

void Sort0AMove(ObjWork* w) { sort_phase(w, sort0a_jmp_tbl); }
void Sort0BMove(ObjWork* w) { sort_phase(w, sort0b_jmp_tbl); }
