// The seven scissor programs (ids 0x8000 to 0x8006): the same strips as the
// strip programs, but a triangle that crosses the view volume is cut at its
// planes and what remains is drawn as a triangle fan from qword 920.
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"

namespace {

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
template <ScissorSpec S>
u32 fog_word(bool fogged, const Vu1FogCurve& curve, f32 q) {
    if (!fogged) return VU1_FOG_NONE;   // entry code 1
    if (S.fog == FOG_FIXED) return vu1_ldw(VU1_IN_FOG_WORD, 0);
    if (S.fog == FOG_CURVE) return vu1_fog_curve(curve, q);
    return VU1_FOG_NONE;
}

// The colour of one vertex (floats, clamped where the path clamps).
template <ScissorSpec S>
__attribute__((always_inline)) inline __m128 colour(s32 code, __m128 n, __m128 col, const Vu1LightRows& l,
                                                    f32 scale) {
    if (S.colour == SC_BY_CODE && (code == 2 || code == 3)) {
        __m128 diffuse = vu1_diffuse4(n, l);
        __m128 rgb, a;
        if (code == 2) {   // LAMBERT
            rgb = vu_clamp255x4(vu_clamp4(_mm_mul_ps(col, diffuse)));
            a = vu_clamp255x4(col);
        } else {           // PHONG
            __m128 hi = vu1_highlight4(n, l);
            rgb = vu_clamp255x4(vu_clamp4(_mm_add_ps(vu_clamp255x4(hi), _mm_mul_ps(col, diffuse))));
            a = vu_clamp255x4(diffuse);
        }
        const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        return _mm_or_ps(_mm_and_ps(xyz, rgb), _mm_andnot_ps(xyz, a));
    }
    if (S.scale_alpha) {   // CONSTANT, the colour scale as alpha
        const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        return _mm_or_ps(_mm_and_ps(xyz, col), _mm_andnot_ps(xyz, _mm_set1_ps(scale)));
    }
    return col;            // CONSTANT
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
    const __m128 tv = _mm_set1_ps(t);
    auto lerp = [tv](const f32* x, const f32* y, f32* to) {
        __m128 xv = _mm_loadu_ps(x);
        _mm_storeu_ps(to, vu_clamp4(_mm_add_ps(xv, _mm_mul_ps(tv, _mm_sub_ps(_mm_loadu_ps(y), xv)))));
    };
    ClipVertex r;
    lerp(a.clip, b.clip, r.clip);
    lerp(a.col, b.col, r.col);
    lerp(a.tex, b.tex, r.tex);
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

template <ScissorSpec S>
void DrawScissorPolygon(const ClipVertex* poly, u32 m) {
    // The cut pieces are textured only when the strip they come from is:
    // an untextured strip's pieces would otherwise sample whatever texture
    // the GS holds from the last textured draw.
    vu1_stw(VU1_SCISSOR_TAG, 1, (vu1_ldw(VU1_SCISSOR_TAG, 1) & ~kTagTextureBit) | entry_tag_texture);
    // An empty packet first: it waits until the previous polygon has gone.
    u32 tag = vu1_ldw(VU1_SCISSOR_TAG, 0) & ~0x7fffu;
    vu1_stw(VU1_SCISSOR_TAG, 0, tag | 0x8000u);
    vu1_xgkick(VU1_SCISSOR_TAG);
    const bool fogged = vu1_work.entry_code != 1;
    const Vu1FogCurve curve = vu1_fog_curve_load();
    __m128 cs[4];
    for (u32 r = 0; r < 4; r++) cs[r] = vu1_ldq(VU1_IN_CLIP_SCREEN + r);
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    for (u32 i = 0; i < m; i++) {
        const ClipVertex& v = poly[i];
        __m128 clip = _mm_loadu_ps(v.clip);
        __m128 scr = vu_mul_point4(clip, vu_lane<3>(clip), cs);
        f32 q = vu_div(1.0f, _mm_cvtss_f32(vu_lane<3>(scr)));
        __m128 qv = _mm_set1_ps(q);
        scr = vu_clamp4(_mm_mul_ps(scr, qv));
        __m128 st = _mm_and_ps(vu_clamp4(_mm_mul_ps(_mm_loadu_ps(v.tex), qv)), xyz);
        __m128i rgba = vu_ftoi4x(_mm_loadu_ps(v.col));
        vu1_put_vertex4(VU1_SCISSOR_POLY + 3 * i, st, rgba, scr, fog_word<S>(fogged, curve, q));
    }
    vu1_stw(VU1_SCISSOR_TAG, 0, tag | 0x8000u | m);
    vu1_xgkick(VU1_SCISSOR_TAG);
}

// SCISSOR: cut the triangle of the history (its slots oldest first) and send
// what is left.
template <ScissorSpec S>
void SCISSOR(const Vu1Vertex* const hist[3]) {
    ClipVertex a[kListMax + 1], b[kListMax + 1];
    __m128 m = _mm_add_ps(_mm_loadu_ps(hist[0]->clip), _mm_loadu_ps(hist[1]->clip));
    m = _mm_div_ps(_mm_add_ps(m, _mm_loadu_ps(hist[2]->clip)), _mm_set1_ps(3.0f));
    for (u32 i = 0; i < 3; i++) {
        const Vu1Vertex& h = *hist[i];
        __m128 grown = _mm_mul_ps(_mm_set1_ps(kScissorGrow), _mm_sub_ps(_mm_loadu_ps(h.clip), m));
        _mm_storeu_ps(a[i].clip, vu_clamp4(_mm_add_ps(m, grown)));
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
    DrawScissorPolygon<S>(in, count);
}

template <ScissorSpec S>
void geometry(u32 top, s32 code, u32 n) {
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    entry_tag_texture = vu1_ldw(top + 1, 1) & kTagTextureBit;
    __m128 ls[4], lc[4];
    for (u32 r = 0; r < 4; r++) {
        ls[r] = vu1_ldq(VU1_IN_LOCAL_SCREEN + r);
        lc[r] = vu1_ldq(VU1_IN_LOCAL_CLIP + r);
    }
    Vu1LightRows l;
    if (S.colour == SC_BY_CODE && (code == 2 || code == 3))
        vu1_load_light_rows(reinterpret_cast<const f32*>(vu1_qw(VU1_IN_LIGHT_NORMAL)), l);
    const f32 scale = vu1_ldf(VU1_IN_FOG_WORD, 3);
    const bool fogged = code != 1;
    const Vu1FogCurve curve = vu1_fog_curve_load();
    Vu1HistRing ring;
    for (u32 i = 0; i < n; i++) {
        Vu1Vertex& h = ring.push();   // every field written below
        const Vu1TakenVertex t = vu1_take_vertex(top + 2 + 4 * i, h, ls, lc);
        const __m128 nrm = t.nrm, scr = t.scr, st = t.st;
        const f32 q = t.q;
        const u32 flag = t.flag;
        __m128 c = colour<S>(code, nrm, t.col, l, scale);
        _mm_storeu_ps(h.col, c);
        __m128i rgba = vu_ftoi4x(c);
        u32 fog = fog_word<S>(fogged, curve, q);

        u32 kick;
        if (flag != 0) {
            kick = flag;
        } else if (!ring.h0->out && !ring.h1->out && !h.out) {
            kick = S.backface ? vu1_back_clip(ring.h0->scr, ring.h1->scr, h.scr, _mm_cvtss_f32(vu_lane<3>(nrm))) : 0;
        } else {
            bool all_beyond = false;
            for (u32 p = 0; p < 5 && !all_beyond; p++)
                all_beyond = beyond(ring.h0->clip, p) && beyond(ring.h1->clip, p) && beyond(h.clip, p);
            const Vu1Vertex* const hist[3] = {ring.h0, ring.h1, &h};
            if (!all_beyond) SCISSOR<S>(hist);   // VIEWVOLUME_CLIP, between PushRegs and PullRegs
            kick = VU1_NO_KICK;
        }
        vu1_put_vertex4(out + 1 + 3 * i, st, rgba, scr, kick | fog);
    }
    ring.done();
    vu1_xgkick(out);
}

template <ScissorSpec S>
void entry(u32 prog, u32 top) {
    s32 code = s16(vu1_ldw(top, 1) & 0xffff);
    u32 n = vu1_ldw(top + 1, 0) & 0x7fff;
    vu1_work.entry_code = code;
    if (code < 0) {
        MATERIAL01(top);
        return;
    }
    if (code == 0 || (S.colour == SC_BY_CODE && code >= 5)) {
        MATERIAL00(top);
        return;
    }
    if (n > VU1_MAX_VERTICES) {
        vu1_work.refused_entries++;
        kx_log("vu1", "program 0x%x: geometry entry of %u vertices refused (at most %u fit a buffer)",
               0x8000 + prog, n, VU1_MAX_VERTICES);
        return;
    }
    geometry<S>(top, code, n);
}

template <u32 Prog>
void run(u32 start) {
    if (start == VU1_CALL) {
        vu1_work.save_ptr = 1024;
        return;
    }
    entry<kScissor[Prog]>(Prog, vu1_xtop());
}

}  // namespace

void vu1_mc1000(u32 start) { run<0>(start); }
void vu1_mc1001(u32 start) { run<1>(start); }
void vu1_mc1002(u32 start) { run<2>(start); }
void vu1_mc1003(u32 start) { run<3>(start); }
void vu1_mc1004(u32 start) { run<4>(start); }
void vu1_mc1005(u32 start) { run<5>(start); }
void vu1_mc1006(u32 start) { run<6>(start); }
