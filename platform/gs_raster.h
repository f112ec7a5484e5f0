// The rasteriser's per-primitive state: registers decoded once per primitive
// into what the pixel loops read.
#pragma once
#include "platform/gs_local.h"

namespace gsi {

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
    // scissor (inclusive)
    int sx0, sx1, sy0, sy1;
    u32 scanmsk;  // 2: even lines not drawn, 3: odd lines not drawn
    // tests
    bool ate;
    u32 atst, aref, afail;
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
};

// Texture unit (gs_tex.cpp).
bool tex_setup(Tex& t, int ctx, bool fst);   // false: nothing can be sampled
u32 tex_sample(const Tex& t, const Attr& a);  // RGBA8888
// Texture coordinates of a pixel in 16.16 texels of level 0.
__attribute__((always_inline)) inline void tex_coords(const Tex& t, const Attr& a, s32& uf, s32& vf) {
    if (t.fst) {
        uf = a.u;
        vf = a.v;
        return;
    }
    float q = a.q;
    if (q == 0.0f || q != q) q = 1.0f / 65536.0f;  // a zero or NaN Q: no divide by zero
    float u = a.s / q * t.wf * 65536.0f, v = a.t / q * t.hf * 65536.0f;
    // Saturate as the hardware's fixed-point coordinates do.
    constexpr float lim = 1073741824.0f;
    uf = u >= lim ? (s32)lim : u <= -lim ? -(s32)lim : u == u ? (s32)u : 0;
    vf = v >= lim ? (s32)lim : v <= -lim ? -(s32)lim : v == v ? (s32)v : 0;
}

inline s32 wrap(s32 c, s32 a, s32 o, s32 lo, s32 hi) {
    c = (c & a) | o;
    return c < lo ? lo : c > hi ? hi : c;
}

// The PSMT8 fast path: nearest, level 0, palette lookup.
__attribute__((always_inline)) inline u32 tex_fetch_t8(const Tex& t, const Attr& a) {
    s32 uf, vf;
    tex_coords(t, a, uf, vf);
    const TexLevel& L = t.lvl[0];
    const u32 u = (u32)wrap(uf >> 16, L.uand, L.uor, L.ulo, L.uhi);
    const u32 v = (u32)wrap(vf >> 16, L.vand, L.vor, L.vlo, L.vhi);
    const u32 addr = L.base + (((u >> 7) + (v >> 6) * L.ppr) << 13) + t.tab[((v & 63) << 7) | (u & 127)];
    return t.pal[g_mem[addr & MEM_MASK]];
}

}  // namespace gsi
