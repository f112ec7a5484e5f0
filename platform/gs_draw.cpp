// GS rasteriser: points, lines, triangles and sprites, and the pixel
// pipeline behind them (texture function, fog, alpha/destination-alpha/depth
// tests, blending, dither, clamp, masks). The pixel loop is a template
// specialised on the state that costs the most (texture format, blending,
// depth, the rarer features, a 32-bit frame); one span call per line.
#include <algorithm>
#include <array>
#include <utility>

#include <emmintrin.h>
#include <cmath>

#include "platform/gs_raster.h"

namespace gsi {

namespace {

inline u32 c8(s32 v) { return v <= 0 ? 0u : v >= (255 << 16) ? 255u : (u32)(v >> 16); }
inline u32 sat8(s32 v) { return v < 0 ? 0u : v > 255 ? 255u : (u32)v; }

// Step only what the variant reads: colour unless flat, texture coordinates
// with a texture, Z with a depth buffer, fog on the rare path.
template <bool TEX, bool ZB, bool RARE>
__attribute__((always_inline)) inline void step(Attr& a, const Attr& d, bool flat) {
    if (!flat) {
        a.r += d.r;
        a.g += d.g;
        a.b += d.b;
        a.a += d.a;
    }
    if (RARE) a.f += d.f;
    if (TEX) {
        a.u += d.u;
        a.v += d.v;
        a.s += d.s;
        a.t += d.t;
        a.q += d.q;
    }
    if (ZB) a.z += d.z;
}

__attribute__((always_inline)) inline void tex_function(const Tex& t, u32 tc, u32& r, u32& g, u32& b, u32& a) {
    const u32 tr = tc & 0xff, tg = (tc >> 8) & 0xff, tb = (tc >> 16) & 0xff, ta = tc >> 24;
    switch (t.tfx) {
    case 0:  // MODULATE
        r = std::min((tr * r) >> 7, 255u);
        g = std::min((tg * g) >> 7, 255u);
        b = std::min((tb * b) >> 7, 255u);
        if (t.tcc) a = std::min((ta * a) >> 7, 255u);
        break;
    case 1:  // DECAL
        r = tr;
        g = tg;
        b = tb;
        if (t.tcc) a = ta;
        break;
    default:  // HIGHLIGHT, HIGHLIGHT2
        r = std::min(((tr * r) >> 7) + a, 255u);
        g = std::min(((tg * g) >> 7) + a, 255u);
        b = std::min(((tb * b) >> 7) + a, 255u);
        if (t.tcc) a = t.tfx == 2 ? std::min(ta + a, 255u) : ta;
        break;
    }
}

inline bool alpha_test(u32 atst, u32 a, u32 ref) {
    switch (atst) {
    case 0: return false;
    case 1: return true;
    case 2: return a < ref;
    case 3: return a <= ref;
    case 4: return a == ref;
    case 5: return a >= ref;
    case 6: return a > ref;
    default: return a != ref;
    }
}

inline s32 blend_sel(u32 s, s32 cs, s32 cd) { return s == 0 ? cs : s == 1 ? cd : 0; }

// Every texture function is (T·M >> 7) + K per channel, clamped to 255, with
// M and K taken from the vertex colour: DECAL is M = 128.
inline __m128i tfx_m(const Tex& t, u32 r, u32 g, u32 b, u32 a) {
    const bool decal = t.tfx == 1;
    const u32 mr = decal ? 128 : r, mg = decal ? 128 : g, mb = decal ? 128 : b;
    const u32 ma = !t.tcc ? 0 : t.tfx == 0 ? a : 128;
    return _mm_set_epi16(0, 0, 0, 0, (short)ma, (short)mb, (short)mg, (short)mr);
}
inline __m128i tfx_k(const Tex& t, u32 a) {
    const u32 k = t.tfx >= 2 ? a : 0;
    const u32 ka = !t.tcc ? a : t.tfx == 2 ? a : 0;
    return _mm_set_epi16(0, 0, 0, 0, (short)ka, (short)k, (short)k, (short)k);
}
inline __m128i lane_mask(bool on) { return on ? _mm_set1_epi16(-1) : _mm_setzero_si128(); }

enum : u32 { K_TEX = 1, K_T8 = 2, K_BLEND = 4, K_Z = 8, K_RARE = 16, K_FB32 = 32, K_COUNT = 64 };

template <u32 F>
void span(const Draw& dref, int y, int x0, int x1, Attr a, const Attr& dxref) {
    // Local copies: stores into local memory are byte stores, which could
    // alias the state behind a reference and force reloads every pixel.
    if (dref.scanmsk >= 2 && (u32)(y & 1) == (dref.scanmsk & 1)) return;
    const Draw d = dref;
    const Attr dx = dxref;
    constexpr bool TEX = F & K_TEX, T8 = F & K_T8, BLEND = F & K_BLEND, ZB = F & K_Z, RARE = F & K_RARE,
                   FB32 = F & K_FB32;
    const u32 fpws = FB32 ? 6 : d.fpws, fpwm = FB32 ? 63 : d.fpwm;
    const u16* frow = d.ftab + ((y & d.fphm) << fpws);
    const u32 fbase = d.fbp * 256u + (u32)(y >> d.fphs) * d.fppr * 8192u;
    const u16* zrow = d.ztab + ((y & d.zphm) << d.zpws);
    const u32 zbase = d.zbp * 256u + (u32)(y >> d.zphs) * d.zppr * 8192u;
    const u32 full = (!FB32 && d.f16) ? 0xffffu : 0xffffffffu;
    // SSE constants for the common path.
    const __m128i zero = _mm_setzero_si128(), v255 = _mm_set1_epi16(255);
    const __m128i rgb_lanes = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    const __m128i ad80 = _mm_set_epi16(0, 0, 0, 0, 0x80, 0, 0, 0);
    const __m128i bas = lane_mask(d.ba == 0), bad = lane_mask(d.ba == 1);
    const __m128i bbs = lane_mask(d.bb == 0), bbd = lane_mask(d.bb == 1);
    const __m128i bds = lane_mask(d.bd == 0), bdd = lane_mask(d.bd == 1);
    const __m128i bcs = lane_mask(d.bc == 0), bcd = lane_mask(d.bc == 1);
    const __m128i bfix = d.bc >= 2 ? _mm_set1_epi16((short)d.fix) : zero;
    const bool flat = dx.r == 0 && dx.g == 0 && dx.b == 0 && dx.a == 0;
    u32 cr = c8(a.r), cg = c8(a.g), cb = c8(a.b), ca = c8(a.a);
    __m128i vc = _mm_set_epi16(0, 0, 0, 0, (short)ca, (short)cb, (short)cg, (short)cr);
    __m128i vm = zero, vk = zero;
    // A PSMT8 line whose V does not change (sprites): the texture row is fixed.
    const TexLevel& L0 = d.tex.lvl[0];
    const bool vconst = T8 && d.tex.fst && dx.v == 0;
    u32 tbase = 0;
    const u16* trow = d.tex.tab;
    if (vconst) {
        const u32 v = (u32)wrap(a.v >> 16, L0.vand, L0.vor, L0.vlo, L0.vhi);
        tbase = L0.base + (((v >> 6) * L0.ppr) << 13);
        trow = d.tex.tab + ((v & 63) << 7);
    }
    if constexpr (TEX) {
        vm = tfx_m(d.tex, cr, cg, cb, ca);
        vk = tfx_k(d.tex, ca);
    }
    for (int x = x0; x < x1; ++x, step<TEX, ZB, RARE>(a, dx, flat)) {
        if constexpr (!RARE) {
            // The common path: colour in SSE lanes (R, G, B, A as 16-bit).
            if (!flat) {
                cr = c8(a.r), cg = c8(a.g), cb = c8(a.b), ca = c8(a.a);
                if constexpr (TEX) {
                    vm = tfx_m(d.tex, cr, cg, cb, ca);
                    vk = tfx_k(d.tex, ca);
                } else {
                    vc = _mm_set_epi16(0, 0, 0, 0, (short)ca, (short)cb, (short)cg, (short)cr);
                }
            }
            __m128i c = vc;
            if constexpr (TEX) {
                u32 tc;
                if constexpr (T8) {
                    if (vconst) {
                        const u32 u = (u32)wrap(a.u >> 16, L0.uand, L0.uor, L0.ulo, L0.uhi);
                        tc = d.tex.pal[g_mem[(tbase + ((u >> 7) << 13) + trow[u & 127]) & MEM_MASK]];
                    } else {
                        tc = tex_fetch_t8(d.tex, a);
                    }
                } else {
                    tc = tex_sample(d.tex, a);
                }
                const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)tc), zero);
                c = _mm_min_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(t, vm), 7), vk), v255);
            }
            u32 za = 0, z = 0;
            if constexpr (ZB) {
                za = (zbase + ((u32)(x >> d.zpws) << 13) + zrow[x & d.zpwm]) & MEM_MASK;
                z = a.z <= 0 ? 0u : (a.z >> 16) >= (s64)d.zmax ? d.zmax : (u32)(a.z >> 16);
                if (d.ztst >= 2) {
                    const u32 zd = d.zmax == 0xffff ? ld16(za) : ld32(za) & d.zmax;
                    if (d.ztst == 2 ? z < zd : z <= zd) continue;
                }
            }
            const u32 fa = (fbase + ((u32)(x >> fpws) << 13) + frow[x & fpwm]) & MEM_MASK;
            const u32 fm = d.fmask;
            const bool need_dst = BLEND || fm != 0;
            const u32 dst = need_dst ? ((FB32 || !d.f16) ? ld32(fa) : ld16(fa)) : 0u;
            if constexpr (BLEND) {
                const u32 dc = (FB32 || !d.f16) ? dst : c16_to_32(dst);
                __m128i dd = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)dc), zero);
                if (!FB32 && d.f24) dd = _mm_or_si128(_mm_and_si128(dd, rgb_lanes), ad80);
                const __m128i A = _mm_or_si128(_mm_and_si128(c, bas), _mm_and_si128(dd, bad));
                const __m128i B = _mm_or_si128(_mm_and_si128(c, bbs), _mm_and_si128(dd, bbd));
                const __m128i D = _mm_or_si128(_mm_and_si128(c, bds), _mm_and_si128(dd, bdd));
                const __m128i cv = _mm_or_si128(
                    _mm_or_si128(_mm_and_si128(_mm_shufflelo_epi16(c, 0xff), bcs), _mm_and_si128(_mm_shufflelo_epi16(dd, 0xff), bcd)),
                    bfix);
                const __m128i diff = _mm_sub_epi16(A, B);
                const __m128i lo = _mm_mullo_epi16(diff, cv), hi = _mm_mulhi_epi16(diff, cv);
                const __m128i p = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 7);
                const __m128i out = _mm_add_epi16(_mm_packs_epi32(p, p), D);
                c = _mm_or_si128(_mm_and_si128(out, rgb_lanes), _mm_andnot_si128(rgb_lanes, c));
            }
            u32 col = (u32)_mm_cvtsi128_si32(_mm_packus_epi16(c, c));
            if (fm != full) {
                if (!FB32 && d.f16) {
                    col = c32_to_16(col);
                    st16(fa, fm ? (dst & fm) | (col & ~fm) : col);
                } else {
                    st32(fa, fm ? (dst & fm) | (col & ~fm) : col);
                }
            }
            if constexpr (ZB) {
                if (d.zwrite) {
                    if (d.zmax == 0xffff) st16(za, z);
                    else if (d.zmax == 0xffffff) st32(za, (ld32(za) & 0xff000000u) | z);
                    else st32(za, z);
                }
            }
            continue;
        }
        cr = c8(a.r), cg = c8(a.g), cb = c8(a.b), ca = c8(a.a);
        if constexpr (TEX) {
            const u32 tc = T8 ? tex_fetch_t8(d.tex, a) : tex_sample(d.tex, a);
            tex_function(d.tex, tc, cr, cg, cb, ca);
        }
        if constexpr (RARE) {
            if (d.fge) {
                const s32 f = (s32)c8(a.f);
                cr = (u32)(d.fogr + ((((s32)cr - d.fogr) * f) >> 8));
                cg = (u32)(d.fogg + ((((s32)cg - d.fogg) * f) >> 8));
                cb = (u32)(d.fogb + ((((s32)cb - d.fogb) * f) >> 8));
            }
        }
        u32 fm = d.fmask;
        bool zw = ZB && d.zwrite;
        if constexpr (RARE) {
            if (d.ate && !alpha_test(d.atst, ca, d.aref)) {
                switch (d.afail) {
                case 0: continue;                      // KEEP
                case 1: zw = false; break;             // FB_ONLY
                case 2: fm = 0xffffffffu; break;       // ZB_ONLY
                default: fm |= d.famask; zw = false;   // RGB_ONLY
                }
            }
        }
        u32 za = 0, z = 0;
        if constexpr (ZB) {
            za = (zbase + ((u32)(x >> d.zpws) << 13) + zrow[x & d.zpwm]) & MEM_MASK;
            z = a.z <= 0 ? 0u : (a.z >> 16) >= (s64)d.zmax ? d.zmax : (u32)(a.z >> 16);
            if (d.ztst >= 2) {
                const u32 zd = d.zmax == 0xffff ? ld16(za) : ld32(za) & d.zmax;
                if (d.ztst == 2 ? z < zd : z <= zd) continue;
            }
        }
        const u32 fa = (fbase + ((u32)(x >> fpws) << 13) + frow[x & fpwm]) & MEM_MASK;
        const bool need_dst = BLEND || fm != 0 || (RARE && d.date);
        const u32 dst = need_dst ? ((FB32 || !d.f16) ? ld32(fa) : ld16(fa)) : 0u;
        if constexpr (RARE) {
            if (d.date) {
                const bool bit = d.f16 ? (dst & 0x8000) != 0 : (dst >> 31) != 0;
                if (bit != d.datm) continue;
            }
        }
        s32 r = (s32)cr, g = (s32)cg, b = (s32)cb;
        bool clamp = false;
        if constexpr (BLEND) {
            if (!(RARE && d.pabe && !(ca & 0x80))) {
                const u32 dc = (FB32 || !d.f16) ? dst : c16_to_32(dst);
                const s32 dr = dc & 0xff, dg = (dc >> 8) & 0xff, db = (dc >> 16) & 0xff;
                const s32 da = (!FB32 && d.f24) ? 0x80 : (s32)(dc >> 24);
                const s32 cv = d.bc == 0 ? (s32)ca : d.bc == 1 ? da : (s32)d.fix;
                r = (((blend_sel(d.ba, r, dr) - blend_sel(d.bb, r, dr)) * cv) >> 7) + blend_sel(d.bd, r, dr);
                g = (((blend_sel(d.ba, g, dg) - blend_sel(d.bb, g, dg)) * cv) >> 7) + blend_sel(d.bd, g, dg);
                b = (((blend_sel(d.ba, b, db) - blend_sel(d.bb, b, db)) * cv) >> 7) + blend_sel(d.bd, b, db);
                clamp = true;
            }
        }
        u32 oa = ca;
        if constexpr (RARE) {
            if (d.dthe) {
                const s32 dv = d.dimx[y & 3][x & 3];
                r += dv;
                g += dv;
                b += dv;
                clamp = true;
            }
            if (clamp && !d.colclamp) {
                r &= 0xff;
                g &= 0xff;
                b &= 0xff;
                clamp = false;
            }
            if (d.fba) oa |= 0x80;
        }
        if (clamp) {
            r = (s32)sat8(r);
            g = (s32)sat8(g);
            b = (s32)sat8(b);
        }
        u32 c = (u32)r | (u32)g << 8 | (u32)b << 16 | oa << 24;
        if ((fm & full) != full) {
            if (!FB32 && d.f16) {
                c = c32_to_16(c);
                st16(fa, fm ? (dst & fm) | (c & ~fm) : c);
            } else {
                st32(fa, fm ? (dst & fm) | (c & ~fm) : c);
            }
        }
        if constexpr (ZB) {
            if (zw) {
                if (d.zmax == 0xffff) st16(za, z);
                else if (d.zmax == 0xffffff) st32(za, (ld32(za) & 0xff000000u) | z);
                else st32(za, z);
            }
        }
    }
}

using SpanFn = void (*)(const Draw&, int, int, int, Attr, const Attr&);

template <u32... I>
constexpr auto make_table(std::integer_sequence<u32, I...>) {
    return std::array<SpanFn, sizeof...(I)>{&span<I>...};
}
const auto SPANS = make_table(std::make_integer_sequence<u32, K_COUNT>{});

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

    const bool rare = d.ate || d.date || d.fge || d.dthe || !d.colclamp || d.fba || d.pabe;
    key = 0;
    if (d.tme) {
        key |= K_TEX;
        if (d.tex.psm == PSMT8 && d.tex.lod_const && d.tex.level == 0 && !d.tex.linear) key |= K_T8;
    }
    if (d.abe) key |= K_BLEND;
    if (zb) key |= K_Z;
    if (rare) key |= K_RARE;
    if (fl.bits == 32 && !d.f24) key |= K_FB32;
    return d.sx0 <= d.sx1 && d.sy0 <= d.sy1;
}

// ---- geometry ---------------------------------------------------------------

enum { AR, AG, AB, AA, AF, AU, AV, AZ, AS, AT, AQ, NA };

struct WV {  // a vertex in window subpixels with its attributes
    s64 x, y;
    double v[NA];
};

inline s32 fx32(double v) {
    if (v != v) return 0;  // NaN from a broken ST/Q
    v = std::floor(v * 65536.0);
    return v >= 2147483647.0 ? 0x7fffffff : v <= -2147483648.0 ? (s32)0x80000000 : (s32)v;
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
    a.z = v[AZ] != v[AZ] ? 0 : (s64)std::floor(std::clamp(v[AZ], -1.0, 4294967296.0) * 65536.0);
    a.s = (float)v[AS];
    a.t = (float)v[AT];
    a.q = (float)v[AQ];
    return a;
}
Attr to_step(const double* v) {
    Attr a;
    a.r = fx32d(v[AR]);
    a.g = fx32d(v[AG]);
    a.b = fx32d(v[AB]);
    a.a = fx32d(v[AA]);
    a.f = fx32d(v[AF]);
    a.u = fx32d(v[AU]);
    a.v = fx32d(v[AV]);
    a.z = v[AZ] != v[AZ] ? 0 : (s64)std::nearbyint(std::clamp(v[AZ], -4294967296.0, 4294967296.0) * 65536.0);
    a.s = (float)v[AS];
    a.t = (float)v[AT];
    a.q = (float)v[AQ];
    return a;
}

// Smallest integer >= n / d, for d > 0.
inline s64 ceil_div(s64 n, s64 d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

WV window_vertex(const Vtx& v, const Vtx& colour, s32 ofx, s32 ofy) {
    WV w;
    w.x = (s64)v.x - ofx;
    w.y = (s64)v.y - ofy;
    w.v[AR] = colour.r;
    w.v[AG] = colour.g;
    w.v[AB] = colour.b;
    w.v[AA] = colour.a;
    w.v[AF] = v.f;
    w.v[AU] = v.u / 16.0;
    w.v[AV] = v.v / 16.0;
    w.v[AZ] = v.z;
    w.v[AS] = v.s;
    w.v[AT] = v.t;
    w.v[AQ] = v.q;
    return w;
}

void draw_triangle(const Draw& d, SpanFn fn, WV p0, WV p1, WV p2) {
    if (p1.y < p0.y) std::swap(p0, p1);
    if (p2.y < p1.y) std::swap(p1, p2);
    if (p1.y < p0.y) std::swap(p0, p1);
    const s64 dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    const s64 cross = dx1 * dy2 - dx2 * dy1;
    if (cross == 0) return;
    double ga[NA], gb[NA];  // per-pixel gradients in x and y
    for (int k = 0; k < NA; ++k) {
        const double a1 = p1.v[k] - p0.v[k], a2 = p2.v[k] - p0.v[k];
        ga[k] = (a1 * (double)dy2 - a2 * (double)dy1) / (double)cross * 16.0;
        gb[k] = (a2 * (double)dx1 - a1 * (double)dx2) / (double)cross * 16.0;
    }
    const Attr step_x = to_step(ga);
    const s64 ya = std::max<s64>(ceil_div(p0.y, 16), d.sy0);
    const s64 yb = std::min<s64>(ceil_div(p2.y, 16) - 1, d.sy1);
    const double fx0 = (double)p0.x / 16.0, fy0 = (double)p0.y / 16.0;
    for (s64 y = ya; y <= yb; ++y) {
        const s64 ys = y * 16;
        const s64 xl = ceil_div(p0.x * dy2 + (ys - p0.y) * dx2, 16 * dy2);
        s64 xs;
        if (ys < p1.y) xs = ceil_div(p0.x * dy1 + (ys - p0.y) * dx1, 16 * dy1);
        else xs = ceil_div(p1.x * (p2.y - p1.y) + (ys - p1.y) * (p2.x - p1.x), 16 * (p2.y - p1.y));
        s64 xa = cross > 0 ? xl : xs, xb = cross > 0 ? xs : xl;  // [xa, xb)
        xa = std::max<s64>(xa, d.sx0);
        xb = std::min<s64>(xb, (s64)d.sx1 + 1);
        if (xa >= xb) continue;
        double v[NA];
        for (int k = 0; k < NA; ++k) v[k] = p0.v[k] + ga[k] * ((double)xa - fx0) + gb[k] * ((double)y - fy0);
        fn(d, (int)y, (int)xa, (int)xb, to_attr(v), step_x);
    }
}

void draw_sprite(const Draw& d, SpanFn fn, WV p0, WV p1) {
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
    if (xa >= xb || ya >= yb) return;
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
    for (s64 y = ya; y < yb; ++y) {
        const double oy = (double)y - (double)p0.y / 16.0;
        v[AV] = p0.v[AV] + dv * oy;
        v[AT] = p0.v[AT] + dt * oy;
        fn(d, (int)y, (int)xa, (int)xb, to_attr(v), step_x);
    }
}

void draw_line(const Draw& d, SpanFn fn, WV p0, WV p1) {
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
        if (x < d.sx0 || x > d.sx1 || y < d.sy0 || y > d.sy1) continue;
        double v[NA];
        for (int k = 0; k < NA; ++k) v[k] = p0.v[k] + t * (p1.v[k] - p0.v[k]);
        fn(d, (int)y, (int)x, (int)x + 1, to_attr(v), zero);
    }
}

void draw_point(const Draw& d, SpanFn fn, const WV& p) {
    const s64 x = ceil_div(p.x, 16), y = ceil_div(p.y, 16);
    if (x < d.sx0 || x > d.sx1 || y < d.sy0 || y > d.sy1) return;
    const Attr zero{};
    fn(d, (int)y, (int)x, (int)x + 1, to_attr(p.v), zero);
}

}  // namespace

void draw_kick(const Vtx* v, int n) {
    const u32 attrs = prim_attrs();
    const u32 type = bits(g.reg[GS_PRIM], 0, 3);
    static Draw d;
    u32 key = 0;
    if (!setup(d, attrs, key)) return;
    const SpanFn fn = SPANS[key];
    const int ctx = (attrs >> 9) & 1;
    const u64 off = g.reg[GS_XYOFFSET_1 + ctx];
    const s32 ofx = (s32)bits(off, 0, 16), ofy = (s32)bits(off, 32, 16);
    const bool iip = attrs & 0x08;
    const Vtx& last = v[n - 1];  // flat shading takes the last vertex's colour
    auto wv = [&](int i) { return window_vertex(v[i], iip ? v[i] : last, ofx, ofy); };
    switch (type) {
    case 0: draw_point(d, fn, wv(0)); break;
    case 1: case 2: draw_line(d, fn, wv(0), wv(1)); break;
    case 3: case 4: case 5: draw_triangle(d, fn, wv(0), wv(1), wv(2)); break;
    case 6: draw_sprite(d, fn, window_vertex(v[0], v[1], ofx, ofy), window_vertex(v[1], v[1], ofx, ofy)); break;
    default: break;
    }
}

}  // namespace gsi
