// The VU1 micro-programs' shared state and arithmetic.
//
// VU1's registers outlive a program run: the constants the set-up step loads,
// the kept material qword and the three-vertex history carry from entry to
// entry and from part to part (and across a change of program), so they are
// one global record here.
//
// VU1 data memory, in qwords:
//   0-31      the per-part input block
//   32-475    input buffer A   } the VIF fills them in turn (BASE 32, OFFSET 444);
//   476-919   input buffer B   } an entry's output goes from qword 254 of its buffer
//   920       GIF-tag template of the scissor programs
//   921-944   the clipped polygon being sent (at most 8 vertices of 3 qwords)
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "platform/types.h"
#include "platform/vu1.h"

// Input block qwords.
constexpr u32 VU1_IN_LOCAL_SCREEN = 0;
constexpr u32 VU1_IN_LOCAL_CLIP = 4;
constexpr u32 VU1_IN_CLIP_SCREEN = 8;
constexpr u32 VU1_IN_LIGHT_NORMAL = 12;
constexpr u32 VU1_IN_LIGHT_COLOUR = 15;
constexpr u32 VU1_IN_HILIGHT_NORMAL = 19;
constexpr u32 VU1_IN_HILIGHT_COLOUR = 22;
constexpr u32 VU1_IN_POINT_LIGHT = 26;
constexpr u32 VU1_IN_FOG_CURVE = 29;
constexpr u32 VU1_IN_FOG_WORD = 31;          // x: fog word, w: colour scale
constexpr u32 VU1_OUT_OFFSET = 254;          // output of an entry, from its buffer
constexpr u32 VU1_MAX_VERTICES = 63;         // vertices a geometry entry may hold
constexpr u32 VU1_SCISSOR_TAG = 920;
constexpr u32 VU1_SCISSOR_POLY = 921;
constexpr u32 VU1_SCISSOR_MAX_POLY = 8;

constexpr u32 VU1_NO_KICK = 0x8000;          // the GS no-kick bit of the XYZF2 fourth word
constexpr u32 VU1_FOG_NONE = 0xff0;          // F = 255: no fog

// One remembered vertex.
struct Vu1Vertex {
    f32 scr[4];     // screen position after the divide by w
    f32 clip[4];    // clip-space position
    f32 col[4];     // colour as computed (scissor programs: clamped)
    f32 tex[4];     // s, t, q as read
    u32 out;        // outside the view volume
};

struct Vu1Work {
    // Loaded by the set-up step.
    f32 local_screen[4][4];
    f32 light_normal[3][4];
    f32 point_light[3][4];
    f32 colour_scale;
    u32 save_ptr;           // scissor programs: register save pointer
    // Carried from entry to entry.
    u32 material[4];        // last material qword (x, y, z colour; w the power k)
    Vu1Vertex hist[3];      // a ring: hist[newest] the newest (vu1_hist)
    u32 newest;
    u32 last_rgba[4];       // the colour qword last written
    s32 entry_code;
    u32 refused_entries;    // geometry entries refused for their vertex count
};
extern Vu1Work vu1_work;

// Clear the record (tests; VU1 itself never does).
void vu1_work_reset();

// ---- arithmetic as the vector units do it ----------------------------------
// Float to integer with saturation (a float beyond the integer range, or a
// value the unit would take as the largest float, gives the limit).
// The conversion instruction gives 0x80000000 for a NaN and for anything out
// of range; of those, the ones with the sign bit clear become INT32_MAX.
inline s32 vu_ftoi(f32 f) {
    const u32 r = u32(_mm_cvttss_si32(_mm_set_ss(f)));
    u32 b;
    std::memcpy(&b, &f, 4);
    return s32(r - u32(r == 0x80000000u && (b >> 31) == 0));
}
inline s32 vu_ftoi4(f32 f) { return vu_ftoi(f * 16.0f); }
// The largest float in place of an infinity (its sign kept): the bits of an
// infinity less one are those of the largest float. A NaN passes as it is.
// Done on the bits in a vector register (vu_clamp4 below, lane 0): the float
// stays where the arithmetic around it has it.
inline __m128 vu_clamp4(__m128 v);
inline f32 vu_clamp(f32 f) { return _mm_cvtss_f32(vu_clamp4(_mm_set_ss(f))); }
// fmin and fmax as the C library gives them: two ordered, different values
// inline, the rest (a NaN, equal values such as the two zeros) by the library.
inline f32 vu_fmin(f32 a, f32 b) { return a < b ? a : b < a ? b : std::fmin(a, b); }
inline f32 vu_fmax(f32 a, f32 b) { return a > b ? a : b > a ? b : std::fmax(a, b); }
// Division; a divide by zero gives the largest float with the quotient's sign.
inline f32 vu_div(f32 a, f32 b) {
    if (b == 0.0f) return (std::signbit(a) != std::signbit(b)) ? -FLT_MAX : FLT_MAX;
    return vu_clamp(a / b);
}
// ---- the same operations four lanes at a time ------------------------------
// Each lane is the single-precision operation of the scalar form above, in
// the same order, so every lane gives the scalar form's bits.
inline __m128 vu_clamp4(__m128 v) {
    __m128i b = _mm_castps_si128(v);
    __m128i inf = _mm_cmpeq_epi32(_mm_and_si128(b, _mm_set1_epi32(0x7fffffff)), _mm_set1_epi32(0x7f800000));
    return _mm_castsi128_ps(_mm_add_epi32(b, inf));   // the mask is -1 on an infinity
}
template <int K>
inline __m128 vu_lane(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(K, K, K, K));
}
// out = (v.x, v.y, v.z, w) times the 4 x 4 matrix m (row vectors): v.x row 0
// + v.y row 1 + v.z row 2 + w row 3, summed left to right, clamped.
inline __m128 vu_mul_point4(__m128 v, __m128 w, const __m128 m[4]) {
    __m128 s = _mm_add_ps(_mm_mul_ps(vu_lane<0>(v), m[0]), _mm_mul_ps(vu_lane<1>(v), m[1]));
    s = _mm_add_ps(s, _mm_mul_ps(vu_lane<2>(v), m[2]));
    return vu_clamp4(_mm_add_ps(s, _mm_mul_ps(w, m[3])));
}
// vu_ftoi in each lane: the conversion gives 0x80000000 for a NaN and for
// anything out of range; those with the sign bit clear become INT32_MAX.
inline __m128i vu_ftoi4x(__m128 f) {
    __m128i r = _mm_cvttps_epi32(f);
    __m128i bad = _mm_cmpeq_epi32(r, _mm_set1_epi32(INT32_MIN));
    __m128i neg = _mm_srai_epi32(_mm_castps_si128(f), 31);
    return _mm_xor_si128(r, _mm_andnot_si128(neg, bad));
}
// vu_fmin(v, 255) in each lane: the smaller of two ordered values, 255 for a
// NaN or for 255 itself (minps gives its second operand then).
inline __m128 vu_clamp255x4(__m128 v) { return _mm_min_ps(v, _mm_set1_ps(255.0f)); }
// Outside the view volume: |x|, |y| or |z| above |w|.
inline bool vu1_outside4(__m128 c) {
    __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), c);
    return (_mm_movemask_ps(_mm_cmpgt_ps(a, vu_lane<3>(a))) & 7) != 0;
}
inline __m128 vu1_ldq(u32 qaddr) { return _mm_load_ps(reinterpret_cast<const f32*>(vu1_qw(qaddr))); }
inline void vu1_stq(u32 qaddr, __m128 v) { _mm_store_ps(reinterpret_cast<f32*>(vu1_qw(qaddr)), v); }
inline void vu1_stqi(u32 qaddr, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(vu1_qw(qaddr)), v); }

// A geometry entry's vertex at v (position, normal, colour and texture rows,
// the kick flag in the position's w) taken into the history entry h: the
// screen point divided by its w and clamped, the clip point and whether it
// is outside, the texture row as read; st is S, T and Q divided by w (w 0).
struct Vu1TakenVertex {
    __m128 pos, nrm, col, scr, st;
    f32 q;
    u32 flag;
};
// The n qwords from qaddr where they lie in order in data memory; else
// (they wrap at its end) copied in order into tmp.
inline const u8* vu1_qw_run(u32 qaddr, u32 n, u8* tmp) {
    if ((qaddr & (VU1_DATA_QWORDS - 1)) + n <= VU1_DATA_QWORDS) return vu1_qw(qaddr);
    for (u32 i = 0; i < n; i++) vu1_move16(tmp + 16 * i, vu1_qw(qaddr + i));
    return tmp;
}
__attribute__((always_inline)) inline Vu1TakenVertex vu1_take_vertex(u32 v, Vu1Vertex& h, const __m128 ls[4], const __m128 lc[4]) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    alignas(16) u8 tmp[64];
    const f32* p = reinterpret_cast<const f32*>(vu1_qw_run(v, 4, tmp));
    Vu1TakenVertex t;
    t.pos = _mm_load_ps(p);
    t.nrm = _mm_load_ps(p + 4);
    t.col = _mm_load_ps(p + 8);
    const __m128 tex = _mm_load_ps(p + 12);
    std::memcpy(&t.flag, p + 3, 4);
    t.scr = vu_mul_point4(t.pos, one, ls);
    t.q = vu_div(1.0f, _mm_cvtss_f32(vu_lane<3>(t.scr)));
    const __m128 qv = _mm_set1_ps(t.q);
    t.scr = vu_clamp4(_mm_mul_ps(t.scr, qv));
    _mm_storeu_ps(h.scr, t.scr);
    const __m128 clip = vu_mul_point4(t.pos, one, lc);
    _mm_storeu_ps(h.clip, clip);
    h.out = vu1_outside4(clip);
    _mm_storeu_ps(h.tex, tex);
    t.st = _mm_and_ps(vu_clamp4(_mm_mul_ps(tex, qv)), xyz);
    return t;
}

// Load a matrix of rows rows from data memory.
void vu_load_rows(u32 qaddr, u32 rows, f32 (*m)[4]);

// The light rows of the input block, loaded once an entry for the four-lane
// light terms below.
struct Vu1LightRows {
    __m128 normal[3];      // VU1_IN_LIGHT_NORMAL
    __m128 colour[4];      // VU1_IN_LIGHT_COLOUR
    __m128 hi_normal[3];   // VU1_IN_HILIGHT_NORMAL
    __m128 hi_colour[4];   // VU1_IN_HILIGHT_COLOUR
    __m128 material;       // the kept material qword (x, y, z colour)
};
// normal_rows: the three light-normal rows (the strip programs keep theirs
// from the set-up step, the scissor programs read data memory).
void vu1_load_light_rows(const f32* normal_rows, Vu1LightRows& l);
// n.x row 0 + n.y row 1 + n.z row 2 + (0, 0, 0, 1), each lane at least +0.
inline __m128 vu1_light_terms4(__m128 n, const __m128 rows[3]) {
    __m128 s = _mm_add_ps(_mm_mul_ps(vu_lane<0>(n), rows[0]), _mm_mul_ps(vu_lane<1>(n), rows[1]));
    s = _mm_add_ps(s, _mm_mul_ps(vu_lane<2>(n), rows[2]));
    s = _mm_add_ps(s, _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
    return _mm_and_ps(s, _mm_cmpgt_ps(s, _mm_setzero_ps()));
}
// The diffuse term: the light terms times the four light colour rows.
inline __m128 vu1_diffuse4(__m128 n, const Vu1LightRows& l) {
    __m128 t = vu1_light_terms4(n, l.normal);
    return vu_mul_point4(t, vu_lane<3>(t), l.colour);
}
// The highlight: the highlight pair's terms squared k times (k the material's
// power), times its colour rows, x, y and z times the material colour (the
// fourth lane is the colour sum's).
inline __m128 vu1_highlight4(__m128 n, const Vu1LightRows& l) {
    __m128 t = vu1_light_terms4(n, l.hi_normal);
    s32 k = s32(vu1_work.material[3]);
    s32 times = k < 0 ? 0 : (k > 64 ? 64 : k);
    for (s32 i = 0; i < times; i++) t = vu_clamp4(_mm_mul_ps(t, t));
    __m128 c = vu_mul_point4(t, vu_lane<3>(t), l.hi_colour);
    __m128 m = vu_clamp4(_mm_mul_ps(c, l.material));
    __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return _mm_or_ps(_mm_and_ps(xyz, m), _mm_andnot_ps(xyz, c));
}

// ---- pieces shared by the programs ------------------------------------------
// The history's vertex k, 0 the oldest and 2 the newest.
inline Vu1Vertex& vu1_hist(u32 k) { return vu1_work.hist[(vu1_work.newest + 1 + k) % 3]; }
// The back-face test of the triangle a, b, c (screen points, c the newest):
// VU1_NO_KICK when it faces away (d times the winding sign below zero).
inline u32 vu1_back_clip(const f32* a, const f32* b, const f32* c, f32 winding) {
    f32 d = (c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0]);
    return d * winding < 0.0f ? VU1_NO_KICK : 0;
}
// The history's three slots, oldest first, for a loop over an entry's
// vertices: push() drops the oldest vertex and hands back its slot as the
// newest, for the caller to fill in whole (the vertex is built in place: no
// copies); done() moves the ring's newest on by the pushes, once an entry.
struct Vu1HistRing {
    Vu1Vertex* h0;
    Vu1Vertex* h1;
    Vu1Vertex* h2;
    u32 pushes = 0;
    Vu1HistRing() : h0(&vu1_hist(0)), h1(&vu1_hist(1)), h2(&vu1_hist(2)) {}
    Vu1Vertex& push() {
        Vu1Vertex* h = h0;
        h0 = h1;
        h1 = h2;
        h2 = h;
        pushes++;
        return *h;
    }
    void done() { vu1_work.newest = (vu1_work.newest + pushes) % 3; }
};
// The fog curve of qword 29 (base, slope, least, most), read once an entry.
struct Vu1FogCurve {
    f32 base, slope, least, most;
};
inline Vu1FogCurve vu1_fog_curve_load() {
    f32 c[4];
    vu1_ldv(VU1_IN_FOG_CURVE, c);
    return Vu1FogCurve{c[0], c[1], c[2], c[3]};
}
// The fog curve at q, as a fog word.
inline u32 vu1_fog_curve(const Vu1FogCurve& c, f32 q) {
    f32 f = vu_clamp(c.base + vu_clamp(c.slope * q));
    f = vu_fmin(f, c.most);
    f = vu_fmax(f, c.least);
    return u32(vu_ftoi4(f));
}
// Copy the tag and the 4 (MATERIAL00) or 6 (MATERIAL01) register qwords of a
// textured entry to the output, keep its material qword, kick.
void MATERIAL00(u32 top);
void MATERIAL01(u32 top);
// Write one output vertex (ST, RGBAQ, XYZF2) at qaddr from its lanes: st
// already clamped with its fourth lane zero, rgba the colour words, scr the
// screen position (x, y, z to 12.4 fixed point), fourth the XYZF2 fourth word.
inline void vu1_put_vertex4(u32 qaddr, __m128 st, __m128i rgba, __m128 scr, u32 fourth) {
    const __m128i xyz = _mm_setr_epi32(-1, -1, -1, 0);
    __m128i xyzf = _mm_and_si128(vu_ftoi4x(_mm_mul_ps(scr, _mm_set1_ps(16.0f))), xyz);
    xyzf = _mm_or_si128(xyzf, _mm_setr_epi32(0, 0, 0, s32(fourth)));
    if ((qaddr & (VU1_DATA_QWORDS - 1)) + 3 <= VU1_DATA_QWORDS) {
        f32* p = reinterpret_cast<f32*>(vu1_qw(qaddr));
        _mm_store_ps(p, st);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), rgba);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), xyzf);
    } else {
        vu1_stq(qaddr, st);
        vu1_stqi(qaddr + 1, rgba);
        vu1_stqi(qaddr + 2, xyzf);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(vu1_work.last_rgba), rgba);
}
