// Record writers and the GS values the renderer should produce, spelled out.
#pragma once
#include <cstring>

#include "fixture.h"


// GS values the renderer should produce, spelled out.
inline u64 gxy(s32 x, s32 y) { return u64(u32(x + 1728) * 16) | (u64(u32(y + 1936) * 16) << 16); }
inline RegWrite XYZ(s32 x, s32 y, u32 z) { return {GS_XYZ2, gxy(x, y) | (u64(z) << 32)}; }
inline RegWrite XYZF(s32 x, s32 y, u32 z, u8 f) { return {GS_XYZF2, gxy(x, y) | (u64(z) << 32) | (u64(f) << 56)}; }
inline RegWrite RGBA(u32 c) { return {GS_RGBAQ, u64(c) | (0x3f800000ull << 32)}; }
inline RegWrite UV(u32 u16x, u32 v16x) { return {GS_UV, u64(u16x) | (u64(v16x) << 16)}; }
inline RegWrite PRIM(u64 v) { return {GS_PRIM, v}; }

// A 256 x 128 32-bit picture at block 0x2300, 4 x 64 pixels wide, no CLUT.
constexpr u32 kTex = kTestArea + 0x8000;
inline void put_texture() {
    u8* t = ee_ptr(kTex);
    ee_st16(t + 0x04, PSMCT32);
    ee_st16(t + 0x06, 0x2300);
    ee_st16(t + 0x08, 4);
    ee_st16(t + 0x0a, 256);
    ee_st16(t + 0x0c, 128);
    ee_st16(t + 0x18, 0xffff);   // no CLUT
}
inline const RegWrite kTex0{GS_TEX0_1, 0x2300 | (4ull << 14) | (8ull << 26) | (7ull << 30) | (1ull << 34)};
inline const RegWrite kClamp{GS_CLAMP_1, 2 | (2 << 2) | (255ull << 14) | (127ull << 34)};

// Writes a primitive record field by field.
struct Rec {
    u32 at;
    Rec& w32(u32 off, u32 v) { ee_st32(ee_ptr(at + off), v); return *this; }
    Rec& w16(u32 off, u16 v) { ee_st16(ee_ptr(at + off), v); return *this; }
    Rec& w8(u32 off, u8 v) { ee_ptr(at + off)[0] = v; return *this; }
    Rec& xy(u32 off, s16 x, s16 y, u32 z) { return w16(off, u16(x)).w16(off + 2, u16(y)).w32(off + 4, z); }
};
constexpr u32 kRec = kTestArea;
constexpr u32 kVerts = kTestArea + 0x400;
inline Rec record(u32 kind, u32 flags, u32 alpha = 0, u32 fog_set = 0, u32 extra = 0) {
    std::memset(ee_ptr(kRec), 0, 0x100);
    Rec r{kRec};
    r.w32(0, u32(kLink2D) << 28).w32(4, prim_flags(kind, flags, alpha, fog_set, extra));
    return r;
}
inline u32 uvw(s16 u, s16 v) { return u32(u16(u)) | (u32(u16(v)) << 16); }

// A one-colour tile record at `at`, colour = its marker.
inline void tile(u32 at, u32 colour) {
    Rec r{at};
    r.w32(0, u32(kLink2D) << 28).w32(4, prim_flags(9, 0)).w32(8, colour).xy(0x0c, 0, 0, 0).w16(0x14, 1).w16(0x16, 1);
}
inline std::vector<u64> colours() {
    std::vector<u64> c;
    for (auto& w : g_writes)
        if (w.first == GS_RGBAQ) c.push_back(w.second & 0xffffffff);
    return c;
}


constexpr u32 T = kPrimTextured | kPrimUv;
