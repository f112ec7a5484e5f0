// CLUT loads against a reference buffer loaded entry by entry through
// gs_read_pixel at every load: the drawn texels follow the buffer through
// repeated loads of the same entries, one changed entry, an entry drawn into
// by a queued primitive, and a load into another slot.
#include <gtest/gtest.h>

#include <string>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 TBP = 4800, CBP = 5024, CBP2 = 5200;  // CBP on a page: a frame is drawn there
constexpr u32 TA0 = 0x40, TA1 = 0xc0;

struct ClutCase {
    const char* name;
    u32 psm, cpsm, csm, csa, cbw, cou, cov;
};

bool is4(const ClutCase& c) { return c.psm == PSMT4; }
bool c32(u32 cpsm) { return cpsm != PSMCT16 && cpsm != PSMCT16S; }

// Where entry k of the case's CLUT sits in its buffer.
void entry_xy(const ClutCase& c, u32 k, u32& x, u32& y) {
    if (c.csm == 0) {
        const u32 p = is4(c) ? k : (k & ~0x18u) | ((k & 8) << 1) | ((k & 16) >> 1);
        x = p & (is4(c) ? 7 : 15);
        y = is4(c) ? p >> 3 : p >> 4;
    } else {
        x = c.cou * 16 + k;
        y = c.cov;
    }
}
u32 entry_bw(const ClutCase& c) { return c.csm == 0 ? 1 : c.cbw; }

// The 512 halves of the CLUT buffer, as a load of every entry leaves them.
struct RefClut {
    u16 h[512] = {};
    void load(const ClutCase& c, u32 cbp, u32 csa) {
        const u32 n = is4(c) ? 16 : 256;
        for (u32 k = 0; k < n; ++k) {
            u32 x, y;
            entry_xy(c, k, x, y);
            const u32 v = gs_read_pixel(c.cpsm, cbp, entry_bw(c), x, y);
            if (c32(c.cpsm)) {
                const u32 e = (k + (csa & 15) * 16) & 255;
                h[e] = (u16)v;
                h[e + 256] = (u16)(v >> 16);
            } else {
                h[(k + csa * 16) & 511] = (u16)v;
            }
        }
    }
    // Entry i of the palette as a decal texel with TEXA's TA0 and TA1.
    u32 colour(const ClutCase& c, u32 i) const {
        if (c32(c.cpsm)) {
            const u32 e = (i + (c.csa & 15) * 16) & 255;
            const u32 v = h[e] | (u32)h[e + 256] << 16;
            return c.cpsm == PSMCT24 ? (v & 0xffffff) | TA0 << 24 : v;
        }
        const u32 v = h[(i + c.csa * 16) & 511];
        const u32 rgb = ((v & 0x1f) << 3) | ((v & 0x3e0) << 6) | ((v & 0x7c00) << 9);
        return rgb | ((v & 0x8000) ? TA1 : TA0) << 24;
    }
};

u64 clut_tex0(const ClutCase& c, u32 cbp, u32 csa, u32 cld) {
    return tex0(TBP, is4(c) ? 2 : 4, c.psm, is4(c) ? 4 : 8, 0, 1, 1, cbp, c.cpsm, c.csm, csa, cld);
}

// The texture's n texels (index n at u = n) drawn as a decal on line y.
void draw_line_of_texels(const ClutCase& c, u32 y) {
    const u32 n = is4(c) ? 16 : 256;
    prim(6, 0x10 | 0x100);
    rgba(0x80, 0x80, 0x80, 0x80);
    uv(0, 0);
    xyz(0, y);
    uv(n * 16, 16);
    xyz(n, y + 1);
}

void expect_line(const ClutCase& c, const RefClut& ref, u32 y, const std::string& what) {
    const u32 n = is4(c) ? 16 : 256;
    for (u32 i = 0; i < n; ++i) ASSERT_EQ(px(i, y), ref.colour(c, i)) << what << ", texel " << i;
}

const ClutCase CASES[] = {
    {"T8 CT32 CSM1", PSMT8, PSMCT32, 0, 0, 0, 0, 0},
    {"T8 CT32 CSM1 CSA 4", PSMT8, PSMCT32, 0, 4, 0, 0, 0},
    {"T8 CT24 CSM1", PSMT8, PSMCT24, 0, 0, 0, 0, 0},
    {"T8 CT16 CSM1", PSMT8, PSMCT16, 0, 0, 0, 0, 0},
    {"T8 CT16S CSM1", PSMT8, PSMCT16S, 0, 0, 0, 0, 0},
    {"T4 CT32 CSM1 CSA 3", PSMT4, PSMCT32, 0, 3, 0, 0, 0},
    {"T4 CT32 CSM1 CSA 15", PSMT4, PSMCT32, 0, 15, 0, 0, 0},
    {"T4 CT16 CSM1 CSA 0", PSMT4, PSMCT16, 0, 0, 0, 0, 0},
    {"T4 CT16 CSM1 CSA 21", PSMT4, PSMCT16, 0, 21, 0, 0, 0},
    {"T4 CT16 CSM2", PSMT4, PSMCT16, 1, 7, 2, 2, 5},
    {"T4 CT32 CSM2", PSMT4, PSMCT32, 1, 2, 1, 0, 63},
    {"T8 CT16 CSM2", PSMT8, PSMCT16, 1, 0, 4, 1, 37},
    {"T8 CT32 CSM2 past the buffer's width", PSMT8, PSMCT32, 1, 0, 2, 3, 9},
};

TEST(GsClut, LoadsMatchALoadOfEveryEntry) {
    for (const int threads : {1, 3})
        for (const ClutCase& c : CASES) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            noisy_start(threads, 77 + c.csa, 2u << 20);
            gs_write(GS_SCISSOR_1, scissor(0, 2047, 0, 2047));
            gs_write(GS_TEXA, TA0 | (u64)TA1 << 32);
            gs_write(GS_TEXCLUT, c.cbw | c.cou << 6 | c.cov << 12);
            const u32 n = is4(c) ? 16 : 256;
            for (u32 i = 0; i < n; ++i) gs_write_pixel(c.psm, TBP, is4(c) ? 2 : 4, i, 0, i);
            RefClut ref;
            std::memset(ref.h, 0, sizeof ref.h);
            // Load, then load the same entries again.
            u32 line = 0;
            for (int rep = 0; rep < 3; ++rep) {
                ref.load(c, CBP, c.csa);
                gs_write(GS_TEX0_1, clut_tex0(c, CBP, c.csa, 1));
                draw_line_of_texels(c, line);
                expect_line(c, ref, line++, "load " + std::to_string(rep));
            }
            // One entry changed in memory (a 32-bit one in its high half).
            u32 x, y;
            entry_xy(c, n - 3, x, y);
            gs_write_pixel(c.cpsm, CBP, entry_bw(c), x, y, gs_read_pixel(c.cpsm, CBP, entry_bw(c), x, y) ^ (c32(c.cpsm) ? 0x00210000u : 0x8421u));
            ref.load(c, CBP, c.csa);
            gs_write(GS_TEX0_1, clut_tex0(c, CBP, c.csa, 1));
            draw_line_of_texels(c, line);
            expect_line(c, ref, line++, "one entry changed");
            // One entry drawn into by a primitive still queued at the load.
            entry_xy(c, 1, x, y);
            gs_write(GS_FRAME_1, frame_reg(CBP / 32, entry_bw(c), c.cpsm));
            gs_write(GS_TEST_1, 0);
            prim(6);
            rgba(0x18, 0x70, 0xe8, 0x81);
            xyz(x, y);
            xyz(x + 1, y + 1);
            gs_write(GS_TEX0_1, clut_tex0(c, CBP, c.csa, 1));
            gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32));
            gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
            ref.load(c, CBP, c.csa);
            draw_line_of_texels(c, line);
            expect_line(c, ref, line++, "one entry drawn into");
            // Another CLUT into the next slot, then the case's slot again
            // without a load, then its own CLUT reloaded.
            ref.load(c, CBP2, (c.csa + 1) & 31);
            gs_write(GS_TEX0_1, clut_tex0(c, CBP2, (c.csa + 1) & 31, 1));
            gs_write(GS_TEX0_1, clut_tex0(c, CBP, c.csa, 0));
            draw_line_of_texels(c, line);
            expect_line(c, ref, line++, "after another slot's load");
            ref.load(c, CBP, c.csa);
            gs_write(GS_TEX0_1, clut_tex0(c, CBP, c.csa, 1));
            draw_line_of_texels(c, line);
            expect_line(c, ref, line++, "own CLUT again");
        }
    gs_set_threads(1);
}

}  // namespace
