// The rasteriser's per-primitive state: registers decoded once per primitive
// into what the pixel loops read.
#pragma once
#include <emmintrin.h>

#include "platform/gs_local.h"

namespace gsi {

// The texture formats the pixel loop samples inline, with a fixed level and
// filter (nearest or bilinear); the rest goes through tex_sample.
enum TexMode : u32 { TM_NONE, TM_T8, TM_T4, TM_C32, TM_C16, TM_GENERIC, TM_COUNT };

// Interpolated values at one pixel. Colours, fog and UV texel coordinates are
// 16.16 fixed; Z is 48.16; S, T and Q stay float for the per-pixel divide.
struct Attr {
    s32 r, g, b, a, f, u, v;
    s64 z;
    float s, t, q;
};

// One mip level: where it lives and how its coordinates wrap
// (u' = clamp((u & and) | or, lo, hi) covers all four wrap modes).
struct TexLevel {
    u32 base, ppr;
    s32 uand, uor, ulo, uhi;
    s32 vand, vor, vlo, vhi;
};

struct Tex {
    u32 psm;
    const u16* tab;
    u8 pws, phs, bits;
    u16 pwm, phm;
    TexLevel lvl[7];
    int mxl;
    bool fst;
    float wf, hf;  // 2^TW, 2^TH
    u32 tfx;
    bool tcc;
    bool aem;
    u32 ta0, ta1;
    const u32* pal;  // RGBA8888 palette for the indexed formats
    u32 pal_id;      // which decoding of the palette
    // Filtering: with lod_const the level and filter are fixed per primitive.
    bool lod_const;
    int level;
    bool linear;
    u32 mmag, mmin, lcm, l;
    float k;
};

struct Draw {
    // frame buffer
    u32 fpsm;
    const u16* ftab;
    u8 fpws, fphs, fbits;
    u16 fpwm, fphm;
    u32 fbp, fppr;
    u32 fmask;        // native bits not written (FBMSK, and byte 3 of 24-bit)
    u32 famask;       // native alpha bits (cleared by AFAIL RGB_ONLY)
    bool f16, f24;
    // Z buffer
    u32 zpsm;
    const u16* ztab;
    u8 zpws, zphs;
    u16 zpwm, zphm;
    u32 zbp, zppr, zmax;
    u32 ztst;
    bool zwrite;
    bool zb;  // depth read or written
    // scissor (inclusive)
    int sx0, sx1, sy0, sy1;
    u32 scanmsk;  // 2: even lines not drawn, 3: odd lines not drawn
    // tests
    bool ate;
    u32 atst, aref, afail;
    u32 at_lo, at_len;  // the alpha test passes when (A - at_lo) < at_len, inverted by at_inv
    bool at_inv;
    u32 fail_fm;        // on a failed alpha test: bits added to the frame mask,
    bool fail_noz;      // whether Z is left alone
    bool date, datm;
    // colour output
    bool abe;
    u8 ba, bb, bc, bd;
    u32 fix;
    bool pabe, colclamp, fba, dthe;
    s8 dimx[4][4];
    bool fge;
    s32 fogr, fogg, fogb;
    bool tme;
    Tex tex;
    bool tex_in_buffers;  // the texture may lie in the frame or Z buffer
    bool pairs;           // frame and Z buffer apart, neither wrapping: two pixels at a time
    bool fills;           // a sprite is one colour (and one Z) per 8 x 8 block: whole blocks at a time
    bool blend_fills;     // as fills, but blended: a sprite whose blend leaves no trace of the frame
    u32 key;              // the span variant
};

// ---- pages of local memory and their versions (gs_queue.cpp) -----------------

constexpr u32 PAGES = GS_LOCAL_SIZE / 8192;

struct PageSet {
    u64 w[PAGES / 64] = {};
    void add(u32 p) { p %= PAGES, w[p >> 6] |= 1ull << (p & 63); }
    bool has(u32 p) const { return (w[p >> 6] >> (p & 63)) & 1; }
    bool meets(const PageSet& o) const {
        for (u32 i = 0; i < PAGES / 64; ++i)
            if (w[i] & o.w[i]) return true;
        return false;
    }
    bool any() const {
        u64 a = 0;
        for (u32 i = 0; i < PAGES / 64; ++i) a |= w[i];
        return a != 0;
    }
    void clear() { __builtin_memset(w, 0, sizeof w); }
    void unite(const PageSet& o) {
        for (u32 i = 0; i < PAGES / 64; ++i) w[i] |= o.w[i];
    }
};

// The pages of the rectangle [x0, x1] x [y0, y1] of a buffer whose rows of
// pages start at base (in the layout's units) and hold ppr pages.
void rect_pages(PageSet& s, const Layout& l, u32 base, u32 ppr, u32 x0, u32 x1, u32 y0, u32 y1);
// The texel range a wrap mode can give.
void wrap_range(s32 a, s32 o, s32 lo, s32 hi, u32& min, u32& max);

// Every write to a page of local memory moves the page's version on, so that
// texels decoded from it (the drawing threads' texel caches) know when they
// are stale. Transfers, local copies, the pixel writes and resets move them
// as they write; drawing moves the pages of its frame and Z buffer when a
// state is taken up (raster_settle_pages below). A thread reads the versions
// only for pages no other thread writes at the time (the queue's barriers).
extern u32 g_page_ver[PAGES];
inline void page_written(u32 page) {
    u32& v = g_page_ver[page % PAGES];
    __atomic_store_n(&v, __atomic_load_n(&v, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
}
inline u32 page_version(u32 page) { return __atomic_load_n(&g_page_ver[page % PAGES], __ATOMIC_RELAXED); }
void pages_written(const PageSet& s);
void pages_written_all();
// Drawn pages the calling thread has still to move on before it looks at
// versions: the caller, drawing itself, keeps them pending until then.
extern bool g_drawn_pending;
void raster_settle_pages_now();
inline void raster_settle_pages() {
    if (g_drawn_pending) raster_settle_pages_now();
}

// The drawing threads keep the 4- and 8-bit textures models sample decoded
// (gs_draw.cpp); false samples local memory directly (a test's reference).
extern bool g_tex_cache_on;
// The full-screen copy's texels moved straight from the texture's pages to
// the frame's where both are laid out alike, and a fixed line's bilinear
// columns of a 32-bit texture read two at a time (gs_draw.cpp); false takes
// the general path (a test's reference).
extern bool g_span_fast_on;
// A blended one-colour sprite whose every channel comes out the same over any
// frame colour (colour clamped to 0 or 255, or alpha 128) is filled as that
// colour unblended (gs_draw.cpp); false blends it pixel by pixel (a test's
// reference).
extern bool g_blend_fill_on;
// An untextured line of one colour takes the alpha test's outcome once for
// the line (gs_draw.cpp); false tests each pixel (a test's reference).
extern bool g_line_alpha_on;
// A triangle of one colour converts its colour once, not line by line, an
// untextured line of one colour whose fog is the same at both ends is
// fogged once, and one whose fog changes is fogged four pixels at a time
// (gs_draw.cpp); false works them out per line and two pixels at a time (a
// test's reference).
extern bool g_flat_lines_on;
// A triangle's lines are worked out by a loop made for its kind of colour
// and the attributes its span reads, for the common states (gs_draw.cpp);
// false: the one loop that asks the triangle (a test's reference).
extern bool g_tri_lines_on;
// A textured chunk of a line drawn two pixels at a time has the pixels the
// depth test fails at its ends left out before their colours are worked out
// (gs_draw.cpp); false works out every pixel's colour first (a test's
// reference).
extern bool g_depth_first_on;
// A chunk of a line drawn two pixels at a time whose colours all pass the
// alpha test is drawn without the test per pixel (gs_draw.cpp); false tests
// each pixel (a test's reference).
extern bool g_chunk_alpha_on;
// A chunk of a model's line (as g_depth_first_on) with a 32-bit Z buffer has
// the depth test of all its pixels taken up front, four at a time, and is
// drawn without the test per pixel when every pixel between its first and
// last drawn passes (gs_draw.cpp); false tests one pixel at a time from each
// end (a test's reference).
extern bool g_chunk_depth_on;
// The models' 4-bit texels and the fixed rows of 32-bit textures are
// sampled by loops built for AVX2 (the same bytes as the SSE2 ones); true
// where the processor has AVX2 (gs_draw.cpp). A test sets it to compare
// both; it is never set where avx2_supported() is false.
extern bool g_avx2_on;
bool avx2_supported();

// ---- primitives and the drawing threads (gs_queue.cpp) ------------------------

enum { AR, AG, AB, AA, AF, AU, AV, AZ, AS, AT, AQ, NA };

struct WV {  // a vertex in window subpixels with its attributes
    s64 x, y;
    double v[NA];
};

// A primitive as drawn: its type and window vertices (a sprite's colour,
// fog, Z and Q are already those of its second vertex).
struct Prim {
    u8 type;
    WV v[3];
};

// A primitive as queued for the drawing threads: the kicked vertices in the
// registers' layout, X and Y already in window subpixels (16-bit X and Y
// less the 16-bit XYOFFSET fit 32 bits), 40 bytes a vertex against a WV's
// 104, so that a triangle's record is 144 bytes instead of 336 (fewer cache
// lines written by the caller and read by every worker). Colour is the one
// the vertex is drawn with (the last vertex's when flat, a sprite's second).
// Queued, it holds only the vertices its type draws (prim_verts); the
// thread that draws it widens it into a Prim (raster_draw_queued).
using QV = Vtx;
struct QPrim {
    u8 type;
    QV v[3];
};
inline int prim_verts(u32 type) { return type == 0 ? 1 : type <= 2 || type == 6 ? 2 : 3; }

// The scanlines one drawing thread owns: bands of 2^shift lines dealt out in
// turn to `count` threads. With count 1 every line. Bands of 32 lines are the
// page rows of 32-bit frame and Z buffers (pages of 64 x 32 pixels): every
// such page has one owner. Bands of 8 lines dealt one page's 256-byte blocks
// to up to four threads, and the same clears, copies and models cost the
// workers several times what they cost one thread (docs/performance.md).
struct Band {
    int shift = 5, count = 1, id = 0;
    bool owns(s64 y) const { return count == 1 || ((y >> shift) % count) == id; }
    s64 first(s64 y) const {  // the first owned line from y on (y >= 0)
        if (count == 1) return y;
        const s64 b = y >> shift, r = ((id - b) % count + count) % count;
        return r == 0 ? y : (b + r) << shift;
    }
    s64 next(s64 y) const {  // the owned line after y
        ++y;
        if (count == 1 || (y & ((1 << shift) - 1)) != 0) return y;
        return y + ((s64)(count - 1) << shift);
    }
    bool any(s64 a, s64 b) const { return a <= b && first(a) <= b; }
};

// Draws the lines of p that band owns.
void raster_draw(const Draw& d, const Prim& p, const Band& band);
// The same for a queued primitive, widened first (not at all when band owns
// none of its lines).
void raster_draw_queued(const Draw& d, const QPrim& q, const Band& band);
// A kicked primitive is built where it is drawn from: raster_prim() gives
// the room for one of the type with the state it was decoded under (gen
// changes with the state), in the queue when the threads draw it, else the
// caller's own; the caller fills in the type and prim_verts(type) vertices,
// then raster_submit() (same d and gen) queues it or draws it at once.
QPrim& raster_prim(const Draw& d, u32 gen, u32 type);
void raster_submit(const Draw& d, u32 gen);
// Before local memory is read outside the drawing (or written, with write
// set): waits for the queued work that writes (or reads) the pages of the
// rectangle of a buffer (in pixels, inclusive). raster_sync() waits for all.
void raster_sync_rect(u32 psm, u32 bp, u32 bw, u32 x0, u32 x1, u32 y0, u32 y1, bool write);
void raster_sync();
// The n units of format cpsm at byte addresses addr, when the small uploads
// still queued (written by no queued work since) hold them all: true with
// vals filled, without waiting. False: read local memory after
// raster_sync_rect.
bool raster_read_kept(u32 cpsm, const u32* addr, u32 n, u32* vals);
u64 raster_kept_epoch();  // moves on whenever what raster_read_kept could read changes
// Host-to-local transfers and local copies: with threads they join the queue
// (applied by one worker when all have drawn what came before, while the
// caller goes on). raster_transfer_word() is false when the caller writes
// the word itself.
void raster_transfer_begin(const Xfer& x);
bool raster_transfer_word(u64 word);
bool raster_transfer_staged();  // raster_transfer_word() would take the words
void raster_transfer_end();
void raster_local_copy(u64 bitbltbuf, u64 trxpos, u64 trxreg);

// Texture unit (gs_tex.cpp).
bool tex_setup(Tex& t, int ctx, bool fst);   // false: nothing can be sampled
TexMode tex_mode(const Tex& t);               // the inline path that samples t
u32 tex_sample(const Tex& t, const Attr& a);  // RGBA8888
// A zero or NaN Q divides as a tiny one: no divide by zero.
__attribute__((always_inline)) inline float tex_q(float q) { return q == 0.0f || q != q ? 1.0f / 65536.0f : q; }
// A coordinate in 16.16 texels, saturated as the hardware's fixed point is.
__attribute__((always_inline)) inline s32 tex_fix(float c) {
    constexpr float lim = 1073741824.0f;
    return c >= lim ? (s32)lim : c <= -lim ? -(s32)lim : c == c ? (s32)c : 0;
}
// Texture coordinates of a pixel in 16.16 texels of level 0.
__attribute__((always_inline)) inline void tex_coords(const Tex& t, const Attr& a, s32& uf, s32& vf) {
    if (t.fst) {
        uf = a.u;
        vf = a.v;
        return;
    }
    const float q = tex_q(a.q);
    uf = tex_fix(a.s / q * t.wf * 65536.0f);
    vf = tex_fix(a.t / q * t.hf * 65536.0f);
}

inline s32 wrap(s32 c, s32 a, s32 o, s32 lo, s32 hi) {
    c = (c & a) | o;
    return c < lo ? lo : c > hi ? hi : c;
}

// 16-bit texel to RGBA8888 through TEXA.
inline u32 expand16(u32 c, bool aem, u32 ta0, u32 ta1) {
    const u32 rgb = c16_to_32(c) & 0xffffff;
    const u32 a = (c & 0x8000) ? ta1 : (aem && (c & 0x7fff) == 0) ? 0 : ta0;
    return rgb | a << 24;
}

// The page shape of the formats the pixel loop samples inline.

template <u32 TM>
struct TexShape {
    static constexpr u32 pws = TM == TM_T8 || TM == TM_T4 ? 7 : 6;
    static constexpr u32 phs = TM == TM_T4 ? 7 : TM == TM_C32 ? 5 : 6;
    static constexpr u32 pwm = (1u << pws) - 1, phm = (1u << phs) - 1;
    static constexpr u32 page_shift = TM == TM_T4 ? 14 : 13;
};

// One line of a level: the part of a texel's address that depends on v.
struct TexRow {
    u32 base;
    const u16* tab;
};
template <u32 TM>
__attribute__((always_inline)) inline TexRow tex_row(const Tex& t, const TexLevel& L, u32 v) {
    using S = TexShape<TM>;
    return {L.base + (((v >> S::phs) * L.ppr) << S::page_shift), t.tab + ((v & S::phm) << S::pws)};
}
// The texel at column u of a row, as RGBA8888.
template <u32 TM>
__attribute__((always_inline)) inline u32 tex_read(const Tex& t, const TexRow& row, u32 u) {
    using S = TexShape<TM>;
    const u32 a = row.base + ((u >> S::pws) << S::page_shift) + row.tab[u & S::pwm];
    if constexpr (TM == TM_T8) {
        return t.pal[g_mem[a & MEM_MASK]];
    } else if constexpr (TM == TM_T4) {
        const u32 n = a & NIB_MASK;
        return t.pal[(g_mem[(n >> 1) & MEM_MASK] >> ((n & 1) * 4)) & 0xf];
    } else if constexpr (TM == TM_C32) {
        return ld32(a);
    } else {
        return expand16(ld16(a), t.aem, t.ta0, t.ta1);
    }
}

// The texels of column u in two rows: lanes 0-3 the first row, 4-7 the second.
template <u32 TM>
__attribute__((always_inline)) inline __m128i tex_column(const Tex& t, const TexRow* rows, u32 u) {
    return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, (int)tex_read<TM>(t, rows[1], u), (int)tex_read<TM>(t, rows[0], u)),
                             _mm_setzero_si128());
}

// a + ((b - a)·f >> 8) per 16-bit lane, f in 0..255 (as f·2 in fx2):
// (b - a)·128 fits a lane, and its high product with f·2 is the shifted product.
__attribute__((always_inline)) inline __m128i lerp16(__m128i a, __m128i b, __m128i fx2) {
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), fx2));
}

// The texel colour of a pixel at a fixed level, nearest or bilinear, as four
// 16-bit lanes (R, G, B, A). vrow0/vrow1: rows already known for the line
// (sprites, whose v does not change along a line), or null.
template <u32 TM>
__attribute__((always_inline)) inline __m128i tex_fetch(const Tex& t, const TexLevel& L, s32 uf, s32 vf,
                                                       const TexRow* fixed) {
    const __m128i zero = _mm_setzero_si128();
    uf >>= t.level;
    vf >>= t.level;
    if (!t.linear) {
        const u32 u = (u32)wrap(uf >> 16, L.uand, L.uor, L.ulo, L.uhi);
        const TexRow row = fixed ? fixed[0] : tex_row<TM>(t, L, (u32)wrap(vf >> 16, L.vand, L.vor, L.vlo, L.vhi));
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)tex_read<TM>(t, row, u)), zero);
    }
    // Bilinear: texel centres sit half a texel in.
    uf -= 0x8000;
    vf -= 0x8000;
    const s32 u0 = uf >> 16, v0 = vf >> 16;
    const u32 fu = ((u32)uf >> 8) & 0xff, fv = ((u32)vf >> 8) & 0xff;
    const u32 ua = (u32)wrap(u0, L.uand, L.uor, L.ulo, L.uhi), ub = (u32)wrap(u0 + 1, L.uand, L.uor, L.ulo, L.uhi);
    TexRow ra, rb;
    if (fixed) {
        ra = fixed[0];
        rb = fixed[1];
    } else {
        ra = tex_row<TM>(t, L, (u32)wrap(v0, L.vand, L.vor, L.vlo, L.vhi));
        rb = tex_row<TM>(t, L, (u32)wrap(v0 + 1, L.vand, L.vor, L.vlo, L.vhi));
    }
    // Lanes 0-3 the upper row, 4-7 the lower one.
    const __m128i left = _mm_unpacklo_epi8(
        _mm_set_epi32(0, 0, (int)tex_read<TM>(t, rb, ua), (int)tex_read<TM>(t, ra, ua)), zero);
    const __m128i right = _mm_unpacklo_epi8(
        _mm_set_epi32(0, 0, (int)tex_read<TM>(t, rb, ub), (int)tex_read<TM>(t, ra, ub)), zero);
    const __m128i rows = lerp16(left, right, _mm_set1_epi16((short)(fu * 2)));
    return lerp16(rows, _mm_srli_si128(rows, 8), _mm_set1_epi16((short)(fv * 2)));
}

}  // namespace gsi
