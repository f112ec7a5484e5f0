// GS texture unit: CLUT loading (CSM1/CSM2 and the CLD conditions), the
// decoded palette, TEXA, wrap modes, mip levels and nearest/bilinear sampling.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gs_raster.h"

namespace gsi {

namespace {

bool cpsm_is_32(u32 cpsm) { return !psm_is_16(cpsm); }

// Entry n of an 8-bit CSM1 CLUT sits at position n with bits 3 and 4 swapped
// (the swap is its own inverse).
u32 csm1_swap(u32 n) { return (n & ~0x18u) | ((n & 8) << 1) | ((n & 16) >> 1); }

// Where each entry of a CSM1 CLUT sits, as a byte offset from the CLUT's
// base block, for every CLUT format code and both sizes. The 16x16 (or 8x2)
// rectangle lies inside the first page, so the offset does not depend on the
// base.
struct ClutOffsets {
    u16 off[16][2][256];  // [cpsm][4-bit][entry]
};
const ClutOffsets& clut_offsets() {
    static const ClutOffsets t = [] {
        ClutOffsets o{};
        for (u32 cpsm = 0; cpsm < 16; ++cpsm) {
            const Layout& l = layout_of(cpsm);
            for (u32 is4 = 0; is4 < 2; ++is4)
                for (u32 k = 0; k < (is4 ? 16u : 256u); ++k) {
                    const u32 p = is4 ? k : csm1_swap(k);
                    const u32 x = p & (is4 ? 7 : 15), y = is4 ? p >> 3 : p >> 4;
                    o.off[cpsm][is4][k] = l.tab[((y & l.ph_mask) << l.pw_shift) | (x & l.pw_mask)];
                }
        }
        return o;
    }();
    return t;
}

// The n entries at byte addresses addr[k], as stored in local memory.
void clut_gather(u32 cpsm, const u32* addr, u32 n, u32* vals) {
    if (psm_is_16(cpsm)) {
        for (u32 k = 0; k < n; ++k) vals[k] = ld16(addr[k]);
    } else {
        const u32 mask = cpsm == PSMCT24 ? 0xffffffu : ~0u;
        for (u32 k = 0; k < n; ++k) vals[k] = ld32(addr[k]) & mask;
    }
}

// dst[i] = src[i] >> shift for i < n; nonzero when a half changed.
u32 clut_put(u16* dst, const u32* src, u32 n, u32 shift) {
    u32 changed = 0;
    for (u32 i = 0; i < n; ++i) {
        const u16 v = (u16)(src[i] >> shift);
        changed |= (u32)(dst[i] ^ v);
        dst[i] = v;
    }
    return changed;
}

// The last CLUT loads read from kept uploads: the same load again with the
// kept pages unchanged reads the same entries (a frame's models switch
// between a few palettes again and again).
struct ClutMemo {
    u64 key = ~0ull, texclut = 0, epoch = 0;
    u32 vals[256];
};
constexpr int CLUT_MEMOS = 4;
ClutMemo g_clut_memo[CLUT_MEMOS];
int g_clut_memo_next = 0;
int g_clut_memo_last = -1;  // the memo the buffer was loaded from last

void clut_load(u64 tex0) {
    const u32 psm = bits(tex0, 20, 6), cbp = bits(tex0, 37, 14), cpsm = bits(tex0, 51, 4);
    const u32 csm = bits(tex0, 55, 1), csa = bits(tex0, 56, 5);
    const bool is4 = psm_is_4bit(psm);
    const u32 n = is4 ? 16 : 256;
    const u64 tc = g.reg[GS_TEXCLUT];
    const u32 cbw = bits(tc, 0, 6), cou = bits(tc, 6, 6), cov = bits(tc, 12, 10);
    const bool c32 = cpsm_is_32(cpsm);
    const u64 key = bits(tex0, 37, 24) | (u64)is4 << 24, epoch = raster_kept_epoch();
    int hit = -1;
    for (int i = 0; i < CLUT_MEMOS; ++i) {
        const ClutMemo& m = g_clut_memo[i];
        if (m.key == key && m.texclut == tc && m.epoch == epoch) hit = i;
    }
    if (hit >= 0 && hit == g_clut_memo_last) return;  // the buffer holds these entries already
    g_clut_memo_last = hit;
    u32 own[256];
    const u32* vals = own;
    if (hit >= 0) {
        vals = g_clut_memo[hit].vals;
    } else {
        const Layout& cl = layout_of(cpsm);  // never a 4-bit layout: CPSM has four bits
        u32 addr[256];
        if (csm == 0) {
            const u16* off = clut_offsets().off[cpsm][is4];
            for (u32 k = 0; k < n; ++k) addr[k] = cbp * 256u + off[k];
        } else {
            // One line of the buffer: its row of pages and its line of
            // offsets are the same for every entry.
            const u32 y = cov & 2047;
            const u32 row = row_base(cl, cbp, pages_per_row(cl, cbw), y);
            const u16* line = cl.tab + ((y & cl.ph_mask) << cl.pw_shift);
            for (u32 k = 0; k < n; ++k) {
                const u32 x = (cou * 16 + k) & 2047;
                addr[k] = row + ((x >> cl.pw_shift) << 13) + line[x & cl.pw_mask];
            }
        }
        // A palette uploaded just before is read from the upload; else wait
        // only for queued drawing into the CLUT's rectangle.
        if (raster_read_kept(cpsm, addr, n, own)) {
            ClutMemo& m = g_clut_memo[g_clut_memo_next];
            g_clut_memo_last = g_clut_memo_next;
            g_clut_memo_next = (g_clut_memo_next + 1) % CLUT_MEMOS;
            m.key = key;
            m.texclut = tc;
            m.epoch = epoch;
            std::memcpy(m.vals, own, n * 4);
        } else {
            if (csm == 0) raster_sync_rect(cpsm, cbp, 1, 0, 15, 0, 15, false);
            else raster_sync_rect(cpsm, cbp, cbw, (cou * 16) & 2047, std::min(cou * 16 + n - 1, 2047u), cov & 2047, cov & 2047, false);
            clut_gather(cpsm, addr, n, own);
        }
    }
    // Loading the entries the buffer already holds changes nothing drawn:
    // the decoded palette and the drawing state stay valid. Entry k goes to
    // (first + k) modulo the buffer's size: two straight runs.
    u32 changed = 0;
    if (c32) {
        const u32 first = (csa & 15) * 16, run = std::min(n, 256 - first);
        changed |= clut_put(g.clut + first, vals, run, 0) | clut_put(g.clut + 256 + first, vals, run, 16);
        changed |= clut_put(g.clut, vals + run, n - run, 0) | clut_put(g.clut + 256, vals + run, n - run, 16);
    } else {
        const u32 first = csa * 16, run = std::min(n, 512 - first);
        changed |= clut_put(g.clut + first, vals, run, 0) | clut_put(g.clut, vals + run, n - run, 0);
    }
    if (!changed) return;
    ++g.clut_gen;
    ++g.state_gen;  // the palette of the drawing state changed
}

inline u32 expand24(u32 c, bool aem, u32 ta0) {
    c &= 0xffffff;
    return c | (aem && c == 0 ? 0 : ta0) << 24;
}

// The palette decoded for one TEX0/TEXA, kept until either changes.
struct PalCache {
    u32 gen = ~0u, cpsm = 0, csa = 0, n = 0;
    u32 id = 0;  // bumped at every decoding
    u64 texa = 0;
    u32 pal[256];
};
PalCache g_pal;

const u32* palette(u64 tex0, u64 texa) {
    const u32 cpsm = bits(tex0, 51, 4), csa = bits(tex0, 56, 5);
    const u32 n = psm_is_4bit(bits(tex0, 20, 6)) ? 16 : 256;
    PalCache& p = g_pal;
    if (p.gen == g.clut_gen && p.cpsm == cpsm && p.csa == csa && p.n == n && p.texa == texa) return p.pal;
    const bool aem = bits(texa, 15, 1);
    const u32 ta0 = bits(texa, 0, 8), ta1 = bits(texa, 32, 8);
    for (u32 i = 0; i < n; ++i) {
        if (cpsm_is_32(cpsm)) {
            const u32 e = (i + (csa & 15) * 16) & 255;
            const u32 c = g.clut[e] | (u32)g.clut[e + 256] << 16;
            p.pal[i] = cpsm == PSMCT24 ? expand24(c, aem, ta0) : c;
        } else {
            p.pal[i] = expand16(g.clut[(i + csa * 16) & 511], aem, ta0, ta1);
        }
    }
    for (u32 i = n; i < 256; ++i) p.pal[i] = p.pal[i & 15];
    p.gen = g.clut_gen;
    p.cpsm = cpsm;
    p.csa = csa;
    p.n = n;
    p.texa = texa;
    ++p.id;
    return p.pal;
}

void level_wrap(u32 mode, u32 size_log, u32 mn, u32 mx, u32 lvl, s32& a, s32& o, s32& lo, s32& hi) {
    const s32 size = 1 << (size_log > lvl ? size_log - lvl : 0);
    switch (mode) {
    case 0: a = size - 1; o = 0; lo = 0; hi = 0x7fffffff; break;
    case 1: a = -1; o = 0; lo = 0; hi = size - 1; break;
    case 2: a = -1; o = 0; lo = (s32)(mn >> lvl); hi = (s32)(mx >> lvl); break;
    default: a = (s32)mn; o = (s32)mx; lo = 0; hi = 0x7fffffff; break;  // REGION_REPEAT: mask and fix
    }
}

// One texel of a level as RGBA8888.
inline u32 texel(const Tex& t, const TexLevel& L, s32 uc, s32 vc) {
    const u32 u = (u32)wrap(uc, L.uand, L.uor, L.ulo, L.uhi);
    const u32 v = (u32)wrap(vc, L.vand, L.vor, L.vlo, L.vhi);
    const u32 page_shift = t.bits == 4 ? 14 : 13;
    u32 a = L.base + (((u >> t.pws) + (v >> t.phs) * L.ppr) << page_shift) + t.tab[((v & t.phm) << t.pws) | (u & t.pwm)];
    a &= t.bits == 4 ? NIB_MASK : MEM_MASK;
    const u32 raw = read_at(t.psm, a);
    switch (t.psm) {
    case PSMCT24: case PSMZ24: return expand24(raw, t.aem, t.ta0);
    case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: return expand16(raw, t.aem, t.ta0, t.ta1);
    case PSMT8: case PSMT4: case PSMT8H: case PSMT4HL: case PSMT4HH: return t.pal[raw & 255];
    default: return raw;  // PSMCT32, PSMZ32, and undefined codes read as 32-bit
    }
}

inline u32 lerp_rgba(u32 c0, u32 c1, u32 f) {  // f in 0..256
    u32 out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const s32 a = (c0 >> sh) & 0xff, b = (c1 >> sh) & 0xff;
        out |= (u32)(a + (((b - a) * (s32)f) >> 8)) << sh;
    }
    return out;
}

inline u32 sample_level(const Tex& t, int lvl, bool linear, s32 uf, s32 vf) {
    const TexLevel& L = t.lvl[lvl];
    uf >>= lvl;
    vf >>= lvl;
    if (!linear) return texel(t, L, uf >> 16, vf >> 16);
    // Bilinear: texel centres sit half a texel in.
    uf -= 0x8000;
    vf -= 0x8000;
    const s32 u0 = uf >> 16, v0 = vf >> 16;
    const u32 fu = ((u32)uf >> 8) & 0xff, fv = ((u32)vf >> 8) & 0xff;
    const u32 c00 = texel(t, L, u0, v0), c10 = texel(t, L, u0 + 1, v0);
    const u32 c01 = texel(t, L, u0, v0 + 1), c11 = texel(t, L, u0 + 1, v0 + 1);
    return lerp_rgba(lerp_rgba(c00, c10, fu), lerp_rgba(c01, c11, fu), fv);
}

bool min_linear(u32 mmin) { return mmin == 1 || mmin == 4 || mmin == 5; }

}  // namespace

void clut_on_tex0(u64 tex0) {
    if (!psm_is_indexed(bits(tex0, 20, 6))) return;
    const u32 cbp = bits(tex0, 37, 14);
    switch (bits(tex0, 61, 3)) {
    case 1: break;
    case 2: g.cbp0 = cbp; break;
    case 3: g.cbp1 = cbp; break;
    case 4:
        if (cbp == g.cbp0) return;
        g.cbp0 = cbp;
        break;
    case 5:
        if (cbp == g.cbp1) return;
        g.cbp1 = cbp;
        break;
    default: return;  // 0: keep; 6 and 7 load nothing either
    }
    clut_load(tex0);
}

bool tex_setup(Tex& t, int ctx, bool fst) {
    const u64 tex0 = g.reg[GS_TEX0_1 + ctx], tex1 = g.reg[GS_TEX1_1 + ctx], clamp = g.reg[GS_CLAMP_1 + ctx];
    const u64 texa = g.reg[GS_TEXA];
    t.psm = bits(tex0, 20, 6);
    const Layout& lay = layout_of(t.psm);
    t.tab = lay.tab;
    t.pws = lay.pw_shift;
    t.phs = lay.ph_shift;
    t.pwm = lay.pw_mask;
    t.phm = lay.ph_mask;
    t.bits = lay.bits;
    const u32 tw = std::min(bits(tex0, 26, 4), 10u), th = std::min(bits(tex0, 30, 4), 10u);
    t.wf = (float)(1u << tw);
    t.hf = (float)(1u << th);
    t.fst = fst;
    t.tfx = bits(tex0, 35, 2);
    t.tcc = bits(tex0, 34, 1);
    t.aem = bits(texa, 15, 1);
    t.ta0 = bits(texa, 0, 8);
    t.ta1 = bits(texa, 32, 8);
    t.pal = psm_is_indexed(t.psm) ? palette(tex0, texa) : nullptr;
    t.pal_id = t.pal ? g_pal.id : 0;
    t.mxl = (int)std::min(bits(tex1, 2, 3), 6u);
    t.mmag = bits(tex1, 5, 1);
    t.mmin = bits(tex1, 6, 3);
    t.lcm = bits(tex1, 0, 1);
    t.l = bits(tex1, 19, 2);
    t.k = (float)((s32)(bits(tex1, 32, 12) << 20) >> 20) / 16.0f;
    if (t.mmin < 2) t.mxl = 0;  // no mip levels without a mip filter

    const u32 wms = bits(clamp, 0, 2), wmt = bits(clamp, 2, 2);
    const u32 minu = bits(clamp, 4, 10), maxu = bits(clamp, 14, 10);
    const u32 minv = bits(clamp, 24, 10), maxv = bits(clamp, 34, 10);
    const u64 mip1 = g.reg[GS_MIPTBP1_1 + ctx], mip2 = g.reg[GS_MIPTBP2_1 + ctx];
    for (int n = 0; n <= t.mxl; ++n) {
        u32 tbp, tbw;
        if (n == 0) {
            tbp = bits(tex0, 0, 14);
            tbw = bits(tex0, 14, 6);
        } else {
            const u64 m = n <= 3 ? mip1 : mip2;
            const int i = (n - 1) % 3;
            tbp = bits(m, 20 * i, 14);
            tbw = bits(m, 20 * i + 14, 6);
        }
        TexLevel& L = t.lvl[n];
        L.base = lay.bits == 4 ? tbp * 512u : tbp * 256u;
        L.ppr = pages_per_row(lay, tbw);
        level_wrap(wms, tw, minu, maxu, n, L.uand, L.uor, L.ulo, L.uhi);
        level_wrap(wmt, th, minv, maxv, n, L.vand, L.vor, L.vlo, L.vhi);
    }
    // The level and filter are fixed when LOD is constant, or when it cannot
    // change either (no mip levels and the same filter both ways).
    t.lod_const = t.lcm == 1 || (t.mxl == 0 && (t.mmag == 1) == min_linear(t.mmin));
    t.level = 0;
    t.linear = t.mmag == 1;
    if (t.lcm == 1 && t.k > 0.0f) {
        t.linear = min_linear(t.mmin);
        if (t.mmin >= 2) t.level = std::min((int)(t.k + 0.5f), t.mxl);
        if (t.mmin == 3 || t.mmin == 5) t.lod_const = false;  // blends two levels
    }
    return true;
}

TexMode tex_mode(const Tex& t) {
    if (!t.lod_const) return TM_GENERIC;
    switch (t.psm) {
    case PSMT8: return TM_T8;
    case PSMT4: return TM_T4;
    case PSMCT32: case PSMZ32: return TM_C32;
    case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: return TM_C16;
    default: return TM_GENERIC;
    }
}

u32 tex_sample(const Tex& t, const Attr& a) {
    s32 uf, vf;
    tex_coords(t, a, uf, vf);
    if (t.lod_const) return sample_level(t, t.level, t.linear, uf, vf);
    float lod;
    if (t.lcm) {
        lod = t.k;
    } else {
        const float q = std::fabs(a.q);
        lod = (q > 0.0f ? -std::log2(q) : 64.0f) * (float)(1 << t.l) + t.k;
    }
    if (lod != lod) lod = 0.0f;
    if (lod <= 0.0f || t.mmin < 2) return sample_level(t, 0, lod <= 0.0f ? t.mmag == 1 : min_linear(t.mmin), uf, vf);
    const bool lin = min_linear(t.mmin);
    if (lod > (float)t.mxl) lod = (float)t.mxl;
    if (t.mmin == 2 || t.mmin == 4) return sample_level(t, (int)(lod + 0.5f), lin, uf, vf);
    // Mip-linear: blend the two nearest levels by the fraction of LOD.
    const int l0 = (int)lod;
    const int l1 = std::min(l0 + 1, t.mxl);
    const u32 f = (u32)((lod - (float)l0) * 256.0f);
    return lerp_rgba(sample_level(t, l0, lin, uf, vf), sample_level(t, l1, lin, uf, vf), f);
}

}  // namespace gsi
