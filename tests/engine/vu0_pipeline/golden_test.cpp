// A frame of objects drawn on the main processor through the whole VU0
// path: scissor puts, the opaque and translucent object passes, the clip
// words, the clipped pipelines, the DMA queue, the GIF and the GS. A lit,
// textured floor (rows of quads, repeated texture, fogged with distance) that
// runs out of the frame on three sides and under the camera, an opaque box
// crossing the left edge and a half-transparent, two-sided box crossing the
// right edge. Every triangle that crosses the view volume is cut into a fan
// by the clipper. Compared by hash with tests/data/engine/vu0_pipeline/.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/engine/textures/tex_fixture.h"
#include "world/stage.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light_matrix.h"
#include "engine/scheduler.h"
#include "engine/vu0_pipe.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "tests/common/golden.h"
#include "tools/lib/tim2_write.h"
#include "tests/common/golden3d.h"

using namespace kxtools;
using namespace kxtest;

namespace {

constexpr u32 kBoxPicture = 0x01000000;
constexpr u32 kFloorPicture = 0x01040000;
constexpr u32 kClipWords = 0x01100000;    // one 64-byte slot per object
constexpr u32 kVertices = 0x01110000;     // 0x10000 per object
constexpr u32 kPackets = 0x01200000;      // 0x10000 per object
constexpr u32 kScissors = 0x01300000;     // 0x20000 per object

enum Object { kFloor, kBox, kGlass, kObjects };

// The model builder: strips of 64-byte vertices, lit in the model's frame
// by a key light and an ambient (the clipped pipelines take the vertex
// colour as it is, 128 = the texture's own colour).
struct Model {
    std::vector<Vu0Vertex> v;
    f32 light[3] = {0.3f, -0.7f, -1.0f};   // the way the light travels, in the model's frame

    Model() { normalise(light); }

    void vertex(const f32* p, const f32* n, f32 s, f32 t, bool start, f32 base) {
        Vu0Vertex x{};
        std::memcpy(x.pos, p, 12);
        x.pos[3] = start ? kVu0NoKick : 0.0f;
        std::memcpy(x.normal, n, 12);
        const f32 lit = -dot(n, light);
        const f32 k = 0.35f + 0.95f * (lit > 0 ? lit : 0);
        x.colour[0] = base * k * 1.05f;
        x.colour[1] = base * k;
        x.colour[2] = base * k * 0.9f;
        x.colour[3] = 128.0f;
        x.st[0] = s;
        x.st[1] = t;
        x.st[2] = 1.0f;
        // The winding sign that makes the triangle ending here front-facing
        // when its normal points at the eye.
        const size_t i = v.size();
        if (!start && i >= 2) {
            const f32* a = v[i - 2].pos;
            const f32* b = v[i - 1].pos;
            const f32 ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const f32 ac[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
            const f32 c[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                              ab[0] * ac[1] - ab[1] * ac[0]};
            x.normal[3] = dot(c, n) > 0 ? 1.0f : -1.0f;
        }
        v.push_back(x);
    }

    // A box of half size h about the origin: six faces of one quad each.
    void box(f32 h, f32 base) {
        for (int axis = 0; axis < 3; axis++)
            for (f32 sgn : {-1.0f, 1.0f}) {
                f32 n[3] = {0, 0, 0};
                n[axis] = sgn;
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                for (int k = 0; k < 4; k++) {
                    const f32 su = (k & 1) ? 1.0f : -1.0f, sw = (k & 2) ? 1.0f : -1.0f;
                    f32 p[3];
                    p[axis] = sgn * h;
                    p[u] = su * h;
                    p[w] = sw * h;
                    vertex(p, n, (su + 1) / 2, (sw + 1) / 2, k < 2, base);
                }
            }
    }

    // A floor at y = 0 of cols x rows quads of size q, starting at (x0, z0),
    // one strip per row; the texture repeats once per quad.
    void floor(f32 x0, f32 z0, f32 q, int cols, int rows, f32 base) {
        const f32 up[3] = {0, 1, 0};
        for (int r = 0; r < rows; r++)
            for (int c = 0; c <= cols; c++)
                for (int e = 0; e < 2; e++) {
                    const f32 p[3] = {x0 + q * f32(c), 0.0f, z0 + q * f32(r + e)};
                    vertex(p, up, f32(c), f32(r + e), c == 0, base);
                }
    }
};

class Vu0Golden : public Golden3d {
protected:
    // Places an object's vertices and its six clip words in console memory;
    // returns the address of the words.
    static u32 stage(Object o, const Model& m, const VramW* texture, s32 clamp) {
        const u32 vertices = kVertices + u32(o) * 0x10000;
        EXPECT_LE(m.v.size() * sizeof(Vu0Vertex), 0x10000u);
        EXPECT_LE((3 * m.v.size() + 7) * 16, 0x10000u);
        EXPECT_LE(m.v.size() * kScisAreaPerVertex, 0x20000u);
        std::memcpy(ee_ptr(vertices), m.v.data(), m.v.size() * sizeof(Vu0Vertex));
        const Vu0ClipWords w = {ee_addr(texture), vertices, packet(o), scissor(o), s32(m.v.size()), clamp};
        const u32 at = kClipWords + u32(o) * 64;
        std::memcpy(ee_ptr(at), &w, sizeof w);
        return at;
    }
    static u32 packet(Object o) { return kPackets + u32(o) * 0x10000; }
    static u32 scissor(Object o) { return kScissors + u32(o) * 0x20000; }

    // The queued chains: strips and polygon packets of each object.
    struct Sent {
        u32 strips[kObjects] = {}, polygons[kObjects] = {};
    };
    static Sent sent() {
        Sent s;
        const DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        for (s32 i = 0; i < q->count; i++) {
            const u32 e = ee_ld32(ee_ptr(q->entries.addr + 4 * u32(i)));
            if (e >> 28 != kDmaQueChain) continue;
            const u32 a = e & 0x0fffffffu;
            for (int o = 0; o < kObjects; o++) {
                s.strips[o] += a == packet(Object(o));
                s.polygons[o] += a >= scissor(Object(o)) && a < scissor(Object(o)) + 0x20000;
            }
        }
        return s;
    }

};

TEST_F(Vu0Golden, LitTexturedObjectsCutAtTheFrameEdges) {
    fog(40.0f, 30000.0f);
    const f32 eye[3] = {0, 90, 160}, target[3] = {0, 12, 0};
    camera(eye, target);
    VramW* box_tex = cpTim2Load(place(checker(0x40a0e0, 0xd0e8f0), kBoxPicture), 1, 0);
    VramW* floor_tex = cpTim2Load(place(checker(0x507848, 0x90a878), kFloorPicture), 1, 0);
    ASSERT_NE(box_tex, nullptr);
    ASSERT_NE(floor_tex, nullptr);

    Model floor_m, box_m, glass_m;
    floor_m.floor(-240, -200, 40, 12, 9, 128);
    box_m.box(26, 150);
    glass_m.box(22, 170);
    const u32 clip[kObjects] = {stage(kFloor, floor_m, floor_tex, 1), stage(kBox, box_m, box_tex, 0),
                                stage(kGlass, glass_m, box_tex, 0)};

    // The objects' draw steps: scissor puts with their world matrices.
    MdlPartRecord r{};
    r.kind = 0x20;
    f32 world[4][4];
    place_matrix(world, 0.0f, 0.0f, 0.0f, 0.0f);
    gLoadMatrix(world);
    gObjPutUseViewMatrixScissor(&r, clip[kFloor]);
    place_matrix(world, -0.1f, -100.0f, 26.0f, 10.0f);
    gLoadMatrix(world);
    gObjPutUseViewMatrixScissor(&r, clip[kBox]);
    place_matrix(world, -0.5f, 100.0f, 22.0f, 20.0f);
    gLoadMatrix(world);
    gObjPutUseViewMatrixScissorTrnsl(&r, clip[kGlass], 0.5f);

    // The passes as the game task runs them.
    Ps2_w->fog_last = 0xff;
    stage_fogcol_set(0);
    ObjDraw();
    ObjDrawTl();

    const Sent s = sent();
    for (int o = 0; o < kObjects; o++) {
        SCOPED_TRACE(o);
        EXPECT_EQ(s.strips[o], 1u);
        EXPECT_GT(s.polygons[o], 0u);   // each crosses the view volume
    }
    // The translucent box takes its alpha from the colour scale (128 x 0.5)
    // and no fog; the opaque ones their vertex alpha and the fog curve.
    EXPECT_EQ(ee_ld32(ee_ptr(packet(kGlass) + (7 + 3 * 2 + 1) * 16 + 12)), 64u);
    EXPECT_EQ(ee_ld32(ee_ptr(packet(kGlass) + (7 + 3 * 2 + 2) * 16 + 12)) & 0xff0, 0xff0u);
    EXPECT_EQ(ee_ld32(ee_ptr(packet(kBox) + (7 + 3 * 2 + 1) * 16 + 12)), 128u);

    GsPicture pic;
    kx_golden_finish(pic);
    EXPECT_EQ(fans, s.polygons[kFloor] + s.polygons[kBox] + s.polygons[kGlass]);
    kx_golden_compare(pic, "engine/vu0_pipeline", "objects_cut");
}

}  // namespace
