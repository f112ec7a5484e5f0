// The vertex queue: strips and fans carry every attribute of their earlier
// vertices along, so that drawing them equals drawing the same primitives as
// separate lines or triangles, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

struct V {
    u32 x, y, z, f;
    u32 rgba;
    float s, t, q;
    u32 u, v;
};

void send(const V& v) {
    rgba(v.rgba & 0xff, (v.rgba >> 8) & 0xff, (v.rgba >> 16) & 0xff, v.rgba >> 24, v.q);
    st(v.s, v.t);
    uv(v.u, v.v);
    xyzf(v.x, v.y, v.z, v.f);
}

std::vector<V> vertices() {
    std::vector<V> vs;
    for (u32 i = 0; i < 9; ++i) {
        V v;
        v.x = 20 + 37 * i + (i & 1) * 5;
        v.y = (i & 1) ? 150 : 20 + 3 * i;
        v.z = 1000 + 77 * i;
        v.f = 255 - 23 * i;
        v.rgba = (40 + 20 * i) | (200 - 15 * i) << 8 | (17 * i) << 16 | (0x30 + 8 * i) << 24;
        v.s = 0.1f + 0.07f * (float)i;
        v.t = 0.9f - 0.05f * (float)i;
        v.q = 1.0f + 0.125f * (float)i;
        v.u = 16 * (3 + 11 * i);
        v.v = 16 * (60 - 5 * i);
        vs.push_back(v);
    }
    return vs;
}

struct Case {
    const char* name;
    u32 type;   // 2 line strip, 4 triangle strip, 5 fan
    u32 attrs;  // IIP 0x08, TME 0x10, FGE 0x20, ABE 0x40, FST 0x100
};

// The picture drawn as the case's strip or fan (list false) or as the same
// primitives one by one (list true).
std::vector<u8> draw(const Case& c, bool list, int threads) {
    noisy_start(threads, 5, 3u << 20);
    gs_write(GS_TEX0_1, tex0(4800, 4, PSMCT32, 8, 8, 1, 0));
    gs_write(GS_FOGCOL, 0x204060);
    gs_write(GS_ALPHA_1, alpha_reg(0, 1, 0, 1));
    const std::vector<V> vs = vertices();
    if (!list) {
        prim(c.type, c.attrs);
        for (const V& v : vs) send(v);
    } else {
        const u32 per = c.type == 2 ? 2 : 3;
        prim(c.type == 2 ? 1 : 3, c.attrs);
        for (size_t i = per - 1; i < vs.size(); ++i) {
            if (c.type == 2) {
                send(vs[i - 1]);
                send(vs[i]);
            } else if (c.type == 4) {
                send(vs[i - 2]);
                send(vs[i - 1]);
                send(vs[i]);
            } else {
                send(vs[0]);
                send(vs[i - 1]);
                send(vs[i]);
            }
        }
    }
    return local_bytes(3u << 20);
}

TEST(GsVertexQueue, StripsAndFansEqualTheirPrimitivesOneByOne) {
    const Case cases[] = {
        {"line strip, Gouraud, fog", 2, 0x08 | 0x20},
        {"line strip, ST texture, blend", 2, 0x08 | 0x10 | 0x40},
        {"triangle strip, Gouraud, ST texture, fog", 4, 0x08 | 0x10 | 0x20},
        {"triangle strip, UV texture, blend", 4, 0x08 | 0x10 | 0x40 | 0x100},
        {"triangle strip, flat", 4, 0x00},
        {"fan, Gouraud, ST texture, fog, blend", 5, 0x08 | 0x10 | 0x20 | 0x40},
        {"fan, UV texture, flat", 5, 0x10 | 0x100},
    };
    for (const int threads : {1, 3})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            const std::vector<u8> strip = draw(c, false, threads), one_by_one = draw(c, true, threads);
            noisy_start(threads, 5, 3u << 20);
            ASSERT_NE(strip, local_bytes(3u << 20)) << "nothing was drawn";
            ASSERT_EQ(strip.size(), one_by_one.size());
            EXPECT_EQ(first_difference(strip, one_by_one), strip.size()) << "first differing byte";
        }
    gs_set_threads(1);
}

}  // namespace
