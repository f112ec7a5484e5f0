#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "unit/pl_floor.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "world/view_work.h"

namespace {

constexpr f32 kD = 600.0f;         // screen distance
constexpr f32 kDepth = 16777215.0f;  // GS depth = kDepth / view z

// A camera at the origin looking along +z, y down: world = view.
void set_camera() {
    const f32 unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const f32 vs[16] = {kD, 0, 0, 0, 0, kD, 0, 0, 2048, 2048, 0, 1, 0, 0, kDepth, 0};
    std::memcpy(crr_view->world_view, unit, sizeof unit);
    std::memcpy(crr_view->view_screen, vs, sizeof vs);
    std::memcpy(crr_view->world_screen, vs, sizeof crr_view->world_screen);
    crr_view->water = 0;
    crr_view->under_water = 0;
    Sys->class_flag = 1;   // no water on the stage
}

struct Placed {
    s32 layer;
    u32 bucket;
    u32 rec;
};

// Every record linked into the two translucent layers.
std::vector<Placed> placed() {
    std::vector<Placed> out;
    for (s32 layer : {1, 2}) {
        const OtLayer& l = Ot_work[layer];
        for (u32 b = 0; b < l.buckets; b++) {
            const u32 at = l.bucket_adr + 4 * b;
            u32 link = ee_ld32(ee_ptr(at)) & 0x0fffffffu;
            while (link != ((at + 4) & 0x0fffffffu)) {
                out.push_back({layer, b, link});
                link = ee_ld32(ee_ptr(link)) & 0x0fffffffu;
            }
        }
    }
    return out;
}

struct Vtx {
    s32 x, y, z;
    u32 colour, uv;
};
// The vertices of a textured strip or fan record.
std::vector<Vtx> vertices(u32 rec) {
    std::vector<Vtx> v;
    const u32 n = ee_ptr(rec)[0x0c];
    const u32 at = ee_ld32(ee_ptr(rec + 0x10));
    for (u32 i = 0; i < n; i++) {
        const u8* p = ee_ptr(at + 20 * i);
        v.push_back({s16(ee_ld16(p)), s16(ee_ld16(p + 2)), s32(ee_ld32(p + 4)), ee_ld32(p + 12), ee_ld32(p + 16)});
    }
    return v;
}

u32 uvw(s32 u, s32 v) { return (u32(u) & 0xffff) | (u32(v) << 16); }

// Screen position of a world point under the test camera.
ScreenVertex screen_of(f32 x, f32 y, f32 z) {
    const f32 p[4] = {x, y, z, 1};
    ScreenVertex s;
    P_RotTransPers(&s.x, &crr_view->world_screen[0][0], p);
    return s;
}

class Prim3d : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        SystemWorkInit();
        ps2_work_init();
        Otwork_setup();
        Otwork_init();
        InitTmpSPR();
        crr_view = &view_block.view[0];
        set_camera();
        std::memset(&DrawParam, 0, sizeof DrawParam);
        DrawParam.colours = colours;
        DrawParam.uvs = uvs;
        DrawParam.layer = Ot_Translucent;
        DrawParam.scale[0] = DrawParam.scale[1] = 1.0f;
        DrawParam.size = size;
        DrawParam.pivot = pivot;
        DrawParam.matrix = matrix;
        DrawParam.alpha_factor = 1.0f;
    }
    void TearDown() override { EXPECT_EQ(tmp_spr_remain, kTmpSprUnits) << "scratch units given back"; }
    void place(f32 x, f32 y, f32 z) {
        const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        std::memcpy(matrix, m, sizeof m);
    }
    u32 colours[32] = {0x80404040u};
    u32 uvs[32] = {uvw(0, 0), uvw(64, 32)};
    f32 size[2] = {10, 10};
    f32 pivot[2] = {0, 0};
    f32 matrix[4][4] = {};
};

// ---- projection ---------------------------------------------------------------------

TEST_F(Prim3d, ProjectionFlagsFollowTheBoundsAndTheDepthLimits) {
    // The unit matrix: the point's own coordinates divided by its w.
    const f32 unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        f32 p[4];
        u32 flags;
    } cases[] = {
        {{2048, 2048, 0, 1}, 0},
        {{100, 4095, 0, 1}, 0},
        {{0, 2048, 0, 1}, kProjOnBound},
        {{2048, 4096, 0, 1}, kProjOnBound},
        {{-1, 2048, 0, 1}, kProjOutside},
        {{2048, 4097, 0, 1}, kProjOutside},
        {{-2048, -2048, 0, -1}, kProjOutside | kProjNear},   // behind the eye
        {{2048, 2048, 0, 0}, kProjOnBound | kProjNear},      // on the eye plane: no division by zero
        {{2048.0f * 3e6f, 2048.0f * 3e6f, 0, 3e6f}, kProjFar},
        {{1024, 1024, 0, 0.5f}, kProjNear},
        {{NAN, 2048, 0, 1}, kProjOutside},
    };
    for (const Case& c : cases) {
        s32 out[4 * 1];
        EXPECT_EQ(P_RotTransPersN(out, unit, c.p, 1), c.flags) << c.p[0] << "," << c.p[1] << "," << c.p[3];
        EXPECT_EQ(u32(out[3]), c.flags);
        const u32 single = P_RotTransPers(out, unit, c.p);
        EXPECT_EQ(single, (c.flags & 0x30) | ((c.flags & 0xc0) ? 1u : 0u));
    }
    s32 out[4];
    const f32 centre[4] = {2048, 2048, 5, 1};
    EXPECT_EQ(P_RotTransPers(out, unit, centre), 0u);
    EXPECT_EQ(out[0], 320);
    EXPECT_EQ(out[1], 112);
    EXPECT_EQ(out[2], 5);
    // The eye plane gives zeros rather than infinities; depth saturates.
    const f32 eye[4] = {5, 5, 5, 0};
    P_RotTransPers(out, unit, eye);
    EXPECT_EQ(out[0], -1728);
    EXPECT_EQ(out[2], 0);
    const f32 deep[4] = {2048, 2048, 1e30f, 1};
    P_RotTransPers(out, unit, deep);
    EXPECT_EQ(out[2], INT32_MAX);
    const f32 shallow[4] = {2048, 2048, -1e30f, 1};
    P_RotTransPers(out, unit, shallow);
    EXPECT_EQ(out[2], INT32_MIN);
}

TEST_F(Prim3d, StripProjectionStopsAtAFlagOrGivesTheMeanDepthIndex) {
    const f32 unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const f32 pts[3][4] = {{100, 100, 4096, 7}, {200, 200, 8192, 9}, {300, 300, 2048 * 9, 1}};
    s32 out[12];
    // z/w: 585, 910, 18432; ((585 + 910 + 18432) >> 11) / 3 = 3.
    EXPECT_EQ(P_RotTransPersNZ(out, unit, &pts[0][0], 3), 0u);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(out[7], 9);
    const f32 bad[3][4] = {{100, 100, 0, 1}, {-5, 100, 0, 1}, {100, 100, 0, 1}};
    EXPECT_EQ(P_RotTransPersNZ(out, unit, &bad[0][0], 3), u32(kProjOutside));
}

TEST_F(Prim3d, SightPosAndNearModelDistance) {
    f32 v[4] = {0, 0, 100, 1};   // projects to GS (2048, 2048)
    EXPECT_EQ(GetSightPos(v, v), 0);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], -0.1f);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    f32 side[4] = {200, 0, 100, 1};   // GS x 3248: 1200 x 0.000164 is beyond 0.1
    EXPECT_EQ(GetSightPos(side, side), 1);
    f32 behind[4] = {0, 0, -100, 1};
    EXPECT_EQ(GetSightPos(behind, behind), 1);

    Sys2->model_dist_sq = 10000.0f;
    const f32 at100[4] = {100, 0, 0, 1}, beyond[4] = {100.01f, 0, 0, 1};
    EXPECT_EQ(Set_pl_model_flag(at100), 1);
    EXPECT_EQ(Set_pl_model_flag(beyond), 0);
}

// ---- sprites and rectangles ------------------------------------------------------------

TEST_F(Prim3d, SpritesOffScreenOrBehindAreRejected) {
    const f32 front[4] = {0, 0, 200, 1};
    DrawParam.vertices = front;
    EXPECT_EQ(DrawSprite3D(&DrawParam), 1);
    auto p = placed();
    ASSERT_EQ(p.size(), 1u);
    const auto v = vertices(p[0].rec);
    ASSERT_EQ(v.size(), 4u);
    // One depth for all corners: that of a point (10 + 10) / 8 nearer.
    const s32 z = screen_of(0, 0, 200.0f - 2.5f).z;
    for (const Vtx& x : v) EXPECT_EQ(x.z, z);
    EXPECT_EQ(p[0].layer, 1);
    EXPECT_EQ(p[0].bucket, u32(z >> 11));
    EXPECT_EQ(v[0].uv, uvw(0, 0));
    EXPECT_EQ(v[3].uv, uvw(64, 32));

    Otwork_init();
    // Right of the frame: its projection succeeds, yet every corner is past x = 640.
    const f32 right[4] = {200, 0, 200, 1};
    ASSERT_EQ(screen_of(200, 0, 200).flags, 0);
    DrawParam.vertices = right;
    EXPECT_EQ(DrawSprite3D(&DrawParam), 0);
    EXPECT_EQ(DrawSprite3Dx4(&DrawParam), 0);
    const f32 behind[4] = {0, 0, -50, 1};
    DrawParam.vertices = behind;
    EXPECT_EQ(DrawSprite3D(&DrawParam), 0);
    EXPECT_TRUE(placed().empty());

    DrawParam.vertices = front;
    EXPECT_EQ(DrawSprite3Dx4(&DrawParam), 1);
    p = placed();
    ASSERT_EQ(p.size(), 1u);
    const auto f = vertices(p[0].rec);
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[0].uv, uvw(64, 32));
    EXPECT_EQ(f[1].uv, uvw(0, 0));
    EXPECT_EQ(f[2].uv, uvw(64, 0));
    EXPECT_EQ(f[4].uv, uvw(0, 32));
    EXPECT_EQ(f[1].x, f[9].x);
}

TEST_F(Prim3d, RectangleCornersFollowTheOrientation) {
    // Width axis, height axis and corner order per orientation.
    const s32 axes[6][2] = {{0, 1}, {1, 2}, {2, 0}, {1, 0}, {2, 1}, {0, 2}};
    const f32 upright[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, turned[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    size[0] = 8;
    size[1] = 6;
    pivot[0] = 2;
    pivot[1] = 1;
    place(5, -3, 150);
    for (u8 o = 0; o < 6; o++) {
        Otwork_init();
        DrawParam.orientation = o;
        ASSERT_EQ(DrawRectangle3D(&DrawParam), 1) << int(o);
        const auto p = placed();
        ASSERT_EQ(p.size(), 1u);
        const auto v = vertices(p[0].rec);
        ASSERT_EQ(v.size(), 4u);
        s32 zsum = 0;
        for (int i = 0; i < 4; i++) {
            const f32(*c)[2] = o < 3 ? upright : turned;
            f32 w[3] = {5, -3, 150};
            w[axes[o][0]] += c[i][0] * 8 - 2;
            w[axes[o][1]] += c[i][1] * 6 - 1;
            const ScreenVertex s = screen_of(w[0], w[1], w[2]);
            EXPECT_EQ(v[i].x, s.x) << int(o) << " corner " << i;
            EXPECT_EQ(v[i].y, s.y) << int(o) << " corner " << i;
            zsum += s.z;
        }
        EXPECT_EQ(v[0].uv, uvw(0, 0));
        EXPECT_EQ(v[1].uv, uvw(0, 32));
        EXPECT_EQ(v[2].uv, uvw(64, 0));
        EXPECT_EQ(v[3].uv, uvw(64, 32));
        EXPECT_EQ(p[0].bucket, u32(zsum) >> 11 >> 2) << "the mean depth index";
    }
    // Lying flat with pivot (1, 1), size (2, 2): -1 to 1 along z and x at y = 0.
    Otwork_init();
    size[0] = size[1] = 2;
    pivot[0] = pivot[1] = 1;
    place(0, 0, 100);
    DrawParam.orientation = 2;
    ASSERT_EQ(DrawRectangle3D(&DrawParam), 1);
    const auto v = vertices(placed()[0].rec);
    const f32 expect[4][2] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}};   // (x, z): x = 2b - 1, z = 2a - 1
    for (int i = 0; i < 4; i++) {
        const ScreenVertex s = screen_of(expect[i][0], 0, 100 + expect[i][1]);
        EXPECT_EQ(v[i].x, s.x);
        EXPECT_EQ(v[i].y, s.y);
    }
}

TEST_F(Prim3d, FourQuadRectangleAndOffScreenRectangles) {
    place(0, 0, 100);
    DrawParam.orientation = 0;
    ASSERT_EQ(DrawRectangle3Dx4(&DrawParam), 1);
    const auto v = vertices(placed()[0].rec);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0].x, screen_of(0, 0, 100).x);
    EXPECT_EQ(v[1].x, screen_of(-5, 5, 100).x);
    EXPECT_EQ(v[1].y, screen_of(-5, 5, 100).y);
    Otwork_init();
    place(-300, 0, 100);   // all left of x = 0
    EXPECT_EQ(DrawRectangle3D(&DrawParam), 0);
    EXPECT_EQ(DrawRectangle3Dx4(&DrawParam), 0);
    place(0, 0, 0.5f);     // nearer than the near limit
    EXPECT_EQ(DrawRectangle3D(&DrawParam), 0);
    EXPECT_TRUE(placed().empty());
}

// ---- ribbons --------------------------------------------------------------------

TEST_F(Prim3d, RibbonWithOneNearPointDrawsNothing) {
    f32 pts[32][4];
    for (int i = 0; i < 32; i++) {
        pts[i][0] = f32(i) - 16;
        pts[i][1] = f32(i & 1);
        pts[i][2] = 100;
        pts[i][3] = 1;
    }
    pts[17][2] = 0.5f;
    DrawParam.vertices = pts;
    DrawParam.count = 32;
    DrawParam.matrix = nullptr;
    EXPECT_EQ(DrawStripFT3D(&DrawParam), 0);
    EXPECT_EQ(DrawStripGT3D(&DrawParam), 0);
    EXPECT_TRUE(placed().empty());
    pts[17][2] = 100;
    DrawStripGT3D(&DrawParam);
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(vertices(placed()[0].rec).size(), 32u);
}

TEST_F(Prim3d, RibbonsSortAcrossAllBuckets) {
    // Ribbons at distances 10, 40 and 200 land in their mean depth index,
    // far apart, rather than all in buckets 0 to 3.
    f32 pts[4][4] = {{-1, 0, 0, 1}, {-1, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};
    DrawParam.vertices = pts;
    DrawParam.count = 4;
    std::vector<u32> buckets;
    for (f32 z : {10.0f, 40.0f, 200.0f}) {
        Otwork_init();
        place(0, 0, z);   // the matrix path
        EXPECT_EQ(DrawStripFT3D(&DrawParam), 0);
        const auto p = placed();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].layer, 1);
        EXPECT_EQ(p[0].bucket, u32(screen_of(0, 0, z).z) * 4 >> 11 >> 2);
        buckets.push_back(p[0].bucket);
    }
    EXPECT_GT(buckets[0], buckets[1]);
    EXPECT_GT(buckets[1], buckets[2]);
    EXPECT_GT(buckets[2], 3u);
    // Outside layer 1 the caller's layer and depth stand.
    Otwork_init();
    DrawParam.layer = Ot_TranslucentX;
    DrawParam.depth = 77;
    DrawStripFT3D(&DrawParam);
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0].bucket, 77u);
    // A ribbon longer than the scratch area is refused.
    DrawParam.count = 2000;
    EXPECT_EQ(DrawStripFT3D(&DrawParam), 0);
}

// ---- water-crossing rectangles ----------------------------------------------------

// A tilted rectangle of orientation 0 whose corner (a, b) sits at height
// c + a p + b q; corners are (0,1) (0,0) (1,1) (1,0).
void tilt(f32 (*m)[4], f32 c, f32 p, f32 q) {
    const f32 t[16] = {1, p / 10, 0, 0, 0, q / 10, 1, 0, 0, 1, 0, 0, -5, c, 100, 1};
    std::memcpy(m, t, sizeof t);
}
u32 mask_of(f32 c, f32 p, f32 q) {
    const f32 ab[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    u32 m = 0;
    for (int i = 0; i < 4; i++)
        if (c + ab[i][0] * p + ab[i][1] * q <= 0) m |= 1u << i;
    return m;
}

TEST_F(Prim3d, EveryWaterCrossingMaskGivesItsSectionsAndLayers) {
    struct Split {
        u32 mask, n1, n2, first1, first2;
    } splits[] = {
        {1, 3, 5, 0, 1},  {14, 3, 5, 0, 1}, {2, 3, 5, 1, 0},  {13, 3, 5, 1, 0}, {3, 4, 4, 0, 2},
        {12, 4, 4, 0, 2}, {4, 3, 5, 2, 0},  {11, 3, 5, 2, 0}, {5, 4, 4, 0, 1},  {10, 4, 4, 0, 1},
        {7, 3, 5, 3, 0},  {8, 3, 5, 3, 0},
    };
    crr_view->water = 1;
    Sys->class_flag = 0;   // the stage has water
    DrawParam.orientation = 0;
    DrawParam.fog_point = nullptr;
    const f32 vals[] = {-3.5f, -1.5f, -0.75f, 0.5f, 1.25f, 3.5f};
    for (const Split& s : splits) {
        bool found = false;
        f32 c = 0, p = 0, q = 0;
        for (f32 a : vals)
            for (f32 b : vals)
                for (f32 d : vals)
                    if (!found && mask_of(a, b, d) == s.mask) {
                        found = true;
                        c = a, p = b, q = d;
                    }
        ASSERT_TRUE(found) << s.mask;
        tilt(matrix, c, p, q);
        // -1: the view has not been tested yet, which is not under water.
        for (s8 under : {0, 1, -1}) {
            Otwork_init();
            crr_view->under_water = under;
            EXPECT_EQ(DrawRectangle3D_BS(&DrawParam), 1);
            const auto placed_now = placed();
            ASSERT_EQ(placed_now.size(), 2u) << "mask " << s.mask;
            // Each section goes into the layer of its side: beyond the surface
            // (layer 2) is the wet side seen from above, the dry side from below.
            auto layer_of = [&](u32 corner) {
                const bool wet = (s.mask >> corner) & 1;
                return wet != (under == 1) ? 2 : 1;
            };
            bool seen1 = false, seen2 = false;
            for (const Placed& pl : placed_now) {
                const u32 n = vertices(pl.rec).size();
                const bool one = n == s.n1 && pl.layer == layer_of(s.first1);
                const bool two = n == s.n2 && pl.layer == layer_of(s.first2);
                if (one && !seen1) seen1 = true;
                else if (two) seen2 = true;
            }
            EXPECT_TRUE(seen1 && seen2) << "mask " << s.mask << " under " << int(under);
        }
    }
    crr_view->under_water = 0;
    // Wholly under water: one strip in layer 2 when the camera is above.
    for (f32 c : {-2.0f, 2.0f}) {
        Otwork_init();
        tilt(matrix, c, 0, 0);
        EXPECT_EQ(DrawRectangle3D_BS(&DrawParam), 1);
        const auto p = placed();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(vertices(p[0].rec).size(), 4u);
        EXPECT_EQ(p[0].layer, c < 0 ? 2 : 1);
    }
    // No water on the stage: whole, even though it crosses y = 0.
    Otwork_init();
    Sys->class_flag = 1;   // no water on the stage
    tilt(matrix, -0.5f, 3.5f, 0);
    EXPECT_EQ(DrawRectangle3D_BS(&DrawParam), 1);
    ASSERT_EQ(placed().size(), 1u);
}

TEST_F(Prim3d, WaterPlaneCrossingAndItsUv) {
    const f32 a[4] = {0, -1, 0, 1}, b[4] = {10, 3, 20, 1};
    f32 out[4];
    EXPECT_FLOAT_EQ(water_plane(out, a, b), 0.25f);
    EXPECT_FLOAT_EQ(out[0], 2.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    // Mask 3 (corners 0 and 1 wet) splits edges 0-2 and 1-3 at t = 0.25:
    // heights 1.5 - 2 a... corner (a, b) at -0.5 + 2 a: crossing at a = 0.25.
    crr_view->water = 1;
    Sys->class_flag = 0;   // the stage has water
    tilt(matrix, -0.5f, 2.0f, 0.0f);
    EXPECT_EQ(DrawRectangle3D_BS(&DrawParam), 1);
    for (const Placed& p : placed()) {
        const auto v = vertices(p.rec);
        ASSERT_EQ(v.size(), 4u);
        // The last two vertices of each section are the crossings: u = 64 x 0.25.
        EXPECT_EQ(v[2].uv & 0xffff, 16u);
        EXPECT_EQ(v[3].uv & 0xffff, 16u);
    }
}

}  // namespace
