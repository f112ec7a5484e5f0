// Small register-sequence helpers for the GS tests.
#pragma once
#include <cstring>
#include <random>
#include <vector>

#include "platform/gs_core.h"
#include "platform/vclock.h"

namespace gst {

inline u64 f2u(float f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline void prim(u32 type, u32 flags = 0) { gs_write(GS_PRIM, type | flags); }
inline void rgba(u32 r, u32 g, u32 b, u32 a, float q = 1.0f) {
    gs_write(GS_RGBAQ, r | g << 8 | b << 16 | (u64)a << 24 | f2u(q) << 32);
}
inline void uv(u32 u16ths, u32 v16ths) { gs_write(GS_UV, u16ths | (u64)v16ths << 16); }
inline void st(float s, float t) { gs_write(GS_ST, f2u(s) | f2u(t) << 32); }
// A vertex at (x, y) in sixteenths of a pixel.
inline void xyz_sub(u32 x, u32 y, u32 z = 0, bool kick = true) {
    gs_write(kick ? GS_XYZ2 : GS_XYZ3, (x & 0xffff) | (u64)(y & 0xffff) << 16 | (u64)z << 32);
}
inline void xyz(u32 x, u32 y, u32 z = 0, bool kick = true) { xyz_sub(x * 16, y * 16, z, kick); }
inline void xyzf(u32 x, u32 y, u32 z, u32 f) {
    gs_write(GS_XYZF2, ((x * 16) & 0xffff) | (u64)((y * 16) & 0xffff) << 16 | (u64)(z & 0xffffff) << 32 | (u64)f << 56);
}
inline u64 frame_reg(u32 fbp, u32 fbw, u32 psm, u32 fbmsk = 0) {
    return fbp | (u64)fbw << 16 | (u64)psm << 24 | (u64)fbmsk << 32;
}
inline u64 scissor(u32 x0, u32 x1, u32 y0, u32 y1) { return x0 | (u64)x1 << 16 | (u64)y0 << 32 | (u64)y1 << 48; }
inline u64 tex0(u32 tbp, u32 tbw, u32 psm, u32 tw, u32 th, u32 tcc, u32 tfx, u32 cbp = 0, u32 cpsm = 0,
                u32 csm = 0, u32 csa = 0, u32 cld = 0) {
    return tbp | (u64)tbw << 14 | (u64)psm << 20 | (u64)tw << 26 | (u64)th << 30 | (u64)tcc << 34 | (u64)tfx << 35 |
           (u64)cbp << 37 | (u64)cpsm << 51 | (u64)csm << 55 | (u64)csa << 56 | (u64)cld << 61;
}
inline u64 alpha_reg(u32 a, u32 b, u32 c, u32 d, u32 fix = 0) {
    return a | b << 2 | c << 4 | d << 6 | (u64)fix << 32;
}
inline u64 test_reg(u32 ate, u32 atst, u32 aref, u32 afail, u32 date, u32 datm, u32 zte, u32 ztst) {
    return ate | atst << 1 | aref << 4 | afail << 12 | date << 14 | datm << 15 | zte << 16 | ztst << 17;
}

// Host-to-local upload of raw bytes into a rectangle.
inline void upload(u32 dbp, u32 dbw, u32 dpsm, u32 x, u32 y, u32 w, u32 h, const u8* data, size_t n) {
    gs_write(GS_BITBLTBUF, (u64)dbp << 32 | (u64)dbw << 48 | (u64)dpsm << 56);
    gs_write(GS_TRXPOS, (u64)x << 32 | (u64)y << 48);
    gs_write(GS_TRXREG, w | (u64)h << 32);
    gs_write(GS_TRXDIR, 0);
    for (size_t i = 0; i < n; i += 8) {
        u64 word = 0;
        for (size_t k = 0; k < 8 && i + k < n; ++k) word |= (u64)data[i + k] << (8 * k);
        gs_write(GS_HWREG, word);
    }
}

// The standard drawing set-up: a 640 x 224 PSMCT32 frame at page 0, a Z32
// buffer after it (writes masked), the whole window in the scissor.
constexpr u32 ZBP = 70;
inline void std_context(int ctx = 0) {
    gs_write(GS_FRAME_1 + ctx, frame_reg(0, 10, PSMCT32));
    gs_write(GS_ZBUF_1 + ctx, ZBP | (u64)1 << 32);
    gs_write(GS_SCISSOR_1 + ctx, scissor(0, 639, 0, 223));
    gs_write(GS_XYOFFSET_1 + ctx, 0);
    gs_write(GS_TEST_1 + ctx, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
    gs_write(GS_COLCLAMP, 1);
}
inline u32 px(u32 x, u32 y) { return gs_read_pixel(PSMCT32, 0, 10, x, y); }
inline void set_px(u32 x, u32 y, u32 v) { gs_write_pixel(PSMCT32, 0, 10, x, y, v); }

// A fresh GS with `threads` drawing threads and the standard set-up, its
// first `bytes` of local memory filled with noise from `seed`: a drawing
// over it shows every byte it writes and every one it should have left.
inline void noisy_start(int threads, u32 seed, u32 bytes) {
    kx_vclock_reset();
    gs_core_reset();
    gs_set_threads(threads);
    std_context(0);
    std::mt19937 rng(seed);
    u32* const m = (u32*)gs_local();
    for (u32 i = 0; i < bytes / 4; ++i) m[i] = rng();
}
// The first `bytes` of local memory once everything queued is drawn.
inline std::vector<u8> local_bytes(u32 bytes) {
    gs_sync();
    const u8* m = gs_local();
    return std::vector<u8>(m, m + bytes);
}
// Where two memory images first differ (their common size when they agree
// that far).
inline size_t first_difference(const std::vector<u8>& a, const std::vector<u8>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

}  // namespace gst
