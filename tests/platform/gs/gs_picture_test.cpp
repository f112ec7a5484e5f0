// A small whole picture drawn from a register sequence, compared with a
// stored hash. The hash file is written on the first run and kept after.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/common/golden_store.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

// Each register write stays in force until replaced, so the order matters: every vertex takes the
// colour, Q and texture coordinate sent before it, and later shapes draw over or depth-test
// against earlier ones.
void draw_scene() {
    std_context(0);
    // Offsets are in sixteenths of a pixel. They put primitive point (1728, 1936) on window pixel
    // (0, 0), so the background's far corner lands on (640, 224), the area hashed below.
    gs_write(GS_XYOFFSET_1, (u64)(2048 - 320) * 16 | (u64)(2048 - 112) * 16 << 32);
    // Gouraud background (two triangles).
    prim(4, 0x08);
    rgba(20, 30, 90, 0x80);
    xyz(2048 - 320, 2048 - 112);
    rgba(90, 20, 30, 0x80);
    xyz(2048 + 320, 2048 - 112);
    rgba(10, 80, 20, 0x80);
    xyz(2048 - 320, 2048 + 112);
    rgba(200, 200, 40, 0x80);
    xyz(2048 + 320, 2048 + 112);
    // A 64x64 PSMT8 checker with a CSM1 palette, uploaded by transfer.
    u8 tex[64 * 64];
    // Cells are 8 x 8 texels. x * 4 peaks at 252 and 255 - y * 4 bottoms out at 3, so no index
    // wraps.
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) tex[y * 64 + x] = (u8)(((x >> 3) ^ (y >> 3)) & 1 ? x * 4 : 255 - y * 4);
    upload(3000, 2, PSMT8, 0, 0, 64, 64, tex, sizeof tex);
    u8 pal[256 * 4];
    for (u32 i = 0; i < 256; ++i) {
        pal[i * 4 + 0] = (u8)i;
        pal[i * 4 + 1] = (u8)(255 - i);
        pal[i * 4 + 2] = (u8)(i * 7);
        pal[i * 4 + 3] = (u8)(i / 2);
    }
    upload(3200, 1, PSMCT32, 0, 0, 16, 16, pal, sizeof pal);
    // The last argument loads the palette at this write, so the upload to 3200 has to come first.
    gs_write(GS_TEX0_1, tex0(3000, 2, PSMT8, 6, 6, 1, 0, 3200, PSMCT32, 0, 0, 1));
    gs_write(GS_TEX1_1, 0);
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
    prim(6, 0x10 | 0x40 | 0x100);
    rgba(0x80, 0x80, 0x80, 0x80);
    uv(0, 0);
    xyz(2048 - 200, 2048 - 80);
    uv(64 * 16 * 2, 64 * 16);
    xyz(2048 - 40, 2048 + 80);
    // Depth-tested triangles with fog, bilinear STQ texture, a fan and lines.
    gs_write(GS_ZBUF_1, ZBP);
    // Alpha must exceed 0x10; a pixel that fails still writes colour but leaves Z alone, which
    // shows later where the fan is tested.
    gs_write(GS_TEST_1, test_reg(1, 6, 0x10, 1, 0, 0, 1, 2));
    gs_write(GS_FOGCOL, 0x404080);
    gs_write(GS_TEX1_1, 1 << 5 | 1 << 6);
    prim(3, 0x08 | 0x10 | 0x20);
    rgba(255, 128, 64, 0x80, 1.0f);
    st(0.0f, 0.0f);
    xyzf(2048 - 20, 2048 - 100, 5000, 255);
    // The fifth argument is Q, and S and T are divided by it: S 0.5 over Q 0.5 gives 1.0, the
    // texture's full 64 texels.
    rgba(64, 255, 128, 0x80, 0.5f);
    st(0.5f, 0.0f);
    xyzf(2048 + 300, 2048 - 60, 1000, 0);
    rgba(128, 64, 255, 0x80, 2.0f);
    st(0.0f, 2.0f);
    xyzf(2048 + 100, 2048 + 110, 9000, 128);
    prim(5, 0x08);
    rgba(250, 250, 250, 0x80);
    xyz(2048 + 200, 2048, 3000);
    // The seventh rim point repeats the first and closes the hexagon. At Z 3000 the fan shows only
    // where the stored Z is no greater.
    for (int k = 0; k < 7; ++k) {
        rgba(40 * k, 255 - 30 * k, 100, 0x80);
        const int dx[7] = {60, 30, -30, -60, -30, 30, 60}, dy[7] = {0, 50, 50, 0, -50, -50, 0};
        xyz((u32)(2048 + 200 + dx[k]), (u32)(2048 + dy[k]), 3000);
    }
    gs_write(GS_TEST_1, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
    prim(2);
    rgba(255, 255, 255, 0x80);
    xyz(2048 - 310, 2048 - 100);
    xyz(2048 + 310, 2048 + 100);
    xyz(2048 + 310, 2048 - 100);
    // A second context draws a 16-bit inset.
    gs_write(GS_FRAME_2, frame_reg(80, 2, PSMCT16));
    gs_write(GS_SCISSOR_2, scissor(0, 127, 0, 63));
    gs_write(GS_TEST_2, test_reg(0, 0, 0, 0, 0, 0, 1, 1));
    gs_write(GS_ZBUF_2, ZBP | (u64)1 << 32);
    gs_write(GS_DTHE, 1);
    gs_write(GS_DIMX, 0x1735264017352640ull);
    // 0x200 selects context 2, so the _2 registers above apply.
    prim(3, 0x08 | 0x200);
    rgba(255, 0, 0, 0x80);
    xyz(0, 0);
    rgba(0, 255, 0, 0x80);
    xyz(128, 0);
    rgba(0, 0, 255, 0x80);
    xyz(0, 64);
}

// FNV-1a over the four bytes of v, lowest first; h carries the running hash from pixel to pixel.
u64 fnv(u64 h, u32 v) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    return h;
}

TEST(GsPicture, SceneMatchesTheStoredHash) {
    kx_vclock_reset();
    gs_core_reset();
    draw_scene();
    u64 h = 0xcbf29ce484222325ull;
    for (u32 y = 0; y < 224; ++y)
        for (u32 x = 0; x < 640; ++x) h = fnv(h, gs_read_pixel(PSMCT32, 0, 10, x, y));
    // FRAME counts pages but this read takes blocks, 32 to a page, so page 80 becomes block 2560.
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 128; ++x) h = fnv(h, gs_read_pixel(PSMCT16, 80 * 32, 2, x, y));
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
    std::string path = KX_TEST_DATA;
    path += "/platform/gs/scene.hash";
    std::string stored;
    switch (golden_hash_check(path, text, &stored)) {
    // A first run has nothing to compare with, so it reports a skip, not a pass.
    case GoldenHash::kWritten: GTEST_SKIP() << "stored the first hash in " << path;
    case GoldenHash::kSame:
    case GoldenHash::kRenewed: return;
    case GoldenHash::kDiffers: EXPECT_EQ(stored, text);
    }
}

}  // namespace
