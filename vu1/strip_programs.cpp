// The five strip programs (ids 0 to 4): a part's triangle strips are
// transformed, lit and fogged one vertex at a time; a triangle that touches
// a vertex outside the view volume is not drawn.
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"

namespace {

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

f32 clamp255(f32 v) { return vu_fmin(v, 255.0f); }

// The set-up step: the constants held for the whole part.
void setup(const StripSpec& s) {
    Vu1Work& w = vu1_work;
    vu_load_rows(VU1_IN_LOCAL_SCREEN, 4, w.local_screen);
    vu_load_rows(VU1_IN_LIGHT_NORMAL, 3, w.light_normal);
    if (s.kind == STRIP_BY_CODE) vu_load_rows(VU1_IN_POINT_LIGHT, 3, w.point_light);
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
        vu1_diffuse(n, vu1_work.light_normal, VU1_IN_LIGHT_COLOUR, diffuse);
        for (int j = 0; j < 3; j++) rgb[j] = vu_clamp(col[j] * diffuse[j]);
        return;
    }
    f32 point[3];
    RGBA_POINTL(pos, n, point);
    if (code == 2 || code == 3) {    // RGBA_LAMBERT / RGBA_PHONG
        vu1_diffuse(n, vu1_work.light_normal, VU1_IN_LIGHT_COLOUR, diffuse);
        f32 hi[4] = {0, 0, 0, 0};
        if (code == 3) vu1_highlight(n, hi);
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
    vu_load_rows(VU1_IN_LOCAL_CLIP, 4, local_clip);
    for (u32 i = 0; i < n; i++) {
        u32 v = top + 2 + 4 * i;
        f32 pos[4], nrm[4], col[4], tex[4];
        vu1_ldv(v, pos);
        vu1_ldv(v + 1, nrm);
        vu1_ldv(v + 2, col);
        vu1_ldv(v + 3, tex);
        u32 flag = vu1_ldw(v, 3);

        Vu1Vertex& h = vu1_push();   // every field written below (the colour's after the light)
        vu_mul_point(pos, 1.0f, w.local_screen, h.scr);
        f32 q = vu_div(1.0f, h.scr[3]);
        for (int j = 0; j < 4; j++) h.scr[j] = vu_clamp(h.scr[j] * q);
        vu_mul_point(pos, 1.0f, local_clip, h.clip);
        h.out = vu1_outside(h.clip);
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
        if (s.fog == FOG_CURVE && code != 1) fog = vu1_fog_curve(q);

        // The kick decision.
        bool out0 = vu1_hist(0).out, out1 = vu1_hist(1).out, out2 = h.out;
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
                kick = BACK_CLIP(nrm[3]);
            else
                kick = 0;
            fourth = kick | fog;
        }
        vu1_put_vertex(out + 1 + 3 * i, st, rgba, h.scr, fourth);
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
        MATERIAL01(top);
        return;
    }
    if (code == 0) {
        MATERIAL00(top);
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

}  // namespace

void vu1_mc0000(u32 start) { run(0, start); }
void vu1_mc0001(u32 start) { run(1, start); }
void vu1_mc0002(u32 start) { run(2, start); }
void vu1_mc0003(u32 start) { run(3, start); }
void vu1_mc0004(u32 start) { run(4, start); }
