// Whatever the program sends, the GS never reads or writes outside its
// memory and never stops: random register traffic, with the vertex and
// texture registers favoured so that many primitives are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

TEST(GsRobust, RandomRegisterTrafficStaysInsideLocalMemory) {
    kx_vclock_reset();
    gs_core_reset();
    std::mt19937_64 rng(1234);
    const u32 regs[] = {GS_PRIM,     GS_RGBAQ,     GS_ST,       GS_UV,       GS_XYZF2,   GS_XYZ2,    GS_TEX0_1,
                        GS_TEX0_2,   GS_CLAMP_1,   GS_TEX1_1,   GS_TEX2_1,   GS_XYZ3,    GS_TEXA,    GS_TEST_1,
                        GS_ALPHA_1,  GS_FRAME_1,   GS_ZBUF_1,   GS_TEXCLUT,  GS_MIPTBP1_1, GS_DIMX,  GS_DTHE,
                        GS_SCISSOR_1, GS_XYOFFSET_1, GS_BITBLTBUF, GS_TRXPOS, GS_TRXREG,  GS_TRXDIR,  GS_HWREG,
                        GS_PRMODECONT, GS_PRMODE, GS_FBA_1,    GS_PABE,     GS_COLCLAMP, 0x7f,       0x1234};
    for (int i = 0; i < 6000; ++i) {
        const u32 reg = regs[rng() % (sizeof regs / sizeof regs[0])];
        u64 v = rng();
        if (reg == GS_SCISSOR_1 && (i & 1)) v &= 0x003f0000003f0000ull;  // keep most draws small
        if (reg == GS_TRXREG) v &= 0x0000003f0000003full;
        if (reg == GS_ST && (i % 3) == 0) {
            const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f};
            v = f2u(bad[rng() % 3]) | f2u(bad[rng() % 3]) << 32;
        }
        gs_write(reg, v);
    }
    SUCCEED();
}

}  // namespace
