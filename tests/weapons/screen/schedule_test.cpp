// The copy's modes frame by frame: the death effect out of and under the
// water, the zoom burst, the looks of normal play by the views, the refusals
// on a split screen, and the parts that stay off (lens flare, negative flash).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "tests/common/console_reset.h"
#include "weapons/screen/lensflare.h"
#include "weapons/screen/sbuff.h"
#include "world/view_work.h"

namespace {

class Modes : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        keep_view = view_block;
        crr_view = &view_block.view[0];
        for (ViewWork& v : view_block.view) v.under_water = 0;
        init_screen();
    }
    void TearDown() override {
        view_block = keep_view;
        crr_view = &view_block.view[0];
    }
    struct Look {
        u8 mode;
        u16 kind, alpha;
        f32 zoom;
        s16 wobble;
    };
    static Look look() {
        const ScratchbuffWork& s = Scratchbuff_work;
        return {s.mode, s.kind, s.alpha, s.zoom, Yuragi_work.on};
    }
    // The looks of the frames after a request, one sbuff_move each.
    static std::vector<Look> frames(s32 mode, int n) {
        EXPECT_EQ(sbuff_request(mode), 1);
        std::vector<Look> out;
        for (int i = 0; i < n; i++) {
            sbuff_move();
            out.push_back(look());
        }
        return out;
    }
    ViewBlock keep_view{};
};

TEST_F(Modes, InitScreenIsTheRestingState) {
    Scratchbuff_work = {7, 7, 33, 0, 2.0f, 5, 6, 3, 2, 9};
    Yuragi_work.on = 1;
    Yuragi_work.phase[3] = 1.0f;
    Nega_work.on = 1;
    lensflare_work.on = 1;
    init_screen();
    const ScratchbuffWork& s = Scratchbuff_work;
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.filter, 0);
    EXPECT_EQ(s.zoom, 1.0f);
    EXPECT_EQ(s.ofs_x, 0);
    EXPECT_EQ(s.ofs_y, 0);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.step, 0);
    EXPECT_EQ(s.alpha, 33);   // the blend alpha and the timer keep their values
    EXPECT_EQ(s.timer, 9);
    EXPECT_EQ(Yuragi_work.on, 0);
    for (int i = 0; i < kYuragiVertices; i++) {
        EXPECT_EQ(Yuragi_work.phase[i], 0.0f);
        EXPECT_EQ(Yuragi_work.amplitude[i], yuragi_param_tbl[i][0] / 2.0f);
        EXPECT_EQ(Yuragi_work.speed[i], yuragi_param_tbl[i][1]);
    }
    EXPECT_EQ(Nega_work.on, 0);
    EXPECT_EQ(lensflare_work.on, 0);
    EXPECT_EQ(lensflare_work.visible, 0);
    EXPECT_EQ(lensflare_work.inner[2], 184u);
    EXPECT_EQ(lensflare_work.outer[3], 0u);
    // Mode 0 keeps the look.
    sbuff_move();
    EXPECT_EQ(Scratchbuff_work.kind, 1);
}

// Out of the water: six frames at zoom 1.02 and alpha 12, then alpha 18 to
// 60 and 64 while the zoom falls by 0.0025 and reaches 1.0 on the eighth of
// those frames; on the ninth mode 1 is requested.
TEST_F(Modes, DeathEffectOutOfTheWater) {
    const auto f = frames(2, 16);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(f[i].kind, 2);
        EXPECT_EQ(f[i].zoom, 1.02f);
        EXPECT_EQ(f[i].alpha, 12);
        EXPECT_EQ(f[i].mode, 2);
    }
    const u16 alpha[9] = {18, 24, 30, 36, 42, 48, 54, 60, 64};
    for (int k = 0; k < 9; k++) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(f[6 + k].alpha, alpha[k]);
        if (k < 7) EXPECT_GT(f[6 + k].zoom, 1.0f);
        else EXPECT_EQ(f[6 + k].zoom, 1.0f);
        EXPECT_EQ(f[6 + k].mode, k < 8 ? 2 : 1);
        EXPECT_EQ(f[6 + k].wobble, 0);
    }
    // Mode 1 out of the water: the plain copy.
    EXPECT_EQ(f[15].kind, 1);
    EXPECT_EQ(f[15].zoom, 1.0f);
}

// Under water the alpha rises by 4 to 48 toward zoom 1.005, the wobble is
// on, and mode 1 keeps the kind-2 look.
TEST_F(Modes, DeathEffectUnderWater) {
    crr_view->under_water = 1;
    const auto f = frames(2, 16);
    for (int k = 0; k < 9; k++) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(f[6 + k].alpha, 16 + 4 * k);
        if (k < 7) EXPECT_GT(f[6 + k].zoom, 1.005f);
        else EXPECT_EQ(f[6 + k].zoom, 1.005f);
        EXPECT_EQ(f[6 + k].wobble, 1);
    }
    EXPECT_EQ(f[14].mode, 1);
    EXPECT_EQ(f[15].kind, 2);
    EXPECT_EQ(f[15].alpha, 48);
    EXPECT_EQ(f[15].zoom, 1.005f);
}

// Mode 5: four frames at zoom 1.015 and alpha 40, then 46, 52, 58, 64 while
// the zoom falls by 0.00375 and reaches 1.0 on the fifth step; then mode 4
// (alpha 80) for good, the wobble untouched.
TEST_F(Modes, ZoomBurstEndsInModeFour) {
    Yuragi_work.on = 1;
    const auto f = frames(5, 12);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(f[i].zoom, 1.015f);
        EXPECT_EQ(f[i].alpha, 40);
    }
    const u16 alpha[5] = {46, 52, 58, 64, 64};
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(f[4 + k].alpha, alpha[k]);
        if (k < 4) EXPECT_GT(f[4 + k].zoom, 1.0f);
        else EXPECT_EQ(f[4 + k].zoom, 1.0f);
        EXPECT_EQ(f[4 + k].mode, k < 4 ? 5 : 4);
    }
    for (int i = 9; i < 12; i++) {
        EXPECT_EQ(f[i].alpha, 80);
        EXPECT_EQ(f[i].kind, 2);
        EXPECT_EQ(f[i].mode, 4);
        EXPECT_EQ(f[i].wobble, 1);
    }
    EXPECT_EQ(frames(3, 1)[0].alpha, 96);
}

// Normal play by the views: under water on a single screen the kind-2 look
// with the wobble; on a split screen the plain copy with the wobble while
// either view is under water; otherwise the plain copy without it.
TEST_F(Modes, NormalPlayLookByTheViews) {
    const struct {
        s8 split, v0, v1, v2;
        u16 kind, filter;
        f32 zoom;
        s16 wobble;
    } cases[] = {
        {0, 1, 0, 0, 2, 1, 1.005f, 1}, {0, 0, 1, 1, 1, 0, 1.0f, 0}, {1, 0, 0, 1, 1, 0, 1.0f, 1},
        {1, 0, 1, 0, 1, 0, 1.0f, 1},   {1, 1, 0, 0, 1, 0, 1.0f, 0}, {0, -1, 0, 0, 1, 0, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.split) << int(c.v0) << int(c.v1) << int(c.v2));
        Sys->split_screen = c.split;
        view_block.view[0].under_water = c.v0;
        view_block.view[1].under_water = c.v1;
        view_block.view[2].under_water = c.v2;
        crr_view = &view_block.view[c.split ? 1 : 0];
        const Look l = frames(1, 1)[0];
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(Scratchbuff_work.filter, c.filter);
        EXPECT_EQ(l.zoom, c.zoom);
        EXPECT_EQ(l.wobble, c.wobble);
        if (c.kind == 2) {
            EXPECT_EQ(l.alpha, 48);
        }
    }
}

// On a split screen the death effect is refused; without a current view
// modes 1 and 2 leave the record; a mode byte of 6 or more does nothing.
TEST_F(Modes, RefusalsAndIgnoredFrames) {
    Sys->split_screen = 1;
    sbuff_request(3);
    EXPECT_EQ(sbuff_request(2), 0);
    EXPECT_EQ(Scratchbuff_work.mode, 3);
    EXPECT_EQ(die_effect_call(), 1);
    EXPECT_EQ(Scratchbuff_work.mode, 3);
    Sys->split_screen = 0;
    EXPECT_EQ(die_effect_call(), 1);
    EXPECT_EQ(Scratchbuff_work.mode, 2);
    EXPECT_EQ(Scratchbuff_work.step, 0);

    init_screen();
    crr_view = nullptr;
    for (s32 mode : {1, 2, 6, 200}) {
        sbuff_request(mode);
        sbuff_move();
        EXPECT_EQ(Scratchbuff_work.kind, 1) << mode;
        EXPECT_EQ(Scratchbuff_work.zoom, 1.0f) << mode;
        EXPECT_EQ(Scratchbuff_work.step, 0) << mode;
    }
}

// The lens flare and the negative flash are off: their entry points queue
// nothing; the DMA-end hooks let a step through.
TEST_F(Modes, LensFlareAndNegativeFlashQueueNothing) {
    const s32 before = dma_que(Ps2_w->draw_index, 1)->count;
    lensflare_trans();
    nega_trans();
    EXPECT_EQ(dma_que(Ps2_w->draw_index, 1)->count, before);
    EXPECT_EQ(lensflare_read_z(), 1);
    EXPECT_EQ(lensflare_size_ctrl(), 1);
}

}  // namespace
