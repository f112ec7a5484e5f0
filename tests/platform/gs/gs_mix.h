// A long, deterministic mix of drawing states for the GS tests: every
// primitive type, every texture format and filter, every pixel-pipeline
// feature (alpha and destination-alpha tests and their fail modes, depth in
// every format, blending, PABE, FBA, dither, COLCLAMP, fog, masks, scan mask),
// frames of 16, 24 and 32 bits, with texture uploads, CLUT loads, local copies
// and drawing into a texture that is then sampled, all interleaved with the
// drawing. The whole local memory is hashed at the end.
#pragma once
#include <random>
#include <vector>

#include "platform/gs_core.h"
#include "tests/platform/gs/gs_util.h"

namespace gst {

// Pages of the areas the mix uses.
constexpr u32 MIX_F32 = 0, MIX_Z = 70, MIX_F16 = 140, MIX_RT = 240;
// The areas must not overlap: 256 x 256 texels of PSMT8 fill 8 pages (200 to 207), PSMT4 takes 4
// (208 to 211) and PSMCT32 at 128 x 128 takes 8 (212 to 219).
constexpr u32 MIX_T8 = 200, MIX_T4 = 208, MIX_C32 = 212, MIX_C16 = 220, MIX_C24 = 224, MIX_CLUT32 = 230,
              MIX_CLUT16 = 231;

// Folds in eight bytes at a time, each step depending on the one before, so equal words at swapped
// places give another hash.
inline u64 mem_hash() {
    const u8* m = gs_local();
    u64 h = 1469598103934665603ull;
    for (u32 i = 0; i < GS_LOCAL_SIZE; i += 8) {
        u64 w;
        std::memcpy(&w, m + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

// Everything random comes from one generator, so a seed fixes the whole sequence. Adding, dropping
// or reordering a single draw changes all that follows it, and with it any hash taken at the end.
class StateMix {
public:
    explicit StateMix(u64 seed) : rng(seed) {}

    // Draws `count` primitives after filling the texture areas.
    void run(int count) {
        // The uploads use the generator as well. run(0) followed by one(0), one(1) and so on
        // therefore gives the same sequence as a single run.
        upload_textures();
        for (int i = 0; i < count; ++i) one(i);
    }

    // The i-th primitive of a run (after run(0) filled the texture areas).
    void one(int i) {
        // Index 0 sets the full state, so a sequence has to start there; later ones change one
        // thing in about a quarter of the cases.
        if (i % 40 == 0) random_state();
        else if (rng() % 4 == 0) small_change();
        if (rng() % 60 == 0) side_traffic();
        primitive();
    }

private:
    std::mt19937_64 rng;
    // Set in frame_and_z along with the frame register and read by vertex to choose the coordinate
    // range, so the two must change together.
    bool rt = false;  // drawing into the render-target page

    u32 r(u32 n) { return (u32)(rng() % n); }

    // bytes_per_row is the packed line without padding, for example 128 for 256 texels of 4 bits.
    // A page is 32 blocks, hence page * 32.
    void fill(u32 page, u32 bw, u32 psm, u32 w, u32 h, u32 bytes_per_row) {
        std::vector<u8> data((size_t)bytes_per_row * h);
        for (auto& b : data) b = (u8)rng();
        upload(page * 32, bw, psm, 0, 0, w, h, data.data(), data.size());
    }

    void upload_textures() {
        fill(MIX_T8, 4, PSMT8, 256, 256, 256);
        fill(MIX_T4, 4, PSMT4, 256, 256, 128);
        fill(MIX_C32, 2, PSMCT32, 128, 128, 512);
        fill(MIX_C16, 2, PSMCT16, 128, 128, 256);
        fill(MIX_C24, 1, PSMCT24, 64, 64, 192);
        fill(MIX_CLUT32, 1, PSMCT32, 16, 16, 64);
        fill(MIX_CLUT16, 1, PSMCT16, 16, 16, 32);
        fill(MIX_RT, 1, PSMCT32, 64, 64, 256);
    }

    // The four tables are read at the same index and must stay in step. lg is the log2 of the
    // area's side, and taking off 0 or 1 for each axis gives its full or half size, never more
    // than was filled. The last entry samples the page that frame_and_z can draw into.
    u64 random_tex0() {
        static const u32 psm[] = {PSMT8, PSMT4, PSMCT32, PSMCT16, PSMCT24, PSMT8, PSMCT32};
        static const u32 page[] = {MIX_T8, MIX_T4, MIX_C32, MIX_C16, MIX_C24, MIX_T8, MIX_RT};
        static const u32 bw[] = {4, 4, 2, 2, 1, 4, 1};
        static const u32 lg[] = {8, 8, 7, 7, 6, 8, 6};
        const u32 k = r(7);
        const u32 cpsm = r(2) ? PSMCT32 : PSMCT16;
        const u32 cbp = (cpsm == PSMCT32 ? MIX_CLUT32 : MIX_CLUT16) * 32;
        const u32 csm = r(4) == 0 ? 1 : 0;
        const u32 d[] = {r(2), r(2), r(2), r(4), r(2), r(3)};
        return tex0(page[k] * 32, bw[k], psm[k], lg[k] - d[0], lg[k] - d[1], d[2], d[3], cbp, cpsm, csm, d[4],
                    d[5] ? 1 : 0);
    }

    void frame_and_z() {
        // Half of the cases (0 to 3) draw to the 32-bit frame, 4 and 5 to a 16-bit one, 6 to the
        // first area as 24 bits and 7 to the render-target page.
        const u32 kind = r(8);
        rt = kind == 7;
        u32 fbp = MIX_F32, fbw = 10, fpsm = PSMCT32;
        if (kind == 4 || kind == 5) fbp = MIX_F16, fpsm = r(2) ? PSMCT16 : PSMCT16S;
        if (kind == 6) fpsm = PSMCT24;
        if (rt) fbp = MIX_RT, fbw = 1;
        const u32 fbmsk = r(6) == 0 ? (u32)rng() & 0x0f0ff0f0u : 0;
        gs_write(GS_FRAME_1, frame_reg(fbp, fbw, fpsm, fbmsk));
        static const u32 zpsm[] = {0, 1, 2, 10};
        const u32 z[] = {r(4), r(4)};
        // The 64 x 64 target fills two pages at 32 bits, so its Z buffer starts two pages on.
        gs_write(GS_ZBUF_1, (rt ? MIX_RT + 2 : MIX_Z) | (u64)zpsm[z[0]] << 24 | (u64)(z[1] == 0) << 32);
        if (rt) {
            gs_write(GS_SCISSOR_1, scissor(0, 63, 0, 63));
        } else {
            const u32 e[] = {r(8), r(8), r(8), r(8)};
            // Rows stop at 223 because ten pages across and seven down fill pages 0 to 69, and the
            // Z buffer starts at 70.
            gs_write(GS_SCISSOR_1, scissor(e[0], 639 - e[1], e[2], 223 - e[3]));
        }
    }

    void random_state() {
        frame_and_z();
        if (r(4) == 0) {
            const u32 o[] = {r(64), r(64)};
            gs_write(GS_XYOFFSET_1, (u64)o[0] | (u64)o[1] << 32);
        } else {
            gs_write(GS_XYOFFSET_1, 0);
        }
        const u32 t[] = {r(3), r(8), r(256), r(4), r(6), r(2), r(4), r(4)};
        gs_write(GS_TEST_1, test_reg(t[0] != 0, t[1], t[2], t[3], t[4] == 0, t[5], t[6] != 0, t[7]));
        random_alpha();
        gs_write(GS_PABE, r(6) == 0);
        gs_write(GS_COLCLAMP, r(5) != 0);
        gs_write(GS_FBA_1, r(2));
        gs_write(GS_DTHE, r(2));
        gs_write(GS_DIMX, r(3) ? rng() & 0x7777777777777777ull : 0);
        gs_write(GS_FOGCOL, rng() & 0xffffff);
        gs_write(GS_SCANMSK, r(8) == 0 ? 2 + r(2) : 0);
        const u32 a[] = {r(256), r(2), r(256)};
        gs_write(GS_TEXA, (u64)a[0] | (u64)a[1] << 15 | (u64)a[2] << 32);
        const u32 t1[] = {r(2), r(4), r(2), r(6), r(4), r(64)};
        // The last field is signed, from -16 to 47. The subtraction wraps in 32 bits and the mask
        // keeps 12 of them, so 3 - 16 is stored as 0xff3, which is -13.
        gs_write(GS_TEX1_1, (u64)t1[0] | (u64)t1[1] << 2 | (u64)t1[2] << 5 | (u64)t1[3] << 6 | (u64)t1[4] << 19 |
                                ((u64)(t1[5] - 16) << 32 & 0xfff00000000ull));
        // The smaller levels start inside the PSMT8 area, so they read the noise already there and
        // need no upload of their own.
        gs_write(GS_MIPTBP1_1, (u64)(MIX_T8 * 32 + 64) | (u64)2 << 14 | (u64)(MIX_T8 * 32 + 96) << 20 |
                                   (u64)1 << 34 | (u64)(MIX_T8 * 32 + 112) << 40 | (u64)1 << 54);
        const u32 c[] = {r(4), r(4), r(64), r(200), r(64), r(200)};
        // The first bound of each axis is at most 63 and the second at least 64, so the region is
        // never inverted.
        gs_write(GS_CLAMP_1, (u64)c[0] | (u64)c[1] << 2 | (u64)c[2] << 4 | (u64)(64 + c[3]) << 14 |
                                 (u64)c[4] << 24 | (u64)(64 + c[5]) << 34);
        gs_write(GS_TEX0_1, random_tex0());
        if (r(4) == 0) {
            const u32 l[] = {r(2), r(8)};
            gs_write(GS_TEXCLUT, 1 | (u64)l[0] << 6 | (u64)l[1] << 12);
        }
    }

    void small_change() {
        switch (r(6)) {
        case 0: gs_write(GS_TEX0_1, random_tex0()); break;
        case 1: random_alpha(); break;
        case 2: {
            const u32 t[] = {r(3), r(8), r(256), r(4), r(8), r(2), r(3)};
            // The depth method is 1 to 3 here, leaving out 0 (NEVER), which random_state can
            // choose and which lets no pixel through.
            gs_write(GS_TEST_1, test_reg(t[0] != 0, t[1], t[2], t[3], t[4] == 0, t[5], 1, 1 + t[6]));
            break;
        }
        case 3: frame_and_z(); break;
        case 4: gs_write(GS_FOGCOL, rng() & 0xffffff); break;
        default: gs_write(GS_FBA_1, r(2)); break;
        }
    }

    // Traffic between primitives that reads or changes local memory.
    void side_traffic() {
        switch (r(5)) {
        case 0: {  // a new patch of texture
            // The full 4096 bytes are drawn whatever the format, and only n of them are sent, so
            // the generator moves on equally for each format.
            std::vector<u8> data(32 * 32 * 4);
            for (auto& b : data) b = (u8)rng();
            static const u32 page[] = {MIX_T8, MIX_C32, MIX_C16, MIX_RT};
            static const u32 psm[] = {PSMT8, PSMCT32, PSMCT16, PSMCT32};
            static const u32 bw[] = {4, 2, 2, 1};
            const u32 k = r(4);
            const u32 n = psm[k] == PSMT8 ? 32 * 32 : psm[k] == PSMCT16 ? 32 * 32 * 2 : 32 * 32 * 4;
            // An offset of at most 31 keeps the 32 x 32 patch inside the smallest area, 64 x 64.
            const u32 at[] = {r(32), r(32)};
            upload(page[k] * 32, bw[k], psm[k], at[0], at[1], 32, 32, data.data(), n);
            break;
        }
        case 1:  // a copy out of the frame into the render-target page
            gs_write(GS_BITBLTBUF, (u64)(MIX_F32 * 32) | (u64)10 << 16 | (u64)PSMCT32 << 24 | (u64)(MIX_RT * 32) << 32 |
                                       (u64)1 << 48 | (u64)PSMCT32 << 56);
        {
            // The 48 x 48 copy ends at column 547 and row 197 of the frame at the furthest, and at
            // 63 in both directions of the target.
            const u32 p[] = {r(500), r(150), r(16), r(16)};
            gs_write(GS_TRXPOS, (u64)p[0] | (u64)p[1] << 16 | (u64)p[2] << 32 | (u64)p[3] << 48);
        }
            gs_write(GS_TRXREG, 48 | (u64)48 << 32);
            gs_write(GS_TRXDIR, 2);
            break;
        case 2: {  // the palette itself redrawn, then loaded
            // FRAME_1 is put back because rt still describes it. TEST_1 and TEX0_1 keep their new
            // values for the primitives that follow.
            const u64 keep = gs_read(GS_FRAME_1);
            gs_write(GS_FRAME_1, frame_reg(MIX_CLUT32, 1, PSMCT32));
            gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
            prim(6);
            const u32 c[] = {r(256), r(256), r(256), r(256), r(8), r(8), r(8), r(8)};
            rgba(c[0], c[1], c[2], c[3]);
            // Both corners lie between 0 and 15, so the sprite stays within the 16 x 16 palette.
            xyz(c[4], c[5]);
            xyz(8 + c[6], 8 + c[7]);
            gs_write(GS_FRAME_1, keep);
            gs_write(GS_TEX0_1, tex0(MIX_T8 * 32, 4, PSMT8, 8, 8, 1, 0, MIX_CLUT32 * 32, PSMCT32, 0, 0, 1));
            break;
        }
        case 3: {
            const u32 at[] = {r(640), r(224)};
            (void)gs_read_pixel(PSMCT32, MIX_F32 * 32, 10, at[0], at[1]);
            break;
        }
        // Bit 61 is the lowest bit of the load control, so the palette is loaded even when
        // random_tex0 chose not to.
        default: gs_write(GS_TEX0_1, random_tex0() | (u64)1 << 61); break;  // CLUT load
        }
    }

    // Each value drawn in turn (an initialiser list is evaluated in order; the
    // arguments of one call are not, and compilers order them differently).
    void random_alpha() {
        // The four selectors stop at 2, as 3 is reserved.
        const u32 a[] = {r(3), r(3), r(3), r(3), r(256)};
        gs_write(GS_ALPHA_1, alpha_reg(a[0], a[1], a[2], a[3], a[4]));
    }
    void random_colour() {
        const u32 c[] = {r(256), r(256), r(256), r(256), r(100)};
        // The last value runs from 0.25 to 2.725 and so is never zero.
        rgba(c[0], c[1], c[2], c[3], 0.25f + (float)c[4] / 40.0f);
    }
    void random_texcoord(bool fst) {
        // UV is in sixteenths of a texel, up to just under 256. ST runs from -0.5 to just under
        // 1.5, past both edges of the texture, so the wrap modes have work to do.
        const u32 t[] = {fst ? r(256 * 16) : r(2000), fst ? r(256 * 16) : r(2000)};
        if (fst) uv(t[0], t[1]);
        else st((float)t[0] / 1000.0f - 0.5f, (float)t[1] / 1000.0f - 0.5f);
    }

    void vertex(bool fst, u32& x, u32& y) {
        random_colour();
        random_texcoord(fst);
        if (r(20) == 0) gs_write(GS_FOG, (u64)r(256) << 56);
        // Coordinates are in sixteenths of a pixel, and the range goes past the scissor (72
        // against 64, 660 against 640) so that some primitives are clipped.
        const u32 w = rt ? 72 : 660, h = rt ? 72 : 240;
        x = r(w * 16);
        y = r(h * 16);
        const u32 z = (u32)rng();
        // One path carries 24 bits of Z with its own fog value, the other all 32 bits of Z without
        // one.
        if (r(2)) gs_write(GS_XYZF2, (x & 0xffff) | (u64)(y & 0xffff) << 16 | (u64)(z & 0xffffff) << 32 | (u64)r(256) << 56);
        else xyz_sub(x, y, z);
    }

    void primitive() {
        static const u32 types[] = {0, 1, 2, 3, 4, 5, 6, 6, 6, 3};
        const u32 type = types[r(10)];
        const bool fst = r(2);
        // IIP, TME, FGE, ABE, AA1, FST.
        const u32 f[] = {r(2), r(3), r(3), r(2), r(10)};
        const u32 flags = (f[0] ? 0x08 : 0) | (f[1] ? 0x10 : 0) | (f[2] == 0 ? 0x20 : 0) | (f[3] ? 0x40 : 0) |
                          (f[4] == 0 ? 0x80 : 0) | (fst ? 0x100 : 0);
        prim(type, flags);
        // Points need 1 vertex, lines and sprites 2, separate triangles 3; strips and fans get 3
        // to 6, which makes 1 to 4 triangles.
        const int n = type == 0 ? 1 : type <= 2 || type == 6 ? 2 : type == 3 ? 3 : 3 + r(4);
        // Small primitives mostly; now and then one that covers much of the frame.
        const bool big = r(12) == 0;
        for (int i = 0; i < n; ++i) {
            if (!big && i > 0) {
                random_colour();
                random_texcoord(fst);
                // last_x and last_y are not updated here, so every further vertex lies within 40
                // columns and 30 rows of the first one and not of its neighbour. A sum below zero
                // wraps: 100 - 640 is sent as 64996.
                const u32 x = last_x + r(80 * 16) - 40 * 16, y = last_y + r(60 * 16) - 30 * 16;
                xyz_sub(x & 0xffff, y & 0xffff, (u32)rng());
                continue;
            }
            vertex(fst, last_x, last_y);
        }
    }
    // The first vertex of each primitive sets both before they are read, so nothing carries over
    // from the primitive before.
    u32 last_x = 0, last_y = 0;
};

}  // namespace gst
