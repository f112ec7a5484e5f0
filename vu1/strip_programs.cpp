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

// The set-up step: the constants held for the whole part.
template <StripSpec S>
void setup() {
    Vu1Work& w = vu1_work;
    vu_load_rows(VU1_IN_LOCAL_SCREEN, 4, w.local_screen);
    vu_load_rows(VU1_IN_LIGHT_NORMAL, 3, w.light_normal);
    if (S.kind == STRIP_BY_CODE) vu_load_rows(VU1_IN_POINT_LIGHT, 3, w.point_light);
    w.colour_scale = vu1_ldf(VU1_IN_FOG_WORD, 3);
}

// The point light's rows as the strip loop uses them, loaded once an entry:
// its position, its colour (the fourth lane zero) and its strength.
struct PointLight {
    __m128 pos, colour;
    f32 strength;
};
PointLight point_light_load() {
    const f32(*pl)[4] = vu1_work.point_light;
    return PointLight{_mm_loadu_ps(pl[0]), _mm_setr_ps(pl[1][0], pl[1][1], pl[1][2], 0.0f), pl[2][0]};
}

// RGBA_POINTL: the point light's three colour lanes (the fourth is zero).
// v = light - pos; v.n and v.v are summed x + y, then + z, as one lane each.
__attribute__((always_inline)) inline __m128 point_light4(__m128 pos, __m128 n, const PointLight& pl) {
    const __m128 v = _mm_sub_ps(pl.pos, pos);
    const __m128 vn = _mm_mul_ps(v, n), vv = _mm_mul_ps(v, v);
    const __m128 x = _mm_unpacklo_ps(vn, vv);   // vn.x, vv.x, vn.y, vv.y
    const __m128 z = _mm_unpackhi_ps(vn, vv);   // vn.z, vv.z, ...
    const __m128 sum = _mm_add_ps(_mm_add_ps(x, _mm_movehl_ps(x, x)), z);
    f32 p = vu_clamp(pl.strength * vu_div(_mm_cvtss_f32(sum), _mm_cvtss_f32(vu_lane<1>(sum))));
    if (!(p > 0.0f)) p = 0.0f;
    return vu_clamp4(_mm_mul_ps(_mm_set1_ps(p), pl.colour));
}

// RGB of one vertex by the program's colour path, in lanes 0 to 2 (lane 3
// is not used).
template <StripSpec S>
__attribute__((always_inline)) inline __m128 colour(s32 code, __m128 pos, __m128 n, __m128 col,
                                                    const Vu1LightRows& l, const PointLight& pl) {
    if (S.kind == STRIP_VERTEX) return col;
    if (S.kind == STRIP_LAMBERT) return vu_clamp4(_mm_mul_ps(col, vu1_diffuse4(n, l)));   // no point light
    __m128 point = point_light4(pos, n, pl);
    if (code == 2 || code == 3) {    // RGBA_LAMBERT / RGBA_PHONG
        __m128 lit = _mm_mul_ps(col, vu1_diffuse4(n, l));
        __m128 hi = code == 3 ? vu1_highlight4(n, l) : _mm_setzero_ps();
        return vu_clamp4(_mm_add_ps(_mm_add_ps(lit, hi), point));
    }
    return vu_clamp4(_mm_add_ps(col, point));   // RGBA_CONSTANT
}

template <StripSpec S>
void geometry(u32 top, s32 code, u32 n) {
    Vu1Work& w = vu1_work;
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    __m128 ls[4], lc[4];
    for (u32 r = 0; r < 4; r++) {
        ls[r] = _mm_loadu_ps(w.local_screen[r]);
        lc[r] = vu1_ldq(VU1_IN_LOCAL_CLIP + r);
    }
    Vu1LightRows l;
    if (S.kind != STRIP_VERTEX) vu1_load_light_rows(&w.light_normal[0][0], l);
    const PointLight pl = S.kind == STRIP_BY_CODE ? point_light_load() : PointLight{};
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    // The alpha is the colour scale, the same for every vertex.
    const s32 alpha = S.kind == STRIP_VERTEX ? vu_ftoi(w.colour_scale) : vu_ftoi(vu_fmin(w.colour_scale, 255.0f));
    u32 fog = VU1_FOG_NONE;
    if (S.fog == FOG_FIXED && code != 1) fog = vu1_ldw(VU1_IN_FOG_WORD, 0);
    const Vu1FogCurve curve = vu1_fog_curve_load();
    Vu1HistRing ring;
    for (u32 i = 0; i < n; i++) {
        Vu1Vertex& h = ring.push();   // every field written below
        const Vu1TakenVertex t = vu1_take_vertex(top + 2 + 4 * i, h, ls, lc);
        const __m128 pos = t.pos, nrm = t.nrm, col = t.col, scr = t.scr, st = t.st;
        const f32 q = t.q;
        const u32 flag = t.flag;

        // Colour and alpha.
        __m128 rgb = colour<S>(code, pos, nrm, col, l, pl);
        __m128i rgba = vu_ftoi4x(S.kind == STRIP_VERTEX ? rgb : vu_clamp255x4(rgb));
        rgba = _mm_or_si128(_mm_and_si128(rgba, _mm_castps_si128(xyz)), _mm_setr_epi32(0, 0, 0, alpha));
        _mm_storeu_ps(h.col, _mm_and_ps(rgb, xyz));

        // FOG_CALC.
        if (S.fog == FOG_CURVE && code != 1) fog = vu1_fog_curve(curve, q);

        // The kick decision.
        bool out0 = ring.h0->out, out1 = ring.h1->out, out2 = h.out;
        u32 fourth;
        if (S.conti && out2) {   // CONTI: no colour, no fog
            rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.last_rgba));
            fourth = VU1_NO_KICK;
        } else {
            u32 kick;
            if (out0 || out1 || out2)
                kick = VU1_NO_KICK;
            else if (flag != 0)
                kick = flag;
            else if (S.kind == STRIP_BY_CODE)
                kick = vu1_back_clip(ring.h0->scr, ring.h1->scr, h.scr, _mm_cvtss_f32(vu_lane<3>(nrm)));
            else
                kick = 0;
            fourth = kick | fog;
        }
        vu1_put_vertex4(out + 1 + 3 * i, st, rgba, scr, fourth);
    }
    ring.done();
    vu1_xgkick(out);
}

// The entry step (START): one entry of the buffer the VIF filled last.
template <StripSpec S>
void entry(u32 prog, u32 top) {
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
    geometry<S>(top, code, n);
}

template <u32 Prog>
void run(u32 start) {
    constexpr StripSpec S = kStrip[Prog];
    if (start == VU1_CALL)
        setup<S>();
    else
        entry<S>(Prog, vu1_xtop());
}

}  // namespace

void vu1_mc0000(u32 start) { run<0>(start); }
void vu1_mc0001(u32 start) { run<1>(start); }
void vu1_mc0002(u32 start) { run<2>(start); }
void vu1_mc0003(u32 start) { run<3>(start); }
void vu1_mc0004(u32 start) { run<4>(start); }
