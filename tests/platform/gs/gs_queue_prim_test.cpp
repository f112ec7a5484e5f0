// Primitives handed to the drawing threads are written straight into their
// queue records, which hold only the vertices their type draws: every type,
// with the attributes its vertices carry, drawn through the queue at three
// threads equals the same stream drawn directly at one, byte for byte; the
// stream is long enough for the queue to wrap around with records of every
// size, and a state that samples its own frame goes behind barriers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

constexpr u32 BYTES = 3u << 20;

struct Case {
    const char* name;
    u32 type;     // 0 point .. 6 sprite
    u32 attrs;    // IIP 0x08, TME 0x10, FGE 0x20, ABE 0x40, FST 0x100
    int count;    // primitives (vertices for strips and fans)
    bool own;     // the texture is the frame itself
};

// A vertex from rng: anywhere in a span of pixels inside the window (a
// small one for the long streams) to the subpixel, every attribute set.
void send(std::mt19937& rng, u32 span) {
    auto r = [&](u32 n) { return (u32)(rng() % n); };
    rgba(r(256), r(256), r(256), r(256), 0.5f + (float)r(100) / 50.0f);
    st((float)r(1000) / 1000.0f, (float)r(1000) / 1000.0f);
    uv(r(16 * 64), r(16 * 64));
    const u32 x = 16 * 20 + r(16 * span), y = 16 * 10 + r(16 * (span < 200 ? span : 200));
    gs_write(GS_XYZF2, x | (u64)y << 16 | (u64)(1000 + r(50000)) << 32 | (u64)r(256) << 56);  // in subpixels
}

std::vector<u8> draw(const Case& c, int threads) {
    noisy_start(threads, 11, BYTES);
    gs_write(GS_XYOFFSET_1, 16 * 8 | (u64)(16 * 4) << 32);  // window = primitive - offset
    gs_write(GS_TEX0_1, c.own ? tex0(0, 10, PSMCT32, 8, 8, 1, 0) : tex0(4800, 4, PSMCT32, 8, 8, 1, 0));
    gs_write(GS_FOGCOL, 0x204060);
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
    std::mt19937 rng(c.type * 131 + c.attrs);
    prim(c.type, c.attrs);
    const u32 per = c.type == 0 ? 1 : c.type <= 2 || c.type == 6 ? 2 : 3;
    const bool strip = c.type == 2 || c.type == 4 || c.type == 5;
    const u32 span = c.count > 1000 ? 12 : 300;
    const int vertices = strip ? c.count : c.count * (int)per;
    for (int i = 0; i < vertices; ++i) send(rng, span);
    return local_bytes(BYTES);
}

TEST(GsQueuePrim, EveryTypeThroughTheQueueEqualsItDrawnDirectly) {
    const Case cases[] = {
        {"points, fog", 0, 0x20, 40, false},
        {"lines, Gouraud, ST texture", 1, 0x08 | 0x10, 40, false},
        {"line strip, flat, blend", 2, 0x40, 40, false},
        {"triangles, Gouraud, ST texture, fog", 3, 0x08 | 0x10 | 0x20, 30, false},
        {"triangle strip, UV texture, blend", 4, 0x08 | 0x10 | 0x40 | 0x100, 30, false},
        {"fan, flat, fog", 5, 0x20, 30, false},
        {"sprites, UV texture, fog, blend", 6, 0x10 | 0x20 | 0x40 | 0x100, 30, false},
        {"sprites, ST texture", 6, 0x10, 30, false},
        {"many points (the queue wraps)", 0, 0x08, 50000, false},
        {"many lines (the queue wraps)", 1, 0x08 | 0x20, 25000, false},
        {"many triangles (the queue wraps)", 3, 0x08 | 0x10, 16000, false},
        {"many sprites (the queue wraps)", 6, 0x10 | 0x100, 25000, false},
        {"triangles sampling their own frame", 3, 0x08 | 0x10 | 0x100, 30, true},
        {"sprites sampling their own frame", 6, 0x10 | 0x100, 30, true},
        {"points sampling their own frame", 0, 0x10 | 0x100, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> direct = draw(c, 1), queued = draw(c, 3);
        noisy_start(1, 11, BYTES);
        ASSERT_NE(direct, local_bytes(BYTES)) << "nothing was drawn";
        ASSERT_EQ(direct.size(), queued.size());
        EXPECT_EQ(first_difference(direct, queued), direct.size()) << "first differing byte";
    }
    gs_set_threads(1);
}

}  // namespace
