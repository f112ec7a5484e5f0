// GS rasteriser: points, lines, triangles and sprites, and the pixel
// pipeline behind them (texture function, fog, alpha/destination-alpha/depth
// tests, blending, dither, clamp, masks). The pixel loop is a template
// specialised on the state that costs the most (texture format, blending,
// depth, the rarer features, a 32-bit frame); one span call per line.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <emmintrin.h>
#include <immintrin.h>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gs_raster.h"

namespace gsi {

namespace {

inline u32 c8(s32 v) { return v <= 0 ? 0u : v >= (255 << 16) ? 255u : (u32)(v >> 16); }

// Template bits of the span besides its texture mode: blending, a depth
// buffer, a 32-bit frame, the alpha test, fog, and the rare features
// (destination alpha test, PABE), which take the alpha test and fog as
// run-time choices instead.
enum : u32 { K_BLEND = 1, K_Z = 2, K_FB32 = 4, K_ATE = 8, K_FOG = 16, K_RARE = 32, K_FLAGS = 64 };
constexpr u32 K_COUNT = (u32)TM_COUNT * K_FLAGS;

// The variant that serves a key: the rare variants only exist untextured or
// with the general texture path, and test alpha and fog at run time.
constexpr u32 canonical(u32 key) {
    const u32 tm = key / K_FLAGS, f = key % K_FLAGS;
    if (!(f & K_RARE)) return key;
    return (tm == TM_NONE ? 0u : (u32)TM_GENERIC) * K_FLAGS + (f & ~(K_ATE | K_FOG));
}

inline __m128i lane_mask(bool on) { return on ? _mm_set1_epi16(-1) : _mm_setzero_si128(); }
inline __m128i lanes(bool r, bool g, bool b, bool a) {
    return _mm_set_epi16(0, 0, 0, 0, a ? -1 : 0, b ? -1 : 0, g ? -1 : 0, r ? -1 : 0);
}

// Both halves the low half of v.
inline __m128i dup64(__m128i v) { return _mm_unpacklo_epi64(v, v); }
// The alpha lane of each of two pixels in all four of its lanes.
inline __m128i alpha4(__m128i c) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff); }
// Two neighbouring 32-bit pixels (8 bytes, aligned) in lanes 0 and 1, or one.
template <bool ONE>
inline __m128i ld_px32(u32 a) {
    return ONE ? _mm_cvtsi32_si128((int)ld32(a)) : _mm_loadl_epi64((const __m128i*)(g_mem + a));
}
template <bool ONE>
inline void st_px32(u32 a, __m128i v) {
    if (ONE) st32(a, (u32)_mm_cvtsi128_si32(v));
    else _mm_storel_epi64((__m128i*)(g_mem + a), v);
}
// 16-bit colours in 32-bit lanes 0 and 1 to two pixels of colour lanes (the
// colour c16_to_32 gives): each field shifted to the top of a lane, then down
// to bits 3-7 (the alpha bit to bit 7).
inline __m128i c16_lanes(__m128i v) {
    const __m128i w = _mm_shufflelo_epi16(v, 0xa0);
    const __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi32(w, w), _mm_set_epi16(1, 2, 64, 2048, 1, 2, 64, 2048));
    return _mm_and_si128(_mm_srli_epi16(t, 8), _mm_set_epi16(0x80, 0xf8, 0xf8, 0xf8, 0x80, 0xf8, 0xf8, 0xf8));
}
// RGBA8888 in 32-bit lanes to 16-bit colours (c32_to_16), lane by lane.
inline __m128i c32_to_16_lanes(__m128i c) {
    const __m128i r = _mm_and_si128(_mm_srli_epi32(c, 3), _mm_set1_epi32(0x1f));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(c, 6), _mm_set1_epi32(0x3e0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(c, 9), _mm_set1_epi32(0x7c00));
    const __m128i a = _mm_and_si128(_mm_srli_epi32(c, 16), _mm_set1_epi32(0x8000));
    return _mm_or_si128(_mm_or_si128(r, g), _mm_or_si128(b, a));
}

// In the 32-bit layouts the pixels x and x + 1 of an even x are neighbours
// (8 bytes, aligned). Inline: the line loops ask for each line.
__attribute__((always_inline)) inline bool c32_neighbours() {
    static const bool neighbours = [] {
        for (u32 psm : {PSMCT32, PSMZ32}) {
            const Layout& l = layout_of(psm);
            for (u32 i = 0; i < (1u << (l.pw_shift + l.ph_shift)); i += 2)
                if (l.tab[i] % 8 != 0 || l.tab[i + 1] != l.tab[i] + 4) return false;
        }
        return true;
    }();
    return neighbours;
}
// Whether in layout psm the eight pixels of a row from an x that is a
// multiple of 8 lie at the first one's offset plus 0, 4, 16, 20, 32, 36, 48
// and 52 bytes (the first 8 of each 16), and, with in_line, the group starts
// at most 8 bytes into a 64-byte line (so that it lies inside it).
inline bool eights_apart(u32 psm, bool in_line) {
    static constexpr u32 at[8] = {0, 4, 16, 20, 32, 36, 48, 52};
    const Layout& l = layout_of(psm);
    for (u32 i = 0; i < (1u << (l.pw_shift + l.ph_shift)); i += 8) {
        if (in_line && (l.tab[i] & 63u) > 8) return false;
        for (u32 k = 0; k < 8; ++k)
            if (l.tab[i + k] != l.tab[i] + at[k]) return false;
    }
    return true;
}
// The 32-bit frame and Z layouts so: two 32-byte loads from a group's first
// pixel hold its eight.
__attribute__((always_inline)) inline bool c32_octets() {
    static const bool octets = eights_apart(PSMCT32, false) && eights_apart(PSMZ32, false);
    return octets;
}
// The 32-bit Z layouts so, each group inside one 64-byte line.
__attribute__((always_inline)) inline bool z32_eights() {
    static const bool eights = eights_apart(PSMZ32, true) && eights_apart(PSMZ24, true);
    return eights;
}

// The rows a sprite line reads: its v does not change along the line.
template <u32 TM>
void fixed_rows(const Tex& t, const TexLevel& L, s32 vf, TexRow rows[2]) {
    vf >>= t.level;
    if (!t.linear) {
        rows[0] = tex_row<TM>(t, L, (u32)wrap(vf >> 16, L.vand, L.vor, L.vlo, L.vhi));
        return;
    }
    const s32 v0 = (vf - 0x8000) >> 16;
    rows[0] = tex_row<TM>(t, L, (u32)wrap(v0, L.vand, L.vor, L.vlo, L.vhi));
    rows[1] = tex_row<TM>(t, L, (u32)wrap(v0 + 1, L.vand, L.vor, L.vlo, L.vhi));
}

// A line whose texel rows are fixed (a sprite's, or one along which T and Q
// do not change) takes its texel colours a chunk of pixels at a time, ahead
// of the pixel loop: the texture coordinates are stepped exactly as the loop
// would step them, every texel column of the chunk is read once into a
// table, and each pixel blends its two neighbouring columns from there.
constexpr int CHUNK = 64;
constexpr int CHUNK_COLS = 2 * CHUNK + 2;  // up to two texels per pixel

inline void s_to_u(const Tex& t, float aq, const float* sv, int n, s32* uf);

// The u of the next n pixels in 16.16 texels of level 0; a moves on by n steps.
inline void line_u(const Tex& t, Attr& a, const Attr& dx, int n, s32* uf) {
    if (t.fst) {
        const s32 du = dx.u;
        __m128i u4 = _mm_add_epi32(_mm_set1_epi32(a.u), _mm_set_epi32(3 * du, 2 * du, du, 0));
        const __m128i step = _mm_set1_epi32(4 * du);
        for (int i = 0; i < n; i += 4, u4 = _mm_add_epi32(u4, step)) _mm_store_si128((__m128i*)(uf + i), u4);
        a.u += n * du;
        return;
    }
    // S stepped as one pixel at a time steps it; the divide, the scaling and
    // tex_fix four pixels at a time in lanes (the same float operations).
    alignas(16) float sv[CHUNK + 4];
    float s = a.s;
    for (int i = 0; i < n; ++i, s += dx.s) sv[i] = s;
    for (int i = n; i < ((n + 3) & ~3); ++i) sv[i] = 0.0f;
    a.s = s;
    s_to_u(t, a.q, sv, n, uf);
}

// The u of n pixels from their S (sv, padded with zeros to a multiple of 4).
inline void s_to_u(const Tex& t, float aq, const float* sv, int n, s32* uf) {
    const float q = tex_q(aq);
    const __m128 q4 = _mm_set1_ps(q), wf = _mm_set1_ps(t.wf), k = _mm_set1_ps(65536.0f);
    const __m128 lim = _mm_set1_ps(1073741824.0f), nlim = _mm_set1_ps(-1073741824.0f);
    for (int i = 0; i < n; i += 4) {
        __m128 c = _mm_mul_ps(_mm_mul_ps(_mm_div_ps(_mm_load_ps(sv + i), q4), wf), k);
        c = _mm_and_ps(c, _mm_cmpord_ps(c, c));  // NaN: 0
        _mm_store_si128((__m128i*)(uf + i), _mm_cvttps_epi32(_mm_max_ps(_mm_min_ps(c, lim), nlim)));
    }
}

// The texture function (T·M >> 7) + K, clamped, in 16-bit lanes.
__attribute__((always_inline)) inline __m128i tex_function(__m128i tx, __m128i m, __m128i k) {
    return _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(tx, m), 7), k), _mm_set1_epi16(255));
}

// ---- texel caches ---------------------------------------------------------
//
// The 4- and 8-bit textures the models sample, kept decoded through their
// palette as RGBA8888, eight rows at a time as the drawing reaches them, on
// each drawing thread. An entry stands for one level's rectangle (the texels
// its wrap modes can reach), one palette and the versions its pages had when
// it was taken: a write to any of those pages (an upload, a local copy, a
// pixel write, drawing into them) or another palette (a CLUT load, CSA,
// CPSM, TEXA) makes it stale, and it is filled again. Its texels are those
// tex_read gives.
struct TexCache {
    static constexpr u32 MAX_PAGES = 64, MAX_TEXELS = 512 * 512;
    u32 psm = ~0u, base = 0, ppr = 0, w = 0, h = 0;
    u32 npal = 0, pal_id = 0;
    u32 pal[256];
    u32 np = 0;
    u16 pages[MAX_PAGES];
    u32 vers[MAX_PAGES];
    std::vector<u32> texels;
    std::vector<u8> filled;  // per eight rows
    u32 unfilled = 0;        // groups of eight rows still to be filled
    bool full = false;       // every row filled
    u64 used = 0;
};
struct TexCaches {
    static constexpr int N = 4;
    TexCache e[N];
    u64 clock = 0;
};
thread_local TexCaches t_caches;

}  // namespace

bool avx2_supported() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

bool g_tex_cache_on = true;
bool g_span_fast_on = true;
bool g_blend_fill_on = true;
bool g_line_alpha_on = true;
bool g_flat_lines_on = true;
bool g_tri_lines_on = true;
bool g_depth_first_on = true;
bool g_chunk_alpha_on = true;
bool g_chunk_depth_on = true;
bool g_avx2_on = avx2_supported();

namespace {

// The entry for level L of t (an indexed texture read at a fixed level), or
// null where none is kept (a rectangle too large).
template <u32 TM>
TexCache* tex_cache(const Tex& t, const TexLevel& L) {
    u32 u0, u1, v0, v1;
    wrap_range(L.uand, L.uor, L.ulo, L.uhi, u0, u1);
    wrap_range(L.vand, L.vor, L.vlo, L.vhi, v0, v1);
    const u32 w = u1 + 1, h = v1 + 1;
    if ((u64)w * h > TexCache::MAX_TEXELS || !g_tex_cache_on) return nullptr;
    raster_settle_pages();
    const u32 npal = TM == TM_T4 ? 16 : 256;
    TexCaches& cs = t_caches;
    TexCache* hit = nullptr;
    for (TexCache& e : cs.e)
        if (e.psm == t.psm && e.base == L.base && e.ppr == L.ppr && e.w == w && e.h == h &&
            (e.pal_id == t.pal_id || std::memcmp(e.pal, t.pal, npal * 4) == 0)) {
            hit = &e;
            break;
        }
    if (hit) {
        hit->pal_id = t.pal_id;
        hit->used = ++cs.clock;
        bool fresh = true;
        for (u32 i = 0; i < hit->np && fresh; ++i) fresh = page_version(hit->pages[i]) == hit->vers[i];
        if (fresh) return hit;
    } else {
        PageSet ps;
        const Layout& l = layout_of(t.psm);
        rect_pages(ps, l, L.base, L.ppr, 0, u1, 0, v1);
        u16 pages[TexCache::MAX_PAGES];
        u32 np = 0;
        for (u32 i = 0; i < PAGES / 64; ++i)
            for (u64 m = ps.w[i]; m; m &= m - 1) {
                if (np == TexCache::MAX_PAGES) return nullptr;
                pages[np++] = (u16)(i * 64 + (u32)__builtin_ctzll(m));
            }
        hit = &cs.e[0];
        for (TexCache& e : cs.e)
            if (e.used < hit->used) hit = &e;
        std::memcpy(hit->pages, pages, np * sizeof pages[0]);
        hit->np = np;
        hit->psm = t.psm;
        hit->base = L.base;
        hit->ppr = L.ppr;
        hit->w = w;
        hit->h = h;
        hit->npal = npal;
        hit->pal_id = t.pal_id;
        std::memcpy(hit->pal, t.pal, npal * 4);
        // One texel more: a row's pair of texels is one 8-byte load, also at
        // the last texel (where the second one is weighted 0).
        hit->texels.resize((size_t)w * h + 1);
        hit->used = ++cs.clock;
    }
    for (u32 i = 0; i < hit->np; ++i) hit->vers[i] = page_version(hit->pages[i]);
    hit->filled.assign((h + 7) / 8, 0);
    hit->unfilled = (h + 7) / 8;
    hit->full = false;
    return hit;
}

// Columns [0, w) of a row of an 8-bit texture through the palette, a page's
// columns at a time: their offsets in the page's 8 KB lie inside memory
// unless the page runs past its end (a base inside the last page), where
// each address wraps as tex_read wraps it.
inline void t8_row(const u32* pal, const TexRow& row, u32 w, u32* out) {
    using S = TexShape<TM_T8>;
    constexpr u32 page_bytes = 1u << S::page_shift;
    for (u32 u0 = 0; u0 < w; u0 += S::pwm + 1) {
        const u32 page = row.base + ((u0 >> S::pws) << S::page_shift);
        const u32 n = std::min(w - u0, S::pwm + 1);
        u32* const o = out + u0;
        if ((page & MEM_MASK) <= MEM_MASK + 1 - page_bytes) {
            const u8* const p = g_mem + (page & MEM_MASK);
            const u16* const tab = row.tab;
            for (u32 i = 0; i < n; ++i) o[i] = pal[p[tab[i]]];
        } else {
            for (u32 i = 0; i < n; ++i) o[i] = pal[g_mem[(page + row.tab[i]) & MEM_MASK]];
        }
    }
}

// Rows v0 to v1 of an entry decoded.
template <u32 TM>
void tex_cache_rows(TexCache& c, const Tex& t, const TexLevel& L, u32 v0, u32 v1) {
    for (u32 s = v0 / 8; s <= v1 / 8; ++s) {
        if (c.filled[s]) continue;
        c.filled[s] = 1;
        c.full = --c.unfilled == 0;
        for (u32 v = s * 8; v < std::min(c.h, s * 8 + 8); ++v) {
            const TexRow row = tex_row<TM>(t, L, v);
            u32* out = c.texels.data() + (size_t)v * c.w;
            if (TM == TM_T8 && g_span_fast_on) {
                t8_row(t.pal, row, c.w, out);
                continue;
            }
            for (u32 u = 0; u < c.w; ++u) out[u] = tex_read<TM>(t, row, u);
        }
    }
}

// Wrapped texel coordinates in four 32-bit lanes: wrap() lane by lane.
__attribute__((always_inline)) inline __m128i wrap4(__m128i c, __m128i a, __m128i o, __m128i lo, __m128i hi) {
    c = _mm_or_si128(_mm_and_si128(c, a), o);
    const __m128i lt = _mm_cmpgt_epi32(lo, c), gt = _mm_andnot_si128(lt, _mm_cmpgt_epi32(c, hi));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, lo), _mm_and_si128(gt, hi)),
                        _mm_andnot_si128(_mm_or_si128(lt, gt), c));
}

// The bilinear weights of pixels p and q (p even; q = p + 1, or p at the
// end) from fw (per four pixels: four u weights, then four v weights), each
// in four lanes: lanes 0-3 p, 4-7 q.
__attribute__((always_inline)) inline void pair_weights(const s16* fw, int p, int q, __m128i& wu, __m128i& wv) {
    const int b = (p & ~3) * 2 + (p & 3);
    s32 u2, v2;  // the weights of p and p + 1, side by side
    std::memcpy(&u2, fw + b, 4);
    std::memcpy(&v2, fw + b + 4, 4);
    __m128i u = _mm_unpacklo_epi16(_mm_cvtsi32_si128(u2), _mm_cvtsi32_si128(u2));
    __m128i v = _mm_unpacklo_epi16(_mm_cvtsi32_si128(v2), _mm_cvtsi32_si128(v2));
    if (q == p) {  // the last pixel alone: p's weights in both halves
        u = _mm_unpacklo_epi32(u, u);
        v = _mm_unpacklo_epi32(v, v);
    }
    wu = _mm_unpacklo_epi32(u, u);
    wv = _mm_unpacklo_epi32(v, v);
}

// The texels of n pixels at wrapped columns ua (and ub) and rows va (and
// vb), nearest or bilinear with the weights fw, as four 16-bit lanes each:
// row(v) finds a row, read(row, u) the texel in it (RGBA8888). Bilinear
// takes two pixels p and q at a time: lanes 0-3 p, 4-7 q.
template <typename Row, typename Read>
__attribute__((always_inline)) inline void texel_pairs(bool linear, int n, const s32* ua, const s32* ub, const s32* va,
                                                       const s32* vb, const s16* fw, u64* out, Row row, Read read) {
    const __m128i zero = _mm_setzero_si128();
    if (!linear) {
        for (int i = 0; i < n; ++i)
            _mm_storel_epi64((__m128i*)(out + i),
                             _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)read(row((u32)va[i]), (u32)ua[i])), zero));
        return;
    }
    for (int p = 0; p < n; p += 2) {
        const int q = p + 1 < n ? p + 1 : p;
        const auto pa = row((u32)va[p]), pb = row((u32)vb[p]), qa = row((u32)va[q]), qb = row((u32)vb[q]);
        const __m128i left0 = _mm_set_epi32(0, 0, (int)read(qa, (u32)ua[q]), (int)read(pa, (u32)ua[p]));
        const __m128i right0 = _mm_set_epi32(0, 0, (int)read(qa, (u32)ub[q]), (int)read(pa, (u32)ub[p]));
        const __m128i left1 = _mm_set_epi32(0, 0, (int)read(qb, (u32)ua[q]), (int)read(pb, (u32)ua[p]));
        const __m128i right1 = _mm_set_epi32(0, 0, (int)read(qb, (u32)ub[q]), (int)read(pb, (u32)ub[p]));
        __m128i wu, wv;
        pair_weights(fw, p, q, wu, wv);
        const __m128i r0 = lerp16(_mm_unpacklo_epi8(left0, zero), _mm_unpacklo_epi8(right0, zero), wu);
        const __m128i r1 = lerp16(_mm_unpacklo_epi8(left1, zero), _mm_unpacklo_epi8(right1, zero), wu);
        const __m128i tx = lerp16(r0, r1, wv);
        if (q != p) _mm_storeu_si128((__m128i*)(out + p), tx);
        else _mm_storel_epi64((__m128i*)(out + p), tx);
    }
}

// The texels of the next n pixels of a line whose rows change along it (a
// triangle's, with ST and Q or V stepped per pixel), as four 16-bit lanes
// each; a moves on by n pixels. The coordinates step exactly as the single
// pixel's loop steps them (the same float or integer sums; S, T and Q side by
// side in the lanes of one register, each lane the same single add), the
// divide by Q, the fixed point and the wrap go four pixels at a time in lanes
// and the bilinear blends two pixels at a time: the same integers tex_fetch
// gives. From the texel cache, out is written up to n rounded up to four
// (the pixels past n repeat the last one).
// How tex_pixels wraps a level's columns and rows, decided once for a
// primitive's lines.
struct TexWraps {
    bool umask, vmask;    // the mask and the OR alone
    bool uclamp, vclamp;  // the clamp in 16-bit lanes
};
inline TexWraps tex_wraps(const Tex& t, const TexLevel& L) {
    // REPEAT and REGION_REPEAT (a mask and bits not negative, no clamp):
    // the wrap is the mask and the OR alone.
    auto masked = [](s32 a, s32 o, s32 lo, s32 hi) { return a >= 0 && o >= 0 && lo == 0 && hi == 0x7fffffff; };
    // CLAMP and REGION_CLAMP with the region the right way round (no mask,
    // nothing ORed in, 0 <= lo <= hi < 32768): a bilinear pixel's two
    // columns (or rows) are clamped together in 16-bit lanes. A coordinate
    // beyond 16 bits saturates in the pack to a value on the same side of
    // the region, so the clamp gives what wrap() gives; the results are not
    // negative, so they widen to 32 bits with zeros.
    auto clamp16 = [](s32 a, s32 o, s32 lo, s32 hi) {
        return g_span_fast_on && a == -1 && o == 0 && lo <= hi && lo >= 0 && hi <= 32767;
    };
    return {masked(L.uand, L.uor, L.ulo, L.uhi), masked(L.vand, L.vor, L.vlo, L.vhi),
            t.linear && clamp16(L.uand, L.uor, L.ulo, L.uhi), t.linear && clamp16(L.vand, L.vor, L.vlo, L.vhi)};
}

#define KX_NAME(f) f
#define KX_WIDE 0
#include "platform/gs_texels.inc"
#undef KX_NAME
#undef KX_WIDE

// The same loop built for AVX2 (g_avx2_on): VEX encodings, S and T divided
// by Q in one 256-bit register, the texel indices eight at a time and four
// pixels' texels blended in one register. Each lane takes the float and
// integer operations the SSE2 loop's lane takes (no fused multiply-add), so
// both give the same bytes.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define KX_NAME(f) f##_avx2
#define KX_WIDE 1
#include "platform/gs_texels.inc"
#undef KX_NAME
#undef KX_WIDE
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The 32-bit textures' fixed rows and the 4-bit models' texels through the
// AVX2 loops where avx2 is set.
template <u32 TM>
__attribute__((always_inline)) inline void tex_line_of(bool avx2, const Tex& t, const TexLevel& L, const TexRow* rows,
                                                       __m128i fv2, __m128i m, __m128i k, const s32* uf, int n, u64* out) {
    if constexpr (TM == TM_C32) {
        if (avx2) return tex_line_avx2<TM>(t, L, rows, fv2, m, k, uf, n, out);
    }
    tex_line<TM>(t, L, rows, fv2, m, k, uf, n, out);
}
template <u32 TM>
__attribute__((always_inline)) inline void tex_pixels_of(bool avx2, const Tex& t, const TexLevel& L, const TexWraps& wr,
                                                         Attr& a, const Attr& dx, int n, u64* out, TexCache* C) {
    if constexpr (TM == TM_T4) {
        if (avx2) return tex_pixels_avx2<TM>(t, L, wr, a, dx, n, out, C);
    }
    tex_pixels<TM>(t, L, wr, a, dx, n, out, C);
}

// One line of a primitive for span: pixels [x0, x1) of line y, from the
// attributes at x0.
struct SpanLine {
    int y, x0, x1;
    Attr a;
};

// The lines of a primitive, each pixels [x0, x1) of line y from the
// attributes a, all stepping by the same dx along x. The colour lives in four
// 16-bit SSE lanes (R, G, B, A) from the vertex colour to the frame: texture
// function, fog, blending, dither, COLCLAMP and FBA are lane arithmetic and
// lane masks, with the exact integer results of the hardware formulas. What
// depends on the state alone (the registers' lane masks, the texture state's
// copy, the texel cache's entry) is worked out once for all the lines.
template <u32 KEY>
void span(const Draw& d, const SpanLine* lines, int count, const Attr& dxref) {
    constexpr u32 TM = KEY / K_FLAGS, F = KEY % K_FLAGS;
    constexpr bool TEX = TM != TM_NONE, BLEND = F & K_BLEND, ZB = F & K_Z, FB32 = F & K_FB32, RARE = F & K_RARE;
    // Local copies throughout: stores into local memory are byte stores,
    // which could alias the state behind a reference and force reloads.
    const Attr dx = dxref;
    const u32 scanmsk = d.scanmsk;
    const bool ate = RARE ? d.ate : (F & K_ATE) != 0;
    const bool fge = RARE ? d.fge : (F & K_FOG) != 0;
    [[maybe_unused]] const bool avx2 = (TM == TM_T4 || TM == TM_C32) && g_avx2_on;
    const bool f16 = !FB32 && d.f16, f24 = !FB32 && d.f24;
    // Every format a frame or Z buffer can take has pages 64 pixels wide.
    constexpr u32 fpws = 6, fpwm = 63, zpws = 6, zpwm = 63;
    const u16* const ftab = d.ftab;
    const u32 fphm = d.fphm, fphs = d.fphs, fbp = d.fbp, fppr = d.fppr;
    const u16* const ztab = d.ztab;
    const u32 zphm = d.zphm, zphs = d.zphs, zbp = d.zbp, zppr = d.zppr;
    const u32 zmax = d.zmax, ztst = d.ztst;
    const bool zwrite = d.zwrite;
    const bool pairs = d.pairs, tex_in_buffers = d.tex_in_buffers, fba_on = d.fba;
    const u32 full = f16 ? 0xffffu : 0xffffffffu;
    const u32 fmask = d.fmask, fail_fm = d.fail_fm, at_lo = d.at_lo, at_len = d.at_len;
    const bool at_inv = d.at_inv, fail_keep = d.afail == 0, fail_noz = d.fail_noz;
    const bool date = RARE && d.date, datm = d.datm, pabe = RARE && d.pabe;

    const __m128i zero = _mm_setzero_si128(), v255 = _mm_set1_epi16(255);
    const __m128i rgb = lanes(true, true, true, false);
    // Blend selectors as lane masks: A, B and D pick Cs or Cd (or 0), C picks
    // As, Ad or FIX.
    const __m128i bas = lane_mask(d.ba == 0), bad = lane_mask(d.ba == 1);
    const __m128i bbs = lane_mask(d.bb == 0), bbd = lane_mask(d.bb == 1);
    const __m128i bds = lane_mask(d.bd == 0), bdd = lane_mask(d.bd == 1);
    const __m128i bcs = lane_mask(d.bc == 0), bcd = lane_mask(d.bc == 1);
    const __m128i bfix = d.bc >= 2 ? _mm_set1_epi16((short)d.fix) : zero;
    // The common blend (Cs - Cd)·C + Cd: Cd + ((Cs - Cd)·128 high-multiplied
    // by C·4), which is (Cs - Cd)·C >> 7 exactly (|Cs - Cd|·128 and C·4 fit a
    // lane). The alpha lane's factor 512 gives Cs - Cd back, so the sum keeps As.
    const bool blend_sd = d.ba == 0 && d.bb == 1 && d.bd == 1;
    const u32 blend_c = d.bc;
    const __m128i a512 = _mm_set_epi16(0, 0, 0, 0, 512, 0, 0, 0);
    const __m128i fix4 = _mm_set_epi16(0, 0, 0, 0, 512, (short)(d.fix * 4), (short)(d.fix * 4), (short)(d.fix * 4));
    const __m128i ad24 = _mm_set_epi16(0, 0, 0, 0, 0x80, 0, 0, 0);  // a 24-bit frame reads alpha 0x80
    // COLCLAMP off keeps the low eight bits instead of saturating.
    const __m128i wrapmask = d.colclamp ? _mm_set1_epi16(-1) : _mm_set1_epi16(0xff);
    const __m128i fba = fba_on ? _mm_set_epi16(0, 0, 0, 0, 0x80, 0, 0, 0) : zero;
    const __m128i fogc = _mm_set_epi16(0, 0, 0, 0, 0, (short)d.fogb, (short)d.fogg, (short)d.fogr);
    // Dither of the four lines' four columns (16-bit frames only).
    const bool dthe = !FB32 && d.dthe;
    __m128i dith_rows[4][4];
    if (dthe)
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 4; ++i) {
                const s16 v = d.dimx[r][i];
                dith_rows[r][i] = _mm_set_epi16(0, 0, 0, 0, 0, v, v, v);
            }

    // Vertex colour: 16.16 in 32-bit lanes, stepped per pixel unless flat.
    const bool flat = dx.r == 0 && dx.g == 0 && dx.b == 0 && dx.a == 0;
    const __m128i dcol32 = _mm_set_epi32(dx.a, dx.b, dx.g, dx.r);
    auto colour16 = [&](__m128i v) {
        const __m128i c = _mm_packs_epi32(_mm_srai_epi32(v, 16), zero);
        return _mm_min_epi16(_mm_max_epi16(c, zero), v255);
    };
    // Texture function (T·M >> 7) + K: M is the vertex colour in mcol lanes
    // or the constant mconst; K is the vertex alpha in kal lanes.
    __m128i mcol = zero, mconst = zero, kal = zero;
    // The texture state copied too, for the same reason; its levels only for
    // the general path, which may sample any of them: the inline formats read
    // their one level from L. Untextured spans copy nothing.
    Tex tc;
    if constexpr (TM == TM_GENERIC) {
        tc = d.tex;
    } else if constexpr (TEX) {
        std::memcpy((void*)&tc, &d.tex, offsetof(Tex, lvl));
        std::memcpy((void*)&tc.mxl, &d.tex.mxl, sizeof(Tex) - offsetof(Tex, mxl));
    }
    const Tex& t = TEX ? tc : d.tex;
    const TexLevel L = TEX ? d.tex.lvl[TM != TM_GENERIC ? d.tex.level : 0] : TexLevel{};
    // v does not change along a sprite's line, nor along a line where T and
    // Q stay (a strip drawn with Q = 1, its rows level): the line's rows are
    // fixed.
    bool fixed_line = false;
    if constexpr (TEX) {
        const bool decal = t.tfx == 1, tcc = t.tcc;
        mcol = decal ? zero : lanes(true, true, true, tcc && t.tfx == 0);
        mconst = _mm_set_epi16(0, 0, 0, 0, (short)(tcc && t.tfx != 0 ? 128 : 0), (short)(decal ? 128 : 0),
                               (short)(decal ? 128 : 0), (short)(decal ? 128 : 0));
        kal = lanes(t.tfx >= 2, t.tfx >= 2, t.tfx >= 2, !tcc || t.tfx == 2);
        if constexpr (TM != TM_GENERIC) fixed_line = t.fst ? dx.v == 0 : dx.t == 0.0f && dx.q == 0.0f;
    }
    // The u of a chunk with ST depends only on its S, its Q and its length
    // (the step and the texture stay for the whole primitive), and the first
    // n of a longer chunk are those of n: a sprite's lines, and a triangle's
    // along a vertical edge, start at the same S. The S values and the u of
    // the last chunk that missed (at least 32 pixels) are kept, and a chunk
    // with the same S and Q bit for bit and no longer takes its own from them.
    // One is kept for each of a line's first chunks (k: the chunk's place
    // in its line).
    struct UMemo {
        u32 s = 0, q = 0;
        int n = 0;  // 0: nothing kept
        // The wrapped column of the first pixel and how many of the kept
        // pixels' columns run on from it one by one (-1: not yet counted).
        s32 first = 0;
        int run = -1;
        alignas(16) float sv[CHUNK + 4];
        alignas(16) s32 uf[CHUNK + 4];
    };
    constexpr int UMEMOS = TEX && TM != TM_GENERIC ? 12 : 1;
    UMemo umemos[UMEMOS];
    // How many of the n columns of uf run on one by one from the first's.
    auto run_length = [&](const s32* uf, int n) {
        const __m128i sh = _mm_cvtsi32_si128(t.level);
        const __m128i ua = _mm_set1_epi32(L.uand), uo = _mm_set1_epi32(L.uor), ul = _mm_set1_epi32(L.ulo),
                      uh = _mm_set1_epi32(L.uhi);
        const s32 first = wrap((uf[0] >> t.level) >> 16, L.uand, L.uor, L.ulo, L.uhi);
        __m128i want = _mm_add_epi32(_mm_set1_epi32(first), _mm_set_epi32(3, 2, 1, 0));
        for (int i = 0; i < n; i += 4, want = _mm_add_epi32(want, _mm_set1_epi32(4))) {
            const __m128i u = _mm_srai_epi32(_mm_sra_epi32(_mm_load_si128((const __m128i*)(uf + i)), sh), 16);
            const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(wrap4(u, ua, uo, ul, uh), want));
            const int need = n - i >= 4 ? 0xffff : (1 << 4 * (n - i)) - 1;
            if ((same & need) != need) return i + __builtin_ctz((u32)(~same & need)) / 4;
        }
        return n;
    };
    // The wrapped column of the first of uf's n pixels.
    auto first_column = [&](const s32* uf) { return wrap((uf[0] >> t.level) >> 16, L.uand, L.uor, L.ulo, L.uhi); };
    // The u of the chunk's n pixels into uf (a moves on by n pixels); with
    // first, also the wrapped column of its first pixel when the n pixels'
    // columns run on from it one by one, else -1 (counted once for a kept u).
    auto chunk_u = [&](int k, Attr& a, int n, s32* uf, s32* first = nullptr) __attribute__((always_inline)) {
        if (t.fst || !g_span_fast_on || k >= UMEMOS) {
            line_u(t, a, dx, n, uf);
            if (first) *first = run_length(uf, n) >= n ? first_column(uf) : -1;
            return;
        }
        UMemo& umemo = umemos[k];
        u32 sb, qb;
        std::memcpy(&sb, &a.s, 4);
        std::memcpy(&qb, &a.q, 4);
        if (!(n <= umemo.n && umemo.s == sb && umemo.q == qb)) {
            const int m = std::max(n, std::min(CHUNK, 32));
            float s = a.s;
            for (int i = 0; i < m; ++i, s += dx.s) umemo.sv[i] = s;
            umemo.sv[m] = s;
            for (int i = m + 1; i < ((m + 4) & ~3); ++i) umemo.sv[i] = 0.0f;
            s_to_u(t, a.q, umemo.sv, m, umemo.uf);
            umemo.s = sb;
            umemo.q = qb;
            umemo.n = m;
            umemo.run = -1;
        }
        if (first) {
            // The kept pixels are this chunk's first n and more: their run
            // answers for the chunk.
            if (umemo.run < 0) {
                umemo.run = run_length(umemo.uf, umemo.n);
                umemo.first = first_column(umemo.uf);
            }
            *first = umemo.run >= n ? umemo.first : -1;
        }
        std::memcpy(uf, umemo.uf, (size_t)n * 4);
        for (int i = n; i < ((n + 3) & ~3); ++i) uf[i] = 0;
        a.s = umemo.sv[n];
    };
    // Fixed rows: the texel colours come from tex_line a chunk at a time
    // (not when the texture may lie in the frame or Z buffer, where a pixel
    // can read what the one before wrote).
    const bool ahead = TEX && TM != TM_GENERIC && fixed_line && !tex_in_buffers;
    // An indexed texture read along a model's lines (the paired path below):
    // its decoded texels.
    TexCache* cache = nullptr;
    if constexpr ((TM == TM_T4 || TM == TM_T8) && !RARE)
        if (!ahead && pairs && !tex_in_buffers) cache = tex_cache<TM>(t, L);
    TexWraps wraps{};
    if constexpr (TEX && TM != TM_GENERIC) wraps = tex_wraps(t, L);

    auto zclamp = [zmax](s64 az) { return az <= 0 ? 0u : (az >> 16) >= (s64)zmax ? zmax : (u32)(az >> 16); };

    auto line = [&](int y, int x0, int x1, Attr a) __attribute__((always_inline)) {
        if (scanmsk >= 2 && (u32)(y & 1) == (scanmsk & 1)) return;
        const u16* const frow = ftab + ((y & fphm) << fpws);
        const u32 fbase = fbp * 256u + (u32)(y >> fphs) * fppr * 8192u;
        const u16* const zrow = ztab + ((y & zphm) << zpws);
        const u32 zbase = zbp * 256u + (u32)(y >> zphs) * zppr * 8192u;
        const __m128i* const dith = dith_rows[y & 3];
        __m128i col32 = _mm_set_epi32(a.a, a.b, a.g, a.r);
        __m128i vc = colour16(col32);
        TexRow rows[2];
        const TexRow* fixed = nullptr;
        s32 vline = 0;  // v of a line with fixed rows
        if constexpr (TEX && TM != TM_GENERIC) {
            if (fixed_line) {
                s32 u_unused;
                if (t.fst) vline = a.v;
                else tex_coords(t, a, u_unused, vline);
                fixed_rows<TM>(t, L, vline, rows);
                fixed = rows;
            }
        }
        __m128i fv2 = zero;
        if (ahead && t.linear) fv2 = _mm_set1_epi16((short)((((u32)((vline >> t.level) - 0x8000) >> 8) & 0xff) * 2));
        alignas(16) u64 txl[CHUNK];
        // With a flat colour tex_line applies the texture function too; else
        // it passes the texels on (T·128 >> 7 is T) and the loop applies it.
        __m128i tf_m = _mm_set1_epi16(128), tf_k = zero;
        __m128i vm = _mm_or_si128(_mm_and_si128(vc, mcol), mconst);
        __m128i vk = _mm_and_si128(_mm_shufflelo_epi16(vc, 0xff), kal);
        if (flat) {
            tf_m = _mm_unpacklo_epi64(vm, vm);
            tf_k = _mm_unpacklo_epi64(vk, vk);
        }
        u32 z = ZB ? zclamp(a.z) : 0u;

        // Nothing to decide per pixel (no blending, no test, no fog, dither or
        // frame mask, Z written as it is): clears and the full-screen copy. The
        // colours go out two at a time.
        if constexpr (!BLEND && !(F & (K_ATE | K_FOG | K_RARE)) && TM != TM_GENERIC) {
            if (flat && fmask == 0 && !dthe && (!ZB || (ztst == 1 && dx.z == 0)) && (!TEX || ahead)) {
                const __m128i cflat = _mm_unpacklo_epi64(vc, vc), fba2 = _mm_unpacklo_epi64(fba, fba);
                // A 32-bit frame with the buffers apart (Draw::pairs) takes two
                // pixels with one access from an even x on.
                const bool both = FB32 && pairs;
                auto put = [&](int x, u32 col) __attribute__((always_inline)) {
                    const u32 fa = (fbase + ((u32)(x >> fpws) << 13) + frow[x & fpwm]) & MEM_MASK;
                    if (f16) st16(fa, c32_to_16(col));
                    else st32(fa, col);
                    if constexpr (ZB) {
                        if (zwrite) {
                            const u32 za = (zbase + ((u32)(x >> zpws) << 13) + zrow[x & zpwm]) & MEM_MASK;
                            if (zmax == 0xffff) st16(za, z);
                            else if (zmax == 0xffffff) st32(za, (ld32(za) & 0xff000000u) | z);
                            else st32(za, z);
                        }
                    }
                };
                const __m128i z2 = _mm_set1_epi32((int)z), ztop2 = _mm_set1_epi32((int)0xff000000u);
                // A 32-bit texture read nearest whose texture function passes each
                // channel on (T·128 >> 7) or replaces it (M 0: K, at most 255)
                // gives the frame (T & keep) | put, byte by byte: the full-screen
                // copy. COLCLAMP leaves such values alone.
                bool copy = false;
                u32 keep = 0, putv = fba_on ? 0x80000000u : 0u;
                if constexpr (TM == TM_C32) {
                    // Lanes passed on (M 128, K 0) and lanes replaced (M 0).
                    const __m128i pass = _mm_and_si128(_mm_cmpeq_epi16(tf_m, _mm_set1_epi16(128)), _mm_cmpeq_epi16(tf_k, zero));
                    const __m128i repl = _mm_cmpeq_epi16(tf_m, zero);
                    if (!t.linear && (_mm_movemask_epi8(_mm_or_si128(pass, repl)) & 0xff) == 0xff) {
                        copy = true;
                        keep = (u32)_mm_cvtsi128_si32(_mm_packs_epi16(pass, zero));
                        putv |= (u32)_mm_cvtsi128_si32(_mm_packus_epi16(_mm_and_si128(repl, _mm_min_epi16(tf_k, v255)), zero));
                    }
                }
                // The copy of a texture laid out as the frame (the same page
                // shape, its base a whole page, this line's row the same row of
                // a page as the frame's line): a chunk whose texel columns are
                // consecutive and sit in the frame's columns of a page (u = x mod
                // 64) reads each texel at the offset its pixel is written to,
                // and moves it straight there, two at a time.
                const bool direct = TM == TM_C32 && copy && both && g_span_fast_on && t.tab == ftab &&
                                    rows[0].tab == frow && (rows[0].base & 8191) == 0;
                alignas(16) u32 px[CHUNK];
                for (int cx = x0; cx < x1;) {
                    const int n = std::min(x1 - cx, CHUNK - (both ? cx & 1 : 0));
                    if constexpr (TEX) {
                        alignas(16) s32 uf[CHUNK];
                        s32 u0 = -1;
                        chunk_u((cx - x0 + CHUNK - 1) / CHUNK, a, n, uf, direct ? &u0 : nullptr);
                        if (direct) {
                            if (u0 >= 0 && ((u0 - cx) & 63) == 0) {
                                const __m128i keep2 = _mm_set1_epi32((int)keep), put2 = _mm_set1_epi32((int)putv);
                                auto texel = [&](int j) { return (tex_read<TM>(t, rows[0], (u32)(u0 + j)) & keep) | putv; };
                                int j = 0;
                                if (cx & 1) put(cx, texel(j++));
                                while (j + 1 < n) {
                                    const int x = cx + j, end = std::min(n, j + (int)(fpwm + 1 - (x & fpwm)));
                                    u8* const fp = g_mem + ((fbase + ((u32)(x >> fpws) << 13)) & MEM_MASK);
                                    const u8* const sp = g_mem + ((rows[0].base + ((u32)((u0 + j) >> 6) << 13)) & MEM_MASK);
                                    u8* const zp = g_mem + ((zbase + ((u32)(x >> zpws) << 13)) & MEM_MASK);
                                    const u16* const fr = frow + (x & fpwm) - j;
                                    const u16* const zr = zrow + (x & zpwm) - j;
                                    auto two = [&](int k) __attribute__((always_inline)) {
                                        const u32 o = fr[k];
                                        const __m128i c = _mm_loadl_epi64((const __m128i*)(sp + o));
                                        _mm_storel_epi64((__m128i*)(fp + o), _mm_or_si128(_mm_and_si128(c, keep2), put2));
                                    };
                                    if (!ZB || !zwrite) {
                                        for (; j + 1 < end; j += 2) two(j);
                                    } else {
                                        for (; j + 1 < end; j += 2) {
                                            two(j);
                                            u8* const zq = zp + zr[j];
                                            if (zmax == 0xffffff) {
                                                _mm_storel_epi64((__m128i*)zq, _mm_or_si128(_mm_and_si128(_mm_loadl_epi64((const __m128i*)zq), ztop2), z2));
                                            } else if (zmax == 0xffff) {
                                                const u16 z16v = (u16)z;
                                                __builtin_memcpy(zq, &z16v, 2);
                                                __builtin_memcpy(zp + zr[j + 1], &z16v, 2);
                                            } else {
                                                _mm_storel_epi64((__m128i*)zq, z2);
                                            }
                                        }
                                    }
                                }
                                if (j < n) put(cx + j, texel(j));
                                cx += n;
                                continue;
                            }
                        }
                        if (copy) {
                            const int lvl = t.level;
                            int i = 0;
                            if constexpr (TM == TM_C32) {
                                // Texels u and u + 1 of an even u are neighbours (8
                                // bytes, as Draw::pairs relies on for the frame).
                                const __m128i keep2 = _mm_set1_epi32((int)keep), put2 = _mm_set1_epi32((int)putv);
                                const bool nb = c32_neighbours();
                                for (; i + 1 < n; i += 2) {
                                    const u32 u0 = (u32)wrap((uf[i] >> lvl) >> 16, L.uand, L.uor, L.ulo, L.uhi);
                                    const u32 u1 = (u32)wrap((uf[i + 1] >> lvl) >> 16, L.uand, L.uor, L.ulo, L.uhi);
                                    __m128i two;
                                    if (u1 == u0 + 1 && !(u0 & 1) && nb) {
                                        const u32 a = rows[0].base + ((u0 >> 6) << 13) + rows[0].tab[u0 & 63];
                                        two = _mm_loadl_epi64((const __m128i*)(g_mem + (a & MEM_MASK)));
                                    } else {
                                        two = _mm_set_epi32(0, 0, (int)tex_read<TM>(t, rows[0], u1),
                                                            (int)tex_read<TM>(t, rows[0], u0));
                                    }
                                    _mm_storel_epi64((__m128i*)(px + i), _mm_or_si128(_mm_and_si128(two, keep2), put2));
                                }
                            }
                            for (; i < n; ++i) {
                                const u32 u = (u32)wrap((uf[i] >> lvl) >> 16, L.uand, L.uor, L.ulo, L.uhi);
                                px[i] = (tex_read<TM>(t, rows[0], u) & keep) | putv;
                            }
                        } else {
                            tex_line_of<TM>(avx2, t, L, rows, fv2, tf_m, tf_k, uf, n, txl);
                        }
                    }
                    // The colours of pixels j and j + 1 of the chunk, packed.
                    auto pack2 = [&](int j) __attribute__((always_inline)) {
                        if (TM == TM_C32 && copy) return _mm_loadl_epi64((const __m128i*)(px + j));
                        const __m128i c2 = TEX ? _mm_loadu_si128((const __m128i*)(txl + j)) : cflat;
                        return _mm_packus_epi16(_mm_or_si128(_mm_and_si128(c2, wrapmask), fba2), zero);
                    };
                    int j = 0;
                    if (both) {
                        if (cx & 1) {
                            put(cx, (u32)_mm_cvtsi128_si32(pack2(0)));
                            j = 1;
                        }
                        // A page at a time: the buffers' bases are whole pages, so a
                        // pixel's address is its page's plus the table's offset.
                        while (j + 1 < n) {
                            const int x = cx + j, end = std::min(n, j + (int)(fpwm + 1 - (x & fpwm)));
                            u8* const fp = g_mem + ((fbase + ((u32)(x >> fpws) << 13)) & MEM_MASK);
                            u8* const zp = g_mem + ((zbase + ((u32)(x >> zpws) << 13)) & MEM_MASK);
                            const u16* const fr = frow + (x & fpwm) - j;
                            const u16* const zr = zrow + (x & zpwm) - j;
                            if (!ZB || !zwrite) {
                                for (; j + 1 < end; j += 2) _mm_storel_epi64((__m128i*)(fp + fr[j]), pack2(j));
                            } else if (zmax == 0xffffff) {
                                for (; j + 1 < end; j += 2) {
                                    _mm_storel_epi64((__m128i*)(fp + fr[j]), pack2(j));
                                    __m128i* const zq = (__m128i*)(zp + zr[j]);
                                    _mm_storel_epi64(zq, _mm_or_si128(_mm_and_si128(_mm_loadl_epi64(zq), ztop2), z2));
                                }
                            } else if (zmax == 0xffff) {
                                const u16 z16v = (u16)z;
                                for (; j + 1 < end; j += 2) {
                                    _mm_storel_epi64((__m128i*)(fp + fr[j]), pack2(j));
                                    __builtin_memcpy(zp + zr[j], &z16v, 2);
                                    __builtin_memcpy(zp + zr[j + 1], &z16v, 2);
                                }
                            } else {
                                for (; j + 1 < end; j += 2) {
                                    _mm_storel_epi64((__m128i*)(fp + fr[j]), pack2(j));
                                    _mm_storel_epi64((__m128i*)(zp + zr[j]), z2);
                                }
                            }
                        }
                    }
                    for (; j < n; j += 2) {
                        const __m128i out = pack2(j);
                        put(cx + j, (u32)_mm_cvtsi128_si32(out));
                        if (j + 1 < n) put(cx + j + 1, (u32)_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
                    }
                    cx += n;
                }
                return;
            }
        }

        // Two pixels at a time: the buffers apart (Draw::pairs) and the texture
        // outside them. A chunk's colours (texels, texture function, Gouraud
        // colour, fog) are worked out first, into txl; then the tests become
        // lane masks: a pixel they leave alone is written back as read. Masks
        // per pixel sit in 32-bit lanes 0 and 1.
        if constexpr (TM != TM_GENERIC && !RARE) {
            if (pairs && (!TEX || !tex_in_buffers)) {
                const bool z16 = zmax == 0xffff;
                // An untextured line of one colour whose fog is the same at
                // both ends is one colour: its fog's sums do not wrap, so the
                // fog runs one way between them.
                bool fog_once = false;
                if constexpr (!TEX) {
                    if (flat && fge && g_flat_lines_on) {
                        // c8 without branches.
                        auto fog8 = [](s64 f) { return std::clamp<s64>(f, 0, 255 << 16) >> 16; };
                        const s64 f_end = (s64)a.f + (s64)(x1 - x0 - 1) * dx.f, f0 = fog8(a.f);
                        if (f_end >= INT32_MIN && f_end <= INT32_MAX && f0 == fog8(f_end)) {
                            const short f2 = (short)(f0 * 2);
                            vc = lerp16(fogc, vc, _mm_set_epi16(0, 0, 0, 0, 512, f2, f2, f2));
                            fog_once = true;
                        }
                    }
                }
                // The colours come from txl, else cflat.
                const bool table = TEX || !flat || (fge && !fog_once);
                const bool shade = !flat;
                const __m128i mcol2 = dup64(mcol), mconst2 = dup64(mconst), kal2 = dup64(kal), fogc2 = dup64(fogc);
                const __m128i dcol2 = _mm_add_epi32(dcol32, dcol32);
                // The colours of the next n pixels into txl; a moves on by n pixels.
                auto prepare = [&](int n, int k) __attribute__((always_inline)) {
                    if constexpr (TEX) {
                        if (ahead) {
                            alignas(16) s32 uf[CHUNK];
                            chunk_u(k, a, n, uf);
                            tex_line_of<TM>(avx2, t, L, rows, fv2, tf_m, tf_k, uf, n, txl);
                        } else {
                            tex_pixels_of<TM>(avx2, t, L, wraps, a, dx, n, txl, cache);
                        }
                    }
                    if (!shade && !fge && (!TEX || ahead)) return;
                    const u32 df = (u32)dx.f;
                    if constexpr (!TEX) {
                        if (!shade && g_flat_lines_on) {
                            // One colour fogged: four pixels' fog at a time
                            // (the same wrapping sums), each the single
                            // pixel's below.
                            const __m128i diff = _mm_slli_epi16(_mm_sub_epi16(dup64(vc), fogc2), 7);
                            const __m128i fog_rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
                            const __m128i fog_a = _mm_set_epi16(512, 0, 0, 0, 512, 0, 0, 0);
                            const u32 f0 = (u32)a.f;
                            __m128i f4 = _mm_set_epi32((int)(f0 + 3 * df), (int)(f0 + 2 * df), (int)(f0 + df), (int)f0);
                            const __m128i df4 = _mm_set1_epi32((int)(4 * df));
                            auto fogged = [&](__m128i fx) __attribute__((always_inline)) {
                                return _mm_add_epi16(fogc2,
                                                     _mm_mulhi_epi16(diff, _mm_or_si128(_mm_and_si128(fx, fog_rgb), fog_a)));
                            };
                            for (int i = 0; i < n; i += 4) {
                                __m128i fx = _mm_packs_epi32(_mm_srai_epi32(f4, 16), zero);
                                fx = _mm_min_epi16(_mm_max_epi16(fx, zero), v255);
                                fx = _mm_add_epi16(fx, fx);
                                fx = _mm_unpacklo_epi16(fx, fx);  // f0 f0 f1 f1 f2 f2 f3 f3
                                _mm_store_si128((__m128i*)(txl + i), fogged(_mm_unpacklo_epi32(fx, fx)));
                                _mm_store_si128((__m128i*)(txl + i + 2), fogged(_mm_unpackhi_epi32(fx, fx)));
                                f4 = _mm_add_epi32(f4, df4);
                            }
                            a.f = (s32)(f0 + (u32)n * df);
                            return;
                        }
                    }
                    __m128i c0 = col32, c1 = _mm_add_epi32(col32, dcol32);
                    // The fog of two pixels in 32-bit lanes 0 and 1 (16.16, the
                    // same wrapping sums as one pixel at a time); c8 is the
                    // top half clamped to 0-255.
                    __m128i f2 = _mm_set_epi32(0, 0, (int)((u32)a.f + df), a.f);
                    const __m128i df2 = _mm_set1_epi32((int)(2 * df));
                    const __m128i fog_rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
                    const __m128i fog_a = _mm_set_epi16(512, 0, 0, 0, 512, 0, 0, 0);
                    // The lerp's factor of the two pixels of f2: the same all
                    // along a line whose fog does not change (the models').
                    auto fog_factor = [&](__m128i f) __attribute__((always_inline)) {
                        const __m128i f8 = _mm_srai_epi32(f, 16);
                        __m128i fx = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(f8, f8), zero), v255);
                        fx = _mm_unpacklo_epi16(fx, fx);
                        fx = _mm_unpacklo_epi32(fx, fx);  // f0 in lanes 0-3, f1 in 4-7
                        return _mm_or_si128(_mm_and_si128(_mm_add_epi16(fx, fx), fog_rgb), fog_a);
                    };
                    const bool fog_steps = df != 0;
                    __m128i fogk = fge && !fog_steps ? fog_factor(f2) : zero;
                    for (int i = 0; i < n; i += 2) {
                        __m128i v2 = dup64(vc);
                        if (shade) {
                            const __m128i p = _mm_packs_epi32(_mm_srai_epi32(c0, 16), _mm_srai_epi32(c1, 16));
                            v2 = _mm_min_epi16(_mm_max_epi16(p, zero), v255);
                            c0 = _mm_add_epi32(c0, dcol2);
                            c1 = _mm_add_epi32(c1, dcol2);
                        }
                        __m128i c = v2;
                        if constexpr (TEX) {
                            const __m128i tx = _mm_load_si128((const __m128i*)(txl + i));
                            c = ahead && !shade ? tx
                                                : tex_function(tx, _mm_or_si128(_mm_and_si128(v2, mcol2), mconst2),
                                                               _mm_and_si128(alpha4(v2), kal2));
                        }
                        if (fge) {
                            // As the single pixel's fog below, per pixel.
                            if (fog_steps) {
                                fogk = fog_factor(f2);
                                f2 = _mm_add_epi32(f2, df2);
                            }
                            c = lerp16(fogc2, c, fogk);
                        }
                        _mm_store_si128((__m128i*)(txl + i), c);
                    }
                    if (shade) col32 = n & 1 ? _mm_sub_epi32(c0, dcol32) : c0;
                    if (fge) a.f = (s32)((u32)a.f + (u32)n * df);
                };
                const __m128i ones = _mm_set1_epi32(-1);
                const __m128i cflat = dup64(vc), rgb2 = dup64(rgb), a512x2 = dup64(a512), fix4x2 = dup64(fix4);
                const __m128i fba2 = dup64(fba), ad24x2 = dup64(ad24), bfix2 = dup64(bfix);
                // The alpha test passes when (A - lo) mod 2^16 < len: a signed
                // compare with the top bits flipped.
                const __m128i bias16 = _mm_set1_epi16(-32768), at_lo2 = _mm_set1_epi16((short)at_lo);
                const __m128i at_len2 = _mm_set1_epi16((short)(at_len ^ 0x8000u)), at_inv2 = lane_mask(at_inv);
                const __m128i keep2 = fail_keep ? zero : ones;  // a failed pixel is still drawn
                const __m128i noz2 = fail_noz ? zero : ones;    // and writes Z
                const __m128i failfm2 = _mm_set1_epi32((int)fail_fm), fmask2 = _mm_set1_epi32((int)fmask);
                // Z: unsigned compares as signed ones with the top bit flipped;
                // a 24-bit buffer keeps its top byte.
                const __m128i zbias = _mm_set1_epi32((int)0x80000000u), zmax2 = _mm_set1_epi32((int)zmax);
                const __m128i ztop = _mm_set1_epi32((int)~zmax);
                const bool zstep = ZB && dx.z != 0;
                s64 az = a.z;
                // A line whose Z stays inside the buffer's range (above 0 and
                // below zmax + 1) has az >> 16 for every Z, az stepped in two
                // 64-bit lanes: no clamp per pixel.
                const s64 az_end = az + (s64)(x1 - x0 - 1) * dx.z;
                const bool zlanes = zstep && std::min(az, az_end) > 0 && (std::max(az, az_end) >> 16) < (s64)zmax;
                __m128i az2 = _mm_set_epi64x(az + dx.z, az);
                const __m128i dz1 = _mm_set1_epi64x(dx.z), dz2 = _mm_set1_epi64x(2 * dx.z);
                __m128i z2 = _mm_set1_epi32((int)z);
                const __m128i dith2[2] = {dthe ? _mm_unpacklo_epi64(dith[0], dith[1]) : zero,
                                          dthe ? _mm_unpacklo_epi64(dith[2], dith[3]) : zero};
                // GAME: the states the game sets everywhere, with their choices
                // made at compile time: a 32-bit frame, the blend (Cs - Cd)·As + Cd,
                // depth GREATER with Z written into a 24- or 32-bit buffer.
                // ATE: the alpha test per pixel (off when the line's outcome is
                // known, below).
                auto run = [&]<bool GAME, bool ATE>() __attribute__((always_inline)) {
                    // Pixels x and x + 1 (x even), or x alone (ONE), colours c;
                    // AT: the alpha test per pixel; ZT: the depth test per pixel
                    // (else known to pass). page and zpage: the bases of the
                    // frame's and the Z buffer's pages holding x.
                    auto pixels = [&]<bool ONE, bool AT, bool ZT>(int x, u32 page, [[maybe_unused]] u32 zpage, __m128i c)
                                      __attribute__((always_inline)) {
                        const u32 fa = (page + frow[x & fpwm]) & MEM_MASK;
                        const u32 fa1 = ONE || !f16 ? 0u : (page + frow[(x + 1) & fpwm]) & MEM_MASK;
                        __m128i pass = ones, zpass = ones;
                        // Alpha in all four lanes of each pixel.
                        const __m128i al = alpha4(c);
                        if constexpr (AT) {
                            __m128i p16 = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(al, at_lo2), bias16), at_len2);
                            p16 = _mm_xor_si128(p16, at_inv2);
                            pass = _mm_packs_epi16(p16, p16);
                        }
                        u32 za = 0, za1 = 0;
                        __m128i zd;
                        if constexpr (ZB) {
                            za = (zpage + zrow[x & zpwm]) & MEM_MASK;
                            if (!GAME && !ONE && z16) za1 = (zpage + zrow[(x + 1) & zpwm]) & MEM_MASK;
                            if (zstep) {
                                if (zlanes) {
                                    // Z in lanes 0 and 1 (the top halves of in-range
                                    // 64-bit lanes are 0): (z0, 0) alone, (z0, z1) a pair.
                                    const __m128i zz = _mm_srli_epi64(az2, 16);
                                    z2 = ONE ? zz : _mm_shuffle_epi32(zz, _MM_SHUFFLE(3, 1, 2, 0));
                                    az2 = _mm_add_epi64(az2, ONE ? dz1 : dz2);
                                } else {
                                    const u32 z0 = zclamp(az), z1 = ONE ? 0u : zclamp(az + dx.z);
                                    az += ONE ? dx.z : 2 * dx.z;
                                    z2 = _mm_set_epi32(0, 0, (int)z1, (int)z0);
                                }
                            }
                            if (ZT && (GAME || ztst >= 2)) {
                                zd = !GAME && z16 ? _mm_set_epi32(0, 0, ONE ? 0 : (int)ld16(za1), (int)ld16(za))
                                                  : ld_px32<ONE>(za);
                                const __m128i zs = _mm_xor_si128(z2, zbias);
                                const __m128i zo = _mm_xor_si128(_mm_and_si128(zd, zmax2), zbias);
                                // GREATER, or GEQUAL: not less.
                                zpass = GAME || ztst == 3 ? _mm_cmpgt_epi32(zs, zo)
                                                          : _mm_andnot_si128(_mm_cmpgt_epi32(zo, zs), ones);
                            }
                        }
                        const __m128i draw = AT ? _mm_and_si128(zpass, _mm_or_si128(pass, keep2)) : zpass;
                        const __m128i wmask =
                            AT ? _mm_andnot_si128(_mm_or_si128(fmask2, _mm_andnot_si128(pass, failfm2)), draw)
                                : _mm_andnot_si128(fmask2, draw);
                        // The frame's pixels: native in 32-bit lanes, and as colour lanes.
                        const __m128i dst = f16 ? _mm_set_epi32(0, 0, ONE ? 0 : (int)ld16(fa1), (int)ld16(fa))
                                                : ld_px32<ONE>(fa);
                        if constexpr (BLEND) {
                            __m128i dd;
                            if (f16) {
                                dd = c16_lanes(dst);
                            } else {
                                dd = _mm_unpacklo_epi8(dst, zero);
                                if (f24) dd = _mm_or_si128(_mm_and_si128(dd, rgb2), ad24x2);
                            }
                            if (GAME || blend_sd) {
                                // C·4 in R, G and B, 512 in alpha (see blend_sd).
                                auto times4 = [&](__m128i a4) {
                                    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(a4, rgb2), 2), a512x2);
                                };
                                const __m128i c4 = GAME || blend_c == 0 ? times4(al)
                                                   : blend_c == 1       ? times4(alpha4(dd))
                                                                        : fix4x2;
                                c = _mm_add_epi16(dd, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(c, dd), 7), c4));
                            } else {
                                // The selectors are the same in both halves.
                                const __m128i A = _mm_or_si128(_mm_and_si128(c, bas), _mm_and_si128(dd, bad));
                                const __m128i B = _mm_or_si128(_mm_and_si128(c, bbs), _mm_and_si128(dd, bbd));
                                const __m128i D = _mm_or_si128(_mm_and_si128(c, bds), _mm_and_si128(dd, bdd));
                                const __m128i cv = _mm_or_si128(
                                    _mm_or_si128(_mm_and_si128(al, bcs), _mm_and_si128(alpha4(dd), bcd)), bfix2);
                                const __m128i diff = _mm_sub_epi16(A, B);
                                const __m128i lo = _mm_mullo_epi16(diff, cv), hi = _mm_mulhi_epi16(diff, cv);
                                const __m128i p0 = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7);
                                const __m128i p1 = _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 7);
                                const __m128i out = _mm_add_epi16(_mm_packs_epi32(p0, p1), D);
                                c = _mm_or_si128(_mm_and_si128(out, rgb2), _mm_andnot_si128(rgb2, c));
                            }
                        }
                        if (dthe) c = _mm_add_epi16(c, ONE ? dith[x & 3] : dith2[(x >> 1) & 1]);
                        c = _mm_or_si128(_mm_and_si128(c, wrapmask), fba2);
                        __m128i col = _mm_packus_epi16(c, c);
                        if (f16) col = c32_to_16_lanes(col);
                        const __m128i out = _mm_or_si128(_mm_and_si128(wmask, col), _mm_andnot_si128(wmask, dst));
                        if (f16) {
                            st16(fa, (u32)_mm_cvtsi128_si32(out));
                            if (!ONE) st16(fa1, (u32)_mm_extract_epi16(out, 2));
                        } else {
                            st_px32<ONE>(fa, out);
                        }
                        if constexpr (ZB) {
                            if (GAME || zwrite) {
                                // Read again after the frame's store, as drawing in turn does.
                                const __m128i zw = AT ? _mm_and_si128(draw, _mm_or_si128(pass, noz2)) : draw;
                                if (!GAME && z16) {
                                    const __m128i zc = _mm_set_epi32(0, 0, ONE ? 0 : (int)ld16(za1), (int)ld16(za));
                                    const __m128i zo = _mm_or_si128(_mm_and_si128(zw, z2), _mm_andnot_si128(zw, zc));
                                    st16(za, (u32)_mm_cvtsi128_si32(zo));
                                    if (!ONE) st16(za1, (u32)_mm_extract_epi16(zo, 2));
                                } else {
                                    const __m128i zc = ld_px32<ONE>(za);
                                    const __m128i zn = _mm_or_si128(_mm_and_si128(zc, ztop), z2);
                                    st_px32<ONE>(za, _mm_or_si128(_mm_and_si128(zw, zn), _mm_andnot_si128(zw, zc)));
                                }
                            }
                        }
                    };
                    // A textured chunk whose pixels the depth test fails at
                    // either end: those pixels write nothing, whatever the
                    // alpha test would say, so their colours are not worked
                    // out. The Z a pixel is tested against is the one there
                    // before the chunk (only that pixel writes it), and the
                    // attributes step over the pixels left out exactly as
                    // they step over the pixels drawn.
                    const bool depth_first = TEX && !ahead && ZB && (GAME || ztst >= 2) && g_depth_first_on;
                    auto zfails = [&](int x, s64 az0, int i) __attribute__((always_inline)) {
                        const u32 za = (zbase + ((u32)(x >> zpws) << 13) + zrow[x & zpwm]) & MEM_MASK;
                        const u32 zo = (!GAME && z16 ? ld16(za) : ld32(za)) & zmax;
                        const u32 zs = zstep ? zclamp(az0 + (s64)i * dx.z) : z;
                        return GAME || ztst == 3 ? zs <= zo : zs < zo;
                    };
                    // With a 32-bit Z buffer and Z in range along the line (or
                    // the same all along it), the whole chunk's depth test
                    // eight pixels at a time: bit j set when pixel xe + j (xe
                    // a multiple of 8, az the Z there) passes it. A chunk whose
                    // pixels between the first and the last that pass all
                    // pass is drawn with no depth test per pixel.
                    const bool zmask_on = depth_first && !z16 && (zlanes || !zstep) && z32_eights() && g_chunk_depth_on;
                    auto zpass_mask = [&](int xe, int m, s64 azx) __attribute__((always_inline)) {
                        const s64 dz = zstep ? dx.z : 0;
                        __m128i z01 = _mm_set_epi64x(azx + dz, azx);
                        __m128i z23 = _mm_add_epi64(z01, _mm_set1_epi64x(2 * dz));
                        __m128i z45 = _mm_add_epi64(z01, _mm_set1_epi64x(4 * dz));
                        __m128i z67 = _mm_add_epi64(z01, _mm_set1_epi64x(6 * dz));
                        const __m128i dz8 = _mm_set1_epi64x(8 * dz), zs1 = _mm_set1_epi32((int)(z ^ 0x80000000u));
                        // Z in lanes 0 and 2 of two 64-bit pairs into four 32-bit lanes.
                        auto four = [&](__m128i a, __m128i b) {
                            const __m128 lo = _mm_castsi128_ps(_mm_srli_epi64(a, 16)), hi = _mm_castsi128_ps(_mm_srli_epi64(b, 16));
                            return _mm_xor_si128(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), zbias);
                        };
                        auto passes = [&](__m128i zs, __m128i zd) {
                            const __m128i zo = _mm_xor_si128(_mm_and_si128(zd, zmax2), zbias);
                            return GAME || ztst == 3 ? _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(zs, zo)))
                                                     : ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(zo, zs))) & 15;
                        };
                        u64 passed = 0;
                        for (int j = 0; j < m; j += 8) {
                            const int x = xe + j;
                            const u8* const p = g_mem + ((zbase + ((u32)(x >> zpws) << 13) + zrow[x & zpwm]) & MEM_MASK);
                            const __m128i zd0 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)p),
                                                                   _mm_loadl_epi64((const __m128i*)(p + 16)));
                            const __m128i zd1 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(p + 32)),
                                                                   _mm_loadl_epi64((const __m128i*)(p + 48)));
                            __m128i zs0 = zs1, zs4 = zs1;
                            if (zstep) {
                                zs0 = four(z01, z23);
                                zs4 = four(z45, z67);
                                z01 = _mm_add_epi64(z01, dz8);
                                z23 = _mm_add_epi64(z23, dz8);
                                z45 = _mm_add_epi64(z45, dz8);
                                z67 = _mm_add_epi64(z67, dz8);
                            }
                            passed |= (u64)(u32)(passes(zs0, zd0) | passes(zs4, zd1) << 4) << j;
                        }
                        return passed;
                    };
                    auto pass_over = [&](int k) __attribute__((always_inline)) {
                        if constexpr (TEX) {
                            if (t.fst) {
                                a.u = (s32)((u32)a.u + (u32)k * (u32)dx.u);
                                a.v = (s32)((u32)a.v + (u32)k * (u32)dx.v);
                            } else {
                                // The same single adds, one pixel at a time, as tex_pixels.
                                __m128 c = _mm_set_ps(0.0f, a.q, a.t, a.s);
                                const __m128 d = _mm_set_ps(0.0f, dx.q, dx.t, dx.s);
                                for (int i = 0; i < k; ++i) c = _mm_add_ps(c, d);
                                alignas(16) float end[4];
                                _mm_store_ps(end, c);
                                a.s = end[0];
                                a.t = end[1];
                                a.q = end[2];
                            }
                        }
                        if (shade)
                            col32 = _mm_add_epi32(col32, _mm_set_epi32((int)((u32)dx.a * (u32)k), (int)((u32)dx.b * (u32)k),
                                                                       (int)((u32)dx.g * (u32)k), (int)((u32)dx.r * (u32)k)));
                        if (fge) a.f = (s32)((u32)a.f + (u32)k * (u32)dx.f);
                        if constexpr (ZB) {
                            if (zstep) {
                                if (zlanes) az2 = _mm_add_epi64(az2, _mm_set1_epi64x((s64)k * dx.z));
                                else az += (s64)k * dx.z;
                            }
                        }
                    };
                    // Whether the alpha test passes the first k colours of txl,
                    // two at a time (lanes of the same test as pixels' own).
                    auto chunk_passes = [&](int k) __attribute__((always_inline)) {
                        auto passes = [&](__m128i c) {
                            const __m128i p16 =
                                _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(c, at_lo2), bias16), at_len2);
                            return _mm_xor_si128(p16, at_inv2);
                        };
                        __m128i all = ones;
                        int i = 0;
                        for (; i + 1 < k; i += 2) all = _mm_and_si128(all, passes(_mm_load_si128((const __m128i*)(txl + i))));
                        if (i < k)
                            all = _mm_and_si128(all, _mm_unpacklo_epi64(passes(_mm_loadl_epi64((const __m128i*)(txl + i))), ones));
                        // The alpha lanes, 3 and 7.
                        return (_mm_movemask_epi8(all) & 0xc0c0) == 0xc0c0;
                    };
                    // Chunks after the first start at an even x.
                    for (int cx = x0; cx < x1;) {
                        const int n = std::min(x1 - cx, CHUNK - (cx & 1));
                        // The pixels [cs, ce) of the chunk are drawn; zt: with the
                        // depth test per pixel.
                        int cs = cx, ce = cx + n;
                        bool zt = true;
                        const bool whole = zmask_on && (cx & 7) + n <= 64;
                        if (whole) {
                            const s64 az0 = ZB && zlanes ? (s64)_mm_cvtsi128_si64(az2) : az;
                            const int o = cx & 7;
                            const u64 in = (o + n == 64 ? ~0ull : (1ull << (o + n)) - 1) & ~((1ull << o) - 1);
                            const u64 passed = zpass_mask(cx - o, o + n, az0 - (zstep ? (s64)o * dx.z : 0)) & in;
                            if (!passed) {
                                pass_over(n);
                                cx += n;
                                continue;
                            }
                            const int lo = __builtin_ctzll(passed), hi = 64 - __builtin_clzll(passed);
                            cs = cx - o + lo;
                            ce = cx - o + hi;
                            const u64 run = passed >> lo;
                            zt = (run & (run + 1)) != 0;
                            if (cs > cx) pass_over(cs - cx);
                        }
                        // The chunk's frame and Z asked for first (a block's line
                        // of pixels is one cache line), so that they arrive while
                        // its colours are worked out: a model's pixels are
                        // otherwise spread over lines not read for a frame.
                        // An untextured chunk of 8 pixels or fewer is
                        // drawn as soon as they would be asked for. The Z of a
                        // chunk tested up front has just been read.
                        for (int x = cs & ~7; (TEX || n > 8) && x < ce; x += 8) {
                            _mm_prefetch((const char*)g_mem + ((fbase + ((u32)(x >> fpws) << 13) + frow[x & fpwm]) & MEM_MASK),
                                         _MM_HINT_T0);
                            if constexpr (ZB)
                                if (!whole)
                                    _mm_prefetch(
                                        (const char*)g_mem + ((zbase + ((u32)(x >> zpws) << 13) + zrow[x & zpwm]) & MEM_MASK),
                                        _MM_HINT_T0);
                        }
                        if (depth_first && !whole) {
                            const s64 az0 = ZB && zlanes ? (s64)_mm_cvtsi128_si64(az2) : az;
                            while (cs < ce && zfails(cs, az0, cs - cx)) ++cs;
                            if (cs < ce)
                                while (zfails(ce - 1, az0, ce - 1 - cx)) --ce;
                            if (cs > cx) pass_over(cs - cx);
                            if (cs == ce) {
                                cx += n;
                                continue;
                            }
                        }
                        if (table) prepare(ce - cs, (cx - x0 + CHUNK - 1) / CHUNK);
                        // The colours of pixel x, or of x and x + 1.
                        auto one = [&](int x) {
                            return TEX || table ? _mm_loadl_epi64((const __m128i*)(txl + (x - cs))) : cflat;
                        };
                        auto two = [&](int x) {
                            return TEX || table ? _mm_loadu_si128((const __m128i*)(txl + (x - cs))) : cflat;
                        };
                        // The pixels of each page in turn, its bases worked out
                        // once (the pages' edges are even: the pairs are those
                        // of the whole chunk).
                        static_assert(fpws == zpws);
                        auto chunk = [&]<bool AT, bool ZT>() __attribute__((always_inline)) {
                            for (int x = cs; x < ce;) {
                                const int pe = std::min(ce, (x | (int)fpwm) + 1);
                                const u32 page = fbase + ((u32)(x >> fpws) << 13);
                                const u32 zpage = ZB ? zbase + ((u32)(x >> zpws) << 13) : 0u;
                                if (x & 1) {
                                    pixels.template operator()<true, AT, ZT>(x, page, zpage, one(x));
                                    ++x;
                                }
                                for (; x + 1 < pe; x += 2)
                                    pixels.template operator()<false, AT, ZT>(x, page, zpage, two(x));
                                if (x < pe) {
                                    pixels.template operator()<true, AT, ZT>(x, page, zpage, one(x));
                                    ++x;
                                }
                            }
                        };
                        // A chunk whose colours all pass the alpha test is
                        // drawn as without it: a passed pixel is drawn and
                        // written as with no test, whatever the fail mode.
                        auto tests = [&]<bool ZT>() __attribute__((always_inline)) {
                            if constexpr (ATE) {
                                if (table && g_chunk_alpha_on && chunk_passes(ce - cs)) chunk.template operator()<false, ZT>();
                                else chunk.template operator()<true, ZT>();
                            } else {
                                chunk.template operator()<false, ZT>();
                            }
                        };
                        if constexpr (TEX && ZB) {
                            if (!zt) tests.template operator()<false>();
                            else tests.template operator()<true>();
                        } else {
                            tests.template operator()<true>();
                        }
                        if (ce < cx + n) pass_over(cx + n - ce);
                        cx += n;
                    }
                };
                // An untextured line of one colour has one alpha (fog keeps
                // it): the alpha test's outcome is the line's. Passed, the
                // pixels are drawn as without the test; failed and kept, the
                // line is left as it is (the test would write every pixel
                // back as read).
                auto tested = [&]<bool GAME>() __attribute__((always_inline)) {
                    if constexpr ((F & K_ATE) && !TEX) {
                        if (flat && g_line_alpha_on) {
                            const u32 al = (u32)_mm_extract_epi16(vc, 3);
                            if (((u16)(al - at_lo) < (u16)at_len) != at_inv) {
                                run.template operator()<GAME, false>();
                                return;
                            }
                            if (fail_keep) return;
                        }
                    }
                    run.template operator()<GAME, (F & K_ATE) != 0>();
                };
                if constexpr (FB32) {
                    if ((!BLEND || (blend_sd && blend_c == 0)) && (!ZB || (ztst == 3 && zwrite && !z16))) {
                        tested.template operator()<true>();
                        return;
                    }
                }
                tested.template operator()<false>();
                return;
            }
        }

        for (int x = x0, cx = x0, cend = x0; x < x1; ++x) {
            if constexpr (TEX && TM != TM_GENERIC) {
                if (ahead && x == cend) {
                    cx = x;
                    cend = std::min(x1, x + CHUNK);
                    alignas(16) s32 uf[CHUNK];
                    chunk_u((cx - x0) / CHUNK, a, cend - cx, uf);
                    tex_line_of<TM>(avx2, t, L, rows, fv2, tf_m, tf_k, uf, cend - cx, txl);
                }
            }
            if (x != x0) {
                if (!flat) {
                    col32 = _mm_add_epi32(col32, dcol32);
                    vc = colour16(col32);
                    if constexpr (TEX) {
                        vm = _mm_or_si128(_mm_and_si128(vc, mcol), mconst);
                        vk = _mm_and_si128(_mm_shufflelo_epi16(vc, 0xff), kal);
                    }
                }
                if (fge) a.f += dx.f;
                if constexpr (TEX) {
                    if (!ahead) {
                        a.u += dx.u;
                        a.v += dx.v;
                        a.s += dx.s;
                        a.t += dx.t;
                        a.q += dx.q;
                    }
                }
                if constexpr (ZB) {
                    if (dx.z != 0) {
                        a.z += dx.z;
                        z = zclamp(a.z);
                    }
                }
            }
            __m128i c = vc;
            if constexpr (TEX) {
                __m128i tx;
                if constexpr (TM == TM_GENERIC) {
                    tx = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)tex_sample(t, a)), zero);
                } else if (ahead) {
                    tx = _mm_loadl_epi64((const __m128i*)(txl + (x - cx)));
                } else {
                    s32 uf, vf;
                    tex_coords(t, a, uf, vf);
                    tx = tex_fetch<TM>(t, L, uf, vf, fixed);
                }
                c = ahead && flat ? tx : tex_function(tx, vm, vk);
            }
            if (fge) {
                // C = Fog + (C - Fog)·F >> 8 on R, G and B; the alpha lane's
                // factor is 1 (512 = 256·2).
                const short f2 = (short)(c8(a.f) * 2);
                const __m128i fx2 = _mm_set_epi16(0, 0, 0, 0, 512, f2, f2, f2);
                c = lerp16(fogc, c, fx2);
            }
            u32 fm = fmask;
            bool zw = ZB && zwrite;
            const u32 ca = (u32)_mm_extract_epi16(c, 3);
            if (ate) {
                // Without branches on the outcome, which follows the picture.
                const bool fail = (ca - at_lo < at_len) == at_inv;
                if (fail && fail_keep) continue;
                fm |= fail_fm & (0u - (u32)fail);
                zw = zw & !(fail & fail_noz);
            }
            u32 za = 0;
            if constexpr (ZB) {
                za = (zbase + ((u32)(x >> zpws) << 13) + zrow[x & zpwm]) & MEM_MASK;
                if (ztst >= 2) {
                    const u32 zd = zmax == 0xffff ? ld16(za) : ld32(za) & zmax;
                    if (ztst == 2 ? z < zd : z <= zd) continue;
                }
            }
            const u32 fa = (fbase + ((u32)(x >> fpws) << 13) + frow[x & fpwm]) & MEM_MASK;
            const bool need_dst = BLEND || fm != 0 || date;
            const u32 dst = need_dst ? (f16 ? ld16(fa) : ld32(fa)) : 0u;
            if (date) {
                const bool bit = f16 ? (dst & 0x8000) != 0 : (dst >> 31) != 0;
                if (bit != datm) continue;
            }
            if constexpr (BLEND) {
                if (!(pabe && !(ca & 0x80))) {
                    const u32 dc = f16 ? c16_to_32(dst) : dst;
                    __m128i dd = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)dc), zero);
                    if (f24) dd = _mm_or_si128(_mm_and_si128(dd, rgb), ad24);
                  if (blend_sd) {
                    __m128i c4;
                    if (blend_c == 0) c4 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(_mm_shufflelo_epi16(c, 0xff), rgb), 2), a512);
                    else if (blend_c == 1) c4 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(_mm_shufflelo_epi16(dd, 0xff), rgb), 2), a512);
                    else c4 = fix4;
                    c = _mm_add_epi16(dd, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(c, dd), 7), c4));
                  } else {
                    const __m128i A = _mm_or_si128(_mm_and_si128(c, bas), _mm_and_si128(dd, bad));
                    const __m128i B = _mm_or_si128(_mm_and_si128(c, bbs), _mm_and_si128(dd, bbd));
                    const __m128i D = _mm_or_si128(_mm_and_si128(c, bds), _mm_and_si128(dd, bdd));
                    const __m128i cv = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_shufflelo_epi16(c, 0xff), bcs),
                                                                 _mm_and_si128(_mm_shufflelo_epi16(dd, 0xff), bcd)),
                                                    bfix);
                    const __m128i diff = _mm_sub_epi16(A, B);
                    const __m128i lo = _mm_mullo_epi16(diff, cv), hi = _mm_mulhi_epi16(diff, cv);
                    const __m128i p = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7);
                    const __m128i out = _mm_add_epi16(_mm_packs_epi32(p, p), D);
                    c = _mm_or_si128(_mm_and_si128(out, rgb), _mm_andnot_si128(rgb, c));
                  }
                }
            }
            if (dthe) c = _mm_add_epi16(c, dith[x & 3]);
            c = _mm_or_si128(_mm_and_si128(c, wrapmask), fba);
            u32 col = (u32)_mm_cvtsi128_si32(_mm_packus_epi16(c, c));
            if ((fm & full) != full) {
                if (f16) {
                    col = c32_to_16(col);
                    st16(fa, fm ? (dst & fm) | (col & ~fm) : col);
                } else {
                    st32(fa, fm ? (dst & fm) | (col & ~fm) : col);
                }
            }
            if constexpr (ZB) {
                // With Z written, a pixel whose alpha test kept Z stores the old
                // value again: no branch on the test's outcome.
                if (zwrite) {
                    if (zmax == 0xffff) st16(za, zw ? z : ld16(za));
                    else if (zmax == 0xffffff) st32(za, (ld32(za) & 0xff000000u) | (zw ? z : ld32(za) & 0xffffffu));
                    else st32(za, zw ? z : ld32(za));
                }
            }
        }
    };
    for (int i = 0; i < count; ++i) line(lines[i].y, lines[i].x0, lines[i].x1, lines[i].a);
}

using SpanFn = void (*)(const Draw&, const SpanLine*, int, const Attr&);

template <u32... I>
constexpr auto make_table(std::integer_sequence<u32, I...>) {
    return std::array<SpanFn, sizeof...(I)>{&span<canonical(I)>...};
}
const auto SPANS = make_table(std::make_integer_sequence<u32, K_COUNT>{});

// The byte range of local memory a buffer's lines y0 to y1 take, up to
// column x1 (which may lie past the buffer's width, in the pages after the
// last line's row), and one more page for a base inside a page.
struct Range {
    u64 lo, hi;
};
Range page_rows(u64 base, u32 ppr, u32 pws, u32 phs, u32 x1, u32 y0, u32 y1) {
    const u64 last = (u64)(y1 >> phs) * ppr + std::max<u64>(ppr, (x1 >> pws) + 1);
    return Range{base + (u64)(y0 >> phs) * ppr * 8192, base + last * 8192 + (base % 8192 ? 8192 : 0)};
}
Range frame_range(const Draw& d) {
    return page_rows((u64)d.fbp * 256, d.fppr, 6, d.fphs, (u32)d.sx1, (u32)d.sy0, (u32)d.sy1);
}
Range z_range(const Draw& d) {
    return page_rows((u64)d.zbp * 256, d.zppr, 6, d.zphs, (u32)d.sx1, (u32)d.sy0, (u32)d.sy1);
}

// Whether the texture may lie in the frame or Z buffer (then a pixel can read
// what the one before it wrote): byte ranges of whole rows of pages.
bool tex_in_buffers(const Draw& d) {
    const Range f = frame_range(d), z = z_range(d);
    if (f.hi > GS_LOCAL_SIZE || (d.zb && z.hi > GS_LOCAL_SIZE)) return true;  // wraps: assume the worst
    const Tex& t = d.tex;
    for (int n = 0; n <= t.mxl; ++n) {
        const TexLevel& L = t.lvl[n];
        // The largest u and v a wrap mode gives.
        const u32 umax = L.uand == -1 ? (u32)std::max(L.ulo, L.uhi) : (u32)((L.uand | L.uor) & 0x7fffffff);
        const u32 vmax = L.vand == -1 ? (u32)std::max(L.vlo, L.vhi) : (u32)((L.vand | L.vor) & 0x7fffffff);
        const u64 base = t.bits == 4 ? L.base / 2 : L.base;
        const Range r =
            page_rows(base, std::max(L.ppr, 1u), t.pws, t.phs, std::min(umax, 2047u), 0, std::min(vmax, 2047u));
        if (r.hi > GS_LOCAL_SIZE) return true;
        if (r.lo < f.hi && f.lo < r.hi) return true;
        if (d.zb && r.lo < z.hi && z.lo < r.hi) return true;
    }
    return false;
}

// Whether a span may take two pixels at a time: in the 32-bit layouts the
// pixels x and x + 1 of an even x are neighbours (8 bytes, aligned), and a
// pair reads both before it writes both, which gives what drawing them in
// turn gives as long as the frame and the Z buffer share no memory and no
// line of either runs onto another's pages (a pixel the tests leave alone is
// written back as read, which another line's drawing thread must not see).
bool pairs_apart(const Draw& d) {
    const bool neighbours = c32_neighbours();
    const Range f = frame_range(d), z = z_range(d);
    const u32 cols = ((u32)d.sx1 >> 6) + 1;  // pages a line reaches
    if (!neighbours || f.hi > GS_LOCAL_SIZE || cols > d.fppr) return false;
    if (!d.zb) return true;
    return z.hi <= GS_LOCAL_SIZE && cols <= d.zppr && (f.hi <= z.lo || z.hi <= f.lo);
}

// Decode the context's registers. False when nothing can be written.
bool setup(Draw& d, u32 attrs, u32& key) {
    const int ctx = (attrs >> 9) & 1;
    const u64 frame = g.reg[GS_FRAME_1 + ctx], zbuf = g.reg[GS_ZBUF_1 + ctx], test = g.reg[GS_TEST_1 + ctx];
    const u64 alpha = g.reg[GS_ALPHA_1 + ctx], sc = g.reg[GS_SCISSOR_1 + ctx];

    d.fpsm = bits(frame, 24, 6);
    if (psm_is_indexed(d.fpsm)) return false;  // no drawing into palette formats
    const Layout& fl = layout_of(d.fpsm);
    d.ftab = fl.tab;
    d.fpws = fl.pw_shift;
    d.fphs = fl.ph_shift;
    d.fpwm = fl.pw_mask;
    d.fphm = fl.ph_mask;
    d.fbits = fl.bits;
    d.fbp = bits(frame, 0, 9) * 32;
    d.fppr = pages_per_row(fl, bits(frame, 16, 6));
    d.f16 = psm_is_16(d.fpsm);
    d.f24 = psm_is_24(d.fpsm);
    const u32 fbmsk = (u32)(frame >> 32);
    if (d.f16) {
        d.fmask = c32_to_16(fbmsk);
        d.famask = 0x8000;
    } else {
        d.fmask = d.f24 ? fbmsk | 0xff000000u : fbmsk;
        d.famask = 0xff000000u;
    }

    d.zpsm = 0x30 | bits(zbuf, 24, 4);
    const Layout& zl = layout_of(d.zpsm);
    d.ztab = zl.tab;
    d.zpws = zl.pw_shift;
    d.zphs = zl.ph_shift;
    d.zpwm = zl.pw_mask;
    d.zphm = zl.ph_mask;
    d.zbp = bits(zbuf, 0, 9) * 32;
    d.zppr = pages_per_row(zl, bits(frame, 16, 6));  // the Z buffer shares the frame's width
    d.zmax = psm_is_16(d.zpsm) ? 0xffffu : d.zpsm == PSMZ24 ? 0xffffffu : 0xffffffffu;
    const bool zte = bits(test, 16, 1);
    d.ztst = bits(test, 17, 2);
    if (zte && d.ztst == 0) return false;  // depth NEVER
    // Without ZTE the depth buffer is neither tested nor written.
    d.zwrite = zte && !bits(zbuf, 32, 1);
    const bool zb = zte && (d.ztst >= 2 || d.zwrite);
    d.zb = zb;

    d.sx0 = (int)bits(sc, 0, 11);
    d.sx1 = (int)bits(sc, 16, 11);
    d.sy0 = (int)bits(sc, 32, 11);
    d.sy1 = (int)bits(sc, 48, 11);
    d.scanmsk = bits(g.reg[GS_SCANMSK], 0, 2);

    d.ate = bits(test, 0, 1);
    d.atst = bits(test, 1, 3);
    d.aref = bits(test, 4, 8);
    d.afail = bits(test, 12, 2);
    if (d.ate && d.atst == 1) d.ate = false;
    if (d.ate && d.atst == 0 && d.afail == 0) return false;
    // Each method passes a range of alpha values, or all but one.
    const u32 ref = d.aref;
    d.at_inv = false;
    switch (d.atst) {
    case 0: d.at_lo = 0; d.at_len = 0; break;                  // NEVER
    case 1: d.at_lo = 0; d.at_len = 256; break;                // ALWAYS
    case 2: d.at_lo = 0; d.at_len = ref; break;                // LESS
    case 3: d.at_lo = 0; d.at_len = ref + 1; break;            // LEQUAL
    case 4: d.at_lo = ref; d.at_len = 1; break;                // EQUAL
    case 5: d.at_lo = ref; d.at_len = 256 - ref; break;        // GEQUAL
    case 6: d.at_lo = ref + 1; d.at_len = 255 - ref; break;    // GREATER
    default: d.at_lo = ref; d.at_len = 1; d.at_inv = true; break;  // NOTEQUAL
    }
    d.fail_fm = d.afail == 2 ? 0xffffffffu : d.afail == 3 ? d.famask : 0u;
    d.fail_noz = d.afail == 1 || d.afail == 3;
    d.date = bits(test, 14, 1) && !d.f24;
    d.datm = bits(test, 15, 1);

    d.abe = (attrs & 0xc0) != 0;  // ABE, or AA1 (coverage alpha is the source alpha)
    d.ba = (u8)bits(alpha, 0, 2);
    d.bb = (u8)bits(alpha, 2, 2);
    d.bc = (u8)bits(alpha, 4, 2);
    d.bd = (u8)bits(alpha, 6, 2);
    d.fix = bits(alpha, 32, 8);
    if (d.ba == d.bb && d.bd == 0) d.abe = false;  // (X - X)·C + Cs is Cs
    d.pabe = g.reg[GS_PABE] & 1;
    d.colclamp = g.reg[GS_COLCLAMP] & 1;
    d.fba = (g.reg[GS_FBA_1 + ctx] & 1) && !d.f24;
    d.dthe = (g.reg[GS_DTHE] & 1) && d.f16;
    const u64 dimx = g.reg[GS_DIMX];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) d.dimx[i][j] = (s8)((s32)(bits(dimx, 16 * i + 4 * j, 3) << 29) >> 29);
    d.fge = attrs & 0x20;
    const u64 fc = g.reg[GS_FOGCOL];
    d.fogr = (s32)bits(fc, 0, 8);
    d.fogg = (s32)bits(fc, 8, 8);
    d.fogb = (s32)bits(fc, 16, 8);

    d.tme = attrs & 0x10;
    if (d.tme) tex_setup(d.tex, ctx, attrs & 0x100);

    // DTHE with an all-zero matrix adds nothing.
    if (dimx == 0) d.dthe = false;
    u32 tm = TM_NONE;
    if (d.tme) tm = tex_mode(d.tex);
    d.tex_in_buffers = d.tme && tex_in_buffers(d);
    d.pairs = pairs_apart(d);
    u32 flags = 0;
    if (d.abe) flags |= K_BLEND;
    if (zb) flags |= K_Z;
    if (fl.bits == 32 && !d.f24) flags |= K_FB32;
    if (d.ate) flags |= K_ATE;
    if (d.fge) flags |= K_FOG;
    if (d.date || d.pabe) flags |= K_RARE;
    key = tm * K_FLAGS + flags;
    // What the span's plain path does to an untextured sprite (one colour,
    // one Z, nothing decided per pixel), in the layouts whose 8 x 8 blocks
    // are 256 bytes in a row (32-bit frame, 32- or 24-bit Z).
    const bool plain = tm == TM_NONE && !(flags & (K_ATE | K_FOG | K_RARE)) && (flags & K_FB32) && d.fmask == 0 &&
                       d.pairs && d.scanmsk < 2 && (!zb || (d.ztst == 1 && (!d.zwrite || d.zmax != 0xffff)));
    d.fills = plain && !(flags & K_BLEND);
    // Blended, the same when the blend reads no frame alpha (C is As or FIX):
    // draw_sprite then asks whether the colour's blend depends on the frame.
    d.blend_fills = plain && (flags & K_BLEND) && d.bc != 1;
    return d.sx0 <= d.sx1 && d.sy0 <= d.sy1;
}

// The whole 8 x 8 blocks [bx0, bx1) x [by0, by1) of a sprite of colour col
// and depth z (Draw::fills), the block rows the band owns.
void fill_blocks(const Draw& d, s64 bx0, s64 bx1, s64 by0, s64 by1, u32 col, u32 z, const Band& band) {
    const __m128i c4 = _mm_set1_epi32((int)col), z4 = _mm_set1_epi32((int)z), top = _mm_set1_epi32((int)0xff000000u);
    const bool zw = d.zb && d.zwrite, z24 = d.zmax == 0xffffff;
    for (s64 by = by0; by < by1; ++by) {
        const u32 y = (u32)by * 8;
        if (!band.owns(y)) continue;
        const u32 fbase = d.fbp * 256u + (y >> d.fphs) * d.fppr * 8192u;
        const u16* const frow = d.ftab + ((y & d.fphm) << 6);
        const u32 zbase = d.zbp * 256u + (y >> d.zphs) * d.zppr * 8192u;
        const u16* const zrow = d.ztab + ((y & d.zphm) << 6);
        for (s64 bx = bx0; bx < bx1; ++bx) {
            const u32 x = (u32)bx * 8;
            __m128i* const f = (__m128i*)(g_mem + ((fbase + ((x >> 6) << 13) + frow[x & 63]) & MEM_MASK));
            for (int i = 0; i < 16; ++i) _mm_store_si128(f + i, c4);
            if (!zw) continue;
            __m128i* const zp = (__m128i*)(g_mem + ((zbase + ((x >> 6) << 13) + zrow[x & 63]) & MEM_MASK));
            if (z24)
                for (int i = 0; i < 16; ++i) _mm_store_si128(zp + i, _mm_or_si128(_mm_and_si128(_mm_load_si128(zp + i), top), z4));
            else
                for (int i = 0; i < 16; ++i) _mm_store_si128(zp + i, z4);
        }
    }
}

// ---- geometry ---------------------------------------------------------------


// floor(x) for |x| below 2^62, through the truncating conversion.
inline s64 floor64(double x) {
    const s64 t = (s64)x;
    return t - ((double)t > x);
}
inline s32 fx32(double v) {
    if (v != v) return 0;  // NaN from a broken ST/Q
    v *= 65536.0;
    // floor(v) >= 2^31 - 1 exactly when v >= 2^31 - 1; floor(v) <= -2^31
    // exactly when v < 1 - 2^31.
    return v >= 2147483647.0 ? 0x7fffffff : v < -2147483647.0 ? (s32)0x80000000 : (s32)floor64(v);
}
inline s32 fx32d(double v) {  // steps: nearest
    if (v != v) return 0;
    v = std::nearbyint(v * 65536.0);
    return v >= 2147483647.0 ? 0x7fffffff : v <= -2147483648.0 ? (s32)0x80000000 : (s32)v;
}

Attr to_attr(const double* v) {
    Attr a;
    a.r = fx32(v[AR]);
    a.g = fx32(v[AG]);
    a.b = fx32(v[AB]);
    a.a = fx32(v[AA]);
    a.f = fx32(v[AF]);
    a.u = fx32(v[AU]);
    a.v = fx32(v[AV]);
    a.z = v[AZ] != v[AZ] ? 0 : floor64(std::clamp(v[AZ], -1.0, 4294967296.0) * 65536.0);
    a.s = (float)v[AS];
    a.t = (float)v[AT];
    a.q = (float)v[AQ];
    return a;
}

// The attributes of one line's first pixel as to_attr gives them, from the
// attributes in pairs of lanes (R G, B A, F U, V Z, S T, Q and nothing):
// fx32 two at a time, the floor through the truncating conversion of the
// lanes inside the 32-bit range.
inline __m128i fx32_lanes(__m128d v) {
    const __m128d ord = _mm_cmpord_pd(v, v);
    v = _mm_mul_pd(v, _mm_set1_pd(65536.0));
    const __m128d hi = _mm_cmpge_pd(v, _mm_set1_pd(2147483647.0)), lo = _mm_cmplt_pd(v, _mm_set1_pd(-2147483647.0));
    const __m128d in = _mm_andnot_pd(_mm_or_pd(hi, lo), ord);
    const __m128i t = _mm_cvttpd_epi32(v);  // lanes 0 and 1
    auto low32 = [](__m128d m) { return _mm_shuffle_epi32(_mm_castpd_si128(m), _MM_SHUFFLE(3, 3, 2, 0)); };
    const __m128i f = _mm_add_epi32(t, low32(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), v)));  // t - 1 where t > v
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(low32(in), f), _mm_and_si128(low32(hi), _mm_set1_epi32(0x7fffffff))),
                        _mm_and_si128(low32(lo), _mm_set1_epi32((int)0x80000000u)));
}
// Which attributes besides the colour a span reads: fog and U, V and Z, S, T
// and Q (the pairs of lanes below; NEED_V: V of the pair V Z, read only with
// UV); the rest stay 0.
enum : u32 { NEED_FU = 1, NEED_VZ = 2, NEED_STQ = 4, NEED_V = 8, NEED_ANY = 0xff };
u32 attrs_needed(const Draw& d) {
    const bool uv = d.tme && d.tex.fst;
    return (d.fge || uv ? NEED_FU : 0u) | (d.zb || uv ? NEED_VZ : 0u) | (d.tme ? NEED_STQ : 0u) | (uv ? NEED_V : 0u);
}
// The colour's four lanes (R G B A) of the attributes in pairs of lanes.
inline __m128i colour_lanes(const __m128d* v) { return _mm_unpacklo_epi64(fx32_lanes(v[0]), fx32_lanes(v[1])); }
// Written straight into the line's record with stores as wide as the lanes:
// a record put together on the stack and copied out is read back wider than
// it was written, which stalls on every line. The colour comes in rgba.
inline void to_attr_lanes(const __m128d* v, __m128i rgba, u32 need, Attr& a) {
    static_assert(offsetof(Attr, g) == 4 && offsetof(Attr, a) == 12 && offsetof(Attr, u) == 20 &&
                  offsetof(Attr, v) == 24 && offsetof(Attr, t) == offsetof(Attr, s) + 4);
    _mm_storeu_si128((__m128i*)&a.r, rgba);
    __m128i fu = _mm_setzero_si128(), vz = _mm_setzero_si128();
    if (need & NEED_FU) fu = fx32_lanes(v[2]);
    if (need & NEED_V) vz = fx32_lanes(v[3]);
    _mm_storel_epi64((__m128i*)&a.f, fu);
    a.v = _mm_cvtsi128_si32(vz);
    a.z = 0;
    if (need & NEED_VZ) {
        const double z = _mm_cvtsd_f64(_mm_unpackhi_pd(v[3], v[3]));
        a.z = z != z ? 0 : floor64(std::clamp(z, -1.0, 4294967296.0) * 65536.0);
    }
    __m128 stq = _mm_setzero_ps();
    if (need & NEED_STQ) stq = _mm_movelh_ps(_mm_cvtpd_ps(v[4]), _mm_cvtpd_ps(v[5]));
    _mm_storel_pi((__m64*)&a.s, stq);
    a.q = _mm_cvtss_f32(_mm_movehl_ps(stq, stq));
}

// The fixed-point steps of the attributes a span reads (attrs_needed), the
// rest 0 (what their gradients of 0 would give); a flat colour's steps are 0.
Attr to_step_needed(const double* v, u32 need, bool flat = false) {
    Attr a{};
    if (!flat) {
        a.r = fx32d(v[AR]);
        a.g = fx32d(v[AG]);
        a.b = fx32d(v[AB]);
        a.a = fx32d(v[AA]);
    }
    if (need & NEED_FU) a.f = fx32d(v[AF]), a.u = fx32d(v[AU]);
    if (need & NEED_VZ) {
        a.v = fx32d(v[AV]);
        a.z = v[AZ] != v[AZ] ? 0 : (s64)std::nearbyint(std::clamp(v[AZ], -4294967296.0, 4294967296.0) * 65536.0);
    }
    if (need & NEED_STQ) a.s = (float)v[AS], a.t = (float)v[AT], a.q = (float)v[AQ];
    return a;
}
Attr to_step(const double* v) { return to_step_needed(v, NEED_FU | NEED_VZ | NEED_STQ); }

// Smallest integer >= n / d, for d > 0.
inline s64 ceil_div(s64 n, s64 d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// A kicked vertex as queued, written where the primitive is kept (its queue
// record), in the pieces the vertex queue stored it in (X, Y, Z and RGBA; F;
// S and T; Q; U and V): each load meets one store of its own size. X and Y
// less the offset (off: ofx, ofy, 0, 0), the colour word from colour.
__attribute__((always_inline)) inline void queue_vertex(QV& w, const Vtx& v, const Vtx& colour, __m128i off) {
    u32 rgba;
    std::memcpy(&rgba, &colour.r, 4);
    const __m128i xyzc = _mm_sub_epi32(_mm_loadu_si128((const __m128i*)&v.x), off);
    const __m128i zc = _mm_unpacklo_epi32(_mm_srli_si128(xyzc, 8), _mm_cvtsi32_si128((int)rgba));
    _mm_storeu_si128((__m128i*)&w.x, _mm_unpacklo_epi64(xyzc, zc));
    asm volatile("" ::: "memory");
    w.f = v.f;
    asm volatile("" ::: "memory");
    std::memcpy(&w.s, &v.s, 8);
    asm volatile("" ::: "memory");
    w.q = v.q;
    asm volatile("" ::: "memory");
    std::memcpy(&w.u, &v.u, 8);
}

// ... and as drawn: the colour bytes and S and T two lanes at a time (the
// same conversions as one at a time).
static_assert(AG == AR + 1 && AB == AR + 2 && AA == AR + 3 && AT == AS + 1 && offsetof(QV, a) == offsetof(QV, r) + 3 &&
                  offsetof(QV, t) == offsetof(QV, s) + 4,
              "the pairs lie side by side");
__attribute__((always_inline)) inline void widen(WV& w, const QV& v) {
    w.x = v.x;
    w.y = v.y;
    u32 rgba;
    std::memcpy(&rgba, &v.r, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)rgba), zero), zero);
    _mm_storeu_pd(w.v + AR, _mm_cvtepi32_pd(c));
    _mm_storeu_pd(w.v + AB, _mm_cvtepi32_pd(_mm_shuffle_epi32(c, _MM_SHUFFLE(3, 2, 3, 2))));
    w.v[AF] = v.f;
    w.v[AU] = v.u / 16.0;
    w.v[AV] = v.v / 16.0;
    w.v[AZ] = v.z;
    u64 st;
    std::memcpy(&st, &v.s, 8);
    _mm_storeu_pd(w.v + AS, _mm_cvtps_pd(_mm_castsi128_ps(_mm_cvtsi64_si128((long long)st))));
    w.v[AQ] = v.q;
}

// The first pixel at or right of an edge on line y: ceil(num(y) / den), with
// num(y) = a + b·y and den > 0. From one line to the next it steps by exact
// integer sums (x·den - num(y) kept in [0, den)); a line further on divides.
struct EdgeX {
    s64 a = 0, b = 0, den = 1;
    s64 bq = 0, br = 0;  // b = bq·den + br, br in [0, den), once a step is taken
    s64 y = 0, x = 0, r = 0;
    bool on = false, steps = false;
    void set(s64 a_, s64 b_, s64 den_) { a = a_, b = b_, den = den_, on = steps = false; }
    s64 at(s64 line) {
        if (on && line == y + 1) {
            if (!steps) {
                bq = b / den, br = b % den;
                if (br < 0) br += den, --bq;
                steps = true;
            }
            // Without a branch: whether the remainder wraps follows the edge's slope.
            r -= br;
            const s64 wrapped = r >> 63;
            r += den & wrapped;
            x += bq - wrapped;
        } else {
            const s64 num = a + b * line;
            x = ceil_div(num, den);
            r = x * den - num;
            on = true;
        }
        y = line;
        return x;
    }
};

// Lines gathered for one span call.
constexpr int SPAN_LINES = 32;

void draw_triangle(const Draw& d, SpanFn fn, const WV& q0, const WV& q1, const WV& q2, const Band& band) {
    // Sorted by y as pointers: a vertex is over a hundred bytes.
    const WV *a0 = &q0, *a1 = &q1, *a2 = &q2;
    if (a1->y < a0->y) std::swap(a0, a1);
    if (a2->y < a1->y) std::swap(a1, a2);
    if (a1->y < a0->y) std::swap(a0, a1);
    const WV &p0 = *a0, &p1 = *a1, &p2 = *a2;
    const s64 dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    const s64 cross = dx1 * dy2 - dx2 * dy1;
    if (cross == 0) return;
    const s64 ya = std::max<s64>(ceil_div(p0.y, 16), d.sy0);
    const s64 yb = std::min<s64>(ceil_div(p2.y, 16) - 1, d.sy1);
    if (!band.any(ya, yb)) return;
    // The per-pixel gradients in x and y of the attributes the span reads
    // (the rest stay 0), two at a time in lanes: the same products, sums and
    // quotients as one at a time. Worked out at the first line with a pixel:
    // many of a scene's small or thin triangles have none.
    const u32 need = attrs_needed(d);
    // A triangle of one colour: its colour's gradients are 0 (left as
    // cleared) and every line's colour is p0's, converted once.
    bool flat = false;
    if (g_flat_lines_on) {
        auto same = [&](int k) __attribute__((always_inline)) {
            const __m128d c0 = _mm_loadu_pd(p0.v + k);
            return _mm_and_pd(_mm_cmpeq_pd(c0, _mm_loadu_pd(p1.v + k)), _mm_cmpeq_pd(c0, _mm_loadu_pd(p2.v + k)));
        };
        flat = _mm_movemask_pd(_mm_and_pd(same(AR), same(AB))) == 3;
    }
    // Cleared pair by pair, not as a whole (a string store, slow to start
    // for a small triangle).
    alignas(16) double v0[NA + 1], gx[NA + 1], gy[NA + 1];
    std::memcpy(v0, p0.v, sizeof p0.v);
    v0[NA] = 0.0;
    {
        const __m128d zero = _mm_setzero_pd();
        auto clear = [&](int k) __attribute__((always_inline)) {
            _mm_store_pd(gx + 2 * k, zero);
            _mm_store_pd(gy + 2 * k, zero);
        };
        clear(0), clear(1), clear(2), clear(3), clear(4), clear(5);
    }
    Attr step_x{};
    bool gradients = false;
    auto set_gradients = [&] {
        alignas(16) double v1[NA + 1], v2[NA + 1];
        std::memcpy(v1, p1.v, sizeof p1.v);
        std::memcpy(v2, p2.v, sizeof p2.v);
        v1[NA] = v2[NA] = 0.0;
        const __m128d fdx1 = _mm_set1_pd((double)dx1), fdy1 = _mm_set1_pd((double)dy1);
        const __m128d fdx2 = _mm_set1_pd((double)dx2), fdy2 = _mm_set1_pd((double)dy2);
        const __m128d fcross = _mm_set1_pd((double)cross), f16 = _mm_set1_pd(16.0);
        auto grad = [&](int k) __attribute__((always_inline)) {
            const __m128d b = _mm_load_pd(v0 + 2 * k);
            const __m128d a1 = _mm_sub_pd(_mm_load_pd(v1 + 2 * k), b), a2 = _mm_sub_pd(_mm_load_pd(v2 + 2 * k), b);
            _mm_store_pd(gx + 2 * k,
                         _mm_mul_pd(_mm_div_pd(_mm_sub_pd(_mm_mul_pd(a1, fdy2), _mm_mul_pd(a2, fdy1)), fcross), f16));
            _mm_store_pd(gy + 2 * k,
                         _mm_mul_pd(_mm_div_pd(_mm_sub_pd(_mm_mul_pd(a2, fdx1), _mm_mul_pd(a1, fdx2)), fcross), f16));
        };
        if (!flat) grad(0), grad(1);
        if (need & NEED_FU) grad(2);
        if (need & NEED_VZ) grad(3);
        if (need & NEED_STQ) grad(4), grad(5);
        step_x = to_step_needed(gx, need, flat);
        gradients = true;
    };
    const double fx0 = (double)p0.x / 16.0, fy0 = (double)p0.y / 16.0;
    // Line y (at ys = 16·y subpixels) runs from the long edge p0-p2 to the
    // short edge p0-p1 above p1, p1-p2 from there on.
    EdgeX el, eu, ew;
    el.set(p0.x * dy2 - p0.y * dx2, 16 * dx2, 16 * dy2);
    if (dy1 > 0) eu.set(p0.x * dy1 - p0.y * dx1, 16 * dx1, 16 * dy1);
    if (p2.y > p1.y) ew.set(p1.x * (p2.y - p1.y) - p1.y * (p2.x - p1.x), 16 * (p2.x - p1.x), 16 * (p2.y - p1.y));
    // The attributes at line y and pixel x: p0 + gx·(x - x0) + gy·(y - y0),
    // two at a time in lanes (the same sums and products as one at a time),
    // only those the span reads.
    const __m128i rgba0 = flat ? colour_lanes((const __m128d*)v0) : _mm_setzero_si128();
    // The lines, with the colour's kind and the attributes read fixed at
    // compile time for the states a battle draws (FLAT -1 and NEED NEED_ANY:
    // as the triangle says).
    auto draw_lines = [&]<int FLAT, u32 NEED>() __attribute__((always_inline)) {
        const bool flat_c = FLAT < 0 ? flat : FLAT != 0;
        const u32 need_c = NEED == NEED_ANY ? need : NEED;
        SpanLine lines[SPAN_LINES];
        int n = 0;
        for (s64 y = band.first(ya); y <= yb; y = band.next(y)) {
            const s64 ys = y * 16;
            const s64 xl = el.at(y);
            const s64 xs = ys < p1.y ? eu.at(y) : ew.at(y);
            s64 xa = cross > 0 ? xl : xs, xb = cross > 0 ? xs : xl;  // [xa, xb)
            xa = std::max<s64>(xa, d.sx0);
            xb = std::min<s64>(xb, (s64)d.sx1 + 1);
            if (xa >= xb) continue;
            if (!gradients) set_gradients();
            const __m128d ox = _mm_set1_pd((double)xa - fx0), oy = _mm_set1_pd((double)y - fy0);
            // Only those the span reads are set and read; zeroed since the
            // compiler cannot tell so.
            __m128d v[(NA + 1) / 2] = {};
            auto eval = [&](int k) __attribute__((always_inline)) {
                v[k] = _mm_add_pd(_mm_add_pd(_mm_load_pd(v0 + 2 * k), _mm_mul_pd(_mm_load_pd(gx + 2 * k), ox)),
                                  _mm_mul_pd(_mm_load_pd(gy + 2 * k), oy));
            };
            if (!flat_c) eval(0), eval(1);
            if (need_c & NEED_FU) eval(2);
            if (need_c & NEED_VZ) eval(3);
            if (need_c & NEED_STQ) eval(4), eval(5);
            SpanLine& line = lines[n++];
            line.y = (int)y, line.x0 = (int)xa, line.x1 = (int)xb;
            to_attr_lanes(v, flat_c ? rgba0 : colour_lanes(v), need_c, line.a);
            if (n == SPAN_LINES) fn(d, lines, n, step_x), n = 0;
        }
        if (n) fn(d, lines, n, step_x);
    };
    if (g_tri_lines_on) {
        // The ground (fogged) and the units' blocks, Gouraud triangles, the
        // fogged models.
        if (flat && need == (NEED_FU | NEED_VZ)) return draw_lines.template operator()<1, NEED_FU | NEED_VZ>();
        if (flat && need == NEED_VZ) return draw_lines.template operator()<1, NEED_VZ>();
        if (!flat && need == NEED_VZ) return draw_lines.template operator()<0, NEED_VZ>();
        if (!flat && need == (NEED_FU | NEED_VZ | NEED_STQ))
            return draw_lines.template operator()<0, NEED_FU | NEED_VZ | NEED_STQ>();
        // The opening's models of one colour (fogged), and its backgrounds'
        // strips: S, T and Q alone, and with Z.
        if (flat && need == (NEED_FU | NEED_VZ | NEED_STQ))
            return draw_lines.template operator()<1, NEED_FU | NEED_VZ | NEED_STQ>();
        if (flat && need == NEED_STQ) return draw_lines.template operator()<1, NEED_STQ>();
        if (flat && need == (NEED_VZ | NEED_STQ)) return draw_lines.template operator()<1, NEED_VZ | NEED_STQ>();
    }
    draw_lines.template operator()<-1, NEED_ANY>();
}

// The colour a blended pixel of source colour cs (R, G, B, A, each 0-255)
// comes out as over any frame colour, when every channel's
// ((A - B)·C >> 7) + D (then clamped, or its low eight bits without COLCLAMP)
// is the same for all 256 values of the frame's channel: C is As or FIX, so
// the frame's alpha plays no part, and the alpha written is As. False when
// some channel depends on the frame.
bool blend_fixed(const Draw& d, const u32 cs[4], u32& out) {
    const s32 c = d.bc == 0 ? (s32)cs[3] : (s32)d.fix;
    out = cs[3] << 24;
    for (int ch = 0; ch < 3; ++ch) {
        const s32 s = (s32)cs[ch];
        s32 first = 0;
        for (s32 f = 0; f < 256; ++f) {
            auto pick = [&](u8 sel) { return sel == 0 ? s : sel == 1 ? f : 0; };
            const s32 v = ((pick(d.ba) - pick(d.bb)) * c >> 7) + pick(d.bd);
            const s32 r = d.colclamp ? std::clamp(v, 0, 255) : (v & 0xff);
            if (f == 0) first = r;
            else if (r != first) return false;
        }
        out |= (u32)first << (8 * ch);
    }
    return true;
}

void draw_sprite(const Draw& d, SpanFn fn, WV p0, WV p1, const Band& band) {
    // A sprite is flat: colour, fog, Z and Q come from the second vertex;
    // S/U run with x and T/V with y.
    if (p1.x < p0.x) {
        std::swap(p0.x, p1.x);
        std::swap(p0.v[AU], p1.v[AU]);
        std::swap(p0.v[AS], p1.v[AS]);
    }
    if (p1.y < p0.y) {
        std::swap(p0.y, p1.y);
        std::swap(p0.v[AV], p1.v[AV]);
        std::swap(p0.v[AT], p1.v[AT]);
    }
    if (p0.x == p1.x || p0.y == p1.y) return;
    const s64 xa = std::max<s64>(ceil_div(p0.x, 16), d.sx0), xb = std::min<s64>(ceil_div(p1.x, 16), (s64)d.sx1 + 1);
    const s64 ya = std::max<s64>(ceil_div(p0.y, 16), d.sy0), yb = std::min<s64>(ceil_div(p1.y, 16), (s64)d.sy1 + 1);
    if (xa >= xb || ya >= yb || !band.any(ya, yb - 1)) return;
    const double w = (double)(p1.x - p0.x) / 16.0, h = (double)(p1.y - p0.y) / 16.0;
    const double du = (p1.v[AU] - p0.v[AU]) / w, ds = (p1.v[AS] - p0.v[AS]) / w;
    const double dv = (p1.v[AV] - p0.v[AV]) / h, dt = (p1.v[AT] - p0.v[AT]) / h;
    double sx[NA] = {};
    sx[AU] = du;
    sx[AS] = ds;
    const Attr step_x = to_step(sx);
    double v[NA];
    for (int k = 0; k < NA; ++k) v[k] = p1.v[k];
    const double ox = (double)xa - (double)p0.x / 16.0;
    v[AU] = p0.v[AU] + du * ox;
    v[AS] = p0.v[AS] + ds * ox;
    // The whole blocks inside it at once (a line's colour and Z do not
    // depend on the line), the rest line by line.
    s64 bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    if (d.blend_fills && g_blend_fill_on) {
        // Drawn as the colour it blends to, unblended (the span's plain path
        // writes the same bytes as its blend would).
        const Attr a = to_attr(v);
        const u32 cs[4] = {c8(a.r), c8(a.g), c8(a.b), c8(a.a)};
        u32 col;
        if (blend_fixed(d, cs, col)) {
            Draw plain = d;
            plain.abe = false;
            plain.blend_fills = false;
            plain.fills = true;
            plain.key = d.key & ~K_BLEND;
            WV q0 = p0, q1 = p1;
            q1.v[AR] = (double)(col & 0xff), q1.v[AG] = (double)((col >> 8) & 0xff), q1.v[AB] = (double)((col >> 16) & 0xff);
            draw_sprite(plain, SPANS[plain.key], q0, q1, band);
            return;
        }
    }
    if (d.fills) {
        bx0 = (xa + 7) >> 3, bx1 = xb >> 3, by0 = (ya + 7) >> 3, by1 = yb >> 3;
        if (bx0 < bx1 && by0 < by1) {
            const Attr a = to_attr(v);
            const u32 col = c8(a.r) | c8(a.g) << 8 | c8(a.b) << 16 | (c8(a.a) | (d.fba ? 0x80u : 0u)) << 24;
            const u32 z = a.z <= 0 ? 0u : (a.z >> 16) >= (s64)d.zmax ? d.zmax : (u32)(a.z >> 16);
            fill_blocks(d, bx0, bx1, by0, by1, col, z, band);
        } else {
            by0 = by1 = 0;
        }
    }
    // Only V and T change from line to line (to_attr converts each on its own).
    Attr at = to_attr(v);
    SpanLine lines[SPAN_LINES];
    int n = 0;
    auto add = [&](s64 y, s64 x0, s64 x1) {
        lines[n++] = SpanLine{(int)y, (int)x0, (int)x1, at};
        if (n == SPAN_LINES) fn(d, lines, n, step_x), n = 0;
    };
    for (s64 y = band.first(ya); y < yb; y = band.next(y)) {
        const double oy = (double)y - (double)p0.y / 16.0;
        v[AV] = p0.v[AV] + dv * oy;
        v[AT] = p0.v[AT] + dt * oy;
        at.v = fx32(v[AV]);
        at.t = (float)v[AT];
        if ((y >> 3) >= by0 && (y >> 3) < by1) {
            if (xa < bx0 * 8) add(y, xa, bx0 * 8);
            if (bx1 * 8 < xb) add(y, bx1 * 8, xb);
            continue;
        }
        add(y, xa, xb);
    }
    if (n) fn(d, lines, n, step_x);
}

void draw_line(const Draw& d, SpanFn fn, WV p0, WV p1, const Band& band) {
    const s64 ddx = p1.x - p0.x, ddy = p1.y - p0.y;
    const bool xmajor = std::llabs(ddx) >= std::llabs(ddy);
    if ((xmajor ? ddx : ddy) < 0) std::swap(p0, p1);
    const s64 a0 = xmajor ? p0.x : p0.y, a1 = xmajor ? p1.x : p1.y;
    const s64 b0 = xmajor ? p0.y : p0.x, b1 = xmajor ? p1.y : p1.x;
    if (a0 == a1) return;
    const Attr zero{};
    // Major axis: the pixels whose centre lies in [start, end); minor axis:
    // the nearest pixel.
    for (s64 m = ceil_div(a0, 16); m < ceil_div(a1, 16); ++m) {
        const double t = (double)(m * 16 - a0) / (double)(a1 - a0);
        const s64 n = (s64)std::floor(((double)b0 + t * (double)(b1 - b0) + 8.0) / 16.0);
        const s64 x = xmajor ? m : n, y = xmajor ? n : m;
        if (x < d.sx0 || x > d.sx1 || y < d.sy0 || y > d.sy1 || !band.owns(y)) continue;
        double v[NA];
        for (int k = 0; k < NA; ++k) v[k] = p0.v[k] + t * (p1.v[k] - p0.v[k]);
        const SpanLine one{(int)y, (int)x, (int)x + 1, to_attr(v)};
        fn(d, &one, 1, zero);
    }
}

void draw_point(const Draw& d, SpanFn fn, const WV& p, const Band& band) {
    const s64 x = ceil_div(p.x, 16), y = ceil_div(p.y, 16);
    if (x < d.sx0 || x > d.sx1 || y < d.sy0 || y > d.sy1 || !band.owns(y)) return;
    const Attr zero{};
    const SpanLine one{(int)y, (int)x, (int)x + 1, to_attr(p.v)};
    fn(d, &one, 1, zero);
}

}  // namespace

void raster_draw(const Draw& d, const Prim& p, const Band& band) {
    const SpanFn fn = SPANS[d.key];
    switch (p.type) {
    case 0: draw_point(d, fn, p.v[0], band); break;
    case 1: case 2: draw_line(d, fn, p.v[0], p.v[1], band); break;
    case 3: case 4: case 5: draw_triangle(d, fn, p.v[0], p.v[1], p.v[2], band); break;
    case 6: draw_sprite(d, fn, p.v[0], p.v[1], band); break;
    default: break;
    }
}

void raster_draw_queued(const Draw& d, const QPrim& q, const Band& band) {
    const u32 type = q.type;
    const int nv = prim_verts(type);
    // Most of a battle's triangles lie in one band of lines: the other
    // threads see from Y alone that they draw none of it (the same lines
    // draw_triangle and draw_sprite find).
    if (band.count > 1 && type >= 3 && type <= 6) {
        s64 y0 = q.v[0].y, y1 = y0;
        for (int i = 1; i < nv; ++i) y0 = std::min<s64>(y0, q.v[i].y), y1 = std::max<s64>(y1, q.v[i].y);
        const s64 ya = std::max<s64>(ceil_div(y0, 16), d.sy0);
        const s64 yb = type == 6 ? std::min<s64>(ceil_div(y1, 16), (s64)d.sy1 + 1) - 1
                                 : std::min<s64>(ceil_div(y1, 16) - 1, d.sy1);
        if (!band.any(ya, yb)) return;
    }
    Prim p;
    p.type = q.type;
    for (int i = 0; i < nv; ++i) widen(p.v[i], q.v[i]);
    raster_draw(d, p, band);
}

void draw_kick(const Vtx* v, int n) {
    // The registers are decoded again only after one of them changed.
    static Draw d;
    static bool ok = false;
    static u32 gen = 0, gen_attrs = 0;
    const u32 attrs = prim_attrs();
    if (gen != g.state_gen || gen == 0 || attrs != gen_attrs) {
        if (attrs != gen_attrs || g.state_gen == 0) ++g.state_gen;
        gen = g.state_gen;
        gen_attrs = attrs;
        ok = setup(d, attrs, d.key);
    }
    if (!ok) return;
    const int ctx = (attrs >> 9) & 1;
    const u64 off = g.reg[GS_XYOFFSET_1 + ctx];
    const s32 ofx = (s32)bits(off, 0, 16), ofy = (s32)bits(off, 32, 16);
    const bool iip = attrs & 0x08;
    const Vtx& last = v[n - 1];  // flat shading takes the last vertex's colour
    const u32 type = (u32)bits(g.reg[GS_PRIM], 0, 3);
    QPrim& p = raster_prim(d, gen, type);  // written where it is drawn from: no copy
    p.type = (u8)type;
    const __m128i offv = _mm_setr_epi32(ofx, ofy, 0, 0);
    if (type == 6) {
        queue_vertex(p.v[0], v[0], v[1], offv);
        queue_vertex(p.v[1], v[1], v[1], offv);
    } else {
        const int nv = std::min(n, prim_verts(type));  // the record has room for these
        for (int i = 0; i < nv; ++i) queue_vertex(p.v[i], v[i], iip ? v[i] : last, offv);
    }
    raster_submit(d, gen);
}

}  // namespace gsi
