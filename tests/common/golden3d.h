// The base of the 3D golden-frame tests: a 640 x 224 double-buffered frame
// with depth, an empty DMA queue, ordering tables and model queues, and a
// camera set through the view records the draws read. The view records, the
// fog sets and the stage light set are put back after each test. GS fans are
// counted on their way to the GS (only the scissor clippers draw fans).
#pragma once
#include <cstring>

#include "tests/engine/textures/tex_fixture.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/scheduler.h"
#include "engine/system_work.h"
#include "platform/gif.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "tests/common/golden.h"
#include "tests/common/scene_helpers.h"
#include "battle/stage_work.h"
#include "world/view_work.h"

// The frame, queue and lists of a golden frame, without a background colour.
inline void kx_golden_frame_setup() {
    SystemWorkInit();
    InitTmpSPR();
    sceGsResetGraph(0, 1, 3, 1);
    auto* db = &Ps2_w->dbuff;
    sceGsSetDefDBuffDc(db, PSMCT32, 640, 224, 3, PSMZ24, 1);
    sceGsSwapDBuffDc(db, 0);
    cpDmaInit();
    cpDmaInitQueue(1, 1024, DmaInterrupt);
    Otwork_setup();
    Ps2_w->draw_index = 0;
    Otwork_init();
    Prim_reset();
    Gs_method_set(gs_reset_tbl, 15, 0);
}

class Golden3d : public TexFixture {
protected:
    static inline u32 fans = 0;
    static void tap(u32 reg, u64 value) {
        if (reg == GS_PRIM && (value & 7) == 5) fans++;
        gs_write(reg, value);
    }

    void SetUp() override {
        TexFixture::SetUp();
        SystemWorkInit();
        Sys->class_flag = 1;   // no stage water unless a test sets it
        InitTmpSPR();
        N_InitMatrix();
        sceGsResetGraph(0, 1, 3, 1);
        auto* db = &Ps2_w->dbuff;
        sceGsSetDefDBuffDc(db, PSMCT32, 640, 224, 3, PSMZ24, 1);
        Set_back_color(0x28, 0x30, 0x40, 0x80);
        sceGsSwapDBuffDc(db, 0);
        cpDmaInit();
        cpDmaInitQueue(1, 1024, DmaInterrupt);
        Otwork_setup();
        Ps2_w->draw_index = 0;
        Otwork_init();
        Prim_reset();
        Gs_method_set(gs_reset_tbl, 15, 0);
        Wu_mdl_reset();

        std::memcpy(keep_fog, Fog_ctrl, sizeof keep_fog);
        keep_view = view_block;
        light = &view_block.light[0];
        fans = 0;
        gif_set_sink(tap);
    }
    void TearDown() override {
        gif_set_sink(nullptr);
        std::memcpy(Fog_ctrl, keep_fog, sizeof keep_fog);
        view_block = keep_view;
    }

    // Fog set 0: a value of base + scale / w held to 0 to 255, in a grey blue.
    static void fog(f32 base, f32 scale) {
        FogSet& f = Fog_ctrl[0];
        f.fog_far_value = 0.0f;
        f.fog_near_value = 255.0f;
        f.fog_near = f.fog_far = 0.0f;
        f.fog_a = base;
        f.fog_b = scale;
        f.fogcol_ad[0] = 0x786050;
    }

    // The view of a camera at eye looking at target (world y up): view x
    // right, y down, z forward; the frame's 640 x 224 pixels around GS
    // (2048, 2048); the view volume is the frame itself, from the near
    // distance 10 to 4,000.
    static void camera(const f32* eye, const f32* target) {
        using namespace kxtest;
        f32 f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
        normalise(f);
        f32 r[3] = {-f[2], 0.0f, f[0]};   // f x (0, 1, 0)
        normalise(r);
        const f32 d[3] = {f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]};   // f x r
        f32 wv[4][4];
        unit_matrix(wv);
        for (int i = 0; i < 3; i++) {
            wv[i][0] = r[i];
            wv[i][1] = d[i];
            wv[i][2] = f[i];
        }
        for (int j = 0; j < 3; j++) {
            const f32* axis = j == 0 ? r : j == 1 ? d : f;
            wv[3][j] = -(eye[0] * axis[0] + eye[1] * axis[1] + eye[2] * axis[2]);
        }
        const f32 dx = 400.0f, dy = 400.0f, zs = 16000000.0f, n = 10.0f, far = 4000.0f;
        const f32 a = (far + n) / (far - n), b = -2.0f * far * n / (far - n);
        const f32 vs[4][4] = {{dx, 0, 0, 0}, {0, dy, 0, 0}, {2048, 2048, 0, 1}, {0, 0, zs, 0}};
        const f32 clip[4][4] = {{dx / 320, 0, 0, 0}, {0, dy / 112, 0, 0}, {0, 0, a, 1}, {0, 0, b, 0}};
        const f32 cs[4][4] = {{320, 0, 0, 0}, {0, 112, 0, 0}, {0, 0, zs / b, 0}, {2048, 2048, -a * zs / b, 1}};
        mul(crr_view->world_screen, wv, vs);
        mul(crr_view->world_clip, wv, clip);
        std::memcpy(crr_view->clip_screen, cs, 64);
    }

    LightSet* light = nullptr;
    FogSet keep_fog[2];
    ViewBlock keep_view{};
};
