#include "program_fixture.h"

namespace {

using Strip = Vu1Test;

GsVertex gv(f32 s, f32 t, u32 r, u32 g, u32 b, u32 a, f32 x, f32 y, f32 z, u32 f, bool kick) {
    return GsVertex{s, t, 0.5f, r, g, b, a, u32(s32(x * 16)) & 0xffff, u32(s32(y * 16)) & 0xffff,
                    u32(s32(z)) & 0xffffff, f, kick};   // Z sits 4 bits up in the XYZF2 qword
}

TEST_F(Strip, TransformDivideAndBackFaceKick) {
    // d for the triangle ending at v2 is -1600; v3 gives +1600; v4 is collinear (d = 0).
    struct Case {
        f32 wind2;
        bool kick2;
    } cases[] = {{-1.0f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        g_writes.clear();
        vu1_work_reset();
        start_program(0);
        geometry_entry(1, {{10, 20, 30, 0x8000}, {50, 20, 30, 0x8000}, {10, 60, 30, 0, c.wind2},
                           {50, 60, 30, 0, 1.0f}, {90, 60, 30, 0, -1.0f}});
        std::vector<GsVertex> want = {
            gv(0.25f, 0.125f, 100, 80, 60, 128, 10, 20, 30, 0xff, false),
            gv(0.25f, 0.125f, 100, 80, 60, 128, 50, 20, 30, 0xff, false),
            gv(0.25f, 0.125f, 100, 80, 60, 128, 10, 60, 30, 0xff, c.kick2),
            gv(0.25f, 0.125f, 100, 80, 60, 128, 50, 60, 30, 0xff, true),
            gv(0.25f, 0.125f, 100, 80, 60, 128, 90, 60, 30, 0xff, true),
        };
        EXPECT_EQ(gs_vertices(), want) << c.wind2;
    }
}

TEST_F(Strip, AnOutsideVertexRemovesTheThreeTrianglesThatUseIt) {
    std::vector<InV> vs = {{0, 0, 0, 0x8000}, {10, 0, 0, 0x8000}, {200, 10, 0}, {10, 10, 0}, {20, 10, 0}, {20, 20, 0}};
    vs[1].r = 1, vs[1].g = 2, vs[1].b = 3;
    vs[2].r = 9, vs[2].g = 9, vs[2].b = 9;
    for (s32 prog : {0, 1, 3, 4}) {
        g_writes.clear();
        vu1_work_reset();
        start_program(prog);
        geometry_entry(4, vs);
        std::vector<GsVertex> got = gs_vertices();
        ASSERT_EQ(got.size(), 6u) << prog;
        std::vector<bool> kicks;
        for (auto& v : got) kicks.push_back(v.kick);
        EXPECT_EQ(kicks, (std::vector<bool>{false, false, false, false, false, true})) << prog;
        if (prog == 1) {
            // CONTI: the outside vertex carries the no-kick bit alone and the
            // previous vertex's colour; the others have the fixed fog word.
            EXPECT_EQ(vu1_ldw(476 + 254 + 1 + 3 * 2 + 2, 3), 0x8000u);
            EXPECT_EQ(got[2].r, 1u);
            EXPECT_EQ(got[2].b, 3u);
            EXPECT_EQ(got[3].f, 100u);
            EXPECT_EQ(got[5].f, 100u);
        } else {
            EXPECT_EQ(got[2].r, prog == 4 ? 6u : 9u);   // the colour is still computed
        }
    }
}

TEST_F(Strip, ColourPathsByEntryCode) {
    const f32 white[3] = {1.0f, 0.5f, 1.0f};
    struct Case {
        s32 prog, code;
        f32 colour_r;
        u32 r, g, b, a;
    } cases[] = {
        // colour (100, 80, 60); point light (20, 40, 60); diffuse 0.75; highlight (100, 50, 100)
        {0, 1, 100, 120, 120, 120, 128},   // constant + point
        {0, 2, 100, 95, 100, 105, 128},    // Lambert + point
        {0, 3, 100, 195, 150, 205, 128},   // Phong: 0.5 squared twice is 0.0625, times 1600
        {0, 4, 100, 120, 120, 120, 128},
        {0, 5, 100, 120, 120, 120, 128},
        {2, 3, 100, 195, 150, 205, 128},
        {0, 1, 250, 255, 120, 120, 128},   // clamped at 255
        {3, 3, 300, 300 & 0xff, 80, 60, 128},   // vertex colour, not clamped
        {4, 2, 100, 75, 60, 45, 128},      // Lambert, no point light
        {4, 3, 100, 75, 60, 45, 128},      // code 3 shaded like code 2
        {0x8000, 1, 100, 100, 80, 60, 40},   // constant: vertex alpha
        {0x8000, 2, 100, 75, 60, 45, 40},    // Lambert: vertex alpha
        {0x8000, 3, 100, 175, 110, 145, 100},  // Phong: alpha from the light colours' w
        {0x8000, 4, 100, 100, 80, 60, 40},
        {0x8004, 3, 100, 100, 80, 60, 40},   // vertex colour only
        {0x8006, 2, 100, 100, 80, 60, 128},  // alpha is the colour scale
    };
    Block b;
    b.set(26, 0, 0, 100, 0);      // point light 100 above the vertex
    b.set(27, 10, 20, 30, 0);
    b.set(28, 200, 0, 0, 0);      // factor 200 x 100 / 10000 = 2
    for (const auto& c : cases) {
        g_writes.clear();
        vu1_work_reset();
        start_program(c.prog, b);
        textured_entry(0, white, 2, {{0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}});
        InV v{0, 0, 0, 0x8000};
        v.r = c.colour_r;
        geometry_entry(c.code, {v});
        std::vector<GsVertex> got = gs_vertices();
        ASSERT_EQ(got.size(), 1u) << c.prog << " " << c.code;
        EXPECT_EQ((std::vector<u32>{got[0].r, got[0].g, got[0].b, got[0].a}), (std::vector<u32>{c.r, c.g, c.b, c.a}))
            << std::hex << c.prog << " code " << c.code;
    }
}

TEST_F(Strip, FogWords) {
    // Here w = z, so q = 1 / z.
    Block b;
    for (int i = 0; i < 4; i++) b.set(i, 0, 0, 0, 0);
    b.m[0][0] = b.m[1][1] = b.m[2][2] = b.m[2][3] = 1.0f;
    struct Case {
        s32 prog, code;
        f32 z;
        u32 f;
    } cases[] = {
        {2, 2, 100, 100},  {2, 2, 400, 250}, {2, 2, 1000, 255}, {2, 1, 100, 255},
        {1, 2, 100, 100},  {1, 1, 100, 255}, {0, 2, 100, 255},  {3, 2, 100, 255},
        {0x8000, 2, 100, 255}, {0x8001, 2, 100, 100}, {0x8001, 1, 100, 255}, {0x8002, 2, 400, 250},
        {0x8002, 1, 100, 255}, {0x8003, 2, 100, 100}, {0x8003, 1, 100, 255}, {0x8004, 2, 100, 255},
        {0x8005, 4, 1000, 255}, {0x8005, 1, 400, 255}, {0x8006, 2, 400, 255},
    };
    for (const auto& c : cases) {
        g_writes.clear();
        start_program(c.prog, b);
        geometry_entry(c.code, {{0, 0, c.z, 0x8000}});
        std::vector<GsVertex> got = gs_vertices();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].f, c.f) << std::hex << c.prog << " code " << c.code << " z " << c.z;
    }
}

TEST_F(Strip, TexturedEntriesSendTheirRegistersAndKeepTheMaterial) {
    const f32 mat[3] = {0.25f, 0.5f, 0.75f};
    std::vector<std::pair<u64, u32>> four = {{0x11, GS_CLAMP_1}, {0x22, GS_TEX0_1}, {0x33, GS_CLAMP_2}, {0x44, GS_TEX0_2}};
    std::vector<std::pair<u64, u32>> six = four;
    six.insert(six.begin() + 2, {0x55, 0x34});
    six.push_back({0x66, 0x35});
    struct Case {
        s32 prog, code;
        const std::vector<std::pair<u64, u32>>* regs;
    } cases[] = {{0, 0, &four}, {0, -1, &six}, {3, -2, &six}, {0x8000, 0, &four}, {0x8002, 5, &four},
                 {0x8005, -1, &six}};
    for (const auto& c : cases) {
        g_writes.clear();
        vu1_work_reset();
        start_program(c.prog);
        textured_entry(c.code, mat, 3, *c.regs);
        std::vector<RegWrite> want;
        for (auto& [v, r] : *c.regs) want.emplace_back(r, v);
        EXPECT_EQ(g_writes, want) << c.prog << " " << c.code;
        EXPECT_EQ(vu1_work.material[1], fbits(0.5f));
        EXPECT_EQ(vu1_work.material[3], 3u);
    }
    // Program 0 lights code 5 as constant colour: a vertex, not registers.
    g_writes.clear();
    start_program(0);
    geometry_entry(5, {{0, 0, 0, 0x8000}});
    EXPECT_EQ(gs_vertices().size(), 1u);
}

TEST_F(Strip, HistoryRunsOnAcrossEntriesAndParts) {
    // The first two vertices of a strip in one entry, the third in the next
    // part's first entry: the triangle is drawn when it faces the camera.
    start_program(0);
    geometry_entry(1, {{10, 20, 30, 0x8000}, {50, 20, 30, 0x8000}});
    start_program(0);
    geometry_entry(1, {{10, 60, 30, 0, -1.0f}});
    std::vector<GsVertex> got = gs_vertices();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[2].kick);
}

}  // namespace
