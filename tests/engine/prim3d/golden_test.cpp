// A frame of 3D primitives through the ordering tables, the DMA queue and the
// GS: a billboard, a ribbon and a rectangle crossing the water surface, seen
// from above and from below the water; compared by hash with
// tests/data/engine/prim3d/ (hash and PNG written on the first run).
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/system_work.h"
#include "unit/pl_floor.h"
#include "tests/engine/textures/tex_fixture.h"
#include "tests/common/golden.h"
#include "engine/gs_method.h"
#include "engine/prim3d.h"
#include "engine/scheduler.h"
#include "host/video.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "tools/lib/tim2_write.h"
#include "tests/common/golden3d.h"
#include "world/view_work.h"

using namespace kxtools;

namespace {

class Prim3dGolden : public TexFixture {
protected:
    void SetUp() override {
        TexFixture::SetUp();
        kx_golden_frame_setup();
    }
    // The water flags are the view's: later tests of this program draw dry.
    void TearDown() override {
        gif_set_sink(nullptr);
        crr_view->water = 0;
        crr_view->under_water = 0;
    }

    // A camera at height eye_y looking along +z; world y up, view y down.
    static void camera(f32 eye_y, u8 under) {
        const f32 wv[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, eye_y, 0, 1};
        const f32 vs[16] = {600, 0, 0, 0, 0, 600, 0, 0, 2048, 2048, 0, 1, 0, 0, 16777215.0f, 0};
        std::memcpy(crr_view->world_view, wv, sizeof wv);
        std::memcpy(crr_view->view_screen, vs, sizeof vs);
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) {
                f32 s = 0;
                for (int k = 0; k < 4; k++) s += wv[4 * r + k] * vs[4 * k + c];
                crr_view->world_screen[r][c] = s;
            }
        crr_view->water = 1;
        Sys->class_flag = 0;   // the stage has water
        crr_view->under_water = under;
    }

    void draw_scene(VramW* t) {
        static const u32 white = 0x80808080u, blue = 0x60ff8040u, green = 0x8040ff40u;
        static const u32 uv[2] = {0, 63u | 63u << 16};
        DrawParam = DrawParamRec{};
        DrawParam.texture = t;
        DrawParam.uvs = uv;
        DrawParam.layer = Ot_Translucent;
        DrawParam.scale[0] = DrawParam.scale[1] = 1.0f;
        DrawParam.alpha_factor = 1.0f;
        // Billboard.
        static const f32 pos[4] = {-40, 5, 150, 1}, bsize[2] = {30, 30}, bpivot[2] = {15, 15};
        DrawParam.vertices = pos;
        DrawParam.size = bsize;
        DrawParam.pivot = bpivot;
        DrawParam.colours = &white;
        DrawParam.alpha_mode = 0;
        EXPECT_EQ(DrawSprite3D(&DrawParam), 1);
        // Ribbon of world points, one colour and uv per vertex.
        static f32 pts[12][4];
        static u32 cols[12], uvs[12];
        for (int i = 0; i < 12; i++) {
            pts[i][0] = -20 + 4.0f * f32(i / 2);
            pts[i][1] = (i & 1) ? 12.0f : 4.0f;
            pts[i][2] = 110;
            pts[i][3] = 1;
            cols[i] = i & 1 ? green : white;
            uvs[i] = u32(i / 2 * 12) | u32(i & 1 ? 63 : 0) << 16;
        }
        DrawParam.matrix = nullptr;
        DrawParam.vertices = pts;
        DrawParam.colours = cols;
        DrawParam.uvs = uvs;
        DrawParam.count = 12;
        DrawStripGT3D(&DrawParam);
        // A rectangle leaning through the surface.
        static const f32 m[4][4] = {{1, 0, 0, 0}, {0, 0.8f, 0.6f, 0}, {0, -0.6f, 0.8f, 0}, {20, 0, 130, 1}};
        static const f32 rsize[2] = {40, 40}, rpivot[2] = {0, 20};
        DrawParam.matrix = m;
        DrawParam.size = rsize;
        DrawParam.pivot = rpivot;
        DrawParam.orientation = 0;
        DrawParam.colours = &blue;
        DrawParam.uvs = uv;
        EXPECT_EQ(DrawRectangle3D_BS(&DrawParam), 1);
    }

    static void finish(GsPicture& pic) { kx_golden_finish(pic); }
    static void compare(const GsPicture& pic, const char* name) { kx_golden_compare(pic, "engine/prim3d", name); }
};

TEST_F(Prim3dGolden, BillboardRibbonAndWaterRectangleFromAboveAndBelow) {
    for (u8 under : {0, 1}) {
        SetUp();
        cpVramGetCramAll();
        const std::vector<u8> f = tim2_write(tim2_pattern(TIM2_32, 64, 64, 1, 3));
        VramW* t = cpTim2Load(place(f, 0x01000000), 1, 0);
        ASSERT_NE(t, nullptr);
        Set_rt_load_tex0(t, 0, Ot_TranslucentX);
        camera(under ? -15.0f : 15.0f, under);
        draw_scene(t);
        cpCramLoadToVramAll();
        Ot_draw(Ot_TranslucentX, 0);
        Ot_draw(Ot_Translucent, 0);
        GsPicture pic;
        finish(pic);
        compare(pic, under ? "below" : "above");
    }
}

}  // namespace
