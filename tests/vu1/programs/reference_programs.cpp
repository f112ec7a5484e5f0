// The twelve VU1 programs in their plain scalar form, one vertex lane at a
// time, with their own light, fog and output helpers. The programs in vu1/
// work four lanes at a time and are specialised per program; the reference
// test runs both over the same entries and needs the same data memory, the
// same GIF writes and the same carried state.
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/vu1.h"
#include "reference_programs.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"

namespace ref {
namespace {

void mul_point(const f32 v[3], f32 w, const f32 m[4][4], f32 out[4]) {
    for (int j = 0; j < 4; j++) out[j] = vu_clamp(v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + w * m[3][j]);
}
void load_rows(u32 qaddr, u32 rows, f32 (*m)[4]) {
    for (u32 i = 0; i < rows; i++) vu1_ldv(qaddr + i, m[i]);
}
bool outside(const f32 c[4]) {
    f32 w = std::fabs(c[3]);
    return std::fabs(c[0]) > w || std::fabs(c[1]) > w || std::fabs(c[2]) > w;
}
Vu1Vertex& hist(u32 k) { return vu1_work.hist[(vu1_work.newest + 1 + k) % 3]; }
Vu1Vertex& push() {
    vu1_work.newest = (vu1_work.newest + 1) % 3;
    return vu1_work.hist[vu1_work.newest];
}
u32 back_clip(f32 winding) {
    const f32* a = hist(0).scr;
    const f32* b = hist(1).scr;
    const f32* c = hist(2).scr;
    f32 d = (c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0]);
    return d * winding < 0.0f ? VU1_NO_KICK : 0;
}
void light_terms(const f32 n[3], const f32 rows[3][4], f32 t[4]) {
    for (int j = 0; j < 4; j++) {
        f32 v = n[0] * rows[0][j] + n[1] * rows[1][j] + n[2] * rows[2][j] + (j == 3 ? 1.0f : 0.0f);
        t[j] = v > 0.0f ? v : 0.0f;
    }
}
void colour_sum(const f32 t[4], u32 qaddr, f32 out[4]) {
    f32 c[4][4];
    load_rows(qaddr, 4, c);
    for (int j = 0; j < 4; j++) out[j] = vu_clamp(t[0] * c[0][j] + t[1] * c[1][j] + t[2] * c[2][j] + t[3] * c[3][j]);
}
void diffuse_of(const f32 n[3], const f32 normal_rows[3][4], u32 colour_qaddr, f32 out[4]) {
    f32 t[4];
    light_terms(n, normal_rows, t);
    colour_sum(t, colour_qaddr, out);
}
void highlight(const f32 n[3], f32 out[4]) {
    f32 rows[3][4];
    load_rows(VU1_IN_HILIGHT_NORMAL, 3, rows);
    f32 t[4];
    light_terms(n, rows, t);
    s32 k = s32(vu1_work.material[3]);
    s32 times = k < 0 ? 0 : (k > 64 ? 64 : k);
    for (s32 i = 0; i < times; i++)
        for (int j = 0; j < 4; j++) t[j] = vu_clamp(t[j] * t[j]);
    colour_sum(t, VU1_IN_HILIGHT_COLOUR, out);
    for (int j = 0; j < 3; j++) {
        f32 m;
        std::memcpy(&m, &vu1_work.material[j], 4);
        out[j] = vu_clamp(out[j] * m);
    }
}
void point_light(const f32 pos[3], const f32 n[3], f32 out[3]) {
    const f32(*pl)[4] = vu1_work.point_light;
    f32 v[3] = {pl[0][0] - pos[0], pl[0][1] - pos[1], pl[0][2] - pos[2]};
    f32 vn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    f32 vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    f32 p = vu_clamp(pl[2][0] * vu_div(vn, vv));
    if (!(p > 0.0f)) p = 0.0f;
    for (int j = 0; j < 3; j++) out[j] = vu_clamp(p * pl[1][j]);
}
u32 fog_curve(f32 q) {
    f32 c[4];
    vu1_ldv(VU1_IN_FOG_CURVE, c);
    f32 f = vu_clamp(c[0] + vu_clamp(c[1] * q));
    f = vu_fmin(f, c[3]);
    f = vu_fmax(f, c[2]);
    return u32(vu_ftoi4(f));
}
void material(u32 top, u32 regs) {
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    for (u32 i = 0; i < 4; i++) vu1_work.material[i] = vu1_ldw(top + 2, i);
    for (u32 i = 0; i < regs; i++) vu1_copy_qw(out + 1 + i, top + 3 + i);
    vu1_xgkick(out);
}
void put_vertex(u32 qaddr, const f32 st[3], const u32 rgba[4], const f32 scr[4], u32 fourth) {
    const f32 q0[4] = {vu_clamp(st[0]), vu_clamp(st[1]), vu_clamp(st[2]), 0.0f};
    const u32 q2[4] = {u32(vu_ftoi4(scr[0])), u32(vu_ftoi4(scr[1])), u32(vu_ftoi4(scr[2])), fourth};
    vu1_move16(vu1_qw(qaddr), q0);
    vu1_move16(vu1_qw(qaddr + 1), rgba);
    vu1_move16(vu1_qw(qaddr + 2), q2);
    vu1_move16(vu1_work.last_rgba, rgba);
}
f32 clamp255(f32 v) { return vu_fmin(v, 255.0f); }

}  // namespace

// ---- the strip programs ------------------------------------------------------
namespace strip {

enum StripKind : u8 {
    STRIP_BY_CODE,     // programs 0 to 2: colour path by entry code, point light
    STRIP_VERTEX,      // program 3: vertex colour, no clamp
    STRIP_LAMBERT,     // program 4: Lambert for every geometry code
};
enum StripFog : u8 { FOG_NONE, FOG_FIXED, FOG_CURVE };

struct StripSpec {
    u8 kind;
    u8 fog;
    bool conti;        // program 1: an outside vertex repeats the previous colour
};

constexpr StripSpec kStrip[5] = {
    {STRIP_BY_CODE, FOG_NONE, false},
    {STRIP_BY_CODE, FOG_FIXED, true},
    {STRIP_BY_CODE, FOG_CURVE, false},
    {STRIP_VERTEX, FOG_NONE, false},
    {STRIP_LAMBERT, FOG_NONE, false},
};


// The set-up step: the constants held for the whole part.
void setup(const StripSpec& s) {
    Vu1Work& w = vu1_work;
    load_rows(VU1_IN_LOCAL_SCREEN, 4, w.local_screen);
    load_rows(VU1_IN_LIGHT_NORMAL, 3, w.light_normal);
    if (s.kind == STRIP_BY_CODE) load_rows(VU1_IN_POINT_LIGHT, 3, w.point_light);
    w.colour_scale = vu1_ldf(VU1_IN_FOG_WORD, 3);
}

// RGB of one vertex by the program's colour path.
void colour(const StripSpec& s, s32 code, const f32 pos[3], const f32 n[3], const f32 col[4], f32 rgb[3]) {
    if (s.kind == STRIP_VERTEX) {
        for (int j = 0; j < 3; j++) rgb[j] = col[j];
        return;
    }
    f32 diffuse[4];
    if (s.kind == STRIP_LAMBERT) {   // RGBA_LAMBERT, no point light
        diffuse_of(n, vu1_work.light_normal, VU1_IN_LIGHT_COLOUR, diffuse);
        for (int j = 0; j < 3; j++) rgb[j] = vu_clamp(col[j] * diffuse[j]);
        return;
    }
    f32 point[3];
    point_light(pos, n, point);
    if (code == 2 || code == 3) {    // RGBA_LAMBERT / RGBA_PHONG
        diffuse_of(n, vu1_work.light_normal, VU1_IN_LIGHT_COLOUR, diffuse);
        f32 hi[4] = {0, 0, 0, 0};
        if (code == 3) highlight(n, hi);
        for (int j = 0; j < 3; j++) rgb[j] = vu_clamp(col[j] * diffuse[j] + hi[j] + point[j]);
        return;
    }
    for (int j = 0; j < 3; j++) rgb[j] = vu_clamp(col[j] + point[j]);   // RGBA_CONSTANT
}

void geometry(const StripSpec& s, u32 prog, u32 top, s32 code, u32 n) {
    Vu1Work& w = vu1_work;
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    f32 local_clip[4][4];
    load_rows(VU1_IN_LOCAL_CLIP, 4, local_clip);
    for (u32 i = 0; i < n; i++) {
        u32 v = top + 2 + 4 * i;
        f32 pos[4], nrm[4], col[4], tex[4];
        vu1_ldv(v, pos);
        vu1_ldv(v + 1, nrm);
        vu1_ldv(v + 2, col);
        vu1_ldv(v + 3, tex);
        u32 flag = vu1_ldw(v, 3);

        Vu1Vertex& h = push();   // every field written below (the colour's after the light)
        mul_point(pos, 1.0f, w.local_screen, h.scr);
        f32 q = vu_div(1.0f, h.scr[3]);
        for (int j = 0; j < 4; j++) h.scr[j] = vu_clamp(h.scr[j] * q);
        mul_point(pos, 1.0f, local_clip, h.clip);
        h.out = outside(h.clip);
        vu1_move16(h.tex, tex);
        f32 st[3] = {tex[0] * q, tex[1] * q, tex[2] * q};

        // Colour and alpha.
        f32 rgb[3];
        colour(s, code, pos, nrm, col, rgb);
        u32 rgba[4];
        if (s.kind == STRIP_VERTEX) {
            for (int j = 0; j < 3; j++) rgba[j] = u32(vu_ftoi(rgb[j]));
            rgba[3] = u32(vu_ftoi(w.colour_scale));
        } else {
            for (int j = 0; j < 3; j++) rgba[j] = u32(vu_ftoi(clamp255(rgb[j])));
            rgba[3] = u32(vu_ftoi(clamp255(w.colour_scale)));
        }
        std::memcpy(h.col, rgb, 12);
        h.col[3] = 0.0f;

        // FOG_CALC.
        u32 fog = VU1_FOG_NONE;
        if (s.fog == FOG_FIXED && code != 1) fog = vu1_ldw(VU1_IN_FOG_WORD, 0);
        if (s.fog == FOG_CURVE && code != 1) fog = fog_curve(q);

        // The kick decision.
        bool out0 = hist(0).out, out1 = hist(1).out, out2 = h.out;
        u32 fourth;
        if (s.conti && out2) {   // CONTI: no colour, no fog
            vu1_move16(rgba, w.last_rgba);
            fourth = VU1_NO_KICK;
        } else {
            u32 kick;
            if (out0 || out1 || out2)
                kick = VU1_NO_KICK;
            else if (flag != 0)
                kick = flag;
            else if (s.kind == STRIP_BY_CODE)
                kick = back_clip(nrm[3]);
            else
                kick = 0;
            fourth = kick | fog;
        }
        put_vertex(out + 1 + 3 * i, st, rgba, h.scr, fourth);
    }
    (void)prog;
    vu1_xgkick(out);
}

// The entry step (START): one entry of the buffer the VIF filled last.
void entry(const StripSpec& s, u32 prog, u32 top) {
    s32 code = s16(vu1_ldw(top, 1) & 0xffff);
    u32 n = vu1_ldw(top + 1, 0) & 0x7fff;
    vu1_work.entry_code = code;
    if (code < 0) {
        material(top, 6);
        return;
    }
    if (code == 0) {
        material(top, 4);
        return;
    }
    if (n > VU1_MAX_VERTICES) {
        vu1_work.refused_entries++;
        kx_log("vu1", "program %u: geometry entry of %u vertices refused (at most %u fit a buffer)", prog, n,
               VU1_MAX_VERTICES);
        return;
    }
    geometry(s, prog, top, code, n);
}

void run(u32 prog, u32 start) {
    const StripSpec& s = kStrip[prog];
    if (start == VU1_CALL)
        setup(s);
    else
        entry(s, prog, vu1_xtop());
}

}  // namespace strip

// ---- the scissor programs ----------------------------------------------------
namespace scissor {

enum ScissorColour : u8 {
    SC_BY_CODE,     // 0x8000 to 0x8002: CONSTANT, LAMBERT, PHONG by entry code
    SC_CONSTANT,    // 0x8003 to 0x8006: vertex colour
};
enum ScissorFog : u8 { FOG_NONE, FOG_FIXED, FOG_CURVE };

struct ScissorSpec {
    u8 colour;
    u8 fog;
    bool backface;      // back faces dropped
    bool scale_alpha;   // 0x8006: alpha is the colour scale
};

constexpr ScissorSpec kScissor[7] = {
    {SC_BY_CODE, FOG_NONE, true, false},    // 0x8000
    {SC_BY_CODE, FOG_FIXED, true, false},   // 0x8001
    {SC_BY_CODE, FOG_CURVE, true, false},   // 0x8002
    {SC_CONSTANT, FOG_CURVE, true, false},  // 0x8003
    {SC_CONSTANT, FOG_NONE, true, false},   // 0x8004
    {SC_CONSTANT, FOG_CURVE, false, false}, // 0x8005
    {SC_CONSTANT, FOG_NONE, false, true},   // 0x8006
};

constexpr f32 kScissorGrow = 1.003f;   // triangles are cut 0.3 % larger about their centroid
constexpr u32 kListMax = 9;            // a polygon list holds 9 vertices (the last a copy of the first)


// FOG_CALC for a vertex with this q.
u32 fog_word(const ScissorSpec& s, f32 q) {
    if (vu1_work.entry_code == 1) return VU1_FOG_NONE;
    if (s.fog == FOG_FIXED) return vu1_ldw(VU1_IN_FOG_WORD, 0);
    if (s.fog == FOG_CURVE) return fog_curve(q);
    return VU1_FOG_NONE;
}

// The colour of one vertex (floats, clamped where the path clamps).
void colour(const ScissorSpec& s, s32 code, const f32 n[3], const f32 col[4], f32 out[4]) {
    if (s.colour == SC_BY_CODE && (code == 2 || code == 3)) {
        f32 rows[3][4];
        load_rows(VU1_IN_LIGHT_NORMAL, 3, rows);
        f32 diffuse[4];
        diffuse_of(n, rows, VU1_IN_LIGHT_COLOUR, diffuse);
        if (code == 2) {   // LAMBERT
            for (int j = 0; j < 3; j++) out[j] = clamp255(vu_clamp(col[j] * diffuse[j]));
            out[3] = clamp255(col[3]);
            return;
        }
        f32 hi[4];         // PHONG
        highlight(n, hi);
        for (int j = 0; j < 3; j++) out[j] = clamp255(vu_clamp(clamp255(hi[j]) + col[j] * diffuse[j]));
        out[3] = clamp255(diffuse[3]);
        return;
    }
    vu1_move16(out, col);   // CONSTANT
    if (s.scale_alpha) out[3] = vu1_ldf(VU1_IN_FOG_WORD, 3);
}

struct ClipVertex {
    f32 clip[4];
    f32 col[4];
    f32 tex[4];
};

// Plane p of the cut, in order ZMINUS, XMINUS, XPLUS, YMINUS, YPLUS.
constexpr u32 kAxis[5] = {2, 0, 0, 1, 1};
constexpr f32 kSide[5] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

bool beyond(const f32 c[4], u32 p) {
    f32 v = c[kAxis[p]], w = std::fabs(c[3]);
    return kSide[p] < 0 ? v < -w : v > w;
}

// INTERPOLATE: the crossing of edge a-b with plane p.
ClipVertex INTERPOLATE(const ClipVertex& a, const ClipVertex& b, u32 p) {
    u32 ax = kAxis[p];
    f32 s = kSide[p];
    f32 di = a.clip[ax] - s * a.clip[3];
    f32 dj = b.clip[ax] - s * b.clip[3];
    f32 t = std::fabs(vu_div(di, vu_clamp(dj - di)));
    ClipVertex r;
    for (int j = 0; j < 4; j++) {
        r.clip[j] = vu_clamp(a.clip[j] + t * (b.clip[j] - a.clip[j]));
        r.col[j] = vu_clamp(a.col[j] + t * (b.col[j] - a.col[j]));
        r.tex[j] = vu_clamp(a.tex[j] + t * (b.tex[j] - a.tex[j]));
    }
    return r;
}

// One pass (CLIP_INTER over every edge, then SAVE_LAST_LOOP). Returns the
// vertex count of the new list without its closing copy, or 0 when the
// triangle is dropped.
u32 clip_pass(const ClipVertex* in, u32 m, ClipVertex* out, u32 p) {
    u32 k = 0;
    for (u32 i = 0; i < m; i++) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[i + 1];
        bool ain = !beyond(a.clip, p), bin = !beyond(b.clip, p);
        // A convex polygon gains at most one vertex per plane; data that
        // makes it gain more (rounding, mixed signs of w) would overrun the
        // list, so such a triangle is dropped.
        u32 adds = (ain ? 1u : 0u) + (ain != bin ? 1u : 0u);
        if (k + adds > kListMax - 1) return 0;
        if (ain) out[k++] = a;
        if (ain != bin) out[k++] = INTERPOLATE(a, b, p);
    }
    if (k < 3) return 0;
    out[k] = out[0];
    return k;
}

// DrawScissorPolygon: m vertices through the template at qword 920.
// The texture bit of the entry's own tag (PRIM TME, bit 51 of the tag).
constexpr u32 kTagTextureBit = 1u << (51 - 32);
u32 entry_tag_texture = kTagTextureBit;

void DrawScissorPolygon(const ScissorSpec& s, const ClipVertex* poly, u32 m) {
    // The cut pieces are textured only when the strip they come from is:
    // an untextured strip's pieces would otherwise sample whatever texture
    // the GS holds from the last textured draw.
    vu1_stw(VU1_SCISSOR_TAG, 1, (vu1_ldw(VU1_SCISSOR_TAG, 1) & ~kTagTextureBit) | entry_tag_texture);
    // An empty packet first: it waits until the previous polygon has gone.
    u32 tag = vu1_ldw(VU1_SCISSOR_TAG, 0) & ~0x7fffu;
    vu1_stw(VU1_SCISSOR_TAG, 0, tag | 0x8000u);
    vu1_xgkick(VU1_SCISSOR_TAG);
    f32 clip_screen[4][4];
    load_rows(VU1_IN_CLIP_SCREEN, 4, clip_screen);
    for (u32 i = 0; i < m; i++) {
        const ClipVertex& v = poly[i];
        f32 scr[4];
        mul_point(v.clip, v.clip[3], clip_screen, scr);
        f32 q = vu_div(1.0f, scr[3]);
        for (int j = 0; j < 4; j++) scr[j] = vu_clamp(scr[j] * q);
        f32 st[3] = {v.tex[0] * q, v.tex[1] * q, v.tex[2] * q};
        u32 rgba[4];
        for (int j = 0; j < 4; j++) rgba[j] = u32(vu_ftoi(v.col[j]));
        put_vertex(VU1_SCISSOR_POLY + 3 * i, st, rgba, scr, fog_word(s, q));
    }
    vu1_stw(VU1_SCISSOR_TAG, 0, tag | 0x8000u | m);
    vu1_xgkick(VU1_SCISSOR_TAG);
}

// SCISSOR: cut the triangle of the history and send what is left.
void SCISSOR(const ScissorSpec& s) {
    ClipVertex a[kListMax + 1], b[kListMax + 1];
    f32 m[4];
    for (int j = 0; j < 4; j++)
        m[j] = (hist(0).clip[j] + hist(1).clip[j] + hist(2).clip[j]) / 3.0f;
    for (u32 i = 0; i < 3; i++) {
        const Vu1Vertex& h = hist(i);
        for (int j = 0; j < 4; j++) a[i].clip[j] = vu_clamp(m[j] + kScissorGrow * (h.clip[j] - m[j]));
        vu1_move16(a[i].col, h.col);
        vu1_move16(a[i].tex, h.tex);
    }
    a[3] = a[0];
    u32 count = 3;
    ClipVertex* in = a;
    ClipVertex* out = b;
    for (u32 p = 0; p < 5; p++) {
        count = clip_pass(in, count, out, p);
        if (count == 0) return;
        ClipVertex* t = in;
        in = out;
        out = t;
    }
    if (count > VU1_SCISSOR_MAX_POLY) return;   // cannot happen with a convex polygon
    DrawScissorPolygon(s, in, count);
}

void geometry(const ScissorSpec& s, u32 prog, u32 top, s32 code, u32 n) {
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    entry_tag_texture = vu1_ldw(top + 1, 1) & kTagTextureBit;
    f32 local_screen[4][4], local_clip[4][4];
    load_rows(VU1_IN_LOCAL_SCREEN, 4, local_screen);
    load_rows(VU1_IN_LOCAL_CLIP, 4, local_clip);
    for (u32 i = 0; i < n; i++) {
        u32 v = top + 2 + 4 * i;
        f32 pos[4], nrm[4], col[4], tex[4];
        vu1_ldv(v, pos);
        vu1_ldv(v + 1, nrm);
        vu1_ldv(v + 2, col);
        vu1_ldv(v + 3, tex);
        u32 flag = vu1_ldw(v, 3);

        Vu1Vertex& h = push();   // every field written below
        mul_point(pos, 1.0f, local_screen, h.scr);
        f32 q = vu_div(1.0f, h.scr[3]);
        for (int j = 0; j < 4; j++) h.scr[j] = vu_clamp(h.scr[j] * q);
        mul_point(pos, 1.0f, local_clip, h.clip);
        h.out = outside(h.clip);
        vu1_move16(h.tex, tex);
        colour(s, code, nrm, col, h.col);
        f32 st[3] = {tex[0] * q, tex[1] * q, tex[2] * q};
        u32 rgba[4];
        for (int j = 0; j < 4; j++) rgba[j] = u32(vu_ftoi(h.col[j]));
        u32 fog = fog_word(s, q);

        u32 kick;
        if (flag != 0) {
            kick = flag;
        } else if (!hist(0).out && !hist(1).out && !hist(2).out) {
            kick = s.backface ? back_clip(nrm[3]) : 0;
        } else {
            bool all_beyond = false;
            for (u32 p = 0; p < 5 && !all_beyond; p++)
                all_beyond = beyond(hist(0).clip, p) && beyond(hist(1).clip, p) && beyond(hist(2).clip, p);
            if (!all_beyond) SCISSOR(s);   // VIEWVOLUME_CLIP, between PushRegs and PullRegs
            kick = VU1_NO_KICK;
        }
        put_vertex(out + 1 + 3 * i, st, rgba, h.scr, kick | fog);
    }
    (void)prog;
    vu1_xgkick(out);
}

void entry(const ScissorSpec& s, u32 prog, u32 top) {
    s32 code = s16(vu1_ldw(top, 1) & 0xffff);
    u32 n = vu1_ldw(top + 1, 0) & 0x7fff;
    vu1_work.entry_code = code;
    if (code < 0) {
        material(top, 6);
        return;
    }
    if (code == 0 || (s.colour == SC_BY_CODE && code >= 5)) {
        material(top, 4);
        return;
    }
    if (n > VU1_MAX_VERTICES) {
        vu1_work.refused_entries++;
        kx_log("vu1", "program 0x%x: geometry entry of %u vertices refused (at most %u fit a buffer)",
               0x8000 + prog, n, VU1_MAX_VERTICES);
        return;
    }
    geometry(s, prog, top, code, n);
}

void run(u32 prog, u32 start) {
    if (start == VU1_CALL) {
        vu1_work.save_ptr = 1024;
        return;
    }
    entry(kScissor[prog], prog, vu1_xtop());
}

}  // namespace scissor

void strip_program(u32 prog, u32 start) { strip::run(prog, start); }
void scissor_program(u32 prog, u32 start) { scissor::run(prog, start); }

}  // namespace ref
